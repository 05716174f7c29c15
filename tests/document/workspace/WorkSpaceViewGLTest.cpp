// The work space shown in a real image window on the test X server: which pyramids it connects
// and how they are drawn, what a rebinding gives back, the frame against the composite, zoom
// and pan reaching the scene graph, and the rulers' resolution, guides and snapping
// rectangles following the document.
#include "document/model/LayerGroup.h"
#include "document/workspace/GuideToolWS.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkSpaceTool.h"

#include "document/workspace/WorkSpaceViewTestSupport.h"
#include "document/WorkSpaceTestSupport.h"
#include "style/Grabs.h"

#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ViewportSchemes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Nurvo::Test {
namespace {

using DataView::Guideline;
using DataView::SpecialScheme;
using Document::GuideToolWS;
using Document::UndoRedo;
using Document::WorkSpaceTool;
using GPU::FastViewport;

// A tool object that does nothing but be routed to.
struct IdleTool : DataView::AbstractTool
{
    void UpdateCursor(DataView::eCursorUpdateMode) override {}
};

// A view filter object that records the keys the window routes to it.
struct KeyFilter : DataView::AbstractFilter
{
    // Key codes in order of arrival, kept apart so a test can compare presses and releases each
    // with an exact list.
    std::vector<int> presses, releases;

    // The inherited window and navigator pointers are set on connect and cleared on disconnect, so
    // neither outlives its connection.
    void OnConnectImageWindow(DataView::ImageWindow* window) override { m_imageWindow = window; }
    void OnDisconnectImageWindow() override { m_imageWindow = nullptr; }
    void OnConnectNavigator(DataView::Navigator* navigator) override { m_navigator = navigator; }
    void OnDisconnectNavigator() override { m_navigator = nullptr; }
    DataView::SplitIndexes ServedViewports() const override
    {
        // Both sides of a split are served, so keys may come from the master or the slave
        // viewport.
        return DataView::SplitIndexes(DataView::SplitMaster) | DataView::SplitSlave;
    }
    void UpdateCursor(DataView::eCursorUpdateMode) override {}
    void OnSplitModeChanged(DataView::eSplitMode) override {}
    void OnSplitTabbedIndexChanged(DataView::eSplitIndex) override {}
    void OnDefferedUpdate() override {}
    void OnImageZoom(double) override {}
    void OnViewportMove(const PointT<double>&) override {}
    void OnViewportSize(const SizeT<int>&) override {}
    void OnNavigatorSize(const SizeT<int>&) override {}
    void OnKeyPress(unsigned key, QFlags<Qt::KeyboardModifier>, bool, bool& handled, unsigned long) override
    {
        presses.push_back(int(key));
        // Reports the key as consumed. It is recorded before that, so the lists hold whatever was
        // delivered.
        handled = true;
    }
    void OnKeyRelease(unsigned key, QFlags<Qt::KeyboardModifier>, bool, bool& handled, unsigned long) override
    {
        releases.push_back(int(key));
        handled = true;
    }
};

// The work space's side of a filter: the deliveries it hears of.
struct RecordingFilter : Document::WorkSpaceFilter
{
    explicit RecordingFilter(std::unique_ptr<KeyFilter> object) : WorkSpaceFilter(std::move(object)) {}
    // The downcast holds because the constructor accepts nothing but a KeyFilter and hands it to
    // the base class.
    KeyFilter& Keys() const { return *static_cast<KeyFilter*>(Object()); }
    // Stores the raw change mask of each delivery. The test looks at the single bits and also at
    // the number of deliveries.
    void WorkSpaceChanged(int changes) override { heard.push_back(changes); }
    std::vector<int> heard;
};

// Exposure is required and its absence fails the test, though the window is still returned because
// a function with a return value cannot use a fatal assertion. Becoming active is only waited for,
// up to two seconds, and a miss is merely printed.
std::unique_ptr<DataView::ImageWindow> shownWindow()
{
    auto window = std::make_unique<DataView::ImageWindow>(nullptr);
    window->resize(800, 600);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get(), 2000))
        std::fprintf(stderr, "image window not active: repaints run throttled\n");
    return window;
}


