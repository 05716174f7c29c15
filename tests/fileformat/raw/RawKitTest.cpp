/*
 * Tests the kit that the RAW tests build on: its synthetic scenes, mosaics, reference colours,
 * fuzz seeds and memory meter. A scene of XYZ colours goes through a camera matrix, a layout and a
 * quantisation to become sensor samples. These are then compared with the production colour
 * functors, with the kit's own arithmetic or with the bytes of a seed. The development test sends
 * a full-colour plane through the CameraSensor steps and expects the kit's separately computed
 * reference at each site. The helpers up front hold no state, so the tests can run in any order.
 */
#include "kit/RawFuzzSeeds.h"
#include "kit/RawMosaic.h"
#include "kit/RawReference.h"
#include "fileformat/raw/RawFormatTestSupport.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawToneFunction.h"
#include "fileformat/raw/SensorColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Matrix = Nurvo::MatrixDynamic<double>;

namespace FF = Nurvo::Document::FileFormat;

namespace {

// A plausible camera: XYZ to camera RGB.
const Matrix kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};

// A four-colour camera: XYZ to green, cyan, magenta, yellow.
const Matrix kXyzToGcmy = {{-0.3, 1.2, 0.05}, {-0.6, 0.9, 0.8}, {0.7, -0.1, 0.5}, {0.8, 0.4, -0.2}};

// The blacks differ per colour, so a mix-up of colour indices shows in the samples. White counts
// from the black level: full scale of colour 0 is 128 + 3900 = 4028, still under the 12-bit
// ceiling of 4095.
const RawKit::Quantisation kTwelveBit = {{128, 131, 125}, 3900, 12};

// Builds the functor afresh for each site, so no answer can depend on the sites asked before it.
template <class Functor>
int colourByCode(const QByteArray& pattern, unsigned x, unsigned y)
{
    return Functor(pattern)(x, y, 0);
}

// Gives the production code's answer for a site, to be held against the kit's own colourAt.
// Layouts without a case of their own fall to the plain SensorColor, so a new layout that needs
// another functor must get a case here.
int codeColour(RawKit::Layout layout, const QByteArray& pattern, unsigned x, unsigned y)
{
    switch (layout) {
    case RawKit::Layout::Staggered:
        return colourByCode<FF::SensorColor2>(pattern, x, y);
    case RawKit::Layout::ExrPairs:
        return colourByCode<FF::SensorColorEXR>(pattern, x, y);
    case RawKit::Layout::SixBySix:
        return colourByCode<FF::SensorColor6x6>(pattern, x, y);
    default:
        return colourByCode<FF::SensorColor>(pattern, x, y);
    }
}

// Returns one channel as packed rows, so site (x, y) is at y * width + x. Buffer and row stride
// are sized for two-byte samples: a plane 14 wide has rows of 28 bytes. The channel must exist in
// the plane, as its pointer is dereferenced unchecked.
std::vector<uint16_t> samplesOf(const PixelPlane& plane, Channel id)
{
    std::vector<uint16_t> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, out.data(),
            unsigned(plane.width() * int(sizeof(uint16_t))));
    return out;
}

} // namespace

