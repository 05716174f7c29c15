#pragma once

// Kit DNG files of a scene for the DNG format's tests and benchmark: a layout's mosaic (or full
// colour, or grey) of a grey-true camera, integer or float samples, with the profile tags the
// caller adds.
#include "kit/DngWriter.h"
#include "kit/RawScene.h"

#include <cstring>

namespace RawKit {

// Four responses, green, cyan, magenta and yellow, equal for greys.
inline Nurvo::MatrixDynamic<double> greyTrueFourColourCamera()
{
    const Colour w = greyXYZ(1);
    return {{0.2 / w[0], 0.7, 0.1 / w[2]},
            {0.1 / w[0], 0.5, 0.4 / w[2]},
            {0.5 / w[0], 0.1, 0.4 / w[2]},
            {0.45 / w[0], 0.5, 0.05 / w[2]}};
}

inline float halfValue(quint16 h)
{
    const int e = (h >> 10) & 0x1F, m = h & 0x3FF;
    const float v = e == 0 ? std::ldexp(float(m), -24) : std::ldexp(float(m | 0x400), e - 25);
    return h & 0x8000 ? -v : v;
}

// What a float sample of `bits` reads back as.
inline double storedFloat(double v, int bits)
{
    if (bits == 16)
        return halfValue(halfOf(float(v)));
    if (bits == 24) {
        const quint32 f24 = float24Of(float(v));
        if ((f24 & 0x7FFFFF) == 0)
            return 0;
        const quint32 x = (f24 & 0x800000) << 8 | (((f24 >> 16) & 0x7F) - 63 + 127) << 23 | (f24 & 0xFFFF) << 7;
        float f;
        std::memcpy(&f, &x, 4);
        return f;
    }
    return float(v);
}

// The natural cubic spline through the knots (second derivative 0 at both ends), constant
// outside them, solved here by the tridiagonal system in double.
inline double naturalSpline(const std::vector<std::pair<double, double>>& k, double x)
{
    const std::size_t n = k.size();
    if (x <= k.front().first)
        return k.front().second;
    if (x >= k.back().first)
        return k.back().second;
    std::vector<double> m(n, 0.0), c(n, 0.0), d(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = k[i].first - k[i - 1].first, h1 = k[i + 1].first - k[i].first;
        const double a = h0 / 6, b = (h0 + h1) / 3, cc = h1 / 6;
        const double r = (k[i + 1].second - k[i].second) / h1 - (k[i].second - k[i - 1].second) / h0;
        const double denom = b - a * c[i - 1];
        c[i] = cc / denom;
        d[i] = (r - a * d[i - 1]) / denom;
    }
    for (std::size_t i = n - 1; i-- > 1;)
        m[i] = d[i] - c[i] * m[i + 1];
    std::size_t i = 0;
    while (x > k[i + 1].first)
        ++i;
    const double h = k[i + 1].first - k[i].first, t0 = k[i + 1].first - x, t1 = x - k[i].first;
    return m[i] * t0 * t0 * t0 / (6 * h) + m[i + 1] * t1 * t1 * t1 / (6 * h) +
           (k[i].second / h - m[i] * h / 6) * t0 + (k[i + 1].second / h - m[i + 1] * h / 6) * t1;
}

enum class Sensor { Mosaic, LinearRaw, Grey };

struct Shot
{
    Scene scene;
    Sensor sensor = Sensor::Mosaic;
    Layout layout = Layout::BayerRGGB;
    Nurvo::MatrixDynamic<double> camera = greyTrueCamera();
    bool floating = false;
    int bits = 12;
    double black = 128; // integer data
    double white = 4095;

