// Text and shapes layers inside documents: composed by the scene graph, edited in work-space
// transactions, and left out of image thumbnails where the kind has none.
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkSpaceCommands.h"

#include "document/WorkSpaceTestSupport.h"

#include <QFont>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace Nurvo::Test {
namespace {
namespace ShapesDocumentTestFile {

using Document::ShapesLayer;
using Document::Shape_Elements;
using Document::TextLayer;

// Builds a ready-drawn text layer: the holder is filled and rendered first and handed to the layer
// afterwards, so the layer owns a finished plane before any document sees it.
shared_ptr<TextLayer> textLayer(unsigned id, PointT<int> offset)
{
    TextLayer::DataHolderPtr holder(new TextLayer::sDataHolder);
    // The plane starts at 0 x 0 and carries only its channels and sample type; the render below
    // has to give it a size.
    holder->plane = PixelPlane(rgba(), DataStorage::TypeU8, SizeT<int>(0, 0), {});
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, not points, keeps the text independent of the screen's resolution.
    font.setPixelSize(28);
    holder->text->setDefaultFont(font);
    holder->text->setPlainText(QStringLiteral("Text layer\nover shapes"));
    holder->angle = 12;
    QAbstractTextDocumentLayout::PaintContext context;
    holder->UpdateRasterPlane({}, {}, context, nullptr);
    shared_ptr<TextLayer> layer(new TextLayer);
    layer->SetId(id);
    layer->SetDataHolder(holder);
    layer->SetOffset(offset);
    // The flag is OR-ed in so that the other state bits of a new layer survive.
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 0.8f));
    return layer;
}

// The triangle stands on its base and is closed by repeating the start point: triangle(10, 10, 60)
// goes (10, 70), (40, 10), (70, 70) and back to (10, 70).
Document::Shapes::PathHolder triangle(double x0, double y0, double size)
{
    Document::Shapes::PathHolder path(new Shape_Elements);
    path->moveTo(x0, y0 + size);
    path->elements.push_back({x0 + size / 2, y0, Shape_Elements::LineTo});
    path->elements.push_back({x0 + size, y0 + size, Shape_Elements::LineTo});
    path->elements.push_back({x0, y0 + size, Shape_Elements::LineTo});
    // The lines were pushed straight into the element vector, so the bounds box has to be marked
    // stale by hand.
    path->SetDirtyBoundsBox(true);
    return path;
}

// Like textLayer, but the order is stricter: pen parameters, holder, anchoring, offset, render.
// Each step reads what the one before it set.
shared_ptr<ShapesLayer> shapesLayer(unsigned id, PointT<int> offset, Buffers& buffers)
{
    ShapesLayer::DataHolderPtr holder(new ShapesLayer::sDataHolder);
    holder->plane = PixelPlane(rgba(), DataStorage::TypeU8, SizeT<int>(0, 0), {});
    holder->shapes->shapes.push_back(triangle(0, 0, 120));
    holder->params.fillColor = QColor(20, 160, 90, 200);
    holder->params.penMode = 1;
    holder->params.penWidth = 5;
    holder->params.joinStyle = 128;
    holder->params.penColor = QColor(250, 200, 0);
    shared_ptr<ShapesLayer> layer(new ShapesLayer);
    layer->SetId(id);
    layer->SetDataHolder(holder);
    // Moves the shapes to the stroke margin, which depends on the pen's width and join, so the
    // parameters above must be final by now.
    Document::UpdateShapeLayerOffset(holder.get(), layer.get(), layer->GetXForm(buffers, true), buffers);
    // Replaces the offset left by the anchoring with the place the test asks for. It precedes the
    // render, which is given the same offset.
    layer->SetOffset(offset);
    holder->UpdateRasterPlane({}, SizeT<int>(300, 200), offset, buffers, nullptr);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Multiply, 1.0f));
    return layer;
}

// A raster layer holding the same plane, place and blending as `layer`.
shared_ptr<RasterLayer> rasterTwin(const Layer& layer)
{
    shared_ptr<RasterLayer> twin(new RasterLayer);
    twin->SetId(layer.Id());
    twin->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(layer.RasterPlane())));
    twin->SetOffset(layer.Offset());
    twin->SetState(layer.State());
    twin->SetBlendChannels(layer.BlendChannels());
    twin->SetCombiner(layer.Combiner());
    return twin;
}

