#pragma once

#include "base/Geometry.h"
#include "datastorage/pixel/Channel.h"
#include "document/adjustments/ChannelTables.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

namespace Nurvo::DataStorage {

// The tone curve of one channel: control points joined by a natural cubic spline, or freehand
// samples evenly spaced over 0..1 (sample i at x = i / (count - 1)). Both lists survive a change of
// mode, so switching loses nothing. Stored in documents and presets in this field order.
struct CurvesParam
{
    bool splineMode = true;
    std::vector<Nurvo::Detail::PointT<float>> points;
    std::vector<float> curve;

    // Every identity test and comparison of curves allows 1e-6 per coordinate.
    static constexpr float kTolerance = 1e-6f;

    static bool near(float a, float b) { return std::fabs(a - b) <= kTolerance; }

    // A spline of fewer than two points or exactly (0, 0), (1, 1); a freehand curve without
    // samples. A freehand diagonal is not an identity.
    bool isIdentity() const
    {
        if (!splineMode)
            return curve.empty();
        return points.size() < 2
            || (points.size() == 2 && near(points[0].x, 0) && near(points[0].y, 0) && near(points[1].x, 1)
                && near(points[1].y, 1));
    }

    bool nearlyEqual(const CurvesParam& o) const
    {
        if (splineMode != o.splineMode || points.size() != o.points.size() || curve.size() != o.curve.size())
            return false;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!near(points[i].x, o.points[i].x) || !near(points[i].y, o.points[i].y))
                return false;
        for (std::size_t i = 0; i < curve.size(); ++i)
            if (!near(curve[i], o.curve[i]))
                return false;
        return true;
    }
    bool operator==(const CurvesParam& o) const { return nearlyEqual(o); }
    bool operator!=(const CurvesParam& o) const { return !nearlyEqual(o); }

    // Points and samples from files are outside data: the length of the leading run of points that
    // lie in 0..1 (not NaN) with x strictly increasing. The points after it are never used.
    static std::size_t validPointCount(const std::vector<Nurvo::Detail::PointT<float>>& p)
    {
        const auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
        std::size_t n = 0;
        while (n < p.size() && unit(p[n].x) && unit(p[n].y) && (n == 0 || p[n].x > p[n - 1].x))
            ++n;
        return n;
    }
};

// Key 0 (ChannelNone) is the composite curve, applied after each colour channel's own; a channel
// without an entry is never changed, one with an identity entry takes the composite curve alone.
using CurvesMap = std::map<Channel, CurvesParam>;

// Same size, same keys, every curve equal within the tolerance.
inline bool nearlyEqual(const CurvesMap& a, const CurvesMap& b)
{
    return nearlyEqualMaps(a, b);
}

} // namespace Nurvo::DataStorage
