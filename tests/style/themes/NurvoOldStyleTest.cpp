/*
 * Checks that NurvoOldStyle measures and draws horizontal sliders from five small pictures and
 * falls back on the Fusion style beneath it for other measures. The fixture writes the pictures in
 * flat colours to a temporary folder and points the style's ResourcePath there, so a test can find
 * each slider part in a grab by its exact colour. Expected sizes come from the pictures or from
 * the base style. Pictures are cached for the whole process under names without their folder, so
 * the cache has to be emptied before and after each test.
 */
#include "style/themes/MidStyle.h"
#include "style/themes/NurvoOldStyle.h"

#include "style/Grabs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <utility>


using Nurvo::Style::MidStyle;
using Nurvo::Style::NurvoOldStyle;

namespace {

// The five slider pictures, written by the test in colours that nothing else draws, so that
// each part can be found in a grab.
struct Picture
{
    // Path below the ResourcePath folder, and at the same time the key in QPixmapCache.
    const char* name;
    QSize size;
    QRgb colour;
};
// The sizes differ by part and return as plain numbers in the tests: the groove is 6 high, the
// caps are 3 wide and the handle is 11 x 20.
const Picture kFilled{"skin/slider_blue_brush.png", {4, 6}, qRgb(0, 0, 255)};
const Picture kEmpty{"skin/slider_grey_brush.png", {4, 6}, qRgb(90, 90, 90)};
const Picture kLeft{"skin/slider_left_brush.png", {3, 6}, qRgb(0, 200, 0)};
const Picture kRight{"skin/slider_right_brush.png", {3, 6}, qRgb(200, 0, 200)};
const Picture kHandle{"skin/slider_brush.png", {11, 20}, qRgb(220, 0, 0)};
const Picture kPictures[] = {kFilled, kEmpty, kLeft, kRight, kHandle};

class Slider : public QSlider
{
public:
    using QSlider::QSlider;
    // Makes the protected initStyleOption available, so a test can ask for sub-control rectangles
    // with the same option the widget paints with.
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }
};

class NurvoOldStyleTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The first skinned style of the process registers the bundle with ":/OldStyle/".
        MidStyle registersTheBundle;
    }

    void SetUp() override
    {
        // A picture cached by an earlier test would be found by its bare name and hide the file
        // written here.
        QPixmapCache::clear();
        // The picture names contain the subfolder "skin", and saving an image does not create
        // folders.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("skin")));
        for (const Picture& picture : kPictures) {
            // Opaque pixels saved as PNG, which loses nothing, come back with exactly the same
            // colour; the grabs are searched by equality.
            QImage image(picture.size, QImage::Format_RGB32);
            image.fill(picture.colour);
            ASSERT_TRUE(image.save(folder.filePath(QLatin1String(picture.name))));
        }
        style.setProperty("ResourcePath", folder.path() + QLatin1Char('/'));
    }

    void TearDown() override
    {
        QPixmapCache::clear();
        // One test installs a style with scale 2 for the whole application. Setting a new one
        // deletes it and gives the next test a neutral start.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    // What the style beneath answers by itself. Tests use it where NurvoOldStyle is expected to
    // pass the question on, so no Fusion number is written down here.
    int baseMetric(QStyle::PixelMetric metric, const QStyleOption* option) const
    {
        return style.baseStyle()->pixelMetric(metric, option);
    }

    static QStyleOptionSlider sliderOption(Qt::Orientation orientation, QRect rect,
                                           QSlider::TickPosition ticks = QSlider::NoTicks)
    {
        QStyleOptionSlider option;
        option.orientation = orientation;
        option.rect = rect;
        option.tickPosition = ticks;
        // The maximum of a new option is 0, which leaves no range for the handle to move in.
        option.maximum = 100;
        return option;
    }

    // Declared before the style, so it is destroyed after it and the files exist as long as the
    // style does.
    QTemporaryDir folder;
    NurvoOldStyle style;
};

