/*
 * Tests the tiled channel against a plain dense array and, where sharing matters, by tile address.
 * A random run applies each operation to a channel and its model and compares the whole pool after
 * each step; the fixed tests then pin down geometry, copy on write, uniform tiles, conversion,
 * resizing and cursor locks. Many of them depend on order: a write cursor has to close before its
 * tile is judged, and a uniformity query may replace the tile in a slot, so states and addresses
 * are read on the proper side of such a query.
 */
#include "datastorage/channel/DataChannel.h"

#include "datastorage/channel/DenseChannelModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;
using Nurvo::Test::DenseChannel;
using Nurvo::Test::mismatch;
using Nurvo::Test::readAll;

namespace {
namespace DataChannelTestFile {

using Bytes = std::vector<unsigned char>;

// The four numeric types must stay in front: the conversion step draws an index below 4 to get a
// numeric target. 3 and 12 are raw element sizes.
constexpr ChannelType kAllTypes[] = {TypeU8, TypeU16, TypeF32, TypeF64, 3, 12};
// Mixes exact multiples of 64, which have no edge tiles, with sizes one off a multiple and sizes
// smaller than a tile.
const SizeT<int> kSizes[] = {{1, 1}, {63, 65}, {130, 70}, {64, 64}, {65, 1}, {200, 129}, {128, 128}};

// Named numeric types are negative, raw element sizes positive; conversions are tried for the
// former only.
bool isNumeric(ChannelType t) { return t < 0; }

// Element values: a small palette (so that uniform tiles and shared tiles happen all the time)
// and fresh random ones; floats lie around the nominal range so conversions saturate too.
class Values
{
public:
    Values(ChannelType type, std::mt19937& rng) : m_type(type), m_es(elementSize(type)), m_rng(rng)
    {
        // Zero comes first because new channels are zero, so writes of the value already there
        // happen often.
        m_palette.push_back(Bytes(std::size_t(m_es), 0));
        m_palette.push_back(random());
        m_palette.push_back(random());
    }

    Bytes random()
    {
        Bytes v(static_cast<std::size_t>(m_es));
        if (m_type == TypeF32) {
            // Reaches 0.2 below 0 and above 1, so conversion to integers meets values on both
            // sides that it has to clamp.
            const float f = std::uniform_real_distribution<float>(-0.2f, 1.2f)(m_rng);
            std::memcpy(v.data(), &f, 4);
        } else if (m_type == TypeF64) {
            const double d = std::uniform_real_distribution<double>(-0.2, 1.2)(m_rng);
            std::memcpy(v.data(), &d, 8);
        } else {
            for (auto& b : v)
                b = static_cast<unsigned char>(m_rng());
        }
        return v;
    }

