#pragma once

#include "fileformat/raw/dng/DngFileStruct.h"

#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::FileFormat {

// A hue/saturation map or look table applied to a float ProPhoto RGB plane: each pixel to hue,
// saturation and value, the table's shift and scales interpolated there, and back. A table
// with fewer than two saturation divisions, or fewer entries than its divisions, is not applied.
class ProcessingHueSatMap
{
public:
    ProcessingHueSatMap(unsigned hueDivisions, unsigned satDivisions, unsigned valDivisions,
                        const std::vector<DngFileStruct::HSBModify>& table);

    // Red, green and blue of every pixel; other channels are untouched.
    void Apply(DataStorage::PixelPlane& plane) const;
    // One pixel in place.
    void processPoint(float& red, float& green, float& blue) const;

private:
    unsigned h_, s_, v_;
    float hueScale_, satScale_, valScale_;
    const std::vector<DngFileStruct::HSBModify>& table_;
};

} // namespace Nurvo::Document::FileFormat
