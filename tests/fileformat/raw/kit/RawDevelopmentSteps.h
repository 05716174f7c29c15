#pragma once

// Steps 5 to 17 of the RAW development, as the readers run them, over a plane the kit made: the
// tables, linearisation, then for a mosaic the demosaicing between white balancing and its
// removal, the default scale, the green fix, orientation and the output stages to 16-bit sRGB. The sensor record
// carries the levels, the white balance, cameraToPcs and the tone function.
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/RawColorSpace.h"

#include <functional>

namespace RawKit {

using DemosaicStep = std::function<void(Nurvo::DataStorage::PixelPlane&)>;

inline void developSteps(Nurvo::DataStorage::PixelPlane& plane, Nurvo::Document::FileFormat::CameraSensor& s,
                         const DemosaicStep& demosaic)
{
    using Nurvo::Document::FileFormat::CameraSensor;
    s.BuildLinearizationTable();
    s.BuildToneCurve();
    s.Linearize(plane, nullptr);
    if (demosaic) {
        CameraSensor::SetWhiteBalance(plane, s.whiteBalance, nullptr);
        demosaic(plane);
        CameraSensor::UnsetWhiteBalance(plane, s.whiteBalance, nullptr);
        if (s.defaultScaleH != 1.0f || s.defaultScaleV != 1.0f)
            CameraSensor::AdjustToScale(plane, s.defaultScaleH, s.defaultScaleV);
        s.FixGreen(plane, nullptr);
    }
    CameraSensor::Rotate(plane, s.orientation);
    CameraSensor::ConvertToProPhotoRGB(plane, s.cameraToPcs, nullptr);
    CameraSensor::SetToneCurve(plane, s.toneTable, nullptr);
    CameraSensor::ConvertFromProPhotoRGB(plane, nullptr);
    CameraSensor::SetGamma(plane, Nurvo::DataStorage::ColorSpace_sRGB::Get().GammaFunction(), nullptr);
}

} // namespace RawKit
