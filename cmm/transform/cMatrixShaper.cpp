/*
 * Converts three-channel 16-bit pixels with curves and a 3x3 matrix, for RGB and gray profiles.
 * The static builders read curves and colorants from profiles and construct a shaper; its
 * constructor drops linear curves and identity matrices, records what is left in m_flags, and
 * CalcEvaluator turns those flags into one specialised evaluator. Per pixel, values travel as
 * 15.16 numbers; PCS words are 1.15 and device words use the full 16-bit range. A builder that
 * lacks a tag or an invertible matrix leaves a default-constructed shaper in the result.
 */
#include "cMatrixShaper.h"

#include "cmm/colour/FixedPoint.h"
#include "cmm/profile/ICCSignatures.h"
#include "Int2Type.h"
#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"
#include "cmm/colour/mat33real_t.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nurvo::CMM {

namespace {

// 16-bit value to 15.16 (0xFFFF -> 0x10000).
inline int32_t D(uint16_t w)
{
    return ToFixedDomain(w);
}

// 15.16 to 16 bits, clamped.
inline uint16_t CU(int64_t x)
{
    return FromFixedDomain(x);
}

// 15.16 to 1.15, clamped.
inline uint16_t H(int32_t x)
{
    if (x < 0)
        return 0;
    // 0x20000 is 2.0, just past what 1.15 can hold; 0x1FFFF still halves to 0xFFFF, and 1.0
    // (0x10000) becomes 0x8000.
    if (x >= 0x20000)
        return 0xFFFF;
    return uint16_t(x >> 1);
}

// The fixed matrix product (mat33fixed_t::operator*), inlined into the per-pixel evaluators:
// rows summed modulo 2^64, + 0x8000, bits 16..47 kept.
inline vec3fixed_t Multiply(const mat33fixed_t& m, const vec3fixed_t& v)
{
    vec3fixed_t r;
    for (int i = 0; i < 3; ++i) {
        // Each product fits 64 bits, and the unsigned sum makes wrap-around well defined. Adding
        // 0x8000 rounds to nearest: 0.5 x 1.0 is 0x8000 x 0x10000, which comes back as 0x8000.
        const uint64_t sum = uint64_t(int64_t(m.m[i][0]) * v[0]) + uint64_t(int64_t(m.m[i][1]) * v[1])
            + uint64_t(int64_t(m.m[i][2]) * v[2]) + 0x8000u;
        r[i] = int32_t(uint32_t(sum >> 16));
    }
    return r;
}

// Linear when every entry lies within 3 of the straight line.
bool IsLinear(const std::vector<uint16_t>& t)
{
    const size_t n = t.size();
    // A single entry has no line to compare with, and n - 1 would be a zero divisor below.
    if (n < 2)
        return false;
    for (size_t j = 0; j < n; ++j) {
        const int line = int(RoundToU16(double(j) * 65535.0 / double(n - 1)));
        if (std::abs(int(t[j]) - line) > 3)
            return false;
    }
    return true;
}

bool CurvesUsable(const cGammaTable* c, int count)
{
    // Interpolation needs two entries to lie between.
    for (int i = 0; i < count; ++i)
        if (c[i].Count() < 2)
            return false;
    return true;
}

bool IsIdentity(const mat33real_t& m)
{
    // The tolerance is about two thirds of a 15.16 step (1/65536), so a matrix taken as identity
    // differs from it by less than the fixed-point form can resolve.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m.m[i][j] - (i == j ? 1.0f : 0.0f)) > 1e-5f)
                return false;
    return true;
}

// Columns are the red, green and blue colorants.
mat33real_t ColorantMatrix(const sCIEXYZTriple& c)
{
    mat33real_t m;
    const sCIEXYZ* col[3] = {&c.red, &c.green, &c.blue};
    for (int j = 0; j < 3; ++j) {
        m.m[0][j] = col[j]->X;
        m.m[1][j] = col[j]->Y;
        m.m[2][j] = col[j]->Z;
    }
    return m;
}

// The three TRCs of an RGB profile, or false.
bool TakeRGBCurves(const cProfile& p, cGammaTable* curves)
{
    const cGammaTable* r = p.FindTag<cGammaTable>(Sig::rTRC);
    const cGammaTable* g = p.FindTag<cGammaTable>(Sig::gTRC);
    const cGammaTable* b = p.FindTag<cGammaTable>(Sig::bTRC);
    if (!r || !g || !b)
        return false;
    // The curves are copied before they are checked, so the array may be filled even when the
    // result is false; callers must then ignore it.
    curves[0] = *r;
    curves[1] = *g;
    curves[2] = *b;
    return CurvesUsable(curves, 3);
}

// Output curves are inverted into at least this many entries, whatever the count of the curve.
// Near black y^(1/g) rises so steeply that an inverse of a 256-entry curve, read by linear
// interpolation, lifts sRGB 4 to 6 instead of 12 in a gamma 2.2 space. 4096, the count of every
// gamma and parametric curve read from a profile, keeps results within a quarter of an 8-bit
// level of the exact inverse above the inverse's first cell (linear light 1/4096).
constexpr int kInverseEntries = 4096;

void Invert(const cGammaTable& curve, cGammaTable& inverse)
{
    // A curve longer than kInverseEntries keeps its own count: 256 entries invert into 4096, 8192
    // into 8192.
    curve.Reverse(inverse, std::max(curve.Count(), kInverseEntries));
}

bool SameCurve(const cGammaTable& a, const cGammaTable& b)
{
    // Deliberately strict: a false mismatch costs only one more inversion, while a false match
    // would give a channel the wrong curve.
    return a.type == b.type && a.crc == b.crc && a.table == b.table
        && std::equal(a.params, a.params + cGammaTable::kMaxParams, b.params);
}

// The three curves of most profiles are one curve: it is inverted once (a table inversion of
// 4096 entries costs about as much as the rest of a matrix-shaper transform's building).
void InvertThree(const cGammaTable* curves, cGammaTable* inverses)
{
    for (int i = 0; i < 3; ++i) {
        int same = 0;
        // Finds the first earlier curve equal to this one. With three equal curves, i = 1 and i =
        // 2 both stop at 0 and copy it; if only the last two match, i = 2 stops at 1. For i = 0
        // the loop ends at once and the curve is inverted.
        while (same < i && !SameCurve(curves[same], curves[i]))
            ++same;
        if (same < i)
            inverses[i] = inverses[same];
        else
            Invert(curves[i], inverses[i]);
    }
}

} // namespace

