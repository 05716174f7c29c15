#include "app/engine/MaxFlowImpl.h"

#include "app/engine/GraphCut.h"
#include "app/engine/MaxFlow.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nurvo {

namespace {

// Terminal edges tied to a side for good.
constexpr float kInfinite = 1e30f;

// |u - v| over the colour bytes, in single precision.
float colourDistance(const unsigned char* u, const unsigned char* v)
{
    const int d0 = int(u[0]) - int(v[0]);
    const int d1 = int(u[1]) - int(v[1]);
    const int d2 = int(u[2]) - int(v[2]);
    return std::sqrt(float(d0 * d0 + d1 * d1 + d2 * d2));
}

// An undirected edge from `a` in `direction` to `b`.
void connect(PixelNode& a, int direction, PixelNode& b, float capacity)
{
    a.links[direction] = {&b, capacity};
    b.links[revDirection[direction]] = {&a, capacity};
}

void tie(PixelNode& node, int terminal, float capacity, bool infinite)
{
    node.terminal = terminal;
    node.terminalCapacity = capacity;
    node.infinite = infinite;
    node.tree = terminal == PixelNode::SourceTerminal ? PixelNode::SourceTree : PixelNode::SinkTree;
}

} // namespace

MaxFlowImpl::MaxFlowImpl(const MaxFlow& owner)
    : owner_(owner)
{
}

void MaxFlowImpl::reset()
{
    const std::size_t count = std::size_t(std::max(owner_.resultWidth_, 0)) * std::size_t(std::max(owner_.resultHeight_, 0));
    filled_.assign(count, 0);
    seams_.assign(count, PixelSeam{});
    seamCount_ = 0;
}

bool MaxFlowImpl::place(const Detail::PointT<int>& sourceOrigin, const Detail::PointT<int>& destination, int width,
                        int height, Block& block) const
{
    const MaxFlow& o = owner_;
    if (o.source_ == nullptr || o.result_ == nullptr || o.sourceWidth_ <= 0 || o.sourceHeight_ <= 0 ||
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

std::size_t MaxFlowImpl::resultPixel(const Block& block, int r, int c) const
{
    const std::size_t y = std::size_t(block.dy + r) % std::size_t(owner_.resultHeight_);
    const std::size_t x = std::size_t(block.dx + c) % std::size_t(owner_.resultWidth_);
    return y * std::size_t(owner_.resultWidth_) + x;
}

const unsigned char* MaxFlowImpl::sourceAt(const Block& block, int r, int c) const
{
    const std::size_t pixel = std::size_t(block.sy + r) * std::size_t(owner_.sourceWidth_) + std::size_t(block.sx + c);
    return owner_.source_ + pixel * std::size_t(owner_.sourcePixelSize_);
}

unsigned char* MaxFlowImpl::resultAt(std::size_t pixel) const
{
    return owner_.result_ + pixel * std::size_t(owner_.resultPixelSize_);
}

void MaxFlowImpl::buildGraph(const Block& block)
{
    const int w = block.width;
    const int h = block.height;
    const std::size_t pixels = std::size_t(w) * std::size_t(h);

    // Count the old seams inside the block first: links point into nodes_, which must not
    // move once they are set.
    std::size_t seamNodes = 0;
    if (seamCount_ > 0) {
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const PixelSeam& seam = seams_[resultPixel(block, r, c)];
                seamNodes += (seam.right && c + 1 < w) + (seam.down && r + 1 < h);
            }
        }
    }
    nodes_.assign(pixels + seamNodes, PixelNode{});
    costs_.resize(pixels);

    std::size_t i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            costs_[i] = colourDistance(resultAt(resultPixel(block, r, c)), sourceAt(block, r, c));
            if (r > 0)
                connect(nodes_[i - w], PixelNode::Down, nodes_[i], costs_[i - w] + costs_[i]);
            if (c > 0)
                connect(nodes_[i - 1], PixelNode::Right, nodes_[i], costs_[i - 1] + costs_[i]);
        }
    }
    if (seamNodes == 0)
        return;

    // An old seam between p and q becomes a node s on the path p - s - q, tied to the sink
    // by the cost of keeping that seam: cutting p - s or s - q puts the new patch against
    // the one that was shown at p or at q.
    std::size_t next = pixels;
    auto addSeamNode = [&](std::size_t p, int direction, std::size_t q, std::size_t qPixel, const unsigned char* atP,
                           const unsigned char* atQ, const unsigned char* sq) {
        const unsigned char* rp = resultAt(resultPixel(block, int(p / w), int(p % w)));
        const unsigned char* rq = resultAt(qPixel);
        const unsigned char* sp = sourceAt(block, int(p / w), int(p % w));
        PixelNode& s = nodes_[next++];
        connect(nodes_[p], direction, s, costs_[p] + colourDistance(atQ, sq));
        connect(s, direction, nodes_[q], colourDistance(atP, sp) + costs_[q]);
        s.terminal = PixelNode::SinkTerminal;
        s.terminalCapacity = colourDistance(rp, atP) + colourDistance(rq, atQ);
        s.infinite = false;
    };
    i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            const PixelSeam& seam = seams_[resultPixel(block, r, c)];
            if (seam.right && c + 1 < w)
                addSeamNode(i, PixelNode::Right, i + 1, resultPixel(block, r, c + 1), seam.rightAtP, seam.rightAtQ,
                            sourceAt(block, r, c + 1));
            if (seam.down && r + 1 < h)
                addSeamNode(i, PixelNode::Down, i + w, resultPixel(block, r + 1, c), seam.downAtP, seam.downAtQ,
                            sourceAt(block, r + 1, c));
        }
    }
}

