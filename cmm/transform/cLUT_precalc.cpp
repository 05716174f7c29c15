// Tables a transform computes by sampling internal transforms: pre-linearisation curves,
// the soft-proof preview and the gamut check.
#include "cmm/lut/cLUT.h"

#include "cmm/colour/ColorSpaceSignature.h"
#include "cmm/colour/FixedPoint.h"
#include "cColorFormat.h"
#include "cInternalProcessing.h"
#include "cmm/profile/cProfile.h"
#include "cXForm.h"
#include "cmm/colour/sCIELab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Nurvo::CMM {

namespace {

constexpr unsigned kLab16 = 0x4001A;
constexpr int kPrelinEntries = 4096;
// A curve must leave the straight line by more than this somewhere to be worth a pre-curve.
constexpr int kLinearTolerance = 0x300;

struct sProofCargo
{
    const cProcessing* forward = nullptr;
    const cProcessing* reverse = nullptr;
};

int ProofRoundTripSample(const uint16_t* in, uint16_t* out, void* cargo)
{
    const auto* c = static_cast<const sProofCargo*>(cargo);
    uint16_t device[cXForm::kVectorSize] = {};
    c->forward->Do(in, device, 1);
    c->reverse->Do(device, out, 1);
    return 1;
}

struct sGamutCargo
{
    const cProcessing* input = nullptr;
    const cProcessing* forward = nullptr;
    const cProcessing* reverse = nullptr;
    float threshold = 1.0f;
};

uint16_t RoundedWord(float v)
{
    return RoundToU16(double(v));
}

int GamutErrorSample(const uint16_t* in, uint16_t* out, void* cargo)
{
    const auto* c = static_cast<const sGamutCargo*>(cargo);
    uint16_t pcs[cXForm::kVectorSize] = {};
    if (c->input)
        c->input->Do(in, pcs, 1);
    else
        std::copy(in, in + 3, pcs);
    uint16_t p1[cXForm::kVectorSize] = {}, c1[cXForm::kVectorSize] = {};
    uint16_t p2[cXForm::kVectorSize] = {}, c2[cXForm::kVectorSize] = {};
    c->forward->Do(pcs, p1, 1);
    c->reverse->Do(p1, c1, 1);
    c->forward->Do(c1, p2, 1);
    c->reverse->Do(p2, c2, 1);
    if (c1[0] == 0xFFFF && c1[1] == 0xFFFF && c1[2] == 0xFFFF) {
        out[0] = 0xFF00;
        return 1;
    }
    sCIELab lab0, lab1, lab2;
    lab0.SetFromFixed(pcs);
    lab1.SetFromFixed(c1);
    lab2.SetFromFixed(c2);
    const float dE1 = lab0.DeltaE(lab1);
    const float dE2 = lab1.DeltaE(lab2);
    const float t = c->threshold;
    if (dE1 < t && (dE2 < t || dE2 > t)) {
        out[0] = 0;
    } else if (dE1 > t && dE2 < t) {
        out[0] = RoundedWord(dE1 - t);
    } else {
        const float ratio = std::fabs(dE2) > 1e-6f ? dE1 / dE2 : dE1;
        out[0] = ratio > t ? RoundedWord(ratio - t) : 0;
    }
    return 1;
}

// Whether a response to the grey ramp is worth a pre-curve, which it is then made: not close to
// the straight line somewhere from entry 5 on, rising, from 0 to 0xFFFF. Through the 15-bit XYZ
// PCS a response is rounded, and near black the rounding, amplified by a steep output curve,
// makes it fall back by up to 373 steps (sRGB into colord's SMPTE-C profile) and its white stop
// at 65533. Noise within the straight-line tolerance is no shape: such a response is taken as
// rising (each entry the highest so far) and stretched onto 0..0xFFFF, which keeps it
// linearising the grid. One that falls back or stops short by more gets no curves.
bool MakePreCurve(cGammaTable& response)
{
    std::vector<uint16_t>& table = response.table;
    const int n = response.Count();
    if (n < 6)
        return false;
    bool curved = false;
    for (int j = 5; j < n && !curved; ++j) {
        const int line = int(RoundToU16(double(j) * 65535.0 / double(n - 1)));
        curved = std::abs(int(table[size_t(j)]) - line) > kLinearTolerance;
    }
    if (!curved)
        return false;
    int highest = 0;
    int fallBack = 0;
    for (uint16_t& v : table) {
        highest = std::max(highest, int(v));
        fallBack = std::max(fallBack, highest - int(v));
        v = uint16_t(highest);
    }
    const int64_t low = table.front();
    const int64_t high = table.back();
    if (fallBack > kLinearTolerance || low > kLinearTolerance || high < 0xFFFF - kLinearTolerance)
        return false;
    if (low != 0 || high != 0xFFFF) {
        const int64_t span = high - low;
        for (uint16_t& v : table)
            v = uint16_t(((v - low) * 0xFFFF * 2 + span) / (2 * span));
    }
    return true;
}

} // namespace

