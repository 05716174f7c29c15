// What all affine transforms share: exact identities and shifts, uniform tiles, cancel,
// refusal of bad input, streaming of the box pre-shrink, the dispatcher.
#include "datastorage/affine/AffineTestSupport.h"

#include "datastorage/affine/AffineTransform.h"
#include "datastorage/affine/BoxReducer.h"
#include "datastorage/pixel/WorkerThreads.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

using namespace AffineTest;

// Heap accounting for the memory test: bytes live since tracking began and their peak.
namespace {
// The replaced operators below run for every ordinary allocation in the program, so counting has a
// switch; while it is off they pay for one relaxed load. The counters are atomic because memory
// may be taken and released on several threads at once.
std::atomic<bool> gTracking{false};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

// Counts the block's usable size, not the size asked for: the unsized delete gets only the
// pointer, and this is the figure it can look up again to subtract the same amount.
void noteAllocation(void* p)
{
    if (!p || !gTracking.load(std::memory_order_relaxed))
        return;
    // fetch_add returns the total before the addition, so the block's size is added once more to
    // get the total that includes it.
    const long long live = gLive.fetch_add((long long)malloc_usable_size(p)) + (long long)malloc_usable_size(p);
    long long peak = gPeak.load();
    // A failed exchange loads the current peak into peak, so the loop ends either when this total
    // has been stored or when another thread has recorded one at least as high.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
}
} // namespace

// Replaces the global operator for the whole test program. The standard array form forwards here
// too, so vectors and new[] buffers are counted alike; direct malloc calls and over-aligned new
// are not.
void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would be mistaken for exhausted memory, so an empty request
    // takes one byte.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    noteAllocation(p);
    return p;
}

