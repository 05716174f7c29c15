// The effects' pixel templates: the choke and satin point processors and the blur calls, one
// instance per sample type the effects meet.
#include "document/effects/EffectKernels.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"
#include "datastorage/raster/TileBlur.h"
#include "document/effects/EffectSupport.h"
#include "document/model/tBufferMgr.h"

#include <cstdlib>
#include <vector>

namespace Nurvo::Document {

using DataStorage::BasePointProcessingT;
using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressIsolation;
using EffectDetail::PointT;
using EffectDetail::RectT;

namespace {

bool tileInside(const RectT<int>& rect, const PointT<int>& tile)
{
    const RectT<int> t(tile.x << 6, tile.y << 6, (tile.x << 6) + 64, (tile.y << 6) + 64);
    return (t & rect) == t;
}

} // namespace

// Chokes a float coverage in place; a uniform tile wholly inside the rectangle is mapped once and
// stays uniform.
template <class T, bool Inner>
class Choke_PP : public BasePointProcessingT<Choke_PP<T, Inner>, ProgressIsolation>
{
public:
    using MaskType = unsigned char;

    Choke_PP(DataChannel* channel, float strength, float threshold)
        : m_channel(channel)
        , m_strength(strength)
        , m_threshold(threshold)
    {
        this->m_writers.emplace_back(channel);
    }

    int switchTileAndCheck(const PointT<int>& tile)
    {
        const int index = m_channel->tileIndex(tile);
        if (tileInside(this->m_rect, tile) && m_channel->isTileMonotone(index)) {
            T value;
            m_channel->getTileMonotoneValue(index, &value);
            value = map(value);
            m_channel->tileFill(index, &value);
            return 0;
        }
        this->moveWriters(tile);
        m_data = static_cast<T*>(this->m_writers.front().data());
        return 1;
    }

    void processPoint(unsigned index) { m_data[index] = map(m_data[index]); }

private:
    T map(T v) const
    {
        return Inner ? EffectDetail::InnerChoke(v, m_strength, m_threshold)
                     : EffectDetail::OuterChoke(v, m_strength, m_threshold);
    }

    DataChannel* m_channel;
    float m_strength;
    float m_threshold;
    T* m_data = nullptr;
};
template <class T>
using OuterChoke_PP = Choke_PP<T, false>;
template <class T>
using InnerChoke_PP = Choke_PP<T, true>;

// The satin coverage: channel a becomes |a - b| (invert) or max - |a - b|; a tile uniform in both
// channels and wholly inside the rectangle is computed once.
template <class T>
class Satin_PP : public BasePointProcessingT<Satin_PP<T>, ProgressIsolation>
{
public:
    using MaskType = unsigned char;

    Satin_PP(DataChannel* a, const DataChannel* b, bool invert, T maximum)
        : m_a(a)
        , m_b(b)
        , m_reader(b)
        , m_invert(invert)
        , m_max(maximum)
    {
        this->m_writers.emplace_back(a);
    }

    int switchTileAndCheck(const PointT<int>& tile)
    {
        const int ia = m_a->tileIndex(tile);
        const int ib = m_b->tileIndex(tile);
        if (tileInside(this->m_rect, tile) && m_a->isTileMonotone(ia) && m_b->isTileMonotone(ib)) {
            T va, vb;
            m_a->getTileMonotoneValue(ia, &va);
            m_b->getTileMonotoneValue(ib, &vb);
            const T v = map(va, vb);
            m_a->tileFill(ia, &v);
            return 0;
        }
        this->moveWriters(tile);
        m_reader.prepare(tile);
        m_data = static_cast<T*>(this->m_writers.front().data());
        m_other = static_cast<const T*>(m_reader.data());
        return 1;
    }

    void processPoint(unsigned index) { m_data[index] = map(m_data[index], m_other[index]); }

private:
    T map(T a, T b) const
    {
        const T d = a > b ? T(a - b) : T(b - a);
        return m_invert ? d : T(m_max - d);
    }

