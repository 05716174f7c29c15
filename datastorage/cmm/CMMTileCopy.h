#pragma once

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/PixelFormat.h"

namespace Nurvo::CMM {
class cProcessing;
class cRoadRunner;
}

// The per-tile work of a colour-managed copy, the same for every plane-like source and
// destination: one destination tile with the source tiles that fill it, opened on the walking
// thread and converted on any (see OrderedTileWalk).
namespace Nurvo::DataStorage {

// Largest packed pixel of a format word: (15 colour + 7 extra samples) x 4 bytes.
constexpr int CMMMaxPackedBytes = 22 * 4;

// Element index of (x, y) inside its tile.
inline int tileElement(int x, int y)
{
    return (y & (TileSide - 1)) * TileSide + (x & (TileSide - 1));
}

// The conversion of a copy: the processing and the channel layouts its format words decode to,
// whose pixel sizes are also the packed sizes the processing reads and writes.
struct CMMCopySides
{
    const CMM::cProcessing* processing = nullptr;
    PixelFormat in;
    PixelFormat out;
};

// One destination tile of a copy, opened: up to four pieces, each the part of the tile that
// one source tile fills, and write cursors on the tile for every output position with a channel.
class CMMTileCopy
{
public:
    struct Piece
    {
        RectT<int> rect; // destination coordinates
        int from = 0;    // element of rect's top-left in the source tile
        // A uniform source tile's piece holds its converted pixel and no read cursor.
        bool uniform = false;
        unsigned char pixel[CMMMaxPackedBytes];
        DataChannel::TileReadOnly readers[PixelFormat::MaxPositions];
    };

    // Converts the pieces into the writers' tiles. Any thread; std::bad_alloc before anything
    // is written when the thread's conversion buffers cannot be had (never on the planar road,
    // which needs none).
    void compute(const CMMCopySides& sides);
    // Finishes the writers and releases the readers. The opening thread.
    void close();

    Piece pieces[4];
    int pieceCount = 0;
    DataChannel::TileReadWrite writers[PixelFormat::MaxPositions];

    // The road of a copy through sides when it can convert tiles' planes directly, else null;
    // a tile whose writers share bytes with its readers (a copy within one plane) is still
    // converted through the buffers.
    static const CMM::cRoadRunner* planarRoadOf(const CMMCopySides& sides);

private:
    // The processing's road when it can convert the tiles' planes directly, else null.
    const CMM::cRoadRunner* planarRoad(const CMMCopySides& sides) const;
    void fillPiece(const Piece& piece, const PixelFormat& out);
    void computePlanar(const CMM::cRoadRunner& road, const Piece& piece, int outSize);
};

} // namespace Nurvo::DataStorage
