// The main window's tools and view commands: which tool is current and what its switch does to
// the image window and the tool box, the brush-size keys, the selection and zoom commands, the
// before/after coupling of the navigator, and the window's own event handling.
#include "app/window/PluginUI.h"

#include "app/panels/ViewColor.h"
#include "app/window/HintText.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/window/ImageWindowLayout.h"
#include "dataview/navigator/Navigator.h"
#include "dataview/window/SplitPanel.h"
#include "document/workspace/EvalProgressBar.h"
#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ViewTransform.h"
#include "gui/colour/colorButton.h"
#include "gui/docking/RollupBox.h"
#include "services/input/Hotkeys.h"
#include "services/ImageScale.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleManager.h"

#include <QAction>
#include <QApplication>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Nurvo;

namespace {

// The ids are those of the rectangle, ellipse, freelines and polylines rows in buildToolRegistry.
bool isShapeSelection(int id) { return id >= 3 && id <= 6; }

// The shape that follows `id` when V cycles through the selection menu.
int nextShapeSelection(int id) { return id == 6 ? 3 : id + 1; }

bool hasDocument(const Document::WorkSpace& workSpace) { return bool(workSpace.Document()); }

// Escape with a modifier, such as Shift+Escape, does not count and goes on to its usual receiver.
bool isStopKey(const QKeyEvent* key) { return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier; }

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- tool switching ----------------------------------------------------------------------------

void PluginUI::setToolMode(int type, bool on)
{
    // An id that is not in toolPanel leaves the target at -1, and the call then ends as switching
    // every tool off.
    int target = -1;
    for (int i = 0; i < toolPanel.size() && target < 0; ++i)
        if (toolPanel[i].id == type)
            target = i;
    if (target < 0)
        on = false;

    // Releases the other entries before the target is taken up, so at most one entry is active
    // afterwards. The functions that look for the active entry stop at the first and rely on this.
    QObject* targetButton = on ? toolPanel[target].button : nullptr;
    for (int i = 0; i < toolPanel.size(); ++i) {
        sToolPanelEntry& entry = toolPanel[i];
        if (on && i == target)
            continue;
        // The shape selections share one button, which stays down when one replaces another.
        const bool keepShared = on && entry.menuAction && entry.button == targetButton;
        auto* button = qobject_cast<QAbstractButton*>(entry.button);
        // setChecked does not emit clicked, so releasing a button here does not come back through
        // toolClicked.
        if (button && button->isChecked() && !keepShared)
            button->setChecked(false);
        entry.active = false;
    }

    const bool document = hasDocument(workSpace);
    if (!on) {
        mainView->SetTool(nullptr);
        boxToolParams->hide();
        line_9->hide();
        // Undoes the lock that taking up a tool sets at the end of this function.
        if (document)
            mainView->SetMouseAutoSwitchTabs(true);
        return;
    }

    sToolPanelEntry& entry = toolPanel[target];
    entry.active = true;
    if (auto* button = qobject_cast<QAbstractButton*>(entry.button))
        button->setChecked(true);
    // Without a document the entry still becomes active and its button stays down, but the view
    // gets no tool. The bracket keys then do nothing, because keyPressEvent goes by the view's
    // tool and not by the active flag.
    mainView->SetTool(document ? entry.tool : nullptr);

    QWidget* panel = nullptr;
    if (entry.toolObject) {
        entry.toolObject->toolId = entry.id;
        panel = entry.toolObject->MakePropertyUI();
    }
    if (panel) {
        const auto* button = qobject_cast<QAbstractButton*>(entry.button);
        // The title comes from the button's tooltip. For the shared shape button, toolTrigger must
        // therefore set the new tooltip before it calls this function.
        boxToolParams->setText(makeHotkeyText(button ? button->toolTip() : QString(), {}));
        Style::StyleManager::SetIgnoreScaling(panel, true, false);
        panel->setFixedHeight(panel->sizeHint().height());
        // The tool keeps its panel; the box only shows it.
        boxToolParams->setContent(panel, false);
        boxToolParams->show();
        line_9->show();
        if (!boxToolParams->isExpanded())
            boxToolParams->setExpanded(true, false);
    } else {
        // Reached by the hand and zoom tools, which have no tool object, and by a tool that
        // returns no panel; the box of the previous tool must not stay up.
        boxToolParams->hide();
        line_9->hide();
    }

    if (document) {
        // A tool that changes the result works on the "Processing" tab.
        if (!entry.params.empty())
            mainView->SetSplitTabbedIndex(DataView::SplitMaster, true);
        // While a tool is held, moving the mouse must not change the tab under it.
        mainView->SetMouseAutoSwitchTabs(false);
    }
}

// The argument is the button's state after the click. A click on the button of the current tool
// arrives as false, and setToolMode then leaves the window without a tool.
void PluginUI::toolClicked(bool checked)
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    int type = 0;
    // The shared button stands for whichever shape is its menu's default action. With the ellipse
    // as default, the action's data gives id 4. Other buttons are looked up in toolPanel by
    // pointer.
    if (QMenu* menu = button->menu()) {
        QAction* action = menu->defaultAction();
        if (!action || !action->data().isValid())
            return;
        type = action->data().toInt();
        bool known = false;
        for (const sToolPanelEntry& entry : toolPanel)
            known = known || entry.id == type;
        if (!known)
            return;
    } else {
        const sToolPanelEntry* found = nullptr;
        for (const sToolPanelEntry& entry : toolPanel)
            if (!found && entry.button == button)
                found = &entry;
        if (!found)
            return;
        type = found->id;
    }
    setToolMode(type, checked);
}