    // Seven draws in ten take one of the three palette values, the rest are fresh.
    Bytes next() { return m_rng() % 10 < 7 ? m_palette[m_rng() % m_palette.size()] : random(); }

private:
    ChannelType m_type;
    int m_es;
    // A reference to the caller's generator: values and operations draw from one sequence, and the
    // generator must outlive this object.
    std::mt19937& m_rng;
    std::vector<Bytes> m_palette;
};

// Both ends are included, so callers pass the last valid index and not the size.
int randomIn(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// A rectangle around the channel: may reach outside it, may be empty.
RectT<int> randomRect(std::mt19937& rng, const SizeT<int>& s)
{
    // The corner may lie up to 20 before the channel or 10 past its end, and width or height may
    // come out as 0.
    const int x0 = randomIn(rng, -20, s.width + 10);
    const int y0 = randomIn(rng, -20, s.height + 10);
    return {x0, y0, x0 + randomIn(rng, 0, s.width + 30), y0 + randomIn(rng, 0, s.height + 30)};
}

// Gives the tile object that a fill with this value puts into a slot. The probe is destroyed on
// return, but the smart pointer still holds the tile.
SmartPtr<TileDescriptor> cachedTile(ChannelType type, const void* value)
{
    DataChannel probe(SizeT<int>(64, 64), type);
    probe.tileFill(0, value);
    return probe.pointer_by_number(0);
}

// Every uniform tile is the process-wide cached tile of its value.
void expectUniformTilesCached(const DataChannel& channel)
{
    Bytes value(std::size_t(channel.elementSize()));
    for (int i = 0; i < channel.tileCount(); ++i) {
        // This query has to come before the address is read: for a tile of unknown state it scans
        // and may put the cached tile into the slot.
        if (!channel.isTileMonotone(i))
            continue;
        channel.getTileMonotoneValue(i, value.data());
        EXPECT_EQ(channel.pointer_by_number(i).get(), cachedTile(channel.type(), value.data()).get())
            << "tile " << i;
    }
}

struct Slot
{
    // Held by pointer so that a step can replace the channel with a newly copy-constructed one.
    std::unique_ptr<DataChannel> channel;
    DenseChannel model;
};

// Random operations on a pool of channels (copies of each other among them) and the same
// operations on dense models; after every step every channel of the pool must read like its model,
// so a write that leaked into a copy shows at once.
void runRandomSequence(ChannelType type, unsigned seed, int steps)
{
    // One seeded generator drives the whole run, so type, seed and the step in the trace lead back
    // to the same failure.
    std::mt19937 rng(seed);
    Values values(type, rng);
    const int es = elementSize(type);
    std::vector<Slot> pool;
    for (int i = 0; i < 3; ++i) {
        const SizeT<int> s = kSizes[rng() % std::size(kSizes)];
        pool.push_back({std::make_unique<DataChannel>(s, type), DenseChannel(s.width, s.height, type)});
    }
    for (int step = 0; step < steps; ++step) {
        // Both draws may hit the same slot. That is wanted: it gives overlapping copies,
        // self-assignment and self-swap.
        Slot& a = pool[rng() % pool.size()];
        Slot& b = pool[rng() % pool.size()];
        const SizeT<int> size = a.channel->size();
        const int op = randomIn(rng, 0, 11);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
        switch (op) {
        case 0: { // fillRect
            const RectT<int> r = randomRect(rng, size);
            const Bytes v = values.next();
            a.channel->fillRect(r, v.data());
            a.model.fill(r, v.data());
            break;
        }
        case 1: { // setData, rows from the palette so that whole tiles come out uniform too
            const RectT<int> r = randomRect(rng, size);
            if (r.isEmpty())
                break;
            // Up to three spare elements per row, so stride and rectangle width often differ.
            const std::size_t stride = std::size_t(r.width() + randomIn(rng, 0, 3)) * std::size_t(es);
            Bytes memory(stride * std::size_t(r.height()));
            // In one run of three the whole block is a single value, since independent palette
            // draws would almost never fill a tile uniformly.
            const bool oneValue = rng() % 3 == 0;
            const Bytes v = values.next();
            // Walks the buffer element by element, padding included; this works because the stride
            // is a multiple of the element size.
            for (std::size_t off = 0; off + std::size_t(es) <= memory.size(); off += std::size_t(es)) {
                const Bytes e = oneValue ? v : values.next();
                std::memcpy(memory.data() + off, e.data(), std::size_t(es));
            }
            setData(*a.channel, r, memory.data(), unsigned(stride));
            a.model.set(r, memory.data(), stride);
            break;
        }
        case 2: { // getData of a rectangle reaching outside: memory outside the channel untouched
            const RectT<int> r = randomRect(rng, size);
            if (r.isEmpty())
                break;
            const std::size_t stride = std::size_t(r.width()) * std::size_t(es);
            Bytes memory(stride * std::size_t(r.height()), 0xA5);
            getData(*a.channel, r, memory.data(), unsigned(stride));
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) {
                    const unsigned char* got = memory.data() + std::size_t(y - r.y0) * stride + std::size_t(x - r.x0) * es;
                    if (a.model.bounds().contains(x, y)) {
                        ASSERT_EQ(0, std::memcmp(got, a.model.at(x, y), std::size_t(es))) << x << "," << y;
                    } else {
                        for (int k = 0; k < es; ++k)
                            ASSERT_EQ(0xA5, got[k]) << "written outside the channel at " << x << "," << y;
                    }
                }
            break;
        }
        case 3: { // copy, also within one channel and overlapping
            const RectT<int> r = randomRect(rng, b.channel->size());
            // The target point may lie before the channel or at its far border, so clipping at the
            // destination is met as well as clipping at the source.
            const PointT<int> p(randomIn(rng, -30, size.width), randomIn(rng, -30, size.height));
            a.channel->copy(*b.channel, r, p);
            a.model.copyFrom(b.model, r, p);
            break;
        }
        case 4: { // tile-aligned copy: whole tiles are shared
            const RectT<int> r = randomRect(rng, b.channel->size());
            // Moves the rectangle by -64, 0 or 64 on each axis. Its corner need not be aligned;
            // only the distance between source and target has to be a multiple of 64.
            const PointT<int> p(r.x0 + 64 * randomIn(rng, -1, 1), r.y0 + 64 * randomIn(rng, -1, 1));
            a.channel->copy(*b.channel, r, p);
            a.model.copyFrom(b.model, r, p);
            break;
        }
        case 5: { // copy construction into another slot
            if (&a == &b)
                break;
            a.channel = std::make_unique<DataChannel>(*b.channel);
            a.model = b.model;
            break;
        }
        case 6: { // assignment
            *a.channel = *b.channel;
            a.model = b.model;
            break;
        }
        case 7: { // resize
            const SizeT<int> s = kSizes[rng() % std::size(kSizes)];
            // Contents are kept in three resizes of four and dropped in the fourth.
            const bool keep = rng() % 4 != 0;
            a.channel->resize(s, keep);
            a.model.resize(s.width, s.height, keep);
            break;
        }
        case 8: { // write cursor: a few elements, sometimes a whole valid part of one value;
                  // garbage beyond the border of an edge tile must never become visible
            if (a.channel->tileCount() == 0)
                break;
            const int index = randomIn(rng, 0, a.channel->tileCount() - 1);
            // The two rectangles differ only for an edge tile: valid ends at the channel border,
            // square always spans 64 x 64.
            const RectT<int> valid = a.channel->tileValidRect(index);
            const RectT<int> square = a.channel->tileRect(index);
            // The cursor lives until the end of this case, so its tile is finished before the pool
            // is compared below.
            DataChannel::TileReadWrite writer(a.channel.get(), index,
                                              rng() % 2 ? DataChannel::QuickProbe : DataChannel::ScanNow);
            // Takes channel coordinates. The buffer row is 64 elements long even in an edge tile,
            // so the offset is taken from the square: in a tile starting at (64, 0), element (66,
            // 1) is number 1 * 64 + 2 = 66.
            auto put = [&](int x, int y, const Bytes& v) {
                std::memcpy(writer.bytes() + (std::size_t(y - square.y0) * 64 + std::size_t(x - square.x0)) * es,
                            v.data(), std::size_t(es));
            };
            for (int y = square.y0; y < square.y1; ++y)
                for (int x = square.x0; x < square.x1; ++x)
                    if (!valid.contains(x, y))
                        put(x, y, values.random());
            if (rng() % 2) {
                const Bytes v = values.next();
                for (int y = valid.y0; y < valid.y1; ++y)
                    for (int x = valid.x0; x < valid.x1; ++x) {
                        put(x, y, v);
                        std::memcpy(a.model.at(x, y), v.data(), std::size_t(es));
                    }
            } else {
                for (int k = randomIn(rng, 1, 20); k > 0; --k) {
                    // The upper bound is x1 - 1 because the draw includes both ends while the
                    // rectangle excludes x1.
                    const int x = randomIn(rng, valid.x0, valid.x1 - 1);
                    const int y = randomIn(rng, valid.y0, valid.y1 - 1);
                    const Bytes v = values.next();
                    put(x, y, v);
                    std::memcpy(a.model.at(x, y), v.data(), std::size_t(es));
                }
            }
            break;
        }
        case 9: { // conversion to another type and a copy back (numeric types)
            if (!isNumeric(type))
                break;
            // May equal the type at hand, which makes the conversion a plain copy.
            const ChannelType other = kAllTypes[rng() % 4];
            const DataChannel converted(*b.channel, other);
            const DenseChannel convertedModel = b.model.converted(other);
            ASSERT_EQ("", mismatch(converted, convertedModel)) << "converted to " << other;
            const RectT<int> r = randomRect(rng, converted.size());
            const PointT<int> p(randomIn(rng, -30, size.width), randomIn(rng, -30, size.height));
            a.channel->copy(converted, r, p);
            // Copies from the converted model, not from b's: going to a narrower type and back
            // loses precision, and the channel has lost it too.
            a.model.copyFrom(convertedModel, r, p);
            break;
        }
        case 10: { // swap
            a.channel->swap(*b.channel);
            std::swap(a.model, b.model);
            break;
        }
        case 11: { // isMonotone against the model
            const RectT<int> r = randomRect(rng, size);
            Bytes got(std::size_t(es), 0xEE);
            Bytes expected;
            const bool uniform = a.model.uniformIn(r, &expected);
            ASSERT_EQ(uniform, a.channel->isMonotone(r, got.data()));
            // A rectangle that misses the channel counts as uniform but has no element to take a
            // value from, so only the answer is compared.
            if (uniform && !(r & a.model.bounds()).isEmpty()) {
                ASSERT_EQ(expected, got);
            }
            break;
        }
        }
        // Looks at every channel and not just the one written, because a leak would show in a copy
        // the step never named.
        for (std::size_t i = 0; i < pool.size(); ++i)
            ASSERT_EQ("", mismatch(*pool[i].channel, pool[i].model)) << "channel " << i;
        // The check itself resolves tiles of unknown state. Doing it only at steps 0, 16, 32 and
        // so on lets such tiles live through other operations in between.
        if (step % 16 == 0)
            for (const Slot& s : pool)
                expectUniformTilesCached(*s.channel);
    }
}

TEST(DataChannelTest, RandomOperationsAgreeWithDenseModel)
{
    for (ChannelType type : kAllTypes)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("type " + std::to_string(type) + " seed " + std::to_string(seed));
            // Gives each pair of type and seed its own sequence; type 3 with seed 1 starts from
            // 7919 + 13 = 7932.
            runRandomSequence(type, seed * 7919u + unsigned(type + 10), 250);
            // A fatal assertion leaves only the function it stands in, so the loop has to stop by
            // itself.
            if (HasFatalFailure())
                return;
        }
}

TEST(DataChannelTest, GeometryOfTiles)
{
    struct Case
    {
        SizeT<int> size;
        int across, down;
        std::vector<int> edges; // tile indices that are edge tiles
    };
    // Tile counts round up: 130 x 70 gives 3 x 2. At 65 x 1 even tile 0 is an edge tile because
    // the height cuts it; at 65 x 64 only tile 1 is. A negative width gives no columns and thus no
    // tiles.
    const Case cases[] = {
        {{0, 0}, 0, 0, {}},
        {{1, 1}, 1, 1, {0}},
        {{64, 64}, 1, 1, {}},
        {{65, 1}, 2, 1, {0, 1}},
        {{65, 64}, 2, 1, {1}},
        {{130, 70}, 3, 2, {2, 3, 4, 5}},
        {{-5, 10}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
        const DataChannel channel(c.size, TypeU8);
        EXPECT_EQ(c.across, channel.tilesAcross());
        EXPECT_EQ(c.across * c.down, channel.tileCount());
        std::vector<int> edges;
        for (int i = 0; i < channel.tileCount(); ++i)
            if (channel.isEdgeTile(i))
                edges.push_back(i);
        EXPECT_EQ(c.edges, edges);
    }
    const DataChannel c65(SizeT<int>(65, 1), TypeU8);
    // The second tile of a 65 x 1 channel shows a single element, yet its square keeps the full 64
    // x 64.
    EXPECT_EQ(RectT<int>(64, 0, 65, 1), c65.tileValidRect(1));
    EXPECT_EQ(RectT<int>(64, 0, 128, 64), c65.tileRect(1));
}

TEST(DataChannelTest, EmptyChannelsHaveNoTilesAndCursorsHoldNone)
{
    DataChannel defaulted;
    DataChannel empty(SizeT<int>(0, 0), TypeU16);
    // A default-constructed channel and one of size zero must behave alike: cursors hold no tile,
    // report index -1 and accept a switch without effect, and the empty channel counts as uniform.
    for (DataChannel* c : {&defaulted, &empty}) {
        EXPECT_EQ(0, c->tileCount());
        DataChannel::TileReadOnly reader(c, 0);
        EXPECT_EQ(nullptr, reader.data());
        DataChannel::TileReadWrite writer(c, 0);
        EXPECT_EQ(nullptr, writer.data());
        writer.switchTo(3);
        EXPECT_EQ(-1, writer.index());
        EXPECT_TRUE(c->isMonotone(nullptr));
    }
    EXPECT_EQ(TypeU8, defaulted.type());
    EXPECT_EQ(1, defaulted.elementSize());
}

TEST(DataChannelTest, NewChannelsShareOneZeroTilePerElementSize)
{
    for (ChannelType type : kAllTypes) {
        SCOPED_TRACE(type);
        const DataChannel a(SizeT<int>(200, 129), type);
        const DataChannel b(SizeT<int>(1, 1), type);
        for (int i = 0; i < a.tileCount(); ++i)
            EXPECT_EQ(a.pointer_by_number(0).get(), a.pointer_by_number(i).get());
        // Sharing reaches across channels and sizes: the 1 x 1 channel holds the same object as
        // the 200 x 129 one.
        EXPECT_EQ(a.pointer_by_number(0).get(), b.pointer_by_number(0).get());
        EXPECT_EQ(readAll(a), Bytes(readAll(a).size(), 0));
    }
    const DataChannel u8(SizeT<int>(1, 1), TypeU8);
    const DataChannel u16(SizeT<int>(1, 1), TypeU16);
    // One and two byte elements need tile buffers of different length, so they can't share a zero
    // tile.
    EXPECT_NE(u8.pointer_by_number(0).get(), u16.pointer_by_number(0).get());
}

TEST(DataChannelTest, WriteToCopyIsNeverVisibleInOriginal)
{
    for (ChannelType type : kAllTypes) {
        SCOPED_TRACE(type);
        const int es = elementSize(type);
        // Varied data: the tiles are held by the two channels only, not by the cache.
        DataChannel original(SizeT<int>(130, 70), type);
        // Filled as raw bytes for floats as well. Everything here is compared byte by byte, so it
        // doesn't matter which numbers the patterns form.
        Bytes ramp(std::size_t(130 * 70 * es));
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<unsigned char>(i * 13 + 1);
        setData(original, RectT<int>(0, 0, 130, 70), ramp.data(), unsigned(130 * es));
        const Bytes before = readAll(original);
        // The addresses are kept besides the bytes: the copy must move to new tiles while the
        // original keeps its own objects.
        std::vector<const TileDescriptor*> tiles;
        for (int i = 0; i < original.tileCount(); ++i)
            tiles.push_back(original.pointer_by_number(i).get());

        DataChannel copy(original);
        {
            // Tile 4 is the middle one of the lower row. The block closes the cursor before
            // anything is compared.
            DataChannel::TileReadWrite writer(&copy, 4);
            std::memset(writer.data(), 0x11, std::size_t(es) * 10);
        }
        Bytes w(std::size_t(es), 0x22);
        // A single element at (0, 0), so tile 0 is the second and last tile to part from the
        // original.
        setData(copy, RectT<int>(0, 0, 1, 1), w.data(), unsigned(es));

        EXPECT_EQ(before, readAll(original));
        for (int i = 0; i < original.tileCount(); ++i)
            EXPECT_EQ(tiles[std::size_t(i)], original.pointer_by_number(i).get());
        // Only the written tiles left the shared state.
        for (int i = 0; i < copy.tileCount(); ++i) {
            const bool written = i == 0 || i == 4;
            EXPECT_EQ(!written, copy.pointer_by_number(i) == original.pointer_by_number(i)) << "tile " << i;
        }
    }
}

// A cursor whose caller overwrites the whole tile still gets a private tile of a shared one,
// interior or edge; what it writes reaches the copy alone and the original keeps its tile.
TEST(DataChannelTest, OverwritingCursorsLeaveSharedTilesAlone)
{
    DataChannel original(SizeT<int>(100, 70), TypeU8);
    Bytes ramp(std::size_t(100 * 70));
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<unsigned char>(i * 7 + 3);
    setData(original, RectT<int>(0, 0, 100, 70), ramp.data(), 100u);
    const Bytes before = readAll(original);
    DataChannel copy(original);
    for (int index : {0, 1, 3}) { // interior, right edge, corner
        SCOPED_TRACE(index);
        const TileDescriptor* shared = original.pointer_by_number(index).get();
        ASSERT_EQ(shared, copy.pointer_by_number(index).get());
        {
            // The last argument announces that the whole tile will be overwritten. That may spare
            // copying the old contents, but never the private tile.
            DataChannel::TileReadWrite writer(&copy, index, DataChannel::QuickProbe, true);
            ASSERT_NE(writer.tile(), shared);
            // Writes all 4096 elements, also those past the border of tiles 1 and 3; the check
            // below therefore reads only the valid part.
            std::memset(writer.data(), 0x5A, std::size_t(TileElements));
        }
        EXPECT_EQ(shared, original.pointer_by_number(index).get());
        const RectT<int> valid = copy.tileValidRect(index);
        Bytes got(std::size_t(valid.width() * valid.height()));
        getData(copy, valid, got.data(), unsigned(valid.width()));
        EXPECT_EQ(got, Bytes(got.size(), 0x5A));
    }
    EXPECT_EQ(before, readAll(original));
}

TEST(DataChannelTest, UniformTilesAreOneObjectAcrossChannels)
{
    const unsigned short value = 0x1234;
    DataChannel a(SizeT<int>(100, 100), TypeU16);
    DataChannel b(SizeT<int>(300, 64), TypeU16);
    a.tileFill(0, &value);
    // 300 x 64 is a single row of five tiles; index 3 covers x 192 to 255.
    b.tileFill(3, &value);
    EXPECT_EQ(a.pointer_by_number(0).get(), b.pointer_by_number(3).get());

    // Uniform data arriving through setData (full scan) and through a cursor (probe, then
    // the scan of the first query) ends as that same tile.
    std::vector<unsigned short> rows(64 * 64, value);
    // The stride is 64 elements of 2 bytes, and the rectangle is exactly tile 1.
    setData(b, RectT<int>(64, 0, 128, 64), rows.data(), 128);
    EXPECT_EQ(a.pointer_by_number(0).get(), b.pointer_by_number(1).get());
    {
        DataChannel::TileReadWrite writer(&b, 2, DataChannel::QuickProbe);
        std::memcpy(writer.data(), rows.data(), rows.size() * 2);
    }
    // Has to be read before the query on the next line, which settles the state and exchanges the
    // tile in the slot.
    EXPECT_EQ(TileDescriptor::StateUnknown, b.pointer_by_number(2)->storedState());
    EXPECT_TRUE(b.isTileMonotone(2));
    EXPECT_EQ(a.pointer_by_number(0).get(), b.pointer_by_number(2).get());
}

TEST(DataChannelTest, UniformTileScannedOutsideTheChannelStillEndsInTheCache)
{
    // A tile engine reads monotoneState() straight from the tile: the 3 it sees is not handed to
    // the cache, yet the next resolution of the entry must still share the cached tile.
    const unsigned char value = 77;
    DataChannel channel(SizeT<int>(64, 64), TypeU8);
    {
        DataChannel::TileReadWrite writer(&channel, 0, DataChannel::QuickProbe);
        std::memset(writer.data(), value, 4096);
    }
    // Asks the tile directly, so the slot doesn't take part and still holds the private tile. The
    // channel query that follows makes the exchange.
    EXPECT_EQ(TileDescriptor::StateFoundUniform, channel.pointer_by_number(0)->monotoneState());
    EXPECT_TRUE(channel.isTileMonotone(0));
    EXPECT_EQ(cachedTile(TypeU8, &value).get(), channel.pointer_by_number(0).get());
}

TEST(DataChannelTest, WriteCursorStrategies)
{
    struct Case
    {
        DataChannel::MonotoneStrategy strategy;
        // Index into the 4096 elements of the tile. The probe notices a difference at 3 and at
        // 4095 but not at 2000.
        int differentElement; // -1: the tile is uniform
        int stateAfterDone;
        bool cachedAfterDone;
    };
    const Case cases[] = {
        {DataChannel::QuickProbe, -1, TileDescriptor::StateUnknown, false},
        // In the middle the probe cannot see it: unknown, the next query scans.
        {DataChannel::QuickProbe, 2000, TileDescriptor::StateUnknown, false},
        {DataChannel::QuickProbe, 3, TileDescriptor::StateNotUniform, false},
        {DataChannel::QuickProbe, 4095, TileDescriptor::StateNotUniform, false},
        {DataChannel::ScanNow, -1, TileDescriptor::StateUniform, true},
        {DataChannel::ScanNow, 2000, TileDescriptor::StateUnknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strategy) + " differs at " + std::to_string(c.differentElement));
        DataChannel channel(SizeT<int>(128, 64), TypeF32);
        {
            DataChannel::TileReadWrite writer(&channel, 1, c.strategy);
            float* p = static_cast<float*>(writer.data());
            for (int i = 0; i < 4096; ++i)
                p[i] = 0.25f;
            if (c.differentElement >= 0)
                p[c.differentElement] = 0.5f;
        }
        // Holding the tile here keeps the object the cursor left behind, so its stored state can
        // be examined whatever the slot does later.
        const SmartPtr<TileDescriptor> tile = channel.pointer_by_number(1);
        EXPECT_EQ(c.stateAfterDone, tile->storedState());
        const float quarter = 0.25f;
        EXPECT_EQ(c.cachedAfterDone, tile == cachedTile(TypeF32, &quarter));
        const bool uniform = c.differentElement < 0;
        // From here on the strategy no longer matters: the query finds the true answer, and a
        // uniform tile ends up as the cached one in each case.
        EXPECT_EQ(uniform, channel.isTileMonotone(1));
        EXPECT_EQ(uniform, channel.pointer_by_number(1) == cachedTile(TypeF32, &quarter));
    }
}

TEST(DataChannelTest, OnlyTheLastWriterTestsUniformity)
{
    DataChannel channel(SizeT<int>(64, 64), TypeU8);
    DataChannel::TileReadWrite first(&channel, 0, DataChannel::ScanNow);
    // Copying a write cursor adds a second lock on the same tile instead of making another private
    // tile, so both write to one buffer.
    DataChannel::TileReadWrite second(first);
    std::memset(first.data(), 9, 4096);
    TileDescriptor* tile = first.tile();
    EXPECT_EQ(2, tile->writeLockCount());
    // With the second writer still open the contents may change, so the tile isn't tested and
    // stays marked as not uniform although every byte is 9.
    first.done();
    EXPECT_EQ(nullptr, first.data());
    EXPECT_EQ(TileDescriptor::StateNotUniform, tile->storedState());
    EXPECT_EQ(tile, channel.pointer_by_number(0).get());
    // The last lock goes, the scan runs and the slot changes to the cached tile. The raw pointer
    // taken above must not be used past this line.
    second.done();
    const unsigned char nine = 9;
    EXPECT_EQ(cachedTile(TypeU8, &nine).get(), channel.pointer_by_number(0).get());
    // A second done() (as the destructor runs) must not release anything again.
    second.done();
}

TEST(DataChannelTest, EdgeTileWithUniformValidPartBecomesTheCachedTile)
{
    for (ChannelType type : kAllTypes) {
        SCOPED_TRACE(type);
        const int es = elementSize(type);
        // 70 x 65 leaves tile 1 with 6 x 64 valid elements, tile 2 with 64 x 1 and tile 3 with 6 x
        // 1.
        DataChannel channel(SizeT<int>(70, 65), type);
        Bytes value(std::size_t(es), 0x3C);
        for (int index : {1, 2, 3}) {
            const RectT<int> valid = channel.tileValidRect(index);
            const RectT<int> square = channel.tileRect(index);
            // No strategy is named, and the addresses are compared below without a uniformity
            // query first. The exchange must therefore have happened when the cursor closed.
            DataChannel::TileReadWrite writer(&channel, index);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const bool inside = valid.contains(square.x0 + x, square.y0 + y);
                    // Past the border the bytes vary with x + y, so a test over the full 64 x 64
                    // square would call the tile varied.
                    std::memset(writer.bytes() + std::size_t(y * 64 + x) * es, inside ? 0x3C : x + y, std::size_t(es));
                }
        }
        for (int index : {1, 2, 3})
            EXPECT_EQ(cachedTile(type, value.data()).get(), channel.pointer_by_number(index).get()) << index;
        EXPECT_TRUE(channel.isMonotone(RectT<int>(64, 0, 70, 65), nullptr));
    }
}

