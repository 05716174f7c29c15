#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nurvo {

// The seam solver's working graph in a compact form: nodes addressed by index, with four arc
// slots each in the directions left, up, right, down, so that the reverse of arc (node, d) is
// (neighbour, d ^ 2) and needs no storage. Each arc keeps the residual capacity in its own
// direction.
//
// solve() is the Boykov-Kolmogorov max-flow: a source and a sink search tree grow from the
// terminal nodes; where they meet, flow is pushed along the path; nodes cut off by a
// saturated edge (orphans) are collected per augmentation and adopted through a parent whose
// chain is known to reach a terminal. Time and distance marks on the nodes let an adoption
// reuse the chains that earlier checks of the same round walked. Nothing recurses: trees as
// deep as the graph is large are fine.
//
// What the path walks read of a node fits in 32 bytes, so that a block's graph stays in the
// core's own cache; the neighbours and the list links live apart.
class SeamGraph
{
public:
    enum Direction { Left = 0, Up = 1, Right = 2, Down = 3 };
    enum Tree : std::uint8_t { Free = 0, SourceTree = 1, SinkTree = 2 };
    enum Terminal : std::uint8_t { NoTerminal = 0, SourceTerminal = 1, SinkTerminal = 2 };

    // Node indices stay below this, so that node * 4 + direction fits an int32.
    static constexpr std::size_t kMaxNodes = 0x1fffffff;

    // `count` nodes without arcs or terminals, all free. Reuses the buffers.
    void reset(std::size_t count);
    std::size_t size() const { return hot_.size(); }

    // An edge from `a` in `direction` to `b`: `forward` from a to b, `backward` from b to a.
    void connect(int a, int direction, int b, float forward, float backward)
    {
        hot_[std::size_t(a)].capacity[direction] = forward;
        hot_[std::size_t(b)].capacity[direction ^ 2] = backward;
        cold_[std::size_t(a)].head[direction] = b;
        cold_[std::size_t(b)].head[direction ^ 2] = a;
    }
    void connect(int a, int direction, int b, float capacity) { connect(a, direction, b, capacity, capacity); }

    // Ties `node` to a terminal, replacing what it had; an infinite terminal edge never
    // saturates. The node's tree becomes that terminal's.
    void tie(int node, Terminal terminal, float capacity, bool infinite);
    // Adds finite capacities towards both terminals of a node that is not tied for good. Only
    // their difference can carry flow (the rest would pass straight from source to sink), so
    // the node keeps that difference towards the larger side.
    void addTerminalCapacities(int node, float toSource, float toSink);
    Terminal terminal(int node) const { return Terminal(hot_[std::size_t(node)].terminal); }
    float terminalCapacity(int node) const { return cold_[std::size_t(node)].terminalCapacity; }

    // The neighbour in `direction` (-1: none) and the residual capacity towards it.
    int neighbour(int node, int direction) const { return cold_[std::size_t(node)].head[direction]; }
    float residual(int node, int direction) const { return hot_[std::size_t(node)].capacity[direction]; }
    // The neighbour `node` hangs from in its tree (-1 for roots, orphans and free nodes).
    int parent(int node) const
    {
        const std::int32_t p = hot_[std::size_t(node)].parent;
        return p >= 0 ? p : -1;
    }

    Tree tree(int node) const { return Tree(hot_[std::size_t(node)].tree); }
    void setTree(int node, Tree tree) { hot_[std::size_t(node)].tree = tree; }

    // Computes a minimum cut between the terminal nodes. Afterwards each node's tree is its
    // side: source, sink, or free (reachable from neither; either side costs the same).
    void solve();

private:
    static constexpr std::int32_t kTerminalParent = -1; // a root: hangs from its terminal edge
    static constexpr std::int32_t kOrphan = -2;
    static constexpr std::int32_t kNoParent = -3; // free
    static constexpr std::int32_t kInactive = -1;

    struct Hot
    {
        float capacity[4];   // residual towards each neighbour
        std::int32_t parent; // the parent node, or one of the k* marks above
        std::uint32_t time;  // when `dist` was last known to be the distance to the terminal
        std::int32_t dist;
        std::uint8_t tree;
        std::uint8_t parentDirection; // of the arc towards the parent
        std::uint8_t terminal;
        std::uint8_t infinite;
    };
    struct Cold
    {
        std::int32_t head[4]; // -1: no edge
        std::int32_t next;    // active list; the last node points to itself
        float terminalCapacity;
    };

    void setActive(std::int32_t node);
    std::int32_t nextActive();
    void orphan(std::int32_t node);
    std::int32_t grow(std::int32_t node);
    void augment(std::int32_t middle);
    void pushToRoot(const std::int32_t* path, std::size_t length, bool source, float flow);
    void adopt(std::int32_t node);
    void nextTime();

    std::vector<Hot> hot_;
    std::vector<Cold> cold_;
    std::vector<std::int32_t> orphans_; // FIFO of one augmentation's orphans
    std::vector<std::int32_t> sourcePath_; // the halves of the augmenting path, start first
    std::vector<std::int32_t> sinkPath_;
    std::int32_t first_ = -1;
    std::int32_t last_ = -1;
    std::uint32_t time_ = 0;
};

} // namespace Nurvo
