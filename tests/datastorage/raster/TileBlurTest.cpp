/*
 * Tests Bluring_CLT, the tiled blur of channels and planes, against a slow model in double. boxFor
 * turns a deviation into a pair of boxes, denseAxis runs three clamped passes along one axis, and
 * denseBlur chains y and x. The tests build inputs with makeChannel or makePlane, run the blur and
 * compare what readChannel returns with the model, with the untouched input or with a second run
 * that must match. Uniform tiles, cancelling, progress, saturation, alpha weighting and extreme
 * deviations have tests of their own.
 */
#include "datastorage/raster/TileBlur.h"

#include "common/ForceScalar.h"

#include "cmm/profile/cProfile.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pixel/ProgressData.h"
#include "base/InstructionTraits.h"
#include "datastorage/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {
namespace TileBlurTestFile {

// The box pair of one pass for deviation sigma and three passes, worked out here in double:
// widths lo = 2r - 1 and hi = 2r + 1 around sqrt(4 sigma^2 + 1), weights matching the pass
// variance sigma^2 / 3 with a total weight of 1.
struct Box
{
    // Reach of one pass to either side; three passes together reach 3r.
    int r;
    double inner, outer;
};

// Solves lo * inner + hi * outer = 1 and lo * inner * a + hi * outer * b = sigma^2 / 3, where a
// and b are the variances of the two boxes. Sigma 2 gives w = 4, lo = 3, hi = 5, a = 2/3 and b =
// 2, so inner = 1/6, outer = 1/10 and r = 2. Sigma 0 gives inner = 1 and outer = 0, an identity.
// The width is cast to int, so sigma has to be finite and of moderate size.
Box boxFor(double sigma)
{
    const int w = int(std::sqrt(4.0 * sigma * sigma + 1.0));
    // Both widths must be odd to be centred on a sample, so an even w goes down by one: 4 gives 3
    // and 5.
    const int lo = (w & 1) ? w : w - 1;
    const int hi = lo + 2;
    const double a = (double(lo) * lo - 1) / 12, b = (double(hi) * hi - 1) / 12;
    const double inner = (sigma * sigma / 3 - b) / ((a - b) * lo);
    return {(lo + 1) / 2, inner, (1 - lo * inner) / hi};
}

// Three clamped box passes along each line of `count` samples `step` apart.
void denseAxis(std::vector<double>& img, int lines, int count, int lineStep, int step, const Box& box)
{
    const std::size_t n = std::size_t(count);
    std::vector<double> line(n), next(n);
    // Each line is copied out first, so the passes work between two buffers and img is written
    // only when the line is finished.
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < count; ++i)
            line[std::size_t(i)] = img[std::size_t(l) * lineStep + std::size_t(i) * step];
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 0; i < count; ++i) {
                double s = 0;
                for (int d = -box.r; d <= box.r; ++d) {
                    // The clamp is at count, the size of the bounds, not of the image: samples
                    // beyond the bounds do not enter even where the image has some.
                    const double v = line[std::size_t(std::min(std::max(i + d, 0), count - 1))];
                    s += box.outer * v + (std::abs(d) < box.r ? box.inner * v : 0.0);
                }
                next[std::size_t(i)] = s;
            }
            // The finished pass becomes the input of the following one. What is left in next is
            // stale but gets overwritten in full, and after the third pass the result is in line.
            line.swap(next);
        }
        for (int i = 0; i < count; ++i)
            img[std::size_t(l) * lineStep + std::size_t(i) * step] = line[std::size_t(i)];
    }
}

// The blur of the bounds part (at (0, 0)) of a w-wide image: y first, then x.
std::vector<double> denseBlur(std::vector<double> img, int w, const RectT<int>& bounds, float sx, float sy)
{
    // For y a line is a column, so lines are 1 apart and samples w apart; the call for x swaps the
    // two steps. fabs makes a negative deviation count by its size.
    denseAxis(img, bounds.width(), bounds.height(), 1, w, boxFor(std::fabs(sy)));
    denseAxis(img, bounds.height(), bounds.width(), w, 1, boxFor(std::fabs(sx)));
    return img;
}

template <class T>
std::vector<double> toDouble(const std::vector<T>& v)
{
    return std::vector<double>(v.begin(), v.end());
}