void operator delete(void* p) noexcept
{
    // The size has to be read before free, after which the pointer may no longer be queried.
    if (p && gTracking.load(std::memory_order_relaxed))
        gLive.fetch_sub((long long)malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    // Forwards to the unsized form, so that a block is subtracted once and in one place, whichever
    // form the compiler picks.
    operator delete(p);
}

namespace {

// The largest number of heap bytes alive at once while f runs.
template <class F>
long long peakHeap(F&& f)
{
    // Both counters are cleared before tracking starts, so the peak is measured from the state at
    // the call: memory already held by sources and targets does not count. Allocations by other
    // threads while f runs do.
    gLive = 0;
    gPeak = 0;
    gTracking = true;
    f();
    gTracking = false;
    return gPeak.load();
}

// Gives the three channel transforms one call shape, so a test can loop over method numbers.
// Callers name T themselves: a literal fill such as 0 would otherwise deduce int, whatever the
// channels hold.
template <class T>
bool runMethod(int method, const DataChannel& source, DataChannel& target, const RectT<int>& rect, const Matrix& m,
               ProgressData* progress, T fill)
{
    switch (method) {
    case 0:
        return nearestTransform<T>(source, target, rect, m, progress, fill);
    case 1:
        return bilinearTransform<T>(source, target, rect, m, progress, fill);
    default:
        return bicubicTransform<T>(source, target, rect, m, progress, fill, true);
    }
}

// The plane counterpart of runMethod. T appears only in the defaulted fill pointer, from which it
// cannot be deduced, so it must be named at each call that leaves the fill out.
template <class T>
bool runPlaneMethod(int method, const PixelPlane& source, PixelPlane& target, const RectT<int>& rect, const Matrix& m,
                    ProgressData* progress, const T* fill = nullptr)
{
    switch (method) {
    case 0:
        return nearestTransform<T, PixelPlane, PixelPlane>(source, target, rect, m, progress, fill);
    case 1:
        return bilinearTransform<T, PixelPlane, PixelPlane, void>(source, target, rect, m, progress, fill);
    default:
        return bicubicTransform<T, PixelPlane, PixelPlane>(source, target, rect, m, progress, fill);
    }
}

// Indexed by the method number that runMethod and runPlaneMethod switch on; the order must stay
// the same, or failure traces name the wrong method.
const char* const kMethodNames[] = {"nearest", "bilinear", "bicubic"};

// The source pixel whose centre a shifted target centre lands on. Nearest truncates toward zero,
// so a centre at -0.5 still takes pixel 0: its source reaches from -1.
int shifted(int method, int pixel)
{
    // Only -1 needs this. Its centre -0.5 truncates to 0, while pixel -2 has its centre at -1.5,
    // which truncates to -1 and stays outside. At the far side pixel w has its centre at w + 0.5,
    // which truncates to w, also outside.
    return method == 0 && pixel == -1 ? 0 : pixel;
}

template <class T>
void checkIdentityAndShifts()
{
    // Not multiples of the 64-pixel tile: 150 is two tiles and 22 pixels, 100 is one tile and 36,
    // so partly filled tiles at the right and bottom are covered too.
    const int w = 150, h = 100;
    const std::vector<T> src = noise<T>(w, h, 17);
    const DataChannel source = channelOf(w, h, src);
    const T fill = std::is_same_v<T, float> ? T(0.5) : T(3);
    // The matrix maps target to source, so target x reads source x + d.x. With (3, -2), target (0,
    // 2) reads source (3, 0), while row 0 would need source row -2 and gets the fill. The larger
    // shifts move by exactly one tile, or by a tile and six pixels, so that tile borders of source
    // and target coincide on one axis and not on the other.
    const PointT<int> shifts[] = {{0, 0}, {3, -2}, {-5, 7}, {64, 0}, {-70, -64}};
    for (int method = 0; method < 3; ++method)
        for (const PointT<int>& d : shifts) {
            SCOPED_TRACE(testing::Message() << kMethodNames[method] << " shift " << d.x << "," << d.y);
            DataChannel target(SizeT<int>(w, h), channelTypeOf<T>());
            ASSERT_TRUE(runMethod<T>(method, source, target, {0, 0, w, h}, translation(d.x, d.y), nullptr, fill));
            const std::vector<T> out = samplesOf<T>(target);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = shifted(method, x + d.x), sy = shifted(method, y + d.y);
                    const bool in = sx >= 0 && sx < w && sy >= 0 && sy < h;
                    // Compared without tolerance even for float: at a whole shift a single source
                    // sample carries all the weight, so interpolation must not change its bits of
                    // value.
                    ASSERT_EQ(out[std::size_t(y) * w + x], in ? src[std::size_t(sy) * w + sx] : fill) << x << "," << y;
                }
        }
}

TEST(AffineTransformTest, IdentityAndIntegerShiftsAreExactForEveryMethod)
{
    checkIdentityAndShifts<unsigned char>();
    checkIdentityAndShifts<unsigned short>();
    checkIdentityAndShifts<float>();
}

template <class T>
void checkPlaneIdentityAndShifts()
{
    const int w = 140, h = 90;
    const std::vector<T> r = noise<T>(w, h, 1), g = noise<T>(w, h, 2), a = noise<T>(w, h, 3);
    const PixelPlane source = planeOf<T>(w, h, {Red, Green}, {r, g}, a);
    for (int method = 0; method < 3; ++method)
        for (const PointT<int>& d : {PointT<int>(0, 0), PointT<int>(-9, 4), PointT<int>(66, 1)}) {
            SCOPED_TRACE(testing::Message() << kMethodNames[method] << " shift " << d.x << "," << d.y);
            PixelPlane target(ChannelSet{Red, Green, Alpha}, channelTypeOf<T>(), SizeT<int>(w, h), nullptr);
            ASSERT_TRUE(runPlaneMethod<T>(method, source, target, {0, 0, w, h}, translation(d.x, d.y), nullptr));
            const std::vector<T> outR = samplesOf<T>(target, Red), outA = samplesOf<T>(target, Alpha);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = shifted(method, x + d.x), sy = shifted(method, y + d.y);
                    const std::size_t at = std::size_t(y) * w + x;
                    // Outside the source only the alpha is checked; the colour stored beneath
                    // alpha 0 is left open.
                    if (!(sx >= 0 && sx < w && sy >= 0 && sy < h)) {
                        ASSERT_EQ(outA[at], T(0)) << x << "," << y;
                        continue;
                    }
                    const std::size_t from = std::size_t(sy) * w + sx;
                    // Colour divided back by the alpha it was weighted with: exact after
                    // rounding for integers, within float noise for float.
                    ASSERT_NEAR(double(outA[at]), double(a[from]), (std::is_same_v<T, float> ? 1e-6 : 0.0));
                    // Where the source alpha is 0 the weighted colour is 0 as well and cannot be
                    // divided back, so the original colour is not expected there.
                    if (a[from] != T(0)) {
                        ASSERT_NEAR(double(outR[at]), double(r[from]), (std::is_same_v<T, float> ? 1e-6 : 0.0));
                    }
                }
        }
}

TEST(AffineTransformTest, PlaneIdentityAndIntegerShiftsKeepColourAndAlpha)
{
    checkPlaneIdentityAndShifts<unsigned char>();
    checkPlaneIdentityAndShifts<unsigned short>();
    checkPlaneIdentityAndShifts<float>();
}

