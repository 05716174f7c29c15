#pragma once

#include "fileformat/raw/CameraSensor.h"

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

// ConvertToProPhotoRGB, SetToneCurve with toneTable, ConvertFromProPhotoRGB and SetGamma with
// the sRGB encoding, in that order, as one pass over the tiles of a float RGB plane with or
// without alpha: each pixel goes through the four stages' own arithmetic, so the 16-bit samples
// are theirs, while the plane is read and written once and no float plane is made in between.
// Other planes take the four stages one after the other. Progress steps once per tile; a cancel
// throws "Canceled by user".
void developToSrgb16(DataStorage::PixelPlane& plane, const CameraSensor::Matrix& cameraToPcs,
                     const DataStorage::raw_1d_table& toneTable, DataStorage::ProgressData* progress);

} // namespace Nurvo::Document::FileFormat
