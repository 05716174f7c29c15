#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/adjust/LayerEffect.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/Scriptable.h"
#include "document/model/ThumbnailList.h"
#include "document/model/XFormStrategy.h"
#include "document/model/sDocXForm.h"

#include <QFlags>
#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document {

class DocumentData;
class LayerCombiner;
class LayerCombinerFilter;
class LayerVisitor;

// The layer kinds; the numbers are stored by the layered file formats. 2 belongs to no kind.
enum eLayerType : int {
    LayerTypeGroup = 0,
    LayerTypeRaster = 1,
    LayerTypeText = 3,
    LayerTypeAdjust = 4,
    LayerTypeShapes = 5,
    LayerTypeArtistic = 6,
};

// The state word: user flags and the state of the cached bounds. Stored whole by the layered
// file formats.
enum eLayerState : int {
    LayerVisible = 0x001,
    LayerPsdMaskFlag = 0x002,     // a PSD mask positioned relative to the document
    LayerEffectsHidden = 0x004,
    LayerMaskBoundsAbsent = 0x008, // mask bounds found empty for want of a mask
    LayerMaskBoundsStale = 0x010,
    LayerMaskChanged = 0x020,      // the mask awaits validation
    LayerBoundsAbsent = 0x040,     // opacity bounds found empty for want of a channel
    LayerBoundsStale = 0x080,
    LayerMoved = 0x100,            // the pixels await validation
    LayerStateDefault = 0x16B,
};
using LayerState = QFlags<eLayerState>;
Q_DECLARE_OPERATORS_FOR_FLAGS(LayerState)

// The lock word, stored and mapped to the PSD protection flags; the model enforces nothing.
enum eLayerLocks : int {
    LayerLockPosition = 0x01,
    LayerLockPixels = 0x02,
    LayerLockTransparency = 0x04,
    LayerLockAll = 0x10,
};
using LayerLocks = QFlags<eLayerLocks>;
Q_DECLARE_OPERATORS_FOR_FLAGS(LayerLocks)

// Constant capability bits of a kind. Bit 0 marks raster layers (the compositor tests it); the
// others are fixed per kind and read by nothing.
enum eKindFlag : int {
    KindRasterLayer = 0x01,
    KindOwnPlane = 0x02,
    KindGenerated = 0x04,
    KindRaster08 = 0x08,
    KindRaster10 = 0x10,
};
using KindFlagSet = QFlags<eKindFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(KindFlagSet)

// The abstract base of the layer kinds: identity, name, state and lock words, position, mask,
// blend settings, effects and the thumbnail caches. Layers are immutable once shared; the
// setters serve new layers and exclusive copies only.
//
// The const operations refresh caches (opacity and mask bounds, state bits 3 to 8, thumbnails)
// on layers that several threads read at once. The state word is atomic and every cache write
// happens under the layer's own recursive mutex (recursive because a bounds refresh calls the
// kind's DoOpacityBounds, which stores through the base), so readers never race.
class Layer : public Scriptable
{
    Q_OBJECT

public:
    using Buffers = Scriptable::tBufferMgr<DataStorage::PixelPlane>;

    Layer();
    // Shares the mask, combiner, filter and effects; copies the rest.
    Layer(const Layer& other);
    ~Layer() override;

    // The kind (eLayerType) and its constant capability bits.
    virtual int LayerType() const = 0;
    virtual KindFlagSet KindFlags() const = 0;
    // Visible flag set and at least one blend channel.
    virtual bool IsVisible() const;
    // Moves the layer; the base adds delta to the offset and marks the pixels moved.
    virtual void Translate(const Detail::PointT<int>& delta, const Detail::SizeT<int>& documentSize, Buffers& buffers,
                           XFormStrategy strategy);
    // The request that covers the layer's plane: empty when the opacity bounds are empty, else
    // sized to RasterPlane() at the offset (withOffset) or at (0, 0).
    virtual sDocXForm GetXForm(Buffers& buffers, bool withOffset) const;
    // Resamples the pixels of `source` (the unchanged layer) by `form`; the base does nothing.
    virtual void Transform(const Layer* source, const sDocXForm& form, const Detail::SizeT<int>& documentSize,
                           Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress);
    // Brings the opacity bounds up to date; `changed` (may be null) is the only area changed
    // since they were last measured.
    virtual void DoOpacityBounds(const Detail::RectT<int>* changed) const = 0;
    // The layer's pixels; the base gives a process-wide empty plane.
    virtual const DataStorage::PixelPlane& RasterPlane() const;
    // Brings the layer into line with the document: mask placement, plane profile, blend
    // channels and thumbnail tags (quick: only a changed mask). Writes the layer in place:
    // only for layers of a snapshot being set up or held exclusively.
    virtual void InitValidation(const DocumentData* document, bool quick) const;
    virtual void TranslateMask(const Detail::PointT<int>& delta, const Detail::SizeT<int>& documentSize,
                               Buffers& buffers, XFormStrategy strategy);
    virtual sDocXForm GetMaskXForm(bool withOffset) const;
    virtual void TransformMask(const Layer* source, const sDocXForm& form, const Detail::SizeT<int>& documentSize,
                               Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress);
    // Multiplies the layer's alpha by its mask; nothing in the base.
    virtual void ApplyMask();
    virtual void SetCombiner(const shared_ptr<LayerCombiner>& combiner);
    virtual void SetBlendChannels(const DataStorage::ChannelSet& channels);
    virtual void SetCombinerFilter(const SharedPtr<LayerCombinerFilter>& filter);
    // The layer of that id below this one (only groups have any), or a null holder.
    virtual const shared_ptr<Layer>& GetChild(unsigned id) const;
    virtual shared_ptr<Layer>& rwGetChild(unsigned id);
    virtual void Accept(LayerVisitor* visitor) const;

