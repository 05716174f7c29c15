#pragma once

// A per-pixel double-precision model of layer composition for the scene-graph tests: random
// documents of nested groups and the composite of such a document worked out pixel by pixel,
// rounded to the sample type after each layer as the caches are.

#include "document/adjust/AdjustLayer.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"

#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/GroupLayerSG.h"

#include "document/scenegraph/TestAdjustments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Nurvo::Test::Reference {

using DataStorage::PixelFormat;

// ---------------------------------------------------------------------------------------------
// Random documents.

struct EffectSpec
{
    Document::LayerEffect::ePriority stage;
    double grey;
    float opacity;
};

// The blend-if ranges the documents use: ramps only, so that a brightness a step off moves
// the coverage by a few steps, never from nothing to everything.
inline Document::LayerCombinerFilter::sParam thisLayerRange()
{
    return {0, 100, 255, 255};
}
inline Document::LayerCombinerFilter::sParam underlyingRange()
{
    return {0, 0, 150, 255};
}

// One layer of a random document, with the real layer and its scene-graph node once built.
struct Spec
{
    enum Kind { Raster, Adjust, Group } kind = Raster;
    unsigned id = 0;
    bool hidden = false;
    Document::LayerCombiner::eMode mode = Document::LayerCombiner::Normal;
    float opacity = 1.0f;
    RectT<int> place;                          // a raster's offset and size
    std::map<Channel, std::vector<double>> raw; // a raster's samples
    bool masked = false;
    RectT<int> maskPlace;
    std::vector<double> maskRaw;
    bool filtered = false;  // blend-if with the ranges above
    std::vector<EffectSpec> effects;
    bool effectsHidden = false;
    bool mean = false;      // the adjustment: the mean one, else inversion at `strength`
    double strength = 1.0;
    // A real adjustment in place of the test ones, with its reference on one pixel's unit colour
    // values (colour channels in id order) at (x, y) of a level.
    shared_ptr<Document::Adjustment> real;
    std::function<void(std::vector<double>&, int, int, int)> realOf;
    std::vector<Spec> children; // bottom first

    shared_ptr<Document::Layer> layer;
    SmartPtr<Document::Detail::cBaseNodeSG> node;
};

struct RandomDocument
{
    SizeT<int> size;
    ChannelSet channels; // colour and Alpha
    ChannelType type = DataStorage::TypeU8;
    std::vector<Spec> layers; // bottom first
    std::vector<SmartPtr<Document::Detail::cBaseNodeSG>> nodes; // the root's nodes, bottom first
    int leaves = 0;
    int filters = 0;

    ChannelSet colours() const
    {
        ChannelSet c = channels;
        c.removeChannel(Channel::Alpha);
        return c;
    }
    PixelFormat format() const { return PixelFormat(channels, type); }
};

// The blend modes the documents use, each with its blend function B(Cb, Cs) on unit values.
// Dissolve lays the source over as Normal does, with a coverage of 0 or 1.
// Dissolve takes a coverage already dissolved: it copies the colour wherever the coverage is
// not zero and unites the alphas at full strength.
struct ModeEntry
{
    Document::LayerCombiner::eMode mode;
    double (*blend)(double cb, double cs);
    bool dissolves;
};
inline const ModeEntry kModes[] = {
    {Document::LayerCombiner::Normal, [](double, double cs) { return cs; }, false},
    {Document::LayerCombiner::Dissolve, [](double, double cs) { return cs; }, true},
    {Document::LayerCombiner::Multiply, [](double cb, double cs) { return cb * cs; }, false},
    {Document::LayerCombiner::Screen, [](double cb, double cs) { return cb + cs - cb * cs; }, false},
};

// One straight colour laid over another: the mode's blend where the backdrop is, then
// source-over of the coverages (unrounded).
inline double overColour(double cb, double ab, double cs, double as, const ModeEntry& mode)
{
    const double ar = ab + as - ab * as;
    const double mixed = (1.0 - ab) * cs + ab * mode.blend(cb, cs);
    return ar > 0.0 ? (mixed * as + cb * ab * (1.0 - as)) / ar : cb;
}

