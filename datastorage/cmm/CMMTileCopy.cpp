#include "datastorage/cmm/CMMTileCopy.h"

#include "datastorage/cmm/CMMBuffers.h"
#include "datastorage/cmm/TileInterleave.h"
#include "datastorage/pixel/FillBySample.h"

#include "cmm/transform/cProcessing.h"
#include "cmm/roads/cRoadRunner.h"

#include <cstddef>

namespace Nurvo::DataStorage {

namespace {

// Three positions of one sample type, each with a channel.
bool threePlanes(const PixelFormat& format)
{
    if (format.count != 3 || format.pixelSize != 3 * elementSize(format.commonType))
        return false;
    for (int p = 0; p < 3; ++p)
        if (format.channelAt(p) == ChannelNone)
            return false;
    return true;
}

} // namespace

// The road reads the source tiles and writes the destination tiles in place of the interleaved
// buffers, which is only sound when no destination tile is also a source tile.
const CMM::cRoadRunner* CMMTileCopy::planarRoadOf(const CMMCopySides& sides)
{
    const CMM::cRoadRunner* road = sides.processing->Road();
    if (!road || !road->HasPlanar() || !threePlanes(sides.in) || sides.in.commonType != TypeU8
        || !threePlanes(sides.out))
        return nullptr;
    return road;
}

const CMM::cRoadRunner* CMMTileCopy::planarRoad(const CMMCopySides& sides) const
{
    const CMM::cRoadRunner* road = planarRoadOf(sides);
    if (!road)
        return nullptr;
    for (int i = 0; i < pieceCount; ++i)
        for (const DataChannel::TileReadOnly& reader : pieces[i].readers)
            for (int k = 0; k < 3; ++k)
                if (reader.tile() && reader.bytes() == writers[k].bytes())
                    return nullptr;
    return road;
}

void CMMTileCopy::computePlanar(const CMM::cRoadRunner& road, const Piece& piece, int outSize)
{
    const int width = piece.rect.width();
    const int to = tileElement(piece.rect.x0, piece.rect.y0);
    // Whole tile rows on both sides: one run.
    const bool whole = width == TileSide;
    const int runs = whole ? 1 : piece.rect.height();
    const int count = whole ? width * piece.rect.height() : width;
    for (int y = 0; y < runs; ++y) {
        const int from = piece.from + y * TileSide;
        const std::size_t at = std::size_t(to + y * TileSide) * std::size_t(outSize);
        const uint8_t* const in[3] = {piece.readers[0].bytes() + from, piece.readers[1].bytes() + from,
                                      piece.readers[2].bytes() + from};
        void* const out[3] = {writers[0].bytes() + at, writers[1].bytes() + at, writers[2].bytes() + at};
        road.RunPlanar(in, out, count);
    }
}

void CMMTileCopy::fillPiece(const Piece& piece, const PixelFormat& out)
{
    const int to = tileElement(piece.rect.x0, piece.rect.y0);
    int k = 0;
    for (int o = 0; o < out.count; ++o) {
        if (out.channelAt(o) == ChannelNone)
            continue;
        const int size = elementSize(out.typeAt(o));
        fillBySample2D(writers[k++].bytes() + std::size_t(to) * std::size_t(size), piece.pixel + out.offsetAt(o), size,
                       piece.rect.width(), piece.rect.height(), TileSide * size);
    }
}

void CMMTileCopy::compute(const CMMCopySides& sides)
{
    const PixelFormat& in = sides.in;
    const PixelFormat& out = sides.out;
    if (const CMM::cRoadRunner* road = planarRoad(sides)) {
        // Tile to tile without the thread's buffers, so nothing here can fail: a writer that
        // was opened for an overwritten tile never keeps bytes it was not given.
        for (int i = 0; i < pieceCount; ++i) {
            if (pieces[i].uniform)
                fillPiece(pieces[i], out);
            else
                computePlanar(*road, pieces[i], elementSize(out.commonType));
        }
        return;
    }
    // Held for the whole tile: nothing below asks for the buffers again.
    const CMMBufferScope inputScope(CMMBufferScope::Input, static_cast<unsigned long>(in.pixelSize) * TileElements,
                                    false);
    const CMMBufferScope outputScope(CMMBufferScope::Output,
                                     static_cast<unsigned long>(out.pixelSize) * TileElements, false);
    char* const flatIn = inputScope.data();
    char* const flatOut = outputScope.data();
    for (int i = 0; i < pieceCount; ++i) {
        Piece& piece = pieces[i];
        if (piece.uniform) {
            fillPiece(piece, out);
            continue;
        }
        const int width = piece.rect.width();
        const int height = piece.rect.height();
        int to = tileElement(piece.rect.x0, piece.rect.y0);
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
