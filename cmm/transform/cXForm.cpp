// Transform construction (profiles, tags, stages, conversion) and the per-pixel routines.
#include "cXForm.h"

#include "cmm/colour/BlackPoint.h"
#include "cmm/colour/ColorSpaceSignature.h"
#include "cColorFormat.h"
#include "cmm/roads/cFastRoad.h"
#include "cmm/profile/cProfile.h"
#include "cmm/colour/sCIExyY.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Nurvo::CMM {

namespace {

// The PCS kind a profile's header names; anything else is reported and taken as XYZ.
int PCSKind(const cProfile& p)
{
    if (p.pcs == Sig::XYZ)
        return cConversion::XYZRelative;
    if (p.pcs == Sig::Lab)
        return cConversion::LabRelative;
    // Construction goes on after this message; an unknown PCS does not make the transform invalid.
    qCritical("Invalid PCS\n");
    return cConversion::XYZRelative;
}

bool HasLUT(const cProfile& p, icTagSignature tag)
{
    // Tag 0 stands for "no table" throughout construction, so it is answered without searching the
    // profile.
    const cLUT* lut = tag ? p.FindTag<cLUT>(tag) : nullptr;
    return lut && lut->IsValid();
}

// What the conversion stages need of one profile.
struct sSide
{
    // Held by value because black point detection overwrites black for one conversion, and the
    // profile itself must keep its header value.
    sCIEXYZ illuminant;
    sCIEXYZ white;
    sCIEXYZ black;
    mat33real_t chad;

