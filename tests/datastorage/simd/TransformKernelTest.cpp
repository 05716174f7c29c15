/*
 * Runs the SSE2 conversion kernels on runs of samples and compares their output with
 * convertSample, with fixed numbers and with round trips. evalTransform is the one door to the
 * kernel. The two sweeping tests walk the type pairs with forEachPair and hand each run to
 * checkRun, which places source and destination in ByteRun buffers at chosen offsets; the other
 * two call evalTransform on their own arrays. The tests expect the kernel to convert whole groups
 * of 16 and return how many samples it did, so run lengths are chosen around multiples of 16.
 */
#include "KernelTestSupport.h"

#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/simd/BasicKernels.h"

using namespace KernelTest;
namespace Simd = Nurvo::DataStorage::Simd;
using Nurvo::DataStorage::convertSample;

namespace {

// R and S are deduced from the pointers, so callers pick the kernel just by the array types they
// pass, destination first.
template <class R, class S>
int evalTransform(int n, R* dst, const S* src)
{
    return Simd::transform<Simd::InstructionSetSse2, void, R, S>::Eval(n, dst, src);
}

// A byte buffer whose sample run starts `offset` bytes after a 64-byte boundary, guard bytes
// around it. The conversion hands the kernels samples at any byte address.
class ByteRun
{
public:
    ByteRun(std::size_t bytes, int offset) : size_(kGuardBytes + std::size_t(offset) + bytes + kGuardBytes)
    {
        // The 64 spare bytes leave room to move base_ up to the next boundary, which takes at most
        // 63. An address with remainder 16 skips 48 bytes; the outer % 64 turns a skip of 64 into
        // 0 when the block is already aligned.
        storage_.reset(new unsigned char[size_ + 64]);
        const auto address = reinterpret_cast<std::uintptr_t>(storage_.get());
        base_ = storage_.get() + ((64 - address % 64) % 64);
        std::memset(base_, kGuard, size_);
        first_ = kGuardBytes + std::size_t(offset);
    }
    unsigned char* first() { return base_ + first_; }
    std::size_t firstOffset() const { return first_; }
    const unsigned char* bytes() const { return base_; }
    std::size_t size() const { return size_; }

private:
    std::size_t size_;
    std::unique_ptr<unsigned char[]> storage_;
    // Points into the block storage_ owns; first_ counts from here, not from the start of the
    // allocation.
    unsigned char* base_ = nullptr;
    std::size_t first_ = 0;
};

// Converts `values` (the first n of them) and checks the count returned, the converted samples
// against convertSample, and that nothing else in the destination buffer changed.
template <class R, class S>
void checkRun(const std::vector<S>& values, int n, int srcOffset, int dstOffset)
{
    // A negative n gets empty sample runs, while the kernel still receives n itself.
    const std::size_t count = n > 0 ? std::size_t(n) : 0;
    ByteRun src(count * sizeof(S), srcOffset);
    // The values repeat when the run is longer than the list, so `values` must not be empty unless
    // n is 0 or less.
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(src.first() + i * sizeof(S), &values[i % values.size()], sizeof(S));
    ByteRun dst(count * sizeof(R), dstOffset);
    const int converted = evalTransform(n, reinterpret_cast<R*>(dst.first()), reinterpret_cast<const S*>(src.first()));
    // Integer division truncates toward zero: n = 100 must return 96, n = -5 must return 0 and n =
    // -33 must return -32. A negative count then skips the loop that applies the rule.
    ASSERT_EQ(converted, 16 * (n / 16));

    std::vector<unsigned char> expected(dst.bytes(), dst.bytes() + dst.size());
    for (int i = 0; i < converted; ++i) {
        S s;
        // Copied by memcpy because the offset can leave the sample at an address unsuitable for
        // reading an S directly.
        std::memcpy(&s, src.first() + std::size_t(i) * sizeof(S), sizeof s);
        const R r = convertSample<R>(s);
        std::memcpy(&expected[dst.firstOffset() + std::size_t(i) * sizeof(R)], &r, sizeof r);
    }
    for (std::size_t byte = 0; byte < dst.size(); ++byte) {
        if (dst.bytes()[byte] == expected[byte])
            continue;
        const std::ptrdiff_t i = (std::ptrdiff_t(byte) - std::ptrdiff_t(dst.firstOffset())) / std::ptrdiff_t(sizeof(R));
        if (byte < dst.firstOffset() || i >= converted) {
            ADD_FAILURE() << "byte " << byte << " outside the converted samples was written";
            return;
        }
        // Source, result and rule are read back as whole samples so that the message shows values
        // rather than single bytes. The return after it limits a run to one report.
        S s;
        R actual, wanted;
        std::memcpy(&s, src.first() + std::size_t(i) * sizeof(S), sizeof s);
        std::memcpy(&actual, dst.first() + std::size_t(i) * sizeof(R), sizeof actual);
        std::memcpy(&wanted, &expected[dst.firstOffset() + std::size_t(i) * sizeof(R)], sizeof wanted);
        ADD_FAILURE() << "sample " << i << " = " << describe(s) << ": kernel " << describe(actual) << ", rule " << describe(wanted);
        return;
    }
}

// Calls f with two tag objects whose nested `type` names the destination and the source type, in
// that order. Pairs are ordered, so both directions between two types are visited.
template <class F>
void forEachPair(F f)
{
    forEachType([&](auto r) {
        forEachType([&](auto s) {
            using R = typename decltype(r)::type;
            using S = typename decltype(s)::type;
            // This has to be `if constexpr`: a plain if would still instantiate f, and with it a
            // kernel, for R equal to S.
            if constexpr (!std::is_same_v<R, S>)
                f(r, s);
        });
    });
}

} // namespace

