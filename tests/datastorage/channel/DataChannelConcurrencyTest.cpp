// Eight threads share published channels (never written once published), copy them, write the
// copies, read, compare and release them for a few seconds. Every read is checked against a dense
// model of the channel; afterwards the number of live tiles must be what it was before, so every
// tile was deleted, and (under the sanitizers) deleted exactly once and without a data race.
// NURVO_TILE_STRESS_SECONDS sets the duration (default 3).

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/RODataChannelPosHolderWithNeighbors.h"

#include "datastorage/channel/DenseChannelModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;
using Nurvo::Test::DenseChannel;
using Nurvo::Test::mismatch;

namespace {

using Bytes = std::vector<unsigned char>;

// Twice the number of types, so (slot + 4) % kSlots leads to the other slot of the same type: 1
// goes to 5 and 5 back to 1. compare() and the copy step in writeCopy() depend on this pairing.
constexpr int kSlots = 8;
constexpr int kThreads = 8;
// Slot i holds channels of type kSlotTypes[i % 4]; slot i and i + 4 (mod 8) share a type.
constexpr ChannelType kSlotTypes[] = {TypeU8, TypeU16, TypeF32, 12};
// Tiles are 64 x 64 elements, so these give one cut-off tile, then grids of 1 x 2, 3 x 2 and 4 x 3
// tiles, each with partial tiles at the right or lower edge.
const SizeT<int> kSizes[] = {{1, 1}, {63, 65}, {130, 70}, {200, 129}};

double stressSeconds()
{
    if (const char* env = std::getenv("NURVO_TILE_STRESS_SECONDS")) {
        // atof yields 0 for text that is not a number, so such a setting, like zero or a negative
        // one, falls through to the default.
        const double s = std::atof(env);
        if (s > 0)
            return s;
    }
    return 3.0;
}

// Element values are drawn from a small palette per type, so uniform tiles, shared tiles and
// cache hits happen all the time; every uniform value that can arise (palette values and their
// conversions) is entered into the uniform-tile cache before the threads start, so the cache
// gains no entries during the run and the live-tile count must come back exactly.
struct Palette
{
    std::vector<Bytes> values;
};

// Gives three values: all zero bytes first, then two more. The seed is fixed per type, so every
// run works with the same palette.
Palette makePalette(ChannelType type, unsigned seed)
{
    std::mt19937 rng(seed);
    const int es = elementSize(type);
    Palette p;
    p.values.push_back(Bytes(static_cast<std::size_t>(es), 0));
    for (int k = 0; k < 2; ++k) {
        Bytes v(static_cast<std::size_t>(es));
        if (type == TypeF32) {
            // 1/3 and 2/3, fractions that a float cannot hold exactly.
            const float f = float(k + 1) / 3.0f;
            std::memcpy(v.data(), &f, 4);
        } else {
            // Setting the low bit keeps every byte nonzero, so these values can't coincide with
            // the all-zero one.
            for (auto& b : v)
                b = static_cast<unsigned char>(rng() | 1);
        }
        p.values.push_back(v);
    }
    return p;
}

// A channel and the model that describes it. The two are always taken and replaced together; a
// channel paired with another channel's model would report false mismatches. Whoever holds a copy
// can go on using both after the slot has moved on to something else.
struct Published
{
    SmartPtr<DataChannel> channel;
    std::shared_ptr<const DenseChannel> model;
};

class Stress
{
public:
    // Seeds 100 to 103, one per type. Slots i and i + 4 therefore draw from the same palette,
    // which lets their channels hold equal content.
    Stress()
    {
        for (int t = 0; t < 4; ++t)
            m_palettes[t] = makePalette(kSlotTypes[t], 100u + unsigned(t));
    }

