#pragma once

#include <QImage>

// Moving images between the pixel store and QImage. Images come out as Format_Indexed8 (with a
// 256-entry grey ramp or the image's palette as colour table), Format_RGB32 or Format_ARGB32,
// never premultiplied; 32-bit pixels are exchanged through PixelFormat::qrgbaFormat. Colour
// channels are converted to the default profile of the image's colour space ("*sRGB" for the
// 32-bit formats, "*Gray22" for grey) when the store's profile differs; without a usable
// transform the samples are copied as they are.
//
// None of these functions reports an error: the bool results are always true, empty inputs give
// null images (or empty planes), and an image Qt cannot allocate comes back null. They keep no
// state and may run on any thread.
namespace Nurvo::DataStorage {

class DataPyramid;
class PixelPlane;
class PyramidLevel;

// Replaces image by a rendering of source. alwaysRgb: never Format_Indexed8. A 32-bit image
// never carries bytes the source did not decide: channels the conversion does not produce read
// as opaque black, an indexed source shows its palette colours and a source without colour
// channels shows its first channel as grey.
template <class Source>
bool DataStorage2QImage(QImage& image, const Source& source, bool alwaysRgb);

// Loads image into target. intoFormat: the target keeps its channels, sample types and profile
// and takes the image's size (the pixels converted from the default profile of the image's
// colour space); otherwise the target is replaced by a new one in the image's own layout,
// 8-bit Blue, Green, Red, Alpha or one 8-bit Gray, and addAlpha gives the latter an opaque Alpha.
template <class Target>
bool QImage2DataStorage(Target& target, const QImage& image, bool intoFormat, bool addAlpha);

template <>
bool DataStorage2QImage<PixelPlane>(QImage& image, const PixelPlane& plane, bool alwaysRgb);
template <>
bool DataStorage2QImage<PyramidLevel>(QImage& image, const PyramidLevel& level, bool alwaysRgb);

template <>
bool QImage2DataStorage<PixelPlane>(PixelPlane& plane, const QImage& image, bool intoFormat, bool addAlpha);
// A null image gives a pyramid without levels (without intoFormat).
template <>
bool QImage2DataStorage<DataPyramid>(DataPyramid& pyramid, const QImage& image, bool intoFormat, bool addAlpha);

} // namespace Nurvo::DataStorage
