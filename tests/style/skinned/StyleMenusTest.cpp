// Menu items of the skinned style: separators, highlight, check marks, the frame behind a
// checked icon, caption and shortcut fonts, the sub-menu arrow and the columns at scale 2.
#include "style/skinned/NurvoStyle.h"
#include "style/themes/StyleIcons.h"

#include "PaintRecorder.h"
#include "RecordingStyle.h"
#include "StyleDrawingSupport.h"
#include "style/SkinFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionMenuItem>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

// The item starts with no check mark, no icon column and no shortcut column, so a test turns on
// just the part it checks. With these defaults the text begins at x 17 at scale 1: 3 pixels plus
// the smallest check column, 14.
QStyleOptionMenuItem menuItem(QRect rect, const QString& text,
                              QStyleOptionMenuItem::MenuItemType type = QStyleOptionMenuItem::Normal,
                              QStyle::State state = QStyle::State_Enabled)
{
    QStyleOptionMenuItem item;
    item.menuItemType = type;
    item.checkType = QStyleOptionMenuItem::NotCheckable;
    item.rect = rect;
    item.text = text;
    item.state = state;
    item.palette = distinctPalette();
    item.font = QApplication::font();
    // The metrics come from the font set just before. A test that replaces item.font later leaves
    // these metrics on the application font.
    item.fontMetrics = QFontMetrics(item.font);
    item.maxIconWidth = 0;
    item.tabWidth = 0;
    return item;
}

// The picture is 64 pixels square, larger than a menu icon, because QIcon scales pixmaps down but
// not up. A smaller source could leave part of the icon area empty.
QIcon redIcon()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::red);
    return QIcon(picture);
}

// Reads the palette's current group, which is Active in a new palette. Disabled colours have to be
// asked for by group, as the separator test does.
QColor role(QPalette::ColorRole r) { return distinctPalette().color(r); }

// Theme colours fall back to their palette defaults in an empty theme folder: the menu-item and
// tool-button highlights are Dark.
class StyleMenusTest : public testing::Test
{
protected:
    // The style is used directly and is not installed with QApplication::setStyle. Applying the
    // folder before each test gives the style an empty theme from its first drawing call.
    void SetUp() override { skins_.apply(style_); }
    void TearDown() override { QPixmapCache::clear(); }

    // Gives the finished pixels, for checks of backgrounds and lines. The direction goes to the
    // painter only, so a right-to-left case must set item.direction as well.
    QImage image(const QStyleOption& option, QSize size, Qt::LayoutDirection direction = Qt::LeftToRight,
                 const QWidget* widget = nullptr)
    {
        QImage canvasImage = canvas(size);
        QPainter painter(&canvasImage);
        painter.setLayoutDirection(direction);
        style_.drawControl(QStyle::CE_MenuItem, &option, &painter, widget);
        return canvasImage;
    }

    // Gives the list of paint operations instead of pixels, for checks of fonts, pens and
    // rectangles that antialiasing would blur. Each call also checks that the drawing code leaves
    // the painter's font as it found it.
    QVector<PaintOp> record(const QStyleOption& option, const QWidget* widget = nullptr)
    {
        PaintRecorder device;
        QPainter painter(&device);
        // The painter's font plays the part of the menu's own font. The shortcut test compares
        // against it, so it must be set before the item is drawn.
        painter.setFont(QApplication::font());
        const QString before = painter.font().key();
        style_.drawControl(QStyle::CE_MenuItem, &option, &painter, widget);
        EXPECT_EQ(painter.font().key(), before) << "the item's fonts are put back";
        painter.end();
        return device.ops();
    }

    // Callers index the result in drawing order: for an item with a shortcut, entry 0 is the
    // shortcut and entry 1 the caption.
    static QVector<PaintOp> texts(const QVector<PaintOp>& ops) { return opsOfKind(ops, PaintOp::Text); }

    // Keeps the primitives it was asked for until clear() is called. GoogleTest builds a new
    // fixture for each test, so neither these calls nor a changed scale reaches the next test.
    RecordingStyle style_;
    SkinFolder skins_;
};

