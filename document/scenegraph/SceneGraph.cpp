/*
 * Keeps a composite of a document's layers in a pyramid of levels and copies finished parts into a
 * second pyramid for display. BuildTree makes the nodes and InitCaches their caches; invalidations
 * mark areas and call schedule, which queues one Validate. Validate collects the dirty areas, then
 * runs EvalJob directly or on the worker, and SignalFromWorkThread updates the display and ends or
 * restarts the round. m_state orders this: 0 cleared, 1 no nodes, 2 nodes without caches, 3
 * validation due, 4 validated. Nodes and caches must not change while the worker composes.
 */
#include "document/scenegraph/SceneGraph.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"
#include "document/model/Selection.h"
#include "document/scenegraph/BaseNodeSG.h"
#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/GroupLayerSG.h"
#include "document/scenegraph/ImageViewportSG.h"

#include <QThread>

#include <cstdlib>

namespace Nurvo::Document::Detail {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

namespace {

constexpr int kTopLevelSize = 512;
constexpr int kTile = 64;

// Documents, layers and selections are counted objects: the scene graph keeps what it shows
// alive.
template <class T>
shared_ptr<T> holderOf(const T* object)
{
    return shared_ptr<T>(const_cast<T*>(object));
}

bool onTileGrid(const PointT<int>& p)
{
    return p.x % kTile == 0 && p.y % kTile == 0;
}

// Rounds down to a multiple of step for negative values too, where plain division would round
// towards zero: with step 64, 70 gives 64, -1 gives -64 and -65 gives -128.
int floorTo(int v, int step)
{
    return v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
}

// Grows the rectangle to whole tiles: x from 10 to 130 becomes 0 to 192, while an edge already on
// the grid, such as 128, stays. The result may reach past the image.
RectT<int> outwardToTiles(const RectT<int>& r)
{
    if (r.isEmpty())
        return r;
    return RectT<int>(floorTo(r.x0, kTile), floorTo(r.y0, kTile), floorTo(r.x1 + kTile - 1, kTile),
                      floorTo(r.y1 + kTile - 1, kTile));
}

tRegion<int> regionOf(const RectT<int>& r)
{
    tRegion<int> out;
    if (!r.isEmpty())
        out = r;
    return out;
}

void fillZero(PixelPlane& plane, const tRegion<int>& region)
{
    if (region.isEmpty())
        return;
    for (Channel c : plane.channelSet(DataStorage::FilterAll))
        if (DataChannel* channel = plane.channelReadWrite(c))
            for (const RectT<int>& r : region)
                channel->fillRect(r, nullptr);
}

// A channel of the pyramid's base level that the caller may write: a new object sharing the
// tiles, handed back with FastUpdate.
SmartPtr<DataChannel> writableCopy(const DataStorage::DataPyramid& pyramid, Channel c)
{
    const DataChannel* current = pyramid.channelReadOnly(c);
    return SmartPtr<DataChannel>(current ? new DataChannel(*current) : nullptr);
}

// The area of `old` outside `now`.
tRegion<int> outside(const RectT<int>& old, const RectT<int>& now)
{
    tRegion<int> gone = regionOf(old);
    if (!now.isEmpty())
        gone.Exclude(now);
    return gone;
}

// Copies `source` (document coordinates at `offset`) into channel c of the pyramid's base over
// `dirty`, after clearing the part of `oldBounds` outside `newBounds`; the area is clipped to
// the new bounds and, when `align`, snapped to the tile grid so that whole tiles are shared.
void recopy(DataStorage::DataPyramid& pyramid, Channel c, tRegion<int>& dirty, const RectT<int>& oldBounds,
            const RectT<int>& newBounds, const DataChannel* source, const PointT<int>& offset, bool align)
{
    SmartPtr<DataChannel> out = writableCopy(pyramid, c);
    if (!out)
        return;
    const RectT<int> whole(out->size());
    tRegion<int> changed;
    const tRegion<int> gone = outside(oldBounds, newBounds);
    for (const RectT<int>& r : gone)
        out->fillRect(r, nullptr);
    changed |= gone;
    dirty.ClipTo(newBounds.isEmpty() ? RectT<int>() : newBounds);
    if (align)
        dirty.AlignTo(kTile, true);
    // Aligning can push the region past the image edge: in an image 1000 wide a tile ends at 1024,
    // so it is cut again.
    dirty.ClipTo(whole);
    if (source && !dirty.isEmpty()) {
        tRegion<int> inside = dirty;
        inside.ClipTo(RectT<int>(offset, source->size()));
        // What the source does not cover inside the bounds' tiles is empty.
        tRegion<int> rest = dirty;
        for (const RectT<int>& r : inside)
            rest.Exclude(r);
        for (const RectT<int>& r : rest)
            out->fillRect(r, nullptr);
        DataStorage::copy(*out, inside, *source, offset);
    }
    changed |= dirty;
    // The caller's region is emptied here, once its area has been handled; after the early return
    // above it is kept for the next call.
    dirty.clear();
    if (!changed.isEmpty())
        pyramid.FastUpdate(c, *out, changed);
}

} // namespace

cSceneGraph::cSceneGraph(QObject* parent) : QObject(parent)
{
    // Queued, so Validate runs when control is back in the event loop: several invalidations made
    // in a row lead to one validation.
    connect(this, SIGNAL(DeferredValidate()), this, SLOT(Validate()), Qt::QueuedConnection);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), false, QThread::NormalPriority);
}

