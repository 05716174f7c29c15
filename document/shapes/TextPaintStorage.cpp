/*
 * Lends each thread a reusable paint image and offers two helpers for raw 32-bit pixel rows.
 * GetTextPaintStorage picks a thread-local slot by pixel format, fills it on the thread's first
 * request and lets the holder enlarge its image when needed. The helpers work on plain pointers
 * and strides and touch none of that per-thread state.
 */
#include "document/shapes/TextPaintStorage.h"

#include <QImage>
#include <QThreadStorage>

#include <algorithm>
#include <cstring>

namespace Nurvo::Document {

using Detail::SizeT;

namespace {

constexpr int kMinSide = 256;
constexpr int kMaxSide = 2048;

// The per-thread buffers grow only: every render asks for at most 2048 x 2048, so one buffer per
// format and thread serves all layers without reallocating once warm.
class cTextPaintStorage
{
public:
    explicit cTextPaintStorage(QImage::Format format) : m_format(format) {}

    QImage& Get(const SizeT<int>& requested)
    {
        // Each side grows on its own: 300 x 100 on a fresh holder makes 300 x 256, and 100 x 500
        // after that makes 300 x 500. A new size replaces the image, so earlier pixels are lost.
        SizeT<int> want = requested;
        if (!m_image.isNull()) {
            want.width = std::max(want.width, m_image.width());
            want.height = std::max(want.height, m_image.height());
        }
        // The upper limit wins over the request: a caller asking for more than 2048 gets a smaller
        // image than it asked for and must paint in tiles.
        want.width = std::min(std::max(want.width, kMinSide), kMaxSide);
        want.height = std::min(std::max(want.height, kMinSide), kMaxSide);
        if (m_image.isNull() || m_image.width() != want.width || m_image.height() != want.height)
            m_image = QImage(want.width, want.height, m_format);
        return m_image;
    }

private:
    QImage::Format m_format;
    QImage m_image;
};

// Set up when the program starts, as the two slots must exist before any render thread asks.
QThreadStorage<cTextPaintStorage*> s_premultiplied;
QThreadStorage<cTextPaintStorage*> s_plain;

} // namespace

QImage& GetTextPaintStorage(const SizeT<int>& size, bool premultiplied)
{
    QThreadStorage<cTextPaintStorage*>& slot = premultiplied ? s_premultiplied : s_plain;
    if (!slot.hasLocalData())
        slot.setLocalData(
            new cTextPaintStorage(premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32));
    return slot.localData()->Get(size);
}

namespace PrivateText {

void clear4(uchar* data, int x, int y, int width, int height, int stride)
{
    if (!data || width <= 0 || height <= 0)
        return;
    // x counts bytes, not pixels, so pixel column 3 is passed as 12.
    uchar* start = data + x + std::ptrdiff_t(y) * stride;
    // Rows without gaps are one block. Otherwise the bytes between the rows belong to padding or
    // neighbouring pixels and must stay untouched.
    if (stride == width * 4) {
        std::memset(start, 0, std::size_t(width) * 4 * std::size_t(height));
        return;
    }
    for (int row = 0; row < height; ++row)
        std::memset(start + std::ptrdiff_t(row) * stride, 0, std::size_t(width) * 4);
}

void unpremultiply(const uchar* src, int srcStride, uchar* dst, int dstStride, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        const quint32* in = reinterpret_cast<const quint32*>(src + std::ptrdiff_t(y) * srcStride);
        quint32* out = reinterpret_cast<quint32*>(dst + std::ptrdiff_t(y) * dstStride);
        for (int x = 0; x < width; ++x) {
            const quint32 p = in[x];
            const quint32 a = p >> 24;
            if (a == 255) {
                out[x] = p;
            } else if (a == 0) {
                out[x] = 0;
            } else {
                // f is 255 / a in 16.16 fixed point. With a = 128, f is 130561, and c = 64 gives
                // (8355904 + 32768) >> 16 = 128. Even a = 1 with c = 255 fits 32 bits.
                const quint32 f = 16711935u / a;
                const quint32 r = (f * ((p >> 16) & 0xff) + 32768u) >> 16;
                const quint32 g = (f * ((p >> 8) & 0xff) + 32768u) >> 16;
                const quint32 b = (f * (p & 0xff) + 32768u) >> 16;
                // A colour larger than its alpha comes out above 255 and would spill into the next
                // channel without the limit.
                out[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
            }
        }
    }
}

} // namespace PrivateText

} // namespace Nurvo::Document
