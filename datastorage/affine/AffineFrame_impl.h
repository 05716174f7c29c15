#pragma once

// The common frame of the affine transform templates: clipping, the uniform shortcuts, the
// pre-fill, the walk over 64 x 64 target tiles, progress and cancel, and the reading of each tile
// part's source. A method (nearest, bilinear, bicubic) supplies its bounds, its margin and the
// pixels of a part. Included by the factory files only.

#include "datastorage/affine/AffineFrame_p.h"
#include "datastorage/affine/AffineSample_p.h"
#include "datastorage/affine/BoxReducer_impl.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/OrderedTileWalk.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage::AffineDetail {

constexpr int kMaxColour = 12;

// The source of one tile part as a grid of interleaved colour samples (and alpha), packed at
// row stride width() pixels: the read rectangle F itself, or its box means when the matrix
// shrinks. With boxes F is streamed through in bands of source tile rows, so a large shrink
// needs memory for one band and the boxes only. Buffers are kept from part to part.
template <class T>
class PartGrid
{
public:
    using Acc = typename SampleTraits<T>::Acc;

    // F lies inside the source. With `weighted` the alpha is read as well and, with boxes, the
    // colour is averaged with the unreduced alpha as weight before the alpha is reduced itself.
    void load(const ColourReader& colour, int n, const DataChannel* alpha, const RectT<int>& F,
              const ScaleFactors& f, bool weighted)
    {
        rect_ = F;
        const int fw = F.width();
        const int fh = F.height();
        const std::size_t colourRow = std::size_t(fw) * std::size_t(n);
        if (!f.boxed) {
            width_ = fw;
            height_ = fh;
            colour_.resize(colourRow * std::size_t(fh));
            colour.read(F, colour_.data(), unsigned(colourRow * sizeof(T)));
            if (weighted) {
                alpha_.resize(std::size_t(fw) * std::size_t(fh));
                getData(*alpha, F, alpha_.data(), unsigned(std::size_t(fw) * sizeof(T)));
            }
            return;
        }
        BoxSums<T, Acc> plain;
        WeightedBoxSums<T> byAlpha;
        BoxSums<T, Acc> alphaSums;
        if (weighted) {
            byAlpha.begin(f.kx, f.ky, fw, fh, n, weightedSums_, weights_);
            alphaSums.begin(f.kx, f.ky, fw, fh, 1, alphaAcc_);
        } else {
            plain.begin(f.kx, f.ky, fw, fh, n, acc_);
        }
        for (int y = F.y0; y < F.y1;) {
            const int y1 = std::min(F.y1, (y / TileSide + 1) * TileSide);
            const RectT<int> band(F.x0, y, F.x1, y1);
            const int rows = y1 - y;
            band_.resize(colourRow * std::size_t(rows));
            colour.read(band, band_.data(), unsigned(colourRow * sizeof(T)));
            if (weighted) {
                alphaBand_.resize(std::size_t(fw) * std::size_t(rows));
                getData(*alpha, band, alphaBand_.data(), unsigned(std::size_t(fw) * sizeof(T)));
                byAlpha.addRows(band_.data(), alphaBand_.data(), y - F.y0, rows, colourRow, std::size_t(fw));
                alphaSums.addRows(alphaBand_.data(), y - F.y0, rows, std::size_t(fw));
            } else {
                plain.addRows(band_.data(), y - F.y0, rows, colourRow);
            }
            y = y1;
        }
        BoxGrid grid;
        grid.set(f.kx, f.ky, fw, fh);
        width_ = grid.gw;
        height_ = grid.gh;
        colour_.resize(grid.cells() * std::size_t(n));
        if (weighted) {
            byAlpha.storeMeans(colour_.data(), std::size_t(width_) * std::size_t(n));
            alpha_.resize(grid.cells());
            alphaSums.storeMeans(alpha_.data(), std::size_t(width_));
        } else {
            plain.storeMeans(colour_.data(), std::size_t(width_) * std::size_t(n));
        }
    }

