// The covering run as one undoable step, the window's busy state, the stop command, closing and
// undo/redo of the main window.
#include "app/window/PluginUI.h"
#include "base/EventLoop.h"

#include "dataview/window/ImageWindow.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/workspace/EvalProgressBar.h"
#include "document/workspace/WorkJobContext.h"
#include "gui/dialogs/WarningDlg.h"
#include "gui/dialogs/WindowHelpers.h"
#include "services/app/AppVars.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace Nurvo;

namespace {

// The history's name of a covering step.
const QString kCoveringStep = QStringLiteral("Process Filter");

// Polling period of the GUI thread while the covering job works.
constexpr unsigned long kPollMs = 50;

void processWithoutInput() { processEventsWithoutInput(); }

} // namespace

DataView::AbstractTool* PluginUI::activeTool() const
{
    for (const sToolPanelEntry& entry : toolPanel)
        if (entry.active)
            return entry.tool;
    return nullptr;
}

void PluginUI::run()
{
    if (!workSpace.Document() || runBusy)
        return;
    runBusy = true;

    // A selection tool fills its mask on its own thread after the mouse is released, while the
    // outline already shows: the covering waits for that job, so it covers what the user drew.
    if (auto* toolJob = dynamic_cast<Document::WorkJobContext*>(activeTool()))
        if (toolJob->JobInProcessing())
            toolJob->WaitEndProcessing(true);

    if (!dataProvider.maskmap(coveringJob.mask)) {
        QMessageBox::information(this, AppVars::titleWithVersion(),
                                 QCoreApplication::translate("Tessavane", "Select mask is not presented..."),
                                 QMessageBox::Ok);
        runBusy = false;
        return;
    }

    setEnableGui(false, true);
    mainView->SetTool(nullptr);
    processWithoutInput();

    workSpace.BeginTransaction(kCoveringStep, QString(), 10);

    coveringJob.sourcePlane = dataProvider.sourceAsPlane();
    const DataStorage::PixelPlane* target = dataProvider.result();
    coveringJob.layerPlane = target ? *target : DataStorage::PixelPlane();
    coveringJob.texture = dataProvider.recoloredTexture;
    coveringJob.runFlags = doProcess::RunCover;
    coveringJob.errorText.clear();
    fromScreenTo(coveringJob.options);

    bool succeeded = false;
    if (coveringJob.initParamData()) {
        mainView->SetProgressWidget(coveringProgressBar, 0);
        coveringJob.progress.reset(); // leaves a record in simple mode alone
        coveringJob.begin(QThread::InheritPriority);
        processWithoutInput();
        // All events: the user may stop the job, close the window or use the menus meanwhile.
        while (coveringJob.isRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(kPollMs);
        }
        // Returns at once; orders the job's writes before the reads below.
        coveringJob.finish();
        processWithoutInput();
        succeeded = !coveringJob.progress.isCanceled() && coveringJob.errorText.isEmpty();
        mainView->SetProgressWidget(nullptr, 0);
    }

    setEnableGui(true, true);
    mainView->SetTool(activeTool());

    DataStorage::PixelPlane* layer = nullptr;
    unsigned layerId = 0;
    if (succeeded) {
        const std::vector<unsigned>& ids = workSpace.GetActiveLayers().ids;
        layerId = ids.size() == 1 ? ids.front() : 0;
        layer = workSpace.rwRasterLayerPlane(layerId, -1);
    }
    if (layer) {
        const DataStorage::PixelPlane& result = dataProvider.resultPlane;
        DataStorage::copy(*layer, result, layer->channelSet(DataStorage::FilterAll),
                          Detail::RectT<int>(0, 0, result.width(), result.height()), Detail::PointT<int>(0, 0));
        workSpace.InvalidateLayer(layerId, true);
        workSpace.Commit();
        resultReady = true;
        resultSaved = false;
        mainView->SetSplitTabbedIndex(DataView::SplitMaster, true);
    } else {
        workSpace.Rollback();
        // A cancelled run leaves no text and shows nothing.
        if (!coveringJob.errorText.isEmpty() && !closeAfterRun)
            QMessageBox::critical(this, AppVars::titleWithVersion(), coveringJob.errorText, QMessageBox::Ok);
    }
    runBusy = false;
    if (closeAfterRun) {
        // The run is over and rolled back: the close goes on as any other, save question included.
        closeAfterRun = false;
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                close();
        });
    }
}

