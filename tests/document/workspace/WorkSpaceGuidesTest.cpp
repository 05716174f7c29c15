// Guides kept in the document and the snapping rectangles of its layers, without a window: the
// guide texts as files bring them, a drop's text and undo step through the guide tool's hooks,
// and which layer bounds are targets.
#include "document/model/LayerGroup.h"
#include "document/workspace/GuideToolWS.h"
#include "document/workspace/WorkSpace.h"

#include "document/workspace/WorkSpaceViewTestSupport.h"
#include "document/WorkSpaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nurvo::Test {
namespace {

using DataView::Guideline;
using Document::_InvokeGuides;
using Document::GuideToolWS;
using Document::UndoRedo;


// The marker tells a missing section from a section without this key, which gives an empty string.
QString guideText(const WorkSpace& ws, const char* key)
{
    const auto& section = ws.Document()->MetaData_GetSection("/NURVO");
    return section ? section->GetValue(key).toString() : QStringLiteral("<no section>");
}

TEST(WorkSpaceGuidesTest, GuideTextsKeepTheirFiniteNumbers)
{
    struct Case
    {
        const char* what;
        QVariant text;
        // What has to be read from the text, in its order. For "a;3; ;1x;4e1" the parts "a", " "
        // and "1x" are dropped, which leaves 3 and 40.
        std::vector<double> positions;
    };
    const Case cases[] = {
        {"as written", QStringLiteral("10;20.5;"), {10, 20.5}},
        {"no text", QVariant(), {}},
        {"empty parts", QStringLiteral(";;5;;-7.25"), {5, -7.25}},
        {"words and blanks", QStringLiteral("a;3; ;1x;4e1"), {3, 40}},
        // Qt reads these as numbers; they must not become guides.
        {"non-finite", QStringLiteral("nan;4;inf;-inf;NaN;1e400;-1e999"), {4}},
        {"a number, not a text", QVariant(12.5), {12.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            // The list starts with one guide, so the test sees that new ones are appended and
            // nothing is cleared; this is also why the indices below are shifted by one.
            std::vector<Guideline> list{{1, Qt::Vertical}};
            _InvokeGuides(o, c.text, list);
            // Has to stop the test on a mismatch, since the loop reads list[i + 1] for each
            // expected position.
            ASSERT_EQ(list.size(), c.positions.size() + 1);
            EXPECT_EQ(list[0], (Guideline{1, Qt::Vertical})) << "what was there stays";
            for (std::size_t i = 0; i < c.positions.size(); ++i) {
                EXPECT_EQ(list[i + 1].position, c.positions[i]);
                EXPECT_EQ(list[i + 1].orientation, int(o));
                EXPECT_TRUE(std::isfinite(list[i + 1].position));
            }
        }
    }
}

// The hooks as the guide tool calls them on a drop; the assistant part needs a window.
void drop(GuideToolWS& tool, double position, Qt::Orientation o)
{
    // The order matters: SaveGuideline writes to the document and ends the program when no
    // transaction is open.
    tool.BeginTransaction();
    tool.SaveGuideline(Guideline{position, o});
    tool.Commit();
}

TEST(WorkSpaceGuidesTest, EachDropAppendsItsPositionAsOneStep)
{
    struct Case
    {
        const char* what;
        bool withMetaData;
    };
    for (const Case& c : {Case{"metadata present", true}, Case{"no metadata at all", false}}) {
        SCOPED_TRACE(c.what);
        WorkSpace ws;
        shared_ptr<DocumentData> doc = sampleDocument();
        // Without any metadata, the first drop has to create both the metadata and its section.
        if (!c.withMetaData)
            doc->SetMetaData(shared_ptr<Document::MetaData>());
        openIn(ws, doc);
        // Address of the snapshot that the history keeps for "Open"; it is used at the end to show
        // that the drops wrote to copies.
        const DocumentData* opened = ws.Document().get();
        GuideToolWS& tool = *ws.GuideTool();

        drop(tool, 12.5, Qt::Horizontal);
        EXPECT_EQ(guideText(ws, "GuidelinesHorz"), QStringLiteral("12.5;"));
        drop(tool, 30, Qt::Horizontal);
        EXPECT_EQ(guideText(ws, "GuidelinesHorz"), QStringLiteral("12.5;30;"));
        // Positions come back exactly, large images' half pixels too.
        drop(tool, 0.1, Qt::Vertical);
        drop(tool, 123456.5, Qt::Vertical);
        drop(tool, 250.0 + 1.0 / 3.0, Qt::Vertical);
        const QString vertical = guideText(ws, "GuidelinesVert");
        // The first 13 characters are "0.1;" with 4 and "123456.5;" with 9. The third number has
        // no short decimal form, so it is checked by reading the text back.
        EXPECT_EQ(vertical.left(13), QStringLiteral("0.1;123456.5;"));
        std::vector<Guideline> read;
        _InvokeGuides(Qt::Vertical, vertical, read);
        const std::vector<Guideline> dropped = {
            {0.1, Qt::Vertical}, {123456.5, Qt::Vertical}, {250.0 + 1.0 / 3.0, Qt::Vertical}};
        // Compares the doubles exactly, so the text must carry enough digits to restore 250 + 1/3
        // without loss.
        EXPECT_EQ(read, dropped);
        EXPECT_EQ(guideText(ws, "GuidelinesHorz"), QStringLiteral("12.5;30;"));
        std::vector<QString> names = stepNames(ws);
        // "Open" plus two horizontal and three vertical drops; drops of the same name are not
        // merged into one step.
        ASSERT_EQ(names.size(), 6u);
        EXPECT_EQ(names.front(), QStringLiteral("Open"));
        EXPECT_EQ(std::vector<QString>(names.begin() + 1, names.end()),
                  std::vector<QString>(5, QStringLiteral("New Guidelines")));
        EXPECT_FALSE(ws.InTransaction());
        EXPECT_EQ(ws.BusyMode(), 0);
        // The opened snapshot was copied, not written.
        EXPECT_FALSE(opened->MetaData_GetSection("/NURVO"));

        // Takes back the three vertical drops. The section is still there from the horizontal
        // ones, so the vertical text is empty and not the marker.
        for (int i = 0; i < 3; ++i)
            ws.Undo();
        EXPECT_EQ(guideText(ws, "GuidelinesHorz"), QStringLiteral("12.5;30;"));
        EXPECT_EQ(guideText(ws, "GuidelinesVert"), QString());
        ws.Undo();
        EXPECT_EQ(guideText(ws, "GuidelinesHorz"), QStringLiteral("12.5;"));
    }
}

TEST(WorkSpaceGuidesTest, ADropInsideAnOpenTransactionJoinsIt)
{
    WorkSpace ws;
    openIn(ws, sampleDocument());
    GuideToolWS& tool = *ws.GuideTool();
    // The last argument shows up again as the busy mode, which the drop inside must leave at 6.
    ws.BeginTransaction(QStringLiteral("Rectangular Marquee"), QString(), 6);
    drop(tool, 12.5, Qt::Vertical);
    EXPECT_TRUE(ws.InTransaction()) << "the outer transaction stays open";
    // The tool notes that it joined a foreign transaction only for the length of one drop. A note
    // left behind would make its next transaction count as nested.
    EXPECT_FALSE(tool.InOuterTransaction());
    EXPECT_EQ(ws.BusyMode(), 6);
    // The inner commit records nothing of its own; the guide becomes part of the outer step once
    // that is committed.
    EXPECT_EQ(stepNames(ws).size(), 1u);
    ws.Commit();
    const std::vector<QString> expected = {QStringLiteral("Open"), QStringLiteral("Rectangular Marquee")};
    EXPECT_EQ(stepNames(ws), expected);
    EXPECT_EQ(guideText(ws, "GuidelinesVert"), QStringLiteral("12.5;"));

    // A drop that lands nowhere rolls back only its own transaction.
    ws.BeginTransaction(QStringLiteral("Lasso"), QString(), 6);
    tool.BeginTransaction();
    tool.Rollback();
    EXPECT_TRUE(ws.InTransaction());
    ws.Rollback();
    // With no outer transaction open, the same two calls open and close the tool's own one.
    tool.BeginTransaction();
    tool.Rollback();
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(stepNames(ws), expected);
}

TEST(WorkSpaceGuidesDeathTest, SavingAGuideOutsideATransactionEndsTheProgram)
{
    // The child process starts the test program again instead of going on from a fork of the
    // running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WorkSpace ws;
            openIn(ws, sampleDocument());
            ws.GuideTool()->SaveGuideline(Guideline{3, Qt::Horizontal});
        },
        "Attempt change document outside transaction");
}

