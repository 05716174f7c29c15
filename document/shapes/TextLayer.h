#pragma once

#include "base/SharedPtr.h"
#include "base/tRegion.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/Layer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>

class QTextDocument;

namespace Nurvo::Document {

// A layer whose pixels are rendered from a rich-text document laid out at the document's
// resolution, placed in a text box (or sized by its layout: point text) and turned by angle,
// scale and shear. The holder is shared between snapshots and clones; only an exclusive holder
// is re-rendered, and the text document of a shared one is only laid out and drawn. The layer
// is made by the file readers; there is no editor for it.
class TextLayer : public Layer
{
    Q_OBJECT

public:
    struct sDataHolder : public RefCounted<MultiThreadedLocks>
    {
        sDataHolder();
        // Clones the text document onto the copy's own layout device; shares the plane's tiles.
        sDataHolder(const sDataHolder& other);
        sDataHolder& operator=(const sDataHolder&) = delete;
        ~sDataHolder() override;

        // Lays the text out again at `dpi` (dots per inch) unless it is the stored value. Values
        // that are not finite or lie outside (0, 100000] are refused.
        void SetDPI(const ::Nurvo::Detail::PointT<double>& dpi);
        // The box, or for point text the laid-out size cut to 16000 pixels a side.
        ::Nurvo::Detail::SizeT<int> BoundsSize() const;
        sDocXForm GetXForm(const ::Nurvo::Detail::PointT<int>& origin) const;
        // Renders `region` (text coordinates; empty: everything) into the plane; `context` gets
        // the text colour and the clip of each tile; `changed` (may be null) the plane area
        // written or cleared. A text that cannot be placed (transform unusable, bounds beyond
        // kMaxPlaneSide) is cleared as an empty one.
        void UpdateRasterPlane(const ::Nurvo::Detail::tRegion<int>& region, const ::Nurvo::Detail::SizeT<int>& unused,
                               QAbstractTextDocumentLayout::PaintContext& context,
                               ::Nurvo::Detail::tRegion<int>* changed);

        static constexpr int kMaxPointTextSide = 16000;
        static constexpr int kMaxPlaneSide = 30000;

        bool antialias = true;
        ::Nurvo::Detail::SizeT<int> boxSize{0, 0};
        float angle = 0; // degrees
        ::Nurvo::Detail::PointT<double> scale{1, 1};
        ::Nurvo::Detail::PointT<double> shear{0, 0};
        ::Nurvo::Detail::PointT<double> resolution{0, 0};
        QImage layoutDevice; // its dots per metre carry the resolution
        QTextDocument* text = nullptr;
        DataStorage::PixelPlane plane;

    private:
        // Lays the text out again on the layout device (undo and redo off meanwhile).
        void relayout();
    };
    using DataHolderPtr = SharedPtr<sDataHolder, CloneViaCopyConstructor<sDataHolder>>;

    TextLayer();
    // Shares the holder.
    TextLayer(const TextLayer& other);
    ~TextLayer() override;

    Scriptable* Clone() const override;
    int LayerType() const override { return LayerTypeText; }
    KindFlagSet KindFlags() const override { return KindOwnPlane | KindGenerated; }
    // The offset only: the pixels stay valid and nothing is marked pending.
    void Translate(const ::Nurvo::Detail::PointT<int>& delta, const ::Nurvo::Detail::SizeT<int>& documentSize,
                   Buffers& buffers, XFormStrategy strategy) override;
    sDocXForm GetXForm(Buffers& buffers, bool withOffset) const override;
    // Combines the text's transform with `form`, moves and renders again.
    void Transform(const Layer* before, const sDocXForm& form, const ::Nurvo::Detail::SizeT<int>& documentSize,
                   Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress) override;
    void DoOpacityBounds(const ::Nurvo::Detail::RectT<int>* changed) const override;
    const DataStorage::PixelPlane& RasterPlane() const override;
    // The base steps, then the plane in the document's format; rendered again when the channel
    // set changed.
    void InitValidation(const DocumentData* document, bool pendingOnly) const override;
    void Accept(LayerVisitor* visitor) const override;

    const DataHolderPtr& DataHolder() const { return m_dataHolder; }
    void SetDataHolder(const DataHolderPtr& holder);

private:
    DataHolderPtr m_dataHolder;
};

} // namespace Nurvo::Document
