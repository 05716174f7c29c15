// Snapshot blocks: header, profile, layer tree and selections written and read back, the
// partial read and the snapshot information.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/nurvo/NurvoSnapshot.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::SharedPtr;
using Nurvo::CMM::cProfile;
using Nurvo::DataStorage::ChannelSet;
using Nurvo::DataStorage::ColorSpaceRGB;
using Nurvo::DataStorage::DataChannel;
using Nurvo::DataStorage::PixelPlane;
using Nurvo::Document::Selection;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;
using Nurvo::Test::u16;

namespace {
namespace NurvoSnapshotBlocksTestFile {

// The document's, not the pixel store's channel of that name.
using Nurvo::Document::Selection;

// Profiles are compared by their saved bytes, since one that has been read back is a different
// object from the one written.
QByteArray profileBytes(const Nurvo::SmartPtr<cProfile>& profile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    profile->Save(buffer);
    return bytes;
}

shared_ptr<Selection> selection(const QString& name, bool withRaster)
{
    shared_ptr<Selection> s(new Selection);
    s->SetName(name);
    if (withRaster) {
        SharedPtr<DataChannel> raster(new DataChannel({16, 16}, Nurvo::DataStorage::TypeU8));
        const unsigned char full = 255;
        raster->fillRect({1, 1, 5, 5}, &full);
        s->SetRaster(raster);
    }
    return s;
}

// Keeps the document together with the record whose layer tree was built from it.
struct Made
{
    NurvoSnapshotRecord record;
    shared_ptr<DocumentData> document;
};

// Builds a 32 x 24 RGB document with one 8 x 8 raster layer and the record describing it. The type
// is a plain int so that it can go both into the plane and, unchanged, into the record.
Made snapshot(int type, bool alpha, unsigned activeSelection)
{
    Made m;
    m.document = shared_ptr<DocumentData>(new DocumentData);
    m.document->SetSize({32, 24});
    auto* r = new RasterLayer;
    r->SetName("only");
    r->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, alpha),
                                                     Nurvo::DataStorage::ChannelType(type), {8, 8}, {})));
    // Ownership of the raw pointer passes to the shared pointer here; the name and the plane are
    // set before the layer joins the document.
    shared_ptr<Layer> layer(r);
    m.document->internalAddLayer(layer, 0, 0, InsertAtReference);
    // The visitor walks the tree as it stands, so the layer must already have been added for
    // Root() to contain it.
    NurvoLayerVisitor visitor(m.document->GetActiveLayers());
    m.document->RootGroup()->Accept(&visitor);
    m.record.size = {32, 24};
    m.record.channels = ChannelSet::standardChannels(ColorSpaceRGB, alpha);
    m.record.type = type;
    m.record.metadata = shared_ptr<MetaData>(new MetaData);
    m.record.profile = cProfile::CreateXYZ();
    m.record.layers = visitor.Root();
    m.record.activeSelection = activeSelection;
    // The middle selection has no raster, so the list also covers a selection without content
    // between two that have some.
    m.record.selections = {selection("one", true), selection("two", false), selection("three", true)};
    return m;
}

// The snapshot block is written first and becomes entry 0, ahead of anything WriteTiles
// contributes; the tests open table[0] as the snapshot.
QByteArray writeSnapshot(const NurvoSnapshotRecord& record, bool withProfile)
{
    NurvoOutput out;
    NurvoTagEntries entries{{0x80000D, out.writer->WriteSnapshot(record, false, withProfile)}};
    out.writer->WriteTiles(entries, nullptr);
    out.writer->WriteTagsTable(entries);
    return out.content;
}

