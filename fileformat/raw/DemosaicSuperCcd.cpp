#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/FujiRows_p.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/SensorColor.h"

#include <algorithm>
#include <array>
#include <functional>

// The two 45-degree layouts share one scheme: two sets of colour differences built by three
// passes, a gradient per set, and per site the set with the smaller nine-site gradient sum. The
// staggered (SuperCCD) layout estimates along the sensor's two diagonals, the EXR layout along
// the plane row and the plane column.
namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using FujiRows::channel;
using FujiRows::Pixel;
using FujiRows::Row;

namespace {

using FujiRows::absDiff;
using FujiRows::slot;

// The working rows, held in rings by row number: raw rows, the two difference sets, their
// gradients. A stage at row y reads only rows the earlier stages have finished: raw row t is
// taken, then pass 1 runs at t - 1, pass 2 at t - 2, pass 3 at t - 3, the gradients at t - 4 and
// row t - 5 is chosen and written.
class TwoSetDemosaic
{
public:
    static constexpr int kRing = 8;

    TwoSetDemosaic(PixelPlane& plane, std::array<int, 4> guardSources)
        : plane(plane), W(plane.width()), H(plane.height()), sources(guardSources)
    {
        const std::size_t n = std::size_t(W) + 2 * FujiRows::kGuard;
        for (int i = 0; i < kRing; ++i) {
            raws[std::size_t(i)].assign(n, Pixel{});
            sets[0][std::size_t(i)].assign(n, Pixel{});
            sets[1][std::size_t(i)].assign(n, Pixel{});
            gradients[0][std::size_t(i)].assign(n, 0.0f);
            gradients[1][std::size_t(i)].assign(n, 0.0f);
        }
        out.assign(n, Pixel{});
    }
    virtual ~TwoSetDemosaic() = default;

    // Runs rows `first` (the first row read, below 0 for rows above the image) to the end;
    // passes and gradients start at the rows given.
    void run(int first, std::array<int, 4> starts, ProgressData* progress)
    {
        const ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        helper.setEstimate(H);
        for (int t = first; t - 5 < H; ++t) {
            takeRaw(t);
            if (t - 1 >= starts[0])
                stage(t - 1, [this](int y) { pass1(y); });
            if (t - 2 >= starts[1])
                stage(t - 2, [this](int y) { pass2(y); });
            if (t - 3 >= starts[2])
                stage(t - 3, [this](int y) { pass3(y); });
            if (t - 4 >= starts[3])
                gradientRow(t - 4);
            if (t - 5 >= 0) {
                choose(t - 5);
                helper.NextStep();
            }
        }
    }

protected:
    virtual unsigned char colourByte(int x, int y) const = 0;
    virtual void pass1(int y) = 0;
    virtual void pass2(int y) = 0;
    virtual void pass3(int y) = 0;
    // The gradient of set k at (x, y).
    virtual float gradient(int k, int x, int y) = 0;
    // Raw row y above the image (y < 0).
    virtual void rawAbove(int y, Row& row) = 0;
    // The column range whose gradients are computed.
    virtual std::pair<int, int> gradientColumns() const = 0;

    int colour(int x, int y) const { return FujiRows::colourOf(colourByte(x, y)); }
    Pixel* raw(int y) { return raws[std::size_t(slot(y, kRing))].data() + FujiRows::kGuard; }
    Pixel* diff(int k, int y) { return sets[std::size_t(k)][std::size_t(slot(y, kRing))].data() + FujiRows::kGuard; }
    float* grad(int k, int y)
    {
        return gradients[std::size_t(k)][std::size_t(slot(y, kRing))].data() + FujiRows::kGuard;
    }
    float value(int x, int y) { return channel(raw(y)[x], colour(x, y)); }
    float green(int x, int y) { return raw(y)[x].g; }

    PixelPlane& plane;
    const int W;
    const int H;

private:
    void refreshGuards(Pixel* row) const
    {
        row[-2] = row[sources[0]];
        row[-1] = row[sources[1]];
        row[W] = row[sources[2]];
        row[W + 1] = row[sources[3]];
    }

    // A row below the image is the row two above it (guards included).
    void takeRaw(int y)
    {
        Row& row = raws[std::size_t(slot(y, kRing))];
        if (y < 0)
            rawAbove(y, row);
        else if (y < H)
            FujiRows::readRow(plane, y, row);
        else
            row = raws[std::size_t(slot(y - 2, kRing))];
        refreshGuards(row.data() + FujiRows::kGuard);
    }

    void stage(int y, const std::function<void(int)>& pass)
    {
        pass(y);
        refreshGuards(diff(0, y));
        refreshGuards(diff(1, y));
    }

