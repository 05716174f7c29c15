// The texture grid on the test X server's Mesa, with an injected clock.
#include "gpu/GPUTestWidget.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/gl/TextureSourceCache.h"

#include <gtest/gtest.h>

#include "cmm/profile/cProfile.h"

#include <cstring>
#include <deque>
#include <map>
#include <set>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::GPU::Test;
using namespace Nurvo::DataStorage;

namespace {

// A clock that answers the given readings in turn, then the last one.
struct ScriptedClock
{
    // Each call uses up the front reading. The tests load two of them, so the first two calls lie
    // exactly the wanted number of ticks apart.
    std::deque<long long> readings;
    long long last = 0;
    long long operator()()
    {
        if (!readings.empty()) {
            // Storing the reading before it is popped keeps the clock answering when the script
            // runs out: {0, 500} answers 0, 500, 500 and so on, and an empty script answers 0.
            last = readings.front();
            readings.pop_front();
        }
        return last;
    }
};

// Gives each test its own widget with the GL context current. Grids are locals of the test bodies,
// so they are destroyed before TearDown, while that context can still release their textures.
class TextureGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget = std::make_unique<TestGPUWidget>();
        // A fatal failure here ends SetUp and makes GoogleTest skip the test body, but TearDown
        // still runs.
        ASSERT_TRUE(ShowAndWait(*widget));
        ASSERT_TRUE(widget->MakeCurrentGPU());
        // Reads away an error left by the widget's start, so that the check in TearDown speaks for
        // the test alone.
        glGetError();
    }
    void TearDown() override
    {
        // GL holds an error until it is read, so this one check covers the calls of the whole
        // test. It must run while the context is current.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // GL objects can be deleted only with their context current, so the cleanup comes before
        // the context is let go.
        widget->OnCleanupGPU(false);
        widget->DoneCurrentGPU();
    }

    // An RGBA pyramid of pseudo-random pixels shown without colour management.
    static std::unique_ptr<DataPyramid> MakePyramid(SizeT<int> size, std::vector<unsigned char>* pixels = nullptr)
    {
        auto pyramid = std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), size, SmartPtr<CMM::cProfile>());
        // Widening the width first makes the whole product size_t instead of int.
        std::vector<unsigned char> data(size_t(size.width) * size.height * 4);
        // The bytes follow from the index alone, so each run sees the same image: byte 0 is 0,
        // byte 1 is 2654435761 >> 13 = 324027, cut to 187.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
        setData(*pyramid, RectT<int>(size), data.data(), unsigned(size.width * 4), PixelFormat::qrgbaFormat());
        pyramid->NotifyChanges();
        // Moved out last, because setData still reads from this buffer. Tests that compare texels
        // use it as the expected image.
        if (pixels)
            *pixels = std::move(data);
        return pyramid;
    }
    // Alpha is left out of the view, yet an RGBA pyramid still gets a TexBGRA8 texture, as the
    // texel comparison below checks.
    static ChannelSet Colours() { return ChannelSet{Red, Green, Blue}; }

    // Lays the grid over the tiles of a level and fills it once; returns what is pending.
    static int Update(cTextureGrid& grid, const RectT<int>& tiles, int level = 0, bool detect = false)
    {
        // The range counts tile columns and rows of the level, not pixels. The result is the
        // number of nodes the budget left unfilled, so 0 means that the grid is complete.
        return grid.UpdateTextures(tiles, level, PointT<double>(1, 1), tAffineTransform<double>(), FilterNearest,
                                   FilterNearest, detect);
    }
    static std::vector<unsigned char> ReadTexture(const cTexture2D& t)
    {
        // Leaves the texture bound and the pack alignment at 1. Reading as BGRA gives the byte
        // order of the pyramid's own pixels, so both can be compared with memcmp.
        t.Bind();
        std::vector<unsigned char> out(size_t(t.Width()) * t.Height() * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    std::unique_ptr<TestGPUWidget> widget;
};

TEST_F(TextureGridTest, LayoutOfALevelAndFillAllBudgets)
{
    struct Case
    {
        const char* name;
        SizeT<int> size;
        RectT<int> tiles;
        long long ticks;
        int budget;
    };
    // The expected budget follows the rate, nodes x 33333 / ticks. 40 nodes in 66666 ticks give
    // 20. In 33333 ticks they give 40, enough for the whole grid, so the budget stays -1, which
    // means no limit. In 10000000 ticks the rate is below 1 and the budget stops at 5.
    const Case cases[] = {
        {"300 x 200, quick", {300, 200}, {0, 0, 3, 2}, 10000, -1},
        {"40 nodes in 66 666 ticks", {1024, 640}, {0, 0, 8, 5}, 66666, 20},
        {"just a thirtieth", {1024, 640}, {0, 0, 8, 5}, 33333, -1},
        {"very slow", {1024, 640}, {0, 0, 8, 5}, 10000000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pyramid = MakePyramid(c.size);
        cTextureGrid grid;
        ScriptedClock clock{{1000, 1000 + c.ticks}};
        // The reference makes the grid use up the readings of this clock and not those of a copy.
        grid.SetClock(std::ref(clock));
        ASSERT_TRUE(grid.InitCache(pyramid.get(), Colours(), nullptr));
        EXPECT_FALSE(grid.DirectCopy()) << "colour views carry conversion words";
        EXPECT_EQ(Update(grid, c.tiles), 0);
        EXPECT_EQ(grid.Budget(), c.budget);
        EXPECT_EQ(grid.PendingCount(), 0);
        // One node per tile, the partial ones included: 300 x 200 pixels need 3 x 2 tiles of 128.
        EXPECT_EQ(grid.Nodes().Count(), c.tiles.width() * c.tiles.height());
        for (int i = 0; i < grid.Nodes().Count(); ++i)
            EXPECT_TRUE(grid.Nodes()[i].flags & cTextureGrid::sNodeInfo::Filled);
    }
    // The edge data sizes of the 300 x 200 level.
    const auto pyramid = MakePyramid({300, 200});
    cTextureGrid grid;
    grid.InitCache(pyramid.get(), Colours(), nullptr);
    Update(grid, {0, 0, 3, 2});
    struct Node
    {
        int column, row;
        SizeT<int> data;
        RectT<int> bounds;
    };
    // The last column holds 300 - 256 = 44 pixels and the last row 200 - 128 = 72. Both the data
    // size and the bounds stop at the level's edge instead of filling the tile.
    for (const Node& n : {Node{0, 0, {128, 128}, {0, 0, 128, 128}}, Node{2, 0, {44, 128}, {256, 0, 300, 128}},
                          Node{1, 1, {128, 72}, {128, 128, 256, 200}}, Node{2, 1, {44, 72}, {256, 128, 300, 200}}}) {
        SCOPED_TRACE(testing::Message() << n.column << "," << n.row);
        EXPECT_EQ(grid.Node(n.column, n.row)->dataSize, n.data);
        EXPECT_EQ(grid.Node(n.column, n.row)->bounds, n.bounds);
    }
    // Every node not drawn yet is background to clear, within the clip.
    tRegion<int> background;
    // With one node marked as drawn, the other five count as background. The clip cuts the last
    // column at 280, and its height of 1000 adds nothing below the level's 200 rows: 56000 - 16384
    // = 39616 pixels remain.
    grid.Node(0, 0)->flags |= cTextureGrid::sNodeInfo::Drawn;
    grid.AddDirtyBackground(background, RectT<int>(0, 0, 280, 1000));
    EXPECT_EQ(background.area(), 280 * 200 - 128 * 128);
    // A range past the level gets nodes for the level's tiles only.
    cTextureGrid wide;
    // The range is cut to the level before nodes are made, so a huge request costs no more than
    // the 3 x 2 tiles that exist.
    wide.InitCache(pyramid.get(), Colours(), nullptr);
    EXPECT_EQ(Update(wide, {-3, -2, 100000, 100000}), 0);
    EXPECT_EQ(wide.TileRange(), RectT<int>(0, 0, 3, 2));
    EXPECT_EQ(wide.Nodes().Count(), 6);
}

TEST_F(TextureGridTest, SpreadBudgetFollowsTheRate)
{
    struct Case
    {
        long long elapsed;
        // The budget after one fill that started with 20.
        int budget;
    };
    // 20 tiles in the elapsed ticks give the rate 20 x 33333 / elapsed.
    const Case cases[] = {{55555, 16}, {83333, 20}, {1111, 500}, {66666, 15}, {33333, 20}};
    // The rates are about 12, 8, 600, 10 and 20. Against the old budget of 20, rates 12 and 10 end
    // halfway, at 16 and 15; 8 leaves the 20 as it was; 600 ends at 500.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const auto pyramid = MakePyramid({1024, 640});
        cTextureGrid grid;
        ScriptedClock clock{{0, c.elapsed}};
        grid.SetClock(std::ref(clock));
        // Set before the update, this limits the fill to 20 of the 40 nodes, so the other 20 are
        // reported as pending.
        grid.SetBudget(20);
        grid.InitCache(pyramid.get(), Colours(), nullptr);
        EXPECT_EQ(Update(grid, {0, 0, 8, 5}), 20);
        EXPECT_EQ(grid.Budget(), c.budget);
        // The masked flag itself is added, so the sum is a node count only as long as Filled is
        // bit 0.
        int filled = 0;
        for (int i = 0; i < grid.Nodes().Count(); ++i)
            filled += grid.Nodes()[i].flags & cTextureGrid::sNodeInfo::Filled;
        EXPECT_EQ(filled, 20);
    }
}

TEST_F(TextureGridTest, QueueStartsAtTheFocus)
{
    const auto pyramid = MakePyramid({512, 512});
    cTextureGrid grid;
    grid.SetBudget(3);
    grid.InitCache(pyramid.get(), Colours(), nullptr);
    // 16 nodes less the budget of 3 leave 13 in the queue.
    EXPECT_EQ(Update(grid, {0, 0, 4, 4}), 13);
    // (row, column): the focus, then its neighbours by top edge, then left edge.
    const std::vector<std::pair<int, int>> order{{2, 2}, {1, 2}, {2, 1}, {2, 3}, {3, 2}};
    // The pairs are (row, column) while Node takes the column first, hence the swapped members.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(grid.Node(order[i].second, order[i].first)->flags & cTextureGrid::sNodeInfo::Filled) << i;
    ASSERT_GE(grid.Queue().size(), 2u);
    // Filled nodes have left the queue, so positions 3 and 4 of the order are now its entries 0
    // and 1. Dividing the pixel rectangle by 128 gives the tile back.
    for (size_t i = 3; i < 5; ++i) {
        const RectT<int>& r = grid.Queue()[i - 3].rect;
        EXPECT_EQ(std::make_pair(r.y0 / 128, r.x0 / 128), order[i]) << i;
    }
}

TEST_F(TextureGridTest, PanKeepsTexturesAndReusesTheLeavingNames)
{
    for (int budget : {-1, 2}) {
        SCOPED_TRACE(budget);
        const auto pyramid = MakePyramid({768, 512});
        cTextureGrid grid;
        grid.InitCache(pyramid.get(), Colours(), nullptr);
        // Fills 20 nodes without a limit. The names recorded next are the state that the pan is
        // compared with.
        ASSERT_EQ(Update(grid, {0, 0, 5, 4}), 0);
        std::map<std::pair<int, int>, unsigned> names;
        std::set<unsigned> leaving;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 5; ++column) {
                names[{column, row}] = grid.Node(column, row)->texture->Name();
                if (column == 0)
                    leaving.insert(grid.Node(column, row)->texture->Name());
            }
        // Set after the first fill, so that it limits the pan alone.
        grid.SetBudget(budget);
        // Column 0 leaves, columns 1 to 4 stay and column 5 arrives. With a budget of 2, two of
        // its four nodes stay pending.
        const int pending = Update(grid, {1, 0, 6, 4});
        for (int row = 0; row < 4; ++row)
            for (int column = 1; column < 5; ++column) {
                // The inner parentheses keep the comma in the braces from splitting the macro's
                // arguments.
                EXPECT_EQ(grid.Node(column, row)->texture->Name(), (names[{column, row}])) << column << "," << row;
                EXPECT_TRUE(grid.Node(column, row)->flags & cTextureGrid::sNodeInfo::Filled);
            }
        std::set<unsigned> arriving;
        for (int row = 0; row < 4; ++row)
            arriving.insert(grid.Node(5, row)->texture->Name());
        if (budget < 0) {
            EXPECT_EQ(pending, 0);
            EXPECT_EQ(arriving, leaving) << "the new column uploads into the names of the one that left";
        } else {
            EXPECT_EQ(pending, 2);
            // Queued with the focus on the new last column, middle row first.
            ASSERT_EQ(grid.Queue().size(), 2u);
            for (const auto& e : grid.Queue())
                EXPECT_EQ(e.rect.x0, 5 * 128);
            // Rows by distance from the middle row 2: 2, then 1 and 3 by top edge, then 0.
            EXPECT_TRUE(grid.Node(5, 2)->flags & cTextureGrid::sNodeInfo::Filled);
            EXPECT_TRUE(grid.Node(5, 1)->flags & cTextureGrid::sNodeInfo::Filled);
            // Row 3 is one row from the middle and row 0 is two, so row 3 is next.
            EXPECT_EQ(grid.Queue()[0].rect.y0, 3 * 128);
            EXPECT_EQ(grid.Queue()[1].rect.y0, 0);
            // The arriving textures took the leaving column's names.
            for (unsigned name : arriving) {
                // A node still in the queue may have no GL name yet; 0 stands for that and is not
                // compared.
                if (name != 0) {
                    EXPECT_TRUE(leaving.count(name)) << name;
                }
            }
        }
    }
}

