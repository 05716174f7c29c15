#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/UnionProcessing_p.h"

// DataChannel.h names ::Nurvo::Detail as Detail, which ConvertMemory.h's
// Nurvo::DataStorage::Detail would hide: it comes first.
#include "datastorage/channel/DataChannel.h"

#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/pixel/FillBySample.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/MasterBlendKernels.h"

#include <QtGlobal>

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace Nurvo::DataStorage {

namespace {

constexpr int kMaxOperands = 5;
// A tile part meets at most N operand tile borders across and N down.
constexpr int kMaxPieces = (kMaxOperands + 1) * (kMaxOperands + 1);
// Room for one element of any type a channel can hold (raw elements reach 255 bytes).
constexpr int kMaxElementSize = 256;

struct Operand
{
    const DataChannel* channel = nullptr;
    PointT<int> offset;
    // The clip rectangle in operand coordinates.
    RectT<int> rect;
    int elementSize = 0;
    DataChannel::TileReadOnly cursor;
    // The cursor's tile was uniform when the cursor opened it.
    bool uniform = false;
};

// The piece list of one tile visit.
struct Pieces
{
    RectT<int> rect[kMaxPieces];
    int count = 0;
};

// Byte offset of channel element (x, y) inside its tile.
inline std::size_t inTile(long long x, long long y, int elementSize)
{
    return (std::size_t(x & TileMask) + std::size_t(y & TileMask) * TileSide) * std::size_t(elementSize);
}

[[noreturn]] void typeMismatch(int argument, ChannelType channelType, ChannelType operatorType)
{
    qFatal("Different type of argument%d ( DataChannel: %d, Function: %d )\n", argument, channelType, operatorType);
    std::abort();
}

// Cuts rect (inside the clip rectangle) into pieces that each lie inside one tile of every
// operand: the piece holding rect's top-left element first, then the bands above, left, right
// and below it, each cut the same way.
void splitTileByArguments(const RectT<int>& rect, Pieces& pieces, const RectT<int>& clip, const Operand* ops, int n)
{
    if (rect.isEmpty())
        return;
    RectT<int> piece = rect;
    for (int k = 0; k < n && !piece.isEmpty(); ++k) {
        // The operand tile under rect's top-left element, bounded by the operand rectangle and
        // moved back into result coordinates (64-bit: offsets are unchecked caller values).
        const long long ox = (static_cast<long long>(rect.x0) - ops[k].offset.x) & ~static_cast<long long>(TileMask);
        const long long oy = (static_cast<long long>(rect.y0) - ops[k].offset.y) & ~static_cast<long long>(TileMask);
        const RectT<int>& r = ops[k].rect;
        const long long x0 = std::max<long long>(ox, r.x0) + ops[k].offset.x;
        const long long y0 = std::max<long long>(oy, r.y0) + ops[k].offset.y;
        const long long x1 = std::min<long long>(ox + TileSide, r.x1) + ops[k].offset.x;
        const long long y1 = std::min<long long>(oy + TileSide, r.y1) + ops[k].offset.y;
        piece = RectT<int>(int(std::max<long long>(x0, piece.x0)), int(std::max<long long>(y0, piece.y0)),
                           int(std::min<long long>(x1, piece.x1)), int(std::min<long long>(y1, piece.y1)));
    }
    piece &= clip;
    // Cannot happen for a rect inside the clip rectangle; stops the recursion if it did.
    if (piece.isEmpty())
        return;
    assert(pieces.count < kMaxPieces);
    if (pieces.count == kMaxPieces)
        return;
    pieces.rect[pieces.count++] = piece;
    RectT<int> rest[4];
    const int m = rect.subtract(piece, rest);
    for (int i = 0; i < m; ++i)
        splitTileByArguments(rest[i], pieces, clip, ops, n);
}

int checkMonotone(const BaseDataProcessing& op, int n, const void* const* u)
{
    switch (n) {
    case 1: return op.checkMonotone1(u[0]);
    case 2: return op.checkMonotone2(u[0], u[1]);
    case 3: return op.checkMonotone3(u[0], u[1], u[2]);
    case 4: return op.checkMonotone4(u[0], u[1], u[2], u[3]);
    default: return op.checkMonotone5(u[0], u[1], u[2], u[3], u[4]);
    }
}

void process(const BaseDataProcessing& op, int n, void* dst, const void* const* s, const SizeT<int>& size,
             int tileIndex)
{
    switch (n) {
    case 1: op.process1(dst, s[0], &size, tileIndex); break;
    case 2: op.process2(dst, s[0], s[1], &size, tileIndex); break;
    case 3: op.process3(dst, s[0], s[1], s[2], &size, tileIndex); break;
    case 4: op.process4(dst, s[0], s[1], s[2], s[3], &size, tileIndex); break;
    default: op.process5(dst, s[0], s[1], s[2], s[3], s[4], &size, tileIndex); break;
    }
}

class Engine
{
public:
    Engine(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument* const* args,
           int n, BaseProgressData* progress)
        : op_(op), result_(result), dst_(*result.channel), n_(n), progress_(progress)
    {
        for (int k = 0; k < n; ++k) {
            ops_[k].channel = args[k]->channel;
            ops_[k].offset = args[k]->offset;
            ops_[k].elementSize = args[k]->channel->elementSize();
            ops_[k].cursor = DataChannel::TileReadOnly(args[k]->channel, -1);
        }
    }

    void run();

    // run() in parts, for a walk that visits several engines' tiles in turn: begin() checks the
    // types and clips the region (false: nothing to walk, the fill is done); the walk visits the
    // tiles of region(); finish() fills what the clip left out.
    bool begin();
    void visitTile(const RectT<int>& r, int tx, int ty);
    void finish();
    const tRegion<int>& region() const { return processed_; }
    const RectT<int>& clip() const { return clip_; }
    bool allAligned() const { return allAligned_; }
    long long visits() const;

    // Element pointer of operand k under piece's top-left element, its tile opened; uniform as
    // runPiece sees it. releaseOperands() closes every operand tile.
    const unsigned char* openOperand(int k, const RectT<int>& piece, bool* uniform);
    void releaseOperands();
    DataChannel& result() const { return dst_; }
    // Prefetches the records of the result's and every operand's tile under result tile (tx, ty).
    void prefetchTile(int tx, int ty) const
    {
        dst_.prefetchTile(dst_.tileIndex(tx, ty));
        for (int k = 0; k < n_; ++k) {
            const Operand& o = ops_[k];
            const long long px = static_cast<long long>(tx) * TileSide - o.offset.x;
            const long long py = static_cast<long long>(ty) * TileSide - o.offset.y;
            if (px >= 0 && py >= 0 && px < o.channel->width() && py < o.channel->height())
                o.channel->prefetchTile(o.channel->tileIndex(int(px >> TileShift), int(py >> TileShift)));
        }
    }
    // Hands operand k's cursor, as openOperand left it, to `into`, which holds no tile; the
    // engine opens a new one on its next openOperand.
    void takeCursor(int k, DataChannel::TileReadOnly& into)
    {
        Operand& o = ops_[k];
        into.swap(o.cursor);
        o.cursor = DataChannel::TileReadOnly(o.channel);
    }

private:
    void runPiece(const RectT<int>& piece, int tileIndex);
    void fillPiece(const RectT<int>& piece, int tileIndex, const void* value);
    void copyOperand(int k, const RectT<int>& piece, int tileIndex, const void* src, const void* uniform);
    void fillUncovered();

    const BaseDataProcessing& op_;
    DataProcessingResult& result_;
    DataChannel& dst_;
    const int n_;
    BaseProgressData* progress_;
    Operand ops_[kMaxOperands];
    RectT<int> clip_;
    tRegion<int> processed_;
    bool allAligned_ = true;
    bool force_ = false;
    alignas(16) unsigned char scratch_[kMaxElementSize];
};

void Engine::run()
{
    if (progress_ && progress_->isCanceled())
        return;
    if (!begin())
        return;
    if (progress_)
        progress_->setEstimate(int(std::min<long long>(visits(), INT_MAX)));
    for (const RectT<int>& r : processed_) {
        for (int ty = r.y0 / TileSide; ty < (r.y1 + TileMask) / TileSide; ++ty) {
            for (int tx = r.x0 / TileSide; tx < (r.x1 + TileMask) / TileSide; ++tx) {
                visitTile(r, tx, ty);
                if (progress_) {
                    progress_->addDone();
                    if (progress_->isCanceled())
                        return;
                }
            }
        }
    }
    finish();
}

long long Engine::visits() const
{
    long long visits = 0;
    for (const RectT<int>& r : processed_)
        visits += static_cast<long long>((r.x1 + TileMask) / TileSide - r.x0 / TileSide)
                  * ((r.y1 + TileMask) / TileSide - r.y0 / TileSide);
    return visits;
}

void Engine::finish()
{
    if (clip_ != result_.region.BoundsBox())
        fillUncovered();
}

bool Engine::begin()
{
    const ChannelType resultType = op_.argumentType(0);
    if (resultType != dst_.type())
        typeMismatch(0, dst_.type(), resultType);
    if (result_.region.isEmpty())
        return false;

    // How far the region's bounding box overhangs the result and every operand (placed at its
    // offset); 64-bit because offsets are not limited.
    const RectT<int> box = result_.region.BoundsBox();
    long long left = std::min(0, box.x0);
    long long top = std::min(0, box.y0);
    long long right = std::max(0LL, static_cast<long long>(box.x1) - dst_.width());
    long long bottom = std::max(0LL, static_cast<long long>(box.y1) - dst_.height());
    for (int k = 0; k < n_; ++k) {
        const Operand& o = ops_[k];
        const ChannelType operandType = op_.argumentType(k + 1);
        if (operandType != o.channel->type())
            typeMismatch(k + 1, o.channel->type(), operandType);
        left = std::min(left, static_cast<long long>(box.x0) - o.offset.x);
        top = std::min(top, static_cast<long long>(box.y0) - o.offset.y);
        right = std::max(right, static_cast<long long>(box.x1) - o.offset.x - o.channel->width());
        bottom = std::max(bottom, static_cast<long long>(box.y1) - o.offset.y - o.channel->height());
    }
    const long long cx0 = box.x0 - left;
    const long long cy0 = box.y0 - top;
    const long long cx1 = box.x1 - right;
    const long long cy1 = box.y1 - bottom;
    if (cx0 >= cx1 || cy0 >= cy1) {
        // Nothing is covered by every channel: every requested position inside the result is
        // outside some operand and takes the fill.
        fillUncovered();
        return false;
    }
    clip_ = RectT<int>(int(cx0), int(cy0), int(cx1), int(cy1));
    processed_ = result_.region;
    if (clip_ != box) {
        processed_.ClipTo(clip_);
        if (processed_.isEmpty()) {
            fillUncovered();
            return false;
        }
        clip_ = processed_.BoundsBox();
    }

    for (int k = 0; k < n_; ++k) {
        Operand& o = ops_[k];
        o.rect = RectT<int>(int(clip_.x0 - static_cast<long long>(o.offset.x)),
                            int(clip_.y0 - static_cast<long long>(o.offset.y)),
                            int(clip_.x1 - static_cast<long long>(o.offset.x)),
                            int(clip_.y1 - static_cast<long long>(o.offset.y)));
        allAligned_ = allAligned_ && o.offset.x % TileSide == 0 && o.offset.y % TileSide == 0;
    }
    force_ = op_.forceMonotoneCheck();
    return true;
}

void Engine::visitTile(const RectT<int>& r, int tx, int ty)
{
    const int tileIndex = dst_.tileIndex(tx, ty);
    const RectT<int> square(tx * TileSide, ty * TileSide, tx * TileSide + TileSide, ty * TileSide + TileSide);
    const RectT<int> part = square & clip_;
    Pieces pieces;
    if (allAligned_)
        pieces.rect[pieces.count++] = part;
    else
        splitTileByArguments(part, pieces, clip_, ops_, n_);
    for (int i = 0; i < pieces.count; ++i) {
        const RectT<int> piece = pieces.rect[i] & r;
        if (!piece.isEmpty())
            runPiece(piece, tileIndex);
    }
    releaseOperands();
}

void Engine::releaseOperands()
{
    for (int k = 0; k < n_; ++k)
        ops_[k].cursor.switchTo(-1);
}

const unsigned char* Engine::openOperand(int k, const RectT<int>& piece, bool* uniform)
{
    Operand& o = ops_[k];
    const long long px = static_cast<long long>(piece.x0) - o.offset.x;
    const long long py = static_cast<long long>(piece.y0) - o.offset.y;
    const int t = o.channel->tileIndex(int(px >> TileShift), int(py >> TileShift));
    if (o.cursor.tile() && o.cursor.index() == t) {
        // An earlier piece of this visit may have rewritten a tile of the result channel.
        *uniform = o.uniform && o.channel != &dst_;
    } else {
        o.cursor.switchTo(t);
        o.uniform = o.cursor.tile() && o.cursor.tile()->monotoneState() != TileDescriptor::StateNotUniform;
        *uniform = o.uniform;
    }
    return o.cursor.bytes() + inTile(px, py, o.elementSize);
}

void Engine::runPiece(const RectT<int>& piece, int tileIndex)
{
    const void* src[kMaxOperands] = {};
    const void* uniform[kMaxOperands] = {};
    bool anyUniform = false;
    for (int k = 0; k < n_; ++k) {
        bool isUniform = false;
        const unsigned char* p = openOperand(k, piece, &isUniform);
        src[k] = p;
        if (isUniform) {
            uniform[k] = p;
            anyUniform = true;
        }
    }

    int decision = TileProcess;
    if (anyUniform || force_)
        decision = checkMonotone(op_, n_, uniform);
    assert(decision <= n_);
    if (decision == TileKeep)
        return;
    if (decision == TileUniform) {
        process(op_, n_, scratch_, src, SizeT<int>(1, 1), tileIndex);
        fillPiece(piece, tileIndex, scratch_);
        return;
    }
    if (decision >= 1 && decision <= n_) {
        copyOperand(decision - 1, piece, tileIndex, src[decision - 1], uniform[decision - 1]);
        return;
    }
    const int w = piece.width();
    const int h = piece.height();
    DataChannel::TileReadWrite out(&dst_, tileIndex, DataChannel::QuickProbe);
    void* d = out.bytes() + inTile(piece.x0, piece.y0, dst_.elementSize());
    process(op_, n_, d, src, w == TileSide ? SizeT<int>(TileSide * h, 1) : SizeT<int>(w, h), tileIndex);
}

void Engine::fillPiece(const RectT<int>& piece, int tileIndex, const void* value)
{
    if (piece.width() == TileSide && piece.height() == TileSide) {
        dst_.tileFill(tileIndex, value);
        return;
    }
    const int es = dst_.elementSize();
    DataChannel::TileReadWrite out(&dst_, tileIndex, DataChannel::QuickProbe);
    fillBySample2D(out.bytes() + inTile(piece.x0, piece.y0, es), value, es, piece.width(), piece.height(),
                   TileSide * es);
}

void Engine::copyOperand(int k, const RectT<int>& piece, int tileIndex, const void* src, const void* uniform)
{
    const Operand& o = ops_[k];
    // The result read in place: its elements already are the copy.
    if (o.channel == &dst_ && o.offset == PointT<int>(0, 0))
        return;
    const ChannelType resultType = dst_.type();
    const ChannelType operandType = o.channel->type();
    if (uniform) {
        const void* value = uniform;
        if (operandType != resultType) {
            convertMemory(scratch_, uniform, resultType, operandType, 1);
            value = scratch_;
        }
        fillPiece(piece, tileIndex, value);
        return;
    }
    const int w = piece.width();
    const int h = piece.height();
    if (operandType == resultType && w == TileSide && h == TileSide) {
        dst_.tileCopy(tileIndex, *o.channel, o.cursor.index());
        return;
    }
    const int esR = dst_.elementSize();
    DataChannel::TileReadWrite out(&dst_, tileIndex, DataChannel::QuickProbe);
    unsigned char* d = out.bytes() + inTile(piece.x0, piece.y0, esR);
    int srcStride = TileSide * o.elementSize;
    // The result read at another offset may have its source and destination in one buffer.
    std::vector<unsigned char> staged;
    if (out.bytes() == o.cursor.bytes()) {
        staged.resize(std::size_t(w) * std::size_t(h) * std::size_t(o.elementSize));
        for (int y = 0; y < h; ++y)
            std::memcpy(staged.data() + std::size_t(y) * std::size_t(w) * std::size_t(o.elementSize),
                        static_cast<const unsigned char*>(src) + std::size_t(y) * std::size_t(srcStride),
                        std::size_t(w) * std::size_t(o.elementSize));
        src = staged.data();
        srcStride = w * o.elementSize;
    }
    convertMemory2D(d, src, resultType, operandType, w, h, esR, o.elementSize, TileSide * esR, srcStride);
}

void Engine::fillUncovered()
{
    if (!result_.fillOutside)
        return;
    alignas(16) unsigned char value[kMaxElementSize];
    const ChannelType type = dst_.type();
    if (type == TypeU8)
        value[0] = result_.fillValue;
    else if (!convertMemory(value, &result_.fillValue, type, TypeU8, 1))
        return;
    tRegion<int> rest = result_.region;
    for (const RectT<int>& r : processed_)
        rest.Exclude(r);
    for (const RectT<int>& r : rest)
        dst_.fillRect(r, value);
}

void runEngine(const BaseDataProcessing& op, DataProcessingResult& result,
               std::initializer_list<const DataProcessingArgument*> args, BaseProgressData* progress)
{
    assert(result.channel);
    Engine(op, result, args.begin(), int(args.size()), progress).run();
}

// One fused tile's kernel run: the channels, the alphas and the united alpha.
struct FusedRun
{
    Simd::BlendUnionChannels channels;
    const unsigned char* a1 = nullptr;
    const unsigned char* a2 = nullptr;
    unsigned char* da = nullptr;
    float factor = 0.0f;
    bool kernel = false;
    // A layer mode's operator, which runs the tile itself; null for the Normal blend.
    const UnionProcessing* mode = nullptr;
};

// The whole tile as one run, as the engine hands a piece of whole rows.
void computeFused(const FusedRun& run)
{
    const SizeT<int> size(TileElements, 1);
    if (run.mode)
        run.mode->processUnion(run.channels, run.a1, run.a2, run.da, &size);
    else if (run.kernel)
        Simd::blend_ma_union<Simd::InstructionSetSse2, void, float, unsigned char>::Eval(size, run.factor, run.channels,
                                                                                         run.a1, run.a2, run.da);
    else
        Simd::blend_ma_union_scalar(size, run.factor, run.channels, run.a1, run.a2, run.da);
}

// A fused tile opened for its kernel: the operand tiles pinned, the result tiles open.
struct FusedTile
{
    FusedRun run;
    DataChannel::TileReadOnly in[2 * Simd::BlendUnionChannels::kMaxCount + 2];
    std::optional<DataChannel::TileReadWrite> out[Simd::BlendUnionChannels::kMaxCount + 1];
    std::atomic<bool> computed{false};
};

// Walks of at least kPartnerTiles tiles get up to kMaxPartners partner threads that compute
// fused tiles (starting one costs about as much as computing a few tiles; with more, opening and
// closing tiles on the walking thread becomes the limit). Up to kFusedRing fused tiles are open
// at a time.
constexpr long long kPartnerTiles = 64;
constexpr int kMaxPartners = 2;
constexpr long kFusedRing = 8;
std::atomic<int> partnerLimit{kMaxPartners};

// The fused walk of DataProcessingComposite: engine 0..count-1 blend the colour channels, engine
// count unites the alphas.
class CompositeWalk
{
public:
    CompositeWalk(const BaseDataProcessing& blend, const BaseDataProcessing& unite, const CompositeChannel* colours,
                  int count, const DataProcessingArgument& bottomAlpha, const DataProcessingArgument& topAlpha,
                  DataProcessingResult& alpha, BaseProgressData* progress);

    void run();

private:
    bool fusible(const RectT<int>& r, int tx, int ty);
    void open(FusedTile& tile, int tx, int ty);
    bool addFused(int tx, int ty);
    bool claimAndCompute();
    bool closeHead();
    bool drain();
    bool tileDone();
    void partnerLoop();
    void runInTurn();

    Engine* engine(int i) { return &*engines_[i]; }
    Engine* alphaEngine() { return engine(count_); }

    const BaseDataProcessing& blend_;
    const BaseDataProcessing& unite_;
    const CompositeChannel* colours_;
    const DataProcessingArgument& bottomAlpha_;
    const DataProcessingArgument& topAlpha_;
    DataProcessingResult& alpha_;
    const int count_;
    BaseProgressData* progress_;
    float factor_ = 0.0f;
    bool kernel_ = false;
    const UnionProcessing* mode_ = nullptr;
    std::optional<Engine> engines_[Simd::BlendUnionChannels::kMaxCount + 1];

    // The fused tiles in flight: tile k (counted from the walk's start) in slot k % kFusedRing.
    // The walking thread alone opens and closes them, in order, so no channel is used from two
    // threads; any thread computes them. The walking thread opens tiles ahead and computes one
    // only when more wait than there are partners, so that the partners always have work.
    std::unique_ptr<FusedTile[]> ring_;
    long opened_ = 0;
    long closed_ = 0;
    std::atomic<long> published_{0};
    std::atomic<long> claimed_{0};
    std::atomic<bool> quit_{false};
    std::vector<std::thread> partners_;
};

CompositeWalk::CompositeWalk(const BaseDataProcessing& blend, const BaseDataProcessing& unite,
                             const CompositeChannel* colours, int count, const DataProcessingArgument& bottomAlpha,
                             const DataProcessingArgument& topAlpha, DataProcessingResult& alpha,
                             BaseProgressData* progress)
    : blend_(blend), unite_(unite), colours_(colours), bottomAlpha_(bottomAlpha), topAlpha_(topAlpha), alpha_(alpha),
      count_(count), progress_(progress)
{
    for (int c = 0; c < count; ++c) {
        const DataProcessingArgument* args[] = {&colours[c].bottom, &bottomAlpha, &colours[c].top, &topAlpha};
        engines_[c].emplace(blend, *colours[c].result, args, 4, nullptr);
    }
    const DataProcessingArgument* args[] = {&bottomAlpha, &topAlpha};
    engines_[count].emplace(unite, alpha, args, 2, nullptr);
    mode_ = dynamic_cast<const UnionProcessing*>(&blend);
    if (mode_)
        mode_->unionFactor(&factor_);
    else
        blend.elementRule(&factor_);
}

// A whole tile inside the region and the clip whose operand tiles all vary: every engine would
// run its operator's element rule over it as one piece.
bool CompositeWalk::fusible(const RectT<int>& r, int tx, int ty)
{
    const RectT<int> square(tx * TileSide, ty * TileSide, tx * TileSide + TileSide, ty * TileSide + TileSide);
    if ((square & r) != square || (square & alphaEngine()->clip()) != square)
        return false;
    bool uniform = false;
    for (int c = 0; c < count_; ++c) {
        engine(c)->openOperand(0, square, &uniform);
        if (uniform)
            return false;
        engine(c)->openOperand(2, square, &uniform);
        if (uniform)
            return false;
    }
    for (int k = 0; k < 2; ++k) {
        alphaEngine()->openOperand(k, square, &uniform);
        if (uniform)
            return false;
    }
    return true;
}

void CompositeWalk::runInTurn()
{
    for (int c = 0; c < count_; ++c) {
        const CompositeChannel& ch = colours_[c];
        runEngine(blend_, *ch.result, {&ch.bottom, &bottomAlpha_, &ch.top, &topAlpha_}, progress_);
        if (progress_ && progress_->isCanceled())
            return;
    }
    runEngine(unite_, alpha_, {&bottomAlpha_, &topAlpha_}, progress_);
}

void CompositeWalk::run()
{
    const int n = count_ + 1;
    if (progress_ && progress_->isCanceled())
        return;
    bool walk = true;
    for (int i = 0; i < n; ++i)
        walk = engine(i)->begin() && walk;
    // Each engine must walk the same tiles in one piece each; else the runs go one by one.
    for (int i = 0; i < n && walk; ++i)
        walk = engine(i)->allAligned() && engine(i)->clip() == alphaEngine()->clip()
               && engine(i)->region().rects() == alphaEngine()->region().rects();
    if (!walk) {
        runInTurn();
        return;
    }
    const long long visits = alphaEngine()->visits();
    if (progress_)
        progress_->setEstimate(int(std::min<long long>(visits, INT_MAX)));
    kernel_ = Simd::kernelAllowed<Simd::blend_ma_union, float, unsigned char>();
    ring_ = std::make_unique<FusedTile[]>(std::size_t(kFusedRing));
    // The partners stop before the ring goes, however the walk ends.
    struct StopPartners
    {
        CompositeWalk& walk;
        ~StopPartners()
        {
            walk.quit_.store(true, std::memory_order_release);
            for (std::thread& partner : walk.partners_)
                partner.join();
        }
    } stopPartners{*this};
    if (visits >= kPartnerTiles) {
        // The cores the process may run on, not the machine's: partners beyond them only take
        // turns with the walking thread, which is then slower than it alone.
        const int wanted = std::min(partnerLimit.load(std::memory_order_relaxed), workerThreads() - 1);
        partners_.reserve(std::size_t(std::max(wanted, 0)));
        for (int i = 0; i < wanted; ++i) {
            try {
                partners_.emplace_back([this] { partnerLoop(); });
            } catch (const std::system_error&) {
                // Fewer partners, or none: the walking thread computes what they leave.
                break;
            }
        }
    }

    const tRegion<int>& region = alphaEngine()->region();
    for (const RectT<int>& r : region) {
        for (int ty = r.y0 / TileSide; ty < (r.y1 + TileMask) / TileSide; ++ty) {
            for (int tx = r.x0 / TileSide; tx < (r.x1 + TileMask) / TileSide; ++tx) {
                if (tx + 1 < (r.x1 + TileMask) / TileSide)
                    for (int i = 0; i < n; ++i)
                        engine(i)->prefetchTile(tx + 1, ty);
                if (fusible(r, tx, ty)) {
                    if (!addFused(tx, ty))
                        return;
                    continue;
                }
                // The fused tiles before this one are finished first, so tiles end in walk order.
                if (!drain())
                    return;
                // Fresh cursors: the probe's would hide a uniform tile of an in-place operand.
                for (int i = 0; i < n; ++i)
                    engine(i)->releaseOperands();
                for (int i = 0; i < n; ++i)
                    engine(i)->visitTile(r, tx, ty);
                for (int i = 0; i < n; ++i)
                    engine(i)->releaseOperands();
                if (!tileDone())
                    return;
            }
        }
    }
    if (!drain())
        return;
    for (int i = 0; i < n; ++i)
        engine(i)->finish();
}

void CompositeWalk::open(FusedTile& tile, int tx, int ty)
{
    const RectT<int> square(tx * TileSide, ty * TileSide, tx * TileSide + TileSide, ty * TileSide + TileSide);
    bool uniform = false;
    FusedRun& run = tile.run;
    run.factor = factor_;
    run.kernel = kernel_;
    run.mode = mode_;
    run.channels.count = count_;
    for (int c = 0; c < count_; ++c) {
        run.channels.x1[c] = engine(c)->openOperand(0, square, &uniform);
        run.channels.x2[c] = engine(c)->openOperand(2, square, &uniform);
        // The tile keeps the operand tiles pinned; the engines open new cursors for the next one.
        engine(c)->takeCursor(0, tile.in[2 * c]);
        engine(c)->takeCursor(2, tile.in[2 * c + 1]);
        DataChannel& dst = engine(c)->result();
        tile.out[c].emplace(&dst, dst.tileIndex(tx, ty), DataChannel::QuickProbe);
        run.channels.d[c] = tile.out[c]->bytes();
    }
    run.a1 = alphaEngine()->openOperand(0, square, &uniform);
    run.a2 = alphaEngine()->openOperand(1, square, &uniform);
    alphaEngine()->takeCursor(0, tile.in[2 * count_]);
    alphaEngine()->takeCursor(1, tile.in[2 * count_ + 1]);
    DataChannel& dst = alphaEngine()->result();
    tile.out[count_].emplace(&dst, dst.tileIndex(tx, ty), DataChannel::QuickProbe);
    run.da = tile.out[count_]->bytes();
    for (int i = 0; i <= count_; ++i)
        engine(i)->releaseOperands();
}

// Opens the fused tile (tx, ty) and hands it out; closes what is computed. False once cancelled.
bool CompositeWalk::addFused(int tx, int ty)
{
    while (opened_ - closed_ == kFusedRing)
        if (!closeHead()) {
            drain();
            return false;
        }
    FusedTile& tile = ring_[std::size_t(opened_ % kFusedRing)];
    open(tile, tx, ty);
    tile.computed.store(false, std::memory_order_relaxed);
    published_.store(++opened_, std::memory_order_release);
    if (opened_ - claimed_.load(std::memory_order_relaxed) > long(partners_.size()))
        claimAndCompute();
    while (closed_ < opened_ && ring_[std::size_t(closed_ % kFusedRing)].computed.load(std::memory_order_acquire))
        if (!closeHead()) {
            drain();
            return false;
        }
    return true;
}

// Either thread: computes the next published tile nobody has taken. False when there is none.
bool CompositeWalk::claimAndCompute()
{
    long k = claimed_.load(std::memory_order_relaxed);
    while (k < published_.load(std::memory_order_acquire)) {
        if (claimed_.compare_exchange_weak(k, k + 1, std::memory_order_acq_rel, std::memory_order_relaxed)) {
            FusedTile& tile = ring_[std::size_t(k % kFusedRing)];
            computeFused(tile.run);
            tile.computed.store(true, std::memory_order_release);
            return true;
        }
    }
    return false;
}

// Closes the oldest open tile once computed (computing meanwhile what is left to take) and
// counts it. False once cancelled.
bool CompositeWalk::closeHead()
{
    FusedTile& tile = ring_[std::size_t(closed_ % kFusedRing)];
    for (int spins = 0; !tile.computed.load(std::memory_order_acquire);) {
        if (claimAndCompute())
            continue;
        if (++spins < 4096)
            _mm_pause();
        else
            std::this_thread::yield();
    }
    for (int k = 0; k <= count_; ++k) {
        tile.out[k]->done();
        tile.out[k].reset();
    }
    for (int k = 0; k < 2 * count_ + 2; ++k)
        tile.in[k].switchTo(-1);
    ++closed_;
    return tileDone();
}

// Computes and closes every open tile (a cancel stops the walk after the tiles in flight, each
// whole). False when cancelled.
bool CompositeWalk::drain()
{
    bool go = true;
    while (closed_ < opened_)
        go = closeHead() && go;
    return go;
}

bool CompositeWalk::tileDone()
{
    if (!progress_)
        return true;
    progress_->addDone();
    return !progress_->isCanceled();
}

void CompositeWalk::partnerLoop()
{
    for (int spins = 0; !quit_.load(std::memory_order_acquire);) {
        if (claimAndCompute())
            spins = 0;
        else if (++spins < 4096)
            _mm_pause();
        else
            std::this_thread::yield();
    }
}

} // namespace

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    BaseProgressData* progress)
{
    runEngine(op, result, {&a1}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, BaseProgressData* progress)
{
    runEngine(op, result, {&a1, &a2}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3, BaseProgressData* progress)
{
    runEngine(op, result, {&a1, &a2, &a3}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, BaseProgressData* progress)
{
    runEngine(op, result, {&a1, &a2, &a3, &a4}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& a1,
                    const DataProcessingArgument& a2, const DataProcessingArgument& a3,
                    const DataProcessingArgument& a4, const DataProcessingArgument& a5, BaseProgressData* progress)
{
    runEngine(op, result, {&a1, &a2, &a3, &a4, &a5}, progress);
}

namespace {

// The fused walk applies: the operators' element rules are the Normal blend or a layer mode and
// the alpha union with one factor, on 8-bit samples; results are distinct, fill nothing, and are
// no operand but their own bottom read in place.
bool compositeFusible(const BaseDataProcessing& blend, const BaseDataProcessing& unite,
                      const CompositeChannel* colours, int count, const DataProcessingArgument& bottomAlpha,
                      const DataProcessingArgument& topAlpha, const DataProcessingResult& alpha)
{
    float blendFactor = 0.0f;
    float uniteFactor = 0.0f;
    const UnionProcessing* mode = dynamic_cast<const UnionProcessing*>(&blend);
    const bool blendFuses = mode ? mode->unionFactor(&blendFactor)
                                 : blend.elementRule(&blendFactor) == eElementRule::NormalOver;
    if (count < 1 || count > Simd::BlendUnionChannels::kMaxCount || !blendFuses
        || unite.elementRule(&uniteFactor) != eElementRule::AlphaUnion || blendFactor != uniteFactor)
        return false;
    for (int i = 0; i <= 4; ++i)
        if (blend.argumentType(i) != TypeU8 || (i <= 2 && unite.argumentType(i) != TypeU8))
            return false;
    // Every result with the operand it may be read as (in place), or null.
    const DataChannel* results[Simd::BlendUnionChannels::kMaxCount + 1];
    const DataProcessingArgument* ownBottom[Simd::BlendUnionChannels::kMaxCount + 1];
    std::vector<const DataProcessingArgument*> operands = {&bottomAlpha, &topAlpha};
    for (int c = 0; c < count; ++c) {
        if (!colours[c].result || colours[c].result->fillOutside)
            return false;
        results[c] = colours[c].result->channel;
        ownBottom[c] = &colours[c].bottom;
        operands.push_back(&colours[c].bottom);
        operands.push_back(&colours[c].top);
    }
    if (alpha.fillOutside)
        return false;
    results[count] = alpha.channel;
    ownBottom[count] = &bottomAlpha;
    for (int i = 0; i <= count; ++i) {
        for (int j = 0; j < i; ++j)
            if (results[i] == results[j])
                return false;
        for (const DataProcessingArgument* a : operands) {
            if (a->channel != results[i])
                continue;
            if (a->channel != ownBottom[i]->channel || a->offset != PointT<int>(0, 0)
                || ownBottom[i]->offset != PointT<int>(0, 0))
                return false;
        }
    }
    return true;
}

} // namespace

void Detail::setCompositePartnerLimit(int partners)
{
    partnerLimit.store(std::clamp(partners, 0, kMaxPartners), std::memory_order_relaxed);
}

void DataProcessingComposite(const BaseDataProcessing& blend, const BaseDataProcessing& unite,
                             const CompositeChannel* colours, int count, const DataProcessingArgument& bottomAlpha,
                             const DataProcessingArgument& topAlpha, DataProcessingResult& alpha,
                             BaseProgressData* progress)
{
    assert(count >= 0);
    if (!compositeFusible(blend, unite, colours, count, bottomAlpha, topAlpha, alpha)) {
        for (int c = 0; c < count; ++c) {
            const CompositeChannel& ch = colours[c];
            runEngine(blend, *ch.result, {&ch.bottom, &bottomAlpha, &ch.top, &topAlpha}, progress);
            if (progress && progress->isCanceled())
                return;
        }
        runEngine(unite, alpha, {&bottomAlpha, &topAlpha}, progress);
        return;
    }
    CompositeWalk(blend, unite, colours, count, bottomAlpha, topAlpha, alpha, progress).run();
}

} // namespace Nurvo::DataStorage
