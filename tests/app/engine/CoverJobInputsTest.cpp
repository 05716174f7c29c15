/*
 * Exercises the inputs of a covering job: whether they are accepted, what initParamData makes of
 * them, and how the photo's profile and the texture's toning and shape affect what is laid. The
 * checks of messages and light fill the job by hand and call initParamData directly, so no
 * covering runs. Everything else goes through coverLikeMainWindow, which reports whether the mask
 * was present, the job started and the result was committed. Pixel comparisons sort by mask value:
 * 0 must stay untouched and 255 is fully covered, while partial values blend both.
 */
#include "app/engine/doProcess.h"

#include "app/engine/CoverTestSupport.h"
#include "cmm/profile/RGBTestProfiles.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;

// Expected messages pass through the same translation context as the job's, so the comparison
// holds whatever language is loaded; without a translator Qt returns the text itself.
QString tessavane(const char* text)
{
    return QCoreApplication::translate("Tessavane", text);
}

// Every row starts from a fresh, valid scene and changes only what its name says, so a failure
// points at that input. A refused row must leave maskBounds empty as well as set its message.
TEST(CoverJobInputsTest, InputsAreCheckedWithTheirMessages)
{
    struct Case
    {
        const char* what;
        std::function<void(Editor&, s_palvorineOpt&)> arrange; // after the inputs are filled
        QString message;                                        // empty: accepted
        RectT<int> bounds;
    };
    const int w = 160, h = 120;
    // Right and bottom are exclusive: 79.5 - 50 = 29.5 and 79.5 + 50 = 129.5 leave columns 30 to
    // 129, written as 30 and 130; rows 10 to 109 follow in the same way from 59.5.
    const RectT<int> disc(30, 10, 130, 110); // radius 50 about (79.5, 59.5), rim included
    const Case cases[] = {
        {"a selected disc", nullptr, QString(), disc},
        {"no source", [](Editor& ed, s_palvorineOpt&) { ed.job.sourcePlane = PixelPlane(); },
         tessavane("Source image is not loaded..."), RectT<int>()},
        {"texture mode without a texture", [](Editor& ed, s_palvorineOpt&) { ed.job.texture = PixelPlane(); },
         tessavane("Texture image is not selected..."), RectT<int>()},
        {"colour mode without a texture is fine",
         [](Editor& ed, s_palvorineOpt& o) {
             ed.job.texture = PixelPlane();
             o.colorMode = true;
         },
         QString(), disc},
        {"a uniform zero mask",
         [](Editor& ed, s_palvorineOpt&) { ed.job.mask = DataChannel(SizeT<int>(160, 120), TypeU8); },
         tessavane("Select mask is not presented..."), RectT<int>()},
        {"no mask", [](Editor& ed, s_palvorineOpt&) { ed.job.mask = DataChannel(); },
         tessavane("Select mask is not presented..."), RectT<int>()},
        {"a uniform non-zero mask covers the whole document",
         [](Editor& ed, s_palvorineOpt&) {
             ed.job.mask = DataChannel(SizeT<int>(160, 120), TypeU8);
             // Neither 0 nor 255: a uniform mask with a small value still counts as a selection,
             // and its bounds are the full 160 x 120.
             const unsigned char some = 7;
             ed.job.mask.fillRect(RectT<int>(0, 0, 160, 120), &some);
         },
         QString(), RectT<int>(0, 0, 160, 120)},
        {"a layer of another size",
         [](Editor& ed, s_palvorineOpt&) {
             ed.job.layerPlane = PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8,
                                            SizeT<int>(159, 120), srgbProfile());
         },
         tessavane("The layer does not match the source image..."), RectT<int>()},
        {"no current layer plane", [](Editor& ed, s_palvorineOpt&) { ed.job.layerPlane = PixelPlane(); },
         tessavane("The layer does not match the source image..."), RectT<int>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        openSmallScene(ed);
        ASSERT_TRUE(ed.data.maskmap(ed.job.mask));
        s_palvorineOpt options;
        fillJobInputs(ed, options);
        // The row edits the job's own options, since the local ones were already handed over by
        // fillJobInputs.
        if (c.arrange)
            c.arrange(ed, ed.job.options);
        EXPECT_EQ(ed.job.initParamData(), c.message.isEmpty());
        EXPECT_EQ(ed.job.errorText, c.message);
        EXPECT_EQ(ed.job.maskBounds, c.bounds);
    }
    // With no or several active layers the job refuses rather than cover "the layer with id 0".
    for (const std::vector<unsigned>& active : {std::vector<unsigned>{}, std::vector<unsigned>{1, 9}}) {
        SCOPED_TRACE(active.size());
        Editor ed;
        ed.open(planeOf(spherePhoto(w, h, 50.0), srgbProfile()), &active);
        ed.select(discMask(w, h, 79.5, 59.5, 50.0, false));
        s_palvorineOpt options;
        // Colour mode needs no texture, so the missing one cannot be the reason for the refusal.
        options.colorMode = true;
        const int steps = ed.steps();
        const CoverOutcome outcome = coverLikeMainWindow(ed, options);
        // The mask is found, yet the job stops before it starts: the refusal must leave no history
        // step and no open transaction.
        EXPECT_TRUE(outcome.maskPresent);
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(ed.job.errorText, tessavane("Select one layer to cover..."));
        EXPECT_EQ(ed.steps(), steps);
        EXPECT_FALSE(ed.ws.InTransaction());
    }
}

