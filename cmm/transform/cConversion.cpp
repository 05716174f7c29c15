/*
 * Builds and runs the step that joins two profile halves. CalcEvaluator picks an evaluator from
 * the source and destination modes, gets a float matrix and offset from the absolute or black
 * point formulas, and stores both in fixed point. Each evaluator goes through XYZ2XYZ, the one
 * place where the matrix is applied, with Lab decoded before it or encoded after it. Input is
 * fully read before output is written, so in and out may be the same buffer.
 */
#include "cConversion.h"

#include "cmm/colour/ChromaticAdaptation.h"
#include "cmm/colour/FixedPoint.h"
#include "cmm/colour/sCIELab.h"

#include <QtGlobal>

#include <cmath>
#include <utility>

namespace Nurvo::CMM {

void cConversion::CalcEvaluator(bool absolute, int srcMode, const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                                const sCIEXYZ& srcIlluminant, const mat33real_t& srcChad, int dstMode,
                                const sCIEXYZ& dstBlack, const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                                const mat33real_t& dstChad, bool bpc, float adaptationState)
{
    m_evaluator = nullptr;
    // With neither absolute nor bpc set, m and o reach the evaluator as default-constructed, so a
    // plain XYZ/Lab change depends on those defaults.
    mat33real_t m;
    vec3real_t o;
    if (srcMode == LabRelative)
        FromLabRelLUT(absolute, srcBlack, srcWhite, srcIlluminant, srcChad, dstMode, dstBlack, dstWhite,
                      dstIlluminant, dstChad, bpc, adaptationState, m, o);
    else if (srcMode == XYZRelative)
        FromXYZRelLUT(absolute, srcBlack, srcWhite, srcIlluminant, srcChad, dstMode, dstBlack, dstWhite,
                      dstIlluminant, dstChad, bpc, adaptationState, m, o);
    else
        qFatal("(internal) phase error\n");

    // Only evaluators that end in the encoding they started from can be dropped; XYZ2Lab and
    // Lab2XYZ must run even with an identity matrix. The early return leaves m_matrix and m_offset
    // at their former values, so read them only while IsIdentity() is false.
    if (m_evaluator == &cConversion::XYZ2XYZ || m_evaluator == &cConversion::Lab2XYZ2Lab) {
        bool identity = true;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                identity = identity && std::fabs(m.m[i][j] - (i == j ? 1.0f : 0.0f)) <= 1e-5f;
            identity = identity && std::fabs(o[i]) <= 1e-5f;
        }
        if (identity) {
            m_evaluator = nullptr;
            return;
        }
    }
    m_matrix = m;
    // The offset is added to a 15.16 product, so it is held in 1/65536 units too: 0.01 becomes
    // 655.
    for (int i = 0; i < 3; ++i)
        m_offset[i] = RoundToInt32(double(o[i] * 65536.0f));
}

void cConversion::FromXYZRelLUT(bool absolute, const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                                const sCIEXYZ& srcIlluminant, const mat33real_t& srcChad, int dstMode,
                                const sCIEXYZ& dstBlack, const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                                const mat33real_t& dstChad, bool bpc, float adaptationState, mat33real_t& m,
                                vec3real_t& o)
{
    if (dstMode == XYZRelative)
        m_evaluator = (absolute || bpc) ? &cConversion::XYZ2XYZ : nullptr;
    else if (dstMode == LabRelative)
        m_evaluator = &cConversion::XYZ2Lab;
    else
        return;
    // absolute takes precedence: with both flags set, no black point compensation is done.
    if (absolute)
        AbsoluteIntentCoefs(srcWhite, srcChad, dstWhite, dstChad, adaptationState, m, o);
    else if (bpc)
        BlackPointCompensationCoefs(srcBlack, srcWhite, srcIlluminant, dstBlack, dstWhite, dstIlluminant, m, o);
}

void cConversion::FromLabRelLUT(bool absolute, const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                                const sCIEXYZ& srcIlluminant, const mat33real_t& srcChad, int dstMode,
                                const sCIEXYZ& dstBlack, const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                                const mat33real_t& dstChad, bool bpc, float adaptationState, mat33real_t& m,
                                vec3real_t& o)
{
    if (dstMode == LabRelative)
        m_evaluator = (absolute || bpc) ? &cConversion::Lab2XYZ2Lab : nullptr;
    else if (dstMode == XYZRelative)
        m_evaluator = &cConversion::Lab2XYZ;
    else
        return;
    if (absolute)
        AbsoluteIntentCoefs(srcWhite, srcChad, dstWhite, dstChad, adaptationState, m, o);
    else if (bpc)
        BlackPointCompensationCoefs(srcBlack, srcWhite, srcIlluminant, dstBlack, dstWhite, dstIlluminant, m, o);
}

