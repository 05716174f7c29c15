/*
 * Turns an RGB space's colorants and encoding into conversions to and from the XYZ connection
 * space and into ICC profile bytes, and converts between chromaticities, XYZ and white points. The
 * two space constructors pass their colorants through SetMatrixToPCS, which matches them to the
 * connection-space white; the profile builder later reads that matrix and the encoding back.
 * Spaces and profile bytes are function-local statics made on first request, so callers may keep
 * the references and pointers without owning them.
 */
#include "fileformat/raw/RawColorSpace.h"

#include "fileformat/raw/RawToneFunction.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <mutex>

namespace Nurvo::DataStorage {

namespace {

using Matrix = MatrixDynamic<double>;

// A version 2.1 display profile of a space, made by the colour engine from the space's matrix
// and its encoding (the TRC is the encoding's inverse, sampled); empty on failure.
QByteArray BuildProfile(const RawColorSpace& space, const QString& description)
{
    const Matrix& m = space.MatrixToPCS();
    const std::vector<double> white = PCStoXYZ();
    CMM::sCIExyY w;
    w.Set(CMM::sCIEXYZ{float(white[0]), float(white[1]), float(white[2])});
    w.Y = 1.0f;

    CMM::cGammaTable curves[3];
    const raw_1d_function& encoding = space.GammaFunction();
    constexpr int kEntries = 1024;
    curves[0].table.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        // Entry i holds the linear value of the encoded value i / 1023. The clamp keeps the cast
        // in range: 1.0 gives 65535.5, which truncates to 65535.
        const double v = std::clamp(encoding.EvaluateInverse(double(i) / (kEntries - 1)), 0.0, 1.0);
        curves[0].table[size_t(i)] = uint16_t(v * 65535.0 + 0.5);
    }
    // Taken once the table is full and before the copies, so that all three curves carry the same
    // checksum.
    curves[0].crc = curves[0].CalcCrc32();
    curves[1] = curves[0];
    curves[2] = curves[0];

    CMM::cProfile::ptr_t profile = CMM::cProfile::CreateRGB(&w, nullptr, curves);
    if (!profile)
        return {};
    profile->version = 0x02100000;
    profile->SetTag(CMM::Sig::desc, description);
    // Column c of the matrix is the XYZ of primary c at full value, so each column becomes one
    // colorant tag and the three add up to the white.
    const CMM::icTagSignature colorants[3] = {CMM::Sig::rXYZ, CMM::Sig::gXYZ, CMM::Sig::bXYZ};
    for (int c = 0; c < 3; ++c)
        profile->SetTag(colorants[c], CMM::sCIEXYZ{float(m(0, c)), float(m(1, c)), float(m(2, c))});
    QBuffer buffer;
    if (!profile->Save(buffer))
        return {};
    return buffer.data();
}

// Builds a profile once, even when several threads ask together, and then hands out pointers into
// bytes that are not changed again. A build that returns nothing is kept too, so later calls
// report false without trying again; one that throws leaves the flag unset and the next call
// repeats it.
struct ProfileBytes
{
    std::once_flag once;
    QByteArray bytes;

