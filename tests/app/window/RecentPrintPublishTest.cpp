// The window's hand-over commands on the real window: the recent-files list and its menu,
// files dropped through the window system's drag path, the print layout view and publishing.
#include "EditorTestSupport.h"

#include "datastorage/pyramid/PyramidDataMovement.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "gui/params/GuiTestSupport.h"
#include "print/panel/PrintFilterCommon.h"
#include "print/job/PrintJob.h"
#include "print/layout/PrintPlacementTool.h"
#include "print/PrintTestSupport.h"
#include "publish/dialog/PublishDialog.h"
#include "services/input/Hotkeys.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace {

using namespace Nurvo::Test;

// What the publish factory was asked and what its dialog was handed before it ran.
struct PublishRecord
{
    QStringList services;
    bool answer = false; // the factory makes a dialog
    int runs = 0;
    const void* metaData = nullptr;
    std::vector<unsigned char> pixels;
    SizeT<int> size;
};
PublishRecord g_publish;

// A publisher for every name while the case wants one: it notes what it was given and closes.
class RecordingPublishDialog : public Nurvo::Publish::PublishDialog
{
public:
    using PublishDialog::PublishDialog;
    int exec() override
    {
        ++g_publish.runs;
        g_publish.metaData = metaData.get();
        if (sourcePyramid) {
            const PixelPlane plane = Nurvo::DataStorage::planeOf(*sourcePyramid);
            g_publish.size = plane.size();
            g_publish.pixels = bytesOf(plane);
        }
        return Rejected;
    }
};

} // namespace

// Replaces the build's factory (which knows no service yet) in this test program only.
namespace Nurvo::Publish {
PublishDialog* MakePublishDialog(const QString& service, QWidget* parent)
{
    g_publish.services << service;
    return g_publish.answer ? new RecordingPublishDialog(parent) : nullptr;
}
} // namespace Nurvo::Publish

namespace {

const char kRecentFiles[] = "recentFiles";

QStringList storedRecent(EditorSession& s)
{
    return s.app->settings.value(QLatin1String(kRecentFiles)).toStringList();
}

QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    return texts;
}

QString touch(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

QString writePhoto(const QTemporaryDir& dir, const QString& name)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(20, 140, 200));
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

bool waitForDocument(PluginUI& w, const QString& name)
{
    return waitFor([&] { return w.workSpace.DocumentName() == name; });
}

// The print panel is up: the click only asks for it, and it comes on the next turn of events.
bool printPanelShown(const PluginUI& w)
{
    return w.printBusy && w.printPage && w.stackedParams->currentWidget() == w.printPage;
}

struct DragAnswer
{
    bool dragAccepted;
    bool dropAccepted;
};

