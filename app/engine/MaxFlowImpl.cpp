#include "app/engine/MaxFlowImpl.h"

#include "app/engine/HugePages_p.h"
#include "app/engine/MaxFlow.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace Nurvo {

namespace {

// Block pixels tied to a side for good have no node of their own.
constexpr int kUntied = -1;
constexpr int kSourceSide = -2;
constexpr int kSinkSide = -3;

// Graphs of fewer nodes are solved whole: their parts would save less than the work of
// joining them. From kSplitNodes on they are solved in two parts, from kFourPartNodes in four.
constexpr std::size_t kSplitNodes = 4096;
constexpr std::size_t kFourPartNodes = 16384;

// The split's position along the band, in quarter pixels.
constexpr int kKeyScale = 4;

// MaxFlowCut::splits: an old seam lies between a block pixel and its right, its lower neighbour.
constexpr unsigned char kSplitsRight = 1;
constexpr unsigned char kSplitsDown = 2;

// The feather's low frequencies: the mean over a (2 kFeatherBlur + 1)^2 box, which averages
// fibres and threads of a pixel or two away and keeps the rings and stones they lie on.
constexpr int kFeatherBlur = 3;

// |u - v| over the colour bytes, in single precision.
float colourDistance(const unsigned char* u, const unsigned char* v)
{
    const int d0 = int(u[0]) - int(v[0]);
    const int d1 = int(u[1]) - int(v[1]);
    const int d2 = int(u[2]) - int(v[2]);
    return std::sqrt(float(d0 * d0 + d1 * d1 + d2 * d2));
}

// The graph's capacities count 1 / kUnitsPerLevel of a colour level: far below what a colour
// shows, and exact in sums, so that the cut does not depend on the order its flow is found in.
// An edge holds two distances (at most 2 * 442 * 256 units) and a node's terminal edge four
// such edges: far inside 32 bits.
constexpr float kUnitsPerLevel = 256.0f;

std::int32_t distanceUnits(const unsigned char* u, const unsigned char* v)
{
    return std::int32_t(std::lround(colourDistance(u, v) * kUnitsPerLevel));
}

} // namespace

MaxFlowImpl::MaxFlowImpl(const MaxFlow& owner)
    : owner_(owner)
{
}

void MaxFlowImpl::reset()
{
    const std::size_t count = std::size_t(std::max(owner_.resultWidth_, 0)) * std::size_t(std::max(owner_.resultHeight_, 0));
    EngineDetail::assignAdvised(filled_, count, static_cast<unsigned char>(0));
    EngineDetail::assignAdvised(seamFlags_, count, SeamFlags{0, 0});
    // All-zero bytes are PixelSeam{}: no seam.
    static_assert(std::is_trivial<PixelSeam>::value, "calloc'd seams need no constructor");
    seams_.reset();
    seams_.reset(static_cast<PixelSeam*>(std::calloc(std::max<std::size_t>(count, 1), sizeof(PixelSeam))));
    if (!seams_)
        throw std::bad_alloc();
    // A large map comes straight from the system, untouched: advised now, its zero pages
    // fault in 2 MiB at a time.
    EngineDetail::adviseHugePages(seams_.get(), count * sizeof(PixelSeam));
    seamCount_.store(0, std::memory_order_relaxed);
}

