#pragma once

// Adjustments and an effect of the scene-graph tests, with the sample helpers they share with the
// reference model: an adjustment that works in place, one that works in a channel set and sample
// type of its own, and an effect of any stage that fills the layer's coverage with one grey.

#include "document/adjust/Adjustment.h"
#include "document/adjust/LayerEffect.h"
#include "document/combiner/LayerCombiner.h"

#include "document/DocumentTestSupport.h"
#include "datastorage/operators/OperatorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Nurvo::Test::Reference {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::ChannelType;

inline double fullOf(ChannelType t)
{
    return OpTest::maxOf(t);
}

// A raw sample of a unit value, as the caches store it (integers to nearest, floats as float).
inline double rawOf(ChannelType t, double u)
{
    u = std::min(1.0, std::max(0.0, u));
    return t == DataStorage::TypeF32 ? double(float(u)) : std::nearbyint(u * fullOf(t));
}

inline Nurvo::Detail::tRegion<int> regionOf(const RectT<int>& r)
{
    Nurvo::Detail::tRegion<int> region;
    region = r;
    return region;
}

// Rewrites `region` of one channel of `plane` sample by sample.
inline void mapChannel(PixelPlane& plane, Channel c, const Nurvo::Detail::tRegion<int>& region,
                       const std::function<double(double, int, int)>& unitMap)
{
    DataChannel* ch = plane.hasChannel(c) ? plane.channelReadWrite(c) : nullptr;
    if (!ch || region.isEmpty())
        return;
    const ChannelType t = ch->type();
    std::vector<double> raw = OpTest::readSamples(*ch);
    const int w = ch->width();
    for (const RectT<int>& r0 : region) {
        const RectT<int> r = r0 & RectT<int>(ch->size());
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                double& v = raw[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                v = rawOf(t, unitMap(v / fullOf(t), x, y));
            }
    }
    const DataChannel changed = OpTest::makeChannel(w, ch->height(), t, raw);
    DataStorage::copy(*ch, changed, region, PointT<int>(0, 0));
}

// Inverts the colour channels in place, one by one.
class InvertAdjustment : public Document::Adjustment
{
public:
    Document::Scriptable* Clone() const override { return new InvertAdjustment(*this); }
    QWidget* MakePropertyUI(const void*) const override { return nullptr; }
    bool CompatibleColorSpace(DataStorage::ColorSpace) const override { return true; }
    Document::eLayerAdjustmentType AdjustmentType() const override { return Document::AdjustmentInvert; }
    void SetDefaultParams() override { strength = 1.0; }
    bool IsEqualParameters(const Adjustment* other) const override
    {
        const auto* o = dynamic_cast<const InvertAdjustment*>(other);
        return o && o->strength == strength && o->floatWork == floatWork;
    }
    // With floatWork it works on a float copy, in the same channels.
    bool MakeOriginDataFormat(ChannelSet&, ChannelType& type, SmartPtr<CMM::cProfile>&) const override
    {
        if (floatWork)
            type = DataStorage::TypeF32;
        return false;
    }
    void Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int, DataStorage::ProgressData*,
               Buffers&) const override
    {
        if (floatWork && src.colorChannelType() != DataStorage::TypeF32)
            return; // not given the working copy it asked for
        for (Channel c : area.channels) {
            if (!DataStorage::isColorChannel(c) || !src.hasChannel(c))
                continue;
            if (&src != &dst)
                DataStorage::copy(*dst.channelReadWrite(c), *src.channelReadOnly(c), area[c], PointT<int>(0, 0));
            mapChannel(dst, c, area[c], [this](double v, int, int) { return Of(v); });
            applied += area[c].area();
        }
    }
    double Of(double v) const { return v + (1.0 - 2.0 * v) * strength; }

    double strength = 1.0;
    bool floatWork = false;
    mutable long long applied = 0; // colour samples worked out
};

