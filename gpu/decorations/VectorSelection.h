#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"
#include "base/tRegion.h"
#include "datastorage/outline/Vectorizer.h"

#include <vector>

namespace Nurvo::DataStorage {
class DataChannel;
class DataPyramid;
class PixelPlane;
} // namespace Nurvo::DataStorage

namespace Nurvo::GPU {

class FastViewport;
using Nurvo::tAffineTransform;
using Nurvo::Detail::tRegion;

// The outlines of an 8-bit raster (a selection or a mask) for marching ants: traced once per
// change of the raster, mapped to viewport pixels once per change of view, and split into at
// most MaxGroups groups with a screen rectangle each so a frame redraws only what it must.
// What a frame of moving ants redraws is the ants area: the screen cells the drawn lines pass
// through, not the groups' whole rectangles, which for one large outline cover most of it.
class cVectorSelection
{
public:
    using sPolyPoint = Nurvo::DataStorage::Vectorizer::sPolyPoint;

    static constexpr int MaxGroups = 50;
    // Below this display scale the simplified outlines are drawn.
    static constexpr double SimplifyBelowScale = 0.5;
    // Side of the screen cells of the ants area, in viewport pixels.
    static constexpr int AntsCell = 16;

    struct sShape
    {
        int first = 0; // index of the first point in the packed outlines
        int count = 0;
        int x0 = 0;
        int y0 = 0;
        int x1 = 0; // maximum + 1
        int y1 = 0;
    };

    struct sGroup
    {
        int state = 0; // bit 0: in use
        Detail::RectT<int> screen;
        std::vector<Detail::PointT<float>> segments; // pairs of end points
        std::vector<Detail::PointT<float>> strip;    // one connected outline
        bool inUse() const { return (state & 1) != 0; }
    };

    cVectorSelection();
    ~cVectorSelection();

    bool Init(const DataStorage::DataPyramid* pyramid);
    bool Init(const DataStorage::PixelPlane* plane);
    bool Init(const DataStorage::DataChannel* channel);

    void MarkFullDirty();
    void MarkPartialDirty(int transaction, const DataStorage::DataPyramid* pyramid);
    void ClearPolyGroups();
    void FillGroups(const std::vector<sPolyPoint>& outlines, int count);

    bool IsDirty() const { return m_dirty; }
    bool IsSimplified() const { return m_simplifiedMode != 0; }
    int OutlineCount() const { return m_outlineCount; }
    const std::vector<sShape>& Shapes() const { return m_shapes; }
    // Source pixels; empty when dirty.
    Detail::RectT<double> GroupsBounds() const;

    std::vector<sGroup>::const_iterator begin() const { return m_groups.begin(); }
    std::vector<sGroup>::const_iterator end() const { return m_groups.end(); }
    const std::vector<sGroup>& Groups() const { return m_groups; }
    // Viewport pixels: every pixel the groups in use draw on lies inside.
    const tRegion<int>& AntsArea() const { return m_antsArea; }

    // visible: the part of the raster that can be seen (source pixels); view: the viewport
    // rectangle; T: source pixels to viewport pixels.
    void Transform(const Detail::RectT<int>& visible, const Detail::RectT<int>& view,
                   const tAffineTransform<double>& T);

    bool AddLastDirtyBackground(tRegion<int>& dirty, const Detail::RectT<int>& view);
    // The ants area is added in every frame, so the tick changes nothing.
    bool AddDirtyBackground(tRegion<int>& dirty, const Detail::RectT<int>& view, bool animationTick);
    // Draws the groups in use that meet `region` as white ants.
    void PaintAnts(FastViewport* viewport, const tRegion<int>& region) const;

private:
    void buildFewGroups(const Detail::RectT<int>& visible, const tAffineTransform<double>& T, double d);
    void buildManyGroups(const Detail::RectT<int>& visible, const tAffineTransform<double>& T, double d);
    void mapShape(const sShape& shape, const tAffineTransform<double>& T, double d,
                  std::vector<Detail::PointT<float>>& out) const;
    const std::vector<sPolyPoint>& activeOutlines() const;
    void buildAntsArea();

    bool m_dirty = true;
    Detail::RectT<int> m_lastVisible;
    double m_lastSx = -1;
    double m_lastSy = -1;
    int m_lastOriginX = 0;
    int m_lastOriginY = 0;
    std::vector<sShape> m_shapes;
    std::vector<sGroup> m_groups;
    int m_simplifiedMode = 0;
    int m_outlineCount = 0;
    int m_simplifiedCount = 0;
    std::vector<sPolyPoint> m_outlines;
    std::vector<sPolyPoint> m_simplified;
    tRegion<int> m_erased;
    tRegion<int> m_antsArea;
};

} // namespace Nurvo::GPU