TEST(DataChannelTest, ConversionSharesOrConvertsTiles)
{
    DataChannel source(SizeT<int>(130, 70), TypeU16);
    const unsigned short full = 65535;
    source.tileFill(0, &full);
    std::vector<unsigned short> ramp(64 * 64);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<unsigned short>(i * 16);
    setData(source, RectT<int>(64, 0, 128, 64), ramp.data(), 128);

    // With the type unchanged no element is converted and both channels hold the same tile
    // objects.
    const DataChannel same(source, TypeU16);
    for (int i = 0; i < source.tileCount(); ++i)
        EXPECT_EQ(source.pointer_by_number(i).get(), same.pointer_by_number(i).get());

    const DataChannel bytes(source, TypeU8);
    const unsigned char white = 255;
    // A uniform source tile must convert to the cached tile of the converted value: 65535 becomes
    // 255.
    EXPECT_EQ(cachedTile(TypeU8, &white).get(), bytes.pointer_by_number(0).get());
    DenseChannel model(130, 70, TypeU16);
    const Bytes raw = readAll(source);
    std::memcpy(model.bytes.data(), raw.data(), raw.size());
    EXPECT_EQ("", mismatch(bytes, model.converted(TypeU8)));
}

TEST(DataChannelTest, RefusedConversionGivesZeroChannel)
{
    DataChannel raw(SizeT<int>(70, 10), 3);
    const unsigned char v[3] = {1, 2, 3};
    raw.fillRect(RectT<int>(0, 0, 70, 10), v);
    // The type pair is refused without an exception: the result has the size and type asked for
    // and is all zero, 70 * 10 = 700 bytes.
    const DataChannel converted(raw, TypeU8);
    EXPECT_EQ(readAll(converted), Bytes(700, 0));
}

