/*
 * Builds layer trees and documents for scene-graph tests, compares planes sample by sample and
 * waits for work that finishes through the event loop. The small builders stack up: combiners and
 * pattern planes go into raster layers, layers into groups, and these into a document's root
 * group. `EditedDocument` uses them to walk through random edits. Each edit replaces what it
 * touches with a new object, and then publishes a new document in `doc`, so objects already placed
 * in an earlier snapshot are left as they were.
 */
#pragma once

// Fixtures of the scene-graph tests: layer trees built from a small description, documents
// around them, a stand-in for the image viewport, plane comparison and waiting for the graph.

#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/scenegraph/ImageViewportSG.h"
#include "document/scenegraph/SceneGraph.h"

#include "document/DocumentTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <random>
#include <string>

namespace Nurvo::Test {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using Document::Layer;
using Document::LayerCombiner;
using Document::LayerGroup;
using Document::RasterLayer;
using Document::Selection;
using Document::Detail::cSceneGraph;

// Callers share one set, built on the first call; code that needs a variant copies it first, as
// `rebuildGroup` does.
inline const ChannelSet& rgba()
{
    static const ChannelSet s{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};
    return s;
}

// Each call makes a new combiner, so setting one up can't change a layer that was built before.
inline shared_ptr<LayerCombiner> combinerOf(LayerCombiner::eMode mode, float opacity)
{
    shared_ptr<LayerCombiner> combiner(new LayerCombiner());
    combiner->SetMode(mode);
    combiner->SetOpacityCoeff(opacity);
    return combiner;
}

// A raster layer whose pixels are a pattern with a transparent margin, at an offset off the tile
// grid unless the caller chooses one on it.
inline shared_ptr<RasterLayer> rasterLayer(unsigned id, PointT<int> offset, SizeT<int> size,
                                           DataStorage::ChannelType type = DataStorage::TypeU8, float opacity = 1.0f,
                                           const ChannelSet& channels = rgba())
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetId(id);
    // The right and bottom edges are exclusive: in a 100 by 80 layer the pattern covers columns 3
    // to 94 and rows 2 to 77. The size must exceed 8 by 4, or no pattern is left.
    layer->SetPlane(patternPlane(channels, type, size, RectT<int>(3, 2, size.width - 5, size.height - 2)));
    layer->SetOffset(offset);
    // Adds the visible bit and keeps the other state bits the constructor set.
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(channels);
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, opacity));
    return layer;
}

// A group of the given children, top first.
inline shared_ptr<LayerGroup> groupOf(unsigned id, const std::vector<shared_ptr<Layer>>& topFirst,
                                      LayerCombiner::eMode mode = LayerCombiner::Normal, float opacity = 1.0f,
                                      const ChannelSet& channels = rgba())
{
    shared_ptr<LayerGroup> group(new LayerGroup());
    group->SetId(id);
    group->SetState(group->State() | Document::LayerVisible);
    group->SetBlendChannels(channels);
    group->SetCombiner(combinerOf(mode, opacity));
    // Children are added from the bottom up: for {A, B, C} the calls are C, B, A, each at
    // reference 0.
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it)
        group->AddChild(*it, 0, Document::InsertAtReference);
    return group;
}

// A document whose root group holds the layers, top first.
inline shared_ptr<Document::DocumentData> documentWith(SizeT<int> size, const std::vector<shared_ptr<Layer>>& topFirst,
                                                       DataStorage::ChannelType type = DataStorage::TypeU8,
                                                       const ChannelSet& channels = rgba())
{
    // The channel set and type given here should match those of the layers' planes; nothing in
    // this function checks it.
    shared_ptr<Document::DocumentData> doc(new Document::DocumentData());
    doc->SetSize(size);
    doc->SetChannelSet(channels);
    doc->SetChannelType(type);
    // The root gets no id, mode or blend channels of its own here, unlike a group from `groupOf`.
    shared_ptr<LayerGroup> root(new LayerGroup());
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it)
        root->AddChild(*it, 0, Document::InsertAtReference);
    doc->rwRootGroup() = root;
    return doc;
}

