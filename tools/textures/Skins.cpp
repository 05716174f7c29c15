/*
 * Shades animal coats, snake scales and leather on the unit tile. The four coats share one path:
 * Fur gives a strand value that frays the marking's edge, streaks the colour and becomes the
 * height, and furLook adds the common lighting. Snake and pebbledLeather turn distances to cell
 * points into creases, smoothLeather uses ridged noise, and these three set their own Look. Tiling
 * holds as long as the cell counts, and the plain factors of u and v inside each stripe's sine or
 * cosine, stay whole numbers.
 */
#include "Materials.h"
#include "PeriodicNoise.h"

#include <cmath>

namespace Textures {

namespace {

// Hair lying down the tile: dense strands along v whose direction wavers.
struct Fur
{
    explicit Fur(unsigned seed) : n(seed), m(seed + 1) {}
    // About -1..1; `density` strands across the tile.
    double strands(double u, double v, int density = 400) const
    {
        // The sideways shift reaches about 0.006, or 2.4 cells at density 400. It bends the
        // strands without breaking the wrap, since the shift itself is periodic.
        const double x = u + 0.006 * n.fbm(u, v, 6, 6, 3);
        return 0.65 * n.fbm(x, v, density, 20, 2) + 0.35 * m.gradient(x, v, density * 2, 48);
    }
    PeriodicNoise n, m;
};

Material furLook(Shader shader)
{
    Look look;
    look.relief = 1;
    look.ambient = 0.6;
    return {std::move(shader), look};
}

} // namespace

Material zebra(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5);
    const Fur fur(seed + 9);
    const Rgb white = rgb8(236, 228, 210), black = rgb8(30, 26, 24);
    return furLook([=](double u, double v) {
        const double s = fur.strands(u, v);
        // 8 and 2 must stay whole: crossing the tile then adds 8 or 2 full turns to the sine, so
        // the stripes meet at the seam. The noise terms only bend them.
        const double phase = 8 * u + 1.1 * n.fbm(u, v, 1, 2, 4) + 0.25 * n.fbm(u, v, 4, 4, 3) + 2 * v;
        const double wave = 0.5 + 0.5 * std::sin(2 * M_PI * phase);
        // The level the wave must pass to turn black, so a higher value gives a narrower black
        // stripe.
        const double width = 0.5 + 0.12 * m.fbm(u, v, 3, 3, 3);
        // Hairs of either colour cross the boundary, so it frays instead of being cut.
        const double black_ = smoothstep(width - 0.06, width + 0.06, wave + 0.1 * s);
        const Rgb cream = white * (1 + 0.05 * m.fbm(u, v, 4, 4, 4)) * Rgb{1, 0.99, 0.96 + 0.04 * n.fbm(u, v, 8, 8, 2)};
        Rgb c = mix(cream, black, black_) * (1 + 0.12 * s);
        return Sample{c, 1.6 * s, 0.08};
    });
}

Material tiger(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5);
    const Fur fur(seed + 9);
    const Rgb orange = rgb8(200, 108, 38), pale = rgb8(232, 178, 112), black = rgb8(28, 22, 18);
    return furLook([=](double u, double v) {
        const double s = fur.strands(u, v);
        const Rgb ground = mix(orange, pale, smoothstep(-0.5, 0.6, n.fbm(u, v, 1, 2, 5)));
        const double phase = 11 * u + 0.9 * n.fbm(u, v, 2, 2, 4) + 0.3 * m.fbm(u, v, 5, 5, 3) + 1 * v;
        const double wave = 0.5 + 0.5 * std::cos(2 * M_PI * phase);
        // Stripes thin out and break where this falls.
        const double strength = 0.82 + 0.16 * m.fbm(u, v, 2, 6, 4);
        // Black needs the wave above strength. At 0.82 that holds for about 28% of each period;
        // near 1 the wave can hardly get through and the stripe breaks.
        const double stripe = smoothstep(strength - 0.05, strength + 0.05, wave + 0.08 * s);
        Rgb c = mix(ground * (1 + 0.06 * m.fbm(u, v, 8, 8, 3)), black, stripe) * (1 + 0.13 * s);
        return Sample{c, 1.6 * s, 0.08};
    });
}

