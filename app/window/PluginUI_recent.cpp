// The main window's commands that hand work on: the recent-files list and its menu, files
// dropped onto the window, the print layout view and publishing the covered result.
#include "app/window/PluginUI.h"
#include "app/window/FileErrorBox.h"
#include "base/EventLoop.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "fileformat/core/FileFormatManager.h"
#include "print/panel/PrintFilterCommon.h"
#include "publish/dialog/PublishDialog.h"
#include "services/input/Hotkeys.h"
#include "services/app/NurvoApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>

using namespace Nurvo;

namespace {

const char kRecentFiles[] = "recentFiles";
const char kRecentCount[] = "recentCount";
constexpr int kRecentKept = 30;
constexpr int kRecentShown = 10;
// The right column's own width (the form's).
constexpr int kRightColumnWidth = 290;

QStringList recentFiles()
{
    NurvoApplication* app = nurvoApp();
    return app ? app->settings.value(QLatin1String(kRecentFiles)).toStringList() : QStringList();
}

} // namespace

void PluginUI::addRecentFile(const QString& path)
{
    QStringList list = recentFiles();
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i) == path || !QFileInfo(list.at(i)).isFile())
            list.removeAt(i);
    }
    list.append(path);
    if (list.size() > kRecentKept)
        list.erase(list.begin(), list.end() - kRecentKept);
    if (NurvoApplication* app = nurvoApp())
        app->settings.setValue(QLatin1String(kRecentFiles), list);
    recentMenuValid = false;
}

void PluginUI::dropRecentFile(const QString& path)
{
    QStringList list = recentFiles();
    if (!list.removeAll(path))
        return;
    if (NurvoApplication* app = nurvoApp())
        app->settings.setValue(QLatin1String(kRecentFiles), list);
    recentMenuValid = false;
}

QMenu* PluginUI::recentFilesMenu()
{
    NurvoApplication* app = nurvoApp();
    const int count = app ? app->settings.value(QLatin1String(kRecentCount), kRecentShown).toInt() : kRecentShown;
    if (recentMenu && recentMenuValid && recentMenuCount == count)
        return recentMenu;
    recentMenuCount = count;
    recentMenuValid = true;
    if (recentMenu)
        recentMenu->clear();
    else
        recentMenu = new QMenu(this);

    const QStringList list = recentFiles();
    for (int i = 0; i < count && i < list.size(); ++i) {
        const QString& path = list.at(list.size() - 1 - i);
        QAction* entry = recentMenu->addAction(path);
        entry->setData(path);
        connect(entry, SIGNAL(triggered()), this, SLOT(OnOpenRecentTriggered()));
    }
    recentMenu->setEnabled(!list.isEmpty());
    return recentMenu;
}

void PluginUI::OnOpenRecentTriggered()
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry)
        return;
    const QString path = entry->data().toString();
    if (!QFileInfo(path).isFile() && !loadBusy && !saveBusy) {
        // A file that has gone since is said so and leaves the list; the open dialog follows.
        dropRecentFile(path);
        showFileErrorBox(this, tr("The file no longer exists."), path);
    }
    loadImage(path);
}

void PluginUI::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu bar sits above the top panel here, so the position is mapped into the panel.
    QWidget* child = serviceTopPanel->childAt(serviceTopPanel->mapFrom(this, event->pos()));
    if (child == btnFileLoad && btnFileLoad->isEnabled()) {
        recentFilesMenu()->exec(event->globalPos());
        event->accept();
        return;
    }
    QMainWindow::contextMenuEvent(event);
}

bool PluginUI::shouldAcceptDrop(const QMimeData* data) const
{
    if (!data || !formatManager)
        return false;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || urls.front().scheme() != QLatin1String("file"))
        return false;
    const QString suffix = QFileInfo(urls.front().toLocalFile()).suffix();
    return formatManager->IsSupportedExtension(suffix, Document::FileFormat::FileFormatManager::ActionLoad);
}

void PluginUI::processURLS(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls())
        paths << url.toLocalFile();
    if (!paths.isEmpty())
        loadImage(paths.front());
}

