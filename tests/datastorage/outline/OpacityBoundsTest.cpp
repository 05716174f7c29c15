/*
 * Compares opacityBounds with a plain element-by-element search over a dense copy of the same
 * data, then with results written out by hand. A shape or a random scatter fills an Image,
 * denseChannel builds a DataChannel from its vector, rectanglesFor supplies the search rectangles,
 * and both answers must be equal for each of them. Two results mean that nothing was found, and
 * the tests keep them apart: Rect() when the rectangle misses the channel or the element type is
 * refused, and the clipped rectangle turned inside out when a search ran but met only background.
 */
#include "datastorage/outline/OpacityBounds.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/DenseChannelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace Nurvo::Detail {
// It stands in the namespace of RectT so that argument-dependent lookup finds it when GoogleTest
// prints a rectangle in a failure or a trace.
template <class T>
void PrintTo(const RectT<T>& r, std::ostream* os)
{
    *os << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}
} // namespace Nurvo::Detail

using namespace Nurvo::DataStorage;
using Rect = Nurvo::Detail::RectT<int>;
using Size = Nurvo::Detail::SizeT<int>;

namespace {

// A channel and the same elements as a dense row-major vector.
template <class T>
struct Image
{
    int width;
    int height;
    std::vector<T> dense;

    // There is no range check here: x and y must lie inside the image, which bruteBounds ensures
    // by clipping first. The casts come before the multiplication, so the index is computed in
    // size_t.
    T at(int x, int y) const { return dense[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Brute-force reference: every element of the clipped rectangle against the background.
template <class T>
Rect bruteBounds(const Image<T>& image, const Rect& rect, T background)
{
    // An empty or reversed rectangle skips the clipping. Clipping only raises x0 and y0 and lowers
    // x1 and y1, so it can make a rectangle empty but never repair a reversed one.
    Rect r = rect;
    if (!r.isEmpty())
        r = Rect(std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, image.width), std::min(r.y1, image.height));
    // This second test catches rectangles that lie beside the image: {w, 0, w + 50, h} is clipped
    // to {w, 0, w, h}, which has no width.
    if (r.isEmpty())
        return {};
    // The search starts from the clipped rectangle turned inside out, so the first hit sets all
    // four sides. With no hit it is returned as it is: a clipped rectangle of (0, 10, 70, 50)
    // gives (70, 50, 0, 10).
    int x0 = r.x1, y0 = r.y1, x1 = r.x0, y1 = r.y0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            // Equality decides what is background, so for floating types a NaN counts as content
            // and -0.0 counts as zero.
            if (!(image.at(x, y) == background)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                // The right and bottom sides are exclusive, hence the + 1: a single element at
                // (70, 3) gives (70, 3, 71, 4).
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    return {x0, y0, x1, y1};
}

// Content must never equal the zero background, or the shape would lose elements. The varying k
// runs from 1 to 250 and the constant one is 200; for 16 bits, 250 * 257 = 64250 still fits, and
// the floating types get values between 0 and 1. Constant content lets a fully covered tile hold a
// single value.
template <class T>
T content(int x, int y, bool varying)
{
    const int k = varying ? 1 + (x * 7 + y * 13) % 250 : 200;
    if constexpr (std::is_floating_point_v<T>)
        return T(k) / T(255);
    else if constexpr (sizeof(T) == 2)
        return T(k * 257);
    else
        return T(k);
}

struct Shape
{
    const char* name;
    int width;
    int height;
    // Called once for each element of the width x height area; true means content, false leaves
    // the element at zero.
    std::function<bool(int, int)> inside;
    bool varying; // content values differ from element to element
};

// Tiles are 64 x 64, so 200 x 250 leaves a last tile column 8 wide and a last tile row 58 high.
// The shapes put their outermost elements in whole, partial, uniform and mixed tiles, so that each
// side of the result can come from a different kind of tile.
const Shape kShapes[] = {
    {"empty", 200, 250, [](int, int) { return false; }, false},
    {"full", 200, 250, [](int, int) { return true; }, false},
    {"blob", 200, 250, [](int x, int y) { return (x - 90) * (x - 90) + (y - 120) * (y - 120) < 50 * 50; }, false},
    {"blob varying", 200, 250,
     [](int x, int y) { return (x - 120) * (x - 120) + (y - 70) * (y - 70) < 45 * 45; }, true},
    {"hole", 200, 250,
     [](int x, int y) {
         // A ring: the hole must not change the result. For the whole channel the outermost
         // columns are 11 and 189, because 89 * 89 is below 90 * 90 and 90 * 90 is not, so the
         // bounds are (11, 36, 190, 215).
         const int d = (x - 100) * (x - 100) + (y - 125) * (y - 125);
         return d < 90 * 90 && d >= 40 * 40;
     },
     false},
    {"full with hole", 200, 250,
     [](int x, int y) { return (x - 100) * (x - 100) + (y - 125) * (y - 125) >= 60 * 60; }, false},
    {"diagonal", 200, 250, [](int x, int y) { return x == y - 30; }, true},
    {"anti-diagonal", 200, 250, [](int x, int y) { return x + y == 230; }, false},
    {"uniform tiles", 200, 250, [](int x, int y) { return x >= 64 && x < 192 && y >= 64 && y < 192; }, false},
    // a uniform tile in a middle tile row widens the result found in the top and bottom rows
    {"uniform tile left", 200, 250,
     [](int x, int y) { return (x == 150 && (y == 5 || y == 240)) || (x < 64 && y >= 64 && y < 128); }, false},
    {"uniform tile right", 200, 250,
     [](int x, int y) { return (x == 10 && (y == 5 || y == 240)) || (x >= 128 && x < 192 && y >= 128 && y < 192); },
     false},
    {"edge tiles", 200, 250, [](int x, int y) { return x >= 192 || y >= 192; }, false},
    {"corner pixel", 200, 250, [](int x, int y) { return x == 199 && y == 249; }, false},
    {"origin pixel", 200, 250, [](int x, int y) { return x == 0 && y == 0; }, false},
    {"two far pixels", 200, 250, [](int x, int y) { return (x == 5 && y == 60) || (x == 130 && y == 200); }, false},
    {"column", 200, 250, [](int x, int y) { return x == 77 && y > 10 && y < 240; }, false},
    {"small", 37, 5, [](int x, int y) { return x > 3 && x < 30 && y == 2; }, true},
    {"one tile", 64, 64, [](int x, int y) { return x == 63 || y == 63; }, false},
};

// The fixed rectangles do not adapt to w and h except where they name them, so for the 37 x 5
// shape several lie fully outside and test the Rect() result.
std::vector<Rect> rectanglesFor(int w, int h, unsigned seed)
{
    std::vector<Rect> rects = {
        {0, 0, w, h},
        {-10, -10, 1000, 1000},
        {37, 20, 150, 190},       // cuts tiles on every side
        {64, 64, 128, 128},       // one whole tile
        {63, 63, 65, 65},         // four tile corners
        {70, 3, 71, 4},           // one element
        {100, 100, 100, 200},     // empty
        {50, 40, 20, 60},         // reversed
        {w, 0, w + 50, h},        // beside the channel
        {-50, -50, -1, -1},       // above and left of it
        {w - 1, h - 1, w + 5, h + 5},
    };
    std::mt19937 rng(seed);
    // Corners may fall up to 20 elements outside the channel on each side, so clipping is tested
    // along with the search.
    std::uniform_int_distribution<int> xs(-20, w + 20);
    std::uniform_int_distribution<int> ys(-20, h + 20);
    for (int i = 0; i < 40; ++i) {
        int x0 = xs(rng), x1 = xs(rng), y0 = ys(rng), y1 = ys(rng);
        // Sorting the corners and adding 1 makes each random rectangle at least one element wide
        // and high before clipping, even when both draws are equal.
        rects.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1});
    }
    return rects;
}

// T and type must describe the same element, because T sets the layout of the dense vector and
// type tells the channel how to read it.
template <class T>
void checkShapes(ChannelType type)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Image<T> image{shape.width, shape.height, {}};
        image.dense.resize(std::size_t(shape.width) * shape.height);
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x)
                image.dense[std::size_t(y) * shape.width + x] = shape.inside(x, y) ? content<T>(x, y, shape.varying) : T(0);
        const DataChannel channel = NurvoTest::denseChannel(image.width, image.height, image.dense, type);
        // A constant seed gives shapes of equal size the same rectangles, so a failure can be
        // repeated.
        for (const Rect& rect : rectanglesFor(shape.width, shape.height, 7)) {
            SCOPED_TRACE(::testing::PrintToString(rect));
            EXPECT_EQ(opacityBounds(channel, rect), bruteBounds(image, rect, T(0)));
        }
    }
}

