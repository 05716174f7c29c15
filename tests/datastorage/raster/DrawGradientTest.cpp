/*
 * Checks how gradients are drawn into planes of several sample types. Each drawing test combines
 * colour stops (GradientData) with a start, an end and a shape (GradientOverlayPoints), hands them
 * to DrawGradient with a region and optionally a mask, a level and a progress object, and reads
 * the samples back. Expected values are worked out by hand or taken from another draw, often a
 * whole, unmasked one, which works because region and mask only choose pixels and never move the
 * gradient. Tests on shared planes also compare channel pointers, to see whether a draw gave the
 * plane a channel of its own.
 */
#include "datastorage/raster/DrawGradient.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/GradientData.h"
#include "datastorage/raster/GradientOverlay.h"
#include "datastorage/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Nurvo::Detail::tRegion;

namespace {

// Right and bottom are exclusive: RectT<int>(0, 0, 130, 3) covers columns 0 to 129.
tRegion<int> regionOf(const RectT<int>& r)
{
    tRegion<int> region;
    region = r;
    return region;
}

// Start and end points for any shape, in spite of the name: type selects the shape and 0 is the
// linear one. Dithering is switched off so that results are exact; tests that need it turn it on
// again.
GradientOverlayPoints linear(double x0, double y0, double x1, double y1, int type = 0)
{
    GradientOverlayPoints p;
    p.type = type;
    p.dither = false;
    p.x0 = x0;
    p.y0 = y0;
    p.x1 = x1;
    p.y1 = y1;
    return p;
}

// A plane without profile, one sample type for all channels. Nothing is written to it, and the
// cancel test relies on untouched pixels reading as 0.
template <class T>
PixelPlane planeOf(const ChannelSet& set, int w, int h)
{
    return PixelPlane(set, channelTypeOf<T>(), SizeT<int>(w, h), PixelPlane::ProfilePtr());
}

// Reads the whole channel to return one sample, so it suits single probes; loops over every pixel
// call readChannel once and index the result.
template <class T>
T at(const PixelPlane& plane, Channel id, int x, int y)
{
    return readChannel<T>(*plane.channelReadOnly(id))[std::size_t(y) * plane.width() + x];
}

} // namespace

TEST(DrawGradientTest, ConvertOverlayPlacesStartAndEnd)
{
    struct Case
    {
        int type;
        double angle, scale, offsetX, offsetY;
        double x0, y0, x1, y1;
    };
    // The half chord is 25 / sin 45 = 35.36 long, and its horizontal part is 25 again, so the line
    // runs from (25, 50) to (75, 0).
    const double h = 25.0 / std::sin(M_PI / 4) * std::cos(M_PI / 4); // 25: half the chord at 45 degrees
    const Case cases[] = {
        {0, 0, 1, 0, 0, 0, 25, 100, 25},   {1, 0, 1, 0, 0, 50, 25, 100, 25},
        {0, 90, 1, 0, 0, 50, 50, 50, 0},   {0, 45, 1, 0, 0, 50 - h, 25 + h, 50 + h, 25 - h},
        {1, 0, 1, 0.5, 0, 100, 25, 150, 25}, {1, 0, 0.5, 0, 0, 50, 25, 75, 25},
        {2, 180, 1, 0, -0.5, 50, 0, 0, 0},  {4, 270, 1, 0, 0, 50, 25, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " angle " + std::to_string(c.angle));
        GradientOverlayPolar polar;
        polar.type = c.type;
        polar.angle = c.angle;
        polar.scale = c.scale;
        polar.offsetX = c.offsetX;
        polar.offsetY = c.offsetY;
        GradientOverlayPoints out;
        ConvertGradientOverlay(out, polar, RectT<int>(0, 0, 100, 50));
        EXPECT_NEAR(c.x0, out.x0, 1e-9);
        EXPECT_NEAR(c.y0, out.y0, 1e-9);
        EXPECT_NEAR(c.x1, out.x1, 1e-9);
        EXPECT_NEAR(c.y1, out.y1, 1e-9);
    }
    // Second part: the settings that are not geometry are carried over unchanged, here with values
    // that can be told apart.
    GradientOverlayPolar polar;
    polar.type = 3;
    polar.opacity = 40;
    polar.mode = 7;
    polar.reverse = true;
    polar.dither = false;
    // Starts with non-zero points, so the zero sum below shows that the conversion wrote them.
    GradientOverlayPoints out = linear(1, 2, 3, 4);
    // Left equals right, so the rectangle is empty and has no chord to measure; the points become
    // zero.
    ConvertGradientOverlay(out, polar, RectT<int>(10, 10, 10, 50));
    EXPECT_EQ(3, out.type);
    EXPECT_EQ(40, out.opacity);
    EXPECT_EQ(7, out.mode);
    EXPECT_TRUE(out.reverse);
    EXPECT_FALSE(out.dither);
    EXPECT_EQ(0.0, out.x0 + out.y0 + out.x1 + out.y1);
}

