#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Nurvo {

namespace EngineDetail {
class ThreadBudget;
}

// The seam solver's working graph in a compact form: nodes addressed by index, with four arc
// slots each in the directions left, up, right, down, so that the reverse of arc (node, d) is
// (neighbour, d ^ 2) and needs no storage. Each arc keeps the residual capacity in its own
// direction. With `Grid`, the nodes are the cells of a grid with a ring of cells outside it, and
// a node's neighbours are the cells beside it: no array of neighbours is kept, whose reads the
// searches would wait for at every node they visit. Otherwise each arc keeps its neighbour.
//
// solve() is the Boykov-Kolmogorov max-flow: a source and a sink search tree grow from the
// terminal nodes; where they meet, flow is pushed along the path; nodes cut off by a
// saturated edge (orphans) are collected per augmentation and adopted. Distance labels, which
// fall along every chain towards its terminal, stand in for walking the chains: an orphan hangs
// from a neighbour labelled below it as it is, or rises above another one, as incremental
// breadth-first searches relabel. Nothing recurses: trees as deep as the graph is large are
// fine.
//
// The fields live in arrays of their own: the path walks chase only the parent arcs, four
// bytes a node, which stay in the core's own cache for a whole block.
//
// Capacities are floats for SolveSystem's records, and fixed-point integers for the seam cut:
// with exact sums every maximum flow leaves exactly the same nodes able to reach the sink, so
// its sides do not depend on the order of the paths, on the parts or on the threads.
template <class Capacity, bool Grid = false>
class BasicSeamGraph
{
public:
    enum Direction { Left = 0, Up = 1, Right = 2, Down = 3 };
    // Outside: a grid cell that is not a node of the graph (the ring around the grid, or one
    // taken out); it has no arcs and belongs to no tree.
    enum Tree : std::uint8_t { Free = 0, SourceTree = 1, SinkTree = 2, Outside = 3 };
    enum Terminal : std::uint8_t { NoTerminal = 0, SourceTerminal = 1, SinkTerminal = 2 };

    // Node indices stay below this, so that node * 4 + direction fits an int32.
    static constexpr std::size_t kMaxNodes = 0x1fffffff;

    // `count` nodes without arcs or terminals, all free. Reuses the buffers.
    template <bool G = Grid, std::enable_if_t<!G, int> = 0>
    void reset(std::size_t count)
    {
        allocate(count);
    }
    // The cells of a `width` x `height` grid as nodes without arcs or terminals, all free, and
    // the ring of cells around it outside. Reuses the buffers.
    template <bool G = Grid, std::enable_if_t<G, int> = 0>
    void resetGrid(int width, int height)
    {
        resetCells(width, height);
    }
    // The node of grid cell (x, y).
    int gridNode(int x, int y) const { return (y + 1) * stride_ + x + 1; }
    // Takes a grid cell out of the graph, before it is connected.
    void exclude(int node) { tree_[std::size_t(node)] = Outside; }
    std::size_t size() const { return tree_.size(); }

    // An edge from `a` in `direction` to `b`: `forward` from a to b, `backward` from b to a.
    // On a grid, b is the cell beside a in that direction.
    void connect(int a, int direction, int b, Capacity forward, Capacity backward)
    {
        const std::size_t ab = arc(a, direction), ba = arc(b, direction ^ 2);
        capacity_[ab] = forward;
        capacity_[ba] = backward;
        if constexpr (!Grid) {
            head_[ab] = b;
            head_[ba] = a;
        }
    }
    void connect(int a, int direction, int b, Capacity capacity) { connect(a, direction, b, capacity, capacity); }

    // Ties `node` to a terminal, replacing what it had; an infinite terminal edge never
    // saturates. The node's tree becomes that terminal's.
    void tie(int node, Terminal terminal, Capacity capacity, bool infinite);
    // Adds finite capacities towards both terminals of a node that is not tied for good. Only
    // their difference can carry flow (the rest would pass straight from source to sink), so
    // the node keeps that difference towards the larger side.
    void addTerminalCapacities(int node, Capacity toSource, Capacity toSink);
    Terminal terminal(int node) const { return Terminal(terminal_[std::size_t(node)]); }
    Capacity terminalCapacity(int node) const { return terminalCapacity_[std::size_t(node)]; }

