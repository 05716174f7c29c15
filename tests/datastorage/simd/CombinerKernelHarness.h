#pragma once

// The parity harness of the SSE2 layer-mode combiners: each check runs one mode's kernels against
// the scalar element function of its operator, bit for bit, over every member. The checks are
// compiled once (CombinerKernelHarness.cpp) and run over a mode's member table
// (CombinerKernelMembers.cpp), whose kernel thunks are the only code instantiated per member.

#include "KernelTestSupport.h"

#include "base/SmartPtr.h"
#include "datastorage/operators/BaseDataProcessing.h"

#include <string>
#include <vector>

namespace CombinerKernelHarness {

using namespace KernelTest;
namespace DS = Nurvo::DataStorage;

using Factory = Nurvo::SmartPtr<DS::BaseDataProcessing> (*)(int, int, int, int, int);

// A mode: its name, its operators' factory and its 81 combiners Combiner<Sse2, Fn, void, R, X1,
// X1, X2, A2> (sources x1, a1, x2, a2; Setting::k is the opacity, a float).
struct ModeHarness
{
    const char* name;
    Factory make;
    Members members;
};

// A new operator of the mode for the member's types, from the mode's factory.
Nurvo::SmartPtr<DS::BaseDataProcessing> operatorOf(const ModeHarness& mode, const Member& m);

// The all-8-bit member over every colour pair, each alpha from {0, 1, 128, 255}, every opacity
// of the table and both settings of `inverted`.
void eightBitMemberOverEveryColourPair(const ModeHarness& mode);
// Every other member on seeded operand sets, special floats and out-of-range alphas included.
void everyMemberOnSampledOperands(const ModeHarness& mode);
// Widths 1 to 100 and the engine's piece shapes, every placement: nothing outside the piece is
// written (guard bytes, the gaps between rows), and the end of a row is the element function's.
void everyMemberOverShapesAndPlacements(const ModeHarness& mode);
// The operators composite in place: the result is the bottom colour itself.
void inPlaceOverTheBottomColour(const ModeHarness& mode);
// process4 of every member on widths 16, 32 and 48 over several rows and on a whole tile as one
// run: the SSE2 road gives the bytes of the forced-scalar road.
void processMatchesTheForcedScalarRoad(const ModeHarness& mode);
// Sixteen union alphas of 0 in every step (both alphas 0, or float alphas whose union rounds to
// 0): the bottom colour is stored as the element function passes it, and the top colour, in a
// page that may not be read, is not touched.
void transparentStepDoesNotReadTheTopColour(const ModeHarness& mode);

// One element of a member: the case's operands in lane `lane` of a step whose other lanes hold an
// opaque filler (so the step is never wholly transparent), through the kernel, and alone through
// the element function; both must give `want`.
struct Worked
{
    const char* mode;
    DS::ChannelType r, x1, x2, a2;
    double cb, ab, cs, as;
    float opacity;
    bool inverted;
    double want;
};

// Whether the mode has a member of the case's types; that member is checked.
bool workedCase(const ModeHarness& mode, const Worked& c);

// The modes with SSE2 combiners (CombinerKernelMembers.cpp), and one of them by name (null for
// another name), its table built on first use.
std::vector<std::string> combinerModeNames();
const ModeHarness* combinerMode(const std::string& name);

} // namespace CombinerKernelHarness
