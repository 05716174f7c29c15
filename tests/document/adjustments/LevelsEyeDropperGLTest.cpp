// The Levels panel's eyedroppers in a shown image window on the test X server: the point buttons
// switch the window's tool and back, a real press on the image sets the points the panel's rules give, and
// picks without an open transaction or without an image window change nothing.
#include "LevelsPanelTestSupport.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/ShownImageWindow.h"
#include "gpu/viewport/FastViewport.h"

#include "gui/params/GuiTestSupport.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace Nurvo::Test {
namespace {
namespace LevelsEyeDropperGLTestFile {

using namespace Nurvo::DataStorage;

constexpr int kWidth = 300, kHeight = 200;

using Colour = std::vector<float>;

// Three upright stripes of float colour, 100 pixels wide, alpha last.
SharedPtr<PixelPlane> stripes(ColorSpace space, const std::vector<Colour>& colours)
{
    const ChannelSet channels = channelsOf(space);
    SharedPtr<PixelPlane> plane(new PixelPlane(channels, TypeF32, SizeT<int>(kWidth, kHeight), {}));
    const PixelFormat f(channels, TypeF32);
    const std::size_t n = channels.count();
    std::vector<float> row(std::size_t(kWidth) * n);
    for (int x = 0; x < kWidth; ++x)
        for (std::size_t k = 0; k < n; ++k)
            row[std::size_t(x) * n + k] = colours.at(std::size_t(x / 100)).at(k);
    for (int y = 0; y < kHeight; ++y)
        setData(*plane, RectT<int>(0, y, kWidth, y + 1), row.data(), unsigned(row.size() * sizeof(float)), f);
    return plane;
}

class LevelsEyeDropperGLTest : public PropertyPanelTest
{
protected:
    void SetUp() override
    {
        presetFiles({}, {});
        // The panel's host, shown beside the image window as a docked panel would be.
        host.resize(300, 380);
        host.move(820, 0);
        host.show();
        window = std::make_unique<DataView::ImageWindow>(nullptr);
        viewport = ShowImageWindow(*window);
        ASSERT_NE(viewport, nullptr);
        ASSERT_TRUE(viewport->IsValidGPU());
    }
    void TearDown() override
    {
        session.reset();
        window.reset();
    }

    // Red 250/255 on grey, green 0.02 on grey, grey 0.5.
    void open(const LevelsMap& levels = {}, ColorSpace space = ColorSpaceRGB,
              const std::vector<Colour>& colours = {{250.0f / 255.0f, 0.5f, 0.5f, 1}, {0.5f, 0.02f, 0.5f, 1},
                                                    {0.5f, 0.5f, 0.5f, 1}})
    {
        session.reset();
        session = std::make_unique<LevelsSession>(
            levelsDocument(space, levels, TypeF32, stripes(space, colours), SizeT<int>(kWidth, kHeight)), &host,
            window.get());
        ASSERT_TRUE(session->panel);
        window->SetImagePivotZoom({kWidth / 2.0, kHeight / 2.0}, 1.0, false);
        QApplication::processEvents();
    }