bool MaxFlowImpl::place(const unsigned char* source, const Detail::PointT<int>& sourceOrigin,
                        const Detail::PointT<int>& destination, int width, int height, Block& block) const
{
    const MaxFlow& o = owner_;
    if (source == nullptr || o.result_ == nullptr || o.sourceWidth_ <= 0 || o.sourceHeight_ <= 0 ||
        o.resultWidth_ <= 0 || o.resultHeight_ <= 0)
        return false;
    if (o.sourcePixelSize_ != o.resultPixelSize_ || (o.resultPixelSize_ != 3 && o.resultPixelSize_ != 4)) {
        qCritical("MaxFlow::patch() : pixel sizes %d and %d not supported\n", o.sourcePixelSize_, o.resultPixelSize_);
        return false;
    }

    // 64-bit so that no combination of coordinates can overflow.
    long long sx = sourceOrigin.x, sy = sourceOrigin.y;
    long long dx = destination.x, dy = destination.y;
    long long w = width, h = height;
    const long long rw = o.resultWidth_, rh = o.resultHeight_;
    const long long srcW = o.sourceWidth_, srcH = o.sourceHeight_;

    // Whatever is cut off one rectangle's start advances the other's origin too, so patch
    // and result pixels stay aligned.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (o.wrap) {
        dx = ((dx % rw) + rw) % rw;
        dy = ((dy % rh) + rh) % rh;
        w = std::min(w, srcW - sx);
        h = std::min(h, srcH - sy);
    } else {
        if (dx < 0) {
            w += dx;
            sx -= dx;
            dx = 0;
        }
        if (dy < 0) {
            h += dy;
            sy -= dy;
            dy = 0;
        }
        w = std::min({w, srcW - sx, rw - dx});
        h = std::min({h, srcH - sy, rh - dy});
    }
    if (w <= 0 || h <= 0)
        return false;
    block = {int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
    return true;
}

void MaxFlowImpl::mapBlock(MaxFlowCut& cut, const Block& block) const
{
    const std::size_t rw = std::size_t(owner_.resultWidth_);
    const std::size_t rh = std::size_t(owner_.resultHeight_);
    cut.rowOffsets.resize(std::size_t(block.height));
    for (int r = 0; r < block.height; ++r)
        cut.rowOffsets[std::size_t(r)] = (std::size_t(block.dy + r) % rh) * rw;
    cut.columns.resize(std::size_t(block.width));
    for (int c = 0; c < block.width; ++c)
        cut.columns[std::size_t(c)] = std::size_t(block.dx + c) % rw;
}

const unsigned char* MaxFlowImpl::sourceAt(const MaxFlowCut& cut, const Block& block, int r, int c) const
{
    const std::size_t pixel = std::size_t(block.sy + r) * std::size_t(owner_.sourceWidth_) + std::size_t(block.sx + c);
    return cut.source + pixel * std::size_t(owner_.sourcePixelSize_);
}

unsigned char* MaxFlowImpl::resultAt(std::size_t pixel) const
{
    return owner_.result_ + pixel * std::size_t(owner_.resultPixelSize_);
}

