// The placement tool and the preview overlays in a shown image window, driven by real mouse and
// key events: the parameters the tool reports, its hit test and cursors, and the framebuffer
// read back; every state is kept as a picture in grabs/.
#include "print/layout/PrintPlacementTool.h"

#include "common/SettledFrame.h"
#include "common/WaitFor.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/decorations/DecorationShapes.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/params/GuiTestSupport.h"
#include "print/panel/PrintFilterCommon.h"
#include "print/PrintTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Nurvo {
namespace {

namespace T = ::Nurvo::Test;
using DataView::PrintPlacementTool;
using Detail::PointT;
using Detail::RectT;

// At 72 preview pixels per inch Letter is 612 x 792 preview pixels and the quarter-inch printer
// margins lie 18 pixels in. A 300 x 150 image at 100 dpi (3 x 1.5 in) is centred on the page
// from (198, 342) to (414, 450).
class PrintPlacementGLTest : public testing::Test
{
protected:
    // The order matters. The rulers get 100 dpi before OnConnect, which is how the 300 x 150 image
    // comes to measure 3 x 1.5 in, and the preview resolution is set before the sheet is built.
    // When an ASSERT fails here, googletest skips the test body but still calls TearDown.
    void SetUp() override
    {
        // The remembered printer name is static and outlives a core, so a name left by an earlier
        // test would choose the printer here. With it cleared, the core takes the default printer.
        PrintFilterCore::LastPrinterName().clear();
        window = std::make_unique<DataView::ImageWindow>(nullptr);
        window->resize(800, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->GetAssistantRW()->SetRulersDPI({100, 100});
        core = std::make_unique<PrintFilterCommon>(nullptr);
        core->SetPreviewDpi({72, 72});
        panel = core->MakePropertyUI(true, true);
        core->OnConnect(T::quadrantPyramid(300, 150), window.get(), nullptr);
        core->ParamsToUI();
        viewport = window->MasterViewport();
        ASSERT_NE(viewport, nullptr);
        ASSERT_TRUE(viewport->IsValidGPU());
        // (306, 396) is the middle of the 612 x 792 sheet. At zoom 1 one preview pixel is one
        // viewport pixel, so the distances in the tests hold in both systems.
        View({306, 396}, 1.0);
        // The tool's own hit test follows the view only through the window's signals.
        ASSERT_EQ(window->Tool(), &tool());
    }

    void TearDown() override
    {
        // The core is still null if SetUp stopped because the window was not exposed. Otherwise it
        // has to let go of the window, where its tool is installed, before the window is
        // destroyed.
        if (core)
            core->OnDisconnect();
        core.reset();
        window.reset();
    }

    PrintPlacementTool& tool() { return core->PlacementTool(); }
    DataView::Assistant& assistant() { return *window->GetAssistantRW(); }

    // Waits until the zoom has arrived and no deferred update is pending, because at() converts
    // with the window's current view. The ASSERT leaves this helper alone, not its caller; in
    // SetUp the recorded fatal failure still keeps the test body from running.
    void View(const PointT<double>& pivot, double zoom)
    {
        window->SetImagePivotZoom(pivot, zoom, false);
        ASSERT_TRUE(T::waitFor([&] {
            return std::abs(window->ImageZoom() - zoom) < 1e-9 && !window->DeferredUpdatePending();
        }));
        QCoreApplication::processEvents();
    }

    // Converts preview pixels to the nearest whole viewport pixel. At zoom 1 two points a whole
    // number of preview pixels apart keep that distance after rounding, which lets the drag tests
    // expect offsets to within 1e-9.
    QPoint at(const PointT<double>& preview) const
    {
        const PointT<double> v = window->Image2Viewport(preview);
        return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
    }

    void press(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mousePress(viewport, Qt::LeftButton, m, p);
    }
    void release(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseRelease(viewport, Qt::LeftButton, m, p);
    }
    // The event is built by hand because QTest::mouseMove takes no keyboard modifiers. The left
    // button counts as held unless the caller says otherwise; hovering passes Qt::NoButton.
    // sendEvent delivers at once, so the tool has reacted when this returns.
    void move(const QPoint& p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButtons b = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, b, m);
        QApplication::sendEvent(viewport, &e);
    }
    // A hand's drag, in steps of at most 4 pixels.
    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers m = Qt::NoModifier, bool finish = true)
    {
        press(from, m);
        // The longer axis sets the number of moves: 36 across and 18 down gives 36 / 4 = 9. A drag
        // shorter than 4 pixels still sends one move.
        const int steps = std::max(1, std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / 4);
        // Multiplying before dividing makes the last move land exactly on the end point, where the
        // release follows.
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps, m);
        // With finish false the button stays down, so that a test can send keys in the middle of
        // the drag. That test must call release() itself.
        if (finish)
            release(to, m);
    }

    QImage frame(const QString& name)
    {
        // The settled frame is waited for before it is read back, so the returned image and the
        // saved picture are the same one.
        const QImage f = T::settledFrame(viewport);
        T::saveForReview(f, name);
        return f;
    }

    // The colour a read-back pixel shows: the quadrants, the white paper, or something else.
    static char colour(QRgb c)
    {
        // The gap between 80 and 180 is deliberate room for neither: a channel of 100 is not high
        // and not low, so a blended pixel gives '?' instead of passing for the nearest colour.
        const auto hi = [](int v) { return v > 180; };
        const auto lo = [](int v) { return v < 80; };
        if (hi(qRed(c)) && hi(qGreen(c)) && hi(qBlue(c)))
            return 'W';
        if (hi(qRed(c)) && lo(qGreen(c)) && lo(qBlue(c)))
            return 'R';
        if (lo(qRed(c)) && hi(qGreen(c)) && lo(qBlue(c)))
            return 'G';
        if (lo(qRed(c)) && lo(qGreen(c)) && hi(qBlue(c)))
            return 'B';
        if (hi(qRed(c)) && hi(qGreen(c)) && lo(qBlue(c)))
            return 'Y';
        return '?';
    }
    // The frame must come from the view that is still current, since at() uses the window's
    // transform of this moment and not the one the frame was taken with. The point must also lie
    // inside the frame.
    char colourAt(const QImage& f, const PointT<double>& preview) const
    {
        const QPoint p = at(preview);
        return colour(f.pixel(p));
    }

    // Members are built in this order and destroyed in reverse: the printer source needs the
    // directory's path, and the window and the core go before the printers and the directory.
    QTemporaryDir dir;
    T::TestPrinterSource printers{dir.path()};
    std::unique_ptr<DataView::ImageWindow> window;
    std::unique_ptr<PrintFilterCommon> core;
    // Both raw pointers are borrowed, the panel from the core and the viewport from the window,
    // and must not be used after TearDown has reset those.
    QWidget* panel = nullptr;
    GPU::FastViewport* viewport = nullptr;
};

