#include "app/engine/TextureSynthesis.h"

#include "app/engine/PatchSearch.h"
#include "datastorage/ProgressData.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nurvo {

namespace {

// Polls the cancel flag, then advances; false when cancelled.
bool step(DataStorage::ProgressData* progress, int steps)
{
    if (progress == nullptr)
        return true;
    if (progress->isCanceled())
        return false;
    progress->addDone(steps);
    return true;
}

// Deepest level the shifts below can take.
constexpr int kMaxLevels = 30;

} // namespace

PatchLayout patchLayoutForSide(int side)
{
    PatchLayout layout;
    layout.patch = std::max(std::min(side, 64), side / 3);
    // (patch + 1) / 2 equals the patch for a 1-pixel patch, which would leave a step of 0.
    layout.overlap = std::max(0, std::min((layout.patch + 1) / 2, layout.patch - 1));
    layout.step = layout.patch - layout.overlap;
    const int quotient = int((std::log(float(layout.patch)) - 3.0f) / std::log(2.0f));
    layout.levels = quotient > 1 ? quotient + 1 : 2;
    return layout;
}

TextureSynthesis::TextureSynthesis(const unsigned char* texture, int tw, int th, int pw, int ph, int ox, int oy,
                                   int levels)
    : texture_(texture)
    , tw_(tw)
    , th_(th)
    , pw_(pw)
    , ph_(ph)
    // An overlap as wide as the patch would leave no step between patches.
    , ox_(std::max(0, std::min(ox, pw - 1)))
    , oy_(std::max(0, std::min(oy, ph - 1)))
    , levels_(std::max(0, std::min(levels, kMaxLevels)))
{
    solver_.wrap = false;
}

bool TextureSynthesis::argumentsUsable(int ow, int oh, const unsigned char* output) const
{
    const bool usable = texture_ != nullptr && output != nullptr && tw_ > 0 && th_ > 0 && pw_ > 0 && ph_ > 0 &&
                        pw_ <= tw_ && ph_ <= th_ && ow >= 0 && oh >= 0;
    // A caller's bug; logged, and nothing is written.
    if (!usable)
        qCritical("synthesizeTexture() : unusable arguments: texture %dx%d, patch %dx%d, output %dx%d", tw_, th_, pw_,
                  ph_, ow, oh);
    return usable;
}

bool TextureSynthesis::run(DataStorage::ProgressData* progress, int ow, int oh, unsigned char* output)
{
    targets_.clear();
    offsets_.clear();
    if (!argumentsUsable(ow, oh, output))
        return false;

    PatchSearch search(texture_, tw_, th_, pw_, ph_, ox_, oy_, levels_);
    if (!step(progress, 1)) // the float conversion is part of the pyramid here
        return false;
    search.buildPyramid();
    if (!step(progress, 2))
        return false;
    search.buildIntegralImage();
    if (!step(progress, 1))
        return false;
    search.buildSpectra();
    if (!step(progress, 1))
        return false;
    if (ow == 0 || oh == 0)
        return true;

    std::vector<unsigned char> patch(std::size_t(pw_) * std::size_t(ph_) * 4);
    solver_.setSource(patch.data(), pw_, ph_, 4, 3);
    solver_.setResult(output, ow, oh, 4);

    const int stepX = pw_ - ox_;
    const int stepY = ph_ - oy_;
    // The last column and row reach the output's edges; an output narrower than the overlap
    // still gets its one patch.
    const int columns = std::max(0, (ow - 1 - ox_) / stepX) + 1;
    const int rows = std::max(0, (oh - 1 - oy_) / stepY) + 1;
    targets_.reserve(std::size_t(columns) * std::size_t(rows));
    offsets_.reserve(targets_.capacity());

    FloatPyramid region;
    const std::size_t rowBytes = std::size_t(pw_) * 4;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int x = i * stepX;
            const int y = j * stepY;
            Detail::PointT<int> offset{0, 0};
            if (i > 0 || j > 0) {
                region.build(output + (std::size_t(y) * std::size_t(ow) + std::size_t(x)) * 4, ow,
                             std::min(pw_, ow - x), std::min(ph_, oh - y), pw_, ph_, levels_);
                offset = search.find(region, i > 0, j > 0);
            }
            for (int r = 0; r < ph_; ++r) {
                const unsigned char* from =
                    texture_ + ((std::size_t(offset.y) + std::size_t(r)) * std::size_t(tw_) + std::size_t(offset.x)) * 4;
                std::memcpy(patch.data() + std::size_t(r) * rowBytes, from, rowBytes);
            }
            solver_.patch({0, 0}, {x, y}, pw_, ph_);
            targets_.push_back({x, y});
            offsets_.push_back(offset);
            if (!step(progress, 2))
                return false;
        }
    }
    return true;
}

bool synthesizeTexture(DataStorage::ProgressData* progress, int tw, int th, int ow, int oh, int pw, int ph, int ox,
                       int oy, const unsigned char* texture, unsigned char* output, int levels)
{
    TextureSynthesis synthesis(texture, tw, th, pw, ph, ox, oy, levels);
    return synthesis.run(progress, ow, oh, output);
}

} // namespace Nurvo