bool MaxFlowImpl::tieTerminals(MaxFlowCut& cut, const Block& block) const
{
    const int w = block.width;
    const int h = block.height;
    cut.nodeOf.assign(std::size_t(w) * std::size_t(h), kUntied);

    bool sinkTied = false;
    int i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            if (!filled_[resultPixel(cut, r, c)]) {
                cut.nodeOf[std::size_t(i)] = kSinkSide;
                sinkTied = true;
            }
        }
    }
    // A border pixel keeps the result only where the result goes on beyond the block: a patch
    // pixel there would meet it along a seam that no cut weighs. Where the pixel outside is
    // empty or lies past the result's edge, no seam can form, and tying the pixel would force
    // a straight seam along the block's edge (the bottom of the left band, the right of the
    // top band).
    const MaxFlow& o = owner_;
    auto filledOutside = [&](int r, int c) {
        const long long x = (long long)block.dx + c, y = (long long)block.dy + r;
        const long long rw = o.resultWidth_, rh = o.resultHeight_;
        if (!o.wrap && (x < 0 || y < 0 || x >= rw || y >= rh))
            return false;
        const std::size_t pixel =
            std::size_t(((y % rh) + rh) % rh) * std::size_t(rw) + std::size_t(((x % rw) + rw) % rw);
        return filled_[pixel] != 0;
    };
    bool sourceTied = false;
    auto tieBorder = [&](int r, int c) {
        if (!filled_[resultPixel(cut, r, c)])
            return;
        // The sides first: at a lower corner whose side goes on filled, the pixel below is
        // not read, which the block beside it in the next row may be filling meanwhile.
        const bool outside = (c == 0 && filledOutside(r, -1)) || (c == w - 1 && filledOutside(r, w)) ||
                             (r == 0 && filledOutside(-1, c)) || (r == h - 1 && filledOutside(h, c));
        if (outside) {
            cut.nodeOf[std::size_t(r) * std::size_t(w) + std::size_t(c)] = kSourceSide;
            sourceTied = true;
        }
    };
    for (int c = 0; c < w; ++c) {
        tieBorder(0, c);
        if (h > 1)
            tieBorder(h - 1, c);
    }
    for (int r = 1; r + 1 < h; ++r) {
        tieBorder(r, 0);
        if (w > 1)
            tieBorder(r, w - 1);
    }
    if (!sourceTied)
        return false;
    // A seam between a kept pixel and an empty one would be weighed against the empty
    // pixel's cleared bytes: on a dark texture it costs little, and the cut runs straight
    // along the edge of the earlier patch. The kept pixels next to empty ones take the patch,
    // so every seam lies where both patches have colours.
    if (sinkTied) {
        auto empty = [&](int r, int c) { return !filled_[resultPixel(cut, r, c)]; };
        i = 0;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c, ++i) {
                if (cut.nodeOf[std::size_t(i)] != kUntied)
                    continue;
                if ((r > 0 && empty(r - 1, c)) || (r + 1 < h && empty(r + 1, c)) || (c > 0 && empty(r, c - 1)) ||
                    (c + 1 < w && empty(r, c + 1)))
                    cut.nodeOf[std::size_t(i)] = kSinkSide;
            }
        }
    }
    // All filled: the patch wins at least its centre.
    if (!sinkTied)
        cut.nodeOf[std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)] = kSinkSide;
    return true;
}

