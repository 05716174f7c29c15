// The covering run of the main window as one undoable step, the window's busy state while it
// works, the stop command and the close questions: the real window on the test X server, with a
// small covering scene put into its work space and every box answered by the test.
#include "EditorTestSupport.h"

#include "app/engine/PhotoScenes.h"
#include "common/RealPointer.h"

#include "dataview/window/ImageWindow.h"
#include "document/workspace/EvalProgressBar.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/requests/SaveFileDialog.h"

#include <QDir>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {
namespace CoveringRunTestFile {

using namespace Nurvo::Test;
using Nurvo::doProcess;

// Holds the covering job at its first step until the GUI side has acted, so that every case
// sees the window while the job is surely running. The hook runs on the job's threads.
struct JobGate
{
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};

    void install(doProcess& job)
    {
        job.progress.stepHook = [this] {
            if (released)
                return;
            entered = true;
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }
};

// Calls `action` once, on the GUI thread, as soon as the gated job is running; then releases
// the job. The window's run() processes events while it polls, so the timer fires inside it.
class ActWhileRunning : public QObject
{
public:
    ActWhileRunning(JobGate& gate, std::function<void()> action) : gate(gate), action(std::move(action))
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            if (!this->gate.entered || acted)
                return;
            acted = true;
            timer.stop();
            this->action();
            this->gate.released = true;
        });
        timer.start();
    }
    bool acted = false;

private:
    JobGate& gate;
    std::function<void()> action;
    QTimer timer;
};

// An accepted close asks the application to quit; with no event loop running that request
// would end the next modal dialog at once. Let a short loop take it.
void takeQuitRequest()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

QMenu* menuTitled(PluginUI& w, const QString& title)
{
    for (QAction* action : w.menuBar()->actions())
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    return nullptr;
}

// What the Run menu offers when the user opens it.
QString runMenuItem(PluginUI& w)
{
    QMenu* menu = menuTitled(w, QStringLiteral("&Run"));
    if (!menu || menu->actions().isEmpty())
        return QString();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    return menu->actions().front()->text();
}

bool controlsLocked(PluginUI& w)
{
    return !w.serviceTopPanel->isEnabled() && !w.pageParams->isEnabled() && !w.toolsPanel->isEnabled() &&
           w.actionSet->menuState() == TPalvorineActionSet::MenuBusyCancel;
}

bool controlsFree(PluginUI& w)
{
    return w.serviceTopPanel->isEnabled() && w.pageParams->isEnabled() && w.toolsPanel->isEnabled() &&
           w.actionSet->menuState() == TPalvorineActionSet::MenuIdle;
}

// The selection's coverage, one byte per pixel; empty without a selection of the image's size.
std::vector<unsigned char> selectionBytes(const PluginUI& w)
{
    Nurvo::DataStorage::DataChannel mask;
    if (!w.dataProvider.maskmap(mask))
        return {};
    std::vector<unsigned char> bytes(std::size_t(mask.width()) * std::size_t(mask.height()));
    Nurvo::DataStorage::getData(mask, RectT<int>(mask.size()), bytes.data(), unsigned(mask.width()));
    return bytes;
}

// Makes the rectangle selection the current tool, as choosing it does.
Nurvo::DataView::AbstractTool* chooseRectangleTool(PluginUI& w)
{
    for (sToolPanelEntry& entry : w.toolPanel) {
        entry.active = entry.id == 3;
        if (entry.active)
            w.mainView->SetTool(entry.tool);
    }
    return w.mainView->Tool();
}

class CoveringRunTest : public ::testing::Test
{
protected:
    void SetUp() override { AppInstance::resetStore({}); }
};