// Runs when a shape is picked in the menu and when V triggers a shape's action. Both make the
// shape the button's new default, so the next plain click chooses it again.
void PluginUI::toolTrigger(QAction* action)
{
    if (!action)
        return;
    const int type = action->data().toInt();
    for (const sToolPanelEntry& entry : toolPanel) {
        if (entry.id != type)
            continue;
        auto* button = qobject_cast<QToolButton*>(entry.button);
        if (button) {
            if (QMenu* menu = button->menu())
                menu->setDefaultAction(action);
            button->setIcon(action->icon());
            // The order counts: setToolTip replaces the whole text, so the hotkey is dealt with
            // after it, and setToolMode below reads the tooltip for the title of the parameter
            // box.
            button->setToolTip(action->text());
            button->setStatusTip(action->statusTip());
            initTooltipHotkey(button);
        }
        // Passes true whatever the button's state, so choosing the shape that is already current
        // keeps it.
        setToolMode(type, true);
        return;
    }
}

void PluginUI::selectMenuExec()
{
    if (sender() != btnSelectMenu || !btnSelectMenu->menu())
        return;
    // Opens the menu just right of the button. For a button 30 pixels wide the last column is 29,
    // and the menu starts at 31, level with the button's top.
    const QPoint at = btnSelectMenu->mapToGlobal(QPoint(btnSelectMenu->width() - 1, 0)) + QPoint(2, 0);
    btnSelectMenu->menu()->exec(at);
}

// Moves from one shape selection to the next, in the order 3, 4, 5, 6 and back to 3. With another
// tool, or none, it takes up the shape the button shows.
void PluginUI::RotateSelectTool()
{
    // The menu's actions are live while the tool box is locked for a load, a save or a covering;
    // the tool must wait as the buttons do.
    if (!btnSelectMenu->isEnabled())
        return;
    for (const sToolPanelEntry& entry : toolPanel) {
        if (!entry.active)
            continue;
        if (!entry.toolObject || !isShapeSelection(entry.toolObject->toolId))
            break;
        const int next = nextShapeSelection(entry.toolObject->toolId);
        for (const sToolPanelEntry& other : toolPanel) {
            if (other.id == next) {
                // Triggering the action, and not calling setToolMode directly, also updates the
                // menu's check mark and the button's icon and texts through toolTrigger.
                if (other.menuAction)
                    other.menuAction->trigger();
                return;
            }
        }
        return;
    }
    // Reached when the current tool is not a shape selection or no tool is active.
    btnSelectMenu->click();
}