// A single curve set goes into the output slot whatever the direction: Eval_ToPCS applies it
// before the matrix, Eval_FromPCS after it.
cMatrixShaper::cMatrixShaper(const mat33real_t& matrix, const cGammaTable* curves, int flags)
    : cMatrixShaper(matrix, nullptr, curves, flags)
{
}

cMatrixShaper::cMatrixShaper(const mat33real_t& matrix, const cGammaTable* inputCurves,
                             const cGammaTable* outputCurves, int flags)
{
    // Only the direction bits are taken from the caller; the Has... bits are derived below from
    // what the matrix and curves really contain.
    m_flags = flags & (ToPCS | FromPCS);
    if (IsIdentity(matrix)) {
        m_matrix = mat33fixed_t::Identity();
    } else {
        m_matrix = matrix;
        m_flags |= HasMatrix;
    }
    if (outputCurves && TakeCurves(outputCurves, m_outCurves, m_outParams))
        m_flags |= HasShaper;
    if (inputCurves && TakeCurves(inputCurves, m_inCurves, m_inParams))
        m_flags |= HasInputShaper;
    // Must come last, since it chooses the evaluator from the finished m_flags.
    CalcEvaluator();
}

bool cMatrixShaper::TakeCurves(const cGammaTable* curves, std::vector<uint16_t>* target, cLinearIpol1D& params)
{
    bool linear = true;
    // The stage is dropped only if all three curves are linear; one bent curve keeps the whole
    // set, because a single flag covers three channels. When it is dropped, target and params stay
    // untouched.
    for (int i = 0; i < 3 && linear; ++i)
        linear = IsLinear(curves[i].table);
    if (linear)
        return false;
    // One set of interpolation parameters serves the three curves, so they must share the
    // first one's length (a profile may give its TRCs different lengths).
    const int n = curves[0].Count();
    // Works on a copy, as Resample changes the curve. With lengths 1024, 4096 and 1024, the second
    // is brought down to 1024.
    for (int i = 0; i < 3; ++i) {
        cGammaTable c = curves[i];
        if (c.Count() != n && c.Count() >= 2)
            c.Resample(unsigned(n));
        target[i] = c.table;
    }
    params = cLinearIpol1D(n);
    return true;
}