TEST(TransformKernelTest, EveryPairEqualsTheConversionRule)
{
    forEachPair([](auto r, auto s) {
        using R = typename decltype(r)::type;
        using S = typename decltype(s)::type;
        const std::vector<S> values = unaryValues<S>();
        // The run is cut to a multiple of 16 so every value is converted; aligned first (the
        // streaming loop), then at odd byte addresses.
        const int n = int(values.size() / 16 * 16);
        for (int offset : {0, 1, 3}) {
            SCOPED_TRACE(::testing::Message() << typeName<R>() << " <- " << typeName<S>() << ", offset " << offset);
            // Offset 1 shifts the source alone, offset 3 shifts both sides, so an unaligned source
            // is tried with and without a shifted destination.
            checkRun<R, S>(values, n, offset, offset == 1 ? 0 : offset);
        }
        // With 20 values, for example, the runs above cover 16; the remaining 4 are repeated by
        // checkRun to fill one group of 16.
        if (values.size() % 16) {
            // The values left out above, at the start of the run.
            std::vector<S> rest(values.end() - std::ptrdiff_t(values.size() % 16), values.end());
            SCOPED_TRACE(::testing::Message() << typeName<R>() << " <- " << typeName<S>() << ", the last values");
            checkRun<R, S>(rest, 16, 0, 0);
        }
    });
}

TEST(TransformKernelTest, LengthsAndAlignments)
{
    forEachPair([](auto r, auto s) {
        using R = typename decltype(r)::type;
        using S = typename decltype(s)::type;
        const std::vector<S> values = pairValues<S>();
        std::vector<int> lengths;
        for (int n = -33; n <= 100; ++n)
            lengths.push_back(n);
        // Long runs with and without a remainder: 4096 and 4111 both convert 4096 samples, 4113
        // converts 4112.
        lengths.insert(lengths.end(), {4096, 4096 + 15, 4096 + 17});
        for (int n : lengths) {
            for (int srcOffset : {0, 2, 4, 16}) {
                for (int dstOffset : {0, 1, 8}) {
                    SCOPED_TRACE(::testing::Message() << typeName<R>() << " <- " << typeName<S>() << ", n " << n << ", offsets "
                                                      << srcOffset << " " << dstOffset);
                    checkRun<R, S>(values, n, srcOffset, dstOffset);
                    // Leaves only the current type pair. The failure state belongs to the whole
                    // test, so after one failure each later pair stops after its first run.
                    if (::testing::Test::HasFailure())
                        return;
                }
            }
        }
    });
}