// A mask of the layer's size: `opaque` (layer coordinates) at 255, the rest 0.
inline SharedPtr<DataChannel> maskOf(SizeT<int> size, const RectT<int>& opaque)
{
    SharedPtr<DataChannel> mask(new DataChannel(size, DataStorage::TypeU8));
    const unsigned char full = 255;
    // An empty rect means a mask with nothing opaque, so the fill is skipped. One byte is enough
    // as the fill value because the channel is 8-bit.
    if (!opaque.isEmpty())
        mask->fillRect(opaque, &full);
    return mask;
}

// `opaque` is in the raster's own coordinates. With offset (64, 0) and an opaque rect from x = 10
// to 140, the selected columns in the document are 74 to 203.
inline shared_ptr<Selection> selectionOf(unsigned id, SizeT<int> size, PointT<int> offset, const RectT<int>& opaque)
{
    shared_ptr<Selection> s(new Selection());
    s->SetId(id);
    s->SetRaster(maskOf(size, opaque));
    s->SetOffset(offset);
    return s;
}

// Id 0 stands for no active layer and gives the default object.
inline Document::ActiveLayers activeOf(unsigned id)
{
    Document::ActiveLayers a;
    if (id)
        a.SetSingleActiveLayer(id);
    return a;
}

// Zoom and view rect are plain fields that a test sets directly. The view has no preset value
// here, so a test that depends on it must set it.
class StandInViewport : public Document::ImageViewportSG
{
public:
    double ImageZoom() const override { return zoom; }
    RectT<int> ImageViewRect() const override { return view; }

    double zoom = 1.0;
    RectT<int> view;
};

// Empty when the two channels hold the same samples everywhere.
inline std::string sameChannel(const DataChannel* a, const DataChannel* b)
{
    // Two missing channels count as the same; one missing channel is a difference.
    if (!a || !b)
        return a == b ? "" : "a channel is missing";
    // This check must come before the pixel loop, which uses the size and element size of `a` for
    // both buffers.
    if (a->size() != b->size() || a->type() != b->type())
        return "size or type differ";
    const DenseChannel da = denseOf(*a);
    const DenseChannel db = denseOf(*b);
    // Whole elements are compared as raw bytes, without tolerance, and the first differing pixel
    // in row order is reported.
    for (int y = 0; y < da.h; ++y)
        for (int x = 0; x < da.w; ++x)
            if (std::memcmp(da.at(x, y), db.at(x, y), std::size_t(da.es)) != 0)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    return "";
}

inline std::string samePlane(const DataStorage::PixelPlane& a, const DataStorage::PixelPlane& b)
{
    // With equal sets, walking the channels of `a` also covers those of `b`. Properties other than
    // the channels, such as the profile, are not compared.
    if (a.channelSet(DataStorage::FilterAll) != b.channelSet(DataStorage::FilterAll))
        return "channel sets differ";
    for (Channel c : a.channelSet(DataStorage::FilterAll)) {
        const std::string d = sameChannel(a.channelReadOnly(c), b.channelReadOnly(c));
        if (!d.empty())
            return "channel " + std::to_string(int(c)) + ": " + d;
    }
    return "";
}

// A document under random edits: top-level layers and one group, each snapshot sharing what did
// not change with the one before, as the work space's snapshots do.
class EditedDocument
{
public:
    // The generator is held by reference and must outlive this object. Other draws from it between
    // edits change the edits that follow.
    EditedDocument(DataStorage::ChannelType type, std::mt19937& rng, SizeT<int> size = SizeT<int>(300, 200))
        : m_type(type), m_rng(rng), m_size(size)
    {
        // Gives 3 to 5 layers, dealt out in turn: with 3, ids 1 and 3 go to the top level and id 2
        // into the group.
        const int count = 3 + int(rng() % 3);
        unsigned id = 1;
        for (int i = 0; i < count; ++i) {
            auto layer = randomLayer(id++);
            (i % 2 ? m_inner : m_top).push_back(layer);
        }
        if (m_inner.empty())
            m_inner.push_back(randomLayer(id++));
        m_groupMask = maskOf(m_size, RectT<int>(40, 30, 230, 170));
        // The group has to exist before the snapshot, which puts it among the top-level layers.
        rebuildGroup();
        snapshot();
    }

    // Replaced by a new document on each edit; a test that keeps the old pointer can compare
    // against the state before.
    shared_ptr<Document::DocumentData> doc;
    // 0 when the current document has no selection.
    unsigned selectionId = 0;