cMatrixShaper& cMatrixShaper::operator=(const cMatrixShaper& other)
{
    if (this != &other) {
        // The copy is made before anything here changes, so if it throws, this shaper keeps its
        // old state.
        cMatrixShaper copy(other);
        swap(copy);
    }
    return *this;
}

void cMatrixShaper::swap(cMatrixShaper& o)
{
    std::swap(m_flags, o.m_flags);
    std::swap(m_matrix, o.m_matrix);
    std::swap(m_outParams, o.m_outParams);
    std::swap(m_inParams, o.m_inParams);
    for (int i = 0; i < 3; ++i) {
        m_outCurves[i].swap(o.m_outCurves[i]);
        m_inCurves[i].swap(o.m_inCurves[i]);
    }
    // The evaluator must move with the flags, curves and matrix it was chosen for. It is a pointer
    // to member, not bound to an object, so it stays valid after the exchange.
    std::swap(m_evaluator, o.m_evaluator);
}

void cMatrixShaper::CalcEvaluator()
{
    // Indexed by the flag bits themselves, so HasMatrix, HasShaper and HasInputShaper must occupy
    // the low three bits, the first two of them in the low two for the four-entry tables. Entry k
    // must be the specialisation for Int2Type<k>.
    static const Evaluator nonePCS[8] = {
        &cMatrixShaper::Eval_NonePCS<Int2Type<0>>, &cMatrixShaper::Eval_NonePCS<Int2Type<1>>,
        &cMatrixShaper::Eval_NonePCS<Int2Type<2>>, &cMatrixShaper::Eval_NonePCS<Int2Type<3>>,
        &cMatrixShaper::Eval_NonePCS<Int2Type<4>>, &cMatrixShaper::Eval_NonePCS<Int2Type<5>>,
        &cMatrixShaper::Eval_NonePCS<Int2Type<6>>, &cMatrixShaper::Eval_NonePCS<Int2Type<7>>,
    };
    static const Evaluator toPCS[4] = {
        &cMatrixShaper::Eval_ToPCS<Int2Type<0>>, &cMatrixShaper::Eval_ToPCS<Int2Type<1>>,
        &cMatrixShaper::Eval_ToPCS<Int2Type<2>>, &cMatrixShaper::Eval_ToPCS<Int2Type<3>>,
    };
    static const Evaluator fromPCS[4] = {
        &cMatrixShaper::Eval_FromPCS<Int2Type<0>>, &cMatrixShaper::Eval_FromPCS<Int2Type<1>>,
        &cMatrixShaper::Eval_FromPCS<Int2Type<2>>, &cMatrixShaper::Eval_FromPCS<Int2Type<3>>,
    };
    m_evaluator = nullptr;
    if ((m_flags & ToPCS) && (m_flags & FromPCS)) {
        m_evaluator = nonePCS[m_flags & 7];
        return;
    }
    // The one-way evaluators have a single curve stage, so a second curve set is accepted only
    // when both directions are set.
    if (m_flags & HasInputShaper) {
        qFatal("Unexpected flag combination: %x\n", unsigned(m_flags));
        return;
    }
    m_evaluator = (m_flags & ToPCS) ? toPCS[m_flags & 3] : fromPCS[m_flags & 3];
}

// ---- evaluation ---------------------------------------------------------------------------

template <class Tag>
void cMatrixShaper::Eval_ToPCS(const uint16_t* in, uint16_t* out) const
{
    // The flags are compile-time constants here, so the tests on f need no per-pixel branch.
    constexpr int f = Tag::value;
    vec3fixed_t s;
    for (int i = 0; i < 3; ++i)
        s[i] = (f & HasShaper) ? m_outParams.Eval016To1516(in[i], m_outCurves[i].data()) : D(in[i]);
    if constexpr ((f & HasMatrix) != 0)
        s = Multiply(m_matrix, s);
    // Without curve or matrix, s is D(in), at most 0x10000, so the shift yields at most 0x8000 and
    // no clamp is needed. The other cases go through H because a matrix row can produce negative
    // or large values.
    if constexpr (f == 0) {
        for (int i = 0; i < 3; ++i)
            out[i] = uint16_t(s[i] >> 1);
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = H(s[i]);
    }
}

