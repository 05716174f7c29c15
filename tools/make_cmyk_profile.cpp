// Writes the built-in CMYK printer profile (resources/profile/cmyk.icc) through the engine's
// own profile writer:
//   make_cmyk_profile <output path>
//
// The printing condition is a small physical model, not a measurement: four inks on coated
// paper, each ink a filter over three broad bands (the linear sRGB primaries, D50-adapted),
// overprints multiplying, a dot gain on every ink and a first-surface reflection that keeps
// the deepest black above zero. Device-to-PCS tables sample the model; PCS-to-device tables
// invert it with grey component replacement and a total ink limit, clipping out-of-gamut
// colours to the nearest reproducible one (smallest CIE76 difference); the gamut table marks
// colours the inversion cannot reach. Version 2.1, PCS Lab, media-relative colorimetry; the
// perceptual and saturation tables equal the colorimetric ones.
#include "cmm/profile/ICCSignatures.h"
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"
#include "cmm/colour/sCIELab.h"
#include "cmm/colour/sCIEXYZ.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using namespace Nurvo::CMM;

namespace {

using Vec3 = std::array<double, 3>;
using Ink = std::array<double, 4>;

// Grid points of the tables.
constexpr int kDeviceGrid = 11; // CMYK -> Lab, lut16
constexpr int kPCSGrid = 21;    // Lab -> CMYK and gamut, lut8

constexpr double kTotalInkLimit = 3.0;
constexpr double kDotGain = 0.30;        // extra coverage at 50 % is kDotGain / 4
constexpr double kSurface = 0.012;       // first-surface reflection
constexpr Vec3 kPaper = {0.90, 0.905, 0.915};
// Band reflectance factor of each ink at full coverage (red, green, blue bands).
constexpr std::array<Vec3, 4> kInk = {{
    {0.10, 0.52, 0.84}, // cyan
    {0.82, 0.11, 0.42}, // magenta
    {0.95, 0.86, 0.07}, // yellow
    {0.025, 0.025, 0.027}, // black
}};
// Linear sRGB to XYZ, adapted to D50 (Bradford).
constexpr double kBandToXYZ[3][3] = {
    {0.4360747, 0.3850649, 0.1430804},
    {0.2225045, 0.7168786, 0.0606169},
    {0.0139322, 0.0971045, 0.7141733},
};
constexpr Vec3 kD50 = {0.9642, 1.0, 0.8249};

Vec3 BandsToXYZ(const Vec3& r)
{
    Vec3 xyz{};
    for (int i = 0; i < 3; ++i)
        xyz[i] = kBandToXYZ[i][0] * r[0] + kBandToXYZ[i][1] * r[1] + kBandToXYZ[i][2] * r[2];
    return xyz;
}

// Absolute XYZ of an ink combination (coverages 0..1).
Vec3 ModelXYZ(const Ink& ink)
{
    Vec3 r = kPaper;
    for (int b = 0; b < 3; ++b) {
        double t = 1.0;
        for (int i = 0; i < 4; ++i) {
            const double c = std::clamp(ink[size_t(i)], 0.0, 1.0);
            const double effective = c + kDotGain * c * (1.0 - c);
            t *= 1.0 - effective + effective * kInk[size_t(i)][size_t(b)];
        }
        r[size_t(b)] = kSurface + (kPaper[size_t(b)] - kSurface) * t;
    }
    return BandsToXYZ(r);
}

const Vec3& PaperXYZ()
{
    static const Vec3 white = ModelXYZ({0, 0, 0, 0});
    return white;
}

double LabF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

// Media-relative Lab: the paper is the PCS white.
Vec3 ModelLab(const Ink& ink)
{
    const Vec3 abs = ModelXYZ(ink);
    const Vec3& paper = PaperXYZ();
    const double fx = LabF(abs[0] / paper[0]);
    const double fy = LabF(abs[1] / paper[1]);
    const double fz = LabF(abs[2] / paper[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Distance2(const Vec3& a, const Vec3& b)
{
    double d = 0.0;
    for (int i = 0; i < 3; ++i)
        d += (a[size_t(i)] - b[size_t(i)]) * (a[size_t(i)] - b[size_t(i)]);
    return d;
}

// Keeps CMY within 0..1 and under the ink limit left by K.
void Project(Vec3& cmy, double k)
{
    for (double& v : cmy)
        v = std::clamp(v, 0.0, 1.0);
    const double room = kTotalInkLimit - k;
    const double sum = cmy[0] + cmy[1] + cmy[2];
    if (sum > room && sum > 0.0)
        for (double& v : cmy)
            v *= room / sum;
}

bool Solve3(double a[3][3], const Vec3& rhs, Vec3& x)
{
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
        - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (std::fabs(det) < 1e-18)
        return false;
    for (int c = 0; c < 3; ++c) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = j == c ? rhs[size_t(i)] : a[i][j];
        x[size_t(c)] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
            / det;
    }
    return true;
}

// CMY for a fixed K whose Lab lies nearest the target: projected Levenberg-Marquardt.
Vec3 SolveCMY(const Vec3& target, double k, Vec3 cmy)
{
    Project(cmy, k);
    auto lab = [&](const Vec3& v) { return ModelLab({v[0], v[1], v[2], k}); };
    Vec3 current = lab(cmy);
    double error = Distance2(current, target);
    double lambda = 1e-3;
    for (int iteration = 0; iteration < 100 && error > 1e-10; ++iteration) {
        double jac[3][3];
        for (int j = 0; j < 3; ++j) {
            Vec3 probe = cmy;
            const double h = probe[size_t(j)] > 0.5 ? -1e-5 : 1e-5;
            probe[size_t(j)] += h;
            const Vec3 moved = ModelLab({probe[0], probe[1], probe[2], k});
            for (int i = 0; i < 3; ++i)
                jac[i][j] = (moved[size_t(i)] - current[size_t(i)]) / h;
        }
        // (J^T J + lambda diag) step = J^T residual
        double normal[3][3];
        Vec3 gradient{};
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                double s = 0.0;
                for (int i = 0; i < 3; ++i)
                    s += jac[i][a] * jac[i][b];
                normal[a][b] = s;
            }
            for (int i = 0; i < 3; ++i)
                gradient[size_t(a)] += jac[i][a] * (target[size_t(i)] - current[size_t(i)]);
        }
        bool improved = false;
        for (int attempt = 0; attempt < 12 && !improved; ++attempt) {
            double damped[3][3];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    damped[a][b] = normal[a][b] + (a == b ? lambda * (normal[a][a] + 1e-9) : 0.0);
            Vec3 step;
            if (!Solve3(damped, gradient, step)) {
                lambda *= 10.0;
                continue;
            }
            Vec3 next = {cmy[0] + step[0], cmy[1] + step[1], cmy[2] + step[2]};
            Project(next, k);
            const Vec3 nextLab = lab(next);
            const double nextError = Distance2(nextLab, target);
            if (nextError < error) {
                cmy = next;
                current = nextLab;
                error = nextError;
                lambda = std::max(lambda * 0.3, 1e-7);
                improved = true;
            } else {
                lambda *= 10.0;
            }
        }
        if (!improved)
            break;
    }
    return cmy;
}

Vec3 BestCMY(const Vec3& target, double k, const Vec3& hint)
{
    const Vec3 seeds[] = {hint, {0.5, 0.5, 0.5}, {0.1, 0.1, 0.1}, {0.9, 0.9, 0.9}};
    Vec3 best = hint;
    double bestError = -1.0;
    for (const Vec3& seed : seeds) {
        const Vec3 cmy = SolveCMY(target, k, seed);
        const double e = Distance2(ModelLab({cmy[0], cmy[1], cmy[2], k}), target);
        if (bestError < 0.0 || e < bestError - 1e-9) {
            best = cmy;
            bestError = e;
        }
    }
    return best;
}

// Black generation: K replaces the grey component beyond a third of full coverage.
double BlackFor(double grey)
{
    const double t = std::clamp((grey - 0.33) / 0.67, 0.0, 1.0);
    return std::pow(t, 1.15);
}

// The inverse of the model at a Lab target: CMYK and the remaining CIE76 difference.
Ink Separate(const Vec3& target, Vec3& hint, double& deltaE)
{
    const Vec3 cmy0 = BestCMY(target, 0.0, hint);
    const double k = BlackFor(std::min({cmy0[0], cmy0[1], cmy0[2]}));
    Vec3 cmy = BestCMY(target, k, cmy0);
    Ink ink = {cmy[0], cmy[1], cmy[2], k};
    deltaE = std::sqrt(Distance2(ModelLab(ink), target));
    // Where the black-generated separation cannot reach a colour that CMY alone reaches
    // (deep saturated shadows), keep the better of the two.
    const double deltaE0 = std::sqrt(Distance2(ModelLab({cmy0[0], cmy0[1], cmy0[2], 0.0}), target));
    if (deltaE0 + 0.5 < deltaE) {
        ink = {cmy0[0], cmy0[1], cmy0[2], 0.0};
        deltaE = deltaE0;
        cmy = cmy0;
    }
    hint = cmy;
    return ink;
}

uint16_t Word(double v01)
{
    const double v = std::clamp(v01, 0.0, 1.0) * 65535.0 + 0.5;
    return uint16_t(v);
}

void LabToV2Words(const Vec3& lab, uint16_t* out)
{
    sCIELab v;
    v.L = float(lab[0]);
    v.a = float(lab[1]);
    v.b = float(lab[2]);
    v.ToFixed(out);
}

cLUT DeviceToPCS()
{
    cLUT lut(kDeviceGrid, 4, 3, false);
    std::vector<uint16_t>& table = lut.GridTable();
    size_t at = 0;
    const double step = 1.0 / double(kDeviceGrid - 1);
    for (int c = 0; c < kDeviceGrid; ++c)
        for (int m = 0; m < kDeviceGrid; ++m)
            for (int y = 0; y < kDeviceGrid; ++y)
                for (int k = 0; k < kDeviceGrid; ++k) {
                    LabToV2Words(ModelLab({c * step, m * step, y * step, k * step}), &table[at]);
                    at += 3;
                }
    lut.SetTagType(Sig::lut16Type);
    return lut;
}

// The Lab of node i along an 8-bit Lab axis: L 0..100, a and b -128..127.
Vec3 NodeLab(int l, int a, int b)
{
    const double s = 255.0 / double(kPCSGrid - 1);
    return {100.0 * l / double(kPCSGrid - 1), a * s - 128.0, b * s - 128.0};
}

void PCSTables(cLUT& toDevice, cLUT& gamut)
{
    toDevice = cLUT(kPCSGrid, 3, 4, false);
    gamut = cLUT(kPCSGrid, 3, 1, false);
    std::vector<uint16_t>& device = toDevice.GridTable();
    std::vector<uint16_t>& marks = gamut.GridTable();
    size_t node = 0;
    for (int l = 0; l < kPCSGrid; ++l) {
        Vec3 hint = {0.5, 0.5, 0.5};
        for (int a = 0; a < kPCSGrid; ++a)
            for (int b = 0; b < kPCSGrid; ++b, ++node) {
                double deltaE = 0.0;
                const Ink ink = Separate(NodeLab(l, a, b), hint, deltaE);
                for (int i = 0; i < 4; ++i)
                    device[node * 4 + size_t(i)] = Word(ink[size_t(i)]);
                // In gamut within 2 CIE76 units; beyond that the distance, 4 steps per unit.
                marks[node] = deltaE <= 2.0 ? 0 : uint16_t(std::min(255.0, std::round(deltaE * 4.0)) * 257.0);
            }
    }
    toDevice.SetTagType(Sig::lut8Type);
    gamut.SetTagType(Sig::lut8Type);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cmyk_profile <output.icc>\n");
        return 2;
    }
    cProfile::ptr_t p(new cProfile);
    p->version = 0x02100000;
    p->deviceClass = Sig::Printer;
    p->colorSpace = Sig::CMYK;
    p->pcs = Sig::Lab;
    p->renderingIntent = 0;
    // A fixed date keeps the file the same from run to run.
    p->created = QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0));
    p->SetTag(Sig::desc, QStringLiteral("Nurvo coated CMYK"));
    p->SetTag(Sig::cprt, QStringLiteral("Copyright Nurvo, www.nurvo.com"));
    const Vec3& paper = PaperXYZ();
    p->SetTag(Sig::wtpt, sCIEXYZ{float(paper[0]), float(paper[1]), float(paper[2])});

    const cLUT toPCS = DeviceToPCS();
    cLUT toDevice, gamut;
    PCSTables(toDevice, gamut);
    for (icTagSignature tag : {Sig::A2B0, Sig::A2B1, Sig::A2B2})
        p->SetTag(tag, toPCS);
    for (icTagSignature tag : {Sig::B2A0, Sig::B2A1, Sig::B2A2})
        p->SetTag(tag, toDevice);
    p->SetTag(Sig::gamt, gamut);

    QBuffer buffer;
    if (!p->Save(buffer)) {
        std::fprintf(stderr, "make_cmyk_profile: the profile could not be written\n");
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(buffer.data()) != buffer.data().size()) {
        std::fprintf(stderr, "make_cmyk_profile: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %lld bytes\n", argv[1], static_cast<long long>(buffer.data().size()));
    return 0;
}