TEST_F(StyleMenusTest, SeparatorsLeaveRoomForTheirCaption)
{
    // A height of 21 gives the row one middle line, y 10, where the separator is probed.
    const QRect rect(0, 0, 200, 21);
    // Both colours come from the Disabled group although the item is enabled. The two groups
    // differ in Window, 180,170,160 against 200,200,200, so a line mixed from the Active group
    // would fail.
    const QRgb line = mixColors(distinctPalette().color(QPalette::Disabled, QPalette::Window),
                                distinctPalette().color(QPalette::Disabled, QPalette::WindowText), 50)
                          .rgb();
    // lighter(103) turns the grey 200 of Window into 206, so a row filled with plain Window is
    // told apart from the item background.
    const QRgb background = role(QPalette::Window).lighter(103).rgb();
    // The caption is measured because its width depends on the font in use. The 5 is the gap
    // between the caption and the line.
    const int captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Tools")) + 5;
    struct Case
    {
        const char* caption;
        Qt::LayoutDirection direction;
        // First and last column of the line. Without a caption it keeps 5 pixels from both sides
        // of the 200-pixel row, 5 to 194; a caption shortens it on the side where reading starts.
        int from, to;
    } cases[] = {
        {"", Qt::LeftToRight, 5, 194},
        {"Tools", Qt::LeftToRight, 5 + captionWidth, 194},
        {"", Qt::RightToLeft, 5, 194},
        {"Tools", Qt::RightToLeft, 5, 194 - captionWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.caption << "\" direction " << c.direction);
        QStyleOptionMenuItem item = menuItem(rect, QString::fromLatin1(c.caption), QStyleOptionMenuItem::Separator);
        item.direction = c.direction;
        const QImage picture = image(item, rect.size(), c.direction);
        EXPECT_EQ(picture.pixel(c.from, 10), line);
        EXPECT_EQ(picture.pixel(c.to, 10), line);
        EXPECT_EQ(picture.pixel(c.to + 1, 10), background);
        EXPECT_EQ(picture.pixel(100, 1), background);
        // Only the left-to-right caption moves the start beyond 5. The pixel before the line is
        // then in the caption's gap and is only required not to be line colour; in the other cases
        // it must be plain background.
        if (c.from > 5)
            EXPECT_NE(picture.pixel(c.from - 1, 10), line) << "the gap for the caption";
        else
            EXPECT_EQ(picture.pixel(c.from - 1, 10), background);
        // The caption is the only thing drawn off the line's row.
        bool captionShown = false;
        // Looks at each pixel outside row 10, so it finds the caption without knowing the shape of
        // its glyphs, and proves for an empty caption that nothing else was drawn.
        for (int y = 0; y < rect.height(); ++y) {
            for (int x = 0; x < rect.width(); ++x)
                captionShown = captionShown || (y != 10 && picture.pixel(x, y) != background);
        }
        if (*c.caption)
            EXPECT_TRUE(captionShown);
        else
            EXPECT_FALSE(captionShown);
    }
}

TEST_F(StyleMenusTest, ShortcutKeepsTheMenuFontAndCaptionTakesTheItems)
{
    // Family and size both differ from what the painter carries, so a shortcut drawn in the item's
    // font, or a caption in the menu's, is noticed.
    QFont itemFont(QStringLiteral("DejaVu Serif"), 15);
    for (auto type : {QStyleOptionMenuItem::Normal, QStyleOptionMenuItem::DefaultItem}) {
        SCOPED_TRACE(type);
        QStyleOptionMenuItem item = menuItem(QRect(0, 0, 300, 24), QStringLiteral("Open\tCtrl+O"), type);
        item.font = itemFont;
        item.tabWidth = 60;
        const QVector<PaintOp> drawn = texts(record(item));
        // The size must be asserted before the two entries are referenced, since indexing a
        // shorter vector is not allowed.
        ASSERT_EQ(drawn.size(), 2);
        const PaintOp& shortcut = drawn[0];
        const PaintOp& caption = drawn[1];
        EXPECT_EQ(shortcut.text, QStringLiteral("Ctrl+O"));
        EXPECT_EQ(shortcut.font.family(), QApplication::font().family());
        EXPECT_EQ(shortcut.font.pointSizeF(), QApplication::font().pointSizeF());
        EXPECT_NE(shortcut.font.weight(), QFont::Bold);
        EXPECT_EQ(caption.text, QStringLiteral("Open"));
        EXPECT_EQ(caption.font.family(), itemFont.family());
        EXPECT_EQ(caption.font.pointSizeF(), 15);
        // Compares two booleans: the caption is bold for the default item and not bold for the
        // normal one.
        EXPECT_EQ(caption.font.weight() == QFont::Bold, type == QStyleOptionMenuItem::DefaultItem);
        // Check column 14, text 3 + 14 in; the shortcut column starts at the text's right end.
        EXPECT_EQ(caption.at.x(), 17);
        // The sum gives 225, which is 300 less the 60-pixel shortcut column and 15 pixels kept at
        // the right end.
        EXPECT_EQ(shortcut.at.x(), 17 + (300 - 17 - 15 - 60 + 1) - 1);
    }
}

