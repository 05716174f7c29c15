/*
 * Runs whole coverings through coverLikeMainWindow on rendered photos and measures the results as
 * numbers: a sphere of known shape, and a large cup-like surface for colour mode. coverSphere does
 * the covering together with its undo and redo checks and hands back the pixels; periodErrors,
 * fitLine and the luma and chroma helpers turn those into foreshortening, exponents, correlation
 * and hue. Expected values are computed here from the photo and the mask, not from stored
 * pictures. The pictures written by savePicture are for looking at and decide nothing.
 */
#include "app/engine/doProcess.h"

#include "app/engine/CoverTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;

const char* kPictures = "/tmp/work/cover_pictures";

// Pixels of `after` that differ from `before` where the mask is 0, over every channel.
int changedUnmasked(const PixelPlane& before, const PixelPlane& after, const std::vector<unsigned char>& mask)
{
    // A pixel is counted once for each channel that differs. The channels come from `before`; one
    // that is absent in `after` or has another size gives -1, which cannot be taken for the wanted
    // 0.
    int changed = 0;
    for (Channel c : before.channelSet(FilterAll)) {
        const DataChannel* a = before.channelReadOnly(c);
        const DataChannel* b = after.channelReadOnly(c);
        if (!b || a->size() != b->size())
            return -1;
        const int es = a->elementSize();
        // The buffers are sized by the mask while getData fills in a full channel, so the mask
        // must have one byte for every pixel of the layer.
        std::vector<unsigned char> x(mask.size() * std::size_t(es)), y(x.size());
        getData(*a, RectT<int>(a->size()), x.data(), unsigned(a->width() * es));
        getData(*b, RectT<int>(b->size()), y.data(), unsigned(b->width() * es));
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (mask[i] == 0 && std::memcmp(&x[i * es], &y[i * es], std::size_t(es)) != 0)
                ++changed;
    }
    return changed;
}

// The outcome of save is not looked at, so an absent folder costs only the picture. Rows are
// copied one by one because QImage pads each line to a multiple of 4 bytes: a width of 5 takes 16
// bytes, not 15.
void savePicture(const Rgb& image, const char* name)
{
    QImage picture(image.width, image.height, QImage::Format_RGB888);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(picture.scanLine(y), image.at(0, y), std::size_t(image.width) * 3);
    picture.save(QString::fromLatin1(kPictures) + QLatin1Char('/') + QLatin1String(name));
}

PixelPlane texturePlaneOf(const Rgb& image)
{
    return planeOf(image, srgbProfile());
}

// Least squares of y on x: slope and R squared.
struct Fit
{
    double slope = 0;
    double r2 = 0;
    std::size_t n = 0;
};
// Works on sums about the means: x = 1, 2, 3 and y = 2, 4, 6 give sxx 2, sxy 4, syy 8, so slope 2
// and r2 16 / 16 = 1. The inputs must be of equal length and must vary; empty or constant data
// divide by 0. The root of r2 is the size of Pearson's correlation, and its sign shows only in
// slope.
Fit fitLine(const std::vector<double>& x, const std::vector<double>& y)
{
    Fit f;
    f.n = x.size();
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= double(f.n);
    my /= double(f.n);
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    f.slope = sxy / sxx;
    f.r2 = sxy * sxy / (sxx * syy);
    return f;
}

// Takes a copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 gives 3. Empty input gives 0, which would satisfy an upper limit, so the
// count has to be checked first.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The source's luminance as the covering measures it (0.114 B + 0.587 G + 0.299 R, single
// precision).
float workLuma(const unsigned char* rgb)
{
    return 0.114f * float(rgb[2]) + 0.587f * float(rgb[1]) + 0.299f * float(rgb[0]);
}

// A channel at 0 or 255 may have been cut off there and no longer tells the computed value, so
// such pixels are left out of ratio and chroma checks.
bool unclipped(const unsigned char* rgb)
{
    return rgb[0] > 0 && rgb[0] < 255 && rgb[1] > 0 && rgb[1] < 255 && rgb[2] > 0 && rgb[2] < 255;
}

// Chroma without the usual offset of 128: the weights add up to 0, so a grey gives 0 and the
// values are signed. crOf works the same way.
double cbOf(const unsigned char* p)
{
    return -0.16874 * p[0] - 0.33126 * p[1] + 0.5 * p[2];
}
double crOf(const unsigned char* p)
{
    return 0.5 * p[0] - 0.41869 * p[1] - 0.08131 * p[2];
}

