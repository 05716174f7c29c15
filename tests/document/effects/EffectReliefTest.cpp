/*
 * Tests the bevel, emboss and scarf effects, which share one parameter block and differ in type
 * number, position and name. The rendering tests draw a shape into an alpha channel, let an
 * EffectRun apply the effect and read the alpha and colour it wrote, where red 1 marks a highlight
 * and red 0 a shadow. What they expect comes from geometry, chiefly from a disc whose distance to
 * the edge and angle to the light have closed formulas, or from a second run that has to agree.
 * The other tests call the reach, the rescaling and the gradient kernel directly.
 */
#include "document/effects/ReliefEffects.h"

#include "document/effects/EffectKernels.h"

#include "document/effects/EffectTestSupport.h"

#include <QMetaClassInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Nurvo::Test::Effects {
namespace {
namespace EffectReliefTestFile {

using Document::BaseEmboss;
using Document::Bevel;
using Document::Emboss;
using Document::Scarf;

// One row per effect. The position doubles as the key by which the rendering tests pick the
// expected geometry: 0 inside the edge, 1 on both sides, 2 outside. The pointer from make belongs
// to the caller, and each call gives a fresh object, so no test sees parameters set by another.
struct Kind
{
    const char* name;
    int type;
    int position;
    std::function<BaseEmboss*()> make;
};

const Kind kKinds[] = {
    {"Bevel", 8, 0, [] { return new Bevel(); }},
    {"Emboss", 0, 1, [] { return new Emboss(); }},
    {"Scarf", 9, 2, [] { return new Scarf(); }},
};

TEST(EffectReliefTest, EachKindHasItsNumberPositionAndTheFamilysDefaults)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<BaseEmboss> e(k.make());
        EXPECT_EQ(e->EffectType(), k.type);
        EXPECT_EQ(e->Priority(), LayerEffect::AfterBlend);
        EXPECT_FALSE(e->IsChangedSourceAlpha());
        EXPECT_EQ(e->params().Position, k.position);
        const int i = e->metaObject()->indexOfClassInfo("EffectName");
        // indexOfClassInfo gives -1 when there is no such entry, and then there is no value to
        // compare, so the test stops here.
        ASSERT_GE(i, 0);
        EXPECT_STREQ(e->metaObject()->classInfo(i).value(), k.name);
        Document::BaseEmbossParams block;
        e->InitParams(block);
        EXPECT_EQ(block.Position, k.position);
        std::unique_ptr<BaseEmboss> copy(static_cast<BaseEmboss*>(e->Clone()));
        EXPECT_EQ(copy->EffectType(), k.type);
        // The copy needs a combiner object of its own; with a shared one, a new mode or opacity on
        // the copy would change the original too.
        EXPECT_NE(copy->GetCombiner().get(), e->GetCombiner().get());
        EXPECT_TRUE(copy->IsEqualParameters(e.get()));
    }
    Emboss e;
    const auto& p = e.params();
    EXPECT_EQ(p.Size, 20);
    EXPECT_EQ(p.Smooth, 5);
    EXPECT_EQ(p.Angle, 45);
    EXPECT_EQ(p.Altitude, 50);
    EXPECT_EQ(p.Depth, 50);
    EXPECT_EQ(p.Border, 10);
    EXPECT_EQ(p.Spare, 15);
    EXPECT_EQ(p.color.values[0], 1.0f);
    EXPECT_EQ(p.ShadowColor.values[0], 0.0f);
}

