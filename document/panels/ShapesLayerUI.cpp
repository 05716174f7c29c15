/*
 * Runs the property panel of a shapes layer: its controls edit one parameter set held by the
 * panel, and the layer's copy inside a transaction follows it. start() opens the transaction,
 * builds the controls, reads the layer's parameters and takes the writable layer. The editing
 * slots write into params and emit DefferedUpdate, which runs OnLayerInvalidate to redraw the
 * layer. ParamsToUI goes the other way with signals blocked, so showing values causes no edits.
 * The fill and pen tabs share the colour slots, and the current tab decides whose colour is meant.
 * accept() commits only when it is confirmed and the parameters differ from the original layer's.
 */
#include "document/panels/ShapesLayerUI.h"

#include "cmm/profile/cProfile.h"
#include "document/model/DocumentData.h"
#include "document/panels/Ui_ShapesLayerUIClass.h"
#include "document/shapes/ShapesLayerCache_p.h"
#include "document/workspace/WorkSpace.h"
#include "gui/colour/ColorPalette.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/GradientEdit.h"
#include "gui/colour/RecentColors.h"
#include "gui/params/Param.h"
#include "services/settings/AppSettingsStore.h"
#include "services/app/NurvoApplication.h"
#include "services/settings/TSettings.h"
#include "style/themes/StyleIcons.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Nurvo::Document {

using DataStorage::ColorExchange;
using Detail::tRegion;

namespace {

// Scale and angle are doubles; a difference up to this size counts as no change and causes no
// redraw.
constexpr double kTolerance = 1e-6;

// The icon tables of the pop-up menus: the skin icon of each row and the value it stores.
struct IconRow
{
    const char* icon;
    int value;
};
constexpr IconRow kPenStyles[] = {{"DocumentFilters/stroke_line", 1},
                                  {"DocumentFilters/stroke_dash", 2},
                                  {"DocumentFilters/stroke_dot", 3},
                                  {"DocumentFilters/stroke_dash_dot", 4},
                                  {"DocumentFilters/stroke_dash_dot_dot", 5}};
// The row number is not the stored value here: row 1 stores 16 and row 2 stores 32. The menu
// therefore passes the row, and takeRow looks up the value.
constexpr IconRow kCapStyles[] = {{"DocumentFilters/flat_cap", 0},
                                  {"DocumentFilters/square_cap", 16},
                                  {"DocumentFilters/round_cap", 32}};
constexpr IconRow kJoinStyles[] = {{"DocumentFilters/miter_join", 0},
                                   {"DocumentFilters/bevel_join", 64},
                                   {"DocumentFilters/round_join", 128}};

// Builds the menu from the same table that takeRow later indexes, so the buttons and the accepted
// rows always match in number and order.
template <std::size_t N>
std::vector<const char*> iconsOf(const IconRow (&rows)[N])
{
    std::vector<const char*> icons;
    for (const IconRow& row : rows)
        icons.push_back(row.icon);
    return icons;
}

// Stores the value of the sender's row (its "type" property) and shows the row's icon; false
// when the sender is no row of the table or the value is already stored.
template <std::size_t N>
bool takeRow(const QObject* sender, const IconRow (&rows)[N], int& field, QToolButton* button)
{
    // Tells a missing property from row 0, as toInt() returns 0 in both cases.
    bool ok = false;
    const int row = sender ? sender->property("type").toInt(&ok) : -1;
    if (!ok || row < 0 || row >= int(N) || field == rows[row].value)
        return false;
    field = rows[row].value;
    Style::setStyleIcon(button, rows[row].icon, Style::nurvoShapeToolBtn, QSize(-1, -1));
    return true;
}

// Stores `value` into `field`; false when it was already there.
template <class T>
bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Used when the parameters are shown. A value that is in no row leaves the button's icon as it is.
template <std::size_t N>
void showIconOfValue(QToolButton* button, const IconRow (&rows)[N], int value)
{
    for (const IconRow& row : rows)
        if (row.value == value) {
            Style::setStyleIcon(button, row.icon, Style::nurvoShapeToolBtn, QSize(-1, -1));
            return;
        }
}

// Runs `use` on the editor's settings store.
template <class F>
void withSettings(F use)
{
    // The store and the settings live only for this call, so `use` must finish its work with them
    // before it returns.
    AppSettingsStore store;
    TSettings<QSettings> settings(store.get());
    use(settings);
}

// The colour buttons only show the colour: no colour dialog and no colour report on a click.
// A colour dropped on them still arrives.
class SwatchClickFilter : public QObject
{
public:
    using QObject::QObject;
    // Returning true ends a mouse button event before the swatch sees it; other events, drops and
    // painting among them, pass on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }
};

// The swatches' colour signals lead to OnSCColorFinished, which would store the shown colour as an
// edit, hence the block. Restoring the old state instead of false keeps a block set by a caller
// intact.
void showColor(GUI::ColorWidget* swatch, const ColorExchange& color)
{
    const bool old = swatch->blockSignals(true);
    swatch->setColor(color);
    swatch->blockSignals(old);
}

// The same for a checked state, whose toggled signal may be connected to an editing slot.
template <class W>
void setBlocked(W* widget, bool checked)
{
    const bool old = widget->blockSignals(true);
    widget->setChecked(checked);
    widget->blockSignals(old);
}

} // namespace

