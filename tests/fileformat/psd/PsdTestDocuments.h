/*
 * Assembles the in-memory documents that the save tests write out. makePlane turns a function of
 * position and channel into pixels, and TestDocument puts layers around such planes. Its raster,
 * group and adjustment methods all go through add, which gives a layer its common settings before
 * inserting it, while setMask works on a layer already made. When the tree is ready, snapshots
 * packs the document and the chosen active layers for the format code.
 */
#pragma once

// Documents built layer by layer for the save tests: raster layers with planes of chosen
// samples, groups, Invert and Levels layers, masks, blend channels and active layers.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FormatSamples_p.h"

#include <functional>

namespace Nurvo::Test::Psd {

using Document::DocumentData;
using Document::Layer;
using Document::LayerGroup;
using Document::RasterLayer;
using Document::shared_ptr;

// A plane whose sample of channel `id` at (x, y) is value(x, y, id) on the 16-bit scale
// (converted to the plane's type).
inline DataStorage::PixelPlane makePlane(const DataStorage::ChannelSet& set, DataStorage::ChannelType type, int w,
                                         int h, const std::function<unsigned short(int, int, DataStorage::Channel)>& value)
{
    // The source format is 16-bit whatever `type` is, so callers use one scale for all planes.
    const DataStorage::PixelFormat format(set, DataStorage::TypeU16);
    std::vector<unsigned short> samples;
    // Samples are interleaved pixel by pixel in the set's own channel order, the same set the
    // format is built from.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (DataStorage::Channel id : set)
                samples.push_back(value(x, y, id));
    DataStorage::PixelPlane plane(set, type, {w, h}, {});
    // With a zero width or height there are no samples to copy, and the plane is returned as
    // constructed.
    if (w > 0 && h > 0)
        DataStorage::setData(plane, {0, 0, w, h}, samples.data(), unsigned(w * format.pixelSize), format);
    return plane;
}

class TestDocument
{
public:
    TestDocument(DataStorage::ColorSpace space, DataStorage::ChannelType type, int w, int h)
        : document(new DocumentData)
        , set(DataStorage::ChannelSet::standardChannels(space, true))
    {
        document->SetChannelSet(set);
        document->SetChannelType(type);
        document->SetSize({w, h});
        document->SetProfile(Document::FileFormat::StandardProfile(space));
    }

    // Blend channels of a new layer: the colour channels and Alpha, and Mask when it has one.
    DataStorage::ChannelSet blendChannels() const
    {
        // Works on a copy, so `set` itself keeps its channels. setMask adds Mask back for a layer
        // whose mask is enabled.
        DataStorage::ChannelSet blend = set;
        blend.removeChannel(DataStorage::Mask);
        return blend;
    }

    // Takes over a newly allocated layer; the caller must not delete it. The returned pointer
    // keeps the concrete type for further setup and does not own the layer, so use it only while
    // the document holds the layer. Insertion is at position 0 of the parent, so layers added
    // later to the same parent come before earlier ones in its list.
    template <class L>
    L* add(L* layer, const QString& name, unsigned parent = 0)
    {
        shared_ptr<Layer> holder(layer);
        layer->SetName(name);
        layer->SetBlendChannels(blendChannels());
        layer->SetCombiner(shared_ptr<Document::LayerCombiner>(new Document::LayerCombiner));
        document->internalAddLayer(holder, parent, 0, Document::InsertAtReference);
        return layer;
    }

    // On top of `parent`'s children.
    RasterLayer* raster(const QString& name, const DataStorage::PixelPlane& plane, Detail::PointT<int> offset = {0, 0},
                        unsigned parent = 0)
    {
        auto* layer = add(new RasterLayer, name, parent);
        // Each layer gets a PixelPlane object of its own, so one plane can be passed for several
        // layers.
        layer->SetPlane(SharedPtr<DataStorage::PixelPlane>(new DataStorage::PixelPlane(plane)));
        layer->SetOffset(offset);
        return layer;
    }

    LayerGroup* group(const QString& name, unsigned parent = 0) { return add(new LayerGroup, name, parent); }

    // Adds an Invert layer when `invert` is true, otherwise a Levels layer with the settings it is
    // constructed with.
    Document::AdjustLayer* adjustment(const QString& name, bool invert, unsigned parent = 0)
    {
        auto* layer = add(new Document::AdjustLayer, name, parent);
        if (invert)
            layer->SetAdjustment(shared_ptr<Document::Adjustment>(new Document::Adjustment_Invert));
        else
            layer->SetAdjustment(shared_ptr<Document::Adjustment>(new Document::Adjustment_Levels));
        return layer;
    }

    // The mask and its offset are stored either way; what enables the mask is Mask among the blend
    // channels. A layer fresh from add lacks that channel, so passing false leaves its mask
    // present but off.
    void setMask(Layer* layer, const DataStorage::DataChannel& mask, Detail::PointT<int> offset, bool enabled)
    {
        layer->SetMask(SharedPtr<DataStorage::DataChannel>(new DataStorage::DataChannel(mask)));
        layer->SetMaskOffset(offset);
        DataStorage::ChannelSet blend = layer->BlendChannels();
        if (enabled)
            blend.addChannel(DataStorage::Mask);
        layer->SetBlendChannels(blend);
    }

    // Gives a list of exactly one snapshot. `active` is read at the time of the call, so set it
    // beforehand.
    Document::snapshots_t snapshots() const
    {
        Document::snapshots_t s;
        Document::SnapshotInfo info;
        info.document = document;
        info.SetActiveLayers(active);
        s.list.push_back(info);
        return s;
    }

    shared_ptr<DocumentData> document;
    DataStorage::ChannelSet set;
    Document::ActiveLayers active;
};

} // namespace Nurvo::Test::Psd