TEST(EffectReliefTest, EqualityReachAndRescaling)
{
    Emboss emboss;
    Bevel bevel;
    // Equality looks at the parameter block and not at the class: a Bevel given position 1 counts
    // as equal to an Emboss.
    bevel.rwParams().Position = 1;
    EXPECT_TRUE(emboss.IsEqualParameters(&bevel));
    Emboss turned;
    turned.rwParams().Angle = 46;
    EXPECT_FALSE(emboss.IsEqualParameters(&turned));
    Emboss darker;
    // The fourth component of a colour takes part in the comparison as well.
    darker.rwParams().ShadowColor.values[3] = 0.5f;
    EXPECT_FALSE(emboss.IsEqualParameters(&darker));

    struct Reach
    {
        int size, smooth;
        float scale;
        RectT<int> want;
    };
    // The reach is Size, a radius held within 2 to 15, Smooth and one more pixel. Smooth 0 gives
    // 20 + 2 + 0 + 1 = 23, so 100 becomes 77; Smooth 40 gives 20 + 15 + 40 + 1 = 76, so 100
    // becomes 24.
    const Reach reaches[] = {
        {20, 5, 1.0f, RectT<int>(69, 69, 231, 231)}, // 20 + 5 + 5 + 1
        {20, 5, 0.5f, RectT<int>(83, 83, 217, 217)}, // 10 + 3 + 3 + 1
        {20, 0, 1.0f, RectT<int>(77, 77, 223, 223)}, // Smooth 0 still counts 2
        {20, 40, 1.0f, RectT<int>(24, 24, 276, 276)}, // the radius stops at 15
    };
    for (const Reach& r : reaches) {
        Bevel b;
        b.rwParams().Size = r.size;
        b.rwParams().Smooth = r.smooth;
        EXPECT_EQ(b.ExpandSourceBounds(RectT<int>(100, 100, 200, 200), r.scale), r.want) << r.smooth << " " << r.scale;
    }

    struct Scale
    {
        float factor;
        int size, smooth;
    };
    // Rescaling rounds, then clamps. Factor 0.5 turns Smooth 5 into 2.5 and so 3; 0.01 turns Size
    // 20 into 0.2, which is held at 1, while Smooth may fall to 0; 20 gives 400 and 100, cut to
    // 200 and 50. The angle is no length and stays.
    for (const Scale& s : {Scale{0.5f, 10, 3}, Scale{0.01f, 1, 0}, Scale{20.0f, 200, 50}}) {
        Emboss e;
        e.RescaleParameters(s.factor);
        EXPECT_EQ(e.params().Size, s.size) << s.factor;
        EXPECT_EQ(e.params().Smooth, s.smooth) << s.factor;
        EXPECT_EQ(e.params().Angle, 45);
    }

    // The dirty area grows by the reach and stays within the bounds.
    Emboss d;
    // Only Red is marked, yet Green has to come out dirty too. With a reach of 31 the far side
    // becomes 10 + 31 = 41, and the near side would be -31 and is cut to 0.
    ChannelsDirty dirty;
    dirty.Include(ChannelSet{Channel::Red}, RectT<int>(0, 0, 10, 10));
    d.EvalLayerDirty(RectT<int>(0, 0, 500, 500), ChannelSet{Channel::Red, Channel::Green}, dirty);
    EXPECT_EQ(dirty[Channel::Green].BoundsBox(), RectT<int>(0, 0, 41, 41));
}