TEST(DataChannelTest, ResizeWithoutKeepIsZero)
{
    DataChannel channel(SizeT<int>(100, 100), TypeU8);
    const unsigned char v = 4;
    channel.fillRect(RectT<int>(0, 0, 100, 100), &v);
    // The width shrinks while the height grows, so even the area common to both sizes must lose
    // its 4s.
    channel.resize(SizeT<int>(70, 130), false);
    EXPECT_EQ(readAll(channel), Bytes(70 * 130, 0));
}

// A kept edge tile still holds what its buffer had beyond the old border; growing the channel
// must not show it. Each case leaves different stale bytes there.
TEST(DataChannelTest, ResizeKeepShowsNoStaleDataInGrownEdgeTiles)
{
    struct Case
    {
        const char* name;
        SizeT<int> first;
        SizeT<int> shrunk; // {0, 0}: no shrinking step
        SizeT<int> grown;
        // Whether a cursor first writes bytes past the border, which a fill can't do because it is
        // clipped.
        bool garbageByCursor;
    };
    const Case cases[] = {
        {"shrink then grow a uniform tile", {128, 128}, {70, 70}, {128, 128}, false},
        {"shrink then grow a varied tile", {128, 128}, {100, 65}, {200, 130}, false},
        {"grow an edge tile written beyond its border", {70, 70}, {0, 0}, {128, 128}, true},
        {"grow width only", {1, 1}, {0, 0}, {64, 1}, true},
    };
    for (ChannelType type : kAllTypes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(type));
            const int es = elementSize(type);
            DataChannel channel(c.first, type);
            DenseChannel model(c.first.width, c.first.height, type);
            Bytes v(std::size_t(es), 0xC3);
            channel.fillRect(RectT<int>(c.first), v.data());
            model.fill(RectT<int>(c.first), v.data());
            // The square from 90 to 127 lies in tile 3 and is cut off by either shrunk size.
            // Neither its 0x77 nor the 0xC3 around it may return when the channel grows.
            if (c.first == SizeT<int>(128, 128)) {
                // Make the tile of the later edge varied in its hidden part.
                Bytes w(std::size_t(es), 0x77);
                channel.fillRect(RectT<int>(90, 90, 128, 128), w.data());
                model.fill(RectT<int>(90, 90, 128, 128), w.data());
            }
            if (c.garbageByCursor)
                for (int i = 0; i < channel.tileCount(); ++i) {
                    const RectT<int> valid = channel.tileValidRect(i);
                    const RectT<int> square = channel.tileRect(i);
                    // A fresh cursor per tile, closed at the end of each round, so the 0xEE bytes
                    // are in place before the resize.
                    DataChannel::TileReadWrite writer(&channel, i);
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 64; ++x)
                            if (!valid.contains(square.x0 + x, square.y0 + y))
                                std::memset(writer.bytes() + std::size_t(y * 64 + x) * es, 0xEE, std::size_t(es));
                }
            if (!c.shrunk.isEmpty()) {
                channel.resize(c.shrunk, true);
                model.resize(c.shrunk.width, c.shrunk.height, true);
                // Checked in between too, so a failure here points at shrinking and one below at
                // growing.
                ASSERT_EQ("", mismatch(channel, model));
            }
            channel.resize(c.grown, true);
            model.resize(c.grown.width, c.grown.height, true);
            EXPECT_EQ("", mismatch(channel, model));
        }
}

