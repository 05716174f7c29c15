#include "kit/RawMosaic.h"
#include "kit/RawReference.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/CameraSensor.h"
#include "fileformat/raw/RawToneFunction.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Matrix = Nurvo::MatrixDynamic<double>;

namespace {

const Matrix kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};
const RawKit::Quantisation kTwelveBit = {{128, 131, 125}, 3900, 12};
constexpr int kPatch = 48;
constexpr int kInset = 12;

std::vector<uint16_t> samplesOf(const PixelPlane& plane, Channel id)
{
    std::vector<uint16_t> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, out.data(),
            unsigned(plane.width() * int(sizeof(uint16_t))));
    return out;
}

// A record as a reader leaves it before the development: levels, matrices, pattern and type.
void prepare(CameraSensor& s, const RawKit::Mosaic& m)
{
    s.whiteLevel = kTwelveBit.white;
    s.blackLevels = kTwelveBit.black;
    s.colorCount = 3;
    s.colorMatrix1 = kXyzToCamera;
    s.colorMatrix2 = kXyzToCamera;
    s.cfaPattern = m.pattern;
    s.mosaicType = 5;
    s.toneFunction = &raw_1d_identity::Get();
}

} // namespace

// Every patch of a Bayer mosaic, in each of the four phases, develops to the reference of its
// quantised camera colour, away from the patch edges where the interpolation mixes patches.
TEST(RawDevelopment, BayerPatchesDevelopToTheReference)
{
    const std::vector<RawKit::Colour> patches = {
        RawKit::greyXYZ(0.02), RawKit::greyXYZ(0.18), RawKit::greyXYZ(0.45), {0.35, 0.2, 0.05},
        {0.2, 0.35, 0.1},      {0.15, 0.1, 0.5},      {0.4, 0.38, 0.1},      {0.06, 0.05, 0.02}};
    const RawKit::Scene scene = RawKit::patchScene(patches, 4, kPatch);
    const RawKit::Tone identity = [](double x) { return x; };
    for (RawKit::Layout layout : {RawKit::Layout::BayerRGGB, RawKit::Layout::BayerGRBG, RawKit::Layout::BayerGBRG,
                                  RawKit::Layout::BayerBGGR}) {
        const RawKit::Mosaic m = RawKit::mosaicOf(scene, kXyzToCamera, layout, kTwelveBit);
        PixelPlane plane = RawKit::planeOf(m);
        CameraSensor s;
        prepare(s, m);
        s.Develop(plane, nullptr);
        ASSERT_EQ(plane.width(), scene.width);
        ASSERT_EQ(plane.height(), scene.height);
        ASSERT_EQ(plane.channelType(ChannelNone), TypeU16);
        const std::vector<uint16_t> out[3] = {samplesOf(plane, Red), samplesOf(plane, Green), samplesOf(plane, Blue)};
        for (std::size_t p = 0; p < patches.size(); ++p) {
            const std::vector<double> camera = RawKit::cameraOf(kXyzToCamera, patches[p]);
            std::vector<double> linear;
            for (int k = 0; k < 3; ++k)
                linear.push_back(kTwelveBit.linear(kTwelveBit.sample(camera[std::size_t(k)], k), k));
            const RawKit::Rgb16 ref = RawKit::develop(linear, s.cameraToPcs, identity);
            const int x0 = int(p % 4) * kPatch, y0 = int(p / 4) * kPatch;
            for (int y = y0 + kInset; y < y0 + kPatch - kInset; ++y)
                for (int x = x0 + kInset; x < x0 + kPatch - kInset; ++x)
                    for (std::size_t k = 0; k < 3; ++k)
                        ASSERT_NEAR(out[k][std::size_t(y) * std::size_t(scene.width) + std::size_t(x)], ref[k], 2)
                            << "layout " << int(layout) << " patch " << p << " site " << x << "," << y;
        }
    }
}
