#pragma once

#include "cmm/profile/ICCSignatures.h"
#include "cConversion.h"
#include "cmm/lut/cLUT.h"
#include "cMatrixShaper.h"

#include "base/RefCounted.h"
#include "base/SmartPtr.h"

#include <QFlags>

#include <cstdint>
#include <memory>

namespace Nurvo::CMM {

class cFastRoad;
class cGammaTable;
class cProfile;

enum eXForm_Flags : uint32_t {
    eXF_GamutCheck = 0x0001,
    eXF_SoftProof = 0x0002,
    eXF_BlackPointComp = 0x0004,
    eXF_KeepBlackInk = 0x0008,
    eXF_ShaperInput = 0x0010,
    eXF_ShaperOutput = 0x0020,
    eXF_NoDeviceLink = 0x0040,
    eXF_FineGrid = 0x0080,
    eXF_CoarseGrid = 0x0100,
    eXF_NoWhitePatch = 0x0200,
    eXF_NoPrelinearization = 0x0400,
};
using XFormFlags = QFlags<eXForm_Flags>;

// Grid points per axis of a precalculated table over a colour space.
int ReasonableGridpointsByColorspace(icColorSpaceSignature space, XFormFlags flags);

// A colour transform from one profile's colour space to another's under a rendering intent,
// with optional black point compensation, soft proofing, gamut check and black preservation.
// Built once (the constructor keeps copies of the tables it needs and no reference to any
// profile), then only evaluated, one pixel at a time, through the routine construction chose;
// a transform without a routine is unusable. For 8-bit input, construction may also prepare
// an exact fast road for the format words (cFastRoad) that processors run instead. Evaluation reads only the transform, so any
// number of threads may share one.
//
// Vectors handed to the routines hold kVectorSize 16-bit words: device values 0..0xFFFF, PCS
// values in the engine's XYZ 1.15 or version 2 Lab encodings.
class cXForm : public RefCounted<MultiThreadedLocks>
{
public:
    using ptr_t = SmartPtr<cXForm>;
    using Routine = void (cXForm::*)(const uint16_t* in, uint16_t* out) const;

    static constexpr int kVectorSize = 16;
    // Written over the first three output words of a colour outside the proof's gamut.
    static constexpr uint16_t kAlarmColour = 0x8FFF;

    cXForm();
    // Programming errors end the program: an intent above 3, a null input profile, a null
    // output profile for anything but a device link. Everything a profile can be wrong about
    // leaves the transform without a routine and logs why.
    cXForm(const cProfile* input, unsigned inputFormat, const cProfile* output, unsigned outputFormat,
           icRenderingIntent intent, XFormFlags flags, const cProfile* proof = nullptr,
           icRenderingIntent proofIntent = 3);
    ~cXForm() override;
    cXForm(const cXForm&) = delete;
    cXForm& operator=(const cXForm&) = delete;
    void swap(cXForm& other);

