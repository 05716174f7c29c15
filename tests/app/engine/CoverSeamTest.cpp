// The covering on larger selections, as a user sees it at 100 %: no straight line where one
// synthesised patch meets the next, stripes that lie flat without warping and bend with the
// shading with it, on photo-like scenes made by code. Each covering is kept as a picture in
// the test artefacts.
#include "app/engine/TextureSynthesis.h"

#include "app/engine/CoverTestSupport.h"
#include "app/engine/PhotoScenes.h"
#include "app/engine/SeamMeasure.h"
#include "app/engine/SeamTextures.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace Nurvo::Test {
namespace {

void saveCovering(const Rgb& image, const std::string& name)
{
    EXPECT_TRUE(savePicture(image, QStringLiteral(NURVO_ARTEFACT_DIR "/covering/") + QString::fromStdString(name) +
                                       QStringLiteral(".png")));
}

Rgb rgbOfTexture(const Texture& t)
{
    Rgb out(t.width, t.height);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const unsigned char* p = t.at(x, y);
            out.at(x, y)[0] = p[2];
            out.at(x, y)[1] = p[1];
            out.at(x, y)[2] = p[0];
        }
    return out;
}

Rgb cover(const Rgb& photo, const std::vector<unsigned char>& mask, const Rgb& texture, const s_palvorineOpt& options)
{
    const CoveredPhoto covered = coverPhoto(photo, mask, planeOf(texture, srgbProfile()), options);
    EXPECT_TRUE(covered.committed) << covered.error;
    return covered.layer;
}

struct NamedTexture
{
    const char* name;
    Texture texture;
    // The most a line may stand out over the median line. Smooth value noise has broad blobs
    // of colour that no seam hides in, and a patch column that continues the one above keeps
    // its seam's course: a little more than twice is left there.
    double lineLimit;
};

const std::vector<NamedTexture>& textures()
{
    // 256 pixels a side, as the library's smaller textures: a cover of several hundred pixels
    // is grown from dozens of patches.
    static const std::vector<NamedTexture> list = {
        {"grain", makeGrainTexture(256, 3), 2.0},
        {"cells", makeCellTexture(256, 5, 40), 2.0},
        {"noise", makeNoiseTexture(256, 256, 9), 2.2},
    };
    return list;
}

TEST(CoverSeamTest, SynthesisedCoverShowsNoStraightLineAlongPatchEdges)
{
    const int w = 720, h = 560;
    const RectT<int> box(20, 20, w - 20, h - 20);
    const Rgb photo = planePhoto(w, h);
    const std::vector<unsigned char> mask = boxMask(w, h, box);
    for (const NamedTexture& t : textures()) {
        const Rgb texture = rgbOfTexture(t.texture);
        const int period = patchLayoutForSide(std::min(texture.width, texture.height)).step;
        const LineSteps own = lineSteps(texture, RectT<int>(0, 0, texture.width, texture.height), period);
        for (int angle : {0, 90}) {
            SCOPED_TRACE(std::string(t.name) + " at " + std::to_string(angle));
            s_palvorineOpt options;
            options.angle = angle;
            const Rgb result = cover(photo, mask, texture, options);
            saveCovering(result, std::string("plane_") + t.name + "_" + std::to_string(angle));
            const LineSteps steps = lineSteps(result, box, period);
            // The texture's own lines, turned with it, are the measure's floor.
            const double columnFloor = angle == 0 ? own.worstColumn : own.worstRow;
            const double rowFloor = angle == 0 ? own.worstRow : own.worstColumn;
            EXPECT_LE(steps.worstColumn, std::max(t.lineLimit, columnFloor)) << "texture's own " << columnFloor;
            EXPECT_LE(steps.worstRow, std::max(t.lineLimit, rowFloor)) << "texture's own " << rowFloor;
            // Seams forced along the patches' edges recur with the grid: with them the worst
            // fold stood 1.25 to 1.3 times over the median one on the noise.
            EXPECT_LE(steps.worstColumnFold, 1.2);
            EXPECT_LE(steps.worstRowFold, 1.2);
            const std::string key = std::string(t.name) + "_" + std::to_string(angle);
            RecordProperty(key + "_columns", std::to_string(steps.worstColumn));
            RecordProperty(key + "_rows", std::to_string(steps.worstRow));
            RecordProperty(key + "_column_folds", std::to_string(steps.worstColumnFold));
            RecordProperty(key + "_row_folds", std::to_string(steps.worstRowFold));
        }
    }
}