    // The neighbour in `direction` (-1: none) and the residual capacity towards it.
    int neighbour(int node, int direction) const
    {
        const std::int32_t j = to(node, direction);
        return Grid && tree_[std::size_t(j)] == Outside ? -1 : j;
    }
    Capacity residual(int node, int direction) const { return capacity_[arc(node, direction)]; }
    // The neighbour `node` hangs from in its tree (-1 for roots, orphans and free nodes).
    int parent(int node) const
    {
        const std::int32_t up = up_[std::size_t(node)];
        return up >= 0 ? up >> 2 : -1;
    }

    Tree tree(int node) const { return Tree(tree_[std::size_t(node)]); }
    void setTree(int node, Tree tree) { tree_[std::size_t(node)] = tree; }

    // Splits the graph for solve(): node `node` belongs to part 0 .. kMaxParts - 1 (all start in
    // 0). Call after the arcs are connected and before solve(); reset() forgets the parts.
    static constexpr int kMaxParts = 4;
    void setPart(int node, int part) { part_[std::size_t(node)] = static_cast<std::uint8_t>(part & (kMaxParts - 1)); }
    int part(int node) const { return part_[std::size_t(node)]; }

    // Computes a minimum cut between the terminal nodes. Afterwards each node's tree is its
    // side: source, sink, or free (reachable from neither; either side costs the same). The
    // sink side is the set of nodes that can still reach the sink, which every maximum flow
    // leaves the same, so the paths taken first do not change it: with integer capacities not
    // even by a unit, with floats up to their rounding.
    //
    // With the nodes in more than one part and more than one thread to run them on, each
    // part's own maximum flow is found first, without the arcs to the other parts; then those
    // of the pairs 0 + 1 and 2 + 3, with the arcs between the two of a pair back, each pair as
    // soon as its two parts are done; and the trees then grow anew over the whole residual
    // graph to a maximum flow of it. Each search touches only its own nodes and arcs, so the
    // parts and pairs run side by side. On a single thread the graph is solved whole: the parts
    // take more work in all.
    //
    // The threads are the calling one and, up to `threads` in all, as many more as can be
    // borrowed from the budget (without one, all that were asked for); each one borrowed goes
    // back as soon as no part is left for it.
    void solve(int threads = 1, EngineDetail::ThreadBudget* budget = nullptr);

private:
    // `count` nodes without arcs or terminals, all free.
    void allocate(std::size_t count);
    void resetCells(int width, int height);

    // Marks in up_ instead of a parent arc.
    static constexpr std::int32_t kTerminalParent = -1; // a root: hangs from its terminal edge
    static constexpr std::int32_t kOrphan = -2;
    static constexpr std::int32_t kNoParent = -3; // free
    static constexpr std::int32_t kInactive = -1;

    // Arc (node, direction) is entry node * 4 + direction of the per-arc arrays.
    static std::size_t arc(int node, int direction) { return std::size_t(node) * 4 + std::size_t(direction); }
    // The node at the other end of arc (node, direction): on a grid the cell beside it, which
    // lies outside where the grid ends; otherwise the arc's own (-1: none).
    std::int32_t to(std::int32_t node, int direction) const
    {
        if constexpr (Grid)
            return node + step_[direction];
        else
            return head_[arc(node, direction)];
    }

    // One arc of a recorded half path, from a node to its parent: the arc in the direction of
    // the flow with its residual, and the reverse arc. The node is the tail of the arc from it
    // towards its parent: `back` in the source tree, `ahead` in the sink tree.
    struct Step
    {
        std::int32_t ahead;
        std::int32_t back;
        Capacity forward;
    };
    // The state of one tree search over a part of the nodes (or all): its active list, its
    // deepest label and gap, one augmentation's orphans and the halves of its path. Searches of
    // different parts touch only their own nodes and arcs, so they may run at the same time.
    struct Search
    {
        // Its nodes: those whose part >> shift is `part`; -1: every node.
        int part = -1;
        int shift = 0;
        std::int32_t first = -1;
        std::int32_t last = -1;
        // The deepest label the trees grew to: no adoption relabels a node beyond it. A node
        // grows its free neighbours `gap` below it.
        std::int32_t deepest = 1;
        std::int32_t gap = 1;
        // Ring of the orphans waiting for adoption: a node waits at most once at a time, so room
        // for every node of the search suffices.
        std::vector<std::int32_t> orphans;
        std::size_t orphanFirst = 0;
        std::size_t orphanCount = 0;
        std::vector<Step> sourcePath; // the arcs of the halves of the augmenting path, start first
        std::vector<Step> sinkPath;
    };