// What the tool reported, in order.
struct Reports
{
    // The lambdas write through this, so the object must stay where it was built while the tool
    // can still send signals. Moves and scales also go into order, which is how a test sees which
    // came first; page changes are kept apart.
    explicit Reports(PrintPlacementTool& tool)
    {
        QObject::connect(&tool, &PrintPlacementTool::UserMove, [this](PointT<double> o) {
            moves.push_back(o);
            order << QStringLiteral("move");
        });
        QObject::connect(&tool, &PrintPlacementTool::ScaleChanged, [this](double s) {
            scales.push_back(s);
            order << QStringLiteral("scale");
        });
        QObject::connect(&tool, &PrintPlacementTool::PageChanged, [this](RectT<int> r) { pages.push_back(r); });
    }
    std::vector<PointT<double>> moves;
    std::vector<double> scales;
    std::vector<RectT<int>> pages;
    QStringList order;
};

// Returns null when the panel has no such widget of that type. The tests use the result at once,
// so the name has to match the form's object name.
template <class W>
W* child(QWidget* panel, const char* name)
{
    return panel->findChild<W*>(QString::fromLatin1(name));
}

// The copy's centre is (306, 396), so the four points on either side of it each fall in another
// quadrant. The two white points lie just outside the copy: 8 pixels left of 198 and 6 pixels
// right of 414.
TEST_F(PrintPlacementGLTest, ThePreviewShowsTheCopyOnThePage)
{
    const QImage f = frame(QStringLiteral("PrintPreview_Page"));
    EXPECT_EQ(colourAt(f, {250, 370}), 'R');
    EXPECT_EQ(colourAt(f, {360, 370}), 'G');
    EXPECT_EQ(colourAt(f, {250, 420}), 'B');
    EXPECT_EQ(colourAt(f, {360, 420}), 'Y');
    EXPECT_EQ(colourAt(f, {190, 396}), 'W');
    EXPECT_EQ(colourAt(f, {420, 396}), 'W');
    // The eight handles sit on the block's corners and edge centres.
    EXPECT_TRUE(viewport->IsConnected(&tool().Handles()[0]));
    // m31 is the horizontal translation of a decoration's transform. Handle 7 belongs to the
    // bottom right corner, so its x must be that of preview 414 in the viewport.
    EXPECT_DOUBLE_EQ(tool().Handles()[7].Transform().m31, window->Image2Viewport(PointT<double>(414, 450)).x);
}

