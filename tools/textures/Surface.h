#pragma once

#include <QImage>

#include <functional>

namespace Textures {

// The library's tiles are this many pixels square; the materials' scales are set for it.
constexpr int kTileSide = 1024;

// A colour with components in 0..1 (display values, as a photograph stores them).
struct Rgb
{
    double r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, double t) { return a + (b + a * -1.0) * t; }
inline Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// What a material shader says about one point of the surface: its colour under flat light,
// its height in pixels (lit from the upper left afterwards) and how glossy it is (0..1).
struct Sample
{
    Rgb albedo;
    double height = 0;
    double gloss = 0;
};

// u and v run over [0, 1) across the tile; a shader must be periodic in both.
using Shader = std::function<Sample(double u, double v)>;

// How the surface is photographed.
struct Look
{
    double relief = 1;        // scales the heights before lighting
    double ambient = 0.5;     // share of the light that ignores the slope
    double shininess = 40;    // width of the highlight of glossy points
    double grain = 1.4;       // sensor noise, standard deviation in 8-bit levels
    double tint = 0.025;      // slow shift between warmer and cooler across the tile
    double unevenness = 0.03; // slow brightness change across the tile
};

// Renders the shader on a side x side grid (threads over rows; the result does not depend on
// their number), lights it and adds the grain, which also dithers the 8-bit rounding.
QImage render(const Shader& shader, const Look& look, int side, unsigned seed);

// Runs body(row) for every row in [0, rows) on the cores this process may use.
void forEachRow(int rows, const std::function<void(int)>& body);

} // namespace Textures
