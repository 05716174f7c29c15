#pragma once

#include "datastorage/operators/AlphaDissolveProcessing.h"
#include "datastorage/operators/OperatorSamples_p.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/simd/KernelRules.h"

#include <cstddef>
#include <cstdint>

namespace Nurvo::DataStorage {

namespace Operators {

// The dissolve's threshold for element x (0-based along the run as passed) with r rows from its
// row to the piece's bottom, this row included, and k = seed * (23 * tile + 23): a position hash
// spread over 0..65535. The arithmetic wraps at 32 bits (done unsigned); the remainders take the
// signs of the 32-bit values.
//
// The two remainders cancel for about one element in 57; multiplying by their zero sum would give
// a threshold of 0 there, switching the element on whatever its coverage (an alpha of 1/255 came
// out five times too dense). Those elements take the low bits of F + G instead, which keeps the
// thresholds spread evenly and every other element's threshold unchanged.
inline unsigned dissolveThreshold(std::uint32_t x, std::uint32_t r, std::uint32_t k)
{
    const std::uint32_t n = x + 1u;
    const std::uint32_t g = (x + r) % 67u + 1u;
    const auto f = static_cast<std::int32_t>((g * 214013u + k + 2531011u) * n * 16807u);
    const auto g2 = static_cast<std::int32_t>((n * 69069u + k + 5u) * g * 16807u);
    const auto factor = static_cast<std::uint32_t>(f % 31 + g2 % 13);
    const std::uint32_t sum = static_cast<std::uint32_t>(f) + static_cast<std::uint32_t>(g2);
    return (factor != 0u ? sum * factor : sum) & 0xFFFFu;
}

// The operand scaled by the working opacity o, as a 16-bit coverage (0..65535).
inline unsigned dissolveCoverage(unsigned char a, unsigned char o)
{
    return (o == 255 ? a : Simd::mul_div_255(o, a)) * 257u;
}
inline unsigned dissolveCoverage(unsigned short a, unsigned short o)
{
    return o == 65535 ? a : Simd::mul_div_65535(o, a);
}
inline unsigned dissolveCoverage(float a, float o)
{
    return o == 1.0f ? float_to_u16(a) : float_to_u16(a * o + 0.0f);
}

} // namespace Operators

// Hard-edged dither of an alpha: every result element is 0 or full scale, full scale with a
// probability of about operand * opacity. The dither is a fixed function of the element's place
// in the run as passed, the result tile's number and the seed: one image, opacity and seed give
// one mask.
template <ChannelType R, ChannelType A>
class DataProcessing_alpha_dissolve : public AlphaDissolveProcessing
{
    using TR = Operators::Sample<R>;
    using TA = Operators::Sample<A>;

public:
    // Clamped to 0..1 in the operand's type (integers rounded to nearest, ties to even); NaN
    // counts as 0.
    void setOpacity(float value) override
    {
        opacity = value;
        if constexpr (A == TypeF32)
            workingOpacity_ = value > 0.0f ? (value < 1.0f ? value + 0.0f : 1.0f) : 0.0f;
        else
            workingOpacity_ = convertSample<TA>(static_cast<double>(value));
    }

    ChannelType argumentType(int index) const override { return Operators::typeAt(index, {R, A}); }

    // Opacity 0 settles every tile without reading it.
    bool forceMonotoneCheck() const override { return Operators::isZero(workingOpacity_); }

    int checkMonotone1(const void* u) const override
    {
        if (u) {
            const TA v = Operators::valueAt<TA>(u);
            if (Operators::isZero(v))
                return 1;
            if (Operators::isMax(v) && Operators::isMax(workingOpacity_))
                return 1;
        }
        return Operators::isZero(workingOpacity_) ? TileUniform : TileProcess;
    }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int tileIndex) const override
    {
        TR* d = static_cast<TR*>(dst);
        const TA* a = static_cast<const TA*>(s1);
        const std::uint32_t k = static_cast<std::uint32_t>(seed) * (23u * static_cast<std::uint32_t>(tileIndex) + 23u);
        const int w = size->width;
        const int h = size->height;
        for (int y = 0; y < h; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * Simd::kTileRowStride;
            const auto r = static_cast<std::uint32_t>(h - y);
            for (int x = 0; x < w; ++x) {
                const unsigned coverage = Operators::dissolveCoverage(a[row + x], workingOpacity_);
                const bool on = coverage != 0 && coverage >= Operators::dissolveThreshold(std::uint32_t(x), r, k);
                d[row + x] = on ? Operators::sampleMax<TR>() : TR(0);
            }
        }
    }

private:
    // Every caller sets the opacity before a run; until then it is 0, like the base's.
    TA workingOpacity_ = TA(0);
};

} // namespace Nurvo::DataStorage
