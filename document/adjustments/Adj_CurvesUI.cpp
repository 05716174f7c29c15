/*
 * Edits one curve per colour channel and keeps the edited set in m_params, a map from channel to
 * curve that the controls are filled from. Control enters at start, which opens the edit session,
 * builds the widgets, loads the adjustment's curves and prepares the histogram; the other methods
 * rely on that order. Input from the curve box, presets, eyedroppers or automatic correction
 * changes m_params and emits DefferedUpdate, which OnLayerInvalidate answers by writing a
 * normalized copy to the adjustment when it differs. The preset store is shared between panels, so
 * a panel listens to its changes and skips those it announces itself. accept closes the session.
 */
#include "document/adjustments/Adj_CurvesUI.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/ACCOptionsDlg.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/CurvesPresets.h"
#include "document/adjustments/HistogramDraw.h"
#include "document/adjustments/gui/CurvesWidget.h"
#include "document/model/RasterLayer.h"
#include "document/scenegraph/SceneGraph.h"
#include "document/workspace/WorkSpace.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"
#include "services/settings/AppSettingsStore.h"
#include "services/settings/TSettings.h"
#include "gui/dialogs/PopupDialog.h"
#include "gui/params/RangeGradientSlider.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Holds pointers to the panel's widgets and layouts. It owns none of them: the widgets are
// children of the form and the inner layouts are adopted by the outer ones, so deleting this
// object leaves them to the form.
class Ui_Adj_CurvesUIClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label = nullptr;
    // Item 0 is the default entry and the last item is the custom one; the item data holds the
    // untranslated preset key, which lookups use instead of the text.
    QComboBox* cbPresets = nullptr;
    // One button for deleting, saving and cancelling a save: its icon, tooltip and effect follow
    // m_mode.
    QToolButton* bnCustomAction = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* label_3 = nullptr;
    // The item data is the channel's number, with 0 for the composite entry.
    QComboBox* cbChannel = nullptr;
    // Not in a button group with btnPenMode: ParamsToUI_ByMode sets both check marks from the
    // curve's splineMode, which keeps exactly one of them checked.
    QToolButton* btnSplineMode = nullptr;
    QToolButton* btnPenMode = nullptr;
    QPushButton* btnSmooth = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    Nurvo::GUI::GradientWidget* frame = nullptr;
    QHBoxLayout* horizontalLayout_22 = nullptr;
    // Curves are addressed by position, in the order in which SetupUI adds them; curveIndex turns
    // a channel into that position.
    Nurvo::GUI::CurvesWidget* curveBox = nullptr;
    // Handle 0 follows the x of the curve's first point and handle 1 that of its last. It has no
    // handles while a freehand curve is shown.
    Nurvo::GUI::RangeGradientSlider* slRange = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QToolButton* btnBlackPoint = nullptr;
    QToolButton* btnGrayPoint = nullptr;
    QToolButton* btnWhitePoint = nullptr;
    QToolButton* btnAddPoint = nullptr;
    QPushButton* btnAuto = nullptr;
    QPushButton* btnAutoOptions = nullptr;

    // Has to run before retranslateUi or any access to the pointers, which are null until then.
    void setupUi(QWidget* form)
    {
        // A name given to the form by its creator is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Adj_CurvesUIClass"));
        form->resize(288, 376);
        form->setWindowTitle(QStringLiteral("Curves"));
        form->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(5);
        verticalLayout->setContentsMargins(4, 4, 4, 4);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(5);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(form);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout_2->addWidget(label);
        cbPresets = new QComboBox(form);
        cbPresets->setObjectName(QStringLiteral("cbPresets"));
        cbPresets->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
        horizontalLayout_2->addWidget(cbPresets);
        bnCustomAction = new QToolButton(form);
        bnCustomAction->setObjectName(QStringLiteral("bnCustomAction"));
        horizontalLayout_2->addWidget(bnCustomAction);
        verticalLayout->addLayout(horizontalLayout_2);

        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(5);
        horizontalLayout_3->setContentsMargins(0, 1, 0, 1);
        label_3 = new QLabel(form);
        label_3->setObjectName(QStringLiteral("label_3"));
        horizontalLayout_3->addWidget(label_3);
        cbChannel = new QComboBox(form);
        cbChannel->setObjectName(QStringLiteral("cbChannel"));
        horizontalLayout_3->addWidget(cbChannel);
        horizontalLayout_3->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnSplineMode = new QToolButton(form);
        btnSplineMode->setObjectName(QStringLiteral("btnSplineMode"));
        btnSplineMode->setCheckable(true);
        horizontalLayout_3->addWidget(btnSplineMode);
        btnPenMode = new QToolButton(form);
        btnPenMode->setObjectName(QStringLiteral("btnPenMode"));
        btnPenMode->setCheckable(true);
        horizontalLayout_3->addWidget(btnPenMode);
        btnSmooth = new QPushButton(form);
        btnSmooth->setObjectName(QStringLiteral("btnSmooth"));
        horizontalLayout_3->addWidget(btnSmooth);
        verticalLayout->addLayout(horizontalLayout_3);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        // A margin of -1 leaves that side at the layout's default instead of setting it.
        horizontalLayout->setContentsMargins(-1, 0, -1, -1);
        horizontalLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gridLayout_2 = new QGridLayout();
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setSpacing(2);
        gridLayout_2->setHorizontalSpacing(0);
        gridLayout_2->setVerticalSpacing(3);
        gridLayout_2->setContentsMargins(0, -1, 0, -1);
        frame = new Nurvo::GUI::GradientWidget(form);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setMinimumWidth(8);
        frame->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred));
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        gridLayout_2->addWidget(frame, 0, 0);
        horizontalLayout_22 = new QHBoxLayout();
        horizontalLayout_22->setObjectName(QStringLiteral("horizontalLayout_22"));
        horizontalLayout_22->setSpacing(0);
        horizontalLayout_22->setContentsMargins(3, -1, 3, -1);
        curveBox = new Nurvo::GUI::CurvesWidget(form);
        curveBox->setObjectName(QStringLiteral("curveBox"));
        curveBox->setMinimumSize(256, 256);
        curveBox->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum));
        curveBox->setFrameShape(QFrame::Panel);
        curveBox->setFrameShadow(QFrame::Plain);
        horizontalLayout_22->addWidget(curveBox);
        gridLayout_2->addLayout(horizontalLayout_22, 0, 1);
        slRange = new Nurvo::GUI::RangeGradientSlider(form);
        slRange->setObjectName(QStringLiteral("slRange"));
        slRange->setMinimumHeight(13);
        // The slider shares column 1 with the curve box, so its handles stand under the x axis
        // they move along.
        gridLayout_2->addWidget(slRange, 1, 1);
        horizontalLayout->addLayout(gridLayout_2);
        horizontalLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);

        horizontalLayout_7 = new QHBoxLayout();
        horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
        horizontalLayout_7->setSpacing(5);
        horizontalLayout_7->setContentsMargins(0, 0, 0, -1);
        btnBlackPoint = new QToolButton(form);
        btnBlackPoint->setObjectName(QStringLiteral("btnBlackPoint"));
        btnBlackPoint->setCheckable(true);
        btnBlackPoint->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
        horizontalLayout_7->addWidget(btnBlackPoint);
        btnGrayPoint = new QToolButton(form);
        btnGrayPoint->setObjectName(QStringLiteral("btnGrayPoint"));
        btnGrayPoint->setCheckable(true);
        horizontalLayout_7->addWidget(btnGrayPoint);
        btnWhitePoint = new QToolButton(form);
        btnWhitePoint->setObjectName(QStringLiteral("btnWhitePoint"));
        btnWhitePoint->setCheckable(true);
        horizontalLayout_7->addWidget(btnWhitePoint);
        horizontalLayout_7->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnAddPoint = new QToolButton(form);
        btnAddPoint->setObjectName(QStringLiteral("btnAddPoint"));
        btnAddPoint->setCheckable(true);
        btnAddPoint->setMinimumSize(24, 24);
        horizontalLayout_7->addWidget(btnAddPoint);
        horizontalLayout_7->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnAuto = new QPushButton(form);
        btnAuto->setObjectName(QStringLiteral("btnAuto"));
        horizontalLayout_7->addWidget(btnAuto);
        btnAutoOptions = new QPushButton(form);
        btnAutoOptions->setObjectName(QStringLiteral("btnAutoOptions"));
        horizontalLayout_7->addWidget(btnAutoOptions);
        verticalLayout->addLayout(horizontalLayout_7);

        // Texts are set in retranslateUi alone, so building the form and changing the language go
        // through the same code.
        retranslateUi(form);
    }

    void retranslateUi(QWidget*)
    {
        // The context string is part of the lookup key for translations: changing it would leave
        // these texts untranslated.
        const auto tr = [](const char* text) { return QCoreApplication::translate("Adj_CurvesUIClass", text); };
        label->setText(tr("Preset"));
        label_3->setText(tr("Channel"));
        btnSplineMode->setToolTip(tr("Spline Mode"));
        btnSplineMode->setText(tr("..."));
        btnPenMode->setToolTip(tr("Pen Mode"));
        btnPenMode->setText(tr("..."));
        btnSmooth->setText(tr("Smooth"));
        btnAuto->setText(tr("Auto"));
        btnAutoOptions->setText(tr("Options..."));
    }
};

