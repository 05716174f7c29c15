// Control elements and item text of the skinned style, probed on QImages with hand-built
// options.
#include "StyleDrawingSupport.h"
#include "style/SkinFixture.h"

#include "style/skinned/NurvoStyle.h"
#include "style/skinned/OpenSideFrameOption.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QWidget>

#include <utility>
#include <vector>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

using StyleControlsTest = StyleDrawingTest;

// One expected pixel: a position in image coordinates, with 0,0 at the top left, and the colour
// that must be there.
struct Probe
{
    int x, y;
    QRgb colour;
};

// Checks each listed pixel with a non-fatal expectation, so one run reports all the wrong pixels
// of a picture. Both sides go through rgb() before they are compared. An empty list checks nothing
// and passes, so a case that expects no drawing has to test untouched() instead.
void expectProbes(const QImage& image, const std::vector<Probe>& probes)
{
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << probe.x << "," << probe.y);
        EXPECT_EQ(rgb(image.pixel(probe.x, probe.y)), rgb(probe.colour));
    }
}

// Sees every call the skinned style makes through its proxy, with the option's state and
// colour group as they were at that moment.
class Recorder : public QProxyStyle
{
public:
    // A snapshot of one call. The values are copied and no pointer to the option is kept, because
    // the style changes the option while drawing and puts it back later.
    struct Call
    {
        QString what;
        bool enabled;
        QPalette::ColorGroup group;
    };
    // QProxyStyle takes ownership of the base and makes itself the base's proxy. That is why calls
    // the base makes through proxy() arrive in the overrides below.
    explicit Recorder(QStyle* base)
        : QProxyStyle(base)
    {
    }
    // Records first and forwards afterwards, so the entry shows the option as the caller passed
    // it, and an outer call stands before the calls nested in it.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        record(QStringLiteral("primitive %1").arg(element), option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        record(QStringLiteral("control %1").arg(element), option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // No option is passed here, so the enabled argument and the palette's current group stand in
    // for the option's state and group. The "text " prefix is what the test searches for: a button
    // labelled Press gives "text Press".
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        calls.push_back({QStringLiteral("text ") + text, enabled, pal.currentColorGroup()});
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    }
    // Calls in the order they began. It is mutable because the drawing functions of QStyle are
    // const.
    mutable std::vector<Call> calls;

private:
    // The option is dereferenced without a check, so a recorded call must come with one.
    void record(const QString& what, const QStyleOption* option) const
    {
        calls.push_back({what, bool(option->state & State_Enabled), option->palette.currentColorGroup()});
    }
};

