// The separable layer modes over two 24-megapixel RGBA 8-bit layers with noise in every channel
// and both alphas (every tile computed), run two ways (LayerComposition), at opacity 1 and 0.5:
//  - "<mode>/sse2" and "<mode>/scalar": the mode's operator on the four-operand engine once per
//    colour channel, in place, then the alpha union;
//  - "<mode>/composite": as the layer combiner runs every mode, the one-walk
//    DataProcessingComposite with two partner threads; "one-thread/<mode>" the same walk on the
//    calling thread alone.
//
// Printed as time relative to
//  - the Normal blend run per channel in the same run ("modes24mp/opacity*/normal"; the goal for
//    every mode is 1.5 at most);
//  - Normal as the combiner runs Normal, the composite with two partner threads
//    ("normal-composite"), and without them ("one-thread/normal"): the composites of the modes
//    against Normal's, the same walk over the same bytes;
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

void add(const std::string& name, Factory make, bool composite, int partners, float opacity, bool scalar)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
        Nurvo::Bench::timeLayerComposition(s, make, composite, partners, opacity, scalar);
    })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

const bool kRegistered = [] {
    for (const float opacity : {1.0f, 0.5f}) {
        const std::string group = std::string("modes24mp/opacity") + (opacity == 1.0f ? "1" : "0.5") + "/";
        // Two groups over the same benchmarks: keyed with and without the closing slash.
        Nurvo::Bench::setReference(group, group + "normal");
        Nurvo::Bench::setReference(group.substr(0, group.size() - 1), group + "normal-composite");
        const std::string alone = group + "one-thread/";
        Nurvo::Bench::setReference(alone, alone + "normal");
        add(group + "normal", GetDataProcessing_blend, false, 0, opacity, false);
        add(group + "normal-composite", GetDataProcessing_blend, true, 2, opacity, false);
        add(alone + "normal", GetDataProcessing_blend, true, 0, opacity, false);
        for (const auto& mode : kModes) {
            Nurvo::Bench::setReference(group + mode.name + "/", group + mode.name + "/scalar");
            add(group + mode.name + "/sse2", mode.make, false, 0, opacity, false);
            add(group + mode.name + "/scalar", mode.make, false, 0, opacity, true);
            add(group + mode.name + "/composite", mode.make, true, 2, opacity, false);
            add(alone + mode.name, mode.make, true, 0, opacity, false);
        }
    }
    return true;
}();

} // namespace
