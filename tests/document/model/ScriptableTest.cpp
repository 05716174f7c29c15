#include "document/adjust/AdjustLayer.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/tBufferMgr.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace Nurvo::Test {
namespace {

using Document::Scriptable;

struct Kind
{
    const char* name;
    std::function<Scriptable*()> make;
};

const Kind kKinds[] = {
    {"DocumentData", [] { return new Document::DocumentData(); }},
    {"Selection", [] { return new Document::Selection(); }},
    {"LayerGroup", [] { return new Document::LayerGroup(); }},
    {"RasterLayer", [] { return new Document::RasterLayer(); }},
    {"AdjustLayer", [] { return new Document::AdjustLayer(); }},
    {"MetaData", [] { return new Document::MetaData(); }},
    {"MetaDataSection", [] { return new Document::MetaDataSection(); }},
    {"LayerCombiner", [] { return new Document::LayerCombiner(); }},
};

TEST(ScriptableTest, ExclusiveDataKeepsAnUnsharedObjectAndClonesASharedOne)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        shared_ptr<Scriptable> holder(kind.make());
        EXPECT_EQ(holder->objectName(), QString::fromLatin1(kind.name));

        // Count 1: changed in place.
        Scriptable* before = holder.get();
        EXPECT_EQ(holder.ExclusiveData(), before);
        EXPECT_EQ(holder.useCount(), 1);

        // Count 2: this holder gets a clone with the name and the QObject parent of the source;
        // the other holder keeps the source, whose count drops back to 1.
        QObject parent;
        before->setParent(&parent);
        shared_ptr<Scriptable> other = holder;
        EXPECT_EQ(before->refCount(), 2);
        Scriptable* clone = holder.ExclusiveData();
        EXPECT_NE(clone, before);
        EXPECT_EQ(other.get(), before);
        EXPECT_EQ(before->refCount(), 1);
        EXPECT_EQ(clone->refCount(), 1);
        EXPECT_EQ(clone->objectName(), before->objectName());
        EXPECT_EQ(clone->parent(), &parent);
        EXPECT_STREQ(clone->metaObject()->className(), before->metaObject()->className());
        // The holders own the objects, not the QObject parent.
        clone->setParent(nullptr);
        before->setParent(nullptr);
    }
}

TEST(ScriptableTest, EmptyHoldersAndTheirLookups)
{
    shared_ptr<Document::Selection> none;
    EXPECT_EQ(none.ExclusiveData(), nullptr);
    EXPECT_EQ(none.useCount(), 0);

    // A stray store into the writable empty holder does not survive to the next look-up.
    Document::scratchNullHolder<Document::Selection>() = shared_ptr<Document::Selection>(new Document::Selection());
    EXPECT_TRUE(Document::scratchNullHolder<Document::Selection>().isNull());
}

TEST(BufferMgrTest, ScratchPlanesAreKeptApartBySampleType)
{
    Buffers buffers;
    const DataStorage::ChannelSet red{DataStorage::Red};
    PixelPlane* u8 = buffers.Get("scratch", DataStorage::TypeU8, SizeT<int>(10, 10), red, false);
    PixelPlane* f32 = buffers.Get("scratch", DataStorage::TypeF32, SizeT<int>(10, 10), red, false);
    PixelPlane* u16 = buffers.Get("scratch", DataStorage::TypeU16, SizeT<int>(10, 10), red, false);
    EXPECT_NE(u8, f32);
    EXPECT_NE(u8, u16);
    EXPECT_EQ(u8->channelType(DataStorage::Red), DataStorage::TypeU8);
    EXPECT_EQ(f32->channelType(DataStorage::Red), DataStorage::TypeF32);
    EXPECT_EQ(buffers.Get("scratch", DataStorage::TypeU8, SizeT<int>(10, 10), red, false), u8);
    // -4 takes no suffix: its key is the bare name, so "scratch_8bit" is the 8-bit plane above.
    EXPECT_EQ(buffers.Get("scratch_8bit", DataStorage::TypeF64, SizeT<int>(10, 10), red, false), u8);
    EXPECT_NE(buffers.Get("scratch", DataStorage::TypeF64, SizeT<int>(10, 10), red, false), u8);
}

