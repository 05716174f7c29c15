#include "app/engine/SeamGraph.h"

#include "app/engine/GraphCut.h"

#include <algorithm>
#include <limits>

namespace Nurvo {

namespace {

constexpr std::int32_t kFarAway = std::numeric_limits<std::int32_t>::max();

} // namespace

void SeamGraph::reset(std::size_t count)
{
    hot_.assign(count, Hot{{0.0f, 0.0f, 0.0f, 0.0f}, kNoParent, 0, 0, Free, 0, NoTerminal, 0});
    cold_.assign(count, Cold{{-1, -1, -1, -1}, kInactive, 0.0f});
}

void SeamGraph::tie(int node, Terminal terminal, float capacity, bool infinite)
{
    Hot& n = hot_[std::size_t(node)];
    n.terminal = terminal;
    n.infinite = infinite;
    n.tree = terminal == SourceTerminal ? SourceTree : terminal == SinkTerminal ? SinkTree : Free;
    cold_[std::size_t(node)].terminalCapacity = capacity;
}

void SeamGraph::addTerminalCapacities(int node, float toSource, float toSink)
{
    Hot& n = hot_[std::size_t(node)];
    float& capacity = cold_[std::size_t(node)].terminalCapacity;
    if (n.terminal == SourceTerminal)
        toSource += capacity;
    else if (n.terminal == SinkTerminal)
        toSink += capacity;
    if (toSource > toSink)
        tie(node, SourceTerminal, toSource - toSink, false);
    else if (toSink > toSource)
        tie(node, SinkTerminal, toSink - toSource, false);
    else
        tie(node, NoTerminal, 0.0f, false);
}

void SeamGraph::setActive(std::int32_t node)
{
    Cold& n = cold_[std::size_t(node)];
    if (n.next != kInactive)
        return;
    n.next = node;
    if (last_ >= 0)
        cold_[std::size_t(last_)].next = node;
    else
        first_ = node;
    last_ = node;
}

std::int32_t SeamGraph::nextActive()
{
    while (first_ >= 0) {
        const std::int32_t node = first_;
        Cold& n = cold_[std::size_t(node)];
        first_ = n.next == node ? -1 : n.next;
        if (first_ < 0)
            last_ = -1;
        n.next = kInactive;
        // Nodes freed by an adoption stay in the list until their turn.
        if (hot_[std::size_t(node)].tree != Free)
            return node;
    }
    return -1;
}

void SeamGraph::orphan(std::int32_t node)
{
    hot_[std::size_t(node)].parent = kOrphan;
    orphans_.push_back(node);
}

void SeamGraph::nextTime()
{
    if (++time_ != 0)
        return;
    // The marks only save walks; after a wrap they are all stale, which is always safe.
    for (Hot& n : hot_)
        n.time = 0;
    time_ = 1;
}

// Grows the tree of `node` into its free neighbours. Returns the arc (node * 4 + direction)
// from the source tree to the sink tree where the trees meet, or -1.
std::int32_t SeamGraph::grow(std::int32_t node)
{
    Hot* hot = hot_.data();
    const Cold& c = cold_[std::size_t(node)];
    Hot& n = hot[node];
    const bool source = n.tree == SourceTree;
    for (std::int32_t d = 0; d < 4; ++d) {
        const std::int32_t j = c.head[d];
        if (j < 0)
            continue;
        Hot& m = hot[j];
        // Flow runs away from the source terminal: node -> j in the source tree, j -> node in
        // the sink tree.
        if (!((source ? n.capacity[d] : m.capacity[d ^ 2]) > 0))
            continue;
        if (m.tree == Free) {
            m.tree = n.tree;
            m.parent = node;
            m.parentDirection = std::uint8_t(d ^ 2);
            m.time = n.time;
            m.dist = n.dist + 1;
            setActive(j);
        } else if (m.tree != n.tree) {
            return source ? node * 4 + d : j * 4 + (d ^ 2);
        } else if (m.time <= n.time && m.dist > n.dist) {
            // A shorter way to a terminal: shallow trees keep later walks short.
            m.parent = node;
            m.parentDirection = std::uint8_t(d ^ 2);
            m.time = n.time;
            m.dist = n.dist + 1;
        }
    }
    return -1;
}

// Pushes `flow` from the start of one recorded half of the path up to its root and through
// the root's terminal edge; a saturated arc orphans the child below it, a saturated terminal
// edge its root. Flow runs parent -> child in the source tree, child -> parent in the sink
// tree.
void SeamGraph::pushToRoot(const std::int32_t* path, std::size_t length, bool source, float flow)
{
    Hot* hot = hot_.data();
    const std::size_t steps = length - 1;
    const std::int32_t root = path[steps];
    bool rootSaturated = false;
    if (!hot[root].infinite) {
        float& capacity = cold_[std::size_t(root)].terminalCapacity;
        capacity -= flow;
        if (capacity <= 0) {
            capacity = 0;
            hot[root].terminal = NoTerminal;
            rootSaturated = true;
        }
    }
    // From the root down in one walk: the nodes above every saturated edge keep their chain,
    // the rest of this path, and are marked as checked in this round, so that the adoptions
    // that follow stop their walks where they reach this path instead of walking on to the
    // terminal. A saturated terminal edge leaves no chain to mark.
    bool intact = !rootSaturated;
    if (intact) {
        hot[root].time = time_;
        hot[root].dist = 1;
    }
    // The orphans are queued bottom up, as the adoptions expect them.
    const std::size_t firstOrphan = orphans_.size();
    for (std::size_t k = steps; k-- > 0;) {
        const std::int32_t child = path[k];
        Hot& c = hot[child];
        const int d = c.parentDirection;
        Hot& p = hot[path[k + 1]];
        const bool saturated = source ? Detail::pushFlow(p.capacity[d ^ 2], c.capacity[d], flow)
                                      : Detail::pushFlow(c.capacity[d], p.capacity[d ^ 2], flow);
        if (saturated) {
            orphan(child);
            intact = false;
        } else if (intact) {
            c.time = time_;
            c.dist = std::int32_t(steps - k) + 1;
        }
    }
    std::reverse(orphans_.begin() + std::ptrdiff_t(firstOrphan), orphans_.end());
    if (rootSaturated)
        orphan(root);
}

void SeamGraph::augment(std::int32_t middle)
{
    Hot* hot = hot_.data();
    const std::int32_t s = middle / 4;
    const int d = middle & 3;
    const std::int32_t t = cold_[std::size_t(s)].head[d];

    // Bottleneck: the middle arc, each half's arcs and the two terminal edges. The halves are
    // recorded (a path visits each node once, so the buffers sized in solve() suffice), so
    // that the push need not chase the parents again.
    float flow = hot[s].capacity[d];
    std::int32_t* path = sourcePath_.data();
    std::size_t length = 0;
    std::int32_t i = s;
    for (;;) {
        path[length++] = i;
        const Hot& n = hot[i];
        if (n.parent < 0)
            break;
        flow = std::min(flow, hot[n.parent].capacity[n.parentDirection ^ 2]); // parent -> child
        i = n.parent;
    }
    const std::size_t sourceLength = length;
    if (!hot[i].infinite)
        flow = std::min(flow, cold_[std::size_t(i)].terminalCapacity);
    path = sinkPath_.data();
    length = 0;
    i = t;
    for (;;) {
        path[length++] = i;
        const Hot& n = hot[i];
        if (n.parent < 0)
            break;
        flow = std::min(flow, n.capacity[n.parentDirection]); // child -> parent
        i = n.parent;
    }
    const std::size_t sinkLength = length;
    if (!hot[i].infinite)
        flow = std::min(flow, cold_[std::size_t(i)].terminalCapacity);

    Detail::pushFlow(hot[s].capacity[d], hot[t].capacity[d ^ 2], flow);
    pushToRoot(sourcePath_.data(), sourceLength, true, flow);
    pushToRoot(sinkPath_.data(), sinkLength, false, flow);
}

// Finds `node` a parent in its own tree whose chain reaches a terminal, the nearest one known;
// without one the node becomes free, its children become orphans and the neighbours that
// could grow into it become active.
void SeamGraph::adopt(std::int32_t node)
{
    Hot* hot = hot_.data();
    const Cold& c = cold_[std::size_t(node)];
    Hot& n = hot[node];
    const bool source = n.tree == SourceTree;

    std::int32_t bestParent = -1;
    int bestDirection = 0;
    std::int32_t bestDist = kFarAway;
    for (int d = 0; d < 4; ++d) {
        const std::int32_t j = c.head[d];
        if (j < 0 || hot[j].tree != n.tree)
            continue;
        // j must be able to pass flow on to node: j -> node in the source tree.
        if (!((source ? hot[j].capacity[d ^ 2] : n.capacity[d]) > 0))
            continue;

        // Walk up from j until a node checked in this round, a terminal or an orphan.
        std::int32_t dist = 0;
        std::int32_t k = j;
        for (;;) {
            Hot& m = hot[k];
            if (m.time == time_) {
                dist += m.dist;
                break;
            }
            ++dist;
            if (m.parent == kTerminalParent) {
                m.time = time_;
                m.dist = 1;
                break;
            }
            if (m.parent == kOrphan) {
                dist = kFarAway;
                break;
            }
            k = m.parent;
        }
        if (dist == kFarAway)
            continue;
        if (dist < bestDist) {
            bestParent = j;
            bestDirection = d;
            bestDist = dist;
        }
        // Mark the chain, so that later walks of this round stop at it.
        for (k = j; hot[k].time != time_; k = hot[k].parent) {
            hot[k].time = time_;
            hot[k].dist = dist--;
        }
    }

    if (bestParent >= 0) {
        n.parent = bestParent;
        n.parentDirection = std::uint8_t(bestDirection);
        n.time = time_;
        n.dist = bestDist + 1;
        return;
    }

    const std::uint8_t tree = n.tree;
    n.tree = Free;
    n.parent = kNoParent;
    for (int d = 0; d < 4; ++d) {
        const std::int32_t j = c.head[d];
        if (j < 0)
            continue;
        Hot& m = hot[j];
        if (m.tree != tree)
            continue;
        if ((source ? m.capacity[d ^ 2] : n.capacity[d]) > 0)
            setActive(j);
        if (m.parent == node)
            orphan(j);
    }
}

void SeamGraph::solve()
{
    first_ = last_ = -1;
    time_ = 0;
    orphans_.clear();
    const std::int32_t count = std::int32_t(hot_.size());
    sourcePath_.resize(hot_.size());
    sinkPath_.resize(hot_.size());
    for (std::int32_t i = 0; i < count; ++i) {
        Hot& n = hot_[std::size_t(i)];
        Cold& c = cold_[std::size_t(i)];
        c.next = kInactive;
        n.time = 0;
        n.dist = 0;
        // An empty terminal edge carries nothing: the node starts free.
        if (n.terminal != NoTerminal && !n.infinite && !(c.terminalCapacity > 0)) {
            n.terminal = NoTerminal;
            c.terminalCapacity = 0;
        }
        if (n.terminal == NoTerminal) {
            n.tree = Free;
            n.parent = kNoParent;
            continue;
        }
        n.tree = n.terminal == SourceTerminal ? SourceTree : SinkTree;
        n.parent = kTerminalParent;
        n.dist = 1;
        setActive(i);
    }

    std::int32_t current = -1;
    for (;;) {
        std::int32_t i = current;
        if (i >= 0) {
            cold_[std::size_t(i)].next = kInactive;
            if (hot_[std::size_t(i)].tree == Free)
                i = -1;
        }
        if (i < 0) {
            i = nextActive();
            if (i < 0)
                break;
        }

        const std::int32_t middle = grow(i);
        nextTime();
        if (middle < 0) {
            current = -1;
            continue;
        }
        // The node may meet the other tree again: it stays current, marked active so that
        // nothing queues it meanwhile.
        cold_[std::size_t(i)].next = i;
        current = i;
        augment(middle);
        // adopt() appends the children of the nodes it frees.
        for (std::size_t k = 0; k < orphans_.size(); ++k)
            adopt(orphans_[k]);
        orphans_.clear();
    }
}

} // namespace Nurvo