namespace Nurvo::Document {

using namespace DataStorage;
using GUI::CurvesWidget;

namespace {

// Both keys are stored as item data and compared as they stand, whatever language the labels are
// shown in. OnCustomEditingFinished refuses them as preset names.
const QString kDefaultKey = QStringLiteral("Default");
const QString kCustomKey = QStringLiteral("Custom");
// Means that no channel was found. ChannelNone cannot say this, because it is the map key of the
// composite curve.
constexpr Channel kNoChannel = Channel(25);

// The panel whose own Add or Remove is being announced: it ignores that notification.
const Adj_CurvesUI* s_originator = nullptr;

// Marks a panel for the length of one store call and clears the mark when the scope ends, also on
// an exception. It does not nest: the end of an inner mark clears the outer one too.
struct Originator
{
    explicit Originator(const Adj_CurvesUI* panel) { s_originator = panel; }
    ~Originator() { s_originator = nullptr; }
};

// Factory presets are told apart by a leading dot in the key. FillPresets strips it for display,
// so ".Soft" is listed as "Soft".
bool isFactory(const QString& key)
{
    return key.startsWith(QLatin1Char('.'));
}

QString trFilters(const char* text)
{
    return QCoreApplication::translate("DocumentFilters", text);
}

void setIcon(QAbstractButton* button, const char* icon)
{
    Style::setStyleIcon(button, icon, Style::nurvoShapeNone, QSize(-1, -1));
}

} // namespace

// Picks the channel to show when a set of curves is loaded: the first one in map order that
// changes anything, else the first one in the map. An empty map gives kNoChannel, and callers then
// keep their present channel.
Channel FirstEditedChannel(const CurvesMap& curves)
{
    for (const auto& [c, p] : curves)
        if (!p.isIdentity())
            return c;
    return curves.empty() ? kNoChannel : curves.begin()->first;
}

// Colour of a channel's curve, and with a low alpha of its histogram. Channels below 12 without a
// case of their own are drawn black.
QColor ChannelCurveColor(Channel c, float alpha)
{
    QColor colour;
    switch (c) {
    case Red: colour = QColor::fromRgbF(0.9, 0.1, 0); break;
    case Green: colour = QColor::fromRgbF(0.2, 0.7, 0); break;
    case Blue: colour = QColor::fromRgbF(0, 0, 1); break;
    case Cyan: colour = QColor::fromCmykF(1, 0, 0, 0.2); break;
    case Magenta: colour = QColor::fromCmykF(0, 1, 0, 0.2); break;
    case Yellow: colour = QColor::fromCmykF(0, 0.2, 1, 0); break;
    default:
        // Returns before alpha is applied, so these channels stay fully transparent whatever the
        // caller asks for.
        if (int(c) >= 12)
            return QColor(0, 0, 0, 0);
        colour = QColor(0, 0, 0);
        break;
    }
    colour.setAlphaF(alpha);
    return colour;
}

// Brings a map into the shape in which it is stored. With an edited composite, each working
// channel gets an entry; otherwise identity curves are dropped. In RGB, a map with just an edited
// composite grows to four entries, while an identity composite, an edited Red and an identity
// Green shrink to Red alone.
void NormalizeCurvesParams(const ChannelSet& channels, CurvesMap& curves)
{
    // Without working channels nothing can be completed, so the map is left as it is.
    if (channels.isEmpty())
        return;
    const auto composite = curves.find(ChannelNone);
    if (composite != curves.end()) {
        if (!composite->second.isIdentity()) {
            // emplace adds the missing channels and does not touch a curve that is already there.
            for (Channel c : channels)
                curves.emplace(c, CurvesParam());
            return;
        }
        curves.erase(composite);
    }
    // erase returns the next valid iterator, so the loop must not advance on its own after
    // removing an entry.
    for (auto it = curves.begin(); it != curves.end();)
        it = it->second.isIdentity() ? curves.erase(it) : std::next(it);
}

Adj_CurvesUI::Adj_CurvesUI(const AdjustLayer* layer) : ui(new Ui_Adj_CurvesUIClass), m_session(layer) {}

// Deleting ui frees just the struct of pointers; the widgets go later with the QWidget base.
// m_presets is null if SetupUI never ran.
Adj_CurvesUI::~Adj_CurvesUI()
{
    delete ui;
    if (m_presets) {
        // The last panel's release destroys the store, which writes what changed.
        CurvesPresets::release(m_presets);
    }
}

// Colour channels of the work space, read anew on each call. The set is empty while the session
// has no work space, and callers have to cope with that.
ChannelSet Adj_CurvesUI::workingChannels() const
{
    WorkSpace* ws = m_session.workSpace();
    return ws ? ws->WorkingChannels().filter(FilterColor) : ChannelSet();
}

// The colour space that presets are stored with and compared against. It comes from
// incompleteColorSpace, whereas the decision to show a composite curve uses colorSpace.
ColorSpace Adj_CurvesUI::documentSpace() const
{
    return workingChannels().incompleteColorSpace();
}

// Position of a channel's curve in the curve box, or -1 for a channel number outside the table. It
// has to agree with the order of the AddCurve calls in SetupUI.
int Adj_CurvesUI::curveIndex(Channel c) const
{
    // A single working channel has a single curve, whatever the channel's number is.
    if (workingChannels().count() == 1)
        return 0;
    // Numbers 2 to 4 and 5 to 8 start at position 1 because the composite takes 0; numbers 9 to 11
    // have no composite before them and start at 0. Channel 6, for example, is curve 2.
    static const int kIndex[] = {0, 0, 1, 2, 3, 1, 2, 3, 4, 0, 1, 2};
    return int(c) >= 0 && int(c) <= 11 ? kIndex[int(c)] : -1;
}

// Builds the form and connects it. The session must have begun, since the channel list and the
// number of curves come from its work space.
void Adj_CurvesUI::SetupUI(bool withGroup)
{
    ui->setupUi(this);
    if (withGroup)
        Adjustment::WrapWithGroup(this, AdjustmentCurves, SLOT(OnRestoreDefaults()));
    // The store has to be held before FillPresets reads it; the destructor gives it back.
    m_presets = CurvesPresets::acquire();
    connect(m_presets.get(), &PresetStoreBase::changed, this, &Adj_CurvesUI::OnPresets_changed);

    ui->bnCustomAction->setEnabled(false);
    setIcon(ui->bnCustomAction, "DocumentFilters/preset_save");
    connect(ui->bnCustomAction, &QToolButton::clicked, this, &Adj_CurvesUI::OnBnCustomAction_clicked);
    // These two settings keep the combo box from acting on a typed name itself: NoInsert adds no
    // item, and with duplicates enabled a name that is already listed is not selected instead.
    // OnCustomEditingFinished decides what happens.
    ui->cbPresets->setInsertPolicy(QComboBox::NoInsert);
    ui->cbPresets->setDuplicatesEnabled(true);
    FillPresets();
    connect(ui->cbPresets, QOverload<int>::of(&QComboBox::activated), this, &Adj_CurvesUI::OnCbPresets_activated);
    // Lets eventFilter see the keys pressed while a preset is being named.
    ui->cbPresets->installEventFilter(this);
    connect(ui->curveBox, &CurvesWidget::Resized, this, &Adj_CurvesUI::OnCurveBoxUpdateBackground);

    const ChannelSet channels = workingChannels();
    const ColorSpace space = channels.colorSpace();
    if (space == ColorSpaceRGB || space == ColorSpaceCMYK) {
        m_channel = ChannelNone;
        // The data 0 has to equal ChannelNone, because ParamsToUI_ByMode finds the item by
        // int(m_channel). The composite is added first, which makes it curve 0.
        ui->cbChannel->addItem(space == ColorSpaceRGB ? QStringLiteral("RGB") : QStringLiteral("CMYK"), 0);
        ui->curveBox->AddCurve(QColor(0, 0, 0), false);
    } else if (!channels.isEmpty()) {
        m_channel = channels.first();
    }
    // One combo item and one curve for each channel, in the same order; curveIndex depends on it.
    for (Channel c : channels) {
        ui->cbChannel->addItem(QLatin1String(channelName(c)), int(c));
        ui->curveBox->AddCurve(ChannelCurveColor(c, 1), false);
    }

    ui->curveBox->SetPointFigure(CurvesWidget::Square);
    connect(ui->cbChannel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Adj_CurvesUI::OnChannelsChanged);
    connect(ui->curveBox, &CurvesWidget::ChangedByMouse, this, &Adj_CurvesUI::OnCurveBoxChanged);
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ui->btnSplineMode), static_cast<QAbstractButton*>(ui->btnPenMode),
          static_cast<QAbstractButton*>(ui->btnSmooth)})
        connect(b, &QAbstractButton::clicked, this, &Adj_CurvesUI::OnCurvesBoxMode);
    connect(ui->slRange, &GUI::RangeGradientSlider::valueChanged, this, &Adj_CurvesUI::OnCurvesSliderChanged);

    setIcon(ui->btnSplineMode, "DocumentFilters/Curves/spline_mode");
    setIcon(ui->btnPenMode, "DocumentFilters/Curves/pen_mode");
    setIcon(ui->btnWhitePoint, "DocumentFilters/white-eyedropper");
    setIcon(ui->btnGrayPoint, "DocumentFilters/gray-eyedropper");
    setIcon(ui->btnBlackPoint, "DocumentFilters/black-eyedropper");
    setIcon(ui->btnAddPoint, "DocumentFilters/point-eyedropper");
    for (QToolButton* b : {ui->btnWhitePoint, ui->btnBlackPoint, ui->btnAddPoint})
        connect(b, &QToolButton::clicked, this, &Adj_CurvesUI::OnEyeDropperBtns);
    // The gray eyedropper works by balancing several channels against each other, so it is
    // connected for RGB and CMYK alone.
    if (space == ColorSpaceRGB || space == ColorSpaceCMYK)
        connect(ui->btnGrayPoint, &QToolButton::clicked, this, &Adj_CurvesUI::OnEyeDropperBtns);
    DataView::EyeDropperTool& tool = m_dropper.tool();
    connect(&tool, &DataView::EyeDropperTool::mousePress, this, &Adj_CurvesUI::OnClickColor);
    connect(&tool, &DataView::EyeDropperTool::colorSelected, this, &Adj_CurvesUI::OnSelectColor);
    connect(&tool, &DataView::EyeDropperTool::mouseRelease, this, &Adj_CurvesUI::OnReleaseColor);
    connect(ui->btnAuto, &QPushButton::clicked, this, &Adj_CurvesUI::OnAutoBtns);
    connect(ui->btnAutoOptions, &QPushButton::clicked, this, &Adj_CurvesUI::OnAutoBtns);
    // From here on a Resized signal may redraw the histogram; earlier ones are ignored by
    // OnCurveBoxUpdateBackground.
    m_setUp = true;
}

