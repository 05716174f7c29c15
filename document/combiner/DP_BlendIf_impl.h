#pragma once

// The blend-if operators: the alpha of a layer narrowed by a brightness range of the layer itself
// or of what lies under it. Instantiated in LayerCombinerFilter.cpp (and the filter's test) for
// 8-bit, 16-bit and float samples only.

#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "document/combiner/LayerCombinerFilter.h"

#include <cstdint>
#include <type_traits>

namespace Nurvo::Document::Detail {

// Document code names the geometry as Detail::PointT and so on; these keep it found while this
// namespace is in view.
using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;
using ::Nurvo::Detail::tRegion;

template <DataStorage::ChannelType N>
using BlendIfSample = std::conditional_t<N == DataStorage::TypeU8, unsigned char,
                                         std::conditional_t<N == DataStorage::TypeU16, unsigned short, float>>;

// The range of one brightness value v over operand 1, the alpha (the result is that alpha, read
// in place): 0 outside lowStart..highEnd (lowStart..highStart when the high ramp is a step), a
// ramp from 0 up to the alpha from lowStart to lowEnd, a ramp down from highStart to highEnd,
// the alpha untouched between. The ramp up wins where the ramps overlap; no order of the four
// values is assumed. This class reads v from one channel (Gray, or L of Lab). A short-lived
// object of one pass; `opacity` is not used.
template <DataStorage::ChannelType N>
class DP_BlendIf : public DataStorage::BaseDataProcessing
{
    static_assert(N == DataStorage::TypeU8 || N == DataStorage::TypeU16 || N == DataStorage::TypeF32,
                  "a blend sample type");

public:
    using T = BlendIfSample<N>;

    explicit DP_BlendIf(const LayerCombinerFilter::sParam& range, int operands = 2)
        : m_low0(threshold(range.lowStart)), m_low1(threshold(range.lowEnd)), m_high0(threshold(range.highStart)),
          m_high1(threshold(range.highEnd)), m_operands(operands)
    {
    }

    DataStorage::ChannelType argumentType(int index) const override
    {
        return index >= 0 && index <= m_operands ? N : 0;
    }

    int checkMonotone2(const void* ua, const void* uv) const override { return decide(ua, uv != nullptr); }

    void process2(void* dst, const void* s1, const void* s2, const SizeT<int>* size, int) const override
    {
        const T* v = static_cast<const T*>(s2);
        walk(*size, dst, s1, [v](std::ptrdiff_t i) { return v[i]; });
    }

    // The value on the 0..255 scale in the sample type: unchanged, times 257, or over 255.
    static T threshold(unsigned char value)
    {
        if constexpr (N == DataStorage::TypeU8)
            return value;
        else if constexpr (N == DataStorage::TypeU16)
            return T(value * 257u);
        else
            return float(value) * (1.0f / 255.0f);
    }

    // The alpha a for brightness v.
    T filter(T v, T a) const
    {
        const T upper = m_high0 == m_high1 ? m_high0 : m_high1;
        if (v < m_low0 || v > upper)
            return T(0);
        if (m_low0 != m_low1 && v <= m_low1)
            return rampUp(v, a);
        if (m_high0 != m_high1 && v >= m_high0)
            return rampDown(v, a);
        return a;
    }

protected:
    static constexpr T kMax = N == DataStorage::TypeU8 ? T(255) : N == DataStorage::TypeU16 ? T(65535) : T(1);

    // A transparent alpha tile stays as it is (a copy of operand 1, the alpha itself) whatever
    // the brightness; an alpha tile uniform under uniform brightness gives one value.
    static int decide(const void* ua, bool brightnessUniform)
    {
        if (ua && *static_cast<const T*>(ua) == T(0))
            return 1;
        return ua && brightnessUniform ? DataStorage::TileUniform : DataStorage::TileProcess;
    }

