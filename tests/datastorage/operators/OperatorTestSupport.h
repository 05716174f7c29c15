#pragma once

// Shared fixtures of the operator tests: channels made from raw sample values (uniform tiles
// shared, as images hold them), engine runs over them, read-back, and the tolerance rule by
// which a result is checked against its formula computed in double precision.

#include "datastorage/channel/DataChannel.h"

#include "datastorage/channel/DenseChannelFixture.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "base/InstructionTraits.h"
#include "common/ForceScalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace OpTest {

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

using U8 = unsigned char;
using U16 = unsigned short;

inline constexpr ChannelType kTypes[] = {TypeU8, TypeU16, TypeF32};

inline double maxOf(ChannelType t)
{
    return t == TypeU8 ? 255.0 : t == TypeU16 ? 65535.0 : 1.0;
}

inline const char* nameOf(ChannelType t)
{
    return t == TypeU8 ? "u8" : t == TypeU16 ? "u16" : t == TypeF32 ? "f32" : "?";
}

inline std::string typesName(std::initializer_list<ChannelType> types)
{
    std::string s;
    for (ChannelType t : types)
        s += std::string(s.empty() ? "" : ",") + nameOf(t);
    return s;
}

// The wider of two operand types (8-bit < 16-bit < float): where two operands meet.
inline ChannelType widerOf(ChannelType a, ChannelType b)
{
    return a == TypeF32 || b == TypeF32 ? TypeF32 : a == TypeU16 || b == TypeU16 ? TypeU16 : TypeU8;
}

// One sample stored in its type's bytes (floats as float; integers rounded, as the test means
// them to be exact).
inline void storeSample(ChannelType t, double v, unsigned char* out)
{
    if (t == TypeU8) {
        out[0] = static_cast<U8>(v);
    } else if (t == TypeU16) {
        const U16 s = static_cast<U16>(v);
        std::memcpy(out, &s, 2);
    } else {
        const float f = static_cast<float>(v);
        std::memcpy(out, &f, 4);
    }
}

inline double loadSample(ChannelType t, const unsigned char* in)
{
    if (t == TypeU8)
        return in[0];
    if (t == TypeU16) {
        U16 s;
        std::memcpy(&s, in, 2);
        return s;
    }
    float f;
    std::memcpy(&f, in, 4);
    return f;
}

// A width x height channel holding raw samples (row-major); tiles whose valid part holds one
// value are the shared uniform tile of that value.
inline DataChannel makeChannel(int width, int height, ChannelType t, const std::vector<double>& raw)
{
    if (t == TypeU8) {
        std::vector<U8> v(raw.begin(), raw.end());
        return NurvoTest::denseChannel(width, height, v, t);
    }
    if (t == TypeU16) {
        std::vector<U16> v(raw.size());
        std::transform(raw.begin(), raw.end(), v.begin(), [](double x) { return static_cast<U16>(x); });
        return NurvoTest::denseChannel(width, height, v, t);
    }
    if (t == TypeF64)
        return NurvoTest::denseChannel(width, height, raw, t);
    std::vector<float> v(raw.size());
    std::transform(raw.begin(), raw.end(), v.begin(), [](double x) { return static_cast<float>(x); });
    return NurvoTest::denseChannel(width, height, v, t);
}

inline std::vector<unsigned char> readBytes(const DataChannel& channel)
{
    const std::size_t es = std::size_t(channel.elementSize());
    std::vector<unsigned char> out(std::size_t(channel.width()) * std::size_t(channel.height()) * es);
    if (!out.empty())
        getData(channel, RectT<int>(channel.size()), out.data(), unsigned(std::size_t(channel.width()) * es));
    return out;
}

inline std::vector<double> readSamples(const DataChannel& channel)
{
    const std::vector<unsigned char> bytes = readBytes(channel);
    const std::size_t es = std::size_t(channel.elementSize());
    std::vector<double> out(bytes.size() / es);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = loadSample(channel.type(), bytes.data() + i * es);
    return out;
}