TEST(EffectReliefTest, StrengthsTruncateAndEqualStrengthsGiveTheShadowColourWithoutAlpha)
{
    // 0.5 * 1 * 255 is 127.5, which is cut to 127 where rounding would give 128. Results below 0
    // end at 0 and those above the full value end there, as 2.0 does at 1.0.
    EXPECT_EQ(Document::EffectDetail::ReliefStrength(0.5f, 1.0f, 255.0f, true), 127.0f);
    EXPECT_EQ(Document::EffectDetail::ReliefStrength(-0.5f, 1.0f, 255.0f, true), 0.0f);
    EXPECT_EQ(Document::EffectDetail::ReliefStrength(0.5f, 0.5f, 1.0f, false), 0.25f);
    EXPECT_EQ(Document::EffectDetail::ReliefStrength(2.0f, 1.0f, 1.0f, false), 1.0f);

    // Deep inside a large square nothing slopes: both strengths 0, the shadow's colour at alpha 0.
    const SizeT<int> doc(160, 160);
    const auto alpha = squareAlpha(doc, RectT<int>(5, 5, 155, 155));
    Bevel b;
    b.rwParams().ShadowColor = DataStorage::ColorExchange(QColor(0, 0, 255));
    EffectRun run(doc, DataStorage::TypeU8);
    run.apply(b, *alpha, 1.0f, RectT<int>(5, 5, 155, 155));
    // The samples start 35 px inside the square's edge, beyond the bevel's reach of 31.
    for (int y = 40; y < 120; y += 9)
        for (int x = 40; x < 120; x += 9) {
            ASSERT_EQ(unitAt(run.out, Channel::Alpha, x, y), 0.0);
            ASSERT_EQ(unitAt(run.out, Channel::Blue, x, y), 1.0);
            ASSERT_EQ(unitAt(run.out, Channel::Red, x, y), 0.0);
        }
}

// A disc of radius 30: the outward normal at a pixel is the direction from the centre; the light
// comes from Angle with y up.
struct Disc
{
    SizeT<int> doc{120, 120};
    // The centre lies on no pixel, so the length that facing divides by is never 0.
    double cx = 60.3, cy = 59.6, r = 30;

    SharedPtr<DataChannel> alpha(ChannelType type) const
    {
        // Alpha is 0.5 at distance r exactly, so a Border of 50 puts the effect's edge on the
        // circle.
        return alphaOf(doc, type, [&](int x, int y) { return r - std::hypot(x - cx, y - cy) + 0.5; });
    }
    // Signed distance to the edge, positive inside the disc and negative outside.
    double inside(int x, int y) const { return r - std::hypot(x - cx, y - cy); }
    // Cosine of the angle between the normal and the light: 1 where the normal points at the
    // light, -1 on the far side. Rows count downwards, hence the minus on y.
    double facing(int x, int y, int angle) const
    {
        const double nx = x - cx, ny = -(y - cy), len = std::hypot(nx, ny);
        const double a = angle * 3.14159265358979 / 180.0;
        return (nx * std::cos(a) + ny * std::sin(a)) / len;
    }
};

TEST(EffectReliefTest, TheSlopeFacingTheLightIsLitAndTheOtherShadowed)
{
    const Disc disc;
    for (ChannelType type : {DataStorage::TypeU8, DataStorage::TypeF32})
        for (const Kind& k : kKinds)
            for (int angle : {0, 45, 130, 270}) {
                SCOPED_TRACE(std::string(k.name) + " angle " + std::to_string(angle) + " type " + std::to_string(type));
                std::unique_ptr<BaseEmboss> e(k.make());
                e->rwParams().Angle = angle;
                e->rwParams().Size = 10;
                e->rwParams().Smooth = 0;
                e->rwParams().Border = 50;
                const auto alpha = disc.alpha(type);
                EffectRun run(disc.doc, type);
                run.apply(*e, *alpha, 1.0f, RectT<int>(disc.doc));
                // Emboss splits its width over both sides, so at Size 10 its slope ends 5.5 px
                // from the edge. The checked bands are then 1.5 to 8.5 px inside for Bevel, 1.5 to
                // 4 px on either side for Emboss and 1.5 to 8.5 px outside for Scarf.
                const double R = k.position == 1 ? 5.5 : 10;
                int lit = 0, dark = 0;
                for (int y = 0; y < 120; ++y)
                    for (int x = 0; x < 120; ++x) {
                        const double t = disc.inside(x, y);
                        // The slope band, a pixel clear of its ends.
                        const bool band = k.position == 0 ? (t > 1.5 && t < R - 1.5)
                            : k.position == 1             ? (std::fabs(t) > 1.5 && std::fabs(t) < R - 1.5)
                                                          : (t < -1.5 && t > -(R - 1.5));
                        const double f = disc.facing(x, y, angle);
                        // Where the slope runs nearly along the light, highlight and shadow meet
                        // and a small gradient error could tip the result, so those pixels are not
                        // judged.
                        if (!band || std::fabs(f) <= 0.3)
                            continue;
                        // Scarf raises the surroundings instead of the shape, so its slope faces
                        // the other way and light and shadow change places.
                        const bool wantLight = (f > 0) != (k.position == 2);
                        ASSERT_GT(unitAt(run.out, Channel::Alpha, x, y), 0.0) << x << "," << y;
                        ASSERT_EQ(unitAt(run.out, Channel::Red, x, y), wantLight ? 1.0 : 0.0) << x << "," << y;
                        ++(wantLight ? lit : dark);
                    }
                // Without these counts the test would also pass if the conditions above skipped
                // every pixel.
                EXPECT_GT(lit, 20);
                EXPECT_GT(dark, 20);
            }
}

