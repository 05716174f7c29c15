// The demosaicing routines over hostile planes and patterns.
//   build-fuzz/fuzz/fileformat/DemosaicFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the routine (bit 0: four colours, else Bayer) and the worker threads
// (bits 1-2: 1 to 3, so bands of rows run too); byte 1 the width (1 to 40), byte 2 the height (1
// to 120), byte 3 the pattern's length (0 to 31) followed by its bytes; the rest are the float
// samples, row by row, repeated when short (all 0 when none). Every site's sample goes to the
// channel of its colour as the pattern reads it, so damaged patterns reach the routines as
// they would from a file.
#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatError.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const bool fourColour = data[0] & 1;
    const int threads = 1 + (data[0] >> 1) % 3;
    const int width = 1 + data[1] % 40;
    const int height = 1 + data[2] % 120;
    const std::size_t patternLength = std::min<std::size_t>(data[3] % 32, size - 4);
    const QByteArray pattern(reinterpret_cast<const char*>(data + 4), int(patternLength));
    const std::uint8_t* samples = data + 4 + patternLength;
    const std::size_t sampleCount = (size - 4 - patternLength) / sizeof(float);

    const ChannelSet set = fourColour ? ChannelSet({Green, Cyan, Magenta, Yellow}) : ChannelSet({Red, Green, Blue});
    const int colours = fourColour ? 4 : 3;
    PixelPlane plane(set, TypeF32, {width, height}, {});
    std::vector<std::vector<float>> channels(std::size_t(colours),
                                             std::vector<float>(std::size_t(width) * std::size_t(height), 0.0f));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            float v = 0.0f;
            if (sampleCount)
                std::memcpy(&v, samples + (i % sampleCount) * sizeof(float), sizeof(float));
            const int byte = (y & 7) * 2 + (x & 1);
            const int c = byte < pattern.size() ? static_cast<unsigned char>(pattern[byte]) : 0;
            channels[std::size_t(c % colours)][i] = v;
        }
    int k = 0;
    for (Channel id : set)
        setData(*plane.channelWriteOnly(id), {0, 0, width, height}, channels[std::size_t(k++)].data(),
                unsigned(width * int(sizeof(float))));

    setWorkerThreads(threads);
    try {
        if (fourColour)
            CameraSensor::GCMYDeMosaic(plane, pattern, nullptr);
        else
            CameraSensor::DeMosaic(plane, pattern, nullptr);
    } catch (const Nurvo::Document::FileFormat::FileFormatError&) {
    }
    setWorkerThreads(0);
    return 0;
}