// Holds three accounts of each site's colour against each other: the kit's colourAt, the
// production functor, and the channel of the plane in which the sample really lies.
TEST(RawKit, MosaicsFollowTheirPatterns)
{
    RawKit::Scene scene = RawKit::greyRamp(14, 12, 0.9);
    RawKit::addMarker(scene, {0.3, 0.2, 0.9});
    for (RawKit::Layout layout : RawKit::kLayouts) {
        // The matrix needs one row per colour of the layout, so the four-colour layouts take the
        // four-row matrix.
        const RawKit::Mosaic m = RawKit::mosaicOf(scene, RawKit::colourCountOf(layout) == 4 ? kXyzToGcmy : kXyzToCamera,
                                                  layout, {{64, 64, 64, 64}, 1000, 10});
        const PixelPlane plane = RawKit::planeOf(m);
        std::vector<std::vector<uint16_t>> channels;
        // The order of this walk gives channels[k] its meaning: it has to be colour k, the index
        // that colourAt returns.
        for (Channel id : plane.channelSet(FilterColor))
            channels.push_back(samplesOf(plane, id));
        // Must hold before the site loop, which runs over the channels found and would not notice
        // one that is absent.
        ASSERT_EQ(int(channels.size()), RawKit::colourCountOf(layout));
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const int c = RawKit::colourAt(layout, m.pattern, unsigned(x), unsigned(y));
                ASSERT_EQ(codeColour(layout, m.pattern, unsigned(x), unsigned(y)), c) << int(layout);
                const std::size_t i = std::size_t(y) * std::size_t(m.width) + std::size_t(x);
                // A site's sample lies in the channel of its colour and the other channels hold 0
                // there. With c = 1, channels[1][i] is the sample while channels[0][i] and
                // channels[2][i] are 0.
                for (std::size_t k = 0; k < channels.size(); ++k)
                    ASSERT_EQ(channels[k][i], int(k) == c ? m.samples[i] : 0) << int(layout) << " " << x << "," << y;
            }
    }
    // Every colour of a layout appears in it; quantisation clips to the bit depth.
    for (RawKit::Layout layout : RawKit::kLayouts) {
        std::vector<bool> seen(4, false);
        for (unsigned y = 0; y < 12; ++y)
            for (unsigned x = 0; x < 12; ++x)
                seen[std::size_t(RawKit::colourAt(layout, RawKit::patternOf(layout), x, y))] = true;
        for (int c = 0; c < RawKit::colourCountOf(layout); ++c)
            EXPECT_TRUE(seen[std::size_t(c)]) << int(layout) << " " << c;
    }
    // 128 + 2.0 * 3900 = 7928, which is cut to the largest 12-bit value.
    EXPECT_EQ(kTwelveBit.sample(2.0, 0), 4095);
    // 128 - 3900 is negative and must stop at 0 instead of wrapping round to a large unsigned
    // value.
    EXPECT_EQ(kTwelveBit.sample(-1.0, 0), 0);
    // Half of 3900 on top of colour 1's own black, which shows that white is a span above black
    // and not an absolute level.
    EXPECT_EQ(kTwelveBit.sample(0.5, 1), 131 + 1950);
}

