#pragma once

#include "document/combiner/LayerCombinerFilter.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace Nurvo::DataStorage {
class ChannelSet;
}

namespace Nurvo::GUI {
class Param;
class RangeGradientSlider;
}

// The generated form of the blend property panel; the children belong to the panel by
// parenthood, so deleting the holder frees only the holder.
class Ui_CombinerUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox_General = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QComboBox* cbBlendMode = nullptr;
    QLabel* label = nullptr;
    Nurvo::GUI::Param* slOpacity = nullptr;
    QFrame* line = nullptr;
    QLabel* label_3 = nullptr;
    QCheckBox* checkBoxCh1 = nullptr;
    QCheckBox* checkBoxCh2 = nullptr;
    QCheckBox* checkBoxCh3 = nullptr;
    QCheckBox* checkBoxCh4 = nullptr;
    QGroupBox* groupBoxBlendIf = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* vThisLayerMin = nullptr;
    Nurvo::GUI::RangeGradientSlider* slThisLayer = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* vUnderLayerMax = nullptr;
    Nurvo::GUI::RangeGradientSlider* slUnderLayer = nullptr;
    QLabel* vThisLayerMax = nullptr;
    QLabel* vUnderLayerMin = nullptr;

    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);
};

namespace Nurvo::Document {

class Layer;
class LayerCombiner;
class WorkSpace;

// The panel that edits how one layer blends: mode, opacity, the document channels it affects
// and its two blend-if ranges. The host calls start() when it opens the panel and accept() when
// it closes it; everything edited in between is one undo step "Blend Property", committed only
// when something really differs from the start. Edits go into copies of the layer, its combiner
// and its filter taken at the first edit inside the transaction, and are invalidated at once so
// the view follows.
class CombinerUI : public QWidget
{
    Q_OBJECT

public:
    CombinerUI(const Layer* layer, QWidget* parent);
    ~CombinerUI() override;

    CombinerUI(const CombinerUI&) = delete;
    CombinerUI& operator=(const CombinerUI&) = delete;

    // minLabel shows lowStart, or "lowStart / lowEnd" when they differ; maxLabel likewise with
    // highStart and highEnd.
    static void OutputCombinerFilterValues(QLabel* minLabel, QLabel* maxLabel,
                                           const LayerCombinerFilter::sParam& range);

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnChannelsChanged();
    void OnCombinerFilterChanged();

protected:
    // Take the writable layer and combiner (filter) once; false when the layer is not in the
    // transaction's document, so there is nothing to write.
    bool AllocCombinerRW();
    bool AllocCombinerFilterRW();

private:
    bool editable() const;
    void redoBlending(const DataStorage::ChannelSet& channels, unsigned changes);
    int currentMode() const;
    float currentOpacity() const;

    Ui_CombinerUIClass* ui = nullptr;
    WorkSpace* workSpace = nullptr;
    const Layer* layer = nullptr;
    const Layer* currentLayer = nullptr;
    Layer* layerRW = nullptr;
    const LayerCombiner* combiner = nullptr;
    LayerCombiner* combinerRW = nullptr;
    const LayerCombinerFilter* filter = nullptr;
    LayerCombinerFilter* filterRW = nullptr;
};

} // namespace Nurvo::Document