TEST(EffectReliefTest, WhereTheLightReachesAndWhereItDoesNot)
{
    const Disc disc;
    const auto alpha = disc.alpha(DataStorage::TypeF32);
    struct Case
    {
        const char* what;
        std::function<BaseEmboss*()> make;
        int size, altitude, highlightOpacity;
        std::function<bool(double t)> dark; // no light at all there
        std::function<bool(double t)> somewhere; // some light at some such pixels
    };
    // The limits leave some slack around the ideal band. The emboss's second range, 8.5 to 9.5 px,
    // lies just inside the band's end, so a band that is too narrow fails as well as one that is
    // too wide.
    const Case cases[] = {
        {"bevel deeper than Size", [] { return new Bevel(); }, 12, 50, 100, [](double t) { return t > 13.5 || t < -2; },
         [](double t) { return t > 1 && t < 11; }},
        {"emboss lights 10 px both sides", [] { return new Emboss(); }, 20, 50, 100,
         [](double t) { return std::fabs(t) > 11.5; },
         [](double t) { return std::fabs(t) > 8.5 && std::fabs(t) < 9.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BaseEmboss> e(c.make());
        e->rwParams().Size = c.size;
        e->rwParams().Smooth = 0;
        e->rwParams().Border = 50;
        EffectRun run(disc.doc, DataStorage::TypeF32);
        run.apply(*e, *alpha, 1.0f, RectT<int>(disc.doc));
        int seen = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const double t = disc.inside(x, y);
                const double a = unitAt(run.out, Channel::Alpha, x, y);
                if (c.dark(t)) {
                    ASSERT_EQ(a, 0.0) << x << "," << y << " at " << t;
                }
                if (c.somewhere(t) && a > 0)
                    ++seen;
            }
        EXPECT_GT(seen, 30);
    }
}

TEST(EffectReliefTest, AltitudeNinetyGivesHighlightsOnlyAndNoHighlightOpacityKeepsTheShadows)
{
    const Disc disc;
    const auto alpha = disc.alpha(DataStorage::TypeU8);
    Bevel plain;
    plain.rwParams().Smooth = 0;
    EffectRun base(disc.doc, DataStorage::TypeU8);
    base.apply(plain, *alpha, 1.0f, RectT<int>(disc.doc));

    // Both are copies of plain with one parameter changed, so a difference in the picture comes
    // from that parameter alone.
    Bevel overhead(plain);
    overhead.rwParams().Altitude = 90;
    Bevel noHighlight(plain);
    noHighlight.rwParams().HighlightOpacity = 0;
    EffectRun up(disc.doc, DataStorage::TypeU8), shadows(disc.doc, DataStorage::TypeU8);
    up.apply(overhead, *alpha, 1.0f, RectT<int>(disc.doc));
    shadows.apply(noHighlight, *alpha, 1.0f, RectT<int>(disc.doc));
    int lit = 0, dark = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const double a = unitAt(up.out, Channel::Alpha, x, y);
            if (a > 0) {
                ASSERT_EQ(unitAt(up.out, Channel::Red, x, y), 1.0) << x << "," << y;
                ++lit;
            }
            // Flat pixels carry the shadow's colour at alpha 0 and fall into the else branch with
            // the real shadows, which is why only an s above 0 counts as dark.
            const bool highlight = unitAt(base.out, Channel::Red, x, y) == 1.0;
            const double s = unitAt(shadows.out, Channel::Alpha, x, y);
            if (highlight) {
                ASSERT_EQ(s, 0.0) << x << "," << y;
            } else {
                ASSERT_EQ(s, unitAt(base.out, Channel::Alpha, x, y)) << x << "," << y;
                dark += s > 0;
            }
        }
    EXPECT_GT(lit, 100);
    EXPECT_GT(dark, 100);
}