TEST(DataChannelTest, ShrinkingMakesAUniformValidPartTheCachedTile)
{
    DataChannel channel(SizeT<int>(128, 64), TypeU8);
    const unsigned char zero = 0, one = 1;
    // Columns 40 to 63 hold 1 and 0 to 39 hold 0; the new width of 30 hides every 1.
    channel.fillRect(RectT<int>(40, 0, 64, 64), &one); // tile 0 varied
    channel.resize(SizeT<int>(30, 64), true);          // its valid part is now all zero
    EXPECT_TRUE(channel.isMonotone(nullptr));
    EXPECT_EQ(cachedTile(TypeU8, &zero).get(), channel.pointer_by_number(0).get());
}

TEST(DataChannelTest, InvalidArgumentsAreRefused)
{
    // Written out by hand because the message is compared as well as the exception type.
    try {
        DataChannel bad(SizeT<int>(10, 10), 0);
        FAIL() << "type 0 accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("DataChannel with element size = 0", e.what());
    }
    EXPECT_THROW(DataChannel(SizeT<int>(10, 10), -5), std::runtime_error);
    EXPECT_THROW(DataChannel(SizeT<int>(10, 10), 256), std::runtime_error);
    const DataChannel source(SizeT<int>(10, 10), TypeU8);
    // The converting constructor has to check its target type too, even though the source is
    // valid.
    EXPECT_THROW(DataChannel(source, 0), std::runtime_error);
    // A 10 x 10 channel has tile 0 only. Asking for a tile by a bad number throws, whereas a
    // cursor given one just holds no tile.
    EXPECT_THROW(source.pointer_by_number(1), std::out_of_range);
    EXPECT_THROW(source.pointer_by_number(-1), std::out_of_range);
    // The largest element size accepted; 256 above is the first one refused.
    const DataChannel big(SizeT<int>(10, 10), 255);
    EXPECT_EQ(255, big.elementSize());
}

