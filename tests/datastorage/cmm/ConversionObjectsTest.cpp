// The conversion objects: the sample rules against the published values, the memory orders of
// the general processor through an exact identity transform, the fixed-format and the general
// processors against each other on every fixed pair and on the reordered layouts, and the
// processor selection.
#include "datastorage/cmm/GetXFormProcessing.h"
#include "datastorage/cmm/PixelAdapters_p.h"
#include "datastorage/cmm/cDefCMMProcessing.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/cmm/tDefCMMProcessing_impl.h"

#include "cmm/profile/ICCSignatures.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"

#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;
using CMM::cXForm;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

int sampleBytes(unsigned word)
{
    const unsigned code = word & 7u;
    return code == 0 ? 4 : int(code);
}

int samplesOf(unsigned word)
{
    return int(((word >> 3) & 0xFu) + ((word >> 7) & 7u));
}

// The memory position of each standard-order sample, written out from the layout rule: extra
// first moves the last sample to the front, reversed then reverses the pixel.
std::vector<int> memoryOrder(unsigned word)
{
    const int n = samplesOf(word);
    std::vector<int> standard(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        standard[size_t(i)] = i;
    if (word & 0x800)
        std::rotate(standard.begin(), standard.end() - 1, standard.end());
    if (word & 0x400)
        std::reverse(standard.begin(), standard.end());
    std::vector<int> where(size_t(n), 0);
    for (int m = 0; m < n; ++m)
        where[size_t(standard[size_t(m)])] = m;
    return where;
}

// Pixels of `standardWord` laid out as `word` (same samples, another order).
std::vector<unsigned char> reorder(const std::vector<unsigned char>& pixels, unsigned standardWord, unsigned word)
{
    const int n = samplesOf(standardWord);
    const int size = sampleBytes(standardWord);
    const std::vector<int> where = memoryOrder(word);
    std::vector<unsigned char> out(pixels.size());
    for (size_t p = 0; p < pixels.size() / size_t(n * size); ++p)
        for (int i = 0; i < n; ++i)
            std::memcpy(&out[(p * size_t(n) + size_t(where[size_t(i)])) * size_t(size)],
                        &pixels[(p * size_t(n) + size_t(i)) * size_t(size)], size_t(size));
    return out;
}

std::vector<unsigned char> randomPixels(unsigned word, int count, std::mt19937& rng)
{
    const int n = samplesOf(word);
    std::vector<unsigned char> bytes(size_t(count * n * sampleBytes(word)));
    const unsigned code = word & 7u;
    const int samples = count * n;
    for (int i = 0; i < samples; ++i) {
        if (code == 1) {
            // Ends first, then random.
            const unsigned v = i < 4 ? (i & 1 ? 255u : 0u) : rng() & 0xFFu;
            bytes[size_t(i)] = static_cast<unsigned char>(v);
        } else if (code == 2) {
            const std::uint16_t v = i < 4 ? (i & 1 ? 0xFFFF : 0) : std::uint16_t(rng());
            std::memcpy(&bytes[size_t(i) * 2], &v, 2);
        } else {
            static const float specials[] = {0.0f, 1.0f, 0.5f, -0.001f, 1.01f, NaN, Inf, -Inf, 1e30f};
            const float v = size_t(i) < std::size(specials)
                                ? specials[i]
                                : std::uniform_real_distribution<float>(-0.1f, 1.1f)(rng);
            std::memcpy(&bytes[size_t(i) * 4], &v, 4);
        }
    }
    return bytes;
}

std::vector<unsigned char> run(const CMM::cProcessing& p, unsigned outWord, const std::vector<unsigned char>& in,
                               int count)
{
    std::vector<unsigned char> out(size_t(count * samplesOf(outWord) * sampleBytes(outWord)), 0xAB);
    p.Do(in.data(), out.data(), count);
    return out;
}

// The registry's profile of a space code.
cProfile::ptr_t profileOf(unsigned word)
{
    cManagerCMM_Profile* r = ManagerCMM_Profile();
    switch ((word >> 16) & 0x1Fu) {
    case 4: return r->Get(QStringLiteral("*Lab"));
    case 5: return r->Get(QStringLiteral("*Gray22"));
    case 6: return r->Get(QStringLiteral("*sRGB"));
    default: return r->Get(QStringLiteral("*CMYK"));
    }
}

cXForm::ptr_t transform(unsigned in, unsigned out)
{
    const cProfile::ptr_t a = profileOf(in);
    const cProfile::ptr_t b = profileOf(out);
    // No device link: the test builds hundreds of transforms and needs only their routine.
    return cXForm::ptr_t(new cXForm(a.get(), in, b.get(), out, 0, CMM::eXF_NoDeviceLink));
}

// A device link whose table is empty: every working word passes unchanged.
cXForm::ptr_t identity(CMM::icColorSpaceSignature space, int channels, unsigned in, unsigned out)
{
    cProfile::ptr_t link(new cProfile);
    link->deviceClass = CMM::Sig::Link;
    link->colorSpace = space;
    link->pcs = space;
    link->SetTag(CMM::Sig::A2B0, CMM::cLUT(0, channels, channels, false));
    return cXForm::ptr_t(new cXForm(link.get(), in, nullptr, out, 0, CMM::XFormFlags()));
}

const unsigned IntWords[] = {0x60019, 0x60099, 0x40019, 0x40099, 0x50009, 0x50089, 0x80021, 0x800A1,
                             0x6001A, 0x6009A, 0x4001A, 0x4009A, 0x5000A, 0x5008A, 0x80022, 0x800A2};
const unsigned FloatWords[] = {0x60018, 0x60098, 0x40018, 0x40098, 0x50008, 0x50088, 0x80020, 0x800A0};

} // namespace

