// Progress-bar and scroll-bar parts of the skinned style, drawn on images with hand-built
// options and probed pixel by pixel.
#include "style/skinned/StyleBars_p.h"
#include "style/themes/StyleIcons.h"

#include "BarsTestSupport.h"

#include <gtest/gtest.h>

#include <QStyleOptionProgressBar>
#include <QWidget>

#include <vector>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {
namespace StyleBarsTestFile {

// Pixels are compared with this exact value, so the expected sets hold only pixels that the chunk
// covers in full colour.
const QRgb kChunk = QColor(Qt::gray).rgba(); // the chunk colour's default

// Shared builder for the progress tests, which change single fields afterwards. The rectangle
// starts at the origin, so probed image coordinates are also bar coordinates. By Qt's convention a
// minimum and maximum that are both 0 mean a busy bar, while an equal pair such as 7 and 7 is only
// an empty range; the chunk test covers both.
QStyleOptionProgressBar progressOption(QSize size, int minimum, int maximum, int progress)
{
    QStyleOptionProgressBar bar;
    bar.rect = QRect(QPoint(0, 0), size);
    bar.palette = testPalette();
    bar.state = QStyle::State_Enabled;
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.progress = progress;
    bar.orientation = Qt::Horizontal;
    // A long row of wide letters, because the label test looks for glyph pixels in both halves of
    // a 200-pixel bar. A short centred text could miss the 60 bright pixels at one end altogether.
    bar.text = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    bar.textVisible = true;
    return bar;
}

// The chunk as the bar's owner sees it: blocks given as spans along the bar (device columns
// for horizontal bars, device rows for vertical ones) over a span across it.
struct Span
{
    // Both ends are inclusive: {2, 17} is 16 pixels, one full block at scale 1.
    int from;
    int to;
};

// Builds the expected picture as a set of device coordinates, to be compared whole with the pixels
// found in the image. With no blocks the set is empty, which is how the cases without progress say
// that nothing may be drawn.
Pixels chunkPixels(const std::vector<Span>& along, Span across, bool vertical)
{
    Pixels pixels;
    // The spans keep their meaning for both orientations; only the final pair is swapped. A block
    // {82, 97} over {2, 17} gives columns 82 to 97 of a horizontal bar, but rows 82 to 97 of a
    // vertical one.
    for (const Span& block : along)
        for (int a = block.from; a <= block.to; ++a)
            for (int c = across.from; c <= across.to; ++c)
                pixels.insert(vertical ? std::make_pair(c, a) : std::make_pair(a, c));
    return pixels;
}

// At scale 1, half of the 96-pixel track is 48 pixels, columns 2 to 49. Blocks begin every 17
// pixels, at 2, 19 and 36, and the last is cut at 49 instead of running to 51. A reversed bar is
// the exact mirror, column x becoming 99 - x, so {36, 49} turns into {50, 63}: blocks are counted
// from the end where the bar starts to fill, and the cut one is at the moving end.
TEST(StyleProgressBar, ChunkBlocksFollowDirectionOrientationAndBusyStep)
{
    struct Case
    {
        const char* name;
        double scale;
        QSize size;
        int minimum, maximum, progress;
        bool vertical, rightToLeft, inverted;
        // Animation step of a busy bar. At step s the chunk's first column is 2 + s - 82: step 100
        // puts it at 20 and its end at 101, which the image cuts at 99. A course is 96 + 82 = 178
        // steps, so step 260 looks like step 82.
        int step;
        std::vector<Span> blocks;
        Span across;
    };
    // 100 x 20 at scale 1: track 2..97 (length 96), rows 2..17; blocks 16 wide, 1 apart.
    const Case cases[] = {
        {"half", 1, {100, 20}, 0, 100, 50, false, false, false, 0, {{2, 17}, {19, 34}, {36, 49}}, {2, 17}},
        {"half right to left", 1, {100, 20}, 0, 100, 50, false, true, false, 0, {{82, 97}, {65, 80}, {50, 63}}, {2, 17}},
        {"half right to left inverted", 1, {100, 20}, 0, 100, 50, false, true, true, 0,
         {{2, 17}, {19, 34}, {36, 49}}, {2, 17}},
        {"half inverted", 1, {100, 20}, 0, 100, 50, false, false, true, 0, {{82, 97}, {65, 80}, {50, 63}}, {2, 17}},
        {"vertical grows up", 1, {20, 100}, 0, 100, 50, true, false, false, 0, {{82, 97}, {65, 80}, {50, 63}}, {2, 17}},
        {"vertical inverted grows down", 1, {20, 100}, 0, 100, 50, true, false, true, 0,
         {{2, 17}, {19, 34}, {36, 49}}, {2, 17}},
        {"offset range", 1, {100, 20}, -50, 50, 0, false, false, false, 0, {{2, 17}, {19, 34}, {36, 49}}, {2, 17}},
        // Scale 2: margin 3, track length 94, blocks 14 wide, 2 apart; 47 pixels of chunk.
        {"half at scale 2", 2, {100, 20}, 0, 100, 50, false, false, false, 0, {{3, 16}, {19, 32}, {35, 48}}, {3, 16}},
        {"full", 1.25, {40, 20}, 0, 10, 10, false, false, false, 0, {{2, 17}, {19, 34}, {36, 37}}, {2, 17}},
        {"no progress", 1, {100, 20}, 0, 100, -1, false, false, false, 0, {}, {2, 17}},
        {"empty range", 1, {100, 20}, 7, 7, 7, false, false, false, 0, {}, {2, 17}},
        // Busy: the chunk, 82 wide, enters at step 0 (only its last block's end shows, over the
        // margin and border), starts at the track at step 82 and repeats every 96 + 82 steps.
        {"busy step 0", 1, {100, 20}, 0, 0, 0, false, false, false, 0, {{0, 1}}, {2, 17}},
        {"busy step 82", 1, {100, 20}, 0, 0, 0, false, false, false, 82,
         {{2, 17}, {19, 34}, {36, 51}, {53, 68}, {70, 83}}, {2, 17}},
        {"busy step 82 a course later", 1, {100, 20}, 0, 0, 0, false, false, false, 82 + 178,
         {{2, 17}, {19, 34}, {36, 51}, {53, 68}, {70, 83}}, {2, 17}},
        {"busy step 100", 1, {100, 20}, 0, 0, 0, false, false, false, 100,
         {{20, 35}, {37, 52}, {54, 69}, {71, 86}, {88, 99}}, {2, 17}},
        {"busy right to left", 1, {100, 20}, 0, 0, 0, false, true, false, 82,
         {{82, 97}, {65, 80}, {48, 63}, {31, 46}, {16, 29}}, {2, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A style of its own for each case, since the scale is fixed when it is built and decides
        // margin, block width and gap.
        BareStyle<> style(c.scale);
        QStyleOptionProgressBar bar = progressOption(c.size, c.minimum, c.maximum, c.progress);
        bar.orientation = c.vertical ? Qt::Vertical : Qt::Horizontal;
        bar.direction = c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        // Inversion and right-to-left cancel each other out on a horizontal bar, as the case with
        // both set expects the same blocks as the one with neither.
        bar.invertedAppearance = c.inverted;
        const QImage image = paintImage(c.size, [&](QPainter& painter) {
            // Step 0 goes through the style's public entry point, which is expected to start
            // there. Other steps are handed straight to the chunk function, so a busy bar can be
            // checked at an exact position without a running animation or any waiting.
            if (c.step == 0)
                style->drawControl(QStyle::CE_ProgressBarContents, &bar, &painter);
            else
                drawProgressChunk(bar, &painter, c.step, c.scale);
        });
        // Set equality works both ways: a missing chunk pixel fails as well as one too many,
        // including one in the gaps between blocks.
        EXPECT_EQ(pixelsOf(image, kChunk), chunkPixels(c.blocks, c.across, c.vertical));
        // Nothing but the chunk is drawn.
        EXPECT_EQ(pixelsOf(image, kBackground).size() + pixelsOf(image, kChunk).size(),
                  size_t(c.size.width() * c.size.height()));
    }
}

// The two halves expect different things. An option of an older version is still drawn, but
// without its newer fields; an option of another type leaves the image untouched.
TEST(StyleProgressBar, OlderOrForeignOptionsDrawNothing)
{
    BareStyle<> style;
    QStyleOptionProgressBar oldVertical = progressOption({20, 100}, 0, 100, 50);
    oldVertical.version = 1; // orientation is not read below version 2: drawn horizontally
    oldVertical.orientation = Qt::Vertical;
    const QImage old = paintImage({20, 100}, [&](QPainter& painter) {
        style->drawControl(QStyle::CE_ProgressBarContents, &oldVertical, &painter);
    });
    // Read as horizontal, the 20 x 100 bar has a track of columns 2 to 17, 16 long, and half of it
    // is 8 pixels: 2 to 9. The rows fill the full height inside the margins, 2 to 97. Had the
    // orientation been read, the blocks would be stacked in rows instead.
    EXPECT_EQ(pixelsOf(old, kChunk), chunkPixels({{2, 9}}, {2, 97}, false));

    // A base-class option has no progress fields. The style has to check the option's type before
    // reading it as a progress bar, or it would read past the end of this object.
    QStyleOption plain;
    plain.rect = QRect(0, 0, 100, 20);
    plain.palette = testPalette();
    for (const QStyle::ControlElement element :
         {QStyle::CE_ProgressBarGroove, QStyle::CE_ProgressBarContents, QStyle::CE_ProgressBarLabel}) {
        const QImage image =
            paintImage({100, 20}, [&](QPainter& painter) { style->drawControl(element, &plain, &painter); });
        // All 100 x 20 pixels are still background, for the groove and label as well as for the
        // contents.
        EXPECT_EQ(pixelsOf(image, kBackground).size(), 2000u) << element;
    }
}

// The two expected sets together cover the whole 30 x 12 image, 80 edge pixels and 280 inside, so
// a pixel of any third colour fails the test too.
TEST(StyleProgressBar, GrooveIsOutlinedOnItsEdgesAndFilled)
{
    BareStyle<> style;
    const QStyleOptionProgressBar bar = progressOption({30, 12}, 0, 100, 50);
    const QImage image = paintImage({30, 12}, [&](QPainter& painter) {
        style->drawControl(QStyle::CE_ProgressBarGroove, &bar, &painter);
    });
    // The outline is a blend and not a plain palette colour, so the expected value is computed
    // with the same helper and rounds the same way.
    const QRgb border = mixColors(QColor(rgbOf(QPalette::Midlight)), QColor(rgbOf(QPalette::Window)), 75).rgba();
    Pixels edges = rectPixels(QRect(0, 0, 30, 12));
    const Pixels inside = rectPixels(QRect(1, 1, 28, 10));
    // Taking the inside away from the full rectangle leaves a ring one pixel wide, corners
    // included.
    for (const auto& p : inside)
        edges.erase(p);
    EXPECT_EQ(pixelsOf(image, border), edges);
    EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::Button)), inside);
}

