/*
 * Holds a smoothing filter to the exact bytes of a plain reference version, and checks how an
 * image is cut into pieces for the workers. Most filter tests build an image, pass it through
 * smooth() and compare the result with the reference, with known values or with a run on another
 * thread count. The AVX2 test goes below the filter and calls the row passes directly on packed
 * planes. The piece tests drive PieceRecorder, which copies its input and notes the rectangles it
 * was handed. RecordingProgress logs the progress values and can cancel a run from inside a
 * report.
 */
#include "app/engine/MegatileProcessing.h"
#include "app/engine/Transcate_PP.h"
#include "app/engine/TranscateRows.h"

#include "app/engine/SmoothingFixtures.h"
#include "common/ForceScalar.h"

#include "base/InstructionTraits.h"
#include "datastorage/pixel/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using Nurvo::Test::Image;
namespace Fx = Nurvo::Test;

namespace {
namespace Transcate_PPTestFile {

// Filters the whole image and reads the destination back. A caller that expects the run to be cut
// short passes `finished` and gets the outcome there. Without it an incomplete run counts as a
// failure here, so the other tests need not check for one.
Image smooth(const Image& image, int threads, ProgressData* progress = nullptr, bool* finished = nullptr)
{
    const PixelPlane source = Fx::planeFrom(image);
    PixelPlane destination(source);
    const ChannelSet set = Fx::channelsFor(image.channels);
    Transcate_PP<unsigned char, 75> filter(&source, &destination, set, threads);
    const bool ok = filter.process(RectT<int>(source.size()), progress);
    if (finished)
        *finished = ok;
    else
        EXPECT_TRUE(ok);
    return Fx::imageFrom(destination, set);
}

Image filled(int width, int height, int channels, unsigned char value)
{
    return Image{width, height, channels, std::vector<unsigned char>(std::size_t(width) * height * channels, value)};
}

// Left half black, right half `level` in every channel; the edge lies between columns 19 and 20.
Image edgeImage(int level)
{
    Image image = filled(40, 9, 3, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 20; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.at(x, y, c) = static_cast<unsigned char>(level);
    return image;
}

// Records every steps' value and cancels once `cancelAfter` steps arrived (never for 0).
class RecordingProgress : public ProgressData
{
public:
    explicit RecordingProgress(int cancelAfter = 0) : cancelAfter_(cancelAfter) {}

    // Both forms must end in the recording one, or a report without a step count would leave no
    // value.
    void addDone() override { addDone(1); }
    void addDone(int steps) override
    {
        ProgressData::addDone(steps);
        // Workers can report at the same time. The value has to be read under the same lock as the
        // push: read before it, a thread could be overtaken and store a smaller value after a
        // larger one, and the test for rising values would fail at random.
        std::lock_guard<std::mutex> lock(mutex_);
        values.push_back(value());
        if (cancelAfter_ > 0 && int(values.size()) >= cancelAfter_)
            cancel();
    }

    // One entry per report, however many steps the report carried; cancelAfter_ is compared with
    // this count. Reading it takes no lock, so wait until the run has returned.
    std::vector<double> values;

private:
    int cancelAfter_;
    std::mutex mutex_;
};

// The rounded mean of equal values is the value itself: twelve taps of 200 give (2400 + 6) / 12 =
// 200. A difference therefore points to a wrong tap count, a wrong divisor or pixels from outside
// the image.
TEST(Transcate_PPTest, UniformImagesComeOutUnchanged)
{
    struct Case
    {
        int width, height, channels;
        unsigned char value;
    };
    // Covers an image smaller than the window, both ends of the byte range, and sizes of 1600 that
    // are split across or down.
    const Case cases[] = {{1, 1, 3, 17}, {70, 65, 3, 200}, {1600, 20, 3, 0}, {20, 1600, 1, 255}, {100, 100, 4, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.channels));
        const Image image = filled(c.width, c.height, c.channels, c.value);
        EXPECT_EQ(smooth(image, 2).bytes, image.bytes);
    }
}

TEST(Transcate_PPTest, EdgesAboveTheLimitStaySharpWeakerOnesBlendFiveColumnsDeep)
{
    // 3 * 44^2 = 5808 is never alike; 3 * 43^2 = 5547 is, up to offset 5 (5547 + 75 = 5622) and
    // not at 6 (5547 + 108 = 5655).
    struct Case
    {
        int level;
        int reach;
    };
    for (const Case c : {Case{44, 0}, Case{43, 5}}) {
        SCOPED_TRACE(c.level);
        const Image image = edgeImage(c.level);
        const Image out = smooth(image, 1);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Counted from 1 on both sides: columns 19 and 20 give 1, columns 15 and 24 give
                // 5. Reach 5 thus means that exactly columns 15 to 24 change, and reach 0 that
                // none does.
                const int fromEdge = x < 20 ? 20 - x : x - 19;
                const bool changed = out.at(x, y, 0) != image.at(x, y, 0);
                EXPECT_EQ(changed, fromEdge <= c.reach) << "x " << x << " y " << y;
            }
        EXPECT_EQ(out.bytes, Fx::literalSmoothing(image).bytes);
    }
    // The outermost blended pixels take one pixel of the other side out of twelve neighbours:
    // (43 + 6) / 12 = 4 on the black side, (11 * 43 + 6) / 12 = 39 on the other.
    const Image out = smooth(edgeImage(43), 1);
    // Column 15 averages columns 9 to 20, because column 21 is at offset 6 and no longer alike;
    // column 24 averages 19 to 30 in the same way. All rows are equal, so averaging down the
    // columns leaves these values as they are.
    EXPECT_EQ(out.at(15, 4, 1), 4);
    EXPECT_EQ(out.at(24, 4, 2), 39);
}

TEST(Transcate_PPTest, MeansRoundHalfUp)
{
    // Every tap of a short row is alike, so each pixel gets the row's rounded mean.
    struct Case
    {
        std::vector<unsigned char> row;
        unsigned char mean;
    };
    // Half the count is added before the division: {1, 1, 2} gives (4 + 1) / 3 = 1, {1, 2, 2}
    // gives (5 + 1) / 3 = 2, and the exact half in {0, 0, 1, 1} gives (2 + 2) / 4 = 1.
    const Case cases[] = {{{1, 1, 2}, 1}, {{1, 2, 2}, 2}, {{0, 0, 1, 1}, 1}, {{0, 0, 0, 1}, 0}, {{9}, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.row));
        const Image image{int(c.row.size()), 1, 1, c.row};
        const Image out = smooth(image, 1);
        for (unsigned char v : out.bytes)
            EXPECT_EQ(v, c.mean);
    }
}