TEST(BufferMgrTest, ScratchPlaneSizesAndChannels)
{
    Buffers buffers;
    const DataStorage::ChannelSet rg{DataStorage::Red, DataStorage::Green};
    const DataStorage::ChannelSet alpha{DataStorage::Alpha};
    PixelPlane* plane = buffers.Get("p", DataStorage::TypeU8, SizeT<int>(100, 50), rg, false);

    struct Case
    {
        SizeT<int> ask;
        bool exact;
        SizeT<int> expected;
    };
    const Case cases[] = {
        {{60, 30}, false, {100, 50}},  // never shrinks
        {{120, 40}, false, {120, 50}}, // grows to the larger of each side
        {{60, 30}, true, {60, 30}},    // exact
        {{60, 30}, false, {60, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ask.width) + "x" + std::to_string(c.ask.height) + (c.exact ? " exact" : ""));
        EXPECT_EQ(buffers.Get("p", DataStorage::TypeU8, c.ask, rg, c.exact), plane);
        EXPECT_EQ(plane->size(), c.expected);
    }
    // Missing channels are added; channels beyond the request stay.
    buffers.Get("p", DataStorage::TypeU8, SizeT<int>(60, 30), alpha, true);
    EXPECT_EQ(plane->channelSet(DataStorage::FilterAll),
              (DataStorage::ChannelSet{DataStorage::Red, DataStorage::Green, DataStorage::Alpha}));
}

TEST(BufferMgrTest, RawBlocksAreSharedByNameAndGrowKeepingContents)
{
    Buffers buffers;
    float* floats = buffers.Get<float>("raw", 10);
    std::vector<unsigned char> first(40);
    std::iota(first.begin(), first.end(), 1);
    std::memcpy(floats, first.data(), 40);

    // 8 bytes fit into the 40-byte block: the same block comes back.
    unsigned char* bytes = buffers.Get<unsigned char>("raw", 8);
    EXPECT_EQ(static_cast<void*>(bytes), static_cast<void*>(floats));

    // 60 bytes need a larger block; the 40 bytes written stay. The whole block is written, so
    // an AddressSanitizer build sees a block that is too small.
    unsigned short* shorts = buffers.Get<unsigned short>("raw", 30);
    EXPECT_EQ(std::memcmp(shorts, first.data(), 40), 0);
    std::memset(shorts, 0x5a, 60);

    EXPECT_NE(static_cast<void*>(buffers.Get<float>("other", 10)), static_cast<void*>(shorts));
    EXPECT_THROW(buffers.Get<float>("huge", ~0ul), std::bad_alloc);
}

struct Record : public RefCounted<MultiThreadedLocks>
{
    int value = 7;
};

struct OtherRecord : public RefCounted<MultiThreadedLocks>
{
};

TEST(BufferMgrTest, RecordsAndSwap)
{
    Buffers a;
    SmartPtr<Record> record = a.Get<Record>("cache");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value, 7);
    record->value = 9;
    EXPECT_EQ(a.Get<Record>("cache").get(), record.get());
    // One name, one record type: another type under it is not handed out as this one.
    EXPECT_FALSE(a.Get<OtherRecord>("cache"));

    Buffers b;
    PixelPlane* plane = a.Get("p", DataStorage::TypeU8, SizeT<int>(4, 4), DataStorage::ChannelSet{DataStorage::Red}, true);
    a.Swap(b);
    EXPECT_EQ(b.Get<Record>("cache")->value, 9);
    EXPECT_EQ(b.Get("p", DataStorage::TypeU8, SizeT<int>(4, 4), DataStorage::ChannelSet{DataStorage::Red}, true), plane);
    EXPECT_NE(a.Get<Record>("cache").get(), record.get());
}

} // namespace
} // namespace Nurvo::Test