TEST(StyleProgressBar, LabelShowsBrightTextOverTheFilledPart)
{
    // Start is the left or top end and End the right or bottom one, whatever the reading
    // direction. A vertical bar that fills upwards is therefore End.
    enum Bright { Start, End, All, None };
    struct Case
    {
        const char* name;
        // The last flag makes no difference to which end is bright: both upright cases without
        // inversion expect the bottom. Only the inverted flag moves the bright part of a vertical
        // bar to the top.
        bool vertical, rightToLeft, inverted, bottomToTop;
        int progress;
        Bright bright; // where BrightText shows, along the device axis
    };
    // 30 % of 200 pixels: the bright part is 60 pixels at one end.
    const Case cases[] = {
        {"left to right", false, false, false, false, 30, Start},
        {"right to left", false, true, false, false, 30, End},
        {"inverted", false, false, true, false, 30, End},
        {"right to left inverted", false, true, true, false, 30, Start},
        {"vertical top to bottom", true, false, false, false, 30, End},
        {"vertical bottom to top", true, false, false, true, 30, End},
        {"vertical inverted", true, false, true, false, 30, Start},
        {"beyond the maximum", false, false, false, false, 150, All},
        {"no progress", false, false, false, false, -1, None},
    };
    const QRgb text = rgbOf(QPalette::Text);
    const QRgb bright = rgbOf(QPalette::BrightText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareStyle<> style;
        // The bar is 200 long in both orientations, so the limits 60, 100 and 140 below hold for
        // either axis.
        const QSize size = c.vertical ? QSize(24, 200) : QSize(200, 24);
        QStyleOptionProgressBar bar = progressOption(size, 0, 100, c.progress);
        bar.orientation = c.vertical ? Qt::Vertical : Qt::Horizontal;
        bar.direction = c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        bar.invertedAppearance = c.inverted;
        bar.bottomToTop = c.bottomToTop;
        const QImage image = paintImage(size, [&](QPainter& painter) {
            style->drawControl(QStyle::CE_ProgressBarLabel, &bar, &painter);
        });
        // Indexed by the result of a comparison: true, an offset below 100, counts in [1], and the
        // far half counts in [0]. The counts depend on the font, so they are only tested against
        // zero.
        int brightIn[2] = {0, 0};
        int textIn[2] = {0, 0};
        for (const auto& [x, y] : pixelsOf(image, bright))
            ++brightIn[(c.vertical ? y : x) < 100];
        for (const auto& [x, y] : pixelsOf(image, text))
            ++textIn[(c.vertical ? y : x) < 100];
        // [1]: the start half; the bright part is at most 60 pixels, so it lies in one half.
        switch (c.bright) {
        // Plain text is required only in the far half. Its presence between 60 and 99 of the near
        // half is possible too, but depends on where the glyphs fall.
        case Start:
            EXPECT_GT(brightIn[1], 0);
            EXPECT_EQ(brightIn[0], 0);
            EXPECT_GT(textIn[0], 0);
            break;
        case End:
            EXPECT_GT(brightIn[0], 0);
            EXPECT_EQ(brightIn[1], 0);
            EXPECT_GT(textIn[1], 0);
            break;
        // Progress of 150 out of 100 counts as a full bar: no glyph pixel may keep the plain text
        // colour.
        case All:
            EXPECT_GT(brightIn[0] + brightIn[1], 0);
            EXPECT_EQ(textIn[0] + textIn[1], 0);
            break;
        // Without progress the label is still drawn, entirely in the plain text colour.
        case None:
            EXPECT_GT(textIn[0] + textIn[1], 0);
            EXPECT_EQ(brightIn[0] + brightIn[1], 0);
            break;
        }
        // The bright pixels stop at 30 % of the bar.
        for (const auto& [x, y] : pixelsOf(image, bright)) {
            // This is tighter than the check by halves, which would let the bright part reach up
            // to the middle. At the far end the limit is 200 - 60 = 140.
            const int along = c.vertical ? y : x;
            if (c.bright == Start) {
                EXPECT_LT(along, 60);
            } else if (c.bright == End) {
                EXPECT_GE(along, 140);
            }
        }
    }
}

