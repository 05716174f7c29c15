#pragma once

// Bodies of the colour-managed movement templates; included only by the files that instantiate
// them (PlaneDataMovementCMM.cpp for planes, PyramidDataMovementCMM.cpp for levels and
// pyramids). The plane-like types are those of PlaneDataMovement_impl.h.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/CMMBuffers.h"
#include "datastorage/cmm/CMMFormatWord.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/TileInterleave.h"
#include "datastorage/pixel/FillBySample.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PlaneDataMovement_impl.h"

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

namespace Nurvo::DataStorage {

namespace CMMMovementDetail {

using MovementDetail::memoryOffset;
using MovementDetail::tilePiece;

// Element index of (x, y) inside its tile.
inline int tileElement(int x, int y)
{
    return (y & (TileSide - 1)) * TileSide + (x & (TileSide - 1));
}

// One side of a processing as the pixel store sees it: the channel layout its word decodes to
// and the packed pixel size the conversion reads or writes.
struct Side
{
    PixelFormat format;
    int packedSize = 0;
    int channels = 0; // positions with a channel id

    explicit Side(unsigned word) : format(CMM_PF2PixelFormat(word)), packedSize(CMM_PixelSize(word))
    {
        for (int i = 0; i < format.count; ++i)
            channels += format.channelAt(i) != ChannelNone ? 1 : 0;
    }
    // Gathering and scattering lay pixels out by the decoded format, the conversion by the word:
    // the two agree only for at most one extra sample.
    bool usable() const { return format.count > 0 && format.pixelSize == packedSize; }
};

// Every channel of the side held by the plane-like object in the side's sample type.
template <class Plane>
bool holds(const Plane& plane, const PixelFormat& format)
{
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (id != ChannelNone && (!plane.hasChannel(id) || plane.channelType(id) != format.typeAt(i)))
            return false;
    }
    return true;
}

// Opens read cursors on tile (tx, ty) for every channel position of format, asking for the part
// `piece`; returns the count of positions that are uniform or skipped. A cursor is released
// before its channel is asked for again: a level reader may drop the object it handed out.
template <class Src>
int openReaders(const Src& src, const PixelFormat& format, const RectT<int>& piece, int tx, int ty,
                DataChannel::TileReadOnly* readers)
{
    int uniform = 0;
    int k = 0;
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (id == ChannelNone) {
            ++uniform;
            continue;
        }
        readers[k] = DataChannel::TileReadOnly();
        const DataChannel* channel = src.channelReadOnly(piece, id);
        readers[k] = DataChannel::TileReadOnly(channel, channel->tileIndex(tx, ty));
        if (readers[k].tile()->monotoneState() != 0)
            ++uniform;
        ++k;
    }
    return uniform;
}

// Write cursors on tile (tx, ty) of every channel position of format; the slot's previous
// cursor is finished first.
template <class Dst>
void openWriters(Dst& dst, const PixelFormat& format, const RectT<int>& piece, int tx, int ty,
                 DataChannel::MonotoneStrategy strategy, DataChannel::TileReadWrite* writers)
{
    int k = 0;
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (id == ChannelNone)
            continue;
        writers[k].done();
        DataChannel* channel = dst.channelWriteOnly(piece, id);
        DataChannel::TileReadWrite fresh(channel, channel->tileIndex(tx, ty), strategy);
        writers[k].swap(fresh);
        ++k;
    }
}

constexpr int RowPixels = TileSide;
// Largest pixel of a decoded format: 16 positions of 4 bytes.
constexpr int MaxPixelBytes = PixelFormat::MaxPositions * 4;
// Largest packed pixel of a word: (15 colour + 7 extra samples) x 4 bytes.
constexpr int MaxPackedBytes = 22 * 4;

} // namespace CMMMovementDetail