    DataChannel* m_a;
    const DataChannel* m_b;
    DataStorage::RODataChannelPositionHolder m_reader;
    bool m_invert;
    T m_max;
    T* m_data = nullptr;
    const T* m_other = nullptr;
};

namespace EffectDetail {

void FillColour(PixelPlane& out, const tRegion<int>& region, const DataStorage::ColorExchange& colour,
                DataStorage::ChannelFilter filter)
{
    if (region.isEmpty())
        return;
    const DataStorage::PixelFormat format = out.pixelFormat(filter);
    if (format.isEmpty())
        return;
    std::vector<unsigned char> pixel(std::size_t(format.pixelSize) + 8, 0);
    colour.ConvertTo(format, out.profile(), pixel.data());
    DataStorage::fill(out, region, pixel.data(), format);
}

void ClearCoverage(PixelPlane& out, const tRegion<int>& region)
{
    DataChannel* alpha = region.isEmpty() ? nullptr : out.channelReadWrite(Channel::Alpha);
    if (!alpha)
        return;
    for (const RectT<int>& r : region)
        alpha->fillRect(r, nullptr);
}

bool RenderBlurredCoverage(const BlurredCoverage& job, PixelPlane& out, volatile int& cancel, EffectBuffers& buffers)
{
    const DataChannel& alpha = *job.alpha;
    const RectT<int> doc(alpha.size());
    const PointT<int> d = job.offset;
    const int S = job.size;
    // The source the output area needs, in a float scratch over its bounding box.
    const tRegion<int> needed = job.area.translated(PointT<int>(-d.x, -d.y)).adjusted(S, S);
    const RectT<int> box = needed.BoundsBox();
    const PointT<int> toBox(-box.x0, -box.y0);
    PixelPlane* scratch
        = buffers.Get(QStringLiteral("tmp_pp"), DataStorage::TypeF32, box.size(), ChannelSet{Channel::Alpha}, false);
    DataChannel* a = scratch ? scratch->channelReadWrite(Channel::Alpha) : nullptr;
    if (!a)
        return false;
    const tRegion<int> present = needed & doc;
    tRegion<int> absent;
    absent = box;
    absent = absent ^ present;
    for (const RectT<int>& r : absent.translated(toBox))
        a->fillRect(r, nullptr);
    if (EffectCancelled(cancel))
        return false;
    DataStorage::copy(*a, alpha, present, toBox);
    if (EffectCancelled(cancel))
        return false;

    const tRegion<int> q = job.area.translated(PointT<int>(-box.x0 - d.x, -box.y0 - d.y));
    const float sigma = float(S) / 3.0f;
    DataStorage::Bluring_CLT<float>(a, a, PointT<float>(sigma, sigma), q.BoundsBox(),
                                    RectT<int>(0, 0, box.width(), box.height()), nullptr, false);
    if (EffectCancelled(cancel))
        return false;
    for (const RectT<int>& r : q) {
        if (job.inner) {
            InnerChoke_PP<float> choke(a, job.strength, 0.01f);
            choke.processRectImpl(r, nullptr);
        } else {
            OuterChoke_PP<float> choke(a, job.strength, 0.01f);
            choke.processRectImpl(r, nullptr);
        }
    }
    if (EffectCancelled(cancel))
        return false;
    FillColour(out, job.area, job.colour, DataStorage::FilterColor);
    if (EffectCancelled(cancel))
        return false;
    if (DataChannel* coverage = out.channelReadWrite(Channel::Alpha))
        DataStorage::copy(*coverage, *a, q, PointT<int>(box.x0 + d.x, box.y0 + d.y));
    return true;
}

namespace {

template <class T>
bool satinOf(const SatinBands& job, PixelPlane& scratch, T maximum, volatile int& cancel)
{
    const DataChannel& alpha = *job.alpha;
    const RectT<int> doc(alpha.size());
    const PointT<int> d = job.offset;
    const int S = job.size;
    DataChannel* a = scratch.channelReadWrite(Channel::A);
    DataChannel* b = scratch.channelReadWrite(Channel::B);
    if (!a || !b)
        return false;
    // b holds the alpha at p - d, a the alpha at p + d.
    b->fillRect(RectT<int>(b->size()), nullptr);
    DataStorage::copy(*b, alpha, job.area.translated(PointT<int>(-d.x, -d.y)).adjusted(S, S) & doc, d);
    if (EffectCancelled(cancel))
        return false;
    a->fillRect(RectT<int>(a->size()), nullptr);
    DataStorage::copy(*a, alpha, job.area.translated(d).adjusted(S, S) & doc, PointT<int>(-d.x, -d.y));
    if (EffectCancelled(cancel))
        return false;
    const float sigma = float(S) / 3.0f;
    DataStorage::Bluring_CLT<T, PixelPlane, PixelPlane>(&scratch, &scratch, PointT<float>(sigma, sigma),
                                                        job.area.BoundsBox(), ChannelSet{Channel::A, Channel::B}, doc,
                                                        nullptr, true, false);
    if (EffectCancelled(cancel))
        return false;
    for (const RectT<int>& r : job.area) {
        Satin_PP<T> satin(a, b, job.invert, maximum);
        satin.processRectImpl(r, nullptr);
    }
    return !EffectCancelled(cancel);
}

} // namespace

bool RenderSatinBands(const SatinBands& job, PixelPlane& out, volatile int& cancel, EffectBuffers& buffers)
{
    const DataChannel& alpha = *job.alpha;
    PixelPlane* scratch
        = buffers.Get(QStringLiteral("tmp_pp"), alpha.type(), alpha.size(), ChannelSet{Channel::A, Channel::B}, false);
    if (!scratch)
        return false;
    bool done = false;
    switch (alpha.type()) {
    case DataStorage::TypeU8: done = satinOf<unsigned char>(job, *scratch, 255, cancel); break;
    case DataStorage::TypeU16: done = satinOf<unsigned short>(job, *scratch, 65535, cancel); break;
    case DataStorage::TypeF32: done = satinOf<float>(job, *scratch, 1.0f, cancel); break;
    default: return false;
    }
    if (!done)
        return false;
    FillColour(out, job.area, job.colour, DataStorage::FilterColor);
    if (EffectCancelled(cancel))
        return false;
    if (DataChannel* coverage = out.channelReadWrite(Channel::Alpha))
        DataStorage::copy(*coverage, *scratch->channelReadOnly(Channel::A), job.area, PointT<int>(0, 0));
    return true;
}

} // namespace EffectDetail
} // namespace Nurvo::Document