// The 45-degree sensors pack two sensor rows into each plane row: the odd columns lie half a site
// lower, so plane site (x, y) sees scene row 2y at even x and 2y + 1 at odd x.
TEST(RawKit, StaggeredMosaicsPackTwoSensorRowsPerPlaneRow)
{
    // Every scene site its own grey, so a sample names the site it came from.
    RawKit::Scene scene = RawKit::blankScene(8, 12);
    // The 96 sites get greys from 0.01 to 0.96. The + 1 keeps the first site from being black, and
    // staying below 1 keeps the sites from clipping to a shared value.
    for (int y = 0; y < scene.height; ++y)
        for (int x = 0; x < scene.width; ++x)
            scene.at(x, y) = RawKit::greyXYZ((y * scene.width + x + 1) / 100.0);
    // With the identity matrix the camera values are the XYZ values themselves, so the expected
    // samples depend on the site and colour alone.
    const Matrix identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // A difference of 0.01 in a camera value is 100 codes here, so rounding cannot make
    // neighbouring sites look alike.
    const RawKit::Quantisation q = {{0, 0, 0}, 10000, 16};
    struct Case
    {
        RawKit::Layout layout;
        int height;
        std::array<int, 4> site; // plane x, y, scene x, y
    };
    // Site (7, 5) of a staggered plane is in an odd column, so it sees scene row 2 * 5 + 1 = 11,
    // the last one. The Bayer and six-by-six cases are unpacked: they keep all 12 rows and each
    // site sees its own scene position.
    const std::vector<Case> cases = {
        {RawKit::Layout::Staggered, 6, {0, 0, 0, 0}},  {RawKit::Layout::Staggered, 6, {1, 0, 1, 1}},
        {RawKit::Layout::Staggered, 6, {0, 1, 0, 2}},  {RawKit::Layout::Staggered, 6, {3, 2, 3, 5}},
        {RawKit::Layout::Staggered, 6, {7, 5, 7, 11}}, {RawKit::Layout::ExrPairs, 6, {5, 3, 5, 7}},
        {RawKit::Layout::ExrPairs, 6, {4, 3, 4, 6}},   {RawKit::Layout::BayerRGGB, 12, {3, 5, 3, 5}},
        {RawKit::Layout::SixBySix, 12, {6, 7, 6, 7}},
    };
    for (const Case& c : cases) {
        const RawKit::Mosaic m = RawKit::mosaicOf(scene, identity, c.layout, q);
        ASSERT_EQ(m.height, c.height) << int(c.layout);
        ASSERT_EQ(int(m.samples.size()), m.width * m.height);
        // The colour is looked up by plane site, but the light below by scene site. Using one pair
        // of coordinates for both would be right only for the unpacked layouts.
        const int colour = RawKit::colourAt(c.layout, m.pattern, unsigned(c.site[0]), unsigned(c.site[1]));
        const double seen = RawKit::cameraOf(identity, scene.at(c.site[2], c.site[3]))[std::size_t(colour)];
        EXPECT_EQ(m.samples[std::size_t(c.site[1] * m.width + c.site[0])], q.sample(seen, colour))
            << int(c.layout) << " at " << c.site[0] << "," << c.site[1];
    }
    // The staggered pattern has green on every other column of every row, red and blue alternating
    // between them, so each site's diagonal neighbours on the sensor are of the other kind.
    const QByteArray p = RawKit::patternOf(RawKit::Layout::Staggered);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x) {
            const int c = RawKit::colourAt(RawKit::Layout::Staggered, p, x, y);
            EXPECT_EQ(c == 1, x % 2 == 1) << x << "," << y;
            if (c != 1) {
                // Red is 0 and blue is 2, so 2 - c names the other of the two.
                EXPECT_EQ(RawKit::colourAt(RawKit::Layout::Staggered, p, x + 2, y), 2 - c) << x << "," << y;
            }
        }
}

