// Tool buttons and group boxes of the skinned style: the white glow behind hovered text-only
// buttons (checked against a plain evaluation of its formula), the text that does not move,
// the about button, menu arrows, the common path's colours and the bold group-box title.
#include "style/skinned/NurvoStyle.h"
#include "style/skinned/TextGlow_p.h"
#include "style/themes/StyleIcons.h"

#include "PaintRecorder.h"
#include "RecordingStyle.h"
#include "StyleDrawingSupport.h"
#include "style/Grabs.h"
#include "style/SkinFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <cmath>
#include <random>
#include <vector>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

// The glow's alpha at every pixel, straight from its definition: text pixels have alpha 21 or
// more; every other pixel looks at each pixel of the square of half-size h around it.
std::vector<int> formulaGlow(const QImage& text, int h)
{
    const int width = text.width();
    const int height = text.height();
    // The packed colour has alpha in its top byte, so this one comparison tests alpha alone:
    // 0x14FFFFFF is the largest value with alpha 20, and 0x15000000, the smallest with alpha 21,
    // already passes whatever the colour bits are.
    auto isText = [&](int x, int y) { return quint32(text.pixel(x, y)) > 0x14FFFFFFu; };
    std::vector<int> alpha(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isText(x, y))
                continue;
            // Start value for the minimum, far above any squared distance the search can find (450
            // for the largest radius used here, 15). A pixel with no text in reach keeps it and is
            // dropped by the range test below.
            int g = 1000000;
            for (int dy = -h; dy <= h; ++dy) {
                for (int dx = -h; dx <= h; ++dx) {
                    const int u = x + dx;
                    const int v = y + dy;
                    if (u >= 0 && v >= 0 && u < width && v < height && isText(u, v))
                        g = std::min(g, dx * dx + dy * dy);
                }
            }
            // The search covers a square but the glow is round, so distances from h + 1 on are cut
            // here. With h = 5 the limit is 36: an offset of (4, 4) gives 32 and still glows,
            // while (5, 5) gives 50 and does not. With h = 0 the search sees just the pixel
            // itself, so the whole result stays 0.
            if (g < 1 || g >= (h + 1) * (h + 1))
                continue;
            // t is the distance to the nearest text pixel as a fraction of h + 1, and ring rises
            // from 0 at the letters to 1 at t = 0.5 and falls back to 0. For h = 5 and g = 9, t is
            // 3/6, ring is 1 and alpha 128; for g = 25, t is 5/6, ring is 1/3 and alpha 14.
            const float t = std::sqrt(float(g) / float((h + 1) * (h + 1)));
            const float ring = 1.0f - 2.0f * std::fabs(0.5f - t);
            alpha[size_t(y) * width + x] = qRound(128.0f * ring * ring);
        }
    }
    return alpha;
}

// Compares textGlow with formulaGlow at every pixel of the text image. A size mismatch ends this
// helper early, because the pixel loop relies on both images having the same size; ASSERT returns
// from the helper alone, so the calling test goes on.
void expectGlowOf(const QImage& text, int h)
{
    const QImage glow = textGlow(text, h);
    ASSERT_EQ(glow.size(), text.size());
    const std::vector<int> expected = formulaGlow(text, h);
    int mismatches = 0;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            const QRgb pixel = glow.pixel(x, y);
            const int want = expected[size_t(y) * text.width() + x];
            // The counter is raised only when the alphas differ, since && evaluates its right side
            // last. The first five differences are printed and later ones just counted, which
            // keeps a badly wrong glow from flooding the log; the total is checked at the end.
            if (qAlpha(pixel) != want && ++mismatches <= 5)
                ADD_FAILURE() << "alpha at " << x << "," << y << " is " << qAlpha(pixel) << ", formula " << want;
            // The colour of a fully transparent pixel cannot be seen, so white is required just
            // where the formula gives some alpha.
            if (want > 0) {
                EXPECT_EQ(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)), qRgb(255, 255, 255));
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

QImage transparentImage(QSize size)
{
    // A new QImage has undefined pixels. Without the fill, leftover memory could count as text or
    // as glow.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(0);
    return image;
}

