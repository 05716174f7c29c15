#include "app/tools/ShapeRasterizer.h"

#include "app/tools/tFillEllipse_PP.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/LinearAllocator.h"
#include "datastorage/raster/TileBlur.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace Nurvo {

using DataStorage::DataChannel;
using DataStorage::ProgressData;
using Detail::PointT;
using Detail::RectT;

namespace {

constexpr unsigned char kFull = 255;
// Sub-sample offsets inside a pixel: 1/18 + i/9 for i = 0..8, each worth 1/81.
constexpr float kSubStart = 1.0f / 18.0f;
constexpr float kSubShare = 1.0f / 81.0f;
inline float subOffset(int i)
{
    return float(i) / 9.0f;
}

// Truncation toward zero that stays defined for coordinates far beyond the int range (and
// for NaN, taken as 0).
int truncated(double v)
{
    return v == v ? int(std::clamp(v, -1.0e9, 1.0e9)) : 0;
}

unsigned char coverageValue(float coverage)
{
    return static_cast<unsigned char>(std::clamp<long>(std::lround(coverage * 255.0f), 0, 255));
}

void estimate(ProgressData* progress, int steps)
{
    if (progress)
        progress->setEstimate(steps);
}

void step(ProgressData* progress)
{
    if (progress)
        progress->addDone();
}

void phase(ProgressData* progress, double share)
{
    if (progress)
        progress->setComplexity(share);
}

bool canceled(const ProgressData* progress)
{
    return progress && progress->isCanceled();
}

// Polygon points far outside the document would make the scratch raster as large as the
// polygon's box: clip the polygon to the document grown by this margin first. Shapes within
// the margin are filled exactly as drawn.
constexpr double kClipMargin = 64.0;

std::vector<PointT<double>> clipPolygon(const std::vector<PointT<double>>& points, const RectT<double>& clip)
{
    // Sutherland-Hodgman against the four sides; the result is closed again at the end.
    std::vector<PointT<double>> polygon(points.begin(), points.end());
    if (polygon.size() > 1 && polygon.front() == polygon.back())
        polygon.pop_back();
    auto side = [&](auto insideOf, auto cut) {
        std::vector<PointT<double>> out;
        out.reserve(polygon.size() + 4);
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const PointT<double>& a = polygon[(i + polygon.size() - 1) % polygon.size()];
            const PointT<double>& b = polygon[i];
            const bool ia = insideOf(a);
            const bool ib = insideOf(b);
            if (ib) {
                if (!ia)
                    out.push_back(cut(a, b));
                out.push_back(b);
            } else if (ia) {
                out.push_back(cut(a, b));
            }
        }
        polygon.swap(out);
    };
    auto atX = [](double x) {
        return [x](const PointT<double>& a, const PointT<double>& b) {
            return PointT<double>(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        };
    };
    auto atY = [](double y) {
        return [y](const PointT<double>& a, const PointT<double>& b) {
            return PointT<double>(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y);
        };
    };
    side([&](const PointT<double>& p) { return p.x >= clip.x0; }, atX(clip.x0));
    side([&](const PointT<double>& p) { return p.x <= clip.x1; }, atX(clip.x1));
    side([&](const PointT<double>& p) { return p.y >= clip.y0; }, atY(clip.y0));
    side([&](const PointT<double>& p) { return p.y <= clip.y1; }, atY(clip.y1));
    if (!polygon.empty())
        polygon.push_back(polygon.front());
    return polygon;
}

} // namespace

RectT<int> ShapeRasterizer::Rasterize(DataChannel& mask, int shapeType, const RectT<double>& rect,
                                      const std::vector<PointT<double>>& points, bool antialiased, int feather,
                                      ProgressData* progress)
{
    const int f = std::clamp(feather, 0, kMaxFeather);
    if (f > 0)
        phase(progress, 0.5);
    RectT<int> bounds;
    switch (shapeType) {
    case Ellipse:
        bounds = FillEllipse(mask, rect, antialiased, progress);
        break;
    case Freelines:
    case Polylines:
        bounds = FillPolylines(mask, points, antialiased, progress);
        break;
    default:
        bounds = FillRect(mask, rect, progress);
        break;
    }
    if (f > 0 && !bounds.isEmpty() && !canceled(progress)) {
        phase(progress, 0.5);
        bounds = Feather(mask, bounds, f, progress);
    }
    return bounds;
}

RectT<int> ShapeRasterizer::integerBox(const RectT<double>& rect, const DataChannel& mask)
{
    RectT<int> box(truncated(rect.x0), truncated(rect.y0), truncated(rect.x1 + 0.5), truncated(rect.y1 + 0.5));
    if (!box.isEmpty())
        box &= RectT<int>(mask.size());
    return box.isEmpty() ? RectT<int>() : box;
}

