#pragma once

#include <QByteArray>

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

// Demosaicing of the Fuji sensor layouts, in place on a plane whose sites hold their raw value in
// the channel of their colour (0 red, 1 green, 2 blue in the pattern bytes; a byte above 2 counts
// as green). Alpha is left alone. A cancel ends a routine with the format error "Canceled by
// user"; the rows written by then are demosaiced, the rest raw.
namespace Nurvo::Document::FileFormat {

// Staggered (45-degree) sites, two sensor rows per plane row, pattern in the 4 x 4 layout; planes
// under 6 rows or 4 columns are left as they are.
void FujiDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress);
// The EXR pairs, stored like the staggered sites, pattern in the EXR layout; planes under 6 rows
// or 4 columns are left as they are.
void FujiDeMosaicEXR(DataStorage::PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress);
// The 6 x 6 (X-Trans) pattern; planes under 8 rows or 6 columns are left as they are.
void FujiDeMosaic6x6(DataStorage::PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress);
// Turns a demosaiced staggered plane upright onto a square grid of the same density: a new float
// RGB plane with alpha (as created) and no profile, about W / sqrt 2 by H * sqrt 2. Planes under
// 6 rows or 3 columns are left as they are, and so is the plane when a cancel ends it.
void Turn45(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

} // namespace Nurvo::Document::FileFormat
