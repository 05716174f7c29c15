/*
 * Finds the correlated colour temperature and tint of a chromaticity by Robertson's method: it
 * walks the table of isotherms until the point lies between two neighbours, then interpolates
 * between them. The temperature comes from the position between the lines, the tint from the
 * distance along them.
 */
#include "fileformat/raw/RawTemperature.h"

#include <cmath>

namespace Nurvo::DataStorage {

namespace {

// One isotherm: its reciprocal temperature (1000000 / kelvin), the point where it crosses the
// Planckian locus, and its slope there.
struct IsoTemperature
{
    double mired, u, v, slope;
};

// Robertson's lines in CIE 1960 (u, v). Row 19 keeps u = 0.24702, not the published 0.24792,
// so that the temperatures and tints of RAW files stay those this development reports; the
// colour engine keeps the published table for its own use.
const IsoTemperature kLines[31] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.3047},   {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.1874, 0.28668, -0.40955},
    {90, 0.1888, 0.28997, -0.44278},   {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.2401, 0.34308, -2.0637},   {325, 0.24702, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.264, 0.352, -3.5814},      {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.3132, 0.35968, -15.628},   {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.77},
    {600, 0.33724, 0.36051, -116.45},
};

} // namespace

void RawTemperature::Set_xy_coord(const std::pair<double, double>& xy)
{
    const double d = 1.5 - xy.first + 6.0 * xy.second;
    const double u = 2.0 * xy.first / d;
    const double v = 3.0 * xy.second / d;

    double lastDt = 0, lastDu = 0, lastDv = 0;
    double dt = 0, du = 0, dv = 0;
    int index = 1;
    for (;; ++index) {
        const IsoTemperature& line = kLines[index];
        // (du, dv) is the unit vector along the line and dt the signed distance from it; while dt
        // is positive, the point lies towards higher mired values and the walk goes on.
        const double len = std::sqrt(1.0 + line.slope * line.slope);
        du = 1.0 / len;
        dv = line.slope / len;
        dt = (v - line.v) * du - (u - line.u) * dv;
        // The negated test also stops on NaN.
        if (!(dt > 0.0) || index == 30)
            break;
        lastDt = dt;
        lastDu = du;
        lastDv = dv;
    }

    const double dtClamped = dt < 0.0 ? dt : 0.0;
    // The weight of the previous line: distances of 0.003 and -0.001 give 0.25, so between 200 and
    // 225 mired the result is 218.75, about 4571 K. A stop at the first line has no previous
    // distance and takes 10 mired, 100000 K; a point beyond the last line gets weight 0 and 600
    // mired, about 1667 K.
    const double f = index == 1 ? 0.0 : -dtClamped / (lastDt - dtClamped);
    const IsoTemperature& a = kLines[index - 1];
    const IsoTemperature& b = kLines[index];
    temperature = 1000000.0 / (a.mired * f + b.mired * (1.0 - f));

    const double uu = u - (a.u * f + b.u * (1.0 - f));
    const double vv = v - (a.v * f + b.v * (1.0 - f));
    du = du * (1.0 - f) + lastDu * f;
    dv = dv * (1.0 - f) + lastDv * f;
    // The blend of two unit vectors is shorter than one, so it is normalised before it measures a
    // distance.
    const double len = std::sqrt(du * du + dv * dv);
    du /= len;
    dv /= len;
    // The direction runs towards greater u and smaller v, so the negative factor makes tints above
    // the locus positive: 0.01 above it along the line gives 30.
    tint = (uu * du + vv * dv) * -3000.0;
}

} // namespace Nurvo::DataStorage
