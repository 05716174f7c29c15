#pragma once

#include "datastorage/operators/BlendMasterRules_p.h"
#include "datastorage/operators/OperatorSamples_p.h"

namespace Nurvo::DataStorage {

// The colour of a masked mix of two images with straight colours: with t = mask * opacity,
//   (x2*a2*t + x1*a1*(1 - t)) / (a2*t + a1*(1 - t)),
// the mix of the premultiplied colours divided by the mixed alpha (which DataProcessing_ipol3
// computes from the same alphas, mask and opacity). Operands x1, a1 (type T1), x2, a2 (T2) and
// the mask m, on the five-operand engine; the result is usually x1's channel itself.
//
// Computed in double precision from unit values, with nothing rounded before the division, so
// the colour keeps its accuracy under any alpha, also where t lies next to 0 or 1. A weight of 0
// (mask 0 or opacity 0) keeps x1 and a weight of 1 gives x2, both exactly; a transparent side
// gives the other's colour. The tile decision copies an operand only where every element of the
// piece would give that operand. The object holds no state besides `opacity`.
template <ChannelType R, ChannelType T1, ChannelType T2, ChannelType M>
class DataProcessing_ipol5 : public BaseDataProcessing
{
    using TR = Operators::Sample<R>;
    using TT1 = Operators::Sample<T1>;
    using TT2 = Operators::Sample<T2>;
    using TM = Operators::Sample<M>;

public:
    DataProcessing_ipol5() { opacity = 1.0f; }

    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, T1, T1, T2, T2, M}); }

    // At opacity 0 every piece is a copy of x1 (nothing to do in place).
    bool forceMonotoneCheck() const override { return Operators::unitOpacity(opacity) == 0.0f; }

    int checkMonotone5(const void* ux1, const void* ua1, const void* ux2, const void* ua2,
                       const void* um) const override
    {
        using Operators::isZero;
        using Operators::valueAt;
        const double k = Operators::unitOpacity(opacity);
        if (k == 0.0)
            return 1;
        if (um) {
            const double t = weightOf(k, valueAt<TM>(um));
            if (t == 0.0)
                return 1;
            if (t == 1.0)
                return 3;
            if (ua2 && isZero(valueAt<TT2>(ua2)))
                return 1;
            // The first side transparent gives x2 only where the second is not.
            if (ua1 && isZero(valueAt<TT1>(ua1)) && ua2)
                return 3;
        } else if (k < 1.0 && ua2 && isZero(valueAt<TT2>(ua2))) {
            // Below full opacity no weight reaches 1, so every element keeps x1.
            return 1;
        }
        // Two colours that are one value in the result's type mix to that value.
        if (ux1 && ux2 && convertSample<TR>(valueAt<TT1>(ux1)) == convertSample<TR>(valueAt<TT2>(ux2)))
            return 1;
        return ux1 && ua1 && ux2 && ua2 && um ? TileUniform : TileProcess;
    }

    void process5(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                  const SizeT<int>* size, int) const override
    {
        const double k = Operators::unitOpacity(opacity);
        Simd::applyRows(
            *size, [k](TT1 x1, TT1 a1, TT2 x2, TT2 a2, TM m) { return mix(k, x1, a1, x2, a2, m); },
            static_cast<TR*>(dst), static_cast<const TT1*>(s1), static_cast<const TT1*>(s2),
            static_cast<const TT2*>(s3), static_cast<const TT2*>(s4), static_cast<const TM*>(s5));
    }

    // The weight of a mask sample at opacity k (within 0..1): a full mask at k = 1 gives exactly 1.
    static double weightOf(double k, TM m) { return convertSample<double>(m) * k; }

    // The element rule; its tests come in the order of the tile decision's.
    static TR mix(double k, TT1 x1, TT1 a1, TT2 x2, TT2 a2, TM m)
    {
        const double t = weightOf(k, m);
        if (t == 0.0)
            return convertSample<TR>(x1);
        if (t == 1.0)
            return convertSample<TR>(x2);
        if (Operators::isZero(a2))
            return convertSample<TR>(x1);
        if (Operators::isZero(a1))
            return convertSample<TR>(x2);
        const double f1 = convertSample<double>(a1);
        const double f2 = convertSample<double>(a2);
        const double u = 1.0 - t;
        const double n = convertSample<double>(x2) * f2 * t + convertSample<double>(x1) * f1 * u;
        const double h = n / (f2 * t + f1 * u);
        // Within 0..1 the exact quotient never exceeds 1; rounding may lift it a step above.
        return convertSample<TR>(h > 1.0 ? 1.0 : h);
    }
};

} // namespace Nurvo::DataStorage
