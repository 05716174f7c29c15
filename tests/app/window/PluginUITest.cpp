// The editor's main window started as the program starts it, on the test X server: one
// NurvoApplication per case, built over a settings store and a resource folder the case
// prepares, then the window's state written back when it goes.
#include "app/window/EditorStart.h"
#include "app/window/PluginUI.h"
#include "EditorTestSupport.h"

#include "app/engine/CoverTestSupport.h"
#include "common/TestEnvironment.h"
#include "services/AppInstance.h"

#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "document/model/MetaData.h"
#include "document/workspace/WorkThread.h"
#include "gui/docking/RollupBar.h"
#include "gui/docking/RollupBox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {
namespace PluginUITestFile {

using Nurvo::Test::TestEnvironment;

// The library in the source tree serves only as the master copy; the cases remove and replace the
// installed one.
const QString kLibrary = QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip");

// Where the library is installed for the test. The path is asked for on each call, not fixed when
// the program's static objects are built.
QString installedLibrary() { return TestEnvironment::resources() + QStringLiteral("/TextureLibrary.zip"); }

// Puts the resource folder into a known state, with or without the library. It must return void,
// because a failed ASSERT_TRUE returns from the function it stands in; the calling case is not
// ended by that.
void installLibrary(bool present)
{
    // Also needed when the library is to be present, because QFile::copy refuses to overwrite an
    // existing file.
    QFile::remove(installedLibrary());
    if (present) {
        ASSERT_TRUE(QFile::copy(kLibrary, installedLibrary()));
    }
}

// Records the file-open requests that reach the window and whether it was shown by then.
class OpenSpy : public QObject
{
public:
    struct Request
    {
        QString file;
        // Noted at the moment of arrival, since looking at the window after the loop would not
        // tell whether it was already visible then.
        bool windowVisible;
    };

    // Runs before the window handles the event. Events other than FileOpen pass unnoticed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FileOpen) {
            // The cast gives null for an object that is no widget, and the test for null below
            // then records it as not visible.
            auto* window = qobject_cast<QWidget*>(watched);
            requests.push_back({static_cast<QFileOpenEvent*>(event)->file(), window && window->isVisible()});
        }
        // False lets the event travel on, so the window opens the file as it would without the
        // spy.
        return false;
    }

    // In order of arrival, which the cases compare with the order of the command line.
    std::vector<Request> requests;
};

// The names of the process's threads (Qt names its threads after their objects' classes).
QStringList threadNames()
{
    QStringList names;
    // Linux lists each thread of the process as a folder here, named by its number, with the
    // thread's name in the file comm.
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
        // A thread can end between the listing and this line. Its file then no longer opens, and
        // it is simply left out. The name ends with a line feed, which trimmed() removes.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    // The folders come in no useful order; sorted names make the failure messages easy to compare.
    names.sort();
    return names;
}

// The job workers: Qt names a QThread after its class, here Nurvo::Document::WorkThread cut to
// the kernel's 15 characters.
int jobWorkers(const QStringList& names) { return int(names.filter(QStringLiteral("Nurvo::")).size()); }

// One run of the editor: the application object, the window as the entry point shows it, and
// the event loop until `quitAfterMs` (or at once).
struct EditorRun
{
    // Only builds the application object. A case can still set hooks, connect signals or install
    // spies before it opens the window.
    explicit EditorRun(const QStringList& arguments = {}) : app(arguments) {}

