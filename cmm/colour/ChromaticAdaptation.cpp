/*
 * Builds matrices that carry XYZ colours from one white to another, and puts names to whites.
 * AdaptationMatrix does the adaptation work; AdaptToIlluminant applies its matrix to one colour
 * and AdaptMatrixToD50 folds it into an existing matrix. BuildRGB2XYZ_TransferMatrix stands apart
 * and solves for the strengths of the primaries. ShortIdentifyWhitePoint first searches a list of
 * known whites and falls back on CorrelatedColourTemperature, which interpolates in the constant
 * Robertson table.
 */
#include "ChromaticAdaptation.h"

#include <cmath>
#include <vector>

namespace Nurvo::CMM {

namespace {

struct NamedWhite
{
    QString name;
    float x;
    float y;
};

// Robertson's isotemperature lines: reciprocal temperature (mired), u, v and slope, as
// published in Wyszecki and Stiles, Color Science (1982), table 1(3.11).
struct IsoTemperatureLine
{
    double mired;
    double u;
    double v;
    double slope;
};

// Rows must stay in order of rising mired, because the search looks for a sign change between
// neighbours and interpolates across it. The loop in CorrelatedColourTemperature repeats the count
// of 31.
const IsoTemperatureLine kRobertson[31] = {
    {0, 0.18006, 0.26352, -0.24341},    {10, 0.18066, 0.26589, -0.25479},
    {20, 0.18133, 0.26846, -0.26876},   {30, 0.18208, 0.27119, -0.28539},
    {40, 0.18293, 0.27407, -0.30470},   {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},   {70, 0.18611, 0.28342, -0.37915},
    {80, 0.18740, 0.28668, -0.40955},   {90, 0.18880, 0.28997, -0.44278},
    {100, 0.19032, 0.29326, -0.47888},  {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471},  {175, 0.20525, 0.31647, -0.84901},
    {200, 0.21142, 0.32312, -1.0182},   {225, 0.21807, 0.32909, -1.2168},
    {250, 0.22511, 0.33439, -1.4512},   {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},   {325, 0.24792, 0.34655, -2.4681},
    {350, 0.25591, 0.34951, -2.9641},   {375, 0.26400, 0.35200, -3.5814},
    {400, 0.27218, 0.35407, -4.3633},   {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},   {475, 0.29685, 0.35823, -8.5955},
    {500, 0.30505, 0.35907, -11.324},   {525, 0.31320, 0.35968, -15.628},
    {550, 0.32129, 0.36011, -23.325},   {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

float Dot(const float* row, const sCIEXYZ& v)
{
    return row[0] * v.X + row[1] * v.Y + row[2] * v.Z;
}

} // namespace

mat33real_t BradfordConeMatrix()
{
    mat33real_t c;
    // Each row sums to about 1, so XYZ (1, 1, 1) gives nearly equal responses in all three cones.
    const float m[3][3] = {{0.8951f, 0.2664f, -0.1614f},
                           {-0.7502f, 1.7135f, 0.0367f},
                           {0.0389f, -0.0685f, 1.0296f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c.m[i][j] = m[i][j];
    return c;
}

bool AdaptationMatrix(mat33real_t& result, const sCIEXYZ& from, const sCIEXYZ& to,
                      const mat33real_t* cone)
{
    const mat33real_t c = cone ? *cone : BradfordConeMatrix();
    mat33real_t inverse;
    if (!c.InverseTo(inverse))
        return false;
    // One gain for each cone, the response to the new white over that to the old. Equal whites
    // give gains of 1 and so the identity, up to rounding.
    mat33real_t gain = mat33real_t::Diagonal(Dot(c.m[0], to) / Dot(c.m[0], from),
                                             Dot(c.m[1], to) / Dot(c.m[1], from),
                                             Dot(c.m[2], to) / Dot(c.m[2], from));
    // Read from the right: XYZ to cone responses, scaling, then back to XYZ.
    result = inverse * (gain * c);
    return true;
}

bool AdaptToIlluminant(sCIEXYZ& result, const sCIEXYZ& from, const sCIEXYZ& to,
                       const sCIEXYZ& value)
{
    mat33real_t m;
    if (!AdaptationMatrix(m, from, to, nullptr))
        return false;
    result = m * value;
    return true;
}

bool AdaptMatrixToD50(mat33real_t& m, const sCIExyY& white)
{
    sCIEXYZ w;
    w.Set(white);
    mat33real_t a;
    if (!AdaptationMatrix(a, w, kD50XYZ, nullptr))
        return false;
    // Multiplied from the left, so the adaptation acts on the XYZ that m produces.
    m = a * m;
    return true;
}

bool BuildRGB2XYZ_TransferMatrix(mat33real_t& result, const sCIExyY& white,
                                 const sCIExyYTriple& p)
{
    mat33real_t prim;
    const sCIExyY* cols[3] = {&p.red, &p.green, &p.blue};
    for (int j = 0; j < 3; ++j) {
        prim.m[0][j] = cols[j]->x;
        prim.m[1][j] = cols[j]->y;
        // The three chromaticities add up to 1, so z follows from the other two: a red at (0.64,
        // 0.33) has z = 0.03.
        prim.m[2][j] = 1.0f - cols[j]->x - cols[j]->y;
    }
    mat33real_t inverse;
    if (!prim.InverseTo(inverse))
        return false;
    vec3real_t w;
    // The white as XYZ with Y = 1: (0.3127, 0.3290) gives about (0.9505, 1, 1.0891).
    w[0] = white.x / white.y;
    w[1] = 1.0f;
    w[2] = (1.0f - white.x - white.y) / white.y;
    // Solves prim * s = w, so that the columns scaled by s add up to the white.
    vec3real_t s = inverse * w;
    result = prim * mat33real_t::Diagonal(s[0], s[1], s[2]);
    return true;
}

double CorrelatedColourTemperature(const sCIExyY& white)
{
    const double x = white.x;
    const double y = white.y;
    // Common denominator for turning xy into the CIE 1960 u, v coordinates in which the table is
    // given.
    const double d = 6.0 * y - x + 1.5;
    const double u = 2.0 * x / d;
    const double v = 3.0 * y / d;
    double previous = 0.0;
    for (int i = 0; i < 31; ++i) {
        const IsoTemperatureLine& line = kRobertson[i];
        // Signed distance of the point from the isotemperature line; its sign tells on which side
        // the point lies.
        double t = ((v - line.v) - (u - line.u) * line.slope) / std::sqrt(1.0 + line.slope * line.slope);
        if (i > 0 && previous / t < 0.0) {
            const IsoTemperatureLine& before = kRobertson[i - 1];
            // Weighted by the two distances: 0.002 at 150 mired and -0.003 at 175 give 150 + 25 *
            // 0.4 = 160 mired, which is 6250 K.
            double mired = before.mired + (line.mired - before.mired) * previous / (previous - t);
            double kelvin = 1e6 / mired;
            return kelvin > 0.0 ? kelvin : 0.0;
        }
        previous = t;
    }
    return 0.0;
}

QString ShortIdentifyWhitePoint(const sCIExyY& white)
{
    // Rebuilt on every call: the function stays free of shared state.
    std::vector<NamedWhite> table;
    // Three fixed entries and 110 daylight ones, k = 40..149.
    table.reserve(113);
    table.push_back({QStringLiteral("CIE illuminant A"), 0.4476f, 0.4074f});
    table.push_back({QStringLiteral("CIE illuminant C"), 0.3101f, 0.3162f});
    table.push_back({QStringLiteral("D65 (daylight)"), 0.3127f, 0.3291f});
    for (int k = 40; k <= 149; ++k) {
        sCIExyY d;
        d.SetWhitePointFromTemp(100 * k);
        table.push_back({QStringLiteral("D%1").arg(k), d.x, d.y});
    }
    // The first entry within the radius wins, not the nearest, so the order of the table matters:
    // a white at (0.3127, 0.3290) is reported as "D65 (daylight)" before the generated "D65" is
    // reached.
    for (const NamedWhite& w : table) {
        float dx = white.x - w.x;
        float dy = white.y - w.y;
        if (dx * dx + dy * dy <= 5e-6f)
            return w.name;
    }
    double kelvin = CorrelatedColourTemperature(white);
    // Rounded to whole kelvin: 6503.7 reads "6504K".
    if (kelvin > 0.0)
        return QString::number(std::floor(kelvin + 0.5), 'f', 0) + QLatin1Char('K');
    return QString();
}

} // namespace Nurvo::CMM
