/*
 * Runs RAW development and its demosaicing steps on synthetic mosaics and compares the planes with
 * a reference, with the one-thread result or with the raw input. For a whole development a kit
 * mosaic becomes a plane, prepare fills a CameraSensor and Develop then rewrites the plane in
 * place. The demosaicing routines also work in place, so a plane or copy needed for comparison is
 * made separately. The worker thread count is global state: tests that change it set it back to 0
 * afterwards.
 */
#include "RawDemosaicTestSupport.h"
#include "RawPlaneTestSupport.h"
#include "kit/RawMosaic.h"
#include "kit/RawReference.h"

#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/RawToneFunction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Matrix = Nurvo::MatrixDynamic<double>;
using RawDemosaicTest::noiseAt;

namespace {
namespace RawDevelopmentTestFile {

// One row per camera colour and one column per XYZ component, hence three rows here and four in
// the matrix below.
const Matrix kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};
const Matrix kXyzToGcmy = {{-0.3, 1.2, 0.05}, {-0.6, 0.9, 0.8}, {0.7, -0.1, 0.5}, {0.8, 0.4, -0.2}};
// The black levels differ from colour to colour, so a level taken from the wrong channel shifts
// the result.
const RawKit::Quantisation kTwelveBit = {{128, 131, 125, 129}, 3900, 12};
constexpr int kPatch = 48;
// Leaves the middle 24 by 24 pixels of a 48-pixel patch to be compared.
constexpr int kInset = 12;

// Rows are packed without padding, so pixel (x, y) is at y * width + x. The channel must already
// hold 16-bit samples, because both the buffer and the row stride in bytes assume that size.
std::vector<uint16_t> samplesOf(const PixelPlane& plane, Channel id)
{
    std::vector<uint16_t> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, out.data(),
            unsigned(plane.width() * int(sizeof(uint16_t))));
    return out;
}

// The mosaic type a reader gives each layout of the kit.
int mosaicTypeOf(RawKit::Layout layout)
{
    switch (layout) {
    case RawKit::Layout::FourColour: return 1;
    case RawKit::Layout::Staggered: return 2;
    case RawKit::Layout::ExrPairs: return 3;
    case RawKit::Layout::SixBySix: return 4;
    default: return 5;
    }
}

// A record as a reader leaves it before the development: levels, matrices, pattern and type.
void prepare(CameraSensor& s, const RawKit::Mosaic& m)
{
    const int colours = RawKit::colourCountOf(m.layout);
    s.whiteLevel = kTwelveBit.white;
    // Copies as many levels as there are colours: three for a Bayer mosaic, where the fourth stays
    // unused, and four for a four-colour one.
    s.blackLevels.assign(kTwelveBit.black.begin(), kTwelveBit.black.begin() + colours);
    s.colorCount = uint32_t(colours);
    s.colorMatrix1 = colours == 4 ? kXyzToGcmy : kXyzToCamera;
    // With both matrices equal, a weighted mean of the two is the same matrix whatever the
    // weights.
    s.colorMatrix2 = s.colorMatrix1;
    s.cfaPattern = m.pattern;
    s.mosaicType = uint32_t(mosaicTypeOf(m.layout));
    // An identity curve keeps the output linear, which the reference in the patch test also
    // assumes.
    s.toneFunction = &raw_1d_identity::Get();
}

// Every channel of every pixel, as bytes.
std::vector<uint8_t> bytesOf(const PixelPlane& plane)
{
    // Channels follow one another in channel-set order. Comparing bytes is stricter than comparing
    // floats: 0.0 and -0.0 differ, and equal not-a-number patterns match.
    std::vector<uint8_t> out;
    for (Channel id : plane.channelSet(FilterAll)) {
        // Developed planes hold 16-bit samples and demosaiced ones 32-bit floats, so the sample
        // size is read per channel.
        const int size = plane.channelType(id) == TypeU16 ? 2 : 4;
        std::vector<uint8_t> channel(std::size_t(plane.width()) * std::size_t(plane.height()) * std::size_t(size));
        getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, channel.data(),
                unsigned(plane.width() * size));
        out.insert(out.end(), channel.begin(), channel.end());
    }
    return out;
}

// Runs f with the given number of worker threads, then gives the machine's count back.
template <class F>
auto onThreads(int threads, const F& f)
{
    setWorkerThreads(threads);
    // The work has to finish before the count is reset, so its result is held in a variable
    // instead of being returned directly.
    auto result = f();
    setWorkerThreads(0);
    return result;
}

