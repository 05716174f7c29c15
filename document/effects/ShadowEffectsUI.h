#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectEditSession.h"

#include <QWidget>

class Ui_DropShadowUIClass;
class Ui_InnerShadowUIClass;

namespace Nurvo::Document {

struct DropShadowParams;
struct InnerShadowParams;
class WorkSpace;

// The drop shadow's property panel: blend mode, colour, opacity, distance, angle, spread and size,
// edited live inside one "Layer Effect Options" transaction from start to accept.
class DropShadowUI : public QWidget
{
    Q_OBJECT

public:
    DropShadowUI(const LayerEffect::DataPointers& target, QWidget* parent = nullptr);
    ~DropShadowUI() override;

    void ParamsToUI(const DropShadowParams& params);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);
    void OnDefaultPressed();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    Ui_DropShadowUIClass* ui;
    EffectEditSession m_session;
};

// The inner shadow's panel: the drop shadow's controls with the choke in place of the spread.
class InnerShadowUI : public QWidget
{
    Q_OBJECT

public:
    InnerShadowUI(const LayerEffect::DataPointers& target, QWidget* parent = nullptr);
    ~InnerShadowUI() override;

    void ParamsToUI(const InnerShadowParams& params);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);
    void OnDefaultPressed();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    Ui_InnerShadowUIClass* ui;
    EffectEditSession m_session;
};

} // namespace Nurvo::Document
