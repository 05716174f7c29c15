#pragma once

// Checks that the kinds working on Red, Green and Blue together (Hue/Saturation, Black and White)
// share: the Alpha and dirty-channel rules of Apply, and a cancel at the first tile.
#include "document/adjustments/AdjustmentReference.h"

#include "document/model/tBufferMgr.h"

#include <gtest/gtest.h>

namespace Nurvo::Test::AdjustRef {

using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;

// Cancels at the first tile it is told of.
class CancelAtFirstTile : public ProgressData
{
public:
    void addDone() override
    {
        ProgressData::addDone();
        cancel();
    }
    void addDone(int steps) override
    {
        ProgressData::addDone(steps);
        cancel();
    }
};

// Alpha is copied between two planes over its dirty region and never touched on one plane; Alpha
// alone dirty recomputes no colour. `a` must change the colour of random pixels.
inline void expectAlphaRules(const Adjustment& a, ChannelType type)
{
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    std::mt19937 rng(5);
    const Image src = randomImage(rgba, type, 70, 40, rng);
    const Image other = randomImage(rgba, type, 70, 40, rng);
    const RectT<int> r(5, 5, 66, 38);
    struct Case
    {
        const char* what;
        bool onePlane;
        ChannelSet dirty;
        bool alphaCopied, colourWorked;
    };
    const Case cases[] = {
        {"one plane", true, rgba, false, true},
        {"two planes", false, rgba, true, true},
        {"two planes, Alpha alone", false, ChannelSet{Alpha}, true, false},
        {"one plane, Alpha alone", true, ChannelSet{Alpha}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelPlane s = planeOf(src, rgba), d = planeOf(c.onePlane ? src : other, rgba);
        Buffers buffers;
        a.Apply(c.onePlane ? d : s, d, dirtyOf(c.dirty, r), 0, nullptr, buffers);
        const Image got = imageOf(d);
        const Image& before = c.onePlane ? src : other;
        Image wantAlpha = before;
        if (c.alphaCopied)
            copyOver(wantAlpha, src, Alpha, dirtyOf(ChannelSet{Alpha}, r)[Alpha]);
        EXPECT_EQ(got.ch.at(Alpha), wantAlpha.ch.at(Alpha));
        EXPECT_EQ(got.ch.at(Red) != before.ch.at(Red), c.colourWorked);
        // Outside the rectangle nothing changes.
        EXPECT_EQ(got.ch.at(Green)[0], before.ch.at(Green)[0]);
    }
}

// Two rectangles of one tile each on a 200 x 140 RGB plane, in place, cancelled at the first tile:
// the rectangle taken first is finished as in a full run, the other one untouched, whichever comes
// first. Returns the source; `buffers` are those of the cancelled run.
inline Image expectCancelAfterTheFirstRectangle(const Adjustment& a, ChannelType type, Buffers& buffers)
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    std::mt19937 rng(9);
    const Image src = randomImage(rgb, type, 200, 140, rng);
    ChannelsDirty dirty = dirtyOf(rgb, RectT<int>(3, 3, 60, 60));
    dirty.Include(rgb, RectT<int>(130, 70, 190, 126));
    Buffers fullBuffers;
    PixelPlane full = planeOf(src, rgb);
    a.Apply(full, full, dirty, 0, nullptr, fullBuffers);
    const Image done = imageOf(full);

    CancelAtFirstTile progress;
    PixelPlane part = planeOf(src, rgb);
    a.Apply(part, part, dirty, 0, &progress, buffers);
    EXPECT_EQ(progress.isolationDepth(), 0);
    const Image got = imageOf(part);
    const RectT<int> first = dirty.TotalDirty()[0];
    for (Channel c : rgb)
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 200; ++x) {
                const std::size_t i = std::size_t(y) * 200 + std::size_t(x);
                const Image& want = first.contains(x, y) ? done : src;
                EXPECT_EQ(got.ch.at(c)[i], want.ch.at(c)[i]) << int(c) << " at " << x << "," << y;
                if (got.ch.at(c)[i] != want.ch.at(c)[i])
                    return src;
            }
    // Both rectangles do change in a full run.
    EXPECT_NE(done.ch.at(Red)[200 * 100 + 150], src.ch.at(Red)[200 * 100 + 150]);
    EXPECT_NE(done.ch.at(Red)[200 * 10 + 10], src.ch.at(Red)[200 * 10 + 10]);
    return src;
}

} // namespace Nurvo::Test::AdjustRef
