// Lab crosses the engine in the legacy 16-bit encoding (L* 100 at 0xFF00, a*/b* 0 at 0x8000),
// while a LUT tag holds it in the encoding of its type: 8-bit Lab in lut8, the legacy encoding
// in lut16, and the version-4 encoding (L* 100 at 0xFFFF, a*/b* 0 at 0x8080) in the lutAtoB
// and lutBtoA tags of version-4 profiles. Only the ends of a table that carry Lab may be
// re-encoded: device values and XYZ pass as they are.
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"

#include "cmm/profile/ProfileBytes.h"
#include "XFormTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {

// ---- ICC.1:2010 Lab encodings, in double precision -------------------------------------------

struct Lab
{
    double L, a, b;
};

enum class LabCoding { Legacy16, Version4 };

// A Lab colour as fractions of full scale (0..1) of the 16-bit words of an encoding. 8-bit Lab
// (L* 100 at 255, a*/b* 0 at 128) has the fractions of the version-4 encoding.
void ToFractions(LabCoding coding, const Lab& lab, double* f)
{
    const double top = coding == LabCoding::Legacy16 ? 65280.0 : 65535.0;
    const double step = coding == LabCoding::Legacy16 ? 256.0 : 257.0;
    f[0] = lab.L / 100.0 * top / 65535.0;
    f[1] = (lab.a + 128.0) * step / 65535.0;
    f[2] = (lab.b + 128.0) * step / 65535.0;
}

Lab FromFractions(LabCoding coding, const double* f)
{
    const double top = coding == LabCoding::Legacy16 ? 65280.0 : 65535.0;
    const double step = coding == LabCoding::Legacy16 ? 256.0 : 257.0;
    return {f[0] * 65535.0 / top * 100.0, f[1] * 65535.0 / step - 128.0, f[2] * 65535.0 / step - 128.0};
}

Lab FromWords(LabCoding coding, const uint16_t* w)
{
    const double f[3] = {w[0] / 65535.0, w[1] / 65535.0, w[2] / 65535.0};
    return FromFractions(coding, f);
}

