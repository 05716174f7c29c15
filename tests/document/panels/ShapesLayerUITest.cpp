// The shapes layer panel on a real work space, driven by real key and mouse events: the undo step
// a session leaves (none when nothing changed, one named step otherwise, none on cancel), the
// fill and stroke controls and what they store, the stroke margin that moves shapes and offset,
// the defaults, the recent-colours strip and the enabled states. After each edit the work
// space's composite must equal one composed from scratch, so the image follows at once.
#include "datastorage/color/DragAndDropColorExchange.h"
#include "document/panels/ShapesLayerUI.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/ShapesLayerCache_p.h"
#include "gui/colour/ColorPalette.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/GradientEdit.h"
#include "gui/colour/RecentColors.h"
#include "gui/params/Param.h"
#include "gui/params/TrueSpinBox.h"
#include "services/app/AppVars.h"
#include "style/themes/StyleManager.h"

#include "document/WorkSpaceTestSupport.h"
#include "document/panels/PropertyPanelTestSupport.h"
#include "style/Grabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {

using Document::ShapesLayer;
using Document::ShapesLayerUI;
using Document::Shape_Elements;
using Params = ShapesLayer::sDataHolder::sParamsFill;

// The tests compare the newest undo step's name with this text, so it has to match what the panel
// passes when it commits.
const QString kStep = QStringLiteral("Shapes Layer Property");
// Used as a layer id, not a count: the shapes layer takes id 2, the raster background takes id 1,
// and lookups and the active selection go through this value.
constexpr unsigned kShapes = 2;
const SizeT<int> kDocument(200, 150);
// Both coordinates are non-zero and differ, so a lost, swapped or doubled offset shows up in the
// comparisons.
const PointT<int> kOffset(40, 30);

// Builds an outline by going round the four corners and adding a last line back to (x0, y0), so
// the path ends where it began. For (0, 0, 90, 60) the bounds are exactly that rectangle, which
// the stroke test relies on.
Document::Shapes::PathHolder rectangle(double x0, double y0, double x1, double y1)
{
    Document::Shapes::PathHolder path(new Shape_Elements);
    path->moveTo(x0, y0);
    path->elements.push_back({x1, y0, Shape_Elements::LineTo});
    path->elements.push_back({x1, y1, Shape_Elements::LineTo});
    path->elements.push_back({x0, y1, Shape_Elements::LineTo});
    path->elements.push_back({x0, y0, Shape_Elements::LineTo});
    // The corners were appended straight to the element list, so the bounds are marked stale and
    // have to be worked out again when next asked for.
    path->SetDirtyBoundsBox(true);
    return path;
}

// A blue rectangle of 90 x 60 with a one-pixel red miter stroke, over a patterned background.
Params sampleParams()
{
    // The fill mode is left at its default. Tests that click the solid button and expect no change
    // depend on that default being the solid mode.
    Params p;
    p.fillColor = QColor(30, 120, 200);
    p.penMode = 1;
    p.penWidth = 1;
    p.penColor = QColor(200, 40, 40);
    return p;
}

// Builds a document with the shapes layer, already drawn, listed ahead of a raster layer of full
// document size. The shapes layer is the active one, and its parameters come from the caller so
// that a test can begin in any mode.
shared_ptr<DocumentData> shapesDocument(const Params& params)
{
    Buffers buffers;
    ShapesLayer::DataHolderPtr holder(new ShapesLayer::sDataHolder);
    holder->plane = PixelPlane(rgba(), DataStorage::TypeU8, SizeT<int>(0, 0), {});
    holder->shapes->shapes.push_back(rectangle(0, 0, 90, 60));
    holder->params = params;
    shared_ptr<ShapesLayer> layer(new ShapesLayer);
    layer->SetId(kShapes);
    layer->SetDataHolder(holder);
    // Runs before the explicit SetOffset, because it may itself change the layer's offset. Setting
    // kOffset afterwards gives the tests a known starting position whatever the stroke width is.
    Document::UpdateShapeLayerOffset(holder.get(), layer.get(), layer->GetXForm(buffers, true), buffers);
    layer->SetOffset(kOffset);
    // Draws the raster for the position just set, so the layer already has pixels when the
    // document is first composed. The same kOffset goes to the layer and to this call, and the two
    // have to agree.
    holder->UpdateRasterPlane({}, kDocument, kOffset, buffers, nullptr);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    shared_ptr<DocumentData> doc = documentWith(kDocument, {layer, rasterLayer(1, PointT<int>(0, 0), kDocument)});
    doc->SetActiveLayers(activeOf(kShapes));
    return doc;
}