// Two layers: an opaque background and a half-transparent layer over part of it, with "/STD"
// resolution 150 and an active selection.
shared_ptr<DocumentData> twoLayers(SizeT<int> size = SizeT<int>(300, 200))
{
    // The rectangles are given as left, top, right, bottom: layer 2 covers x 40 to 200 and y 30 to
    // 150, so it is 160 by 120, while layer 1 fills the whole image and keeps the composite opaque
    // everywhere.
    shared_ptr<DocumentData> doc =
        documentWith(size, {opaqueLayer(2, RectT<int>(40, 30, 200, 150), 0.5f), opaqueLayer(1, RectT<int>(size))});
    shared_ptr<Document::MetaData> meta(new Document::MetaData);
    Document::MetaDataSection* std = meta->rwGetSection("/STD").ExclusiveData();
    // Later tests expect these two values back as the rulers' resolution of (150, 150).
    std->SetValue("XResolution", 150);
    std->SetValue("YResolution", 150);
    std->SetValue("ResolutionUnit", 2);
    doc->SetMetaData(meta);
    doc->SetActiveLayers(activeOf(2));
    shared_ptr<Selection> sel = selectionOf(0, SizeT<int>(64, 64), PointT<int>(64, 64), RectT<int>(4, 4, 40, 40));
    // The result of AddSelection goes straight into SetActiveSelection, so a document from this
    // helper opens with a selection outline to draw.
    doc->SetActiveSelection(doc->AddSelection(sel, 0, Document::InsertAtReference));
    return doc;
}

class WorkSpaceViewGLTest : public ::testing::Test
{
protected:
    // The assertions are fatal here, so without a viewport that has a working GPU context the test
    // body does not run at all.
    void SetUp() override
    {
        window = shownWindow();
        viewport = window->MasterViewport();
        ASSERT_NE(viewport, nullptr);
        ASSERT_TRUE(viewport->IsValidGPU());
    }
    void TearDown() override
    {
        // The work space goes first so that it can take its pyramids and tools back from a window
        // that still exists. Leaving it to the members' destructors would reverse this: ws is
        // declared before window and would be destroyed after it.
        ws.reset();
        window.reset();
    }

    // These look the pyramid up through ws on every call, as a test may replace the work space; a
    // pointer kept from before would then belong to the old scene graph.
    DataStorage::DataPyramid* composite() { return &ws->SceneGraph().DisplayPyramid(); }
    DataStorage::DataPyramid* selection() { return &ws->SceneGraph().SelectionPyramid(); }
    DataStorage::DataPyramid* extra() { return &ws->SceneGraph().ExtraPyramid(); }
    DataView::Assistant& assistant() { return *window->GetAssistantRW(); }
    // The effect the viewport draws `pyramid` with; -1 when it is not connected.
    int effectOf(const DataStorage::DataPyramid* pyramid) const
    {
        // Sources are matched by the address of the pyramid, not by its content.
        for (const auto& item : viewport->Sources())
            if (item->Object() == pyramid)
                return int(item->DrawEffect());
        // With -1 for an unconnected pyramid, one comparison checks both the connection and the
        // effect.
        return -1;
    }
    static SpecialScheme transparency(const FastViewport* v)
    {
        SpecialScheme s;
        v->GetSchemeTransparent(s);
        return s;
    }

    // The frame once every tile has arrived.
    QImage Frame()
    {
        // Starts as a null image, so the first grab cannot match and at least two equal grabs in a
        // row are needed. Waiting also runs the event loop, which lets tiles arrive. After 60
        // rounds, at least 1.2 seconds, the last grab is returned even if the picture was still
        // changing.
        QImage last;
        for (int i = 0; i < 60; ++i) {
            QTest::qWait(20);
            // One fixed pixel format, so that comparing two grabs and reading pixels later do not
            // depend on what the framebuffer delivers.
            QImage f = viewport->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
            if (f == last)
                return f;
            last = f;
        }
        return last;
    }

    std::unique_ptr<WorkSpace> ws = std::make_unique<WorkSpace>();
    std::unique_ptr<DataView::ImageWindow> window;
    // Borrowed from window and valid only until TearDown resets it.
    FastViewport* viewport = nullptr;
};

