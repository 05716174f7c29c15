#pragma once

// Byte-order helpers shared by the stream and the codecs.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nurvo::Document::FileFormat::Detail {

constexpr unsigned short kOrderII = 0x4949;
constexpr unsigned short kOrderMM = 0x4D4D;
constexpr bool kHostIsII = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

// Whether 16-, 32- and 64-bit values of a stream of this order must be byte-reversed in memory.
// (The 3-byte units are reversed exactly in "MM" streams, whatever the host.)
inline bool reversesWide(unsigned short byteOrder) { return (byteOrder == kOrderII) != kHostIsII; }

inline std::uint16_t swapped(std::uint16_t v) { return std::uint16_t((v >> 8) | (v << 8)); }
inline std::uint32_t swapped(std::uint32_t v) { return __builtin_bswap32(v); }
inline std::uint64_t swapped(std::uint64_t v) { return __builtin_bswap64(v); }

// The bulk of a reversal in 16-byte steps: SSE2 is the x86-64 baseline, and the optimiser does
// not vectorise the plain loops at -O2. Returns the elements done; the rest go the plain way.
inline std::size_t reverseBulk(unsigned char* p, std::size_t count, std::size_t size)
{
#if defined(__SSE2__)
    const std::size_t perVector = 16 / size;
    const std::size_t bulk = count - count % perVector;
    for (std::size_t i = 0; i < bulk; i += perVector, p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Words first (b0 b1 b2 b3 becomes b2 b3 b0 b1), then the bytes inside each word.
        if (size == 4)
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        else if (size == 8)
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
    return bulk;
#else
    (void)p;
    (void)size;
    (void)count;
    return 0;
#endif
}

// Reverses the bytes of each of `count` elements of `size` bytes (2, 3, 4 or 8) in place.
inline void reverseEach(void* data, std::size_t count, std::size_t size)
{
    unsigned char* p = static_cast<unsigned char*>(data);
    if (size == 2 || size == 4 || size == 8) {
        const std::size_t done = reverseBulk(p, count, size);
        p += done * size;
        count -= done;
    }
    switch (size) {
    case 2:
        for (std::size_t i = 0; i < count; ++i, p += 2) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            v = swapped(v);
            std::memcpy(p, &v, 2);
        }
        break;
    case 3:
        for (std::size_t i = 0; i < count; ++i, p += 3) {
            const unsigned char b = p[0];
            p[0] = p[2];
            p[2] = b;
        }
        break;
    case 4:
        for (std::size_t i = 0; i < count; ++i, p += 4) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            v = swapped(v);
            std::memcpy(p, &v, 4);
        }
        break;
    case 8:
        for (std::size_t i = 0; i < count; ++i, p += 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            v = swapped(v);
            std::memcpy(p, &v, 8);
        }
        break;
    default:
        break;
    }
}

// Copies `count` elements of `size` bytes from `from` to `to`, each with its bytes reversed.
inline void copyReversed(void* to, const void* from, std::size_t count, std::size_t size)
{
    std::memcpy(to, from, count * size);
    reverseEach(to, count, size);
}

// The bytes of `count` samples in the order of a stream: the samples themselves, or a copy in
// `scratch` (grown as needed, kept for the next row) with each sample's bytes reversed.
template <class T, class Scratch>
const unsigned char* streamOrderedBytes(const T* samples, std::size_t count, unsigned short byteOrder,
                                        std::vector<Scratch>& scratch)
{
    static_assert(sizeof(T) == sizeof(Scratch), "scratch elements must have the sample's size");
    if (count == 0 || !reversesWide(byteOrder))
        return reinterpret_cast<const unsigned char*>(samples);
    if (static_cast<const void*>(samples) != static_cast<const void*>(scratch.data())) {
        scratch.resize(count);
        std::memcpy(scratch.data(), samples, count * sizeof(T));
    }
    reverseEach(scratch.data(), count, sizeof(T));
    return reinterpret_cast<const unsigned char*>(scratch.data());
}

} // namespace Nurvo::Document::FileFormat::Detail