TEST(CoverSeamTest, StripesLieFlatWithoutWarpingAndBendWithTheShadingWithIt)
{
    // The cylinder's rim is foreshortened: a stripe there covers fewer image rows than at its
    // crest. With warping 0 the relief is ignored and every stripe is equally wide.
    const int w = 640, h = 400;
    const double radius = 170.0;
    const Rgb photo = cylinderPhoto(w, h, radius, 7);
    const int top = int(std::lround((h - 1) / 2.0 - radius)) + 3, bottom = int(std::lround((h - 1) / 2.0 + radius)) - 3;
    const RectT<int> box(0, top, w, bottom);
    const std::vector<unsigned char> mask = boxMask(w, h, box);
    const Rgb texture = stripes(800, 600, 16);

    struct Case
    {
        float warping;
        const char* picture;
    };
    for (const Case& c : {Case{0.0f, "cylinder_stripes_flat"}, Case{1.0f, "cylinder_stripes_warped"},
                          Case{2.0f, "cylinder_stripes_warped_2"}}) {
        SCOPED_TRACE("warping " + std::to_string(c.warping));
        s_palvorineOpt options;
        options.warping = c.warping;
        const Rgb result = cover(photo, mask, texture, options);
        saveCovering(result, c.picture);
        // In the lit part and in the shadow: the crest's stripes against the rims'.
        for (int x : {w / 4, w - w / 8}) {
            const StripeBend bend = stripeBend(result, x, top, bottom);
            ASSERT_GE(bend.periods, 12u) << "column " << x;
            RecordProperty(std::string(c.picture) + "_rims_over_crest_" + std::to_string(x),
                           std::to_string(bend.upper / bend.crest) + " " + std::to_string(bend.lower / bend.crest));
            if (c.warping == 0.0f) {
                EXPECT_NEAR(bend.crest, 16.0, 0.5) << "column " << x;
                EXPECT_NEAR(bend.upper, 16.0, 0.5) << "column " << x;
                EXPECT_NEAR(bend.lower, 16.0, 0.5) << "column " << x;
            } else {
                EXPECT_LT(bend.upper, 0.8 * bend.crest) << "column " << x << ": the upper rim is not foreshortened";
                EXPECT_LT(bend.lower, 0.8 * bend.crest) << "column " << x << ": the lower rim is not foreshortened";
            }
        }
    }
}

