#include "app/engine/ShadeCover.h"

#include "app/engine/CoverBytes_p.h"
#include "datastorage/pixel/ProgressData.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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

} // namespace

bool shadeCover(int H, int W, int pixelBytes, const unsigned char* mask, const float* luminance,
                const unsigned char* base, float brightness, float deepness, unsigned char* output,
                DataStorage::ProgressData* progress)
{
    if (pixelBytes < 3) {
        // A caller's bug; logged, and nothing is written.
        qCritical("shadeCover() : %d bytes per pixel, at least 3 needed", pixelBytes);
        return false;
    }
    const std::size_t pixels = std::size_t(std::max(0, H)) * std::size_t(std::max(0, W));
    const std::size_t bytes = std::size_t(pixelBytes);

    float S = 0.0f;
    float T = 0.0f;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (mask[i] != 0) {
            const double lit = std::pow(double(luminance[i]), double(deepness));
            S += float(lit * double(luma(output + i * bytes)));
            T += luminance[i];
        }
    }
    if (!step(progress))
        return false;

    for (std::size_t i = 0; i < pixels; ++i) {
        unsigned char* out = output + i * bytes;
        const unsigned char* under = base + i * bytes;
        if (mask[i] == 0) {
            std::memcpy(out, under, bytes);
            continue;
        }
        float shaded[3] = {0.0f, 0.0f, 0.0f}; // B, G, R
        // With S = 0 the formula is 0/0 or x/0; its stated result is black.
        if (S != 0.0f) {
            const float R = out[2], G = out[1], B = out[0];
            const float Yc = luma(out);
            const float Cb = -0.16874f * R - 0.33126f * G + 0.5f * B;
            const float Cr = 0.5f * R - 0.41869f * G - 0.08131f * B;
            const float Y = float(double(Yc) * double(brightness) *
                                  std::pow(double(luminance[i]), double(deepness)) * double(T) / double(S));
            shaded[2] = float(toByte(Y + 1.402f * Cr));
            shaded[1] = float(toByte(Y - 0.34414f * Cb - 0.71414f * Cr));
            shaded[0] = float(toByte(Y + 1.772f * Cb));
        }
        const float k = float(mask[i]) / 255.0f;
        for (int c = 0; c < 3; ++c)
            out[c] = toByte(k * shaded[c] + (1.0f - k) * float(under[c]));
    }
    return step(progress);
}

} // namespace Nurvo