TEST(Transcate_PPTest, MatchesTheLiteralSmoothingAcrossPieceBorders)
{
    struct Case
    {
        int width, height, channels;
    };
    // 1536 and more split into pieces; the 6-pixel margins must make the seams invisible.
    const Case cases[] = {{1, 1, 3},   {5, 3, 3},      {64, 64, 3},    {130, 67, 1},
                          {67, 130, 4}, {1536, 30, 3}, {30, 1536, 3}, {1600, 1550, 3}};
    // Each case gets its own seed, fixed by its place in the list, so inserting a case changes the
    // images of those after it.
    unsigned seed = 1;
    for (const Case& c : cases) {
        const Image image = Fx::structuredImage(c.width, c.height, c.channels, seed++);
        const Image expected = Fx::literalSmoothing(image);
        for (int threads : {1, 2}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                         std::to_string(c.channels) + " threads " + std::to_string(threads));
            EXPECT_EQ(smooth(image, threads).bytes, expected.bytes);
        }
    }
}

// Both roads against the literal rule: widths around the vector kernels' eight lanes and their
// 6-pixel edges, every channel count they take, hard black-and-white noise whose distances
// saturate 16 bits, and pieces taller than the vertical kernel's blocks of rows (whose first
// rows measure the pairs reaching above them themselves).
TEST(Transcate_PPTest, ScalarAndSse2RoadsGiveTheLiteralBytes)
{
    struct Case
    {
        int width, height, channels;
        bool harsh;
    };
    const Case cases[] = {{1, 9, 3, false},   {7, 5, 1, false},    {13, 14, 3, false}, {14, 13, 3, false},
                          {19, 20, 4, false}, {20, 19, 1, false},  {21, 17, 3, false}, {63, 31, 3, false},
                          {64, 33, 1, false}, {65, 64, 4, false},  {71, 15, 4, false}, {64, 64, 3, true},
                          {37, 23, 4, true},  {1537, 20, 3, false}, {29, 150, 3, true}, {45, 131, 1, false}};
    unsigned seed = 40;
    for (const Case& c : cases) {
        Image image = Fx::structuredImage(c.width, c.height, c.channels, seed++);
        // Odd bytes become 255, even ones with bit 1 set become 0, and multiples of 4 stay: 7
        // gives 255, 6 gives 0, 8 stays 8. Three channels that differ by 255 add up to 3 * 255^2 =
        // 195075, far above the 65535 that 16 bits hold.
        if (c.harsh)
            for (unsigned char& b : image.bytes)
                b = (b & 1) ? 255 : (b & 2) ? 0 : b;
        const Image expected = Fx::literalSmoothing(image);
        for (bool scalar : {true, false}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                         std::to_string(c.channels) + (scalar ? " scalar" : " sse2"));
            // A named object, so that it lives until the end of the loop body and covers the
            // smooth() call below.
            const Nurvo::Test::ForceScalar road(scalar);
            EXPECT_EQ(smooth(image, 1).bytes, expected.bytes);
        }
    }
}

