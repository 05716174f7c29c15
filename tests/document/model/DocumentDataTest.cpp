/*
 * Checks DocumentData and the small types around it on documents built in memory: ids, order and
 * parents of layers, selections, resolution, thumbnails and snapshot lists. Several tests run a
 * table of cases, and those that change the document build a new one for each case so that no case
 * sees what another left. The layer tests rely on the fixed ids of nestedDocument, which is itself
 * built through internalAddLayer and checks the returned ids on the way. Many checks compare
 * addresses rather than contents, to show that the same object is handed back.
 */
#include "document/adjust/AdjustLayer.h"
#include "document/artistic/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"

#include "common/MessageCapture.h"
#include "document/DocumentTestSupport.h"

#include <QImage>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace Nurvo::Test {
namespace {

using Document::DocumentData;
using Document::Layer;
using Document::LayerGroup;
using Document::RasterLayer;
using Document::Selection;

// Sets the id up front, so that tests can push the selection straight into rwSelections without
// AddSelection choosing an id.
shared_ptr<Selection> selectionWithId(unsigned id)
{
    shared_ptr<Selection> s(new Selection());
    s->SetId(id);
    return s;
}

// Takes over the raw pointer, so pass a newly made layer that no other holder owns.
shared_ptr<Layer> layerWithId(Layer* layer, unsigned id)
{
    layer->SetId(id);
    return shared_ptr<Layer>(layer);
}

// root: [ group 10: [ group 20: [ raster 1 ] , raster 2 ], raster 4 ]
shared_ptr<DocumentData> nestedDocument()
{
    shared_ptr<DocumentData> document = documentOf(100, 100);
    shared_ptr<Layer> outer = layerWithId(new LayerGroup(), 10);
    shared_ptr<Layer> inner = layerWithId(new LayerGroup(), 20);
    shared_ptr<Layer> r1 = layerWithId(new RasterLayer(), 1);
    shared_ptr<Layer> r2 = layerWithId(new RasterLayer(), 2);
    shared_ptr<Layer> r4 = layerWithId(new RasterLayer(), 4);
    // Each add goes to the front of its group, so siblings are added last to first: raster 4
    // before group 10, raster 2 before group 20. A group must be in the tree before its children.
    // As the first layer added, raster 4 also becomes the active one.
    EXPECT_EQ(document->internalAddLayer(r4, 0, 0, Document::InsertAtReference), 4u);
    EXPECT_EQ(document->internalAddLayer(outer, 0, 0, Document::InsertAtReference), 10u);
    EXPECT_EQ(document->internalAddLayer(r2, 10, 0, Document::InsertAtReference), 2u);
    EXPECT_EQ(document->internalAddLayer(inner, 10, 0, Document::InsertAtReference), 20u);
    EXPECT_EQ(document->internalAddLayer(r1, 20, 0, Document::InsertAtReference), 1u);
    return document;
}

TEST(DocumentDataTest, NewSnapshot)
{
    DocumentData document;
    EXPECT_EQ(document.GetChannelSet(),
              (DataStorage::ChannelSet{DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Alpha}));
    EXPECT_EQ(document.GetChannelType(), DataStorage::TypeU8);
    EXPECT_EQ(document.GetSize(), SizeT<int>(0, 0));
    EXPECT_FALSE(document.GetProfile());
    EXPECT_FALSE(document.GetMetaData());
    ASSERT_TRUE(document.RootGroup());
    EXPECT_TRUE(document.RootGroup()->Children().empty());
    EXPECT_TRUE(document.GetActiveLayers().ids.empty());
    EXPECT_EQ(document.ActiveSelectionId(), 0u);

    // The user channel is dropped on setting; gray and alpha remain.
    document.SetChannelSet(DataStorage::ChannelSet{DataStorage::Gray, DataStorage::Alpha, DataStorage::UserType2});
    EXPECT_EQ(document.GetChannelSet(), (DataStorage::ChannelSet{DataStorage::Gray, DataStorage::Alpha}));
}

TEST(DocumentDataTest, SelectionIds)
{
    struct Case
    {
        std::vector<unsigned> ids;
        unsigned expected;
    };
    // The result is not always the smallest free id: a lone 5 gives 4, not 1. A gap is filled
    // whatever the order of the list, so {1, 2, 4} and {4, 2, 1} both give 3, and the unbroken run
    // 1, 2, 3 gives 4. An id of 0 in the list still leads to 1.
    const Case cases[] = {
        {{}, 1}, {{1}, 2}, {{5}, 4}, {{0}, 1}, {{1, 2, 4}, 3}, {{4, 2, 1}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        DocumentData document;
        for (unsigned id : c.ids)
            document.rwSelections().push_back(selectionWithId(id));
        EXPECT_EQ(document.MakeSelectionId(), c.expected);
    }
}

// The mode decides the side of the reference: at 7 the new selection takes index 2 and pushes 7 to
// 3, after 7 it takes index 3. A reference that is 0 or unknown puts it at the front, even in the
// "after" mode.
TEST(DocumentDataTest, AddSelectionPositions)
{
    struct Case
    {
        unsigned reference;
        Document::eInsertMode mode;
        std::size_t index;
    };
    // Selections 1, 3, 7: the reference 7 sits at index 2.
    const Case cases[] = {
        {7, Document::InsertAtReference, 2},
        {7, Document::InsertAfterReference, 3},
        {1, Document::InsertAfterReference, 1},
        {99, Document::InsertAfterReference, 0},
        {0, Document::InsertAtReference, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reference) + " mode " + std::to_string(int(c.mode)));
        DocumentData document;
        for (unsigned id : {1u, 3u, 7u})
            document.rwSelections().push_back(selectionWithId(id));
        shared_ptr<Selection> added(new Selection());
        const unsigned id = document.AddSelection(added, c.reference, c.mode);
        EXPECT_EQ(id, 2u); // the smallest free id of 1, 3, 7
        ASSERT_EQ(document.Selections().size(), 4u);
        EXPECT_EQ(document.Selections()[c.index].get(), added.get());
        // Unlike the first layer of a document, an added selection is not made active.
        EXPECT_EQ(document.ActiveSelectionId(), 0u);
    }
}

TEST(DocumentDataTest, SelectionLookupAndActivation)
{
    DocumentData document;
    shared_ptr<Selection> empty(new Selection());
    shared_ptr<Selection> filled(new Selection());
    DenseChannel raster(20, 20, DataStorage::TypeU8);
    pattern(raster, RectT<int>(2, 2, 5, 5), 1);
    filled->SetRaster(channelFrom(raster));
    const unsigned emptyId = document.AddSelection(empty, 0, Document::InsertAtReference);
    const unsigned filledId = document.AddSelection(filled, 0, Document::InsertAtReference);

    EXPECT_EQ(document.GetSelection(emptyId, false).get(), empty.get());
    // With true as second argument, a selection that has no raster counts as not found, though its
    // id exists.
    EXPECT_TRUE(document.GetSelection(emptyId, true).isNull());
    EXPECT_EQ(document.GetSelection(filledId, true).get(), filled.get());
    EXPECT_TRUE(document.GetSelection(0, false).isNull());
    EXPECT_TRUE(document.GetSelection(99, false).isNull());

    // An unknown id is ignored. It is tried twice, with nothing active and again with a selection
    // active, to show that the old choice is kept rather than reset to 0.
    document.SetActiveSelection(99);
    EXPECT_EQ(document.ActiveSelectionId(), 0u);
    document.SetActiveSelection(filledId);
    EXPECT_EQ(document.ActiveSelectionId(), filledId);
    document.SetActiveSelection(99);
    EXPECT_EQ(document.ActiveSelectionId(), filledId);
    // A snapshot records "no selection" too.
    document.SetActiveSelection(0);
    EXPECT_EQ(document.ActiveSelectionId(), 0u);
}

TEST(DocumentDataTest, LayerIdsCountEveryLayerAndGroup)
{
    shared_ptr<DocumentData> document = nestedDocument(); // ids 1, 2, 4, 10, 20
    EXPECT_EQ(document->MakeLayerId(), 3u);
    shared_ptr<Layer> unnumbered(new RasterLayer());
    // A layer without an id gets the smallest gap, 3, even inside the inner group. The ids are
    // then 1, 2, 3, 4, 10 and 20, so the next free one is 5.
    EXPECT_EQ(document->internalAddLayer(unnumbered, 20, 0, Document::InsertAtReference), 3u);
    EXPECT_EQ(document->GetLayer(3).get(), unnumbered.get());
    EXPECT_EQ(document->MakeLayerId(), 5u);
    // An empty document starts at 1, so its root group takes up no id.
    EXPECT_EQ(DocumentData().MakeLayerId(), 1u);
}

TEST(DocumentDataTest, LayerIdsCountLayersOfEveryKind)
{
    struct Case
    {
        const char* kind;
        // A factory instead of a layer, so that each case makes its object when it runs and its
        // holder owns it.
        std::function<Layer*()> make;
    };
    const Case cases[] = {
        {"group", [] { return new LayerGroup; }},
        {"raster", [] { return new RasterLayer; }},
        {"text", [] { return new Document::TextLayer; }},
        {"adjustment", [] { return new Document::AdjustLayer; }},
        {"shapes", [] { return new Document::ShapesLayer; }},
        {"artistic", [] { return new Document::ArtisticLayer; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        shared_ptr<DocumentData> document = documentOf(10, 10);
        shared_ptr<Layer> first(c.make());
        shared_ptr<Layer> second(new RasterLayer());
        // The first layer takes id 1. If its kind were skipped when ids in use are gathered, the
        // second layer would be given 1 again instead of 2.
        EXPECT_EQ(document->internalAddLayer(first, 0, 0, Document::InsertAtReference), 1u);
        EXPECT_EQ(document->internalAddLayer(second, 0, 0, Document::InsertAtReference), 2u)
            << "an id in use is not handed out again";
    }
}

TEST(DocumentDataTest, FirstLayerBecomesActiveOthersDoNot)
{
    shared_ptr<DocumentData> document = documentOf(10, 10);
    shared_ptr<Layer> first(new RasterLayer());
    shared_ptr<Layer> second(new RasterLayer());
    const unsigned firstId = document->internalAddLayer(first, 0, 0, Document::InsertAtReference);
    document->internalAddLayer(second, 0, 0, Document::InsertAtReference);
    EXPECT_EQ(document->GetActiveLayers().ids, std::vector<unsigned>{firstId});
    // New layers go to the front of their group.
    EXPECT_EQ(document->RootGroup()->Children().front().get(), second.get());
}

TEST(DocumentDataTest, AddingUnderANonGroupIsRefusedAndChangesNothing)
{
    // 4 is a raster layer and 99 does not exist; both must be refused in the same way.
    for (unsigned parent : {4u, 99u}) {
        SCOPED_TRACE(parent);
        shared_ptr<DocumentData> document = nestedDocument();
        // Building the tree made layer 4 active. The list is emptied so that the later check can
        // tell whether the refused layer was activated.
        document.get()->SetActiveLayers(Document::ActiveLayers());
        // The address is kept to show that a refused add does not even replace the root by a copy.
        const LayerGroup* rootBefore = document->RootGroup().get();
        shared_ptr<Layer> layer(new RasterLayer());
        MessageCapture messages;
        EXPECT_EQ(document->internalAddLayer(layer, parent, 0, Document::InsertAtReference), 0u);
        EXPECT_TRUE(messages.Contains(QString::asprintf("ParentId(%u) isn't LayerGroup", parent)));
        EXPECT_EQ(document->RootGroup().get(), rootBefore);
        EXPECT_EQ(document->RootGroup()->Children().size(), 2u);
        EXPECT_TRUE(document->GetActiveLayers().ids.empty());
        // The refused call uses up no id: 3 is still the next one.
        EXPECT_EQ(document->MakeLayerId(), 3u);
    }
}

TEST(DocumentDataTest, ParentChains)
{
    shared_ptr<DocumentData> document = nestedDocument();
    const Layer* root = document->RootGroup().get();
    const Layer* outer = document->GetLayer(10).get();
    const Layer* inner = document->GetLayer(20).get();
    struct Case
    {
        unsigned id;
        bool nearestFirst;
        std::vector<const Layer*> expected;
    };
    const Case cases[] = {
        {1, false, {root, outer, inner}}, {1, true, {inner, outer, root}}, {2, false, {root, outer}},
        {20, true, {outer, root}},        {4, false, {root}},              {99, false, {}},
        {0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.nearestFirst ? " nearest first" : ""));
        // The list starts with an entry in it, so the cases that expect an empty result also show
        // that old contents are cleared.
        std::vector<const LayerGroup*> parents{static_cast<const LayerGroup*>(root)};
        document->GetParentsToLayer(c.id, parents, c.nearestFirst);
        // The groups are copied into a list of Layer pointers, because vectors of different
        // element types cannot be compared.
        EXPECT_EQ(std::vector<const Layer*>(parents.begin(), parents.end()), c.expected);
    }
}

TEST(DocumentDataTest, Resolution)
{
    struct Case
    {
        QVariant x, y, unit;
        double expectedX, expectedY;
    };
    // Unit 3 is per centimetre, so 118.11 * 2.54 gives 299.9994 dpi; unit 2 is per inch and is
    // taken as it is. If one value is zero or negative, or the unit is absent, both directions
    // fall back to 72, even where the other value is usable. Numbers stored as text are converted.
    const Case cases[] = {
        {118.11, 118.11, 3, 118.11 * 2.54, 118.11 * 2.54}, // about 300 dpi
        {118.11, 118.11, 2, 118.11, 118.11},
        {0, 300, 2, 72, 72},
        {-5, 300, 2, 72, 72},
        {300, 150, QVariant(), 72, 72},
        {QString("240"), 120, 2, 240, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.toString().toStdString() + " " + c.unit.toString().toStdString());
        shared_ptr<DocumentData> document = documentOf(10, 10);
        EXPECT_EQ(document->MetaData_GetDPI(), (PointT<double>(72, 72))); // no metadata
        document->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData()));
        // The metadata is still empty here, so asking for the section to write has to create it.
        shared_ptr<Document::MetaDataSection>& section = document->MetaData_rwGetSection("/STD");
        ASSERT_TRUE(section);
        section->SetValue("XResolution", c.x);
        section->SetValue("YResolution", c.y);
        // An invalid unit is not stored at all, so this case tests a missing entry and not an
        // empty one.
        if (c.unit.isValid())
            section->SetValue("ResolutionUnit", c.unit);
        const PointT<double> dpi = document->MetaData_GetDPI();
        EXPECT_NEAR(dpi.x, c.expectedX, 1e-9);
        EXPECT_NEAR(dpi.y, c.expectedY, 1e-9);
    }
    EXPECT_NEAR(118.11 * 2.54, 300, 0.01);
}

