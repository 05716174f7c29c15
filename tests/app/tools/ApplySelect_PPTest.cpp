// Merging a stroke map into the selection, and the binary map a stroke starts from, against
// dense models.

#include "DenseRaster.h"

#include "app/tools/ApplySelect_PP.h"
#include "app/tools/MakeBinaryMap_PP.h"

#include <gtest/gtest.h>

namespace Nurvo::ToolsTest {
namespace {

// The merge from its definition: f is the rounded mean of the map's 3 x 3 neighbourhood inside
// the image; Add raises to f, Subtract lowers to 255 - f.
Dense modelMerge(const Dense& map, Dense selection, bool subtract, const RectT<int>& rect)
{
    // Only the written pixels are limited to rect. The neighbours read below may lie outside it,
    // as long as they are inside the image.
    const RectT<int> r = rect & RectT<int>(0, 0, map.width, map.height);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // n counts the neighbours inside the image: 9 in the interior, 6 at an edge, 4 in a
            // corner. The pixel itself is always among them, so the division is never by zero.
            int sum = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (map.contains(x + dx, y + dy)) {
                        sum += map.at(x + dx, y + dy);
                        ++n;
                    }
            // Adding n / 2 rounds to nearest. One mark of 255 gives (255 + 4) / 9 = 28 in the
            // interior, (255 + 3) / 6 = 43 at an edge and (255 + 2) / 4 = 64 in a corner.
            const int f = (sum + n / 2) / n;
            std::uint8_t& d = selection.at(x, y);
            if (!subtract && d < f)
                d = std::uint8_t(f);
            // Three marks give f = 85, so a fully selected pixel drops to 255 - 85 = 170.
            if (subtract && d > 255 - f)
                d = std::uint8_t(255 - f);
        }
    return selection;
}

// Runs the real operator on channels built from the dense images and reads the result back, so it
// takes the same arguments as modelMerge and the two can be compared directly.
Dense merge(const Dense& map, const Dense& selection, bool subtract, const RectT<int>& rect)
{
    const DataChannel source = channelFrom(map);
    DataChannel destination = channelFrom(selection);
    ApplySelect_PP<unsigned char>(source, destination, subtract).iterateByTiles(rect);
    return read(destination);
}

TEST(ApplySelect_PPTest, SoftEdgeValues)
{
    struct Mark
    {
        int x, y;
    };
    struct Case
    {
        const char* name;
        bool subtract;
        int selectionValue;
        std::vector<Mark> marks;
        // Pixels with values worked out by hand. They check the model too, which the comparison of
        // the whole image alone would not.
        std::vector<std::pair<Mark, int>> expected;
    };
    const Case cases[] = {
        {"one mark into an empty selection", false, 0, {{30, 30}},
         {{{30, 30}, 28}, {{29, 29}, 28}, {{31, 31}, 28}, {{30, 31}, 28}, {{32, 30}, 0}, {{28, 28}, 0}}},
        // The corner counts 4 pixels, the edge 6.
        {"mark at the image corner", false, 0, {{0, 0}}, {{{0, 0}, 64}, {{1, 0}, 43}, {{0, 1}, 43}, {{1, 1}, 28}}},
        {"unselected pixel with three marked neighbours", false, 0, {{9, 10}, {11, 10}, {10, 9}}, {{{10, 10}, 85}}},
        {"selected pixel with three marked neighbours", true, 255, {{9, 10}, {11, 10}, {10, 9}}, {{{10, 10}, 170}}},
        // Add never lowers, Subtract never raises.
        {"add keeps a higher selection", false, 200, {{30, 30}}, {{{30, 30}, 200}, {{29, 30}, 200}}},
        {"subtract keeps a lower selection", true, 10, {{30, 30}}, {{{30, 30}, 10}, {{29, 30}, 10}}},
        // Across tile borders the neighbours come from the next tiles.
        {"mark at a tile corner", false, 0, {{63, 63}}, {{{64, 64}, 28}, {{62, 64}, 28}, {{64, 62}, 28}, {{65, 65}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With tiles of 64 pixels this size gives 3 x 2 tiles, the last column only 2 pixels wide
        // and the last row 36 high, so cut-off tiles are covered.
        Dense map(130, 100);
        for (const Mark& m : c.marks)
            map.at(m.x, m.y) = 255;
        const Dense selection(130, 100, std::uint8_t(c.selectionValue));
        const Dense got = merge(map, selection, c.subtract, RectT<int>(0, 0, 130, 100));
        for (const auto& e : c.expected)
            EXPECT_EQ(got.at(e.first.x, e.first.y), e.second) << "at " << e.first.x << ", " << e.first.y;
        // firstDifference gives an empty text for equal images, so a failure prints what it found.
        EXPECT_EQ(firstDifference(got, modelMerge(map, selection, c.subtract, RectT<int>(0, 0, 130, 100))), "");
    }
}

TEST(ApplySelect_PPTest, UniformTileShortcutsGiveThePixelWalkBytes)
{
    // 3 x 3 tiles, a fully marked map; the centre tile of a uniform selection is settled whole.
    // One unmarked pixel in the left neighbour's bordering column forces the pixel walk there.
    struct Case
    {
        bool subtract;
        bool holeInNeighbour;
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << (c.subtract ? "subtract" : "add") << (c.holeInNeighbour ? ", hole" : ""));
        Dense map(192, 192, 255);
        if (c.holeInNeighbour)
            map.at(63, 100) = 0;
        // The start is the opposite of the result: with f = 255 everywhere, Subtract takes the
        // tile from 255 to 0 and Add from 0 to 255.
        const Dense selection(192, 192, c.subtract ? 255 : 0);
        const DataChannel source = channelFrom(map);
        DataChannel destination = channelFrom(selection);
        // The rectangle is exactly the centre tile; its neighbours are only read.
        ApplySelect_PP<unsigned char>(source, destination, c.subtract).iterateByTiles(RectT<int>(64, 64, 128, 128));
        const Dense got = read(destination);
        EXPECT_EQ(firstDifference(got, modelMerge(map, selection, c.subtract, RectT<int>(64, 64, 128, 128))), "");
        const int centre = destination.tileIndex(1, 1);
        // Without the hole the tile must end as a uniform one, not merely hold equal bytes. With
        // it, three pixels of column 64 differ from the rest.
        EXPECT_EQ(destination.isTileMonotone(centre), !c.holeInNeighbour);
        if (c.holeInNeighbour && c.subtract) {
            // The pixel beside the hole has eight marked neighbours: (8 * 255 + 4) / 9 = 227, so
            // 255 - 227 = 28 remains.
            EXPECT_GT(got.at(64, 100), 0);
        }
    }
}

TEST(ApplySelect_PPTest, RandomMapsEqualDenseModel)
{
    // A fixed seed gives the same number sequence on each run.
    std::mt19937 rng(2024);
    for (int round = 0; round < 24; ++round) {
        const int w = 40 + int(rng() % 200), h = 40 + int(rng() % 200);
        const bool subtract = round % 2 == 1;
        SCOPED_TRACE(testing::Message() << "round " << round << " size " << w << " x " << h);
        const Dense map = randomMap(w, h, rng, {0, 0, 255, 255, 255});
        const Dense selection = randomMap(w, h, rng, {0, 0, 40, 128, 255, 255});
        const int x0 = int(rng() % unsigned(w)), y0 = int(rng() % unsigned(h));
        // The rectangle may start up to 10 pixels before the image and end far beyond it, so the
        // operator has to clip as the model does.
        const RectT<int> rect(x0 - 10, y0 - 10, x0 + int(rng() % 200), y0 + int(rng() % 200));
        EXPECT_EQ(firstDifference(merge(map, selection, subtract, rect), modelMerge(map, selection, subtract, rect)), "");
    }
}

TEST(ApplySelect_PPTest, BinaryMapEqualsDenseModel)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 12; ++round) {
        const int w = 30 + int(rng() % 200), h = 30 + int(rng() % 200);
        const unsigned char value = round % 2 ? 255 : 0;
        SCOPED_TRACE(testing::Message() << "round " << round << " value " << int(value));
        // 17 and 254 are neither of the two searched values: only an exact match may give 255, and
        // a near one such as 254 must give 0.
        const Dense selection = randomMap(w, h, rng, {0, 0, 17, 254, 255, 255});
        // The old contents are 1 or 200, values the operator never writes, so a pixel it skipped
        // by mistake is noticed.
        Dense stale = randomMap(w, h, rng, {1, 200});
        // The last four rounds leave a border on the left, top and right and reach 40 rows past
        // the bottom.
        const RectT<int> rect = round < 8 ? RectT<int>(0, 0, w, h) : RectT<int>(5, 9, w - 3, h + 40);
        // Starting from the old contents demands that pixels outside the rectangle stay untouched.
        Dense want = stale;
        for (int y = rect.y0; y < std::min(rect.y1, h); ++y)
            for (int x = rect.x0; x < std::min(rect.x1, w); ++x)
                want.at(x, y) = selection.at(x, y) == value ? 255 : 0;
        const DataChannel source = channelFrom(selection);
        DataChannel destination = channelFrom(stale);
        MakeBinaryMap_PP<unsigned char>::run(&source, &destination, value, rect);
        EXPECT_EQ(firstDifference(read(destination), want), "");
    }
}

} // namespace
} // namespace Nurvo::ToolsTest