void Adj_CurvesUI::start(WorkSpace* ws)
{
    // Comes first: SetupUI and the channel helpers read the work space from the session.
    m_session.begin(ws);
    // Zero marks the automatic options as not yet read; OnAutoBtns loads them from the settings on
    // first use.
    m_auto.Algorithm = 0;
    SetupUI(true);
    if (const auto* a = dynamic_cast<const Adjustment_Curves*>(m_session.current()))
        m_params = a->curves;
    // Connected after the curves are loaded. This is the link through which a finished change
    // reaches the document.
    connect(this, &Adj_CurvesUI::DefferedUpdate, this, &Adj_CurvesUI::OnLayerInvalidate);
    const Channel first = FirstEditedChannel(m_params);
    // The panel opens on a channel that has been edited; with an empty map the channel chosen by
    // SetupUI stays.
    if (first != kNoChannel)
        m_channel = first;
    {
        // Selecting the matching preset must not look like a choice by the user, which would load
        // the preset over the curves just read.
        const QSignalBlocker block(ui->cbPresets);
        cbPresetsSelectByKey(m_presets->FindPresetKey(m_params));
    }
    DetectCustomMode();
    ParamsToUI();

    // Comes last, as the histogram is drawn for the size of the curve box and for m_channel. A
    // plane is preferred to a pyramid level; with neither, there is no histogram and the
    // eyedropper gets no data source here.
    const AdjustmentEditSession::Source source = m_session.statisticsSource();
    if (source.plane)
        PrepareStatData(*source.plane);
    else if (source.level)
        PrepareStatData(*source.level);
}

void Adj_CurvesUI::accept(bool ok)
{
    m_session.finish(ok);
}

