// Metrics, contents sizes, sub-element rectangles, hints, layout spacing and standard icons of
// the skinned style, at the interface scales the application offers.
#include "style/skinned/NurvoStyle.h"
#include "style/themes/StyleIcons.h"
#include "style/StyleTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSizeGrip>
#include <QCommonStyle>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>


using namespace Nurvo::Style;
using Nurvo::Test::SkinFolder;

namespace {
namespace StyleMetricsTestFile {

// Most tests here are tables of cases: each case takes a style from styleAt(), asks it one
// question and compares the answer with a number worked out for that scale.
class StyleMetricsTest : public Nurvo::Test::StyleTest
{
protected:
    // The base theme installed at `scale`.
    NurvoStyle* styleAt(double scale)
    {
        install(QStringLiteral("NurvoStyle"), scale);
        // Read back from the application, so the tests question the same object that real widgets
        // use. The cast gives null when another kind of style is installed.
        auto* style = qobject_cast<NurvoStyle*>(QApplication::style());
        // An ASSERT cannot be used in a function that returns a value, so a failure is only
        // recorded here and null is returned. Callers must check the pointer themselves before
        // using it.
        EXPECT_NE(style, nullptr);
        if (style) {
            EXPECT_EQ(style->uiScale(), scale);
        }
        return style;
    }
};

// A plain widget with a skin shape.
std::unique_ptr<QWidget> shaped(const char* shape)
{
    auto widget = std::make_unique<QWidget>();
    // A null shape leaves the property unset, which is how the tables get a widget without any
    // skin shape.
    if (shape)
        widget->setProperty(nurvoShapeProperty, QString::fromLatin1(shape));
    return widget;
}

// The rectangle is 200 by 100 so that the two orientations have different lengths, and a metric
// that reads the wrong side gives a wrong number.
QStyleOptionSlider sliderOption(QSlider::TickPosition ticks, Qt::Orientation orientation = Qt::Horizontal)
{
    QStyleOptionSlider option;
    option.tickPosition = ticks;
    option.orientation = orientation;
    option.rect = QRect(0, 0, 200, 100);
    return option;
}

// An empty text stands for an icon-only tab. The rectangle stays empty here; tests that need one
// set it themselves.
QStyleOptionTab tabOption(QTabBar::Shape shape, const QString& text)
{
    QStyleOptionTab option;
    option.shape = shape;
    option.text = text;
    return option;
}


TEST_F(StyleMetricsTest, PixelMetricsFollowTheScale)
{
    // The widgets differ in their shape property only, so a different result for the same metric
    // and scale comes from the shape. They must outlive the table, which holds plain pointers to
    // them.
    auto plain = shaped(nullptr);
    auto mini = shaped(nurvoShapeScrollMini);
    auto midi = shaped(nurvoShapeScrollMidi);
    auto topBar = shaped(nurvoShapeTopBar);
    auto iconMenu = shaped(nurvoIconMenu);
    auto toolButton = shaped(nurvoShapeToolBtn);
    // The frame width depends on the kind of widget: 1 pixel for a menu, 2 for the plain widget at
    // scale 1.
    QMenu menu;
    const QStyleOptionSlider noTicks = sliderOption(QSlider::NoTicks);
    const QStyleOptionSlider below = sliderOption(QSlider::TicksBelow);
    const QStyleOptionSlider both = sliderOption(QSlider::TicksBothSides);
    const QStyleOptionSlider vertical = sliderOption(QSlider::NoTicks, Qt::Vertical);
    const QStyleOptionTab rounded = tabOption(QTabBar::RoundedNorth, QStringLiteral("Tab"));
    const QStyleOptionTab triangular = tabOption(QTabBar::TriangularWest, QStringLiteral("Tab"));
    // Without text the tab's horizontal space at scale 1.5 is 9 instead of 36.
    const QStyleOptionTab iconOnly = tabOption(QTabBar::RoundedNorth, QString());
    QStyleOption window;
    // With an option and no widget, the option's State_Window flag decides between the window
    // margin, 11, and the ordinary one, 9.
    window.state |= QStyle::State_Window;
    const QStyleOption notWindow;
    // Passed where a metric expects a slider option. The tick offset and the available space must
    // then be 0.
    const QStyleOption plainOption;

    struct Case
    {
        const char* what;
        QStyle::PixelMetric metric;
        const QStyleOption* option;
        const QWidget* widget;
        double scale;
        // Fractions are cut off, not rounded: the plain frame is 2 at 1.25, from 2.5, and the
        // title bar is 37, from 37.5.
        int expected;
    };
    // The expected scroll bar extents are odd at each scale. They fit 14 design pixels, cut to a
    // whole number and raised to the next odd one if even: 14 gives 15, 17.5 gives 17, 21 stays
    // and 28 gives 29. The midi and mini bars fit 10 and 6 in the same way. Slider thickness is
    // not a plain multiple of the scale: 8, 9, 11 and 16. The spacing metric is -1, which makes
    // Qt's layouts ask layoutSpacing() for each pair of neighbours.
    const Case cases[] = {
        {"scroll bar", QStyle::PM_ScrollBarExtent, nullptr, plain.get(), 1, 15},
        {"scroll bar, ScrollMidi", QStyle::PM_ScrollBarExtent, nullptr, midi.get(), 1, 11},
        {"scroll bar, ScrollMini", QStyle::PM_ScrollBarExtent, nullptr, mini.get(), 1, 7},
        {"scroll bar without widget", QStyle::PM_ScrollBarExtent, nullptr, nullptr, 1.25, 17},
        {"scroll bar", QStyle::PM_ScrollBarExtent, nullptr, plain.get(), 1.5, 21},
        {"scroll bar", QStyle::PM_ScrollBarExtent, nullptr, plain.get(), 2, 29},
        {"scroll bar, ScrollMidi", QStyle::PM_ScrollBarExtent, nullptr, midi.get(), 1.25, 13},
        {"scroll bar, ScrollMini", QStyle::PM_ScrollBarExtent, nullptr, mini.get(), 2, 13},
        {"slider minimum", QStyle::PM_ScrollBarSliderMin, nullptr, nullptr, 1.25, 23},
        {"slider thickness", QStyle::PM_SliderThickness, nullptr, nullptr, 1, 8},
        {"slider thickness", QStyle::PM_SliderThickness, nullptr, nullptr, 1.25, 9},
        {"slider thickness", QStyle::PM_SliderThickness, nullptr, nullptr, 1.5, 11},
        {"slider thickness", QStyle::PM_SliderThickness, nullptr, nullptr, 2, 16},
        {"tick offset without ticks", QStyle::PM_SliderTickmarkOffset, &noTicks, nullptr, 1, 0},
        {"tick offset without ticks", QStyle::PM_SliderTickmarkOffset, &noTicks, nullptr, 2, 0},
        {"tick offset without slider option", QStyle::PM_SliderTickmarkOffset, &plainOption, nullptr, 1, 0},
        {"tick offset below", QStyle::PM_SliderTickmarkOffset, &below, nullptr, 1.25, 15},
        {"tick offset both sides", QStyle::PM_SliderTickmarkOffset, &both, nullptr, 2, 24},
        {"space, horizontal", QStyle::PM_SliderSpaceAvailable, &noTicks, nullptr, 1, 200 - 26},
        {"space, vertical", QStyle::PM_SliderSpaceAvailable, &vertical, nullptr, 1.5, 100 - 39},
        {"space without slider option", QStyle::PM_SliderSpaceAvailable, &plainOption, nullptr, 1, 0},
        {"frame of a menu", QStyle::PM_DefaultFrameWidth, nullptr, &menu, 1, 1},
        {"frame of a menu", QStyle::PM_DefaultFrameWidth, nullptr, &menu, 1.25, 1},
        {"frame of a menu", QStyle::PM_DefaultFrameWidth, nullptr, &menu, 1.5, 1},
        {"frame of another widget", QStyle::PM_DefaultFrameWidth, nullptr, plain.get(), 1, 2},
        {"frame of another widget", QStyle::PM_DefaultFrameWidth, nullptr, plain.get(), 1.25, 2},
        {"frame of another widget", QStyle::PM_DefaultFrameWidth, nullptr, plain.get(), 1.5, 3},
        {"frame without widget", QStyle::PM_DefaultFrameWidth, nullptr, nullptr, 2, 4},
        {"button margin", QStyle::PM_ButtonMargin, nullptr, nullptr, 1.25, 7},
        {"button shift", QStyle::PM_ButtonShiftHorizontal, nullptr, nullptr, 2, 0},
        {"layout spacing asks layoutSpacing", QStyle::PM_LayoutHorizontalSpacing, nullptr, nullptr, 2, -1},
        {"rounded tab overlap", QStyle::PM_TabBarTabOverlap, &rounded, nullptr, 2, 4},
        {"triangular tab overlap", QStyle::PM_TabBarTabOverlap, &triangular, nullptr, 2, 2},
        {"tab overlap without tab", QStyle::PM_TabBarTabOverlap, nullptr, nullptr, 2, 6},
        {"icon-only tab space", QStyle::PM_TabBarTabHSpace, &iconOnly, nullptr, 1.5, 9},
        {"tab space", QStyle::PM_TabBarTabHSpace, &rounded, nullptr, 1.5, 36},
        {"rounded tab height space", QStyle::PM_TabBarTabVSpace, &rounded, nullptr, 1, 6},
        {"triangular tab height space", QStyle::PM_TabBarTabVSpace, &triangular, nullptr, 1, 7},
        {"tab height space without tab", QStyle::PM_TabBarTabVSpace, nullptr, nullptr, 1, 2},
        {"title bar without font", QStyle::PM_TitleBarHeight, nullptr, nullptr, 1.25, 37},
        {"tool bar frame", QStyle::PM_ToolBarFrameWidth, nullptr, plain.get(), 1.5, 3},
        {"tool bar frame, TopBar", QStyle::PM_ToolBarFrameWidth, nullptr, topBar.get(), 1.5, 0},
        {"small icon, IconMenu", QStyle::PM_SmallIconSize, nullptr, iconMenu.get(), 1, 21},
        {"small icon, ToolButton", QStyle::PM_SmallIconSize, nullptr, toolButton.get(), 1.25, 36},
        {"small icon, no shape", QStyle::PM_SmallIconSize, nullptr, plain.get(), 2, 32},
        {"window margin", QStyle::PM_LayoutLeftMargin, &window, nullptr, 2, 11},
        {"margin", QStyle::PM_LayoutBottomMargin, &notWindow, nullptr, 2, 9},
        {"margin with neither", QStyle::PM_LayoutTopMargin, nullptr, nullptr, 2, 9},
        {"message box icon", QStyle::PM_MessageBoxIconSize, nullptr, nullptr, 1.5, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " at " << c.scale);
        // The style is fetched again for each case, because each has its own scale and a pointer
        // from an earlier case may no longer be the installed style.
        NurvoStyle* style = styleAt(c.scale);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->pixelMetric(c.metric, c.option, c.widget), c.expected);
    }
    // Without a widget the small icon size is the common style's.
    NurvoStyle* style = styleAt(2);
    // Compared with the common style's own answer instead of a number, so the test does not depend
    // on Qt's default.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize), QCommonStyle().pixelMetric(QStyle::PM_SmallIconSize));
    // A window widget without option gets the window margins.
    QWidget topLevel;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &topLevel), 11);
}