// Builds no controls: SetupUI does that when start() calls it. Until then methods that can be
// reached earlier must test ui->tbFillMode before they use a control.
ShapesLayerUI::ShapesLayerUI(const ShapesLayer* layer)
    : QWidget(nullptr), ui(new Ui_ShapesLayerUIClass), layer(layer), params(&ownParams),
      layerRef(const_cast<ShapesLayer*>(layer))
{
    // With no application object, or one of another class, the cast gives null and the panel just
    // does not follow language changes.
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
}

ShapesLayerUI::~ShapesLayerUI()
{
    // Disconnected before the holder is freed, since Retranslate reads ui.
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        disconnect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
    delete ui;
}

void ShapesLayerUI::Retranslate()
{
    // A language change can arrive before start() has built the controls; there is nothing to
    // translate then.
    if (ui->tbFillMode)
        ui->retranslateUi(this);
}

// Takes effect once. workSpace stays set after accept(), so neither a second call nor a call on a
// closed panel opens another transaction.
void ShapesLayerUI::start(Nurvo::Document::WorkSpace* ws)
{
    if (workSpace || !ws)
        return;
    workSpace = ws;
    workSpace->BeginTransaction(QStringLiteral("Shapes Layer Property"), QString(), 18);
    SetupUI();
    if (layer && layer->DataHolder())
        *params = layer->DataHolder()->params;
    if (layer) {
        // Must come after BeginTransaction, as it takes the layer from the transaction's document.
        // layer itself keeps the values from the start for the comparison in accept(). If the
        // layer or its data is missing, editedHolder stays null and OnLayerInvalidate does
        // nothing.
        shared_ptr<ShapesLayer>& held = workSpace->rwGet<ShapesLayer>(workSpace->rwDocument(), layer->Id(), 0);
        if (held && held->DataHolder()) {
            // rwGet made the layer exclusive to this snapshot and told the scene graph, whose own
            // reference must not make it look shared again: no second copy here.
            editedLayer = held.get();
            editedHolder = editedLayer->rwDataHolder().exclusiveData();
        }
    }
    // The direct connection runs the redraw inside the emit, so a slot returns with the layer
    // already updated.
    connect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()), Qt::DirectConnection);
    // SetupUI filled the controls before the layer's parameters were read; this pass shows the
    // real ones.
    ParamsToUI();
}

