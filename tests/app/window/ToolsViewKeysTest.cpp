// The main window's tools, zoom and view commands and its keys, with the real window focused on
// the test X server: one NurvoApplication per case over a fresh settings store, documents put
// into the window's work space by the case itself.
#include "EditorFixture.h"
#include "common/WaitFor.h"

#include "dataview/window/ImageWindow.h"
#include "dataview/window/ImageWindowLayout.h"
#include "dataview/navigator/Navigator.h"
#include "document/scenegraph/SceneGraph.h"
#include "document/workspace/UndoRedoTree.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/NurvoStyledPushBTab.h"
#include "gui/docking/RollupBox.h"
#include "services/input/Hotkeys.h"
#include "services/ImageScale.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

using Nurvo::Test::waitFor;

namespace {
namespace ToolsViewKeysTestFile {

// Puts a checkerboard photo of the given size into the window's work space, as a load does.
void openDocument(PluginUI& w, int width, int height)
{
    const unsigned char light[3] = {220, 220, 220}, dark[3] = {40, 60, 80};
    Nurvo::Test::openInWindow(w, Nurvo::Test::planeOf(Nurvo::Test::checker(width, height, 16, light, dark),
                                                      Nurvo::Test::srgbProfile()));
    QTest::qWait(50);
}

// The editor shown and focused, its first zoomInit() done.
struct FocusedEditor : Editor
{
    FocusedEditor()
    {
        window->show();
        window->activateWindow();
        ready = QTest::qWaitForWindowActive(window.get());
        QTest::qWait(50);
    }
    bool ready = false;
};

const sToolPanelEntry& entryOf(const PluginUI& w, int id)
{
    for (const sToolPanelEntry& entry : w.toolPanel)
        if (entry.id == id)
            return entry;
    static const sToolPanelEntry none;
    return none;
}

// The id of the current tool, 0 when none; fails the case when more than one entry is active.
int currentTool(const PluginUI& w)
{
    int id = 0, count = 0;
    for (const sToolPanelEntry& entry : w.toolPanel)
        if (entry.active) {
            id = entry.id;
            ++count;
        }
    EXPECT_LE(count, 1);
    return id;
}

enum { Quick = 1, Eraser = 2, Rectangle = 3, Ellipse = 4, Freelines = 5, Polylines = 6, Restore = 7, Hand = 9, Zoom = 10 };

// A key as the user types it: to whichever widget of the window has the keyboard.
void typeKey(PluginUI& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && w.isAncestorOf(focused) ? focused : &w, key, modifiers);
}

// A left-button drag in the image window's shown viewport, from `from` to `to` in eight moves.
void dragInView(PluginUI& w, QPoint from, QPoint to)
{
    QWidget* viewport = w.mainView->ActiveViewport();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int s = 1; s <= 8; ++s) {
        send(QEvent::MouseMove, from + (to - from) * s / 8, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The window as the user sees it once the work space has composed the view: the form grabbed,
// with the image window's viewport frame, once two frames in a row agree, painted over it.
QImage windowShot(PluginUI& w, QImage* viewFrame = nullptr)
{
    waitFor([&w] { return w.workSpace.SceneGraph().State() == 4 && w.workSpace.SceneGraph().PassCount() == -1; });
    Nurvo::GPU::FastViewport* viewport = w.mainView->ActiveViewport();
    QImage frame = viewport->grabFramebuffer();
    for (int i = 0; i < 20; ++i) {
        const QImage next = viewport->grabFramebuffer();
        if (next == frame)
            break;
        frame = next;
    }
    QImage shot = w.grab().toImage();
    QPainter painter(&shot);
    painter.drawImage(QRect(viewport->mapTo(&w, QPoint(0, 0)), viewport->size()), frame);
    painter.end();
    if (viewFrame)
        *viewFrame = frame.convertToFormat(QImage::Format_ARGB32);
    return shot;
}

// Writes a checkerboard photo and loads it as the user opens a file, Lab copy and all.
void loadCheckerPhoto(PluginUI& w, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x / 40 + y / 40) & 1) ? qRgb(220, 200, 180) : qRgb(40, 60, 90));
    const QString path = Nurvo::Test::TestEnvironment::root() + QStringLiteral("/checker.png");
    ASSERT_TRUE(image.save(path));
    w.loadImage(path);
    ASSERT_TRUE(waitFor([&w] { return !w.loadBusy; }));
    ASSERT_TRUE(w.workSpace.Document());
    // The view shows the photo only once the first composition is done: a zoom set before that
    // is replaced when the photo appears, and a drag over the empty view reaches no tool.
    ASSERT_TRUE(waitFor([&w] { return w.mainView->BaseImageExist(); }));
}

