#include "document/workspace/ThumbnailThread.h"

#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"

#include "document/DocumentTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Nurvo::Test {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using Document::DocumentData;
using Document::Layer;
using Document::RasterLayer;
using Document::Scriptable;
using Document::Selection;
using Document::Detail::ThumbnailThread;

// The GUI side of the thumbnail worker: stores each result like the work space does and
// records what arrived.
class ThumbnailReceiver : public QObject
{
    Q_OBJECT

public:
    struct Delivery
    {
        const Scriptable* object = nullptr;
        bool stored = false;
        int type = -1;
        unsigned id = 0;
        QImage image;
        bool tagHolds = false; // the stored tag names a living snapshot that holds the object
    };

    // Runs in the slot before storing, while the worker waits.
    std::function<void(const void* job)> beforeStore;
    const DocumentData* current = nullptr;
    std::vector<Delivery> deliveries;

    // Whether the snapshot named by the object's stored tag is the job's snapshot or the
    // current one, and holds this very object under the tag's id.
    bool tagNamesAHolder(const Scriptable* object, int type) const;
    const DocumentData* jobSnapshot = nullptr;

public slots:
    void OnThumbnail(int, const void* data)
    {
        const auto* job = static_cast<const ThumbnailThread::sJob*>(data);
        Delivery d;
        d.object = job->object.data();
        d.image = job->image;
        if (beforeStore)
            beforeStore(data);
        jobSnapshot = job->document.data();
        d.stored = ThumbnailThread::StoreResult(data, current, d.type, d.id);
        if (d.stored)
            d.tagHolds = tagNamesAHolder(d.object, d.type);
        deliveries.push_back(d);
    }
};

namespace {

const ChannelSet kRGBA = ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
constexpr int kSize = 64;

// A thumbnail worker wired to a receiver, started disabled as its owner does.
struct Worker
{
    Worker() { thread.InitJobContext(&receiver, SLOT(OnThumbnail(int, const void*)), false, QThread::LowPriority); }
    // Lets the worker run everything queued and waits until it sleeps again.
    void runQueued()
    {
        thread.SetEnableJobContext(true);
        thread.WaitEndProcessing(false);
    }

    ThumbnailReceiver receiver;
    ThumbnailThread thread; // declared last: stopped before the receiver goes
};

PixelPlane planeWith(unsigned seed)
{
    return *patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(kSize, kSize),
                         RectT<int>(int(seed % 16), int(seed % 16), kSize, kSize));
}

QImage expectedImage(const PixelPlane& plane)
{
    QImage image;
    DataStorage::ThumbnailToQImage(image, plane, ThumbnailThread::FallbackSize);
    return image;
}

// A snapshot with raster layers (the first with a mask) and selections.
struct Fixture
{
    explicit Fixture(int layers = 3, int selections = 2) : document(documentOf(kSize, kSize))
    {
        DocumentData* d = document.get();
        for (int i = 0; i < layers; ++i) {
            shared_ptr<Layer> layer(new RasterLayer());
            static_cast<RasterLayer*>(layer.get())->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(planeWith(unsigned(i)))));
            if (i == 0) {
                DenseChannel m(kSize, kSize, DataStorage::TypeU8);
                pattern(m, RectT<int>(0, 0, 32, 32), 5);
                layer->SetMask(channelFrom(m));
            }
            d->internalAddLayer(layer, 0, 0, Document::InsertAfterReference);
        }
        for (int i = 0; i < selections; ++i) {
            shared_ptr<Selection> selection(new Selection());
            DenseChannel s(kSize, kSize, DataStorage::TypeU8);
            pattern(s, RectT<int>(0, 0, 16 + 8 * i, 16), 9);
            selection->SetRaster(channelFrom(s));
            d->AddSelection(selection, 0, Document::InsertAfterReference);
        }
    }
    // The i-th added: ids are handed out in order from 1.
    const Layer* layer(int i) const { return document->GetLayer(unsigned(i + 1)).get(); }
    const Selection* selection(int i) const { return document->GetSelection(unsigned(i + 1), false).get(); }

    shared_ptr<DocumentData> document;
};