void ShapesLayerUI::accept(bool ok)
{
    // A repeated call must not end a transaction a second time.
    if (closed)
        return;
    // Done whatever ok says: the recent colours live in the application settings, not in the
    // transaction, so a cancelled panel keeps them too.
    if (recentColorsChanged && ui->tbFillMode) {
        GUI::RecentColors* strip = CurrentRecentColors();
        withSettings([strip](ISettings& settings) { strip->Save(settings); });
    }
    if (!workSpace)
        return;
    closed = true;
    // The edited copies belong to the transaction closed here: nothing may reach them later.
    disconnect(this, SIGNAL(DefferedUpdate()), this, SLOT(OnLayerInvalidate()));
    // Worked out before the edited pointers are cleared, because it tests editedHolder. The
    // original layer is the reference, so a value changed and then set back counts as unchanged.
    const bool changed = editedHolder && layer && layer->DataHolder() && !(*params == layer->DataHolder()->params);
    editedHolder = nullptr;
    editedLayer = nullptr;
    if (ok && changed)
        workSpace->Commit();
    else
        workSpace->Rollback();
}

// Brings the transaction's layer in line with params. The old bounds, margin and transform are
// read before the new parameters are stored, since afterwards they could no longer be had. Equal
// parameters return at once, so an emit without a real change costs no redraw.
void ShapesLayerUI::OnLayerInvalidate()
{
    if (!editedHolder || !editedLayer || *params == editedHolder->params)
        return;
    // What showed the layer before the change.
    tRegion<int> area;
    const Detail::RectT<int> before = editedLayer->OpacityBounds();
    // The bounds are relative to the layer and the area to the document: a left edge at 5 in a
    // layer with offset 100 becomes 105.
    if (!before.isEmpty())
        area.Include(before.translated(editedLayer->Offset()));
    const int oldMargin = editedHolder->ExtraBounds();
    const sDocXForm contents = editedLayer->GetXForm(buffers, true);

    editedHolder->params = *params;
    // Compares the margin under the new parameters with the one saved above. Only when it differs
    // is the offset updated, using the transform the contents had before.
    if (editedHolder->ExtraBounds() != oldMargin)
        UpdateShapeLayerOffset(editedHolder, editedLayer, contents, buffers);
    tRegion<int> drawn;
    const Detail::SizeT<int> documentSize =
        workSpace->Document() ? workSpace->Document()->GetSize() : Detail::SizeT<int>(0, 0);
    editedHolder->UpdateRasterPlane(tRegion<int>(), documentSize, editedLayer->Offset(), buffers, &drawn);
    // The offset is asked for again because the update above may have moved it. Joining old and
    // new areas also refreshes places that the shapes no longer cover.
    area |= drawn.translated(editedLayer->Offset());

    DataStorage::ChannelSet channels = workSpace->WorkingChannels();
    // Redrawn shapes change the layer's coverage as well as its colours, so Alpha is invalidated
    // along with the working channels.
    channels.addChannel(DataStorage::Alpha);
    workSpace->InvalidateLayer(editedLayer->Id(), channels, area, true);
    workSpace->SendWorkSpaceChanges(WSC_LayerContent);
}

// Tab 0 is the fill, any other index the pen. Needs the controls built by SetupUI.
GUI::RecentColors* ShapesLayerUI::CurrentRecentColors() const
{
    return ui->tbFillMode->currentIndex() == 0 ? ui->bgrRecentColors : ui->penRecentColors;
}

// The signal comes after the switch, so index is the tab entered and the strip to save belongs to
// the other one. Saving goes first, so the load already sees what the left strip stored.
void ShapesLayerUI::OnTabChanged(int index)
{
    if (recentColorsChanged) {
        recentColorsChanged = false;
        GUI::RecentColors* left = index == 0 ? ui->penRecentColors : ui->bgrRecentColors;
        GUI::RecentColors* entered = index == 0 ? ui->bgrRecentColors : ui->penRecentColors;
        withSettings([left, entered](ISettings& settings) {
            left->Save(settings);
            entered->Load(settings);
        });
    }
    // Needed on each switch, as EnabledByFillMode only treats the tab that is current.
    EnabledByFillMode();
}

