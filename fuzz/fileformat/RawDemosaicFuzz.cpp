// The Fuji demosaicing routines and the 45-degree turn over hostile mosaics.
//   build-fuzz/fuzz/fileformat/RawDemosaicFuzz -max_total_time=300 -timeout=5 <corpus folder>
// Seeds: the RAW test kit's mosaics of every layout, written by the default build's
// RawKitTest into build/fuzz-corpus/RawDemosaicFuzz.
//
// Input: byte 0 picks the routine (0 staggered then the turn, 1 EXR then the turn, 2 6 x 6),
// bytes 1 and 2 the width and height, bytes 3-4 the white level (little-endian), byte 5 the
// pattern's length n and the n bytes after it the pattern; the rest are 16-bit little-endian
// samples, red, green and blue of each site row by row, missing ones 0. The development's
// steps around the routine run as a RAW reader runs them.
#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/FujiDemosaic.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const int routine = data[0] % 3;
    const int w = data[1], h = data[2];
    if (w == 0 || h == 0)
        return 0;
    const std::size_t n = data[5];
    if (size < 6 + n)
        return 0;
    const QByteArray pattern(reinterpret_cast<const char*>(data + 6), int(n));
    std::vector<std::uint16_t> samples(std::size_t(w) * std::size_t(h) * 3, 0);
    for (std::size_t i = 0, at = 6 + n; i < samples.size() && at + 1 < size; ++i, at += 2)
        samples[i] = std::uint16_t(data[at] | (data[at + 1] << 8));

    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16, {w, h}, {});
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16);
    setData(plane, {0, 0, w, h}, samples.data(), unsigned(w * 3 * int(sizeof(std::uint16_t))), format);
    CameraSensor s;
    s.whiteLevel = std::uint32_t(data[3] | (data[4] << 8));
    s.blackLevels = {64, 60, 70};
    try {
        s.BuildLinearizationTable();
    } catch (const FileFormatError&) {
        return 0;
    }
    s.Linearize(plane, nullptr);
    const float balance[4] = {2.0f, 1.0f, 1.5f, 1.0f};
    CameraSensor::SetWhiteBalance(plane, balance, nullptr);
    if (routine == 0)
        FujiDeMosaic(plane, pattern, nullptr);
    else if (routine == 1)
        FujiDeMosaicEXR(plane, pattern, nullptr);
    else
        FujiDeMosaic6x6(plane, pattern, nullptr);
    if (plane.width() != w || plane.height() != h)
        std::abort();
    if (routine < 2) {
        Turn45(plane, nullptr);
        const bool turns = h >= 6 && w >= 3;
        if (turns && (plane.width() != int(float(w) * 0.70710677f + 0.5f) ||
                      plane.height() != int(float(h) * 1.4142135f + 0.5f)))
            std::abort();
        if (!turns && (plane.width() != w || plane.height() != h))
            std::abort();
    }
    CameraSensor::UnsetWhiteBalance(plane, balance, nullptr);
    return 0;
}
