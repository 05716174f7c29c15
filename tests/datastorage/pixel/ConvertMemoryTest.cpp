/*
 * Tests the conversion of samples between 8-bit, 16-bit, float and double, the split of
 * interleaved pixels into separate blocks, and the probe that decides which instruction set is
 * used. Expected bytes mostly come from a scalar reference in this file that applies the rounding
 * and saturation rules to one sample at a time. Results are compared byte for byte with buffers
 * pre-filled with a guard value, so stray writes count as differences. The scalar and SSE2
 * switches are static and outlive a test, so tests that flip them in this process first create a
 * ForceScalar or ForceSse2 object.
 */
#include "common/ForceScalar.h"
#include "base/InstructionTraits.h"
#include "datastorage/pixel/ConvertMemory.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cpuid.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
namespace Simd = Nurvo::DataStorage::Simd;

namespace {

using U8 = unsigned char;
using U16 = unsigned short;
using Bytes = std::vector<unsigned char>;

// Loops over source and destination take all 16 pairs from this list. Raw element types, which are
// positive byte sizes, are not part of it and have tests of their own.
constexpr ChannelType kNumericTypes[] = {TypeU8, TypeU16, TypeF32, TypeF64};
// Fills destination buffers before a call, and the expected buffers too where gaps or margins must
// stay untouched; a byte written outside the samples then differs from the expectation.
constexpr unsigned char kGuard = 0xA5;

// Copies the object's bytes, because reading a float through an integer pointer would break the
// aliasing rules. Both types must have the same size, which is enforced at compile time.
template <class To, class From>
To bitsAs(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// ---- Independent reference of the per-sample rules -------------------------------------------

// The reciprocals as published bit patterns (nearest float / double to 1/255 and 1/65535).
const float kC8 = bitsAs<float>(std::uint32_t(0x3B808081));
// A product with the rounded reciprocal can differ in its last bit from a quotient by 65535, so
// the reference has to multiply as well for a comparison of bytes to hold.
const float kC16 = bitsAs<float>(std::uint32_t(0x37800080));
const double kD8 = bitsAs<double>(std::uint64_t(0x3F70101010101010));
const double kD16 = bitsAs<double>(std::uint64_t(0x3EF0001000100010));

// Saturating round of an already rounded product: NaN and anything not above 0 give 0, anything
// at or above the maximum gives it, the rest rounds to nearest with ties to even.
unsigned saturated(double product, unsigned max)
{
    // NaN compares false with everything, so the two range tests would let it through to the cast
    // below, where converting it to unsigned is undefined.
    if (std::isnan(product) || product <= 0.0)
        return 0;
    if (product >= max)
        return max;
    // nearbyint follows the current rounding mode, which by default is to nearest with ties to
    // even: 2.5 gives 2 and 3.5 gives 4. The product lies between 0 and max here, so the result
    // fits.
    return unsigned(std::nearbyint(product));
}

// Products of a float with 255 or 65535 are exact in double; one rounding to float gives the
// single-precision product. For double sources long double holds f·255 exactly.
double floatProduct(float f, unsigned max) { return double(float(double(f) * max)); }
// Needs a long double with more precision than double, such as the 64-bit mantissa of x87: 53 bits
// of d and 8 bits of 255 make at most 61. The conversion to double is then the one rounding step.
double doubleProduct8(double d) { return double(static_cast<long double>(d) * 255.0L); }

template <class D, class S>
D reference(S s)
{
    if constexpr (std::is_same_v<D, S>) {
        return s;
    } else if constexpr (std::is_same_v<S, U8>) {
        // Repeating the byte equals a product with 257, so 1 gives 257 and 255 gives 65535, the
        // full range. The floating-point targets multiply by the reciprocals above.
        if constexpr (std::is_same_v<D, U16>) return U16((s << 8) | s);
        else if constexpr (std::is_same_v<D, float>) return float(s) * kC8;
        else return double(s) * kD8;
    } else if constexpr (std::is_same_v<S, U16>) {
        // Divides by 257, but the step up comes at a remainder of 130 and not at 129, the first
        // one above half. So 129 gives 0 and 130 gives 1; 65407 is 254 * 257 + 129 and gives 254,
        // while 65408 gives 255.
        if constexpr (std::is_same_v<D, U8>) return U8(s / 257 + (s % 257 >= 130 ? 1 : 0));
        else if constexpr (std::is_same_v<D, float>) return float(s) * kC16;
        else return double(s) * kD16;
    } else if constexpr (std::is_same_v<S, float>) {
        // The product is rounded to float first and to an integer afterwards: 0.5 gives 127.5 and
        // then the even 128. Widening to double is exact, except that the comparison with zero
        // also matches -0 and turns it into +0.
        if constexpr (std::is_same_v<D, U8>) return U8(saturated(floatProduct(s, 255), 255));
        else if constexpr (std::is_same_v<D, U16>) return U16(saturated(floatProduct(s, 65535), 65535));
        else return s == 0.0f ? 0.0 : double(s);
    } else {
        // Both integer targets round the product to double once before the rounding to an integer;
        // just the 8-bit one needs the detour through long double to be explicit about it.
        if constexpr (std::is_same_v<D, U8>) return U8(saturated(doubleProduct8(s), 255));
        else if constexpr (std::is_same_v<D, U16>) return U16(saturated(s * 65535.0, 65535));
        else return float(s) == 0.0f ? 0.0f : float(s); // underflows to -0 also give +0
    }
}

// Writes the reference conversion of the sample at `src` to `dst`, both of any alignment.
template <class D, class S>
void referenceAt(unsigned char* dst, const unsigned char* src)
{
    // The sample passes through local variables by memcpy, since tests hand over odd addresses
    // from which a direct load of S would be undefined.
    S s;
    std::memcpy(&s, src, sizeof s);
    const D d = reference<D, S>(s);
    std::memcpy(dst, &d, sizeof d);
}

// Second half of the dispatch: referenceSample has fixed S, and the run-time dstType selects D.
// The default branch serves double, so a type outside the four numeric ones must not get here.
template <class S>
void referenceFrom(ChannelType dstType, unsigned char* dst, const unsigned char* src)
{
    switch (dstType) {
    case TypeU8: referenceAt<U8, S>(dst, src); break;
    case TypeU16: referenceAt<U16, S>(dst, src); break;
    case TypeF32: referenceAt<float, S>(dst, src); break;
    default: referenceAt<double, S>(dst, src); break;
    }
}

// Turns the run-time source type into a template argument. A positive type is copied as that many
// bytes without a look at dstType, which presumes that both sides have the same type.
void referenceSample(ChannelType dstType, ChannelType srcType, unsigned char* dst, const unsigned char* src)
{
    if (srcType > 0) {
        std::memcpy(dst, src, size_t(srcType));
        return;
    }
    switch (srcType) {
    case TypeU8: referenceFrom<U8>(dstType, dst, src); break;
    case TypeU16: referenceFrom<U16>(dstType, dst, src); break;
    case TypeF32: referenceFrom<float>(dstType, dst, src); break;
    default: referenceFrom<double>(dstType, dst, src); break;
    }
}

// ---- Fixtures made by code ------------------------------------------------------------------

std::vector<float> interestingFloats()
{
    const float inf = std::numeric_limits<float>::infinity();
    // Hand-picked values first: both zeros, NaNs of either sign and a signalling one, a denormal,
    // the infinities, the neighbours of 1, and magnitudes beyond the 32-bit integer range, where a
    // plain cast to int is undefined.
    std::vector<float> v = {0.0f, -0.0f, 0.5f, 1.0f, -1.0f, 1.2f, -0.01f, 2.0f, 200.0f, inf, -inf,
                            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                            bitsAs<float>(std::uint32_t(0x7F800001)), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(),
                            3e9f, -3e9f, 1e30f, 0.99999994f, 1.0000001f};
    // For each 8-bit level: the level, the point halfway to the next, and the floats right below
    // and above that point. For k = 2 the halfway value scales back to 2.5, where the even rule
    // decides, while its neighbours probe the two sides.
    for (int k = 0; k < 256; ++k) {
        const float tie = float((k + 0.5) / 255.0);
        v.insert(v.end(), {float(k / 255.0), tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 2.0f)});
    }
    // A step of 97 keeps this to 676 of the 65536 levels, spread over the whole range.
    for (int k = 0; k < 65536; k += 97) {
        const float tie = float((k + 0.5) / 65535.0);
        v.insert(v.end(), {float(k / 65535.0), tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 2.0f)});
    }
    // A stride through every bit pattern: all exponents, both signs, NaNs and denormals.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521)
        v.push_back(bitsAs<float>(std::uint32_t(bits)));
    // The range reaches a quarter beyond 0 and 1, so values that saturate at either end are mixed
    // with ordinary ones in neighbouring positions.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> nominal(-0.25f, 1.25f);
    for (int i = 0; i < 20000; ++i)
        v.push_back(nominal(random));
    return v;
}