// Handles both groups of mode buttons and tells them apart by the sender. The checks of the whole
// group are set by hand, so exactly one stays on, even when the active button is clicked again and
// would otherwise toggle off.
void ShapesLayerUI::OnFillModeClicked()
{
    const QObject* from = sender();
    if (from == ui->rbBgrNone || from == ui->rbBgrSolidColor || from == ui->rbBgrGradient) {
        const int mode = from == ui->rbBgrNone ? 0 : from == ui->rbBgrSolidColor ? 1 : 2;
        params->fillMode = mode;
        setBlocked(ui->rbBgrNone, mode == 0);
        setBlocked(ui->rbBgrSolidColor, mode == 1);
        setBlocked(ui->rbBgrGradient, mode == 2);
    } else if (from == ui->rbPenNone || from == ui->rbPenSolidColor) {
        const int mode = from == ui->rbPenNone ? 0 : 1;
        params->penMode = mode;
        setBlocked(ui->rbPenNone, mode == 0);
        setBlocked(ui->rbPenSolidColor, mode == 1);
    }
    EnabledByFillMode();
    emit DefferedUpdate();
}

// Only a preview in the swatch of the current tab; params change when the colour is reported as
// finished.
void ShapesLayerUI::OnSCColorSelected(Nurvo::DataStorage::ColorExchange color)
{
    showColor(ui->tbFillMode->currentIndex() == 0 ? ui->bnBgrSolidColor : ui->bnPenSolidColor, color);
}

void ShapesLayerUI::OnSCColorFinished(Nurvo::DataStorage::ColorExchange color)
{
    // The parameters get the colour converted through QColor with a null profile, while the swatch
    // and the recent colours get it as it arrived.
    const ColorExchange value(color.GetQColor(SmartPtr<CMM::cProfile>()));
    if (ui->tbFillMode->currentIndex() == 0) {
        params->fillColor = value;
        showColor(ui->bnBgrSolidColor, color);
    } else {
        params->penColor = value;
        showColor(ui->bnPenSolidColor, color);
    }
    CurrentRecentColors()->PushColor(color);
    emit DefferedUpdate();
}

// A pick from a recent strip also marks the strips for saving at the next tab change or in
// accept(); otherwise it is treated like any finished colour.
void ShapesLayerUI::OnRColorFinished(Nurvo::DataStorage::ColorExchange color)
{
    recentColorsChanged = true;
    OnSCColorFinished(color);
}

void ShapesLayerUI::OnGrEditChanged()
{
    const DataStorage::GradientData& edited = ui->bgrGradientEdit->GetData();
    // The same placement on both sides: only the stops and the smoothness are compared.
    if (Private::SameShapesGradient(edited, params->overlay, params->gradient, params->overlay))
        return;
    // Takes the editor's gradient whole, smoothness included, which is why OnGrSmoothChanged keeps
    // the editor up to date.
    params->gradient = edited;
    emit DefferedUpdate();
}

void ShapesLayerUI::OnGrTypeChanged()
{
    bool ok = false;
    const int type = sender() ? sender()->property("type").toInt(&ok) : -1;
    // Here the row number itself is the stored type and also the index into gradientIcons. The
    // range tests stand before assign because assign already writes.
    if (!ok || type < 0 || type > 4 || !assign(params->overlay.type, type))
        return;
    Style::setStyleIcon(ui->btnBgrGradientType, gradientIcons[type], Style::nurvoShapeToolBtn, QSize(-1, -1));
    emit DefferedUpdate();
}

