// DataProcessingComposite against its definition: the Normal blend or a layer mode run on each
// colour channel and then the alpha union, one engine run after the other. Pixels, tile sharing
// with the top layer, uniform result tiles and progress must agree, on both roads, for every
// factor, region and offset; where the one-pass walk cannot apply the runs go in turn.

#include "datastorage/channel/DataChannel.h"

#include "datastorage/operators/OperatorTestSupport.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BlendFactory.h"
#include "datastorage/blend/CombinerFactory.h"
#include "datastorage/operators/DataProcessingFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

using namespace OpTest;

namespace {

// 8-bit samples per tile: mostly noise, so that most tiles of an image vary in every channel,
// else one value (0, 255 or any) or noise salted with 0 and 255.
std::vector<double> layerSamples(int width, int height, std::mt19937& rng, int uniformPercent)
{
    const int across = (width + 63) / 64;
    std::vector<int> kind(std::size_t(across) * std::size_t((height + 63) / 64));
    std::vector<double> value(kind.size());
    for (std::size_t i = 0; i < kind.size(); ++i) {
        const int roll = int(rng() % 100);
        kind[i] = roll < uniformPercent ? 1 : roll < uniformPercent + 10 ? 2 : 0;
        const int pick = int(rng() % 3);
        value[i] = pick == 0 ? 0.0 : pick == 1 ? 255.0 : double(rng() % 256);
    }
    std::vector<double> raw(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t t = std::size_t(y / 64) * std::size_t(across) + std::size_t(x / 64);
            double v = double(rng() % 256);
            if (kind[t] == 1)
                v = value[t];
            else if (kind[t] == 2 && rng() % 3 == 0)
                v = rng() % 2 ? 255.0 : 0.0;
            raw[std::size_t(y) * std::size_t(width) + std::size_t(x)] = v;
        }
    return raw;
}

struct Layer
{
    std::vector<DataChannel> colour;
    DataChannel alpha;
};

Layer makeLayer(int width, int height, int count, std::mt19937& rng)
{
    Layer layer;
    for (int c = 0; c < count; ++c)
        layer.colour.push_back(makeChannel(width, height, TypeU8, layerSamples(width, height, rng, 10)));
    layer.alpha = makeChannel(width, height, TypeU8, layerSamples(width, height, rng, 25));
    return layer;
}

const TileDescriptor* tileOf(const DataChannel& channel, int index)
{
    return DataChannel::TileReadOnly(&channel, index).tile();
}

// Counts every tile visit reported, across estimates (a new estimate sets done back to 0).
class VisitCount : public BaseProgressData
{
public:
    void addDone() override
    {
        ++visits;
        BaseProgressData::addDone();
    }
    int visits = 0;
};

struct Case
{
    const char* name;
    int width, height;
    int count;
    float opacity;
    PointT<int> offset;      // of the top layer
    std::vector<RectT<int>> region;
    bool alphaInPlace;       // the union written over the bottom alpha
    int expectedPasses;      // 1: one walk for all channels; count + 1: the runs in turn
};

using Factory = SmartPtr<BaseDataProcessing> (*)(int, int, int, int, int);

// The colour operator of a composition: its maker and the flag of subtractive data.
struct Blend
{
    const char* name;
    Factory make;
    bool inverted;
};

const Blend kNormal = {"normal", GetDataProcessing_blend, false};

// Runs the composition both ways on copies of one bottom (copies share tiles, so both start
// alike) and compares everything the runs leave behind.
void checkCase(const Case& k, bool scalar, const Blend& op = kNormal)
{
    SCOPED_TRACE(std::string(op.name) + (op.inverted ? " inverted, " : ", ") + k.name + (scalar ? " scalar" : " sse2"));
    ForceScalar road(scalar);
    std::mt19937 rng(101);
    const Layer bottom = makeLayer(k.width, k.height, k.count, rng);
    const Layer top = makeLayer(k.width, k.height, k.count, rng);
    tRegion<int> region;
    for (const RectT<int>& r : k.region)
        region.Include(r);

    const SmartPtr<BaseDataProcessing> blend = op.make(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
    const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(TypeU8, TypeU8, TypeU8);
    blend->setOpacity(k.opacity);
    blend->inverted = op.inverted;
    unite->setOpacity(k.opacity);

    auto argument = [](const DataChannel& channel, PointT<int> offset) {
        DataProcessingArgument a;
        a.channel = &channel;
        a.offset = offset;
        return a;
    };

    // The definition, run by run.
    Layer want = bottom;
    DataChannel wantAlpha(SizeT<int>(k.width, k.height), TypeU8);
    DataChannel& wantAlphaOut = k.alphaInPlace ? want.alpha : wantAlpha;
    for (int c = 0; c < k.count; ++c) {
        DataProcessingResult result;
        result.channel = &want.colour[std::size_t(c)];
        result.region = region;
        DataProcessing(*blend, result, argument(want.colour[std::size_t(c)], {}), argument(want.alpha, {}),
                       argument(top.colour[std::size_t(c)], k.offset), argument(top.alpha, k.offset), nullptr);
    }
    {
        DataProcessingResult result;
        result.channel = &wantAlphaOut;
        result.region = region;
        DataProcessing(*unite, result, argument(want.alpha, {}), argument(top.alpha, k.offset), nullptr);
    }

    // The composite.
    Layer got = bottom;
    DataChannel gotAlpha(SizeT<int>(k.width, k.height), TypeU8);
    DataChannel& gotAlphaOut = k.alphaInPlace ? got.alpha : gotAlpha;
    std::vector<DataProcessingResult> results(std::size_t(k.count));
    std::vector<CompositeChannel> colours(std::size_t(k.count));
    for (int c = 0; c < k.count; ++c) {
        results[std::size_t(c)].channel = &got.colour[std::size_t(c)];
        results[std::size_t(c)].region = region;
        colours[std::size_t(c)].result = &results[std::size_t(c)];
        colours[std::size_t(c)].bottom = argument(got.colour[std::size_t(c)], {});
        colours[std::size_t(c)].top = argument(top.colour[std::size_t(c)], k.offset);
    }
    DataProcessingResult alphaResult;
    alphaResult.channel = &gotAlphaOut;
    alphaResult.region = region;
    VisitCount progress;
    DataProcessingComposite(*blend, *unite, colours.data(), k.count, argument(got.alpha, {}),
                            argument(top.alpha, k.offset), alphaResult, &progress);

    // Progress: one walk counts each tile visit once; runs in turn count theirs each.
    EXPECT_EQ(progress.done(), progress.estimate());
    EXPECT_EQ(progress.visits, progress.estimate() * k.expectedPasses);

    auto compare = [&](const DataChannel& g, const DataChannel& w, const DataChannel* shared, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(readBytes(g), readBytes(w));
        for (int i = 0; i < g.tileCount(); ++i) {
            const TileDescriptor* gt = tileOf(g, i);
            const TileDescriptor* wt = tileOf(w, i);
            ASSERT_EQ(gt->monotoneState() == TileDescriptor::StateNotUniform,
                      wt->monotoneState() == TileDescriptor::StateNotUniform)
                << "tile " << i;
            if (shared && shared->tileCount() == g.tileCount()) {
                ASSERT_EQ(gt == tileOf(*shared, i), wt == tileOf(*shared, i)) << "sharing of tile " << i;
            }
        }
    };
    for (int c = 0; c < k.count; ++c)
        compare(got.colour[std::size_t(c)], want.colour[std::size_t(c)], &top.colour[std::size_t(c)], "colour");
    compare(gotAlphaOut, wantAlphaOut, &top.alpha, "alpha");
    if (!k.alphaInPlace)
        compare(got.alpha, want.alpha, nullptr, "bottom alpha");
}

TEST(DataProcessingComposite, EqualsTheRunsInTurn)
{
    const std::vector<RectT<int>> whole200 = {RectT<int>(0, 0, 200, 150)};
    const std::vector<RectT<int>> whole256 = {RectT<int>(0, 0, 256, 192)};
    const std::vector<RectT<int>> whole1000 = {RectT<int>(0, 0, 1000, 700)};
    const std::vector<RectT<int>> longPieces = {RectT<int>(0, 0, 1000, 320), RectT<int>(37, 320, 900, 700)};
    const std::vector<RectT<int>> pieces = {RectT<int>(13, 5, 190, 70), RectT<int>(0, 64, 128, 192),
                                            RectT<int>(130, 100, 256, 192)};
    const Case cases[] = {
        {"rgb full opacity", 256, 192, 3, 1.0f, {0, 0}, whole256, false, 1},
        {"rgb full opacity, alpha in place", 256, 192, 3, 1.0f, {0, 0}, whole256, true, 1},
        {"rgb half opacity", 256, 192, 3, 0.5f, {0, 0}, whole256, false, 1},
        {"cmyk opacity 0.3, alpha in place", 256, 192, 4, 0.3f, {0, 0}, whole256, true, 1},
        {"gray, edge tiles", 200, 150, 1, 1.0f, {0, 0}, whole200, false, 1},
        {"rgb, region of pieces", 256, 192, 3, 1.0f, {0, 0}, pieces, true, 1},
        {"rgb, top a tile off", 256, 192, 3, 0.7f, {64, -64}, whole256, false, 1},
        {"rgb, top a tile off, pieces", 256, 192, 3, 1.0f, {-64, 128}, pieces, true, 1},
        // Walks the one-pass road cannot take: the runs go in turn.
        {"rgb, top off the tile grid", 256, 192, 3, 1.0f, {5, 3}, whole256, true, 4},
        {"rgb at opacity 0", 256, 192, 3, 0.0f, {0, 0}, whole256, true, 4},
        {"two channels, opacity above 1 (clamped)", 200, 150, 2, 1.5f, {0, 0}, whole200, false, 1},
        // Walks long enough to hand fused tiles to partner threads, uniform tiles in between.
        {"rgb, long walk", 1000, 700, 3, 1.0f, {0, 0}, whole1000, false, 1},
        {"cmyk, long walk at half opacity, alpha in place", 1000, 700, 4, 0.5f, {0, 0}, whole1000, true, 1},
        {"gray, long walk over pieces, top a tile off", 1000, 700, 1, 1.0f, {64, 0}, longPieces, true, 1},
    };
    for (const Case& k : cases) {
        for (bool scalar : {false, true}) {
            checkCase(k, scalar);
            if (HasFatalFailure())
                return;
        }
    }
}

// The layer modes take the one walk as Normal does, every channel and the alpha of a tile at
// once, and give the bytes of their runs in turn, subtractive (inverted) data too; at opacity 0
// the runs go in turn.
TEST(DataProcessingComposite, LayerModesEqualTheRunsInTurn)
{
    const Blend modes[] = {
        {"darken", GetDataProcessing_darken, false},
        {"multiply", GetDataProcessing_multiply, false},
        {"lighten", GetDataProcessing_lighten, false},
        {"screen", GetDataProcessing_screen, false},
        {"color burn", GetDataProcessing_color_burn, false},
        {"color dodge", GetDataProcessing_color_dodge, false},
        {"linear dodge", GetDataProcessing_plus, false},
        {"overlay", GetDataProcessing_overlay, false},
        {"soft light", GetDataProcessing_soft_light, false},
        {"hard light", GetDataProcessing_hard_light, false},
        {"difference", GetDataProcessing_difference, false},
        {"exclusion", GetDataProcessing_exclusion, false},
        {"subtract", GetDataProcessing_subtract, false},
        {"divide", GetDataProcessing_divide, false},
    };
    const std::vector<RectT<int>> whole200 = {RectT<int>(0, 0, 200, 150)};
    const std::vector<RectT<int>> whole256 = {RectT<int>(0, 0, 256, 192)};
    const std::vector<RectT<int>> whole1000 = {RectT<int>(0, 0, 1000, 700)};
    const std::vector<RectT<int>> pieces = {RectT<int>(13, 5, 190, 70), RectT<int>(0, 64, 128, 192),
                                            RectT<int>(130, 100, 256, 192)};
    const Case cases[] = {
        {"rgb half opacity", 256, 192, 3, 0.5f, {0, 0}, whole256, false, 1},
        {"rgb full opacity, region of pieces, alpha in place", 256, 192, 3, 1.0f, {0, 0}, pieces, true, 1},
        {"cmyk opacity 0.7, top a tile off, alpha in place", 256, 192, 4, 0.7f, {64, -64}, whole256, true, 1},
        {"gray, edge tiles", 200, 150, 1, 1.0f, {0, 0}, whole200, false, 1},
        {"rgb at opacity 0", 256, 192, 3, 0.0f, {0, 0}, whole256, true, 4},
    };
    const Case longWalk = {"rgb, long walk", 1000, 700, 3, 1.0f, {0, 0}, whole1000, true, 1};
    for (Blend mode : modes) {
        for (bool scalar : {false, true}) {
            for (bool inverted : {false, true}) {
                mode.inverted = inverted;
                for (const Case& k : cases) {
                    checkCase(k, scalar, mode);
                    if (HasFatalFailure())
                        return;
                }
            }
        }
        // A walk long enough for partner threads, on the kernel road (they run either road alike).
        mode.inverted = false;
        checkCase(longWalk, false, mode);
        if (HasFatalFailure())
            return;
    }
}

// The arguments that composite `top` over `bottom` on the whole width x height, as one walk or
// run by run: colour c into written.colour[c], the alpha union over the bottom alpha.
struct WholeComposite
{
    WholeComposite(Layer& bottom, const Layer& top, Layer& written, int width, int height)
        : results(bottom.colour.size()), colours(bottom.colour.size())
    {
        for (std::size_t c = 0; c < colours.size(); ++c) {
            results[c].channel = &written.colour[c];
            results[c].region = RectT<int>(0, 0, width, height);
            colours[c].result = &results[c];
            colours[c].bottom.channel = &bottom.colour[c];
            colours[c].top.channel = &top.colour[c];
        }
        bottomAlpha.channel = &bottom.alpha;
        topAlpha.channel = &top.alpha;
        alpha.channel = &bottom.alpha;
        alpha.region = RectT<int>(0, 0, width, height);
    }
    // The colours point into the results.
    WholeComposite(const WholeComposite&) = delete;
    WholeComposite& operator=(const WholeComposite&) = delete;

    int count() const { return int(colours.size()); }

    std::vector<DataProcessingResult> results;
    std::vector<CompositeChannel> colours;
    DataProcessingArgument bottomAlpha;
    DataProcessingArgument topAlpha;
    DataProcessingResult alpha;
};

// A result that is also read elsewhere (here the top colour written as the result) must see the
// runs' order: the composite then runs them in turn.
TEST(DataProcessingComposite, ResultReadAsTopRunsInTurn)
{
    std::mt19937 rng(5);
    const int w = 128;
    const int h = 128;
    const Layer bottom = makeLayer(w, h, 2, rng);
    const Layer top = makeLayer(w, h, 2, rng);
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
    const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(TypeU8, TypeU8, TypeU8);
    auto run = [&](bool composite) {
        Layer b = bottom;
        Layer t = top;
        WholeComposite args(b, t, t, w, h); // written over the top colour
        if (composite) {
            DataProcessingComposite(*blend, *unite, args.colours.data(), args.count(), args.bottomAlpha, args.topAlpha,
                                    args.alpha, nullptr);
        } else {
            for (const CompositeChannel& c : args.colours)
                DataProcessing(*blend, *c.result, c.bottom, args.bottomAlpha, c.top, args.topAlpha, nullptr);
            DataProcessing(*unite, args.alpha, args.bottomAlpha, args.topAlpha, nullptr);
        }
        return std::vector<std::vector<unsigned char>>{readBytes(t.colour[0]), readBytes(t.colour[1]),
                                                       readBytes(b.alpha)};
    };
    EXPECT_EQ(run(true), run(false));
}

// Cancels once a number of tiles are done.
class CancelAfter : public BaseProgressData
{
public:
    explicit CancelAfter(int n) : n_(n) {}
    void addDone() override
    {
        BaseProgressData::addDone();
        if (done() >= n_)
            cancel();
    }

private:
    int n_;
};

// An RGB layer composited over an RGB bottom in place (colours and alpha), under a progress
// record; the bytes of the three colours and the alpha afterwards.
struct CancelFixture
{
    CancelFixture(int width, int height, unsigned seed) : w(width), h(height)
    {
        std::mt19937 rng(seed);
        bottom = makeLayer(w, h, 3, rng);
        top = makeLayer(w, h, 3, rng);
        for (int c = 0; c < 3; ++c)
            original.push_back(readBytes(bottom.colour[std::size_t(c)]));
        original.push_back(readBytes(bottom.alpha));
    }

    std::vector<std::vector<unsigned char>> run(BaseProgressData* progress) const
    {
        const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
        const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(TypeU8, TypeU8, TypeU8);
        Layer b = bottom;
        WholeComposite args(b, top, b, w, h);
        DataProcessingComposite(*blend, *unite, args.colours.data(), args.count(), args.bottomAlpha, args.topAlpha,
                                args.alpha, progress);
        std::vector<std::vector<unsigned char>> out;
        for (int c = 0; c < 3; ++c)
            out.push_back(readBytes(b.colour[std::size_t(c)]));
        out.push_back(readBytes(b.alpha));
        return out;
    }

    // Every channel holds the composite in the first `tiles` tiles in walk order (rows of tiles,
    // left to right) and the bottom elsewhere.
    void expectFirstTilesDone(const std::vector<std::vector<unsigned char>>& part,
                              const std::vector<std::vector<unsigned char>>& full, int tiles) const
    {
        const int across = (w + 63) / 64;
        for (std::size_t ch = 0; ch < 4; ++ch)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                    const bool done = (y / 64) * across + x / 64 < tiles;
                    ASSERT_EQ(part[ch][i], done ? full[ch][i] : original[ch][i]) << ch << " " << x << "," << y;
                }
    }

    int w;
    int h;
    Layer bottom;
    Layer top;
    std::vector<std::vector<unsigned char>> original;
};

// Cancelled before it starts, the composite writes nothing; cancelled in between, what it wrote
// is whole tiles of the composite.
TEST(DataProcessingComposite, CancelStopsBetweenTiles)
{
    const CancelFixture fixture(256, 128, 9);
    CancelAfter cancelled(0);
    cancelled.cancel();
    EXPECT_EQ(fixture.run(&cancelled), fixture.original);

    const auto full = fixture.run(nullptr);
    CancelAfter three(3);
    const auto part = fixture.run(&three);
    EXPECT_EQ(three.done(), 3);
    // Tiles 0..2 of the first tile row (x < 192) are composited in every channel, the rest kept.
    fixture.expectFirstTilesDone(part, full, 3);
}

// A long walk hands tiles to partner threads; a cancel lets the tiles already handed out finish.
// What it wrote is still whole tiles, the first ones of the walk, as many as it counted.
TEST(DataProcessingComposite, CancelDuringALongWalkLeavesWholeTilesInWalkOrder)
{
    const CancelFixture fixture(1024, 640, 23);
    const auto full = fixture.run(nullptr);
    for (const int stop : {1, 37, 100}) {
        SCOPED_TRACE(stop);
        CancelAfter progress(stop);
        const auto part = fixture.run(&progress);
        // At most the tiles in flight beyond the one that cancelled.
        EXPECT_GE(progress.done(), stop);
        EXPECT_LE(progress.done(), stop + 8);
        fixture.expectFirstTilesDone(part, full, progress.done());
    }
}

// The threads of this process now, from the kernel's own count.
int processThreads()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
        if (key == "Threads:") {
            int n = 0;
            status >> n;
            return n;
        }
    return -1;
}