    bool Get(const RawColorSpace& space, const char* description, unsigned int& size, const unsigned char*& data)
    {
        std::call_once(once, [&] { bytes = BuildProfile(space, QString::fromLatin1(description)); });
        size = unsigned(bytes.size());
        data = bytes.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(bytes.constData());
        return !bytes.isEmpty();
    }
};

double clampTo(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

bool RawColorSpace::ICCProfile(unsigned int& size, const unsigned char*& data) const
{
    size = 0;
    data = nullptr;
    return false;
}

void RawColorSpace::SetMatrixToPCS(const Matrix& M)
{
    // The product is the row sums of M, the XYZ that M gives white; none may be zero, as each
    // divides below. The first ProPhoto row sums to 0.9642 against a white X of about 0.9643, so
    // it is scaled by about 1.0001. The inverse is taken from the scaled matrix, so the two
    // members stay a pair.
    const std::vector<double> w1 = M * std::vector<double>{1.0, 1.0, 1.0};
    const std::vector<double> w2 = PCStoXYZ();
    matrixToPCS = Matrix::AsDiagonal({w2[0] / w1[0], w2[1] / w1[1], w2[2] / w1[2]}) * M;
    matrixFromPCS = Invert(matrixToPCS);
}

ColorSpace_sRGB::ColorSpace_sRGB()
{
    SetMatrixToPCS(Matrix{{0.4361, 0.3851, 0.1431}, {0.2225, 0.7169, 0.0606}, {0.0139, 0.0971, 0.7141}});
}

const RawColorSpace& ColorSpace_sRGB::Get()
{
    static const ColorSpace_sRGB instance;
    return instance;
}

const raw_1d_function& ColorSpace_sRGB::GammaFunction() const
{
    return raw_function_GammaEncode_sRGB::Get();
}

bool ColorSpace_sRGB::ICCProfile(unsigned int& size, const unsigned char*& data) const
{
    static ProfileBytes profile;
    return profile.Get(*this, "sRGB IEC61966-2.1", size, data);
}

ColorSpace_ProPhoto::ColorSpace_ProPhoto()
{
    SetMatrixToPCS(Matrix{{0.7977, 0.1352, 0.0313}, {0.2880, 0.7119, 0.0001}, {0.0, 0.0, 0.8249}});
}

const RawColorSpace& ColorSpace_ProPhoto::Get()
{
    static const ColorSpace_ProPhoto instance;
    return instance;
}

const raw_1d_function& ColorSpace_ProPhoto::GammaFunction() const
{
    return raw_function_GammaEncode_1_8::Get();
}

bool ColorSpace_ProPhoto::ICCProfile(unsigned int& size, const unsigned char*& data) const
{
    static ProfileBytes profile;
    return profile.Get(*this, "ProPhoto RGB", size, data);
}

std::vector<double> XYtoXYZ(const std::pair<double, double>& xy)
{
    double x = clampTo(xy.first, 1e-6, 0.999999);
    double y = clampTo(xy.second, 1e-6, 0.999999);
    // Scaling both keeps their ratio and leaves Z positive: (0.8, 0.4) sums to 1.2 and becomes
    // about (0.666666, 0.333333). The lower limit on y above keeps the division below away from
    // zero.
    if (x + y > 0.999999) {
        const double scale = 0.999999 / (x + y);
        x *= scale;
        y *= scale;
    }
    return {x / y, 1.0, (1.0 - x - y) / y};
}

std::pair<double, double> XYZtoXY(const std::vector<double>& xyz)
{
    // A vector of fewer than three values counts as a sum of 0, and a NaN sum fails the test as
    // well; both give the white.
    const double s = xyz.size() >= 3 ? xyz[0] + xyz[1] + xyz[2] : 0.0;
    if (s > 0.0)
        return {xyz[0] / s, xyz[1] / s};
    return PCStoXY();
}

std::pair<double, double> PCStoXY()
{
    return {0.3457, 0.3585};
}

std::vector<double> PCStoXYZ()
{
    return XYtoXYZ(PCStoXY());
}

Matrix MapWhiteMatrix(const std::pair<double, double>& white1, const std::pair<double, double>& white2)
{
    const Matrix bradford{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
    std::vector<double> w1 = bradford * XYtoXYZ(white1);
    std::vector<double> w2 = bradford * XYtoXYZ(white2);
    // A cone that does not respond to white1 has no ratio and keeps 10, the upper limit of the
    // others.
    std::vector<double> r(3, 10.0);
    for (size_t i = 0; i < 3; ++i) {
        w1[i] = std::max(w1[i], 0.0);
        w2[i] = std::max(w2[i], 0.0);
        if (w1[i] > 0.0)
            r[i] = clampTo(w2[i] / w1[i], 0.1, 10.0);
    }
    return Invert(bradford) * Matrix::AsDiagonal(r) * bradford;
}

} // namespace Nurvo::DataStorage
