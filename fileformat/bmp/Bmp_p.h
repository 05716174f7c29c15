#pragma once

// On-disk pieces of the Windows bitmap format (all little-endian):
//
//   offset  size  file header
//   0       2     "BM"
//   2       4     file size
//   6       2+2   reserved
//   10      4     pixel data offset
//   info header (14 on): size 12 (core: 16-bit width, height, planes, bit count), 40, 52 and 56
//   (+ red, green, blue masks; + alpha mask: where the masks of bit fields follow a 40-byte
//   header), 108 (v4: + masks, colour-space type, end points, gammas), 124 (v5: + intent, profile
//   offset from 14, profile size, reserved); then the palette of 4-byte entries (3-byte after a
//   core header).
namespace Nurvo::Document::FileFormat::Private {

// One palette entry.
struct RGBQUAD
{
    unsigned char rgbBlue;
    unsigned char rgbGreen;
    unsigned char rgbRed;
    unsigned char rgbReserved;
};

constexpr unsigned short kBmpSignature = 0x4D42; // "BM"
constexpr unsigned int kFileHeaderSize = 14;
constexpr unsigned int kCoreHeaderSize = 12;
constexpr unsigned int kInfoHeaderSize = 40;
constexpr unsigned int kV3HeaderSize = 56; // 40 bytes and four masks, alpha last
constexpr unsigned int kV4HeaderSize = 108;
constexpr unsigned int kV5HeaderSize = 124;
// Colour-space types of v4/v5 headers, read as little-endian values.
constexpr unsigned int kColorSpaceSRGB = 0x73524742;     // bytes "BGRs"
constexpr unsigned int kColorSpaceEmbedded = 0x4D424544; // bytes "DEBM"
// Compressions.
constexpr unsigned int kCompressNone = 0;
constexpr unsigned int kCompressRLE8 = 1;
constexpr unsigned int kCompressRLE4 = 2;
constexpr unsigned int kCompressBitFields = 3;
constexpr unsigned int kCompressAlphaBitFields = 6; // four masks after a 40-byte header

} // namespace Nurvo::Document::FileFormat::Private