// The default gradient, linear from (0, 0) to (100, 0): w' = smoothstep(x / 100).
TEST(DrawGradientTest, WorkedValuesOfTheDefaultGradient)
{
    // With smoothstep(t) = t * t * (3 - 2t), column 25 gives 0.0625 * 2.5 = 0.15625. Times 255
    // that is 39.8, stored as 40; times 65535 it is 10239.8, stored as 10240. Column 50 gives
    // 127.5, which rounds up to 128. Column 0 gives exactly 0, so positions count from the pixel
    // index, not from the pixel centre. Column 129 lies past the end and keeps the last stop.
    struct Case
    {
        int column;
        double u8, u16, f;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {25, 40, 10240, 0.15625},
        {50, 128, 32768, 0.5},
        {75, 215, 55295, 0.84375},
        {100, 255, 65535, 1},
        {129, 255, 65535, 1},
    };
    PixelPlane p8 = planeOf<unsigned char>(ChannelSet{Red, Green, Blue}, 130, 3);
    PixelPlane p16 = planeOf<unsigned short>(ChannelSet{Red, Green, Blue}, 130, 3);
    PixelPlane pf = planeOf<float>(ChannelSet{Red, Green, Blue}, 130, 3);
    PixelPlane pd = planeOf<double>(ChannelSet{Gray}, 130, 3);
    const GradientData g;
    for (PixelPlane* p : {&p8, &p16, &pf, &pd})
        DrawGradient(p, g, linear(0, 0, 100, 0), regionOf(RectT<int>(0, 0, 130, 3)), nullptr, 0, nullptr);
    for (const Case& c : cases)
        for (int y = 0; y < 3; ++y) {
            SCOPED_TRACE("column " + std::to_string(c.column) + " row " + std::to_string(y));
            for (Channel id : {Red, Green, Blue}) {
                EXPECT_EQ(c.u8, at<unsigned char>(p8, id, c.column, y));
                EXPECT_EQ(c.u16, at<unsigned short>(p16, id, c.column, y));
                EXPECT_EQ(float(c.f), at<float>(pf, id, c.column, y));
            }
            // Double planes are held to float precision only. The fractions in the table are exact
            // in both types.
            EXPECT_EQ(double(float(c.f)), at<double>(pd, Gray, c.column, y));
        }
}