template <class T>
double tolerance()
{
    // Integer results may be one level off, because float sums can land on the other side of a
    // rounding edge from the exact value.
    return std::is_floating_point_v<T> ? 1e-4 : 1.0;
}

// The integer a sample of T would hold for the exact value v.
template <class T>
double expectedSample(double v)
{
    // Float values pass through unrounded and unclamped, so with a clamping call the model fits
    // only inputs whose blur stays in range. Integers are rounded and then cut to the range, so
    // 254.6 becomes 255 in 8 bits.
    if constexpr (std::is_floating_point_v<T>)
        return v;
    else
        return std::min(std::max(std::round(v), 0.0), sampleFullScale<T>());
}

struct BlurCase
{
    int w, h;
    float sx, sy;
    // rect is the part to write and bounds the part the blur may read; only samples in both are
    // written.
    RectT<int> rect, bounds;
};

// In the fourth case sigma 10 gives r = 10 and a reach of 30 samples, fewer than the 70 left of
// the rect, so no clamping comes in on that side. Sigma 40 reaches 120 samples. The last two cases
// are one sample thick, and along the thin axis clamping repeats that single sample.
const BlurCase kCases[] = {
    {130, 97, 1.0f, 1.0f, {0, 0, 130, 97}, {0, 0, 130, 97}},
    {200, 150, 2.5f, 0.7f, {0, 0, 200, 150}, {0, 0, 200, 150}},
    {200, 150, 2.0f, 0.0f, {10, 5, 190, 120}, {0, 0, 200, 150}},       // x only
    {320, 200, 10.0f, 4.0f, {70, 40, 250, 170}, {0, 0, 320, 200}},     // rect far from the edges
    {200, 130, 3.0f, 6.0f, {100, 50, 190, 125}, {0, 0, 150, 100}},    // rect past the bounds
    {450, 260, 40.0f, 40.0f, {0, 0, 450, 260}, {0, 0, 450, 260}},     // reach of several tiles
    {65, 1, 5.0f, 5.0f, {0, 0, 65, 1}, {0, 0, 65, 1}},
    {1, 70, 0.0f, 3.0f, {0, 0, 1, 70}, {0, 0, 1, 70}},
};

template <class T>
class TileBlurChannelTest : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(TileBlurChannelTest, SampleTypes);

// Against the dense model, out of place into a destination that holds other data: R is the
// blur, everything else keeps the destination's samples.
TYPED_TEST(TileBlurChannelTest, AgreesWithDenseSeparableReference)
{
    using T = TypeParam;
    // c has to stay a reference: its address minus kCases is the index of the case, which picks
    // the kind of uniform tiles below.
    for (const BlurCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " sigma " + std::to_string(c.sx) + "," +
                     std::to_string(c.sy));
        // Every other case gives each uniform tile its own value: steps between uniform tiles.
        const std::vector<T> samples = photoSamples<T>(c.w, c.h, 3, (&c - kCases) % 2 ? -1.0 : 0.4);
        // Another seed than the source's, so that samples wrongly copied or blurred outside the
        // rect can be told from those the destination held.
        const std::vector<T> other = photoSamples<T>(c.w, c.h, 4, -1);
        const DataChannel src = makeChannel(c.w, c.h, samples);
        DataChannel dst = makeChannel(c.w, c.h, other);
        Bluring_CLT<T>(&src, &dst, PointT<float>(c.sx, c.sy), c.rect, c.bounds, nullptr, false);

        const std::vector<double> expected = denseBlur(toDouble(samples), c.w, c.bounds, c.sx, c.sy);
        const std::vector<T> got = readChannel<T>(dst);
        // For the case whose rect runs past the bounds this leaves columns 100 to 149 and rows 50
        // to 99.
        const RectT<int> written = c.rect & c.bounds;
        double worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const std::size_t i = std::size_t(y) * c.w + x;
                if (!written.contains(x, y)) {
                    ASSERT_EQ(other[i], got[i]) << "outside at " << x << "," << y;
                    continue;
                }
                // Keeps the largest error, so that a failure reports how far off the worst sample
                // is.
                worst = std::max(worst, std::fabs(double(got[i]) - expectedSample<T>(expected[i])));
            }
        EXPECT_LE(worst, tolerance<T>());
    }
}

