#include "datastorage/raster/cSeedWave.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/raster/FastAllocList.h"
#include "datastorage/raster/ReplaceVal_PP.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <vector>

namespace Nurvo::DataStorage {

namespace {
using PointList = fast_alloc::list<PointT<int>>;

// A pixel handed to another tile, with its generation: the number of steps the wave took from
// the seed to reach it.
struct WavePoint
{
    PointT<int> p;
    int generation;
};
using WaveList = fast_alloc::list<WavePoint>;

// Up, left, right, down: for pixels and for tiles.
const PointT<int> kDelta[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
} // namespace

class cSeedWavePrivate
{
public:
    explicit cSeedWavePrivate(cSeedWave* o, DataChannel* c)
        : owner(o), channel(c), writer(c, -1, DataChannel::QuickProbe), bounds(0, 0, c->width(), c->height()),
          tileBounds(0, 0, c->tilesAcross(), c->tilesDown())
    {
    }

    void processSeed(PointT<int> seed, int limit);

private:
    int tileIndex(int tx, int ty) const { return ty * tileBounds.x1 + tx; }
    RectT<int> tileRect(int tx, int ty) const { return RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & bounds; }
    void grow(const PointT<int>& p) { owner->changedRect |= RectT<int>(p.x, p.y, p.x + 1, p.y + 1); }

    // The mark channel is asked about a tile, or a tile is replaced, only after the write cursor
    // has left it: a cursor still on the tile would keep writing into the replaced one.
    void release(int tile)
    {
        if (writer.index() == tile)
            writer.switchTo(-1);
    }
    bool markUniform(int tile, unsigned char* value)
    {
        release(tile);
        if (!channel->isTileMonotone(tile))
            return false;
        channel->getTileMonotoneValue(tile, value);
        return true;
    }
    void fillTile(int tile, unsigned char value)
    {
        release(tile);
        channel->tileFill(tile, &value);
    }

    void tileStep(int tx, int ty);
    void updateTile(int tx, int ty);
    // decided < 0 asks checkPoint for every pixel; 0 and 1 are one answer for all of them.
    void startWaveInTile(int tx, int ty, int decided);

public:
    cSeedWave* owner;
    DataChannel* channel;
    DataChannel::TileReadWrite writer;
    unsigned char* tileData = nullptr;
    RectT<int> bounds;
    RectT<int> tileBounds;
    unsigned char markUnvisited = 0;
    unsigned char markAccepted = 1;
    unsigned char markRejected = 2;
    std::vector<WaveList> pending;
    // The current tile's pending pixels in order of generation.
    std::vector<WavePoint> entries;
    // 0: no limit; else pixels of this generation are tested but not spread from.
    int stepLimit = 0;
};

void cSeedWavePrivate::processSeed(PointT<int> seed, int limit)
{
    pending.resize(std::size_t(tileBounds.width()) * std::size_t(std::max(tileBounds.height(), 0)));
    stepLimit = std::max(limit, 0);
    if (!bounds.contains(seed.x, seed.y))
        return;

    std::vector<PointT<int>> current, next;
    struct Finish
    {
        cSeedWavePrivate* d;
        ~Finish()
        {
            d->writer.switchTo(-1);
            d->tileData = nullptr;
            d->pending.clear();
        }
    } finish{this};

    const PointT<int> tile(seed.x / 64, seed.y / 64);
    pending[std::size_t(tileIndex(tile.x, tile.y))].push_back(WavePoint{seed, 0});
    owner->changedRect = RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1);
    owner->setSeed(seed);
    tileStep(tile.x, tile.y);
    next.push_back(tile);
    while (!next.empty()) {
        current.swap(next);
        next.clear();
        for (const PointT<int>& t : current)
            for (const PointT<int>& d : kDelta) {
                const PointT<int> n = t + d;
                if (!tileBounds.contains(n.x, n.y) || pending[std::size_t(tileIndex(n.x, n.y))].empty())
                    continue;
                tileStep(n.x, n.y);
                next.push_back(n);
            }
    }
    writer.switchTo(-1);
    tileData = nullptr;
    pending.clear();