QImage storedImage(const Scriptable* object, int type)
{
    QImage out;
    if (type == Document::ThumbnailSelection)
        static_cast<const Selection*>(object)->GetThumbnail(out, -1);
    else
        static_cast<const Layer*>(object)->GetThumbnail(out, type == Document::ThumbnailMask, -1);
    return out;
}

QString storedTag(const Scriptable* object, int type)
{
    return storedImage(object, type).text("Thumbnail");
}

} // namespace

bool ThumbnailReceiver::tagNamesAHolder(const Scriptable* object, int type) const
{
    const QString tag = storedTag(object, type);
    for (const DocumentData* snapshot : {jobSnapshot, current}) {
        if (!snapshot)
            continue;
        const Scriptable* held = nullptr;
        unsigned id = 0;
        if (type == Document::ThumbnailSelection) {
            id = static_cast<const Selection*>(object)->Id();
            held = snapshot->GetSelection(id, false).get();
        } else {
            id = static_cast<const Layer*>(object)->Id();
            held = id == 0 ? static_cast<const Scriptable*>(snapshot->RootGroup().get()) : snapshot->GetLayer(id).get();
        }
        if (held == object && tag == QString::asprintf("%p:%p:%x", static_cast<const void*>(snapshot),
                                                        static_cast<const void*>(object), id))
            return true;
    }
    return false;
}

