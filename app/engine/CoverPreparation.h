#pragma once

#include "app/engine/TextureSynthesis.h"
#include "base/Geometry.h"

#include <vector>

namespace Nurvo {

namespace DataStorage {
class ProgressData;
}

// The flat texture image (the cover) that the covering samples: 4 bytes per pixel (B, G, R,
// edge energy), rows packed, somewhat larger than the selection's box so that the bent
// coordinates rarely wrap. The texture is scaled, and grown by patch synthesis when it is
// smaller than the cover, at whichever resolution costs less.

// The cover box of a W x H selection box: 1.2 times its sides, rotated room included.
Detail::SizeT<int> coverBoxSize(int W, int H, int angle);

// Edge energy into the fourth byte of every pixel: twice the colour distance to the left
// neighbour (the right one in column 0) plus twice that to the upper neighbour (the lower one
// in row 0), kept to its low eight bits: it wraps at 256, as the synthesis has always matched
// on it.
void writeEdgeEnergy(unsigned char* bgra, int width, int height);

enum class CoverPath {
    Scaled,      // the texture is rescaled first, then copied or synthesised at the cover's scale
    NativeScale, // synthesis at the texture's own resolution, rescaled afterwards
};

// What the preparation of one cover will do, decided from sizes only.
struct CoverPlan
{
    CoverPath path = CoverPath::Scaled;
    Detail::SizeT<int> texture;  // tw x th
    Detail::SizeT<int> cover;    // f x e
    Detail::SizeT<int> scaled;   // scaled path: the rescaled texture, sides at least 1
    bool synthesize = false;     // scaled path: the rescaled texture is smaller than the cover
    PatchLayout layout;          // of the side the synthesis works at
    // Native path with scale below 1: the syntheses that shrink the pattern, each rescaled
    // back to the texture's size, in order.
    std::vector<Detail::SizeT<int>> shrinkPasses;
    // The synthesis that fills the cover (native path, or the scaled path when synthesising):
    // f x e, or f / scale x e / scale before enlarging when scale is above 1.
    Detail::SizeT<int> synthesized;
    // Progress steps of the covering besides the relief's seed blocks.
    int steps = 0;
};

// scale must lie in the covering's range (0.1 to 2); sides of the texture and cover >= 1.
CoverPlan planCover(Detail::SizeT<int> texture, float scale, Detail::SizeT<int> cover);

// Fills `cover` (f x e x 4 bytes) by the plan from the texture (tw x th x 4 bytes in B, G, R,
// A; its fourth byte is overwritten). Polls the cancel flag and steps `progress` (may be null)
// between its stages, the syntheses stepping on their own; false when cancelled or when a
// synthesis refuses. `threads` lays the patches (the bytes do not depend on it).
bool prepareCover(const CoverPlan& plan, std::vector<unsigned char>& texture, std::vector<unsigned char>& cover,
                  DataStorage::ProgressData* progress, int threads);

} // namespace Nurvo
