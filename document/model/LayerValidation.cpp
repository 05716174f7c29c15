// Layer::InitValidation: the steps every kind shares.
#include "document/model/Layer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"

namespace Nurvo::Document {

using DataStorage::ChannelSet;
using DataStorage::ColorSpace;

void Layer::InitValidation(const DocumentData* document, bool quick) const
{
    if (!document)
        return;
    // The method is const, yet it adjusts the layer through this writable pointer.
    Layer* self = writable();
    if (!quick || testStateBits(LayerMaskChanged)) {
        // A layer without a mask counts as placed. When refitMask fails the changed bit stays set,
        // so even a quick validation tries the refit again.
        const bool placed = !m_mask || self->refitMask(m_maskOffset, false, document->GetSize());
        if (placed)
            clearStateBits(LayerMaskChanged);
    }
    if (quick)
        return;

    const DataStorage::PixelPlane& plane = RasterPlane();
    if (!plane.profile() && document->GetProfile() && plane.channelCount() > 0 &&
        DataStorage::isCompatible(plane, document->GetProfile()))
        self->AdoptPlaneProfile(document->GetProfile());

    // The blend channels are worked out on a copy and stored once complete. If the colour spaces
    // differ and the layer has channels beyond Alpha and Mask, the document's set replaces the
    // layer's.
    const ChannelSet& documentChannels = document->GetChannelSet();
    ChannelSet channels = m_blendChannels;
    const bool hadMask = channels.contains(DataStorage::Mask);
    ChannelSet others = channels;
    others.removeChannel(DataStorage::Alpha);
    others.removeChannel(DataStorage::Mask);
    const ColorSpace layerSpace = channels.incompleteColorSpace();
    // A set of only Alpha and Mask suits every document.
    if (documentChannels.incompleteColorSpace() != layerSpace &&
        (layerSpace != DataStorage::ColorSpaceNone || !others.isEmpty()))
        channels = documentChannels;
    // Replacing the set may have dropped Mask, so a set that had it before gets it back if the
    // layer still has a mask, and loses it otherwise.
    if (hadMask) {
        if (m_mask)
            channels.addChannel(DataStorage::Mask);
        else
            channels.removeChannel(DataStorage::Mask);
    }
    channels.addChannel(DataStorage::Alpha);
    self->m_blendChannels = channels;

    // Both thumbnail caches are tagged under one hold of the cache mutex.
    std::lock_guard<std::recursive_mutex> guard(m_cacheMutex);
    const QString tag = genThumbnailTag(document, this);
    m_thumbnails.TagIfUntagged(tag);
    m_maskThumbnails.TagIfUntagged(tag);
}

} // namespace Nurvo::Document
