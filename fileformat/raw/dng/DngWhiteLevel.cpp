// The white-level search: one instance per channel count, colour lookup and counted samples,
// all made here.
#include "fileformat/raw/dng/DngFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/raw/SensorColor.h"

#include <cmath>
#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr uint32_t kMostBins = 65536;

} // namespace

// C is the number of colour channels in the plane, S tells which channel a position holds, and K
// is how many samples of a pixel are counted: 1 for a mosaic, all of them for full colour. Each
// channel gets a histogram, GetMaximum picks a level from it, and the levels relative to the
// highest become the automatic neutral.
template <int C, class S, int K>
void DngFileStruct::FindWhiteLevel(const PixelPlane& plane)
{
    const PixelFormat format = plane.pixelFormat(FilterColor);
    const S colourOf(cfaPattern);
    // The shifts copy the highest set bit into all the lower ones: 1000 becomes 1023, and adding 1
    // gives 1024 bins.
    uint32_t bins = whiteLevel;
    for (int shift : {1, 2, 4, 8, 16})
        bins |= bins >> shift;
    bins += 1; // the power of two above the white level
    // Higher white levels, up to 2^32 - 1 where the power of two wraps to 0, share the bins of
    // a 16-bit one; their brightest samples gather in the last bin.
    if (bins == 0 || bins > kMostBins)
        bins = kMostBins;
    histograms.resize(C);
    for (auto& h : histograms)
        h.assign(bins, 0);
    // A sample of 1.0 stands for whiteLevel. With a level of 1000, a sample of 0.25 gives 250.5
    // after the rounding half is added, and lands in bin 250.
    const float w = float(whiteLevel);
    const int width = plane.width();
    std::vector<float> row(std::size_t(std::max(width, 0)) * C);
    for (int y = 0; y < plane.height(); ++y) {
        // One row at a time, in the plane's own colour format. The buffer and the indexing below
        // rely on that being C interleaved floats per pixel.
        getData(plane, {0, y, width, y + 1}, row.data(), unsigned(row.size() * sizeof(float)), format);
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < K; ++k) {
                const unsigned c = colourOf(unsigned(x), unsigned(y), (unsigned char)(k));
                // The lookup can name a colour the plane has no channel for; using it would index
                // past the pixel and past the histograms.
                if (c >= unsigned(C))
                    continue;
                const float v = row[std::size_t(x) * C + c] * w + 0.5f;
                // Values outside the range count in the end bins; NaN is no level at all.
                if (std::isnan(v))
                    continue;
                // The range is tested before the cast, because converting a negative or too large
                // float to an unsigned integer is undefined.
                const uint32_t bin = v < 1.0f ? 0 : v >= float(bins) ? bins - 1 : uint32_t(v);
                ++histograms[c][bin];
            }
    }
    std::vector<uint32_t> level(C);
    uint32_t top = 0;
    for (int c = 0; c < C; ++c) {
        // The total holds only the samples that were counted, so it can be less than the pixel
        // count: NaN and colours without a channel are left out.
        uint32_t total = 0;
        for (uint32_t n : histograms[std::size_t(c)])
            total += n;
        level[std::size_t(c)] = GetMaximum(histograms[std::size_t(c)], total);
        top = std::max(top, level[std::size_t(c)]);
    }
    // resize gives 1.0 only to entries it adds. When every level is 0 the ratios would divide by
    // zero, so the entries stay as they are.
    autoNeutral.resize(C, 1.0);
    // Levels of 500, 1000 and 800 give 0.5, 1.0 and 0.8; the highest channel is always 1.
    if (top != 0)
        for (int c = 0; c < C; ++c)
            autoNeutral[std::size_t(c)] = double(level[std::size_t(c)]) / double(top);
    // PreTransform derives the shot's temperature from asShotNeutral, so this search has to come
    // before it.
    if (autoWhiteBalance)
        asShotNeutral = autoNeutral;
}

template void DngFileStruct::FindWhiteLevel<3, SensorColor3, 3>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<4, SensorColor3, 4>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColorEXR, 1>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<4, SensorColor, 1>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<4, SensorColor, 4>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColor6x6, 1>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColor6x6, 3>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<1, SensorColor3, 1>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColor2, 1>(const PixelPlane&);
template void DngFileStruct::FindWhiteLevel<3, SensorColor, 1>(const PixelPlane&);

// The first match wins. The sample count is asked first because pixels that store 3 or 4 samples
// have all of them counted; the later cases are layouts with one counted sample per pixel.
void DngFileStruct::FindWhiteLevel(const PixelPlane& plane)
{
    if (samplesPerPixel == 3)
        FindWhiteLevel<3, SensorColor3, 3>(plane);
    else if (samplesPerPixel == 4)
        FindWhiteLevel<4, SensorColor3, 4>(plane);
    else if (exrLayout)
        FindWhiteLevel<3, SensorColorEXR, 1>(plane);
    else if (fourColors)
        FindWhiteLevel<4, SensorColor, 1>(plane);
    else if (cfa6x6)
        FindWhiteLevel<3, SensorColor6x6, 1>(plane);
    else if (monochrome)
        FindWhiteLevel<1, SensorColor3, 1>(plane);
    else if (cfaLayout == 2)
        FindWhiteLevel<3, SensorColor2, 1>(plane);
    else
        FindWhiteLevel<3, SensorColor, 1>(plane);
}

} // namespace Nurvo::Document::FileFormat
