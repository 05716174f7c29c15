// Primitive elements of the skinned style, probed on QImages with hand-built options.
#include "StyleDrawingSupport.h"
#include "style/SkinFixture.h"

#include "style/skinned/NurvoStyle.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QLineEdit>
#include <QPixmapCache>
#include <QSpinBox>
#include <QTabBar>
#include <QWidget>

#include <iterator>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

using StylePrimitivesTest = StyleDrawingTest;

// The check-box and radio-button pictures of the fixture theme, each its own flat colour and
// 13 by 11 pixels at its default size.
const char* const kIndicatorSkins[] = {
    "checkbox-normal",     "checkbox-normal-hovered",     "checkbox-normal-clicked",     "checkbox-normal-disabled",
    "checkbox-checked",    "checkbox-checked-hovered",    "checkbox-checked-clicked",    "checkbox-checked-disabled",
    "checkbox-partial",    "checkbox-partial-hovered",    "checkbox-partial-clicked",    "checkbox-partial-disabled",
    "radiobutton-normal",  "radiobutton-normal-hovered",  "radiobutton-normal-clicked",  "radiobutton-normal-disabled",
    "radiobutton-checked", "radiobutton-checked-hovered", "radiobutton-checked-clicked", "radiobutton-checked-disabled",
};

// The colour comes from the name's place in kIndicatorSkins: "checkbox-checked" is entry 4 and
// gives (64, 202, 88). Red rises by 11 per entry, so no two pictures share a colour. The channels
// stay within 0 to 255 for at most 21 entries (green is 10 at index 20 and would be negative at
// 21), so a longer list needs smaller steps.
QRgb skinColour(const QString& skin)
{
    for (int i = 0; i < int(std::size(kIndicatorSkins)); ++i)
        if (skin == QLatin1String(kIndicatorSkins[i]))
            return qRgb(20 + 11 * i, 250 - 12 * i, 60 + 7 * i);
    // An unlisted name gives transparent black, a colour that no entry of the list has.
    return 0;
}

