// Selection blocks: name, lock, offset, bounds and raster written and read back, the empty
// raster and the older raster layout.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "datastorage/channel/DataChannel.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/Selection.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::DataStorage::DataChannel;
using Nurvo::DataStorage::TypeU8;
using Nurvo::Document::Selection;
using Nurvo::SharedPtr;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;
using Nurvo::Test::u16;
using Nurvo::Test::u32;

namespace {
namespace NurvoSelectionBlocksTestFile {

// The document's, not the pixel store's channel of that name.
using Nurvo::Document::Selection;

using Rect = Nurvo::Detail::RectT<int>;

// The selection's block and tile runs in one container, read back through a tile store.
QByteArray writeSelection(const shared_ptr<Selection>& selection)
{
    // The selection block goes out first, so its size is known for the entry and it becomes entry
    // 0, which readSelection relies on. The same entry list then passes through WriteTiles and
    // into the table, which closes the container.
    NurvoOutput out;
    NurvoTagEntries entries{{0x80000E, out.writer->WriteSelection(selection)}};
    out.writer->WriteTiles(entries, nullptr);
    out.writer->WriteTagsTable(entries);
    return out.content;
}

shared_ptr<Selection> readSelection(const QByteArray& bytes)
{
    // The stream, the file window and the tile dump are used by pointer or reference until
    // ReadSelection returns, so all of them stay alive in this scope.
    NurvoInput in(bytes);
    BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
    const auto table = file.ReadTable();
    TilesDump dump(&file);
    // The tile records are gathered from the outer table before the selection is read, because
    // ReadSelection takes the dump as the source of its raster tiles.
    dump.BuildRecords(table, 0);
    BlockFileStruct window(&file, table.at(0).offset, table.at(0).size);
    shared_ptr<Selection> read(new Selection);
    window.ReadSelection(dump, *read);
    return read;
}

TEST(NurvoSelectionBlocks, RoundTrip)
{
    struct Case
    {
        const char* what;
        QString name;
        bool locked;
        // Area set to 255 before writing; the rest of the raster stays as constructed.
        Rect filled; // empty: no raster content
        Nurvo::Detail::SizeT<int> rasterSize;
        // Whether the block's first child must carry tag 25. It also decides whether a thumbnail
        // and a raster are expected after reading.
        bool entry25;
        // Bounds expected after reading. Where entry25 is false, they are also set by hand before
        // writing.
        Rect bounds;
    };
    const std::vector<Case> cases{
        {"locked with a raster", "Sel", true, Rect(3, 4, 20, 9), {100, 70}, true, Rect(3, 4, 20, 9)},
        {"unlocked, unnamed, tiles of zeros", "", false, Rect(), {64, 64}, true, Rect()},
        {"empty raster", "none", false, Rect(), {0, 0}, false, Rect(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        shared_ptr<Selection> s(new Selection);
        s->SetName(c.name);
        s->SetLocked(c.locked);
        s->SetOffset({-2, 5});
        SharedPtr<DataChannel> raster(new DataChannel(c.rasterSize, TypeU8));
        const unsigned char full = 255;
        // Without a fill, the 64 x 64 raster still has a size and gets its entry 25, yet its
        // bounds are expected to come back empty.
        if (!c.filled.isEmpty())
            raster->fillRect(c.filled, &full);
        s->SetRaster(raster);
        // With a 0 x 0 raster there is nothing to measure, so (1, 2, 3, 4) can only come back from
        // the bounds stored in the block's header.
        if (!c.entry25)
            s->SetOpacityBounds(c.bounds, true);
        const QByteArray bytes = writeSelection(s);
        // The name opens the block as two-byte units closed by a zero unit: "Sel" takes 2 * (3 +
        // 1) = 8 bytes, an empty name just 2.
        EXPECT_EQ(bytes.mid(0, 2 * (c.name.size() + 1)), QByteArray(reinterpret_cast<const char*>(c.name.utf16()),
                                                                   2 * c.name.size()) + u16(0)) << c.what;

        NurvoInput in(bytes);
        BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
        BlockFileStruct block(&file, file.ReadTable().at(0).offset, file.ReadTable().at(0).size);
        const auto children = block.ReadTable();
        EXPECT_EQ(!children.empty() && children[0].tag == 25, c.entry25) << c.what;

        const shared_ptr<Selection> r = readSelection(bytes);
        EXPECT_EQ(r->Name(), c.name) << c.what;
        EXPECT_EQ(r->IsLocked(), c.locked) << c.what;
        EXPECT_EQ(r->Offset(), (Nurvo::Detail::PointT<int>{-2, 5})) << c.what;
        EXPECT_EQ(r->OpacityBounds(), c.bounds) << c.what;
        QImage thumbnail;
        EXPECT_EQ(r->GetThumbnail(thumbnail, -1), c.entry25) << c.what;
        if (c.entry25) {
            // The size check below dereferences the raster, so a missing one has to end the test
            // here.
            ASSERT_TRUE(r->Raster()) << c.what;
            EXPECT_EQ(r->Raster()->size(), c.rasterSize) << c.what;
        }
    }
}

TEST(NurvoSelectionBlocks, StoredBoundsYieldToTheRasterAndTheOlderLayoutIsRead)
{
    // Header: name "", flags with more bits than the lock, offset, bounds (0, 0, 1, 1); then an
    // older-layout uniform raster of 8 x 8 elements 200 under entry 2.
    const QByteArray header = u16(0) + u32(0x7FFFFFFE) + u32(0) + u32(0) + u32(0) + u32(0) + u32(1) + u32(1);
    // Width and height take four bytes each, then come the marker byte -1 and the value byte: 10
    // bytes in all, kept inline without a tile run.
    const QByteArray oldRaster = u32(8) + u32(8) + char(-1) + char(char(200));
    NurvoOutput out;
    out.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(header.constData()), header.size());
    out.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(oldRaster.constData()), oldRaster.size());
    // The table lists only the raster's 10 bytes. The 30 header bytes before it have no entry;
    // they are what remains of the block once table and children are taken off.
    out.writer->WriteTagsTable({{2, quint64(oldRaster.size())}});
    const QByteArray block = out.content;
    NurvoOutput file;
    // The finished block, its own table included, becomes the single child of an outer container,
    // the shape readSelection expects.
    file.writer->WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    file.writer->WriteTagsTable({{0x80000E, quint64(block.size())}});

    const shared_ptr<Selection> r = readSelection(file.content);
    EXPECT_FALSE(r->IsLocked()) << "only bit 0 locks";
    ASSERT_TRUE(r->Raster());
    EXPECT_EQ(r->Raster()->size(), (Nurvo::Detail::SizeT<int>{8, 8}));
    EXPECT_EQ(r->OpacityBounds(), Rect(0, 0, 8, 8)) << "measured from the raster, not the stored (0, 0, 1, 1)";
}

}  // namespace NurvoSelectionBlocksTestFile
} // namespace