// This and the next two slots redraw only when assign reports a new value.
void ShapesLayerUI::OnGrReverseChanged(bool on)
{
    if (assign(params->overlay.reverse, on))
        emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrDitherChanged(bool on)
{
    if (assign(params->overlay.dither, on))
        emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrLayerAlignChanged(bool on)
{
    if (assign(params->alignWithLayer, on))
        emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrGradientScale(int value)
{
    // Turns percent into a factor, so 75 becomes 0.75; the limits match the range SetupUI gives
    // the control, and 200 would become 1.5.
    const double scale = std::clamp(value, 10, 150) / 100.0;
    if (std::fabs(scale - params->overlay.scale) <= kTolerance)
        return;
    params->overlay.scale = scale;
    emit DefferedUpdate();
}

void ShapesLayerUI::OnBgrGradientRotate(double angle)
{
    // The angle is stored as it comes; the control limits it to -360..360.
    if (std::fabs(angle - params->overlay.angle) <= kTolerance)
        return;
    params->overlay.angle = angle;
    emit DefferedUpdate();
}

void ShapesLayerUI::OnGrSmoothChanged(int value)
{
    if (!assign(params->gradient.smoothness, value))
        return;
    // The editor hands back its whole gradient: it must hold this smoothness too, or its next
    // edit would bring back the old one.
    const bool old = ui->bgrGradientEdit->blockSignals(true);
    // Signals are off because the editor's dataChanged is connected to OnGrEditChanged.
    ui->bgrGradientEdit->SetData(params->gradient);
    ui->bgrGradientEdit->blockSignals(old);
    emit DefferedUpdate();
}

void ShapesLayerUI::OnOpacityChanged(int value)
{
    if (assign(params->overlay.opacity, value))
        emit DefferedUpdate();
}

void ShapesLayerUI::OnPenWidthChanged(int value)
{
    if (assign(params->penWidth, value))
        emit DefferedUpdate();
}

// The three pen menus work alike: the sender is a button of the menu, and takeRow turns its row
// into the value, stores it and updates the icon.
void ShapesLayerUI::OnPenStyle()
{
    if (takeRow(sender(), kPenStyles, params->penStyle, ui->btnPenStyle))
        emit DefferedUpdate();
}

// A click on the third button carries row 2 and stores 32.
void ShapesLayerUI::OnPenCapStyle()
{
    if (takeRow(sender(), kCapStyles, params->capStyle, ui->btnPenCapStyle))
        emit DefferedUpdate();
}

void ShapesLayerUI::OnPenJoinStyle()
{
    if (takeRow(sender(), kJoinStyles, params->joinStyle, ui->btnPenJoinStyle))
        emit DefferedUpdate();
}

// Resets the values of the fill but not fillMode, so the chosen mode stays. Does nothing while the
// pen tab is current.
void ShapesLayerUI::OnBgrDefaults()
{
    if (ui->tbFillMode->currentIndex() != 0)
        return;
    const Params defaults;
    params->fillColor = defaults.fillColor;
    params->gradient = defaults.gradient;
    params->overlay = defaults.overlay;
    params->alignWithLayer = defaults.alignWithLayer;
    // Shows the values with signals blocked, so the whole reset causes the single redraw emitted
    // next.
    ParamsToUI();
    emit DefferedUpdate();
}

// The counterpart for the pen; penMode stays as chosen.
void ShapesLayerUI::OnPenDefaults()
{
    if (ui->tbFillMode->currentIndex() != 1)
        return;
    const Params defaults;
    params->penStyle = defaults.penStyle;
    params->capStyle = defaults.capStyle;
    params->joinStyle = defaults.joinStyle;
    params->penWidth = defaults.penWidth;
    params->penColor = defaults.penColor;
    params->penOpacity = defaults.penOpacity;
    ParamsToUI();
    emit DefferedUpdate();
}

// Builds a menu whose single action holds a column of icon buttons. The handler is a SLOT() string
// naming a slot of this panel without arguments, which finds the clicked row through sender().
void ShapesLayerUI::BuildIconMenu(QToolButton* button, const std::vector<const char*>& icons, const char* handler)
{
    // The panel owns the menu, since QToolButton::setMenu does not take ownership; the action and
    // the box belong to the menu in turn.
    auto* menu = new QMenu(this);
    auto* action = new QWidgetAction(menu);
    auto* box = new QWidget(menu);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (int row = 0; row < int(icons.size()); ++row) {
        auto* item = new QToolButton(box);
        item->setMinimumSize(26, 26);
        // Read back by takeRow and OnGrTypeChanged; a button without it would be ignored.
        item->setProperty("type", row);
        Style::setStyleIcon(item, icons[std::size_t(row)], Style::nurvoShapeTool, QSize(-1, -1));
        connect(item, SIGNAL(clicked()), this, handler);
        // A click inside a widget action does not close the menu by itself. Qt calls slots in the
        // order of connection, so the handler runs before the menu hides.
        connect(item, SIGNAL(clicked()), menu, SLOT(hide()));
        column->addWidget(item);
    }
    action->setDefaultWidget(box);
    menu->addAction(action);
    Style::setNurvoShape(menu, Style::nurvoIconMenu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    Style::setNurvoShape(button, Style::nurvoShapeToolBtn);
}

// Runs once, from start(). Controls get their ranges before they are connected, so a value moved
// by setRange does not reach a slot as an edit.
void ShapesLayerUI::SetupUI()
{
    ui->setupUi(this);
    // Filled before BuildIconMenu and ParamsToUI below, which both read it.
    gradientIcons[0] = "DocumentFilters/Gradient/gradient_linear";
    gradientIcons[1] = "DocumentFilters/Gradient/gradient_radial";
    gradientIcons[2] = "DocumentFilters/Gradient/gradient_angle";
    gradientIcons[3] = "DocumentFilters/Gradient/gradient_reflected";
    gradientIcons[4] = "DocumentFilters/Gradient/gradient_diamond";

    const QSize natural(-1, -1);
    Style::setStyleIcon(ui->rbBgrNone, "DocumentFilters/select_no_color_mode", Style::nurvoShapeToolBtn, natural);
    Style::setStyleIcon(ui->rbBgrSolidColor, "DocumentFilters/select_solid_mode", Style::nurvoShapeToolBtn, natural);
    Style::setStyleIcon(ui->rbBgrGradient, "DocumentFilters/select_gradient_mode", Style::nurvoShapeToolBtn, natural);
    Style::setStyleIcon(ui->rbPenNone, "DocumentFilters/select_no_color_mode", Style::nurvoShapeToolBtn, natural);
    Style::setStyleIcon(ui->rbPenSolidColor, "DocumentFilters/select_solid_mode", Style::nurvoShapeToolBtn, natural);
    Style::setStyleIcon(ui->btnBgrReverse, "DocumentFilters/Gradient/reverse_gradient", Style::nurvoShapeToolBtn,
                        natural);
    for (QToolButton* mode : {ui->rbBgrNone, ui->rbBgrSolidColor, ui->rbBgrGradient, ui->rbPenNone, ui->rbPenSolidColor})
        connect(mode, SIGNAL(clicked(bool)), this, SLOT(OnFillModeClicked()));
    connect(ui->btnDefaultsBgr, SIGNAL(clicked(bool)), this, SLOT(OnBgrDefaults()));
    connect(ui->btnDefaultsPen, SIGNAL(clicked(bool)), this, SLOT(OnPenDefaults()));

    // Both palettes share the two slots, which pick the fill or the pen by the current tab.
    for (GUI::ColorPalette* palette : {ui->bgrColorPalette, ui->penColorPalette}) {
        connect(palette, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)), this,
                SLOT(OnSCColorSelected(Nurvo::DataStorage::ColorExchange)));
        connect(palette, SIGNAL(colorFinished(Nurvo::DataStorage::ColorExchange)), this,
                SLOT(OnSCColorFinished(Nurvo::DataStorage::ColorExchange)));
    }
    // One filter serves both swatches and is freed with the panel.
    auto* swatchFilter = new SwatchClickFilter(this);
    for (GUI::ColorWidget* swatch : {ui->bnBgrSolidColor, ui->bnPenSolidColor}) {
        swatch->installEventFilter(swatchFilter);
        // A dropped colour is reported as a change of the swatch's value; the panel's own
        // settings of the value are made with signals blocked.
        connect(swatch, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)), this,
                SLOT(OnSCColorFinished(Nurvo::DataStorage::ColorExchange)));
        connect(swatch, SIGNAL(colorChanged(Nurvo::DataStorage::ColorExchange)), this,
                SLOT(OnSCColorFinished(Nurvo::DataStorage::ColorExchange)));
    }
    for (GUI::RecentColors* strip : {ui->bgrRecentColors, ui->penRecentColors})
        connect(strip, SIGNAL(ColorSelected(Nurvo::DataStorage::ColorExchange)), this,
                SLOT(OnRColorFinished(Nurvo::DataStorage::ColorExchange)));
    withSettings([this](ISettings& settings) {
        ui->bgrRecentColors->Load(settings);
        ui->penRecentColors->Load(settings);
    });
    // Both strips have just been read from the settings, so there is nothing to save yet.
    recentColorsChanged = false;
    connect(ui->bgrGradientEdit, SIGNAL(dataChanged()), this, SLOT(OnGrEditChanged()));

    BuildIconMenu(ui->btnBgrGradientType, std::vector<const char*>(std::begin(gradientIcons), std::end(gradientIcons)),
                  SLOT(OnGrTypeChanged()));
    BuildIconMenu(ui->btnPenStyle, iconsOf(kPenStyles), SLOT(OnPenStyle()));
    BuildIconMenu(ui->btnPenCapStyle, iconsOf(kCapStyles), SLOT(OnPenCapStyle()));
    BuildIconMenu(ui->btnPenJoinStyle, iconsOf(kJoinStyles), SLOT(OnPenJoinStyle()));

    connect(ui->btnBgrReverse, SIGNAL(toggled(bool)), this, SLOT(OnGrReverseChanged(bool)));
    connect(ui->chBgrDither, SIGNAL(toggled(bool)), this, SLOT(OnBgrDitherChanged(bool)));
    connect(ui->chBgrLayerAlign, SIGNAL(toggled(bool)), this, SLOT(OnBgrLayerAlignChanged(bool)));
    ui->vBgrGradientScale->setRange(10, 150);
    connect(ui->vBgrGradientScale, SIGNAL(valueChanged(int)), this, SLOT(OnBgrGradientScale(int)));
    ui->vBgrGradientRotate->setRange(-360, 360);
    connect(ui->vBgrGradientRotate, SIGNAL(valueChanged(double)), this, SLOT(OnBgrGradientRotate(double)));
    ui->vBgrOpacity->setUsedDefferedValueChanged(true);
    ui->vBgrOpacity->setRange(0, 100);
    connect(ui->vBgrOpacity, SIGNAL(finalizedValue(int)), this, SLOT(OnOpacityChanged(int)));
    ui->vBgrSmooth->setRange(0, 100);
    connect(ui->vBgrSmooth, SIGNAL(finalizedValue(int)), this, SLOT(OnGrSmoothChanged(int)));
    ui->vPenWidth->setUsedDefferedValueChanged(true);
    ui->vPenWidth->setRange(1, 1000);
    connect(ui->vPenWidth, SIGNAL(finalizedValue(int)), this, SLOT(OnPenWidthChanged(int)));

    // Set before currentChanged is connected, so OnTabChanged does not run during the setup.
    ui->tbFillMode->setCurrentIndex(0);
    connect(ui->tbFillMode, SIGNAL(currentChanged(int)), this, SLOT(OnTabChanged(int)));
    ParamsToUI();
}