// Inside the unit circle z completes the vector: (0.3, -0.4) has squared length 0.25, so z is the
// root of 0.75. Outside it the point is pulled back to the rim and z is 0: (-3, 4) has length 5
// and becomes (-0.6, 0.8).
TEST(CoverJobInputsTest, LightPadGivesAUnitLight)
{
    struct Case
    {
        float x, y;
        float ex, ey, ez;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 1.0f},     {0.3f, -0.4f, 0.3f, -0.4f, std::sqrt(0.75f)},
        {1.0f, 0.0f, 1.0f, 0.0f, 0.0f},     {0.6f, 0.8f, 0.6f, 0.8f, 0.0f},
        {-3.0f, 4.0f, -0.6f, 0.8f, 0.0f},   {0.0f, -2.0f, 0.0f, -1.0f, 0.0f},
    };
    Editor ed;
    openSmallScene(ed);
    ASSERT_TRUE(ed.data.maskmap(ed.job.mask));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        s_palvorineOpt options;
        options.lightX = c.x;
        options.lightY = c.y;
        // initParamData writes the normalised light back into job.options, so they are refilled
        // before each call; otherwise a row would start from the previous row's result.
        fillJobInputs(ed, options);
        ASSERT_TRUE(ed.job.initParamData());
        EXPECT_NEAR(ed.job.options.lightX, c.ex, 1e-6);
        EXPECT_NEAR(ed.job.options.lightY, c.ey, 1e-6);
        EXPECT_NEAR(ed.job.options.lightZ, c.ez, 1e-6);
    }
}

// A 16-bit photo in a wide-gamut profile: the covering converts through the work format and
// back, yet unmasked pixels keep their exact 16-bit samples. A later photo in another profile
// gets its own conversions once the source format is emptied, as after every load.
TEST(CoverJobInputsTest, PhotosInOtherProfilesKeepTheirUnmaskedSamples)
{
    const int w = 160, h = 120;
    const Rgb photo = spherePhoto(w, h, 50.0);
    // 16-bit samples with low bits that an 8-bit round trip would lose.
    std::vector<std::uint16_t> deep(photo.bytes.size());
    // Multiplying by 257 spreads a byte over 16 bits, and the added 0 to 199 varies by sample: a
    // byte of 100 at i = 1 becomes 25700 + 37 = 25737, which no widened byte equals.
    for (std::size_t i = 0; i < deep.size(); ++i)
        deep[i] = std::uint16_t(photo.bytes[i] * 257 + (i * 37) % 200);
    PixelPlane plane16(rgbFormat(TypeU16), SizeT<int>(w, h), adobeRGB());
    setData(plane16, RectT<int>(0, 0, w, h), deep.data(), unsigned(w) * 6u, rgbFormat(TypeU16));
    const std::vector<unsigned char> mask = discMask(w, h, 79.5, 59.5, 50.0, false);

    Editor ed;
    // The sRGB photo goes first through the same job, so conversions kept from it would show up as
    // wrong ones for the 16-bit photo below.
    ed.open(planeOf(photo, srgbProfile()));
    ed.select(mask);
    s_palvorineOpt options;
    options.colorMode = true;
    options.coverColor = QColor(128, 128, 128);
    // An exponent of 0 turns the source's light into a constant, so the cover is one flat grey
    // whose level can be computed below.
    options.deepness = 0.0f;
    ASSERT_TRUE(coverLikeMainWindow(ed, options).committed);
    EXPECT_TRUE(ed.job.toWork.isNull()) << "sRGB needs no conversion";

    ed.open(plane16);
    ed.select(mask);
    const PixelPlane before = ed.layer();
    ASSERT_TRUE(coverLikeMainWindow(ed, options).committed) << ed.job.errorText.toStdString();
    ASSERT_FALSE(ed.job.toWork.isNull());
    ASSERT_FALSE(ed.job.fromWork.isNull());
    const PixelPlane after = ed.layer();

    std::vector<std::uint16_t> a(deep.size()), b(deep.size());
    getData(before, RectT<int>(0, 0, w, h), a.data(), unsigned(w) * 6u, rgbFormat(TypeU16));
    getData(after, RectT<int>(0, 0, w, h), b.data(), unsigned(w) * 6u, rgbFormat(TypeU16));
    int kept = 0, changed = 0;
    // Pixels with a mask of 1 to 254 blend cover and photo, so they count for neither side.
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const bool same = a[i * 3] == b[i * 3] && a[i * 3 + 1] == b[i * 3 + 1] && a[i * 3 + 2] == b[i * 3 + 2];
        if (mask[i] == 0) {
            EXPECT_TRUE(same) << "pixel " << i;
            kept += same;
        } else if (mask[i] == 255) {
            changed += !same;
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(changed, 0);

    // Read back through the photo's own conversion, the grey cover carries the source's mean
    // luminance on every fully masked pixel (deepness 0), so the conversions fit the new photo.
    std::vector<unsigned char> work(std::size_t(w) * h * 3), source(work.size());
    // toWork as the target format delivers 8-bit B, G, R, hence three bytes a pixel in the row
    // stride where the 16-bit reads above used six.
    getData(after, RectT<int>(0, 0, w, h), work.data(), unsigned(w) * 3u, ed.job.toWork.get());
    getData(before, RectT<int>(0, 0, w, h), source.data(), unsigned(w) * 3u, ed.job.toWork.get());
    // The level is the mean over every masked pixel, the soft rim included.
    double meanL = 0;
    int n = 0;
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] != 0) {
            const unsigned char* s = &source[i * 3]; // B, G, R
            meanL += 0.114 * s[0] + 0.587 * s[1] + 0.299 * s[2];
            ++n;
        }
    meanL /= n;
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == 255) {
            const unsigned char* p = &work[i * 3];
            ASSERT_NEAR(0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2], meanL, 1.5) << "pixel " << i;
        }
}