// Puts the active tool back to the values of the registry table, in the entry as well as in the
// tool. A tool without parameters is left alone.
void PluginUI::my_toolSetDefaults()
{
    for (sToolPanelEntry& entry : toolPanel) {
        if (!entry.active)
            continue;
        if (entry.toolObject && !entry.params.empty()) {
            entry.params = entry.defaults;
            entry.toolObject->toolId = entry.id;
            entry.toolObject->setToolParameters(entry.params);
        }
        return;
    }
}

// --- brush size --------------------------------------------------------------------------------

void PluginUI::updateBrushSize(int step)
{
    // The step is also the divisor below, so zero has to be turned away.
    if (step == 0)
        return;
    for (const sToolPanelEntry& entry : toolPanel) {
        if (!entry.active)
            continue;
        // The cast gives null for a tool that is not a ThreadTool and for the null tool object of
        // the hand and zoom tools, and the call then changes nothing.
        if (auto* brush = dynamic_cast<ThreadTool*>(entry.toolObject)) {
            int size = std::max(0, std::min(brush->PenSize() + step, brush->MaxSize()));
            // Rounds down to a multiple of the step after the clamp. From 52, a step of 5 gives 57
            // and then 55, and a step of -5 gives 47 and then 45. From 198 with a maximum of 200,
            // 203 is clamped to 200; from 3, a step of -5 ends at 0.
            size -= size % std::abs(step);
            brush->setPenSize(size);
        }
        return;
    }
}

void PluginUI::hotBrushDec() { updateBrushSize(-5); }

void PluginUI::hotBrushInc() { updateBrushSize(5); }

void PluginUI::keyPressEvent(QKeyEvent* event)
{
    // A key event arrives marked as accepted. Clearing that first lets the test at the end tell
    // whether a bracket key was used here or the base class should have the event.
    event->ignore();
    DataView::AbstractTool* current = mainView->Tool();
    bool brushCurrent = false;
    for (const sToolPanelEntry& entry : toolPanel)
        brushCurrent = brushCurrent || (current && entry.tool == current && dynamic_cast<ThreadTool*>(entry.toolObject));
    if (brushCurrent && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_BracketLeft) {
            hotBrushDec();
            event->accept();
        } else if (event->key() == Qt::Key_BracketRight) {
            hotBrushInc();
            event->accept();
        }
    }
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

// --- selection commands ------------------------------------------------------------------------

void PluginUI::DeSelect()
{
    // The hotkeys also fire while no image is open, hence the test here and in the two commands
    // below.
    if (hasDocument(workSpace))
        dataProvider.doSelectAction(Nurvo::Deselect);
}

void PluginUI::AllSelect()
{
    if (hasDocument(workSpace))
        dataProvider.doSelectAction(Nurvo::SelectAll);
}

void PluginUI::InverseSelect()
{
    if (hasDocument(workSpace))
        dataProvider.doSelectAction(Nurvo::SelectInverse);
}

// --- zoom --------------------------------------------------------------------------------------

void PluginUI::zoomIn() { mainView->SetImageZoom(ImageScale(mainView->ImageZoom()).ZoomIn(), true); }

void PluginUI::zoomOut() { mainView->SetImageZoom(ImageScale(mainView->ImageZoom()).ZoomOut(), true); }

// Only an image larger than the viewport is fitted. A smaller one gets the same Reset as
// zoomScaleToOne and is not enlarged to fill the view.
void PluginUI::zoomFitToView()
{
    if (mainView->BaseImageExist() && mainView->ImageLargerViewport())
        mainView->Fit2Viewport(false);
    else
        mainView->Reset();
}

void PluginUI::zoomScaleToOne() { mainView->Reset(); }

