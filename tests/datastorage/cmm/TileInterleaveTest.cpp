/*
 * Checks channels2Flat and flat2Channels, which copy a run of elements between the tiles of
 * separate channels and a buffer of interleaved pixels. The expected bytes come from a dense
 * model, plain arrays holding the same random bytes that were written into the tiles. Two tests
 * cross a table of formats with a table of runs, a third sends the data there and back, and the
 * last checks formats that must move nothing. Cursors are built in position order, one for each
 * non-skipped position, and that order alone ties a position to its channel and its model. Write
 * cursors are destroyed before the tiles are read back.
 */
#include "datastorage/cmm/TileInterleave.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/CMMBuffers.h"
#include "datastorage/pixel/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

namespace {

// Channels of 128 x 128 elements; the runs use their last tile (index 3), so that a walk that
// ignores the cursors' tile index reads the wrong data.
constexpr int kSide = 128;
// The channels are two tiles wide and two high, so index 3 is the second tile of the second row.
constexpr int kTile = 3;
// Must cover the same tile as kTile: elements 64 to 127 in both directions, 64 x 64 = 4096. The
// data is written through this rectangle but read through the index, so change both together.
const RectT<int> kTileRect(64, 64, 128, 128);

using Bytes = std::vector<std::uint8_t>;

// Keeps the low eight bits of each draw. The generator is passed by reference and advances, so
// successive calls give different bytes, while a fixed seed repeats the whole sequence.
Bytes randomBytes(std::mt19937& gen, std::size_t n)
{
    Bytes b(n);
    for (auto& v : b)
        v = std::uint8_t(gen());
    return b;
}

// One channel per non-skipped position, its tile holding the model's bytes.
struct Channels
{
    // Parallel to model: the same index means the same channel. Cursors take raw pointers to these
    // objects, whose addresses stay put when the vector or the struct is moved.
    std::vector<std::unique_ptr<DataChannel>> channels;
    std::vector<Bytes> model; // 4096 elements per channel, as in the tile
};

// The element argument must be the byte size of the type at every non-skipped position, because it
// sizes both the model and the row stride.
Channels makeChannels(const PixelFormat& f, int element, std::mt19937& gen)
{
    Channels c;
    for (int p = 0; p < f.count; ++p) {
        // From here on a channel's index can differ from its position: for {Blue, 0, Red}, Red is
        // position 2 but channel 1.
        if (f.channelAt(p) == ChannelNone)
            continue;
        auto channel = std::make_unique<DataChannel>(SizeT<int>(kSide, kSide), f.typeAt(p));
        Bytes bytes = randomBytes(gen, std::size_t(TileElements) * std::size_t(element));
        // The source is a dense block 64 elements wide, so its stride is 64 * element bytes, or
        // 128 for two-byte elements. The vector is moved into the model only after this copy.
        setData(*channel, kTileRect, bytes.data(), unsigned(64 * element));
        c.channels.push_back(std::move(channel));
        c.model.push_back(std::move(bytes));
    }
    return c;
}

// Returns a copy, so the result stays usable after the cursor is gone.
Bytes tileBytes(const DataChannel& channel, int element)
{
    DataChannel::TileReadOnly cursor(&channel, kTile);
    const auto* p = static_cast<const std::uint8_t*>(cursor.data());
    return Bytes(p, p + std::size_t(TileElements) * std::size_t(element));
}

// An id of 0 makes a skipped position, which takes skipType instead of type. Passing a different
// skipType gives a format whose positions do not agree on one type.
PixelFormat makeFormat(const std::vector<int>& ids, ChannelType type, ChannelType skipType)
{
    std::vector<ChannelDescriptor> list;
    for (int id : ids)
        list.push_back({Channel(id), id == 0 ? skipType : type});
    // addChannels gets a bare pointer without a length, so this entry has to mark the end of the
    // list.
    list.push_back({ChannelListEnd, 0});
    PixelFormat f;
    f.addChannels(list.data());
    return f;
}

struct FormatCase
{
    const char* name;
    ChannelType type;
    std::vector<int> ids; // 0: a skipped position
};

const FormatCase formatCases[] = {
    {"8-bit blue, skipped, red", TypeU8, {Blue, 0, Red}},
    {"8-bit RGB", TypeU8, {Red, Green, Blue}},
    {"8-bit BGRA", TypeU8, {Blue, Green, Red, Alpha}},
    {"8-bit skipped first and last", TypeU8, {0, Gray, 0}},
    {"16-bit Lab", TypeU16, {L, A, B}},
    {"16-bit CMYK", TypeU16, {Cyan, Magenta, Yellow, Black}},
    {"16-bit skipped, red, green, skipped, blue", TypeU16, {0, Red, Green, 0, Blue}},
    {"float CMYK with a skipped position", TypeF32, {Cyan, Magenta, 0, Yellow, Black}},
    {"float RGB", TypeF32, {Red, Green, Blue}},
    {"float gray, alpha", TypeF32, {Gray, Alpha}},
    {"float single channel", TypeF32, {Selection}},
};

struct TileRun
{
    // Index within the tile, counted row by row: 100 is row 1, column 36. first + count must not
    // exceed 4096, the size of the model.
    int first;
    int count;
};

// Empty, single elements, two whole rows, runs starting mid-row and crossing rows, the
// remainder cases of the four-per-step copy, and the whole tile.
const TileRun runs[] = {{0, 0},   {0, 1},    {0, 128},  {5, 3},    {63, 65}, {100, 1003},
                    {7, 6},   {4095, 1}, {4093, 3}, {0, 4096}, {1, 4094}};

constexpr std::uint8_t kSentinel = 0xEE;

} // namespace