    void gradientRow(int y)
    {
        const auto [from, to] = gradientColumns();
        for (int k = 0; k < 2; ++k) {
            std::vector<float>& row = gradients[std::size_t(k)][std::size_t(slot(y, kRing))];
            std::fill(row.begin(), row.end(), 0.0f);
            float* g = row.data() + FujiRows::kGuard;
            for (int x = from; x <= to; ++x)
                g[x] = gradient(k, x, y);
        }
    }

    // The nine-site window: row y from x - 2 to x + 2, the two diagonal neighbours in the other
    // row (above at even columns, below at odd ones) and the sites above and below.
    float windowSum(int k, int x, int y)
    {
        const float* row = grad(k, y);
        const float* other = grad(k, x % 2 ? y + 1 : y - 1);
        return row[x - 2] + row[x - 1] + row[x] + row[x + 1] + row[x + 2] + other[x - 1] + other[x + 1] +
               grad(k, y - 1)[x] + grad(k, y + 1)[x];
    }

    // Set 0 unless its sum is the greater (a sum that is not a number keeps set 0); the chosen
    // estimates never go below 0.
    void choose(int y)
    {
        Pixel* r = raw(y);
        for (int x = 0; x < W; ++x) {
            const int k = windowSum(0, x, y) > windowSum(1, x, y) ? 1 : 0;
            const Pixel& e = diff(k, y)[x];
            const float v = channel(r[x], colour(x, y));
            out[std::size_t(x)] = {std::max(v - e.r, 0.0f), std::max(v - e.g, 0.0f), std::max(v - e.b, 0.0f)};
        }
        FujiRows::writeRow(plane, y, out, 0);
    }

    const std::array<int, 4> sources;
    std::array<Row, kRing> raws;
    std::array<std::array<Row, kRing>, 2> sets;
    std::array<std::array<std::vector<float>, kRing>, 2> gradients;
    Row out;
};

// Staggered sites: plane site (c, y) is sensor site (c, 2y + c % 2), its nearest neighbours the
// diagonal ones. Set 0 is diagonal A (sensor offsets (1, 1) and (-1, -1)), set 1 diagonal B.
class SuperCcdDemosaic : public TwoSetDemosaic
{
public:
    SuperCcdDemosaic(PixelPlane& plane, const QByteArray& pattern, bool evenGreen)
        : TwoSetDemosaic(plane, evenGreen ? std::array<int, 4>{0, 3, plane.width() - 2, plane.width() - 3}
                                          : std::array<int, 4>{2, 1, plane.width() - 4, plane.width() - 1}),
          lookup(pattern)
    {
    }

protected:
    unsigned char colourByte(int x, int y) const override { return lookup(unsigned(x), unsigned(y), 0); }

    struct Site
    {
        int x, y;
    };
    // The neighbours of (x, y) on a diagonal: A+, A- for set 0, B+, B- for set 1.
    std::array<Site, 2> pair(int k, int x, int y) const
    {
        const int up = x % 2 ? 0 : -1; // row offset of the upper neighbours
        if (k == 0)
            return {Site{x + 1, y + up + 1}, Site{x - 1, y + up}};
        return {Site{x + 1, y + up}, Site{x - 1, y + up + 1}};
    }
    // Row 0's sites at even columns have A- and B+ above the image: A+ and B- stand in.
    std::array<Site, 2> pairAtTop(int k, int x, int y) const
    {
        if (y == 0 && x % 2 == 0)
            return {pair(0, x, y)[0], pair(1, x, y)[1]};
        return pair(k, x, y);
    }
    bool edge(int x, int y) const { return y == 0 && x % 2 == 0; }

    void pass1(int y) override
    {
        for (int k = 0; k < 2; ++k) {
            Pixel* e = diff(k, y);
            for (int x = 0; x < W; ++x) {
                e[x] = Pixel{};
                const int c = colour(x, y);
                if (c == 1)
                    continue;
                const auto n = pairAtTop(k, x, y);
                e[x].g = value(x, y) - (green(n[0].x, n[0].y) + green(n[1].x, n[1].y)) / 2;
            }
        }
    }

    void pass2(int y) override
    {
        for (int k = 0; k < 2; ++k) {
            Pixel* e = diff(k, y);
            for (int x = 0; x < W; ++x) {
                if (colour(x, y) != 1)
                    continue;
                const auto a = pair(0, x, y);
                const auto b = pair(1, x, y);
                const int ca = colour(a[0].x, a[0].y);
                const int cb = colour(b[1].x, b[1].y);
                const float ea = diff(k, a[0].y)[a[0].x].g;
                const float eb = diff(k, b[1].y)[b[1].x].g;
                if (edge(x, y)) {
                    channel(e[x], ca) = -ea;
                    channel(e[x], cb) = -eb;
                } else {
                    channel(e[x], ca) = -(ea + diff(k, a[1].y)[a[1].x].g) / 2;
                    channel(e[x], cb) = -(diff(k, b[0].y)[b[0].x].g + eb) / 2;
                }
                e[x].g = 0;
            }
        }
    }