// Runs the whole development chain once per orientation and compares every site with a reference
// worked out from the scene alone.
TEST(RawKit, FullColourPatchesDevelopToTheReferenceInEveryOrientation)
{
    std::vector<RawKit::Colour> patches = {RawKit::greyXYZ(0.02), RawKit::greyXYZ(0.18), RawKit::greyXYZ(0.6),
                                           RawKit::greyXYZ(0.9),  {0.35, 0.2, 0.05},     {0.2, 0.35, 0.1},
                                           {0.15, 0.1, 0.6},      {0.5, 0.45, 0.1}};
    RawKit::Scene scene = RawKit::patchScene(patches, 4, 6);
    const RawKit::Colour markerXYZ = {0.12, 0.3, 0.5};
    RawKit::addMarker(scene, markerXYZ);
    const Matrix cameraToPcs = Nurvo::Invert(kXyzToCamera);
    // Has to be the same curve as the sensor's toneFunction below, or reference and plane would
    // part at the tone step.
    const RawKit::Tone identity = [](double x) { return x; };

    // The reference of one scene site: the quantised samples back to linear, then developed.
    const auto referenceAt = [&](int x, int y) {
        // The reference passes through the same 12-bit rounding as the plane. The tolerance below
        // therefore has to cover only the arithmetic of the development, not the quantisation.
        const std::vector<double> camera = RawKit::cameraOf(kXyzToCamera, scene.at(x, y));
        std::vector<double> linear;
        for (int k = 0; k < 3; ++k)
            linear.push_back(kTwelveBit.linear(kTwelveBit.sample(camera[std::size_t(k)], k), k));
        return RawKit::develop(linear, cameraToPcs, identity);
    };

    for (unsigned short orientation = 1; orientation <= 8; ++orientation) {
        // Made anew for each orientation, because the steps below change the plane in place.
        PixelPlane plane = RawKit::fullColourPlane(scene, kXyzToCamera, kTwelveBit);
        CameraSensor s;
        s.whiteLevel = kTwelveBit.white;
        s.blackLevels = kTwelveBit.black;
        s.orientation = orientation;
        s.cameraToPcs = cameraToPcs;
        s.toneFunction = &raw_1d_identity::Get();
        // The levels and the tone function are set before the tables are built, and the tables are
        // built before the steps that use them.
        s.BuildLinearizationTable();
        s.BuildToneCurve();
        s.Linearize(plane, nullptr);
        CameraSensor::Rotate(plane, s.orientation);
        CameraSensor::ConvertToProPhotoRGB(plane, s.cameraToPcs, nullptr);
        // The tone curve is applied between the two ProPhoto conversions, and the sRGB gamma comes
        // last. Gamma is not linear, so moving it ahead of a matrix step would change the colours.
        CameraSensor::SetToneCurve(plane, s.toneTable, nullptr);
        CameraSensor::ConvertFromProPhotoRGB(plane, nullptr);
        CameraSensor::SetGamma(plane, ColorSpace_sRGB::Get().GammaFunction(), nullptr);

        // Orientations 5 to 8 swap rows and columns, so width and height change places.
        const bool turned = orientation >= 5;
        ASSERT_EQ(plane.width(), turned ? scene.height : scene.width);
        ASSERT_EQ(plane.height(), turned ? scene.width : scene.height);
        const std::vector<uint16_t> out[3] = {samplesOf(plane, Red), samplesOf(plane, Green), samplesOf(plane, Blue)};
        for (int y = 0; y < scene.height; ++y)
            for (int x = 0; x < scene.width; ++x) {
                // Walks the scene and maps each site forward to its place in the turned plane, so
                // the reference never has to be rotated itself.
                const auto to = RawKit::oriented(orientation, x, y, scene.width, scene.height);
                const std::size_t i = std::size_t(to[1]) * std::size_t(plane.width()) + std::size_t(to[0]);
                const RawKit::Rgb16 ref = referenceAt(x, y);
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_NEAR(out[k][i], ref[k], 2) << "orientation " << orientation << " at " << x << "," << y;
            }
        // The marker's colour is found exactly where the orientation puts its corner.
        const RawKit::Rgb16 marker = referenceAt(0, 0);
        const auto corner = RawKit::oriented(orientation, 0, 0, scene.width, scene.height);
        // The corner alone does not tell every orientation apart: 1 and 5 both leave it at the top
        // left. The second site, two along the top row, stays at (2, 0) in the first and goes to
        // (0, 2) in the second.
        const auto arm = RawKit::oriented(orientation, 2, 0, scene.width, scene.height);
        for (const auto& p : {corner, arm})
            EXPECT_NEAR(out[0][std::size_t(p[1]) * std::size_t(plane.width()) + std::size_t(p[0])], marker[0], 2)
                << orientation;
    }
}

