#include "Materials.h"
#include "PeriodicNoise.h"

#include <cmath>
#include <vector>

namespace Textures {

namespace {

struct Knot
{
    double u, v, radius;
};

// Along the board, within a few hundred pixels, as in sawn wood: how far the rings wander (in
// rings), how much a ring's latewood widens and narrows (as a share of the ring) and how much
// of its darkness comes and goes. A patch laid over another then finds stretches where the
// two agree, so that its seam need not cut every ring where they differ. A seam across the
// grain finds them only where the two patches' rings shift against each other by about a
// ring within the overlap; a third of a ring leaves it crossing whole stretches of rings out
// of step, straight along the patch's edge. Rings that fade almost away give it more room.
constexpr double kWander = 0.8;
constexpr double kWidthDrift = 0.15;
constexpr double kFade = 0.85;

} // namespace

// Rings are lines of constant phase rings * (u + drift); the drift is periodic noise, so the
// rings wander and arch along the board yet meet themselves across every edge. Ring, thread
// and cell indices are wrapped by their counts for the same reason.
Material wood(const Wood& w)
{
    const PeriodicNoise n(w.seed), m(w.seed + 101), e(w.seed + 202);
    std::vector<Knot> knots;
    for (int k = 0; k < w.knots; ++k)
        knots.push_back({n.unit(k, 1), n.unit(k, 2), 0.014 + 0.012 * n.unit(k, 3)});
    const Rgb knotColour = w.late * 0.55;

    Shader shader = [=](double u, double v) {
        // Phase = rings * u plus a sine across the board: where the sine's slope outruns the
        // rings the phase turns back and the rings close into arches, which the slow shift
        // along the board moves about. Only a little waviness on top.
        double across = u;
        if (w.figureEdge > 0) {
            // Figured timber gives way to straight grain along no line. The ring pattern is
            // pushed sideways by noise of a few hundred pixels along the board: most in the
            // figure, over half as much at its edge, not at all amid the straight grain, whose
            // rings crowd or spread in between. The figure's edge so meanders, and its change
            // is abrupt where the rings crowd and slow where they spread. The noise is read a
            // fifth of the tile over, so that neither edge lies on its lattice lines, where it
            // is weak.
            const double depth = 0.5 - 0.5 * std::cos(2 * M_PI * (u + 0.3));
            across -= w.figureEdge * depth * e.fbm(u + 0.2, v, 1, 4, 2, 0.4);
        }
        const double bend = w.figure * w.rings / (2 * M_PI)
                            * std::sin(2 * M_PI * (across + 0.3 + 0.12 * n.fbm(u, v, 1, 1, 2)));
        double drift =
            (bend + 2.5 * n.fbm(across, v, 1, 1, 3, 0.4) + 0.25 * n.fbm(across, v, 2, 2, 3, 0.4)) / w.rings
            + (across - u);
        double knotMask = 0, knotRings = 0, halo = 0;
        for (const Knot& k : knots) {
            const double dx = wrapDelta(u - k.u), dy = wrapDelta(v - k.v) * 0.55;
            const double r2 = dx * dx + dy * dy, R2 = k.radius * k.radius;
            // Rings flow around a knot as a stream around a post, and fade out before the
            // tile's edge is reached.
            drift -= 1.7 * R2 * dx / (r2 + R2) * std::exp(-r2 / (12 * R2));
            const double kr = std::sqrt(r2) / k.radius + 0.2 * m.fbm(u, v, 16, 16, 3);
            const double inside = 1 - smoothstep(0.75, 1.05, kr);
            knotMask = std::max(knotMask, inside);
            knotRings = std::max(knotRings, inside * (0.5 + 0.5 * std::cos(kr * 7 * M_PI)));
            halo = std::max(halo, std::exp(-(kr - 1.1) * (kr - 1.1) * 3));
        }
        // A ring wanders along the board in sways of a quarter tile, and its neighbours with it.
        drift += kWander * n.fbm(u, v, 3, 4, 2) / w.rings;
        const double x = u + drift;
        // Fibre streaks fade in and out along their length.
        const double fibres = n.fbm(x, v, 160, 5, 3) * (0.55 + 0.45 * m.fbm(x, v, 40, 12, 2));
        const double fine = m.gradient(x, v, 512, 24);
        const double p = x * w.rings + 0.05 * fibres;
        const int ring = int(std::floor(p));
        const int wrapped = ((ring % w.rings) + w.rings) % w.rings;
        const double f = p - ring;
        // Each ring's own noise along the board, from the lattice of one cell per ring: its
        // latewood starts earlier or later and darkens more or less as it goes.
        const double centre = (wrapped + 0.5) / w.rings;
        const double start = 0.3 + 0.25 * n.unit(wrapped, 5) + kWidthDrift * m.fbm(centre, v, w.rings, 5, 2);
        const double amp =
            (0.6 + 0.4 * n.unit(wrapped, 7)) * (1 - kFade * (0.5 + 0.5 * n.fbm(centre, v, w.rings, 7, 2)));
        // Latewood darkens slowly through the year and gives way to the next earlywood in a
        // few pixels.
        const double late = amp * smoothstep(start, 0.93, f) * (1 - smoothstep(0.92, 1.0, f));
        const double pore = smoothstep(0.35, 0.85, m.gradient(x, v, 420, 36)) * (1 - late) * w.pores;

        Rgb c = mix(w.early, w.late, late);
        c = mix(c, c * 0.82, 0.5 * halo);
        c = mix(c, mix(knotColour, w.late * 0.8, knotRings), knotMask);
        // Long streaks of colour along the grain, as heartwood and sapwood; fibres and pores
        // run through the knots too.
        const double tone = 0.6 * n.fbm(x, v, 4, 1, 3) + 0.4 * m.fbm(u, v, 2, 2, 3);
        c = c * (1 + 0.12 * tone) * Rgb{1 + 0.04 * tone, 1, 1 - 0.05 * tone};
        const double ticks = n.gradient(x, v, 760, 64);
        c = c * (1 + std::max(0.4, w.fibre) * (0.18 * fibres + 0.14 * fine + 0.08 * ticks)) * (1 - 0.45 * pore);
        const double height = w.fibre * 0.5 * fibres - 1.5 * pore + 0.8 * knotRings;
        return Sample{c, height, 0.12};
    };
    Look look;
    look.relief = 0.8;
    look.ambient = 0.6;
    // Smooth finished wood shows the camera's grain in its darker stretches.
    look.grain = 1.8;
    return {shader, look};
}

} // namespace Textures
