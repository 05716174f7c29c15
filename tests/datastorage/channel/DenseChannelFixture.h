#pragma once

#include "datastorage/channel/DataChannel.h"

#include <cstring>
#include <stdexcept>
#include <vector>

// Test fixtures: a data channel written from a dense row-major vector of elements. Tiles whose
// valid part holds one value are made the shared uniform tile of that value, so that the code
// under test meets uniform tiles (decided by one value) beside tiles it has to scan.
namespace NurvoTest {

template <class T>
Nurvo::DataStorage::DataChannel denseChannel(int width, int height, const std::vector<T>& dense,
                                             Nurvo::DataStorage::ChannelType type)
{
    using namespace Nurvo::DataStorage;
    // The rows are read as elements of `type`: a narrower T would be read past its end.
    if (elementSize(type) != int(sizeof(T)))
        throw std::invalid_argument("denseChannel: the element type does not match the channel type");
    DataChannel channel(SizeT<int>(width, height), type);
    setData(channel, RectT<int>(0, 0, width, height), dense.data(), unsigned(width * sizeof(T)));
    for (int i = 0; i < channel.tileCount(); ++i) {
        const RectT<int> valid = channel.tileValidRect(i);
        const T& first = dense[std::size_t(valid.y0) * width + valid.x0];
        bool same = true;
        for (int y = valid.y0; y < valid.y1 && same; ++y)
            for (int x = valid.x0; x < valid.x1 && same; ++x)
                same = std::memcmp(&first, &dense[std::size_t(y) * width + x], sizeof(T)) == 0;
        if (same)
            channel.tileFill(i, &first);
    }
    return channel;
}

} // namespace NurvoTest
