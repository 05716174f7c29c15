// What the canvas and the hint panes show around the user's work, in the real window on the test
// X server with the real pointer (xdotool) and frames read back from the viewport: a modal
// dialog the pointer visits leaves no tool cursor behind on the canvas, and the image window's
// hint follows whether something is selected.
#include "EditorFixture.h"

#include "common/RealPointer.h"
#include "common/SettledFrame.h"

#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"

#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
namespace CanvasCursorHintTestFile {

using Nurvo::GPU::FastViewport;

using Nurvo::Test::keysTo;
using Nurvo::Test::pointerTo;
using Nurvo::Test::xdo;

// The editor shown, focused and at the screen's corner, with a flat grey photo: a tool's cursor
// is the only thing that changes the canvas.
struct CanvasEditor : Editor
{
    CanvasEditor()
    {
        window->move(0, 0);
        window->show();
        window->activateWindow();
        ready = QTest::qWaitForWindowActive(window.get());
        const unsigned char grey[3] = {128, 128, 128};
        Nurvo::Test::openInWindow(*window, Nurvo::Test::planeOf(Nurvo::Test::checker(400, 300, 16, grey, grey),
                                                               Nurvo::Test::srgbProfile()));
        viewport = window->mainView->MasterViewport();
        // The tools look at the image the viewport shows when they are chosen.
        shown = QTest::qWaitFor([this] { return !viewport->BaseImageSize().isEmpty(); }, 5000);
    }

    QImage Frame() const { return Nurvo::Test::settledFrame(viewport); }

    bool ready = false;
    bool shown = false;
    FastViewport* viewport = nullptr;
};

// Pixels that differ between two frames within `radius` of `at` (viewport pixels).
int changedNear(const QImage& a, const QImage& b, const QPoint& at, int radius)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = std::max(0, at.y() - radius); y < std::min(a.height(), at.y() + radius); ++y)
        for (int x = std::max(0, at.x() - radius); x < std::min(a.width(), at.x() + radius); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void keepScreen(const PluginUI& w, const QString& name)
{
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    const QRect area = w.frameGeometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(QStringLiteral(NURVO_ARTEFACT_DIR "/%1.png").arg(name));
}

TEST(CanvasCursorHintTest, AModalDialogThePointerVisitsLeavesNoToolCursorBehind)
{
    if (!Nurvo::Test::xdotoolInstalled())
        GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
    struct Case
    {
        const char* name;
        Qt::Key tool;      // the key that makes the tool current
        bool drag;         // a shape drawn before the dialog
        bool backOnCanvas; // where the pointer is when the dialog closes
        bool underPointer; // the dialog opens under the pointer, else beside the window
    };
    const Case cases[] = {
        {"brush-closed-off-the-canvas", Qt::Key_R, false, false, false},
        {"brush-under-the-pointer-closed-back-on-the-canvas", Qt::Key_R, false, true, true},
        {"rectangle-after-a-shape-under-the-pointer", Qt::Key_V, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection shown as a still mask, not as marching ants: frames can be compared.
        AppInstance::resetStore({{"InitAnts", false}});
        CanvasEditor editor;
        ASSERT_TRUE(editor.ready);
        ASSERT_TRUE(editor.shown);
        PluginUI& w = *editor.window;
        FastViewport* viewport = editor.viewport;
        QTest::keyClick(&w, c.tool);
        w.restoreBrush.setPenSize(60);
        ASSERT_NE(w.mainView->Tool(), nullptr);
        const QPoint offCanvas = w.serviceTopPanel->mapToGlobal(QPoint(5, 5));
        const QPoint p = viewport->rect().center();
        const QPoint q = p + QPoint(120, 60);
        if (c.drag) {
            const QPoint from = p - QPoint(110, 90), to = p - QPoint(30, 30);
            pointerTo(viewport->mapToGlobal(from));
            xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
            for (int i = 1; i <= 8; ++i)
                pointerTo(viewport->mapToGlobal(from + (to - from) * i / 8));
            xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w.workSpace.InTransaction(); }, 5000));
        }
        pointerTo(offCanvas);
        QTest::qWait(50);
        const QImage bare = editor.Frame();
        pointerTo(viewport->mapToGlobal(p));
        ASSERT_TRUE(QTest::qWaitFor([&] { return changedNear(bare, editor.Frame(), p, 25) > 20; }, 3000))
            << "the tool's cursor follows the pointer onto the canvas";

        // A modal dialog beside the window or under the pointer: the pointer goes onto it and away.
        QDialog dialog(&w);
        dialog.setModal(true);
        dialog.resize(220, 120);
        if (c.underPointer)
            dialog.move(viewport->mapToGlobal(p) - QPoint(110, 60));
        else
            dialog.move(w.frameGeometry().topRight() + QPoint(10, 40));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        pointerTo(dialog.mapToGlobal(dialog.rect().center() + QPoint(30, 20)));
        QTest::qWait(50);
        pointerTo(c.backOnCanvas ? viewport->mapToGlobal(q) : offCanvas);
        QTest::qWait(50);
        dialog.accept();

        EXPECT_TRUE(QTest::qWaitFor([&] { return changedNear(bare, editor.Frame(), p, 25) == 0; }, 3000))
            << "no tool cursor stays where the pointer left the canvas";
        if (c.backOnCanvas) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return changedNear(bare, editor.Frame(), q, 25) > 20; }, 3000))
                << "the tool's cursor is where the pointer is";
        }
        keepScreen(w, QStringLiteral("canvas-after-a-dialog-%1").arg(QLatin1String(c.name)));
    }
}