TEST_F(PrintPlacementGLTest, DraggingTheBlockMovesIt)
{
    Reports reports(tool());
    // Control keeps snapping out of the result. The block moves 36 right and 18 down, so its
    // corner goes from (198, 342) to (234, 360); divided by 72 that is the offset of (3.25, 5.0)
    // in.
    drag(at({306, 396}), at({342, 414}), Qt::ControlModifier);
    ASSERT_FALSE(reports.moves.empty());
    const PointT<double> offset = reports.moves.back();
    EXPECT_NEAR(offset.x, 3.25, 1e-9);
    EXPECT_NEAR(offset.y, 5.0, 1e-9);
    // The drag has to reach the core as well: the placement leaves its anchor for moveFree, and
    // the offset is stored exactly as the tool reported it.
    EXPECT_EQ(core->Params().placement, tPrintParams::moveFree);
    EXPECT_EQ(core->Params().offset, offset);
    const QImage f = frame(QStringLiteral("PrintPreview_Moved"));
    EXPECT_EQ(colourAt(f, {220, 350}), 'W');
    EXPECT_EQ(colourAt(f, {290, 390}), 'R');
    EXPECT_EQ(colourAt(f, {440, 460}), 'Y');
}

TEST_F(PrintPlacementGLTest, DraggingTheRightEdgeScalesAboutTheVerticalCentre)
{
    Reports reports(tool());
    // The right edge goes 72 pixels out, so the width grows from 216 to 288 and the scale becomes
    // 4/3. The height follows from 108 to 144 about the vertical centre, which lifts the top from
    // 342 to 324, or 4.5 in. The left edge stays at 198.
    drag(at({414, 396}), at({486, 396}), Qt::ControlModifier);
    ASSERT_FALSE(reports.scales.empty());
    // The scale must be reported before the move that goes with it.
    ASSERT_EQ(reports.order.mid(0, 2), (QStringList{QStringLiteral("scale"), QStringLiteral("move")}));
    // 288 preview pixels for 3 in of image, half of the 72-pixel height change on each side.
    EXPECT_NEAR(reports.scales.back(), 288.0 / 72 / 3, 1e-9);
    const PointT<double> offset = reports.moves.back();
    EXPECT_NEAR(offset.x, 198.0 / 72, 1e-9);
    EXPECT_NEAR(offset.y, 324.0 / 72, 1e-9);
    EXPECT_NEAR(core->Params().scale, 288.0 / 72 / 3, 1e-9);
    const QImage f = frame(QStringLiteral("PrintPreview_Scaled"));
    // Both points were white paper before the drag: 470 lay right of the old edge at 414, and 330
    // above the old top at 342.
    EXPECT_EQ(colourAt(f, {470, 460}), 'Y');
    EXPECT_EQ(colourAt(f, {210, 330}), 'R');
}

