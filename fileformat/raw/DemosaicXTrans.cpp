#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/FujiRows_p.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/SensorColor.h"

#include <algorithm>
#include <array>

// The 6 x 6 (X-Trans) layout: every site estimated along its row (set H) and along its column
// (set V) as a full triple, then per site the triple whose 3 x 3 gradient sum is smaller.
namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using FujiRows::channel;
using FujiRows::Pixel;
using FujiRows::Row;

namespace {

using FujiRows::absDiff;

constexpr int kRing = 8;

int slot(int y)
{
    return FujiRows::slot(y, kRing);
}

// Weights 1, 1/2, 1/4, 1/8 over four colour differences, normalised.
float weighted(float e1, float e2, float e3, float e4)
{
    return -((((e4 * 0.5f + e3) * 0.5f + e2) * 0.5f) + e1) / 1.875f;
}

// Rows above and below the image are copies of the row six rows inward, as the guard columns
// are of the column six inward: one period of the pattern, so every sample beyond the image sits
// where its colour belongs and each site sees the neighbourhood the pattern gives it inside
// (rows two inward would put samples under other colours, and read channels that hold nothing,
// since the period of 6 is not a power of two). The stages
// run at every row they feed, rows beyond the image included: raw row t is taken, stage k runs
// at t - k (k = 1 to 5), the gradients at t - 6 and row t - 7 is chosen and written.
class XTransDemosaic
{
public:
    XTransDemosaic(PixelPlane& plane, const QByteArray& pattern)
        : plane(plane), W(plane.width()), H(plane.height()), lookup(pattern)
    {
        const std::size_t n = std::size_t(W) + 2 * FujiRows::kGuard;
        for (int i = 0; i < kRing; ++i) {
            raws[std::size_t(i)].assign(n, Pixel{});
            for (int k = 0; k < 2; ++k) {
                diffs[std::size_t(k)][std::size_t(i)].assign(n, Pixel{});
                candidates[std::size_t(k)][std::size_t(i)].assign(n, Pixel{});
                gradients[std::size_t(k)][std::size_t(i)].assign(n, 0.0f);
            }
        }
        out.assign(std::size_t(W), Pixel{});
    }

    void run(ProgressData* progress)
    {
        const ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        helper.setEstimate(H);
        for (int t = -7; t - 7 < H; ++t) {
            takeRaw(t);
            if (t - 1 >= -5)
                stage1(t - 1);
            if (t - 2 >= -5) {
                stage2(t - 2);
                refreshGuards(t - 2, true);
            }
            if (t - 3 >= -3) {
                stage3(t - 3);
                refreshGuards(t - 3, false);
            }
            if (t - 4 >= -3) {
                stage4(t - 4);
                refreshGuards(t - 4, false);
            }
            if (t - 5 >= -2)
                stage5(t - 5);
            if (t - 6 >= -1)
                gradientRow(t - 6);
            if (t - 7 >= 0) {
                choose(t - 7);
                helper.NextStep();
            }
        }
    }

private:
    // The plane row whose samples (and colours) row y holds.
    int source(int y) const
    {
        while (y < 0)
            y += 6;
        while (y >= H)
            y -= 6;
        return y;
    }
    // Guard columns hold the samples six columns inward and read that column's colour.
    int colour(int x, int y) const
    {
        return FujiRows::colourOf(lookup(unsigned(x < 0 ? x + 6 : x), unsigned(source(y)), 0));
    }
    bool isGreen(int x, int y) const { return colour(x, y) == 1; }
    Pixel* raw(int y) { return raws[std::size_t(slot(y))].data() + FujiRows::kGuard; }
    Pixel* diff(int k, int y) { return diffs[std::size_t(k)][std::size_t(slot(y))].data() + FujiRows::kGuard; }
    Pixel* cand(int k, int y) { return candidates[std::size_t(k)][std::size_t(slot(y))].data() + FujiRows::kGuard; }
    float* grad(int k, int y) { return gradients[std::size_t(k)][std::size_t(slot(y))].data() + FujiRows::kGuard; }
    float value(int x, int y) { return channel(raw(y)[x], colour(x, y)); }
    float green(int x, int y) { return raw(y)[x].g; }
    float eG(int k, int x, int y) { return diff(k, y)[x].g; }

    // Guards copy from six columns inward, keeping the pattern's phase.
    template <class Entry>
    void guard(Entry* row) const
    {
        row[-2] = row[4];
        row[-1] = row[5];
        row[W] = row[W - 6];
        row[W + 1] = row[W - 5];
    }

    void refreshGuards(int y, bool greenOnly)
    {
        for (int k = 0; k < 2; ++k) {
            Pixel* e = diff(k, y);
            if (!greenOnly) {
                guard(e);
                continue;
            }
            e[-2].g = e[4].g;
            e[-1].g = e[5].g;
            e[W].g = e[W - 6].g;
            e[W + 1].g = e[W - 5].g;
        }
    }