// Since each picture is one flat colour, a single pixel tells which picture was chosen, and the
// pixels just past its far edges tell whether it was stretched.
TEST_F(StylePrimitivesTest, IndicatorsDrawTheSkinOfTheirStateAtItsOwnSize)
{
    SkinFolder theme;
    // The pictures are written once and serve all cases; only applying them to the style is
    // repeated.
    for (const char* skin : kIndicatorSkins)
        ASSERT_TRUE(theme.add(QStringLiteral("skin/%1.svg").arg(QLatin1String(skin)), QSize(13, 11),
                              skinColour(QLatin1String(skin))));

    // A disabled button whose window is marked fake-disabled is drawn as enabled.
    QWidget fakeWindow;
    // The mark is put on the window while the child is what gets passed to drawPrimitive, so the
    // style has to find the mark through the child's window.
    auto* fakeChild = new QWidget(&fakeWindow);
    StyleManager::SetFakeDisabled(&fakeWindow, 1);
    // Disabling the window disables the child as well, and its case also leaves out State_Enabled.
    // The expected "checkbox-checked-hovered" can therefore come only from the mark.
    fakeWindow.setEnabled(false);

    using S = QStyle::StateFlag;
    // The rows overlap flags on purpose to pin down which one wins. A missing State_Enabled beats
    // sunken and hovered, and sunken beats hovered. For check boxes State_NoChange beats State_On
    // and selects the partial picture, while radio buttons ignore State_NoChange and stay "normal"
    // or "checked".
    struct Case
    {
        QStyle::PrimitiveElement element;
        QStyle::State state;
        double scale;
        QWidget* widget;
        const char* skin;
    } cases[] = {
        {QStyle::PE_IndicatorCheckBox, S::State_Enabled | S::State_On | S::State_Sunken | S::State_MouseOver, 1,
         nullptr, "checkbox-checked-clicked"},
        {QStyle::PE_IndicatorCheckBox, S::State_NoChange | S::State_Sunken | S::State_MouseOver, 1, nullptr,
         "checkbox-partial-disabled"},
        {QStyle::PE_IndicatorCheckBox, S::State_NoChange | S::State_On, 2, nullptr, "checkbox-partial-disabled"},
        {QStyle::PE_IndicatorCheckBox, S::State_Enabled | S::State_NoChange | S::State_MouseOver, 1, nullptr,
         "checkbox-partial-hovered"},
        {QStyle::PE_IndicatorCheckBox, S::State_Enabled, 2, nullptr, "checkbox-normal"},
        {QStyle::PE_IndicatorCheckBox, S::State_On | S::State_MouseOver, 1, fakeChild, "checkbox-checked-hovered"},
        {QStyle::PE_IndicatorItemViewItemCheck, S::State_Enabled | S::State_On, 1, nullptr, "checkbox-checked"},
        {QStyle::PE_IndicatorRadioButton, S::State_Enabled | S::State_NoChange, 1, nullptr, "radiobutton-normal"},
        {QStyle::PE_IndicatorRadioButton, S::State_Enabled | S::State_NoChange | S::State_Sunken, 1, nullptr,
         "radiobutton-normal-clicked"},
        {QStyle::PE_IndicatorRadioButton, S::State_On | S::State_MouseOver, 1, nullptr, "radiobutton-checked-disabled"},
        {QStyle::PE_IndicatorRadioButton, S::State_Enabled | S::State_On | S::State_MouseOver, 2, nullptr,
         "radiobutton-checked-hovered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // Each case installs at its own scale first and applies the theme afterwards, so that the
        // pictures go to the style which is current for this case.
        install(c.scale);
        theme.apply(style());
        const QRect rect(5, 7, 30, 30);
        auto opt = option<QStyleOptionButton>(rect, c.state);
        // The fake-disabled case starts in the Disabled group. It is drawn as enabled, so this is
        // the case where a changed group or state could leak back into the caller's option; both
        // are compared again after painting.
        const QPalette::ColorGroup group = c.widget ? QPalette::Disabled : QPalette::Active;
        opt.palette.setCurrentColorGroup(group);
        const QImage image = paint(QSize(48, 48),
                                   [&](QPainter& p) { style().drawPrimitive(c.element, &opt, &p, c.widget); });
        const QRgb expected = skinColour(QLatin1String(c.skin));
        // At scale 1 the picture ends at pixel (17, 17) and the canvas starts again at column 18
        // and row 18. At scale 2 it is 26 by 22, ends at (30, 28), and still leaves part of the 30
        // by 30 rectangle free, so stretching would show at either scale.
        const int w = int(13 * c.scale);
        const int h = int(11 * c.scale);
        // From R's top-left corner, at the picture's own size, not stretched to R.
        EXPECT_EQ(rgb(at(image, 5, 7)), rgb(expected));
        EXPECT_EQ(rgb(at(image, 5 + w - 1, 7 + h - 1)), rgb(expected));
        EXPECT_EQ(at(image, 5 + w, 7), kCanvas);
        EXPECT_EQ(at(image, 5, 7 + h), kCanvas);
        EXPECT_EQ(at(image, 4, 7), kCanvas);
        // The option comes back as it was given.
        EXPECT_EQ(opt.state, c.state);
        EXPECT_EQ(opt.palette.currentColorGroup(), group);
    }
}

// Each row has one reason for drawing nothing and is otherwise a plausible option, so a row that
// starts to paint points at the rule it is named after.
TEST_F(StylePrimitivesTest, SuppressedElementsDrawNothing)
{
    QSpinBox spin;
    // The spin box creates and owns this line edit. It is the widget whose panel must be left out,
    // because its parent is a spin box.
    QLineEdit* spinEdit = spin.findChild<QLineEdit*>();
    ASSERT_NE(spinEdit, nullptr);

    // The line width is 1 here so that the version is the only thing that can suppress the frame.
    QStyleOptionFrame frameV1;
    frameV1.version = 1;
    frameV1.lineWidth = 1;
    // This one keeps the default version and has a line, so it is drawable. Only the widget passed
    // with it makes the difference, as the second half of the test shows.
    QStyleOptionFrame frame;
    frame.lineWidth = 1;
    QStyleOptionFrame noLine;
    noLine.lineWidth = 0;
    QStyleOptionMenuItem unchecked;
    unchecked.checked = false;
    unchecked.checkType = QStyleOptionMenuItem::NonExclusive;
    // A bare QStyleOption does not cast to a frame option. That is the point of the last row,
    // while the other rows using it need nothing beyond the base fields.
    QStyleOption plain;

    // The rows hold pointers to the options above, and several share one, so a row cannot rely on
    // what the option held before. The loop sets rectangle, state and palette anew each time, and
    // leaves version, line width and check fields as they were prepared.
    struct Case
    {
        const char* name;
        QStyle::PrimitiveElement element;
        QStyleOption* option;
        QRect rect;
        QWidget* widget;
    } cases[] = {
        {"focus rectangle", QStyle::PE_FrameFocusRect, &plain, QRect(0, 0, 20, 20), nullptr},
        {"default button frame", QStyle::PE_FrameDefaultButton, &plain, QRect(0, 0, 20, 20), nullptr},
        {"tab bar base", QStyle::PE_FrameTabBarBase, &plain, QRect(0, 0, 20, 20), nullptr},
        {"menu bar panel", QStyle::PE_PanelMenuBar, &plain, QRect(0, 0, 20, 20), nullptr},
        {"arrow one pixel wide", QStyle::PE_IndicatorArrowDown, &plain, QRect(3, 3, 1, 10), nullptr},
        {"arrow one pixel high", QStyle::PE_IndicatorArrowLeft, &plain, QRect(3, 3, 10, 1), nullptr},
        {"group box frame of version 1", QStyle::PE_FrameGroupBox, &frameV1, QRect(0, 0, 20, 20), nullptr},
        {"frame of line width 0", QStyle::PE_Frame, &noLine, QRect(0, 0, 20, 20), nullptr},
        {"line edit inside a spin box", QStyle::PE_PanelLineEdit, &frame, QRect(0, 0, 20, 20), spinEdit},
        {"unchecked menu check mark", QStyle::PE_IndicatorMenuCheckMark, &unchecked, QRect(0, 0, 20, 20), nullptr},
        {"line edit frame without a frame option", QStyle::PE_FrameLineEdit, &plain, QRect(0, 0, 20, 20), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.option->rect = c.rect;
        c.option->state = QStyle::State_Enabled;
        c.option->palette = distinctPalette();
        const QImage image = paint(QSize(24, 24),
                                   [&](QPainter& p) { style().drawPrimitive(c.element, c.option, &p, c.widget); });
        EXPECT_TRUE(untouched(image));
    }

    // The same line edit outside a spin box gets its panel.
    QLineEdit free;
    // The palette and the enabled state are still those the loop gave this option in the spin-box
    // row. If that row is removed, they have to be set here.
    frame.rect = QRect(0, 0, 20, 20);
    const QImage image = paint(
        QSize(24, 24), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, &free); });
    // The middle shows the Base fill and the corner the Midlight line, so both the panel and its
    // frame were drawn.
    EXPECT_EQ(rgb(at(image, 10, 10)), rgb(distinctPalette().color(QPalette::Base).rgb()));
    EXPECT_EQ(rgb(at(image, 0, 0)), rgb(distinctPalette().color(QPalette::Midlight).rgb()));
}