inline const ModeEntry& modeEntry(Document::LayerCombiner::eMode mode)
{
    for (const ModeEntry& e : kModes)
        if (e.mode == mode)
            return e;
    return kModes[0];
}

// Random generation: 3 to 5 layers (rasters and adjustments) in nested groups, offsets off the
// tile grid within `area`.
class Generator
{
public:
    Generator(std::mt19937& rng, ChannelType type, const ChannelSet& channels, const SizeT<int>& size,
              const RectT<int>& area)
        : rng_(rng), area_(area)
    {
        doc_.size = size;
        doc_.type = type;
        doc_.channels = channels;
    }

    RandomDocument make()
    {
        const int leaves = pick(3, 5);
        std::vector<Spec> flat;
        for (int i = 0; i < leaves; ++i)
            flat.push_back(i > 0 && chance(0.3) ? adjust() : raster());
        doc_.leaves = leaves;
        doc_.layers = groupRuns(std::move(flat), 0);
        return doc_;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    int offTile(int lo, int hi)
    {
        int v = pick(lo, hi);
        if (v % 64 == 0)
            ++v;
        return v;
    }
    float opacity()
    {
        static const float values[] = {1.0f, 1.0f, 0.75f, 0.4f, 0.0f};
        return values[pick(0, 4)];
    }
    std::vector<double> samples(int w, int h) { return OpTest::randomSamples(w, h, doc_.type, rng_); }

    void common(Spec& s)
    {
        s.id = ++nextId_;
        s.hidden = chance(0.12);
        s.opacity = opacity();
        s.mode = chance(0.3) ? Document::LayerCombiner::Dissolve : Document::LayerCombiner::Normal;
    }
    void extras(Spec& s, bool effects)
    {
        if (chance(0.25)) {
            s.filtered = true;
            ++doc_.filters;
        }
        if (!effects || !chance(0.35))
            return;
        const int count = pick(1, 2);
        for (int i = 0; i < count; ++i)
            s.effects.push_back({Document::LayerEffect::ePriority(pick(0, 2)), double(pick(0, 255)) / 255.0,
                                 chance(0.5) ? 1.0f : 0.5f});
        // One effect per stage.
        if (count == 2 && s.effects[0].stage == s.effects[1].stage)
            s.effects.pop_back();
        s.effectsHidden = chance(0.15);
    }
    void mask(Spec& s)
    {
        s.masked = true;
        const int w = pick(60, 260), h = pick(60, 220);
        s.maskPlace = RectT<int>(PointT<int>(offTile(area_.x0 - 30, area_.x1 - 60), offTile(area_.y0 - 30, area_.y1 - 60)),
                                 SizeT<int>(w, h));
        s.maskRaw = samples(w, h);
    }
    Spec raster()
    {
        Spec s;
        s.kind = Spec::Raster;
        common(s);
        const int w = pick(40, 220), h = pick(40, 200);
        s.place = RectT<int>(PointT<int>(offTile(area_.x0 - 40, area_.x1 - 30), offTile(area_.y0 - 40, area_.y1 - 30)),
                             SizeT<int>(w, h));
        for (Channel c : doc_.channels)
            s.raw[c] = samples(w, h);
        if (chance(0.35))
            mask(s);
        extras(s, true);
        return s;
    }
    Spec adjust()
    {
        Spec s;
        s.kind = Spec::Adjust;
        common(s);
        s.mean = chance(0.4);
        s.strength = chance(0.5) ? 1.0 : 0.6;
        if (chance(0.4))
            mask(s);
        // A masked adjustment dissolves over the mask bounds alone, which the model does not
        // follow tile by tile.
        if (s.masked)
            s.mode = Document::LayerCombiner::Normal;
        extras(s, false);
        return s;
    }
    // Wraps random runs of the list into groups, at most two levels deep.
    std::vector<Spec> groupRuns(std::vector<Spec> list, int depth)
    {
        if (depth >= 2 || list.size() < 2)
            return list;
        std::vector<Spec> out;
        std::size_t i = 0;
        while (i < list.size()) {
            const std::size_t run = std::size_t(pick(1, int(list.size() - i)));
            if (run >= 1 && chance(0.45)) {
                Spec g;
                g.kind = Spec::Group;
                g.id = ++nextId_;
                g.hidden = chance(0.08);
                g.opacity = opacity();
                const int style = pick(0, 2);
                g.mode = style == 0 ? Document::LayerCombiner::Normal : Document::LayerCombiner::PassThrough;
                if (style == 2 || (style == 0 && chance(0.3)))
                    mask(g);
                // Blend-if only on isolated groups; a pass-through group with an effect
                // composes as an isolated Normal one.
                if (style == 0 && chance(0.25)) {
                    g.filtered = true;
                    ++doc_.filters;
                }
                if (chance(0.3))
                    g.effects.push_back({Document::LayerEffect::ePriority(pick(0, 2)), double(pick(0, 255)) / 255.0,
                                         0.5f});
                std::vector<Spec> inner(list.begin() + std::ptrdiff_t(i), list.begin() + std::ptrdiff_t(i + run));
                g.children = groupRuns(std::move(inner), depth + 1);
                out.push_back(std::move(g));
            } else {
                for (std::size_t k = i; k < i + run; ++k)
                    out.push_back(std::move(list[k]));
            }
            i += run;
        }
        return out;
    }

    std::mt19937& rng_;
    RectT<int> area_;
    RandomDocument doc_;
    unsigned nextId_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The real layers, and their nodes as the tree building makes them.

inline SharedPtr<DataChannel> channelOf(const SizeT<int>& size, ChannelType type, const std::vector<double>& raw)
{
    return SharedPtr<DataChannel>(new DataChannel(OpTest::makeChannel(size.width, size.height, type, raw)));
}

inline void buildLayer(const RandomDocument& doc, Spec& s)
{
    ChannelSet blend = doc.channels;
    shared_ptr<Document::LayerCombiner> combiner(new Document::LayerCombiner());
    combiner->SetMode(s.mode);
    combiner->SetOpacityCoeff(s.opacity);
    if (s.kind == Spec::Raster) {
        shared_ptr<Document::RasterLayer> layer(new Document::RasterLayer());
        SharedPtr<PixelPlane> plane(new PixelPlane(doc.channels, doc.type, s.place.size(), {}));
        for (Channel c : doc.channels)
            *plane->channelReadWrite(c) = *channelOf(s.place.size(), doc.type, s.raw.at(c));
        layer->SetPlane(plane);
        layer->SetOffset(PointT<int>(s.place.x0, s.place.y0));
        s.layer = layer;
    } else if (s.kind == Spec::Adjust) {
        shared_ptr<Document::AdjustLayer> layer(new Document::AdjustLayer());
        if (s.real) {
            layer->SetAdjustment(s.real);
        } else if (s.mean) {
            layer->SetAdjustment(shared_ptr<Document::Adjustment>(new MeanAdjustment()));
        } else {
            auto* invert = new InvertAdjustment();
            invert->strength = s.strength;
            layer->SetAdjustment(shared_ptr<Document::Adjustment>(invert));
        }
        s.layer = layer;
    } else {
        shared_ptr<Document::LayerGroup> group(new Document::LayerGroup());
        for (Spec& child : s.children) {
            buildLayer(doc, child);
            group->AddChild(child.layer, 0, Document::InsertAtReference);
        }
        s.layer = group;
    }
    Document::Layer& layer = *s.layer;
    layer.SetId(s.id);
    layer.SetState(s.hidden ? (layer.State() & ~Document::LayerVisible) : (layer.State() | Document::LayerVisible));
    layer.SetCombiner(combiner);
    if (s.masked) {
        layer.SetMask(channelOf(s.maskPlace.size(), doc.type, s.maskRaw));
        layer.SetMaskOffset(PointT<int>(s.maskPlace.x0, s.maskPlace.y0));
        blend.addChannel(Channel::Mask);
    }
    layer.SetBlendChannels(blend);
    if (s.filtered) {
        SharedPtr<Document::LayerCombinerFilter> filter(new Document::LayerCombinerFilter());
        filter->thisLayer = thisLayerRange();
        filter->underlyingLayer = underlyingRange();
        layer.SetCombinerFilter(filter);
    }
    for (const EffectSpec& e : s.effects)
        layer.AddEffect(shared_ptr<Document::LayerEffect>(new FillEffect(e.stage, e.grey, e.opacity)), -1);
    if (s.effectsHidden)
        layer.SetState(layer.State() | Document::LayerEffectsHidden);
}

inline void findNodes(RandomDocument& doc, std::vector<Spec>& list)
{
    for (Spec& s : list) {
        for (const auto& top : doc.nodes)
            if (Document::Detail::cBaseNodeSG* n = top->LayerNode(s.id))
                s.node = SmartPtr<Document::Detail::cBaseNodeSG>(n);
        findNodes(doc, s.children);
    }
}

// Builds the layers under a root group, its nodes by the tree building, and sets them up for a
// first composition.
inline void buildDocument(RandomDocument& doc)
{
    shared_ptr<Document::LayerGroup> root(new Document::LayerGroup());
    for (Spec& s : doc.layers) {
        buildLayer(doc, s);
        root->AddChild(s.layer, 0, Document::InsertAtReference);
    }
    doc.nodes.clear();
    Document::Detail::BuildSceneGraph visitor(&doc.nodes);
    root->Accept(&visitor);
    findNodes(doc, doc.layers);
    for (const auto& n : doc.nodes) {
        n->InitCache(doc.format(), doc.size, {}, nullptr, {});
        ChannelsDirty parent;
        n->CollectDirty(parent, true);
    }
}

// The nodes compose `request` (a rectangle of level `level`) onto a transparent target level,
// the root's children one after the other.
inline PixelPlane composeNodes(RandomDocument& doc, int level, const RectT<int>& request)
{
    DataStorage::PyramidPP target(doc.format(), doc.size, {}, 64);
    DataStorage::PyramidLevelPP& at = target.levels().at(std::size_t(level));
    ChannelsDirty dirty;
    dirty.Include(doc.channels, request);
    RectT<int> bounds;
    volatile int stop = 0;
    Buffers buffers;
    for (const auto& n : doc.nodes)
        n->Compose(at, dirty, bounds, stop, buffers);
    return at.plane();
}

// ---------------------------------------------------------------------------------------------
// The model.

// Unit samples over a rectangle of one level.
struct Image
{
    RectT<int> rect;
    std::map<Channel, std::vector<double>> u;

    double& at(Channel c, int x, int y)
    {
        return u[c][std::size_t(y - rect.y0) * std::size_t(rect.width()) + std::size_t(x - rect.x0)];
    }
};

inline std::vector<double> readRect(const DataChannel& channel, const RectT<int>& rect)
{
    const std::size_t es = std::size_t(channel.elementSize());
    std::vector<unsigned char> bytes(std::size_t(rect.width()) * std::size_t(rect.height()) * es);
    DataStorage::getData(channel, rect, bytes.data(), unsigned(std::size_t(rect.width()) * es));
    std::vector<double> out(bytes.size() / es);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = OpTest::loadSample(channel.type(), bytes.data() + i * es) / fullOf(channel.type());
    return out;
}

// The bounding box of a placed raster's non-zero samples, within the document.
inline RectT<int> nonZeroBounds(const std::vector<double>& raw, const RectT<int>& place, const SizeT<int>& doc)
{
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int y = 0; y < place.height(); ++y)
        for (int x = 0; x < place.width(); ++x) {
            const int dx = place.x0 + x, dy = place.y0 + y;
            if (raw[std::size_t(y) * std::size_t(place.width()) + std::size_t(x)] == 0.0 || dx < 0 || dy < 0
                || dx >= doc.width || dy >= doc.height)
                continue;
            x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx + 1), y1 = std::max(y1, dy + 1);
        }
    return x0 > x1 ? RectT<int>() : RectT<int>(x0, y0, x1, y1);
}

