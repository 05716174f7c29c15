#include "app/engine/CoverProcedure.h"

#include "app/engine/CoverPreparation.h"
#include "app/engine/CoverSteps_p.h"
#include "app/engine/EngineThreads_p.h"
#include "app/engine/HugePages_p.h"
#include "app/engine/ShadeCover.h"
#include "app/engine/SurfaceRelief.h"
#include "app/engine/doProcess.h"

#include "cmm/transform/cXForm.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

namespace Nurvo {

using namespace DataStorage;
using Detail::RectT;
using Detail::SizeT;

namespace {

using EngineDetail::advisedVector;
using EngineDetail::forRowBands;
using EngineDetail::pollAndStep;

// Reads `rect` of a plane into 3-byte B, G, R pixels, through the conversion when there is one.
void readWork(const PixelPlane& plane, const RectT<int>& rect, unsigned char* data, const PixelFormat& work,
              const CMM::cProcessing* toWork)
{
    const unsigned stride = unsigned(rect.width()) * 3u;
    if (toWork)
        getData(plane, rect, data, stride, toWork);
    else
        getData(plane, rect, data, stride, work);
}

// The covering's pixels between the read and the write-back. Where the photo's samples are
// bytes of the working space itself, the work format's bytes hold them exactly and the shading
// rounds as it always has. Any other photo would lose shades to those bytes on the way in and
// again on the way out: a 16-bit gradient falls into 8-bit steps, and a photo in a profile of
// another tone curve (Adobe RGB's plain gamma has no linear toe) has its darkest levels read
// as black and written back in steps of several levels. There the pixels are floats on the
// same 0..255 scale, converted without rounding, and the one rounding is the write into the
// photo's own samples.
struct WideWork
{
    PixelFormat format; // 32-bit float B, G, R, 0..1
    SmartPtr<CMM::cProcessing> to;
    SmartPtr<CMM::cProcessing> from;
};

std::optional<WideWork> wideWork(const CoverRequest& rq)
{
    const PixelFormat& source = *rq.sourceFormat;
    if (rq.toWork == nullptr && source.commonType == TypeU8)
        return std::nullopt;
    static const Channel bgr[] = {Blue, Green, Red, ChannelListEnd};
    WideWork wide;
    wide.format = PixelFormat(bgr, TypeF32);
    if (rq.toWork) {
        // As the job makes its own conversions: no precalculated device link.
        const QFlags<CMM::eXForm_Flags> flags(CMM::eXF_NoDeviceLink);
        const SmartPtr<CMM::cProfile> working;
        wide.to = GetProcessingCMM(source, rq.source->profile(), wide.format, working, -1, -1, flags);
        wide.from = GetProcessingCMM(wide.format, working, source, rq.source->profile(), -1, -1, flags);
        // No float conversion to be had: the bytes' road still covers.
        if (!wide.to || !wide.from)
            return std::nullopt;
    }
    return wide;
}

// Reads `rect` of a plane into float B, G, R pixels on the 0..255 scale.
void readWide(const PixelPlane& plane, const RectT<int>& rect, float* data, const WideWork& wide, int threads)
{
    const unsigned stride = unsigned(rect.width()) * 3u * unsigned(sizeof(float));
    if (wide.to)
        getData(plane, rect, data, stride, wide.to.get());
    else
        getData(plane, rect, data, stride, wide.format);
    forRowBands(rect.height(), rect.width(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin * 3; i < end * 3; ++i)
            data[i] *= 255.0f;
    });
}

// A rotation about (cx, cy) by the angle of cosine c and sine s, as the cover box is rotated.
struct Rotation
{
    float cx, cy, c, s;
    void apply(float& x, float& y) const
    {
        const float dx = x - cx, dy = y - cy;
        x = cx + dx * c + dy * s;
        y = cy + dy * c - dx * s;
    }
};

int wrap(int value, int size)
{
    // Most coordinates lie on the cover already: no division for them.
    if (value >= 0 && value < size)
        return value;
    const int m = value % size;
    return m < 0 ? m + size : m;
}

// wrap() of a whole number held in a float. Below 2^31 its int is exact and leaves the same
// remainder as the float's fmod; beyond, fmod keeps the conversion defined.
int wrapWhole(float value, int size)
{
    if (std::fabs(value) < 2147483520.0f)
        return wrap(int(value), size);
    return wrap(int(std::fmod(value, float(size))), size);
}

// Samples the cover at every masked pixel's bent coordinates (bilinear, truncated). Unmasked
// pixels are left as they are: the shading gives them the layer's pixels.
void sampleCover(const std::vector<float>& uv, const unsigned char* mask, int W, int H,
                 const std::vector<unsigned char>& cover, const SizeT<int>& coverSize, int angle, unsigned char* output,
                 int threads)
{
    const int f = coverSize.width, e = coverSize.height;
    const float a = float(angle) * 3.14159265358979323846f / 180.0f;
    const Rotation rotation{float(W) / 2.0f, float(H) / 2.0f, std::cos(a), std::sin(a)};
    const int offsetX = (f - W) / 2, offsetY = (e - H) / 2;
    auto texel = [&](int x, int y) { return cover.data() + (std::size_t(y) * std::size_t(f) + std::size_t(x)) * 4; };
    forRowBands(H, W, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (mask[i] == 0)
                continue;
            unsigned char* out = output + i * 3;
            float u = uv[i * 2], v = uv[i * 2 + 1];
            if (!std::isfinite(u) || !std::isfinite(v))
                u = v = 0.0f;
            if (angle != 0)
                rotation.apply(u, v);
            u += float(offsetX);
            v += float(offsetY);
            const float fu = std::floor(u), fv = std::floor(v);
            const float fx = u - fu, fy = v - fv;
            // Coordinates far outside the cover wrap around it; keep the integer conversion defined.
            const int x0 = wrapWhole(fu, f), y0 = wrapWhole(fv, e);
            const int x1 = x0 + 1 == f ? 0 : x0 + 1, y1 = y0 + 1 == e ? 0 : y0 + 1;
            const unsigned char* c00 = texel(x0, y0);
            const unsigned char* c10 = texel(x1, y0);
            const unsigned char* c01 = texel(x0, y1);
            const unsigned char* c11 = texel(x1, y1);
            for (int k = 0; k < 3; ++k) {
                const float value = (1 - fx) * (1 - fy) * c00[k] + fx * (1 - fy) * c10[k] + (1 - fx) * fy * c01[k] +
                                    fx * fy * c11[k];
                out[k] = static_cast<unsigned char>(value);
            }
        }
    });
}

