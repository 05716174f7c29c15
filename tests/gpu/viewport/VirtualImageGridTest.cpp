// A pyramid's texture grid as the viewport's image item keeps it: the main plane's offset rule,
// and on the test X server's Mesa the level, tiles and screen area each view asks for.
#include "common/MessageCapture.h"
#include "gpu/GPUTestWidget.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/viewport/ViewTransform.h"
#include "gpu/viewport/VirtualImageGrid.h"

#include <gtest/gtest.h>

#include "cmm/profile/cProfile.h"

#include <cmath>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::GPU::Test;
using namespace Nurvo::DataStorage;
using Nurvo::Test::MessageCapture;

namespace {

// Drives VirtualImageGrid through the steps a viewport takes: build it on a pyramid, set a zoom on
// the ViewTransform, call Prepare until no tile waits, then ask which tiles to paint. The first
// tests need no GPU and cover the offset rule and the channel filter. The others share a fixture
// that keeps a context current, and they check level, tile range, screen rectangle and tile flags.
// The item works from a raw pyramid pointer, so each test declares the pyramid first and it is
// destroyed last.
const char kOffsetRefused[] = "At base image, offset not allowed\n";

// Gives the transform an 800 x 600 view onto a 1000 x 700 image, sizes the expected tiles and
// rectangles below depend on. The notifications do nothing, since the tests call Prepare
// themselves.
struct FakeHost : ViewTransformHost
{
    SizeT<int> view{800, 600};
    SizeT<int> base{1000, 700};
    SizeT<int> ViewSize() const override { return view; }
    bool IsShown() const override { return true; }
    SizeT<int> BaseSize() const override { return base; }
    void PivotMoved(const PointT<double>&) override {}
    void Zoomed(double) override {}
    void BaseImageSet() override {}
    void RepaintSoon() override {}
};

tRegion<int> Region(const RectT<int>& r)
{
    tRegion<int> region;
    region.Include(r);
    return region;
}

// Fills the base image with scattered bytes that depend only on their index, so each run sees the
// same picture. Rows are packed at four bytes per pixel with no padding.
std::unique_ptr<DataPyramid> MakePyramid(SizeT<int> size)
{
    auto pyramid = std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), size, SmartPtr<CMM::cProfile>());
    std::vector<unsigned char> data(size_t(size.width) * size.height * 4);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    setData(*pyramid, RectT<int>(size), data.data(), unsigned(size.width * 4), PixelFormat::qrgbaFormat());
    pyramid->NotifyChanges();
    return pyramid;
}

TEST(VirtualImageGridTest, MainPlaneCannotBeOffset)
{
    using DataView::DrawEffect;
    struct Case
    {
        const char* name;
        DrawEffect built;
        PointT<double> builtOffset;
        DrawEffect changedTo;       // applied after construction, then
        PointT<double> laterOffset; // this offset is set
        PointT<double> expected;
        int messages;
    };
    // An offset on the main plane is reset to zero with one message, whether it comes from the
    // constructor, from a later call or from an overlay becoming the main plane. Components up to
    // 1e-6 pass and are kept as they are, not snapped to zero; 2e-6 is refused.
    const Case cases[] = {
        {"main plane built with (3, 4)", DataView::MainPlane, {3, 4}, DataView::MainPlane, {0, 0}, {0, 0}, 1},
        {"offset within 1e-6 counts as none", DataView::MainPlane, {1e-7, -1e-6}, DataView::MainPlane, {1e-7, -1e-6},
         {1e-7, -1e-6}, 0},
        {"an overlay keeps its offset", DataView::Overlay, {3, 4}, DataView::Overlay, {5, -6}, {5, -6}, 0},
        {"an overlay turned main plane loses it", DataView::Overlay, {3, 4}, DataView::MainPlane, {0, 0}, {0, 0}, 1},
        {"a main plane refuses a later offset", DataView::MainPlane, {0, 0}, DataView::MainPlane, {0, 2e-6}, {0, 0}, 1},
        {"a main plane turned mask may move", DataView::MainPlane, {0, 0}, DataView::Mask, {7, 8}, {7, 8}, 0},
    };
    auto pyramid = MakePyramid({64, 64});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the item is built, because the constructor itself may send the
        // message.
        MessageCapture messages;
        VirtualImageGrid item(pyramid.get(), c.builtOffset, c.built, 1.0f);
        if (c.changedTo != c.built)
            item.SetDrawEffect(c.changedTo);
        // An offset the item already has is not set again, so a case with one refusal in the
        // constructor counts one message and not two.
        if (!(c.laterOffset == item.BaseOffset()))
            item.SetBaseOffset(c.laterOffset);
        EXPECT_EQ(item.BaseOffset(), c.expected);
        EXPECT_EQ(messages.Messages().count(), c.messages);
        for (const QString& m : messages.Messages())
            EXPECT_EQ(m, QString(kOffsetRefused));
    }
}

