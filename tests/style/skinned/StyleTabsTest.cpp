// Tab bar tabs of the skinned style: which options draw, the triangular tab's shape and fill,
// the bold selected label and the label's text and icon rectangles.
#include "style/skinned/NurvoStyle.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/Skin.h"
#include "style/themes/StyleIcons.h"

#include "PaintRecorder.h"
#include "RecordingStyle.h"
#include "StyleDrawingSupport.h"
#include "style/SkinFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

// Builds a tab option by hand, so drawing needs no real tab bar. The palette is the one colour()
// reads, which lets the tests name an expected pixel by its role. Fields not set here, such as the
// icon and the button sizes, keep their Qt defaults until a test changes them.
QStyleOptionTab tabOption(QTabBar::Shape shape, QRect rect, bool selected,
                          QStyleOptionTab::TabPosition position = QStyleOptionTab::Middle)
{
    QStyleOptionTab tab;
    tab.shape = shape;
    tab.rect = rect;
    tab.text = QStringLiteral("Tab");
    tab.position = position;
    tab.palette = distinctPalette();
    tab.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    tab.direction = Qt::LeftToRight;
    tab.fontMetrics = QFontMetrics(QApplication::font());
    return tab;
}

// Draws one element onto an image filled with kCanvas, so a pixel that still has that colour was
// not painted. The tab's rectangle must fit within the size, or the pixels read afterwards would
// lie outside the image.
QImage drawn(const QStyle& style, QStyle::ControlElement element, const QStyleOption& option,
             const QWidget* widget, QSize size = QSize(200, 100))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kCanvas);
    QPainter painter(&image);
    style.drawControl(element, &option, &painter, widget);
    return image;
}

// rgb() gives an opaque value, which compares directly with QImage::pixel() where the style
// painted a solid colour.
QRgb colour(QPalette::ColorRole role) { return distinctPalette().color(role).rgb(); }

// Theme colours fall back to their palette defaults in an empty theme folder: line highlight
// Dark, line shadow Light, tab fill Mid.
class StyleTabsTest : public testing::Test
{
protected:
    void SetUp() override { skins_.apply(style_); }
    void TearDown() override
    {
        // Some tests install a style of their own in the application; this deletes it and leaves a
        // neutral one for the next test.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPixmapCache::clear();
    }
    // Besides drawing, it keeps the item text calls in itemTexts, with their text, font and
    // rectangle. Tests that draw more than once call clear() first, so that the list holds only
    // the latest label.
    RecordingStyle style_;
    SkinFolder skins_;
};

TEST_F(StyleTabsTest, ElementsAcceptTheirOptionVersions)
{
    // The whole tab is drawn only from option version 3, while the shape and the label alone also
    // accept versions 1 and 2. An option of another type draws nothing, whatever its version says.
    struct Case
    {
        QStyle::ControlElement element;
        int version;
        bool tabType;
        bool draws;
    } cases[] = {
        {QStyle::CE_TabBarTab, 2, true, false},     {QStyle::CE_TabBarTab, 3, true, true},
        {QStyle::CE_TabBarTabShape, 2, true, true}, {QStyle::CE_TabBarTabLabel, 2, true, true},
        {QStyle::CE_TabBarTabShape, 1, true, true}, {QStyle::CE_TabBarTabLabel, 1, true, true},
        {QStyle::CE_TabBarTab, 3, false, false},    {QStyle::CE_TabBarTabShape, 3, false, false},
        {QStyle::CE_TabBarTabLabel, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " version " << c.version << " tab "
                                        << c.tabType);
        // A triangular tab is needed here: rounded tabs paint no shape, so a missing shape would
        // prove nothing.
        QStyleOptionTab tab = tabOption(QTabBar::TriangularNorth, QRect(0, 0, 80, 24), false);
        // Only the number changes; the object is still a full QStyleOptionTab, so the style
        // decides by the version it reads.
        tab.version = c.version;
        if (!c.tabType)
            tab.type = QStyleOption::SO_Default;
        PaintRecorder device;
        QPainter painter(&device);
        style_.drawControl(c.element, &tab, &painter, nullptr);
        painter.end();
        // The recorder tells the two parts apart by kind: the shape leaves rectangle operations
        // and the label leaves text operations.
        const bool shape = !device.ofKind(PaintOp::Rect).isEmpty();
        const bool label = !device.ofKind(PaintOp::Text).isEmpty();
        // CE_TabBarTab at version 3 expects both parts, CE_TabBarTabShape only the shape and
        // CE_TabBarTabLabel only the label. Where draws is false, both are expected to be missing.
        const bool wantShape = c.draws && c.element != QStyle::CE_TabBarTabLabel;
        const bool wantLabel = c.draws && c.element != QStyle::CE_TabBarTabShape;
        EXPECT_EQ(shape, wantShape);
        EXPECT_EQ(label, wantLabel);
    }
}