// Three probes on the edges separate the outcomes: nothing, only the top line, or a full frame.
// The version is checked before the flat flag, so a flat option of version 1 draws nothing, and a
// line width of 0 suppresses the frame even at version 3.
TEST_F(StylePrimitivesTest, GroupBoxFrameNeedsAFrameOptionOfVersionTwo)
{
    const QRgb midlight = distinctPalette().color(QPalette::Midlight).rgb();
    struct Case
    {
        const char* name;
        int version;
        bool flat;
        int lineWidth;
        QRgb top, left, bottom; // (10, 0), (0, 10), (10, 19) of a 20 by 20 frame
    } cases[] = {
        {"version 1", 1, false, 1, kCanvas, kCanvas, kCanvas},
        {"version 1, flat", 1, true, 1, kCanvas, kCanvas, kCanvas},
        {"version 2, flat: the top line", 2, true, 1, midlight, kCanvas, kCanvas},
        {"version 2: a plain frame", 2, false, 1, midlight, midlight, midlight},
        {"version 3, line width 0: no frame", 3, false, 0, kCanvas, kCanvas, kCanvas},
        {"version 3 (what Qt 5's group box passes)", 3, false, 1, midlight, midlight, midlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionFrame>(QRect(0, 0, 20, 20));
        // The constructor stores the newest version, so an older caller has to be imitated by
        // overwriting the field afterwards.
        opt.version = c.version;
        opt.lineWidth = c.lineWidth;
        opt.features = c.flat ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QImage image = paint(QSize(20, 20),
                                   [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameGroupBox, &opt, &p); });
        EXPECT_EQ(rgb(at(image, 10, 0)), rgb(c.top));
        EXPECT_EQ(rgb(at(image, 0, 10)), rgb(c.left));
        EXPECT_EQ(rgb(at(image, 10, 19)), rgb(c.bottom));
        // The frame never fills its inside, so the middle stays canvas in every row.
        EXPECT_EQ(at(image, 10, 10), kCanvas);
    }
    // Another option class of the same version is not a frame.
    auto button = option<QStyleOptionButton>(QRect(0, 0, 20, 20));
    // The number is raised so that a check of the version alone would accept the option. Drawing
    // nothing shows that the option's type is checked too.
    button.version = 3;
    EXPECT_TRUE(untouched(
        paint(QSize(20, 20), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameGroupBox, &button, &p); })));
}

