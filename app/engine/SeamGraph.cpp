#include "app/engine/SeamGraph.h"

#include "app/engine/GraphCut.h"
#include "app/engine/HugePages_p.h"

#include <algorithm>
#include <limits>

namespace Nurvo {

namespace {

constexpr std::int32_t kFarAway = std::numeric_limits<std::int32_t>::max();

} // namespace

void SeamGraph::reset(std::size_t count)
{
    using EngineDetail::assignAdvised;
    assignAdvised(capacity_, count * 4, 0.0f);
    assignAdvised(head_, count * 4, std::int32_t(-1));
    assignAdvised(up_, count, kNoParent);
    assignAdvised(mark_, count, Mark{0, 0});
    assignAdvised(tree_, count, std::uint8_t(Free));
    assignAdvised(terminal_, count, std::uint8_t(NoTerminal));
    assignAdvised(infinite_, count, std::uint8_t(0));
    assignAdvised(terminalCapacity_, count, 0.0f);
    assignAdvised(next_, count, kInactive);
}

void SeamGraph::tie(int node, Terminal terminal, float capacity, bool infinite)
{
    const std::size_t n = std::size_t(node);
    terminal_[n] = terminal;
    infinite_[n] = infinite;
    tree_[n] = terminal == SourceTerminal ? SourceTree : terminal == SinkTerminal ? SinkTree : Free;
    terminalCapacity_[n] = capacity;
}

void SeamGraph::addTerminalCapacities(int node, float toSource, float toSink)
{
    const std::size_t n = std::size_t(node);
    const float capacity = terminalCapacity_[n];
    if (terminal_[n] == SourceTerminal)
        toSource += capacity;
    else if (terminal_[n] == SinkTerminal)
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
    std::int32_t* next = next_.data();
    if (next[node] != kInactive)
        return;
    next[node] = node;
    if (last_ >= 0)
        next[last_] = node;
    else
        first_ = node;
    last_ = node;
}

std::int32_t SeamGraph::nextActive()
{
    std::int32_t* next = next_.data();
    while (first_ >= 0) {
        const std::int32_t node = first_;
        first_ = next[node] == node ? -1 : next[node];
        if (first_ < 0)
            last_ = -1;
        next[node] = kInactive;
        // Nodes freed by an adoption stay in the list until their turn.
        if (tree_[std::size_t(node)] != Free)
            return node;
    }
    return -1;
}

void SeamGraph::orphan(std::int32_t node)
{
    up_[std::size_t(node)] = kOrphan;
    orphans_.push_back(node);
}

void SeamGraph::nextTime()
{
    if (++time_ != 0)
        return;
    // The marks only save walks; after a wrap they are all stale, which is always safe.
    for (Mark& m : mark_)
        m.time = 0;
    time_ = 1;
}

// Grows the tree of `node` into its free neighbours. Returns the arc (node * 4 + direction)
// from the source tree to the sink tree where the trees meet, or -1.
std::int32_t SeamGraph::grow(std::int32_t node)
{
    const float* capacity = capacity_.data();
    const std::int32_t* head = head_.data() + arc(node, 0);
    std::uint8_t* tree = tree_.data();
    Mark* mark = mark_.data();
    const std::uint8_t own = tree[node];
    const Mark n = mark[node];
    const bool source = own == SourceTree;
    for (std::int32_t d = 0; d < 4; ++d) {
        const std::int32_t j = head[d];
        if (j < 0)
            continue;
        // The tree first: most neighbours are in this one already and need no residual.
        const std::uint8_t other = tree[j];
        Mark& m = mark[j];
        if (other == own && !(m.time <= n.time && m.dist > n.dist))
            continue;
        // Flow runs away from the source terminal: node -> j in the source tree, j -> node in
        // the sink tree.
        if (!((source ? capacity[arc(node, d)] : capacity[arc(j, d ^ 2)]) > 0))
            continue;
        if (other == Free) {
            tree[j] = own;
            up_[std::size_t(j)] = node * 4 + (d ^ 2);
            m.time = n.time;
            m.dist = n.dist + 1;
            setActive(j);
        } else if (other != own) {
            return source ? node * 4 + d : j * 4 + (d ^ 2);
        } else {
            // A shorter way to a terminal: shallow trees keep later walks short.
            up_[std::size_t(j)] = node * 4 + (d ^ 2);
            m.time = n.time;
            m.dist = n.dist + 1;
        }
    }
    return -1;
}

// Pushes `flow` from the start of one recorded half of the path up to its root and through
// the root's terminal edge; a saturated arc orphans the child below it, a saturated terminal
// edge its root. Flow runs parent -> child in the source tree, child -> parent in the sink
// tree. The flow is the smallest of the residuals recorded on the way up, so each arc passes
// all of it: what is left is the recorded residual less the flow, 0 exactly where the two
// were equal.
template <bool Source>
void SeamGraph::pushToRoot(const Step* path, std::size_t length, float flow)
{
    float* capacity = capacity_.data();
    Mark* mark = mark_.data();
    const std::size_t steps = length - 1;
    const std::int32_t root = path[steps].node;
    bool rootSaturated = false;
    if (!infinite_[std::size_t(root)]) {
        float& terminal = terminalCapacity_[std::size_t(root)];
        terminal -= flow;
        if (terminal <= 0) {
            terminal = 0;
            terminal_[std::size_t(root)] = NoTerminal;
            rootSaturated = true;
        }
    }
    // From the root down, so that the nodes above every saturated edge, which keep their
    // chain, are marked as checked in this round in the same walk: the adoptions that follow
    // stop their walks where they reach this path instead of walking on to the terminal. A
    // saturated terminal edge leaves no chain to mark.
    bool intact = !rootSaturated;
    if (intact)
        mark[root] = Mark{time_, 1};
    const std::size_t firstOrphan = orphans_.size();
    for (std::size_t k = steps; k-- > 0;) {
        const Step& step = path[k];
        const std::size_t down = std::size_t(step.up ^ 2);       // parent -> child
        const std::size_t towards = arc(step.node, step.up & 3); // child -> parent
        // What went one way may come back: the reverse residual grows by the same amount.
        capacity[Source ? towards : down] += flow;
        const float left = step.forward - flow;
        if (left <= 0) {
            capacity[Source ? down : towards] = 0;
            orphan(step.node);
            intact = false;
        } else {
            capacity[Source ? down : towards] = left;
            if (intact)
                mark[step.node] = Mark{time_, std::int32_t(steps - k) + 1};
        }
    }
    // The adoptions take the orphans bottom up.
    std::reverse(orphans_.begin() + std::ptrdiff_t(firstOrphan), orphans_.end());
    if (rootSaturated)
        orphan(root);
}

void SeamGraph::augment(std::int32_t middle)
{
    float* capacity = capacity_.data();
    const std::int32_t* up = up_.data();
    const std::int32_t s = middle / 4;
    const int d = middle & 3;
    const std::int32_t t = head_[std::size_t(middle)];

    // Bottleneck: the middle arc, each half's arcs and the two terminal edges. The halves are
    // recorded with the residual of each arc (a path visits each node once, so the buffers
    // sized in solve() suffice), so that the push need not chase the parents again. The two
    // walks are independent chains of loads: taking them in step overlaps their latencies.
    float flow = capacity[std::size_t(middle)];
    Step* sourcePath = sourcePath_.data();
    Step* sinkPath = sinkPath_.data();
    std::size_t sourceLength = 0, sinkLength = 0;
    std::int32_t i = s, j = t;
    bool sourceWalk = true, sinkWalk = true;
    while (sourceWalk || sinkWalk) {
        if (sourceWalk) {
            const std::int32_t u = up[i];
            if (u < 0) {
                sourcePath[sourceLength++] = Step{i, u, 0.0f};
                sourceWalk = false;
            } else {
                const float residual = capacity[std::size_t(u ^ 2)]; // parent -> child
                sourcePath[sourceLength++] = Step{i, u, residual};
                flow = std::min(flow, residual);
                i = u >> 2;
            }
        }
        if (sinkWalk) {
            const std::int32_t u = up[j];
            if (u < 0) {
                sinkPath[sinkLength++] = Step{j, u, 0.0f};
                sinkWalk = false;
            } else {
                const float residual = capacity[arc(j, u & 3)]; // child -> parent
                sinkPath[sinkLength++] = Step{j, u, residual};
                flow = std::min(flow, residual);
                j = u >> 2;
            }
        }
    }
    if (!infinite_[std::size_t(i)])
        flow = std::min(flow, terminalCapacity_[std::size_t(i)]);
    if (!infinite_[std::size_t(j)])
        flow = std::min(flow, terminalCapacity_[std::size_t(j)]);

    Detail::pushFlow(capacity[std::size_t(middle)], capacity[arc(t, d ^ 2)], flow);
    pushToRoot<true>(sourcePath, sourceLength, flow);
    pushToRoot<false>(sinkPath, sinkLength, flow);
}

// Finds `node` a parent in its own tree whose chain reaches a terminal, the nearest one known;
// without one the node becomes free, its children become orphans and the neighbours that
// could grow into it become active.
void SeamGraph::adopt(std::int32_t node)
{
    const float* capacity = capacity_.data();
    const std::int32_t* head = head_.data() + arc(node, 0);
    std::int32_t* up = up_.data();
    Mark* mark = mark_.data();
    std::uint8_t* tree = tree_.data();
    const std::uint8_t own = tree[node];
    const bool source = own == SourceTree;

    std::int32_t bestParent = -1;
    int bestDirection = 0;
    std::int32_t bestDist = kFarAway;
    for (int d = 0; d < 4; ++d) {
        const std::int32_t j = head[d];
        if (j < 0 || tree[j] != own)
            continue;
        // j must be able to pass flow on to node: j -> node in the source tree.
        if (!((source ? capacity[arc(j, d ^ 2)] : capacity[arc(node, d)]) > 0))
            continue;

        // Walk up from j until a node checked in this round, a terminal or an orphan.
        std::int32_t dist = 0;
        std::int32_t k = j;
        for (;;) {
            Mark& m = mark[k];
            if (m.time == time_) {
                dist += m.dist;
                break;
            }
            ++dist;
            const std::int32_t u = up[k];
            if (u == kTerminalParent) {
                m = Mark{time_, 1};
                break;
            }
            if (u == kOrphan) {
                dist = kFarAway;
                break;
            }
            k = u >> 2;
        }
        if (dist == kFarAway)
            continue;
        if (dist < bestDist) {
            bestParent = j;
            bestDirection = d;
            bestDist = dist;
        }
        // Mark the chain, so that later walks of this round stop at it.
        for (k = j; mark[k].time != time_; k = up[k] >> 2)
            mark[k] = Mark{time_, dist--};
    }

    if (bestParent >= 0) {
        up[node] = bestParent * 4 + bestDirection;
        mark[node] = Mark{time_, bestDist + 1};
        return;
    }

    tree[node] = Free;
    up[node] = kNoParent;
    for (int d = 0; d < 4; ++d) {
        const std::int32_t j = head[d];
        if (j < 0 || tree[j] != own)
            continue;
        if ((source ? capacity[arc(j, d ^ 2)] : capacity[arc(node, d)]) > 0)
            setActive(j);
        if ((up[j] >> 2) == node)
            orphan(j);
    }
}

// Before the trees grow: from each source root, the straight line of arcs leading away from
// the side it has no neighbour on (where the pixels tied to the source lie) is followed until
// it meets a sink root, and that path takes all it can carry. Such paths cost a walk without
// tree bookkeeping, and the trees then augment along fewer and shorter paths. The trees
// complete whatever flow they start from to a maximum one, and every maximum flow leaves the
// same nodes able to reach the sink, so the sides are those of the trees alone, up to the
// rounding of the residuals.
void SeamGraph::pushStraightPaths()
{
    const std::int32_t count = std::int32_t(tree_.size());
    std::vector<std::int32_t>& path = straightPath_;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t n = std::size_t(i);
        if (terminal_[n] != SourceTerminal)
            continue;
        for (int d = 0; d < 4; ++d) {
            if (!infinite_[n] && !(terminalCapacity_[n] > 0))
                break;
            if (head_[arc(i, d ^ 2)] >= 0)
                continue;
            float flow = infinite_[n] ? std::numeric_limits<float>::infinity() : terminalCapacity_[n];
            std::int32_t j = i;
            bool reached = false;
            path.clear();
            while (path.size() < kStraightPathLength) {
                const std::size_t a = arc(j, d);
                const std::int32_t k = head_[a];
                if (k < 0 || !(capacity_[a] > 0) || terminal_[std::size_t(k)] == SourceTerminal)
                    break;
                flow = std::min(flow, capacity_[a]);
                path.push_back(k);
                j = k;
                if (terminal_[std::size_t(k)] == SinkTerminal) {
                    reached = true;
                    break;
                }
            }
            if (!reached)
                continue;
            if (!infinite_[std::size_t(j)])
                flow = std::min(flow, terminalCapacity_[std::size_t(j)]);
            if (!(flow > 0))
                continue;
            std::int32_t from = i;
            for (const std::int32_t to : path) {
                Detail::pushFlow(capacity_[arc(from, d)], capacity_[arc(to, d ^ 2)], flow);
                from = to;
            }
            // An emptied terminal edge is dropped when solve() sets up the trees.
            if (!infinite_[n])
                terminalCapacity_[n] -= flow;
            if (!infinite_[std::size_t(j)])
                terminalCapacity_[std::size_t(j)] -= flow;
        }
    }
}