TEST(DrawGradientTest, ShapesGiveTheirParameter)
{
    // Stops black at 0 and white at 1 without smoothing: an 8-bit sample is 255 t.
    GradientData g;
    // Switches the smoothstep off, leaving a straight ramp.
    g.smoothness = 0;
    struct Case
    {
        // Type 0 projects onto the line: (50, 10) is 10 of 20 along, whatever its row. Type 1 is
        // the distance: (52, 56) is sqrt(144 + 256) = 20 away, so 1. Type 2 is the share of a full
        // turn: straight below the start is 0.25, opposite the end 0.5. Type 3 mirrors type 0: 10
        // before the start also gives 0.5. Type 4 adds both distances: (5 + 5) / 20 = 0.5.
        int type;
        bool reverse;
        int x, y;
        // The value after limiting to 0..1 and then reversing: (64, 40) gives 24 / 20, limited to
        // 1 and reversed to 0. At (45, 40) it is 0.25, reversed to 0.75.
        double t;
    };
    // Start (40, 40), end (60, 40): len 20.
    const Case cases[] = {
        {0, false, 50, 10, 0.5},  {0, false, 20, 3, 0.0},  {0, true, 64, 40, 0.0},   {0, true, 45, 40, 0.75},
        {1, false, 40, 40, 0.0},  {1, false, 40, 50, 0.5}, {1, false, 52, 56, 1.0},  {2, false, 40, 40, 0.0},
        {2, false, 40, 60, 0.25}, {2, false, 20, 40, 0.5}, {3, false, 30, 7, 0.5},   {4, false, 45, 35, 0.5},
        {5, false, 70, 70, 0.0},  {5, true, 70, 70, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        PixelPlane p = planeOf<unsigned char>(ChannelSet{Gray}, 80, 80);
        GradientOverlayPoints pts = linear(40, 40, 60, 40, c.type);
        pts.reverse = c.reverse;
        DrawGradient(&p, g, pts, regionOf(RectT<int>(0, 0, 80, 80)), nullptr, 0, nullptr);
        // Half a level is the largest rounding error, reached at t = 0.5 where 127.5 becomes 128;
        // the tiny extra absorbs floating-point noise.
        EXPECT_NEAR(255 * c.t, at<unsigned char>(p, Gray, c.x, c.y), 0.5 + 1e-9);
    }
}

// Alpha takes the stops' opacities, interpolated between opacity-defining stops only; the
// colour channels between colour-defining stops.
TEST(DrawGradientTest, AlphaFollowsOpacityStops)
{
    // The two default stops are changed by index before AddPoint, while points[0] and points[1]
    // still surely mean the start and the end.
    GradientData g;
    g.smoothness = 0;
    g.points[0].color = QColor(255, 0, 0);
    g.points[1].color = QColor(0, 0, 255);
    g.points[1].opacity = 50;
    GradientPoint middle;
    middle.position = 0.5f;
    middle.color = QColor(0, 255, 0);
    // Opacity 0 is a trap: if this stop counted for Alpha, column 50 would be transparent.
    middle.opacity = 0;
    middle.opacityEnabled = false; // defines only its colour
    g.AddPoint(middle);
    PixelPlane p = planeOf<unsigned char>(ChannelSet{Red, Green, Blue, Alpha}, 120, 2);
    DrawGradient(&p, g, linear(0, 0, 100, 0), regionOf(RectT<int>(0, 0, 120, 2)), nullptr, 0, nullptr);
    // Opacity runs 100 -> 50 straight across the colour stop; 50 % is 127 in 8 bits.
    EXPECT_EQ(255, at<unsigned char>(p, Alpha, 0, 0));
    // Halfway between 100 and 50 the opacity is 75 %, or 191.25 in 8 bits.
    EXPECT_NEAR(191, at<unsigned char>(p, Alpha, 50, 1), 1);
    EXPECT_EQ(127, at<unsigned char>(p, Alpha, 110, 0));
    EXPECT_EQ(0, at<unsigned char>(p, Red, 50, 0));
    EXPECT_EQ(255, at<unsigned char>(p, Green, 50, 0));
    // Column 25 is halfway from red to green and column 75 halfway from green to blue: 127.5,
    // rounded up.
    EXPECT_EQ(128, at<unsigned char>(p, Red, 25, 0));
    EXPECT_EQ(128, at<unsigned char>(p, Blue, 75, 0));

    // Without an Alpha channel every channel follows the colour stops.
    PixelPlane q = planeOf<float>(ChannelSet{Red, Green, Blue}, 120, 1);
    DrawGradient(&q, g, linear(0, 0, 100, 0), regionOf(RectT<int>(0, 0, 120, 1)), nullptr, 0, nullptr);
    EXPECT_FLOAT_EQ(0.5f, at<float>(q, Green, 75, 0));
    EXPECT_FLOAT_EQ(1.0f, at<float>(q, Blue, 110, 0));
}

// Dithering moves an 8-bit value by at most one level and never touches the ends.
TEST(DrawGradientTest, DitherStaysWithinOneLevel)
{
    GradientData g;
    PixelPlane plain = planeOf<unsigned char>(ChannelSet{Gray}, 200, 64);
    PixelPlane dithered = planeOf<unsigned char>(ChannelSet{Gray}, 200, 64);
    // The ramp leaves 20 columns at each side where the parameter is held at 0 or 1.
    GradientOverlayPoints pts = linear(20, 0, 180, 0);
    DrawGradient(&plain, g, pts, regionOf(RectT<int>(0, 0, 200, 64)), nullptr, 0, nullptr);
    pts.dither = true;
    DrawGradient(&dithered, g, pts, regionOf(RectT<int>(0, 0, 200, 64)), nullptr, 0, nullptr);
    const std::vector<unsigned char> a = readChannel<unsigned char>(*plain.channelReadOnly(Gray));
    const std::vector<unsigned char> b = readChannel<unsigned char>(*dithered.channelReadOnly(Gray));
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 200; ++x) {
            const int i = y * 200 + x;
            ASSERT_LE(std::abs(int(a[std::size_t(i)]) - int(b[std::size_t(i)])), 1);
            // Black and white are whole levels with no fraction to spread, so dithering must not
            // change them.
            if (x <= 20 || x >= 180) {
                ASSERT_EQ(a[std::size_t(i)], b[std::size_t(i)]);
            }
            differing += a[std::size_t(i)] != b[std::size_t(i)];
        }
    // Without this count the test would pass if dithering did nothing at all. The planes have
    // 12800 pixels.
    EXPECT_GT(differing, 100);
    // Float planes ignore it.
    PixelPlane f1 = planeOf<float>(ChannelSet{Gray}, 100, 1), f2 = planeOf<float>(ChannelSet{Gray}, 100, 1);
    // Same points with dithering off and then on; float samples have no coarse levels to hide, so
    // the results must be equal.
    pts.dither = false;
    DrawGradient(&f1, g, pts, regionOf(RectT<int>(0, 0, 100, 1)), nullptr, 0, nullptr);
    pts.dither = true;
    DrawGradient(&f2, g, pts, regionOf(RectT<int>(0, 0, 100, 1)), nullptr, 0, nullptr);
    EXPECT_EQ(readChannel<float>(*f1.channelReadOnly(Gray)), readChannel<float>(*f2.channelReadOnly(Gray)));
}