RectT<int> ShapeRasterizer::FillRect(DataChannel& mask, const RectT<double>& rect, ProgressData* progress)
{
    estimate(progress, 1);
    const RectT<int> box = integerBox(rect, mask);
    if (!box.isEmpty())
        mask.fillRect(box, &kFull);
    step(progress);
    return box;
}

RectT<int> ShapeRasterizer::FillEllipse(DataChannel& mask, const RectT<double>& rect, bool antialiased,
                                        ProgressData* progress)
{
    if (integerBox(rect, mask).isEmpty()) {
        estimate(progress, 1);
        step(progress);
        return {};
    }
    return antialiased ? fillEllipseAntialiased(mask, rect, progress) : fillEllipseAliased(mask, rect, progress);
}

RectT<int> ShapeRasterizer::fillEllipseAliased(DataChannel& mask, const RectT<double>& rect, ProgressData* progress)
{
    const RectT<int> box = integerBox(rect, mask);
    tFillEllipse_PP<unsigned char> pp(&mask, kFull, float((rect.x0 + rect.x1) / 2), float((rect.y0 + rect.y1) / 2),
                                      float((rect.x1 - rect.x0) / 2), float((rect.y1 - rect.y0) / 2));
    pp.processRectImpl(box, progress);
    return pp.filled && !canceled(progress) ? box : RectT<int>();
}

RectT<int> ShapeRasterizer::fillEllipseAntialiased(DataChannel& mask, const RectT<double>& rect, ProgressData* progress)
{
    const RectT<int> box = integerBox(rect, mask);
    const float cx = float((rect.x0 + rect.x1) / 2);
    const float cy = float((rect.y0 + rect.y1) / 2);
    const float rx = float((rect.x1 - rect.x0) / 2);
    const float ry = float((rect.y1 - rect.y0) / 2);
    const float e = std::min({rx, ry, 0.71f});
    auto inEllipse = [](float u, float v, float a, float b) {
        const float s = u / a;
        const float t = v / b;
        return s * s + t * t <= 1.0f;
    };

    const int tx0 = box.x0 / 64;
    const int ty0 = box.y0 / 64;
    const int tx1 = std::max((box.x1 + 63) / 64, tx0 + 1);
    const int ty1 = std::max((box.y1 + 63) / 64, ty0 + 1);
    estimate(progress, (tx1 - tx0) * (ty1 - ty0));
    bool filled = false;
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) {
            if (canceled(progress))
                return {};
            step(progress);
            const int index = mask.tileIndex(tx, ty);
            const RectT<int> part = box & RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64);
            if (part.isEmpty())
                continue;
            const float X0 = float(part.x0) - cx, X1 = float(part.x1) - cx;
            const float Y0 = float(part.y0) - cy, Y1 = float(part.y1) - cy;
            const int in = int(inEllipse(X0, Y0, rx, ry)) + int(inEllipse(X1, Y0, rx, ry)) + int(inEllipse(X0, Y1, rx, ry)) +
                           int(inEllipse(X1, Y1, rx, ry));
            if (in == 4) {
                mask.tileFill(index, &kFull);
                filled = true;
                continue;
            }
            if (in == 0 && !(X0 * X1 < 0.0f) && !(Y0 * Y1 < 0.0f))
                continue;
            DataChannel::TileReadWrite writer(&mask, index);
            unsigned char* data = writer.bytes();
            for (int y = part.y0; y < part.y1; ++y)
                for (int x = part.x0; x < part.x1; ++x) {
                    unsigned char& pixel = data[((y & 63) << 6) | (x & 63)];
                    if (pixel == kFull)
                        continue;
                    const float u = float(x) + 0.5f - cx;
                    const float v = float(y) + 0.5f - cy;
                    if (!inEllipse(u, v, rx + e, ry + e))
                        continue;
                    if (inEllipse(u, v, rx - e, ry - e)) {
                        pixel = kFull;
                        filled = true;
                        continue;
                    }
                    float coverage = 0.0f;
                    for (int j = 0; j < 9; ++j) {
                        const float t = float(y) - cy + kSubStart + subOffset(j);
                        for (int i = 0; i < 9; ++i)
                            if (inEllipse(float(x) - cx + kSubStart + subOffset(i), t, rx, ry))
                                coverage += kSubShare;
                    }
                    const unsigned char value = coverageValue(coverage);
                    if (value > pixel) {
                        pixel = value;
                        filled = true;
                    }
                }
        }
    return filled && !canceled(progress) ? box : RectT<int>();
}