TEST_F(TextureGridTest, PartialDirtyCleanupAndSharedEntries)
{
    auto pyramid = MakePyramid({2048, 2048});
    cTextureGrid grid;
    grid.InitCache(pyramid.get(), Colours(), nullptr);
    // Level 2 is a quarter of the size, 512 x 512, so 4 x 4 tiles cover it.
    ASSERT_EQ(Update(grid, {0, 0, 4, 4}, 2), 0);
    // The lambda runs inside NotifyChanges and refers to the grid. The connection lasts as long as
    // the pyramid, so no change may be notified once the grid is gone.
    QObject::connect(pyramid.get(), &DataPyramid::Updated, [&](int t) { grid.MarkPartialDirty(t); });
    const unsigned char pixel[4] = {0, 0, 0, 255};
    fill(*pyramid, RectT<int>(0, 0, 600, 600), pixel, PixelFormat::qrgbaFormat());
    pyramid->NotifyChanges();
    // The 600 pixels changed at level 0 are 150 at level 2. They reach into the second tile in
    // both directions, which leaves 2 x 2 nodes to refill.
    EXPECT_EQ(grid.PendingCount(), 4);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(bool(grid.Node(column, row)->flags & cTextureGrid::sNodeInfo::Filled), row >= 2 || column >= 2)
                << column << "," << row;
    EXPECT_EQ(Update(grid, {0, 0, 4, 4}, 2), 0);
    EXPECT_EQ(grid.PendingCount(), 0);

    grid.CleanupGPU();
    EXPECT_FALSE(grid.IsResourcesGPU());
    // The nodes outlive the cleanup but count as unfilled, so an update of the same range uploads
    // them again.
    EXPECT_EQ(grid.PendingCount(), 16);
    EXPECT_EQ(Update(grid, {0, 0, 4, 4}, 2), 0);
    EXPECT_TRUE(grid.IsResourcesGPU());
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(grid.Nodes()[i].texture->HasObject()) << i;

    // Two grids of one pyramid and channel set share one entry until the last lets go.
    const size_t before = cTextureGrid::CacheList().size();
    auto second = std::make_unique<cTextureGrid>();
    second->InitCache(pyramid.get(), Colours(), nullptr);
    EXPECT_EQ(second->CacheEntry(), grid.CacheEntry());
    EXPECT_EQ(cTextureGrid::CacheList().size(), before);
    // Despite its name this is the third grid, showing Red alone. The grid that the last message
    // calls the first is the variable grid.
    auto first = std::make_unique<cTextureGrid>();
    first->InitCache(pyramid.get(), ChannelSet{Red}, nullptr);
    EXPECT_NE(first->CacheEntry(), grid.CacheEntry()) << "another channel set, another entry";
    EXPECT_EQ(cTextureGrid::CacheList().size(), before + 1);
    first.reset();
    EXPECT_EQ(cTextureGrid::CacheList().size(), before);
    second.reset();
    EXPECT_EQ(cTextureGrid::CacheList().size(), before) << "the first grid still holds it";
}