template <class Tag>
void cMatrixShaper::Eval_FromPCS(const uint16_t* in, uint16_t* out) const
{
    constexpr int f = Tag::value;
    vec3fixed_t v;
    // 1.15 to 15.16, so PCS values up to almost 2.0 enter the matrix unclipped.
    for (int i = 0; i < 3; ++i)
        v[i] = 2 * int32_t(in[i]);
    if constexpr ((f & HasMatrix) != 0)
        v = Multiply(m_matrix, v);
    for (int i = 0; i < 3; ++i) {
        // Clamping comes before the curve, whose lookup takes a 16-bit word: a negative result
        // reads the curve at 0, and one above 1.0 reads it at 0xFFFF.
        const uint16_t t = CU(v[i]);
        out[i] = (f & HasShaper) ? m_outParams.Eval016(t, m_outCurves[i].data()) : t;
    }
}

template <class Tag>
void cMatrixShaper::Eval_NonePCS(const uint16_t* in, uint16_t* out) const
{
    // Device to device in one pass: input curve, combined matrix, output curve. The values stay in
    // 15.16 across the matrix and are never narrowed to 1.15 PCS words, so clipping happens only
    // at CU.
    constexpr int f = Tag::value;
    vec3fixed_t s;
    for (int i = 0; i < 3; ++i)
        s[i] = (f & HasInputShaper) ? m_inParams.Eval016To1516(in[i], m_inCurves[i].data()) : D(in[i]);
    if constexpr ((f & HasMatrix) != 0)
        s = Multiply(m_matrix, s);
    for (int i = 0; i < 3; ++i) {
        const uint16_t t = CU(s[i]);
        out[i] = (f & HasShaper) ? m_outParams.Eval016(t, m_outCurves[i].data()) : t;
    }
}

// The template bodies live in this source file, so these instantiations let other sources link to
// the evaluators. They cover the eight combinations of three flag bits; another flag would have to
// extend both this list and the nonePCS table.
template void cMatrixShaper::Eval_NonePCS<Int2Type<0>>(const uint16_t*, uint16_t*) const;
template void cMatrixShaper::Eval_NonePCS<Int2Type<1>>(const uint16_t*, uint16_t*) const;
template void cMatrixShaper::Eval_NonePCS<Int2Type<2>>(const uint16_t*, uint16_t*) const;
template void cMatrixShaper::Eval_NonePCS<Int2Type<3>>(const uint16_t*, uint16_t*) const;
template void cMatrixShaper::Eval_NonePCS<Int2Type<4>>(const uint16_t*, uint16_t*) const;
template void cMatrixShaper::Eval_NonePCS<Int2Type<5>>(const uint16_t*, uint16_t*) const;
template void cMatrixShaper::Eval_NonePCS<Int2Type<6>>(const uint16_t*, uint16_t*) const;
template void cMatrixShaper::Eval_NonePCS<Int2Type<7>>(const uint16_t*, uint16_t*) const;

int32_t cMatrixShaper::NonePCSOperand(int channel, uint16_t v) const
{
    // Must remain the same expression as the first stage of Eval_NonePCS, so that a caller doing
    // the matrix step itself gets identical operands.
    return (m_flags & HasInputShaper) ? m_inParams.Eval016To1516(v, m_inCurves[channel].data()) : D(v);
}

void cMatrixShaper::NonePCSOutputs(int channel, uint16_t* out) const
{
    const bool curve = (m_flags & HasShaper) != 0;
    // Tabulates the last stage of Eval_NonePCS for every word CU can return, so out must have room
    // for 65536 entries. The counter is an int because a uint16_t would wrap before reaching
    // 0x10000.
    for (int t = 0; t < 0x10000; ++t)
        out[t] = curve ? m_outParams.Eval016(uint16_t(t), m_outCurves[channel].data()) : uint16_t(t);
}

// ---- builders -----------------------------------------------------------------------------