// Check boxes, radio buttons and the size grip are as big as their skin pictures, which the
// style loads at the scale; a theme without them measures 0 (the grip 5 design pixels less)
// and nothing breaks.
TEST_F(StyleMetricsTest, SkinPicturesGiveIndicatorAndGripSizes)
{
    // Width and height differ in each picture, and so do the pictures, so swapped axes or a
    // mixed-up picture show up as a wrong number.
    SkinFolder skins;
    ASSERT_TRUE(skins.add(QStringLiteral("skin/checkbox-normal.svg"), QSize(13, 14), 0xff112233));
    ASSERT_TRUE(skins.add(QStringLiteral("skin/radiobutton-normal.svg"), QSize(15, 17), 0xff223344));
    ASSERT_TRUE(skins.add(QStringLiteral("skin/statusbar-resizeico.png"), QSize(12, 20), 0xff334455));
    // Nothing is added to this folder, so it stands for a theme without the pictures.
    SkinFolder empty;

    struct Case
    {
        const SkinFolder* folder;
        double scale;
        // Picture sizes at the scale, with fractions cut off: 13 by 14 at 1.5 is 19 by 21, and 15
        // by 17 is 22 by 25.
        QSize indicator, exclusive;
        // The expected metric fits the loaded picture's height less 5, times the scale: at 1.5 the
        // picture is 30 high, 25 remain, and 37.5 is cut to 37.
        int grip;
        // Here the picture's size is used with 5 taken from its height, for example 18 by 25 at
        // scale 1.5. Without a picture the height is -5 at each scale.
        QSize gripContents;
    };
    const Case cases[] = {
        {&skins, 1, {13, 14}, {15, 17}, 15, {12, 15}},
        {&skins, 1.5, {19, 21}, {22, 25}, 37, {18, 25}},
        {&skins, 2, {26, 28}, {30, 34}, 70, {24, 35}},
        {&empty, 1, {0, 0}, {0, 0}, -5, {0, -5}},
        {&empty, 1.25, {0, 0}, {0, 0}, -6, {0, -5}},
        {&empty, 2, {0, 0}, {0, 0}, -10, {0, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.folder == &empty ? "missing pictures" : "pictures") << " at "
                                        << c.scale);
        NurvoStyle* style = styleAt(c.scale);
        ASSERT_NE(style, nullptr);
        // The folder is applied to the style that styleAt() has just returned, so it has to follow
        // that call in each round.
        c.folder->apply(*style);
        EXPECT_EQ(style->pixelMetric(QStyle::PM_IndicatorWidth), c.indicator.width());
        EXPECT_EQ(style->pixelMetric(QStyle::PM_IndicatorHeight), c.indicator.height());
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth), c.exclusive.width());
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), c.exclusive.height());
        EXPECT_EQ(style->pixelMetric(QStyle::PM_SizeGripSize), c.grip);
        const QStyleOption option;
        // The contents size of 1 by 1 plays no part in the result; the picture alone decides.
        EXPECT_EQ(style->sizeFromContents(QStyle::CT_SizeGrip, &option, QSize(1, 1)), c.gripContents);
        // Real widgets measured and painted with the theme.
        QCheckBox box(QStringLiteral("Check"));
        QSizeGrip grip(nullptr);
        EXPECT_GT(box.sizeHint().width(), 0);
        // grab() runs the paint code without showing the widget. The images are thrown away, since
        // the point is only that drawing with missing pictures does not fail.
        box.grab();
        grip.grab();
    }
}