    const T* colour() const { return colour_.data(); }
    const T* alpha() const { return alpha_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const RectT<int>& rect() const { return rect_; }

private:
    std::vector<T> colour_, alpha_, band_, alphaBand_;
    std::vector<Acc> acc_, alphaAcc_;
    std::vector<float> weightedSums_, weights_;
    RectT<int> rect_;
    int width_ = 0;
    int height_ = 0;
};

// The element of pixel (x, y) in the 64 x 64 tile that holds it.
inline std::size_t inTile(int x, int y)
{
    return std::size_t(y & TileMask) * TileSide + std::size_t(x & TileMask);
}

// Source positions of an opaque part's pixel centres (minus the half-pixel of the grid),
// stepped from three matrix products instead of one product per pixel: the start of the part,
// the step along a row and the step down a column. The part has at least 2 x 2 pixels.
struct SteppedPositions
{
    double baseX, baseY, colX, colY, rowX, rowY;

    SteppedPositions(const tAffineTransform<double>& m, const RectT<int>& P)
    {
        const double cx0 = P.x0 + 0.5, cy0 = P.y0 + 0.5;
        baseX = m.mapX(cx0, cy0) - 0.5;
        baseY = m.mapY(cx0, cy0) - 0.5;
        const double ex = P.x1 - 0.5, ey = P.y1 - 0.5;
        colX = (m.mapX(ex, cy0) - 0.5 - baseX) / (P.width() - 1);
        colY = (m.mapY(ex, cy0) - 0.5 - baseY) / (P.width() - 1);
        rowX = (m.mapX(cx0, ey) - 0.5 - baseX) / (P.height() - 1);
        rowY = (m.mapY(cx0, ey) - 0.5 - baseY) / (P.height() - 1);
    }
};

// Calls f with the channel count as a compile-time constant for the common counts (1, 3, 4),
// else with 0 (the count is then read at run time).
template <class F>
void withChannelCount(int n, F&& f)
{
    switch (n) {
    case 1:
        return f(std::integral_constant<int, 1>());
    case 3:
        return f(std::integral_constant<int, 3>());
    case 4:
        return f(std::integral_constant<int, 4>());
    default:
        return f(std::integral_constant<int, 0>());
    }
}

inline RectT<int> tileSquare(int tx, int ty)
{
    return {tx * TileSide, ty * TileSide, tx * TileSide + TileSide, ty * TileSide + TileSide};
}

// Sets the target over P to one value: the tile becomes the shared uniform tile when P is all
// of it.
inline void fillPart(DataChannel& target, int index, const RectT<int>& P, const RectT<int>& square, const void* value)
{
    if (P == square)
        target.tileFill(index, value);
    else
        target.fillRect(P, value);
}

// Channel frame. Method supplies: static bools isolateFirst (the progress isolation brackets the
// whole call) and uniformStepsOnce (the whole-rectangle uniform case sets the estimate 1 and
// steps once), bounds(R), widen(S) and computePart(P, E, tile data).
template <class T, class Method>
bool channelFrame(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                  ProgressData* progress, T fill, Method& method)
{
    ProgressDataIsolation early(Method::isolateFirst ? progress : nullptr);
    const RectT<int> R = targetRect & RectT<int>(target.size());
    if (R.isEmpty())
        return true;
    const RectT<int> whole(source.size());
    const RectT<int> S = method.bounds(R);
    if ((S & whole).isEmpty()) {
        target.fillRect(R, &fill);
        return true;
    }
    T value;
    if (whole.contains(S) && source.isMonotone(S, &value)) {
        if (Method::uniformStepsOnce && progress)
            progress->setEstimate(1);
        target.fillRect(R, &value);
        if (Method::uniformStepsOnce && progress)
            progress->addDone();
        return true;
    }

    ProgressDataIsolation late(Method::isolateFirst ? nullptr : progress);
    PartProgress counter(progress);
    counter.start(area(R));
    target.fillRect(R, &fill);
    DataChannel::TileReadWrite cursor(&target, -1, DataChannel::QuickProbe);
    for (int ty = R.y0 / TileSide; ty <= (R.y1 - 1) / TileSide; ++ty)
        for (int tx = R.x0 / TileSide; tx <= (R.x1 - 1) / TileSide; ++tx) {
            const RectT<int> square = tileSquare(tx, ty);
            const RectT<int> P = square & R;
            const int index = target.tileIndex(tx, ty);
            const RectT<int> partBounds = method.bounds(P);
            if ((partBounds & whole).isEmpty()) {
                counter.advance(area(P));
                continue;
            }
            const RectT<int> E = method.widen(partBounds);
            if (whole.contains(E) && source.isMonotone(E, &value)) {
                fillPart(target, index, P, square, &value);
                counter.advance(area(P));
                continue;
            }
            cursor.switchTo(index);
            method.computePart(P, E, static_cast<T*>(cursor.data()));
            if (counter.canceled())
                return false;
            counter.advance(area(P));
        }
    return true;
}

// Everything a plane method needs to know about the call.
template <class T>
struct PlaneJob
{
    const PixelPlane* source = nullptr;
    int n = 0;
    Channel ids[kMaxColour] = {};
    const DataChannel* sourceColour[kMaxColour] = {};
    const DataChannel* sourceAlpha = nullptr;
    // The source alpha counts only when it is not wholly opaque.
    bool alphaInUse = false;
    bool targetAlpha = false;
    T fill[kMaxColour] = {};
    ColourReader reader{nullptr};
};

// One tile part of a plane: where its pixels go and how they are composited.
template <class T>
struct PlanePart
{
    T* colour[kMaxColour] = {};
    // Null unless the target has alpha and the part is not opaque.
    T* alpha = nullptr;
    // The part's source lies inside the source and its alpha is full (or not in use).
    bool opaque = false;
    // The source alpha weights the colour: in use and the part not opaque.
    bool weighted = false;
};

// The tile parts of a plane transform as the items of an ordered walk: the calling thread
// decides each part (outside, transparent, uniform), fills what needs no pixels and opens the
// write cursors of the rest; any thread computes the pixels of an opened part with the method of
// its slot; the calling thread then finishes the part's tiles and counts its progress.
template <class T, class Method>
class PlaneParts final : public OrderedTileWalk::Items
{
public:
    using Traits = SampleTraits<T>;

