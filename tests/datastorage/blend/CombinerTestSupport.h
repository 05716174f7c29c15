#pragma once

// Fixtures of the layer-mode operator tests: the modes behind one table (factory, name,
// reference blend function), operands of any sample type held as bytes, and process4 run on
// them with rows 64 elements apart, as the engine hands tile pieces over.

#include "datastorage/blend/CombinerFactory.h"
#include "datastorage/blend/SeparableModesReference.h"
#include "datastorage/operators/BlendOperatorsTestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace CombinerTest {

using namespace OpTest;

using Factory = SmartPtr<BaseDataProcessing> (*)(int, int, int, int, int);

struct Mode
{
    const char* name;
    Factory make;
    ModesReference::BlendFunction blend;
};

inline const Mode kDarken{"darken", GetDataProcessing_darken, ModesReference::darken};
inline const Mode kMultiply{"multiply", GetDataProcessing_multiply, ModesReference::multiply};
inline const Mode kLighten{"lighten", GetDataProcessing_lighten, ModesReference::lighten};
inline const Mode kScreen{"screen", GetDataProcessing_screen, ModesReference::screen};
inline const Mode kColorBurn{"color_burn", GetDataProcessing_color_burn, ModesReference::colorBurn};
inline const Mode kColorDodge{"color_dodge", GetDataProcessing_color_dodge, ModesReference::colorDodge};
inline const Mode kPlus{"plus", GetDataProcessing_plus, ModesReference::linearDodge};
inline const Mode kOverlay{"overlay", GetDataProcessing_overlay, ModesReference::overlay};
inline const Mode kSoftLight{"soft_light", GetDataProcessing_soft_light, ModesReference::softLight};
inline const Mode kHardLight{"hard_light", GetDataProcessing_hard_light, ModesReference::hardLight};
inline const Mode kDifference{"difference", GetDataProcessing_difference, ModesReference::difference};
inline const Mode kExclusion{"exclusion", GetDataProcessing_exclusion, ModesReference::exclusion};
inline const Mode kSubtract{"subtract", GetDataProcessing_subtract, ModesReference::subtract};
inline const Mode kDivide{"divide", GetDataProcessing_divide, ModesReference::divide};
inline const Mode kModes[] = {kDarken,     kMultiply, kLighten,  kScreen,     kColorBurn, kColorDodge, kPlus,
                             kOverlay,    kSoftLight, kHardLight, kDifference, kExclusion, kSubtract,  kDivide};

// The result, bottom colour, bottom alpha, top colour and top alpha types of one member.
struct Types
{
    ChannelType r, x1, x2, a2;
    std::string name() const { return typesName({r, x1, x1, x2, a2}); }
};

// Calls f(types) for each of the 81 members of a mode.
template <class F>
void forEachMember(F&& f)
{
    BlendTest::forEachMember(
        [&f](ChannelType r, ChannelType x1, ChannelType x2, ChannelType a2) { f(Types{r, x1, x2, a2}); });
}

using BlendTest::randomRaw;

inline int sizeOf(ChannelType t)
{
    return t == TypeU8 ? 1 : t == TypeU16 ? 2 : 4;
}

// Samples of one type as raw bytes, addressed by element index.
struct Buffer
{
    ChannelType type = TypeU8;
    std::vector<unsigned char> bytes;

    Buffer(ChannelType t, std::size_t count, double fill = 0.0) : type(t), bytes(count * std::size_t(sizeOf(t)))
    {
        for (std::size_t i = 0; i < count; ++i)
            set(i, fill);
    }
    std::size_t count() const { return bytes.size() / std::size_t(sizeOf(type)); }
    void set(std::size_t i, double v) { storeSample(type, v, bytes.data() + i * std::size_t(sizeOf(type))); }
    double at(std::size_t i) const { return loadSample(type, bytes.data() + i * std::size_t(sizeOf(type))); }
    void* data() { return bytes.data(); }
    const void* data() const { return bytes.data(); }
};

// The unit value the operators read from a raw sample (integers times the float nearest 1/255
// or 1/65535, floats as stored), complemented as the operators complement colours.
inline double readUnit(ChannelType t, double raw, bool complemented = false)
{
    if (t == TypeU8)
        return double(convertSample<float>(U8(complemented ? 255.0 - raw : raw)));
    if (t == TypeU16)
        return double(convertSample<float>(U16(complemented ? 65535.0 - raw : raw)));
    return complemented ? 1.0 - double(float(raw)) : double(float(raw));
}

// process4 over the four operands into dst, for a piece of `size`.
inline void process(const BaseDataProcessing& op, Buffer& dst, const Buffer& x1, const Buffer& a1, const Buffer& x2,
                    const Buffer& a2, SizeT<int> size)
{
    op.process4(dst.data(), x1.data(), a1.data(), x2.data(), a2.data(), &size, 0);
}

