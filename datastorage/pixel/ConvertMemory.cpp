#include "datastorage/pixel/ConvertMemory.h"

#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/KernelRoad.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nurvo::DataStorage {

namespace {

using Byte = unsigned char;
using U8 = unsigned char;
using U16 = unsigned short;

// An opaque element of N bytes; equal numeric types travel as these too, so their bytes (NaN
// payloads, negative zeros) are copied, never converted.
template <std::size_t N>
struct Raw
{
    Byte bytes[N];
};

// Samples are read and written through memcpy: callers hand in pointers of any alignment.
template <class T>
inline T load(const Byte* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
inline void store(Byte* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

// A vector kernel for a run of samples: converts the first whole multiple of 16 of n samples
// and returns how many it converted; the scalar loop finishes the rest.
using TransformKernel = int (*)(int n, void* dst, const void* src);

// The SSE2 transform kernels of the six pairs among 8-bit, 16-bit and float, one specialisation
// per pair. They give the scalar rule's value for every input, saturation of float sources
// included, so both roads agree; other pairs take the scalar loop alone, and so do the pairs
// that Simd::KeepsScalar keeps on it.
template <class D, class S>
constexpr TransformKernel kSse2Transform = nullptr;

template <class D, class S>
int sse2Transform(int n, void* dst, const void* src)
{
    return Simd::transform<Simd::InstructionSetSse2, void, D, S>::Eval(n, static_cast<D*>(dst), static_cast<const S*>(src));
}

template <>
constexpr TransformKernel kSse2Transform<U8, U16> = &sse2Transform<U8, U16>;
template <>
constexpr TransformKernel kSse2Transform<U8, float> = &sse2Transform<U8, float>;
template <>
constexpr TransformKernel kSse2Transform<U16, U8> = &sse2Transform<U16, U8>;
template <>
constexpr TransformKernel kSse2Transform<U16, float> = &sse2Transform<U16, float>;
template <>
constexpr TransformKernel kSse2Transform<float, U8> = &sse2Transform<float, U8>;
template <>
constexpr TransformKernel kSse2Transform<float, U16> = &sse2Transform<float, U16>;

template <class D, class S>
TransformKernel transformKernel()
{
    if constexpr (kSse2Transform<D, S> == nullptr)
        return nullptr;
    else
        return Simd::kernelAllowed<Simd::transform, D, S>() ? kSse2Transform<D, S> : nullptr;
}

// Blocks of 16 with a fixed trip count: GCC's vectoriser at -O2 takes those, where it refuses
// a loop that would need a scalar epilogue.
template <class D, class S>
void scalarRun(Byte* __restrict dst, const Byte* __restrict src, std::ptrdiff_t n)
{
    std::ptrdiff_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Byte* d = dst + i * sizeof(D);
        const Byte* s = src + i * sizeof(S);
        for (int k = 0; k < 16; ++k)
            store<D>(d + k * sizeof(D), convertSample<D>(load<S>(s + k * sizeof(S))));
    }
    for (; i < n; ++i)
        store<D>(dst + i * sizeof(D), convertSample<D>(load<S>(src + i * sizeof(S))));
}

template <class D, class S>
void convertRun(Byte* dst, const Byte* src, std::ptrdiff_t n, TransformKernel kernel)
{
    std::ptrdiff_t done = 0;
    if (kernel) {
        // The kernels count in int; a collapsed block may hold more samples than that.
        constexpr std::ptrdiff_t kPiece = std::ptrdiff_t(1) << 30;
        while (n - done >= 16) {
            const int piece = static_cast<int>(std::min(n - done, kPiece));
            const int converted = kernel(piece, dst + done * sizeof(D), src + done * sizeof(S));
            if (converted <= 0)
                break;
            done += converted;
        }
    }
    scalarRun<D, S>(dst + done * sizeof(D), src + done * sizeof(S), n - done);
}

// One call's block, in 64-bit distances (a collapsed block may exceed the int range).
struct Block
{
    Byte* dst;
    const Byte* src;
    std::ptrdiff_t width;
    std::ptrdiff_t height;
    std::ptrdiff_t dstStep;
    std::ptrdiff_t srcStep;
    std::ptrdiff_t dstStride;
    std::ptrdiff_t srcStride;
    std::size_t rawSize; // element size of raw copies longer than 8 bytes
};

using BlockFn = void (*)(const Block&);

// Rows whose samples are adjacent on both sides.
template <class D, class S>
void plainRows(const Block& b)
{
    const TransformKernel kernel = transformKernel<D, S>();
    Byte* d = b.dst;
    const Byte* s = b.src;
    for (std::ptrdiff_t y = 0; y < b.height; ++y, d += b.dstStride, s += b.srcStride)
        convertRun<D, S>(d, s, b.width, kernel);
}

#if defined(__SSE2__)
// The first sample of each of eight pixels of three 16-bit samples held in three vectors: pixels
// 0, 1, 2 lie in the first vector at lanes 0, 3, 6, pixels 3, 4, 5 in the second at 1, 4, 7 and
// pixels 6, 7 in the third at 2, 5. Bytes are moved, never changed.
inline __m128i firstOfThreeWords(__m128i a, __m128i b, __m128i c)
{
    const __m128i first = _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0);
    const __m128i middle = _mm_setr_epi16(0, 0, 0, -1, -1, -1, 0, 0);
    const __m128i last = _mm_setr_epi16(0, 0, 0, 0, 0, 0, -1, -1);
    // a0 a3 in lanes 0, 1, a6 in lane 4, then lanes 4, 5 beside them.
    const __m128i fromA = _mm_shuffle_epi32(
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, _MM_SHUFFLE(3, 2, 3, 0)), _MM_SHUFFLE(3, 2, 1, 2)),
        _MM_SHUFFLE(3, 2, 2, 0));
    // b1 into lane 3, b4 b7 into lanes 4, 5.
    const __m128i fromB = _mm_shufflehi_epi16(_mm_shufflelo_epi16(b, _MM_SHUFFLE(1, 2, 1, 0)), _MM_SHUFFLE(3, 2, 3, 0));
    // c2 c3 into the high half's upper pair, then c2 c5 into lanes 6, 7.
    const __m128i fromC = _mm_shufflehi_epi16(_mm_shuffle_epi32(c, _MM_SHUFFLE(1, 2, 1, 0)), _MM_SHUFFLE(1, 2, 1, 0));
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(fromA, first), _mm_and_si128(fromB, middle)),
                        _mm_and_si128(fromC, last));
}

