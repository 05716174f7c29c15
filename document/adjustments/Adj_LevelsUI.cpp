/*
 * Runs the panel that edits a map of per-channel input, gamma and output levels and passes it to
 * the adjustment in the edit session. Sliders, presets, eyedroppers and the automatic correction
 * write into one map, m_params, and emit DefferedUpdate, whose slot hands over a normalized copy.
 * Typed numbers take the same road, since a spin box moves its slider handle. start comes first:
 * it opens the session, builds the widgets, loads the map and prepares the histogram. Beside this
 * runs a small mode machine that decides whether the preset button deletes, saves or cancels.
 */
#include "document/adjustments/Adj_LevelsUI.h"

#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "dataview/window/ImageWindow.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/ACCOptionsDlg.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/HistogramDraw.h"
#include "document/adjustments/LevelsPresets.h"
#include "document/workspace/WorkSpace.h"
#include "gui/dialogs/PopupDialog.h"
#include "gui/params/RangeGradientSlider.h"
#include "services/settings/AppSettingsStore.h"
#include "services/SignalBlocker.h"
#include "services/settings/TSettings.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Holds plain pointers to the widgets and layouts. The widgets are children of the form and Qt
// destroys them with it, so deleting this object frees the pointer table alone.
class Ui_Adj_LevelsUIClass
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbPresets = nullptr;
    QToolButton* bnCustomAction = nullptr;
    QFrame* line = nullptr;
    QLabel* label_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* label_3 = nullptr;
    QComboBox* cbChannel = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lblHistView = nullptr;
    Nurvo::GUI::RangeGradientSlider* sliderIn = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QSpinBox* srcDark = nullptr;
    QDoubleSpinBox* srcGamma = nullptr;
    QSpinBox* srcLight = nullptr;
    QLabel* label_4 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    Nurvo::GUI::RangeGradientSlider* sliderOut = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QSpinBox* dstDark = nullptr;
    QSpinBox* dstLight = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QToolButton* btnBlackPoint = nullptr;
    QToolButton* btnGrayPoint = nullptr;
    QToolButton* btnWhitePoint = nullptr;
    QPushButton* btnAuto = nullptr;
    QPushButton* btnAutoOptions = nullptr;

    // Builds the widget tree from top to bottom. Several sizes and ranges set here are starting
    // values that Adj_LevelsUI::SetupUI replaces afterwards, so a change made here may have no
    // visible effect.
    void setupUi(QWidget* form)
    {
        // A name the caller has already given the form is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Adj_LevelsUIClass"));
        form->resize(272, 338);
        form->setWindowTitle(QStringLiteral("Levels"));
        verticalLayout_2 = new QVBoxLayout(form);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(5);
        verticalLayout_2->setContentsMargins(4, 4, 4, 4);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(5);
        label = new QLabel(form);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout_2->addWidget(label);
        cbPresets = new QComboBox(form);
        cbPresets->setObjectName(QStringLiteral("cbPresets"));
        cbPresets->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        horizontalLayout_2->addWidget(cbPresets);
        bnCustomAction = new QToolButton(form);
        bnCustomAction->setObjectName(QStringLiteral("bnCustomAction"));
        horizontalLayout_2->addWidget(bnCustomAction);
        verticalLayout_2->addLayout(horizontalLayout_2);

        line = new QFrame(form);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        verticalLayout_2->addWidget(line);

        label_2 = new QLabel(form);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setIndent(4);
        verticalLayout_2->addWidget(label_2);

        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(5);
        horizontalLayout_3->setContentsMargins(0, 2, 0, 5);
        label_3 = new QLabel(form);
        label_3->setObjectName(QStringLiteral("label_3"));
        horizontalLayout_3->addWidget(label_3);
        cbChannel = new QComboBox(form);
        cbChannel->setObjectName(QStringLiteral("cbChannel"));
        horizontalLayout_3->addWidget(cbChannel);
        horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout_3);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(3, 0, 3, 0);
        lblHistView = new QLabel(form);
        lblHistView->setObjectName(QStringLiteral("lblHistView"));
        lblHistView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // This large minimum lasts until SetupUI lowers the width to 3, which lets the panel
        // become narrower than the histogram's initial size.
        lblHistView->setMinimumSize(QSize(258, 130));
        lblHistView->setFrameShape(QFrame::Panel);
        horizontalLayout->addWidget(lblHistView);
        verticalLayout->addLayout(horizontalLayout);
        sliderIn = new Nurvo::GUI::RangeGradientSlider(form);
        sliderIn->setObjectName(QStringLiteral("sliderIn"));
        sliderIn->setMinimumSize(QSize(0, 10));
        verticalLayout->addWidget(sliderIn);
        horizontalLayout_4 = new QHBoxLayout();
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        horizontalLayout_4->setSpacing(5);
        horizontalLayout_4->setContentsMargins(0, 3, 0, 0);
        srcDark = new QSpinBox(form);
        srcDark->setObjectName(QStringLiteral("srcDark"));
        horizontalLayout_4->addWidget(srcDark);
        horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        srcGamma = new QDoubleSpinBox(form);
        srcGamma->setObjectName(QStringLiteral("srcGamma"));
        // SetupUI later narrows the range to 0.1 to 9.9; the step of 0.01 set below stays in
        // force.
        srcGamma->setMaximum(9.99);
        srcGamma->setSingleStep(0.01);
        horizontalLayout_4->addWidget(srcGamma);
        horizontalLayout_4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        srcLight = new QSpinBox(form);
        srcLight->setObjectName(QStringLiteral("srcLight"));
        horizontalLayout_4->addWidget(srcLight);
        verticalLayout->addLayout(horizontalLayout_4);
        verticalLayout_2->addLayout(verticalLayout);

        label_4 = new QLabel(form);
        label_4->setObjectName(QStringLiteral("label_4"));
        label_4->setIndent(4);
        verticalLayout_2->addWidget(label_4);

        verticalLayout_3 = new QVBoxLayout();
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(5);
        sliderOut = new Nurvo::GUI::RangeGradientSlider(form);
        sliderOut->setObjectName(QStringLiteral("sliderOut"));
        sliderOut->setMinimumSize(QSize(0, 10));
        verticalLayout_3->addWidget(sliderOut);
        horizontalLayout_5 = new QHBoxLayout();
        horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
        horizontalLayout_5->setSpacing(5);
        dstDark = new QSpinBox(form);
        dstDark->setObjectName(QStringLiteral("dstDark"));
        horizontalLayout_5->addWidget(dstDark);
        horizontalLayout_5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        dstLight = new QSpinBox(form);
        dstLight->setObjectName(QStringLiteral("dstLight"));
        horizontalLayout_5->addWidget(dstLight);
        verticalLayout_3->addLayout(horizontalLayout_5);
        verticalLayout_2->addLayout(verticalLayout_3);

        horizontalLayout_7 = new QHBoxLayout();
        horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
        horizontalLayout_7->setSpacing(5);
        btnBlackPoint = new QToolButton(form);
        btnBlackPoint->setObjectName(QStringLiteral("btnBlackPoint"));
        // Checkable, because an eyedropper stays switched on between its click and the picks that
        // follow.
        btnBlackPoint->setCheckable(true);
        horizontalLayout_7->addWidget(btnBlackPoint);
        const QIcon drop(QStringLiteral(":/DocumentFilters/EyeDrop-normal.png"));
        btnGrayPoint = new QToolButton(form);
        btnGrayPoint->setObjectName(QStringLiteral("btnGrayPoint"));
        btnGrayPoint->setCheckable(true);
        btnGrayPoint->setIcon(drop);
        horizontalLayout_7->addWidget(btnGrayPoint);
        btnWhitePoint = new QToolButton(form);
        btnWhitePoint->setObjectName(QStringLiteral("btnWhitePoint"));
        btnWhitePoint->setCheckable(true);
        btnWhitePoint->setIcon(drop);
        horizontalLayout_7->addWidget(btnWhitePoint);
        horizontalLayout_7->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnAuto = new QPushButton(form);
        btnAuto->setObjectName(QStringLiteral("btnAuto"));
        horizontalLayout_7->addWidget(btnAuto);
        btnAutoOptions = new QPushButton(form);
        btnAutoOptions->setObjectName(QStringLiteral("btnAutoOptions"));
        horizontalLayout_7->addWidget(btnAutoOptions);
        verticalLayout_2->addLayout(horizontalLayout_7);

        // Comes after the widgets are created, because it writes through the label and button
        // pointers, which are null until then.
        retranslateUi(form);
        // Qt matches slots named on_object_signal here. The panel's slots begin with a capital On,
        // so SetupUI connects them by hand.
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget*)
    {
        label->setText(QCoreApplication::translate("Adj_LevelsUIClass", "Preset"));
        label_2->setText(QCoreApplication::translate("Adj_LevelsUIClass", "Input levels"));
        label_3->setText(QCoreApplication::translate("Adj_LevelsUIClass", "Channel"));
        label_4->setText(QCoreApplication::translate("Adj_LevelsUIClass", "Output levels"));
        btnAuto->setText(QCoreApplication::translate("Adj_LevelsUIClass", "Auto"));
        btnAutoOptions->setText(QCoreApplication::translate("Adj_LevelsUIClass", "Options..."));
    }
};

