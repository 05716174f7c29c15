#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectEditSession.h"

#include <QWidget>

class Ui_ColorStrokeUIClass;

namespace Nurvo::Document {

struct ColorStrokeParams;
class WorkSpace;

// The colour stroke's property panel: blend mode, colour, opacity, size, smoothing, border and
// position, edited live inside one "Layer Effect Options" transaction from start to accept. A stored
// position that is none of the listed ones leaves the position combo without an item and is kept.
class ColorStrokeUI : public QWidget
{
    Q_OBJECT

public:
    ColorStrokeUI(const LayerEffect::DataPointers& target, QWidget* parent = nullptr);
    ~ColorStrokeUI() override;

    void ParamsToUI(const ColorStrokeParams& params);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnSizeChanged(int value);
    void OnPositionChanged(int index);
    void OnSmoothChanged(int value);
    void OnBorderChanged(int value);
    void OnDefaultPressed();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    Ui_ColorStrokeUIClass* ui;
    EffectEditSession m_session;
};

} // namespace Nurvo::Document