// Even the writing accessor creates no metadata on its own; it gives a null holder, which callers
// must test before using the section.
TEST(DocumentDataTest, MetaDataAccessWithoutMetaData)
{
    shared_ptr<DocumentData> document = documentOf(10, 10);
    EXPECT_TRUE(document->MetaData_GetSection("/STD").isNull());
    EXPECT_TRUE(document->MetaData_rwGetSection("/STD").isNull());
}

TEST(DocumentDataTest, ActiveLayersAndSnapshotLists)
{
    Document::ActiveLayers active;
    // 0 means no layer, so it leaves the list empty instead of being stored as an id.
    active.SetSingleActiveLayer(0);
    EXPECT_TRUE(active.ids.empty());
    EXPECT_FALSE(active.ExistLayer(0));
    active.SetSingleActiveLayer(7);
    EXPECT_TRUE(active.ExistLayer(7));

    Document::ActiveLayers other = active;
    EXPECT_TRUE(other == active);
    // The flag and the extra list take part in the comparison, so two lists with equal ids can
    // still differ.
    other.flag = true;
    EXPECT_FALSE(other == active);
    other = active;
    other.extra.push_back(1);
    EXPECT_FALSE(other == active);
    other.Clear();
    EXPECT_EQ(other, Document::ActiveLayers());

    // Entries go from the last to the first.
    std::vector<const QObject*> destroyed;
    Document::snapshots_t snapshots;
    std::vector<const QObject*> made;
    for (int i = 0; i < 3; ++i) {
        Document::SnapshotInfo info;
        info.document = documentOf(1, 1);
        // The raw addresses are kept for comparison alone; they are not followed after the
        // documents are gone.
        made.push_back(info.document.get());
        QObject::connect(info.document.get(), &QObject::destroyed,
                         [&destroyed](QObject* object) { destroyed.push_back(object); });
        // The list gets a copy of the entry, and the local one ends with this pass. From then on
        // the list has the last holder of each document, which is why clear destroys them.
        snapshots.list.push_back(info);
    }
    snapshots.current = 1;
    snapshots.list[0].SetActiveLayers(active);
    EXPECT_EQ(snapshots.list[0].ActiveLayers(), active);
    EXPECT_EQ(Document::SnapshotInfo().ActiveLayers(), Document::ActiveLayers());
    snapshots.clear();
    EXPECT_TRUE(snapshots.list.empty());
    EXPECT_EQ(snapshots.current, -1);
    // The documents were made as 0, 1, 2 and must go as 2, 1, 0.
    EXPECT_EQ(destroyed, (std::vector<const QObject*>{made[2], made[1], made[0]}));
}