TYPED_TEST(TileBlurChannelTest, InPlaceEqualsOutOfPlace)
{
    using T = TypeParam;
    const std::vector<T> samples = photoSamples<T>(300, 170, 5);
    const DataChannel src = makeChannel(300, 170, samples);
    DataChannel dst(src.size(), channelTypeOf<T>());
    DataChannel same = makeChannel(300, 170, samples);
    // The rect lies inside the bounds, so the blur reads samples around it that it must not write.
    // Sigma 6 reaches 18 columns and sigma 3 reaches 9 rows, within the margins of 20 and 10 at
    // the left and top.
    const RectT<int> rect(20, 10, 280, 150), bounds(0, 0, 300, 170);
    Bluring_CLT<T>(&src, &dst, PointT<float>(6.0f, 3.0f), rect, bounds, nullptr, true);
    dst.copy(src, RectT<int>(0, 0, 300, 10), PointT<int>(0, 0)); // outside the rect both hold the source
    // Source and destination are one channel here, so samples must not be overwritten while the
    // blur still needs their old values.
    Bluring_CLT<T>(&same, &same, PointT<float>(6.0f, 3.0f), rect, bounds, nullptr, true);
    const std::vector<T> a = readChannel<T>(dst), b = readChannel<T>(same);
    // Inside the rect both runs must agree in each bit, which is stricter than the tolerance
    // against the model. Outside it the channel blurred in place must still hold its input.
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < 300; ++x)
            if (rect.contains(x, y))
                ASSERT_EQ(0, std::memcmp(&a[std::size_t(y) * 300 + x], &b[std::size_t(y) * 300 + x], sizeof(T)));
            else
                ASSERT_EQ(samples[std::size_t(y) * 300 + x], b[std::size_t(y) * 300 + x]);
}

// A channel holding one value keeps it, written as the store's shared uniform tiles.
TYPED_TEST(TileBlurChannelTest, UniformChannelStaysUniformSharedTiles)
{
    using T = TypeParam;
    const T value = T(sampleFullScale<T>() * 0.3);
    DataChannel src(SizeT<int>(300, 200), channelTypeOf<T>());
    src.fillRect(RectT<int>(0, 0, 300, 200), &value);
    DataChannel dst(src.size(), channelTypeOf<T>());
    Bluring_CLT<T>(&src, &dst, PointT<float>(7.0f, 20.0f), RectT<int>(0, 0, 300, 200), RectT<int>(0, 0, 300, 200),
                   nullptr, true);
    for (int t = 0; t < dst.tileCount(); ++t) {
        ASSERT_TRUE(dst.isTileMonotone(t)) << "tile " << t;
        T v;
        dst.getTileMonotoneValue(t, &v);
        // Exact for float too: weights that add up to 1 only up to rounding could shift the value
        // if it went through running sums.
        EXPECT_EQ(value, v);
        // A shared tile shows as the same pointer in both channels. Edge tiles are held to the
        // value check only.
        if (!dst.isEdgeTile(t)) {
            EXPECT_EQ(src.pointer_by_number(t).get(), dst.pointer_by_number(t).get()) << "tile " << t;
        }
    }
}

TYPED_TEST(TileBlurChannelTest, ZeroDeviationCopiesTheRect)
{
    using T = TypeParam;
    const std::vector<T> samples = photoSamples<T>(100, 80, 8);
    const std::vector<T> other = photoSamples<T>(100, 80, 9, -1);
    const DataChannel src = makeChannel(100, 80, samples);
    DataChannel dst = makeChannel(100, 80, other);
    const RectT<int> rect(5, 7, 90, 60);
    // Sigma 0 on both axes makes the boxes identities, so the rect must match the source exactly,
    // with no tolerance even for float.
    Bluring_CLT<T>(&src, &dst, PointT<float>(0.0f, 0.0f), rect, RectT<int>(0, 0, 100, 80), nullptr, false);
    const std::vector<T> got = readChannel<T>(dst);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(rect.contains(x, y) ? samples[std::size_t(y) * 100 + x] : other[std::size_t(y) * 100 + x],
                      got[std::size_t(y) * 100 + x]);
}

