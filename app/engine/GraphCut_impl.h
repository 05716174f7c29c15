#pragma once

#include "app/engine/GraphCut.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Nurvo {
namespace Detail {

template <class Node>
typename Node::link_iterator reverseLink(Node* node, typename Node::link_iterator link)
{
    return &link->neighbour->links[revDirection[node->direction(link)]];
}

// SubFlow's arithmetic on the two residuals of one edge, inline for the augmenting loops.
inline bool pushFlow(float& forward, float& backward, float flow)
{
    // The flow is a bottleneck taken over this very link, so it never exceeds the residual;
    // more means the bookkeeping broke. Push what the link holds, so that the two directions
    // keep their sum.
    if (flow - forward >= 1e-5f)
        reportFlowMismatch(forward, flow);
    const float pushed = std::min(flow, forward);
    // What went one way may come back: the reverse residual grows by the same amount.
    backward += pushed;
    forward -= pushed;
    if (forward <= 0) {
        forward = 0;
        return true;
    }
    return false;
}

// One edge of an augmenting path: the residual towards the sink, the one back, and the node
// whose link to its parent the edge is.
template <class Node>
struct PathStep
{
    float* forward;
    float* backward;
    Node* child;
};

// The edges of one half of an augmenting path, start first. The buffer lives as long as the
// solve and only ever grows, so recording a path does not allocate once it is large enough.
template <class Node>
struct PathSteps
{
    std::vector<PathStep<Node>> steps;
    std::size_t count = 0;
};

// The two halves of the augmenting path, kept so that pushing does not walk the chains again.
template <class Node>
struct AugmentPaths
{
    PathSteps<Node> source;
    PathSteps<Node> sink;
};

// True when the chain of parents from `node` ends at a root, not at an orphan.
template <class Node>
bool reachesRoot(const Node* node)
{
    while (node->parentKind == Node::HasParent)
        node = node->parentLink->neighbour;
    return node->parentKind == Node::Root;
}

// One adoption step of Reparent. Children of a node that becomes free are marked orphans and
// pushed on `pending` instead of being adopted recursively.
template <class Node>
bool adoptOne(Node* node, NodeQueue<Node>& active, Node*& pending)
{
    if (node->terminal != Node::NoTerminal) {
        node->parentKind = Node::Root;
        node->parentLink = nullptr;
        return false;
    }
    node->parentKind = Node::Orphan;
    node->parentLink = nullptr;

    for (int d = 0; d < 4; ++d) {
        typename Node::link_iterator link = &node->links[d];
        Node* m = link->neighbour;
        if (m == nullptr || m->tree != node->tree)
            continue;
        // Flow would run m -> node in the source tree, node -> m in the sink tree.
        const float capacity = node->tree == Node::SourceTree ? reverseLink(node, link)->capacity : link->capacity;
        if (capacity > 0 && reachesRoot(m)) {
            node->parentKind = Node::HasParent;
            node->parentLink = link;
            return false;
        }
    }

    node->tree = Node::Free;
    for (int d = 0; d < 4; ++d) {
        Node* m = node->links[d].neighbour;
        if (m == nullptr)
            continue;
        if (m->tree != Node::Free && m->parentKind == Node::HasParent && m->parentLink->neighbour == node) {
            m->parentKind = Node::Orphan;
            m->parentLink = nullptr;
            m->nextOrphan = pending;
            pending = m;
        }
        if (!m->active)
            active.pushFront(m);
    }
    return true;
}

// Pushes `flow` along a path recorded by bottleneckToRoot, from its start up to `root` and
// through the root's terminal edge, adopting every node whose link to its parent saturates.
// Adoption changes only the subtree of the adopted node, never the links above it, so the
// recorded steps stay valid.
template <class Node>
void pushToRoot(const PathSteps<Node>& path, Node* root, float flow, NodeQueue<Node>& active)
{
    const PathStep<Node>* steps = path.steps.data();
    for (std::size_t i = 0; i < path.count; ++i) {
        if (pushFlow(*steps[i].forward, *steps[i].backward, flow))
            Reparent(steps[i].child, active);
    }
    if (root->infinite)
        return;
    root->terminalCapacity -= flow;
    if (root->terminalCapacity <= 0) {
        root->terminalCapacity = 0;
        root->terminal = Node::NoTerminal;
        Reparent(root, active);
    }
}

// The smallest residual on the chain from `node` to its root and the root's terminal edge,
// and `flow`. Records the chain's edges in `path`; returns the root in `root`.
template <class Node>
float bottleneckToRoot(Node* node, float flow, PathSteps<Node>& path, Node*& root)
{
    // Locals, not the members: stores into the steps would otherwise force reloads of them.
    PathStep<Node>* steps = path.steps.data();
    std::size_t count = 0;
    std::size_t capacity = path.steps.size();
    // A chain stays in one tree. Flow runs parent -> child in the source tree, child ->
    // parent in the sink tree.
    const bool sourceTree = node->tree == Node::SourceTree;
    while (node->parentKind == Node::HasParent) {
        typename Node::link_iterator up = node->parentLink;
        typename Node::link_iterator down = reverseLink(node, up);
        float* forward = sourceTree ? &down->capacity : &up->capacity;
        float* backward = sourceTree ? &up->capacity : &down->capacity;
        flow = std::min(flow, *forward);
        if (count == capacity) {
            path.steps.resize(capacity * 2 + 64);
            steps = path.steps.data();
            capacity = path.steps.size();
        }
        steps[count++] = {forward, backward, node};
        node = up->neighbour;
    }
    path.count = count;
    root = node;
    return std::min(flow, node->terminalCapacity);
}

// Augments along the path through the edge `meet` from s (source tree) to t (sink tree).
template <class Node>
void augment(Node* s, typename Node::link_iterator meet, NodeQueue<Node>& active, AugmentPaths<Node>& paths)
{
    Node* t = meet->neighbour;
    Node* sourceRoot = nullptr;
    Node* sinkRoot = nullptr;
    float flow = meet->capacity;
    flow = bottleneckToRoot(s, flow, paths.source, sourceRoot);
    flow = bottleneckToRoot(t, flow, paths.sink, sinkRoot);

    if (SubFlow(s, meet, flow)) {
        if (!s->active)
            active.pushFront(s);
        if (!t->active)
            active.pushFront(t);
    }
    pushToRoot(paths.source, sourceRoot, flow, active);
    pushToRoot(paths.sink, sinkRoot, flow, active);
}

} // namespace Detail