// A drag over the middle of the window and a drop there, through the window system's path
// (the one a file manager's drag takes), so the window's drop acceptance counts.
DragAnswer dragAndDrop(PluginUI& w, QMimeData& data)
{
    QWindow* window = w.windowHandle();
    const QPoint at(w.width() / 2, w.height() / 2);
    const QPlatformDragQtResponse drag =
        QWindowSystemInterface::handleDrag(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    const QPlatformDropQtResponse drop =
        QWindowSystemInterface::handleDrop(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    // Leave, so the next drag enters afresh.
    QWindowSystemInterface::handleDrag(window, nullptr, at, Qt::CopyAction, Qt::NoButton, Qt::NoModifier);
    return {drag.isAccepted(), drop.isAccepted()};
}

class RecentPrintPublishTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInstance::resetStore({});
        g_publish = PublishRecord();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(RecentPrintPublishTest, RecentListKeepsTheNewestAndTheMenuShowsTheCount)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString a = touch(dir, QStringLiteral("a.png"));
    const QString b = touch(dir, QStringLiteral("b.png"));

    // The menu exists before anything was opened, disabled.
    QMenu* menu = w.recentFilesMenu();
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_TRUE(menu->actions().isEmpty());

    w.addRecentFile(a);
    w.addRecentFile(b);
    w.addRecentFile(a);
    EXPECT_EQ(storedRecent(session), (QStringList{b, a}));
    EXPECT_EQ(w.recentFilesMenu(), menu) << "one menu, rebuilt";
    EXPECT_EQ(menuTexts(menu), (QStringList{a, b}));
    EXPECT_TRUE(menu->isEnabled());

    // Thirty stored, one more: the oldest goes. An entry whose file went is dropped too.
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << touch(dir, QStringLiteral("f%1.png").arg(i));
    session.app->settings.setValue(QLatin1String(kRecentFiles), thirty);
    const QString newest = touch(dir, QStringLiteral("new.png"));
    w.addRecentFile(newest);
    QStringList expected = thirty.mid(1);
    expected << newest;
    EXPECT_EQ(storedRecent(session), expected);

    QFile::remove(thirty[10]);
    w.addRecentFile(a);
    expected.removeAll(thirty[10]);
    expected << a;
    EXPECT_EQ(storedRecent(session), expected);

    // "recentCount" 5: the five newest, newest first; the count change alone rebuilds.
    session.app->settings.setValue(QStringLiteral("recentCount"), 5);
    const QStringList shown = menuTexts(w.recentFilesMenu());
    EXPECT_EQ(shown, (QStringList{a, newest, thirty[29], thirty[28], thirty[27]}));
    session.app->settings.setValue(QStringLiteral("recentCount"), 30);
    EXPECT_EQ(menuTexts(w.recentFilesMenu()).size(), expected.size());
}

TEST_F(RecentPrintPublishTest, RightClickOnOpenShowsTheMenuOnlyWhileOpenIsEnabled)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.addRecentFile(touch(dir, QStringLiteral("a.png")));

    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        w.btnFileLoad->setEnabled(enabled);
        QWidget* shownPopup = nullptr;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shownPopup = popup;
                popup->close();
            }
        });
        probe.start(50);
        const QPoint at = w.btnFileLoad->mapTo(&w, w.btnFileLoad->rect().center());
        QTest::mouseClick(w.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        // A menu that should show is waited for; one that should not is given the same short
        // time to appear.
        if (enabled)
            EXPECT_TRUE(waitFor([&] { return shownPopup != nullptr; }));
        else
            QTest::qWait(300);
        probe.stop();
        EXPECT_EQ(shownPopup, enabled ? static_cast<QWidget*>(w.recentFilesMenu()) : nullptr);
    }
    w.btnFileLoad->setEnabled(true);
}

TEST_F(RecentPrintPublishTest, DropsOfOneLoadableFileAreTakenAndOthersRefused)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ModalAnswerer modals;
    const QString photo = writePhoto(dir, QStringLiteral("photo.PNG"));
    const QString other = writePhoto(dir, QStringLiteral("other.png"));
    const QString unknown = touch(dir, QStringLiteral("notes.xyz"));

    struct Case
    {
        const char* name;
        QList<QUrl> urls;
        QString text; // no URLs at all
        bool drop;
    };
    const Case cases[] = {
        {"two files", {QUrl::fromLocalFile(photo), QUrl::fromLocalFile(other)}, {}, false},
        {"a web address", {QUrl(QStringLiteral("http://example.com/photo.png"))}, {}, false},
        {"an unknown extension", {QUrl::fromLocalFile(unknown)}, {}, false},
        {"text", {}, QStringLiteral("photo.png"), false},
        {"one photo, extension in capitals", {QUrl::fromLocalFile(photo)}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        else
            data.setText(c.text);
        const DragAnswer answer = dragAndDrop(w, data);
        EXPECT_EQ(answer.dragAccepted, c.drop) << "the drag shows whether a drop would be taken";
        EXPECT_EQ(answer.dropAccepted, c.drop);
        if (!c.drop) {
            QTest::qWait(100);
            EXPECT_TRUE(w.workSpace.DocumentName().isEmpty());
        }
    }
    // The accepted drop reached the loading: the photo is the document and the newest recent file.
    EXPECT_TRUE(waitForDocument(w, QStringLiteral("photo.PNG")));
    EXPECT_EQ(storedRecent(session).value(0), photo);

    // A recent entry opens its file the same way.
    w.addRecentFile(other);
    QAction* entry = w.recentFilesMenu()->actions().value(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), other);
    entry->trigger();
    EXPECT_TRUE(waitForDocument(w, QStringLiteral("other.png")));
    modals.stop();
}

// The image window's state the print view takes over and gives back.
struct ViewState
{
    int splitMode;
    int splitTab;
    Nurvo::DataView::AbstractTool* tool;
    bool operator==(const ViewState& o) const
    {
        return splitMode == o.splitMode && splitTab == o.splitTab && tool == o.tool;
    }
};