// Has two parts. The first draws one push button through a recorder and looks at the nested calls;
// the second runs control and primitive elements against many option types and only checks that
// state and colour group are restored.
TEST_F(StyleControlsTest, FakeDisabledTreeDrawsEnabledAndEveryElementGivesTheOptionBack)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Press"), &window);
    // The mark is set on the window, while the button is what gets drawn and queried. The result
    // therefore depends on the lookup reaching the button's parent.
    StyleManager::SetFakeDisabled(&window, 1);
    // Disabling a parent widget disables its children too, so the button becomes disabled in Qt's
    // terms without being touched itself.
    window.setEnabled(false);
    ASSERT_TRUE(StyleManager::GetFakeDisabledState(button, false));

    auto* recorder = new Recorder(&style()); // takes the skinned style over
    // The application takes ownership of the recorder, which in turn owns the skinned style, so
    // nothing is deleted here. The style behind style() now lives only as long as the recorder
    // does.
    QApplication::setStyle(recorder);

    QStyleOptionButton opt;
    // Copies state and palette from the disabled button, which yields an option without
    // State_Enabled and with the Disabled group. The two assertions below make sure of that
    // starting point; with an enabled option the checks on nested calls would prove nothing.
    opt.initFrom(button);
    opt.text = QStringLiteral("Press");
    opt.rect = QRect(0, 0, 60, 20);
    ASSERT_FALSE(opt.state & QStyle::State_Enabled);
    ASSERT_EQ(opt.palette.currentColorGroup(), QPalette::Disabled);
    const QStyle::State before = opt.state;

    // The call goes to the recorder rather than to style(), which puts the outer CE_PushButton at
    // index 0 of the list.
    paint(QSize(60, 20), [&](QPainter& p) { recorder->drawControl(QStyle::CE_PushButton, &opt, &p, button); });
    // The outer call plus at least three nested ones. This is fatal because with too few entries
    // the loop below would pass with little or nothing checked.
    ASSERT_GE(recorder->calls.size(), 4u);
    // The first call is the test's own; every nested one sees the option drawn as enabled.
    bool sawText = false;
    // Starts at 1 because entry 0 was recorded before the skinned style saw the option, so it
    // still carries the disabled state and would fail both checks.
    for (size_t i = 1; i < recorder->calls.size(); ++i) {
        const Recorder::Call& call = recorder->calls[i];
        SCOPED_TRACE(call.what.toStdString());
        EXPECT_TRUE(call.enabled);
        EXPECT_EQ(call.group, QPalette::Active);
        // Remembers whether a label was among the nested calls, since the loop alone would also
        // pass if the text had never been drawn.
        sawText = sawText || call.what.startsWith(QLatin1String("text"));
    }
    EXPECT_TRUE(sawText);
    // The enabled look was only lent to the option: after the outermost call returns, state and
    // group must equal what the caller passed in.
    EXPECT_EQ(opt.state, before);
    EXPECT_EQ(opt.palette.currentColorGroup(), QPalette::Disabled);

    // Every element, on every path (wrong option types included), puts state and group back.
    QStyleOption plain;
    QStyleOptionHeader header;
    QStyleOptionToolBar toolBar;
    QStyleOptionMenuItem menuItem;
    QStyleOptionFrame frame;
    QStyleOptionViewItem item;
    QStyleOptionComboBox combo;
    QStyleOptionToolBox toolBox;
    OpenSideFrameOption openSide;
    // The set is crossed with all the elements below, so most pairs do not match, such as a header
    // element with a combo box option. An element has to check the option's type before it casts.
    // The button option from above is used again as the last entry.
    QStyleOption* options[] = {&plain, &header, &toolBar, &menuItem, &frame, &item, &combo, &toolBox, &openSide, &opt};
    std::vector<QStyle::ControlElement> elements;
    // Walks the standard control elements by their enum values, from CE_PushButton up to and
    // including CE_ShapedFrame. The style's own element lies outside this range and is added
    // separately.
    for (int e = QStyle::CE_PushButton; e <= int(QStyle::CE_ShapedFrame); ++e)
        elements.push_back(QStyle::ControlElement(e));
    elements.push_back(CE_OpenSideFrame);
    for (QStyleOption* o : options) {
        // Must come before the two lines below it, because initFrom() overwrites both the palette
        // and the rectangle with those of the button.
        o->initFrom(button);
        o->palette.setCurrentColorGroup(QPalette::Disabled);
        o->rect = QRect(0, 0, 40, 20);
        // Taken once per option and compared after each element, so a change left behind by one
        // element also shows up in the checks that follow. The first failing trace names the
        // element that caused it.
        const QStyle::State state = o->state;
        for (QStyle::ControlElement element : elements) {
            SCOPED_TRACE(testing::Message() << "control element " << element << ", option type " << o->type);
            // Drawn through style() directly this time. The recorder is still its proxy and keeps
            // collecting nested calls, but nothing reads them any more.
            paint(QSize(40, 20), [&](QPainter& p) { style().drawControl(element, o, &p, button); });
            EXPECT_EQ(o->state, state);
            EXPECT_EQ(o->palette.currentColorGroup(), QPalette::Disabled);
        }
        for (int e = QStyle::PE_Frame; e <= QStyle::PE_PanelMenu; ++e) {
            SCOPED_TRACE(testing::Message() << "primitive element " << e << ", option type " << o->type);
            paint(QSize(40, 20),
                  [&](QPainter& p) { style().drawPrimitive(QStyle::PrimitiveElement(e), o, &p, button); });
            EXPECT_EQ(o->state, state);
            EXPECT_EQ(o->palette.currentColorGroup(), QPalette::Disabled);
        }
    }
}

// Draws the same string with and without a colour role and checks two things: which colour reaches
// the image, and that the painter leaves with the pen it came with.
TEST_F(StyleControlsTest, ItemTextUsesTheRoleOrThePaintersPenAndKeepsThePen)
{
    const QPalette palette = distinctPalette();
    // The pen's colour has to differ from the palette's text colour; otherwise the case without a
    // role could not be told from the one with a role.
    const QColor pen(200, 0, 0);
    struct Case
    {
        const char* name;
        QString text;
        QPalette::ColorRole role;
        // Zero can serve as the marker because QColor::rgb() sets the alpha byte to 255, so no
        // real colour listed here has the value 0.
        QRgb drawn; // 0: nothing drawn
    } cases[] = {
        {"empty text", QString(), QPalette::WindowText, 0},
        {"no role: the painter's pen", QStringLiteral("MMMM"), QPalette::NoRole, pen.rgb()},
        {"window text role", QStringLiteral("MMMM"), QPalette::WindowText, palette.color(QPalette::WindowText).rgb()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPen after;
        const QImage image = paint(QSize(60, 20), [&](QPainter& p) {
            QFont font = p.font();
            // Large bold letters have stems wide enough to contain fully covered pixels. Thin text
            // could consist of blended edge pixels only, none of which equals the exact colour.
            font.setPixelSize(18);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QPen(pen, 1));
            style().drawItemText(&p, QRect(0, 0, 60, 20), Qt::AlignCenter, palette, true, c.text, c.role);
            // Read while the painter is still active and compared outside the lambda, where the
            // test can report it together with the case's name.
            after = p.pen();
        });
        EXPECT_EQ(after, QPen(pen, 1));
        if (!c.drawn) {
            EXPECT_TRUE(untouched(image));
            continue;
        }
        // Counts exact matches only. Antialiased edge pixels are blends of text and background and
        // do not count, so the limit is well below the area of the letters.
        int inColour = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inColour += image.pixel(x, y) == c.drawn;
        EXPECT_GT(inColour, 20); // the stems of four letters
    }
}

