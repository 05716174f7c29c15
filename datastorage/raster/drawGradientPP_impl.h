#pragma once

// The per-pixel gradient functor; included only by DrawGradient.cpp, which instantiates it for
// every pair of plane and mask sample types.

#include "datastorage/pixel/SampleTypes.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/GradientData.h"
#include "datastorage/raster/GradientOverlay.h"
#include "datastorage/raster/ProgressIsolation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage {

namespace GradientDetail {

template <class T>
constexpr bool isInteger = std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>;

// The stop colours as samples of the plane: each colour converted once into one pixel of the
// plane's channels under the plane's profile (channels the colour does not carry get 0 below
// Alpha and the maximum from Alpha on). The conversion objects have no 64-bit float layouts,
// so a double plane takes the float pixel widened.
template <class T>
void fillColourTable(const std::vector<GradientPoint>& stops, const PixelFormat& format,
                     const SmartPtr<CMM::cProfile>& profile, std::vector<T>& table)
{
    const int n = format.count;
    constexpr ChannelType convType = channelTypeOf<T>() == TypeF64 ? TypeF32 : channelTypeOf<T>();
    using Conv = std::conditional_t<std::is_same_v<T, double>, float, T>;
    PixelFormat conv;
    for (int i = 0; i < n; ++i)
        conv.addChannel(format.channelAt(i), convType);
    std::vector<Conv> pixel(std::size_t(n > 0 ? n : 1));
    table.resize(stops.size() * std::size_t(n));
    for (std::size_t k = 0; k < stops.size(); ++k) {
        std::fill(pixel.begin(), pixel.end(), Conv(0));
        stops[k].color.ConvertTo(conv, profile, pixel.data());
        for (int i = 0; i < n; ++i)
            table[k * std::size_t(n) + std::size_t(i)] = T(pixel[std::size_t(i)]);
    }
}

// Opacity p percent as an alpha sample: truncated for integers (50 gives 127), kept in range.
template <class T>
T opacitySample(int p)
{
    if constexpr (isInteger<T>) {
        const double v = double(p) * 0.01 * sampleFullScale<T>();
        return v <= 0 ? T(0) : (v >= sampleFullScale<T>() ? T(sampleFullScale<T>()) : T(int(v)));
    } else if constexpr (std::is_same_v<T, float>) {
        return float(p) * 0.01f;
    } else {
        return double(p) * 0.01;
    }
}

// Integers: round half away from zero in single precision, then clamp; floating point: rounded
// to single precision and clamped to 0..1. NaN stores 0.
template <class T>
T storeSample(double v)
{
    const float f = float(v);
    if constexpr (isInteger<T>) {
        const float r = f < 0.0f ? f - 0.5f : f + 0.5f;
        if (!(r >= 1.0f))
            return T(0);
        if (r >= float(sampleFullScale<T>()))
            return T(sampleFullScale<T>());
        return T(int(r));
    } else {
        return T(f >= 0.0f ? (f <= 1.0f ? f : 1.0f) : 0.0f);
    }
}

// The dither's generator: a counter-based hash (splitmix64's finaliser) of the tile's seed and
// the sample's place in the tile, so a sample's offset depends on nothing else: not on the order
// in which tiles or pieces of tiles are drawn, nor on what other threads draw meanwhile.
inline std::uint64_t ditherHash(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline std::uint64_t ditherTileSeed(const PointT<int>& tile)
{
    return ditherHash((std::uint64_t(std::uint32_t(tile.x)) << 32) | std::uint32_t(tile.y));
}

} // namespace GradientDetail

template <class T, class M>
class drawGradientPP : public BasePointProcessingT<drawGradientPP<T, M>, ProgressIsolation>
{
    using Base = BasePointProcessingT<drawGradientPP<T, M>, ProgressIsolation>;

public:
    using MaskType = M;

    // region: where the walk will draw. The plane's channels are taken for overwriting (a shared
    // one replaced without copying) only when the region covers the whole plane and no mask
    // selects; otherwise the pixels the walk leaves alone keep their values.
    drawGradientPP(PixelPlane& plane, const GradientData& gradient, const GradientOverlayPoints& points,
                   const DataChannel* mask, int level, const ::Nurvo::Detail::tRegion<int>* region = nullptr)
        : m_stops(gradient.points), m_smoothness(gradient.smoothness), m_points(points),
          m_s(float(gradient.smoothness) * 0.01f)
    {
        this->setMask(mask);
        for (const GradientPoint& p : m_stops) {
            m_someColourDerived |= !p.colorEnabled;
            m_someOpacityDerived |= !p.opacityEnabled;
        }
        m_f = 1.0f;
        for (int i = 0; i < level && i < 200; ++i)
            m_f *= 0.5f;

        const PixelFormat format = plane.pixelFormat(FilterAll);
        m_n = format.count;
        const int stops = int(m_stops.size());
        GradientDetail::fillColourTable<T>(m_stops, format, plane.profile(), m_table);
        m_alphaIndex = format.positionOf(Alpha);
        // The alpha comes from the stops' opacities, never from the colours.
        if (m_alphaIndex >= 0)
            for (int k = 0; k < stops; ++k)
                m_table[std::size_t(k) * m_n + std::size_t(m_alphaIndex)] =
                    GradientDetail::opacitySample<T>(m_stops[std::size_t(k)].opacity);

        const RectT<int> whole(plane.size());
        const bool overwrite = region && !mask && (*region & whole).area() == whole.width() * whole.height();
        for (int i = 0; i < m_n; ++i) {
            const Channel id = format.channelAt(i);
            DataChannel* channel = plane.channelType(id) == channelTypeOf<T>()
                                       ? (overwrite ? plane.channelWriteOnly(id) : plane.channelReadWrite(id))
                                       : nullptr;
            this->m_writers.emplace_back(channel);
        }
        m_tileData.assign(std::size_t(m_n), nullptr);

        const double dx = double(m_f) * (points.x1 - points.x0);
        const double dy = double(m_f) * (points.y1 - points.y0);
        m_len = std::sqrt(dx * dx + dy * dy);
        if (m_len > 0) {
            m_ux = dx / (m_len * m_len);
            m_uy = dy / (m_len * m_len);
        }
        m_baseAngle = std::atan2(m_uy, m_ux);
        m_colourRight = m_opacityRight = stops - 1;
    }

