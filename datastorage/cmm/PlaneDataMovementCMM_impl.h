#pragma once

// Bodies of the colour-managed movement templates; included only by the files that instantiate
// them (PlaneDataMovementCMM.cpp for planes, PyramidDataMovementCMM.cpp for levels and
// pyramids). The plane-like types are those of PlaneDataMovement_impl.h.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/OrderedTileWalk.h"
#include "datastorage/cmm/CMMFormatWord.h"
#include "datastorage/cmm/CMMTileCopy.h"
#include "datastorage/cmm/CMMUniformPixels.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/TileInterleave.h"
#include "datastorage/pixel/FillBySample.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PlaneDataMovement_impl.h"

#include "cmm/transform/cProcessing.h"
#include "cmm/transform/cXForm.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Nurvo::DataStorage {

namespace CMMMovementDetail {

using MovementDetail::memoryOffset;
using MovementDetail::tilePiece;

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
// cursor is finished first. overwritten: every element of the tile is written before it is read.
template <class Dst>
void openWriters(Dst& dst, const PixelFormat& format, const RectT<int>& piece, int tx, int ty,
                 DataChannel::MonotoneStrategy strategy, bool overwritten, DataChannel::TileReadWrite* writers)
{
    int k = 0;
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (id == ChannelNone)
            continue;
        writers[k].done();
        DataChannel* channel = dst.channelWriteOnly(piece, id);
        DataChannel::TileReadWrite fresh(channel, channel->tileIndex(tx, ty), strategy, overwritten);
        writers[k].swap(fresh);
        ++k;
    }
}

constexpr int RowPixels = TileSide;
// Largest pixel of a decoded format: 16 positions of 4 bytes.
constexpr int MaxPixelBytes = PixelFormat::MaxPositions * 4;

// The conversion of a copy from src into dst through processing; false when there is none or
// it does not fit the two (nothing moves then).
template <class Dst, class Src>
bool copySides(const Dst& dst, const Src& src, const CMM::cProcessing* processing, CMMCopySides& sides)
{
    const CMM::cXForm* xform = processing ? processing->XForm() : nullptr;
    if (!xform)
        return false;
    const Side in(xform->InputFormat());
    const Side out(xform->OutputFormat());
    if (!in.usable() || !out.usable() || !holds(src, in.format) || !holds(dst, out.format))
        return false;
    sides.processing = processing;
    sides.in = in.format;
    sides.out = out.format;
    return true;
}

// One rectangle of a copy: source area s lands on destination area d, both clipped, same size.
struct CopyArea
{
    RectT<int> s;
    RectT<int> d;
};

inline long destinationTiles(const std::vector<CopyArea>& areas)
{
    long tiles = 0;
    for (const CopyArea& a : areas)
        tiles += tilesOf(a.d);
    return tiles;
}

// The cuts of [from, to) at tile borders: one or two ranges (cuts[0] .. cuts[n]).
inline int cutAtTile(int from, int to, int* cuts)
{
    const long long border = (static_cast<long long>(from) / TileSide + 1) * TileSide;
    cuts[0] = from;
    if (border < to) {
        cuts[1] = int(border);
        cuts[2] = to;
        return 2;
    }
    cuts[1] = to;
    return 1;
}

// Below this many destination tiles per thread a copy starts no further thread: starting one
// costs about as much as converting a few tiles.
constexpr long TilesPerThread = 16;

// A copy's walk: one item per destination tile of every area, areas in order, tiles row by row.
// Opening reads the uniform state of the source tiles; a tile fed only by uniform source tiles
// is filled there and then (whole tiles become the shared uniform tile), any other gets its
// write cursors and is converted by whichever thread takes it.
template <class Dst, class Src>
class CopyItems final : public OrderedTileWalk::Items
{
public:
    CopyItems(Dst& dst, const Src& src, const CMMCopySides& sides, std::vector<CopyArea> areas, int threads)
        : dst_(dst), src_(src), sides_(sides), planar_(CMMTileCopy::planarRoadOf(sides) != nullptr),
          areas_(std::move(areas)), slots_(new CMMTileCopy[std::size_t(OrderedTileWalk::slotsFor(threads))])
    {
    }

    bool open(long item, int slot) override
    {
        while (item >= areaEnd_)
            enterArea();
        const CopyArea& a = areas_[std::size_t(area_)];
        const int across = tilesAcross(a.d);
        const int dtx = a.d.x0 / TileSide + int((item - areaStart_) % across);
        const int dty = a.d.y0 / TileSide + int((item - areaStart_) / across);
        const RectT<int> part = tilePiece(dtx, dty, a.d);
        const int dx = a.d.x0 - a.s.x0;
        const int dy = a.d.y0 - a.s.y0;
        int xs[3];
        int ys[3];
        const int nx = cutAtTile(part.x0 - dx, part.x1 - dx, xs);
        const int ny = cutAtTile(part.y0 - dy, part.y1 - dy, ys);
        CMMTileCopy& tile = slots_[std::size_t(slot)];
        bool allUniform = true;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const RectT<int> from(xs[i], ys[j], xs[i + 1], ys[j + 1]);
                const int stx = from.x0 / TileSide;
                const int sty = from.y0 / TileSide;
                CMMTileCopy::Piece& piece = tile.pieces[tile.pieceCount++];
                piece.rect = RectT<int>(from.x0 + dx, from.y0 + dy, from.x1 + dx, from.y1 + dy);
                piece.from = tileElement(from.x0, from.y0);
                piece.uniform = openReaders(src_, sides_.in, from, stx, sty, piece.readers) == sides_.in.count;
                if (!piece.uniform) {
                    allUniform = false;
                    continue;
                }
                std::memcpy(piece.pixel, uniform_.pixel(stx, sty, piece.readers, sides_),
                            std::size_t(sides_.out.pixelSize));
                for (DataChannel::TileReadOnly& reader : piece.readers)
                    reader = DataChannel::TileReadOnly();
            }
        if (!allUniform) {
            // A whole tile the planar road fills (which cannot fail halfway) needs none of the
            // bytes it held.
            const bool whole = part.width() == TileSide && part.height() == TileSide;
            openWriters(dst_, sides_.out, part, dtx, dty, DataChannel::QuickProbe, whole && planar_, tile.writers);
            return true;
        }
        fillUniform(tile, part);
        tile.pieceCount = 0;
        return false;
    }

    void compute(int slot) override { slots_[std::size_t(slot)].compute(sides_); }
    void close(int slot) override { slots_[std::size_t(slot)].close(); }
    // A destination tile two items share (areas meeting inside it) is tested for uniformity by
    // whichever closes last, in any order.
    bool closesInAnyOrder() const override { return true; }

