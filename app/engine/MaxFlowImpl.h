#pragma once

#include "app/engine/SeamFeather.h"
#include "app/engine/SeamGraph.h"
#include "base/Geometry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Nurvo {

class MaxFlow;

// The seams a result pixel p has with its right and its lower neighbour q. The colours are
// those of the patches not shown there: at p the loser at p, at q the loser at q.
struct PixelSeam
{
    unsigned char right;
    unsigned char down;
    unsigned char rightAtP[4];
    unsigned char rightAtQ[4];
    unsigned char downAtP[4];
    unsigned char downAtQ[4];
};

// The buffers of one cut. Only the cut's own block of the shared state is read or written
// through them, so cuts of disjoint blocks may run at the same time, each with its own.
struct MaxFlowCut
{
    const unsigned char* source = nullptr; // the patch image
    // Result coordinates of the block's rows and columns, taken modulo the result size once.
    std::vector<std::size_t> rowOffsets;
    std::vector<std::size_t> columns;

    // Per block pixel in row order: its graph node, or the terminal side it is tied to for
    // good. Those pixels' cells are taken out of the graph: their edges to other nodes become
    // terminal capacity.
    std::vector<int> nodeOf;
    FixedSeamGraph graph;            // the block's grid: the untied pixels, in cells of their own positions
    std::vector<std::int32_t> costs; // |R(p) - S(p)| per block pixel, in the graph's units
    std::vector<unsigned char> sink; // per block pixel: it takes the patch
    std::vector<unsigned char> splits; // per block pixel: the old seams that split its edges
    // The solver's parts: per block pixel its position along the overlap band, and the nodes
    // per position.
    std::vector<int> keys;
    std::vector<std::size_t> keyCounts;

    // The feather's: per block pixel whether it had a value before the cut, and the mixed
    // colours of the feather's pixels, in its order.
    std::vector<unsigned char> filled;
    SeamFeather feather;
    // The feather's mixes less the pixels tied to the result for good, and their colours.
    std::vector<SeamFeather::Mix> mixes;
    std::vector<unsigned char> mixed;
    // Its low frequencies: per block row the first and last mixed column, one row's
    // differences patch - result, and the box's row sums of them.
    std::vector<int> mixedColumns;
    std::vector<std::int16_t> rowDifferences;
    std::vector<std::int16_t> rowSums;
};

// State of a synthesis (which result pixels are filled, where seams lie) and the cut of one
// patch. The node graph lives only during patch(); its buffers (a MaxFlowCut) are kept for the
// next call so that a synthesis allocates only while its patches grow.
class MaxFlowImpl
{
public:
    explicit MaxFlowImpl(const MaxFlow& owner);

    // No pixel filled, no seam; maps sized to the owner's result.
    void reset();
    void patch(MaxFlowCut& cut, const unsigned char* source, const Detail::PointT<int>& sourceOrigin,
               const Detail::PointT<int>& destination, int width, int height, int threads,
               EngineDetail::ThreadBudget* budget);

    int seamCount() const { return seamCount_.load(std::memory_order_relaxed); }
    // Indexed by result pixel, y * result width + x.
    bool isFilled(std::size_t pixel) const { return filled_[pixel] != 0; }
    const PixelSeam& seam(std::size_t pixel) const { return seams_[pixel]; }

private:
    // The block after placement: patch pixels at (sx + c, sy + r) meet result pixels at
    // ((dx + c) mod result width, (dy + r) mod result height).
    struct Block
    {
        int sx, sy, dx, dy, width, height;
    };

    bool place(const unsigned char* source, const Detail::PointT<int>& sourceOrigin,
               const Detail::PointT<int>& destination, int width, int height, Block& block) const;
    // Result pixel of block pixel (r, c), from the tables mapBlock() fills for the block.
    static std::size_t resultPixel(const MaxFlowCut& cut, int r, int c)
    {
        return cut.rowOffsets[std::size_t(r)] + cut.columns[std::size_t(c)];
    }
    void mapBlock(MaxFlowCut& cut, const Block& block) const;
    const unsigned char* sourceAt(const MaxFlowCut& cut, const Block& block, int r, int c) const;
    unsigned char* resultAt(std::size_t pixel) const;

    // Decides the terminals; false when the block takes the patch whole (nothing to keep).
    bool tieTerminals(MaxFlowCut& cut, const Block& block) const;
    // False when the block is too large for the graph (logged).
    bool buildGraph(MaxFlowCut& cut, const Block& block) const;
    // Assigns the graph's pixel nodes (`nodes` of them) to the solver's parts.
    void splitGraph(MaxFlowCut& cut, const Block& block, std::size_t nodes) const;
    // Fills cut.sink with the side of each block pixel; leaves it empty when the block is refused.
    void findCut(MaxFlowCut& cut, const Block& block, int threads, EngineDetail::ThreadBudget* budget) const;
    void apply(MaxFlowCut& cut, const Block& block);
    // Before apply(): the feather's mixes of the result and the patch near the cut; after it,
    // writing them over what apply() left.
    void mixAcrossCut(MaxFlowCut& cut, const Block& block) const;
    void writeMixes(const MaxFlowCut& cut, const Block& block) const;

    const MaxFlow& owner_;
    // Cuts running at the same time all count their seams here.
    std::atomic<int> seamCount_{0};
    std::vector<unsigned char> filled_;
    // Per result pixel: whether its seam record holds a seam to the right, and down. Apart
    // from filled_, which a cut also reads just outside its block: a cut writes these for kept
    // pixels of its own block, next to which another cut may run. A byte each, not two bits of
    // one: a pixel on the edges of two blocks laid at the same time may have its right seam
    // written by one and its lower seam by the other.
    struct SeamFlags
    {
        unsigned char right;
        unsigned char down;
    };
    std::vector<SeamFlags> seamFlags_;
    // From calloc: a large result's seams start as the system's zero pages, which the cuts then
    // touch on their own threads, instead of the starting thread clearing them all first.
    struct FreeSeams
    {
        void operator()(PixelSeam* seams) const { std::free(seams); }
    };
    std::unique_ptr<PixelSeam[], FreeSeams> seams_;
};

} // namespace Nurvo
