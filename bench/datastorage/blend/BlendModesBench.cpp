// The separable layer modes over two 24-megapixel RGBA 8-bit layers with noise in every channel
// and both alphas (every tile computed), run as the layer combiner runs a mode: the mode's
// operator on the four-operand engine once per colour channel, in place, then the alpha union
// (LayerComposition). Opacity 1 and 0.5.
//
// Printed as time relative to
//  - the Normal blend run the same way in the same run ("modes24mp/opacity*/normal"; the goal for
//    the modes with SSE2 combiners is 1.5 at most, 3 for Color Burn, Color Dodge, Soft Light
//    and Divide);
//  - Normal as the combiner runs Normal, the fused DataProcessingComposite with two partner
//    threads ("normal-composite"), without a goal;
//  - the mode's own forced-scalar road ("<mode>/scalar").
#include "common/BenchRatio.h"
#include "common/LayerComposition.h"

#include "datastorage/blend/CombinerFactory.h"
#include "datastorage/operators/BlendFactory.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Nurvo::DataStorage;

namespace {

using Factory = Nurvo::Bench::LayerOperatorFactory;

// The modes measured; a later mode joins by one line.
const struct
{
    const char* name;
    Factory make;
} kModes[] = {
    {"darken", GetDataProcessing_darken},
    {"multiply", GetDataProcessing_multiply},
    {"lighten", GetDataProcessing_lighten},
    {"screen", GetDataProcessing_screen},
    {"color_burn", GetDataProcessing_color_burn},
    {"color_dodge", GetDataProcessing_color_dodge},
    {"linear_dodge", GetDataProcessing_plus},
    {"overlay", GetDataProcessing_overlay},
    {"soft_light", GetDataProcessing_soft_light},
    {"hard_light", GetDataProcessing_hard_light},
    {"difference", GetDataProcessing_difference},
    {"exclusion", GetDataProcessing_exclusion},
    {"subtract", GetDataProcessing_subtract},
    {"divide", GetDataProcessing_divide},
};

void add(const std::string& name, Factory make, bool composite, float opacity, bool scalar)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { Nurvo::Bench::timeLayerComposition(s, make, composite, composite ? 2 : 0, opacity, scalar); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

const bool kRegistered = [] {
    for (const float opacity : {1.0f, 0.5f}) {
        const std::string group = std::string("modes24mp/opacity") + (opacity == 1.0f ? "1" : "0.5") + "/";
        // Two groups over the same benchmarks: keyed with and without the closing slash.
        Nurvo::Bench::setReference(group, group + "normal");
        Nurvo::Bench::setReference(group.substr(0, group.size() - 1), group + "normal-composite");
        add(group + "normal", GetDataProcessing_blend, false, opacity, false);
        add(group + "normal-composite", GetDataProcessing_blend, true, opacity, false);
        for (const auto& mode : kModes) {
            Nurvo::Bench::setReference(group + mode.name + "/", group + mode.name + "/scalar");
            add(group + mode.name + "/sse2", mode.make, false, opacity, false);
            add(group + mode.name + "/scalar", mode.make, false, opacity, true);
        }
    }
    return true;
}();

} // namespace
