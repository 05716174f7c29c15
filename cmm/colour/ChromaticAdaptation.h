#pragma once

#include "mat33real_t.h"
#include "sCIEXYZ.h"
#include "sCIExyY.h"

#include <QString>

// Chromatic adaptation between white points (von Kries in a cone space, Bradford by
// default), the RGB-to-XYZ matrix of a set of primaries and readable white point names.
// Pure functions in single precision; they report failure by their answer and never log.
namespace Nurvo::CMM {

// The Bradford cone response matrix.
mat33real_t BradfordConeMatrix();

// result = C^-1 * diag(C*to / C*from) * C; false (result untouched) when the cone matrix
// cannot be inverted. A null cone matrix means Bradford.
bool AdaptationMatrix(mat33real_t& result, const sCIEXYZ& fromWhite, const sCIEXYZ& toWhite,
                      const mat33real_t* cone);

// result = AdaptationMatrix(fromWhite, toWhite) * value.
bool AdaptToIlluminant(sCIEXYZ& result, const sCIEXYZ& fromWhite, const sCIEXYZ& toWhite,
                       const sCIEXYZ& value);

// m = AdaptationMatrix(XYZ of white, D50) * m.
bool AdaptMatrixToD50(mat33real_t& m, const sCIExyY& white);

// The matrix whose columns are the XYZ of the primaries scaled so that (1, 1, 1) maps onto
// the white (Y = 1); false when the primaries are degenerate.
bool BuildRGB2XYZ_TransferMatrix(mat33real_t& result, const sCIExyY& white,
                                 const sCIExyYTriple& primaries);

// Correlated colour temperature in kelvin by Robertson's isotemperature lines; 0 when the
// chromaticity lies outside the lines' span (no sign change) or the result is not positive.
double CorrelatedColourTemperature(const sCIExyY& white);

// A named white ("D65 (daylight)", "D50", "CIE illuminant A") when one lies within
// sqrt(5e-6) in xy, else "<T>K" with the correlated colour temperature, else a null string.
QString ShortIdentifyWhitePoint(const sCIExyY& white);

} // namespace Nurvo::CMM