TEST_F(WorkSpaceViewGLTest, BindingConnectsThePyramidsTheDocumentNeeds)
{
    struct Case
    {
        const char* what;
        bool document;
        ChannelSet working; // empty: the composite
        bool extra;
        DataView::DrawEffect extraEffect;
        bool selection;
    };
    // Each row gives the situation first and then what must be connected. In the last row a
    // selection exists, but the extra pyramid already shows it, so the outline has to stay away.
    const Case cases[] = {
        {"no document: the composite only", false, {}, false, DataView::MainPlane, false},
        {"a document with a selection", true, {}, false, DataView::MainPlane, true},
        {"the active layer's mask", true, ChannelSet{Channel::Mask}, true, DataView::Mask, true},
        {"the selection channel: no outline over it", true, ChannelSet{Channel::Selection}, true,
         DataView::InvertedMask, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new work space for each row, so working channels chosen in one row cannot leak into
        // the next. The old one was already unbound at the end of its round.
        ws = std::make_unique<WorkSpace>();
        if (c.document) {
            shared_ptr<DocumentData> doc = twoLayers();
            shared_ptr<Layer>& top = doc->rwRootGroup().ExclusiveData()->rwGetChild(2);
            // The mask is 160 by 120, the same extent as layer 2, and is set before the document
            // is opened.
            top.ExclusiveData()->SetMask(maskOf(SizeT<int>(160, 120), RectT<int>(10, 10, 100, 100)));
            openIn(*ws, doc);
            if (!c.working.isEmpty()) {
                // Set before a window is bound, so it is the binding itself that has to choose the
                // extra view and its effect.
                ASSERT_TRUE(ws->SceneGraph().SetWorkingChannels(c.working));
            }
        }
        ws->SetImageWindow(window.get());
        EXPECT_EQ(ws->GetImageWindow(), window.get());
        EXPECT_TRUE(viewport->IsConnected(composite()));
        EXPECT_TRUE(viewport->IsVisible(composite()));
        EXPECT_EQ(viewport->IsConnected(extra()), c.extra);
        EXPECT_EQ(viewport->IsConnected(selection()), c.selection);
        EXPECT_EQ(viewport->IsVisible(selection()), c.selection);
        EXPECT_EQ(effectOf(composite()), int(DataView::MainPlane));
        // For the row without a document this expects -1, for the mask row the Mask effect, and
        // for the selection channel the InvertedMask effect.
        EXPECT_EQ(effectOf(extra()), c.extra ? int(c.extraEffect) : -1);
        EXPECT_EQ(effectOf(selection()), c.selection ? int(DataView::Ants) : -1);
        EXPECT_EQ(assistant().GetGuideTool(), ws->GuideTool());
        // Unbinding must empty the viewport's source list, whichever pyramids the row had
        // connected. It also leaves the shared window clean for the next row.
        ws->SetImageWindow(nullptr);
        EXPECT_TRUE(viewport->Sources().empty()) << "unbinding takes every pyramid back";
        EXPECT_EQ(assistant().GetGuideTool(), nullptr);
    }
}

TEST_F(WorkSpaceViewGLTest, RebindingGivesTheOldWindowBackItsState)
{
    openIn(*ws, twoLayers());
    // Colours unlike those of the extra views, set before binding, so that getting them back later
    // proves they were stored and restored.
    const QColor userMask(10, 200, 30, 255);
    SpecialScheme userScheme;
    userScheme.color1 = QColor(Qt::magenta);
    userScheme.color2 = QColor(Qt::cyan);
    userScheme.size = 12;
    viewport->SetSchemeMaskColor(userMask);
    viewport->SetSchemeTransparent(userScheme);

    SmartPtr<WorkSpaceTool> tool(new WorkSpaceTool(std::make_unique<IdleTool>()));
    // The tool is given before there is a window, so binding the window has to install it there.
    ws->SetTool(tool);
    ws->SetImageWindow(window.get());
    EXPECT_EQ(window->Tool(), tool->Object());
    EXPECT_EQ(tool->ImageWindow(), window.get());
    EXPECT_EQ(tool->Owner(), ws.get());
    // An extra view in black changes the viewport's schemes while it lasts.
    ASSERT_TRUE(ws->SceneGraph().SetWorkingChannels(ChannelSet{Channel::Alpha}));
    ws->ConnectExtraDrawPyramid(2);
    EXPECT_NE(transparency(viewport), userScheme);

    std::unique_ptr<DataView::ImageWindow> other = shownWindow();
    // Binding another window must first undo everything on the old one: tool, guide tool, mask
    // colour, transparency scheme and sources. The draw mode returns to 4 as well, although mode 2
    // was in force.
    ws->SetImageWindow(other.get());
    EXPECT_EQ(window->Tool(), nullptr);
    EXPECT_EQ(assistant().GetGuideTool(), nullptr);
    EXPECT_EQ(viewport->MaskColor(), userMask);
    EXPECT_EQ(transparency(viewport), userScheme);
    EXPECT_TRUE(viewport->Sources().empty());
    EXPECT_EQ(ws->ExtraDrawMode(), 4);

    EXPECT_EQ(other->Tool(), tool->Object());
    EXPECT_EQ(other->GetAssistant()->GetGuideTool(), ws->GuideTool());
    EXPECT_TRUE(other->MasterViewport()->IsConnected(composite()));
    EXPECT_EQ(other->GetAssistant()->GetRulersDPI(), (PointT<double>(150, 150)));

    // A null pointer removes the tool from the window and also clears the tool's link to its
    // owner.
    ws->SetTool(SmartPtr<WorkSpaceTool>());
    EXPECT_EQ(other->Tool(), nullptr);
    EXPECT_EQ(tool->Owner(), nullptr);

    // A window closed while bound: later validations no longer ask its viewport for the view.
    {
        std::unique_ptr<DataView::ImageWindow> closed = shownWindow();
        // The window is destroyed at the end of this block while still bound. The work space must
        // notice this by itself, since nobody calls SetImageWindow(nullptr).
        ws->SetImageWindow(closed.get());
    }
    EXPECT_EQ(ws->GetImageWindow(), nullptr);
    ws->BeginTransaction(QStringLiteral("Paint"), QString(), 6);
    // Asking for the channel for writing is enough of an edit here; the invalidation that follows
    // makes the scene graph compose again without any viewport to ask.
    ws->rwRasterLayerPlane(1, 0)->channelReadWrite(Channel::Red);
    ws->InvalidateLayer(1, rgba(), false);
    ws->Commit();
    EXPECT_TRUE(waitUntil([&] { return ws->SceneGraph().State() == 4; }));
    ws->SetImageWindow(other.get());
    // Destroyed while bound, so the destructor has to do the same unbinding as
    // SetImageWindow(nullptr).
    ws.reset();
    EXPECT_EQ(other->GetAssistant()->GetGuideTool(), nullptr) << "a destroyed work space leaves nothing behind";
    EXPECT_TRUE(other->MasterViewport()->Sources().empty());
}

// An installed filter takes the window's place of the tool: keys typed on the viewport reach it
// and it hears of the work space's changes; once it is removed the tool is back and the filter
// hears nothing more.
TEST_F(WorkSpaceViewGLTest, AFilterTakesTheKeysAndChangesUntilItIsRemoved)
{
    openIn(*ws, twoLayers());
    ws->SetImageWindow(window.get());
    SmartPtr<WorkSpaceTool> tool(new WorkSpaceTool(std::make_unique<IdleTool>()));
    ws->SetTool(tool);
    SmartPtr<RecordingFilter> filter(new RecordingFilter(std::make_unique<KeyFilter>()));
    Spy spy(*ws);

    // Counts the deliveries whose mask is exactly 0x40000; one that combines it with other bits
    // would not be counted.
    const auto removals = [&] { return std::count(spy.changes.begin(), spy.changes.end(), 0x40000); };

    ws->SetFilter(filter);
    EXPECT_EQ(ws->Filter(), filter);
    EXPECT_EQ(window->Filter(), filter->Object());
    EXPECT_EQ(window->Tool(), nullptr) << "the filter takes the tool's place";
    EXPECT_EQ(filter->ImageWindow(), window.get());
    EXPECT_EQ(filter->Owner(), ws.get());
    // Key events go to the widget that has the focus, so the viewport needs it before the key is
    // typed.
    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_A);
    EXPECT_EQ(filter->Keys().presses, std::vector<int>{Qt::Key_A});
    EXPECT_EQ(filter->Keys().releases, std::vector<int>{Qt::Key_A});
    // Opening a second document replaces the first while the filter is installed, which gives it
    // something to hear.
    openIn(*ws, twoLayers());
    ASSERT_FALSE(filter->heard.empty());
    // The mask 0x408010 consists of the bits 0x400000, 0x8000 and 0x10. A delivery of 0x10 passes,
    // while 0x11 would leave 0x1 and fail.
    for (int changes : filter->heard)
        EXPECT_EQ(changes & ~0x408010, 0) << "only the changes meant for filters";
    EXPECT_NE(filter->heard.back() & 0x10, 0) << "the document was replaced";
    // Counted once while a filter is installed. The same call after the removal must not raise the
    // count, so it stays at 1 further down.
    ws->EmitRemove_NIG_Filter();
    EXPECT_EQ(removals(), 1);
    Nurvo::Test::keepGrab(Frame(), QStringLiteral("work-space-with-a-filter"));

    ws->SetFilter(SmartPtr<RecordingFilter>());
    EXPECT_EQ(ws->Filter(), nullptr);
    EXPECT_EQ(window->Filter(), nullptr);
    EXPECT_EQ(window->Tool(), tool->Object()) << "the tool is back on the window";
    EXPECT_EQ(filter->ImageWindow(), nullptr);
    EXPECT_EQ(filter->Owner(), nullptr);
    // The number so far is remembered because another document is opened below; an equal count
    // afterwards shows that the removed filter was not told.
    const std::size_t heard = filter->heard.size();
    QTest::keyClick(viewport, Qt::Key_B);
    EXPECT_EQ(filter->Keys().presses, std::vector<int>{Qt::Key_A});
    openIn(*ws, twoLayers());
    EXPECT_EQ(filter->heard.size(), heard);
    ws->EmitRemove_NIG_Filter();
    EXPECT_EQ(removals(), 1);

    // Another work space taking the filter takes it from the first one.
    ws->SetFilter(filter);
    {
        WorkSpace other;
        // The second work space has no window, so the filter leaves the first window without being
        // installed on another one.
        other.SetFilter(filter);
        EXPECT_EQ(ws->Filter(), nullptr);
        EXPECT_EQ(window->Filter(), nullptr);
        EXPECT_EQ(filter->Owner(), &other);
    }
    EXPECT_EQ(filter->Owner(), nullptr) << "a destroyed work space lets go of its filter";
}