template <class Node>
bool SubFlow(Node* node, typename Node::link_iterator link, float flow)
{
    return Detail::pushFlow(link->capacity, Detail::reverseLink(node, link)->capacity, flow);
}

template <class Node>
bool Reparent(Node* node, NodeQueue<Node>& active)
{
    // A tree can be a chain through a whole block, far deeper than a thread's stack allows
    // recursion, so the subtrees of freed nodes wait in a list threaded through the nodes.
    Node* pending = nullptr;
    const bool freed = Detail::adoptOne(node, active, pending);
    while (pending != nullptr) {
        Node* orphan = pending;
        pending = orphan->nextOrphan;
        orphan->nextOrphan = nullptr;
        Detail::adoptOne(orphan, active, pending);
    }
    return freed;
}

template <class Node>
bool SolveSystem(std::vector<Node>& nodes)
{
    NodeQueue<Node> active;
    Detail::AugmentPaths<Node> paths;
    for (Node& node : nodes) {
        node.active = false;
        node.next = nullptr;
        node.nextOrphan = nullptr;
    }
    for (Node& node : nodes) {
        if (node.terminal == Node::NoTerminal)
            continue;
        node.tree = node.terminal == Node::SourceTerminal ? Node::SourceTree : Node::SinkTree;
        node.parentKind = Node::Root;
        node.parentLink = nullptr;
        active.pushFront(&node);
    }

    while (!active.empty()) {
        Node* n = active.popFront();
        if (n->tree == Node::Free)
            continue;
        for (int d = 0; d < 4; ++d) {
            typename Node::link_iterator link = &n->links[d];
            Node* m = link->neighbour;
            if (m == nullptr || m->tree == n->tree)
                continue;
            typename Node::link_iterator back = &m->links[revDirection[d]];
            const float capacity = n->tree == Node::SourceTree ? link->capacity : back->capacity;
            if (!(capacity > 0))
                continue;
            if (m->tree == Node::Free) {
                m->tree = n->tree;
                m->parentKind = Node::HasParent;
                m->parentLink = back;
                if (!m->active)
                    active.pushBack(m);
                continue;
            }
            // The trees meet: augment, then grow on from the front of the list (n first).
            if (!n->active)
                active.pushFront(n);
            if (n->tree == Node::SourceTree)
                Detail::augment(n, link, active, paths);
            else
                Detail::augment(m, back, active, paths);
            break;
        }
    }
    return true;
}

} // namespace Nurvo