void PluginUI::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PluginUI::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && shouldAcceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PluginUI::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void PluginUI::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls() && shouldAcceptDrop(event->mimeData())) {
        processURLS(event->mimeData());
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

bool PluginUI::makeResultCurrent()
{
    if (!resultReady) {
        run();
        checkAndWaitTransaction(false);
    }
    return resultReady && dataProvider.result();
}

void PluginUI::my_btnPrint_clicked()
{
    if (printBusy)
        return;
    printBusy = true;
    if (!workSpace.Document()) {
        printBusy = false;
        return;
    }
    if (!makeResultCurrent()) {
        printBusy = false;
        return;
    }
    // printBusy stays set until the panel closes.
    QTimer::singleShot(0, this, SLOT(my_PrintDlg_called()));
}

void PluginUI::my_PrintDlg_called()
{
    const DataStorage::PixelPlane* result = dataProvider.result();
    if (!result) {
        printBusy = false;
        return;
    }
    setAcceptDrops(false);
    const DataStorage::DataPyramid pyramid(*result);

    printSavedSplitMode = mainView->SplitMode();
    printSavedSplitTab = mainView->SplitTabbedIndex();
    printSavedTool = mainView->Tool();
    mainView->SetTool(nullptr);
    mainView->SetSplitMode(DataView::SplitSingle, mainView->SplitDirection());

    serviceTopPanel->setEnabled(false);
    toolsPanel->hide();
    processEventsWithoutInput();

    setEnableHotkeys(false, {QStringLiteral("Help"), QStringLiteral("About"), QStringLiteral("Zoom In"),
                             QStringLiteral("Zoom Out")});

    workSpace.SetImageWindow(nullptr);
    workSpace.SetNavigator(nullptr);
    mainView->SetNavigator(mainNavigator);

    if (!printCore) {
        printCore = new PrintFilterCommon(this);
        printPage = printCore->MakePropertyUI(true, true);
        printPage->setFixedHeight(printPage->sizeHint().height());
        connect(printCore, SIGNAL(CloseClicked()), this, SLOT(my_PrintDlg_closed()));
        // After the panel has retranslated itself.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
                connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(fitColumnToPrintPanel()),
                        Qt::QueuedConnection);
        }
    }

    if (DataView::Assistant* assistant = mainView->GetAssistantRW()) {
        assistant->SetRulersDPI(getImageDpi(imageMetaData));
        assistant->SetRulersEnabled(true);
    }
    printCore->SetDocumentName(fileName);
    printCore->OnConnect(pyramid, mainView, mainNavigator);
    printCore->ParamsToUI();

    stackedParams->addWidget(printPage);
    stackedParams->setCurrentWidget(printPage);
    fitColumnToPrintPanel();
    QTimer::singleShot(0, this, SLOT(zoomFitToView()));
}

void PluginUI::my_PrintDlg_closed()
{
    if (printCore)
        printCore->OnDisconnect();
    if (DataView::Assistant* assistant = mainView->GetAssistantRW())
        assistant->SetRulersEnabled(false);

    stackedParams->setCurrentWidget(pageParams);
    if (printPage)
        stackedParams->removeWidget(printPage);
    fitColumnToPrintPanel();

    setEnableHotkeys(true, {});

    serviceTopPanel->setEnabled(true);
    toolsPanel->show();

    mainView->SetSplitMode(DataView::eSplitMode(printSavedSplitMode), mainView->SplitDirection());
    mainView->SetSplitTabbedIndex(DataView::eSplitIndex(printSavedSplitTab), true);
    mainView->SetNavigator(nullptr);
    workSpace.SetNavigator(mainNavigator);
    workSpace.SetImageWindow(mainView);
    // The navigator shows one main picture at a time: the photo took the document's place when
    // the work space let go of it and the sheet went, and the document comes back hidden under
    // it. The shown tab decides again which of the two the navigator shows.
    changeBeforeAfter(mainView->SplitTabbedIndex());

    if (printSavedTool)
        mainView->SetTool(printSavedTool);
    printSavedTool = nullptr;
    // The panel took the keyboard with it, and Qt handed it to the next field, the texture angle,
    // where arrow keys and digits would change the angle instead of reaching the picture.
    giveKeysToImageWindow();

    setAcceptDrops(true);
    printBusy = false;
}

void PluginUI::fitColumnToPrintPanel()
{
    int width = kRightColumnWidth;
    if (printPage && stackedParams->currentWidget() == printPage) {
        // What the column holds besides the panel: its frame, the scroll area's margins and
        // scroll bar.
        const int around =
            frameRight->width() - scrollArea->width() + scrollArea->verticalScrollBar()->sizeHint().width();
        width = std::max(width, printPage->minimumSizeHint().width() + around);
    }
    frameRight->setFixedWidth(width);
    stackedWidget->setFixedWidth(width);
}

void PluginUI::disconnectPrintPanel()
{
    if (printCore && printPage && stackedParams->currentWidget() == printPage)
        printCore->OnDisconnect();
}

void PluginUI::OnPublishClicked(const QString& service)
{
    static bool busy = false;
    if (busy)
        return;
    const QScopedValueRollback<bool> guard(busy, true);
    if (!workSpace.Document() || !makeResultCurrent())
        return;
    const DataStorage::PixelPlane* result = dataProvider.result();
    // The dialog keeps the pyramid by address: it lives here until the dialog has returned.
    const DataStorage::DataPyramid pyramid(*result);
    if (Publish::PublishDialog* dialog = Publish::MakePublishDialog(service, this)) {
        dialog->SetDataSource(imageMetaData, pyramid);
        dialog->exec();
        dialog->deleteLater();
    }
}