// Renames the two fixed entries by position, first and last. Preset names between them are not
// translated.
void Adj_CurvesUI::retranslate()
{
    ui->retranslateUi(this);
    const int n = ui->cbPresets->count();
    if (n > 0) {
        ui->cbPresets->setItemText(0, trFilters("Default"));
        ui->cbPresets->setItemText(n - 1, trFilters("Custom"));
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters and the controls

void Adj_CurvesUI::ParamsToUI()
{
    // Blocked because filling the box from m_params must not come back through OnCurveBoxChanged,
    // which would switch the preset to custom and emit an update.
    const QSignalBlocker block(ui->curveBox);
    ChannelSet channels = workingChannels();
    const ColorSpace space = channels.colorSpace();
    std::vector<Channel> shown;
    if (space == ColorSpaceRGB || space == ColorSpaceCMYK)
        shown.push_back(ChannelNone);
    for (Channel c : channels)
        shown.push_back(c);
    for (Channel c : shown) {
        const int k = curveIndex(c);
        const auto it = m_params.find(c);
        // A channel without an entry is shown as a default curve, and the lookup does not create
        // one in m_params.
        const CurvesParam p = it != m_params.end() ? it->second : CurvesParam();
        if (p.splineMode) {
            ui->curveBox->SetMode(k, CurvesWidget::Spline);
            ui->curveBox->SetSplinePoints(k, p.points);
        } else {
            ui->curveBox->SetMode(k, CurvesWidget::Freehand);
            ui->curveBox->SetCurvePoints(k, p.curve);
        }
        // Unchanged curves are hidden unless they belong to the current channel, so the box shows
        // the curve being edited and those that have an effect.
        ui->curveBox->SetVisible(k, c == m_channel || !p.isIdentity());
    }
    ui->curveBox->SetActiveCurve(curveIndex(m_channel));
    ParamsToUI_ByMode();
}

// Moves the slider handles to the x of the curve's first and last point. An identity or a curve
// without points gives 0 and 1.
void Adj_CurvesUI::followEnds(const CurvesParam& p)
{
    // Without the block a handle moved here would call OnCurvesSliderChanged and shift the curve
    // again.
    const QSignalBlocker block(ui->slRange);
    // The handles are gone after a freehand curve was shown, so they are created again before they
    // are positioned.
    if (ui->slRange->Points() != 2) {
        ui->slRange->setPointList({0.0f, 1.0f});
    }
    const float lo = p.isIdentity() || p.points.empty() ? 0.0f : p.points.front().x;
    const float hi = p.isIdentity() || p.points.empty() ? 1.0f : p.points.back().x;
    if (std::fabs(ui->slRange->getPos(0) - lo) > 1e-6f)
        ui->slRange->updSlider(0, lo, false);
    if (std::fabs(ui->slRange->getPos(1) - hi) > 1e-6f)
        ui->slRange->updSlider(1, hi, false);
}

// Sets the controls that depend on the current channel and on its mode: channel list, mode
// buttons, slider and eyedroppers. It does not pass curve data to the curve box; ParamsToUI does
// that before calling it.
void Adj_CurvesUI::ParamsToUI_ByMode()
{
    const auto it = m_params.find(m_channel);
    const CurvesParam p = it != m_params.end() ? it->second : CurvesParam();
    {
        // Blocked because OnChannelsChanged calls ParamsToUI, which ends up here again.
        const QSignalBlocker block(ui->cbChannel);
        const int index = ui->cbChannel->findData(int(m_channel));
        ui->cbChannel->setCurrentIndex(index < 0 ? 0 : index);
    }
    ui->btnSplineMode->setChecked(p.splineMode);
    ui->btnPenMode->setChecked(!p.splineMode);
    ui->btnSmooth->setEnabled(!p.splineMode);
    if (p.splineMode) {
        followEnds(p);
    } else {
        const QSignalBlocker block(ui->slRange);
        // A freehand curve has no end points to drag, so the slider loses its handles; followEnds
        // brings them back.
        ui->slRange->setPointList({});
    }
    ui->slRange->setEnabled(p.splineMode);

    // In CMYK the gradients run from white to black, the other way round from the other spaces.
    const bool reversed = documentSpace() == ColorSpaceCMYK;
    ui->slRange->setBrushColors(reversed ? Qt::white : Qt::black, reversed ? Qt::black : Qt::white);
    ui->frame->SetReversed(reversed);

    const ColorSpace space = workingChannels().colorSpace();
    // The eyedroppers set or add spline points, so they are off for a freehand curve.
    ui->btnBlackPoint->setEnabled(p.splineMode);
    ui->btnWhitePoint->setEnabled(p.splineMode);
    ui->btnAddPoint->setEnabled(p.splineMode);
    ui->btnGrayPoint->setEnabled(p.splineMode && (space == ColorSpaceRGB || space == ColorSpaceCMYK));
    emit ParamsToUICalled();
}

// Switches the curve being edited. The curves themselves do not change, so DefferedUpdateIfClipped
// is emitted instead of the signal that start connects to the document.
void Adj_CurvesUI::OnChannelsChanged(int index)
{
    m_channel = Channel(ui->cbChannel->itemData(index).toInt());
    UpdateHistogram();
    ParamsToUI();
    emit DefferedUpdateIfClipped();
}

// Takes a curve changed with the mouse over into m_params. Changes reported for a curve other than
// the current one are ignored.
void Adj_CurvesUI::OnCurveBoxChanged(int curve)
{
    if (curve != curveIndex(m_channel))
        return;
    // Creates the entry if the channel had none, so a reference to it can be filled below.
    CurvesParam& p = m_params[m_channel];
    if (ui->curveBox->Mode(curve) == CurvesWidget::Spline) {
        p.points = ui->curveBox->GetSplinePoints(curve);
        // Dragging an end point in the box has to move the slider handle with it.
        followEnds(p);
    } else {
        ui->curveBox->GetCurvePoints(curve, p.curve);
    }
    // The curves may no longer match the selected preset, so the custom entry is selected and
    // saving is offered.
    SetCustomPreset(SaveAction, true);
    emit DefferedUpdate();
}

// Shifts an end of the current curve. The curve box may accept less than was asked for and returns
// the position it took.
void Adj_CurvesUI::OnCurvesSliderChanged(int handle, float x)
{
    const float accepted = handle == 1 ? ui->curveBox->ShiftLastPoint(x) : ui->curveBox->ShiftFirstPoint(x);
    // Puts the handle back to the accepted position, so slider and curve agree. The block keeps
    // this correction from being handled as another move.
    if (std::fabs(accepted - x) > 1e-6f) {
        const QSignalBlocker block(ui->slRange);
        ui->slRange->updSlider(handle, accepted, false);
    }
}

// Serves three buttons and tells them apart by sender: Smooth acts on the curve at once, the other
// two choose its mode.
void Adj_CurvesUI::OnCurvesBoxMode()
{
    QObject* from = sender();
    const int k = curveIndex(m_channel);
    if (from == ui->btnSmooth) {
        ui->curveBox->Smooth(k);
        return;
    }
    const bool spline = from == ui->btnSplineMode;
    CurvesParam& p = m_params[m_channel];
    // A click on the button of the present mode has just unchecked it, since it is checkable; it
    // is checked again and nothing else changes.
    if (p.splineMode == spline) {
        static_cast<QAbstractButton*>(from)->setChecked(true);
        return;
    }
    // Eyedroppers need spline points, so an active one is ended before the curve becomes freehand.
    if (!spline)
        m_dropper.switchOff(parentWidget());
    p.splineMode = spline;
    ParamsToUI_ByMode();
    ui->curveBox->SetMode(k, spline ? CurvesWidget::Spline : CurvesWidget::Freehand);
    emit DefferedUpdateIfClipped();
}

// Back to no curves at all, with the default preset selected. An empty map already is that state,
// so nothing is emitted for it.
void Adj_CurvesUI::OnRestoreDefaults()
{
    if (m_params.empty())
        return;
    DefaultPreset();
    m_params.clear();
    ParamsToUI();
    emit DefferedUpdate();
}

// The single place where the panel's curves are written to the adjustment. It does nothing when no
// session is active.
void Adj_CurvesUI::OnLayerInvalidate()
{
    if (!m_session.active())
        return;
    // Works on a copy: m_params keeps entries that normalizing would drop, such as an identity
    // curve for the channel being edited.
    CurvesMap normalized = m_params;
    NormalizeCurvesParams(workingChannels(), normalized);
    const auto* now = dynamic_cast<const Adjustment_Curves*>(m_session.current());
    // Compared in the document's shape, so a panel map that only lacks the composite's identity
    // entries writes nothing.
    if (!now || nearlyEqual(now->curves, normalized))
        return;
    m_session.change([&](Adjustment& a) { static_cast<Adjustment_Curves&>(a).curves = normalized; });
}

// ---------------------------------------------------------------------------------------------
// Presets

void Adj_CurvesUI::FillPresets()
{
    // Clearing and refilling changes the current index, which must not be taken for a choice. The
    // callers select an entry afterwards.
    const QSignalBlocker block(ui->cbPresets);
    // The order is default, separator, presets, separator, custom. Other methods count on the
    // default being at 0 and custom being last.
    QComboBox* box = ui->cbPresets;
    box->clear();
    box->addItem(trFilters("Default"), kDefaultKey);
    box->insertSeparator(box->count());
    const ColorSpace space = documentSpace();
    for (const auto& [key, preset] : m_presets->presets()) {
        // The text may lack the leading dot, but the full key goes into the item data, so a
        // factory preset and a user preset with the same text stay distinct.
        box->addItem(isFactory(key) ? key.mid(1) : key, key);
        // Presets of another colour space are greyed but can still be chosen;
        // OnCbPresets_activated refuses them with a message.
        if (preset->colorSpace != int(space))
            box->setItemData(box->count() - 1, palette().brush(QPalette::Disabled, QPalette::WindowText),
                             Qt::ForegroundRole);
    }
    if (!m_presets->presets().empty())
        box->insertSeparator(box->count());
    box->addItem(trFilters("Custom"), kCustomKey);
    box->setMaxVisibleItems(std::min(box->count(), 50));
}

// An index out of range gives an empty string, and so does a separator, which carries no key.
QString Adj_CurvesUI::cbPresetsGetKey(int index) const
{
    if (index < 0 || index >= ui->cbPresets->count())
        return QString();
    return ui->cbPresets->itemData(index).toString();
}

// An empty key selects the default and an unknown one falls back to custom. It does not block
// signals itself; the callers do.
void Adj_CurvesUI::cbPresetsSelectByKey(const QString& key)
{
    QComboBox* box = ui->cbPresets;
    int index;
    if (key.isEmpty() || key == kDefaultKey)
        index = 0;
    else if (key == kCustomKey)
        index = box->count() - 1;
    else {
        index = box->findData(key, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0)
            index = box->count() - 1;
    }
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
}

// Selects the default entry and disables the action button, but leaves m_params alone; the caller
// resets the curves.
void Adj_CurvesUI::DefaultPreset()
{
    {
        const QSignalBlocker block(ui->cbPresets);
        cbPresetsSelectByKey(kDefaultKey);
    }
    SetCustomPreset(NoAction, false);
}

// Changes what the action button does and, with selectCustom, moves the selection to the custom
// entry. For DeleteAction the wanted preset must already be selected, because its key decides
// whether the button is enabled.
void Adj_CurvesUI::SetCustomPreset(eCustomPresetMode mode, bool selectCustom)
{
    QComboBox* box = ui->cbPresets;
    if (mode != m_mode) {
        // The combo box is editable while a preset is being named, so a change to another mode
        // also ends the naming.
        if (box->isEditable()) {
            Style::setEditable(box, false, true);
            // The call runs once the present event is done, and passing popup as context drops it
            // if the popup is destroyed first.
            if (auto* popup = qobject_cast<GUI::PopupDialog*>(parentWidget()))
                QTimer::singleShot(0, popup, [popup] { popup->SetEnabledKeyboard(); });
        }
        m_mode = mode;
        QToolButton* b = ui->bnCustomAction;
        switch (mode) {
        case NoAction:
            b->setEnabled(false);
            b->setToolTip(QString());
            setIcon(b, "DocumentFilters/preset_save");
            break;
        case DeleteAction:
            b->setEnabled(!isFactory(cbPresetsGetKey(box->currentIndex())));
            b->setToolTip(trFilters("Delete custom preset"));
            setIcon(b, "DocumentFilters/preset_delete");
            break;
        case SaveAction:
            b->setEnabled(true);
            b->setToolTip(trFilters("Save custom preset"));
            setIcon(b, "DocumentFilters/preset_save");
            break;
        case CancelSaveAction:
            b->setEnabled(true);
            b->setToolTip(trFilters("Cancel save custom preset"));
            setIcon(b, "DocumentFilters/preset_delete");
            break;
        }
    } else if (mode == DeleteAction) {
        // Another preset of the same mode: a factory one cannot be deleted.
        ui->bnCustomAction->setEnabled(!isFactory(cbPresetsGetKey(box->currentIndex())));
    }
    if (selectCustom && box->currentIndex() != box->count() - 1) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->count() - 1);
    }
}

