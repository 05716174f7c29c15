// The Curves panel's eyedroppers in a shown image window on the test X server (real presses on the
// image through the window's eyedropper tool) and its automatic correction: the black, white, grey
// and add-point picks of each colour space, "Auto", and the options dialog's cancel.
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/ShownImageWindow.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/ACCOptionsDlg.h"
#include "document/adjustments/Adj_CurvesUI.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/CurvesPresets.h"
#include "gpu/viewport/FastViewport.h"

#include "document/panels/PropertyPanelTestSupport.h"
#include "gui/params/GuiTestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {
namespace CurvesEyeDropperGLTestFile {

using namespace Nurvo::DataStorage;
using Document::Adj_CurvesUI;
using Document::AdjustLayer;
using Document::Adjustment_Curves;
using Pt = Nurvo::Detail::PointT<float>;
using Colour = std::vector<float>;
using Points = std::vector<Pt>;

// Drives the Curves panel with real mouse presses on a shown image and checks the curve points
// that result. Each test opens a document whose adjustment layer lies over a raster layer of flat
// colour stripes, so a stripe's index fixes both its colour and where pick() presses. The order is
// open(), then an eyedropper button, then pick(), since the button hands the panel's tool to the
// window. Results are read from the panel's parameters, and once from the document's layer. The
// window is made once per test, while open() replaces the workspace and panel and may be called
// repeatedly.
constexpr int kStripe = 40, kHeight = 120;

// Upright stripes of float colour, kStripe pixels wide, alpha last.
SharedPtr<PixelPlane> stripes(const ChannelSet& channels, const std::vector<Colour>& colours)
{
    const int width = kStripe * int(colours.size());
    SharedPtr<PixelPlane> plane(new PixelPlane(channels, TypeF32, SizeT<int>(width, kHeight), {}));
    const PixelFormat f(channels, TypeF32);
    const std::size_t n = channels.count();
    std::vector<float> row(std::size_t(width) * n);
    // at() throws if a colour has fewer values than the plane has channels, so alpha must be
    // listed in each colour too.
    for (int x = 0; x < width; ++x)
        for (std::size_t k = 0; k < n; ++k)
            row[std::size_t(x) * n + k] = colours.at(std::size_t(x / kStripe)).at(k);
    // The stripes are upright, so one prepared row serves for the whole height.
    for (int y = 0; y < kHeight; ++y)
        setData(*plane, RectT<int>(0, y, width, y + 1), row.data(), unsigned(row.size() * sizeof(float)), f);
    return plane;
}

shared_ptr<DocumentData> documentOf(const ChannelSet& channels, const std::vector<Colour>& colours,
                                    const CurvesMap& curves)
{
    auto* adjustment = new Adjustment_Curves;
    adjustment->curves = curves;
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    // The id by which open() and the tests find this layer again.
    layer->SetId(2);
    layer->SetState(layer->State() | Document::LayerVisible);
    // The shared pointer takes over the raw adjustment here; its curves were filled in before
    // that.
    layer->SetAdjustment(shared_ptr<Document::Adjustment>(adjustment));
    layer->SetBlendChannels(channels);
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    const SizeT<int> size(kStripe * int(colours.size()), kHeight);
    shared_ptr<RasterLayer> below(new RasterLayer());
    below->SetId(1);
    below->SetPlane(stripes(channels, colours));
    below->SetState(below->State() | Document::LayerVisible);
    below->SetBlendChannels(channels);
    below->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    return documentWith(size, {layer, below}, TypeF32, channels);
}

// RGB stripes: the documented colour, 0.95 grey, a warm colour, middle grey, 0.2 and 0.48 grey, black,
// white.
const std::vector<Colour> kRgbStripes
    = {{0.8f, 0.5f, 0.02f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.6f, 0.5f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1},
       {0.2f, 0.2f, 0.2f, 1},  {0.48f, 0.48f, 0.48f, 1}, {0, 0, 0, 1},          {1, 1, 1, 1}};

// Compares the points alone, not the spline mode. The ASSERTs guard the lookup and the indexing,
// but they leave only this helper: the calling test carries on after a failure.
void expectPoints(const CurvesMap& m, Channel c, const Points& want, float tolerance = 1e-5f)
{
    SCOPED_TRACE("channel " + std::to_string(int(c)));
    ASSERT_TRUE(m.count(c));
    const Points& got = m.at(c).points;
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << i;
    }
}