TEST_F(NurvoOldStyleTest, FusionUnderneathAndItsOwnFolder)
{
    // The fixture's style already points at the temporary folder, so the defaults can be seen only
    // on a new object.
    NurvoOldStyle fresh;
    EXPECT_EQ(fresh.objectName(), QStringLiteral("NurvoOldStyle"));
    EXPECT_EQ(fresh.property("ResourcePath").toString(), QStringLiteral(":/OldStyle/"));
    EXPECT_EQ(fresh.prefix(), QStringLiteral(":/OldStyle/"));
    // The class has no Q_OBJECT of its own, so its meta-object is that of QProxyStyle. Code that
    // looks for the style by class name or qobject_cast would not find it; the object name checked
    // above identifies it.
    EXPECT_STREQ(fresh.metaObject()->className(), "QProxyStyle");
    EXPECT_STREQ(fresh.baseStyle()->metaObject()->className(), "QFusionStyle");
    // Its pictures are in the style bundle.
    for (const Picture& picture : kPictures) {
        // SetUp emptied the cache and nothing in this test loads from the temporary folder, so
        // these pictures come from the bundle.
        QPixmap pixmap;
        EXPECT_TRUE(fresh.getPixmap(picture.name, pixmap)) << picture.name;
    }
    // With this hint a left click on the groove moves the handle straight to that place instead of
    // by a page.
    EXPECT_EQ(fresh.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
}

TEST_F(NurvoOldStyleTest, SliderMetricsFollowThePictures)
{
    const QStyleOptionSlider horizontal = sliderOption(Qt::Horizontal, QRect(0, 0, 100, 20));
    const QStyleOptionSlider vertical = sliderOption(Qt::Vertical, QRect(0, 0, 20, 80));
    // One pixel narrower than the handle: the space computed is -1, which is left to Fusion
    // (which measures the handle through this style too).
    const QStyleOptionSlider narrow = sliderOption(Qt::Horizontal, QRect(0, 0, 10, 20));
    struct Case
    {
        const char* what;
        QStyle::PixelMetric metric;
        const QStyleOption* option;
        int expected;
    };
    // The space is the slider's length minus the handle's width in both directions, 89 and 69
    // here. A question without a slider option gives 0 for the tick offset and the space, while
    // the control thickness needs no option.
    const Case cases[] = {
        {"thickness: handle height", QStyle::PM_SliderThickness, &horizontal, 20},
        {"control thickness: groove picture height", QStyle::PM_SliderControlThickness, nullptr, 6},
        {"length: handle width", QStyle::PM_SliderLength, &horizontal, 11},
        {"tick offset with a slider option", QStyle::PM_SliderTickmarkOffset, &horizontal,
         baseMetric(QStyle::PM_SliderTickmarkOffset, &horizontal)},
        {"tick offset without", QStyle::PM_SliderTickmarkOffset, nullptr, 0},
        {"space, horizontal", QStyle::PM_SliderSpaceAvailable, &horizontal, 100 - 11},
        {"space, vertical", QStyle::PM_SliderSpaceAvailable, &vertical, 80 - 11},
        {"space of -1", QStyle::PM_SliderSpaceAvailable, &narrow, baseMetric(QStyle::PM_SliderSpaceAvailable, &narrow)},
        {"space without a slider option", QStyle::PM_SliderSpaceAvailable, nullptr, 0},
        {"anything else", QStyle::PM_ButtonMargin, nullptr, baseMetric(QStyle::PM_ButtonMargin, nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(style.pixelMetric(c.metric, c.option), c.expected);
    }

    // Missing pictures measure 0.
    style.setProperty("ResourcePath", QStringLiteral("/nonexistent/"));
    // The handle was measured as 20 just before, so a 0 shows that sizes from the previous folder
    // do not linger after the property changes. The space is then 100 - 0.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderThickness, &horizontal), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderSpaceAvailable, &horizontal), 100);
}

TEST_F(NurvoOldStyleTest, SliderContentsSizeAddsTheBaseTickOffsets)
{
    struct Case
    {
        Qt::Orientation orientation;
        QSlider::TickPosition ticks;
        // How many tick offsets are added to the thickness: one for each side that has ticks.
        int offsets;
    };
    const Case cases[] = {
        {Qt::Horizontal, QSlider::NoTicks, 0},
        {Qt::Horizontal, QSlider::TicksAbove, 1},
        {Qt::Horizontal, QSlider::TicksBothSides, 2},
        {Qt::Vertical, QSlider::TicksBelow, 1},
        {Qt::Vertical, QSlider::TicksBothSides, 2},
    };
    const QSize contents(84, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " ticks " << c.ticks);
        const QStyleOptionSlider option = sliderOption(c.orientation, QRect(0, 0, 100, 100), c.ticks);
        // 20 is the handle's height, used as the thickness for vertical sliders too.
        const int thickness = 20 + c.offsets * baseMetric(QStyle::PM_SliderTickmarkOffset, &option);
        // Just the size across the slider is replaced; the one along it stays as in the contents,
        // 84 wide when horizontal and 33 high when vertical.
        const QSize expected = c.orientation == Qt::Horizontal ? QSize(84, thickness) : QSize(thickness, 33);
        EXPECT_EQ(style.sizeFromContents(QStyle::CT_Slider, &option, contents), expected);
    }
    // An option that is not a slider option says nothing about direction or ticks, so the contents
    // come back unchanged.
    const QStyleOption plain;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_Slider, &plain, contents), contents);

    // A real slider with ticks on both sides.
    Slider slider(Qt::Horizontal);
    slider.setStyle(&style);
    slider.setTickPosition(QSlider::TicksBothSides);
    const QStyleOptionSlider option = slider.option();
    EXPECT_EQ(slider.sizeHint().height(), 20 + 2 * baseMetric(QStyle::PM_SliderTickmarkOffset, &option));
}

