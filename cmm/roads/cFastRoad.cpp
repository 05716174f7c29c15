#include "cFastRoad.h"

#include "cmm/colour/ColorSpaceSignature.h"
#include "cmm/transform/cColorFormat.h"
#include "cGreyRoad8.h"
#include "cmm/lut/cLUT.h"
#include "cShaperRoad8.h"
#include "cTetraRoad8.h"
#include "cmm/transform/cXForm.h"

namespace Nurvo::CMM {

namespace {

// The device link's grid is the whole routine, alone or behind pre-curves, with three inputs
// interpolated tetrahedrally into `outputs` (1, 3 or 4) words.
bool TetrahedralLink(const cXForm& xform, int outputs, bool& preCurves)
{
    const cLUT& link = xform.DeviceLink();
    const cXForm::Routine routine = xform.TransformRoutine();
    if (routine == &cXForm::DoPrecalcTetra16)
        preCurves = false;
    else if (routine == &cXForm::DoPrecalc && link.Flags() == (eLUT_PreCurves | eLUT_Grid)
             && link.GridEvaluator() == &cIpol3D::EvalTetrahedral16)
        preCurves = true;
    else
        return false;
    return link.Grid().Inputs() == 3 && link.Grid().Outputs() == outputs && outputs != 2;
}

} // namespace

cFastRoad::~cFastRoad() = default;

cFastRoad::PlanarKernel cFastRoad::PlanarKernelFor(ePack, bool) const
{
    return nullptr;
}

std::unique_ptr<const cFastRoad> cFastRoad::Build(const cXForm& xform)
{
    const cColorFormat in(xform.InputFormat());
    const cColorFormat out(xform.OutputFormat());
    // 8-bit input samples other than Lab (whose 8-bit scaling differs between the engine's and
    // the pixel store's adapters); integer output samples.
    if (!xform.IsValid() || in.SampleKind() != 1 || in.ColorSpace() == CMMColorSpaceLab)
        return nullptr;
    if (out.SampleKind() != 1 && out.SampleKind() != 2)
        return nullptr;
    const int inputs = in.Channels();
    const int outputs = out.Channels();
    if (outputs < 1 || outputs > 4 || in.Extra() > sRoadLayout::kMaxExtras || out.Extra() > sRoadLayout::kMaxExtras)
        return nullptr;
    if (inputs == 3 && outputs == 3 && xform.TransformRoutine() == &cXForm::DoMatrixShaper
        && (xform.CombinedShaper().Flags() & (ToPCS | FromPCS)) == (ToPCS | FromPCS))
        return std::make_unique<cShaperRoad8>(xform.CombinedShaper(), out.SampleKind() == 2);
    bool preCurves = false;
    if (inputs == 3 && TetrahedralLink(xform, outputs, preCurves))
        return std::make_unique<cTetraRoad8>(xform.DeviceLink(), preCurves);
    if (inputs == 1)
        return cGreyRoad8::Tabulate(xform, outputs);
    return nullptr;
}

} // namespace Nurvo::CMM