TEST(ToolsViewKeysTest, ButtonsMenuAndKeysMakeOneToolCurrent)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    openDocument(w, 320, 240);

    EXPECT_EQ(currentTool(w), 0);
    EXPECT_EQ(w.mainView->Tool(), nullptr);
    EXPECT_FALSE(w.boxToolParams->isVisible());

    // Each step: what the user does, then the tool that is current and the buttons that are down.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        int tool;
        bool selectButtonDown;
    };
    QMenu* menu = w.btnSelectMenu->menu();
    ASSERT_NE(menu, nullptr);
    const Step steps[] = {
        {"short click on the selection button", [&] { QTest::mouseClick(w.btnSelectMenu, Qt::LeftButton); },
         Rectangle, true},
        {"ellipse from the menu", [&] { entryOf(w, Ellipse).menuAction->trigger(); }, Ellipse, true},
        {"eraser button", [&] { QTest::mouseClick(w.btnSelEraseTool, Qt::LeftButton); }, Eraser, false},
        {"eraser button again", [&] { QTest::mouseClick(w.btnSelEraseTool, Qt::LeftButton); }, 0, false},
        {"selection button with the ellipse as default", [&] { QTest::mouseClick(w.btnSelectMenu, Qt::LeftButton); },
         Ellipse, true},
        {"V", [&] { QTest::keyClick(&w, Qt::Key_V); }, Freelines, true},
        {"V", [&] { QTest::keyClick(&w, Qt::Key_V); }, Polylines, true},
        {"V", [&] { QTest::keyClick(&w, Qt::Key_V); }, Rectangle, true},
        {"V", [&] { QTest::keyClick(&w, Qt::Key_V); }, Ellipse, true},
        {"Q", [&] { QTest::keyClick(&w, Qt::Key_Q); }, Quick, false},
        {"V with the quick selection gives the menu's default", [&] { QTest::keyClick(&w, Qt::Key_V); }, Ellipse,
         true},
        {"E", [&] { QTest::keyClick(&w, Qt::Key_E); }, Eraser, false},
        {"R", [&] { QTest::keyClick(&w, Qt::Key_R); }, Restore, false},
        {"H", [&] { QTest::keyClick(&w, Qt::Key_H); }, Hand, false},
        {"Z", [&] { QTest::keyClick(&w, Qt::Key_Z); }, Zoom, false},
        // A click on the checked button leaves no tool; the tool's key keeps it.
        {"Z again", [&] { QTest::keyClick(&w, Qt::Key_Z); }, Zoom, false},
        {"zoom button", [&] { QTest::mouseClick(w.btnZoomTool, Qt::LeftButton); }, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QTest::qWait(20);
        ASSERT_EQ(currentTool(w), step.tool);
        EXPECT_EQ(w.btnSelectMenu->isChecked(), step.selectButtonDown);
        for (const sToolPanelEntry& entry : w.toolPanel) {
            if (entry.menuAction)
                continue;
            EXPECT_EQ(qobject_cast<QAbstractButton*>(entry.button)->isChecked(), entry.id == step.tool)
                << entry.name;
        }
        const sToolPanelEntry& current = entryOf(w, step.tool);
        EXPECT_EQ(w.mainView->Tool(), step.tool ? current.tool : nullptr);
        // The shape tools and the brushes have a panel; the hand and the zoom tool do not.
        const bool panel = step.tool && current.toolObject;
        EXPECT_EQ(w.boxToolParams->isVisible(), panel);
        EXPECT_EQ(w.line_9->isVisible(), panel);
        if (panel) {
            const QString tip = qobject_cast<QAbstractButton*>(current.button)->toolTip();
            EXPECT_EQ(w.boxToolParams->text(), makeHotkeyText(tip, {})) << tip.toStdString();
            EXPECT_FALSE(w.boxToolParams->text().contains(QLatin1Char('('))) << tip.toStdString();
            EXPECT_TRUE(w.boxToolParams->isExpanded());
            QWidget* toolPanel = current.toolObject->MakePropertyUI();
            EXPECT_TRUE(w.boxToolParams->isAncestorOf(toolPanel));
            EXPECT_TRUE(toolPanel->isVisible());
            // A tool that changes the result shows the "Processing" tab.
            EXPECT_EQ(w.mainView->SplitTabbedIndex(), Nurvo::DataView::SplitMaster);
        }
        if (step.tool)
            EXPECT_FALSE(w.mainView->MouseAutoSwitchTabs());
        else
            EXPECT_TRUE(w.mainView->MouseAutoSwitchTabs());
    }
    // The menu's choice became the button's face.
    EXPECT_EQ(menu->defaultAction(), entryOf(w, Ellipse).menuAction);
    EXPECT_EQ(w.btnSelectMenu->icon().cacheKey(), entryOf(w, Ellipse).menuAction->icon().cacheKey());
}

