#include "kit/RawDevelopmentSteps.h"
#include "kit/RawMosaic.h"
#include "kit/RawReference.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/RawToneFunction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Matrix = Nurvo::MatrixDynamic<double>;
namespace FF = Nurvo::Document::FileFormat;

namespace {
namespace FujiDevelopmentTestFile {

// The geometry's, not the codecs' namespace of that name.
namespace Detail = Nurvo::Detail;

const Matrix kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};
const RawKit::Quantisation kTwelveBit = {{128, 131, 125}, 3900, 12};
const RawKit::Tone kIdentity = [](double x) { return x; };

using Demosaic = std::function<void(PixelPlane&, const QByteArray&, ProgressData*)>;

// Steps 5 to 17 of the development with the identity tone function; the 45-degree sensors turn
// their plane after the demosaicing.
PixelPlane developed(const RawKit::Mosaic& m, const Demosaic& demosaic, bool turn)
{
    PixelPlane plane = RawKit::planeOf(m);
    CameraSensor s;
    s.whiteLevel = kTwelveBit.white;
    s.blackLevels = kTwelveBit.black;
    s.cameraToPcs = Nurvo::Invert(kXyzToCamera);
    s.toneFunction = &raw_1d_identity::Get();
    // Balanced to the camera's response to the PCS white, as the calibration would.
    const std::vector<double> neutral = RawKit::cameraOf(kXyzToCamera, RawKit::greyXYZ(1.0));
    for (int k = 0; k < 3; ++k)
        s.whiteBalance[k] = float(neutral[1] / neutral[std::size_t(k)]);
    RawKit::developSteps(plane, s, [&](PixelPlane& p) {
        demosaic(p, m.pattern, nullptr);
        if (turn)
            FF::Turn45(p, nullptr);
    });
    return plane;
}

// The reference of a scene colour: its quantised samples back to linear, then developed.
RawKit::Rgb16 referenceOf(const RawKit::Colour& xyz)
{
    const std::vector<double> camera = RawKit::cameraOf(kXyzToCamera, xyz);
    std::vector<double> linear;
    for (int k = 0; k < 3; ++k)
        linear.push_back(kTwelveBit.linear(kTwelveBit.sample(camera[std::size_t(k)], k), k));
    return RawKit::develop(linear, Nurvo::Invert(kXyzToCamera), kIdentity);
}

std::vector<uint16_t> samplesOf(const PixelPlane& plane, Channel id)
{
    std::vector<uint16_t> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, out.data(),
            unsigned(plane.width() * int(sizeof(uint16_t))));
    return out;
}

// Twelve-bit samples of a dark grey are rounded apart per colour, so the reference itself is not
// quite neutral there: the developed site keeps the reference's differences between red, green
// and blue within 1/65535, i.e. the demosaicing adds no colour.
bool neutralAsReference(const std::vector<uint16_t> (&out)[3], std::size_t i, const RawKit::Rgb16& ref)
{
    const auto apart = [](int a, int b) { return a - b; };
    return std::abs(apart(out[0][i], out[1][i]) - apart(ref[0], ref[1])) <= 1 &&
           std::abs(apart(out[2][i], out[1][i]) - apart(ref[2], ref[1])) <= 1;
}

// Neutral patches of 48 x 48 sites through the 6 x 6 pattern: inside each patch, 12 sites in
// from its edges, the development equals the reference within 2/65535 and adds no colour.
TEST(FujiDevelopment, XTransNeutralPatchesDevelopToTheReference)
{
    const std::vector<double> levels = {0.01, 0.05, 0.12, 0.18, 0.35, 0.6};
    std::vector<RawKit::Colour> patches;
    for (double y : levels)
        patches.push_back(RawKit::greyXYZ(y));
    const int side = 48, columns = 3;
    const RawKit::Scene scene = RawKit::patchScene(patches, columns, side);
    const RawKit::Mosaic m = RawKit::mosaicOf(scene, kXyzToCamera, RawKit::Layout::SixBySix, kTwelveBit);
    const PixelPlane plane = developed(m, FF::FujiDeMosaic6x6, false);
    ASSERT_EQ(plane.width(), scene.width);
    ASSERT_EQ(plane.height(), scene.height);
    const std::vector<uint16_t> out[3] = {samplesOf(plane, Red), samplesOf(plane, Green), samplesOf(plane, Blue)};
    for (std::size_t p = 0; p < patches.size(); ++p) {
        const RawKit::Rgb16 ref = referenceOf(patches[p]);
        const int x0 = int(p % columns) * side, y0 = int(p / columns) * side;
        for (int y = y0 + 12; y < y0 + side - 12; ++y)
            for (int x = x0 + 12; x < x0 + side - 12; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(plane.width()) + std::size_t(x);
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_NEAR(out[k][i], ref[k], 2) << "patch " << p << " at " << x << "," << y << " channel " << k;
                ASSERT_TRUE(neutralAsReference(out, i, ref)) << "patch " << p << " at " << x << "," << y;
            }
    }
}

// The 45-degree sensors' output is turned, so their scenes are uniform greys: every site of the
// turned plane equals the reference within 2/65535 and adds no colour.
TEST(FujiDevelopment, SuperCcdAndExrGreyScenesDevelopToTheReference)
{
    struct Case
    {
        std::string name;
        RawKit::Layout layout;
        Demosaic demosaic;
    };
    const std::vector<Case> cases = {{"staggered", RawKit::Layout::Staggered, FF::FujiDeMosaic},
                                     {"EXR", RawKit::Layout::ExrPairs, FF::FujiDeMosaicEXR}};
    for (const Case& c : cases)
        for (double level : {0.01, 0.08, 0.18, 0.45}) {
            RawKit::Scene scene = RawKit::blankScene(40, 48);
            for (RawKit::Colour& xyz : scene.xyz)
                xyz = RawKit::greyXYZ(level);
            const RawKit::Mosaic m = RawKit::mosaicOf(scene, kXyzToCamera, c.layout, kTwelveBit);
            ASSERT_EQ(m.height, 24);
            const PixelPlane plane = developed(m, c.demosaic, true);
            ASSERT_EQ(plane.width(), 28) << c.name;
            ASSERT_EQ(plane.height(), 34) << c.name;
            const RawKit::Rgb16 ref = referenceOf(RawKit::greyXYZ(level));
            const std::vector<uint16_t> out[3] = {samplesOf(plane, Red), samplesOf(plane, Green),
                                                  samplesOf(plane, Blue)};
            for (std::size_t i = 0; i < out[0].size(); ++i) {
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_NEAR(out[k][i], ref[k], 2) << c.name << " " << level << " site " << i << " channel " << k;
                ASSERT_TRUE(neutralAsReference(out, i, ref)) << c.name << " " << level << " site " << i;
            }
        }
}

}  // namespace FujiDevelopmentTestFile
} // namespace