TEST(VirtualImageGridTest, ChannelsFilterStartsWithTheColourAndSpecialChannels)
{
    auto pyramid = MakePyramid({64, 64});
    VirtualImageGrid item(pyramid.get(), {}, DataView::MainPlane, 1.0f);
    EXPECT_EQ(item.ChannelsFilter(), (ChannelSet{Red, Green, Blue, Alpha}));

    // A pyramid made without size or format has no channels to offer, so the filter starts empty.
    DataPyramid empty;
    VirtualImageGrid none(&empty, {}, DataView::Overlay, 1.0f);
    EXPECT_EQ(none.ChannelsFilter(), ChannelSet());
}

// Holds a shown widget with a current context for the whole test body. Items are locals of that
// body, so they are destroyed before TearDown, while the context is still current.
class VirtualImageGridGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget = std::make_unique<TestGPUWidget>();
        ASSERT_TRUE(ShowAndWait(*widget));
        ASSERT_TRUE(widget->MakeCurrentGPU());
        view.EmitBaseImage();
    }
    void TearDown() override
    {
        // The widget's GPU cleanup has to run before the context is released.
        widget->OnCleanupGPU(false);
        widget->DoneCurrentGPU();
    }
    // Prepares frames until no tile waits; false when that never happens.
    bool PrepareAll(VirtualImageGrid& item, tRegion<int>& dirty)
    {
        // One call may leave tiles waiting, so frames are repeated; the limit turns an item that
        // never finishes into a failure, not a hang.
        for (int frame = 0; frame < 200; ++frame) {
            bool waiting = true;
            if (!item.Prepare(view, SmartPtr<CMM::cProfile>(), dirty, bounds, waiting))
                return false;
            if (!waiting)
                return true;
        }
        return false;
    }

    std::unique_ptr<TestGPUWidget> widget;
    FakeHost host;
    // Must stay below host: members are built in order of declaration, and the transform is made
    // from the host.
    ViewTransform view{host};
    RectT<int> bounds{0, 0, 800, 600};
};

TEST_F(VirtualImageGridGLTest, FollowsTheZoomToItsLevelAndTiles)
{
    struct Case
    {
        double zoom;
        int level;
        RectT<int> tiles;
    };
    // With image point (500, 350) at the view's centre, zoom 1 shows 500 - 400 to 500 + 400
    // across. At 128 level pixels a tile, 100 to 900 touches columns 0 to 7, so the range ends at
    // 8. At zoom 4 the columns run from 400 / 128, rounded down to 3, to 600 / 128, rounded up to
    // 5.
    const Case cases[] = {
        {1, 0, {0, 0, 8, 6}},    // image pixels 100 to 900 by 50 to 650
        {0.25, 2, {0, 0, 2, 2}}, // the whole image, 250 x 175 level pixels
        {4, 0, {3, 2, 5, 4}},    // image pixels 400 to 600 by 275 to 425
        {0.4, 1, {0, 0, 4, 3}},  // level 1 drawn at 0.8
    };
    auto pyramid = MakePyramid({1000, 700});
    // The same item goes through all the zooms, so it must also drop the level and tiles of the
    // zoom before.
    VirtualImageGrid item(pyramid.get(), {}, DataView::MainPlane, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        view.SetImagePivotScale({500, 350}, {c.zoom, c.zoom}, false);
        tRegion<int> dirty;
        ASSERT_TRUE(PrepareAll(item, dirty));
        EXPECT_EQ(item.Grid().Level(), c.level);
        EXPECT_EQ(item.Grid().TileRange(), c.tiles);

        // The screen rectangle is the image's placement, cut to the view.
        const RectT<double> placed = view.Image2Viewport(RectT<double>(0, 0, 1000, 700));
        // At zoom 0.25 the image is 175 high and centred on 300, so it spans 212.5 to 387.5, which
        // rounds to 213 and 388.
        const RectT<int> expected = RectT<int>(int(std::round(placed.x0)), int(std::round(placed.y0)),
                                               int(std::round(placed.x1)), int(std::round(placed.y1)))
                                    & bounds;
        EXPECT_EQ(item.ScreenRect(), expected);
        EXPECT_TRUE(item.CanPaint(Region(expected)));
        EXPECT_TRUE(item.IsResourcesGPU());
    }
}

