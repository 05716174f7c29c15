#pragma once

#include <QImage>

// Quick rescaling of 32-bit images for previews: each output pixel is the byte-wise mean of four
// source pixels picked at a quarter and three quarters of its footprint, in integer steps of
// 1/256 pixel, on the packed pixels. For halving this is a 2 x 2 box filter; for stronger
// reductions it samples. Other formats are converted to Format_ARGB32 (with alpha) or
// Format_RGB32 first. A null image gives a null image.
namespace Nurvo::DataStorage {

// width and height below 1 count as 1.
QImage CheatScaled(const QImage& image, int width, int height);
// The aspect ratio kept, rounded to whole pixels.
QImage CheatScaled_ToWidth(const QImage& image, int width);
QImage CheatScaled_ToHeight(const QImage& image, int height);
// The longer side becomes size; an image whose longer side is already size comes back as it is,
// in any format.
QImage CheatScaled_FitToSize(const QImage& image, int size);

} // namespace Nurvo::DataStorage
