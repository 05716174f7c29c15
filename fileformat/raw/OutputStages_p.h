#pragma once

#include "fileformat/raw/CameraSensor.h"

#include <cstdint>

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

namespace OutputStagesSse2 {

// What the fused pass's kernel reads: the two matrices as 3 x 4 floats (row r at r * 4), the
// camera one unclipped and the sRGB one clipped, and the tone and encoding tables.
struct Stages
{
    const float* camera;
    const float* srgb;
    const float* tone;
    std::uint32_t toneCount;
    const float* gamma;
    std::uint32_t gammaCount;
};

// The pixels 0 .. 4n - 1 of a row of `width` (in and out are the red, green and blue samples),
// with the scalar pass's samples; returns 4n, the rest of the row is the caller's.
int row(const Stages& stages, const float* const* in, std::uint16_t* const* out, int width);

} // namespace OutputStagesSse2

// The stages after the colour matrix from a plane in linear ProPhoto RGB: SetToneCurve with
// toneTable, ConvertFromProPhotoRGB and SetGamma with the sRGB encoding, each first given
// `share` of the load's progress (RawTiff::Share). The loads differ only in their shares.
void developProPhotoToSrgb16(DataStorage::PixelPlane& plane, const DataStorage::raw_1d_table& toneTable,
                             DataStorage::ProgressData* progress, double share);

// ConvertToProPhotoRGB, then developProPhotoToSrgb16's stages, as one pass over the tiles of a
// float RGB plane with or without alpha: each pixel goes through the four stages' own
// arithmetic, so the 16-bit samples are theirs, while the plane is read and written once and no
// float plane is made in between. Other planes take the four stages one after the other, a third
// of the progress to each of the last three. Progress steps once per tile; a cancel throws
// "Canceled by user".
void developToSrgb16(DataStorage::PixelPlane& plane, const CameraSensor::Matrix& cameraToPcs,
                     const DataStorage::raw_1d_table& toneTable, DataStorage::ProgressData* progress);

} // namespace Nurvo::Document::FileFormat