cSceneGraph::~cSceneGraph()
{
    disconnect(this, nullptr, this, nullptr);
    // The worker calls into this object: it has to be gone before the members are.
    StopJobContext();
    m_thumbnails.clear();
    m_nodes.clear();
}

RectT<int> cSceneGraph::documentRect() const
{
    return m_document ? RectT<int>(m_document->GetSize()) : RectT<int>();
}

cBaseNodeSG* cSceneGraph::LayerNode(unsigned id) const
{
    for (const auto& node : m_nodes)
        if (cBaseNodeSG* found = node ? node->LayerNode(id) : nullptr)
            return found;
    return nullptr;
}

void cSceneGraph::SetEnableJobContext(bool enable)
{
    // The value 1 makes EvalJob stop without a final report; it is raised before the context is
    // disabled so that a running pass can end early.
    m_stopFlags.store(enable ? 0 : 1);
    WorkJobContext::SetEnableJobContext(enable);
}

void cSceneGraph::Clear()
{
    // The worker is disabled before the nodes go, since EvalJob walks them. State 0 makes the next
    // BuildTree build nodes whatever mode it is given.
    SetEnableJobContext(false);
    m_state = 0;
    m_root = nullptr;
    m_document = shared_ptr<DocumentData>();
    m_nodes.clear();
    m_jobLevel = 0;
    m_runLevel = 0;
    m_validatedDocument = nullptr;
    m_validatedRoot = nullptr;
    m_requestedLevel = -1;
    m_priorityRect = RectT<int>();
    m_stopFlags.store(0);
}

void cSceneGraph::UpdateDocumentPtr(const shared_ptr<DocumentData>& document)
{
    m_document = document;
}

// ---------------------------------------------------------------------------------------------
// Building

unsigned cSceneGraph::BuildTree(const shared_ptr<DocumentData>& document, unsigned selectionId,
                                const ActiveLayers& active, int mode)
{
    // Dropping m_root defeats the shortcut further down, as a document that gets there has a root
    // group. The bit is then removed so that the plain mode can be compared.
    if (mode & SGBuildForce) {
        m_root = nullptr;
        mode &= ~SGBuildForce;
    }
    if (mode != SGBuildNodes && m_state < 2)
        mode = SGBuildNodes;
    if (!document || !document->RootGroup()) {
        Clear();
        return 0;
    }
    unsigned flags = 0;
    m_document = document;
    // Only a single active layer counts: with none or several the id is 0, which stands for no
    // layer.
    const unsigned activeId = active.ids.size() == 1 ? active.ids.front() : 0;
    const shared_ptr<Layer> activeLayer = activeId ? document->GetLayer(activeId) : shared_ptr<Layer>();
    const shared_ptr<Selection> selection = document->GetSelection(selectionId, false);
    const PixelFormat format(document->GetChannelSet(), document->GetChannelType());

    const bool sameLayout = m_cacheLevels > 0 && m_cacheSize == document->GetSize() && m_cacheFormat == format
                         && m_cacheProfile == document->GetProfile();
    // The short way: the same root group over caches of the same layout leaves only the selection
    // and the active layer to take over, and the nodes stay as they are.
    if (m_root == document->RootGroup().get() && m_state > 2 && sameLayout) {
        if (selection != m_selection || selectionId != m_selectionId) {
            if (m_drawMode == SGDrawSelection) {
                flags |= SetActiveSelection(selection.get());
            } else {
                const shared_ptr<Selection> previous = m_selection;
                const unsigned previousId = m_selectionId;
                m_selection = selection;
                m_selectionId = selectionId;
                flags |= InitSelection(previous, previousId);
                schedule();
            }
        }
        if (activeLayer != m_activeLayer) {
            m_activePart = active.activePart;
            if (m_drawMode == SGDrawLayerExtra) {
                flags |= SetActiveLayer(activeLayer.get(), active.activePart);
            } else {
                m_activeLayer = activeLayer;
                m_activeLayerId = activeId;
            }
        }
        return flags;
    }

    m_root = document->RootGroup().get();
    // Tested before m_activeLayer is overwritten below; another layer's mask or alpha shares
    // nothing with the one in the extra pyramid, so all of it is due.
    if (m_drawMode == SGDrawLayerExtra && activeLayer != m_activeLayer)
        m_extraDirty = documentRect();
    m_activeLayerId = activeId;
    m_activeLayer = activeLayer;
    m_activePart = active.activePart;
    {
        const shared_ptr<Selection> previous = m_selection;
        const unsigned previousId = m_selectionId;
        m_selection = selection;
        m_selectionId = selectionId;
        flags |= InitSelection(previous, previousId);
    }
    if (!m_selectionDirty.isEmpty() && m_state == 4)
        m_state = 3;

    NodeList old;
    bool fresh = false;
    if (mode == SGBuildNodes) {
        NodeList built;
        built.reserve(m_nodes.size());
        BuildSceneGraph visitor(&built);
        document->RootGroup()->Accept(&visitor);
        // The visitor filled a separate list, so the worker could go on until here. It has to stop
        // before the node list is swapped under it.
        SetEnableJobContext(false);
        if (built.empty()) {
            m_nodes.clear();
            m_state = 1;
            return flags;
        }
        // The replaced nodes end up in old and stay alive until InitCaches has moved what it can
        // into their successors.
        old.swap(m_nodes);
        m_nodes.swap(built);
        fresh = true;
        if (m_state <= 2)
            m_state = 2;
        else if (m_state == 4)
            m_state = 3;
    } else if (mode == SGBuildReinitPtrs) {
        for (const auto& node : m_nodes)
            if (node)
                node->ReinitLayerPtrs(document.get());
    } else if (mode == SGBuildCaches) {
        SetEnableJobContext(false);
    }
    flags |= InitCaches(format, document->GetSize(), document->GetProfile(), fresh ? &old : &m_nodes, !fresh);
    return flags;
}

