#pragma once

namespace Nurvo {

// One node of the seam graph: a pixel of the overlap, or a seam node standing for a seam
// that an earlier patch left between two of them. A link is one end of an undirected edge;
// the other end is the neighbour's link in revDirection. Each end holds the residual capacity
// in its own direction, and SubFlow moves capacity from one to the other, so the two always
// add up to twice the edge's capacity.
struct PixelNode
{
    enum Direction { Left = 0, Up = 1, Right = 2, Down = 3 };
    enum Terminal { NoTerminal = 0, SourceTerminal = 1, SinkTerminal = 2 };
    enum Tree { Free = 0, SourceTree = 1, SinkTree = 2 };
    enum ParentKind { HasParent = 0, Orphan = 1, Root = 2 };

    struct Link
    {
        PixelNode* neighbour; // null: no edge in this direction
        float capacity;       // residual capacity from this node towards the neighbour
    };
    // Addresses one entry of `links`; its direction is its position in the array.
    using link_iterator = Link*;

    Link links[4];
    PixelNode* next;        // active list
    float terminalCapacity; // residual capacity of the terminal edge
    int terminal;           // Terminal
    int tree;               // Tree
    bool infinite;          // the terminal edge never saturates
    bool active;            // in the active list
    int parentKind;         // ParentKind
    link_iterator parentLink; // towards the parent, for HasParent only
    PixelNode* nextOrphan;  // orphans waiting for adoption, see Reparent

    int direction(link_iterator link) const { return int(link - links); }
};

// The direction of the same edge seen from the neighbour.
constexpr int revDirection[4] = {2, 3, 0, 1};

} // namespace Nurvo