// Every patch of a Bayer mosaic, in each of the four phases, develops to the reference of its
// quantised camera colour, away from the patch edges where the interpolation mixes patches.
TEST(RawDevelopment, BayerPatchesDevelopToTheReference)
{
    const std::vector<RawKit::Colour> patches = {
        RawKit::greyXYZ(0.02), RawKit::greyXYZ(0.18), RawKit::greyXYZ(0.45), {0.35, 0.2, 0.05},
        {0.2, 0.35, 0.1},      {0.15, 0.1, 0.5},      {0.4, 0.38, 0.1},      {0.06, 0.05, 0.02}};
    // Eight patches, four to a row, make two rows of patches.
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
        // samplesOf reads two bytes per sample, so the type has to be settled before the channels
        // are fetched. The size checks above likewise guard the indexing by scene.width below.
        ASSERT_EQ(plane.channelType(ChannelNone), TypeU16);
        const std::vector<uint16_t> out[3] = {samplesOf(plane, Red), samplesOf(plane, Green), samplesOf(plane, Blue)};
        for (std::size_t p = 0; p < patches.size(); ++p) {
            const std::vector<double> camera = RawKit::cameraOf(kXyzToCamera, patches[p]);
            // The reference goes through the same rounding to sensor counts as the mosaic did: the
            // camera value is quantised first and then made linear. The tolerance of 2 therefore
            // need not absorb the quantisation error.
            std::vector<double> linear;
            for (int k = 0; k < 3; ++k)
                linear.push_back(kTwelveBit.linear(kTwelveBit.sample(camera[std::size_t(k)], k), k));
            // cameraToPcs is read after Develop because prepare does not set it. Reference and
            // development thus share this matrix, and the test does not judge it separately.
            const RawKit::Rgb16 ref = RawKit::develop(linear, s.cameraToPcs, identity);
            // Patch 5 is in column 1 of row 1, so x0 and y0 are both 48 and the compared pixels
            // run from 60 to 83 each way.
            const int x0 = int(p % 4) * kPatch, y0 = int(p / 4) * kPatch;
            for (int y = y0 + kInset; y < y0 + kPatch - kInset; ++y)
                for (int x = x0 + kInset; x < x0 + kPatch - kInset; ++x)
                    for (std::size_t k = 0; k < 3; ++k)
                        ASSERT_NEAR(out[k][std::size_t(y) * std::size_t(scene.width) + std::size_t(x)], ref[k], 2)
                            << "layout " << int(layout) << " patch " << p << " site " << x << "," << y;
        }
    }
}

// Bands of rows on several threads give the planes of the one stream, byte for byte: the
// demosaicing alone on noise, at heights around the band edges, and whole developments of kit
// mosaics.
TEST(RawDevelopment, ThreadsGiveTheOneStreamsPlanes)
{
    struct Routine
    {
        RawKit::Layout layout;
        std::function<void(PixelPlane&, const QByteArray&)> run;
    };
    const std::vector<Routine> routines = {
        {RawKit::Layout::BayerRGGB, [](PixelPlane& p, const QByteArray& b) { CameraSensor::DeMosaic(p, b, nullptr); }},
        {RawKit::Layout::BayerGBRG, [](PixelPlane& p, const QByteArray& b) { CameraSensor::DeMosaic(p, b, nullptr); }},
        {RawKit::Layout::FourColour,
         [](PixelPlane& p, const QByteArray& b) { CameraSensor::GCMYDeMosaic(p, b, nullptr); }},
    };
    for (const Routine& r : routines)
        for (int height : {64, 65, 97, 130, 203}) {
            // Builds a new plane on each call, since the routine overwrites its input and a second
            // run on the same plane would start from demosaiced values. noiseAt is repeatable, so
            // the inputs are identical.
            const auto demosaiced = [&] {
                PixelPlane plane = RawDemosaicTest::mosaicPlane(r.layout, 37, height, noiseAt);
                r.run(plane, RawKit::patternOf(r.layout));
                return bytesOf(plane);
            };
            const std::vector<uint8_t> one = onThreads(1, demosaiced);
            for (int threads : {2, 3})
                ASSERT_EQ(onThreads(threads, demosaiced), one)
                    << "layout " << int(r.layout) << " height " << height << " threads " << threads;
        }

    RawKit::Scene scene = RawKit::greySteps(90, 160, 5, 0.1, 0.6);
    RawKit::addMarker(scene, {0.3, 0.2, 0.6});
    for (RawKit::Layout layout : RawKit::kLayouts) {
        // The matrix needs as many rows as the layout has colours, the same choice prepare makes
        // for the sensor record.
        const RawKit::Mosaic m =
            RawKit::mosaicOf(scene, RawKit::colourCountOf(layout) == 4 ? kXyzToGcmy : kXyzToCamera, layout, kTwelveBit);
        // The sensor record is made anew along with the plane, so nothing left in it by one
        // development can reach the next.
        const auto developed = [&] {
            PixelPlane plane = RawKit::planeOf(m);
            CameraSensor s;
            prepare(s, m);
            s.Develop(plane, nullptr);
            return bytesOf(plane);
        };
        const std::vector<uint8_t> one = onThreads(1, developed);
        for (int threads : {2, 3})
            ASSERT_EQ(onThreads(threads, developed), one) << "layout " << int(layout) << " threads " << threads;
    }
}