TEST(CMMSampleRulesTest, UnpackingMatchesThePublishedValues)
{
    using namespace Nurvo::DataStorage::Detail;
    struct FloatCase
    {
        float v;
        std::uint16_t plain;
        std::uint16_t lab;
    };
    const FloatCase floats[] = {
        {-0.001f, 0, 0}, {-1.0f, 0, 0}, {-Inf, 0, 0},       {NaN, 0, 0},         {1.01f, 65535, 65535},
        {2.0f, 65535, 65535}, {1e9f, 65535, 65535}, {Inf, 65535, 65535}, {1e30f, 65535, 65535}, {0.5f, 32768, 32640},
        {0.1f, 0x199A, 6528}, {0.2f, 0x3333, 13056}, {0.3f, 0x4CCD, 19584}, {0.4f, 0x6666, 26112},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(unpackPlain(c.v), c.plain);
        EXPECT_EQ(unpackLab(c.v), c.lab);
    }
    EXPECT_EQ(unpackPlain(std::uint8_t(10)), 0x0A0A);
    EXPECT_EQ(unpackPlain(std::uint8_t(7)), 0x0707);
    EXPECT_EQ(unpackLab(std::uint8_t(255)), 0xFF00);
    EXPECT_EQ(unpackLab(std::uint16_t(0xFFFF)), 0xFF00);
    EXPECT_EQ(unpackLab(std::uint16_t(0x8080)), 0x8000);
    EXPECT_EQ(unpackLab(std::uint16_t(0x1234)), 0x1222);
    EXPECT_EQ(unpackLab(std::uint16_t(0x5678)), 0x5622);
}

TEST(CMMSampleRulesTest, PackingMatchesThePublishedValues)
{
    using namespace Nurvo::DataStorage::Detail;
    EXPECT_EQ(packPlain<std::uint8_t>(0x8080), 128);
    EXPECT_EQ(packPlain<std::uint8_t>(65535), 255);
    EXPECT_EQ(packPlain<std::uint8_t>(127), 0);
    EXPECT_EQ(packPlain<std::uint8_t>(130), 1);
    EXPECT_EQ(packPlain<std::uint8_t>(0x1000), 16);
    EXPECT_EQ(packPlain<float>(65535), 1.0f);
    EXPECT_EQ(packLab<std::uint8_t>(0xFF00), 255);
    EXPECT_EQ(packLab<std::uint8_t>(0xFF80), 255);
    EXPECT_EQ(packLab<std::uint8_t>(0xFFFF), 255);
    EXPECT_EQ(packLab<std::uint8_t>(0x0080), 0);
    EXPECT_EQ(packLab<std::uint16_t>(0xFF01), 0xFFFF);
    EXPECT_EQ(packLab<std::uint16_t>(0x1000), 0x1010);
    EXPECT_EQ(packLab<float>(0xFF00), 1.0f);
    EXPECT_EQ(packLab<float>(0xFF01), 1.0f);
    EXPECT_NEAR(packLab<float>(0x1000), 0.0627451, 1e-7);
    // Every 8-bit sample survives unpacking and packing unchanged.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(packPlain<std::uint8_t>(unpackPlain(std::uint8_t(v))), v);
}