// The option still has a text and asks for it to be shown, so it is the busy range 0 to 0 alone
// that keeps the image empty.
TEST(StyleProgressBar, BusyBarHasNoLabel)
{
    BareStyle<> style;
    const QStyleOptionProgressBar bar = progressOption({200, 24}, 0, 0, 0);
    const QImage image = paintImage({200, 24}, [&](QPainter& painter) {
        style->drawControl(QStyle::CE_ProgressBarLabel, &bar, &painter);
    });
    EXPECT_EQ(pixelsOf(image, kBackground).size(), 200u * 24u);
}

TEST(StyleProgressBar, LowOrRunawayBarsEndTheirBlockLoop)
{
    // A bar lower than its margins has no track; progress far beyond the maximum has a chunk
    // billions of pixels long. Both finish at once and draw nothing outside the bar.
    BareStyle<> style;
    // With a margin of 2 on both sides, a height of 3 leaves 3 - 4 = -1 rows for the track.
    const QStyleOptionProgressBar low = progressOption({50, 3}, 0, 100, 50);
    // The track is 46 pixels long and the range is 1, so the chunk's length would be 46 times
    // INT_MAX, about 99 billion, far beyond what an int holds. A loop that followed the chunk to
    // its end, 17 pixels at a time, would take nearly 6 billion rounds.
    const QStyleOptionProgressBar runaway = progressOption({50, 20}, 0, 1, INT_MAX);
    for (const QStyleOptionProgressBar* bar : {&low, &runaway}) {
        // The image is 10 columns wider than the bars, so a block that ran past the bar's right
        // edge would leave pixels in columns 50 to 59.
        const QImage image = paintImage({60, 20}, [&](QPainter& painter) {
            style->drawControl(QStyle::CE_ProgressBarContents, bar, &painter);
        });
        for (const auto& [x, y] : pixelsOf(image, kChunk))
            EXPECT_LT(x, 50);
    }
}

