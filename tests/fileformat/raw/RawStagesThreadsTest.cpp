// The per-sample development stages on one, two and three worker threads: every plane comes
// out sample for sample (bit for bit) as on one, over plane sizes that end inside tiles and
// planes of more tiles than one exchange moves; a full tile of one value comes out as the same
// value does in a varying tile; a cancel ends each stage with its error and a monotone progress.
#include "RawDemosaicTestSupport.h"
#include "RawPlaneTestSupport.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawToneFunction.h"
#include "fileformat/raw/RawToneTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using Matrix = CameraSensor::Matrix;

namespace {
namespace RawStagesThreadsTestFile {

// The input of the stage's uniform-tile check: the top-left 128 x 64 samples (two full tiles
// on the larger planes) and the last sample hold this value.
constexpr float kFlat = 0.37f;
constexpr uint16_t kFlat16 = 1234;

struct Stage
{
    const char* name;
    ChannelSet set;
    ChannelType type;
    std::function<void(PixelPlane&, ProgressData*)> run;
};

Matrix matrixOf(int rows, int columns, const std::vector<double>& values)
{
    Matrix m(Nurvo::Detail::SizeT<int>(columns, rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            m(r, c) = values[std::size_t(r * columns + c)];
    return m;
}

const raw_1d_table& toneTable()
{
    static raw_1d_table table(4096);
    static const bool built = (table.Initialize(raw_tone_curve_acr3_default::Get()), true);
    (void)built;
    return table;
}

// A sensor with a bent linearisation table, a white level and a black per colour.
CameraSensor& levels()
{
    static CameraSensor c;
    static const bool built = [] {
        c.whiteLevel = 4095;
        c.blackLevels = {64, 70, 58, 61};
        for (uint32_t i = 0; i < 4096; ++i)
            c.linearizationTable.push_back(uint32_t(std::lround(4095.0 * std::pow(i / 4095.0, 1.3))));
        c.BuildLinearizationTable();
        return true;
    }();
    (void)built;
    return c;
}

CameraSensor& green()
{
    static CameraSensor c;
    c.cameraToPcs = matrixOf(3, 3, {0.61, 0.25, 0.1, 0.28, 0.69, 0.03, 0.02, 0.11, 0.71});
    return c;
}

const float kFactors[4] = {2.1f, 1.0f, 1.7f, 0.93f};
const ChannelSet kRgb({Red, Green, Blue});
const ChannelSet kRgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
const ChannelSet kGcmy({Green, Cyan, Magenta, Yellow});

const std::vector<Stage>& stages()
{
    static const std::vector<Stage> list = {
        {"linearise 16-bit", kRgb, TypeU16, [](PixelPlane& p, ProgressData* g) { levels().Linearize(p, g); }},
        {"linearise float", kGcmy, TypeF32, [](PixelPlane& p, ProgressData* g) { levels().Linearize(p, g); }},
        {"white balance", kRgb, TypeF32,
         [](PixelPlane& p, ProgressData* g) { CameraSensor::SetWhiteBalance(p, kFactors, g); }},
        {"white balance undone", kGcmy, TypeF32,
         [](PixelPlane& p, ProgressData* g) { CameraSensor::UnsetWhiteBalance(p, kFactors, g); }},
        {"green fix", kRgb, TypeF32, [](PixelPlane& p, ProgressData* g) { green().FixGreen(p, g); }},
        {"to ProPhoto, 3 colours", kRgb, TypeF32,
         [](PixelPlane& p, ProgressData* g) {
             CameraSensor::ConvertToProPhotoRGB(
                 p, matrixOf(3, 3, {0.61, 0.25, 0.1, 0.28, 0.69, 0.03, 0.02, 0.11, 0.71}), g);
         }},
        {"to ProPhoto, 4 colours", kGcmy, TypeF32,
         [](PixelPlane& p, ProgressData* g) {
             CameraSensor::ConvertToProPhotoRGB(
                 p, matrixOf(3, 4, {0.3, 0.2, 0.4, 0.1, 0.35, 0.3, 0.1, 0.25, 0.05, 0.1, 0.5, 0.2}), g);
         }},
        {"tone curve", kRgba, TypeF32,
         [](PixelPlane& p, ProgressData* g) { CameraSensor::SetToneCurve(p, toneTable(), g); }},
        {"from ProPhoto", kRgb, TypeF32,
         [](PixelPlane& p, ProgressData* g) { CameraSensor::ConvertFromProPhotoRGB(p, g); }},
        {"gamma", kRgba, TypeF32,
         [](PixelPlane& p, ProgressData* g) {
             CameraSensor::SetGamma(p, ColorSpace_sRGB::Get().GammaFunction(), g);
         }},
    };
    return list;
}

// Noise over the stage's range (beyond [0, 1] and some not-a-number for float samples), the
// flat corner and last sample as above.
PixelPlane inputOf(const Stage& stage, int width, int height)
{
    PixelPlane plane(stage.set, stage.type, {width, height}, {});
    std::mt19937 random(uint32_t(width * 7919 + height));
    std::uniform_real_distribution<float> value(-0.2f, 1.6f);
    std::uniform_int_distribution<int> count(0, 4200);
    std::uniform_int_distribution<int> rare(0, 499);
    for (Channel id : stage.set) {
        const std::size_t n = std::size_t(width) * std::size_t(height);
        const bool flat16 = stage.type == TypeU16;
        std::vector<float> f(flat16 ? 0 : n);
        std::vector<uint16_t> u(flat16 ? n : 0);
        for (std::size_t i = 0; i < n; ++i) {
            const int x = int(i % std::size_t(width)), y = int(i / std::size_t(width));
            const bool flat = (x < 128 && y < 64) || i + 1 == n;
            if (flat16)
                u[i] = flat ? kFlat16 : uint16_t(count(random));
            else
                f[i] = flat ? kFlat : rare(random) == 0 ? std::numeric_limits<float>::quiet_NaN() : value(random);
        }
        const unsigned stride = unsigned(width) * (flat16 ? 2u : 4u);
        if (flat16)
            setData(*plane.channelWriteOnly(id), {0, 0, width, height}, u.data(), stride);
        else
            setData(*plane.channelWriteOnly(id), {0, 0, width, height}, f.data(), stride);
    }
    return plane;
}

// Every channel's samples as bytes, so that not-a-number compares by its bits.
std::vector<std::vector<unsigned char>> bytesOf(const PixelPlane& plane)
{
    std::vector<std::vector<unsigned char>> all;
    for (Channel id : plane.channelSet(FilterAll)) {
        const DataChannel& c = *plane.channelReadOnly(id);
        std::vector<unsigned char> bytes(std::size_t(plane.width()) * std::size_t(plane.height())
                                         * std::size_t(c.elementSize()));
        getData(c, {0, 0, plane.width(), plane.height()}, bytes.data(),
                unsigned(plane.width() * c.elementSize()));
        all.push_back(std::move(bytes));
    }
    return all;
}

template <class F>
void onThreads(int threads, const F& f)
{
    setWorkerThreads(threads);
    f();
    setWorkerThreads(0);
}

struct Size
{
    int width, height;
};
// One sample; inside one tile; just over tiles both ways; more tiles than two batches of three
// workers hold.
const Size kSizes[] = {{1, 1}, {37, 5}, {65, 129}, {1345, 1093}};

TEST(RawStagesThreads, EveryThreadCountGivesTheOneThreadPlane)
{
    for (const Stage& stage : stages()) {
        for (const Size size : kSizes) {
            PixelPlane one = inputOf(stage, size.width, size.height);
            onThreads(1, [&] { stage.run(one, nullptr); });
            const auto expected = bytesOf(one);
            for (int threads : {2, 3}) {
                const std::string name = std::string(stage.name) + ", " + std::to_string(size.width) + " x " +
                                         std::to_string(size.height) + ", " + std::to_string(threads) + " threads";
                PixelPlane plane = inputOf(stage, size.width, size.height);
                onThreads(threads, [&] { stage.run(plane, nullptr); });
                ASSERT_EQ(plane.size(), one.size()) << name;
                ASSERT_EQ(plane.channelSet(FilterAll), one.channelSet(FilterAll)) << name;
                const auto got = bytesOf(plane);
                for (std::size_t c = 0; c < got.size(); ++c)
                    EXPECT_TRUE(got[c] == expected[c]) << name << ", channel " << c;
            }
        }
    }
}

// The flat corner's full tiles and the last sample, which lies in a varying tile, had one input:
// on any thread count they have one output.
TEST(RawStagesThreads, AUniformTileGivesWhatTheSameInputGivesElsewhere)
{
    const Size size = kSizes[3];
    for (const Stage& stage : stages()) {
        for (int threads : {1, 2, 3}) {
            PixelPlane plane = inputOf(stage, size.width, size.height);
            onThreads(threads, [&] { stage.run(plane, nullptr); });
            const auto got = bytesOf(plane);
            const std::size_t n = std::size_t(size.width) * std::size_t(size.height);
            for (std::size_t c = 0; c < got.size(); ++c) {
                const std::size_t es = got[c].size() / n;
                const unsigned char* last = got[c].data() + (n - 1) * es;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 128; ++x)
                        ASSERT_EQ(std::memcmp(got[c].data() + (std::size_t(y) * std::size_t(size.width) + std::size_t(x)) * es,
                                              last, es),
                                  0)
                            << stage.name << ", " << threads << " threads, channel " << c << " at " << x << ", " << y;
            }
        }
    }
}

// Cancels after `after` steps and records the progress value at every step.
class Recorder : public ProgressData
{
public:
    explicit Recorder(int after) : after(after) {}
    void addDone() override
    {
        ProgressData::addDone();
        values.push_back(value());
        if (++steps >= after)
            cancel();
    }
    std::vector<double> values;

private:
    int after;
    int steps = 0;
};

TEST(RawStagesThreads, CancelEndsEachStageWithItsErrorAndProgressStaysMonotone)
{
    const Size size = kSizes[3];
    for (const Stage& stage : stages()) {
        for (int threads : {1, 2, 3}) {
            for (int after : {1, 70, 1000000}) {
                const std::string name = std::string(stage.name) + ", " + std::to_string(threads) +
                                         " threads, cancel after " + std::to_string(after);
                PixelPlane plane = inputOf(stage, size.width, size.height);
                Recorder progress(after);
                QString failure;
                onThreads(threads, [&] { failure = RawPlaneTest::failureOf([&] { stage.run(plane, &progress); }); });
                EXPECT_EQ(failure, after < 1000000 ? QString("Canceled by user") : QString()) << name;
                EXPECT_EQ(progress.isolationDepth(), 0) << name;
                ASSERT_FALSE(progress.values.empty()) << name;
                for (std::size_t k = 1; k < progress.values.size(); ++k)
                    ASSERT_LE(progress.values[k - 1], progress.values[k]) << name << " step " << k;
                if (after == 1000000) {
                    EXPECT_NEAR(progress.values.back(), 1.0, 1e-9) << name;
                }
            }
        }
    }
}

}  // namespace RawStagesThreadsTestFile
} // namespace