    // A real press and release on the image pixel (x, y) of the master viewport.
    void pick(int x, int y)
    {
        const PointT<double> v = window->Image2Viewport(PointT<double>(x + 0.5, y + 0.5));
        const QPoint at(int(std::lround(v.x)), int(std::lround(v.y)));
        ASSERT_TRUE(viewport->rect().contains(at));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    QToolButton* button(const char* name) { return session->get<QToolButton>(name); }

    QWidget host;
    std::unique_ptr<DataView::ImageWindow> window;
    GPU::FastViewport* viewport = nullptr;
    std::unique_ptr<LevelsSession> session;
};

// A tool that is only there to be given back.
struct IdleTool : DataView::AbstractTool
{
    void UpdateCursor(DataView::eCursorUpdateMode) override {}
};

TEST_F(LevelsEyeDropperGLTest, PointButtonsSwitchTheWindowsToolAndBack)
{
    IdleTool idle;
    window->SetTool(&idle);
    open();
    DataView::AbstractTool* dropper = &session->panel->eyeDropperTool();
    click(button("btnBlackPoint"));
    EXPECT_EQ(window->Tool(), dropper);
    EXPECT_TRUE(button("btnBlackPoint")->isChecked());
    EXPECT_EQ(host.property("IgnoreWidget").value<QWidget*>(), window.get());
    // Another button takes over; the tool saved first stays saved.
    click(button("btnWhitePoint"));
    EXPECT_EQ(window->Tool(), dropper);
    EXPECT_FALSE(button("btnBlackPoint")->isChecked());
    EXPECT_TRUE(button("btnWhitePoint")->isChecked());
    saveForReview(grabOf(*session->panel), QStringLiteral("Adj_LevelsUI_eyedropper"));
    saveForReview(window->grab().toImage(), QStringLiteral("Adj_LevelsUI_eyedropper_window"));
    // The active one again: off, the idle tool back, the host's property cleared.
    click(button("btnWhitePoint"));
    EXPECT_EQ(window->Tool(), &idle);
    EXPECT_FALSE(button("btnWhitePoint")->isChecked());
    EXPECT_FALSE(host.property("IgnoreWidget").isValid());
    // A panel deleted with its eyedropper on gives the window its tool back.
    click(button("btnGrayPoint"));
    EXPECT_EQ(window->Tool(), dropper);
    session.reset();
    EXPECT_EQ(window->Tool(), &idle);
    window->SetTool(nullptr);
}

TEST_F(LevelsEyeDropperGLTest, PicksSetThePointsOfThePickedChannels)
{
    struct Case
    {
        const char* what;
        const char* button;
        int x;
        LevelsMap start;
        LevelsMap expect;
    };
    const float cap = 239.0f / 255.0f, gap = 16.0f / 255.0f;
    const LevelsParam id;
    const Case cases[] = {
        {"black point on red 250/255",
         "btnBlackPoint",
         50,
         {{ChannelNone, lp(0.2f, 1, 1.5f, 0, 1)}},
         {{ChannelNone, id}, {Red, lp(cap, 1, 1, 0, 1)}, {Green, lp(0.5f, 1, 1, 0, 1)}, {Blue, lp(0.5f, 1, 1, 0, 1)}}},
        {"white point on green 0.02",
         "btnWhitePoint",
         150,
         {{Green, lp(0.3f, 1, 1, 0, 1)}},
         {{ChannelNone, id}, {Red, lp(0, 0.5f, 1, 0, 1)}, {Green, lp(0, gap, 1, 0, 1)}, {Blue, lp(0, 0.5f, 1, 0, 1)}}},
        {"grey point on 0.5 grey",
         "btnGrayPoint",
         250,
         {},
         {{Red, id}, {Green, id}, {Blue, id}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.start);
        QSignalSpy updates(session->panel.get(), SIGNAL(DefferedUpdate()));
        click(button(c.button));
        pick(c.x, 100);
        EXPECT_EQ(updates.count(), 1);
        const LevelsMap& got = session->panel->parameters();
        EXPECT_TRUE(nearlyEqual(got, c.expect)) << describe(got);
        EXPECT_EQ(session->panel->customPresetMode(), Adj_LevelsUI::SaveMode);
        EXPECT_EQ(session->presetKey(), "Custom");
        click(button(c.button));
        session->panel->accept(true);
    }
}

TEST_F(LevelsEyeDropperGLTest, CmykPicksReadBrightnessAsTheTablesDo)
{
    // Inks: a dark stripe (cyan 0.9, magenta 0.8, yellow 0.7, black 0.6), a light one, mid grey.
    const std::vector<Colour> inks = {
        {0.9f, 0.8f, 0.7f, 0.6f, 1}, {0.1f, 0.2f, 0.3f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 1}};
    struct Case
    {
        const char* what;
        const char* button;
        int x;
        int channelIndex; // in "cbChannel": 0 the composite, 4 Black
        LevelsMap expect;
    };
    const LevelsParam id;
    const Case cases[] = {
        {"black point on the dark stripe",
         "btnBlackPoint",
         50,
         0,
         {{Cyan, lp(0.1f, 1, 1, 0, 1)}, {Magenta, lp(0.2f, 1, 1, 0, 1)}, {Yellow, lp(0.3f, 1, 1, 0, 1)}}},
        {"white point on the light stripe, Black shown",
         "btnWhitePoint",
         150,
         4,
         {{Black, lp(0, 0.6f, 1, 0, 1)}}},
        {"grey point on mid grey", "btnGrayPoint", 250, 0, {{Cyan, id}, {Magenta, id}, {Yellow, id}, {Black, id}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open({}, ColorSpaceCMYK, inks);
        session->get<QComboBox>("cbChannel")->setCurrentIndex(c.channelIndex);
        click(button(c.button));
        pick(c.x, 100);
        EXPECT_TRUE(nearlyEqual(session->panel->parameters(), c.expect)) << describe(session->panel->parameters());
        click(button(c.button));
        session->panel->accept(false);
    }
}

TEST_F(LevelsEyeDropperGLTest, PicksWithoutATransactionOrAWindowDoNothing)
{
    open();
    click(button("btnBlackPoint"));
    session->panel->accept(true);
    pick(50, 100);
    EXPECT_TRUE(session->panel->parameters().empty());
    EXPECT_EQ(session->newSteps(), 0);
    click(button("btnBlackPoint"));

    // Without an image window the buttons stay off and the window's tool is not touched.
    session.reset();
    session = std::make_unique<LevelsSession>(levelsDocument(ColorSpaceRGB), &host);
    ASSERT_TRUE(session->panel);
    click(button("btnBlackPoint"));
    EXPECT_FALSE(button("btnBlackPoint")->isChecked());
    EXPECT_EQ(window->Tool(), nullptr);
    EXPECT_FALSE(host.property("IgnoreWidget").isValid());
    session->panel->accept(false);
}

}  // namespace LevelsEyeDropperGLTestFile
} // namespace
} // namespace Nurvo::Test
