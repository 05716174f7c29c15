// Transform construction steps that precompute tables: device links (sampled or from a
// device-link profile), the white-node patch, soft proofing set-up and black preservation.
#include "cXForm.h"

#include "cmm/colour/ColorSpaceSignature.h"
#include "cmm/colour/FixedPoint.h"
#include "cColorFormat.h"
#include "cmm/lut/cGammaTable.h"
#include "cInternalProcessing.h"
#include "cmm/lut/cLinearIpol1D.h"
#include "cmm/profile/cProfile.h"

#include <QtGlobal>

namespace Nurvo::CMM {

namespace {

// The two sampling steps run a cXForm at the nodes of a new grid: a cInternalProcessing wraps the
// transform, Sample3DGrid receives it through a void* cargo, and a callback evaluates one node per
// call. Black preservation goes in stages: KToLightnessCurve measures K for each profile,
// BuildKToneCurve joins the two curves, and the callback puts nodes made of K alone through the
// joined curve. The other steps copy or compute tables into the transform itself.
// FixWhiteMisalignment works on m_deviceLink, so that table must be in place before it is called.
constexpr unsigned kLab16 = 0x4001A;
constexpr unsigned kCMYK16 = 0x80022;

int TransformGridSample(const uint16_t* in, uint16_t* out, void* cargo)
{
    static_cast<const cProcessing*>(cargo)->Do(in, out, 1);
    return 1;
}

// Both pointers are borrowed, so the processing and the curve must outlive the sampling. kParams
// has to be built for the entry count of the table behind kCurve.
struct sKOnlyCargo
{
    const cProcessing* cmykToCmyk = nullptr;
    const uint16_t* kCurve = nullptr;
    cLinearIpol1D kParams;
};

// Colours made of K alone keep K alone, through the K tone curve; the rest go the plain way.
int KOnlyPreservingSample(const uint16_t* in, uint16_t* out, void* cargo)
{
    const auto* c = static_cast<const sKOnlyCargo*>(cargo);
    // The test is for exact zeros, so a node with C = 1 already goes the plain way. K = 0 passes
    // it too: bare paper takes the curve's first entry.
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = c->kParams.Eval016(in[3], c->kCurve);
        return 1;
    }
    c->cmykToCmyk->Do(in, out, 1);
    return 1;
}

// K (0..0xFFFF, C = M = Y = 0) to 0xFFFF - L*, sampled at n entries; empty when the profile
// cannot be converted to Lab.
cGammaTable KToLightnessCurve(int n, const cProfile& p, const cProfile* lab, icRenderingIntent intent,
                              XFormFlags flags)
{
    cGammaTable curve;
    const cXForm step(&p, kCMYK16, lab, kLab16, intent, flags | eXF_NoDeviceLink);
    // Fewer than two entries would make the divisor n - 1 below zero or negative.
    if (!step.IsValid() || n < 2)
        return curve;
    const cInternalProcessing proc(&step);
    curve.table.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Spreads the entries over the whole K range: with n = 256 the step is 65535 / 255 = 257,
        // so entry 1 samples K = 257 and entry 255 samples K = 65535.
        const float k = float(i) * 65535.0f / float(n - 1);
        const uint16_t cmyk[4] = {0, 0, 0, RoundToU16(double(k))};
        uint16_t labWords[cXForm::kVectorSize] = {};
        proc.Do(cmyk, labWords, 1);
        // Word 0 is L*, which falls as ink is added; the complement makes the curve rise with K
        // instead. An L* word of 0xF000 is stored as 0x0FFF.
        curve.table[size_t(i)] = uint16_t(0xFFFF - labWords[0]);
    }
    return curve;
}

} // namespace