// Raw samples for a channel: per tile, noise over the whole range, a uniform tile of zero, of
// the maximum or of a random value, or noise salted with zeros and maxima. Floats lie in 0..1.
inline std::vector<double> randomSamples(int width, int height, ChannelType t, std::mt19937& rng)
{
    const double max = maxOf(t);
    auto randomValue = [&]() {
        if (t == TypeF32)
            return double(std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
        return double(std::uniform_int_distribution<int>(0, int(max))(rng));
    };
    std::vector<double> raw(std::size_t(width) * std::size_t(height));
    const int tilesAcross = (width + 63) / 64;
    const int tilesDown = (height + 63) / 64;
    std::vector<int> kind(std::size_t(tilesAcross) * std::size_t(tilesDown));
    std::vector<double> uniformValue(kind.size());
    for (std::size_t i = 0; i < kind.size(); ++i) {
        kind[i] = std::uniform_int_distribution<int>(0, 5)(rng);
        uniformValue[i] = kind[i] == 1 ? 0.0 : kind[i] == 2 ? max : randomValue();
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t tile = std::size_t(y / 64) * std::size_t(tilesAcross) + std::size_t(x / 64);
            double v;
            switch (kind[tile]) {
            case 1:
            case 2:
            case 3: v = uniformValue[tile]; break;
            case 4: {
                const int r = std::uniform_int_distribution<int>(0, 3)(rng);
                v = r == 0 ? 0.0 : r == 1 ? max : randomValue();
                break;
            }
            default: v = randomValue(); break;
            }
            raw[std::size_t(y) * std::size_t(width) + std::size_t(x)] = v;
        }
    return raw;
}

using Nurvo::Test::ForceScalar;

inline DataProcessingResult wholeResult(DataChannel& channel)
{
    DataProcessingResult result;
    result.channel = &channel;
    result.region = RectT<int>(channel.size());
    return result;
}

// Largest allowed distance, in unit values (0..1), between a result and its formula computed in
// double precision: one step of the coarsest integer type the value passes through (the type in
// which the operands meet, and the result's); float throughout leaves single-precision error.
inline double unitTolerance(ChannelType working, ChannelType result)
{
    double steps = 0.0;
    if (working != TypeF32)
        steps = std::max(steps, 1.0 / maxOf(working));
    if (result != TypeF32)
        steps = std::max(steps, 1.0 / maxOf(result));
    return steps > 0.0 ? steps + 1e-9 : 1e-6;
}

// The integer nearest to v with ties to even, as the conversions round.
inline double nearestEven(double v)
{
    return std::nearbyint(v);
}

// ---------------------------------------------------------------------------------------------
// Operator families behind one signature

// Makes the operator of a family for (result, operand 1, operand 2); unary families ignore the
// third type.
using MakeOperator = SmartPtr<BaseDataProcessing> (*)(ChannelType r, ChannelType a, ChannelType b);

struct Family
{
    const char* name;
    int arity;
    MakeOperator make;
};

inline SmartPtr<BaseDataProcessing> makeInvert(ChannelType r, ChannelType a, ChannelType)
{
    return GetDataProcessing_invert(r, a);
}
inline SmartPtr<BaseDataProcessing> makeDissolve(ChannelType r, ChannelType a, ChannelType)
{
    return GetDataProcessing_alpha_dissolve(r, a, 0);
}

inline const Family kInvert{"invert", 1, makeInvert};
inline const Family kDissolve{"alpha_dissolve", 1, makeDissolve};
inline const Family kMin{"min", 2, GetDataProcessing_min};
inline const Family kMul{"mul", 2, GetDataProcessing_mul};
inline const Family kInvertMul{"invert_mul", 2, GetDataProcessing_invert_mul};
inline const Family kAlphaBlend{"alpha_blend", 2, GetDataProcessing_alpha_blend};
inline const Family kCopyNotZero{"copy_not_zero", 2, GetDataProcessing_copy_not_zero};

inline DataProcessingArgument argumentOf(const DataChannel& channel, PointT<int> offset = {0, 0})
{
    DataProcessingArgument a;
    a.channel = &channel;
    a.offset = offset;
    return a;
}

// One operand of 64 x 64 holding v everywhere; unless uniform, the element at (63, 63) holds
// another value so that the tile is not uniform and the operator's body runs.
inline DataChannel valueChannel(ChannelType t, double v, bool uniform)
{
    std::vector<double> raw(64 * 64, v);
    if (!uniform)
        raw.back() = v == 0.0 ? maxOf(t) : 0.0;
    return makeChannel(64, 64, t, raw);
}

struct OneValue
{
    ChannelType r, ta, tb;
    double a, b;
    float opacity;
    bool uniformA, uniformB;
    int width; // of the region from column 0: below 16 the row loops run
};

// The result sample at (0, 0) of one run over valueChannel operands, the result zero before.
inline double oneValue(const Family& family, const OneValue& c)
{
    const DataChannel a = valueChannel(c.ta, c.a, c.uniformA);
    const DataChannel b = valueChannel(c.tb, c.b, c.uniformB);
    DataChannel result(SizeT<int>(64, 64), c.r);
    SmartPtr<BaseDataProcessing> op = family.make(c.r, c.ta, c.tb);
    EXPECT_TRUE(op);
    if (!op)
        return -1;
    op->setOpacity(c.opacity);
    DataProcessingResult rec = wholeResult(result);
    rec.region = RectT<int>(0, 0, c.width, 64);
    if (family.arity == 2)
        DataProcessing(*op, rec, argumentOf(a), argumentOf(b), nullptr);
    else
        DataProcessing(*op, rec, argumentOf(a), nullptr);
    return readSamples(result)[0];
}

// Runs op over the whole result (B at offsetB; A at offsetA) and returns the result's bytes.
inline std::vector<unsigned char> runOver(const BaseDataProcessing& op, DataChannel& result, const DataChannel& a,
                                          const DataChannel* b, PointT<int> offsetA = {0, 0},
                                          PointT<int> offsetB = {0, 0})
{
    DataProcessingResult rec = wholeResult(result);
    if (b)
        DataProcessing(op, rec, argumentOf(a, offsetA), argumentOf(*b, offsetB), nullptr);
    else
        DataProcessing(op, rec, argumentOf(a, offsetA), nullptr);
    return readBytes(result);
}

// Calls f(r, a, b) for every triple of sample types (b only -1 for unary families).
template <class F>
void forEachCombination(int arity, F&& f)
{
    for (ChannelType r : kTypes)
        for (ChannelType a : kTypes) {
            if (arity == 1) {
                f(r, a, TypeU8);
                continue;
            }
            for (ChannelType b : kTypes)
                f(r, a, b);
        }
}

// Raw samples of every operand and the result, before and after one run over random channels
// of 150 x 130 (edge tiles included), all at offset (0, 0).
struct RandomRun
{
    std::vector<double> a, b, before, after;
};

inline RandomRun runRandom(const Family& family, ChannelType r, ChannelType ta, ChannelType tb, unsigned seed,
                           float opacity = -1.0f)
{
    std::mt19937 rng(seed);
    const int w = 150;
    const int h = 130;
    RandomRun run;
    run.a = randomSamples(w, h, ta, rng);
    const DataChannel a = makeChannel(w, h, ta, run.a);
    DataChannel b;
    if (family.arity == 2) {
        run.b = randomSamples(w, h, tb, rng);
        b = makeChannel(w, h, tb, run.b);
    }
    run.before = randomSamples(w, h, r, rng);
    DataChannel result = makeChannel(w, h, r, run.before);
    SmartPtr<BaseDataProcessing> op = family.make(r, ta, tb);
    EXPECT_TRUE(op);
    if (!op)
        return run;
    if (opacity >= 0.0f)
        op->setOpacity(opacity);
    runOver(*op, result, a, family.arity == 2 ? &b : nullptr);
    run.after = readSamples(result);
    return run;
}

// A result sample against its formula's unit value: equal to the nearest sample when exact,
// else within the tolerance.
inline ::testing::AssertionResult nearFormula(double got, double unitRef, ChannelType r, ChannelType working,
                                              bool exact)
{
    const double max = maxOf(r);
    if (exact && r != TypeF32) {
        const double want = nearestEven(unitRef * max);
        if (got == want)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << got << ", want exactly " << want << " (" << unitRef * max << ")";
    }
    const double tol = unitTolerance(working, r);
    if (std::fabs(got / max - unitRef) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", formula " << unitRef * max << ", tolerance " << tol * max;
}

// Out-of-range and signed-zero floats sprinkled over float samples (the kernels and the row
// loops must agree on them too).
inline void saltFloats(std::vector<double>& raw, ChannelType t, std::mt19937& rng)
{
    if (t != TypeF32)
        return;
    const double odd[] = {-0.0, 1.5, -0.25, 2.0, 1.0000001, -1e-9, 1e30, -1e30};
    for (double& v : raw)
        if (std::uniform_int_distribution<int>(0, 19)(rng) == 0)
            v = odd[std::uniform_int_distribution<int>(0, 7)(rng)];
}

// Every combination of the family, run on the scalar road and on the SSE2 road at several
// operand offsets (pieces 16, 48, 64 wide and odd widths, whole-row runs): identical bytes.
inline void expectRoadsAgree(const Family& family, std::initializer_list<float> opacities)
{
    const PointT<int> offsets[] = {{0, 0}, {16, 0}, {5, 3}, {-48, 7}};
    forEachCombination(family.arity, [&](ChannelType r, ChannelType ta, ChannelType tb) {
        SCOPED_TRACE(std::string(family.name) + " " + typesName({r, ta, tb}));
        std::mt19937 rng(unsigned(r * 100 + ta * 10 + tb) + 77u);
        const int w = 150;
        const int h = 130;
        std::vector<double> ra = randomSamples(w, h, ta, rng);
        std::vector<double> rb = randomSamples(w, h, tb, rng);
        saltFloats(ra, ta, rng);
        saltFloats(rb, tb, rng);
        const DataChannel a = makeChannel(w, h, ta, ra);
        const DataChannel b = makeChannel(w, h, tb, rb);
        const std::vector<double> initial = randomSamples(w, h, r, rng);
        for (float opacity : opacities)
            for (const PointT<int>& offset : offsets) {
                std::vector<unsigned char> bytes[2];
                for (int road = 0; road < 2; ++road) {
                    const ForceScalar scalar(road == 0);
                    SmartPtr<BaseDataProcessing> op = family.make(r, ta, tb);
                    ASSERT_TRUE(op);
                    op->setOpacity(opacity);
                    DataChannel result = makeChannel(w, h, r, initial);
                    bytes[road] = family.arity == 2 ? runOver(*op, result, a, &b, {0, 0}, offset)
                                                    : runOver(*op, result, a, nullptr, offset);
                }
                ASSERT_EQ(bytes[0], bytes[1]) << "opacity " << opacity << ", offset " << offset.x << "," << offset.y;
            }
    });
}

// A whole uniform tile settled by the decision against the same tile computed by the operator's
// body on filled buffers (one run of 4096 elements). allowStep(r, a, b) names the combinations
// where the two may differ by one integer step: a 16-bit operand that reaches an 8-bit result
// through float, where the direct conversion ((v + 127) / 257) and float rounding part.
template <class AllowStep>
void expectShortcutsAgree(const Family& family, std::initializer_list<float> opacities, AllowStep allowStep)
{
    forEachCombination(family.arity, [&](ChannelType r, ChannelType ta, ChannelType tb) {
        SCOPED_TRACE(std::string(family.name) + " " + typesName({r, ta, tb}));
        auto valuesOf = [](ChannelType t) {
            return t == TypeU8    ? std::vector<double>{0, 1, 100, 128, 254, 255}
                   : t == TypeU16 ? std::vector<double>{0, 1, 129, 25700, 32768, 65535}
                                  : std::vector<double>{0.0, 0.4, 0.5, 0.999, 1.0};
        };
        std::mt19937 rng(99);
        const std::vector<double> initial = randomSamples(64, 64, r, rng);
        const std::size_t esR = std::size_t(elementSize(r));
        const std::vector<double> bValues = family.arity == 2 ? valuesOf(tb) : std::vector<double>{0};
        for (float opacity : opacities)
            for (double va : valuesOf(ta))
                for (double vb : bValues) {
                    SCOPED_TRACE("a " + std::to_string(va) + " b " + std::to_string(vb) + " opacity "
                                 + std::to_string(opacity));
                    unsigned char ua[8];
                    unsigned char ub[8];
                    storeSample(ta, va, ua);
                    storeSample(tb, vb, ub);
                    DataChannel a(SizeT<int>(64, 64), ta);
                    a.tileFill(0, ua);
                    DataChannel b(SizeT<int>(64, 64), tb);
                    b.tileFill(0, ub);
                    DataChannel result = makeChannel(64, 64, r, initial);
                    SmartPtr<BaseDataProcessing> op = family.make(r, ta, tb);
                    ASSERT_TRUE(op);
                    op->setOpacity(opacity);
                    const std::vector<unsigned char> shortcut =
                        runOver(*op, result, a, family.arity == 2 ? &b : nullptr);

                    std::vector<unsigned char> bufA(4096 * std::size_t(elementSize(ta)));
                    std::vector<unsigned char> bufB(4096 * std::size_t(elementSize(tb)));
                    for (std::size_t i = 0; i < 4096; ++i) {
                        std::memcpy(&bufA[i * std::size_t(elementSize(ta))], ua, std::size_t(elementSize(ta)));
                        std::memcpy(&bufB[i * std::size_t(elementSize(tb))], ub, std::size_t(elementSize(tb)));
                    }
                    std::vector<unsigned char> computed = readBytes(makeChannel(64, 64, r, initial));
                    SmartPtr<BaseDataProcessing> fresh = family.make(r, ta, tb);
                    fresh->setOpacity(opacity);
                    const SizeT<int> run(4096, 1);
                    if (family.arity == 2)
                        fresh->process2(computed.data(), bufA.data(), bufB.data(), &run, 0);
                    else
                        fresh->process1(computed.data(), bufA.data(), &run, 0);

                    const double step = allowStep(r, ta, tb) ? 1.0 : 0.0;
                    for (std::size_t i = 0; i < 4096; ++i) {
                        const double s = loadSample(r, &shortcut[i * esR]);
                        const double c = loadSample(r, &computed[i * esR]);
                        if (r == TypeF32)
                            ASSERT_NEAR(s, c, 2.4e-7) << "element " << i;
                        else
                            ASSERT_LE(std::fabs(s - c), step) << "element " << i;
                    }
                }
    });
}

} // namespace OpTest