TEST(OpacityBoundsTest, MatchesBruteForceOn8BitChannels) { checkShapes<unsigned char>(TypeU8); }
TEST(OpacityBoundsTest, MatchesBruteForceOn16BitChannels) { checkShapes<unsigned short>(TypeU16); }
TEST(OpacityBoundsTest, MatchesBruteForceOnFloatChannels) { checkShapes<float>(TypeF32); }
TEST(OpacityBoundsTest, MatchesBruteForceOnDoubleChannels) { checkShapes<double>(TypeF64); }

// Random scatters of a few clusters: content in some tiles only, found by different passes.
TEST(OpacityBoundsTest, MatchesBruteForceOnRandomScatters)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Sizes from 1 to 300 cover channels smaller than one tile and channels up to five tiles
        // wide, mostly with partial tiles at the end.
        const int w = 1 + int(rng() % 300);
        const int h = 1 + int(rng() % 300);
        Image<unsigned char> image{w, h, std::vector<unsigned char>(std::size_t(w) * h, 0)};
        // Zero clusters is a valid draw and leaves the whole image as background.
        const int points = int(rng() % 6);
        for (int i = 0; i < points; ++i) {
            const int cx = int(rng() % unsigned(w)), cy = int(rng() % unsigned(h));
            // Half sizes up to 69 make a cluster at most 139 elements wide, enough to cover whole
            // tiles as well as parts of them.
            const int rx = int(rng() % 70), ry = int(rng() % 70);
            // The cluster is cut at the image border. About one element in four is written as
            // zero, so cluster edges are ragged, and a later cluster overwrites an earlier one,
            // zeros included.
            for (int y = std::max(0, cy - ry); y <= std::min(h - 1, cy + ry); ++y)
                for (int x = std::max(0, cx - rx); x <= std::min(w - 1, cx + rx); ++x)
                    image.dense[std::size_t(y) * w + x] = (rng() % 4 == 0) ? 0 : 255;
        }
        const DataChannel channel = NurvoTest::denseChannel(image.width, image.height, image.dense, TypeU8);
        for (const Rect& rect : rectanglesFor(w, h, unsigned(round)))
            EXPECT_EQ(opacityBounds(channel, rect), bruteBounds(image, rect, static_cast<unsigned char>(0)))
                << ::testing::PrintToString(rect);
    }
}

