#include "datastorage/raster/cSeedWave.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/raster/FastAllocList.h"
#include "datastorage/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Test;

namespace {

// Accepts pixels whose source sample is at least `threshold`; tiles whose source tile is
// uniform are decided by their value. Records the hook calls it sees.
class ThresholdWave : public cSeedWave
{
public:
    ThresholdWave(DataChannel* marks, const DataChannel* source, int threshold)
        : cSeedWave(marks), m_source(source), m_threshold(threshold)
    {
    }

    int checks = 0;
    int prepared = -1;
    bool outsidePrepared = false;
    std::vector<PointT<int>> seeds;

protected:
    bool checkPoint(const PointT<int>& p) override
    {
        ++checks;
        if (m_source->tileIndex(p.x / 64, p.y / 64) != prepared)
            outsidePrepared = true;
        return static_cast<const unsigned char*>(m_reader.data())[(p.y & 63) * 64 + (p.x & 63)] >= m_threshold;
    }
    bool isSourceTileMonotone(int tile) override { return m_source->isTileMonotone(tile); }
    bool checkMonotoneTile(int tile) override
    {
        unsigned char v;
        m_source->getTileMonotoneValue(tile, &v);
        return v >= m_threshold;
    }
    void prepareTile(int tile) override
    {
        prepared = tile;
        m_reader.switchTo(tile);
    }
    void setSeed(const PointT<int>& seed) override { seeds.push_back(seed); }

private:
    const DataChannel* m_source;
    int m_threshold;
    DataChannel::TileReadOnly m_reader{m_source, -1};
};

// Source samples 0 or 200 with whole uniform tiles of both kinds, noise and corridors.
std::vector<unsigned char> randomSource(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    const int across = (w + 63) / 64;
    std::vector<int> kind(std::size_t(across * ((h + 63) / 64)));
    for (int& k : kind)
        k = int(rng() % 4);
    std::vector<unsigned char> out(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = kind[std::size_t((y / 64) * across + x / 64)];
            bool in = k == 1 || (k == 2 && rng() % 100 < 62) || (k == 3 && (x % 9 != 0 || y % 13 == 0));
            out[std::size_t(y) * w + x] = in ? 200 : 0;
        }
    return out;
}

// Brute-force 4-connected fill from seed over pixels that are `in` and still unvisited (0).
std::vector<unsigned char> denseGrow(std::vector<unsigned char> marks, const std::vector<unsigned char>& source, int w,
                                     int h, PointT<int> seed, RectT<int>* box)
{
    auto ok = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && marks[std::size_t(y) * w + x] == 0 &&
               source[std::size_t(y) * w + x] >= 100;
    };
    *box = RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1);
    if (!ok(seed.x, seed.y))
        return marks;
    std::vector<PointT<int>> stack{seed};
    marks[std::size_t(seed.y) * w + seed.x] = 1;
    while (!stack.empty()) {
        const PointT<int> p = stack.back();
        stack.pop_back();
        *box |= RectT<int>(p.x, p.y, p.x + 1, p.y + 1);
        const PointT<int> n[4] = {{p.x, p.y - 1}, {p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y + 1}};
        for (const PointT<int>& q : n)
            if (ok(q.x, q.y)) {
                marks[std::size_t(q.y) * w + q.x] = 1;
                stack.push_back(q);
            }
    }
    return marks;
}

// Grows from several seeds on one random picture and compares with the dense fill after each.
void growAndCompare(int w, int h, unsigned seed, int seeds)
{
    const std::vector<unsigned char> source = randomSource(w, h, seed);
    const DataChannel sourceChannel = makeChannel(w, h, source);
    DataChannel marks(SizeT<int>(w, h), TypeU8);
    std::vector<unsigned char> expected(std::size_t(w) * h, 0);
    ThresholdWave wave(&marks, &sourceChannel, 100);
    std::mt19937 rng(seed + 99);
    for (int s = 0; s < seeds; ++s) {
        const PointT<int> p(int(rng() % unsigned(w)), int(rng() % unsigned(h)));
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " seed " + std::to_string(p.x) + "," +
                     std::to_string(p.y));
        RectT<int> box;
        expected = denseGrow(expected, source, w, h, p, &box);
        wave.processSeed(p, 0);
        ASSERT_EQ(expected, readChannel<unsigned char>(marks));
        ASSERT_EQ(box, wave.changedRect);
        ASSERT_FALSE(wave.outsidePrepared);
    }
}

} // namespace