// Calls ProgressData::cancel once `limit` steps are done.
class CancelAfter : public ProgressData
{
public:
    explicit CancelAfter(int limit) : m_limit(limit) {}
    // The base class counts the step before the limit is tested, so the step that reaches the
    // limit is still reported. Limit 1 cancels at the first step; limit 0 would do so no earlier,
    // which is why the tests call cancel themselves for 0.
    void addDone() override
    {
        ProgressData::addDone();
        if (++m_steps >= m_limit)
            cancel();
    }
    int steps() const { return m_steps; }

private:
    int m_limit;
    int m_steps = 0;
};

// A cancel before the blur, or during its first (vertical) call, leaves dst as it was: the
// destination is only written by the second call.
TYPED_TEST(TileBlurChannelTest, EarlyCancelLeavesDestinationUnchanged)
{
    using T = TypeParam;
    const std::vector<T> samples = photoSamples<T>(260, 200, 10);
    const std::vector<T> other = photoSamples<T>(260, 200, 11, -1);
    // 0 stands for a cancel before the call. 1 and 5 must stay below the number of steps of the
    // vertical call: a later cancel could fall in the second call, when dst is already being
    // written.
    for (int limit : {0, 1, 5}) {
        SCOPED_TRACE(limit);
        const DataChannel src = makeChannel(260, 200, samples);
        DataChannel dst = makeChannel(260, 200, other);
        DataChannel inPlace = makeChannel(260, 200, samples);
        CancelAfter progress(limit);
        if (limit == 0)
            progress.cancel();
        Bluring_CLT<T>(&src, &dst, PointT<float>(3.0f, 3.0f), RectT<int>(0, 0, 260, 200), RectT<int>(0, 0, 260, 200),
                       &progress, false);
        EXPECT_EQ(other, readChannel<T>(dst));
        // A second object is needed because the first has counted steps and may already be
        // cancelled, which would end this run before it starts.
        CancelAfter again(limit);
        if (limit == 0)
            again.cancel();
        Bluring_CLT<T>(&inPlace, &inPlace, PointT<float>(3.0f, 3.0f), RectT<int>(0, 0, 260, 200),
                       RectT<int>(0, 0, 260, 200), &again, false);
        // In place the destination is also the source, so unchanged means equal to the input
        // samples.
        EXPECT_EQ(samples, readChannel<T>(inPlace));
    }
}

// A whole run reports its progress and ends at the top of its range.
TEST(TileBlurTest, ProgressRunsToTheEnd)
{
    const DataChannel src = makeChannel(200, 130, photoSamples<unsigned char>(200, 130, 12));
    DataChannel dst(src.size(), TypeU8);
    ProgressData progress;
    Bluring_CLT<unsigned char>(&src, &dst, PointT<float>(2.0f, 2.0f), RectT<int>(0, 0, 200, 130),
                               RectT<int>(0, 0, 200, 130), &progress, true);
    // The blur must leave no isolation level open, or later progress of the caller would go to the
    // wrong range.
    EXPECT_EQ(0, progress.isolationDepth());
    EXPECT_NEAR(1.0, progress.value(), 1e-9);
}

