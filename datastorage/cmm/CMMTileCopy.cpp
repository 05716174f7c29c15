#include "datastorage/cmm/CMMTileCopy.h"

#include "datastorage/cmm/CMMBuffers.h"
#include "datastorage/cmm/TileInterleave.h"
#include "datastorage/pixel/FillBySample.h"

#include "cmm/cProcessing.h"

#include <cstddef>

namespace Nurvo::DataStorage {

void CMMTileCopy::compute(const CMMCopySides& sides)
{
    const PixelFormat& in = sides.in;
    const PixelFormat& out = sides.out;
    // Held for the whole tile: nothing below asks for the buffers again.
    const CMMBufferScope inputScope(CMMBufferScope::Input, static_cast<unsigned long>(in.pixelSize) * TileElements,
                                    false);
    const CMMBufferScope outputScope(CMMBufferScope::Output,
                                     static_cast<unsigned long>(out.pixelSize) * TileElements, false);
    char* const flatIn = inputScope.data();
    char* const flatOut = outputScope.data();
    for (int i = 0; i < pieceCount; ++i) {
        Piece& piece = pieces[i];
        const int width = piece.rect.width();
        const int height = piece.rect.height();
        int to = tileElement(piece.rect.x0, piece.rect.y0);
        if (piece.uniform) {
            int k = 0;
            for (int o = 0; o < out.count; ++o) {
                if (out.channelAt(o) == ChannelNone)
                    continue;
                const int size = elementSize(out.typeAt(o));
                fillBySample2D(writers[k++].bytes() + std::size_t(to) * std::size_t(size),
                               piece.pixel + out.offsetAt(o), size, width, height, TileSide * size);
            }
            continue;
        }
        int from = piece.from;
        if (width == TileSide) {
            // Whole tile rows on both sides: one run.
            const int count = width * height;
            channels2Flat(flatIn, piece.readers, in, from, count);
            sides.processing->Do(flatIn, flatOut, count);
            flat2Channels(writers, flatOut, out, to, count);
            continue;
        }
        for (int y = 0; y < height; ++y, from += TileSide, to += TileSide) {
            channels2Flat(flatIn, piece.readers, in, from, width);
            sides.processing->Do(flatIn, flatOut, width);
            flat2Channels(writers, flatOut, out, to, width);
        }
    }
}

void CMMTileCopy::close()
{
    for (DataChannel::TileReadWrite& writer : writers)
        writer.done();
    // Assigned, not switched: a level reader may have dropped the channel a cursor came from.
    for (int i = 0; i < pieceCount; ++i)
        for (DataChannel::TileReadOnly& reader : pieces[i].readers)
            reader = DataChannel::TileReadOnly();
    pieceCount = 0;
}

} // namespace Nurvo::DataStorage