    // One random edit; returns its name.
    std::string Edit()
    {
        // Cases 0 to 12 are listed and 13 falls to the default, the selection. Each path ends in
        // exactly one `snapshot`.
        const int what = int(m_rng() % 14);
        switch (what) {
        case 0: return paint();
        case 1: return change("move", [&](Layer& l) {
                // Moves by -40 to 40 across and -30 to 30 down, so a layer can drift partly or
                // wholly out of the document over many edits.
                l.SetOffset(l.Offset() + PointT<int>(int(m_rng() % 81) - 40, int(m_rng() % 61) - 30));
            });
        case 2: return change("toggle visibility", [](Layer& l) { l.SetState(l.State() ^ Document::LayerVisible); });
        case 3: return change("mode", [](Layer& l) {
                const auto mode = l.Combiner()->Mode() == LayerCombiner::Normal ? LayerCombiner::Dissolve
                                                                                 : LayerCombiner::Normal;
                // Sets a new combiner instead of changing the present one, so earlier snapshots
                // keep theirs even if the clone shares it.
                l.SetCombiner(combinerOf(mode, l.Combiner()->Opacity()));
            });
        case 4: return change("opacity", [&](Layer& l) {
                // Opacities run from 0.0 to 1.0 in steps of 0.1, with both ends possible.
                l.SetCombiner(combinerOf(l.Combiner()->Mode(), float(m_rng() % 11) / 10.0f));
            });
        case 5: return change("blend channels", [](Layer& l) {
                ChannelSet set = l.BlendChannels();
                if (set.contains(Channel::Red))
                    set.removeChannel(Channel::Red);
                else
                    set.addChannel(Channel::Red);
                l.SetBlendChannels(set);
            });
        case 6: return change("mask", [&](Layer& l) {
                // A layer that has a mask loses it one time in three. The number is drawn only
                // when there is a mask, so the later sequence depends on the layer's state.
                if (l.Mask() && m_rng() % 3 == 0) {
                    l.SetMask(SharedPtr<DataChannel>());
                    ChannelSet set = l.BlendChannels();
                    // The mask and its channel in the blend set are added and removed together.
                    set.removeChannel(Channel::Mask);
                    l.SetBlendChannels(set);
                    return;
                }
                // x is at most 99 and y at most 79, so the 50 by 30 opaque rect ends at (149, 109)
                // at the latest and stays inside the 160 by 120 mask.
                const int x = int(m_rng() % 100), y = int(m_rng() % 80);
                l.SetMask(maskOf(SizeT<int>(160, 120), RectT<int>(x, y, x + 50, y + 30)));
                l.SetMaskOffset(PointT<int>(int(m_rng() % 150), int(m_rng() % 90)));
                ChannelSet set = l.BlendChannels();
                set.addChannel(Channel::Mask);
                l.SetBlendChannels(set);
            });
        case 7: return change("effect", [&](Layer& l) {
                // Picks one of the stages 0 to 2. Effects are only ever added here, so a layer
                // edited repeatedly can carry several.
                l.AddEffect(shared_ptr<Document::LayerEffect>(
                                new TestEffect(Document::LayerEffect::ePriority(m_rng() % 3))),
                            -1);
            });
        case 8: return change("toggle effects hidden",
                              [](Layer& l) { l.SetState(l.State() ^ Document::LayerEffectsHidden); });
        case 9: {
            // With a single layer there is nothing to swap, so a new one joins the group. Its id
            // of 50 to 59 stays clear of the first layers' 1 to 5 and the group's 100.
            if (m_inner.size() > 1)
                std::swap(m_inner[0], m_inner[m_inner.size() - 1]);
            else
                m_inner.push_back(randomLayer(50 + unsigned(m_rng() % 10)));
            rebuildGroup();
            snapshot();
            return "reorder the group";
        }
        case 10: {
            // Right after construction the history holds only the current state, so there is
            // nothing to go back to and a paint is done instead.
            if (m_history.size() < 2)
                return paint();
            // The last entry is the current state and is left out: with 5 entries the index is 0
            // to 3.
            const std::size_t back = std::size_t(m_rng() % (m_history.size() - 1));
            restore(m_history[back]);
            return "back to an earlier snapshot";
        }
        case 11: {
            static const LayerCombiner::eMode modes[] = {LayerCombiner::Normal, LayerCombiner::PassThrough};
            // Cycles through normal, pass-through and pass-through with a mask. The index starts
            // at 0, so the first such edit gives pass-through.
            m_groupModeIndex = (m_groupModeIndex + 1) % 3;
            m_groupModeValue = modes[m_groupModeIndex == 0 ? 0 : 1];
            m_groupMasked = m_groupModeIndex == 2;
            rebuildGroup();
            snapshot();
            return std::string("group mode ") + std::to_string(m_groupModeIndex);
        }
        case 12: return change("blend-if", [&](Layer& l) {
                SharedPtr<Document::LayerCombinerFilter> filter(new Document::LayerCombinerFilter());
                // One time in four the filter keeps its default ranges. Otherwise each start is at
                // or below its end and fits a byte: the low end is at most 59 + 59 = 118, the high
                // end at most 209 + 39 = 248.
                if (m_rng() % 4) {
                    filter->thisLayer.lowStart = static_cast<unsigned char>(m_rng() % 60);
                    filter->thisLayer.lowEnd = static_cast<unsigned char>(filter->thisLayer.lowStart + m_rng() % 60);
                    filter->underlyingLayer.highStart = static_cast<unsigned char>(150 + m_rng() % 60);
                    filter->underlyingLayer.highEnd = static_cast<unsigned char>(filter->underlyingLayer.highStart + m_rng() % 40);
                }
                l.SetCombinerFilter(filter);
            });
        default: {
            const int x = int(m_rng() % 200), y = int(m_rng() % 120);
            // One time in four the selection is dropped. `m_selection` keeps its object, but
            // `snapshot` ignores it while the id is 0.
            if (m_rng() % 4 == 0) {
                selectionId = 0;
            } else {
                // Half of the selections sit at (64, 0), the rest at a small offset of up to (36,
                // 22). The opaque rect starts at (99, 59) at the latest and ends at (140, 90), so
                // it is never empty and fits the 150 by 100 raster.
                const PointT<int> offset = m_rng() % 2 ? PointT<int>(64, 0) : PointT<int>(x % 37, y % 23);
                m_selection = selectionOf(1, SizeT<int>(150, 100), offset, RectT<int>(x % 100, y % 60, 140, 90));
                // Must be set before the snapshot, which adds the selection only for a nonzero id.
                selectionId = 1;
            }
            snapshot();
            return "selection";
        }
        }
    }

private:
    // Holds pointers, not copies of pixels. This works because `change` puts a clone in the list
    // and never edits a layer that a stored state refers to.
    struct State
    {
        std::vector<shared_ptr<Layer>> top, inner;
        shared_ptr<LayerGroup> group;
        shared_ptr<Selection> selection;
        unsigned selectionId;
    };

