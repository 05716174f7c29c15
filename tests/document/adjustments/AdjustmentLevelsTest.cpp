// Levels per code value against a double-precision model of its transfer, the composite entry, the
// CMYK complement and the table cache of the buffer manager.
#include "document/adjustments/AdjustmentReference.h"

#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/LevelsLUT.h"
#include "document/model/tBufferMgr.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Nurvo::Test {
namespace {
namespace AdjustmentLevelsTestFile {

using namespace AdjustRef;
using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;
using Document::Adjustment_Levels;

// The transfer at the table's entry i of n, in double precision.
double transferOf(const LevelsParam& p, int i, int n, bool inverted)
{
    // The entry's input is the single-precision i/(n - 1) of the design; from there on, double.
    float xf = float(i) / float(n - 1);
    if (inverted)
        xf = 1.0f - xf;
    const double x = xf;
    double y;
    if (x <= double(p.SrcDark)) {
        y = p.DstDark;
    } else if (x >= double(p.SrcLight)) {
        y = p.DstLight;
    } else {
        const double t = std::pow((x - p.SrcDark) / (double(p.SrcLight) - p.SrcDark), 1.0 / p.Gamma);
        y = std::min(1.0, std::max(0.0, p.DstDark + (double(p.DstLight) - p.DstDark) * t));
    }
    return inverted ? 1.0 - y : y;
}

// The reference table: 256 rounded 8-bit entries, 1024 rounded 16-bit ones, or 1024 exact values.
std::vector<double> referenceTable(const LevelsParam& p, ChannelType t, bool inverted)
{
    const int n = t == TypeU8 ? 256 : 1024;
    std::vector<double> table(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double y = transferOf(p, i, n, inverted);
        table[std::size_t(i)] = t == TypeF32 ? y : std::nearbyint(y * fullOf(t));
    }
    return table;
}

// The 16-bit lookup written out: 32 steps between entries.
double lookup16(const std::vector<double>& table, int v)
{
    const unsigned p = unsigned(v) * 32736u / 65535u;
    const unsigned i = p / 32, f = p % 32;
    return f == 0 ? table[i] : std::nearbyint(table[i] + (table[i + 1] - table[i]) * f / 32.0);
}

double lookupF(const std::vector<double>& table, double v)
{
    const double a = v * 1023.0;
    if (!(a > 0))
        return table[0];
    if (a >= 1023)
        return table[1023];
    const int i = int(a);
    return table[std::size_t(i)] + (table[std::size_t(i) + 1] - table[std::size_t(i)]) * (a - i);
}

LevelsParam lp(float sd, float sl, float g = 1, float dd = 0, float dl = 1)
{
    LevelsParam p;
    p.SrcDark = sd;
    p.SrcLight = sl;
    p.Gamma = g;
    p.DstDark = dd;
    p.DstLight = dl;
    return p;
}

const ChannelSet kRGB = ChannelSet::standardChannels(ColorSpaceRGB, false);
const ChannelSet kCMYK = ChannelSet::standardChannels(ColorSpaceCMYK, false);

struct Case
{
    const char* name;
    LevelsParam p;
};
const Case kCases[] = {
    {"range 0.2..0.8", lp(0.2f, 0.8f)},
    {"gamma 2", lp(0, 1, 2)},
    {"gamma 0.37 in a range", lp(0.1f, 0.93f, 0.37f)},
    {"output range", lp(0, 1, 1, 0.25f, 0.75f)},
    {"inverted output", lp(0, 1, 1, 1, 0)},
    {"everything", lp(0.05f, 0.7f, 1.8f, 0.1f, 0.95f)},
    {"step (SrcDark above SrcLight)", lp(0.6f, 0.4f)},
    {"gamma at the clamp", lp(0.3f, 0.6f, 9.99f, 0.2f, 0.8f)},
};

// Every code value of every type through Apply, on Gray and on CMYK's Cyan (1 - ink).
TEST(AdjustmentLevelsTest, EveryCodeValueMatchesTheDoubleModel)
{
    int nearTies = 0;
    for (ChannelType t : {TypeU8, TypeU16, TypeF32})
        for (bool cmyk : {false, true})
            for (const Case& c : kCases) {
                SCOPED_TRACE(std::string(c.name) + " " + OpTest::nameOf(t) + (cmyk ? " CMYK" : " Gray"));
                const ChannelSet set = cmyk ? kCMYK : ChannelSet{Gray};
                const Channel ch = cmyk ? Cyan : Gray;
                Adjustment_Levels a;
                a.levels[ch] = c.p;
                const std::vector<double> in = sweepOf(t);
                const Image out = applied(a, rampImage(set, t, in), set);
                const std::vector<double> ref = referenceTable(c.p, t, cmyk);
                int bad = 0;
                for (std::size_t i = 0; i < in.size() && bad < 5; ++i) {
                    const double got = out.ch.at(ch)[i];
                    double want, tolerance;
                    if (t == TypeU8) {
                        const double exact = transferOf(c.p, int(in[i]), 256, cmyk) * 255.0;
                        if (std::fabs(exact - std::floor(exact) - 0.5) < 1e-4) {
                            ++nearTies;
                            continue;
                        }
                        want = ref[std::size_t(in[i])];
                        tolerance = 0;
                    } else if (t == TypeU16) {
                        want = lookup16(ref, int(in[i]));
                        tolerance = 1;
                    } else {
                        want = lookupF(ref, in[i]);
                        tolerance = 1e-6;
                    }
                    if (!(std::fabs(got - want) <= tolerance)) {
                        ++bad;
                        ADD_FAILURE() << "in " << in[i] << ": " << got << " want " << want;
                    }
                }
                // Channels of the plane without an entry stay.
                for (Channel other : set) {
                    if (other != ch) {
                        EXPECT_EQ(out.ch.at(other)[7], in[7]);
                    }
                }
            }
    // The only 8-bit entries near a rounding step: DstDark 0.1 is 25.5 on the 8-bit scale, so
    // entries 0 to 12 of "everything" and their 13 CMYK mirrors (25.5 as a float product rounds to
    // 26, ties to even).
    EXPECT_EQ(nearTies, 26);
}

// The worked values of the tables themselves.
TEST(AdjustmentLevelsTest, TablesHoldTheWorkedValues)
{
    LevelsLUT<unsigned char> range(lp(0.2f, 0.8f), false);
    range.calcLUT();
    for (int i = 0; i <= 51; ++i)
        EXPECT_EQ(range.table[std::size_t(i)], 0) << i;
    for (int i = 204; i <= 255; ++i)
        EXPECT_EQ(range.table[std::size_t(i)], 255) << i;
    EXPECT_EQ(range.table[128], 128);
    EXPECT_GT(range.table[52], 0);
    EXPECT_LT(range.table[203], 255);

    LevelsLUT<unsigned char> inverted(lp(0, 1, 1, 1, 0), false);
    inverted.calcLUT();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(inverted.table[std::size_t(i)], 255 - i) << i;

    // SrcDark >= SrcLight: a step at SrcDark, the first test winning.
    LevelsLUT<unsigned char> step(lp(0.6f, 0.4f), false);
    step.calcLUT();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(step.table[std::size_t(i)], float(i) / 255.0f <= 0.6f ? 0 : 255) << i;

    // An identity is a zeroed table, never run.
    LevelsLUT<unsigned short> identity(lp(0, 1), false);
    identity.calcLUT();
    EXPECT_EQ(identity.table[1023], 0);

    // 16-bit: 65535 reads entry 1023, 65534 interpolates between 1022 and 1023 with f = 31.
    LevelsLUT<unsigned short> wide(lp(0, 1, 1, 0, 0.5f), false);
    wide.calcLUT();
    EXPECT_EQ(wide.lookup(65535), wide.table[1023]);
    const int a = wide.table[1022], b = wide.table[1023];
    EXPECT_EQ(65534u * 32736u / 65535u % 32u, 31u);
    EXPECT_EQ(wide.lookup(65534), unsigned((a * 32 + (b - a) * 31 + 16) >> 5));
    EXPECT_NE(wide.lookup(65534), wide.table[1023]);

    // Float: 1 and above take entry 1023; below 0 and NaN take entry 0.
    LevelsLUT<float> f(lp(0, 1, 1, 0.25f, 0.75f), false);
    f.calcLUT();
    for (float v : {1.0f, 1.5f, 1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(f.lookup(v), f.table[1023]) << v;
    for (float v : {-0.0f, -0.5f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(f.lookup(v), f.table[0]) << v;
}

// File values outside 0..1 cannot overflow an integer entry.
TEST(AdjustmentLevelsTest, OutputLevelsOutsideTheScaleAreHeldToTheType)
{
    LevelsLUT<unsigned char> t8(lp(0.2f, 0.8f, 1, -3.0f, 7.0f), false);
    t8.calcLUT();
    EXPECT_EQ(t8.table[0], 0);
    EXPECT_EQ(t8.table[255], 255);
    LevelsLUT<unsigned short> t16(lp(0.2f, 0.8f, 1, std::numeric_limits<float>::quiet_NaN(), 1e9f), false);
    t16.calcLUT();
    EXPECT_EQ(t16.table[0], 0);
    EXPECT_EQ(t16.table[1023], 65535);
}

// The composite entry on an 8-bit RGB plane, against the model composed by hand.
TEST(AdjustmentLevelsTest, CompositeEntryFoldsAfterEachChannelsOwn)
{
    const std::vector<double> in = sweepOf(TypeU8);
    const Image ramp = rampImage(kRGB, TypeU8, in);
    const LevelsParam composite = lp(0, 0.5f);
    const LevelsParam redGamma = lp(0, 1, 2);
    const std::vector<double> comp = referenceTable(composite, TypeU8, false);
    const std::vector<double> red = referenceTable(redGamma, TypeU8, false);

    struct Map
    {
        const char* name;
        LevelsMap levels;
        std::map<Channel, std::function<double(int)>> want;
    };
    const auto same = [](int v) { return double(v); };
    const auto viaComposite = [&](int v) { return comp[std::size_t(v)]; };
    const auto redThenComposite = [&](int v) { return comp[std::size_t(red[std::size_t(v)])]; };
    const Map maps[] = {
        {"composite alone", {{ChannelNone, composite}}, {{Red, same}, {Green, same}, {Blue, same}}},
        {"composite with identity entries",
         {{ChannelNone, composite}, {Red, LevelsParam()}, {Green, LevelsParam()}, {Blue, LevelsParam()}},
         {{Red, viaComposite}, {Green, viaComposite}, {Blue, viaComposite}}},
        {"Red's own entry, then the composite",
         {{ChannelNone, composite}, {Red, redGamma}, {Green, LevelsParam()}},
         {{Red, redThenComposite}, {Green, viaComposite}, {Blue, same}}},
        {"empty", {}, {{Red, same}, {Green, same}, {Blue, same}}},
        {"identity only",
         {{ChannelNone, LevelsParam()}, {Red, LevelsParam()}},
         {{Red, same}, {Green, same}, {Blue, same}}},
    };
    for (const Map& m : maps) {
        SCOPED_TRACE(m.name);
        Adjustment_Levels a;
        a.levels = m.levels;
        const Image out = applied(a, ramp, kRGB);
        for (const auto& [c, want] : m.want)
            for (int v = 0; v < 256; ++v)
                ASSERT_EQ(out.ch.at(c)[std::size_t(v)], want(v)) << "channel " << c << " in " << v;
    }
}

// On CMYK the tables act on 1 - ink: raising SrcDark drives dark tones (much ink) to full ink, as
// it drives dark RGB values to 0.
TEST(AdjustmentLevelsTest, CmykWorksOnBrightness)
{
    Image img;
    img.type = TypeU8;
    img.w = 4;
    img.h = 1;
    for (Channel c : kCMYK)
        img.ch[c] = {255, 230, 128, 0}; // full ink (black) .. no ink (white)
    Adjustment_Levels a;
    a.levels[ChannelNone] = lp(0.2f, 1);
    for (Channel c : {Cyan, Magenta, Yellow})
        a.levels[c] = LevelsParam();
    const Image out = applied(a, img, kCMYK);
    for (Channel c : {Cyan, Magenta, Yellow}) {
        EXPECT_EQ(out.ch.at(c)[0], 255);
        EXPECT_EQ(out.ch.at(c)[1], 255) << "1 - 230/255 lies below 0.2: full ink";
        EXPECT_EQ(out.ch.at(c)[2], 255 - std::nearbyint((127.0 / 255 - 0.2) / 0.8 * 255));
        EXPECT_EQ(out.ch.at(c)[3], 0);
    }
    EXPECT_EQ(out.ch.at(Black), img.ch.at(Black)) << "no entry, no change";
}

// A change below the tolerance keeps the tables and the equality; one above it changes both.
TEST(AdjustmentLevelsTest, CacheRebuildsOnlyForARealChange)
{
    const Image ramp = rampImage(kRGB, TypeU8, sweepOf(TypeU8));
    for (int field = 0; field < 5; ++field)
        for (Channel key : {ChannelNone, Green}) {
            SCOPED_TRACE("field " + std::to_string(field) + " key " + std::to_string(key));
            Adjustment_Levels a;
            a.levels[ChannelNone] = lp(0.1f, 0.9f, 1.3f, 0.05f, 0.95f);
            a.levels[Green] = lp(0.2f, 0.7f, 0.8f, 0.1f, 0.9f);
            Buffers buffers;
            applied(a, ramp, kRGB, buffers);
            const SmartPtr<Adjustment_Levels::sPrecalcParams> cache =
                buffers.Get<Adjustment_Levels::sPrecalcParams>(QStringLiteral("Levels"));
            // Held, so a rebuilt table cannot take the freed one's address.
            SmartPtr<LevelsLUT_Base> before = cache->tables.at(Green);
            for (const float delta : {1e-7f, 1e-5f}) {
                Adjustment_Levels b(a);
                float* f = &b.levels[key].SrcDark + field;
                *f += delta;
                const bool big = delta > 1e-6f;
                EXPECT_EQ(a.IsEqualParameters(&b), !big);
                const Image out = applied(b, ramp, kRGB, buffers);
                EXPECT_EQ(cache->tables.at(Green).get() == before.get(), !big) << "delta " << delta;
                before = cache->tables.at(Green);
                (void)out;
            }
        }
}

// One manager serving 8-bit, 16-bit and float planes in turn: each gets its own type's result.
TEST(AdjustmentLevelsTest, CacheNeverServesAnotherSampleType)
{
    Adjustment_Levels a;
    a.levels[Red] = lp(0.2f, 0.8f, 1.5f);
    Buffers shared;
    for (int round = 0; round < 2; ++round)
        for (ChannelType t : {TypeU8, TypeU16, TypeF32, TypeU8, TypeF32, TypeU16}) {
            SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " round " + std::to_string(round));
            const Image ramp = rampImage(kRGB, t, sweepOf(t));
            EXPECT_EQ(applied(a, ramp, kRGB, shared).ch.at(Red), applied(a, ramp, kRGB).ch.at(Red));
        }
    // And an RGB plane after a CMYK one under the same manager.
    Adjustment_Levels g;
    g.levels[ChannelNone] = lp(0.3f, 1);
    g.levels[Red] = LevelsParam();
    g.levels[Cyan] = LevelsParam();
    const Image cmyk = rampImage(kCMYK, TypeU8, sweepOf(TypeU8));
    const Image rgb = rampImage(kRGB, TypeU8, sweepOf(TypeU8));
    applied(g, cmyk, kCMYK, shared);
    EXPECT_EQ(applied(g, rgb, kRGB, shared).ch.at(Red), applied(g, rgb, kRGB).ch.at(Red));
}

TEST(AdjustmentLevelsTest, InterfaceOfTheKind)
{
    Adjustment_Levels a;
    EXPECT_EQ(a.AdjustmentType(), Document::AdjustmentLevels);
    for (ColorSpace cs : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab})
        EXPECT_TRUE(a.CompatibleColorSpace(cs)) << cs;
    a.levels[ChannelNone] = lp(0.1f, 1);
    EXPECT_TRUE(a.CompatibleColorSpace(ColorSpaceRGB));
    EXPECT_TRUE(a.CompatibleColorSpace(ColorSpaceCMYK));
    EXPECT_FALSE(a.CompatibleColorSpace(ColorSpaceGray));
    EXPECT_FALSE(a.CompatibleColorSpace(ColorSpaceLab));
    a.levels[Green] = LevelsParam();
    EXPECT_TRUE(a.CompatibleColorSpace(ColorSpaceRGB));
    EXPECT_FALSE(a.CompatibleColorSpace(ColorSpaceCMYK));

    std::unique_ptr<Document::Scriptable> clone(a.Clone());
    const auto* copy = dynamic_cast<const Adjustment_Levels*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsEqualParameters(&a));
    Adjustment_Levels fewer(a);
    fewer.levels.erase(Green);
    EXPECT_FALSE(fewer.IsEqualParameters(&a));
    Adjustment_Levels otherKey;
    otherKey.levels[ChannelNone] = lp(0.1f, 1);
    otherKey.levels[Blue] = LevelsParam();
    EXPECT_FALSE(otherKey.IsEqualParameters(&a));
    a.SetDefaultParams();
    EXPECT_TRUE(a.levels.empty());
}

// Separate planes: channels that are not run are copied over the dirty area, and a cancel between
// rectangles leaves the rest as it was.
TEST(AdjustmentLevelsTest, SeparatePlanesAndCancel)
{
    std::mt19937 rng(81);
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, true);
    const Image src = randomImage(set, TypeU8, 300, 200, rng);
    Adjustment_Levels a;
    a.levels[Green] = lp(0.2f, 0.8f);
    a.levels[Blue] = LevelsParam();
    const std::vector<double> table = referenceTable(a.levels[Green], TypeU8, false);

    PixelPlane in = planeOf(src, set);
    PixelPlane out(set, TypeU8, SizeT<int>(300, 200), PixelPlane::ProfilePtr());
    const RectT<int> r(10, 20, 250, 180);
    Buffers buffers;
    a.Apply(in, out, dirtyOf(set, r), 0, nullptr, buffers);
    Image got = imageOf(out);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool inside = r.contains(x, y);
            for (Channel c : set) {
                const double s = const_cast<Image&>(src).at(c, x, y);
                const double want = !inside ? 0.0 : c == Green ? table[std::size_t(s)] : s;
                ASSERT_EQ(got.at(c, x, y), want) << c << " at " << x << "," << y;
            }
        }

    // Two rectangles; the cancel set during the first leaves the second untouched.
    ChannelsDirty two = dirtyOf(set, RectT<int>(0, 0, 100, 50));
    two.Include(set, RectT<int>(0, 100, 100, 150));
    PixelPlane same = planeOf(src, set);
    ProgressData progress;
    progress.cancel();
    a.Apply(same, same, two, 0, &progress, buffers);
    got = imageOf(same);
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(got.at(Green, x, 120), const_cast<Image&>(src).at(Green, x, 120));
}

}  // namespace AdjustmentLevelsTestFile
} // namespace
} // namespace Nurvo::Test