TEST(SeedWaveTest, EqualsBruteForceFill)
{
    const struct
    {
        int w, h;
    } sizes[] = {{200, 150}, {65, 1}, {1, 130}, {257, 190}, {64, 64}, {129, 300}};
    unsigned seed = 3;
    for (const auto& s : sizes)
        growAndCompare(s.w, s.h, seed++, 12);
}

// Pixels accepted before (an earlier stroke, or another call) are walls, and stay accepted when
// a tile that the wave decides whole is rejected. Other values are walls too.
TEST(SeedWaveTest, WholeTileDecisionKeepsEarlierMarks)
{
    const int w = 192, h = 128;
    DataChannel source(SizeT<int>(w, h), TypeU8);
    const unsigned char bright = 200, dark = 0;
    source.fillRect(RectT<int>(0, 0, w, h), &bright);
    source.fillRect(RectT<int>(64, 0, 128, 64), &dark); // tile 1 is rejected whole
    DataChannel marks(SizeT<int>(w, h), TypeU8);
    const unsigned char accepted = 1, wall = 9;
    marks.fillRect(RectT<int>(70, 10, 80, 20), &accepted);
    marks.fillRect(RectT<int>(100, 0, 101, 64), &wall);
    marks.fillRect(RectT<int>(130, 30, 150, 31), &wall);
    const std::vector<unsigned char> before = readChannel<unsigned char>(marks);

    ThresholdWave wave(&marks, &source, 100);
    wave.processSeed(PointT<int>(10, 10), 0);
    const std::vector<unsigned char> after = readChannel<unsigned char>(marks);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const bool inTile1 = x >= 64 && x < 128 && y < 64;
            if (before[i] != 0)
                ASSERT_EQ(before[i], after[i]) << x << "," << y;
            else
                ASSERT_EQ(inTile1 ? 0 : 1, after[i]) << x << "," << y;
        }
    EXPECT_EQ(0, wave.checks); // every source tile is uniform
}

TEST(SeedWaveTest, MarksAndEdgeCases)
{
    const int w = 130, h = 70;
    std::vector<unsigned char> src(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[std::size_t(y) * w + x] = ((x + y) % 2 == 0 || y == 20) ? 200 : 0;
    const DataChannel source = makeChannel(w, h, src);

    // A seed outside does nothing, and calls no hook.
    DataChannel marks(SizeT<int>(w, h), TypeU8);
    ThresholdWave wave(&marks, &source, 100);
    wave.changedRect = RectT<int>(1, 2, 3, 4);
    wave.processSeed(PointT<int>(w, 5), 0);
    wave.processSeed(PointT<int>(-1, 5), 0);
    EXPECT_EQ(RectT<int>(1, 2, 3, 4), wave.changedRect);
    EXPECT_TRUE(wave.seeds.empty());

    // Diagonal neighbours are not reached: a seed on the checkerboard away from row 20 stays alone.
    wave.processSeed(PointT<int>(10, 40), 0);
    EXPECT_EQ(RectT<int>(10, 40, 11, 41), wave.changedRect);
    EXPECT_EQ(1, readChannel<unsigned char>(marks)[std::size_t(40) * w + 10]);
    ASSERT_EQ(1u, wave.seeds.size());

    // A seed whose mark is not unvisited accepts nothing.
    wave.processSeed(PointT<int>(10, 40), 0);
    EXPECT_EQ(RectT<int>(10, 40, 11, 41), wave.changedRect);

    // Other marks: unvisited 7, accepted 8, rejected 9; no rejected mark survives a call.
    DataChannel custom(SizeT<int>(w, h), TypeU8);
    const unsigned char seven = 7;
    custom.fillRect(RectT<int>(0, 0, w, h), &seven);
    ThresholdWave other(&custom, &source, 100);
    other.setMarks(7, 8, 9);
    other.processSeed(PointT<int>(5, 20), 0);
    const std::vector<unsigned char> got = readChannel<unsigned char>(custom);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char v = got[std::size_t(y) * w + x];
            ASSERT_TRUE(v == (y == 20 || ((x + y) % 2 == 0 && (y == 19 || y == 21)) ? 8 : 7)) << x << "," << y;
        }
    EXPECT_EQ(RectT<int>(0, 19, w, 22), other.changedRect);
}