    // Holds one uniform tile of every value that can arise, so the cache keeps them all.
    void prewarm(std::vector<DataChannel>& holders)
    {
        for (int t = 0; t < 4; ++t) {
            const ChannelType type = kSlotTypes[t];
            std::vector<Bytes> all = m_palettes[t].values;
            // Only negative types are converted, which leaves out type 12. One level of conversion
            // is enough: read() converts published channels, whose written values come from the
            // palettes, and drops the result without converting it again.
            for (int s = 0; s < 4; ++s)
                if (type < 0 && kSlotTypes[s] < 0)
                    for (const Bytes& v : m_palettes[s].values) {
                        Bytes c(static_cast<std::size_t>(elementSize(type)));
                        convertMemory(c.data(), v.data(), type, kSlotTypes[s], 1);
                        all.push_back(c);
                    }
            // A single row with one full tile per value, so tile i takes value i. With three
            // negative types, each has 3 values of its own plus 9 conversions (its own type
            // included), 12 tiles in a channel of 768 x 64.
            holders.emplace_back(SizeT<int>(64 * int(all.size()), 64), type);
            for (std::size_t i = 0; i < all.size(); ++i)
                holders.back().tileFill(int(i), all[i].data());
        }
    }

    // Fills the slots without taking m_mutex, so it has to finish before any thread starts. No
    // slot may stay empty either, because the workers dereference what take() returns without a
    // check.
    void publishInitial()
    {
        std::mt19937 rng(7);
        for (int i = 0; i < kSlots; ++i)
            m_slots[i] = freshChannel(i, rng);
    }

    // Also works without the lock, so all workers must have been joined. Until it has run, the
    // slots still keep tiles alive and the live count can't return to its starting value.
    void clear()
    {
        for (Published& p : m_slots)
            p = Published();
    }

    // One worker's loop: about 40% writes, 30% reads, 20% comparisons and 10% replacements by a
    // fresh channel. The deadline and the failure count are looked at only between rounds, so a
    // failure in one thread stops the others after their current round.
    void run(unsigned seed, std::chrono::steady_clock::time_point until)
    {
        std::mt19937 rng(seed);
        long rounds = 0;
        while (std::chrono::steady_clock::now() < until && m_failures.load() == 0) {
            const int slot = int(rng() % kSlots);
            switch (rng() % 10) {
            case 0: case 1: case 2: case 3: writeCopy(slot, rng); break;
            case 4: case 5: case 6: read(slot, rng); break;
            case 7: case 8: compare(slot, rng); break;
            default: put(slot, freshChannel(slot, rng)); break;
            }
            ++rounds;
        }
        // Added once at the end, so rounds() gives the total only after the threads are joined.
        m_rounds.fetch_add(rounds);
    }

    int failures() const { return m_failures.load(); }
    long rounds() const { return m_rounds.load(); }
    // Meant to be read after the join: fail() raises the count before it stores the text, so in
    // between a failure can be counted while the text is still empty.
    std::string firstFailure()
    {
        std::lock_guard<std::mutex> g(m_failureMutex);
        return m_firstFailure;
    }

private:
    // fetch_add returns the previous count, so exactly one caller sees 0 and stores its text.
    // Later failures are counted but their messages are dropped.
    void fail(const std::string& what)
    {
        if (m_failures.fetch_add(1) == 0) {
            std::lock_guard<std::mutex> g(m_failureMutex);
            m_firstFailure = what;
        }
    }

    // Copies both pointers under the lock, which keeps channel and model matched. The lock covers
    // just that copy; all work on the channel happens without it, so that threads really do meet
    // in the tiles.
    Published take(int slot)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_slots[slot];
    }

