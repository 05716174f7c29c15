#pragma once

#include <cstddef>

namespace Nurvo::DataStorage {

// Where tile buffers come from. A 24-megapixel image is some 18 000 tiles of 4 KiB; allocated
// one by one, each fresh tile faults its pages in one at a time, and those faults cost more
// than decoding the pixels. Tiles of one size are carved instead from 2 MiB blocks advised for
// huge pages before their first touch, so one fault maps a whole block. A block whose last
// tile leaves is kept as the size's one spare or unmapped, so memory is given back as before.
// Sizes too large for eight to a block, and address-sanitizer builds (which should see every
// tile's bounds), use plain allocations. Thread-safe: one lock per size.
class TileMemory
{
public:
    // A buffer of `bytes`, 64-byte aligned, contents undefined; std::bad_alloc.
    static unsigned char* allocate(std::size_t bytes);
    // Gives back a buffer that allocate(bytes) returned, with the same `bytes`.
    static void release(unsigned char* data, std::size_t bytes) noexcept;
    // Blocks mapped at present, spares included, for leak and reuse checks.
    static long blockCount();
};

} // namespace Nurvo::DataStorage
