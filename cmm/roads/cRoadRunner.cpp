/*
 * Binds a transform's fast road to one processor. The constructor turns the two format words into
 * a sample layout, asks the road for a row kernel that suits the layout's pack rule, and adds a
 * planar kernel where the pixels allow it. Stopping early leaves the runner empty, which callers
 * see through its bool test.
 */
#include "cRoadRunner.h"

#include "cmm/colour/ColorSpaceSignature.h"
#include "cmm/transform/cColorFormat.h"
#include "cmm/transform/cXForm.h"

#include "base/InstructionTraits.h"

namespace Nurvo::CMM {

namespace {

// The adapters' layout of the two words: colour samples first in working order, then the
// extras, each at its memory index; output extras the input lacks are opaque.
sRoadLayout LayoutOf(const cColorFormat& in, const cColorFormat& out, bool storeLab)
{
    sRoadLayout l;
    const int nIn = in.Channels();
    l.inStep = nIn + in.Extra();
    // The layout holds three input indices, so the cap keeps wider inputs from writing past the
    // array.
    for (int k = 0; k < nIn && k < 3; ++k)
        l.in[k] = cColorFormat::StoredIndex(in.Order(), k, l.inStep);
    l.outChannels = out.Channels();
    l.outStep = l.outChannels + out.Extra();
    for (int k = 0; k < l.outChannels; ++k)
        l.out[k] = cColorFormat::StoredIndex(out.Order(), k, l.outStep);
    l.extras = out.Extra();
    for (int e = 0; e < l.extras; ++e) {
        // With one input extra and two output extras, the first is copied and the second gets -1.
        l.inExtra[e] = e < in.Extra() ? cColorFormat::StoredIndex(in.Order(), nIn + e, l.inStep) : -1;
        l.outExtra[e] = cColorFormat::StoredIndex(out.Order(), l.outChannels + e, l.outStep);
    }
    const bool lab = storeLab && out.ColorSpace() == CMMColorSpaceLab;
    if (out.SampleKind() == 2)
        l.pack = lab ? ePack::LabU16 : ePack::U16;
    else
        l.pack = lab ? ePack::LabU8 : ePack::U8;
    return l;
}

} // namespace

cRoadRunner::cRoadRunner(const cXForm* xform, bool storeLab)
{
    const cFastRoad* road = xform ? xform->FastRoad() : nullptr;
    if (!road)
        return;
    m_layout = LayoutOf(cColorFormat(xform->InputFormat()), cColorFormat(xform->OutputFormat()), storeLab);
    const bool sse2 = DataStorage::Simd::InstructionTraits::Current() >= DataStorage::Simd::InstructionSetSse2;
    m_kernel = road->KernelFor(m_layout.pack, sse2);
    // A road can exist and still lack this rule: the matrix-shaper road returns null for both Lab
    // rules.
    if (!m_kernel)
        return;
    m_road = road;
    // Planes carry neither extras nor padding, so only tightly packed three-sample pixels qualify.
    if (m_layout.inStep == 3 && m_layout.outStep == 3 && m_layout.outChannels == 3 && m_layout.extras == 0)
        m_planar = road->PlanarKernelFor(m_layout.pack, sse2);
}

} // namespace Nurvo::CMM
