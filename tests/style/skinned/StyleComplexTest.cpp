// Complex controls of the skinned style: spin box, combo box, scroll bar and slider drawing on
// images with hand-built options, their sub-control geometry at several scales, the hit tests
// and the gradient slider's groove brush.
#include "style/skinned/GradientSliderStyleOption.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include "BarsTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCommonStyle>
#include <QLinearGradient>
#include <QSlider>
#include <QWidget>

#include <climits>
#include <map>
#include <memory>
#include <new>
#include <vector>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {
namespace StyleComplexTestFile {

using Style = BareStyle<>;

// Gives the tests a fully usable spin box: enabled, framed, both steps possible, frame, edit field
// and both buttons requested. A test then changes just the field it is about. No sub-control is
// set active, so nothing counts as hovered until a test says so.
QStyleOptionSpinBox spinOption(const QRect& rect)
{
    QStyleOptionSpinBox spin;
    spin.rect = rect;
    spin.palette = testPalette();
    spin.state = QStyle::State_Enabled;
    spin.frame = true;
    spin.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    // A default QStyleOptionSpinBox allows no step at all, and a button whose step is not allowed
    // is drawn darker with a disabled arrow, as the "at the maximum" row further down shows. Both
    // steps are allowed here so that the ordinary colours are the starting point.
    spin.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    spin.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
        | QStyle::SC_SpinBoxDown;
    return spin;
}

// The combo counterpart of spinOption. Its frame and editable flags keep Qt's defaults, and SC_All
// asks for every part, so the drawing tests get the frame and the arrow without naming them.
QStyleOptionComboBox comboOption(const QRect& rect)
{
    QStyleOptionComboBox combo;
    combo.rect = rect;
    combo.palette = testPalette();
    combo.state = QStyle::State_Enabled;
    combo.subControls = QStyle::SC_All;
    return combo;
}

TEST(StyleSpinComboGeometry, ButtonsAndEditFieldsAtScales)
{
    // One row holds the expected rectangles of a spin box and of a combo box of the same outer
    // rectangle. The combo box gets the scale and direction but not the frame or button switches,
    // so its two columns repeat in rows that differ just in those.
    struct Case
    {
        double scale;
        Qt::LayoutDirection direction;
        bool frame;
        bool noButtons;
        // At scale 1 the 19 wide buttons end at the box's right edge 89, so they start at 71, and
        // the 20 rows are split 10 and 10. The edit field runs from 11 to 70, one pixel inside the
        // frame and right up to the buttons. At scale 2 the frame takes 2 pixels, but without a
        // frame the inset is still 1.
        QRect up, down, edit;           // spin box
        // The combo edit field keeps the inset on its arrow side too: at scale 1 the arrow starts
        // at 71, two columns stay free, and the field covers 12 to 68. Right to left the arrow
        // covers 10 to 28 and the field starts at 31.
        QRect comboArrow, comboEdit;    // combo box of the same rectangle
    };
    // The box is (10, 5) 80 x 20. Spin buttons are trunc(18 s) | 1 wide (19, 23, 37), the combo
    // arrow column trunc(19 s) | 1 (19, 23, 39); the combo edit field is inset by the default
    // frame width (2, 2, 4).
    const Case cases[] = {
        {1, Qt::LeftToRight, true, false, {71, 5, 19, 10}, {71, 15, 19, 10}, {11, 6, 60, 18},
         {71, 5, 19, 20}, {12, 7, 57, 16}},
        {1.25, Qt::LeftToRight, true, false, {67, 5, 23, 10}, {67, 15, 23, 10}, {11, 6, 56, 18},
         {67, 5, 23, 20}, {12, 7, 53, 16}},
        {2, Qt::LeftToRight, true, false, {53, 5, 37, 10}, {53, 15, 37, 10}, {12, 7, 41, 16},
         {51, 5, 39, 20}, {14, 9, 33, 12}},
        {2, Qt::LeftToRight, false, false, {53, 5, 37, 10}, {53, 15, 37, 10}, {11, 6, 42, 18},
         {51, 5, 39, 20}, {14, 9, 33, 12}},
        {2, Qt::LeftToRight, true, true, QRect(), QRect(), {12, 7, 76, 16}, {51, 5, 39, 20}, {14, 9, 33, 12}},
        {1, Qt::RightToLeft, true, false, {10, 5, 19, 10}, {10, 15, 19, 10}, {29, 6, 60, 18},
         {10, 5, 19, 20}, {31, 7, 57, 16}},
        {1, Qt::RightToLeft, true, true, QRect(), QRect(), {11, 6, 78, 18}, {10, 5, 19, 20}, {31, 7, 57, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " rtl " << (c.direction == Qt::RightToLeft)
                                        << " frame " << c.frame << " no buttons " << c.noButtons);
        // The scale goes in through the constructor, so every row builds its own style and no row
        // sees metrics of the one before.
        Style style(c.scale);
        QStyleOptionSpinBox spin = spinOption(QRect(10, 5, 80, 20));
        spin.direction = c.direction;
        spin.frame = c.frame;
        if (c.noButtons)
            spin.buttonSymbols = QAbstractSpinBox::NoButtons;
        EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp), c.up);
        EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxDown), c.down);
        EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxEditField), c.edit);
        // The frame part is the whole rectangle whatever the row says, even when the option has no
        // frame or no buttons.
        EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxFrame), spin.rect);
        // Checks the table rather than the style: a row marked as having no buttons has to list a
        // null rectangle for the up button, and the other rows a real one.
        EXPECT_TRUE(c.up.isNull() == c.noButtons);

        QStyleOptionComboBox combo = comboOption(QRect(10, 5, 80, 20));
        combo.direction = c.direction;
        EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow), c.comboArrow);
        EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField), c.comboEdit);
    }
}