// The pixels of a drawn arrow, as (x, y) pairs.
std::set<std::pair<int, int>> colouredPixels(const QImage& image, QRgb colour)
{
    // The comparison is exact, so a pixel blended at a smoothed edge counts neither as arrow nor
    // as canvas. The arrow test relies on this when it adds up both counts.
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                pixels.insert({x, y});
    return pixels;
}

TEST_F(StylePrimitivesTest, ArrowsFillTheirCentredTriangle)
{
    const QPalette palette = distinctPalette();
    // The down arrow of a 10 by 10 square has the corners (2, 5), (5, 8) and (8, 5); centring
    // moves it by (-1, -2).
    std::set<std::pair<int, int>> down;
    // The rows shrink by one pixel at each end: columns 1 to 7 in row 3, 2 to 6 in row 4, 3 to 5
    // in row 5 and column 4 in row 6. That makes 16 pixels, with the corners (1, 3), (7, 3) and
    // (4, 6).
    for (int y = 3; y <= 6; ++y)
        for (int x = 1 + (y - 3); x <= 7 - (y - 3); ++x)
            down.insert({x, y});
    // In the 14 by 10 rectangle at (3, 1) the arrow takes the square of the shorter side, 10.
    // Centring that square leaves 2 columns on the left, so the shape moves by 3 + 2 = 5 across
    // and 1 down.
    const auto shifted = [](const std::set<std::pair<int, int>>& pixels, int dx, int dy) {
        std::set<std::pair<int, int>> moved;
        for (const auto& p : pixels)
            moved.insert({p.first + dx, p.second + dy});
        return moved;
    };
    // Hovering decides the colour even without State_Enabled, so the last two rows expect the same
    // HighlightedText.
    struct Case
    {
        const char* name;
        QRect rect;
        QStyle::State state;
        QRgb colour;
        std::set<std::pair<int, int>> pixels;
    } cases[] = {
        {"plain", QRect(0, 0, 10, 10), QStyle::State_Enabled, palette.color(QPalette::Dark).rgb(), down},
        {"centred in a wider rectangle", QRect(3, 1, 14, 10), QStyle::State_Enabled,
         palette.color(QPalette::Dark).rgb(), shifted(down, 5, 1)},
        {"hovered", QRect(0, 0, 10, 10), QStyle::State_Enabled | QStyle::State_MouseOver,
         palette.color(QPalette::HighlightedText).rgb(), down},
        {"disabled and hovered", QRect(0, 0, 10, 10), QStyle::State_MouseOver,
         palette.color(QPalette::HighlightedText).rgb(), down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOption>(c.rect, c.state);
        const QImage image = paint(
            QSize(20, 12), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p); });
        EXPECT_EQ(colouredPixels(image, c.colour), c.pixels);
        // For 16 arrow pixels 240 - 16 = 224 canvas pixels must remain. This catches what the
        // first check cannot see, such as smoothed edges or a stray pixel of another colour.
        EXPECT_EQ(int(colouredPixels(image, kCanvas).size()), 20 * 12 - int(c.pixels.size()));
    }
}

TEST_F(StylePrimitivesTest, ToolButtonPanelFollowsShapeAndState)
{
    const QPalette palette = distinctPalette();
    const QColor window = palette.color(QPalette::Window);
    // The fixture theme has no named colours, so the highlight falls back to Dark.
    const QColor highlight = palette.color(QPalette::Dark);
    const QRgb midlight = palette.color(QPalette::Midlight).rgb();

    ShapedWidget toolTypeParent("ToolType");
    // This widget has no shape of its own, so its case shows that the parent's shape is looked at.
    // Its twin under the plain parent differs in nothing else.
    QWidget* underToolType = new QWidget(&toolTypeParent);
    QWidget plainParent;
    QWidget* underPlain = new QWidget(&plainParent);
    ShapedWidget toolButtonShape("ToolButton");
    ShapedWidget toolBarShape("ToolBar");
    QWidget noParent;

    using S = QStyle::StateFlag;
    // Two corner pixels tell the frame styles apart. A cut-off corner leaves (0, 0) as canvas and
    // has Midlight at (1, 1). A square frame has Midlight at (0, 0) and the fill at (1, 1).
    // Without a frame both show the fill. The percentages are passed to mixColors with Window
    // first, and 100 % is plain Window.
    struct Case
    {
        const char* name;
        QWidget* widget;
        QStyle::State state;
        QRgb inside;
        QRgb corner; // pixel (0, 0)
        QRgb innerCorner; // pixel (1, 1)
    } cases[] = {
        {"ToolButton on and hovered: 70 %", &toolButtonShape, S::State_Enabled | S::State_On | S::State_MouseOver,
         mixColors(window, highlight, 70).rgb(), kCanvas, midlight},
        {"ToolButton on, hovered and sunken: 55 %", &toolButtonShape,
         S::State_Enabled | S::State_On | S::State_MouseOver | S::State_Sunken, mixColors(window, highlight, 55).rgb(),
         kCanvas, midlight},
        {"ToolButton at rest: 100 %", &toolButtonShape, S::State_Enabled, window.rgb(), kCanvas, midlight},
        {"no shape under a ToolType parent: no frame", underToolType, S::State_Enabled, window.rgb(), window.rgb(),
         window.rgb()},
        {"no shape under a plain parent: framed", underPlain, S::State_Enabled, window.rgb(), midlight, window.rgb()},
        {"no shape, no parent: framed", &noParent, S::State_Enabled, window.rgb(), midlight, window.rgb()},
        {"ToolBar shape: no frame", &toolBarShape, S::State_Enabled, window.rgb(), window.rgb(), window.rgb()},
        {"hovered, plain shape: highlight, framed", &noParent, S::State_Enabled | S::State_MouseOver, highlight.rgb(),
         midlight, highlight.rgb()},
        {"auto-raise: no frame", &noParent, S::State_Enabled | S::State_AutoRaise, window.rgb(), window.rgb(),
         window.rgb()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionToolButton>(QRect(0, 0, 20, 16), c.state);
        const QImage image = paint(
            QSize(24, 20), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, c.widget); });
        // Pixel (10, 8) is the middle of the 20 by 16 panel, well clear of any frame.
        EXPECT_EQ(rgb(at(image, 10, 8)), rgb(c.inside));
        EXPECT_EQ(rgb(at(image, 0, 0)), rgb(c.corner));
        EXPECT_EQ(rgb(at(image, 1, 1)), rgb(c.innerCorner));
    }
}