bool MaxFlowImpl::buildGraph(MaxFlowCut& cut, const Block& block) const
{
    const int w = block.width;
    const int h = block.height;
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    if ((std::size_t(w) + 2) * (std::size_t(h) + 2) > FixedSeamGraph::kMaxNodes) {
        qCritical("MaxFlow::patch() : block %dx%d too large\n", w, h);
        return false;
    }

    // The old seams inside the block, one byte per pixel (kSplitsRight, kSplitsDown), from the
    // seam flags: the seam map's records are read only where a seam lies.
    bool seams = false;
    cut.splits.assign(pixels, 0);
    if (seamCount() > 0) {
        int i = 0;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c, ++i) {
                // Only the flags of edges inside the block are read: on its edge, the block
                // laid beside it at the same time may be writing the others.
                const SeamFlags& flags = seamFlags_[resultPixel(cut, r, c)];
                const unsigned char splits = static_cast<unsigned char>((c + 1 < w && flags.right ? kSplitsRight : 0) |
                                                                        (r + 1 < h && flags.down ? kSplitsDown : 0));
                cut.splits[std::size_t(i)] = splits;
                seams = seams || splits != 0;
            }
        }
    }
    // Each block pixel is the grid cell of its own position; those tied for good are taken out.
    cut.graph.resetGrid(w, h);
    std::size_t untied = 0;
    {
        int i = 0;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c, ++i) {
                int& node = cut.nodeOf[std::size_t(i)];
                if (node == kUntied) {
                    node = cut.graph.gridNode(c, r);
                    ++untied;
                } else {
                    cut.graph.exclude(cut.graph.gridNode(c, r));
                }
            }
        }
    }
    cut.costs.resize(pixels);

    // A cost of one node alone, towardsSink where it takes the sink's side (the source's edge to
    // it), -towardsSink where it keeps the source's (its edge to the sink).
    auto unary = [&](int node, std::int64_t towardsSink) {
        if (towardsSink > 0)
            cut.graph.addTerminalCapacities(node, std::int32_t(towardsSink), 0);
        else if (towardsSink < 0)
            cut.graph.addTerminalCapacities(node, 0, std::int32_t(-towardsSink));
    };
    // Terminal capacity where one end of an edge is tied for good; an edge between two tied
    // pixels is cut or not whatever the solver does.
    auto toTerminals = [&](int node, int tiedTo, std::int32_t capacity) {
        unary(node, tiedTo == kSourceSide ? capacity : -std::int64_t(capacity));
    };
    auto link = [&](int a, int direction, int b, std::int32_t capacity) {
        if (a >= 0 && b >= 0)
            cut.graph.connect(a, direction, b, capacity, capacity);
        else if (a >= 0)
            toTerminals(a, b, capacity);
        else if (b >= 0)
            toTerminals(b, a, capacity);
    };

    // Where an old seam splits an edge, the seam's own terms take its place below.
    const unsigned char* splits = cut.splits.data();
    int i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            const std::size_t k = std::size_t(i);
            cut.costs[k] = distanceUnits(resultAt(resultPixel(cut, r, c)), sourceAt(cut, block, r, c));
            if (r > 0 && !(splits[k - std::size_t(w)] & kSplitsDown))
                link(cut.nodeOf[k - std::size_t(w)], FixedSeamGraph::Down, cut.nodeOf[k],
                     cut.costs[k - std::size_t(w)] + cut.costs[k]);
            if (c > 0 && !(splits[k - 1] & kSplitsRight))
                link(cut.nodeOf[k - 1], FixedSeamGraph::Right, cut.nodeOf[k], cut.costs[k - 1] + cut.costs[k]);
        }
    }
    splitGraph(cut, block, untied);
    if (!seams)
        return true;

    // An old seam between p and q is a node s on the path p - s - q, tied to the sink by the
    // cost of keeping that seam: cutting p - s or s - q puts the new patch against the one that
    // was shown at p or at q. The cheaper side of s for each pair of sides of p and q makes a
    // cost of p and q alone, E(p, q) (0 the source side, 1 the sink's), which is 0 at (1, 1) and
    // A, B, C at (0, 0), (0, 1), (1, 0), with A <= B + C. It is
    //     alpha (1 - p) + beta (1 - q) + (B - alpha) (1 - p) q + (C - beta) p (1 - q)
    // for alpha = min(A, B) and beta = A - alpha, all four terms at least 0: edges from p and q
    // to the sink and an arc each way between them, the shape s had, with s's edge to the sink
    // shared out between p and q. Every labelling of the pixels costs what it did with s, so the
    // cut's sides are the same, with no node to visit for s. (Other ways of writing E, with
    // edges from the source to p or q, make the trees find the flow in smaller pieces.)
    auto foldSeam = [&](int p, int direction, int q, std::size_t qPixel, const unsigned char* atP,
                        const unsigned char* atQ, const unsigned char* sq) {
        const unsigned char* rp = resultAt(resultPixel(cut, p / w, p % w));
        const unsigned char* rq = resultAt(qPixel);
        const unsigned char* sp = sourceAt(cut, block, p / w, p % w);
        const std::int64_t keep = distanceUnits(rp, atP) + distanceUnits(rq, atQ); // s - sink
        const std::int64_t toP = cut.costs[std::size_t(p)] + distanceUnits(atQ, sq); // p - s
        const std::int64_t toQ = distanceUnits(atP, sp) + cut.costs[std::size_t(q)]; // s - q
        auto E = [&](int xp, int xq) {
            const std::int64_t sourceSide = keep + (xp ? toP : 0) + (xq ? toQ : 0);
            const std::int64_t sinkSide = (xp ? 0 : toP) + (xq ? 0 : toQ);
            return std::min(sourceSide, sinkSide);
        };
        const int np = cut.nodeOf[std::size_t(p)], nq = cut.nodeOf[std::size_t(q)];
        if (np >= 0 && nq >= 0) {
            const std::int64_t A = E(0, 0), B = E(0, 1), C = E(1, 0);
            const std::int64_t alpha = std::min(A, B), beta = A - alpha;
            unary(np, -alpha);
            unary(nq, -beta);
            cut.graph.connect(np, direction, nq, std::int32_t(B - alpha), std::int32_t(C - beta));
        } else if (np >= 0) {
            const int xq = nq == kSinkSide;
            unary(np, E(1, xq) - E(0, xq));
        } else if (nq >= 0) {
            const int xp = np == kSinkSide;
            unary(nq, E(xp, 1) - E(xp, 0));
        }
    };
    i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            if (!splits[std::size_t(i)])
                continue;
            const PixelSeam& seam = seams_[resultPixel(cut, r, c)];
            if (splits[std::size_t(i)] & kSplitsRight)
                foldSeam(i, FixedSeamGraph::Right, i + 1, resultPixel(cut, r, c + 1), seam.rightAtP, seam.rightAtQ,
                         sourceAt(cut, block, r, c + 1));
            if (splits[std::size_t(i)] & kSplitsDown)
                foldSeam(i, FixedSeamGraph::Down, i + w, resultPixel(cut, r + 1, c), seam.downAtP, seam.downAtQ,
                         sourceAt(cut, block, r + 1, c));
        }
    }
    return true;
}