TEST_F(StyleMetricsTest, ContentsSizes)
{
    SkinFolder skins;
    // The only picture in this folder. It is used near the end of the test, by the skinned tool
    // button.
    ASSERT_TRUE(skins.add(QStringLiteral("tools/probe-normal.svg"), QSize(32, 28), 0xff445566));

    QPushButton pushLeft(QStringLiteral("OK"));
    pushLeft.setProperty(nurvoShapeProperty, QString::fromLatin1(nurvoShapeLeft));
    QPushButton pushRight(QStringLiteral("OK"));
    pushRight.setProperty(nurvoShapeProperty, QString::fromLatin1(nurvoShapeRight));
    // Has neither text nor shape. For a contents width of 60 it is 80 wide, one less than the two
    // shaped buttons.
    QPushButton noText;
    QToolButton emptyTool;
    emptyTool.setProperty(nurvoShapeProperty, QString::fromLatin1(nurvoShapeNone));
    // This button has no icon, so its icon size becomes its whole size. The table expects 17 by 13
    // even at scale 2 and with contents of 50 by 50.
    emptyTool.setIconSize(QSize(17, 13));

    QStyleOptionButton button;
    QStyleOptionProgressBar horizontalBar;
    horizontalBar.orientation = Qt::Horizontal;
    QStyleOptionProgressBar verticalBar;
    verticalBar.orientation = Qt::Vertical;
    QStyleOptionProgressBar oldBar = horizontalBar;
    // The orientation was added in version 2 of this option. A version 1 option therefore does not
    // pass the cast, and the common style's size is expected.
    oldBar.version = 1;
    const QStyleOptionSlider slider = sliderOption(QSlider::NoTicks);
    const QStyleOptionSlider sliderBothTicks = sliderOption(QSlider::TicksBothSides);
    const QStyleOptionSlider verticalSlider = sliderOption(QSlider::TicksAbove, Qt::Vertical);
    const QStyleOptionSlider verticalScroll = sliderOption(QSlider::NoTicks, Qt::Vertical);
    const QStyleOption plain;

    // Sides the common style decides are not checked (-1).
    struct Case
    {
        const char* what;
        QStyle::ContentsType type;
        const QStyleOption* option;
        QSize contents;
        const QWidget* widget;
        double scale;
        // Push button heights do not depend on the contents: 5 and 40 both give 19. They follow
        // the scale as odd numbers, 19, 23, 27 and 37, shared by combo boxes, spin boxes and
        // progress bars. The smallest push button width is 50 times the scale, so 75 at 1.5.
        QSize expected;
    };
    // A slider with ticks on both sides is 8 + 2 * 12 = 32 high. The scroll bar lengths fit two
    // ends as long as the bar is thick, plus the smallest slider: 2 * 15 + 19 = 49 at scale 1 and
    // 2 * 29 + 37 = 95 at scale 2. A menu bar item gets 12 by 6 design pixels more than the common
    // size, 18 by 9 at 1.5, unless its contents are empty.
    const Case cases[] = {
        {"PushLeft, 20 raised to the minimum", QStyle::CT_PushButton, &button, {20, 5}, &pushLeft, 1, {50, 19}},
        {"PushLeft, 60", QStyle::CT_PushButton, &button, {60, 40}, &pushLeft, 1, {81, 19}},
        {"PushRight, 60", QStyle::CT_PushButton, &button, {60, 40}, &pushRight, 1, {81, 19}},
        {"no text, no shape", QStyle::CT_PushButton, &button, {60, 40}, &noText, 1, {80, 19}},
        {"PushLeft at 2", QStyle::CT_PushButton, &button, {60, 5}, &pushLeft, 2, {102, 37}},
        {"PushLeft at 1.25", QStyle::CT_PushButton, &button, {60, 5}, &pushLeft, 1.25, {85, 23}},
        {"minimum at 1.5", QStyle::CT_PushButton, &button, {1, 1}, nullptr, 1.5, {75, 27}},
        {"empty skinned tool button", QStyle::CT_ToolButton, &plain, {50, 50}, &emptyTool, 2, {17, 13}},
        {"combo box", QStyle::CT_ComboBox, &plain, {40, 40}, nullptr, 1, {-1, 19}},
        {"combo box", QStyle::CT_ComboBox, &plain, {40, 40}, nullptr, 1.25, {-1, 23}},
        {"spin box", QStyle::CT_SpinBox, &plain, {40, 40}, nullptr, 1, {-1, 19}},
        {"spin box", QStyle::CT_SpinBox, &plain, {40, 40}, nullptr, 2, {-1, 37}},
        {"splitter", QStyle::CT_Splitter, &plain, {40, 40}, nullptr, 1, {3, 3}},
        {"splitter", QStyle::CT_Splitter, &plain, {40, 40}, nullptr, 2, {3, 3}},
        {"progress bar", QStyle::CT_ProgressBar, &horizontalBar, {40, 40}, nullptr, 1, {-1, 19}},
        {"progress bar", QStyle::CT_ProgressBar, &horizontalBar, {40, 40}, nullptr, 1.25, {-1, 23}},
        {"vertical progress bar", QStyle::CT_ProgressBar, &verticalBar, {40, 40}, nullptr, 2, {37, -1}},
        {"version-1 progress bar", QStyle::CT_ProgressBar, &oldBar, {40, 40}, nullptr, 1,
         QCommonStyle().sizeFromContents(QStyle::CT_ProgressBar, &oldBar, {40, 40})},
        {"slider", QStyle::CT_Slider, &slider, {40, 40}, nullptr, 1, {-1, 8}},
        {"slider with ticks on both sides", QStyle::CT_Slider, &sliderBothTicks, {40, 40}, nullptr, 1, {-1, 32}},
        {"vertical slider with ticks above", QStyle::CT_Slider, &verticalSlider, {40, 40}, nullptr, 2, {40, -1}},
        {"scroll bar", QStyle::CT_ScrollBar, &slider, {1, 1}, nullptr, 1, {49, 15}},
        {"vertical scroll bar", QStyle::CT_ScrollBar, &verticalScroll, {1, 1}, nullptr, 2, {29, 95}},
        {"menu bar item", QStyle::CT_MenuBarItem, &plain, {30, 10}, nullptr, 1.5,
         QCommonStyle().sizeFromContents(QStyle::CT_MenuBarItem, &plain, {30, 10}) + QSize(18, 9)},
        {"empty menu bar item", QStyle::CT_MenuBarItem, &plain, {0, 0}, nullptr, 1.5,
         QCommonStyle().sizeFromContents(QStyle::CT_MenuBarItem, &plain, {0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " at " << c.scale);
        NurvoStyle* style = styleAt(c.scale);
        ASSERT_NE(style, nullptr);
        const QSize size = style->sizeFromContents(c.type, c.option, c.contents, c.widget);
        // A negative side in the table means the case makes no claim about it. Each side is
        // checked on its own.
        if (c.expected.width() >= 0) {
            EXPECT_EQ(size.width(), c.expected.width());
        }
        if (c.expected.height() >= 0) {
            EXPECT_EQ(size.height(), c.expected.height());
        }
    }

    // Qt's push button measures itself through the style.
    ASSERT_NE(styleAt(1), nullptr);
    EXPECT_EQ(pushLeft.sizeHint().height(), 19);
    // Only a lower bound, because the width of the text depends on the font.
    EXPECT_GE(pushLeft.sizeHint().width(), 50);

    // The splitter is never thinner than 3 pixels, and follows its metric above that.
    NurvoStyle large;
    // This style is not installed; it is only asked directly. At scale 4 the metric passes the
    // minimum of 3 and gives 4.
    large.setUiScale(4);
    EXPECT_EQ(large.sizeFromContents(QStyle::CT_Splitter, &plain, QSize(40, 40)), QSize(4, 4));

    // A skinned tool button is exactly as big as its icon, without margin; the icon follows the
    // scale. A text-only one keeps the common size.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        NurvoStyle* style = styleAt(scale);
        ASSERT_NE(style, nullptr);
        // The pictures have to be in place before the icon is set below, as the icon's size is
        // taken from the theme's picture.
        skins.apply(*style);
        QToolButton tool;
        setStyleIcon(&tool, "tools/probe", nurvoShapeToolBtn, QSize());
        const QSize expected(int(32 * scale), int(28 * scale));
        // The contents size of 99 by 99 must be ignored: the result is the 32 by 28 picture at
        // scale 1 and 64 by 56 at scale 2.
        EXPECT_EQ(style->sizeFromContents(QStyle::CT_ToolButton, &plain, QSize(99, 99), &tool), expected);
        EXPECT_EQ(tool.sizeHint(), expected);
        QToolButton textOnly;
        textOnly.setText(QStringLiteral("Text"));
        // This shape gives the empty button above its icon size, but here the text makes the
        // difference and the common size applies.
        textOnly.setProperty(nurvoShapeProperty, QString::fromLatin1(nurvoShapeNone));
        QStyleOptionToolButton toolOption;
        EXPECT_EQ(style->sizeFromContents(QStyle::CT_ToolButton, &toolOption, QSize(40, 20), &textOnly),
                  QCommonStyle().sizeFromContents(QStyle::CT_ToolButton, &toolOption, QSize(40, 20), &textOnly));
    }
}

TEST_F(StyleMetricsTest, MenuItemSizes)
{
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    auto item = [](QStyleOptionMenuItem::MenuItemType type, const QString& text) {
        QStyleOptionMenuItem option;
        option.menuItemType = type;
        option.text = text;
        // No icon width, so the icon column falls back to its smallest width, 14, unless the
        // menu's shape sets a wider one.
        option.maxIconWidth = 0;
        return option;
    };
    const QStyleOptionMenuItem separator = item(QStyleOptionMenuItem::Separator, QString());
    const QStyleOptionMenuItem captioned = item(QStyleOptionMenuItem::Separator, QStringLiteral("Caption"));
    const QStyleOptionMenuItem normal = item(QStyleOptionMenuItem::Normal, QStringLiteral("Open"));
    const QStyleOptionMenuItem shortcut = item(QStyleOptionMenuItem::Normal, QStringLiteral("Open\tCtrl+O"));
    QStyleOptionMenuItem wideIcons = normal;
    wideIcons.maxIconWidth = 30;
    QStyleOptionMenuItem defaultItem = item(QStyleOptionMenuItem::DefaultItem, QStringLiteral("Open"));
    auto iconMenu = shaped(nurvoIconMenu);

    // The row height is built from the font in use, so the expectations hold whatever font the
    // test machine has.
    const int fontHeight = normal.fontMetrics.height();
    // A text item of contents width 50 at scale 1: h = font height + 6, then the arrow room
    // (h - 4) / 2 + 8, the icon column 14 and 3 pixels after the text.
    const int h = fontHeight + 6;
    // With a font height of 16, for example, h is 22, the arrow room is 9 + 8 = 17 and the width
    // is 50 + 17 + 14 + 3 = 84.
    const int textWidth = 50 + (h - 4) / 2 + 8 + 14 + 3;
    struct Case
    {
        const char* what;
        const QStyleOptionMenuItem* option;
        const QWidget* widget;
        QSize expected;
    };
    // A separator without caption is only the contents plus the icon column, 2 high; with a
    // caption it is measured like a text row whose height is the line spacing. A shortcut adds 12.
    // An icon width of 30 replaces the 14 of the column, but in an IconMenu 4 is taken off, which
    // gives 26. With no icon width the IconMenu column is its small icon size, 21.
    const Case cases[] = {
        {"separator", &separator, nullptr, {50 + 14, 2}},
        {"captioned separator", &captioned, nullptr,
         {50 + (captioned.fontMetrics.lineSpacing() - 4) / 2 + 8 + 14 + 3, captioned.fontMetrics.lineSpacing()}},
        {"text", &normal, nullptr, {textWidth, h}},
        {"text with shortcut", &shortcut, nullptr, {textWidth + 12, h}},
        {"wide icon column", &wideIcons, nullptr, {textWidth - 14 + 30, h}},
        {"IconMenu column", &wideIcons, iconMenu.get(), {textWidth - 14 + 26, h}},
        {"IconMenu small icons", &normal, iconMenu.get(), {textWidth - 14 + 21, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(style->sizeFromContents(QStyle::CT_MenuItem, c.option, QSize(50, 10), c.widget), c.expected);
    }
    // The default item is bold: wider than the plain one by what the bold font adds.
    QFont bold = defaultItem.font;
    // The weight is changed on a copy of the item's own font, so the difference below is due to
    // boldness alone.
    bold.setWeight(QFont::Bold);
    const int extra = QFontMetrics(bold).horizontalAdvance(defaultItem.text)
        - QFontMetrics(defaultItem.font).horizontalAdvance(defaultItem.text);
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_MenuItem, &defaultItem, QSize(50, 10)).width(), textWidth + extra);

    // An icon taller than the text row sets the height: its size plus 2 scaled 2 on each side.
    QPixmap tall(16, 40);
    tall.fill(Qt::red);
    QStyleOptionMenuItem withIcon = normal;
    withIcon.icon = QIcon(tall);
    // actualSize() fits the 16 by 40 picture into 16 by 16 and keeps its proportions, so the icon
    // counts as 16 high and asks for 20. The maximum is needed because the text row can be higher
    // than that.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_MenuItem, &withIcon, QSize(50, 10)).height(),
              qMax(h, withIcon.icon.actualSize(QSize(16, 16)).height() + 4));
}