TEST_F(StylePrimitivesTest, TriangularTabWidgetFrameKeepsTheEdgesItsShapeAsksFor)
{
    const QPalette palette = distinctPalette();
    // The fixture theme has no named colours: the tab line falls back to Dark.
    const QRgb line = palette.color(QPalette::Dark).rgb();
    const QRgb window = palette.color(QPalette::Window).rgb();
    ShapedWidget borderOver("BorderOver");
    ShapedWidget borderNone("BorderNone");
    QWidget plain;
    QWidget margins;
    // Four different margins make a mix-up of sides visible in the corner probes further down.
    margins.setContentsMargins(4, 3, 2, 1);

    // The probes lie on the outermost row or column of each side. A line drawn one pixel further
    // in therefore reads as Window here, which is why the south rows expect no bottom line and the
    // west row no left line. Those two lines are looked for separately after the loop. BorderOver
    // changes the result only for the north shape.
    struct Case
    {
        const char* name;
        QWidget* widget;
        QTabBar::Shape shape;
        QRgb top, bottom, left, right; // middles of the four edges of a 40 by 30 frame
    } cases[] = {
        {"north, BorderOver: top and bottom only", &borderOver, QTabBar::TriangularNorth, line, line, window, window},
        {"north, plain: all four", &plain, QTabBar::TriangularNorth, line, line, line, line},
        {"south, plain: bottom edge one row up", &plain, QTabBar::TriangularSouth, line, window, line, line},
        {"south, BorderOver: all four", &borderOver, QTabBar::TriangularSouth, line, window, line, line},
        {"north, BorderNone: the tab side only", &borderNone, QTabBar::TriangularNorth, line, window, window, window},
        {"west, BorderNone: the tab side only", &borderNone, QTabBar::TriangularWest, window, window, window, window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOptionTabWidgetFrame>(QRect(0, 0, 40, 30));
        opt.shape = c.shape;
        const QImage image = paint(
            QSize(40, 30), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, c.widget); });
        EXPECT_EQ(rgb(at(image, 20, 0)), rgb(c.top));
        EXPECT_EQ(rgb(at(image, 20, 29)), rgb(c.bottom));
        EXPECT_EQ(rgb(at(image, 0, 15)), rgb(c.left));
        EXPECT_EQ(rgb(at(image, 39, 15)), rgb(c.right));
        // Unlike the group box frame, this one fills its inside, with Window.
        EXPECT_EQ(rgb(at(image, 20, 15)), rgb(window));
    }
    // A bottom edge of a south frame sits one row higher; the west line is one column in.
    {
        auto opt = option<QStyleOptionTabWidgetFrame>(QRect(0, 0, 40, 30));
        opt.shape = QTabBar::TriangularSouth;
        QImage image = paint(QSize(40, 30),
                             [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, &plain); });
        EXPECT_EQ(rgb(at(image, 20, 28)), rgb(line));
        // Only the shape changes; the option is otherwise reused. This is the line which the west
        // row of the table could not see at column 0.
        opt.shape = QTabBar::TriangularWest;
        image = paint(QSize(40, 30),
                      [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, &borderNone); });
        EXPECT_EQ(rgb(at(image, 1, 15)), rgb(line));
    }
    // The widget's contents margins move the frame in.
    {
        // With margins of 4, 3, 2 and 1 the frame covers columns 4 to 37 and rows 3 to 28 of the
        // 40 by 30 rectangle. Both of those corners must be line, and the pixels outside must stay
        // canvas.
        auto opt = option<QStyleOptionTabWidgetFrame>(QRect(0, 0, 40, 30));
        opt.shape = QTabBar::TriangularNorth;
        const QImage image = paint(
            QSize(40, 30), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, &margins); });
        EXPECT_EQ(at(image, 2, 2), kCanvas);
        EXPECT_EQ(rgb(at(image, 4, 3)), rgb(line));
        EXPECT_EQ(rgb(at(image, 37, 28)), rgb(line));
        EXPECT_EQ(at(image, 38, 29), kCanvas);
    }
    // Rounded shapes are the common style's.
    for (QTabBar::Shape shape : {QTabBar::RoundedNorth, QTabBar::RoundedWest}) {
        auto opt = option<QStyleOptionTabWidgetFrame>(QRect(0, 0, 40, 30));
        opt.shape = shape;
        // A plain QCommonStyle painting the same option and widget serves as the reference, so no
        // pixel values have to be written down for the rounded shapes.
        QCommonStyle common;
        const QImage ours = paint(
            QSize(40, 30), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, &plain); });
        const QImage theirs = paint(
            QSize(40, 30), [&](QPainter& p) { common.drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, &plain); });
        EXPECT_EQ(ours, theirs);
        // Two empty images would also be equal, so the comparison counts only if something was
        // drawn.
        EXPECT_FALSE(untouched(ours));
    }
}