// ---------------------------------------------------------------------------------------------
// Snapping rectangles


shared_ptr<Layer> hidden(shared_ptr<Layer> layer)
{
    // Clears the visible bit and leaves the other state bits alone. It changes the layer passed in
    // and returns it, so the call fits inside a layer list.
    layer->SetState(layer->State() & ~Document::LayerVisible);
    return layer;
}

TEST(WorkSpaceGuidesTest, SnapRectanglesAreTheVisibleLayersBounds)
{
    const SizeT<int> size(200, 100);
    const RectT<int> whole(size);
    using Rects = std::vector<RectT<double>>;
    struct Case
    {
        const char* what;
        // A function, so a case builds its layers only when its turn comes, with its name already
        // in the trace.
        std::function<std::vector<shared_ptr<Layer>>()> layers;
        Document::ActiveLayers excluded;
        Rects expected;
    };
    // A single layer that fills the 200 x 100 image adds no target, while two of them each give
    // their rectangle. Transparent edges are cut off: the raster layer spans 10..50 by 0..30, but
    // its target is 13..45 by 2..28.
    const Case cases[] = {
        {"one layer covering exactly the image", [&] { return std::vector<shared_ptr<Layer>>{opaqueLayer(1, whole)}; },
         {}, {}},
        {"two such layers",
         [&] { return std::vector<shared_ptr<Layer>>{opaqueLayer(1, whole), opaqueLayer(2, whole)}; }, {},
         {{0, 0, 200, 100}, {0, 0, 200, 100}}},
        {"one smaller layer, placed", [&] { return std::vector<shared_ptr<Layer>>{opaqueLayer(1, {10, 20, 50, 60})}; },
         {}, {{10, 20, 50, 60}}},
        {"transparent margins do not count",
         [&] { return std::vector<shared_ptr<Layer>>{rasterLayer(1, PointT<int>(10, 0), SizeT<int>(40, 30))}; }, {},
         {{13, 2, 45, 28}}},
        {"a hidden layer",
         [&] {
             return std::vector<shared_ptr<Layer>>{hidden(opaqueLayer(1, {0, 0, 20, 20})),
                                                   opaqueLayer(2, {5, 5, 9, 9})};
         },
         {}, {{5, 5, 9, 9}}},
        {"a hidden group and its children",
         [&] {
             // The children are visible themselves; hiding the group is enough to leave them out.
             return std::vector<shared_ptr<Layer>>{
                 hidden(groupOf(3, {opaqueLayer(1, {0, 0, 20, 20}), opaqueLayer(2, {30, 30, 40, 40})})),
                 opaqueLayer(4, {5, 5, 9, 9})};
         },
         {}, {{5, 5, 9, 9}}},
        {"a visible group's children, in order",
         [&] {
             return std::vector<shared_ptr<Layer>>{
                 groupOf(3, {opaqueLayer(1, {0, 0, 20, 20}), opaqueLayer(2, {30, 30, 40, 40})})};
         },
         {}, {{0, 0, 20, 20}, {30, 30, 40, 40}}},
        {"an excluded group skips its children",
         [&] {
             // Only the group's id 3 is excluded, yet layer 1 inside it gives no rectangle either.
             return std::vector<shared_ptr<Layer>>{groupOf(3, {opaqueLayer(1, {0, 0, 20, 20})}),
                                                   opaqueLayer(2, {30, 30, 40, 40})};
         },
         activeOf(3), {{30, 30, 40, 40}}},
        {"a mask cuts the rectangle",
         [&] {
             shared_ptr<Layer> l = opaqueLayer(1, {10, 10, 110, 60});
             // The mask's opaque part 20,5 to 40,15 is moved by the offset 10,10 to 30,15 to
             // 50,25. That lies inside the layer, so it is the whole result.
             l->SetMask(maskOf(SizeT<int>(100, 50), RectT<int>(20, 5, 40, 15)));
             l->SetMaskOffset(PointT<int>(10, 10));
             return std::vector<shared_ptr<Layer>>{l};
         },
         {}, {{30, 15, 50, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared_ptr<DocumentData> doc = documentWith(size, c.layers());
        // Compares the lists element by element, so the order of the layers counts too.
        EXPECT_EQ(Document::LayersSnapRects(doc.get(), c.excluded), c.expected);
    }
    // A null document is allowed and gives an empty list.
    EXPECT_TRUE(Document::LayersSnapRects(nullptr, {}).empty());
}

} // namespace
} // namespace Nurvo::Test