    // Threads that took the previous pair go on using it, and whichever of them lets go last
    // destroys it. Deletion can thus happen in any worker.
    void put(int slot, Published p)
    {
        Published old;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            old = std::move(m_slots[slot]);
            m_slots[slot] = std::move(p);
        }
        // The old channel (and perhaps its last tiles) goes here, outside the lock.
    }

    // The reference stays valid for the whole run because the palettes don't change after
    // construction.
    const Bytes& value(int slot, std::mt19937& rng) const
    {
        const Palette& p = m_palettes[slot % 4];
        return p.values[rng() % p.values.size()];
    }

    // The origin lies from 10 before the channel to 9 past its end, and the extent may be 0. For
    // width 63, x0 is -10 to 72 and x1 is x0 plus 0 to 102. Results can be empty, stick out or
    // miss the channel; callers that need a buffer or model rows clip them first.
    static RectT<int> randomRect(std::mt19937& rng, const SizeT<int>& s)
    {
        const int x0 = int(rng() % unsigned(s.width + 20)) - 10;
        const int y0 = int(rng() % unsigned(s.height + 20)) - 10;
        return {x0, y0, x0 + int(rng() % unsigned(s.width + 40)), y0 + int(rng() % unsigned(s.height + 40))};
    }

    Published freshChannel(int slot, std::mt19937& rng)
    {
        const SizeT<int> s = kSizes[rng() % std::size(kSizes)];
        const ChannelType type = kSlotTypes[slot % 4];
        auto model = std::make_shared<DenseChannel>(s.width, s.height, type);
        SmartPtr<DataChannel> channel(new DataChannel(s, type));
        const Bytes& v = value(slot, rng);
        const RectT<int> r = randomRect(rng, s);
        // The rectangle is passed unclipped to both sides, so the clipping in fillRect is tested
        // against the model too.
        channel->fillRect(r, v.data());
        model->fill(r, v.data());
        return {channel, model};
    }

    // Copy a published channel, change the copy, sometimes publish it, and check it. A channel
    // is published as it was written, with tiles of unknown state: readers in other threads then
    // resolve them (and replace entries) at the same time as this thread's check does.
    void writeCopy(int slot, std::mt19937& rng)
    {
        // Held until the function returns, so the source can still be checked at the end even if
        // its slot has been replaced meanwhile.
        const Published source = take(slot);
        SmartPtr<DataChannel> held(new DataChannel(*source.channel));
        DataChannel& mine = *held;
        // The model needs a copy of its own, since the published one may be in use by other
        // threads and must not change.
        auto model = std::make_shared<DenseChannel>(*source.model);
        const int es = model->es;
        // One to four steps: the start value is 0 to 3 and the loop includes 0.
        for (int k = int(rng() % 4); k >= 0; --k) {
            // Asked for again in each step, because a resize may have changed it.
            const SizeT<int> size = mine.size();
            switch (rng() % 6) {
            case 0: {
                const RectT<int> r = randomRect(rng, size);
                const Bytes& v = value(slot, rng);
                mine.fillRect(r, v.data());
                model->fill(r, v.data());
                break;
            }
            case 1: {
                const RectT<int> r = randomRect(rng, size) & RectT<int>(size);
                if (r.isEmpty())
                    break;
                Bytes memory(std::size_t(r.width()) * std::size_t(r.height()) * std::size_t(es));
                // With one value throughout, tiles that the rectangle covers completely become
                // uniform; otherwise each element gets its own draw.
                const bool one = rng() % 2;
                const Bytes& first = value(slot, rng);
                for (std::size_t off = 0; off < memory.size(); off += std::size_t(es))
                    std::memcpy(memory.data() + off, (one ? first : value(slot, rng)).data(), std::size_t(es));
                // Rows are packed without gaps, so the pitch is width times element size: 10
                // floats make 40 bytes.
                setData(mine, r, memory.data(), unsigned(r.width() * es));
                model->set(r, memory.data(), std::size_t(r.width()) * std::size_t(es));
                break;
            }
            case 2: {
                if (mine.tileCount() == 0)
                    break;
                const int index = int(rng() % unsigned(mine.tileCount()));
                // The valid part is the tile cut to the channel, the square is the full tile.
                // Writes stay within the first, but offsets count from the second with 64 elements
                // per row. In a 130 x 70 channel, element (129, 65) is in the tile at (128, 64),
                // so its offset is 1 * 64 + 1 = 65 elements.
                const RectT<int> valid = mine.tileValidRect(index);
                const RectT<int> square = mine.tileRect(index);
                // The writer lives to the end of this case, so it is gone before the next step or
                // publication touches the channel.
                DataChannel::TileReadWrite writer(&mine, index,
                                                  rng() % 2 ? DataChannel::QuickProbe : DataChannel::ScanNow);
                const bool whole = rng() % 2;
                const Bytes& v = value(slot, rng);
                for (int y = valid.y0; y < valid.y1; ++y)
                    for (int x = valid.x0; x < valid.x1; ++x)
                        if (whole || rng() % 16 == 0) {
                            const Bytes& e = whole ? v : value(slot, rng);
                            std::memcpy(writer.bytes() + (std::size_t(y - square.y0) * 64 + std::size_t(x - square.x0)) * es,
                                        e.data(), std::size_t(es));
                            std::memcpy(model->at(x, y), e.data(), std::size_t(es));
                        }
                break;
            }
            case 3: { // from the other published channel of this type, at times tile-aligned
                const Published other = take((slot + 4) % kSlots);
                const RectT<int> r = randomRect(rng, other.channel->size());
                // Using the rectangle's own corner as the target keeps every element at the same
                // place within its tile. The other choice, -10 to 69 on both axes, usually shifts
                // the content across tile borders.
                const PointT<int> p = rng() % 2 ? PointT<int>(r.x0, r.y0)
                                                : PointT<int>(int(rng() % 80) - 10, int(rng() % 80) - 10);
                mine.copy(*other.channel, r, p);
                model->copyFrom(*other.model, r, p);
                break;
            }
            case 4: {
                const SizeT<int> s = kSizes[rng() % std::size(kSizes)];
                const bool keep = rng() % 4 != 0;
                mine.resize(s, keep);
                model->resize(s.width, s.height, keep);
                break;
            }
            default: {
                // Assigns a channel from its own copy and then destroys that copy. The content
                // must come out the same, so the model is left alone.
                DataChannel again(mine);
                mine = again;
                break;
            }
            }
        }
        // From here on the copy may be seen by other threads and must not be written. The slot
        // receives copies of both pointers, so held keeps the channel alive for the check below
        // even if another thread replaces it at once.
        if (rng() % 2)
            put(slot, {held, model});
        const std::string m = mismatch(mine, *model);
        if (!m.empty())
            fail("written copy of slot " + std::to_string(slot) + ": " + m);
        // Done after all writes, so a write that reached a tile shared with the source shows up
        // here.
        const std::string s = mismatch(*source.channel, *source.model);
        if (!s.empty())
            fail("source slot " + std::to_string(slot) + " changed by writes to its copy: " + s);
    }

    void read(int slot, std::mt19937& rng)
    {
        const Published p = take(slot);
        const DataChannel& channel = *p.channel;
        const DenseChannel& model = *p.model;
        const int es = model.es;
        for (int k = 0; k < 3; ++k) {
            // Clipped because the model is read row by row from r.x0 and the buffer has to match
            // the rectangle exactly.
            const RectT<int> r = randomRect(rng, channel.size()) & model.bounds();
            if (r.isEmpty())
                continue;
            Bytes memory(std::size_t(r.width()) * std::size_t(r.height()) * std::size_t(es));
            getData(channel, r, memory.data(), unsigned(r.width() * es));
            for (int y = r.y0; y < r.y1; ++y)
                if (std::memcmp(memory.data() + std::size_t(y - r.y0) * std::size_t(r.width()) * es, model.at(r.x0, y),
                                std::size_t(r.width()) * es) != 0) {
                    fail("getData of slot " + std::to_string(slot) + " row " + std::to_string(y));
                    return;
                }
            Bytes expected;
            const bool uniform = model.uniformIn(r, &expected);
            Bytes got(static_cast<std::size_t>(es));
            // The call stands first so that got is filled before it is compared. The value counts
            // only where the model is uniform; otherwise just the answer itself must agree.
            if (channel.isMonotone(r, got.data()) != uniform || (uniform && got != expected))
                fail("isMonotone of slot " + std::to_string(slot));
        }
        // Neighbour cursors over every tile: each pinned tile reads like the model.
        RODataChannelPosHolderWithNeighbors holder(&channel);
        for (int ty = 0; ty < channel.tilesDown(); ++ty)
            for (int tx = 0; tx < channel.tilesAcross(); ++tx) {
                // Takes tile coordinates, not element coordinates. The data pointer is fetched
                // anew after each call.
                holder.prepare(PointT<int>(tx, ty));
                const int index = channel.tileIndex(tx, ty);
                const RectT<int> valid = channel.tileValidRect(index);
                const unsigned char* tile = static_cast<const unsigned char*>(holder.current().data());
                // Offsets may count from the valid part here, since tiles are cut only on the
                // right and at the bottom and both rectangles share their upper left corner.
                for (int y = valid.y0; y < valid.y1; ++y)
                    if (std::memcmp(tile + std::size_t(y - valid.y0) * 64 * es, model.at(valid.x0, y),
                                    std::size_t(valid.width()) * es) != 0) {
                        fail("cursor read of slot " + std::to_string(slot));
                        return;
                    }
            }
        if (model.type < 0) {
            // Index 0 to 2 leaves out type 12. The channel's own type may come up as well.
            const ChannelType to = kSlotTypes[rng() % 3];
            const DataChannel converted(channel, to);
            const std::string m = mismatch(converted, model.converted(to));
            if (!m.empty())
                fail("conversion of slot " + std::to_string(slot) + ": " + m);
        }
    }

    // Tile differences between the two channels of a type; other threads compare the same pair
    // the other way round at the same time.
    void compare(int slot, std::mt19937& rng)
    {
        const Published a = take(slot);
        const Published b = take((slot + 4) % kSlots);
        Nurvo::Detail::tRegion<int> region;
        // Called before the sizes are compared, so channels of different size go through it too;
        // only the result for equal sizes is checked.
        a.channel->fastAddDifferences(*b.channel, region);
        if (a.model->w != b.model->w || a.model->h != b.model->h)
            return;
        for (int i = 0; i < a.channel->tileCount(); ++i) {
            const RectT<int> valid = a.channel->tileValidRect(i);
            bool differs = false;
            for (int y = valid.y0; y < valid.y1 && !differs; ++y)
                differs = std::memcmp(a.model->at(valid.x0, y), b.model->at(valid.x0, y),
                                      std::size_t(valid.width()) * std::size_t(a.model->es)) != 0;
            // Checks one direction only: a tile that differs must be touched by the region. A
            // region that also covers equal tiles is accepted.
            if (differs && !region.intersects(valid))
                fail("fastAddDifferences missed tile " + std::to_string(i));
        }
        (void)rng;
    }

    Palette m_palettes[4];
    // Guards the pointers in m_slots while the workers run, not the channels behind them.
    std::mutex m_mutex;
    Published m_slots[kSlots];
    // Serves as the stop signal for all workers as well as the count.
    std::atomic<int> m_failures{0};
    std::atomic<long> m_rounds{0};
    std::mutex m_failureMutex;
    std::string m_firstFailure;
};