    template <class Brightness>
    void walk(const SizeT<int>& size, void* dst, const void* alpha, Brightness brightness) const
    {
        T* d = static_cast<T*>(dst);
        const T* a = static_cast<const T*>(alpha);
        for (int y = 0; y < size.height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * DataStorage::TileSide;
            for (int x = 0; x < size.width; ++x)
                d[row + x] = filter(brightness(row + x), a[row + x]);
        }
    }

private:
    // Integers: w on the type's scale, then (w * a + half) / max, rounded as the panel expects.
    // Only reached with low0 <= v <= low1 (or high0 <= v <= high1) and the two ends unequal.
    T rampUp(T v, T a) const
    {
        if constexpr (N == DataStorage::TypeF32) {
            return a * ((v - m_low0) / (m_low1 - m_low0));
        } else {
            const std::uint32_t w = std::uint32_t(v - m_low0) * kMax / std::uint32_t(m_low1 - m_low0);
            return scaled(w, a);
        }
    }

    T rampDown(T v, T a) const
    {
        if constexpr (N == DataStorage::TypeF32) {
            return a * (1.0f - (v - m_high0) / (m_high1 - m_high0));
        } else {
            const std::uint32_t w = kMax - std::uint32_t(v - m_high0) * kMax / std::uint32_t(m_high1 - m_high0);
            return scaled(w, a);
        }
    }

    static T scaled(std::uint32_t w, T a)
    {
        constexpr std::uint32_t half = N == DataStorage::TypeU8 ? 127u : 32767u;
        return T((w * a + half) / kMax);
    }

    T m_low0, m_low1, m_high0, m_high1;
    int m_operands;
};

// v = (R + G + B) / 3, in integers for 8 and 16 bits.
template <DataStorage::ChannelType N>
class DP_BlendIf_RGB : public DP_BlendIf<N>
{
    using Base = DP_BlendIf<N>;
    using T = typename Base::T;

public:
    explicit DP_BlendIf_RGB(const LayerCombinerFilter::sParam& range) : Base(range, 4) {}

    int checkMonotone4(const void* ua, const void* ur, const void* ug, const void* ub) const override
    {
        return Base::decide(ua, ur && ug && ub);
    }

    void process4(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const SizeT<int>* size,
                  int) const override
    {
        const T* r = static_cast<const T*>(s2);
        const T* g = static_cast<const T*>(s3);
        const T* b = static_cast<const T*>(s4);
        this->walk(*size, dst, s1, [r, g, b](std::ptrdiff_t i) { return mean(r[i], g[i], b[i]); });
    }

    static T mean(T r, T g, T b)
    {
        if constexpr (N == DataStorage::TypeF32)
            return (r + g + b) / 3.0f;
        else
            return T((unsigned(r) + unsigned(g) + unsigned(b)) / 3u);
    }
};

// v = K - (C + M + Y) / 3 (integer division for 8 and 16 bits), held to 0..full scale.
template <DataStorage::ChannelType N>
class DP_BlendIf_CMYK : public DP_BlendIf<N>
{
    using Base = DP_BlendIf<N>;
    using T = typename Base::T;

public:
    explicit DP_BlendIf_CMYK(const LayerCombinerFilter::sParam& range) : Base(range, 5) {}

    int checkMonotone5(const void* ua, const void* uc, const void* um, const void* uy, const void* uk) const override
    {
        return Base::decide(ua, uc && um && uy && uk);
    }

    void process5(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                  const SizeT<int>* size, int) const override
    {
        const T* c = static_cast<const T*>(s2);
        const T* m = static_cast<const T*>(s3);
        const T* y = static_cast<const T*>(s4);
        const T* k = static_cast<const T*>(s5);
        this->walk(*size, dst, s1, [c, m, y, k](std::ptrdiff_t i) { return darkness(c[i], m[i], y[i], k[i]); });
    }

    static T darkness(T c, T m, T y, T k)
    {
        if constexpr (N == DataStorage::TypeF32) {
            const float v = k - (c + m + y) / 3.0f;
            return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        } else {
            const int v = int(k) - int((unsigned(c) + unsigned(m) + unsigned(y)) / 3u);
            return T(v > 0 ? v : 0);
        }
    }
};

} // namespace Nurvo::Document::Detail