// ---------------------------------------------------------------------------------------------
// The main job on a rendered photo: 800 x 600, a sphere of radius 250.

constexpr int kW = 800, kH = 600;
constexpr double kR = 250.0;
const double kCx = (kW - 1) / 2.0, kCy = (kH - 1) / 2.0;

// soft follows the sphere's own rim, whose pixels mix in background; hard stays one pixel inside,
// at radius 249.
struct SphereScene
{
    Rgb photo = spherePhoto(kW, kH, kR);
    std::vector<unsigned char> soft = discMask(kW, kH, kCx, kCy, kR, false);
    std::vector<unsigned char> hard = discMask(kW, kH, kCx, kCy, kR - 1.0, true);
};

const SphereScene& scene()
{
    static const SphereScene s;
    return s;
}

// result stays an empty 0 x 0 image unless the covering was committed, so committed must be
// checked before pixels are read.
struct Covered
{
    Rgb result{0, 0};
    bool committed = false;
};

// Covers the sphere through the main window's steps, checks the history, the unmasked bytes,
// undo and redo; the covering stays in the document.
Covered coverSphere(Editor& ed, const std::vector<unsigned char>& mask, const s_palvorineOpt& options)
{
    Covered out;
    const PixelPlane before = ed.layer();
    const int steps = ed.steps();
    const CoverOutcome outcome = coverLikeMainWindow(ed, options);
    EXPECT_TRUE(outcome.maskPresent);
    EXPECT_TRUE(outcome.started) << ed.job.errorText.toStdString();
    EXPECT_TRUE(ed.job.errorText.isEmpty()) << ed.job.errorText.toStdString();
    out.committed = outcome.committed;
    if (!outcome.committed)
        return out;
    EXPECT_EQ(ed.steps(), steps + 1);
    EXPECT_EQ(ed.ws.History().ActiveGroup()->steps.back().name, QStringLiteral("Process Filter"));
    const PixelPlane after = ed.layer();
    out.result = rgbOf(after);
    EXPECT_EQ(changedUnmasked(before, after, mask), 0) << "mask-0 pixels are the layer's own bytes";
    const std::vector<unsigned char> coveredBytes = bytesOf(after);
    ed.data.undo();
    EXPECT_EQ(bytesOf(ed.layer()), bytesOf(before)) << "undo gives the layer back";
    ed.data.redo();
    EXPECT_EQ(bytesOf(ed.layer()), coveredBytes) << "redo gives the covered bytes";
    return out;
}

class CoverSphereTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ed.open(planeOf(scene().photo, srgbProfile()));
        ed.select(scene().soft);
    }
    void useTexture(const Rgb& texture)
    {
        ed.data.texturePlane = texturePlaneOf(texture);
        ed.data.recoloredTexture = ed.data.texturePlane;
    }
    Editor ed;
};

// Local periods of the checker's chroma along the four axis-parallel radii (a few rows or
// columns beside each), against 16 px foreshortened by the true nz at each interval's middle.
std::vector<double> periodErrors(const Rgb& image)
{
    std::vector<double> errors;
    auto signal = [&](int x, int y) {
        const unsigned char* p = image.at(x, y);
        // The 7 centres the two colours on 0, at +57 and -57, so a sign change marks the edge
        // between squares and an even blur there does not shift it to one side.
        return double(p[0]) - double(p[2]) + 7.0; // R - B: +50 and -64 on the two colours
    };
    for (int dir = 0; dir < 4; ++dir) {
        for (int side : {-6, -3, 3, 6}) {
            std::vector<double> crossings; // radius of each crossing
            double last = 0;
            for (int r = 0; r < int(kR * 0.95); ++r) {
                const int x = int(std::lround(kCx)) + (dir == 0 ? r : dir == 1 ? -r : side);
                const int y = int(std::lround(kCy)) + (dir == 2 ? r : dir == 3 ? -r : side);
                const double s = signal(x, y);
                // At r = 0 there is no earlier sample. The crossing is interpolated between two
                // pixels: a signal of 30 at r = 9 and -10 at r = 10 gives 9 + 30 / 40 = 9.75.
                if (r > 0 && ((s > 0) != (last > 0)))
                    crossings.push_back(r - 1 + last / (last - s));
                last = s;
            }
            for (std::size_t i = 1; i < crossings.size(); ++i) {
                const double mid = (crossings[i] + crossings[i - 1]) / 2.0 / kR;
                if (mid < 0.2 || mid > 0.9)
                    continue;
                // On a sphere nz is sqrt(1 - mid * mid): at 0.6 of the radius a 16 px square
                // should appear 12.8 px wide, and a measured 12 px is an error of 0.0625.
                const double expected = 16.0 * std::sqrt(1.0 - mid * mid);
                errors.push_back(std::abs(crossings[i] - crossings[i - 1] - expected) / expected);
            }
        }
    }
    return errors;
}