// The dither is a fixed function of the pixel and its tile: the same gradient gives the same
// bytes on a second run, drawn in pieces in any order, and on several threads at once.
TEST(DrawGradientTest, DitherIsTheSameOnEveryRunOrderAndThreadCount)
{
    const int w = 200, h = 150;
    const ChannelSet rgba{Red, Green, Blue, Alpha};
    GradientData g;
    // Gives Alpha a ramp from 30 to 100 % as well, so all four channels have fractions to dither.
    g.points.front().opacity = 30;
    GradientOverlayPoints pts = linear(10, 5, 190, 140);
    pts.dither = true;
    // Captures pts by reference, so a later change of pts.dither applies to every following call.
    const auto draw = [&](PixelPlane& p, const RectT<int>& r) {
        DrawGradient(&p, g, pts, regionOf(r), nullptr, 0, nullptr);
    };
    // Joins the channels one after another in the order of rgba, so one comparison covers the
    // whole plane.
    const auto bytes = [&](const PixelPlane& p) {
        std::vector<unsigned char> all;
        for (Channel c : rgba) {
            const std::vector<unsigned char> v = readChannel<unsigned char>(*p.channelReadOnly(c));
            all.insert(all.end(), v.begin(), v.end());
        }
        return all;
    };

    PixelPlane first = planeOf<unsigned char>(rgba, w, h);
    draw(first, RectT<int>(0, 0, w, h));
    const std::vector<unsigned char> want = bytes(first);

    PixelPlane again = planeOf<unsigned char>(rgba, w, h);
    draw(again, RectT<int>(0, 0, w, h));
    EXPECT_TRUE(bytes(again) == want) << "a second run";

    // Strips that cut tiles apart, drawn from the bottom up.
    PixelPlane pieces = planeOf<unsigned char>(rgba, w, h);
    // Row limits from bottom to top: the strips are 117 to 150, 40 to 117, 23 to 40 and 0 to 23.
    // None of the inner limits is a multiple of the tile height 64, so a dither pattern that
    // started at the region's corner instead of the tile's would differ.
    const int cuts[] = {h, 117, 40, 23, 0};
    for (int i = 0; i + 1 < int(std::size(cuts)); ++i)
        draw(pieces, RectT<int>(0, cuts[i + 1], w, cuts[i]));
    EXPECT_TRUE(bytes(pieces) == want) << "pieces in another order";

    std::vector<PixelPlane> planes(4, planeOf<unsigned char>(rgba, w, h));
    for (PixelPlane& p : planes)
        p.channelReadWrite(Red); // each thread writes tiles of its own
    // The threads hold references to draw and to elements of planes, so planes must not grow and
    // both must stay alive until the joins below.
    std::vector<std::thread> threads;
    for (PixelPlane& p : planes)
        threads.emplace_back([&draw, &p, w, h] { draw(p, RectT<int>(0, 0, w, h)); });
    // All threads have to finish before the planes are read, and a thread object destroyed without
    // a join would end the program.
    for (std::thread& t : threads)
        t.join();
    for (const PixelPlane& p : planes)
        EXPECT_TRUE(bytes(p) == want) << "four threads at once";

    // Still dithered: the undithered gradient differs in many pixels, by one level at most.
    pts.dither = false;
    // draw sees the changed pts, so this plane is the undithered reference.
    PixelPlane plain = planeOf<unsigned char>(rgba, w, h);
    draw(plain, RectT<int>(0, 0, w, h));
    const std::vector<unsigned char> undithered = bytes(plain);
    int differing = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_LE(std::abs(int(want[i]) - int(undithered[i])), 1);
        differing += want[i] != undithered[i];
    }
    // Of 200 * 150 * 4 = 120000 samples more than 6000 must differ.
    EXPECT_GT(differing, int(want.size()) / 20);
}