TEST_F(WorkSpaceViewGLTest, TheNavigatorShowsTheCompositeWhileBound)
{
    openIn(*ws, twoLayers());
    // A local, so it is destroyed before TearDown resets the work space. Each round detaches it
    // before then.
    DataView::Navigator navigator;
    navigator.resize(200, 150);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    struct Case
    {
        const char* what;
        bool windowFirst;
    };
    // Both orders must end in the same state: whichever of the two is bound second has to link the
    // navigator to the window.
    for (const Case& c : {Case{"window bound first", true}, Case{"navigator bound first", false}}) {
        SCOPED_TRACE(c.what);
        if (c.windowFirst)
            ws->SetImageWindow(window.get());
        ws->SetNavigator(&navigator);
        if (!c.windowFirst)
            ws->SetImageWindow(window.get());
        EXPECT_EQ(ws->GetNavigator(), &navigator);
        EXPECT_EQ(window->GetNavigator(), &navigator);
        EXPECT_TRUE(navigator.Viewport()->IsConnected(composite()));
        EXPECT_FALSE(navigator.Viewport()->IsConnected(&ws->NavigatorOverlay())) << "nothing to overlay";

        // Only the navigator is detached. The window must drop its reference to it but keep
        // drawing its own pyramids.
        ws->SetNavigator(nullptr);
        EXPECT_EQ(window->GetNavigator(), nullptr);
        EXPECT_TRUE(navigator.Viewport()->Sources().empty());
        EXPECT_TRUE(viewport->IsConnected(composite())) << "the window keeps its pyramids";
        ws->SetImageWindow(nullptr);
    }
}

