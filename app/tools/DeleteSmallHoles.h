#pragma once

#include "base/Geometry.h"

namespace Nurvo {

namespace DataStorage {
class DataChannel;
}

// Areas of a stroke map below this many pixels are holes to close.
constexpr int kSmallHoleLimit = 400;

// Closes the small holes of an 8-bit stroke map: every 4-connected area of pixels other than
// `value` with fewer than kSmallHoleLimit pixels is set to `value`. The whole map is labelled;
// only the bounding box H of the holes is walked for the fill. `changed` grows by H (becomes H
// when empty). Returns true.
bool DeleteSmallHoles(DataStorage::DataChannel& strokeMap, ::Nurvo::Detail::RectT<int>& changed, int value);

} // namespace Nurvo