// channels2Flat against the dense model: every pixel of the run carries each channel's element
// at its position's offset; skipped bytes and the bytes after the run stay as they were.
TEST(TileInterleaveTest, ChannelsToFlatMatchesModel)
{
    std::mt19937 gen(7);
    for (const FormatCase& fc : formatCases) {
        SCOPED_TRACE(fc.name);
        const PixelFormat f = makeFormat(fc.ids, fc.type, fc.type);
        // Without a common type nothing would be copied, and the comparisons below would fail for
        // a reason that is hard to see.
        ASSERT_EQ(f.commonType, fc.type);
        const int element = elementSize(fc.type);
        Channels c = makeChannels(f, element, gen);
        // Proves the setup first: the tile at kTile holds what was written through kTileRect, so a
        // later mismatch points to the interleaving.
        for (std::size_t i = 0; i < c.channels.size(); ++i)
            ASSERT_EQ(tileBytes(*c.channels[i], element), c.model[i]);
        std::vector<DataChannel::TileReadOnly> cursors;
        // Reserving up front keeps emplace_back from relocating cursors that already exist.
        cursors.reserve(c.channels.size());
        for (auto& ch : c.channels)
            cursors.emplace_back(ch.get(), kTile);
        for (const TileRun& run : runs) {
            SCOPED_TRACE("first " + std::to_string(run.first) + " count " + std::to_string(run.count));
            // One pixel longer than a tile, so even the run of 4096 leaves a pixel behind it that
            // must keep the sentinel.
            Bytes flat(std::size_t(TileElements + 1) * std::size_t(f.pixelSize), kSentinel);
            // The run's start applies to the tiles only; the flat buffer is filled from its
            // beginning, so pixel 0 holds element run.first.
            channels2Flat(flat.data(), cursors.data(), f, run.first, run.count);
            for (int k = 0; k < TileElements + 1; ++k) {
                int cursor = 0;
                for (int p = 0; p < f.count; ++p) {
                    const std::uint8_t* got = flat.data() + std::size_t(k) * std::size_t(f.pixelSize) + std::size_t(f.offsetAt(p));
                    const bool skipped = f.channelAt(p) == ChannelNone;
                    for (int b = 0; b < element; ++b) {
                        // With two-byte elements and first 100, byte 1 of pixel 2 is model byte
                        // (100 + 2) * 2 + 1 = 205. The sentinel test must come first: for the run
                        // {4095, 1}, pixel 1 would otherwise index past the model's end.
                        const std::uint8_t want =
                            skipped || k >= run.count
                                ? kSentinel
                                : c.model[std::size_t(cursor)][std::size_t(run.first + k) * std::size_t(element) + std::size_t(b)];
                        ASSERT_EQ(got[b], want) << "pixel " << k << " position " << p << " byte " << b;
                    }
                    if (!skipped)
                        ++cursor;
                }
            }
        }
    }
}

// flat2Channels against the dense model: the run's elements of each tile take the bytes of
// their position; the rest of every tile is unchanged, and skipped bytes are never read.
TEST(TileInterleaveTest, FlatToChannelsMatchesModel)
{
    std::mt19937 gen(11);
    for (const FormatCase& fc : formatCases) {
        SCOPED_TRACE(fc.name);
        const PixelFormat f = makeFormat(fc.ids, fc.type, fc.type);
        const int element = elementSize(fc.type);
        for (const TileRun& run : runs) {
            SCOPED_TRACE("first " + std::to_string(run.first) + " count " + std::to_string(run.count));
            // Made anew for each run, since flat2Channels changes the tiles while the model
            // describes them before the call.
            Channels c = makeChannels(f, element, gen);
            Bytes flat = randomBytes(gen, std::size_t(run.count) * std::size_t(f.pixelSize));
            {
                std::vector<DataChannel::TileReadWrite> cursors;
                cursors.reserve(c.channels.size());
                for (auto& ch : c.channels)
                    cursors.emplace_back(ch.get(), kTile, DataChannel::QuickProbe);
                // Skipped bytes are poisoned in a copy: the result must not depend on them.
                Bytes poisoned = flat;
                for (int k = 0; k < run.count; ++k)
                    for (int p = 0; p < f.count; ++p)
                        if (f.channelAt(p) == ChannelNone)
                            std::memset(poisoned.data() + std::size_t(k) * std::size_t(f.pixelSize) + std::size_t(f.offsetAt(p)), 0xA5,
                                        std::size_t(element));
                flat2Channels(cursors.data(), poisoned.data(), f, run.first, run.count);
            }
            int cursor = 0;
            for (int p = 0; p < f.count; ++p) {
                if (f.channelAt(p) == ChannelNone)
                    continue;
                // Starts from the old tile contents and overwrites only the run, so the comparison
                // also catches writes outside it. For the run {63, 65} elements 63 to 127 are
                // replaced.
                Bytes want = c.model[std::size_t(cursor)];
                for (int k = 0; k < run.count; ++k)
                    std::memcpy(want.data() + std::size_t(run.first + k) * std::size_t(element),
                                flat.data() + std::size_t(k) * std::size_t(f.pixelSize) + std::size_t(f.offsetAt(p)), std::size_t(element));
                EXPECT_EQ(tileBytes(*c.channels[std::size_t(cursor)], element), want) << "position " << p;
                ++cursor;
            }
        }
    }
}

