// The tile store: planes and channels written by number, each distinct tile once, read back
// into shared tiles, against a dense model of the elements and the python frame walker.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/ProgressData.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using Nurvo::Test::errorOf;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;

namespace {

// The tag under which writeFile lists each plane and by which readFile picks planes out of the
// table; tile runs carry other tags.
constexpr unsigned kTagImage = 0x800001;

// Writes a file of the planes (one image entry each, every tile under `codec`).
QByteArray writeFile(const std::vector<PixelPlane>& planes, int codec = CodecZipPred)
{
    // Order matters here: the planes hand out the tile numbers, WriteTiles then stores the tiles
    // met so far and appends its runs to the entries, and the table comes last because it lists
    // both.
    NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    w.WriteSignature();
    w.WriteWord(0);
    // Set before the first plane, since a tile keeps the codec that was current when it was first
    // met.
    w.SetWriteCodec(codec);
    NurvoTagEntries entries;
    for (const PixelPlane& plane : planes)
        entries.push_back({kTagImage, w.WritePixelPlane(plane)});
    w.WriteTiles(entries, nullptr);
    w.WriteTagsTable(entries);
    return out.content;
}

// Reads every image entry of a file through one tile store.
std::vector<PixelPlane> readFile(const QByteArray& bytes)
{
    // The planes hold tile numbers, not tile data, so BuildRecords has to index the runs before a
    // plane is read. One dump serves the whole file, which lets planes share tile objects.
    NurvoInput in(bytes);
    BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
    const auto table = file.ReadTable();
    TilesDump dump(&file);
    dump.BuildRecords(table, 10);
    std::vector<PixelPlane> planes;
    for (const NurvoTag& entry : table) {
        // Tile run entries are passed over here; the dump already knows them from the table.
        if (entry.tag != int(kTagImage))
            continue;
        // Entry offsets count from byte 10, behind the signature and the word, so an entry at
        // offset 0 starts at byte 10. The window ends with the entry.
        BlockFileStruct window(&file, 10 + entry.offset, entry.size);
        PixelPlane plane;
        window.ReadPixelPlane(dump, plane, nullptr);
        planes.push_back(plane);
    }
    return planes;
}

std::vector<unsigned char> elementsOf(const DataChannel& channel)
{
    // Rows are packed without padding, the stride being width times element size: a 100 x 70
    // 16-bit channel gives 14000 bytes. The cast comes first so that the product is not formed in
    // int.
    std::vector<unsigned char> data(std::size_t(channel.width()) * channel.height() * channel.elementSize());
    getData(channel, RectT<int>(channel.size()), data.data(), unsigned(channel.width() * channel.elementSize()));
    return data;
}

// The tile numbers a tiled channel block lists.
std::vector<quint64> numbersOf(const QByteArray& block)
{
    NurvoInput in(block);
    auto w = in.window();
    // Skips the block's head: width (4 bytes), height (4), sample type (1) and marker (1). The
    // numbers fill the rest of the block with no count before them, so the loop runs to the end of
    // the window.
    w.Seek(10);
    std::vector<quint64> numbers;
    while (w.Remaining() > 0)
        numbers.push_back(w.ReadVarUInt());
    return numbers;
}

// One full 64 x 64 tile whose bytes depend on the seed alone, so equal seeds give equal content
// and a test can tell its tiles apart by seed. Bytes stay within 0 to 63.
DataChannel randomTile(int seed, ChannelType type = TypeU8)
{
    DataChannel channel(SizeT<int>(64, 64), type);
    std::mt19937 rng{unsigned(seed)};
    std::vector<unsigned char> data(std::size_t(TileElements) * elementSize(type));
    for (auto& b : data)
        b = static_cast<unsigned char>(rng() & 0x3F);
    setData(channel, RectT<int>(0, 0, 64, 64), data.data(), unsigned(64 * elementSize(type)));
    return channel;
}

} // namespace