// The spread of an impulse has variance sigma^2 along each axis.
TEST(TileBlurTest, ImpulseSpreadHasVarianceSigmaSquared)
{
    const struct
    {
        float sx, sy;
    } cases[] = {{1.0f, 1.0f}, {3.0f, 5.0f}, {10.0f, 2.5f}, {17.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy));
        // The impulse has 128 samples on each side, and the longest reach is 3 * 17 = 51 for sigma
        // 17, so nothing is clamped at the edges; clamping would distort the variance.
        const int n = 257, centre = 128;
        std::vector<float> samples(std::size_t(n) * n, 0.0f);
        samples[std::size_t(centre) * n + centre] = 1.0f;
        const DataChannel src = makeChannel(n, n, samples);
        DataChannel dst(src.size(), TypeF32);
        Bluring_CLT<float>(&src, &dst, PointT<float>(c.sx, c.sy), RectT<int>(0, 0, n, n), RectT<int>(0, 0, n, n),
                           nullptr, false);
        const std::vector<float> out = readChannel<float>(dst);
        // The three passes reach exactly 3r: beyond lies only the rounding left in the running
        // sums, which the squared distance would magnify.
        const int rx = 3 * boxFor(c.sx).r, ry = 3 * boxFor(c.sy).r;
        // The total weight is 1, so these sums are the mean and the variance without a division.
        // The variance is taken about the centre, which is valid because mx and my are checked to
        // be near 0.
        double sum = 0, mx = 0, my = 0, vx = 0, vy = 0;
        for (int y = centre - ry; y <= centre + ry; ++y)
            for (int x = centre - rx; x <= centre + rx; ++x) {
                const double v = out[std::size_t(y) * n + x];
                sum += v;
                mx += v * (x - centre);
                my += v * (y - centre);
                vx += v * double(x - centre) * (x - centre);
                vy += v * double(y - centre) * (y - centre);
            }
        EXPECT_NEAR(1.0, sum, 1e-4);
        EXPECT_NEAR(0.0, mx, 1e-3);
        EXPECT_NEAR(0.0, my, 1e-3);
        // Variances of successive passes add up, and each pass gives sigma^2 / 3. For sigma 2.5
        // widths 5 and 7 are mixed to reach 6.25 after three. The tolerance grows with the
        // variance: 0.002 at sigma 0, about 0.2 at sigma 10.
        EXPECT_NEAR(double(c.sx) * c.sx, vx, 2e-3 * (1 + double(c.sx) * c.sx));
        EXPECT_NEAR(double(c.sy) * c.sy, vy, 2e-3 * (1 + double(c.sy) * c.sy));
    }
}

// The whole blur on the scalar road and on the SSE road gives the same bits.
TEST(TileBlurTest, ScalarAndSseRoadsGiveTheSameBits)
{
    // Both 333 and 201 leave a remainder of one when divided by four, so there are samples left
    // over after whole SSE vectors.
    const std::vector<float> samples = photoSamples<float>(333, 201, 13);
    const DataChannel src = makeChannel(333, 201, samples);
    DataChannel a(src.size(), TypeF32), b(src.size(), TypeF32);
    const RectT<int> whole(0, 0, 333, 201);
    for (bool scalar : {true, false}) {
        // Named so that it lives to the end of the loop body; a temporary would be gone before the
        // blur runs.
        const Nurvo::Test::ForceScalar road(scalar);
        Bluring_CLT<float>(&src, scalar ? &a : &b, PointT<float>(4.5f, 9.0f), whole, whole, nullptr, false);
    }
    const std::vector<float> ra = readChannel<float>(a), rb = readChannel<float>(b);
    // Has to stop the test on a mismatch, because the memcmp reads ra.size() floats from both
    // vectors.
    ASSERT_EQ(ra.size(), rb.size());
    EXPECT_EQ(0, std::memcmp(ra.data(), rb.data(), ra.size() * sizeof(float)));
}

// Results are stored saturated: a float channel without clamp keeps values above 1, an 8-bit
// one cannot exceed 255 (a wrapped 256 would read as 0).
TEST(TileBlurTest, IntegerResultsSaturate)
{
    std::vector<float> samples(100 * 70, 2.0f);
    // With a width of 100 these indices form whole columns: 0, 10, 20 and so on hold -1. Sigma 1
    // gives r = 1 and a reach of 3, so column 5 sees no stripe and keeps its 2, which is the peak
    // above 1.5 expected without clamping.
    for (int i = 0; i < 700; ++i)
        samples[std::size_t(i) * 10] = -1.0f;
    const DataChannel src = makeChannel(100, 70, samples);
    DataChannel dst(src.size(), TypeF32);
    Bluring_CLT<float>(&src, &dst, PointT<float>(1.0f, 1.0f), RectT<int>(0, 0, 100, 70), RectT<int>(0, 0, 100, 70),
                       nullptr, false);
    float peak = 0;
    for (float v : readChannel<float>(dst))
        peak = std::max(peak, v);
    EXPECT_GT(peak, 1.5f);
    // The last argument now asks for clamping. The rect covers all of dst, so the values above 1
    // from the first run must be gone.
    Bluring_CLT<float>(&src, &dst, PointT<float>(1.0f, 1.0f), RectT<int>(0, 0, 100, 70), RectT<int>(0, 0, 100, 70),
                       nullptr, true);
    for (float v : readChannel<float>(dst))
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);

    // 8-bit: a bright spot next to white; without clamp nothing wraps to dark values.
    std::vector<unsigned char> bytes(100 * 70, 255);
    const DataChannel src8 = makeChannel(100, 70, bytes);
    DataChannel dst8(src8.size(), TypeU8);
    // Each sample is 255, so the exact blur is 255 too; a sum rounded up to 256 and then wrapped
    // would fail here.
    Bluring_CLT<unsigned char>(&src8, &dst8, PointT<float>(2.0f, 2.0f), RectT<int>(0, 0, 100, 70),
                               RectT<int>(0, 0, 100, 70), nullptr, false);
    for (unsigned char v : readChannel<unsigned char>(dst8))
        ASSERT_EQ(255, v);
}