// Counts the process's threads at the first tile done, when the partners are running. A thread
// joined a moment ago may still be counted while the kernel lets it go: the count is taken once
// it is `expected`, or as it is after a few seconds (the walk's partners stay until it ends).
class ThreadsAtFirstTile : public BaseProgressData
{
public:
    explicit ThreadsAtFirstTile(int expected) : expected_(expected) {}
    void addDone() override
    {
        if (done() == 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            threads_ = processThreads();
            while (threads_ != expected_ && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
                threads_ = processThreads();
            }
        }
        BaseProgressData::addDone();
    }
    int threads() const { return threads_; }

private:
    const int expected_;
    int threads_ = -1;
};

// A long walk starts no more partners than the cores the pixel store's loops may use leave
// beside the walking thread (a process pinned to two cores gets one), and never more than two.
TEST(DataProcessingComposite, PartnersFitTheWorkerThreads)
{
    const CancelFixture fixture(1024, 640, 29);
    // A sanitizer starts a thread of its own with the first one a program creates: one thread
    // made and joined first, so that the count before any walk includes it. The kernel may
    // still count the joined thread for a moment: the count is taken once its task is gone.
    pid_t joined = 0;
    std::thread([&joined] { joined = pid_t(syscall(SYS_gettid)); }).join();
    const std::string task = "/proc/self/task/" + std::to_string(joined);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (access(task.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    const int before = processThreads();
    const auto alone = [&] {
        setWorkerThreads(1);
        return fixture.run(nullptr);
    }();
    for (const int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(threads);
        setWorkerThreads(threads);
        const int partners = std::min(threads - 1, 2);
        ThreadsAtFirstTile progress(before + partners);
        const auto result = fixture.run(&progress);
        EXPECT_EQ(progress.threads() - before, partners);
        EXPECT_EQ(result, alone);
    }
    setWorkerThreads(0);
}

} // namespace