// Compares the complete set of arrow-coloured pixels with the model, so a missing pixel and a
// stray one both fail. This needs BrightText to be used by nothing but the arrows among the parts
// that are drawn.
TEST(StyleSpinComboDrawing, ArrowsAreBuiltLineByLine)
{
    struct Case
    {
        const char* name;
        double scale;
        bool combo;
        QRect box;
        // Read by the spin box rows alone. The combo rows fill it in for completeness, while their
        // option asks for all parts.
        QStyle::SubControls buttons;
        // The centre column follows from the button width. At scale 2 the 37 wide spin buttons of
        // an 80 wide box cover 43 to 79, centre 61; the combo arrow column at 1.25 is 23 wide,
        // covers 57 to 79 and has its centre at 68.
        std::vector<Pixels> arrows;
    };
    // Spin up arrow: rows 1, 3, 5 from one row below the button's centre (48..52 at y 5..7 for
    // the up button (41, 0)-(59, 9)); down arrow: apex at the centre row, rows above it. Combo
    // arrow: rows 7, 5, 3, 1 with the apex two rows below the centre.
    const Case cases[] = {
        {"spin up", 1, false, {0, 0, 60, 20}, QStyle::SC_SpinBoxUp, {arrowModel({50, 5}, false, -1, 0, 3)}},
        {"spin down", 1, false, {0, 0, 60, 20}, QStyle::SC_SpinBoxDown, {arrowModel({50, 14}, false, 1, 0, 3)}},
        {"spin both at 2", 2, false, {0, 0, 80, 40}, QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown,
         {arrowModel({61, 11}, false, -1, 0, 6), arrowModel({61, 28}, false, 1, 0, 6)}},
        {"combo", 1, true, {0, 0, 80, 20}, QStyle::SC_ComboBoxArrow, {arrowModel({70, 11}, false, 1, 0, 4)}},
        {"combo at 1.25", 1.25, true, {0, 0, 80, 20}, QStyle::SC_ComboBoxArrow,
         {arrowModel({68, 11}, false, 1, 0, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style(c.scale);
        QStyleOptionSpinBox spin = spinOption(c.box);
        // Limits drawing to the frame and the buttons under test. With the other button left in,
        // its arrow would add BrightText pixels that the row does not expect.
        spin.subControls = QStyle::SC_SpinBoxFrame | c.buttons;
        const QStyleOptionComboBox combo = comboOption(c.box);
        const QImage image = paintImage(c.box.size(), [&](QPainter& painter) {
            if (c.combo)
                style->drawComplexControl(QStyle::CC_ComboBox, &combo, &painter);
            else
                style->drawComplexControl(QStyle::CC_SpinBox, &spin, &painter);
        });
        // The union of the row's arrow models, since one image can hold two arrows, as in "spin
        // both at 2".
        Pixels expected;
        for (const Pixels& arrow : c.arrows)
            expected.insert(arrow.begin(), arrow.end());
        EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::BrightText)), expected);
        // The frame: Midlight outline, Base inside.
        EXPECT_EQ(image.pixel(0, 0), rgbOf(QPalette::Midlight));
        // Column 2 at half height lies past the outline and well left of the buttons, the nearest
        // of which starts at column 41.
        EXPECT_EQ(image.pixel(2, c.box.height() / 2), rgbOf(QPalette::Base));
    }
}

// Samples one fill pixel and one arrow pixel of the up button for every mix of state, step and
// widget tree. The row about the fake-disabled tree expects exactly the colours of the plain row,
// although its option is disabled in both state and palette.
TEST(StyleSpinComboDrawing, ButtonColoursFollowStateAndFakeDisabledTree)
{
    QWidget markedParent;
    // Declared after its parent, so it is destroyed first and takes itself out of the parent's
    // child list. In the other order the parent would try to delete an object that lives on the
    // stack.
    QWidget spinWidget(&markedParent);
    // The mark goes on the parent while the drawing call gets the child, so the style has to find
    // it by walking up from the widget it was handed.
    StyleManager::SetFakeDisabled(&markedParent, 1);
    QWidget plainWidget;

    const QColor shadow(rgbOf(QPalette::Shadow));
    const QColor disabledShadow(rgbOf(QPalette::Shadow, QPalette::Disabled));
    const QColor bright(rgbOf(QPalette::BrightText));
    const QColor disabledBright(rgbOf(QPalette::BrightText, QPalette::Disabled));
    // The switches are kept apart because they act apart: state and active choose hover and press,
    // upStepEnabled takes away the step, and disabledGroup turns the palette to its Disabled group
    // in addition to the missing State_Enabled.
    struct Case
    {
        const char* name;
        QStyle::State state;
        QStyle::SubControls active;
        bool upStepEnabled;
        bool disabledGroup;
        QWidget* widget;
        QRgb fill, arrow;
    };
    // Hover lightens fill and arrow by 110 and a press by 130, but just for the button named
    // active: with the down button active, the up button stays plain. A button that cannot step is
    // darkened by 120 even under the mouse, and its arrow takes the Disabled BrightText without
    // being lightened.
    const Case cases[] = {
        {"plain", QStyle::State_Enabled, QStyle::SC_None, true, false, &plainWidget, shadow.rgba(), bright.rgba()},
        {"hovered", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_SpinBoxUp, true, false, &plainWidget,
         shadow.lighter(110).rgba(), bright.lighter(110).rgba()},
        {"hovered elsewhere", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_SpinBoxDown, true, false,
         &plainWidget, shadow.rgba(), bright.rgba()},
        {"pressed", QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken, QStyle::SC_SpinBoxUp,
         true, false, &plainWidget, shadow.lighter(130).rgba(), bright.lighter(130).rgba()},
        {"at the maximum", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_SpinBoxUp, false, false,
         &plainWidget, shadow.darker(120).rgba(), disabledBright.rgba()},
        {"disabled", QStyle::State_None, QStyle::SC_None, true, true, &plainWidget,
         disabledShadow.darker(120).rgba(), disabledBright.rgba()},
        {"disabled in a fake-disabled tree", QStyle::State_None, QStyle::SC_None, true, true, &spinWidget,
         shadow.rgba(), bright.rgba()},
    };
    Style style;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionSpinBox spin = spinOption(QRect(0, 0, 60, 20));
        spin.state = c.state;
        spin.activeSubControls = c.active;
        // Takes away the up step alone, as for a spin box standing at its maximum.
        if (!c.upStepEnabled)
            spin.stepEnabled = QAbstractSpinBox::StepDownEnabled;
        // The colours are looked up through the palette's current group, so clearing State_Enabled
        // alone would leave the option with active colours.
        if (c.disabledGroup)
            spin.palette.setCurrentColorGroup(QPalette::Disabled);
        // Kept by value before the call, because the option itself is what the style could change
        // while drawing.
        const QStyle::State before = spin.state;
        const QImage image = paintImage({60, 20}, [&](QPainter& painter) {
            style->drawComplexControl(QStyle::CC_SpinBox, &spin, &painter, c.widget);
        });
        // The up button covers columns 41 to 59 and rows 0 to 9. Pixel (43, 2) is inside it but
        // clear of the arrow, while (50, 5) is the arrow's tip.
        EXPECT_EQ(image.pixel(43, 2), c.fill);
        EXPECT_EQ(image.pixel(50, 5), c.arrow);
        // The option comes back as it was given.
        EXPECT_EQ(spin.state, before);
        // A row that leaves the palette alone expects the group the test palette came with,
        // Active.
        EXPECT_EQ(spin.palette.currentColorGroup(), c.disabledGroup ? QPalette::Disabled : QPalette::Active);
    }
}

