/*
 * Takes a plane of raw sensor samples to finished 16-bit sRGB, each step changing the same plane
 * in turn. Develop builds the tables, linearises, lets DevelopMosaic rebuild the missing colours,
 * rotates the picture and then converts the colours. The order matters: the later stages expect
 * float samples with the black already subtracted.
 */
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "CameraSensor.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/OutputStages_p.h"

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

void CameraSensor::DevelopMosaic(PixelPlane& plane, ProgressData* progress)
{
    // A plane without a mosaic also skips the scaling and the green step below.
    if (mosaicType == 0)
        return;
    const ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setComplexity(0.1);
    // The white balance is on for the demosaicing only; the matching call below gets the same
    // factors.
    SetWhiteBalance(plane, whiteBalance, progress);
    helper.setComplexity(0.6);
    switch (mosaicType) {
    case 1:
        GCMYDeMosaic(plane, cfaPattern, progress);
        break;
    case 2: // staggered sites, turned upright afterwards
        FujiDeMosaic(plane, cfaPattern, progress);
        Turn45(plane, progress);
        break;
    case 3: // EXR pairs, stored like the staggered sites
        FujiDeMosaicEXR(plane, cfaPattern, progress);
        Turn45(plane, progress);
        break;
    case 4: // the 6 x 6 pattern
        FujiDeMosaic6x6(plane, cfaPattern, progress);
        break;
    case 5:
        DeMosaic(plane, cfaPattern, progress);
        break;
    default:
        // No reader sets another value; the plane stays a mosaic.
        break;
    }
    helper.setComplexity(0.1);
    UnsetWhiteBalance(plane, whiteBalance, progress);
    if (defaultScaleH != 1.0f || defaultScaleV != 1.0f)
        AdjustToScale(plane, defaultScaleH, defaultScaleV);
    helper.setComplexity(0.2);
    FixGreen(plane, progress);
}

void CameraSensor::Develop(PixelPlane& plane, ProgressData* progress)
{
    const ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    // Throws on a white level of 0, before any sample has been changed.
    BuildLinearizationTable();
    BuildToneCurve();
    helper.setComplexity(0.1);
    Linearize(plane, progress);
    PreTransform();
    helper.setComplexity(0.5);
    DevelopMosaic(plane, progress);
    Rotate(plane, orientation);
    helper.setComplexity(0.1);
    ConvertToProPhotoRGB(plane, cameraToPcs, progress);
    // The shares add up to 1: 0.1 + 0.5 + 0.1, and 0.1 for each of the three steps in here.
    developProPhotoToSrgb16(plane, toneTable, progress, 0.1);
}

} // namespace Nurvo::Document::FileFormat
