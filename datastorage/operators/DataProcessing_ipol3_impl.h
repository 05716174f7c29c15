#pragma once

#include "datastorage/operators/BlendMasterRules_p.h"
#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/simd/BlendKernels.h"

namespace Nurvo::DataStorage {

// result = a + (b - a) * t * opacity, operands 1 (a), 2 (b) and 3 (the weight t); the alpha half
// of a masked mix of two images (DataProcessing_ipol5 is the colour half). Weight and opacity
// meet in W, the widest of a, b and t, where opacityScaled holds the opacity; without an opacity
// factor (full opacity, or one factor for a uniform weight) the interpolation runs in P, the wider
// of a and b. checkMonotone3 records the form it found in tileCase for the next process3 of the
// same piece, so one object serves one engine run at a time.
template <ChannelType R, ChannelType A, ChannelType B, ChannelType T>
class DataProcessing_ipol3 : public BaseDataProcessing
{
    using TR = Operators::Sample<R>;
    using TA = Operators::Sample<A>;
    using TB = Operators::Sample<B>;
    using TT = Operators::Sample<T>;
    using W = Operators::WidestOf<TA, TB, TT>;

public:
    enum : int {
        CaseScaled = 0,   // weight varies, opacity below full: by opacity*t per element, in W
        CaseFull = 1,     // weight varies, full opacity: by t, in P
        CaseUniform = 2,  // one weight for the piece: by the one factor opacity*t, in P
    };

    DataProcessing_ipol3() { opacity = 1.0f; }

    // `opacity` keeps the value given; the operator uses it limited to 0..1 (NaN as 0), on W's
    // scale.
    void setOpacity(float value) override
    {
        opacity = value;
        opacityScaled = convertSample<W>(Operators::unitOpacity(value));
    }

    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, A, B, T}); }

    bool forceMonotoneCheck() const override
    {
        return Operators::isZero(opacityScaled) || Operators::isMax(opacityScaled);
    }

    int checkMonotone3(const void* ua, const void* ub, const void* ut) const override
    {
        if (Operators::isZero(opacityScaled))
            return 1;
        const bool full = Operators::isMax(opacityScaled);
        if (!ut) {
            tileCase = full ? CaseFull : CaseScaled;
            return TileProcess;
        }
        const TT t = Operators::valueAt<TT>(ut);
        if (Operators::isZero(t))
            return 1;
        if (Operators::isMax(t) && full)
            return 2;
        tileCase = CaseUniform;
        return ua && ub ? TileUniform : TileProcess;
    }

    void process3(void* dst, const void* s1, const void* s2, const void* s3, const SizeT<int>* size,
                  int) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TA* a = static_cast<const TA*>(s1);
        const TB* b = static_cast<const TB*>(s2);
        const TT* t = static_cast<const TT*>(s3);
        const int kase = tileCase;
        tileCase = CaseScaled;
        // Case 0 carries the opacity as a master factor (BlendMasterRules_p.h).
        switch (kase) {
        case CaseFull:
            Simd::runPiece<Simd::ipol, TR, TA, TB, TT>(*size, &Simd::ipol_scalar<TR, TA, TB, TT>, d, a, b, t);
            break;
        case CaseUniform:
            Operators::ipolFactorRows<Simd::DomainOf<TA, TB>>(*size, Simd::productOf(opacityScaled, convertSample<W>(t[0])),
                                                              d, a, b);
            break;
        default:
            Operators::ipol3MasterRows(*size, opacityScaled, d, a, b, t);
            break;
        }
    }

    W opacityScaled = Operators::sampleMax<W>();
    // The case found by the last decision for the next process3; CaseScaled at rest.
    mutable int tileCase = CaseScaled;
};

} // namespace Nurvo::DataStorage