// The tree must be built before it is validated. The result is a reference into the graph's own
// cache, so the graph has to outlive it; that is why the test below keeps a separate graph for
// each composite it compares.
const PixelPlane& composed(cSceneGraph& graph, const shared_ptr<DocumentData>& doc)
{
    graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
    graph.Validate(Document::SGValidateFull);
    return graph.CompositeCache().levels()[0].plane();
}

// A raster layer with the same pixels, offset, channels and combiner is the yardstick: if text and
// shapes layers compose by their planes alone, swapping them for such twins changes nothing.
TEST(ShapesDocumentTest, TextAndShapesComposeLikeRasterLayersWithTheirPlanes)
{
    Buffers buffers;
    const SizeT<int> size(300, 200);
    shared_ptr<TextLayer> text = textLayer(3, PointT<int>(30, 70));
    shared_ptr<ShapesLayer> shapes = shapesLayer(2, PointT<int>(90, 20), buffers);
    shared_ptr<RasterLayer> background = rasterLayer(1, PointT<int>(0, 0), size);
    shared_ptr<DocumentData> doc = documentWith(size, {text, shapes, background});
    // Both documents share the one background object, so a difference can only come from the two
    // swapped layers.
    shared_ptr<DocumentData> twins = documentWith(size, {rasterTwin(*text), rasterTwin(*shapes), background});

    cSceneGraph graph;
    cSceneGraph reference;
    const PixelPlane& got = composed(graph, doc);
    EXPECT_EQ(samePlane(got, composed(reference, twins)), "");
    // The layers did show: the composite differs from the background alone.
    cSceneGraph plain;
    EXPECT_NE(samePlane(got, composed(plain, documentWith(size, {background}))), "");
}

// Walks a document through three states (empty, one shape, two shapes), keeps a deep copy of each,
// and then expects undo and redo to land on exactly those bytes.
TEST(ShapesDocumentTest, ShapesLayerEditsUndoAndRedoByteForByte)
{
    Document::snapshots_t list;
    SharedPtr<PixelPlane> plane = patternPlane(rgba(), DataStorage::TypeU8, SizeT<int>(200, 150),
                                               RectT<int>(0, 0, 200, 150));
    Layer* created = Document::UserCommands::CreateDocument(list, Document::LayerTypeShapes, plane, QImage(), 72);
    ASSERT_NE(created, nullptr);
    // Has to hold before the static_cast below, which checks nothing at run time.
    ASSERT_EQ(created->LayerType(), Document::LayerTypeShapes);
    EXPECT_EQ(created->Name(), QStringLiteral("Layer 1"));
    EXPECT_TRUE(static_cast<ShapesLayer*>(created)->DataHolder()->shapes->shapes.empty());
    // Later lookups go by id in whichever document is current, so the pointer is not needed after
    // this.
    const unsigned id = created->Id();

    WorkSpace ws;
    ws.SetDocuments(list, QStringLiteral("shapes"), false);
    // Copied after SetDocuments, because validation there already changes the layer; the last undo
    // must return to this state and not to the one CreateDocument made.
    const std::string empty = deepCopy(*ws.Document());
    // Validation gave the empty layer the document's channels.
    EXPECT_EQ(ws.Document()->GetLayer(id)->RasterPlane().channelSet(DataStorage::FilterAll), rgba());

    // One edit is one transaction: append a triangle, set the fill, anchor, redraw, invalidate,
    // commit. Each call therefore makes one undo step.
    auto edit = [&](const char* name, double x, double y, const QColor& colour) {
        ws.BeginTransaction(QString::fromLatin1(name), QString(), 18);
        shared_ptr<ShapesLayer>& layer = ws.rwGet<ShapesLayer>(ws.rwDocument(), id, 0);
        ASSERT_TRUE(layer);
        // Exclusive access is taken twice, for the holder here and for its shapes on the next
        // line, since earlier snapshots may share either; a write to shared data would alter the
        // states that undo returns to.
        ShapesLayer::sDataHolder* data = layer->rwDataHolder().exclusiveData();
        data->shapes.exclusiveData()->shapes.push_back(triangle(x, y, 60));
        data->params.fillColor = colour;
        Buffers buffers;
        // The new triangle can widen the shapes' bounds, so the offset is worked out again before
        // the render reads it.
        Document::UpdateShapeLayerOffset(data, layer.get(), layer->GetXForm(buffers, true), buffers);
        data->UpdateRasterPlane({}, ws.Document()->GetSize(), layer->Offset(), buffers, nullptr);
        ws.InvalidateLayer(id, rgba(), true);
        ws.Commit();
    };
    edit("First shape", 10, 10, QColor(200, 0, 0));
    const std::string first = deepCopy(*ws.Document());
    edit("Second shape", 100, 60, QColor(0, 0, 200));
    const std::string second = deepCopy(*ws.Document());
    EXPECT_NE(first, empty);
    EXPECT_NE(second, first);
    EXPECT_EQ(sameCompositeAsFresh(ws), "");

    // The rwGet of another kind gives an empty holder.
    ws.BeginTransaction(QStringLiteral("Nothing"), QString(), 18);
    EXPECT_FALSE(ws.rwGet<RasterLayer>(ws.rwDocument(), id, 0));
    // Nothing was changed, and the rollback leaves no undo step behind: the next Undo takes back
    // the second shape.
    ws.Rollback();

    ws.Undo();
    EXPECT_EQ(deepCopy(*ws.Document()), first);
    EXPECT_EQ(sameCompositeAsFresh(ws), "");
    EXPECT_EQ(ws.Get<ShapesLayer>(id)->DataHolder()->shapes->shapes.size(), 1u);
    ws.Undo();
    EXPECT_EQ(deepCopy(*ws.Document()), empty);
    ws.Redo();
    ws.Redo();
    EXPECT_EQ(deepCopy(*ws.Document()), second);
    EXPECT_EQ(ws.Get<ShapesLayer>(id)->DataHolder()->shapes->shapes.size(), 2u);
    EXPECT_EQ(sameCompositeAsFresh(ws), "");
}