cMatrixShaper& cMatrixShaper::BuildToPCS(const cProfile& p, cMatrixShaper& result)
{
    if (p.colorSpace == Sig::GRAY)
        return BuildGrayToPCS(p, result);
    cMatrixShaper built;
    cGammaTable curves[3];
    sCIEXYZTriple colorants;
    if (TakeRGBCurves(p, curves) && p.TakeColorants(colorants))
        built = cMatrixShaper(ColorantMatrix(colorants), curves, ToPCS);
    // The swap happens on failure too, so the result never keeps a shaper from an earlier build.
    result.swap(built);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildFromPCS(const cProfile& p, cMatrixShaper& result)
{
    if (p.colorSpace == Sig::GRAY)
        return BuildGrayFromPCS(p, result);
    cMatrixShaper built;
    cGammaTable curves[3];
    sCIEXYZTriple colorants;
    mat33real_t inverse;
    // The matrix is tested for an inverse before the curves are inverted, so a profile that cannot
    // be used does not pay for the costly step.
    if (TakeRGBCurves(p, curves) && p.TakeColorants(colorants) && ColorantMatrix(colorants).InverseTo(inverse)) {
        cGammaTable reversed[3];
        InvertThree(curves, reversed);
        built = cMatrixShaper(inverse, reversed, FromPCS);
    }
    result.swap(built);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildGrayToPCS(const cProfile& p, cMatrixShaper& result)
{
    cMatrixShaper built;
    const cGammaTable* gray = p.FindTag<cGammaTable>(Sig::kTRC);
    if (gray && gray->Count() >= 2) {
        cGammaTable curves[3];
        // With a Lab PCS the gray curve yields L*, so it is converted first; the matrix below
        // expects linear values in either case.
        if (p.pcs == Sig::Lab) {
            gray->FromLstarToXYZ(curves);
        } else {
            for (cGammaTable& c : curves)
                c = *gray;
        }
        // A gray sample fills all three input slots: each row sums them to one third each.
        const sCIEXYZ& w = p.illuminant;
        mat33real_t m;
        // With a linear gray of 0.6 in all three slots and an illuminant Y of 1, the Y row gives 3
        // x 0.6 / 3 = 0.6. Full gray therefore lands on the illuminant.
        const float row[3] = {w.X / 3.0f, w.Y / 3.0f, w.Z / 3.0f};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m.m[i][j] = row[i];
        built = cMatrixShaper(m, curves, ToPCS);
    }
    result.swap(built);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildGrayFromPCS(const cProfile& p, cMatrixShaper& result)
{
    cMatrixShaper built;
    const cGammaTable* gray = p.FindTag<cGammaTable>(Sig::kTRC);
    // The illuminant's Y is a divisor below, so zero is refused here.
    if (gray && gray->Count() >= 2 && p.illuminant.Y != 0.0f) {
        cGammaTable curves[3];
        if (p.pcs == Sig::Lab) {
            cGammaTable xyz[3];
            // The evaluator feeds this shaper XYZ even when the profile's PCS is Lab, so the curve
            // is brought to XYZ before it is inverted.
            gray->FromLstarToXYZ(xyz);
            for (int i = 0; i < 3; ++i)
                Invert(xyz[i], curves[i]);
        } else {
            Invert(*gray, curves[0]);
            curves[1] = curves[0];
            curves[2] = curves[0];
        }
        // Gray is the luminance: every output channel is Y relative to the illuminant's Y
        // (scaling channel i by the illuminant's component i would make gray -> gray lighter).
        mat33real_t m = mat33real_t::Diagonal(0.0f, 0.0f, 0.0f);
        // Only column 1 is filled, so X and Z have no influence: with an illuminant Y of 1, a PCS
        // Y of 0.5 puts 0.5 in all three channels before the curve.
        for (int i = 0; i < 3; ++i)
            m.m[i][1] = 1.0f / p.illuminant.Y;
        built = cMatrixShaper(m, curves, FromPCS);
    }
    result.swap(built);
    return result;
}

cMatrixShaper& cMatrixShaper::BuildNonePCS(const cProfile& input, const cProfile& output, cMatrixShaper& result)
{
    cMatrixShaper built;
    sCIEXYZTriple a, b;
    mat33real_t inverseB;
    cGammaTable inCurves[3], outCurves[3];
    // There is no gray branch here: a profile without the three RGB curves leaves the shaper
    // default-constructed.
    if (input.TakeColorants(a) && output.TakeColorants(b) && ColorantMatrix(b).InverseTo(inverseB)
        && TakeRGBCurves(input, inCurves) && TakeRGBCurves(output, outCurves)) {
        cGammaTable reversed[3];
        InvertThree(outCurves, reversed);
        // The right-hand matrix acts first: input RGB to XYZ, then XYZ to output RGB. For profiles
        // with equal colorants the product is close to identity, and the constructor then drops
        // the matrix step if it is within tolerance.
        built = cMatrixShaper(inverseB * ColorantMatrix(a), inCurves, reversed, ToPCS | FromPCS);
    }
    result.swap(built);
    return result;
}

} // namespace Nurvo::CMM