// The AVX2 passes against the SSE2 ones they stand in for: widths around their sixteen lanes,
// the 6-pixel ends of rows and the vertical strips of 128 columns, every channel count, blocks
// at the top, inside and at the bottom of the margin rows (a block below the top measures the
// pairs reaching above it itself), over noise with long runs of equal bytes; the vertical pass
// on the same horizontal means.
TEST(Transcate_PPTest, Avx2PassesGiveTheSse2Bytes)
{
    // Both passes are called by name: only the processor decides, not the run's road switches.
    const Nurvo::Test::ForceScalar scalar(false);
    const Nurvo::Test::ForceSse2 sse2(false);
    // The AVX2 pass is called directly further down, and a processor without these instructions
    // would abort the whole test program there.
    if (!DataStorage::Simd::InstructionTraits::avx2())
        GTEST_SKIP() << "no AVX2 here";
    struct Case
    {
        // The vertical pass writes rows yBegin up to but not including yEnd; `rows` is how many
        // the planes hold, so the difference is what lies above and below the block.
        int width, channels, yBegin, yEnd, rows;
    };
    const Case cases[] = {{1, 3, 0, 9, 9},       {15, 1, 0, 20, 20},    {16, 3, 6, 30, 36},    {17, 4, 6, 70, 76},
                          {31, 2, 3, 11, 40},     {63, 3, 0, 64, 70},    {64, 3, 6, 64, 70},    {65, 4, 10, 40, 50},
                          {127, 3, 6, 100, 112}, {128, 1, 6, 70, 76},   {129, 3, 0, 13, 13},   {300, 3, 6, 262, 268},
                          {6000, 3, 6, 40, 52}};
    // A fixed start makes the noise the same on every run. The product wraps at 32 bits, and the
    // top eight bits are returned, so values lie between 0 and 255.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.channels) + " channels, rows " +
                     std::to_string(c.yBegin) + " to " + std::to_string(c.yEnd) + " of " + std::to_string(c.rows));
        const std::size_t plane = std::size_t(c.width) * c.rows;
        // The channels lie one after another, each `plane` values long: channel k starts at k *
        // plane.
        std::vector<std::uint8_t> bytes(plane * c.channels);
        std::vector<std::uint16_t> means(plane * c.channels);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Runs of one value, then noise: both sides of the limit.
            bytes[i] = (i / 37) % 3 == 0 ? std::uint8_t((i / 37) * 11) : std::uint8_t(next());
            means[i] = std::uint16_t(next());
        }
        const std::uint8_t* planes[4];
        const std::uint16_t* meanPlanes[4];
        for (int k = 0; k < c.channels; ++k) {
            planes[k] = bytes.data() + k * plane;
            meanPlanes[k] = means.data() + k * plane;
        }
        // Room for the block alone, not for the whole plane: rows 6 to 30 of a 16 wide, 3 channel
        // case need 24 * 16 * 3 = 1152 bytes.
        const std::size_t out = std::size_t(c.yEnd - c.yBegin) * c.width * c.channels;
        // The two buffers start with different fillers, so a byte that both passes leave unwritten
        // still shows up as a difference. The row buffers below do the same with 0xA5A5 and
        // 0x5A5A.
        std::vector<std::uint8_t> sse2(out, 0xA5), avx2(out, 0x5A);
        const int maxDistance = Transcate_PP<unsigned char, 75>::MaxDistance;
        TranscateRows::verticalSse2(planes, meanPlanes, c.channels, c.width, c.width, c.yBegin, c.yEnd, c.rows,
                                    maxDistance, sse2.data());
        TranscateRows::verticalAvx2(planes, meanPlanes, c.channels, c.width, c.width, c.yBegin, c.yEnd, c.rows,
                                    maxDistance, avx2.data());
        EXPECT_TRUE(avx2 == sse2);

        for (int y = 0; y < c.rows; ++y) {
            const std::uint8_t* rowPlanes[4];
            std::uint16_t* rowSse2[4];
            std::uint16_t* rowAvx2[4];
            std::vector<std::uint16_t> wordsSse2(std::size_t(c.width) * c.channels, 0xA5A5),
                wordsAvx2(std::size_t(c.width) * c.channels, 0x5A5A);
            for (int k = 0; k < c.channels; ++k) {
                rowPlanes[k] = planes[k] + std::size_t(y) * c.width;
                rowSse2[k] = wordsSse2.data() + k * std::size_t(c.width);
                rowAvx2[k] = wordsAvx2.data() + k * std::size_t(c.width);
            }
            TranscateRows::horizontalSse2(rowPlanes, c.channels, c.width, maxDistance, rowSse2);
            TranscateRows::horizontalAvx2(rowPlanes, c.channels, c.width, maxDistance, rowAvx2);
            // Only the first differing row of a case is reported; the remaining cases still run.
            if (!(wordsAvx2 == wordsSse2)) {
                ADD_FAILURE() << "horizontal pass, row " << y;
                break;
            }
        }
    }
}