void Adj_CurvesUI::DetectCustomMode()
{
    QComboBox* box = ui->cbPresets;
    const int index = box->currentIndex();
    if (index != box->count() - 1) {
        // Default has nothing to delete; an entry between it and custom is a preset.
        SetCustomPreset(index > 0 ? DeleteAction : NoAction, false);
        return;
    }
    if (m_mode == SaveAction) {
        const auto it = m_presets->presets().find(cbPresetsGetKey(index));
        if (it == m_presets->presets().end() || it->second->colorSpace != int(documentSpace()))
            SetCustomPreset(DeleteAction, false);
    }
}

// Loads the chosen entry into m_params. The colour space is compared before anything is copied, so
// a refused preset leaves the curves as they were.
void Adj_CurvesUI::OnCbPresets_activated(int index)
{
    QComboBox* box = ui->cbPresets;
    if (box->isEditable())
        return;
    if (index == box->count() - 1) {
        // Choosing custom keeps the present curves. Saving stays on offer if there were unsaved
        // changes.
        SetCustomPreset(m_mode == SaveAction ? SaveAction : NoAction, false);
        return;
    }
    if (index == 0) {
        SetCustomPreset(NoAction, false);
        m_params.clear();
    } else {
        const auto it = m_presets->presets().find(cbPresetsGetKey(index));
        if (it == m_presets->presets().end()) {
            SetCustomPreset(NoAction, true);
            return;
        }
        if (it->second->colorSpace != int(documentSpace())) {
            SetCustomPreset(NoAction, true);
            QMessageBox::critical(box, QCoreApplication::applicationName(), trFilters("Incompatible Color Space"),
                                  QMessageBox::Ok);
            return;
        }
        m_params = it->second->params;
        SetCustomPreset(DeleteAction, false);
    }
    // As in start, shows an edited channel of the loaded set; the empty default set leaves the
    // channel unchanged.
    const Channel first = FirstEditedChannel(m_params);
    if (first != kNoChannel)
        m_channel = first;
    ParamsToUI();
    emit DefferedUpdate();
}

