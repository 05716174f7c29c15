/*
 * Builds three metal materials, each a shader over the unit tile paired with a Look. The seed
 * gives each maker three noises, which its lambda copies because it outlives the call. Inside a
 * shader the same noise values feed both colour and height, so a mark's shade and its relief line
 * up.
 */
#include "Materials.h"
#include "PeriodicNoise.h"

#include <cmath>

namespace Textures {

namespace {

// Fine straight scratches along the direction (a, b): integer directions keep the tile's
// wrap, since a * u + b * v is periodic when a and b are whole numbers.
double scratches(const PeriodicNoise& n, double u, double v, int a, int b, int density)
{
    // s counts across a scratch and t along it: a density of 700 cells against 2 per unit draws
    // the noise out into long thin lines. (4, 3) has length 5, so its lines pack 3500 cells to a
    // tile width.
    const double s = a * u + b * v, t = -b * u + a * v;
    return smoothstep(0.965, 0.995, n.ridged(s, t, density, 2, 1));
}

} // namespace

Material brushedSteel(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    const Rgb steel = rgb8(162, 166, 172);
    Shader shader = [=](double u, double v) {
        const double streaks =
            0.5 * n.fbm(u, v, 2, 160, 3) + 0.35 * m.fbm(u, v, 6, 480, 2) + 0.15 * k.gradient(u, v, 16, 1000);
        const double sheen = k.fbm(u, v, 1, 3, 4);
        double scratch = 0;
        // Taking the strongest of the three keeps a crossing from cutting deeper than a single
        // scratch.
        for (const auto& d : {std::make_pair(5, 1), std::make_pair(1, -3), std::make_pair(4, 3)})
            scratch = std::max(scratch, scratches(m, u, v, d.first, d.second, 700));
        Rgb c = steel * (1 + 0.12 * streaks + 0.1 * sheen) * Rgb{1 - 0.015 * sheen, 1, 1 + 0.025 * sheen};
        c = c * (1 + 0.2 * scratch);
        return Sample{c, 0.6 * streaks - 0.8 * scratch, 0.25};
    };
    Look look;
    look.ambient = 0.7;
    look.shininess = 30;
    look.tint = 0.04;
    return {shader, look};
}

Material rustedSteel(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    const Rgb steel = rgb8(112, 114, 116), deep = rgb8(88, 44, 24), orange = rgb8(172, 84, 36),
              ochre = rgb8(190, 132, 62);
    Shader shader = [=](double u, double v) {
        const double wu = u + 0.08 * n.fbm(u, v, 3, 3, 4), wv = v + 0.08 * m.fbm(u, v, 3, 3, 4);
        const double drip = m.fbm(u, v, 48, 3, 3);
        // Where the noises sum to 0 the value is 0.2 and the amount about 0.97, so rust is the
        // norm; steel is fully bare only once the sum falls to -0.45.
        const double amount = smoothstep(-0.25, 0.25, n.fbm(wu, wv, 3, 3, 6) + 0.15 * drip + 0.2);
        const double flake = k.fbm(u, v, 64, 64, 4);
        Rgb r = mix(deep, orange, smoothstep(-0.5, 0.5, flake + 0.3 * m.fbm(u, v, 12, 12, 3)));
        r = mix(r, ochre, 0.5 * smoothstep(0.3, 0.7, k.fbm(u, v, 20, 20, 3)));
        const auto pits = n.cellular(u, v, 110, 110, 1);
        // The cell id is wrapped, so both sides of the seam agree on which cells, about 35% of
        // them, hold a pit.
        const double pit =
            (n.unit(pits.id, 2) < 0.35 ? 1.0 : 0.0) * (1 - smoothstep(0.12, 0.3, pits.f1 + 0.08 * flake));
        const Rgb bare = steel * (1 + 0.1 * m.fbm(u, v, 2, 120, 3) + 0.05 * k.fbm(u, v, 128, 128, 2));
        Rgb c = mix(bare, r, amount);
        c = c * (1 - 0.45 * pit * amount);
        const double height = amount * (2 + 2.5 * flake) - 1.5 * pit * amount;
        return Sample{c, height, 0.3 * (1 - amount)};
    };
    Look look;
    look.ambient = 0.5;
    look.shininess = 25;
    return {shader, look};
}

Material hammeredCopper(unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    const Rgb copper = rgb8(184, 112, 70), dark = rgb8(118, 66, 42), bright = rgb8(222, 156, 112);
    Shader shader = [=](double u, double v) {
        const double wu = u + 0.004 * n.fbm(u, v, 6, 6, 3), wv = v + 0.004 * m.fbm(u, v, 6, 6, 3);
        const auto dent = n.cellular(wu, wv, 20, 20, 0.9);
        const double depth = 0.8 + 0.4 * n.unit(dent.id, 1);
        const double f = std::min(dent.f1, 0.75);
        const double tarnish = smoothstep(-0.4, 0.6, k.fbm(u, v, 3, 3, 5));
        Rgb c = mix(copper, dark, 0.55 * tarnish) * (1 + 0.06 * m.fbm(u, v, 96, 96, 3));
        c = mix(c, bright, 0.25 * (1 - smoothstep(0.0, 0.3, f)));
        const double polish = m.fbm(u, v, 3, 300, 2);
        const double pitting = k.fbm(u, v, 160, 160, 2);
        // f squared makes each dent a bowl, lowest at its centre and rising to a crest where it
        // meets the next. At depth 1, f = 0.5 stands 4.5 high, and the cap of 0.75 holds it to
        // about 10.1.
        return Sample{c * (1 + 0.015 * polish + 0.04 * pitting), 18 * depth * f * f + 0.1 * polish + 0.35 * pitting, 0.55};
    };
    Look look;
    look.ambient = 0.45;
    look.shininess = 16;
    return {shader, look};
}

} // namespace Textures
