#pragma once

// Pieces every fast-road kernel shares: the stored sample type and packing of each rule, and
// the extra samples a pixel carries across. Private to the road implementations.
#include "cmm/transform/SamplePacking.h"
#include "cFastRoad.h"

#include <cstdint>
#include <type_traits>

namespace Nurvo::CMM::RoadDetail {

template <ePack P>
using Sample = std::conditional_t<P == ePack::U8 || P == ePack::LabU8, uint8_t, uint16_t>;

template <ePack P>
inline Sample<P> Pack(uint16_t w)
{
    if constexpr (P == ePack::U8)
        return PackWordU8(w);
    else if constexpr (P == ePack::LabU8)
        return PackLabWordU8(w);
    else if constexpr (P == ePack::U16)
        return w;
    else
        return PackLabWordU16(w);
}

// The extra samples of one pixel, read before any sample of it is written (a buffer may be
// converted in place). An 8-bit extra goes through its working word unchanged (x 257, then
// packed); a missing one is opaque.
template <class T>
struct tExtras
{
    T v[sRoadLayout::kMaxExtras];

    void Read(const sRoadLayout& layout, const uint8_t* s)
    {
        for (int e = 0; e < layout.extras; ++e) {
            const int at = layout.inExtra[e];
            if constexpr (sizeof(T) == 1)
                v[e] = at < 0 ? T(0xFF) : s[at];
            else
                v[e] = at < 0 ? T(0xFFFF) : T(s[at] * 257u);
        }
    }

    void Write(const sRoadLayout& layout, T* d) const
    {
        for (int e = 0; e < layout.extras; ++e)
            d[layout.outExtra[e]] = v[e];
    }
};

// The planes of a planar kernel's call, typed: colour k in at s[k], out at d[k].
template <class T>
struct tPlanes
{
    tPlanes(const uint8_t* const* in, void* const* out)
        : s{in[0], in[1], in[2]}, d{static_cast<T*>(out[0]), static_cast<T*>(out[1]), static_cast<T*>(out[2])}
    {
    }

    const uint8_t* s[3];
    T* d[3];
};

} // namespace Nurvo::CMM::RoadDetail