unsigned cSceneGraph::InitCaches(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                                 NodeList* old, bool current)
{
    if (m_state < 2)
        return 0;
    // Read before m_cacheFormat changes: the same channel set keeps the caller's choice of working
    // channels, another one falls back to all channels of the new format.
    const ChannelSet working = format.channels() == m_cacheFormat.channels() ? m_workingChannels : format.channels();
    // The nodes' caches change below: the worker must not be composing them.
    SetEnableJobContext(false);
    // The composite pyramid survives when size and format agree. What the nodes then get as old
    // decides how much is recomputed: nothing, themselves, or their counterparts from the replaced
    // list.
    if (m_cacheLevels > 0 && m_cacheSize == size && m_cacheFormat == format) {
        if (m_cacheProfile != profile) {
            m_cache.setProfile(profile);
            m_cacheProfile = profile;
        }
        m_state = 3;
        if (!old || old->empty()) {
            for (const auto& node : m_nodes)
                if (node)
                    node->InitCache(format, size, profile, nullptr, PointT<int>());
        } else if (current) {
            for (const auto& node : m_nodes)
                if (node)
                    node->InitCache(format, size, profile, node.get(), PointT<int>());
        } else if (cGroupLayerSG::InitChildCaches(m_nodes, format, size, profile, old)) {
            // A new order changes what lies below every node.
            m_cache.InvalidateData(format.channels());
        }
    } else {
        // Another size or format leaves nothing to reuse: the pyramid is new, its content bounds
        // are empty, and the nodes start without a predecessor.
        m_cache = DataStorage::PyramidPP(format, size, profile, kTopLevelSize);
        m_cacheFormat = format;
        m_cacheSize = size;
        m_cacheProfile = profile;
        m_cacheLevels = int(m_cache.levels().size());
        m_contentBounds.assign(std::size_t(m_cacheLevels), RectT<int>());
        m_state = 3;
        for (const auto& node : m_nodes)
            if (node)
                node->InitCache(format, size, profile, nullptr, PointT<int>());
        m_cache.InvalidateData(format.channels());
    }
    unsigned flags = 0;
    if (internalSetWorkingChannels(working))
        flags |= SGChangedDrawMode;
    schedule();
    return flags;
}

// ---------------------------------------------------------------------------------------------
// Selection, working channels and draw modes

unsigned cSceneGraph::InitSelection(const shared_ptr<Selection>& previous, unsigned previousId)
{
    if (!m_selection)
        return previous ? unsigned(SGChangedSelection) : 0u;
    const SizeT<int> size = m_document ? m_document->GetSize() : SizeT<int>();
    const Selection* prev = previous.get();
    // A rebuilt pyramid holds nothing of the old selection. With prev cleared,
    // RestoreSelectionDirty marks the whole document instead of a difference.
    if (m_selectionPyramid.levelCount() == 0 || m_selectionPyramid.level(0).size() != size) {
        m_selectionPyramid.Init(size, PixelFormat(ChannelSet{Channel::Selection}, DataStorage::TypeU8), {}, {}, false);
        m_selectionBounds = RectT<int>();
        prev = nullptr;
    }
    if (previousId != m_selectionId)
        prev = nullptr;
    RestoreSelectionDirty(prev);
    return prev ? 0u : unsigned(SGChangedSelection);
}

void cSceneGraph::RestoreSelectionDirty(const Selection* previous)
{
    if (!m_selection)
        return;
    const auto& now = m_selection->Raster();
    const bool sameOffset = previous && previous->Offset() == m_selection->Offset();
    // A moved selection may keep its raster object: only the offset tells that it moved.
    if (sameOffset && previous->Raster() == now)
        return;
    // Equal offsets let the rasters be compared in their own coordinates. At offset (100, 50) a
    // difference at (3, 4) is marked at (103, 54) of the document.
    if (sameOffset && previous->Raster() && now) {
        tRegion<int> diff;
        now->fastAddDifferences(*previous->Raster(), diff);
        diff = diff.translated(m_selection->Offset());
        diff.ClipTo(documentRect());
        m_selectionDirty |= diff;
        return;
    }
    m_selectionDirty |= regionOf(documentRect());
}