TEST(TextGlow, EqualsTheFormulaOnOnePixel)
{
    // With the dot in the middle of 21 x 21 pixels and a radius of 5, the whole ring from 5 to 15
    // lies inside the image and no edge cuts it.
    QImage text = transparentImage(QSize(21, 21));
    text.setPixel(10, 10, qRgba(0, 0, 0, 255));
    expectGlowOf(text, 5);
    // The values below were worked out by hand, so they pin the result even if the formula in this
    // test and the glow were changed in the same way.
    const QImage glow = textGlow(text, 5);
    EXPECT_EQ(qAlpha(glow.pixel(10, 10)), 0) << "nothing on the letters";
    EXPECT_EQ(qAlpha(glow.pixel(13, 10)), 128) << "strongest at half the radius (3 of 6)";
    EXPECT_EQ(qAlpha(glow.pixel(10, 7)), 128);
    EXPECT_EQ(qAlpha(glow.pixel(16, 10)), 0) << "nothing from h + 1 out";
    // Five pixels out of six: ring is 1/3, and 128 / 9 rounds to 14. This is the last glowing
    // distance on the axis.
    EXPECT_EQ(qAlpha(glow.pixel(15, 10)), qRound(128 * std::pow(1 - 2 * std::fabs(0.5 - 5.0 / 6), 2)));
}

TEST(TextGlow, EqualsTheFormulaOnScatteredPixels)
{
    // Alphas on both sides of the text threshold (21), pixels on the edges, several radii.
    const int alphas[] = {0, 0, 0, 0, 0, 0, 10, 20, 21, 22, 255};
    // The sizes and radii cover radius 0, images smaller than the search square (1 x 1 with radius
    // 3, 1 x 9 with radius 4) and the large radius 15. The seed belongs to the case, so adding or
    // moving a case leaves the pictures of the others as they were.
    struct Case
    {
        QSize size;
        int radius;
        unsigned seed;
    } cases[] = {
        {{40, 30}, 0, 1}, {{40, 30}, 1, 2}, {{40, 30}, 2, 3}, {{57, 23}, 5, 4},
        {{31, 47}, 7, 5}, {{64, 40}, 15, 6}, {{1, 1}, 3, 7},  {{1, 9}, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " radius " << c.radius);
        // The output of mt19937 for a seed is fixed by the C++ standard, and the values are
        // reduced with % instead of a distribution, whose results may differ between libraries. A
        // failure can therefore be repeated anywhere.
        std::mt19937 random(c.seed);
        QImage text = transparentImage(c.size);
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                // One pixel in eight takes an alpha from the list, where six of the eleven entries
                // are 0. About 3 pixels in 88 thus reach the threshold, sparse enough to leave
                // room for rings between them.
                const int alpha = random() % 8 == 0 ? alphas[random() % std::size(alphas)] : 0;
                // Red varies independently of alpha, so a glow that took the colour bits into
                // account would give a different result from the formula.
                text.setPixel(x, y, qRgba(int(random() % 256), 0, 0, alpha));
            }
        }
        expectGlowOf(text, c.radius);
    }
}

TEST(TextGlow, EqualsTheFormulaOnRenderedText)
{
    for (int radius : {2, 5, 15}) {
        SCOPED_TRACE(radius);
        QImage text = transparentImage(QSize(160, 50));
        QPainter painter(&text);
        QFont font = QApplication::font();
        font.setPixelSize(24);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(text.rect(), Qt::AlignCenter, QStringLiteral("Glow & ring"));
        // The painter must be finished before the image is read and handed on.
        painter.end();
        expectGlowOf(text, radius);
    }
}

// Builds the plainest option the tests start from: text only, no icon, no menu feature and just
// the button sub-control. Tests that need an icon or a menu arrow add to it afterwards. The state
// is taken as given, so a disabled button is one whose state lacks State_Enabled.
QStyleOptionToolButton toolButton(QRect rect, QStyle::State state, const QString& text = QStringLiteral("Glow"))
{
    QStyleOptionToolButton tb;
    tb.rect = rect;
    tb.state = state;
    tb.text = text;
    tb.palette = distinctPalette();
    tb.font = QApplication::font();
    tb.fontMetrics = QFontMetrics(tb.font);
    tb.toolButtonStyle = Qt::ToolButtonTextOnly;
    tb.subControls = QStyle::SC_ToolButton;
    tb.features = QStyleOptionToolButton::None;
    return tb;
}

