#pragma once

#include "datastorage/pixel/Channel.h"
#include "document/adjustments/ChannelTables.h"

#include <cmath>
#include <map>

namespace Nurvo::DataStorage {

// The levels of one channel, all as fractions of the channel's full scale: the input black and
// white points, the midtone gamma (t becomes t^(1/Gamma)) and the output levels of the two points.
// Stored in documents and presets in this field order.
struct LevelsParam
{
    float SrcDark = 0.0f;
    float SrcLight = 1.0f;
    float Gamma = 1.0f;
    float DstDark = 0.0f;
    float DstLight = 1.0f;

    // Every identity test and comparison of levels allows 1e-6 per field.
    static constexpr float kTolerance = 1e-6f;

    bool isIdentity() const { return nearlyEqual(LevelsParam()); }
    bool nearlyEqual(const LevelsParam& o) const
    {
        const auto near = [](float a, float b) { return std::fabs(a - b) <= kTolerance; };
        return near(SrcDark, o.SrcDark) && near(SrcLight, o.SrcLight) && near(Gamma, o.Gamma)
            && near(DstDark, o.DstDark) && near(DstLight, o.DstLight);
    }
};

// Key 0 (ChannelNone) is the composite entry, applied to every colour channel that has an entry.
using LevelsMap = std::map<Channel, LevelsParam>;

// Same size, same keys, every field within the tolerance.
inline bool nearlyEqual(const LevelsMap& a, const LevelsMap& b)
{
    return nearlyEqualMaps(a, b);
}

} // namespace Nurvo::DataStorage
