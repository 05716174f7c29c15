#include "datastorage/cmm/TileInterleave.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nurvo::DataStorage {

namespace {

// Copies count elements of E from src to dst, each side with its own stride in bytes (the
// element size on the tile side, the pixel size on the flat side). memcpy per element because
// the flat buffer may be unaligned; compilers emit plain moves.
template <class E>
void copyElements(unsigned char* dst, std::ptrdiff_t dstStride, const unsigned char* src, std::ptrdiff_t srcStride,
                  int count)
{
    auto one = [&](int k) { std::memcpy(dst + k * dstStride, src + k * srcStride, sizeof(E)); };
    int k = 0;
    for (const int rest = count & 3; k < rest; ++k)
        one(k);
    for (; k < count; k += 4) {
        one(k);
        one(k + 1);
        one(k + 2);
        one(k + 3);
    }
}

using ElementCopier = void (*)(unsigned char*, std::ptrdiff_t, const unsigned char*, std::ptrdiff_t, int);

// Elements are moved bit for bit, so a float is copied as a 32-bit word.
ElementCopier copierFor(ChannelType common)
{
    switch (common) {
    case TypeU8:
        return &copyElements<std::uint8_t>;
    case TypeU16:
        return &copyElements<std::uint16_t>;
    case TypeF32:
        return &copyElements<std::uint32_t>;
    default:
        return nullptr;
    }
}

bool runFits(int start, int count)
{
    return start >= 0 && count <= TileElements - start;
}

template <class E>
inline void moveElement(unsigned char* __restrict to, const unsigned char* __restrict from)
{
    std::memcpy(to, from, sizeof(E));
}

// Pixels of N positions of E with no skipped one (RGB, RGBA, CMYK, Lab in 8 or 16 bits): all
// positions in one pass with strides known at compile time, which compilers turn into plain
// moves; the walk above goes position by position with strides learnt at run time.
template <class E, int N>
void denseToFlat(unsigned char* __restrict flat, const DataChannel::TileReadOnly* cursors, int start, int count)
{
    const std::size_t first = std::size_t(start) * sizeof(E);
    const unsigned char* __restrict t0 = cursors[0].bytes() + first;
    const unsigned char* __restrict t1 = cursors[1].bytes() + first;
    const unsigned char* __restrict t2 = cursors[2].bytes() + first;
    const unsigned char* __restrict t3 = N == 4 ? cursors[N - 1].bytes() + first : nullptr;
    for (int k = 0; k < count; ++k) {
        unsigned char* __restrict pixel = flat + std::size_t(k) * N * sizeof(E);
        const std::size_t at = std::size_t(k) * sizeof(E);
        moveElement<E>(pixel, t0 + at);
        moveElement<E>(pixel + sizeof(E), t1 + at);
        moveElement<E>(pixel + 2 * sizeof(E), t2 + at);
        if (N == 4)
            moveElement<E>(pixel + 3 * sizeof(E), t3 + at);
    }
}

template <class E, int N>
void denseToChannels(DataChannel::TileReadWrite* cursors, const unsigned char* __restrict flat, int start, int count)
{
    const std::size_t first = std::size_t(start) * sizeof(E);
    unsigned char* __restrict t0 = cursors[0].bytes() + first;
    unsigned char* __restrict t1 = cursors[1].bytes() + first;
    unsigned char* __restrict t2 = cursors[2].bytes() + first;
    unsigned char* __restrict t3 = N == 4 ? cursors[N - 1].bytes() + first : nullptr;
    for (int k = 0; k < count; ++k) {
        const unsigned char* __restrict pixel = flat + std::size_t(k) * N * sizeof(E);
        const std::size_t at = std::size_t(k) * sizeof(E);
        moveElement<E>(t0 + at, pixel);
        moveElement<E>(t1 + at, pixel + sizeof(E));
        moveElement<E>(t2 + at, pixel + 2 * sizeof(E));
        if (N == 4)
            moveElement<E>(t3 + at, pixel + 3 * sizeof(E));
    }
}

using DenseGather = void (*)(unsigned char*, const DataChannel::TileReadOnly*, int, int);
using DenseScatter = void (*)(DataChannel::TileReadWrite*, const unsigned char*, int, int);

struct DenseCopiers
{
    DenseGather gather = nullptr;
    DenseScatter scatter = nullptr;
};

template <class E, int N>
DenseCopiers dense()
{
    return {&denseToFlat<E, N>, &denseToChannels<E, N>};
}

// The one-pass copiers of format, when it is dense with 3 or 4 positions; else none.
DenseCopiers denseCopiersFor(const PixelFormat& format)
{
    if (format.count < 3 || format.count > 4 || format.pixelSize != format.count * elementSize(format.commonType))
        return {};
    for (int p = 0; p < format.count; ++p)
        if (format.channelAt(p) == ChannelNone)
            return {};
    const bool three = format.count == 3;
    switch (format.commonType) {
    case TypeU8:
        return three ? dense<std::uint8_t, 3>() : dense<std::uint8_t, 4>();
    case TypeU16:
        return three ? dense<std::uint16_t, 3>() : dense<std::uint16_t, 4>();
    case TypeF32:
        return three ? dense<std::uint32_t, 3>() : dense<std::uint32_t, 4>();
    default:
        return {};
    }
}

} // namespace

void channels2Flat(void* flat, const DataChannel::TileReadOnly* cursors, const PixelFormat& format, int start,
                   int count)
{
    const ElementCopier copy = copierFor(format.commonType);
    if (!copy || count <= 0)
        return;
    Q_ASSERT(runFits(start, count));
    if (const DenseGather gather = denseCopiersFor(format).gather) {
        gather(static_cast<unsigned char*>(flat), cursors, start, count);
        return;
    }
    const std::ptrdiff_t element = elementSize(format.commonType);
    unsigned char* pixels = static_cast<unsigned char*>(flat);
    int cursor = 0;
    for (int p = 0; p < format.count; ++p) {
        if (format.channelAt(p) == ChannelNone)
            continue;
        const unsigned char* tile = cursors[cursor++].bytes();
        Q_ASSERT(tile);
        copy(pixels + format.offsetAt(p), format.pixelSize, tile + start * element, element, count);
    }
}

void flat2Channels(DataChannel::TileReadWrite* cursors, const void* flat, const PixelFormat& format, int start,
                   int count)
{
    const ElementCopier copy = copierFor(format.commonType);
    if (!copy || count <= 0)
        return;
    Q_ASSERT(runFits(start, count));
    if (const DenseScatter scatter = denseCopiersFor(format).scatter) {
        scatter(cursors, static_cast<const unsigned char*>(flat), start, count);
        return;
    }
    const std::ptrdiff_t element = elementSize(format.commonType);
    const unsigned char* pixels = static_cast<const unsigned char*>(flat);
    int cursor = 0;
    for (int p = 0; p < format.count; ++p) {
        if (format.channelAt(p) == ChannelNone)
            continue;
        unsigned char* tile = cursors[cursor++].bytes();
        Q_ASSERT(tile);
        copy(tile + start * element, element, pixels + format.offsetAt(p), format.pixelSize, count);
    }
}

} // namespace Nurvo::DataStorage