// Through an exact identity transform the output shows where the unpacking put each sample.
TEST(CMMConversionObjectsTest, GeneralProcessorReadsAndWritesEveryMemoryOrder)
{
    struct Case
    {
        const char* what;
        unsigned in;
        std::vector<unsigned char> pixel;
        unsigned out;
        std::vector<unsigned char> expected;
    };
    const Case rgb[] = {
        {"BGRA in", 0x60C99, {1, 2, 3, 4}, 0x60099, {3, 2, 1, 4}},
        {"ARGB in", 0x60899, {4, 3, 2, 1}, 0x60099, {3, 2, 1, 4}},
        {"ABGR in", 0x60499, {4, 1, 2, 3}, 0x60099, {3, 2, 1, 4}},
        {"BGR in", 0x60419, {1, 2, 3}, 0x60019, {3, 2, 1}},
        {"BGRA out", 0x60099, {3, 2, 1, 4}, 0x60C99, {1, 2, 3, 4}},
        {"ARGB out", 0x60099, {3, 2, 1, 4}, 0x60899, {4, 3, 2, 1}},
        {"no alpha in, alpha out", 0x60019, {3, 2, 1}, 0x60899, {255, 3, 2, 1}},
        {"two extras in, one out", 0x60119, {3, 2, 1, 9, 8}, 0x60099, {3, 2, 1, 9}},
    };
    for (const Case& c : rgb) {
        SCOPED_TRACE(c.what);
        const cDefCMMProcessing p(identity(CMM::Sig::RGB, 3, c.in, c.out));
        EXPECT_EQ(run(p, c.out, c.pixel, 1), c.expected);
    }
    // A run converts every pixel from its own position.
    const cDefCMMProcessing bgra(identity(CMM::Sig::RGB, 3, 0x60C99, 0x60099));
    EXPECT_EQ(run(bgra, 0x60099, {1, 2, 3, 4, 5, 6, 7, 8}, 2), (std::vector<unsigned char>{3, 2, 1, 4, 7, 6, 5, 8}));
}