std::vector<double> interestingDoubles()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0, -0.0, 0.5, 1.0, -1.0, 1.2, -0.01, 2.0, 200.0, inf, -inf,
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                             3e9, -3e9, 1e300, 1e-300, 1.0 - 1e-16, 1.0 + 1e-15};
    for (int k = 0; k < 256; ++k) {
        const double tie = (k + 0.5) / 255.0;
        v.insert(v.end(), {k / 255.0, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 2.0)});
    }
    for (int k = 0; k < 65536; k += 97) {
        const double tie = (k + 0.5) / 65535.0;
        v.insert(v.end(), {k / 65535.0, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 2.0)});
    }
    // Random 64-bit patterns take the place of the stride used for floats, as the range of doubles
    // is too large to step through. They spread over the exponents and both signs.
    std::mt19937_64 random(11);
    for (int i = 0; i < 65536; ++i)
        v.push_back(bitsAs<double>(std::uint64_t(random())));
    std::uniform_real_distribution<double> nominal(-0.25, 1.25);
    for (int i = 0; i < 20000; ++i)
        v.push_back(nominal(random));
    return v;
}

// Source bytes of `count` samples of a type: a mix of nominal values and edge values.
Bytes sourceSamples(ChannelType type, int count, unsigned seed)
{
    // The seed comes from the caller, so a failing case has the same source bytes on the next run.
    std::mt19937 random(seed);
    const int size = elementSize(type);
    Bytes bytes(size_t(count) * size_t(size));
    if (type == TypeF32 || type == TypeF64) {
        const std::vector<double> edges = {0.0, -0.0, 1.0, 0.5, 1.5, -0.25, 1e30, -1e30,
                                           std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity()};
        std::uniform_real_distribution<double> nominal(-0.1, 1.1);
        for (int i = 0; i < count; ++i) {
            // About one sample in eight is an edge value. The largest magnitude among the finite
            // edges, 1e30, still fits a float, so narrowing below keeps it finite.
            const double value = random() % 8 == 0 ? edges[random() % edges.size()] : nominal(random);
            if (type == TypeF32) {
                const float f = float(value);
                std::memcpy(&bytes[size_t(i) * 4], &f, 4);
            } else {
                std::memcpy(&bytes[size_t(i) * 8], &value, 8);
            }
        }
    } else {
        // Integer samples need no edge list: random bytes cover the range evenly, and a 16-bit
        // sample is just two of them.
        for (auto& b : bytes)
            b = static_cast<unsigned char>(random());
    }
    return bytes;
}

// Reports the first differing byte instead of both buffers, which can hold hundreds of thousands
// of bytes. Buffers of unequal length are compared over their common part before the sizes are
// mentioned.
std::string describeMismatch(const Bytes& actual, const Bytes& expected)
{
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        if (actual[i] != expected[i])
            return "first difference at byte " + std::to_string(i) + ": " + std::to_string(actual[i]) +
                   " instead of " + std::to_string(expected[i]);
    }
    return actual.size() == expected.size() ? "equal" : "sizes differ";
}

// Collects critical messages while it lives.
class CriticalMessages
{
public:
    // The message list is static and outlives each object, so what an earlier instance left must
    // go before the new handler starts to collect.
    CriticalMessages()
    {
        list().clear();
        previous_ = qInstallMessageHandler(&handler);
    }
    // Puts back the handler found at construction; objects that overlap must therefore end in
    // reverse order of creation, as nested scopes do.
    ~CriticalMessages() { qInstallMessageHandler(previous_); }

    // Hands over the messages and leaves the list empty, so a second call returns just what was
    // reported since the first. The test of refused pairs depends on this between its two
    // conversions.
    std::vector<QString> take()
    {
        std::vector<QString> messages;
        messages.swap(list());
        return messages;
    }

private:
    // Static storage is needed because Qt takes a plain function pointer as handler, which carries
    // no object to write into.
    static std::vector<QString>& list()
    {
        static std::vector<QString> messages;
        return messages;
    }
    // Messages of other types are dropped while the object lives, as nothing is passed on to the
    // former handler.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtCriticalMsg)
            list().push_back(message);
    }

    QtMessageHandler previous_ = nullptr;
};

} // namespace

// ---- Per-sample rules ------------------------------------------------------------------------

TEST(ConvertMemoryTest, EveryIntegerSampleIntoEveryType)
{
    // Each source holds every value of its type once, 256 or 65536 samples, so the comparison
    // leaves out no input.
    Bytes u8(256);
    for (int i = 0; i < 256; ++i)
        u8[i] = U8(i);
    std::vector<U16> u16(65536);
    for (int i = 0; i < 65536; ++i)
        u16[i] = U16(i);

    struct Source
    {
        ChannelType type;
        const void* data;
        int count;
    };
    const Source sources[] = {{TypeU8, u8.data(), 256}, {TypeU16, u16.data(), 65536}};
    for (const Source& source : sources) {
        const int srcSize = elementSize(source.type);
        for (ChannelType dstType : kNumericTypes) {
            SCOPED_TRACE(::testing::Message() << "src " << source.type << " dst " << dstType);
            const int dstSize = elementSize(dstType);
            // Sized to exactly the converted samples; an 8-bit source needs 256 bytes for an 8-bit
            // target and 2048 for double.
            Bytes out(size_t(source.count) * dstSize, kGuard);
            ASSERT_TRUE(convertMemory(out.data(), source.data, dstType, source.type, source.count));
            Bytes expected(out.size());
            const auto* in = static_cast<const unsigned char*>(source.data);
            for (int i = 0; i < source.count; ++i)
                referenceSample(dstType, source.type, &expected[size_t(i) * dstSize], in + size_t(i) * srcSize);
            EXPECT_TRUE(out == expected) << describeMismatch(out, expected);
        }
    }
}