// Works in float on the colour channels alone and sets each to the mean of all of them: a
// change of one channel changes every channel.
class MeanAdjustment : public Document::Adjustment
{
public:
    Document::Scriptable* Clone() const override { return new MeanAdjustment(*this); }
    QWidget* MakePropertyUI(const void*) const override { return nullptr; }
    bool CompatibleColorSpace(DataStorage::ColorSpace) const override { return true; }
    Document::eLayerAdjustmentType AdjustmentType() const override
    {
        return Document::AdjustmentBlackAndWhite;
    }
    void SetDefaultParams() override {}
    bool IsEqualParameters(const Adjustment* other) const override
    {
        return dynamic_cast<const MeanAdjustment*>(other) != nullptr;
    }
    bool MakeOriginDataFormat(ChannelSet& channels, ChannelType& type, SmartPtr<CMM::cProfile>&) const override
    {
        ChannelSet colour;
        for (Channel c : channels)
            if (DataStorage::isColorChannel(c))
                colour.addChannel(c);
        channels = colour;
        type = DataStorage::TypeF32;
        return true;
    }
    void Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int, DataStorage::ProgressData*,
               Buffers&) const override
    {
        const ChannelSet colour = src.channelSet(DataStorage::FilterColor);
        const Nurvo::Detail::tRegion<int> region = area.TotalDirty(colour);
        if (region.isEmpty() || colour.isEmpty())
            return;
        std::vector<std::vector<double>> samples;
        for (Channel c : colour)
            samples.push_back(OpTest::readSamples(*src.channelReadOnly(c)));
        const int w = src.width();
        for (Channel c : colour) {
            if (&src != &dst)
                DataStorage::copy(*dst.channelReadWrite(c), *src.channelReadOnly(c), region, PointT<int>(0, 0));
            mapChannel(dst, c, region, [&](double, int x, int y) {
                double sum = 0;
                for (const auto& s : samples)
                    sum += s[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                return sum / double(samples.size());
            });
        }
        applied += region.area();
    }

    mutable long long applied = 0; // pixels worked out
};


// An effect of one stage that fills the layer's coverage with one grey, laid over in Normal at
// its own opacity.
class FillEffect : public Document::LayerEffect
{
public:
    FillEffect(ePriority stage, double grey, float opacity) : m_stage(stage), m_grey(grey), m_opacity(opacity) {}
    Document::Scriptable* Clone() const override { return new FillEffect(*this); }
    ePriority Priority() const override { return m_stage; }
    bool IsEqualParameters(const LayerEffect* other) const override
    {
        const auto* o = dynamic_cast<const FillEffect*>(other);
        return o && o->m_stage == m_stage && o->m_grey == m_grey && o->m_opacity == m_opacity;
    }
    bool IsChangedSourceAlpha() const override { return false; }
    void EvalLayerDirty(const RectT<int>&, const ChannelSet&, ChannelsDirty&) const override {}
    RectT<int> ExpandSourceBounds(const RectT<int>& area, float) const override { return area; }
    void Apply(const ChannelsDirty& dirty, const DataChannel& sourceAlpha, float, PixelPlane& out, RectT<int>&,
               volatile int&, Buffers&) const override
    {
        const Nurvo::Detail::tRegion<int> region = dirty.TotalDirty();
        for (Channel c : out.channelSet(DataStorage::FilterAll)) {
            DataChannel* ch = out.channelReadWrite(c);
            if (c == Channel::Alpha) {
                DataStorage::copy(*ch, sourceAlpha, region, PointT<int>(0, 0));
            } else {
                unsigned char value[8] = {};
                OpTest::storeSample(ch->type(), rawOf(ch->type(), m_grey), value);
                for (const RectT<int>& r : region)
                    ch->fillRect(r, value);
            }
        }
    }
    shared_ptr<Document::LayerCombiner> GetCombiner() const override
    {
        shared_ptr<Document::LayerCombiner> c(new Document::LayerCombiner());
        c->SetOpacityCoeff(m_opacity);
        return c;
    }
    int EffectType() const override { return 100 + int(m_stage); }
    void RescaleParameters(float) override {}
    const void* Params() const override { return nullptr; }

private:
    ePriority m_stage;
    double m_grey;
    float m_opacity;
};

} // namespace Nurvo::Test::Reference
