#pragma once

// Storage units that the byte stream only puts into byte order; the readers that meet them in a
// file convert them. Each is exactly its stored size, so arrays of them map file bytes 1:1.

namespace Nurvo::Document::FileFormat {

// An unsigned 24-bit integer, least significant byte first in memory.
struct uint24
{
    unsigned char bytes[3];

    unsigned int Value() const { return bytes[0] | (unsigned(bytes[1]) << 8) | (unsigned(bytes[2]) << 16); }
};

// The bits of a 16-bit half-precision float as a host-order word.
struct float16
{
    unsigned short bits;
};

// The bits of a 24-bit float, least significant byte first in memory.
struct float24
{
    unsigned char bytes[3];
};

static_assert(sizeof(uint24) == 3 && sizeof(float16) == 2 && sizeof(float24) == 3,
              "storage units must have their stored size");

} // namespace Nurvo::Document::FileFormat
