#pragma once

#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/simd/BasicKernels.h"
#include "datastorage/simd/BlendKernels.h"
#include "datastorage/simd/BlendRules.h"
#include "datastorage/simd/KernelRoad.h"
#include "datastorage/simd/KernelRules.h"

#include <cstddef>

namespace Nurvo::DataStorage {

// Union of two coverages, the second weighted by the opacity k: A + B*k - A*B*k, which is
// 1 - (1 - A)(1 - B*k), on unit values in single precision (Simd::alpha_blend_ma_rule).
//
// The tile decision records which form of the rule the next process2 of the same piece runs
// (blendCase), so one object serves one engine run at a time.
template <ChannelType R, ChannelType A, ChannelType B>
class DataProcessing_alpha_blend : public BaseDataProcessing
{
    using TR = Operators::Sample<R>;
    using TA = Operators::Sample<A>;
    using TB = Operators::Sample<B>;

public:
    enum : int {
        CaseGeneral = 0,       // A + B*k - A*B*k
        CaseUniformB = 1,      // the same with the piece's single B value
        CaseOpaque = 2,        // k = 1: A + B - A*B
        CaseZeroAUniformB = 3, // B*k, one value for the piece
        CaseZeroA = 4,         // B*k
    };

    DataProcessing_alpha_blend() { opacity = 1.0f; }

    // Clamped to 0..1; NaN counts as 0.
    void setOpacity(float value) override
    {
        opacity = value;
        clampedOpacity = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    }

    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, A, B}); }

    // At k = 0 and k = 1 every piece has a shortcut or a cheaper form.
    bool forceMonotoneCheck() const override { return clampedOpacity == 0.0f || clampedOpacity == 1.0f; }

    // Above 0 a piece without uniform tiles is CaseOpaque (k = 1, alpha_blend_ma_rule at 1) or
    // CaseGeneral; at 0 it is a copy of A.
    eElementRule elementRule(float* factor) const override
    {
        *factor = clampedOpacity;
        return clampedOpacity > 0.0f ? eElementRule::AlphaUnion : eElementRule::None;
    }

    int checkMonotone2(const void* uA, const void* uB) const override
    {
        const float k = clampedOpacity;
        if (k == 0.0f)
            return 1;
        if (uA && Operators::isMax(Operators::valueAt<TA>(uA)))
            return 1;
        if (uA && Operators::isZero(Operators::valueAt<TA>(uA))) {
            if (!uB) {
                blendCase = CaseZeroA;
                return TileProcess;
            }
            // B*k compared with B, both in the result's type: where they agree the piece is a
            // copy of B and costs nothing. (Compared in B's own type, a B of 1 at 8 bits and
            // k = 0.6 would be copied as 257 into a 16-bit result where B*k gives 154.)
            const TB b = Operators::valueAt<TB>(uB);
            if (Simd::mul_ma_rule<TR>(k, b) == convertSample<TR>(b))
                return 2;
            blendCase = CaseZeroAUniformB;
            return TileUniform;
        }
        if (!uB) {
            blendCase = k == 1.0f ? CaseOpaque : CaseGeneral;
            return TileProcess;
        }
        const TB b = Operators::valueAt<TB>(uB);
        if (Operators::isZero(b))
            return 1;
        if (Operators::isMax(b) && k == 1.0f)
            return 2;
        blendCase = CaseUniformB;
        return uA ? TileUniform : TileProcess;
    }

    void process2(void* dst, const void* s1, const void* s2, const SizeT<int>* size, int) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TA* a = static_cast<const TA*>(s1);
        const TB* b = static_cast<const TB*>(s2);
        const float k = clampedOpacity;
        const int kase = blendCase;
        blendCase = CaseGeneral;
        switch (kase) {
        case CaseZeroAUniformB: {
            const TR value = Simd::mul_ma_rule<TR>(k, b[0]);
            for (int y = 0; y < size->height; ++y) {
                TR* row = d + std::ptrdiff_t(y) * Simd::kTileRowStride;
                for (int x = 0; x < size->width; ++x)
                    row[x] = value;
            }
            break;
        }
        case CaseZeroA:
            Simd::runPiece<Simd::mul_ma, float, TR, TB>(*size, &Simd::mul_ma_scalar<TR, TB>, k, d, b);
            break;
        case CaseOpaque:
            Simd::runPiece<Simd::alpha_blend, TR, TA, TB>(*size, &Simd::alpha_blend_scalar<TR, TA, TB>, d, a, b);
            break;
        default:
            // Uniform B: p = B*k is the same for every element, so the general form gives the
            // single-value form's results.
            Simd::runPiece<Simd::alpha_blend_ma, float, TR, TA, TB>(*size, &Simd::alpha_blend_ma_scalar<TR, TA, TB>, k, d, a, b);
            break;
        }
    }

    float clampedOpacity = 1.0f;
    // The case chosen by the last decision for the next process2; 0 at rest.
    mutable int blendCase = CaseGeneral;
};

} // namespace Nurvo::DataStorage
