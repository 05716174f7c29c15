// The exact 8-bit roads against the reference: every 8-bit input through a transform's road
// must give the bytes of its per-pixel routine followed by the adapters' packing, on the SSE2
// kernels and on their scalar copies, for every rendering intent the profiles support, with
// black point compensation on and off.
#include "cmm/colour/ColorSpaceSignature.h"
#include "cmm/roads/FastRoad_sse2_p.h"
#include "cmm/roads/cFastRoad.h"
#include "cmm/roads/cGreyRoad8.h"
#include "cmm/roads/cRoadRunner.h"
#include "cmm/roads/cShaperRoad8.h"
#include "cmm/roads/cTetraRoad8.h"

#include "common/ForceScalar.h"
#include "base/InstructionTraits.h"

#include "cmm/profile/RGBTestProfiles.h"
#include "cmm/transform/XFormTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;
using Nurvo::DataStorage::Simd::InstructionTraits;

namespace {

constexpr unsigned kGray8 = 0x50009;
constexpr unsigned kLab8 = 0x40019;

enum class eRoad { Shaper, Tetra, Grey };

const char* RoadName(const cFastRoad* road)
{
    if (dynamic_cast<const cShaperRoad8*>(road))
        return "matrix-shaper";
    if (dynamic_cast<const cTetraRoad8*>(road))
        return "table";
    if (dynamic_cast<const cGreyRoad8*>(road))
        return "grey";
    return "none";
}

bool IsRoad(const cFastRoad* road, eRoad kind)
{
    switch (kind) {
    case eRoad::Shaper: return dynamic_cast<const cShaperRoad8*>(road) != nullptr;
    case eRoad::Tetra: return dynamic_cast<const cTetraRoad8*>(road) != nullptr;
    case eRoad::Grey: return dynamic_cast<const cGreyRoad8*>(road) != nullptr;
    }
    return false;
}

// A processor's road built with the forced-scalar switch as asked.
cRoadRunner Runner(const cXForm& xform, bool scalar, bool storeLab)
{
    const Nurvo::Test::ForceScalar road(scalar);
    return cRoadRunner(&xform, storeLab);
}

// The per-pixel reference of plain 8-bit pixels without extras: the grey or RGB codes as the
// adapters unpack them, the transform's routine on one working vector kept across pixels.
void ReferenceWords(const cXForm& xform, const uint8_t* source, int inChannels, int count, int outChannels,
                    uint16_t* words)
{
    uint16_t in[cXForm::kVectorSize] = {};
    uint16_t out[cXForm::kVectorSize] = {};
    for (int p = 0; p < count; ++p, source += inChannels, words += outChannels) {
        for (int k = 0; k < 3; ++k)
            in[k] = uint16_t(source[inChannels == 1 ? 0 : k] * 257);
        xform.Eval(in, out);
        std::copy(out, out + outChannels, words);
    }
}

// The four runners of a transform: SSE2 and scalar, the engine's and the pixel store's packing.
struct sRunners
{
    explicit sRunners(const cXForm& xform)
        : runner{Runner(xform, false, false), Runner(xform, true, false), Runner(xform, false, true),
                 Runner(xform, true, true)}
    {
    }
    static constexpr const char* kNames[4] = {"SSE2", "scalar", "store SSE2", "store scalar"};
    cRoadRunner runner[4];
};

// The runner's planar form over count RGB pixels of source (interleaved), split into planes and
// the result interleaved again. Two calls, the second over the last three pixels, so that both
// the four-pixel steps and the single pixels at the end of a run are taken.
template <class T>
void RunAsPlanes(const cRoadRunner& runner, const uint8_t* source, int count, T* result)
{
    const size_t n = size_t(count);
    std::vector<uint8_t> in(3 * n);
    std::vector<T> out(3 * n, T(0xA5A5));
    for (size_t p = 0; p < n; ++p)
        for (size_t i = 0; i < 3; ++i)
            in[i * n + p] = source[p * 3 + i];
    for (const int from : {0, count - 3}) {
        const int until = from == 0 ? count - 3 : count;
        const uint8_t* inPlanes[3];
        void* outPlanes[3];
        for (size_t i = 0; i < 3; ++i) {
            inPlanes[i] = in.data() + i * n + size_t(from);
            outPlanes[i] = out.data() + i * n + size_t(from);
        }
        runner.RunPlanar(inPlanes, outPlanes, until - from);
    }
    for (size_t p = 0; p < n; ++p)
        for (size_t i = 0; i < 3; ++i)
            result[p * 3 + i] = out[i * n + p];
}

// Every 8-bit input (2^24 RGB codes, or 256 grey ones) through the roads of xform8 (8-bit
// output) and xform16 (the same transform with 16-bit output) against the reference words of
// xform8's routine, on the planar kernels too where the roads have them; the first mismatch, or
// an empty string.
std::string CompareEveryInput(const cXForm& xform8, const sRunners& runners8, const sRunners& runners16)
{
    const int inChannels = cColorFormat(xform8.InputFormat()).Channels();
    const cColorFormat outFormat(xform8.OutputFormat());
    const int outChannels = outFormat.Channels();
    const bool lab = outFormat.ColorSpace() == CMMColorSpaceLab;
    const int blockPixels = inChannels == 1 ? 256 : 65536;
    const int blocks = inChannels == 1 ? 1 : 256;

    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::string failure;
    std::mutex failureLock;
    auto work = [&] {
        const size_t samples = size_t(blockPixels) * size_t(outChannels);
        std::vector<uint8_t> source(size_t(blockPixels) * size_t(inChannels));
        std::vector<uint16_t> words(samples);
        std::vector<uint8_t> expected8[2] = {std::vector<uint8_t>(samples), std::vector<uint8_t>(samples)};
        std::vector<uint16_t> expected16[2] = {std::vector<uint16_t>(samples), std::vector<uint16_t>(samples)};
        std::vector<uint8_t> got8(samples);
        std::vector<uint16_t> got16(samples);
        for (int block = next++; block < blocks && !failed; block = next++) {
            for (int i = 0; i < blockPixels; ++i) {
                if (inChannels == 1) {
                    source[size_t(i)] = uint8_t(i);
                } else {
                    source[size_t(i) * 3] = uint8_t(block);
                    source[size_t(i) * 3 + 1] = uint8_t(i >> 8);
                    source[size_t(i) * 3 + 2] = uint8_t(i);
                }
            }
            ReferenceWords(xform8, source.data(), inChannels, blockPixels, outChannels, words.data());
            for (size_t k = 0; k < samples; ++k) {
                expected8[0][k] = PackWordU8(words[k]);
                expected8[1][k] = lab ? PackLabWordU8(words[k]) : PackWordU8(words[k]);
                expected16[0][k] = words[k];
                expected16[1][k] = lab ? PackLabWordU16(words[k]) : words[k];
            }
            auto report = [&](const char* name, int bits, size_t at, unsigned got, unsigned want) {
                const size_t pixel = at / size_t(outChannels);
                std::lock_guard<std::mutex> lock(failureLock);
                failed = true;
                failure = std::string(name) + " road, " + std::to_string(bits) + "-bit output, differs at input ("
                    + std::to_string(inChannels == 1 ? int(pixel) : block) + ", "
                    + std::to_string(source[pixel * size_t(inChannels)]) + ", "
                    + std::to_string(source[pixel * size_t(inChannels) + size_t(inChannels - 1)])
                    + "): " + std::to_string(got) + " instead of " + std::to_string(want);
            };
            for (int r = 0; r < 8; ++r) {
                const bool planar = r >= 4;
                const cRoadRunner& runner8 = runners8.runner[r % 4];
                const cRoadRunner& runner16 = runners16.runner[r % 4];
                if (planar && !runner8.HasPlanar())
                    continue;
                const std::string name = std::string(planar ? "planar " : "") + sRunners::kNames[r % 4];
                const int expect = (r % 4) / 2;
                std::fill(got8.begin(), got8.end(), uint8_t(0xA5));
                if (planar)
                    RunAsPlanes(runner8, source.data(), blockPixels, got8.data());
                else
                    runner8.Run(source.data(), got8.data(), blockPixels);
                const auto miss8 = std::mismatch(got8.begin(), got8.end(), expected8[expect].begin());
                if (miss8.first != got8.end())
                    return report(name.c_str(), 8, size_t(miss8.first - got8.begin()), *miss8.first, *miss8.second);
                std::fill(got16.begin(), got16.end(), uint16_t(0xA5A5));
                if (planar)
                    RunAsPlanes(runner16, source.data(), blockPixels, got16.data());
                else
                    runner16.Run(source.data(), got16.data(), blockPixels);
                const auto miss16 = std::mismatch(got16.begin(), got16.end(), expected16[expect].begin());
                if (miss16.first != got16.end())
                    return report(name.c_str(), 16, size_t(miss16.first - got16.begin()), *miss16.first,
                                  *miss16.second);
            }
        }
    };
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return failure;
}

cProfile::ptr_t Gray10()
{
    return greyD50(1.0f);
}

struct sPair
{
    const char* name;
    cProfile::ptr_t input;
    unsigned inputFormat;
    cProfile::ptr_t output;
    unsigned outputFormat;
};

// Every supported intent with and without compensation; `roadOf` says which road each must take.
template <class RoadOf>
void CheckPair(const sPair& pair, RoadOf roadOf)
{
    ASSERT_TRUE(pair.input && pair.output);
    int checked = 0;
    for (int intent = 0; intent < 4; ++intent) {
        if (!pair.input->IsIntentSupported(intent, eUsedAsInput) || !pair.output->IsIntentSupported(intent, eUsedAsOutput))
            continue;
        for (const bool bpc : {false, true}) {
            SCOPED_TRACE(std::string(pair.name) + ", intent " + std::to_string(intent) + (bpc ? ", compensated" : ""));
            const XFormFlags flags = bpc ? XFormFlags(eXF_BlackPointComp) : XFormFlags();
            const cXForm xform(pair.input.get(), pair.inputFormat, pair.output.get(), pair.outputFormat, intent, flags);
            const unsigned wide = (pair.outputFormat & ~7u) | 2u;
            const cXForm xform16(pair.input.get(), pair.inputFormat, pair.output.get(), wide, intent, flags);
            ASSERT_TRUE(xform.IsValid() && xform16.IsValid());
            const eRoad expected = roadOf(intent, bpc);
            ASSERT_TRUE(IsRoad(xform.FastRoad(), expected)) << "took the " << RoadName(xform.FastRoad()) << " road";
            ASSERT_TRUE(IsRoad(xform16.FastRoad(), expected)) << "took the " << RoadName(xform16.FastRoad()) << " road";
            const sRunners runners(xform);
            const sRunners runners16(xform16);
            for (const cRoadRunner& r : runners.runner)
                ASSERT_TRUE(r);
            for (const cRoadRunner& r : runners16.runner)
                ASSERT_TRUE(r);
            // Three colours in and out without extras: the matrix-shaper and table roads also
            // convert planes.
            const bool planes = cColorFormat(pair.inputFormat).Channels() == 3
                && cColorFormat(pair.inputFormat).Extra() == 0 && cColorFormat(pair.outputFormat).Channels() == 3
                && cColorFormat(pair.outputFormat).Extra() == 0;
            for (int r = 0; r < 4; ++r) {
                EXPECT_EQ(runners.runner[r].HasPlanar(), planes) << sRunners::kNames[r];
                EXPECT_EQ(runners16.runner[r].HasPlanar(), planes) << sRunners::kNames[r];
            }
            // The switch picks the scalar copy; SSE2 where the road has one.
            const bool lab = cColorFormat(pair.outputFormat).ColorSpace() == CMMColorSpaceLab;
            const cFastRoad* road = xform.FastRoad();
            EXPECT_EQ(runners.runner[1].Kernel(), road->KernelFor(ePack::U8, false));
            EXPECT_EQ(runners.runner[3].Kernel(), road->KernelFor(lab ? ePack::LabU8 : ePack::U8, false));
            if (InstructionTraits::Instance().detected() >= Nurvo::DataStorage::Simd::InstructionSetSse2) {
                EXPECT_EQ(runners.runner[0].Kernel(), road->KernelFor(ePack::U8, true));
            }
            EXPECT_EQ(CompareEveryInput(xform, runners, runners16), "");
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

eRoad ShaperUnlessStagesApart(int intent, bool bpc)
{
    // The melted matrix-shaper serves relative intents without compensation; otherwise the
    // stages are sampled into a device link behind pre-curves.
    return intent == 3 || bpc ? eRoad::Tetra : eRoad::Shaper;
}

} // namespace

TEST(FastRoadExactTest, SRGBToAdobeRGB)
{
    CheckPair({"sRGB to Adobe RGB", cProfile::Create_sRGB(), kRGB8, adobeRGB(), kRGB8}, ShaperUnlessStagesApart);
}

TEST(FastRoadExactTest, AdobeRGBToSRGB)
{
    CheckPair({"Adobe RGB to sRGB", adobeRGB(), kRGB8, cProfile::Create_sRGB(), kRGB8}, ShaperUnlessStagesApart);
}

TEST(FastRoadExactTest, SRGBToLab)
{
    CheckPair({"sRGB to Lab", cProfile::Create_sRGB(), kRGB8, D50Lab(), kLab8},
              [](int, bool) { return eRoad::Tetra; });
}

TEST(FastRoadExactTest, SRGBToBuiltInCMYK)
{
    CheckPair({"sRGB to CMYK", cProfile::Create_sRGB(), kRGB8, cProfile::Create_CMYK(), kCMYK8},
              [](int, bool) { return eRoad::Tetra; });
}

TEST(FastRoadExactTest, LinearGreyToSRGB)
{
    CheckPair({"grey 1.0 to sRGB", Gray10(), kGray8, cProfile::Create_sRGB(), kRGB8},
              [](int, bool) { return eRoad::Grey; });
}

// The SSE2 packing of four lanes against the scalar rule, for every 16-bit word.
TEST(FastRoadPackTest, VectorPackingMatchesTheScalarRules)
{
    using namespace Nurvo::CMM::RoadDetail;
    for (uint32_t w = 0; w < 65536; w += 4) {
        const __m128i lanes = _mm_setr_epi32(int(w), int(w + 1), int(w + 2), int(w + 3));
        const uint64_t u8 = PackLanes<ePack::U8>(lanes);
        const uint64_t lab8 = PackLanes<ePack::LabU8>(lanes);
        const uint64_t u16 = PackLanes<ePack::U16>(lanes);
        const uint64_t lab16 = PackLanes<ePack::LabU16>(lanes);
        for (uint32_t k = 0; k < 4; ++k) {
            const uint16_t word = uint16_t(w + k);
            ASSERT_EQ(uint8_t(u8 >> (8 * k)), Pack<ePack::U8>(word)) << word;
            ASSERT_EQ(uint8_t(lab8 >> (8 * k)), Pack<ePack::LabU8>(word)) << word;
            ASSERT_EQ(uint16_t(u16 >> (16 * k)), Pack<ePack::U16>(word)) << word;
            ASSERT_EQ(uint16_t(lab16 >> (16 * k)), Pack<ePack::LabU16>(word)) << word;
        }
    }
}

namespace {

// The buffer loop as the engine's processors ran it pixel by pixel: the adapters, the routine on
// one working vector, extras carried across at 16 bits and opaque where the input has none.
std::vector<uint8_t> ReferenceLoop(const cXForm& xform, const std::vector<uint8_t>& source, int count)
{
    const Detail::sInputConv unpack(xform.InputFormat());
    const Detail::sOutputConv pack(xform.OutputFormat());
    const int nIn = unpack.Channels();
    const int eIn = unpack.Extra();
    const int nOut = pack.Channels();
    const int eOut = pack.Extra();
    const int base = std::max(nIn, 3);
    const int outBytes = std::max(1, pack.SampleKind() == 0 ? 4 : pack.SampleKind());
    std::vector<uint8_t> result(size_t(count) * size_t(nOut + eOut) * size_t(outBytes));
    uint16_t in[cXForm::kVectorSize] = {};
    uint16_t out[cXForm::kVectorSize] = {};
    for (int e = eIn; e < eOut; ++e)
        in[base + e] = 0xFFFF;
    const void* s = source.data();
    void* d = result.data();
    for (int p = 0; p < count; ++p) {
        s = unpack.Unpacker()(s, in, nIn + eIn);
        xform.Eval(in, out);
        for (int e = 0; e < eOut; ++e)
            out[nOut + e] = in[base + e];
        d = pack.Packer()(out, d, nOut + eOut);
    }
    return result;
}

std::vector<uint8_t> Processed(const cXForm& xform, const std::vector<uint8_t>& source, int count, size_t bytes)
{
    std::vector<uint8_t> result(bytes, 0xA5);
    cInternalProcessing(&xform).Do(source.data(), result.data(), count);
    return result;
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

} // namespace

// Sample orders, extras and 16-bit outputs on each road, through the engine's processor, against
// the pixel-by-pixel loop; runs of 1, 63, 64 and 200 pixels, and in place where the pixels keep
// their size.
TEST(FastRoadLayoutTest, OrdersExtrasAndWideOutputs)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t adobe = adobeRGB();
    const cProfile::ptr_t lab = D50Lab();
    const cProfile::ptr_t gray = Gray10();
    struct Case
    {
        const char* name;
        const cProfile::ptr_t& input;
        unsigned inputFormat;
        const cProfile::ptr_t& output;
        unsigned outputFormat;
        eRoad road;
    } cases[] = {
        {"RGB to RGB", srgb, kRGB8, adobe, kRGB8, eRoad::Shaper},
        {"RGB to RGB 16-bit", srgb, kRGB8, adobe, kRGB16, eRoad::Shaper},
        {"RGBA to RGBA", srgb, kRGBA8, adobe, kRGBA8, eRoad::Shaper},
        {"BGRA to RGB", srgb, 0x60C99, adobe, kRGB8, eRoad::Shaper},
        {"RGB to BGRA, opaque", srgb, kRGB8, adobe, 0x60C99, eRoad::Shaper},
        {"ARGB to RGBA 16-bit", srgb, 0x60899, adobe, 0x6009A, eRoad::Shaper},
        {"BGR to BGR", srgb, 0x60419, adobe, 0x60419, eRoad::Shaper},
        {"RGB to Lab 16-bit", srgb, kRGB8, lab, 0x4001A, eRoad::Tetra},
        {"RGBA to Lab and alpha", srgb, kRGBA8, lab, 0x40099, eRoad::Tetra},
        {"BGRA to CMYK and alpha", srgb, 0x60C99, cProfile::Create_CMYK(), 0x800A1, eRoad::Tetra},
        {"grey and alpha to RGBA", gray, kGrayA8, srgb, kRGBA8, eRoad::Grey},
        {"alpha and grey to RGB 16-bit", gray, 0x50889, srgb, kRGB16, eRoad::Grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cXForm xform(c.input.get(), c.inputFormat, c.output.get(), c.outputFormat, 0, {});
        ASSERT_TRUE(xform.IsValid());
        ASSERT_TRUE(IsRoad(xform.FastRoad(), c.road)) << "took the " << RoadName(xform.FastRoad()) << " road";
        const int inSamples = SamplesOf(c.inputFormat);
        const size_t outBytes = size_t(SamplesOf(c.outputFormat)) * size_t(c.outputFormat & 7u);
        for (const int count : {1, 63, 64, 200}) {
            SCOPED_TRACE(count);
            const std::vector<uint8_t> source = RandomBytes(size_t(count) * size_t(inSamples), unsigned(count));
            const std::vector<uint8_t> expected = ReferenceLoop(xform, source, count);
            EXPECT_EQ(Processed(xform, source, count, outBytes * size_t(count)), expected);
            if (outBytes == size_t(inSamples)) {
                // Converted in place: every pixel is read before it is overwritten.
                std::vector<uint8_t> buffer = source;
                cInternalProcessing(&xform).Do(buffer.data(), buffer.data(), count);
                EXPECT_EQ(buffer, expected);
            }
        }
    }
}

// Without a road, the processor runs rows of working vectors through the routine; the bytes must
// stay those of the pixel-by-pixel loop, across the runs it cuts a buffer into.
TEST(ProcessorRowsTest, RoutinesOverRunsMatchThePixelLoop)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t adobe = adobeRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cProfile::ptr_t lab = D50Lab();
    struct Case
    {
        const char* name;
        const cProfile::ptr_t& input;
        unsigned inputFormat;
        const cProfile::ptr_t& output;
        unsigned outputFormat;
        XFormFlags flags;
        cXForm::Routine routine;
    } cases[] = {
        {"16-bit RGB to Lab", srgb, kRGB16, lab, kLab16, {}, &cXForm::DoPrecalcTetra16},
        {"16-bit RGB through the melted shaper", srgb, kRGB16, adobe, kRGBA8, {}, &cXForm::DoMatrixShaper},
        {"16-bit CMYK to RGB", cmyk, kCMYK16, srgb, kRGB16, {}, &cXForm::DoPrecalc},
        {"stage by stage", srgb, kRGB16, adobe, kRGB16, eXF_NoDeviceLink | eXF_BlackPointComp, &cXForm::DoNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cXForm xform(c.input.get(), c.inputFormat, c.output.get(), c.outputFormat, 0, c.flags);
        ASSERT_TRUE(xform.IsValid());
        ASSERT_EQ(xform.TransformRoutine(), c.routine);
        ASSERT_EQ(xform.FastRoad(), nullptr);
        const cColorFormat out(c.outputFormat);
        const size_t outBytes = size_t(out.Channels() + out.Extra()) * size_t(out.SampleKind());
        for (const int count : {1, 63, 64, 65, 200}) {
            SCOPED_TRACE(count);
            const std::vector<uint8_t> source = RandomBytes(size_t(count) * size_t(SamplesOf(c.inputFormat)) * 2, 7u);
            EXPECT_EQ(Processed(xform, source, count, outBytes * size_t(count)), ReferenceLoop(xform, source, count));
        }
    }
}