// ---- Planes --------------------------------------------------------------------------------

template <class T>
class TileBlurPlaneTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(TileBlurPlaneTest, SampleTypes);

template <class T>
PixelPlane makePlane(int w, int h, const ChannelSet& set, unsigned seed)
{
    PixelPlane plane(set, channelTypeOf<T>(), SizeT<int>(w, h), PixelPlane::ProfilePtr());
    for (Channel id : set) {
        // The seed varies with the channel, so that mixed-up channels show. Tests call makePlane
        // again with the same arguments to get the untouched contents back, which relies on
        // photoSamples repeating its samples for the same seed.
        const DataChannel c = makeChannel(w, h, photoSamples<T>(w, h, seed + unsigned(id)));
        plane.addChannel(id, c);
    }
    return plane;
}

TYPED_TEST(TileBlurPlaneTest, UnweightedChannelsAgreeWithDenseReference)
{
    using T = TypeParam;
    const int w = 190, h = 140;
    const ChannelSet set{Red, Green, Blue, Alpha};
    const PixelPlane src = makePlane<T>(w, h, set, 20);
    PixelPlane dst = makePlane<T>(w, h, set, 40);
    const RectT<int> rect(3, 9, 180, 130), bounds(0, 0, w, h);
    // Green is in both planes but not in the set passed here, so it must keep the destination's
    // samples. The final false turns alpha weighting off: alpha is blurred like the others and has
    // no effect on colour.
    Bluring_CLT<T, PixelPlane, PixelPlane>(&src, &dst, PointT<float>(3.0f, 5.0f), rect, ChannelSet{Red, Blue, Alpha},
                                           bounds, nullptr, true, false);
    for (Channel id : set) {
        SCOPED_TRACE(int(id));
        const std::vector<T> before = readChannel<T>(*src.channelReadOnly(id));
        // The temporary plane lives to the end of this statement, long enough for the read.
        const std::vector<T> kept = readChannel<T>(*makePlane<T>(w, h, set, 40).channelReadOnly(id));
        const std::vector<T> got = readChannel<T>(*dst.channelReadOnly(id));
        if (id == Green) {
            EXPECT_EQ(kept, got);
            continue;
        }
        const std::vector<double> expected = denseBlur(toDouble(before), w, bounds, 3.0f, 5.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                if (rect.contains(x, y))
                    ASSERT_NEAR(expectedSample<T>(expected[i]), double(got[i]), tolerance<T>()) << x << "," << y;
                else
                    ASSERT_EQ(kept[i], got[i]);
            }
    }
}

