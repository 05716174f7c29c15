// Opening an image file as the window's document and writing the covered result to a file,
// each on a worker thread of its own while the window keeps painting.
#include "app/window/PluginUI.h"
#include "app/window/FileErrorBox.h"
#include "app/window/FileErrorText.h"
#include "base/EventLoop.h"

#include "dataview/window/ImageWindow.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/workspace/EvalProgressBar.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "gui/docking/RollupBar.h"
#include "services/app/NurvoApplication.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>

using namespace Nurvo;
using Nurvo::Document::FileFormat::FileFormatManager;

namespace {

const QString kCurrentLoadPath = QStringLiteral("currentLoadPath");
// Polling period of saveImageAndWait.
constexpr unsigned long kSavePollMs = 50;

QString currentLoadPath()
{
    NurvoApplication* app = nurvoApp();
    return app ? app->settings.value(kCurrentLoadPath).toString() : QString();
}

void setCurrentLoadPath(const QString& path)
{
    if (NurvoApplication* app = nurvoApp())
        app->settings.setValue(kCurrentLoadPath, path);
}

// The last file's path for the save dialog: a suffix that no saving format takes (a camera
// RAW file) becomes "tif".
QString proposedSaveName(const QString& path, const FileFormatManager& manager)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty() || manager.IsSupportedExtension(info.suffix(), FileFormatManager::ActionSave))
        return path;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? path : path.left(path.size() - name.size() + dot);
    return stem + QStringLiteral(".tif");
}

} // namespace

void PluginUI::setUpFileThreads()
{
    fileProgress = new progressObject(this);
    fileProgressBar = new Document::EvalProgressBar(fileProgress, mainView);
    fileProgressBar->setCursor(Qt::ArrowCursor);
    // Direct: the flag is set at once, even while the GUI thread polls a running save.
    connect(fileProgressBar, SIGNAL(Canceled()), fileProgress, SLOT(setCanceled()), Qt::DirectConnection);

    loadThread = new FileLoadThread(this);
    saveThread = new FileSaveThread(this);
    connect(loadThread, SIGNAL(finished()), this, SLOT(loadFinishEvent()), Qt::QueuedConnection);
    connect(saveThread, SIGNAL(finished()), this, SLOT(saveFinishEvent()), Qt::QueuedConnection);
}

