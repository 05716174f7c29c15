#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectEditSession.h"

#include <QWidget>

class Ui_ColorOverlayUIClass;

namespace Nurvo::Document {

struct ColorOverlayParams;
class WorkSpace;

// The colour overlay's property panel: blend mode, colour and opacity, edited live inside one
// "Layer Effect Options" transaction from start to accept.
class ColorOverlayUI : public QWidget
{
    Q_OBJECT

public:
    ColorOverlayUI(LayerEffect::DataPointers target, QWidget* parent = nullptr);
    ~ColorOverlayUI() override;

    void ParamsToUI(const ColorOverlayParams& params);

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnDefaultPressed();

private:
    Ui_ColorOverlayUIClass* ui;
    EffectEditSession m_session;
};

} // namespace Nurvo::Document