class CurvesEyeDropperGLTest : public PropertyPanelTest
{
protected:
    void SetUp() override
    {
        // Removes stored user presets, so that what an earlier run saved cannot influence the
        // panel.
        QFile::remove(Document::CurvesPresets::userFile());
        host.resize(320, 440);
        host.move(820, 0);
        host.show();
        window = std::make_unique<DataView::ImageWindow>(nullptr);
        viewport = ShowImageWindow(*window);
        ASSERT_NE(viewport, nullptr);
        ASSERT_TRUE(viewport->IsValidGPU());
    }
    void TearDown() override
    {
        // The panel is closed and destroyed before the workspace it was started with, and the
        // workspace before the window, to which it was given a plain pointer.
        if (panel)
            panel->accept(false);
        panel.reset();
        ws.reset();
        window.reset();
    }

    // Builds everything anew, so a second call within a test starts from untouched curves. The old
    // panel has to go before its workspace is replaced.
    void open(const ChannelSet& channels, const std::vector<Colour>& colours, const CurvesMap& curves = {})
    {
        if (panel)
            panel->accept(false);
        panel.reset();
        ws = std::make_unique<WorkSpace>();
        openIn(*ws, documentOf(channels, colours, curves));
        ws->SetImageWindow(window.get());
        QWidget* made = ws->Document()->GetLayer(2)->MakePropertyUI(nullptr);
        // Gives null if the layer makes another kind of widget, which the next line reports.
        panel.reset(qobject_cast<Adj_CurvesUI*>(made));
        ASSERT_TRUE(panel);
        // Changing the parent hides a widget in Qt, so show() has to come after this.
        panel->setParent(&host);
        panel->resize(320, 440);
        panel->show();
        panel->start(ws.get());
        QApplication::processEvents();
        // Centres the image at zoom 1; for eight stripes the pivot is (160, 60). Events are
        // processed before it so that the panel has started, and after it so that pick() maps
        // points with the new view.
        window->SetImagePivotZoom({kStripe * colours.size() / 2.0, kHeight / 2.0}, 1.0, false);
        QApplication::processEvents();
    }

