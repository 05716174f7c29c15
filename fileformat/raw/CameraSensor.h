#pragma once

#include "base/MatrixDynamic.h"
#include "fileformat/raw/RawToneTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
class raw_1d_function;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

class PContainerNode;
template <class T>
struct RGBstruct;
template <class T>
struct LabStruct;

// The camera RAW development record: the readers fill its fields while they
// parse a file, then run its steps in a fixed order; one record per load, used
// by one thread. It holds the orientation step, which the JPEG, TIFF and
// Radiance readers share with the RAW readers. Colour-indexed arrays follow the
// sensor's colour order (0 red, 1 green, 2 blue; or green, cyan, magenta,
// yellow); an absent matrix is 0 x 0. Steps that fail throw FileFormatError (a
// cancel: "Canceled by user") or Nurvo::MatrixError.
class CameraSensor
{
public:
    using Chromaticity = std::pair<double, double>;
    using Matrix = MatrixDynamic<double>;

    // The defaults; toneFunction is the shared default tone curve, toneTable
    // unsampled (zeros).
    CameraSensor();
    CameraSensor(const CameraSensor&) = delete;
    CameraSensor& operator=(const CameraSensor&) = delete;

    // The lowest bin at which the count from below reaches total / 256; 0 when
    // none does.
    static unsigned int GetMinimum(const std::vector<unsigned int>& histogram, unsigned int total);
    // The highest bin (never 0 or 1) at which the count from the top reaches
    // total / 256; 0 for a total of 0 or fewer than 3 bins, the last bin when
    // none does.
    static unsigned int GetMaximum(const std::vector<unsigned int>& histogram, unsigned int total);
    // 65536 entries from the camera's curve (its last value repeated) or the
    // identity, over whiteLevel; a white level of 0 is a damaged file.
    void BuildLinearizationTable();
    // Ends a sensor read that found `read` of the `needed` rows (or samples) of the image:
    // none is a damaged file ("Damaged file!"), fewer clears dataComplete, so the load keeps
    // the part read and warns that the rest is missing.
    void NoteDataRead(uint64_t read, uint64_t needed);
    // Samples toneFunction into toneTable.
    void BuildToneCurve();
    // Replaces the colour channels of a 16-bit or float plane by max(lut[s] -
    // black, 0) as float; other sample types are left alone. Float samples
    // interpolate between the two entries around them, NaN counts as 0; colours
    // without a black level count black 0.
    void Linearize(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Bicubic resampling of the colour and alpha channels to the size times the
    // scales.
    static void AdjustToScale(DataStorage::PixelPlane& plane, float scaleH, float scaleV);

    // Colour channel k of a float plane times factors[k] (Set) or over it (Unset); a plane of
    // more than four colours is left alone.
    static void SetWhiteBalance(DataStorage::PixelPlane& plane, const float* factors,
                                DataStorage::ProgressData* progress);
    static void UnsetWhiteBalance(DataStorage::PixelPlane& plane, const float* factors,
                                  DataStorage::ProgressData* progress);
    // The response of each colour to the top 256th of its histogram, over the strongest one; a
    // level under its black counts as no response, and with none anywhere every colour gets 1.
    std::vector<double> GetAutoWhiteBalance(const std::vector<std::vector<unsigned int>>& histograms,
                                            const std::vector<unsigned short>& blackLevels) const;
    // The colour index of a CFAPattern tag code: RGB (0 red, 1 green, 2 blue, 3 a second green)
    // and four-colour (3 cyan, 4 magenta, 5 yellow, anything else green); codes wrap.
    static int CfaRgb(int code);
    static int CfaGcmy(int code);
    // Re-phases cfaPattern to the active area's origin by topMargin and leftMargin, in the
    // layout the flags say (6 x 6, staggered 4 x 4, else 2 x 8).
    void MovingMosaic();

    // The demosaicing steps: every site of a mosaic, its raw value in the channel of its colour,
    // gets all colours, in place; alpha is left alone. DeMosaic takes a Bayer mosaic of red,
    // green and blue and leaves planes under 8 rows or 2 columns unchanged; the pattern is in
    // the 2 x 8 layout.
    static void DeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                         DataStorage::ProgressData* progress);
    // The green, cyan, magenta and yellow of a four-colour mosaic, two colours a row, from a
    // luminance and two smoothed colour differences; planes under 2 columns are unchanged.
    static void GCMYDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                             DataStorage::ProgressData* progress);

    // The mosaic steps of the development, for a mosaicType other than 0: white balance, the
    // demosaicing the type chooses with cfaPattern, the balance undone, the default scales
    // (when not both 1) and FixGreen.
    void DevelopMosaic(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The development of a raw plane whose matrices are in place, from the linearisation table
    // to 16-bit sRGB: linearisation, PreTransform, DevelopMosaic, the orientation and the output
    // stages with the sRGB encoding.
    void Develop(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // Brightens green of pixels whose r^2 + g^2 + b^2 exceeds 1.5 and pulls them towards a
    // bright neutral in ProPhoto RGB; planes without red, green and blue are left alone.
    void FixGreen(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // Turns the plane upright by its TIFF/EXIF Orientation (1 to 8): value 1
    // leaves the plane object untouched; 2 to 8 replace it by a mirrored and/or
    // transposed copy (5 to 8 exchange width and height); any other value by an
    // unchanged copy. Channel set, sample type and profile are kept; channels of
    // a type no instance serves stay zero.
    static void Rotate(DataStorage::PixelPlane& plane, unsigned short orientation);

    // The output stages, in this order: camera colour (three, or four colours into RGB with
    // alpha) to linear ProPhoto RGB, unclipped; the tone table on every colour over [0, 1],
    // alpha 1; ProPhoto to linear sRGB clipped to [0, 1]; the encoding to 16 bits, alpha
    // 65535. Planes of more than four colours pass the first stage unchanged.
    static void ConvertToProPhotoRGB(DataStorage::PixelPlane& plane, const Matrix& cameraToPcs,
                                     DataStorage::ProgressData* progress);
    static void SetToneCurve(DataStorage::PixelPlane& plane, const DataStorage::raw_1d_table& table,
                             DataStorage::ProgressData* progress);
    static void ConvertFromProPhotoRGB(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    static void SetGamma(DataStorage::PixelPlane& plane, const DataStorage::raw_1d_function& encoding,
                         DataStorage::ProgressData* progress);
    // One 16-bit sRGB colour to CIE Lab (D65) and back; the way back saturates to 16 bits.
    static void RGBtoLAB(LabStruct<float>& lab, const RGBstruct<unsigned short>& rgb);
    static void LABtoRGB(RGBstruct<unsigned short>& rgb, const LabStruct<float>& lab);

    // The development record, container "TMP" / "FILTER_Raw" under the node: the shot, the
    // sensor and the white balance; with the development, also the tone curve (sampled first
    // when no step has sampled it), the colour matrices, the temperatures and the automatic
    // white. Entries already there are replaced by name.
    void SetRawMetaData(PContainerNode& node, bool withDevelopment);

    // The whole calibration of one load: the as-shot white (from asShotNeutral,
    // else asShotWhiteXY) sets cameraNeutral, whiteBalance and cameraToPcs, and
    // the as-shot and automatic whites their temperatures and tints (limited to
    // the 16-bit fields, 65535 K at most). Matrix failures leave as
    // Nurvo::MatrixError.
    void PreTransform();
    // The white whose camera response is the neutral, found by iteration since
    // the colour matrix depends on the white.
    Chromaticity NeutralToXY(const std::vector<double>& neutral) const;
    // The XYZ-to-camera matrix for the white, blending the two calibrations
    // linearly in inverse temperature; the optional outputs receive the blended
    // forward, reduction and calibration matrices.
    Matrix FindXYZtoCamera(const Chromaticity& white, Matrix* forward = nullptr, Matrix* reduction = nullptr,
                           Matrix* calibration = nullptr) const;
    // Sets cameraNeutral, whiteBalance (the first colorCount entries) and
    // cameraToPcs for the white.
    void SetWhiteXY(const Chromaticity& white);

    uint16_t orientation = 1;
    uint32_t bitsPerSample = 0;
    float whiteBalance[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint16_t colorTempAsShot = 0;
    int16_t tintAsShot = 0;
    uint16_t colorTempAuto = 0;
    int16_t tintAuto = 0;
    float exposureTime = 0;
    uint32_t iso = 0;
    float focalLength = 0;
    float apertureValue = 0;
    float fNumber = 0;
    uint32_t shutterCount = 0;
    uint32_t rawWidth = 64;
    uint32_t rawHeight = 64;
    // The stored image around the active area.
    uint32_t topMargin = 0;
    uint32_t leftMargin = 0;
    uint32_t rightMargin = 0;
    uint32_t bottomMargin = 0;
    QString model;
    QString make;
    QString artist;
    QString copyright;
    uint32_t modelId = 0;
    // False once a sensor read ended before the image did (NoteDataRead).
    bool dataComplete = true;
    bool fourColors = false;
    uint32_t colorCount = 0;
    bool cfa6x6 = false;
    bool exrLayout = false;
    // Kelvin of the two calibration illuminants; the readers keep temperature1 <=
    // temperature2.
    double temperature1 = 5000;
    double temperature2 = 5000;
    double baselineExposure = 0;
    double baselineGain = 1.0;
    float defaultScaleH = 1.0f;
    float defaultScaleV = 1.0f;
    uint32_t whiteLevel = 0;
    uint16_t colorimetricReference = 0;
    QByteArray cfaPattern;
    uint32_t cfaRows = 0;
    uint32_t cfaCols = 0;
    // 1 rectangular sites, 2 staggered.
    uint32_t cfaLayout = 1;
    // 0 full colour, 1 four colours, 2 staggered, 3 EXR, 4 6 x 6, 5 2 x 2 RGB.
    uint32_t mosaicType = 0;
    QList<float> lensInfo;
    Chromaticity asShotWhiteXY{0.3324, 0.3474};
    std::vector<std::vector<uint32_t>> histograms;
    std::vector<uint16_t> blackLevels;
    std::vector<double> asShotNeutral;
    std::vector<double> autoNeutral;
    std::vector<double> cameraNeutral;
    std::vector<float> linearizationLut;
    std::vector<uint32_t> defaultCropOrigin;
    std::vector<uint32_t> defaultCropSize;
    std::vector<uint32_t> linearizationTable;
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
    // Not owned: a shared function or one the reader keeps alive while it is
    // sampled.
    const DataStorage::raw_1d_function* toneFunction;
    DataStorage::raw_1d_table toneTable;
};

} // namespace Nurvo::Document::FileFormat