TEST_F(StyleMetricsTest, SubElementRectangles)
{
    auto scrollOver = shaped(nurvoShapeScrollOver);
    QStyleOptionButton radio;
    // The rectangle does not start at 0, 0, so a result that forgets the option's position is
    // caught. The progress bar and the group box do the same.
    radio.rect = QRect(10, 20, 100, 30);
    QStyleOptionButton radioRtl = radio;
    radioRtl.direction = Qt::RightToLeft;
    QStyleOptionProgressBar bar;
    bar.rect = QRect(3, 4, 100, 20);
    QStyleOptionTabWidgetFrame frame;
    frame.rect = QRect(0, 0, 200, 100);
    // The line width switches the inset: with 1 the contents lie inside the common pane, and with
    // 0 they are the common pane unchanged.
    frame.lineWidth = 1;
    QStyleOptionTabWidgetFrame noLine = frame;
    noLine.lineWidth = 0;
    QStyleOptionGroupBox box;
    box.rect = QRect(5, 5, 100, 80);
    // With a label the layout rectangle starts 2 pixels lower and keeps its bottom edge: top 5
    // becomes 7 and height 80 becomes 78. Without one it is the option's rectangle.
    box.subControls = QStyle::SC_GroupBoxLabel;
    QStyleOptionGroupBox bareBox = box;
    bareBox.subControls = QStyle::SC_GroupBoxFrame;
    QStyleOption horizontalHandle;
    horizontalHandle.rect = QRect(50, 50, 100, 30);
    // State_Horizontal says how the tool bar runs, so the handle is then a narrow upright strip: 9
    // wide from x 2 to 10, and y 2 to 27 of the 30 rows. Only the size of the option's rectangle
    // counts; its position at 50, 50 does not appear in the result.
    horizontalHandle.state |= QStyle::State_Horizontal;
    QStyleOption verticalHandle = horizontalHandle;
    verticalHandle.state &= ~QStyle::State_Horizontal;
    const QStyleOption plain;

    // Supplies the tab pane that the expected contents rectangles are built from, so the table
    // states only the inset added to it.
    QCommonStyle common;
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    // The common rectangle: the indicator's size, centred down the option's left side.
    const QSize radioSize(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth),
                          style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
    // With a missing picture the size would be 0 and the rectangles below would prove little, so
    // the test stops here.
    ASSERT_GT(radioSize.width(), 0);
    // A picture 15 high, for example, would start at 20 + (30 - 15) / 2 = 27.
    const QRect commonRadio(QPoint(10, 20 + (30 - radioSize.height()) / 2), radioSize);
    // Moved so that the indicator's right edge meets that of the 100-pixel option. The table then
    // makes it one pixel larger to the left instead of to the right.
    const QRect commonRadioRtl = commonRadio.translated(100 - radioSize.width(), 0);

    struct Case
    {
        const char* what;
        QStyle::SubElement element;
        const QStyleOption* option;
        const QWidget* widget;
        QRect expected;
    };
    // At scale 1: tool-bar frame 2, handle extent 9.
    const Case cases[] = {
        {"radio indicator", QStyle::SE_RadioButtonIndicator, &radio, nullptr, commonRadio.adjusted(0, 0, 1, 1)},
        {"radio indicator, right to left", QStyle::SE_RadioButtonIndicator, &radioRtl, nullptr,
         commonRadioRtl.adjusted(-1, 0, 0, 1)},
        {"progress groove", QStyle::SE_ProgressBarGroove, &bar, nullptr, bar.rect},
        {"progress label", QStyle::SE_ProgressBarLabel, &bar, nullptr, bar.rect},
        {"tab contents", QStyle::SE_TabWidgetTabContents, &frame, nullptr,
         common.subElementRect(QStyle::SE_TabWidgetTabPane, &frame).adjusted(2, 2, -2, -2)},
        {"tab contents, ScrollOver", QStyle::SE_TabWidgetTabContents, &frame, scrollOver.get(),
         common.subElementRect(QStyle::SE_TabWidgetTabPane, &frame).adjusted(1, 2, -1, -1)},
        {"tab contents without line", QStyle::SE_TabWidgetTabContents, &noLine, nullptr,
         common.subElementRect(QStyle::SE_TabWidgetTabPane, &noLine)},
        {"tab contents without frame option", QStyle::SE_TabWidgetTabContents, &plain, nullptr, QRect()},
        {"group box with label", QStyle::SE_GroupBoxLayoutItem, &box, nullptr, QRect(5, 7, 100, 78)},
        {"group box without label", QStyle::SE_GroupBoxLayoutItem, &bareBox, nullptr, box.rect},
        {"group box without option", QStyle::SE_GroupBoxLayoutItem, &plain, nullptr, QRect()},
        {"horizontal handle", QStyle::SE_ToolBarHandle, &horizontalHandle, nullptr,
         QRect(QPoint(2, 2), QPoint(10, 27))},
        {"vertical handle", QStyle::SE_ToolBarHandle, &verticalHandle, nullptr, QRect(QPoint(2, 2), QPoint(97, 10))},
        {"tab text without tab", QStyle::SE_TabBarTabText, &plain, nullptr, QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(style->subElementRect(c.element, c.option, c.widget), c.expected);
    }
}

// The side buttons of a tab sit trunc(4 s) from its edges, on the side the shape and the
// direction give.
TEST_F(StyleMetricsTest, TabButtonsSitFourScaledPixelsFromTheEdge)
{
    struct Case
    {
        QTabBar::Shape shape;
        Qt::LayoutDirection direction;
        double scale;
    };
    // Covers rounded and triangular shapes, both directions and all four sides, each at one scale
    // only.
    const Case cases[] = {
        {QTabBar::RoundedNorth, Qt::LeftToRight, 1},    {QTabBar::TriangularNorth, Qt::LeftToRight, 2},
        {QTabBar::RoundedSouth, Qt::RightToLeft, 1.25}, {QTabBar::RoundedWest, Qt::LeftToRight, 1},
        {QTabBar::TriangularEast, Qt::LeftToRight, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " direction " << c.direction << " at " << c.scale);
        NurvoStyle* style = styleAt(c.scale);
        ASSERT_NE(style, nullptr);
        const bool vertical = c.shape == QTabBar::RoundedWest || c.shape == QTabBar::TriangularEast;
        QStyleOptionTab tab = tabOption(c.shape, QStringLiteral("Tab"));
        // The tab is 120 long in the direction of its bar. The two buttons differ in size, so
        // exchanging them changes the result.
        tab.rect = vertical ? QRect(0, 0, 30, 120) : QRect(0, 0, 120, 30);
        tab.direction = c.direction;
        tab.leftButtonSize = QSize(16, 16);
        tab.rightButtonSize = QSize(10, 10);
        // Cut to a whole number, which matters for other scales; here 1.25 gives 5 and 1.5 gives
        // 6.
        const int pad = int(4 * c.scale);
        const QRect left = style->subElementRect(QStyle::SE_TabBarTabLeftButton, &tab);
        const QRect right = style->subElementRect(QStyle::SE_TabBarTabRightButton, &tab);
        EXPECT_EQ(left.size(), QSize(16, 16));
        EXPECT_EQ(right.size(), QSize(10, 10));
        if (!vertical) {
            // Qt counts the right button's slot from the tab's last column, as the common
            // style does; right to left mirrors both.
            const bool rtl = c.direction == Qt::RightToLeft;
            // Mirrors a slot within the 120-pixel tab by its width, not only its start: at 1.25
            // the left button goes from x 5 to 120 - 5 - 16 = 99.
            const auto mirrored = [rtl](int x, int width) { return rtl ? 120 - x - width : x; };
            EXPECT_EQ(left.left(), mirrored(pad, 16));
            // At scale 1 the slot starts at 119 - 10 - 4 = 105 and ends at 114, which leaves 5
            // columns to its right. Mirrored at 1.25 it starts at 120 - 104 - 10 = 6.
            EXPECT_EQ(right.left(), mirrored(119 - 10 - pad, 10));
        } else {
            // West tabs have the left button at the bottom, east tabs at the top.
            const QRect& bottom = c.shape == QTabBar::RoundedWest ? left : right;
            const QRect& top = c.shape == QTabBar::RoundedWest ? right : left;
            // Row 119 is the last of the tab and QRect::bottom() is the last row of the button, so
            // the difference is the number of free rows below it.
            EXPECT_EQ(119 - bottom.bottom(), pad);
            EXPECT_EQ(top.top(), pad);
        }
        QStyleOptionTab oldTab = tab;
        // The button sizes belong to version 3 of the tab option. An older option may not have
        // them, so an empty rectangle is expected.
        oldTab.version = 2;
        EXPECT_EQ(style->subElementRect(QStyle::SE_TabBarTabLeftButton, &oldTab), QRect());
    }
}

// The text of a triangular tab keeps 4 pixels from its sides at scale 1, 24 on the side of a
// 16-pixel left button, which right to left is the right side.
TEST_F(StyleMetricsTest, TabTextRectangle)
{
    struct Case
    {
        Qt::LayoutDirection direction;
        QSize leftButton;
        // The 24 is the 4-pixel margin, the 16-pixel button and 4 more pixels between the button
        // and the text.
        int left, right; // insets from the tab's sides
    };
    const Case cases[] = {
        {Qt::LeftToRight, QSize(), 4, 4},
        {Qt::LeftToRight, QSize(16, 16), 24, 4},
        {Qt::RightToLeft, QSize(16, 16), 4, 24},
    };
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " button " << c.leftButton.width());
        QStyleOptionTab tab = tabOption(QTabBar::TriangularNorth, QStringLiteral("Tab"));
        // Starts at x 10, so the insets below have to be measured from the tab and not from 0.
        tab.rect = QRect(10, 0, 100, 30);
        tab.direction = c.direction;
        tab.leftButtonSize = c.leftButton;
        const QRect text = style->subElementRect(QStyle::SE_TabBarTabText, &tab);
        EXPECT_EQ(text.left() - tab.rect.left(), c.left);
        // QRect::right() is the last column inside a rectangle. Both sides of the subtraction use
        // it, so no correction by one is needed.
        EXPECT_EQ(tab.rect.right() - text.right(), c.right);
    }
}

