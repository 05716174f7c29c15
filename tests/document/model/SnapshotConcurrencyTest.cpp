// Several threads read one snapshot while its const caches (bounds, state bits, thumbnails,
// selection bits) are refreshed and marked stale again; run under ThreadSanitizer this shows the
// cache scheme race-free, and in every build that every reader sees right answers.
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"

#include "document/DocumentTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace SnapshotConcurrencyTestFile {

using Document::DocumentData;
using Document::Layer;
using Document::RasterLayer;
using Document::Selection;

const DataStorage::ChannelSet kRGBA = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);

// Gives object k its own rectangle, for example (17, 23, 155, 139) for k = 1 and (52, 38, 180,
// 184) for k = 6. They differ, so bounds taken from the wrong object show up as a mismatch, and
// they all fit inside the 256 x 256 rasters.
RectT<int> contentOf(unsigned k)
{
    return RectT<int>(int(10 + k * 7), int(20 + k * 3), int(150 + k * 5), int(130 + k * 9));
}

// Builds a document with six layers and six selections, each holding the content of contentOf(k).
// The ids are not set here, yet the readers compute the expected bounds from Id(), so adding the
// objects has to hand out 1 to 6 in the order of k.
shared_ptr<DocumentData> sharedSnapshot()
{
    shared_ptr<DocumentData> document = documentOf(256, 256);
    document->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData()));
    for (const char* name : {"XResolution", "YResolution"})
        document->MetaData_rwGetSection("/STD")->SetValue(name, 300);
    // Together with the two resolutions above, this is what makes MetaData_GetDPI().x come out as
    // 300 in the readers.
    document->MetaData_rwGetSection("/STD")->SetValue("ResolutionUnit", 2);
    for (unsigned k = 1; k <= 6; ++k) {
        SharedPtr<PixelPlane> plane(new PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(256, 256), {}));
        DenseChannel alpha(256, 256, DataStorage::TypeU8);
        pattern(alpha, contentOf(k), k);
        // Only Alpha is filled, because the layer bounds being checked follow coverage.
        plane->channelReadWrite(DataStorage::Alpha)->copy(*channelFrom(alpha), RectT<int>(0, 0, 256, 256), PointT<int>());
        shared_ptr<Layer> layer(new RasterLayer());
        static_cast<RasterLayer*>(layer.get())->SetPlane(plane);
        layer->SetBlendChannels(kRGBA);
        // Layers 1, 3 and 5 get a mask with the same pixels, so one expected rectangle serves both
        // kinds of bounds. The readers test Mask() first because the even layers have none.
        if (k % 2)
            layer->SetMask(channelFrom(alpha));
        document->internalAddLayer(layer, 0, 0, Document::InsertAtReference);
        shared_ptr<Selection> selection(new Selection());
        selection->SetRaster(channelFrom(alpha));
        document->AddSelection(selection, 0, Document::InsertAtReference);
    }
    return document;
}

TEST(SnapshotConcurrencyTest, ReadersAndCacheRefreshesDoNotRace)
{
    const shared_ptr<DocumentData> document = sharedSnapshot();
    const std::vector<shared_ptr<Layer>>& layers = document->RootGroup()->Children();
    std::atomic<bool> stop{false};
    // Readers add up mismatches here, and the total is checked once after they have been joined.
    std::atomic<int> wrong{0};

    auto reader = [&](int seed) {
        Buffers buffers;
        int round = 0;
        // The minimum of 50 rounds makes sure that a thread which starts late still does its work,
        // even if the main loop has already finished and set stop.
        while (!stop.load() || round < 50) {
            ++round;
            for (const shared_ptr<Layer>& held : layers) {
                const Layer& layer = *held;
                const RectT<int> expected = contentOf(layer.Id());
                if (layer.OpacityBounds() != expected)
                    ++wrong;
                if (layer.Mask() && layer.MaskOpacityBounds() != expected)
                    ++wrong;
                if (!layer.IsVisible())
                    ++wrong;
                QImage thumbnail;
                // Sizes run from 16 to 23 and depend on the seed, so threads ask for different
                // sizes at the same moment: in round 1 they want 17, 18, 19 and 20. A false result
                // is not counted, since no thumbnail may have been stored yet.
                if (layer.GetThumbnail(thumbnail, false, 16 + (round + seed) % 8) &&
                    thumbnail.text("Thumbnail") != layer.GetThumbnailTag(false))
                    ++wrong;
                // The contents rectangle is that of the whole raster, not of its covered part, so
                // it is the same for all six layers.
                if (layer.GetXForm(buffers, true).contents != RectT<int>(0, 0, 256, 256))
                    ++wrong;
                // Copies read the caches of a source that is being refreshed.
                if (round % 8 == seed % 8) {
                    // Each thread clones in one round out of eight, and seeds 0 to 3 pick
                    // different rounds. The clone must give the right bounds whether it copied
                    // fresh or stale ones.
                    shared_ptr<Layer> copy(static_cast<Layer*>(layer.Clone()));
                    if (copy->OpacityBounds() != expected)
                        ++wrong;
                }
            }
            for (const shared_ptr<Selection>& selection : document->Selections()) {
                const RectT<int> expected = contentOf(selection->Id());
                if (selection->OpacityBounds() != expected)
                    ++wrong;
                RectT<int> rect(0, 0, 256, 256);
                // The rectangle covers the whole document and the content is smaller, so the
                // answer is 2 with the rectangle cut to the content.
                if (selection->IntersectClipping(rect) != 2 || rect != expected)
                    ++wrong;
                if (!document->GetSelection(selection->Id(), true))
                    ++wrong;
                QImage thumbnail;
                selection->GetThumbnail(thumbnail, 8 + round % 4);
            }
            // Many threads ask for a layer id again and again and must get 7 each time. The call
            // therefore may not use up an id; it has to yield the one after the six in use.
            if (document->MakeLayerId() != 7 || document->MetaData_GetDPI().x != 300)
                ++wrong;
        }
    };

    std::vector<std::thread> readers;
    for (int k = 0; k < 4; ++k)
        readers.emplace_back(reader, k);
    // The GUI side meanwhile marks the caches stale and stores thumbnails on the shared objects.
    const QImage image(64, 32, QImage::Format_ARGB32);
    for (int round = 0; round < 300; ++round) {
        for (const shared_ptr<Layer>& layer : layers) {
            // Marking the bounds stale does not change a pixel, so the right answer stays constant
            // for the whole run and a different value can only come from a half-finished refresh.
            layer->SetDirtyOpacityBounds();
            layer->SetDirtyMaskOpacityBounds();
            if (round % 10 == 0)
                document->UpdateThumbnail(Document::ThumbnailLayer, layer->Id(), image, QString());
        }
        for (const shared_ptr<Selection>& selection : document->Selections()) {
            selection->SetDirtyOpacityBounds();
            if (round % 10 == 0)
                document->UpdateThumbnail(Document::ThumbnailSelection, selection->Id(), image, QString());
        }
        std::this_thread::yield();
    }
    // The order matters: set stop, join, then read the count. The threads hold references to
    // locals of this function, so they must have ended before it returns.
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace SnapshotConcurrencyTestFile
} // namespace
} // namespace Nurvo::Test
