#pragma once

#include "base/Geometry.h"

#include <QtGlobal>

class QImage;

namespace Nurvo::Document {

// The calling thread's paint image, ARGB32 premultiplied or plain ARGB32, at least `size` in
// each direction within 256 to 2048 pixels. Made on first use, replaced only by a larger one and
// deleted when the thread ends; its contents are undefined until painted. Text and shapes layers
// draw through it, so renders on different threads never share a buffer.
QImage& GetTextPaintStorage(const ::Nurvo::Detail::SizeT<int>& size, bool premultiplied);

namespace PrivateText {
// Zeroes `height` rows of `width` 4-byte pixels starting at byte x + y * stride.
void clear4(uchar* data, int x, int y, int width, int height, int stride);
// Premultiplied ARGB32 rows into plain ARGB32: alpha 255 copied, alpha 0 all zero, else each
// colour c becomes (floor(16711935 / a) * c + 32768) >> 16.
void unpremultiply(const uchar* src, int srcStride, uchar* dst, int dstStride, int width, int height);
} // namespace PrivateText

} // namespace Nurvo::Document