TEST_F(StyleMetricsTest, StyleHints)
{
    QStyleOptionComboBox fixed;
    // A combo box that cannot be edited opens its list as a popup, hint value 1. An editable one
    // gives 0, and so does an option that is not a combo box.
    fixed.editable = false;
    QStyleOptionComboBox editable;
    editable.editable = true;
    const QStyleOption plain;
    struct Case
    {
        QStyle::StyleHint hint;
        const QStyleOption* option;
        // Flags and enumerators are compared as plain numbers, because styleHint() returns an int
        // for each hint.
        int expected;
    };
    const Case cases[] = {
        {QStyle::SH_ComboBox_Popup, &fixed, 1},
        {QStyle::SH_ComboBox_Popup, &editable, 0},
        {QStyle::SH_ComboBox_Popup, &plain, 0},
        {QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, nullptr, 1},
        {QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, 1},
        {QStyle::SH_Slider_PageSetButtons, nullptr, Qt::LeftButton},
        {QStyle::SH_FormLayoutFieldGrowthPolicy, nullptr, QFormLayout::ExpandingFieldsGrow},
        {QStyle::SH_FormLayoutWrapPolicy, nullptr, QFormLayout::DontWrapRows},
        {QStyle::SH_MainWindow_SpaceBelowMenuBar, nullptr, 0},
        {QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, 0},
        {QStyle::SH_ToolButton_PopupDelay, nullptr, 400},
        {QStyle::SH_DialogButtonLayout, nullptr, QDialogButtonBox::KdeLayout},
        {QStyle::SH_MessageBox_TextInteractionFlags, nullptr,
         Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse},
        {QStyle::SH_FormLayoutFormAlignment, nullptr, Qt::AlignLeft | Qt::AlignTop},
        {QStyle::SH_FormLayoutLabelAlignment, nullptr, Qt::AlignRight},
        {QStyle::SH_WindowFrame_Mask, nullptr, 1},
    };
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hint " << c.hint);
        // No return data is passed, so the window mask hint must also answer 1 when there is no
        // mask to fill in. The next test passes one.
        EXPECT_EQ(style->styleHint(c.hint, c.option), c.expected);
    }
}

