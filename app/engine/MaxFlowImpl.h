#pragma once

#include "app/engine/SeamGraph.h"
#include "datastorage/base/Geometry.h"

#include <cstddef>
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

// State of a synthesis (which result pixels are filled, where seams lie) and the cut of one
// patch. The node graph lives only during patch(); its buffers are kept for the next call so
// that a synthesis allocates only while its patches grow.
class MaxFlowImpl
{
public:
    explicit MaxFlowImpl(const MaxFlow& owner);

    // No pixel filled, no seam; maps sized to the owner's result.
    void reset();
    void patch(const Detail::PointT<int>& sourceOrigin, const Detail::PointT<int>& destination, int width,
               int height);

    int seamCount() const { return seamCount_; }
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

    bool place(const Detail::PointT<int>& sourceOrigin, const Detail::PointT<int>& destination, int width,
               int height, Block& block) const;
    // Result pixel of block pixel (r, c), from the tables mapBlock() fills for the block.
    std::size_t resultPixel(const Block&, int r, int c) const
    {
        return rowOffsets_[std::size_t(r)] + columns_[std::size_t(c)];
    }
    void mapBlock(const Block& block);
    const unsigned char* sourceAt(const Block& block, int r, int c) const;
    unsigned char* resultAt(std::size_t pixel) const;

    // Decides the terminals; false when the block takes the patch whole (nothing to keep).
    bool tieTerminals(const Block& block);
    // False when the block is too large for the graph (logged).
    bool buildGraph(const Block& block);
    // Fills sink_ with the side of each block pixel; leaves it empty when the block is refused.
    void cut(const Block& block);
    void apply(const Block& block);

    const MaxFlow& owner_;
    int seamCount_ = 0;
    std::vector<unsigned char> filled_;
    std::vector<PixelSeam> seams_;

    // Result coordinates of the block's rows and columns, taken modulo the result size once.
    std::vector<std::size_t> rowOffsets_;
    std::vector<std::size_t> columns_;

    // Per block pixel in row order: its graph node, or the terminal side it is tied to for
    // good. Those pixels need no node: their edges to other nodes become terminal capacity.
    std::vector<int> nodeOf_;
    SeamGraph graph_;          // the untied block pixels in row order, then one node per old seam
    std::vector<float> costs_; // |R(p) - S(p)| per block pixel
    std::vector<unsigned char> sink_; // per block pixel: it takes the patch
};

} // namespace Nurvo
