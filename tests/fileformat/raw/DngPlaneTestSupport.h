#pragma once

// What the DNG raw read tests share: a plane's channels as doubles, and a progress record that
// counts its steps.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace DngPlaneTest {

// The channel values of a plane, channel by channel in id order (alpha last when the filter
// takes it), as doubles.
inline std::vector<std::vector<double>> channelsOf(const Nurvo::DataStorage::PixelPlane& plane,
                                                   Nurvo::DataStorage::ChannelFilter filter =
                                                       Nurvo::DataStorage::FilterColor)
{
    using namespace Nurvo::DataStorage;
    std::vector<std::vector<double>> out;
    const std::size_t n = std::size_t(plane.width()) * std::size_t(plane.height());
    for (Channel id : plane.channelSet(filter)) {
        std::vector<double> values(n);
        if (n == 0) {
            out.push_back(values);
            continue;
        }
        if (plane.channelType(id) == TypeF32) {
            std::vector<float> f(n);
            getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, f.data(),
                    unsigned(plane.width() * 4));
            std::copy(f.begin(), f.end(), values.begin());
        } else {
            std::vector<uint16_t> u(n);
            getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, u.data(),
                    unsigned(plane.width() * 2));
            std::copy(u.begin(), u.end(), values.begin());
        }
        out.push_back(values);
    }
    return out;
}

// Counts the steps and keeps the estimate they were taken against.
struct CountingProgress : Nurvo::DataStorage::ProgressData
{
    void addDone() override
    {
        ++steps;
        estimateSeen = estimate();
        ProgressData::addDone();
    }
    int steps = 0;
    int estimateSeen = 0;
};

} // namespace DngPlaneTest