    void pass3(int y) override
    {
        for (int k = 0; k < 2; ++k) {
            Pixel* e = diff(k, y);
            for (int x = 0; x < W; ++x) {
                const int own = colour(x, y);
                if (own == 1)
                    continue;
                const int other = colour(x + 2, y);
                const auto n = pairAtTop(k, x, y);
                const Pixel& p = diff(k, n[0].y)[n[0].x];
                const Pixel& m = diff(k, n[1].y)[n[1].x];
                channel(e[x], own) = 0;
                channel(e[x], other) = ((channel(p, other) - channel(p, own)) + (channel(m, other) - channel(m, own))) / 2;
            }
        }
    }

    float gradient(int k, int x, int y) override
    {
        const auto n = pair(k, x, y);
        return absDiff(diff(k, n[0].y)[n[0].x], diff(k, n[1].y)[n[1].x]);
    }

    void rawAbove(int, Row&) override {}
    std::pair<int, int> gradientColumns() const override { return {-1, W}; }

private:
    const SensorColor2 lookup;
};

// EXR pairs: estimates along the plane row from the sites two columns away (set 0, H) and along
// the plane column from the rows above and below (set 1, V). Rows above the image are copies of
// the row two below.
class ExrDemosaic : public TwoSetDemosaic
{
public:
    ExrDemosaic(PixelPlane& plane, const QByteArray& pattern)
        : TwoSetDemosaic(plane, {2, 3, plane.width() - 4, plane.width() - 3}), lookup(pattern)
    {
    }

protected:
    unsigned char colourByte(int x, int y) const override { return lookup(unsigned(x), unsigned(y), 0); }

    void pass1(int y) override
    {
        Pixel* h = diff(0, y);
        Pixel* v = diff(1, y);
        for (int x = 0; x < W; ++x) {
            h[x] = v[x] = Pixel{};
            if (colour(x, y) == 1)
                continue;
            const float s = value(x, y);
            h[x].g = s - (green(x - 2, y) + green(x + 2, y)) / 2;
            v[x].g = s - (green(x, y - 1) + green(x, y + 1)) / 2;
        }
    }

    void pass2(int y) override
    {
        for (int k = 0; k < 2; ++k) {
            Pixel* e = diff(k, y);
            for (int x = 0; x < W; ++x) {
                if (colour(x, y) != 1)
                    continue;
                const int c = colour(x + 2, y);
                channel(e[x], c) = -(e[x + 2].g + e[x - 2].g) / 2;
                channel(e[x], 2 - c) = -(diff(k, y + 1)[x].g + diff(k, y - 1)[x].g) / 2;
            }
        }
    }

    void pass3(int y) override
    {
        Pixel* h = diff(0, y);
        Pixel* v = diff(1, y);
        const Pixel* above = diff(1, y - 1);
        const Pixel* below = diff(1, y + 1);
        const auto d = [](const Pixel& p, int o, int own) { return channel(p, o) - channel(p, own); };
        for (int x = 0; x < W; ++x) {
            const int own = colour(x, y);
            if (own == 1)
                continue;
            const int o = 2 - own;
            channel(h[x], own) = 0;
            channel(v[x], own) = 0;
            channel(h[x], o) = (d(h[x + 2], o, own) + d(h[x - 2], o, own)) / 2;
            channel(v[x], o) = (d(below[x], o, own) + d(above[x], o, own)) / 2;
        }
    }

    float gradient(int k, int x, int y) override
    {
        if (k == 0)
            return absDiff(diff(0, y)[x + 2], diff(0, y)[x - 2]);
        return absDiff(diff(1, y + 1)[x], diff(1, y - 1)[x]);
    }

    // Rows -1, -3, -5 hold row 1, rows -2, -4 row 0.
    void rawAbove(int y, Row& row) override { FujiRows::readRow(plane, (-y) % 2, row); }
    std::pair<int, int> gradientColumns() const override { return {0, W - 1}; }

private:
    const SensorColorEXR lookup;
};

} // namespace

void FujiDeMosaic(PixelPlane& plane, const QByteArray& pattern, ProgressData* progress)
{
    // The guard columns copy from up to four columns inward.
    if (plane.height() < 6 || plane.width() < 4)
        return;
    const bool evenGreen = SensorColor2(pattern)(0, 0, 0) == 1;
    SuperCcdDemosaic(plane, pattern, evenGreen).run(0, {0, 0, 0, 1}, progress);
}

void FujiDeMosaicEXR(PixelPlane& plane, const QByteArray& pattern, ProgressData* progress)
{
    if (plane.height() < 6 || plane.width() < 4)
        return;
    ExrDemosaic(plane, pattern).run(-5, {-4, -3, -2, -1}, progress);
}

} // namespace Nurvo::Document::FileFormat