TEST_F(CoverSphereTest, CheckerFollowsTheReliefAndKeepsTheLight)
{
    // The sphere's rim has luma 30: a background darker than the rim, one brighter and a white
    // one, where the antialiased rim pixels are mostly background.
    struct Case
    {
        const char* name;
        unsigned char background[3];
        const char* picture;
    };
    const Case cases[] = {
        {"dark", {12, 22, 40}, "sphere_checker.png"},
        {"grey", {72, 96, 125}, "sphere_checker_grey.png"},
        {"white", {255, 255, 255}, "sphere_checker_white.png"},
    };
    // Both colours have luma 120.82, so the squares show in chroma alone: the output's luma then
    // carries only the light, and the pattern does not disturb the correlation below.
    const unsigned char a[3] = {150, 110, 100}, b[3] = {83, 135, 147};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rgb photo = spherePhoto(kW, kH, kR, c.background);
        Editor editor;
        editor.open(planeOf(photo, srgbProfile()));
        editor.select(scene().soft);
        // Larger than the cover: the covering lays its centre window, unsynthesised.
        editor.data.texturePlane = texturePlaneOf(checker(640, 640, 16, a, b));
        editor.data.recoloredTexture = editor.data.texturePlane;
        const Covered covered = coverSphere(editor, scene().soft, s_palvorineOpt());
        ASSERT_TRUE(covered.committed);
        savePicture(covered.result, c.picture);

        std::vector<double> source, output;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (scene().soft[std::size_t(y) * kW + x] == 255) {
                    source.push_back(lumaOf(photo.at(x, y)));
                    output.push_back(lumaOf(covered.result.at(x, y)));
                }
        const Fit fit = fitLine(source, output);
        EXPECT_GE(std::sqrt(fit.r2), 0.99) << "Pearson correlation of output and source luma";
        RecordProperty(std::string("pearson_") + c.name, std::to_string(std::sqrt(fit.r2)));

        const std::vector<double> errors = periodErrors(covered.result);
        ASSERT_GT(errors.size(), 40u);
        EXPECT_LE(median(errors), 0.15) << "over " << errors.size() << " intervals";
        RecordProperty(std::string("median_period_error_") + c.name, std::to_string(median(errors)));
    }
}

TEST_F(CoverSphereTest, DeepnessRaisesTheSourceLuminanceToItsPower)
{
    useTexture(noiseImage(128, 128, 11));
    s_palvorineOpt deep;
    deep.deepness = 1.5f;
    s_palvorineOpt flat;
    flat.deepness = 0.0f;
    const Covered one = coverSphere(ed, scene().soft, deep);
    // Same texture and mask with exponent 0. Texture times a power of the light, divided by the
    // texture at constant light, leaves the power alone: where the source's luminance doubles, the
    // ratio grows by 2^1.5, about 2.83, and in logarithms that is a line of slope 1.5.
    const Covered zero = coverSphere(ed, scene().soft, flat);
    ASSERT_TRUE(one.committed && zero.committed);
    savePicture(one.result, "sphere_noise.png");

    std::vector<double> logL, logRatio;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (scene().soft[std::size_t(y) * kW + x] != 255)
                continue;
            const unsigned char* p = one.result.at(x, y);
            const unsigned char* q = zero.result.at(x, y);
            if (!unclipped(p) || !unclipped(q))
                continue;
            logL.push_back(std::log(double(workLuma(scene().photo.at(x, y)))));
            logRatio.push_back(std::log(lumaOf(p) / lumaOf(q)));
        }
    // The disc has about 196,000 pixels, so over half must be left after clipped ones are dropped;
    // a slope from a small remainder would say little.
    ASSERT_GT(logL.size(), 100000u);
    const Fit fit = fitLine(logL, logRatio);
    EXPECT_NEAR(fit.slope, 1.5, 0.05);
    EXPECT_GE(fit.r2, 0.98);
    RecordProperty("slope", std::to_string(fit.slope));
    RecordProperty("r2", std::to_string(fit.r2));
}