void cConversion::AbsoluteIntentCoefs(const sCIEXYZ& srcWhite, const mat33real_t& srcChad,
                                      const sCIEXYZ& dstWhite, const mat33real_t& dstChad,
                                      float adaptationState, mat33real_t& m, vec3real_t& o)
{
    const sCIEXYZ ws = srcChad * srcWhite;
    const sCIEXYZ wd = dstChad * dstWhite;
    // Source white over destination white, each after its own matrix: a source Y of 0.8 against
    // 1.0 scales Y by 0.8. No component of wd may be zero.
    const mat33real_t k = mat33real_t::Diagonal(ws.X / wd.X, ws.Y / wd.Y, ws.Z / wd.Z);
    // Exactly 1.0f selects the plain white ratio; every other state takes the second branch, which
    // does not use the value further.
    if (adaptationState == 1.0f) {
        m = k;
    } else {
        mat33real_t inverse;
        srcChad.InverseTo(inverse);
        m = inverse * (k * dstChad);
    }
    o = vec3real_t();
}

void cConversion::BlackPointCompensationCoefs(const sCIEXYZ& srcBlack, const sCIEXYZ& srcWhite,
                                              const sCIEXYZ& srcIlluminant, const sCIEXYZ& dstBlack,
                                              const sCIEXYZ& dstWhite, const sCIEXYZ& dstIlluminant,
                                              mat33real_t& m, vec3real_t& o)
{
    sCIEXYZ bs, bd;
    AdaptToIlluminant(bs, srcWhite, srcIlluminant, srcBlack);
    AdaptToIlluminant(bd, dstWhite, dstIlluminant, dstBlack);
    const float bsv[3] = {bs.X, bs.Y, bs.Z};
    const float bdv[3] = {bd.X, bd.Y, bd.Z};
    const float is[3] = {srcIlluminant.X, srcIlluminant.Y, srcIlluminant.Z};
    const float id[3] = {dstIlluminant.X, dstIlluminant.Y, dstIlluminant.Z};
    m = mat33real_t::Diagonal(0.0f, 0.0f, 0.0f);
    // One straight line per channel, sending source black to destination black and, when both
    // illuminants are equal, leaving the illuminant fixed. With illuminant 1 and blacks 0.01 and
    // 0.02, t is -0.99, the scale 0.9899 and the offset 0.0101, so 0.01 gives 0.02 and 1 stays 1.
    // A black equal to the illuminant would make t zero.
    for (int c = 0; c < 3; ++c) {
        const float t = bsv[c] - is[c];
        m.m[c][c] = (bdv[c] - id[c]) / t;
        o[c] = -id[c] * (bdv[c] - bsv[c]) / t;
    }
}

void cConversion::Apply(const vec3fixed_t& v, uint16_t* q) const
{
    const vec3fixed_t r = m_matrix * v;
    for (int i = 0; i < 3; ++i) {
        const int64_t sum = int64_t(r[i]) + m_offset[i];
        // Integer division truncates toward zero, so negative sums are rounded down by hand: -3
        // gives -2.
        const int64_t half = sum >= 0 ? sum / 2 : -((-sum + 1) / 2); // arithmetic >> 1
        q[i] = half < 0 ? 0 : (half > 0xFFFF ? 0xFFFF : uint16_t(half));
    }
}

void cConversion::ToLabWords(const uint16_t* w, uint16_t* out)
{
    // Black skips the float conversion and gets exactly L* 0 with a and b at their neutral code.
    if (w[0] == 0 && w[1] == 0 && w[2] == 0) {
        out[0] = 0;
        out[1] = out[2] = 0x8000;
        return;
    }
    sCIEXYZ xyz;
    xyz.SetFromFixed115(w);
    sCIELab lab;
    lab.Set(xyz);
    lab.ToFixed(out);
}

void cConversion::XYZ2XYZ(const uint16_t* in, uint16_t* out) const
{
    vec3fixed_t v;
    // 1.15 to 15.16: 0x8000 becomes 0x10000, which is 1.0 in both.
    for (int i = 0; i < 3; ++i)
        v[i] = 2 * int32_t(in[i]);
    Apply(v, out);
}

void cConversion::XYZ2Lab(const uint16_t* in, uint16_t* out) const
{
    uint16_t q[3];
    XYZ2XYZ(in, q);
    ToLabWords(q, out);
}

void cConversion::Lab2XYZ(const uint16_t* in, uint16_t* out) const
{
    sCIELab lab;
    lab.SetFromFixed(in);
    sCIEXYZ xyz;
    xyz.Set(lab);
    uint16_t w[3];
    xyz.ToFixed115(w);
    XYZ2XYZ(w, out);
}

void cConversion::Lab2XYZ2Lab(const uint16_t* in, uint16_t* out) const
{
    // Lab2XYZ has already applied the matrix, so only the encoding remains to be done here.
    uint16_t q[3];
    Lab2XYZ(in, q);
    ToLabWords(q, out);
}

void cConversion::swap(cConversion& o)
{
    std::swap(m_evaluator, o.m_evaluator);
    std::swap(m_matrix, o.m_matrix);
    std::swap(m_offset, o.m_offset);
}

} // namespace Nurvo::CMM