template <class Dst, class Src>
SmartPtr<CMM::cProcessing> tGetProcessingCMM(const Src& src, const Dst& dst)
{
    return GetProcessingCMM(src.pixelFormat(FilterColor), src.profile(), dst.pixelFormat(FilterColor), dst.profile(),
                            -1, -1, QFlags<CMM::eXForm_Flags>(QFlag(-1)));
}

// Src is a plane or a level reader; rect in source coordinates lands with its top-left on point.
template <class Dst, class Src>
void tCopy(Dst& dst, const Src& src, const CMM::cProcessing* processing, const RectT<int>& rect,
           const PointT<int>& point)
{
    using namespace CMMMovementDetail;
    const CMM::cXForm* xform = processing ? processing->XForm() : nullptr;
    if (!xform)
        return;
    RectT<int> s;
    RectT<int> d;
    if (!MovementDetail::clipCopyTo(rect, point, src.size(), dst.size(), s, d))
        return;
    const Side in(xform->InputFormat());
    const Side out(xform->OutputFormat());
    if (!in.usable() || !out.usable() || !holds(src, in.format) || !holds(dst, out.format))
        return;
    const int dx = d.x0 - s.x0;
    const int dy = d.y0 - s.y0;
    // Held for the whole walk: nothing below asks for the buffers again.
    const CMMBufferScope inputScope(CMMBufferScope::Input, static_cast<unsigned long>(in.packedSize) * TileElements, false);
    const CMMBufferScope outputScope(CMMBufferScope::Output, static_cast<unsigned long>(out.packedSize) * TileElements, false);
    char* const flatIn = inputScope.data();
    char* const flatOut = outputScope.data();
    DataChannel::TileReadOnly readers[PixelFormat::MaxPositions];
    DataChannel::TileReadWrite writers[PixelFormat::MaxPositions];

    for (int sty = s.y0 / TileSide; sty <= (s.y1 - 1) / TileSide; ++sty)
        for (int stx = s.x0 / TileSide; stx <= (s.x1 - 1) / TileSide; ++stx) {
            const RectT<int> sp = tilePiece(stx, sty, s);
            const bool uniform = openReaders(src, in.format, sp, stx, sty, readers) == in.format.count;
            const RectT<int> dp(sp.x0 + dx, sp.y0 + dy, sp.x1 + dx, sp.y1 + dy);
            bool converted = false;
            for (int dty = dp.y0 / TileSide; dty <= (dp.y1 - 1) / TileSide; ++dty)
                for (int dtx = dp.x0 / TileSide; dtx <= (dp.x1 - 1) / TileSide; ++dtx) {
                    const RectT<int> piece = tilePiece(dtx, dty, dp);
                    if (piece.isEmpty())
                        continue;
                    if (uniform) {
                        // One pixel converted once per source tile, each piece a uniform fill.
                        if (!converted) {
                            channels2Flat(flatIn, readers, in.format, 0, 1);
                            processing->Do(flatIn, flatOut, 1);
                            converted = true;
                        }
                        // An open cursor may sit on the tile this fill writes into.
                        for (int k = 0; k < out.channels; ++k)
                            writers[k].done();
                        for (int o = 0; o < out.format.count; ++o) {
                            const Channel id = out.format.channelAt(o);
                            if (id == ChannelNone)
                                continue;
                            if (DataChannel* channel = dst.channelWriteOnly(piece, id))
                                channel->fillRect(piece, flatOut + out.format.offsetAt(o));
                        }
                        continue;
                    }
                    openWriters(dst, out.format, piece, dtx, dty, DataChannel::QuickProbe, writers);
                    int from = tileElement(piece.x0 - dx, piece.y0 - dy);
                    int to = tileElement(piece.x0, piece.y0);
                    const int width = piece.width();
                    if (width == TileSide) {
                        // Whole tile rows on both sides: one run.
                        const int count = width * piece.height();
                        channels2Flat(flatIn, readers, in.format, from, count);
                        processing->Do(flatIn, flatOut, count);
                        flat2Channels(writers, flatOut, out.format, to, count);
                        continue;
                    }
                    for (int y = piece.y0; y < piece.y1; ++y, from += TileSide, to += TileSide) {
                        channels2Flat(flatIn, readers, in.format, from, width);
                        processing->Do(flatIn, flatOut, width);
                        flat2Channels(writers, flatOut, out.format, to, width);
                    }
                }
        }
}

