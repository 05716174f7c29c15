#include "Materials.h"
#include "PeriodicNoise.h"

#include <cmath>
#include <vector>

namespace Textures {

// Interlocking crystals of four minerals with dark mica flakes between them, polished.
Material granite(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    const Rgb feldspar = rgb8(206, 198, 190), quartz = rgb8(140, 140, 146), hornblende = rgb8(64, 62, 62),
              pink = rgb8(188, 160, 148), mica = rgb8(22, 22, 24);
    Shader shader = [=](double u, double v) {
        // Grain boundaries wander at two scales, so crystals are irregular, not polygons.
        const double wu = u + 0.01 * n.fbm(u, v, 8, 8, 3) + 0.003 * k.fbm(u, v, 64, 64, 2);
        const double wv = v + 0.01 * m.fbm(u, v, 8, 8, 3) + 0.003 * n.fbm(u, v, 64, 64, 2);
        const auto crystal = n.cellular(wu, wv, 64, 64, 1);
        const auto large = k.cellular(wu, wv, 18, 18, 1);
        const bool phenocryst = k.unit(large.id, 1) < 0.4 && large.f2 - large.f1 > 0.28;
        const double pick = phenocryst ? (k.unit(large.id, 2) < 0.5 ? 0.2 : 0.9) : n.unit(crystal.id, 1);
        Rgb c = pick < 0.42 ? feldspar : pick < 0.72 ? quartz : pick < 0.86 ? hornblende : pink;
        c = c * (0.92 + 0.12 * n.unit(phenocryst ? large.id : crystal.id, 2));
        // Cleavage planes catch the light in stripes across a crystal; quartz is clear and
        // shows the grains below it.
        const double angle = 6.28 * n.unit(crystal.id, 3);
        const double cleave = 0.5 + 0.5 * std::sin(18 * (crystal.dx * std::cos(angle) + crystal.dy * std::sin(angle)));
        const double depth = k.fbm(u, v, 48, 48, 4);
        c = c * (1 + 0.04 * cleave + 0.1 * depth + 0.08 * m.fbm(u, v, 200, 200, 2));
        if (pick >= 0.42 && pick < 0.72)
            c = c * (1 + 0.12 * depth);
        const auto flakes = m.cellular(wu, wv, 150, 150, 1);
        const double flake = (m.unit(flakes.id, 1) < 0.14 ? 1.0 : 0.0) * smoothstep(0.0, 0.06, flakes.f2 - flakes.f1);
        c = mix(c, mica, flake);
        c = c * (1 - 0.05 * (1 - smoothstep(0.0, 0.08, crystal.f2 - crystal.f1)));
        const double pit = (k.unit(flakes.id, 4) < 0.03 ? 1.0 : 0.0) * (1 - smoothstep(0.1, 0.2, flakes.f1));
        return Sample{c * (1 - 0.4 * pit), -2 * pit + 0.3 * cleave, 0.3};
    };
    Look look;
    look.ambient = 0.65;
    look.shininess = 60;
    return {shader, look};
}

// Veins are the zero lines of warped noise, followed at two sizes; the rotated lattices
// (u + v, u - v) keep them diagonal while the tile still wraps.
Material marble(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    const Rgb white = rgb8(238, 235, 228), grey = rgb8(104, 106, 114), cloud = rgb8(212, 208, 202);
    Shader shader = [=](double u, double v) {
        const double a = u + v, b = u - v;
        const double wa = a + 0.35 * n.fbm(u, v, 2, 2, 6), wb = b + 0.35 * m.fbm(u, v, 2, 2, 6);
        const double main = std::pow(n.ridged(wa, wb, 1, 1, 5, 0.55), 9);
        const double thin = std::pow(m.ridged(wa + 0.1 * k.fbm(u, v, 6, 6, 3), wb, 3, 3, 4, 0.5), 16);
        const double haze = smoothstep(-0.3, 0.6, k.fbm(u, v, 3, 3, 6));
        Rgb c = mix(white, cloud, 0.8 * haze);
        c = mix(c, grey, 0.12 * smoothstep(0.2, 0.9, k.fbm(wa, wb, 2, 2, 5)));
        c = c * (1 + 0.035 * k.fbm(u, v, 96, 96, 3) + 0.02 * m.gradient(u, v, 380, 380));
        c = mix(c, grey, std::min(1.0, 0.9 * main + 0.55 * thin));
        c = c * Rgb{1, 1, 1 + 0.02 * n.fbm(u, v, 4, 4, 3)};
        return Sample{c, 0.4 * k.fbm(u, v, 64, 64, 2), 0.35};
    };
    Look look;
    look.ambient = 0.75;
    look.shininess = 80;
    return {shader, look};
}

// A cleft face: layers split in soft steps along one direction, with mica glints and stains.
Material slate(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    const Rgb base = rgb8(70, 76, 84), green = rgb8(74, 82, 76), rust = rgb8(118, 90, 66);
    Shader shader = [=](double u, double v) {
        const double layer = 5 * n.fbm(u, v + 0.05 * m.fbm(u, v, 2, 2, 3), 2, 6, 5);
        const double stepIndex = std::floor(layer);
        const double terrace = stepIndex + smoothstep(0.35, 0.65, layer - stepIndex);
        const double rough = m.fbm(u, v, 32, 64, 4);
        Rgb c = mix(base, green, smoothstep(-0.3, 0.5, k.fbm(u, v, 2, 2, 4)));
        c = mix(c, rust, 0.6 * smoothstep(0.35, 0.7, m.fbm(u, v, 3, 3, 5)));
        c = c * (1 + 0.08 * rough + 0.04 * (terrace - layer));
        const double glint = smoothstep(0.93, 0.99, k.ridged(u, v, 220, 220, 1));
        c = c + Rgb{0.12, 0.12, 0.13} * glint;
        return Sample{c, 5 * terrace + 1.5 * rough, 0.1};
    };
    Look look;
    look.ambient = 0.5;
    return {shader, look};
}

Material pebbles(const Rgb* palette, int colours, int cells, unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    std::vector<Rgb> colour(palette, palette + colours);
    const double pixelsPerCell = double(kTileSide) / cells;
    Shader shader = [=](double u, double v) {
        const double wu = u + 0.25 / cells * n.fbm(u, v, cells / 2, cells / 2, 3);
        const double wv = v + 0.25 / cells * m.fbm(u, v, cells / 2, cells / 2, 3);
        const auto p = n.cellular(wu, wv, cells, cells, 0.85);
        // A stone is its cell rounded off by an ellipse of its own size and direction, so it
        // has no corners and sand shows where it does not fill its cell.
        const double angle = M_PI * n.unit(p.id, 5), ca = std::cos(angle), sa = std::sin(angle);
        const double ex = (p.dx * ca + p.dy * sa) / (0.5 + 0.1 * n.unit(p.id, 6));
        const double ey = (-p.dx * sa + p.dy * ca) / (0.38 + 0.1 * n.unit(p.id, 7));
        const double round = 0.35 * (1 - std::sqrt(ex * ex + ey * ey));
        const double edge = std::min(0.5 * (p.f2 - p.f1), round + 0.06) - 0.02;
        const double inside = smoothstep(0.0, 0.035, edge + 0.012 * k.gradient(u, v, 160, 160));
        const double dome = std::sqrt(smoothstep(0.0, 0.3, edge));
        const Rgb own = mix(colour[size_t(n.hash(p.id, 1) % colours)], colour[size_t(n.hash(p.id, 2) % colours)],
                            0.3 * n.unit(p.id, 3));
        // Each stone has its own grain: speckles, a vein now and then, a little wear.
        const double speckle = k.fbm(u, v, 160, 160, 3);
        const double vein = n.unit(p.id, 4) < 0.3 ? std::pow(m.ridged(u, v, 12, 12, 2), 20) : 0.0;
        Rgb stone = own * (1 + 0.12 * speckle + 0.1 * m.fbm(u, v, cells * 2, cells * 2, 3)) * (1 - 0.25 * vein);
        stone = stone * (0.7 + 0.3 * smoothstep(0.0, 0.2, edge));
        const double sandGrain = k.fbm(u, v, 300, 300, 2);
        const Rgb sand = rgb8(84, 74, 62) * (0.8 + 0.35 * sandGrain);
        const Rgb c = mix(sand, stone, inside);
        const double height = pixelsPerCell * (0.16 * dome * inside) + 0.15 * speckle * inside + 0.5 * sandGrain;
        return Sample{c, height, 0.12 * inside};
    };
    Look look;
    look.relief = 1;
    look.ambient = 0.45;
    look.shininess = 20;
    return {shader, look};
}

} // namespace Textures