// No colours are predicted here. The steps have to get through values and settings that make no
// sense, and still leave a 16-bit plane with full alpha.
TEST(RawKit, HostileSamplesThroughEveryStep)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Besides NaN and the infinities: values far outside any range, the 16-bit maximum as a float,
    // a subnormal (1e-40 is below the smallest normal float) and negative zero.
    const std::vector<float> hostile = {nan, inf, -inf, -1e30f, 1e30f, 65535.0f, 1e-40f, -0.0f};
    PixelPlane plane(ChannelSet({Red, Green, Blue, Alpha}), TypeF32, {int(hostile.size()), 1}, {});
    for (Channel id : {Red, Green, Blue})
        setData(*plane.channelWriteOnly(id), {0, 0, int(hostile.size()), 1}, hostile.data(),
                unsigned(hostile.size() * sizeof(float)));
    CameraSensor s;
    s.whiteLevel = 1;
    // The second black level lies far above the white level of 1, so the span between them is
    // negative.
    s.blackLevels = {0, 65535};
    s.cameraToPcs = Nurvo::Invert(kXyzToCamera);
    // An infinite gain and a zero gain, neither of which has a finite, non-zero inverse for
    // UnsetWhiteBalance to undo it with.
    s.whiteBalance[0] = inf;
    s.whiteBalance[1] = 0;
    s.BuildLinearizationTable();
    s.BuildToneCurve();
    s.Linearize(plane, nullptr);
    CameraSensor::SetWhiteBalance(plane, s.whiteBalance, nullptr);
    CameraSensor::UnsetWhiteBalance(plane, s.whiteBalance, nullptr);
    CameraSensor::AdjustToScale(plane, 1.5f, 0.5f + 0.5f);
    s.FixGreen(plane, nullptr);
    // Turns the plane of 8 by 1 into 1 by 8, so the remaining steps run over a single column.
    CameraSensor::Rotate(plane, 6);
    CameraSensor::ConvertToProPhotoRGB(plane, s.cameraToPcs, nullptr);
    CameraSensor::SetToneCurve(plane, s.toneTable, nullptr);
    CameraSensor::ConvertFromProPhotoRGB(plane, nullptr);
    CameraSensor::SetGamma(plane, ColorSpace_sRGB::Get().GammaFunction(), nullptr);
    // The plane began as TypeF32. It has to be 16-bit by now, which is also the sample size that
    // samplesOf reads below.
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU16);
    for (uint16_t a : samplesOf(plane, Alpha))
        EXPECT_EQ(a, 65535);
}