// The effect depends on m_mode: delete the selected preset, begin naming a new one, or cancel the
// naming.
void Adj_CurvesUI::OnBnCustomAction_clicked()
{
    QComboBox* box = ui->cbPresets;
    switch (m_mode) {
    case DeleteAction: {
        QString key;
        {
            const QSignalBlocker block(box);
            // The key has to be read before the item is removed, since the current index then
            // means another entry.
            key = cbPresetsGetKey(box->currentIndex());
            box->removeItem(box->currentIndex());
            // The curves of the deleted preset stay in force and are now listed as custom.
            SetCustomPreset(NoAction, true);
        }
        bool written;
        {
            // The entry is already gone from this combo box, so the store's notification is
            // skipped here; other panels still act on it.
            const Originator mark(this);
            written = m_presets->Remove(key);
        }
        if (!written)
            reportUnsaved();
        break;
    }
    case SaveAction: {
        // Set directly, before the box becomes editable. Any later SetCustomPreset with another
        // mode then sees a difference and ends the editing.
        m_mode = CancelSaveAction;
        ui->bnCustomAction->setToolTip(trFilters("Cancel save custom preset"));
        setIcon(ui->bnCustomAction, "DocumentFilters/preset_delete");
        ui->bnCustomAction->setFocus();
        Style::setEditable(box, true, false);
        if (auto* popup = qobject_cast<GUI::PopupDialog*>(parentWidget()))
            popup->SetIgnoreKeyboard();
        if (QLineEdit* edit = box->lineEdit()) {
            // Without a completer, a typed name is not extended to that of an existing preset.
            edit->setCompleter(nullptr);
            edit->setText(m_presets->GenPresetName());
            edit->selectAll();
            edit->setFocus();
            connect(edit, &QLineEdit::returnPressed, this, &Adj_CurvesUI::OnCustomEditingFinished,
                    Qt::UniqueConnection);
        }
        break;
    }
    // Returning to SaveAction is a change of mode, which makes the combo box read-only again.
    case CancelSaveAction: SetCustomPreset(SaveAction, false); break;
    case NoAction: break;
    }
}

// Handles keys while a preset is being named: Return is swallowed, and Escape or Ctrl+period
// cancels.
bool Adj_CurvesUI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->cbPresets && event->type() == QEvent::KeyPress && ui->cbPresets->isEditable()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        const bool period = key->key() == Qt::Key_Period && key->modifiers() == Qt::ControlModifier;
        // The line edit passes the Return it has acted on to the combo box, which would hand it to
        // the line edit once more: the name would be taken twice.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        if ((escape || period) && (ui->cbPresets->hasFocus() || ui->cbPresets->isAncestorOf(focusWidget()))) {
            // Deferred until this key event is finished, as cancelling takes away the line edit
            // that may still be handling it. m_mode is CancelSaveAction, so the slot cancels.
            QTimer::singleShot(0, this, &Adj_CurvesUI::OnBnCustomAction_clicked);
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Stores the curves under a name together with the document's colour space. The result tells
// whether the store could write them.
bool Adj_CurvesUI::addPreset(const QString& name, const CurvesMap& curves)
{
    SmartPtr<CurvesPresets::Preset> preset(new CurvesPresets::Preset);
    preset->colorSpace = int(documentSpace());
    preset->params = curves;
    // The caller has already inserted the item, so this panel must not rebuild its list on the
    // notification.
    const Originator mark(this);
    return m_presets->Add(name, preset);
}

