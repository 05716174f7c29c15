#pragma once

#include "datastorage/operators/BlendMasterRules_p.h"
#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/simd/BlendKernels.h"

namespace Nurvo::DataStorage {

// The Normal layer mode on one colour channel: the top colour x2, its alpha a2 scaled by the
// opacity, over the bottom colour x1 with alpha a1; the new bottom colour is the result (the
// alpha channels are united afterwards by the alpha-union operator). Run on the four-operand
// engine with operands x1, a1, x2, a2, usually with the bottom colour as result and operand 1.
//
// The general rule is source-over in single precision (Simd::normalOver). Where the tile decision
// finds the bottom opaque over the piece, the rule reduces to an interpolation from x1 to x2 by
// the scaled top alpha, done in integers where the operand types allow: in V (the wider colour
// type) at full opacity, else in W (the widest of x1, x2 and a2), whose scale also holds the
// opacity. checkMonotone4 records the reduced form it found in tileCase for the next process4 of
// the same piece, so one object serves one engine run at a time.
template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_blend : public BaseDataProcessing
{
    static_assert(X1 == A1, "the bottom colour and alpha share one type");

    using TR = Operators::Sample<R>;
    using TX1 = Operators::Sample<X1>;
    using TA1 = Operators::Sample<A1>;
    using TX2 = Operators::Sample<X2>;
    using TA2 = Operators::Sample<A2>;
    using W = Operators::WidestOf<TX1, TX2, TA2>;
    using V = Simd::DomainOf<TX1, TX2>;

public:
    enum : int {
        CaseGeneral = 0,        // top alpha varies, opacity below full; also without a decision
        CaseUniformTop = 1,     // one top alpha for the piece
        CaseFull = 2,           // full opacity, top alpha varies
        CaseOpaque = 3,         // opaque bottom, full opacity: x1 towards x2 by a2, in V
        CaseOpaqueUniform = 4,  // opaque bottom, one top alpha: by opacity*a2 (one factor), in V
        CaseOpaqueScaled = 5,   // opaque bottom, top alpha varies: by opacity*a2, in W
    };

    DataProcessing_blend() { opacity = 1.0f; }

    // `opacity` keeps the value given; every case uses it limited to 0..1 (NaN as 0), the
    // integer cases and the tile decision as opacityScaled on W's scale.
    void setOpacity(float value) override
    {
        opacity = value;
        clampedOpacity = Operators::unitOpacity(value);
        opacityScaled = convertSample<W>(clampedOpacity);
    }

    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, X1, A1, X2, A2}); }

    // At 0 every piece is a copy of the bottom; at full opacity the cheaper forms apply to
    // pieces without any uniform tile too.
    bool forceMonotoneCheck() const override
    {
        return Operators::isZero(opacityScaled) || Operators::isMax(opacityScaled);
    }

    // With a factor above 0 a piece without uniform tiles is CaseFull (at 1, whose rule is
    // blend_ma_rule at 1) or CaseGeneral; at 0 it is a copy.
    eElementRule elementRule(float* factor) const override
    {
        *factor = clampedOpacity;
        return clampedOpacity > 0.0f ? eElementRule::NormalOver : eElementRule::None;
    }

    int checkMonotone4(const void* ux1, const void* ua1, const void* ux2, const void* ua2) const override
    {
        using Operators::isMax;
        using Operators::isZero;
        using Operators::valueAt;
        if (isZero(opacityScaled))
            return 1;
        const bool full = isMax(opacityScaled);
        // A transparent top leaves the bottom as it is, also over a transparent bottom, where
        // the element rule keeps x1 as well.
        if (ua2 && isZero(valueAt<TA2>(ua2)))
            return 1;
        if (ua1 && isZero(valueAt<TA1>(ua1)))
            return 3;
        if (ua2 && isMax(valueAt<TA2>(ua2)) && full)
            return 3;
        if (ua1 && isMax(valueAt<TA1>(ua1))) {
            if (!ua2) {
                tileCase = full ? CaseOpaque : CaseOpaqueScaled;
                return TileProcess;
            }
            tileCase = CaseOpaqueUniform;
            return ux1 && ux2 ? TileUniform : TileProcess;
        }
        if (!ua2) {
            tileCase = full ? CaseFull : CaseGeneral;
            return TileProcess;
        }
        tileCase = CaseUniformTop;
        return ux1 && ua1 && ux2 ? TileUniform : TileProcess;
    }

    void process4(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const SizeT<int>* size,
                  int) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TX1* x1 = static_cast<const TX1*>(s1);
        const TA1* a1 = static_cast<const TA1*>(s2);
        const TX2* x2 = static_cast<const TX2*>(s3);
        const TA2* a2 = static_cast<const TA2*>(s4);
        const int kase = tileCase;
        tileCase = CaseGeneral;
        // Cases 0, 1 and 5 carry the opacity as a master factor (BlendMasterRules_p.h).
        switch (kase) {
        case CaseUniformTop:
            Operators::blendUniformTopRows(*size, convertSample<float>(a2[0]) * clampedOpacity, d, x1, a1, x2, a2);
            break;
        case CaseFull:
            Simd::runPiece<Simd::blend_0, TR, TX1, TA1, TX2, TA2>(*size, &Simd::blend_0_scalar<TR, TX1, TA1, TX2, TA2>, d,
                                                                  x1, a1, x2, a2);
            break;
        case CaseOpaque:
            Simd::runPiece<Simd::ipol, TR, TX1, TX2, TA2>(*size, &Simd::ipol_scalar<TR, TX1, TX2, TA2>, d, x1, x2, a2);
            break;
        case CaseOpaqueUniform:
            Operators::ipolFactorRows<V>(*size, Simd::productOf(opacityScaled, convertSample<W>(a2[0])), d, x1, x2);
            break;
        case CaseOpaqueScaled:
            Operators::ipol3MasterRows(*size, opacityScaled, d, x1, x2, a2);
            break;
        default:
            Operators::blendMasterRows(*size, clampedOpacity, d, x1, a1, x2, a2);
            break;
        }
    }

    float clampedOpacity = 1.0f;
    W opacityScaled = Operators::sampleMax<W>();
    // The case found by the last decision for the next process4; CaseGeneral at rest.
    mutable int tileCase = CaseGeneral;
};

} // namespace Nurvo::DataStorage
