#pragma once

#include "base/SmartPtr.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/raster/HistogramData.h"
#include "document/adjustments/AdjustmentEditSession.h"
#include "document/adjustments/AdjustmentEyeDropper.h"
#include "document/adjustments/AutoLevelsParam.h"
#include "document/adjustments/CurvesParam.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <map>
#include <vector>

class Ui_Adj_CurvesUIClass;

namespace Nurvo::Document {

class AdjustLayer;
class CurvesPresets;
class WorkSpace;

// The Curves panel: presets shared by every Curves panel, a channel choice, the curve box with
// spline and pen modes, the range slider of the first and last points, and the histogram of the
// image behind the curves. Every edit reaches the document at once.
class Adj_CurvesUI : public QWidget
{
    Q_OBJECT

public:
    // What bnCustomAction does.
    enum eCustomPresetMode
    {
        NoAction = 0,
        DeleteAction = 1,
        SaveAction = 2,
        CancelSaveAction = 3
    };

    explicit Adj_CurvesUI(const AdjustLayer* layer);
    ~Adj_CurvesUI() override;

    void SetupUI(bool withGroup);
    const DataStorage::CurvesMap& parameters() const { return m_params; }
    DataStorage::Channel currentChannel() const { return m_channel; }
    eCustomPresetMode customMode() const { return m_mode; }
    DataView::EyeDropperTool& eyeDropperTool() { return m_dropper.tool(); }
    // The curve box's curve of a channel.
    int curveIndex(DataStorage::Channel c) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void DefferedUpdate();
    void DefferedUpdateIfClipped();
    void ParamsToUICalled();

public slots:
    void start(Nurvo::Document::WorkSpace* ws);
    void accept(bool ok);
    void retranslate();

private slots:
    void OnLayerInvalidate();
    void OnPresets_changed(QString name, int action);
    void OnCbPresets_activated(int index);
    void OnBnCustomAction_clicked();
    void OnCustomEditingFinished();
    void OnChannelsChanged(int index);
    void OnCurvesBoxMode();
    void OnCurveBoxChanged(int curve);
    void OnCurveBoxUpdateBackground();
    void OnCurvesSliderChanged(int handle, float x);
    void OnRestoreDefaults();
    void OnEyeDropperBtns();
    void OnClickColor(Nurvo::DataStorage::ColorExchange colour, Nurvo::Detail::PointT<int> point);
    void OnSelectColor(Nurvo::DataStorage::ColorExchange colour, Nurvo::Detail::PointT<int> point);
    void OnReleaseColor();
    void OnAutoBtns();
    void OnGetAutoLevelsParams();

private:
    DataStorage::ChannelSet workingChannels() const;
    DataStorage::ColorSpace documentSpace() const;
    void FillPresets();
    QString cbPresetsGetKey(int index) const;
    void cbPresetsSelectByKey(const QString& key);
    void DetectCustomMode();
    void SetCustomPreset(eCustomPresetMode mode, bool selectCustom);
    void DefaultPreset();
    void ParamsToUI();
    void ParamsToUI_ByMode();
    void followEnds(const DataStorage::CurvesParam& p);
    void UpdateHistogram();
    template <class S>
    void PrepareStatData(const S& source);
    // The picked colour by channel: the working colour channels, or L, a and b in Lab.
    AdjustmentEyeDropper::Levels pickedLevels(const DataStorage::ColorExchange& colour) const;
    void pickEnds(bool black, const AdjustmentEyeDropper::Levels& v);
    void pickGray(const AdjustmentEyeDropper::Levels& v);
    void applyAuto(const AutoLevelsParam& options);
    bool addPreset(const QString& name, const DataStorage::CurvesMap& curves);
    void reportUnsaved();

    Ui_Adj_CurvesUIClass* ui;
    DataStorage::CurvesMap m_params;
    DataStorage::Channel m_channel = DataStorage::Channel(25);
    eCustomPresetMode m_mode = NoAction;
    SmartPtr<CurvesPresets> m_presets;
    std::vector<DataStorage::HistogramData::Statistic> m_stats;
    std::map<DataStorage::Channel, QImage> m_histImages;
    AdjustmentEditSession m_session;
    AutoLevelsParam m_auto;
    AdjustmentEyeDropper m_dropper;
    int m_pickRow = 0;
    float m_pickInput = 0, m_pickOutput = 0;
    bool m_setUp = false;
};

// The first channel whose curve is not the identity, else the first key; 25 for an empty map.
DataStorage::Channel FirstEditedChannel(const DataStorage::CurvesMap& curves);
// The colour a channel's curve (alpha 1) and histogram (alpha 0.3) are drawn in.
QColor ChannelCurveColor(DataStorage::Channel c, float alpha);
// The map's shape in the document: with a composite curve an entry for every channel, else no
// composite and no identity entries.
void NormalizeCurvesParams(const DataStorage::ChannelSet& channels, DataStorage::CurvesMap& curves);

} // namespace Nurvo::Document