// The copy routines' order: interleave a run into the thread's input buffer, pass it on, and
// split it back into other channels' tiles. The tiles must come back bit for bit.
TEST(TileInterleaveTest, RoundTripThroughScratchBuffer)
{
    std::mt19937 gen(3);
    for (const FormatCase& fc : formatCases) {
        SCOPED_TRACE(fc.name);
        const PixelFormat f = makeFormat(fc.ids, fc.type, fc.type);
        const int element = elementSize(fc.type);
        Channels src = makeChannels(f, element, gen);
        // Drawn after src from the same generator, so the tiles start with other bytes and a copy
        // that does nothing cannot pass.
        Channels dst = makeChannels(f, element, gen);
        {
            CMMBufferScope in(CMMBufferScope::Input, unsigned(f.pixelSize) * TileElements, false);
            CMMBufferScope out(CMMBufferScope::Output, unsigned(f.pixelSize) * TileElements, false);
            std::vector<DataChannel::TileReadOnly> readers;
            readers.reserve(src.channels.size());
            for (auto& ch : src.channels)
                readers.emplace_back(ch.get(), kTile);
            std::vector<DataChannel::TileReadWrite> writers;
            writers.reserve(dst.channels.size());
            for (auto& ch : dst.channels)
                writers.emplace_back(ch.get(), kTile, DataChannel::ScanNow);
            // Two runs: whole rows, then the rest.
            for (const TileRun& run : {TileRun{0, 64 * 10}, TileRun{64 * 10, TileElements - 64 * 10}}) {
                // Both runs start at the beginning of the scratch buffer; the second covers 4096 -
                // 640 = 3456 elements from tile index 640.
                channels2Flat(in.data(), readers.data(), f, run.first, run.count);
                std::memcpy(out.data(), in.data(), std::size_t(run.count) * std::size_t(f.pixelSize));
                flat2Channels(writers.data(), out.data(), f, run.first, run.count);
            }
        }
        for (std::size_t i = 0; i < src.channels.size(); ++i)
            EXPECT_EQ(tileBytes(*dst.channels[i], element), src.model[i]) << "channel " << i;
    }
}

// Formats whose positions do not share one of the types -1, -2, -3 move nothing, either way.
TEST(TileInterleaveTest, UnsupportedFormatsMoveNothing)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        ChannelType skipType;
        std::vector<int> ids;
    };
    // In the mixed case only the skipped position has another type, which is enough to leave the
    // format without a common one.
    const Case cases[] = {
        {"64-bit float", TypeF64, TypeF64, {Red, Green, Blue}},
        {"mixed: 8-bit channels with a 16-bit skipped position", TypeU8, TypeU16, {Red, 0, Blue}},
        {"raw 3-byte elements", 3, 3, {Red, Green}},
    };
    std::mt19937 gen(5);
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        const PixelFormat f = makeFormat(cs.ids, cs.type, cs.skipType);
        ASSERT_NE(f.commonType, TypeU8);
        // The size of the channels' own type; the skipped position's type does not matter here
        // because it gets no channel.
        const int element = elementSize(cs.type);
        Channels c = makeChannels(f, element, gen);
        Bytes flat(std::size_t(64) * std::size_t(f.pixelSize), kSentinel);
        {
            std::vector<DataChannel::TileReadOnly> readers;
            readers.reserve(c.channels.size());
            for (auto& ch : c.channels)
                readers.emplace_back(ch.get(), kTile);
            channels2Flat(flat.data(), readers.data(), f, 0, 64);
        }
        EXPECT_EQ(flat, Bytes(flat.size(), kSentinel));
        {
            std::vector<DataChannel::TileReadWrite> writers;
            writers.reserve(c.channels.size());
            for (auto& ch : c.channels)
                writers.emplace_back(ch.get(), kTile, DataChannel::QuickProbe);
            // The buffer still holds only sentinels, so any element moved would show up as 0xEE
            // bytes in the tile's first row.
            flat2Channels(writers.data(), flat.data(), f, 0, 64);
        }
        for (std::size_t i = 0; i < c.channels.size(); ++i)
            EXPECT_EQ(tileBytes(*c.channels[i], element), c.model[i]) << "channel " << i;
    }
}