// result = layer, with the output written only where the mask is above 0. The output goes
// through the reverse conversion into the source's format, and the merge happens there, so
// unmasked pixels keep their exact bytes: writing the whole box back through the 8-bit work
// format would quantise and convert them on a 16-bit photo or one in another profile.
// `output` is in `format` (the work format's bytes, or the wide road's floats), turned into
// the source's format through `processing` when there is one.
void writeBack(PixelPlane& result, const PixelPlane& layer, const CoverRequest& rq, const void* output,
               const PixelFormat& format, const CMM::cProcessing* processing, const unsigned char* mask)
{
    const RectT<int> box = rq.maskBounds;
    const int W = box.width(), H = box.height();
    const PixelFormat& native = *rq.sourceFormat;
    const std::size_t pixel = std::size_t(native.pixelSize);
    const unsigned stride = unsigned(std::size_t(W) * pixel);
    const RectT<int> local(0, 0, W, H);

    PixelPlane converted(native, SizeT<int>(W, H), rq.source->profile());
    const unsigned outputStride = unsigned(W) * unsigned(format.pixelSize);
    if (processing)
        setData(converted, local, output, outputStride, processing);
    else
        setData(converted, local, output, outputStride, format);
    std::vector<unsigned char> covered = advisedVector<unsigned char>(std::size_t(H) * stride);
    getData(converted, local, covered.data(), stride, native);
    converted = PixelPlane();

    std::vector<unsigned char> merged = advisedVector<unsigned char>(std::size_t(H) * stride);
    getData(layer, box, merged.data(), stride, native);
    forRowBands(H, W, rq.threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (mask[i] != 0)
                std::memcpy(merged.data() + i * pixel, covered.data() + i * pixel, pixel);
        }
    });
    result = layer;
    setData(result, box, merged.data(), stride, native);
}

} // namespace

