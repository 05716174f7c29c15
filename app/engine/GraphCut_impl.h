#pragma once

#include "app/engine/GraphCut.h"

#include <algorithm>

namespace Nurvo {
namespace Detail {

template <class Node>
typename Node::link_iterator reverseLink(Node* node, typename Node::link_iterator link)
{
    return &link->neighbour->links[revDirection[node->direction(link)]];
}

// Residual capacity from a parent to its child in the source tree, or from a child to its
// parent in the sink tree: the direction flow takes towards the sink.
template <class Node>
float parentLinkCapacity(Node* child)
{
    if (child->tree == Node::SourceTree)
        return reverseLink(child, child->parentLink)->capacity;
    return child->parentLink->capacity;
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

// Pushes `flow` from `start` up its chain of parents to the root and through the root's
// terminal edge, adopting every node whose link to its parent saturates.
template <class Node>
void pushToRoot(Node* start, float flow, NodeQueue<Node>& active)
{
    Node* node = start;
    while (node->parentKind == Node::HasParent) {
        typename Node::link_iterator up = node->parentLink;
        Node* parent = up->neighbour;
        const bool saturated = node->tree == Node::SourceTree ? SubFlow(parent, reverseLink(node, up), flow)
                                                              : SubFlow(node, up, flow);
        if (saturated)
            Reparent(node, active);
        node = parent;
    }
    if (node->infinite)
        return;
    node->terminalCapacity -= flow;
    if (node->terminalCapacity <= 0) {
        node->terminalCapacity = 0;
        node->terminal = Node::NoTerminal;
        Reparent(node, active);
    }
}

template <class Node>
float bottleneckToRoot(Node* node, float flow)
{
    while (node->parentKind == Node::HasParent) {
        flow = std::min(flow, parentLinkCapacity(node));
        node = node->parentLink->neighbour;
    }
    return std::min(flow, node->terminalCapacity);
}

// Augments along the path through the edge `meet` from s (source tree) to t (sink tree).
template <class Node>
void augment(Node* s, typename Node::link_iterator meet, NodeQueue<Node>& active)
{
    Node* t = meet->neighbour;
    float flow = meet->capacity;
    flow = bottleneckToRoot(s, flow);
    flow = bottleneckToRoot(t, flow);

    if (SubFlow(s, meet, flow)) {
        if (!s->active)
            active.pushFront(s);
        if (!t->active)
            active.pushFront(t);
    }
    pushToRoot(s, flow, active);
    pushToRoot(t, flow, active);
}

} // namespace Detail

template <class Node>
bool SubFlow(Node* node, typename Node::link_iterator link, float flow)
{
    // The flow is a bottleneck taken over this very link, so it never exceeds the residual;
    // more means the bookkeeping broke. Push what the link holds, so that the two directions
    // keep their sum.
    if (flow - link->capacity >= 1e-5f)
        Detail::reportFlowMismatch(link->capacity, flow);
    const float pushed = std::min(flow, link->capacity);
    // What went one way may come back: the reverse residual grows by the same amount.
    Detail::reverseLink(node, link)->capacity += pushed;
    link->capacity -= pushed;
    if (link->capacity <= 0) {
        link->capacity = 0;
        return true;
    }
    return false;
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
                Detail::augment(n, link, active);
            else
                Detail::augment(m, back, active);
            break;
        }
    }
    return true;
}

} // namespace Nurvo
