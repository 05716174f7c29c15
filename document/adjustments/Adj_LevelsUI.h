#pragma once

#include "base/SmartPtr.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/raster/HistogramData.h"
#include "document/adjustments/AdjustmentEditSession.h"
#include "document/adjustments/AdjustmentEyeDropper.h"
#include "document/adjustments/AutoLevelsParam.h"
#include "document/adjustments/LevelsParam.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <vector>

class Ui_Adj_LevelsUIClass;
class QAbstractButton;

namespace Nurvo::DataStorage {
class ChannelSet;
}

namespace Nurvo::Document {

class AdjustLayer;
class LevelsPresets;
class WorkSpace;

// What the Levels adjustment applies: a composite entry that is not the identity gives every
// channel of `channels` an entry (it acts only on channels with one); otherwise identity entries
// go, the composite among them. An empty set changes nothing.
void NormalizeLevelsParams(const DataStorage::ChannelSet& channels, DataStorage::LevelsMap& levels);

// The Levels panel: the histogram of the image below, input and output levels per channel (or
// for all colour channels, entry 0) on two sliders and five spin boxes, three eyedroppers, the
// auto correction, and the named presets every open Levels panel shares.
class Adj_LevelsUI : public QWidget
{
    Q_OBJECT

public:
    enum eCustomPresetMode {
        DefaultMode = 0, // "Default", or nothing that could be saved
        DeleteMode = 1,  // a stored preset, unchanged
        SaveMode = 2,    // changed by the user ("Custom")
        NamingMode = 3,  // a name for a new preset is being typed
    };

    explicit Adj_LevelsUI(const AdjustLayer* layer);
    ~Adj_LevelsUI() override;

    void SetupUI(bool wrap);

    const DataStorage::LevelsMap& parameters() const { return m_params; }
    DataStorage::Channel currentChannel() const { return m_channel; }
    eCustomPresetMode customPresetMode() const { return m_mode; }
    // The drawn histograms by channel; cleared when the histogram view is resized.
    const std::map<DataStorage::Channel, QImage>& histogramImages() const { return m_images; }
    DataView::EyeDropperTool& eyeDropperTool() { return m_eyeDropper.tool(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void DefferedUpdate();

public slots:
    void retranslate();
    void start(Nurvo::Document::WorkSpace* ws);
    void accept(bool ok);

private slots:
    void OnLayerInvalidate();
    void OnPresets_changed(QString name, int action);
    void OnCbPresets_activated(int index);
    void OnBnCustomAction_clicked();
    void OnCustomEditingFinished();
    void OnParameterChanged();
    void OnChannelsChanged(int index);
    void OnSliderChanged(int handle, float position);
    void OnEyeDropperBtns();
    void OnAutoBtns();
    void OnGetColor(Nurvo::DataStorage::ColorExchange colour);
    void OnGetAutoLevelsParams();
    void OnRestoreDefaults();

private:
    DataStorage::ChannelSet workingChannels() const;
    DataStorage::ColorSpace documentSpace() const;
    DataStorage::LevelsParam shown() const;
    void FillPresets();
    QString cbPresetsGetKey(int index) const;
    int cbPresetsSelectByKey(const QString& key);
    bool currentIsFactory() const;
    void DetectCustomMode();
    void SetCustomPreset(eCustomPresetMode mode, bool showCustom);
    void DefaultPreset();
    void ParamsToUI();
    void RefreshSpinboxes();
    void UpdateHistogram();
    void selectFirstEntry();
    void applyAuto(const AutoLevelsParam& params);
    void reportUnsaved();
    template <class S>
    void PrepareStatData(const S& source);

    Ui_Adj_LevelsUIClass* ui;
    DataStorage::Channel m_channel = DataStorage::Channel(DataStorage::ChannelIdCount);
    DataStorage::ChannelType m_sampleType = 0;
    eCustomPresetMode m_mode = DefaultMode;
    SmartPtr<LevelsPresets> m_presets;
    AutoLevelsParam m_auto;
    AdjustmentEyeDropper m_eyeDropper;
    std::vector<DataStorage::HistogramData::Statistic> m_stats;
    std::map<DataStorage::Channel, QImage> m_images;
    DataStorage::LevelsMap m_params;
    AdjustmentEditSession m_session;
};

} // namespace Nurvo::Document
