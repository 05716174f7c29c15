#pragma once

#include "document/adjustments/AdjustmentEditSession.h"

#include <QWidget>

class Ui_Adj_BrightnessContrastUIClass;

namespace Nurvo::Document {

class AdjustLayer;
class WorkSpace;

// The Brightness/Contrast panel: two values with one decimal that reach the document when a change
// is finished (slider released, editing done), not while the slider moves.
class Adj_BrightnessContrastUI : public QWidget
{
    Q_OBJECT

public:
    explicit Adj_BrightnessContrastUI(const AdjustLayer* layer);
    ~Adj_BrightnessContrastUI() override;

    void SetupUI(bool wrap);
    double brightnessValue() const { return m_brightness; }
    double contrastValue() const { return m_contrast; }

signals:
    void DefferedUpdate();

public slots:
    void retranslate();
    void start(Nurvo::Document::WorkSpace* ws);
    void accept(bool ok);

private slots:
    void OnLayerInvalidate();
    void OnBrightnessChanged(double value);
    void OnContrastChanged(double value);
    void OnRestoreDefaults();

private:
    Ui_Adj_BrightnessContrastUIClass* ui;
    double m_brightness = 0;
    double m_contrast = 0;
    AdjustmentEditSession m_session;
};

} // namespace Nurvo::Document
