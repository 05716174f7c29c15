#pragma once

// Photo-like scenes made by code for the covering's tests: a flat plane, a shaded cylinder with
// a soft shadow and sensor noise, a box selection, and stripes whose periods show how the
// covering bends a texture.

#include "app/engine/CoverTestSupport.h"

#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace Nurvo::Test {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A flat, evenly lit plane filling the image: the relief is flat, so the covering shows the
// cover 1:1 (turned by the angle).
inline Rgb planePhoto(int w, int h)
{
    Rgb image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = image.at(x, y);
            p[0] = 160, p[1] = 150, p[2] = 140;
        }
    return image;
}

// A photo-like horizontal cylinder across the image: lit from the viewer's side, a soft
// shadow falling across its right part, over a darker floor, with sensor noise.
inline Rgb cylinderPhoto(int w, int h, double radius, unsigned seed)
{
    Rgb image(w, h);
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 2.0);
    const double cy = (h - 1) / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = (y - cy) / radius;
            double Y = 35.0;
            if (std::abs(d) < 1.0) {
                const double lit = std::sqrt(1.0 - d * d);
                // The shadow's penumbra runs over 80 pixels.
                const double shadow = 1.0 - 0.45 * std::clamp((x - 0.6 * w) / 80.0, 0.0, 1.0);
                Y = 25.0 + 180.0 * lit * shadow;
            }
            Y += noise(rng);
            unsigned char* p = image.at(x, y);
            p[0] = static_cast<unsigned char>(std::lround(std::clamp(Y + 8.0, 0.0, 255.0)));
            p[1] = static_cast<unsigned char>(std::lround(std::clamp(Y, 0.0, 255.0)));
            p[2] = static_cast<unsigned char>(std::lround(std::clamp(Y - 10.0, 0.0, 255.0)));
        }
    }
    return image;
}

// A box selection: 255 inside, 0 outside.
inline std::vector<unsigned char> boxMask(int w, int h, const RectT<int>& box)
{
    std::vector<unsigned char> mask(std::size_t(w) * std::size_t(h), 0);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            mask[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 255;
    return mask;
}

// Horizontal stripes of `period` pixels, two colours.
inline Rgb stripes(int w, int h, int period)
{
    const unsigned char a[3] = {190, 150, 90}, b[3] = {70, 90, 140};
    Rgb image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* c = (y / (period / 2)) % 2 == 0 ? a : b;
            std::copy(c, c + 3, image.at(x, y));
        }
    return image;
}

// Lengths of the stripes' periods down column x, from row `from` to row `to`, read from the
// blue minus red difference (positive on one colour, negative on the other): the distance
// from each edge to the next but one.
inline std::vector<double> stripePeriods(const Rgb& image, int x, int from, int to)
{
    std::vector<double> edges;
    double last = 0;
    for (int y = from; y < to; ++y) {
        const unsigned char* p = image.at(x, y);
        const double s = double(p[2]) - double(p[0]);
        if (y > from && (s > 0) != (last > 0))
            edges.push_back(y - 1 + last / (last - s));
        last = s;
    }
    std::vector<double> periods;
    for (std::size_t i = 2; i < edges.size(); ++i)
        periods.push_back(edges[i] - edges[i - 2]);
    return periods;
}

// The stripes' periods down column x between rows `from` and `to`: the median of the middle
// four (the crest of a horizontal cylinder) and of the first and last three (its rims).
struct StripeBend
{
    std::size_t periods = 0;
    double crest = 0;
    double upper = 0;
    double lower = 0;
};

inline StripeBend stripeBend(const Rgb& image, int x, int from, int to)
{
    const std::vector<double> p = stripePeriods(image, x, from, to);
    StripeBend bend;
    bend.periods = p.size();
    if (p.size() < 6)
        return bend;
    const auto mid = p.begin() + std::ptrdiff_t(p.size() / 2);
    bend.crest = median({mid - 2, mid + 2});
    bend.upper = median({p.begin(), p.begin() + 3});
    bend.lower = median({p.end() - 3, p.end()});
    return bend;
}

// One covering of `mask` on `photo` with `texture`, run as the main window runs it: the layer
// after it, or the job's message when it did not commit.
struct CoveredPlane
{
    bool committed = false;
    std::string error;
    PixelPlane plane;
};

inline CoveredPlane coverPlane(const PixelPlane& photo, const std::vector<unsigned char>& mask,
                               const PixelPlane& texture, const s_palvorineOpt& options)
{
    Editor ed;
    ed.open(photo);
    ed.select(mask);
    ed.data.texturePlane = texture;
    ed.data.recoloredTexture = ed.data.texturePlane;
    CoveredPlane out;
    out.committed = coverLikeMainWindow(ed, options).committed;
    out.error = ed.job.errorText.toStdString();
    out.plane = ed.layer();
    return out;
}

// The same for an 8-bit sRGB photo in memory.
struct CoveredPhoto
{
    bool committed = false;
    std::string error;
    Rgb layer{0, 0};
};

inline CoveredPhoto coverPhoto(const Rgb& photo, const std::vector<unsigned char>& mask, const PixelPlane& texture,
                               const s_palvorineOpt& options)
{
    const CoveredPlane covered = coverPlane(planeOf(photo, srgbProfile()), mask, texture, options);
    CoveredPhoto out;
    out.committed = covered.committed;
    out.error = covered.error;
    out.layer = rgbOf(covered.plane);
    return out;
}

// Writes `image` as a PNG at `path`, making its folder; false when that fails.
inline bool savePicture(const Rgb& image, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QImage picture(image.width, image.height, QImage::Format_RGB888);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(picture.scanLine(y), image.at(0, y), std::size_t(image.width) * 3);
    return picture.save(path);
}

} // namespace Nurvo::Test