// A channel of w x h zeros with the listed elements set to v.
DataChannel u8Channel(int w, int h, std::initializer_list<std::pair<int, int>> points, unsigned char v = 255)
{
    // Only the listed elements are written, so the cases rely on a new channel reading as zero
    // everywhere else.
    DataChannel channel(Size(w, h), TypeU8);
    for (const auto& p : points)
        setData(channel, Rect(p.first, p.second, p.first + 1, p.second + 1), &v, 1);
    return channel;
}

TEST(OpacityBoundsTest, DocumentedCases)
{
    struct Case
    {
        const char* name;
        DataChannel channel;
        Rect rect;
        Rect expected;
    };
    const unsigned char full = 255;
    DataChannel withTile(Size(200, 250), TypeU8);
    // The fill covers tile (1, 1) exactly, which lets the channel keep it as one uniform value.
    withTile.fillRect(Rect(64, 64, 128, 128), &full);

    // The expected values show both forms of an empty result: "outside" gives Rect(), while "all
    // zero, cut" gives (70, 50, 0, 10). Inside a uniform tile the answer is the requested
    // rectangle, not the whole tile.
    const Case cases[] = {
        {"outside", u8Channel(100, 50, {{10, 10}}), Rect(100, 0, 200, 50), Rect()},
        {"empty rect", u8Channel(100, 50, {{10, 10}}), Rect(10, 10, 10, 20), Rect()},
        {"sticks out", u8Channel(100, 50, {{0, 0}, {99, 49}}), Rect(-10, -10, 1000, 1000), Rect(0, 0, 100, 50)},
        {"all zero", u8Channel(100, 50, {}), Rect(0, 0, 100, 50), Rect(100, 50, 0, 0)},
        {"all zero, cut", u8Channel(100, 50, {}), Rect(-5, 10, 70, 1000), Rect(70, 50, 0, 10)},
        {"one element", u8Channel(100, 50, {{70, 3}}), Rect(0, 0, 100, 50), Rect(70, 3, 71, 4)},
        {"two tiles apart", u8Channel(200, 250, {{5, 60}, {130, 200}}), Rect(0, 0, 200, 250), Rect(5, 60, 131, 201)},
        {"inside a uniform tile", withTile, Rect(80, 70, 100, 90), Rect(80, 70, 100, 90)},
        {"around a uniform tile", withTile, Rect(0, 0, 200, 250), Rect(64, 64, 128, 128)},
    };
    // Without a uniform tile the last two cases would still pass but would no longer test the
    // handling of uniform tiles, so this is required first.
    ASSERT_TRUE(withTile.isTileMonotone(withTile.tileIndex(1, 1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(opacityBounds(c.channel, c.rect), c.expected);
    }
}

TEST(OpacityBoundsTest, RawElementTypeHasNoBounds)
{
    DataChannel channel(Size(100, 50), ChannelType(3));
    const unsigned char value[3] = {1, 2, 3};
    channel.fillRect(Rect(10, 10, 20, 20), value);
    // The filled block is not reported, and the result is Rect() rather than the inside-out (100,
    // 50, 0, 0) of a search that found only background.
    EXPECT_EQ(opacityBounds(channel, Rect(0, 0, 100, 50)), Rect());
}

TEST(OpacityBoundsTest, FloatNaNIsContentAndNegativeZeroIsNot)
{
    for (ChannelType type : {TypeF32, TypeF64}) {
        SCOPED_TRACE(type);
        DataChannel channel(Size(150, 90), type);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const float nanf = std::numeric_limits<float>::quiet_NaN();
        // Writes one element in the channel's own type. Both f and v stay alive during the call,
        // and the pointer passed is the one whose type matches the channel.
        auto put = [&](int x, int y, double v) {
            const float f = float(v);
            setData(channel, Rect(x, y, x + 1, y + 1), type == TypeF32 ? static_cast<const void*>(&f)
                                                                        : static_cast<const void*>(&v),
                    8);
        };
        // -0.0 everywhere in one tile, so that tile is uniform with a value equal to zero.
        if (type == TypeF32) {
            const float negZero = -0.0f;
            channel.fillRect(Rect(0, 0, 64, 64), &negZero);
        } else {
            const double negZero = -0.0;
            channel.fillRect(Rect(0, 0, 64, 64), &negZero);
        }
        // This -0.0 lies among ordinary zeros in the next tile, so the element comparison is
        // tested as well as the uniform value.
        put(100, 5, -0.0);
        EXPECT_EQ(opacityBounds(channel, Rect(0, 0, 150, 90)), Rect(150, 90, 0, 0));
        // The NaN falls in the same tile as the -0.0 at (100, 5), and only the NaN may show in the
        // bounds. The float NaN passes through double and back in put and is still a NaN.
        put(120, 40, type == TypeF32 ? double(nanf) : nan);
        EXPECT_EQ(opacityBounds(channel, Rect(0, 0, 150, 90)), Rect(120, 40, 121, 41));
    }
}

TEST(OpacityBoundsTest, ExplicitBackground)
{
    DataChannel channel(Size(130, 70), TypeU8);
    const unsigned char white = 255;
    channel.fillRect(Rect(0, 0, 130, 70), &white);
    const unsigned char zero = 0;
    // The two zeros lie in different tiles, (1, 1) and (0, 0), and each supplies two sides of the
    // expected (3, 9, 67, 69).
    setData(channel, Rect(66, 68, 67, 69), &zero, 1);
    setData(channel, Rect(3, 9, 4, 10), &zero, 1);
    EXPECT_EQ(tOpacityBounds<unsigned char>(channel, Rect(0, 0, 130, 70), &white), Rect(3, 9, 67, 69));
    // A null background means zero. Now the white elements are the content, and the two zeros
    // inside do not shrink the bounds.
    EXPECT_EQ(tOpacityBounds<unsigned char>(channel, Rect(0, 0, 130, 70), nullptr), Rect(0, 0, 130, 70));
}

// The typed search reads elements as T: a T of another size than the channel's elements is
// refused instead of reading past the uniform value or the tile.
TEST(OpacityBoundsTest, TypedSearchRefusesOtherElementSizesAndClips)
{
    DataChannel channel = u8Channel(100, 50, {{40, 20}});
    EXPECT_EQ(tOpacityBounds<unsigned short>(channel, Rect(0, 0, 100, 50), nullptr), Rect());
    EXPECT_EQ(tOpacityBounds<double>(channel, Rect(0, 0, 100, 50), nullptr), Rect());
    // The typed search clips by itself: a rectangle far larger than the channel still finds the
    // one element.
    EXPECT_EQ(tOpacityBounds<unsigned char>(channel, Rect(-100, -100, 500, 500), nullptr), Rect(40, 20, 41, 21));
    EXPECT_EQ(tOpacityBounds<unsigned char>(channel, Rect(200, 0, 300, 50), nullptr), Rect());
}

} // namespace
