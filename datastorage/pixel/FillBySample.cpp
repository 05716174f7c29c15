/*
 * Repeats one element over a run, over rows, or over spaced slots within rows. The public
 * functions drop empty requests first, because the run filler writes its first element
 * unconditionally. Rows that touch collapse into one run, and tightly packed elements are routed
 * to the overload that can do this.
 */
#include "datastorage/pixel/FillBySample.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nurvo {

namespace {

template <class T>
void fillAs(unsigned char* dst, const void* sample, std::size_t count)
{
    // Going through a local with memcpy lets dst and sample have any alignment.
    T v;
    std::memcpy(&v, sample, sizeof v);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(dst + i * sizeof v, &v, sizeof v);
}

template <class T>
void fillStepped(unsigned char* dst, const void* sample, int width, int step)
{
    T v;
    std::memcpy(&v, sample, sizeof v);
    for (int i = 0; i < width; ++i)
        std::memcpy(dst + std::ptrdiff_t(i) * step, &v, sizeof v);
}

// Needs count and size of at least 1, which the callers check.
void fillRun(unsigned char* dst, const void* sample, int size, std::size_t count)
{
    switch (size) {
    case 1: std::memset(dst, *static_cast<const unsigned char*>(sample), count); break;
    case 2: fillAs<std::uint16_t>(dst, sample, count); break;
    case 4: fillAs<std::uint32_t>(dst, sample, count); break;
    case 8: fillAs<std::uint64_t>(dst, sample, count); break;
    default: {
        // Odd sizes: one element, then the filled part doubled until the run is complete.
        const std::size_t total = count * std::size_t(size);
        std::memcpy(dst, sample, std::size_t(size));
        std::size_t done = std::size_t(size);
        while (done < total) {
            // The copy never exceeds the filled part, so source and destination do not overlap.
            // With size 3 and count 5, done goes 3, 6, 12, then 15 after a last copy of 3 bytes.
            const std::size_t n = done < total - done ? done : total - done;
            std::memcpy(dst + done, dst, n);
            done += n;
        }
        break;
    }
    }
}

} // namespace

void fillBySample(void* dst, const void* sample, int size, int count)
{
    if (count <= 0 || size <= 0)
        return;
    fillRun(static_cast<unsigned char*>(dst), sample, size, std::size_t(count));
}

void fillBySample2D(void* dst, const void* sample, int size, int width, int rows, int rowStride)
{
    if (rows < 1 || width <= 0 || size <= 0)
        return;
    unsigned char* p = static_cast<unsigned char*>(dst);
    // No gap between rows, so all of them form one run; the element count is multiplied as size_t
    // because it may exceed the int range.
    if (rowStride == size * width) {
        fillRun(p, sample, size, std::size_t(width) * std::size_t(rows));
        return;
    }
    for (int r = 0; r < rows; ++r, p += rowStride)
        fillRun(p, sample, size, std::size_t(width));
}

void fillBySample2D(void* dst, const void* sample, int size, int width, int rows, int elementStep,
                    int rowStride)
{
    // Tested before the argument checks, as the overload called here makes the same ones itself.
    if (elementStep == size) {
        fillBySample2D(dst, sample, size, width, rows, rowStride);
        return;
    }
    if (rows < 1 || width <= 0 || size <= 0)
        return;
    unsigned char* p = static_cast<unsigned char*>(dst);
    for (int r = 0; r < rows; ++r, p += rowStride) {
        switch (size) {
        case 1: fillStepped<std::uint8_t>(p, sample, width, elementStep); break;
        case 2: fillStepped<std::uint16_t>(p, sample, width, elementStep); break;
        case 4: fillStepped<std::uint32_t>(p, sample, width, elementStep); break;
        case 8: fillStepped<std::uint64_t>(p, sample, width, elementStep); break;
        // Other sizes have no matching integer type, so each element is copied straight from the
        // sample.
        default:
            for (int i = 0; i < width; ++i)
                std::memcpy(p + std::ptrdiff_t(i) * elementStep, sample, std::size_t(size));
            break;
        }
    }
}

} // namespace Nurvo
