/*
 * Builds small test inputs for the data view: an image whose colours encode pixel positions, and
 * pyramids that are either just sized or filled from an image.
 */
#pragma once

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/viewport/FastViewport.h"

#include <QImage>

#include <memory>

namespace Nurvo::DataView::Test {

using Nurvo::DataStorage::DataPyramid;
using Nurvo::DataStorage::PixelFormat;

// Columns are told apart by red (x mod 256) and blue (x / 256); green is y mod 256.
inline QImage ColumnImage(int w, int h)
{
  // Column 300, for example, gets red 44 and blue 40.
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgba(x & 255, y & 255, (x >> 8) * 40, 255));
  return image;
}

inline std::unique_ptr<DataPyramid> PyramidOf(int w, int h)
{
  return std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), Nurvo::Detail::SizeT<int>(w, h),
                                       SmartPtr<CMM::cProfile>());
}

inline std::unique_ptr<DataPyramid> PyramidFrom(const QImage& image)
{
  auto p = PyramidOf(image.width(), image.height());
  // The bytes are handed over as qrgbaFormat whatever image.format() says, so the image must
  // already use that 32-bit layout.
  DataStorage::setData(*p, Nurvo::Detail::RectT<int>(0, 0, image.width(), image.height()), image.constBits(),
                       unsigned(image.bytesPerLine()), PixelFormat::qrgbaFormat());
  p->NotifyChanges();
  return p;
}

} // namespace Nurvo::DataView::Test