// Gray with its alpha first: the extra-first word the encoder writes for (Alpha, Gray) had no
// Gray adapter, so the alpha sample landed in word 1, where nothing reads it, and the output
// alpha was whatever word 3 held. Both gray orders with the alpha first now read it.
TEST(CMMConversionObjectsTest, GrayWithAlphaFirstKeepsItsAlpha)
{
    struct Case
    {
        const char* what;
        unsigned in;
    };
    const Case cases[] = {{"reversed", 0x50489}, {"extra first", 0x50889}, {"reversed extra first", 0x50C89}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Memory order: alpha 200, gray 7 (reversed and extra first agree for two samples;
        // the reversed extra-first order keeps the standard order).
        const std::vector<unsigned char> pixel = c.in == 0x50C89 ? std::vector<unsigned char>{7, 200}
                                                                 : std::vector<unsigned char>{200, 7};
        const cDefCMMProcessing p(identity(CMM::Sig::GRAY, 1, c.in, 0x50089));
        EXPECT_EQ(run(p, 0x50089, pixel, 1), (std::vector<unsigned char>{7, 200}));
        // And back out in the same order.
        const cDefCMMProcessing back(identity(CMM::Sig::GRAY, 1, 0x50089, c.in));
        EXPECT_EQ(run(back, c.in, {7, 200}, 1), pixel);
    }
}

TEST(CMMConversionObjectsTest, GrayInputFillsThreeWordsAndOpaqueAlphaWhenMissing)
{
    // Gray to gray with alpha: the missing alpha comes out opaque.
    const cDefCMMProcessing general(identity(CMM::Sig::GRAY, 1, 0x50009, 0x50089));
    EXPECT_EQ(run(general, 0x50089, {7}, 1), (std::vector<unsigned char>{7, 255}));
    const SmartPtr<CMM::cProcessing> fixed = GetXFormProcessing(identity(CMM::Sig::GRAY, 1, 0x50009, 0x50089));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(run(*fixed, 0x50089, {7}, 1), (std::vector<unsigned char>{7, 255}));
    // 8-bit alpha into 16-bit: 10 becomes 0x0A0A.
    const SmartPtr<CMM::cProcessing> wide = GetXFormProcessing(identity(CMM::Sig::RGB, 3, 0x60099, 0x6009A));
    const std::vector<unsigned char> out = run(*wide, 0x6009A, {1, 2, 3, 10}, 1);
    std::uint16_t alpha = 0;
    std::memcpy(&alpha, &out[6], 2);
    EXPECT_EQ(alpha, 0x0A0A);
}

TEST(CMMConversionObjectsTest, NonPositiveCountsWriteNothing)
{
    const cXForm::ptr_t x = transform(0x60099, 0x60099);
    const cDefCMMProcessing general(x);
    const SmartPtr<CMM::cProcessing> fixed = GetXFormProcessing(x);
    const std::vector<unsigned char> in(8, 77);
    const CMM::cProcessing* processors[] = {&general, fixed.get()};
    for (const CMM::cProcessing* p : processors)
        for (int count : {0, -1, -100}) {
            std::vector<unsigned char> out(8, 0xAB);
            p->Do(in.data(), out.data(), count);
            EXPECT_EQ(out, std::vector<unsigned char>(8, 0xAB));
        }
}

// Both processors share their sample rules; what differs is the layout handling, and that is
// what the comparison catches: every fixed pair against the general processor, and the
// reordered layouts of the general processor against the fixed standard order.
TEST(CMMConversionObjectsTest, FixedAndGeneralProcessorsAgreeOnEveryPair)
{
    std::mt19937 rng(20240611);
    constexpr int Count = 97;
    int pairs = 0;
    auto family = [&](const unsigned* words, size_t n) {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                const unsigned in = words[i];
                const unsigned out = words[j];
                SCOPED_TRACE(testing::Message() << std::hex << in << " -> " << out);
                const cXForm::ptr_t x = transform(in, out);
                ASSERT_TRUE(x->IsValid());
                const SmartPtr<CMM::cProcessing> fixed = GetXFormProcessing(x);
                ASSERT_TRUE(fixed);
                ASSERT_EQ(dynamic_cast<const cDefCMMProcessing*>(fixed.get()), nullptr);
                const cDefCMMProcessing general(x);
                const std::vector<unsigned char> pixels = randomPixels(in, Count, rng);
                const std::vector<unsigned char> expected = run(*fixed, out, pixels, Count);
                ASSERT_EQ(run(general, out, pixels, Count), expected);
                ++pairs;
                // The same pixels in every other order the words can state.
                const bool inAlpha = (in & 0x380u) != 0;
                const bool outAlpha = (out & 0x380u) != 0;
                for (unsigned inOrder : {0x000u, 0x400u, 0x800u, 0xC00u})
                    for (unsigned outOrder : {0x000u, 0x400u, 0x800u, 0xC00u}) {
                        if ((inOrder == 0 && outOrder == 0) || ((inOrder & 0x800) && !inAlpha)
                            || ((outOrder & 0x800) && !outAlpha))
                            continue;
                        const unsigned inWord = in | inOrder;
                        const unsigned outWord = out | outOrder;
                        SCOPED_TRACE(testing::Message() << "as " << std::hex << inWord << " -> " << outWord);
                        const cXForm::ptr_t ordered = transform(inWord, outWord);
                        const SmartPtr<CMM::cProcessing> p = GetXFormProcessing(ordered);
                        ASSERT_TRUE(p);
                        ASSERT_NE(dynamic_cast<const cDefCMMProcessing*>(p.get()), nullptr);
                        ASSERT_EQ(run(*p, outWord, reorder(pixels, in, inWord), Count), reorder(expected, out, outWord));
                    }
            }
    };
    family(IntWords, std::size(IntWords));
    family(FloatWords, std::size(FloatWords));
    EXPECT_EQ(pairs, 320);
}