TEST_F(WorkSpaceViewGLTest, ExtraDrawModesColourTheViewport)
{
    openIn(*ws, twoLayers());
    ws->SetImageWindow(window.get());
    // The viewport's own colours before any extra view, used as the expected values wherever the
    // user's colours must be in force.
    const QColor storedMask = viewport->MaskColor();
    const SpecialScheme storedScheme = transparency(viewport);
    SpecialScheme black;
    black.color1 = black.color2 = QColor(0, 0, 0, 255);
    black.size = 64;
    struct Case
    {
        const char* what;
        ChannelSet working;
        int mode;
        QColor mask;          // invalid: left as it was
        SpecialScheme scheme; // size 0: left as it was
        bool visible;
        DataView::DrawEffect effect;
    };
    // The rows build on each other and their order matters. White replaces the mask colour, black
    // replaces the transparency scheme, and the later mask view must give back both, which it can
    // only do if the switches from white to black and back did not store a replaced colour as the
    // user's.
    const Case cases[] = {
        {"white on the selection channel", ChannelSet{Channel::Selection}, 3, QColor(255, 255, 255, 255),
         storedScheme, true, DataView::Mask},
        {"black without it", ChannelSet{Channel::Alpha}, 2, QColor(), black, false, DataView::Mask},
        {"white again", ChannelSet{Channel::Selection}, 3, QColor(255, 255, 255, 255), SpecialScheme(), true,
         DataView::Mask},
        {"a mask view keeps the user's colours", ChannelSet{Channel::Alpha}, 0, storedMask, storedScheme, true,
         DataView::Mask},
        {"the alpha view", ChannelSet{Channel::Alpha}, 4, storedMask, storedScheme, true, DataView::Direct},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The channels are set before the mode, since visibility depends on both: mode 3 with the
        // selection channel is visible, mode 2 with alpha is not.
        ws->SceneGraph().SetWorkingChannels(c.working);
        ws->ConnectExtraDrawPyramid(c.mode);
        EXPECT_EQ(ws->ExtraDrawMode(), c.mode);
        if (c.mask.isValid()) {
            EXPECT_EQ(viewport->MaskColor(), c.mask);
        }
        if (c.scheme.size != 0) {
            EXPECT_EQ(transparency(viewport), c.scheme);
        }
        EXPECT_EQ(viewport->IsVisible(extra()), c.visible);
        EXPECT_EQ(effectOf(extra()), int(c.effect));
    }

    // While white is shown the user's new mask colour is kept for later, the viewport stays white.
    ws->SceneGraph().SetWorkingChannels(ChannelSet{Channel::Selection});
    ws->ConnectExtraDrawPyramid(3);
    const QColor userMask(0, 128, 255, 255);
    // The setter is called as if the user chose a colour during the white view. It must go into
    // the stored value, which the switch back to mode 4 then applies.
    viewport->SetSchemeMaskColor(userMask);
    EXPECT_EQ(viewport->MaskColor(), QColor(255, 255, 255, 255));
    ws->SceneGraph().SetWorkingChannels(ChannelSet{Channel::Red, Channel::Green, Channel::Blue});
    // Derives the mode from the working channels instead of being told. For red, green and blue it
    // gives 4, hides the extra pyramid and shows the selection outline again.
    ws->InitDrawModeFromWorkingChannels();
    EXPECT_EQ(ws->ExtraDrawMode(), 4);
    EXPECT_EQ(viewport->MaskColor(), userMask);
    EXPECT_FALSE(viewport->IsVisible(extra()));
    EXPECT_TRUE(viewport->IsVisible(selection()));
}