TEST(DataChannelConcurrencyTest, CopyWriteReadReleaseFromEightThreads)
{
    Stress stress;
    // Must stay alive until the last count below, or the uniform tiles it holds could drop out of
    // the total.
    std::vector<DataChannel> holders;
    stress.prewarm(holders);
    // Taken after prewarming, so the held uniform tiles are part of the baseline, and before
    // publishing, so the slots' tiles are not.
    const long liveBefore = TileDescriptor::liveCount();

    stress.publishInitial();
    // One deadline for all threads. The cast is needed because a duration in double seconds
    // doesn't convert implicitly to the clock's integer ticks.
    const auto until = std::chrono::steady_clock::now()
                       + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(stressSeconds()));
    std::vector<std::thread> threads;
    // Each thread has its own seed, 1000 to 1007. The index is captured by value because the loop
    // variable changes while threads start.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&stress, t, until] { stress.run(1000u + unsigned(t), until); });
    for (std::thread& t : threads)
        t.join();
    stress.clear();

    EXPECT_EQ(0, stress.failures()) << stress.firstFailure();
    // Catches a run that hardly did any work. An early stop after a failure can trip it as well.
    EXPECT_GT(stress.rounds(), 100);
    EXPECT_EQ(liveBefore, TileDescriptor::liveCount());
}

} // namespace