    void takeRaw(int y)
    {
        // Rows are written seven rows behind, so the source row is still raw.
        Row& row = raws[std::size_t(slot(y))];
        FujiRows::readRow(plane, source(y), row);
        guard(row.data() + FujiRows::kGuard);
    }

    // Green along a line with both neighbours green.
    void stage1(int y)
    {
        for (int k = 0; k < 2; ++k) {
            Row& row = diffs[std::size_t(k)][std::size_t(slot(y))];
            std::fill(row.begin(), row.end(), Pixel{});
        }
        Pixel* h = diff(0, y);
        Pixel* v = diff(1, y);
        for (int x = 0; x < W; ++x) {
            if (isGreen(x, y))
                continue;
            const float s = value(x, y);
            if (isGreen(x - 1, y) && isGreen(x + 1, y))
                h[x].g = s - (green(x - 1, y) + green(x + 1, y)) / 2;
            if (isGreen(x, y - 1) && isGreen(x, y + 1))
                v[x].g = s - (green(x, y - 1) + green(x, y + 1)) / 2;
        }
    }

    // Green along a line with one green neighbour: it and the green beyond the other, 2 : 1.
    void stage2(int y)
    {
        Pixel* h = diff(0, y);
        Pixel* v = diff(1, y);
        for (int x = 0; x < W; ++x) {
            if (isGreen(x, y))
                continue;
            const float s = value(x, y);
            const bool l = isGreen(x - 1, y), r = isGreen(x + 1, y);
            const bool u = isGreen(x, y - 1), d = isGreen(x, y + 1);
            if (l && !r)
                h[x].g = s - (2 * green(x - 1, y) + green(x + 2, y)) / 3;
            else if (!l && r)
                h[x].g = s - (green(x - 2, y) + 2 * green(x + 1, y)) / 3;
            if (u && !d)
                v[x].g = s - (2 * green(x, y - 1) + green(x, y + 2)) / 3;
            else if (!u && d)
                v[x].g = s - (green(x, y - 2) + 2 * green(x, y + 1)) / 3;
        }
    }

    // Green sites between two sites of one colour a; b is the colour above.
    void stage3(int y)
    {
        Pixel* h = diff(0, y);
        Pixel* v = diff(1, y);
        const Pixel* left = raw(y);
        for (int x = 0; x < W; ++x) {
            if (!isGreen(x, y))
                continue;
            const int a = colour(x - 1, y);
            if (a != colour(x + 1, y))
                continue;
            const int b = colour(x, y - 1);
            const float g = green(x, y);
            channel(h[x], a) = g - (channel(left[x - 1], a) + channel(left[x + 1], a)) / 2;
            channel(h[x], b) = -(eG(0, x, y - 1) + eG(0, x, y + 1)) / 2;
            channel(v[x], a) = -(eG(1, x - 1, y) + eG(1, x + 1, y)) / 2;
            channel(v[x], b) = g - (channel(raw(y - 1)[x], b) + channel(raw(y + 1)[x], b)) / 2;
        }
    }

    struct Site
    {
        int dx, dy;
    };
    using Four = std::array<Site, 4>;

    void weightedInto(int x, int y, int colourIndex, const Four& s)
    {
        for (int k = 0; k < 2; ++k)
            channel(diff(k, y)[x], colourIndex) =
                weighted(eG(k, x + s[0].dx, y + s[0].dy), eG(k, x + s[1].dx, y + s[1].dy),
                         eG(k, x + s[2].dx, y + s[2].dy), eG(k, x + s[3].dx, y + s[3].dy));
    }

    // Green sites between two colours: each wanted colour from its four nearest sites.
    void stage4(int y)
    {
        for (int x = 0; x < W; ++x) {
            if (!isGreen(x, y) || colour(x - 1, y) == colour(x + 1, y))
                continue;
            const bool l = isGreen(x - 1, y), u = isGreen(x, y - 1), d = isGreen(x, y + 1);
            const bool r = isGreen(x + 1, y);
            if (l && !u && !r) {
                weightedInto(x, y, colour(x + 1, y), {{{1, 0}, {-1, -1}, {-2, 1}, {0, 2}}});
                weightedInto(x, y, colour(x, y - 1), {{{0, -1}, {1, 1}, {-1, 2}, {-2, 0}}});
            } else if ((l || u) && (l || d)) {
                weightedInto(x, y, colour(x + 1, y), {{{1, 0}, {-1, 1}, {-2, -1}, {0, -2}}});
                weightedInto(x, y, colour(x, y + 1), {{{0, 1}, {1, -1}, {-1, -2}, {-2, 0}}});
            } else if (l || u) {
                weightedInto(x, y, colour(x - 1, y), {{{-1, 0}, {1, 1}, {2, -1}, {0, -2}}});
                weightedInto(x, y, colour(x, y + 1), {{{0, 1}, {-1, -1}, {1, -2}, {2, 0}}});
            } else {
                weightedInto(x, y, colour(x - 1, y), {{{-1, 0}, {1, -1}, {2, 1}, {0, 2}}});
                weightedInto(x, y, colour(x, y - 1), {{{0, -1}, {-1, 1}, {1, 2}, {2, 0}}});
            }
        }
    }

