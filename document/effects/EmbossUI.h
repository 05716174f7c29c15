#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectEditSession.h"
#include "document/effects/ReliefEffects.h"

#include <QWidget>

class Ui_EmbossUIClass;

namespace Nurvo::Document {

class WorkSpace;

// The property panel of the relief effects (Emboss, Bevel, Scarf): blend mode, the two colours with
// their strengths, size, smoothing, the light's angle and altitude, depth and border, edited live
// inside one "Layer Effect Options" transaction from start to accept. The title follows the kind;
// the position has a hidden control, so it stays the kind's own, and Default restores the block
// the kind made.
class EmbossUI : public QWidget
{
    Q_OBJECT

public:
    EmbossUI(const LayerEffect::DataPointers& target, const BaseEmboss::EffectParams& defaults,
             QWidget* parent = nullptr);
    ~EmbossUI() override;

    void ParamsToUI(const BaseEmboss::EffectParams& params);

protected slots:
    void OnBlendModeChanged(int index);
    void OnHlOpacityChanged(int value);
    void OnHlColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnShOpacityChanged(int value);
    void OnShColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnSizeChanged(int value);
    void OnSmoothChanged(int value);
    void OnAngleChanged(int value);
    void OnAltitudeChanged(int value);
    void OnDepthChanged(int value);
    void OnBorderChanged(int value);
    void OnPositionChanged(int index);
    void OnDefaultPressed();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    Ui_EmbossUIClass* ui;
    EffectEditSession m_session;
    const BaseEmboss::EffectParams m_defaultParams;
};

} // namespace Nurvo::Document