// Pressing a tool's key again keeps its tool: the second press of Q used to switch the quick
// selection off, and the drag after it did nothing.
TEST(ToolsViewKeysTest, EachToolKeyPressedTwiceLeavesItsToolActiveAndADragActs)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    loadCheckerPhoto(w, 800, 600);
    // The restore brush restores the source where the layer differs from it, as after a covering.
    Nurvo::Test::Rgb red(800, 600);
    for (std::size_t i = 0; i < red.bytes.size(); i += 3)
        red.bytes[i] = 250;
    w.dataProvider.sourcePyramid = Nurvo::Test::planeOf(red, Nurvo::Test::srgbProfile());
    w.dataProvider.sourcePyramid.setProfile(Nurvo::Test::srgbProfile());
    // At 200 % the photo is larger than the view, so the hand has room to pan.
    w.mainView->SetImageZoom(2.0, true);

    enum Effect { NewStep, Pans, Zooms };
    struct Row
    {
        const char* what;
        Qt::Key key;
        int tool;
        bool selectAllFirst; // the eraser needs a selection to take from
        Effect effect;
    };
    const Row rows[] = {
        {"Q", Qt::Key_Q, Quick, false, NewStep},
        // The rectangle's key steps through the shapes: the second V gives the ellipse.
        {"V", Qt::Key_V, Ellipse, false, NewStep},
        {"E", Qt::Key_E, Eraser, true, NewStep},
        {"R", Qt::Key_R, Restore, false, NewStep},
        {"H", Qt::Key_H, Hand, false, Pans},
        {"Z", Qt::Key_Z, Zoom, false, Zooms},
    };
    QWidget* viewport = w.mainView->ActiveViewport();
    ASSERT_NE(viewport, nullptr);
    const QPoint centre = viewport->rect().center();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        typeKey(w, row.selectAllFirst ? Qt::Key_A : Qt::Key_D, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&w] { return !w.workSpace.InTransaction(); }));

        typeKey(w, row.key);
        typeKey(w, row.key);
        ASSERT_EQ(currentTool(w), row.tool);
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(entryOf(w, row.tool).button)->isChecked());
        ASSERT_EQ(w.mainView->Tool(), entryOf(w, row.tool).tool);

        const int steps = Nurvo::Test::stepNames(w).size();
        const auto pivot = w.mainView->ImagePivot();
        const double zoom = w.mainView->ImageZoom();
        dragInView(w, centre - QPoint(60, 40), centre + QPoint(60, 40));
        switch (row.effect) {
        case NewStep:
            EXPECT_TRUE(waitFor([&] {
                return Nurvo::Test::stepNames(w).size() == steps + 1 && !w.workSpace.InTransaction();
            })) << Nurvo::Test::stepNames(w).join(QLatin1String(", ")).toStdString();
            break;
        case Pans:
            EXPECT_TRUE(waitFor([&] {
                const auto now = w.mainView->ImagePivot();
                return now.x != pivot.x || now.y != pivot.y;
            }));
            break;
        case Zooms:
            EXPECT_TRUE(waitFor([&] { return w.mainView->ImageZoom() > zoom; }));
            break;
        }
        QImage frame;
        const QImage shot = windowShot(w, &frame);
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        EXPECT_TRUE(
            shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/ToolKeyTwice-%1.png").arg(QLatin1String(row.what))));
        if (row.tool == Restore) {
            // The stroke's middle shows the red source the brush brought back.
            const QColor restored = frame.pixelColor(centre * frame.width() / viewport->width());
            EXPECT_GT(restored.red(), 200) << restored.name().toStdString();
            EXPECT_LT(restored.green(), 60) << restored.name().toStdString();
        }
    }
}

// The checkerboard photo and a noise texture, ready for a covering.
void prepareCovering(PluginUI& w, int width, int height)
{
    loadCheckerPhoto(w, width, height);
    w.dataProvider.texturePlane = Nurvo::Test::planeOf(Nurvo::Test::noiseImage(40, 40, 5), Nurvo::Test::srgbProfile());
    w.dataProvider.recoloredTexture = w.dataProvider.texturePlane;
}

// A mask's bytes, a byte per pixel.
std::vector<unsigned char> maskBytes(const Nurvo::DataStorage::DataChannel& mask)
{
    std::vector<unsigned char> bytes(std::size_t(mask.size().width) * std::size_t(mask.size().height));
    Nurvo::DataStorage::getData(mask, Nurvo::Detail::RectT<int>(mask.size()), bytes.data(), unsigned(mask.size().width));
    return bytes;
}

// How a covering changed the layer against the selection it covered: layers are one plane after
// another, a byte per pixel each.
struct CoverCount
{
    std::size_t selected = 0, changedInside = 0, changedOutside = 0;
};

CoverCount countCover(const std::vector<unsigned char>& coverage, const std::vector<unsigned char>& before,
                      const std::vector<unsigned char>& after)
{
    CoverCount n;
    const std::size_t pixels = coverage.size(), channels = before.size() / pixels;
    for (std::size_t i = 0; i < pixels; ++i) {
        bool changed = false;
        for (std::size_t c = 0; c < channels; ++c)
            changed = changed || before[c * pixels + i] != after[c * pixels + i];
        if (coverage[i] == 255) {
            ++n.selected;
            n.changedInside += changed;
        } else if (coverage[i] == 0) {
            n.changedOutside += changed;
        }
    }
    return n;
}

// The navigator's zoom box keeps the focus a click gave it, and its line edit takes letters as
// text: once a zoom is picked there, the keyboard goes back to the image window, so the next tool
// key is a tool key again.
// The shape tools fill their mask on a thread of their own after the release, while the outline
// already shows: a run in the same event turn as the release used to find no selection and said
// "Select mask is not presented...". The job cannot finish before the window turns its event
// loop, so every run here starts before the mask exists.
TEST(ToolsViewKeysTest, ARunRightAfterTheReleaseCoversTheShapeJustDrawn)
{
    const struct
    {
        const char* step;
        int presses; // of V: the second steps from the rectangle to the ellipse
        int tool;
    } rows[] = {{"Rectangle Selection", 1, Rectangle}, {"Ellipse Selection", 2, Ellipse}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        AppInstance::resetStore({});
        FocusedEditor editor;
        ASSERT_TRUE(editor.ready);
        PluginUI& w = *editor.window;
        Nurvo::Test::ModalAnswerer modals;
        const int width = 400, height = 300;
        prepareCovering(w, width, height);
        for (int i = 0; i < row.presses; ++i)
            typeKey(w, Qt::Key_V);
        ASSERT_EQ(currentTool(w), row.tool);
        const std::vector<unsigned char> photo = Nurvo::Test::layerBytes(w);
        const QStringList stepsBefore = Nurvo::Test::stepNames(w);

        const QPoint centre = w.mainView->ActiveViewport()->rect().center();
        dragInView(w, centre - QPoint(80, 60), centre + QPoint(80, 60));
        w.run();

        EXPECT_TRUE(modals.seen.empty()) << modals.seen.front().text.toStdString();
        ASSERT_TRUE(w.resultReady);
        EXPECT_EQ(Nurvo::Test::stepNames(w),
                  (stepsBefore + QStringList{QString::fromLatin1(row.step), QStringLiteral("Process Filter")}));
        // The cover lies inside the shape and covers it.
        Nurvo::DataStorage::DataChannel mask;
        ASSERT_TRUE(w.dataProvider.maskmap(mask));
        ASSERT_EQ(mask.size(), Nurvo::Detail::SizeT<int>(width, height));
        const std::vector<unsigned char> coverage = maskBytes(mask);
        const std::vector<unsigned char> layer = Nurvo::Test::layerBytes(w);
        ASSERT_EQ(layer.size(), photo.size());
        const CoverCount n = countCover(coverage, photo, layer);
        EXPECT_GT(n.selected, coverage.size() / 10);
        EXPECT_GT(n.changedInside, n.selected / 2);
        EXPECT_EQ(n.changedOutside, 0u);
        modals.stop();
    }
}

