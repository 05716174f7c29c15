#pragma once

#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/decorations/DecorationShapes.h"
#include "gpu/decorations/VectorSelection.h"
#include "gpu/gl/TextureGrid.h"

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::GPU {

// A picture inside a decoration: a pyramid the owner keeps alive (referenced) or a copy of a
// plane or pyramid held here, shown through a texture grid with one of the viewport's image
// passes. With the Ants effect the picture is a mask whose outline is traced once and drawn
// as marching ants; nothing of the source is kept. Source pixel (u, v) lies at
// (u - position.x, v - position.y) in the decoration.
class cShapeImage : public cDecoShape
{
public:
    using cDecoShape::cDecoShape;
    ~cShapeImage() override;

    int Kind() const override { return KindImage; }
    RectT<double> LocalBounds() const override;
    void HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void UpdateScreenGeometry() override {}
    bool LayOut(FastViewport* viewport, const RectT<int>& view) override;
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;
    bool MarkFullDirty() override;
    bool IsResourcesGPU() const override { return m_grid.IsResourcesGPU(); }
    void CleanupGPU(FastViewport*) override { m_grid.CleanupGPU(); }

    // Referencing form: `pyramid` is shown as it is, `rect` of it; a null or empty pyramid
    // empties the shape.
    void SetImage(const DataStorage::DataPyramid* pyramid, const RectT<int>& rect, const PointT<double>& position);
    // Copying forms: the part `rect` of the source is copied (whole when it is the whole source);
    // a copy without profile takes the default profile of its colour space.
    void SetImage(const DataStorage::PixelPlane& plane, const RectT<int>& rect, const PointT<double>& position);
    void SetImage(const DataStorage::DataPyramid& pyramid, const RectT<int>& rect, const PointT<double>& position);

    // Lays out the textures for `view`; true while some are still to be loaded.
    bool UpdateTextures(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& view);

    // The picture shown: the referenced pyramid, else the own copy.
    const DataStorage::DataPyramid* Picture() const { return m_ref ? m_ref : &m_own; }
    const RectT<double>& ImageRect() const { return m_imageRect; }
    bool IsReady() const { return !m_notReady; }
    const cTextureGrid& Grid() const { return m_grid; }
    const cVectorSelection& Outline() const { return m_outline; }

    // A process-wide content stamp for the texture grid: never 0.
    static int NextTransactionId();

private:
    void Forget();
    // Ants: traces the outline of the part `rect` of the source, which then shows at the origin.
    void TraceOutline(const DataStorage::DataPyramid& pyramid, const RectT<int>& rect);
    void TraceOutline(const DataStorage::PixelPlane& plane, const RectT<int>& rect);
    void OutlineTraced(const RectT<int>& part);

    DataStorage::DataPyramid m_own;
    const DataStorage::DataPyramid* m_ref = nullptr;
    bool m_notReady = true;
    RectT<double> m_imageRect;
    PointT<double> m_position;
    cTextureGrid m_grid;
    cVectorSelection m_outline;
};

} // namespace Nurvo::GPU
