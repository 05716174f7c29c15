/*
 * Checks a work space's selection commands, the names it proposes for new objects, document
 * creation, loading, and the thumbnails made afterwards. The tests are mostly tables: a case
 * supplies a document, a fresh WorkSpace opens it, one operation runs, and the result is read back
 * both from the work space and from the snapshot it holds. A Spy, where used, records the change
 * notifications and is attached after opening, so that the opening itself is not counted.
 * Serialized copies of the document taken before a command are compared after undo, which makes an
 * incomplete restore visible even in data that no check names.
 */
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkSpaceCommands.h"

#include "document/WorkSpaceTestSupport.h"

#include "services/app/AppVars.h"
#include "services/app/Locations.h"

#include <QImage>
#include <QSettings>

#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <functional>

namespace Nurvo::Test {
namespace {
namespace WorkSpaceSelectionTestFile {

using Document::UndoRedo;
namespace Commands = Document::UserCommands;

int stepCount(const WorkSpace& ws)
{
    return int(ws.History().ActiveGroup()->steps.size());
}

// A document whose selections are given (id, locked, raster size, offset); the first is active.
shared_ptr<DocumentData> withSelections(const std::vector<std::tuple<unsigned, bool, SizeT<int>, PointT<int>>>& list,
                                        unsigned active)
{
    // The single raster layer covers the whole document, so the 300 x 200 size that later checks
    // expect from a filled or inverted selection is the document's own and not that of a selection
    // raster.
    shared_ptr<DocumentData> doc = documentWith(SizeT<int>(300, 200), {rasterLayer(1, PointT<int>(0, 0), SizeT<int>(300, 200))});
    doc->SetMetaData(shared_ptr<Document::MetaData>(new Document::MetaData));
    for (const auto& [id, locked, size, offset] : list) {
        // The selected rectangle is inset by two pixels from the raster on each side. A 20 x 20
        // raster at (10, 10) is therefore selected from document pixel 12 up to and including 27
        // in both directions; the pixel checks below are built on these edges.
        shared_ptr<Selection> sel = selectionOf(id, size, offset, RectT<int>(2, 2, size.width - 2, size.height - 2));
        sel->SetName(QStringLiteral("Selection %1").arg(id));
        sel->SetLocked(locked);
        sel->InitValidation(doc.get(), false);
        doc->AddSelection(sel, 0, Document::InsertAfterReference);
    }
    // Zero leaves the document without an active selection while the listed ones stay in it;
    // several cases start that way.
    doc->SetActiveSelection(active);
    return doc;
}

// Reads the selection value at a document position, not a raster position. The raster's offset
// goes into the lookup, so a check keeps its coordinates even when a command or the loading moves
// or enlarges the raster.
unsigned char at(const Selection& sel, int x, int y)
{
    return atDocument(denseOf(*sel.Raster()), sel.Offset(), x, y);
}

// Runs a command on its own document and expects either exactly one new history step, which a
// single undo reverses completely, or no trace at all. The two outcomes are told apart by the step
// name in the table.
TEST(WorkSpaceSelectionTest, CommandsAreOneStepEach)
{
    struct Case
    {
        const char* what;
        shared_ptr<DocumentData> doc;
        // A plain function pointer is enough, because the commands take nothing but the work space
        // and read the selection they act on from it.
        void (*command)(WorkSpace*);
        QString step; // empty: no step expected
        std::function<void(WorkSpace&)> check;
    };
    const Case cases[] = {
        {"Select All fills a fresh raster of the document", withSelections({{1, false, {20, 20}, {10, 10}}}, 1),
         Commands::SelectAll, QStringLiteral("Select All"),
         [](WorkSpace& ws) {
             // The selection keeps its id 1 while its raster grows from 20 x 20 to the document's
             // size. Select All therefore refills an unlocked active selection instead of adding
             // another one beside it.
             const Selection& sel = *ws.Document()->GetSelection(ws.ActiveSelectionId(), false);
             EXPECT_EQ(sel.Id(), 1u);
             EXPECT_EQ(sel.Raster()->size(), SizeT<int>(300, 200));
             EXPECT_EQ(sel.OpacityBounds(), RectT<int>(0, 0, 300, 200));
         }},
        {"Select All beside a locked active selection makes a new one",
         withSelections({{1, true, {20, 20}, {10, 10}}}, 1), Commands::SelectAll, QStringLiteral("Select All"),
         [](WorkSpace& ws) {
             // Selection 1 is locked and no other exists, so a second one must be made. It gets
             // the next id and becomes active.
             EXPECT_EQ(ws.ActiveSelectionId(), 2u);
             const Selection& made = *ws.Document()->GetSelection(2, false);
             EXPECT_FALSE(made.IsLocked());
             EXPECT_EQ(made.OpacityBounds(), RectT<int>(0, 0, 300, 200));
             const Selection& locked = *ws.Document()->GetSelection(1, false);
             // Pixel (12, 12) is the first selected one of the locked selection, 10 for the offset
             // plus 2 for the inset, and (5, 5) lies outside its raster. Together they show that
             // the fill went to the new selection and left the locked one as it was.
             EXPECT_EQ(at(locked, 12, 12), 255);
             EXPECT_EQ(at(locked, 5, 5), 0);
         }},
        {"Select All reuses the first unlocked selection",
         withSelections({{1, true, {20, 20}, {10, 10}}, {4, false, {8, 8}, {0, 0}}}, 1), Commands::SelectAll,
         QStringLiteral("Select All"),
         [](WorkSpace& ws) {
             // The active selection 1 is locked, but selection 4 is free. It is filled and made
             // active, and the count stays at two because nothing had to be added.
             EXPECT_EQ(ws.ActiveSelectionId(), 4u);
             EXPECT_EQ(ws.Document()->Selections().size(), 2u);
             EXPECT_EQ(ws.Document()->GetSelection(4, false)->OpacityBounds(), RectT<int>(0, 0, 300, 200));
         }},
        {"Deselect keeps the selection", withSelections({{1, false, {20, 20}, {10, 10}}}, 1), Commands::Deselect,
         QStringLiteral("Deselect"),
         [](WorkSpace& ws) {
             // Deselecting clears the active id but not the selection. The id moves to the last
             // active one, which lets a later operation find the same selection again, as the
             // raster test below does with selection 7.
             EXPECT_EQ(ws.ActiveSelectionId(), 0u);
             EXPECT_EQ(ws.LastActiveSelectionId(), 1u);
             EXPECT_TRUE(ws.Document()->GetSelection(1, false));
         }},
        {"Inverse select of a raster at (10, 10) covers the document",
         withSelections({{1, false, {20, 20}, {10, 10}}}, 1), Commands::SelectInverse,
         QStringLiteral("Inverse select"),
         [](WorkSpace& ws) {
             const Selection& sel = *ws.Document()->GetSelection(1, false);
             // The old raster covered 20 x 20 pixels at (10, 10), but the inverse also selects
             // what lies outside it. The raster therefore has to grow to the document's size and
             // start at the origin.
             EXPECT_EQ(sel.Raster()->size(), SizeT<int>(300, 200));
             EXPECT_EQ(sel.Offset(), PointT<int>(0, 0));
             // The points sit on both sides of each edge. (10, 10) was inside the old raster but
             // in its unselected border, so it turns to 255; (12, 12) and (27, 27) are the first
             // and last selected pixels and turn to 0; (28, 28) is border again. The document's
             // two outer corners show that the inverse reaches its ends.
             for (auto [x, y, v] : std::vector<std::tuple<int, int, int>>{
                      {0, 0, 255}, {9, 9, 255}, {10, 10, 255}, {12, 12, 0}, {27, 27, 0}, {28, 28, 255},
                      {30, 30, 255}, {299, 199, 255}}) {
                 EXPECT_EQ(at(sel, x, y), v) << x << "," << y;
             }
         }},
        {"Inverse select leaves a locked selection alone", withSelections({{1, true, {20, 20}, {10, 10}}}, 1),
         Commands::SelectInverse, QString(),
         [](WorkSpace&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkSpace ws;
        openIn(ws, c.doc);
        const int steps = stepCount(ws);
        // The bytes are taken after opening, because loading may complete and move data. The
        // comparison is then against the state the command really started from.
        const std::string before = deepCopy(*ws.Document());
        Spy spy(ws);
        c.command(&ws);
        EXPECT_FALSE(ws.InTransaction());
        // A case without a step name must leave no trace: same step count, no notification, same
        // bytes. Its check function is not called in this branch and can stay empty.
        if (c.step.isEmpty()) {
            EXPECT_EQ(stepCount(ws), steps);
            EXPECT_TRUE(spy.changes.empty());
            EXPECT_EQ(deepCopy(*ws.Document()), before);
        } else {
            // This has to be an ASSERT, since the next line reads the name of the newest step.
            // Without a new step it would compare the name of an older one.
            ASSERT_EQ(stepCount(ws), steps + 1);
            EXPECT_EQ(ws.History().ActiveGroup()->steps.back().name, c.step);
            EXPECT_EQ(ws.BusyMode(), 0);
            c.check(ws);
            // A single undo must be enough to get back to the starting bytes. A command that split
            // its work over two steps would already have failed the count above.
            ws.Undo();
            EXPECT_EQ(deepCopy(*ws.Document()), before);
        }
    }
}

// Walks of the history over select and deselect steps: each position shows the selection state
// its step recorded, in the work space and in the snapshot; a Deselect step records none.
TEST(WorkSpaceSelectionTest, UndoAndRedoOverDeselectRestoreTheRecordedSelection)
{
    // A walk is written as a list of operations, so that the same loop can run different orders of
    // select, deselect, undo and redo over one kind of document.
    enum Op { Select, Deselect, Undo, Redo };
    struct Case
    {
        const char* what;
        unsigned startActive; // the document's selection 1 active at the start, or none
        std::vector<Op> ops;
        unsigned active; // expected active selection after the walk (0: none)
    };
    // The expected id is found by following the history. For select all, deselect, undo twice,
    // redo once, starting without an active selection, the active id goes 1, 0, 1, 0, 1. For
    // deselect, select all, undo twice, redo, starting with selection 1, it goes 0, 1, 0, 1, 0.
    const Case cases[] = {
        {"deselect, undo brings the selection back", 1, {Deselect, Undo}, 1},
        {"deselect, undo, redo removes it again", 1, {Deselect, Undo, Redo}, 0},
        {"deselect, undo, redo, undo", 1, {Deselect, Undo, Redo, Undo}, 1},
        {"select all, deselect, undo, redo", 0, {Select, Deselect, Undo, Redo}, 0},
        {"select all, deselect, undo twice: nothing was selected at the start", 0, {Select, Deselect, Undo, Undo}, 0},
        {"select all, deselect, undo twice, redo twice", 0, {Select, Deselect, Undo, Undo, Redo, Redo}, 0},
        {"select all, deselect, undo twice, redo once", 0, {Select, Deselect, Undo, Undo, Redo}, 1},
        {"deselect, select all, undo twice, redo", 1, {Deselect, Select, Undo, Undo, Redo}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkSpace ws;
        openIn(ws, withSelections({{1, false, {20, 20}, {10, 10}}}, c.startActive));
        for (Op op : c.ops) {
            switch (op) {
            case Select:
                Commands::SelectAll(&ws);
                break;
            case Deselect:
                Commands::Deselect(&ws);
                break;
            case Undo:
                // The walk stops here if there is nothing to undo. An undo at the opening step
                // leaves the document in place, so a walk that expects 0 could otherwise pass
                // without having moved.
                ASSERT_TRUE(ws.CanUndo());
                ws.Undo();
                break;
            case Redo:
                ASSERT_TRUE(ws.CanRedo());
                ws.Redo();
                break;
            }
        }
        // The id is held in two places, by the work space and by the snapshot it shows. After an
        // undo or redo both have to agree, or the next command would work on a different selection
        // from the one the document records.
        EXPECT_EQ(ws.ActiveSelectionId(), c.active);
        EXPECT_EQ(ws.Document()->ActiveSelectionId(), c.active);
        // The selection itself stays in the document whatever is active.
        EXPECT_TRUE(ws.Document()->GetSelection(1, false));
    }
}

// Follows the choice CreateSelectionRaster makes between reusing, copying and adding a selection.
// The table varies which selections are locked, which one is or was active, and whether the caller
// asks to continue with the active one's pixels.
TEST(WorkSpaceSelectionTest, CreateSelectionRasterChoosesTheSelection)
{
    struct Case
    {
        const char* what;
        shared_ptr<DocumentData> doc;
        // Runs inside the open transaction, just before the call under test. An empty function
        // means that the document is used as it was opened.
        std::function<void(WorkSpace&)> before;
        bool reuseActive;
        unsigned expectedId;
        bool keepsPixels; // the raster still holds the old pixels
        QString name;
    };
    // With reuse, the active selection's pixels are continued, in a copy if it is locked. Without
    // reuse, the last active selection goes before the first unlocked one: 7 is taken although 3
    // is unlocked and listed earlier. If no unlocked selection is left, a new one is added whose
    // name follows the highest number, so "Selection 1" leads to "Selection 2".
    const Case cases[] = {
        {"a locked active selection with reuse gives an unlocked copy",
         withSelections({{1, true, {20, 20}, {64, 0}}}, 1), nullptr, true, 2, true, QStringLiteral("Selection 2")},
        {"a locked active selection without reuse takes the first unlocked one",
         withSelections({{1, true, {20, 20}, {0, 0}}, {3, false, {8, 8}, {0, 0}}}, 1), nullptr, false, 3, false,
         QStringLiteral("Selection 3")},
        {"all locked without reuse: a new selection", withSelections({{1, true, {20, 20}, {0, 0}}}, 1), nullptr,
         false, 2, false, QStringLiteral("Selection 2")},
        {"no selection: Selection 1 of the document size", withSelections({}, 0), nullptr, false, 1, false,
         QStringLiteral("Selection 1")},
        {"the last active selection gets a fresh raster",
         withSelections({{3, false, {20, 20}, {0, 0}}, {7, false, {20, 20}, {64, 64}}}, 7),
         [](WorkSpace& ws) { ws.SetActiveSelection(0); }, false, 7, false, QStringLiteral("Selection 7")},
        {"the active unlocked selection with reuse keeps its pixels",
         withSelections({{1, false, {20, 20}, {0, 0}}}, 1), nullptr, true, 1, true, QStringLiteral("Selection 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkSpace ws;
        openIn(ws, c.doc);
        // The call needs an open transaction, because it hands out a raster for writing. The
        // transaction also keeps the opened snapshot in the history, which the comparison with the
        // old selections relies on.
        ws.BeginTransaction(QStringLiteral("Lasso"), QString(), 6);
        if (c.before)
            c.before(ws);
        // Holding shared pointers keeps the old selections alive. Their addresses cannot be given
        // to a new object, so comparing pointers at the end of the loop really proves that the
        // result is a different object.
        const std::vector<shared_ptr<Selection>> old = ws.Document()->Selections();
        Selection* out = nullptr;
        DataChannel* raster = ws.CreateSelectionRaster(out, true, c.reuseActive);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(raster, nullptr);
        EXPECT_EQ(out->Id(), c.expectedId);
        EXPECT_EQ(out->Name(), c.name);
        EXPECT_FALSE(out->IsLocked());
        EXPECT_EQ(ws.ActiveSelectionId(), c.expectedId);
        // The returned raster must be the one the selection itself holds. If it were a separate
        // copy, what a caller painted into it would not reach the document.
        EXPECT_EQ(raster, out->Raster().get());
        if (c.keepsPixels) {
            // The source's pixels, wherever its validated raster lies.
            const Selection& source = *old.front();
            const PointT<int> o = source.Offset();
            // Bounds are relative to their raster, so both sides are moved into document
            // coordinates before they are compared. For the locked 20 x 20 selection at (64, 0),
            // the content runs from (66, 2) to just before (82, 18), whatever offset the copy's
            // raster has.
            const RectT<int> content = source.OpacityBounds().translated(o.x, o.y);
            // With empty bounds the pixel read below would test an arbitrary point, so the case
            // stops here instead.
            ASSERT_FALSE(content.isEmpty());
            EXPECT_EQ(out->OpacityBounds().translated(out->Offset().x, out->Offset().y), content);
            EXPECT_EQ(at(*out, content.x0, content.y0), 255);
        } else {
            // Without the old pixels the raster has the document's size and nothing selected in
            // it. Its empty bounds are the zero rectangle and not some rectangle of zero width
            // elsewhere.
            EXPECT_EQ(raster->size(), SizeT<int>(300, 200));
            EXPECT_EQ(out->OpacityBounds(), RectT<int>(0, 0, 0, 0));
        }
        // The snapshots the history holds are untouched.
        for (const auto& sel : old)
            EXPECT_NE(sel.get(), out);
        ws.Commit();
        EXPECT_EQ(ws.Document()->ActiveSelectionId(), c.expectedId);
    }
}

// Changing the active selection needs no transaction, unlike writing pixels. It is reported at
// once, it ends the match with the saved snapshot, and repeating the same id does nothing.
TEST(WorkSpaceSelectionTest, ActiveSelectionOutsideATransaction)
{
    WorkSpace ws;
    Document::snapshots_t list;
    // Selection 1 exists but is not active, so that activating it is a real change.
    list.list.push_back({withSelections({{1, false, {20, 20}, {0, 0}}}, 0), QString()});
    // The last argument marks the loaded document as the saved one; the loading test further down
    // passes false and gets no saved snapshot.
    ws.SetDocuments(list, QStringLiteral("saved"), true);
    EXPECT_EQ(ws.SavedSnapshot(), ws.Document().get());
    Spy spy(ws);
    ws.SetActiveSelection(1);
    ASSERT_EQ(spy.changes.size(), 1u);
    // The mask asks for these bits to be present and lets others accompany them, so an additional
    // flag in the notification does not fail the test.
    EXPECT_EQ(spy.changes[0] & 0x120600, 0x120600);
    EXPECT_EQ(ws.SavedSnapshot(), nullptr);
    EXPECT_EQ(ws.ActiveSelectionId(), 1u);
    // The id is already active. The count staying at one shows that an unchanged id is recognized
    // before anything is sent.
    ws.SetActiveSelection(1);
    EXPECT_EQ(spy.changes.size(), 1u);
}

// Shows which cached bounds a change of channels makes stale: alpha affects the layer's opacity
// bounds, the mask channel affects the mask bounds, and plain colour affects neither.
TEST(WorkSpaceSelectionTest, InvalidateLayerMarksBoundsByChannel)
{
    struct Case
    {
        ChannelSet channels;
        bool layerStale;
        bool maskStale;
    };
    const Case cases[] = {
        {ChannelSet{Channel::Red, Channel::Green, Channel::Blue}, false, false},
        {ChannelSet{Channel::Red, Channel::Alpha}, true, false},
        {ChannelSet{Channel::Mask}, false, true},
    };
    for (const Case& c : cases) {
        WorkSpace ws;
        openIn(ws, sampleDocument());
        const Layer* layer = ws.Document()->GetLayer(2).get();
        // Both bounds are requested first and their results dropped, so that a flag found later
        // comes from InvalidateLayer. The colour case expects both flags clear and would fail if
        // one were still set from opening.
        layer->OpacityBounds();
        layer->MaskOpacityBounds();
        ws.InvalidateLayer(2, c.channels, true);
        // The state is read through the pointer taken before the call. The flags are thus set on
        // the existing layer object, without a transaction and without a copy of the layer.
        EXPECT_EQ(bool(layer->State() & Document::LayerBoundsStale), c.layerStale);
        EXPECT_EQ(bool(layer->State() & Document::LayerMaskBoundsStale), c.maskStale);
    }
}

// Covers how the next free number is found from existing names: the number must follow the prefix,
// text after it is ignored, and layers, groups and selections are counted apart.
TEST(WorkSpaceSelectionTest, NamesContinueAfterTheHighestNumber)
{
    struct Case
    {
        std::vector<QString> layers;
        std::vector<QString> selections;
        QString nextLayer;
        QString nextGroup;
        QString nextSelection;
    };
    const QString max = QString::number(INT_MAX);
    // "Layer 5 copy" counts as 5 and gives 6, while "Layer 3 copy 2" counts as 3 and not 2. A
    // leading space does not hide " Selection 4". At INT_MAX the number stays where it is instead
    // of overflowing, so the proposed name repeats an existing one. A number too large for an int
    // and a negative one are ignored, which restarts at 1.
    const Case cases[] = {
        {{"Layer 2", "Layer 5 copy", "Background"}, {}, "Layer 6", "Group 1", "Selection 1"},
        {{"Layer 3 copy 2"}, {" Selection 4", "Selection x"}, "Layer 4", "Group 1", "Selection 5"},
        {{"Layer " + max}, {"Selection " + max}, "Layer " + max, "Group 1", "Selection " + max},
        {{"Layer 99999999999"}, {"Selection -3"}, "Layer 1", "Group 1", "Selection 1"},
    };
    for (const Case& c : cases) {
        std::vector<shared_ptr<Layer>> layers;
        unsigned id = 1;
        for (const QString& name : c.layers) {
            shared_ptr<RasterLayer> layer = rasterLayer(id++, PointT<int>(0, 0), SizeT<int>(10, 10));
            layer->SetName(name);
            layers.push_back(layer);
        }
        shared_ptr<DocumentData> doc = documentWith(SizeT<int>(50, 50), layers);
        for (const QString& name : c.selections) {
            shared_ptr<Selection> sel = selectionOf(0, SizeT<int>(4, 4), PointT<int>(0, 0), RectT<int>(0, 0, 2, 2));
            sel->SetName(name);
            doc->AddSelection(sel, 0, Document::InsertAfterReference);
        }
        WorkSpace ws;
        openIn(ws, doc);
        EXPECT_EQ(ws.NextLayerName(Document::LayerTypeRaster), c.nextLayer);
        EXPECT_EQ(ws.NextLayerName(Document::LayerTypeGroup), c.nextGroup);
        EXPECT_EQ(ws.NextSelectionName(), c.nextSelection);
    }
}

// ---------------------------------------------------------------------------------------------
// New documents

TEST(WorkSpaceSelectionTest, CreateDocumentFromAPlane)
{
    // The resolution comes from three places in order: a value given by the caller, the stored
    // setting, then 72. A dpi of -1 means that the caller gave none, and an invalid QVariant that
    // no setting is stored.
    struct Case
    {
        const char* what;
        QVariant screenResolution; // invalid: no setting
        QString author;
        QString copyright;
        int dpi;
        int expectedDpi;
    };
    const Case cases[] = {
        {"no settings", QVariant(), QString(), QString(), -1, 72},
        {"resolution from the settings", 96, QStringLiteral("Ann Example"), QStringLiteral("(c) Ann"), -1, 96},
        {"resolution given", 96, QString(), QStringLiteral("(c)"), 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The test run's own HOME and XDG folders hold this store.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, AppVars::companyName(),
                            AppVars::applicationName());
            // The store outlives a single case, so it is emptied first. Otherwise the resolution
            // written by one case would still be there for another that expects none.
            store.clear();
            if (c.screenResolution.isValid())
                store.setValue(QStringLiteral("Units/ScreenResolution"), c.screenResolution);
            store.setValue(QStringLiteral("UserInfo/Author"), c.author);
            store.setValue(QStringLiteral("UserInfo/Copyright"), c.copyright);
            // The values are written out before CreateDocument runs, since it may read them
            // through a QSettings object of its own.
            store.sync();
        }
        Document::snapshots_t list;
        // The list starts with an unrelated document to show that CreateDocument replaces the
        // contents: afterwards there is one entry, and it has no name.
        list.list.push_back({documentOf(1, 1), QStringLiteral("old")});
        // The plane has colour channels but no alpha. The document is still expected to have RGBA,
        // so creation has to add an alpha channel, checked below as 130 x 70 = 9100 bytes of 255.
        SharedPtr<PixelPlane> plane =
            patternPlane(ChannelSet{Channel::Red, Channel::Green, Channel::Blue}, DataStorage::TypeU8,
                         SizeT<int>(130, 70), RectT<int>(0, 0, 130, 70));
        QImage thumbnail(16, 8, QImage::Format_ARGB32);
        thumbnail.fill(Qt::red);
        Layer* layer = Commands::CreateDocument(list, Document::LayerTypeRaster, plane, thumbnail, c.dpi);
        ASSERT_EQ(list.list.size(), 1u);
        const DocumentData& doc = *list.list[0].document;
        EXPECT_TRUE(list.list[0].name.isEmpty());
        EXPECT_EQ(doc.GetChannelSet(), rgba());
        EXPECT_EQ(doc.GetSize(), SizeT<int>(130, 70));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Name(), QStringLiteral("Layer 1"));
        // The returned pointer is the layer inside the new document and not a copy. It stays valid
        // because the list owns the document.
        EXPECT_EQ(doc.GetLayer(layer->Id()).get(), layer);
        EXPECT_EQ(doc.GetActiveLayers().ids, std::vector<unsigned>{layer->Id()});
        const DataChannel* alpha = layer->RasterPlane().channelReadOnly(Channel::Alpha);
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(readAll(*alpha), std::vector<unsigned char>(130 * 70, 255));
        const auto& section = doc.MetaData_GetSection("/STD");
        ASSERT_TRUE(section);
        EXPECT_EQ(section->GetValue("XResolution").toInt(), c.expectedDpi);
        EXPECT_EQ(section->GetValue("YResolution").toInt(), c.expectedDpi);
        EXPECT_EQ(section->GetValue("ResolutionUnit").toInt(), 2);
        EXPECT_TRUE(section->GetValue("CreationDate").toDateTime().isValid());
        // A missing author falls back to the name of the system's user. That name can be empty
        // too, and then the entry must be absent instead of present with nothing in it.
        const QString author = c.author.isEmpty() ? Locations::getRealUserName() : c.author;
        EXPECT_EQ(section->IsExistValue("Author"), !author.isEmpty());
        EXPECT_EQ(section->GetValue("Author").toString(), author);
        EXPECT_EQ(section->IsExistValue("Copyright"), !c.copyright.isEmpty());
        QImage stored;
        // The one thumbnail passed in serves both the root group and the layer.
        EXPECT_TRUE(doc.RootGroup()->GetThumbnail(stored, false, -1));
        EXPECT_TRUE(layer->GetThumbnail(stored, false, -1));
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

TEST(WorkSpaceSelectionTest, LoadingValidatesAndNamesSnapshots)
{
    WorkSpace ws;
    openIn(ws, sampleDocument());
    Spy spy(ws);

    // An empty list after a document: nothing open, nothing sent.
    ws.SetDocuments(Document::snapshots_t(), QStringLiteral("none"), false);
    EXPECT_TRUE(ws.Document().isNull());
    EXPECT_TRUE(spy.changes.empty());
    EXPECT_FALSE(ws.CanUndo());

    // Three snapshots: the first named, the others unnamed; one without profile and metadata,
    // with an unnamed layer and a selection whose raster is off the 64 grid.
    auto bare = [](const QString& layerName) {
        shared_ptr<RasterLayer> layer = rasterLayer(1, PointT<int>(0, 0), SizeT<int>(100, 80));
        layer->SetName(layerName);
        shared_ptr<DocumentData> doc = documentWith(SizeT<int>(100, 80), {layer});
        // The raster starts at (13, 7) and its first 5 x 5 pixels are selected. Document pixel
        // (13, 7) is thus selected, and it must still be so after loading has moved the raster's
        // origin.
        shared_ptr<Selection> sel = selectionOf(0, SizeT<int>(10, 10), PointT<int>(13, 7), RectT<int>(0, 0, 5, 5));
        doc->AddSelection(sel, 0, Document::InsertAtReference);
        return doc;
    };
    Document::snapshots_t list;
    list.list.push_back({bare(QStringLiteral("Layer 3")), QStringLiteral("Version 2")});
    list.list.push_back({bare(QString()), QString()});
    list.list.push_back({bare(QString()), QString()});
    // Keeps the addresses of the documents as handed over, to look at them again after loading.
    // The list stays alive until the end of the test and keeps the pointers valid.
    const std::vector<const DocumentData*> given = {list.list[0].document.get(), list.list[1].document.get(),
                                                    list.list[2].document.get()};
    ws.SetDocuments(list, QStringLiteral("three"), false);

    // Three snapshots arrive as one notification, sent for the load as a whole.
    ASSERT_EQ(spy.changes.size(), 1u);
    EXPECT_EQ(spy.changes[0] & 0x4015, 0x4015);
    EXPECT_EQ(ws.DocumentName(), QStringLiteral("three"));
    EXPECT_EQ(ws.SavedSnapshot(), nullptr);
    const auto& steps = ws.History().ActiveGroup()->steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].name, QStringLiteral("Version 2"));
    EXPECT_NE(steps[1].name, QString());
    // Only the ending of the generated name is checked; the text in front of the number is left
    // open. The last snapshot, also given without a name, becomes the "Open" step.
    EXPECT_TRUE(steps[1].name.endsWith(QLatin1String(" 3"))) << steps[1].name.toStdString();
    EXPECT_EQ(steps[2].name, QStringLiteral("Open"));
    for (size_t i = 0; i < steps.size(); ++i) {
        const DocumentData& doc = *steps[i].snapshot;
        EXPECT_TRUE(doc.GetProfile()) << i;
        EXPECT_TRUE(doc.GetMetaData()) << i;
        // The caller's snapshots were not written.
        EXPECT_FALSE(given[i]->GetMetaData()) << i;
        const Layer* layer = doc.RootGroup()->Children()[0].get();
        EXPECT_FALSE(layer->Name().isEmpty()) << i;
        const Selection& sel = *doc.Selections()[0];
        // The origin must be a multiple of 64 in both directions, and the pixel check two lines on
        // proves that the content kept its place while the raster around it changed.
        EXPECT_EQ(sel.Offset().x % 64, 0) << i;
        EXPECT_EQ(sel.Offset().y % 64, 0) << i;
        EXPECT_EQ(at(sel, 13, 7), 255) << i;
    }
    EXPECT_EQ(steps[1].snapshot->RootGroup()->Children()[0]->Name(), QStringLiteral("Layer 1"));
    // The last snapshot of the list is the one shown. The earlier ones are in the history, yet
    // undo does not lead back to them, because it stops at the opening step.
    EXPECT_EQ(ws.Document(), steps[2].snapshot);
    EXPECT_FALSE(ws.CanUndo());
}

// After loading, the missing thumbnails are made on the worker once the scene graph validated,
// each stored with the tag of its snapshot and object.
TEST(WorkSpaceSelectionTest, LoadingMakesTheMissingThumbnails)
{
    WorkSpace ws;
    std::vector<std::pair<int, int>> ready;
    QObject::connect(&ws, &WorkSpace::ThumbnailReady, [&](int type, int id) { ready.emplace_back(type, id); });
    shared_ptr<DocumentData> doc = sampleDocument();
    // A layer without mask asked for its mask thumbnail answers at once.
    ws.SceneGraph().GenLayersThumbnail(doc.get(), 1, -4);
    openIn(ws, doc);
    // These two calls stand in for the scene graph's own messages and must come in this order
    // after opening, since the thumbnails are requested only once the graph reports that it has
    // validated the document.
    ws.SG_DataPyramid(Document::SGValidateFull);
    ws.SG_Validated(ws.Document().get());
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}};
    // The pairs arrive from the worker in no fixed order, so the test waits for the number of them
    // and then searches for each one. The count includes the immediate answer for the layer
    // without a mask.
    ASSERT_TRUE(waitUntil([&] { return ready.size() >= expected.size(); }));
    const DocumentData& shown = *ws.Document();
    QImage image;
    for (const auto& [type, id] : expected) {
        SCOPED_TRACE(std::to_string(type) + ":" + std::to_string(id));
        EXPECT_NE(std::find(ready.begin(), ready.end(), std::make_pair(type, id)), ready.end());
        if (type == Document::ThumbnailMask && id == 1)
            continue; // no mask: answered without an image
        if (type == Document::ThumbnailSelection) {
            const Selection* sel = shown.GetSelection(unsigned(id), false).get();
            ASSERT_TRUE(sel->GetThumbnail(image, -1));
            // The tag ties the image to this snapshot and this object. A thumbnail made for
            // another state would carry a different tag and fail here, even if it looked the same.
            EXPECT_EQ(image.text(QStringLiteral("Thumbnail")), Document::genThumbnailTag(&shown, sel));
        } else {
            const Layer* layer = id == 0 ? shown.RootGroup().get() : shown.GetLayer(unsigned(id)).get();
            ASSERT_TRUE(layer->GetThumbnail(image, type == Document::ThumbnailMask, -1));
            EXPECT_EQ(image.text(QStringLiteral("Thumbnail")), Document::genThumbnailTag(&shown, layer));
        }
        EXPECT_FALSE(image.isNull());
    }
    // Once the thumbnails are delivered, this flag may no longer be pending, or the same work
    // would be left waiting.
    EXPECT_EQ(ws.DeferredFlags() & 0x10, 0);
}

}  // namespace WorkSpaceSelectionTestFile
} // namespace
} // namespace Nurvo::Test