TEST_F(PrintPlacementGLTest, EdgesAndCornersAreGrabbedWithinThreePixels)
{
    struct Case
    {
        const char* name;
        PointT<double> preview;
        // A plain int, because the expected value is a drag kind combined with edge flags; a
        // corner carries two of them.
        int mode;
        Qt::CursorShape cursor;
    };
    // The block spans (198, 342) to (414, 450). Left of it 196 is 2 pixels away and grabs the
    // edge, while 194 is 4 away and grabs nothing. The page's right edge lies at 612 - 18 = 594,
    // and y = 100 is well above the block, so nothing else competes for that point.
    const Case cases[] = {
        {"inside", {306, 396}, PrintPlacementTool::dragMove, Qt::SizeAllCursor},
        {"2 px outside the left edge", {196, 396}, PrintPlacementTool::dragScale | PrintPlacementTool::edgeLeft,
         Qt::SizeHorCursor},
        {"top-left corner", {200, 344},
         PrintPlacementTool::dragScale | PrintPlacementTool::edgeLeft | PrintPlacementTool::edgeTop,
         Qt::SizeFDiagCursor},
        {"bottom-left corner", {197, 452},
         PrintPlacementTool::dragScale | PrintPlacementTool::edgeLeft | PrintPlacementTool::edgeBottom,
         Qt::SizeBDiagCursor},
        {"bottom edge", {306, 451}, PrintPlacementTool::dragScale | PrintPlacementTool::edgeBottom, Qt::SizeVerCursor},
        {"4 px outside", {194, 396}, PrintPlacementTool::dragNone, Qt::ArrowCursor},
        {"the page's right edge", {593, 100}, PrintPlacementTool::dragPage | PrintPlacementTool::edgeRight,
         Qt::SizeHorCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hovering without a button sets the cursor through the real event path; CheckMode is then
        // asked directly for the same viewport pixel, and the two answers must agree.
        move(at(c.preview), Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ(viewport->cursor().shape(), c.cursor);
        EXPECT_EQ(tool().CheckMode({at(c.preview).x(), at(c.preview).y()}), c.mode);
    }
}

TEST_F(PrintPlacementGLTest, CopiesAndThePageKeepTheirLeastSizes)
{
    // The right edge far to the left: one copy is 10 preview pixels high, 20 across.
    Reports reports(tool());
    // The pointer ends left of the block's own left edge at 198, which would mean a negative
    // width. The scale stops where the 1.5 in height is 10 preview pixels, about 0.093.
    drag(at({414, 396}), at({100, 396}), Qt::ControlModifier);
    ASSERT_FALSE(reports.scales.empty());
    EXPECT_NEAR(reports.scales.back() * 1.5 * 72, 10.0, 1e-6);

    // The page's right edge far to the left: the grid still fits at 10 x 10 preview pixels.
    core->SetMode(tPrintParams::moveTopLeft);
    // The page is reported in printer pixels at 300 dpi. Its left margin stays at 75, and 10
    // preview pixels of width are 10 * 300 / 72 = 41.7, hence the tolerance of one pixel.
    drag(at({594, 100}), at({-50, 100}), Qt::ControlModifier);
    ASSERT_FALSE(reports.pages.empty());
    const RectT<int> page = reports.pages.back();
    EXPECT_EQ(page.x0, 75);
    EXPECT_NEAR(page.width(), 10 * 300 / 72.0, 1.0);
    frame(QStringLiteral("PrintPreview_NarrowPage"));
}

TEST_F(PrintPlacementGLTest, APageEdgeBeyondThePaperIsClipped)
{
    Reports reports(tool());
    // The pointer goes to 700, past the paper's edge at 612. The page is cut at the paper, 8.5 in
    // * 300 = 2550, and not at the printer's margin of 2475; the other three sides keep their 75
    // pixels.
    drag(at({594, 100}), at({700, 100}), Qt::ControlModifier);
    ASSERT_FALSE(reports.pages.empty());
    EXPECT_EQ(reports.pages.back(), RectT<int>(75, 75, 2550, 3300 - 75));
    EXPECT_EQ(core->Params().pageRect, RectT<int>(75, 75, 2550, 3300 - 75));
    frame(QStringLiteral("PrintPreview_WidePage"));
}

TEST_F(PrintPlacementGLTest, ControlSwitchesSnappingOffMidDrag)
{
    assistant().SetGuidelinesEnabled(true);
    assistant().SetGuidelines({{300, Qt::Vertical}});
    Reports reports(tool());
    // The block's left edge comes within 3 pixels of the guide at 300 and snaps onto it.
    drag(at({306, 396}), at({405, 396}), Qt::NoModifier, false);
    ASSERT_FALSE(reports.moves.empty());
    EXPECT_NEAR(reports.moves.back().x, 300.0 / 72, 1e-9);
    // The left edge is at 198 + 99 = 297 without snapping. The key alone, with no mouse movement,
    // must make the tool report that position, and letting it go must bring the block back onto
    // the guide at 300.
    QTest::keyPress(viewport, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_NEAR(reports.moves.back().x, 297.0 / 72, 1e-9);
    QTest::keyRelease(viewport, Qt::Key_Control, Qt::NoModifier);
    EXPECT_NEAR(reports.moves.back().x, 300.0 / 72, 1e-9);
    // Ends the drag that was left open above, so the button is not still down when the fixture is
    // torn down.
    release(at({405, 396}));
}

TEST_F(PrintPlacementGLTest, AGuideDroppedOutsideTheViewportIsDeleted)
{
    assistant().SetGuidelinesEnabled(true);
    assistant().SetGuidelines({{100, Qt::Vertical}});
    // One pixel beside the guide still grabs it. At y = 500 the point lies below the block, whose
    // bottom is 450, so the guide is the thing that is hit.
    EXPECT_EQ(tool().CheckMode({at({101, 500}).x(), at({101, 500}).y()}), PrintPlacementTool::dragGuide);
    drag(at({100, 500}), at({60, 500}), Qt::ControlModifier);
    ASSERT_EQ(assistant().GetGuidelines().size(), 1u);
    EXPECT_NEAR(assistant().GetGuidelines().front().position, 60, 1.0);
    // The end point is a raw viewport position, not a preview one: x = -10 is outside the widget
    // at whatever view is set. The drag before it ended inside and merely moved the guide.
    drag(at({60, 500}), QPoint(-10, at({60, 500}).y()), Qt::ControlModifier);
    EXPECT_TRUE(assistant().GetGuidelines().empty());
}

TEST_F(PrintPlacementGLTest, FittedOrPosterBlocksCannotBeGrabbed)
{
    // A fitted block takes its place and size from the page, so there is nothing to drag and its
    // handles are disconnected. The page's edge can still be grabbed here, but no longer once the
    // poster tab is chosen below.
    child<QCheckBox>(panel, "checkFit")->click();
    ASSERT_EQ(core->Params().placement, tPrintParams::moveFit);
    const PointT<double> centre(306, 396);
    EXPECT_EQ(tool().CheckMode({at(centre).x(), at(centre).y()}), PrintPlacementTool::dragNone);
    EXPECT_FALSE(viewport->IsConnected(&tool().Handles()[0]));
    EXPECT_EQ(tool().CheckMode({at({593, 100}).x(), at({593, 100}).y()}),
              PrintPlacementTool::dragPage | PrintPlacementTool::edgeRight);
    child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
    EXPECT_EQ(tool().CheckMode({at({593, 100}).x(), at({593, 100}).y()}), PrintPlacementTool::dragNone);
    Reports reports(tool());
    drag(at(centre), at({350, 420}));
    EXPECT_TRUE(reports.moves.empty());
}

TEST_F(PrintPlacementGLTest, FewerCopiesKeepTheItemsAndDisconnectTheRest)
{
    child<QSpinBox>(panel, "spinCopies")->setValue(6);
    ASSERT_EQ(tool().MainSet().items.size(), 6u);
    frame(QStringLiteral("PrintPreview_SixCopies"));
    child<QSpinBox>(panel, "spinCopies")->setValue(2);
    // The list keeps its six items when the copies drop to two; the four spare ones are
    // disconnected from the viewport. The number of items therefore does not tell how many copies
    // are shown.
    ASSERT_EQ(tool().MainSet().items.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(viewport->IsConnected(&tool().MainSet().items[i]->imageDecoration), i < 2);
        EXPECT_EQ(viewport->IsConnected(&tool().MainSet().items[i]->labelDecoration), i < 2);
    }
    frame(QStringLiteral("PrintPreview_TwoCopies"));
}

TEST_F(PrintPlacementGLTest, PosterSheetsShowTheirShare)
{
    // A square 3 in image fitted on 4 sheets of 8 x 10.5 in printable, no glue, takes 2 x 2 of
    // them at 16 x 16 in: its top half (red and green) on the first row, its left half on the
    // first column.
    core->OnDisconnect();
    core->OnConnect(T::quadrantPyramid(300, 300), window.get(), nullptr);
    core->ParamsToUI();
    child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
    child<QCheckBox>(panel, "checkAllocate")->click();
    ASSERT_EQ(core->Params().placement, tPrintParams::moveFit);
    child<QSpinBox>(panel, "spinBoxPosterPages")->setValue(4);
    child<QCheckBox>(panel, "checkCutLines")->click();
    child<QCheckBox>(panel, "checkPageNumbers")->click();
    ASSERT_EQ(core->Params().posterCols, 2);
    ASSERT_EQ(core->Params().posterRows, 2);
    // Four Letter sheets measure 1224 x 1584 preview pixels with their centre at (612, 792). At
    // 0.35 that is about 428 x 554, which fits into the 800 x 700 window.
    View({612, 792}, 0.35);
    const QImage f = frame(QStringLiteral("PrintPreview_Poster"));
    const double paperW = 612;
    // Read from the parameters because cut lines and page numbers narrow the page: 2550 - 2 * 112
    // = 2326 printer pixels, or 558.24 in the preview. The image spans two such widths, so its
    // middle falls on the seam and each sheet shows one colour across.
    const double printable = core->Params().pageRect.width() * 72.0 / 300;
    const double y = (core->Params().pageRect.y0 * 72.0 / 300) + 6 * 72; // within the first row
    // Sheet (0, 0): red up to the end of its printable area; sheet (1, 0), one paper width on:
    // green from the start of its printable area, which is one printable width into the image.
    const double left0 = core->Params().pageRect.x0 * 72.0 / 300;
    EXPECT_EQ(colourAt(f, {left0 + 30, y}), 'R');
    EXPECT_EQ(colourAt(f, {left0 + printable - 30, y}), 'R');
    EXPECT_EQ(colourAt(f, {paperW + left0 + 30, y}), 'G');
    EXPECT_EQ(colourAt(f, {paperW + left0 + printable - 30, y}), 'G');
    EXPECT_EQ(colourAt(f, {paperW + left0 + 30, 792 + y}), 'Y');
    EXPECT_EQ(colourAt(f, {left0 + 30, 792 + y}), 'B');
    // Sheet (1, 0) maps image pixel 0 one paper width less one printable width right of the
    // image's own corner: its share starts one printable width into the image.
    const GPU::Decoration& first = tool().MainSet().items[0]->imageDecoration;
    const GPU::Decoration& second = tool().MainSet().items[1]->imageDecoration;
    // With the page above this is (612 - 558.24) * 0.35, about 18.8 viewport pixels. An equal m11
    // shows that both sheets draw the image at the same scale.
    EXPECT_NEAR(second.Transform().m31 - first.Transform().m31, (paperW - printable) * 0.35, 1e-6);
    EXPECT_EQ(first.Transform().m11, second.Transform().m11);
}

TEST_F(PrintPlacementGLTest, WhiteBackgroundAndZeroFramesDrawNothing)
{
    child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
    // Looks a shape up by its id; a decoration without that id counts as not visible, so the
    // checks for true also prove that the shape exists.
    const auto shapeVisible = [&](const GPU::Decoration& d, int id) {
        for (const auto& shape : d.Shapes())
            if (shape->Id() == id)
                return shape->IsVisible();
        return false;
    };
    const GPU::Decoration& copy = tool().MainSet().items[0]->imageDecoration;
    EXPECT_FALSE(shapeVisible(copy, 1)); // white background
    // A colour that differs from white makes the background shape appear, and white hides it
    // again, without anything being connected anew.
    core->OnBgColorChanged(DataStorage::ColorExchange(QColor(0, 160, 160)));
    EXPECT_TRUE(shapeVisible(copy, 1));
    frame(QStringLiteral("PrintPreview_PosterBackground"));
    core->OnBgColorChanged(DataStorage::ColorExchange(QColor(Qt::white)));
    EXPECT_FALSE(shapeVisible(copy, 1));

    child<QCheckBox>(panel, "checkFrame")->click();
    ASSERT_TRUE(core->Params().frame);
    for (int id = 3; id <= 6; ++id)
        EXPECT_TRUE(shapeVisible(copy, id));
    // A width of zero hides shapes 3 to 6 although the frame's check box stays on.
    child<QDoubleSpinBox>(panel, "spinFrame")->setValue(0);
    for (int id = 3; id <= 6; ++id)
        EXPECT_FALSE(shapeVisible(copy, id));
}

TEST_F(PrintPlacementGLTest, ThePrintAnimationPlaysInTheBottomRightCorner)
{
    QTest::mouseClick(child<QPushButton>(panel, "btnPrint"), Qt::LeftButton);
    ASSERT_TRUE(core->Animation().IsVisible());
    // m31 and m32 hold the translation, so the animation's origin lies 48 pixels in from the right
    // and bottom sides of the viewport.
    EXPECT_EQ(core->Animation().Transform().m31, viewport->width() - 48);
    EXPECT_EQ(core->Animation().Transform().m32, viewport->height() - 48);
    int shown = 0;
    for (const auto& shape : core->Animation().Shapes())
        shown += shape->IsVisible();
    // The shapes are the frames of the animation, and exactly one may show at a time.
    EXPECT_EQ(shown, 1);
    frame(QStringLiteral("PrintPreview_Animation"));
    ASSERT_TRUE(T::waitFor([&] { return !core->Animation().IsVisible(); }, 20000));
    EXPECT_EQ(core->AnimationStep(), 44);
}

} // namespace
} // namespace Nurvo