// Every rejection returns before a member is written, so during construction the transform is left
// without a routine and IsValid() stays false.
void cXForm::CreateDeviceLinkTransform(const cProfile& link, const cProfile* output, const cProfile* proof)
{
    const int inputSpace = cColorFormat(m_inputFormat).ColorSpace();
    // A colour space of 0 in the format word accepts whatever the link uses; only a word that
    // names a space is compared with the profile.
    if (inputSpace != 0 && inputSpace != ColorSpace_ICC2CMM(link.colorSpace)) {
        qCritical("Device link is operating on wrong colorspace on input\n");
        return;
    }
    // A device link's PCS field holds its output colour space.
    const int outputSpace = cColorFormat(m_outputFormat).ColorSpace();
    if (outputSpace != 0 && outputSpace != ColorSpace_ICC2CMM(link.pcs)) {
        qCritical("Device link is operating on wrong colorspace on output\n");
        return;
    }
    // A proof or output profile is logged and then ignored; the link is still built.
    if (proof)
        qCritical("Proofing not supported on device link transforms\n");
    if (output)
        qCritical("Output Profile profile should be NULL, since this is a device-link transform\n");
    const cLUT* lut = link.FindTag<cLUT>(Sig::A2B0);
    if (!lut || !lut->IsValid()) {
        qCritical("Noncompliant device-link profile\n");
        return;
    }
    m_deviceLink = *lut;
    // The link goes from device to device, so no PCS applies at any stage.
    m_inputPCS = m_proofPCS = m_outputPCS = -1;
    m_entrySpace = link.colorSpace;
    m_exitSpace = link.pcs;
    SetOutputWhite(m_exitSpace);
    // The grid is switched before the routine is chosen, so a direct-interpolation routine
    // runs the interpolator the grid now uses.
    if (m_entrySpace == Sig::CMY || m_entrySpace == Sig::RGB)
        m_deviceLink.SetTetrahedralCLUT(true);
    ChoosePrecalculatedRoutine();
}

void cXForm::CreateProof(const cProfile*& proof, icTagSignature& outputTag, const cProfile* lab)
{
    if (m_flags & eXF_SoftProof) {
        // The output tag now follows the proof intent, and it stays changed even when no preview
        // table is found below.
        outputTag = cProfile::IntentTag(m_proofIntent, eUsedAsOutput);
        m_proofPCS = cConversion::LabRelative;
        // A computed preview works in Lab on both sides, which is why m_proofPCS was set
        // beforehand. The profile's own table is the fallback and may need another PCS.
        m_preview.ComputeSoftProof(proof, m_intent, lab);
        if (!m_preview.IsValid()) {
            const cLUT* own = proof->FindTag<cLUT>(cProfile::IntentTag(m_intent, eUsedAsProof));
            if ((!own || !own->IsValid()) && m_intent != 0)
                own = proof->FindTag<cLUT>(Sig::pre0);
            if (own && own->IsValid()) {
                m_preview = *own;
                if (proof->pcs == Sig::XYZ) {
                    m_proofPCS = cConversion::XYZRelative;
                } else if (proof->pcs == Sig::Lab) {
                    m_proofPCS = cConversion::LabRelative;
                } else {
                    qCritical("Invalid PCS\n");
                    m_proofPCS = cConversion::XYZRelative;
                }
            } else {
                // Clears the caller's pointer as well, since proof is a reference. The gamut step
                // below is then skipped.
                proof = nullptr;
                qCritical("Sorry, the proof profile has not previewing capabilities\n");
            }
        }
    }
    // Tests proof again because the preview step may have cleared it.
    if (proof && (m_flags & eXF_GamutCheck) && (m_flags & eXF_NoDeviceLink)) {
        m_proofPCS = cConversion::LabRelative;
        m_pcsGamut.ComputeGamutWithInput(nullptr, proof, m_intent, lab);
        if (!m_pcsGamut.IsValid()) {
            // Without this tag too, m_pcsGamut stays invalid and the failure is only logged;
            // unlike the preview step, proof is kept.
            const cLUT* gamt = proof->FindTag<cLUT>(Sig::gamt);
            if (gamt && gamt->IsValid())
                m_pcsGamut = *gamt;
            else
                qCritical("Sorry, the proof profile has not gamut checking capabilities\n");
        }
    }
}

