/*
 * Builds test rasters in a plain dense buffer and moves them between that form and the document's
 * own channels and planes. Test data is written into a `DenseChannel`, `channelFrom` turns it into
 * a `DataChannel`, and `denseOf` reads a channel back for checking. `patternPlane` runs this path
 * once per channel to fill a plane, while `sameInDocument` compares two rasters that may sit at
 * different offsets. The adjustment and effect at the end do no pixel work, so tests can exercise
 * the code around them through the values they return or record.
 */
#pragma once

// Small fixtures for the document model's tests: rasters made from dense models, a document of a
// given size, and an adjustment and an effect of the tests' own.

#include "cmm/profile/cProfile.h"
#include "base/SharedPtr.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/Adjustment.h"
#include "document/model/DocumentData.h"
#include "document/combiner/LayerCombiner.h"
#include "document/adjust/LayerEffect.h"
#include "document/model/tBufferMgr.h"

#include "datastorage/channel/DenseChannelModel.h"

#include <cstring>
#include <random>

namespace Nurvo::Test {

using DataStorage::PixelPlane;
using Document::shared_ptr;
using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;

// The rows are handed over packed, `w * es` bytes apart, which is the layout the model's buffer
// must have.
inline SharedPtr<DataChannel> channelFrom(const DenseChannel& model)
{
    SharedPtr<DataChannel> channel(new DataChannel(SizeT<int>(model.w, model.h), model.type));
    // A model without pixels still yields a channel of its size and type; only the copy is left
    // out.
    if (model.w > 0 && model.h > 0)
        DataStorage::setData(*channel, model.bounds(), model.bytes.data(), unsigned(model.w * model.es));
    return channel;
}

// The element type is carried over from the channel, so `es` fits the bytes that `readAll`
// returns.
inline DenseChannel denseOf(const DataChannel& channel)
{
    DenseChannel model(channel.width(), channel.height(), channel.type());
    model.bytes = readAll(channel);
    return model;
}

// Non-zero 8-bit values (1 to 255) over rect, different at every position.
inline void pattern(DenseChannel& c, const RectT<int>& rect, unsigned seed)
{
    // Clipping keeps the writes inside the buffer, so a rect that reaches past the raster is
    // allowed.
    const RectT<int> r = rect & c.bounds();
    // With seed 1, position (2, 1) gets 1 + (14 + 13 + 1) % 255 = 29. The added 1 is what keeps
    // zero out.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            *c.at(x, y) = static_cast<unsigned char>(1 + (unsigned(x) * 7u + unsigned(y) * 13u + seed) % 255u);
}

// Takes one number from `rng` per byte, so the clipped area and the element size decide how far
// the generator moves on for whoever uses it next.
inline void randomBytes(DenseChannel& c, const RectT<int>& rect, std::mt19937& rng, bool allowZero = true)
{
    const RectT<int> r = rect & c.bounds();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            for (int b = 0; b < c.es; ++b) {
                unsigned v = rng() & 255u;
                // Zero is turned into 1 instead of being drawn again, so the count of numbers
                // taken doesn't depend on the values.
                if (!allowZero && v == 0)
                    v = 1;
                c.at(x, y)[b] = static_cast<unsigned char>(v);
            }
}

// The model's element at document position (x, y) of a raster placed at `offset`; 0 outside.
inline unsigned char atDocument(const DenseChannel& c, const PointT<int>& offset, int x, int y)
{
    // The subtraction is done in 64 bits, so a far-off offset can't overflow before the range
    // check.
    const long long rx = (long long)x - offset.x;
    const long long ry = (long long)y - offset.y;
    if (rx < 0 || ry < 0 || rx >= c.w || ry >= c.h)
        return 0;
    return *c.at(int(rx), int(ry));
}

// Empty when the two 8-bit rasters show the same pixels at every document position of `area`.
inline std::string sameInDocument(const DenseChannel& a, const PointT<int>& offsetA, const DenseChannel& b,
                                  const PointT<int>& offsetB, const RectT<int>& area)
{
    // Positions outside a raster read as 0, so a zero pixel in one raster matches a spot the other
    // doesn't cover. An `area` without pixels gives an empty result.
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x)
            if (atDocument(a, offsetA, x, y) != atDocument(b, offsetB, x, y))
                return "document pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       std::to_string(atDocument(a, offsetA, x, y)) + " vs " +
                       std::to_string(atDocument(b, offsetB, x, y));
    return {};
}