TEST_F(WorkSpaceViewGLTest, TheFrameShowsTheComposite)
{
    openIn(*ws, twoLayers());
    ws->SetImageWindow(window.get());
    // At zoom 1 with the pivot in the image's centre, the 300 by 200 image fits into the 800 by
    // 600 window, so every image pixel has a viewport pixel to compare with.
    window->SetImagePivotZoom(PointT<double>(150, 100), 1.0, false);
    ws->SetActiveSelection(0); // no outline over the pixels compared
    // Brings the viewport's selection source up to date with the selection that was just cleared,
    // before the frame is grabbed.
    ws->ConnectSelectionPyramid();
    const QImage frame = Frame();
    Nurvo::Test::keepGrab(frame, QStringLiteral("work-space-two-layers-frame"));

    // A full validation, so the channels read here are complete at full resolution and not a
    // coarser level.
    const DataStorage::DataPyramid& shown = ws->SG_DataPyramid(Document::SGValidateFull);
    const std::vector<unsigned char> red = readAll(*shown.channelReadOnly(Channel::Red));
    const std::vector<unsigned char> green = readAll(*shown.channelReadOnly(Channel::Green));
    const std::vector<unsigned char> blue = readAll(*shown.channelReadOnly(Channel::Blue));
    const std::vector<unsigned char> alpha = readAll(*shown.channelReadOnly(Channel::Alpha));
    const int w = 300;
    const int h = 200;
    ASSERT_EQ(red.size(), size_t(w * h));
    int compared = 0;
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half pixel added maps the pixel's centre. Its corner lies on the border between
            // two viewport pixels, where flooring could pick the neighbour.
            const PointT<double> v = window->Image2Viewport(PointT<double>(x + 0.5, y + 0.5));
            const QPoint p(int(std::floor(v.x)), int(std::floor(v.y)));
            ASSERT_TRUE(frame.rect().contains(p)) << x << "," << y;
            const size_t i = size_t(y) * w + x;
            // Only where the composite is opaque can the frame be compared directly; elsewhere the
            // transparency pattern would show through.
            ASSERT_EQ(alpha[i], 255);
            const QRgb c = frame.pixel(p);
            worst = std::max({worst, std::abs(qRed(c) - red[i]), std::abs(qGreen(c) - green[i]),
                              std::abs(qBlue(c) - blue[i])});
            ++compared;
        }
    }
    // All 60000 pixels must have been visited, so a small worst difference cannot come from a loop
    // that skipped some.
    EXPECT_EQ(compared, w * h);
    EXPECT_LE(worst, 1) << "sRGB to sRGB";
}

TEST_F(WorkSpaceViewGLTest, ZoomAndPanDriveTheValidation)
{
    const SizeT<int> size(1200, 900);
    openIn(*ws, twoLayers(size));
    ws->SetImageWindow(window.get());
    // At 1/8 the 1200 by 900 image takes up about 150 by 112 viewport pixels, so a coarser level
    // is enough for the view.
    window->SetImagePivotZoom(PointT<double>(600, 450), 0.125, false);
    // Gives the event loop time to carry the new zoom to the scene graph before the edit starts a
    // validation.
    QTest::qWait(100);

    // An edit while zoomed out composes the levels the view needs first.
    ws->BeginTransaction(QStringLiteral("Paint"), QString(), 6);
    std::mt19937 rng(7);
    PixelPlane* plane = ws->rwRasterLayerPlane(1, 0);
    ASSERT_NE(plane, nullptr);
    // Covers the whole background layer, so no part of the old composite can be kept.
    paint(plane->channelReadWrite(Channel::Red), RectT<int>(0, 0, 1200, 900), rng);
    ws->InvalidateLayer(1, rgba(), false);
    ws->Commit();
    const DataStorage::DataPyramid& shown = ws->SceneGraph().DisplayPyramid();
    // State 4 alone is not enough, since it can hold while a job still runs; a pass count of -1
    // says that none is left.
    ASSERT_TRUE(waitUntil([&] { return ws->SceneGraph().State() == 4 && ws->SceneGraph().PassCount() == -1; }));
    EXPECT_GT(shown.baseLevel(), 0) << "zoomed out, the full resolution waits";

    // Zooming in on the real viewport asks for the full resolution, a pan for the new place.
    window->SetImagePivotZoom(PointT<double>(300, 200), 1.0, false);
    QTest::qWait(50);
    // Follows soon after the zoom, so the pan may arrive while the full resolution is still being
    // composed.
    window->SetImagePivot(PointT<double>(900, 700), false);
    // Done: no job left (a zoom request leaves the state validated while its job runs).
    ASSERT_TRUE(waitUntil([&] {
        return shown.baseLevel() == 0 && ws->SceneGraph().State() == 4 && ws->SceneGraph().PassCount() == -1;
    }));
    EXPECT_EQ(sameCompositeAsFresh(*ws), "");
    Nurvo::Test::keepGrab(Frame(), QStringLiteral("work-space-after-zoom-and-pan"));
}