void cXForm::PrecalculateDeviceLink(cLUT& result, XFormFlags flags)
{
    // The sampled values must never hold the alarm colour.
    cLUT gamut;
    // Leaves m_pcsGamut empty while sampling. No path returns before the swap that puts it back,
    // and an early return added here would lose the table.
    gamut.swap(m_pcsGamut);

    const int inputs = ChannelsOf(m_entrySpace);
    const int outputs = ChannelsOf(m_exitSpace);
    cLUT lut(ReasonableGridpointsByColorspace(m_entrySpace, flags), inputs, outputs, false);
    const unsigned savedInput = m_inputFormat;
    const unsigned savedOutput = m_outputFormat;
    // The processing built below reads these members through this transform, so they must describe
    // plain 16-bit words, one per channel, until sampling ends.
    m_inputFormat = cColorFormat::Words16(inputs);
    m_outputFormat = cColorFormat::Words16(outputs);
    {
        const cInternalProcessing proc(this);
        if (!(flags & eXF_NoPrelinearization)) {
            const cProcessing* chain[1] = {&proc};
            lut.ComputePrelinearizationTables(chain, 1);
        }
        // The table's curve flags are passed on as sampler flags, so both enums must keep the same
        // bits for pre- and post-curves.
        const uint32_t sampler = lut.Flags() & (eLUT_PreCurves | eLUT_PostCurves);
        if (!lut.IsValid()
            || !lut.Sample3DGrid(TransformGridSample, const_cast<cInternalProcessing*>(&proc),
                                 QFlags<eSampler_Flags>(eSampler_Flags(sampler))))
            lut = cLUT();
    }
    m_inputFormat = savedInput;
    m_outputFormat = savedOutput;
    m_pcsGamut.swap(gamut);
    // The swap also happens after a failure, so the caller then gets an empty table and never its
    // old contents.
    result.swap(lut);
}

void cXForm::PrecalculateBlackPreservingDeviceLink(cLUT& result, const cProfile* input, const cProfile* output,
                                                   const cProfile* lab, XFormFlags flags) const
{
    // A missing table in the output profile ends the step with result untouched, as does every
    // later failure here.
    const cLUT* outputToPCS = output->FindTag<cLUT>(cProfile::IntentTag(m_intent, eUsedAsInput));
    if (!outputToPCS || !outputToPCS->IsValid())
        return;
    cGammaTable kCurve;
    BuildKToneCurve(kCurve, input, output, lab, 256);
    if (kCurve.Count() < 2)
        return;
    // Only black point compensation is taken over from flags; the other options of the caller do
    // not reach this inner transform.
    const cXForm step(input, kCMYK16, output, kCMYK16, m_intent,
                      XFormFlags(flags & eXF_BlackPointComp) | eXF_NoDeviceLink);
    if (!step.IsValid())
        return;
    const cInternalProcessing proc(&step);
    sKOnlyCargo cargo;
    cargo.cmykToCmyk = &proc;
    cargo.kCurve = kCurve.Data();
    cargo.kParams = cLinearIpol1D(kCurve.Count());
    // Four channels each way are certain here: BuildKToneCurve leaves kCurve empty unless both
    // spaces are CMYK.
    cLUT lut(ReasonableGridpointsByColorspace(m_entrySpace, flags), 4, 4, false);
    if (!lut.IsValid() || !lut.Sample3DGrid(KOnlyPreservingSample, &cargo, QFlags<eSampler_Flags>()))
        return;
    result.swap(lut);
}

void cXForm::BuildKToneCurve(cGammaTable& result, const cProfile* input, const cProfile* output,
                             const cProfile* lab, int entries) const
{
    // This exit leaves result as it was, while the failures below empty it, so callers should pass
    // in an empty table.
    if (m_entrySpace != Sig::CMYK || m_exitSpace != Sig::CMYK)
        return;
    const cGammaTable in = KToLightnessCurve(entries, *input, lab, m_intent, m_flags);
    const cGammaTable out = KToLightnessCurve(entries, *output, lab, m_intent, m_flags);
    if (in.Count() < 2 || out.Count() < 2) {
        result = cGammaTable();
        return;
    }
    result.Join(in, out);
    // A curve that turns back is dropped, which makes the caller give up black preservation.
    if (!result.IsMonotonic())
        result = cGammaTable();
}

bool cXForm::FixWhiteMisalignment(const cProfile* proof)
{
    // Intent 3 is absolute colorimetric, where the paper's own tint has to survive, so white must
    // not be forced onto the white node.
    if (!m_deviceLink.IsValid() || m_intent == 3 || (proof && m_proofIntent == 3))
        return false;
    const uint16_t* whiteIn = nullptr;
    const uint16_t* whiteOut = nullptr;
    const int ni = EndPointsBySpace(m_entrySpace, &whiteIn, nullptr);
    const int no = EndPointsBySpace(m_exitSpace, &whiteOut, nullptr);
    if (ni == 0 || no == 0)
        return false;
    // The output count comes before the input count, the reverse of the two white pointers.
    m_deviceLink.PatchLUT(whiteIn, whiteOut, no, ni);
    return true;
}

} // namespace Nurvo::CMM