// Hands every control an option made for another one. Drawing has to leave the image untouched,
// and the geometry has to be what plain QCommonStyle answers for the same arguments.
TEST(StyleComplexControls, ForeignOptionsDrawNothingAndGetTheCommonGeometry)
{
    Style style;
    QCommonStyle common;
    const QRect rect(0, 0, 120, 30);
    const QStyleOptionComboBox combo = comboOption(rect);
    QStyleOptionSpinBox spin = spinOption(rect);
    const QStyleOptionSlider slider = sliderOption(rect, Qt::Horizontal);
    struct Case
    {
        QStyle::ComplexControl control;
        // Points at the local options above, which have to outlive the table and keep their
        // contents until the loop is done.
        const QStyleOptionComplex* option;
        QStyle::SubControl subControl;
    };
    const Case cases[] = {
        {QStyle::CC_SpinBox, &combo, QStyle::SC_SpinBoxUp},
        {QStyle::CC_ComboBox, &spin, QStyle::SC_ComboBoxArrow},
        {QStyle::CC_ScrollBar, &spin, QStyle::SC_ScrollBarSlider},
        {QStyle::CC_Slider, &combo, QStyle::SC_SliderHandle},
        {QStyle::CC_GroupBox, &slider, QStyle::SC_GroupBoxLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const QImage image = paintImage(rect.size(), [&](QPainter& painter) {
            // The group box row compares geometry alone. Nothing is painted for it, so the pixel
            // count below holds for that row by itself.
            if (c.control != QStyle::CC_GroupBox)
                style->drawComplexControl(c.control, c.option, &painter);
        });
        // The image has 120 x 30 = 3600 pixels, and all of them still have to be background.
        EXPECT_EQ(pixelsOf(image, kBackground).size(), size_t(120 * 30));
        EXPECT_EQ(style->subControlRect(c.control, c.option, c.subControl),
                  common.subControlRect(c.control, c.option, c.subControl));
    }
    // An option of a lower version than the control names is foreign too.
    spin.version = 0;
    // Qt's own option cast accepts an option if its type matches and its version is at least the
    // one the target class names. QStyleOptionSpinBox names 1, so 0 is refused although the type
    // is right. This comes after the loop because the table above points at the same option.
    const QImage image = paintImage(rect.size(), [&](QPainter& painter) {
        style->drawComplexControl(QStyle::CC_SpinBox, &spin, &painter);
    });
    EXPECT_EQ(pixelsOf(image, kBackground).size(), size_t(120 * 30));
}

// Scroll bars.

struct Span
{
    // Both ends are included, so {5, 19} is 15 pixels long. A start beyond the end means that
    // there is no such part.
    int from, to;
};
constexpr Span kNone{1, 0}; // a null rectangle

// Turns a span along the bar into a rectangle over the bar's full thickness. The two-point QRect
// constructor includes both corners, as Span does, so no end needs adjusting: {5, 19} on a bar
// covering rows 3 to 17 becomes 15 x 15 pixels at (5, 3).
QRect along(const QRect& bar, bool horizontal, Span span)
{
    // Without this, kNone would become a rectangle of zero length that still has the bar's
    // thickness, and that does not compare equal to QRect().
    if (span.from > span.to)
        return QRect();
    return horizontal ? QRect(QPoint(span.from, bar.top()), QPoint(span.to, bar.bottom()))
                      : QRect(QPoint(bar.left(), span.from), QPoint(bar.right(), span.to));
}

TEST(StyleScrollBarGeometry, PartsAlongTheBar)
{
    // Spans instead of rectangles let one table serve both orientations, since the bar starts at 5
    // and is 200 long either way. The pages are not what is left beside the slider: they meet at
    // its middle and overlap it.
    struct Case
    {
        const char* name;
        double scale;
        const char* shape;
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        bool enabled;
        int minimum, maximum, pageStep, position;
        // First row: the length is 10 x 170 / 110 = 15, raised to 19, so the slider covers 20 to
        // 38. The pages meet at 20 + 19 / 2 = 29. For "half a bar" it is 100 x 170 / 200 = 85, and
        // they meet at 20 + 42 = 62. A disabled bar has no slider, and its pages meet at the
        // groove's middle, 20 + 85 = 105.
        Span subLine, addLine, subPage, addPage, slider, groove;
    };
    // A bar 200 long starting at 5. At scale 1 the buttons are 15 long (maxlen 170) and the
    // slider at least 19; at 1.25 17 and 23; at 2 29 and 37.
    const Case cases[] = {
        {"at the start", 1, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 100, 10, 0,
         {5, 19}, {190, 204}, {20, 28}, {29, 189}, {20, 38}, {20, 189}},
        {"at the end", 1, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 100, 10, 100,
         {5, 19}, {190, 204}, {20, 179}, {180, 189}, {171, 189}, {20, 189}},
        {"half a bar", 1, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 100, 100, 0,
         {5, 19}, {190, 204}, {20, 61}, {62, 189}, {20, 104}, {20, 189}},
        // 30000000 x 170 wraps in 32 bits: 13, raised to the minimum (85 without the wrap).
        {"product wraps", 1, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 30000000, 30000000, 0,
         {5, 19}, {190, 204}, {20, 28}, {29, 189}, {20, 38}, {20, 189}},
        // 2^25 x 170 wraps to 1409286144; divided by 2^25 + 1 it is 41 (170 without the wrap).
        {"wrapped length above the minimum", 1, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 1, 33554432, 0,
         {5, 19}, {190, 204}, {20, 39}, {40, 189}, {20, 60}, {20, 189}},
        {"range above 0x3FFFFFFF", 1, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 0x40000000, INT_MAX, 0,
         {5, 19}, {190, 204}, {20, 28}, {29, 189}, {20, 38}, {20, 189}},
        {"empty range enabled", 1, "", Qt::Horizontal, Qt::LeftToRight, true, 5, 5, 10, 5,
         {5, 19}, {190, 204}, {20, 104}, {105, 189}, {20, 189}, {20, 189}},
        {"disabled", 1, "", Qt::Horizontal, Qt::LeftToRight, false, 0, 100, 10, 100,
         {5, 19}, {190, 204}, {20, 104}, {105, 189}, kNone, {20, 189}},
        {"ScrollOver", 1, "ScrollOver", Qt::Horizontal, Qt::LeftToRight, true, 0, 100, 10, 0,
         {5, 19}, {189, 204}, {20, 28}, {29, 188}, {20, 38}, {20, 189}},
        {"right to left", 1, "", Qt::Horizontal, Qt::RightToLeft, true, 0, 100, 10, 0,
         {190, 204}, {5, 19}, {181, 189}, {20, 180}, {171, 189}, {20, 189}},
        {"vertical", 1, "", Qt::Vertical, Qt::LeftToRight, true, 0, 100, 10, 0,
         {5, 19}, {190, 204}, {20, 28}, {29, 189}, {20, 38}, {20, 189}},
        {"vertical right to left", 1, "", Qt::Vertical, Qt::RightToLeft, true, 0, 100, 10, 0,
         {5, 19}, {190, 204}, {20, 28}, {29, 189}, {20, 38}, {20, 189}},
        {"ScrollMini", 1, "ScrollMini", Qt::Vertical, Qt::LeftToRight, true, 0, 100, 10, 0,
         {5, 11}, {198, 204}, {12, 20}, {21, 197}, {12, 30}, {12, 197}},
        {"scale 1.25", 1.25, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 100, 10, 0,
         {5, 21}, {188, 204}, {22, 32}, {33, 187}, {22, 44}, {22, 187}},
        {"scale 2", 2, "", Qt::Horizontal, Qt::LeftToRight, true, 0, 100, 10, 0,
         {5, 33}, {176, 204}, {34, 51}, {52, 175}, {34, 70}, {34, 175}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style(c.scale);
        // The shape is carried by a property of the widget, not by the option, so the widget has
        // to go along with every subControlRect call below.
        QWidget widget;
        widget.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        const bool horizontal = c.orientation == Qt::Horizontal;
        // Swaps position and size with the orientation, so that along the bar it is 5 and 200 in
        // both.
        const QRect rect = horizontal ? QRect(5, 3, 200, 15) : QRect(3, 5, 15, 200);
        QStyleOptionSlider bar = sliderOption(rect, c.orientation, c.minimum, c.maximum);
        bar.direction = c.direction;
        bar.pageStep = c.pageStep;
        bar.sliderPosition = c.position;
        // Drops just the enabled flag; the range stays 0 to 100. That separates this row from the
        // one with an enabled but empty range, whose slider fills the groove.
        if (!c.enabled)
            bar.state &= ~QStyle::State_Enabled;
        const std::pair<QStyle::SubControl, Span> parts[] = {
            {QStyle::SC_ScrollBarSubLine, c.subLine}, {QStyle::SC_ScrollBarAddLine, c.addLine},
            {QStyle::SC_ScrollBarSubPage, c.subPage}, {QStyle::SC_ScrollBarAddPage, c.addPage},
            {QStyle::SC_ScrollBarSlider, c.slider},   {QStyle::SC_ScrollBarGroove, c.groove},
        };
        // The groove and the buttons are checked with the rest because they need not fit together
        // exactly: for "ScrollOver" the add button starts at 189, one pixel earlier than usual,
        // while the groove still ends at 189.
        for (const auto& [control, span] : parts)
            EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &bar, control, &widget), along(rect, horizontal, span))
                << "sub-control " << control;
        // The bar has no button for jumping to the start, so that part has to be empty for all
        // shapes and scales.
        EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarFirst, &widget).isEmpty());
    }
}

