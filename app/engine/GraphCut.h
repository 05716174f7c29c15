#pragma once

#include "app/engine/NodeQueue.h"
#include "app/engine/PixelNode.h"

#include <vector>

// The max-flow algorithm of the seam solver over PixelNode records: two search trees grown
// from the terminals, augmentation where they meet, adoption of the orphans an augmentation
// leaves. SolveSystem runs the search on SeamGraph, the compact form the seam solver itself
// builds. Bodies in GraphCut_impl.h, instantiated for PixelNode in GraphCut.cpp.
namespace Nurvo {

// Computes the minimum cut of the graph in `nodes`, whose terminal nodes carry their
// terminal, capacity and infinite flag. Afterwards every node's `tree` tells its side: the
// source tree, the sink tree, or free (reachable from neither; either side gives the same
// cut), and the links and terminals their residual capacities. Links must lead to nodes of
// the same vector and come in pairs (a's link in d leads to b, b's in revDirection[d] to a).
// Returns true when the active list ran empty, which is always.
template <class Node>
bool SolveSystem(std::vector<Node>& nodes);

// Pushes `flow` through the edge `link` of `node`: the residual capacity towards the
// neighbour falls by `flow` and the one back rises by as much, so that a later path may send
// it back. Returns true when the link is saturated (its residual is 0). A flow larger than
// the residual by 1e-5 or more breaks the solver's bookkeeping: it is logged as a critical
// message and only the residual is pushed.
template <class Node>
bool SubFlow(Node* node, typename Node::link_iterator link, float flow);

// Finds a new parent for the orphan `node`, or makes it free; nodes whose parent chain ran
// through a freed node are adopted the same way before this returns. Every neighbour of a
// freed node is put at the front of `active`. Returns true when `node` became free.
// SolveSystem does not need it: SeamGraph adopts its orphans itself.
template <class Node>
bool Reparent(Node* node, NodeQueue<Node>& active);

extern template bool SolveSystem<PixelNode>(std::vector<PixelNode>&);
extern template bool SubFlow<PixelNode>(PixelNode*, PixelNode::link_iterator, float);
extern template bool Reparent<PixelNode>(PixelNode*, NodeQueue<PixelNode>&);

namespace Detail {
// The solver's only error: a push (flowB) larger than the residual of its edge (flowA).
void reportFlowMismatch(float flowA, float flowB);

// SubFlow's arithmetic on the two residuals of one edge, inline for the augmenting loops.
// Returns true when `forward` is saturated.
inline bool pushFlow(float& forward, float& backward, float flow)
{
    // The flow is a bottleneck taken over this very link, so it never exceeds the residual;
    // more means the bookkeeping broke. Push what the link holds, so that the two directions
    // keep their sum.
    if (flow - forward >= 1e-5f)
        reportFlowMismatch(forward, flow);
    const float pushed = flow < forward ? flow : forward;
    // What went one way may come back: the reverse residual grows by the same amount.
    backward += pushed;
    forward -= pushed;
    if (forward <= 0) {
        forward = 0;
        return true;
    }
    return false;
}
} // namespace Detail

} // namespace Nurvo
