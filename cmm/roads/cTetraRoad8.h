#pragma once

#include "cFastRoad.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Nurvo::CMM {

class cLUT;

// The exact road of a precalculated transform for 8-bit input: a three-input tetrahedral grid
// of one, three or four outputs, behind pre-linearisation curves or not. The cell, the step to
// the upper node and the rest of each of the 256 codes per axis are tabulated (curves
// included), and the grid is copied with four words per node, so that a pixel reads its four
// corners with one load each. The interpolation keeps the reference's integer rounding.
class cTetraRoad8 final : public cFastRoad
{
public:
    // link: a device link with a three-input tetrahedral grid of 1, 3 or 4 outputs; preCurves:
    // evaluate its pre-curves in front of the grid.
    cTetraRoad8(const cLUT& link, bool preCurves);

    Kernel KernelFor(ePack pack, bool sse2) const override;
    // Grids of three outputs only.
    PlanarKernel PlanarKernelFor(ePack pack, bool sse2) const override;

private:
    // The tetrahedron of a pixel: its corners in the order the path visits them (the axes by
    // falling rest) and their weights w0 = 65535 - r1, w1 = r1 - r2, w2 = r2 - r3, w3 = r3 as
    // 16-bit fields of one word, w0 lowest. With these, the reference's
    // c0 + (c1 rx + c2 ry + c3 rz + 0x7FFF) / 0xFFFF is c0 + (X - 65535 c0) / 0xFFFF, where
    // X = sum of corner x weight + 0x7FFF is below 2^32.
    struct sCorners
    {
        const uint16_t* v[4];
        uint64_t weights;
    };

    struct sAxis
    {
        uint64_t key; // rest << 32 | word step to the upper node: sorting keys sorts by rest
        uint32_t cell; // word offset of the lower node
        uint32_t unused;
    };

    // What a kernel reads, copied out of the object: stores through a byte pointer could alias
    // its members and force reloads in the loop.
    struct sView
    {
        const sAxis* axes; // axis k at k * 256
        const uint16_t* nodes;
    };
    sView View() const { return {m_axis[0], m_nodes.data()}; }
    static sCorners Corners(const sView& view, uint8_t x, uint8_t y, uint8_t z);
    // The first `Outputs` stored samples of the pixel (x, y, z), as the reference rounds them.
    template <ePack P, int Outputs, class T>
    static void Pixel(const sView& view, uint8_t x, uint8_t y, uint8_t z, T* out);

    template <ePack P, int Outputs>
    static void RunScalar(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* source,
                          void* destination, int count);
    template <ePack P, int Outputs>
    static void RunSse2(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* source,
                        void* destination, int count);
    template <ePack P>
    static void PlanarScalar(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count);
    template <ePack P>
    static void PlanarSse2(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count);

    sAxis m_axis[3][256];
    std::vector<uint16_t> m_nodes;
    int m_outputs = 0;
};

inline cTetraRoad8::sCorners cTetraRoad8::Corners(const sView& view, uint8_t x, uint8_t y, uint8_t z)
{
    const sAxis& ax = view.axes[x];
    const sAxis& ay = view.axes[256 + y];
    const sAxis& az = view.axes[512 + z];
    // Largest rest first; equal rests may come in any order, their weight difference is 0.
    const uint64_t high = std::max(ax.key, ay.key);
    const uint64_t low = std::min(ax.key, ay.key);
    const uint64_t k3 = std::min(low, az.key);
    const uint64_t other = std::max(low, az.key);
    const uint64_t k1 = std::max(high, other);
    const uint64_t k2 = std::min(high, other);
    const uint64_t r1 = k1 >> 32;
    const uint64_t r2 = k2 >> 32;
    const uint64_t r3 = k3 >> 32;
    sCorners c;
    c.v[0] = view.nodes + ax.cell + ay.cell + az.cell;
    c.v[1] = c.v[0] + uint32_t(k1);
    c.v[2] = c.v[1] + uint32_t(k2);
    c.v[3] = c.v[2] + uint32_t(k3);
    c.weights = (65535u - r1) | ((r1 - r2) << 16) | ((r2 - r3) << 32) | (r3 << 48);
    return c;
}

} // namespace Nurvo::CMM
