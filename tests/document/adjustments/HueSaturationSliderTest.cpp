// The hue range slider driven by real mouse events: what it paints (read back from a grab, kept
// with the results), how handles push their neighbours and ranges move, which presses start a
// drag, and when its two signals come; the repeat timer is driven through its id, and the real one
// only bounded from above.
#include "document/adjustments/HueSaturationSlider.h"

#include "gui/params/GuiTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Nurvo::Test {
namespace {

using GUI::HueSaturationSlider;
using Positions = std::array<float, 4>;

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

struct Slider
{
    QWidget window;
    HueSaturationSlider* slider;
    QSignalSpy* values;
    QSignalSpy* deferred;

    explicit Slider(int w = 100, int h = 8) : slider(new HueSaturationSlider(&window))
    {
        window.resize(w + 20, h + 20);
        slider->setGeometry(10, 10, w, h);
        values = new QSignalSpy(slider, SIGNAL(valueChanged()));
        deferred = new QSignalSpy(slider, SIGNAL(defferedValueChanged()));
    }
    ~Slider()
    {
        delete values;
        delete deferred;
    }

    QPoint at(int x) const { return QPoint(x, slider->height() / 2); }
    void press(int x) { QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at(x)); }
    void move(int x) { dragMove(slider, at(x)); }
    void release(int x) { QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at(x)); }
    void drag(int from, std::initializer_list<int> through)
    {
        press(from);
        for (int x : through)
            move(x);
        release(through.size() ? *(through.end() - 1) : from);
    }
};

void expectPositions(const Positions& got, const Positions& want)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5) << "position " << i;
}

// The colour a column must show where no handle covers it: the window outside the range, grey 150
// on the fall-offs, 120 on the fully affected part; each band from its first pixel up to the
// next one, through the right edge when it wraps.
QColor columnColour(const Positions& p, int x, int w, const QColor& window)
{
    const auto inBand = [&](int r) {
        const int a = int(p[std::size_t(r)] * float(w)), b = int(p[std::size_t(r + 1)] * float(w));
        return p[std::size_t(r + 1)] > p[std::size_t(r)] ? x >= a && x < b : x >= a || x < b;
    };
    if (inBand(1))
        return QColor(120, 120, 120);
    if (inBand(0) || inBand(2))
        return QColor(150, 150, 150);
    return window;
}