// The job's toning replaces recoloredTexture, and the next covering lays the toned texture.
TEST(CoverJobInputsTest, RecolouredTextureIsTheOneLaid)
{
    Editor ed;
    openSmallScene(ed);
    const std::vector<unsigned char> mask = discMask(160, 120, 79.5, 59.5, 50.0, false);
    // Mean of red minus blue, a difference in spite of the name, over fully covered pixels; a
    // shift towards red raises it.
    auto meanRedOverBlue = [&](const Rgb& image) {
        double sum = 0;
        int n = 0;
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (mask[i] == 255) {
                const unsigned char* p = image.bytes.data() + i * 3;
                sum += double(p[0]) - double(p[2]);
                ++n;
            }
        return sum / n;
    };
    s_palvorineOpt options;
    ASSERT_TRUE(coverLikeMainWindow(ed, options).committed);
    const double plain = meanRedOverBlue(rgbOf(ed.layer()));
    ed.data.undo();

    ASSERT_TRUE(ed.job.Recolor(true, QColor(255, 0, 0)));
    EXPECT_NE(bytesOf(ed.data.recoloredTexture), bytesOf(ed.data.texturePlane));
    ASSERT_TRUE(coverLikeMainWindow(ed, options).committed);
    const double toned = meanRedOverBlue(rgbOf(ed.layer()));
    EXPECT_GT(toned, plain + 40.0);

    // Passing false must bring back the untoned bytes even though the colour argument is still
    // red.
    ASSERT_TRUE(ed.job.Recolor(false, QColor(255, 0, 0)));
    EXPECT_EQ(bytesOf(ed.data.recoloredTexture), bytesOf(ed.data.texturePlane));
}

// Textures with a side of 1, rotated covers and scales on every path complete.
TEST(CoverJobInputsTest, OddTexturesCoverWithoutError)
{
    struct Case
    {
        const char* what;
        int tw, th;
        float scale;
        int angle;
    };
    // The disc is about 36 pixels across. At scale 0.1 the 1200 x 4 texture shrinks to 120 x 0.4,
    // less than a pixel high, while the 400 x 300 one is larger than the cover in both directions.
    const Case cases[] = {
        {"a 1 x 1 swatch", 1, 1, 1.0f, 0},
        {"1200 x 4 at 0.1", 1200, 4, 0.1f, 0},
        {"a 1 x 30 strip, rotated", 1, 30, 1.0f, 33},
        {"shrunk by one synthesis, rotated", 40, 30, 0.5f, -120},
        {"enlarged", 30, 40, 2.0f, 90},
        {"a large texture windowed", 400, 300, 1.0f, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        const int w = 60, h = 50;
        ed.open(planeOf(spherePhoto(w, h, 18.0), srgbProfile()));
        const std::vector<unsigned char> mask = discMask(w, h, 29.5, 24.5, 18.0, false);
        ed.select(mask);
        ed.data.texturePlane = planeOf(noiseImage(c.tw, c.th, 3), srgbProfile());
        ed.data.recoloredTexture = ed.data.texturePlane;
        s_palvorineOpt options;
        options.scale = c.scale;
        options.angle = c.angle;
        const PixelPlane before = ed.layer();
        const CoverOutcome outcome = coverLikeMainWindow(ed, options);
        EXPECT_TRUE(outcome.committed) << ed.job.errorText.toStdString();
        const Rgb a = rgbOf(before), b = rgbOf(ed.layer());
        // Counts fully masked pixels that changed at all, which shows that something was laid; how
        // it looks is not judged here.
        int covered = 0;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] == 0)
                EXPECT_EQ(std::memcmp(&a.bytes[i * 3], &b.bytes[i * 3], 3), 0);
            else if (mask[i] == 255)
                covered += std::memcmp(&a.bytes[i * 3], &b.bytes[i * 3], 3) != 0;
        }
        EXPECT_GT(covered, 0);
    }
}

} // namespace
} // namespace Nurvo::Test
