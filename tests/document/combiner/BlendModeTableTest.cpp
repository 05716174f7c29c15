// The mode table as the compose functions and plane blending read it: with recording operators
// filled into the fourteen mode entries, which factory runs over which destination, with which
// invert flag and which sample types.

#include "document/combiner/ApplyCombinerFunction.h"
#include "document/combiner/BlendModeTable.h"
#include "document/combiner/LayerCombiner.h"

#include "document/combiner/CompositingTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace CompositingTest;
using Nurvo::Document::BlendModeFactory;
using Nurvo::Document::BlendModeTable;
using Nurvo::Document::LayerCombiner;

namespace {

using Mode = LayerCombiner::eMode;

// An operator that computes nothing and remembers whether it ran and with which invert flag.
class RecordingOp : public BaseDataProcessing
{
public:
    // The types are kept in the order the factory receives them: result, then colour and alpha of
    // the destination, then colour and alpha of the layer.
    explicit RecordingOp(const std::array<int, 5>& t) : types(t) {}

    ChannelType argumentType(int index) const override { return index >= 0 && index < 5 ? types[std::size_t(index)] : 0; }
    // Asking for processing whatever the tile holds keeps uniform tiles from being settled without
    // process4, which would leave ran false.
    int checkMonotone4(const void*, const void*, const void*, const void*) const override { return TileProcess; }
    void process4(void*, const void*, const void*, const void*, const void*, const SizeT<int>*, int) const override
    {
        ran = true;
        // The flag is captured during the run rather than read afterwards, because it is set on
        // the operator only after the factory has returned it. The members are mutable since
        // process4 is const.
        invertedWhenRun = inverted;
    }