TEST(DataChannelTest, TileCopyNeedsEqualElementSizes)
{
    DataChannel u8(SizeT<int>(64, 64), TypeU8);
    DataChannel u16(SizeT<int>(64, 64), TypeU16);
    const unsigned short v = 0x0102;
    u16.tileFill(0, &v);
    const SmartPtr<TileDescriptor> before = u8.pointer_by_number(0);
#ifdef NDEBUG
    // With NDEBUG defined the mismatched call must return without touching the slot, since a tile
    // of 2-byte elements would not fit a channel of 1-byte ones.
    u8.tileCopy(0, u16, 0);
    EXPECT_EQ(before.get(), u8.pointer_by_number(0).get());
#endif
    DataChannel other(SizeT<int>(64, 64), TypeU16);
    // With equal sizes the tile isn't duplicated: both slots hold one object.
    other.tileCopy(0, u16, 0);
    EXPECT_EQ(u16.pointer_by_number(0).get(), other.pointer_by_number(0).get());
}

TEST(DataChannelTest, ReadCursorKeepsItsTileAliveAfterTheSlotDropsIt)
{
    const DataChannel warm(SizeT<int>(1, 1), TypeU8); // the cached zero tile exists from here on
    // The baseline already includes the zero tile, so whatever is counted beyond it belongs to the
    // tile written below.
    const long start = TileDescriptor::liveCount();
    {
        DataChannel channel(SizeT<int>(64, 64), TypeU8);
        {
            DataChannel::TileReadWrite writer(&channel, 0);
            // The values repeat after 256, so the tile is varied and stays private; element 200
            // holds 200, which is read back later.
            for (int i = 0; i < 4096; ++i)
                writer.bytes()[i] = static_cast<unsigned char>(i);
        }
        DataChannel::TileReadOnly reader(&channel, 0);
        DataChannel::TileReadOnly second(reader);
        const TileDescriptor* tile = reader.tile();
        // Copying a read cursor takes a pin of its own.
        EXPECT_EQ(2, tile->readLockCount());
        channel.tileFill(0, nullptr); // the slot lets go; the pins keep it
        // Slot references and cursor pins are counted apart: no slot holds the tile any more, yet
        // two pins keep its memory.
        EXPECT_EQ(0, tile->refCount());
        EXPECT_EQ(200, reader.bytes()[200]);
        second.switchTo(-1);
        EXPECT_EQ(1, tile->readLockCount());
        // Only the pinned tile comes on top of the baseline, as the slot now holds a tile that
        // existed before.
        EXPECT_EQ(start + 1, TileDescriptor::liveCount());
    }
    // The last pin went with the reader at the end of the block, and the tile with it.
    EXPECT_EQ(start, TileDescriptor::liveCount());
}