// The solver takes the pixels' nodes in two or four parts of about equal count, found alone
// first when it has threads for them (SeamGraph::solve). The flow runs from the block's edges tied to the source across the
// overlap band to the pixels that take the patch, so the parts are cut across the band, where
// little of it crosses: by a key that grows along the band. A single band (the top one, or the
// left one) is cut at columns or rows. Where both bands meet, the key runs up the left band to
// the inner corner of the overlap, around it by the direction from that corner, and along the
// top band: the parts meet along rays from the corner in the square the two bands share, where
// the flow turns.
void MaxFlowImpl::splitGraph(MaxFlowCut& cut, const Block& block, std::size_t nodes) const
{
    const int w = block.width;
    const int h = block.height;
    if (nodes < kSplitNodes)
        return;
    const int parts = nodes < kFourPartNodes ? 2 : 4;
    // The corners are tied as part of both edges.
    bool top = false, left = false;
    for (int c = 1; c < w && !top; ++c)
        top = cut.nodeOf[std::size_t(c)] == kSourceSide;
    for (int r = 1; r < h && !left; ++r)
        left = cut.nodeOf[std::size_t(r) * std::size_t(w)] == kSourceSide;
    // The inner corner: the first row and column of the pixels that take the patch (the middle
    // of the block when only its centre does).
    int cornerRow = h, cornerColumn = w;
    int i = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c, ++i)
            if (cut.nodeOf[std::size_t(i)] == kSinkSide) {
                cornerRow = std::min(cornerRow, r);
                cornerColumn = std::min(cornerColumn, c);
            }
    if (cornerRow == h)
        cornerRow = h / 2, cornerColumn = w / 2;
    const int up = h - 1 - cornerRow;                               // the left band below the corner
    const int around = std::max(1, (cornerRow + cornerColumn) / 2); // the square both bands share
    std::vector<std::size_t>& counts = cut.keyCounts;
    counts.assign(std::size_t(kKeyScale) * std::size_t(w + h + std::max(w, h)) + 1, 0);
    cut.keys.resize(std::size_t(w) * std::size_t(h));
    const bool both = top && left;
    for (int r = 0; r < h; ++r) {
        const int* nodeOf = cut.nodeOf.data() + std::size_t(r) * std::size_t(w);
        int* keys = cut.keys.data() + std::size_t(r) * std::size_t(w);
        // Left of the inner corner: the left band (a key by the row), or the shared square (by
        // the direction from the corner); right of it the top band (by the column).
        const int split = both ? std::min(cornerColumn, w) : 0;
        for (int c = 0; c < split; ++c) {
            if (r >= cornerRow) {
                keys[c] = kKeyScale * (h - 1 - r);
            } else {
                const int dr = cornerRow - r, dc = cornerColumn - c;
                keys[c] = kKeyScale * up + kKeyScale * around * dr / (dr + dc);
            }
        }
        for (int c = split; c < w; ++c)
            keys[c] = !both ? kKeyScale * (top ? c : r) : kKeyScale * (up + around + (c - cornerColumn));
        for (int c = 0; c < w; ++c)
            if (nodeOf[c] >= 0)
                ++counts[std::size_t(keys[c])];
    }
    // thresholds[q - 1]: the first key with q / parts of the nodes below it.
    int thresholds[FixedSeamGraph::kMaxParts - 1];
    std::size_t below = 0;
    int t = 0;
    for (int q = 1; q < parts; ++q) {
        for (; t < int(counts.size()) && below * std::size_t(parts) < std::size_t(q) * nodes; ++t)
            below += counts[std::size_t(t)];
        thresholds[q - 1] = t;
    }
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    for (std::size_t p = 0; p < pixels; ++p) {
        const int node = cut.nodeOf[p];
        if (node < 0)
            continue;
        int part = 0;
        for (int q = 0; q + 1 < parts; ++q)
            part += cut.keys[p] >= thresholds[q];
        cut.graph.setPart(node, part);
    }
}