// Keeps a fitted image fitted when the view changes size. The old size tells whether the current
// zoom was a fit; a zoom the user chose differs from it and is left alone.
void PluginUI::refitWhenFitted(const QSize& oldSize)
{
    const GPU::FastViewport* view = mainView->ActiveViewport();
    // The first resize of a widget reports an old size of -1 by -1, from which no earlier fit can
    // be worked out.
    if (!view || !mainView->BaseImageExist() || oldSize.width() <= 0 || oldSize.height() <= 0)
        return;
    const Detail::SizeT<int> image = view->BaseImageSize();
    if (image.width <= 0 || image.height <= 0)
        return;
    // Fitted: the zoom is the one a fit gave the view at its old size, whichever command fitted
    // it (the hand's double click, the navigator's "Fit image", the first zoom).
    const double fit = GPU::ViewTransform::NormalizeScale(
        std::min(double(oldSize.height()) / image.height, double(oldSize.width()) / image.width), false);
    // Before normalising, an old view of 800 by 600 and an image of 1600 by 1000 give the smaller
    // of 0.6 and 0.5, so the image counts as fitted when its zoom is about 0.5.
    if (std::abs(mainView->ImageZoom() - fit) > 1e-6)
        return;
    // After the view has taken its new size, unless the user zoomed meanwhile.
    QTimer::singleShot(0, this, [this, fit] {
        if (mainView->BaseImageExist() && std::abs(mainView->ImageZoom() - fit) <= 1e-6)
            mainView->Fit2Viewport(false);
    });
}

void PluginUI::giveKeysToImageWindow()
{
    QWidget* view = mainView->ActiveViewport();
    (view ? view : static_cast<QWidget*>(mainView))->setFocus(Qt::OtherFocusReason);
}

// Queued by the first showEvent. The first call sets up the two tabs; a later one only sets the
// zoom again. With InitZoom set, even a large image starts through Reset and is not fitted.
void PluginUI::zoomInit()
{
    if (!splitViewReady) {
        splitViewReady = true;
        mainView->SetSplitMode(DataView::SplitTabs, mainView->SplitDirection());
        mainView->SetSplitTabbedIndex(DataView::SplitSlave, false);
        mainView->SetMouseAutoSwitchTabs(dataProvider.sourcePyramid.levelCount() > 0);
        // The image window translates the titles itself, also after a language switch.
        mainView->SetSplitTitles(DataView::SplitSlave, QStringLiteral(QT_TRANSLATE_NOOP("ImageWindow", "Original")));
        mainView->SetSplitTitles(DataView::SplitMaster, QStringLiteral(QT_TRANSLATE_NOOP("ImageWindow", "Processing")));
        initMainView();
        splitPanel->loadSettings();
    }
    NurvoApplication* app = nurvoApp();
    const bool atOne = app && app->settings.value(QStringLiteral("InitZoom"), false).toBool();
    if (!atOne && mainView->BaseImageExist() && mainView->ImageLargerViewport())
        mainView->Fit2Viewport(false);
    else
        mainView->Reset();
}

void PluginUI::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Showing the window again after it was hidden must not disturb the zoom the user has reached.
    if (shownBefore)
        return;
    shownBefore = true;
    // Waits for the event loop, so that the layout has given the view its size before zoomInit
    // compares the image with the viewport.
    QTimer::singleShot(0, this, SLOT(zoomInit()));
}

// The navigator shows the source picture only while the view is in tab mode on the original tab.
// In another split mode the index is not considered and the source is hidden.
void PluginUI::changeBeforeAfter(int tabIndex)
{
    const bool original = mainView->SplitMode() == DataView::SplitTabs && tabIndex == DataView::SplitSlave;
    mainNavigator->Viewport()->SetVisible(&dataProvider.sourcePyramid, original, true);
}

// --- window events -----------------------------------------------------------------------------

void PluginUI::showHint(const QString& tip)
{
    // Keeps the plain tip beside the HTML made from it, so the hint can be built again from its
    // source text.
    shownHint = tip;
    const QString html = paneHintText(tip);
    PLtextInfo->setHtml(html);
    PLtextInfo_2->setHtml(html);
}

bool PluginUI::event(QEvent* e)
{
    switch (e->type()) {
    // macOS sends this event when a file is opened with the program from the Finder or dropped on
    // its Dock icon.
    case QEvent::FileOpen: {
        const QString name = static_cast<QFileOpenEvent*>(e)->file();
        if (name.isEmpty())
            break;
        loadImage(name);
        e->accept();
        return true;
    }
    case QEvent::StatusTip: {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        // Qt sends an empty tip when the pointer leaves a widget. It is consumed without effect,
        // so the last hint stays readable in the panes.
        if (!tip.isEmpty())
            showHint(tip);
        e->accept();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // With an image open, a double click belongs to the tools and the default handling; it
        // offers a file only in an empty window.
        if (hasDocument(workSpace))
            break;
        // The widget is looked up by screen position because the event may have reached the window
        // from a child that ignored it. The test below also accepts children of the two areas,
        // such as their viewports.
        QWidget* under = QApplication::widgetAt(static_cast<QMouseEvent*>(e)->globalPos());
        const auto inside = [under](QWidget* area) { return under && (under == area || area->isAncestorOf(under)); };
        if (!inside(mainView) && !inside(mainNavigator))
            break;
        e->accept();
        // The open dialog is modal: it runs after this event has returned.
        loadImage(QString());
        return true;
    }
    default:
        break;
    }
    return QMainWindow::event(e);
}

