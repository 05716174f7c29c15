#pragma once

#include "Int2Type.h"
#include "cmm/lut/cLinearIpol1D.h"
#include "cmm/colour/mat33fixed_t.h"

#include <cstdint>
#include <vector>

namespace Nurvo::CMM {

class cGammaTable;
class cProfile;
struct mat33real_t;

enum eMtxShaper_Flags : int {
    HasMatrix = 0x1,
    HasShaper = 0x2,
    HasInputShaper = 0x4,
    ToPCS = 0x8,
    FromPCS = 0x10,
};

// Tone curves plus a 3x3 matrix evaluated in 16-bit fixed point: device to PCS XYZ (ToPCS),
// PCS XYZ to device (FromPCS) or RGB to RGB without a PCS (both). Identity matrices and
// linear curve sets are dropped at construction and one of sixteen specialised evaluators is
// picked, so evaluation does only the needed work. A default object has no evaluator: the
// builders return it when a profile cannot be evaluated this way. Built once, then only read.
class cMatrixShaper
{
public:
    using Evaluator = void (cMatrixShaper::*)(const uint16_t* in, uint16_t* out) const;

    cMatrixShaper() = default;
    // curves: three curves (become the output curves) or null.
    cMatrixShaper(const mat33real_t& matrix, const cGammaTable* curves, int flags);
    cMatrixShaper(const mat33real_t& matrix, const cGammaTable* inputCurves, const cGammaTable* outputCurves,
                  int flags);
    cMatrixShaper(const cMatrixShaper& other) = default;
    cMatrixShaper& operator=(const cMatrixShaper& other);
    ~cMatrixShaper() = default;
    void swap(cMatrixShaper& other);

    void CalcEvaluator();

    int Flags() const { return m_flags; }
    const mat33fixed_t& Matrix() const { return m_matrix; }
    Evaluator GetEvaluator() const { return m_evaluator; }
    bool HasEvaluator() const { return m_evaluator != nullptr; }
    // Three words in, three words out.
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_evaluator)(in, out); }

    // The device-to-device evaluators one channel at a time, for tables built ahead of
    // evaluation: the 15.16 operand formed from input word v, and the output words of all
    // 65,536 clamped 16-bit matrix results.
    int32_t NonePCSOperand(int channel, uint16_t v) const;
    void NonePCSOutputs(int channel, uint16_t* out) const;

    static cMatrixShaper& BuildToPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildFromPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildGrayToPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildGrayFromPCS(const cProfile& profile, cMatrixShaper& result);
    static cMatrixShaper& BuildNonePCS(const cProfile& input, const cProfile& output, cMatrixShaper& result);

    // Tag is Int2Type<low flag bits>.
    template <class Tag>
    void Eval_ToPCS(const uint16_t* in, uint16_t* out) const;
    template <class Tag>
    void Eval_FromPCS(const uint16_t* in, uint16_t* out) const;
    template <class Tag>
    void Eval_NonePCS(const uint16_t* in, uint16_t* out) const;

private:
    // Copies a curve set brought to one length; false when it is linear (nothing kept).
    static bool TakeCurves(const cGammaTable* curves, std::vector<uint16_t>* target, cLinearIpol1D& params);

    int m_flags = 0;
    mat33fixed_t m_matrix;
    cLinearIpol1D m_outParams;
    std::vector<uint16_t> m_outCurves[3];
    cLinearIpol1D m_inParams;
    std::vector<uint16_t> m_inCurves[3];
    Evaluator m_evaluator = nullptr;
};

// Instantiated in cMatrixShaper.cpp; the transform's row loops call them by name.
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<0>>(const uint16_t*, uint16_t*) const;
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<1>>(const uint16_t*, uint16_t*) const;
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<2>>(const uint16_t*, uint16_t*) const;
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<3>>(const uint16_t*, uint16_t*) const;
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<4>>(const uint16_t*, uint16_t*) const;
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<5>>(const uint16_t*, uint16_t*) const;
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<6>>(const uint16_t*, uint16_t*) const;
extern template void cMatrixShaper::Eval_NonePCS<Int2Type<7>>(const uint16_t*, uint16_t*) const;

} // namespace Nurvo::CMM
