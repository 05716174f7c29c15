#pragma once

#include "Surface.h"

// The library's materials. Each maker returns a periodic shader and the way it is lit; the
// numbers are what a photographer would see at arm's length on a kTileSide tile (a few
// tenths of a millimetre per pixel).
namespace Textures {

struct Material
{
    Shader shader;
    Look look;
};

// Woods: growth rings across the tile, fibres and pores along it, knots that bend the rings.
struct Wood
{
    Rgb early, late;    // earlywood and latewood
    int rings;          // rings across the tile
    double figure;      // below 1 the rings only crowd and spread; above 1 they close into arches
    double figureEdge;  // how far the figure's edge strays sideways along the board, as a share of the tile
    double pores;       // open pores in the earlywood, 0..1
    double fibre;       // fibre streaks, 0..1
    int knots;
    unsigned seed;
};
Material wood(const Wood& w);

// Woven cloth: threads that cross over and under in a twill or plain order (over = under = 1).
struct Weave
{
    int warps, wefts;   // threads across and down; multiples of over + under
    int over, under;    // the warp floats over `over` wefts, then under `under`
    Rgb (*warp)(int thread, unsigned seed);
    Rgb (*weft)(int thread, unsigned seed);
    double width;       // thread width as a share of its pitch; gaps show below about 0.9
    double slub;        // thickness change along a thread
    double wander;      // how far threads stray from straight, in pitches
    double hair;        // loose fibres lying on the cloth
    double jitter;      // brightness spread from thread to thread
    Rgb gap;            // what shows between the threads
    unsigned seed;
};
Material weave(const Weave& w);
// Plain-knitted jersey: columns of V-shaped loops.
Material knit(Rgb dark, Rgb light, unsigned seed);

Material zebra(unsigned seed);
Material leopard(unsigned seed);
Material giraffe(unsigned seed);
Material snake(unsigned seed);
Material tiger(unsigned seed);
Material pebbledLeather(Rgb dark, Rgb light, unsigned seed);
Material smoothLeather(Rgb colour, unsigned seed);

Material granite(unsigned seed);
Material marble(unsigned seed);
Material slate(unsigned seed);
Material pebbles(const Rgb* palette, int colours, int cells, unsigned seed);

Material brushedSteel(unsigned seed);
Material rustedSteel(unsigned seed);
Material hammeredCopper(unsigned seed);

Material paper(Rgb base, double fibres, double tooth, unsigned seed);

} // namespace Textures
