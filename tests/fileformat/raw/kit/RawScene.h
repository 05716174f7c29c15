#pragma once

// The RAW test kit's scenes: an image of XYZ colours (PCS, D50) seen through a chosen
// XYZ-to-camera matrix, giving the linear camera colour of every site.
#include "../ColourReference.h"

#include <array>
#include <cstddef>
#include <vector>

namespace RawKit {

using Colour = std::array<double, 3>;

struct Scene
{
    int width = 0;
    int height = 0;
    std::vector<Colour> xyz; // row by row

    Colour& at(int x, int y) { return xyz[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const Colour& at(int x, int y) const { return xyz[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Grey of luminance y under the PCS white.
inline Colour greyXYZ(double y)
{
    const auto w = ColourReference::xyz(ColourReference::kPcsWhiteXY);
    return {double(w[0]) * y, y, double(w[2]) * y};
}

inline Scene blankScene(int width, int height)
{
    Scene s;
    s.width = width;
    s.height = height;
    s.xyz.assign(std::size_t(width) * std::size_t(height), Colour{0, 0, 0});
    return s;
}

// Flat square patches of `side` sites, `columns` to a row, in the order given.
inline Scene patchScene(const std::vector<Colour>& patches, int columns, int side)
{
    const int rows = (int(patches.size()) + columns - 1) / columns;
    Scene s = blankScene(columns * side, rows * side);
    for (std::size_t i = 0; i < patches.size(); ++i)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                s.at(int(i % std::size_t(columns)) * side + x, int(i / std::size_t(columns)) * side + y) = patches[i];
    return s;
}

// Luminance rising linearly from 0 at the left to `top` at the right.
inline Scene greyRamp(int width, int height, double top)
{
    Scene s = blankScene(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.at(x, y) = greyXYZ(top * x / double(width > 1 ? width - 1 : 1));
    return s;
}

// Vertical grey bands of `band` sites, alternating luminance `low` and `high`: step edges.
inline Scene greySteps(int width, int height, int band, double low, double high)
{
    Scene s = blankScene(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.at(x, y) = greyXYZ((x / band) % 2 ? high : low);
    return s;
}

// An L of `colour` at the top-left corner, arms of 3 and 2 sites: no turn or mirror maps it
// onto itself, so it shows where an orientation moved the image.
inline const std::array<std::array<int, 2>, 4> kMarker = {{{0, 0}, {1, 0}, {2, 0}, {0, 1}}};

inline void addMarker(Scene& s, const Colour& colour)
{
    for (const auto& p : kMarker)
        s.at(p[0], p[1]) = colour;
}

// A camera whose three responses to any grey are equal: greys need no white balance through it.
inline Nurvo::MatrixDynamic<double> greyTrueCamera()
{
    const Colour w = greyXYZ(1);
    return {{0.7 / w[0], 0.2, 0.1 / w[2]}, {0.2 / w[0], 0.7, 0.1 / w[2]}, {0.1 / w[0], 0.2, 0.7 / w[2]}};
}

// The linear camera colour of an XYZ colour: one value per row of the matrix.
inline std::vector<double> cameraOf(const Nurvo::MatrixDynamic<double>& xyzToCamera, const Colour& xyz)
{
    std::vector<double> out(std::size_t(xyzToCamera.Height()));
    for (int r = 0; r < xyzToCamera.Height(); ++r)
        for (int c = 0; c < 3; ++c)
            out[std::size_t(r)] += xyzToCamera(r, c) * xyz[std::size_t(c)];
    return out;
}

// Where site (x, y) of a width x height image lands after the EXIF orientation 1 to 8.
inline std::array<int, 2> oriented(int orientation, int x, int y, int width, int height)
{
    switch (orientation) {
    case 2:
        return {width - 1 - x, y};
    case 3:
        return {width - 1 - x, height - 1 - y};
    case 4:
        return {x, height - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {height - 1 - y, x};
    case 7:
        return {height - 1 - y, width - 1 - x};
    case 8:
        return {y, width - 1 - x};
    default:
        return {x, y};
    }
}

} // namespace RawKit
