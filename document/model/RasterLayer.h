#pragma once

#include "document/model/Layer.h"

namespace Nurvo::Document {

// A layer with a pixel plane of its own, in layer coordinates (pixel (0, 0) at the offset). Its
// Alpha channel is what the opacity bounds measure; a plane without Alpha counts as opaque over
// its whole extent when it is moved, validated or transformed, so its pixels are never dropped.
class RasterLayer : public Layer
{
    Q_OBJECT

public:
    RasterLayer();
    // Shares the plane.
    RasterLayer(const RasterLayer& other);
    ~RasterLayer() override;

    Scriptable* Clone() const override;
    int LayerType() const override { return LayerTypeRaster; }
    KindFlagSet KindFlags() const override
    {
        return KindRasterLayer | KindOwnPlane | KindRaster08 | KindRaster10;
    }
    // Fast strategy: the offset only; otherwise the plane is re-fitted around document and
    // content at the moved offset.
    void Translate(const Detail::PointT<int>& delta, const Detail::SizeT<int>& documentSize, Buffers& buffers,
                   XFormStrategy strategy) override;
    // Resamples the source layer's plane into a raster placed around document and target.
    // Stores nothing when sampling is cancelled.
    void Transform(const Layer* source, const sDocXForm& form, const Detail::SizeT<int>& documentSize,
                   Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress) override;
    void DoOpacityBounds(const Detail::RectT<int>* changed) const override;
    const DataStorage::PixelPlane& RasterPlane() const override;
    // The base steps, then the plane re-fitted and converted to the document's channels,
    // sample type and profile (quick: only when the layer moved).
    void InitValidation(const DocumentData* document, bool quick) const override;
    // Multiplies the plane's Alpha by the mask (placed at mask offset - offset); nothing without
    // plane, Alpha or mask.
    void ApplyMask() override;
    void Accept(LayerVisitor* visitor) const override;

    const SharedPtr<DataStorage::PixelPlane>& Plane() const { return m_plane; }
    // A plane without positive width and height is not kept; the bounds go stale either way.
    void SetPlane(const SharedPtr<DataStorage::PixelPlane>& plane);
    // The holder to write through (exclusiveData() before changing pixels); marks the bounds stale.
    SharedPtr<DataStorage::PixelPlane>& rwPlane();

protected:
    void AdoptPlaneProfile(const SmartPtr<CMM::cProfile>& profile) override;

private:
    SharedPtr<DataStorage::PixelPlane> m_plane;
};

} // namespace Nurvo::Document