TEST_F(StylePrimitivesTest, BranchCheckMarkAndWindowFrameAtTheirPixels)
{
    const QPalette palette = distinctPalette();
    const QColor window = palette.color(QPalette::Window);
    const QRgb alphaText = mixColors(window, palette.color(QPalette::Text), 50).rgb();
    const QRgb base = palette.color(QPalette::Base).rgb();

    // Tree branch of a closed item with children and a sibling below, 20 by 20.
    struct Probe
    {
        int x, y;
        QRgb colour;
    };
    // The box has its outline at 6 and 14 and its Base fill from 7 to 13. The strokes of the plus
    // run from 8 to 12 along row 10 and column 10. An open item loses the vertical stroke, so (10,
    // 8) and (10, 12) turn from text colour to Base while the horizontal stroke stays.
    struct BranchCase
    {
        const char* name;
        QStyle::State state;
        std::vector<Probe> probes;
    } branches[] = {
        {"closed",
         QStyle::State_Children | QStyle::State_Sibling | QStyle::State_Item,
         {{6, 6, alphaText},
          {14, 14, alphaText},
          {14, 6, alphaText},
          {7, 7, base},
          {13, 13, base},
          {9, 9, base},
          {8, 10, alphaText},
          {12, 10, alphaText},
          {13, 10, base},
          {10, 8, alphaText},
          {10, 12, alphaText},
          {15, 15, kCanvas},
          {5, 5, kCanvas}}},
        {"open",
         QStyle::State_Children | QStyle::State_Open | QStyle::State_Item,
         {{8, 10, alphaText}, {12, 10, alphaText}, {10, 8, base}, {10, 12, base}}},
    };
    for (const BranchCase& c : branches) {
        SCOPED_TRACE(c.name);
        auto opt = option<QStyleOption>(QRect(0, 0, 20, 20), QStyle::State_Enabled | c.state);
        const QImage image = paint(QSize(20, 20),
                                   [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorBranch, &opt, &p); });
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
            EXPECT_EQ(rgb(at(image, probe.x, probe.y)), rgb(probe.colour));
        }
    }
    // The connecting lines are dotted: every other pixel along row 10 to the right, column 10
    // above and below.
    {
        // Without State_Children there is no box, so the lines can be probed right up to the
        // centre.
        auto opt = option<QStyleOption>(QRect(0, 0, 20, 20),
                                        QStyle::State_Enabled | QStyle::State_Item | QStyle::State_Sibling);
        const QImage image = paint(QSize(20, 20),
                                   [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorBranch, &opt, &p); });
        // Each entry is a start point and a step: from (10, 10) to the right and from (10, 0)
        // downwards. Nine pixels of a line with every other one set hold 4 or 5 dots, depending on
        // which comes first. A solid line would give 9.
        for (auto [x, y, dx, dy] : {std::tuple{10, 10, 1, 0}, {10, 0, 0, 1}}) {
            int dots = 0;
            for (int i = 0; i < 9; ++i)
                dots += at(image, x + i * dx, y + i * dy) == alphaText;
            EXPECT_TRUE(dots == 4 || dots == 5) << dots;
        }
        // Nothing leads to the left of the centre, and the vertical line is one pixel wide.
        EXPECT_EQ(at(image, 9, 10), kCanvas);
        EXPECT_EQ(at(image, 9, 5), kCanvas);
    }

    // Menu check mark, 20 by 20 at scale 1: strokes 3 pixels high from (7, 9) down to (9, 11),
    // then up from (10, 10) to (13, 7).
    {
        const QRgb text = palette.color(QPalette::Text).rgb();
        const QRgb highlighted = palette.color(QPalette::HighlightedText).rgb();
        // Entry i is the top row of the stroke in column 7 + i, so column 9 starts at row 11 and
        // column 13 at row 7. In each column the three rows from there are coloured, and the
        // pixels directly above and below are canvas.
        const int tops[] = {9, 10, 11, 10, 9, 8, 7};
        for (bool on : {false, true}) {
            SCOPED_TRACE(on ? "on" : "off");
            // State_On changes only the colour, from Text to HighlightedText. Whether a mark is
            // drawn at all depends on the checked field, which is true in both rounds.
            auto opt = option<QStyleOptionMenuItem>(
                QRect(0, 0, 20, 20), QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_None));
            opt.checked = true;
            opt.checkType = QStyleOptionMenuItem::NonExclusive;
            const QImage image = paint(QSize(20, 20), [&](QPainter& p) {
                style().drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &opt, &p);
            });
            const QRgb colour = on ? highlighted : text;
            for (int i = 0; i < 7; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(at(image, 7 + i, tops[i] - 1), kCanvas);
                EXPECT_EQ(rgb(at(image, 7 + i, tops[i])), rgb(colour));
                EXPECT_EQ(rgb(at(image, 7 + i, tops[i] + 2)), rgb(colour));
                EXPECT_EQ(at(image, 7 + i, tops[i] + 3), kCanvas);
            }
            // Columns 6 and 14 lie just outside the mark and bound its width to 7 pixels.
            EXPECT_EQ(at(image, 6, 10), kCanvas);
            EXPECT_EQ(at(image, 14, 8), kCanvas);
        }
        // An exclusive item gets a dot in ButtonText centred on (10, 10).
        auto opt = option<QStyleOptionMenuItem>(QRect(0, 0, 20, 20));
        opt.checked = true;
        opt.checkType = QStyleOptionMenuItem::Exclusive;
        const QImage image = paint(
            QSize(20, 20), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &opt, &p); });
        const QRgb buttonText = palette.color(QPalette::ButtonText).rgb();
        // The two inner pixels and the two outer ones on the same diagonal limit the dot to a few
        // pixels around the centre; a larger one would reach (7, 7) or (12, 12).
        EXPECT_EQ(rgb(at(image, 9, 9)), rgb(buttonText));
        EXPECT_EQ(rgb(at(image, 10, 10)), rgb(buttonText));
        EXPECT_EQ(at(image, 7, 7), kCanvas);
        EXPECT_EQ(at(image, 12, 12), kCanvas);
    }

    // Window frame, 40 by 60, below the title bar.
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        auto opt = option<QStyleOptionFrame>(
            QRect(0, 0, 40, 60), QStyle::State_Enabled | (active ? QStyle::State_Active : QStyle::State_None));
        // The height comes from the style, so the probes are placed relative to it. It must stay
        // below 50 so that the sides still have some length above the fixed probes at rows 57 to
        // 59.
        const int t = style().pixelMetric(QStyle::PM_TitleBarHeight, &opt);
        ASSERT_LT(t, 50);
        const QImage image = paint(QSize(40, 60),
                                   [&](QPainter& p) { style().drawPrimitive(QStyle::PE_FrameWindow, &opt, &p); });
        // An inactive window takes its colours from the Disabled group, not from Inactive.
        const QPalette::ColorGroup g = active ? QPalette::Active : QPalette::Disabled;
        const QColor highlight = palette.color(g, QPalette::Highlight);
        const QColor win = palette.color(g, QPalette::Window);
        const QRgb outer = mixColors(highlight, Qt::black, 50).rgb();
        // The left line is a little lighter or darker than the right and bottom ones, 50 against
        // 57 % or darker(120) against darker(130), so the probes can tell which of them owns a
        // shared corner.
        const QRgb left = (active ? mixColors(highlight, win, 50) : win.darker(120)).rgb();
        const QRgb rightAndBottom = (active ? mixColors(highlight, win, 57) : win.darker(130)).rgb();
        // The outer line leaves out the two bottom corner pixels: the sides stop at row 58 and the
        // bottom runs from column 1 to 38. Inside it, the left line ends at row 57, because (1,
        // 58) already belongs to the bottom line. Pixel (2, 57) shows that the frame is not
        // filled.
        const Probe probes[] = {
            {0, t - 1, kCanvas},
            {0, t, outer},
            {0, 58, outer},
            {0, 59, kCanvas},
            {1, 59, outer},
            {38, 59, outer},
            {39, 59, kCanvas},
            {39, t, outer},
            {1, t, left},
            {1, 57, left},
            {38, t, rightAndBottom},
            {38, 57, rightAndBottom},
            {1, 58, rightAndBottom},
            {20, 58, rightAndBottom},
            {38, 58, rightAndBottom},
            {2, 57, kCanvas},
        };
        for (const Probe& probe : probes) {
            SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
            EXPECT_EQ(rgb(at(image, probe.x, probe.y)), rgb(probe.colour));
        }
    }
}