TEST(NurvoTiles, SharedTilesAreStoredOnceAndSharedAgain)
{
    const DataChannel tile = randomTile(1);
    DataChannel red(SizeT<int>(128, 64), TypeU8);
    DataChannel green(SizeT<int>(128, 64), TypeU8);
    // Red becomes (tile 1, tile 2) and green (tile 3, tile 1). The four slots hold three distinct
    // tiles, and the shared one sits at a different index in each channel.
    red.tileCopy(0, tile, 0);
    red.tileCopy(1, randomTile(2), 0);
    green.tileCopy(1, tile, 0);
    green.tileCopy(0, randomTile(3), 0);
    PixelPlane plane(red, Red);
    plane.addChannel(Green, green);

    const QByteArray file = writeFile({plane});
    // The expected 2 matches one image entry and one tile run; a single run is enough because the
    // tiles share a codec.
    EXPECT_EQ(Nurvo::Test::walkFrame(file, true), 2);
    const auto planes = readFile(file);
    ASSERT_EQ(planes.size(), 1u);
    const DataChannel* r = planes[0].channelReadOnly(Red);
    const DataChannel* g = planes[0].channelReadOnly(Green);
    ASSERT_TRUE(r && g);
    // Compares tile pointers, not contents: two equal copies would pass the element checks below
    // but would mean that sharing was lost on reading.
    EXPECT_EQ(r->pointer_by_number(0).get(), g->pointer_by_number(1).get()) << "one tile object again";
    EXPECT_NE(r->pointer_by_number(1).get(), g->pointer_by_number(0).get());
    EXPECT_EQ(elementsOf(*r), elementsOf(red));
    EXPECT_EQ(elementsOf(*g), elementsOf(green));

    // Three distinct tiles: three records in the file's one run.
    NurvoInput in(file);
    BlockFileStruct w(in.stream.get(), 0, quint64(file.size()));
    TilesDump dump(&w);
    dump.BuildRecords(w.ReadTable(), 10);
    EXPECT_EQ(dump.Records().size(), 3u);
}

TEST(NurvoTiles, ChannelBlocksListNumbersOrOneValue)
{
    // Every tile the one shared uniform tile, written tiled: one number, one 2 + e record.
    const quint16 grey = 0x1234;
    // 200 x 130 needs 4 x 3 tiles of 64 x 64, hence the twelve zeros expected below: each slot
    // lists the same tile number 0.
    DataChannel uniform(SizeT<int>(200, 130), TypeU16);
    uniform.fillRect(RectT<int>(uniform.size()), &grey);
    {
        NurvoOutput out;
        const quint64 bytes = out.writer->WriteDataChannel(uniform);
        EXPECT_EQ(bytes, quint64(out.content.size()));
        EXPECT_EQ(numbersOf(out.content), std::vector<quint64>(12, 0));
        NurvoTagEntries runs;
        // Remembers where the channel block ends, so that the run can be cut out of the content
        // and compared by itself.
        const qint64 at = out.writer->Position();
        out.writer->WriteTiles(runs, nullptr);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].second, 1u + 2 + 2) << "codec byte, length, value";
        // Codec byte 02, length 0200 (2, little-endian), then the value 0x1234 as 3412. No codec
        // was set, so this also pins the writer's default.
        EXPECT_EQ(out.content.mid(int(at)).toHex(), QByteArray("0202003412"));
    }
    // Through the plane writer the same channel is one value: marker 77 and no tiles.
    {
        NurvoOutput out;
        PixelPlane plane(uniform, Gray);
        out.writer->WritePixelPlane(plane);
        EXPECT_EQ(out.writer->TileCount(), 0);
        // Starts behind the 4-byte channel mask: width c8 = 200, height 82 = 130, sample type fe =
        // -2, marker 4d = 77, and the value.
        EXPECT_EQ(out.content.mid(4, 12).toHex(), QByteArray("c800000082000000fe4d3412"));
    }
    // A 100 x 70 16-bit channel has 2 x 2 tiles.
    {
        NurvoOutput out;
        DataChannel channel = randomTile(5, TypeU16);
        channel.resize(SizeT<int>(100, 70), true);
        // 10 bytes of head and four tile numbers of one byte each.
        EXPECT_EQ(out.writer->WriteDataChannel(channel), 14u);
        EXPECT_EQ(numbersOf(out.content).size(), 4u);
    }
}