TEST(ConvertMemoryTest, IntegerEdgeValues)
{
    // Values any implementation must reach, independent of the reference above.
    const U16 u16In[] = {0, 128, 129, 130, 32896, 65407, 65408, 65535};
    // 32896 is 128 * 257 and has to come back as exactly 128; the others lie on both sides of the
    // first and the last rounding step, and at the ends of the range.
    const U8 u8Expected[] = {0, 0, 0, 1, 128, 254, 255, 255};
    U8 u8Out[8] = {};
    ASSERT_TRUE(convertMemory(u8Out, u16In, TypeU8, TypeU16, 8));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(u8Out[i], u8Expected[i]) << "16-bit " << u16In[i];

    const U8 u8In[] = {0, 1, 255};
    U16 wide[3] = {};
    float f[3] = {};
    double d[3] = {};
    ASSERT_TRUE(convertMemory(wide, u8In, TypeU16, TypeU8, 3));
    ASSERT_TRUE(convertMemory(f, u8In, TypeF32, TypeU8, 3));
    ASSERT_TRUE(convertMemory(d, u8In, TypeF64, TypeU8, 3));
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(wide[1], 257);
    EXPECT_EQ(wide[2], 65535);
    EXPECT_EQ(bitsAs<std::uint32_t>(f[0]), 0u);
    EXPECT_EQ(f[2], 1.0f);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[2], 1.0);
    // For a sample of 1 the product is the reciprocal itself, which is why a plain quotient can
    // serve as the expected value here.
    EXPECT_EQ(f[1], float(1.0 / 255.0));

    const U16 top = 65535;
    float f16 = 0;
    ASSERT_TRUE(convertMemory(&f16, &top, TypeF32, TypeU16, 1));
    EXPECT_EQ(f16, 1.0f);

    // Round trips through float give every integer back.
    std::vector<U16> all(65536), back(65536);
    std::vector<float> viaFloat(65536);
    for (int i = 0; i < 65536; ++i)
        all[i] = U16(i);
    // A float has 24 bits of mantissa against 16 bits of sample, so the error from scaling down
    // and up again stays well below half a step and rounding finds the same integer.
    ASSERT_TRUE(convertMemory(viaFloat.data(), all.data(), TypeF32, TypeU16, 65536));
    ASSERT_TRUE(convertMemory(back.data(), viaFloat.data(), TypeU16, TypeF32, 65536));
    EXPECT_TRUE(back == all);
}

TEST(ConvertMemoryTest, FloatToIntegerSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float value;
        int u8;
        int u16;
    };
    // The two results come from separate products and are not derived from each other: 254.5 / 255
    // gives 254 in 8 bits by the even rule, and 254.5 * 257 = 65406.5 gives 65406 in 16 bits by
    // the same rule.
    const Case cases[] = {
        {0.0f, 0, 0},
        {-0.0f, 0, 0},
        {0.5f, 128, 32768},            // 127.5 and 32767.5: ties to even
        {float(2.5 / 255), 2, 642},     // 2.5 and 642.5: ties to even
        {float(3.5 / 255), 4, 900},     // 3.5 and 899.5
        {float(254.5 / 255), 254, 65406},
        {float(0.5 / 255), 0, 128},
        {float(1.5 / 65535), 0, 2},
        {float(65534.5 / 65535), 255, 65534},
        {0.99999994f, 255, 65535},
        {1.0f, 255, 65535},
        {1.0000001f, 255, 65535},
        {1.2f, 255, 65535}, // would wrap to 50 and 13106 without saturation
        {2.0f, 255, 65535},
        {200.0f, 255, 65535},
        {3e9f, 255, 65535}, // beyond the 32-bit integer range
        {1e30f, 255, 65535},
        {std::numeric_limits<float>::max(), 255, 65535},
        {inf, 255, 65535},
        {-0.01f, 0, 0}, // would wrap to 253 without saturation
        {-1.0f, 0, 0},
        {-3e9f, 0, 0},
        {-inf, 0, 0},
        {std::numeric_limits<float>::denorm_min(), 0, 0},
        {nan, 0, 0},
        {-nan, 0, 0},
        {bitsAs<float>(std::uint32_t(0x7F800001)), 0, 0}, // signalling NaN
    };
    for (const Case& c : cases) {
        // The bits are printed as well, since different NaNs or the direct neighbours of 1 can
        // look the same in decimal.
        SCOPED_TRACE(::testing::Message() << "value " << c.value << " bits " << std::hex << bitsAs<std::uint32_t>(c.value));
        // Neither start value occurs as an expected result in the table, so a call that returns
        // true without writing cannot pass.
        U8 u8 = 0x5A;
        U16 u16 = 0x5A5A;
        ASSERT_TRUE(convertMemory(&u8, &c.value, TypeU8, TypeF32, 1));
        ASSERT_TRUE(convertMemory(&u16, &c.value, TypeU16, TypeF32, 1));
        EXPECT_EQ(u8, c.u8);
        EXPECT_EQ(u16, c.u16);
    }
}

TEST(ConvertMemoryTest, DoubleToIntegerSaturates)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int u8;
        int u16;
    };
    // 32767.5 / 65535 is exactly 0.5, so both products, 127.5 and 32767.5, are ties and go to the
    // even 128 and 32768. The values next to 1 must reach the maximum from either side.
    const Case cases[] = {
        {2.5 / 255, 2, 642},
        {254.5 / 255, 254, 65406},
        {32767.5 / 65535, 128, 32768},
        {1.0 - 1e-16, 255, 65535},
        {1.0 + 1e-15, 255, 65535},
        {1e300, 255, 65535},
        {inf, 255, 65535},
        {-1e-300, 0, 0},
        {-inf, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {bitsAs<double>(std::uint64_t(0xFFF0000000000001)), 0, 0}, // negative signalling NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        U8 u8 = 0x5A;
        U16 u16 = 0x5A5A;
        ASSERT_TRUE(convertMemory(&u8, &c.value, TypeU8, TypeF64, 1));
        ASSERT_TRUE(convertMemory(&u16, &c.value, TypeU16, TypeF64, 1));
        EXPECT_EQ(u8, c.u8);
        EXPECT_EQ(u16, c.u16);
    }
}

TEST(ConvertMemoryTest, FloatSweepMatchesReference)
{
    // The whole list goes through one call, so nearly all values are converted in the middle of a
    // long run and not as a short remainder.
    const std::vector<float> values = interestingFloats();
    const int n = int(values.size());
    const unsigned char* src = reinterpret_cast<const unsigned char*>(values.data());
    // The list of targets includes the source type itself, so the plain copy is checked on the
    // same values, NaN patterns included.
    for (ChannelType dstType : kNumericTypes) {
        SCOPED_TRACE(::testing::Message() << "dst " << dstType);
        const int size = elementSize(dstType);
        Bytes out(size_t(n) * size, kGuard), expected(out.size());
        ASSERT_TRUE(convertMemory(out.data(), values.data(), dstType, TypeF32, n));
        for (int i = 0; i < n; ++i)
            referenceSample(dstType, TypeF32, &expected[size_t(i) * size], src + size_t(i) * 4);
        EXPECT_TRUE(out == expected) << describeMismatch(out, expected);
    }
}

TEST(ConvertMemoryTest, DoubleSweepMatchesReference)
{
    // With float as target, doubles beyond its range must become infinity, and those too small for
    // it must become +0 whatever their sign.
    const std::vector<double> values = interestingDoubles();
    const int n = int(values.size());
    const unsigned char* src = reinterpret_cast<const unsigned char*>(values.data());
    for (ChannelType dstType : kNumericTypes) {
        SCOPED_TRACE(::testing::Message() << "dst " << dstType);
        const int size = elementSize(dstType);
        Bytes out(size_t(n) * size, kGuard), expected(out.size());
        ASSERT_TRUE(convertMemory(out.data(), values.data(), dstType, TypeF64, n));
        for (int i = 0; i < n; ++i)
            referenceSample(dstType, TypeF64, &expected[size_t(i) * size], src + size_t(i) * 8);
        EXPECT_TRUE(out == expected) << describeMismatch(out, expected);
    }
}