TEST(CMMConversionObjectsTest, FloatAndIntegerMixThroughTheGeneralProcessor)
{
    // The fixed processors hold one family each; across families the general one converts.
    std::mt19937 rng(5);
    const cXForm::ptr_t x = transform(0x60018, 0x60019);
    const SmartPtr<CMM::cProcessing> p = GetXFormProcessing(x);
    ASSERT_TRUE(p);
    EXPECT_NE(dynamic_cast<const cDefCMMProcessing*>(p.get()), nullptr);
    // Float RGB -> 8-bit equals float -> 16-bit (fixed) packed to 8-bit by the plain rule.
    const std::vector<unsigned char> pixels = randomPixels(0x60018, 50, rng);
    const std::vector<unsigned char> bytes = run(*p, 0x60019, pixels, 50);
    const SmartPtr<CMM::cProcessing> wide = GetXFormProcessing(transform(0x60018, 0x6001A));
    ASSERT_TRUE(wide);
    const std::vector<unsigned char> words = run(*wide, 0x6001A, pixels, 50);
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::uint16_t w = 0;
        std::memcpy(&w, &words[i * 2], 2);
        ASSERT_EQ(bytes[i], Detail::packPlain<std::uint8_t>(w)) << i;
    }
}

TEST(CMMConversionObjectsTest, SelectionRefusesInvalidTransformsAndUnsupportedWords)
{
    {
        Nurvo::Test::MessageCapture messages;
        EXPECT_FALSE(GetXFormProcessing(cXForm::ptr_t(new cXForm)));
        EXPECT_TRUE(messages.Contains(QStringLiteral("XForm not valid")));
    }
    for (const auto& words : {std::pair<unsigned, unsigned>{0x60099, 0x62099}, {0x61099, 0x60099}}) {
        Nurvo::Test::MessageCapture messages;
        const cProfile::ptr_t srgb = profileOf(0x60000);
        const cXForm::ptr_t x(new cXForm(srgb.get(), words.first, srgb.get(), words.second, 0, CMM::eXF_NoDeviceLink));
        ASSERT_TRUE(x->IsValid());
        EXPECT_FALSE(GetXFormProcessing(x));
        EXPECT_TRUE(messages.Contains(QStringLiteral("Pixel format not supported")));
    }
}

TEST(CMMConversionObjectsTest, SelectionPicksTheGeneralProcessorOutsideTheFixedPairs)
{
    struct Case
    {
        unsigned in;
        unsigned out;
        bool general;
    };
    const Case cases[] = {
        {0x60099, 0x60099, false}, {0x60019, 0x4009A, false}, {0x60018, 0x60019, true},
        {0x60419, 0x60019, true},  {0x60119, 0x60019, true},  {0x60019, 0x60119, true},
        {0x60019, 0x60C99, true},  {0x80020, 0x40098, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.in << " -> " << c.out);
        const SmartPtr<CMM::cProcessing> p = GetXFormProcessing(transform(c.in, c.out));
        ASSERT_TRUE(p);
        EXPECT_EQ(dynamic_cast<const cDefCMMProcessing*>(p.get()) != nullptr, c.general);
    }
}

TEST(CMMConversionObjectsTest, EachCallBuildsItsOwnProcessorHoldingTheTransform)
{
    const cXForm::ptr_t x = transform(0x60099, 0x60099);
    const int before = x.useCount();
    SmartPtr<CMM::cProcessing> a = GetXFormProcessing(x);
    SmartPtr<CMM::cProcessing> b = GetXFormProcessing(x);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->XForm(), x.get());
    EXPECT_EQ(x.useCount(), before + 2);
    a.reset();
    b.reset();
    EXPECT_EQ(x.useCount(), before);
}

