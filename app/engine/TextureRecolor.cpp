/*
 * Tones a texture on a packed 8-bit buffer instead of in the plane itself. The plane's samples are
 * converted into the buffer in one call, each pixel is rewritten in place from its own three bytes
 * and the target colour, and the buffer is then written into a copy of the plane. The caller's
 * result is assigned last, so a cancelled run has nothing to undo.
 */
#include "app/engine/TextureRecolor.h"

#include "app/engine/CoverBytes_p.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Nurvo {

namespace {

using EngineDetail::toByte;

using DataStorage::PixelPlane;

// The covering's work layout: 8-bit Blue, Green, Red, rows tightly packed.
DataStorage::PixelFormat workFormat()
{
    // The order must match tonePixel(), which takes p[0], p[1] and p[2] as blue, green and red.
    static const DataStorage::Channel bgr[] = {DataStorage::Blue, DataStorage::Green, DataStorage::Red,
                                               DataStorage::ChannelListEnd};
    return DataStorage::PixelFormat(bgr, DataStorage::TypeU8);
}

float luma(float b, float g, float r)
{
    return 0.114f * b + 0.587f * g + 0.299f * r;
}

// p holds B, G, R; (b, g, r) is the target colour.
void tonePixel(unsigned char* p, float b, float g, float r)
{
    const float B = p[0], G = p[1], R = p[2];
    // Grey 130 toward B, G, R = 50, 100, 150 gives m = 30, a shifted target of 80, 130, 180 and
    // toned values of 82.5, 130, 177.5. Their luma is 138.8, so scaling by 130 / 138.8 gives about
    // 77.3, 121.8, 166.3.
    const float m = ((B - b) + (G - g) + (R - r)) / 3.0f;
    float tB = std::max(0.0f, B + 0.95f * (b + m - B));
    float tG = std::max(0.0f, G + 0.95f * (g + m - G));
    float tR = std::max(0.0f, R + 0.95f * (r + m - R));
    const float Y = luma(B, G, R);
    const float tY = luma(tB, tG, tR);
    // With no channel below 0, tY is 0 only when all three are, as for black toned toward a grey;
    // dividing would then fail.
    if (tY > 0.0f) {
        const float scale = Y / tY;
        tB *= scale;
        tG *= scale;
        tR *= scale;
    }
    p[0] = toByte(tB);
    p[1] = toByte(tG);
    p[2] = toByte(tR);
}

} // namespace

bool recolorTexture(const PixelPlane& texturePlane, bool tone, const QColor& colour, PixelPlane& recoloredTexture,
                    DataStorage::ProgressData* progress)
{
    DataStorage::ProgressDataIsolation isolation(progress);

    if (!tone) {
        if (progress)
            progress->setEstimate(1);
        recoloredTexture = texturePlane;
        if (progress)
            progress->addDone();
        return true;
    }

    const DataStorage::PixelFormat format = workFormat();
    // A negative size would wrap to a huge value in the std::size_t casts below.
    const int W = std::max(0, texturePlane.width());
    const int H = std::max(0, texturePlane.height());
    const std::size_t rowBytes = std::size_t(W) * std::size_t(format.pixelSize);
    const Detail::RectT<int> area(texturePlane.size());

    std::vector<unsigned char> work(rowBytes * std::size_t(H), 0);
    if (!work.empty())
        DataStorage::getData(texturePlane, area, work.data(), unsigned(rowBytes), format);

    if (progress)
        progress->setEstimate(H);
    const float b = float(colour.blue());
    const float g = float(colour.green());
    const float r = float(colour.red());
    for (int y = 0; y < H; ++y) {
        unsigned char* row = work.data() + std::size_t(y) * rowBytes;
        for (int x = 0; x < W; ++x)
            tonePixel(row + std::size_t(x) * std::size_t(format.pixelSize), b, g, r);
        if (progress) {
            // Polled after the last row too, so a late cancel still discards the finished buffer.
            if (progress->isCanceled())
                return false;
            progress->addDone();
        }
    }

    // Built aside so that the caller's plane changes only on success, even when it is the
    // texture itself.
    PixelPlane result(texturePlane);
    if (!work.empty())
        DataStorage::setData(result, area, work.data(), unsigned(rowBytes), format);
    recoloredTexture = result;
    return true;
}

} // namespace Nurvo
