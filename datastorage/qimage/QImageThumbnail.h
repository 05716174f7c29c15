#pragma once

#include "base/Geometry.h"

#include <QColor>
#include <QImage>

// Small previews of planes and single channels, and the rendering of one channel through a
// black-to-colour ramp. A large source is first picked down by nearest neighbour to twice the
// preview size, converted at that size and then halved by CheatScaled, so the whole image is
// never converted. Like the QImage conversions they report nothing: the bool results are always
// true and empty sources or sizes below 1 give null images.
namespace Nurvo::DataStorage {

class DataChannel;
class PixelPlane;

// The longer side of the result is size; a plane no larger than that comes back unscaled. A plane
// of one channel is shown as that channel in white.
bool ThumbnailToQImage(QImage& image, const PixelPlane& plane, int size);
bool ThumbnailToQImage(QImage& image, const DataChannel* channel, const QColor& color, int size);

// The preview of a canvas of `canvas` size that holds the plane (channel) with its top-left at
// `at`, every other canvas sample zero: the same image as the forms above give for that canvas,
// which is made only when it is too small to be picked down (a layer's preview at the size of
// its document then costs the layer's area, not the document's).
bool ThumbnailToQImage(QImage& image, const PixelPlane& plane, const Detail::PointT<int>& at,
                       const Detail::SizeT<int>& canvas, int size);
bool ThumbnailToQImage(QImage& image, const DataChannel* channel, const Detail::PointT<int>& at,
                       const Detail::SizeT<int>& canvas, const QColor& color, int size);

// Entry i of the ramp is i / 255 of color (entry 0 black). 8-bit samples index it directly,
// 16-bit ones divided by 257, float ones times 255 rounded; values outside the ramp take its
// nearest end. asRgb32: Format_RGB32, else Format_Indexed8 with the ramp as colour table. A
// channel of a raw element type leaves image untouched.
void DataChannel2QImage(QImage& image, const DataChannel* channel, const QColor& color, bool asRgb32);

} // namespace Nurvo::DataStorage
