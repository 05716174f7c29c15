// The contract of Apply for the four kinds: one table over kind, sample type, one plane or two, and
// dirty records; each run is checked sample by sample against the dense model, which states what
// may change (Alpha beside colour never, a lone non-colour channel by Invert and Threshold only,
// Alpha copied by the kinds that copy it, nothing outside the dirty regions).
#include "document/adjustments/AdjustmentReference.h"

#include "document/model/tBufferMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Nurvo::Test {
namespace {
namespace AdjustmentApplyTestFile {

using namespace AdjustRef;
using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<Adjustment>()> make;
};

const Kind kKinds[] = {
    {"Invert", [] { return std::unique_ptr<Adjustment>(new Document::Adjustment_Invert); }},
    {"Threshold", [] { return std::unique_ptr<Adjustment>(new Document::Adjustment_Threshold); }},
    {"Posterize",
     [] {
         auto* p = new Document::Adjustment_Posterize;
         p->sample = 64;
         return std::unique_ptr<Adjustment>(p);
     }},
    {"BrightnessContrast",
     [] {
         auto* b = new Document::Adjustment_BrightnessContrast;
         b->brightness = 30;
         b->contrast = 45.5;
         return std::unique_ptr<Adjustment>(b);
     }},
};

struct Record
{
    const char* name;
    ChannelSet image;
    std::function<ChannelsDirty()> dirty;
};

ChannelSet rgba()
{
    return ChannelSet::standardChannels(ColorSpaceRGB, true);
}

// Rectangles that cross tile borders and the plane's edge.
const RectT<int> kRect(20, 10, 100, 75);
const RectT<int> kOther(105, 2, 130, 20);

const Record kRecords[] = {
    {"RGBA", rgba(), [] { return dirtyOf(rgba(), kRect); }},
    {"AlphaAlone", rgba(), [] { return dirtyOf(ChannelSet{Alpha}, kRect); }},
    {"LoneMaskInGray", ChannelSet{Gray, Mask}, [] { return dirtyOf(ChannelSet{Mask}, kRect); }},
    // Threshold works Gray alone here and does not copy Alpha.
    {"GrayWithAlpha", ChannelSet{Gray, Alpha}, [] { return dirtyOf(ChannelSet{Gray, Alpha}, kRect); }},
    {"EmptyRegion", rgba(), [] { return dirtyOf(rgba(), RectT<int>()); }},
    {"TwoRectangles", rgba(),
     [] {
         ChannelsDirty d = dirtyOf(rgba(), kRect);
         d.Include(rgba(), kOther);
         return d;
     }},
};

// The samples a run may have changed: each differing sample must be one the model changed too.
void expectAsModel(const Image& got, const Image& model, const Image& before, const std::string& what)
{
    for (const auto& [c, samples] : model.ch) {
        const std::vector<double>& g = got.ch.at(c);
        const std::vector<double>& b = before.ch.at(c);
        int bad = 0;
        for (std::size_t i = 0; i < samples.size() && bad < 5; ++i) {
            const bool same = (std::isnan(g[i]) && std::isnan(samples[i])) || g[i] == samples[i];
            if (!same) {
                ++bad;
                ADD_FAILURE() << what << " channel " << int(c) << " at " << i % std::size_t(got.w) << ","
                              << i / std::size_t(got.w) << ": " << g[i] << " want " << samples[i] << " (was " << b[i]
                              << ")";
            }
        }
    }
}

TEST(AdjustmentApplyTest, EveryKindTypePlaneAndDirtyRecordAsTheModel)
{
    std::mt19937 rng(80);
    for (const Kind& kind : kKinds)
        for (ChannelType type : {TypeU8, TypeU16, TypeF32})
            for (bool onePlane : {true, false})
                for (const Record& rec : kRecords) {
                    const std::string what = std::string(kind.name) + " " + OpTest::nameOf(type)
                                             + (onePlane ? " one plane " : " two planes ") + rec.name;
                    SCOPED_TRACE(what);
                    // Few levels so that Posterize's neighbour pairs agree often.
                    const Image src = randomImage(rec.image, type, 140, 90, rng, 5);
                    const Image dstBefore = onePlane ? src : randomImage(rec.image, type, 140, 90, rng, 5);
                    PixelPlane srcPlane = planeOf(src, rec.image);
                    PixelPlane dstPlane = planeOf(dstBefore, rec.image);
                    const ChannelsDirty dirty = rec.dirty();
                    const std::unique_ptr<Adjustment> a = kind.make();
                    Buffers buffers;
                    if (onePlane)
                        a->Apply(dstPlane, dstPlane, dirty, 0, nullptr, buffers);
                    else
                        a->Apply(srcPlane, dstPlane, dirty, 0, nullptr, buffers);
                    Image model = dstBefore;
                    apply(*a, src, model, onePlane, dirty);
                    expectAsModel(imageOf(dstPlane), model, dstBefore, what);
                }
}

// What the model itself must say, so that the table above checks the contract and not only
// agreement: Alpha beside colour stays, a lone channel is worked by Invert and Threshold only,
// Alpha is copied with two planes by every kind but Invert.
TEST(AdjustmentApplyTest, ModelKeepsTheContractRules)
{
    std::mt19937 rng(7);
    const Image src = randomImage(rgba(), TypeU8, 140, 90, rng);
    const Image dst = randomImage(rgba(), TypeU8, 140, 90, rng);
    struct Case
    {
        const char* kind;
        bool alphaCopied; // RGBA dirty, two planes
        bool loneWorked;  // Alpha alone, one plane
    };
    const Case cases[] = {{"Invert", false, true},
                          {"Threshold", true, true},
                          {"Posterize", true, false},
                          {"BrightnessContrast", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Kind& kind = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                         [&](const Kind& k) { return std::string(k.name) == c.kind; });
        const std::unique_ptr<Adjustment> a = kind.make();
        Buffers buffers;
        // RGBA dirty, two planes, on the real planes.
        PixelPlane s = planeOf(src, rgba()), d = planeOf(dst, rgba());
        a->Apply(s, d, dirtyOf(rgba(), kRect), 0, nullptr, buffers);
        const Image got = imageOf(d);
        Image expectAlpha = dst;
        if (c.alphaCopied)
            copyOver(expectAlpha, src, Alpha, dirtyOf(ChannelSet{Alpha}, kRect)[Alpha]);
        EXPECT_EQ(got.ch.at(Alpha), expectAlpha.ch.at(Alpha));
        // One plane: Alpha beside colour never changes.
        PixelPlane one = planeOf(src, rgba());
        a->Apply(one, one, dirtyOf(rgba(), kRect), 0, nullptr, buffers);
        EXPECT_EQ(imageOf(one).ch.at(Alpha), src.ch.at(Alpha));
        // Alpha alone.
        PixelPlane lone = planeOf(src, rgba());
        a->Apply(lone, lone, dirtyOf(ChannelSet{Alpha}, kRect), 0, nullptr, buffers);
        const Image l = imageOf(lone);
        EXPECT_EQ(l.ch.at(Alpha) != src.ch.at(Alpha), c.loneWorked);
        EXPECT_EQ(l.ch.at(Red), src.ch.at(Red));
    }
}

TEST(AdjustmentApplyTest, DoublePlanesAreLeftAlone)
{
    std::mt19937 rng(3);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    std::vector<double> values(70 * 70);
    for (double& v : values)
        v = std::uniform_real_distribution<double>(-0.5, 1.5)(rng);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        PixelPlane plane(rgb, TypeF64, SizeT<int>(70, 70), PixelPlane::ProfilePtr());
        for (Channel c : rgb)
            setData(*plane.channelReadWrite(c), RectT<int>(0, 0, 70, 70), values.data(), 70 * sizeof(double));
        Buffers buffers;
        kind.make()->Apply(plane, plane, dirtyOf(rgb, RectT<int>(0, 0, 70, 70)), 0, nullptr, buffers);
        for (Channel c : rgb) {
            std::vector<double> after(values.size());
            getData(*plane.channelReadOnly(c), RectT<int>(0, 0, 70, 70), after.data(), 70 * sizeof(double));
            EXPECT_EQ(after, values) << int(c);
        }
    }
}