bool coverSelection(const CoverRequest& rq, PixelPlane& result, ProgressData* progress)
{
    // The shading needs a record to poll; a caller without one gets a private one.
    ProgressData own;
    if (!progress)
        progress = &own;
    ProgressDataIsolation isolation(progress);
    const s_palvorineOpt& options = *rq.options;
    const RectT<int> box = rq.maskBounds;
    const int W = box.width(), H = box.height();
    if (W <= 0 || H <= 0)
        return false;
    const std::size_t N = std::size_t(W) * std::size_t(H);

    const SizeT<int> coverSize = coverBoxSize(W, H, options.angle);
    CoverPlan plan;
    if (!options.colorMode)
        plan = planCover(rq.texture->size(), options.scale, coverSize);
    progress->setEstimate(options.colorMode ? 6 : plan.steps + 10 * (W / 75 + 1) * (H / 75 + 1));

    std::vector<unsigned char> mask = advisedVector<unsigned char>(N);
    getData(*rq.mask, box, mask.data(), unsigned(W));
    // The source's and later the layer's pixels: bytes, or floats on the wide road.
    const std::optional<WideWork> wide = wideWork(rq);
    std::vector<unsigned char> pixels;
    std::vector<float> widePixels;
    if (wide) {
        widePixels = advisedVector<float>(N * 3);
        readWide(*rq.source, box, widePixels.data(), *wide, rq.threads);
    } else {
        pixels = advisedVector<unsigned char>(N * 3);
        readWork(*rq.source, box, pixels.data(), *rq.workFormat, rq.toWork);
    }
    if (!pollAndStep(progress))
        return false;

    std::vector<float> luminance = advisedVector<float>(N);
    auto lumaOf = [&](const auto* p, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const auto* q = p + i * 3;
            luminance[i] = 0.114f * float(q[0]) + 0.587f * float(q[1]) + 0.299f * float(q[2]);
        }
    };
    forRowBands(H, W, rq.threads, [&](std::size_t begin, std::size_t end) {
        if (wide)
            lumaOf(widePixels.data(), begin, end);
        else
            lumaOf(pixels.data(), begin, end);
    });
    if (!pollAndStep(progress))
        return false;

    std::vector<unsigned char> output = advisedVector<unsigned char>(N * 3);
    ShadeSource shade;
    if (options.colorMode) {
        const unsigned char bgr[3] = {static_cast<unsigned char>(options.coverColor.blue()),
                                      static_cast<unsigned char>(options.coverColor.green()),
                                      static_cast<unsigned char>(options.coverColor.red())};
        for (std::size_t i = 0; i < N; ++i)
            std::memcpy(output.data() + i * 3, bgr, 3);
        if (!pollAndStep(progress))
            return false;
    } else {
        const int tw = rq.texture->width(), th = rq.texture->height();
        std::vector<unsigned char> textureBytes(std::size_t(tw) * std::size_t(th) * 4);
        getData(*rq.texture, RectT<int>(0, 0, tw, th), textureBytes.data(), unsigned(tw) * 4u, *rq.textureFormat);
        std::vector<unsigned char> cover;
        // The cover and the relief need nothing of each other: with threads to spare they are
        // made at the same time, the relief filling the cores that the synthesis's short
        // wavefronts leave idle. Each polls the cancel flag; the bytes are those of one thread.
        // The relief's arrays are set up on its own thread too, not ahead of the synthesis, and
        // the shading's powers of the source are made there once the relief is done.
        std::optional<SurfaceRelief> relief;
        bool coverMade = false;
        bool reliefMade = false;
        auto makeCover = [&] {
            coverMade = prepareCover(plan, textureBytes, cover, progress, rq.threads);
            textureBytes = std::vector<unsigned char>();
        };
        auto makeRelief = [&] {
            relief.emplace(W, H, luminance.data(), mask.data());
            relief->setLight(options.lightX, options.lightY, options.lightZ);
            relief->setWarping(options.warping);
            relief->setThreads(rq.threads);
            reliefMade = relief->run(progress);
            if (reliefMade)
                shade = shadeSource(H, W, mask.data(), luminance.data(), options.deepness, rq.threads);
        };
        if (rq.threads > 1) {
            EngineDetail::runParallel(2, [&](int id) {
                if (id == 0)
                    makeCover();
                else
                    makeRelief();
            });
        } else {
            makeCover();
            if (coverMade)
                makeRelief();
        }
        if (!coverMade || !reliefMade)
            return false;
        sampleCover(relief->coordinates(), mask.data(), W, H, cover, coverSize, options.angle, output.data(),
                    rq.threads);
        if (!pollAndStep(progress))
            return false;
    }

    // The layer's own pixels are the base the shaded cover is blended onto.
    if (options.colorMode)
        shade = shadeSource(H, W, mask.data(), luminance.data(), options.deepness, rq.threads);
    PixelPlane covered;
    if (wide) {
        readWide(*rq.layer, box, widePixels.data(), *wide, rq.threads);
        if (!shadeCover(H, W, mask.data(), shade, output.data(), widePixels.data(), options.brightness, progress,
                        rq.threads))
            return false;
        forRowBands(H, W, rq.threads, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin * 3; i < end * 3; ++i)
                widePixels[i] *= 1.0f / 255.0f;
        });
        writeBack(covered, *rq.layer, rq, widePixels.data(), wide->format, wide->from.get(), mask.data());
    } else {
        readWork(*rq.layer, box, pixels.data(), *rq.workFormat, rq.toWork);
        if (!shadeCover(H, W, 3, mask.data(), shade, pixels.data(), options.brightness, output.data(), progress,
                        rq.threads))
            return false;
        writeBack(covered, *rq.layer, rq, output.data(), *rq.workFormat, rq.fromWork, mask.data());
    }
    // A cancel that came with the last step still leaves the previous result in place.
    if (progress->isCanceled())
        return false;
    result = covered;
    return true;
}

} // namespace Nurvo