// A plane of `channels` in `type` whose every channel holds the pattern of `content` under its
// own seed.
inline SharedPtr<PixelPlane> patternPlane(const DataStorage::ChannelSet& channels, DataStorage::ChannelType type,
                                          SizeT<int> size, const RectT<int>& content,
                                          const PixelPlane::ProfilePtr& profile = {})
{
    SharedPtr<PixelPlane> plane(new PixelPlane(channels, type, size, profile));
    // Seeds run from 1 in the order of the set, so two channels hold different values at the same
    // position.
    unsigned seed = 1;
    for (DataStorage::Channel id : channels) {
        // The source is 8-bit whatever `type` is, because `pattern` writes a single byte per
        // element.
        DenseChannel c(size.width, size.height, DataStorage::TypeU8);
        pattern(c, content, seed++);
        plane->channelReadWrite(id)->copy(*channelFrom(c), RectT<int>(size), PointT<int>());
    }
    return plane;
}

// Only the size is set; everything else stays as the `DocumentData` constructor leaves it.
inline shared_ptr<Document::DocumentData> documentOf(int width, int height)
{
    shared_ptr<Document::DocumentData> document(new Document::DocumentData());
    document->SetSize(SizeT<int>(width, height));
    return document;
}

// An adjustment that works in RGB and Gray only and counts its resets.
class TestAdjustment : public Document::Adjustment
{
public:
    // The copy also takes over `resets` and `lastContext`, so a clone goes on counting from the
    // original's number.
    Document::Scriptable* Clone() const override { return new TestAdjustment(*this); }
    QWidget* MakePropertyUI(const void* context) const override
    {
        lastContext = context;
        return nullptr;
    }
    bool CompatibleColorSpace(DataStorage::ColorSpace space) const override
    {
        return space == DataStorage::ColorSpaceRGB || space == DataStorage::ColorSpaceGray;
    }
    Document::eLayerAdjustmentType AdjustmentType() const override { return Document::AdjustmentLevels; }
    void SetDefaultParams() override
    {
        // A fresh object has level 5, so a reset shows in the value as well as in the count.
        level = 0;
        ++resets;
    }
    bool IsEqualParameters(const Adjustment* other) const override
    {
        // A null pointer or another adjustment class fails the cast and counts as unequal. The
        // reset count and the last context play no part.
        const auto* o = dynamic_cast<const TestAdjustment*>(other);
        return o && o->level == level;
    }
    bool MakeOriginDataFormat(DataStorage::ChannelSet&, DataStorage::ChannelType&,
                              SmartPtr<CMM::cProfile>&) const override
    {
        return false;
    }
    void Apply(const PixelPlane&, PixelPlane&, const DataStorage::ChannelsDirty&, int, DataStorage::ProgressData*,
               Buffers&) const override
    {
    }

    int level = 5;
    int resets = 0;
    // Mutable because `MakePropertyUI` is const but has to record the context it was given.
    mutable const void* lastContext = nullptr;
};

// An effect of a chosen stage.
class TestEffect : public Document::LayerEffect
{
public:
    explicit TestEffect(ePriority stage) : m_stage(stage) {}
    Document::Scriptable* Clone() const override { return new TestEffect(*this); }
    ePriority Priority() const override { return m_stage; }
    // Compares the stage alone, so an effect of another class with the same priority counts as
    // equal too.
    bool IsEqualParameters(const LayerEffect* other) const override { return other && other->Priority() == m_stage; }
    bool IsChangedSourceAlpha() const override { return false; }
    void EvalLayerDirty(const RectT<int>&, const DataStorage::ChannelSet&, DataStorage::ChannelsDirty&) const override
    {
    }
    RectT<int> ExpandSourceBounds(const RectT<int>& area, float) const override { return area; }
    void Apply(const DataStorage::ChannelsDirty&, const DataChannel&, float, PixelPlane&, RectT<int>&, volatile int&,
               Buffers&) const override
    {
    }
    shared_ptr<Document::LayerCombiner> GetCombiner() const override { return {}; }
    // The type follows the stage, so two test effects of one stage can't be told apart by it.
    int EffectType() const override { return int(m_stage); }
    void RescaleParameters(float) override {}
    const void* Params() const override { return nullptr; }

private:
    ePriority m_stage;
};

} // namespace Nurvo::Test