// A run while the button is still held in a stroke (a hotkey, or the Run button reached from the
// keyboard): the stroke ends there as its own step and the covering covers it, instead of the
// covering opening its step inside the stroke's.
TEST(ToolsViewKeysTest, ARunDuringAHeldStrokeEndsTheStrokeFirstAndCoversIt)
{
    const struct
    {
        const char* what;
        Qt::Key key;
        int tool;
        bool selectAllFirst; // the restore brush makes no selection for the run to cover
    } rows[] = {{"quick selection", Qt::Key_Q, Quick, false}, {"restore brush", Qt::Key_R, Restore, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        AppInstance::resetStore({});
        FocusedEditor editor;
        ASSERT_TRUE(editor.ready);
        PluginUI& w = *editor.window;
        Nurvo::Test::ModalAnswerer modals;
        const int width = 400, height = 300;
        prepareCovering(w, width, height);
        // The brush restores from a red source, so its stroke is a change of its own.
        Nurvo::Test::Rgb red(width, height);
        for (std::size_t i = 0; i < red.bytes.size(); i += 3)
            red.bytes[i] = 250;
        w.dataProvider.sourcePyramid = Nurvo::Test::planeOf(red, Nurvo::Test::srgbProfile());
        if (row.selectAllFirst) {
            typeKey(w, Qt::Key_A, Qt::ControlModifier);
            ASSERT_TRUE(waitFor([&w] { return !w.workSpace.InTransaction(); }));
        }
        typeKey(w, row.key);
        ASSERT_EQ(currentTool(w), row.tool);
        const QStringList stepsBefore = Nurvo::Test::stepNames(w);
        const int overlapsBefore = w.workSpace.OverlappingTransactions();

        QWidget* viewport = w.mainView->ActiveViewport();
        const QPoint centre = viewport->rect().center();
        const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        };
        const QPoint path[] = {centre + QPoint(-70, -50), centre + QPoint(70, -50), centre + QPoint(70, 50),
                               centre + QPoint(-70, 50), centre + QPoint(-70, -45)};
        send(QEvent::MouseMove, path[0], Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, path[0], Qt::LeftButton, Qt::LeftButton);
        for (const QPoint& at : path) {
            for (int s = 1; s <= 4; ++s) {
                send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
        }
        ASSERT_TRUE(waitFor([&w] { return w.workSpace.InTransaction(); })); // the stroke is open
        w.run();

        EXPECT_TRUE(modals.seen.empty()) << modals.seen.front().text.toStdString();
        EXPECT_EQ(w.workSpace.OverlappingTransactions(), overlapsBefore);
        EXPECT_FALSE(w.workSpace.InTransaction());
        ASSERT_TRUE(w.resultReady);
        const QStringList steps = Nurvo::Test::stepNames(w);
        ASSERT_EQ(steps.size(), stepsBefore.size() + 2) << steps.join(QLatin1String(", ")).toStdString();
        EXPECT_EQ(steps.back(), QStringLiteral("Process Filter"));
        // The cover lies inside the selection the stroke left and covers most of it.
        Nurvo::DataStorage::DataChannel mask;
        ASSERT_TRUE(w.dataProvider.maskmap(mask));
        const std::vector<unsigned char> coverage = maskBytes(mask);
        // The run read the selection the whole stroke made, not the one of its last update.
        ASSERT_EQ(w.coveringJob.mask.size(), mask.size());
        EXPECT_TRUE(maskBytes(w.coveringJob.mask) == coverage);
        const std::vector<unsigned char> covered = Nurvo::Test::layerBytes(w);
        w.undo();
        ASSERT_TRUE(waitFor([&w] { return !w.workSpace.InTransaction(); }));
        const std::vector<unsigned char> stroked = Nurvo::Test::layerBytes(w);
        w.redo();
        ASSERT_TRUE(waitFor([&w] { return !w.workSpace.InTransaction(); }));
        ASSERT_EQ(covered.size(), stroked.size());
        const CoverCount n = countCover(coverage, stroked, covered);
        EXPECT_GT(n.selected, coverage.size() / 50);
        EXPECT_GT(n.changedInside, n.selected / 2);
        EXPECT_EQ(n.changedOutside, 0u);
        // The release that comes after the run finds no stroke left to end.
        send(QEvent::MouseButtonRelease, path[4], Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(waitFor([&w] { return !w.workSpace.InTransaction(); }));
        EXPECT_EQ(Nurvo::Test::stepNames(w), steps);
        modals.stop();
    }
}

TEST(ToolsViewKeysTest, ToolKeysWorkAgainOnceAZoomIsPickedInTheNavigator)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    loadCheckerPhoto(w, 800, 600);
    auto* box = w.mainNavigator->findChild<QComboBox*>(QStringLiteral("ZoomEdit"));
    ASSERT_NE(box, nullptr);
    QLineEdit* edit = box->lineEdit();
    ASSERT_NE(edit, nullptr);

    struct Row
    {
        const char* what;
        std::function<void()> pick;
        double zoom;
        Qt::Key key;
        int tool;
    };
    const Row rows[] = {
        {"chosen from the list",
         [&] {
             QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 6, box->height() / 2));
             ASSERT_TRUE(waitFor([box] { return box->view()->isVisible(); }));
             // The pointer goes over the item (the popup takes a release only once it has moved
             // away from the opening click), then presses and lets go there.
             const QModelIndex item = box->model()->index(box->findText(QStringLiteral("50%")), 0);
             QWidget* list = box->view()->viewport();
             const QPoint at = box->view()->visualRect(item).center();
             QMouseEvent over(QEvent::MouseMove, QPointF(at), QPointF(list->mapToGlobal(at)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(list, &over);
             QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, at);
         },
         0.5, Qt::Key_Q, Quick},
        {"typed and confirmed",
         [&] {
             QTest::keyClick(edit, Qt::Key_End);
             for (int i = 0; i < 8; ++i)
                 QTest::keyClick(edit, Qt::Key_Backspace);
             QTest::keyClicks(edit, QStringLiteral("150"));
             QTest::keyClick(edit, Qt::Key_Return);
         },
         1.5, Qt::Key_H, Hand},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTest::mouseClick(edit, Qt::LeftButton);
        // The box is its line edit's focus proxy.
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == box; }));
        row.pick();
        ASSERT_TRUE(waitFor([&] { return std::abs(w.mainView->ImageZoom() - row.zoom) < 1e-9; }))
            << w.mainView->ImageZoom();
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == w.mainView->ActiveViewport(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        typeKey(w, row.key);
        EXPECT_EQ(currentTool(w), row.tool);
        EXPECT_EQ(w.mainView->Tool(), entryOf(w, row.tool).tool);
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        const QString first = QString::fromLatin1(row.what).section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(windowShot(w).save(QStringLiteral(NURVO_ARTEFACT_DIR "/ToolKeyAfterZoomBox-%1.png").arg(first)));
    }
}