// The window mask rounds the corners: 6 pixels off the top, 6 more off the bottom of a
// minimized title bar and 2 otherwise.
TEST_F(StyleMetricsTest, WindowMaskRoundsTheCorners)
{
    const QRect rect(10, 20, 60, 30);
    QStyleOptionTitleBar minimized;
    minimized.rect = rect;
    // Only the title bar state differs between the two title bar options, so the deeper cut at the
    // bottom comes from it alone.
    minimized.titleBarState = Qt::WindowMinimized;
    QStyleOptionTitleBar normal = minimized;
    normal.titleBarState = Qt::WindowNoState;
    QStyleOption plain;
    plain.rect = rect;

    const auto cut = [&rect](std::initializer_list<QPoint> points) { return QVector<QPoint>(points); };
    const int l = rect.left(), r = rect.right(), t = rect.top(), b = rect.bottom();
    // Each upper corner loses two pixels of the first row and one of the second: three per corner,
    // six in all.
    const QVector<QPoint> top = cut({{l, t}, {l + 1, t}, {r - 1, t}, {r, t}, {l, t + 1}, {r, t + 1}});
    struct Case
    {
        const char* what;
        const QStyleOption* option;
        // The exact pixels that must be absent. All others of the rectangle must be present.
        QVector<QPoint> missing;
    };
    const Case cases[] = {
        {"minimized title bar", &minimized,
         top + cut({{l, b}, {l + 1, b}, {r - 1, b}, {r, b}, {l, b - 1}, {r, b - 1}})},
        {"normal title bar", &normal, top + cut({{l, b}, {r, b}})},
        {"other option", &plain, top + cut({{l, b}, {r, b}})},
    };
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStyleHintReturnMask mask;
        // The mask is an output: the style fills its region during this call, and the loop below
        // reads it.
        EXPECT_EQ(style->styleHint(QStyle::SH_WindowFrame_Mask, c.option, nullptr, &mask), 1);
        int kept = 0;
        // The scan goes one pixel beyond the rectangle on all sides, so a region that reaches
        // outside it fails too.
        for (int y = rect.top() - 1; y <= rect.bottom() + 1; ++y)
            for (int x = rect.left() - 1; x <= rect.right() + 1; ++x) {
                const QPoint p(x, y);
                const bool inside = rect.contains(p) && !c.missing.contains(p);
                EXPECT_EQ(mask.region.contains(p), inside) << "at " << x << ", " << y;
                kept += mask.region.contains(p);
            }
        // Checks the total as well: of 60 * 30 = 1800 pixels, 1788 remain for the minimized title
        // bar and 1792 for the other two.
        EXPECT_EQ(rect.width() * rect.height() - kept, c.missing.size());
    }
}