TEST_F(CoveringRunTest, RunCoversTheSelectionInOneStepOrTellsWhyNot)
{
    struct Case
    {
        const char* name;
        bool selected;
        bool texture;
        QString box; // empty: none
        QMessageBox::Icon icon;
        bool covered;
    };
    const Case cases[] = {
        {"no selection", false, true, QStringLiteral("Select mask is not presented..."), QMessageBox::Information, false},
        {"no texture", true, false, QStringLiteral("Texture image is not selected..."), QMessageBox::Critical, false},
        {"selection and texture", true, true, QString(), QMessageBox::NoIcon, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSession session;
        PluginUI& w = *session.window;
        ModalAnswerer modals;
        openSceneInWindow(w, c.selected);
        if (!c.texture) {
            w.dataProvider.texturePlane = Nurvo::DataStorage::PixelPlane();
            w.dataProvider.recoloredTexture = Nurvo::DataStorage::PixelPlane();
        }
        Nurvo::DataView::AbstractTool* tool = chooseRectangleTool(w);
        const QStringList stepsBefore = stepNames(w);
        const std::vector<unsigned char> before = layerBytes(w);
        const std::vector<unsigned char> source = bytesOf(w.dataProvider.sourceAsPlane());

        // A failed run leaves everything as it was and can be repeated at once with the same
        // answer.
        for (int attempt = 0; attempt < (c.covered ? 1 : 2); ++attempt) {
            SCOPED_TRACE(attempt);
            modals.seen.clear();
            w.run();
            EXPECT_FALSE(w.runBusy);
            EXPECT_TRUE(controlsFree(w));
            EXPECT_EQ(w.mainView->Tool(), tool);
            EXPECT_EQ(w.mainView->ProgressWidget(), nullptr);
            EXPECT_FALSE(w.workSpace.InTransaction());
            EXPECT_EQ(w.workSpace.BusyMode(), 0);
            if (c.box.isEmpty()) {
                EXPECT_TRUE(modals.seen.empty()) << modals.seen.front().text.toStdString();
            } else {
                ASSERT_EQ(modals.seen.size(), 1u);
                EXPECT_EQ(modals.seen[0].text, c.box);
                EXPECT_EQ(modals.seen[0].icon, c.icon);
                EXPECT_EQ(modals.seen[0].title, QStringLiteral("NURVO Palvorine v.6.0"));
            }
        }
        EXPECT_EQ(w.resultReady, c.covered);
        EXPECT_FALSE(w.resultSaved);
        EXPECT_EQ(bytesOf(w.dataProvider.sourceAsPlane()), source) << "the source is never written";
        if (c.covered) {
            EXPECT_EQ(stepNames(w), stepsBefore + QStringList{QStringLiteral("Process Filter")});
            EXPECT_NE(layerBytes(w), before);
            // The result is shown: the result tab of the split view.
            EXPECT_EQ(w.mainView->SplitTabbedIndex(), Nurvo::DataView::SplitMaster);
            EXPECT_TRUE(w.btnUndo->isEnabled());
            EXPECT_FALSE(w.btnRedo->isEnabled());
        } else {
            EXPECT_EQ(stepNames(w), stepsBefore);
            EXPECT_EQ(layerBytes(w), before);
        }
        modals.stop();
        session.finish();
    }
}

TEST_F(CoveringRunTest, WarpingTypedIntoThePanelDecidesWhetherStripesBendOverACylinder)
{
    // A noisy cylinder with a soft shadow, its face selected and covered with stripes through
    // the window's own run, after the user typed the warping into the panel's box. Without
    // warping the stripes lie flat; with it they crowd towards the rims as the surface turns
    // away, in the light and in the shadow alike.
    const int width = 480, height = 320;
    const double radius = 140.0;
    const int top = int(std::lround((height - 1) / 2.0 - radius)) + 3;
    const int bottom = int(std::lround((height - 1) / 2.0 + radius)) - 3;
    struct Case
    {
        const char* typed;
        bool bends;
    };
    for (const Case& c : {Case{"0", false}, Case{"33", true}, Case{"100", true}}) {
        SCOPED_TRACE(std::string("warping box ") + c.typed);
        EditorSession session;
        PluginUI& w = *session.window;
        ModalAnswerer modals;
        openInWindow(w, planeOf(cylinderPhoto(width, height, radius, 11), srgbProfile()));
        selectInWindow(w, boxMask(width, height, RectT<int>(0, top, width, bottom)));
        w.dataProvider.texturePlane = planeOf(stripes(640, 480, 16), srgbProfile());
        w.dataProvider.recoloredTexture = w.dataProvider.texturePlane;

        QSpinBox* box = w.textureCurve->spinBox();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(w.textureCurve->intValue(), QString::fromLatin1(c.typed).toInt());

        w.run();
        ASSERT_TRUE(w.resultReady);
        EXPECT_TRUE(modals.seen.empty());
        EXPECT_EQ(w.coveringJob.options.warping == 0.0f, !c.bends);
        const Rgb result = rgbOf(*w.workSpace.RasterLayerPlane(w.workSpace.GetActiveLayers().ids.front()));
        for (int x : {width / 4, width - width / 8}) {
            const StripeBend bend = stripeBend(result, x, top, bottom);
            ASSERT_GE(bend.periods, 10u) << "column " << x;
            if (c.bends) {
                EXPECT_LT(bend.upper, 0.8 * bend.crest) << "column " << x;
                EXPECT_LT(bend.lower, 0.8 * bend.crest) << "column " << x;
            } else {
                EXPECT_NEAR(bend.crest, 16.0, 0.5) << "column " << x;
                EXPECT_NEAR(bend.upper, 16.0, 0.5) << "column " << x;
                EXPECT_NEAR(bend.lower, 16.0, 0.5) << "column " << x;
            }
        }
        modals.stop();
        session.finish();
    }
}

TEST_F(CoveringRunTest, EachRunIsAStepThatUndoAndRedoWalk)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    openSceneInWindow(w, true);
    const std::vector<unsigned char> photo = layerBytes(w);
    const QStringList stepsBefore = stepNames(w);

    w.run();
    const std::vector<unsigned char> first = layerBytes(w);
    // Another texture makes the second result differ from the first.
    w.dataProvider.texturePlane = planeOf(noiseImage(48, 48, 11), srgbProfile());
    w.dataProvider.recoloredTexture = w.dataProvider.texturePlane;
    w.run();
    const std::vector<unsigned char> second = layerBytes(w);
    ASSERT_TRUE(modals.seen.empty()) << modals.seen.front().text.toStdString();
    ASSERT_NE(first, photo);
    ASSERT_NE(second, first);
    EXPECT_EQ(stepNames(w), stepsBefore + (QStringList{QStringLiteral("Process Filter"), QStringLiteral("Process Filter")}));

    w.resultSaved = true; // undo and redo leave both flags alone
    struct Step
    {
        QToolButton* button;
        const std::vector<unsigned char>* layer;
        bool undo, redo;
    };
    const Step walk[] = {
        {w.btnUndo, &first, true, true},
        {w.btnUndo, &photo, true, true},
        {w.btnRedo, &first, true, true},
        {w.btnRedo, &second, true, false},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.button->objectName().toStdString());
        ASSERT_TRUE(step.button->isEnabled());
        QTest::mouseClick(step.button, Qt::LeftButton);
        EXPECT_EQ(layerBytes(w), *step.layer);
        EXPECT_EQ(w.btnUndo->isEnabled(), step.undo);
        EXPECT_EQ(w.btnRedo->isEnabled(), step.redo);
        EXPECT_TRUE(w.resultReady);
        EXPECT_TRUE(w.resultSaved);
    }
    modals.stop();
    session.finish();
}

