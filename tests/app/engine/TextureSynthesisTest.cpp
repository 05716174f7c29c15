#include "app/engine/Fft2d.h"
#include "app/engine/MaxFlowImpl.h"
#include "app/engine/TextureSynthesis.h"
#include "datastorage/pixel/ProgressData.h"

#include "app/engine/TextureFixtures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Nurvo::PatchLayout;
using Nurvo::TextureSynthesis;
using Nurvo::DataStorage::ProgressData;
using Nurvo::Test::Texture;
using Nurvo::Test::makeNoiseTexture;
using Nurvo::Test::writeEdgeEnergy;
using Point = Nurvo::Detail::PointT<int>;

namespace {
namespace TextureSynthesisTestFile {

// ---------------------------------------------------------------------------------------------
// Fixtures

std::uint64_t fnv1a(const std::vector<unsigned char>& bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

struct Synthesised
{
    std::vector<unsigned char> output;
    bool result = false;
};

Synthesised synthesize(TextureSynthesis& synthesis, int ow, int oh, ProgressData* progress = nullptr)
{
    Synthesised run;
    run.output.assign(std::size_t(ow) * oh * 4, 0);
    run.result = synthesis.run(progress, ow, oh, run.output.data());
    return run;
}

TextureSynthesis makeSynthesis(const Texture& t)
{
    const PatchLayout layout = Nurvo::patchLayoutForSide(std::min(t.width, t.height));
    return TextureSynthesis(t.bytes.data(), t.width, t.height, layout.patch, layout.patch, layout.overlap,
                            layout.overlap, layout.levels);
}

// Cancels once a given number of steps has been reported.
class CancellingProgress : public ProgressData
{
public:
    explicit CancellingProgress(int cancelAt)
        : cancelAt_(cancelAt)
    {
    }
    void addDone(int steps) override
    {
        ProgressData::addDone(steps);
        if (done() >= cancelAt_)
            cancel();
    }

private:
    int cancelAt_;
};

// ---------------------------------------------------------------------------------------------
// Patch layout

TEST(PatchLayoutTest, DerivedSizesFollowTheTextureSide)
{
    struct Case
    {
        int side, patch, overlap, step, levels;
    };
    // levels = int((ln P - 3) / ln 2) + 1 when that truncates above 1, else 2
    const Case cases[] = {
        {1, 1, 0, 1, 2}, // the plain overlap (1 + 1) / 2 = 1 would leave no step
        {2, 2, 1, 1, 2},     {3, 3, 2, 1, 2},      {64, 64, 32, 32, 2},   {96, 64, 32, 32, 2},
        {240, 80, 40, 40, 2}, {243, 81, 41, 40, 3}, {512, 170, 85, 85, 4}, {999, 333, 167, 166, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        const PatchLayout layout = Nurvo::patchLayoutForSide(c.side);
        EXPECT_EQ(layout.patch, c.patch);
        EXPECT_EQ(layout.overlap, c.overlap);
        EXPECT_EQ(layout.step, c.step);
        EXPECT_EQ(layout.levels, c.levels);
    }
}

// ---------------------------------------------------------------------------------------------
// Determinism and the first patch

TEST(TextureSynthesisTest, FirstPatchIsTheTopLeftBlockAndRunsRepeat)
{
    const Texture texture = makeNoiseTexture(80, 72, 11);
    TextureSynthesis synthesis = makeSynthesis(texture); // patch 64, overlap 32
    const Synthesised first = synthesize(synthesis, 150, 130);
    ASSERT_TRUE(first.result);
    ASSERT_FALSE(synthesis.offsets().empty());
    EXPECT_EQ(synthesis.offsets()[0], Point(0, 0));
    EXPECT_EQ(synthesis.targets()[0], Point(0, 0));
    // No later patch reaches the first patch's part outside the overlaps.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(0, std::memcmp(first.output.data() + (std::size_t(y) * 150 + x) * 4, texture.at(x, y), 4))
                << x << "," << y;

    const Synthesised second = synthesize(synthesis, 150, 130);
    EXPECT_EQ(first.output, second.output);
    // The same bytes as when this was recorded: any change of search or seams shows here.
    EXPECT_EQ(fnv1a(first.output), 0xf25a6987a9739b99ull) << std::hex << fnv1a(first.output);
}

TEST(TextureSynthesisTest, OutputWithinOnePatchIsTheTopLeftBlock)
{
    const Texture texture = makeNoiseTexture(70, 70, 5);
    TextureSynthesis synthesis = makeSynthesis(texture); // patch 64, overlap 32
    const Synthesised run = synthesize(synthesis, 33, 20);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(synthesis.targets().size(), 1u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_EQ(0, std::memcmp(run.output.data() + (std::size_t(y) * 33 + x) * 4, texture.at(x, y), 4));
}

// ---------------------------------------------------------------------------------------------
// Textures without room for the coarse search, and thin ones

TEST(TextureSynthesisTest, SideEqualToThePatchKeepsOffsetsInRange)
{
    struct Case
    {
        int width, height;
    };
    const Case cases[] = {{64, 200}, {200, 64}, {48, 48}, {40, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Texture texture = makeNoiseTexture(c.width, c.height, 3);
        const PatchLayout layout = Nurvo::patchLayoutForSide(std::min(c.width, c.height));
        ASSERT_EQ(layout.patch, std::min(c.width, c.height));
        TextureSynthesis synthesis = makeSynthesis(texture);
        const Synthesised run = synthesize(synthesis, 170, 150);
        ASSERT_TRUE(run.result);
        const int maxShift = (1 << layout.levels) - 1; // the refinement alone moves the offset
        for (const Point& o : synthesis.offsets()) {
            EXPECT_GE(o.x, 0);
            EXPECT_GE(o.y, 0);
            EXPECT_LE(o.x + layout.patch, c.width);
            EXPECT_LE(o.y + layout.patch, c.height);
            EXPECT_LE(o.x, maxShift);
            EXPECT_LE(o.y, maxShift);
        }
        const Nurvo::MaxFlowImpl& state = synthesis.solver().implementation();
        for (std::size_t p = 0; p < std::size_t(170) * 150; ++p)
            ASSERT_TRUE(state.isFilled(p)) << p;
    }
}

TEST(TextureSynthesisTest, ThinTexturesFillTheOutput)
{
    struct Case
    {
        int width, height;
    };
    const Case cases[] = {{1, 50}, {50, 1}, {1, 1}, {2, 50}, {50, 2}, {2, 2}, {3, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Texture texture = makeNoiseTexture(c.width, c.height, 9);
        TextureSynthesis synthesis = makeSynthesis(texture);
        const int ow = 23, oh = 17;
        const Synthesised run = synthesize(synthesis, ow, oh);
        ASSERT_TRUE(run.result);
        const Nurvo::MaxFlowImpl& state = synthesis.solver().implementation();
        for (int y = 0; y < oh; ++y) {
            for (int x = 0; x < ow; ++x) {
                ASSERT_TRUE(state.isFilled(std::size_t(y) * ow + x)) << x << "," << y;
                // every pixel is one of the texture's
                const unsigned char* p = run.output.data() + (std::size_t(y) * ow + x) * 4;
                bool found = false;
                for (int ty = 0; ty < c.height && !found; ++ty)
                    for (int tx = 0; tx < c.width && !found; ++tx)
                        found = std::memcmp(p, texture.at(tx, ty), 4) == 0;
                ASSERT_TRUE(found) << x << "," << y;
            }
        }
    }
}

TEST(TextureSynthesisTest, OutputsOfOneAndTwoPixelsGetTheirPatch)
{
    // With patch 64 and overlap 33 the grid formula alone would give such outputs no column.
    const Texture texture = makeNoiseTexture(70, 70, 2);
    for (const int size : {1, 2}) {
        TextureSynthesis synthesis(texture.bytes.data(), 70, 70, 65, 65, 33, 33, 2);
        const Synthesised run = synthesize(synthesis, size, size);
        ASSERT_TRUE(run.result);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                EXPECT_EQ(0, std::memcmp(run.output.data() + (std::size_t(y) * size + x) * 4, texture.at(x, y), 4));
    }
}

// ---------------------------------------------------------------------------------------------
// Cancel

TEST(TextureSynthesisTest, CancelBetweenPatchesReturnsFalse)
{
    const Texture texture = makeNoiseTexture(80, 80, 4);
    TextureSynthesis synthesis = makeSynthesis(texture);
    ProgressData progress;
    const Synthesised full = synthesize(synthesis, 200, 160, &progress);
    ASSERT_TRUE(full.result);
    const std::size_t patches = synthesis.targets().size();
    // five preparation steps, two per patch
    EXPECT_EQ(progress.done(), int(5 + 2 * patches));

    // Cancelled while the third patch reports: the fourth is laid, then the poll stops the run.
    synthesis.setThreads(1);
    CancellingProgress cancelling(5 + 2 * 3);
    const Synthesised cut = synthesize(synthesis, 200, 160, &cancelling);
    EXPECT_FALSE(cut.result);
    EXPECT_EQ(synthesis.targets().size(), 4u);
    EXPECT_NE(cut.output, full.output);

    ProgressData cancelled;
    cancelled.cancel();
    EXPECT_FALSE(synthesize(synthesis, 200, 160, &cancelled).result);
}

// Patches laid by several threads

// Grid of a run. Cells closer than a patch share pixels: across when |di| <= reach, down
// when |dj| <= reachY. No two cells on one diagonal i + (reach + 1) j do, so the widest
// diagonal shows how many cells threads can lay at once.
struct Grid
{
    int stepX, stepY, columns, rows, reach, reachY;

    Grid(int pw, int ph, int ox, int oy, int ow, int oh)
        : stepX(pw - ox)
        , stepY(ph - oy)
        , columns((ow - 1 - ox) / stepX + 1)
        , rows((oh - 1 - oy) / stepY + 1)
        , reach((pw + stepX - 1) / stepX - 1) // columns whose blocks meet: ceil(pw / step) - 1
        , reachY((ph + stepY - 1) / stepY - 1)
    {
    }
    int cellsBefore(int wave) const
    {
        int count = 0;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                count += i + (reach + 1) * j < wave;
        return count;
    }
};

TEST(TextureSynthesisTest, ThreadCountsGiveTheSameBytes)
{
    struct Case
    {
        int side, pw, ph, ox, oy, levels, ow, oh;
    };
    const Case cases[] = {
        {80, 64, 64, 32, 32, 2, 300, 260},  // the covering's layout: reach 1, up to 5 cells a wave
        {100, 33, 30, 13, 20, 2, 230, 170}, // reach 1 across, patches three rows deep
        {90, 41, 41, 30, 10, 2, 200, 120},  // reach 3 across
        {120, 41, 41, 21, 21, 2, 330, 250}, // two steps and a pixel: one column shared across two rows
        {20, 7, 7, 3, 3, 1, 61, 45},        // small blocks, many waves
        {40, 12, 12, 0, 5, 2, 100, 80},     // no overlap across: a row's blocks only touch
        {40, 12, 12, 5, 0, 2, 100, 80},     // no overlap down: the rows only touch
        {200, 100, 100, 50, 50, 2, 400, 300}, // cuts large enough to be solved in two parts
        {256, 180, 180, 90, 90, 2, 720, 440}, // and in four, on up to four threads each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("patch " + std::to_string(c.pw) + "x" + std::to_string(c.ph) + " overlap " +
                     std::to_string(c.ox) + "," + std::to_string(c.oy));
        const Texture texture = makeNoiseTexture(c.side, c.side, 31);
        const Grid grid(c.pw, c.ph, c.ox, c.oy, c.ow, c.oh);
        int widest = 0;
        for (int t = 0; t < grid.columns + (grid.reach + 1) * grid.rows; ++t)
            widest = std::max(widest, grid.cellsBefore(t + 1) - grid.cellsBefore(t));
        ASSERT_GE(widest, 3); // otherwise the threads would have nothing to share

        TextureSynthesis one(texture.bytes.data(), c.side, c.side, c.pw, c.ph, c.ox, c.oy, c.levels);
        one.setThreads(1);
        const Synthesised reference = synthesize(one, c.ow, c.oh);
        ASSERT_TRUE(reference.result);
        ASSERT_EQ(one.targets().size(), std::size_t(grid.columns) * grid.rows);
        for (const int threads : {2, 3, 4, 5, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            TextureSynthesis many(texture.bytes.data(), c.side, c.side, c.pw, c.ph, c.ox, c.oy, c.levels);
            many.setThreads(threads);
            const Synthesised run = synthesize(many, c.ow, c.oh);
            ASSERT_TRUE(run.result);
            EXPECT_TRUE(run.output == reference.output);
            EXPECT_EQ(many.targets(), one.targets());
            EXPECT_EQ(many.offsets(), one.offsets());
            // The seams left behind are the same too: a later synthesis step could read them.
            const Nurvo::MaxFlowImpl& a = one.solver().implementation();
            const Nurvo::MaxFlowImpl& b = many.solver().implementation();
            EXPECT_EQ(a.seamCount(), b.seamCount());
            for (std::size_t p = 0; p < std::size_t(c.ow) * c.oh; ++p)
                ASSERT_EQ(0, std::memcmp(&a.seam(p), &b.seam(p), sizeof(Nurvo::PixelSeam))) << p;
        }
    }
}

TEST(TextureSynthesisTest, CancelDuringAThreadedRunStartsNoFurtherCell)
{
    const Texture texture = makeNoiseTexture(80, 80, 4);
    const int ow = 300, oh = 260;
    const Grid grid(64, 64, 32, 32, ow, oh);
    const int total = grid.columns * grid.rows;
    for (const int threads : {2, 3, 4}) {
        for (const int cancelAt : {1, 3, 6, 7, 14, 20}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, cancelled at patch " + std::to_string(cancelAt));
            TextureSynthesis synthesis = makeSynthesis(texture);
            synthesis.setThreads(threads);
            CancellingProgress cancelling(5 + 2 * cancelAt);
            const Synthesised run = synthesize(synthesis, ow, oh, &cancelling);
            EXPECT_FALSE(run.result);
            const std::vector<Point>& targets = synthesis.targets();
            ASSERT_EQ(targets.size(), synthesis.offsets().size());
            ASSERT_GE(int(targets.size()), cancelAt);
            // The cancel came with the report of patch cancelAt: only the cells then under way
            // on the other threads are laid after it, none starts.
            ASSERT_LE(int(targets.size()), cancelAt + threads - 1);
            ASSERT_LT(int(targets.size()), total);
            for (std::size_t k = 1; k < targets.size(); ++k) // raster order
                ASSERT_TRUE(targets[k - 1].y < targets[k].y ||
                            (targets[k - 1].y == targets[k].y && targets[k - 1].x < targets[k].x));

            // Every laid cell was laid after all earlier cells that share pixels with it: none
            // of those is missing, whatever the cancel cut short.
            std::vector<unsigned char> laid(std::size_t(total), 0);
            for (const Point& t : targets)
                laid[std::size_t(t.y / grid.stepY) * grid.columns + std::size_t(t.x / grid.stepX)] = 1;
            for (const Point& t : targets) {
                const int i = t.x / grid.stepX, j = t.y / grid.stepY;
                for (int dj = 0; dj <= std::min(j, grid.reachY); ++dj)
                    for (int di = -grid.reach; di <= grid.reach; ++di) {
                        const int ci = i + di, cj = j - dj;
                        if (ci < 0 || ci >= grid.columns || (dj == 0 && di >= 0))
                            continue;
                        EXPECT_TRUE(laid[std::size_t(cj) * grid.columns + std::size_t(ci)])
                            << "cell " << i << "," << j << " laid without " << ci << "," << cj;
                    }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Quality on ImageMagick textures

const char* const kConvert = "/usr/bin/convert";

bool readRgb(const QStringList& arguments, int width, int height, Texture& t)
{
    QProcess process;
    process.start(QString::fromLatin1(kConvert), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    const QByteArray rgb = process.readAllStandardOutput();
    if (rgb.size() != width * height * 3)
        return false;
    t = Texture{width, height, std::vector<unsigned char>(std::size_t(width) * height * 4)};
    for (int i = 0; i < width * height; ++i) {
        t.bytes[std::size_t(i) * 4 + 0] = static_cast<unsigned char>(rgb[i * 3 + 2]);
        t.bytes[std::size_t(i) * 4 + 1] = static_cast<unsigned char>(rgb[i * 3 + 1]);
        t.bytes[std::size_t(i) * 4 + 2] = static_cast<unsigned char>(rgb[i * 3 + 0]);
    }
    writeEdgeEnergy(t);
    return true;
}

double colourDistance(const unsigned char* a, const unsigned char* b)
{
    double sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (double(a[c]) - b[c]) * (double(a[c]) - b[c]);
    return std::sqrt(sum);
}

// Mean over the stored seams of the cost the solver minimises: at both pixels, the distance
// between the colour shown and the colour of the patch on the other side.
double meanGraphCutSeamCost(const TextureSynthesis& synthesis, const std::vector<unsigned char>& output, int ow,
                            int oh)
{
    const Nurvo::MaxFlowImpl& state = synthesis.solver().implementation();
    double sum = 0;
    int count = 0;
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            const std::size_t p = std::size_t(y) * ow + x;
            const Nurvo::PixelSeam& seam = state.seam(p);
            if (seam.right && x + 1 < ow) {
                sum += colourDistance(&output[p * 4], seam.rightAtP) + colourDistance(&output[(p + 1) * 4], seam.rightAtQ);
                ++count;
            }
            if (seam.down && y + 1 < oh) {
                sum += colourDistance(&output[p * 4], seam.downAtP) + colourDistance(&output[(p + ow) * 4], seam.downAtQ);
                ++count;
            }
        }
    }
    EXPECT_GT(count, 0);
    return count > 0 ? sum / count : 0;
}

// The same patches laid in the same order, each cut straight through the middle of its
// overlaps; the mean of the same cost over the straight seams.
double meanStraightSeamCost(const TextureSynthesis& synthesis, const Texture& t, int patch, int ow, int oh)
{
    const std::vector<Point>& targets = synthesis.targets();
    const std::vector<Point>& offsets = synthesis.offsets();
    std::vector<int> owner(std::size_t(ow) * oh, -1);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const int x0 = targets[k].x + (targets[k].x > 0 ? synthesis.overlapX() / 2 : 0);
        const int y0 = targets[k].y + (targets[k].y > 0 ? synthesis.overlapY() / 2 : 0);
        for (int y = y0; y < std::min(oh, targets[k].y + patch); ++y)
            for (int x = x0; x < std::min(ow, targets[k].x + patch); ++x)
                owner[std::size_t(y) * ow + x] = int(k);
    }
    auto colour = [&](int k, int x, int y) -> const unsigned char* {
        const int u = x - targets[std::size_t(k)].x, v = y - targets[std::size_t(k)].y;
        if (u < 0 || v < 0 || u >= patch || v >= patch)
            return nullptr;
        return t.at(offsets[std::size_t(k)].x + u, offsets[std::size_t(k)].y + v);
    };
    double sum = 0;
    int count = 0;
    auto edge = [&](int px, int py, int qx, int qy) {
        const int a = owner[std::size_t(py) * ow + px], b = owner[std::size_t(qy) * ow + qx];
        if (a == b)
            return;
        const unsigned char *ap = colour(a, px, py), *bp = colour(b, px, py);
        const unsigned char *aq = colour(a, qx, qy), *bq = colour(b, qx, qy);
        if (!ap || !bp || !aq || !bq)
            return;
        sum += colourDistance(ap, bp) + colourDistance(aq, bq);
        ++count;
    };
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            if (x + 1 < ow)
                edge(x, y, x + 1, y);
            if (y + 1 < oh)
                edge(x, y, x, y + 1);
        }
    }
    EXPECT_GT(count, 0);
    return count > 0 ? sum / count : 0;
}

// The strongest normalised autocorrelation of the luminance at shifts of up to half the
// image, leaving out the central lobe (Chebyshev radius below `exclude`).
double strongestOffCentrePeak(const std::vector<double>& image, int w, int h, int exclude)
{
    double mean = 0;
    for (double v : image)
        mean += v;
    mean /= double(image.size());
    double variance = 0;
    for (double v : image)
        variance += (v - mean) * (v - mean);
    variance /= double(image.size());

    // Linear autocorrelation through a zero-padded circular one.
    int K = 1, L = 1;
    while (K < 2 * w)
        K <<= 1;
    while (L < 2 * h)
        L <<= 1;
    std::vector<double> data(std::size_t(K) * L * 2, 0.0);
    std::vector<double*> rows(static_cast<std::size_t>(K));
    for (int x = 0; x < K; ++x)
        rows[std::size_t(x)] = data.data() + std::size_t(x) * L * 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[std::size_t(x)][2 * y] = image[std::size_t(y) * w + x] - mean;
    std::vector<int> work(std::size_t(2 + int(std::sqrt(double(std::max(K, L))))), 0);
    std::vector<double> table(std::size_t(std::max(K, L) / 2), 0.0);
    Nurvo::cdft2d(K, 2 * L, 1, rows.data(), work.data(), table.data());
    for (std::size_t e = 0; e < data.size(); e += 2) {
        data[e] = data[e] * data[e] + data[e + 1] * data[e + 1];
        data[e + 1] = 0;
    }
    Nurvo::cdft2d(K, 2 * L, -1, rows.data(), work.data(), table.data());

    double peak = -1;
    for (int dy = -h / 2; dy <= h / 2; ++dy) {
        for (int dx = 0; dx <= w / 2; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) < exclude)
                continue;
            const double sum = rows[std::size_t(dx)][2 * ((dy + L) % L)] / (double(K) * L);
            const double overlap = double(w - dx) * (h - std::abs(dy));
            peak = std::max(peak, sum / overlap / variance);
        }
    }
    return peak;
}

// Luminance less its local mean (a 15 x 15 box, edges clamped): repeats show as sharp
// peaks once the slow shading of the texture is gone.
std::vector<double> detail(const std::vector<unsigned char>& bgra, int w, int h)
{
    std::vector<double> y(std::size_t(w) * h);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = 0.114 * bgra[i * 4] + 0.587 * bgra[i * 4 + 1] + 0.299 * bgra[i * 4 + 2];
    const int r = 7;
    std::vector<double> out(y.size());
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            double sum = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    sum += y[std::size_t(std::clamp(py + dy, 0, h - 1)) * w + std::clamp(px + dx, 0, w - 1)];
            out[std::size_t(py) * w + px] = y[std::size_t(py) * w + px] - sum / ((2 * r + 1) * (2 * r + 1));
        }
    }
    return out;
}

TEST(TextureSynthesisTest, SeamsAndRepeatsBeatQuiltingAndTilingOnImageMagickTextures)
{
    if (!QFileInfo::exists(QString::fromLatin1(kConvert)))
        GTEST_SKIP() << kConvert << " is missing";

    struct Case
    {
        const char* name;
        QStringList arguments;
    };
    const int side = 96;
    const QString size = QStringLiteral("%1x%1").arg(side);
    const Case cases[] = {
        {"plasma seed 7", {"-size", size, "-seed", "7", "plasma:", "-depth", "8", "rgb:-"}},
        {"plasma seed 21", {"-size", size, "-seed", "21", "plasma:fractal", "-depth", "8", "rgb:-"}},
        // Periodic patterns repeat by nature; shaded by plasma they still have seams to hide.
        {"bricks under plasma",
         {"-size", size, "pattern:bricks", "-seed", "3", "plasma:", "-compose", "multiply", "-composite", "-depth",
          "8", "rgb:-"}},
        {"hexagons under plasma",
         {"-size", size, "pattern:hexagons", "-seed", "5", "plasma:", "-compose", "multiply", "-composite", "-depth",
          "8", "rgb:-"}},
    };
    const int ow = 256, oh = 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture;
        ASSERT_TRUE(readRgb(c.arguments, side, side, texture));
        TextureSynthesis synthesis = makeSynthesis(texture);
        const Synthesised run = synthesize(synthesis, ow, oh);
        ASSERT_TRUE(run.result);

        const double cut = meanGraphCutSeamCost(synthesis, run.output, ow, oh);
        const double straight = meanStraightSeamCost(synthesis, texture, Nurvo::patchLayoutForSide(side).patch, ow, oh);
        EXPECT_LT(cut, straight);

        std::vector<unsigned char> tiled(std::size_t(ow) * oh * 4);
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                std::memcpy(&tiled[(std::size_t(y) * ow + x) * 4], texture.at(x % side, y % side), 4);
        const double synthesisPeak = strongestOffCentrePeak(detail(run.output, ow, oh), ow, oh, 8);
        const double tilingPeak = strongestOffCentrePeak(detail(tiled, ow, oh), ow, oh, 8);
        EXPECT_LT(synthesisPeak, tilingPeak);
    }
}

}  // namespace TextureSynthesisTestFile
} // namespace
