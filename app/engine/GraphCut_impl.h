#pragma once

#include "app/engine/GraphCut.h"
#include "app/engine/SeamGraph.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace Nurvo {
namespace Detail {

template <class Node>
typename Node::link_iterator reverseLink(Node* node, typename Node::link_iterator link)
{
    return &link->neighbour->links[revDirection[node->direction(link)]];
}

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
    // The search runs on the compact index graph; the nodes get back their sides, residuals
    // and terminals.
    SeamGraph graph;
    graph.reset(nodes.size());
    Node* const base = nodes.data();
    const int count = int(nodes.size());
    for (int i = 0; i < count; ++i) {
        const Node& node = nodes[std::size_t(i)];
        for (int d = 0; d < 4; ++d) {
            // Each edge once, from its left or upper end; links leading out of the vector are
            // not edges of this graph.
            const Node* m = node.links[d].neighbour;
            if (m == nullptr || d == Node::Left || d == Node::Up || std::less<const Node*>()(m, base) ||
                !std::less<const Node*>()(m, base + count))
                continue;
            graph.connect(i, d, int(m - base), node.links[d].capacity, m->links[revDirection[d]].capacity);
        }
        if (node.terminal != Node::NoTerminal)
            graph.tie(i, SeamGraph::Terminal(node.terminal), node.terminalCapacity, node.infinite);
    }
    graph.solve();
    for (int i = 0; i < count; ++i) {
        Node& node = nodes[std::size_t(i)];
        for (int d = 0; d < 4; ++d) {
            if (graph.neighbour(i, d) >= 0)
                node.links[d].capacity = graph.residual(i, d);
        }
        node.terminal = graph.terminal(i);
        node.terminalCapacity = graph.terminalCapacity(i);
        node.tree = graph.tree(i);
        node.active = false;
        node.next = nullptr;
        node.nextOrphan = nullptr;
        const int parent = graph.parent(i);
        node.parentKind = node.tree == Node::Free ? Node::Orphan
                          : parent < 0            ? Node::Root
                                                  : Node::HasParent;
        node.parentLink = nullptr;
        for (int d = 0; d < 4 && parent >= 0; ++d) {
            if (graph.neighbour(i, d) == parent)
                node.parentLink = &node.links[d];
        }
    }
    return true;
}

} // namespace Nurvo
