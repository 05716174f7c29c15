#pragma once

// The TIFF field types of directory entries and the size of one element of each.

namespace Nurvo::Document::FileFormat {

enum TiffFieldType : unsigned {
    kTiffByte = 1, kTiffAscii = 2, kTiffShort = 3, kTiffLong = 4, kTiffRational = 5, kTiffSByte = 6,
    kTiffUndefined = 7, kTiffSShort = 8, kTiffSLong = 9, kTiffSRational = 10, kTiffFloat = 11, kTiffDouble = 12,
    kTiffIfd = 13,
};

// Bytes per element; unknown types count as bytes.
inline unsigned TiffItemSize(unsigned type)
{
    switch (type) {
    case kTiffShort: case kTiffSShort: return 2;
    case kTiffLong: case kTiffSLong: case kTiffFloat: case kTiffIfd: return 4;
    case kTiffRational: case kTiffSRational: case kTiffDouble: return 8;
    default: return 1;
    }
}

} // namespace Nurvo::Document::FileFormat