// With alpha weighting colour is blur(v * a) / blur(a) and alpha its plain blur: a transparent
// pixel next to opaque red takes the red, it does not darken it.
TYPED_TEST(TileBlurPlaneTest, AlphaWeightingKeepsColourOutOfTransparentPixels)
{
    using T = TypeParam;
    const int w = 150, h = 90;
    const double top = sampleFullScale<T>();
    std::vector<T> red(std::size_t(w) * h), alpha(std::size_t(w) * h), zero(std::size_t(w) * h, T(0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Columns 0 to 69 are opaque, and from column 111 on each seventh row is. Sigma 4
            // gives r = 4 and a reach of 12, so the middle of the gap between them gets no opaque
            // pixel at all and its blurred alpha stays 0.
            const bool opaque = x < 70 || (x > 110 && y % 7 == 0);
            red[std::size_t(y) * w + x] = opaque ? T(top) : T(0);
            alpha[std::size_t(y) * w + x] = opaque ? T(top) : T(0);
        }
    PixelPlane plane(ChannelSet{Red, Green, Blue, Alpha}, channelTypeOf<T>(), SizeT<int>(w, h),
                     PixelPlane::ProfilePtr());
    // Green and Blue are in the plane's set but get no samples here; Green has to read as zero
    // after the blur.
    plane.addChannel(Red, makeChannel(w, h, red));
    plane.addChannel(Alpha, makeChannel(w, h, alpha));
    // Taken before the first call, since that call writes plane in place; both runs must start
    // from the same pixels.
    PixelPlane plain = plane;
    const RectT<int> whole(0, 0, w, h);
    Bluring_CLT<T, PixelPlane, PixelPlane>(&plane, &plane, PointT<float>(4.0f, 4.0f), whole,
                                           ChannelSet{Red, Green, Blue, Alpha}, whole, nullptr, true, true);
    Bluring_CLT<T, PixelPlane, PixelPlane>(&plain, &plain, PointT<float>(4.0f, 4.0f), whole,
                                           ChannelSet{Red, Green, Blue, Alpha}, whole, nullptr, true, false);

    std::vector<double> va(alpha.size()), vr(red.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // Alpha is scaled to 0..1 so that br / ba comes out in sample units. Where half the weight
        // falls on opaque red, ba is 0.5 and br is half of top: the quotient is top again, while
        // the plain blur gives half of top.
        va[i] = alpha[i] / top;
        vr[i] = double(red[i]) * alpha[i] / top;
    }
    const std::vector<double> ba = denseBlur(va, w, whole, 4.0f, 4.0f);
    const std::vector<double> br = denseBlur(vr, w, whole, 4.0f, 4.0f);
    const std::vector<T> gotRed = readChannel<T>(*plane.channelReadOnly(Red));
    const std::vector<T> gotAlpha = readChannel<T>(*plane.channelReadOnly(Alpha));
    const std::vector<T> plainRed = readChannel<T>(*plain.channelReadOnly(Red));
    int darkenedPlain = 0;
    for (std::size_t i = 0; i < gotRed.size(); ++i) {
        ASSERT_NEAR(expectedSample<T>(ba[i] * top), double(gotAlpha[i]), tolerance<T>());
        // Leaves out pixels with little or no alpha: dividing by 0.05 already enlarges an error in
        // br twentyfold, and ba can be 0.
        if (ba[i] > 0.05) {
            ASSERT_NEAR(expectedSample<T>(br[i] / ba[i]), double(gotRed[i]), tolerance<T>());
            // Each pixel with alpha also has full red, so its weighted mean cannot fall below top
            // other than by rounding.
            ASSERT_GE(double(gotRed[i]), top - tolerance<T>()) << "pixel " << i;
            if (double(plainRed[i]) < 0.9 * top)
                ++darkenedPlain;
        }
    }
    // The unweighted blur does darken those pixels: the comparison above is not vacuous.
    EXPECT_GT(darkenedPlain, 100);
    EXPECT_EQ(zero, readChannel<T>(*plane.channelReadOnly(Green)));
}

TYPED_TEST(TileBlurPlaneTest, InPlaceEqualsOutOfPlaceAndUniformAlphaIsCopied)
{
    using T = TypeParam;
    const int w = 170, h = 100;
    PixelPlane src = makePlane<T>(w, h, ChannelSet{Red, Green, Blue}, 60);
    const T opaque = T(sampleFullScale<T>());
    src.addChannel(Alpha, channelTypeOf<T>());
    // With one alpha a everywhere, blur(v * a) / blur(a) is just blur(v), so weighting has nothing
    // to change.
    src.channelReadWrite(Alpha)->fillRect(RectT<int>(0, 0, w, h), &opaque);
    PixelPlane dst(ChannelSet{Red, Green, Blue, Alpha}, channelTypeOf<T>(), SizeT<int>(w, h), PixelPlane::ProfilePtr());
    PixelPlane same = src;
    const RectT<int> rect(0, 0, w, h);
    const ChannelSet all{Red, Green, Blue, Alpha};
    Bluring_CLT<T, PixelPlane, PixelPlane>(&src, &dst, PointT<float>(2.0f, 6.0f), rect, all, rect, nullptr, true, true);
    // Writing same in place must not reach src through the channels both planes hold, which the
    // last check of the test looks at.
    Bluring_CLT<T, PixelPlane, PixelPlane>(&same, &same, PointT<float>(2.0f, 6.0f), rect, all, rect, nullptr, true, true);
    for (Channel id : all)
        EXPECT_EQ(readChannel<T>(*dst.channelReadOnly(id)), readChannel<T>(*same.channelReadOnly(id))) << int(id);
    // Alpha was uniform: copied unchanged, and the colour blur was unweighted.
    EXPECT_EQ(readChannel<T>(*src.channelReadOnly(Alpha)), readChannel<T>(*dst.channelReadOnly(Alpha)));
    // The source plane shared its channels with `same` before: it is unchanged.
    EXPECT_EQ(readChannel<T>(*makePlane<T>(w, h, ChannelSet{Red, Green, Blue}, 60).channelReadOnly(Red)),
              readChannel<T>(*src.channelReadOnly(Red)));
}

TEST(TileBlurTest, PlaneCancelBeforeStartLeavesDestination)
{
    const ChannelSet set{Red, Green, Blue, Alpha};
    PixelPlane src = makePlane<unsigned char>(120, 80, set, 70);
    PixelPlane dst = makePlane<unsigned char>(120, 80, set, 90);
    // Built with the arguments used for dst, so it shows dst as it was before the call. src has
    // another seed, so any of its samples arriving in dst would be noticed.
    const PixelPlane before = makePlane<unsigned char>(120, 80, set, 90);
    ProgressData progress;
    // Cancelled before the call, so none of the four channels may be written, with alpha weighting
    // switched on.
    progress.cancel();
    Bluring_CLT<unsigned char, PixelPlane, PixelPlane>(&src, &dst, PointT<float>(3.0f, 3.0f), RectT<int>(0, 0, 120, 80),
                                                       set, RectT<int>(0, 0, 120, 80), &progress, true, true);
    for (Channel id : set)
        EXPECT_EQ(readChannel<unsigned char>(*before.channelReadOnly(id)),
                  readChannel<unsigned char>(*dst.channelReadOnly(id)));
}

}  // namespace TileBlurTestFile
} // namespace