// A mask selects, never weights: zero samples (and -0.0) leave their pixels, any other value
// (NaN included) gives the full gradient; a uniformly zero tile is skipped whole.
TEST(DrawGradientTest, MaskSelectsPixels)
{
    // Three by two tiles of 64 x 64. Columns 0 to 63 keep a zero mask, so the first tile column is
    // the one that can be skipped whole.
    const int w = 150, h = 70;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> mask(std::size_t(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 64; x < w; ++x) {
            // Steps through all five kinds of mask value within any five neighbouring columns, so
            // skipped and drawn pixels alternate closely.
            const int k = (x * 7 + y * 3) % 5;
            mask[std::size_t(y) * w + x] = k == 0 ? 0.0f : k == 1 ? -0.0f : k == 2 ? nan : k == 3 ? 0.25f : -2.0f;
        }
    const DataChannel maskChannel = makeChannel(w, h, mask);
    std::vector<unsigned char> mask8(mask.size());
    // Selects the same pixels as the float mask: NaN != 0 is true and gives 77, -0.0 != 0 is false
    // and gives 0. That lets the check below use mask[i] for both runs.
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask8[i] = (mask[i] != 0.0f) ? 77 : 0;
    const DataChannel mask8Channel = makeChannel(w, h, mask8);

    for (const DataChannel* m : {&maskChannel, &mask8Channel}) {
        SCOPED_TRACE(m->type());
        const std::vector<unsigned char> before = photoSamples<unsigned char>(w, h, 31, -1);
        PixelPlane p = planeOf<unsigned char>(ChannelSet{Gray}, w, h);
        // Puts known picture data under the gradient, so a pixel that was skipped can be told from
        // one that was drawn.
        p.addChannel(Gray, makeChannel(w, h, before));
        PixelPlane full = planeOf<unsigned char>(ChannelSet{Gray}, w, h);
        const GradientData g;
        const GradientOverlayPoints pts = linear(0, 0, w, 0);
        DrawGradient(&p, g, pts, regionOf(RectT<int>(0, 0, w, h)), m, 0, nullptr);
        DrawGradient(&full, g, pts, regionOf(RectT<int>(0, 0, w, h)), nullptr, 0, nullptr);
        const std::vector<unsigned char> got = readChannel<unsigned char>(*p.channelReadOnly(Gray));
        const std::vector<unsigned char> drawn = readChannel<unsigned char>(*full.channelReadOnly(Gray));
        // A mask value of 0.25 or -2 must give exactly the unmasked result; any blend with the old
        // sample would show.
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(mask[i] != 0.0f ? drawn[i] : before[i], got[i]) << "pixel " << i;
    }
}

// Drawing into a plane that shares its channels with another: pixels outside the region or
// under a zero mask keep their values, and the other plane is untouched. Only a whole-plane,
// unmasked draw may drop the old contents.
TEST(DrawGradientTest, SharedChannelKeepsPixelsOutsideTheDrawing)
{
    const int w = 140, h = 90;
    const std::vector<unsigned char> before = photoSamples<unsigned char>(w, h, 41, -1);
    PixelPlane original = planeOf<unsigned char>(ChannelSet{Gray, Alpha}, w, h);
    original.addChannel(Gray, makeChannel(w, h, before));
    original.addChannel(Alpha, makeChannel(w, h, before));
    // Selects the left 70 of 140 columns.
    std::vector<unsigned char> halfMask(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            halfMask[std::size_t(y) * w + x] = 1;
    const DataChannel mask = makeChannel(w, h, halfMask);
    // Cuts through tiles on all four sides, so drawn and kept pixels share tiles.
    const RectT<int> part(30, 20, 100, 80);
    const GradientData g;
    const GradientOverlayPoints pts = linear(0, 0, w, 0);

    struct Case
    {
        RectT<int> rect;
        const DataChannel* mask;
    };
    // Region alone, mask alone, then both, where only columns 30 to 69 of rows 20 to 79 are drawn.
    for (const Case& c : {Case{part, nullptr}, Case{RectT<int>(0, 0, w, h), &mask}, Case{part, &mask}}) {
        // Copying a plane shares its channels; the draw has to separate them and carry the old
        // samples over, because part of them must survive.
        PixelPlane copy = original;
        DrawGradient(&copy, g, pts, regionOf(c.rect), c.mask, 0, nullptr);
        // A whole draw gives the expected samples for any region, since the gradient is placed in
        // plane coordinates and not relative to the region.
        PixelPlane reference = planeOf<unsigned char>(ChannelSet{Gray, Alpha}, w, h);
        DrawGradient(&reference, g, pts, regionOf(RectT<int>(0, 0, w, h)), nullptr, 0, nullptr);
        for (Channel id : {Gray, Alpha}) {
            const std::vector<unsigned char> got = readChannel<unsigned char>(*copy.channelReadOnly(id));
            const std::vector<unsigned char> drawn = readChannel<unsigned char>(*reference.channelReadOnly(id));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y) * w + x;
                    const bool inside = c.rect.contains(x, y) && (!c.mask || halfMask[i]);
                    ASSERT_EQ(inside ? drawn[i] : before[i], got[i]) << int(id) << " at " << x << "," << y;
                }
            EXPECT_EQ(before, readChannel<unsigned char>(*original.channelReadOnly(id)));
        }
    }
    // A whole, unmasked draw replaces the shared channel and leaves the other plane alone.
    PixelPlane copy = original;
    DrawGradient(&copy, g, pts, regionOf(RectT<int>(0, 0, w, h)), nullptr, 0, nullptr);
    // Different pointers: the copy now has a channel of its own.
    EXPECT_NE(original.channelReadOnly(Gray), copy.channelReadOnly(Gray));
    EXPECT_EQ(before, readChannel<unsigned char>(*original.channelReadOnly(Gray)));
}