TEST_F(NurvoOldStyleTest, PicturesAreUnscaledAndCachedUnderTheirBareNames)
{
    // The application's style is set to scale 2 to show that it has no effect on these pictures.
    // QApplication takes ownership of it, so it is not deleted here.
    auto* scaled = new MidStyle;
    scaled->setUiScale(2);
    QApplication::setStyle(scaled);

    QPixmap handle;
    ASSERT_TRUE(style.getPixmap(kHandle.name, handle));
    EXPECT_EQ(handle.size(), kHandle.size);
    QPixmap cached;
    ASSERT_TRUE(QPixmapCache::find(QLatin1String(kHandle.name), &cached));
    // Equal cache keys mean that both pixmaps share the same data, not just the same size.
    EXPECT_EQ(cached.cacheKey(), handle.cacheKey());

    // Once cached, the cache answers.
    QPixmap planted(5, 5);
    QPixmapCache::insert(QLatin1String(kHandle.name), planted);
    QPixmap again;
    ASSERT_TRUE(style.getPixmap(kHandle.name, again));
    EXPECT_EQ(again.cacheKey(), planted.cacheKey());

    QPixmap missing;
    EXPECT_FALSE(style.getPixmap("skin/nothing.png", missing));
    EXPECT_TRUE(missing.isNull());
}

// Where a grab shows which picture.
class Grab
{
public:
    explicit Grab(QImage image) : image_(std::move(image)) {}
    bool is(int x, int y, const Picture& picture) const { return image_.pixel(x, y) == picture.colour; }
    // Every pixel of row y from x0 to x1 (inclusive) shows the picture.
    bool rowIs(int y, int x0, int x1, const Picture& picture) const
    {
        for (int x = x0; x <= x1; ++x)
            if (!is(x, y, picture))
                return false;
        // An empty span counts as a failure, so a check with its ends the wrong way round cannot
        // pass without looking at a pixel.
        return x0 <= x1;
    }
    int count(const Picture& picture) const
    {
        int n = 0;
        // Adds 1 for each matching pixel, since a bool counts as 0 or 1.
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x)
                n += is(x, y, picture);
        return n;
    }
    // Number of different colours in the grab; 1 means a plain background.
    int colours() const
    {
        QSet<QRgb> seen;
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x)
                seen.insert(image_.pixel(x, y));
        return seen.size();
    }

private:
    QImage image_;
};