    shared_ptr<Layer> randomLayer(unsigned id)
    {
        // Sizes run from 60 by 40 to 239 by 159 and offsets from (-30, -20) to (169, 109), so
        // layers may stick out of the document on each side.
        const SizeT<int> size(60 + int(m_rng() % 180), 40 + int(m_rng() % 120));
        const PointT<int> offset(int(m_rng() % 200) - 30, int(m_rng() % 130) - 20);
        // Opacity is between 0.5 and 1.0. The pattern that `rasterLayer` draws is replaced below
        // by random samples.
        auto layer = rasterLayer(id, offset, size, m_type, 0.5f + float(m_rng() % 6) / 10.0f);
        // Random samples, with transparent and opaque stretches.
        SharedPtr<PixelPlane> plane(new PixelPlane(layer->RasterPlane()));
        for (Channel c : rgba()) {
            DenseChannel d(size.width, size.height, DataStorage::TypeU8);
            randomBytes(d, RectT<int>(size), m_rng);
            plane->channelReadWrite(c)->copy(*channelFrom(d), RectT<int>(size), PointT<int>());
        }
        layer->SetPlane(plane);
        return layer;
    }

    // Needed after each change to `m_inner` or to the group mode. It makes a new group under the
    // same id 100, so the group in earlier documents keeps its old children.
    void rebuildGroup()
    {
        m_group = groupOf(100, m_inner, m_groupModeValue, 0.8f);
        if (m_groupMasked) {
            m_group->SetMask(m_groupMask);
            // A copy, since `rgba` returns the shared set.
            ChannelSet set = rgba();
            set.addChannel(Channel::Mask);
            m_group->SetBlendChannels(set);
        }
    }

