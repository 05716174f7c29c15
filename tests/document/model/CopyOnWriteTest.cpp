// Random writes through exclusive holders against a plain deep-copy model: every earlier
// snapshot keeps reading what it held, and only what lies on the written path is copied.
#include "datastorage/channel/TileDescriptor.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace CopyOnWriteTestFile {

using DataStorage::Channel;
using DataStorage::TileDescriptor;
using Document::DocumentData;
using Document::Layer;
using Document::LayerGroup;
using Document::RasterLayer;
using Document::Selection;

const DataStorage::ChannelSet kRGBA = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);

struct LayerModel
{
    QString name;
    std::map<Channel, DenseChannel> plane;
    DenseChannel mask; // 0 x 0: none
};

// Held by value, so pushing a model into run's list freezes it, while the document's snapshots
// share their parts. Groups have no entry, since the writes go to raster layers.
struct DocumentModel
{
    std::map<unsigned, LayerModel> layers;
    std::map<unsigned, DenseChannel> selections;
    std::map<std::string, std::map<std::string, int>> meta; // section path -> value name -> value
};

// root: [ group 1: [ raster 2, group 3: [ raster 4, raster 5 ] ], raster 6, group 7: [ raster 8 ] ]
const std::map<unsigned, std::vector<unsigned>> kGroupsAbove = {{2, {1}}, {4, {1, 3}}, {5, {1, 3}}, {6, {}}, {8, {7}}};
// Parents come before their children, because build adds group 3 into group 1 and needs it to be
// there already.
const std::vector<unsigned> kGroups = {1, 3, 7};
// The two sections under /TMP share a parent, so writing one shows that the parent is copied while
// the sibling stays shared. No path here is the beginning of another.
const std::vector<std::string> kSections = {"/STD", "/EXIF", "/TMP/IFD0", "/TMP/IFD1", "/NURVO"};

// Keeps a document and its plain model in step: each write goes to both and notes the layers,
// selections, sections and tiles it reached. After each step checkSharing compares object
// addresses with the step before, and at the end compare reads back the contents of every
// snapshot. The random values come from one generator, so a seed repeats the same run as long as
// the order of draws is unchanged.
class CopyOnWrite
{
public:
    explicit CopyOnWrite(unsigned seed) : m_rng(seed) { build(); }

    void run(int steps)
    {
        std::vector<shared_ptr<DocumentData>> snapshots;
        std::vector<DocumentModel> models;
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // The snapshot must be stored before ExclusiveData: this second holder is what makes
            // the document shared, so the call gives m_document a copy and leaves the old one to
            // the snapshot.
            snapshots.push_back(m_document);
            models.push_back(m_model);
            const shared_ptr<DocumentData> previous = m_document;
            m_document.ExclusiveData();
            // The notes cover one step, as checkSharing compares with the step just before.
            m_writtenLayers.clear();
            m_writtenSelections.clear();
            m_writtenSections.clear();
            m_touchedTiles.clear();
            // The stored snapshots keep replaced tiles alive, so a copied tile raises the count by
            // one instead of trading places with the old one. The count is not tied to this
            // document, hence the difference.
            const long liveBefore = TileDescriptor::liveCount();
            const int writes = 1 + int(m_rng() % 3);
            for (int w = 0; w < writes; ++w)
                write();
            // Exactly one new tile for every tile written: nothing else was copied.
            EXPECT_EQ(TileDescriptor::liveCount() - liveBefore, long(m_touchedTiles.size()));
            checkSharing(*previous);
        }
        snapshots.push_back(m_document);
        models.push_back(m_model);
        // Contents are compared after the last step, so that a late write leaking into an early
        // snapshot is found as well.
        for (std::size_t k = 0; k < snapshots.size(); ++k) {
            SCOPED_TRACE("snapshot " + std::to_string(k));
            compare(*snapshots[k], models[k]);
        }
    }