// An opacity exactly at the threshold counts as inside for Bevel and Emboss and outside for Scarf
// (whose inside is the raised surroundings): a square at 0.5 with Border 50 is the shape for all
// three and has an edge, one at 0.49 is no shape for any.
TEST(EffectReliefTest, AnOpacityAtTheThresholdIsInsideForBevelAndEmbossOutsideForScarf)
{
    const SizeT<int> doc(80, 80);
    for (double level : {0.5, 0.49}) {
        const auto alpha = alphaOf(doc, DataStorage::TypeF32, [&](int x, int y) {
            return RectT<int>(20, 20, 60, 60).contains(x, y) ? level : 0.0;
        });
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(level));
            std::unique_ptr<BaseEmboss> e(k.make());
            e->rwParams().Border = 50;
            e->rwParams().Smooth = 0;
            EffectRun run(doc, DataStorage::TypeF32);
            run.apply(*e, *alpha, 1.0f, RectT<int>(doc));
            double most = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x)
                    most = std::max(most, unitAt(run.out, Channel::Alpha, x, y));
            const bool edge = level == 0.5;
            EXPECT_EQ(most > 0, edge);
        }
    }
}

TEST(EffectReliefTest, OutOfRangeParametersCountAsClampedAndAnUnknownPositionIsTheKindsOwn)
{
    const SizeT<int> doc(90, 90);
    const auto alpha = squareAlpha(doc, RectT<int>(25, 25, 65, 65));
    struct Case
    {
        const char* what;
        std::function<void(Document::BaseEmbossParams&)> wild, tame;
    };
    // Each pair sets one parameter outside its range and then to the value it has to count as.
    // Position 7 falls back to 0, which is Bevel's own.
    const Case cases[] = {
        {"border 0", [](auto& p) { p.Border = 0; }, [](auto& p) { p.Border = 1; }},
        {"border 100", [](auto& p) { p.Border = 100; }, [](auto& p) { p.Border = 99; }},
        {"huge size", [](auto& p) { p.Size = 1 << 30; }, [](auto& p) { p.Size = 200; }},
        {"huge smooth", [](auto& p) { p.Smooth = 1 << 29; }, [](auto& p) { p.Smooth = 50; }},
        {"depth 0", [](auto& p) { p.Depth = 0; }, [](auto& p) { p.Depth = 1; }},
        {"altitude 400", [](auto& p) { p.Altitude = 400; }, [](auto& p) { p.Altitude = 90; }},
        {"opacity 300", [](auto& p) { p.HighlightOpacity = 300; }, [](auto& p) { p.HighlightOpacity = 100; }},
        {"position 7", [](auto& p) { p.Position = 7; }, [](auto& p) { p.Position = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bevel wild, tame;
        c.wild(wild.rwParams());
        c.tame(tame.rwParams());
        EffectRun a(doc, DataStorage::TypeU8), b(doc, DataStorage::TypeU8);
        a.apply(wild, *alpha, 1.0f, RectT<int>(25, 25, 65, 65));
        b.apply(tame, *alpha, 1.0f, RectT<int>(25, 25, 65, 65));
        // Size and Smooth feed the reach, so they have to be clamped for the grown bounds as well
        // as for the picture.
        EXPECT_EQ(a.rect, b.rect);
        EXPECT_EQ(samePlane(a.out, b.out), "");
    }
}

TEST(EffectReliefTest, AnEmptyDirtyAreaOnlyGrowsTheBoundsAndACancelLeavesTheOutput)
{
    const SizeT<int> doc(90, 90);
    const auto alpha = squareAlpha(doc, RectT<int>(25, 25, 65, 65));
    Bevel b; // reach 31
    // Mode 0 passes an empty dirty area, mode 1 sets the cancel before the run. Both have to leave
    // the fill of 255 alone and still report the grown bounds: 25 - 31 = -6 and 65 + 31 = 96, cut
    // to 0 and 90.
    for (int mode : {0, 1}) {
        EffectRun run(doc, DataStorage::TypeU8);
        const unsigned char full = 255;
        run.out.channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(doc), &full);
        ChannelsDirty none;
        run.cancel = mode;
        run.apply(b, *alpha, 1.0f, RectT<int>(25, 25, 65, 65), mode == 0 ? &none : nullptr);
        EXPECT_EQ(run.rect, RectT<int>(0, 0, 90, 90));
        for (int y = 0; y < 90; y += 11)
            for (int x = 0; x < 90; x += 11)
                ASSERT_EQ(unitAt(run.out, Channel::Alpha, x, y), 1.0);
    }
}

}  // namespace EffectReliefTestFile
} // namespace
} // namespace Nurvo::Test::Effects