Material leopard(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5);
    const Fur fur(seed + 9);
    const Rgb tawny = rgb8(206, 160, 92), pale = rgb8(226, 196, 140), inner = rgb8(168, 104, 48),
              black = rgb8(34, 26, 20);
    return furLook([=](double u, double v) {
        const double s = fur.strands(u, v, 360);
        const double wu = u + 0.02 * n.fbm(u, v, 4, 4, 3), wv = v + 0.02 * m.fbm(u, v, 4, 4, 3);
        const auto rosette = n.cellular(wu, wv, 9, 9, 0.7);
        const double size = 0.36 + 0.08 * n.unit(rosette.id, 3);
        // Distance from the rosette's centre in units of its size, so the thresholds below fit
        // large and small rosettes alike: f1 = 0.3 at size 0.4 gives 0.75, inside the black ring.
        const double r = rosette.f1 / size + 0.05 * s + 0.2 * m.fbm(u, v, 18, 18, 3);
        const double rim = 0.1 * n.fbm(u, v, 20, 20, 2);
        const double ring = smoothstep(0.5, 0.64, r) * (1 - smoothstep(0.86 + rim, 1.0 + rim, r));
        const double angle = std::atan2(rosette.dy, rosette.dx);
        // 2, 3 or 4: a whole number, so the sine agrees on both sides of the jump from pi to -pi
        // in atan2.
        const double lobes = 2 + std::floor(3 * n.unit(rosette.id, 6));
        const double breaks = smoothstep(
            -0.15, 0.25, std::sin(angle * lobes + 6.28 * n.unit(rosette.id, 5)) + 0.9 * m.fbm(u, v, 14, 14, 2));
        const auto dots = m.cellular(wu, wv, 24, 24, 0.9);
        // Roughly a third of the small cells hold a spot, and the last factor keeps spots out of
        // the rosettes by fading them in from r = 1 to 1.2.
        const double dot = (n.unit(dots.id, 7) < 0.35 ? 1.0 : 0.0) * (1 - smoothstep(0.18, 0.3, dots.f1 + 0.05 * s))
                           * smoothstep(1.0, 1.2, r);
        const Rgb ground = mix(tawny, pale, smoothstep(-0.4, 0.7, n.fbm(u, v, 1, 2, 4)));
        Rgb c = mix(ground, inner, 0.7 * (1 - smoothstep(0.55, 0.75, r + 0.15 * n.fbm(u, v, 12, 12, 2))));
        c = mix(c, black, std::max(ring * breaks, dot));
        c = c * (1 + 0.13 * s);
        return Sample{c, 1.6 * s, 0.08};
    });
}

Material giraffe(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5);
    const Fur fur(seed + 9);
    const Rgb cream = rgb8(232, 218, 186), brown = rgb8(150, 86, 40), dark = rgb8(96, 50, 26);
    return furLook([=](double u, double v) {
        const double s = fur.strands(u, v, 480);
        const double wu = u + 0.035 * n.fbm(u, v, 3, 3, 4), wv = v + 0.035 * m.fbm(u, v, 3, 3, 4);
        const auto patch = n.cellular(wu, wv, 6, 6, 0.85);
        // The two nearest points are equally far on a patch border, so this falls to about 0 there
        // and the cream line follows the borders.
        const double edge = patch.f2 - patch.f1 + 0.04 * m.fbm(u, v, 24, 24, 2) + 0.012 * s;
        const double line = 1 - smoothstep(0.07, 0.11, edge);
        const Rgb own = mix(brown, dark, 0.3 + 0.5 * n.unit(patch.id, 2));
        const Rgb inside = mix(own * 0.9, own * 1.12, smoothstep(0.0, 0.5, patch.f1 + 0.2 * m.fbm(u, v, 8, 8, 3)));
        Rgb c = mix(inside, cream * (1 + 0.04 * n.fbm(u, v, 16, 16, 2)), line) * (1 + 0.1 * s);
        return Sample{c, 1.2 * s, 0.06};
    });
}