void PluginUI::cancelAndWaitForFileThreads()
{
    for (HandOverThread* thread : {static_cast<HandOverThread*>(loadThread), static_cast<HandOverThread*>(saveThread)}) {
        if (!thread)
            continue;
        // The window is going: a finish slot must not run on it, and the work space's own
        // teardown still delivers events.
        thread->disconnect(this);
        if (thread->isRunning()) {
            fileProgress->setCanceled();
            thread->wait();
        }
        thread->takeOver();
    }
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void PluginUI::startFileWork()
{
    setEnableGui(false, true);
    mainView->SetTool(nullptr);
    fileProgress->reset(); // leaves a record in simple mode alone
    mainView->SetProgressWidget(fileProgressBar, 1000);
}

void PluginUI::endFileWork()
{
    setEnableGui(true, true);
    mainView->SetTool(activeTool());
}

void PluginUI::my_btnFileLoad_clicked() { loadImage(QString()); }

void PluginUI::my_btnFileSave_clicked() { saveImage(); }

void PluginUI::loadImage(const QString& name)
{
    // The format manager runs one operation at a time, and the save dialog shares the open
    // dialog: no load starts while a save is under way.
    if (loadBusy || saveBusy)
        return;
    loadBusy = true;

    if (!topRollup->isExpanded() && topRollup->popupFrame() && topRollup->popupFrame()->isVisible()) {
        topRollup->hidePopup();
        processEventsWithoutInput();
    }

    if (workSpace.Document() && !checkReadyAndQuest()) {
        loadBusy = false;
        return;
    }

    QString path = name;
    const QFileInfo given(path);
    if (path.isEmpty() || !given.exists() || given.isDir()) {
        const QStringList chosen = formatManager->GetOpenFileNames(this, currentLoadPath(), true);
        path = chosen.size() == 1 ? chosen.front() : QString();
        activateWindow();
    }
    if (path.isEmpty()) {
        loadBusy = false;
        return;
    }

    // The name becomes a recent file and the save proposal only once it has opened.
    startFileWork();
    loadThread->fileName = path;
    loadThread->formatManager = formatManager;
    loadThread->dataProvider = &dataProvider;
    loadThread->progress = fileProgress;
    loadThread->result = false;
    loadThread->keptLab = dataProvider.labPlane;
    loadThread->begin(QThread::InheritPriority);
}

void PluginUI::loadFinishEvent()
{
    mainView->SetProgressWidget(nullptr, 1000);

    loadThread->takeOver();
    QString error;
    bool managerError = false; // the format manager's text, not one of the thread's own
    QString warning;
    const Document::SnapshotInfo* snapshot = loadThread->currentSnapshot();
    if (loadThread->result && !fileProgress->isCanceled() && snapshot && snapshot->document) {
        warning = loadThread->warningText;
        loadThread->progress = nullptr;
        fileName = QFileInfo(loadThread->fileName).fileName();
        addRecentFile(loadThread->fileName);
        setCurrentLoadPath(loadThread->fileName);

        const Document::DocumentData& document = *snapshot->document;
        imageMetaData = document.GetMetaData();
        const Document::ActiveLayers& active = document.GetActiveLayers();
        const Document::shared_ptr<Document::Layer>& layer =
            document.GetLayer(active.ids.size() == 1 ? active.ids.front() : 0);
        dataProvider.sourcePyramid = layer ? layer->RasterPlane() : DataStorage::PixelPlane();
        dataProvider.sourcePyramid.setProfile(document.GetProfile());

        workSpace.SetDocuments(loadThread->snapshots, fileName, true);
        btnUndo->setEnabled(dataProvider.canUndo());
        btnRedo->setEnabled(dataProvider.canRedo());

        // The job's conversions were built for the previous image.
        coveringJob.sourceFormat = DataStorage::PixelFormat();
        coveringJob.toWork.reset();
        coveringJob.fromWork.reset();

        resultReady = false;
        resultSaved = false;

        btnShare->setEnabled(true);
        actionSet->fileSaveAction()->setEnabled(true);
        actionSet->printAction()->setEnabled(true);
        actionSet->runAction()->setEnabled(true);
        btnStrokeLoad->setEnabled(true);
        btnStrokeSave->setEnabled(true);

        makeWindowTitle();
        QTimer::singleShot(0, this, SLOT(zoomInit()));
        mainView->SetSplitTabbedIndex(DataView::SplitMaster, true);
        // With a tool at work the mouse belongs to it.
        mainView->SetMouseAutoSwitchTabs(activeTool() == nullptr);
    } else {
        error = loadThread->errorText;
        managerError = !error.isEmpty() && error == formatManager->LastError();
        if (error.isEmpty())
            error = FileLoadThread::tr("Error file loading");
        loadThread->progress = nullptr;
        dataProvider.labPlane = loadThread->keptLab;
    }
    loadThread->keptLab = DataStorage::PixelPlane();

    endFileWork();
    if (!error.isEmpty()) {
        const FileErrorText shown = managerError ? FileErrorText::explain(error, loadThread->fileName, FileErrorText::Reading)
                                                 : FileErrorText{error, QString()};
        showFileErrorBox(this, shown.text, loadThread->fileName, shown.detail);
    }
    // The document is open: the user learns that part of it could not be read.
    if (!warning.isEmpty())
        showFileErrorBox(this, warning, loadThread->fileName);

    loadThread->snapshots.clear();
    loadBusy = false;
}

void PluginUI::saveImage()
{
    // The format manager runs one operation at a time, so no save starts while a load reads.
    if (saveBusy || loadThread->isRunning())
        return;
    saveBusy = true;

    if (!workSpace.Document()) {
        saveBusy = false;
        return;
    }
    if (!resultReady) {
        run();
        checkAndWaitTransaction(false);
        if (!resultReady) {
            saveBusy = false;
            return;
        }
    }

    const DataStorage::PixelPlane* result = dataProvider.result();
    if (!result) {
        saveBusy = false;
        return;
    }
    const DataStorage::PixelPlane plane = *result;
    const FileFormatManager::SaveOptionsPtr options =
        formatManager->GetSaveOptions(this, proposedSaveName(currentLoadPath(), *formatManager), plane, imageMetaData);
    activateWindow();
    if (!options) {
        // saveImageAndWait learns of the cancel from the flag.
        fileProgress->setCanceled();
        saveBusy = false;
        return;
    }

    startFileWork();
    saveThread->formatManager = formatManager;
    saveThread->saveOptions = options;
    saveThread->progress = fileProgress;
    saveThread->result = false;
    saveThread->begin(QThread::InheritPriority);
}

void PluginUI::saveFinishEvent()
{
    mainView->SetProgressWidget(nullptr, 1000);

    saveThread->takeOver();
    const bool canceled = fileProgress->isCanceled();
    if (saveThread->result && !canceled) {
        setCurrentLoadPath(formatManager->SavedFileName());
        resultSaved = true;
    } else if (!canceled) {
        const QString target = saveThread->saveOptions ? saveThread->saveOptions->fileName : QString();
        const FileErrorText shown = FileErrorText::explain(formatManager->LastError(), target, FileErrorText::Writing,
                                                           formatManager->LastSystemError());
        showFileErrorBox(this, shown.text, target, shown.detail);
    }

    saveThread->saveOptions.reset();
    saveThread->progress = nullptr;
    endFileWork();
    saveBusy = false;
}

bool PluginUI::saveImageAndWait()
{
    // A save already under way is not the one asked for here.
    if (saveBusy)
        return false;
    // Only a write that went through counts: the caller lets the result go on true.
    saveThread->result = false;
    saveImage();
    processEventsWithoutInput();
    while (saveThread->isRunning()) {
        QThread::msleep(kSavePollMs);
        processEventsWithoutInput();
    }
    // The finish slot is queued; it may still be pending when the thread is seen stopped.
    processEventsWithoutInput();
    saveThread->takeOver();
    return saveThread->result && !fileProgress->isCanceled();
}

Detail::PointT<double> PluginUI::getImageDpi(const Document::shared_ptr<Document::MetaData>& metaData)
{
    const Document::shared_ptr<Document::MetaDataSection>& std =
        metaData ? metaData->GetSection("/STD") : Document::nullHolder<Document::MetaDataSection>();
    if (std && std->IsExistValue("ResolutionUnit") && std->IsExistValue("XResolution") &&
        std->IsExistValue("YResolution")) {
        const int unit = std->GetValue("ResolutionUnit").toInt();
        const int x = std->GetValue("XResolution").toInt();
        const int y = std->GetValue("YResolution").toInt();
        if (unit == 2 && x > 71 && y > 71)
            return Detail::PointT<double>(x, y);
        if (unit == 3 && x >= 28 && y >= 28)
            return Detail::PointT<double>(x * 2.54, y * 2.54);
    }
    // A paint device's physical resolution, as the window's metrics give it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return Detail::PointT<double>(72, 72);
    return Detail::PointT<double>(qRound(screen->physicalDotsPerInchX()), qRound(screen->physicalDotsPerInchY()));
}