    // Rejected marks go back to unvisited around the wave: its box in whole tiles plus one tile.
    const RectT<int>& c = owner->changedRect;
    const RectT<int> pass = RectT<int>((c.x0 - 64) & ~63, (c.y0 - 64) & ~63, (c.x1 + 127) & ~63, (c.y1 + 127) & ~63) & bounds;
    ReplaceVal_PP<unsigned char> cleanUp(channel, markRejected, markUnvisited);
    SimplePointProcessingT<ReplaceVal_PP<unsigned char>, ProgressIsolation>::iterateByTiles(cleanUp, pass);
}

void cSeedWavePrivate::tileStep(int tx, int ty)
{
    const int i = tileIndex(tx, ty);
    if (owner->isSourceTileMonotone(i)) {
        updateTile(tx, ty);
        return;
    }
    writer.switchTo(i);
    tileData = writer.bytes();
    startWaveInTile(tx, ty, -1);
}

void cSeedWavePrivate::updateTile(int tx, int ty)
{
    const int i = tileIndex(tx, ty);
    unsigned char mark;
    if (!markUniform(i, &mark)) {
        // Marks of earlier calls (or walls) share the tile: one answer decides it, but only the
        // unvisited pixels the wave reaches may take it, so the accepted ones stay.
        const int answer = owner->checkMonotoneTile(i) ? 1 : 0;
        writer.switchTo(i);
        tileData = writer.bytes();
        startWaveInTile(tx, ty, answer);
        return;
    }
    // A tile decided whole spends no generations: the wave leaves it one step after entering.
    WaveList& handed = pending[std::size_t(i)];
    int entered = handed.empty() ? 0 : std::numeric_limits<int>::max();
    for (const WavePoint& w : handed)
        entered = std::min(entered, w.generation);
    handed.clear();
    if (mark != markUnvisited)
        return;
    if (!owner->checkMonotoneTile(i)) {
        fillTile(i, markRejected);
        return;
    }
    fillTile(i, markAccepted);
    const RectT<int> r = tileRect(tx, ty);
    owner->changedRect |= r;
    for (const PointT<int>& d : kDelta) {
        const PointT<int> m(tx + d.x, ty + d.y);
        if (!tileBounds.contains(m.x, m.y))
            continue;
        const int mi = tileIndex(m.x, m.y);
        unsigned char other;
        if (owner->isSourceTileMonotone(mi) && markUniform(mi, &other) && other != markUnvisited)
            continue;
        const RectT<int> strip = r.translated(d) & tileRect(m.x, m.y);
        WaveList& list = pending[std::size_t(mi)];
        for (int y = strip.y0; y < strip.y1; ++y)
            for (int x = strip.x0; x < strip.x1; ++x)
                list.push_back(WavePoint{PointT<int>(x, y), entered + 1});
    }
}

void cSeedWavePrivate::startWaveInTile(int tx, int ty, int decided)
{
    const int i = tileIndex(tx, ty);
    const RectT<int> r = tileRect(tx, ty);
    if (decided < 0)
        owner->prepareTile(i);
    auto mark = [this](const PointT<int>& p) -> unsigned char& { return tileData[((p.y & 63) << 6) | (p.x & 63)]; };
    auto accepts = [&](const PointT<int>& p) { return decided < 0 ? owner->checkPoint(p) : decided == 1; };
    // Tests an unvisited pixel of this tile; an accepted one joins the next round.
    auto test = [&](const PointT<int>& p, PointList& into) {
        unsigned char& m = mark(p);
        if (m != markUnvisited)
            return;
        if (accepts(p)) {
            m = markAccepted;
            into.push_back(p);
            grow(p);
        } else {
            m = markRejected;
        }
    };

    // The rounds below work one generation at a time, each pending pixel joining in its own
    // generation, so the limit goes by steps from the seed and where a limited wave stops does
    // not depend on how many tiles it crossed on the way.
    WaveList& handed = pending[std::size_t(i)];
    entries.assign(handed.begin(), handed.end());
    handed.clear();
    std::sort(entries.begin(), entries.end(),
              [](const WavePoint& a, const WavePoint& b) { return a.generation < b.generation; });

    PointList round, next;
    std::size_t e = 0;
    int generation = 0;
    while (e < entries.size() || !round.empty()) {
        // Every entry of an earlier generation has joined already.
        if (round.empty())
            generation = entries[e].generation;
        for (; e < entries.size() && entries[e].generation == generation; ++e)
            test(entries[e].p, round);
        if (stepLimit > 0 && generation >= stepLimit) {
            round.clear();
            continue;
        }
        for (const PointT<int>& q : round) {
            const bool interior = q.x > r.x0 && q.x < r.x1 - 1 && q.y > r.y0 && q.y < r.y1 - 1;
            for (const PointT<int>& d : kDelta) {
                const PointT<int> p = q + d;
                if (interior || r.contains(p.x, p.y)) {
                    test(p, next);
                } else if (bounds.contains(p.x, p.y)) {
                    const PointT<int> n(tx + d.x, ty + d.y);
                    if (!tileBounds.contains(n.x, n.y))
                        qFatal("cSeedWave::startWaveInTile() : tileNum = %d, other tile num %d, tileCount = %d\n", i,
                               tileIndex(n.x, n.y), int(pending.size()));
                    pending[std::size_t(tileIndex(n.x, n.y))].push_back(WavePoint{p, generation + 1});
                }
            }
        }
        round.swap(next);
        next.clear();
        ++generation;
    }
}

cSeedWave::cSeedWave(DataChannel* channel) : d(new cSeedWavePrivate(this, channel))
{
}

cSeedWave::~cSeedWave()
{
    delete d;
}

void cSeedWave::setMarks(unsigned char unvisited, unsigned char accepted, unsigned char rejected)
{
    d->markUnvisited = unvisited;
    d->markAccepted = accepted;
    d->markRejected = rejected;
}

void cSeedWave::processSeed(PointT<int> seed, int limit)
{
    d->processSeed(seed, limit);
}

void cSeedWave::setSeed(const PointT<int>&)
{
}

} // namespace Nurvo::DataStorage