TEST_F(StyleMetricsTest, LayoutSpacing)
{
    using CT = QSizePolicy;
    struct Case
    {
        // The order matters: a label followed by a line edit gets 5, a line edit followed by a
        // label 7.
        CT::ControlType first, second;
        Qt::Orientation orientation;
        // The same pair can differ by orientation: two radio buttons are 1 apart vertically and 8
        // horizontally.
        int expected;
    };
    const Case cases[] = {
        {CT::Label, CT::LineEdit, Qt::Horizontal, 5},
        {CT::LineEdit, CT::Label, Qt::Horizontal, 7},
        {CT::GroupBox, CT::Frame, Qt::Vertical, 11},
        {CT::DefaultType, CT::DefaultType, Qt::Horizontal, 6},
        {CT::PushButton, CT::ButtonBox, Qt::Vertical, 11},
        {CT::Label, CT::ButtonBox, Qt::Horizontal, 11},
        {CT::ButtonBox, CT::Label, Qt::Vertical, 9},
        {CT::Label, CT::PushButton, Qt::Horizontal, 10},
        {CT::CheckBox, CT::RadioButton, Qt::Vertical, 2},
        {CT::RadioButton, CT::RadioButton, Qt::Vertical, 1},
        {CT::RadioButton, CT::RadioButton, Qt::Horizontal, 8},
        {CT::Label, CT::CheckBox, Qt::Vertical, 5},
        {CT::ComboBox, CT::CheckBox, Qt::Horizontal, 8},
        {CT::ComboBox, CT::CheckBox, Qt::Vertical, 7},
        {CT::Label, CT::Frame, Qt::Horizontal, 11},
        {CT::ToolButton, CT::Slider, Qt::Vertical, 7},
        {CT::ToolButton, CT::Label, Qt::Vertical, 6},
    };
    // The same table is used for both scales, so the spacings are expected not to grow with the
    // interface scale.
    for (const double scale : {1.0, 2.0}) {
        NurvoStyle* style = styleAt(scale);
        ASSERT_NE(style, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.first << " then " << c.second << " orientation " << c.orientation
                                            << " at " << scale);
            EXPECT_EQ(style->layoutSpacing(c.first, c.second, c.orientation), c.expected);
        }
    }
    // A real layout asks for it: a label followed by a line edit sit 5 pixels apart.
    ASSERT_NE(styleAt(1), nullptr);
    QWidget window;
    // The layout belongs to the window from the start, so adding the label and the edit makes the
    // window their parent and it deletes them.
    auto* layout = new QHBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Name"));
    auto* edit = new QLineEdit;
    layout->addWidget(label);
    layout->addWidget(edit);
    window.resize(300, 40);
    // Applies the geometry at once. The window is not shown, so no event would do it before the
    // check.
    layout->activate();
    // QRect::right() is the last column inside the label, so one more is taken off to count only
    // the free columns: a label ending at 40 and an edit starting at 46 are 5 apart.
    EXPECT_EQ(edit->geometry().left() - label->geometry().right() - 1, 5);
}