TEST(NurvoTiles, RunsFollowTheCodecOfTheFirstMeeting)
{
    NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    std::vector<DataChannel> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(randomTile(10 + i));
    // Neighbouring tiles of one codec share a run, so 3, 3, 2, 2, 3 gives three runs of two, two
    // and one tiles. The last 3 does not join the first run, as runs keep the order of the
    // numbers.
    const int kinds[] = {3, 3, 2, 2, 3};
    for (int i = 0; i < 5; ++i) {
        w.SetWriteCodec(kinds[i]);
        w.WriteDataChannel(tiles[std::size_t(i)]);
    }
    // Met again under codec 2: still one record, codec 3.
    w.SetWriteCodec(CodecZipPred);
    w.WriteDataChannel(tiles[0]);
    // Six channel writes but five tiles: the repeated one keeps its number and adds no record.
    EXPECT_EQ(w.TileCount(), 5);
    NurvoTagEntries runs;
    const qint64 start = w.Position();
    w.WriteTiles(runs, nullptr);
    ASSERT_EQ(runs.size(), 3u);
    // Steps from run to run by the sizes WriteTiles reported. Each step has to land on a codec
    // byte, and the final check shows that nothing lies between or behind the runs.
    quint64 at = quint64(start);
    const char codecs[] = {3, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[std::size_t(i)].first, 30u);
        EXPECT_EQ(out.content.at(int(at)), codecs[i]) << "run " << i;
        at += runs[std::size_t(i)].second;
    }
    EXPECT_EQ(at, quint64(out.content.size()));
}

TEST(NurvoTiles, RandomPlanesOfEveryTypeComeBackAndRewriteTheSame)
{
    // A fixed seed makes each run draw the same sizes and data, so a failure can be repeated.
    std::mt19937 rng(91);
    for (ChannelType type : {TypeU8, TypeU16, TypeF32, TypeF64}) {
        for (int codec : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " codec " << codec);
            const int e = elementSize(type);
            // Sizes from 1 x 1 up to 200 x 150, which is at most 4 x 3 tiles, and often with
            // cut-off tiles at the right and bottom edges.
            const SizeT<int> size(int(rng() % 200) + 1, int(rng() % 150) + 1);
            PixelPlane plane(ChannelSet{Red, Green, Blue, Alpha}, type, size, {});
            std::vector<std::vector<unsigned char>> model;
            for (Channel id : {Red, Green, Blue, Alpha}) {
                std::vector<unsigned char> dense(std::size_t(size.width) * size.height * e);
                for (auto& b : dense)
                    b = static_cast<unsigned char>(rng());
                // The last byte of a little-endian float holds the sign and the top exponent bit.
                // Masking with 0x3F clears both, so the exponent can't be all ones (no infinity or
                // NaN) and no negative zero appears.
                if (type == TypeF32 || type == TypeF64) {
                    // Finite values only, so that equal bytes mean equal elements.
                    for (std::size_t i = 0; i < dense.size(); i += std::size_t(e))
                        dense[i + std::size_t(e) - 1] &= 0x3F;
                }
                DataChannel* channel = plane.channelWriteOnly(id);
                setData(*channel, RectT<int>(size), dense.data(), unsigned(size.width * e));
                // Every other tile uniform (edge tiles among them).
                for (int t = 0; t < channel->tileCount(); t += 2) {
                    // Eight bytes hold the largest element, a double. The value is the first
                    // element of the model, which lies in tile 0 and is refilled with itself, so
                    // the uniform tiles of a channel all get the same value.
                    unsigned char value[8];
                    std::memcpy(value, dense.data(), std::size_t(e));
                    const RectT<int> r = channel->tileValidRect(t);
                    channel->fillRect(r, value);
                    // Repeats the fill in the dense model, so that it stays the expected content
                    // of the channel.
                    for (int y = r.y0; y < r.y1; ++y)
                        for (int x = r.x0; x < r.x1; ++x)
                            std::memcpy(&dense[(std::size_t(y) * size.width + x) * e], value, std::size_t(e));
                }
                model.push_back(dense);
            }
            // The same plane goes in twice, so the second copy meets tiles that already have
            // numbers. It is the second one that is compared with the model below.
            const QByteArray file = writeFile({plane, plane}, codec);
            EXPECT_EQ(Nurvo::Test::walkFrame(file, true), 3);
            const auto planes = readFile(file);
            ASSERT_EQ(planes.size(), 2u);
            int k = 0;
            for (Channel id : {Red, Green, Blue, Alpha}) {
                const DataChannel* channel = planes[1].channelReadOnly(id);
                ASSERT_TRUE(channel);
                EXPECT_EQ(channel->type(), type);
                EXPECT_EQ(channel->size().width, size.width);
                EXPECT_EQ(elementsOf(*channel), model[std::size_t(k++)]) << "channel " << id;
            }
            // Rewriting gives the same bytes only if the reader kept the tile sharing and the
            // order in which tiles are first met; equal elements alone would not be enough.
            EXPECT_EQ(writeFile(planes, codec), file) << "written again";
        }
    }
}