// With a cap of one generation the seed's four neighbours are tested and nothing beyond.
TEST(SeedWaveTest, LimitCapsGenerations)
{
    const int w = 100, h = 100;
    std::vector<unsigned char> src(std::size_t(w) * h, 200);
    src[0] = 0; // no uniform tile: the wave works pixel by pixel
    const DataChannel source = makeChannel(w, h, src);
    DataChannel marks(SizeT<int>(w, h), TypeU8);
    ThresholdWave wave(&marks, &source, 100);
    wave.processSeed(PointT<int>(30, 30), 1);
    EXPECT_EQ(RectT<int>(29, 29, 32, 32), wave.changedRect);
    EXPECT_EQ(5, wave.checks);
    int accepted = 0;
    for (unsigned char v : readChannel<unsigned char>(marks))
        accepted += v == 1;
    EXPECT_EQ(5, accepted);
    DataChannel all(SizeT<int>(w, h), TypeU8);
    ThresholdWave unlimited(&all, &source, 100);
    unlimited.processSeed(PointT<int>(30, 30), -4);
    EXPECT_EQ(RectT<int>(0, 0, w, h), unlimited.changedRect);
}

// Steps from the seed to every pixel of the source that is `in`, along 4-connected pixels that
// are in too (breadth first); -1 where the seed cannot reach.
std::vector<int> denseDistances(const std::vector<unsigned char>& source, int w, int h, PointT<int> seed)
{
    std::vector<int> distance(std::size_t(w) * h, -1);
    std::vector<PointT<int>> front{seed}, next;
    distance[std::size_t(seed.y) * w + seed.x] = 0;
    for (int step = 1; !front.empty(); ++step) {
        next.clear();
        for (const PointT<int>& p : front) {
            const PointT<int> n[4] = {{p.x, p.y - 1}, {p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y + 1}};
            for (const PointT<int>& q : n) {
                if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h)
                    continue;
                const std::size_t i = std::size_t(q.y) * w + q.x;
                if (distance[i] < 0 && source[i] >= 100) {
                    distance[i] = step;
                    next.push_back(q);
                }
            }
        }
        front.swap(next);
    }
    return distance;
}

