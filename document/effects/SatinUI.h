#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/adjust/LayerEffect.h"
#include "document/effects/EffectEditSession.h"

#include <QWidget>

class Ui_SatinUIClass;

namespace Nurvo::Document {

struct SatinParams;
class WorkSpace;

// The satin's property panel: blend mode, colour, opacity, distance, angle (0..180), size and the
// invert flag, edited live inside one "Layer Effect Options" transaction from start to accept.
class SatinUI : public QWidget
{
    Q_OBJECT

public:
    SatinUI(const LayerEffect::DataPointers& target, QWidget* parent = nullptr);
    ~SatinUI() override;

    void ParamsToUI(const SatinParams& params);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSizeChanged(int value);
    void OnInvertChanged(int state);
    void OnDefaultPressed();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private:
    Ui_SatinUIClass* ui;
    EffectEditSession m_session;
};

} // namespace Nurvo::Document
