/*
 * Builds the blend property panel and turns its controls into edits of one layer inside a
 * workspace transaction. The constructor fills the controls from the layer, and start() sets up
 * the channel boxes and opens the transaction. A slot first compares the new value with the
 * current one; only a real change takes writable copies, writes to them and asks for the layer to
 * be blended again. Once copies exist, currentLayer, combiner and filter point at them, so later
 * comparisons see the edited state, while layer keeps the state from the start. accept() compares
 * the two and commits or rolls back.
 */
#include "document/panels/CombinerUI.h"

#include "document/combiner/LayerCombiner.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/workspace/WorkSpace.h"
#include "gui/params/Param.h"
#include "gui/params/RangeGradientSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using Nurvo::DataStorage::Channel;
using Nurvo::DataStorage::ChannelSet;
using Nurvo::GUI::RangeGradientSlider;

namespace {

QLabel* makeValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

RangeGradientSlider* makeRangeSlider(QWidget* parent, const char* name)
{
    auto* slider = new RangeGradientSlider(parent);
    slider->setObjectName(QLatin1String(name));
    slider->setMinimumSize(QSize(0, 13));
    return slider;
}

} // namespace

void Ui_CombinerUIClass::setupUi(QWidget* panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("CombinerUIClass"));
    panel->resize(277, 190);
    // A vertical policy of Maximum makes the size hint the upper limit, so spare height in the
    // host does not stretch the panel.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHeightForWidth(panel->sizePolicy().hasHeightForWidth());
    panel->setSizePolicy(policy);
    panel->setMinimumSize(QSize(230, 190));

    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(4, 4, 4, 4);

    groupBox_General = new QGroupBox(panel);
    groupBox_General->setObjectName(QStringLiteral("groupBox_General"));
    gridLayout_2 = new QGridLayout(groupBox_General);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(4);
    gridLayout_2->setContentsMargins(4, 4, 4, 4);

    cbBlendMode = new QComboBox(groupBox_General);
    cbBlendMode->setObjectName(QStringLiteral("cbBlendMode"));
    QSizePolicy comboPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    comboPolicy.setHeightForWidth(cbBlendMode->sizePolicy().hasHeightForWidth());
    cbBlendMode->setSizePolicy(comboPolicy);
    cbBlendMode->setIconSize(QSize(0, 0));
    // The grid has seven columns: the caption takes column 0 and the combo box the other six,
    // while the opacity slider and the line span all seven.
    gridLayout_2->addWidget(cbBlendMode, 0, 1, 1, 6);

    label = new QLabel(groupBox_General);
    label->setObjectName(QStringLiteral("label"));
    gridLayout_2->addWidget(label, 0, 0, 1, 1);

    slOpacity = new Nurvo::GUI::Param(groupBox_General);
    slOpacity->setObjectName(QStringLiteral("slOpacity"));
    gridLayout_2->addWidget(slOpacity, 1, 0, 1, 7);

    line = new QFrame(groupBox_General);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    gridLayout_2->addWidget(line, 2, 0, 1, 7);

    label_3 = new QLabel(groupBox_General);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout_2->addWidget(label_3, 4, 0, 1, 1);

    // The table holds the addresses of the members, so the loop both creates the boxes and stores
    // them; box i goes to column i + 1 because column 0 holds the caption.
    QCheckBox** boxes[] = {&checkBoxCh1, &checkBoxCh2, &checkBoxCh3, &checkBoxCh4};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QCheckBox(groupBox_General);
        (*boxes[i])->setObjectName(QStringLiteral("checkBoxCh%1").arg(i + 1));
        gridLayout_2->addWidget(*boxes[i], 4, i + 1, 1, 1);
    }
    verticalLayout->addWidget(groupBox_General);

    groupBoxBlendIf = new QGroupBox(panel);
    groupBoxBlendIf->setObjectName(QStringLiteral("groupBoxBlendIf"));
    gridLayout = new QGridLayout(groupBoxBlendIf);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(4);
    gridLayout->setContentsMargins(4, 4, 4, 4);

    label_4 = new QLabel(groupBoxBlendIf);
    label_4->setObjectName(QStringLiteral("label_4"));
    gridLayout->addWidget(label_4, 0, 0, 1, 1);
    vThisLayerMin = makeValueLabel(groupBoxBlendIf, "vThisLayerMin");
    gridLayout->addWidget(vThisLayerMin, 0, 1, 1, 1);
    slThisLayer = makeRangeSlider(groupBoxBlendIf, "slThisLayer");
    gridLayout->addWidget(slThisLayer, 1, 0, 1, 3);
    label_5 = new QLabel(groupBoxBlendIf);
    label_5->setObjectName(QStringLiteral("label_5"));
    gridLayout->addWidget(label_5, 2, 0, 1, 1);
    vUnderLayerMax = makeValueLabel(groupBoxBlendIf, "vUnderLayerMax");
    gridLayout->addWidget(vUnderLayerMax, 2, 2, 1, 1);
    slUnderLayer = makeRangeSlider(groupBoxBlendIf, "slUnderLayer");
    gridLayout->addWidget(slUnderLayer, 3, 0, 1, 3);
    vThisLayerMax = makeValueLabel(groupBoxBlendIf, "vThisLayerMax");
    gridLayout->addWidget(vThisLayerMax, 0, 2, 1, 1);
    vUnderLayerMin = makeValueLabel(groupBoxBlendIf, "vUnderLayerMin");
    gridLayout->addWidget(vUnderLayerMin, 2, 1, 1, 1);
    verticalLayout->addWidget(groupBoxBlendIf);

    // Has to follow the creation of the widgets, since it sets texts through their pointers.
    retranslateUi(panel);
    // Qt matches only slots named on_object_signal here; the slots of CombinerUI are named
    // otherwise, so its constructor and start() connect them by hand.
    QMetaObject::connectSlotsByName(panel);
}