// Tiles whose source is one value become the shared uniform tile of that value.
TEST(AffineTransformTest, UniformSourceGivesUniformTiles)
{
    // 300 pixels make five tiles a side, the last one 44 wide. The odd block written below is 20 x
    // 20 and lies wholly in the first tile, so the other tiles of the source hold nothing but 77.
    const int w = 300, h = 300;
    std::vector<unsigned char> src(std::size_t(w) * h, 77);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            src[std::size_t(y) * w + x] = static_cast<unsigned char>(x * y);
    const DataChannel source = channelOf(w, h, src);
    DataChannel reference(SizeT<int>(64, 64), TypeU8);
    const unsigned char value = 77;
    reference.tileFill(0, &value);
    // The tile pointer is kept, not its contents: the checks below compare pointers, which shows
    // that the target refers to the shared tile and did not merely compute 64 x 64 equal samples.
    const auto shared = reference.pointer_by_number(0);
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        DataChannel target(SizeT<int>(w, h), TypeU8);
        ASSERT_TRUE(runMethod<unsigned char>(method, source, target, {0, 0, w, h}, translation(0.5, 0.25), nullptr, 0));
        // Tiles 1 to 3 on an axis span pixels 64 to 255. They stay clear of the odd block in tile
        // 0 and of the source's end at 300, where the footprints of the last tile run out of the
        // source and mix in the fill.
        for (const int tile : {target.tileIndex(2, 2), target.tileIndex(1, 3), target.tileIndex(3, 1)})
            EXPECT_EQ(target.pointer_by_number(tile), shared) << tile;
        // The pixels near the odd block were computed.
        EXPECT_NE(samplesOf<unsigned char>(target)[std::size_t(5) * w + 5], 77);
    }

    // Planes: colour and target alpha alike.
    const std::vector<unsigned char> opaque(std::size_t(w) * h, 255);
    // The colour reuses the source with the odd block, so the inner tile is again expected to be
    // the shared tile of 77, while the alpha is 255 throughout and should give the shared tile of
    // 255.
    const PixelPlane plane = planeOf<unsigned char>(w, h, {Gray}, {src}, opaque);
    DataChannel reference255(SizeT<int>(64, 64), TypeU8);
    const unsigned char full = 255;
    reference255.tileFill(0, &full);
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        PixelPlane target(ChannelSet{Gray, Alpha}, TypeU8, SizeT<int>(w, h), nullptr);
        ASSERT_TRUE(runPlaneMethod<unsigned char>(method, plane, target, {0, 0, w, h}, translation(0.5, 0.25), nullptr));
        // The row-major index of the tile in column 2, row 2, pixels 128 to 191 on both axes. With
        // five tiles across it is 2 * 5 + 2 = 12.
        const int tile = 2 * target.tilesAcross() + 2;
        EXPECT_EQ(target.channelReadOnly(Gray)->pointer_by_number(tile), shared);
        EXPECT_EQ(target.channelReadOnly(Alpha)->pointer_by_number(tile), reference255.pointer_by_number(0));
    }
}

TEST(AffineTransformTest, WhollyUniformSourceNeedsOneProgressStep)
{
    const DataChannel source = constantChannel<unsigned short>(200, 200, 4321);
    // A turn about the target's centre, moved into the middle of the source.
    Matrix m = rotation(30, 45, 45, 0.9);
    // The target's centre (45, 45) now lands on (100, 100). Its corners lie about 63.6 pixels from
    // the centre, times 0.9 about 57, so the source is read from about 43 to 157 of 200. No
    // footprint reaches an edge, where the fill 0 would spoil the uniform result.
    m.m31 += 55;
    m.m32 += 55;
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        DataChannel target(SizeT<int>(90, 90), TypeU16);
        ProgressData progress;
        ASSERT_TRUE(runMethod<unsigned short>(method, source, target, {0, 0, 90, 90}, m, &progress, 0));
        for (const unsigned short v : samplesOf<unsigned short>(target))
            ASSERT_EQ(v, 4321);
        if (method == 0) {
            // Nearest steps the caller's record itself: estimate 1, one step done.
            EXPECT_EQ(progress.estimate(), 1);
            EXPECT_EQ(progress.done(), 1);
        }
    }
}

TEST(AffineTransformTest, TargetRectangleIsClippedAndOutsideSourceGivesTheFill)
{
    const int w = 90, h = 80;
    const std::vector<unsigned char> src = noise<unsigned char>(w, h, 2);
    const DataChannel source = channelOf(w, h, src);
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        // Wholly outside the target: success, nothing written.
        DataChannel target = constantChannel<unsigned char>(w, h, 5);
        // Rectangles are left, top, right, bottom with the last two exclusive. The first starts at
        // x = 200, beyond the width of 90; the second, on the line after, has equal left and right
        // and so is empty.
        EXPECT_TRUE(runMethod<unsigned char>(method, source, target, {200, 0, 300, 50}, Matrix(), nullptr, 9));
        EXPECT_TRUE(runMethod<unsigned char>(method, source, target, {10, 10, 10, 40}, Matrix(), nullptr, 9));
        for (const unsigned char v : samplesOf<unsigned char>(target))
            ASSERT_EQ(v, 5);
        // A negative corner is clipped: only (0, 0, 20, 30) is written.
        EXPECT_TRUE(runMethod<unsigned char>(method, source, target, {-10, -10, 20, 30}, Matrix(), nullptr, 9));
        // Clipping must not move the mapping: target (0, 0) still reads source (0, 0), not (10,
        // 10). The 5 expected elsewhere also shows that a part covering only a piece of its tile
        // leaves the rest of that tile alone.
        const std::vector<unsigned char> out = samplesOf<unsigned char>(target);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(out[std::size_t(y) * w + x], x < 20 && y < 30 ? src[std::size_t(y) * w + x] : 5);
        // Everything maps outside the source: the fill over the whole rectangle.
        EXPECT_TRUE(runMethod<unsigned char>(method, source, target, {0, 0, w, h}, translation(1000, 0), nullptr, 9));
        for (const unsigned char v : samplesOf<unsigned char>(target))
            ASSERT_EQ(v, 9);
    }
}