// Scroll bars.

TEST(StyleScrollBar, LineButtonArrowsBySizeScaleAndDirection)
{
    struct Case
    {
        const char* shape;
        double scale;
        Qt::Orientation orientation;
        QStyle::ControlElement element;
        Qt::LayoutDirection direction;
        int extent;  // the button's square side
        int forward; // -1 toward the start (left or up), 1 toward the end
        // Distance in pixels from the button's centre to the arrow's tip; the next field is the
        // number of pixel lines from the tip to the base. Each line is two pixels longer than the
        // one before, so 4 lines end in a base of 7.
        int offset;
        int lines;
    };
    const Case cases[] = {
        {"", 1, Qt::Horizontal, QStyle::CE_ScrollBarSubLine, Qt::LeftToRight, 15, -1, 2, 4},
        {"", 1, Qt::Horizontal, QStyle::CE_ScrollBarAddLine, Qt::LeftToRight, 15, 1, 2, 4},
        {"", 1, Qt::Horizontal, QStyle::CE_ScrollBarSubLine, Qt::RightToLeft, 15, 1, 2, 4},
        {"", 1, Qt::Horizontal, QStyle::CE_ScrollBarAddLine, Qt::RightToLeft, 15, -1, 2, 4},
        {"", 1, Qt::Vertical, QStyle::CE_ScrollBarSubLine, Qt::LeftToRight, 15, -1, 2, 4},
        {"", 1, Qt::Vertical, QStyle::CE_ScrollBarAddLine, Qt::LeftToRight, 15, 1, 2, 4},
        {"ScrollMini", 1, Qt::Horizontal, QStyle::CE_ScrollBarSubLine, Qt::LeftToRight, 7, -1, 1, 2},
        {"ScrollMidi", 1, Qt::Vertical, QStyle::CE_ScrollBarAddLine, Qt::LeftToRight, 11, 1, 2, 3},
        {"", 1.25, Qt::Vertical, QStyle::CE_ScrollBarAddLine, Qt::LeftToRight, 17, 1, 2, 5},
        {"", 2, Qt::Vertical, QStyle::CE_ScrollBarSubLine, Qt::LeftToRight, 29, -1, 4, 8},
        {"ScrollMini", 2, Qt::Horizontal, QStyle::CE_ScrollBarAddLine, Qt::LeftToRight, 13, 1, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " scale " << c.scale << " element " << c.element
                                        << " vertical " << (c.orientation == Qt::Vertical) << " rtl "
                                        << (c.direction == Qt::RightToLeft));
        BareStyle<> style(c.scale);
        QWidget widget;
        // The shape reaches the style as a property of the widget passed to drawControl, so the
        // widget has to go along with the option for the smaller arrows to appear.
        widget.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        // The button is moved off the origin, with free space on every side of it. An arrow placed
        // from the image's corner instead of from the option's rectangle would miss the model by 3
        // columns and 4 rows.
        QStyleOptionSlider bar = sliderOption(QRect(3, 4, c.extent, c.extent), c.orientation);
        bar.direction = c.direction;
        const QImage image = paintImage({c.extent + 8, c.extent + 8}, [&](QPainter& painter) {
            style->drawControl(c.element, &bar, &painter, &widget);
        });
        // All extents in the table are odd, so the centre is one exact pixel. For 15 it is (10,
        // 11), and a left arrow with offset 2 has its tip at column 8.
        const QPoint centre = bar.rect.center();
        EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::BrightText)),
                  arrowModel(centre, c.orientation == Qt::Horizontal, c.forward, c.offset, c.lines));
    }

    // The default arrow at scale 1 read off the image: 4 lines, a 7-pixel base, its tip 2
    // pixels left of the centre.
    BareStyle<> style;
    // Checks the arrow against plain numbers, independently of the model used above. The centre is
    // (7, 7), the tip lies at column 5 and the base at column 8 over rows 4 to 10, which gives the
    // box (5, 4, 4, 7).
    const QStyleOptionSlider bar = sliderOption(QRect(0, 0, 15, 15), Qt::Horizontal);
    const QImage image = paintImage({15, 15}, [&](QPainter& painter) {
        style->drawControl(QStyle::CE_ScrollBarSubLine, &bar, &painter);
    });
    QRect box;
    // Uniting with a null rectangle yields the other one, so the box starts out as the first pixel
    // and grows to enclose the rest.
    for (const auto& [x, y] : pixelsOf(image, rgbOf(QPalette::BrightText)))
        box |= QRect(x, y, 1, 1);
    EXPECT_EQ(box, QRect(5, 4, 4, 7));
}