void SeamGraph::solve()
{
    pushStraightPaths();
    first_ = last_ = -1;
    time_ = 0;
    orphans_.clear();
    const std::int32_t count = std::int32_t(tree_.size());
    sourcePath_.resize(tree_.size());
    sinkPath_.resize(tree_.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t n = std::size_t(i);
        next_[n] = kInactive;
        mark_[n] = Mark{0, 0};
        // An empty terminal edge carries nothing: the node starts free.
        if (terminal_[n] != NoTerminal && !infinite_[n] && !(terminalCapacity_[n] > 0)) {
            terminal_[n] = NoTerminal;
            terminalCapacity_[n] = 0;
        }
        if (terminal_[n] == NoTerminal) {
            tree_[n] = Free;
            up_[n] = kNoParent;
            continue;
        }
        tree_[n] = terminal_[n] == SourceTerminal ? SourceTree : SinkTree;
        up_[n] = kTerminalParent;
        mark_[n].dist = 1;
        setActive(i);
    }

    std::int32_t current = -1;
    for (;;) {
        std::int32_t i = current;
        if (i >= 0) {
            next_[std::size_t(i)] = kInactive;
            if (tree_[std::size_t(i)] == Free)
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
        next_[std::size_t(i)] = i;
        current = i;
        augment(middle);
        // adopt() appends the children of the nodes it frees.
        for (std::size_t k = 0; k < orphans_.size(); ++k)
            adopt(orphans_[k]);
        orphans_.clear();
    }
}

} // namespace Nurvo