// Both flags are needed for a hover effect; the cases called "disabled hovered" pass
// State_MouseOver by itself.
const QStyle::State kHovered = QStyle::State_Enabled | QStyle::State_MouseOver;

class StyleToolButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The group box measures its check box by the theme's picture.
        skins_.add(QStringLiteral("skin/checkbox-normal.svg"), QSize(13, 13), qRgb(0, 128, 0));
        // The picture has to be added before the folder is applied to the style.
        skins_.apply(style_);
    }
    // The pixmap cache is shared by the whole process, so pictures loaded from this test's skin
    // folder could otherwise be found by a later test.
    void TearDown() override { QPixmapCache::clear(); }

    // Draws one complex control on a recording device and returns the paint operations that
    // reached it. The calls the style makes to itself are collected separately in style_ and add
    // up over several draws, so tests that count them call style_.clear() first.
    QVector<PaintOp> record(const QStyleOptionComplex& option, const QWidget* widget, QStyle::ComplexControl control)
    {
        PaintRecorder device(QSize(400, 200));
        QPainter painter(&device);
        style_.drawComplexControl(control, &option, &painter, widget);
        // Checked after every draw, because the group box sets a clip while it paints its frame,
        // and a clip left on would cut off whatever the widget draws next.
        EXPECT_FALSE(painter.hasClipping()) << "the clip is put back";
        painter.end();
        return device.ops();
    }

    RecordingStyle style_;
    SkinFolder skins_;
};

TEST_F(StyleToolButtonTest, GlowOnlyBehindHoveredTextOnlyButtonsAndTheTextStays)
{
    // glow says whether the white image is drawn, glowLayout whether the text is placed by the
    // layout made for it. Shape "None" with text only selects the layout, also when disabled or
    // not hovered; the image further needs the button to be enabled and under the mouse. Keeping
    // the two apart is what stops the text from jumping on hover.
    struct Case
    {
        const char* name;
        const char* shape;
        QStyle::State state;
        Qt::ToolButtonStyle buttonStyle;
        QSizePolicy::Policy vertical;
        bool glow;
        bool glowLayout;
    } cases[] = {
        {"hovered", "None", kHovered, Qt::ToolButtonTextOnly, QSizePolicy::Fixed, true, true},
        {"not hovered", "None", QStyle::State_Enabled, Qt::ToolButtonTextOnly, QSizePolicy::Fixed, false, true},
        {"disabled hovered", "None", QStyle::State_MouseOver, Qt::ToolButtonTextOnly, QSizePolicy::Fixed, false,
         true},
        {"preferred hovered", "None", kHovered, Qt::ToolButtonTextOnly, QSizePolicy::Preferred, true, true},
        {"preferred", "None", QStyle::State_Enabled, Qt::ToolButtonTextOnly, QSizePolicy::Preferred, false, true},
        {"tool type hovered", "ToolType", kHovered, Qt::ToolButtonTextOnly, QSizePolicy::Fixed, false, false},
        {"beside icon hovered", "None", kHovered, Qt::ToolButtonTextBesideIcon, QSizePolicy::Fixed, false, false},
    };
    const QRect rect(0, 0, 120, 40);
    // Where each layout puts the text, from the first case that uses it.
    QPointF textAt[2][2];
    bool seen[2][2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton button;
        button.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        button.setSizePolicy(QSizePolicy::Fixed, c.vertical);
        QStyleOptionToolButton tb = toolButton(rect, c.state);
        tb.toolButtonStyle = c.buttonStyle;
        const QVector<PaintOp> ops = record(tb, &button, QStyle::CC_ToolButton);
        // The glow reaches the device as a single image over the whole button rectangle, so
        // counting images tells whether it was drawn.
        const QVector<PaintOp> images = opsOfKind(ops, PaintOp::Image);
        ASSERT_EQ(images.size(), c.glow ? 1 : 0);
        if (c.glow) {
            EXPECT_EQ(images.front().rect, QRectF(rect));
        }
        const QVector<PaintOp> texts = opsOfKind(ops, PaintOp::Text);
        ASSERT_EQ(texts.size(), 1);
        const bool preferred = c.vertical == QSizePolicy::Preferred;
        // The other layouts have no glow position to compare; for them it is enough that there is
        // no image and one text.
        if (!c.glowLayout)
            continue;
        // The two size policies use different layouts, so each has its own reference. The hovered
        // case comes first for both, and the cases without a glow are then compared with it.
        if (!seen[preferred][0]) {
            seen[preferred][0] = true;
            textAt[preferred][0] = texts.front().at;
        }
        EXPECT_EQ(texts.front().at, textAt[preferred][0]) << "the glow does not move the text";
    }
    // The glow's layout: e = 5 at scale 1; the preferred-height layout starts e pixels in.
    EXPECT_EQ(textAt[1][0].x(), 5);
}