RectT<int> ShapeRasterizer::FillPolylines(DataChannel& mask, const std::vector<PointT<double>>& input, bool antialiased,
                                          ProgressData* progress)
{
    if (input.empty()) {
        estimate(progress, 1);
        step(progress);
        return {};
    }
    const RectT<double> safe(-kClipMargin, -kClipMargin, mask.width() + kClipMargin, mask.height() + kClipMargin);
    const bool far = std::any_of(input.begin(), input.end(), [&](const PointT<double>& p) {
        return !(p.x >= safe.x0 && p.x <= safe.x1 && p.y >= safe.y0 && p.y <= safe.y1);
    });
    const std::vector<PointT<double>> clipped = far ? clipPolygon(input, safe) : std::vector<PointT<double>>();
    const std::vector<PointT<double>>& points = far ? clipped : input;

    RectT<int> box;
    int m = 0, o = 0;
    if (!points.empty()) {
        RectT<double> extent(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
        for (const PointT<double>& p : points) {
            extent.x0 = std::min(extent.x0, p.x);
            extent.y0 = std::min(extent.y0, p.y);
            extent.x1 = std::max(extent.x1, p.x + 0.00001);
            extent.y1 = std::max(extent.y1, p.y + 0.00001);
        }
        m = truncated(extent.x0);
        o = truncated(extent.y0);
        box = RectT<int>(m, o, truncated(extent.x1 + 1), truncated(extent.y1 + 1));
    }
    const RectT<int> full = box;
    if (!box.isEmpty())
        box &= RectT<int>(mask.size());
    if (box.isEmpty()) {
        estimate(progress, 1);
        step(progress);
        return {};
    }

    const int W = full.width() + 2;
    const int H = full.height() + 2;
    m_fillBuffer.assign(std::size_t(W) * std::size_t(H), 1);
    unsigned char* buffer = m_fillBuffer.data();
    auto at = [&](int x, int y) -> unsigned char& { return buffer[std::size_t(x - m + 1) + std::size_t(y - o + 1) * std::size_t(W)]; };

    DataStorage::ProgressDataIsolation isolation(progress);
    phase(progress, 0.1);
    const int count = int(points.size());
    estimate(progress, count);

    std::vector<PointT<int>> vertices(points.size());
    std::transform(points.begin(), points.end(), vertices.begin(),
                   [](const PointT<double>& p) { return PointT<int>(truncated(p.x), truncated(p.y)); });

    // Outline: from each vertex along the longer axis, the other one rounded.
    PointT<int> prev = vertices.back();
    at(prev.x, prev.y) = kFull;
    for (const PointT<int>& q : vertices) {
        if (canceled(progress))
            return {};
        step(progress);
        const int dx = q.x - prev.x, dy = q.y - prev.y;
        const int sx = prev.x < q.x ? 1 : -1, sy = prev.y < q.y ? 1 : -1;
        const int ax = std::abs(dx), ay = std::abs(dy);
        if (ax < ay) {
            const float ratio = float(ax) / float(ay);
            for (int i = 1; i <= ay; ++i)
                at(prev.x + sx * int(float(i) * ratio + 0.5f), prev.y + sy * i) = kFull;
        } else if (ax != 0) {
            const float ratio = float(ay) / float(ax);
            for (int i = 1; i <= ax; ++i)
                at(prev.x + sx * i, prev.y + sy * int(float(i) * ratio + 0.5f)) = kFull;
        }
        prev = q;
    }
    if (canceled(progress))
        return {};

    // Outside: breadth first from the corner cell, which the one-cell border keeps outside.
    phase(progress, 0.5);
    estimate(progress, 1);
    {
        using Frontier = std::list<PointT<int>, xf_tLinearAllocator<PointT<int>>>;
        Frontier current, next;
        buffer[0] = 0;
        current.push_back(PointT<int>(0, 0));
        const PointT<int> kDelta[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        while (!current.empty()) {
            for (const PointT<int>& c : current)
                for (const PointT<int>& d : kDelta) {
                    const int nx = c.x + d.x, ny = c.y + d.y;
                    if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                        continue;
                    unsigned char& cell = buffer[std::size_t(nx) + std::size_t(ny) * std::size_t(W)];
                    if (cell == 1) {
                        cell = 0;
                        next.push_back(PointT<int>(nx, ny));
                    }
                }
            current.clear();
            current.swap(next);
        }
    }
    step(progress);

    phase(progress, 0.05);
    estimate(progress, 1);
    std::replace(m_fillBuffer.begin(), m_fillBuffer.end(), static_cast<unsigned char>(1), kFull);
    step(progress);

    phase(progress, 0.35);
    if (!antialiased) {
        estimate(progress, 1);
        step(progress);
    } else {
        estimate(progress, count);
        // Lowers the pixel to the share of its 9 x 9 sub-samples on the inside of the edge.
        auto cover = [&](int px, int py, auto outsideSample) {
            float coverage = 1.0f;
            for (int l = 0; l < 9; ++l) {
                const float r = float(py) + kSubStart + subOffset(l);
                for (int k = 0; k < 9; ++k)
                    if (outsideSample(float(px) + kSubStart + subOffset(k), r))
                        coverage -= kSubShare;
            }
            const unsigned char value = coverageValue(coverage);
            unsigned char& pixel = at(px, py);
            if (value < pixel)
                pixel = value;
        };
        prev = vertices.back();
        for (const PointT<int>& q : vertices) {
            if (canceled(progress))
                return {};
            step(progress);
            if (q == prev)
                continue;
            const int dx = q.x - prev.x, dy = q.y - prev.y;
            const int sx = prev.x < q.x ? 1 : -1, sy = prev.y < q.y ? 1 : -1;
            const int ax = std::abs(dx), ay = std::abs(dy);
            if (ax < ay) {
                // x = M * y + J through the centres of the end pixels.
                const float M = float(dx) / float(dy);
                const float J = ((float(q.y) + 0.5f) * (float(prev.x) + 0.5f) - (float(prev.y) + 0.5f) * (float(q.x) + 0.5f)) / float(dy);
                const float ratio = float(ax) / float(ay);
                for (int i = 1; i < ay; ++i) {
                    const int y = prev.y + sy * i;
                    const int x = prev.x + sx * int(float(i) * ratio + 0.5f);
                    const unsigned char L = at(x - 1, y), R = at(x + 1, y);
                    if (L >= 128 && R >= 128)
                        continue;
                    const int reference = L < 128 ? x - 1 : x + 1;
                    const bool side = M * (float(y) + 0.5f) + J < float(reference) + 0.5f;
                    auto outside = [&](float c, float r) { return (M * r + J < c) == side; };
                    for (int px = x - 1; px <= x + 1; ++px)
                        cover(px, y, outside);
                }
                at(prev.x, prev.y) = static_cast<unsigned char>((at(prev.x, prev.y - 1) + at(prev.x, prev.y + 1)) / 2);
            } else {
                // y = M' * x + K through the centres of the end pixels.
                const float M = float(dy) / float(dx);
                const float K = ((float(q.x) + 0.5f) * (float(prev.y) + 0.5f) - (float(prev.x) + 0.5f) * (float(q.y) + 0.5f)) / float(dx);
                const float ratio = float(ay) / float(ax);
                for (int i = 1; i < ax; ++i) {
                    const int x = prev.x + sx * i;
                    const int y = prev.y + sy * int(float(i) * ratio + 0.5f);
                    const unsigned char U = at(x, y - 1), D = at(x, y + 1);
                    if (U >= 128 && D >= 128)
                        continue;
                    const int reference = U < 128 ? y - 1 : y + 1;
                    const bool side = M * (float(x) + 0.5f) + K < float(reference) + 0.5f;
                    auto outside = [&](float c, float r) { return (M * c + K < r) == side; };
                    for (int py = y - 1; py <= y + 1; ++py)
                        cover(x, py, outside);
                }
                at(prev.x, prev.y) = static_cast<unsigned char>((at(prev.x - 1, prev.y) + at(prev.x + 1, prev.y)) / 2);
            }
            prev = q;
        }
    }
    if (canceled(progress))
        return {};

    DataStorage::setData(mask, box, &at(box.x0, box.y0), unsigned(W));
    return box;
}

RectT<int> ShapeRasterizer::Feather(DataChannel& mask, const RectT<int>& bounds, int feather, ProgressData* progress)
{
    const int f = std::clamp(feather, 0, kMaxFeather);
    if (f == 0 || bounds.isEmpty())
        return bounds;
    const int margin = 3 * f;
    const RectT<int> grown(bounds.x0 - margin, bounds.y0 - margin, bounds.x1 + margin, bounds.y1 + margin);
    const RectT<int> whole(mask.size());
    const DataStorage::PointT<float> sigma{float(f), float(f)};
    if (grown.x0 >= 0 && grown.y0 >= 0 && grown.x1 <= whole.x1 && grown.y1 <= whole.y1) {
        DataStorage::Bluring_CLT<unsigned char>(&mask, &mask, sigma, grown, whole, progress, true);
        return grown;
    }
    // Beyond the document the blur must see 0, not the repeated edge: blur a zero-padded copy.
    DataChannel padded(grown.size(), mask.type());
    const RectT<int> inside = bounds & whole;
    padded.copy(mask, inside, PointT<int>(inside.x0 - grown.x0, inside.y0 - grown.y0));
    const RectT<int> all(padded.size());
    DataStorage::Bluring_CLT<unsigned char>(&padded, &padded, sigma, all, all, progress, true);
    mask.copy(padded, all, grown.origin());
    return grown;
}

} // namespace Nurvo