// The kit seeds the demosaicing fuzz target with its mosaics of the Fuji layouts: patches, a ramp,
// step edges and the marker, at 12 and 14 bits. Each seed carries its mosaic exactly: the header,
// the pattern, and every site's sample in the channel of its colour with the others 0.
TEST(RawKit, WritesDemosaicFuzzSeeds)
{
    RawKit::Scene patches = RawKit::patchScene({RawKit::greyXYZ(0.05), RawKit::greyXYZ(0.5), {0.35, 0.2, 0.05},
                                                {0.15, 0.1, 0.6}},
                                               2, 12);
    RawKit::addMarker(patches, {0.3, 0.2, 0.9});
    const std::vector<std::pair<QString, RawKit::Scene>> scenes = {
        {"patches", patches}, {"ramp", RawKit::greyRamp(30, 20, 0.9)}, {"steps", RawKit::greySteps(26, 18, 3, 0.1, 0.8)}};
    // Full scale fits both depths: 131 + 3900 = 4031 is under 4095, and 520 + 15800 = 16320 is
    // under 16383.
    const std::vector<std::pair<QString, RawKit::Quantisation>> depths = {{"12", kTwelveBit},
                                                                          {"14", {{512, 500, 520}, 15800, 14}}};
    std::vector<std::pair<QString, QByteArray>> seeds;
    for (RawKit::Layout layout : {RawKit::Layout::Staggered, RawKit::Layout::ExrPairs, RawKit::Layout::SixBySix})
        for (const auto& [sceneName, scene] : scenes)
            for (const auto& [depthName, q] : depths) {
                const RawKit::Mosaic m = RawKit::mosaicOf(scene, kXyzToCamera, layout, q);
                const QByteArray seed = RawKit::demosaicSeedOf(m, q.white);
                // Six header bytes come before the pattern, and the samples follow it at six bytes
                // a site: three channels of two bytes.
                const int head = 6 + m.pattern.size();
                ASSERT_EQ(seed.size(), head + m.width * m.height * 6);
                // Plain char may be signed, and a byte of 0x80 or more would then turn negative
                // and spoil the joined values below.
                const auto byte = [&](int i) { return int(static_cast<unsigned char>(seed[i])); };
                EXPECT_EQ(byte(0), RawKit::demosaicRoutineOf(layout));
                // Width and height have one byte each, so a scene for these seeds may not give a
                // mosaic of more than 255 sites either way.
                EXPECT_EQ(byte(1), m.width);
                EXPECT_EQ(byte(2), m.height);
                // Low byte first: 3900 is stored as 60, then 15, as 15 * 256 + 60 = 3900.
                EXPECT_EQ(byte(3) | (byte(4) << 8), int(q.white));
                EXPECT_EQ(seed.mid(6, m.pattern.size()), m.pattern);
                for (int y = 0; y < m.height; ++y)
                    for (int x = 0; x < m.width; ++x) {
                        const int c = RawKit::colourAt(layout, m.pattern, unsigned(x), unsigned(y));
                        for (int k = 0; k < 3; ++k) {
                            // Sites run row by row with their three channels side by side. In a
                            // mosaic 30 wide, channel 1 of site (2, 1) starts at head + ((30 + 2)
                            // * 3 + 1) * 2 = head + 194.
                            const int at = head + ((y * m.width + x) * 3 + k) * 2;
                            ASSERT_EQ(byte(at) | (byte(at + 1) << 8),
                                      k == c ? m.samples[std::size_t(y * m.width + x)] : 0);
                        }
                    }
                seeds.emplace_back(QString("%1-%2-%3").arg(RawKit::demosaicRoutineOf(layout)).arg(sceneName, depthName),
                                   seed);
            }
    // Reached only if no ASSERT above failed, so a seed with a wrong size or sample keeps the
    // whole set from being written.
    EXPECT_TRUE(RawKit::writeSeeds(QStringLiteral(RAW_KIT_CORPUS_DIR), seeds));
    // The target reads Fuji mosaics only.
    const RawKit::Mosaic bayer = RawKit::mosaicOf(patches, kXyzToCamera, RawKit::Layout::BayerRGGB, kTwelveBit);
    EXPECT_THROW(RawKit::demosaicSeedOf(bayer, 4095), std::invalid_argument);
}

// The hostile files' memory bound counts what the code in the child takes, in every preset: under
// the sanitizers too, where peak resident memory is mostly their own shadow and quarantine.
TEST(RawKit, MemoryBoundCountsWhatTheChildTakes)
{
    // One size well under the bound of 256 MiB and one over it.
    for (const int megabytes : {16, 320}) {
        SCOPED_TRACE(megabytes);
        // The child's exit code: the mebibytes counted, up to 255.
        const int counted = RawKit::inForkedChild([&] {
            // Made before the block, so that the block counts as growth from this point.
            const RawKit::PeakMemory memory;
            {
                // Filling with ones touches the pages, which makes them resident, and the volatile
                // read keeps the block from being optimised away. It is freed before the meter is
                // read, so only a true peak still shows it.
                std::vector<unsigned char> block(std::size_t(megabytes) << 20, 1);
                volatile unsigned char sink = block[block.size() / 2];
                (void)sink;
            }
            // An exit status carries just eight bits, so 320 unclamped would arrive as 64.
            return int(std::min<std::size_t>(memory.bytes() >> 20, 255));
        });
        // The kernel's resident counters lag by some hundred pages (per-CPU batches, a peak updated
        // lazily), so the resident count may fall a little short of the block.
        constexpr int kCounterSlack = 2;
        // Asks for at least 14 in the small case and, as 318 is clamped, for 255 in the large one.
        // The -1 of a failed fork stops the test here too.
        ASSERT_GE(counted, std::min(megabytes - kCounterSlack, 255));
        if (std::size_t(megabytes) << 20 > RawKit::kMemoryBound)
            EXPECT_EQ(counted, 255);
        else
            EXPECT_LT(std::size_t(counted) << 20, RawKit::kMemoryBound);
    }
}