TEST(ConvertMemoryTest, BetweenFloatAndDouble)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float floats[] = {-0.0f, 0.0f, 0.1f, -2.5f, inf, -inf, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max()};
    double widened[8];
    ASSERT_TRUE(convertMemory(widened, floats, TypeF64, TypeF32, 8));
    // Compared as bits, because -0.0 == 0.0 holds and would hide a sign that survived.
    EXPECT_EQ(bitsAs<std::uint64_t>(widened[0]), 0u) << "a negative zero becomes +0";
    EXPECT_EQ(bitsAs<std::uint64_t>(widened[1]), 0u);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(widened[i], double(floats[i])) << "widened exactly: " << floats[i];

    // 1e300 exceeds the float range and becomes infinity with its sign kept, 1e-50 is far below
    // the smallest float denormal and becomes zero, and 1.0 + 1e-12 is nearer to 1 than to the
    // next float.
    const double doubles[] = {-0.0, 0.1, 1e300, -1e300, 1e-50, 1.0 + 1e-12, 0.5, -1e-50};
    float narrowed[8];
    ASSERT_TRUE(convertMemory(narrowed, doubles, TypeF32, TypeF64, 8));
    EXPECT_EQ(bitsAs<std::uint32_t>(narrowed[0]), 0u) << "a negative zero becomes +0";
    EXPECT_EQ(narrowed[1], 0.1f);
    EXPECT_EQ(narrowed[2], inf);
    EXPECT_EQ(narrowed[3], -inf);
    EXPECT_EQ(bitsAs<std::uint32_t>(narrowed[4]), 0u);
    EXPECT_EQ(narrowed[5], 1.0f);
    EXPECT_EQ(narrowed[6], 0.5f);
    EXPECT_EQ(bitsAs<std::uint32_t>(narrowed[7]), 0u) << "an underflow to -0 gives +0 too";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    double nanWide = 0;
    float nanNarrow = 0;
    // NaN equals nothing, itself included, so it gets a check with isnan apart from the arrays.
    // The second call narrows the result of the first, so the two have to stay in this order.
    ASSERT_TRUE(convertMemory(&nanWide, &nan, TypeF64, TypeF32, 1));
    ASSERT_TRUE(convertMemory(&nanNarrow, &nanWide, TypeF32, TypeF64, 1));
    EXPECT_TRUE(std::isnan(nanWide));
    EXPECT_TRUE(std::isnan(nanNarrow));
}

// ---- Copies ----------------------------------------------------------------------------------

TEST(ConvertMemoryTest, EqualTypesCopyBytesExactly)
{
    // Bit patterns that arithmetic could alter: -0, signalling NaNs, NaN payloads and denormals.
    // Sending equal types through the conversion rules would turn -0 into +0, so a byte copy is
    // required.
    const std::uint32_t floatBits[] = {0x80000000u, 0x7F800001u, 0xFFC12345u, 0x00000001u, 0x7FBFFFFFu, 0x3F800000u};
    const std::uint64_t doubleBits[] = {0x8000000000000000u, 0x7FF0000000000001u, 0xFFF8000000ABCDEFu,
                                        0x0000000000000001u, 0x3FF0000000000000u};
    const U16 words[] = {0, 1, 0x8001, 0xFFFF};
    const U8 bytes[] = {0, 0x80, 0xFF};

    struct Case
    {
        ChannelType type;
        const void* data;
        int count;
    };
    const Case cases[] = {{TypeF32, floatBits, 6}, {TypeF64, doubleBits, 5}, {TypeU16, words, 4}, {TypeU8, bytes, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        const int size = elementSize(c.type);
        const auto* in = static_cast<const unsigned char*>(c.data);
        // The samples start at byte 1, which misaligns the wider types and leaves guard bytes in
        // front and behind.
        Bytes out(size_t(c.count) * size + 4, kGuard);
        ASSERT_TRUE(convertMemory(out.data() + 1, c.data, c.type, c.type, c.count));
        EXPECT_EQ(std::memcmp(out.data() + 1, in, size_t(c.count) * size), 0);
        EXPECT_EQ(out[0], kGuard);
        EXPECT_EQ(out[size_t(c.count) * size + 1], kGuard);

        // Interleaved on both sides: every element moved as it is.
        const int step = size * 3;
        Bytes spread(size_t(c.count) * step, kGuard);
        // Spreads the samples with a gap of two elements after each one, then gathers them again.
        // The block has a single row, so there is no second row to which the strides of 0 would
        // apply.
        ASSERT_TRUE(convertMemory2D(spread.data(), c.data, c.type, c.type, c.count, 1, step, size, 0, 0));
        Bytes back(size_t(c.count) * size, 0);
        ASSERT_TRUE(convertMemory2D(back.data(), spread.data(), c.type, c.type, c.count, 1, size, step, 0, 0));
        EXPECT_EQ(std::memcmp(back.data(), in, back.size()), 0);
    }
}

TEST(ConvertMemoryTest, RawElementsOfEqualSizeAreCopied)
{
    // A positive type is a size in bytes. Sizes such as 3, 7 and 9 do not match a machine word, so
    // the list covers more than what one load and store can move.
    for (int size : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16}) {
        SCOPED_TRACE(::testing::Message() << "raw size " << size);
        const int count = 7;
        // At most 7 * 16 = 112 bytes are filled, and an odd factor repeats a byte value only after
        // 256 steps, so no value occurs twice and swapped or shifted elements show up.
        Bytes src(size_t(count) * size);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<unsigned char>(i * 37 + 11);
        Bytes dst(src.size() + 2, kGuard);
        ASSERT_TRUE(convertMemory(dst.data() + 1, src.data(), size, size, count));
        EXPECT_EQ(std::memcmp(dst.data() + 1, src.data(), src.size()), 0);
        EXPECT_EQ(dst.front(), kGuard);
        EXPECT_EQ(dst.back(), kGuard);

        // Two rows, destination interleaved with an odd step and padded rows.
        const int width = 3, height = 2, step = size + 3, stride = width * step + 5;
        // For size 3 the step is 6 and the stride 3 * 6 + 5 = 23. The gaps between elements and
        // the padding behind rows keep the guard in `expected`, so a write into them is a
        // mismatch. Six of the seven source elements are used.
        Bytes block(size_t(stride) * height, kGuard), expected(block.size(), kGuard);
        ASSERT_TRUE(convertMemory2D(block.data(), src.data(), size, size, width, height, step, size, stride, width * size));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy(&expected[size_t(y) * stride + size_t(x) * step], &src[size_t(y * width + x) * size], size_t(size));
        EXPECT_TRUE(block == expected) << describeMismatch(block, expected);
    }
}

// ---- Refused pairs ---------------------------------------------------------------------------