inline RectT<int> atLevel(const RectT<int>& r, int level)
{
    if (level <= 0 || r.isEmpty())
        return r;
    const int f = 1 << level;
    return RectT<int>(r.x0 / f, r.y0 / f, (r.x1 + f - 1) / f, (r.y1 + f - 1) / f);
}

inline void unite(RectT<int>& bounds, const RectT<int>& r)
{
    if (r.isEmpty())
        return;
    bounds = bounds.isEmpty() ? r
                              : RectT<int>(std::min(bounds.x0, r.x0), std::min(bounds.y0, r.y0),
                                           std::max(bounds.x1, r.x1), std::max(bounds.y1, r.y1));
}

// Runs a one-operand operator in place over `rect` of a level-sized channel holding `values`
// there, as the nodes run it, and returns the result over the rectangle.
inline std::vector<double> dissolved(const std::vector<double>& values, const RectT<int>& rect, const SizeT<int>& levelSize,
                                     ChannelType type, float opacity)
{
    DataChannel channel(levelSize, type);
    std::vector<double> raw(values.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = rawOf(type, values[i]);
    const DataChannel part = OpTest::makeChannel(rect.width(), rect.height(), type, raw);
    channel.copy(part, RectT<int>(part.size()), PointT<int>(rect.x0, rect.y0));
    const auto op = DataStorage::GetDataProcessing_alpha_dissolve(type, type, 0);
    op->setOpacity(opacity);
    DataStorage::DataProcessingResult result;
    result.channel = &channel;
    result.region = regionOf(rect);
    DataStorage::DataProcessing(*op, result, DataStorage::DataProcessingArgument{&channel, PointT<int>(0, 0)}, nullptr);
    return readRect(channel, rect);
}

// The composite of a random document at one level over `rect`, layer by layer in double
// precision, rounded to the sample type after each layer. Sources and masks at level 0 are the
// layers' own samples placed; at coarser levels the layers' own reductions, taken from their
// nodes.
class Model
{
public:
    Model(const RandomDocument& doc, int level, const RectT<int>& rect)
        : doc_(doc), level_(level), rect_(rect), colours_(doc.colours())
    {
        const int f = 1 << level;
        levelSize_ = SizeT<int>((doc.size.width + f - 1) / f, (doc.size.height + f - 1) / f);
    }

    Image compose() const
    {
        Image target = transparent();
        RectT<int> bounds;
        composeList(doc_.layers, target, bounds);
        return target;
    }

private:
    Image transparent() const
    {
        Image img;
        img.rect = rect_;
        for (Channel c : doc_.channels)
            img.u[c].assign(std::size_t(rect_.width()) * std::size_t(rect_.height()), 0.0);
        return img;
    }
    double round(double u) const { return rawOf(doc_.type, u) / fullOf(doc_.type); }
    std::size_t index(int x, int y) const
    {
        return std::size_t(y - rect_.y0) * std::size_t(rect_.width()) + std::size_t(x - rect_.x0);
    }

    // A placed raster's samples over the rectangle (0 outside it).
    std::vector<double> placed(const std::vector<double>& raw, const RectT<int>& place) const
    {
        std::vector<double> out(std::size_t(rect_.width()) * std::size_t(rect_.height()), 0.0);
        for (int y = rect_.y0; y < rect_.y1; ++y)
            for (int x = rect_.x0; x < rect_.x1; ++x) {
                const int sx = x - place.x0, sy = y - place.y0;
                if (sx >= 0 && sy >= 0 && sx < place.width() && sy < place.height())
                    out[index(x, y)] =
                        raw[std::size_t(sy) * std::size_t(place.width()) + std::size_t(sx)] / fullOf(doc_.type);
            }
        return out;
    }
    std::vector<double> source(const Spec& s, Channel c) const
    {
        if (level_ == 0)
            return placed(s.raw.at(c), s.place);
        const auto& lvl = s.node->dataSource.levels().at(std::size_t(level_));
        return readRect(*lvl.ValidateData(rect_, doc_.channels).channelReadOnly(c), rect_);
    }
    std::vector<double> mask(const Spec& s) const
    {
        if (level_ == 0)
            return placed(s.maskRaw, s.maskPlace);
        const auto& lvl = s.node->maskSource.levels().at(std::size_t(level_));
        return readRect(*lvl.ValidateData(rect_, Channel::Mask, false).channelReadOnly(Channel::Mask), rect_);
    }
    RectT<int> maskBounds(const Spec& s) const
    {
        RectT<int> b = nonZeroBounds(s.maskRaw, s.maskPlace, doc_.size);
        return atLevel(b.isEmpty() ? RectT<int>(0, 0, 1, 1) : b, level_);
    }

    // Whether `values` is 0 throughout the level's 64-pixel tile at (tx, ty). The levels the
    // nodes compose are untouched outside the model's rectangle, so only that part is read.
    bool clearTile(const std::vector<double>& values, int tx, int ty) const
    {
        const RectT<int> tile = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & rect_;
        for (int y = tile.y0; y < tile.y1; ++y)
            for (int x = tile.x0; x < tile.x1; ++x)
                if (values[index(x, y)] != 0.0)
                    return false;
        return true;
    }

    // Source-over of straight colours with the mode's blend function, the coverage times k.
    // Over a target tile that is transparent throughout, the Normal operator copies the layer's
    // colours, also where the layer's coverage is 0: blend-if on the underlying picture reads
    // them there.
    void layOver(Image& target, const Image& src, const std::vector<double>& coverage, double k,
                 const ModeEntry& mode, const RectT<int>& area) const
    {
        const RectT<int> r = area & rect_;
        std::vector<char> copies;
        const int tx0 = r.x0 / 64, ty0 = r.y0 / 64;
        const int across = r.isEmpty() ? 0 : (r.x1 - 1) / 64 - tx0 + 1;
        if (mode.mode == Document::LayerCombiner::Normal && k > 0 && !r.isEmpty())
            for (int ty = ty0; ty <= (r.y1 - 1) / 64; ++ty)
                for (int tx = tx0; tx < tx0 + across; ++tx)
                    copies.push_back(clearTile(target.u[Channel::Alpha], tx, ty) && !clearTile(coverage, tx, ty));
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const std::size_t i = index(x, y);
                const double ab = target.u[Channel::Alpha][i];
                const double as = coverage[i] * k;
                const double ar = ab + as - ab * as;
                const bool copy = !copies.empty() && copies[std::size_t((y / 64 - ty0) * across + x / 64 - tx0)];
                for (Channel c : colours_) {
                    const double cb = target.u[c][i];
                    if (mode.dissolves || copy) {
                        target.u[c][i] = copy || as != 0.0 ? src.u.at(c)[i] : cb;
                        continue;
                    }
                    target.u[c][i] = round(overColour(cb, ab, src.u.at(c)[i], as, mode));
                }
                target.u[Channel::Alpha][i] = round(ar);
            }
    }

    // Blend-if: the brightness of pixel i on the type's scale (integer means for 8 and 16 bits).
    double brightness(const Image& img, std::size_t i) const
    {
        const bool ints = doc_.type != DataStorage::TypeF32;
        const double full = fullOf(doc_.type);
        auto value = [&](Channel c) { return ints ? std::nearbyint(img.u.at(c)[i] * full) : img.u.at(c)[i]; };
        if (doc_.channels.contains(Channel::Red)) {
            const double sum = value(Channel::Red) + value(Channel::Green) + value(Channel::Blue);
            return ints ? std::floor(sum / 3.0) : sum / 3.0;
        }
        const double cmy = value(Channel::Cyan) + value(Channel::Magenta) + value(Channel::Yellow);
        const double v = value(Channel::Black) - (ints ? std::floor(cmy / 3.0) : cmy / 3.0);
        return std::min(full, std::max(0.0, v));
    }
    double threshold(unsigned char v) const
    {
        return doc_.type == DataStorage::TypeU8 ? v : doc_.type == DataStorage::TypeU16 ? v * 257.0 : v / 255.0;
    }
    double narrowed(double v, double a, const Document::LayerCombinerFilter::sParam& range) const
    {
        const double low0 = threshold(range.lowStart), low1 = threshold(range.lowEnd);
        const double high0 = threshold(range.highStart), high1 = threshold(range.highEnd);
        const double upper = high0 == high1 ? high0 : high1;
        if (v < low0 || v > upper)
            return 0.0;
        if (low0 != low1 && v <= low1)
            return round(a * (v - low0) / (low1 - low0));
        if (high0 != high1 && v >= high0)
            return round(a * (1.0 - (v - high0) / (high1 - high0)));
        return a;
    }
    void blendIf(const Spec& s, std::vector<double>& coverage, const Image& layer, const Image& under) const
    {
        if (!s.filtered)
            return;
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            coverage[i] = narrowed(brightness(layer, i), coverage[i], thisLayerRange());
            coverage[i] = narrowed(brightness(under, i), coverage[i], underlyingRange());
        }
    }

    // A layer with a cache of its own (colours, coverage as alpha) laid onto the target with its
    // effects: stage 0 onto the target first, stage 1 onto the cache, stage 2 after the blend;
    // each fills the cache's coverage at the time with its grey.
    void layCache(const Spec& s, Image& target, Image cache, double k, const ModeEntry& mode, float opacity,
                  const RectT<int>& content) const
    {
        const bool effects = !s.effectsHidden && !s.effects.empty();
        auto stage = [&](int which, Image& onto) {
            for (const EffectSpec& e : s.effects) {
                if (int(e.stage) != which)
                    continue;
                Image fill = transparent();
                for (Channel c : colours_)
                    std::fill(fill.u[c].begin(), fill.u[c].end(), round(e.grey));
                const std::vector<double> coverage = cache.u[Channel::Alpha];
                layOver(onto, fill, coverage, e.opacity, modeEntry(Document::LayerCombiner::Normal), rect_);
                // On the layer an effect colours it and leaves its coverage.
                if (which == 1)
                    onto.u[Channel::Alpha] = coverage;
            }
        };
        if (effects) {
            stage(0, target);
            stage(1, cache);
        }
        if (opacity > 0)
            layOver(target, cache, cache.u[Channel::Alpha], k, mode, content);
        if (effects)
            stage(2, target);
    }

    void composeList(const std::vector<Spec>& list, Image& target, RectT<int>& bounds) const
    {
        for (const Spec& s : list) {
            if (s.hidden)
                continue;
            if (s.kind == Spec::Raster)
                raster(s, target, bounds);
            else if (s.kind == Spec::Adjust)
                adjust(s, target, bounds);
            else
                group(s, target, bounds);
        }
    }

    // The coverage after mask and Dissolve, and the factor left for the opacity.
    std::vector<double> coverageOf(const Spec& s, std::vector<double> alpha, double& k, bool maskIt) const
    {
        if (maskIt) {
            const std::vector<double> m = mask(s);
            for (std::size_t i = 0; i < alpha.size(); ++i)
                alpha[i] = round(alpha[i] * m[i]);
        }
        k = s.opacity;
        if (s.mode == Document::LayerCombiner::Dissolve) {
            alpha = dissolved(alpha, rect_, levelSize_, doc_.type, s.opacity);
            k = 1.0;
        }
        return alpha;
    }

    // A layer with a cache of its own: its coverage after mask, Dissolve and blend-if, laid
    // onto the target with its effects within its content.
    void layLayer(const Spec& s, Image& target, Image cache, RectT<int> content, RectT<int>& bounds) const
    {
        if (s.masked)
            content &= maskBounds(s);
        double k = 1.0;
        cache.u[Channel::Alpha] = coverageOf(s, cache.u[Channel::Alpha], k, s.masked);
        blendIf(s, cache.u[Channel::Alpha], cache, target);
        layCache(s, target, cache, k, modeEntry(s.mode), s.opacity, content);
        unite(bounds, content);
    }

    void raster(const Spec& s, Image& target, RectT<int>& bounds) const
    {
        Image cache = transparent();
        for (Channel c : doc_.channels)
            cache.u[c] = source(s, c);
        layLayer(s, target, cache, atLevel(nonZeroBounds(s.raw.at(Channel::Alpha), s.place, doc_.size), level_),
                 bounds);
    }

    void adjust(const Spec& s, Image& target, const RectT<int>& bounds) const
    {
        RectT<int> area = bounds & rect_;
        if (s.masked)
            area &= maskBounds(s);
        if (area.isEmpty() || !(s.opacity > 0))
            return;
        Image adjusted = target;
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x) {
                const std::size_t i = index(x, y);
                if (s.realOf) {
                    std::vector<double> pixel;
                    for (Channel c : colours_)
                        pixel.push_back(target.u[c][i]);
                    s.realOf(pixel, x, y, level_);
                    std::size_t k = 0;
                    for (Channel c : colours_)
                        adjusted.u[c][i] = round(pixel[k++]);
                    continue;
                }
                double mean = 0;
                for (Channel c : colours_)
                    mean += target.u[c][i];
                mean /= double(colours_.count());
                for (Channel c : colours_) {
                    const double cb = target.u[c][i];
                    adjusted.u[c][i] = round(s.mean ? mean : cb + (1.0 - 2.0 * cb) * s.strength);
                }
            }
        double k = 1.0;
        std::vector<double> coverage =
            coverageOf(s, std::vector<double>(std::size_t(rect_.width()) * std::size_t(rect_.height()), 1.0), k,
                       s.masked);
        blendIf(s, coverage, adjusted, target);
        // The target's alpha counts as full and stays.
        const bool dissolves = modeEntry(s.mode).dissolves;
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x) {
                const std::size_t i = index(x, y);
                for (Channel c : colours_) {
                    const double cb = target.u[c][i], a = adjusted.u[c][i];
                    target.u[c][i] = dissolves ? (coverage[i] != 0.0 ? a : cb) : round(cb + (a - cb) * coverage[i] * k);
                }
            }
    }

    void group(const Spec& s, Image& target, RectT<int>& bounds) const
    {
        if (s.children.empty())
            return;
        // Effects make a pass-through group an isolated Normal one at full opacity.
        const bool effects = !s.effectsHidden && !s.effects.empty();
        const bool converted = effects && s.mode == Document::LayerCombiner::PassThrough;
        if (s.mode != Document::LayerCombiner::PassThrough || converted) {
            Spec as = s;
            if (converted) {
                as.mode = Document::LayerCombiner::Normal;
                as.opacity = 1.0f;
            }
            Image own = transparent();
            RectT<int> content;
            composeList(s.children, own, content);
            layLayer(as, target, own, content, bounds);
        } else if (s.masked) {
            Image own = target;
            RectT<int> content = bounds;
            composeList(s.children, own, content);
            const RectT<int> mb = maskBounds(s);
            content &= mb;
            const std::vector<double> m = mask(s);
            const RectT<int> r = mb & rect_;
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) {
                    const std::size_t i = index(x, y);
                    const double t = m[i] * s.opacity;
                    const double a1 = target.u[Channel::Alpha][i], a2 = own.u[Channel::Alpha][i];
                    const double a = a1 * (1.0 - t) + a2 * t;
                    for (Channel c : colours_) {
                        const double x1 = target.u[c][i], x2 = own.u[c][i];
                        target.u[c][i] = round(a > 0.0 ? (x2 * a2 * t + x1 * a1 * (1.0 - t)) / a
                                                        : (a2 > 0.0 ? x2 : x1));
                    }
                    target.u[Channel::Alpha][i] = round(a);
                }
            unite(bounds, content);
        } else {
            RectT<int> content;
            composeList(s.children, target, content);
            unite(bounds, content);
        }
    }

    const RandomDocument& doc_;
    int level_;
    RectT<int> rect_;
    ChannelSet colours_;
    SizeT<int> levelSize_;
};

} // namespace Nurvo::Test::Reference