void PluginUI::setEnableGui(bool enable, bool panels)
{
    Q_UNUSED(panels) // every caller locks the panels with the rest
    if (enable == controlsEnabled)
        return;
    controlsEnabled = enable;
    QWidget* const locked[] = {serviceTopPanel, pageParams, toolsPanel};
    if (enable) {
        unsetCursor();
        for (QWidget* w : locked)
            w->unsetCursor();
    } else {
        setCursor(Qt::WaitCursor);
        // The panels keep an arrow: they are visibly locked rather than busy.
        for (QWidget* w : locked)
            w->setCursor(Qt::ArrowCursor);
    }
    for (QWidget* w : locked)
        w->setEnabled(enable);
    actionSet->setMenuState(enable ? TPalvorineActionSet::MenuIdle : TPalvorineActionSet::MenuBusyCancel);
}

void PluginUI::checkAndWaitTransaction(bool cancel)
{
    if (!coveringJob.isRunning())
        return;
    if (cancel)
        coveringJob.setCancel();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    do {
        QThread::msleep(kPollMs);
        processWithoutInput();
    } while (coveringJob.isRunning());
    coveringJob.takeOver();
    QApplication::restoreOverrideCursor();
}

void PluginUI::OnStopActionTriggered(bool)
{
    // The stop command acts as the cancel button of whichever progress panel is shown.
    if (auto* bar = qobject_cast<Document::EvalProgressBar*>(mainView->ProgressWidget()))
        bar->buttonClick();
}

void PluginUI::closeEvent(QCloseEvent* event)
{
    closing = true;
    if (closeQuest()) {
        event->accept();
        QCoreApplication::quit();
    } else {
        event->ignore();
    }
    closing = false;
}

bool PluginUI::closeQuest()
{
    if (!workSpace.Document())
        return true;
    // A run counts from its start to its commit: between the job's end and the commit a close
    // would otherwise go on as if there were no result to offer for saving.
    if ((runBusy || coveringJob.isRunning()) && !coveringJob.progress.isCanceled()) {
        const int answer = GUI::WarningDlg::MsgBox(
            this, QCoreApplication::translate("QApplication", "Interrupt image processing?"),
            QCoreApplication::translate("QApplication", "Warning"));
        if (answer == QDialogButtonBox::Yes) {
            coveringJob.setCancel();
            closeAfterRun = true;
        }
        // Refused for now: the run still holds its transaction.
        return false;
    }
    if (loadThread && loadThread->isRunning()) {
        fileProgress->setCanceled();
        loadThread->finish();
    }
    if (saveThread && saveThread->isRunning())
        saveThread->finish();
    return checkReadyAndQuest();
}

bool PluginUI::historyHoldsCovering() const
{
    const Document::UndoRedo* group = workSpace.History().ActiveGroup();
    if (!group)
        return false;
    // The position decides, not the length: steps undone lie beyond it.
    for (int i = std::min(group->position, int(group->steps.size()) - 1); i >= 0; --i) {
        const Document::UndoRedo::DataHolder& step = group->steps[size_t(i)];
        if (step.kind == Document::UndoRedo::StepOpen)
            return false;
        if (step.name == kCoveringStep)
            return true;
    }
    return false;
}

bool PluginUI::checkReadyAndQuest()
{
    // Undoing every covering gives back the document as it was opened: nothing to save.
    if (!resultReady || resultSaved || !historyHoldsCovering())
        return true;
    switch (GUI::askSaveChanges(this, fileName)) {
    case QMessageBox::Save:
        return saveImageAndWait();
    case QMessageBox::Discard:
        checkAndWaitTransaction(true);
        return true;
    default:
        return false;
    }
}

void PluginUI::undo()
{
    if (dataProvider.canUndo())
        dataProvider.undo();
}

void PluginUI::redo()
{
    if (dataProvider.canRedo())
        dataProvider.redo();
}

void PluginUI::checkUndoRedo()
{
    btnUndo->setEnabled(dataProvider.canUndo());
    btnRedo->setEnabled(dataProvider.canRedo());
}

void PluginUI::OnWorkSpaceBusyChanged()
{
    const bool busy = (workSpace.BusyMode() & Document::BusyLocksControls) != 0;
    if (busy == workSpaceLocked)
        return;
    workSpaceLocked = busy;
    setEnableGui(!busy, true);
}

void PluginUI::OnWorkSpaceChanges(int changes)
{
    // A delivered selection change is what a shape-selection tool follows.
    if ((changes & Document::WSC_Deliver) && (changes & Document::WSC_SelectionChanges)) {
        for (const sToolPanelEntry& entry : toolPanel) {
            if (!entry.active)
                continue;
            if (auto* shape = dynamic_cast<ShapeSelectionTool*>(entry.toolObject))
                shape->OnWorkSpaceChanges(changes);
            break;
        }
    }
    if (changes & Document::WSC_History)
        checkUndoRedo();
    // Settled selections only: a stroke changes the pixels many times before its step.
    constexpr unsigned settled = Document::WSC_SelectionChanges | Document::WSC_DocumentReplaced | Document::WSC_History;
    if ((changes & settled) && !workSpace.InTransaction())
        updateImageHint();
}
