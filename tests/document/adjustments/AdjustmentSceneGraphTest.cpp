// Adjustment layers of the real kinds in the scene graph: random documents compose as the reference
// compositor with each kind's formula applied to the composite below it; a CMYK document under
// Threshold goes through RGB and back; a Gray document keeps its channel; a rebuilt graph keeps the
// node's result for an equal adjustment and recomputes it for a changed one.
#include "document/adjustments/AdjustmentReference.h"

#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/scenegraph/AdjustLayerSG.h"
#include "document/scenegraph/ReferenceCompositor.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace Nurvo::Test {
namespace {
namespace AdjustmentSceneGraphTestFile {

using namespace AdjustRef;
using Reference::RandomDocument;
using Reference::Spec;

const SizeT<int> kDoc(2100, 360);
// The part compared at level 0: 384 by 320 is 122880 pixels.
const RectT<int> kArea(0, 0, 384, 320);

using Where = std::tuple<int, int, int>; // level, x, y

// The real kinds in turn, each with its formula on one pixel; a discontinuous formula marks the
// pixels whose input lies within `slack` steps of a jump, where a step off below may flip it.
struct Kinds
{
    ChannelType type;
    // Borrowed. The formulas stored in the specs keep this pointer, so the set must outlive every
    // composition of the model.
    std::set<Where>* uncertain;
    // Running index over the adjustment layers. Starting it at the seed varies which kind comes
    // first: seed 3 begins with Brightness/Contrast and goes on with Invert.
    int next = 0;

    // Gives the spec a real adjustment and the matching formula. The formulas take samples scaled
    // to 0..1, so each multiplies by full, applies the model in the type's units and divides
    // again.
    void assign(Spec& s)
    {
        const double full = fullOf(type);
        const double slack = (type == TypeF32 ? 1e-5 : 4.0) / (type == TypeF32 ? 1.0 : 1.0);
        // Local copies of the members, so that the lambdas capture plain values and not this; they
        // are called after assign has returned.
        std::set<Where>* mark = uncertain;
        const ChannelType t = type;
        switch (next++ % 4) {
        case 0:
            s.real = shared_ptr<Adjustment>(new Document::Adjustment_Invert);
            s.realOf = [t, full](std::vector<double>& px, int, int, int) {
                for (double& v : px)
                    v = invertOf(t, v * full) / full;
            };
            break;
        case 1: {
            auto* a = new Document::Adjustment_Threshold;
            a->threshold = 42;
            s.real = shared_ptr<Adjustment>(a);
            const double tv = thresholdT(t, 42);
            s.realOf = [=](std::vector<double>& px, int x, int y, int level) {
                const double luma = lumaOf(t, px[0] * full, px[1] * full, px[2] * full);
                // With 8 bits tv is 107 and slack 4, so lumas from 103 to 111 are marked. The key
                // puts the level first, while the formula receives it last.
                if (std::fabs(luma - tv) <= slack)
                    mark->insert(Where(level, x, y));
                const double v = luma > tv ? 1.0 : 0.0;
                for (double& c : px)
                    c = v;
            };
            break;
        }
        case 2: {
            auto* a = new Document::Adjustment_Posterize;
            a->sample = 48;
            a->simple = 0; // the neighbour pass follows the dirty rectangles, which the model does not
            s.real = shared_ptr<Adjustment>(a);
            s.realOf = [=](std::vector<double>& px, int x, int y, int level) {
                for (double& v : px) {
                    const double r = v * full;
                    // A jump lies within reach when both ends of the slack interval posterize
                    // differently. With step 48, r = 70 is marked: 66 gives 48 and 74 gives 96.
                    if (posterizeOf(t, 48, r - slack) != posterizeOf(t, 48, r + slack))
                        mark->insert(Where(level, x, y));
                    v = posterizeOf(t, 48, r) / full;
                }
            };
            break;
        }
        default: {
            auto* a = new Document::Adjustment_BrightnessContrast;
            a->brightness = 25;
            a->contrast = -30;
            s.real = shared_ptr<Adjustment>(a);
            // A line has no large jumps, so this formula marks no pixels; an input one step off
            // moves the result by about the slope, which the tolerance has to cover.
            const Line line = lineOf(25, -30, ColorSpaceRGB, t);
            s.realOf = [=](std::vector<double>& px, int, int, int) {
                for (double& v : px)
                    v = brightnessContrastOf(t, line, v * full) / full;
            };
            break;
        }
        }
    }