// A source without alpha (or with a wholly opaque one) into a target with alpha: full alpha
// inside, falling with the footprint's coverage at the source's edges, 0 out of reach.
TEST(AffineTransformTest, OpaqueSourceIntoTargetAlphaFadesOnlyAtTheBorder)
{
    // Two pixels more than the source on each axis, which leaves a rim of one target pixel on
    // every side for the fading edge.
    const int w = 40, h = 30, tw = w + 2, th = h + 2;
    const std::vector<unsigned char> grey = noise<unsigned char>(w, h, 5);
    const PixelPlane withOpaqueAlpha =
        planeOf<unsigned char>(w, h, {Gray}, {grey}, std::vector<unsigned char>(w * h, 255));
    const PixelPlane withoutAlpha = planeOf<unsigned char>(w, h, {Gray}, {grey}, {});
    // Nearest is left out of the loop inside, since it takes one source pixel whole and has no
    // footprint that could be partly covered.
    for (const PixelPlane* source : {&withOpaqueAlpha, &withoutAlpha})
        for (int method = 1; method < 3; ++method) {
            SCOPED_TRACE(kMethodNames[method]);
            PixelPlane target(ChannelSet{Gray, Alpha}, TypeU8, SizeT<int>(tw, th), nullptr);
            // Target pixel x samples source position x - 1, on the source's pixel edges: the
            // footprints of the target's second and second-last rows and columns are half inside.
            ASSERT_TRUE(affineTransform(*source, target, {0, 0, tw, th}, translation(-1.5, -1.5), method, nullptr));
            const std::vector<unsigned char> a = samplesOf<unsigned char>(target, Alpha);
            EXPECT_EQ(a[std::size_t(10) * tw + 10], 255);
            EXPECT_EQ(a[std::size_t(10) * tw + 1], 128); // 0.5 * 255 rounded
            // At the corner both axes are half covered and the shares multiply: 0.5 * 0.5 * 255 =
            // 63.75, stored as 64.
            EXPECT_EQ(a[std::size_t(1) * tw + 1], 64);   // 0.25 * 255 rounded
            EXPECT_EQ(a[std::size_t(10) * tw + 0], 0);   // out of reach
            // Column w + 1 = 41 samples position 40, the source's right edge, and so mirrors
            // column 1, which samples position 0.
            EXPECT_EQ(a[std::size_t(10) * tw + w + 1], 128);
        }
}

TEST(AffineTransformTest, CancelReturnsFalseWithTheRestPreFilled)
{
    const int w = 200, h = 200;
    const std::vector<unsigned char> src = noise<unsigned char>(w, h, 8);
    const DataChannel source = channelOf(w, h, src);
    const Matrix m = rotation(5, 100, 100);
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        DataChannel whole(SizeT<int>(w, h), TypeU8);
        ASSERT_TRUE(runMethod<unsigned char>(method, source, whole, {0, 0, w, h}, m, nullptr, 9));
        const std::vector<unsigned char> expected = samplesOf<unsigned char>(whole);

        // Three values tell the outcomes apart: 5 would be a pixel never written, 9 is the
        // pre-fill, and anything matching the uncancelled run was computed.
        DataChannel target = constantChannel<unsigned char>(w, h, 5);
        ProgressData progress;
        // Cancelled before the call begins, which makes the result repeatable: the request is
        // noticed after the first part, so exactly one 64 x 64 part is finished.
        progress.cancel();
        EXPECT_FALSE(runMethod<unsigned char>(method, source, target, {0, 0, w, h}, m, &progress, 9));
        const std::vector<unsigned char> out = samplesOf<unsigned char>(target);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t at = std::size_t(y) * w + x;
                // Only the first tile part was computed.
                ASSERT_EQ(out[at], x < 64 && y < 64 ? expected[at] : 9) << x << "," << y;
            }
    }
    // A plane with a target alpha: alpha 0 wherever nothing was computed.
    const PixelPlane plane = planeOf<unsigned char>(w, h, {Gray}, {src}, noise<unsigned char>(w, h, 4));
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        PixelPlane target(ChannelSet{Gray, Alpha}, TypeU8, SizeT<int>(w, h), nullptr);
        const unsigned char full = 255;
        // The alpha starts at 255, so a 0 read afterwards can only have been written by the
        // cancelled call.
        target.channelReadWrite(Alpha)->fillRect(RectT<int>(0, 0, w, h), &full);
        ProgressData progress;
        progress.cancel();
        EXPECT_FALSE(runPlaneMethod<unsigned char>(method, plane, target, {0, 0, w, h}, m, &progress));
        const std::vector<unsigned char> a = samplesOf<unsigned char>(target, Alpha);
        // Both pixels checked, (100, 100) and (10, 199), lie outside the first 64 x 64 part.
        EXPECT_EQ(a[std::size_t(100) * w + 100], 0);
        EXPECT_EQ(a[std::size_t(199) * w + 10], 0);
    }
}