    int switchTileAndCheck(const PointT<int>& tile)
    {
        const int answer = Base::switchTileAndCheck(tile);
        if (answer != 0) {
            m_ditherSeed = GradientDetail::ditherTileSeed(tile);
            for (int i = 0; i < m_n; ++i)
                m_tileData[std::size_t(i)] = static_cast<T*>(this->m_writers[std::size_t(i)].data());
        }
        return answer;
    }

    void processPoint(unsigned index)
    {
        const double px = double(this->m_origin.x + int(index & 63)) - double(m_f) * m_points.x0;
        const double py = double(this->m_origin.y + int(index >> 6)) - double(m_f) * m_points.y0;
        double t = parameter(px, py);
        if (m_points.reverse)
            t = 1.0 - t;
        const int n = int(m_stops.size());
        if (t > 0.0 && t < 1.0)
            findSegment(t);
        for (int i = 0; i < m_n; ++i) {
            T* out = m_tileData[std::size_t(i)];
            if (!out)
                continue;
            if (t <= 0.0) {
                out[index] = m_table[std::size_t(i)];
                continue;
            }
            if (t >= 1.0) {
                out[index] = m_table[std::size_t(n - 1) * m_n + i];
                continue;
            }
            const bool alpha = i == m_alphaIndex;
            const int l = alpha ? m_opacityLeft : m_colourLeft;
            const int r = alpha ? m_opacityRight : m_colourRight;
            const float pl = m_stops[std::size_t(l)].position;
            const float span = m_stops[std::size_t(r)].position - pl;
            const double w = span != 0.0f ? (t - double(pl)) / double(span) : (t > double(pl) ? 1.0 : 0.0);
            const float wf = float(w);
            const float smooth = m_s * (3.0f - 2.0f * wf) * wf * wf;
            const double w2 = double(1.0f - m_s) * w + double(smooth);
            double v = (1.0 - w2) * double(m_table[std::size_t(l) * m_n + i]) + w2 * double(m_table[std::size_t(r) * m_n + i]);
            if constexpr (GradientDetail::isInteger<T>) {
                if (m_points.dither) {
                    const std::uint64_t r =
                        GradientDetail::ditherHash(m_ditherSeed + std::uint64_t(index) * std::uint64_t(m_n) + unsigned(i));
                    const float o = float(int(r % 11u) - 5) / 5.0f * 0.4f;
                    v += double(o);
                }
            }
            out[index] = GradientDetail::storeSample<T>(v);
        }
    }

private:
    double parameter(double px, double py) const
    {
        switch (m_points.type) {
        case 0:
            return px * m_ux + py * m_uy;
        case 1:
            return m_len > 0 ? std::sqrt(px * px + py * py) / m_len : 0.0;
        case 2: {
            double t = (std::atan2(py, px) - m_baseAngle) / 6.283185307179586;
            return t < 0 ? t + 1.0 : t;
        }
        case 3:
            return std::fabs(px * m_ux + py * m_uy);
        case 4:
            return std::fabs(px * m_ux + py * m_uy) + std::fabs(px * m_uy - py * m_ux);
        default:
            return 0.0;
        }
    }

    // The segment around t, searched from the previous pixel's; the ends skip stops that do
    // not define the value.
    void findSegment(double t)
    {
        const int n = int(m_stops.size());
        if (n < 2)
            return;
        auto pos = [this](int k) { return double(m_stops[std::size_t(k)].position); };
        int d = m_segment < 0 ? 0 : m_segment;
        while (d > 0 && t <= pos(d))
            --d;
        while (d < n - 2 && t > pos(d + 1))
            ++d;
        if (d == m_segment)
            return;
        m_segment = d;
        m_colourLeft = m_opacityLeft = d;
        m_colourRight = m_opacityRight = d + 1;
        auto ends = [&](bool GradientPoint::*flag, int& left, int& right) {
            left = 0;
            for (int k = d; k >= 1; --k)
                if (pos(k) < t && m_stops[std::size_t(k)].*flag) {
                    left = k;
                    break;
                }
            right = n - 1;
            for (int k = d + 1; k <= n - 2; ++k)
                if (pos(k) >= t && m_stops[std::size_t(k)].*flag) {
                    right = k;
                    break;
                }
        };
        if (m_someColourDerived)
            ends(&GradientPoint::colorEnabled, m_colourLeft, m_colourRight);
        if (m_someOpacityDerived)
            ends(&GradientPoint::opacityEnabled, m_opacityLeft, m_opacityRight);
    }

    std::vector<GradientPoint> m_stops;
    int m_smoothness;
    GradientOverlayPoints m_points;
    float m_s;
    int m_n = 0;
    int m_alphaIndex = -1;
    std::uint64_t m_ditherSeed = 0;
    std::vector<T> m_table;
    std::vector<T*> m_tileData;
    int m_colourLeft = 0, m_opacityLeft = 0, m_colourRight = 0, m_opacityRight = 0;
    int m_segment = -1;
    bool m_someColourDerived = false;
    bool m_someOpacityDerived = false;
    double m_ux = 0, m_uy = 0, m_len = 0, m_baseAngle = 0;
    float m_f = 1.0f;
};

} // namespace Nurvo::DataStorage
