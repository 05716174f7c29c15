#pragma once

#include "cFastRoad.h"

#include <cstdint>
#include <vector>

namespace Nurvo::CMM {

class cMatrixShaper;

// The exact road of a device-to-device matrix-shaper (two RGB matrix-shapers melted into one)
// for 8-bit RGB input. Each channel has 256 codes, so their 15.16 operands and the products
// with the matrix column are tabulated, every product split as 65536 hi + lo (lo 0..0xFFFF):
// the hi parts plus the carry out of the lo parts and the rounding, modulo 2^32, are the
// reference's 64-bit row sum shifted by 16 and cut to 32 bits, wrap-around included. The output
// curve and the packing of each channel are one table over the 65,536 clamped row results.
class cShaperRoad8 final : public cFastRoad
{
public:
    // shaper: a device-to-device matrix-shaper; out16: 16-bit output samples, else 8-bit.
    cShaperRoad8(const cMatrixShaper& shaper, bool out16);

    Kernel KernelFor(ePack pack, bool sse2) const override;
    PlanarKernel PlanarKernelFor(ePack pack, bool sse2) const override;

private:
    // Lane i is output row i; lane 3 stays 0.
    struct alignas(16) sProducts
    {
        uint32_t hi[4];
        uint32_t lo[4];
    };

    // What a kernel reads, copied out of the object: stores through a byte pointer could alias
    // its members and force reloads in the loop. out: channel i's sample for clamped result t
    // at i * 65536 + t.
    template <class T>
    struct tView
    {
        const sProducts* products[3];
        const T* out;
    };
    template <class T>
    tView<T> View() const;

    // One pixel of codes (r, g, b): the three output samples.
    template <class T>
    static void Convert(const tView<T>& view, unsigned r, unsigned g, unsigned b, T* out);

    template <class T>
    static void RunScalar(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* source,
                          void* destination, int count);
    template <class T>
    static void RunSse2(const cFastRoad& road, const sRoadLayout& layout, const uint8_t* source,
                        void* destination, int count);
    template <class T>
    static void PlanarScalar(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count);
    template <class T>
    static void PlanarSse2(const cFastRoad& road, const uint8_t* const* in, void* const* out, int count);

    sProducts m_products[3][256];
    std::vector<uint8_t> m_out8;   // channel i at i * 65536
    std::vector<uint16_t> m_out16; // likewise
};

template <>
inline cShaperRoad8::tView<uint8_t> cShaperRoad8::View<uint8_t>() const
{
    return {{m_products[0], m_products[1], m_products[2]}, m_out8.data()};
}

template <>
inline cShaperRoad8::tView<uint16_t> cShaperRoad8::View<uint16_t>() const
{
    return {{m_products[0], m_products[1], m_products[2]}, m_out16.data()};
}

} // namespace Nurvo::CMM
