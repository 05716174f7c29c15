#pragma once

#include <cstdint>
#include <vector>

namespace Nurvo {

// Where a cut meets two patches whose structures are offset (rings of wood a few pixels apart
// across the whole overlap), any cut shows the offset as a step. The feather finds the block
// pixels near the cut and the weight each gives its own side when the two are mixed (the
// seam solver mixes their low frequencies), so that the offset bends over a few pixels
// instead: half and half at the cut, the own side alone at the radius.
//
// The distance is that of a pixel's centre to the nearest cut edge's midpoint (0.5 next to the
// cut), spread outwards from the cut with each pixel's nearest midpoint (a propagation in
// order of distance; it can miss the exact nearest midpoint by a fraction of a pixel). Only
// the block's own sides take part: the cut edges lie between a kept pixel and one that takes
// the patch, both with a value before the cut.
class SeamFeather
{
public:
    // A block pixel and the weight of its own side's value, in 1/256.
    struct Mix
    {
        int row;
        int column;
        int own;
    };

    // `takes` and `filled` hold one byte per pixel of the w x h block: the pixel takes the
    // patch, the pixel had a value before the cut. The mixes cover the filled pixels closer
    // than `radius` to the cut, nearest first; the buffers stay for the next call.
    const std::vector<Mix>& find(const unsigned char* takes, const unsigned char* filled, int w, int h, int radius);

private:
    std::vector<std::uint16_t> distance_; // squared, in half pixels; the limit where none is near, 0 when done
    std::vector<std::uint32_t> nearest_;  // the nearest midpoint, in half pixels: x | y << 16
    std::vector<std::vector<std::uint32_t>> buckets_; // pixels (row << 16 | column) by squared distance
    std::vector<int> ownWeight_;            // by squared distance
    int radius_ = 0;
    std::vector<Mix> mixes_;
};

} // namespace Nurvo