// A cancel ends a routine with the format error and closes its progress task; every row is then
// either as the whole stream gives it or still raw, and as many rows are demosaiced as steps were
// counted, plus the one whose step saw the cancel: on one thread the first rows, on three a few
// rows of every band.
TEST(RawDevelopment, CancelKeepsTheRowsWritten)
{
    struct Case
    {
        RawKit::Layout layout;
        // after is the number of reported steps at which the cancel is raised.
        int threads, width, height, after;
    };
    const std::vector<Case> cases = {
        {RawKit::Layout::BayerGRBG, 1, 20, 16, 1},   {RawKit::Layout::BayerGRBG, 1, 20, 16, 5},
        {RawKit::Layout::BayerGRBG, 1, 20, 16, 12},  {RawKit::Layout::FourColour, 1, 10, 12, 1},
        {RawKit::Layout::FourColour, 1, 10, 12, 7},  {RawKit::Layout::BayerGRBG, 3, 21, 160, 70},
        {RawKit::Layout::FourColour, 3, 21, 160, 70},
    };
    for (const Case& c : cases) {
        const QByteArray pattern = RawKit::patternOf(c.layout);
        const auto run = [&](PixelPlane& plane, ProgressData* progress) {
            if (c.layout == RawKit::Layout::FourColour)
                CameraSensor::GCMYDeMosaic(plane, pattern, progress);
            else
                CameraSensor::DeMosaic(plane, pattern, progress);
        };
        // An uncancelled run gives the finished rows, and an untouched mosaic below gives the raw
        // ones. Each row of the cancelled plane has to match one of these two.
        PixelPlane reference = RawDemosaicTest::mosaicPlane(c.layout, c.width, c.height, noiseAt);
        run(reference, nullptr);
        const RawDemosaicTest::Sites full = RawDemosaicTest::sitesOf(reference);
        const RawDemosaicTest::Sites raw =
            RawDemosaicTest::sitesOf(RawDemosaicTest::mosaicPlane(c.layout, c.width, c.height, noiseAt));

        PixelPlane plane = RawDemosaicTest::mosaicPlane(c.layout, c.width, c.height, noiseAt);
        RawDemosaicTest::CancelAfter progress(c.after);
        setWorkerThreads(c.threads);
        // failureOf hands the error back as text, so control returns here and the thread count can
        // be reset before any check.
        const QString failure = RawPlaneTest::failureOf([&] { run(plane, &progress); });
        setWorkerThreads(0);
        const std::string name = "layout " + std::to_string(int(c.layout)) + ", " + std::to_string(c.threads) +
                                 " threads, cancel after " + std::to_string(c.after);
        EXPECT_EQ(failure, "Canceled by user") << name;
        EXPECT_EQ(progress.isolationDepth(), 0) << name;
        const RawDemosaicTest::Sites out = RawDemosaicTest::sitesOf(plane);
        int demosaiced = 0;
        for (int y = 0; y < c.height; ++y) {
            // A row takes width * colours floats: at 20 wide with three colours, row 2 is values
            // 120 to 179.
            const auto rowOf = [&](const RawDemosaicTest::Sites& s) {
                return std::vector<float>(s.values.begin() + std::ptrdiff_t(y) * c.width * s.colours,
                                          s.values.begin() + std::ptrdiff_t(y + 1) * c.width * s.colours);
            };
            const std::vector<float> got = rowOf(out);
            // A raw row holds 0 in the colours its sites did not measure, which is what tells it
            // from a finished one on noise input.
            const bool done = got == rowOf(full);
            if (done) {
                ++demosaiced;
            } else {
                ASSERT_EQ(got, rowOf(raw)) << name << " row " << y;
            }
            if (c.threads == 1) {
                // One thread works from the top down: with after = 5, rows 0 to 5 are finished and
                // row 6 onwards is still raw.
                ASSERT_EQ(done, y <= c.after) << name << " row " << y;
            }
        }
        // With three threads the finished rows are spread over the bands, so only their total is
        // fixed: 71 for after = 70.
        EXPECT_EQ(demosaiced, c.after + 1) << name;
    }
}