TEST(NurvoTiles, OlderLayoutsRead)
{
    // A tile run of tag 13 (codec 2 implied) holding one uniform u8 record, and a plane with a
    // tag-2 tiled channel and a tag-2 uniform channel.
    NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    w.WriteSignature();
    w.WriteWord(0);
    // The write calls return the bytes they wrote. The sums become the sizes in the tables, so
    // each written field has to be added to its block.
    quint64 plane = quint64(w.WriteLong((1u << Red) | (1u << Green)));
    // 70 x 10 of sample type 0xFF (-1, 8-bit) with no marker byte. It is 2 x 1 tiles, and both
    // numbers are 0, so the one record fills both: 11 bytes in all.
    quint64 tiled = quint64(w.WriteLong(70)) + quint64(w.WriteLong(10)) + quint64(w.PutChar(0xFF));
    tiled += quint64(WriteVarUInt(w, 0)) + quint64(WriteVarUInt(w, 0));
    // The uniform channel, 5 x 6, carries its value 9 right behind the type byte and lists no
    // tiles.
    quint64 flat = quint64(w.WriteLong(5)) + quint64(w.WriteLong(6)) + quint64(w.PutChar(0xFF)) + quint64(w.PutChar(9));
    plane += tiled + flat + w.WriteTagsTable({{2, tiled}, {2, flat}});
    // Length 1 and the value 200, with no codec byte in front, unlike a run of tag 30.
    const quint64 run = quint64(w.WriteWord(1)) + quint64(w.PutChar(200));
    w.WriteTagsTable({{kTagImage, plane}, {13, run}});

    const auto planes = readFile(out.content);
    ASSERT_EQ(planes.size(), 1u);
    const DataChannel* red = planes[0].channelReadOnly(Red);
    const DataChannel* green = planes[0].channelReadOnly(Green);
    ASSERT_TRUE(red && green);
    // 70 x 10 = 700 elements, each from the single stored value.
    EXPECT_EQ(elementsOf(*red), std::vector<unsigned char>(700, 200));
    EXPECT_EQ(elementsOf(*green), std::vector<unsigned char>(30, 9));
}

