// The artistic layer in the work space: a new document of that kind, and its data taken for
// writing inside a transaction without touching the snapshots the history keeps.
#include "document/artistic/ArtisticLayer.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkSpaceCommands.h"

#include "document/WorkSpaceTestSupport.h"

#include <gtest/gtest.h>

namespace Nurvo::Test {
namespace {

using Document::ArtisticLayer;

// A document made as the loader makes it, of the artistic kind.
Layer* newArtisticDocument(Document::snapshots_t& list)
{
    // The plane covers the whole 90 x 40 image, and the new document takes its size from it.
    SharedPtr<PixelPlane> plane =
        patternPlane(rgba(), DataStorage::TypeU8, SizeT<int>(90, 40), RectT<int>(0, 0, 90, 40));
    // The document goes into `list` and owns the layer, so the returned pointer is good only as
    // long as that document lives.
    return Document::UserCommands::CreateDocument(list, Document::LayerTypeArtistic, plane, QImage(), 72);
}

// Such a document opened in `ws`; returns the layer's id.
unsigned openArtistic(WorkSpace& ws)
{
    Document::snapshots_t list;
    Layer* layer = newArtisticDocument(list);
    EXPECT_NE(layer, nullptr);
    // EXPECT does not stop the helper, so a missing layer gives the id 0, which callers can test
    // for. The id is taken because it stays usable after `list` is gone.
    const unsigned id = layer ? layer->Id() : 0;
    ws.SetDocuments(list, QStringLiteral("art"), false);
    return id;
}

TEST(WorkSpaceArtisticHooksTest, ANewDocumentOfTheArtisticKindHoldsAnEmptyArtisticLayer)
{
    Document::snapshots_t list;
    Layer* layer = newArtisticDocument(list);
    ASSERT_NE(layer, nullptr);
    // The cast goes by the object's real class, the check after it by the kind the layer reports;
    // both have to agree.
    const auto* artistic = qobject_cast<const ArtisticLayer*>(layer);
    ASSERT_NE(artistic, nullptr);
    EXPECT_EQ(layer->LayerType(), Document::LayerTypeArtistic);
    ASSERT_TRUE(artistic->DataHolder());
    EXPECT_FALSE(artistic->DataHolder()->paint) << "no paint yet";
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer 1"));
    EXPECT_TRUE(layer->Combiner());
    const DocumentData& doc = *list.list[0].document;
    // The returned pointer is the layer inside the document, not a copy of it.
    EXPECT_EQ(doc.GetLayer(layer->Id()).get(), layer);
    EXPECT_EQ(doc.GetSize(), SizeT<int>(90, 40));
    EXPECT_EQ(doc.GetActiveLayers().ids, std::vector<unsigned>{layer->Id()});
}

TEST(WorkSpaceArtisticHooksTest, TheDataIsCopiedBeforeItIsWritten)
{
    WorkSpace ws;
    const unsigned id = openArtistic(ws);
    ASSERT_NE(id, 0u);
    // Holds the opened snapshot through the transaction, so that `before`, a bare pointer into its
    // layer, stays valid for the comparisons.
    const shared_ptr<DocumentData> opened = ws.Document();
    const ArtisticLayer::sDataHolder* before = ws.Get<ArtisticLayer>(id)->DataHolder().get();
    ASSERT_NE(before, nullptr);
    const float opacityBefore = before->opacity;

    ws.BeginTransaction(QStringLiteral("Artistic Layer Property"), QString(), 18);
    ArtisticLayer::sDataHolder* data = ws.rwArtisticLayerDataHolder(id, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data, before) << "the opened snapshot's data is shared with the history";
    // Writing through the returned pointer changes the transaction's copy; the two checks that
    // follow show that the snapshot kept both its value and its data object.
    data->opacity = 0.25f;
    EXPECT_EQ(before->opacity, opacityBefore);
    EXPECT_EQ(qobject_cast<const ArtisticLayer*>(opened->GetLayer(id).get())->DataHolder().get(), before);
    ws.Commit();
    EXPECT_EQ(ws.Get<ArtisticLayer>(id)->DataHolder()->opacity, 0.25f);
    ws.Undo();
    // Undo brings the old opacity back only because the write never reached the shared data.
    EXPECT_EQ(ws.Get<ArtisticLayer>(id)->DataHolder()->opacity, opacityBefore);
}

TEST(WorkSpaceArtisticHooksTest, OtherLayersGiveNothing)
{
    WorkSpace ws;
    openIn(ws, sampleDocument()); // raster layers 1 and 2
    ws.BeginTransaction(QStringLiteral("Artistic Layer Property"), QString(), 18);
    // Taken after the transaction began, so the comparison at the end covers just the lookups in
    // the loop.
    const DocumentData* start = ws.Document().get();
    // Layers 1 and 2 exist but are of another kind; 0 and 99 name no layer. Both give null instead
    // of ending the program.
    for (unsigned id : {0u, 1u, 2u, 99u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ws.rwArtisticLayerDataHolder(id, 0), nullptr);
        EXPECT_FALSE(ws.rwGet<ArtisticLayer>(ws.rwDocument(), id, 0));
        EXPECT_FALSE(ws.Get<ArtisticLayer>(id));
    }
    EXPECT_EQ(ws.Document().get(), start) << "nothing was copied";
    ws.Rollback();
}

TEST(WorkSpaceArtisticHooksDeathTest, TakingTheDataOutsideATransactionEndsTheProgram)
{
    // In this style the child process starts the test program afresh and runs the statement there,
    // so no work space is made in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WorkSpace ws;
            const unsigned id = openArtistic(ws);
            ws.rwArtisticLayerDataHolder(id, 0);
        },
        "Attempt change document outside transaction");
}

} // namespace
} // namespace Nurvo::Test