TEST_F(CoverSphereTest, ColourModeShadesThePlainColour)
{
    const std::vector<unsigned char>& mask = scene().hard;
    const unsigned char colour[3] = {150, 125, 110};
    double meanL = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == 255) {
            meanL += workLuma(scene().photo.at(int(i % kW), int(i / kW)));
            ++n;
        }
    meanL /= double(n);
    ed.select(mask);
    struct Case
    {
        float deepness;
    };
    for (const Case& c : {Case{1.5f}, Case{0.0f}}) {
        SCOPED_TRACE(c.deepness);
        s_palvorineOpt options;
        options.colorMode = true;
        options.coverColor = QColor(colour[0], colour[1], colour[2]);
        options.brightness = 0.8f;
        options.deepness = c.deepness;
        // coverSphere ends with a redo, so the second pass runs on a document that already holds
        // the first covering. Both must still come out at 0.8 of the photo's mean; if the covered
        // layer were measured instead, the second would sink to 0.64 of it.
        const Covered covered = coverSphere(ed, mask, options);
        ASSERT_TRUE(covered.committed);
        double meanY = 0;
        std::vector<double> logL, logY;
        int worstFlat = 0;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] != 255)
                continue;
            const unsigned char* p = covered.result.at(int(i % kW), int(i / kW));
            const double Y = lumaOf(p);
            meanY += Y;
            // Rounded up before the comparison, so a worstFlat of 1 means that no pixel is more
            // than 1.0 away from the level: a deviation of 1.2 counts as 2.
            if (c.deepness == 0.0f)
                worstFlat = std::max(worstFlat, int(std::ceil(std::abs(Y - 0.8 * meanL))));
            if (!unclipped(p))
                continue;
            EXPECT_NEAR(cbOf(p), cbOf(colour), 1.0);
            EXPECT_NEAR(crOf(p), crOf(colour), 1.0);
            logL.push_back(std::log(double(workLuma(scene().photo.at(int(i % kW), int(i / kW))))));
            logY.push_back(std::log(Y));
        }
        meanY /= double(n);
        EXPECT_NEAR(meanY, 0.8 * meanL, 1.0);
        if (c.deepness == 0.0f) {
            EXPECT_LE(worstFlat, 1);
        } else {
            ASSERT_GT(logL.size(), n * 9 / 10);
            const Fit fit = fitLine(logL, logY);
            EXPECT_NEAR(fit.slope, 1.5, 0.05);
            EXPECT_GE(fit.r2, 0.98);
        }
    }
}

// A photo-like surface: a red cup's side lit from the left, luma about 100 to 146 across and a
// little lower towards the bottom, with a fine grain. Large, as photos are: the shading sums
// over millions of pixels, where single-precision sums drift by whole levels.
Rgb cupPhoto(int w, int h)
{
    Rgb image(w, h);
    const double cb = -28.0, cr = 70.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double across = std::sin(3.14159265358979 * (0.15 + 0.7 * x / (w - 1)));
            // The grain is worked out from x and y, with unsigned wrap-around, so the photo is the
            // same on every run; grain % 5 - 2 adds -2 to 2 levels.
            const unsigned grain = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u);
            const double Y = 102.0 + 42.0 * (across - 0.45) / 0.55 - 4.0 * y / (h - 1) + double(grain % 5) - 2.0;
            // With Cr = 70 the highest red is about 146 + 98 = 244, and no channel comes near 0,
            // so the clamp below does not cut in and the luma stays as set.
            const double rgb[3] = {Y + 1.402 * cr, Y - 0.34414 * cb - 0.71414 * cr, Y + 1.772 * cb};
            for (int k = 0; k < 3; ++k)
                image.at(x, y)[k] = static_cast<unsigned char>(std::lround(std::clamp(rgb[k], 0.0, 255.0)));
        }
    }
    return image;
}