// One sample of every pixel of three 16-bit samples, eight pixels at a time, `s` on the first
// pixel's sample. The loads reach into pixel 8, so the run stops before the last pixels; returns
// the pixels taken.
std::ptrdiff_t sampleOfThreeWords(Byte* d, const Byte* s, std::ptrdiff_t n)
{
    std::ptrdiff_t x = 0;
    for (; x + 9 <= n; x += 8, s += 48, d += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), firstOfThreeWords(a, b, c));
    }
    return x;
}

// The same for pixels of three or four 32-bit samples, four pixels at a time (reaching into
// pixel 4). Shuffles move the bits of floats unchanged.
template <int Samples>
std::ptrdiff_t sampleOfLongs(Byte* d, const Byte* s, std::ptrdiff_t n)
{
    std::ptrdiff_t x = 0;
    for (; x + 5 <= n; x += 4, s += 16 * Samples, d += 16) {
        const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)));
        const __m128 c = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32)));
        __m128 r;
        if constexpr (Samples == 3) {
            // a0 a3 b2 c1
            r = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        } else {
            // a0 b0 c0 d0
            const __m128 e = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48)));
            r = _mm_shuffle_ps(_mm_shuffle_ps(a, b, 0), _mm_shuffle_ps(c, e, 0), _MM_SHUFFLE(2, 0, 2, 0));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_castps_si128(r));
    }
    return x;
}

