#pragma once

#include "datastorage/raster/HistogramData.h"
#include "document/adjustments/AdjustmentEditSession.h"

#include <QWidget>

#include <vector>

class Ui_Adj_ThresholdUIClass;

namespace Nurvo::Document {

class AdjustLayer;
class WorkSpace;

// The Threshold panel: a histogram of the image below (taken once, at start) and the threshold
// slider, which reaches the document when a change is finished.
class Adj_ThresholdUI : public QWidget
{
    Q_OBJECT

public:
    explicit Adj_ThresholdUI(const AdjustLayer* layer);
    ~Adj_ThresholdUI() override;

    void SetupUI(bool wrap);
    int value() const { return m_threshold; }

signals:
    void DefferedUpdate();

public slots:
    void retranslate();
    void start(Nurvo::Document::WorkSpace* ws);
    void accept(bool ok);

private slots:
    void OnLayerInvalidate();
    void OnThresholdChanged(int value);
    void OnRestoreDefaults();

private:
    template <class S>
    void PrepareStatData(const S& image);
    void drawHistogram(int channel);

    Ui_Adj_ThresholdUIClass* ui;
    std::vector<DataStorage::HistogramData::Statistic> m_stats;
    int m_threshold = 50;
    AdjustmentEditSession m_session;
};

} // namespace Nurvo::Document
