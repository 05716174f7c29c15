/*
 * Replaces the matrix-shaper's per-pixel multiplications with table sums. The constructor stores,
 * for each input channel and code, its contribution to the three matrix rows, and for each row an
 * output curve over all 65536 clamped results. Convert adds three entries, rounds, clamps and
 * looks up the curve; the scalar kernels call it per pixel, while the SSE2 kernels read the same
 * tables.
 */
#include "cShaperRoad8.h"

#include "FastRoad_p.h"
#include "cmm/transform/SamplePacking.h"
#include "cmm/transform/cMatrixShaper.h"

#include <algorithm>

namespace Nurvo::CMM {

namespace {

constexpr int kResults = 65536;

// FromFixedDomain of a 32-bit row result without its 64-bit step: one less above 0x8000,
// clamped to 0..0xFFFF.
inline uint16_t ClampRow(int32_t r)
{
    if (r <= 0)
        return 0;
    if (r >= 0x10000)
        return 0xFFFF;
    // Maps 0..0x10000 onto 0..0xFFFF: 0x8000 stays, 0x8001 becomes 0x8000.
    return uint16_t(r > 0x8000 ? r - 1 : r);
}

} // namespace

cShaperRoad8::cShaperRoad8(const cMatrixShaper& shaper, bool out16)
{
    const mat33fixed_t& m = shaper.Matrix();
    for (int j = 0; j < 3; ++j)
        for (int code = 0; code < 256; ++code) {
            const int64_t s = shaper.NonePCSOperand(j, uint16_t(code * 257));
            sProducts& p = m_products[j][code];
            // The fourth entry is zero padding, because the SSE2 loop loads four lanes at a time.
            for (int i = 0; i < 4; ++i) {
                const int64_t product = i < 3 ? int64_t(m.m[i][j]) * s : 0;
                // Split so that product = hi x 65536 + lo with lo never negative, which lets
                // 32-bit sums stand in for 64-bit ones. A product of -1 gives hi = 0xFFFFFFFF and
                // lo = 0xFFFF.
                p.hi[i] = uint32_t(uint64_t(product >> 16));
                p.lo[i] = uint32_t(product & 0xFFFF);
            }
        }
    m_out16.resize(size_t(3) * kResults);
    for (int i = 0; i < 3; ++i)
        shaper.NonePCSOutputs(i, m_out16.data() + i * kResults);
    if (!out16) {
        m_out8.resize(m_out16.size());
        std::transform(m_out16.begin(), m_out16.end(), m_out8.begin(), PackWordU8);
        // Swapping with an empty vector releases the memory and also leaves m_out16 empty, which
        // is how the kernel selectors know that this road serves 8-bit output only.
        std::vector<uint16_t>().swap(m_out16);
    }
}

cFastRoad::Kernel cShaperRoad8::KernelFor(ePack pack, bool sse2) const
{
    if (pack == ePack::U8 && !m_out8.empty())
        return sse2 ? &RunSse2<uint8_t> : &RunScalar<uint8_t>;
    if (pack == ePack::U16 && !m_out16.empty())
        return sse2 ? &RunSse2<uint16_t> : &RunScalar<uint16_t>;
    return nullptr;
}

cFastRoad::PlanarKernel cShaperRoad8::PlanarKernelFor(ePack pack, bool sse2) const
{
    if (pack == ePack::U8 && !m_out8.empty())
        return sse2 ? &PlanarSse2<uint8_t> : &PlanarScalar<uint8_t>;
    if (pack == ePack::U16 && !m_out16.empty())
        return sse2 ? &PlanarSse2<uint16_t> : &PlanarScalar<uint16_t>;
    return nullptr;
}

template <class T>
inline void cShaperRoad8::Convert(const tView<T>& view, unsigned r, unsigned g, unsigned b, T* out)
{
    const sProducts& a = view.products[0][r];
    const sProducts& p = view.products[1][g];
    const sProducts& c = view.products[2][b];
    for (int i = 0; i < 3; ++i) {
        const uint32_t hi = a.hi[i] + p.hi[i] + c.hi[i];
        // The low halves total at most 3 x 0xFFFF + 0x8000, so they cannot overflow. Three of
        // 0x6000 make 0x1A000 with the rounding half, carrying 1 into the high sum.
        const uint32_t lo = a.lo[i] + p.lo[i] + c.lo[i] + 0x8000u;
        // The high sum wraps modulo 2^32, and the cast to int32_t brings negative rows back for
        // ClampRow to set to 0. Row i's curve starts at i x 65536.
        out[i] = view.out[i * kResults + ClampRow(int32_t(hi + (lo >> 16)))];
    }
}

template <class T>
void cShaperRoad8::RunScalar(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* s, void* destination,
                             int count)
{
    const tView<T> view = static_cast<const cShaperRoad8&>(road).View<T>();
    const sRoadLayout l = layout;
    T* d = static_cast<T*>(destination);
    RoadDetail::tExtras<T> extras;
    for (int p = 0; p < count; ++p, s += l.inStep, d += l.outStep) {
        // Results wait in a local array, since writing a colour in place could overwrite an extra
        // not yet read.
        T out[3];
        Convert(view, s[l.in[0]], s[l.in[1]], s[l.in[2]], out);
        extras.Read(l, s);
        for (int i = 0; i < 3; ++i)
            d[l.out[i]] = out[i];
        extras.Write(l, d);
    }
}

template <class T>
void cShaperRoad8::PlanarScalar(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count)
{
    const tView<T> view = static_cast<const cShaperRoad8&>(road).View<T>();
    const RoadDetail::tPlanes<T> planes(in, out);
    for (int p = 0; p < count; ++p) {
        T o[3];
        Convert(view, planes.s[0][p], planes.s[1][p], planes.s[2][p], o);
        for (int i = 0; i < 3; ++i)
            planes.d[i][p] = o[i];
    }
}

} // namespace Nurvo::CMM
