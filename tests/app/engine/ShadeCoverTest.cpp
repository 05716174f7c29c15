/*
 * Checks shadeCover on small random scenes and toByte on single floats. Most tests build a Scene
 * from a fixed seed, adjust its mask, cover or luminance, and pass it through shade, which runs
 * the function on a copy of the cover. The bytes are then held against a double-precision model,
 * against another run, or against values that follow from the inputs. Pixels with mask 0 are
 * expected to show the base bytes unchanged.
 */
#include "app/engine/CoverBytes_p.h"
#include "app/engine/ShadeCover.h"
#include "datastorage/pixel/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using Nurvo::DataStorage::ProgressData;

namespace {
namespace ShadeCoverTestFile {

constexpr int kW = 64;
// The row count also sets the largest thread count tried below, kH + 3 = 51.
constexpr int kH = 48;
constexpr std::size_t kPixels = std::size_t(kW) * kH;

// JFIF YCbCr of a (B, G, R) pixel.
struct Ycc
{
    // Chroma is centred on 0, without the usual offset of 128, and nothing is rounded. A grey
    // pixel has cb = cr = 0, as the factors of each add up to 0.
    double y, cb, cr;
};
Ycc ycc(const unsigned char* p)
{
    const double b = p[0], g = p[1], r = p[2];
    return {0.299 * r + 0.587 * g + 0.114 * b, -0.16874 * r - 0.33126 * g + 0.5 * b, 0.5 * r - 0.41869 * g - 0.08131 * b};
}

// The inputs of one shading call: a mask byte and a luminance per pixel, and packed B, G, R bytes
// for the layer (base) and the cover.
struct Scene
{
    std::vector<unsigned char> mask = std::vector<unsigned char>(kPixels, 0);
    std::vector<float> luminance = std::vector<float>(kPixels, 0.0f);
    std::vector<unsigned char> base = std::vector<unsigned char>(kPixels * 3, 0);
    std::vector<unsigned char> cover = std::vector<unsigned char>(kPixels * 3, 0);
};

// Random covers of moderate chroma over random layer pixels; the mask hard (0 or 255) in
// random discs; the source luminance uniform in [lo, hi].
Scene randomScene(unsigned seed, float lo, float hi)
{
    // All draws come from this one generator in a fixed order, so adding or moving a draw changes
    // everything that follows it, and with it the ranges the tests were fitted to.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Scene s;
    for (int disc = 0; disc < 5; ++disc) {
        // Radii run from 6 to 20 pixels; discs may overlap or be cut by the border.
        const float cx = unit(rng) * kW, cy = unit(rng) * kH, r = 6 + unit(rng) * 14;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (std::hypot(x - cx, y - cy) < r)
                    s.mask[std::size_t(y) * kW + x] = 255;
    }
    for (std::size_t i = 0; i < kPixels; ++i) {
        // Luminance is also set outside the mask, so a sum that wrongly took in those pixels would
        // differ.
        s.luminance[i] = lo + (hi - lo) * unit(rng);
        // Grey lies in 90 .. 150 and each channel strays from it by at most 12, so cover bytes
        // stay within 78 .. 162, clear of both ends.
        const int grey = 90 + byte(rng) % 61;
        for (int c = 0; c < 3; ++c) {
            s.cover[3 * i + c] = static_cast<unsigned char>(grey + byte(rng) % 25 - 12);
            s.base[3 * i + c] = static_cast<unsigned char>(byte(rng));
        }
    }
    return s;
}

std::vector<unsigned char> shade(const Scene& s, float brightness, float deepness, bool* result = nullptr,
                                 int threads = 1)
{
    // shadeCover reads the cover from this buffer and writes the shaded pixels over it, so the
    // scene's own cover must be copied to stay usable for comparison.
    std::vector<unsigned char> out = s.cover;
    ProgressData progress;
    const bool ok = Nurvo::shadeCover(kH, kW, 3, s.mask.data(), s.luminance.data(), s.base.data(), brightness,
                                      deepness, out.data(), &progress, threads);
    // A complete run counts two steps, whatever the number of threads.
    EXPECT_EQ(progress.done(), 2);
    // Without a result pointer, a false return fails the test here.
    if (result)
        *result = ok;
    else
        EXPECT_TRUE(ok);
    return out;
}

// The shading in double precision: the shaded (B, G, R) of pixel i before rounding.
struct Model
{
    // S sums cover luminance times L^deepness and T sums L, both over the masked pixels. Any mask
    // value other than 0 counts in full. Scaling by T / S makes the mean shaded luminance equal
    // brightness times the mean L. The model divides by S, so it suits only scenes where S is
    // above 0.
    double S = 0, T = 0;
    Model(const Scene& s, double deepness)
    {
        for (std::size_t i = 0; i < kPixels; ++i)
            if (s.mask[i]) {
                S += ycc(&s.cover[3 * i]).y * std::pow(double(s.luminance[i]), deepness);
                T += s.luminance[i];
            }
    }
    void shaded(const Scene& s, std::size_t i, double brightness, double deepness, double out[3]) const
    {
        const Ycc c = ycc(&s.cover[3 * i]);
        // Only the luminance is replaced. The cover's cb and cr go back in unscaled, which shifts
        // the three channels of a pixel by the same amount.
        const double y = c.y * brightness * std::pow(double(s.luminance[i]), deepness) * T / S;
        out[2] = y + 1.402 * c.cr;
        out[1] = y - 0.34414 * c.cb - 0.71414 * c.cr;
        out[0] = y + 1.772 * c.cb;
    }
};

TEST(ShadeCoverTest, LuminanceFollowsTheSourceAndChromaStays)
{
    struct Case
    {
        float brightness, deepness, lo, hi;
    };
    // The luminance range narrows as deepness grows, to keep channels off 0 and 255. At deepness
    // 6, 145 .. 175 already spreads the factor by (175 / 145)^6, about 3.1.
    const Case cases[] = {
        {1.0f, 0.0f, 40, 250}, {1.0f, 0.5f, 40, 180}, {1.0f, 1.0f, 50, 150}, {0.7f, 1.5f, 90, 180},
        {1.3f, 1.5f, 60, 110}, {1.0f, 3.0f, 80, 110}, {0.5f, 6.0f, 145, 175},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("brightness " + std::to_string(c.brightness) + " deepness " + std::to_string(c.deepness));
        const Scene s = randomScene(seed++, c.lo, c.hi);
        const std::vector<unsigned char> out = shade(s, c.brightness, c.deepness);
        const Model model(s, c.deepness);

        double sumY = 0, sumL = 0;
        int count = 0;
        double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
        for (std::size_t i = 0; i < kPixels; ++i) {
            const unsigned char* o = &out[3 * i];
            if (s.mask[i] == 0) {
                ASSERT_EQ(0, std::memcmp(o, &s.base[3 * i], 3)) << i;
                continue;
            }
            double expected[3];
            model.shaded(s, i, c.brightness, c.deepness, expected);
            for (int k = 0; k < 3; ++k) {
                // A clipped channel would bend luminance and chroma and upset the checks below, so
                // a scene that clips is reported as a fixture fault. This matters when the cases
                // or the seeds change.
                ASSERT_GT(expected[k], 0.5) << "the fixture clips";
                ASSERT_LT(expected[k], 254.5) << "the fixture clips";
                ASSERT_NEAR(o[k], expected[k], 1.0) << i;
            }
            const Ycc shaded = ycc(o), cover = ycc(&s.cover[3 * i]);
            EXPECT_NEAR(shaded.cb, cover.cb, 1.0);
            EXPECT_NEAR(shaded.cr, cover.cr, 1.0);
            sumY += shaded.y;
            sumL += s.luminance[i];
            ++count;
            // Y' / Yc is a constant times L^deepness, so in logarithms the pixels lie on a line
            // whose slope is the deepness. Brightness and T / S move only its intercept.
            const double x = std::log(double(s.luminance[i])), y = std::log(shaded.y / cover.y);
            sx += x, sy += y, sxx += x * x, sxy += x * y, syy += y * y;
        }
        ASSERT_GT(count, 100);
        // The scale T / S cancels the effect of deepness on the mean, which leaves brightness
        // times the mean source luminance.
        EXPECT_NEAR(sumY / count, c.brightness * sumL / count, 0.5);

        // least squares of log(Y' / Yc) on log L
        const double n = count;
        // Sums about the mean. They are not divided by n, since that would cancel in the slope and
        // in the correlation.
        const double covXY = sxy - sx * sy / n, varX = sxx - sx * sx / n, varY = syy - sy * sy / n;
        const double slope = covXY / varX;
        EXPECT_NEAR(slope, c.deepness, 0.03);
        // At deepness 0 the ratio is constant and varY holds little but rounding noise, so a
        // correlation would say nothing.
        if (c.deepness > 0) {
            EXPECT_GE(covXY * covXY / (varX * varY), 0.98);
        }
    }
}

// Shades one scene twice, with a hard mask and with some pixels at 128, and uses the first result
// as the shaded colour that the second must mix with the layer.
TEST(ShadeCoverTest, MaskBlendsShadedColourWithTheLayer)
{
    Scene s = randomScene(40, 60, 200);
    const std::vector<unsigned char> full = shade(s, 1.0f, 1.5f);
    // Same masked set, so the same sums; every third masked pixel half covered.
    Scene half = s;
    for (std::size_t i = 0; i < kPixels; i += 3)
        if (half.mask[i])
            half.mask[i] = 128;
    const std::vector<unsigned char> mixed = shade(half, 1.0f, 1.5f);
    int halves = 0;
    for (std::size_t i = 0; i < kPixels; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int shaded = full[3 * i + k], layer = s.base[3 * i + k];
            if (half.mask[i] == 128) {
                // 128 / 255 is 0.502, so a mix by that share is off the plain mean by at most 0.5
                // even where the two colours differ by 255. The rest of the tolerance is for
                // rounding.
                EXPECT_NEAR(mixed[3 * i + k], (shaded + layer) / 2.0, 1.0) << i;
                ++halves;
            } else if (half.mask[i] == 0) {
                EXPECT_EQ(mixed[3 * i + k], layer) << i;
            } else {
                EXPECT_EQ(mixed[3 * i + k], shaded) << i;
            }
        }
    }
    // Guards against a scene where no masked pixel falls on a multiple of 3, which would leave the
    // blend unchecked.
    EXPECT_GT(halves, 0);
}

// With n masked pixels of luminance 100, T / S is 100 n / (n Yc 100^deepness), so Yc and the power
// cancel and 100 remains. The colour (90, 120, 150) has Yc = 125.55, so its channels all drop by
// 25.55.
TEST(ShadeCoverTest, PlainCoverTakesTheSourceLuminance)
{
    // Uniform L under the mask, brightness 1, a plain colour: every pixel's luminance becomes
    // L whatever the deepness; a grey stays grey.
    struct Case
    {
        unsigned char b, g, r;
        float deepness;
    };
    const Case cases[] = {{90, 120, 150, 0.0f}, {90, 120, 150, 2.0f}, {128, 128, 128, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deepness));
        Scene s = randomScene(7, 10, 240);
        for (std::size_t i = 0; i < kPixels; ++i) {
            s.cover[3 * i] = c.b, s.cover[3 * i + 1] = c.g, s.cover[3 * i + 2] = c.r;
            // Outside the mask the luminance stays random in 10 .. 240 and would pull the result
            // away from 100 if it entered the sums.
            if (s.mask[i])
                s.luminance[i] = 100.0f;
        }
        const std::vector<unsigned char> out = shade(s, 1.0f, c.deepness);
        for (std::size_t i = 0; i < kPixels; ++i) {
            if (!s.mask[i])
                continue;
            EXPECT_NEAR(ycc(&out[3 * i]).y, 100.0, 0.5) << i;
            // A grey has no chroma, so its three channels must round to the same byte, not merely
            // to close ones.
            if (c.b == c.g && c.g == c.r) {
                EXPECT_EQ(out[3 * i], out[3 * i + 1]);
                EXPECT_EQ(out[3 * i + 1], out[3 * i + 2]);
            }
        }
    }
}