// ---------------------------------------------------------------------------------------------
// Guides, resolution and snapping


TEST_F(WorkSpaceViewGLTest, AGuideDraggedFromTheRulerIsKeptInTheDocument)
{
    openIn(*ws, twoLayers());
    ws->SetImageWindow(window.get());
    // At zoom 2 neighbouring viewport rows are half an image pixel apart, so positions such as
    // 12.5 and 61.5 can be hit exactly.
    window->SetImagePivotZoom(PointT<double>(150, 100), 2.0, false);
    QTest::qWait(100);

    // A viewport row whose image y is exactly `y`.
    auto rowAt = [&](double y) {
        // Searches with an exact comparison, because the guide's position is later compared as
        // text and as a number. A result of -1 means that no row fits, and the caller stops there.
        for (int row = 0; row < viewport->height(); ++row)
            if (window->Viewport2Image(PointT<double>(200, row)).y == y)
                return row;
        return -1;
    };
    struct Case
    {
        const char* what;
        double y;
        bool outer;
        QString text;
        std::vector<QString> steps;
    };
    const QString open = QStringLiteral("Open");
    const QString guide = QStringLiteral("New Guidelines");
    const QString marquee = QStringLiteral("Rectangular Marquee");
    // The rows share one document, so texts and steps accumulate. In the last row the guide joins
    // the open marquee transaction: its text is added, but the history gains only the marquee step
    // and no third step for guidelines.
    const Case cases[] = {
        {"the first guide", 12.5, false, QStringLiteral("12.5;"), {open, guide}},
        {"a second one appends", 30, false, QStringLiteral("12.5;30;"), {open, guide, guide}},
        {"inside a selection's transaction", 61.5, true, QStringLiteral("12.5;30;61.5;"),
         {open, guide, guide, marquee}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int row = rowAt(c.y);
        ASSERT_GE(row, 0);
        if (c.outer)
            ws->BeginTransaction(marquee, QString(), 6);
        // As a press on the horizontal ruler hands over to the guide tool.
        assistant().SetGuideOrient(Qt::Horizontal);
        window->SetGuideTool(ws->GuideTool());
        const QPoint m(200, row);
        // The drag starts 40 rows above the target, which is 20 image pixels at zoom 2, and passes
        // a halfway point, so the tool sees real movement before the release on the target row.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, m - QPoint(0, 40));
        for (const QPoint& p : {m - QPoint(0, 20), m}) {
            // Built by hand to state that no button changed while the left one is held, which is
            // how a move during a drag looks.
            QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, m);
        if (c.outer) {
            // Releasing the mouse must not close a transaction that the guide tool did not open;
            // the caller commits it.
            EXPECT_TRUE(ws->InTransaction());
            ws->Commit();
        }
        ASSERT_TRUE(ws->Document()->MetaData_GetSection("/NURVO"));
        EXPECT_EQ(ws->Document()->MetaData_GetSection("/NURVO")->GetValue("GuidelinesHorz").toString(), c.text);
        EXPECT_EQ(stepNames(*ws), c.steps);
        EXPECT_EQ(assistant().GetGuidelines().back(), (Guideline{c.y, Qt::Horizontal}));
    }
    Nurvo::Test::keepGrab(Frame(), QStringLiteral("work-space-guides"));
}

TEST_F(WorkSpaceViewGLTest, GuidesAndResolutionFollowTheDocument)
{
    shared_ptr<DocumentData> doc = twoLayers();
    shared_ptr<Document::MetaData> meta = doc->GetMetaData();
    Document::MetaDataSection* guides = meta.ExclusiveData()->rwGetSection("/NURVO").ExclusiveData();
    // The entries that are not finite numbers, nan, x and inf, must be skipped without losing
    // those after them: 10 and 20.5 remain here and 7 in the vertical list.
    guides->SetValue("GuidelinesHorz", QStringLiteral("10;nan;x;20.5;"));
    guides->SetValue("GuidelinesVert", QStringLiteral("inf;7;"));
    doc->SetMetaData(meta);
    // The window is bound before the document is opened, so the guides and resolution must arrive
    // through loading and not through binding.
    ws->SetImageWindow(window.get());
    openIn(*ws, doc);
    // Horizontal guides come before vertical ones, each group in the order of its text.
    const std::vector<Guideline> loaded = {{10, Qt::Horizontal}, {20.5, Qt::Horizontal}, {7, Qt::Vertical}};
    EXPECT_EQ(assistant().GetGuidelines(), loaded) << "on load";
    EXPECT_EQ(assistant().GetRulersDPI(), (PointT<double>(150, 150)));

    // The assistant is set to something else first, so only what the rollback sends shows.
    const std::vector<Guideline> marker = {{99, Qt::Vertical}};
    const PointT<double> markerDpi(50, 50);
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool guides;
        bool dpi;
    };
    // Each row changes one thing and rolls it back. Only the part that was touched may be sent to
    // the assistant again: after the painted layer both markers stay, after the guide only the
    // guides return, after the resolution only the (150, 150).
    const Case cases[] = {
        {"a layer painted", [&] { ws->rwRasterLayerPlane(1, 0)->channelReadWrite(Channel::Red); }, false, false},
        {"a guide added", [&] { ws->GuideTool()->SaveGuideline(Guideline{3, Qt::Vertical}); }, true, false},
        {"the resolution changed",
         [&] {
             DocumentData* d = ws->rwDocument().ExclusiveData();
             d->MetaData_rwGetSection("/STD").ExclusiveData()->SetValue("XResolution", 300);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the transaction begins and straight on the assistant, so the document knows
        // nothing of the markers.
        assistant().SetGuidelines(marker);
        assistant().SetRulersDPI(markerDpi);
        ws->BeginTransaction(QStringLiteral("Change"), QString(), 5);
        c.change();
        ws->Rollback();
        EXPECT_EQ(assistant().GetGuidelines(), c.guides ? loaded : marker);
        EXPECT_EQ(assistant().GetRulersDPI(), c.dpi ? PointT<double>(150, 150) : markerDpi);
    }

    // Undo and redo bring the guides and resolution of their step.
    ws->BeginTransaction(QStringLiteral("New Guidelines"), QString(), 5);
    ws->GuideTool()->SaveGuideline(Guideline{44, Qt::Vertical});
    // Changed in the same transaction as the guide, so a single undo has to bring back both, and a
    // redo must give 150 by 75.
    ws->rwDocument().ExclusiveData()->MetaData_rwGetSection("/STD").ExclusiveData()->SetValue("YResolution", 75);
    ws->Commit();
    std::vector<Guideline> added = loaded;
    // Appending is right because vertical guides are last in the list, so 44 follows 7.
    added.push_back({44, Qt::Vertical});
    ws->Undo();
    EXPECT_EQ(assistant().GetGuidelines(), loaded);
    EXPECT_EQ(assistant().GetRulersDPI(), (PointT<double>(150, 150)));
    ws->Redo();
    EXPECT_EQ(assistant().GetGuidelines(), added);
    EXPECT_EQ(assistant().GetRulersDPI(), (PointT<double>(150, 75)));
}

// Where the snapping rectangles show: a tool snapping to layers lands on their edges.
TEST_F(WorkSpaceViewGLTest, LayerBoundsReachTheAssistantsSnapping)
{
    const SizeT<int> size(300, 200);
    struct Case
    {
        const char* what;
        std::vector<shared_ptr<Layer>> layers;
        bool snaps; // to x = 120, the edge of the second layer
    };
    const Case cases[] = {
        {"one layer covering the image", {opaqueLayer(1, RectT<int>(size))}, false},
        {"a second layer", {opaqueLayer(2, RectT<int>(120, 50, 200, 150)), opaqueLayer(1, RectT<int>(size))}, true},
        {"inside a hidden group",
         {[&] {
              shared_ptr<Layer> g = groupOf(3, {opaqueLayer(2, RectT<int>(120, 50, 200, 150))});
              // Only the group is hidden; the layer inside keeps its own visible state. Its edges
              // must still not attract, so visibility has to be taken from the parents too.
              g->SetState(g->State() & ~Document::LayerVisible);
              return g;
          }(),
          opaqueLayer(1, RectT<int>(size))},
         false},
    };
    ws->SetImageWindow(window.get());
    window->SetImagePivotZoom(PointT<double>(150, 100), 1.0, false);
    QTest::qWait(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window stays bound through all rows, so each opened document must replace the
        // rectangles of the one before. The last row would still snap if the second row's were
        // left.
        openIn(*ws, documentWith(size, c.layers));
        Nurvo::Detail::PointT<int> snapped;
        // The point lies 1.5 right of the second layer's left edge at 120, so the shift is 120 -
        // 121.5 = -1.5. The image's own edges at 0 and 300 are too far away to attract, which is
        // why the first row expects no shift.
        const PointT<double> shift =
            assistant().SnapToGuides(PointT<double>(121.5, 100), snapped, DataView::SnapModes(DataView::SnapLayers));
        EXPECT_EQ(shift.x, c.snaps ? -1.5 : 0.0);
        EXPECT_EQ(snapped.x, c.snaps ? 1 : 0);
    }
}

} // namespace
} // namespace Nurvo::Test