template <class Src>
void tGetData(const Src& src, const RectT<int>& rect, void* data, unsigned stride, const CMM::cProcessing* processing)
{
    using namespace CMMMovementDetail;
    const CMM::cXForm* xform = processing ? processing->XForm() : nullptr;
    if (!xform)
        return;
    const RectT<int> clip = rect & RectT<int>(src.size());
    if (clip.isEmpty())
        return;
    const Side in(xform->InputFormat());
    const int outSize = CMM_PixelSize(xform->OutputFormat());
    if (!in.usable() || outSize <= 0 || !holds(src, in.format))
        return;
    unsigned char* const memory = static_cast<unsigned char*>(data);
    unsigned char row[RowPixels * MaxPixelBytes];
    unsigned char pixel[MaxPackedBytes];
    DataChannel::TileReadOnly readers[PixelFormat::MaxPositions];
    for (int ty = clip.y0 / TileSide; ty <= (clip.y1 - 1) / TileSide; ++ty)
        for (int tx = clip.x0 / TileSide; tx <= (clip.x1 - 1) / TileSide; ++tx) {
            const RectT<int> piece = tilePiece(tx, ty, clip);
            unsigned char* target = memory + memoryOffset(rect, piece.x0, piece.y0, stride, outSize);
            const int width = piece.width();
            if (openReaders(src, in.format, piece, tx, ty, readers) == in.format.count) {
                channels2Flat(row, readers, in.format, 0, 1);
                processing->Do(row, pixel, 1);
                fillBySample2D(target, pixel, outSize, width, piece.height(), int(stride));
                continue;
            }
            for (int y = piece.y0; y < piece.y1; ++y, target += stride) {
                channels2Flat(row, readers, in.format, tileElement(piece.x0, y), width);
                processing->Do(row, target, width);
            }
        }
}

template <class Dst>
void tSetData(Dst& dst, const RectT<int>& rect, const void* data, unsigned stride, const CMM::cProcessing* processing)
{
    using namespace CMMMovementDetail;
    const CMM::cXForm* xform = processing ? processing->XForm() : nullptr;
    if (!xform)
        return;
    const RectT<int> clip = rect & RectT<int>(dst.size());
    if (clip.isEmpty())
        return;
    const Side out(xform->OutputFormat());
    const int inSize = CMM_PixelSize(xform->InputFormat());
    if (!out.usable() || inSize <= 0 || !holds(dst, out.format))
        return;
    const unsigned char* const memory = static_cast<const unsigned char*>(data);
    unsigned char row[RowPixels * MaxPixelBytes];
    DataChannel::TileReadWrite writers[PixelFormat::MaxPositions];
    for (int ty = clip.y0 / TileSide; ty <= (clip.y1 - 1) / TileSide; ++ty)
        for (int tx = clip.x0 / TileSide; tx <= (clip.x1 - 1) / TileSide; ++tx) {
            const RectT<int> piece = tilePiece(tx, ty, clip);
            // Data from plain memory: a tile that ends up uniform is shared from the cache at once.
            openWriters(dst, out.format, piece, tx, ty, DataChannel::ScanNow, writers);
            const int width = piece.width();
            for (int y = piece.y0; y < piece.y1; ++y) {
                processing->Do(memory + memoryOffset(rect, piece.x0, y, stride, inSize), row, width);
                flat2Channels(writers, row, out.format, tileElement(piece.x0, y), width);
            }
        }
}

} // namespace Nurvo::DataStorage