TEST_F(TextureGridTest, UploadedNodesEqualTheLevelAndEdgesRepeat)
{
    std::vector<unsigned char> pixels;
    const SizeT<int> size(300, 200);
    const auto pyramid = MakePyramid(size, &pixels);
    // Looking for single-colour tiles must not change a texel, so both runs are held to the same
    // pixels.
    for (bool detect : {false, true}) {
        SCOPED_TRACE(detect);
        cTextureGrid grid;
        grid.InitCache(pyramid.get(), ChannelSet{Red, Green, Blue}, nullptr);
        EXPECT_EQ(grid.TextureFmt(), TexBGRA8);
        Update(grid, {0, 0, 3, 2}, 0, detect);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                SCOPED_TRACE(testing::Message() << column << "," << row);
                const cTextureGrid::sNodeInfo& node = *grid.Node(column, row);
                const std::vector<unsigned char> tex = ReadTexture(*node.texture);
                int bad = 0;
                // Stops after three bad texels, so that a broken tile does not flood the log.
                for (int y = 0; y < 128 && bad < 3; ++y)
                    for (int x = 0; x < 128 && bad < 3; ++x) {
                        // Past the data the edge column and row repeat.
                        const int sx = column * 128 + std::min(x, node.dataSize.width - 1);
                        // In the corner node (2, 1), which holds 44 x 72 pixels, texel (100, 100)
                        // is expected to equal level pixel (256 + 43, 128 + 71) = (299, 199).
                        const int sy = row * 128 + std::min(y, node.dataSize.height - 1);
                        if (std::memcmp(tex.data() + (size_t(y) * 128 + x) * 4, pixels.data() + (size_t(sy) * size.width + sx) * 4, 4) != 0) {
                            ++bad;
                            ADD_FAILURE() << "texel " << x << "," << y;
                        }
                    }
            }
    }
    // A uniform level: its edge tiles are recognised as single colour too.
    auto flat = std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), size, SmartPtr<CMM::cProfile>());
    const unsigned char colour[4] = {10, 20, 30, 255};
    fill(*flat, RectT<int>(size), colour, PixelFormat::qrgbaFormat());
    cTextureGrid grid;
    grid.InitCache(flat.get(), Colours(), nullptr);
    Update(grid, {0, 0, 3, 2}, 0, true);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grid.Nodes()[i].texture->Monotone(), 1) << i;
    // Node 5 is the 44 x 72 corner and node 0 a full tile, yet one colour lets them share a single
    // GL texture.
    EXPECT_EQ(grid.Nodes()[0].texture->Name(), grid.Nodes()[5].texture->Name());
}

