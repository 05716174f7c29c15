#pragma once

#include "base/Geometry.h"

#include <vector>

namespace Nurvo {

namespace DataStorage {
class DataChannel;
class ProgressData;
} // namespace DataStorage

// The job side of the shape selection tools: fills a rectangle, an ellipse or a closed polygon
// into a document-sized 8-bit mask (255 inside, 0 outside; all 0 on entry), optionally with
// antialiased edges, feathers it, and returns the bounds of what was written (empty when
// nothing was). Coordinates are image pixels: pixel (x, y) covers [x, x + 1) x [y, y + 1).
//
// The ellipse and polygon fills poll the progress record's cancel flag (between tiles and
// between points); a cancelled fill returns empty bounds so that the caller rolls back. One
// object per tool, used from its job thread only; it keeps the polygon's scratch raster
// between jobs.
class ShapeRasterizer
{
public:
    // The shape numbers of the shape selection tools.
    enum eShapeType : int { Rectangle = 0, Ellipse = 1, Freelines = 2, Polylines = 3 };
    // The feather control's range; larger stored values are clamped (their 3-sigma margins
    // would ask for absurd temporary channels).
    static constexpr int kMaxFeather = 250;

    // Fills the shape (rect for the rectangle and ellipse, the closed point list for the line
    // shapes), then feathers it when feather > 0 and the fill wrote something and was not
    // cancelled. progress may be null.
    ::Nurvo::Detail::RectT<int> Rasterize(DataStorage::DataChannel& mask, int shapeType,
                                          const ::Nurvo::Detail::RectT<double>& rect,
                                          const std::vector<::Nurvo::Detail::PointT<double>>& points, bool antialiased,
                                          int feather, DataStorage::ProgressData* progress);

    // Columns trunc(x0) .. trunc(x1 + 0.5) - 1, rows likewise, clipped to the mask.
    static ::Nurvo::Detail::RectT<int> integerBox(const ::Nurvo::Detail::RectT<double>& rect,
                                                  const DataStorage::DataChannel& mask);

    static ::Nurvo::Detail::RectT<int> FillRect(DataStorage::DataChannel& mask, const ::Nurvo::Detail::RectT<double>& rect,
                                                DataStorage::ProgressData* progress);
    static ::Nurvo::Detail::RectT<int> FillEllipse(DataStorage::DataChannel& mask,
                                                   const ::Nurvo::Detail::RectT<double>& rect, bool antialiased,
                                                   DataStorage::ProgressData* progress);
    // points: a closed polygon (the last point repeats the first). Every region the outline
    // encloses is inside, whatever the winding or self-crossings.
    ::Nurvo::Detail::RectT<int> FillPolylines(DataStorage::DataChannel& mask,
                                              const std::vector<::Nurvo::Detail::PointT<double>>& points,
                                              bool antialiased, DataStorage::ProgressData* progress);
    // Blurs with standard deviation `feather` over bounds grown by 3 * feather, counting pixels
    // outside the document as 0; returns the grown bounds (not clipped to the mask).
    static ::Nurvo::Detail::RectT<int> Feather(DataStorage::DataChannel& mask, const ::Nurvo::Detail::RectT<int>& bounds,
                                               int feather, DataStorage::ProgressData* progress);

private:
    static ::Nurvo::Detail::RectT<int> fillEllipseAliased(DataStorage::DataChannel& mask,
                                                          const ::Nurvo::Detail::RectT<double>& rect,
                                                          DataStorage::ProgressData* progress);
    static ::Nurvo::Detail::RectT<int> fillEllipseAntialiased(DataStorage::DataChannel& mask,
                                                              const ::Nurvo::Detail::RectT<double>& rect,
                                                              DataStorage::ProgressData* progress);

    // One byte per pixel of the polygon's box grown by one pixel on each side: 1 unknown, 0
    // outside, 255 outline or inside, 1..254 partial coverage after antialiasing.
    std::vector<unsigned char> m_fillBuffer;
};

} // namespace Nurvo
