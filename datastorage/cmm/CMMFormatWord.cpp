/*
 * Translates between pixel formats and a packed colour-format word, and reads a pixel's byte size
 * from such a word. From the low end the word holds the sample code (3 bits, 0 for float), the
 * colour count (4), the extra count (3), the order flags and, from bit 16, the space code. The
 * order in which decoding applies the flags decides which of them the encoder sets. What cannot be
 * expressed gives a default PixelFormat or 0.
 */
#include "datastorage/cmm/CMMFormatWord.h"

#include <QtGlobal>

#include <algorithm>

namespace Nurvo::DataStorage {

namespace {

constexpr unsigned Reversed = 0x400;
constexpr unsigned ExtraFirst = 0x800;
constexpr unsigned Flavour = 0x2000;

ColorSpace spaceOfCode(unsigned code)
{
    switch (code) {
    case 4: return ColorSpaceLab;
    case 5: return ColorSpaceGray;
    case 6: return ColorSpaceRGB;
    case 8: return ColorSpaceCMYK;
    default: return ColorSpaceNone;
    }
}

unsigned codeOfSpace(ColorSpace space)
{
    switch (space) {
    case ColorSpaceLab: return 4;
    case ColorSpaceGray: return 5;
    case ColorSpaceRGB: return 6;
    case ColorSpaceCMYK: return 8;
    default: return 0;
    }
}

// The colour channels of a space in standard order; the count, 0 for other spaces.
int colourChannels(ColorSpace space, Channel* out)
{
    int n = 0;
    for (Channel id : ChannelSet::standardChannels(space, false))
        out[n++] = id;
    return n;
}

} // namespace

PixelFormat CMM_PF2PixelFormat(unsigned int word)
{
    if (word & Flavour) {
        qCritical("CMM Flavor in color format not supported\n");
        return PixelFormat();
    }
    const unsigned code = word & 7u;
    if (code >= 3)
        return PixelFormat();
    const ChannelType type = code == 0 ? TypeF32 : (code == 1 ? TypeU8 : TypeU16);
    const bool alpha = ((word >> 7) & 7u) == 1;
    // The colour count in the word is not consulted; the space code alone fixes the colour
    // channels.
    PixelFormat format(ChannelSet::standardChannels(spaceOfCode((word >> 16) & 0x1Fu), alpha), type);
    if (format.count < 2 || (word & (Reversed | ExtraFirst)) == 0)
        return format;
    Channel list[PixelFormat::MaxPositions + 1];
    const int n = format.count;
    for (int i = 0; i < n; ++i)
        list[i] = format.channelAt(i);
    // Rotation comes before reversal, and the encoder counts on it: colours c1 c2 c3 with alpha a
    // become a c1 c2 c3, and with both flags c3 c2 c1 a.
    if (word & ExtraFirst)
        std::rotate(list, list + n - 1, list + n);
    if (word & Reversed)
        std::reverse(list, list + n);
    list[n] = ChannelListEnd;
    return PixelFormat(list, type);
}

unsigned int PixelFormat2CMM_PF(const PixelFormat& format)
{
    if (format.count == 0)
        return 0;
    if (format.commonType == 0) {
        qCritical("Not identical pixel type in Nurvo pixel format not supported\n");
        return 0;
    }
    const ColorSpace space = format.channels().colorSpace();
    Channel colours[4];
    const int colourCount = colourChannels(space, colours);
    if (colourCount == 0 || codeOfSpace(space) == 0)
        return 0;
    bool reversed = false;
    if (colourCount > 1) {
        bool inOrder = true;
        bool backwards = true;
        // Neighbouring colours must sit exactly one position apart, so an extra sample between
        // them or a mixed order clears both flags and the format is refused.
        for (int i = 0; i + 1 < colourCount; ++i) {
            const int here = format.positionOf(colours[i]);
            const int next = format.positionOf(colours[i + 1]);
            inOrder = inOrder && next == here + 1;
            backwards = backwards && here == next + 1;
        }
        if (!inOrder && !backwards)
            return 0;
        reversed = backwards;
    }
    unsigned word = codeOfSpace(space) << 16;
    switch (format.commonType) {
    case TypeF32: break;
    case TypeU16: word += 2; break;
    case TypeU8: word += 1; break;
    default: return 0;
    }
    word |= unsigned(colourCount) << 3;
    if (reversed)
        word |= Reversed;
    // Every sample beside the colour samples is an extra one, skipped positions included: the
    // word must describe the pixel's real size.
    const int extra = format.count - colourCount;
    if (extra == 0)
        return word;
    if (extra > 7)
        return 0;
    const bool extrasFirst = isColorChannel(format.channelAt(format.count - 1));
    // With extras on both sides of the colours this range takes in a colour sample, and the format
    // is refused.
    const int from = extrasFirst ? 0 : format.count - extra;
    for (int i = from; i < from + extra; ++i)
        if (isColorChannel(format.channelAt(i)))
            return 0;
    // Reversal alone already brings a trailing extra to the front, so the rotation is needed only
    // when the two disagree. For 8-bit RGB stored as c3 c2 c1 a, extrasFirst is false and reversed
    // true, which gives 0x60C99.
    const bool rotated = extrasFirst != reversed;
    if (rotated && extra > 1)
        return 0;
    word |= unsigned(extra) << 7;
    if (rotated)
        word |= ExtraFirst;
    return word;
}

int CMM_PixelSize(unsigned int word)
{
    const unsigned code = word & 7u;
    // For 0x60C99 the code is 1, with three colours and one extra: 1 * (3 + 1) = 4 bytes.
    const int sampleBytes = code == 0 ? 4 : int(code);
    return sampleBytes * int(((word >> 3) & 0xFu) + ((word >> 7) & 7u));
}

} // namespace Nurvo::DataStorage
