#pragma once

#include "base/Geometry.h"

#include <memory>

namespace Nurvo {

class MaxFlowImpl;
struct MaxFlowCut;
namespace EngineDetail {
class ThreadBudget;
}

// Lays patches of a small image into a larger result along graph-cut seams. Where a patch
// overlaps pixels that earlier patches filled, each overlap pixel keeps its result value or
// takes the patch value, whichever gives the cheapest seam; seams of earlier patches are
// remembered per pixel and may be replaced by a later, cheaper one.
//
// Pixels are 8-bit, 3 or 4 bytes, the same size in both images, rows packed without gaps.
// Seam costs compare the first three bytes; a fourth byte is copied along. Both buffers
// belong to the caller and must outlive the calls that use them.
class MaxFlow
{
public:
    MaxFlow();
    ~MaxFlow();
    MaxFlow(const MaxFlow&) = delete;
    MaxFlow& operator=(const MaxFlow&) = delete;

    // The patch image; read at each patch() call, so its contents may change between calls.
    void setSource(const unsigned char* pixels, int width, int height, int pixelSize, int channels);
    // The result image, changed in place by patch(). Starts a synthesis: no pixel filled,
    // no seam stored.
    void setResult(unsigned char* pixels, int width, int height, int pixelSize);

    // Merges the width x height block of the patch image at sourceOrigin into the result at
    // destination. Without `wrap` the block is cut to both images (the two rectangles stay
    // aligned); with it destination positions are taken modulo the result size. Afterwards
    // every block pixel shows its previous value or the patch value (near the seam a mix of
    // both with `feather`), every pixel that was empty shows the patch value, and the seams
    // along which the two meet are stored.
    void patch(const Detail::PointT<int>& sourceOrigin, const Detail::PointT<int>& destination, int width,
               int height);

    // The working buffers of one cut, kept between calls so that a synthesis allocates only
    // while its patches grow.
    class Workspace
    {
    public:
        Workspace();
        ~Workspace();
        Workspace(const Workspace&) = delete;
        Workspace& operator=(const Workspace&) = delete;

    private:
        friend class MaxFlow;
        std::unique_ptr<MaxFlowCut> cut_;
    };

    // patch() with the given patch image (laid out as setSource() said) and buffers. Blocks
    // that share no result pixel may be laid at the same time on several threads, each with
    // its own workspace and patch image: a cut reads and writes only its block's pixels and
    // seams. So may blocks that share only a column on the edge of both, filled and with filled
    // pixels on either side of it: both keep those pixels as they are, unmixed, and neither
    // reads the seams the other writes there (the one to their right, the one below the
    // lowest). A large cut solves the parts of its graph on up to `threads` threads, the calling
    // one and threads - 1 more (SeamGraph::solve); the seams are the same for every count.
    // With a budget, each step of the solve takes those threads only while the budget has
    // them idle (EngineDetail::ThreadBudget).
    void patch(Workspace& workspace, const unsigned char* source, const Detail::PointT<int>& sourceOrigin,
               const Detail::PointT<int>& destination, int width, int height, int threads = 1,
               EngineDetail::ThreadBudget* budget = nullptr);

    // The result is a torus instead of being clipped.
    bool wrap = false;
    // Pixels closer than this to a new seam, on both sides, mix the low frequencies of the
    // patch and of what the result had, each side's own the more the farther it lies
    // (SeamFeather); their fine detail stays their own side's. 0 keeps each pixel one side's
    // value. Only block pixels that had a value take part, but not those on the block's edge
    // that join the result beyond it, which keep their value; the seams stored are those of
    // the unmixed cut.
    int feather = 0;

    // The filled and seam maps, for inspection.
    const MaxFlowImpl& implementation() const { return *impl_; }

private:
    friend class MaxFlowImpl;

    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    const unsigned char* source_ = nullptr;
    int sourcePixelSize_ = 0;
    int resultWidth_ = 0;
    int resultHeight_ = 0;
    unsigned char* result_ = nullptr;
    int resultPixelSize_ = 0;
    int sourceChannels_ = 0;
    MaxFlowImpl* impl_;
    Workspace own_;
};

} // namespace Nurvo
