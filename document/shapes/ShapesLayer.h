#pragma once

#include "base/SharedPtr.h"
#include "base/tRegion.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/GradientData.h"
#include "datastorage/raster/GradientOverlay.h"
#include "document/model/Layer.h"
#include "document/shapes/Shapes.h"

#include <vector>

namespace Nurvo::Document {

// A layer whose pixels are drawn from vector shapes with a solid or gradient fill and a solid
// stroke. The drawn plane travels in the copy-on-write holder with the shapes and parameters;
// it is redrawn by UpdateRasterPlane (called by the panel, the readers, Translate and
// Transform), never by the scene graph, which composes it like a raster layer's plane.
//
// Invariant kept with UpdateShapeLayerOffset: the shapes' bounds start at (margin, margin) in
// their contents coordinates, and the layer offset is the contents box's top-left in the document.
class ShapesLayer : public Layer
{
    Q_OBJECT

public:
    struct sDataHolder : public RefCounted<MultiThreadedLocks>
    {
        struct sParamsFill
        {
            sParamsFill();
            bool operator==(const sParamsFill& other) const;
            bool operator!=(const sParamsFill& other) const { return !(*this == other); }

            int fillMode = 1; // 0 none, 1 solid, 2 gradient
            DataStorage::ColorExchange fillColor;
            DataStorage::GradientData gradient;
            DataStorage::GradientOverlayPolar overlay; // its opacity is the fill opacity
            bool alignWithLayer = true;
            int penMode = 0;  // 0 none, 1 solid
            int penStyle = 1; // Qt::PenStyle; 6 the custom dash pattern
            std::vector<float> dashPattern;
            int capStyle = 0;  // Qt::PenCapStyle
            int joinStyle = 0; // Qt::PenJoinStyle
            int penWidth = 1;
            DataStorage::ColorExchange penColor;
            int penOpacity = 100; // kept and compared; drawing uses the colour's own alpha
        };

        using Buffers = Layer::Buffers;

        sDataHolder();
        // Shares the shapes and the plane's tiles.
        sDataHolder(const sDataHolder& other);
        sDataHolder& operator=(const sDataHolder&) = delete;
        ~sDataHolder() override;

        // The pixels the stroke reaches beyond the shapes' bounds.
        int ExtraBounds() const;
        // Draws the shapes into `plane`. `region` (contents coordinates; empty: everything)
        // limits the work; `documentSize` and `layerOffset` place a document-aligned gradient;
        // `changed` (may be null) receives the plane area drawn or cleared. Parameters or shapes
        // that cannot be drawn safely (see IsDrawable) draw nothing: the alpha is cleared.
        void UpdateRasterPlane(const ::Nurvo::Detail::tRegion<int>& region,
                               const ::Nurvo::Detail::SizeT<int>& documentSize,
                               const ::Nurvo::Detail::PointT<int>& layerOffset, Buffers& buffers,
                               ::Nurvo::Detail::tRegion<int>* changed);
        // False for values no panel produces but a damaged file may: a stroke width beyond
        // kMaxPenWidth, an unusable custom dash pattern, an unusable shapes transform.
        bool IsDrawable() const;
        static constexpr int kMaxPenWidth = 10000;

        SharedPtr<Shapes, CloneViaCopyConstructor<Shapes>> shapes;
        sParamsFill params;
        DataStorage::PixelPlane plane;
    };
    using DataHolderPtr = SharedPtr<sDataHolder, CloneViaCopyConstructor<sDataHolder>>;

    ShapesLayer();
    // Shares the holder.
    ShapesLayer(const ShapesLayer& other);
    ~ShapesLayer() override;

    Scriptable* Clone() const override;
    // A new ShapesLayerUI for this layer; the context is not used.
    QWidget* MakePropertyUI(const void* context) const override;
    int LayerType() const override { return LayerTypeShapes; }
    KindFlagSet KindFlags() const override { return KindOwnPlane | KindGenerated; }
    // Moves the offset only (no state bits); a document-aligned gradient is drawn again.
    void Translate(const ::Nurvo::Detail::PointT<int>& delta, const ::Nurvo::Detail::SizeT<int>& documentSize,
                   Buffers& buffers, XFormStrategy strategy) override;
    // The contents transform of the shapes, at the offset or at (0, 0).
    sDocXForm GetXForm(Buffers& buffers, bool withOffset) const override;
    // Changes the shapes' transform parameters (not their coordinates), moves and redraws.
    void Transform(const Layer* before, const sDocXForm& form, const ::Nurvo::Detail::SizeT<int>& documentSize,
                   Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress) override;
    void DoOpacityBounds(const ::Nurvo::Detail::RectT<int>* changed) const override;
    const DataStorage::PixelPlane& RasterPlane() const override;
    // The base steps, then the plane converted to the document's format (not redrawn).
    void InitValidation(const DocumentData* document, bool pendingOnly) const override;
    void Accept(LayerVisitor* visitor) const override;

    const DataHolderPtr& DataHolder() const { return m_dataHolder; }
    void SetDataHolder(const DataHolderPtr& holder);
    // Marks the bounds stale; the caller calls exclusiveData() before changing anything.
    DataHolderPtr& rwDataHolder();

private:
    DataHolderPtr m_dataHolder;
};

// Moves the holder's paths so that their bounds start at (margin, margin) and sets the layer
// offset to the contents box's top-left mapped by `contents` (the record GetXForm(buffers, true)
// gave before the change).
void UpdateShapeLayerOffset(ShapesLayer::sDataHolder* holder, Layer* layer, const sDocXForm& contents,
                            Layer::Buffers& buffers);

} // namespace Nurvo::Document