TEST(ToolsViewKeysTest, WithoutADocumentTheButtonIsDownButTheImageWindowGetsNoTool)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    QTest::keyClick(&w, Qt::Key_Q);
    EXPECT_EQ(currentTool(w), Quick);
    EXPECT_TRUE(w.btnSelQuickTool->isChecked());
    EXPECT_EQ(w.mainView->Tool(), nullptr);
    EXPECT_TRUE(w.boxToolParams->isVisible());
}

TEST(ToolsViewKeysTest, RightClickOpensTheShapeMenuBesideTheButton)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    QMenu* menu = w.btnSelectMenu->menu();
    const QPoint expected = w.btnSelectMenu->mapToGlobal(QPoint(w.btnSelectMenu->width() - 1, 0)) + QPoint(2, 0);

    // The menu runs its own loop: it is read and chosen from while it is open.
    QPoint shownAt;
    bool shown = false;
    QTimer::singleShot(300, [&] {
        shown = menu->isVisible();
        shownAt = menu->pos();
        QAction* freelines = entryOf(w, Freelines).menuAction;
        if (shown)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(freelines).center());
        else
            menu->close();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4), w.btnSelectMenu->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(w.btnSelectMenu, &rightClick);
    QTest::qWait(50);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownAt, expected);
    // Choosing from it makes that shape current and the button's default.
    EXPECT_EQ(currentTool(w), Freelines);
    EXPECT_EQ(menu->defaultAction(), entryOf(w, Freelines).menuAction);
    EXPECT_TRUE(w.btnSelectMenu->isChecked());
}

TEST(ToolsViewKeysTest, BracketKeysStepTheCurrentBrushInMultiplesOfFive)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    openDocument(w, 200, 150);

    struct Case
    {
        const char* what;
        int tool;          // made current first
        int penSize;       // of the quick selection, whose maximum is 200
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;      // the quick selection's pen size afterwards
        bool accepted;     // whether the window took the key
    };
    const Case cases[] = {
        {"47 up", Quick, 47, Qt::Key_BracketRight, Qt::NoModifier, 50, true},
        {"47 down", Quick, 47, Qt::Key_BracketLeft, Qt::NoModifier, 40, true},
        {"198 up stops at the maximum", Quick, 198, Qt::Key_BracketRight, Qt::NoModifier, 200, true},
        // The step gives 0; the brush holds its smallest size of 1.
        {"3 down", Quick, 3, Qt::Key_BracketLeft, Qt::NoModifier, 1, true},
        {"with Shift", Quick, 47, Qt::Key_BracketLeft, Qt::ShiftModifier, 47, false},
        {"with Ctrl", Quick, 47, Qt::Key_BracketRight, Qt::ControlModifier, 47, false},
        {"another key", Quick, 47, Qt::Key_K, Qt::NoModifier, 47, false},
        {"hand tool current", Hand, 47, Qt::Key_BracketLeft, Qt::NoModifier, 47, false},
        {"shape selection current", Rectangle, 47, Qt::Key_BracketRight, Qt::NoModifier, 47, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qobject_cast<QAbstractButton*>(entryOf(w, c.tool).button)->setChecked(false);
        if (c.tool == Rectangle)
            QTest::mouseClick(w.btnSelectMenu, Qt::LeftButton);
        else
            QTest::mouseClick(qobject_cast<QWidget*>(entryOf(w, c.tool).button), Qt::LeftButton);
        ASSERT_EQ(currentTool(w), c.tool);
        w.quickSelection.setPenSize(c.penSize);
        ASSERT_EQ(w.quickSelection.PenSize(), c.penSize);
        // The key as the focused window receives it, and whether it went on to the parent.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&w, &press);
        EXPECT_EQ(w.quickSelection.PenSize(), c.expected);
        EXPECT_EQ(press.isAccepted(), c.accepted);
    }

    // The same keys typed, and the eraser with its own maximum.
    QTest::mouseClick(w.btnSelEraseTool, Qt::LeftButton);
    w.selectEraser.setPenSize(997);
    QTest::keyClick(&w, Qt::Key_BracketRight);
    EXPECT_EQ(w.selectEraser.PenSize(), 1000);
    QTest::keyClick(&w, Qt::Key_BracketLeft);
    QTest::keyClick(&w, Qt::Key_BracketLeft);
    EXPECT_EQ(w.selectEraser.PenSize(), 990);
}