// With an empty region or no stops the draw must return before it asks for write access. The
// channel pointer shows this: it would change if the shared channel were separated, even with
// equal samples.
TEST(DrawGradientTest, NothingToDrawLeavesThePlane)
{
    PixelPlane p = planeOf<unsigned char>(ChannelSet{Gray}, 70, 70);
    const DataChannel* before = p.channelReadOnly(Gray);
    PixelPlane shared = p;
    GradientData g;
    DrawGradient(&shared, g, linear(0, 0, 10, 0), tRegion<int>(), nullptr, 0, nullptr);
    EXPECT_EQ(before, shared.channelReadOnly(Gray));
    g.points.clear();
    DrawGradient(&shared, g, linear(0, 0, 10, 0), regionOf(RectT<int>(0, 0, 70, 70)), nullptr, 0, nullptr);
    EXPECT_EQ(before, shared.channelReadOnly(Gray));
    // A zero-length gradient paints the first stop.
    DrawGradient(&p, GradientData(), linear(5, 5, 5, 5, 1), regionOf(RectT<int>(0, 0, 70, 70)), nullptr, 0, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(70 * 70, 0), readChannel<unsigned char>(*p.channelReadOnly(Gray)));
}

// Level 1 draws the same picture on a plane of half the size.
TEST(DrawGradientTest, LevelScalesThePicture)
{
    GradientData g;
    g.smoothness = 30;
    PixelPlane full = planeOf<float>(ChannelSet{Gray}, 200, 100), half = planeOf<float>(ChannelSet{Gray}, 100, 50);
    // The points are given in full-size coordinates for both draws. At level 1 they count half, so
    // pixel (x, y) of the small plane matches (2x, 2y) of the large one.
    const GradientOverlayPoints pts = linear(20, 30, 170, 80, 1);
    DrawGradient(&full, g, pts, regionOf(RectT<int>(0, 0, 200, 100)), nullptr, 0, nullptr);
    DrawGradient(&half, g, pts, regionOf(RectT<int>(0, 0, 100, 50)), nullptr, 1, nullptr);
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 100; x += 5)
            ASSERT_NEAR(at<float>(full, Gray, 2 * x, 2 * y), at<float>(half, Gray, x, y), 1e-5) << x << "," << y;
}