TEST(AdjustmentApplyTest, UniformTilesStayUniformAndIdentityShares)
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    for (ChannelType type : {TypeU8, TypeU16, TypeF32}) {
        SCOPED_TRACE(OpTest::nameOf(type));
        Image flat;
        flat.w = 128;
        flat.h = 128;
        flat.type = type;
        for (Channel c : rgb)
            flat.ch[c].assign(128 * 128, type == TypeF32 ? 0.25 : 40.0);
        Buffers buffers;
        // Invert: one element per uniform tile, the result tiles uniform.
        PixelPlane plane = planeOf(flat, rgb);
        Document::Adjustment_Invert().Apply(plane, plane, dirtyOf(rgb, RectT<int>(0, 0, 128, 128)), 0, nullptr,
                                            buffers);
        for (Channel c : rgb)
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(plane.channelReadOnly(c)->isTileMonotone(i)) << int(c) << " tile " << i;
        EXPECT_EQ(imageOf(plane).ch[Red][0], invertOf(type, flat.ch[Red][0]));

        // Brightness/Contrast 0/0 with two planes: the destination holds the source's tiles.
        std::mt19937 rng(1);
        const Image noisy = randomImage(rgb, type, 128, 128, rng);
        PixelPlane src = planeOf(noisy, rgb), dst = planeOf(flat, rgb);
        Document::Adjustment_BrightnessContrast().Apply(src, dst, dirtyOf(rgb, RectT<int>(0, 0, 128, 128)), 0, nullptr,
                                                        buffers);
        for (Channel c : rgb)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dst.channelReadOnly(c)->pointer_by_number(i).get(),
                          src.channelReadOnly(c)->pointer_by_number(i).get())
                    << int(c) << " tile " << i;
    }
}