TEST(ConvertMemoryTest, RefusedPairsWriteNothingAndReport)
{
    struct Case
    {
        ChannelType src;
        ChannelType dst;
    };
    // A pair is accepted when both types are numeric or both are the same positive size. {3, -1}
    // mixes the kinds, {12, 4} differs in size, {0, 0} has no element, and {-5, -5} is equal but
    // not a known type. {-2, 2} is refused although both sides take two bytes.
    const Case cases[] = {{0, 0},   {-1, 0},  {0, -1}, {0, 3},   {3, 0},   {3, -1},  {-1, 3},  {12, 4},
                          {4, 12},  {4, -1},  {-3, 4}, {-4, 8},  {8, -4},  {-5, -1}, {-1, -5}, {-5, -5},
                          {-2, 2}, {1, -1}, {-100, 100}};
    const Bytes src(256, 0x11);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "src " << c.src << " dst " << c.dst);
        // The message names the source type first, whereas the conversion calls take the
        // destination type first.
        const QString message = QStringLiteral("can't convert memory for src type: %1, dst type: %2\n").arg(c.src).arg(c.dst);
        // Created anew for each case, so a report from an earlier case cannot be counted here.
        CriticalMessages messages;
        Bytes dst(256, kGuard);
        EXPECT_FALSE(convertMemory(dst.data(), src.data(), c.dst, c.src, 4));
        EXPECT_TRUE(dst == Bytes(256, kGuard));
        EXPECT_EQ(messages.take(), std::vector<QString>{message});

        // The block has two rows, yet exactly one message is expected: the pair must be refused
        // once for the block and not once for each row.
        EXPECT_FALSE(convertMemory2D(dst.data(), src.data(), c.dst, c.src, 2, 2, 8, 8, 32, 32));
        EXPECT_TRUE(dst == Bytes(256, kGuard));
        EXPECT_EQ(messages.take(), std::vector<QString>{message});
    }
}

// ---- Runs around the 16-sample kernel step ---------------------------------------------------

TEST(ConvertMemoryTest, CountsAndMisalignedPointers)
{
    // In groups of 16, the counts 0, 1 and 15 stay below one group, 16 fills it, 17 and 31 leave
    // tails of 1 and 15, 33 is two groups and 1, and 4099 is 256 groups and 3.
    const int counts[] = {0, 1, 15, 16, 17, 31, 33, 4096 + 3};
    for (ChannelType srcType : kNumericTypes) {
        for (ChannelType dstType : kNumericTypes) {
            const int srcSize = elementSize(srcType), dstSize = elementSize(dstType);
            for (int count : counts) {
                // The seed depends on the count and source type but not on the offsets, so all 16
                // pairs of offsets convert the same samples and a failure at one of them points to
                // alignment.
                const Bytes samples = sourceSamples(srcType, count, unsigned(count * 31 - srcType));
                for (int srcOffset = 0; srcOffset < 4; ++srcOffset) {
                    for (int dstOffset = 0; dstOffset < 4; ++dstOffset) {
                        SCOPED_TRACE(::testing::Message() << "src " << srcType << " dst " << dstType << " count " << count
                                                          << " offsets " << srcOffset << "/" << dstOffset);
                        // Word-aligned buffers, then shifted by the offsets.
                        std::vector<std::uint64_t> srcStore(samples.size() / 8 + 4), dstStore(size_t(count) * dstSize / 8 + 6);
                        // The stores consist of 64-bit words, which makes the offsets count from a
                        // word boundary. Their spare words leave room for the shift of up to 3
                        // bytes and, in the destination, for guard bytes behind the last sample.
                        auto* src = reinterpret_cast<unsigned char*>(srcStore.data()) + srcOffset;
                        // An empty vector may return a null data pointer, which memcpy must not be
                        // given even for a length of 0.
                        if (!samples.empty())
                            std::memcpy(src, samples.data(), samples.size());
                        auto* dstBase = reinterpret_cast<unsigned char*>(dstStore.data());
                        const size_t dstBytes = dstStore.size() * 8;
                        std::memset(dstBase, kGuard, dstBytes);
                        ASSERT_TRUE(convertMemory(dstBase + dstOffset, src, dstType, srcType, count));

                        // Takes in the whole store and not just the samples, so the bytes before
                        // the offset and after the end are compared too. With a count of 0 nothing
                        // but guard bytes may remain.
                        Bytes actual(dstBase, dstBase + dstBytes), expected(dstBytes, kGuard);
                        for (int i = 0; i < count; ++i)
                            referenceSample(dstType, srcType, &expected[size_t(dstOffset) + size_t(i) * dstSize],
                                            src + size_t(i) * srcSize);
                        ASSERT_TRUE(actual == expected) << describeMismatch(actual, expected);
                    }
                }
            }
        }
    }
}

// ---- Blocks ----------------------------------------------------------------------------------

namespace {

// A block layout in units of the element sizes, plus extra bytes that make steps and strides odd.
struct Layout
{
    const char* name;
    int width;
    int height;
    int dstStepElements; // 1 = plain run
    // Bytes added to the step on top of whole elements. Two elements and 1 extra byte give doubles
    // a step of 17, so the alignment changes from sample to sample.
    int dstStepExtra;
    int srcStepElements;
    int srcStepExtra;
    int dstRowPad; // bytes after each destination row
    int srcRowPad;
    bool bottomUp; // negative strides, rows start at the last one
};

// Runs one block through convertMemory2D and checks every byte of the destination buffer against
// the dense model: converted samples where the block puts them, the guard pattern everywhere else.
void checkBlock(ChannelType dstType, ChannelType srcType, const Layout& l, int dstOffset, int srcOffset)
{
    const int dstSize = elementSize(dstType), srcSize = elementSize(srcType);
    const int dstStep = l.dstStepElements * dstSize + l.dstStepExtra;
    const int srcStep = l.srcStepElements * srcSize + l.srcStepExtra;
    // The last sample of a row takes its own size and not a full step, so a row can end right
    // behind it. Width 17 with a step of four 1-byte elements takes 16 * 4 + 1 = 65 bytes before
    // padding.
    const int dstRow = (l.width - 1) * dstStep + dstSize + l.dstRowPad;
    const int srcRow = (l.width - 1) * srcStep + srcSize + l.srcRowPad;
    // The 8 bytes at the end hold the guard, so a short overrun of the last row appears in the
    // comparison instead of leaving the buffer.
    const size_t dstBytes = size_t(dstRow) * l.height + size_t(dstOffset) + 8;
    const size_t srcBytes = size_t(srcRow) * l.height + size_t(srcOffset);

    // Scatters densely packed samples to the places the block reads from, with x and y as
    // remainder and quotient of the index by the width. The bytes in between hold a fixed filler,
    // so a read at a wrong step or stride picks up foreign bytes.
    const Bytes src = [&] {
        Bytes bytes(srcBytes, 0x3C);
        const int samples = l.width * l.height;
        const Bytes values = sourceSamples(srcType, samples, unsigned(l.width * 7 + l.height));
        for (int i = 0; i < samples; ++i) {
            const int x = i % l.width, y = i / l.width;
            std::memcpy(&bytes[size_t(srcOffset) + size_t(y) * srcRow + size_t(x) * srcStep], &values[size_t(i) * srcSize],
                        size_t(srcSize));
        }
        return bytes;
    }();

    // Row y of the block is row y of the buffers, or row height-1-y when walking bottom up.
    const size_t firstRow = l.bottomUp ? size_t(l.height - 1) : 0;
    // Bottom up, both pointers start at the last row and both strides are negative. As the two
    // sides flip together, row y of the source buffer still lands in row y of the destination, and
    // the model below needs no second case.
    const int dstStride = l.bottomUp ? -dstRow : dstRow;
    const int srcStride = l.bottomUp ? -srcRow : srcRow;

    Bytes dst(dstBytes, kGuard), expected(dstBytes, kGuard);
    ASSERT_TRUE(convertMemory2D(dst.data() + dstOffset + firstRow * dstRow, src.data() + srcOffset + firstRow * srcRow, dstType,
                                srcType, l.width, l.height, dstStep, srcStep, dstStride, srcStride));
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            referenceSample(dstType, srcType, &expected[size_t(dstOffset) + size_t(y) * dstRow + size_t(x) * dstStep],
                            &src[size_t(srcOffset) + size_t(y) * srcRow + size_t(x) * srcStep]);
    ASSERT_TRUE(dst == expected) << describeMismatch(dst, expected);
}

// Covers rows without gaps, padding on either side or both, gathering from and scattering into
// interleaved pixels, steps that are no multiple of the element, and negative strides. Widths such
// as 67 = 4 * 16 + 3 leave a remainder after groups of 16.
const Layout kLayouts[] = {
    {"contiguous", 37, 5, 1, 0, 1, 0, 0, 0, false},
    {"plain rows, odd padding", 33, 4, 1, 0, 1, 0, 3, 5, false},
    {"padded source rows only", 29, 3, 1, 0, 1, 0, 0, 6, false},
    {"padded destination rows only", 29, 3, 1, 0, 1, 0, 2, 0, false},
    {"tile rows into pixels of four channels", 17, 3, 4, 0, 1, 0, 1, 0, false},
    {"pixels of three channels into tile rows", 17, 3, 1, 0, 3, 0, 0, 7, false},
    {"pixels of four channels into tile rows", 67, 2, 1, 0, 4, 0, 0, 0, false},
    {"tile rows into pixels of three channels", 67, 2, 3, 0, 1, 0, 3, 0, false},
    {"odd steps on both sides", 19, 3, 2, 1, 3, 3, 5, 1, false},
    {"one column", 1, 9, 1, 0, 1, 0, 0, 0, false},
    {"one wide row", 4096 + 3, 1, 1, 0, 1, 0, 0, 0, false},
    {"bottom up, plain", 21, 4, 1, 0, 1, 0, 2, 0, true},
    {"bottom up, interleaved", 21, 4, 3, 1, 2, 0, 0, 3, true},
};

} // namespace

