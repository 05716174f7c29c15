#pragma once

#include "cmm/colour/mat33fixed_t.h"
#include "cmm/colour/mat33real_t.h"
#include "cmm/colour/sCIEXYZ.h"

#include <cstdint>

namespace Nurvo::CMM {

// The stage between the two halves of a transform: PCS encoding change (XYZ / Lab),
// absolute colorimetry and black point compensation, on three 16-bit words per pixel.
// Configured once by CalcEvaluator (no evaluator when the stage is an identity), then
// evaluated by any number of threads; the XYZ-to-XYZ path is integer only.
class cConversion
{
public:
    enum eMode : int { XYZRelative = 0, LabRelative = 1 };
    using Evaluator = void (cConversion::*)(const uint16_t* in, uint16_t* out) const;

    // Each side: black point, media white point, illuminant, chromatic adaptation matrix.
    void CalcEvaluator(bool absolute, int srcMode, const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                       const sCIEXYZ& srcIlluminant, const mat33real_t& srcChad, int dstMode,
                       const sCIEXYZ& dstBlack, const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                       const mat33real_t& dstChad, bool blackPointCompensation, float adaptationState);

    void FromXYZRelLUT(bool absolute, const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                       const sCIEXYZ& srcIlluminant, const mat33real_t& srcChad, int dstMode,
                       const sCIEXYZ& dstBlack, const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                       const mat33real_t& dstChad, bool blackPointCompensation, float adaptationState,
                       mat33real_t& m, vec3real_t& offset);
    void FromLabRelLUT(bool absolute, const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                       const sCIEXYZ& srcIlluminant, const mat33real_t& srcChad, int dstMode,
                       const sCIEXYZ& dstBlack, const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                       const mat33real_t& dstChad, bool blackPointCompensation, float adaptationState,
                       mat33real_t& m, vec3real_t& offset);

    void XYZ2XYZ(const uint16_t* in, uint16_t* out) const;
    void XYZ2Lab(const uint16_t* in, uint16_t* out) const;
    void Lab2XYZ(const uint16_t* in, uint16_t* out) const;
    void Lab2XYZ2Lab(const uint16_t* in, uint16_t* out) const;

    Evaluator GetEvaluator() const { return m_evaluator; }
    bool IsIdentity() const { return m_evaluator == nullptr; }
    void Eval(const uint16_t* in, uint16_t* out) const { (this->*m_evaluator)(in, out); }
    const mat33fixed_t& Matrix() const { return m_matrix; }
    const vec3fixed_t& Offset() const { return m_offset; }

    void swap(cConversion& other);

private:
    static void AbsoluteIntentCoefs(const sCIEXYZ& srcWhite, const mat33real_t& srcChad,
                                    const sCIEXYZ& dstWhite, const mat33real_t& dstChad,
                                    float adaptationState, mat33real_t& m, vec3real_t& offset);
    static void BlackPointCompensationCoefs(const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                                            const sCIEXYZ& srcIlluminant, const sCIEXYZ& dstBlack,
                                            const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                                            mat33real_t& m, vec3real_t& offset);
    // q_i of the evaluation rule: (matrix * v + offset) >> 1, clamped to 0..0xFFFF.
    void Apply(const vec3fixed_t& v, uint16_t* q) const;
    static void ToLabWords(const uint16_t* w, uint16_t* out);

    Evaluator m_evaluator = nullptr;
    mat33fixed_t m_matrix;
    vec3fixed_t m_offset;
};

} // namespace Nurvo::CMM