// The fixed-format templates follow the order bits too (the viewport builds BGR and BGRA
// instances of its own), and any family pairs with any other.
TEST(CMMConversionObjectsTest, FixedTemplatesWithOrderBitsAgreeWithTheGeneralProcessor)
{
    std::mt19937 rng(8);
    constexpr int Count = 131;
    auto check = [&](auto fixed, unsigned in, unsigned out) {
        SCOPED_TRACE(testing::Message() << std::hex << in << " -> " << out);
        const cXForm::ptr_t x = transform(in, out);
        ASSERT_TRUE(x->IsValid());
        const SmartPtr<CMM::cProcessing> f(fixed(x));
        const cDefCMMProcessing general(x);
        const std::vector<unsigned char> pixels = randomPixels(in, Count, rng);
        EXPECT_EQ(run(*f, out, pixels, Count), run(general, out, pixels, Count));
    };
    check([](const cXForm::ptr_t& x) { return new tDefCMMProcessing<0x60019, 0x60419>(x); }, 0x60019, 0x60419);
    check([](const cXForm::ptr_t& x) { return new tDefCMMProcessing<0x60099, 0x60C99>(x); }, 0x60099, 0x60C99);
    check([](const cXForm::ptr_t& x) { return new tDefCMMProcessing<0x60C99, 0x60C99>(x); }, 0x60C99, 0x60C99);
    check([](const cXForm::ptr_t& x) { return new tDefCMMProcessing<0x5008A, 0x60C99>(x); }, 0x5008A, 0x60C99);
    check([](const cXForm::ptr_t& x) { return new tDefCMMProcessing<0x40098, 0x60C99>(x); }, 0x40098, 0x60C99);
    check([](const cXForm::ptr_t& x) { return new tDefCMMProcessing<0x800A0, 0x60419>(x); }, 0x800A0, 0x60419);
    check([](const cXForm::ptr_t& x) { return new tDefCMMProcessing<0x60119, 0x60199>(x); }, 0x60119, 0x60199);
}

// 8-bit RGB and grey inputs take the transform's exact road in both processors; the bytes must be
// those of the store's own per-pixel rules around the routine, Lab outputs in the store's
// encoding included.
TEST(CMMConversionObjectsTest, EightBitRoadsGiveTheStoreRulesBytes)
{
    using namespace Nurvo::DataStorage::Detail;
    std::mt19937 rng(24);
    constexpr int Count = 4099;
    const struct
    {
        unsigned in;
        unsigned out;
        CMM::XFormFlags flags;
    } cases[] = {
        {0x60019, 0x40019, {}},                        // the table road, Lab bytes
        {0x60099, 0x4009A, {}},                        // 16-bit Lab and alpha
        {0x60019, 0x60419, CMM::eXF_NoDeviceLink},      // the melted matrix-shaper
        {0x50089, 0x40099, {}},                        // grey to Lab
        {0x60C99, 0x80021, CMM::eXF_BlackPointComp},   // BGRA to CMYK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.in << " -> " << c.out);
        const cProfile::ptr_t a = profileOf(c.in);
        const cProfile::ptr_t b = profileOf(c.out);
        const cXForm::ptr_t x(new cXForm(a.get(), c.in, b.get(), c.out, 0, c.flags));
        ASSERT_TRUE(x->IsValid());
        ASSERT_NE(x->FastRoad(), nullptr);
        const sInputConv unpack(c.in);
        const sOutputConv pack(c.out);
        const std::vector<unsigned char> pixels = randomPixels(c.in, Count, rng);
        std::vector<unsigned char> expected(size_t(Count * samplesOf(c.out) * sampleBytes(c.out)));
        std::uint16_t vin[cXForm::kVectorSize] = {};
        std::uint16_t vout[cXForm::kVectorSize] = {};
        const int base = std::max(unpack.Channels(), 3);
        for (int e = unpack.Extra(); e < pack.Extra(); ++e)
            vin[base + e] = 0xFFFF;
        const void* s = pixels.data();
        void* d = expected.data();
        for (int p = 0; p < Count; ++p) {
            s = unpack.Unpacker()(s, vin, samplesOf(c.in));
            x->Eval(vin, vout);
            for (int e = 0; e < pack.Extra(); ++e)
                vout[pack.Channels() + e] = vin[base + e];
            d = pack.Packer()(vout, d, samplesOf(c.out));
        }
        const SmartPtr<CMM::cProcessing> fixed = GetXFormProcessing(x);
        ASSERT_TRUE(fixed);
        EXPECT_EQ(run(*fixed, c.out, pixels, Count), expected);
        EXPECT_EQ(run(cDefCMMProcessing(x), c.out, pixels, Count), expected);
    }
}