// Random small planes with random patterns, of either routine, with samples a damaged file can
// hold: nothing is read or written outside the plane (the sanitizer builds see to that), planes
// too small for a routine stay as they were, and Bayer patterns keep their raw values with
// nothing negative.
TEST(RawDevelopment, HostileShapesRunClean)
{
    // The fixed seed gives the same sequence on each run, so the round number in a failure message
    // identifies the case. Adding, removing or reordering a draw changes the rounds that follow.
    std::mt19937 rng(95);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), -1.0f, 1e30f, 0.0f};
    for (int round = 0; round < 400; ++round) {
        const int width = 1 + int(rng() % 20), height = 1 + int(rng() % 20);
        const bool fourColour = rng() % 2;
        const bool kitPattern = rng() % 2;
        // A random pattern brings hostile values with it, so a round with ordinary values is sure
        // to have a kit pattern. The value checks at the end depend on this.
        const bool hostileValues = !kitPattern || rng() % 2;
        const RawKit::Layout layout =
            fourColour ? RawKit::Layout::FourColour : RawDemosaicTest::kBayerLayouts[rng() % 4];
        QByteArray pattern = RawKit::patternOf(layout);
        if (!kitPattern) {
            // The length runs from 0 to 19, so empty and odd-sized patterns occur. About half the
            // bytes are colour numbers 0 to 3 and the rest can be any byte.
            pattern = QByteArray(int(rng() % 20), '\0');
            for (char& b : pattern)
                b = char(rng() % 2 ? rng() % 4 : rng());
        }
        const uint32_t seed = rng();
        const auto value = [&](int x, int y, int k) {
            // The value depends only on site, colour and seed. About one in seven is special: h =
            // 21 picks entry 3, which is -1. An ordinary one such as h = 1234 gives 0.234, so
            // ordinary values are never negative.
            const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (uint32_t(k) * 83492791u) ^ seed;
            if (hostileValues && h % 7 == 0)
                return specials[(h / 7) % 6];
            return float(h % 1000u) / 1000.0f;
        };
        // Samples are laid out by the kit's layout even when the pattern passed to the routine is
        // random, so the two can disagree.
        PixelPlane plane = RawDemosaicTest::mosaicPlane(layout, width, height, value);
        const RawDemosaicTest::Sites before = RawDemosaicTest::sitesOf(plane);
        if (fourColour)
            CameraSensor::GCMYDeMosaic(plane, pattern, nullptr);
        else
            CameraSensor::DeMosaic(plane, pattern, nullptr);
        const RawDemosaicTest::Sites out = RawDemosaicTest::sitesOf(plane);
        const std::string where = std::to_string(width) + " x " + std::to_string(height) + " round " +
                                  std::to_string(round);
        // Width 1 is too small for either routine, while the minimum height of 8 applies to the
        // Bayer one alone.
        if (width < 2 || (!fourColour && height < 8)) {
            // Bit for bit, which not-a-number samples are too.
            ASSERT_EQ(std::memcmp(out.values.data(), before.values.data(), out.values.size() * sizeof(float)), 0)
                << where;
            continue;
        }
        // Past this point the round is a Bayer plane with ordinary values and a kit pattern, which
        // colourAt needs to tell the measured colour of a site.
        if (fourColour || hostileValues)
            continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int c = RawKit::colourAt(layout, pattern, unsigned(x), unsigned(y));
                // Exact equality: the measured sample must pass through unchanged, with only the
                // other two colours filled in.
                ASSERT_EQ(out.at(x, y, c), before.at(x, y, c)) << where;
                // The input has no negative values, so one found here could come only from the
                // interpolation.
                for (int k = 0; k < 3; ++k)
                    ASSERT_GE(out.at(x, y, k), 0.0f) << where;
            }
    }
}

}  // namespace RawDevelopmentTestFile
} // namespace