// One settings object for the whole run, created on the first call. Tests use it to clear the
// "Gradient" group and to look at what a panel saved there. QSettings objects with the same scope
// and names share their values within a process, so a panel's writes are visible here at once.
QSettings& store()
{
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope, AppVars::companyName(),
                              AppVars::applicationName());
    return settings;
}

// Selects the spin box text, types `text` and presses Return, as a user finishing an entry.
void typeInto(QAbstractSpinBox* spin, const QString& text)
{
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

// A session runs in a fixed order: open() loads a fresh document and starts the panel, the test
// edits through real events, accept() ends the session, and tests that loop destroy the panel
// before opening the next one. Edits are checked in two places, the stored parameters and the
// composite.
class ShapesLayerUITest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QStringLiteral("NurvoStyle")), 1);
    }

    // Opens the document and the panel the layer makes, as the host does.
    void open(const Params& params = sampleParams())
    {
        openIn(ws, shapesDocument(params));
        layer = ws.Document()->GetLayer(kShapes).get();
        QWidget* made = layer->MakePropertyUI(nullptr);
        panel.reset(qobject_cast<ShapesLayerUI*>(made));
        ASSERT_NE(panel, nullptr);
        // The snapshots are taken before start(), so they describe the document as it was before
        // the session. Cancelled and unchanged sessions are compared with them.
        initial = deepCopy(*ws.Document());
        initialComposite = composite(ws);
        panel->start(&ws);
        panel->show();
        // Later steps send mouse and key events at positions inside the controls, so the window
        // has to be on screen and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }

    // Searches the current panel by type and object name. T may be a base class, which lets
    // click() use QAbstractButton for different kinds of button. A missing name records a failure
    // that shows the name, and returns null.
    template <class T>
    T* child(const char* name)
    {
        T* found = panel->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Looks the layer up by id on every call, so the result is the layer the work space holds now
    // and not one remembered from open(). The cast depends on id kShapes belonging to a shapes
    // layer.
    const ShapesLayer& edited() { return static_cast<const ShapesLayer&>(*ws.Document()->GetLayer(kShapes)); }
    // Returns a reference into the live document. A test that needs the values from before a later
    // edit has to copy them, as the ones keeping "last" or "before" do.
    const Params& stored() { return edited().DataHolder()->params; }

    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }

    // Clicks the middle of the tab itself instead of setting the index, then checks that the page
    // really changed. Index 0 is the fill page and index 1 the stroke page; controls have to be on
    // the visible page before they are clicked or typed into.
    void showTab(int index)
    {
        QTabBar* bar = child<QTabWidget>("tbFillMode")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        ASSERT_EQ(child<QTabWidget>("tbFillMode")->currentIndex(), index);
    }

    void typeParam(const char* name, int value)
    {
        typeInto(child<GUI::Param>(name)->spinBox(), QString::number(value));
    }

    // Opens the button's pop-up with a real click and clicks the item of row `row` in it.
    void choose(const char* button, int row)
    {
        QToolButton* opener = child<QToolButton>(button);
        ASSERT_NE(opener->menu(), nullptr);
        QMenu* menu = opener->menu();
        bool clicked = false;
        // Queued before the button is clicked, because a tool button's pop-up runs its own event
        // loop and the click below doesn't return until the menu closes. The zero timer fires
        // inside that loop, when the items are on screen.
        QTimer::singleShot(0, menu, [&] {
            // The row is matched against the item's "type" property, not its position. A button
            // without that property reads as 0, so row 0 could match more than the intended item;
            // the cases here use rows from 1 up.
            for (QToolButton* item : menu->findChildren<QToolButton*>())
                if (item->property("type").toInt() == row) {
                    clicked = true;
                    QTest::mouseClick(item, Qt::LeftButton);
                }
        });
        // Never hang on a pop-up that did not open or close.
        QTimer::singleShot(3000, menu, [menu] { menu->hide(); });
        // Returns once the menu has closed, either through the item's click or through the
        // three-second timer. If no item carried the row, "clicked" is still false and the next
        // check fails.
        QTest::mouseClick(opener, Qt::LeftButton);
        EXPECT_TRUE(clicked);
        EXPECT_FALSE(menu->isVisible());
    }

    // The shown composite equals one composed from the document as it is now.
    void expectImageFollows()
    {
        EXPECT_EQ(sameCompositeAsFresh(ws), "");
    }

    // Declared before the panel, so it is destroyed after it. The panel is given a pointer to this
    // work space in start() and must not outlive it.
    WorkSpace ws;
    const Layer* layer = nullptr;
    std::unique_ptr<ShapesLayerUI> panel;
    std::string initial;
    std::string initialComposite;
};