void MaxFlowImpl::findCut(MaxFlowCut& cut, const Block& block, int threads,
                          EngineDetail::ThreadBudget* budget) const
{
    const std::size_t pixels = std::size_t(block.width) * std::size_t(block.height);
    cut.sink.assign(pixels, 1);
    if (!tieTerminals(cut, block))
        return; // nothing around the block to keep: it takes the patch whole
    if (!buildGraph(cut, block)) {
        cut.sink.clear();
        return;
    }
    cut.graph.solve(threads, budget);
    // Nodes left free are reachable from neither side; they keep the result.
    for (std::size_t i = 0; i < pixels; ++i) {
        const int node = cut.nodeOf[i];
        cut.sink[i] = node >= 0 ? cut.graph.tree(node) == FixedSeamGraph::SinkTree : node == kSinkSide;
    }
}

void MaxFlowImpl::apply(MaxFlowCut& cut, const Block& block)
{
    const int w = block.width;
    const int h = block.height;
    const std::size_t pixelSize = std::size_t(owner_.resultPixelSize_);
    int seamsAdded = 0;

    // The records are read and written only where a seam is or was, as the seam flags say: a
    // page of the calloc'd map is first touched by a write, so it is mapped once, not as the
    // shared zero page first and copied on the write, and pages that never hold a seam are
    // never mapped.
    auto store = [&](unsigned char& mapped, unsigned char& flag, unsigned char* atP, unsigned char* atQ,
                     const unsigned char* colourP, const unsigned char* colourQ) {
        std::memcpy(atP, colourP, pixelSize);
        std::memcpy(atQ, colourQ, pixelSize);
        if (!mapped)
            ++seamsAdded;
        mapped = 1;
        flag = 1;
    };
    auto clear = [&](unsigned char& mapped, unsigned char& flag) {
        if (mapped) {
            --seamsAdded;
            mapped = 0;
            flag = 0;
        }
    };

    // Row order: the lower and right neighbours are read before their own turn overwrites them.
    int i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            const std::size_t p = resultPixel(cut, r, c);
            const bool pSink = cut.sink[std::size_t(i)] != 0;
            unsigned char* rp = resultAt(p);
            const unsigned char* sp = sourceAt(cut, block, r, c);
            PixelSeam& seam = seams_[p];
            SeamFlags& flags = seamFlags_[p];

            if (r + 1 < h && bool(cut.sink[std::size_t(i + w)]) != pSink) {
                if (pSink)
                    store(flags.down, seam.down, seam.downAtP, seam.downAtQ, rp, sourceAt(cut, block, r + 1, c));
                else
                    store(flags.down, seam.down, seam.downAtP, seam.downAtQ, sp, resultAt(resultPixel(cut, r + 1, c)));
            } else if (pSink) {
                clear(flags.down, seam.down);
            }

            if (c + 1 < w && bool(cut.sink[std::size_t(i + 1)]) != pSink) {
                if (pSink)
                    store(flags.right, seam.right, seam.rightAtP, seam.rightAtQ, rp, sourceAt(cut, block, r, c + 1));
                else
                    store(flags.right, seam.right, seam.rightAtP, seam.rightAtQ, sp,
                          resultAt(resultPixel(cut, r, c + 1)));
            } else if (pSink) {
                clear(flags.right, seam.right);
            }

            if (pSink) {
                std::memcpy(rp, sp, pixelSize);
                // Only where it was empty: the blocks beside this one read the pixels just
                // outside theirs, which may be filled pixels of this block.
                if (!filled_[p])
                    filled_[p] = 1;
            }
        }
    }
    seamCount_.fetch_add(seamsAdded, std::memory_order_relaxed);
}