namespace {
namespace TileBlurTestFile {

// Absurd deviations neither hang nor leave the sample range: a NaN deviation blurs nothing on
// its axis, a huge one averages within the bounds.
TEST(TileBlurTest, AbsurdDeviations)
{
    const std::vector<unsigned char> samples = photoSamples<unsigned char>(100, 70, 50);
    const DataChannel src = makeChannel(100, 70, samples);
    const RectT<int> whole(0, 0, 100, 70);
    // An average with weights of 0 or more that add up to 1 cannot leave the range of its samples,
    // whatever the deviation, so the smallest and largest input samples bound the output.
    const unsigned char lo = *std::min_element(samples.begin(), samples.end());
    const unsigned char hi = *std::max_element(samples.begin(), samples.end());
    // The dense model is no help for these values: boxFor casts its width to int, which needs a
    // finite number in int's range. Hence only the range is tested, and the NaN case exactly.
    for (const PointT<float>& sigma : {PointT<float>(1e30f, 1e30f), PointT<float>(INFINITY, 2.0f),
                                       PointT<float>(std::nanf(""), std::nanf(""))}) {
        DataChannel dst(src.size(), TypeU8);
        Bluring_CLT<unsigned char>(&src, &dst, sigma, whole, whole, nullptr, true);
        for (unsigned char v : readChannel<unsigned char>(dst))
            ASSERT_TRUE(v >= lo && v <= hi);
        // Only the last point holds a NaN, and it does so on both axes, so the whole image must
        // come back unchanged.
        if (std::isnan(sigma.x)) {
            EXPECT_EQ(samples, readChannel<unsigned char>(dst));
        }
    }
}

}  // namespace TileBlurTestFile
} // namespace