TEST_F(TextureGridTest, UnsupportedSourcesBecomeTransparentPlaceholders)
{
    auto pyramid = std::make_unique<DataPyramid>(PixelFormat(ChannelSet{Red, Cyan}, TypeU8), SizeT<int>(200, 100),
                                                 SmartPtr<CMM::cProfile>());
    cTextureGrid grid;
    // A refused source still leaves the grid usable: the update below lays out its 2 x 1 nodes and
    // leaves nothing pending.
    EXPECT_FALSE(grid.InitCache(pyramid.get(), ChannelSet{Red, Cyan}, nullptr));
    EXPECT_EQ(grid.TextureFmt(), TexNone);
    EXPECT_EQ(Update(grid, {0, 0, 2, 1}), 0);
    for (int i = 0; i < 2; ++i) {
        const cTextureGrid::sNodeInfo& node = grid.Nodes()[i];
        EXPECT_TRUE(node.flags & cTextureGrid::sNodeInfo::Filled) << "a placeholder counts as filled";
        EXPECT_EQ(node.texture->Monotone(), -2) << "the draw passes skip it";
        EXPECT_TRUE(node.texture->HasObject());
    }
    // One placeholder texture serves both nodes.
    EXPECT_EQ(grid.Nodes()[0].texture->Name(), grid.Nodes()[1].texture->Name());
}

} // namespace
