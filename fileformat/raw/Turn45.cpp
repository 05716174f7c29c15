#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/FujiRows_p.h"
#include "fileformat/raw/FujiDemosaic.h"

#include <algorithm>
#include <array>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using FujiRows::Pixel;
using FujiRows::Row;

namespace {

using Weights = std::array<float, 4>;

// Cubic Lagrange weights of the nodes -1, 0, 1, 2 at t.
Weights lagrange(float t)
{
    return {-t * (1 - t) * (2 - t) / 6, (1 + t) * (1 - t) * (2 - t) / 2, t * (1 + t) * (2 - t) / 2,
            -t * (1 - t) * (1 + t) / 6};
}

Pixel combine(const Pixel& a, const Pixel& b, const Pixel& c, const Pixel& d, const Weights& w)
{
    return {a.r * w[0] + b.r * w[1] + c.r * w[2] + d.r * w[3], a.g * w[0] + b.g * w[1] + c.g * w[2] + d.g * w[3],
            a.b * w[0] + b.b * w[1] + c.b * w[2] + d.b * w[3]};
}

Pixel mean(const Pixel& a, const Pixel& b)
{
    return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
}

// The input rows and the half-rows between and within them, each resampled to the output width
// as it is made; a ring of five carries the vertical window.
class HalfRows
{
public:
    HalfRows(const PixelPlane& plane, int outWidth) : plane(plane), W(plane.width()), H(plane.height())
    {
        for (Row& r : rows)
            r.assign(std::size_t(W) + 2 * FujiRows::kGuard, Pixel{});
        half.assign(std::size_t(W), Pixel{});
        for (Row& r : resampled)
            r.assign(std::size_t(outWidth), Pixel{});
        // The column table: the last column lands on entry W - 2 exactly.
        const float step = float(outWidth - 1) / float(W - 2);
        for (int i = 0; i < outWidth; ++i) {
            const float e = float(i) / step;
            const int idx = std::min(int(e), W - 3);
            index.push_back(idx);
            weights.push_back(lagrange(e - float(idx)));
        }
        index.back() = W - 3;
        weights.back() = {0, 0, 1, 0};
        FujiRows::readRow(plane, 0, rows[0]);
    }

    // Half-row n (n >= 0), made when first asked for; the ring keeps the last five.
    const Row& at(int n)
    {
        while (made <= n)
            makeNext();
        return resampled[std::size_t(n % 5)];
    }

private:
    // Half-rows 2y - 2 and 2y - 1 come from input row y read with row y - 1. A row past the
    // plane's end is not read: its buffer keeps the row two above.
    void makeNext()
    {
        const int y = made / 2 + 1;
        const Row& prev = rows[std::size_t((y - 1) % 2)];
        Row& cur = rows[std::size_t(y % 2)];
        const Pixel* p = prev.data() + FujiRows::kGuard;
        const Pixel* c = cur.data() + FujiRows::kGuard;
        if (made % 2 == 0) {
            if (y < H)
                FujiRows::readRow(plane, y, cur);
            for (int k = 0; k + 1 < W; ++k)
                half[std::size_t(k)] = k % 2 ? mean(p[k], c[k + 1]) : mean(p[k + 1], c[k]);
        } else {
            for (int k = 0; k + 1 < W; ++k)
                half[std::size_t(k)] = mean(c[k], c[k + 1]);
        }
        half[std::size_t(W - 1)] = half[std::size_t(W - 2)];
        Row& out = resampled[std::size_t(made % 5)];
        for (std::size_t i = 0; i < out.size(); ++i) {
            const int idx = index[i];
            out[i] = combine(half[std::size_t(std::max(idx - 1, 0))], half[std::size_t(idx)],
                             half[std::size_t(idx + 1)], half[std::size_t(idx + 2)], weights[i]);
        }
        ++made;
    }

    const PixelPlane& plane;
    const int W;
    const int H;
    std::array<Row, 2> rows;
    Row half;
    std::array<Row, 5> resampled;
    std::vector<int> index;
    std::vector<Weights> weights;
    int made = 0;
};

} // namespace

void Turn45(PixelPlane& plane, ProgressData* progress)
{
    const int W = plane.width();
    const int H = plane.height();
    // Fewer than 3 columns leave the column table without a span to divide.
    if (H < 6 || W < 3)
        return;
    const int Wo = int(float(W) * 0.70710677f + 0.5f);
    const int Ho = int(float(H) * 1.4142135f + 0.5f);
    PixelPlane turned(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32, {Wo, Ho}, {});
    HalfRows halves(plane, Wo);
    Row out(static_cast<std::size_t>(Wo));
    const ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(Ho);
    const float step = (float(Ho - 1) / float(H - 1)) * 0.5f;
    for (int g = 0; g < Ho; ++g) {
        const float m = float(g) / step;
        const int K = int(m);
        const Weights w = lagrange(m - float(K));
        const Row& h0 = halves.at(K);
        const Row& h1 = halves.at(K + 1);
        const Row& h2 = halves.at(K + 2);
        const Row& h3 = halves.at(K + 3);
        for (int i = 0; i < Wo; ++i) {
            const Pixel v = combine(h0[std::size_t(i)], h1[std::size_t(i)], h2[std::size_t(i)], h3[std::size_t(i)], w);
            out[std::size_t(i)] = {std::max(v.r, 0.0f), std::max(v.g, 0.0f), std::max(v.b, 0.0f)};
        }
        FujiRows::writeRow(turned, g, out, 0);
        helper.NextStep();
    }
    plane.swap(turned);
}

} // namespace Nurvo::Document::FileFormat