    // A case that must act between the creation of the window and its first events calls
    // startEditor itself instead, because this function already runs the event loop while it
    // waits.
    void start()
    {
        window = Nurvo::startEditor(*app.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The event loop as the entry point runs it, ended by the application's quit().
    int runUntilQuit(int afterMs = 0)
    {
        // Even with 0 the timer fires only once the loop runs, so quit() cannot come too early and
        // be lost.
        QTimer::singleShot(afterMs, app.get(), SLOT(quit()));
        // Returns the exit code of the loop, which is 0 when it is ended by quit().
        return app->exec();
    }

    // The window goes before the application object, which syncs the store.
    void finish()
    {
        // Destroying the window is what writes its state, so the application object with its
        // settings must still exist. A case that has already reset the window can call finish()
        // all the same, as resetting an empty pointer does nothing.
        window.reset();
        modals.stop();
        app.reset();
    }

    // Declared first so that it is destroyed last. If a failed ASSERT ends a case before finish(),
    // the window still goes before the application object.
    AppInstance app;
    // Meets the modal boxes that the editor opens and lists them in seen. Without it a box would
    // wait for a user and hold up the case.
    Nurvo::Test::ModalAnswerer modals;
    std::unique_ptr<PluginUI> window;
};

template <class T = QWidget>
T* widget(PluginUI& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

// Every case begins with the same surroundings, whatever the case before it has stored or removed.
class PluginUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A case that needs settings calls resetStore again with its own values, and does so
        // before it builds its EditorRun.
        AppInstance::resetStore({});
        installLibrary(true);
    }
};

TEST_F(PluginUITest, StartsEmptyWithTheFormShown)
{
    EditorRun run;
    // The starting point for the count below: the application object alone brings no job workers.
    EXPECT_EQ(jobWorkers(threadNames()), 0);
    run.start();
    // The work space's scene graph and thumbnail workers, idle.
    const QStringList threadsDuring = threadNames();
    // Both workers carry the cut name "Nurvo::Document", as five letters, two colons and eight
    // letters make up the 15 characters. They can only be counted, not told apart.
    EXPECT_EQ(jobWorkers(threadsDuring), 2) << threadsDuring.join(QLatin1Char(',')).toStdString();
    PluginUI& w = *run.window;

    static const char* const kNames[] = {
        "centralwidget", "vboxLayout", "topRollup", "serviceTopPanel", "hboxLayout", "btnLink",
        "horizontalLayout_7", "btnFileLoad", "btnFileSave", "btnPrint", "btnShare", "horizontalLayout_5",
        "btnStrokeLoad", "btnStrokeSave", "horizontalLayout_3", "btnUndo", "btnRedo", "verticalLayout_14",
        "btnTopbarMaxi", "spacerWidget", "btnTopbarMini", "leftTopBtnLayout", "btnRun", "btnOK", "btnInfo",
        "btnHelp", "btnOption", "topLine", "mainWindowFrame", "hboxLayout1", "toolsPanel", "verticalLayout_5",
        "line_4", "beforeTools", "verticalLayout_4", "btnSelQuickTool", "btnSelectMenu", "btnSelEraseTool",
        "line_2", "afterTools", "verticalLayout_12", "btnRestoreBrush", "btnCropTool", "line_8",
        "verticalLayout_10", "btnHandTool", "btnZoomTool", "lineSplit", "line_7", "mainViewLayout", "mainView",
        "line_12", "PLtextInfo_2", "line_5", "frameRight", "gridLayout", "stackedWidget", "pageOption",
        "vboxLayout1", "boxNavigator", "mainNavigator", "line", "scrollArea", "scrollAreaWidgetContents_2",
        "verticalLayout_9", "stackedParams", "pageParams", "verticalLayout_8", "widgetParams", "line_9",
        "boxToolParams", "pageCrop", "verticalLayout_6", "line_3", "frameHints", "verticalLayout", "PLtextInfo",
        "pageLibrary", "vboxLayout2", "zipviewComponent", "verticalLayout_13", "_11", "btnTextureSelect",
        "btnColorSelect", "stackedTextureColor", "pageTexture", "verticalLayout_2", "horizontalLayout_2", "_15",
        "textureAngleParam", "textureScaleParam", "_16", "textureMColorBox", "textureMColorButton",
        "textureFrame", "verticalLayout_3", "textureImage", "pageColor", "horizontalLayout_4", "viewGrid",
        "widget", "_19", "frendlyColor", "viewColor", "line_6", "lightFrame", "horizontalLayout", "_14",
        "miscBright", "miscBalance", "textureCurve", "lightWidget", "verticalLayout_11", "lightShade",
        "verticalLayout_7", "btnAllReset"};
    // Only the presence of the names is checked here, in the window as the program builds it; a
    // missing name is printed and the loop goes on.
    for (const char* name : kNames)
        EXPECT_NE(w.findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(w.boxNavigator->findChild<QWidget*>(QStringLiteral("mainNavigator")), w.mainNavigator);

    EXPECT_TRUE(w.btnTextureSelect->isChecked());
    EXPECT_TRUE(w.btnTextureSelect->font().bold());
    EXPECT_FALSE(w.btnColorSelect->isChecked());
    EXPECT_FALSE(w.btnColorSelect->font().bold());

    // With no document there is nothing to share, no selection to load or save and no step to
    // undo, so these start disabled.
    for (QWidget* off : {static_cast<QWidget*>(w.btnShare), static_cast<QWidget*>(w.btnStrokeLoad),
                         static_cast<QWidget*>(w.btnStrokeSave), static_cast<QWidget*>(w.btnUndo),
                         static_cast<QWidget*>(w.btnRedo)})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w.btnFileLoad->isEnabled());
    // The window's frame offers closing it.
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // isHidden() tells that the widget itself was hidden. A widget that is merely on a page not
    // shown would pass a check of isVisible() without having been hidden.
    for (QWidget* hidden : {static_cast<QWidget*>(w.btnOK), static_cast<QWidget*>(w.btnCropTool),
                            static_cast<QWidget*>(w.boxToolParams)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();

    EXPECT_EQ(w.frameRight->width(), 290);
    EXPECT_EQ(w.stackedWidget->width(), 290);
    EXPECT_EQ(w.stackedWidget->currentWidget(), w.pageOption);
    EXPECT_TRUE(w.mainNavigator->isVisible());
    EXPECT_EQ(w.stackedParams->currentWidget(), w.pageParams);
    EXPECT_TRUE(w.pageParams->isVisible());
    EXPECT_TRUE(w.PLtextInfo->isVisible());
    // The left hint field stays away while the right one is in use; the setting showHints chooses
    // between them.
    EXPECT_FALSE(w.PLtextInfo_2->isVisible());

    // Nothing loaded: no document, no source, no file.
    EXPECT_EQ(w.workSpace.Document().get(), nullptr);
    EXPECT_FALSE(w.mainView->BaseImageExist());
    EXPECT_TRUE(w.fileName.isEmpty());
    EXPECT_EQ(w.imageMetaData.get(), nullptr);

    // No worker but the work space's idle ones.
    EXPECT_FALSE(w.coveringJob.isRunning());
    EXPECT_FALSE(w.workSpace.SceneGraph().JobInProcessing());
    // The tools are of different classes, so they are cast to the base that owns the worker. None
    // may have one before a tool has been used.
    for (Nurvo::Document::WorkJobContext* tool :
         {static_cast<Nurvo::Document::WorkJobContext*>(&w.restoreBrush),
          static_cast<Nurvo::Document::WorkJobContext*>(&w.quickSelection),
          static_cast<Nurvo::Document::WorkJobContext*>(&w.selectEraser),
          static_cast<Nurvo::Document::WorkJobContext*>(&w.rectangleSelection),
          static_cast<Nurvo::Document::WorkJobContext*>(&w.polylinesSelection)})
        EXPECT_EQ(tool->Worker(), nullptr);

    // The text after the condition is evaluated only on failure, that is when seen has an element,
    // so front() is not called on an empty list.
    EXPECT_TRUE(run.modals.seen.empty()) << run.modals.seen.front().title.toStdString();

    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(w.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/PluginUI-empty.png")));

    EXPECT_EQ(run.runUntilQuit(), 0);
    // Done ahead of finish() so that the threads can be counted while the application object is
    // still there, which ties their end to the window.
    run.window.reset();
    // The work space's job threads and every thread the window started are gone with it.
    const QStringList threadsAfter = threadNames();
    EXPECT_EQ(jobWorkers(threadsAfter), 0) << threadsAfter.join(QLatin1Char(',')).toStdString();
    run.finish();
}

// Two runs over one store. SetUp clears it only before the case, so what the first run writes is
// what the second one reads.
TEST_F(PluginUITest, QuittingWritesTheWindowStateThatTheNextStartRestores)
{
    // Differs from the form's own 730 by 602 and exceeds its minimum of 600 by 500, so a restored
    // size cannot be mistaken for the default.
    const QRect placed(60, 70, 1000, 720);
    {
        // The block ends this run before the next begins, because a process can have only one
        // application object at a time.
        EditorRun run;
        run.start();
        run.window->setGeometry(placed);
        // Gives the X server time to apply the new geometry and report it back before the window
        // is closed.
        QTest::qWait(50);
        // A click on the navigator box's header collapses it and hides the navigator.
        const QPoint onHeader(20, 6);
        // The result is null if no child lies at this point, and the click would then have no
        // target.
        QWidget* header = run.window->boxNavigator->childAt(onHeader);
        ASSERT_NE(header, nullptr);
        // Makes sure that the point lies on the header and not on the box's content, where a click
        // would collapse nothing.
        ASSERT_FALSE(run.window->mainNavigator->isAncestorOf(header));
        // mouseClick expects a position in the coordinates of the widget it is given, so the point
        // is converted from those of the box.
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, header->mapFrom(run.window->boxNavigator, onHeader));
        EXPECT_FALSE(run.window->boxNavigator->isExpanded());
        EXPECT_FALSE(run.window->mainNavigator->isVisible());
        EXPECT_EQ(run.runUntilQuit(), 0);
        run.finish();
    }
    {
        auto store = AppInstance::store();
        for (const char* key : {"geometry", "Topbar/isExpanded", "boxNavgExpanded", "boxToolExpanded"})
            EXPECT_TRUE(store->contains(QLatin1String(key))) << key;
        // Compared as text, because a stored bool reads as "false" whether the store returns it as
        // a bool or as a string.
        EXPECT_EQ(store->value(QStringLiteral("boxNavgExpanded")).toString(), QStringLiteral("false"));
        EXPECT_EQ(store->value(QStringLiteral("Topbar/isExpanded")).toString(), QStringLiteral("true"));
    }

    EditorRun next;
    next.start();
    // Size and position are checked separately, so a failure shows which of the two was lost.
    EXPECT_EQ(next.window->geometry().size(), placed.size());
    EXPECT_EQ(next.window->geometry().topLeft(), placed.topLeft());
    EXPECT_FALSE(next.window->boxNavigator->isExpanded());
    EXPECT_FALSE(next.window->mainNavigator->isVisible());
    EXPECT_EQ(next.runUntilQuit(), 0);
    next.finish();
}

// Each row gets a store and a full run of its own, from the start to the written state, because
// the settings take effect while the window is built.
TEST_F(PluginUITest, SettingsShapeTheWindowAtStart)
{
    struct Case
    {
        const char* name;
        std::map<QString, QVariant> store;
        // The right hints are PLtextInfo; the left ones are PLtextInfo_2, which appears together
        // with its line line_12. At most one side is expected in each row.
        bool rightHints, leftHints;
        bool barExpanded, barCollapsible;
        QSize size; // empty: not checked
    };
    // The length is passed because it counts bytes, here four escaped ones and seven letters. The
    // last escape ends before the g, which is no hexadecimal digit.
    const QByteArray garbage("\x01\xd9\xd0\xcbgarbage", 11);
    // A locked bar ignores the saved state: stored as collapsed, it still opens expanded. The same
    // value with the lock off opens it collapsed. Geometry that cannot be restored leaves the
    // form's own size.
    const Case cases[] = {
        {"empty store", {}, true, false, true, false, QSize(730, 602)},
        {"hints left", {{"showHints", "left"}}, false, true, true, false, QSize()},
        {"hints right", {{"showHints", "right"}}, true, false, true, false, QSize()},
        {"hints elsewhere", {{"showHints", "none"}}, false, false, true, false, QSize()},
        {"hints empty", {{"showHints", ""}}, false, false, true, false, QSize()},
        {"locked bar saved collapsed", {{"Topbar/LockPanel", true}, {"Topbar/isExpanded", false}}, true, false, true,
         false, QSize()},
        {"free bar saved collapsed", {{"Topbar/LockPanel", false}, {"Topbar/isExpanded", false}}, true, false, false,
         true, QSize()},
        {"free bar saved expanded", {{"Topbar/LockPanel", false}, {"Topbar/isExpanded", true}}, true, false, true,
         true, QSize()},
        {"garbage geometry", {{"geometry", garbage}}, true, false, true, false, QSize(730, 602)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to precede the application object, which works on this store.
        AppInstance::resetStore(c.store);
        EditorRun run;
        run.start();
        PluginUI& w = *run.window;
        EXPECT_EQ(w.PLtextInfo->isVisible(), c.rightHints);
        EXPECT_EQ(w.PLtextInfo_2->isVisible(), c.leftHints);
        EXPECT_EQ(w.line_12->isVisible(), c.leftHints);
        EXPECT_EQ(w.topRollup->isExpanded(), c.barExpanded);
        // A collapsible bar offers its collapse button while expanded and its expand button
        // while collapsed (inside the bar's hover popup); a locked one offers neither.
        const bool offered = c.barExpanded ? !w.btnTopbarMini->isHidden() : !w.btnTopbarMaxi->isHidden();
        EXPECT_EQ(offered, c.barCollapsible);
        // The check above has looked at one button only; a locked bar must hide the other one too.
        if (!c.barCollapsible) {
            EXPECT_TRUE(w.btnTopbarMini->isHidden() && w.btnTopbarMaxi->isHidden());
        }
        // A default QSize is -1 by -1 and therefore invalid, which marks the rows that leave the
        // size open.
        if (c.size.isValid()) {
            EXPECT_EQ(w.size(), c.size);
        }
        EXPECT_EQ(run.runUntilQuit(), 0);
        run.finish();
        // The store now holds the state the bar really had, not the one read at the start. The
        // locked row goes in with false and comes out as "true".
        EXPECT_EQ(AppInstance::store()->value(QStringLiteral("Topbar/isExpanded")).toString(),
                  QLatin1String(c.barExpanded ? "true" : "false"));
    }
}

TEST_F(PluginUITest, FilesNamedAtStartReachTheShownWindowInOrder)
{
    // The blank in the name shows that the path arrives whole and is not split.
    const QString first = TestEnvironment::root() + QStringLiteral("/first photo.png");
    const QString second = TestEnvironment::root() + QStringLiteral("/second.jpg");
    // Empty files are enough, as this case follows only the requests and not the loading.
    for (const QString& file : {first, second}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Given against the alphabetical order, so a list sorted on the way would be noticed.
    EditorRun run({second, first});
    OpenSpy spy;
    // The requests are posted while the window is built; the spy sees them when the loop runs.
    run.window = Nurvo::startEditor(*run.app.get());
    // The spy must be in place before the loop first runs. This is why start() is not used: its
    // wait would already deliver the requests.
    run.window->installEventFilter(&spy);
    EXPECT_EQ(run.runUntilQuit(100), 0);
    // Ends the case on a wrong number, since the lines below index the list.
    ASSERT_EQ(spy.requests.size(), 2u);
    EXPECT_EQ(spy.requests[0].file, second);
    EXPECT_EQ(spy.requests[1].file, first);
    EXPECT_TRUE(spy.requests[0].windowVisible);
    EXPECT_TRUE(spy.requests[1].windowVisible);
    // Handing the files over must also empty the waiting list, or they could be opened a second
    // time.
    EXPECT_TRUE(run.app->pendingOpenFiles.isEmpty());
    run.finish();
}

// A name on the command line that names no file is said so by name, as the open dialog says it;
// the window still opens and the files that exist still reach it.
TEST_F(PluginUITest, AMissingFileNamedAtStartIsReportedByName)
{
    const QString missing = TestEnvironment::root() + QStringLiteral("/missing photo.png");
    const QString present = TestEnvironment::root() + QStringLiteral("/present.png");
    // A real picture this time, because the case waits until the window has loaded it.
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(qRgb(200, 120, 40));
    ASSERT_TRUE(picture.save(present));
    QFile::remove(missing);

    // The missing file comes first, so the case also shows that the report does not stop the files
    // after it.
    EditorRun run({missing, present});
    QImage shot;
    // The picture is taken while the box is open; by the time the wait below returns it has been
    // answered. The hook must be set before the window is built.
    run.modals.onModal = [&shot](QWidget* modal) { shot = Nurvo::Test::shotWithModal(modal); };
    OpenSpy spy;
    run.window = Nurvo::startEditor(*run.app.get());
    run.window->installEventFilter(&spy);
    PluginUI& w = *run.window;
    // Runs the event loop for up to 20 seconds until both hold: the name without its folder has
    // been set and the loading has ended.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.fileName == QStringLiteral("present.png") && !w.loadBusy; }, 20000));

    ASSERT_EQ(run.modals.seen.size(), 1u);
    const Nurvo::Test::ModalAnswerer::Seen& box = run.modals.seen[0];
    EXPECT_EQ(box.title, QStringLiteral("NURVO Palvorine v.6.0"));
    // Compared as std::string so that a difference is printed as readable text.
    EXPECT_EQ(box.text.toStdString(), "missing photo.png\nFile not found.\nPlease verify the file name.");
    EXPECT_EQ(box.informativeText.toStdString(), QDir::toNativeSeparators(missing).toStdString());
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    // The missing file produces a box only; no request for it reaches the window.
    ASSERT_EQ(spy.requests.size(), 1u);
    EXPECT_EQ(spy.requests[0].file, present);
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/PluginUI-missing-file-at-start.png")));

    EXPECT_EQ(run.runUntilQuit(), 0);
    run.finish();
}

// Counts the style changes of a start. The default always comes first and a saved style follows
// only if it is another one: "DarkStyle" gives MidStyle and then DarkStyle, so 2, while "MidStyle"
// gives 1.
TEST_F(PluginUITest, SavedStyleIsAppliedOnceAfterTheDefault)
{
    struct Case
    {
        const char* saved; // null: no "Style" key
        int applications;
        const char* installed;
    };
    const Case cases[] = {
        {nullptr, 1, "MidStyle"},
        {"MidStyle", 1, "MidStyle"},
        {"DarkStyle", 2, "DarkStyle"},
        {"NurvoStyle", 2, "NurvoStyle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        // The row with null leaves the key out altogether, which is different from storing an
        // empty value.
        if (c.saved)
            AppInstance::resetStore({{"Style", QString::fromLatin1(c.saved)}});
        else
            AppInstance::resetStore({});
        EditorRun run;
        QStringList order;
        // Connected between the building of the application object and the start of the window, so
        // that both changes are caught. The name is read inside the handler, when the style just
        // announced is the current one.
        QObject::connect(run.app.get(), &NurvoApplication::styleChanged,
                         [&order] { order << QApplication::style()->objectName(); });
        run.start();
        EXPECT_EQ(order.size(), c.applications) << order.join(QLatin1Char(' ')).toStdString();
        // The number of entries was only checked with EXPECT, so an empty list can reach this line
        // and front() must be guarded.
        if (!order.isEmpty()) {
            EXPECT_EQ(order.front(), QStringLiteral("MidStyle"));
        }
        EXPECT_EQ(QApplication::style()->objectName(), QLatin1String(c.installed));
        EXPECT_EQ(run.runUntilQuit(), 0);
        run.finish();
    }
}

TEST_F(PluginUITest, MissingTextureLibraryIsReportedAndTheWindowStillOpens)
{
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "library present" : "library missing");
        // Replaces what SetUp installed, and must happen before the window looks for the library.
        installLibrary(present);
        EditorRun run;
        run.start();
        PluginUI& w = *run.window;
        EXPECT_TRUE(w.isVisible());
        // A copy, because the original list is cleared below before the second part.
        std::vector<Nurvo::Test::ModalAnswerer::Seen> boxes = run.modals.seen;
        if (present) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, QStringLiteral("NURVO Palvorine v.6.0"));
            EXPECT_EQ(boxes[0].text, QStringLiteral("Error opening texture library"));
            EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        }

        // The preview's double click opens the library page only when there is a library;
        // without one it asks for a texture file instead.
        run.modals.seen.clear();
        // The signal is named by its signature, so a misspelt one is noticed only at run time.
        QSignalSpy toLibrary(w.textureImage, SIGNAL(mouseDblClickEvent()));
        QTest::mouseDClick(w.textureImage, Qt::LeftButton);
        // Gives a file dialog the time to open and be answered. The count of the modal windows
        // below relies on it.
        QTest::qWait(100);
        EXPECT_EQ(toLibrary.count(), present ? 1 : 0);
        // The two outcomes exclude each other: with the library one signal and no dialog, without
        // it one dialog and no signal.
        EXPECT_EQ(run.modals.seen.size(), present ? 0u : 1u);

        EXPECT_EQ(run.runUntilQuit(), 0);
        run.finish();
    }
}

// Checks the order in which the window goes: cancel the job, wait for its end, write the state.
// The job is held at a known point by a hook, so the result does not depend on how fast it
// computes.
TEST_F(PluginUITest, QuittingCancelsARunningCoveringAndWaitsBeforeWritingTheState)
{
    using namespace Nurvo::Test;
    EditorRun run;
    run.start();
    PluginUI& w = *run.window;

    // A small covering scene in the window's own work space and job.
    const int width = 160, height = 120;
    // The photo is the source for both the document and the data provider, so the job later finds
    // matching planes.
    const auto photo = planeOf(spherePhoto(width, height, 50.0), srgbProfile());
    Nurvo::Document::snapshots_t list;
    Nurvo::SharedPtr<Nurvo::DataStorage::PixelPlane> holder(new Nurvo::DataStorage::PixelPlane(photo));
    Nurvo::Document::UserCommands::CreateDocument(list, Nurvo::Document::LayerTypeRaster, holder, QImage(), 72);
    w.workSpace.SetDocuments(list, QStringLiteral("photo"), false);
    w.dataProvider.sourcePyramid = photo;
    w.dataProvider.sourcePyramid.setProfile(photo.profile());
    {
        // The disc is centred on the pixel grid: (160 - 1) / 2 is 79.5 and (120 - 1) / 2 is 59.5.
        // With a radius of 50 it fits into the height of 120.
        const std::vector<unsigned char> mask = discMask(width, height, (width - 1) / 2.0, (height - 1) / 2.0, 50.0, false);
        // The selection's pixels are written between this call and Commit(), as one named step of
        // the document.
        w.workSpace.BeginTransaction(QStringLiteral("Select"), QString(), 5);
        Nurvo::Document::Selection* sel = nullptr;
        Nurvo::DataStorage::DataChannel* raster = w.workSpace.CreateSelectionRaster(sel, true, false);
        // The last argument is the length of a row in the mask, one byte for each pixel, so it
        // equals the width.
        Nurvo::DataStorage::setData(*raster, Nurvo::Detail::RectT<int>(0, 0, width, height), mask.data(),
                                    unsigned(width));
        w.workSpace.InvalidateSelection(sel->Id(), true);
        w.workSpace.SendWorkSpaceChanges(Nurvo::Document::WSC_SelectionPixels);
        w.workSpace.Commit();
    }
    // The recolored texture is the one the job reads, so it gets the same picture as the plain
    // one.
    w.dataProvider.texturePlane = planeOf(noiseImage(40, 40, 5), srgbProfile());
    w.dataProvider.recoloredTexture = w.dataProvider.texturePlane;

    Nurvo::doProcess& job = w.coveringJob;
    // Reads the selection made above, so it can succeed only after that has been committed.
    ASSERT_TRUE(w.dataProvider.maskmap(job.mask));
    job.sourcePlane = w.dataProvider.sourceAsPlane();
    job.layerPlane = *w.dataProvider.result();
    job.texture = w.dataProvider.recoloredTexture;
    job.runFlags = Nurvo::doProcess::RunCover;
    job.options = Nurvo::s_palvorineOpt();
    // Comes after the planes, the texture and the options, which it works from. On failure the
    // job's own message is printed.
    ASSERT_TRUE(job.initParamData()) << job.errorText.toStdString();

    // The job holds at its first step until it is cancelled, then takes its time: a window
    // that did not wait would write its state meanwhile.
    std::atomic<bool> entered{false}, sawCancel{false}, stateWrittenDuringJob{false}, hookDone{false};
    // Kept as a plain pointer because the hook reads the settings while the window is being
    // destroyed; the application object lives until finish().
    NurvoApplication* app = run.app.get();
    // Called from the running job, while the flags are read by the test's own thread; that is why
    // they are atomic.
    job.progress.stepHook = [&] {
        // exchange() returns the old value, so only the first step passes and is held. Later steps
        // return at once.
        if (entered.exchange(true))
            return;
        while (!job.progress.isCanceled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawCancel = true;
        // A window that did not wait would have ample time to write its state within these 300 ms,
        // and the next line would see it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stateWrittenDuringJob = app->settings.contains(QStringLiteral("geometry"));
        hookDone = true;
    };
    job.progress.reset();
    job.start();
    // Waits at most 500 times 10 ms, about 5 seconds, and keeps the event loop running meanwhile.
    for (int i = 0; i < 500 && !entered; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(entered);

    EXPECT_EQ(run.runUntilQuit(), 0);
    EXPECT_FALSE(sawCancel); // quitting alone does not touch the job
    // Blocks until the job has ended. Without a cancel the hook would loop for ever, so this line
    // returning already says much.
    run.window.reset();
    EXPECT_TRUE(sawCancel);
    // Set as the hook's last act, so it proves that the window waited for the step to end and did
    // not merely ask for it.
    EXPECT_TRUE(hookDone);
    EXPECT_FALSE(stateWrittenDuringJob);
    // The counterpart of the check inside the hook: the state is written after all, only later.
    EXPECT_TRUE(app->settings.contains(QStringLiteral("geometry")));
    run.finish();
}

// Calls the window's own pair of functions for the main view directly, with no image loaded, and
// checks that the second undoes what the first has connected.
TEST_F(PluginUITest, MainViewShowsTheSourceWithTheSavedSelectionLookAndLetsGoOfIt)
{
    struct Case
    {
        const char* name;
        std::map<QString, QVariant> store;
        int antsMode;
        QColor mask;
    };
    // The alpha of the mask is the opacity scaled to 255: the stored 0.25 gives 63.75, rounded to
    // 64, and the default 153 is 0.6 of 255.
    const Case cases[] = {
        {"defaults", {}, 8, QColor(255, 0, 0, 153)},
        {"saved look",
         {{"InitAnts", false}, {"FillColor", "#00ff00"}, {"FillOpacity", 0.25}},
         6,
         QColor(0, 255, 0, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppInstance::resetStore(c.store);
        EditorRun run;
        run.start();
        PluginUI& w = *run.window;
        // The viewports know a source by its address, so this pointer serves as the key in the
        // checks below.
        const Nurvo::DataStorage::DataPyramid* source = &w.dataProvider.sourcePyramid;
        Nurvo::GPU::FastViewport* navigatorView = w.mainNavigator->Viewport();

        w.initMainView();
        EXPECT_EQ(w.workSpace.DefAntsDrawMode(), c.antsMode);
        // Compared as 8-bit components, so different internal forms of one color count as equal.
        EXPECT_EQ(w.mainView->MasterViewport()->MaskColor().rgba(), c.mask.rgba());
        EXPECT_TRUE(navigatorView->IsConnected(source));
        // The second viewport may be absent, so it is checked only when there is one.
        if (Nurvo::GPU::FastViewport* slave = w.mainView->SlaveViewport()) {
            EXPECT_TRUE(slave->IsConnected(source));
            EXPECT_TRUE(slave->IsVisible(source));
        }
        // The navigator shows the source only on the source tab of the tabbed split.
        const bool sourceTab = w.mainView->SplitMode() == Nurvo::DataView::SplitTabs &&
                               w.mainView->SplitTabbedIndex() == Nurvo::DataView::SplitSlave;
        // Being connected and being visible are separate: the source stays connected to the
        // navigator even where it is not shown.
        EXPECT_EQ(navigatorView->IsVisible(source), sourceTab);

        // Has to remove the source from the views before the data goes; the navigator's viewport
        // fetched above is asked again to show it.
        w.downMainView();
        EXPECT_FALSE(navigatorView->IsConnected(source));
        EXPECT_TRUE(w.mainView->MasterViewport()->Sources().empty());
        // The work space must also forget both views, so that it does not reach them after they
        // are detached.
        EXPECT_EQ(w.workSpace.GetImageWindow(), nullptr);
        EXPECT_EQ(w.workSpace.GetNavigator(), nullptr);
        // Quitting has to work with the views already detached, too.
        EXPECT_EQ(run.runUntilQuit(), 0);
        run.finish();
    }
}

}  // namespace PluginUITestFile
} // namespace