// The cache keys of the code-drawn pictures.
QString arrowKey(const QStyle& style, const QStyleOption& opt, QStyle::PrimitiveElement element, int size)
{
    // This has to match the style's own key character for character, including the last two
    // numbers, which follow each other without a separator. The palette's cache key is part of it,
    // so it must be built from the very option that was painted, with the palette unchanged since.
    return QString::asprintf("%s-%s-%d-%d-%d-%lld%d", "$nurvo_ia", style.metaObject()->className(), int(opt.state),
                             int(element), size, static_cast<long long>(opt.palette.cacheKey()), 0);
}

QString handleKey(const QStyleOption& opt)
{
    // Unlike the arrow key, this one has no class name, but it contains the layout direction and
    // both sides of the rectangle, so a handle of another size is a separate entry.
    return QString::asprintf("%s-%d-%d-%d-%lld-%dx%d", "toolbarhandle", int(opt.state), int(opt.direction), 0,
                             static_cast<long long>(opt.palette.cacheKey()), opt.rect.width(), opt.rect.height());
}

TEST_F(StylePrimitivesTest, ToolBarHandleIsTiledFromTheThemePictureAndCached)
{
    // With the process-wide switch on, the handle would never reach the cache and the lookup below
    // would fail, so this condition is checked first.
    ASSERT_FALSE(NurvoStyle::noPixmapCache());
    auto handle = option<QStyleOption>(QRect(0, 0, 10, 30), QStyle::State_Enabled | QStyle::State_Horizontal);
    auto arrow = option<QStyleOption>(QRect(0, 0, 10, 10));
    const QImage image = paint(
        QSize(10, 30), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &handle, &p); });
    paint(QSize(10, 10), [&](QPainter& p) { style().drawPrimitive(QStyle::PE_IndicatorArrowUp, &arrow, &p); });
    QPixmap found;
    // The lookups must come after both paints, because painting is what puts the pictures into the
    // cache.
    EXPECT_TRUE(QPixmapCache::find(handleKey(handle), &found));
    EXPECT_TRUE(QPixmapCache::find(arrowKey(style(), arrow, QStyle::PE_IndicatorArrowUp, 10), &found));

    // The shipped 6 by 6 grip starts with colour 1 (the corner colour at alpha 170) at
    // (0, 0) and is transparent at (2, 0); five copies stand 3 columns in.
    const QPalette palette = distinctPalette();
    const QColor window = palette.color(QPalette::Window);
    QColor shade = mixColors(window, window.darker(178), 50);
    shade.setAlpha(170);
    // The expected colour is found by letting QPainter blend the half-transparent shade over
    // Window on a single pixel. That gives the same rounding as the real drawing, which a formula
    // written out by hand might miss.
    QImage expected = canvas(QSize(1, 1));
    {
        QPainter p(&expected);
        p.fillRect(0, 0, 1, 1, window);
        p.fillRect(0, 0, 1, 1, shade);
    }
    // Five copies of 6 rows fill the height of 30 exactly. Image column 3 is the grip's column 0
    // and column 5 its column 2, where the fill shows through.
    for (int copy = 0; copy < 5; ++copy) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(rgb(at(image, 3, copy * 6)), rgb(expected.pixel(0, 0)));
        EXPECT_EQ(rgb(at(image, 5, copy * 6)), rgb(window.rgb()));
    }
    // Column 2 lies directly left of the grip and must be plain Window over the full height, which
    // fixes where the tiling begins.
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(rgb(at(image, 2, y)), rgb(window.rgb())) << y;
}

} // namespace