// Hovering lightens the arrow to 110, and to 120 when the button is also pressed or on. Without
// the enabled state, hover and press leave the colour as it is.
TEST(StyleScrollBar, LineButtonArrowColourFollowsHoverOnlyWhenEnabled)
{
    struct Case
    {
        QStyle::State state;
        QRgb arrow;
    };
    // The expected shades are told apart only if this colour has room to be lightened; pure white,
    // for example, would stay the same at 110 and 120.
    const QColor bright = QColor(rgbOf(QPalette::BrightText));
    const Case cases[] = {
        {QStyle::State_Enabled, bright.rgba()},
        {QStyle::State_Enabled | QStyle::State_MouseOver, bright.lighter(110).rgba()},
        {QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken, bright.lighter(120).rgba()},
        {QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_On, bright.lighter(120).rgba()},
        {QStyle::State_MouseOver, bright.rgba()},
        {QStyle::State_MouseOver | QStyle::State_Sunken, bright.rgba()},
    };
    BareStyle<> style;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        QStyleOptionSlider bar = sliderOption(QRect(0, 0, 15, 15), Qt::Vertical);
        bar.state = c.state;
        const QImage image = paintImage({15, 15}, [&](QPainter& painter) {
            style->drawControl(QStyle::CE_ScrollBarAddLine, &bar, &painter);
        });
        EXPECT_EQ(image.pixel(7, 9), c.arrow); // the tip, 2 below the centre
    }
}

