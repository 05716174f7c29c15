#pragma once

#include "app/engine/MaxFlow.h"
#include "base/Geometry.h"

#include <vector>

namespace Nurvo {

namespace DataStorage {
class ProgressData;
}

// The patch sizes the covering derives from the texture's smaller side s: patch
// max(min(s, 64), s / 3), overlap (patch + 1) / 2 but always below the patch so that the
// step is at least 1, and the number of search levels.
struct PatchLayout
{
    int patch = 0;
    int overlap = 0;
    int step = 0;
    int levels = 0;
};
PatchLayout patchLayoutForSide(int side);

// Grows a small texture to any size: square patches cut from the texture are laid on a grid
// with overlaps, each chosen to match what the earlier patches left in its overlap bands and
// laid along the cheapest seam (MaxFlow). The first patch is always the texture's top-left
// block, so equal inputs give equal outputs.
//
// Pixels are 4 bytes (B, G, R, edge energy), rows packed; all four bytes take part in the
// match, the seams look at the first three. The output must be cleared by the caller.
//
// With more than one thread a patch is laid as soon as every earlier cell whose block can
// share a pixel with its block has been, but for a column on the edge of both that both keep
// as it is: it then sees its block as the row order leaves it, so the bytes equal those of one
// thread.
class TextureSynthesis
{
public:
    // The texture must outlive the object; pw <= tw and ph <= th.
    TextureSynthesis(const unsigned char* texture, int tw, int th, int pw, int ph, int ox, int oy, int levels);

    // Threads that lay patches (at least 1); by default the cores the process may use. One
    // thread lays them row by row; the output does not depend on the count.
    void setThreads(int threads) { threads_ = threads < 1 ? 1 : threads; }

    // Fills the ow x oh output. Polls the cancel flag and steps `progress` (may be null) after
    // the preparation steps and after every patch; false when cancelled (the output is then
    // partly filled; no patch starts once a thread has seen the cancel, and those under way
    // finish before the call returns) or when the arguments are unusable (logged).
    bool run(DataStorage::ProgressData* progress, int ow, int oh, unsigned char* output);

    // The grid of the last run, rows from the top, each from the left: where each patch went
    // and which texture block it took. After a cancel, the patches laid.
    const std::vector<Detail::PointT<int>>& targets() const { return targets_; }
    const std::vector<Detail::PointT<int>>& offsets() const { return offsets_; }
    // The seams of the last run.
    const MaxFlow& solver() const { return solver_; }
    // The overlaps in use (an overlap not below the patch size is cut to patch - 1).
    int overlapX() const { return ox_; }
    int overlapY() const { return oy_; }

private:
    bool argumentsUsable(int ow, int oh, const unsigned char* output) const;

    const unsigned char* texture_;
    int tw_;
    int th_;
    int pw_;
    int ph_;
    int ox_;
    int oy_;
    int levels_;
    int threads_;
    MaxFlow solver_;
    std::vector<Detail::PointT<int>> targets_;
    std::vector<Detail::PointT<int>> offsets_;
};

// The covering's entry point: one TextureSynthesis run.
bool synthesizeTexture(DataStorage::ProgressData* progress, int tw, int th, int ow, int oh, int pw, int ph, int ox,
                       int oy, const unsigned char* texture, unsigned char* output, int levels);

} // namespace Nurvo