// A black cover or a black source under the mask makes the sum S zero, so there is no T / S to
// scale by. The shaded colour is then expected to be black, and it still blends with the layer by
// the mask.
TEST(ShadeCoverTest, NothingToNormaliseGivesBlack)
{
    struct Case
    {
        const char* name;
        bool blackCover;
        bool blackSource;
        float deepness;
    };
    const Case cases[] = {
        {"black cover", true, false, 1.5f},
        {"black cover, deepness 0", true, false, 0.0f},
        {"black source", false, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s = randomScene(9, 50, 200);
        // Every fifth pixel, where masked, becomes half covered, so that black is also checked in
        // the mix: a layer byte of 200 should come out near 100.
        for (std::size_t i = 0; i < kPixels; i += 5)
            if (s.mask[i])
                s.mask[i] = 128;
        for (std::size_t i = 0; i < kPixels; ++i) {
            if (c.blackCover)
                std::fill_n(&s.cover[3 * i], 3, 0);
            if (c.blackSource && s.mask[i]) {
                s.luminance[i] = 0.0f;
            }
        }
        const std::vector<unsigned char> out = shade(s, 1.0f, c.deepness);
        for (std::size_t i = 0; i < kPixels; ++i) {
            for (int k = 0; k < 3; ++k) {
                const int layer = s.base[3 * i + k];
                if (s.mask[i] == 255)
                    EXPECT_EQ(out[3 * i + k], 0) << i;
                else if (s.mask[i] == 128)
                    EXPECT_NEAR(out[3 * i + k], layer / 2.0, 1.0) << i;
                else
                    EXPECT_EQ(out[3 * i + k], layer) << i;
            }
        }
    }
}

// Threads share the rows; the sums stay in pixel order, so every count gives the same bytes,
// also with more threads than rows.
TEST(ShadeCoverTest, ThreadCountsGiveTheSameBytes)
{
    Scene s = randomScene(77, 20.0f, 230.0f);
    // This also writes outside the discs. The values run up to 254, and i = 0 and i = 1785 give 0,
    // so those two pixels leave the mask.
    for (std::size_t i = 0; i < kPixels; i += 7)
        s.mask[i] = static_cast<unsigned char>(i % 255); // soft values too
    const std::vector<unsigned char> one = shade(s, 1.1f, 1.7f);
    // 48 rows split evenly among 2 and 8 threads but not among 5, and 51 threads exceed the rows.
    for (int threads : {2, 5, 8, kH + 3}) {
        SCOPED_TRACE(threads);
        EXPECT_TRUE(shade(s, 1.1f, 1.7f, nullptr, threads) == one);
    }
}

// The call is made directly, not through shade, which expects two progress steps. Cancelling
// before the start must return false and leave the buffer byte for byte as the cover.
TEST(ShadeCoverTest, CancelLeavesTheCover)
{
    const Scene s = randomScene(3, 50, 200);
    std::vector<unsigned char> out = s.cover;
    ProgressData progress;
    progress.cancel();
    EXPECT_FALSE(Nurvo::shadeCover(kH, kW, 3, s.mask.data(), s.luminance.data(), s.base.data(), 1.0f, 1.5f,
                                   out.data(), &progress));
    EXPECT_EQ(out, s.cover);
}

// The covering's bytes from floats: lround of the value clamped to 0 .. 255, NaN 0. Checked on
// the floats nearest every whole number and every half (where v + 0.5 would round wrongly),
// and on the specials.
TEST(ShadeCoverTest, BytesRoundHalvesAwayFromZeroAndSaturate)
{
    // NaN is answered first, since what min and max return for it depends on the argument order.
    // Clamping comes before lround, whose result is unspecified for values that do not fit a long.
    auto reference = [](float v) {
        if (std::isnan(v))
            return 0L;
        return std::lround(std::max(0.0f, std::min(v, 255.0f)));
    };
    std::vector<float> values = {0.0f, -0.0f, -1.0f, -0.5f, 255.4999f, 255.5f, 256.0f, 1e30f, -1e30f,
                                 std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // Walks 0 .. 256 in halves and takes 40 neighbouring floats on either side, the value itself
    // included. Just below 0.5 lies 0.49999997: adding 0.5 in single precision gives 1.0, while
    // lround gives 0.
    for (int k = 0; k <= 512; ++k) {
        float up = float(k) / 2.0f;
        float down = up;
        for (int step = 0; step < 40; ++step) {
            values.push_back(up);
            values.push_back(down);
            up = std::nextafter(up, 1000.0f);
            down = std::nextafter(down, -1000.0f);
        }
    }
    for (const float v : values)
        ASSERT_EQ(long(Nurvo::EngineDetail::toByte(v)), reference(v)) << v;
}

}  // namespace ShadeCoverTestFile
} // namespace