void MaxFlowImpl::cut(const Block& block)
{
    const int w = block.width;
    const int h = block.height;

    bool sinkTied = false;
    std::size_t i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            if (!filled_[resultPixel(block, r, c)]) {
                tie(nodes_[i], PixelNode::SinkTerminal, kInfinite, true);
                sinkTied = true;
            }
        }
    }
    bool sourceTied = false;
    auto tieBorder = [&](int r, int c) {
        if (filled_[resultPixel(block, r, c)]) {
            tie(nodes_[std::size_t(r) * w + c], PixelNode::SourceTerminal, kInfinite, true);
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

    if (!sourceTied) {
        // Nothing around the block to keep: it takes the patch whole.
        for (PixelNode& node : nodes_)
            node.tree = PixelNode::SinkTree;
        return;
    }
    if (!sinkTied)
        tie(nodes_[std::size_t(h / 2) * w + w / 2], PixelNode::SinkTerminal, kInfinite, true);
    SolveSystem(nodes_);
    for (PixelNode& node : nodes_) {
        if (node.tree == PixelNode::Free)
            node.tree = PixelNode::SourceTree;
    }
}

void MaxFlowImpl::apply(const Block& block)
{
    const int w = block.width;
    const int h = block.height;
    const std::size_t pixelSize = std::size_t(owner_.resultPixelSize_);

    auto store = [&](unsigned char& flag, unsigned char* atP, unsigned char* atQ, const unsigned char* colourP,
                     const unsigned char* colourQ) {
        std::memcpy(atP, colourP, pixelSize);
        std::memcpy(atQ, colourQ, pixelSize);
        if (!flag)
            ++seamCount_;
        flag = 1;
    };
    auto clear = [&](unsigned char& flag) {
        if (flag)
            --seamCount_;
        flag = 0;
    };

    // Row order: the lower and right neighbours are read before their own turn overwrites them.
    std::size_t i = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c, ++i) {
            const std::size_t p = resultPixel(block, r, c);
            const bool pSink = nodes_[i].tree == PixelNode::SinkTree;
            unsigned char* rp = resultAt(p);
            const unsigned char* sp = sourceAt(block, r, c);
            PixelSeam& seam = seams_[p];

            if (r + 1 < h && nodes_[i + w].tree != nodes_[i].tree) {
                if (pSink)
                    store(seam.down, seam.downAtP, seam.downAtQ, rp, sourceAt(block, r + 1, c));
                else
                    store(seam.down, seam.downAtP, seam.downAtQ, sp, resultAt(resultPixel(block, r + 1, c)));
            } else if (pSink) {
                clear(seam.down);
            }

            if (c + 1 < w && nodes_[i + 1].tree != nodes_[i].tree) {
                if (pSink)
                    store(seam.right, seam.rightAtP, seam.rightAtQ, rp, sourceAt(block, r, c + 1));
                else
                    store(seam.right, seam.rightAtP, seam.rightAtQ, sp, resultAt(resultPixel(block, r, c + 1)));
            } else if (pSink) {
                clear(seam.right);
            }

            if (pSink) {
                std::memcpy(rp, sp, pixelSize);
                filled_[p] = 1;
            }
        }
    }
}

void MaxFlowImpl::patch(const Detail::PointT<int>& sourceOrigin, const Detail::PointT<int>& destination, int width,
                        int height)
{
    Block block;
    if (!place(sourceOrigin, destination, width, height, block))
        return;
    buildGraph(block);
    cut(block);
    apply(block);
}

} // namespace Nurvo