TEST(HueSaturationSliderTest, PaintsTheRangesAndHandles)
{
    struct Case
    {
        const char* what;
        Positions p;
        std::vector<int> range1; // columns that must be grey 120
    };
    const Case cases[] = {
        {"wrapping range", {0.9f, 0.95f, 0.05f, 0.1f}, {95, 96, 97, 98, 99, 0, 1, 2, 3, 4}},
        {"defaults", {0.2f, 0.3f, 0.5f, 0.7f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slider s;
        s.slider->setPositions(c.p);
        const QImage image = s.slider->grab().toImage();
        saveForReview(image,
                      QStringLiteral("HueSaturationSlider_%1").arg(QString::fromLatin1(c.what).replace(' ', '_')));
        ASSERT_EQ(image.size(), QSize(100, 8));
        EXPECT_EQ(s.slider->handleSize(), QSize(5, 8));
        const QColor window = s.slider->palette().color(QPalette::Window);
        // Columns a handle pixmap may cover: within its width of a handle's x.
        const auto covered = [&](int x) {
            const int px[4] = {int(c.p[0] * 100), int(c.p[1] * 100), int(c.p[2] * 100), int(c.p[3] * 100)};
            return (x >= px[0] - 3 && x <= px[0] + 1) || std::abs(x - px[1]) <= 3 || std::abs(x - px[2]) <= 3
                   || (x >= px[3] - 2 && x <= px[3] + 2);
        };
        int checked = 0;
        for (int x = 0; x < 100; ++x) {
            if (covered(x))
                continue;
            ++checked;
            const QColor want = columnColour(c.p, x, 100, window);
            for (int y = 0; y < 8; ++y)
                ASSERT_EQ(image.pixelColor(x, y).rgb(), want.rgb()) << "column " << x << " row " << y;
        }
        EXPECT_GT(checked, 60);
        for (int x : c.range1)
            if (!covered(x)) {
                EXPECT_EQ(image.pixelColor(x, 0), QColor(120, 120, 120)) << x;
            }
        // Each handle leaves its black outline at the bottom.
        for (float p : c.p) {
            const int x = int(p * 100);
            bool black = false;
            for (int dx = -2; dx <= 1; ++dx)
                black = black || (x + dx >= 0 && x + dx < 100 && image.pixelColor(x + dx, 7) == QColor(Qt::black));
            EXPECT_TRUE(black) << "handle at " << x;
        }
    }
    // Range 1 of the wrapping case is the columns 95..99 and 0..4 exactly.
    const Positions wrap{0.9f, 0.95f, 0.05f, 0.1f};
    for (int x = 0; x < 100; ++x) {
        const bool inRange = x >= 95 || x < 5;
        EXPECT_EQ(columnColour(wrap, x, 100, Qt::white) == QColor(120, 120, 120), inRange) << x;
    }
}

TEST(HueSaturationSliderTest, SixPixelsHighBuildsThreeBySixHandles)
{
    Slider s(100, 6);
    EXPECT_EQ(s.slider->height(), 6);
    const QImage image = s.slider->grab().toImage();
    saveForReview(image, QStringLiteral("HueSaturationSlider_6px"));
    EXPECT_EQ(s.slider->handleSize(), QSize(3, 6));
    EXPECT_EQ(s.slider->maximumHeight(), 8);
}

TEST(HueSaturationSliderTest, DragsPushAndMove)
{
    struct Case
    {
        const char* what;
        int from;
        std::vector<int> through;
        Positions want;
    };
    const Case cases[] = {
        {"handle 1 onto handle 2: pushed 0.01 ahead", 30, {55}, {0.2f, 0.55f, 0.56f, 0.7f}},
        {"handle 1 on: handle 3 pushed in turn", 30, {55, 75}, {0.2f, 0.75f, 0.76f, 0.77f}},
        {"handle 2 back onto handle 1", 50, {25}, {0.2f, 0.24f, 0.25f, 0.7f}},
        {"the middle range moves all four, each wrapping", 40, {60, 95}, {0.75f, 0.85f, 0.05f, 0.25f}},
        {"a fall-off moves its two handles", 25, {35}, {0.3f, 0.4f, 0.5f, 0.7f}},
        {"the unaffected rest starts nothing", 85, {60, 10}, {0.2f, 0.3f, 0.5f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slider s;
        s.press(c.from);
        const bool started = s.slider->repeatTimer() >= 0;
        for (int x : c.through)
            s.move(x);
        s.release(c.through.back());
        expectPositions(s.slider->positions(), c.want);
        const bool moved = c.want != Positions{0.2f, 0.3f, 0.5f, 0.7f};
        EXPECT_EQ(started, moved);
        EXPECT_EQ(s.values->count(), moved ? int(c.through.size()) : 0);
        EXPECT_EQ(s.deferred->count(), moved ? 1 : 0);
        EXPECT_EQ(s.slider->repeatTimer(), -1);
    }
}

TEST(HueSaturationSliderTest, PressAndReleaseWithoutMovingReportsOnce)
{
    Slider s;
    s.press(30);
    EXPECT_GE(s.slider->repeatTimer(), 0);
    s.release(30);
    EXPECT_EQ(s.deferred->count(), 1);
    EXPECT_EQ(s.values->count(), 0);
    EXPECT_EQ(s.slider->repeatTimer(), -1);
    // A right button starts nothing.
    QTest::mousePress(s.slider, Qt::RightButton, Qt::NoModifier, s.at(30));
    EXPECT_EQ(s.slider->repeatTimer(), -1);
    QTest::mouseRelease(s.slider, Qt::RightButton, Qt::NoModifier, s.at(30));
    EXPECT_EQ(s.deferred->count(), 1);
}

TEST(HueSaturationSliderTest, DeferredReportsFollowTheTimer)
{
    Slider s;
    s.press(30);
    const int id = s.slider->repeatTimer();
    ASSERT_GE(id, 0);
    const auto tick = [&] {
        QTimerEvent event(id);
        QCoreApplication::sendEvent(s.slider, &event);
    };
    // The press itself is pending: the first tick reports it, the next one has nothing.
    tick();
    EXPECT_EQ(s.deferred->count(), 1);
    tick();
    EXPECT_EQ(s.deferred->count(), 1);
    s.move(32);
    s.move(34);
    EXPECT_EQ(s.deferred->count(), 1);
    tick();
    EXPECT_EQ(s.deferred->count(), 2);
    EXPECT_EQ(s.values->count(), 2);
    // Another object's timer is not the slider's.
    QTimerEvent other(id + 1000);
    s.move(36);
    QCoreApplication::sendEvent(s.slider, &other);
    EXPECT_EQ(s.deferred->count(), 2);
    s.release(36);
    EXPECT_EQ(s.deferred->count(), 3);
    // A new press is pending once; released after its report, nothing more.
    s.press(36);
    QTimerEvent fresh(s.slider->repeatTimer());
    QCoreApplication::sendEvent(s.slider, &fresh);
    EXPECT_EQ(s.deferred->count(), 4);
    s.release(36);
    EXPECT_EQ(s.deferred->count(), 4);
}

TEST(HueSaturationSliderTest, RealTimerReportsAtMostEvery32Ms)
{
    Slider s;
    s.window.show();
    s.press(20);
    QElapsedTimer clock;
    clock.start();
    int x = 20;
    // Moves for a while, the event loop running between them.
    while (clock.elapsed() < 400) {
        s.move(++x % 2 ? 21 : 23);
        QTest::qWait(3);
    }
    // The timer reports in time: wait for it rather than for a fixed time.
    s.move(25);
    ASSERT_TRUE(s.deferred->count() > 0 || s.deferred->wait(5000));
    const qint64 elapsed = clock.elapsed();
    const int during = s.deferred->count();
    EXPECT_LE(during, int(elapsed / 32) + 2);
    s.release(25);
    EXPECT_LE(s.deferred->count(), during + 1);
}

TEST(HueSaturationSliderTest, EqualPositionsDoNotRepaint)
{
    Slider s;
    PaintCounter counter;
    s.slider->installEventFilter(&counter);
    s.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
    QTRY_VERIFY(counter.paints > 0);
    QApplication::processEvents();
    const int before = counter.paints;
    s.slider->setPositions(s.slider->positions());
    s.slider->turnOn(); // already on
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, before);
    s.slider->setPositions({0.1f, 0.3f, 0.5f, 0.7f});
    QTRY_VERIFY(counter.paints > before);
    EXPECT_EQ(s.values->count() + s.deferred->count(), 0);
}

TEST(HueSaturationSliderTest, OffPaintsTheBackgroundAndIgnoresTheMouse)
{
    Slider s;
    s.slider->turnOff();
    EXPECT_FALSE(s.slider->isOn());
    const QImage image = s.slider->grab().toImage();
    saveForReview(image, QStringLiteral("HueSaturationSlider_off"));
    const QRgb window = s.slider->palette().color(QPalette::Window).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), window) << x << "," << y;
    for (int from : {30, 40, 85}) {
        s.press(from);
        EXPECT_EQ(s.slider->repeatTimer(), -1);
        s.move(from + 20);
        s.release(from + 20);
    }
    expectPositions(s.slider->positions(), {0.2f, 0.3f, 0.5f, 0.7f});
    EXPECT_EQ(s.values->count() + s.deferred->count(), 0);
    // On again, the same press drags.
    s.slider->turnOn();
    s.drag(30, {40});
    EXPECT_NEAR(s.slider->positions()[1], 0.4f, 1e-5);
}

} // namespace
} // namespace Nurvo::Test