bool cSceneGraph::internalSetWorkingChannels(const ChannelSet& requested)
{
    const ChannelSet composite = m_cacheFormat.channels();
    // Any colour channel means the composite is drawn, whatever extra channels come with it;
    // without colour exactly one extra channel has to pick what is shown. A refused request leaves
    // the members untouched.
    const ChannelSet colour = requested.filter(DataStorage::FilterColor);
    const ChannelSet extra = requested.filter(DataStorage::FilterSpecial);
    ChannelSet set = requested;
    int mode = SGDrawComposite;
    if (!colour.isEmpty()) {
        const auto have = composite.filter(DataStorage::FilterColor).colorSpace();
        const auto want = colour.incompleteColorSpace();
        if (have != want) {
            qCritical("Set working channels from different color space ( old: %d, new: %d)\n", int(have), int(want));
            return false;
        }
    } else {
        if (extra.count() > 1) {
            qCritical("Working extra channels must be one\n");
            return false;
        }
        if (extra.isEmpty()) {
            qCritical("Set empty working channels\n");
            return false;
        }
        // The channel alone is not enough: there must be a selection raster, a mask or a raster
        // layer to show. Otherwise the request turns into the full composite, so the caller may
        // get other channels than it asked for.
        const Channel c = extra.first();
        const Layer* layer = m_activeLayer.get();
        if (c == Channel::Selection && m_selection && m_selection->Raster())
            mode = SGDrawSelection;
        else if (c == Channel::Mask && layer && layer->Mask())
            mode = SGDrawLayerExtra;
        else if (c == Channel::Alpha && layer && (layer->KindFlags() & KindRasterLayer))
            mode = SGDrawLayerExtra;
        else
            set = composite;
    }
    const bool changed = set != m_workingChannels || mode != m_drawMode;
    m_workingChannels = set;
    m_drawMode = mode;
    if (mode == SGDrawComposite) {
        m_extraDirty.clear();
    } else {
        PrepareExtraPyramid();
        if (changed)
            m_extraDirty = documentRect();
    }
    return changed;
}

void cSceneGraph::PrepareExtraPyramid()
{
    // One 8-bit Alpha channel serves for selection, mask and layer alpha alike; which of them it
    // holds follows from the draw mode. It is rebuilt only for another size.
    const SizeT<int> size = m_document ? m_document->GetSize() : SizeT<int>();
    const PixelFormat format(ChannelSet{Channel::Alpha}, DataStorage::TypeU8);
    if (m_extraPyramid.levelCount() > 0 && m_extraPyramid.level(0).size() == size
        && m_extraPyramid.level(0).pixelFormat(DataStorage::FilterAll) == format)
        return;
    m_extraPyramid.Init(size, format, {}, {}, false);
    m_extraBounds = RectT<int>();
}

bool cSceneGraph::SetWorkingChannels(const ChannelSet& channels)
{
    if (channels == m_workingChannels)
        return false;
    const bool changed = internalSetWorkingChannels(channels);
    if (changed)
        schedule();
    return changed;
}

// Makes the layer the active one and, while a mask or alpha is being drawn, either redraws it from
// the new layer or returns to the composite. The answer is SGChangedDrawMode only when that return
// happened.
unsigned cSceneGraph::SetActiveLayer(const Layer* layer, int maskPart)
{
    const shared_ptr<Layer> held = holderOf(layer);
    if (held != m_activeLayer) {
        m_activeLayer = held;
        m_activeLayerId = layer ? layer->Id() : 0;
    }
    m_activePart = maskPart;
    if (m_drawMode != SGDrawLayerExtra)
        return 0;
    const bool mask = m_workingChannels.contains(Channel::Mask);
    const bool qualifies = layer && LayerNode(layer->Id())
                        && ((mask && maskPart != 0 && layer->Mask())
                            || (!mask && m_workingChannels.contains(Channel::Alpha)
                                && (layer->KindFlags() & KindRasterLayer)));
    if (qualifies) {
        m_extraDirty = documentRect();
        schedule();
        return 0;
    }
    if (!internalSetWorkingChannels(m_cacheFormat.channels()))
        return 0;
    if (m_state == 3)
        schedule();
    return SGChangedDrawMode;
}

unsigned cSceneGraph::SetActiveSelection(const Selection* selection)
{
    const shared_ptr<Selection> held = holderOf(selection);
    const unsigned id = selection ? selection->Id() : 0;
    const shared_ptr<Selection> previous = m_selection;
    if (id == m_selectionId) {
        m_selection = held;
        RestoreSelectionDirty(previous.get());
        schedule();
        return 0;
    }
    const unsigned previousId = m_selectionId;
    m_selection = held;
    m_selectionId = id;
    unsigned flags = 0;
    // Nothing is left to draw in selection mode without a raster, so the composite comes back.
    if (m_drawMode == SGDrawSelection && !(selection && selection->Raster())) {
        if (previous && !selection)
            flags |= SGChangedSelection;
        if (internalSetWorkingChannels(m_cacheFormat.channels())) {
            flags |= SGChangedDrawMode;
            if (m_state == 3)
                schedule();
        }
        return flags;
    }
    flags |= InitSelection(previous, previousId);
    schedule();
    return flags;
}

int cSceneGraph::DrawExtraMode() const
{
    if (m_drawMode == SGDrawSelection)
        return DrawExtraSelection;
    if (m_drawMode == SGDrawLayerExtra && m_workingChannels.contains(Channel::Mask))
        return DrawExtraMask;
    // Also the answer in composite mode, so it has a meaning only while an extra mode is drawn.
    return DrawExtraAlpha;
}

// ---------------------------------------------------------------------------------------------
// Invalidation

void cSceneGraph::schedule()
{
    // One pending validation covers all marks made until it runs, and a counted restart leads to
    // one when the job ends, so nothing more is queued in these cases. Below state 3 there are no
    // caches to validate.
    if (m_state < 3 || m_validationQueued || m_restartCount.load() != 0)
        return;
    if (m_async && JobInProcessing() && jobPending()) {
        // A running job is not joined by new marks: the restart count makes SignalFromWorkThread
        // queue a validation at its end. The value 2 stops a job of several passes early, while a
        // single pass is left to finish.
        m_restartCount.fetch_add(1);
        if (m_multiPass.load())
            m_stopFlags.fetch_or(2);
        return;
    }
    m_state = 3;
    m_validationQueued = true;
    emit DeferredValidate();
}