TEST(Transcate_PPTest, TwoThreadsGiveTheBytesOfOne)
{
    // 3100 columns are above the splitting size, so there is more than one piece for the two
    // workers to share.
    const Image image = Fx::structuredImage(3100, 1100, 3, 77);
    EXPECT_EQ(smooth(image, 2).bytes, smooth(image, 1).bytes);
}

// The load smooths on as many workers as the machine has cores (up to 8): any count, fewer or
// more than the pieces, gives the bytes of one worker.
TEST(Transcate_PPTest, AnyThreadCountGivesTheBytesOfOne)
{
    const Image image = Fx::structuredImage(1600, 1550, 3, 78); // 2 x 2 pieces
    // MatchesTheLiteralSmoothingAcrossPieceBorders holds a one-worker run of this size to the
    // literal rule, so comparing with one worker is enough here.
    const Image one = smooth(image, 1);
    for (int threads : {3, 5, 8}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(smooth(image, threads).bytes, one.bytes);
    }
}

TEST(Transcate_PPTest, ProgressRunsToTheEndAndCancelStops)
{
    const Image image = Fx::structuredImage(1700, 300, 3, 5);
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        RecordingProgress full;
        smooth(image, threads, &full);
        ASSERT_FALSE(full.values.empty());
        EXPECT_NEAR(full.values.back(), 1.0, 1e-6);
        // Values may repeat but not fall; the small allowance is for floating-point rounding.
        for (std::size_t i = 1; i < full.values.size(); ++i)
            EXPECT_LE(full.values[i - 1], full.values[i] + 1e-12);

        // The 50th report cancels from within the run. A last value below one half then shows that
        // the work really stopped early, and not merely that process() returned false at the end.
        RecordingProgress cancelling(50);
        bool finished = true;
        smooth(image, threads, &cancelling, &finished);
        EXPECT_FALSE(finished);
        EXPECT_LT(cancelling.values.back(), 0.5);
    }
}

// Copies each piece's part of its input to the output and records the rectangles.
class PieceRecorder : public MegatileProcessing<unsigned char, unsigned char>
{
public:
    using MegatileProcessing::MegatileProcessing;

    // The margin rectangle comes first, the piece second. Workers append as they finish, so with
    // several threads the order is not fixed.
    std::vector<std::pair<RectT<int>, RectT<int>>> pieces;

protected:
    // Input covers the margin rectangle and output only the piece, both with interleaved channels,
    // so each index counts from its own rectangle's corner. With margin (0, 24, 26, 40) and piece
    // (0, 30, 20, 40), pixel (0, 30) is read at (6 * 26 + 0) * 3 = 468 and written at 0.
    bool processMegatile(const RectT<int>& margin, const unsigned char* input, const RectT<int>& piece,
                         unsigned char* output, ProgressData*) override
    {
        const int n = int(channels().count());
        for (int y = piece.y0; y < piece.y1; ++y)
            for (int x = piece.x0; x < piece.x1; ++x)
                for (int c = 0; c < n; ++c)
                    output[(std::size_t(y - piece.y0) * piece.width() + (x - piece.x0)) * n + c] =
                        input[(std::size_t(y - margin.y0) * margin.width() + (x - margin.x0)) * n + c];
        std::lock_guard<std::mutex> lock(mutex_);
        pieces.emplace_back(margin, piece);
        return true;
    }

private:
    std::mutex mutex_;
};