TEST(DataChannelTest, CursorAssignmentAndSwitching)
{
    DataChannel channel(SizeT<int>(128, 128), TypeU8);
    const unsigned char v = 8;
    channel.tileFill(3, &v);
    DataChannel::TileReadOnly a(&channel, 0);
    DataChannel::TileReadOnly b(&channel, 3);
    // Slot 0 still has the shared zero tile, whose lock count covers every channel using it. The 0
    // expected below relies on no other cursor being open on it.
    const TileDescriptor* zero = a.tile();
    const TileDescriptor* eight = b.tile();
    ASSERT_NE(zero, eight);
    // Assignment gives back the pin on the old tile and takes one on the new, so the counts go
    // from 1 and 1 to 0 and 2.
    a = b;
    EXPECT_EQ(0, zero->readLockCount());
    EXPECT_EQ(2, eight->readLockCount());
    a.switchTo(3); // the same index: nothing changes
    EXPECT_EQ(2, eight->readLockCount());
    a.switchTo(17); // out of range: no tile
    EXPECT_EQ(-1, a.index());
    EXPECT_EQ(nullptr, a.data());
    EXPECT_EQ(1, eight->readLockCount());
    // Exchanges index and tile together; a gets tile 3 back and b is left without one.
    a.swap(b);
    EXPECT_EQ(3, a.index());
    EXPECT_EQ(-1, b.index());

    // Slots 1 and 2 start with the same zero tile. Each write cursor must get a private one, or
    // the two would write into each other.
    DataChannel::TileReadWrite w1(&channel, 1);
    DataChannel::TileReadWrite w2(&channel, 2);
    TileDescriptor* t1 = w1.tile();
    TileDescriptor* t2 = w2.tile();
    EXPECT_NE(t1, t2);
    // Closes w2 on tile 2 as done() would, then joins w1 on tile 1 as a second writer.
    w2 = w1;
    EXPECT_EQ(2, t1->writeLockCount());
    EXPECT_EQ(1, w2.index());
    // The tile w2 left was finished: its probe saw zeros and marked it unknown.
    EXPECT_EQ(TileDescriptor::StateUnknown, channel.pointer_by_number(2)->storedState());
}

}  // namespace DataChannelTestFile
} // namespace
