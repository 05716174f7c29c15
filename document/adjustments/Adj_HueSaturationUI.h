#pragma once

#include "document/adjustments/AdjustmentEditSession.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/model/tBufferMgr.h"

#include <QWidget>

class Ui_Adj_HueSaturationUIClass;

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document {

class AdjustLayer;
class WorkSpace;

// The Hue/Saturation panel: a chooser of the seven records (master and six hue ranges), hue,
// saturation and lightness of the chosen one, the hue range slider for its angles, and two strips:
// the plain spectrum and what the panel's own table makes of it. Every change reaches the document
// at once; the slider reports through a queued connection, after its mouse handling.
class Adj_HueSaturationUI : public QWidget
{
    Q_OBJECT

public:
    explicit Adj_HueSaturationUI(const AdjustLayer* layer);
    ~Adj_HueSaturationUI() override;

    void SetupUI(bool wrap);
    const Adjustment_HueSaturation::sParams& workingParams() const { return m_params; }
    int currentRecord() const { return m_index; }

    // The first record, master included, whose hue, saturation or lightness is not zero; 0 when
    // none is.
    static int FirstActiveRange(const Adjustment_HueSaturation::sParams& params);

signals:
    void DefferedUpdate();

public slots:
    void retranslate();
    void start(Nurvo::Document::WorkSpace* ws);
    void accept(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnLayerInvalidate();
    void OnParamChanged(int value);
    void OnComboBoxChanged(int item);
    void OnRangeChanged();
    void OnRestoreDefaults();

private:
    void ParamsToUI() const;
    void UpdateColorsImage();
    // The plain spectrum on both strips, once: at the first show, or at SetupUI when already shown.
    void drawSpectrum();
    Adjustment_HueSaturation::sRange& record() { return m_params.ranges[std::size_t(m_index)]; }

    Ui_Adj_HueSaturationUIClass* ui;
    int m_index = 0;
    Adjustment_HueSaturation::sParams m_params;
    // The preview strip's table, never the evaluation's.
    Scriptable::tBufferMgr<DataStorage::PixelPlane> m_buffers;
    AdjustmentEditSession m_session;
};

} // namespace Nurvo::Document