// The cap is a number of steps from the seed, wherever the tile borders fall: counting the rounds
// worked in each tile instead stopped long waves after a few hundred tiles, at a staircase of
// tiles. Every tile here is worked pixel by pixel; in the corridors each pixel has one path.
TEST(SeedWaveTest, LimitIsStepsFromTheSeedAcrossTiles)
{
    struct Case
    {
        const char* what;
        int w, h;
        std::function<unsigned char(int x, int y)> sample; // at least 100 is in
        PointT<int> seed;
        int limit;
    };
    std::mt19937 rng(17);
    std::vector<unsigned char> noise(std::size_t(1280) * 1280);
    for (unsigned char& v : noise)
        v = static_cast<unsigned char>(150 + rng() % 100);
    const Case cases[] = {
        {"a row corridor over 40 tiles", 2600, 3, [](int, int y) { return y == 1 ? 200 : 0; }, {1300, 1}, 700},
        {"a column corridor over 40 tiles", 3, 2600, [](int x, int) { return x == 1 ? 200 : 0; }, {1, 1300}, 900},
        {"a serpentine, cut half way", 200, 200,
         [](int x, int y) { return y % 2 == 0 || x == ((y / 2) % 2 == 0 ? 199 : 0) ? 200 : 0; }, {0, 0}, 10000},
        {"an open field of 400 noisy tiles, well inside the cap", 1280, 1280,
         [&noise](int x, int y) { return noise[std::size_t(y) * 1280 + x]; }, {640, 640}, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> src(std::size_t(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                src[std::size_t(y) * c.w + x] = c.sample(x, y);
        const DataChannel source = makeChannel(c.w, c.h, src);
        DataChannel marks(SizeT<int>(c.w, c.h), TypeU8);
        ThresholdWave wave(&marks, &source, 100);
        wave.processSeed(c.seed, c.limit);

        const std::vector<int> distance = denseDistances(src, c.w, c.h, c.seed);
        std::vector<unsigned char> expected(src.size(), 0);
        RectT<int> box;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int d = distance[std::size_t(y) * c.w + x];
                if (d >= 0 && d <= c.limit) {
                    expected[std::size_t(y) * c.w + x] = 1;
                    box |= RectT<int>(x, y, x + 1, y + 1);
                }
            }
        const std::vector<unsigned char> got = readChannel<unsigned char>(marks);
        long missing = 0, extra = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            missing += expected[i] == 1 && got[i] != 1;
            extra += expected[i] != 1 && got[i] != 0;
        }
        EXPECT_EQ(0, missing) << "pixels within the cap not reached";
        EXPECT_EQ(0, extra) << "pixels beyond the cap reached, or marks left";
        EXPECT_EQ(box, wave.changedRect);
    }
}

// Waves on several threads at once, each with its own channels: the list nodes all come from
// the one process-wide pool.
TEST(SeedWaveTest, GrowsOnSeveralThreadsAtOnce)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &failures] {
            const int w = 150 + 17 * t, h = 140 - 9 * t;
            const std::vector<unsigned char> source = randomSource(w, h, 100u + unsigned(t));
            const DataChannel sourceChannel = makeChannel(w, h, source);
            for (int round = 0; round < 3; ++round) {
                DataChannel marks(SizeT<int>(w, h), TypeU8);
                std::vector<unsigned char> expected(std::size_t(w) * h, 0);
                ThresholdWave wave(&marks, &sourceChannel, 100);
                std::mt19937 rng(unsigned(t * 10 + round));
                for (int s = 0; s < 8; ++s) {
                    const PointT<int> p(int(rng() % unsigned(w)), int(rng() % unsigned(h)));
                    RectT<int> box;
                    expected = denseGrow(expected, source, w, h, p, &box);
                    wave.processSeed(p, 0);
                    if (expected != readChannel<unsigned char>(marks) || box != wave.changedRect)
                        ++failures;
                }
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(0, failures.load());
}

TEST(FastAllocListTest, AppendWalkSwapClear)
{
    using Nurvo::fast_alloc::list;
    list<PointT<int>> a, b;
    for (int i = 0; i < 5; ++i)
        a.push_back(PointT<int>(i, -i));
    b.push_back(PointT<int>(9, 9));
    a.swap(b);
    ASSERT_EQ(1u, a.size());
    ASSERT_EQ(5u, b.size());
    EXPECT_EQ(PointT<int>(9, 9), *a.begin());
    int i = 0;
    for (const PointT<int>& p : b) {
        EXPECT_EQ(PointT<int>(i, -i), p);
        ++i;
    }
    EXPECT_EQ(5, i);
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.begin(), a.end());
    list<PointT<int>> empty;
    empty.swap(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(5u, empty.size());
    b.push_back(PointT<int>(1, 1));
    EXPECT_EQ(1u, b.size());
}

// Nodes go back to the pool and are reused: filling and clearing repeatedly, also from threads
// that end, and freeing on another thread than the one that allocated, needs no new blocks.
TEST(FastAllocListTest, NodesAreReusedAcrossThreads)
{
    using Nurvo::fast_alloc::list;
    {
        list<PointT<int>> warm;
        for (int i = 0; i < 30000; ++i)
            warm.push_back(PointT<int>(i, i));
    }
    list<PointT<int>> handedOver;
    std::thread producer([&] {
        for (int i = 0; i < 1000; ++i)
            handedOver.push_back(PointT<int>(i, 0));
        list<PointT<int>> local;
        for (int i = 0; i < 5000; ++i)
            local.push_back(PointT<int>(0, i));
    });
    producer.join();
    // The ended thread's free nodes serve the next thread.
    const std::size_t blocks = list<PointT<int>>::nodePool().blockCount();
    std::thread next([] {
        list<PointT<int>> local;
        for (int i = 0; i < 5000; ++i)
            local.push_back(PointT<int>(i, 1));
    });
    next.join();
    int sum = 0;
    for (const PointT<int>& p : handedOver)
        sum += p.x;
    EXPECT_EQ(999 * 1000 / 2, sum);
    handedOver.clear();
    for (int round = 0; round < 5; ++round) {
        list<PointT<int>> l;
        for (int i = 0; i < 30000; ++i)
            l.push_back(PointT<int>(i, round));
        EXPECT_EQ(30000u, l.size());
    }
    EXPECT_EQ(blocks, list<PointT<int>>::nodePool().blockCount());
}