TEST(ConvertMemoryTest, BlocksMatchDenseModel)
{
    for (const Layout& layout : kLayouts) {
        for (ChannelType srcType : kNumericTypes) {
            for (ChannelType dstType : kNumericTypes) {
                for (int offset = 0; offset < 4; ++offset) {
                    SCOPED_TRACE(::testing::Message() << layout.name << ", src " << srcType << " dst " << dstType << " offset " << offset);
                    // The offsets run against each other, 0 with 3, 1 with 2 and so on, so source
                    // and destination are shifted by different amounts in each round.
                    checkBlock(dstType, srcType, layout, offset, 3 - offset);
                    // A fatal assertion in checkBlock leaves just that function, so the loops have
                    // to ask for it and stop by themselves.
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
            }
        }
    }
}

TEST(ConvertMemoryTest, ChannelOfFourChannelPixelsWritesEveryFourthByte)
{
    const float red[5] = {0.0f, 0.5f, 1.0f, 1.5f, -0.5f};
    // A row has 20 bytes of pixels and 3 of padding. The call below starts at byte 1 with a step
    // of 4, so bytes 1, 5, 9, 13 and 17 are written and the others must keep 0x77.
    U8 pixels[2][5 * 4 + 3];
    std::memset(pixels, 0x77, sizeof pixels);
    // The second row holds the values in reverse, which is why expected[4 - x] applies to it; a
    // first row written twice would not match.
    const float rows[2][5] = {{red[0], red[1], red[2], red[3], red[4]}, {red[4], red[3], red[2], red[1], red[0]}};
    ASSERT_TRUE(convertMemory2D(&pixels[0][1], rows, TypeU8, TypeF32, 5, 2, 4, 4, int(sizeof pixels[0]), int(sizeof rows[0])));
    const U8 expected[5] = {0, 128, 255, 255, 0};
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < int(sizeof pixels[0]); ++i) {
            const bool written = i >= 1 && i < 1 + 5 * 4 && (i - 1) % 4 == 0;
            const int x = (i - 1) / 4;
            EXPECT_EQ(pixels[y][i], written ? expected[y == 0 ? x : 4 - x] : 0x77) << "row " << y << " byte " << i;
        }
    }
}

TEST(ConvertMemoryTest, ContiguousBlockEqualsOneRun)
{
    // Steps equal to the element sizes and strides equal to the row lengths leave no gaps, so the
    // 5 rows of 37 lie in memory as one run of 185 samples.
    const int width = 37, height = 5, n = width * height;
    for (ChannelType srcType : kNumericTypes) {
        for (ChannelType dstType : kNumericTypes) {
            SCOPED_TRACE(::testing::Message() << "src " << srcType << " dst " << dstType);
            const int srcSize = elementSize(srcType), dstSize = elementSize(dstType);
            const Bytes src = sourceSamples(srcType, n, 5);
            Bytes block(size_t(n) * dstSize, kGuard), run(size_t(n) * dstSize, kGuard);
            ASSERT_TRUE(convertMemory2D(block.data(), src.data(), dstType, srcType, width, height, dstSize, srcSize,
                                        width * dstSize, width * srcSize));
            ASSERT_TRUE(convertMemory(run.data(), src.data(), dstType, srcType, n));
            EXPECT_TRUE(block == run) << describeMismatch(block, run);
        }
    }
}

TEST(ConvertMemoryTest, EmptyBlocksWriteNothing)
{
    struct Case
    {
        int width;
        int height;
    };
    // A width or height of zero or less makes an empty block. That counts as success with nothing
    // written, unlike a refused pair of types, which returns false.
    const Case cases[] = {{4, 0}, {4, -1}, {0, 3}, {-2, 3}, {0, 0}};
    const float src[16] = {0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        Bytes dst(64, kGuard);
        EXPECT_TRUE(convertMemory2D(dst.data(), src, TypeU8, TypeF32, c.width, c.height, 1, 4, 4, 16));
        EXPECT_TRUE(dst == Bytes(64, kGuard));
    }
    Bytes dst(64, kGuard);
    EXPECT_TRUE(convertMemory(dst.data(), src, TypeU16, TypeF32, 0));
    EXPECT_TRUE(convertMemory(dst.data(), src, TypeU16, TypeF32, -5));
    EXPECT_TRUE(dst == Bytes(64, kGuard));
}

// ---- Instruction-set probe and the scalar switch ---------------------------------------------

TEST(InstructionTraitsTest, ProbeRule)
{
    // Joins bits 0, 15, 23, 24, 25 and 26 of EDX from CPUID leaf 1. The level is 1 when all six
    // are set and leaf 1 exists; the rows below take away one bit at a time to show that none can
    // be missing.
    const unsigned all = 0x07808001u;
    struct Case
    {
        unsigned maxLeaf;
        unsigned edx;
        int level;
    };
    const Case cases[] = {
        {1, all, 1},
        {0x16, 0xFFFFFFFFu, 1}, // anything more than the six features changes nothing
        {0, all, 0},            // no leaf 1 to ask
        {1, all & ~(1u << 26), 0},
        {1, all & ~(1u << 25), 0},
        {1, all & ~(1u << 24), 0},
        {1, all & ~(1u << 23), 0},
        {1, all & ~(1u << 15), 0},
        {1, all & ~(1u << 0), 0},
        {1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Simd::InstructionTraits::fromCpuid(c.maxLeaf, c.edx), c.level) << std::hex << c.maxLeaf << " " << c.edx;
}

TEST(InstructionTraitsTest, DetectsThisProcessor)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Asks for the highest basic leaf, which is 0 where CPUID is not available. The registers then
    // keep their zeros and the expected answer is no instruction set.
    const unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf >= 1)
        __cpuid_count(1, 0, eax, ebx, ecx, edx);
    const bool sse2 = maxLeaf >= 1 && (edx & 0x07808001u) == 0x07808001u;
    EXPECT_EQ(Simd::InstructionTraits::Instance().detected(), sse2 ? Simd::InstructionSetSse2 : Simd::InstructionSetNone);