TEST_F(StyleToolButtonTest, GlowAlphaIsTheFormulaOnTheTextOneRowLower)
{
    struct Case
    {
        double scale;
        QSize size;
        QSizePolicy::Policy vertical;
    } cases[] = {
        {1, {120, 40}, QSizePolicy::Fixed},
        {2, {200, 60}, QSizePolicy::Preferred},
        {3, {300, 90}, QSizePolicy::Fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        style_.setUiScale(c.scale);
        QToolButton button;
        button.setProperty(nurvoShapeProperty, QStringLiteral("None"));
        button.setSizePolicy(QSizePolicy::Fixed, c.vertical);
        QStyleOptionToolButton tb = toolButton(QRect(QPoint(0, 0), c.size), QStyle::State_Enabled);
        // The font grows with the scale, so the proportion of letters to glow radius stays the
        // same in the three cases.
        tb.font.setPixelSize(int(14 * c.scale));
        // Paints on a transparent image, so the alpha found afterwards comes from the button alone
        // and the glow's alpha is not changed by a background.
        auto paintButton = [&](QStyle::State state) {
            QImage image = transparentImage(c.size);
            QPainter painter(&image);
            painter.setFont(tb.font); // as a widget's painter starts
            tb.state = state;
            style_.drawComplexControl(QStyle::CC_ToolButton, &tb, &painter, &button);
            return image;
        };
        // The drawing without hover holds just the letters and serves as the input of the formula.
        const QImage plain = paintButton(QStyle::State_Enabled);
        const QImage glowing = paintButton(kHovered);

        // The glow is computed on the same text one row lower.
        QImage text = transparentImage(c.size);
        // Row 0 stays transparent and the last row of the plain drawing falls out, so the loop can
        // start at 1 without reading above the image.
        for (int y = 1; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x)
                text.setPixel(x, y, plain.pixel(x, y - 1));
        }
        // The radius follows the scale: 5, 10 and 15 pixels for scales 1, 2 and 3, which makes h +
        // 1 equal to 6, 11 and 16.
        const int h = qRound(5 * c.scale);
        const std::vector<int> expected = formulaGlow(text, h);
        int compared = 0;
        int strongest = 0;
        int mismatches = 0;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                if (qAlpha(plain.pixel(x, y)) != 0)
                    continue; // the real text covers the glow here
                const int want = expected[size_t(y) * c.size.width() + x];
                // Taken from the formula and not from the drawing. It shows that the picture holds
                // pixels near the middle of the ring, so the comparison is not just zeros against
                // zeros. At scale 2 the best squared distance is 29 of 121, which gives 123 and
                // not 128.
                strongest = std::max(strongest, want);
                ++compared;
                if (qAlpha(glowing.pixel(x, y)) != want && ++mismatches <= 5)
                    ADD_FAILURE() << "alpha at " << x << "," << y << " is " << qAlpha(glowing.pixel(x, y))
                                  << ", formula " << want;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Guards against a comparison that passes because nearly all pixels were skipped as text.
        EXPECT_GT(compared, c.size.width() * c.size.height() / 2);
        // 128 needs a distance of exactly half the radius, which only an even h + 1 has.
        if ((h + 1) % 2 == 0)
            EXPECT_EQ(strongest, 128);
        else
            EXPECT_GT(strongest, 100);
        Nurvo::Test::keepGrab(glowing, QStringLiteral("toolbutton-glow-scale-%1").arg(c.scale));
    }
}