void Ui_CombinerUIClass::retranslateUi(QWidget*)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("CombinerUIClass", text); };
    groupBox_General->setTitle(tr("General"));
    label->setText(tr("Blend Mode"));
    slOpacity->setText(tr("Opacity"));
    label_3->setText(tr("Channels"));
    // These letters are only initial texts: start() relabels the boxes it uses by the document's
    // channels and hides the others.
    checkBoxCh1->setText(tr("C"));
    checkBoxCh2->setText(tr("M"));
    checkBoxCh3->setText(tr("I"));
    checkBoxCh4->setText(tr("K"));
    groupBoxBlendIf->setTitle(tr("Blend If"));
    label_4->setText(tr("This Layer"));
    // Initial texts too; the constructor replaces them with the real ranges when it is given a
    // layer.
    vThisLayerMin->setText(tr("255 / 255"));
    vThisLayerMax->setText(tr("255 / 255"));
    label_5->setText(tr("Underlying Layer"));
    vUnderLayerMin->setText(tr("255 / 255"));
    vUnderLayerMax->setText(tr("255 / 255"));
}

namespace Nurvo::Document {

namespace {

using sParam = LayerCombinerFilter::sParam;

// Ties a check box to its channel: start() stores the channel id under this name and
// OnChannelsChanged reads it back from the sender.
const char kChannelProperty[] = "channelType";
// Opacities this close count as equal. One slider step is 1 / 100 = 0.01, far above it, so no step
// is lost.
constexpr float kOpacityEpsilon = 1e-6f;
// What the panel changes: the layer's blending, and with the channels its content too.
constexpr unsigned kBlendingChanged = 0x80;
constexpr unsigned kChannelsChanged = 0xC0;

// Check-box texts by channel id; shown as they are in every language.
QString channelText(Channel id)
{
    // The id is the index, so id 5 gives "C" and id 12 gives "I"; id 0 and ids from 13 up fall
    // back to "?".
    static const char* const texts[] = {"?", "Gray", "R", "G", "B", "C", "M", "Y", "K", "L", "A", "B", "I"};
    const int i = int(id);
    return QLatin1String(i > 0 && i < int(sizeof(texts) / sizeof(texts[0])) ? texts[i] : texts[0]);
}

// Gives the four handle positions in the order low start, low end, high start, high end, scaled
// from 0..255 to 0..1. OnCombinerFilterChanged reads the handles back by the same indexes.
std::vector<float> handlesOf(const sParam& range)
{
    return {range.lowStart / 255.0f, range.lowEnd / 255.0f, range.highStart / 255.0f, range.highEnd / 255.0f};
}

void setUpRangeSlider(RangeGradientSlider* slider, const sParam& range)
{
    slider->setPointList(handlesOf(range));
    slider->setGlueMode(true);
    // The constructor connects only to the deferred signal of the slider, so this mode belongs to
    // the setup.
    slider->setUsedDefferedValueChanged(true);
    slider->setColors(0, Qt::white, Qt::black);
    slider->setColors(1, Qt::white, Qt::black);
    slider->setColors(2, Qt::darkGray, Qt::black);
    slider->setColors(3, Qt::darkGray, Qt::black);
}

// The inverse of the scaling in handlesOf: a position of 0.5 gives 127.5, which is stored as 128.
unsigned char handleValue(const RangeGradientSlider* slider, int index)
{
    // Halves to even (the default rounding mode). Positions lie in 0..1, so the low byte is
    // the whole value.
    return static_cast<unsigned char>(std::lrint(slider->getPos(index) * 255.0f) & 0xff);
}

// Identity ranges let everything through, so such a filter counts as none.
bool isIdentity(const LayerCombinerFilter* f)
{
    return !f || (f->thisLayer.IsIdentity() && f->underlyingLayer.IsIdentity());
}

} // namespace

// Each control gets its value before its signal is connected, so filling the panel calls no slot.
// Without a layer the controls stay unconnected, and editable() keeps refusing edits.
CombinerUI::CombinerUI(const Layer* layer_, QWidget* parent)
    : QWidget(parent), ui(new Ui_CombinerUIClass), layer(layer_), currentLayer(layer_)
{
    ui->setupUi(this);
    if (!layer)
        return;
    // Borrowed from the layer, null when it has none. They must be set before the controls are
    // filled, because currentMode() and currentOpacity() read combiner.
    combiner = layer->Combiner().get();
    filter = layer->CombinerFilter().get();

    LayerCombiner::ModesToComboBox(ui->cbBlendMode, layer->LayerType() == LayerTypeGroup, false,
                                   LayerCombiner::eMode(currentMode()));
    connect(ui->cbBlendMode, SIGNAL(currentIndexChanged(int)), this, SLOT(OnBlendModeChanged(int)));

    ui->slOpacity->setUsedDefferedValueChanged(true);
    ui->slOpacity->setRange(0, 100);
    // Scales 0..1 to the slider's range, so 0.333 shows as 33. The range is set first because
    // maximum() is part of the sum.
    ui->slOpacity->setValue(int(std::lround(double(currentOpacity()) * ui->slOpacity->maximum())));
    connect(ui->slOpacity, SIGNAL(defferedValueChanged(int)), this, SLOT(OnOpacityChanged(int)));

    // Stands in for the ranges of a layer without a filter; the two references below may refer to
    // it, so it has to live as long as they do.
    const sParam none;
    const sParam& thisLayer = filter ? filter->thisLayer : none;
    const sParam& underlying = filter ? filter->underlyingLayer : none;
    setUpRangeSlider(ui->slThisLayer, thisLayer);
    setUpRangeSlider(ui->slUnderLayer, underlying);
    OutputCombinerFilterValues(ui->vThisLayerMin, ui->vThisLayerMax, thisLayer);
    OutputCombinerFilterValues(ui->vUnderLayerMin, ui->vUnderLayerMax, underlying);
    connect(ui->slThisLayer, SIGNAL(defferedValueChanged()), this, SLOT(OnCombinerFilterChanged()));
    connect(ui->slUnderLayer, SIGNAL(defferedValueChanged()), this, SLOT(OnCombinerFilterChanged()));
}

CombinerUI::~CombinerUI()
{
    delete ui;
}

void CombinerUI::OutputCombinerFilterValues(QLabel* minLabel, QLabel* maxLabel, const sParam& range)
{
    auto text = [](unsigned char start, unsigned char end) {
        return start == end ? QString::number(int(start)) : QStringLiteral("%1 / %2").arg(int(start)).arg(int(end));
    };
    if (minLabel)
        minLabel->setText(text(range.lowStart, range.lowEnd));
    if (maxLabel)
        maxLabel->setText(text(range.highStart, range.highEnd));
}

// The mode the panel shows and compares with. A layer without a combiner still has one:
// PassThrough for a group, Normal for anything else.
int CombinerUI::currentMode() const
{
    if (combiner)
        return combiner->Mode();
    return currentLayer && currentLayer->LayerType() == LayerTypeGroup ? LayerCombiner::PassThrough
                                                                       : LayerCombiner::Normal;
}

// A layer without a combiner counts as fully opaque.
float CombinerUI::currentOpacity() const
{
    return combiner ? combiner->Opacity() : 1.0f;
}

// The gate in front of the editing slots: false before start(), after accept() has cleared
// workSpace, and whenever the workspace has no open transaction.
bool CombinerUI::editable() const
{
    return workSpace && layer && workSpace->InTransaction();
}

void CombinerUI::start(WorkSpace* space)
{
    workSpace = space;
    if (!workSpace || !layer)
        return;

    const std::array<QCheckBox*, 4> boxes = {ui->checkBoxCh1, ui->checkBoxCh2, ui->checkBoxCh3, ui->checkBoxCh4};
    // Counts the boxes given to channels; without a document it stays 0 and the loop below hides
    // all four.
    std::size_t used = 0;
    if (const DocumentData* doc = workSpace->Document().get()) {
        for (Channel c : doc->GetChannelSet()) {
            if (used == boxes.size())
                break;
            // Colour channels only, and no box for an index.
            if (c < Channel::Gray || c >= Channel::Indexed)
                continue;
            QCheckBox* box = boxes[used++];
            box->setChecked(currentLayer->BlendChannels().contains(c));
            box->setText(channelText(c));
            box->setProperty(kChannelProperty, int(c));
            box->show();
            // The unique connection keeps a second start() from connecting the box twice, which
            // would run the slot twice for one click. On the first start it comes after
            // setChecked, so setting the box calls nothing.
            connect(box, SIGNAL(stateChanged(int)), this, SLOT(OnChannelsChanged()), Qt::UniqueConnection);
        }
    }
    // A document with three colour channels uses boxes 0 to 2 and hides the last one.
    for (std::size_t i = used; i < boxes.size(); ++i)
        boxes[i]->hide();

    // Opened last, when the boxes already show the layer's channels; the slots write only while a
    // transaction is open.
    workSpace->BeginTransaction(QCoreApplication::translate("CombinerUI", "Blend Property"), QString(), 18);
}

// Needs layerRW, so callers come here only after AllocCombinerRW has returned true. The channels
// name what to blend again, the changes are the flags sent to the workspace.
void CombinerUI::redoBlending(const ChannelSet& channels, unsigned changes)
{
    // The view follows at once: the scene graph blends these channels of the layer again.
    workSpace->InvalidateLayerEffects(layerRW->Id(), -1, channels);
    workSpace->SendWorkSpaceChanges(eWorkSpaceChanges(changes));
}

// Works in two steps, the layer and then its combiner, because the combiner is stored into the
// writable layer. A failure leaves the members as they were, so the next edit simply tries again.
bool CombinerUI::AllocCombinerRW()
{
    if (combinerRW)
        return true;
    if (!layerRW) {
        shared_ptr<Layer>& holder = workSpace->rwGetLayer(workSpace->rwDocument(), layer->Id(), 0);
        // The layer is gone from the document (a stale panel): nothing to write into.
        if (!holder)
            return false;
        // Already this snapshot's own copy; the scene graph holds it too, so taking it
        // "exclusive" again would clone it away from the node that shows it.
        layerRW = holder.get();
        // From here on the slots compare with the edited layer; layer still points at the state
        // from the start, which accept() needs.
        currentLayer = layerRW;
    }
    shared_ptr<LayerCombiner> own = layerRW->Combiner();
    if (own) {
        combinerRW = own.ExclusiveData();
    } else {
        // A group without a combiner passes through, and the panel shows it so: the new
        // combiner keeps the mode shown rather than turning the group Normal behind the user's back.
        const int shown = currentMode();
        own = shared_ptr<LayerCombiner>(new LayerCombiner());
        combinerRW = own.get();
        combinerRW->SetMode(LayerCombiner::eMode(shown));
    }
    // When own ends up with another object than the layer holds, the layer must be given it;
    // otherwise the edits would go into an object the layer does not use.
    if (layerRW->Combiner().get() != combinerRW)
        layerRW->SetCombiner(own);
    combiner = combinerRW;
    return true;
}

// Calls AllocCombinerRW first because it provides layerRW, then treats the filter as that method
// treats the combiner: reuse or create, hand to the layer, and read from it afterwards.
bool CombinerUI::AllocCombinerFilterRW()
{
    if (filterRW)
        return true;
    if (!AllocCombinerRW())
        return false;
    SharedPtr<LayerCombinerFilter> own = layerRW->CombinerFilter();
    if (own)
        filterRW = own.exclusiveData();
    else
        filterRW = (own = SharedPtr<LayerCombinerFilter>(new LayerCombinerFilter())).get();
    if (layerRW->CombinerFilter().get() != filterRW)
        layerRW->SetCombinerFilter(own);
    filter = filterRW;
    return true;
}

// An index below 0 means that the combo box has no current row, so there is no mode to take.
void CombinerUI::OnBlendModeChanged(int index)
{
    if (!editable() || index < 0)
        return;
    // The mode is the item's data, not its row number, as the list need not follow the numbering
    // of the modes.
    const int mode = ui->cbBlendMode->itemData(index, Qt::UserRole).toInt();
    // The comparison comes first, so choosing the current mode again makes no copies.
    if (mode == currentMode() || !AllocCombinerRW())
        return;
    combinerRW->SetMode(LayerCombiner::eMode(mode));
    redoBlending(layerRW->BlendChannels(), kBlendingChanged);
}

void CombinerUI::OnOpacityChanged(int value)
{
    if (!editable())
        return;
    const int maximum = ui->slOpacity->maximum();
    // A value of 40 with a maximum of 100 gives 0.4; a maximum of 0 gives 0 instead of a division
    // by zero.
    float opacity = maximum > 0 ? float(value) / float(maximum) : 0.0f;
    opacity = std::min(1.0f, std::max(0.0f, opacity));
    if (std::fabs(opacity - currentOpacity()) <= kOpacityEpsilon || !AllocCombinerRW())
        return;
    combinerRW->SetOpacityCoeff(opacity);
    redoBlending(ChannelSet{Channel::Alpha}, kBlendingChanged);
}

void CombinerUI::OnChannelsChanged()
{
    if (!editable())
        return;
    // One slot serves all four boxes, so the sender tells which was clicked; a call that comes
    // from no check box is dropped.
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    bool known = false;
    const int id = box->property(kChannelProperty).toInt(&known);
    if (!known)
        return;
    const Channel channel = Channel(id);
    ChannelSet channels = currentLayer->BlendChannels();
    if (box->checkState() == Qt::Checked)
        channels.addChannel(channel);
    else
        channels.removeChannel(channel);
    if (channels == currentLayer->BlendChannels() || !AllocCombinerRW())
        return;
    layerRW->SetBlendChannels(channels);
    // Only the toggled channel is blended again, since the others keep their state.
    ChannelSet changed;
    changed.addChannel(channel);
    redoBlending(changed, kChannelsChanged);
}

void CombinerUI::OnCombinerFilterChanged()
{
    if (!editable())
        return;
    auto* slider = qobject_cast<RangeGradientSlider*>(sender());
    if (!slider)
        return;
    // Both sliders share this slot, and the sender decides which range, labels and filter member
    // are meant.
    const bool thisLayer = slider == ui->slThisLayer;

    sParam range;
    range.lowStart = handleValue(slider, 0);
    range.lowEnd = handleValue(slider, 1);
    range.highStart = handleValue(slider, 2);
    range.highEnd = handleValue(slider, 3);
    // The filter relies on no order, the panel keeps one: from the top down, so a low handle
    // pushed above a high one gives way (the handles themselves stay where they are).
    range.highStart = std::min(range.highStart, range.highEnd);
    // Each limit uses the value settled just before it, so the order of the three lines matters.
    // Handles at 200, 220, 100, 150 become 100, 100, 100, 150.
    range.lowEnd = std::min(range.lowEnd, range.highStart);
    range.lowStart = std::min(range.lowStart, range.lowEnd);

    // The labels are set before the comparison, so they show the ordered values even when the
    // stored range turns out to be the same.
    if (thisLayer)
        OutputCombinerFilterValues(ui->vThisLayerMin, ui->vThisLayerMax, range);
    else
        OutputCombinerFilterValues(ui->vUnderLayerMin, ui->vUnderLayerMax, range);

    const sParam none;
    // Refers into the filter in use before the edit, so it is read only before
    // AllocCombinerFilterRW may switch filter to a copy.
    const sParam& current = filter ? (thisLayer ? filter->thisLayer : filter->underlyingLayer) : none;
    if (range == current || !AllocCombinerFilterRW())
        return;
    (thisLayer ? filterRW->thisLayer : filterRW->underlyingLayer) = range;
    redoBlending(layerRW->BlendChannels(), kBlendingChanged);
}

void CombinerUI::accept(bool ok)
{
    if (!workSpace || !workSpace->InTransaction())
        return;
    WorkSpace* space = workSpace;
    // The panel's transaction ends here; later signals of its controls must not write into the
    // snapshot left behind nor into another transaction.
    workSpace = nullptr;
    // No edit got as far as a writable copy, so there is nothing to compare.
    if (!layerRW) {
        space->Rollback();
        return;
    }
    bool changed = layer->BlendChannels() != layerRW->BlendChannels();
    if (!changed && combinerRW)
        changed = !layer->Combiner() || !layer->Combiner()->IsEqualParameters(combinerRW);
    // A filter that lets everything through is removed from the layer. The two pointers are
    // cleared first, as dropping the layer's reference may free the object they point at.
    if (filterRW && isIdentity(filterRW)) {
        filterRW = nullptr;
        filter = nullptr;
        layerRW->SetCombinerFilter(SharedPtr<LayerCombinerFilter>());
    }
    if (!changed) {
        // The filter the layer ends with, not only one the panel wrote: a layer that keeps its
        // blend-if ranges untouched while its mode goes and comes back has not changed.
        const LayerCombinerFilter* before = layer->CombinerFilter().get();
        const LayerCombinerFilter* after = layerRW->CombinerFilter().get();
        // Turns an identity filter into null on both sides, so that "no filter" before and an
        // identity filter after compare as equal.
        if (isIdentity(before))
            before = nullptr;
        if (isIdentity(after))
            after = nullptr;
        changed = (before == nullptr) != (after == nullptr) || (before && after && !before->IsEqualParameters(after));
    }
    if (changed && ok)
        space->Commit();
    else
        space->Rollback();
}

} // namespace Nurvo::Document
