#pragma once

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::FileFormat {

// The camera RAW development record. For now it holds only the orientation step, which the
// JPEG, TIFF and Radiance readers share with the RAW readers; the development adds its fields
// and steps later.
class CameraSensor
{
public:
    // Turns the plane upright by its TIFF/EXIF Orientation (1 to 8): value 1 leaves the plane
    // object untouched; 2 to 8 replace it by a mirrored and/or transposed copy (5 to 8 exchange
    // width and height); any other value by an unchanged copy. Channel set, sample type and
    // profile are kept; channels of a type no instance serves stay zero.
    static void Rotate(DataStorage::PixelPlane& plane, unsigned short orientation);
};

} // namespace Nurvo::Document::FileFormat