    explicit sSide(const cProfile& p)
        : illuminant(p.illuminant), white(p.mediaWhitePoint), black(p.mediaBlackPoint)
    {
        p.ChromaticAdaptationMatrix(chad);
    }
};

bool SameXYZ(const sCIEXYZ& a, const sCIEXYZ& b)
{
    // An exact comparison: blacks that differ in the last bit still count as different and leave
    // compensation on.
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// A row of vectors through one evaluator known at compile time: a direct call per pixel.
template <class Object, void (Object::*Eval)(const uint16_t*, uint16_t*) const>
void RunRow(const Object& object, const uint16_t* in, uint16_t* out, int count, uint16_t* vector)
{
    // Each result is built in vector and copied out afterwards, so in and out may be the same row.
    // All kVectorSize words are copied, including those the evaluator did not write, which keep
    // what vector held before.
    for (int i = 0; i < count; ++i, in += cXForm::kVectorSize, out += cXForm::kVectorSize) {
        (object.*Eval)(in, vector);
        std::memcpy(out, vector, sizeof(uint16_t) * cXForm::kVectorSize);
    }
}

} // namespace

int ReasonableGridpointsByColorspace(icColorSpaceSignature space, XFormFlags flags)
{
    // The node count is the grid size raised to the number of channels, so more inputs get fewer
    // points: 33 points on three channels make 35,937 nodes, 17 on four make 83,521. If both grid
    // flags are set, the fine one wins.
    const int n = ChannelsOf(space);
    if (flags & eXF_FineGrid)
        return n > 4 ? 7 : (n == 4 ? 23 : 49);
    if (flags & eXF_CoarseGrid)
        return n > 4 ? 6 : (n == 4 ? 17 : (n == 1 ? 33 : 17));
    return n > 4 ? 7 : (n == 4 ? 17 : 33);
}

cXForm::cXForm() = default;

cXForm::~cXForm()
{
    m_xform = nullptr;
}

void cXForm::swap(cXForm& o)
{
    // Members are exchanged one by one, so a new field has to be added here too or it stays behind
    // with the wrong transform. The routine pointers are member pointers, bound to no object, and
    // remain valid after the exchange.
    std::swap(m_flags, o.m_flags);
    std::swap(m_inputFormat, o.m_inputFormat);
    std::swap(m_outputFormat, o.m_outputFormat);
    std::swap(m_inputV4, o.m_inputV4);
    std::swap(m_outputV4, o.m_outputV4);
    std::swap(m_intent, o.m_intent);
    std::swap(m_proofIntent, o.m_proofIntent);
    std::swap(m_outputWhite, o.m_outputWhite);
    std::swap(m_entrySpace, o.m_entrySpace);
    std::swap(m_exitSpace, o.m_exitSpace);
    std::swap(m_xform, o.m_xform);
    std::swap(m_fromDevice, o.m_fromDevice);
    m_first.swap(o.m_first);
    m_second.swap(o.m_second);
    std::swap(m_toDevice, o.m_toDevice);
    m_deviceToPCS.swap(o.m_deviceToPCS);
    m_pcsToDevice.swap(o.m_pcsToDevice);
    m_pcsGamut.swap(o.m_pcsGamut);
    m_preview.swap(o.m_preview);
    m_deviceLink.swap(o.m_deviceLink);
    m_inputGamut.swap(o.m_inputGamut);
    m_inputShaper.swap(o.m_inputShaper);
    m_outputShaper.swap(o.m_outputShaper);
    m_combinedShaper.swap(o.m_combinedShaper);
    std::swap(m_inputPCS, o.m_inputPCS);
    std::swap(m_proofPCS, o.m_proofPCS);
    std::swap(m_outputPCS, o.m_outputPCS);
    std::swap(m_adaptationState, o.m_adaptationState);
    std::swap(m_fastRoad, o.m_fastRoad);
}

void cXForm::SetOutputWhite(icColorSpaceSignature space)
{
    // Cleared first because a space with fewer channels than the array fills only its first n
    // words; the rest must read as 0 when the white is written out.
    std::fill(std::begin(m_outputWhite), std::end(m_outputWhite), uint16_t(0));
    const uint16_t* white = nullptr;
    const int n = EndPointsBySpace(space, &white, nullptr);
    std::copy(white, white + n, m_outputWhite);
}

void cXForm::WriteOutputWhite(uint16_t* out) const
{
    // Writes four words whatever the output space, so out needs room for four even when the device
    // has three channels.
    std::copy(m_outputWhite, m_outputWhite + 4, out);
}

cXForm::cXForm(const cProfile* input, unsigned inputFormat, const cProfile* output, unsigned outputFormat,
               icRenderingIntent intent, XFormFlags flags, const cProfile* proof, icRenderingIntent proofIntent)
    : m_flags(flags)
    , m_inputFormat(inputFormat)
    , m_outputFormat(outputFormat)
    , m_intent(intent)
    , m_proofIntent(proofIntent)
{
    // Construct leaves early on errors, with no routine set. The fast road is built from the
    // finished transform, so it has to come last and only for a valid one.
    Construct(input, inputFormat, output, outputFormat, intent, flags, proof);
    if (IsValid())
        m_fastRoad = cFastRoad::Build(*this);
}

void cXForm::Construct(const cProfile* input, unsigned inputFormat, const cProfile* output, unsigned outputFormat,
                       icRenderingIntent intent, XFormFlags flags, const cProfile* proof)
{
    // One test covers both intents: OR-ing two values from 0 to 3 cannot reach 4, while 4 | 1
    // gives 5 and a negative value turns huge as unsigned. m_proofIntent is already set by the
    // constructor's initialiser list.
    if (unsigned(intent | m_proofIntent) >= 4u)
        qFatal("CreateTransform: intent mismatch\n");
    if (!input)
        qFatal("Input profile cannot be NULL!\n");

    // Handled before the check for a null output, so a device link may come without an output
    // profile.
    if (input->deviceClass == Sig::Link) {
        CreateDeviceLinkTransform(*input, output, proof);
        return;
    }
    if (input->deviceClass == Sig::NamedColor) {
        // Named-colour transforms are not built: the transform stays empty.
        if (inputFormat != 10)
            qCritical("Named color needs FMT_NAMED_COLOR_INDEX\n");
        return;
    }
    // A format with colour space 0 names no space and is accepted with any profile; otherwise it
    // must match the profile's own.
    const int inputSpace = cColorFormat(inputFormat).ColorSpace();
    if (inputSpace != 0 && inputSpace != ColorSpace_ICC2CMM(input->colorSpace)) {
        qCritical("Input profile is operating on wrong colorspace\n");
        return;
    }
    m_entrySpace = input->colorSpace;

    if (!output)
        qFatal("Output profile cannot be NULL!\n");
    if (output->deviceClass == Sig::NamedColor) {
        qCritical("Named color profiles are not supported as output\n");
        return;
    }
    const int outputSpace = cColorFormat(outputFormat).ColorSpace();
    if (outputSpace != 0 && outputSpace != ColorSpace_ICC2CMM(output->colorSpace)) {
        qCritical("Output profile is operating on wrong colorspace\n");
        return;
    }
    m_exitSpace = output->colorSpace;
    SetOutputWhite(m_exitSpace);

    m_inputV4 = input->IsVersion4();
    m_outputV4 = output->IsVersion4();
    m_inputPCS = PCSKind(*input);
    m_outputPCS = PCSKind(*output);

    icTagSignature inputTag = cProfile::IntentTag(intent, eUsedAsInput);
    // A missing table for the intent falls back to A2B0, and if that is missing too the tag
    // becomes 0, which selects the matrix-shaper path in PickTransformRoutine.
    if (!HasLUT(*input, inputTag))
        inputTag = (intent != 0 && HasLUT(*input, Sig::A2B0)) ? Sig::A2B0 : 0;
    icTagSignature outputTag = cProfile::IntentTag(intent, eUsedAsOutput);

    // Internal transforms of the table computations convert to and from D50 Lab.
    sCIExyY d50;
    d50.Set(kD50XYZ);
    const cProfile::ptr_t lab = cProfile::CreateLab(&d50);

    if (proof)
        CreateProof(proof, outputTag, lab.get());

    if (flags & eXF_ShaperInput)
        inputTag = 0;
    if (flags & eXF_ShaperOutput) {
        // The flag forces the matrix-shaper even if the profile has a usable table. Without it the
        // order is the intent's table, B2A0, then A2B0 for abstract profiles only, and finally the
        // shaper.
        outputTag = 0;
    } else if (!HasLUT(*output, outputTag)) {
        if (HasLUT(*output, Sig::B2A0))
            outputTag = Sig::B2A0;
        else if (output->deviceClass == Sig::Abstract && HasLUT(*output, Sig::A2B0))
            outputTag = Sig::A2B0;
        else
            outputTag = 0;
    }

    // DoNormal is the starting choice, which PickTransformRoutine may replace with DoMatrixShaper.
    // On failure the pointer goes back to null, which marks the transform as unusable.
    m_xform = &cXForm::DoNormal;
    if (!PickTransformRoutine(input, inputTag, output, outputTag, proof)) {
        m_xform = nullptr;
        return;
    }
    // Has to follow PickTransformRoutine, which switches m_inputPCS and m_outputPCS to XYZ for
    // shaper stages; the conversions are computed from those values.
    TakeConversionRoutines(input, output, proof, lab.get(), (flags & eXF_BlackPointComp) != 0);

    if (flags & eXF_NoDeviceLink)
        return;
    // A melted matrix-shaper is already one integer step per pixel, and exact: a grid sampled
    // from it cannot follow the clipping at the destination's gamut boundary (wide RGB to sRGB
    // would miss saturated colours by up to 19 levels), so it stays the routine.
    if (m_xform == &cXForm::DoMatrixShaper)
        return;
    // The table is built in a local object while m_xform still names the stage-by-stage routine.
    // The black-preserving build is tried only for CMYK to CMYK, and if it leaves the link invalid
    // the general one takes over.
    cLUT link;
    if (m_entrySpace == Sig::CMYK && m_exitSpace == Sig::CMYK && (flags & eXF_KeepBlackInk))
        PrecalculateBlackPreservingDeviceLink(link, input, output, lab.get(), flags);
    if (!link.IsValid())
        PrecalculateDeviceLink(link, flags);
    if (proof && (flags & eXF_GamutCheck))
        m_inputGamut.ComputeGamutWithInput(input, proof, intent, lab.get());
    if (!link.IsValid()) {
        m_xform = nullptr;
        qCritical("Cannot precalculate %d->%d channels transform!\n", cColorFormat(inputFormat).Channels(),
                  cColorFormat(outputFormat).Channels());
        return;
    }
    // Set before the swap and before ChoosePrecalculatedRoutine, which looks at the grid evaluator
    // of the stored link to find its direct routine.
    if (m_entrySpace == Sig::CMY || m_entrySpace == Sig::RGB)
        link.SetTetrahedralCLUT(true);
    m_deviceLink.swap(link);
    // Intent 3 is absolute colorimetric, where the source white is meant to keep its own tint, so
    // the white patch is left out.
    if (intent != 3 && !(flags & eXF_NoWhitePatch))
        FixWhiteMisalignment(proof);
    ChoosePrecalculatedRoutine();
}

bool cXForm::PickTransformRoutine(const cProfile* input, icTagSignature inputTag, const cProfile* output,
                                  icTagSignature outputTag, const cProfile* proof)
{
    // The melted step has no PCS stage, and white scaling for absolute intent, black point
    // compensation and proofing all happen there. Any of them therefore forces the separate
    // stages, as does a table on either side.
    if (!inputTag && !outputTag && !proof && m_intent != 3 && m_entrySpace == Sig::RGB && m_exitSpace == Sig::RGB
        && !(m_flags & eXF_BlackPointComp)) {
        // Two RGB matrix-shapers melt into one device-to-device step without a PCS.
        m_xform = &cXForm::DoMatrixShaper;
        cMatrixShaper::BuildNonePCS(*input, *output, m_combinedShaper);
        if (!m_combinedShaper.HasEvaluator()) {
            qCritical("Unable to smelt shaper-matrix, required tags missing");
            return false;
        }
        // Overrides the kinds read from the headers, since this path uses matrices and curves
        // only.
        m_inputPCS = m_outputPCS = cConversion::XYZRelative;
        return true;
    }

    if (inputTag) {
        m_fromDevice = &cXForm::LUTtoPCS;
        const cLUT* lut = input->FindTag<cLUT>(inputTag);
        if (!lut || !lut->IsValid()) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
        m_deviceToPCS = *lut;
    } else {
        m_fromDevice = &cXForm::ShaperMatrixToPCS;
        cMatrixShaper::BuildToPCS(*input, m_inputShaper);
        if (!m_inputShaper.HasEvaluator()) {
            qCritical("Profile is unsuitable for input");
            return false;
        }
        // The shaper delivers XYZ even if the header names Lab, as can happen when eXF_ShaperInput
        // bypasses a Lab table. Without this line the next conversion would read XYZ words as Lab.
        m_inputPCS = cConversion::XYZRelative;
    }

    if (outputTag) {
        m_toDevice = &cXForm::PCStoLUT;
        const cLUT* lut = output->FindTag<cLUT>(outputTag);
        if (!lut || !lut->IsValid()) {
            qCritical("Profile is unsuitable for output");
            return false;
        }
        m_pcsToDevice = *lut;
        return true;
    }
    m_toDevice = &cXForm::PCStoShaperMatrix;
    cMatrixShaper::BuildFromPCS(*output, m_outputShaper);
    if (!m_outputShaper.HasEvaluator()) {
        qCritical("Profile is unsuitable for output");
        return false;
    }
    // The same rule on the output side: the shaper expects XYZ, so the last conversion must
    // produce it whatever the header says.
    m_outputPCS = cConversion::XYZRelative;
    return true;
}

void cXForm::TakeConversionRoutines(const cProfile* input, const cProfile* output, const cProfile* proof,
                                    const cProfile* lab, bool compensate)
{
    sSide in(*input);
    sSide out(*output);
    const bool absolute = m_intent == 3;

    // Proofing splits the conversion in two: input to proof under the main intent, then proof to
    // output under the proof intent.
    if (proof && (m_preview.IsValid() || m_pcsGamut.IsValid())) {
        sSide pr(*proof);
        if (compensate) {
            DetectBlackPoint(pr.black, *proof, m_intent, false, lab);
            DetectBlackPoint(in.black, *input, m_intent, false, lab);
            DetectBlackPoint(out.black, *output, m_intent, false, lab);
            // Equal blacks leave nothing to compensate, so the first leg is computed without it.
            if (SameXYZ(in.black, pr.black))
                compensate = false;
        }
        m_first.CalcEvaluator(absolute, m_inputPCS, in.black, in.white, in.illuminant, in.chad, m_proofPCS, pr.black,
                              pr.white, pr.illuminant, pr.chad, compensate, m_adaptationState);
        // Compensation is passed as false here, so it acts on the first leg only.
        m_second.CalcEvaluator(m_proofIntent == 3, m_proofPCS, pr.black, pr.white, pr.illuminant, pr.chad,
                               m_outputPCS, out.black, out.white, out.illuminant, out.chad, false, 0.0f);
        return;
    }

    // Absolute intent rules compensation out even if the caller's flag asked for it.
    if (absolute) {
        compensate = false;
    } else {
        // Version 4 perceptual and saturation tables assume a compensated black.
        if ((m_intent == 0 || m_intent == 2) && (m_inputV4 || m_outputV4))
            compensate = true;
        if (input->deviceClass == Sig::Link || output->deviceClass == Sig::Link)
            compensate = false;
        if (compensate) {
            DetectBlackPoint(in.black, *input, m_intent, false, lab);
            DetectBlackPoint(out.black, *output, m_intent, false, lab);
            if (SameXYZ(in.black, out.black))
                compensate = false;
        }
    }
    // Without proof stages this single conversion goes all the way from input PCS to output PCS,
    // and m_second is left as constructed.
    m_first.CalcEvaluator(absolute, m_inputPCS, in.black, in.white, in.illuminant, in.chad, m_outputPCS, out.black,
                          out.white, out.illuminant, out.chad, compensate, m_adaptationState);
}

void cXForm::ChoosePrecalculatedRoutine()
{
    // Gamut checking takes precedence over the faster routines, since those never look at
    // m_inputGamut.
    if ((m_flags & eXF_GamutCheck) && m_inputGamut.IsValid()) {
        m_xform = &cXForm::DoPrecalGamutCheck;
        return;
    }
    m_xform = &cXForm::DoPrecalc;
    // The two direct routines run the grid alone, so they are allowed only when the link's
    // evaluator is EvalLUT_CLUT. Any other evaluator stays with DoPrecalc, which goes through the
    // link's own Eval.
    if (m_deviceLink.GetEvaluator() == &cLUT::EvalLUT_CLUT) {
        if (m_deviceLink.GridEvaluator() == &cIpol3D::Eval3Inputs)
            m_xform = &cXForm::DoPrecalc3Inputs;
        else if (m_deviceLink.GridEvaluator() == &cIpol3D::EvalTetrahedral16)
            m_xform = &cXForm::DoPrecalcTetra16;
    }
}

// ---- per-pixel routines ------------------------------------------------------------------

void cXForm::EvalRow(const uint16_t* in, uint16_t* out, int count, uint16_t* vector) const
{
    // The routine is identified once per row, not per pixel, by comparing the pointer with each
    // known function. For the melted shaper this goes one level deeper, to the evaluator itself,
    // which saves two indirect calls per pixel.
    if (m_xform == &cXForm::DoMatrixShaper) {
        const cMatrixShaper::Evaluator e = m_combinedShaper.GetEvaluator();
#define NURVO_SHAPER_ROW(N)                                                                                  \
    if (e == &cMatrixShaper::Eval_NonePCS<Int2Type<N>>)                                                      \
        return RunRow<cMatrixShaper, &cMatrixShaper::Eval_NonePCS<Int2Type<N>>>(m_combinedShaper, in, out, count, \
                                                                                vector);
        // The numbers 0 to 7 are the combinations of the matrix, output curve and input curve
        // flags. An evaluator that matches none of them still works through the DoMatrixShaper
        // entry at the end of the second list.
        NURVO_SHAPER_ROW(0) NURVO_SHAPER_ROW(1) NURVO_SHAPER_ROW(2) NURVO_SHAPER_ROW(3)
        NURVO_SHAPER_ROW(4) NURVO_SHAPER_ROW(5) NURVO_SHAPER_ROW(6) NURVO_SHAPER_ROW(7)
#undef NURVO_SHAPER_ROW
    }
#define NURVO_XFORM_ROW(R)                                                                                   \
    if (m_xform == &cXForm::R)                                                                               \
        return RunRow<cXForm, &cXForm::R>(*this, in, out, count, vector);
    NURVO_XFORM_ROW(DoPrecalcTetra16)
    NURVO_XFORM_ROW(DoPrecalc3Inputs)
    NURVO_XFORM_ROW(DoPrecalc)
    NURVO_XFORM_ROW(DoNormal)
    NURVO_XFORM_ROW(DoPrecalGamutCheck)
    NURVO_XFORM_ROW(DoMatrixShaper)
#undef NURVO_XFORM_ROW
    // Every valid transform has one of the routines above; callers test IsValid first.
}

void cXForm::DoNormal(const uint16_t* in, uint16_t* out) const
{
    // Zeroed so that words a stage does not write reach the next stage as 0 instead of leftover
    // stack contents.
    uint16_t stage[kVectorSize] = {};
    uint16_t pcs[kVectorSize] = {};
    (this->*m_fromDevice)(in, stage);
    if (!m_first.IsIdentity()) {
        m_first.Eval(stage, pcs);
        // Three words at 0xFFFF count as white: the stored device white is written directly, and
        // the gamut check, preview and output stages are skipped for this pixel.
        if (pcs[0] == 0xFFFF && pcs[1] == 0xFFFF && pcs[2] == 0xFFFF) {
            WriteOutputWhite(out);
            return;
        }
    } else {
        std::copy(stage, stage + 3, pcs);
    }
    if (m_pcsGamut.IsValid()) {
        uint16_t gamut[kVectorSize] = {};
        m_pcsGamut.Eval(pcs, gamut);
        // A nonzero first word means out of gamut. The pixel becomes the alarm colour with a
        // fourth channel of 0, and no later stage runs.
        if (gamut[0] != 0) {
            out[0] = out[1] = out[2] = kAlarmColour;
            out[3] = 0;
            return;
        }
    }
    if (m_preview.IsValid()) {
        // The preview goes to its own array so that the table never writes over the words it is
        // still reading; only the three PCS words are taken back.
        uint16_t preview[kVectorSize] = {};
        m_preview.Eval(pcs, preview);
        std::copy(preview, preview + 3, pcs);
    }
    uint16_t converted[kVectorSize] = {};
    if (!m_second.IsIdentity()) {
        // Tested again because the preview may have just produced white, and because an identity
        // m_first skips the earlier test.
        if (pcs[0] == 0xFFFF && pcs[1] == 0xFFFF && pcs[2] == 0xFFFF) {
            WriteOutputWhite(out);
            return;
        }
        m_second.Eval(pcs, converted);
    } else {
        std::copy(pcs, pcs + 3, converted);
    }
    (this->*m_toDevice)(converted, out);
}

void cXForm::DoMatrixShaper(const uint16_t* in, uint16_t* out) const
{
    m_combinedShaper.Eval(in, out);
}

void cXForm::DoPrecalc(const uint16_t* in, uint16_t* out) const
{
    m_deviceLink.Eval(in, out);
}

void cXForm::DoPrecalc3Inputs(const uint16_t* in, uint16_t* out) const
{
    // Goes straight to the grid with the link's table, passing over the link's evaluator pointer;
    // valid only under the conditions tested in ChoosePrecalculatedRoutine.
    m_deviceLink.Grid().Eval3Inputs(in, out, m_deviceLink.GridTable().data());
}

void cXForm::DoPrecalcTetra16(const uint16_t* in, uint16_t* out) const
{
    m_deviceLink.Grid().EvalTetrahedral16(in, out, m_deviceLink.GridTable().data());
}

void cXForm::DoPrecalGamutCheck(const uint16_t* in, uint16_t* out) const
{
    uint16_t gamut[kVectorSize] = {};
    // The check reads the device input words, not PCS values, so out-of-gamut pixels are settled
    // before the link is evaluated.
    m_inputGamut.Eval(in, gamut);
    if (gamut[0] != 0) {
        out[0] = out[1] = out[2] = kAlarmColour;
        out[3] = 0;
        return;
    }
    m_deviceLink.Eval(in, out);
}

// This and the next three wrappers share one signature so that m_fromDevice and m_toDevice can
// switch between table and shaper. Each relies on PickTransformRoutine having filled the member it
// evaluates.
void cXForm::LUTtoPCS(const uint16_t* in, uint16_t* out) const
{
    m_deviceToPCS.Eval(in, out);
}

void cXForm::ShaperMatrixToPCS(const uint16_t* in, uint16_t* out) const
{
    m_inputShaper.Eval(in, out);
}

void cXForm::PCStoLUT(const uint16_t* in, uint16_t* out) const
{
    m_pcsToDevice.Eval(in, out);
}

void cXForm::PCStoShaperMatrix(const uint16_t* in, uint16_t* out) const
{
    m_outputShaper.Eval(in, out);
}

} // namespace Nurvo::CMM