TEST(ToolsViewKeysTest, DefaultsButtonRestoresTheCurrentToolsFactoryValues)
{
    AppInstance::resetStore({{"Tools/Restore Brush/penSize", 321}});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    ASSERT_EQ(w.restoreBrush.PenSize(), 321);
    w.quickSelection.setPenSize(33);
    QTest::mouseClick(w.btnRestoreBrush, Qt::LeftButton);
    emit w.restoreBrush.DefaultsClicked();
    EXPECT_EQ(w.restoreBrush.PenSize(), 100);
    // Only the current tool is reset.
    EXPECT_EQ(w.quickSelection.PenSize(), 33);
}

TEST(ToolsViewKeysTest, SelectionKeysAddOneUndoStepEachOnceThereIsADocument)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;

    // Without a document the keys do nothing.
    for (int key : {Qt::Key_A, Qt::Key_D, Qt::Key_I})
        QTest::keyClick(&w, Qt::Key(key), Qt::ControlModifier);
    EXPECT_FALSE(w.workSpace.Document());
    EXPECT_FALSE(w.dataProvider.canUndo());

    // A document with a disc selected: each command then changes the selection.
    const int width = 120, height = 90;
    openDocument(w, width, height);
    Nurvo::Test::selectInWindow(w, Nurvo::Test::discMask(width, height, 60, 45, 30, true));
    ASSERT_NE(w.workSpace.History().ActiveGroup(), nullptr);
    const struct
    {
        Qt::Key key;
        const char* step;
    } rows[] = {{Qt::Key_I, "Inverse select"}, {Qt::Key_D, "Deselect"}, {Qt::Key_A, "Select All"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        const std::size_t before = w.workSpace.History().ActiveGroup()->steps.size();
        QTest::keyClick(&w, row.key, Qt::ControlModifier);
        const auto& steps = w.workSpace.History().ActiveGroup()->steps;
        ASSERT_EQ(steps.size(), before + 1);
        EXPECT_EQ(steps.back().name, QString::fromLatin1(row.step));
    }
    EXPECT_TRUE(w.dataProvider.canUndo());
}

TEST(ToolsViewKeysTest, ZoomKeysAndDoubleClicksStepFitAndReset)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    openDocument(w, 3000, 2400);
    w.zoomInit();
    QTest::qWait(50);
    ASSERT_TRUE(w.mainView->BaseImageExist());
    ASSERT_TRUE(w.mainView->ImageLargerViewport());
    w.mainView->Reset();

    struct Row
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool in;
    };
    const Row rows[] = {
        {Qt::Key_Plus, Qt::NoModifier, true},        {Qt::Key_Equal, Qt::NoModifier, true},
        {Qt::Key_Plus, Qt::ControlModifier, true},   {Qt::Key_Equal, Qt::ControlModifier, true},
        {Qt::Key_Minus, Qt::NoModifier, false},      {Qt::Key_Underscore, Qt::NoModifier, false},
        {Qt::Key_Minus, Qt::ControlModifier, false}, {Qt::Key_Underscore, Qt::ControlModifier, false},
    };
    for (const Row& row : rows) {
        const double before = w.mainView->ImageZoom();
        const Nurvo::ImageScale scale(before);
        const double expected = row.in ? scale.ZoomIn() : scale.ZoomOut();
        QTest::keyClick(&w, row.key, row.modifiers);
        QTest::qWait(10);
        EXPECT_NEAR(w.mainView->ImageZoom(), expected, 1e-9)
            << QKeySequence(int(row.modifiers) | row.key).toString().toStdString();
        EXPECT_NE(w.mainView->ImageZoom(), before);
    }

    // A double click on the hand fits the large image, on the zoom tool it shows it at 100 %.
    QTest::mouseDClick(w.btnHandTool, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_LT(w.mainView->ImageZoom(), 1.0);
    QTest::mouseDClick(w.btnZoomTool, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(w.mainView->ImageZoom(), 1.0);
}

TEST(ToolsViewKeysTest, FirstZoomFitsOnlyLargeImagesUnlessInitZoomIsSet)
{
    struct Case
    {
        bool initZoom;
        int width, height;
        bool fitted;
    };
    const Case cases[] = {
        {false, 160, 120, false},
        {false, 3000, 2400, true},
        {true, 160, 120, false},
        {true, 3000, 2400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "InitZoom " << c.initZoom << ", " << c.width << "x" << c.height);
        AppInstance::resetStore({{"InitZoom", c.initZoom}});
        FocusedEditor editor;
        ASSERT_TRUE(editor.ready);
        PluginUI& w = *editor.window;
        openDocument(w, c.width, c.height);
        w.mainView->SetImageZoom(2.0, true);
        w.zoomInit();
        QTest::qWait(50);
        if (c.fitted)
            EXPECT_LT(w.mainView->ImageZoom(), 1.0);
        else
            EXPECT_DOUBLE_EQ(w.mainView->ImageZoom(), 1.0);
    }
}

// The extent, in the viewport's frame, of the rows and columns that show the photo (the view's
// background is the theme's plain grey; the photo is a light and dark checkerboard).
QRect shownImage(const QImage& frame)
{
    const QRgb background = frame.pixel(0, 0);
    QRect found;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != background)
                found |= QRect(x, y, 1, 1);
    return found;
}