namespace Nurvo::Test::Effects {
namespace {
namespace EffectReliefTestFile {

// The gradient restricted to the marked pixels equals the full one there, for every radius.
TEST(EffectReliefTest, TheGradientOfMarkedPixelsEqualsTheFullOne)
{
    const int w = 90, h = 70;
    // The buffers hold rows of 90 values, and the first value belongs to pixel (10, 20), not to
    // the origin.
    const RectT<int> B(10, 20, 10 + w, 20 + h);
    std::vector<float> F(std::size_t(w * h));
    std::vector<unsigned char> need(F.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            F[std::size_t(y * w + x)] = float(std::sin(x * 0.3) * 5 + std::cos(y * 0.17) * 7);
            // 7 and 11 share no factor, so each row marks every eleventh pixel at a shifted start:
            // columns 0, 11, 22 in row 0 and 9, 20, 31 in row 1. No two marked pixels touch.
            need[std::size_t(y * w + x)] = (x * 7 + y * 3) % 11 == 0;
        }
    Detail::tRegion<int> K;
    K = RectT<int>(25, 30, 85, 80);
    for (int r : {2, 5, 9, 15}) {
        // Each with its own scratch, so that the second cannot read what the first smoothed.
        Buffers all, some;
        std::vector<float> gx(F.size()), gy(F.size()), hx(F.size()), hy(F.size());
        Document::EffectDetail::MakeGradXY(r, B, F.data(), gx.data(), gy.data(), K, all);
        Document::EffectDetail::MakeGradXY(r, B, F.data(), hx.data(), hy.data(), K, some, need.data());
        for (int y = 30; y < 80; ++y)
            for (int x = 25; x < 85; ++x) {
                // Takes off B's corner to get the buffer index: pixel (25, 30) is 10 * 90 + 15 =
                // 915.
                const std::size_t i = std::size_t((y - 20) * w + (x - 10));
                if (need[i]) {
                    ASSERT_EQ(gx[i], hx[i]) << r << " " << x << "," << y;
                    ASSERT_EQ(gy[i], hy[i]) << r << " " << x << "," << y;
                }
            }
    }
}

}  // namespace EffectReliefTestFile
} // namespace
} // namespace Nurvo::Test::Effects
