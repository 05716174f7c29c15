#pragma once

#include "base/Geometry.h"

#include <vector>

// Outlines of an 8-bit mask (in practice the selection) along the pixel edges between inside
// and outside pixels, for the viewport's marching ants. Make finds the boundary segments,
// PolylineSegments joins them into polylines on the boundary pixels and Simplify thins those for
// small display scales. Nothing is kept between calls; every function may run on any thread
// beside other readers of the channel.
namespace Nurvo::DataStorage {

class DataChannel;

class Vectorizer
{
public:
    // A piece of pixel edge in lattice coordinates: line y lies between pixel rows y - 1 and y,
    // column x between pixel columns x - 1 and x. Horizontal segments run left to right,
    // vertical ones top to bottom. code tells where the inside lies: 0 vertical, larger x;
    // 1 vertical, smaller x; 2 horizontal, below (larger y); 3 horizontal, above.
    struct sSegment
    {
        int x0;
        int y0;
        int x1;
        int y1;
        int code;
    };

    // A polyline point with the code of the segment leaving it (the last point repeats the code
    // of the segment reaching it). A polyline list holds the polylines one after another, each
    // behind a header point {HeaderX, index one past its last point, HeaderCode}.
    struct sPolyPoint
    {
        int x;
        int y;
        int code;
    };

    static constexpr int HeaderX = -777;
    static constexpr int HeaderCode = int(0x80000000u);
    // The used mark of a segment's code; never part of a point's code.
    static constexpr int UsedMark = 0x40000000;

    // Orders points by y, then x, then the third field compared as unsigned.
    static bool fnPolyPointLess(const sPolyPoint& a, const sPolyPoint& b);

    // Replaces `segments` by the boundary segments of the pixels above `threshold` inside `rect`
    // clipped to the channel; pixels outside the channel count as outside. The channel must hold
    // 8-bit elements: any other element size gives no segments.
    static void Make(const DataChannel& channel, const Nurvo::Detail::RectT<int>& rect, unsigned char threshold,
                     std::vector<sSegment>& segments);

    // Replaces `polylines` by the segments joined into polylines and moved one pixel inwards
    // where the inside lies on the smaller side, so that the points lie on inside pixels.
    // The segments are only read (a used mark in their codes is ignored). Returns the number of
    // polylines.
    static int PolylineSegments(const std::vector<sSegment>& segments, std::vector<sPolyPoint>& polylines);

    // Appends to `simplified` the polylines thinned to about one unit of tolerance; polylines of
    // a single point are left out. `count` polylines are walked, all of them when it is below 1;
    // the walk also ends at the end of the list or at a broken header. Returns the number walked.
    static int Simplify(std::vector<sPolyPoint>& simplified, const std::vector<sPolyPoint>& polylines, int count);

private:
    // The state of one Make call (Vectorizer.cpp).
    class Maker;

    static void simplifyRange(const std::vector<sPolyPoint>& points, int first, int last,
                              std::vector<sPolyPoint>& out);
};

} // namespace Nurvo::DataStorage
