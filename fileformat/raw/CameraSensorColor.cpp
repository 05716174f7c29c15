// The colour calibration of the camera sensor record: the DNG colour model's two colour
// matrices blended by the white's temperature, with optional forward, reduction and
// calibration matrices and the analog balance.
#include "CameraSensor.h"

#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawTemperature.h"

#include <cmath>
#include <limits>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

using Matrix = CameraSensor::Matrix;

bool isPresent(const Matrix& m)
{
    return m.Width() != 0 && m.Height() != 0;
}

// g = 1 takes the first, g = 0 the second; no fall-back for an absent one.
Matrix blend(const Matrix& m1, const Matrix& m2, double g)
{
    if (g >= 1.0)
        return m1;
    if (g <= 0.0)
        return m2;
    return g * m1 + (1.0 - g) * m2;
}

// The matrix of a pair that is present, blended when both are; null when neither is.
bool blendPresent(const Matrix& m1, const Matrix& m2, double g, Matrix& result)
{
    const bool has1 = isPresent(m1), has2 = isPresent(m2);
    if (has1 && has2)
        result = blend(m1, m2, g);
    else if (has1)
        result = m1;
    else if (has2)
        result = m2;
    return has1 || has2;
}

double largestEntry(const std::vector<double>& v)
{
    double m = v.empty() ? 0.0 : v[0];
    for (double e : v)
        if (e > m)
            m = e;
    return m;
}

// Halves away from zero, limited to the field's range; NaN gives 0 (no undefined conversion).
template <class I>
I roundToField(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::trunc(v < 0.0 ? v - 0.5 : v + 0.5);
    if (r <= double(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    if (r >= double(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return I(r);
}

} // namespace

Matrix CameraSensor::FindXYZtoCamera(const Chromaticity& white, Matrix* forward, Matrix* reduction,
                                     Matrix* calibration) const
{
    RawTemperature t;
    t.Set_xy_coord(white);
    double g;
    if (t.temperature <= temperature1)
        g = 1.0;
    else if (t.temperature >= temperature2)
        g = 0.0;
    else // linear in inverse temperature (mired)
        g = (1.0 / t.temperature - 1.0 / temperature2) / (1.0 / temperature1 - 1.0 / temperature2);

    Matrix color = isPresent(colorMatrix1) ? blend(colorMatrix1, colorMatrix2, g) : Matrix();
    if (forward)
        blendPresent(forwardMatrix1, forwardMatrix2, g, *forward);
    if (reduction)
        blendPresent(reductionMatrix1, reductionMatrix2, g, *reduction);
    if (calibration)
        *calibration = blend(cameraCalibration1, cameraCalibration2, g);
    return color;
}

CameraSensor::Chromaticity CameraSensor::NeutralToXY(const std::vector<double>& neutral) const
{
    if (neutral.size() == 1)
        return PCStoXY();
    Chromaticity last = PCStoXY();
    for (int pass = 0; pass < 30; ++pass) {
        const Matrix xyzToCamera = FindXYZtoCamera(last);
        Chromaticity next = XYZtoXY(Invert(xyzToCamera) * neutral);
        const float change = float(std::fabs(next.first - last.first)) + float(std::fabs(next.second - last.second));
        if (change < 1e-7f)
            return next;
        // A last pass that still moves settles between the two estimates.
        if (pass == 29)
            next = {(next.first + last.first) * 0.5, (next.second + last.second) * 0.5};
        last = next;
    }
    return last;
}

void CameraSensor::SetWhiteXY(const Chromaticity& white)
{
    Matrix forward, reduction, calibration;
    const Matrix colorMatrix = FindXYZtoCamera(white, &forward, &reduction, &calibration);

    cameraNeutral = colorMatrix * XYtoXYZ(white);
    // The per-channel loop below indexes the neutral and the four multipliers by colorCount:
    // a count the matrix does not have is a size mismatch, not a reason to read past the end.
    if (colorCount > cameraNeutral.size() || colorCount > 4)
        throw MatrixError("Matrix operator* error");
    const double m = largestEntry(cameraNeutral);
    const double scale = (m == 0.0 || m == 1.0) ? 1.0 : 1.0 / m;
    for (uint32_t i = 0; i < colorCount; ++i) {
        double v = cameraNeutral[i] * scale;
        // The negated lower test also sends NaN to the floor.
        v = !(v >= 0.001) ? 0.001 : (v > 1.0 ? 1.0 : v);
        cameraNeutral[i] = v;
        whiteBalance[i] = float(1.0 / v);
    }

    if (!forward.IsEmpty()) {
        const Matrix individualToReference = Invert(analogBalance * calibration);
        const std::vector<double> referenceNeutral = individualToReference * cameraNeutral;
        cameraToPcs = forward * Invert(Matrix::AsDiagonal(referenceNeutral)) * individualToReference;
        return;
    }
    // PCS colours adapted to the scene white, then seen by the camera; scaled so that the
    // camera's largest response to the PCS white is 1.
    Matrix pcsToCamera = colorMatrix * MapWhiteMatrix(PCStoXY(), white);
    const double top = largestEntry(pcsToCamera * PCStoXYZ());
    if (top != 0.0)
        pcsToCamera = (1.0 / top) * pcsToCamera;
    cameraToPcs = Invert(pcsToCamera, reduction);
}

void CameraSensor::PreTransform()
{
    const Chromaticity white = asShotNeutral.empty() ? asShotWhiteXY : NeutralToXY(asShotNeutral);
    SetWhiteXY(white);

    RawTemperature asShot;
    asShot.Set_xy_coord(white);
    colorTempAsShot = roundToField<uint16_t>(asShot.temperature);
    tintAsShot = roundToField<int16_t>(asShot.tint);

    if (!autoNeutral.empty()) {
        RawTemperature automatic;
        automatic.Set_xy_coord(NeutralToXY(autoNeutral));
        colorTempAuto = roundToField<uint16_t>(automatic.temperature);
        tintAuto = roundToField<int16_t>(automatic.tint);
    }
}

} // namespace Nurvo::Document::FileFormat