    void setActive(Search& search, std::int32_t node);
    std::int32_t nextActive(Search& search);
    void orphan(Search& search, std::int32_t node);
    std::int32_t grow(Search& search, std::int32_t node);
    void augment(Search& search, std::int32_t middle);
    template <bool Source>
    void pushToRoot(Search& search, const Step* path, std::size_t steps, std::int32_t root, Capacity flow);
    void adopt(Search& search, std::int32_t node);
    bool inSearch(const Search& search, std::size_t node) const
    {
        return search.part < 0 || (part_[node] >> search.shift) == search.part;
    }
    // Whether the other end of an arc is no node at all: outside the grid, or no neighbour.
    bool outside(std::int32_t node) const
    {
        if constexpr (Grid)
            return tree_[std::size_t(node)] == Outside;
        else
            return node < 0;
    }
    // Whether `node`, the other end of an arc, is no node of the search: none at all, or (on a
    // grid, whose arcs to other parts stay in place) one of another part. Checked before
    // anything else of it is read: the other parts' searches may be writing it.
    bool beyond(const Search& search, std::int32_t node) const
    {
        if constexpr (Grid)
            return search.part >= 0 && !inSearch(search, std::size_t(node));
        else
            return node < 0;
    }
    // Sizes the search for `nodes` nodes and clears its list, its labels' depth and its orphans.
    static void start(Search& search, int part, int shift, std::size_t nodes);
    // Grows, augments and adopts until no node of the search is active.
    void run(Search& search);
    // The arcs between the parts, taken out of the graph while the parts are solved alone:
    // those within a pair are put back for the pairs' searches, the others for the whole graph.
    // On a grid they stay, recorded only: the searches do not look beyond their own nodes.
    void detachCrossArcs();
    void reattachCrossArcs(int list);
    // Roots where terminal capacity is left, every other node free (of pair `pair` only, or of
    // all nodes for -1); and those of a search's nodes active, in node order.
    void plantRoots(int pair);
    void activateRoots(Search& search);
    // Longer straight paths are left to the trees.
    static constexpr std::size_t kStraightPathLength = 512;
    void pushStraightPaths();

    // Per arc: the residual towards the neighbour, and (not on a grid) the neighbour (-1: no edge).
    std::vector<Capacity> capacity_;
    std::vector<std::int32_t> head_;
    // On a grid: the grid's width with its ring, and the index steps to the neighbours.
    std::int32_t stride_ = 0;
    std::int32_t step_[4] = {0, 0, 0, 0};
    // Per node. The path walks chase up_ alone, so it is kept apart and small: the arc
    // towards the parent as parent * 4 + direction (the arc from the parent down to the node
    // is then up ^ 2), or one of the k* marks.
    std::vector<std::int32_t> up_;
    // Per tree node: its distance label, 1 for a root and above its parent's for every other.
    // Parents always have lower labels, so the parent arcs never form a cycle, and an orphan
    // may hang from any neighbour labelled below it without walking that neighbour's chain.
    std::vector<std::int32_t> label_;
    std::vector<std::uint8_t> tree_;
    std::vector<std::uint8_t> terminal_;
    std::vector<std::uint8_t> infinite_; // the terminal edge never saturates
    std::vector<Capacity> terminalCapacity_;
    std::vector<std::int32_t> next_; // active list; the last node points to itself
    std::vector<std::uint8_t> part_;

    std::vector<std::int32_t> straightPath_; // the nodes after the root
    Search whole_;
    Search parts_[kMaxParts];
    // Taken out: arc (node * 4 + direction), head; [0] and [1] within the pair of that number,
    // [kBetweenPairs] between the pairs.
    static constexpr int kBetweenPairs = 2;
    std::vector<std::int32_t> crossArcs_[3];
};

extern template class BasicSeamGraph<float, false>;
extern template class BasicSeamGraph<std::int32_t, true>;

// SolveSystem's graph, with the records' float capacities.
using SeamGraph = BasicSeamGraph<float>;
// The seam cut's, in fixed-point units of a colour level, on the block's grid (MaxFlowImpl.cpp).
using FixedSeamGraph = BasicSeamGraph<std::int32_t, true>;

} // namespace Nurvo