TEST(NurvoTiles, DamagedAndHostileBlocksAreRefused)
{
    DataChannel channel = randomTile(7);
    PixelPlane plane(channel, Gray);
    // The one tile is random, so the channel is stored tiled and its block has a tile number to
    // damage.
    const QByteArray good = writeFile({plane});
    // Offsets in the good file: plane at 10 (mask, then the channel block at 14).
    struct Case
    {
        const char* name;
        // Edits a copy of the good file in place; the size never changes, so the offsets below
        // stay valid.
        std::function<void(QByteArray&)> damage;
        const char* error;
    };
    const auto setLong = [](QByteArray& b, int at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); };
    // Offsets inside the channel block at 14: width at 0, sample type at 8, tile number at 10. The
    // file's single tile has number 0, so a 5 there finds no record.
    const Case cases[] = {
        {"intact", [](QByteArray&) {}, "no error"},
        {"width beyond the pixel limit", [&](QByteArray& b) { setLong(b, 14, 0x7FFFFFFF); }, "Image size is not supported!"},
        {"tile number without record", [](QByteArray& b) { b[14 + 10] = 5; }, "Read error!"},
        {"sample type below -4", [](QByteArray& b) { b[14 + 8] = char(-5); }, "Damaged file!"},
        {"record length past its run", [&](QByteArray& b) {
             // The run follows the plane: mask, 11-byte channel block, 16-byte table.
             const int run = 10 + 4 + 11 + 16;
             // Makes sure the computed offset, 10 + 4 + 11 + 16 = 41, still hits the run's codec
             // byte. The two bytes behind it then claim a length of 0xFFF0 = 65520, far more than
             // the run holds.
             ASSERT_EQ(b.at(run), 2);
             b[run + 1] = char(0xF0);
             b[run + 2] = char(0xFF);
         }, "Read beyond of file!"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.damage(bytes);
        // Every damage but the first touches blocks the tables do not check.
        EXPECT_EQ(errorOf([&] { readFile(bytes); }), c.error) << c.name;
    }

    // A plane mask naming more channels than the table holds.
    {
        QByteArray bytes = good;
        // The mask now names two channels while the plane's table still lists one block.
        setLong(bytes, 10, (1u << Gray) | (1u << Red));
        EXPECT_EQ(errorOf([&] { readFile(bytes); }), "Damaged file!");
    }
    // A run of its codec byte alone.
    {
        NurvoOutput out;
        out.writer->WriteSignature();
        out.writer->WriteWord(0);
        // The run's size is 1, so reading the first record length already leaves the run.
        const quint64 run = quint64(out.writer->PutChar(2));
        out.writer->WriteTagsTable({{30, run}});
        EXPECT_EQ(errorOf([&] { readFile(out.content); }), "Read beyond of file!");
    }
}

TEST(NurvoTiles, ACancelStopsTheTileWriterAndTheReaders)
{
    PixelPlane plane(randomTile(8), Gray);
    const QByteArray file = writeFile({plane});
    // Cancelled before any work starts, so the calls below have to notice it by themselves.
    ProgressData cancelled;
    cancelled.cancel();
    {
        NurvoOutput out;
        // Writing the plane gives WriteTiles a pending tile; the cancel is checked on that second
        // step.
        out.writer->WritePixelPlane(plane);
        NurvoTagEntries runs;
        EXPECT_EQ(errorOf([&] { out.writer->WriteTiles(runs, &cancelled); }), "Canceled by user");
    }
    NurvoInput in(file);
    BlockFileStruct w(in.stream.get(), 0, quint64(file.size()));
    const auto table = w.ReadTable();
    TilesDump dump(&w);
    dump.BuildRecords(table, 10);
    // Entry 0 is the plane, because writeFile lists images before tile runs.
    BlockFileStruct block(&w, 10 + table.at(0).offset, table.at(0).size);
    // Holds Red while the file holds Gray, so the checks can tell an untouched plane from a
    // replaced one.
    PixelPlane kept(randomTile(9), Red);
    EXPECT_EQ(errorOf([&] { block.ReadPixelPlane(dump, kept, &cancelled); }), "Canceled by user");
    EXPECT_TRUE(kept.hasChannel(Red)) << "the caller's plane is left as it was";
    ProgressData running;
    // The same window, dump and target are used again, so a cancelled read must not spoil a later
    // one. A finished read replaces the plane's channels and does not merge them: Red is gone
    // afterwards.
    block.ReadPixelPlane(dump, kept, &running);
    EXPECT_TRUE(kept.hasChannel(Gray));
    EXPECT_FALSE(kept.hasChannel(Red));
}