    bool IsValid() const { return m_xform != nullptr; }
    Routine TransformRoutine() const { return m_xform; }
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_xform)(in, out); }
    // The routine over count vectors of kVectorSize words, chosen once per row. Each pixel is
    // evaluated into `vector` (kVectorSize words, kept by the caller across rows), which is then
    // copied to its output vector: words a routine leaves unwritten keep the previous pixel's,
    // as with one working vector per buffer.
    void EvalRow(const uint16_t* in, uint16_t* out, int count, uint16_t* vector) const;
    // The exact shortcut for 8-bit input prepared for this transform's format words, or null.
    const cFastRoad* FastRoad() const { return m_fastRoad.get(); }

    XFormFlags Flags() const { return m_flags; }
    unsigned InputFormat() const { return m_inputFormat; }
    unsigned OutputFormat() const { return m_outputFormat; }
    icRenderingIntent Intent() const { return m_intent; }
    icRenderingIntent ProofIntent() const { return m_proofIntent; }
    icColorSpaceSignature EntryColorSpace() const { return m_entrySpace; }
    icColorSpaceSignature ExitColorSpace() const { return m_exitSpace; }
    const uint16_t* OutputWhite() const { return m_outputWhite; }
    int InputPCS() const { return m_inputPCS; }
    int ProofPCS() const { return m_proofPCS; }
    int OutputPCS() const { return m_outputPCS; }
    const cLUT& DeviceLink() const { return m_deviceLink; }
    const cLUT& InputGamutCheck() const { return m_inputGamut; }
    const cLUT& PCSGamut() const { return m_pcsGamut; }
    const cLUT& Preview() const { return m_preview; }
    const cConversion& FirstConversion() const { return m_first; }
    const cConversion& SecondConversion() const { return m_second; }
    const cMatrixShaper& InputShaper() const { return m_inputShaper; }
    const cMatrixShaper& OutputShaper() const { return m_outputShaper; }
    const cMatrixShaper& CombinedShaper() const { return m_combinedShaper; }

    // Per-pixel routines.
    void DoNormal(const uint16_t* in, uint16_t* out) const;
    void DoMatrixShaper(const uint16_t* in, uint16_t* out) const;
    void DoPrecalc(const uint16_t* in, uint16_t* out) const;
    void DoPrecalc3Inputs(const uint16_t* in, uint16_t* out) const;
    void DoPrecalcTetra16(const uint16_t* in, uint16_t* out) const;
    void DoPrecalGamutCheck(const uint16_t* in, uint16_t* out) const;
    // Stage routines of DoNormal.
    void LUTtoPCS(const uint16_t* in, uint16_t* out) const;
    void ShaperMatrixToPCS(const uint16_t* in, uint16_t* out) const;
    void PCStoLUT(const uint16_t* in, uint16_t* out) const;
    void PCStoShaperMatrix(const uint16_t* in, uint16_t* out) const;

    // Construction steps that precompute tables.
    void CreateDeviceLinkTransform(const cProfile& link, const cProfile* output, const cProfile* proof);
    void CreateProof(const cProfile*& proof, icTagSignature& outputTag, const cProfile* lab);
    // Samples the stage chain into result (empty when it cannot be sampled). Changes the
    // format words for the time of the sampling.
    void PrecalculateDeviceLink(cLUT& result, XFormFlags flags);
    void PrecalculateBlackPreservingDeviceLink(cLUT& result, const cProfile* input, const cProfile* output,
                                               const cProfile* lab, XFormFlags flags) const;
    void BuildKToneCurve(cGammaTable& result, const cProfile* input, const cProfile* output, const cProfile* lab,
                         int entries) const;
    bool FixWhiteMisalignment(const cProfile* proof);

private:
    void Construct(const cProfile* input, unsigned inputFormat, const cProfile* output, unsigned outputFormat,
                   icRenderingIntent intent, XFormFlags flags, const cProfile* proof);
    bool PickTransformRoutine(const cProfile* input, icTagSignature inputTag, const cProfile* output,
                              icTagSignature outputTag, const cProfile* proof);
    void TakeConversionRoutines(const cProfile* input, const cProfile* output, const cProfile* proof,
                                const cProfile* lab, bool blackPointCompensation);
    void ChoosePrecalculatedRoutine();
    void SetOutputWhite(icColorSpaceSignature space);
    void WriteOutputWhite(uint16_t* out) const;

    XFormFlags m_flags;
    unsigned m_inputFormat = 0;
    unsigned m_outputFormat = 0;
    bool m_inputV4 = false;
    bool m_outputV4 = false;
    icRenderingIntent m_intent = -1;
    icRenderingIntent m_proofIntent = -1;
    // Zero-padded, so the four words written for the white case never read past the end
    // point table of a one- or three-channel space.
    uint16_t m_outputWhite[kVectorSize] = {};
    icColorSpaceSignature m_entrySpace = 0xFFFFFFFF;
    icColorSpaceSignature m_exitSpace = 0xFFFFFFFF;
    Routine m_xform = nullptr;
    Routine m_fromDevice = nullptr;
    cConversion m_first;
    cConversion m_second;
    Routine m_toDevice = nullptr;
    cLUT m_deviceToPCS;
    cLUT m_pcsToDevice;
    cLUT m_pcsGamut;
    cLUT m_preview;
    cLUT m_deviceLink;
    cLUT m_inputGamut;
    cMatrixShaper m_inputShaper;
    cMatrixShaper m_outputShaper;
    cMatrixShaper m_combinedShaper;
    int m_inputPCS = -1;
    int m_proofPCS = -1;
    int m_outputPCS = -1;
    float m_adaptationState = 0.0f;
    std::unique_ptr<const cFastRoad> m_fastRoad;
};

} // namespace Nurvo::CMM

Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::CMM::XFormFlags)