namespace {
// Cancels itself from inside the n-th addDone call, which makes the moment of cancelling
// independent of timing. The base class is called first, so the step that triggers the cancel is
// still counted.
class CancelAfterSteps : public ProgressData
{
public:
    explicit CancelAfterSteps(int n) : m_left(n) {}
    void addDone() override
    {
        ProgressData::addDone();
        if (--m_left <= 0)
            cancel();
    }

private:
    int m_left;
};
} // namespace

// The plane has four by three tiles, and the draw reports one step per tile, so cancelling in the
// second step leaves tiles three onwards undrawn.
TEST(DrawGradientTest, CancelStopsAfterTheCurrentTile)
{
    PixelPlane p = planeOf<unsigned char>(ChannelSet{Gray}, 200, 130);
    const GradientData g;
    CancelAfterSteps progress(2);
    DrawGradient(&p, g, linear(0, 0, 200, 0), regionOf(RectT<int>(0, 0, 200, 130)), nullptr, 0, &progress);
    // Two tiles of the first tile row drawn, the rest untouched.
    EXPECT_EQ(178, at<unsigned char>(p, Gray, 127, 63));
    // Column 190 is in the third tile of the first row, and row 64 below starts the second tile
    // row. The drawn probe before it has t = 127 / 200 = 0.635, smoothed to 0.6976, or 178 of 255.
    EXPECT_EQ(0, at<unsigned char>(p, Gray, 190, 10));
    EXPECT_EQ(0, at<unsigned char>(p, Gray, 100, 64));
    // The depth must be back at 0 after a cancelled draw too, so the same progress object stays
    // balanced for its caller.
    EXPECT_EQ(0, progress.isolationDepth());

    // For comparison, a draw that is not cancelled ends with the progress at 1.
    ProgressData whole;
    DrawGradient(&p, g, linear(0, 0, 200, 0), regionOf(RectT<int>(0, 0, 200, 130)), nullptr, 0, &whole);
    EXPECT_EQ(0, whole.isolationDepth());
    EXPECT_NEAR(1.0, whole.value(), 1e-9);
}

// Stop colours are converted into the plane's colour space once: a Lab red stop draws as
// sRGB red on an RGB plane without profile.
TEST(DrawGradientTest, StopColoursAreConvertedIntoThePlanesSpace)
{
    GradientData g;
    g.points[0].color = ColorExchange(Nurvo::CMM::sCIELab{54.29f, 80.81f, 69.89f});
    PixelPlane p = planeOf<unsigned char>(ChannelSet{Red, Green, Blue}, 100, 1);
    // Column 0 lies before the start at 10 and column 99 after the end at 90, so both show a pure
    // stop colour without any mixing.
    DrawGradient(&p, g, linear(10, 0, 90, 0), regionOf(RectT<int>(0, 0, 100, 1)), nullptr, 0, nullptr);
    EXPECT_NEAR(255, at<unsigned char>(p, Red, 0, 0), 1);
    EXPECT_NEAR(0, at<unsigned char>(p, Green, 0, 0), 2);
    EXPECT_NEAR(0, at<unsigned char>(p, Blue, 0, 0), 2);
    // The last stop is still white. Red is 255 at both ends, so Green is the channel that tells
    // them apart.
    EXPECT_EQ(255, at<unsigned char>(p, Green, 99, 0));
}