TEST(StyleScrollBarGeometry, FullIntRangeTakesTheMinimumLength)
{
    // range + page step wraps to 0 here: the length must not come from a division.
    Style style;
    // Both ends of the range and a value between them, since the subtraction of the minimum also
    // spans the whole 32 bits.
    for (const int position : {INT_MIN, 0, INT_MAX}) {
        SCOPED_TRACE(position);
        QStyleOptionSlider bar = sliderOption(QRect(5, 3, 200, 15), Qt::Horizontal, INT_MIN, INT_MAX);
        // INT_MAX - INT_MIN is 4294967295, and this one step more makes 2^32, which is 0 in 32
        // bits.
        bar.pageStep = 1;
        bar.sliderPosition = position;
        const QRect slider = style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider);
        EXPECT_EQ(slider.width(), 19);
        // The groove starts at 20, and a 19 long slider leaves 170 - 19 = 151 pixels of travel.
        // INT_MIN therefore gives 20 and INT_MAX gives 171, the same places as in the table for an
        // ordinary range.
        EXPECT_EQ(slider.left(), 20 + QStyle::sliderPositionFromValue(INT_MIN, INT_MAX, position, 151, false));
        // The add page starts at the slider's middle here too: 19 / 2 = 9.
        EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarAddPage).left(),
                  slider.left() + 9);
    }
}

// Because the pages reach under the slider, a point on the slider belongs to two parts. The hit
// test has to prefer the slider; otherwise pressing it would page the bar instead of dragging it.
TEST(StyleScrollBarGeometry, HitTestFindsTheSliderOverThePages)
{
    Style style;
    QStyleOptionSlider bar = sliderOption(QRect(0, 0, 200, 15), Qt::Horizontal);
    bar.sliderPosition = 50;
    const QRect slider = style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider);
    const QRect subPage = style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSubPage);
    // The point lies in both the slider and the sub page.
    const QPoint both(slider.left() + 2, 7);
    // If the parts did not overlap here, the first row below would pass without testing the
    // preference, so the test stops at once.
    ASSERT_TRUE(subPage.contains(both));
    // The points one pixel before and one pixel after the slider pin its ends. Positions 3 and 196
    // lie in the two 15 long buttons, 0 to 14 and 185 to 199.
    const std::pair<QPoint, QStyle::SubControl> cases[] = {
        {both, QStyle::SC_ScrollBarSlider},
        {{slider.right(), 7}, QStyle::SC_ScrollBarSlider},
        {{slider.left() - 1, 7}, QStyle::SC_ScrollBarSubPage},
        {{slider.right() + 1, 7}, QStyle::SC_ScrollBarAddPage},
        {{3, 7}, QStyle::SC_ScrollBarSubLine},
        {{196, 7}, QStyle::SC_ScrollBarAddLine},
    };
    for (const auto& [point, expected] : cases)
        EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &bar, point), expected)
            << point.x() << "," << point.y();
}

