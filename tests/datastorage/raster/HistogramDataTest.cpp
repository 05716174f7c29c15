/*
 * Checks histogram counting by recounting the same pixels one at a time with simple reference code
 * and comparing whole bin arrays. Some tests call SimpleProcessing and LumProcessing directly on
 * statistics they allocate themselves; others go through Init and then Validate on planes and
 * pyramid levels. Two kinds of state matter: a statistic's cached figures, marked out of date by
 * maxShow = -1, and the object's stale flag, set by Init, kept by a cancelled run and cleared by a
 * finished Validate.
 */
#include "datastorage/raster/HistogramData.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;
using Stat = HistogramData::Statistic;

namespace {
namespace HistogramDataTestFile {

// Sets the bins alone; callers read mean, max and total after a call to Total() or MaxShow(),
// which works them out.
Stat statOf(std::vector<int> bins)
{
    Stat s;
    s.bins = std::move(bins);
    return s;
}

// The bin of a sample, worked out on its own: 8-bit samples are their bin; 16-bit ones
// floor(v * 2047 / 65535); floating point v * 2047 truncated, with the out-of-range values at
// the nearest end and NaN in bin 0.
template <class T>
int refBin(T v)
{
    if constexpr (std::is_same_v<T, unsigned char>) {
        return v;
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        // 65534 * 2047 / 65535 is 2046.97 and goes to bin 2046, so the top bin holds 65535 alone.
        return int(std::floor(double(v) * 2047.0 / 65535.0));
    } else {
        // The product is formed in T itself, so float samples are rounded as floats. The range
        // checks come before the cast because converting NaN or an out-of-range value to int is
        // undefined.
        const T p = v * T(2047);
        if (std::isnan(p) || p < 0)
            return 0;
        return p >= T(2047) ? 2047 : int(std::trunc(p));
    }
}

// Tells whether a mask pixel lets its sample be counted. -0.0 equals zero and does not select; NaN
// does, and the isnan test spells that out although NaN != 0 is already true.
template <class M>
bool refSelects(M m)
{
    if constexpr (std::is_floating_point_v<M>)
        return std::isnan(m) || m != M(0);
    else
        return m != 0;
}

// Samples with whole uniform tiles; floating-point ones include values outside 0..1 and NaN.
template <class T>
std::vector<T> histogramSamples(int w, int h, unsigned seed)
{
    std::vector<T> out = photoSamples<T>(w, h, seed, -1);
    if constexpr (std::is_floating_point_v<T>) {
        std::mt19937 rng(seed);
        for (T& v : out)
            if (rng() % 50 == 0)
                v = rng() % 3 == 0 ? T(-0.5) : rng() % 2 ? T(1.5) : std::numeric_limits<T>::quiet_NaN();
    }
    return out;
}

// Masks: tile kinds uniform zero, uniform non-zero, and mixed (0, -0.0, NaN, others).
template <class M>
std::vector<M> maskSamples(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    // Tiles per row, rounded up, so that tiles can be numbered row by row and the kind is that
    // number modulo 3. At w = 200 there are 4 across, and the first tile of the second row is
    // number 4, kind 1.
    const int across = (w + 63) / 64;
    std::vector<M> out(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int kind = ((x / 64) + (y / 64) * across) % 3;
            M v = kind == 0 ? M(0) : M(1);
            if (kind == 2) {
                const unsigned r = rng() % 4;
                if constexpr (std::is_floating_point_v<M>)
                    v = r == 0 ? M(0) : r == 1 ? M(-0.0) : r == 2 ? std::numeric_limits<M>::quiet_NaN() : M(0.3);
                else
                    v = r < 2 ? M(0) : M(r);
            }
            out[std::size_t(y) * w + x] = v;
        }
    return out;
}

// Counts one channel twice, by a plain loop over refBin and refSelects and by SimpleProcessing,
// and requires identical bins. Without a mask, M has no effect on the counts.
template <class T, class M>
void checkSimpleAgainstDense(int w, int h, bool withMask, unsigned seed)
{
    SCOPED_TRACE(std::string(typeid(T).name()) + " mask " + (withMask ? typeid(M).name() : "none") + " " +
                 std::to_string(w) + "x" + std::to_string(h));
    const std::vector<T> data = histogramSamples<T>(w, h, seed);
    const std::vector<M> mask = maskSamples<M>(w, h, seed + 1);
    const DataChannel dataChannel = makeChannel(w, h, data);
    const DataChannel maskChannel = makeChannel(w, h, mask);
    const int bins = std::is_same_v<T, unsigned char> ? 256 : 2048;
    std::vector<int> expected(std::size_t(bins), 0);
    for (std::size_t i = 0; i < data.size(); ++i)
        if (!withMask || refSelects(mask[i]))
            ++expected[std::size_t(refBin(data[i]))];

    HistogramData h1;
    h1.Init(ChannelSet{Red}, false);
    // SimpleProcessing is called without Validate, so the test supplies what it adds to: an entry
    // with the channel's id and zeroed bins of the length that suits the sample type.
    HistogramData::ChannelStatPtr p(new HistogramData::ChannelStat);
    p->stat.id = Red;
    p->stat.bins.assign(std::size_t(bins), 0);
    h1.stats.push_back(p);
    h1.SimpleProcessing(Red, dataChannel, withMask ? &maskChannel : nullptr, nullptr);
    EXPECT_EQ(expected, h1.GetByIndex(0).bins);
    // Counting must leave the cached figures marked out of date, or a later Total() would return
    // old numbers.
    EXPECT_EQ(-1, h1.GetByIndex(0).maxShow);
}

TEST(HistogramDataTest, StatisticsOfTheBins)
{
    struct Case
    {
        std::vector<int> bins;
        int total, mean, maxShow, max;
    };
    // The figures follow one pattern: mean is the total over the number of non-empty bins,
    // truncated, and maxShow is the smaller of max and four times the mean. In the first case 104
    // / 5 = 20 and 4 * 20 = 80, so the peak of 100 is cut; in the second 12 / 2 = 6, and 24 is
    // above the peak of 10.
    const Case cases[] = {
        {{1, 1, 1, 1, 100}, 104, 20, 80, 100},
        {{0, 10, 2, 0}, 12, 6, 10, 10},
        {{0, 0, 0}, 0, 0, 0, 0},
        {{5}, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        const Stat s = statOf(c.bins);
        EXPECT_EQ(c.total, s.Total());
        EXPECT_EQ(c.maxShow, s.MaxShow());
        EXPECT_EQ(c.mean, s.mean);
        EXPECT_EQ(c.max, s.max);
    }
    // The cache holds until whoever changes the bins marks it stale.
    Stat s = statOf({0, 0});
    EXPECT_EQ(0, s.MaxShow());
    s.bins[0] = 50;
    // Still the cached 0 although a bin now holds 50; maxShow = -1 below is what forces the
    // recount.
    EXPECT_EQ(0, s.Total());
    s.maxShow = -1;
    EXPECT_EQ(50, s.Total());
}

TEST(HistogramDataTest, Resampling)
{
    struct Case
    {
        std::vector<int> from;
        int n;
        std::vector<int> to;
    };
    // Growing repeats bins: from 2 to 5, target i reads bin i * 2 / 5, which gives 7, 7, 7, 9, 9.
    // Shrinking adds them up: 5 + 6 = 11 and 7 + 8 = 15. With an uneven ratio a target covers 1.5
    // bins of 60, and one count of the 180 is lost.
    const Case cases[] = {
        {{7, 9}, 5, {7, 7, 7, 9, 9}},
        {{60, 60, 60}, 2, {90, 89}},
        {{5, 6, 7, 8}, 2, {11, 15}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 4, {3, 7, 11, 15}},
    };
    for (const Case& c : cases) {
        Stat from = statOf(c.from);
        from.SetId(Blue);
        Stat to;
        from.GetResampled(to, c.n);
        EXPECT_EQ(c.to, to.bins);
        EXPECT_EQ(Blue, to.id);
        EXPECT_EQ(-1, to.maxShow);
    }
    Stat from = statOf({3, 4});
    // Filling the cache first lets the test see that an equal length copies the cached figures
    // too; total is read as a field, with no call that could work it out.
    from.MaxShow();
    Stat to;
    from.GetResampled(to, 2);
    EXPECT_EQ(from.bins, to.bins);
    EXPECT_EQ(from.maxShow, to.maxShow);
    EXPECT_EQ(7, to.total);
}

TEST(HistogramDataTest, InitDropsLuminosityOutsideRgbAndCmyk)
{
    HistogramData h;
    h.Init(ChannelSet{Gray, Alpha, UserType7}, false);
    EXPECT_FALSE(h.channels.contains(UserType7));
    // The same channel stays when it stands alone, so what drops it above is the company of Gray
    // and Alpha.
    h.Init(ChannelSet{UserType7}, false);
    EXPECT_TRUE(h.channels.contains(UserType7));
    h.Init(ChannelSet{Red, Green, Blue, Alpha, UserType7}, false);
    EXPECT_TRUE(h.channels.contains(UserType7));
    EXPECT_TRUE(h.stale);
    // An index outside the statistics gives an empty one.
    EXPECT_TRUE(h.GetByIndex(3).bins.empty());
    EXPECT_TRUE(h.GetByIndex(-1).bins.empty());
}

template <class T>
void checkEveryMaskKind(int w, int h, unsigned seed)
{
    checkSimpleAgainstDense<T, unsigned char>(w, h, false, seed);
    checkSimpleAgainstDense<T, unsigned char>(w, h, true, seed);
    checkSimpleAgainstDense<T, unsigned short>(w, h, true, seed);
    checkSimpleAgainstDense<T, float>(w, h, true, seed);
    checkSimpleAgainstDense<T, double>(w, h, true, seed);
}

// Every pair of data type and mask kind against dense counting, with uniform data tiles under
// mixed mask tiles: masked-out pixels of those tiles are not counted either.
TEST(HistogramDataTest, ChannelCountsEqualDenseCounting)
{
    // None of these sizes is a multiple of 64, which leaves partial tiles at the right and bottom:
    // 193 is 3 * 64 + 1, 257 is 4 * 64 + 1.
    checkEveryMaskKind<unsigned char>(200, 150, 17);
    checkEveryMaskKind<unsigned short>(193, 131, 18);
    checkEveryMaskKind<float>(257, 70, 19);
    checkEveryMaskKind<double>(65, 200, 20);
}

TEST(HistogramDataTest, UniformTileUnderMixedMaskCountsOnlySelectedPixels)
{
    DataChannel data(SizeT<int>(100, 70), TypeU8);
    const unsigned char v = 42;
    data.fillRect(RectT<int>(0, 0, 100, 70), &v);
    std::vector<unsigned char> mask(100 * 70, 0);
    for (int x = 0; x < 100; ++x)
        mask[std::size_t(x)] = 255; // the first row only
    const DataChannel maskChannel = makeChannel(100, 70, mask);
    HistogramData h;
    HistogramData::ChannelStatPtr p(new HistogramData::ChannelStat);
    p->stat.id = Gray;
    p->stat.bins.assign(256, 0);
    h.stats.push_back(p);
    h.SimpleProcessing(Gray, data, nullptr, nullptr);
    EXPECT_EQ(7000, h.GetByIndex(0).bins[42]);
    // The bins are not cleared between calls: the masked run adds its 100 pixels to the 7000
    // already there.
    h.SimpleProcessing(Gray, data, &maskChannel, nullptr);
    EXPECT_EQ(7100, h.GetByIndex(0).bins[42]);
    EXPECT_EQ(7100, h.GetByIndex(0).Total());
}

TEST(HistogramDataTest, BinEdges)
{
    const std::vector<unsigned short> s16 = {65534, 65535, 32, 33, 32767, 0};
    const std::vector<int> b16 = {2046, 2047, 0, 1, 1023, 0};
    const std::vector<float> sf = {1.0f, 0.5f, 0.0f, 2.0f, -1.0f};
    const std::vector<int> bf = {2047, 1023, 0, 2047, 0};
    for (std::size_t i = 0; i < s16.size(); ++i)
        EXPECT_EQ(b16[i], refBin(s16[i]));
    for (std::size_t i = 0; i < sf.size(); ++i)
        EXPECT_EQ(bf[i], refBin(sf[i]));
    // The same through the accumulation.
    HistogramData h;
    // Two entries in one object show that SimpleProcessing picks its statistic by id.
    for (Channel id : {Red, Green}) {
        HistogramData::ChannelStatPtr p(new HistogramData::ChannelStat);
        p->stat.id = id;
        p->stat.bins.assign(2048, 0);
        h.stats.push_back(p);
    }
    h.SimpleProcessing(Red, makeChannel(int(s16.size()), 1, s16), nullptr, nullptr);
    h.SimpleProcessing(Green, makeChannel(int(sf.size()), 1, sf), nullptr, nullptr);
    // At least 1 rather than exactly 1, since samples 32 and 0 share bin 0.
    for (std::size_t i = 0; i < s16.size(); ++i)
        EXPECT_GE(h.GetByIndex(0).bins[std::size_t(b16[i])], 1);
    EXPECT_EQ(2, h.GetByIndex(1).bins[2047]);
    EXPECT_EQ(2, h.GetByIndex(1).bins[0]);
}

// Runs LumProcessing on a single pixel given as n channels and returns the bin it hit in each of
// the n + 1 statistics, luminosity last, or -1 where no bin holds 1. The arrays limit n to 4.
template <class T>
std::vector<int> lumOf(const std::vector<double>& pixel, int n)
{
    std::vector<DataChannel> channels;
    for (int k = 0; k < n; ++k)
        channels.push_back(makeChannel(1, 1, std::vector<T>{T(pixel[std::size_t(k)])}));
    const int bins = std::is_same_v<T, unsigned char> ? 256 : 2048;
    std::vector<HistogramData::ChannelStatPtr> holders;
    HistogramData::ChannelStat* stats[5];
    const DataChannel* sources[4];
    for (int k = 0; k <= n; ++k) {
        holders.emplace_back(new HistogramData::ChannelStat);
        holders.back()->stat.bins.assign(std::size_t(bins), 0);
        stats[k] = holders.back().get();
        // Addresses into channels are taken only now that the vector is complete; a later
        // push_back could move its elements.
        if (k < n)
            sources[k] = &channels[std::size_t(k)];
    }
    HistogramData::LumProcessing(stats, sources, n, nullptr, nullptr);
    std::vector<int> out;
    for (int k = 0; k <= n; ++k) {
        const std::vector<int>& b = stats[k]->stat.bins;
        const auto it = std::find(b.begin(), b.end(), 1);
        out.push_back(it == b.end() ? -1 : int(it - b.begin()));
    }
    return out;
}

TEST(HistogramDataTest, LuminosityExamples)
{
    struct Case
    {
        std::vector<double> pixel;
        int lum;
    };
    // The weights are 299, 587 and 114 thousandths, and the fraction is dropped: 255 * 299 / 1000
    // = 76, 4 * 299 / 1000 = 1 and 299 / 1000 = 0.
    const Case rgb8[] = {{{255, 0, 0}, 76}, {{0, 255, 0}, 149}, {{0, 0, 255}, 29}, {{255, 255, 255}, 255},
                         {{1, 1, 1}, 1},    {{4, 0, 0}, 1},     {{1, 0, 0}, 0}};
    for (const Case& c : rgb8)
        EXPECT_EQ(c.lum, lumOf<unsigned char>(c.pixel, 3)[3]);
    const Case rgbFloat[] = {{{1, 0, 0}, 612}, {{0, 1, 0}, 1201}, {{0, 0, 1}, 233}, {{1, 1, 1}, 2047}};
    for (const Case& c : rgbFloat) {
        EXPECT_EQ(c.lum, lumOf<float>(c.pixel, 3)[3]);
        EXPECT_EQ(c.lum, lumOf<double>(c.pixel, 3)[3]);
        // The same colours scaled to 16 bits must reach the same bins: red gives 65535 * 299 /
        // 1000 = 19594, then 19594 * 2047 / 65535 = 612, as 0.299 * 2047 does.
        std::vector<double> p16 = c.pixel;
        for (double& v : p16)
            v *= 65535;
        EXPECT_EQ(c.lum, lumOf<unsigned short>(p16, 3)[3]);
    }
    // (32767 * 299 + 32 * 587 + 33 * 114) / 1000 = 9819, in bin 9819 * 2047 / 65535 = 306.
    EXPECT_EQ((std::vector<int>{1023, 0, 1, 306}), lumOf<unsigned short>({32767, 32, 33}, 3));
    EXPECT_EQ(1023, lumOf<float>({0.5, 0.5, 0.5}, 3)[0]);

    // CMYK: inverted samples, Black left out of the luminosity.
    EXPECT_EQ((std::vector<int>{255, 255, 255, 0, 255}), lumOf<unsigned char>({0, 0, 0, 255}, 4));
    // Inverted, this is (0, 0, 0, 255): luminosity stays 0 although Black lands in bin 255.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255, 0}), lumOf<unsigned char>({255, 255, 255, 0}, 4));
    // Inverted (1, 1, 0, 1): luminosity 0.886, bin 1813.
    EXPECT_EQ((std::vector<int>{2047, 2047, 0, 2047, 1813}), lumOf<float>({0, 0, 1, 0}, 4));
}

template <class T>
PixelPlane randomPlane(const ChannelSet& set, int w, int h, unsigned seed)
{
    PixelPlane plane(set, channelTypeOf<T>(), SizeT<int>(w, h), PixelPlane::ProfilePtr());
    // The channel id is added to the seed so that the channels differ; with equal ones a swap
    // would go unnoticed.
    for (Channel id : set)
        plane.addChannel(id, makeChannel(w, h, photoSamples<T>(w, h, seed + unsigned(id), -1)));
    return plane;
}

// An RGB plane with Alpha: colour histograms and luminosity only where alpha is not zero, the
// Alpha histogram over every pixel, the composite the sum of Red, Green and Blue.
TEST(HistogramDataTest, ValidateEqualsDenseCounting)
{
    const int w = 150, h = 100;
    PixelPlane plane = randomPlane<unsigned char>(ChannelSet{Red, Green, Blue, Alpha}, w, h, 3);
    std::vector<unsigned char> alpha = maskSamples<unsigned char>(w, h, 9);
    // Replaces the random Alpha with mask data, so the plane has tiles that are wholly
    // transparent, wholly counted and mixed.
    plane.addChannel(Alpha, makeChannel(w, h, alpha));
    std::vector<std::vector<unsigned char>> c;
    for (Channel id : {Red, Green, Blue})
        c.push_back(readChannel<unsigned char>(*plane.channelReadOnly(id)));

    std::vector<int> r(256), g(256), b(256), a(256), lum(256), sum(256);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        ++a[alpha[i]];
        if (!alpha[i])
            continue;
        ++r[c[0][i]];
        ++g[c[1][i]];
        ++b[c[2][i]];
        ++lum[(299 * c[0][i] + 587 * c[1][i] + 114 * c[2][i]) / 1000];
    }
    for (int k = 0; k < 256; ++k)
        sum[std::size_t(k)] = r[std::size_t(k)] + g[std::size_t(k)] + b[std::size_t(k)];

    struct Case
    {
        ChannelSet set;
        std::vector<Channel> order;
        std::vector<std::vector<int>> bins;
    };
    // The results need not follow the order in which a set is written: with both extras requested,
    // luminosity comes before the composite.
    const Case cases[] = {
        {ChannelSet{Red, Green, Blue, UserType7}, {Red, Green, Blue, UserType7}, {r, g, b, lum}},
        {ChannelSet{Red, Green, Blue, UserType6}, {Red, Green, Blue, UserType6}, {r, g, b, sum}},
        {ChannelSet{Red, Green, Blue, Alpha, UserType6, UserType7},
         {Red, Green, Blue, Alpha, UserType7, UserType6},
         {r, g, b, a, lum, sum}},
        {ChannelSet{Green, Alpha}, {Green, Alpha}, {g, a}},
    };
    for (const Case& k : cases) {
        HistogramData hist;
        hist.Init(k.set, false);
        hist.Validate(plane, nullptr);
        EXPECT_FALSE(hist.stale);
        ASSERT_EQ(k.order.size(), hist.stats.size());
        for (std::size_t i = 0; i < k.order.size(); ++i) {
            SCOPED_TRACE(int(k.order[i]));
            EXPECT_EQ(k.order[i], hist.GetByIndex(int(i)).id);
            EXPECT_EQ(k.bins[i], hist.GetByIndex(int(i)).bins);
        }
    }
}

TEST(HistogramDataTest, ValidateCmykAndSampleTypes)
{
    const int w = 70, h = 66;
    PixelPlane cmyk = randomPlane<unsigned short>(ChannelSet{Cyan, Magenta, Yellow, Black}, w, h, 5);
    std::vector<std::vector<unsigned short>> c;
    for (Channel id : {Cyan, Magenta, Yellow, Black})
        c.push_back(readChannel<unsigned short>(*cmyk.channelReadOnly(id)));
    std::vector<int> lum(2048), cyanInverted(2048), cyanStored(2048);
    for (std::size_t i = 0; i < c[0].size(); ++i) {
        // The weighted sum peaks at 1000 * 65535 and the later product at 65535 * 2047, about 134
        // million, so both fit 32 unsigned bits.
        const unsigned ci = 65535u - c[0][i], mi = 65535u - c[1][i], yi = 65535u - c[2][i];
        ++lum[(299 * ci + 587 * mi + 114 * yi) / 1000 * 2047 / 65535];
        ++cyanInverted[ci * 2047 / 65535];
        ++cyanStored[c[0][i] * 2047u / 65535];
    }
    HistogramData withLum;
    // Asking for luminosity changes the ink histograms as well: here Cyan is counted from inverted
    // samples, while plain, without UserType7, counts the stored ones.
    withLum.Init(ChannelSet{Cyan, Magenta, Yellow, Black, UserType7}, false);
    withLum.Validate(cmyk, nullptr);
    ASSERT_EQ(5u, withLum.stats.size());
    EXPECT_EQ(cyanInverted, withLum.GetByIndex(0).bins);
    EXPECT_EQ(lum, withLum.GetByIndex(4).bins);

    HistogramData plain;
    plain.Init(ChannelSet{Cyan, Magenta, Yellow, Black}, false);
    plain.Validate(cmyk, nullptr);
    EXPECT_EQ(cyanStored, plain.GetByIndex(0).bins);
    EXPECT_EQ(w * h, plain.GetByIndex(3).Total());

    // A second Validate without Init changes nothing, whatever the source.
    const PixelPlane other = randomPlane<unsigned short>(ChannelSet{Cyan, Magenta, Yellow, Black}, w, h, 77);
    // The object is not stale after its first Validate, so this plane is not counted even though
    // its samples differ.
    plain.Validate(other, nullptr);
    EXPECT_EQ(cyanStored, plain.GetByIndex(0).bins);

    const PixelPlane gray8 = randomPlane<unsigned char>(ChannelSet{Gray}, 10, 10, 1);
    const PixelPlane grayF = randomPlane<float>(ChannelSet{Gray}, 10, 10, 1);
    for (const PixelPlane* p : {&gray8, &grayF}) {
        HistogramData hist;
        hist.Init(ChannelSet{Gray, UserType6}, false);
        hist.Validate(*p, nullptr);
        ASSERT_EQ(2u, hist.stats.size());
        EXPECT_EQ(p == &gray8 ? 256u : 2048u, hist.GetByIndex(0).bins.size());
        EXPECT_EQ(hist.GetByIndex(0).bins, hist.GetByIndex(1).bins);
    }
}

// Progress object that counts steps and cancels itself on the nth, which stops a run at a
// repeatable point. A large n makes it a plain step counter.
class CancelAfter : public ProgressData
{
public:
    explicit CancelAfter(int n) : m_left(n) {}
    void addDone() override
    {
        ProgressData::addDone();
        ++steps;
        if (--m_left <= 0)
            cancel();
    }
    int steps = 0;

private:
    int m_left;
};

TEST(HistogramDataTest, CancelLeavesTheObjectStale)
{
    const PixelPlane plane = randomPlane<unsigned char>(ChannelSet{Red, Green, Blue}, 300, 200, 8);
    HistogramData hist;
    hist.Init(ChannelSet{Red, Green, Blue, UserType6}, false);
    // 300 by 200 makes 5 by 4 = 20 tiles per channel, so the fifth step falls inside the first
    // channel and the composite is not reached.
    CancelAfter progress(5);
    hist.Validate(plane, &progress);
    EXPECT_TRUE(hist.stale);
    // No step may be reported after the cancel, and the isolation depth must be back at zero on
    // the early way out too.
    EXPECT_EQ(5, progress.steps);
    EXPECT_EQ(0, progress.isolationDepth());
    EXPECT_LT(hist.GetByIndex(0).Total(), 300 * 200);
    EXPECT_EQ(0, hist.GetByIndex(3).Total());

    ProgressData whole;
    // The totals below are exactly one count per pixel, and three for the composite, so this run
    // must start from empty bins instead of adding to the partial ones.
    hist.Validate(plane, &whole);
    EXPECT_FALSE(hist.stale);
    EXPECT_EQ(300 * 200, hist.GetByIndex(0).Total());
    EXPECT_EQ(3 * 300 * 200, hist.GetByIndex(3).Total());
    EXPECT_NEAR(1.0, whole.value(), 1e-9);
}

// A mask of zeros counts nothing, yet every tile is a progress step; a channel of width 0 is one.
TEST(HistogramDataTest, ZeroMaskStillStepsEveryTile)
{
    const DataChannel data = makeChannel(130, 70, photoSamples<unsigned char>(130, 70, 4));
    const DataChannel mask(SizeT<int>(130, 70), TypeF32);
    HistogramData h;
    HistogramData::ChannelStatPtr p(new HistogramData::ChannelStat);
    p->stat.id = Red;
    p->stat.bins.assign(256, 0);
    h.stats.push_back(p);
    CancelAfter progress(1000);
    h.SimpleProcessing(Red, data, &mask, &progress);
    EXPECT_EQ(0, h.GetByIndex(0).Total());
    // 130 by 70 pixels need 3 tiles across and 2 down.
    EXPECT_EQ(6, progress.steps);
    CancelAfter none(1000);
    h.SimpleProcessing(Red, DataChannel(SizeT<int>(0, 5), TypeU8), nullptr, &none);
    EXPECT_EQ(1, none.steps);
}

// A pyramid level is read like a plane; the level above the base is brought up to date first.
TEST(HistogramDataTest, ValidatePyramidLevel)
{
    const PixelPlane plane = randomPlane<unsigned char>(ChannelSet{Red, Green, Blue, Alpha}, 200, 130, 21);
    const DataPyramid pyramid(plane);
    ASSERT_GE(pyramid.levelCount(), 2);
    HistogramData fromPlane, fromLevel;
    for (HistogramData* h : {&fromPlane, &fromLevel})
        h->Init(ChannelSet{Red, Green, Blue, Alpha, UserType6, UserType7}, false);
    fromPlane.Validate(plane, nullptr);
    fromLevel.Validate(pyramid.level(0), nullptr);
    ASSERT_EQ(fromPlane.stats.size(), fromLevel.stats.size());
    for (int i = 0; i < int(fromPlane.stats.size()); ++i)
        EXPECT_EQ(fromPlane.GetByIndex(i).bins, fromLevel.GetByIndex(i).bins);

    const PyramidLevel& half = pyramid.level(1);
    HistogramData small;
    // Alpha is counted over every pixel, so its total equals the level's pixel count whatever the
    // contents.
    small.Init(ChannelSet{Alpha}, false);
    small.Validate(half, nullptr);
    EXPECT_EQ(half.size().width * half.size().height, small.GetByIndex(0).Total());
}

}  // namespace HistogramDataTestFile
} // namespace