TEST_F(CoveringRunTest, WhileCoveringTheWindowIsLockedAndStopAndCloseAreAnswered)
{
    enum Action { LookAndRunAgain, StopCommand, CloseAnswerNo, CloseAnswerYesThenCloseAgain };
    struct Case
    {
        const char* name;
        Action action;
        std::vector<QString> answers;
        bool covered;
        int questions; // "Interrupt image processing?" asked
        bool windowOpen;
    };
    const Case cases[] = {
        {"locked while busy, a second run does nothing", LookAndRunAgain, {}, true, 0, true},
        {"stop command", StopCommand, {}, false, 0, true},
        {"close, then No", CloseAnswerNo, {QStringLiteral("No")}, true, 1, true},
        {"close, then Yes, then close again", CloseAnswerYesThenCloseAgain, {QStringLiteral("Yes")}, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSession session;
        PluginUI& w = *session.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer modals;
        modals.answers.assign(c.answers.begin(), c.answers.end());
        openSceneInWindow(w, true);
        Nurvo::DataView::AbstractTool* tool = chooseRectangleTool(w);
        const QStringList stepsBefore = stepNames(w);
        const std::vector<unsigned char> before = layerBytes(w);
        const std::vector<unsigned char> selectionBefore = selectionBytes(w);

        JobGate gate;
        gate.install(w.coveringJob);
        std::vector<bool> closeResults;
        ActWhileRunning act(gate, [&] {
            EXPECT_TRUE(w.coveringJob.isRunning());
            EXPECT_TRUE(w.runBusy);
            switch (c.action) {
            case LookAndRunAgain: {
                EXPECT_TRUE(controlsLocked(w));
                EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
                EXPECT_EQ(w.mainView->Tool(), nullptr) << "the tool is taken away while the job runs";
                EXPECT_EQ(w.mainView->ProgressWidget(), w.coveringProgressBar);
                EXPECT_TRUE(w.workSpace.InTransaction());
                EXPECT_EQ(w.workSpace.BusyMode(), 10);
                EXPECT_EQ(runMenuItem(w), QStringLiteral("Cancel"));
                EXPECT_TRUE(w.actionSet->stopAction()->isEnabled());
                w.run(); // returns at once
                EXPECT_TRUE(w.coveringJob.isRunning());
                EXPECT_EQ(stepNames(w), stepsBefore);
                EXPECT_TRUE(controlsLocked(w));
                break;
            }
            case StopCommand:
                w.actionSet->stopAction()->trigger();
                // Queued: the stop reaches the panel once the trigger has returned.
                for (int i = 0; i < 200 && !w.coveringJob.progress.isCanceled(); ++i)
                    QTest::qWait(5);
                EXPECT_TRUE(w.coveringJob.progress.isCanceled());
                break;
            case CloseAnswerNo:
                closeResults.push_back(w.close());
                EXPECT_FALSE(w.coveringJob.progress.isCanceled());
                break;
            case CloseAnswerYesThenCloseAgain:
                closeResults.push_back(w.close());
                EXPECT_TRUE(w.coveringJob.progress.isCanceled());
                // The covering is stopping: no second question, and nothing to offer for saving.
                closeResults.push_back(w.close());
                break;
            }
        });
        w.run();
        ASSERT_TRUE(act.acted);
        w.coveringJob.progress.stepHook = nullptr;

        int questions = 0;
        for (const ModalAnswerer::Seen& seen : modals.seen) {
            EXPECT_EQ(seen.text, QStringLiteral("Interrupt image processing?")) << "no other box";
            if (seen.text == QStringLiteral("Interrupt image processing?")) {
                EXPECT_EQ(seen.title, QStringLiteral("Warning"));
                ++questions;
            }
        }
        EXPECT_EQ(questions, c.questions);
        if (!closeResults.empty()) {
            EXPECT_FALSE(closeResults.front()) << "the window stays open after the question";
            EXPECT_EQ(closeResults.back(), !c.windowOpen);
        }
        EXPECT_EQ(w.isVisible(), c.windowOpen);
        EXPECT_FALSE(w.closing);

        EXPECT_FALSE(w.runBusy);
        EXPECT_TRUE(controlsFree(w));
        EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(w.mainView->Tool(), tool) << "the previous tool is given back";
        EXPECT_EQ(w.mainView->ProgressWidget(), nullptr);
        EXPECT_FALSE(w.workSpace.InTransaction());
        EXPECT_EQ(runMenuItem(w), QStringLiteral("&Run"));
        EXPECT_EQ(w.resultReady, c.covered);
        if (c.covered) {
            EXPECT_EQ(stepNames(w), stepsBefore + QStringList{QStringLiteral("Process Filter")});
        } else {
            EXPECT_EQ(stepNames(w), stepsBefore);
            EXPECT_EQ(layerBytes(w), before);
            EXPECT_EQ(selectionBytes(w), selectionBefore) << "the selection is untouched";
        }
        if (!c.windowOpen)
            takeQuitRequest();
        modals.stop();
        session.finish();
    }
}

TEST_F(CoveringRunTest, ClosingAsksForAnUnsavedResultOnly)
{
    enum Document { NoDocument, NoResult, SavedResult, UnsavedResult };
    struct Case
    {
        const char* name;
        Document document;
        QString answer; // to the save question
        bool asked;
        bool closes;
    };
    const Case cases[] = {
        {"no document", NoDocument, QString(), false, true},
        {"document without a result", NoResult, QString(), false, true},
        {"saved result", SavedResult, QString(), false, true},
        {"unsaved result, Cancel", UnsavedResult, QStringLiteral("Cancel"), true, false},
        {"unsaved result, the question closed", UnsavedResult, QString(), true, false},
        {"unsaved result, Don't save", UnsavedResult, QStringLiteral("&Don't save"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSession session;
        PluginUI& w = *session.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer modals;
        if (c.document != NoDocument)
            openSceneInWindow(w, true);
        if (c.document == SavedResult || c.document == UnsavedResult) {
            w.run();
            ASSERT_TRUE(w.resultReady);
            w.resultSaved = c.document == SavedResult;
        }
        ASSERT_TRUE(modals.seen.empty());
        if (!c.answer.isEmpty())
            modals.answers.push_back(c.answer);

        EXPECT_EQ(w.close(), c.closes);
        EXPECT_EQ(w.isVisible(), !c.closes);
        ASSERT_EQ(modals.seen.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(modals.seen[0].text, QStringLiteral("Do you want to save the changes to photo.png?"));
        }
        if (c.closes)
            takeQuitRequest();
        modals.stop();
        session.finish();
    }
}

// "Yes" to the interruption question during a close stops the covering and then closes the
// window without a second request, asking about an earlier unsaved result first.
TEST_F(CoveringRunTest, AConfirmedCloseDuringACoveringClosesOnceTheRunHasStopped)
{
    const QString interrupt = QStringLiteral("Interrupt image processing?");
    const QString save = QStringLiteral("Do you want to save the changes to photo.png?");
    struct Case
    {
        const char* name;
        bool earlierResult; // an unsaved covering before the one interrupted
        std::vector<QString> answers;
        std::vector<QString> boxes;
        bool closes;
    };
    const Case cases[] = {
        {"nothing else to save", false, {QStringLiteral("Yes")}, {interrupt}, true},
        {"earlier result, Don't save", true, {QStringLiteral("Yes"), QStringLiteral("&Don't save")}, {interrupt, save}, true},
        {"earlier result, Cancel", true, {QStringLiteral("Yes"), QStringLiteral("Cancel")}, {interrupt, save}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSession session;
        PluginUI& w = *session.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer modals;
        QImage shot;
        modals.onModal = [&shot, &modals](QWidget* modal) {
            if (modals.seen.size() == 1)
                shot = shotWithModal(modal);
        };
        openSceneInWindow(w, true);
        if (c.earlierResult) {
            w.run();
            ASSERT_TRUE(w.resultReady);
            ASSERT_TRUE(modals.seen.empty());
        }
        const QStringList stepsBefore = stepNames(w);
        modals.answers.assign(c.answers.begin(), c.answers.end());

        JobGate gate;
        gate.install(w.coveringJob);
        bool firstClose = true;
        ActWhileRunning act(gate, [&] { firstClose = w.close(); });
        w.run();
        ASSERT_TRUE(act.acted);
        w.coveringJob.progress.stepHook = nullptr;
        EXPECT_FALSE(firstClose) << "the run still holds the document when the question is answered";

        ASSERT_TRUE(waitFor([&] { return modals.seen.size() >= c.boxes.size() && !w.closing; }));
        if (c.closes) {
            EXPECT_TRUE(waitFor([&] { return !w.isVisible(); }));
        } else {
            QTest::qWait(100);
            EXPECT_TRUE(w.isVisible());
        }
        std::vector<QString> boxes;
        for (const ModalAnswerer::Seen& seen : modals.seen)
            boxes.push_back(seen.text);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(stepNames(w), stepsBefore) << "the interrupted covering left no step";
        EXPECT_FALSE(w.workSpace.InTransaction());
        if (c.closes)
            takeQuitRequest();
        if (!c.earlierResult) {
            QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
            EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/InterruptOnClose.png")));
        }
        modals.stop();
        session.finish();
    }
}

// Undoing back to the opened document leaves nothing to save; a covering at the history's
// position, or redone, asks again.
TEST_F(CoveringRunTest, TheHistoryPositionDecidesWhetherClosingAsksToSave)
{
    struct Case
    {
        const char* name;
        int coverings;
        std::vector<const char*> clicks; // "undo" or "redo" on the window's buttons
        bool asked;
    };
    const Case cases[] = {
        {"covered", 1, {}, true},
        {"the only covering undone", 1, {"undo"}, false},
        {"undone and redone", 1, {"undo", "redo"}, true},
        {"one of two undone", 2, {"undo"}, true},
        {"both undone", 2, {"undo", "undo"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSession session;
        PluginUI& w = *session.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer modals;
        openSceneInWindow(w, true);
        for (int i = 0; i < c.coverings; ++i)
            w.run();
        ASSERT_TRUE(w.resultReady);
        for (const char* click : c.clicks) {
            QToolButton* button = QLatin1String(click) == QLatin1String("undo") ? w.btnUndo : w.btnRedo;
            ASSERT_TRUE(button->isEnabled()) << click;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        ASSERT_TRUE(modals.seen.empty());
        modals.answers.push_back(QStringLiteral("Cancel"));
        EXPECT_EQ(w.close(), !c.asked);
        ASSERT_EQ(modals.seen.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(modals.seen[0].text, QStringLiteral("Do you want to save the changes to photo.png?"));
        } else {
            takeQuitRequest();
        }
        modals.stop();
        session.finish();
    }
}

TEST_F(CoveringRunTest, LockingFollowsTheFirstRequestAndTheWorkSpaceBusyMode)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The first disable after start-up locks like any later one.
    w.setEnableGui(false, true);
    EXPECT_TRUE(controlsLocked(w));
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(w.toolsPanel->cursor().shape(), Qt::ArrowCursor);
    w.setEnableGui(true, true);
    EXPECT_TRUE(controlsFree(w));
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w.toolsPanel->cursor().shape(), Qt::ArrowCursor);

    // A long work-space step (busy bit 8) locks the window until it ends; a quick one does not.
    openSceneInWindow(w, true);
    struct Case
    {
        int mode;
        bool locks;
    };
    for (const Case& c : {Case{5, false}, Case{6, false}, Case{10, true}, Case{18, false}}) {
        SCOPED_TRACE(c.mode);
        w.workSpace.BeginTransaction(QStringLiteral("step"), QString(), c.mode);
        EXPECT_EQ(controlsLocked(w), c.locks);
        EXPECT_EQ(controlsFree(w), !c.locks);
        w.workSpace.Rollback();
        EXPECT_TRUE(controlsFree(w));
    }
    session.finish();
}

// Saving through the close question and the Save command, with the save dialog answered by a
// hook: a cancelled dialog, a target that cannot be written (its folder is a regular file, which
// no permission lets anyone write into), and a good one.
class SaveAnswer
{
public:
    explicit SaveAnswer(QString target)
    {
        Nurvo::Document::FileFormat::SaveFileDialog::setTestHook(
            [this, target](const Nurvo::Document::FileFormat::SaveFileDialog&) {
                ++asked;
                Nurvo::Document::FileFormat::SaveFileDialog::Answer answer;
                answer.fileName = target;
                return answer;
            });
    }
    ~SaveAnswer() { Nurvo::Document::FileFormat::SaveFileDialog::setTestHook(nullptr); }
    int asked = 0;
};

TEST_F(CoveringRunTest, ClosingWithAnUnsavedResultSavesOrStaysOpen)
{
    const QString folder = TestEnvironment::root() + QStringLiteral("/saves");
    QDir().mkpath(folder);
    const QString blocker = folder + QStringLiteral("/not-a-folder");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        const char* name;
        QString target;     // what the save dialog answers; empty: cancelled
        bool closes;
        bool errorBox;
    };
    const Case cases[] = {
        {"save dialog cancelled", QString(), false, false},
        {"target cannot be written", blocker + QStringLiteral("/result.png"), false, true},
        {"saved", folder + QStringLiteral("/result.png"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder + QStringLiteral("/result.png"));
        EditorSession session;
        PluginUI& w = *session.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ModalAnswerer modals;
        openSceneInWindow(w, true);
        w.run();
        ASSERT_TRUE(w.resultReady);
        SaveAnswer save(c.target);

        // The question, "&Save", the dialog, and on failure the manager's error; twice when the
        // window stays open, since closing again asks again.
        const int attempts = c.closes ? 1 : 2;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            SCOPED_TRACE(attempt);
            modals.seen.clear();
            modals.answers = {QStringLiteral("&Save")};
            EXPECT_EQ(w.close(), c.closes);
            for (int i = 0; i < 20; ++i)
                QTest::qWait(10); // a queued finish and its box
            EXPECT_EQ(save.asked, attempt + 1);
            ASSERT_GE(modals.seen.size(), 1u);
            EXPECT_EQ(modals.seen[0].text, QStringLiteral("Do you want to save the changes to photo.png?"));
            EXPECT_EQ(modals.seen.size(), c.errorBox ? 2u : 1u);
            if (c.errorBox && modals.seen.size() == 2) {
                EXPECT_EQ(modals.seen[1].title, QStringLiteral("NURVO Palvorine v.6.0"));
                EXPECT_FALSE(w.formatManager->LastError().isEmpty());
                // The target's folder is a plain file: the system's words stand as the detail.
                EXPECT_EQ(modals.seen[1].text, QStringLiteral("The folder does not exist."));
                EXPECT_EQ(modals.seen[1].detailedText, w.formatManager->LastError());
            }
            EXPECT_EQ(w.resultSaved, c.closes);
            EXPECT_FALSE(w.saveBusy);
            EXPECT_TRUE(controlsFree(w));
            if (c.closes)
                break;
        }
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/result.png")), c.closes);
        if (c.closes)
            takeQuitRequest();
        modals.stop();
        session.finish();
    }
}

TEST_F(CoveringRunTest, SavingWithoutAResultCoversFirstAndSavesNothingWhenThatFails)
{
    const QString target = TestEnvironment::root() + QStringLiteral("/covered.png");
    struct Case
    {
        const char* name;
        bool selected;
        bool saved;
    };
    const Case cases[] = {
        {"no selection", false, false},
        {"selection", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        EditorSession session;
        PluginUI& w = *session.window;
        ModalAnswerer modals;
        openSceneInWindow(w, c.selected);
        const QStringList stepsBefore = stepNames(w);
        SaveAnswer save(target);
        w.my_btnFileSave_clicked();
        EXPECT_TRUE(waitFor([&] { return !w.saveBusy; }));
        EXPECT_EQ(save.asked, c.saved ? 1 : 0) << "the save dialog comes only after a covering";
        EXPECT_EQ(QFile::exists(target), c.saved);
        EXPECT_EQ(w.resultReady, c.saved);
        EXPECT_EQ(w.resultSaved, c.saved);
        if (c.saved) {
            EXPECT_TRUE(modals.seen.empty());
            EXPECT_EQ(stepNames(w), stepsBefore + QStringList{QStringLiteral("Process Filter")});
        } else {
            ASSERT_EQ(modals.seen.size(), 1u);
            EXPECT_EQ(modals.seen[0].text, QStringLiteral("Select mask is not presented..."));
            EXPECT_EQ(stepNames(w), stepsBefore);
        }
        modals.stop();
        session.finish();
    }
}

// Escape from the X server with the window active stops the running covering as the progress
// row's Cancel does; a modal dialog over the window keeps its Escape, and with nothing running the
// key still reaches the tool, which abandons the shape being drawn.
TEST_F(CoveringRunTest, EscapeStopsTheRunningCoveringAndElseGoesWhereItWent)
{
    if (!xdotoolInstalled())
        GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
    enum When { WhileCovering, InAModalDialogWhileCovering, NothingRunningShapeDrawn };
    struct Case
    {
        const char* name;
        When when;
        const char* keys;
        bool stopped; // the covering cancelled by the keys
    };
    const Case cases[] = {
        {"escape-while-covering", WhileCovering, "Escape", true},
        {"three-escapes-while-covering", WhileCovering, "Escape Escape Escape", true},
        {"escape-in-a-modal-dialog-while-covering", InAModalDialogWhileCovering, "Escape", false},
        {"escape-with-nothing-running", NothingRunningShapeDrawn, "Escape", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorSession session;
        PluginUI& w = *session.window;
        w.move(0, 0);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // A dialog of the case's own must not be answered by the watcher.
        std::optional<ModalAnswerer> modals;
        if (c.when != InAModalDialogWhileCovering)
            modals.emplace();
        openSceneInWindow(w, true);
        Nurvo::GPU::FastViewport* viewport = w.mainView->MasterViewport();
        ASSERT_TRUE(waitFor([&] { return !viewport->BaseImageSize().isEmpty(); }, 10000));
        QTest::keyClick(&w, Qt::Key_V); // the rectangle selection
        ASSERT_EQ(w.mainView->Tool(), static_cast<Nurvo::DataView::AbstractTool*>(&w.rectangleSelection));
        const QStringList stepsBefore = stepNames(w);
        const std::vector<unsigned char> before = layerBytes(w);
        const std::vector<unsigned char> selectionBefore = selectionBytes(w);

        if (c.when == NothingRunningShapeDrawn) {
            // A rectangle dragged off the selected disc, the button still held. Expectations only
            // until the button is up again: a button left down on the server spoils later cases.
            const QPoint centre = viewport->rect().center();
            const QPoint from = centre - QPoint(75, 55), to = centre - QPoint(50, 35);
            pointerTo(viewport->mapToGlobal(from));
            xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
            for (int i = 1; i <= 8; ++i)
                pointerTo(viewport->mapToGlobal(from + (to - from) * i / 8));
            EXPECT_TRUE(waitFor([&] { return w.rectangleSelection.IsDrawing(); }, 10000));
            keysTo(w, QLatin1String(c.keys));
            EXPECT_TRUE(waitFor([&] { return !w.rectangleSelection.IsDrawing(); }, 10000))
                << "the tool abandons the shape";
            xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
            EXPECT_TRUE(waitFor([&] { return !w.workSpace.InTransaction(); }, 10000));
            EXPECT_FALSE(w.coveringJob.progress.isCanceled());
        } else {
            JobGate gate;
            gate.install(w.coveringJob);
            bool cancelSeen = false;
            ActWhileRunning act(gate, [&] {
                // The row shows before the keys come, as it does for the user.
                ASSERT_TRUE(waitFor([&] { return w.coveringProgressBar->isVisible(); }, 10000));
                if (c.when == InAModalDialogWhileCovering) {
                    QDialog dialog(&w);
                    dialog.setModal(true);
                    dialog.resize(220, 120);
                    dialog.move(w.geometry().center() - QPoint(110, 60));
                    dialog.show();
                    dialog.activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
                    EXPECT_TRUE(shotWithModal(&dialog).save(
                        QStringLiteral(NURVO_ARTEFACT_DIR "/escape-%1-dialog.png").arg(QLatin1String(c.name))));
                    keysTo(dialog, QLatin1String(c.keys));
                    EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }, 10000)) << "the dialog's Escape";
                    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
                    modals.emplace();
                } else {
                    keysTo(w, QLatin1String(c.keys));
                }
                // The gated job cannot end before the keys have been taken, or the bound passed.
                cancelSeen = waitFor([&] { return w.coveringJob.progress.isCanceled(); },
                                     c.stopped ? 20000 : 0);
            });
            w.run();
            ASSERT_TRUE(act.acted);
            w.coveringJob.progress.stepHook = nullptr;
            EXPECT_EQ(cancelSeen, c.stopped) << "the keys stopped the job";
            EXPECT_EQ(w.coveringJob.progress.isCanceled(), c.stopped);
            EXPECT_FALSE(w.coveringProgressBar->isVisible());
            QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
            EXPECT_TRUE(w.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/escape-%1.png").arg(QLatin1String(c.name))));
        }

        // The window's jobs as before the keys, or the covering done when nothing stopped it.
        const bool covered = c.when == InAModalDialogWhileCovering;
        EXPECT_FALSE(w.runBusy);
        EXPECT_FALSE(w.loadBusy);
        EXPECT_FALSE(w.saveBusy);
        EXPECT_FALSE(w.fileProgress->isCanceled());
        EXPECT_EQ(w.mainView->ProgressWidget(), nullptr);
        EXPECT_TRUE(controlsFree(w));
        EXPECT_FALSE(w.workSpace.InTransaction());
        EXPECT_EQ(w.mainView->Tool(), static_cast<Nurvo::DataView::AbstractTool*>(&w.rectangleSelection));
        EXPECT_EQ(w.resultReady, covered);
        const QStringList added = covered ? QStringList{QStringLiteral("Process Filter")} : QStringList();
        EXPECT_EQ(stepNames(w), stepsBefore + added);
        EXPECT_EQ(layerBytes(w) == before, !covered) << "the picture as before";
        EXPECT_EQ(selectionBytes(w), selectionBefore);
        ASSERT_TRUE(modals);
        EXPECT_TRUE(modals->seen.empty()) << modals->seen.front().text.toStdString();

        // Nothing of the keys stays behind: the next run covers.
        if (!covered) {
            w.run();
            EXPECT_TRUE(w.resultReady);
            EXPECT_EQ(stepNames(w), stepsBefore + QStringList{QStringLiteral("Process Filter")});
        }
        modals->stop();
        session.finish();
    }
}

}  // namespace CoveringRunTestFile
} // namespace