// Overlapping scales in offset rows, coloured in blotches that follow the scales.
Material snake(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5);
    // rows must stay even: row -1 is then odd and shifted by half a scale, just like row 39, which
    // it wraps to.
    const int columns = 26, rows = 40;
    const Rgb tan = rgb8(176, 150, 102), olive = rgb8(112, 104, 66), dark = rgb8(52, 40, 26);
    // Periodic like the noise, so it can be asked at a scale centre that lies outside the tile.
    // Returns the dark share, then the olive share.
    auto pattern = [=](double u, double v) {
        const double blotch = n.fbm(u + 0.05 * m.fbm(u, v, 2, 2, 3), v, 2, 3, 4);
        const double band = 0.5 + 0.5 * std::sin(2 * M_PI * (3 * u + 2 * v + 0.5 * blotch));
        return std::make_pair(smoothstep(0.55, 0.8, band + 0.3 * blotch), smoothstep(-0.2, 0.4, blotch));
    };
    Shader shader = [=](double u, double v) {
        const double x = u * columns, y = v * rows;
        const int r0 = int(std::floor(y));
        const double aspect = double(columns) / rows;
        double f1 = 1e9, f2 = 1e9, cu = 0, cv = 0, dyBest = 0;
        int scale = 0;
        for (int dr = -1; dr <= 1; ++dr) {
            const int r = r0 + dr;
            // C++ gives -1 % 2 as -1, so the extra steps bring row -1 to the half-cell shift of
            // the odd rows.
            const double offset = (((r % 2) + 2) % 2) * 0.5;
            const int c0 = int(std::floor(x - offset));
            for (int dc = -1; dc <= 1; ++dc) {
                const double px = c0 + dc + offset + 0.5, py = r + 0.5;
                const double dx = x - px, dy = (y - py) * aspect * 1.2;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < f1) {
                    f2 = f1;
                    f1 = d;
                    cu = px / columns;
                    cv = py / rows;
                    dyBest = dy;
                    // Wrapped so that a scale cut by the seam has one id on both sides: column -1
                    // of row -1 becomes 25 + 39 * 26 = 1039.
                    scale = (((c0 + dc) % columns + columns) % columns) + (((r % rows) + rows) % rows) * columns;
                } else if (d < f2) {
                    f2 = d;
                }
            }
        }
        const double edge = 0.5 * (f2 - f1);
        // Colour taken at the centre gives a whole scale one shade; the smaller share taken at the
        // point itself lets the blotches shade through it.
        const auto [dark_, olive_] = pattern(cu, cv);
        const auto [darkHere, oliveHere] = pattern(u, v);
        Rgb c = mix(tan, olive, 0.6 * olive_ + 0.4 * oliveHere);
        c = mix(c, dark, 0.75 * dark_ + 0.25 * darkHere);
        // Scales overlap like roof tiles: each rises towards its lower edge.
        const double dome = std::sqrt(smoothstep(0.0, 0.22, edge));
        const double micro = m.gradient(u, v, 400, 400);
        c = c * (0.55 + 0.45 * smoothstep(0.0, 0.1, edge)) * (1 + 0.05 * micro) * (1 + 0.08 * n.unit(scale, 4));
        const double height = 4 * dome + 1.5 * dyBest + 0.4 * micro;
        return Sample{c, height, 0.35};
    };
    Look look;
    look.relief = 0.7;
    look.ambient = 0.5;
    look.shininess = 25;
    return {shader, look};
}

Material pebbledLeather(Rgb dark, Rgb light, unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 11);
    Shader shader = [=](double u, double v) {
        const double wu = u + 0.006 * n.fbm(u, v, 8, 8, 3), wv = v + 0.006 * m.fbm(u, v, 8, 8, 3);
        const auto grain = n.cellular(wu, wv, 44, 44, 1);
        const auto fine = m.cellular(wu, wv, 130, 130, 1);
        const auto pores = k.cellular(u, v, 300, 300, 1);
        // Zero on the grain borders and 1 well inside, so colour and height both sink along the
        // creases.
        const double bump = smoothstep(0.0, 0.45, grain.f2 - grain.f1);
        const double fineBump = smoothstep(0.0, 0.5, fine.f2 - fine.f1);
        const double pore = (k.unit(pores.id, 1) < 0.45 ? 1.0 : 0.0) * (1 - smoothstep(0.1, 0.22, pores.f1));
        const double mottle = n.fbm(u, v, 3, 3, 5);
        Rgb c = mix(dark, light, smoothstep(-0.6, 0.7, mottle));
        c = c * (0.72 + 0.28 * bump) * (0.92 + 0.08 * fineBump) * (1 - 0.3 * pore);
        const double height = 4 * std::sqrt(bump) + 1.2 * fineBump - 1.2 * pore + 0.5 * m.fbm(u, v, 64, 64, 2);
        return Sample{c, height, 0.25};
    };
    Look look;
    look.relief = 0.9;
    look.ambient = 0.5;
    look.shininess = 18;
    return {shader, look};
}

Material smoothLeather(Rgb colour, unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 11);
    Shader shader = [=](double u, double v) {
        // Creases of two sizes where the hide was flexed, and the hair follicles.
        const double wide = std::pow(n.ridged(u, v, 6, 6, 4), 10);
        // Raising to the 14th power leaves only the ridge tops: 0.9 drops to about 0.23.
        const double narrow = std::pow(m.ridged(u + 0.01 * n.fbm(u, v, 8, 8, 2), v, 24, 24, 3), 14);
        const auto pores = k.cellular(u, v, 260, 260, 1);
        const double pore = (k.unit(pores.id, 1) < 0.5 ? 1.0 : 0.0) * (1 - smoothstep(0.08, 0.2, pores.f1));
        const double tone = n.fbm(u, v, 2, 2, 5);
        // Even where both creases and a pore reach full strength, the factors leave 0.4 * 0.8 =
        // 0.32 of the tone, so the colour stays above zero.
        Rgb c = colour * (1 + 0.12 * tone) * (1 - 0.35 * wide - 0.25 * narrow) * (1 - 0.2 * pore);
        const double height = -3 * wide - 1.6 * narrow - 0.8 * pore + 0.6 * m.fbm(u, v, 48, 48, 3);
        return Sample{c, height, 0.45};
    };
    Look look;
    look.relief = 1;
    look.ambient = 0.45;
    look.shininess = 14;
    look.tint = 0.07;
    return {shader, look};
}

} // namespace Textures