// The plain text of a hint as the panes show it.
QString plainHint(const QString& tip)
{
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The image window's hint in the panes, with the pointer resting on the canvas: it asks for a
// selection only while there is none, through selecting, Deselect, undo and redo by their keys.
TEST(CanvasCursorHintTest, TheImageHintFollowsTheSelection)
{
    if (!Nurvo::Test::xdotoolInstalled())
        GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
    AppInstance::resetStore({});
    CanvasEditor editor;
    ASSERT_TRUE(editor.ready);
    ASSERT_TRUE(editor.shown);
    PluginUI& w = *editor.window;
    const QString askHint = plainHint(QCoreApplication::translate("PluginUI", "ViewImageTEXT"));
    const QString workHint = plainHint(QCoreApplication::translate("PluginUI", "startTEXT"));
    ASSERT_TRUE(askHint.contains(QStringLiteral("Please select an object")));
    ASSERT_FALSE(workHint.contains(QStringLiteral("select an object")));
    const auto panesShow = [&](const QString& hint) {
        return w.PLtextInfo->toPlainText() == hint && w.PLtextInfo_2->toPlainText() == hint;
    };

    pointerTo(w.serviceTopPanel->mapToGlobal(QPoint(5, 5)));
    pointerTo(editor.viewport->mapToGlobal(editor.viewport->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panesShow(askHint); }, 3000)) << qPrintable(w.PLtextInfo->toPlainText());

    struct Step
    {
        const char* name;
        const char* keys; // an xdotool key sequence
        bool selected;
    };
    const Step steps[] = {
        {"select-all", "ctrl+a", true},       {"deselect", "ctrl+d", false}, {"undo-deselect", "ctrl+z", true},
        {"redo-deselect", "ctrl+y", false},   {"undo-again", "ctrl+z", true}, {"undo-select-all", "ctrl+z", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        keysTo(w, QLatin1String(step.keys));
        const bool selected = QTest::qWaitFor(
            [&] {
                const auto& doc = w.workSpace.Document();
                return bool(doc->GetSelection(w.workSpace.ActiveSelectionId(), true)) == step.selected;
            },
            3000);
        ASSERT_TRUE(selected) << "the key's command";
        EXPECT_TRUE(QTest::qWaitFor([&] { return panesShow(step.selected ? workHint : askHint); }, 3000))
            << qPrintable(w.PLtextInfo->toPlainText());
        keepScreen(w, QStringLiteral("image-hint-%1").arg(QLatin1String(step.name)));
    }
}

}  // namespace CanvasCursorHintTestFile
} // namespace