TEST_F(VirtualImageGridGLTest, PaintsFilledTilesMeetingTheRegion)
{
    auto pyramid = MakePyramid({1000, 700});
    VirtualImageGrid item(pyramid.get(), {}, DataView::MainPlane, 1.0f);
    view.SetImagePivotScale({500, 350}, {1, 1}, false);
    tRegion<int> dirty;
    ASSERT_TRUE(PrepareAll(item, dirty));
    auto& nodes = item.Grid().Nodes();
    ASSERT_GT(nodes.Count(), 1);
    // Clearing the flags first means that a Drawn flag seen later was set by TilesToPaint.
    for (int i = 0; i < nodes.Count(); ++i)
        nodes[i].flags &= ~cTextureGrid::sNodeInfo::Drawn;

    PointT<float> origin;
    // The view starts at image point (100, 50), so the first tile reaches screen x 28 and y 78 and
    // holds this square whole.
    const RectT<int> small(10, 10, 20, 20);
    std::vector<cTextureGrid::sNodeInfo*> tiles = item.TilesToPaint(Region(small), origin);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_TRUE(tiles[0]->bounds.overlaps(small));
    // The origin comes from the grid's first node, whichever tiles are returned.
    EXPECT_EQ(origin, nodes[0].corners[0]);
    int drawn = 0;
    for (int i = 0; i < nodes.Count(); ++i)
        drawn += (nodes[i].flags & cTextureGrid::sNodeInfo::Drawn) ? 1 : 0;
    EXPECT_EQ(drawn, 1);

    // A node whose pixels are not current is left out however much of the region it covers.
    nodes[0].flags &= ~cTextureGrid::sNodeInfo::Filled;
    tiles = item.TilesToPaint(Region(bounds), origin);
    EXPECT_EQ(int(tiles.size()), nodes.Count() - 1);
    for (cTextureGrid::sNodeInfo* node : tiles)
        EXPECT_NE(node, &nodes[0]);
}

TEST_F(VirtualImageGridGLTest, TakesNoPartWhenHiddenOrWithoutLevels)
{
    view.SetImagePivotScale({500, 350}, {1, 1}, false);
    auto pyramid = MakePyramid({1000, 700});
    VirtualImageGrid hidden(pyramid.get(), {}, DataView::MainPlane, 1.0f);
    tRegion<int> dirty;
    // Preparing fully while visible gives the item a screen rectangle and textures, so the checks
    // after hiding show that the old state no longer counts.
    ASSERT_TRUE(PrepareAll(hidden, dirty));
    hidden.SetVisible(false);
    dirty.clear();
    // Starts as true so that the check proves Prepare cleared it; otherwise a hidden item could
    // keep the caller waiting for tiles.
    bool waiting = true;
    EXPECT_FALSE(hidden.Prepare(view, SmartPtr<CMM::cProfile>(), dirty, bounds, waiting));
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(dirty.isEmpty());
    EXPECT_TRUE(hidden.ScreenRect().isEmpty());
    EXPECT_FALSE(hidden.CanPaint(Region(bounds)));

    DataPyramid empty;
    VirtualImageGrid none(&empty, {}, DataView::Overlay, 1.0f);
    EXPECT_FALSE(none.Prepare(view, SmartPtr<CMM::cProfile>(), dirty, bounds, waiting));
    EXPECT_TRUE(dirty.isEmpty());
    EXPECT_FALSE(none.CanPaint(Region(bounds)));
    EXPECT_FALSE(none.IsResourcesGPU());
}

TEST_F(VirtualImageGridGLTest, InvisibleOverlayStillKeepsItsTextures)
{
    // An overlay at opacity 0 shows nothing, but its tiles stay current for when it is raised.
    view.SetImagePivotScale({500, 350}, {1, 1}, false);
    auto pyramid = MakePyramid({1000, 700});
    // The offset is allowed because this is an overlay; on the main plane it would be reset to
    // zero.
    VirtualImageGrid item(pyramid.get(), {40, 30}, DataView::Overlay, 0.0f);
    tRegion<int> dirty;
    ASSERT_TRUE(PrepareAll(item, dirty));
    EXPECT_TRUE(item.IsResourcesGPU());
    PointT<float> origin;
    // Each node is still returned for painting, so opacity must not be used to skip tiles here.
    EXPECT_EQ(int(item.TilesToPaint(Region(bounds), origin).size()), item.Grid().Nodes().Count());
}

} // namespace