double DeltaE76(const Lab& x, const Lab& y)
{
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

TEST(LabEncodingTest, ReferenceEncodingsAreTheStandardOnes)
{
    struct Case
    {
        LabCoding coding;
        Lab lab;
        uint16_t words[3];
    } cases[] = {
        {LabCoding::Legacy16, {100, 0, 0}, {0xFF00, 0x8000, 0x8000}},
        {LabCoding::Legacy16, {0, -128, -128}, {0, 0, 0}},
        {LabCoding::Legacy16, {50, 127, -64}, {0x7F80, 0xFF00, 0x4000}},
        {LabCoding::Version4, {100, 0, 0}, {0xFFFF, 0x8080, 0x8080}},
        {LabCoding::Version4, {0, -128, -128}, {0, 0, 0}},
        {LabCoding::Version4, {100, 127, 127}, {0xFFFF, 0xFFFF, 0xFFFF}},
    };
    for (const Case& c : cases) {
        double f[3];
        ToFractions(c.coding, c.lab, f);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(f[k] * 65535.0, c.words[k], 1e-9) << "channel " << k;
        EXPECT_LT(DeltaE76(FromWords(c.coding, c.words), c.lab), 1e-9);
    }
}

// ---- identity tables made by hand ------------------------------------------------------------

enum class TagType { Lut8, Lut16, Version4 };

const char* Name(TagType t)
{
    return t == TagType::Lut8 ? "lut8" : t == TagType::Lut16 ? "lut16" : "lutAtoB/lutBtoA";
}

int ChannelsOf(uint32_t space)
{
    return space == Sig4("CMYK") ? 4 : 3;
}

// A LUT tag of the given type over a grid of `points` per input with linear curves; `value`
// gives output k of a node (the first input varying slowest) as a fraction of full scale.
QByteArray LutTag(TagType type, bool deviceToPCS, int inputs, int outputs, int points,
                  const std::function<double(int node, int k)>& value)
{
    int nodes = 1;
    for (int i = 0; i < inputs; ++i)
        nodes *= points;
    Bytes b;
    auto entries = [&](bool sixteen) {
        for (int node = 0; node < nodes; ++node)
            for (int k = 0; k < outputs; ++k) {
                if (sixteen)
                    b.u16(uint16_t(std::lround(value(node, k) * 65535.0)));
                else
                    b.u8(uint8_t(std::lround(value(node, k) * 255.0)));
            }
    };
    if (type == TagType::Version4) {
        b.base(deviceToPCS ? "mAB " : "mBA ").u8(uint8_t(inputs)).u8(uint8_t(outputs)).u16(0);
        const int offsetsAt = b.size();
        b.zeros(20);
        auto curves = [&](int n) {
            const uint32_t at = uint32_t(b.size());
            for (int i = 0; i < n; ++i)
                b.base("curv").u32(0).align();
            return at;
        };
        // B curves sit on the PCS side, A curves on the device side.
        const uint32_t offB = curves(deviceToPCS ? outputs : inputs);
        const uint32_t offGrid = uint32_t(b.size());
        QByteArray counts(16, '\0');
        for (int k = 0; k < inputs; ++k)
            counts[k] = char(points);
        b.raw(counts).u8(2).zeros(3);
        entries(true);
        b.align();
        const uint32_t offA = curves(deviceToPCS ? inputs : outputs);
        QByteArray data = b.data();
        data.replace(offsetsAt, 20, Bytes().u32(offB).u32(0).u32(0).u32(offGrid).u32(offA).data());
        return data;
    }
    const bool eight = type == TagType::Lut8;
    b.base(eight ? "mft1" : "mft2").u8(uint8_t(inputs)).u8(uint8_t(outputs)).u8(uint8_t(points)).u8(0);
    for (int i = 0; i < 9; ++i)
        b.s32(i % 4 == 0 ? 0x10000 : 0);
    auto ramps = [&](int n) {
        for (int c = 0; c < n; ++c) {
            if (eight)
                for (int j = 0; j < 256; ++j)
                    b.u8(uint8_t(j));
            else
                b.u16(0).u16(0xFFFF);
        }
    };
    if (!eight)
        b.u16(2).u16(2);
    ramps(inputs);
    entries(!eight);
    ramps(outputs);
    return b.data();
}

// A table over a two-point grid whose output k is its input k (0 for outputs beyond the
// inputs): in every encoding a linear map from input fractions to output fractions.
QByteArray IdentityTag(TagType type, bool deviceToPCS, int inputs, int outputs)
{
    return LutTag(type, deviceToPCS, inputs, outputs, 2,
                  [&](int node, int k) { return k < inputs ? double((node >> (inputs - 1 - k)) & 1) : 0.0; });
}

HeaderFields Header(int version, uint32_t dataSpace, uint32_t pcs)
{
    HeaderFields h;
    h.version = version == 4 ? 0x04200000 : 0x02400000;
    h.colorSpace = dataSpace;
    h.pcs = pcs;
    if (dataSpace == Sig4("Lab "))
        h.deviceClass = pcs == Sig4("Lab ") ? Sig4("abst") : Sig4("spac");
    else
        h.deviceClass = dataSpace == Sig4("CMYK") ? Sig4("prtr") : Sig4("scnr");
    return h;
}

std::string SpaceName(uint32_t sig)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char((sig >> shift) & 0xFF);
    return s;
}

// One end of a table: its colour space and, for Lab, the encoding the table holds it in.
struct End
{
    uint32_t space;
    LabCoding coding;

    bool IsLab() const { return space == Sig4("Lab "); }
    int Channels() const { return ChannelsOf(space); }
};