void cSceneGraph::InvalidateSelection(unsigned id)
{
    InvalidateSelection(id, regionOf(documentRect()));
}

void cSceneGraph::InvalidateSelection(unsigned id, const tRegion<int>& region)
{
    // Marks for a selection other than the active one are dropped; it is taken in whole once it
    // becomes the active one.
    if (id != m_selectionId || !m_selection || m_state < 3 || region.isEmpty())
        return;
    m_selectionDirty |= region;
    schedule();
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels)
{
    if (m_state < 3 || channels.isEmpty())
        return;
    if (cBaseNodeSG* node = LayerNode(id)) {
        node->Invalidate(channels, documentRect());
        schedule();
    }
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels, const tRegion<int>& region)
{
    if (m_state < 3 || channels.isEmpty() || region.isEmpty())
        return;
    if (cBaseNodeSG* node = LayerNode(id)) {
        node->Invalidate(channels, region);
        schedule();
    }
}

void cSceneGraph::InvalidateLayerEffects(unsigned id, int stage, const ChannelSet& channels)
{
    if (m_state < 3 || channels.isEmpty())
        return;
    if (cBaseNodeSG* node = LayerNode(id)) {
        node->Invalidate(channels, stage);
        schedule();
    }
}

// ---------------------------------------------------------------------------------------------
// Pointers and thumbnails

void cSceneGraph::UpdateLayersPtr(unsigned id, const Layer* layer, bool parents,
                                  const shared_ptr<DocumentData>& document, int thumbnailFlags)
{
    if (m_state <= 1 || !document)
        return;
    m_document = document;
    if (parents) {
        std::vector<const LayerGroup*> chain;
        document->GetParentsToLayer(id, chain, true);
        const Layer* current = layer;
        unsigned currentId = id;
        std::size_t next = 0;
        // Walks from the layer up through its groups, giving each node the new object. A node that
        // already has it ends the walk, on the footing that the groups above it are up to date as
        // well; an id without a node ends it too.
        while (current) {
            cBaseNodeSG* node = LayerNode(currentId);
            if (!node || node->currentLayer.get() == current)
                break;
            node->currentLayer = holderOf(current);
            if (next >= chain.size())
                break;
            current = chain[next++];
            currentId = current ? current->Id() : 0;
        }
        if (id == m_activeLayerId)
            m_activeLayer = holderOf(layer);
        if (thumbnailFlags < 1) {
            m_root = nullptr;
        } else {
            // m_root follows the new root group so that BuildTree's shortcut still matches; a null
            // m_root stays null, as a rebuild is already asked for.
            if (m_root)
                m_root = document->RootGroup().get();
            return;
        }
    } else {
        if (thumbnailFlags > 0)
            return;
        m_root = nullptr;
    }
    requestThumbnails(id, thumbnailFlags, document.get());
}

void cSceneGraph::requestThumbnails(unsigned id, int flags, const DocumentData* document)
{
    // The sign is dropped and the bits tell what is wanted: -6 asks for the layer and its mask, -2
    // for the layer, and 0 or -1 for the composite alone, listed as layer 0.
    const int bits = std::abs(flags);
    if (bits & 2)
        AddThumbnailInfo(ThumbnailLayer, document, id);
    if (bits & 4)
        AddThumbnailInfo(ThumbnailMask, document, id);
    if (!(bits & 6))
        AddThumbnailInfo(ThumbnailLayer, document, 0);
}

void cSceneGraph::UpdateSelectionPtr(unsigned id, const Selection* selection, bool changed,
                                     const shared_ptr<DocumentData>& document, int thumbnailFlag)
{
    if (!changed || id != m_selectionId)
        return;
    m_document = document;
    m_selection = holderOf(selection);
    if (thumbnailFlag == 0)
        AddThumbnailInfo(ThumbnailSelection, document.get(), id);
}

void cSceneGraph::UpdateInitLayerPtr()
{
    for (const auto& node : m_nodes)
        if (node)
            node->UpdateInitLayerPtr();
}

void cSceneGraph::GenLayersThumbnail(const DocumentData* document, unsigned id, int flags)
{
    if (flags <= 0)
        requestThumbnails(id, flags, document);
}

void cSceneGraph::GenOthersThumbnail(eThumbnailType, const DocumentData* document, unsigned id)
{
    AddThumbnailInfo(ThumbnailSelection, document, id);
}

// Keeps the list free of repeats. With an empty list a request for layer 5 adds the composite, id
// 0, and layer 5; a request for the mask of layer 5 after that adds one entry more.
void cSceneGraph::AddThumbnailInfo(eThumbnailType type, const DocumentData* document, unsigned id)
{
    const auto has = [&](eThumbnailType t, unsigned i) {
        for (const sThumbnailInfo& e : m_thumbnails)
            if (e.type == t && e.document.get() == document && e.id == i)
                return true;
        return false;
    };
    if (has(type, id))
        return;
    if (type == ThumbnailLayer || type == ThumbnailMask) {
        // The composite's thumbnail shows every layer change too.
        if (!has(ThumbnailLayer, 0))
            m_thumbnails.push_back({ThumbnailLayer, holderOf(document), 0});
        if (id == 0)
            return;
    }
    m_thumbnails.push_back({type, holderOf(document), id});
}

// ---------------------------------------------------------------------------------------------
// Validation

