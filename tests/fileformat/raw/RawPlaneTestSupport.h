/*
 * Moves test samples between nested vectors and planes one pixel high, and turns a raised format
 * error into text that can be compared. Packing and unpacking both follow the iteration order of
 * the channel set, so the position in the inner vector picks the channel. T must have the size of
 * the plane's sample type, as buffers and strides are counted in T.
 */
#pragma once

// Small planes for the RAW development tests: one row of pixels, channel k of pixel i being
// pixels[i][k], and the text of the format error a call raises.
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/core/FileFormatError.h"

#include <QString>

#include <functional>
#include <vector>

namespace RawPlaneTest {

template <typename T>
Nurvo::DataStorage::PixelPlane rowPlane(const Nurvo::DataStorage::ChannelSet& set, Nurvo::DataStorage::ChannelType type,
                                        const std::vector<std::vector<T>>& pixels)
{
    const int w = int(pixels.size());
    Nurvo::DataStorage::PixelPlane plane(set, type, {w, 1}, {});
    std::size_t k = 0;
    for (Nurvo::DataStorage::Channel id : set) {
        std::vector<T> row;
        // Each pixel needs at least as many values as the set has channels, since the index is not
        // checked.
        for (const auto& p : pixels)
            row.push_back(p[k]);
        setData(*plane.channelWriteOnly(id), {0, 0, w, 1}, row.data(), unsigned(w * sizeof(T)));
        ++k;
    }
    return plane;
}

template <typename T>
std::vector<std::vector<T>> rowPixels(const Nurvo::DataStorage::PixelPlane& plane)
{
    const int w = plane.width();
    std::vector<std::vector<T>> pixels(static_cast<std::size_t>(w));
    for (Nurvo::DataStorage::Channel id : plane.channelSet(Nurvo::DataStorage::FilterAll)) {
        std::vector<T> row(static_cast<std::size_t>(w));
        getData(*plane.channelReadOnly(id), {0, 0, w, 1}, row.data(), unsigned(w * sizeof(T)));
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(x)].push_back(row[std::size_t(x)]);
    }
    return pixels;
}

inline QString failureOf(const std::function<void()>& f)
{
    // Only a format error becomes text; other exceptions pass through to the test. An empty result
    // means the call raised no format error, or one without text.
    try {
        f();
    } catch (const Nurvo::Document::FileFormat::FileFormatError& e) {
        return e.Text();
    }
    return {};
}

} // namespace RawPlaneTest