TEST_F(StyleMenusTest, HighlightNeedsAnEnabledSelectedItem)
{
    struct Case
    {
        bool enabled, selected;
        QColor background, text;
    } cases[] = {
        {true, true, role(QPalette::Dark), role(QPalette::HighlightedText)},
        {false, true, role(QPalette::Window).lighter(103), role(QPalette::ButtonText)},
        {true, false, role(QPalette::Window).lighter(103), role(QPalette::ButtonText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " selected " << c.selected);
        // Starts from no flags, because the helper's default state is enabled and would hide the
        // disabled case.
        QStyle::State state = QStyle::State_None;
        state.setFlag(QStyle::State_Enabled, c.enabled);
        state.setFlag(QStyle::State_Selected, c.selected);
        const QStyleOptionMenuItem item = menuItem(QRect(0, 0, 120, 22), QStringLiteral("Item"),
                                                   QStyleOptionMenuItem::Normal, state);
        // The pixel lies near the top right corner, away from the short caption, so it shows the
        // background alone. The text colour is read from the recorded pen below, since glyph edges
        // are blended.
        EXPECT_EQ(image(item, QSize(120, 22)).pixel(110, 2), c.background.rgb());
        const QVector<PaintOp> drawn = texts(record(item));
        ASSERT_EQ(drawn.size(), 1);
        EXPECT_EQ(drawn.front().pen.color(), c.text);
    }
}

TEST_F(StyleMenusTest, CheckableItemsWithoutIconAskForTheCheckMark)
{
    const QRect rect(0, 0, 300, 24);
    struct Case
    {
        const char* name;
        QStyleOptionMenuItem::CheckType check;
        bool checked, icon, selected;
        Qt::LayoutDirection direction;
        bool asks;
        // The box is 13 pixels square, 2 from the side where reading starts and centred in the
        // 24-pixel row: (24 - 13) / 2 = 5. Right to left it starts at 300 - 2 - 13 = 285.
        QRect box;
    } cases[] = {
        {"unchecked", QStyleOptionMenuItem::NonExclusive, false, false, false, Qt::LeftToRight, true, {2, 5, 13, 13}},
        {"checked highlighted", QStyleOptionMenuItem::Exclusive, true, false, true, Qt::LeftToRight, true,
         {2, 5, 13, 13}},
        {"right to left", QStyleOptionMenuItem::NonExclusive, true, false, false, Qt::RightToLeft, true,
         {285, 5, 13, 13}},
        {"with icon", QStyleOptionMenuItem::NonExclusive, true, true, false, Qt::LeftToRight, false, {}},
        {"not checkable", QStyleOptionMenuItem::NotCheckable, false, false, false, Qt::LeftToRight, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionMenuItem item = menuItem(rect, QStringLiteral("Grid"));
        item.checkType = c.check;
        item.checked = c.checked;
        item.direction = c.direction;
        if (c.icon)
            item.icon = redIcon();
        item.state.setFlag(QStyle::State_Selected, c.selected);
        // Without this the marks asked for in earlier cases would be counted again.
        style_.clear();
        record(item);
        const QVector<PrimitiveCall> marks = style_.calls(QStyle::PE_IndicatorMenuCheckMark);
        ASSERT_EQ(marks.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(marks.front().rect, c.box);
            // The highlight reaches the check mark as State_MouseOver, which must be set exactly
            // when the item is selected.
            EXPECT_EQ(marks.front().state.testFlag(QStyle::State_MouseOver), c.selected);
            EXPECT_EQ(marks.front().optionType, int(QStyleOption::SO_MenuItem));
        }
    }
}

TEST_F(StyleMenusTest, FrameBehindACheckedIconIsHalfTransparentWhileSelected)
{
    const QColor fill = mixColors(role(QPalette::Window), role(QPalette::Dark), 85);
    const QColor outline = mixColors(role(QPalette::Window), role(QPalette::Dark), 40);
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        QStyleOptionMenuItem item = menuItem(QRect(0, 0, 200, 24), QStringLiteral("Layer"));
        item.checkType = QStyleOptionMenuItem::NonExclusive;
        item.checked = true;
        item.icon = redIcon();
        // The 20-pixel column is wider than the default 14, so the square is 20 pixels and sits at
        // (24 - 20) / 2 = 2 from the top. Shrunk by one on each side it becomes the rectangle (1,
        // 3, 18, 18) searched for below.
        item.maxIconWidth = 20;
        item.state.setFlag(QStyle::State_Selected, selected);
        QVector<PaintOp> frames;
        // The rectangle is matched exactly so that other rectangles of the item, such as its
        // background, are not taken for the frame.
        for (const PaintOp& op : record(item)) {
            if (op.kind == PaintOp::Rect && op.rect == QRectF(1, 3, 18, 18))
                frames.append(op);
        }
        ASSERT_EQ(frames.size(), 1) << "the 20-pixel square, shrunk by one";
        // QColor::rgb() leaves out the alpha, so the colour is compared here and the transparency
        // on the next line: 128 when selected, 255 when not.
        EXPECT_EQ(frames.front().brush.color().rgb(), fill.rgb());
        EXPECT_EQ(frames.front().brush.color().alpha(), selected ? 128 : 255);
        EXPECT_EQ(frames.front().pen.color(), outline);

        // Between the icon and the outline the fill shows over the item's background.
        QImage expected = canvas(QSize(1, 1));
        // The expected pixel is blended by QPainter on the same image format, which gives the same
        // rounding as the real drawing.
        QPainter painter(&expected);
        painter.fillRect(0, 0, 1, 1, selected ? role(QPalette::Dark) : role(QPalette::Window).lighter(103));
        painter.fillRect(0, 0, 1, 1, frames.front().brush.color());
        painter.end();
        // With a one-pixel pen the frame's outline falls on columns 1 and 19, so column 18 is the
        // last one showing the fill.
        EXPECT_EQ(image(item, QSize(200, 24)).pixel(18, 12), expected.pixel(0, 0));
    }
}

TEST_F(StyleMenusTest, SubMenuArrowSquare)
{
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        QStyleOptionMenuItem item = menuItem(QRect(0, 0, 200, 22), QStringLiteral("More"),
                                             QStyleOptionMenuItem::SubMenu);
        item.direction = direction;
        style_.clear();
        record(item);
        const bool ltr = direction == Qt::LeftToRight;
        const QVector<PrimitiveCall> right = style_.calls(QStyle::PE_IndicatorArrowRight);
        const QVector<PrimitiveCall> left = style_.calls(QStyle::PE_IndicatorArrowLeft);
        ASSERT_EQ(right.size(), ltr ? 1 : 0);
        ASSERT_EQ(left.size(), ltr ? 0 : 1);
        const QRect square = ltr ? right.front().rect : left.front().rect;
        // The side is (22 - 4) / 2 = 9, the same arrow size that the menu item's contents size
        // leaves room for.
        EXPECT_EQ(square.size(), QSize(9, 9));
        EXPECT_EQ(square.top(), 7);
        // Counts 8 pixels from the end of the row: columns 183 to 191 left to right, 8 to 16 right
        // to left. The direction also decides which arrow primitive is asked for.
        EXPECT_EQ(ltr ? square.right() : square.left(), ltr ? 199 - 8 : 8);
    }
}

