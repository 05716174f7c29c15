#pragma once

// The 1920 x 1080 photo the table adjustments' benchmarks run on: as 8-bit and 16-bit RGB bytes
// (the 16-bit one on that scale, v * 257) and as planes made from them once.
#include "common/BenchData.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <cstring>
#include <vector>

namespace Nurvo::Bench {

using namespace Nurvo::DataStorage;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
inline const ChannelSet kRgb{Red, Green, Blue};

inline const std::vector<unsigned char>& bytes8()
{
    static const std::vector<unsigned char> s_bytes = photoBytes(kWidth, kHeight, 3);
    return s_bytes;
}

inline const std::vector<unsigned char>& bytes16()
{
    static const std::vector<unsigned char> s_bytes = [] {
        const std::vector<unsigned char>& b = bytes8();
        std::vector<unsigned char> out(b.size() * 2);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const unsigned short v = static_cast<unsigned short>(b[i] * 257);
            std::memcpy(&out[i * 2], &v, 2);
        }
        return out;
    }();
    return s_bytes;
}

inline const PixelPlane& photoLevel(ChannelType type)
{
    static const auto make = [](ChannelType t, const std::vector<unsigned char>& data) {
        PixelPlane plane(kRgb, t, SizeT<int>(kWidth, kHeight), {});
        const unsigned stride = unsigned(kWidth * 3 * (t == TypeU8 ? 1 : 2));
        setData(plane, RectT<int>(0, 0, kWidth, kHeight), data.data(), stride, PixelFormat(kRgb, t));
        return plane;
    };
    static const PixelPlane s_8 = make(TypeU8, bytes8());
    static const PixelPlane s_16 = make(TypeU16, bytes16());
    return type == TypeU8 ? s_8 : s_16;
}

} // namespace Nurvo::Bench