void cLUT::ComputePrelinearizationTables(const cProcessing** chain, int count)
{
    if (count <= 0 || !chain[0]->XForm() || !chain[count - 1]->XForm())
        return;
    const icColorSpaceSignature entry = chain[0]->XForm()->EntryColorSpace();
    const icColorSpaceSignature exit = chain[count - 1]->XForm()->ExitColorSpace();
    auto grayOrRGB = [](icColorSpaceSignature s) { return s == Sig::GRAY || s == Sig::RGB; };

    if (grayOrRGB(entry) && grayOrRGB(exit)) {
        const int n = m_inputs;
        // Curve t is the response of output t to the grey ramp; a chain into grey has one
        // response, and it is every input's curve (RGB into grey had none, and its grid's
        // first cell spanned sRGB 0 to 8).
        const bool oneOutput = ChannelsOf(exit) == 1;
        cGammaTable curves[kMaxChannels];
        for (int t = 0; t < n; ++t)
            curves[t].table.assign(kPrelinEntries, 0);
        for (int i = 0; i < kPrelinEntries; ++i) {
            const float x = float(i) * 65535.0f / float(kPrelinEntries - 1);
            const uint16_t v = RoundToU16(double(x));
            uint16_t work[cXForm::kVectorSize] = {};
            for (int t = 0; t < n; ++t)
                work[t] = v;
            uint16_t next[cXForm::kVectorSize] = {};
            chain[0]->Do(work, next, 1);
            for (int k = 1; k < count; ++k)
                chain[k]->Do(next, next, 1);
            for (int t = 0; t < n; ++t)
                curves[t].table[size_t(i)] = next[oneOutput ? 0 : t];
        }
        for (int t = 0; t < n; ++t)
            if (!MakePreCurve(curves[t]))
                return;
        // No ramp over the first entries: that is where a steep response (sRGB into a gamma
        // space) needs its curve most, and a ramp over the first 2 % of the input put sRGB 1, 2
        // and 3 at 2, 4 and 7 in a gamma 2.0 grey instead of 4.4, 6.3 and 7.7. The grid is
        // sampled through the same curve, so its steepness only moves where the nodes fall.
        SetLinearTable(1, curves);
        return;
    }
    if (entry == Sig::Lab && exit != Sig::Lab) {
        cGammaTable curves[kMaxChannels];
        cGammaTable::CreateLabPrelinearization(curves);
        SetLinearTable(1, curves);
    }
}

void cLUT::ComputeSoftProof(const cProfile* proof, icRenderingIntent intent, const cProfile* lab)
{
    const unsigned proofFormat = cColorFormat::Words16(4);
    const cXForm forward(lab, kLab16, proof, proofFormat, intent == 3 ? 1 : intent, eXF_NoDeviceLink);
    const cXForm reverse(proof, proofFormat, lab, kLab16, 1, eXF_NoDeviceLink);
    cLUT result;
    if (forward.IsValid() && reverse.IsValid()) {
        const cInternalProcessing f(&forward);
        const cInternalProcessing r(&reverse);
        sProofCargo cargo{&f, &r};
        cLUT grid(33, 3, 3, false);
        cGammaTable curves[kMaxChannels];
        cGammaTable::CreateLabPrelinearization(curves);
        grid.SetLinearTable(1, curves);
        const uint32_t sampler = grid.Flags() & (eLUT_PreCurves | eLUT_PostCurves);
        if (grid.IsValid() && grid.Sample3DGrid(ProofRoundTripSample, &cargo, QFlags<eSampler_Flags>(eSampler_Flags(sampler))))
            result.swap(grid);
    }
    swap(result);
}

void cLUT::ComputeGamutWithInput(const cProfile* input, const cProfile* proof, icRenderingIntent intent,
                                 const cProfile* lab)
{
    cLUT result;
    const unsigned proofFormat = cColorFormat::Words16(ChannelsOf(proof->colorSpace));
    int inputs = 3;
    int points = 53;
    SmartPtr<cXForm> inputStep;
    if (input) {
        inputs = ChannelsOf(input->colorSpace);
        points = ReasonableGridpointsByColorspace(input->colorSpace, eXF_FineGrid);
        inputStep = new cXForm(input, cColorFormat::Words16(inputs), lab, kLab16, intent, eXF_NoDeviceLink);
    }
    const cXForm forward(lab, kLab16, proof, proofFormat, 1, eXF_NoDeviceLink);
    const cXForm reverse(proof, proofFormat, lab, kLab16, 1, eXF_NoDeviceLink);
    if (forward.IsValid() && reverse.IsValid()) {
        cLUT grid(points, inputs, 1, false);
        if (!input) {
            cGammaTable curves[kMaxChannels];
            cGammaTable::CreateLabPrelinearization(curves);
            grid.SetLinearTable(1, curves);
        }
        const bool supported =
            proof->IsIntentSupported(intent, eUsedAsInput) || proof->IsIntentSupported(intent, eUsedAsOutput);
        const cInternalProcessing f(&forward);
        const cInternalProcessing r(&reverse);
        SmartPtr<cInternalProcessing> step;
        if (inputStep && inputStep->IsValid())
            step = new cInternalProcessing(inputStep.get());
        sGamutCargo cargo;
        cargo.input = step.get();
        cargo.forward = &f;
        cargo.reverse = &r;
        cargo.threshold = supported ? 5.0f : 1.0f;
        const uint32_t sampler = grid.Flags() & (eLUT_PreCurves | eLUT_PostCurves);
        if (grid.IsValid() && grid.Sample3DGrid(GamutErrorSample, &cargo, QFlags<eSampler_Flags>(eSampler_Flags(sampler))))
            result.swap(grid);
    }
    swap(result);
}

} // namespace Nurvo::CMM