    // The sample a site of colour k with linear value v is stored as.
    double sample(double v) const
    {
        if (floating)
            return v;
        const double top = double((1u << bits) - 1);
        return std::min(std::max(std::round(black + v * white), 0.0), top);
    }
    // The linear value the development must recover from that sample.
    double linear(double v) const
    {
        return floating ? storedFloat(v, bits) : std::max((sample(v) - black) / white, 0.0);
    }
};

// The raw directory's CFA tags, the staggered and EXR layouts with their own.
inline std::vector<DngTag> rawCfaTagsOf(Layout layout)
{
    if (layout == Layout::Staggered)
        return {shortsTag(33421, {4, 4}), bytesTag(33422, patternOf(layout)), shortsTag(50711, {2})};
    if (layout == Layout::ExrPairs)
        return {shortsTag(33421, {2, 2}), bytesTag(33422, QByteArray("\0\1\1\2", 4)), shortsTag(50711, {1})};
    return cfaTagsOf(layout);
}

// The camera's matrix as ColorMatrix1 values, rows in the file's order (four colours: green,
// magenta, cyan, yellow).
inline std::vector<double> colorMatrixValues(const Nurvo::MatrixDynamic<double>& m)
{
    std::vector<double> v;
    const int rows = m.Height();
    for (int r = 0; r < rows; ++r) {
        const int from = rows == 4 && (r == 1 || r == 2) ? 3 - r : r;
        for (int c = 0; c < 3; ++c)
            v.push_back(m(from, c));
    }
    return v;
}

// The shot's raw directory: every site of the mosaic, or every colour of every pixel.
inline DngFile dngOf(const Shot& s)
{
    DngFile f;
    DngRaster& r = f.raw;
    r.bits = s.bits;
    r.floating = s.floating;
    r.width = s.scene.width;
    const bool exr = s.sensor == Sensor::Mosaic && s.layout == Layout::ExrPairs;
    const int colours = s.camera.Height();
    if (s.sensor == Sensor::Mosaic) {
        const QByteArray pattern = patternOf(s.layout);
        r.height = mosaicHeightOf(s.layout, s.scene.height);
        if (exr) {
            r.width /= 2;
            r.samplesPerPixel = 2;
        }
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < s.scene.width; ++x) {
                const int c = colourAt(s.layout, pattern, unsigned(x), unsigned(y));
                const auto at = sensorSiteOf(s.layout, x, y);
                r.samples.push_back(s.sample(cameraOf(s.camera, s.scene.at(at[0], at[1]))[std::size_t(c)]));
            }
        r.tags = rawCfaTagsOf(s.layout);
    } else {
        r.height = s.scene.height;
        r.photometric = s.sensor == Sensor::LinearRaw ? 34892 : 32803;
        r.samplesPerPixel = s.sensor == Sensor::LinearRaw ? colours : 1;
        for (const Colour& xyz : s.scene.xyz) {
            const std::vector<double> camera = cameraOf(s.camera, xyz);
            if (s.sensor == Sensor::LinearRaw) {
                // Four samples are stored green, magenta, cyan, yellow.
                for (int k = 0; k < colours; ++k)
                    r.samples.push_back(s.sample(camera[std::size_t(colours == 4 && (k == 1 || k == 2) ? 3 - k : k)]));
            } else {
                r.samples.push_back(s.sample(xyz[1]));
            }
        }
        if (s.sensor == Sensor::Grey)
            r.tags = cfaTagsOf(Layout::BayerRGGB);
    }
    if (!s.floating) {
        r.tags.push_back(longsTag(50714, {s.black}));
        r.tags.push_back(longsTag(50717, {s.white}));
    }
    f.tags.push_back(asciiTag(271, "Kit"));
    f.tags.push_back(asciiTag(272, "Kit DNG"));
    if (s.sensor != Sensor::Grey)
        f.tags.push_back(sRationalsTag(50721, colorMatrixValues(s.camera)));
    f.tags.push_back(shortsTag(50778, {21}));
    // Colorimetric reference: the identity tone, so that the reference needs no tone curve.
    f.tags.push_back(shortsTag(50879, {1}));
    return f;
}

} // namespace RawKit