    std::array<int, 5> types;
    mutable bool ran = false;
    mutable bool invertedWhenRun = false;
};

struct Made
{
    // The mode whose entry was called, which over CMYK data may differ from the mode that was
    // asked for.
    Mode factory;
    // This reference keeps the operator alive after the blend has let go of its own, so the test
    // can still read what was recorded.
    SmartPtr<RecordingOp> op;
};
// The recorders are plain functions with nowhere to keep state, so their results go into this
// global. It has to be empty before a call whose operators are to be counted.
std::vector<Made> g_made;

// Each mode gets its own instance, and so its own address in the table; that is how a recorded
// operator tells which entry produced it.
template <Mode M>
SmartPtr<BaseDataProcessing> recordingFactory(int r, int x1, int a1, int x2, int a2)
{
    SmartPtr<RecordingOp> op(new RecordingOp({r, x1, a1, x2, a2}));
    g_made.push_back({M, op});
    // A second owner is made from the raw pointer of the first, which relies on the reference
    // count living in the object itself.
    return SmartPtr<BaseDataProcessing>(op.get());
}

// The two guard classes below walk this list by index and pair element i with the i-th saved
// factory, so its order must stay fixed while one of them is alive.
const std::pair<Mode, BlendModeFactory> kRecorders[] = {
    {LayerCombiner::Darken, &recordingFactory<LayerCombiner::Darken>},
    {LayerCombiner::Multiply, &recordingFactory<LayerCombiner::Multiply>},
    {LayerCombiner::ColorBurn, &recordingFactory<LayerCombiner::ColorBurn>},
    {LayerCombiner::Lighten, &recordingFactory<LayerCombiner::Lighten>},
    {LayerCombiner::Screen, &recordingFactory<LayerCombiner::Screen>},
    {LayerCombiner::ColorDodge, &recordingFactory<LayerCombiner::ColorDodge>},
    {LayerCombiner::LinearDodge, &recordingFactory<LayerCombiner::LinearDodge>},
    {LayerCombiner::Overlay, &recordingFactory<LayerCombiner::Overlay>},
    {LayerCombiner::SoftLight, &recordingFactory<LayerCombiner::SoftLight>},
    {LayerCombiner::HardLight, &recordingFactory<LayerCombiner::HardLight>},
    {LayerCombiner::Difference, &recordingFactory<LayerCombiner::Difference>},
    {LayerCombiner::Exclusion, &recordingFactory<LayerCombiner::Exclusion>},
    {LayerCombiner::Subtract, &recordingFactory<LayerCombiner::Subtract>},
    {LayerCombiner::Divide, &recordingFactory<LayerCombiner::Divide>},
};

// Fills the mode entries with the recorders for its life, then puts back what they held.
class RecordersInTable
{
public:
    RecordersInTable()
    {
        for (const auto& [mode, factory] : kRecorders)
            m_previous.push_back(BlendModeTable::SetFactory(mode, factory));
    }
    ~RecordersInTable()
    {
        // Index i matches because the constructor pushed the previous factories in the order of
        // kRecorders.
        for (std::size_t i = 0; i < m_previous.size(); ++i)
            BlendModeTable::SetFactory(kRecorders[i].first, m_previous[i]);
        // The list is global and would otherwise hand this test's operators on to the next one;
        // EmptyEntriesComposeAsNormal expects to find it empty.
        g_made.clear();
    }

private:
    std::vector<BlendModeFactory> m_previous;
};

// Empties the mode entries for its life (the mode operators fill theirs as they arrive), then puts
// back what they held.
class EmptyModeEntries
{
public:
    EmptyModeEntries()
    {
        for (const auto& entry : kRecorders)
            m_previous.push_back(BlendModeTable::SetFactory(entry.first, nullptr));
    }
    ~EmptyModeEntries()
    {
        for (std::size_t i = 0; i < m_previous.size(); ++i)
            BlendModeTable::SetFactory(kRecorders[i].first, m_previous[i]);
    }

private:
    std::vector<BlendModeFactory> m_previous;
};

// What a mode runs over CMYK data: the factory, and the invert flag for the compose functions and
// for plane blending.
struct CmykRule
{
    Mode mode;
    Mode factory;
    bool invertCompose;
    bool invertPlane;
};
const CmykRule kCmykRules[] = {
    {LayerCombiner::Darken, LayerCombiner::Lighten, false, false},
    {LayerCombiner::Multiply, LayerCombiner::Screen, false, false},
    {LayerCombiner::ColorBurn, LayerCombiner::ColorDodge, false, false},
    {LayerCombiner::Lighten, LayerCombiner::Darken, false, false},
    {LayerCombiner::Screen, LayerCombiner::Multiply, false, false},
    {LayerCombiner::ColorDodge, LayerCombiner::ColorBurn, false, false},
    {LayerCombiner::LinearDodge, LayerCombiner::LinearDodge, true, true},
    {LayerCombiner::Overlay, LayerCombiner::Overlay, false, false},
    {LayerCombiner::SoftLight, LayerCombiner::SoftLight, false, false},
    {LayerCombiner::HardLight, LayerCombiner::HardLight, false, false},
    {LayerCombiner::Difference, LayerCombiner::Difference, true, false},
    {LayerCombiner::Exclusion, LayerCombiner::Exclusion, true, false},
    {LayerCombiner::Subtract, LayerCombiner::Subtract, true, false},
    {LayerCombiner::Divide, LayerCombiner::Divide, true, false},
};

TEST(BlendModeTableTest, ModesPickTheirFactoryAndInvertFlagByTheDestinationsChannels)
{
    // The recorders must be in the table before the first blend and stay there through all
    // combinations, since the table is consulted while a blend runs.
    const RecordersInTable recorders;
    // The compose functions decide CMYK from all of dst's channels, plane blending from the
    // channels it blends.
    struct Destination
    {
        const char* name;
        ChannelSet ids;
        ChannelSet composeChannels;
        bool composeCmyk;
        ChannelSet planeChannels;
        bool planeCmyk;
    };
    // The last two rows separate the two decisions. Red beside Cyan stops the compose functions
    // from seeing CMYK, while plane blending is handed Cyan alone and does see it. With UserType0
    // as the only blended channel it is the other way round.
    const Destination destinations[] = {
        {"RGB", {Red, Green, Blue, Alpha}, {Red, Green, Blue, Alpha}, false, {Red, Green, Blue, Alpha}, false},
        {"CMYK", {Cyan, Magenta, Yellow, Black, Alpha}, {Cyan, Alpha}, true, {Cyan, Magenta, Yellow, Black}, true},
        {"CMY without Black", {Cyan, Magenta, Yellow, Alpha}, {Cyan, Magenta, Yellow}, true, {Magenta, Alpha}, true},
        {"Cyan beside Red", {Red, Cyan, Alpha}, {Red, Cyan}, false, {Cyan}, true},
        {"CMYK, user channel blended", {Cyan, Magenta, Yellow, Black, Alpha, UserType0}, {Black}, true, {UserType0},
         false},
    };
    // Destination 16-bit, layer 8-bit, coverage float: every factory gets (R, X1, A1, X2, A2).
    const std::array<int, 5> wantTypes = {TypeU16, TypeU16, TypeU16, TypeU8, TypeF32};
    std::mt19937 rng(3);
    const RawChannel coverage = randomChannel(TypeF32, 64, 64, rng);
    tRegion<int> region;
    // The region is a single 64 x 64 tile, enough for the operator to run and small enough to
    // repeat for 5 destinations, 14 modes and 2 paths.
    region.Include(RectT<int>(0, 0, 64, 64));
    for (const Destination& d : destinations)
        for (const CmykRule& rule : kCmykRules)
            for (bool plane : {false, true}) {
                SCOPED_TRACE(std::string(d.name) + " mode " + std::to_string(rule.mode) + (plane ? " plane" : " compose"));
                const LayerPlane dst = randomPlane(d.ids, TypeU16, 64, 64, rng);
                const LayerPlane src = randomPlane(d.ids, TypeU8, 64, 64, rng);
                PixelPlane target = dst.plane;
                // Operators of the previous combination must go, or the count and the index 0
                // below would refer to them.
                g_made.clear();
                if (plane) {
                    Nurvo::Document::Helpers::ApplyCombinerFunction(target, region, src.plane, d.planeChannels,
                                                                    &coverage.channel, {0, 0}, {0, 0}, 0.5f,
                                                                    rule.mode, true, 0);
                } else {
                    LayerCombiner combiner;
                    combiner.SetMode(rule.mode);
                    combiner.SetOpacityCoeff(0.5f);
                    combiner.Apply(target, region, src.plane, {0, 0}, d.composeChannels, &coverage.channel, false);
                }
                const bool cmyk = plane ? d.planeCmyk : d.composeCmyk;
                // One operator serves all the blended channels, however many there are. The check
                // is fatal because the lines below read element 0.
                ASSERT_EQ(g_made.size(), 1u);
                // Over anything but CMYK the mode's own entry must be the one used; the substitute
                // applies only where the path in question decided for CMYK.
                EXPECT_EQ(g_made[0].factory, cmyk ? rule.factory : rule.mode);
                EXPECT_EQ(g_made[0].op->types, wantTypes);
                EXPECT_TRUE(g_made[0].op->ran);
                EXPECT_EQ(g_made[0].op->invertedWhenRun, cmyk && (plane ? rule.invertPlane : rule.invertCompose));
                // 0.5 is exact in binary, so the opacity can be compared without a tolerance.
                EXPECT_EQ(g_made[0].op->opacity, 0.5f);
            }
}

// SetMode stores the table's compose function; Apply runs it at the combiner's opacity, and
// Pass Through composes nothing.
TEST(LayerCombinerDispatchTest, SetModeStoresTheComposeFunctionOfTheTable)
{
    using Nurvo::Document::ComposeFunction;
    enum Result { Untouched, AsNormal, AsDissolve };
    struct Case
    {
        const char* name;
        int start;
        int set;
        ComposeFunction compose;
        Result result;
    };
    // For Darken the stored function is ComposeDarken even though its table entry is empty; the
    // fallback to Normal happens only when it runs. An unlisted number stores ComposeNormal
    // straight away.
    const Case cases[] = {
        {"current mode", 2, 2, &Nurvo::Document::ComposeNormal, AsNormal},
        {"pass through", 2, 1, nullptr, Untouched},
        {"pass through again", 1, 1, nullptr, Untouched},
        {"unlisted", 2, 5, &Nurvo::Document::ComposeNormal, AsNormal},
        {"unlisted after pass through", 1, 5, &Nurvo::Document::ComposeNormal, AsNormal},
        {"dissolve", 2, 3, &Nurvo::Document::ComposeDissolve, AsDissolve},
        {"darken, entry empty", 2, 10, &Nurvo::Document::ComposeDarken, AsNormal},
        {"back to normal", 10, 2, &Nurvo::Document::ComposeNormal, AsNormal},
    };
    // Without this guard a registered Darken operator would run and the result would no longer
    // equal Normal.
    const EmptyModeEntries empty;
    std::mt19937 rng(8);
    const ChannelSet rgba{Red, Green, Blue, Alpha};
    const LayerPlane dst = randomPlane(rgba, TypeU8, 100, 70, rng);
    const LayerPlane src = randomPlane(rgba, TypeU8, 100, 70, rng);
    const DataChannel& coverage = *src.plane.channelReadOnly(Alpha);
    tRegion<int> region;
    region.Include(RectT<int>(10, 5, 90, 70));
    // The reference calls the compose functions directly, with the same operands and opacity as
    // the combiner. For Untouched neither branch runs and the copy keeps the destination's bytes.
    auto expected = [&](Result result) {
        PixelPlane out = dst.plane;
        if (result == AsNormal)
            Nurvo::Document::ComposeNormal(out, region, src.plane, {0, 0}, rgba, &coverage, 0.6f, false);
        else if (result == AsDissolve)
            Nurvo::Document::ComposeDissolve(out, region, src.plane, {0, 0}, rgba, &coverage, 0.6f, false);
        return allBytes(out);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerCombiner combiner;
        combiner.SetMode(Mode(c.start));
        // The opacity is set between the two mode changes, so the second SetMode has to leave it
        // alone for the result to match the reference at 0.6.
        combiner.SetOpacityCoeff(0.6f);
        combiner.SetMode(Mode(c.set));
        // The mode is reported as it was set, even for the unlisted 5, although the function
        // stored for it is that of Normal.
        EXPECT_EQ(int(combiner.Mode()), c.set);
        EXPECT_EQ(combiner.Compose(), c.compose);
        EXPECT_EQ(LayerCombiner(combiner).Compose(), c.compose);
        PixelPlane out = dst.plane;
        combiner.Apply(out, region, src.plane, {0, 0}, rgba, &coverage, false);
        EXPECT_EQ(allBytes(out), expected(c.result));
    }
    // If Normal changed nothing here, the comparisons in the loop could not tell it from Pass
    // Through.
    EXPECT_NE(expected(AsNormal), expected(Untouched));
}

// An empty entry composes as Normal; so does the CMYK substitute's empty entry, while the entry
// itself is filled.
TEST(BlendModeTableTest, EmptyEntriesComposeAsNormal)
{
    const EmptyModeEntries empty;
    std::mt19937 rng(4);
    const ChannelSet cmyka{Cyan, Magenta, Yellow, Black, Alpha};
    const LayerPlane dst = randomPlane(cmyka, TypeU8, 100, 70, rng);
    const LayerPlane src = randomPlane(cmyka, TypeU8, 100, 70, rng);
    const RawChannel coverage = randomChannel(TypeU8, 100, 70, rng);
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, 100, 70));
    // Each call starts from a fresh copy of the destination with a new combiner, so the results
    // differ by the mode alone.
    auto compose = [&](int mode) {
        PixelPlane out = dst.plane;
        LayerCombiner combiner;
        combiner.SetMode(Mode(mode));
        combiner.SetOpacityCoeff(0.6f);
        combiner.Apply(out, region, src.plane, {0, 0}, cmyka, &coverage.channel, false);
        return allBytes(out);
    };
    const auto normal = compose(LayerCombiner::Normal);
    EXPECT_NE(normal, allBytes(dst.plane));
    // 10 is Darken, whose entry is emptied above, and 5 is a number the table does not list; both
    // paths must end in the same bytes as Normal.
    for (int mode : {10, 23, 43, 5, 99})
        EXPECT_EQ(compose(mode), normal) << mode;

    // Darken filled, Lighten (its CMYK substitute) empty: Normal over CMYK.
    const BlendModeFactory previous = BlendModeTable::SetFactory(LayerCombiner::Darken, &recordingFactory<LayerCombiner::Darken>);
    // The destination is CMYK, so Darken looks to the entry of Lighten, which is still empty.
    // Falling back to Darken's own filled entry would be wrong, as it works on light values.
    EXPECT_EQ(compose(LayerCombiner::Darken), normal);
    // The recorder computes nothing, so the bytes alone would not show clearly what went wrong; an
    // empty list proves that it was never asked for an operator.
    EXPECT_TRUE(g_made.empty());
    // This puts back the empty state the guard left, and the guard's destructor then restores the
    // original factory.
    BlendModeTable::SetFactory(LayerCombiner::Darken, previous);

    // Only the mode operators' entries take factories.
    for (Mode refused : {LayerCombiner::PassThrough, LayerCombiner::Dissolve, Mode(5)}) {
        // A null return alone could also mean that the entry had been empty before, so the next
        // line checks that nothing was stored. With nothing stored, there is nothing to restore.
        EXPECT_EQ(BlendModeTable::SetFactory(refused, &recordingFactory<LayerCombiner::Darken>), nullptr);
        EXPECT_EQ(BlendModeTable::Factory(refused), nullptr);
    }
}

} // namespace