// "Fit Image" shows the whole photo in the view, touching two opposite edges; when the window
// then grows to fill the screen (as a window manager maximises it; the test server has none) or
// shrinks, a fitted photo is fitted again to the new view, and one the user zoomed keeps its zoom.
TEST(ToolsViewKeysTest, FitShowsTheWholeImageAndStaysFittedWhenTheWindowChanges)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool zoomedAfterFit;
        QSize newSize; // empty: the screen's working area, as maximising gives
    };
    const Case cases[] = {
        {"tall, maximised", 600, 3000, false, QSize()},
        {"wide, maximised", 3000, 600, false, QSize()},
        {"tall, made smaller", 600, 3000, false, QSize(900, 650)},
        {"zoomed by the user, maximised", 600, 3000, true, QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppInstance::resetStore({});
        FocusedEditor editor;
        ASSERT_TRUE(editor.ready);
        PluginUI& w = *editor.window;
        w.showNormal();
        w.resize(1100, 800);
        ASSERT_TRUE(waitFor([&] { return w.size() == QSize(1100, 800); }));
        loadCheckerPhoto(w, c.width, c.height);
        // From 100 % (the zoom tool's double click), the hand's double click, the window's fit
        // command, fits; both are queued.
        QTest::mouseDClick(w.btnZoomTool, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return w.mainView->ImageZoom() == 1.0; }));
        QTest::mouseDClick(w.btnHandTool, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return w.mainView->ImageZoom() < 0.5; }));
        QImage frame;
        windowShot(w, &frame);
        QRect shown = shownImage(frame);
        // Two opposite edges touched, the other two inside the view.
        const bool tall = c.height > c.width;
        EXPECT_EQ(tall ? shown.height() : shown.width(), tall ? frame.height() : frame.width());
        EXPECT_LT(tall ? shown.width() : shown.height(), tall ? frame.width() : frame.height());

        if (c.zoomedAfterFit) {
            const double fitted = w.mainView->ImageZoom();
            QTest::keyClick(&w, Qt::Key_Plus);
            ASSERT_TRUE(waitFor([&] { return w.mainView->ImageZoom() > fitted; }));
        }
        const double zoomBefore = w.mainView->ImageZoom();
        const QSize viewBefore = w.mainView->ActiveViewport()->size();
        if (c.newSize.isEmpty())
            w.setGeometry(w.screen()->availableGeometry());
        else
            w.resize(c.newSize);
        ASSERT_TRUE(waitFor([&] { return w.mainView->ActiveViewport()->size() != viewBefore; }));
        if (c.zoomedAfterFit) {
            QTest::qWait(100);
            EXPECT_DOUBLE_EQ(w.mainView->ImageZoom(), zoomBefore) << "a zoom the user chose stays";
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return w.mainView->ImageZoom() != zoomBefore; }));
        windowShot(w, &frame);
        shown = shownImage(frame);
        EXPECT_EQ(tall ? shown.height() : shown.width(), tall ? frame.height() : frame.width())
            << "view " << frame.width() << "x" << frame.height() << ", image " << shown.width() << "x" << shown.height();
        EXPECT_LT(tall ? shown.width() : shown.height(), tall ? frame.width() : frame.height());
        if (c.newSize.isEmpty()) {
            QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
            EXPECT_TRUE(windowShot(w).save(
                QStringLiteral(NURVO_ARTEFACT_DIR "/FitAfterMaximise-%1.png").arg(QLatin1String(tall ? "tall" : "wide"))));
        }
    }
}

TEST(ToolsViewKeysTest, FirstShowSetsUpTheSplitViewAndTheNavigatorFollowsTheTab)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    Nurvo::DataView::ImageWindow* view = w.mainView;
    EXPECT_EQ(view->SplitMode(), Nurvo::DataView::SplitTabs);
    EXPECT_EQ(view->SplitTabbedIndex(), Nurvo::DataView::SplitSlave);
    // No source yet: the mouse does not switch tabs.
    EXPECT_FALSE(view->MouseAutoSwitchTabs());
    EXPECT_EQ(view->Layout()->Tab(Nurvo::DataView::SplitSlave)->text(), QStringLiteral("Original"));
    EXPECT_EQ(view->Layout()->Tab(Nurvo::DataView::SplitMaster)->text(), QStringLiteral("Processing"));
    const Nurvo::DataStorage::DataPyramid* source = &w.dataProvider.sourcePyramid;
    Nurvo::GPU::FastViewport* navigator = w.mainNavigator->Viewport();
    ASSERT_TRUE(navigator->IsConnected(source));
    ASSERT_NE(view->SlaveViewport(), nullptr);
    EXPECT_TRUE(view->SlaveViewport()->IsConnected(source));
    EXPECT_TRUE(navigator->IsVisible(source));

    // Later shows and zooms set nothing up again.
    w.hide();
    view->SetSplitTitles(Nurvo::DataView::SplitSlave, QStringLiteral("Before"));
    w.show();
    QTest::qWait(50);
    w.zoomInit();
    EXPECT_EQ(view->Layout()->Tab(Nurvo::DataView::SplitSlave)->text(), QStringLiteral("Before"));

    struct Row
    {
        Nurvo::DataView::eSplitMode mode;
        Nurvo::DataView::eSplitIndex tab;
        bool sourceShown;
    };
    const Row rows[] = {
        {Nurvo::DataView::SplitTabs, Nurvo::DataView::SplitMaster, false},
        {Nurvo::DataView::SplitTabs, Nurvo::DataView::SplitSlave, true},
        {Nurvo::DataView::SplitSideBySide, Nurvo::DataView::SplitSlave, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " tab " << row.tab);
        view->SetSplitMode(row.mode, view->SplitDirection());
        w.changeBeforeAfter(row.tab);
        EXPECT_EQ(navigator->IsVisible(source), row.sourceShown);
    }
}