// Saves the present curves under the typed name. An empty or reserved name returns early and
// leaves the editing open for another try.
void Adj_CurvesUI::OnCustomEditingFinished()
{
    QComboBox* box = ui->cbPresets;
    QLineEdit* edit = box->lineEdit();
    if (!edit || !box->isEditable())
        return;
    QString name = edit->text();
    if (name.isEmpty())
        return;
    // A leading dot marks a factory preset: such a name would be listed without it, could not be
    // deleted and would vanish from the user file at the next save.
    if (name == kDefaultKey || name == kCustomKey || isFactory(name)) {
        QMessageBox::critical(edit, QCoreApplication::applicationName(),
                              trFilters("Preset name \"%1\" reservied").arg(name), QMessageBox::Ok);
        return;
    }
    CurvesMap curves = m_params;
    NormalizeCurvesParams(workingChannels(), curves);
    // Normalizing keeps identity curves beside an edited composite; a preset is stored without
    // them.
    for (auto it = curves.begin(); it != curves.end();)
        it = it->second.isIdentity() ? curves.erase(it) : std::next(it);
    // Identity curves alone are no preset, so the naming ends without saving.
    if (curves.empty()) {
        SetCustomPreset(NoAction, false);
        return;
    }
    bool written = true;
    // Looked up before the combo box leaves its editing: the line edit's text is not an item.
    int shownAs = -1;
    // Compares the shown text, not the key, so a name that looks like a factory preset is found as
    // well.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == name && !box->itemData(i).isNull())
            shownAs = i;
    // Adds a preset to the list and the store. The position is worked out while the store does not
    // yet hold the new key.
    const auto insertNew = [&](const QString& key) {
        // Takes the place before the last separator unless a later key is found. With default,
        // separator, A, C, separator, custom, a new D goes to 4 and a new B to C's place, 3.
        int position = box->count() - 2;
        for (const auto& entry : m_presets->presets())
            if (!(entry.first < key)) {
                position = box->findData(entry.first, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
                break;
            }
        if (m_presets->presets().empty())
            position = 1;
        {
            const QSignalBlocker block(box);
            if (m_presets->presets().empty())
                box->insertSeparator(1);
            box->insertItem(position, key, key);
            // Selected before SetCustomPreset runs below, which reads the key of the current item.
            box->setCurrentIndex(position);
            box->setMaxVisibleItems(std::min(box->count(), 50));
        }
        written = addPreset(key, curves);
    };
    if (shownAs < 0) {
        insertNew(name);
    } else {
        {
            const QSignalBlocker block(box);
            box->setCurrentIndex(shownAs);
        }
        const auto it = m_presets->presets().find(name);
        if (it != m_presets->presets().end()) {
            // A user preset of that name is overwritten in place, so no item is added.
            it->second->colorSpace = int(documentSpace());
            it->second->params = curves;
            m_presets->setChanged();
            written = m_presets->Save();
        } else {
            // The text is taken by an entry whose key differs, such as ".Soft" shown as "Soft".
            // The first free number is appended, which gives "Soft1", or "Soft2" if that exists.
            QString numbered;
            for (int n = 1;; ++n) {
                numbered = QStringLiteral("%1%2").arg(name).arg(n);
                if (!m_presets->presets().count(numbered))
                    break;
            }
            insertNew(numbered);
        }
    }
    // Ends the editing and offers deletion of the preset that is now selected.
    SetCustomPreset(DeleteAction, false);
    // Reported once the line edit's Return is handled: the ended editing deletes the line edit
    // later, and the message box's loop would do so under its feet.
    if (!written)
        QTimer::singleShot(0, this, &Adj_CurvesUI::reportUnsaved);
}

// The preset remains in the store and in the list; just the file was not written.
void Adj_CurvesUI::reportUnsaved()
{
    const QString text
        = trFilters("The presets file \"%1\" cannot be written. The presets are kept until the program ends.");
    QMessageBox::critical(this, QCoreApplication::applicationName(),
                          text.arg(QDir::toNativeSeparators(CurvesPresets::userFile())), QMessageBox::Ok);
}

// Follows changes that another panel made to the shared store. Action 1 removes one entry; other
// actions rebuild the list.
void Adj_CurvesUI::OnPresets_changed(QString name, int action)
{
    if (s_originator == this)
        return;
    QComboBox* box = ui->cbPresets;
    const int b = box->findData(name, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Index 0 is left out, so the default entry does not count as the changed preset.
    const bool selected = b >= 1 && b == box->currentIndex();
    if (action == 1) {
        if (b < 0)
            return;
        {
            const QSignalBlocker block(box);
            box->removeItem(b);
        }
        if (selected) {
            {
                const QSignalBlocker block(box);
                cbPresetsSelectByKey(kCustomKey);
            }
            // The selected preset is gone but its curves remain in use, so they are shown as
            // custom with nothing to save or delete.
            SetCustomPreset(NoAction, true);
        }
        return;
    }
    // The selection is remembered by key, because indices shift when the list is rebuilt.
    const QString show = selected ? name : cbPresetsGetKey(box->currentIndex());
    FillPresets();
    {
        const QSignalBlocker block(box);
        cbPresetsSelectByKey(show);
    }
    if (selected)
        DetectCustomMode();
}

// ---------------------------------------------------------------------------------------------
// The histogram behind the curves

template <class S>
void Adj_CurvesUI::PrepareStatData(const S& source)
{
    // Set before the early return, so the eyedropper gets the new source even when the statistics
    // already exist.
    m_dropper.tool().SetDataSource(&source);
    if (!m_stats.empty())
        return;
    ChannelSet channels = workingChannels();
    const ColorSpace space = channels.colorSpace();
    // The composite has no data of its own, so its histogram is taken from luminosity.
    if (space == ColorSpaceRGB || space == ColorSpaceCMYK)
        channels.addChannel(HistogramData::LuminosityId);
    HistogramData histogram;
    histogram.Init(channels, false);
    histogram.Validate(source, nullptr);
    for (const HistogramData::ChannelStatPtr& s : histogram.stats) {
        if (!s)
            continue;
        m_stats.push_back(s->stat);
        // Renamed to the composite's channel, so UpdateHistogram finds it under m_channel.
        if (m_stats.back().id == HistogramData::LuminosityId)
            m_stats.back().SetId(ChannelNone);
    }
    UpdateHistogram();
}

// Shows the current channel's histogram behind the curves and draws it once per channel and size.
void Adj_CurvesUI::UpdateHistogram()
{
    auto cached = m_histImages.find(m_channel);
    // An empty picture is tried again, since it may have been stored before the statistics were
    // ready.
    if (cached == m_histImages.end() || cached->second.isNull()) {
        QImage image;
        const auto stat = std::find_if(m_stats.begin(), m_stats.end(),
                                       [&](const HistogramData::Statistic& s) { return s.id == m_channel; });
        if (stat != m_stats.end() && !stat->bins.empty()) {
            // The picture fills the inside of the frame: a box 256 wide with a frame of 1 gets
            // 254.
            const int fw = ui->curveBox->frameWidth();
            const QSize size(ui->curveBox->width() - 2 * fw, ui->curveBox->height() - 2 * fw);
            image = HistogramDraw(*stat, size, ChannelCurveColor(m_channel, 0.3f));
        }
        cached = m_histImages.insert_or_assign(m_channel, image).first;
    }
    ui->curveBox->SetBackgroundPixmap(cached->second.isNull() ? QPixmap() : QPixmap::fromImage(cached->second));
}

// The stored pictures have the old size of the curve box, so those of all channels are dropped.
void Adj_CurvesUI::OnCurveBoxUpdateBackground()
{
    if (!m_setUp)
        return;
    m_histImages.clear();
    UpdateHistogram();
}

// ---------------------------------------------------------------------------------------------
// Eyedroppers and automatic correction

void Adj_CurvesUI::OnEyeDropperBtns()
{
    m_dropper.toggle(qobject_cast<QAbstractButton*>(sender()), m_session.workSpace(), parentWidget());
}

// For Lab all three channels are asked for, even if the working set has fewer, because pickEnds
// reads L whichever channel is shown.
AdjustmentEyeDropper::Levels Adj_CurvesUI::pickedLevels(const ColorExchange& colour) const
{
    const ChannelSet channels = workingChannels();
    return AdjustmentEyeDropper::levelsOf(
        colour, channels.incompleteColorSpace() == ColorSpaceLab ? ChannelSet{L, A, B} : channels);
}

// Makes the picked colour the new black or white end. Each affected curve becomes a straight
// spline with two points; inner points and freehand data are dropped.
void Adj_CurvesUI::pickEnds(bool black, const AdjustmentEyeDropper::Levels& v)
{
    const ColorSpace space = documentSpace();
    const auto set = [&](Channel c, float x) {
        CurvesParam& p = m_params[c];
        const bool fromPoints
            = !p.points.empty() && (p.splineMode || (space != ColorSpaceRGB && space != ColorSpaceCMYK));
        const float f = fromPoints ? p.points.front().x : 0.0f, l = fromPoints ? p.points.back().x : 1.0f;
        float x0, x1;
        if (black) {
            // Keeps the ends at least 0.063 apart. A black pick at 0.98 is held at 0.937, so the
            // other end can stay at 1; a pick at 0.2 is used as it is.
            x0 = std::min(x, 0.937f);
            x1 = std::max(x0 + 0.063f, l);
        } else {
            // The mirror case: a white pick at 0.02 becomes 0.063 and the dark end moves to 0 at
            // the most.
            x1 = std::max(x, 0.063f);
            x0 = std::min(f, x1 - 0.063f);
        }
        p.splineMode = true;
        p.points = {{x0, 0.0f}, {x1, 1.0f}};
        p.curve.clear();
    };
    const ChannelSet channels = workingChannels();
    if (space == ColorSpaceCMYK) {
        // With Black shown just its curve changes; otherwise the other channels change and Black
        // stays. Levels are inverted for the curve's axis, so 0.8 becomes 0.2.
        for (Channel c : channels)
            if ((m_channel == Black) == (c == Black))
                set(c, 1.0f - v[std::size_t(c)]);
    } else if (space == ColorSpaceRGB) {
        // The composite is reset to a straight line, so the picked ends are set by the channel
        // curves alone.
        m_params[ChannelNone] = CurvesParam{true, {{0, 0}, {1, 1}}, {}};
        for (Channel c : channels)
            set(c, v[std::size_t(c)]);
    } else if (m_channel != kNoChannel) {
        set(m_channel, space == ColorSpaceLab ? v[std::size_t(L)] : v[std::size_t(m_channel)]);
    }
}

// Gives each channel a middle point that bends its curve so that the picked levels meet at one
// common value, which removes the colour cast. The end points of a spline are kept.
void Adj_CurvesUI::pickGray(const AdjustmentEyeDropper::Levels& v)
{
    const ChannelSet channels = workingChannels();
    double sum = 0;
    for (Channel c : channels)
        sum += double(v[std::size_t(c)]) * v[std::size_t(c)];
    // The common value is the root mean square of the levels: 0.3, 0.4 and 0.5 give about 0.41.
    const float g = channels.isEmpty() ? 0.0f : float(std::sqrt(sum / channels.count()));
    for (Channel c : channels) {
        CurvesParam& p = m_params[c];
        using Pt = Detail::PointT<float>;
        const bool fromPoints = p.splineMode && !p.points.empty();
        const Pt F = fromPoints ? p.points.front() : Pt(0, 0), Lp = fromPoints ? p.points.back() : Pt(1, 1);
        std::vector<Pt> points{F};
        // Skipped where no middle point can be computed: ends too close together, or a target of 0
        // or 1, for which the logarithm is infinite or the divisor zero. The curve is then a line
        // between its ends.
        if (Lp.x - F.x > 0.063f && std::fabs(g) > 1e-6f && std::fabs(g - 1.0f) > 1e-6f) {
            // Kept 0.0315 away from both ends, so t lies strictly between 0 and 1 and its
            // logarithm is finite and not zero.
            const float b = std::min(std::max(v[std::size_t(c)], F.x + 0.0315f), Lp.x - 0.0315f);
            const float t = (b - F.x) / (Lp.x - F.x);
            // Finds where a power curve that takes t to g reaches one half. For t = 0.5 and g =
            // 0.25, e is -0.5 and k about 0.707: squaring takes 0.707 to 0.5 and 0.5 to 0.25.
            const float e = std::log2(t) / -std::log2(g);
            const double k = std::pow(2.0, double(e));
            points.emplace_back(float(F.x + (Lp.x - F.x) * k), (F.y + Lp.y) / 2);
        }
        points.push_back(Lp);
        p.splineMode = true;
        p.points = points;
        p.curve.clear();
    }
}

// Handles the press of an eyedropper in the image. Without a transaction in the work space or an
// active button the click has no effect.
void Adj_CurvesUI::OnClickColor(ColorExchange colour, Detail::PointT<int> point)
{
    WorkSpace* ws = m_session.workSpace();
    if (!ws || !ws->InTransaction())
        return;
    const QAbstractButton* active = m_dropper.activeButton();
    if (!active)
        return;
    const AdjustmentEyeDropper::Levels v = pickedLevels(colour);
    if (active == ui->btnBlackPoint || active == ui->btnWhitePoint) {
        pickEnds(active == ui->btnBlackPoint, v);
    } else if (active == ui->btnGrayPoint) {
        pickGray(v);
    } else if (active == ui->btnAddPoint) {
        // The row is remembered so that OnSelectColor can measure the drag from the press.
        m_pickRow = point.y;
        const ColorSpace space = documentSpace();
        const auto sq = [&](Channel c) { return double(v[std::size_t(c)]) * v[std::size_t(c)]; };
        // A single channel uses its own level; the composite uses a root mean square, which in
        // CMYK leaves Black out.
        if (m_channel != ChannelNone)
            m_pickInput = v[std::size_t(m_channel)];
        else if (space == ColorSpaceCMYK)
            m_pickInput = float(std::sqrt((sq(Cyan) + sq(Magenta) + sq(Yellow)) / 3));
        else if (space == ColorSpaceRGB) {
            double sum = 0;
            for (Channel c : workingChannels())
                sum += sq(c);
            m_pickInput = float(std::sqrt(sum / 3));
        } else
            m_pickInput = 0;
        // Sets the point at the curve's present output, so the curve passes through the same value
        // until the mouse is dragged.
        m_pickOutput = ui->curveBox->GetSplineValue(m_pickInput);
        ui->curveBox->SetSplineValue(m_pickInput, m_pickOutput);
    }
    SetCustomPreset(SaveAction, true);
    ParamsToUI();
    emit DefferedUpdate();
}

// Dragging up or down after adding a point raises or lowers its output; the input stays that of
// the press.
void Adj_CurvesUI::OnSelectColor(ColorExchange, Detail::PointT<int> point)
{
    WorkSpace* ws = m_session.workSpace();
    DataView::ImageWindow* window = ws ? ws->GetImageWindow() : nullptr;
    if (!ws || !ws->InTransaction() || m_dropper.activeButton() != ui->btnAddPoint || !window)
        return;
    const QWidget* viewport = window->ActiveViewport();
    const int h = std::max(1, viewport ? viewport->height() : window->height());
    // Limited to one viewport height either way, so the output changes by 1 at most.
    const int d = std::min(h, std::max(-h, point.y - m_pickRow));
    // Measured from the output at the press, so moves do not add up. In a viewport 400 high, 100
    // rows up give d = -100 and raise the output by 0.25.
    ui->curveBox->SetSplineValue(m_pickInput, m_pickOutput - float(d) / float(h));
    SetCustomPreset(SaveAction, true);
    ParamsToUI();
    emit DefferedUpdate();
}

void Adj_CurvesUI::OnReleaseColor()
{
    AdjustmentEyeDropper::activateHost(parentWidget());
}

// Serves both automatic buttons: Auto applies the stored options, Options opens a dialog that
// previews its choices on the curves.
void Adj_CurvesUI::OnAutoBtns()
{
    const QString group = QStringLiteral("Filters/Parameters/Curves");
    // Read from the settings once, when first needed; later clicks reuse m_auto.
    if (m_auto.Algorithm == 0) {
        AppSettingsStore store;
        TSettings<QSettings> settings(store.get());
        settings.beginGroup(group);
        ACCOptionsDlg::RestoreParameters(settings, m_auto);
        settings.endGroup();
    }
    if (sender() == ui->btnAuto) {
        applyAuto(m_auto);
        return;
    }
    if (sender() != ui->btnAutoOptions)
        return;
    // Each preview replaces m_params, so a copy is kept for the case that the dialog is cancelled.
    const CurvesMap kept = m_params;
    ACCOptionsDlg dialog(m_auto, this, true);
    connect(&dialog, &ACCOptionsDlg::parametersChanged, this, &Adj_CurvesUI::OnGetAutoLevelsParams);
    if (dialog.exec() != QDialog::Accepted) {
        m_params = kept;
        ParamsToUI();
    } else if (dialog.saveAsDefaults()) {
        // m_auto changes only if the options are saved as defaults; otherwise the accepted curves
        // stay but the next Auto uses the earlier options.
        m_auto = dialog.parameters();
        AppSettingsStore store;
        TSettings<QSettings> settings(store.get());
        settings.beginGroup(group);
        ACCOptionsDlg::SaveParameters(settings, m_auto);
        settings.endGroup();
    }
    // Emitted after a cancel too, so that the restored curves replace the last preview in the
    // document.
    emit DefferedUpdate();
}

// Applies the options as they stand in the dialog that sent the signal, or m_auto if the sender is
// no such dialog.
void Adj_CurvesUI::OnGetAutoLevelsParams()
{
    const auto* dialog = qobject_cast<const ACCOptionsDlg*>(sender());
    applyAuto(dialog ? dialog->parameters() : m_auto);
}

// Computes levels from the histogram statistics and replaces all curves with them. It depends on
// m_stats, which PrepareStatData fills.
void Adj_CurvesUI::applyAuto(const AutoLevelsParam& options)
{
    LevelsMap levels;
    options.ToParams(workingChannels(), m_stats, levels);
    m_params.clear();
    // A levels entry becomes a straight line between two points: SrcDark 0.1 with DstDark 0, and
    // SrcLight 0.9 with DstLight 1, give (0.1, 0) and (0.9, 1).
    for (const auto& [c, l] : levels)
        m_params[c] = CurvesParam{true, {{l.SrcDark, l.DstDark}, {l.SrcLight, l.DstLight}}, {}};
    ParamsToUI();
    SetCustomPreset(SaveAction, true);
    emit DefferedUpdate();
}

} // namespace Nurvo::Document