#if defined(__x86_64__)
    EXPECT_TRUE(sse2) << "every x86-64 processor has SSE2";
#endif
}

TEST(InstructionTraitsTest, ForceScalarSwitchesCurrent)
{
    // From the detected roads, whatever the environment asked of the run.
    const Nurvo::Test::ForceScalar restore(false);
    // Both objects have to exist before avx2() is read below, as a switch set from the environment
    // would otherwise make the remembered value false.
    const Nurvo::Test::ForceSse2 restoreSse2(false);
    const Simd::eInstructionSet detected = Simd::InstructionTraits::Instance().detected();
    const bool avx2 = Simd::InstructionTraits::avx2();
    Simd::InstructionTraits::setForceScalar(true);
    EXPECT_TRUE(Simd::InstructionTraits::forceScalar());
    EXPECT_EQ(Simd::InstructionTraits::Current(), Simd::InstructionSetNone);
    EXPECT_FALSE(Simd::InstructionTraits::avx2());
    Simd::InstructionTraits::setForceScalar(false);
    EXPECT_FALSE(Simd::InstructionTraits::forceScalar());
    EXPECT_EQ(Simd::InstructionTraits::Current(), detected);
    EXPECT_EQ(Simd::InstructionTraits::avx2(), avx2);
    EXPECT_EQ(Simd::InstructionTraits::Instance().detected(), detected) << "the switch leaves the probe alone";
}

// AVX2 needs the processor's AVX2 bit, its AVX and OSXSAVE bits and the system's consent to save
// the XMM and YMM registers; any one missing keeps the SSE2 roads.
TEST(InstructionTraitsTest, Avx2ProbeRule)
{
    // These two bits belong to leaf 1 while the AVX2 bit comes from EBX of leaf 7, which is why a
    // highest leaf of 6 is enough to rule AVX2 out.
    const unsigned ecx = (1u << 27) | (1u << 28);
    const unsigned ebx = 1u << 5;
    // Bits 1 and 2 must both be set: 0x3 lacks the YMM state and 0x5 the XMM state, and each of
    // them closes the AVX2 road.
    const unsigned xcr0 = 0x7; // x87, XMM, YMM
    struct Case
    {
        unsigned maxLeaf, ecx, ebx, xcr0;
        bool avx2;
    };
    const Case cases[] = {
        {7, ecx, ebx, xcr0, true},
        {0x16, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true},
        {6, ecx, ebx, xcr0, false},            // no leaf 7 to ask
        {7, ecx & ~(1u << 27), ebx, xcr0, false}, // no OSXSAVE: XCR0 unreadable
        {7, ecx & ~(1u << 28), ebx, xcr0, false}, // no AVX
        {7, ecx, 0, xcr0, false},                // AVX without AVX2
        {7, ecx, ebx, 0x3, false},               // the system saves no YMM state
        {7, ecx, ebx, 0x5, false},               // nor the XMM state
    };
    for (const Case& c : cases)
        EXPECT_EQ(Simd::InstructionTraits::avx2FromCpuid(c.maxLeaf, c.ecx, c.ebx, c.xcr0), c.avx2)
            << std::hex << c.maxLeaf << " " << c.ecx << " " << c.ebx << " " << c.xcr0;
}

// Either switch keeps the AVX2 roads shut; clearing both restores what the processor has.
TEST(InstructionTraitsTest, SwitchesCloseTheAvx2Roads)
{
    const Nurvo::Test::ForceScalar restoreScalar(false);
    const Nurvo::Test::ForceSse2 restoreSse2(false);
    const bool detected = Simd::InstructionTraits::avx2();
    // The compiler's own probe serves as a second opinion. It returns an int whose nonzero value
    // need not be 1, hence the comparison with 0.
    EXPECT_EQ(detected, __builtin_cpu_supports("avx2") != 0);
    Simd::InstructionTraits::setForceSse2(true);
    EXPECT_TRUE(Simd::InstructionTraits::forceSse2());
    EXPECT_FALSE(Simd::InstructionTraits::avx2());
    EXPECT_EQ(Simd::InstructionTraits::Current(), Simd::InstructionTraits::Instance().detected())
        << "the SSE2 switch leaves the SSE2 kernels on";
    Simd::InstructionTraits::setForceSse2(false);
    Simd::InstructionTraits::setForceScalar(true);
    EXPECT_FALSE(Simd::InstructionTraits::avx2());
    Simd::InstructionTraits::setForceScalar(false);
    EXPECT_EQ(Simd::InstructionTraits::avx2(), detected);
}

