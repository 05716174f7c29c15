/*
 * Tests the engine that applies an operator to a region of a result channel, tile by tile, with
 * one to five operand channels placed at offsets. ProbeOp supplies an element rule with matching
 * decisions for uniform tiles and records how the engine calls it, while StepProgress counts steps
 * and can cancel a run. One randomized test recomputes each result element from flat copies of the
 * operands and compares bytes. The others pin down single behaviours: how tiles are cut into
 * pieces, progress and cancelling, sharing of tiles, filling where an operand is missing, and type
 * checks.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/channel/MonotoneCache.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/operators/DataProcessingFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace OpTest;

namespace {

// A test operator over 1 to 5 operands whose per-element rule exercises every tile decision.
// Operand 1 is 8-bit and selects, by its value s mod 4: keep the result element (0), a value
// of s and the tile alone (1), a copy of operand 1 + (s / 4) mod N (2), a mix of every operand
// and the tile (3). The decision for a uniform operand-1 tile says the same, so deciding and
// computing agree element for element wherever the engine chooses either.
class ProbeOp : public BaseDataProcessing
{
public:
    // One processN call as the engine made it. A size of (4096, 1) is a whole 64 x 64 tile as one
    // run, (1, 1) is the single value of a uniform tile, and anything else is a piece of a tile.
    struct Call
    {
        SizeT<int> size;
        int tile;
    };

    // types[0] is the result type and the operand types follow in order, so the arity is one less
    // than the list length. types[1] must be TypeU8, because rule and decide read the first
    // operand as one byte.
    ProbeOp(std::vector<ChannelType> types, bool force = false) : types_(std::move(types)), force_(force) {}

    int arity() const { return int(types_.size()) - 1; }

    ChannelType argumentType(int index) const override
    {
        // The cast turns a negative index into a huge number, so one comparison rejects both ends;
        // 0 stands for no such argument.
        return unsigned(index) < types_.size() ? types_[std::size_t(index)] : 0;
    }
    bool forceMonotoneCheck() const override { return force_; }

    // Each pointer leads to the value of a uniform operand tile and is null for an operand whose
    // tile is not uniform. All five arities go through decide, so the decision logic exists once.
    int checkMonotone1(const void* u1) const override { return decide({u1}); }
    int checkMonotone2(const void* u1, const void* u2) const override { return decide({u1, u2}); }
    int checkMonotone3(const void* u1, const void* u2, const void* u3) const override
    {
        return decide({u1, u2, u3});
    }
    int checkMonotone4(const void* u1, const void* u2, const void* u3, const void* u4) const override
    {
        return decide({u1, u2, u3, u4});
    }
    int checkMonotone5(const void* u1, const void* u2, const void* u3, const void* u4, const void* u5) const override
    {
        return decide({u1, u2, u3, u4, u5});
    }

    // The five process overloads only gather their operands into a list; run does the work for
    // every arity.
    void process1(void* d, const void* s1, const SizeT<int>* size, int tile) const override
    {
        run(d, {s1}, *size, tile);
    }
    void process2(void* d, const void* s1, const void* s2, const SizeT<int>* size, int tile) const override
    {
        run(d, {s1, s2}, *size, tile);
    }
    void process3(void* d, const void* s1, const void* s2, const void* s3, const SizeT<int>* size,
                  int tile) const override
    {
        run(d, {s1, s2, s3}, *size, tile);
    }
    void process4(void* d, const void* s1, const void* s2, const void* s3, const void* s4, const SizeT<int>* size,
                  int tile) const override
    {
        run(d, {s1, s2, s3, s4}, *size, tile);
    }
    void process5(void* d, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                  const SizeT<int>* size, int tile) const override
    {
        run(d, {s1, s2, s3, s4, s5}, *size, tile);
    }

    // The element rule; false where the result element is kept.
    bool rule(const std::vector<const unsigned char*>& e, int tile, unsigned char* out) const
    {
        // Example with two operands: s = 6 gives 6 mod 4 = 2 and k = (6 / 4) mod 2 = 1, so the
        // element of operand 2 is converted to the result type and stored.
        const int n = arity();
        const unsigned s = e[0][0];
        switch (s % 4) {
        case 0: return false;
        // The tile number enters the value, so an engine that passed the wrong tile would give
        // wrong elements. With s = 5 on tile 3 the stored number is 38.
        case 1: storeInt(s * 7 + unsigned(tile), out); return true;
        case 2: {
            const int k = int(s / 4) % n;
            convertMemory(out, e[std::size_t(k)], types_[0], types_[std::size_t(k) + 1], 1);
            return true;
        }
        default: {
            // Each operand gets its own weight, so two swapped operands normally change the sum.
            // With s = 3, tile 2 and a second operand of 10 the result is 3 + 2 + 2 * 10 = 25.
            unsigned v = s + unsigned(tile);
            for (int k = 1; k < n; ++k) {
                unsigned char small;
                convertMemory(&small, e[std::size_t(k)], TypeU8, types_[std::size_t(k) + 1], 1);
                v += unsigned(k + 1) * small;
            }
            storeInt(v, out);
            return true;
        }
        }
    }

    // Mutable because the engine works through const methods, yet the tests read these records
    // after the run.
    mutable std::vector<Call> calls;
    mutable int decisions = 0;

private:
    void storeInt(unsigned v, unsigned char* out) const
    {
        // Any unsigned number fits each result type: 8 bits keep the value mod 256, 16 bits keep v
        // * 31 mod 65536, and a float gets one of 1024 steps below 1, so v = 512 becomes 0.5.
        // These steps are exact in a float, which lets the tests compare bytes.
        if (types_[0] == TypeU8) {
            out[0] = static_cast<unsigned char>(v);
        } else if (types_[0] == TypeU16) {
            const auto s = static_cast<unsigned short>(v * 31u);
            std::memcpy(out, &s, 2);
        } else {
            const float f = float(v & 1023u) / 1024.0f;
            std::memcpy(out, &f, 4);
        }
    }

    int decide(std::vector<const void*> u) const
    {
        ++decisions;
        // Without a uniform operand 1 the selector may differ from element to element, so no
        // decision can hold for the whole tile.
        if (!u[0])
            return TileProcess;
        const unsigned s = *static_cast<const unsigned char*>(u[0]);
        switch (s % 4) {
        case 0: return TileKeep;
        case 1: return TileUniform;
        // A copy is asked for by the operand's number counted from 1, which is the k of rule plus
        // one. With three operands, s = 6 gives 1 + 1 mod 3 = 2, the second operand.
        case 2: return 1 + int(s / 4) % arity();
        default:
            // The mix reads every operand, so its result is uniform only if all of them are; one
            // null pointer forces the element-wise path.
            return std::all_of(u.begin(), u.end(), [](const void* p) { return p != nullptr; }) ? TileUniform
                                                                                              : TileProcess;
        }
    }

    void run(void* d, std::vector<const void*> s, const SizeT<int>& size, int tile) const
    {
        // Recorded before any element is computed, so the list keeps the engine's call order.
        calls.push_back({size, tile});
        const int esR = elementSize(types_[0]);
        std::vector<const unsigned char*> e(s.size());
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // Rows lie 64 elements apart even when the piece is narrower: in a piece of size
                // (10, 64), x = 3 and y = 2 give element 131. A whole tile has height 1 and width
                // 4096, so x alone runs through all its rows.
                const std::size_t at = std::size_t(y) * 64 + std::size_t(x);
                for (std::size_t k = 0; k < s.size(); ++k)
                    e[k] = static_cast<const unsigned char*>(s[k]) + at * std::size_t(elementSize(types_[k + 1]));
                // The return value can be dropped here, because rule leaves the destination
                // untouched when the element is to be kept.
                rule(e, tile, static_cast<unsigned char*>(d) + at * std::size_t(esR));
            }
    }

    std::vector<ChannelType> types_;
    bool force_;
};

// Progress that counts its steps and may cancel itself after a number of them.
class StepProgress : public BaseProgressData
{
public:
    explicit StepProgress(int cancelAfter = -1) : cancelAfter_(cancelAfter) {}
    void addDone() override
    {
        // The base class counts first, so done() already includes this step. With cancelAfter = 1
        // the run is cancelled as soon as one step is reported, while the default of -1 turns
        // cancelling off.
        BaseProgressData::addDone();
        if (cancelAfter_ >= 0 && done() >= cancelAfter_)
            cancel();
    }

private:
    int cancelAfter_;
};

DataProcessingArgument argument(const DataChannel& channel, PointT<int> offset = {0, 0})
{
    DataProcessingArgument a;
    // Only the address is stored, so the channel must outlive the argument. The offset is where
    // the operand's element (0, 0) lies in result coordinates.
    a.channel = &channel;
    a.offset = offset;
    return a;
}

void runEngine(const BaseDataProcessing& op, DataProcessingResult& result, const std::vector<DataProcessingArgument>& a,
               BaseProgressData* progress)
{
    // The list must hold one to five arguments, since the default branch reads a[4] without a
    // check.
    switch (a.size()) {
    case 1: DataProcessing(op, result, a[0], progress); break;
    case 2: DataProcessing(op, result, a[0], a[1], progress); break;
    case 3: DataProcessing(op, result, a[0], a[1], a[2], progress); break;
    case 4: DataProcessing(op, result, a[0], a[1], a[2], a[3], progress); break;
    default: DataProcessing(op, result, a[0], a[1], a[2], a[3], a[4], progress); break;
    }
}

// Channels with distinct noise in every element (no uniform tile).
DataChannel noiseChannel(int w, int h, ChannelType t, unsigned seed)
{
    // The generator is local, so equal arguments give equal noise and a test does not depend on
    // which others ran before it.
    std::mt19937 rng(seed);
    std::vector<double> raw(std::size_t(w) * std::size_t(h));
    for (double& v : raw)
        v = t == TypeF32 ? std::uniform_real_distribution<double>(0, 1)(rng)
                         : double(std::uniform_int_distribution<int>(0, int(maxOf(t)))(rng));
    return makeChannel(w, h, t, raw);
}

// ---------------------------------------------------------------------------------------------
// The engine against a dense model

struct ModelOperand
{
    // An operand as a flat array, rows packed w elements apart with no tile layout, so the
    // expected values do not rely on the engine's tile arithmetic.
    int w = 0;
    int h = 0;
    ChannelType type = TypeU8;
    std::vector<unsigned char> bytes;
    PointT<int> offset;
};

TEST(DataProcessingTest, AgreesWithDenseModelOverOneToFiveOperands)
{
    // The seed is fixed, so a failing trial named by the trace below can be run again with the
    // same draws.
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 1; n <= 5; ++n) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE("operands " + std::to_string(n) + ", trial " + std::to_string(trial));
            const ChannelType resultType = kTypes[pick(0, 2)];
            const int rw = pick(1, 220);
            const int rh = pick(1, 220);
            const std::vector<double> initial = randomSamples(rw, rh, resultType, rng);
            DataChannel result = makeChannel(rw, rh, resultType, initial);
            // Taken before the run: it is the starting point of the expected result and also the
            // model of an operand read in place.
            const std::vector<unsigned char> before = readBytes(result);

            // Operand 1 drives the decisions; sometimes it is the result itself, read in place.
            const bool inPlace = resultType == TypeU8 && pick(0, 3) == 0;
            std::vector<ChannelType> types{resultType};
            std::vector<DataChannel> channels;
            channels.reserve(std::size_t(n));
            std::vector<ModelOperand> model{std::size_t(n)};
            for (int k = 0; k < n; ++k) {
                ModelOperand& m = model[std::size_t(k)];
                m.type = k == 0 ? TypeU8 : kTypes[pick(0, 2)];
                types.push_back(m.type);
                // In-place reading is drawn only for 8-bit results, because operand 1 must be
                // 8-bit. The model gets the old bytes, as each element must be computed from what
                // stood there before the run. The empty channel only keeps the indexes of channels
                // and operands equal.
                if (k == 0 && inPlace) {
                    m.w = rw;
                    m.h = rh;
                    m.bytes = before;
                    channels.emplace_back();
                    continue;
                }
                // Mostly overlapping the result, each by its own margin.
                m.w = std::max(1, rw + pick(-40, 40));
                m.h = std::max(1, rh + pick(-40, 40));
                m.offset = {pick(-40, 40), pick(-40, 40)};
                channels.push_back(makeChannel(m.w, m.h, m.type, randomSamples(m.w, m.h, m.type, rng)));
                m.bytes = readBytes(channels.back());
            }
            // Built after the loop above, when channels no longer grows, because the arguments
            // keep pointers to its elements.
            std::vector<DataProcessingArgument> args;
            for (int k = 0; k < n; ++k)
                args.push_back(k == 0 && inPlace ? argument(result) : argument(channels[std::size_t(k)], model[std::size_t(k)].offset));

            // The region: up to three rectangles, also beyond the result; a bitmap says which
            // positions were asked for.
            DataProcessingResult rec;
            rec.channel = &result;
            rec.fillOutside = pick(0, 1) == 1;
            rec.fillValue = std::uint8_t(pick(0, 255));
            // The bitmap spans -100 to 499 on both axes. Rectangles start at -60 or later and end
            // at 400 or earlier (220 + 180), so no index below can leave it. Widening the random
            // ranges means checking these bounds again.
            const int ox = -100;
            const int oy = -100;
            const int bw = 600;
            const int bh = 600;
            std::vector<char> asked(std::size_t(bw) * std::size_t(bh), 0);
            const int rects = pick(1, 3);
            for (int i = 0; i < rects; ++i) {
                // Mostly a large part of the result, sometimes overhanging it, sometimes anywhere.
                const bool anywhere = pick(0, 4) == 0;
                const int x0 = anywhere ? pick(-60, 220) : pick(-30, rw / 2);
                const int y0 = anywhere ? pick(-60, 220) : pick(-30, rh / 2);
                const RectT<int> r(x0, y0, x0 + pick(1, anywhere ? 180 : rw + 30), y0 + pick(1, anywhere ? 180 : rh + 30));
                // Where rectangles overlap, the bitmap still marks a position once, so the model
                // applies the rule once to it however the region stores the overlap.
                rec.region.Include(r);
                for (int y = r.y0; y < r.y1; ++y)
                    for (int x = r.x0; x < r.x1; ++x)
                        asked[std::size_t(y - oy) * std::size_t(bw) + std::size_t(x - ox)] = 1;
            }

            const ProbeOp op(types);
            const int esR = elementSize(resultType);
            std::vector<unsigned char> expect = before;
            unsigned char fill[8];
            // The fill value is given as 8 bits and must be converted to the result type before it
            // can be compared: 255 becomes 1.0 in a float result.
            convertMemory(fill, &rec.fillValue, resultType, TypeU8, 1);
            for (int y = 0; y < rh; ++y)
                for (int x = 0; x < rw; ++x) {
                    if (!asked[std::size_t(y - oy) * std::size_t(bw) + std::size_t(x - ox)])
                        continue;
                    unsigned char* out = expect.data() + (std::size_t(y) * std::size_t(rw) + std::size_t(x)) * std::size_t(esR);
                    std::vector<const unsigned char*> e;
                    for (const ModelOperand& m : model) {
                        // Result coordinates minus the offset give operand coordinates: x = 10
                        // with an offset of 25 is -15, outside the operand. The first operand that
                        // misses ends the loop, which leaves e shorter than n.
                        const int px = x - m.offset.x;
                        const int py = y - m.offset.y;
                        if (px < 0 || py < 0 || px >= m.w || py >= m.h)
                            break;
                        e.push_back(m.bytes.data()
                                    + (std::size_t(py) * std::size_t(m.w) + std::size_t(px)) * std::size_t(elementSize(m.type)));
                    }
                    // The rule applies only where all operands are present; one miss means fill or
                    // keep. Tiles are numbered row by row, with the last column rounded up: for rw
                    // = 150 a row has 213 / 64 = 3 tiles, so x = 70, y = 130 lies in tile 2 * 3 +
                    // 1 = 7.
                    if (int(e.size()) == n)
                        op.rule(e, (y / 64) * ((rw + 63) / 64) + x / 64, out);
                    else if (rec.fillOutside)
                        std::memcpy(out, fill, std::size_t(esR));
                }

            StepProgress progress;
            runEngine(op, rec, args, &progress);
            ASSERT_EQ(readBytes(result), expect);
            // A run that is not cancelled must report exactly as many steps as it announced, also
            // when the region has several rectangles or overhangs the result.
            EXPECT_EQ(progress.done(), progress.estimate());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Walk, pieces and progress

TEST(DataProcessingTest, WholeTilesArriveAsOneRunAndUniformTilesAreDecided)
{
    // 128 x 64 elements make two tiles side by side, hence the two steps, calls and tile numbers
    // expected below.
    DataChannel result(SizeT<int>(128, 64), TypeU8);
    const DataChannel varied = noiseChannel(128, 64, TypeU8, 1);
    // 255 % 4 == 3: every operand uniform, so one uniform result per tile.
    DataChannel uniform(SizeT<int>(128, 64), TypeU8);
    const unsigned char v = 255;
    uniform.fillRect(RectT<int>(0, 0, 128, 64), &v);

    struct Case
    {
        const DataChannel* operand;
        int processCalls;
        int decisions;
    } cases[] = {{&varied, 2, 0}, {&uniform, 2, 2}};
    // For the noise operand the engine must not ask for a decision at all, since no operand tile
    // is uniform. For the uniform one it asks once per tile and then computes a single element.
    for (const Case& c : cases) {
        const ProbeOp op({TypeU8, TypeU8});
        DataProcessingResult rec;
        rec.channel = &result;
        rec.region = RectT<int>(0, 0, 128, 64);
        StepProgress progress;
        DataProcessing(op, rec, argument(*c.operand), &progress);
        EXPECT_EQ(progress.estimate(), 2);
        EXPECT_EQ(progress.done(), 2);
        EXPECT_EQ(op.decisions, c.decisions);
        ASSERT_EQ(int(op.calls.size()), c.processCalls);
        const SizeT<int> expected = c.decisions ? SizeT<int>(1, 1) : SizeT<int>(4096, 1);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(op.calls[std::size_t(i)].size, expected);
            EXPECT_EQ(op.calls[std::size_t(i)].tile, i);
        }
    }
}

// A piece may not cross a tile border of the result or of any operand. With an offset of 10,
// operand column 64 falls on result column 74, so result tile 1 (columns 64 to 127) splits into
// widths 10 and 54. A second operand 20 rows down cuts tile 4 at row 84, into heights 20 and 44.
// An offset that is a multiple of 64 on both axes adds no cuts.
TEST(DataProcessingTest, PiecesFollowOperandTileBorders)
{
    struct Case
    {
        const char* name;
        std::vector<PointT<int>> offsets;
        int tile;
        std::vector<SizeT<int>> sizes; // of the pieces of that tile, in call order
    } cases[] = {
        {"first tile clipped to the operand", {{10, 0}}, 0, {{54, 64}}},
        {"second tile cut at operand column 64", {{10, 0}}, 1, {{10, 64}, {54, 64}}},
        {"two operands cut an inner tile in four", {{10, 0}, {0, 20}}, 4, {{10, 20}, {54, 20}, {10, 44}, {54, 44}}},
        {"aligned negative offsets leave whole tiles", {{-64, 128}}, 6, {{4096, 1}}},
    };
    const DataChannel a = noiseChannel(192, 192, TypeU8, 2);
    const DataChannel b = noiseChannel(192, 192, TypeU8, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel result(SizeT<int>(192, 192), TypeU8);
        std::vector<ChannelType> types(c.offsets.size() + 1, TypeU8);
        const ProbeOp op(types);
        DataProcessingResult rec = wholeResult(result);
        if (c.offsets.size() == 1)
            DataProcessing(op, rec, argument(a, c.offsets[0]), nullptr);
        else
            DataProcessing(op, rec, argument(a, c.offsets[0]), argument(b, c.offsets[1]), nullptr);
        std::vector<SizeT<int>> got;
        // Calls of other tiles are skipped but the order is kept, so the comparison also fixes
        // that pieces go left to right, then down.
        for (const ProbeOp::Call& call : op.calls)
            if (call.tile == c.tile)
                got.push_back(call.size);
        EXPECT_EQ(got, c.sizes);
    }
}

TEST(DataProcessingTest, TileOfTwoRectanglesIsVisitedAndCountedTwice)
{
    DataChannel result(SizeT<int>(64, 64), TypeU8);
    const DataChannel a = noiseChannel(64, 64, TypeU8, 4);
    const ProbeOp op({TypeU8, TypeU8});
    DataProcessingResult rec;
    rec.channel = &result;
    rec.region.Include(RectT<int>(0, 0, 32, 32));
    rec.region.Include(RectT<int>(32, 0, 64, 64));
    // The rest of the test depends on the region keeping the two rectangles apart; they differ in
    // height and so do not form one rectangle.
    ASSERT_EQ(rec.region.count(), 2u);
    StepProgress progress;
    DataProcessing(op, rec, argument(a), &progress);
    EXPECT_EQ(progress.estimate(), 2);
    EXPECT_EQ(progress.done(), 2);
    ASSERT_EQ(op.calls.size(), 2u);
    EXPECT_EQ(op.calls[0].size, SizeT<int>(32, 32));
    EXPECT_EQ(op.calls[1].size, SizeT<int>(32, 64));
}

TEST(DataProcessingTest, CancellingAfterTheFirstTileLeavesLaterTilesUntouched)
{
    const DataChannel a = noiseChannel(256, 64, TypeU8, 5);
    DataChannel result = noiseChannel(256, 80, TypeU8, 6);
    const std::vector<unsigned char> before = readBytes(result);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(TypeU8, TypeU8);
    // Rows 64 to 79 lie outside the operand: a finished run would fill them.
    DataProcessingResult rec = wholeResult(result);
    rec.fillOutside = true;
    // Cancels at the first finished tile, while three more tiles covered by the operand are still
    // waiting.
    StepProgress progress(1);
    DataProcessing(*op, rec, argument(a), &progress);
    // The result has eight tiles in two rows, but the operand reaches only the upper four. Tiles
    // that would merely be filled are not part of the estimate.
    EXPECT_EQ(progress.estimate(), 4);
    EXPECT_EQ(progress.done(), 1);

    const std::vector<unsigned char> after = readBytes(result);
    const std::vector<unsigned char> source = readBytes(a);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::size_t i = std::size_t(y) * 256 + std::size_t(x);
            // Only tile 0 may be inverted. Everything else must hold its old value, rows 64 to 79
            // included, so cancelling also skips the fill. The test on y keeps source[i] in range,
            // as the operand has just 64 rows.
            ASSERT_EQ(after[i], x < 64 && y < 64 ? 255 - source[i] : before[i]) << x << "," << y;
        }
}

TEST(DataProcessingTest, CancelledBeforeTheRunChangesNothing)
{
    const DataChannel a = noiseChannel(100, 70, TypeU8, 7);
    DataChannel result = noiseChannel(100, 70, TypeU8, 8);
    const std::vector<unsigned char> before = readBytes(result);
    const ProbeOp op({TypeU8, TypeU8});
    DataProcessingResult rec = wholeResult(result);
    rec.fillOutside = true;
    StepProgress progress;
    progress.cancel();
    // The offset leaves columns 0 to 29 without an operand, so a fill that ignored the cancelled
    // state would show up in the comparison.
    DataProcessing(op, rec, argument(a, {30, 0}), &progress);
    EXPECT_EQ(readBytes(result), before);
    EXPECT_TRUE(op.calls.empty());
    EXPECT_EQ(progress.estimate(), 0);
}

// ---------------------------------------------------------------------------------------------
// Shared tiles

TEST(DataProcessingTest, UniformResultTilesAreTheCachedUniformTiles)
{
    // An invert of uniform tiles: every whole result tile is the cache's tile of the complement.
    DataChannel operand(SizeT<int>(192, 128), TypeU16);
    // The tiles take these values in turn, so the expected complements are 65535, 64535 and 0,
    // each twice.
    const unsigned short values[] = {0, 1000, 65535};
    for (int t = 0; t < operand.tileCount(); ++t)
        operand.tileFill(t, &values[t % 3]);
    DataChannel result(SizeT<int>(192, 128), TypeU16);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(TypeU16, TypeU16);
    DataProcessingResult rec = wholeResult(result);
    DataProcessing(*op, rec, argument(operand), nullptr);
    for (int t = 0; t < result.tileCount(); ++t) {
        SCOPED_TRACE(t);
        const unsigned short expected = static_cast<unsigned short>(65535 - values[t % 3]);
        Nurvo::SmartPtr<TileDescriptor> cached;
        // The size of 2 is that of one 16-bit element. Comparing descriptor addresses, not
        // contents, shows that the result shares the cached tile and did not get an equal one of
        // its own.
        MonotoneCache::getMonotone(cached, 2, &expected);
        EXPECT_EQ(result.pointer_by_number(t).get(), cached.get());
    }
}

TEST(DataProcessingTest, WholeTileCopiesShareTheOperandTile)
{
    // Copy where non-zero with a uniformly set mask: each whole result tile becomes A's tile.
    const DataChannel a = noiseChannel(128, 128, TypeF32, 9);
    DataChannel mask(SizeT<int>(128, 128), TypeU8);
    const unsigned char one = 1;
    mask.fillRect(RectT<int>(0, 0, 128, 128), &one);
    DataChannel result(SizeT<int>(128, 128), TypeF32);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_copy_not_zero(TypeF32, TypeF32, TypeU8);
    DataProcessingResult rec = wholeResult(result);
    DataProcessing(*op, rec, argument(a), argument(mask), nullptr);
    // Sharing is possible because operand and result have the same type and no offset, so whole
    // tiles line up. Equal contents at different addresses would mean the elements had been
    // copied.
    for (int t = 0; t < result.tileCount(); ++t)
        EXPECT_EQ(result.pointer_by_number(t).get(), a.pointer_by_number(t).get()) << t;
}

TEST(DataProcessingTest, CopyOfTheResultReadInPlaceLeavesItsTiles)
{
    // Operand 1 is the result at (0, 0); a uniform operand-1 value of 2 asks for a copy of it.
    DataChannel result = noiseChannel(128, 64, TypeU8, 10);
    const unsigned char two = 2;
    result.tileFill(0, &two);
    const std::vector<unsigned char> before = readBytes(result);
    // These references keep the old descriptors alive during the run, so a new tile cannot take
    // over a freed address and make the pointer checks below pass by chance.
    const Nurvo::SmartPtr<TileDescriptor> tile0 = result.pointer_by_number(0);
    const Nurvo::SmartPtr<TileDescriptor> tile1 = result.pointer_by_number(1);
    const DataChannel other = noiseChannel(128, 64, TypeU8, 11);
    const ProbeOp op({TypeU8, TypeU8, TypeU8});
    DataProcessingResult rec = wholeResult(result);
    // Limits the run to tile 0. Tile 1 holds noise and must be neither visited nor replaced.
    rec.region = RectT<int>(0, 0, 64, 64);
    DataProcessing(op, rec, argument(result), argument(other), nullptr);
    // One decision is asked for, as operand 1 is uniform although operand 2 is not. 2 mod 4 = 2
    // and 2 / 4 = 0 select operand 1, and no process call may follow.
    EXPECT_EQ(op.decisions, 1);
    EXPECT_TRUE(op.calls.empty());
    EXPECT_EQ(readBytes(result), before);
    EXPECT_EQ(result.pointer_by_number(0).get(), tile0.get());
    EXPECT_EQ(result.pointer_by_number(1).get(), tile1.get());
}

TEST(DataProcessingTest, CopyFromTheResultAtAnOffsetReadsTheOldElements)
{
    // The result is also operand 1, five rows down: its one piece is copied within one tile
    // buffer, source and destination overlapping. Every row must get the row five above it as it
    // was, not a row already overwritten by the copy. (Whole rows are one run; 40 columns are
    // copied row by row.)
    for (int width : {64, 40}) {
        SCOPED_TRACE(width);
        DataChannel result = noiseChannel(64, 64, TypeU8, 16);
        const std::vector<unsigned char> before = readBytes(result);
        DataChannel mask(SizeT<int>(64, 64), TypeU8);
        const unsigned char one = 1;
        mask.fillRect(RectT<int>(0, 0, 64, 64), &one);
        SmartPtr<BaseDataProcessing> op = GetDataProcessing_copy_not_zero(TypeU8, TypeU8, TypeU8);
        DataProcessingResult rec = wholeResult(result);
        rec.region = RectT<int>(0, 0, width, 64);
        DataProcessing(*op, rec, argument(result, {0, 5}), argument(mask), nullptr);
        const std::vector<unsigned char> after = readBytes(result);
        // Row 12 must hold the old row 7. A plain top-down copy would fail at row 10: row 5 has by
        // then received row 0, so row 10 would get row 0 where the old row 5 belongs. Rows 0 to 4
        // and the columns from width on lie outside the copy and stay as they were.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(after[std::size_t(y) * 64 + std::size_t(x)],
                          before[std::size_t(y >= 5 && x < width ? y - 5 : y) * 64 + std::size_t(x)])
                    << x << "," << y;
    }
}

// ---------------------------------------------------------------------------------------------
// Fill outside the operands

TEST(DataProcessingTest, FillOutsideReachesEveryAskedPositionThatAnOperandMisses)
{
    struct Case
    {
        const char* name;
        ChannelType resultType;
        RectT<int> region;
        bool fillOutside;
        std::uint8_t fillValue;
        // A negative number means that the strip keeps its old samples; no stored sample is
        // negative, so it cannot be mistaken for a fill value.
        double filled; // raw sample expected in the filled strip
    } cases[] = {
        // The operand covers columns 0..111 of the 128-wide result.
        {"strip beyond the operand's right edge", TypeU8, {0, 0, 128, 64}, true, 0, 0.0},
        {"strip kept without fillOutside", TypeU8, {0, 0, 128, 64}, false, 0, -1.0},
        {"float result filled with 255 holds 1.0", TypeF32, {0, 0, 128, 64}, true, 255, 1.0},
        {"16-bit result filled with 1 holds 257", TypeU16, {100, 10, 140, 30}, true, 1, 257.0},
        // Wholly outside the operand: filled too (formerly nothing was written here).
        {"region wholly outside the operand", TypeU8, {112, 0, 128, 64}, true, 9, 9.0},
        {"region wholly outside, without fillOutside", TypeU8, {112, 0, 128, 64}, false, 9, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataChannel operand = noiseChannel(112, 64, TypeU8, 12);
        DataChannel result = noiseChannel(128, 64, c.resultType, 13);
        const std::vector<double> before = readSamples(result);
        SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(c.resultType, TypeU8);
        DataProcessingResult rec;
        rec.channel = &result;
        rec.region = c.region;
        rec.fillOutside = c.fillOutside;
        rec.fillValue = c.fillValue;
        DataProcessing(*op, rec, argument(operand), nullptr);
        const std::vector<double> after = readSamples(result);
        const std::vector<double> source = readSamples(operand);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                // Result rows are 128 samples apart and operand rows 112, so the two arrays need
                // separate indexes.
                const std::size_t i = std::size_t(y) * 128 + std::size_t(x);
                double expected = before[i];
                // A region may overhang the result: of columns 100 to 139 in the 16-bit case, 100
                // to 111 are inverted, 112 to 127 are filled, and the rest do not exist.
                if (c.region.contains(x, y)) {
                    if (x < 112) {
                        // The complement is taken in the operand's 8 bits and converted
                        // afterwards, so a source of 0 gives 255 and then 1.0 in a float result.
                        // Using the same conversion as the fill makes exact comparison possible.
                        const unsigned char complement = static_cast<unsigned char>(255 - source[std::size_t(y) * 112 + std::size_t(x)]);
                        unsigned char bytes[4];
                        convertMemory(bytes, &complement, c.resultType, TypeU8, 1);
                        expected = loadSample(c.resultType, bytes);
                    } else if (c.filled >= 0) {
                        expected = c.filled;
                    }
                }
                ASSERT_EQ(after[i], expected) << x << "," << y;
            }
    }
}

TEST(DataProcessingTest, RegionOutsideTheResultWritesNothing)
{
    const DataChannel operand = noiseChannel(64, 64, TypeU8, 14);
    DataChannel result = noiseChannel(64, 64, TypeU8, 15);
    const std::vector<unsigned char> before = readBytes(result);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(TypeU8, TypeU8);
    DataProcessingResult rec;
    rec.channel = &result;
    // Right edges are exclusive, so a region starting at column 64 just misses the last result
    // column, 63. Even with fillOutside set, there is nothing to fill and no step to announce.
    rec.region = RectT<int>(64, 0, 200, 64);
    rec.fillOutside = true;
    StepProgress progress;
    DataProcessing(*op, rec, argument(operand), &progress);
    EXPECT_EQ(readBytes(result), before);
    EXPECT_EQ(progress.estimate(), 0);
}

// ---------------------------------------------------------------------------------------------
// Type checks

TEST(DataProcessingDeathTest, TypeMismatchEndsTheProgram)
{
    // In this style the death test child starts the test program afresh and runs this test from
    // its beginning, which avoids forking a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DataChannel r8(SizeT<int>(64, 64), TypeU8);
    DataChannel r16(SizeT<int>(64, 64), TypeU16);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_mul(TypeU8, TypeU8, TypeF32);
    DataProcessingResult good = wholeResult(r8);
    DataProcessingResult bad = wholeResult(r16);
    const DataChannel f(SizeT<int>(64, 64), TypeF32);
    // Argument 0 is the result: a 16-bit channel (-2) meets an operator made for 8-bit results
    // (-1). The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(DataProcessing(*op, bad, argument(r8), argument(f), nullptr),
                 "Different type of argument0 \\( DataChannel: -2, Function: -1 \\)");
    // The result and the first operand match here, so the check must get as far as the second
    // operand, where 16-bit (-2) stands against float (-3).
    EXPECT_DEATH(DataProcessing(*op, good, argument(r8), argument(r16), nullptr),
                 "Different type of argument2 \\( DataChannel: -2, Function: -3 \\)");
}

TEST(DataProcessingTest, EmptyRegionReturnsBeforeComparingOperands)
{
    DataChannel result(SizeT<int>(64, 64), TypeU8);
    // A 16-bit operand for an operator of 8-bit operands would end the program if types were
    // compared. Reaching the last line thus shows that the empty region is noticed first.
    const DataChannel wrong(SizeT<int>(64, 64), TypeU16);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(TypeU8, TypeU8);
    DataProcessingResult rec;
    rec.channel = &result;
    StepProgress progress;
    DataProcessing(*op, rec, argument(wrong), &progress);
    EXPECT_EQ(progress.estimate(), 0);
}

} // namespace