TEST_F(StyleToolButtonTest, AboutButtonTextIsWhiteAndRaised)
{
    QToolButton button;
    button.setProperty(nurvoShapeProperty, QStringLiteral("AboutButton"));
    const QRect rect(0, 0, 160, 80);
    // The text is raised by 10 pixels times the scale, cut to a whole number: 10, 12 (from 12.5)
    // and 20. The scale 1.25 is there to tell cutting from rounding up.
    for (double scale : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(scale);
        style_.setUiScale(scale);
        const QStyleOptionToolButton tb = toolButton(rect, QStyle::State_Enabled, QStringLiteral("About"));
        const QVector<PaintOp> texts = opsOfKind(record(tb, &button, QStyle::CC_ToolButton), PaintOp::Text);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts.front().pen.color(), QColor(Qt::white));

        // Qt's own layout of the same text in the raised rectangle.
        PaintRecorder device;
        QPainter painter(&device);
        painter.setFont(tb.font);
        // The expected position comes from Qt itself, so the test does not depend on the metrics
        // of the font installed. Raising the bottom edge moves bottom-aligned text by the same
        // amount.
        painter.drawText(rect.adjusted(0, 0, 0, -int(10 * scale)), Qt::AlignHCenter | Qt::AlignBottom, tb.text);
        painter.end();
        ASSERT_EQ(device.ofKind(PaintOp::Text).size(), 1);
        EXPECT_EQ(texts.front().at, device.ofKind(PaintOp::Text).front().at);
    }
}

TEST_F(StyleToolButtonTest, MenuArrows)
{
    // There are two kinds of arrow. A menu part of its own, given by SC_ToolButtonMenu, has the
    // arrow in that part; a button that merely has a menu gets a small one in its corner. Shape
    // "None" draws no corner arrow, so its first case expects nothing although HasMenu is set.
    struct Case
    {
        const char* name;
        const char* shape;
        bool hasMenu;
        bool menuSubControl;
        bool menuActive;
        bool arrow;
    } cases[] = {
        {"none without menu control", "None", true, false, false, false},
        {"none with menu control", "None", true, true, false, true},
        {"none with pressed menu control", "None", true, true, true, true},
        {"tool button", "ToolButton", true, false, false, true},
        {"no menu", "ToolButton", false, false, false, false},
    };
    const QRect rect(0, 0, 40, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton button;
        button.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        QStyleOptionToolButton tb = toolButton(rect, QStyle::State_Enabled, QString());
        // A real icon with the icon-only style keeps these buttons out of the text-only glow
        // layout.
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        tb.icon = QIcon(picture);
        tb.toolButtonStyle = Qt::ToolButtonIconOnly;
        if (c.hasMenu)
            tb.features |= QStyleOptionToolButton::HasMenu;
        if (c.menuSubControl)
            tb.subControls |= QStyle::SC_ToolButtonMenu;
        if (c.menuActive)
            tb.activeSubControls |= QStyle::SC_ToolButtonMenu;
        // Recorded calls add up, so the arrows of the previous case must go before this one is
        // counted.
        style_.clear();
        record(tb, &button, QStyle::CC_ToolButton);
        const QVector<PrimitiveCall> arrows = style_.calls(QStyle::PE_IndicatorArrowDown);
        ASSERT_EQ(arrows.size(), c.arrow ? 1 : 0);
        if (!c.arrow)
            continue;
        if (c.menuSubControl) {
            EXPECT_EQ(arrows.front().rect,
                      style_.subControlRect(QStyle::CC_ToolButton, &tb, QStyle::SC_ToolButtonMenu, &button));
            // The pressed look follows activeSubControls: the arrow is sunken when the menu part
            // is the active one, not merely because the button has such a part.
            EXPECT_EQ(arrows.front().state.testFlag(QStyle::State_Sunken), c.menuActive);
            // Shape "None" with an icon draws no panel of its own; the menu part gets one only
            // when raised, sunken or on.
            EXPECT_EQ(style_.calls(QStyle::PE_PanelButtonTool).size(), c.menuActive ? 1 : 0);
        } else {
            // The corner arrow is a square of side k touching the right and bottom edges.
            // QRect::right() is the last pixel inside, hence the + 1: for a k of 8 in this 40 x 32
            // button the square would be at (32, 24).
            const int k = style_.pixelMetric(QStyle::PM_MenuButtonIndicator, &tb, &button) - 6;
            EXPECT_EQ(arrows.front().rect, QRect(rect.right() + 1 - k, rect.height() - k, k, k));
        }
    }
}