// Without the blocked signals the slots would take the shown values for edits and store them
// rounded: a scale of 0.754 shows as 75 and would come back as 0.75.
void ShapesLayerUI::ParamsToUI()
{
    auto blocked = [](QWidget* w, auto set) {
        const bool old = w->blockSignals(true);
        set();
        w->blockSignals(old);
    };
    setBlocked(ui->rbBgrNone, params->fillMode == 0);
    setBlocked(ui->rbBgrSolidColor, params->fillMode == 1);
    setBlocked(ui->rbBgrGradient, params->fillMode == 2);
    showColor(ui->bnBgrSolidColor, params->fillColor);
    blocked(ui->bgrGradientEdit, [&] { ui->bgrGradientEdit->SetData(params->gradient); });
    const int type = params->overlay.type;
    // A type outside the table leaves the icon alone instead of reading past the array.
    if (type >= 0 && type < 5)
        Style::setStyleIcon(ui->btnBgrGradientType, gradientIcons[type], Style::nurvoShapeToolBtn, QSize(-1, -1));
    setBlocked(ui->btnBgrReverse, params->overlay.reverse);
    setBlocked(ui->chBgrDither, params->overlay.dither);
    setBlocked(ui->chBgrLayerAlign, params->alignWithLayer);
    // Rounded because products fall just short of whole numbers: 0.29 * 100.0 is 28.999..., which
    // a bare cast would show as 28.
    blocked(ui->vBgrGradientScale,
            [&] { ui->vBgrGradientScale->setValue(int(std::round(params->overlay.scale * 100.0))); });
    blocked(ui->vBgrGradientRotate, [&] { ui->vBgrGradientRotate->setValue(params->overlay.angle); });
    blocked(ui->vBgrOpacity, [&] { ui->vBgrOpacity->setValue(params->overlay.opacity); });
    blocked(ui->vBgrSmooth, [&] { ui->vBgrSmooth->setValue(params->gradient.smoothness); });
    setBlocked(ui->rbPenNone, params->penMode == 0);
    setBlocked(ui->rbPenSolidColor, params->penMode == 1);
    showColor(ui->bnPenSolidColor, params->penColor);
    showIconOfValue(ui->btnPenCapStyle, kCapStyles, params->capStyle);
    showIconOfValue(ui->btnPenJoinStyle, kJoinStyles, params->joinStyle);
    showIconOfValue(ui->btnPenStyle, kPenStyles, params->penStyle);
    blocked(ui->vPenWidth, [&] { ui->vPenWidth->setValue(params->penWidth); });
    // Comes last because what is enabled depends on the modes just shown.
    EnabledByFillMode();
}