TEST(AffineTransformTest, AbsurdMatricesAreRefusedAndWriteNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Besides NaN and infinity, the finite entries send positions far beyond a 32-bit int, whose
    // limit is about 2.1e9. The shear of -1e10 gets to 5e9 in magnitude half a pixel from the
    // axis, so it is refused although its translation is 0.
    const Matrix matrices[] = {Matrix(nan, 0, 0, 1, 0, 0), translation(inf, 0), translation(1e12, 0),
                               scaling(1e30, 1e30), Matrix(1, 0, -1e10, 1, 0, 0)};
    const DataChannel source = channelOf(50, 50, noise<float>(50, 50, 1));
    const PixelPlane plane = planeOf<float>(50, 50, {Gray}, {noise<float>(50, 50, 2)}, {});
    for (const Matrix& m : matrices)
        for (int method = 0; method < 3; ++method) {
            SCOPED_TRACE(testing::Message() << kMethodNames[method] << " " << m.m11 << " " << m.m21 << " " << m.m31);
            // Started at 0.125, which differs from the fill 0, so that even a pre-fill before the
            // refusal would show.
            DataChannel target = constantChannel<float>(40, 40, 0.125f);
            EXPECT_FALSE(runMethod<float>(method, source, target, {0, 0, 40, 40}, m, nullptr, 0.0f));
            for (const float v : samplesOf<float>(target))
                ASSERT_EQ(v, 0.125f);
            EXPECT_FALSE(affineTransform(source, target, {0, 0, 40, 40}, m, method, nullptr));
            PixelPlane planeTarget(ChannelSet{Gray}, TypeF32, SizeT<int>(40, 40), nullptr);
            EXPECT_FALSE(affineTransform(plane, planeTarget, {0, 0, 40, 40}, m, method, nullptr));
            // A new plane reads as 0, whereas the dispatcher's background for a target without
            // alpha is the full value; a pre-fill before the refusal would be seen here.
            for (const float v : samplesOf<float>(planeTarget, Gray))
                ASSERT_EQ(v, 0.0f);
            // Nothing to write: success, whatever the matrix.
            EXPECT_TRUE(affineTransform(source, target, {0, 0, 0, 0}, m, method, nullptr));
            // The rectangle lies outside the 40 x 40 target. An empty clipped rectangle therefore
            // has to be recognised before the matrix is judged; the other order would turn these
            // successes into refusals.
            EXPECT_TRUE(affineTransform(plane, planeTarget, {50, 50, 60, 60}, m, method, nullptr));
        }
}

TEST(AffineTransformTest, UnsupportedOrMismatchedSampleTypesAreRefused)
{
    DataChannel doubles(SizeT<int>(30, 30), TypeF64);
    const double one = 1.0;
    doubles.fillRect(RectT<int>(0, 0, 30, 30), &one);
    DataChannel doubleTarget(SizeT<int>(30, 30), TypeF64);
    for (int method = 0; method < 3; ++method) {
        EXPECT_FALSE(affineTransform(doubles, doubleTarget, {0, 0, 30, 30}, translation(0.5, 0), method, nullptr));
        EXPECT_TRUE(doubleTarget.isMonotone(nullptr));
        // Starts at a value the channel cannot hold here, so the check also fails if the call
        // reports no value. The source is all ones, so a 0 means that nothing was transformed.
        double v = -1;
        doubleTarget.isMonotone(&v);
        EXPECT_EQ(v, 0.0);
    }
    // A template of one type on channels of another.
    const DataChannel bytes = channelOf(30, 30, noise<unsigned char>(30, 30, 1));
    DataChannel shorts(SizeT<int>(30, 30), TypeU16);
    EXPECT_FALSE(bilinearTransform<unsigned char>(bytes, shorts, {0, 0, 30, 30}, Matrix(), nullptr, 0));
    // The two calls differ in which side is wrong: above, the target does not match the template
    // type, here the source does not. Both channels have to be checked.
    EXPECT_FALSE(nearestTransform<unsigned short>(bytes, shorts, {0, 0, 30, 30}, Matrix(), nullptr, 0));
    // Planes: double samples, and a target lacking a colour channel of the source.
    const PixelPlane doublePlane(ChannelSet{Red, Green, Blue}, TypeF64, SizeT<int>(30, 30), nullptr);
    PixelPlane doublePlaneTarget(ChannelSet{Red, Green, Blue}, TypeF64, SizeT<int>(30, 30), nullptr);
    EXPECT_FALSE(affineTransform(doublePlane, doublePlaneTarget, {0, 0, 30, 30}, Matrix(), 2, nullptr));
    const PixelPlane rgb = planeOf<unsigned char>(30, 30, {Red, Green, Blue},
                                                  {noise<unsigned char>(30, 30, 1), noise<unsigned char>(30, 30, 2),
                                                   noise<unsigned char>(30, 30, 3)},
                                                  {});
    PixelPlane rg(ChannelSet{Red, Green}, TypeU8, SizeT<int>(30, 30), nullptr);
    // The target has no Blue to receive the source's third colour, and the call must refuse
    // instead of dropping it.
    EXPECT_FALSE(affineTransform(rgb, rg, {0, 0, 30, 30}, Matrix(), 1, nullptr));
}

