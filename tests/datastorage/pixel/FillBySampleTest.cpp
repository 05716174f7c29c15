/*
 * Checks the single-run and the row-wise sample fills against a buffer built by plain nested
 * loops. Each test makes an element with a recognisable byte pattern, fills a buffer that starts
 * out as guard bytes, and compares the whole buffer with the expected one. Comparing everything
 * catches wrong samples as well as writes into gaps between elements, gaps between rows or the
 * space behind the last element.
 */
#include "datastorage/pixel/FillBySample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Byte i is 0xA0 + i cut to eight bits. With at most 255 bytes no value repeats within an element,
// so swapped or shifted bytes are noticed.
Bytes element(int size)
{
    Bytes e(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        e[std::size_t(i)] = static_cast<unsigned char>(0xA0 + i);
    return e;
}

// The expected buffer, written element by element: rows of width elements at the given
// distances; everything else keeps the guard byte.
Bytes expected(std::size_t bytes, const Bytes& e, int width, int rows, int step, int stride)
{
    Bytes out(bytes, 0x11);
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x)
            for (std::size_t b = 0; b < e.size(); ++b)
                out[std::size_t(r) * std::size_t(stride) + std::size_t(x) * std::size_t(step) + b] = e[b];
    return out;
}

TEST(FillBySampleTest, RunsOfEverySize)
{
    for (int size : {1, 2, 3, 4, 8, 12, 255})
        for (int count : {0, 1, 2, 7, 100}) {
            SCOPED_TRACE(std::to_string(size) + " x " + std::to_string(count));
            const Bytes e = element(size);
            // Room for 101 elements against a largest count of 100 leaves at least one whole
            // element of guard bytes behind the run.
            Bytes buffer(std::size_t(size) * 101, 0x11);
            Nurvo::fillBySample(buffer.data(), e.data(), size, count);
            EXPECT_EQ(expected(buffer.size(), e, count, 1, size, 0), buffer);
        }
}

TEST(FillBySampleTest, RowsAndInterleavedChannels)
{
    struct Case
    {
        // step and stride are byte distances between element starts and row starts. Size 2, width
        // 3, step 6, stride 40 writes bytes 0-1, 6-7 and 12-13, then starts again at 40.
        int size, width, rows, step, stride;
    };
    const Case cases[] = {
        {1, 5, 3, 1, 5},     // contiguous block
        {2, 5, 3, 2, 64},    // tile rows
        {4, 3, 2, 4, 20},
        {1, 4, 3, 4, 16},    // one 8-bit channel of RGBA pixels
        {2, 3, 2, 6, 40},    // one 16-bit channel of 3-channel pixels
        {8, 2, 2, 16, 40},
        {3, 3, 2, 7, 30},
        {12, 2, 3, 12, 30},
        {1, 0, 3, 1, 5},     // nothing
        {1, 3, 0, 1, 5},     // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.width) + "x" + std::to_string(c.rows) + " step "
                     + std::to_string(c.step) + " stride " + std::to_string(c.stride));
        const Bytes e = element(c.size);
        Bytes buffer(std::size_t(c.stride) * 4 + 64, 0x11);
        Nurvo::fillBySample2D(buffer.data(), e.data(), c.size, c.width, c.rows, c.step, c.stride);
        EXPECT_EQ(expected(buffer.size(), e, c.width, c.rows, c.step, c.stride), buffer);
        // With step equal to size the elements touch, which is the layout the overload without a
        // step argument must produce.
        if (c.step == c.size) {
            Bytes six(buffer.size(), 0x11);
            Nurvo::fillBySample2D(six.data(), e.data(), c.size, c.width, c.rows, c.stride);
            EXPECT_EQ(buffer, six);
        }
    }
}

} // namespace