TEST_F(StyleTabsTest, TriangularNorthShapeLinesAndFills)
{
    QTabBar plain;
    QTabBar coloured;
    // The property replaces the fill of a selected tab and may hold either a QColor or a string
    // with a colour name. Edge lines keep their theme colours in both cases.
    coloured.setProperty("ActiveTabColor", QColor(10, 200, 30));
    QTabBar named;
    named.setProperty("ActiveTabColor", QStringLiteral("#123456"));
    QTabBar unnamed;
    // The string isn't a colour name, so it gives an invalid colour. The style is expected to use
    // it as it is rather than return to the Window role.
    unnamed.setProperty("ActiveTabColor", QStringLiteral("no colour"));
    const QRgb window = colour(QPalette::Window);
    const QRgb dark = colour(QPalette::Dark);
    struct Case
    {
        const char* name;
        bool selected;
        const QWidget* widget;
        // Expected colours at (40, 0), (40, 12), (40, 22) and (0, 12) of an 80 by 24 tab. A
        // selected tab runs its fill down to row 22, so it joins the pane, while an unselected one
        // has a Dark line there.
        QRgb top, middle, aboveBottom, left;
        bool invalidFill;
    } cases[] = {
        {"selected without property", true, &plain, dark, window, window, dark, false},
        {"selected without widget", true, nullptr, dark, window, window, dark, false},
        {"selected with colour", true, &coloured, dark, qRgb(10, 200, 30), qRgb(10, 200, 30), dark, false},
        {"selected with colour name", true, &named, dark, qRgb(0x12, 0x34, 0x56), qRgb(0x12, 0x34, 0x56), dark,
         false},
        {"selected with other value", true, &unnamed, dark, 0, 0, dark, true},
        {"unselected", false, &plain, colour(QPalette::Light), colour(QPalette::Mid), dark, colour(QPalette::Light),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStyleOptionTab tab = tabOption(QTabBar::TriangularNorth, QRect(0, 0, 80, 24), c.selected);
        const QImage image = drawn(style_, QStyle::CE_TabBarTabShape, tab, c.widget);
        EXPECT_EQ(image.pixel(40, 0), c.top);
        EXPECT_EQ(image.pixel(0, 12), c.left);
        // The right edge has the same colour as the top: Dark when selected, Light when not.
        EXPECT_EQ(image.pixel(79, 12), c.top) << "right edge";
        if (c.invalidFill) {
            // An invalid colour paints black; the point is that nothing else is picked.
            EXPECT_EQ(image.pixel(40, 12), qRgb(0, 0, 0));
        } else {
            EXPECT_EQ(image.pixel(40, 12), c.middle);
            EXPECT_EQ(image.pixel(40, 22), c.aboveBottom) << "row above the option's bottom";
        }
        // The tab covers rows 0 to 23, and the shape stops at row 22.
        EXPECT_EQ(image.pixel(40, 23), kCanvas) << "the bottom row stays open";
        EXPECT_EQ(image.pixel(81, 12), kCanvas) << "nothing outside the tab";
    }
}

// The open side is the one towards the pane. A selected tab shows its fill there, right up to the
// outermost pixel, and an unselected tab has a line instead; the opposite side has an edge line in
// both states.
TEST_F(StyleTabsTest, OtherSidesLeaveThePaneSideOpen)
{
    // Shape, tab rectangle, a point on the open side, a point on the closed opposite side.
    struct Case
    {
        QTabBar::Shape shape;
        QRect rect;
        // Points are on the outermost pixels: a side 24 long runs from 0 to 23. For a south tab
        // the pane lies above, so row 0 is open and row 23 closed; west tabs open at column 23 and
        // east tabs at column 0.
        QPoint open, closed;
    } cases[] = {
        {QTabBar::TriangularSouth, QRect(0, 0, 80, 24), QPoint(40, 0), QPoint(40, 23)},
        {QTabBar::TriangularWest, QRect(0, 0, 24, 80), QPoint(23, 40), QPoint(0, 40)},
        {QTabBar::TriangularEast, QRect(0, 0, 24, 80), QPoint(0, 40), QPoint(23, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const QImage selected = drawn(style_, QStyle::CE_TabBarTabShape, tabOption(c.shape, c.rect, true), nullptr);
        EXPECT_EQ(selected.pixel(c.open), colour(QPalette::Window));
        EXPECT_EQ(selected.pixel(c.closed), colour(QPalette::Dark));
        const QImage unselected =
            drawn(style_, QStyle::CE_TabBarTabShape, tabOption(c.shape, c.rect, false), nullptr);
        EXPECT_EQ(unselected.pixel(c.open), colour(QPalette::Dark)) << "highlight line facing the pane";
        EXPECT_EQ(unselected.pixel(c.closed), colour(QPalette::Light));
    }
}

TEST_F(StyleTabsTest, RoundedShapesDrawNoShape)
{
    for (QTabBar::Shape shape : {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                 QTabBar::RoundedEast}) {
        SCOPED_TRACE(shape);
        PaintRecorder device;
        QPainter painter(&device);
        // A square rectangle serves both the horizontal and the vertical shapes. The tab is
        // selected, and still no operation may reach the device.
        const QStyleOptionTab tab = tabOption(shape, QRect(0, 0, 80, 80), true);
        style_.drawControl(QStyle::CE_TabBarTabShape, &tab, &painter, nullptr);
        painter.end();
        EXPECT_TRUE(device.ops().isEmpty());
    }
}

// With the bar's shape property set to BorderOver or BorderNone, a tab at position Beginning or
// OnlyOneTab loses its left line and its fill reaches column 0. Under BorderOver, tabs at Middle
// and End keep the line.
TEST_F(StyleTabsTest, FirstTabOfAnOpenBarHasNoLeftEdge)
{
    const QRgb window = colour(QPalette::Window);
    const QRgb edge = colour(QPalette::Dark);
    struct Case
    {
        const char* shape;
        QStyleOptionTab::TabPosition position;
        QRgb left;
    } cases[] = {
        {"BorderOver", QStyleOptionTab::Beginning, window}, {"BorderNone", QStyleOptionTab::OnlyOneTab, window},
        {"BorderOver", QStyleOptionTab::Middle, edge},      {"BorderOver", QStyleOptionTab::End, edge},
        {"", QStyleOptionTab::Beginning, edge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " position " << c.position);
        QTabBar bar;
        // The style reads the property from the widget passed to drawControl(), so the bar is
        // passed on below and never shown.
        bar.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        const QStyleOptionTab tab = tabOption(QTabBar::TriangularNorth, QRect(0, 0, 80, 24), true, c.position);
        const QImage image = drawn(style_, QStyle::CE_TabBarTabShape, tab, &bar);
        EXPECT_EQ(image.pixel(0, 12), c.left);
        EXPECT_EQ(image.pixel(40, 0), edge) << "the top edge stays";
        EXPECT_EQ(image.pixel(79, 12), edge) << "the right edge stays";
    }
}

// The tab widget's top margin moves each shape down, but its left margin moves only the edge of
// the first tab. With margins of 4 on the left and 3 on top, the tab at x 0 has its edge at column
// 4, while the middle tab at x 80 keeps its edge at column 80.
TEST_F(StyleTabsTest, TabWidgetMarginsShiftTheShapes)
{
    QTabWidget tabs;
    tabs.setContentsMargins(4, 3, 4, 4);
    const QWidget* bar = tabs.tabBar();
    // The first two cases pass the tab bar, whose margins are not the ones set above; the shift
    // depends on the tab widget being its parent. The last case passes the tab widget itself.
    ASSERT_EQ(bar->parentWidget(), &tabs);
    const QRgb edge = colour(QPalette::Dark);
    struct Case
    {
        QStyleOptionTab::TabPosition position;
        QRect rect;
        int leftEdge;
        const QWidget* widget;
    } cases[] = {
        {QStyleOptionTab::Beginning, QRect(0, 0, 80, 24), 4, bar},
        {QStyleOptionTab::Middle, QRect(80, 0, 80, 24), 80, bar},
        {QStyleOptionTab::Beginning, QRect(0, 0, 80, 24), 4, &tabs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        const QStyleOptionTab tab = tabOption(QTabBar::TriangularNorth, c.rect, true, c.position);
        const QImage image = drawn(style_, QStyle::CE_TabBarTabShape, tab, c.widget);
        const int x = c.rect.center().x();
        EXPECT_EQ(image.pixel(x, 2), kCanvas);
        EXPECT_EQ(image.pixel(x, 3), edge) << "top edge three rows down";
        EXPECT_EQ(image.pixel(c.leftEdge, 12), edge);
        // Each image holds a single tab, so the column before its left edge must be bare canvas,
        // also for the middle tab.
        EXPECT_EQ(image.pixel(c.leftEdge - 1, 12), kCanvas);
    }
}

// Checks that a text which fits in the normal font is shortened again when the selected tab is
// drawn in bold, and that the unselected tab shows it in full. Both passes use one rectangle, so
// the font alone makes the difference.
TEST_F(StyleTabsTest, SelectedTriangularTabIsReElidedInBold)
{
    QTabBar bar;
    bar.setShape(QTabBar::TriangularNorth);
    bar.setElideMode(Qt::ElideRight);
    QFont bold = QApplication::font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics normalMetrics(QApplication::font());
    const QFontMetrics boldMetrics(bold);

    // A tab just wide enough for the text in the normal font; bold makes it too wide.
    const QString text(10, QLatin1Char('m'));
    QStyleOptionTab tab = tabOption(QTabBar::TriangularNorth, QRect(0, 0, 20, 24), true);
    // Captures by reference, so each call measures the tab's current rectangle.
    auto textWidth = [&] { return style_.subElementRect(QStyle::SE_TabBarTabText, &tab, &bar).width(); };
    // Widens the tab one pixel at a time until its text rectangle holds the normal text, which
    // leaves no room to spare for bold. The limit of 1000 ends the loop if the rectangle never
    // grows; the assertion below then reports it.
    while (textWidth() < normalMetrics.horizontalAdvance(text) && tab.rect.width() < 1000)
        tab.rect.setWidth(tab.rect.width() + 1);
    const int width = textWidth();
    ASSERT_GE(width, normalMetrics.horizontalAdvance(text));
    // If bold were no wider than normal, nothing would be elided and the selected case would test
    // nothing.
    ASSERT_GT(boldMetrics.horizontalAdvance(text), width) << "the fixture needs a bold font wider than normal";
    bar.addTab(text);
    tab.text = text;

    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "unselected");
        tab.state.setFlag(QStyle::State_Selected, selected);
        // Drops the label recorded in the previous pass, since exactly one is expected below.
        style_.clear();
        PaintRecorder device;
        QPainter painter(&device);
        // Gives the painter a known font, so the weight read after drawing shows whether the style
        // restored it. It must be read before end(), while the painter's state still exists.
        painter.setFont(QApplication::font());
        style_.drawControl(QStyle::CE_TabBarTab, &tab, &painter, &bar);
        EXPECT_EQ(painter.font().weight(), QApplication::font().weight()) << "the bold font is put back";
        painter.end();
        ASSERT_EQ(style_.itemTexts.size(), 1);
        const ItemTextCall& label = style_.itemTexts.front();
        if (selected) {
            // The expected text is worked out with the bold metrics, the measured width and the
            // bar's elide mode. The next check makes sure that this really shortened it.
            EXPECT_EQ(label.text, boldMetrics.elidedText(text, Qt::ElideRight, width, Qt::TextShowMnemonic));
            EXPECT_NE(label.text, text);
            EXPECT_EQ(label.font.weight(), QFont::Bold);
        } else {
            EXPECT_EQ(label.text, text);
            EXPECT_NE(label.font.weight(), QFont::Bold);
        }
    }
}

// Vertical tabs draw their label in a rotated coordinate system. The transform recorded with the
// icon is checked by mapping two points, and the icon's place is compared between the two layout
// directions.
TEST_F(StyleTabsTest, VerticalLabelsAreRotatedAndNotMirrored)
{
    QPixmap picture(64, 64);
    picture.fill(Qt::red);
    const QIcon icon(picture);
    struct Case
    {
        QTabBar::Shape shape;
        QRect rect;
        // Where label points (0, 0) and (10, 0) land on the device. For a west tab at (2, 10) of
        // size 24 by 80, the origin is the bottom left corner, 10 + 80 = 90, and text runs upwards
        // to 80. An east tab starts at the top right, 2 + 24 = 26, and runs down from 10 to 20. A
        // north tab isn't transformed.
        QPointF origin, alongText;
    } cases[] = {
        {QTabBar::TriangularWest, QRect(2, 10, 24, 80), QPointF(2, 90), QPointF(2, 80)},
        {QTabBar::RoundedWest, QRect(2, 10, 24, 80), QPointF(2, 90), QPointF(2, 80)},
        {QTabBar::TriangularEast, QRect(2, 10, 24, 80), QPointF(26, 10), QPointF(26, 20)},
        {QTabBar::TriangularNorth, QRect(2, 10, 80, 24), QPointF(0, 0), QPointF(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        QPointF iconAt[2];
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOptionTab tab = tabOption(c.shape, c.rect, false);
            tab.icon = icon;
            tab.iconSize = QSize(16, 16);
            tab.direction = direction;
            PaintRecorder device;
            QPainter painter(&device);
            style_.drawControl(QStyle::CE_TabBarTabLabel, &tab, &painter, nullptr);
            // Read before end(), because the painter's transform is gone afterwards.
            EXPECT_EQ(painter.transform(), QTransform()) << "the rotation is put back";
            painter.end();
            const QVector<PaintOp> pixmaps = device.ofKind(PaintOp::Pixmap);
            ASSERT_EQ(pixmaps.size(), 1);
            EXPECT_EQ(pixmaps.front().transform.map(QPointF(0, 0)), c.origin);
            EXPECT_EQ(pixmaps.front().transform.map(QPointF(10, 0)), c.alongText);
            EXPECT_EQ(pixmaps.front().rect.size(), QSizeF(16, 16));
            // The comparison serves as the index: 0 holds the left to right position and 1 the
            // right to left one, both in label coordinates before rotation.
            iconAt[direction == Qt::RightToLeft] = pixmaps.front().at;
        }
        if (c.shape == QTabBar::TriangularNorth)
            EXPECT_NE(iconAt[0], iconAt[1]) << "horizontal tabs mirror the icon";
        else
            EXPECT_EQ(iconAt[0], iconAt[1]) << "rotated tabs keep the icon where it was";
    }
}

// Checks the distance from the tab's sides to the label's text for close buttons, icons, layout
// direction and interface scale, using the rectangle the style passes on with the text.
TEST_F(StyleTabsTest, TextRectangleInsets)
{
    QPixmap picture(64, 64);
    picture.fill(Qt::red);
    struct Case
    {
        const char* name;
        // Scales the 4 pixel margins and gaps, but not the button sizes given in the option.
        double scale;
        QSize leftButton, rightButton;
        Qt::LayoutDirection direction;
        bool icon;
        QSize iconSize;
        // A button adds its width and one more gap: 4 + 16 + 4 = 24 at scale 1, and 8 + 16 + 8 =
        // 32 at scale 2. A button of width 0 adds nothing, not even the gap. Right to left layout
        // moves the left button's inset to the right side. A left value of -1 means it is computed
        // below from the small icon size.
        int left, right; // insets from the tab's sides
        int iconWidth;
    } cases[] = {
        {"plain", 1, {}, {}, Qt::LeftToRight, false, {}, 4, 4, 0},
        {"left button", 1, {16, 16}, {}, Qt::LeftToRight, false, {}, 24, 4, 0},
        {"right button", 1, {}, {16, 16}, Qt::LeftToRight, false, {}, 4, 24, 0},
        {"left button right to left", 1, {16, 16}, {}, Qt::RightToLeft, false, {}, 4, 24, 0},
        {"empty button", 1, {0, 16}, {}, Qt::LeftToRight, false, {}, 4, 4, 0},
        {"scale 2", 2, {}, {}, Qt::LeftToRight, false, {}, 8, 8, 0},
        {"scale 2 left button", 2, {16, 16}, {}, Qt::LeftToRight, false, {}, 32, 8, 0},
        {"icon", 1, {}, {}, Qt::LeftToRight, true, {20, 20}, 4 + 20 + 4, 4, 20},
        {"icon of open size", 1, {}, {}, Qt::LeftToRight, true, {-1, -1}, -1, 4, -1},
    };
    // Starting at x 10 rather than 0 shows up a text rectangle that ignores the tab's own
    // position.
    const QRect rect(10, 0, 100, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale is set on the application's style, while the drawing goes through style_,
        // which gets no scale of its own here. The application takes ownership and deletes the
        // style of the previous case.
        auto* installed = new NurvoStyle;
        installed->setUiScale(c.scale);
        QApplication::setStyle(installed);
        QStyleOptionTab tab = tabOption(QTabBar::TriangularNorth, rect, false);
        tab.leftButtonSize = c.leftButton;
        tab.rightButtonSize = c.rightButton;
        tab.direction = c.direction;
        if (c.icon)
            tab.icon = QIcon(picture);
        tab.iconSize = c.iconSize;
        style_.clear();
        PaintRecorder device;
        QPainter painter(&device);
        style_.drawControl(QStyle::CE_TabBarTabLabel, &tab, &painter, nullptr);
        painter.end();
        ASSERT_EQ(style_.itemTexts.size(), 1);
        const QRect text = style_.itemTexts.front().rect;
        // The open icon size is the small icon size of the style.
        const int small = style_.pixelMetric(QStyle::PM_SmallIconSize);
        // With an option icon size of (-1, -1) the style falls back to its small icon size, so the
        // expected width and the text's inset follow that metric.
        const int iconWidth = c.iconWidth < 0 ? small : c.iconWidth;
        const int left = c.left < 0 ? 4 + small + 4 : c.left;
        EXPECT_EQ(text.left() - rect.left(), left);
        // Both right() values are the last columns inside, so their difference is the inset
        // itself: the tab ends at 109, and an inset of 4 puts the text's end at 105.
        EXPECT_EQ(rect.right() - text.right(), c.right);
        const QVector<PaintOp> pixmaps = device.ofKind(PaintOp::Pixmap);
        ASSERT_EQ(pixmaps.size(), c.icon ? 1 : 0);
        if (c.icon) {
            // The source picture is 64 by 64, so the size checked here comes from the icon size
            // and not from the picture.
            EXPECT_EQ(pixmaps.front().rect.size(), QSizeF(iconWidth, iconWidth));
            EXPECT_EQ(pixmaps.front().at.x(), rect.left() + 4);
        }
    }
}

TEST_F(StyleTabsTest, RoundedTabsInsetByHalfTheirPadding)
{
    QStyleOptionTab tab = tabOption(QTabBar::RoundedNorth, QRect(0, 0, 120, 24), false);
    // Half the horizontal padding, rounded down, but at least 4: a padding of 24 gives 12, and a
    // padding of 6 gives 4 rather than 3.
    const int inset = std::max(4, style_.pixelMetric(QStyle::PM_TabBarTabHSpace, &tab) / 2);
    PaintRecorder device;
    QPainter painter(&device);
    style_.drawControl(QStyle::CE_TabBarTabLabel, &tab, &painter, nullptr);
    painter.end();
    ASSERT_EQ(style_.itemTexts.size(), 1);
    EXPECT_EQ(style_.itemTexts.front().rect.left(), inset);
    // A tab 120 wide from x 0 has 119 as its last column.
    EXPECT_EQ(style_.itemTexts.front().rect.right(), 119 - inset);
}

TEST_F(StyleTabsTest, TheThemeNamesTheLineColours)
{
    // A fresh style without the fixture's skin folder, so its colours come from the built-in theme
    // and not from the palette defaults the other tests rely on.
    NurvoStyle themed;
    const QStyleOptionTab selected = tabOption(QTabBar::TriangularNorth, QRect(0, 0, 80, 24), true);
    const QStyleOptionTab unselected = tabOption(QTabBar::TriangularNorth, QRect(0, 0, 80, 24), false);
    const QImage on = drawn(themed, QStyle::CE_TabBarTabShape, selected, nullptr);
    const QImage off = drawn(themed, QStyle::CE_TabBarTabShape, unselected, nullptr);
    const ExtendedPalette* theme = themed.extendedPalette();
    // A transparent marker passed as the default: getting it back would mean that the theme
    // doesn't name the colour. The comparisons below use rgb(), which drops the alpha, so the
    // missing name has to be caught by the assertion first.
    const QColor none(1, 1, 1, 0);
    ASSERT_NE(theme->getColor(Skin::TabLineHighlight, none), none) << "the built-in theme names it";
    EXPECT_EQ(on.pixel(40, 0), theme->getColor(Skin::TabLineHighlight, none).rgb());
    EXPECT_EQ(off.pixel(40, 0), theme->getColor(Skin::TabLineShadow, none).rgb());
    EXPECT_EQ(off.pixel(40, 12), theme->getColor(Skin::TabShadow, none).rgb());
}

} // namespace