    void snapshot()
    {
        std::vector<shared_ptr<Layer>> topFirst;
        // The group goes right below the first top-level layer: {A, B, C} becomes A, group, B, C.
        // `m_top` must not be empty, or the group would be missing from the document.
        for (std::size_t i = 0; i < m_top.size(); ++i) {
            topFirst.push_back(m_top[i]);
            if (i == 0)
                topFirst.push_back(m_group);
        }
        doc = documentWith(m_size, topFirst, m_type);
        if (selectionId) {
            shared_ptr<Selection> s = m_selection;
            doc->AddSelection(s, 0, Document::InsertAtReference);
            doc->SetActiveSelection(s->Id());
            selectionId = s->Id();
        }
        // Restored states are appended as well, so the last entry matches `doc` and the history
        // grows by one with each edit.
        m_history.push_back({m_top, m_inner, m_group, m_selection, selectionId});
    }

    void restore(const State& s)
    {
        // `s` refers to an element of `m_history`, and `snapshot` appends to that vector and may
        // move its elements. So everything is read from `s` first, and it must not be used after
        // that call.
        m_top = s.top;
        m_inner = s.inner;
        m_group = s.group;
        m_selection = s.selection;
        selectionId = s.selectionId;
        snapshot();
    }

    // A copy of a random layer, changed, in place of the old one.
    std::string change(const char* name, const std::function<void(Layer&)>& edit)
    {
        const bool inner = m_rng() % 2 == 0;
        auto& list = inner ? m_inner : m_top;
        // A reference to the slot in the list, so assigning to it below swaps in the changed copy.
        // The list must not be empty because of the remainder.
        auto& held = list[std::size_t(m_rng() % list.size())];
        // The edit works on a clone, since the held layer is also part of earlier documents and of
        // the stored states.
        shared_ptr<Layer> copy(static_cast<Layer*>(held->Clone()));
        edit(*copy);
        held = copy;
        // The group still holds the old layer and has to be rebuilt. For a top-level edit the same
        // group object goes into the next document, which gives the sharing between snapshots.
        if (inner)
            rebuildGroup();
        snapshot();
        return name;
    }

    std::string paint()
    {
        return change("paint", [&](Layer& l) {
            // The cast holds because both lists are filled only from `randomLayer`; the group is
            // kept apart in `m_group`.
            auto& raster = static_cast<RasterLayer&>(l);
            SharedPtr<PixelPlane> plane(new PixelPlane(raster.RasterPlane()));
            const int x = int(m_rng() % 50), y = int(m_rng() % 30);
            // Eight bytes leave room for wider elements than 8-bit. The first two are random and
            // the rest 0, so an 8-bit channel uses just the first.
            const unsigned char value[8] = {static_cast<unsigned char>(m_rng()), static_cast<unsigned char>(m_rng())};
            for (Channel c : rgba())
                if (m_rng() % 2)
                    plane->channelReadWrite(c)->fillRect(RectT<int>(x, y, x + 40, y + 25), value);
            raster.SetPlane(plane);
        });
    }

    DataStorage::ChannelType m_type;
    std::mt19937& m_rng;
    SizeT<int> m_size;
    // Both lists are ordered top first, as `groupOf` and `documentWith` expect.
    std::vector<shared_ptr<Layer>> m_top, m_inner;
    shared_ptr<LayerGroup> m_group;
    // Made once in the constructor and shared by each masked group built later, so it must not be
    // changed afterwards.
    SharedPtr<DataChannel> m_groupMask;
    int m_groupModeIndex = 0;
    LayerCombiner::eMode m_groupModeValue = LayerCombiner::Normal;
    bool m_groupMasked = false;
    shared_ptr<Selection> m_selection;
    std::vector<State> m_history;
};

// Processes events until the predicate holds; false after `ms` milliseconds.
inline bool waitUntil(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    // The predicate is tested before the time, so a condition that already holds returns true
    // without handling an event, and one met in the last round still counts.
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        // Work that other threads queue for this thread is delivered only here, so a plain sleep
        // could wait in vain. The short pause after it keeps the loop from using a full core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace Nurvo::Test