// Draws the same hovered bar with an empty and with a real range. The option is enabled in both,
// so the missing slider and the missing hover colour of the first can come from the range alone.
TEST(StyleScrollBarDrawing, EmptyRangeIsDrawnDisabledWithPagesMeetingAtTheMiddle)
{
    Style style;
    struct Case
    {
        // The minimum is 5 in both rows, so 5 is the empty range and 100 a real one.
        int maximum;
        bool sliderDrawn;
        QRgb addArrow; // the hovered add-line button's arrow
    };
    const QColor bright(rgbOf(QPalette::BrightText));
    const Case cases[] = {{5, false, bright.rgba()}, {100, true, bright.lighter(110).rgba()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        QStyleOptionSlider bar = sliderOption(QRect(0, 0, 200, 15), Qt::Horizontal, 5, c.maximum);
        bar.sliderPosition = c.maximum;
        bar.state |= QStyle::State_MouseOver;
        // The mouse is over the add button in both rows. With the real range its arrow is
        // lightened by 110; with the empty range it keeps the plain colour.
        bar.activeSubControls = QStyle::SC_ScrollBarAddLine;
        const QImage image = paintImage({200, 15}, [&](QPainter& painter) {
            style->drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
        });
        // Mid stands for the slider here: the image holds such pixels exactly when a slider is
        // drawn.
        EXPECT_EQ(!pixelsOf(image, rgbOf(QPalette::Mid)).empty(), c.sliderDrawn);
        EXPECT_EQ(image.pixel(194, 7), c.addArrow); // tip: centre 192 plus 2
        // The buttons take 0 to 14 and 185 to 199, so the two pages share 15 to 184 and meet at 15
        // + 85 = 100.
        if (!c.sliderDrawn) {
            // Both page areas: their long sides, and nothing across the bar where they meet.
            for (int x = 15; x <= 184; ++x) {
                EXPECT_EQ(image.pixel(x, 0), rgbOf(QPalette::Midlight)) << x;
                // The outermost columns are left out on the middle row, so nothing is asked of the
                // pages' outer ends. An outline across the bar around column 100 would fail here.
                if (x > 15 && x < 184) {
                    EXPECT_EQ(image.pixel(x, 7), rgbOf(QPalette::Window)) << x;
                }
            }
        }
    }
}

// Sliders.

TEST(StyleSliderGeometry, GrooveAndHandleCentredAcrossTheWidget)
{
    // In every row the rectangle's length is the handle length plus 200, so a position from 0 to
    // 100 moves the handle by 2 pixels per step at each scale.
    struct Case
    {
        const char* name;
        double scale;
        Qt::Orientation orientation;
        QSlider::TickPosition ticks;
        QRect rect;
        int position;
        bool upsideDown;
        // "No ticks": the 6 thick groove in rows 3 to 32 leaves 12 rows on either side and covers
        // 15 to 20, and the handle reaches k = 1 row further both ways. At the maximum the handle
        // starts at 5 + 226 - 26 = 205. With "one pixel to spare", the 8 thick handle in 9 rows
        // sits at the top and the odd row stays below it.
        QRect groove, handle;
    };
    // Scale 1: control thickness 6, thickness 8 (k = 1), length 26, tick offset 12.
    const Case cases[] = {
        {"no ticks", 1, Qt::Horizontal, QSlider::NoTicks, {5, 3, 226, 30}, 0, false,
         QRect(QPoint(5, 15), QPoint(230, 20)), QRect(QPoint(5, 14), QPoint(30, 21))},
        {"at the maximum", 1, Qt::Horizontal, QSlider::NoTicks, {5, 3, 226, 30}, 100, false,
         QRect(QPoint(5, 15), QPoint(230, 20)), QRect(QPoint(205, 14), QPoint(230, 21))},
        {"upside down", 1, Qt::Horizontal, QSlider::NoTicks, {5, 3, 226, 30}, 0, true,
         QRect(QPoint(5, 15), QPoint(230, 20)), QRect(QPoint(205, 14), QPoint(230, 21))},
        {"ticks above", 1, Qt::Horizontal, QSlider::TicksAbove, {5, 3, 226, 30}, 0, false,
         QRect(QPoint(5, 20), QPoint(230, 25)), QRect(QPoint(5, 19), QPoint(30, 26))},
        {"ticks both sides, too thin to centre", 1, Qt::Horizontal, QSlider::TicksBothSides, {5, 3, 226, 30}, 0,
         false, QRect(QPoint(5, 15), QPoint(230, 20)), QRect(QPoint(5, 14), QPoint(30, 21))},
        {"one pixel to spare", 1, Qt::Horizontal, QSlider::NoTicks, {5, 3, 226, 9}, 0, false,
         QRect(QPoint(5, 4), QPoint(230, 9)), QRect(QPoint(5, 3), QPoint(30, 10))},
        {"vertical", 1, Qt::Vertical, QSlider::NoTicks, {5, 3, 30, 226}, 0, false,
         QRect(QPoint(17, 3), QPoint(22, 228)), QRect(QPoint(16, 3), QPoint(23, 28))},
        {"vertical ticks left", 1, Qt::Vertical, QSlider::TicksLeft, {5, 3, 30, 226}, 100, false,
         QRect(QPoint(22, 3), QPoint(27, 228)), QRect(QPoint(21, 203), QPoint(28, 228))},
        // Scale 1.25: 7, 9 (k = 1), 32, 15.
        {"scale 1.25", 1.25, Qt::Horizontal, QSlider::NoTicks, {0, 0, 232, 40}, 0, false,
         QRect(QPoint(0, 16), QPoint(231, 22)), QRect(QPoint(0, 15), QPoint(31, 23))},
        // Scale 2: 12, 16 (k = 2), 52, 24.
        {"scale 2", 2, Qt::Horizontal, QSlider::NoTicks, {0, 0, 252, 60}, 0, false,
         QRect(QPoint(0, 24), QPoint(251, 35)), QRect(QPoint(0, 22), QPoint(51, 37))},
        {"scale 2 ticks below", 2, Qt::Horizontal, QSlider::TicksBelow, {0, 0, 252, 60}, 100, false,
         QRect(QPoint(0, 34), QPoint(251, 45)), QRect(QPoint(200, 32), QPoint(251, 47))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style(c.scale);
        QStyleOptionSlider slider = sliderOption(c.rect, c.orientation);
        slider.tickPosition = c.ticks;
        slider.sliderPosition = c.position;
        // Reverses the travel: position 0 puts the handle where position 100 puts it otherwise.
        slider.upsideDown = c.upsideDown;
        EXPECT_EQ(style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove), c.groove);
        EXPECT_EQ(style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle), c.handle);
        // Sliders are never mirrored.
        slider.direction = Qt::RightToLeft;
        EXPECT_EQ(style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle), c.handle);

        const QPoint inHandle = c.handle.center();
        // The option is still right to left at this point, so the hit tests also cover a direction
        // that must make no difference.
        EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_Slider, &slider, inHandle), QStyle::SC_SliderHandle);
        // A point five pixels past the handle's end, on the groove's centre line.
        const QPoint inGroove = c.orientation == Qt::Horizontal ? QPoint(c.handle.right() + 5, c.groove.center().y())
                                                                : QPoint(c.groove.center().x(), c.handle.bottom() + 5);
        // When the handle stands at the far end, the point falls outside the groove: at the
        // maximum it is 230 + 5 = 235, beyond 230. Such rows skip the groove check.
        if (c.groove.contains(inGroove) && !c.handle.contains(inGroove)) {
            EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_Slider, &slider, inGroove), QStyle::SC_SliderGroove);
        }
    }
}