bool cSceneGraph::displayMatches() const
{
    // While the display differs in size, format or profile, nothing can be updated in part:
    // Validate then works synchronously at level 0, and the result replaces the display.
    if (m_display.levelCount() == 0 || m_cacheLevels == 0)
        return false;
    const auto& level0 = m_display.level(0);
    return level0.size() == m_cacheSize
        && level0.pixelFormat(DataStorage::FilterColor | DataStorage::FilterSpecial) == m_cacheFormat
        && m_display.profile() == m_cacheProfile;
}

int cSceneGraph::levelForZoom() const
{
    if (!m_imageViewport || m_cacheLevels == 0)
        return 0;
    double scale = m_imageViewport->ImageZoom();
    return m_cache.GetLevelForScale(scale);
}

RectT<int> cSceneGraph::priorityRect() const
{
    if (!m_imageViewport)
        return RectT<int>();
    const RectT<int> view = m_imageViewport->ImageViewRect() & RectT<int>(m_cacheSize);
    const long long area = (long long)view.width() * view.height();
    const long long whole = (long long)m_cacheSize.width * m_cacheSize.height;
    // A view of more than half the image gets no pass of its own. In an image of 1000 by 1000 a
    // view of 600 by 900 gives no priority, one of 500 by 1000 still does.
    if (view.isEmpty() || area * 2 > whole)
        return RectT<int>();
    return outwardToTiles(view);
}

void cSceneGraph::Validate(int syncMode)
{
    if (m_state < 3)
        return;
    m_validationQueued = false;
    const bool matches = displayMatches();
    // The worker is used only when there is a display to update in part and a viewport to take the
    // level from; otherwise the call finishes the work before it returns.
    const bool allowed = syncMode == SGValidateAsync && matches && m_imageViewport;
    if (m_state == 4) {
        // Validated data is enough unless a restart is waiting or a synchronous caller finds the
        // display on a coarser level than 0.
        if (!((!allowed && m_display.levelCount() > 0 && m_display.baseLevel() != 0) || m_restartCount.load() != 0))
            return;
        m_state = 3;
    }
    if (m_async) {
        // A synchronous run composes into the same caches as the worker, so the worker is disabled
        // first. Its waiting restarts are dropped because the marks behind them are collected
        // below.
        if (!allowed && JobInProcessing()) {
            SetEnableJobContext(false);
            m_restartCount.store(0);
        } else if (JobInProcessing() && jobPending()) {
            m_restartCount.fetch_add(1);
            if (m_multiPass.load())
                m_stopFlags.fetch_or(2);
            return;
        }
    }
    m_async = allowed;

    // Nodes are asked in composition order and share one set, so a node meets the changes already
    // reported below it. This finishes before the job starts, as EvalJob reads the levels being
    // marked here.
    ChannelsDirty collected;
    for (const auto& node : m_nodes)
        if (node)
            node->CollectDirty(collected, true);
    m_cache.InvalidateData(collected);

    // The selection first: in selection mode the extra pyramid is copied from it.
    updateSelectionPyramid();
    updateExtraPyramid();

    if (m_async) {
        startJob();
        return;
    }
    // Synchronously, on this thread.
    m_runLevel = (syncMode == SGValidateFull || !matches || !m_imageViewport) ? 0 : levelForZoom();
    // Sets by hand what DoFillJobData and PrepareJobData set for the worker. A clean level gives 0
    // passes; EvalJob then only reports, which still ends in Validated unless a restart is
    // waiting.
    m_requestedLevel = -1;
    m_runPriority = RectT<int>();
    m_stopFlags.store(0);
    m_jobDocument = m_document;
    m_multiPass.store(false);
    m_passCount.store(m_cache.levels()[std::size_t(m_runLevel)].dirty().channels.isEmpty() ? 0 : 1);
    m_runFill = m_fillCount.load();
    m_runSync = true;
    EvalJob();
    m_runSync = false;
}

void cSceneGraph::updateSelectionPyramid()
{
    if (!m_selection || m_selectionDirty.isEmpty() || m_selectionPyramid.levelCount() == 0)
        return;
    // Taken over before recopy empties the selection's own region.
    if (m_drawMode == SGDrawSelection)
        m_extraDirty |= m_selectionDirty;
    const PointT<int> offset = m_selection->Offset();
    RectT<int> bounds = m_selection->OpacityBounds().translated(offset.x, offset.y);
    if (!bounds.isEmpty())
        bounds &= RectT<int>(m_selectionPyramid.level(0).size());
    // Tiles can be shared only if the raster's tiles fall on the document's grid: offset (64,
    // -128) does, (10, 0) does not.
    recopy(m_selectionPyramid, Channel::Selection, m_selectionDirty, m_selectionBounds, bounds,
           m_selection->Raster().get(), offset, onTileGrid(offset));
    m_selectionBounds = bounds;
}

void cSceneGraph::updateExtraPyramid()
{
    if (m_drawMode != SGDrawSelection && m_drawMode != SGDrawLayerExtra)
        return;
    const DataChannel* source = nullptr;
    RectT<int> bounds;
    if (m_drawMode == SGDrawSelection) {
        source = m_selectionPyramid.channelReadOnly(Channel::Selection);
        bounds = m_selectionBounds;
    } else {
        cBaseNodeSG* node = LayerNode(m_activeLayerId);
        if (!node)
            return;
        const bool mask = m_workingChannels.contains(Channel::Mask);
        const Channel c = mask ? Channel::Mask : Channel::Alpha;
        const DataStorage::PyramidScaledPP& pyramid = mask ? node->maskSource : node->dataSource;
        bounds = mask ? node->maskBounds : node->dataBounds;
        if (!pyramid.levels().empty()) {
            const auto& level0 = pyramid.levels().front();
            // The source level may still have marks that no Compose has dealt with, so the changed
            // area is validated before the copy reads it.
            const tRegion<int> changed = level0.dirty()[c];
            m_extraDirty |= changed;
            if (!changed.isEmpty())
                level0.ValidateData(changed, c, true);
            source = level0.plane().channelReadOnly(c);
        }
    }
    if (m_extraDirty.isEmpty())
        return;
    recopy(m_extraPyramid, Channel::Alpha, m_extraDirty, m_extraBounds, bounds, source, PointT<int>(), true);
    m_extraBounds = bounds;
}