// Runs each edit in its own session and compares the undo list, the document and the image after
// closing. What counts is the net change: opacity going 100, 50, 100 alters the image on the way
// but ends where it started, so accepting it leaves no step.
TEST_F(ShapesLayerUITest, ClosingLeavesOneNamedStepOnlyWhenSomethingChanged)
{
    // "ok" is what accept() receives, and "step" says whether one undo step is expected. They are
    // separate because accepting alone doesn't make a step; something must also have changed. The
    // edit takes the fixture as an argument, so the table can be built before a panel exists.
    struct Case
    {
        const char* name;
        std::function<void(ShapesLayerUITest&)> edit;
        bool ok;
        bool step;
    };
    const Case cases[] = {
        {"nothing touched", [](ShapesLayerUITest&) {}, true, false},
        {"opacity 100 -> 50 -> 100",
         [](ShapesLayerUITest& t) {
             t.typeParam("vBgrOpacity", 50);
             EXPECT_EQ(t.stored().overlay.opacity, 50);
             EXPECT_TRUE(composite(t.ws) != t.initialComposite);
             t.typeParam("vBgrOpacity", 100);
             EXPECT_EQ(t.stored().overlay.opacity, 100);
         },
         true, false},
        {"opacity 50", [](ShapesLayerUITest& t) { t.typeParam("vBgrOpacity", 50); }, true, true},
        {"opacity 50, cancelled", [](ShapesLayerUITest& t) { t.typeParam("vBgrOpacity", 50); }, false, false},
        {"stroke width 6 and no fill",
         [](ShapesLayerUITest& t) {
             t.click("rbBgrNone");
             t.showTab(1);
             t.typeParam("vPenWidth", 6);
         },
         true, true},
        {"solid fill clicked again", [](ShapesLayerUITest& t) { t.click("rbBgrSolidColor"); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Counted after open(), so anything already in the history is left out and only this
        // session's steps are measured.
        const std::size_t before = stepNames(ws).size();
        c.edit(*this);
        // Whatever was drawn reached the shown image before the slot returned.
        expectImageFollows();
        // A copy, taken before accept(), so the committed parameters can be compared with the last
        // edit and not with themselves.
        const Params last = stored();
        panel->accept(c.ok);
        EXPECT_FALSE(ws.InTransaction());
        const std::vector<QString> steps = stepNames(ws);
        if (c.step) {
            // Stops here when the count is wrong, so back() isn't called on an empty list.
            ASSERT_EQ(steps.size(), before + 1);
            EXPECT_EQ(steps.back(), kStep);
            EXPECT_TRUE(stored() == last);
            EXPECT_TRUE(deepCopy(*ws.Document()) != initial);
        } else {
            // Without a step, both the document and the image must be back at their starting
            // state. For the cancelled case this means the opacity of 50 is undone in the
            // composite too, not only in the parameters.
            EXPECT_EQ(steps.size(), before);
            EXPECT_TRUE(deepCopy(*ws.Document()) == initial);
            EXPECT_TRUE(composite(ws) == initialComposite);
        }
        expectImageFollows();
        panel.reset();
    }
}

// Commits an opacity of 50, then keeps using the closed panel: a mode click, an opacity of 20 and
// a second accept. The document must keep the 50 and the history must not grow.
TEST_F(ShapesLayerUITest, EditsAfterClosingReachNothing)
{
    open();
    typeParam("vBgrOpacity", 50);
    panel->accept(true);
    const std::string committed = deepCopy(*ws.Document());
    const std::size_t steps = stepNames(ws).size();
    // The panel is still on screen until its host deletes it; the transaction is closed.
    click("rbBgrGradient");
    typeParam("vBgrOpacity", 20);
    panel->accept(true);
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(stepNames(ws).size(), steps);
    EXPECT_TRUE(deepCopy(*ws.Document()) == committed);
}

// Separates two things a click can cause: the panel's own update signal, which fires even for the
// button already checked, and the redraw, which must not happen when the mode stays the same.
TEST_F(ShapesLayerUITest, ClickingTheCheckedFillButtonKeepsItCheckedAndSkipsTheRedraw)
{
    open();
    // The string form of the signal is matched by its text, so the spelling has to stay exactly as
    // the panel declares it or the spy counts nothing.
    QSignalSpy updates(panel.get(), SIGNAL(DefferedUpdate()));
    // The flag must be clear beforehand; otherwise finding it clear or set after the clicks would
    // say nothing about what the clicks did.
    ASSERT_FALSE(ws.PendingFlags() & Document::WSC_LayerContent);
    // Only the address is kept and compared. The same channel object after the click stands for a
    // raster that was not drawn again.
    const DataStorage::DataChannel* alpha = edited().RasterPlane().channelReadOnly(DataStorage::Alpha);
    click("rbBgrSolidColor");
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(child<QToolButton>("rbBgrSolidColor")->isChecked());
    EXPECT_FALSE(child<QToolButton>("rbBgrNone")->isChecked());
    EXPECT_FALSE(child<QToolButton>("rbBgrGradient")->isChecked());
    // Not drawn, not announced.
    EXPECT_EQ(edited().RasterPlane().channelReadOnly(DataStorage::Alpha), alpha);
    EXPECT_FALSE(ws.PendingFlags() & Document::WSC_LayerContent);

    // Another mode is drawn and announced once; exactly one button stays checked.
    click("rbBgrGradient");
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(stored().fillMode, 2);
    EXPECT_FALSE(child<QToolButton>("rbBgrSolidColor")->isChecked());
    EXPECT_TRUE(child<QToolButton>("rbBgrGradient")->isChecked());
    EXPECT_TRUE(ws.PendingFlags() & Document::WSC_LayerContent);
    expectImageFollows();
    panel->accept(false);
}

TEST_F(ShapesLayerUITest, IconMenusStoreTheRowValueAndShowItsIcon)
{
    // "row" is the item's "type" property and "expected" is the value stored for it, which often
    // differs: cap row 1 stores 16 and row 2 stores 32, pen style row 4 stores 5, while gradient
    // type row 3 stores 3. The table therefore spells out both.
    struct Case
    {
        int tab;
        const char* button;
        int row;
        const char* icon;
        std::function<int(const Params&)> field;
        int expected;
    };
    const Case cases[] = {
        {1, "btnPenCapStyle", 1, "DocumentFilters/square_cap", [](const Params& p) { return p.capStyle; }, 16},
        {1, "btnPenCapStyle", 2, "DocumentFilters/round_cap", [](const Params& p) { return p.capStyle; }, 32},
        {1, "btnPenJoinStyle", 1, "DocumentFilters/bevel_join", [](const Params& p) { return p.joinStyle; }, 64},
        {1, "btnPenStyle", 4, "DocumentFilters/stroke_dash_dot_dot", [](const Params& p) { return p.penStyle; }, 5},
        {0, "btnBgrGradientType", 3, "DocumentFilters/Gradient/gradient_reflected",
         [](const Params& p) { return p.overlay.type; }, 3},
    };
    Params gradient = sampleParams();
    // The gradient type button is enabled only in gradient mode, so the sessions start there; the
    // stroke cases are not affected by it.
    gradient.fillMode = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" row ") + std::to_string(c.row));
        open(gradient);
        if (c.tab == 1)
            showTab(1);
        // Created after the tab switch, so it counts only the menu choices. The first choice must
        // give one signal, and repeating it must leave the count at one, unlike the fill mode
        // buttons, which signal on every click.
        QSignalSpy updates(panel.get(), SIGNAL(DefferedUpdate()));
        choose(c.button, c.row);
        EXPECT_EQ(c.field(stored()), c.expected);
        EXPECT_EQ(child<QToolButton>(c.button)->property("nurvoIcon").toString(), QLatin1String(c.icon));
        EXPECT_EQ(updates.count(), 1);
        expectImageFollows();
        // The same choice again changes nothing.
        choose(c.button, c.row);
        EXPECT_EQ(updates.count(), 1);
        panel->accept(true);
        ASSERT_FALSE(stepNames(ws).empty());
        EXPECT_EQ(stepNames(ws).back(), kStep);
        panel.reset();
    }
}