namespace Nurvo::Document {

using namespace DataStorage;

namespace {

// Upper bound for the rows the preset list shows without scrolling; a shorter list uses its own
// count.
constexpr int kMaxVisibleItems = 50;
// Least distance between the dark and light input handles when they are dragged, about 2.5 steps
// of the 0 to 255 scale. It keeps the divisor in the gamma calculation of OnSliderChanged away
// from zero.
constexpr float kMinGap = 0.01f;
// The eyedroppers keep the input points at least 16 code values apart.
constexpr float kPickGap = 16.0f / 255.0f;
// The highest dark point an eyedropper may set: 239 plus the gap of 16 gives 255, so the light
// point pushed up by the gap still ends at 1.0.
constexpr float kPickCap = 239.0f / 255.0f;
// These two keys are stored as item data and compared in code, so they stay untranslated while the
// visible texts follow the language. OnCustomEditingFinished refuses both as preset names.
const QString kDefaultKey = QStringLiteral("Default");
const QString kCustomKey = QStringLiteral("Custom");

// The one panel whose own Add or Remove is running: it has shown the change already.
Adj_LevelsUI* presetsChangeSource = nullptr;

// Marks a panel as the origin of a preset change for the length of a scope, so that its own
// OnPresets_changed returns at once. The destructor clears the mark and does not bring back an
// earlier one, so two of these must not be nested.
struct ChangeSource
{
    explicit ChangeSource(Adj_LevelsUI* panel) { presetsChangeSource = panel; }
    ~ChangeSource() { presetsChangeSource = nullptr; }
};

// Places the grey handle where the gamma curve yields one half: the fraction 0.5 to the power
// gamma of the way from dark to light. With dark 0.2 and light 0.8, gamma 1 gives 0.5 and gamma 2
// gives 0.2 + 0.6 * 0.25 = 0.35. OnSliderChanged holds the inverse, and the two must change
// together.
float grayPosition(float dark, float light, float gamma)
{
    return dark + (light - dark) * std::pow(0.5f, gamma);
}

// Turns a fraction into spin box units, halves rounded away from zero: 0.5 with a maximum of 255
// is 127.5 and becomes 128.
int scaled(float value, int maximum)
{
    return int(std::round(value * float(maximum)));
}

// The first entry that is not the identity, else the first one; none for an empty map.
Channel firstEntry(const LevelsMap& levels)
{
    // ChannelIdCount serves as the answer for "no entry", so a map entry under that key is passed
    // over in both loops.
    for (const auto& [c, p] : levels)
        if (!p.isIdentity() && c != ChannelIdCount)
            return c;
    for (const auto& entry : levels)
        if (entry.first != ChannelIdCount)
            return entry.first;
    return Channel(ChannelIdCount);
}

} // namespace

// Brings the map into the form that is handed to the adjustment. When the composite entry changes
// something, the working channels are completed with default entries; otherwise the identity
// entries are dropped, so an untouched panel yields an empty map. Without working channels the map
// is left as it is.
void NormalizeLevelsParams(const ChannelSet& channels, LevelsMap& levels)
{
    if (channels.isEmpty())
        return;
    const auto composite = levels.find(ChannelNone);
    if (composite != levels.end() && !composite->second.isIdentity()) {
        for (Channel c : channels)
            levels.emplace(c, LevelsParam());
        return;
    }
    for (auto it = levels.begin(); it != levels.end();)
        it = it->second.isIdentity() ? levels.erase(it) : std::next(it);
}

Adj_LevelsUI::Adj_LevelsUI(const AdjustLayer* layer) : ui(new Ui_Adj_LevelsUIClass), m_session(layer)
{}

// The eyedropper is switched off while its buttons still exist. m_presets is null when SetupUI
// never ran, which is why the release is conditional.
Adj_LevelsUI::~Adj_LevelsUI()
{
    m_eyeDropper.switchOff(parentWidget());
    if (m_presets)
        LevelsPresets::release(m_presets);
    delete ui;
}

// The colour channels of the session's workspace, or an empty set when there is no workspace.
// Callers therefore need no null check of their own, but they must cope with an empty set.
ChannelSet Adj_LevelsUI::workingChannels() const
{
    WorkSpace* ws = m_session.workSpace();
    return ws ? ws->WorkingChannels().filter(FilterColor) : ChannelSet();
}

ColorSpace Adj_LevelsUI::documentSpace() const
{
    return workingChannels().incompleteColorSpace();
}

// Reads the record of the chosen channel without creating one: a channel that has no entry shows
// the default values. The editing slots use operator[] instead, which does add the entry.
LevelsParam Adj_LevelsUI::shown() const
{
    const auto it = m_params.find(m_channel);
    return it != m_params.end() ? it->second : LevelsParam();
}

// Builds and connects the controls. It needs an open session, because the channel list, the grey
// eyedropper and the colouring of foreign presets depend on the working channels.
void Adj_LevelsUI::SetupUI(bool wrap)
{
    ui->setupUi(this);
    if (wrap)
        Adjustment::WrapWithGroup(this, AdjustmentLevels, SLOT(OnRestoreDefaults()));

    // The preset store must be there before FillPresets, which walks its entries. The connection
    // brings in changes made by other panels through the same store.
    m_presets = LevelsPresets::acquire();
    connect(m_presets.get(), SIGNAL(changed(QString, int)), this, SLOT(OnPresets_changed(QString, int)));

    ui->bnCustomAction->setEnabled(false);
    Style::setStyleIcon(ui->bnCustomAction, "DocumentFilters/preset_save", Style::nurvoShapeNone, QSize(-1, -1));
    connect(ui->bnCustomAction, SIGNAL(clicked()), this, SLOT(OnBnCustomAction_clicked()));

    // The name typed while saving must not become a list entry by itself; OnCustomEditingFinished
    // checks it first and then rebuilds the list.
    ui->cbPresets->setInsertPolicy(QComboBox::NoInsert);
    ui->cbPresets->setDuplicatesEnabled(true);
    FillPresets();
    // activated is emitted for a user's choice and not for setCurrentIndex, so selecting an entry
    // from code does not load its levels.
    connect(ui->cbPresets, SIGNAL(activated(int)), this, SLOT(OnCbPresets_activated(int)));
    // The filter catches the keys that cancel the naming of a preset.
    ui->cbPresets->installEventFilter(this);

    const ChannelSet channels = workingChannels();
    const ColorSpace space = channels.colorSpace();
    const bool rgbOrCmyk = space == ColorSpaceRGB || space == ColorSpaceCMYK;
    {
        SignalBlocker block(ui->cbChannel);
        // RGB and CMYK start with a composite entry that stands for the channels together. In
        // other colour spaces the panel starts on the first working channel and has no composite
        // entry.
        if (rgbOrCmyk) {
            m_channel = ChannelNone;
            ui->cbChannel->addItem(space == ColorSpaceRGB ? QStringLiteral("RGB") : QStringLiteral("CMYK"), 0);
        } else if (!channels.isEmpty()) {
            m_channel = channels.first();
        }
        // The item data carries the channel number: OnChannelsChanged casts it back to a Channel,
        // and ParamsToUI searches for it to select the row.
        for (Channel c : channels)
            ui->cbChannel->addItem(QString::fromLatin1(channelName(c)), int(c));
    }
    connect(ui->cbChannel, SIGNAL(currentIndexChanged(int)), this, SLOT(OnChannelsChanged(int)));

    ui->lblHistView->setMinimumSize(QSize(3, 130));
    ui->lblHistView->installEventFilter(this);

    // editingFinished comes on Enter or loss of focus, not for each typed digit, so a half-typed
    // number is not applied. The maximum of 255 also serves as the scale between box values and
    // the fractions kept in the map.
    for (QSpinBox* box : {ui->srcDark, ui->srcLight, ui->dstDark, ui->dstLight}) {
        box->setRange(0, 255);
        connect(box, SIGNAL(editingFinished()), this, SLOT(OnParameterChanged()));
    }
    // The same bounds limit the gamma that the grey eyedropper computes.
    ui->srcGamma->setRange(0.1, 9.9);
    connect(ui->srcGamma, SIGNAL(editingFinished()), this, SLOT(OnParameterChanged()));

    // The handle numbers are fixed by their order here: 0 dark, 1 grey, 2 light for the input, and
    // 0 dark, 1 light for the output. OnSliderChanged decides by these numbers which value to
    // store.
    ui->sliderIn->setPointList({0.0f, 0.0f, 0.0f});
    ui->sliderIn->setColors(0, Qt::black, Qt::white);
    ui->sliderIn->setColors(1, Qt::gray, Qt::black);
    ui->sliderIn->setColors(2, Qt::white, Qt::black);
    ui->sliderOut->setPointList({0.0f, 0.0f});
    ui->sliderOut->setColors(0, Qt::black, Qt::white);
    ui->sliderOut->setColors(1, Qt::white, Qt::black);
    // The output handles may pass each other, so the dark output can lie above the light one. On
    // the input slider overlapping is switched on just for moves made from code.
    ui->sliderOut->setCanOverlap(true);
    connect(ui->sliderIn, SIGNAL(valueChanged(int, float)), this, SLOT(OnSliderChanged(int, float)));
    connect(ui->sliderOut, SIGNAL(valueChanged(int, float)), this, SLOT(OnSliderChanged(int, float)));

    Style::setStyleIcon(ui->btnWhitePoint, "DocumentFilters/white-eyedropper", Style::nurvoShapeNone, QSize(-1, -1));
    Style::setStyleIcon(ui->btnGrayPoint, "DocumentFilters/gray-eyedropper", Style::nurvoShapeNone, QSize(-1, -1));
    Style::setStyleIcon(ui->btnBlackPoint, "DocumentFilters/black-eyedropper", Style::nurvoShapeNone, QSize(-1, -1));
    connect(ui->btnWhitePoint, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    connect(ui->btnBlackPoint, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    // The grey point balances several channels against each other, so its button works in RGB and
    // CMYK and is disabled elsewhere.
    if (rgbOrCmyk)
        connect(ui->btnGrayPoint, SIGNAL(clicked()), this, SLOT(OnEyeDropperBtns()));
    else
        ui->btnGrayPoint->setEnabled(false);
    connect(&m_eyeDropper.tool(), SIGNAL(mousePress(Nurvo::DataStorage::ColorExchange, Nurvo::Detail::PointT<int>)),
            this, SLOT(OnGetColor(Nurvo::DataStorage::ColorExchange)));

    connect(ui->btnAuto, SIGNAL(clicked()), this, SLOT(OnAutoBtns()));
    connect(ui->btnAutoOptions, SIGNAL(clicked()), this, SLOT(OnAutoBtns()));
}

// The order matters: the session opens before SetupUI asks it for the channels, and the map is
// loaded before the preset and the channel to show are looked up from it.
void Adj_LevelsUI::start(WorkSpace* ws)
{
    // Zero means that the automatic settings are not loaded yet; OnAutoBtns reads them from the
    // stored settings at the first click.
    m_auto.Algorithm = 0;
    m_session.begin(ws);
    SetupUI(true);
    if (const auto* a = dynamic_cast<const Adjustment_Levels*>(m_session.current()))
        m_params = a->levels;
    connect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()));
    selectFirstEntry();
    {
        SignalBlocker block(ui->cbPresets);
        // Levels that match a stored preset show its name. A key that is not in the list selects
        // Custom.
        cbPresetsSelectByKey(m_presets->FindPresetName(m_params));
    }
    DetectCustomMode();
    ParamsToUI();
    // The statistics come from a plane or, failing that, from a pyramid level. With neither there
    // is no histogram, and the rest of the panel still works.
    const AdjustmentEditSession::Source source = m_session.statisticsSource();
    if (source.plane)
        PrepareStatData(*source.plane);
    else if (source.level)
        PrepareStatData(*source.level);
}

// Moves to the first channel that has something to show, so that loaded levels are visible at
// once. With no usable entry the current channel stays.
void Adj_LevelsUI::selectFirstEntry()
{
    const Channel first = firstEntry(m_params);
    if (first != ChannelIdCount)
        m_channel = first;
}

// Gives the eyedropper its pixels and computes the channel histograms, which both the histogram
// view and the automatic correction read. The template serves planes and pyramid levels alike.
template <class S>
void Adj_LevelsUI::PrepareStatData(const S& source)
{
    m_eyeDropper.tool().SetDataSource(&source);
    ChannelSet channels = workingChannels();
    const ColorSpace space = channels.colorSpace();
    if (space == ColorSpaceRGB || space == ColorSpaceCMYK)
        channels.addChannel(HistogramData::CompositeId);
    m_sampleType = source.channelType(ChannelNone);
    // The eyedropper has its new source by now; the histograms are computed once and then kept for
    // the life of the panel.
    if (!m_stats.empty())
        return;
    HistogramData histogram;
    histogram.Init(channels, false);
    histogram.Validate(source, nullptr);
    for (int i = 0; i < int(histogram.stats.size()); ++i) {
        m_stats.push_back(histogram.GetByIndex(i));
        // The composite statistic is renamed to ChannelNone, the value m_channel has for the
        // composite row. Without this UpdateHistogram would not find it.
        if (m_stats.back().id == HistogramData::CompositeId)
            m_stats.back().SetId(ChannelNone);
    }
    UpdateHistogram();
}

// Draws the histogram of the chosen channel once and keeps the image, so switching back to a
// channel costs no new drawing. An image that could not be drawn stays null and is tried again at
// the next call.
void Adj_LevelsUI::UpdateHistogram()
{
    QImage& image = m_images[m_channel];
    if (image.isNull()) {
        // The frame takes its width on both sides of the label, so the image is made that much
        // smaller: a label 258 wide with a frame of 1 gets an image 256 wide.
        const int frame = ui->lblHistView->frameWidth();
        const QSize size(ui->lblHistView->width() - 2 * frame, ui->lblHistView->height() - 2 * frame);
        const auto stat = std::find_if(m_stats.begin(), m_stats.end(),
                                       [this](const HistogramData::Statistic& s) { return s.id == m_channel; });
        if (stat != m_stats.end() && !stat->bins.empty() && size.width() >= 0 && size.height() >= 0)
            image = HistogramDraw(*stat, size, Qt::black);
        // Ink amounts grow to the left, as the sliders read brightness.
        if (!image.isNull() && documentSpace() == ColorSpaceCMYK)
            image = image.mirrored(true, false);
    }
    ui->lblHistView->setPixmap(QPixmap::fromImage(image));
}

// Watches two widgets: a resized histogram label needs new images, and the preset box needs its
// cancel keys while a name is typed.
bool Adj_LevelsUI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lblHistView && event->type() == QEvent::Resize) {
        // The images of the other channels have the old size too, so the whole cache goes and they
        // are redrawn when chosen.
        m_images.clear();
        UpdateHistogram();
        // False lets the label handle its own resize as well.
        return false;
    }
    if (watched == ui->cbPresets && event->type() == QEvent::KeyPress && ui->cbPresets->isEditable()
        && ui->cbPresets->hasFocus()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        const bool period = key->key() == Qt::Key_Period && key->modifiers() == Qt::ControlModifier;
        if (escape || period) {
            // Cancelling makes the box read-only again and deletes its line edit, so it waits
            // until this key event is finished. In naming mode the button's slot is the one that
            // cancels.
            QTimer::singleShot(0, this, SLOT(OnBnCustomAction_clicked()));
            event->accept();
            // True ends the key here, so Escape cancels the naming and does not also act on the
            // surrounding dialog.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Rebuilds the list in a fixed order that other methods rely on: Default at 0, a separator at 1,
// the presets from 2 on, and Custom last. Two presets give Default 0, presets 2 and 3, a separator
// at 4 and Custom at 5; with none, Custom is at 2. Clearing loses the selection, so callers that
// need one set it again.
void Adj_LevelsUI::FillPresets()
{
    SignalBlocker block(ui->cbPresets);
    ui->cbPresets->clear();
    ui->cbPresets->addItem(QCoreApplication::translate("DocumentFilters", "Default"), kDefaultKey);
    ui->cbPresets->insertSeparator(1);
    const ColorSpace space = documentSpace();
    const QBrush foreign = ui->cbPresets->palette().brush(QPalette::Disabled, QPalette::WindowText);
    for (const auto& [key, preset] : m_presets->presets()) {
        // A leading dot marks a factory preset. It is cut from the visible text but stays in the
        // key, which currentIsFactory reads.
        const QString text = key.startsWith(QLatin1Char('.')) ? key.mid(1) : key;
        ui->cbPresets->addItem(text, key);
        // Presets of another colour space stay in the list in the disabled text colour;
        // OnCbPresets_activated refuses them when chosen.
        if (preset->colorSpace != int(space))
            ui->cbPresets->setItemData(ui->cbPresets->count() - 1, foreign, Qt::ForegroundRole);
    }
    if (!m_presets->presets().empty())
        ui->cbPresets->insertSeparator(ui->cbPresets->count());
    ui->cbPresets->addItem(QCoreApplication::translate("DocumentFilters", "Custom"), kCustomKey);
    ui->cbPresets->setMaxVisibleItems(std::min(ui->cbPresets->count(), kMaxVisibleItems));
}

QString Adj_LevelsUI::cbPresetsGetKey(int index) const
{
    if (index < 0)
        return QString();
    return ui->cbPresets->itemData(index, Qt::UserRole).toString();
}

// Selects the row of a key and returns its index. An empty key counts as Default, and an unknown
// one falls back to Custom, so a preset that has vanished leaves the box on a valid row.
int Adj_LevelsUI::cbPresetsSelectByKey(const QString& key)
{
    const int last = ui->cbPresets->count() - 1;
    int target;
    if (key.isEmpty() || key == kDefaultKey)
        target = 0;
    else if (key == kCustomKey)
        target = last;
    else {
        target = ui->cbPresets->findData(key, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (target < 0)
            target = last;
    }
    if (ui->cbPresets->currentIndex() != target)
        ui->cbPresets->setCurrentIndex(target);
    return target;
}

bool Adj_LevelsUI::currentIsFactory() const
{
    return cbPresetsGetKey(ui->cbPresets->currentIndex()).startsWith(QLatin1Char('.'));
}

// Derives the button mode from the selected row: Default has nothing to delete and a preset can be
// deleted. On Custom the mode stays, because the row alone does not tell whether there are edits
// to save.
void Adj_LevelsUI::DetectCustomMode()
{
    const int index = ui->cbPresets->currentIndex();
    if (index == ui->cbPresets->count() - 1)
        return;
    SetCustomPreset(index > 0 ? DeleteMode : DefaultMode, false);
}

// The single way out of naming mode, and the place where mode, icon, tooltip and enabled state are
// kept in step. showCustom also moves the selection to Custom, with signals blocked. DeleteMode
// reads the selected row, so callers select the preset before they call.
void Adj_LevelsUI::SetCustomPreset(eCustomPresetMode mode, bool showCustom)
{
    const int last = ui->cbPresets->count() - 1;
    if (mode != m_mode) {
        // An editable box means that a name was being typed. Changing to another mode ends that
        // and gives the popup its keyboard handling back, which SetIgnoreKeyboard had taken away;
        // the queued call lets the current key event finish first.
        if (ui->cbPresets->isEditable()) {
            Style::setEditable(ui->cbPresets, false, true);
            if (qobject_cast<GUI::PopupDialog*>(parentWidget()))
                QTimer::singleShot(0, parentWidget(), SLOT(SetEnabledKeyboard()));
        }
        m_mode = mode;
        QToolButton* button = ui->bnCustomAction;
        switch (mode) {
        case DefaultMode:
            Style::setStyleIcon(button, "DocumentFilters/preset_save", Style::nurvoShapeNone, QSize(-1, -1));
            button->setToolTip(QString());
            button->setEnabled(false);
            break;
        case DeleteMode:
            Style::setStyleIcon(button, "DocumentFilters/preset_delete", Style::nurvoShapeNone, QSize(-1, -1));
            button->setToolTip(QCoreApplication::translate("DocumentFilters", "Delete custom preset"));
            button->setEnabled(!currentIsFactory());
            break;
        case SaveMode:
            Style::setStyleIcon(button, "DocumentFilters/preset_save", Style::nurvoShapeNone, QSize(-1, -1));
            button->setToolTip(QCoreApplication::translate("DocumentFilters", "Save custom preset"));
            button->setEnabled(true);
            break;
        case NamingMode:
            Style::setStyleIcon(button, "DocumentFilters/preset_save", Style::nurvoShapeNone, QSize(-1, -1));
            button->setToolTip(QCoreApplication::translate("DocumentFilters", "Cancel save custom preset"));
            button->setEnabled(true);
            break;
        }
        if (showCustom) {
            SignalBlocker block(ui->cbPresets);
            ui->cbPresets->setCurrentIndex(last);
        }
    } else {
        // One stored preset after another: a factory one can no more be deleted than the first.
        if (mode == DeleteMode)
            ui->bnCustomAction->setEnabled(!currentIsFactory());
        // The mode may already be right while a preset is still selected, so the row is checked
        // apart from the mode.
        if (showCustom && ui->cbPresets->currentIndex() != last) {
            SignalBlocker block(ui->cbPresets);
            ui->cbPresets->setCurrentIndex(last);
        }
    }
}

void Adj_LevelsUI::DefaultPreset()
{
    {
        SignalBlocker block(ui->cbPresets);
        ui->cbPresets->setCurrentIndex(0);
    }
    SetCustomPreset(DefaultMode, false);
}

// Shows the record of the chosen channel in the controls. Signals are blocked throughout, because
// a handle moved here would otherwise come back to OnSliderChanged as an edit and turn the preset
// into Custom.
void Adj_LevelsUI::ParamsToUI()
{
    RefreshSpinboxes();
    const LevelsParam p = shown();
    {
        SignalBlocker block(ui->cbChannel);
        const int index = ui->cbChannel->findData(int(m_channel));
        // A channel that is not in the list selects the first row.
        ui->cbChannel->setCurrentIndex(index >= 0 ? index : 0);
    }
    SignalBlocker block({ui->sliderIn, ui->sliderOut});
    // Overlapping for the moment, so no handle blocks another on its way.
    ui->sliderIn->setCanOverlap(true);
    // Dark, grey and light are set one after the other, so on the way a new dark point may lie
    // beyond the old light one: going from 0.1 and 0.3 to 0.6 and 0.9 passes through 0.6 and 0.3.
    ui->sliderIn->updSlider(0, p.SrcDark, false);
    ui->sliderIn->updSlider(1, grayPosition(p.SrcDark, p.SrcLight, p.Gamma), false);
    ui->sliderIn->updSlider(2, p.SrcLight, false);
    ui->sliderIn->setCanOverlap(false);
    ui->sliderOut->updSlider(0, p.DstDark, false);
    ui->sliderOut->updSlider(1, p.DstLight, false);
}

void Adj_LevelsUI::RefreshSpinboxes()
{
    const LevelsParam p = shown();
    // Blocked so that writing the numbers raises no signals; the values come from the map and need
    // no way back into it.
    SignalBlocker block({ui->srcDark, ui->srcLight, ui->dstDark, ui->dstLight, ui->srcGamma});
    ui->srcDark->setValue(scaled(p.SrcDark, ui->srcDark->maximum()));
    ui->srcLight->setValue(scaled(p.SrcLight, ui->srcLight->maximum()));
    ui->dstDark->setValue(scaled(p.DstDark, ui->dstDark->maximum()));
    ui->dstLight->setValue(scaled(p.DstLight, ui->dstLight->maximum()));
    ui->srcGamma->setValue(double(p.Gamma));
}

void Adj_LevelsUI::OnChannelsChanged(int index)
{
    m_channel = Channel(ui->cbChannel->itemData(index).toInt());
    UpdateHistogram();
    ParamsToUI();
}

// Stores a moved handle in the record of the chosen channel, which is created here if it is
// missing. Typed values arrive here too, through the handles that OnParameterChanged moves.
void Adj_LevelsUI::OnSliderChanged(int handle, float position)
{
    LevelsParam& e = m_params[m_channel];
    if (sender() == ui->sliderIn) {
        // Moving an end point keeps gamma and lets the grey handle follow. Unblocked, that move
        // would return as handle 1 and compute gamma anew from a rounded position.
        const auto placeGray = [&] {
            SignalBlocker block(ui->sliderIn);
            ui->sliderIn->updSlider(1, grayPosition(ui->sliderIn->getPos(0), ui->sliderIn->getPos(2), e.Gamma), false);
        };
        switch (handle) {
        case 2:
            if (position - e.SrcDark < kMinGap) {
                ui->sliderIn->updSlider(2, position + kMinGap, false);
                return;
            }
            e.SrcLight = position;
            placeGray();
            break;
        case 0:
            if (e.SrcLight - position < kMinGap) {
                ui->sliderIn->updSlider(0, position - kMinGap, false);
                return;
            }
            e.SrcDark = position;
            placeGray();
            break;
        case 1: {
            // The inverse of grayPosition: the factor is -1 / ln 2, so this is the logarithm to
            // base one half. With dark 0 and light 1, a handle at 0.25 gives -1.386 * -1.4427,
            // which is 2.0.
            const float gamma = std::log((position - e.SrcDark) / (e.SrcLight - e.SrcDark)) * -1.442695f;
            // A handle below the dark point gives the logarithm of a negative number, which is
            // NaN; gamma then keeps its former value.
            if (!std::isnan(gamma))
                e.Gamma = std::max(0.1f, std::min(gamma, 10.0f));
            break;
        }
        default: return;
        }
    } else if (sender() == ui->sliderOut) {
        if (handle == 0)
            e.DstDark = position;
        else if (handle == 1)
            e.DstLight = position;
        else
            return;
    } else {
        return;
    }
    SetCustomPreset(SaveMode, true);
    // Shows the stored values, so the numbers follow the handle, including a gamma that was
    // clamped.
    RefreshSpinboxes();
    emit DefferedUpdate();
}

// Writes nothing into the map itself: it moves the handle that belongs to the box, and the
// slider's valueChanged leads to OnSliderChanged, which stores the value.
void Adj_LevelsUI::OnParameterChanged()
{
    QObject* from = sender();
    // The inverse of scaled: 64 of 255 becomes about 0.251.
    const auto fraction = [](const QSpinBox* box) { return float(box->value()) / float(box->maximum()); };
    if (from == ui->srcDark || from == ui->srcLight) {
        // A typed point may pass the grey handle, which follows it at once: the handles overlap
        // for the move, or the grey one would stop the value short.
        ui->sliderIn->setCanOverlap(true);
        if (from == ui->srcDark)
            ui->sliderIn->updSlider(0, fraction(ui->srcDark), false);
        else
            ui->sliderIn->updSlider(2, fraction(ui->srcLight), false);
        ui->sliderIn->setCanOverlap(false);
    } else if (from == ui->dstDark)
        ui->sliderOut->updSlider(0, fraction(ui->dstDark), false);
    else if (from == ui->dstLight)
        ui->sliderOut->updSlider(1, fraction(ui->dstLight), false);
    else if (from == ui->srcGamma)
        ui->sliderIn->updSlider(
            1, grayPosition(ui->sliderIn->getPos(0), ui->sliderIn->getPos(2), float(ui->srcGamma->value())), false);
    SetCustomPreset(SaveMode, true);
}

void Adj_LevelsUI::OnRestoreDefaults()
{
    // An empty map already is the default state, so no update is sent.
    if (m_params.empty())
        return;
    DefaultPreset();
    m_params.clear();
    ParamsToUI();
    emit DefferedUpdate();
}

// Receives DefferedUpdate and brings the document in line with the map. It does nothing when the
// session's adjustment is not a levels one.
void Adj_LevelsUI::OnLayerInvalidate()
{
    const auto* now = dynamic_cast<const Adjustment_Levels*>(m_session.current());
    if (!now)
        return;
    // Normalizing works on a copy, so m_params keeps the entries the controls are editing,
    // identity ones included.
    LevelsMap applied = m_params;
    NormalizeLevelsParams(workingChannels(), applied);
    // Signals may come without a real difference, such as two in a row from the automatic
    // correction; comparing first avoids a needless change to the session.
    if (nearlyEqual(now->levels, applied))
        return;
    m_session.change([&applied](Adjustment& a) { static_cast<Adjustment_Levels&>(a).levels = applied; });
}

void Adj_LevelsUI::accept(bool ok)
{
    m_session.finish(ok);
}

void Adj_LevelsUI::retranslate()
{
    ui->retranslateUi(this);
    const int n = ui->cbPresets->count();
    if (n == 0)
        return;
    // The first and last rows have translated texts. The preset rows show names taken from their
    // keys and stay as they are.
    ui->cbPresets->setItemText(0, QCoreApplication::translate("DocumentFilters", "Default"));
    ui->cbPresets->setItemText(n - 1, QCoreApplication::translate("DocumentFilters", "Custom"));
}

// ---------------------------------------------------------------------------------------------
// Presets

void Adj_LevelsUI::OnCbPresets_activated(int index)
{
    // While a name is being typed, choosing a row would replace the very levels that are about to
    // be saved.
    if (ui->cbPresets->isEditable())
        return;
    const int last = ui->cbPresets->count() - 1;
    // Choosing Custom changes no levels. Unsaved edits keep the save button active; after a preset
    // or Default there is nothing new to save, so the button is disabled.
    if (index == last) {
        SetCustomPreset(m_mode == SaveMode ? SaveMode : DefaultMode, false);
        return;
    }
    if (index == 0) {
        SetCustomPreset(DefaultMode, false);
        m_params.clear();
    } else {
        const auto it = m_presets->presets().find(cbPresetsGetKey(index));
        // The key has no preset in the store, which also holds for a row without a key. The levels
        // stay and the box goes to Custom.
        if (it == m_presets->presets().end()) {
            SetCustomPreset(DefaultMode, true);
            return;
        }
        if (it->second->colorSpace != int(documentSpace())) {
            // The selection moves to Custom before the message appears, so the box does not name a
            // preset whose levels were not loaded.
            SetCustomPreset(DefaultMode, true);
            QMessageBox::critical(ui->cbPresets, QCoreApplication::applicationName(),
                                  QCoreApplication::translate("DocumentFilters", "Incompatible Color Space"),
                                  QMessageBox::Ok);
            return;
        }
        // The map is replaced as a whole, so entries of channels the preset does not mention
        // disappear.
        m_params = it->second->params;
        SetCustomPreset(DeleteMode, false);
    }
    selectFirstEntry();
    ParamsToUI();
    emit DefferedUpdate();
}

// Follows changes that another panel made to the shared presets: action 1 removes the row, action
// 0 rebuilds the list. The levels of this panel stay as they are in both cases.
void Adj_LevelsUI::OnPresets_changed(QString name, int action)
{
    if (presetsChangeSource == this)
        return;
    const int b = ui->cbPresets->findData(name, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Row 0 is Default and does not count as a stored preset, hence the lower bound of 1.
    const bool current = b >= 1 && b == ui->cbPresets->currentIndex();
    if (action == 1) {
        if (b < 0)
            return;
        {
            SignalBlocker block(ui->cbPresets);
            ui->cbPresets->removeItem(b);
        }
        // The levels of the removed preset remain in use but no longer have a name, so they are
        // shown as Custom.
        if (current)
            SetCustomPreset(DefaultMode, true);
        return;
    }
    if (action != 0)
        return;
    // The selection is remembered by key, because a new preset may shift the rows below it.
    const QString key = current ? name : cbPresetsGetKey(ui->cbPresets->currentIndex());
    FillPresets();
    {
        SignalBlocker block(ui->cbPresets);
        cbPresetsSelectByKey(key);
    }
    if (current)
        DetectCustomMode();
}

// One button with a meaning for each mode: delete the selected preset, begin naming a new one, or
// cancel the naming. Escape arrives here as well, through the timer in eventFilter.
void Adj_LevelsUI::OnBnCustomAction_clicked()
{
    switch (m_mode) {
    case DeleteMode: {
        // The key must be read before the row is removed, since it is stored in that row.
        const QString key = cbPresetsGetKey(ui->cbPresets->currentIndex());
        bool written;
        {
            SignalBlocker block(ui->cbPresets);
            ui->cbPresets->removeItem(ui->cbPresets->currentIndex());
            SetCustomPreset(DefaultMode, true);
            // Remove reports the change to the panels; with this mark the present one ignores it,
            // as its row is already gone. The mark ends with the block, before a message box can
            // let other events in.
            ChangeSource source(this);
            written = m_presets->Remove(key);
        }
        if (!written)
            reportUnsaved();
        break;
    }
    case SaveMode: {
        // Taking the focus first ends an edit still open in a spin box, which would otherwise
        // end the naming as it starts.
        ui->bnCustomAction->setFocus(Qt::OtherFocusReason);
        // Moving the focus can run other slots at once, so the mode is read again before the
        // naming starts.
        if (m_mode != SaveMode)
            break;
        // Set directly, because the box is not editable yet; SetCustomPreset later sees the change
        // away from NamingMode and makes it read-only again.
        m_mode = NamingMode;
        ui->bnCustomAction->setToolTip(QCoreApplication::translate("DocumentFilters", "Cancel save custom preset"));
        Style::setStyleIcon(ui->bnCustomAction, "DocumentFilters/preset_save", Style::nurvoShapeNone, QSize(-1, -1));
        Style::setEditable(ui->cbPresets, true, false);
        // The popup must leave the keys alone while a name is typed; SetCustomPreset switches its
        // handling on again.
        if (auto* popup = qobject_cast<GUI::PopupDialog*>(parentWidget()))
            popup->SetIgnoreKeyboard();
        QLineEdit* edit = ui->cbPresets->lineEdit();
        if (!edit)
            break;
        // Without a completer the typed text is not extended to the name of an existing entry.
        edit->setCompleter(nullptr);
        edit->setText(m_presets->GenPresetName());
        edit->selectAll();
        ui->cbPresets->setFocus();
        // Queued: the end of the naming deletes the line edit, which must first finish its key.
        connect(edit, SIGNAL(returnPressed()), this, SLOT(OnCustomEditingFinished()), Qt::QueuedConnection);
        break;
    }
    case NamingMode: SetCustomPreset(SaveMode, false); break;
    case DefaultMode: break;
    }
}

// Ends the naming when Enter is pressed. An empty or reserved name leaves the field open for
// another try; otherwise the levels are saved as a preset, which is then selected.
void Adj_LevelsUI::OnCustomEditingFinished()
{
    QLineEdit* edit = ui->cbPresets->lineEdit();
    // The call is queued, so the naming may have been cancelled in the meantime and the line edit
    // be gone.
    if (!edit)
        return;
    QString name = edit->text();
    if (name.isEmpty())
        return;
    // A leading dot marks a factory preset: such a name would be shown without it, could not be
    // deleted and would vanish from the user file at the next save.
    if (name == kDefaultKey || name == kCustomKey || name.startsWith(QLatin1Char('.'))) {
        QMessageBox::critical(edit, QCoreApplication::applicationName(),
                              QCoreApplication::translate("DocumentFilters", "Preset name \"%1\" reservied").arg(name),
                              QMessageBox::Ok);
        return;
    }
    SmartPtr<LevelsPresets::Preset> preset(new LevelsPresets::Preset);
    // Identity entries are left out, so a preset holds just the channels that change something. If
    // none does, nothing is saved and the naming ends.
    for (const auto& [c, p] : m_params)
        if (!p.isIdentity())
            preset->params.emplace(c, p);
    if (preset->params.empty()) {
        SetCustomPreset(DefaultMode, false);
        return;
    }
    preset->colorSpace = int(documentSpace());
    const int shownAs = ui->cbPresets->findData(name, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The name is visible in the list but is not a key of the store. For a factory key ".Soft" the
    // typed "Soft" becomes "Soft1", or "Soft2" when "Soft1" is already stored.
    if (shownAs >= 0 && !m_presets->presets().count(name)) {
        // A factory preset shown without its dot (or a translated "Default" or "Custom").
        QString numbered;
        for (int n = 1;; ++n) {
            numbered = QStringLiteral("%1%2").arg(name).arg(n);
            if (!m_presets->presets().count(numbered))
                break;
        }
        name = numbered;
    }
    // A user preset of that name is replaced where it stands in the list.
    bool written;
    {
        ChangeSource source(this);
        written = m_presets->Add(name, preset);
    }
    FillPresets();
    {
        SignalBlocker block(ui->cbPresets);
        cbPresetsSelectByKey(name);
    }
    // Comes after the selection, because the delete button is enabled according to the selected
    // row. This call also closes the name field.
    SetCustomPreset(DeleteMode, false);
    if (!written)
        reportUnsaved();
}

void Adj_LevelsUI::reportUnsaved()
{
    const QString text = QCoreApplication::translate(
        "DocumentFilters", "The presets file \"%1\" cannot be written. The presets are kept until the program ends.");
    QMessageBox::critical(this, QCoreApplication::applicationName(),
                          text.arg(QDir::toNativeSeparators(LevelsPresets::userFile())), QMessageBox::Ok);
}

// ---------------------------------------------------------------------------------------------
// Eyedroppers

void Adj_LevelsUI::OnEyeDropperBtns()
{
    m_eyeDropper.toggle(qobject_cast<QAbstractButton*>(sender()), m_session.workSpace(), parentWidget());
}

// Turns a picked colour into levels: the black and white eyedroppers move an input end point, the
// grey one adjusts the gammas. Without an open transaction or an active eyedropper the colour is
// ignored.
void Adj_LevelsUI::OnGetColor(ColorExchange colour)
{
    AdjustmentEyeDropper::activateHost(parentWidget());
    WorkSpace* ws = m_session.workSpace();
    QAbstractButton* button = m_eyeDropper.activeButton();
    if (!ws || !ws->InTransaction() || !button)
        return;
    const ChannelSet s = workingChannels();
    const ColorSpace cs = s.incompleteColorSpace();
    const ChannelSet picked = cs == ColorSpaceLab ? ChannelSet{L, A, B} : s;
    AdjustmentEyeDropper::Levels v = AdjustmentEyeDropper::levelsOf(colour, picked);
    // The tables of a CMYK plane read brightness, 1 - ink: so do the picked levels.
    if (cs == ColorSpaceCMYK)
        for (Channel c : s)
            v[std::size_t(c)] = 1.0f - v[std::size_t(c)];

    if (button == ui->btnBlackPoint || button == ui->btnWhitePoint) {
        const bool black = button == ui->btnBlackPoint;
        if (cs == ColorSpaceRGB || cs == ColorSpaceCMYK) {
            // In CMYK the ink channel Black is treated apart: when it is shown it alone is
            // changed, otherwise it is left out and the other inks are changed together.
            ChannelSet targets = s;
            if (cs == ColorSpaceCMYK) {
                if (m_channel == Black)
                    targets = ChannelSet{Black};
                else
                    targets.removeChannel(Black);
            } else {
                // In RGB the composite record is reset, so the picked point is determined by the
                // channel records alone.
                m_params[ChannelNone] = LevelsParam();
            }
            for (Channel c : targets) {
                LevelsParam& e = m_params[c];
                const float x = v[std::size_t(c)];
                if (black) {
                    e.SrcDark = std::min(x, kPickCap);
                    // A light point too close is pushed up and one above 1 is brought down. With a
                    // picked dark of 200/255 and a light of 210/255, the light point becomes
                    // 216/255.
                    e.SrcLight = e.SrcLight < e.SrcDark + kPickGap ? e.SrcDark + kPickGap : std::min(e.SrcLight, 1.0f);
                } else {
                    // The mirror case: light is at least the gap, so the dark point kept below it
                    // does not have to go under 0. A picked 5/255 sets light to 16/255 and limits
                    // dark to 0.
                    e.SrcLight = std::max(x, kPickGap);
                    e.SrcDark = e.SrcDark < 0.0f ? 0.0f : std::min(e.SrcDark, e.SrcLight - kPickGap);
                }
            }
        } else {
            const Channel c = cs == ColorSpaceLab ? L : m_channel;
            LevelsParam& e = m_params[m_channel];
            (black ? e.SrcDark : e.SrcLight) = v[std::size_t(c)];
        }
    } else if (button == ui->btnGrayPoint) {
        double sum = 0.0;
        for (Channel c : s)
            sum += double(v[std::size_t(c)]) * double(v[std::size_t(c)]);
        // The common target is the root mean square of the picked levels, so a colour cast is
        // drawn towards one brightness. Levels of 0.6, 0.5 and 0.4 give the root of 0.77 / 3,
        // about 0.507.
        const double r = s.count() ? std::sqrt(sum / double(s.count())) : 0.0;
        for (Channel c : s) {
            LevelsParam& e = m_params[c];
            // a is the picked level within the input range and b the target within the output
            // range. The gamma sought satisfies a to the power 1/gamma = b: a = 0.25 and b = 0.5
            // give ln 0.25 / ln 0.5 = 2.
            const double a = (double(v[std::size_t(c)]) - e.SrcDark) / (double(e.SrcLight) - e.SrcDark);
            const double b = (r - e.DstDark) / (double(e.DstLight) - e.DstDark);
            // Gamma 1 where the quotient is unusable: logarithms need positive values, and b near
            // 1 would divide by almost zero. When a and b agree, no correction is needed.
            if (std::fabs(a - b) <= 1e-6 || a <= 0 || b <= 0 || std::fabs(b - 1) <= 1e-6 || std::isnan(a)
                || std::isnan(b))
                e.Gamma = 1.0f;
            else
                e.Gamma = std::max(0.1f, std::min(float(std::log(a) / std::log(b)), 9.9f));
        }
    } else {
        return;
    }
    SetCustomPreset(SaveMode, true);
    ParamsToUI();
    // ParamsToUI moved the handles with signals blocked, so the update has to be sent from here.
    emit DefferedUpdate();
}

// ---------------------------------------------------------------------------------------------
// Auto correction

void Adj_LevelsUI::OnAutoBtns()
{
    const QString group = QStringLiteral("Filters/Parameters/Levels");
    // The stored settings are read at the first use after start; later clicks reuse m_auto.
    if (m_auto.Algorithm == 0) {
        AppSettingsStore store;
        TSettings<QSettings> settings(store.get());
        settings.beginGroup(group);
        ACCOptionsDlg::RestoreParameters(settings, m_auto);
        settings.endGroup();
    }
    if (sender() == ui->btnAuto) {
        applyAuto(m_auto);
    } else if (sender() == ui->btnAutoOptions) {
        // The dialog changes the map while it is open, so a copy is kept for Cancel. The signal at
        // the end of the method then brings the restored levels back to the document.
        const LevelsMap kept = m_params;
        ACCOptionsDlg dialog(m_auto, this, true);
        connect(&dialog, SIGNAL(parametersChanged()), this, SLOT(OnGetAutoLevelsParams()));
        if (dialog.exec() != QDialog::Accepted) {
            m_params = kept;
            ParamsToUI();
        } else if (dialog.saveAsDefaults()) {
            m_auto = dialog.parameters();
            AppSettingsStore store;
            TSettings<QSettings> settings(store.get());
            settings.beginGroup(group);
            ACCOptionsDlg::SaveParameters(settings, m_auto);
            settings.endGroup();
        }
    } else {
        return;
    }
    emit DefferedUpdate();
}

void Adj_LevelsUI::OnGetAutoLevelsParams()
{
    const auto* dialog = qobject_cast<const ACCOptionsDlg*>(sender());
    // The dialog's present settings are used while it is the sender; for another sender m_auto
    // takes their place.
    applyAuto(dialog ? dialog->parameters() : m_auto);
}

// Computes the levels from the histograms that PrepareStatData collected and marks them as
// unsaved, so they can be stored as a preset.
void Adj_LevelsUI::applyAuto(const AutoLevelsParam& params)
{
    params.ToParams(workingChannels(), m_stats, m_params);
    if (m_channel != ChannelNone)
        ParamsToUI();
    SetCustomPreset(SaveMode, true);
    emit DefferedUpdate();
}

} // namespace Nurvo::Document
