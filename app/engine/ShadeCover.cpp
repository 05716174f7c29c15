#include "app/engine/ShadeCover.h"

#include "app/engine/CoverBytes_p.h"
#include "app/engine/EngineThreads_p.h"
#include "app/engine/HugePages_p.h"
#include "datastorage/pixel/ProgressData.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace Nurvo {

namespace {

using EngineDetail::toByte;

bool step(DataStorage::ProgressData* progress)
{
    Q_ASSERT(progress != nullptr);
    if (progress == nullptr)
        return true;
    if (progress->isCanceled())
        return false;
    progress->addDone();
    return true;
}

float luma(const unsigned char* p)
{
    return 0.299f * p[2] + 0.587f * p[1] + 0.114f * p[0];
}

// The (B, G, R) of luminance Y with the chroma (Cb, Cr) scaled by the largest t in 0..1 that
// keeps every channel inside 0..255, unrounded. The channel offsets from Y have zero luma, so
// any t keeps Y: a colour the shading drives out of the RGB cube gives up saturation, not the
// shading. Clamping each channel instead pulls a saturated colour's luminance towards its own
// (pure green cannot go below luma 62 that way) and flattens the light and shade.
void shadedPixel(float Y, float Cb, float Cr, float bgr[3])
{
    Y = std::min(std::max(Y, 0.0f), 255.0f);
    const float offset[3] = {1.772f * Cb, -0.34414f * Cb - 0.71414f * Cr, 1.402f * Cr};
    float t = 1.0f;
    for (const float o : offset) {
        if (Y + o > 255.0f)
            t = std::min(t, (255.0f - Y) / o);
        else if (Y + o < 0.0f)
            t = std::min(t, Y / -o);
    }
    for (int c = 0; c < 3; ++c)
        bgr[c] = std::min(std::max(Y + t * offset[c], 0.0f), 255.0f);
}

// The shaded (B, G, R) of a masked pixel whose cover is `cover` (B, G, R bytes) and whose
// source gives `lit` = L^deepness, unrounded; black when S is 0 (the formula's 0/0 or x/0).
void shadedColour(const unsigned char* cover, double lit, double brightness, double T, double S, float bgr[3])
{
    if (S == 0.0) {
        bgr[0] = bgr[1] = bgr[2] = 0.0f;
        return;
    }
    const float R = cover[2], G = cover[1], B = cover[0];
    const float Yc = luma(cover);
    const float Cb = -0.16874f * R - 0.33126f * G + 0.5f * B;
    const float Cr = 0.5f * R - 0.41869f * G - 0.08131f * B;
    const float Y = float(double(Yc) * brightness * lit * T / S);
    shadedPixel(Y, Cb, Cr, bgr);
}

// S = the sum over the masked pixels of L^deepness times the cover's luma, in pixel order, so
// that it does not depend on the thread count.
double coverSum(std::size_t pixels, const unsigned char* mask, const std::vector<double>& lit,
                const unsigned char* cover, std::size_t bytes)
{
    double S = 0.0;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (mask[i] != 0)
            S += lit[i] * double(luma(cover + i * bytes));
    }
    return S;
}

} // namespace

ShadeSource shadeSource(int H, int W, const unsigned char* mask, const float* luminance, float deepness, int threads)
{
    const std::size_t pixels = std::size_t(std::max(0, H)) * std::size_t(std::max(0, W));
    ShadeSource source;
    // Threads share out the powers in row bands; the sum below still adds in pixel order.
    EngineDetail::assignAdvised(source.lit, pixels, 0.0);
    std::vector<double>& lit = source.lit;
    EngineDetail::forRowBands(H, W, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            lit[i] = mask[i] != 0 ? std::pow(double(luminance[i]), double(deepness)) : 0.0;
    });
    // Double sums: in single precision a sum over a few million pixels rounds every addend to
    // a coarse step, and the normalised level of a photo drifts by whole levels.
    double T = 0.0;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (mask[i] != 0)
            T += double(luminance[i]);
    }
    source.T = T;
    return source;
}

bool shadeCover(int H, int W, int pixelBytes, const unsigned char* mask, const float* luminance,
                const unsigned char* base, float brightness, float deepness, unsigned char* output,
                DataStorage::ProgressData* progress, int threads)
{
    if (pixelBytes < 3) {
        // A caller's bug; logged, and nothing is written.
        qCritical("shadeCover() : %d bytes per pixel, at least 3 needed", pixelBytes);
        return false;
    }
    return shadeCover(H, W, pixelBytes, mask, shadeSource(H, W, mask, luminance, deepness, threads), base, brightness,
                      output, progress, threads);
}

bool shadeCover(int H, int W, int pixelBytes, const unsigned char* mask, const ShadeSource& source,
                const unsigned char* base, float brightness, unsigned char* output, DataStorage::ProgressData* progress,
                int threads)
{
    if (pixelBytes < 3) {
        qCritical("shadeCover() : %d bytes per pixel, at least 3 needed", pixelBytes);
        return false;
    }
    const std::size_t pixels = std::size_t(std::max(0, H)) * std::size_t(std::max(0, W));
    const std::size_t bytes = std::size_t(pixelBytes);
    const std::vector<double>& lit = source.lit;
    const double T = source.T;

    const double S = coverSum(pixels, mask, lit, output, bytes);
    if (!step(progress))
        return false;

    // Threads share out the pixels in row bands.
    EngineDetail::forRowBands(H, W, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            unsigned char* out = output + i * bytes;
            const unsigned char* under = base + i * bytes;
            if (mask[i] == 0) {
                std::memcpy(out, under, bytes);
                continue;
            }
            float shaded[3]; // B, G, R
            shadedColour(out, lit[i], double(brightness), T, S, shaded);
            const float k = float(mask[i]) / 255.0f;
            for (int c = 0; c < 3; ++c)
                out[c] = toByte(k * float(toByte(shaded[c])) + (1.0f - k) * float(under[c]));
        }
    });
    return step(progress);
}

bool shadeCover(int H, int W, const unsigned char* mask, const ShadeSource& source, const unsigned char* cover,
                float* pixels, float brightness, DataStorage::ProgressData* progress, int threads)
{
    const std::size_t count = std::size_t(std::max(0, H)) * std::size_t(std::max(0, W));
    const double S = coverSum(count, mask, source.lit, cover, 3);
    if (!step(progress))
        return false;
    EngineDetail::forRowBands(H, W, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (mask[i] == 0)
                continue;
            float shaded[3];
            shadedColour(cover + i * 3, source.lit[i], double(brightness), source.T, S, shaded);
            const float k = float(mask[i]) / 255.0f;
            float* out = pixels + i * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = k * shaded[c] + (1.0f - k) * out[c];
        }
    });
    return step(progress);
}

} // namespace Nurvo