void MaxFlowImpl::mixAcrossCut(MaxFlowCut& cut, const Block& block) const
{
    const int w = block.width;
    const int h = block.height;
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    cut.filled.resize(pixels);
    const bool rowsWhole = cut.columns[std::size_t(w - 1)] == cut.columns[0] + std::size_t(w - 1); // not wrapped
    for (int r = 0; r < h; ++r) {
        unsigned char* to = cut.filled.data() + std::size_t(r) * std::size_t(w);
        if (rowsWhole)
            std::memcpy(to, filled_.data() + resultPixel(cut, r, 0), std::size_t(w));
        else
            for (int c = 0; c < w; ++c)
                to[c] = filled_[resultPixel(cut, r, c)];
    }
    // The pixels tied to the result for good keep it unmixed: they join the result beyond the
    // block, which no mix reaches, and a block laid beside this one at the same time may be
    // reading them, where they lie on its edge too.
    cut.mixes.clear();
    for (const SeamFeather::Mix& mix : cut.feather.find(cut.sink.data(), cut.filled.data(), w, h, owner_.feather))
        if (cut.nodeOf[std::size_t(mix.row) * std::size_t(w) + std::size_t(mix.column)] != kSourceSide)
            cut.mixes.push_back(mix);
    const std::vector<SeamFeather::Mix>& mixes = cut.mixes;
    const int pixelSize = owner_.resultPixelSize_;
    cut.mixed.resize(mixes.size() * std::size_t(pixelSize));
    if (mixes.empty())
        return;

    // Only the low frequencies mix: fine detail mixed with other fine detail is a blurred,
    // ghosted strip, so each pixel keeps its own side's and switches at the cut. With
    // own = L_own + D_own, other likewise, and a the own side's weight:
    //   a L_own + (1 - a) L_other + D_own = own + (1 - a)(L_other - L_own)
    // L is the mean over the filled pixels of a box of the block, and L_other - L_own is
    // -+L(patch - result) for a pixel taking the patch, keeping the result. Row sums first
    // (the channels, then the count), the columns only at the mixed pixels; the rows are
    // summed only where a mixed pixel's box reaches.
    constexpr int kBlur = kFeatherBlur;
    // Four channels (the fourth 0 for 3-byte pixels) and the count: a fixed width keeps the
    // sums in registers.
    constexpr int kLanes = 5;
    constexpr int kCount = 4;
    cut.mixedColumns.assign(std::size_t(2 * h), -1); // per row: first and last mixed column
    for (const SeamFeather::Mix& mix : mixes) {
        int* span = cut.mixedColumns.data() + 2 * mix.row;
        span[0] = span[1] < 0 ? mix.column : std::min(span[0], mix.column);
        span[1] = std::max(span[1], mix.column);
    }
    cut.rowSums.resize(pixels * std::size_t(kLanes));
    cut.rowDifferences.resize(std::size_t(w) * std::size_t(kLanes));
    int window[kLanes];
    for (int r = 0; r < h; ++r) {
        int from = w, to = -1;
        for (int rr = std::max(0, r - kBlur); rr <= std::min(h - 1, r + kBlur); ++rr) {
            const int* span = cut.mixedColumns.data() + 2 * rr;
            if (span[1] >= 0) {
                from = std::min(from, span[0]);
                to = std::max(to, span[1]);
            }
        }
        if (from > to)
            continue;
        const int x0 = std::max(0, from - kBlur), x1 = std::min(w - 1, to + kBlur);
        std::int16_t* difference = cut.rowDifferences.data();
        for (int c = x0; c <= x1; ++c, difference += kLanes) {
            const bool filled = cut.filled[std::size_t(r) * std::size_t(w) + std::size_t(c)] != 0;
            const unsigned char* kept = resultAt(resultPixel(cut, r, c));
            const unsigned char* patch = sourceAt(cut, block, r, c);
            for (int k = 0; k < kCount; ++k)
                difference[k] = filled && k < pixelSize ? std::int16_t(int(patch[k]) - int(kept[k])) : std::int16_t(0);
            difference[kCount] = filled;
        }
        auto add = [&](int c, int sign) {
            if (c < x0 || c > x1)
                return;
            const std::int16_t* d = cut.rowDifferences.data() + std::size_t(c - x0) * std::size_t(kLanes);
            for (int k = 0; k < kLanes; ++k)
                window[k] += sign * d[k];
        };
        std::fill(window, window + kLanes, 0);
        for (int c = from - kBlur; c < from + kBlur; ++c)
            add(c, 1);
        std::int16_t* sums = cut.rowSums.data() + std::size_t(r) * std::size_t(w) * std::size_t(kLanes);
        for (int c = from; c <= to; ++c) {
            add(c + kBlur, 1);
            for (int k = 0; k < kLanes; ++k)
                sums[std::size_t(c) * std::size_t(kLanes) + std::size_t(k)] = std::int16_t(window[k]);
            add(c - kBlur, -1);
        }
    }

    unsigned char* to = cut.mixed.data();
    for (const SeamFeather::Mix& mix : mixes) {
        const int r = mix.row, c = mix.column;
        std::fill(window, window + kLanes, 0);
        for (int rr = std::max(0, r - kBlur); rr <= std::min(h - 1, r + kBlur); ++rr) {
            const std::int16_t* sums =
                cut.rowSums.data() + (std::size_t(rr) * std::size_t(w) + std::size_t(c)) * std::size_t(kLanes);
            for (int k = 0; k < kLanes; ++k)
                window[k] += sums[k];
        }
        const bool takes = cut.sink[std::size_t(r) * std::size_t(w) + std::size_t(c)] != 0;
        const unsigned char* own = takes ? sourceAt(cut, block, r, c) : resultAt(resultPixel(cut, r, c));
        // (1 - a) / count, signed; the pixel itself is filled, so the count is at least 1.
        const float scale = (takes ? -1.0f : 1.0f) * float(256 - mix.own) / (256.0f * float(window[kCount]));
        for (int k = 0; k < pixelSize; ++k, ++to) {
            const float v = float(own[k]) + scale * float(window[k]);
            *to = static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, std::nearbyint(v))));
        }
    }
}

void MaxFlowImpl::writeMixes(const MaxFlowCut& cut, const Block& block) const
{
    const std::size_t pixelSize = std::size_t(owner_.resultPixelSize_);
    const unsigned char* from = cut.mixed.data();
    for (const SeamFeather::Mix& mix : cut.mixes) {
        std::memcpy(resultAt(resultPixel(cut, mix.row, mix.column)), from, pixelSize);
        from += pixelSize;
    }
}

void MaxFlowImpl::patch(MaxFlowCut& cut, const unsigned char* source, const Detail::PointT<int>& sourceOrigin,
                        const Detail::PointT<int>& destination, int width, int height, int threads,
                        EngineDetail::ThreadBudget* budget)
{
    Block block;
    if (!place(source, sourceOrigin, destination, width, height, block))
        return;
    cut.source = source;
    mapBlock(cut, block);
    findCut(cut, block, threads, budget);
    if (cut.sink.empty())
        return;
    const bool feather = owner_.feather > 0;
    if (feather)
        mixAcrossCut(cut, block);
    apply(cut, block);
    if (feather)
        writeMixes(cut, block);
}

} // namespace Nurvo
