/*
 * Blends a channel's samples toward a fill colour by alpha, one tile at a time. checkMonotone2
 * first settles tiles whose uniform operands decide the result; process2 runs flatten on the
 * samples of the others.
 */
#include "app/engine/FillByColor_DP.h"

#include <cstdint>

namespace Nurvo {

using namespace DataStorage;

namespace {

template <class S>
S fullAlpha();
template <>
unsigned char fullAlpha<unsigned char>()
{
    return 255;
}
template <>
unsigned short fullAlpha<unsigned short>()
{
    return 65535;
}
template <>
float fullAlpha<float>()
{
    return 1.0f;
}

// Integer samples: the truncated quotient |x - c| * a / full, taken from the fill side, so
// that alpha 0 gives exactly c and full alpha exactly x.
template <class S>
S flatten(S c, S x, S a)
{
    // The 64-bit product matters for 16-bit samples, where 65535 * 65535 exceeds a 32-bit int.
    // With c = 200, x = 100 and a = 128 the step is 100 * 128 / 255 = 50, giving 150.
    const std::uint64_t full = fullAlpha<S>();
    if (x < c)
        return S(c - S(std::uint64_t(c - x) * a / full));
    return S(c + S(std::uint64_t(x - c) * a / full));
}
template <>
float flatten<float>(float c, float x, float a)
{
    return c + a * (x - c);
}

} // namespace

template <ChannelType T>
FillByColor_DP<T>::FillByColor_DP(Sample fill) : color(fill)
{
}

template <ChannelType T>
ChannelType FillByColor_DP<T>::argumentType(int index) const
{
    return index >= 0 && index <= 2 ? T : ChannelType(0);
}

template <ChannelType T>
int FillByColor_DP<T>::checkMonotone2(const void* u1, const void* u2) const
{
    // A null pointer means that operand varies. Zero alpha gives the fill colour whatever operand
    // 1 holds, so u1 may be null here.
    if (u2) {
        const Sample a = *static_cast<const Sample*>(u2);
        if (a == Sample(0))
            return TileUniform;
        if (a == fullAlpha<Sample>())
            return 1;
    }
    if (u1 && u2)
        return TileUniform;
    return TileProcess;
}

template <ChannelType T>
void FillByColor_DP<T>::process2(void* dst, const void* s1, const void* s2, const SizeT<int>* size, int) const
{
    Sample* d = static_cast<Sample*>(dst);
    const Sample* x = static_cast<const Sample*>(s1);
    const Sample* a = static_cast<const Sample*>(s2);
    for (int row = 0; row < size->height; ++row) {
        // Tile rows start 64 samples apart even when size->width is smaller.
        const int base = row * 64;
        for (int col = 0; col < size->width; ++col)
            d[base + col] = flatten<Sample>(color, x[base + col], a[base + col]);
    }
}

template class FillByColor_DP<TypeU8>;
template class FillByColor_DP<TypeU16>;
template class FillByColor_DP<TypeF32>;

} // namespace Nurvo
