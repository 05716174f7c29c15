#pragma once

// The RAW test kit's reference development, in double precision from the published maths:
// (s - black) / white, camera colour to the PCS by the given matrix, ROMM RGB and sRGB, the
// tone function, the sRGB encoding and truncation to 16 bits. Shared by the RAW reader tests and
// the benchmarks. The two spaces use their matrices as the ICC profiles print them, to four
// decimals (ROMM; the IEC 61966-2-1 primaries adapted to D50 by Bradford), scaled so that RGB
// white is the PCS white: those are the matrices of the development, and the exact primaries
// differ from them by up to 7e-5, which shows as several 16-bit steps in dark colours.
#include "../ColourReference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace RawKit {

using Rgb16 = std::array<uint16_t, 3>;
using Tone = std::function<double(double)>;

inline double clipUnit(double v)
{
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

// Linear light of a raw sample.
inline double linearOf(double sample, double black, double white)
{
    return std::max((sample - black) / white, 0.0);
}

inline double encodeSrgb(double v)
{
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

inline uint16_t to16(double v)
{
    return uint16_t(clipUnit(v) * 65535.0);
}

inline ColourReference::L3 whiteScaled(ColourReference::L3 m)
{
    const auto w = ColourReference::xyz(ColourReference::kPcsWhiteXY);
    for (int r = 0; r < 3; ++r) {
        const long double sum = m[r][0] + m[r][1] + m[r][2];
        for (int c = 0; c < 3; ++c)
            m[r][c] *= w[std::size_t(r)] / sum;
    }
    return m;
}

inline ColourReference::L3 proPhotoToPcs()
{
    return whiteScaled({{{0.7977L, 0.1352L, 0.0313L}, {0.2880L, 0.7119L, 0.0001L}, {0.0L, 0.0L, 0.8249L}}});
}

inline ColourReference::L3 sRgbToPcs()
{
    return whiteScaled({{{0.4361L, 0.3851L, 0.1431L}, {0.2225L, 0.7169L, 0.0606L}, {0.0139L, 0.0971L, 0.7141L}}});
}

// A linear camera colour (three or four channels) developed to 16-bit sRGB.
inline Rgb16 develop(const std::vector<double>& camera, const Nurvo::MatrixDynamic<double>& cameraToPcs,
                     const Tone& tone)
{
    std::array<long double, 3> pcs{};
    for (int r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < camera.size(); ++c)
            pcs[std::size_t(r)] += cameraToPcs(r, int(c)) * camera[c];
    using ColourReference::inverse, ColourReference::mul, ColourReference::transform;
    auto proPhoto = transform(inverse(proPhotoToPcs()), pcs);
    for (auto& v : proPhoto)
        v = tone(clipUnit(double(v)));
    const auto srgb = transform(mul(inverse(sRgbToPcs()), proPhotoToPcs()), proPhoto);
    Rgb16 out{};
    for (std::size_t k = 0; k < 3; ++k)
        out[k] = to16(encodeSrgb(clipUnit(double(srgb[k]))));
    return out;
}

} // namespace RawKit