TEST(TransformKernelTest, PublishedValues)
{
    // 8-bit from 16-bit: (x + 127) / 257.
    alignas(16) const U16 wide[16] = {0, 128, 129, 130, 386, 387, 32767, 32768, 32896, 65407, 65408, 65535, 257, 258, 514, 643};
    alignas(16) U8 narrow[16];
    ASSERT_EQ(evalTransform(16, narrow, wide), 16);
    // The steps sit where the division changes: 129 gives 256 / 257 = 0 and 130 gives 257 / 257 =
    // 1; 65407 gives 65534 / 257 = 254 and 65408 gives 65535 / 257 = 255.
    const U8 narrowExpected[16] = {0, 0, 0, 1, 1, 2, 127, 127, 128, 254, 255, 255, 1, 1, 2, 2};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(narrow[i], narrowExpected[i]) << wide[i];

    // Float to integers: ties to even, saturation, NaN to 0.
    const float inf = std::numeric_limits<float>::infinity();
    alignas(16) const float f[16] = {0.5f, float(2.5 / 255), float(3.5 / 255), -0.002f, 1.002f, 200.0f, -200.0f, inf,
                                     -inf, std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f, -1.0f / 65535, -1.0f, 1.2f, -0.0f};
    alignas(16) U8 f8[16];
    alignas(16) U16 f16[16];
    ASSERT_EQ(evalTransform(16, f8, f), 16);
    ASSERT_EQ(evalTransform(16, f16, f), 16);
    const U8 f8Expected[16] = {128, 2, 4, 0, 255, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0};
    // The ties differ from the 8-bit ones because the scale is 257 times larger: 2.5 / 255 becomes
    // 642.5 and rounds to the even 642, 3.5 / 255 becomes 899.5 and rounds to 900.
    const U16 f16Expected[16] = {32768, 642, 900, 0, 65535, 65535, 0, 65535, 0, 0, 65535, 65535, 0, 0, 65535, 0};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f8[i], f8Expected[i]) << describe(f[i]);
        EXPECT_EQ(f16[i], f16Expected[i]) << describe(f[i]);
    }

    // 255 and 65535 become exactly 1.0; 3 is one unit in the last place above 3/255.
    alignas(16) U8 bytes[16] = {255, 3};
    alignas(16) float viaBytes[16];
    ASSERT_EQ(evalTransform(16, viaBytes, bytes), 16);
    EXPECT_EQ(viaBytes[0], 1.0f);
    EXPECT_EQ(viaBytes[1], std::nextafter(float(3.0 / 255.0), 1.0f));
    alignas(16) U16 words[16] = {65535, 257};
    alignas(16) float viaWords[16];
    ASSERT_EQ(evalTransform(16, viaWords, words), 16);
    EXPECT_EQ(viaWords[0], 1.0f);
    // Pins a result that differs from the directly computed quotient, so replacing the kernel's
    // arithmetic by a plain division would show up here.
    EXPECT_NE(viaWords[1], float(257.0 / 65535.0));
}

TEST(TransformKernelTest, RoundTripsGiveEveryIntegerBack)
{
    // 256 and 65536 are multiples of 16, so one call converts each whole array without a
    // remainder.
    std::vector<U8> u8 = allU8(), u8Back(256);
    std::vector<U16> u16 = allU16(), u16Back(65536), u16FromU8(256), u16ViaFloat(256);
    std::vector<float> f8(256), f16(65536);
    ASSERT_EQ(evalTransform(256, f8.data(), u8.data()), 256);
    ASSERT_EQ(evalTransform(256, u8Back.data(), f8.data()), 256);
    EXPECT_EQ(u8Back, u8);
    // f16 is filled here and reused for the 8-bit comparison at the end, as f8 is for the 16-bit
    // one; these conversions must come first.
    ASSERT_EQ(evalTransform(65536, f16.data(), u16.data()), 65536);
    ASSERT_EQ(evalTransform(65536, u16Back.data(), f16.data()), 65536);
    EXPECT_EQ(u16Back, u16);
    // float_to_u16 after u8_to_float equals u8_to_u16.
    ASSERT_EQ(evalTransform(256, u16FromU8.data(), u8.data()), 256);
    ASSERT_EQ(evalTransform(256, u16ViaFloat.data(), f8.data()), 256);
    EXPECT_EQ(u16ViaFloat, u16FromU8);
    // Through float, 257k + 129 rounds up; directly it rounds down.
    std::vector<U8> direct(65536), viaFloat(65536);
    ASSERT_EQ(evalTransform(65536, direct.data(), u16.data()), 65536);
    ASSERT_EQ(evalTransform(65536, viaFloat.data(), f16.data()), 65536);
    for (int x = 0; x < 65536; ++x) {
        // At x = 386 = 257 + 129 the exact quotient is about 1.502, so the float route gives 2,
        // while (386 + 127) / 257 gives 1. The largest such x is 65407, where the float route
        // gives 255, so the added 1 stays within 8 bits.
        const bool boundary = x % 257 == 129;
        EXPECT_EQ(viaFloat[x], direct[x] + (boundary ? 1 : 0)) << x;
    }
}
