#include "app/engine/SeamGraph.h"

#include "app/engine/EngineThreads_p.h"
#include "app/engine/GraphCut.h"
#include "app/engine/HugePages_p.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>

namespace Nurvo {

namespace {

// A node grows its free neighbours this far below it in label, so that an adoption can lift an
// orphan above a new parent without lifting its whole subtree after it. A chain holds each node
// once, so labels stay below the node count times the gap; graphs too large for that in 32 bits
// grow with a gap of 1.
constexpr std::int32_t kLabelGap = 8;

// More than any path can carry.
template <class Capacity>
constexpr Capacity unbounded()
{
    return std::numeric_limits<Capacity>::has_infinity ? std::numeric_limits<Capacity>::infinity()
                                                       : std::numeric_limits<Capacity>::max();
}

// SubFlow's arithmetic on one edge; integer residuals are exact, so a push beyond one is the
// broken bookkeeping the float check reports.
inline bool pushFlow(float& forward, float& backward, float flow)
{
    return Detail::pushFlow(forward, backward, flow);
}
inline bool pushFlow(std::int32_t& forward, std::int32_t& backward, std::int32_t flow)
{
    if (flow > forward)
        Detail::reportFlowMismatch(float(forward), float(flow));
    const std::int32_t pushed = std::min(flow, forward);
    backward += pushed;
    forward -= pushed;
    return forward <= 0;
}

} // namespace

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::allocate(std::size_t count)
{
    using EngineDetail::assignAdvised;
    assignAdvised(capacity_, count * 4, Capacity(0));
    if constexpr (!Grid)
        assignAdvised(head_, count * 4, std::int32_t(-1));
    assignAdvised(up_, count, kNoParent);
    assignAdvised(label_, count, std::int32_t(0));
    assignAdvised(tree_, count, std::uint8_t(Free));
    assignAdvised(terminal_, count, std::uint8_t(NoTerminal));
    assignAdvised(infinite_, count, std::uint8_t(0));
    assignAdvised(terminalCapacity_, count, Capacity(0));
    assignAdvised(next_, count, kInactive);
    part_.assign(count, 0);
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::resetCells(int width, int height)
{
    stride_ = width + 2;
    step_[Left] = -1;
    step_[Up] = -stride_;
    step_[Right] = 1;
    step_[Down] = stride_;
    const std::size_t count = std::size_t(stride_) * std::size_t(height + 2);
    allocate(count);
    // The ring: the first and last rows, and the first and last cell of every row between.
    std::uint8_t* tree = tree_.data();
    std::fill(tree, tree + stride_, std::uint8_t(Outside));
    std::fill(tree + count - std::size_t(stride_), tree + count, std::uint8_t(Outside));
    for (std::size_t row = std::size_t(stride_); row + std::size_t(stride_) < count; row += std::size_t(stride_)) {
        tree[row] = Outside;
        tree[row + std::size_t(stride_) - 1] = Outside;
    }
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::tie(int node, Terminal terminal, Capacity capacity, bool infinite)
{
    const std::size_t n = std::size_t(node);
    terminal_[n] = terminal;
    infinite_[n] = infinite;
    tree_[n] = terminal == SourceTerminal ? SourceTree : terminal == SinkTerminal ? SinkTree : Free;
    terminalCapacity_[n] = capacity;
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::addTerminalCapacities(int node, Capacity toSource, Capacity toSink)
{
    const std::size_t n = std::size_t(node);
    const Capacity capacity = terminalCapacity_[n];
    if (terminal_[n] == SourceTerminal)
        toSource += capacity;
    else if (terminal_[n] == SinkTerminal)
        toSink += capacity;
    if (toSource > toSink)
        tie(node, SourceTerminal, toSource - toSink, false);
    else if (toSink > toSource)
        tie(node, SinkTerminal, toSink - toSource, false);
    else
        tie(node, NoTerminal, Capacity(0), false);
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::setActive(Search& search, std::int32_t node)
{
    std::int32_t* next = next_.data();
    if (next[node] != kInactive)
        return;
    next[node] = node;
    if (search.last >= 0)
        next[search.last] = node;
    else
        search.first = node;
    search.last = node;
}

template <class Capacity, bool Grid>
std::int32_t BasicSeamGraph<Capacity, Grid>::nextActive(Search& search)
{
    std::int32_t* next = next_.data();
    while (search.first >= 0) {
        const std::int32_t node = search.first;
        search.first = next[node] == node ? -1 : next[node];
        if (search.first < 0)
            search.last = -1;
        next[node] = kInactive;
        // Nodes freed by an adoption stay in the list until their turn.
        if (tree_[std::size_t(node)] != Free)
            return node;
    }
    return -1;
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::orphan(Search& search, std::int32_t node)
{
    up_[std::size_t(node)] = kOrphan;
    std::size_t at = search.orphanFirst + search.orphanCount++;
    if (at >= search.orphans.size())
        at -= search.orphans.size();
    search.orphans[at] = node;
}

// Grows the tree of `node` into its free neighbours. Returns the arc (node * 4 + direction)
// from the source tree to the sink tree where the trees meet, or -1.
template <class Capacity, bool Grid>
std::int32_t BasicSeamGraph<Capacity, Grid>::grow(Search& search, std::int32_t node)
{
    const Capacity* capacity = capacity_.data();
    std::uint8_t* tree = tree_.data();
    std::int32_t* label = label_.data();
    const std::uint8_t own = tree[node];
    const std::int32_t below = label[node] + search.gap;
    const bool source = own == SourceTree;
    for (std::int32_t d = 0; d < 4; ++d) {
        const std::int32_t j = to(node, d);
        if (beyond(search, j))
            continue;
        // The tree first: most neighbours are in this one already and need no residual.
        const std::uint8_t other = tree[j];
        if (other == own && label[j] <= below)
            continue;
        // Flow runs away from the source terminal: node -> j in the source tree, j -> node in
        // the sink tree.
        if (!((source ? capacity[arc(node, d)] : capacity[arc(j, d ^ 2)]) > 0))
            continue;
        if (other == Free) {
            tree[j] = own;
            up_[std::size_t(j)] = node * 4 + (d ^ 2);
            label[j] = below;
            search.deepest = std::max(search.deepest, below);
            setActive(search, j);
        } else if (other != own) {
            return source ? node * 4 + d : j * 4 + (d ^ 2);
        } else {
            // A shorter way to a terminal: shallow trees keep later walks short. The node's
            // children stay labelled above it.
            up_[std::size_t(j)] = node * 4 + (d ^ 2);
            label[j] = below;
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
template <class Capacity, bool Grid>
template <bool Source>
void BasicSeamGraph<Capacity, Grid>::pushToRoot(Search& search, const Step* path, std::size_t steps, std::int32_t root, Capacity flow)
{
    Capacity* capacity = capacity_.data();
    if (!infinite_[std::size_t(root)]) {
        Capacity& terminal = terminalCapacity_[std::size_t(root)];
        terminal -= flow;
        if (terminal <= 0) {
            terminal = 0;
            terminal_[std::size_t(root)] = NoTerminal;
            orphan(search, root);
        }
    }
    // From the root down, so that the orphans wait top down: an orphan whose parent is still
    // waiting is taken after it, when its parent has its label and place again.
    for (std::size_t k = steps; k > 0; --k) {
        const Step& step = path[k - 1];
        // What went one way may come back: the reverse residual grows by the same amount.
        capacity[step.back] += flow;
        const Capacity left = step.forward - flow;
        if (left <= 0) {
            capacity[step.ahead] = 0;
            orphan(search, (Source ? step.back : step.ahead) >> 2);
        } else {
            capacity[step.ahead] = left;
        }
    }
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::augment(Search& search, std::int32_t middle)
{
    Capacity* capacity = capacity_.data();
    const std::int32_t* up = up_.data();
    const std::int32_t s = middle / 4;
    const int d = middle & 3;
    const std::int32_t t = to(s, d);

    // Bottleneck: the middle arc, each half's arcs and the two terminal edges. The halves are
    // recorded with the residual of each arc (a path visits each node once, so the buffers
    // sized in start() suffice), so that the push need not chase the parents again. The two
    // walks are independent chains of loads: taking them in step while both go on overlaps
    // their latencies; the longer one then finishes alone.
    Capacity flow = capacity[std::size_t(middle)];
    Step* sourcePath = search.sourcePath.data();
    Step* sinkPath = search.sinkPath.data();
    std::size_t sourceSteps = 0, sinkSteps = 0;
    std::int32_t i = s, j = t;
    std::int32_t ui = up[i], uj = up[j];
    // In the source tree flow runs parent -> child (arc up ^ 2), in the sink tree child ->
    // parent (arc node * 4 + (up & 3)).
    while (ui >= 0 && uj >= 0) {
        const std::int32_t toChild = ui ^ 2, fromSource = i * 4 + (ui & 3);
        const std::int32_t toParent = j * 4 + (uj & 3), fromSink = uj ^ 2;
        const Capacity residualS = capacity[std::size_t(toChild)];
        const Capacity residualT = capacity[std::size_t(toParent)];
        sourcePath[sourceSteps++] = Step{toChild, fromSource, residualS};
        sinkPath[sinkSteps++] = Step{toParent, fromSink, residualT};
        flow = std::min(flow, std::min(residualS, residualT));
        i = ui >> 2;
        j = uj >> 2;
        ui = up[i];
        uj = up[j];
    }
    for (; ui >= 0; i = ui >> 2, ui = up[i]) {
        const Capacity residual = capacity[std::size_t(ui ^ 2)];
        sourcePath[sourceSteps++] = Step{ui ^ 2, i * 4 + (ui & 3), residual};
        flow = std::min(flow, residual);
    }
    for (; uj >= 0; j = uj >> 2, uj = up[j]) {
        const Capacity residual = capacity[arc(j, uj & 3)];
        sinkPath[sinkSteps++] = Step{j * 4 + (uj & 3), uj ^ 2, residual};
        flow = std::min(flow, residual);
    }
    if (!infinite_[std::size_t(i)])
        flow = std::min(flow, terminalCapacity_[std::size_t(i)]);
    if (!infinite_[std::size_t(j)])
        flow = std::min(flow, terminalCapacity_[std::size_t(j)]);

    pushFlow(capacity[std::size_t(middle)], capacity[arc(t, d ^ 2)], flow);
    pushToRoot<true>(search, sourcePath, sourceSteps, i, flow);
    pushToRoot<false>(search, sinkPath, sinkSteps, j, flow);
}

// Finds `node` a parent in its own tree. A neighbour labelled below it hangs it back as it was:
// its chain cannot pass through the node, and where it passes through an orphan still waiting,
// that orphan's own adoption mends or cuts it. Otherwise the lowest labelled neighbour whose
// chain passes through neither the node nor a waiting orphan does, and the node's label rises
// just above it; trees grow with gaps between the labels, so its children mostly stay above
// it, and those that do not become orphans. Without those checks, a subtree cut off from its
// terminal would lift itself through its own nodes until the deepest label; no label rises
// beyond it. Without a parent the node becomes free, its children orphans, and the neighbours
// that could grow into it active.
template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::adopt(Search& search, std::int32_t node)
{
    const Capacity* capacity = capacity_.data();
    std::int32_t* up = up_.data();
    std::int32_t* label = label_.data();
    std::uint8_t* tree = tree_.data();
    const std::uint8_t own = tree[node];
    const bool source = own == SourceTree;
    const std::int32_t was = label[node];

    // The candidates, lowest label first.
    std::int32_t candidates[4];
    int directions[4];
    int count = 0;
    for (int d = 0; d < 4; ++d) {
        const std::int32_t j = to(node, d);
        if (beyond(search, j) || tree[j] != own)
            continue;
        const std::int32_t u = up[j];
        if (u == kOrphan || (u >> 2) == node)
            continue;
        // j must be able to pass flow on to node: j -> node in the source tree.
        if (!((source ? capacity[arc(j, d ^ 2)] : capacity[arc(node, d)]) > 0))
            continue;
        int k = count++;
        for (; k > 0 && label[candidates[k - 1]] > label[j]; --k) {
            candidates[k] = candidates[k - 1];
            directions[k] = directions[k - 1];
        }
        candidates[k] = j;
        directions[k] = d;
    }

    for (int c = 0; c < count; ++c) {
        const std::int32_t j = candidates[c];
        const std::int32_t at = label[j];
        if (at < was) {
            up[node] = j * 4 + directions[c];
            return;
        }
        if (at >= search.deepest)
            break;
        // Only the node's descendants are labelled above it: below that, the chain is not its own.
        bool safe = true;
        for (std::int32_t k = j; label[k] >= was;) {
            const std::int32_t u = up[k];
            if (u == kTerminalParent)
                break;
            if (u == kOrphan || (u >> 2) == node) {
                safe = false;
                break;
            }
            k = u >> 2;
        }
        if (!safe)
            continue;
        up[node] = j * 4 + directions[c];
        const std::int32_t raised = at + 1;
        label[node] = raised;
        for (int d = 0; d < 4; ++d) {
            const std::int32_t i = to(node, d);
            if (!beyond(search, i) && (up[i] >> 2) == node && label[i] <= raised)
                orphan(search, i);
        }
        return;
    }

    tree[node] = Free;
    up[node] = kNoParent;
    for (int d = 0; d < 4; ++d) {
        const std::int32_t j = to(node, d);
        if (beyond(search, j) || tree[j] != own)
            continue;
        if ((source ? capacity[arc(j, d ^ 2)] : capacity[arc(node, d)]) > 0)
            setActive(search, j);
        if ((up[j] >> 2) == node)
            orphan(search, j);
    }
}

// Before the trees grow: from each source root, the straight line of arcs leading away from
// the side it has no neighbour on (where the pixels tied to the source lie) is followed until
// it meets a sink root, and that path takes all it can carry. Such paths cost a walk without
// tree bookkeeping, and the trees then augment along fewer and shorter paths. The trees
// complete whatever flow they start from to a maximum one, and every maximum flow leaves the
// same nodes able to reach the sink, so the sides are those of the trees alone, up to the
// rounding of the residuals.
template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::pushStraightPaths()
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
            if (!outside(to(i, d ^ 2)))
                continue;
            Capacity flow = infinite_[n] ? unbounded<Capacity>() : terminalCapacity_[n];
            std::int32_t j = i;
            bool reached = false;
            path.clear();
            while (path.size() < kStraightPathLength) {
                const std::size_t a = arc(j, d);
                const std::int32_t k = to(j, d);
                if (outside(k) || !(capacity_[a] > 0) || terminal_[std::size_t(k)] == SourceTerminal)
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
                pushFlow(capacity_[arc(from, d)], capacity_[arc(to, d ^ 2)], flow);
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

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::start(Search& search, int part, int shift, std::size_t nodes)
{
    search.part = part;
    search.shift = shift;
    search.first = search.last = -1;
    search.deepest = 1;
    search.gap = nodes < std::size_t(std::numeric_limits<std::int32_t>::max() / kLabelGap) ? kLabelGap : 1;
    search.orphans.resize(std::max<std::size_t>(nodes, 1));
    search.orphanFirst = 0;
    search.orphanCount = 0;
    search.sourcePath.resize(nodes);
    search.sinkPath.resize(nodes);
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::run(Search& search)
{
    std::int32_t current = -1;
    for (;;) {
        std::int32_t i = current;
        if (i >= 0) {
            next_[std::size_t(i)] = kInactive;
            if (tree_[std::size_t(i)] == Free)
                i = -1;
        }
        if (i < 0) {
            i = nextActive(search);
            if (i < 0)
                break;
        }

        const std::int32_t middle = grow(search, i);
        if (middle < 0) {
            current = -1;
            continue;
        }
        // The node may meet the other tree again: it stays current, marked active so that
        // nothing queues it meanwhile.
        next_[std::size_t(i)] = i;
        current = i;
        augment(search, middle);
        // adopt() appends the children it orphans.
        while (search.orphanCount > 0) {
            const std::int32_t orphaned = search.orphans[search.orphanFirst];
            if (++search.orphanFirst == search.orphans.size())
                search.orphanFirst = 0;
            --search.orphanCount;
            adopt(search, orphaned);
        }
        search.orphanFirst = 0;
    }
}

// A part's search sees no neighbour across an arc that leaves the part: it reads and writes
// nothing of the other parts. The residuals stay as they were, untouched by the searches. On a
// grid the neighbours stay where they are, and the searches check each one's part first.
template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::detachCrossArcs()
{
    for (std::vector<std::int32_t>& arcs : crossArcs_)
        arcs.clear();
    const std::size_t arcs = capacity_.size();
    for (std::size_t a = 0; a < arcs; ++a) {
        if (outside(std::int32_t(a / 4)))
            continue;
        const std::int32_t j = to(std::int32_t(a / 4), int(a & 3));
        if (outside(j))
            continue;
        const int tail = part_[a / 4];
        const int parts = part_[std::size_t(j)] ^ tail;
        if (parts == 0)
            continue;
        std::vector<std::int32_t>& list = crossArcs_[parts >> 1 ? kBetweenPairs : tail >> 1];
        list.push_back(std::int32_t(a));
        list.push_back(j);
        if constexpr (!Grid)
            head_[a] = -1;
    }
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::reattachCrossArcs(int list)
{
    if constexpr (!Grid) {
        const std::vector<std::int32_t>& from = crossArcs_[list];
        for (std::size_t k = 0; k < from.size(); k += 2)
            head_[std::size_t(from[k])] = from[k + 1];
    }
}

// Every node with terminal capacity left is a root, every other node free: the trees grow
// anew on the residual graph, which is how the search starts and how it goes on from a flow
// that the parts found alone. Only the nodes of pair `pair` when it is not -1.
template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::plantRoots(int pair)
{
    const std::int32_t count = std::int32_t(tree_.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t n = std::size_t(i);
        if (pair >= 0 && part_[n] >> 1 != pair)
            continue;
        if (outside(i))
            continue;
        next_[n] = kInactive;
        label_[n] = 0;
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
        label_[n] = 1;
    }
}

// The part is read first: the nodes of other searches may be changing meanwhile.
template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::activateRoots(Search& search)
{
    const std::int32_t count = std::int32_t(tree_.size());
    for (std::int32_t i = 0; i < count; ++i)
        if (inSearch(search, std::size_t(i)) && up_[std::size_t(i)] == kTerminalParent)
            setActive(search, i);
}

template <class Capacity, bool Grid>
void BasicSeamGraph<Capacity, Grid>::solve(int threads, EngineDetail::ThreadBudget* budget)
{
    pushStraightPaths();
    plantRoots(-1);
    std::size_t inPart[kMaxParts] = {};
    for (std::size_t i = 0; i < part_.size(); ++i)
        if (!outside(std::int32_t(i)))
            ++inPart[part_[i]];
    const int parts = int(std::count_if(std::begin(inPart), std::end(inPart), [](std::size_t n) { return n > 0; }));
    // The parts cost more work in all than the whole graph does: they are worth it only with
    // threads to find them at the same time. Each extra thread gives its share back as soon as
    // no part is left for it, so that the other cells' steps may have it while a pair goes on.
    EngineDetail::ThreadLoan loan(budget, parts > 1 ? std::min(threads, parts) - 1 : 0);
    if (loan.count() > 0) {
        detachCrossArcs();
        // The pairs are a step of their own only where one was split and they are joined.
        const bool pairs = (!crossArcs_[0].empty() || !crossArcs_[1].empty()) && !crossArcs_[kBetweenPairs].empty();
        Search* searches[kMaxParts];
        Search* ofPart[kMaxParts] = {};
        int count = 0;
        // The parts each pair waits for, and the search of a part done that the pair takes over.
        std::atomic<int> waiting[kMaxParts / 2] = {};
        Search* ofPair[kMaxParts / 2] = {};
        for (int p = 0; p < kMaxParts; ++p) {
            if (inPart[p] == 0)
                continue;
            Search& search = parts_[count];
            start(search, p, 0, inPart[p]);
            searches[count++] = ofPart[p] = &search;
            waiting[p >> 1].fetch_add(1, std::memory_order_relaxed);
            if (ofPair[p >> 1] == nullptr)
                ofPair[p >> 1] = &search;
        }
        // Each search's roots active in node order, in one pass for all.
        const std::int32_t all = std::int32_t(tree_.size());
        for (std::int32_t i = 0; i < all; ++i)
            if (up_[std::size_t(i)] == kTerminalParent)
                setActive(*ofPart[part_[std::size_t(i)]], i);
        // A pair goes on as soon as its parts are done, on the thread that finished the last
        // of them, beside the parts of the other pair: it touches only its own nodes and the
        // arcs between them. Each part's flow is a maximum one within it; what is left to find
        // crosses between them.
        auto joinPair = [&](int pair) {
            reattachCrossArcs(pair);
            plantRoots(pair);
            Search& search = *ofPair[pair];
            start(search, pair, 1, inPart[2 * pair] + inPart[2 * pair + 1]);
            activateRoots(search);
            run(search);
        };
        std::atomic<int> next{0};
        EngineDetail::runParallel(1 + loan.count(), [&](int id) {
            for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
                run(*searches[k]);
                const int pair = searches[k]->part >> 1;
                if (pairs && waiting[pair].fetch_sub(1, std::memory_order_acq_rel) == 1)
                    joinPair(pair);
            }
            if (id > 0)
                loan.giveBackOne();
        });
        if (!pairs) {
            reattachCrossArcs(0);
            reattachCrossArcs(1);
        }
        reattachCrossArcs(kBetweenPairs);
        plantRoots(-1);
    }
    start(whole_, -1, 0, tree_.size());
    activateRoots(whole_);
    run(whole_);
}

template class BasicSeamGraph<float, false>;
template class BasicSeamGraph<std::int32_t, true>;

} // namespace Nurvo