// Box means land exactly on the target pixels when the matrix is (3, 0, 0, 3, -1, -1): every
// grid position is whole, so the transform's output is the box mean itself. The transform
// streams each part's source in bands of 64 rows; the means must equal those of one reduction
// of the whole buffer, bit for bit, float sums included.
template <class T>
void checkStreamedBoxes()
{
    // Neither size suits both the tiles and the boxes: 260 rows make 86 full boxes of three and a
    // last one of two rows, and bands of 64 rows do not end on a multiple of three.
    const int w = 300, h = 260, k = 3;
    std::vector<T> src = noise<T>(w, h, 29);
    const DataChannel source = channelOf(w, h, src);
    // The sums are floating for float samples and 64 bits wide for integers.
    std::vector<std::conditional_t<std::is_same_v<T, float>, float, std::uint64_t>> acc;
    // Reduces src in place, leaving the means packed in rows of nw, which is how they are read
    // below. The source channel is therefore made from src before this step.
    ns_bilinearTransform::doBoxed<T>(k, k, w, h, src.data(), acc);
    // Rounded up so that a partial box at the end still gives a cell: 300 / 3 = 100 across, (260 +
    // 2) / 3 = 87 down.
    const int nw = (w + k - 1) / k, nh = (h + k - 1) / k;
    const Matrix m = scaling(k, k, -1, -1);
    for (int method = 1; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        DataChannel target(SizeT<int>(nw, nh), channelTypeOf<T>());
        ASSERT_TRUE(runMethod<T>(method, source, target, {0, 0, nw, nh}, m, nullptr, T(0)));
        const std::vector<T> out = samplesOf<T>(target);
        // Leaves out pixels whose neighbourhood would leave the grid. Bilinear also reads the next
        // sample; bicubic reads one before and two after. With 100 columns bicubic is compared
        // from 1 to 97 and so touches 0 to 99.
        const int lo = method == 1 ? 0 : 1, margin = method == 1 ? 1 : 2;
        for (int y = lo; y < nh - margin; ++y)
            for (int x = lo; x < nw - margin; ++x)
                ASSERT_EQ(out[std::size_t(y) * nw + x], src[std::size_t(y) * nw + x]) << x << "," << y;
    }
}

TEST(AffineTransformTest, StreamedBoxesEqualOneReductionOfTheWholeBuffer)
{
    checkStreamedBoxes<unsigned short>();
    checkStreamedBoxes<float>();
}

// 300 x 300 boxes of 16-bit samples near white: 32-bit sums would wrap. The part's source
// (5400 x 5400 samples, 58 MB in 16 bits) is streamed, so the call needs a few megabytes.
TEST(AffineTransformTest, ShrinkingSixteenBitsThreeHundredTimes)
{
    const int k = 300, cells = 18, side = k * cells;
    DataChannel source(SizeT<int>(side, side), TypeU16);
    // The expected box means, known without summing: each cell is filled with one value, so its
    // mean is that value. The row-by-row loop order below gives the layout the model functions
    // index.
    Dense reduced{cells, cells, {}};
    for (int v = 0; v < cells; ++v)
        for (int u = 0; u < cells; ++u) {
            // Values run from 65535 down to 65535 - 1649 - 221 = 63665. Even the smallest gives a
            // box sum of 90000 * 63665, about 5.7e9, above the 32-bit limit of about 4.29e9, so a
            // 32-bit sum would wrap in every cell.
            const unsigned short value = static_cast<unsigned short>(65535 - 97 * u - 13 * v);
            source.fillRect(RectT<int>(u * k, v * k, u * k + k, v * k + k), &value);
            reduced.v.push_back(value);
        }
    // Carries only the source's size, with no samples; the model takes its sample values from
    // reduced.
    const Dense shape{side, side, {}};
    const Matrix m = scaling(k, k);
    for (int method = 1; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        DataChannel target(SizeT<int>(cells, cells), TypeU16);
        bool done = false;
        // The result leaves the lambda through done and is asserted afterwards: a failing ASSERT
        // inside would return only from the lambda, and its message would be counted as memory.
        // The target is built beforehand for the same reason.
        const long long peak = peakHeap([&] {
            done = runMethod<unsigned short>(method, source, target, {0, 0, cells, cells}, m, nullptr, 0);
        });
        ASSERT_TRUE(done);
        // 8 MiB, about a seventh of what one 16-bit copy of the source region would take.
        EXPECT_LT(peak, 8LL << 20);
        const std::vector<unsigned short> out = samplesOf<unsigned short>(target);
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) {
                const ModelValue v = method == 1 ? bilinearModel(shape, reduced, m, x, y, 0)
                                                 : bicubicModel(shape, reduced, m, x, y, 0);
                ASSERT_TRUE(v.written);
                // One unit is allowed for a difference in rounding between the transform and the
                // model.
                ASSERT_NEAR(out[std::size_t(y) * cells + x], stored<unsigned short>(v.value, true), 1.0)
                    << x << "," << y;
            }
    }
}