TEST_F(StyleMenusTest, ColumnsFollowTheScale)
{
    QMenu iconMenu;
    iconMenu.setProperty(nurvoShapeProperty, QStringLiteral("IconMenu"));
    struct Case
    {
        const char* name;
        double scale;
        int maxIconWidth;
        const QWidget* widget;
        int checkColumn; // < 0: the small icon size of the style for that menu
    } cases[] = {
        {"scale 2", 2, 0, nullptr, 28},
        {"scale 2 wide icons", 2, 40, nullptr, 40},
        {"scale 1", 1, 0, nullptr, 14},
        {"tool menu", 1, 10, &iconMenu, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        style_.setUiScale(c.scale);
        QStyleOptionMenuItem item = menuItem(QRect(0, 0, 300, 40), QStringLiteral("Item"));
        item.maxIconWidth = c.maxIconWidth;
        // Worked out after the scale is set, since the metric depends on it. For the tool menu the
        // icon width less 4 is only 6, so the style's small icon size decides the column.
        const int column = c.checkColumn >= 0
            ? c.checkColumn
            : std::max(c.maxIconWidth - 4, style_.pixelMetric(QStyle::PM_SmallIconSize, &item, c.widget));
        const QVector<PaintOp> drawn = texts(record(item, c.widget));
        ASSERT_EQ(drawn.size(), 1);
        // At scale 2 the text starts at 6 + 28 = 34, or at 6 + 40 = 46 with wide icons.
        EXPECT_EQ(drawn.front().at.x(), int(3 * c.scale + column));
    }
}

TEST_F(StyleMenusTest, OtherOptionsDrawNothing)
{
    // A plain option fails the cast to a menu item. It still has a rectangle and a palette, so
    // code that went on regardless would have something to draw.
    QStyleOption plain;
    plain.rect = QRect(0, 0, 100, 20);
    plain.palette = distinctPalette();
    PaintRecorder device;
    QPainter painter(&device);
    style_.drawControl(QStyle::CE_MenuItem, &plain, &painter, nullptr);
    painter.end();
    EXPECT_TRUE(device.ops().isEmpty());
}

} // namespace