    PlaneParts(const PixelPlane& source, const PlaneJob<T>& job, const RectT<int>& R, DataChannel* const* colour,
               DataChannel* alpha, int targetColumns, const Method& method, PartProgress& counter, int threads)
        : job_(job), R_(R), whole_(source.size()), alpha_(alpha), targetColumns_(targetColumns),
          across_(tilesAcross(R)), counter_(counter),
          slots_(std::size_t(OrderedTileWalk::slotsFor(threads)), Slot(method))
    {
        std::copy(colour, colour + job.n, colour_);
        for (Slot& slot : slots_) {
            for (int k = 0; k < job.n; ++k)
                slot.cursors.emplace_back(colour_[k], -1, DataChannel::QuickProbe);
            slot.alphaCursor = DataChannel::TileReadWrite(alpha_, -1, DataChannel::QuickProbe);
        }
    }

    bool canceled() const { return canceled_; }

    bool open(long item, int slotIndex) override
    {
        // As on one thread, the flag stops the walk once a part has been computed; parts still
        // open then are finished.
        if (canceled_ || (opened_ && counter_.canceled())) {
            canceled_ = true;
            return false;
        }
        const int tx = R_.x0 / TileSide + int(item % across_);
        const int ty = R_.y0 / TileSide + int(item / across_);
        const RectT<int> square = tileSquare(tx, ty);
        const RectT<int> P = square & R_;
        const int index = ty * targetColumns_ + tx;
        Slot& slot = slots_[std::size_t(slotIndex)];
        const RectT<int> partBounds = slot.method.bounds(P);
        if ((partBounds & whole_).isEmpty()) {
            counter_.advance(area(P));
            return false;
        }
        const RectT<int> E = slot.method.widen(partBounds);
        bool opaque = false;
        if (whole_.contains(E)) {
            T a = Traits::full;
            bool uniformAlpha = true;
            if (job_.alphaInUse)
                uniformAlpha = job_.sourceAlpha->isMonotone(E, &a);
            if (uniformAlpha && a == T(0)) {
                counter_.advance(area(P));
                return false;
            }
            if (uniformAlpha) {
                opaque = a == Traits::full;
                if (alpha_)
                    fillPart(*alpha_, index, P, square, &a);
            }
        }
        if (opaque) {
            T values[kMaxColour];
            bool uniform = true;
            for (int k = 0; k < job_.n && uniform; ++k)
                uniform = job_.sourceColour[k]->isMonotone(E, &values[k]);
            if (uniform) {
                for (int k = 0; k < job_.n; ++k)
                    fillPart(*colour_[k], index, P, square, &values[k]);
                counter_.advance(area(P));
                return false;
            }
        }
        opened_ = true;
        slot.P = P;
        slot.E = E;
        slot.part = PlanePart<T>();
        slot.part.opaque = opaque;
        slot.part.weighted = job_.alphaInUse && !opaque;
        for (int k = 0; k < job_.n; ++k) {
            slot.cursors[std::size_t(k)].switchTo(index);
            slot.part.colour[k] = static_cast<T*>(slot.cursors[std::size_t(k)].data());
        }
        if (alpha_ && !opaque) {
            slot.alphaCursor.switchTo(index);
            slot.part.alpha = static_cast<T*>(slot.alphaCursor.data());
        }
        return true;
    }

