// The member tables of the modes with SSE2 combiners: each combiner through its Eval, and as the
// rule the scalar road of the mode's operator (its element function over the piece, the road that
// the scalar switch forces). Only the one-call kernel thunks are instantiated per member; the
// modes' functors need not be complete for that, so no mode's element function is compiled here.
#include "CombinerKernelHarness.h"
#include "KernelMembers_impl.h"

#include "datastorage/blend/CombinerFactory.h"
#include "datastorage/simd/Combiner.h"

#include <memory>
#include <string>

namespace CombinerKernelHarness {

namespace {

namespace Simd = Nurvo::DataStorage::Simd;
using Simd::InstructionSetSse2;

// The combiners of mode Fn: Thunks<R, X1, X2, A2>::kernel runs Combiner<Sse2, Fn, void, R, X1, X1,
// X2, A2>.
template <template <Simd::eInstructionSet> class Fn>
struct CombinersOf
{
    template <class R, class X1, class X2, class A2>
    struct Thunks
    {
        static void kernel(const KernelSize& z, const Setting& p, void* d, const void* const* s)
        {
            Simd::Combiner<InstructionSetSse2, Fn<InstructionSetSse2>, void, R, X1, X1, X2, A2>::Eval(
                z, p.k.as<float>(), p.inverted, out<R>(d), in<X1>(s, 0), in<X1>(s, 1), in<X2>(s, 2), in<A2>(s, 3));
        }
    };
};

template <template <Simd::eInstructionSet> class Fn>
std::vector<Thunk> kernelsOfMode()
{
    return kernelsOf<CombinersOf<Fn>::template Thunks, 4>();
}

struct Mode
{
    const char* name;
    Factory make;
    std::vector<Thunk> (*kernels)();
};

// The modes that have SSE2 combiners. A mode joins by one line.
const Mode kModes[] = {
    {"darken", &DS::GetDataProcessing_darken, &kernelsOfMode<Simd::DarkenFn>},
    {"multiply", &DS::GetDataProcessing_multiply, &kernelsOfMode<Simd::MultiplyFn>},
    {"lighten", &DS::GetDataProcessing_lighten, &kernelsOfMode<Simd::LightenFn>},
    {"screen", &DS::GetDataProcessing_screen, &kernelsOfMode<Simd::ScreenFn>},
    {"colorburn", &DS::GetDataProcessing_color_burn, &kernelsOfMode<Simd::ColorBurnFn>},
    {"colordodge", &DS::GetDataProcessing_color_dodge, &kernelsOfMode<Simd::ColorDodgeFn>},
    {"lineardodge", &DS::GetDataProcessing_plus, &kernelsOfMode<Simd::PlusFn>},
    {"overlay", &DS::GetDataProcessing_overlay, &kernelsOfMode<Simd::OverlayFn>},
    {"soft_light", &DS::GetDataProcessing_soft_light, &kernelsOfMode<Simd::SoftLightFn>},
    {"hard_light", &DS::GetDataProcessing_hard_light, &kernelsOfMode<Simd::HardLightFn>},
    {"difference", &DS::GetDataProcessing_difference, &kernelsOfMode<Simd::DifferenceFn>},
    {"exclusion", &DS::GetDataProcessing_exclusion, &kernelsOfMode<Simd::ExclusionFn>},
    {"subtract", &DS::GetDataProcessing_subtract, &kernelsOfMode<Simd::SubtractFn>},
    {"divide", &DS::GetDataProcessing_divide, &kernelsOfMode<Simd::DivideFn>},
};

ModeHarness harnessOf(const Mode& mode)
{
    ModeHarness harness{mode.name, mode.make, membersOf(mode.name, 4, mode.kernels(), {}, &normalBlend)};
    for (Member& m : harness.members) {
        const Nurvo::SmartPtr<DS::BaseDataProcessing> op = operatorOf(harness, m);
        EXPECT_TRUE(op) << m.name;
        m.rule = [op](const KernelSize& size, const Setting& p, void* d, const void* const* s) {
            // The opacities of the tables lie in 0..1, which the operator keeps as given.
            op->setOpacity(p.k.as<float>());
            op->inverted = p.inverted;
            const ForceScalar scalar(true);
            op->process4(d, s[0], s[1], s[2], s[3], &size, 0);
        };
    }
    return harness;
}

} // namespace

std::vector<std::string> combinerModeNames()
{
    std::vector<std::string> names;
    for (const Mode& m : kModes)
        names.push_back(m.name);
    return names;
}

const ModeHarness* combinerMode(const std::string& name)
{
    // Built on first use, inside a test: the operators are made then, not before main.
    static std::vector<std::unique_ptr<ModeHarness>> built(std::size(kModes));
    for (std::size_t i = 0; i < std::size(kModes); ++i)
        if (name == kModes[i].name) {
            if (!built[i])
                built[i] = std::make_unique<ModeHarness>(harnessOf(kModes[i]));
            return built[i].get();
        }
    return nullptr;
}

} // namespace CombinerKernelHarness