TEST_F(NurvoOldStyleTest, HorizontalSliderIsDrawnFromThePictures)
{
    for (int value : {0, 50}) {
        SCOPED_TRACE(value);
        Slider slider(Qt::Horizontal);
        slider.setStyle(&style);
        slider.setRange(0, 100);
        slider.setValue(value);
        // Taller than the handle, so that the base style's centring keeps all of it inside.
        slider.resize(200, slider.sizeHint().height() + 10);
        // Taken after the resize, so the rectangles below match what the grab shows.
        const QStyleOptionSlider option = slider.option();
        const QRect groove = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
        const QRect handle = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
        ASSERT_EQ(handle.size(), kHandle.size);
        const QImage image = slider.grab().toImage();
        Nurvo::Test::keepGrab(image, QStringLiteral("OldStyleSlider_%1").arg(value));
        const Grab grab(image);

        // The handle picture at the handle rectangle.
        EXPECT_TRUE(grab.is(handle.left(), handle.top(), kHandle));
        EXPECT_TRUE(grab.is(handle.right(), handle.bottom(), kHandle));
        // Exactly 11 x 20 = 220 pixels: nothing is painted over the handle and no part of it
        // appears elsewhere.
        EXPECT_EQ(grab.count(kHandle), kHandle.size.width() * kHandle.size.height());

        // Filled part from the left cap to the handle, nothing of it at the left end.
        if (value == 0) {
            // At the minimum the handle stands on the start of the groove, which leaves no room
            // for a filled part.
            EXPECT_EQ(handle.left(), groove.left());
            EXPECT_EQ(grab.count(kFilled), 0);
        } else {
            EXPECT_TRUE(grab.is(groove.left(), groove.top(), kLeft));
            // The + 3 skips the left cap, which is 3 pixels wide.
            EXPECT_TRUE(grab.rowIs(groove.top(), groove.left() + 3, handle.left() - 1, kFilled));
            EXPECT_TRUE(grab.rowIs(groove.bottom(), groove.left() + 3, handle.left() - 1, kFilled));
        }
        // Empty part from the handle to the right cap, the groove's height at the groove's top.
        const int emptyFrom = handle.right() + 1;
        // This is the last pixel of the empty part; the next one, groove.right() - 1, already
        // shows the right cap, as checked below.
        const int emptyTo = groove.right() - 2;
        EXPECT_TRUE(grab.rowIs(groove.top(), emptyFrom, emptyTo, kEmpty));
        EXPECT_TRUE(grab.rowIs(groove.bottom(), emptyFrom, emptyTo, kEmpty));
        // One row above and one below the groove must be free, so the picture is not stretched
        // over the full height of the slider.
        EXPECT_FALSE(grab.is(emptyFrom, groove.top() - 1, kEmpty));
        EXPECT_FALSE(grab.is(emptyFrom, groove.bottom() + 1, kEmpty));
        EXPECT_TRUE(grab.is(groove.right() - 1, groove.top(), kRight));
    }
}

TEST_F(NurvoOldStyleTest, EmptyPartEndsAtTheGrooveEndWhereverTheGrooveStarts)
{
    // The option starts at x = 30, as it may when a style draws inside a larger widget. An end
    // computed from the width alone would stop near 170 instead of near 200.
    QStyleOptionSlider option = sliderOption(Qt::Horizontal, QRect(30, 0, 170, 20));
    // Both are set because a style may place the handle by either of them.
    option.sliderPosition = option.sliderValue = 50;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.state = QStyle::State_Enabled;
    QImage image(220, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&image);
        style.drawComplexControl(QStyle::CC_Slider, &option, &painter);
    }
    Nurvo::Test::keepGrab(image, QStringLiteral("OldStyleSlider_offset"));
    const QRect groove = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, nullptr);
    const QRect handle = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, nullptr);
    ASSERT_EQ(groove.left(), 30);
    const Grab grab(image);
    EXPECT_TRUE(grab.rowIs(groove.top(), groove.left() + 3, handle.left() - 1, kFilled));
    EXPECT_TRUE(grab.rowIs(groove.top(), handle.right() + 1, groove.right() - 2, kEmpty));
}

TEST_F(NurvoOldStyleTest, VerticalSliderShowsOnlyItsTicks)
{
    QImage grabs[2];
    const QSlider::TickPosition ticks[] = {QSlider::NoTicks, QSlider::TicksBothSides};
    for (int i = 0; i < 2; ++i) {
        Slider slider(Qt::Vertical);
        slider.setStyle(&style);
        slider.setRange(0, 100);
        slider.setValue(50);
        slider.setTickInterval(10);
        slider.setTickPosition(ticks[i]);
        // The width comes from the size hint, which grows with ticks, so the two grabs differ in
        // size and are judged by their colours instead of being compared pixel by pixel.
        slider.resize(slider.sizeHint().width(), 200);
        grabs[i] = slider.grab().toImage();
        Nurvo::Test::keepGrab(grabs[i], QStringLiteral("OldStyleVerticalSlider_%1").arg(i ? "ticks" : "plain"));
        // None of the five pictures may appear in a vertical slider, not even the handle, whether
        // it has ticks or not.
        for (const Picture& picture : kPictures)
            EXPECT_EQ(Grab(grabs[i]).count(picture), 0) << picture.name;
    }
    EXPECT_EQ(Grab(grabs[0]).colours(), 1); // nothing drawn over the background
    EXPECT_GT(Grab(grabs[1]).colours(), 1); // Fusion's tick marks
}

} // namespace
