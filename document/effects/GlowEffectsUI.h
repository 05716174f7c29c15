#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectEditSession.h"

#include <QWidget>

class Ui_OuterGlowUIClass;
class Ui_InnerGlowUIClass;

namespace Nurvo::Document {

struct InnerGlowParams;
struct OuterGlowParams;
class WorkSpace;

// The outer glow's property panel: blend mode, colour, opacity, spread and size, edited live inside
// one "Layer Effect Options" transaction from start to accept. The range has a hidden control: it
// keeps its stored value, and Default resets it.
class OuterGlowUI : public QWidget
{
    Q_OBJECT

public:
    OuterGlowUI(const LayerEffect::DataPointers& target, QWidget* parent = nullptr);
    ~OuterGlowUI() override;

    void ParamsToUI(const OuterGlowParams& params);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnRangeChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);
    void OnDefaultPressed();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    Ui_OuterGlowUIClass* ui;
    EffectEditSession m_session;
};

// The inner glow's panel: the outer glow's controls with the choke in place of the spread.
class InnerGlowUI : public QWidget
{
    Q_OBJECT

public:
    InnerGlowUI(const LayerEffect::DataPointers& target, QWidget* parent = nullptr);
    ~InnerGlowUI() override;

    void ParamsToUI(const InnerGlowParams& params);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnRangeChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);
    void OnDefaultPressed();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    Ui_InnerGlowUIClass* ui;
    EffectEditSession m_session;
};

} // namespace Nurvo::Document