void cSceneGraph::DoFillJobData(const void*)
{
    m_jobDocument = m_document;
    if (m_requestedLevel >= 0) {
        m_jobLevel = m_requestedLevel;
        m_requestedLevel = -1;
    } else {
        m_jobLevel = levelForZoom();
    }
    m_priorityRect = priorityRect();
    m_multiPass.store(false);
    const bool dirty = !m_cache.levels()[std::size_t(m_jobLevel)].dirty().channels.isEmpty();
    // A dirty level and a priority area give 2 passes, the visible part and then the rest. With
    // either alone it is 1, with neither 0.
    m_passCount.store((dirty ? 1 : 0) + (m_priorityRect.isEmpty() ? 0 : 1));
    // Lets EvalJob see at its end that newer data was handed over while it ran.
    m_fillCount.fetch_add(1);
    m_stopFlags.store(0);
}

bool cSceneGraph::PrepareJobData()
{
    // -1 marks a round that has ended or was aborted. Otherwise the job data is copied, so that
    // EvalJob works on values that a later fill does not change.
    if (m_passCount.load() == -1)
        return false;
    m_runLevel = m_jobLevel;
    m_runPriority = m_priorityRect;
    m_runFill = m_fillCount.load();
    return true;
}

void cSceneGraph::publishJobDirty(int level)
{
    // The worker changes the levels' marks as it goes. ViewportPanned reads this copy under the
    // lock instead of the level itself.
    std::lock_guard<std::mutex> lock(m_publishedMutex);
    m_publishedLevel = level;
    m_publishedDirty = m_cache.levels()[std::size_t(level)].dirty().TotalDirty();
}

void cSceneGraph::report(int pass, const void* data)
{
    if (m_runSync)
        SignalFromWorkThread(pass, data);
    else
        SendSignalToGUI(pass, data);
}

void cSceneGraph::EvalJob()
{
    const int L = m_runLevel;
    if (L < 0 || L >= int(m_cache.levels().size()))
        return;
    DataStorage::PyramidLevelPP& level = m_cache.levels()[std::size_t(L)];
    int passes = m_passCount.load();
    int n = 0;
    m_multiPass.store(passes > 1);
    publishJobDirty(L);
    bool nodeStopped = false;
    // n counts finished passes: a pass that is stopped leaves the loop before n is raised. Any
    // stop flag ends the loop between passes.
    while (passes >= 1 && n < passes && m_stopFlags.load() == 0) {
        if (!level.dirty().channels.isEmpty()) {
            ChannelsDirty D = level.dirty();
            tRegion<int> all = D.TotalDirty();
            // Clearing wipes every channel of the plane, so a mark on one channel makes all of
            // them due over the whole dirty area.
            D.Include(level.plane().channelSet(DataStorage::FilterAll), all);
            // W is what this pass finishes and D what it draws. With a priority area W is cut to
            // it, while D also takes the margin that effects need around it; the margin keeps its
            // marks and is drawn again later.
            ChannelsDirty W = D;
            if (!m_runPriority.isEmpty()) {
                const RectT<int> wanted = cBaseNodeSG::LevelRect(m_runPriority, L);
                W.ClipTo(wanted);
                RectT<int> enlarged = wanted;
                for (const auto& node : m_nodes)
                    if (node) {
                        RectT<int> grown = enlarged;
                        node->ExpandEffectSourceBounds(L, wanted, grown);
                        enlarged = grown;
                    }
                enlarged &= RectT<int>(level.plane().size());
                D.ClipTo(enlarged);
                all.ClipTo(enlarged);
                m_runPriority = RectT<int>();
            }
            if (!all.isEmpty()) {
                RectT<int>& content = m_contentBounds[std::size_t(L)];
                tRegion<int> clear = all;
                // Outside the bounds drawn so far the plane is already empty, so only the part
                // inside them is cleared.
                clear.ClipTo(content.isEmpty() ? RectT<int>() : content);
                fillZero(level.plane(), clear);
                RectT<int> fresh;
                for (const auto& node : m_nodes) {
                    m_nodeStop = m_stopFlags.load();
                    if (m_nodeStop)
                        break;
                    if (node)
                        node->Compose(level, D, fresh, m_nodeStop, m_buffers);
                    // A node that stopped on its own word left its part due: the pass is not
                    // complete and must not be settled.
                    if (m_nodeStop)
                        nodeStopped = true;
                }
                if (m_stopFlags.load() == 0 && !nodeStopped) {
                    if (fresh != content) {
                        fillZero(level.plane(), outside(content, fresh));
                        content = fresh;
                    }
                } else {
                    // A stopped pass may have drawn anywhere in its area, outside the content
                    // too (a layer that moved there): the next pass clears it before drawing.
                    content |= all.BoundsBox();
                }
            }
            if (m_stopFlags.load() != 0 || nodeStopped)
                break;
            cBaseNodeSG::SettlePyramidLevel(m_cache, L, W);
            publishJobDirty(L);
            // The display gets D, margin included, since those pixels were replaced as well.
            m_passRecord = D;
            report(n + 1, &m_passRecord);
            if (m_passCount.load() == -1)
                break;
        }
        passes = m_passCount.load();
        m_multiPass.store(passes > 1);
        ++n;
    }
    m_multiPass.store(false);
    // What a node left due is composed by the validation that follows.
    if (nodeStopped)
        m_restartCount.fetch_add(1);
    const int stop = m_stopFlags.load();
    // A job that ends after newer job data was handed over leaves that job's count alone.
    if (m_runFill == m_fillCount.load() && m_passCount.load() != -1) {
        if (stop & 1) {
            m_passCount.store(-1);
        } else {
            // With the count set to the finished passes the report matches it and closes the
            // round, even when only 1 of 2 was done.
            m_passCount.store(n);
            report(n, nullptr);
        }
    }
    // An aborted job keeps its restarts: they make the end of the job queue the validation that
    // takes in the changes. Only a disabled job forgets them; whoever disabled it sets up anew.
    if (stop & 1)
        m_restartCount.store(0);
}