// In the ScrollOver shape the outline moves one pixel inwards and a light line takes the outermost
// place, so both of the last two columns have to be probed. The same holds for the last two rows
// of a vertical bar.
TEST(StyleScrollBar, ScrollOverTrailingButtonHasALightLastColumn)
{
    struct Case
    {
        const char* shape;
        Qt::Orientation orientation;
        QRgb last;   // the last column (row) of the button
        QRgb before; // the one before it
    };
    const QRgb light = rgbOf(QPalette::Light);
    const QRgb outline = rgbOf(QPalette::Midlight);
    const QRgb fill = rgbOf(QPalette::Window);
    const Case cases[] = {
        {"ScrollOver", Qt::Horizontal, light, outline},
        {"", Qt::Horizontal, outline, fill},
        {"ScrollOver", Qt::Vertical, light, outline},
        {"", Qt::Vertical, outline, fill},
    };
    BareStyle<> style;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " vertical " << (c.orientation == Qt::Vertical));
        QWidget widget;
        widget.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        const bool horizontal = c.orientation == Qt::Horizontal;
        // One pixel longer along the bar than across it. The last two positions along it are 14
        // and 15 in either orientation, and the long sides lie at 0 and 14 across.
        const QRect button = horizontal ? QRect(0, 0, 16, 15) : QRect(0, 0, 15, 16);
        const QStyleOptionSlider bar = sliderOption(button, c.orientation);
        const QImage image = paintImage(button.size(), [&](QPainter& painter) {
            style->drawControl(QStyle::CE_ScrollBarAddLine, &bar, &painter, &widget);
        });
        // Probed beside the arrow, in the middle of the side.
        const auto at = [&](int along, int across) {
            // Swaps the coordinates for a vertical bar, so a single set of probes serves both
            // orientations.
            return horizontal ? image.pixel(along, across) : image.pixel(across, along);
        };
        // The arrow spans 4 to 10 across the button, so probes at 2 stay clear of it and see only
        // outline or fill.
        EXPECT_EQ(at(15, 2), c.last);
        EXPECT_EQ(at(14, 2), c.before);
        EXPECT_EQ(at(0, 2), fill);       // the leading side stays open
        EXPECT_EQ(at(5, 0), outline);    // the long sides are drawn
        EXPECT_EQ(at(5, 14), outline);
    }
}