TEST(AffineTransformTest, TransformingOntoItselfReadsTheOriginal)
{
    const int w = 120, h = 100;
    const std::vector<unsigned char> src = noise<unsigned char>(w, h, 12);
    const Matrix m = rotation(15, 60, 50, 0.9);
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(kMethodNames[method]);
        DataChannel expected(SizeT<int>(w, h), TypeU8);
        ASSERT_TRUE(runMethod<unsigned char>(method, channelOf(w, h, src), expected, {0, 0, w, h}, m, nullptr, 0));
        // Made afresh for each method, because the transform overwrites its own source; a later
        // method would otherwise start from transformed pixels.
        DataChannel self = channelOf(w, h, src);
        ASSERT_TRUE(runMethod<unsigned char>(method, self, self, {0, 0, w, h}, m, nullptr, 0));
        EXPECT_EQ(samplesOf<unsigned char>(self), samplesOf<unsigned char>(expected));

        PixelPlane plane = planeOf<unsigned char>(w, h, {Gray}, {src}, {});
        PixelPlane planeExpected(ChannelSet{Gray}, TypeU8, SizeT<int>(w, h), nullptr);
        // The source is a separate copy, and the expected result is taken first, while plane still
        // holds the original samples that the next call replaces.
        ASSERT_TRUE(affineTransform(PixelPlane(plane), planeExpected, {0, 0, w, h}, m, method, nullptr));
        ASSERT_TRUE(affineTransform(plane, plane, {0, 0, w, h}, m, method, nullptr));
        EXPECT_EQ(samplesOf<unsigned char>(plane, Gray), samplesOf<unsigned char>(planeExpected, Gray));
    }
}

TEST(AffineTransformTest, DispatcherPicksMethodAndFill)
{
    const int w = 80, h = 60;
    const std::vector<unsigned char> src = noise<unsigned char>(w, h, 3);
    const DataChannel source = channelOf(w, h, src);
    const Matrix m = rotation(11, 40, 30, 1.1);
    DataChannel nearest(SizeT<int>(w, h), TypeU8);
    ASSERT_TRUE(nearestTransform<unsigned char>(source, nearest, {0, 0, w, h}, m, nullptr, 0));
    // Numbers outside the known methods, here 5 and -1, are expected to act as nearest, like 0.
    for (const int method : {0, 5, -1}) {
        DataChannel target(SizeT<int>(w, h), TypeU8);
        ASSERT_TRUE(affineTransform(source, target, {0, 0, w, h}, m, method, nullptr));
        EXPECT_EQ(samplesOf<unsigned char>(target), samplesOf<unsigned char>(nearest)) << method;
    }
    // Method 2 on float clamps the kernel's overshoot.
    std::vector<float> edges(std::size_t(w) * h);
    // Runs of three zeros and three ones along the buffer: i = 0 to 2 give 0, 3 to 5 give 1.
    // Sampling halfway between pixels next to such steps is where a cubic kernel goes below 0 and
    // above 1.
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i] = (i / 3) % 2 ? 1.0f : 0.0f;
    DataChannel floatTarget(SizeT<int>(w, h), TypeF32);
    ASSERT_TRUE(affineTransform(channelOf(w, h, edges), floatTarget, {0, 0, w, h}, translation(0.5, 0), 2, nullptr));
    for (const float v : samplesOf<float>(floatTarget))
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    // Planes without a target alpha composite over the type's full value.
    std::vector<unsigned short> alpha(std::size_t(w) * h, 0);
    // One opaque pixel in a transparent plane: pixel (0, 0) has to keep its grey of 1000, while
    // (40, 30), with alpha 0, has to show the background 65535.
    alpha[0] = 65535;
    const PixelPlane plane = planeOf<unsigned short>(w, h, {Gray}, {std::vector<unsigned short>(w * h, 1000)}, alpha);
    for (int method = 0; method < 3; ++method) {
        PixelPlane target(ChannelSet{Gray}, TypeU16, SizeT<int>(w, h), nullptr);
        ASSERT_TRUE(affineTransform(plane, target, {0, 0, w, h}, Matrix(), method, nullptr));
        const std::vector<unsigned short> out = samplesOf<unsigned short>(target, Gray);
        EXPECT_EQ(out[0], 1000) << method;
        EXPECT_EQ(out[std::size_t(30) * w + 40], 65535) << method;
    }
}

} // namespace