// Enables only what has an effect in the chosen mode, and only on the current tab; the other tab
// gets its turn when OnTabChanged calls this again.
void ShapesLayerUI::EnabledByFillMode()
{
    using Widgets = std::initializer_list<QWidget*>;
    if (ui->tbFillMode->currentIndex() == 0) {
        const bool solid = params->fillMode == 1;
        // Of the modes OnFillModeClicked stores, only 2 passes this test.
        const bool gradient = params->fillMode > 1;
        for (QWidget* w : Widgets{ui->bgrColorPalette, ui->bnBgrSolidColor, ui->bgrRecentColors})
            w->setEnabled(solid);
        for (QWidget* w : Widgets{ui->bgrGradientEdit, ui->btnBgrGradientType, ui->btnBgrReverse, ui->chBgrDither,
                                  ui->chBgrLayerAlign, ui->sBgrGradientScale, ui->vBgrGradientScale,
                                  ui->sBgrGradientRotate, ui->vBgrGradientRotate, ui->vBgrSmooth})
            w->setEnabled(gradient);
        // The opacity applies to both a solid and a gradient fill, so it is off only when there is
        // no fill.
        ui->vBgrOpacity->setEnabled(solid || gradient);
    } else {
        const bool stroke = params->penMode != 0;
        for (QWidget* w : Widgets{ui->penColorPalette, ui->bnPenSolidColor, ui->penRecentColors, ui->vPenWidth,
                                  ui->btnPenCapStyle, ui->btnPenJoinStyle, ui->btnPenStyle})
            w->setEnabled(stroke);
    }
}

} // namespace Nurvo::Document