    void compute(int slotIndex) override
    {
        Slot& slot = slots_[std::size_t(slotIndex)];
        slot.method.computePart(slot.P, slot.E, job_, slot.part);
    }

    void close(int slotIndex) override
    {
        Slot& slot = slots_[std::size_t(slotIndex)];
        for (DataChannel::TileReadWrite& cursor : slot.cursors)
            cursor.done();
        slot.alphaCursor.done();
        if (counter_.canceled())
            canceled_ = true;
        else
            counter_.advance(area(slot.P));
    }

private:
    struct Slot
    {
        explicit Slot(const Method& m) : method(m) {}
        Method method;
        RectT<int> P, E;
        PlanePart<T> part;
        std::vector<DataChannel::TileReadWrite> cursors;
        DataChannel::TileReadWrite alphaCursor;
    };

    const PlaneJob<T>& job_;
    const RectT<int> R_;
    const RectT<int> whole_;
    DataChannel* colour_[kMaxColour] = {};
    DataChannel* alpha_;
    const int targetColumns_;
    const int across_;
    PartProgress& counter_;
    std::vector<Slot> slots_;
    bool opened_ = false;
    bool canceled_ = false;
};

// Target tiles per thread below which more threads cost more to start than they save.
constexpr long kPlaneTilesPerThread = 4;

// Plane frame. Method supplies bounds(R), widen(S) and computePart(P, E, job, part).
template <class T, class Method>
bool planeFrame(const PixelPlane& source, PixelPlane& target, const RectT<int>& targetRect,
                const tAffineTransform<double>& m, ProgressData* progress, const T* fill, const char* who,
                Method& method)
{
    using Traits = SampleTraits<T>;
    const RectT<int> R = targetRect & RectT<int>(target.size());
    if (R.isEmpty())
        return true;
    if (!usableMatrix(R, m, who))
        return false;
    // Transforming a plane onto itself: the pre-fill must not reach the source. A copy shares
    // the channels, so the target's writes detach from it.
    if (&source == &target) {
        const PixelPlane copy(source);
        return planeFrame<T>(copy, target, targetRect, m, progress, fill, who, method);
    }

    PlaneJob<T> job;
    job.source = &source;
    const PixelFormat format = source.pixelFormat(FilterColor);
    DataChannel* targetColour[kMaxColour] = {};
    for (int i = 0; i < format.count && job.n < kMaxColour; ++i) {
        const Channel id = format.channelAt(i);
        if (id == ChannelNone)
            continue;
        const DataChannel* from = source.channelReadOnly(id);
        if (!from || !checkType(*from, Traits::type, who))
            return false;
        if (!target.hasChannel(id) || target.channelType(id) != Traits::type) {
            qCritical("%s: the target plane lacks channel %d of sample type %d\n", who, int(id), Traits::type);
            return false;
        }
        job.ids[job.n] = id;
        job.sourceColour[job.n] = from;
        ++job.n;
    }
    job.sourceAlpha = source.channelReadOnly(Alpha);
    if (job.sourceAlpha && !checkType(*job.sourceAlpha, Traits::type, who))
        return false;
    job.targetAlpha = target.hasChannel(Alpha);
    if (job.targetAlpha && target.channelType(Alpha) != Traits::type) {
        qCritical("%s: the target alpha is not of sample type %d\n", who, Traits::type);
        return false;
    }
    job.reader = ColourReader(&source, format);

    ProgressDataIsolation isolation(progress);
    PartProgress counter(progress);
    counter.start(area(R));

    if (job.sourceAlpha) {
        T a;
        job.alphaInUse = !(job.sourceAlpha->isMonotone(&a) && a == Traits::full);
    }
    for (int k = 0; k < job.n; ++k)
        targetColour[k] = target.channelReadWrite(R, job.ids[k]);
    DataChannel* targetAlpha = job.targetAlpha ? target.channelReadWrite(R, Alpha) : nullptr;
    // With a target alpha the colour keeps what it held, hidden by alpha 0.
    if (targetAlpha) {
        const T zero = T(0);
        targetAlpha->fillRect(R, &zero);
    } else {
        for (int k = 0; k < job.n; ++k) {
            job.fill[k] = fill ? fill[k] : Traits::full;
            targetColour[k]->fillRect(R, &job.fill[k]);
        }
    }
    const RectT<int> whole(source.size());
    if ((method.bounds(R) & whole).isEmpty())
        return true;
    const long tiles = tilesOf(R);
    const int threads = int(std::clamp<long>(tiles / kPlaneTilesPerThread, 1, workerThreads()));
    PlaneParts<T, Method> parts(source, job, R, targetColour, targetAlpha, target.tilesAcross(), method, counter,
                                threads);
    OrderedTileWalk::run(parts, tiles, threads, nullptr);
    return !parts.canceled();
}

// The checks every channel template makes before the frame: both channels of T's type and a
// usable matrix for the clipped rectangle.
template <class T>
bool channelCallUsable(const DataChannel& source, const DataChannel& target, const RectT<int>& targetRect,
                       const tAffineTransform<double>& m, const char* who)
{
    if (!checkType(source, SampleTraits<T>::type, who) || !checkType(target, SampleTraits<T>::type, who))
        return false;
    const RectT<int> R = targetRect & RectT<int>(target.size());
    return R.isEmpty() || usableMatrix(R, m, who);
}

// The channel form of a transform: the checks, a snapshot when the source is the target (parts
// would read pixels already written), and the frame over a Method whose parts read `source`.
// `part(method, P, E, tile, source)` calls the method's channel part with its own extra values.
template <class T, class Method, class Part>
bool channelTransform(const DataChannel& source, DataChannel& target, const RectT<int>& targetRect,
                      const tAffineTransform<double>& m, ProgressData* progress, T fill, const char* who, Part part)
{
    if (!channelCallUsable<T>(source, target, targetRect, m, who))
        return false;
    if (&source == &target) {
        const DataChannel copy(source);
        return channelTransform<T, Method>(copy, target, targetRect, m, progress, fill, who, part);
    }
    struct ChannelMethod : Method
    {
        const DataChannel& source;
        Part part;
        ChannelMethod(const tAffineTransform<double>& matrix, const DataChannel& s, Part p)
            : Method(matrix, RectT<int>(s.size())), source(s), part(p)
        {
        }
        void computePart(const RectT<int>& P, const RectT<int>& E, T* tile)
        {
            part(static_cast<Method&>(*this), P, E, tile, source);
        }
    } method(m, source, part);
    return channelFrame<T>(source, target, targetRect, progress, fill, method);
}

} // namespace Nurvo::DataStorage::AffineDetail