// Colour mode with a saturated green, whose shaded values leave the RGB cube: every fully
// covered pixel's luma is the shading's Y' = Yc * brightness * L^d * T / S, computed here in
// double precision and limited to 0..255 (the colour gives up chroma, never luminance), and the
// result follows the source's light and shade. Per-channel clamping kept the chroma instead
// and flattened the shading; single-precision sums shifted the cup's level.
TEST(CoverColourTest, SaturatedColourKeepsTheShadingsLuminance)
{
    static const Rgb cup = cupPhoto(1800, 1800);
    static const std::vector<unsigned char> cupMask = discMask(1800, 1800, 899.5, 899.5, 890.0, false);
    struct Case
    {
        const char* scene;
        const Rgb& photo;
        const std::vector<unsigned char>& mask;
        int position; // the Deepness control's position; the exponent is a tenth of it
    };
    const Case cases[] = {
        {"sphere", scene().photo, scene().soft, 0},  {"sphere", scene().photo, scene().soft, 15},
        {"sphere", scene().photo, scene().soft, 50}, {"sphere", scene().photo, scene().soft, 100},
        {"cup", cup, cupMask, 0},                    {"cup", cup, cupMask, 15},
        {"cup", cup, cupMask, 50},                   {"cup", cup, cupMask, 100},
    };
    const unsigned char green[3] = {30, 200, 40};
    const double Yc = lumaOf(green), Cb = cbOf(green), Cr = crOf(green);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", deepness " + std::to_string(c.position));
        const double d = c.position / 10.0;
        const int w = c.photo.width;
        // T / S scales the shading so that its mean over the selection equals the source's: at d =
        // 0, S is Yc times the pixel count and the expected level is the plain mean of L. Rim
        // pixels with any mask above 0 take part.
        double S = 0, T = 0;
        for (std::size_t i = 0; i < c.mask.size(); ++i)
            if (c.mask[i] != 0) {
                const double L = workLuma(c.photo.at(int(i % w), int(i / w)));
                S += Yc * std::pow(L, d);
                T += L;
            }

        Editor ed;
        ed.open(planeOf(c.photo, srgbProfile()));
        ed.select(c.mask);
        s_palvorineOpt options;
        options.colorMode = true;
        options.coverColor = QColor(green[0], green[1], green[2]);
        options.deepness = float(d);
        ASSERT_TRUE(coverLikeMainWindow(ed, options).committed) << ed.job.errorText.toStdString();
        const Rgb result = rgbOf(ed.layer());

        std::vector<double> source, output;
        double worst = 0, worstHue = 0, worstChroma = 0;
        double shares[2] = {1.0, 0.0}; // the smallest and largest part of the colour's chroma
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < c.mask.size(); ++i) {
            if (c.mask[i] != 255)
                continue;
            const int x = int(i % w), y = int(i / w);
            const double L = workLuma(c.photo.at(x, y));
            // Luma 255 exists only as white, so where the upper limit applies the pixel has no
            // chroma left.
            const double expected = std::clamp(Yc * std::pow(L, d) * T / S, 0.0, 255.0);
            const double Y = lumaOf(result.at(x, y));
            if (std::abs(Y - expected) > worst) {
                worst = std::abs(Y - expected);
                worstAt = i;
            }
            source.push_back(L);
            output.push_back(Y);

            // The chroma is the colour's, or a part of it where a channel reached 0 or 255: the
            // hue stays.
            const unsigned char* p = result.at(x, y);
            // Projection of the pixel's chroma on the cover colour's: 1 is the full chroma, 0 is
            // grey. What remains after taking share times the colour away lies across it and would
            // be a change of hue. Half of both Cb and Cr gives share 0.5 and remainder 0.
            const double share = (cbOf(p) * Cb + crOf(p) * Cr) / (Cb * Cb + Cr * Cr);
            worstHue = std::max(worstHue, std::hypot(cbOf(p) - share * Cb, crOf(p) - share * Cr));
            shares[0] = std::min(shares[0], share);
            shares[1] = std::max(shares[1], share);
            if (unclipped(p))
                worstChroma = std::max({worstChroma, std::abs(cbOf(p) - Cb), std::abs(crOf(p) - Cr)});
        }
        EXPECT_LE(worst, 1.0) << "at (" << worstAt % w << ", " << worstAt / w << ")";
        EXPECT_LE(worstHue, 1.0);
        EXPECT_LE(worstChroma, 1.0);
        // Outside 0 to 1 the colour would turn to its opposite or grow stronger than chosen; 0.01
        // leaves room for rounding.
        EXPECT_GE(shares[0], -0.01);
        EXPECT_LE(shares[1], 1.01);
        // At exponent 0 the output is flat, and at 5 and 10 it is far from a straight line of the
        // source, so linear correlation is asked only at 1.5.
        if (c.position == 15) {
            EXPECT_GE(std::sqrt(fitLine(source, output).r2), 0.95) << "Pearson correlation of output and source luma";
        }
    }
}

} // namespace
} // namespace Nurvo::Test