TEST_F(StyleToolButtonTest, CommonPathColours)
{
    // The colours depend on the shape of the button's parent, so each case puts its button in one
    // of these three widgets.
    QWidget topBar;
    topBar.setProperty(nurvoShapeProperty, QStringLiteral("TopBar"));
    QWidget toolBar;
    toolBar.setProperty(nurvoShapeProperty, QStringLiteral("ToolBar"));
    QWidget plainParent;
    const QColor highlighted = distinctPalette().color(QPalette::HighlightedText);
    const QColor buttonText = distinctPalette().color(QPalette::ButtonText);
    const QColor dark = distinctPalette().color(QPalette::Dark);
    // The text is highlighted for an enabled button under the mouse, whatever the parent. The
    // arrow is highlighted in an enabled top bar even without hover, and in a tool bar on hover; a
    // disabled button gets neither.
    struct Case
    {
        const char* name;
        QWidget* parent;
        QStyle::State state;
        QColor text, arrow;
    } cases[] = {
        {"hovered", &plainParent, kHovered, highlighted, dark},
        {"not hovered", &plainParent, QStyle::State_Enabled, buttonText, dark},
        {"disabled hovered", &plainParent, QStyle::State_MouseOver, buttonText, dark},
        {"top bar", &topBar, QStyle::State_Enabled, buttonText, highlighted},
        {"tool bar hovered", &toolBar, kHovered, highlighted, highlighted},
        {"tool bar", &toolBar, QStyle::State_Enabled, buttonText, dark},
        {"disabled top bar", &topBar, QStyle::State_None, buttonText, dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = new QToolButton(c.parent);
        QStyleOptionToolButton tb = toolButton(QRect(0, 0, 80, 30), c.state, QStringLiteral("Common"));
        // Gives the button an arrow, so that one draw shows both colours.
        tb.features |= QStyleOptionToolButton::HasMenu;
        style_.clear();
        record(tb, button, QStyle::CC_ToolButton);
        ASSERT_EQ(style_.itemTexts.size(), 1);
        EXPECT_EQ(style_.itemTexts.front().roleColour, c.text);
        const QVector<PrimitiveCall> arrows = style_.calls(QStyle::PE_IndicatorArrowDown);
        ASSERT_EQ(arrows.size(), 1);
        // The arrow's colour is handed to the primitive through the Dark role of its palette, so
        // that role is what has to be checked.
        EXPECT_EQ(arrows.front().palette.color(QPalette::Dark), c.arrow);
        // The parents outlive the loop, so the button is removed at the end of its case. If an
        // ASSERT returns earlier, the parent deletes it as its child.
        delete button;
    }
}

TEST_F(StyleToolButtonTest, GroupBoxTitleCheckBoxAndClippedFrame)
{
    QGroupBox widget;
    struct Case
    {
        const char* name;
        bool checkable;
        Qt::LayoutDirection direction;
        QColor textColour;
        bool focus;
    } cases[] = {
        {"plain", false, Qt::LeftToRight, QColor(), false},
        {"checkable", true, Qt::LeftToRight, QColor(), true},
        {"checkable right to left", true, Qt::RightToLeft, QColor(), false},
        {"coloured title", false, Qt::LeftToRight, QColor(1, 100, 200), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionGroupBox box;
        box.rect = QRect(0, 0, 200, 100);
        box.text = QStringLiteral("Title");
        box.palette = distinctPalette();
        // State_On is set in all cases, so the check box must take its mark from the state of the
        // group box.
        box.state = QStyle::State_Enabled | QStyle::State_On;
        box.state.setFlag(QStyle::State_HasFocus, c.focus);
        box.direction = c.direction;
        box.textAlignment = Qt::AlignLeft;
        box.textColor = c.textColour;
        box.lineWidth = 1;
        box.fontMetrics = QFontMetrics(widget.font());
        box.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (c.checkable) {
            box.subControls |= QStyle::SC_GroupBoxCheckBox;
        }
        // The rectangles are asked for before clear(), so that nothing recorded while measuring is
        // counted as drawing.
        const QRect label = style_.subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, &widget);
        const QRect check = style_.subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxCheckBox, &widget);
        const QRect frameRect = style_.subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxFrame, &widget);
        style_.clear();
        record(box, &widget, QStyle::CC_GroupBox);

        ASSERT_EQ(style_.itemTexts.size(), 1);
        const ItemTextCall& title = style_.itemTexts.front();
        EXPECT_EQ(title.rect, label);
        // The title is made bold from the widget's own font: the weight changes and the family
        // stays.
        EXPECT_EQ(title.font.weight(), QFont::Bold);
        EXPECT_EQ(title.font.family(), widget.font().family());
        // A valid textColor is drawn with the painter's pen, which requires NoRole; with a palette
        // role the text would take the palette's colour instead. An invalid colour means the usual
        // WindowText.
        EXPECT_EQ(title.role, c.textColour.isValid() ? QPalette::NoRole : QPalette::WindowText);
        if (c.textColour.isValid()) {
            EXPECT_EQ(title.pen, c.textColour);
        }

        const QVector<PrimitiveCall> frames = style_.calls(QStyle::PE_FrameGroupBox);
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames.front().rect, frameRect);
        ASSERT_TRUE(frames.front().clipped);
        const QRegion& clip = frames.front().clip;
        EXPECT_FALSE(clip.intersects(label)) << "the frame is clipped around the label";
        // A point on the bottom edge of the frame must stay inside the clip; otherwise an empty
        // clip, which draws no frame at all, would pass the check above.
        EXPECT_TRUE(clip.contains(QPoint(100, 99)));

        const QVector<PrimitiveCall> boxes = style_.calls(QStyle::PE_IndicatorCheckBox);
        ASSERT_EQ(boxes.size(), c.checkable ? 1 : 0);
        if (c.checkable) {
            EXPECT_EQ(boxes.front().rect, check);
            EXPECT_TRUE(boxes.front().state.testFlag(QStyle::State_On));
            EXPECT_FALSE(clip.intersects(check));
            // The gap reaches 4 pixels past the check box, toward its side.
            const int y = check.center().y();
            // The check box stands left of the title, or right of it in right-to-left layout, so
            // the far side of the gap changes with the direction. For a check box starting at x =
            // 12, pixel 8 would be cut and pixel 7 would show the frame again.
            const int inside = c.direction == Qt::LeftToRight ? check.left() - 4 : check.right() + 4;
            const int outside = c.direction == Qt::LeftToRight ? check.left() - 5 : check.right() + 5;
            EXPECT_FALSE(clip.contains(QPoint(inside, y)));
            EXPECT_TRUE(clip.contains(QPoint(outside, y)));
        } else {
            // Without a check box the gap begins at the label itself, so the pixel just left of it
            // still belongs to the frame.
            EXPECT_TRUE(clip.contains(QPoint(label.left() - 1, label.center().y())));
        }

        const QVector<PrimitiveCall> focus = style_.calls(QStyle::PE_FrameFocusRect);
        ASSERT_EQ(focus.size(), c.focus ? 1 : 0);
        if (c.focus) {
            // The focus rectangle goes around the title, not around the check box.
            EXPECT_EQ(focus.front().rect, label);
        }
    }
}

} // namespace