TEST(ToolsViewKeysTest, WindowEventsReachLoadingAndTheHintPanes)
{
    AppInstance::resetStore({{"showHints", "left"}});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    // A load answers a missing file with a box; the open dialog is a modal window too.
    Nurvo::Test::ModalAnswerer modals;

    // A file-open request with a name is the window's; one without goes on.
    QFileOpenEvent named(QDir::temp().filePath(QStringLiteral("no-such-photo.tif")));
    EXPECT_TRUE(QApplication::sendEvent(&w, &named));
    QFileOpenEvent empty{QString()};
    EXPECT_FALSE(QApplication::sendEvent(&w, &empty));

    // A status tip from any control reaches both hint panes, its heading white.
    const QString tip = QStringLiteral("<FONT COLOR=\"#18115A\"><b>Heading</b></FONT><br>Body text");
    for (QTextEdit* pane : {w.PLtextInfo, w.PLtextInfo_2})
        pane->setHtml(QStringLiteral("before"));
    QStatusTipEvent fromButton(tip);
    QApplication::sendEvent(w.btnHandTool, &fromButton);
    for (QTextEdit* pane : {w.PLtextInfo, w.PLtextInfo_2}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        const QTextCursor heading = pane->document()->find(QStringLiteral("Heading"));
        ASSERT_FALSE(heading.isNull());
        EXPECT_EQ(heading.charFormat().foreground().color(), QColor(Qt::white));
        EXPECT_TRUE(heading.charFormat().fontWeight() > QFont::Normal);
        EXPECT_FALSE(pane->document()->find(QStringLiteral("Body text")).isNull());
    }
    // An empty tip (the pointer leaving a control) keeps the hint.
    QStatusTipEvent leaving{QString()};
    QApplication::sendEvent(w.btnHandTool, &leaving);
    EXPECT_FALSE(w.PLtextInfo->document()->find(QStringLiteral("Heading")).isNull());

    // A double click on the empty image area is the window's (it opens the open dialog); once a
    // document is there it is left to the image window.
    for (const bool document : {false, true}) {
        SCOPED_TRACE(document ? "with a document" : "empty");
        if (document)
            openDocument(w, 100, 80);
        for (QWidget* area : {static_cast<QWidget*>(w.mainView), static_cast<QWidget*>(w.mainNavigator)}) {
            const QPoint local(area->width() / 2, area->height() / 2);
            QMouseEvent dbl(QEvent::MouseButtonDblClick, w.mapFromGlobal(area->mapToGlobal(local)),
                            area->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            dbl.ignore();
            QApplication::sendEvent(&w, &dbl);
            EXPECT_EQ(dbl.isAccepted(), !document) << area->objectName().toStdString();
        }
        // Elsewhere in the window it is never the window's.
        const QPoint onTopBar = w.serviceTopPanel->mapToGlobal(QPoint(2, 2));
        QMouseEvent dbl(QEvent::MouseButtonDblClick, w.mapFromGlobal(onTopBar), onTopBar, Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        dbl.ignore();
        QApplication::sendEvent(&w, &dbl);
        EXPECT_FALSE(dbl.isAccepted());
    }
    QTest::qWait(100);
    modals.stop();
}

TEST(ToolsViewKeysTest, TopBarKeysTriggerTheirActionsOnceEnabled)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    const struct
    {
        QAction* action;
        QKeySequence key;
    } rows[] = {
        {w.actionSet->showHelpAction(), QKeySequence(Qt::Key_F1)},
        {w.actionSet->fileLoadAction(), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {w.actionSet->fileSaveAction(), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {w.actionSet->printAction(), QKeySequence(Qt::CTRL | Qt::Key_P)},
        {w.actionSet->runAction(), QKeySequence(Qt::CTRL | Qt::Key_R)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key.toString().toStdString());
        // The commands themselves open dialogs or need a document: only the key's arrival counts.
        QObject::disconnect(row.action, nullptr, nullptr, nullptr);
        row.action->setEnabled(true);
        QSignalSpy triggered(row.action, SIGNAL(triggered(bool)));
        QTest::keySequence(&w, row.key);
        EXPECT_EQ(triggered.count(), 1);
    }
}

TEST(ToolsViewKeysTest, GermanWindowWithTheToolMenuOpenIsKept)
{
    AppInstance::resetStore({});
    FocusedEditor editor;
    ASSERT_TRUE(editor.ready);
    PluginUI& w = *editor.window;
    editor.app->switchLanguage(QStringLiteral("de"));
    QTest::qWait(100);

    QMenu* menu = w.btnSelectMenu->menu();
    bool saved = false;
    QTimer::singleShot(400, [&] {
        if (menu->isVisible()) {
            const QRect area = w.frameGeometry().united(menu->geometry());
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                             area.height());
            QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
            saved = shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/ToolsMenu_de.png"));
        }
        menu->close();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4), w.btnSelectMenu->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(w.btnSelectMenu, &rightClick);
    QTest::qWait(50);
    EXPECT_TRUE(saved);
}

}  // namespace ToolsViewKeysTestFile
} // namespace
