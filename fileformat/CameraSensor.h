#pragma once

#include "datastorage/base/MatrixDynamic.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::FileFormat {

// The camera RAW development record: the readers fill its fields while they parse a file, then
// run its steps in a fixed order; one record per load, used by one thread. It holds the
// orientation step, which the JPEG, TIFF and Radiance readers share with the RAW readers, and
// the colour calibration with the fields it reads and writes; the rest of the development
// adds its fields and steps later. Colour-indexed arrays follow the sensor's colour order
// (0 red, 1 green, 2 blue; or green, cyan, magenta, yellow); an absent matrix is 0 x 0.
class CameraSensor
{
public:
    using Chromaticity = std::pair<double, double>;
    using Matrix = MatrixDynamic<double>;

    // Turns the plane upright by its TIFF/EXIF Orientation (1 to 8): value 1 leaves the plane
    // object untouched; 2 to 8 replace it by a mirrored and/or transposed copy (5 to 8 exchange
    // width and height); any other value by an unchanged copy. Channel set, sample type and
    // profile are kept; channels of a type no instance serves stay zero.
    static void Rotate(DataStorage::PixelPlane& plane, unsigned short orientation);

    // The whole calibration of one load: the as-shot white (from asShotNeutral, else
    // asShotWhiteXY) sets cameraNeutral, whiteBalance and cameraToPcs, and the as-shot and
    // automatic whites their temperatures and tints (limited to the 16-bit fields, 65535 K at
    // most). Matrix failures leave as Nurvo::MatrixError.
    void PreTransform();
    // The white whose camera response is the neutral, found by iteration since the colour
    // matrix depends on the white.
    Chromaticity NeutralToXY(const std::vector<double>& neutral) const;
    // The XYZ-to-camera matrix for the white, blending the two calibrations linearly in
    // inverse temperature; the optional outputs receive the blended forward, reduction and
    // calibration matrices.
    Matrix FindXYZtoCamera(const Chromaticity& white, Matrix* forward = nullptr, Matrix* reduction = nullptr,
                           Matrix* calibration = nullptr) const;
    // Sets cameraNeutral, whiteBalance (the first colorCount entries) and cameraToPcs for the
    // white.
    void SetWhiteXY(const Chromaticity& white);

    float whiteBalance[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint16_t colorTempAsShot = 0;
    int16_t tintAsShot = 0;
    uint16_t colorTempAuto = 0;
    int16_t tintAuto = 0;
    uint32_t colorCount = 0;
    // Kelvin of the two calibration illuminants; the readers keep temperature1 <= temperature2.
    double temperature1 = 5000;
    double temperature2 = 5000;
    Chromaticity asShotWhiteXY{0.3324, 0.3474};
    std::vector<double> asShotNeutral;
    std::vector<double> autoNeutral;
    std::vector<double> cameraNeutral;
    Matrix cameraToPcs;
    // XYZ to camera, one row per colour channel, for illuminants 1 and 2.
    Matrix colorMatrix1;
    Matrix colorMatrix2;
    // White-balanced camera colour to PCS, three rows.
    Matrix forwardMatrix1;
    Matrix forwardMatrix2;
    Matrix cameraCalibration1;
    Matrix cameraCalibration2;
    // Used to invert a PCS-to-camera matrix of more than three rows.
    Matrix reductionMatrix1;
    Matrix reductionMatrix2;
    Matrix analogBalance;
};

} // namespace Nurvo::Document::FileFormat
