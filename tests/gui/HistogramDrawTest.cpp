/*
 * Checks how DrawHistogram paints channel statistics into an image, by reading single pixels and
 * bar heights back. Each test builds its statistics from literal bins, one bin per image column,
 * and draws them into an image prefilled with a colour that no expectation uses. The channel
 * argument either names one channel or, as 17, superimposes the given ones. Expected heights
 * follow from the display maximum: a count at or above it fills the column, and smaller counts are
 * scaled and rounded up.
 */
#include "gui/PostFilter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using Nurvo::DataStorage::Channel;
using Statistic = Nurvo::DataStorage::HistogramData::Statistic;
using Nurvo::GUI::PostFilter::DrawHistogram;

namespace {

const QColor background(0xff, 0xff, 0xff);
// Expected for bars when colouring is off, and also for a channel that has no colour of its own.
const QColor ink(0x10, 0x20, 0x30);

// maxShow is set to -1, yet the scaling test expects MaxShow() to return 84 for its bins, so the
// maximum has to come from the counts and not from this field.
Statistic makeStat(Channel id, std::vector<int> bins)
{
    Statistic s;
    s.SetId(id);
    s.bins = std::move(bins);
    s.maxShow = -1;
    return s;
}

// The red fill differs from the background, the ink and the channel colours, so a pixel that
// DrawHistogram leaves unpainted fails the comparison.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// Rows from the bottom of column x that carry `color`, checking that they are contiguous.
int columnHeight(const QImage& image, int x, QRgb color)
{
    int height = 0;
    // The height test comes first: for a completely filled column it stops the loop before pixel()
    // is asked for row -1.
    while (height < image.height() && image.pixel(x, image.height() - 1 - height) == color)
        ++height;
    // Goes on upwards from the first row of another colour. A full column leaves y at -1 and
    // nothing to check; a stray pixel is reported, but the height is still returned.
    for (int y = image.height() - 1 - height; y >= 0; --y)
        EXPECT_NE(image.pixel(x, y), color) << "column " << x << " row " << y;
    return height;
}

} // namespace

TEST(HistogramDrawTest, NothingToDrawLeavesTheBackground)
{
    struct Case
    {
        const char* what;
        std::vector<Statistic> stats;
        int channel;
    };
    const std::vector<Case> cases = {
        {"empty list", {}, Nurvo::DataStorage::Red},
        {"empty list superimposed", {}, 17},
        {"zero bins", {makeStat(Nurvo::DataStorage::Red, {0, 0, 0, 0})}, Nurvo::DataStorage::Red},
        {"zero bins superimposed", {makeStat(Nurvo::DataStorage::Red, {0, 0, 0, 0})}, 17},
        {"channel absent", {makeStat(Nurvo::DataStorage::Green, {5, 5, 5, 5})}, Nurvo::DataStorage::Red},
    };
    for (const Case& c : cases) {
        QImage image = blank(4, 10);
        DrawHistogram(image, c.stats, c.channel, true, background, ink);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), background.rgba()) << c.what << " at " << x << "," << y;
    }
}

TEST(HistogramDrawTest, SingleChannelBarsScaleToTheDisplayMaximumAndClip)
{
    // Non-zero mean 21, so the display maximum is 4 * 21 = 84, below the spike of 100.
    Statistic s = makeStat(Nurvo::DataStorage::Blue, {2, 2, 2, 2, 2, 2, 2, 84, 16, 100});
    // The counts sum to 214 over ten non-zero bins, a mean of 21.4 cut to 21. The heights expected
    // below rest on this 84, hence the assertion before any drawing.
    ASSERT_EQ(s.MaxShow(), 84);
    struct Case
    {
        bool colored;
        QRgb color;
    };
    for (const Case& c : {Case{true, 0xff2125f6}, Case{false, ink.rgba()}}) {
        QImage image = blank(10, 21);
        // The red statistic stands first and would fill all ten columns, so picking the wrong
        // entry of the list shows at once.
        DrawHistogram(image, {makeStat(Nurvo::DataStorage::Red, std::vector<int>(10, 84)), s}, Nurvo::DataStorage::Blue,
            c.colored, background, ink);
        // A count of 2 gives 21 * 2 / 84 = 0.5, rounded up to one row; 16 gives exactly 4; 100
        // would give 25 and is cut to the 21 rows of the image.
        const int expected[] = {1, 1, 1, 1, 1, 1, 1, 21, 4, 21}; // ceil(21 * count / 84), clipped at 84
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(columnHeight(image, x, c.color), expected[x]) << "column " << x;
        EXPECT_EQ(image.pixel(0, 0), background.rgba());
    }
}