// The control works in percent and the document stores a factor, so 150 becomes 1.5. All cases
// share one session and build on each other: the rotation case still expects 1.5 because the scale
// was left there by the case before.
TEST_F(ShapesLayerUITest, GradientScaleAndRotationAreStoredWithinTheirRanges)
{
    Params gradient = sampleParams();
    gradient.fillMode = 2;
    open(gradient);
    struct Case
    {
        const char* how;
        std::function<void(ShapesLayerUITest&)> enter;
        double scale;
        double angle;
    };
    const Case cases[] = {
        {"typed 150", [](ShapesLayerUITest& t) { typeInto(t.child<QSpinBox>("vBgrGradientScale"), "150"); }, 1.5, 0},
        {"5 at the slot",
         [](ShapesLayerUITest& t) {
             // Calls the slot by name, past the spin box and its range, so the slot's own limit is
             // what gets tested: 5 percent is raised to 0.1, and 500 percent in the next case is
             // cut to 1.5.
             ASSERT_TRUE(QMetaObject::invokeMethod(t.panel.get(), "OnBgrGradientScale", Q_ARG(int, 5)));
         },
         0.1, 0},
        {"500 at the slot",
         [](ShapesLayerUITest& t) {
             ASSERT_TRUE(QMetaObject::invokeMethod(t.panel.get(), "OnBgrGradientScale", Q_ARG(int, 500)));
         },
         1.5, 0},
        {"rotation -45.5",
         [](ShapesLayerUITest& t) { typeInto(t.child<QDoubleSpinBox>("vBgrGradientRotate"), "-45.5"); }, 1.5,
         -45.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.enter(*this);
        EXPECT_DOUBLE_EQ(stored().overlay.scale, c.scale);
        EXPECT_DOUBLE_EQ(stored().overlay.angle, c.angle);
        expectImageFollows();
    }
    panel->accept(false);
}

// A wide stroke needs room around the shapes, so they move inside the layer by the margin and the
// layer's offset moves back by the same amount. With a margin of 20, the left edge goes from 0 to
// 20 and the offset from 40 to 20, so the edge stays at document x 40.
TEST_F(ShapesLayerUITest, AWiderMiterStrokeMovesShapesAndOffsetSoTheFillStaysInPlace)
{
    open();
    Buffers buffers;
    const RectT<int> shapesBefore = edited().DataHolder()->shapes->BoundsBox(buffers);
    ASSERT_EQ(shapesBefore, RectT<int>(0, 0, 90, 60));
    ASSERT_EQ(edited().Offset(), kOffset);
    // The fill's document pixels before: a point well inside the rectangle.
    const PointT<int> inside(kOffset.x + 45, kOffset.y + 30);
    // Takes a document point and subtracts the layer's current offset, read on each call, to find
    // the raster pixel. The point (85, 60) is read at raster (45, 30) before the stroke widens and
    // at (65, 50) after, so both reads concern the same place in the document.
    auto alphaAt = [&](PointT<int> document) {
        const PointT<int> p(document.x - edited().Offset().x, document.y - edited().Offset().y);
        unsigned char value = 0;
        DataStorage::getData(*edited().RasterPlane().channelReadOnly(DataStorage::Alpha),
                             RectT<int>(p.x, p.y, p.x + 1, p.y + 1), &value, 1);
        return int(value);
    };
    ASSERT_EQ(alphaAt(inside), 255);

    showTab(1);
    typeParam("vPenWidth", 10);
    EXPECT_EQ(stored().penWidth, 10);
    // The margin is 20 for a width of 10, more than the 5 pixels the stroke covers on each side in
    // the bounds checked further down.
    EXPECT_EQ(edited().DataHolder()->ExtraBounds(), 20);
    EXPECT_EQ(edited().DataHolder()->shapes->BoundsBox(buffers), RectT<int>(20, 20, 110, 80));
    EXPECT_EQ(edited().Offset(), PointT<int>(kOffset.x - 20, kOffset.y - 20));
    EXPECT_EQ(alphaAt(inside), 255);
    // The stroke now reaches 10 pixels beyond the old outline (miters at the corners).
    EXPECT_EQ(edited().OpacityBounds().translated(edited().Offset()),
              RectT<int>(kOffset.x - 5, kOffset.y - 5, kOffset.x + 95, kOffset.y + 65));
    expectImageFollows();

    // Going back to width 1 must undo both moves exactly. A remainder of even one pixel in either
    // would make the document differ from the start and fail the last check.
    typeParam("vPenWidth", 1);
    EXPECT_EQ(edited().DataHolder()->shapes->BoundsBox(buffers), shapesBefore);
    EXPECT_EQ(edited().Offset(), kOffset);
    panel->accept(true);
    EXPECT_TRUE(deepCopy(*ws.Document()) == initial);
}

TEST_F(ShapesLayerUITest, DefaultsResetTheirTabAndKeepTheMode)
{
    // The values are chosen to differ from the defaults on both tabs, so a reset that misses a
    // field shows, and so does one that reaches into the other tab.
    Params custom = sampleParams();
    custom.fillMode = 2;
    custom.fillColor = QColor(255, 0, 0);
    custom.gradient.points[0].color = QColor(255, 0, 0);
    custom.gradient.points[1].color = QColor(0, 0, 255);
    custom.gradient.smoothness = 40;
    custom.overlay.type = 2;
    custom.overlay.opacity = 60;
    custom.overlay.reverse = true;
    custom.overlay.dither = false;
    custom.overlay.angle = 30;
    custom.overlay.scale = 0.5;
    custom.alignWithLayer = false;
    custom.penStyle = 3;
    custom.capStyle = 32;
    custom.joinStyle = 128;
    custom.penWidth = 7;
    custom.penStyle = 6;
    custom.dashPattern = {2, 1};

    // A default-constructed object supplies the expected colours and gradient, so those checks
    // follow the defaults if they change. The plain numbers in the checks below are fixed and have
    // to be changed by hand.
    const Params defaults;
    struct Case
    {
        int tab;
        const char* button;
        std::function<void(const Params&)> check;
    };
    const Case cases[] = {
        {0, "btnDefaultsBgr",
         [&](const Params& p) {
             EXPECT_EQ(p.fillMode, 2);
             EXPECT_TRUE(p.fillColor.IsEqual(defaults.fillColor, false));
             EXPECT_TRUE(Document::Private::SameShapesGradient(p.gradient, p.overlay, defaults.gradient,
                                                               defaults.overlay));
             EXPECT_EQ(p.overlay.opacity, 100);
             EXPECT_TRUE(p.overlay.dither);
             EXPECT_TRUE(p.alignWithLayer);
             // The stroke is left alone.
             EXPECT_EQ(p.penWidth, 7);
             EXPECT_EQ(p.capStyle, 32);
         }},
        {1, "btnDefaultsPen",
         [&](const Params& p) {
             EXPECT_EQ(p.penMode, 1);
             EXPECT_EQ(p.penStyle, 1);
             EXPECT_EQ(p.capStyle, 0);
             EXPECT_EQ(p.joinStyle, 0);
             EXPECT_EQ(p.penWidth, 1);
             EXPECT_TRUE(p.penColor.IsEqual(defaults.penColor, false));
             // Resetting the stroke returns its style to 1, and the dash pattern must still be the
             // one put into "custom".
             EXPECT_EQ(p.dashPattern, std::vector<float>({2, 1}));
             // The fill is left alone.
             EXPECT_EQ(p.overlay.opacity, 60);
             EXPECT_EQ(p.gradient.smoothness, 40);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open(custom);
        if (c.tab == 1)
            showTab(1);
        click(c.button);
        c.check(stored());
        expectImageFollows();
        // The controls show what was stored.
        EXPECT_EQ(child<GUI::Param>("vBgrOpacity")->spinBox()->value(), stored().overlay.opacity);
        // The factor is rounded, not cut, on its way to percent: 0.29 * 100 comes out just below
        // 29 in floating point, and a plain cast would give 28.
        EXPECT_EQ(child<QSpinBox>("vBgrGradientScale")->value(), int(std::lround(stored().overlay.scale * 100)));
        EXPECT_EQ(child<QCheckBox>("chBgrDither")->isChecked(), stored().overlay.dither);
        EXPECT_EQ(child<GUI::Param>("vPenWidth")->spinBox()->value(), stored().penWidth);
        panel->accept(false);
        panel.reset();
    }
}

TEST_F(ShapesLayerUITest, ColoursReachTheFillOrTheStrokeOfTheCurrentTab)
{
    struct Case
    {
        const char* how;
        int tab;
        bool drop; // dropped on the tab's colour button, else picked on its palette
    };
    const Case cases[] = {{"fill palette", 0, false}, {"stroke palette", 1, false},
                          {"dropped on the fill colour", 0, true}, {"dropped on the stroke colour", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        open();
        showTab(c.tab);
        auto* palette = child<GUI::ColorPalette>(c.tab == 0 ? "bgrColorPalette" : "penColorPalette");
        auto* swatch = child<GUI::ColorWidget>(c.tab == 0 ? "bnBgrSolidColor" : "bnPenSolidColor");
        // A copy, used to show that nothing is stored while the palette is held and that the other
        // tab's colour stays as it was.
        const Params before = stored();
        DataStorage::ColorExchange given;
        if (c.drop) {
            given = DataStorage::ColorExchange(QColor(10, 200, 30));
            DataStorage::DragAndDropColorExchange carrier(given);
            // Qt widgets take a drop only after a drag-enter, so the enter event goes first. Both
            // events point to the carrier, which has to stay alive until the second one has been
            // handled.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &carrier, Qt::LeftButton, {});
            QCoreApplication::sendEvent(swatch, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &carrier, Qt::LeftButton, {});
            QCoreApplication::sendEvent(swatch, &drop);
            EXPECT_TRUE(drop.isAccepted());
        } else {
            QSignalSpy finished(palette, SIGNAL(colorFinished(Nurvo::DataStorage::ColorExchange)));
            const QPoint at(palette->width() / 4, palette->height() / 3);
            QTest::mousePress(palette, Qt::LeftButton, Qt::NoModifier, at);
            // While the palette is held the button previews the colour; nothing is stored yet.
            EXPECT_TRUE(stored() == before);
            QTest::mouseRelease(palette, Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_EQ(finished.count(), 1);
            // The position on the palette doesn't tell which colour it gives, so the test takes
            // the colour from the signal and follows that one through.
            given = finished[0][0].value<DataStorage::ColorExchange>();
        }
        // The stored colour is compared after a conversion to QColor, while the button must show
        // the colour as it was given. Comparing both with the same value would mix up the two
        // forms.
        const DataStorage::ColorExchange expected(given.GetQColor(SmartPtr<CMM::cProfile>()));
        const Params& now = stored();
        EXPECT_TRUE((c.tab == 0 ? now.fillColor : now.penColor).IsEqual(expected, false));
        EXPECT_TRUE((c.tab == 0 ? now.penColor : now.fillColor).IsEqual(c.tab == 0 ? before.penColor : before.fillColor,
                                                                        false));
        DataStorage::ColorExchange shown;
        swatch->GetColor(0, 0, shown);
        EXPECT_TRUE(shown.IsEqual(given, false));
        EXPECT_EQ(child<GUI::RecentColors>(c.tab == 0 ? "bgrRecentColors" : "penRecentColors")->usedSwatches(), 1);
        expectImageFollows();
        // A click on the colour button opens nothing and reports nothing.
        QSignalSpy updates(panel.get(), SIGNAL(DefferedUpdate()));
        // The spy is new, so its count starts at zero here. Events are processed after the clicks,
        // so a dialog opened with a delay would be noticed too.
        QTest::mouseClick(swatch, Qt::LeftButton);
        QTest::mouseDClick(swatch, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(updates.count(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        panel->accept(false);
        panel.reset();
        // Clears the group the recent colours are saved in, so the next case, which expects
        // exactly one used swatch, isn't affected by this one.
        store().remove(QStringLiteral("Gradient"));
    }
}

// A palette pick fills a swatch in the strip but must not write to the settings; after a click on
// the strip itself, accepting the panel must leave a saved count of 1.
TEST_F(ShapesLayerUITest, RecentColoursAreSavedOnlyAfterAStripPick)
{
    const QString countKey = QStringLiteral("Gradient/RecentColors/Count");
    struct Case
    {
        const char* name;
        bool stripPick;
    };
    const Case cases[] = {{"palette pick only", false}, {"palette pick, then strip pick", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the panel opens, so a count found afterwards can only come from this
        // session.
        store().remove(QStringLiteral("Gradient"));
        open();
        auto* palette = child<GUI::ColorPalette>("bgrColorPalette");
        QSignalSpy finished(palette, SIGNAL(colorFinished(Nurvo::DataStorage::ColorExchange)));
        const QPoint at(palette->width() / 3, palette->height() / 2);
        QTest::mousePress(palette, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(palette, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(finished.count(), 1);
        const auto picked = finished[0][0].value<DataStorage::ColorExchange>();
        const DataStorage::ColorExchange expected(picked.GetQColor(SmartPtr<CMM::cProfile>()));
        EXPECT_TRUE(stored().fillColor.IsEqual(expected, false));
        expectImageFollows();
        auto* strip = child<GUI::RecentColors>("bgrRecentColors");
        // Also guards the access to the first swatch below.
        ASSERT_EQ(strip->usedSwatches(), 1);
        if (c.stripPick)
            QTest::mouseClick(strip->swatchList()[0], Qt::LeftButton);
        panel->accept(true);
        EXPECT_EQ(store().contains(countKey), c.stripPick);
        if (c.stripPick) {
            EXPECT_EQ(store().value(countKey).toInt(), 1);
        }
        panel.reset();
    }
}

TEST_F(ShapesLayerUITest, ControlsAreEnabledByTheModeOfTheirTab)
{
    struct Case
    {
        int tab;
        const char* modeButton;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    };
    const std::vector<const char*> solidOnes = {"bgrColorPalette", "bnBgrSolidColor", "bgrRecentColors"};
    const std::vector<const char*> gradientOnes = {
        "bgrGradientEdit", "btnBgrGradientType", "btnBgrReverse",      "chBgrDither", "chBgrLayerAlign",
        "sBgrGradientScale", "vBgrGradientScale", "sBgrGradientRotate", "vBgrGradientRotate", "vBgrSmooth"};
    const std::vector<const char*> strokeOnes = {"penColorPalette", "bnPenSolidColor", "penRecentColors", "vPenWidth",
                                                 "btnPenCapStyle",  "btnPenJoinStyle", "btnPenStyle"};
    // Takes the first list by value and appends to that copy, so the shared name lists stay
    // unchanged and can be reused in several rows.
    auto plus = [](std::vector<const char*> a, const std::vector<const char*>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The opacity control is added by hand because it belongs to neither list: it is enabled for
    // the solid and gradient modes and disabled only when there is no fill. The rows run in order
    // in one session, so each click starts from the mode the previous row left.
    const Case cases[] = {
        {0, "rbBgrNone", {}, plus(plus(solidOnes, gradientOnes), {"vBgrOpacity"})},
        {0, "rbBgrSolidColor", plus(solidOnes, {"vBgrOpacity"}), gradientOnes},
        {0, "rbBgrGradient", plus(gradientOnes, {"vBgrOpacity"}), solidOnes},
        {1, "rbPenNone", {}, strokeOnes},
        {1, "rbPenSolidColor", strokeOnes, {}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeButton);
        showTab(c.tab);
        click(c.modeButton);
        expectImageFollows();
        for (const char* name : c.enabled)
            EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
        for (const char* name : c.disabled)
            EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    }
    panel->accept(false);
}

// Adding a stop changes the gradient's points through the editor, while the smoothness comes from
// another control. The test sets 40 first, adds a stop and checks that the edit didn't bring back
// an older smoothness.
TEST_F(ShapesLayerUITest, SmoothnessSurvivesALaterGradientEdit)
{
    Params gradient = sampleParams();
    gradient.fillMode = 2;
    open(gradient);
    typeParam("vBgrSmooth", 40);
    EXPECT_EQ(stored().gradient.smoothness, 40);
    // A press in the editor's marker band adds a stop.
    auto* editor = child<GUI::GradientEdit>("bgrGradientEdit");
    QPoint band;
    // Searches upwards from the bottom edge at half the width until the editor reports mode 1, so
    // the test doesn't depend on the band's height. QPoint is null only when both coordinates are
    // 0, so the non-zero x marks a hit even at y 0.
    for (int y = editor->height() - 1; y >= 0 && band.isNull(); --y)
        if (editor->CheckMode(QPoint(editor->width() / 2, y)) == 1)
            band = QPoint(editor->width() / 2, y);
    ASSERT_FALSE(band.isNull());
    QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, band);
    QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, band);
    // The gradient starts with two stops, so one press gives three.
    EXPECT_EQ(stored().gradient.points.size(), 3u);
    EXPECT_EQ(stored().gradient.smoothness, 40);
    expectImageFollows();
    panel->accept(false);
}

// Keeps a picture of each tab under a fixed name. No pixels are compared; the checks cover the
// object name, the tab titles and that the first picture isn't empty.
TEST_F(ShapesLayerUITest, GrabsOfBothTabsInTheDefaultTheme)
{
    Params gradient = sampleParams();
    gradient.fillMode = 2;
    open(gradient);
    EXPECT_EQ(panel->objectName(), QStringLiteral("ShapesLayerUIClass"));
    EXPECT_EQ(child<QTabWidget>("tbFillMode")->tabText(0), QStringLiteral("Shape Fill"));
    EXPECT_EQ(child<QTabWidget>("tbFillMode")->tabText(1), QStringLiteral("Stroke Color"));
    const QImage fill = panel->grab().toImage();
    EXPECT_FALSE(fill.isNull());
    Nurvo::Test::keepGrab(fill, QStringLiteral("shapes-layer-panel-fill"));
    showTab(1);
    Nurvo::Test::keepGrab(panel->grab().toImage(), QStringLiteral("shapes-layer-panel-stroke"));
    panel->accept(false);
}

} // namespace
} // namespace Nurvo::Test