private:
    DenseChannel randomChannel(int w, int h)
    {
        DenseChannel c(w, h, DataStorage::TypeU8);
        randomBytes(c, c.bounds(), m_rng, false);
        return c;
    }

    void build()
    {
        m_document = documentOf(200, 150);
        m_document->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData()));
        for (unsigned id : kGroups) {
            shared_ptr<Layer> group(new LayerGroup());
            group->SetId(id);
            m_document->internalAddLayer(group, id == 3 ? 1 : 0, 0, Document::InsertAtReference);
        }
        for (const auto& [id, above] : kGroupsAbove) {
            LayerModel model;
            model.name = QString::number(id);
            // At 64 pixels a tile, 130 x 70 gives 3 x 2 tiles per channel. The last column holds 2
            // pixels and the last row 6, so partly filled edge tiles are written too.
            SharedPtr<PixelPlane> plane(new PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(130, 70), {}));
            for (Channel c : kRGBA) {
                model.plane[c] = randomChannel(130, 70);
                plane->channelReadWrite(c)->copy(*channelFrom(model.plane[c]), RectT<int>(0, 0, 130, 70), PointT<int>());
            }
            shared_ptr<Layer> layer(new RasterLayer());
            layer->SetId(id);
            layer->SetName(model.name);
            static_cast<RasterLayer*>(layer.get())->SetPlane(plane);
            // Layers 4 and 8 alone get a mask, and the mask case in write picks from these two
            // ids.
            if (id == 4 || id == 8) {
                model.mask = randomChannel(100, 100);
                layer->SetMask(channelFrom(model.mask));
            }
            // The last group in the list is the nearest one: layer 4 has {1, 3} and goes into 3.
            // Parent 0 is the root.
            m_document->internalAddLayer(layer, above.empty() ? 0 : above.back(), 0, Document::InsertAtReference);
            m_model.layers[id] = model;
        }
        for (unsigned k = 0; k < 2; ++k) {
            shared_ptr<Selection> selection(new Selection());
            const DenseChannel raster = randomChannel(150, 90);
            selection->SetRaster(channelFrom(raster));
            const unsigned id = m_document->AddSelection(selection, 0, Document::InsertAtReference);
            m_model.selections[id] = raster;
        }
        for (const std::string& path : kSections) {
            // Asking for a section to write creates it in the empty metadata, so each path exists
            // before checkSharing compares sections.
            m_document->MetaData_rwGetSection(path.c_str())->SetValue("Value", 0);
            m_model.meta[path]["Value"] = 0;
        }
    }

    unsigned anyLayer()
    {
        auto it = kGroupsAbove.begin();
        std::advance(it, m_rng() % kGroupsAbove.size());
        return it->first;
    }

    // Takes the root exclusive and descends to the layer, which copies the shared groups on the
    // way. If an earlier write of the same step already made the layer exclusive, nothing is
    // copied again and the channel addresses noted before stay good. The id must be that of a
    // raster layer, as the cast does not check it.
    RasterLayer* writableLayer(unsigned id)
    {
        LayerGroup* root = m_document->rwRootGroup().ExclusiveData();
        m_writtenLayers.insert(id);
        return static_cast<RasterLayer*>(root->rwGetChild(id).ExclusiveData());
    }

    // A random rectangle of a w x h raster, now and then across tile borders.
    RectT<int> anyRect(int w, int h)
    {
        // The corner lies inside the raster and both sizes are at least 1, so the clipped
        // rectangle is never empty. With w 130, x 120 and ew 40 it ends at 130 and is 10 wide.
        const int x = int(m_rng() % unsigned(w));
        const int y = int(m_rng() % unsigned(h));
        const int ew = 1 + int(m_rng() % 40);
        const int eh = 1 + int(m_rng() % 40);
        return RectT<int>(x, y, std::min(w, x + ew), std::min(h, y + eh));
    }

    // Writes random pixels into `channel` (already exclusive) and its model.
    void writePixels(DataChannel& channel, DenseChannel& model, const void* owner)
    {
        const RectT<int> rect = anyRect(channel.width(), channel.height());
        DenseChannel values(rect.width(), rect.height(), DataStorage::TypeU8);
        randomBytes(values, values.bounds(), m_rng, false);
        DataStorage::setData(channel, rect, values.bytes.data(), unsigned(rect.width()));
        model.set(rect, values.bytes.data(), std::size_t(rect.width()));
        // The far edges are exclusive, hence the minus 1: x 120 to 130 touches tile columns 1 and
        // 2, while x 60 to 64 touches column 0 alone. The notes form a set, so a tile written
        // twice in a step counts once, just as it is copied once.
        for (int ty = rect.y0 / 64; ty <= (rect.y1 - 1) / 64; ++ty)
            for (int tx = rect.x0 / 64; tx <= (rect.x1 - 1) / 64; ++tx)
                m_touchedTiles.insert({owner, channel.tileIndex(tx, ty)});
    }

    void write()
    {
        switch (m_rng() % 5) {
        case 0: { // pixels of a layer
            const unsigned id = anyLayer();
            const Channel channels[] = {DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Alpha};
            const Channel channel = channels[m_rng() % 4];
            RasterLayer* layer = writableLayer(id);
            // The channel's address after it became exclusive is the key for its tiles, and
            // checkSharing looks them up by the address it gets from the layer.
            DataChannel* target = layer->rwPlane().exclusiveData()->channelReadWrite(channel);
            writePixels(*target, m_model.layers[id].plane[channel], target);
            break;
        }
        case 1: { // a mask
            const unsigned id = m_rng() % 2 ? 4 : 8;
            RasterLayer* layer = writableLayer(id);
            // Taken out of the layer while written, so that a mask written twice in one step is
            // copied once.
            SharedPtr<DataChannel> mask = layer->Mask();
            layer->SetMask(SharedPtr<DataChannel>());
            // With the layer's own holder emptied, a second write finds this holder alone and
            // keeps the channel, so its address and the tiles noted under it still match.
            DataChannel* target = mask.exclusiveData();
            writePixels(*target, m_model.layers[id].mask, target);
            layer->SetMask(mask);
            break;
        }
        case 2: { // a selection raster
            std::vector<shared_ptr<Selection>>& selections = m_document->rwSelections();
            shared_ptr<Selection>& holder = selections[m_rng() % selections.size()];
            Selection* selection = holder.ExclusiveData();
            m_writtenSelections.insert(selection->Id());
            DataChannel* target = selection->rwRaster().exclusiveData();
            writePixels(*target, m_model.selections[selection->Id()], target);
            break;
        }
        case 3: { // a metadata value
            const std::string& path = kSections[m_rng() % kSections.size()];
            const int value = int(m_rng() % 1000);
            m_document->MetaData_rwGetSection(path.c_str())->SetValue("value", value);
            m_model.meta[path]["Value"] = value;
            m_writtenSections.insert(path);
            break;
        }
        default: { // a layer's name only: the layer is copied, none of its tiles
            const unsigned id = anyLayer();
            const QString name = QString::number(m_rng());
            writableLayer(id)->SetName(name);
            m_model.layers[id].name = name;
            break;
        }
        }
    }

    // Checks sharing by address in both directions: what was written must be a new object, and
    // what was not must still be the previous one. Contents are not looked at here. Tiles of masks
    // and selections are covered by the tile count in run.
    void checkSharing(const DocumentData& previous) const
    {
        const DocumentData& now = *m_document;
        // Writing layer 4 puts groups 1 and 3 here, and group 7 must then still be shared.
        std::set<unsigned> groupsOnPath;
        for (unsigned id : m_writtenLayers)
            for (unsigned g : kGroupsAbove.at(id))
                groupsOnPath.insert(g);
        EXPECT_EQ(now.RootGroup().get() == previous.RootGroup().get(), m_writtenLayers.empty());
        for (unsigned g : kGroups)
            EXPECT_EQ(now.GetLayer(g).get() == previous.GetLayer(g).get(), groupsOnPath.count(g) == 0) << "group " << g;
        for (const auto& entry : kGroupsAbove) {
            const unsigned id = entry.first;
            const bool written = m_writtenLayers.count(id) != 0;
            EXPECT_EQ(now.GetLayer(id).get() == previous.GetLayer(id).get(), !written) << "layer " << id;
            // Untouched tiles of a written layer are still the previous snapshot's tile objects.
            const auto* a = static_cast<const RasterLayer*>(now.GetLayer(id).get());
            const auto* b = static_cast<const RasterLayer*>(previous.GetLayer(id).get());
            for (Channel c : kRGBA) {
                const DataChannel* ca = a->Plane()->channelReadOnly(c);
                const DataChannel* cb = b->Plane()->channelReadOnly(c);
                for (int t = 0; t < ca->tileCount(); ++t)
                    EXPECT_EQ(ca->pointer_by_number(t) == cb->pointer_by_number(t), m_touchedTiles.count({ca, t}) == 0)
                        << "layer " << id << " channel " << c << " tile " << t;
            }
        }
        // Comparing by index works because no selection is added or removed after build.
        for (std::size_t k = 0; k < now.Selections().size(); ++k) {
            const bool written = m_writtenSelections.count(now.Selections()[k]->Id()) != 0;
            EXPECT_EQ(now.Selections()[k].get() == previous.Selections()[k].get(), !written) << "selection " << k;
        }
        EXPECT_EQ(now.GetMetaData().get() == previous.GetMetaData().get(), m_writtenSections.empty());
        for (const std::string& path : kSections) {
            // A section counts as copied if it is the written one, lies above it or lies below it;
            // rfind from position 0 tests how a string begins. After a write to /TMP/IFD0, the
            // path /TMP/IFD1 matches neither way and must be shared.
            bool onPath = false;
            for (const std::string& written : m_writtenSections)
                onPath = onPath || written.rfind(path, 0) == 0 || path.rfind(written, 0) == 0;
            EXPECT_EQ(now.MetaData_GetSection(path.c_str()).get() == previous.MetaData_GetSection(path.c_str()).get(),
                      !onPath)
                << path;
        }
        // /TMP is not in kSections, so the parent of the two IFD sections gets its own check.
        bool tmpWritten = false;
        for (const std::string& written : m_writtenSections)
            tmpWritten = tmpWritten || written.rfind("/TMP", 0) == 0;
        EXPECT_EQ(now.MetaData_GetSection("/TMP").get() == previous.MetaData_GetSection("/TMP").get(), !tmpWritten);
    }

    static void compare(const DocumentData& document, const DocumentModel& model)
    {
        for (const auto& [id, layerModel] : model.layers) {
            SCOPED_TRACE("layer " + std::to_string(id));
            const auto* layer = static_cast<const RasterLayer*>(document.GetLayer(id).get());
            // A failed ASSERT leaves just this call of compare, and run goes on with the next
            // snapshot.
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->Name(), layerModel.name);
            for (const auto& [c, dense] : layerModel.plane)
                EXPECT_EQ(mismatch(*layer->Plane()->channelReadOnly(c), dense), "") << DataStorage::channelName(c);
            if (layerModel.mask.w > 0) {
                EXPECT_EQ(mismatch(*layer->Mask(), layerModel.mask), "");
            }
        }
        for (const auto& [id, dense] : model.selections) {
            const shared_ptr<Selection>& selection = document.GetSelection(id, false);
            ASSERT_TRUE(selection);
            EXPECT_EQ(mismatch(*selection->Raster(), dense), "") << "selection " << id;
        }
        for (const auto& [path, values] : model.meta)
            for (const auto& [name, value] : values)
                EXPECT_EQ(document.MetaData_GetSection(path.c_str())->GetValue(name.c_str()).toInt(), value) << path;
    }

    std::mt19937 m_rng;
    shared_ptr<DocumentData> m_document;
    DocumentModel m_model;
    std::set<unsigned> m_writtenLayers;
    std::set<unsigned> m_writtenSelections;
    std::set<std::string> m_writtenSections;
    std::set<std::pair<const void*, int>> m_touchedTiles;
};

TEST(CopyOnWriteTest, EarlierSnapshotsKeepWhatTheyHeldAndOnlyThePathIsCopied)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CopyOnWrite(seed).run(40);
    }
}

}  // namespace CopyOnWriteTestFile
} // namespace
} // namespace Nurvo::Test
