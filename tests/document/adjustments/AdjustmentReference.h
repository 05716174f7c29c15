/*
 * Works out, sample by sample, the result an adjustment is expected to give, so that tests can set
 * it beside what the real code leaves in a PixelPlane. imageOf and planeOf move pixels between a
 * plane and the Image model; randomImage, or sweepOf with rampImage, supplies input. apply picks a
 * branch from the adjustment's dynamic type and runs that kind's formula over the dirty region.
 * Samples are doubles in the channel type's own units: 0 to fullOf for integers, nominally 0 to 1
 * for floats. The applied helpers run the real Apply instead, with one plane as source and
 * destination.
 */
#pragma once

// A dense double-precision model of the four adjustment kinds, written from their formulas: a
// std::vector per channel, the work-set and copy rules of Apply, and the neighbour pass of
// Posterize visiting points in the documented order (rectangles, tiles row by row, rows, points) in
// place.

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/model/tBufferMgr.h"

#include "datastorage/operators/OperatorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace Nurvo::Test::AdjustRef {

using namespace Nurvo::DataStorage;
using Document::Adjustment;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using Nurvo::Detail::tRegion;

struct Image
{
    int w = 0, h = 0;
    ChannelType type = TypeU8;
    std::map<Channel, std::vector<double>> ch;
    // Row-major lookup without a bounds check. ch[c] inserts an empty vector for a channel the
    // image lacks, so callers test ch.count(c) or rely on the colour space before they index.
    double& at(Channel c, int x, int y) { return ch[c][std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

inline Image imageOf(const PixelPlane& plane)
{
    Image img;
    img.w = plane.width();
    img.h = plane.height();
    const ChannelSet set = plane.channelSet(FilterAll);
    // A plane without channels has no first channel to ask, so the type falls back to TypeU8.
    img.type = set.isEmpty() ? TypeU8 : plane.channelType(set.first());
    for (Channel c : set)
        img.ch[c] = OpTest::readSamples(*plane.channelReadOnly(c));
    return img;
}

// set may name fewer channels than the image holds, but ch.at throws for one the image lacks. The
// plane carries a null profile.
inline PixelPlane planeOf(const Image& img, const ChannelSet& set)
{
    PixelPlane plane(set, img.type, SizeT<int>(img.w, img.h), PixelPlane::ProfilePtr());
    for (Channel c : set) {
        const DataChannel made = OpTest::makeChannel(img.w, img.h, img.type, img.ch.at(c));
        plane.channelReadWrite(c)->copy(made, RectT<int>(0, 0, img.w, img.h), PointT<int>(0, 0));
    }
    return plane;
}

// Random samples; floats include values outside 0..1 only when asked.
inline Image randomImage(const ChannelSet& set, ChannelType type, int w, int h, std::mt19937& rng, int levels = 0)
{
    Image img;
    img.w = w;
    img.h = h;
    img.type = type;
    const double full = type == TypeF32 || type == TypeF64 ? 1.0 : OpTest::maxOf(type);
    for (Channel c : set) {
        std::vector<double>& v = img.ch[c];
        v.resize(std::size_t(w) * std::size_t(h));
        for (double& s : v) {
            // Pick k becomes floor(k * full / (levels - 1)): with full 255 and 5 levels the
            // samples are 0, 63, 127, 191 or 255. The divisor requires levels to be at least 2 on
            // this path.
            if (levels > 0) // few distinct values: neighbour pairs agree often
                s = std::floor(std::uniform_int_distribution<int>(0, levels - 1)(rng) * full / (levels - 1));
            else if (type == TypeF32 || type == TypeF64)
                s = double(float(std::uniform_real_distribution<double>(0.0, 1.0)(rng)));
            else
                s = double(std::uniform_int_distribution<int>(0, int(full))(rng));
            // Rounded to single precision so that a 32-bit plane can hold the sample unchanged.
            if (levels > 0 && (type == TypeF32 || type == TypeF64))
                s = double(float(s));
        }
    }
    return img;
}

// set's channels over r (listed also when r is empty).
inline ChannelsDirty dirtyOf(const ChannelSet& set, const RectT<int>& r)
{
    ChannelsDirty d;
    d.Include(set, r);
    return d;
}

inline double fullOf(ChannelType t)
{
    return t == TypeF32 || t == TypeF64 ? 1.0 : OpTest::maxOf(t);
}

// ---------------------------------------------------------------------------------------------
// Per-sample formulas.

inline double invertOf(ChannelType t, double v)
{
    // TypeF32 subtracts in single precision to round as float code does; integer values are exact
    // in double either way.
    return t == TypeF32 ? double(1.0f - float(v)) : fullOf(t) - v;
}

// The threshold is a percentage of full scale. For 42 at full 255 the product is 10710, a
// hundredth of it 107.1, truncated to 107. Callers compare with >, so 107 goes to 0 and 108 to
// full.
inline double thresholdT(ChannelType t, int threshold)
{
    if (t == TypeF32)
        return double(float(threshold) / 100.0f);
    return std::trunc(double(float(threshold) * float(fullOf(t)) / 100.0f));
}

// The weights add up to 1000, so an equal triple keeps its value: 200, 200, 200 gives 200. Integer
// types round down: red 255 alone gives 76.245, hence 76.
inline double lumaOf(ChannelType t, double r, double g, double b)
{
    if (t == TypeF32)
        return double((299.0f * float(r) + 587.0f * float(g) + 114.0f * float(b)) / 1000.0f);
    return std::floor((299.0 * r + 587.0 * g + 114.0 * b) / 1000.0);
}

// sample is a step size on a 0 to 255 scale, stretched to the type by integer division: 48 stays
// 48 at full 255 and becomes 12336 at full 65535.
inline double posterizeStep(ChannelType t, int sample)
{
    if (t == TypeF32)
        return double(float(sample) / 255.0f);
    return double(sample * int(fullOf(t)) / 255);
}

// Rounds x to the nearest multiple of the step, halves upwards. With step 48, x = 100 gives
// floor(248 / 96) = 2, hence 96, and x = 24 gives 48. The step is a divisor and must not be 0.
inline double posterizeOf(ChannelType t, int sample, double x)
{
    const double step = posterizeStep(t, sample);
    if (t == TypeF32) {
        const float s = float(step);
        const float q = (float(x) + float(x) + s) / (s + s);
        // Written as a negated comparison so that NaN, which fails every ordered comparison, also
        // ends as 0.
        if (!(q > -1.0f))
            return 0.0;
        return std::min(1.0, std::max(0.0, double(float(std::trunc(q)) * s)));
    }
    const double q = std::floor((step + 2.0 * x) / (2.0 * step));
    // The nearest multiple can lie above full scale: step 100 and x = 255 give 300, which is cut
    // to 255.
    return std::min(step * q, fullOf(t));
}

struct Line
{
    double slope, offset;
};

// The line as the adjustment derives it, in single precision.
inline Line lineOf(double brightness, double contrast, ColorSpace space, ChannelType t)
{
    float b = float(brightness);
    if (b > 0)
        b += b;
    const float kb = float(double(b) / 200.0 + 1.0);
    const float kc = float(double(float(contrast)) / 200.0 + 1.0);
    const float slope = kc * kb;
    const float m = t == TypeF32 ? 0.5f : float(fullOf(t) / 2.0);
    const float p1 = kb * m, p2 = slope * m;
    const float o = p1 - p2;
    float offset = o;
    // CMYK gets the same line applied to the inverted sample and inverted back: full - (slope *
    // (full - in) + o) equals slope * in + (1 - slope) * full - o.
    if (space == ColorSpaceCMYK)
        offset = t == TypeF32 ? (1.0f - slope) - o : (1.0f - slope) * float(fullOf(t)) - o;
    return {double(slope), double(offset)};
}

inline double brightnessContrastOf(ChannelType t, const Line& line, double in)
{
    if (std::fabs(line.slope - 1.0) <= 1e-6 && std::fabs(line.offset) <= 1e-6)
        return in; // the source tile itself
    if (t == TypeF32) {
        const float v = float(in) * float(line.slope) + float(line.offset);
        // NaN is passed on rather than clamped, since min and max would turn it into a bound.
        return std::isnan(v) ? v : std::min(1.0, std::max(0.0, double(v)));
    }
    // Integer types work in fixed point with 2000 units per step. Slope 1.0625 and offset 23.90625
    // become 2125 and 47812, so in = 100 gives 260312 / 2000, truncated to 130.
    const double s = std::trunc(2000.0 * double(float(line.slope)));
    const double o = std::trunc(2000.0 * double(float(line.offset)));
    const double v = in * s + o;
    // Sums from -1999 to -1 need no case of their own, because the truncating division below
    // already takes them to 0.
    if (v < -1999)
        return 0;
    if (v >= (fullOf(t) + 1) * 2000)
        return fullOf(t);
    return std::trunc(v / 2000.0);
}

// --------------------------------------------------------------------------------------------- The
// neighbour pass of Posterize: points of e in the documented order, in place; e's outermost rows
// and columns stay.
inline void neighbourPass(std::vector<double>& v, int w, const RectT<int>& e)
{
    if (e.isEmpty())
        return;
    const auto get = [&](int x, int y) { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    // Tiles are 64 by 64 on a grid fixed to the image origin, not to e. Columns 0 to 100 give tx1
    // = 163 >> 6 = 2, the second tile being cut to 64..99 below.
    const int tx0 = e.x0 >> 6, ty0 = e.y0 >> 6, tx1 = (e.x1 + 63) >> 6, ty1 = (e.y1 + 63) >> 6;
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) {
            const RectT<int> part = e & RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64);
            for (int y = part.y0; y < part.y1; ++y)
                for (int x = part.x0; x < part.x1; ++x) {
                    // The test is against e, not the tile, so points on inner tile edges are
                    // worked while each neighbour read stays inside e.
                    if (x == e.x0 || y == e.y0 || x == e.x1 - 1 || y == e.y1 - 1)
                        continue;
                    const double pairs[4][2] = {{get(x - 1, y + 1), get(x + 1, y - 1)},
                                                {get(x - 1, y), get(x + 1, y)},
                                                {get(x - 1, y - 1), get(x + 1, y + 1)},
                                                {get(x, y - 1), get(x, y + 1)}};
                    // The first agreeing pair wins, in the order rising diagonal, horizontal,
                    // falling diagonal, vertical. Without an agreeing pair the point keeps its
                    // value.
                    for (const auto& p : pairs)
                        if (p[0] == p[1]) {
                            v[std::size_t(y) * std::size_t(w) + std::size_t(x)] = p[0];
                            break;
                        }
                }
        }
}

// --------------------------------------------------------------------------------------------- The
// whole of Apply on the model: src into dst (the same image when one plane).

inline bool loneKept(const ChannelSet& dirty)
{
    return dirty.incompleteColorSpace() == ColorSpaceNone && dirty.count() == 1;
}

inline void copyOver(Image& dst, const Image& src, Channel c, const tRegion<int>& region)
{
    // Besides skipping absent channels, this check keeps at() from inserting empty ones into
    // either image.
    if (!src.ch.count(c) || !dst.ch.count(c))
        return;
    for (const RectT<int>& r : region)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                dst.at(c, x, y) = const_cast<Image&>(src).at(c, x, y);
}

inline void forEach(const tRegion<int>& region, const std::function<void(int, int)>& f)
{
    for (const RectT<int>& r : region)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                f(x, y);
}

// Changes dst within the dirty region. With onePlane set, srcIn is ignored and dst serves as the
// source. A sample type or adjustment kind not handled here leaves dst as it was.
inline void apply(const Adjustment& a, const Image& srcIn, Image& dst, bool onePlane, const ChannelsDirty& dirty)
{
    // A full copy, so reads see the original samples even where dst has already been written.
    const Image src = onePlane ? dst : srcIn;
    const ChannelType t = dst.type;
    if (t != TypeU8 && t != TypeU16 && t != TypeF32)
        return;
    ChannelSet present;
    for (const auto& kv : dst.ch)
        present.addChannel(kv.first);
    const ColorSpace space = present.colorSpace();
    const tRegion<int> total = dirty.TotalDirty();

    if (const auto* inv = dynamic_cast<const Document::Adjustment_Invert*>(&a)) {
        (void)inv;
        const ChannelSet work = loneKept(dirty.channels) ? dirty.channels : dirty.channels.filter(FilterColor);
        // Invert follows each channel's own dirty region; the formulas of the other kinds run over
        // total for every channel they work.
        for (Channel c : work)
            if (dst.ch.count(c))
                forEach(dirty[c],
                        [&](int x, int y) { dst.at(c, x, y) = invertOf(t, const_cast<Image&>(src).at(c, x, y)); });
    } else if (const auto* th = dynamic_cast<const Document::Adjustment_Threshold*>(&a)) {
        const bool lone = loneKept(dirty.channels);
        const ChannelSet work = lone ? dirty.channels : dirty.channels.filter(FilterColor);
        if (work.count() != 1 && dirty.channels.contains(Alpha) && !onePlane)
            copyOver(dst, src, Alpha, dirty[Alpha]);
        if (work.isEmpty())
            return;
        const double tv = thresholdT(t, th->threshold);
        Image& s = const_cast<Image&>(src);
        const double full = fullOf(t);
        // Decides between the joint RGB or Lab formulas and the per-channel one: a lone channel
        // that is not a colour is thresholded by itself even in an RGB image.
        const bool colourWork = !work.filter(FilterColor).isEmpty();
        forEach(total, [&](int x, int y) {
            if (colourWork && space == ColorSpaceRGB) {
                const double v = lumaOf(t, s.at(Red, x, y), s.at(Green, x, y), s.at(Blue, x, y)) > tv ? full : 0;
                // All three channels are written whichever of them was dirty, since each depends
                // on the shared luma.
                dst.at(Red, x, y) = dst.at(Green, x, y) = dst.at(Blue, x, y) = v;
            } else if (colourWork && space == ColorSpaceLab) {
                dst.at(L, x, y) = s.at(L, x, y) > tv ? full : 0;
                // Neutral a and b leave plain black or white: 127 at full 255, 0.5 in float.
                dst.at(A, x, y) = dst.at(B, x, y) = t == TypeF32 ? 0.5 : std::floor(full / 2);
            } else {
                for (Channel c : work)
                    if (dst.ch.count(c))
                        dst.at(c, x, y) = s.at(c, x, y) > tv ? full : 0;
            }
        });
    } else if (const auto* po = dynamic_cast<const Document::Adjustment_Posterize*>(&a)) {
        if (dirty.channels.contains(Alpha) && !onePlane)
            copyOver(dst, src, Alpha, dirty[Alpha]);
        // Keeps the step above 0, as it divides in posterizeOf. A zero or negative simple below
        // means that no neighbour pass runs.
        const int sample = std::max(1, po->sample);
        const int passes = std::min(8, po->simple);
        for (Channel c : dirty.channels.filter(FilterColor)) {
            if (!dst.ch.count(c))
                continue;
            forEach(total, [&](int x, int y) {
                dst.at(c, x, y) = posterizeOf(t, sample, const_cast<Image&>(src).at(c, x, y));
            });
            // Passes start once the channel is posterized over the whole region. Each rectangle is
            // grown by one pixel because neighbourPass leaves its border alone: 10..20 becomes
            // 9..21 and 10..20 is worked. Clipping to the image means that the image's own edge
            // pixels stay.
            for (int p = 0; p < passes; ++p)
                for (const RectT<int>& r : total)
                    neighbourPass(dst.ch[c], dst.w,
                                  RectT<int>(r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1) & RectT<int>(0, 0, dst.w, dst.h));
        }
    } else if (const auto* bc = dynamic_cast<const Document::Adjustment_BrightnessContrast*>(&a)) {
        ChannelSet channels = dirty.channels.filter(FilterColor);
        ChannelSet copied;
        if (space == ColorSpaceLab) {
            copied.addChannel(A);
            copied.addChannel(B);
        }
        if (dirty.channels.contains(Alpha))
            copied.addChannel(Alpha);
        // In Lab this leaves lightness as the channel the line is applied to; a, b and alpha pass
        // through unchanged.
        channels -= copied;
        if (!onePlane)
            for (Channel c : copied)
                copyOver(dst, src, c, dirty[c]);
        const Line line = lineOf(bc->brightness, bc->contrast, space, t);
        for (Channel c : channels)
            if (dst.ch.count(c))
                forEach(total, [&](int x, int y) {
                    dst.at(c, x, y) = brightnessContrastOf(t, line, const_cast<Image&>(src).at(c, x, y));
                });
    }
}

// ---------------------------------------------------------------------------------------------
// The table kinds (Levels, Curves): every code value of a type (floats: a sweep past both ends,
// NaN and 7.5), padded to whole rows of 256, as one image, through Apply in place.

inline std::vector<double> sweepOf(ChannelType t)
{
    std::vector<double> v;
    if (t != TypeF32) {
        for (int i = 0; i <= int(fullOf(t)); ++i)
            v.push_back(i);
    } else {
        // Steps of 1/4096 are exact in float and run from -0.015625 to 1.015625. With the two
        // special values that makes 4227 samples, padded to 4352, or 17 rows.
        for (int i = -64; i <= 4096 + 64; ++i)
            v.push_back(double(float(i / 4096.0)));
        v.push_back(std::numeric_limits<double>::quiet_NaN());
        v.push_back(7.5);
    }
    while (v.size() % 256)
        v.push_back(0.5);
    return v;
}

// values must fill whole rows of 256, as sweepOf ensures; each channel gets the same samples.
inline Image rampImage(const ChannelSet& set, ChannelType t, const std::vector<double>& values)
{
    Image img;
    img.type = t;
    img.w = 256;
    img.h = int(values.size() / 256);
    for (Channel c : set)
        img.ch[c] = values;
    return img;
}

// set must be covered by in's channels. The caller keeps buffers, so one manager can serve several
// calls; the overload below starts each call with a fresh one.
inline Image applied(const Adjustment& a, const Image& in, const ChannelSet& set,
                     Document::Scriptable::tBufferMgr<PixelPlane>& buffers)
{
    PixelPlane plane = planeOf(in, set);
    a.Apply(plane, plane, dirtyOf(set, RectT<int>(0, 0, in.w, in.h)), 0, nullptr, buffers);
    return imageOf(plane);
}

inline Image applied(const Adjustment& a, const Image& in, const ChannelSet& set)
{
    Document::Scriptable::tBufferMgr<PixelPlane> buffers;
    return applied(a, in, set, buffers);
}

} // namespace Nurvo::Test::AdjustRef
