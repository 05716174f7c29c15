/*
 * Scales colour channels by white balance factors or takes the scaling back, derives a neutral
 * from histograms, and tames bright colours after demosaicing. Balancing handles one channel at a
 * time, since each sample depends only on itself and its factor, while the highlight step needs
 * red, green and blue of a pixel together and so runs over the tiles of three channels at once.
 * Both work in place and throw on a cancel, which can leave the plane partly changed. FixGreen
 * also relies on cameraToPcs, so the calibration has to be set first.
 */
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/plane/PixelPlane.h"
#include "CameraSensor.h"
#include "fileformat/raw/PlaneTiles_p.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawDevelopment_p.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Float samples times one factor, in place; no clipping.
class ProcessingWhiteBalance : public BaseDataProcessing
{
public:
    explicit ProcessingWhiteBalance(float factor) : factor(factor) {}

    ChannelType argumentType(int) const override { return TypeF32; }

    void process1(void* dst, const void* s1, const SizeT<int>* size, int) const override
    {
        float* out = static_cast<float*>(dst);
        const float* in = static_cast<const float*>(s1);
        for (int y = 0; y < size->height; ++y) {
            // Rows lie TileSide samples apart even where a tile is narrower, so the step is not
            // size->width.
            const std::ptrdiff_t row = std::ptrdiff_t(y) * TileSide;
            for (int x = 0; x < size->width; ++x)
                out[row + x] = in[row + x] * factor;
        }
    }

    float factor;
};

// Lifts green of bright camera colours and pulls them towards a bright neutral in the working
// space.
class ProcessingFixRGB
{
public:
    ProcessingFixRGB(const CameraSensor::Matrix& M, const CameraSensor::Matrix& inverse)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                toWorking[r * 3 + c] = float(M(r, c));
                fromWorking[r * 3 + c] = float(inverse(r, c));
            }
    }

    void tile(const TileBuffers& t) const
    {
        // The output buffers are also the input: FixGreen passes the same channels for both, so
        // they already hold the samples to change.
        float* samples[3];
        for (int k = 0; k < 3; ++k)
            samples[k] = static_cast<float*>(t.out[k]);
        for (int y = 0; y < t.size.height; ++y)
            for (int x = 0; x < t.size.width; ++x) {
                const std::ptrdiff_t index = std::ptrdiff_t(y) * TileSide + x;
                processPoint(samples[0][index], samples[1][index], samples[2][index]);
            }
    }

    void processPoint(float& r, float& g, float& b) const
    {
        const float s = r * r + g * g + b * b;
        // Negated so that a NaN sum also leaves the pixel as it is.
        if (!(s > 1.5f))
            return;
        const float e = s - 1.5f;
        const float g1 = g * (e / 1.5f + 1.0f);
        // k is 1 at the threshold and falls towards 0 as e grows, so the change sets in without a
        // step and w tends to 4. For r = g = b = 1, s is 3, e is 1.5, g1 is 2 and k is about 0.47;
        // a working value of 1 would become about 2.59.
        const float k = 1.0f / (e * e * 0.5f + 1.0f);
        float w[3];
        for (int i = 0; i < 3; ++i) {
            const float v = toWorking[i * 3] * r + toWorking[i * 3 + 1] * g1 + toWorking[i * 3 + 2] * b;
            w[i] = 4.0f - (4.0f - v) * k;
        }
        float out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = fromWorking[i * 3] * w[0] + fromWorking[i * 3 + 1] * w[1] + fromWorking[i * 3 + 2] * w[2];
        r = out[0];
        g = out[1];
        b = out[2];
    }

    float toWorking[9];
    float fromWorking[9];
};

// Every colour channel times its factor (or its inverse); planes of more than four colours are
// left alone.
void balance(PixelPlane& plane, const float* factors, bool inverse, ProgressData* progress)
{
    const ChannelSet colours = plane.channelSet(FilterColor);
    const unsigned n = colours.count();
    // Factors are matched by position and whiteBalance holds four, so a fifth colour would read
    // past its end.
    if (n > 4)
        return;
    const ProgressDataIsolation isolation(progress);
    unsigned k = 0;
    for (Channel id : colours) {
        if (progress)
            progress->setComplexity(1.0 / n);
        // The reciprocal needs a factor other than 0; SetWhiteXY writes factors from 1 to 1000.
        const ProcessingWhiteBalance op(inverse ? 1.0f / factors[k] : factors[k]);
        DataChannel& channel = *plane.channelReadWrite(id);
        processTiles(op, channel, channel, progress);
        throwIfCanceled(progress);
        ++k;
    }
}

} // namespace

void CameraSensor::SetWhiteBalance(PixelPlane& plane, const float* factors, ProgressData* progress)
{
    balance(plane, factors, false, progress);
}

void CameraSensor::UnsetWhiteBalance(PixelPlane& plane, const float* factors, ProgressData* progress)
{
    balance(plane, factors, true, progress);
}

std::vector<double> CameraSensor::GetAutoWhiteBalance(const std::vector<std::vector<unsigned int>>& histograms,
                                                      const std::vector<unsigned short>& blackLevels) const
{
    const std::size_t n = histograms.size();
    std::vector<double> d(n);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned total = 0;
        for (unsigned bin : histograms[i])
            total += bin;
        const double black = i < blackLevels.size() ? blackLevels[i] : 0;
        // An upper level under the black level is no response at all.
        d[i] = std::max(double(GetMaximum(histograms[i], total)) - black, 0.0);
    }
    // An empty range has no largest element to read, hence the test of n. Upper levels 1000, 2000
    // and 1500 over a black of 200 give 800, 1800 and 1300, then about 0.44, 1 and 0.72.
    const double m = n ? *std::max_element(d.begin(), d.end()) : 0.0;
    // With no response anywhere nothing tells the colours apart: a neutral of equal ones.
    for (double& v : d)
        v = m > 0 ? v / m : 1.0;
    return d;
}

void CameraSensor::FixGreen(PixelPlane& plane, ProgressData* progress)
{
    // Four colours, and a grey plane that a monochrome file with an as-shot white brings,
    // have no red, green and blue to work on.
    if (!(plane.hasChannel(Red) && plane.hasChannel(Green) && plane.hasChannel(Blue)))
        return;
    const Matrix M = ColorSpace_ProPhoto::Get().MatrixFromPCS() * cameraToPcs;
    const ProcessingFixRGB fix(M, Invert(M));
    const ProgressDataIsolation isolation(progress);
    std::vector<DataChannel*> rgb;
    for (Channel id : {Red, Green, Blue})
        rgb.push_back(plane.channelReadWrite(id));
    runOverTiles(rgb, {rgb.begin(), rgb.end()}, [&fix](const TileBuffers& t) { fix.tile(t); }, progress);
    throwIfCanceled(progress);
}

} // namespace Nurvo::Document::FileFormat