// Checks that ticks grow from one pixel at the minimum to ten at the maximum, with the fraction in
// between shown as one blended pixel. The whole image is compared, so a pixel outside the expected
// ticks fails too.
TEST(StyleSliderDrawing, TicksFormAWedgeWithABlendedEndPixel)
{
    const QColor tick(179, 179, 179);
    const QColor back(rgbOf(QPalette::Window));
    // The colour of an end pixel that is half covered: background and tick colour mixed in equal
    // parts.
    const QRgb half = mixColors(back, tick, 50).rgba();
    // One tick: its column (row for vertical sliders), the span of tick-coloured pixels and the
    // end pixel with its colour.
    struct Tick
    {
        int at;
        Span line;
        int end;
        // Equal to the tick colour where the tick ends on a whole pixel. The end then lies inside
        // the line span and is simply written twice with the same value.
        QRgb endColour;
    };
    struct Case
    {
        const char* name;
        Qt::Orientation orientation;
        QSlider::TickPosition position;
        int minimum, maximum;
        std::vector<Tick> ticks;
    };
    // Space 200, so the ticks of 0, 5 and 10 sit at 13, 113 and 213 (half the handle length on
    // top). The groove's cross span is 22..27, the full tick length 9: the tick at 5 is 4.5
    // long, drawn 4 pixels plus an end pixel blended half and half.
    const Case cases[] = {
        {"above", Qt::Horizontal, QSlider::TicksAbove, 0, 10,
         {{13, {19, 19}, 19, tick.rgba()}, {113, {15, 19}, 14, half}, {213, {10, 19}, 10, tick.rgba()}}},
        {"below", Qt::Horizontal, QSlider::TicksBelow, 0, 10,
         {{13, {30, 30}, 30, tick.rgba()}, {113, {30, 34}, 35, half}, {213, {30, 39}, 39, tick.rgba()}}},
        // Thicker by the second tick offset, the slider sits 6 rows higher: groove 16..21.
        {"both sides", Qt::Horizontal, QSlider::TicksBothSides, 0, 10,
         {{13, {13, 13}, 13, tick.rgba()}, {113, {9, 13}, 8, half}, {213, {4, 13}, 4, tick.rgba()},
          {13, {24, 24}, 24, tick.rgba()}, {113, {24, 28}, 29, half}, {213, {24, 33}, 33, tick.rgba()}}},
        {"left", Qt::Vertical, QSlider::TicksLeft, 0, 10,
         {{13, {19, 19}, 19, tick.rgba()}, {113, {15, 19}, 14, half}, {213, {10, 19}, 10, tick.rgba()}}},
        // An empty range has one tick, of full length.
        {"empty range", Qt::Horizontal, QSlider::TicksAbove, 5, 5, {{13, {10, 19}, 10, tick.rgba()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style;
        const bool horizontal = c.orientation == Qt::Horizontal;
        // 226 is the 200 pixels of travel plus the 26 long handle.
        const QRect rect = horizontal ? QRect(0, 0, 226, 40) : QRect(0, 0, 40, 226);
        QStyleOptionSlider slider = sliderOption(rect, c.orientation, c.minimum, c.maximum);
        slider.tickPosition = c.position;
        // Over 0 to 10 this gives ticks at 0, 5 and 10: the shortest, a fractional and the longest
        // one.
        slider.tickInterval = 5;
        // With the groove and the handle left out, every pixel that is not background belongs to a
        // tick.
        slider.subControls = QStyle::SC_SliderTickmarks;
        const QImage image = paintImage(rect.size(), [&](QPainter& painter) {
            style->drawComplexControl(QStyle::CC_Slider, &slider, &painter);
        });
        // Keyed by x and then y. For a vertical slider the tick's place is the row and its line
        // runs along x, so the two numbers are swapped when a key is made.
        std::map<std::pair<int, int>, QRgb> expected;
        for (const Tick& t : c.ticks) {
            for (int a = t.line.from; a <= t.line.to; ++a)
                expected[horizontal ? std::make_pair(t.at, a) : std::make_pair(a, t.at)] = tick.rgba();
            // Written after the line, so that the end colour wins if both name the same pixel.
            expected[horizontal ? std::make_pair(t.at, t.end) : std::make_pair(t.end, t.at)] = t.endColour;
        }
        // Collects whatever differs from the background, not just the expected places, so that
        // comparing the two maps finds surplus pixels as well.
        std::map<std::pair<int, int>, QRgb> drawn;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kBackground)
                    drawn[{x, y}] = image.pixel(x, y);
        EXPECT_EQ(drawn, expected);
    }
}

// Without a tick interval the single step is used, unless its ticks would stand too close
// together; then the page step takes over. The maximum gets a tick of its own even if no interval
// ends there.
TEST(StyleSliderDrawing, TickIntervalFallsBackToPageStepsWhenStepsCrowd)
{
    struct Case
    {
        const char* name;
        int minimum, maximum, tickInterval, singleStep, pageStep;
        size_t ticks;
    };
    // The travel is 200 pixels. Range 100 with step 1 puts ticks 2 pixels apart, so page step 5 is
    // used: 100 / 5 + 1 = 21. Range 50 with step 2 gives 8 pixels and 50 / 2 + 1 = 26 ticks.
    // Interval 2 over 0 to 9 gives 0, 2, 4, 6, 8 and then 9. With no step at all, every value gets
    // a tick. Adding 1 << 30 twice exceeds INT_MAX, so the ticks are 0, 1 << 30 and the maximum.
    const Case cases[] = {
        {"single steps 2 pixels apart: page steps", 0, 100, 0, 1, 5, 21},
        {"single steps 8 pixels apart", 0, 50, 0, 2, 10, 26},
        {"the maximum always gets a tick", 0, 9, 2, 1, 1, 6},
        {"interval 1 ends at the maximum", 0, 9, 1, 1, 1, 10},
        {"no steps at all", 0, 4, 0, 0, 0, 5},
        {"interval beyond the int range", 0, INT_MAX, 1 << 30, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style;
        QStyleOptionSlider slider = sliderOption(QRect(0, 0, 226, 40), Qt::Horizontal, c.minimum, c.maximum);
        slider.tickPosition = QSlider::TicksAbove;
        slider.tickInterval = c.tickInterval;
        slider.singleStep = c.singleStep;
        slider.pageStep = c.pageStep;
        slider.subControls = QStyle::SC_SliderTickmarks;
        const QImage image = paintImage({226, 40}, [&](QPainter& painter) {
            style->drawComplexControl(QStyle::CC_Slider, &slider, &painter);
        });
        // Every tick has a pixel of the tick colour on the row next to the groove.
        size_t ticks = 0;
        // Counts columns, which equals counting ticks because no two share one: the closest ticks
        // in the table are 8 pixels apart. Row 19 is the row in which ticks above the groove
        // begin, whatever their length.
        for (int x = 0; x < 226; ++x)
            ticks += image.pixel(x, 19) == QColor(179, 179, 179).rgba();
        EXPECT_EQ(ticks, c.ticks);
    }
}

// Checks the outline and the grip as exact pixel sets and the fill at one point. The outline and
// the grip have the same shape in all states; just the frame and fill colours change.
TEST(StyleSliderDrawing, HandleFrameFillAndGrip)
{
    const QColor button(rgbOf(QPalette::Button));
    const QColor mid(rgbOf(QPalette::Mid));
    struct Case
    {
        const char* name;
        QStyle::State state;
        QStyle::SubControls active;
        QRgb frame, fill;
    };
    // The fill starts as Button lightened by 120. Hover lightens the result by a further 110 and a
    // press by a further 120, if the handle is the active part; with the groove active it stays
    // plain. The disabled row has the mouse over the handle and still shows no hover: its fill is
    // lightened by 105 and its frame is mixed with Window.
    const Case cases[] = {
        {"plain", QStyle::State_Enabled, QStyle::SC_None, mid.rgba(), button.lighter(120).rgba()},
        {"hovered", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_SliderHandle, mid.rgba(),
         button.lighter(120).lighter(110).rgba()},
        {"hovered over the groove", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_SliderGroove,
         mid.rgba(), button.lighter(120).rgba()},
        {"pressed", QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken, QStyle::SC_SliderHandle,
         mid.rgba(), button.lighter(120).lighter(120).rgba()},
        {"disabled", QStyle::State_MouseOver, QStyle::SC_SliderHandle,
         mixColors(mid, QColor(rgbOf(QPalette::Window)), 75).rgba(), button.lighter(105).rgba()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Style style;
        QStyleOptionSlider slider = sliderOption(QRect(0, 0, 226, 30), Qt::Horizontal);
        // The assignment replaces everything sliderOption put into the state, so the horizontal
        // flag has to be added again.
        slider.state = c.state | QStyle::State_Horizontal;
        slider.activeSubControls = c.active;
        // The groove is left out because its outline is Midlight, the colour by which the grip is
        // recognised below.
        slider.subControls = QStyle::SC_SliderHandle;
        const QImage image = paintImage({226, 30}, [&](QPainter& painter) {
            style->drawComplexControl(QStyle::CC_Slider, &slider, &painter);
        });
        // Handle (0, 11)-(25, 18) less d = 1 above and 2 below and one column: outline on
        // columns 0 and 25, rows 12 and 17; grip on columns 11, 13, 15, rows 13..16.
        Pixels outline = rectPixels(QRect(0, 12, 26, 6));
        // Takes the 24 x 4 inside out of the 26 x 6 rectangle, leaving a ring of 156 - 96 = 60
        // pixels.
        for (const auto& p : rectPixels(QRect(1, 13, 24, 4)))
            outline.erase(p);
        EXPECT_EQ(pixelsOf(image, c.frame), outline);
        Pixels grip;
        for (const int x : {11, 13, 15})
            for (int y = 13; y <= 16; ++y)
                grip.insert({x, y});
        // Three columns of four rows, so exactly 12 pixels may have this colour.
        EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::Midlight)), grip);
        // Column 5 lies between the outline at 0 and the grip, which starts at 11.
        EXPECT_EQ(image.pixel(5, 14), c.fill);
    }
}

// The gradient slider's groove brush.

// An ordinary slider option that merely carries version 2, with a brush right behind it: the
// layout a reader of "the brush behind any version-2 option" would take for a gradient option.
struct PunnedOption
{
    QStyleOptionSlider option;
    // Red, so that a groove painted from it stands out against the Button colour the test expects.
    QBrush brush{Qt::red};
};

// The groove may take its brush just from an option that really is a GradientSliderStyleOption.
// Type and version cannot tell one from an ordinary slider option marked 2, so the table sets real
// ones beside ordinary options prepared to look alike.
TEST(StyleSliderDrawing, GrooveBrushOnlyFromARealGradientSliderOption)
{
    QLinearGradient gradient(0, 0, 226, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    const QRgb button = rgbOf(QPalette::Button);

    const auto makeGradientOption = [](const QBrush& brush) {
        // Kept on the heap so that handing the option out moves a pointer and makes no copy of the
        // option.
        auto option = std::make_unique<GradientSliderStyleOption>();
        *static_cast<QStyleOptionSlider*>(option.get()) = sliderOption(QRect(0, 0, 226, 30), Qt::Horizontal);
        // Set after the base part was assigned, so that the option ends up with its own version
        // whatever that assignment left there.
        option->version = GradientSliderStyleOption::Version;
        option->subControls = QStyle::SC_SliderGroove;
        option->grooveBrush = brush;
        return option;
    };
    // Fully transparent colour is treated as no wish for a special groove, and the Button groove
    // is expected. The half transparent red further down is used as it is.
    const auto transparent = makeGradientOption(QBrush(Qt::transparent));
    const auto solid = makeGradientOption(QBrush(QColor(0, 200, 0)));
    const auto halfRed = makeGradientOption(QBrush(QColor(255, 0, 0, 128)));
    const auto gradientBrush = makeGradientOption(QBrush(gradient));
    // Not the same as the transparent one: filling with a default QBrush paints nothing, so the
    // inside of the groove is expected to keep the image's background.
    const auto noBrush = makeGradientOption(QBrush());
    // A copy has to count as a real gradient option too, at its own address and with its own
    // brush.
    const GradientSliderStyleOption copied(*solid);

    PunnedOption punned;
    punned.option = sliderOption(QRect(0, 0, 226, 30), Qt::Horizontal);
    punned.option.version = 2;
    punned.option.subControls = QStyle::SC_SliderGroove;
    // On the heap with nothing behind it, so that a read past its end is caught under ASan.
    // (Copies of style options take their class's version: each gets 2 again.)
    auto alone = std::make_unique<QStyleOptionSlider>(punned.option);
    alone->version = 2;
    // Copying into the base class keeps the slider part and drops the brush. The version is raised
    // by hand afterwards, so that it looks like the option it came from.
    QStyleOptionSlider sliced(*gradientBrush);
    sliced.version = 2;

    // A gradient option that ended, and an ordinary one made in its place.
    alignas(GradientSliderStyleOption) unsigned char storage[sizeof(GradientSliderStyleOption)];
    auto* ended = new (storage) GradientSliderStyleOption(*solid);
    // Ends the first object before another is built at the same address; the storage itself stays.
    ended->~GradientSliderStyleOption();
    // The smaller object does not write the bytes behind it, where the old brush was. A style that
    // went by the address or by those bytes would take this for a gradient option.
    auto* reused = new (storage) QStyleOptionSlider(punned.option);
    reused->version = 2;

    // The reference for the brushes used unchanged: the brush itself over the groove's inside.
    const auto reference = [](const QBrush& brush) {
        // Fills the groove's inside at its real place in an image of the same size, so that a
        // gradient falls on the same coordinates as in the styled drawing.
        return paintImage({226, 30}, [&](QPainter& painter) { painter.fillRect(QRect(1, 13, 224, 4), brush); });
    };
    struct Case
    {
        const char* name;
        const QStyleOptionSlider* option;
        // Points into the option of the same row, so the comparison uses the very brush that
        // option carries.
        const QBrush* used; // null: the ordinary Button groove
    };
    const Case cases[] = {
        {"solid transparent", transparent.get(), nullptr},
        {"solid colour", solid.get(), &solid->grooveBrush},
        {"half transparent colour", halfRed.get(), &halfRed->grooveBrush},
        {"gradient", gradientBrush.get(), &gradientBrush->grooveBrush},
        {"no brush", noBrush.get(), &noBrush->grooveBrush},
        {"copy of a gradient option", &copied, &copied.grooveBrush},
        {"ordinary option of version 2", &punned.option, nullptr},
        {"ordinary option of version 2 alone on the heap", alone.get(), nullptr},
        {"sliced copy", &sliced, nullptr},
        {"ordinary option where a gradient option ended", reused, nullptr},
    };
    Style style;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = paintImage({226, 30}, [&](QPainter& painter) {
            style->drawComplexControl(QStyle::CC_Slider, c.option, &painter);
        });
        // Groove (0, 12)-(225, 17): Midlight outline, inside rows 13..16.
        EXPECT_EQ(image.pixel(100, 12), rgbOf(QPalette::Midlight));
        if (!c.used) {
            // Compares all Button pixels, 224 x 4 of them, so a patch of another colour inside the
            // groove fails as well as Button colour outside it.
            EXPECT_EQ(pixelsOf(image, button), rectPixels(QRect(1, 13, 224, 4)));
            continue;
        }
        const QImage expected = reference(*c.used);
        // Includes the first and last inner columns, where a gradient stretched or shifted to
        // another origin would differ most clearly.
        for (const int x : {1, 60, 113, 170, 224})
            EXPECT_EQ(image.pixel(x, 14), expected.pixel(x, 14)) << x;
    }
    // The storage is a plain byte array, so nothing else runs this destructor. It has to wait
    // until the loop has drawn the option for the last time.
    reused->~QStyleOptionSlider();
}

// Group boxes.

TEST(StyleGroupBoxGeometry, LabelAndCheckBoxInTheBoldTitleBand)
{
    // No rectangles in this table: they depend on the fonts of the machine, so the test works them
    // out from font metrics and the style's own pixel metrics.
    struct Case
    {
        const char* name;
        double scale;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction;
        bool checkBox;
    };
    const Case cases[] = {
        {"left", 1, Qt::AlignLeft, Qt::LeftToRight, false},
        {"left with check box", 1, Qt::AlignLeft, Qt::LeftToRight, true},
        {"right with check box at 2", 2, Qt::AlignRight, Qt::LeftToRight, true},
        {"centred at 1.25", 1.25, Qt::AlignHCenter, Qt::LeftToRight, false},
        {"right to left with check box", 1, Qt::AlignLeft, Qt::RightToLeft, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the style, so the folder with the icon is still there while the style is
        // being destroyed. The icon's size of 13 x 13 is what the indicator width is expected to
        // be.
        SkinFolder theme;
        ASSERT_TRUE(theme.add(QStringLiteral("skin/checkbox-normal.svg"), {13, 13}, 0xff00ff00));
        NurvoStyle style;
        theme.apply(style);
        style.setUiScale(c.scale);
        QWidget widget;
        QStyleOptionGroupBox box;
        box.rect = QRect(0, 0, 200, 100);
        box.direction = c.direction;
        box.text = QStringLiteral("Title &text");
        box.textAlignment = c.alignment;
        box.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (c.checkBox)
            box.subControls |= QStyle::SC_GroupBoxCheckBox;

        QFont bold = widget.font();
        // The title is measured in bold although the widget's font is not. With the plain font's
        // metrics the expected width and height could differ from the band's.
        bold.setWeight(QFont::Bold);
        const QFontMetrics metrics(bold);
        const int h = metrics.height();
        // The mnemonic flag keeps the ampersand of "Title &text" from adding width, and the extra
        // space is part of the title's width.
        const int tw = metrics.size(Qt::TextShowMnemonic, box.text + QLatin1Char(' ')).width();
        // 8, 10 and 16 at the three scales used.
        const int margin = int(8 * c.scale);
        const int indicator = style.pixelMetric(QStyle::PM_IndicatorWidth, &box, &widget);
        // The icon is not enlarged with the scale, so this holds at 2 as well. The rectangles
        // below use 13 directly and would be meaningless otherwise.
        ASSERT_EQ(indicator, 13);
        const int checkSize =
            c.checkBox ? indicator + style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &box, &widget) - 1 : 0;
        const int width = tw + checkSize;
        // Right to left swaps the sides: a left aligned title then stands at the right, and a
        // right aligned one would stand at the left. Centring is decided before this value is
        // looked at.
        const bool atRight = (c.alignment == Qt::AlignRight) != (c.direction == Qt::RightToLeft);
        // The centred case shares out what the margins leave. At 1.25 with a title 80 wide that is
        // 10 + (200 - 20 - 80) / 2 = 60.
        const int left = c.alignment == Qt::AlignHCenter ? margin + (200 - 2 * margin - width) / 2
            : atRight                                    ? 200 - margin - width
                                                         : margin;
        const QRect total(left, 0, width, h);
        QRect label = total;
        // Without a check box both parts are expected to be the whole title band, so the question
        // about the check box still gets that rectangle.
        QRect check = total;
        if (c.checkBox) {
            const bool ltr = c.direction == Qt::LeftToRight;
            // Left to right the label starts two pixels before the end of the check box's share;
            // right to left it starts at the band's left edge. Its width is the same in both.
            label = QRect(left + (ltr ? checkSize - 2 : 0), 0, width - checkSize, h);
            // Right to left the box ends one pixel short of the band's right edge. Vertically it
            // is centred with the remainder dropped: in a band 18 high it starts at (18 - 13) / 2
            // = 2.
            check = QRect(ltr ? left : total.right() - indicator, (h - 13) / 2, 13, 13);
        }
        EXPECT_EQ(style.subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, &widget), label);
        EXPECT_EQ(style.subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxCheckBox, &widget), check);
    }
}

}  // namespace StyleComplexTestFile
} // namespace
