/*
 * Makes one paper material: cloudy tone, fibre lines in eight directions, a cellular tooth and
 * sparse dark shives are combined into colour and height. fibres scales the lines and shives,
 * tooth only the bumps.
 */
#include "Materials.h"
#include "PeriodicNoise.h"

#include <cmath>

namespace Textures {

// Pulp settles in clouds; fibres lie in every direction (integer directions, so the tile
// wraps) and the felt leaves a tooth of small bumps.
Material paper(Rgb base, double fibres, double tooth, unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 5), k(seed + 9);
    static const int directions[][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {2, 1}, {1, 2}, {2, -1}, {1, -2}};
    Shader shader = [=](double u, double v) {
        const double clouds = n.fbm(u, v, 4, 4, 6, 0.6);
        double fibre = 0, dark = 0;
        for (int d = 0; d < 8; ++d) {
            const int a = directions[d][0], b = directions[d][1];
            const double s = a * u + b * v, t = -b * u + a * v;
            // The 18th power keeps only the ridge tops: 0.95 becomes about 0.4 and 0.8 about 0.02.
            // The shift by d stops all eight directions reading the same noise at the tile's
            // origin; being constant, it leaves the wrap alone.
            const double line = std::pow(m.ridged(s + 0.01 * d, t, 220, 14, 1), 18);
            (d % 3 == 0 ? dark : fibre) += line;
        }
        const auto bumps = k.cellular(u, v, 120, 120, 1);
        const double bump = smoothstep(0.0, 0.6, bumps.f2 - bumps.f1) + 0.4 * k.fbm(u, v, 240, 240, 2);
        Rgb c = base * (1 + 0.035 * clouds + 0.015 * k.fbm(u, v, 128, 128, 2));
        c = c * (1 + fibres * (0.05 * fibre - 0.07 * dark));
        const double shive = smoothstep(0.985, 0.998, n.ridged(u, v, 90, 90, 1)) * fibres;
        c = c * (1 - 0.3 * shive);
        return Sample{c, tooth * 2.2 * bump + 0.6 * fibres * fibre, 0.02};
    };
    Look look;
    look.ambient = 0.7;
    look.tint = 0.035;
    return {shader, look};
}

} // namespace Textures
