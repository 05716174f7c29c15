#pragma once

#include "base/MatrixDynamic.h"

#include <utility>
#include <vector>

namespace Nurvo::DataStorage {

class raw_1d_function;

// A working colour space of the RAW development: its linear RGB to and from the profile
// connection space (XYZ, white (0.3457, 0.3585)) and its encoding. Spaces are single instances,
// read-only once made.
class RawColorSpace
{
public:
    virtual ~RawColorSpace() = default;
    virtual const raw_1d_function& GammaFunction() const = 0;
    // The bytes of an ICC profile of the space; they live as long as the process. The base has
    // none: size 0, data null, false.
    virtual bool ICCProfile(unsigned int& size, const unsigned char*& data) const;

    const MatrixDynamic<double>& MatrixToPCS() const { return matrixToPCS; }
    const MatrixDynamic<double>& MatrixFromPCS() const { return matrixFromPCS; }
    // Rescales the rows of M so that RGB (1, 1, 1) lands exactly on the PCS white, and keeps
    // the inverse beside it.
    void SetMatrixToPCS(const MatrixDynamic<double>& M);

private:
    MatrixDynamic<double> matrixToPCS;
    MatrixDynamic<double> matrixFromPCS;
};

// sRGB primaries (IEC 61966-2-1) adapted to D50, with the sRGB transfer function.
class ColorSpace_sRGB : public RawColorSpace
{
public:
    static const RawColorSpace& Get();
    const raw_1d_function& GammaFunction() const override;
    bool ICCProfile(unsigned int& size, const unsigned char*& data) const override;

private:
    ColorSpace_sRGB();
};

// ROMM (ProPhoto) RGB, D50, with the 1.8 encoding.
class ColorSpace_ProPhoto : public RawColorSpace
{
public:
    static const RawColorSpace& Get();
    const raw_1d_function& GammaFunction() const override;
    bool ICCProfile(unsigned int& size, const unsigned char*& data) const override;

private:
    ColorSpace_ProPhoto();
};

// x and y are limited to [1e-6, 0.999999] and their sum to 0.999999; Y is 1.
std::vector<double> XYtoXYZ(const std::pair<double, double>& xy);
// The PCS white for a colour whose X + Y + Z is not positive.
std::pair<double, double> XYZtoXY(const std::vector<double>& xyz);
std::pair<double, double> PCStoXY();
std::vector<double> PCStoXYZ();
// Bradford (von Kries in cone space) from colours seen under white1 to those under white2;
// each cone factor is kept within [0.1, 10].
MatrixDynamic<double> MapWhiteMatrix(const std::pair<double, double>& white1, const std::pair<double, double>& white2);

} // namespace Nurvo::DataStorage
