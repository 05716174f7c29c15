/*
 * Checks how CameraSensor turns a white point into a camera neutral, white balance factors and a
 * camera-to-PCS matrix, and how it gets back from a neutral to a white. The helpers produce whites
 * on or near the standard loci, and camera responses and forward matrices that fit them. The tests
 * fill in a sensor's matrices and calibration temperatures, call SetWhiteXY, NeutralToXY,
 * FindXYZtoCamera or PreTransform, and read the result from the return value, output arguments or
 * the sensor's fields. The main invariant is that cameraToPcs times cameraNeutral is the PCS
 * white.
 */
#include "ColourReference.h"

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/RawColorSpace.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using Nurvo::MatrixError;
using Nurvo::DataStorage::PCStoXY;
using Nurvo::DataStorage::XYtoXYZ;
using Nurvo::DataStorage::XYZtoXY;
using Nurvo::Document::FileFormat::CameraSensor;
using Matrix = Nurvo::MatrixDynamic<double>;

using namespace ColourReference;

namespace {
namespace CameraSensorColorTestFile {

// XYZ with Y = 1 for the chromaticity x = 0.3457, y = 0.3585: 0.3457 / 0.3585 gives the first
// entry and 0.2958 / 0.3585 the last.
const std::vector<double> kPcsWhite = {0.9642956764295677, 1, 0.8251046025104602};

// The chromaticity of a point of Robertson line `row` (CIE 1960 u, v), moved along the line
// by `along` in (u, v) units.
XY onRobertsonLine(double u, double v, double slope, double along = 0)
{
    // Dividing by the length of the direction (1, slope) makes the offset a true distance in u and
    // v, whatever the slope. The tint tests depend on that scale.
    const double len = std::sqrt(1 + slope * slope);
    u += along / len;
    v += along * slope / len;
    const double d = 2 * u - 8 * v + 4;
    return {3 * u / d, 2 * v / d};
}

// Published approximations of the white loci: the CIE daylight locus from 4000 K and the
// Planckian locus of Kim et al. below it; `dy` moves the white off the locus.
XY locusWhite(double t, double dy)
{
    double x, y;
    // The two loci don't quite meet, so whites jump slightly at 4000 K, which itself takes the
    // daylight branch. At 6500 K the first polynomial gives x of about 0.3128, and y follows as
    // about 0.3292.
    if (t >= 4000) {
        x = t <= 7000 ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                      : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
        y = -3 * x * x + 2.870 * x - 0.275;
    } else {
        x = -0.2661239e9 / (t * t * t) - 0.2343589e6 / (t * t) + 0.8776956e3 / t + 0.179910;
        y = t >= 2222 ? -0.9549476 * x * x * x - 1.37418593 * x * x + 2.09137015 * x - 0.16748867
                      : -1.1063814 * x * x * x - 1.34811020 * x * x + 2.18555832 * x - 0.20219683;
    }
    return {x, y + dy};
}

// The camera's response to a white: the XYZ-to-camera matrix applied to its XYZ (Y = 1).
std::vector<double> neutralOf(const Matrix& xyzToCamera, const XY& white)
{
    const auto w = xyz(white);
    // One entry per matrix row, so a 4 x 3 matrix yields a four-colour neutral. The result isn't
    // scaled to a largest entry of 1; where that matters the caller works out the scale.
    std::vector<double> n(size_t(xyzToCamera.Height()));
    for (int i = 0; i < xyzToCamera.Height(); ++i) {
        long double s = 0;
        for (int k = 0; k < 3; ++k)
            s += xyzToCamera(i, k) * w[size_t(k)];
        n[size_t(i)] = double(s);
    }
    return n;
}

// Forward matrices are normalised so that the unit camera white maps to the PCS white.
Matrix normalisedForward(Matrix f)
{
    // Each row is scaled until its sum is the matching PCS white entry, since the row sum is what
    // a camera value of all ones produces. The row 0.7, 0.2, 0.1 sums to 1 and is simply
    // multiplied by 0.9643. A row that sums to 0 can't be used.
    for (int r = 0; r < 3; ++r) {
        double sum = 0;
        for (int c = 0; c < f.Width(); ++c)
            sum += f(r, c);
        for (int c = 0; c < f.Width(); ++c)
            f(r, c) *= kPcsWhite[size_t(r)] / sum;
    }
    return f;
}

// A three-colour camera calibrated at 2850 K and 6500 K, as the CR2 reader sets it up.
void makeTwoIlluminant(CameraSensor& s)
{
    // Only the count and the temperatures are set; the colour matrices stay the caller's job, and
    // a four-colour set-up has to raise colorCount afterwards.
    s.colorCount = 3;
    s.temperature1 = 2850;
    s.temperature2 = 6500;
}

// The DNG model's neutral of the white, under the matrix that applies alone there, leads back
// to the white.
void expectWhiteBack(const CameraSensor& s, const Matrix& xyzToCamera, const XY& white)
{
    // The neutral is built from the given matrix without asking the sensor, so the round trip
    // fails if NeutralToXY picks or blends another one. Callers therefore stay outside the range
    // between the calibration temperatures unless both matrices are equal.
    const XY back = s.NeutralToXY(neutralOf(xyzToCamera, white));
    EXPECT_NEAR(back.first, white.first, 1e-6);
    EXPECT_NEAR(back.second, white.second, 1e-6);
}

// With both colour matrices equal to the identity, the blend weight has no effect and the camera's
// response to a white is simply its XYZ. Balance, calibration, forward and reduction matrices are
// left as the sensor starts with them.
void makeIdentity(CameraSensor& s)
{
    s.colorCount = 3;
    s.colorMatrix1 = identity(3);
    s.colorMatrix2 = identity(3);
}

// m1 belongs to the lower calibration temperature and m2 to the higher one. The model text is a
// trace label, except that the comparison with the DNG model looks for the one called default.
struct CanonPair
{
    const char* model;
    Matrix m1, m2;
};

const std::vector<CanonPair>& canonPairs()
{
    // Built once and kept for the whole run, so references to its entries stay valid. The order
    // matters: one test takes entry 1 by position.
    static const std::vector<CanonPair> pairs = {
        {"0x80000169",
         {{0.7064, -0.1449, -0.0503}, {-0.6904, 1.4333, 0.2817}, {-0.0821, 0.109, 0.7409}},
         {{0.6291, -0.054, -0.0976}, {-0.835, 1.6145, 0.2311}, {-0.1714, 0.1858, 0.7326}}},
        {"0x80000218",
         {{0.5309, -0.0229, -0.0336}, {-0.6241, 1.3265, 0.3337}, {-0.0817, 0.1215, 0.6664}},
         {{0.4716, 0.0603, -0.083}, {-0.7798, 1.5474, 0.248}, {-0.1496, 0.1937, 0.6651}}},
        {"0x80000408",
         {{0.7952, -0.1689, -0.0575}, {-0.3746, 1.0825, 0.3378}, {-0.0405, 0.1362, 0.612}},
         {{0.7377, -0.0742, -0.0998}, {-0.4235, 1.1981, 0.2549}, {-0.0673, 0.1918, 0.5538}}},
        {"0x02230000",
         {{0.8796, -0.377, 0.0311}, {-0.4148, 1.1362, 0.3197}, {-0.0598, 0.0982, 0.588}},
         {{0.7368, -0.2141, -0.0598}, {-0.5621, 1.3254, 0.2625}, {-0.1418, 0.1696, 0.5743}}},
        {"0x02700000",
         {{1.9754, -1.3549, 0.0792}, {0.0164, 0.8013, 0.2216}, {0.0314, 0.0224, 0.5145}},
         {{1.2177, -0.4817, -0.1069}, {-0.1612, 0.9864, 0.2049}, {-0.0098, 0.085, 0.4471}}},
        {"0x03780000",
         {{1.1125, -0.5937, 0.0355}, {-0.2979, 1.0926, 0.236}, {-0.0116, 0.0835, 0.6064}},
         {{0.9602, -0.3823, -0.0937}, {-0.2984, 1.1495, 0.1675}, {-0.0407, 0.1415, 0.5049}}},
        // The default matrix, used for both illuminants.
        {"default",
         {{1.9627, -0.6108, -0.3414}, {-0.9788, 1.9161, 0.0335}, {0.0287, -0.1407, 1.3492}},
         {{1.9627, -0.6108, -0.3414}, {-0.9788, 1.9161, 0.0335}, {0.0287, -0.1407, 1.3492}}},
    };
    return pairs;
}

const double kTemperatures[] = {2500, 2700, 3000, 3500, 4000, 4500, 5000, 5500, 6000, 6500, 7000, 8000, 10000};
const double kOffsets[] = {0, 0.01, -0.01};

// Needs a completed SetWhiteXY, which fills both fields. The product has three entries even for a
// four-colour camera, as the matrix then has four columns.
void expectMapsNeutralToPcsWhite(const CameraSensor& s)
{
    const std::vector<double> pcs = s.cameraToPcs * s.cameraNeutral;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(pcs[i], kPcsWhite[i], 1e-6) << i;
}

TEST(CameraSensorColorTest, BlendWeight)
{
    // Points of Robertson lines: 250 mired is 4000 K, 375 mired 2666.7 K, 100 mired 10000 K.
    const XY k4000 = onRobertsonLine(0.22511, 0.33439, -1.4512);
    const XY k2667 = onRobertsonLine(0.264, 0.352, -3.5814);
    const XY k10000 = onRobertsonLine(0.19032, 0.29326, -0.47888);
    // Between the 200 and 225 mired lines (below 5000 K) and between 175 and 200 (above).
    const XY below5000 = onRobertsonLine((0.21142 + 0.21807) / 2, (0.32312 + 0.32909) / 2, -1.1);
    const XY above5000 = onRobertsonLine((0.20525 + 0.21142) / 2, (0.31647 + 0.32312) / 2, -0.93);
    struct Case
    {
        const char* name;
        double t1, t2;
        XY white;
        double g; // weight of colorMatrix1
    };
    // The weight is linear in the reciprocal temperature and held to 0..1 outside the range:
    // (1/4000 - 1/6500) / (1/2850 - 1/6500) = 0.48801. With both temperatures equal that quotient
    // has a zero denominator, so the expected weight becomes a step, 1 below 5000 K and 0 above.
    const Case cases[] = {
        {"4000 K between 2850 and 6500", 2850, 6500, k4000, 0.48801},
        {"below the first", 2850, 6500, k2667, 1},
        {"above the second", 2850, 6500, k10000, 0},
        {"at the first", 4000, 6500, k4000, 1},
        {"at the second", 2850, 4000, k4000, 0},
        {"both 5000, below", 5000, 5000, below5000, 1},
        {"both 5000, above", 5000, 5000, above5000, 0},
        {"both 5000, far above", 5000, 5000, k10000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraSensor s;
        s.temperature1 = c.t1;
        s.temperature2 = c.t2;
        // The scales 1, 2 and 3, 5 make the weight readable from a single diagonal entry. For a
        // weight of 0.48801 the colour matrix has 1.51199 there and the calibration 4.02398.
        s.colorMatrix1 = identity(3);
        s.colorMatrix2 = 2.0 * identity(3);
        s.cameraCalibration1 = 3.0 * identity(3);
        s.cameraCalibration2 = 5.0 * identity(3);
        Matrix calibration;
        const Matrix m = s.FindXYZtoCamera(c.white, nullptr, nullptr, &calibration);
        // g * 1 + (1 - g) * 2 on the diagonal, nothing elsewhere.
        EXPECT_NEAR(m(0, 0), 2 - c.g, 1e-5);
        EXPECT_EQ(m(0, 1), 0.0);
        EXPECT_NEAR(calibration(2, 2), 3 * c.g + 5 * (1 - c.g), 1e-5);
    }
}

TEST(CameraSensorColorTest, OptionalMatrices)
{
    CameraSensor s;
    makeIdentity(s);
    s.temperature1 = 2850;
    s.temperature2 = 6500;
    s.colorMatrix2 = 2.0 * identity(3);
    const Matrix lone = normalisedForward(Matrix{{0.7, 0.2, 0.1}, {0.3, 0.6, 0.1}, {0.05, 0.15, 0.8}});
    const Matrix preset = 9.0 * identity(3);
    // The forward matrix goes into one slot and the other is emptied in each round. A blend weight
    // applied to it would scale it at some of these temperatures, so exact equality shows that
    // it's handed out whole.
    for (int which : {1, 2}) {
        (which == 1 ? s.forwardMatrix1 : s.forwardMatrix2) = lone;
        (which == 1 ? s.forwardMatrix2 : s.forwardMatrix1) = Matrix();
        for (double t : {2500.0, 4000.0, 5000.0, 8000.0}) {
            SCOPED_TRACE(testing::Message() << "forward " << which << " at " << t);
            Matrix forward, reduction = preset;
            s.FindXYZtoCamera(locusWhite(t, 0), &forward, &reduction);
            EXPECT_EQ(forward.Size(), lone.Size());
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(forward[i], lone[i]);
            // Neither reduction matrix present: the output is left as it was.
            EXPECT_EQ(reduction(0, 0), 9.0);
        }
    }
    // A lone forward matrix takes the forward path at every white.
    s.analogBalance = identity(3);
    // The forward path multiplies by balance and calibration, so both are needed here. The loop
    // above has left the forward matrix in slot 2 with slot 1 empty.
    s.cameraCalibration1 = identity(3);
    s.cameraCalibration2 = identity(3);
    for (double t : {2500.0, 4000.0, 8000.0}) {
        SCOPED_TRACE(t);
        s.SetWhiteXY(locusWhite(t, 0));
        expectMapsNeutralToPcsWhite(s);
    }
}

TEST(CameraSensorColorTest, IdentityCamera)
{
    CameraSensor s;
    makeIdentity(s);
    for (const std::vector<double>& n : {std::vector<double>{0.5, 0.6, 0.7}, std::vector<double>{1, 1, 1},
                                         std::vector<double>{0.9643, 1, 0.8251}}) {
        const XY got = s.NeutralToXY(n);
        const XY want = XYZtoXY(n);
        EXPECT_NEAR(got.first, want.first, 1e-12);
        EXPECT_NEAR(got.second, want.second, 1e-12);
    }
    // One entry: the PCS white, whatever the matrices.
    EXPECT_EQ(s.NeutralToXY({0.2}), PCStoXY());

    s.SetWhiteXY(PCStoXY());
    ASSERT_EQ(s.cameraNeutral.size(), 3u);
    // The largest response is already 1, so the neutral is the PCS white itself, and the balance
    // factors are the reciprocals: 1 / 0.96430 is about 1.03703 and 1 / 0.82510 about 1.21197.
    const double neutral[3] = {0.96430, 1, 0.82510};
    const double balance[3] = {1.03703, 1, 1.21197};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(s.cameraNeutral[i], neutral[i], 5e-6) << i;
        EXPECT_NEAR(s.whiteBalance[i], balance[i], 5e-6) << i;
    }
    EXPECT_EQ(s.whiteBalance[3], 1.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(s.cameraToPcs(r, c), r == c ? 1.0 : 0.0, 1e-12);

    // The floor: a largest entry of exactly 1 is not rescaled, a tiny one becomes 0.001.
    CameraSensor dim;
    makeIdentity(dim);
    // The third response is 1e-7 * 0.8251, far below the floor, so the neutral takes 0.001 and the
    // balance factor stops at 1 / 0.001 = 1000.
    dim.colorMatrix1 = Matrix{{1, 0, 0}, {0, 1, 0}, {0, 0, 1e-7}};
    dim.colorMatrix2 = dim.colorMatrix1;
    dim.SetWhiteXY(PCStoXY());
    EXPECT_NEAR(dim.cameraNeutral[0], 0.9642956764295677, 1e-15);
    EXPECT_EQ(dim.cameraNeutral[1], 1.0);
    EXPECT_EQ(dim.cameraNeutral[2], 0.001);
    EXPECT_FLOAT_EQ(dim.whiteBalance[2], 1000.0f);
}

TEST(CameraSensorColorTest, PreTransformTemperaturesAndTints)
{
    // Robertson's 200 mired line: 5000 K anywhere on it; moving along it sets the tint
    // (-3000 per unit).
    const double u = 0.21142, v = 0.32312, slope = -1.0182;
    struct Case
    {
        const char* name;
        std::vector<double> asShotNeutral;
        XY asShotWhiteXY;
        int temperature, tint;
    };
    // A neutral that isn't empty outranks asShotWhiteXY, which is 0.3, 0.3 in those rows to show
    // if it were used. The tint is -3000 times the distance along the line, rounded to the nearest
    // integer: a distance of -(2.5 + 1e-7) / 3000 gives 2.5000001 and so 3, while (2.5 - 1e-4) /
    // 3000 gives -2.4999 and so -2.
    const Case cases[] = {
        {"one-entry neutral is the PCS white", {0.5}, {0.3, 0.3}, 5001, 10},
        {"no neutral takes asShotWhiteXY", {}, {0.3324, 0.3474}, 5502, 10},
        {"neutral through the identity", {0.9643, 1, 0.8251}, {0.3, 0.3}, 5001, 10},
        {"tint just past 2.5", {}, onRobertsonLine(u, v, slope, -(2.5 + 1e-7) / 3000), 5000, 3},
        {"tint just past -2.5", {}, onRobertsonLine(u, v, slope, (2.5 + 1e-7) / 3000), 5000, -3},
        {"tint just short of -2.5", {}, onRobertsonLine(u, v, slope, (2.5 - 1e-4) / 3000), 5000, -2},
        {"very blue white", {}, {0.2, 0.2}, 65535, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraSensor s;
        makeIdentity(s);
        s.asShotNeutral = c.asShotNeutral;
        s.asShotWhiteXY = c.asShotWhiteXY;
        s.colorTempAuto = 1234;
        s.tintAuto = -7;
        s.PreTransform();
        EXPECT_EQ(s.colorTempAsShot, c.temperature);
        // For the very blue white only the temperature is compared, so the tint in that row has no
        // effect.
        if (c.temperature != 65535) {
            EXPECT_EQ(s.tintAsShot, c.tint);
        }
        // An empty automatic neutral leaves the automatic fields alone.
        EXPECT_EQ(s.colorTempAuto, 1234);
        EXPECT_EQ(s.tintAuto, -7);
    }

    CameraSensor s;
    makeIdentity(s);
    s.autoNeutral = {0.9643, 1, 0.8251};
    s.PreTransform();
    EXPECT_EQ(s.colorTempAuto, 5001);
    EXPECT_EQ(s.tintAuto, 10);
    // Running it again gives the same record.
    const float wb0 = s.whiteBalance[0];
    // PreTransform must not build on its earlier output, for instance by scaling the balance a
    // second time. The 5502 K comes from the white the sensor starts with, as no as-shot value is
    // set here.
    s.PreTransform();
    EXPECT_EQ(s.whiteBalance[0], wb0);
    EXPECT_EQ(s.colorTempAsShot, 5502);
}

TEST(CameraSensorColorTest, Failures)
{
    const Matrix singular{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
    struct Case
    {
        const char* name;
        std::function<void(CameraSensor&)> setUp;
        std::function<void(CameraSensor&)> call;
        const char* error;
    };
    const auto preTransform = [](CameraSensor& s) { s.PreTransform(); };
    // Each case starts from the identity camera and changes only what the error needs. The text
    // tells which matrix operation met the fault: a missing colorMatrix1 fails in a product from
    // PreTransform but in the inversion from NeutralToXY.
    const Case cases[] = {
        {"no colorMatrix1", [](CameraSensor& s) { s.colorMatrix1 = Matrix(); }, preTransform, "Matrix operator* error"},
        {"no colorMatrix1, from a neutral", [](CameraSensor& s) { s.colorMatrix1 = Matrix(); },
         [](CameraSensor& s) { s.NeutralToXY({1, 1, 1}); }, "Matrix Invert error"},
        {"neutral of four for three rows", [](CameraSensor&) {},
         [](CameraSensor& s) { s.NeutralToXY({1, 1, 1, 1}); }, "Matrix operator* error"},
        {"colorCount beyond the rows", [](CameraSensor& s) { s.colorCount = 4; }, preTransform,
         "Matrix operator* error"},
        {"singular colour matrix, from a neutral",
         [&](CameraSensor& s) { s.colorMatrix1 = s.colorMatrix2 = singular; },
         [](CameraSensor& s) { s.NeutralToXY({1, 1, 1}); }, "Matrix Invert3by3 error"},
        {"singular colour matrix", [&](CameraSensor& s) { s.colorMatrix1 = s.colorMatrix2 = singular; },
         preTransform, "Matrix Invert3by3 error"},
        {"colorMatrix2 missing and blended",
         [](CameraSensor& s) {
             // The as-shot white of about 5502 K lies between these temperatures and gives
             // colorMatrix1 a weight of about 0.14, so the empty colorMatrix2 has to be added and
             // the sum fails.
             s.temperature1 = 2850;
             s.temperature2 = 6500;
             s.colorMatrix2 = Matrix();
         },
         preTransform, "Matrix operator+ error"},
        {"forward path without analog balance",
         [](CameraSensor& s) {
             // One forward matrix is enough to choose the forward path; calibration is supplied so
             // that the absent balance is the only fault.
             s.forwardMatrix1 = identity(3);
             s.cameraCalibration1 = s.cameraCalibration2 = identity(3);
         },
         preTransform, "Matrix operator* error"},
        {"forward path with a 4 x 4 analog balance",
         [](CameraSensor& s) {
             s.forwardMatrix1 = identity(3);
             s.analogBalance = identity(4);
             s.cameraCalibration1 = s.cameraCalibration2 = identity(3);
         },
         preTransform, "Matrix operator* error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraSensor s;
        makeIdentity(s);
        c.setUp(s);
        EXPECT_EQ(errorOf([&] { c.call(s); }), c.error);
    }
}

// Whites where one matrix applies alone give their neutral back through NeutralToXY, and the
// camera-to-PCS matrix equals the DNG model's m * Bradford(white -> PCS) * CM^-1, m the largest
// response of the camera to the white.
TEST(CameraSensorColorTest, CanonMatricesAgainstTheDngModel)
{
    for (const CanonPair& pair : canonPairs()) {
        const bool equal = std::string(pair.model) == "default";
        for (double t : kTemperatures) {
            // Between the temperatures a blend would apply, but the reference uses one matrix.
            // Five of the 13 temperatures remain: 2500, 2700, 7000, 8000 and 10000 K. The default
            // pair is the same at any weight and is tested at all 13.
            if (!equal && t >= 2850 && t <= 6500)
                continue;
            for (double dy : kOffsets) {
                SCOPED_TRACE(testing::Message() << pair.model << " " << t << " K, dy " << dy);
                CameraSensor s;
                makeTwoIlluminant(s);
                s.colorMatrix1 = pair.m1;
                s.colorMatrix2 = pair.m2;
                const XY white = locusWhite(t, dy);
                const Matrix& cm = t < 2850 ? pair.m1 : pair.m2;
                expectWhiteBack(s, cm, white);
                const std::vector<double> neutral = neutralOf(cm, white);

                s.SetWhiteXY(white);
                expectMapsNeutralToPcsWhite(s);
                // The camera neutral is the response n divided by its largest entry m, so the
                // matrix carries the factor m to cancel it: m * Bradford * CM^-1 * (n / m) is the
                // Bradford matrix applied to the white's XYZ, which is the PCS white.
                long double m = 0;
                for (double n : neutral)
                    m = std::max<long double>(m, n);
                const L3 want = mul(bradford(white, PCStoXY()), inverse(toL3(cm)));
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(s.cameraToPcs(r, c), double(m * want[r][c]), 1e-9) << r << ", " << c;
            }
        }
    }
}

// For every white, every configuration maps the camera neutral onto the PCS white.
TEST(CameraSensorColorTest, NeutralMapsToThePcsWhite)
{
    // A four-colour camera (green, cyan, magenta, yellow) seen as mixtures of an RGB camera.
    const Matrix mix{{0, 1, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};
    const Matrix mix2{{0.05, 0.9, 0.05}, {0, 0.55, 0.45}, {0.5, 0.05, 0.45}, {0.45, 0.55, 0}};
    const CanonPair& canon = canonPairs()[1];
    struct Config
    {
        const char* name;
        std::function<void(CameraSensor&)> setUp;
    };
    const Config configs[] = {
        {"three colours", [&](CameraSensor& s) {
             s.colorMatrix1 = canon.m1;
             s.colorMatrix2 = canon.m2;
         }},
        {"three colours, forward matrices, balance and calibration", [&](CameraSensor& s) {
             s.colorMatrix1 = canon.m1;
             s.colorMatrix2 = canon.m2;
             s.forwardMatrix1 = normalisedForward(Matrix{{0.72, 0.15, 0.13}, {0.28, 0.7, 0.02}, {0.02, 0.12, 0.86}});
             s.forwardMatrix2 = normalisedForward(Matrix{{0.68, 0.2, 0.12}, {0.25, 0.73, 0.02}, {0.01, 0.1, 0.89}});
             s.analogBalance = Matrix::AsDiagonal({1.1, 1, 0.9});
             s.cameraCalibration1 = Matrix{{1.02, 0.01, 0}, {0, 0.98, 0.02}, {0.01, 0, 1.01}};
             s.cameraCalibration2 = Matrix{{1.01, 0, 0.01}, {0.02, 0.99, 0}, {0, 0.01, 1.03}};
         }},
        {"four colours, pseudo-inverse", [&](CameraSensor& s) {
             s.colorCount = 4;
             s.colorMatrix1 = mix * canon.m1;
             s.colorMatrix2 = mix2 * canon.m2;
         }},
        {"four colours, reduction matrices", [&](CameraSensor& s) {
             s.colorCount = 4;
             s.colorMatrix1 = mix * canon.m1;
             s.colorMatrix2 = mix2 * canon.m2;
             // A reduction matrix is 3 x 4 and brings the four colours down to three, so its
             // product with the 4 x 3 colour matrix is square and can be inverted.
             s.reductionMatrix1 = mix.Transpose();
             s.reductionMatrix2 = Matrix{{0, 0.2, 0.8, 0.1}, {0.9, 0.1, 0, 0.1}, {0, 0.7, 0.2, 0.2}};
         }},
        {"four colours, forward matrices, balance and calibration", [&](CameraSensor& s) {
             s.colorCount = 4;
             s.colorMatrix1 = mix * canon.m1;
             s.colorMatrix2 = mix2 * canon.m2;
             s.forwardMatrix1 = normalisedForward(Matrix{{0.3, 0.1, 0.4, 0.2}, {0.5, 0.2, 0.1, 0.2}, {0.05, 0.5, 0.4, 0.05}});
             s.forwardMatrix2 = normalisedForward(Matrix{{0.25, 0.15, 0.4, 0.2}, {0.5, 0.25, 0.05, 0.2}, {0.1, 0.45, 0.4, 0.05}});
             // Balance and calibration must have the size of colorCount, here 4, for the products
             // to exist.
             s.analogBalance = Matrix::AsDiagonal({1.05, 0.95, 1, 1.1});
             s.cameraCalibration1 = Matrix::AsDiagonal({1.02, 0.99, 1, 0.97});
             s.cameraCalibration2 = Matrix::AsDiagonal({1.01, 1, 0.98, 1.02});
         }},
    };
    for (const Config& config : configs) {
        for (double t : kTemperatures)
            for (double dy : kOffsets) {
                SCOPED_TRACE(testing::Message() << config.name << " at " << t << " K, dy " << dy);
                CameraSensor s;
                // Has to come before the configuration's own set-up: it writes colorCount = 3,
                // which would otherwise undo the 4 of the four-colour cameras.
                makeTwoIlluminant(s);
                config.setUp(s);
                s.SetWhiteXY(locusWhite(t, dy));
                ASSERT_EQ(s.cameraNeutral.size(), size_t(s.colorCount));
                for (double n : s.cameraNeutral)
                    ASSERT_GT(n, 0.001); // the floor would break the identity below
                expectMapsNeutralToPcsWhite(s);
                // And the as-shot path: the neutral of the white leads back to it.
                if (t < 2850 || t > 6500)
                    expectWhiteBack(s, t < 2850 ? s.colorMatrix1 : s.colorMatrix2, locusWhite(t, dy));
            }
    }
}

}  // namespace CameraSensorColorTestFile
} // namespace