private:
    void enterArea()
    {
        ++area_;
        const CopyArea& a = areas_[std::size_t(area_)];
        areaStart_ = areaEnd_;
        areaEnd_ += tilesOf(a.d);
        uniform_.reset(a.s.x0 / TileSide, tilesAcross(a.s), sides_.out.pixelSize);
    }

    // Every piece of the tile is one converted pixel: channel fills, one over the whole part
    // when the pixels agree, so that a whole tile becomes the shared uniform tile at once.
    void fillUniform(const CMMTileCopy& tile, const RectT<int>& part)
    {
        const PixelFormat& out = sides_.out;
        bool agree = true;
        for (int i = 1; i < tile.pieceCount; ++i)
            agree = agree && std::memcmp(tile.pieces[i].pixel, tile.pieces[0].pixel, std::size_t(out.pixelSize)) == 0;
        for (int i = 0; i < (agree ? 1 : tile.pieceCount); ++i) {
            const RectT<int>& rect = agree ? part : tile.pieces[i].rect;
            for (int o = 0; o < out.count; ++o) {
                const Channel id = out.channelAt(o);
                if (id == ChannelNone)
                    continue;
                if (DataChannel* channel = dst_.channelWriteOnly(rect, id))
                    channel->fillRect(rect, tile.pieces[i].pixel + out.offsetAt(o));
            }
        }
    }

    Dst& dst_;
    const Src& src_;
    const CMMCopySides sides_;
    const bool planar_;
    const std::vector<CopyArea> areas_;
    std::unique_ptr<CMMTileCopy[]> slots_;
    CMMUniformPixels uniform_;
    int area_ = -1;
    long areaStart_ = 0;
    long areaEnd_ = 0;
};

// Converts the areas through processing, on several threads when there are enough tiles.
template <class Dst, class Src>
void copyAreas(Dst& dst, const Src& src, const CMM::cProcessing* processing, std::vector<CopyArea> areas,
               BaseProgressData* progress)
{
    CMMCopySides sides;
    if (areas.empty() || !copySides(dst, src, processing, sides))
        return;
    const long tiles = destinationTiles(areas);
    // A copy within one object reads tiles it may already have written: one thread, in order.
    const bool inPlace = static_cast<const void*>(&dst) == static_cast<const void*>(&src);
    const long wanted = inPlace ? 1 : tiles / TilesPerThread;
    const int threads = int(std::clamp<long>(wanted, 1, workerThreads()));
    CopyItems<Dst, Src> items(dst, src, sides, std::move(areas), threads);
    OrderedTileWalk::run(items, tiles, threads, progress);
}

inline bool cancelled(const BaseProgressData* progress)
{
    return progress && progress->isCanceled();
}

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
           const PointT<int>& point, BaseProgressData* progress)
{
    using namespace CMMMovementDetail;
    std::vector<CopyArea> areas(1);
    if (MovementDetail::clipCopyTo(rect, point, src.size(), dst.size(), areas[0].s, areas[0].d))
        copyAreas(dst, src, processing, std::move(areas), progress);
}

// Every rectangle R of region (source coordinates) lands on R's top-left + offset.
template <class Dst, class Src>
void tCopy(Dst& dst, const Src& src, const CMM::cProcessing* processing, const tRegion<int>& region,
           const PointT<int>& offset, BaseProgressData* progress)
{
    using namespace CMMMovementDetail;
    std::vector<CopyArea> areas;
    for (const RectT<int>& r : region) {
        CopyArea a;
        if (MovementDetail::clipCopyTo(r, PointT<int>(r.x0 + offset.x, r.y0 + offset.y), src.size(), dst.size(), a.s,
                                       a.d))
            areas.push_back(a);
    }
    copyAreas(dst, src, processing, std::move(areas), progress);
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
    unsigned char pixel[CMMMaxPackedBytes];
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
            openWriters(dst, out.format, piece, tx, ty, DataChannel::ScanNow, false, writers);
            const int width = piece.width();
            for (int y = piece.y0; y < piece.y1; ++y) {
                processing->Do(memory + memoryOffset(rect, piece.x0, y, stride, inSize), row, width);
                flat2Channels(writers, row, out.format, tileElement(piece.x0, y), width);
            }
        }
}

} // namespace Nurvo::DataStorage