TEST(HistogramDrawTest, SingleChannelColoursFollowTheChannel)
{
    // Indexed by the distance from Red, which relies on Red to Black being seven consecutive
    // channel values in this order.
    const QRgb colors[] = {0xffe22d11, 0xff18ff13, 0xff2125f6, 0xff00aeef, 0xffec008c, 0xfffff200, 0xff000000};
    for (int id = Nurvo::DataStorage::Red; id <= Nurvo::DataStorage::Black; ++id) {
        QImage image = blank(2, 4);
        DrawHistogram(image, {makeStat(Channel(id), {4, 4})}, id, true, background, ink);
        EXPECT_EQ(image.pixel(1, 3), colors[id - Nurvo::DataStorage::Red]) << "channel " << id;
        // Row 0 is the top, so two bins of 4 fill the whole height: the scale is the largest
        // count, 4, and not four times the mean, 16.
        EXPECT_EQ(image.pixel(1, 0), colors[id - Nurvo::DataStorage::Red]) << "channel " << id;
    }
    // Grey has no colour of its own: the given one is used.
    QImage image = blank(2, 4);
    DrawHistogram(image, {makeStat(Nurvo::DataStorage::Gray, {4, 4})}, Nurvo::DataStorage::Gray, true, background, ink);
    EXPECT_EQ(image.pixel(0, 3), ink.rgba());
}

TEST(HistogramDrawTest, SuperimposedChannelsMixByOverlap)
{
    // One column per combination: a channel has a full bar in column x when its bit of x is set.
    auto barBins = [](int bit, int columns) {
        std::vector<int> b(static_cast<size_t>(columns));
        // For x = 5, binary 101, bits 2 and 0 are set, so in the first image red and blue have a
        // bar there and green has none.
        for (int x = 0; x < columns; ++x)
            b[size_t(x)] = (x >> bit) & 1 ? 8 : 0;
        return b;
    };
    // The index adds 4 for red, 2 for green and 1 for blue; in the next table it is 8, 4, 2 and 1
    // for cyan, magenta, yellow and black. Entry 0 stands for no bar and is not compared.
    const QRgb rgbTable[] = {0, 0xff2125f6, 0xff18ff13, 0xff1afaf5, 0xffe22d11, 0xffec18df, 0xffe3f012, 0xff5e715e};
    const QRgb cmykTable[] = {0, 0xff000000, 0xfffff200, 0xff7f7c3f, 0xffec008c, 0xff763b5d, 0xfff52b00, 0xffa34936,
        0xff00aeef, 0xff3b6777, 0xff00f71b, 0xff36a443, 0xff5000ed, 0xff58349e, 0xfff30056, 0xff7a685e};

    QImage rgb = blank(8, 8);
    DrawHistogram(rgb,
        {makeStat(Nurvo::DataStorage::Red, barBins(2, 8)), makeStat(Nurvo::DataStorage::Green, barBins(1, 8)),
            makeStat(Nurvo::DataStorage::Blue, barBins(0, 8))},
        17, true, background, ink);
    EXPECT_EQ(rgb.pixel(0, 7), background.rgba());
    for (int x = 1; x < 8; ++x)
        EXPECT_EQ(rgb.pixel(x, 7), rgbTable[x]) << "red/green/blue index " << x;

    QImage cmyk = blank(16, 8);
    DrawHistogram(cmyk,
        {makeStat(Nurvo::DataStorage::Cyan, barBins(3, 16)), makeStat(Nurvo::DataStorage::Magenta, barBins(2, 16)),
            makeStat(Nurvo::DataStorage::Yellow, barBins(1, 16)), makeStat(Nurvo::DataStorage::Black, barBins(0, 16))},
        17, true, background, ink);
    for (int x = 1; x < 16; ++x)
        EXPECT_EQ(cmyk.pixel(x, 0), cmykTable[x]) << "cyan/magenta/yellow/black index " << x;

    // Both families on one pixel: the second replaces the first; without colours, the given one.
    QImage both = blank(1, 4);
    // Both channels share the maximum of 4, so red fills all four rows and cyan the lower two. The
    // bottom pixel then shows the overlap and the top one red alone.
    DrawHistogram(both, {makeStat(Nurvo::DataStorage::Red, {4}), makeStat(Nurvo::DataStorage::Cyan, {2})}, 17, true,
        background, ink);
    EXPECT_EQ(both.pixel(0, 3), 0xff00aeefu);
    EXPECT_EQ(both.pixel(0, 0), 0xffe22d11u);
    // Drawn over the previous result without refilling, so neither channel colour may survive in
    // the rows checked.
    DrawHistogram(both, {makeStat(Nurvo::DataStorage::Red, {4}), makeStat(Nurvo::DataStorage::Cyan, {2})}, 17, false,
        background, ink);
    EXPECT_EQ(both.pixel(0, 0), ink.rgba());
    EXPECT_EQ(both.pixel(0, 3), ink.rgba());
}

TEST(HistogramDrawTest, UndrawnChannelsCountTowardTheSuperimposedMaximum)
{
    struct Case
    {
        const char* what;
        Channel extra;
        int redHeight;
    };
    // Red 10 in a 10-row image; an alpha or grey statistic of 40 sets the scale to 40.
    for (const Case& c : {Case{"alpha", Nurvo::DataStorage::Alpha, 3}, Case{"grey", Nurvo::DataStorage::Gray, 3},
             Case{"above the extra channels", Nurvo::DataStorage::UserType0, 10}}) {
        QImage image = blank(1, 10);
        DrawHistogram(image, {makeStat(Nurvo::DataStorage::Red, {10}), makeStat(c.extra, {40})}, 17, true, background, ink);
        EXPECT_EQ(columnHeight(image, 0, 0xffe22d11), c.redHeight) << c.what;
    }
}