namespace {

// The worker thread count for the next transforms, put back at the end of a test.
class Threads
{
public:
    // Has to be constructed before the transform whose thread count it governs, and live until
    // that call returns.
    explicit Threads(int threads) { setWorkerThreads(threads); }
    ~Threads() { setWorkerThreads(0); }
    // Not copyable, since the destructor of a copy would reset the count while the original is
    // still in scope.
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
};

// Collects the channels in a fixed order and skips absent ones, so two planes with the same
// channel set line up index by index; without alpha there are three entries for an RGB plane.
template <class T>
std::vector<std::vector<T>> planeSamples(const PixelPlane& plane)
{
    std::vector<std::vector<T>> out;
    for (const Channel id : {Red, Green, Blue, Alpha})
        if (plane.hasChannel(id))
            out.push_back(samplesOf<T>(plane, id));
    return out;
}

// Tile parts computed on several threads give the bytes of one thread, and the progress counts
// every target pixel once.
template <class T>
void expectThreadsAgree(bool sourceAlpha, bool targetAlpha)
{
    const int w = 700, h = 520;
    // Transparent and opaque areas, so that parts of every kind (skipped, uniform, opaque,
    // alpha-weighted) meet on the walk.
    std::vector<T> alpha;
    // Columns 0 to 99 are transparent, 100 to 199 opaque, and the rest keep their noise. The
    // bounds are not multiples of 64, so there are tiles of one kind as well as tiles where two
    // kinds meet.
    if (sourceAlpha) {
        alpha = noise<T>(w, h, 12);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < 200)
                    alpha[std::size_t(y) * w + x] = x < 100 ? T(0) : sampleFullScale<T>();
    }
    // A constant third colour, 127 for 8 bits, beside a smooth and a noisy one: within the same
    // part one channel can be uniform while the others must be computed.
    std::vector<T> flat(std::size_t(w) * h, T(sampleFullScale<T>() / 2));
    const PixelPlane source = planeOf<T>(w, h, {Red, Green, Blue},
                                         {smooth<T>(w, h), noise<T>(w, h, 13), flat}, alpha);
    ChannelSet set{Red, Green, Blue};
    if (targetAlpha)
        set.addChannel(Alpha);
    const struct
    {
        const char* name;
        Matrix m;
        RectT<int> rect;
    } cases[] = {
        {"17 degrees", rotation(17, 350, 260), {0, 0, w, h}},
        {"shrunk 2.5 and turned, off the tile borders", rotation(-31, 300, 200, 2.5), {13, 7, 611, 450}},
        {"enlarged, partly outside", rotation(3, 500, 100, 0.6), {0, 40, 690, 520}},
    };
    for (const auto& c : cases)
        for (int method = 0; method < 3; ++method) {
            SCOPED_TRACE(testing::Message() << kMethodNames[method] << ", " << c.name);
            std::vector<std::vector<T>> results[2];
            for (int run = 0; run < 2; ++run) {
                // Scoped to one run, so the count is reset before the next run sets its own.
                const Threads threads(run == 0 ? 1 : 6);
                PixelPlane target(set, channelTypeOf<T>(), SizeT<int>(w, h), nullptr);
                ProgressData progress;
                ASSERT_TRUE(runPlaneMethod<T>(method, source, target, c.rect, c.m, &progress));
                // Parts that are skipped or uniform have to be counted too, or the total would
                // fall short of the estimate.
                EXPECT_EQ(progress.done(), progress.estimate());
                results[run] = planeSamples<T>(target);
            }
            ASSERT_EQ(results[0].size(), results[1].size());
            // Compared as raw bytes, which for float is stricter than ==: 0.0 and -0.0 would count
            // as different. The size check above keeps the index valid in both results.
            for (std::size_t k = 0; k < results[0].size(); ++k)
                ASSERT_EQ(0, std::memcmp(results[0][k].data(), results[1][k].data(), results[0][k].size() * sizeof(T)))
                    << "channel " << k;
        }
}

TEST(AffineTransformTest, PlanePartsOnManyThreadsGiveTheBytesOfOne)
{
    // The four calls cover each combination of source and target alpha once, spread over the three
    // sample types.
    expectThreadsAgree<unsigned char>(false, false);
    expectThreadsAgree<unsigned char>(true, true);
    expectThreadsAgree<unsigned short>(true, false);
    expectThreadsAgree<float>(false, true);
}

TEST(AffineTransformTest, CancelOnManyThreadsStopsAfterTheFirstComputedPart)
{
    const Threads threads(6);
    // The target spans 11 by 9 tiles, so there is far more than one part for each of the six
    // threads.
    const int w = 700, h = 520;
    const PixelPlane source = planeOf<unsigned char>(w, h, {Gray}, {noise<unsigned char>(w, h, 3)}, {});
    PixelPlane whole(ChannelSet{Gray, Alpha}, TypeU8, SizeT<int>(w, h), nullptr);
    const Matrix m = rotation(5, 350, 260);
    // The uncancelled run supplies the expected alpha of the first part.
    ASSERT_TRUE(runPlaneMethod<unsigned char>(2, source, whole, {0, 0, w, h}, m, nullptr));
    PixelPlane target(ChannelSet{Gray, Alpha}, TypeU8, SizeT<int>(w, h), nullptr);
    ProgressData progress;
    progress.cancel();
    EXPECT_FALSE(runPlaneMethod<unsigned char>(2, source, target, {0, 0, w, h}, m, &progress));
    const std::vector<unsigned char> expected = samplesOf<unsigned char>(whole, Alpha);
    const std::vector<unsigned char> a = samplesOf<unsigned char>(target, Alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = std::size_t(y) * w + x;
            // Parts that other threads may have begun must leave no trace: only the first 64 x 64
            // pixels match the full run, just as with one thread.
            ASSERT_EQ(a[at], x < 64 && y < 64 ? expected[at] : 0) << x << "," << y;
        }
}

} // namespace