ViewState viewState(PluginUI& w)
{
    return {int(w.mainView->SplitMode()), int(w.mainView->SplitTabbedIndex()), w.mainView->Tool()};
}

TEST_F(RecentPrintPublishTest, PrintViewLocksTheWindowUntilItsPanelCloses)
{
    // The tests' PDF printers: no system printer is asked for and no warning box blocks.
    const TestPrinterSource printers(dir.path());
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Without a document: nothing.
    w.my_btnPrint_clicked();
    QTest::qWait(50);
    EXPECT_FALSE(w.printBusy);
    EXPECT_EQ(w.printCore, nullptr);

    openSceneInWindow(w, true);
    w.resultReady = true;
    w.mainView->SetSplitMode(Nurvo::DataView::SplitTabs, w.mainView->SplitDirection());
    w.mainView->SetSplitTabbedIndex(Nurvo::DataView::SplitSlave, false);
    w.mainView->SetTool(&w.handTool);
    const ViewState before = viewState(w);
    ASSERT_EQ(before.splitMode, int(Nurvo::DataView::SplitTabs));

    QAction* selectAll = findHotkey("All select");
    QAction* zoomIn = findHotkey("Zoom In");
    ASSERT_NE(selectAll, nullptr);
    ASSERT_NE(zoomIn, nullptr);
    QSignalSpy selectAllSpy(selectAll, &QAction::triggered);
    QSignalSpy zoomInSpy(zoomIn, &QAction::triggered);

    Nurvo::PrintFilterCommon* core = nullptr;
    QWidget* page = nullptr;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w.my_btnPrint_clicked();
        ASSERT_TRUE(waitFor([&] { return printPanelShown(w); }));
        ASSERT_NE(w.printCore, nullptr);
        if (round == 0) {
            core = w.printCore;
            page = w.printPage;
        }
        EXPECT_EQ(w.printCore, core) << "one print panel for every print";
        EXPECT_EQ(w.printPage, page);
        EXPECT_EQ(w.stackedParams->currentWidget(), page);
        EXPECT_TRUE(core->IsConnected());
        EXPECT_EQ(Nurvo::DataStorage::planeOf(core->Pyramid()).size(), w.dataProvider.result()->size());
        // A second click while the view is up does nothing.
        const int pages = w.stackedParams->count();
        w.my_btnPrint_clicked();
        QTest::qWait(50);
        EXPECT_EQ(w.stackedParams->count(), pages);
        EXPECT_EQ(w.stackedParams->currentWidget(), page);

        // The locked window.
        EXPECT_FALSE(w.serviceTopPanel->isEnabled());
        EXPECT_FALSE(w.toolsPanel->isVisible());
        EXPECT_EQ(w.mainView->SplitMode(), Nurvo::DataView::SplitSingle);
        EXPECT_EQ(w.mainView->Tool(), &core->PlacementTool());
        EXPECT_TRUE(w.mainView->GetAssistant()->RulersShown());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(writePhoto(dir, QStringLiteral("x.png")))});
        EXPECT_FALSE(dragAndDrop(w, data).dropAccepted);
        selectAllSpy.clear();
        zoomInSpy.clear();
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_Plus);
        EXPECT_EQ(selectAllSpy.count(), 0);
        EXPECT_EQ(zoomInSpy.count(), 1);

        // The panel's cancel button gives everything back.
        auto* close = page->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_FALSE(w.printBusy);
        EXPECT_FALSE(core->IsConnected());
        EXPECT_EQ(w.stackedParams->currentWidget(), w.pageParams);
        EXPECT_EQ(w.stackedParams->indexOf(page), -1);
        EXPECT_TRUE(w.serviceTopPanel->isEnabled());
        EXPECT_TRUE(w.toolsPanel->isVisible());
        EXPECT_TRUE(viewState(w) == before);
        EXPECT_FALSE(w.mainView->GetAssistant()->RulersShown());
        EXPECT_EQ(w.workSpace.GetImageWindow(), w.mainView);
        selectAllSpy.clear();
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(selectAllSpy.count(), 1);
        EXPECT_TRUE(w.acceptDrops());
    }
    modals.stop();
}