// The outline leaves the outermost row free at top and bottom, so a 15-pixel-high slider is drawn
// 13 high. The shape changes only the length of the grip lines here: rows 4 to 10 by default, 3 to
// 11 for ScrollMidi and 2 to 12 for ScrollMini.
TEST(StyleScrollBar, SliderOutlineFillAndGrip)
{
    struct Case
    {
        const char* shape;
        // Unlike the arrows of the line buttons, the slider's fill follows hover even without the
        // enabled state.
        QStyle::State state;
        QRgb fill;
        int inset; // rows of the inside the grip lines leave free at each end
    };
    const QColor button = QColor(rgbOf(QPalette::Button));
    const Case cases[] = {
        {"", QStyle::State_Enabled, button.rgba(), 2},
        {"ScrollMidi", QStyle::State_Enabled, button.rgba(), 1},
        {"ScrollMini", QStyle::State_Enabled, button.rgba(), 0},
        {"", QStyle::State_Enabled | QStyle::State_MouseOver, button.lighter(110).rgba(), 2},
        {"", QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken, button.lighter(120).rgba(), 2},
        // A hovered disabled slider is lightened all the same.
        {"", QStyle::State_MouseOver, button.lighter(110).rgba(), 2},
    };
    BareStyle<> style;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " state " << int(c.state));
        QWidget widget;
        widget.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        QStyleOptionSlider bar = sliderOption(QRect(0, 0, 40, 15), Qt::Horizontal);
        // The assignment replaces the whole state, so the horizontal flag has to be joined to the
        // case's own flags.
        bar.state = c.state | QStyle::State_Horizontal;
        const QImage image = paintImage({40, 15}, [&](QPainter& painter) {
            style->drawControl(QStyle::CE_ScrollBarSlider, &bar, &painter, &widget);
        });
        // Outline on columns 0 and 39 and rows 1 and 13; inside rows 2..12.
        Pixels outline = rectPixels(QRect(0, 1, 40, 13));
        for (const auto& p : rectPixels(QRect(1, 2, 38, 11)))
            outline.erase(p);
        EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::Mid)), outline);
        Pixels grip;
        // Three lines with a free column between them. The exact comparison below also fails if a
        // line touches or crosses the outline's rows.
        for (const int x : {18, 20, 22})
            for (int y = 2 + c.inset; y <= 12 - c.inset; ++y)
                grip.insert({x, y});
        EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::Midlight)), grip);
        // Column 5 is inside the outline and well left of the grip, so this pixel shows the fill
        // alone.
        EXPECT_EQ(image.pixel(5, 7), c.fill);
        EXPECT_EQ(image.pixel(5, 0), kBackground);
        EXPECT_EQ(image.pixel(5, 14), kBackground);
    }

    // An inverted slider rectangle draws nothing.
    QStyleOptionSlider bar = sliderOption(QRect(QPoint(20, 0), QPoint(10, 14)), Qt::Horizontal);
    // The right edge at 10 lies left of the left edge at 20, which makes the width -9. Such a
    // rectangle must not be normalised and painted, nor leave stray outline or grip lines.
    const QImage image = paintImage({40, 15}, [&](QPainter& painter) {
        style->drawControl(QStyle::CE_ScrollBarSlider, &bar, &painter);
    });
    EXPECT_EQ(pixelsOf(image, kBackground).size(), 600u);
}

// The short ends stay open: the outline colour may appear only on the two long sides, and the
// window colour has to reach both ends between them.
TEST(StyleScrollBar, PageAreasDrawOnlyTheirLongSides)
{
    BareStyle<> style;
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        SCOPED_TRACE(orientation);
        const bool horizontal = orientation == Qt::Horizontal;
        const QRect page = horizontal ? QRect(0, 0, 30, 15) : QRect(0, 0, 15, 30);
        const QStyleOptionSlider bar = sliderOption(page, orientation);
        const QImage image = paintImage(page.size(), [&](QPainter& painter) {
            style->drawControl(QStyle::CE_ScrollBarSubPage, &bar, &painter);
        });
        // Two lines of 30 pixels, at 0 and 14 across. With the 30 x 13 pixels of fill they make up
        // all 450 pixels of the image, so no other colour can be present.
        Pixels sides;
        for (int a = 0; a < 30; ++a)
            for (const int across : {0, 14})
                sides.insert(horizontal ? std::make_pair(a, across) : std::make_pair(across, a));
        EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::Midlight)), sides);
        EXPECT_EQ(pixelsOf(image, rgbOf(QPalette::Window)).size(), 30u * 13u);
    }
}

}  // namespace StyleBarsTestFile
} // namespace