// Cancels at the first step it is told of.
class CancelAtFirstStep : public ProgressData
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

TEST(AdjustmentApplyTest, CancelLeavesTheRestAndEndsTheIsolation)
{
    std::mt19937 rng(11);
    // Two rectangles in different tiles.
    ChannelsDirty dirty = dirtyOf(rgba(), RectT<int>(2, 2, 40, 40));
    dirty.Include(rgba(), RectT<int>(70, 70, 120, 120));
    for (const Kind& kind : kKinds)
        for (ChannelType type : {TypeU8, TypeF32}) {
            SCOPED_TRACE(std::string(kind.name) + " " + OpTest::nameOf(type));
            const Image src = randomImage(rgba(), type, 128, 128, rng);
            const std::unique_ptr<Adjustment> a = kind.make();
            Buffers buffers;
            PixelPlane full = planeOf(src, rgba());
            a->Apply(full, full, dirty, 0, nullptr, buffers);
            const Image done = imageOf(full);

            CancelAtFirstStep progress;
            PixelPlane part = planeOf(src, rgba());
            a->Apply(part, part, dirty, 0, &progress, buffers);
            EXPECT_EQ(progress.isolationDepth(), 0);
            const Image got = imageOf(part);
            // Posterize stops between its two steps, so only its other samples are final.
            const bool final = std::string(kind.name) != "Posterize";
            std::size_t kept = 0, changed = 0;
            for (const auto& [c, samples] : got.ch)
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    const double before = src.ch.at(c)[i];
                    if (samples[i] == before) {
                        kept += done.ch.at(c)[i] != before;
                        continue;
                    }
                    ++changed;
                    const int x = int(i % 128), y = int(i / 128);
                    EXPECT_TRUE(dirty.TotalDirty().intersects(RectT<int>(x, y, x + 1, y + 1)))
                        << int(c) << " at " << x << "," << y;
                    if (final) {
                        EXPECT_EQ(samples[i], done.ch.at(c)[i]) << int(c) << " at " << i;
                    }
                }
            EXPECT_GT(changed, 0u);
            EXPECT_GT(kept, 0u) << "the cancel left nothing undone";
        }
}

}  // namespace AdjustmentApplyTestFile
} // namespace
} // namespace Nurvo::Test