TEST(DocumentDataTest, ThumbnailsGoToTheirObjectsWithTheirTags)
{
    shared_ptr<DocumentData> document = nestedDocument();
    shared_ptr<Selection> selection(new Selection());
    const unsigned selectionId = document->AddSelection(selection, 0, Document::InsertAtReference);
    // The pixels are never filled in, since the checks read tags and not the picture.
    const QImage image(40, 20, QImage::Format_ARGB32);

    // With an empty tag the document makes one itself, from its own address, the selection's
    // address and the id in hexadecimal.
    document->UpdateThumbnail(Document::ThumbnailSelection, selectionId, image, QString());
    QImage out;
    ASSERT_TRUE(selection->GetThumbnail(out, -1));
    EXPECT_EQ(out.text("Thumbnail"), QString::asprintf("%p:%p:%x", static_cast<const void*>(document.get()),
                                                       static_cast<const void*>(selection.get()), selectionId));

    // Id 0 addresses the root group, and a tag that is given is stored unchanged.
    document->UpdateThumbnail(Document::ThumbnailLayer, 0, image, QStringLiteral("given"));
    EXPECT_EQ(document->RootGroup()->GetThumbnailTag(false), QStringLiteral("given"));

    // The checks read through this pointer taken beforehand, so the thumbnail must be stored in
    // the existing layer and not in a copy of it.
    const Layer* layer = document->GetLayer(2).get();
    document->UpdateThumbnail(Document::ThumbnailLayer, 2, image, QString());
    EXPECT_EQ(layer->GetThumbnailTag(false), Document::genThumbnailTag(document.get(), layer));
    // A layer without mask keeps no mask thumbnail.
    document->UpdateThumbnail(Document::ThumbnailMask, 2, image, QStringLiteral("mask"));
    EXPECT_FALSE(layer->GetThumbnail(out, true, -1));
    // Unknown ids and types store nothing.
    document->UpdateThumbnail(Document::ThumbnailLayer, 99, image, QString());
    document->UpdateThumbnail(Document::eThumbnailType(7), 2, image, QStringLiteral("other"));
    // The tag from the valid call is still there, so "other" did not overwrite it.
    EXPECT_EQ(layer->GetThumbnailTag(false), Document::genThumbnailTag(document.get(), layer));
}

TEST(DocumentDataTest, SnapshotsTravelInQueuedSignals)
{
    DocumentData made; // registers the type
    // The type is looked up by its full name with namespaces, and 0 would mean that no such name
    // is registered.
    const int type = QMetaType::type("Nurvo::Document::shared_ptr<Nurvo::Document::DocumentData>");
    ASSERT_NE(type, 0);
    shared_ptr<DocumentData> document = documentOf(3, 4);
    const QVariant value = QVariant::fromValue(document);
    EXPECT_EQ(value.userType(), type);
    // The variant carries a holder and not a copy of the document, so the address is the same.
    EXPECT_EQ(value.value<shared_ptr<DocumentData>>().get(), document.get());
    // One holder is the local variable and one sits in the variant; the temporary made on the line
    // above is already gone.
    EXPECT_EQ(document.useCount(), 2);
}

} // namespace
} // namespace Nurvo::Test
