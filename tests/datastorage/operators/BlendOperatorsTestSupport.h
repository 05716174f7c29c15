#pragma once

// Fixtures of the Normal blend and interpolation tests: colour-and-alpha images as sets of
// channels whose tiles are chosen so that every tile decision of the operators meets its case
// (transparent, opaque, partly covering and varying alphas side by side), engine runs of any
// arity, and the scalar-against-SSE2 comparison for operators of three to five operands.

#include "datastorage/operators/OperatorTestSupport.h"

#include "datastorage/operators/BlendFactory.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace BlendTest {

using namespace OpTest;

inline constexpr int kSide = 250; // 4 x 4 tiles, the last row and column partial

// The kind of a tile of an alpha or mask channel.
enum TileKind { Zero, Full, Middle, Noise, TileKindCount };

inline double unit(ChannelType t, double raw)
{
    return raw / maxOf(t);
}

// A raw sample for a unit value (integers rounded to nearest).
inline double rawOf(ChannelType t, double u)
{
    return t == TypeF32 ? double(float(u)) : std::nearbyint(u * maxOf(t));
}

inline double randomRaw(ChannelType t, std::mt19937& rng)
{
    if (t == TypeF32)
        return double(std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
    return double(std::uniform_int_distribution<int>(0, int(maxOf(t)))(rng));
}

// Samples of a kSide x kSide channel whose tile (tx, ty) is of kind kindOf(tx, ty): uniform 0,
// uniform full, uniform at a random value, or noise salted with 0 and full.
inline std::vector<double> tiledSamples(ChannelType t, std::mt19937& rng, const std::function<int(int, int)>& kindOf)
{
    std::vector<double> raw(std::size_t(kSide) * kSide);
    for (int ty = 0; ty * 64 < kSide; ++ty)
        for (int tx = 0; tx * 64 < kSide; ++tx) {
            const int kind = kindOf(tx, ty);
            const double middle = randomRaw(t, rng);
            for (int y = ty * 64; y < std::min(kSide, ty * 64 + 64); ++y)
                for (int x = tx * 64; x < std::min(kSide, tx * 64 + 64); ++x) {
                    double v;
                    if (kind == Zero) {
                        v = 0.0;
                    } else if (kind == Full) {
                        v = maxOf(t);
                    } else if (kind == Middle) {
                        v = middle;
                    } else {
                        const int r = std::uniform_int_distribution<int>(0, 7)(rng);
                        v = r == 0 ? 0.0 : r == 1 ? maxOf(t) : randomRaw(t, rng);
                    }
                    raw[std::size_t(y) * kSide + std::size_t(x)] = v;
                }
        }
    return raw;
}

// A channel with its samples.
struct Plane
{
    ChannelType type = TypeU8;
    std::vector<double> raw;
    DataChannel channel;

    double unitAt(std::size_t i) const { return unit(type, raw[i]); }
};

inline Plane makePlane(ChannelType t, std::vector<double> raw)
{
    Plane p;
    p.type = t;
    p.raw = std::move(raw);
    p.channel = makeChannel(kSide, kSide, t, p.raw);
    return p;
}

// Colour tiles: a third uniform, the rest noise. Over images made by makeImage the uniform
// colours lie on tiles with an opaque bottom under a uniform top alpha and with a partly
// covering bottom under an opaque top, where whole tiles are computed from one element.
inline Plane colourPlane(ChannelType t, std::mt19937& rng)
{
    return makePlane(t, tiledSamples(t, rng, [](int tx, int ty) { return (tx + ty) % 3 == 0 ? Middle : Noise; }));
}

// An image of three colour channels and an alpha channel. `across` makes the alpha's tile kind
// follow the tile column (otherwise the tile row), so that two images laid over each other meet
// every pair of alpha kinds.
struct Image
{
    std::array<Plane, 3> colour;
    Plane alpha;
};

inline Image makeImage(ChannelType colourType, ChannelType alphaType, bool across, std::mt19937& rng)
{
    Image image;
    for (Plane& p : image.colour)
        p = colourPlane(colourType, rng);
    image.alpha = makePlane(alphaType, tiledSamples(alphaType, rng, [across](int tx, int ty) { return across ? tx : ty; }));
    return image;
}

// A horizontal ramp from 0 to full over the width, every row alike except rows 64 to 127,
// which hold one value per tile (uniform tiles of the mask).
inline Plane gradientMask(ChannelType t)
{
    std::vector<double> raw(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double u = y / 64 == 1 ? (x / 64) / 3.0 : double(x) / (kSide - 1);
            raw[std::size_t(y) * kSide + std::size_t(x)] = rawOf(t, u);
        }
    return makePlane(t, raw);
}

// Runs op with result and operands (by arity).
inline void runEngine(const BaseDataProcessing& op, DataProcessingResult& result,
                      const std::vector<DataProcessingArgument>& a)
{
    switch (a.size()) {
    case 3: DataProcessing(op, result, a[0], a[1], a[2], nullptr); break;
    case 4: DataProcessing(op, result, a[0], a[1], a[2], a[3], nullptr); break;
    case 5: DataProcessing(op, result, a[0], a[1], a[2], a[3], a[4], nullptr); break;
    default: FAIL() << "arity " << a.size();
    }
}

// Calls f(r, a, b, c) for every four sample types.
template <class F>
void forEachMember(F&& f)
{
    for (ChannelType r : kTypes)
        for (ChannelType a : kTypes)
            for (ChannelType b : kTypes)
                for (ChannelType c : kTypes)
                    f(r, a, b, c);
}

// One step of the coarsest integer type a value passes through (the result's included), or
// 1e-6 when it stays in float.
inline double stepOf(ChannelType coarsest, ChannelType result)
{
    return unitTolerance(coarsest, result);
}

// The bound of an interpolation whose weight is the opacity times a per-element factor. Where
// they meet in an integer working type (all operand types integer), the opacity is held on that
// type's scale and their product is rounded there before the interpolation rounds once more:
// three roundings of at most half a step each, so one and a half steps. Elsewhere (opacity 0 or
// 1, or a float working type) one step.
inline double opacityProductBound(double step, bool integerWorkingType, float opacity)
{
    return integerWorkingType && opacity != 0.0f && opacity != 1.0f ? 1.5 * step : step;
}

// The operator of one family for (result, three operand types) and its operand types as the
// engine takes them (the blend's bottom alpha repeats the bottom colour's type, the five-operand
// mix repeats both image types).
struct Family
{
    const char* name;
    std::function<SmartPtr<BaseDataProcessing>(ChannelType, ChannelType, ChannelType, ChannelType)> make;
    std::function<std::vector<ChannelType>(ChannelType, ChannelType, ChannelType)> operandTypes;
};

inline const Family kBlend{
    "blend",
    [](ChannelType r, ChannelType x1, ChannelType x2, ChannelType a2) { return GetDataProcessing_blend(r, x1, x1, x2, a2); },
    [](ChannelType x1, ChannelType x2, ChannelType a2) { return std::vector<ChannelType>{x1, x1, x2, a2}; }};
inline const Family kIpol3{"ipol3", GetDataProcessing_ipol3,
                           [](ChannelType a, ChannelType b, ChannelType t) { return std::vector<ChannelType>{a, b, t}; }};
inline const Family kIpol5{
    "ipol5", GetDataProcessing_ipol5,
    [](ChannelType t1, ChannelType t2, ChannelType m) { return std::vector<ChannelType>{t1, t1, t2, t2, m}; }};

// Every member of the family, run on the scalar road and on the SSE2 road over operands of
// every tile kind (float samples salted with values outside 0..1, NaN and signed zeros), the
// later operands displaced so that pieces of 16, 48 and odd widths occur: identical bytes.
inline void expectRoadsAgree(const Family& family, std::initializer_list<float> opacities)
{
    const PointT<int> offsets[] = {{0, 0}, {16, 0}, {5, 3}, {-48, 7}};
    forEachMember([&](ChannelType r, ChannelType a, ChannelType b, ChannelType c) {
        SCOPED_TRACE(std::string(family.name) + " " + typesName({r, a, b, c}));
        std::mt19937 rng(unsigned(r * 1000 + a * 100 + b * 10 + c) + 31u);
        const std::vector<ChannelType> types = family.operandTypes(a, b, c);
        std::vector<Plane> operands;
        for (std::size_t k = 0; k < types.size(); ++k) {
            std::vector<double> raw =
                tiledSamples(types[k], rng, [k](int tx, int ty) { return int((tx + ty + k) % TileKindCount); });
            saltFloats(raw, types[k], rng);
            if (types[k] == TypeF32)
                for (double& v : raw)
                    if (std::uniform_int_distribution<int>(0, 99)(rng) == 0)
                        v = std::nan("");
            operands.push_back(makePlane(types[k], raw));
        }
        const std::vector<double> initial = randomSamples(kSide, kSide, r, rng);
        for (float opacity : opacities)
            for (const PointT<int>& offset : offsets) {
                std::vector<unsigned char> bytes[2];
                for (int road = 0; road < 2; ++road) {
                    const ForceScalar scalar(road == 0);
                    const SmartPtr<BaseDataProcessing> op = family.make(r, a, b, c);
                    ASSERT_TRUE(op);
                    op->setOpacity(opacity);
                    DataChannel result = makeChannel(kSide, kSide, r, initial);
                    std::vector<DataProcessingArgument> args;
                    for (std::size_t k = 0; k < operands.size(); ++k)
                        args.push_back(argumentOf(operands[k].channel, k == 0 ? PointT<int>(0, 0) : offset));
                    DataProcessingResult rec = wholeResult(result);
                    runEngine(*op, rec, args);
                    bytes[road] = readBytes(result);
                }
                ASSERT_EQ(bytes[0], bytes[1]) << "opacity " << opacity << ", offset " << offset.x << "," << offset.y;
            }
    });
}

// Every member of the family is made, held once, starts at full opacity and states the types it
// takes: the result's, the operands' as the engine takes them, then 0 up to the seventh and
// before the first. check(op) adds the family's own checks of a new member.
template <class F>
void expectEveryMemberMade(const Family& family, F&& check)
{
    forEachMember([&](ChannelType r, ChannelType a, ChannelType b, ChannelType c) {
        SCOPED_TRACE(std::string(family.name) + " " + typesName({r, a, b, c}));
        const SmartPtr<BaseDataProcessing> op = family.make(r, a, b, c);
        ASSERT_TRUE(op);
        EXPECT_EQ(op.useCount(), 1);
        EXPECT_EQ(op->opacity, 1.0f);
        std::vector<ChannelType> want = family.operandTypes(a, b, c);
        want.insert(want.begin(), r);
        want.resize(7, 0);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(op->argumentType(i), want[std::size_t(i)]) << i;
        EXPECT_EQ(op->argumentType(-1), 0);
        check(*op);
    });
}

} // namespace BlendTest