    unsigned Id() const { return m_id; }
    const QString& Name() const { return m_name; }
    LayerState State() const { return LayerState(m_state.load(std::memory_order_acquire)); }
    LayerLocks Locks() const { return m_locks; }
    const Detail::PointT<int>& Offset() const { return m_offset; }
    const Detail::PointT<int>& MaskOffset() const { return m_maskOffset; }
    const SharedPtr<DataStorage::DataChannel>& Mask() const { return m_mask; }
    const shared_ptr<LayerCombiner>& Combiner() const { return m_combiner; }
    const DataStorage::ChannelSet& BlendChannels() const { return m_blendChannels; }
    const SharedPtr<LayerCombinerFilter>& CombinerFilter() const { return m_filter; }
    const std::vector<shared_ptr<LayerEffect>>& Effects() const { return m_effects; }

    void SetId(unsigned id) { m_id = id; }
    void SetName(const QString& name) { m_name = name; }
    // The whole word, cache bits included.
    void SetState(LayerState state) { m_state.store(int(state), std::memory_order_release); }
    void SetLayerLocks(LayerLocks locks) { m_locks = locks; }
    // Stores the offset; the bounds go stale and the pixels await validation.
    void SetOffset(const Detail::PointT<int>& offset);
    void SetMaskOffset(const Detail::PointT<int>& offset);
    // A mask without positive width and height is not kept; the mask bounds go stale either way.
    void SetMask(const SharedPtr<DataStorage::DataChannel>& mask);

    // The bounds of the non-zero alpha of the layer's own pixels, in layer coordinates;
    // measured first when stale.
    Detail::RectT<int> OpacityBounds() const;
    void SetDirtyOpacityBounds() const;
    // clean: the rectangle is current.
    void SetOpacityBounds(const Detail::RectT<int>& bounds, bool clean) const;
    // The same for the mask, in mask coordinates; empty without a mask.
    Detail::RectT<int> MaskOpacityBounds() const;
    void SetDirtyMaskOpacityBounds() const;
    void SetMaskOpacityBounds(const Detail::RectT<int>& bounds, bool clean) const;

    // The number of effects of a stage, or of all of them for AllStages.
    int EffectsCount(LayerEffect::ePriority stage) const;
    // Inserts before `index`; an index below 0 or not below the count appends. Returns the
    // effect's position.
    int AddEffect(const shared_ptr<LayerEffect>& effect, int index);
    // The holder of the effect at `index` (all stages counted), for a writer that owns this layer
    // exclusively; null when there is none.
    shared_ptr<LayerEffect>* rwEffect(int index);

    // Thumbnails of the layer or, with `mask`, of its mask (none for a layer without mask).
    QString GetThumbnailTag(bool mask) const;
    bool GetThumbnail(QImage& out, bool mask, int size) const;
    void UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const;

protected:
    // The bounds worker behind every kind's DoOpacityBounds: measures `channel` (may be null)
    // again where `changed` says it may differ, as little as possible.
    void DoOpacityBounds(const DataStorage::DataChannel* channel, const Detail::RectT<int>* changed) const;

    void setStateBits(int bits) const { m_state.fetch_or(bits, std::memory_order_acq_rel); }
    void clearStateBits(int bits) const { m_state.fetch_and(~bits, std::memory_order_acq_rel); }
    bool testStateBits(int bits) const { return (m_state.load(std::memory_order_acquire) & bits) != 0; }
    // Validation's profile step for kinds with a plane of their own: gives that plane (made
    // exclusive) the profile. The base has no plane.
    virtual void AdoptPlaneProfile(const SmartPtr<CMM::cProfile>& profile);
    // Validation writes through const: the layer belongs to a snapshot nobody else reads yet.
    Layer* writable() const { return const_cast<Layer*>(this); }

    std::recursive_mutex& cacheMutex() const { return m_cacheMutex; }

private:
    // Re-fits the mask to `target` (the offset it goes to); false when refused.
    bool refitMask(const Detail::PointT<int>& target, bool clip, const Detail::SizeT<int>& documentSize);

    unsigned m_id = 0;
    QString m_name;
    mutable std::atomic<int> m_state{LayerStateDefault};
    LayerLocks m_locks;
    Detail::PointT<int> m_offset;
    mutable Detail::RectT<int> m_bounds;
    Detail::PointT<int> m_maskOffset;
    mutable Detail::RectT<int> m_maskBounds;
    SharedPtr<DataStorage::DataChannel> m_mask;
    shared_ptr<LayerCombiner> m_combiner;
    DataStorage::ChannelSet m_blendChannels;
    SharedPtr<LayerCombinerFilter> m_filter;
    std::vector<shared_ptr<LayerEffect>> m_effects;
    mutable ThumbnailList m_thumbnails;
    mutable ThumbnailList m_maskThumbnails;
    mutable std::recursive_mutex m_cacheMutex;
};

} // namespace Nurvo::Document
