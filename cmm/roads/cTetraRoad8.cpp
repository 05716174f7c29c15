/*
 * Interpolates 8-bit three-channel pixels through a tetrahedral grid in integer arithmetic. The
 * constructor does the work that depends on one code alone, so a kernel only looks up cell, step
 * and rest. KernelFor and PlanarKernelFor turn the packing and output count into a static
 * function, which must be run with a cTetraRoad8 because it casts the road back to that type.
 * Inside the loop, Pixel takes four nodes and weights from Corners, rounds through Interpolated
 * and packs the sample.
 */
#include "cTetraRoad8.h"

#include "FastRoad_p.h"
#include "cmm/lut/cLUT.h"

namespace Nurvo::CMM {

cTetraRoad8::cTetraRoad8(const cLUT& link, bool preCurves)
{
    const cIpol3D& grid = link.Grid();
    m_outputs = grid.Outputs();
    const std::vector<uint16_t>& table = link.GridTable();
    const size_t nodes = table.size() / size_t(m_outputs);
    // For fewer than four outputs the spare words of a node stay 0.
    m_nodes.assign(nodes * 4, 0);
    for (size_t n = 0; n < nodes; ++n)
        for (int o = 0; o < m_outputs; ++o)
            m_nodes[n * 4 + size_t(o)] = table[n * size_t(m_outputs) + size_t(o)];
    // Input k runs along stride index 2 - k, as in the interpolator.
    for (int k = 0; k < 3; ++k)
        for (int code = 0; code < 256; ++code) {
            // Widens the code to the full 16-bit range: 0 stays 0 and 255 becomes 65535.
            uint16_t w = uint16_t(code * 257);
            if (preCurves)
                w = link.PreCurveParams().Eval016(w, link.PreCurve(k).Data());
            const cIpol3D::Position p = grid.Locate(w, 2 - k);
            // Locate's offsets count table samples; dividing by the outputs gives nodes, and times
            // 4 gives words of m_nodes. With 3 outputs, a distance of 99 samples is 33 nodes, or
            // 132 words.
            const uint32_t step = uint32_t((p.neighbour - p.cell) / m_outputs * 4);
            sAxis& a = m_axis[k][code];
            // The rest must lie in 0..65535: Corners subtracts it from 65535 and packs the
            // differences into 16-bit fields.
            a.key = uint64_t(uint32_t(p.rest)) << 32 | step;
            a.cell = uint32_t(p.cell / m_outputs * 4);
            a.unused = 0;
        }
}

cFastRoad::Kernel cTetraRoad8::KernelFor(ePack pack, bool sse2) const
{
#define NURVO_TETRA_KERNEL(P, N) (sse2 ? &RunSse2<P, N> : &RunScalar<P, N>)
#define NURVO_TETRA_KERNELS(P)                                                                               \
    m_outputs == 1 ? NURVO_TETRA_KERNEL(P, 1) : (m_outputs == 3 ? NURVO_TETRA_KERNEL(P, 3) : NURVO_TETRA_KERNEL(P, 4))
    switch (pack) {
    case ePack::U8: return NURVO_TETRA_KERNELS(ePack::U8);
    case ePack::LabU8: return NURVO_TETRA_KERNELS(ePack::LabU8);
    case ePack::U16: return NURVO_TETRA_KERNELS(ePack::U16);
    case ePack::LabU16: return NURVO_TETRA_KERNELS(ePack::LabU16);
    }
#undef NURVO_TETRA_KERNELS
#undef NURVO_TETRA_KERNEL
    return nullptr;
}

cFastRoad::PlanarKernel cTetraRoad8::PlanarKernelFor(ePack pack, bool sse2) const
{
    // Null tells the caller that there is no planar kernel for grids of one or four outputs.
    if (m_outputs != 3)
        return nullptr;
    switch (pack) {
    case ePack::U8: return sse2 ? &PlanarSse2<ePack::U8> : &PlanarScalar<ePack::U8>;
    case ePack::LabU8: return sse2 ? &PlanarSse2<ePack::LabU8> : &PlanarScalar<ePack::LabU8>;
    case ePack::U16: return sse2 ? &PlanarSse2<ePack::U16> : &PlanarScalar<ePack::U16>;
    case ePack::LabU16: return sse2 ? &PlanarSse2<ePack::LabU16> : &PlanarScalar<ePack::LabU16>;
    }
    return nullptr;
}

namespace {

// c0 + (x - 65535 c0) / 0xFFFF, the quotient truncated toward zero: below c0 it rounds up
// (x + 65534), and floor(x / 65535) is (x + (x >> 16) + 1) >> 16 for every x that occurs.
inline uint16_t Interpolated(uint32_t c0, uint32_t x)
{
    // For c0 = 2 and x = 32767, x is below 131070 and becomes 98301, which gives 1, as 2 + (-98303
    // / 65535) does; the plain floor would give 0.
    if (x < c0 * 65535u)
        x += 65534u;
    return uint16_t((x + (x >> 16) + 1u) >> 16);
}

} // namespace

template <ePack P, int Outputs, class T>
inline void cTetraRoad8::Pixel(const sView& view, uint8_t x, uint8_t y, uint8_t z, T* out)
{
    const sCorners c = Corners(view, x, y, z);
    const uint32_t w0 = uint32_t(c.weights & 0xFFFF);
    const uint32_t w1 = uint32_t((c.weights >> 16) & 0xFFFF);
    const uint32_t w2 = uint32_t((c.weights >> 32) & 0xFFFF);
    const uint32_t w3 = uint32_t(c.weights >> 48);
    for (int o = 0; o < Outputs; ++o) {
        // The four weights add up to 65535, so the sum stays below 2^32 even with every corner at
        // 65535. The 0x7FFF is the rounding term.
        const uint32_t sum = c.v[0][o] * w0 + c.v[1][o] * w1 + c.v[2][o] * w2 + c.v[3][o] * w3 + 0x7FFFu;
        out[o] = T(RoadDetail::Pack<P>(Interpolated(c.v[0][o], sum)));
    }
}

template <ePack P, int Outputs>
void cTetraRoad8::RunScalar(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* s, void* destination,
                            int count)
{
    using T = RoadDetail::Sample<P>;
    const sRoadLayout l = layout;
    const sView view = static_cast<const cTetraRoad8&>(road).View();
    T* d = static_cast<T*>(destination);
    RoadDetail::tExtras<T> extras;
    for (int p = 0; p < count; ++p, s += l.inStep, d += l.outStep) {
        T out[Outputs];
        Pixel<P, Outputs>(view, s[l.in[0]], s[l.in[1]], s[l.in[2]], out);
        // The extras are read before the colour samples are stored, so a destination overlapping
        // this pixel's source cannot change them first.
        extras.Read(l, s);
        for (int o = 0; o < Outputs; ++o)
            d[l.out[o]] = out[o];
        extras.Write(l, d);
    }
}

template <ePack P>
void cTetraRoad8::PlanarScalar(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count)
{
    using T = RoadDetail::Sample<P>;
    const sView view = static_cast<const cTetraRoad8&>(road).View();
    const RoadDetail::tPlanes<T> planes(in, out);
    for (int p = 0; p < count; ++p) {
        T o[3];
        Pixel<P, 3>(view, planes.s[0][p], planes.s[1][p], planes.s[2][p], o);
        for (int i = 0; i < 3; ++i)
            planes.d[i][p] = o[i];
    }
}

} // namespace Nurvo::CMM