// Inputs in the engine's words: Lab within what every encoding holds (a*, b* up to 127),
// greys among them; device values and XYZ anywhere.
std::vector<std::vector<uint16_t>> Inputs(const End& in)
{
    std::vector<std::vector<uint16_t>> inputs;
    const int n = in.Channels();
    if (in.IsLab()) {
        for (int L = 0; L <= 100; L += 10)
            inputs.push_back({uint16_t(std::lround(L * 652.8)), 0x8000, 0x8000});
        inputs.push_back({0xFF00, 0xFF00, 0});
    } else {
        inputs.push_back(std::vector<uint16_t>(size_t(n), 0));
        inputs.push_back(std::vector<uint16_t>(size_t(n), 0xFFFF));
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        std::vector<uint16_t> v(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            v[size_t(k)] = uint16_t(in.IsLab() ? rng() % 0xFF01 : rng() & 0xFFFF);
        inputs.push_back(v);
    }
    return inputs;
}

// What an identity table gives for one input, in the engine's words: the input read as
// fractions of the table's input encoding, carried to the output's fractions unchanged.
void Expected(const End& in, const End& out, const uint16_t* input, double* fractions)
{
    double f[16] = {};
    if (in.IsLab())
        ToFractions(in.coding, FromWords(LabCoding::Legacy16, input), f);
    else
        for (int k = 0; k < in.Channels(); ++k)
            f[k] = input[k] / 65535.0;
    for (int k = 0; k < out.Channels(); ++k)
        fractions[k] = k < in.Channels() ? f[k] : 0.0;
}

// Device values and XYZ come out to the word, or within one where a four-input grid is
// interpolated or a lut8 table scales its Lab inputs through its fixed-point matrix.
void ExpectCarried(const cLUT& lut, const End& in, const End& out, int tolerance)
{
    ASSERT_TRUE(lut.IsValid());
    for (const std::vector<uint16_t>& input : Inputs(in)) {
        uint16_t result[16] = {};
        lut.Eval(input.data(), result);
        double f[16];
        Expected(in, out, input.data(), f);
        if (out.IsLab()) {
            const Lab want = FromFractions(out.coding, f);
            const Lab got = FromWords(LabCoding::Legacy16, result);
            ASSERT_LE(DeltaE76(got, want), 0.01)
                << "input " << input[0] << " " << input[1] << " " << input[2] << ": got " << got.L << " "
                << got.a << " " << got.b << ", want " << want.L << " " << want.a << " " << want.b;
            if (in.IsLab() && input[1] == 0x8000 && input[2] == 0x8000) {
                ASSERT_LE(std::abs(got.a), 0.01) << "grey L word " << input[0];
                ASSERT_LE(std::abs(got.b), 0.01) << "grey L word " << input[0];
            }
        } else {
            for (int k = 0; k < out.Channels(); ++k)
                ASSERT_NEAR(result[k], std::lround(f[k] * 65535.0), tolerance)
                    << "output " << k << " of input " << input[0] << " " << input[1] << " " << input[2];
        }
    }
}

// Every identity table carries its input to its output: Lab to within 0.01 dE76, greys stay
// grey, device values and XYZ to the word. Lab is re-encoded at an end only where that end
// carries Lab, and only in the version-4 tags of version-4 profiles.
TEST(LabEncodingTest, IdentityTablesCarryTheirInputs)
{
    const uint32_t pcsSpaces[] = {Sig4("Lab "), Sig4("XYZ ")};
    const uint32_t dataSpaces[] = {Sig4("Lab "), Sig4("RGB "), Sig4("CMYK")};
    for (int version : {2, 4})
        for (TagType type : {TagType::Lut8, TagType::Lut16, TagType::Version4}) {
            // Version-4 tag types exist only in version-4 profiles.
            if (type == TagType::Version4 && version == 2)
                continue;
            const LabCoding coding = type == TagType::Lut16 ? LabCoding::Legacy16 : LabCoding::Version4;
            for (bool deviceToPCS : {true, false})
                for (uint32_t pcs : pcsSpaces)
                    for (uint32_t data : dataSpaces) {
                        SCOPED_TRACE(testing::Message() << "version " << version << ", " << Name(type) << ", "
                                                        << (deviceToPCS ? "A2B0" : "B2A0") << ", PCS "
                                                        << SpaceName(pcs) << ", data " << SpaceName(data));
                        const End in{deviceToPCS ? data : pcs, coding};
                        const End out{deviceToPCS ? pcs : data, coding};
                        // A lut8 table from Lab into a colour space with end points also gets
                        // its reader's gray-axis choice, which judges an identity into CMYK by
                        // how close Lab white comes to no ink and so shifts its a* and b* axes.
                        if (type == TagType::Lut8 && in.IsLab() && out.space == Sig4("CMYK"))
                            continue;
                        const uint32_t sig = deviceToPCS ? Sig4("A2B0") : Sig4("B2A0");
                        const QByteArray tag = IdentityTag(type, deviceToPCS, in.Channels(), out.Channels());
                        const cProfile::ptr_t p = LoadBytes(BuildProfile({{sig, tag}}, Header(version, data, pcs)));
                        ASSERT_TRUE(p);
                        const bool rounds = in.Channels() == 4 || (type == TagType::Lut8 && in.IsLab());
                        ExpectCarried(*p->FindTag<cLUT>(sig), in, out, rounds ? 1 : 0);
                    }
        }
}

// A version-4 printer profile whose lutBtoA is all full ink. Its output is ink, not Lab: it
// used to be re-encoded as Lab, so C, M and Y came out at 65280 (254 in 8 bits).
TEST(LabEncodingTest, FullInkThroughAPrinterProfile)
{
    const QByteArray toPCS = IdentityTag(TagType::Version4, true, 4, 3);
    const QByteArray fullInk = LutTag(TagType::Version4, false, 3, 4, 2, [](int, int) { return 1.0; });
    const cProfile::ptr_t lab = D50Lab();
    for (int version : {2, 4}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        const cProfile::ptr_t printer = LoadBytes(BuildProfile(
            {{Sig4("A2B0"), toPCS}, {Sig4("B2A0"), fullInk}}, Header(version, Sig4("CMYK"), Sig4("Lab "))));
        ASSERT_TRUE(printer);
        const std::vector<uint16_t> colours = {0xFF00, 0x8000, 0x8000, 0x7F80, 0x8000, 0x8000, 0, 0x8000, 0x8000,
                                               0x7F80, 0xA800, 0x6200};
        const cXForm to16(lab.get(), kLab16, printer.get(), kCMYK16, 0, eXF_NoDeviceLink);
        for (uint16_t v : Convert<uint16_t>(to16, colours))
            EXPECT_EQ(v, 65535);
        const cXForm to8(lab.get(), kLab16, printer.get(), kCMYK8, 0, eXF_NoDeviceLink);
        for (uint8_t v : Convert<uint8_t>(to8, colours))
            EXPECT_EQ(v, 255);
    }
}

// A version-4 abstract profile made of identity curves leaves Lab alone. Its input used to stay
// in the legacy encoding while its output was converted: (100, 0, 0) became (99.61, -0.5, -0.5).
TEST(LabEncodingTest, Version4AbstractIdentityKeepsLab)
{
    const cProfile::ptr_t abstract = LoadBytes(BuildProfile(
        {{Sig4("A2B0"), IdentityTag(TagType::Version4, true, 3, 3)}}, Header(4, Sig4("Lab "), Sig4("Lab "))));
    ASSERT_TRUE(abstract);
    const cLUT& lut = *abstract->FindTag<cLUT>(Sig::A2B0);
    const Lab colours[] = {{100, 0, 0}, {50, 0, 0}, {50, 40, -30}};
    for (const Lab& c : colours) {
        double f[3];
        ToFractions(LabCoding::Legacy16, c, f);
        const uint16_t words[3] = {uint16_t(std::lround(f[0] * 65535.0)), uint16_t(std::lround(f[1] * 65535.0)),
                                   uint16_t(std::lround(f[2] * 65535.0))};
        uint16_t out[3];
        lut.Eval(words, out);
        const Lab got = FromWords(LabCoding::Legacy16, out);
        EXPECT_LE(DeltaE76(got, c), 0.01) << c.L << " " << c.a << " " << c.b << " became " << got.L << " " << got.a
                                         << " " << got.b;
    }
}

// Transforms through version-2 profiles keep their bits: built-in profiles, and hand-made
// lut8 and lut16 profiles with Lab on either side, over random pixels. The hash was taken from
// the engine before version-4 Lab was confined to the ends of a table that carry it, and again
// when output curves came to be inverted into 4096 entries: outputs into sRGB moved by up to 16
// steps, stage by stage each to within 1.3 steps of the exact sRGB encoding of its linear value
// (up to 16.4 before).
TEST(LabEncodingTest, Version2TransformsKeepTheirBits)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto randomTag = [&](TagType type, bool deviceToPCS, int inputs, int outputs) {
        return LutTag(type, deviceToPCS, inputs, outputs, 5, [&](int, int) { return unit(rng); });
    };
    auto handMade = [&](TagType type, uint32_t data, uint32_t pcs) {
        const int d = ChannelsOf(data);
        const int p = ChannelsOf(pcs);
        return LoadBytes(BuildProfile({{Sig4("A2B0"), randomTag(type, true, d, p)},
                                       {Sig4("B2A0"), randomTag(type, false, p, d)},
                                       {Sig4("wtpt"), XYZTag(0.9642, 1.0, 0.8249)}},
                                      Header(2, data, pcs)));
    };
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = D50Lab();
    const cProfile::ptr_t rgbLab8 = handMade(TagType::Lut8, Sig4("RGB "), Sig4("Lab "));
    const cProfile::ptr_t labLab8 = handMade(TagType::Lut8, Sig4("Lab "), Sig4("Lab "));
    const cProfile::ptr_t cmykLab8 = handMade(TagType::Lut8, Sig4("CMYK"), Sig4("Lab "));
    const cProfile::ptr_t rgbLab16 = handMade(TagType::Lut16, Sig4("RGB "), Sig4("Lab "));
    const cProfile::ptr_t cmykXYZ16 = handMade(TagType::Lut16, Sig4("CMYK"), Sig4("XYZ "));
    for (const cProfile::ptr_t& p : {srgb, cmyk, lab, rgbLab8, labLab8, cmykLab8, rgbLab16, cmykXYZ16}) {
        ASSERT_TRUE(p);
        ASSERT_FALSE(p->IsVersion4());
    }
    struct Case
    {
        const cProfile* in;
        unsigned inFormat;
        const cProfile* out;
        unsigned outFormat;
    } cases[] = {
        {srgb.get(), kRGB16, cmyk.get(), kCMYK16},   {cmyk.get(), kCMYK16, srgb.get(), kRGB16},
        {srgb.get(), kRGB16, lab.get(), kLab16},     {lab.get(), kLab16, cmyk.get(), kCMYK16},
        {rgbLab8.get(), kRGB16, srgb.get(), kRGB16}, {srgb.get(), kRGB16, rgbLab8.get(), kRGB16},
        {labLab8.get(), kLab16, lab.get(), kLab16},  {lab.get(), kLab16, labLab8.get(), kLab16},
        {cmykLab8.get(), kCMYK16, srgb.get(), kRGB16}, {srgb.get(), kRGB16, cmykLab8.get(), kCMYK16},
        {rgbLab16.get(), kRGB16, cmyk.get(), kCMYK16}, {cmyk.get(), kCMYK16, rgbLab16.get(), kRGB16},
        {cmykXYZ16.get(), kCMYK16, srgb.get(), kRGB16}, {srgb.get(), kRGB16, cmykXYZ16.get(), kCMYK16},
    };
    uint64_t hash = 1469598103934665603ull;
    for (const Case& c : cases)
        for (int intent : {0, 1})
            for (const XFormFlags flags : {XFormFlags(eXF_NoDeviceLink), XFormFlags(eXF_NoDeviceLink | eXF_BlackPointComp),
                                           XFormFlags()}) {
                const cXForm x(c.in, c.inFormat, c.out, c.outFormat, icRenderingIntent(intent), flags);
                ASSERT_TRUE(x.IsValid());
                std::vector<uint16_t> pixels(size_t(SamplesOf(c.inFormat)) * 2000);
                for (uint16_t& v : pixels)
                    v = uint16_t(rng());
                for (uint16_t v : Convert<uint16_t>(x, pixels)) {
                    hash = (hash ^ (v & 0xFF)) * 1099511628211ull;
                    hash = (hash ^ (v >> 8)) * 1099511628211ull;
                }
            }
    EXPECT_EQ(hash, 0xa5aac2e6398a1816ull) << std::hex << hash;
}

} // namespace
