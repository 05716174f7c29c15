#pragma once

// Element fills: one element of `size` bytes repeated. The pixel store fills tiles, uniform
// pieces and interleaved pixel channels with them.
namespace Nurvo {

// `count` copies of the element at sample, one after another; nothing for count <= 0.
void fillBySample(void* dst, const void* sample, int size, int count);
// `rows` rows of `width` elements, each row rowStride bytes after the previous one.
void fillBySample2D(void* dst, const void* sample, int size, int width, int rows, int rowStride);
// The same with the elements of a row elementStep bytes apart (one channel of interleaved pixels).
void fillBySample2D(void* dst, const void* sample, int size, int width, int rows, int elementStep,
                    int rowStride);

} // namespace Nurvo