TEST(Transcate_PPTest, PiecesFollowTheSplitRuleAndCarryTheirMargins)
{
    struct Case
    {
        int extent;
        std::vector<int> widths;
    };
    // The expected sizes fit a count of extent / 1024 rounded half up and a width of extent /
    // count rounded up, with the last piece taking the rest: 2560 gives 3 pieces of 854, 854 and
    // 852.
    const Case cases[] = {{1535, {1535}},
                          {1536, {768, 768}},
                          {2559, {1280, 1279}},
                          {2560, {854, 854, 852}},
                          {4000, {1000, 1000, 1000, 1000}}};
    for (const Case& c : cases) {
        for (bool across : {true, false}) {
            SCOPED_TRACE(std::to_string(c.extent) + (across ? " across" : " down"));
            const Image image = Fx::structuredImage(across ? c.extent : 3, across ? 3 : c.extent, 3, 9);
            const PixelPlane source = Fx::planeFrom(image);
            // Made from a size and not from the source, so matching bytes below mean that the
            // pieces together wrote the whole image.
            PixelPlane destination(Fx::channelsFor(3), TypeU8, source.size(), PixelPlane::ProfilePtr());
            PieceRecorder recorder(&source, &destination, Fx::channelsFor(3), 2);
            ASSERT_TRUE(recorder.process(RectT<int>(source.size()), nullptr));
            EXPECT_EQ(Fx::imageFrom(destination, Fx::channelsFor(3)).bytes, image.bytes);

            // The short side is 3 and stays whole, so one of x0 and y0 is 0 in every piece and
            // their sum is the start along the split side.
            std::sort(recorder.pieces.begin(), recorder.pieces.end(),
                      [](const auto& a, const auto& b) { return a.second.x0 + a.second.y0 < b.second.x0 + b.second.y0; });
            ASSERT_EQ(recorder.pieces.size(), c.widths.size());
            int start = 0;
            for (std::size_t i = 0; i < c.widths.size(); ++i) {
                const RectT<int> piece = recorder.pieces[i].second;
                const RectT<int> margin = recorder.pieces[i].first;
                const int begin = across ? piece.x0 : piece.y0;
                const int size = across ? piece.width() : piece.height();
                EXPECT_EQ(begin, start);
                EXPECT_EQ(size, c.widths[i]);
                // For 1536 across, the second piece spans columns 768 to 1536; its margin starts
                // at 762 and ends at 1536, because the image ends there.
                const RectT<int> grown = RectT<int>(piece.x0 - 6, piece.y0 - 6, piece.x1 + 6, piece.y1 + 6) &
                                         RectT<int>(source.size());
                EXPECT_EQ(margin, grown);
                start += size;
            }
        }
    }
}

TEST(Transcate_PPTest, ProcessClipsTheRectangleToTheSource)
{
    const Image image = Fx::structuredImage(50, 40, 3, 3);
    const PixelPlane source = Fx::planeFrom(image);
    PixelPlane destination(Fx::channelsFor(3), TypeU8, source.size(), PixelPlane::ProfilePtr());
    PieceRecorder recorder(&source, &destination, Fx::channelsFor(3), 1);
    ASSERT_TRUE(recorder.process(RectT<int>(-10, 30, 20, 90), nullptr));
    ASSERT_EQ(recorder.pieces.size(), 1u);
    EXPECT_EQ(recorder.pieces[0].second, RectT<int>(0, 30, 20, 40));
    EXPECT_EQ(recorder.pieces[0].first, RectT<int>(0, 24, 26, 40));
    // A rectangle wholly outside the source counts as success and runs no piece, so the recorder
    // still holds just the one from before.
    EXPECT_TRUE(recorder.process(RectT<int>(60, 0, 70, 10), nullptr));
    EXPECT_EQ(recorder.pieces.size(), 1u);
}

TEST(Transcate_PPTest, BufferShortageIsThrownBeforeAnyPieceRuns)
{
    struct LimitGuard
    {
        // The limit is set through a free function and outlives this test's objects. Resetting it
        // in a destructor also covers an early exit by an exception.
        ~LimitGuard() { Detail::setMegatileBufferLimit(0); }
    } guard;
    const Image image = Fx::structuredImage(20, 20, 3, 4);
    const PixelPlane source = Fx::planeFrom(image);
    PixelPlane destination(Fx::channelsFor(3), TypeU8, source.size(), PixelPlane::ProfilePtr());
    Detail::setMegatileBufferLimit(std::size_t(1) << 20);
    using Filter = Transcate_PP<unsigned char, 75>;
    // The filter already throws while it is being constructed. The recorder below can be
    // constructed under the same limit and throws only from process().
    EXPECT_THROW((Filter(&source, &destination, Fx::channelsFor(3), 2)), std::bad_alloc);
    PieceRecorder recorder(&source, &destination, Fx::channelsFor(3), 2);
    EXPECT_THROW(recorder.process(RectT<int>(source.size()), nullptr), std::bad_alloc);
    EXPECT_TRUE(recorder.pieces.empty());
}

}  // namespace Transcate_PPTestFile
} // namespace
