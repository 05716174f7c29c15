#pragma once

#include "base/Geometry.h"

// Bounds of what a channel holds: the smallest rectangle around the elements that differ from
// the background. Uniform tiles are judged by their one value; the scan stops as soon as the
// answer can no longer change. Reads one tile at a time through read cursors, so it runs beside
// other readers of the channel on any thread.
namespace Nurvo::DataStorage {

class DataChannel;

// The bounds of the non-zero elements of `rect` clipped to the channel. (0, 0, 0, 0) when the
// clipped rectangle is empty or the channel has a raw element type; the clipped rectangle with
// its corners exchanged (x1, y1, x0, y0), which is empty, when every element there is zero.
Nurvo::Detail::RectT<int> opacityBounds(const DataChannel& channel, const Nurvo::Detail::RectT<int>& rect);

// The same search for one element type against `background` (null means 0). Float types count
// an element as empty only when it compares equal to the background: NaN is content, -0.0 is
// not. The rectangle is clipped as opacityBounds does; (0, 0, 0, 0) when it is then empty or
// when T is not the size of the channel's elements.
template <class T>
Nurvo::Detail::RectT<int> tOpacityBounds(const DataChannel& channel, const Nurvo::Detail::RectT<int>& rect,
                                         const T* background);

extern template Nurvo::Detail::RectT<int> tOpacityBounds<unsigned char>(
    const DataChannel&, const Nurvo::Detail::RectT<int>&, const unsigned char*);
extern template Nurvo::Detail::RectT<int> tOpacityBounds<unsigned short>(
    const DataChannel&, const Nurvo::Detail::RectT<int>&, const unsigned short*);
extern template Nurvo::Detail::RectT<int> tOpacityBounds<float>(
    const DataChannel&, const Nurvo::Detail::RectT<int>&, const float*);
extern template Nurvo::Detail::RectT<int> tOpacityBounds<double>(
    const DataChannel&, const Nurvo::Detail::RectT<int>&, const double*);

} // namespace Nurvo::DataStorage