void cSceneGraph::SignalFromWorkThread(int pass, const void* userData)
{
    const int L = m_runLevel;
    const PixelPlane& plane = m_cache.levels()[std::size_t(L)].plane();
    if (userData) {
        const auto& record = *static_cast<const ChannelsDirty*>(userData);
        if (!displayMatches()) {
            m_display = plane;
        } else {
            if (m_display.baseLevel() != L)
                m_display.SetBaseLevel(L, false);
            if (!record.channels.isEmpty())
                m_display.FastUpdate(plane, record.TotalDirty());
        }
    }
    // Only the report whose number equals the pass count closes the round. Of 2 passes the first
    // merely updates the display; after the second the count is -1, so a later report with number
    // 2 falls out here.
    if (pass != m_passCount.load())
        return;
    if (pass == 0 && displayMatches()) {
        // Nothing was due on level L, so no pass has copied it. A display on a finer level that
        // has marks, or on a coarser level than L, is switched to L and filled whole; from a clean
        // finer level it only changes its base level.
        const int base = m_display.baseLevel();
        const bool baseDirty = base < m_cacheLevels && !m_cache.levels()[std::size_t(base)].dirty().channels.isEmpty();
        if ((base < L && baseDirty) || L < base) {
            m_display.SetBaseLevel(L, false);
            m_display.FastUpdate(plane, regionOf(RectT<int>(plane.size())));
        } else if (base < L) {
            m_display.SetBaseLevel(L, true);
        }
    } else if (pass == 0 && !userData && L == 0 && !displayMatches()) {
        m_display = plane;
    }
    m_passCount.store(-1);
    if (m_restartCount.load() != 0) {
        // The round is not reported as validated: marks have come in meanwhile. Setting
        // m_validationQueued keeps schedule from queueing a second validation.
        m_restartCount.store(0);
        m_state = 3;
        m_validationQueued = true;
        emit DeferredValidate();
        return;
    }
    m_validatedDocument = m_jobDocument.get();
    m_validatedRoot = m_jobDocument ? m_jobDocument->RootGroup().get() : nullptr;
    emit Validated(m_jobDocument.get());
    m_state = 4;
}

// ---------------------------------------------------------------------------------------------
// Zoom and pan

void cSceneGraph::ViewportZoomed(double imageZoom)
{
    if (m_state <= 2 || m_cacheLevels < 2 || !displayMatches())
        return;
    double scale = imageZoom;
    const int g = m_cache.GetLevelForScale(scale);
    // Only a finer level than the shown and the already requested one is worth a job. With the
    // display on level 3 and 2 requested, 2 is ignored and 1 goes on. Zooming out leaves the finer
    // data in place.
    if (g >= m_display.baseLevel() || (m_requestedLevel >= 0 && g >= m_requestedLevel))
        return;
    m_requestedLevel = g;
    if (JobInProcessing() && jobPending()) {
        m_restartCount.fetch_add(1);
        if (m_multiPass.load())
            m_stopFlags.fetch_or(2);
        return;
    }
    m_async = true;
    startJob();
}

void cSceneGraph::startJob()
{
    // The job's data first: enabling the context wakes the worker with new-data raised, and
    // enabled first it took the job data left from before the disable and composed with it
    // while this thread filled in the new one, reading the levels' dirty areas it was clearing.
    FillJobData(nullptr);
    if (!IsEnabledJobContext())
        SetEnableJobContext(true);
}

void cSceneGraph::ViewportPanned()
{
    if (!m_multiPass.load() || !m_imageViewport)
        return;
    const RectT<int> view = outwardToTiles(m_imageViewport->ImageViewRect());
    bool meets = false;
    {
        std::lock_guard<std::mutex> lock(m_publishedMutex);
        // A pan matters only if the new view shows something still due; the stop and restart then
        // bring a job with the new priority.
        meets = m_publishedDirty.intersects(cBaseNodeSG::LevelRect(view, m_publishedLevel));
    }
    if (!meets)
        return;
    m_async = true;
    if (JobInProcessing() && jobPending()) {
        m_stopFlags.fetch_or(2);
        m_restartCount.fetch_add(1);
    }
}

} // namespace Nurvo::Document::Detail