    // The remaining colour of non-green sites, then the candidates of both sets.
    void stage5(int y)
    {
        Pixel* h = diff(0, y);
        Pixel* v = diff(1, y);
        Pixel* ch = cand(0, y);
        Pixel* cv = cand(1, y);
        for (int x = 0; x < W; ++x) {
            if (isGreen(x, y)) {
                const float g = green(x, y);
                ch[x] = {std::max(g - h[x].r, 0.0f), g, std::max(g - h[x].b, 0.0f)};
                cv[x] = {std::max(g - v[x].r, 0.0f), g, std::max(g - v[x].b, 0.0f)};
                continue;
            }
            const int own = colour(x, y);
            const int o = 2 - own;
            channel(h[x], own) = 0;
            channel(v[x], own) = 0;
            const auto d = [&](int k, int sx, int sy) {
                const Pixel& p = diff(k, sy)[sx];
                return channel(p, o) - channel(p, own);
            };
            if (colour(x - 1, y) == colour(x + 1, y))
                channel(h[x], o) = (d(0, x + 1, y) + d(0, x - 1, y)) / 2;
            else if (!isGreen(x - 1, y))
                channel(h[x], o) = (d(0, x + 1, y) + (d(0, x - 1, y - 1) + d(0, x - 1, y + 1)) / 2) / 2;
            else
                channel(h[x], o) = ((d(0, x + 1, y - 1) + d(0, x + 1, y + 1)) / 2 + d(0, x - 1, y)) / 2;
            if (colour(x, y - 1) == colour(x, y + 1))
                channel(v[x], o) = (d(1, x, y + 1) + d(1, x, y - 1)) / 2;
            else if (!isGreen(x, y - 1))
                channel(v[x], o) = (d(1, x, y + 1) + (d(1, x - 1, y - 1) + d(1, x + 1, y - 1)) / 2) / 2;
            else
                channel(v[x], o) = ((d(1, x - 1, y + 1) + d(1, x + 1, y + 1)) / 2 + d(1, x, y - 1)) / 2;
            const float s = value(x, y);
            ch[x] = {s - h[x].r, s - h[x].g, s - h[x].b};
            cv[x] = {s - v[x].r, s - v[x].g, s - v[x].b};
        }
    }

    // The candidate rows' guards stay zero triples: the outermost columns measure against them.
    void gradientRow(int y)
    {
        const Pixel* ch = cand(0, y);
        const Pixel* above = cand(1, y - 1);
        const Pixel* below = cand(1, y + 1);
        float* gh = grad(0, y);
        float* gv = grad(1, y);
        for (int x = 0; x < W; ++x) {
            gh[x] = absDiff(ch[x + 1], ch[x - 1]);
            gv[x] = absDiff(below[x], above[x]);
        }
        guard(gh);
        guard(gv);
    }

    // The vertical candidate only when its sum is strictly smaller.
    void choose(int y)
    {
        for (int x = 0; x < W; ++x) {
            float sv = 0, sh = 0;
            for (int r = y - 1; r <= y + 1; ++r)
                for (int c = x - 1; c <= x + 1; ++c) {
                    sv += grad(1, r)[c];
                    sh += grad(0, r)[c];
                }
            out[std::size_t(x)] = sv < sh ? cand(1, y)[x] : cand(0, y)[x];
        }
        FujiRows::writeRow(plane, y, out, 0);
    }

    PixelPlane& plane;
    const int W;
    const int H;
    const SensorColor6x6 lookup;
    std::array<Row, kRing> raws;
    std::array<std::array<Row, kRing>, 2> diffs;
    std::array<std::array<Row, kRing>, 2> candidates;
    std::array<std::array<std::vector<float>, kRing>, 2> gradients;
    Row out;
};

} // namespace

void FujiDeMosaic6x6(PixelPlane& plane, const QByteArray& pattern, ProgressData* progress)
{
    // The guard columns copy from six columns inward.
    if (plane.height() < 8 || plane.width() < 6)
        return;
    XTransDemosaic(plane, pattern).run(progress);
}

} // namespace Nurvo::Document::FileFormat