// Each variable sets its switch when the probe runs; clearing it gives back the detected roads.
TEST(InstructionTraitsDeathTest, EnvironmentSetsTheSwitches)
{
    // The child process re-runs this test alone, so the probe is first built after setenv.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variables must be set before the first use of InstructionTraits in the child, because
    // the probe reads them when it runs. The other variable is cleared first so that it has no
    // part in the outcome, and the exit code carries the result to the parent.
    EXPECT_EXIT(
        {
            ::unsetenv("PALVORINE_FORCE_SSE2");
            ::setenv("PALVORINE_FORCE_SCALAR", "1", 1);
            const bool scalar = Simd::InstructionTraits::Current() == Simd::InstructionSetNone &&
                                Simd::InstructionTraits::forceScalar();
            Simd::InstructionTraits::setForceScalar(false);
            const bool back = Simd::InstructionTraits::Current() == Simd::InstructionTraits::Instance().detected();
            std::exit(scalar && back ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // With the SSE2 switch, Current() still reports the detected set and just avx2() turns false.
    // The scalar variable has to go first, since it would make Current() report none.
    EXPECT_EXIT(
        {
            ::unsetenv("PALVORINE_FORCE_SCALAR");
            ::setenv("PALVORINE_FORCE_SSE2", "1", 1);
            const bool sse2 = Simd::InstructionTraits::forceSse2() && !Simd::InstructionTraits::avx2() &&
                              Simd::InstructionTraits::Current() == Simd::InstructionTraits::Instance().detected();
            Simd::InstructionTraits::setForceSse2(false);
            const bool back = Simd::InstructionTraits::avx2() == (__builtin_cpu_supports("avx2") != 0);
            std::exit(sse2 && back ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ConvertMemoryTest, ScalarAndDefaultRoadsAgree)
{
    // The loop below sets the switch for each road and leaves it on scalar after the second, hence
    // this object. It is given the present setting, so creating it asks for no change.
    const Nurvo::Test::ForceScalar restore(Simd::InstructionTraits::forceScalar());
    // Every length up to 100 (kernel groups of 16 plus every tail), whole tiles and more.
    std::vector<int> counts;
    for (int count = 1; count <= 100; ++count)
        counts.push_back(count);
    counts.insert(counts.end(), {1000 + 3, 4096, 4096 + 9});
    // Byte offsets of source and destination from a 16-byte boundary; (0, 0) takes the kernels'
    // aligned loop with streaming stores, the others their unaligned loop.
    const int offsets[][2] = {{0, 0}, {0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 8}};
    // Finds the first address in the buffer that is a multiple of 16: a start 8 past a boundary
    // moves on by 8, and an aligned one by (16 - 0) % 16 = 0. With at most 15 bytes lost here and
    // offsets up to 8, the 32 spare bytes of each buffer suffice.
    const auto aligned = [](Bytes& bytes) { return bytes.data() + (16 - reinterpret_cast<std::uintptr_t>(bytes.data()) % 16) % 16; };
    for (ChannelType srcType : kNumericTypes) {
        for (ChannelType dstType : kNumericTypes) {
            const int srcSize = elementSize(srcType), dstSize = elementSize(dstType);
            for (int count : counts) {
                // Two rows of `count` samples, the source rows 3 bytes apart from each other.
                const int srcStride = count * srcSize + 3, dstStride = count * dstSize + 1;
                // The second row starts 3 bytes late, so the block reads 2 * count * srcSize + 3
                // bytes. The two extra samples and the zero fill behind them in `src` cover that.
                const Bytes samples = sourceSamples(srcType, 2 * count + 2, unsigned(count));
                for (const auto& offset : offsets) {
                    SCOPED_TRACE(::testing::Message() << "src " << srcType << " dst " << dstType << " count " << count
                                                      << " offsets " << offset[0] << " " << offset[1]);
                    Bytes src(samples.size() + 32, 0);
                    unsigned char* const srcStart = aligned(src) + offset[0];
                    std::memcpy(srcStart, samples.data(), samples.size());
                    Bytes runs[2], blocks[2];
                    for (int road = 0; road < 2; ++road) {
                        // Road 0 leaves the choice to the probe and road 1 forces scalar code.
                        // Both read the same source and write to their own buffers, so the results
                        // can be compared afterwards.
                        Simd::InstructionTraits::setForceScalar(road == 1);
                        runs[road].assign(size_t(count) * dstSize + 32, kGuard);
                        ASSERT_TRUE(convertMemory(aligned(runs[road]) + offset[1], srcStart, dstType, srcType, count));
                        blocks[road].assign(size_t(dstStride) * 2 + 32, kGuard);
                        ASSERT_TRUE(convertMemory2D(aligned(blocks[road]) + offset[1], srcStart, dstType, srcType, count, 2, dstSize,
                                                    srcSize, dstStride, srcStride));
                    }
                    // Compare from the aligned starts; at most 15 bytes of each buffer lie before them.
                    const auto tail = [&](Bytes& bytes) { return Bytes(aligned(bytes), aligned(bytes) + bytes.size() - 16); };
                    // Each tail is 16 bytes shorter than its buffer, so it stays inside for any
                    // shift up to 15 and both have the same length. What remains still reaches
                    // past the last written byte, so guard bytes are compared as well.
                    EXPECT_TRUE(tail(runs[0]) == tail(runs[1])) << describeMismatch(tail(runs[0]), tail(runs[1]));
                    EXPECT_TRUE(tail(blocks[0]) == tail(blocks[1])) << describeMismatch(tail(blocks[0]), tail(blocks[1]));
                    // HasFailure also sees the non-fatal expectations above, which HasFatalFailure
                    // would not; without the return, one wrong kernel would fail in thousands of
                    // cases.
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
        }
    }
}

// The one-pass split of interleaved pixels gives every block the bytes that one convertMemory2D
// call per sample gives it (the road it replaces), on the vector and the scalar road, and writes
// nothing beyond its rows.
TEST(ConvertMemoryTest, SplitMatchesOneChannelAtATime)
{
    const Nurvo::Test::ForceScalar restore(Simd::InstructionTraits::forceScalar());
    struct Case
    {
        int count;
        ChannelType type;
    };
    // The last two rows are raw types of 2 and 4 bytes. splitMemory2D receives just an element
    // size, so they must give the same kind of result as the numeric types of that size.
    const Case cases[] = {{3, TypeU8}, {4, TypeU8}, {3, TypeU16}, {4, TypeU16}, {3, TypeF32}, {4, TypeF32}, {3, 2}, {4, 4}};
    // Widths around the kernels' groups of 4, 8, 16 and 32 pixels and a tile row.
    const int widths[] = {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const int es = elementSize(c.type);
        for (int width : widths) {
            for (int height : {1, 3}) {
                SCOPED_TRACE(::testing::Message() << c.count << " samples of type " << c.type << ", " << width << " x "
                                                  << height);
                // Rows padded by odd amounts; the source bytes are arbitrary (NaN patterns included).
                const int srcStride = width * c.count * es + 5, dstStride = width * es + 3;
                // One byte more than the rows take, because the pixels start at byte 1; this
                // misaligns the 16-bit and float samples.
                Bytes src(size_t(srcStride) * height + 1);
                for (unsigned char& b : src)
                    b = static_cast<unsigned char>(random());
                const unsigned char* const start = src.data() + 1;
                Bytes expected[4];
                for (int k = 0; k < c.count; ++k) {
                    expected[k].assign(size_t(dstStride) * height + 8, kGuard);
                    // Equal types on both sides make this a plain copy. Sample k begins k elements
                    // into the pixel: with 3 samples of 2 bytes, the last one starts at byte 4 and
                    // repeats every 6 bytes.
                    ASSERT_TRUE(convertMemory2D(expected[k].data(), start + k * es, c.type, c.type, width, height, es,
                                                c.count * es, dstStride, srcStride));
                }
                for (bool scalar : {false, true}) {
                    SCOPED_TRACE(scalar ? "scalar" : "default");
                    Simd::InstructionTraits::setForceScalar(scalar);
                    Bytes blocks[4];
                    // With three samples the fourth pointer stays null, so the split has to go by
                    // the count and leave that entry alone.
                    void* targets[4] = {};
                    for (int k = 0; k < c.count; ++k) {
                        blocks[k].assign(expected[k].size(), kGuard);
                        targets[k] = blocks[k].data();
                    }
                    ASSERT_TRUE(splitMemory2D(targets, start, c.count, es, width, height, dstStride, srcStride));
                    for (int k = 0; k < c.count; ++k)
                        EXPECT_TRUE(blocks[k] == expected[k])
                            << "sample " << k << describeMismatch(blocks[k], expected[k]);
                    // Returns to the default road before the next size, whose expected blocks are
                    // built first, by convertMemory2D.
                    Simd::InstructionTraits::setForceScalar(false);
                }
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

TEST(ConvertMemoryTest, SplitRefusesOtherLayouts)
{
    struct Case
    {
        int count;
        int elementSize;
    };
    // The split takes 3 or 4 samples of 1, 2 or 4 bytes. Each row breaks one of these rules: {3,
    // 8} has a fitting count but too large an element, the others have a count outside 3 and 4.
    const Case cases[] = {{2, 1}, {5, 1}, {2, 2}, {5, 2}, {3, 8}, {1, 4}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " samples of " << c.elementSize << " bytes");
        const Bytes src(64, 0x11);
        Bytes blocks[5];
        void* targets[5] = {};
        // Supplies five real blocks whatever the count, so a write that happens despite the
        // refusal lands in a buffer that is checked against the guard.
        for (int k = 0; k < 5; ++k) {
            blocks[k].assign(64, kGuard);
            targets[k] = blocks[k].data();
        }
        EXPECT_FALSE(splitMemory2D(targets, src.data(), c.count, c.elementSize, 2, 1, 64, 64));
        for (const Bytes& b : blocks)
            EXPECT_TRUE(b == Bytes(64, kGuard));
    }
}