    QToolButton* button(const char* name) { return child<QToolButton>(*panel, name); }
    void click(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A real press and release in the middle of stripe k.
    void pick(int k, int y = kHeight / 2)
    {
        // Aims at a pixel centre: stripe 3 gives x = 3 * 40 + 20 + 0.5 = 140.5, and y is 60.5 by
        // default. Twenty pixels to either side keep rounding from reaching a neighbouring stripe.
        const PointT<double> v = window->Image2Viewport(PointT<double>(k * kStripe + kStripe / 2 + 0.5, y + 0.5));
        const QPoint at(int(std::lround(v.x)), int(std::lround(v.y)));
        ASSERT_TRUE(viewport->rect().contains(at));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    void selectChannel(Channel c)
    {
        auto* box = child<QComboBox>(*panel, "cbChannel");
        // Looks the channel up by the number stored with the item, independent of its text and
        // position. A channel not in the box gives -1, which clears the selection.
        box->setCurrentIndex(box->findData(int(c)));
        QApplication::processEvents();
    }

    QWidget host;
    std::unique_ptr<DataView::ImageWindow> window;
    // Comes from ShowImageWindow() and is not owned by the fixture.
    GPU::FastViewport* viewport = nullptr;
    std::unique_ptr<WorkSpace> ws;
    // The panel is also a Qt child of host. It must be deleted through this pointer while host
    // still exists, as host would otherwise delete it as well.
    std::unique_ptr<Adj_CurvesUI> panel;
};

TEST_F(CurvesEyeDropperGLTest, BlackAndWhitePointsInRgb)
{
    open(rgba(), kRgbStripes);
    click(button("btnWhitePoint"));
    ASSERT_EQ(window->Tool(), &panel->eyeDropperTool());
    EXPECT_EQ(host.property("IgnoreWidget").value<QWidget*>(), window.get());
    pick(0);
    const CurvesMap& m = panel->parameters();
    expectPoints(m, Red, {{0, 0}, {0.8f, 1}});
    expectPoints(m, Green, {{0, 0}, {0.5f, 1}});
    // The stripe's blue is 0.02, but the white end is kept at least 0.063 away from the black end
    // at 0.
    expectPoints(m, Blue, {{0, 0}, {0.063f, 1}});
    expectPoints(m, ChannelNone, {{0, 0}, {1, 1}});
    EXPECT_EQ(panel->customMode(), Adj_CurvesUI::SaveAction);

    // A black pick keeps the white end: at 0.2 and at 0.48 after a white point at 0.5.
    pick(3);
    click(button("btnBlackPoint"));
    pick(4);
    // The white dropper was still active for stripe 3, so its white end moved from 0.8 to 0.5; the
    // black pick then sets the other end at 0.2.
    expectPoints(panel->parameters(), Red, {{0.2f, 0}, {0.5f, 1}});
    click(button("btnWhitePoint"));
    pick(3);
    click(button("btnBlackPoint"));
    pick(5);
    // Black at 0.48 would leave a gap of only 0.02 to white at 0.5, so the white end is pushed up
    // to 0.48 + 0.063 = 0.543.
    expectPoints(panel->parameters(), Green, {{0.48f, 0}, {0.543f, 1}});

    // On untouched curves a black pick at 0.95 stops at 0.937.
    open(rgba(), kRgbStripes);
    click(button("btnBlackPoint"));
    pick(1);
    // Here the white end is already at 1 and cannot give way, so the black end stops at 1 - 0.063
    // = 0.937.
    expectPoints(panel->parameters(), Red, {{0.937f, 0}, {1, 1}});
    // The picks reach the document.
    EXPECT_TRUE(ws->Document()->GetLayer(2));
    // The casts hold because documentOf() made layer 2 an AdjustLayer with an Adjustment_Curves.
    const auto* layer = static_cast<const AdjustLayer*>(ws->Document()->GetLayer(2).get());
    const auto& written = static_cast<const Adjustment_Curves*>(layer->GetAdjustment().get())->curves;
    expectPoints(written, Red, {{0.937f, 0}, {1, 1}});
    // Clicking the active button again gives the window its tool back.
    click(button("btnBlackPoint"));
    EXPECT_FALSE(button("btnBlackPoint")->isChecked());
    EXPECT_NE(window->Tool(), &panel->eyeDropperTool());
    saveForReview(grabOf(*panel), QStringLiteral("Adj_CurvesUI_eyedropper"));
}

TEST_F(CurvesEyeDropperGLTest, GreyAndAddPoints)
{
    struct Case
    {
        int stripe;
        // Runs after the pick. An ASSERT inside ends just this function, not the loop over the
        // cases.
        std::function<void(const CurvesMap&)> check;
    };
    const Case cases[] = {
        {3,
         [](const CurvesMap& m) {
             // Equal values in the three channels put the new point on the diagonal, so the curves
             // stay neutral.
             for (Channel c : {Red, Green, Blue})
                 expectPoints(m, c, {{0, 0}, {0.5f, 0.5f}, {1, 1}});
         }},
        {2,
         [](const CurvesMap& m) {
             ASSERT_EQ(m.at(Red).points.size(), 3u);
             EXPECT_NEAR(m.at(Red).points[1].x, 0.594f, 1e-3f);
             EXPECT_FLOAT_EQ(m.at(Red).points[1].y, 0.5f);
         }},
        {6,
         [](const CurvesMap& m) {
             // A grey pick on pure black, or on white in the next case, adds no middle point and
             // leaves the straight line.
             expectPoints(m, Red, {{0, 0}, {1, 1}});
         }},
        {7,
         [](const CurvesMap& m) {
             expectPoints(m, Blue, {{0, 0}, {1, 1}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stripe " + std::to_string(c.stripe));
        open(rgba(), kRgbStripes);
        click(button("btnGrayPoint"));
        pick(c.stripe);
        c.check(panel->parameters());
        EXPECT_FALSE(panel->parameters().count(ChannelNone)) << "the composite is left alone";
    }

    // Add point on the composite: at the root mean square of the three, then dragged up.
    open(rgba(), kRgbStripes);
    click(button("btnAddPoint"));
    pick(2);
    // sqrt(0.77 / 3) is about 0.5066, while the plain mean of 0.6, 0.5 and 0.4 is 0.5. The
    // tolerance of 1e-5 tells the two apart.
    const float input = std::sqrt((0.36f + 0.25f + 0.16f) / 3);
    const Points& p = panel->parameters().at(ChannelNone).points;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[1].x, input, 1e-5f);
    const float before = p[1].y;
    const PointT<double> v = window->Image2Viewport(PointT<double>(2 * kStripe + 20.5, kHeight / 2 + 0.5));
    const QPoint from(int(std::lround(v.x)), int(std::lround(v.y)));
    // Presses on the same stripe again. The size check below requires that this takes hold of the
    // existing point and adds no second one.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    dragMove(viewport, from - QPoint(0, 30));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 30));
    QApplication::processEvents();
    const Points& moved = panel->parameters().at(ChannelNone).points;
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_GT(moved[1].y, before) << "dragging up raises the point";
}

TEST_F(CurvesEyeDropperGLTest, CmykAndLab)
{
    const ChannelSet cmyk = ChannelSet::standardChannels(ColorSpaceCMYK, true);
    open(cmyk, {{0.2f, 0.3f, 0.4f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 0.7f, 1}});
    selectChannel(Black);
    click(button("btnBlackPoint"));
    pick(1);
    EXPECT_EQ(panel->parameters().size(), 1u);
    // Ink is inverted for the curve: 0.7 black gives the input 1 - 0.7 = 0.3. With Black selected,
    // the other inks get no entry.
    expectPoints(panel->parameters(), Black, {{0.3f, 0}, {1, 1}});
    selectChannel(Cyan);
    // The black dropper stays active across the change of channel. With Cyan selected the pick
    // sets all three colour inks, at 1 - 0.2, 1 - 0.3 and 1 - 0.4, and Black keeps its 0.3
    // although this stripe holds 0.1 black.
    pick(0);
    expectPoints(panel->parameters(), Cyan, {{0.8f, 0}, {1, 1}});
    expectPoints(panel->parameters(), Magenta, {{0.7f, 0}, {1, 1}});
    expectPoints(panel->parameters(), Yellow, {{0.6f, 0}, {1, 1}});
    expectPoints(panel->parameters(), Black, {{0.3f, 0}, {1, 1}});

    const ChannelSet lab = ChannelSet::standardChannels(ColorSpaceLab, true);
    open(lab, {{0.7f, 0.4f, 0.6f, 1}});
    selectChannel(A);
    click(button("btnWhitePoint"));
    pick(0);
    // In Lab the pick changes the selected channel alone.
    EXPECT_EQ(panel->parameters().size(), 1u);
    expectPoints(panel->parameters(), A, {{0, 0}, {0.7f, 1}}, 2e-3f);
}

// Closes the options dialog with reject() once its own loop runs (not while it is being shown).
void rejectOptionsWhenShown(int* previews)
{
    auto* timer = new QTimer;
    // The dialog's own event loop raises this level, which is how the timer tells a running dialog
    // from one still being shown.
    const int level = QThread::currentThread()->loopLevel();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, level, previews] {
        auto* dialog = qobject_cast<Document::ACCOptionsDlg*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QThread::currentThread()->loopLevel() <= level)
            return;
        // Stopped before reject(), so the timer cannot fire again while the dialog closes. It has
        // no parent and deletes itself, and previews must stay valid until then.
        timer->stop();
        timer->deleteLater();
        *previews = 1;
        dialog->reject();
    });
    timer->start();
}

TEST_F(CurvesEyeDropperGLTest, AutoAndTheOptionsDialog)
{
    // A bent composite makes the cancel test meaningful: the automatic correction drops the
    // composite entry, so cancelling has to bring this one back.
    const CurvesParam composite{true, {{0, 0}, {0.5f, 0.6f}, {1, 1}}, {}};
    open(rgba(), kRgbStripes, {{ChannelNone, composite}, {Red, {}}, {Green, {}}, {Blue, {}}});
    const CurvesMap before = panel->parameters();
    // Cancelled after its preview: the curves exactly as they were.
    int previews = 0;
    // Must be set up before the click, which does not return while the dialog's loop is running.
    rejectOptionsWhenShown(&previews);
    QTest::mouseClick(child<QPushButton>(*panel, "btnAutoOptions"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(previews == 1, 10000);
    QApplication::processEvents();
    EXPECT_TRUE(nearlyEqual(panel->parameters(), before));

    QTest::mouseClick(child<QPushButton>(*panel, "btnAuto"), Qt::LeftButton);
    const CurvesMap& m = panel->parameters();
    EXPECT_FALSE(m.count(ChannelNone));
    for (Channel c : {Red, Green, Blue}) {
        ASSERT_TRUE(m.count(c));
        EXPECT_TRUE(m.at(c).splineMode);
        EXPECT_EQ(m.at(c).points.size(), 2u);
    }
    // The stripes hold black and white: every channel spans the whole range, clipped a little.
    EXPECT_LT(m.at(Red).points[0].x, 0.05f);
    // Black and white fill one stripe of eight each, 12.5 % of the pixels. That is more than the
    // 9.99 % the dialog's shadows box allows as a clip, so the ends stay near 0 and 1.
    EXPECT_GT(m.at(Red).points[1].x, 0.95f);
    EXPECT_EQ(panel->customMode(), Adj_CurvesUI::SaveAction);
}

}  // namespace CurvesEyeDropperGLTestFile
} // namespace
} // namespace Nurvo::Test
