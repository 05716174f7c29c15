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

} // namespace

void channels2Flat(void* flat, const DataChannel::TileReadOnly* cursors, const PixelFormat& format, int start,
                   int count)
{
    const ElementCopier copy = copierFor(format.commonType);
    if (!copy || count <= 0)
        return;
    Q_ASSERT(runFits(start, count));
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