    // Visits a layer before its children, so the kinds are dealt out in the same order for the
    // same document.
    void walk(std::vector<Spec>& list)
    {
        for (Spec& s : list) {
            if (s.kind == Spec::Adjust)
                assign(s);
            walk(s.children);
        }
    }
};

// Builds the text that a failure prints, with nested groups after a colon. The kind's class name
// appears once assign has set real; until then an adjustment reads as test.
std::string describe(const std::vector<Spec>& list)
{
    std::string out;
    for (const Spec& s : list) {
        out += s.kind == Spec::Raster   ? "raster"
               : s.kind == Spec::Adjust ? (s.real ? s.real->metaObject()->className() : "test")
                                        : "group";
        out += "(mode " + std::to_string(int(s.mode)) + ", opacity " + std::to_string(s.opacity)
               + (s.hidden ? ", hidden" : "") + (s.masked ? ", masked" : "") + (s.filtered ? ", blend-if" : "")
               + (s.effects.empty() ? "" : ", effects");
        if (!s.children.empty())
            out += ": " + describe(s.children);
        out += ") ";
    }
    return out;
}

// Returns an empty string when each compared sample is within tolerance, otherwise the number of
// misses and the details of the first. level selects which entries of skip apply, because the same
// x and y mean different pixels at different levels.
std::string compare(const PixelPlane& got, const Reference::Image& want, const ChannelSet& channels, double tolerance,
                    const std::set<Where>& skip, int level)
{
    int bad = 0;
    std::string first;
    const std::vector<double> ga = Reference::readRect(*got.channelReadOnly(Alpha), want.rect);
    const std::vector<double>& wa = want.u.at(Alpha);
    for (Channel c : channels) {
        const std::vector<double> g = Reference::readRect(*got.channelReadOnly(c), want.rect);
        const std::vector<double>& w = want.u.at(c);
        for (std::size_t i = 0; i < g.size(); ++i) {
            // Samples come row by row from the rectangle's corner, so the index is turned back
            // into image coordinates to match the keys in skip.
            const int x = want.rect.x0 + int(i % std::size_t(want.rect.width()));
            const int y = want.rect.y0 + int(i / std::size_t(want.rect.width()));
            // A marked pixel is left out for every channel, not just for the one whose formula was
            // near a jump.
            if (skip.count(Where(level, x, y)))
                continue;
            // Premultiplied: a colour under no coverage never shows.
            const double gv = c != Alpha ? g[i] * ga[i] : g[i];
            const double wv = c != Alpha ? w[i] * wa[i] : w[i];
            // The increment sits behind the tolerance test, so bad counts misses and the message
            // is built for the first one alone.
            if (std::fabs(gv - wv) > tolerance && bad++ == 0)
                first = "channel " + std::to_string(int(c)) + " at (" + std::to_string(x) + ", " + std::to_string(y)
                        + "): " + std::to_string(g[i]) + ", model " + std::to_string(w[i]) + " alpha "
                        + std::to_string(ga[i]) + ", model " + std::to_string(wa[i]) + " diff "
                        + std::to_string(gv - wv);
        }
    }
    return bad ? std::to_string(bad) + " samples off, first " + first : "";
}

TEST(AdjustmentSceneGraphTest, RandomDocumentsComposeAsTheModelWithEachKindsFormula)
{
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    for (ChannelType type : {TypeU8, TypeU16, TypeF32})
        for (int seed = 0; seed < 5; ++seed) {
            SCOPED_TRACE(std::string(OpTest::nameOf(type)) + " #" + std::to_string(seed));
            // The seed is fixed by the loop counters, so a failing document comes out the same on
            // the next run with the same generator.
            std::mt19937 rng(unsigned(seed * 977 + int(type) * 13));
            RandomDocument doc = Reference::Generator(rng, type, rgba, kDoc, kArea).make();
            // Each layer's operator may be a step off; a contrast line passes on what lies below.
            const double step = type == TypeF32 ? 2e-6 : 1.0 / fullOf(type);
            // The allowance grows with the number of layers. For 8 bits with 5 leaves and 1 filter
            // it is 2 / 255 * (5 + 1 + 3), about 0.07. The last term absorbs rounding in double.
            const double tolerance = 2 * step * (doc.leaves + 1 + 3 * doc.filters) + 1e-9;
            std::set<Where> uncertain;
            Kinds kinds{type, &uncertain, seed};
            // The kinds go into the specs before the document is built from them, and the trace
            // text is made afterwards so that it can name them.
            kinds.walk(doc.layers);
            Reference::buildDocument(doc);
            SCOPED_TRACE(describe(doc.layers));

            // Composed in a statement of its own, before the comparison: running the formulas
            // fills uncertain, which compare then reads.
            const Reference::Image model0 = Reference::Model(doc, 0, kArea).compose();
            EXPECT_EQ(compare(Reference::composeNodes(doc, 0, kArea), model0, rgba, tolerance, uncertain, 0), "")
                << "level 0";
            // Fatal on failure, because the next line indexes level 2.
            ASSERT_GT(doc.nodes.front()->cache.levels().size(), 2u);
            // The rectangle is in level 2's own pixels and covers that level's whole plane, unlike
            // the fixed area used at level 0.
            const RectT<int> whole2(doc.nodes.front()->cache.levels()[2].plane().size());
            const Reference::Image model2 = Reference::Model(doc, 2, whole2).compose();
            EXPECT_EQ(compare(Reference::composeNodes(doc, 2, whole2), model2, rgba, tolerance, uncertain, 2), "")
                << "level 2";
            // The uncertain pixels are few: the comparison still covers the kinds.
            EXPECT_LT(double(uncertain.size()), 0.05 * kArea.width() * kArea.height());
        }
}

// ---------------------------------------------------------------------------------------------
// Colour spaces: the format a kind asks for and what the node makes of it.

TEST(AdjustmentSceneGraphTest, FormatsTheKindsAskFor)
{
    // The checks below compare profile pointers, so a kind has to hand out this very object and
    // not an equal one.
    const SmartPtr<CMM::cProfile> srgb = ManagerCMM_Profile()->Get(ManagerCMM_Profile()->ProfileName(ColorSpaceRGB));
    ASSERT_TRUE(srgb);
    const ChannelSet cmyka = ChannelSet::standardChannels(ColorSpaceCMYK, true);
    const ChannelSet gray{Gray};
    const ChannelSet laba = ChannelSet::standardChannels(ColorSpaceLab, true);
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    const ChannelSet mask{Mask};
    struct Case
    {
        const char* what;
        std::shared_ptr<Adjustment> kind;
        ChannelSet in;
        ChannelSet out;
        bool profileSRGB; // else null
    };
    const std::shared_ptr<Adjustment> threshold(new Document::Adjustment_Threshold);
    const std::shared_ptr<Adjustment> posterize(new Document::Adjustment_Posterize);
    const std::shared_ptr<Adjustment> bc(new Document::Adjustment_BrightnessContrast);
    // Threshold moves CMYK to RGB but leaves Gray, Lab and a lone mask alone. Posterize also takes
    // Gray to RGB, without adding alpha, and Brightness/Contrast takes Lab to RGB.
    const Case cases[] = {
        {"Threshold CMYK", threshold, cmyka, rgba, true},
        {"Threshold Gray", threshold, gray, gray, true},
        {"Threshold Lab", threshold, laba, laba, true},
        {"Threshold lone mask", threshold, mask, mask, false},
        {"Posterize CMYK", posterize, cmyka, rgba, true},
        {"Posterize Gray", posterize, gray, ChannelSet::standardChannels(ColorSpaceRGB, false), true},
        {"B/C Lab", bc, laba, rgba, true},
        {"B/C RGB", bc, rgba, rgba, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MakeOriginDataFormat changes its three arguments in place, so each case works on fresh
        // copies. The profile starts null, and for the lone mask it has to be null afterwards too.
        ChannelSet set = c.in;
        ChannelType type = TypeU16;
        SmartPtr<CMM::cProfile> profile;
        c.kind->MakeOriginDataFormat(set, type, profile);
        EXPECT_EQ(set, c.out);
        EXPECT_EQ(type, TypeU16);
        EXPECT_EQ(profile.get(), c.profileSRGB ? srgb.get() : nullptr);
    }
    // Invert keeps everything.
    ChannelSet set = cmyka;
    ChannelType type = TypeU8;
    // Starting from a profile that is set, on a CMYK set, shows that Invert neither replaces nor
    // clears it.
    SmartPtr<CMM::cProfile> profile = srgb;
    Document::Adjustment_Invert().MakeOriginDataFormat(set, type, profile);
    EXPECT_EQ(set, cmyka);
    EXPECT_EQ(profile.get(), srgb.get());
}

// A document of one raster layer (a ramp of every value in each channel) under one adjustment
// layer, in the given channels, composed by the node graph at level 0.
struct OneLayerDocument
{
    // Keeps the specs together with what buildDocument makes of them; the tests read raw samples
    // and nodes back from here after composing.
    RandomDocument doc;

    OneLayerDocument(const ChannelSet& channels, ChannelType type, const shared_ptr<Adjustment>& kind,
                     const SizeT<int>& size = SizeT<int>(256, 130))
    {
        doc.size = size;
        doc.type = type;
        doc.channels = channels;
        Spec raster;
        raster.kind = Spec::Raster;
        raster.id = 1;
        raster.place = RectT<int>(0, 0, size.width, size.height);
        for (Channel c : channels) {
            // Along a row the value rises by 3 modulo 256. As 3 and 256 share no factor, a row of
            // 256 pixels meets each of the 256 values once; the channel number shifts the ramp so
            // that channels differ. Alpha is full everywhere, so coverage does not alter the
            // colours.
            std::vector<double>& v = raster.raw[c];
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    v.push_back(c == Alpha ? fullOf(type)
                                           : double((x * 3 + y * 7 + int(c) * 50) % 256) * fullOf(type) / 255);
        }
        Spec adjust;
        adjust.kind = Spec::Adjust;
        adjust.id = 2;
        adjust.real = kind;
        // The adjustment comes last and lies on top of the raster. The tests rely on this order:
        // front() is the raster, back() the adjustment.
        doc.layers = {raster, adjust};
        Reference::buildDocument(doc);
    }

    // May be called again on the same document; the rebuild tests do so to see whether the cached
    // result is used.
    PixelPlane compose() { return Reference::composeNodes(doc, 0, RectT<int>(doc.size)); }
};

TEST(AdjustmentSceneGraphTest, CmykUnderThresholdGoesThroughRgbAndBack)
{
    const ChannelSet cmyka = ChannelSet::standardChannels(ColorSpaceCMYK, true);
    OneLayerDocument one(cmyka, TypeU8, shared_ptr<Adjustment>(new Document::Adjustment_Threshold));
    const Image out = imageOf(one.compose());
    // Two colours only: the CMYK of RGB white and of RGB black; most ink for black.
    std::set<std::vector<double>> colours;
    // Whole CMYK tuples are collected, so a pixel with one channel off would show up as a third
    // colour.
    for (std::size_t i = 0; i < out.ch.at(Cyan).size(); ++i)
        colours.insert({out.ch.at(Cyan)[i], out.ch.at(Magenta)[i], out.ch.at(Yellow)[i], out.ch.at(Black)[i]});
    ASSERT_EQ(colours.size(), 2u);
    // The set sorts by cyan first, so its first entry is taken as the light colour and its last as
    // the dark one. The ink sums below confirm that reading.
    const std::vector<double> light = *colours.begin(), dark = *colours.rbegin();
    double inkLight = 0, inkDark = 0;
    for (int k = 0; k < 4; ++k) {
        inkLight += light[std::size_t(k)];
        inkDark += dark[std::size_t(k)];
    }
    // Conversion need not give perfectly clean white, so an average of 3 steps per channel is
    // allowed. Black has to carry more than 510 of the possible 1020.
    EXPECT_LT(inkLight, 4 * 3.0);
    EXPECT_GT(inkDark, 255.0 * 2);
}

// Gray needs no conversion, so the results are compared exactly with the formula on the raw
// samples.
TEST(AdjustmentSceneGraphTest, GrayKeepsItsChannelAndIsWorkedByItself)
{
    const ChannelSet graya{Gray, Alpha};
    for (ChannelType type : {TypeU8, TypeU16}) {
        SCOPED_TRACE(OpTest::nameOf(type));
        auto* t = new Document::Adjustment_Threshold;
        t->threshold = 30;
        OneLayerDocument one(graya, type, shared_ptr<Adjustment>(t));
        const Image got = imageOf(one.compose());
        const Spec& raster = one.doc.layers.front();
        // 30 percent gives 76 at full 255 and 19660 at full 65535, both truncated from a half.
        const double tv = thresholdT(type, 30);
        for (std::size_t i = 0; i < got.ch.at(Gray).size(); ++i)
            ASSERT_EQ(got.ch.at(Gray)[i], raster.raw.at(Gray)[i] > tv ? fullOf(type) : 0.0) << i;
        EXPECT_EQ(got.ch.at(Alpha), raster.raw.at(Alpha));
    }
}

// ---------------------------------------------------------------------------------------------
// Rebuilding the graph: the node's result stays for an equal adjustment.

// Counts its evaluations; otherwise a Threshold.
class CountingThreshold : public Document::Adjustment_Threshold
{
public:
    // Keeps the dynamic type, so a cloned adjustment still counts and the dynamic_cast in the test
    // finds it. The copy takes over the count reached so far.
    Document::Scriptable* Clone() const override { return new CountingThreshold(*this); }
    void Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int level, ProgressData* progress,
               tBufferMgr<PixelPlane>& buffers) const override
    {
        ++applied;
        Adjustment_Threshold::Apply(src, dst, area, level, progress, buffers);
    }
    // mutable because Apply is const.
    mutable int applied = 0;
};

TEST(AdjustmentSceneGraphTest, RebuiltGraphKeepsTheResultOfAnEqualAdjustment)
{
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    struct Case
    {
        const char* what;
        // Factories rather than objects, because each adjustment is handed over to a shared_ptr
        // that then owns it.
        std::function<Adjustment*()> before, after;
        bool recomputed;
    };
    // Both an equal and a changed pair are needed: the first would fail if the node always
    // recomputed, the second if it never did.
    const Case cases[] = {
        {"equal Threshold", [] { return new CountingThreshold; }, [] { return new CountingThreshold; }, false},
        {"changed Threshold", [] { return new CountingThreshold; },
         [] {
             auto* t = new CountingThreshold;
             t->threshold = 51;
             return t;
         },
         true},
        {"two Inverts", [] { return new Document::Adjustment_Invert; }, [] { return new Document::Adjustment_Invert; },
         false},
        {"Invert then Threshold", [] { return new Document::Adjustment_Invert; }, [] { return new CountingThreshold; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneLayerDocument one(rgba, TypeU8, shared_ptr<Adjustment>(c.before()));
        const PixelPlane first = one.compose();
        // The reference stays valid through the rebuild below, which reuses this node and
        // exchanges the layer it points to.
        auto& node = static_cast<Document::Detail::cAdjustLayerSG&>(*one.doc.layers.back().node);
        // The first composition has to leave level 0 clean; otherwise the dirty check after the
        // rebuild would say nothing about the adjustment.
        const int dirtyBefore = int(node.cache.levels()[0].dirty().channels.count());
        EXPECT_EQ(dirtyBefore, 0);
        // The graph rebuilt on a copy of the layer holding the second adjustment.
        Spec& adjust = one.doc.layers.back();
        // The layer is cloned and the clone altered, so the layer that the node still points to
        // keeps the first adjustment until the swap.
        auto* layer = static_cast<Document::AdjustLayer*>(adjust.layer->Clone());
        shared_ptr<Document::Layer> copy(layer);
        layer->SetAdjustment(shared_ptr<Adjustment>(c.after()));
        // Null when the second adjustment is an Invert; the count is then not checked. Being a new
        // object, a counting one starts at 0, so its count owes nothing to the first composition.
        const auto* counting = dynamic_cast<const CountingThreshold*>(layer->GetAdjustment().get());
        // The new layer has to be in place before InitCache and CollectDirty, since these decide
        // from it whether the old result can stay.
        node.currentLayer = copy;
        node.InitCache(PixelFormat(rgba, TypeU8), one.doc.size, {}, &node, PointT<int>(0, 0));
        ChannelsDirty parent;
        node.CollectDirty(parent, true);
        // The dirty channels show the decision before anything is composed; the count after the
        // second composition shows that it was followed.
        EXPECT_EQ(!node.cache.levels()[0].dirty().channels.isEmpty(), c.recomputed);
        const PixelPlane second = one.compose();
        if (counting) {
            EXPECT_EQ(counting->applied > 0, c.recomputed);
        }
        // A kept result has to match sample for sample, without tolerance.
        if (!c.recomputed) {
            EXPECT_EQ(imageOf(second).ch, imageOf(first).ch);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The colour kinds that work in RGB whatever the document: Hue/Saturation in float, Black and
// White in the document's depth.

// Counts its evaluations; otherwise the kind K.
template <class K>
class Counting : public K
{
public:
    // Like the class above, this returns its own type, so clones go on counting instead of falling
    // back to a plain K.
    Document::Scriptable* Clone() const override { return new Counting(*this); }
    void Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int level, ProgressData* progress,
               Document::Scriptable::tBufferMgr<PixelPlane>& buffers) const override
    {
        ++applied;
        K::Apply(src, dst, area, level, progress, buffers);
    }
    mutable int applied = 0;
};

// Full desaturation in range 0, the master range, turns any colour to grey, which the test can
// check without knowing the exact tone.
Adjustment* greyingHueSaturation()
{
    auto* a = new Counting<Document::Adjustment_HueSaturation>;
    a->params.ranges[0].saturation = -1.0f;
    return a;
}

// Grey by the nature of the kind; the red weight merely sets how bright reds turn out.
Adjustment* greyingBlackAndWhite()
{
    auto* a = new Counting<Document::Adjustment_BlackAndWhite>;
    a->params.red = 0.8f;
    return a;
}

// Checks the requested format first and then the composed document, for each pairing of kind and
// colour space.
TEST(AdjustmentSceneGraphTest, CmykAndLabGoThroughRgbUnderHueSaturationAndBlackAndWhite)
{
    const SmartPtr<CMM::cProfile> srgb = ManagerCMM_Profile()->Get(ManagerCMM_Profile()->ProfileName(ColorSpaceRGB));
    ASSERT_TRUE(srgb);
    struct Kind
    {
        const char* what;
        std::function<Adjustment*()> make;
        ChannelType working; // 0: the document's
    };
    const Kind kinds[]
        = {{"Hue/Saturation", greyingHueSaturation, TypeF32}, {"Black and White", greyingBlackAndWhite, 0}};
    struct Space
    {
        const char* what;
        ChannelSet channels;
        ChannelType type;
    };
    const Space spaces[] = {{"CMYK 8-bit", ChannelSet::standardChannels(ColorSpaceCMYK, true), TypeU8},
                            {"Lab 16-bit", ChannelSet::standardChannels(ColorSpaceLab, true), TypeU16}};
    for (const Kind& k : kinds)
        for (const Space& sp : spaces) {
            SCOPED_TRACE(std::string(k.what) + " " + sp.what);
            shared_ptr<Adjustment> kind(k.make());
            // The format the node converts to.
            ChannelSet set = sp.channels;
            ChannelType type = sp.type;
            SmartPtr<CMM::cProfile> profile;
            // A true result is expected in each pairing, as each has to leave its document's
            // colour space for RGB.
            EXPECT_TRUE(kind->MakeOriginDataFormat(set, type, profile));
            EXPECT_EQ(set, ChannelSet::standardChannels(ColorSpaceRGB, true));
            // Hue/Saturation must ask for float whatever the depth, while Black and White keeps
            // the depth of the document.
            EXPECT_EQ(type, k.working ? k.working : sp.type);
            EXPECT_EQ(profile.get(), srgb.get());

            OneLayerDocument one(sp.channels, sp.type, kind);
            const PixelPlane got = one.compose();
            const Image out = imageOf(got);
            const Spec& raster = one.doc.layers.front();
            // Alpha has to survive the conversion to the working format and back without any
            // change.
            EXPECT_EQ(out.ch.at(Alpha), raster.raw.at(Alpha));
            // Both kinds make grey here: neutral a and b in Lab, equal R, G and B once back in RGB.
            if (sp.channels.colorSpace() == ColorSpaceLab) {
                for (Channel c : {A, B})
                    for (double v : out.ch.at(c))
                        ASSERT_NEAR(v, 32768, 200) << int(c);
            }
            // A float RGB plane with the sRGB profile; copying into it converts from the
            // document's colour space, so one check for grey serves CMYK and Lab alike.
            PixelPlane rgb(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeF32, got.size(), srgb);
            copy(rgb, got, RectT<int>(got.size()), PointT<int>(0, 0));
            const Image back = imageOf(rgb);
            double spread = 0, range = 0;
            for (std::size_t i = 0; i < back.ch.at(Red).size(); ++i) {
                const double r = back.ch.at(Red)[i], g = back.ch.at(Green)[i], b = back.ch.at(Blue)[i];
                // Keeps the widest gap between the channels of any one pixel. The limit of 0.03 is
                // under 8 steps of 255.
                spread = std::max(spread, std::max(r, std::max(g, b)) - std::min(r, std::min(g, b)));
                // Guards the check above, since a result that is black throughout would have no
                // spread either.
                range = std::max(range, r);
            }
            EXPECT_LT(spread, 0.03);
            EXPECT_GT(range, 0.3); // not all black
        }
}

TEST(AdjustmentSceneGraphTest, ColourKindsKeepTheResultOfEqualParameters)
{
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    using HS = Counting<Document::Adjustment_HueSaturation>;
    using BW = Counting<Document::Adjustment_BlackAndWhite>;
    // Returns a factory that builds the shared base parameters and then applies the case's own
    // change. set is captured by value because the argument is a temporary that is gone when the
    // factory runs.
    const auto hs = [](const std::function<void(HS&)>& set) {
        return [set] {
            auto* a = new HS;
            a->params.ranges[Document::Adjustment_HueSaturation::Greens].hue = 0.5f;
            set(*a);
            return static_cast<Adjustment*>(a);
        };
    };
    const auto bw = [](const std::function<void(BW&)>& set) {
        return [set] {
            auto* a = new BW;
            a->params.blue = 0.1f;
            set(*a);
            return static_cast<Adjustment*>(a);
        };
    };
    struct Case
    {
        const char* what;
        std::function<Adjustment*()> before, after;
        bool recomputed;
    };
    // The tolerance case adds 5e-7 to a hue of 0.5. Float steps there are about 6e-8, so the
    // stored value really differs, yet the result must be kept. The angle and lightness cases move
    // by far more and must recompute.
    const Case cases[] = {
        {"Hue/Saturation equal", hs([](HS&) {}), hs([](HS&) {}), false},
        {"Hue/Saturation within 1e-6", hs([](HS&) {}),
         hs([](HS& a) { a.params.ranges[Document::Adjustment_HueSaturation::Greens].hue += 5e-7f; }), false},
        {"Hue/Saturation angle moved", hs([](HS&) {}),
         hs([](HS& a) { a.params.ranges[Document::Adjustment_HueSaturation::Greens].angles[1] += 0.05f; }), true},
        {"Hue/Saturation master lightness", hs([](HS&) {}), hs([](HS& a) { a.params.ranges[0].lightness = 0.1f; }),
         true},
        {"Black and White equal", bw([](BW&) {}), bw([](BW&) {}), false},
        {"Black and White tint", bw([](BW&) {}), bw([](BW& a) { a.params.tintSaturation = 0.3f; }), true},
        {"Black and White coloration", bw([](BW&) {}), bw([](BW& a) { a.params.coloration = 10; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both an integer and a float document are tried, as the adjustment runs on different
        // sample types.
        for (ChannelType type : {TypeU8, TypeF32}) {
            SCOPED_TRACE(OpTest::nameOf(type));
            OneLayerDocument one(rgba, type, shared_ptr<Adjustment>(c.before()));
            const PixelPlane first = one.compose();
            auto& node = static_cast<Document::Detail::cAdjustLayerSG&>(*one.doc.layers.back().node);
            Spec& adjust = one.doc.layers.back();
            auto* layer = static_cast<Document::AdjustLayer*>(adjust.layer->Clone());
            shared_ptr<Document::Layer> copyOfLayer(layer);
            layer->SetAdjustment(shared_ptr<Adjustment>(c.after()));
            // Taken from the layer, so the count is read on the object the node evaluates; the
            // layer keeps it alive.
            const Adjustment* after = layer->GetAdjustment().get();
            node.currentLayer = copyOfLayer;
            node.InitCache(PixelFormat(rgba, type), one.doc.size, {}, &node, PointT<int>(0, 0));
            // Receives what the node reports upwards; the test does not read it and looks at the
            // node's own level 0 instead.
            ChannelsDirty parent;
            node.CollectDirty(parent, true);
            EXPECT_EQ(!node.cache.levels()[0].dirty().channels.isEmpty(), c.recomputed);
            const PixelPlane second = one.compose();
            // The factories above make just these two types, so whatever is not HS can be cast to
            // BW without a check.
            const int applied = dynamic_cast<const HS*>(after) ? static_cast<const HS*>(after)->applied
                                                               : static_cast<const BW*>(after)->applied;
            // Holds in both directions: a kept result means no evaluation at all, a changed one at
            // least one.
            EXPECT_EQ(applied > 0, c.recomputed);
            if (!c.recomputed) {
                EXPECT_EQ(imageOf(second).ch, imageOf(first).ch);
            }
        }
    }
}

}  // namespace AdjustmentSceneGraphTestFile
} // namespace
} // namespace Nurvo::Test