// One element of a member: the stored result of raw operand samples.
inline double evalOne(const Mode& mode, const Types& t, double x1, double a1, double x2, double a2, float opacity,
                      bool inverted)
{
    const SmartPtr<BaseDataProcessing> op = mode.make(t.r, t.x1, t.x1, t.x2, t.a2);
    if (!op) {
        ADD_FAILURE() << "no operator for " << t.name();
        return 0.0;
    }
    op->setOpacity(opacity);
    op->inverted = inverted;
    Buffer d(t.r, 1), b(t.x1, 1, x1), ba(t.x1, 1, a1), s(t.x2, 1, x2), sa(t.a2, 1, a2);
    process(*op, d, b, ba, s, sa, SizeT<int>(1, 1));
    return d.at(0);
}

// The reference composite of raw operand samples, as a unit value.
inline ModesReference::Composite referenceOf(const Mode& mode, const Types& t, double x1, double a1, double x2,
                                             double a2, float opacity, bool inverted)
{
    const double ab = readUnit(t.x1, a1);
    const double as = readUnit(t.a2, a2) * double(opacity);
    return ModesReference::separable(mode.blend, readUnit(t.x1, x1, inverted), ab, readUnit(t.x2, x2, inverted), as,
                                     inverted);
}

// One worked value: raw operand samples, the setting, and the stored result wanted bit for bit.
struct Case
{
    const Mode* mode;
    Types types;
    double x1, a1, x2, a2;
    float opacity;
    bool inverted;
    double want;
};

// The stored result of case c's element alone (a 1 x 1 piece, the scalar road), in lane 5 of a
// 16-element piece whose other lanes are opaque (the SSE2 road beside other values), or in every
// lane of a 16-element piece of equal elements (lane `kEveryLane`).
inline constexpr int kEveryLane = -1;
inline std::vector<double> evalCase(const Case& c, int lane)
{
    const Types& t = c.types;
    const SmartPtr<BaseDataProcessing> op = c.mode->make(t.r, t.x1, t.x1, t.x2, t.a2);
    if (!op) {
        ADD_FAILURE() << "no operator for " << t.name();
        return {};
    }
    op->setOpacity(c.opacity);
    op->inverted = c.inverted;
    const bool alone = lane == 0;
    const std::size_t n = alone ? 1 : 16;
    Buffer d(t.r, n), b(t.x1, n, c.x1), ba(t.x1, n, c.a1), s(t.x2, n, c.x2), sa(t.a2, n, c.a2);
    if (lane > 0)
        for (std::size_t i = 0; i < n; ++i)
            if (int(i) != lane) {
                b.set(i, 0.0);
                ba.set(i, maxOf(t.x1));
                s.set(i, 0.0);
                sa.set(i, maxOf(t.a2));
            }
    process(*op, d, b, ba, s, sa, SizeT<int>(int(n), 1));
    std::vector<double> got;
    for (std::size_t i = 0; i < n; ++i)
        if (lane <= 0 || int(i) == lane)
            got.push_back(d.at(i));
    return got;
}

// Each case bit for bit on both roads: alone, beside opaque lanes, and in a piece of its own.
inline void expectCases(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->mode->name) + " " + c->types.name() + " (" + std::to_string(c->x1) + ", "
                     + std::to_string(c->a1) + ") under (" + std::to_string(c->x2) + ", " + std::to_string(c->a2)
                     + ") opacity " + std::to_string(c->opacity) + (c->inverted ? " inverted" : ""));
        for (int lane : {0, 5, kEveryLane}) {
            const char* where = lane == 0 ? "alone" : lane == 5 ? "lane 5 of 16" : "16 equal elements";
            for (double got : evalCase(*c, lane)) {
                if (c->types.r == TypeF32) {
                    // Bits, so that -0 and +0 differ.
                    const float g = float(got), w = float(c->want);
                    EXPECT_EQ(Nurvo::DataStorage::Detail::bitCast<std::uint32_t>(g),
                              Nurvo::DataStorage::Detail::bitCast<std::uint32_t>(w))
                        << where << ": got " << g << " want " << w;
                } else {
                    EXPECT_EQ(got, c->want) << where;
                }
            }
        }
    }
}

inline constexpr Types kU8{TypeU8, TypeU8, TypeU8, TypeU8};
inline constexpr Types kU16{TypeU16, TypeU16, TypeU16, TypeU16};
inline constexpr Types kF32{TypeF32, TypeF32, TypeF32, TypeF32};

} // namespace CombinerTest