TEST(CoverSeamTest, SmoothTextureOnADarkGradientStaysFreeOfSteps)
{
    // A bowl's shadow: half the selection lit, the other half a smooth gradient from black up
    // to a dark grey, under a texture that changes by less than a level per pixel. At the
    // default deepness the shadow is shaded down, not stepped: no two neighbours there differ
    // by more than two levels, in luma or in any channel.
    const int w = 400, h = 300;
    struct Case
    {
        const char* name;
        double shadowTop; // the gradient's brightest level
        double tone[3];   // the texture's red, green and blue against its grey
    };
    const Case cases[] = {
        {"neutral texture, shadow up to 20", 20.0, {1.03, 1.0, 0.97}},
        {"neutral texture, shadow up to 30", 30.0, {1.03, 1.0, 0.97}},
        {"warm texture, shadow up to 30", 30.0, {1.2, 0.85, 0.55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rgb photo(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double Y = x < w / 2 ? 160.0 : 5.0 + (c.shadowTop - 5.0) * (x - w / 2) / (w / 2 - 1.0);
                unsigned char* p = photo.at(x, y);
                p[0] = p[1] = p[2] = static_cast<unsigned char>(std::lround(Y));
            }
        Rgb texture(600, 600);
        for (int y = 0; y < texture.height; ++y)
            for (int x = 0; x < texture.width; ++x) {
                const double v = 150.0 + 40.0 * std::sin(x / 60.0) * std::cos(y / 45.0);
                for (int k = 0; k < 3; ++k)
                    texture.at(x, y)[k] = static_cast<unsigned char>(std::lround(v * c.tone[k]));
            }
        const Rgb result = cover(photo, std::vector<unsigned char>(std::size_t(w) * h, 255), texture, s_palvorineOpt());
        double worstLuma = 0;
        int worstChannel = 0;
        auto compare = [&](const unsigned char* a, const unsigned char* b) {
            worstLuma = std::max(worstLuma, std::abs(lumaOf(a) - lumaOf(b)));
            for (int k = 0; k < 3; ++k)
                worstChannel = std::max(worstChannel, std::abs(int(a[k]) - int(b[k])));
        };
        for (int y = 2; y < h - 2; ++y)
            for (int x = w / 2 + 2; x < w - 2; ++x) {
                compare(result.at(x, y), result.at(x + 1, y));
                compare(result.at(x, y), result.at(x, y + 1));
            }
        EXPECT_LE(worstLuma, 2.0);
        EXPECT_LE(worstChannel, 2);
        saveCovering(result, std::string("shadow_") + std::to_string(int(c.shadowTop)) + (c.tone[2] < 0.9 ? "_warm" : ""));
    }
}

TEST(CoverSeamTest, GalleryOfShapesAndTextures)
{
    // Pictures for a person to look at: a shaded sphere and a cylinder with a shadow, each
    // covered with every texture. The measures are the tests above; here each covering must
    // keep the light and shade (brighter source, brighter result).
    const int w = 640, h = 480;
    struct Shape
    {
        const char* name;
        Rgb photo;
        std::vector<unsigned char> mask;
    };
    const Shape shapes[] = {
        {"sphere", spherePhoto(w, h, 200.0), discMask(w, h, (w - 1) / 2.0, (h - 1) / 2.0, 200.0, false)},
        {"cylinder", cylinderPhoto(w, h, 170.0, 3),
         boxMask(w, h, RectT<int>(0, int((h - 1) / 2.0 - 167.0), w, int((h - 1) / 2.0 + 167.0)))},
    };
    // Besides the seam check's textures, smooth value noise and a checker.
    const unsigned char a[3] = {150, 110, 100}, b[3] = {83, 135, 147};
    struct Picture
    {
        const char* name;
        Rgb texture;
    };
    std::vector<Picture> pictures;
    for (const NamedTexture& t : textures())
        pictures.push_back({t.name, rgbOfTexture(t.texture)});
    pictures.push_back({"checker", checker(256, 256, 16, a, b)});
    for (const Shape& shape : shapes) {
        for (const Picture& t : pictures) {
            SCOPED_TRACE(std::string(shape.name) + " with " + t.name);
            const Rgb result = cover(shape.photo, shape.mask, t.texture, s_palvorineOpt());
            saveCovering(result, std::string(shape.name) + "_" + t.name);
            double bright = 0, dark = 0;
            int brightCount = 0, darkCount = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (shape.mask[std::size_t(y) * w + std::size_t(x)] != 255)
                        continue;
                    const double source = lumaOf(shape.photo.at(x, y));
                    if (source > 170.0) {
                        bright += lumaOf(result.at(x, y));
                        ++brightCount;
                    } else if (source < 90.0) {
                        dark += lumaOf(result.at(x, y));
                        ++darkCount;
                    }
                }
            ASSERT_GT(brightCount, 0);
            ASSERT_GT(darkCount, 0);
            EXPECT_GT(bright / brightCount, 1.5 * dark / darkCount);
        }
    }
}

} // namespace
} // namespace Nurvo::Test
