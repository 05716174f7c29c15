/*
 * Checks the three-operand interpolation a + (b - a) * t * opacity over its combinations of
 * result, operand and weight types. Whole-channel runs go through lerpRun and are compared with
 * the formula or with the converted ends, and single worked values go through lerpOne. Other tests
 * call the operator directly, where checkMonotone3 first decides how a tile is handled and
 * process3 then computes it. That decision leaves state in the operator, so the order of these
 * calls changes the result. The opacity must be set before either of them.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/BlendOperatorsTestSupport.h"
#include "common/MessageCapture.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace BlendTest;

namespace {

// a + (b - a) * t * opacity over channels a, b and the weight t; in place when the types allow.
std::vector<double> lerpRun(ChannelType r, const Plane& a, const Plane& b, const Plane& t, float opacity)
{
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(r, a.type, b.type, t.type);
    // An ASSERT cannot be used in a function that returns a value. The failure is recorded here,
    // and the empty vector makes the callers' loops run zero times.
    EXPECT_TRUE(op);
    if (!op)
        return {};
    op->setOpacity(opacity);
    DataChannel result = r == a.type ? a.channel : DataChannel(SizeT<int>(kSide, kSide), r);
    // For a run in place the operator must get the result channel itself as its first operand;
    // passing a.channel would make it an ordinary run from one channel to another.
    const DataChannel& first = r == a.type ? result : a.channel;
    DataProcessingResult rec = wholeResult(result);
    DataProcessing(*op, rec, argumentOf(first), argumentOf(b.channel), argumentOf(t.channel), nullptr);
    return readSamples(result);
}

TEST(DataProcessing_ipol3Test, GradientMaskMixFollowsTheLerpForEveryMember)
{
    forEachMember([](ChannelType r, ChannelType ta, ChannelType tb, ChannelType tt) {
        // The seed comes from the types, so a failing combination meets the same data when it is
        // run again.
        std::mt19937 rng(unsigned(-r * 64 - ta * 16 - tb * 4 - tt) + 3u);
        // The kind of tile changes by column in a and by row in b, so the grid crosses the kinds
        // of one with those of the other.
        const Plane a = makePlane(ta, tiledSamples(ta, rng, [](int tx, int) { return tx; }));
        const Plane b = makePlane(tb, tiledSamples(tb, rng, [](int, int ty) { return ty; }));
        const Plane t = gradientMask(tt);
        // Without an opacity factor the interpolation runs in the wider of a and b.
        const bool integerWorkingType = widerOf(widerOf(ta, tb), tt) != TypeF32;
        for (float opacity : {1.0f, 0.5f, 0.3f}) {
            SCOPED_TRACE(typesName({r, ta, tb, tt}) + " opacity " + std::to_string(opacity));
            // The bound is on the unit scale, as are both values compared below. It depends on the
            // opacity because the product of weight and opacity brings a rounding of its own.
            const double tolerance = opacityProductBound(stepOf(widerOf(ta, tb), r), integerWorkingType, opacity);
            const std::vector<double> got = lerpRun(r, a, b, t, opacity);
            for (std::size_t i = 0; i < got.size(); ++i) {
                const double want = a.unitAt(i) + (b.unitAt(i) - a.unitAt(i)) * t.unitAt(i) * double(opacity);
                ASSERT_NEAR(unit(r, got[i]), want, tolerance) << "element " << i << " t " << t.unitAt(i);
            }
        }
    });
}

TEST(DataProcessing_ipol3Test, WeightZeroGivesAAndFullWeightGivesB)
{
    forEachMember([](ChannelType r, ChannelType ta, ChannelType tb, ChannelType tt) {
        SCOPED_TRACE(typesName({r, ta, tb, tt}));
        std::mt19937 rng(unsigned(-r * 64 - ta * 16 - tb * 4 - tt) + 4u);
        const Plane a = makePlane(ta, tiledSamples(ta, rng, [](int tx, int ty) { return (tx + ty) % TileKindCount; }));
        const Plane b = makePlane(tb, tiledSamples(tb, rng, [](int tx, int) { return tx; }));
        // Weights of 0 and full only: uniform tiles of each, and tiles that mix the two.
        std::vector<double> raw = tiledSamples(tt, rng, [](int tx, int ty) { return (tx + 3 * ty) % 3 == 2 ? Noise : (tx + ty) % 2; });
        // Anything below full drops to 0: in 8 bits 254 becomes 0 and 255 stays. Only the two ends
        // of the interpolation are left, and their results are known without the formula.
        for (double& v : raw)
            v = v < maxOf(tt) ? 0.0 : v;
        const Plane t = makePlane(tt, raw);
        // The expected end goes through convertMemory, so it follows the library's own rounding
        // rather than a second version written here.
        auto converted = [&](const Plane& p, std::size_t i) {
            unsigned char in[8];
            unsigned char out[8];
            storeSample(p.type, p.raw[i], in);
            convertMemory(out, in, r, p.type, 1);
            return loadSample(r, out);
        };
        // In place (the result of a's type) the ends are a and b themselves. Into another type
        // a computed element reaches the result through the pair type, a copied tile directly:
        // the two conversions may part by one step.
        const double step = r == ta ? 0.0 : maxOf(r) * stepOf(r, r);
        for (float opacity : {1.0f, 0.7f}) {
            SCOPED_TRACE(opacity);
            const std::vector<double> got = lerpRun(r, a, b, t, opacity);
            for (std::size_t i = 0; i < got.size(); ++i) {
                // A zero weight stays zero at either opacity, so a is expected in both passes. A
                // full weight gives b only at opacity 1; at 0.7 the element is a mix and is not
                // checked here.
                if (t.raw[i] == 0.0) {
                    ASSERT_LE(std::fabs(got[i] - converted(a, i)), step) << "element " << i;
                } else if (opacity == 1.0f) {
                    ASSERT_LE(std::fabs(got[i] - converted(b, i)), step) << "element " << i;
                }
            }
        }
    });
}

// The element at (0, 0) of a run over 64 x 64 operands: a and b vary (their tiles are not
// uniform), the weight as asked; `width` columns of the tile are computed.
struct OneLerp
{
    ChannelType r, a, b, t;
    double va, vb, vt;
    float opacity;
    // When true the weight tile is uniform, so its value is known before the elements are
    // computed; otherwise the weight is read per element.
    bool uniformWeight;
};

// Unlike lerpRun, this writes to a fresh channel even when the types would allow a run in place.
double lerpOne(const OneLerp& e, int width)
{
    const DataChannel a = valueChannel(e.a, e.va, false);
    const DataChannel b = valueChannel(e.b, e.vb, false);
    const DataChannel t = valueChannel(e.t, e.vt, e.uniformWeight);
    DataChannel result(SizeT<int>(64, 64), e.r);
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(e.r, e.a, e.b, e.t);
    op->setOpacity(e.opacity);
    DataProcessingResult rec = wholeResult(result);
    // Only the first columns are computed. Element (0, 0) is in the region for any width of at
    // least 1, so its value can be compared across widths.
    rec.region = RectT<int>(0, 0, width, 64);
    DataProcessing(*op, rec, argumentOf(a), argumentOf(b), argumentOf(t), nullptr);
    return readSamples(result)[0];
}

TEST(DataProcessing_ipol3Test, WorkedFigures)
{
    const ChannelType u8 = TypeU8, u16 = TypeU16, f32 = TypeF32;
    // The float factors repeat the arithmetic in single precision. 128 / 255.0 in double would not
    // equal the float result, and the comparison below is exact.
    const float c8 = 1.0f / 255.0f;
    const float c16 = 1.0f / 65535.0f;
    struct Case
    {
        const char* name;
        OneLerp in;
        // Example with a 16-bit weight of 32768: narrowed to 8 bits it is (32768 + 127) / 257 =
        // 127, which gives 127 * 257 = 32639. Kept in 16 bits at opacity 0.9999, the opacity
        // becomes 65528 and the result 32764. In the uniform 8-bit case at 0.5, the opacity is
        // 128, the weight 200 * 128 / 255 rounds to 100, and 10 + 240 * 100 / 255 rounds to 104.
        double out;
    } cases[] = {
        {"8-bit, opacity 1", {u8, u8, u8, u8, 0, 255, 128, 1.0f, false}, 128},
        {"8-bit, weight 0", {u8, u8, u8, u8, 10, 250, 0, 1.0f, false}, 10},
        {"8-bit, weight full", {u8, u8, u8, u8, 10, 250, 255, 1.0f, false}, 250},
        {"8-bit at 0.5, weight per element", {u8, u8, u8, u8, 0, 255, 255, 0.5f, false}, 128},
        {"8-bit at 0.5, uniform weight", {u8, u8, u8, u8, 10, 250, 200, 0.5f, true}, 104},
        {"opacity 1.7 acts as 1", {u8, u8, u8, u8, 0, 255, 254, 1.7f, true}, 254},
        {"opacity 0.7 is 178 in 8 bits", {u8, u8, u8, u8, 0, 255, 255, 0.7f, true}, 178},
        {"8-bit into 16 bits", {u16, u8, u8, u8, 0, 255, 128, 1.0f, false}, 32896},
        {"16-bit", {u16, u16, u16, u16, 0, 65535, 32768, 1.0f, false}, 32768},
        {"8-bit weight widened", {u16, u8, u16, u8, 0, 65535, 128, 1.0f, false}, 32896},
        {"16-bit weight narrowed at opacity 1", {u16, u8, u8, u16, 0, 255, 32768, 1.0f, false}, 32639},
        {"16-bit weight kept at 0.9999", {u16, u8, u8, u16, 0, 255, 32768, 0.9999f, false}, 32764},
        {"uniform 16-bit weight narrowed", {u16, u8, u8, u16, 0, 255, 32768, 1.0f, true}, 32639},
        {"uniform 8-bit weight at 0.5", {u16, u16, u16, u8, 0, 65535, 255, 0.5f, true}, 32768},
        {"float weight into 8 bits, ties to even", {u16, u8, u8, f32, 0, 255, 0.5, 1.0f, false}, 32896},
        {"floats into 16 bits", {u16, f32, f32, f32, 0.25, 0.75, 0.5, 1.0f, false}, 32768},
        {"floats, uniform weight at 0.5", {u16, f32, f32, f32, 0.2, 0.6, 1.0, 0.5f, true}, 26214},
        {"8-bit into float", {f32, u8, u8, u8, 0, 255, 128, 1.0f, false}, double(128 * c8)},
        {"16-bit path into float", {f32, u8, u16, u8, 0, 65535, 128, 1.0f, false}, double(32896 * c16)},
        {"16-bit weight in 16 bits into float", {f32, u8, u8, u16, 0, 255, 32768, 0.9999f, false}, double(32764 * c16)},
        {"float weight just below 1", {f32, f32, f32, f32, 0.0, 1.0, 0.99999994, 1.0f, true}, double(0.99999994f)},
        {"float extrapolation", {f32, f32, f32, f32, 0.0, 1.0, 1.5, 1.0f, false}, 1.5},
        {"float extrapolation at 0.5", {f32, f32, f32, f32, 2.0, -1.0, 1.0, 0.5f, false}, 0.5},
        // Integers saturate where floats leave 0..1.
        {"weight 1.5 into 16 bits", {u16, u16, u16, f32, 0, 65535, 1.5, 1.0f, false}, 65535},
        {"extrapolated float into 16 bits", {u16, f32, f32, f32, 0.0, 1.0, 1.5, 1.0f, false}, 65535},
        {"negative float into 16 bits", {u16, f32, f32, f32, 0.0, 1.0, -0.25, 1.0f, false}, 0},
        {"weight 200 into 8 bits", {u8, u8, u8, f32, 0, 255, 200.0, 1.0f, false}, 255},
    };
    for (const Case& c : cases)
        for (bool scalar : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (scalar ? " scalar" : " sse2"));
            const ForceScalar road(scalar);
            EXPECT_EQ(lerpOne(c.in, 64), c.out);
            // 15 elements of 8 bits do not fill a 16-byte SSE2 register, so the same figure must
            // come out of a short row.
            EXPECT_EQ(lerpOne(c.in, 15), c.out);
        }
}

TEST(DataProcessing_ipol3Test, TileDecisions)
{
    const unsigned char zero = 0, full = 255, mid = 100;
    struct Case
    {
        const char* name;
        float opacity;
        // A pointer gives the value of a uniform tile, and null stands for a tile that varies.
        const void *a, *b, *t;
        // 1 means that a is copied and 2 that b is. The opacity is rounded to the working type
        // first: 0.001 * 255 = 0.255 becomes 0, while 0.999 * 255 = 254.7 becomes 255 and counts
        // as full.
        int code;
    } cases[] = {
        {"opacity 0 copies a", 0.0f, nullptr, nullptr, &mid, 1},
        {"opacity 0.001 is 0 in 8 bits", 0.001f, nullptr, nullptr, nullptr, 1},
        {"NaN opacity is 0", std::numeric_limits<float>::quiet_NaN(), nullptr, nullptr, nullptr, 1},
        {"weight 0 copies a", 0.5f, nullptr, nullptr, &zero, 1},
        {"full weight at opacity 1 copies b", 1.0f, nullptr, nullptr, &full, 2},
        {"full weight at 0.999 (255 in 8 bits)", 0.999f, nullptr, nullptr, &full, 2},
        {"full weight at 0.5 computes", 0.5f, nullptr, nullptr, &full, TileProcess},
        {"all uniform", 0.5f, &mid, &mid, &mid, TileUniform},
        {"weight varies", 1.0f, &mid, &mid, nullptr, TileProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(TypeU8, TypeU8, TypeU8, TypeU8);
        op->setOpacity(c.opacity);
        EXPECT_EQ(op->checkMonotone3(c.a, c.b, c.t), c.code);
    }
    // A 16-bit working type keeps a small opacity that 8 bits lose.
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(TypeU8, TypeU8, TypeU8, TypeU16);
    // In 16 bits 0.00001 * 65535 = 0.66 rounds to 1, which is neither zero nor full, so the check
    // is not forced. 0.000007 * 65535 = 0.46 rounds to 0 and forces it.
    op->setOpacity(0.00001f);
    EXPECT_FALSE(op->forceMonotoneCheck());
    op->setOpacity(0.000007f);
    EXPECT_TRUE(op->forceMonotoneCheck());
}

TEST(DataProcessing_ipol3Test, AComputationWithoutADecisionRunsTheOpacityProduct)
{
    // At opacity 1 a varying weight narrows to the 8 bits of a and b; a computation no decision
    // prepared multiplies by the opacity in 16 bits and keeps them.
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_ipol3(TypeU16, TypeU8, TypeU8, TypeU16);
    op->setOpacity(1.0f);
    const unsigned char a = 0, b = 255;
    const unsigned short t = 32768;
    const SizeT<int> one(1, 1);
    unsigned short out = 0;
    // The null weight reports a varying tile. This call also prepares the operator for the
    // process3 call that follows.
    EXPECT_EQ(op->checkMonotone3(&a, &b, nullptr), TileProcess);
    op->process3(&out, &a, &b, &t, &one, 0);
    // The weight was narrowed to 127, and 127 * 257 = 32639.
    EXPECT_EQ(out, 32639);
    // The arguments are the same, but no checkMonotone3 comes before this call: the earlier
    // decision served one computation only. The weight now stays at 32768 of 65535.
    op->process3(&out, &a, &b, &t, &one, 0);
    EXPECT_EQ(out, 32768);
}

TEST(DataProcessing_ipol3Test, ScalarAndSse2RoadsGiveTheSameBytes)
{
    // The three opacities cover the full, the partial and the zero case, which the tile decisions
    // treat differently.
    expectRoadsAgree(kIpol3, {1.0f, 0.6f, 0.0f});
}

TEST(DataProcessing_ipol3Test, FactoryMakesEveryMemberAndRefusesOtherTypes)
{
    expectEveryMemberMade(kIpol3, [](BaseDataProcessing& op) {
        // Full opacity forces the check just as a zero opacity does, because a full weight can
        // then turn a tile into a copy of b.
        EXPECT_TRUE(op.forceMonotoneCheck()) << "a new member is at full opacity";
    });
    QStringList lines;
    {
        const Nurvo::Test::MessageCapture log;
        EXPECT_FALSE(GetDataProcessing_ipol3(0, TypeU8, TypeU8, TypeU8));
        EXPECT_FALSE(GetDataProcessing_ipol3(TypeU8, TypeU8, TypeU8, TypeF64));
        // The messages are taken out while the capture is still alive; the list is declared
        // outside the block so that it outlasts it.
        lines = log.Messages();
    }
    // This has to be an ASSERT, since the lines below index the list.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "( 0, -1, -1 ) unsupported parameters type\n");
    // The message leaves out the weight type: the refused call passes TypeF64 there, yet the three
    // numbers printed are all the -1 of TypeU8.
    EXPECT_EQ(lines[1], "( -1, -1, -1 ) unsupported parameters type\n");
}

} // namespace