TEST_F(StyleMetricsTest, StandardIconsComeFromTheTheme)
{
    SkinFolder skins;
    // Each picture is one flat colour of its own, so a single pixel tells which file an icon came
    // from.
    ASSERT_TRUE(skins.add(QStringLiteral("std/arrow_back-normal.svg"), QSize(16, 16), 0xff0000ff));
    ASSERT_TRUE(skins.add(QStringLiteral("std/to_parent-normal.svg"), QSize(16, 16), 0xff00ff00));
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    skins.apply(*style);

    // The middle of the picture is read, where smoothing at the edges cannot change the colour.
    const auto centre = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixel(8, 8); };
    struct Case
    {
        const char* what;
        QWidget* widget;
        QStyle::StandardPixmap icon;
        QRgb colour;
        // Only the tool button is expected to remember the icon's theme name. The label's property
        // stays unset, and QObject::property() then returns an invalid QVariant, equal to the
        // empty one in the table.
        QVariant property;
    };
    QToolButton button;
    QLabel label;
    const Case cases[] = {
        {"tool button, back", &button, QStyle::SP_ArrowBack, 0xff0000ff, QStringLiteral("std/arrow_back")},
        {"label, to parent", &label, QStyle::SP_FileDialogToParent, 0xff00ff00, QVariant()},
        {"no widget, back", nullptr, QStyle::SP_ArrowBack, 0xff0000ff, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The widget may be null, as in the last case: the icon still comes from the theme and
        // there is nothing to store a name on.
        const QIcon icon = style->standardIcon(c.icon, nullptr, c.widget);
        EXPECT_EQ(centre(icon), c.colour);
        if (c.widget) {
            EXPECT_EQ(c.widget->property(nurvoIconProperty), c.property);
        }
    }
    // Qt's own widgets ask through the style.
    QToolButton asked;
    asked.setIcon(asked.style()->standardIcon(QStyle::SP_ArrowBack, nullptr, &asked));
    EXPECT_EQ(asked.property(nurvoIconProperty).toString(), QStringLiteral("std/arrow_back"));

    // An icon the themes do not map is the common style's, and nothing is remembered.
    QToolButton unmapped;
    const QIcon trash = style->standardIcon(QStyle::SP_TrashIcon, nullptr, &unmapped);
    // Compared as images, since two separately made icons or pixmaps cannot be matched by
    // identity.
    EXPECT_EQ(trash.pixmap(32, 32).toImage(),
              QCommonStyle().standardIcon(QStyle::SP_TrashIcon, nullptr, &unmapped).pixmap(32, 32).toImage());
    EXPECT_FALSE(unmapped.property(nurvoIconProperty).isValid());
}

}  // namespace StyleMetricsTestFile
} // namespace
