#pragma once

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/PixelFormat.h"

// Interleaving of tile runs for colour-managed copies: the samples of several single-channel
// tiles go into one buffer laid out in a PixelFormat, and back. A run is count consecutive
// elements of a tile from element index start (a run over the full tile width covers whole rows).
//
// Cursors are given one per non-skipped position of the format, in position order; a skipped
// position (channel 0) takes none and its bytes in the flat buffer are never read or written.
// Only formats whose positions share the type -1, -2 or -3 are handled (elements copied bit for
// bit); any other format copies nothing. Nothing is validated: the cursors must hold tiles,
// start + count must not exceed 4096 and flat must hold count pixels.
namespace Nurvo::DataStorage {

void channels2Flat(void* flat, const DataChannel::TileReadOnly* cursors, const PixelFormat& format, int start,
                   int count);
void flat2Channels(DataChannel::TileReadWrite* cursors, const void* flat, const PixelFormat& format, int start,
                   int count);

} // namespace Nurvo::DataStorage
