// Worked values of Overlay, Soft Light and Hard Light, bit for bit on both roads: each element
// alone (a 1 x 1 piece, the scalar road) and in one lane of a 16-element piece whose other lanes
// are opaque (the SSE2 combiner). The ties of the case tests and the negative float bottoms whose
// square root a lane forms but does not select are among them.

#include "datastorage/blend/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace CombinerTest;

namespace {

constexpr Types kU8ToU16{TypeU16, TypeU8, TypeU8, TypeU8};
constexpr Types kU8ToF32{TypeF32, TypeU8, TypeU8, TypeU8};

TEST(ContrastModesValuesTest, SoftLight)
{
    const double justBelowQuarter = double(Nurvo::DataStorage::Detail::bitCast<float>(0x3E7FFFFFu));
    const Case cases[] = {
        {&kSoftLight, kU8, 128, 255, 0, 255, 1.0f, false, 64},
        {&kSoftLight, kU8, 128, 255, 255, 255, 1.0f, false, 181},
        {&kSoftLight, kU8, 128, 255, 128, 255, 1.0f, false, 128},
        {&kSoftLight, kU8, 128, 255, 127, 255, 1.0f, false, 128},
        {&kSoftLight, kU8, 32, 255, 255, 255, 1.0f, false, 88},
        // Either side of the knee: the square root at 64, the cubic at 63 and 16.
        {&kSoftLight, kU8, 64, 255, 255, 255, 1.0f, false, 128},
        {&kSoftLight, kU8, 63, 255, 255, 255, 1.0f, false, 127},
        {&kSoftLight, kU8, 16, 255, 255, 255, 1.0f, false, 53},
        {&kSoftLight, kU8, 16, 255, 255, 255, 1.0f, true, 31},
        {&kSoftLight, kU8, 128, 255, 192, 128, 1.0f, false, 141},
        {&kSoftLight, kU8, 128, 255, 192, 128, 1.0f, true, 144},
        {&kSoftLight, kU8, 200, 128, 50, 200, 1.0f, false, 123},
        {&kSoftLight, kU8, 200, 128, 50, 200, 1.0f, true, 117},
        {&kSoftLight, kU8, 200, 128, 50, 200, 0.5f, false, 151},
        {&kSoftLight, kU8, 128, 255, 0, 255, 0.5f, false, 96},
        {&kSoftLight, kU8, 128, 255, 255, 255, 0.5f, false, 154},
        {&kSoftLight, kU8, 128, 255, 0, 255, 1.0f, true, 75},
        {&kSoftLight, kU16, 32768, 65535, 65535, 65535, 1.0f, false, 46341},
        {&kSoftLight, kU16, 8192, 65535, 65535, 65535, 1.0f, false, 22528},
        {&kSoftLight, kU16, 8192, 65535, 49152, 65535, 1.0f, false, 15360},
        {&kSoftLight, kU16, 8192, 65535, 16384, 65535, 1.0f, false, 4608},
        {&kSoftLight, kU16, 8192, 65535, 65535, 65535, 1.0f, true, 15360},
        {&kSoftLight, kU8ToU16, 64, 255, 255, 255, 1.0f, false, 32832},
        {&kSoftLight, kF32, 0.5, 1, 1, 1, 1.0f, false, double(0.70710677f)},
        {&kSoftLight, kF32, 0.0625, 1, 1, 1, 1.0f, false, 0.20703125},
        {&kSoftLight, kF32, 0.5, 1, 0.75, 1, 1.0f, false, double(0.60355341f)},
        {&kSoftLight, kF32, 0.5, 0.5, 0.75, 0.5, 1.0f, false, double(0.61785114f)},
        {&kSoftLight, kF32, justBelowQuarter, 1, 0.8, 1, 1.0f, false, double(0.39999998f)},
        {&kSoftLight, kF32, 0.25, 1, 0.8, 1, 1.0f, false, 0.4},
        {&kSoftLight, kU8ToF32, 128, 255, 64, 255, 1.0f, true, double(0.398528099f)},
        // A top colour of exactly one half takes the darkening case, whose term is 0: the bottom stays.
        {&kSoftLight, kF32, 0.3, 1, 0.5, 1, 1.0f, false, 0.3},
        {&kSoftLight, {TypeU16, TypeF32, TypeF32, TypeF32}, 0.3, 1, 0.5, 1, 1.0f, false, 19660},
        // Negative bottoms: the root is formed in the lane but not selected. At ab = 0 the
        // cubic's factor K is 0 (a strict test would take the root, a NaN, and give 1).
        {&kSoftLight, kF32, -0.5, 0, 0.75, 1, 1.0f, false, 0.75},
        {&kSoftLight, kF32, -0.5, 1, 0.2, 1, 1.0f, false, double(-0.049999982f)},
        {&kSoftLight, kF32, -0.5, 0.5, 0.8, 1, 1.0f, false, double(-1.8000001f)},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(ContrastModesValuesTest, OverlayAndHardLight)
{
    const Types f32TopOverU8{TypeU8, TypeU8, TypeF32, TypeU8};
    const Case cases[] = {
        {&kOverlay, kU8, 64, 255, 200, 255, 1.0f, false, 100},
        {&kHardLight, kU8, 64, 255, 200, 255, 1.0f, false, 173},
        {&kOverlay, kU8, 200, 255, 64, 255, 1.0f, false, 173},
        {&kHardLight, kU8, 200, 255, 64, 255, 1.0f, false, 100},
        {&kOverlay, kU8, 127, 255, 255, 255, 1.0f, false, 254},
        {&kOverlay, kU8, 128, 255, 0, 255, 1.0f, false, 1},
        {&kOverlay, kU8, 100, 255, 200, 255, 1.0f, false, 157},
        {&kOverlay, kU8ToF32, 100, 255, 200, 255, 1.0f, false, double(0.615148127f)},
        {&kHardLight, kU8, 30, 255, 220, 255, 1.0f, false, 193},
        {&kHardLight, kU8, 220, 255, 30, 255, 1.0f, false, 52},
        {&kOverlay, kF32, 0.25, 1, 0.75, 1, 1.0f, false, 0.375},
        {&kHardLight, kF32, 0.25, 1, 0.75, 1, 1.0f, false, 0.625},
        // Partial alphas and opacity, where the grouping of the term shows.
        {&kOverlay, kU8, 200, 128, 100, 255, 1.0f, false, 144},
        {&kOverlay, kU8ToF32, 200, 255, 100, 128, 1.0f, false, double(0.760962367f)},
        {&kOverlay, kU8ToF32, 100, 255, 200, 255, 0.5f, false, double(0.503652513f)},
        {&kHardLight, kU8, 100, 128, 200, 128, 1.0f, false, 163},
        {&kHardLight, kU8, 64, 255, 255, 255, 0.5f, false, 160},
        {&kHardLight, kU8ToU16, 128, 255, 64, 255, 1.0f, false, 16513},
        {&kHardLight, kU8ToU16, 128, 255, 64, 255, 1.0f, true, 16512},
        // The tie 2 * sC = as (Hard Light) or 2 * bC = ab (Overlay) takes the multiply form, as
        // Cs <= 1/2 and Cb <= 1/2 do: exactly 0.1, where the screen form gives 0.100000024.
        {&kHardLight, kF32, 0.1, 1, 0.5, 1, 1.0f, false, double(0.1f)},
        {&kOverlay, kF32, 0.5, 1, 0.1, 1, 1.0f, false, double(0.1f)},
        {&kHardLight, f32TopOverU8, 1, 120, 0.5, 34, 1.0f, false, 17},
        {&kHardLight, f32TopOverU8, 100, 255, 0.5, 255, 1.0f, false, 100},
    };
    expectCases(std::begin(cases), std::end(cases));
}

} // namespace
