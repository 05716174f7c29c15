/*
 * Checks the transaction and undo behaviour of a work space: what a begin, commit or rollback does
 * to the document, the history, the busy mode and the notifications. Writable access is possible
 * between begin and commit, and it replaces the shown document by a new one while the old snapshot
 * stays in the history. The tests rely on this in two ways: by comparing document pointers, and by
 * comparing serialized bytes after long random walks through undo and redo. Further tests count
 * the tiles that neighbouring undo states share, and check which channels remain visible when
 * another image is opened. Random input comes from fixed seeds, so a failure can be repeated.
 */
#include "document/workspace/WorkSpace.h"
#include "document/adjust/AdjustLayer.h"
#include "document/workspace/WorkSpaceCommands.h"

#include "document/WorkSpaceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace Nurvo::Test {
namespace {
namespace WorkSpaceTestFile {

using Document::eWorkSpaceChanges;
using Document::UndoRedo;

// Counts the steps of the active group, the opening step included. The tests compare it before and
// after an operation and do not depend on its absolute value.
int stepCount(const WorkSpace& ws)
{
    return int(ws.History().ActiveGroup()->steps.size());
}

// Lists the names in history order, so the newest recorded step is at the back.
std::vector<QString> stepNames(const WorkSpace& ws)
{
    std::vector<QString> out;
    for (const UndoRedo::DataHolder& s : ws.History().ActiveGroup()->steps)
        out.push_back(s.name);
    return out;
}

// Paints random bytes into the red channel of raster layer `id` inside the open transaction.
void paintLayer(WorkSpace& ws, unsigned id, const RectT<int>& rect, std::mt19937& rng)
{
    // Null means that the id is not a raster layer in the document. The ASSERT leaves this helper
    // but not the calling test, which continues with the failure recorded.
    PixelPlane* plane = ws.rwRasterLayerPlane(id, 0);
    ASSERT_NE(plane, nullptr);
    paint(plane->channelReadWrite(Channel::Red), rect, rng);
    // Only red was painted, but the whole RGBA set is reported. Since alpha is part of it, the
    // layer's opacity bounds are treated as changed too.
    ws.InvalidateLayer(id, rgba(), false);
}

// ---------------------------------------------------------------------------------------------
// Transactions

TEST(WorkSpaceTest, TransactionsTable)
{
    struct Case
    {
        const char* what;
        // The case's function gets the work space already opened, and a spy that has not yet seen
        // a change. It must close the transactions it opens, because the loop checks that none is
        // left.
        std::function<void(WorkSpace&, Spy&, std::mt19937&)> run;
    };
    const Case cases[] = {
        {"a rollback after changes restores the start and delivers 0x14011",
         [](WorkSpace& ws, Spy& spy, std::mt19937& rng) {
             // The raw pointer is kept to test identity: a rollback has to bring back the same
             // document object and not an equal copy. The history holds that object meanwhile, so
             // the pointer stays valid.
             const DocumentData* start = ws.Document().get();
             const int steps = stepCount(ws);
             ws.BeginTransaction(QStringLiteral("Paint"), QString(), 6);
             paintLayer(ws, 1, RectT<int>(10, 10, 90, 90), rng);
             EXPECT_NE(ws.Document().get(), start);
             ws.Rollback();
             EXPECT_EQ(ws.Document().get(), start);
             ASSERT_EQ(spy.changes.size(), 1u);
             EXPECT_EQ(spy.changes[0] & 0x14011, 0x14011);
             EXPECT_EQ(stepCount(ws), steps);
             EXPECT_EQ(ws.BusyMode(), 0);
         }},
        {"a rollback without changes sends nothing",
         [](WorkSpace& ws, Spy& spy, std::mt19937&) {
             ws.BeginTransaction(QStringLiteral("Nothing"), QString(), 5);
             ws.Rollback();
             // Unlike a commit without changes, a rollback without changes is silent, as there is
             // nothing that a listener would have to show again.
             EXPECT_TRUE(spy.changes.empty());
             EXPECT_EQ(ws.BusyMode(), 0);
         }},
        {"a commit that changed nothing records no step but delivers WSC_History and pops",
         [](WorkSpace& ws, Spy& spy, std::mt19937&) {
             const int steps = stepCount(ws);
             ws.BeginTransaction(QStringLiteral("Missing"), QString(), 6);
             EXPECT_EQ(ws.BusyMode(), 6);
             // Asking for something that is not there gives null and changes nothing. Layer 99
             // does not exist, and layer 1 exists but is not an adjustment layer, so the typed
             // request fails as well.
             EXPECT_TRUE(ws.rwGetLayer(ws.rwDocument(), 99, 0).isNull());
             EXPECT_TRUE(ws.rwGet<Document::AdjustLayer>(ws.rwDocument(), 1, 0).isNull());
             EXPECT_EQ(ws.rwRasterLayerPlane(99, 0), nullptr);
             EXPECT_EQ(ws.rwSelectionRaster(99), nullptr);
             ws.Commit();
             EXPECT_EQ(stepCount(ws), steps);
             // No step is recorded, yet the commit still sends a notification that includes the
             // history flag, so listeners must be able to handle it with an unchanged step count.
             ASSERT_EQ(spy.changes.size(), 1u);
             EXPECT_TRUE(spy.changes[0] & Document::WSC_History);
             EXPECT_EQ(ws.BusyMode(), 0);
         }},
        {"two apply-only notifications then a commit: the graph follows both, one delivery",
         [](WorkSpace& ws, Spy& spy, std::mt19937& rng) {
             ws.BeginTransaction(QStringLiteral("Panel"), QString(), 18);
             const std::string before = deepCopy(*ws.Document());
             paintLayer(ws, 1, RectT<int>(0, 0, 128, 64), rng);
             // With WSC_ApplyOnly the scene graph takes over the change at once, while the
             // notification is held back until the commit. That is how a preview can follow a
             // running operation without telling listeners about each stage.
             ws.SendWorkSpaceChanges(Document::WSC_ApplyOnly | Document::WSC_LayerContent);
             // Compares the picture composed step by step with one composed from scratch for the
             // same document. A region that the graph missed would show up as a difference.
             EXPECT_EQ(sameCompositeAsFresh(ws), "");
             paintLayer(ws, 1, RectT<int>(100, 100, 200, 200), rng);
             ws.SendWorkSpaceChanges(Document::WSC_ApplyOnly | Document::WSC_LayerProperties |
                                     Document::WSC_TreeChanged);
             EXPECT_EQ(sameCompositeAsFresh(ws), "");
             EXPECT_TRUE(spy.changes.empty());
             EXPECT_NE(deepCopy(*ws.Document()), before);
             ws.Commit();
             ASSERT_EQ(spy.changes.size(), 1u);
             const int f = spy.changes[0];
             // The commit delivers the flags gathered from both calls in one notification.
             // WSC_ApplyOnly itself must be gone, as it only said how the earlier calls were to be
             // handled.
             EXPECT_EQ(f & 0x40c0, 0x40c0);
             EXPECT_EQ(f & Document::WSC_ApplyOnly, 0);
         }},
        {"only WSC_Dpi or WSC_Guides emits nothing",
         [](WorkSpace& ws, Spy& spy, std::mt19937&) {
             ws.SendWorkSpaceChanges(Document::WSC_Dpi);
             ws.SendWorkSpaceChanges(Document::WSC_Guides);
             ws.SendWorkSpaceChanges(Document::WSC_Dpi | Document::WSC_Guides);
             EXPECT_TRUE(spy.changes.empty());
         }},
        {"BeginTransaction(5 | 0x20) pushes 5 and merges",
         [](WorkSpace& ws, Spy&, std::mt19937& rng) {
             // The first transaction records a step named "Nudge". The second has the same name
             // and asks for merging, so its change goes into that step and the count does not
             // grow.
             ws.BeginTransaction(QStringLiteral("Nudge"), QString(), 5);
             paintLayer(ws, 1, RectT<int>(0, 0, 10, 10), rng);
             ws.Commit();
             const int steps = stepCount(ws);
             ws.BeginTransaction(QStringLiteral("Nudge"), QString(), 5 | Document::BusyMergeRequest);
             // The merge request travels in the same argument as the busy mode: 5 | 0x20 is 37,
             // and the mode that is pushed must be 5 again, without the request bit.
             EXPECT_EQ(ws.BusyMode(), 5);
             paintLayer(ws, 1, RectT<int>(0, 0, 10, 10), rng);
             ws.Commit();
             EXPECT_EQ(stepCount(ws), steps);
             EXPECT_EQ(ws.History().ActualDocument(), ws.Document());
         }},
        {"busy changes are signalled only when the top changes",
         [](WorkSpace& ws, Spy& spy, std::mt19937& rng) {
             // Pushing 0 on an idle work space leaves the visible mode at 0, so nothing is
             // signalled, neither at the begin nor at the commit.
             ws.BeginTransaction(QStringLiteral("Quiet"), QString(), 0);
             ws.Commit();
             EXPECT_EQ(spy.busyChanges, 0);
             ws.BeginTransaction(QStringLiteral("Stroke"), QString(), 6);
             EXPECT_EQ(spy.busyChanges, 1);
             paintLayer(ws, 1, RectT<int>(0, 0, 10, 10), rng);
             ws.Commit();
             EXPECT_EQ(spy.busyChanges, 2);
             ws.Undo();
             // The stroke accounts for two signals, from 0 to 6 and back. The undo adds two more,
             // because it sets a busy mode of its own while it runs and removes it before it
             // returns.
             EXPECT_EQ(spy.busyChanges, 4);
             EXPECT_EQ(ws.BusyMode(), 0);
         }},
        {"Deselect inside a transaction remembers the last active selection",
         [](WorkSpace& ws, Spy&, std::mt19937&) {
             ws.BeginTransaction(QStringLiteral("Deselect"), QString(), 5);
             // The sample document opens with selection 1 active. Clearing it inside a transaction
             // has to remember the id just as the Deselect command does.
             ws.SetActiveSelection(0);
             ws.Commit();
             EXPECT_EQ(ws.ActiveSelectionId(), 0u);
             EXPECT_EQ(ws.LastActiveSelectionId(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The generator starts anew for each case, so adding or reordering cases does not change
        // the bytes that another one paints.
        std::mt19937 rng(3);
        WorkSpace ws;
        openIn(ws, sampleDocument());
        Spy spy(ws);
        c.run(ws, spy, rng);
        EXPECT_FALSE(ws.InTransaction());
    }
}

TEST(WorkSpaceDeathTest, WritableAccessOutsideATransactionEndsTheProgram)
{
    // In this style the test binary is started again for each death check instead of being forked
    // in place. That matters here because a fork would carry over only the calling thread, and a
    // work space uses a worker thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::function<void(WorkSpace&)> calls[] = {
        [](WorkSpace& ws) { ws.rwDocument(); },
        [](WorkSpace& ws) { ws.rwRasterLayerPlane(1, 0); },
        [](WorkSpace& ws) { ws.rwSelectionRaster(1); },
        [](WorkSpace& ws) {
            // The out pointer must exist for the call to compile and run, but it is not expected
            // to be filled: the program has to end first.
            Selection* out = nullptr;
            ws.CreateSelectionRaster(out, true, false);
        },
    };
    for (const auto& call : calls) {
        // The work space is built inside the checked statement, so it lives in the process that is
        // expected to end. The test passes only if that process also prints this message; ending
        // for another reason is a failure.
        EXPECT_DEATH(
            {
                WorkSpace ws;
                openIn(ws, sampleDocument());
                call(ws);
            },
            "Attempt change document outside transaction");
    }
}

// A hotkey during a stroke: nothing of what it asks for may break the open transaction.
TEST(WorkSpaceTest, OverlappingTransactionsKeepTheOuterOne)
{
    std::mt19937 rng(5);
    WorkSpace ws;
    openIn(ws, sampleDocument());
    // A first committed step makes undo possible. That CanUndo is false during the stroke below is
    // therefore due to the open transaction and not to an empty history.
    ws.BeginTransaction(QStringLiteral("First"), QString(), 6);
    paintLayer(ws, 1, RectT<int>(0, 0, 64, 64), rng);
    ws.Commit();
    const shared_ptr<DocumentData> start = ws.Document();
    const int steps = stepCount(ws);

    Spy spy(ws);
    ws.BeginTransaction(QStringLiteral("Stroke"), QString(), 6);
    EXPECT_EQ(spy.busyChanges, 1);
    paintLayer(ws, 1, RectT<int>(64, 0, 128, 64), rng);
    EXPECT_FALSE(ws.CanUndo());
    EXPECT_FALSE(ws.CanRedo());

    // The document after the stroke's first paint. Its pointer must stay the same through all the
    // calls below, which shows that none of them replaced or copied it.
    const shared_ptr<DocumentData> during = ws.Document();
    // The list mixes history moves, opening another document and the selection commands. Each must
    // be refused or absorbed while the stroke is open, and must leave no nested level behind.
    const std::function<void()> hotkeys[] = {
        [&] { ws.Undo(); },
        [&] { ws.Redo(); },
        [&] { openIn(ws, sampleDocument()); },
        [&] { Document::UserCommands::SelectAll(&ws); },
        [&] { Document::UserCommands::Deselect(&ws); },
        [&] { Document::UserCommands::SelectInverse(&ws); },
    };
    for (const auto& hotkey : hotkeys) {
        hotkey();
        EXPECT_EQ(ws.Document(), during);
        EXPECT_TRUE(ws.InTransaction());
        EXPECT_EQ(ws.BusyMode(), 6);
    }

    // A nested begin is counted; its own end closes only the count.
    ws.BeginTransaction(QStringLiteral("Select All"), QString(), 5);
    // The inner begin raises a counter but pushes neither its mode 5 nor its name: the busy mode
    // stays 6, and the recorded step is later called "Stroke".
    EXPECT_EQ(ws.OverlappingTransactions(), 1);
    EXPECT_EQ(ws.BusyMode(), 6);
    paintLayer(ws, 1, RectT<int>(128, 0, 192, 64), rng);
    // Ending the inner level with a rollback does not undo the outer work. The transaction stays
    // open, and no busy signal is sent, since the mode did not change.
    ws.Rollback();
    EXPECT_TRUE(ws.InTransaction());
    EXPECT_EQ(spy.busyChanges, 1);

    ws.Commit();
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(ws.BusyMode(), 0);
    EXPECT_EQ(spy.busyChanges, 2);
    // The paints before and inside the nested begin end up in one step, so one undo has to lead
    // back to the document object from before the stroke.
    EXPECT_EQ(stepCount(ws), steps + 1);
    EXPECT_EQ(stepNames(ws).back(), QStringLiteral("Stroke"));
    // One undo returns to the outer transaction's start.
    ws.Undo();
    EXPECT_EQ(ws.Document(), start);
}

// The opening step is the lower end of the history. An undo there keeps the document but still
// sends a notification, and the redo after it must still find the step that was undone.
TEST(WorkSpaceTest, UndoStopsAtOpen)
{
    std::mt19937 rng(9);
    WorkSpace ws;
    openIn(ws, sampleDocument());
    const shared_ptr<DocumentData> opened = ws.Document();
    ws.BeginTransaction(QStringLiteral("a"), QString(), 5);
    paintLayer(ws, 1, RectT<int>(0, 0, 10, 10), rng);
    ws.Commit();
    const shared_ptr<DocumentData> afterA = ws.Document();
    EXPECT_TRUE(ws.CanUndo());
    Spy spy(ws);
    ws.Undo();
    EXPECT_EQ(ws.Document(), opened);
    ASSERT_EQ(spy.changes.size(), 1u);
    EXPECT_EQ(spy.changes[0] & 0x4010, 0x4010);
    EXPECT_FALSE(ws.CanUndo());
    spy.clear();
    ws.Undo();
    EXPECT_EQ(ws.Document(), opened);
    // The flags tested here differ from those of the successful undo above, so a listener does
    // hear about an undo that had nowhere to go.
    ASSERT_EQ(spy.changes.size(), 1u);
    EXPECT_EQ(spy.changes[0] & 0x4001, 0x4001);
    ws.Redo();
    EXPECT_EQ(ws.Document(), afterA);
    EXPECT_FALSE(ws.CanRedo());
}

// ---------------------------------------------------------------------------------------------
// Undo restores the document byte for byte

struct Step
{
    std::string bytes;
    int position;
};

// One random edit inside an open transaction; returns false when it chose to roll back.
void randomEdit(WorkSpace& ws, std::mt19937& rng)
{
    // The document must be larger than 20 pixels in both directions, as the random position is
    // taken modulo the size less 20. A rectangle is 1 to 90 pixels wide and high and can reach
    // past the document's edge.
    const SizeT<int> size = ws.Document()->GetSize();
    auto randomRect = [&] {
        const int x = int(rng() % unsigned(size.width - 20));
        const int y = int(rng() % unsigned(size.height - 20));
        return RectT<int>(x, y, x + 1 + int(rng() % 90), y + 1 + int(rng() % 90));
    };
    // The ids are collected again for each edit, because an earlier edit may have added a layer
    // and a rollback may have removed one.
    std::vector<unsigned> layerIds;
    for (const auto& child : ws.Document()->RootGroup()->Children())
        layerIds.push_back(child->Id());
    const unsigned layerId = layerIds[rng() % layerIds.size()];
    // Eight equally likely kinds of edit: 0 to 6 have their own case, and 7 falls to the default.
    switch (rng() % 8) {
    case 0:
        paintLayer(ws, layerId, randomRect(), rng);
        break;
    case 1: {
        Layer* layer = ws.rwGetLayer(ws.rwDocument(), layerId, 0).get();
        // The local pointer shares the mask with the layer, and through it with older snapshots.
        // exclusiveData therefore gives a private copy to paint on, and SetMask puts that copy
        // back; painting the shared mask directly would change states already recorded.
        SharedPtr<DataChannel> mask = layer->Mask();
        // A layer without a mask gets one of its raster's size with nothing opaque in it, so this
        // edit also covers the change from no mask to a mask.
        if (!mask)
            mask = maskOf(layer->RasterPlane().size(), RectT<int>());
        paint(mask.exclusiveData(), randomRect(), rng);
        layer->SetMask(mask);
        ws.InvalidateLayer(layerId, ChannelSet{Channel::Mask}, true);
        break;
    }
    case 2: {
        shared_ptr<Layer> added = rasterLayer(0, PointT<int>(int(rng() % 100), int(rng() % 50)), SizeT<int>(80, 60));
        added->SetName(ws.NextLayerName(Document::LayerTypeRaster));
        ws.rwDocument().ExclusiveData()->internalAddLayer(added, 0, layerId, Document::InsertAtReference);
        // The tree has changed in the middle of a transaction. Telling the graph now keeps it in
        // step with the edits that follow, and listeners hear of it at the commit.
        ws.SendWorkSpaceChanges(Document::WSC_TreeChanged | Document::WSC_ApplyOnly);
        break;
    }
    case 3: {
        Layer* layer = ws.rwGetLayer(ws.rwDocument(), layerId, 0).get();
        // The remainder of 9 lies between 0 and 8, so the layer moves by -4 to 4 pixels in each
        // direction. A move by nothing is possible, and the state must then still be restored
        // correctly.
        layer->SetOffset(layer->Offset() + PointT<int>(int(rng() % 9) - 4, int(rng() % 9) - 4));
        ws.SendWorkSpaceChanges(Document::WSC_TreeChanged | Document::WSC_ApplyOnly);
        break;
    }
    case 4: {
        Selection* sel = nullptr;
        // The random last argument decides between continuing with the active selection's pixels
        // and starting with an empty raster, so both paths enter the history.
        DataChannel* raster = ws.CreateSelectionRaster(sel, true, rng() % 2 == 0);
        paint(raster, randomRect(), rng);
        ws.InvalidateSelection(sel->Id(), true);
        break;
    }
    case 5:
        // An active selection is moved by -3 to 3 pixels; otherwise the first one is activated.
        // Reading the front of the list needs at least one selection, which holds because the
        // sample document has one and none of these edits removes one.
        if (ws.ActiveSelectionId() != 0)
            ws.TranslateSelection(ws.ActiveSelectionId(), PointT<int>(int(rng() % 7) - 3, int(rng() % 7) - 3));
        else
            ws.SetActiveSelection(ws.Document()->Selections().front()->Id());
        break;
    case 6:
        // Metadata does not show in the picture, so no notification is sent. Both the document and
        // its section are made exclusive before writing, so that the sections of earlier snapshots
        // keep their old value.
        ws.rwDocument().ExclusiveData()->MetaData_rwGetSection("/STD").ExclusiveData()->SetValue(
            "Artist", QStringLiteral("edit %1").arg(rng() % 1000));
        break;
    default: {
        Layer* layer = ws.rwGetLayer(ws.rwDocument(), layerId, 0).get();
        if (rng() % 2) {
            layer->SetState(layer->State() ^ Document::LayerVisible);
        } else {
            // The combiner may be shared with earlier snapshots, so a copy is changed and then
            // set. The opacity takes values from 0.00 to 0.99.
            shared_ptr<Document::LayerCombiner> combiner(new Document::LayerCombiner(*layer->Combiner()));
            combiner->SetOpacityCoeff(float(rng() % 100) / 100.0f);
            layer->SetCombiner(combiner);
        }
        ws.InvalidateLayerEffects(layerId, -1);
        ws.SendWorkSpaceChanges(Document::WSC_LayerProperties | Document::WSC_TreeRebuild | Document::WSC_ApplyOnly);
        break;
    }
    }
}

// Records the serialized document for each history position while random transactions run, then
// walks down, up and across the history and expects the same bytes at the same position.
TEST(WorkSpaceTest, UndoRestoresEveryCommittedStateByteForByte)
{
    for (unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        WorkSpace ws;
        openIn(ws, sampleDocument());
        // The bytes of each recorded step, by its position in the history.
        std::vector<std::string> byPosition(size_t(stepCount(ws)));
        // Opening has already recorded a step, so the vector is not empty and its last entry
        // belongs to the opened document.
        byPosition.back() = deepCopy(*ws.Document());

        for (int i = 0; i < 24; ++i) {
            // About one transaction in five asks for merging, under one common name. Two of them
            // in a row can join into one step; the others have distinct names.
            const bool merge = rng() % 5 == 0;
            const QString name = merge ? QStringLiteral("Merged") : QStringLiteral("Edit %1").arg(i);
            ws.BeginTransaction(name, QString(), 6 | (merge ? Document::BusyMergeRequest : 0));
            const int edits = 1 + int(rng() % 3);
            for (int e = 0; e < edits; ++e)
                randomEdit(ws, rng);
            // About one transaction in seven is rolled back after its edits. The position has not
            // moved, so the bytes stored for it are what the document must show again.
            if (rng() % 7 == 0) {
                const std::string before = byPosition[size_t(ws.History().ActiveGroup()->position)];
                ws.Rollback();
                ASSERT_EQ(deepCopy(*ws.Document()), before);
                continue;
            }
            ws.Commit();
            // The position is read after the commit, as it depends on the merge. A new step moves
            // on by one and adds an entry, while a merged one stays and overwrites its bytes. The
            // indices are right only as long as the history drops no old step during the run.
            const int position = ws.History().ActiveGroup()->position;
            byPosition.resize(size_t(position) + 1);
            byPosition[size_t(position)] = deepCopy(*ws.Document());
        }

        // Checks two things at the current position: that the data is the recorded one, and that
        // the picture composed along the way matches one composed from scratch. An ASSERT in here
        // leaves the lambda, and the walk goes on.
        auto check = [&](const char* where) {
            const int position = ws.History().ActiveGroup()->position;
            ASSERT_EQ(deepCopy(*ws.Document()), byPosition[size_t(position)]) << where << " at " << position;
            ASSERT_EQ(sameCompositeAsFresh(ws), "") << where << " at " << position;
        };
        while (ws.CanUndo()) {
            ws.Undo();
            check("undo");
        }
        while (ws.CanRedo()) {
            ws.Redo();
            check("redo");
        }
        for (int j = 0; j < 6; ++j) {
            const int target = int(rng() % byPosition.size());
            // Steps that are neither ordinary nor the opening one are not used as targets for a
            // jump.
            if (!ws.History().ActiveGroup()->steps[size_t(target)].IsOrdinary() &&
                ws.History().ActiveGroup()->steps[size_t(target)].kind != UndoRedo::StepOpen)
                continue;
            while (ws.History().ActiveGroup()->position > target && ws.CanUndo())
                ws.Undo();
            while (ws.History().ActiveGroup()->position < target && ws.CanRedo())
                ws.Redo();
            // The check looks up the position really reached and not the target, so it stays right
            // when a walk ends early.
            check("jump");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sharing between undo states

// Tiles of `b` not shared by pointer with `a` (same channel, same index).
int unsharedTiles(const PixelPlane& a, const PixelPlane& b)
{
    // Counts by tile address and not by content. A tile that was rewritten with the same bytes
    // still counts as unshared, since it takes up memory of its own. A channel missing in the
    // first plane counts with all its tiles.
    int n = 0;
    for (Channel c : b.channelSet(DataStorage::FilterAll)) {
        const DataChannel* cb = b.channelReadOnly(c);
        const DataChannel* ca = a.channelReadOnly(c);
        for (int i = 0; i < cb->tileCount(); ++i) {
            DataChannel::TileReadOnly tb(cb, i);
            DataChannel::TileReadOnly ta(ca, i);
            if (!ca || ta.tile() != tb.tile())
                ++n;
        }
    }
    return n;
}

int tilesTouched(const RectT<int>& r)
{
    // Rounds the start down and the end up to whole tiles of 64. A rectangle from x 60 to 130 and
    // y 0 to 64 gives columns 0 to 3 and rows 0 to 1, so three tiles. The coordinates must not be
    // negative, as integer division would round them towards zero.
    const int x0 = r.x0 / 64, y0 = r.y0 / 64, x1 = (r.x1 + 63) / 64, y1 = (r.y1 + 63) / 64;
    return (x1 - x0) * (y1 - y0);
}

TEST(WorkSpaceTest, UndoStatesShareWhatTheyDidNotChange)
{
    struct Case
    {
        const char* what;
        SizeT<int> size;
        int steps;
        // Zero asks for random sides of 1 to 200 pixels; another value is used for both sides of
        // the stroke.
        int strokeSize;
    };
    const Case cases[] = {
        {"small document, random strokes", SizeT<int>(700, 500), 12, 0},
        {"12-megapixel document, 256 x 256 strokes", SizeT<int>(4000, 3000), 25, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(17);
        WorkSpace ws;
        // Allows 25 steps, as many as the longer case has strokes. The total at the end counts the
        // tiles of all strokes, so none of them may have been released on the way.
        ws.SetUndoMaxSize(25);
        shared_ptr<RasterLayer> layer(new RasterLayer);
        layer->SetId(1);
        layer->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(rgba(), DataStorage::TypeU8, c.size, {})));
        layer->SetState(layer->State() | Document::LayerVisible);
        layer->SetBlendChannels(rgba());
        layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
        openIn(ws, documentWith(c.size, {layer}));
        // Tiles are counted for the whole process, so the state after opening is the baseline and
        // only differences are compared.
        const long startTiles = DataStorage::TileDescriptor::liveCount();
        long written = 0;
        for (int i = 0; i < c.steps; ++i) {
            // Keeps the plane from before the stroke alive, both as the state to compare with and
            // so that its tiles are not released while they are counted.
            const SharedPtr<PixelPlane> before = ws.RasterLayerPlane(1);
            const int w = c.strokeSize ? c.strokeSize : 1 + int(rng() % 200);
            const int h = c.strokeSize ? c.strokeSize : 1 + int(rng() % 200);
            const int x = int(rng() % unsigned(c.size.width - w));
            const int y = int(rng() % unsigned(c.size.height - h));
            const RectT<int> rect(x, y, x + w, y + h);
            const long tilesBefore = DataStorage::TileDescriptor::liveCount();
            ws.BeginTransaction(QStringLiteral("Stroke"), QString(), 6);
            PixelPlane* plane = ws.rwRasterLayerPlane(1, 0);
            for (Channel ch : rgba())
                paint(plane->channelReadWrite(ch), rect, rng);
            ws.Commit();
            // All four channels are painted in the same rectangle, hence the factor. A 256 x 256
            // stroke on the tile grid touches 4 x 4 tiles and costs 64; one that lies across the
            // grid in both directions touches 5 x 5 and costs 100.
            const int expected = tilesTouched(rect) * 4;
            EXPECT_EQ(unsharedTiles(*before, *ws.RasterLayerPlane(1)), expected) << i;
            // The first check counts what differs between the two planes, this one what was newly
            // allocated. Being equal, they show that the stroke left no temporary copies behind.
            EXPECT_EQ(DataStorage::TileDescriptor::liveCount() - tilesBefore, expected) << i;
            written += expected;
        }
        // The history holds the strokes' tiles, not a document per step.
        EXPECT_EQ(DataStorage::TileDescriptor::liveCount() - startTiles, written);
    }
}

// With no colour channel worked on, the view keeps the colour channels it showed only while
// they belong to the image's colour space; otherwise (after an image of another space was
// opened) it shows all of the image's colour.
TEST(WorkSpaceTest, VisibleChannelsKeepOnlyChannelsOfTheImagesColourSpace)
{
    using C = Channel;
    const ChannelSet rgb{C::Red, C::Green, C::Blue};
    const ChannelSet gray{C::Gray};
    const ChannelSet cmyk{C::Cyan, C::Magenta, C::Yellow, C::Black};
    const ChannelSet lab{C::L, C::A, C::B};
    struct Case
    {
        const char* name;
        ChannelSet before; // colour channels of the image shown first
        ChannelSet shown;  // of those, the ones the view showed
        ChannelSet image;  // colour channels of the image then shown
        ChannelSet wanted; // the colour channels the view shows of it
    };
    // The red channel shown on an RGB image stays alone on the next RGB image. Cyan does not
    // belong to RGB, so nothing of the old choice is left and all three colours are shown.
    const Case cases[] = {
        {"RGB keeps one of its channels", rgb, {C::Red}, rgb, {C::Red}},
        {"RGB keeps two of its channels", rgb, {C::Green, C::Blue}, rgb, {C::Green, C::Blue}},
        {"RGB keeps all of its channels", rgb, rgb, rgb, rgb},
        {"RGB drops a CMYK channel", cmyk, {C::Cyan}, rgb, rgb},
        {"RGB drops all of CMYK", cmyk, cmyk, rgb, rgb},
        {"RGB drops the gray channel", gray, gray, rgb, rgb},
        {"gray keeps its channel", gray, gray, gray, gray},
        {"gray drops a red channel", rgb, {C::Red}, gray, gray},
        {"CMYK keeps two of its channels", cmyk, {C::Cyan, C::Black}, cmyk, {C::Cyan, C::Black}},
        {"CMYK drops a Lab channel", lab, {C::L}, cmyk, cmyk},
        {"Lab keeps its a channel", lab, {C::A}, lab, {C::A}},
        {"Lab drops the RGB channels", rgb, rgb, lab, lab},
    };
    const SizeT<int> size(100, 80);
    // The channels are taken by value because alpha is added to them here; the table's sets hold
    // colour only.
    const auto imageOf = [&](ChannelSet channels) {
        channels.addChannel(C::Alpha);
        shared_ptr<DocumentData> doc = documentWith(
            size, {rasterLayer(1, PointT<int>(0, 0), size, DataStorage::TypeU8, 1.0f, channels)}, DataStorage::TypeU8,
            channels);
        doc->SetActiveLayers(activeOf(1));
        return doc;
    };
    // The display pyramid is filled in the background, so the test waits until its base level
    // holds exactly the expected colour channels. The level count is checked first, as the pyramid
    // can still be empty.
    const auto shows = [](WorkSpace& ws, const ChannelSet& colour) {
        return waitUntil([&] {
            const DataStorage::DataPyramid& p = ws.SceneGraph().DisplayPyramid();
            return p.levelCount() > 0 && p.level(0).channelSet(DataStorage::FilterColor) == colour;
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkSpace ws;
        openIn(ws, imageOf(c.before));
        ASSERT_TRUE(shows(ws, c.before));
        // Working on a part of the colour channels narrows the view to them once it is normalized.
        // This sets up the choice that the second image either keeps or drops.
        ws.SceneGraph().SetWorkingChannels(c.shown);
        ws.NormalizeVisibleChannels(true);
        // Alpha is visible in addition to the chosen colours, so it is added to the expectation
        // here and again for the second image.
        ChannelSet shown = c.shown;
        shown.addChannel(C::Alpha);
        EXPECT_EQ(ws.VisibleChannels(), shown);

        // Working on the layer's transparency: no colour channel.
        const shared_ptr<DocumentData> next = imageOf(c.image);
        openIn(ws, next);
        ASSERT_TRUE(shows(ws, c.image));
        // The layer has to be made active first, since the working channels are chosen for it.
        // With alpha alone, no working colour channel decides the view, and the normalization has
        // to fall back on what was shown before.
        ws.SceneGraph().SetActiveLayer(next->GetLayer(1).get(), 0);
        ASSERT_TRUE(ws.SceneGraph().SetWorkingChannels(ChannelSet{C::Alpha}));
        ws.NormalizeVisibleChannels(true);
        ChannelSet wanted = c.wanted;
        wanted.addChannel(C::Alpha);
        EXPECT_EQ(ws.VisibleChannels(), wanted);
    }
}

}  // namespace WorkSpaceTestFile
} // namespace
} // namespace Nurvo::Test