// A shapes layer yields an image thumbnail and a text layer does not, checked both through the
// work space's signal and by asking the layers directly.
TEST(ShapesDocumentTest, TextLayersGetNoImageThumbnail)
{
    Buffers buffers;
    const SizeT<int> size(300, 200);
    shared_ptr<DocumentData> doc = documentWith(
        size, {textLayer(3, PointT<int>(10, 10)), shapesLayer(2, PointT<int>(40, 40), buffers),
               rasterLayer(1, PointT<int>(0, 0), size)});
    WorkSpace ws;
    std::vector<std::pair<int, int>> ready;
    // Connected before the document is opened, so that no early signal is missed.
    QObject::connect(&ws, &WorkSpace::ThumbnailReady, [&](int type, int id) { ready.emplace_back(type, id); });
    openIn(ws, doc);
    ws.SG_DataPyramid(Document::SGValidateFull);
    ws.SG_Validated(ws.Document().get());
    auto has = [&](int type, int id) {
        return std::find(ready.begin(), ready.end(), std::make_pair(type, id)) != ready.end();
    };
    // Ids 1 and 2 are the raster and shapes layers; id 0 belongs to no layer of this document.
    // Waiting for these three shows that thumbnails do arrive, without which the absence of id 3
    // would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return has(0, 0) && has(0, 1) && has(0, 2); }));
    // Every request has been handed over once the deferred flag is clear.
    ASSERT_TRUE(waitUntil([&] { return (ws.DeferredFlags() & 0x10) == 0; }));
    // Delivers signals still queued for this thread before the absence of id 3 is judged.
    QCoreApplication::processEvents();
    EXPECT_FALSE(has(0, 3));
    QImage image;
    EXPECT_FALSE(ws.Document()->GetLayer(3)->GetThumbnail(image, false, -1));
    EXPECT_TRUE(ws.Document()->GetLayer(2)->GetThumbnail(image, false, -1));
}

}  // namespace ShapesDocumentTestFile
} // namespace
} // namespace Nurvo::Test