TEST(NurvoSnapshotBlocks, RoundTrip)
{
    struct Case
    {
        int type;
        bool alpha;
        bool withProfile;
        unsigned storedActive; // ids are given 1, 2, 3 in order
        // An id that matches no selection reads back as 0: the stored 7 has no counterpart among
        // ids 1 to 3.
        unsigned activeRead;
        int bits;
    };
    const std::vector<Case> cases{
        {-2, false, true, 2, 2, 16},
        {-1, true, false, 3, 3, 8},
        {-3, true, true, 7, 0, 32},
    };
    for (const Case& c : cases) {
        Made m = snapshot(c.type, c.alpha, c.storedActive);
        const QByteArray bytes = writeSnapshot(m.record, c.withProfile);
        EXPECT_EQ(bytes.left(2), u16(0)) << "an empty name is one zero unit";
        // The type follows the two name bytes and twelve more header bytes, and is stored as one
        // byte: -2 appears as 254.
        EXPECT_EQ(quint8(bytes[2 + 12]), quint8(c.type & 0xFF)) << "the type byte";

        NurvoInput in(bytes);
        BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
        const auto table = file.ReadTable();
        TilesDump tiles(&file);
        tiles.BuildRecords(table, 0);
        BlockFileStruct block(&file, table[0].offset, table[0].size);
        // Tag 3 is looked for at any position among the children, so the check doesn't depend on
        // the order in which they are written.
        bool hasProfileEntry = false;
        for (const NurvoTag& t : block.ReadTable())
            hasProfileEntry |= t.tag == 3;
        EXPECT_EQ(hasProfileEntry, c.withProfile);

        ImageInfoStruct info;
        ASSERT_TRUE(block.ReadSnapshotInfo(info));
        EXPECT_EQ(info.width, 32);
        EXPECT_EQ(info.height, 24);
        EXPECT_EQ(info.bitsPerSample, c.bits);
        // RGB gives three channels, and alpha counts as a fourth.
        EXPECT_EQ(info.channels, c.alpha ? 4 : 3);
        EXPECT_EQ(info.colorSpace, int(ColorSpaceRGB));

        snapshots_t list;
        block.ReadSnapshot(tiles, list, nullptr);
        ASSERT_EQ(list.list.size(), 1u);
        const DocumentData& doc = *list.list[0].document;
        EXPECT_EQ(list.list[0].name, QString());
        EXPECT_EQ(doc.GetSize(), (Nurvo::Detail::SizeT<int>{32, 24}));
        EXPECT_EQ(int(doc.GetChannelType()), c.type);
        // Without a stored profile the full read falls back to the profile manager's one for RGB.
        // The record's own profile is an XYZ one, so a mix-up of the two would show in the bytes.
        const auto expectedProfile =
            c.withProfile ? m.record.profile
                          : Nurvo::DataStorage::ManagerCMM_Profile()->Get(
                                Nurvo::DataStorage::ManagerCMM_Profile()->ProfileName(ColorSpaceRGB));
        ASSERT_TRUE(doc.GetProfile());
        EXPECT_EQ(profileBytes(doc.GetProfile()), profileBytes(expectedProfile));
        ASSERT_EQ(doc.Selections().size(), 3u);
        EXPECT_EQ(doc.Selections()[0]->Name(), "one");
        EXPECT_EQ(doc.Selections()[1]->Name(), "two");
        EXPECT_EQ(doc.Selections()[2]->Name(), "three");
        EXPECT_EQ(doc.ActiveSelectionId(), c.activeRead);
        ASSERT_EQ(doc.RootGroup()->Children().size(), 1u);
        EXPECT_EQ(doc.RootGroup()->Children()[0]->Name(), "only");

        // The partial read: the profile when stored, the metadata holder filled in place.
        Nurvo::SmartPtr<cProfile> profile;
        // Unlike the full read, this one substitutes no default: the profile pointer stays null
        // when the block has no profile entry.
        shared_ptr<MetaData> meta(new MetaData);
        BlockFileStruct again(&file, table[0].offset, table[0].size);
        again.ReadSnapshot(tiles, profile, meta);
        EXPECT_EQ(bool(profile), c.withProfile);
    }
}

TEST(NurvoSnapshotBlocks, DamagedSnapshots)
{
    // One intact record serves as the base for all cases; its active selection 0 means that none
    // is chosen.
    Made m = snapshot(-1, true, 0);
    struct Case
    {
        const char* what;
        std::function<void(NurvoSnapshotRecord&)> change;
        // Exact message expected; empty means that any error will do, as for the absurd size,
        // where only a failure is required.
        QString error;
    };
    const std::vector<Case> cases{
        {"no layer tree", [](NurvoSnapshotRecord& r) { r.layers = PNurvoLayerStruct(nullptr); }, "Damaged file!"},
        {"an absurd size", [](NurvoSnapshotRecord& r) { r.size = {1 << 30, 1 << 30}; }, ""},
        {"an unusable type", [](NurvoSnapshotRecord& r) { r.type = -9; }, "Damaged file!"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy. The changes replace whole members and never touch what
        // the shared pointers refer to, so the base stays intact for the next case.
        NurvoSnapshotRecord record = m.record;
        c.change(record);
        const QByteArray bytes = writeSnapshot(record, true);
        NurvoInput in(bytes);
        BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
        const auto table = file.ReadTable();
        TilesDump tiles(&file);
        // The damage lies in the snapshot's content, not in the container around it, so the table
        // and tile records are read outside the error capture and must succeed.
        tiles.BuildRecords(table, 0);
        BlockFileStruct block(&file, table[0].offset, table[0].size);
        snapshots_t list;
        const QString error = Nurvo::Test::errorOf([&] { block.ReadSnapshot(tiles, list, nullptr); });
        if (c.error.isEmpty())
            EXPECT_NE(error, "no error") << c.what;
        else
            EXPECT_EQ(error, c.error) << c.what;
        // A failed read must leave the caller's list as it was, with no half-built snapshot added.
        EXPECT_TRUE(list.list.empty()) << c.what;
    }
}

}  // namespace NurvoSnapshotBlocksTestFile
} // namespace