// Paints 20 by 16 sections side by side and probes the columns where they meet. A section draws
// its right border but no left one, unless it is the only section.
TEST_F(StyleControlsTest, HeaderSectionsShareBorderLines)
{
    const QPalette palette = distinctPalette();
    const QColor window = palette.color(QPalette::Window);
    // The expected colours are derived from the palette with the same kind of factors the style is
    // held to, so the probes stay valid if the test palette changes.
    const QRgb border = window.darker(178).rgb();
    const QRgb light = palette.color(QPalette::Button).lighter(104).rgb();
    const QRgb sunkenInner = window.darker(114).rgb();
    const QRgb sunkenFill = window.darker(110).rgb();

    // One header section, 20 pixels wide. With left = 20 it covers columns 20 to 39, so its right
    // border is expected at column 39 and the border to its left, column 19, belongs to its
    // neighbour.
    struct Section
    {
        int left;
        QStyleOptionHeader::SectionPosition position;
        QStyle::State extra;
    };
    // In the pressed case the section has three zones between its borders: columns 1 and 18 take
    // the slightly darker inner shade and the middle, column 10, the fill. Unpressed, column 1
    // already has the light colour of the middle.
    struct Case
    {
        const char* name;
        std::vector<Section> sections;
        std::vector<Probe> probes;
    } cases[] = {
        {"three sections",
         {{0, QStyleOptionHeader::Beginning, {}},
          {20, QStyleOptionHeader::Middle, {}},
          {40, QStyleOptionHeader::End, {}}},
         // Each section's border column is its right one and the next one's left.
         {{0, 8, light},
          {19, 8, border},
          {20, 8, light},
          {39, 8, border},
          {40, 8, light},
          {59, 8, border},
          {10, 15, border},
          {10, 14, light},
          {10, 0, border},
          {10, 1, light},
          {10, 8, light}}},
        {"only one section draws its own left border",
         {{0, QStyleOptionHeader::OnlyOneSection, {}}},
         {{0, 8, border}, {1, 8, light}, {19, 8, border}, {10, 15, border}, {10, 0, border}}},
        {"pressed section",
         {{0, QStyleOptionHeader::OnlyOneSection, QStyle::State_Sunken}},
         {{0, 8, border}, {1, 8, sunkenInner}, {10, 8, sunkenFill}, {18, 8, sunkenInner}, {19, 8, border}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All sections of a case go into one image with one painter, so a section that painted
        // over its neighbour's border column would be caught.
        const QImage image = paint(QSize(60, 16), [&](QPainter& p) {
            for (const Section& s : c.sections) {
                auto opt = option<QStyleOptionHeader>(QRect(s.left, 0, 20, 16), QStyle::State_Enabled | s.extra);
                opt.orientation = Qt::Horizontal;
                opt.position = s.position;
                style().drawControl(QStyle::CE_HeaderSection, &opt, &p);
            }
        });
        expectProbes(image, c.probes);
    }
}

// The first part checks the four looks of an item, the second the rest of the bar, whose look
// depends on the widget it is drawn for.
TEST_F(StyleControlsTest, MenuBarItemAndEmptyArea)
{
    const QPalette palette = distinctPalette();
    const QColor window = palette.color(QPalette::Window);
    const QRgb border = window.darker(178).rgb();
    const QRgb lightLine = palette.color(QPalette::Button).lighter(104).rgb();
    // Two darkening steps, which together come to about 1.05 * 1.02 = 1.071. A single call with a
    // rounded factor can give a different colour, so the steps stay separate.
    const QRgb darkLine = palette.color(QPalette::Button).darker(105).darker(102).rgb();
    using S = QStyle::StateFlag;
    // The probes also settle who owns the inner corners. The light left line runs from row 1 to
    // row 17, and the dark lines take both 1,18 at the bottom left and 28,1 at the top right.
    // Without State_Enabled, selection leaves just the window colour, even at the border pixels.
    struct Case
    {
        const char* name;
        QStyle::State state;
        std::vector<Probe> probes;
    } cases[] = {
        {"selected",
         S::State_Enabled | S::State_Selected,
         {{0, 0, border},
          {29, 0, border},
          {0, 19, border},
          {29, 19, border},
          {1, 1, lightLine},
          {1, 17, lightLine},
          {1, 18, darkLine},
          {28, 1, darkLine},
          {10, 10, window.rgb()}}},
        {"selected and pressed",
         S::State_Enabled | S::State_Selected | S::State_Sunken,
         {{0, 0, border},
          {1, 1, palette.color(QPalette::Button).darker(118).rgb()},
          {28, 5, palette.color(QPalette::Button).darker(114).rgb()}}},
        {"selected but disabled: only filled",
         S::State_Selected,
         {{0, 0, window.rgb()}, {1, 1, window.rgb()}, {29, 19, window.rgb()}, {28, 5, window.rgb()}}},
        {"not selected", S::State_Enabled, {{0, 0, window.rgb()}, {1, 1, window.rgb()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionMenuItem>(QRect(0, 0, 30, 20), c.state);
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        const QImage image = paint(QSize(30, 20),
                                   [&](QPainter& p) { style().drawControl(QStyle::CE_MenuBarItem, &opt, &p); });
        expectProbes(image, c.probes);
    }

    // The empty area gets its bottom line only in a main window.
    QMainWindow main;
    QDialog dialog;
    // Owned by the dialog through its parent, so it needs no delete and goes away with the dialog.
    auto* inDialog = new QMenuBar(&dialog);
    // The widget handed to the style is the menu bar itself, not its window, so the style has to
    // find out where the bar sits. The null entry requires that it copes without a widget.
    struct AreaCase
    {
        const char* name;
        QWidget* widget;
        bool drawn;
    } areas[] = {{"main window", main.menuBar(), true}, {"dialog", inDialog, false}, {"no widget", nullptr, false}};
    for (const AreaCase& c : areas) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOption>(QRect(0, 0, 30, 20));
        // When the line is drawn the area is filled too: row 18 must show the window colour, not
        // the canvas. In the other two cases not a single pixel may change.
        const QImage image = paint(
            QSize(30, 20), [&](QPainter& p) { style().drawControl(QStyle::CE_MenuBarEmptyArea, &opt, &p, c.widget); });
        if (c.drawn)
            expectProbes(image,
                         {{0, 19, palette.color(QPalette::Dark).rgb()},
                          {29, 19, palette.color(QPalette::Dark).rgb()},
                          {10, 18, window.rgb()}});
        else
            EXPECT_TRUE(untouched(image));
    }
}

// Gives each state picture its own flat colour, so one pixel tells which file was chosen, and
// probes just inside and just outside the expected place.
TEST_F(StyleControlsTest, SizeGripPictureFollowsTheStateFiveRowsAboveTheRectangle)
{
    SkinFolder theme;
    const struct
    {
        const char* name;
        QRgb colour;
    } pictures[] = {{"skin/statusbar-resizeico.png", qRgb(10, 20, 30)},
                    {"skin/statusbar-resizeico-hover.png", qRgb(40, 50, 60)},
                    {"skin/statusbar-resizeico-clicked.png", qRgb(70, 80, 90)},
                    {"skin/statusbar-resizeico-disabled.png", qRgb(100, 110, 120)}};
    // The pictures are 21 rows high while the option's rectangle has 16, and that difference of 5
    // is the offset being tested. The assertion is fatal because a picture that was not written
    // would look like a drawing error further down.
    for (const auto& picture : pictures)
        ASSERT_TRUE(theme.add(QLatin1String(picture.name), QSize(16, 21), picture.colour));
    theme.apply(style());

    using S = QStyle::StateFlag;
    // The cases fix the order of precedence: disabled wins over pressed, and pressed wins over
    // hovered.
    struct Case
    {
        const char* name;
        QStyle::State state;
        QRgb colour;
    } cases[] = {
        {"pressed and hovered", S::State_Enabled | S::State_Sunken | S::State_MouseOver, qRgb(70, 80, 90)},
        {"hovered", S::State_Enabled | S::State_MouseOver, qRgb(40, 50, 60)},
        {"plain", S::State_Enabled, qRgb(10, 20, 30)},
        {"disabled, pressed and hovered", S::State_Sunken | S::State_MouseOver, qRgb(100, 110, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionSizeGrip>(QRect(10, 20, 16, 16), c.state);
        opt.corner = Qt::TopLeftCorner; // not looked at
        // The rectangle covers rows 20 to 35. The picture ends at the same bottom row and starts
        // at 35 - 21 + 1 = 15, so rows 14 and 36 and columns 9 and 26 must stay canvas. The image
        // is larger than the rectangle to make these visible.
        const QImage image = paint(QSize(40, 50),
                                   [&](QPainter& p) { style().drawControl(QStyle::CE_SizeGrip, &opt, &p); });
        expectProbes(image,
                     {{10, 15, c.colour},
                      {25, 35, c.colour},
                      {10, 14, kCanvas},
                      {9, 15, kCanvas},
                      {26, 15, kCanvas},
                      {10, 36, kCanvas}});
    }
    // A missing picture draws nothing.
    SkinFolder empty;
    // Replaces the theme applied above by one without pictures, so the grip's lookup finds
    // nothing.
    empty.apply(style());
    auto opt = option<QStyleOptionSizeGrip>(QRect(10, 20, 16, 16));
    EXPECT_TRUE(
        untouched(paint(QSize(40, 50), [&](QPainter& p) { style().drawControl(QStyle::CE_SizeGrip, &opt, &p); })));
}

// Checks place, direction and colours of the grips for both orientations, then the fill under them
// when the handle is hovered.
TEST_F(StyleControlsTest, SplitterHandleGetsItsGripImages)
{
    const QPalette palette = distinctPalette();
    const QColor window = palette.color(QPalette::Window);
    // The grip's first colour is halfway between window and border colour and partly transparent,
    // so the pixel that arrives is its blend with the canvas, computed by overCanvas().
    QColor shade = mixColors(window, window.darker(178), 50);
    shade.setAlpha(170);
    const QRgb one = overCanvas(shade);
    const QRgb light = palette.color(QPalette::Light).rgb();
    // The shipped grip is 3 by 3 with the rows 1 1 0 / 1 2 3 / 0 3 3, colour 0 transparent.
    struct Case
    {
        const char* name;
        QRect rect;
        QStyle::State state;
        std::vector<Probe> probes;
    } cases[] = {
        {"30 by 7, vertical grips side by side",
         QRect(0, 0, 30, 7),
         QStyle::State_Enabled,
         {{9, 2, one},
          {10, 2, one},
          {11, 2, kCanvas},
          {11, 3, light},
          {11, 4, light},
          {9, 4, kCanvas},
          {14, 2, one},
          {16, 4, light},
          {8, 2, kCanvas},
          {12, 2, kCanvas},
          {13, 3, kCanvas},
          {19, 2, kCanvas},
          {9, 1, kCanvas},
          {9, 5, kCanvas}}},
        {"7 by 30 horizontal, grips one above the other",
         QRect(0, 0, 7, 30),
         QStyle::State_Enabled | QStyle::State_Horizontal,
         {{2, 9, one},
          {2, 14, one},
          {4, 11, light},
          {4, 16, light},
          {2, 19, kCanvas},
          {1, 9, kCanvas},
          {2, 8, kCanvas}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOption>(c.rect, c.state);
        const QImage image = paint(QSize(30, 30),
                                   [&](QPainter& p) { style().drawControl(QStyle::CE_Splitter, &opt, &p); });
        expectProbes(image, c.probes);
    }
    // Hovered: the theme's splitter colour (white at alpha 128 without one) under the grip.
    auto opt = option<QStyleOption>(QRect(0, 0, 30, 7), QStyle::State_Enabled | QStyle::State_MouseOver);
    // The two probes are opposite corners, far from the grips, so they show the bare fill and
    // prove that it covers the whole handle.
    const QImage image = paint(QSize(30, 7), [&](QPainter& p) { style().drawControl(QStyle::CE_Splitter, &opt, &p); });
    expectProbes(image,
                 {{0, 0, overCanvas(QColor(255, 255, 255, 128))}, {29, 6, overCanvas(QColor(255, 255, 255, 128))}});
}

// The widget's shape is decided first: a TopBar draws nothing and a ToolBar shape gets a frame. A
// plain widget gets lines that depend on the area and on the bar's position in its line. With line
// width 0 neither the plain widget nor the ToolBar shape draws.
TEST_F(StyleControlsTest, ToolBarsDrawNothingAFrameOrTheirLines)
{
    const QPalette palette = distinctPalette();
    const QColor window = palette.color(QPalette::Window);
    // The darker of the two line colours for plain tool bars: an even mix of background and border
    // colour.
    const QRgb corner = mixColors(window, window.darker(178), 50).rgb();
    const QRgb lineLight = window.lighter(104).rgb();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    const QRgb light = palette.color(QPalette::Light).rgb();
    ShapedWidget toolBarShape("ToolBar");
    ShapedWidget topBarShape("TopBar");
    QWidget plain;
    // The corner colour mixes the widget's background role, not always Window, with the border.
    QWidget onBase;
    // Makes the background role differ from Window. With plain widgets alone, a style that used
    // Window regardless of the role would pass.
    onBase.setBackgroundRole(QPalette::Base);
    const QRgb cornerOnBase = mixColors(palette.color(QPalette::Base), window.darker(178), 50).rgb();

    using P = QStyleOptionToolBar;
    // For a plain widget the position moves the lines. A single bar at the top has its corner line
    // on row 18 with a light line on row 19 below it. As the beginning of a line of bars it has
    // the corner line on row 19 itself and nothing on row 18. At the bottom these two looks swap
    // for the beginning position, and left and right areas use columns instead of rows.
    struct Case
    {
        const char* name;
        QWidget* widget;
        int lineWidth;
        Qt::ToolBarArea area;
        P::ToolBarPosition position;
        std::vector<Probe> probes; // empty: nothing drawn
    } cases[] = {
        {"line width 0", &plain, 0, Qt::TopToolBarArea, P::OnlyOne, {}},
        {"line width 0, ToolBar shape", &toolBarShape, 0, Qt::TopToolBarArea, P::OnlyOne, {}},
        {"TopBar", &topBarShape, 1, Qt::TopToolBarArea, P::OnlyOne, {}},
        {"ToolBar shape at the top: open top edge",
         &toolBarShape,
         1,
         Qt::TopToolBarArea,
         P::OnlyOne,
         {{0, 10, dark},
          {39, 10, dark},
          {20, 19, dark},
          {20, 0, light},
          {1, 10, light},
          {38, 10, light},
          {20, 18, light},
          {20, 10, kCanvas}}},
        {"ToolBar shape, no area: open right and bottom edges",
         &toolBarShape,
         1,
         Qt::NoToolBarArea,
         P::OnlyOne,
         {{0, 10, dark},
          {20, 0, dark},
          {39, 10, light},
          {20, 19, light},
          {1, 10, light},
          {20, 1, light},
          {20, 10, kCanvas}}},
        {"top, only one",
         &plain,
         1,
         Qt::TopToolBarArea,
         P::OnlyOne,
         {{20, 19, lineLight}, {20, 18, corner}, {20, 0, lineLight}, {20, 10, kCanvas}, {0, 10, kCanvas}}},
        {"top, beginning",
         &plain,
         1,
         Qt::TopToolBarArea,
         P::Beginning,
         {{20, 19, corner}, {20, 18, kCanvas}, {20, 0, lineLight}}},
        {"bottom, beginning",
         &plain,
         1,
         Qt::BottomToolBarArea,
         P::Beginning,
         {{20, 18, corner}, {20, 19, lineLight}, {20, 0, lineLight}, {20, 1, kCanvas}}},
        {"bottom, end",
         &plain,
         1,
         Qt::BottomToolBarArea,
         P::End,
         {{20, 19, corner}, {20, 0, corner}, {20, 1, lineLight}, {20, 18, kCanvas}}},
        {"left, end",
         &plain,
         1,
         Qt::LeftToolBarArea,
         P::End,
         {{0, 10, lineLight}, {38, 10, corner}, {39, 10, lineLight}, {1, 10, kCanvas}}},
        {"left, beginning",
         &plain,
         1,
         Qt::LeftToolBarArea,
         P::Beginning,
         {{0, 10, kCanvas}, {39, 10, corner}, {38, 10, kCanvas}}},
        {"right, only one",
         &plain,
         1,
         Qt::RightToolBarArea,
         P::OnlyOne,
         {{0, 10, corner}, {1, 10, lineLight}, {39, 10, kCanvas}}},
        {"right, middle",
         &plain,
         1,
         Qt::RightToolBarArea,
         P::Middle,
         {{39, 10, corner}, {0, 10, lineLight}, {1, 10, kCanvas}}},
        {"right, middle, on a Base background",
         &onBase,
         1,
         Qt::RightToolBarArea,
         P::Middle,
         {{39, 10, cornerOnBase}, {0, 10, lineLight}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionToolBar>(QRect(0, 0, 40, 20));
        opt.lineWidth = c.lineWidth;
        opt.toolBarArea = c.area;
        opt.positionOfLine = c.position;
        const QImage image = paint(QSize(40, 20),
                                   [&](QPainter& p) { style().drawControl(QStyle::CE_ToolBar, &opt, &p, c.widget); });
        // An empty probe list would pass unchecked, so these cases compare the whole image with a
        // blank canvas.
        if (c.probes.empty())
            EXPECT_TRUE(untouched(image));
        else
            expectProbes(image, c.probes);
    }
}

// Compares the skinned style with QCommonStyle on the same option, counting the icon's pixels that
// kept their exact colour.
TEST_F(StyleControlsTest, SelectedItemViewRowShowsTheNormalIcon)
{
    QPixmap red(16, 16);
    red.fill(QColor(255, 0, 0));
    // Selected and active together are what make the common style ask the icon for its selected
    // look, which is a tinted copy when the icon has only one pixmap.
    auto opt = option<QStyleOptionViewItem>(QRect(0, 0, 100, 20),
                                            QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected);
    opt.icon = QIcon(red);
    // Without this flag the item counts as having no decoration, and the icon would not be drawn
    // at all.
    opt.features = QStyleOptionViewItem::HasDecoration;
    opt.decorationSize = QSize(16, 16);
    opt.showDecorationSelected = true;
    // Counts pure red only, so even a slight tint takes a pixel out of the count.
    const auto countRed = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(255, 0, 0);
        return n;
    };
    const QImage image = paint(QSize(100, 20),
                               [&](QPainter& p) { style().drawControl(QStyle::CE_ItemViewItem, &opt, &p); });
    // All 256 pixels must survive, which rules out clipping and scaling as well as tinting.
    EXPECT_EQ(countRed(image), 16 * 16);
    // The common style alone tints it.
    QCommonStyle common;
    // This is the counter-check: if the common style left the icon red as well, the expectation
    // above would say nothing about the skinned style.
    const QImage tinted = paint(QSize(100, 20),
                                [&](QPainter& p) { common.drawControl(QStyle::CE_ItemViewItem, &opt, &p); });
    EXPECT_LT(countRed(tinted), 16 * 16);
}

// Covers frames without a raised or sunken state, where lines and boxes are drawn flat in a single
// colour.
TEST_F(StyleControlsTest, ShapedFrameLinesAndBoxes)
{
    const QPalette palette = distinctPalette();
    const QRgb midlight = palette.color(QPalette::Active, QPalette::Midlight).rgb();
    // Lines are centred in a 10 by 20 rectangle. A width of 2 in 10 columns leaves (10 - 2) / 2 =
    // 4 on each side, so columns 4 and 5 are drawn; a width of 1 in 20 rows lands on row 10.
    // NoFrame draws nothing even when the state is sunken.
    struct Case
    {
        const char* name;
        QFrame::Shape shape;
        QStyle::State state;
        int lineWidth;
        std::vector<Probe> probes;
    } cases[] = {
        {"plain VLine of width 2: the two middle columns",
         QFrame::VLine,
         QStyle::State_None,
         2,
         {{4, 0, midlight}, {5, 10, midlight}, {4, 19, midlight}, {3, 10, kCanvas}, {6, 10, kCanvas}}},
        {"plain HLine of width 1",
         QFrame::HLine,
         QStyle::State_None,
         1,
         {{0, 10, midlight}, {9, 10, midlight}, {5, 9, kCanvas}, {5, 11, kCanvas}}},
        {"plain box", QFrame::Box, QStyle::State_None, 1, {{0, 0, midlight}, {9, 19, midlight}, {5, 10, kCanvas}}},
        {"no frame", QFrame::NoFrame, QStyle::State_Sunken, 1, {{0, 0, kCanvas}, {5, 10, kCanvas}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionFrame>(QRect(0, 0, 10, 20), c.state);
        opt.frameShape = c.shape;
        opt.lineWidth = c.lineWidth;
        opt.midLineWidth = 0;
        const QImage image = paint(QSize(10, 20),
                                   [&](QPainter& p) { style().drawControl(QStyle::CE_ShapedFrame, &opt, &p); });
        expectProbes(image, c.probes);
    }
    // Disabled options draw the Active Midlight too.
    auto opt = option<QStyleOptionFrame>(QRect(0, 0, 10, 20), QStyle::State_None);
    // Changes only the palette's current group. The expected colour was read from the Active group
    // explicitly, so a style that used the current group would be caught wherever the two differ.
    opt.palette.setCurrentColorGroup(QPalette::Disabled);
    opt.frameShape = QFrame::VLine;
    opt.lineWidth = 2;
    const QImage image = paint(QSize(10, 20),
                               [&](QPainter& p) { style().drawControl(QStyle::CE_ShapedFrame, &opt, &p); });
    expectProbes(image, {{5, 10, midlight}});
}

// Probes the outline of one tab in both layout directions; the right-to-left shape is the mirror
// image of the other.
TEST_F(StyleControlsTest, ToolBoxTabShapeSlopesTowardsItsText)
{
    const QPalette palette = distinctPalette();
    const QRgb border = palette.color(QPalette::Window).darker(178).rgb();
    const QRgb base = palette.color(QPalette::Base).rgb();
    // 50 by 20: a flat run along row 17 at the far end, a 45-degree slope up to row 0 and a
    // run along row 0; each line again one row lower in Base.
    struct Case
    {
        const char* name;
        Qt::LayoutDirection direction;
        std::vector<Probe> probes;
    } cases[] = {
        {"left to right",
         Qt::LeftToRight,
         {{47, 17, border},
          {47, 18, base},
          {44, 17, border},
          {34, 8, border},
          {34, 9, base},
          {26, 0, border},
          {10, 0, border},
          {10, 1, base},
          {0, 0, border},
          {10, 2, kCanvas},
          {47, 16, kCanvas},
          {47, 19, kCanvas}}},
        {"right to left",
         Qt::RightToLeft,
         {{2, 17, border},
          {2, 18, base},
          {15, 8, border},
          {15, 9, base},
          {30, 0, border},
          {49, 0, border},
          {30, 1, base},
          {40, 2, kCanvas}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionToolBox>(QRect(0, 0, 50, 20));
        opt.direction = c.direction;
        const QImage image = paint(QSize(50, 20),
                                   [&](QPainter& p) { style().drawControl(QStyle::CE_ToolBoxTabShape, &opt, &p); });
        expectProbes(image, c.probes);
    }
}

// Draws a label that is too long for its field and checks that neither icon nor text leaves the
// field, for a fixed and for an editable box.
TEST_F(StyleControlsTest, ComboBoxLabelStaysInsideTheEditField)
{
    const QPalette palette = distinctPalette();
    const QColor pen(200, 0, 0);
    QPixmap blue(8, 8);
    blue.fill(QColor(0, 0, 255));
    // Returns how many pixels have exactly this colour inside the rectangle and how many outside
    // it. The second number reveals drawing that escaped the clip.
    const auto count = [](const QImage& image, QRgb colour, const QRect& inside) {
        int in = 0;
        int out = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    (inside.contains(x, y) ? in : out) += 1;
        return std::pair{in, out};
    };
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "fixed");
        auto opt = option<QStyleOptionComboBox>(QRect(0, 0, 120, 24));
        opt.editable = editable;
        opt.currentText = QStringLiteral("MMMMMMMMMMMMMMMM"); // longer than the field
        opt.currentIcon = QIcon(blue);
        opt.iconSize = QSize(8, 8);
        // The field is asked from the style instead of written down as numbers, so the test
        // follows the style's own layout of the box.
        const QRect edit = style().subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField);
        ASSERT_TRUE(edit.isValid());
        const QImage image = paint(QSize(120, 24), [&](QPainter& p) {
            QFont font = p.font();
            font.setPixelSize(16);
            font.setBold(true);
            p.setFont(font);
            p.setPen(pen);
            style().drawControl(QStyle::CE_ComboBoxLabel, &opt, &p);
        });
        // The icon, unchanged, in the first 12 columns of the field; the text (only when not
        // editable) in the painter's pen after it, clipped to the field.
        const auto [icon, iconOutside] = count(image, qRgb(0, 0, 255),
                                               QRect(edit.left(), edit.top(), 12, edit.height()));
        // 64 is the full 8 by 8 icon, so it was neither scaled nor cut nor tinted.
        EXPECT_EQ(icon, 64);
        EXPECT_EQ(iconOutside, 0);
        const auto [text, textOutside] = count(image, pen.rgb(), edit.adjusted(12, 0, 0, 0));
        // Compares two truth values: more than 20 text pixels must appear exactly when the box is
        // not editable. An editable combo box shows its text in a line edit, and drawing it here
        // too would double it.
        EXPECT_EQ(text > 20, !editable);
        EXPECT_EQ(textOutside, 0);
        // The left edge of the field lies beside the icon and shows what is behind it: Base for an
        // editable box, bare canvas for a fixed one.
        EXPECT_EQ(rgb(image.pixel(edit.left(), edit.center().y())),
                  rgb(editable ? palette.color(QPalette::Base).rgb() : kCanvas));
    }
}

// Draws the style's own frame element with its own option type and with a plain one, and checks
// all four sides, the interior and the pixels just outside.
TEST_F(StyleControlsTest, OpenSidedFrameLeavesItsSideOpen)
{
    const QRgb midlight = distinctPalette().color(QPalette::Active, QPalette::Midlight).rgb();
    struct Case
    {
        const char* name;
        bool ownOption;
        int side;
        QRgb left, right;
    } cases[] = {
        {"closed", true, OpenSideFrameOption::Closed, midlight, midlight},
        {"left open", true, OpenSideFrameOption::LeftOpen, kCanvas, midlight},
        {"right open", true, OpenSideFrameOption::RightOpen, midlight, kCanvas},
        {"a plain option is closed", false, 0, midlight, midlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSideFrameOption own;
        own.side = c.side;
        QStyleOption plain;
        // Taken by reference, so the style still receives the complete OpenSideFrameOption and can
        // recognise its type. In the plain case the side stored in own never reaches the style.
        QStyleOption& opt = c.ownOption ? static_cast<QStyleOption&>(own) : plain;
        opt.rect = QRect(2, 2, 20, 10);
        opt.palette = distinctPalette();
        // The expected Midlight comes from the Active group, so with a Disabled option the frame
        // is also shown not to follow the current group.
        opt.palette.setCurrentColorGroup(QPalette::Disabled);
        const QImage image = paint(QSize(24, 14),
                                   [&](QPainter& p) { style().drawControl(CE_OpenSideFrame, &opt, &p); });
        // The rectangle covers columns 2 to 21 and rows 2 to 11. Top and bottom lines are expected
        // in each case, so an open side removes its own vertical line and nothing else.
        expectProbes(image,
                     {{2, 6, c.left},
                      {21, 6, c.right},
                      {10, 2, midlight},
                      {10, 11, midlight},
                      {1, 6, kCanvas},
                      {22, 6, kCanvas},
                      {10, 6, kCanvas}});
    }
}

} // namespace