TEST_F(RecentPrintPublishTest, TheFileMenusPrintShowsThePanelThatPrints)
{
    const TestPrinterSource printers(dir.path());
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    openSceneInWindow(w, true);
    w.resultReady = true;
    // As loading a file does.
    w.actionSet->printAction()->setEnabled(true);

    // File, then Print, clicked as a user would.
    QMenuBar* bar = w.menuBar();
    QAction* file = nullptr;
    for (QAction* action : bar->actions())
        if (action->menu() && action->menu()->title() == QStringLiteral("File"))
            file = action;
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file).center());
    QMenu* menu = file->menu();
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    QAction* print = w.actionSet->printAction();
    ASSERT_TRUE(print->isEnabled());
    ASSERT_TRUE(menu->actions().contains(print));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(print).center());
    ASSERT_TRUE(waitFor([&] { return printPanelShown(w); }));
    Nurvo::PrintFilterCommon* core = w.printCore;
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(w.mainView->Tool(), &core->PlacementTool());
    EXPECT_GT(core->Paper().levelCount(), 0);

    // The panel is taller than the side column of this window: the column scrolls to its Print
    // button, which the user then sees and clicks.
    auto* button = w.printPage->findChild<QPushButton*>(QStringLiteral("btnPrint"));
    ASSERT_NE(button, nullptr);
    auto* column = w.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(waitFor([&] { return column->widget()->height() >= w.printPage->height(); }));
    column->ensureWidgetVisible(button);
    ASSERT_TRUE(waitFor([&] { return !button->visibleRegion().isEmpty(); }));
    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
    saveForReview(w.grab().toImage(), QStringLiteral("PrintView"));

    // The panel's Print button prints the result on the chosen printer.
    QSignalSpy ended(core, &Nurvo::PrintFilterCore::EndPrinting);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }));
    const QString pdf = printers.fileOf(core->CurrentPrinterName());
    EXPECT_EQ(pdfInfo(pdf).pages, 1);
    EXPECT_FALSE(rasterise(pdf, 1, 50).isNull());

    QTest::mouseClick(w.printPage->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !w.printBusy; }));
    modals.stop();
}

TEST_F(RecentPrintPublishTest, PrintAndPublishRunTheCoveringFirstAndStopWhenItFails)
{
    const TestPrinterSource printers(dir.path());
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    g_publish.answer = true;

    // No document: neither command does anything.
    w.OnPublishClicked(QStringLiteral("Flickr"));
    EXPECT_TRUE(g_publish.services.isEmpty());

    // Nothing selected: the covering fails, so there is nothing to print or publish.
    openSceneInWindow(w, false);
    w.my_btnPrint_clicked();
    QTest::qWait(100);
    EXPECT_FALSE(w.printBusy);
    EXPECT_EQ(w.printCore, nullptr);
    w.OnPublishClicked(QStringLiteral("Flickr"));
    EXPECT_TRUE(g_publish.services.isEmpty());
    EXPECT_FALSE(w.resultReady);

    // With a selection the covering runs first; publish then hands the result on.
    openSceneInWindow(w, true);
    w.OnPublishClicked(QStringLiteral("Dropbox"));
    ASSERT_TRUE(w.resultReady) << "the covering ran";
    EXPECT_EQ(g_publish.services, QStringList{QStringLiteral("Dropbox")});
    EXPECT_EQ(g_publish.runs, 1);
    EXPECT_EQ(g_publish.metaData, static_cast<const void*>(w.imageMetaData.get()));
    EXPECT_EQ(g_publish.size, w.dataProvider.result()->size());
    EXPECT_TRUE(g_publish.pixels == bytesOf(*w.dataProvider.result()));

    // A service without a publisher: asked, nothing run.
    g_publish.answer = false;
    w.OnPublishClicked(QStringLiteral("Picasa"));
    EXPECT_EQ(g_publish.services.size(), 2);
    EXPECT_EQ(g_publish.runs, 1);

    // Print without a current result runs the covering again, then shows the panel.
    w.resultReady = false;
    w.my_btnPrint_clicked();
    EXPECT_TRUE(waitFor([&] { return printPanelShown(w); }));
    EXPECT_TRUE(w.resultReady);
    EXPECT_TRUE(w.printBusy);
    ASSERT_NE(w.printCore, nullptr);
    EXPECT_EQ(w.stackedParams->currentWidget(), w.printPage);
    // The window may go while the print view is up: the panel is unbound first.
    modals.stop();
}

} // namespace