// Ends a running colour pick and may be called when none is running. It restores the cursor, the
// button's look and the tool that was in use before.
void PluginUI::endColorPick()
{
    if (!pickTarget)
        return;
    pickTarget->unsetCursor();
    if (auto* button = qobject_cast<colorButton*>(pickTarget))
        button->setSelected(false);
    pickTarget = nullptr;
    // The eyedropper is not a tool to go back to, so only a different saved tool is set again; a
    // null one leaves the view without a tool.
    if (toolBeforePick != &eyeDropper) {
        mainView->SetTool(toolBeforePick);
        toolBeforePick = nullptr;
    }
}

// True only while the view shows the progress bar of a covering or of a file, and only for a
// widget of this window while it is active. An object that is not a widget, such as a QWindow that
// sees the same key first, is refused.
bool PluginUI::stopsWithEscape(QObject* watched) const
{
    const QWidget* shown = mainView->ProgressWidget();
    if (!shown || (shown != coveringProgressBar && shown != fileProgressBar))
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == this && isActiveWindow();
}

// The order of the checks matters: a running colour pick comes first, so Escape during a pick ends
// the pick and does not also stop a job.
bool PluginUI::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (pickTarget && watched != pickTarget) {
        bool ends = false;
        switch (type) {
        case QEvent::MouseButtonPress: {
            // Clicks in the image pick the colour; clicks on the colour controls move the pick.
            auto* widget = qobject_cast<QWidget*>(watched);
            // A press on anything but the image, the navigator or a colour control ends the pick.
            // The press itself is not consumed, so the button under it still works.
            ends = widget && widget != mainView->ActiveViewport() && widget != mainView &&
                   widget != mainNavigator->Viewport() && widget != mainNavigator &&
                   !qobject_cast<colorButton*>(widget) && !qobject_cast<ViewColor*>(widget);
            break;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::ActivationChange:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            ends = true;
            break;
        case QEvent::KeyPress:
            // A modifier pressed alone keeps the pick alive, so a key combination does not end it
            // before its main key is down.
            ends = !isModifierKey(static_cast<QKeyEvent*>(e)->key());
            break;
        default:
            break;
        }
        if (ends) {
            endColorPick();
            // Only Escape is used up by ending the pick; another key goes on to do its normal
            // work.
            if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                return true;
        }
    }

    // Escape stops the window's own covering, load or save as the progress row's Cancel does:
    // the job has taken the tool away and no shortcut holds the key, so it would reach nothing.
    // A modal dialog or a popup keeps its Escape, and with no job running the key goes on to the
    // tools. A repeat, or another press while the job ends, only sets the same cancel flag again.
    if (type == QEvent::KeyPress && isStopKey(static_cast<QKeyEvent*>(e)) && stopsWithEscape(watched)) {
        OnStopActionTriggered(false);
        e->accept();
        return true;
    }

    // The filter sees the resize before the viewport handles it, which is why refitWhenFitted puts
    // off the new fit.
    if (type == QEvent::Resize && watched == mainView->ActiveViewport())
        refitWhenFitted(static_cast<QResizeEvent*>(e)->oldSize());

    // A double click on the hand button fits the image, one on the zoom button calls
    // zoomScaleToOne. The first click has already switched the tool; swallowing the double click
    // keeps the button from being pressed a second time, which would release the tool again.
    if (type == QEvent::MouseButtonDblClick && (watched == btnHandTool || watched == btnZoomTool)) {
        QTimer::singleShot(0, this, watched == btnHandTool ? SLOT(zoomFitToView()) : SLOT(zoomScaleToOne()));
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}
