#include "Materials.h"
#include "PeriodicNoise.h"

#include <cmath>

namespace Textures {

namespace {

int wrap(int i, int n)
{
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// One thread seen at a pixel: how high its top lies there and what it looks like.
struct Hit
{
    bool covers = false;
    double height = -1e9;
    double across = 0; // -1..1 over the thread's width
    double level = 0;  // 0 where it dives under, 1 where it floats on top
    int thread = 0;
    double along = 0;  // position along the thread, in crossings
};

} // namespace

// Every crossing of warp i and weft j shows one of the two on top; a thread changes level
// smoothly between neighbouring crossings, so floats bulge and threads dive under their
// neighbours instead of switching at a line.
Material weave(const Weave& w)
{
    const PeriodicNoise n(w.seed), m(w.seed + 7), h(w.seed + 13);
    const int period = w.over + w.under;
    auto warpUp = [=](int i, int j) { return wrap(i - j, period) < w.over; };

    Shader shader = [=](double u, double v) {
        const double x = u * w.warps + w.wander * n.fbm(u, v, 3, 3, 3);
        const double y = v * w.wefts + w.wander * m.fbm(u, v, 3, 3, 3);
        const int i0 = int(std::floor(x)), j0 = int(std::floor(y));

        // Level of a thread along its length, from the states of the crossings around.
        auto level = [](bool before, bool here, bool after, double t) {
            const double s0 = before, s1 = here, s2 = after;
            return t < 0.5 ? s1 + (0.5 * (s0 + s1) - s1) * (1 - smoothstep(0.0, 0.5, t))
                           : s1 + (0.5 * (s1 + s2) - s1) * smoothstep(0.5, 1.0, t);
        };
        Hit best;
        bool bestIsWarp = true;
        for (int k = -1; k <= 1; ++k) {
            // Warp thread i0 + k at this row.
            const int i = wrap(i0 + k, w.warps);
            const double centre = 0.5 + 0.12 * n.gradient((i + 0.5) / w.warps, v, w.warps, 10);
            const double half = 0.5 * w.width * (1 + w.slub * h.fbm((i + 0.5) / w.warps, v, w.warps, 12, 3));
            const double c = (x - (i0 + k) - centre) / half;
            if (std::abs(c) < 1) {
                const int j = wrap(j0, w.wefts);
                const double t = y - j0;
                const double l = level(warpUp(i, j - 1), warpUp(i, j), warpUp(i, j + 1), t);
                const double top = 2 * l + std::sqrt(1 - c * c);
                if (top > best.height) {
                    best = {true, top, c, l, i, y};
                    bestIsWarp = true;
                }
            }
            // Weft thread j0 + k at this column.
            const int j = wrap(j0 + k, w.wefts);
            const double centreY = 0.5 + 0.12 * m.gradient(u, (j + 0.5) / w.wefts, 10, w.wefts);
            const double halfY = 0.5 * w.width * (1 + w.slub * h.fbm(u, (j + 0.5) / w.wefts, 12, w.wefts, 3));
            const double cy = (y - (j0 + k) - centreY) / halfY;
            if (std::abs(cy) < 1) {
                const int ii = wrap(i0, w.warps);
                const double t = x - i0;
                const double l = level(!warpUp(ii - 1, j), !warpUp(ii, j), !warpUp(ii + 1, j), t);
                const double top = 2 * l + std::sqrt(1 - cy * cy);
                if (top > best.height) {
                    best = {true, top, cy, l, j, x};
                    bestIsWarp = false;
                }
            }
        }
        const double pitch = double(kTileSide) / w.warps;
        const double hair = w.hair * smoothstep(0.86, 0.98, h.ridged(u + 0.02 * n.fbm(u, v, 8, 8, 2), v, 96, 96, 2));
        if (!best.covers) {
            const Rgb gap = w.gap * (1 + 0.3 * h.fbm(u, v, 64, 64, 2));
            return Sample{mix(gap, w.weft(0, w.seed) * 0.8, hair), -0.6 * pitch * 0.3, 0};
        }
        const Rgb base = bestIsWarp ? w.warp(best.thread, w.seed) : w.weft(best.thread, w.seed);
        const int count = bestIsWarp ? w.warps : w.wefts;
        const double tu = (best.thread + 0.5) / count;
        // The thread's own dye and spin: a brightness per thread, slow changes along it,
        // twist lines across it and fibres along it.
        const double own = 1 + w.jitter * (n.unit(best.thread, bestIsWarp ? 1 : 2) - 0.5);
        const double dye = bestIsWarp ? m.fbm(tu, v, count, 6, 2) : m.fbm(u, tu, 6, count, 2);
        const double twist = 0.5 + 0.5 * std::sin(2 * M_PI * (best.along * 3.5 + best.across * 0.9));
        const double fibre = bestIsWarp ? n.gradient(u, v, w.warps * 5, w.wefts / 2)
                                        : n.gradient(u, v, w.warps / 2, w.wefts * 5);
        const double round = std::sqrt(1 - best.across * best.across);
        Rgb c = base * own * (1 + 0.1 * dye + 0.06 * h.fbm(u, v, 3, 3, 4)) * (1 - 0.12 * twist) * (1 + 0.1 * fibre);
        // A thread that dives under its neighbour lies in their shadow.
        c = c * (0.62 + 0.38 * best.level) * (0.8 + 0.2 * round);
        c = mix(c, (bestIsWarp ? w.weft(0, w.seed) : w.warp(0, w.seed)) * 1.05, 0.6 * hair);
        const double height = pitch * 0.3 * (best.height - 1) + 0.25 * pitch * 0.3 * twist + 0.4 * hair;
        return Sample{c, height, 0.05};
    };
    Look look;
    look.relief = 0.9;
    look.ambient = 0.55;
    look.tint = 0.045;
    return {shader, look};
}

// Stitch (col, row) is a V: two legs from the top corners of its cell down to the middle of
// its bottom edge, each a little longer than the cell so that the loops interlock.
Material knit(Rgb dark, Rgb light, unsigned seed)
{
    const PeriodicNoise n(seed), m(seed + 3);
    const int wales = 40, courses = 56;
    const double aspect = double(wales) / courses; // a course's height in wale widths

    Shader shader = [=](double u, double v) {
        const double x = u * wales + 0.08 * n.fbm(u, v, 4, 4, 3);
        const double y = v * courses + 0.08 * m.fbm(u, v, 4, 4, 3);
        const int col = int(std::floor(x)), row0 = int(std::floor(y));
        double bestTop = -1e9, bestAlong = 0, bestAcross = 0, bestLevel = 0;
        int bestRow = 0;
        bool found = false;
        for (int dr = -1; dr <= 1; ++dr) {
            const int row = row0 + dr;
            for (int leg = 0; leg < 2; ++leg) {
                const double side = leg == 0 ? -1 : 1;
                // Leg from (0.5 + side * 0.42, -0.15) to (0.5, 1.05) in cell units.
                const double ax = col + 0.5 + side * 0.42, ay = row - 0.2;
                const double bx = col + 0.5 + side * 0.04, by = row + 1.05;
                const double px = x - ax, py = (y - ay) * aspect;
                const double ex = bx - ax, ey = (by - ay) * aspect;
                const double t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                const double qx = px - t * ex, qy = py - t * ey;
                const double d = std::sqrt(qx * qx + qy * qy);
                const double halfWidth =
                    0.25 * (1 + 0.15 * n.gradient((col + 0.5) / wales, (row + 0.5) / courses, wales, courses));
                if (d >= halfWidth)
                    continue;
                const double across = (qx * ey - qy * ex) / std::sqrt(ex * ex + ey * ey) / halfWidth;
                // The loop passes under the stitches above and below near its ends.
                const double l = smoothstep(0.0, 0.3, t) * (1 - smoothstep(0.75, 1.0, t));
                const double top = 1.5 * l + std::sqrt(std::max(0.0, 1 - across * across));
                if (top > bestTop) {
                    bestTop = top;
                    bestAlong = t;
                    bestAcross = across;
                    bestLevel = l;
                    bestRow = row;
                    found = true;
                }
            }
        }
        const double hair = smoothstep(0.9, 0.99, n.ridged(u, v, 128, 128, 2));
        // Heathered yarn: fibres of two shades spun together.
        const double blend = smoothstep(0.2, 0.8, 0.5 + 0.7 * m.fbm(u, v, 300, 60, 2));
        const Rgb yarn = mix(dark, light, blend);
        if (!found)
            return Sample{mix(dark * 0.35, yarn, 0.3 * hair), -6, 0};
        const int course = ((bestRow % courses) + courses) % courses;
        const double ply = 0.5 + 0.5 * std::sin(2 * M_PI * (bestAlong * 4.5 + bestAcross * 0.8));
        const double round = std::sqrt(std::max(0.0, 1 - bestAcross * bestAcross));
        Rgb c = yarn * (1 + 0.06 * (n.unit(course, 9) - 0.5)) * (1 - 0.15 * ply) * (0.55 + 0.45 * bestLevel)
                * (0.75 + 0.25 * round);
        c = mix(c, light * 1.05, 0.4 * hair);
        const double height = 5 * (bestTop - 1) + 0.8 * ply + 0.5 * hair;
        return Sample{c, height, 0.03};
    };
    Look look;
    look.relief = 0.8;
    look.ambient = 0.55;
    look.tint = 0.06;
    return {shader, look};
}

} // namespace Textures
