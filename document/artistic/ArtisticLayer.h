#pragma once

#include "base/SharedPtr.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/Layer.h"

namespace Nurvo::Document {

// A layer whose pixels are rendered from paint data: an 8-bit paint plane with a float height
// channel, lit from a fixed direction so strokes show relief, over an optional background (one
// colour or a dithered diagonal blend of two) that may show a tiled canvas relief. The rendered
// plane travels in the copy-on-write holder; the scene graph composes it like a raster layer's.
class ArtisticLayer : public Layer
{
    Q_OBJECT

public:
    struct sDataHolder : public RefCounted<MultiThreadedLocks>
    {
        using Buffers = Layer::Buffers;

        enum : int { OptionTexture = 1, OptionBackground = 2 };

        sDataHolder();
        // Shares the rendered plane's tiles, the texture and the paint data.
        sDataHolder(const sDataHolder& other);
        sDataHolder& operator=(const sDataHolder&) = delete;
        ~sDataHolder() override;

        // Renders `area` of the rendered plane from the background and the paint.
        void UpdateRasterPlane(const ::Nurvo::Detail::RectT<int>& area, Buffers& buffers);
        // Re-lays the paint data for a moved raster: each item becomes one of `size` holding
        // `bounds` of the old one at `position`. An empty size drops the paint data.
        void UpdateInternal(const ::Nurvo::Detail::SizeT<int>& size, const ::Nurvo::Detail::RectT<int>& bounds,
                            const ::Nurvo::Detail::PointT<int>& position);
        // Resamples `source`'s paint data into new items of `size` over `destination`; `matrix`
        // maps a destination pixel to source coordinates; method 0 nearest, 1 bilinear, 2
        // bicubic. A cancel keeps the items finished before it. An empty size drops the data.
        void UpdateInternal(const sDataHolder* source, const ::Nurvo::Detail::SizeT<int>& size,
                            const ::Nurvo::Detail::RectT<int>& destination, const tAffineTransform<double>& matrix,
                            int method, DataStorage::ProgressData* progress);

        DataStorage::PixelPlane plane;
        int options = 0;
        float textureScale = 1.0f;
        float textureRelief = 0.0f;
        SharedPtr<DataStorage::DataChannel> texture;
        float opacity = 1.0f;
        DataStorage::ColorExchange color1;
        DataStorage::ColorExchange color2;
        float transition = 0.5f;
        SharedPtr<DataStorage::PixelPlane> paint;
        SharedPtr<DataStorage::DataChannel> paintHeight;
        // Carried along with the paint data; rendering does not read it.
        SharedPtr<DataStorage::DataChannel> paintExtra;
    };
    using DataHolderPtr = SharedPtr<sDataHolder, CloneViaCopyConstructor<sDataHolder>>;

    ArtisticLayer();
    // Shares the holder.
    ArtisticLayer(const ArtisticLayer& other);
    ~ArtisticLayer() override;

    Scriptable* Clone() const override;
    int LayerType() const override { return LayerTypeArtistic; }
    KindFlagSet KindFlags() const override;
    // Re-lays the rendered plane and the paint data at the moved place (the fast strategy moves
    // only the offset).
    void Translate(const ::Nurvo::Detail::PointT<int>& delta, const ::Nurvo::Detail::SizeT<int>& documentSize,
                   Buffers& buffers, XFormStrategy strategy) override;
    // The fast strategy resamples the rendered plane; otherwise the paint data is resampled
    // bicubically and the plane rendered again from it.
    void Transform(const Layer* source, const sDocXForm& form, const ::Nurvo::Detail::SizeT<int>& documentSize,
                   Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress) override;
    // The base steps, then the rendered plane and the paint data re-laid where the document's
    // tiles want them and the plane converted to the document's format.
    void InitValidation(const DocumentData* document, bool quick) const override;
    void DoOpacityBounds(const ::Nurvo::Detail::RectT<int>* changed) const override;
    const DataStorage::PixelPlane& RasterPlane() const override;
    void Accept(LayerVisitor* visitor) const override;
    // The background panel for this layer, parentless (the argument is not used).
    QWidget* MakePropertyUI(const void* context) const override;

    const DataHolderPtr& DataHolder() const { return m_dataHolder; }
    void SetDataHolder(const DataHolderPtr& holder);
    // Marks the bounds stale; the caller calls exclusiveData() before changing anything.
    DataHolderPtr& rwDataHolder();

private:
    DataHolderPtr m_dataHolder;
};

// The lighting of the paint relief. `normal` and `light` are unit vectors (x right, y down, z
// towards the viewer); `rgb` holds red, green and blue in 0..1 and is shaded in place. A flat
// surface (normal (0, 0, 1)) keeps the colour's luma.
void ShadeByNormal(const float light[3], const float normal[3], float rgb[3]);
// The fixed light direction, from the upper left towards the viewer.
const float* ArtisticLightDirection();

} // namespace Nurvo::Document