inline __m128i loadVector(const Byte* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void storeVector(Byte* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Every sample of pixels of three or four samples into blocks of their own (d[k] takes sample k),
// eight 16-bit or four 32-bit pixels at a time, each pixel read once and never beyond the run;
// return the pixels taken.

// Bytes: one round takes the vectors' first and second halves byte by byte, a perfect shuffle
// of their sequence, which moves byte p of n to 2p mod (n - 1). Byte 3k + c of 32 RGB pixels
// belongs at 32c + k, which is p / 3, or p * 32 mod 95: five rounds. For four samples, p * 16
// mod 63: four rounds.
template <int Samples, int Vectors, int Rounds>
std::ptrdiff_t splitBytes(Byte* const* d, const Byte* s, std::ptrdiff_t n)
{
    constexpr int kPixels = 16 * Vectors / Samples;
    constexpr int kHalf = Vectors / 2;
    constexpr int kPerSample = Vectors / Samples; // vectors each sample's block takes per round
    std::ptrdiff_t x = 0;
    for (; x + kPixels <= n; x += kPixels, s += 16 * Vectors) {
        __m128i v[Vectors];
        for (int i = 0; i < Vectors; ++i)
            v[i] = loadVector(s + 16 * i);
        for (int round = 0; round < Rounds; ++round) {
            __m128i a[Vectors];
            for (int i = 0; i < Vectors; ++i)
                a[i] = v[i];
            for (int i = 0; i < kHalf; ++i) {
                v[2 * i] = _mm_unpacklo_epi8(a[i], a[i + kHalf]);
                v[2 * i + 1] = _mm_unpackhi_epi8(a[i], a[i + kHalf]);
            }
        }
        for (int k = 0; k < Samples; ++k)
            for (int j = 0; j < kPerSample; ++j)
                storeVector(d[k] + x + 16 * j, v[kPerSample * k + j]);
    }
    return x;
}

std::ptrdiff_t splitThreeWords(Byte* const* d, const Byte* s, std::ptrdiff_t n)
{
    std::ptrdiff_t x = 0;
    for (; x + 8 <= n; x += 8, s += 48) {
        const __m128i a = loadVector(s), b = loadVector(s + 16), c = loadVector(s + 32);
        // The second and third samples are the first ones of the vectors that begin one and two
        // samples later.
        const __m128i second = firstOfThreeWords(loadVector(s + 2), loadVector(s + 18), _mm_srli_si128(c, 2));
        const __m128i third = firstOfThreeWords(loadVector(s + 4), loadVector(s + 20), _mm_srli_si128(c, 4));
        storeVector(d[0] + 2 * x, firstOfThreeWords(a, b, c));
        storeVector(d[1] + 2 * x, second);
        storeVector(d[2] + 2 * x, third);
    }
    return x;
}

std::ptrdiff_t splitFourWords(Byte* const* d, const Byte* s, std::ptrdiff_t n)
{
    std::ptrdiff_t x = 0;
    for (; x + 8 <= n; x += 8, s += 64) {
        // Two rounds of interleaving pair pixels 0 and 2, 1 and 3 (and 4, 6, 5, 7), then put the
        // four pixels' samples side by side: r0 r1 r2 r3 g0 g1 g2 g3 and b0 .. a3.
        const __m128i p02 = _mm_unpacklo_epi16(loadVector(s), loadVector(s + 16));
        const __m128i p13 = _mm_unpackhi_epi16(loadVector(s), loadVector(s + 16));
        const __m128i p46 = _mm_unpacklo_epi16(loadVector(s + 32), loadVector(s + 48));
        const __m128i p57 = _mm_unpackhi_epi16(loadVector(s + 32), loadVector(s + 48));
        const __m128i rgLow = _mm_unpacklo_epi16(p02, p13), baLow = _mm_unpackhi_epi16(p02, p13);
        const __m128i rgHigh = _mm_unpacklo_epi16(p46, p57), baHigh = _mm_unpackhi_epi16(p46, p57);
        storeVector(d[0] + 2 * x, _mm_unpacklo_epi64(rgLow, rgHigh));
        storeVector(d[1] + 2 * x, _mm_unpackhi_epi64(rgLow, rgHigh));
        storeVector(d[2] + 2 * x, _mm_unpacklo_epi64(baLow, baHigh));
        storeVector(d[3] + 2 * x, _mm_unpackhi_epi64(baLow, baHigh));
    }
    return x;
}

// Shuffles of 32-bit lanes move the bits of floats unchanged, NaN payloads included.
std::ptrdiff_t splitThreeLongs(Byte* const* d, const Byte* s, std::ptrdiff_t n)
{
    std::ptrdiff_t x = 0;
    for (; x + 4 <= n; x += 4, s += 48) {
        // a = r0 g0 b0 r1, b = g1 b1 r2 g2, c = b2 r3 g3 b3.
        const __m128 a = _mm_castsi128_ps(loadVector(s));
        const __m128 b = _mm_castsi128_ps(loadVector(s + 16));
        const __m128 c = _mm_castsi128_ps(loadVector(s + 32));
        // a0 a3 b2 c1
        const __m128 r = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        // a1 b0 b3 c2
        const __m128 g = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                        _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        // a2 b1 c0 c3
        const __m128 bl = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                         _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        storeVector(d[0] + 4 * x, _mm_castps_si128(r));
        storeVector(d[1] + 4 * x, _mm_castps_si128(g));
        storeVector(d[2] + 4 * x, _mm_castps_si128(bl));
    }
    return x;
}

std::ptrdiff_t splitFourLongs(Byte* const* d, const Byte* s, std::ptrdiff_t n)
{
    std::ptrdiff_t x = 0;
    for (; x + 4 <= n; x += 4, s += 64) {
        __m128 p0 = _mm_castsi128_ps(loadVector(s));
        __m128 p1 = _mm_castsi128_ps(loadVector(s + 16));
        __m128 p2 = _mm_castsi128_ps(loadVector(s + 32));
        __m128 p3 = _mm_castsi128_ps(loadVector(s + 48));
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        storeVector(d[0] + 4 * x, _mm_castps_si128(p0));
        storeVector(d[1] + 4 * x, _mm_castps_si128(p1));
        storeVector(d[2] + 4 * x, _mm_castps_si128(p2));
        storeVector(d[3] + 4 * x, _mm_castps_si128(p3));
    }
    return x;
}
#endif

using SplitVector = std::ptrdiff_t (*)(Byte* const*, const Byte*, std::ptrdiff_t);

// The scalar rule of a split, and the road for the pixels a vector kernel leaves.
template <int Size, int Count>
void splitRows(Byte* const* dst, const Byte* src, std::ptrdiff_t width, std::ptrdiff_t height, std::ptrdiff_t dstStride,
               std::ptrdiff_t srcStride, SplitVector vector)
{
    Byte* d[Count];
    for (int k = 0; k < Count; ++k)
        d[k] = dst[k];
    const Byte* s = src;
    for (std::ptrdiff_t y = 0; y < height; ++y, s += srcStride) {
        const std::ptrdiff_t first = vector ? vector(d, s, width) : 0;
        for (std::ptrdiff_t x = first; x < width; ++x)
            for (int k = 0; k < Count; ++k)
                std::memcpy(d[k] + x * Size, s + (x * Count + k) * Size, Size);
        for (int k = 0; k < Count; ++k)
            d[k] += dstStride;
    }
}

// Rows of one plain side and one of pixels of `Samples` samples of its own type: the constant
// step lets the compiler unroll the loop and keep the addresses in registers. One sample of
// pixels of 16-bit or 32-bit samples copied into a plain row takes a vector road first.
template <class D, class S, bool DstPlain, int Samples>
void pixelRows(const Block& b)
{
    constexpr std::ptrdiff_t dstStep = DstPlain ? std::ptrdiff_t(sizeof(D)) : Samples * std::ptrdiff_t(sizeof(D));
    constexpr std::ptrdiff_t srcStep = DstPlain ? Samples * std::ptrdiff_t(sizeof(S)) : std::ptrdiff_t(sizeof(S));
    using Vector = std::ptrdiff_t (*)(Byte*, const Byte*, std::ptrdiff_t);
    Vector vector = nullptr;
#if defined(__SSE2__)
    if constexpr (DstPlain && std::is_same_v<D, S>) {
        if (Simd::InstructionTraits::Current() > Simd::InstructionSetNone) {
            if constexpr (sizeof(D) == 2 && Samples == 3)
                vector = &sampleOfThreeWords;
            else if constexpr (sizeof(D) == 4)
                vector = &sampleOfLongs<Samples>;
        }
    }
#endif
    Byte* d = b.dst;
    const Byte* s = b.src;
    for (std::ptrdiff_t y = 0; y < b.height; ++y, d += b.dstStride, s += b.srcStride) {
        const std::ptrdiff_t first = vector ? vector(d, s, b.width) : 0;
        for (std::ptrdiff_t x = first; x < b.width; ++x)
            store<D>(d + x * dstStep, convertSample<D>(load<S>(s + x * srcStep)));
    }
}

// Rows in which at least one side is interleaved; a plain side's step is a constant.
template <class D, class S, bool DstPlain, bool SrcPlain>
void steppedRows(const Block& b)
{
    if constexpr (DstPlain != SrcPlain) {
        // A channel to or from pixels of 3 or 4 samples of its type (RGB, RGBA, CMYK): the
        // common moves between tiles and interleaved memory.
        const std::ptrdiff_t step = DstPlain ? b.srcStep : b.dstStep;
        const std::ptrdiff_t size = DstPlain ? std::ptrdiff_t(sizeof(S)) : std::ptrdiff_t(sizeof(D));
        if (step == 3 * size) {
            pixelRows<D, S, DstPlain, 3>(b);
            return;
        }
        if (step == 4 * size) {
            pixelRows<D, S, DstPlain, 4>(b);
            return;
        }
    }
    const std::ptrdiff_t dstStep = DstPlain ? std::ptrdiff_t(sizeof(D)) : b.dstStep;
    const std::ptrdiff_t srcStep = SrcPlain ? std::ptrdiff_t(sizeof(S)) : b.srcStep;
    Byte* d = b.dst;
    const Byte* s = b.src;
    for (std::ptrdiff_t y = 0; y < b.height; ++y, d += b.dstStride, s += b.srcStride) {
        for (std::ptrdiff_t x = 0; x < b.width; ++x)
            store<D>(d + x * dstStep, convertSample<D>(load<S>(s + x * srcStep)));
    }
}

template <class T>
void copyRows(const Block& b)
{
    Byte* d = b.dst;
    const Byte* s = b.src;
    const std::size_t bytes = std::size_t(b.width) * sizeof(T);
    for (std::ptrdiff_t y = 0; y < b.height; ++y, d += b.dstStride, s += b.srcStride)
        std::memcpy(d, s, bytes);
}

// Raw elements longer than 8 bytes: one byte copy per element.
void copyRowsAnySize(const Block& b)
{
    Byte* d = b.dst;
    const Byte* s = b.src;
    const std::size_t bytes = std::size_t(b.width) * b.rawSize;
    for (std::ptrdiff_t y = 0; y < b.height; ++y, d += b.dstStride, s += b.srcStride)
        std::memcpy(d, s, bytes);
}

void steppedCopyAnySize(const Block& b)
{
    Byte* d = b.dst;
    const Byte* s = b.src;
    for (std::ptrdiff_t y = 0; y < b.height; ++y, d += b.dstStride, s += b.srcStride) {
        for (std::ptrdiff_t x = 0; x < b.width; ++x)
            std::memcpy(d + x * b.dstStep, s + x * b.srcStep, b.rawSize);
    }
}

// The loops of one pair of types, chosen once per call by which sides are plain runs.
struct Conversion
{
    int dstSize = 0;
    int srcSize = 0;
    std::size_t rawSize = 0;
    BlockFn plain = nullptr;
    BlockFn dstPlain = nullptr;
    BlockFn srcPlain = nullptr;
    BlockFn neither = nullptr;

    explicit operator bool() const { return plain != nullptr; }
};

Conversion rawConversion(int size);

template <class D, class S>
Conversion conversionOf()
{
    Conversion c;
    if constexpr (std::is_same_v<D, S> && std::is_arithmetic_v<D>) {
        c = rawConversion(int(sizeof(D)));
    } else {
        c.dstSize = int(sizeof(D));
        c.srcSize = int(sizeof(S));
        if constexpr (std::is_same_v<D, S>)
            c.plain = &copyRows<D>;
        else
            c.plain = &plainRows<D, S>;
        c.dstPlain = &steppedRows<D, S, true, false>;
        c.srcPlain = &steppedRows<D, S, false, true>;
        c.neither = &steppedRows<D, S, false, false>;
    }
    return c;
}

// Sizes 1 to 8 move each element directly, larger ones copy its bytes.
Conversion rawConversion(int size)
{
    switch (size) {
    case 1: return conversionOf<Raw<1>, Raw<1>>();
    case 2: return conversionOf<Raw<2>, Raw<2>>();
    case 3: return conversionOf<Raw<3>, Raw<3>>();
    case 4: return conversionOf<Raw<4>, Raw<4>>();
    case 5: return conversionOf<Raw<5>, Raw<5>>();
    case 6: return conversionOf<Raw<6>, Raw<6>>();
    case 7: return conversionOf<Raw<7>, Raw<7>>();
    case 8: return conversionOf<Raw<8>, Raw<8>>();
    default: break;
    }
    Conversion c;
    c.dstSize = c.srcSize = size;
    c.rawSize = std::size_t(size);
    c.plain = &copyRowsAnySize;
    c.dstPlain = c.srcPlain = c.neither = &steppedCopyAnySize;
    return c;
}

template <class S>
Conversion fromSource(ChannelType dstType)
{
    switch (dstType) {
    case TypeU8: return conversionOf<U8, S>();
    case TypeU16: return conversionOf<U16, S>();
    case TypeF32: return conversionOf<float, S>();
    case TypeF64: return conversionOf<double, S>();
    default: return {};
    }
}

bool isNumeric(ChannelType t) { return t >= TypeF64 && t <= TypeU8; }

// An empty result refuses the pair.
Conversion conversionFor(ChannelType dstType, ChannelType srcType)
{
    if (!isNumeric(srcType) || !isNumeric(dstType)) {
        if (srcType > 0 && srcType == dstType)
            return rawConversion(srcType);
        return {};
    }
    switch (srcType) {
    case TypeU8: return fromSource<U8>(dstType);
    case TypeU16: return fromSource<U16>(dstType);
    case TypeF32: return fromSource<float>(dstType);
    default: return fromSource<double>(dstType);
    }
}

void refuse(ChannelType dstType, ChannelType srcType)
{
    qCritical("can't convert memory for src type: %d, dst type: %d\n", srcType, dstType);
}

void convertBlock(const Conversion& c, Block b)
{
    b.rawSize = c.rawSize;
    const bool dstPlain = b.dstStep == c.dstSize;
    const bool srcPlain = b.srcStep == c.srcSize;
    if (dstPlain && srcPlain) {
        // Rows that follow each other without gaps on both sides are one run.
        if (b.dstStride == b.width * c.dstSize && b.srcStride == b.width * c.srcSize) {
            b.width *= b.height;
            b.height = 1;
        }
        c.plain(b);
    } else if (dstPlain) {
        c.dstPlain(b);
    } else if (srcPlain) {
        c.srcPlain(b);
    } else {
        c.neither(b);
    }
}

} // namespace

bool convertMemory(void* dst, const void* src, ChannelType dstType, ChannelType srcType, int count)
{
    const Conversion c = conversionFor(dstType, srcType);
    if (!c) {
        refuse(dstType, srcType);
        return false;
    }
    if (count <= 0)
        return true;
    convertBlock(c, Block{static_cast<Byte*>(dst), static_cast<const Byte*>(src), count, 1, c.dstSize,
                          c.srcSize, std::ptrdiff_t(count) * c.dstSize, std::ptrdiff_t(count) * c.srcSize, 0});
    return true;
}

bool convertMemory2D(void* dst, const void* src, ChannelType dstType, ChannelType srcType, int width,
                     int height, int dstStep, int srcStep, int dstStride, int srcStride)
{
    const Conversion c = conversionFor(dstType, srcType);
    if (!c) {
        refuse(dstType, srcType);
        return false;
    }
    if (height <= 0 || width <= 0)
        return true;
    convertBlock(c, Block{static_cast<Byte*>(dst), static_cast<const Byte*>(src), width, height, dstStep,
                          srcStep, dstStride, srcStride, 0});
    return true;
}

bool splitMemory2D(void* const* dst, const void* src, int count, int elementSize, int width, int height, int dstStride,
                   int srcStride)
{
    using Rows = void (*)(Byte* const*, const Byte*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t,
                          SplitVector);
    Rows rows = nullptr;
    SplitVector vector = nullptr;
    const int layout = count * 10 + elementSize;
    switch (layout) {
    case 31: rows = &splitRows<1, 3>; break;
    case 41: rows = &splitRows<1, 4>; break;
    case 32: rows = &splitRows<2, 3>; break;
    case 42: rows = &splitRows<2, 4>; break;
    case 34: rows = &splitRows<4, 3>; break;
    case 44: rows = &splitRows<4, 4>; break;
    default: return false;
    }
#if defined(__SSE2__)
    if (Simd::InstructionTraits::Current() > Simd::InstructionSetNone) {
        switch (layout) {
        case 31: vector = &splitBytes<3, 6, 5>; break;
        case 41: vector = &splitBytes<4, 4, 4>; break;
        case 32: vector = &splitThreeWords; break;
        case 42: vector = &splitFourWords; break;
        case 34: vector = &splitThreeLongs; break;
        default: vector = &splitFourLongs; break;
        }
    }
#endif
    if (width <= 0 || height <= 0)
        return true;
    Byte* const planes[4] = {static_cast<Byte*>(dst[0]), static_cast<Byte*>(dst[1]), static_cast<Byte*>(dst[2]),
                             count > 3 ? static_cast<Byte*>(dst[3]) : nullptr};
    rows(planes, static_cast<const Byte*>(src), width, height, dstStride, srcStride, vector);
    return true;
}

} // namespace Nurvo::DataStorage