namespace {

// Requests queued while the worker is disabled: which are merged and in which order they are
// served.
TEST(ThumbnailThreadTest, QueuedRequestsMergeAndTheNewestIsServedFirst)
{
    struct Request
    {
        int object; // layer index, or 10 + selection index
        int type;
        int snapshot; // 0 the fixture's, 1 a copy sharing its objects
        unsigned planeSeed;
    };
    struct Case
    {
        const char* name;
        std::vector<Request> requests;
        std::vector<int> served; // indices of the requests whose plane each delivery shows
    };
    const Case cases[] = {
        {"same layer twice: one job, newer plane", {{1, 0, 0, 3}, {1, 0, 0, 7}}, {1}},
        {"three layers: newest first", {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}}, {2, 1, 0}},
        {"image and mask of one layer stay apart", {{0, 0, 0, 1}, {0, 1, 0, 2}}, {1, 0}},
        {"same object in two snapshots stays apart", {{1, 0, 0, 1}, {1, 0, 1, 2}}, {1, 0}},
        {"merge keeps the first request's place", {{1, 0, 0, 1}, {2, 0, 0, 2}, {1, 0, 0, 3}}, {1, 2}},
        {"selection twice then a layer", {{10, 2, 0, 1}, {10, 2, 0, 4}, {0, 0, 0, 2}}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        shared_ptr<DocumentData> copy(new DocumentData(*f.document));
        const DocumentData* snapshots[2] = {f.document.get(), copy.get()};
        Worker w;
        w.receiver.current = copy.get();
        std::vector<PixelPlane> planes;
        std::vector<const Scriptable*> objects;
        for (const Request& r : c.requests) {
            if (r.type == 2) {
                DenseChannel s(kSize, kSize, DataStorage::TypeU8);
                pattern(s, RectT<int>(0, 0, 4 * int(r.planeSeed), kSize), r.planeSeed);
                planes.push_back(PixelPlane(*channelFrom(s), Channel::Selection));
            } else {
                planes.push_back(planeWith(r.planeSeed));
            }
            const Scriptable* object = r.object >= 10 ? static_cast<const Scriptable*>(f.selection(r.object - 10))
                                                      : f.layer(r.object);
            objects.push_back(object);
            w.thread.AddJob(Document::eThumbnailType(r.type), snapshots[r.snapshot], object, planes.back());
        }
        w.runQueued();
        ASSERT_EQ(w.receiver.deliveries.size(), c.served.size());
        for (std::size_t i = 0; i < c.served.size(); ++i) {
            const auto& d = w.receiver.deliveries[i];
            const Request& r = c.requests[std::size_t(c.served[i])];
            EXPECT_EQ(d.object, objects[std::size_t(c.served[i])]) << "delivery " << i;
            EXPECT_TRUE(d.stored) << "delivery " << i;
            EXPECT_EQ(d.type, r.type) << "delivery " << i;
            EXPECT_TRUE(d.image == expectedImage(planes[std::size_t(c.served[i])])) << "delivery " << i;
        }
    }
}

// What the slot stores: the image, or the plain fill for a plane that cannot be shown, always
// tagged with the snapshot and object it was made for.
TEST(ThumbnailThreadTest, StoredThumbnailsAndTheirTags)
{
    // RawChannel: a lone channel of raw 3-byte elements, which have no grey level.
    enum PlaneKind { Pixels, Empty, RawChannel };
    struct Case
    {
        const char* name;
        int type;
        int object; // layer index or selection index
        PlaneKind plane;
        unsigned fill; // expected ARGB of the fallback
    };
    const Case cases[] = {
        {"layer image", 0, 1, Pixels, 0},
        {"mask", 1, 0, Pixels, 0},
        {"selection", 2, 1, Pixels, 0},
        {"empty plane, layer", 0, 2, Empty, 0x00ffffffu},
        {"empty plane, mask", 1, 0, Empty, 0xff000000u},
        {"empty plane, selection", 2, 0, Empty, 0xff000000u},
        {"raw channel, layer", 0, 1, RawChannel, 0x00ffffffu},
        {"raw channel, mask", 1, 0, RawChannel, 0xff000000u},
        {"raw channel, selection", 2, 1, RawChannel, 0xff000000u},
        {"composite on the root group", 0, -1, Pixels, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Worker w;
        const Scriptable* object = c.type == 2 ? static_cast<const Scriptable*>(f.selection(c.object))
                                   : c.object < 0 ? static_cast<const Scriptable*>(f.document->RootGroup().get())
                                                  : f.layer(c.object);
        PixelPlane plane;
        if (c.plane == Pixels)
            plane = c.type == 0   ? planeWith(4)
                    : c.type == 1 ? PixelPlane(*f.layer(0)->Mask(), Channel::Mask)
                                  : PixelPlane(*f.selection(c.object)->Raster(), Channel::Selection);
        else if (c.plane == RawChannel)
            plane = PixelPlane(DataChannel(SizeT<int>(kSize, kSize), 3),
                               c.type == 0 ? Channel::Red : c.type == 1 ? Channel::Mask : Channel::Selection);
        w.thread.AddJob(Document::eThumbnailType(c.type), f.document.get(), object, plane);
        w.runQueued();
        ASSERT_EQ(w.receiver.deliveries.size(), 1u);
        const auto& d = w.receiver.deliveries[0];
        ASSERT_TRUE(d.stored);
        EXPECT_EQ(d.type, c.type);
        const unsigned id = c.type == 2 ? static_cast<const Selection*>(object)->Id()
                                        : static_cast<const Layer*>(object)->Id();
        EXPECT_EQ(d.id, id);
        const QImage stored = storedImage(object, c.type);
        ASSERT_FALSE(stored.isNull());
        if (c.plane == Pixels) {
            EXPECT_TRUE(stored == expectedImage(plane));
        } else {
            EXPECT_EQ(stored.size(), QSize(256, 256));
            EXPECT_EQ(stored.format(), QImage::Format_ARGB32);
            EXPECT_EQ(stored.pixel(0, 0), c.fill);
            EXPECT_EQ(stored.pixel(255, 255), c.fill);
            EXPECT_EQ(stored.pixel(100, 37), c.fill);
        }
        const QString tag = QString::asprintf("%p:%p:%x", static_cast<const void*>(f.document.get()),
                                              static_cast<const void*>(object), id);
        EXPECT_EQ(storedTag(object, c.type), tag);
    }
}

// Guarded pointers: what was destroyed before its thumbnail came back gets nothing and breaks
// nothing; an object that outlived its snapshot is tagged with the current one that holds it.
TEST(ThumbnailThreadTest, DestroyedSnapshotsAndObjects)
{
    enum When { WhileQueued, InTheSlot };
    enum What { Snapshot, Object };
    enum Current { NoCurrent, CurrentHoldsIt, CurrentWithout };
    struct Case
    {
        const char* name;
        int type;
        When when;
        What what;
        Current current;
        bool delivered; // the slot ran
        bool stored;
    };
    const Case cases[] = {
        {"layer's snapshot gone while queued", 0, WhileQueued, Snapshot, CurrentHoldsIt, false, false},
        {"selection gone while queued", 2, WhileQueued, Object, CurrentHoldsIt, false, false},
        {"layer gone while queued", 1, WhileQueued, Object, NoCurrent, false, false},
        {"layer gone before storing", 0, InTheSlot, Object, CurrentHoldsIt, true, false},
        {"selection gone before storing", 2, InTheSlot, Object, CurrentHoldsIt, true, false},
        {"snapshot gone, current holds the layer", 0, InTheSlot, Snapshot, CurrentHoldsIt, true, true},
        {"snapshot gone, current holds the mask's layer", 1, InTheSlot, Snapshot, CurrentHoldsIt, true, true},
        {"snapshot gone, current holds the selection", 2, InTheSlot, Snapshot, CurrentHoldsIt, true, true},
        {"snapshot gone, current lacks the layer", 0, InTheSlot, Snapshot, CurrentWithout, true, false},
        {"snapshot gone, current lacks the selection", 2, InTheSlot, Snapshot, CurrentWithout, true, false},
        {"snapshot gone, no current", 2, InTheSlot, Snapshot, NoCurrent, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::make_unique<Fixture>();
        // The replacing snapshot shares every object (like one an undo returns to); `other`
        // holds objects of the same ids that are different objects.
        shared_ptr<DocumentData> current(new DocumentData(*f->document));
        Fixture other;
        // The object alone keeps a holder of its own, so that it can outlive every snapshot
        // or go while they live.
        shared_ptr<Layer> layer = f->document->GetLayer(f->layer(0)->Id());
        shared_ptr<Selection> selection = f->document->GetSelection(f->selection(0)->Id(), false);
        const Scriptable* object = c.type == 2 ? static_cast<const Scriptable*>(selection.get()) : layer.get();
        const QPointer<const Scriptable> watch(object);

        Worker w;
        w.receiver.current = c.current == CurrentHoldsIt   ? current.get()
                             : c.current == CurrentWithout ? other.document.get()
                                                           : nullptr;
        // A second job that nothing happens to: it must still come through.
        w.thread.AddJob(Document::ThumbnailLayer, other.document.get(), other.layer(1), planeWith(2));
        w.thread.AddJob(Document::eThumbnailType(c.type), f->document.get(), object, planeWith(1));

        auto destroy = [&] {
            if (c.what == Snapshot) {
                f.reset();
            } else {
                // Every holder of the object goes: both snapshots and the test's own.
                f.reset();
                current.reset();
                w.receiver.current = c.current == CurrentWithout ? other.document.get() : nullptr;
                layer.reset();
                selection.reset();
            }
        };
        if (c.when == WhileQueued)
            destroy();
        else
            w.receiver.beforeStore = [&](const void* job) {
                if (static_cast<const ThumbnailThread::sJob*>(job)->object.data() == object)
                    destroy();
            };
        w.runQueued();
        const bool objectLives = !watch.isNull();
        EXPECT_EQ(objectLives, c.what == Snapshot);

        int ofObject = 0;
        bool otherStored = false;
        for (const auto& d : w.receiver.deliveries) {
            if (d.object == object) {
                ++ofObject;
                EXPECT_EQ(d.stored, c.stored);
            } else {
                otherStored = d.stored;
            }
        }
        EXPECT_EQ(ofObject, c.delivered ? 1 : 0);
        EXPECT_TRUE(otherStored);
        if (c.stored) {
            const unsigned id = c.type == 2 ? selection->Id() : layer->Id();
            const QString tag = QString::asprintf("%p:%p:%x", static_cast<const void*>(current.get()),
                                                  static_cast<const void*>(object), id);
            EXPECT_EQ(storedTag(object, c.type), tag);
        } else if (objectLives) {
            EXPECT_TRUE(storedImage(object, c.type).isNull());
        }
    }
}

// Many requests while the document's snapshots are replaced and dropped, as during painting
// with undo: the worker reads planes that share tiles with snapshots the GUI thread is
// changing and destroying. Meant for the ThreadSanitizer build too.
TEST(ThumbnailThreadTest, RequestsWhileSnapshotsAreReplaced)
{
    std::mt19937 rng(40);
    Worker w;
    auto first = std::make_unique<Fixture>(3, 2);
    std::vector<shared_ptr<DocumentData>> history{first->document};
    w.thread.SetEnableJobContext(true);
    for (int step = 0; step < 300; ++step) {
        // A new snapshot: one layer or selection gets fresh pixels, the rest stays shared.
        shared_ptr<DocumentData> next(new DocumentData(*history.back()));
        const unsigned layerId = 1 + rng() % 3;
        shared_ptr<Layer>& layer = next->rwRootGroup().ExclusiveData()->rwGetChild(layerId);
        auto* raster = static_cast<RasterLayer*>(layer.ExclusiveData());
        SharedPtr<PixelPlane>& plane = raster->rwPlane();
        DenseChannel stroke(16, 16, DataStorage::TypeU8);
        pattern(stroke, RectT<int>(0, 0, 16, 16), unsigned(step));
        plane.exclusiveData()->channelReadWrite(Channel::Red)->copy(*channelFrom(stroke), RectT<int>(0, 0, 16, 16),
                                                                    PointT<int>(int(rng() % 48), int(rng() % 48)));
        history.push_back(next);
        w.receiver.current = next.get();

        const DocumentData* d = next.get();
        w.thread.AddJob(Document::ThumbnailLayer, d, raster, *raster->Plane());
        w.thread.AddJob(Document::ThumbnailLayer, d, d->RootGroup().get(), *raster->Plane());
        if (const Layer* masked = d->GetLayer(1).get(); masked && masked->Mask())
            w.thread.AddJob(Document::ThumbnailMask, d, masked, PixelPlane(*masked->Mask(), Channel::Mask));
        const Selection* selection = d->Selections()[rng() % 2].get();
        w.thread.AddJob(Document::ThumbnailSelection, d, selection, PixelPlane(*selection->Raster(), Channel::Selection));
        // Old snapshots go as a history limit or a rollback drops them.
        if (history.size() > 4)
            history.erase(history.begin() + std::ptrdiff_t(rng() % (history.size() - 1)));
        if (rng() % 8 == 0)
            w.thread.SetEnableJobContext(rng() % 2 == 0);
        // Paced like strokes, so that the worker scales while snapshots change.
        QElapsedTimer pace;
        pace.start();
        while (pace.elapsed() < 3)
            QCoreApplication::processEvents();
    }
    w.runQueued();
    ASSERT_FALSE(w.receiver.deliveries.empty());
    // Each stored thumbnail names a snapshot that held the object when it was stored.
    for (const auto& d : w.receiver.deliveries) {
        EXPECT_FALSE(d.image.isNull());
        if (d.stored) {
            EXPECT_TRUE(d.tagHolds);
        }
    }
    first.reset();
    history.clear();
    w.runQueued();
}

} // namespace
} // namespace Nurvo::Test

#include "ThumbnailThreadTest.moc"
