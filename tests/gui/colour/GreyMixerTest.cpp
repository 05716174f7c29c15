#include "gui/colour/GrayMixer.h"
#include "gui/colour/HueSaturationWidget.h"

#include "style/Grabs.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using Nurvo::GUI::GrayMixer;
using Nurvo::GUI::HueSaturationWidget;

namespace {

constexpr double pi = 3.14159265358979323846;

// A move with the left button held; QTest's own move carries no buttons for widgets.
void dragTo(QWidget* widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

std::vector<float> values(const GrayMixer& mixer)
{
    GrayMixer::Params p;
    mixer.getParams(p);
    return {p.red, p.green, p.blue, p.cyan, p.magenta, p.yellow};
}

// The mixer is 141 by 121, so its centre is (70, 60) and the outer hexagon (radius 64) fits.
struct MixerFixture
{
    MixerFixture() : mixer(nullptr), spy(&mixer, &GrayMixer::changed) { mixer.resize(141, 121); }
    // A point at `degrees` counter-clockwise from the right whose distance across the hexagon's
    // edge is the vertex radius `radius`.
    static QPoint at(double degrees, double radius)
    {
        const double sectorMiddle = (std::floor(degrees / 60) * 60 + 30) * pi / 180;
        const double a = degrees * pi / 180;
        const double dist = radius * 0.8660254 / std::cos(a - sectorMiddle);
        return QPoint(70 + int(std::lround(std::cos(a) * dist)), 60 - int(std::lround(std::sin(a) * dist)));
    }
    GrayMixer mixer;
    QSignalSpy spy;
};

} // namespace

TEST(GreyMixerTest, EachSectorSetsItsComponentFromTheDistance)
{
    struct Case
    {
        double degrees;
        double radius;
        int component;
        float value;
    };
    const Case cases[] = {
        {30, 64, GrayMixer::Red, 3.0f},
        {90, 64, GrayMixer::Magenta, 3.0f},
        {150, 64, GrayMixer::Blue, 3.0f},
        {210, 64, GrayMixer::Cyan, 3.0f},
        {270, 64, GrayMixer::Green, 3.0f},
        {330, 64, GrayMixer::Yellow, 3.0f},
        {20, 40, GrayMixer::Red, 25.0f * 5 / 49 - 2},
        {100, 113, GrayMixer::Magenta, 3.0f}, // beyond the outer hexagon: clamped
        {200, 30, GrayMixer::Cyan, 15.0f * 5 / 49 - 2},
    };
    for (const Case& c : cases) {
        MixerFixture f;
        const QPoint pos = MixerFixture::at(c.degrees, c.radius);
        QTest::mousePress(&f.mixer, Qt::LeftButton, {}, pos);
        EXPECT_EQ(f.spy.count(), 0) << "nothing before the release";
        QTest::mouseRelease(&f.mixer, Qt::LeftButton, {}, pos);
        EXPECT_EQ(f.spy.count(), 1) << c.degrees;
        const std::vector<float> v = values(f.mixer);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(v[size_t(i)], i == c.component ? c.value : 0.5f, 1e-5) << c.degrees << " component " << i;
    }
}

TEST(GreyMixerTest, CentrePressResetsAndDragStaysInItsSector)
{
    MixerFixture f;
    const QPoint centre(70, 60);

    // Already all 0.5: a press and release in the centre change nothing and say nothing.
    QTest::mousePress(&f.mixer, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(&f.mixer, Qt::LeftButton, {}, centre);
    EXPECT_EQ(f.spy.count(), 0);

    // A drag from the red petal: it changes red, stops in the magenta sector, and moving onto the
    // inner hexagon sets red to -2 without resetting the others.
    GrayMixer::Params p;
    p.blue = 2.0f;
    {
        QSignalBlocker block(&f.mixer);
        f.mixer.setParams(p);
    }
    QTest::mousePress(&f.mixer, Qt::LeftButton, {}, MixerFixture::at(30, 40));
    dragTo(&f.mixer, MixerFixture::at(45, 64));
    EXPECT_FLOAT_EQ(values(f.mixer)[0], 3.0f);
    dragTo(&f.mixer, MixerFixture::at(90, 30));
    dragTo(&f.mixer, MixerFixture::at(70, 50));
    EXPECT_FLOAT_EQ(values(f.mixer)[0], 3.0f) << "outside its sector the drag changes nothing";
    EXPECT_FLOAT_EQ(values(f.mixer)[GrayMixer::Magenta], 0.5f);
    dragTo(&f.mixer, MixerFixture::at(30, 5));
    EXPECT_EQ(values(f.mixer), (std::vector<float>{-2.0f, 0.5f, 2.0f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(f.spy.count(), 0);
    QTest::mouseRelease(&f.mixer, Qt::LeftButton, {}, MixerFixture::at(30, 5));
    EXPECT_EQ(f.spy.count(), 1);

    // After the release moves do nothing; a centre press resets everything, told once.
    dragTo(&f.mixer, MixerFixture::at(30, 64));
    EXPECT_FLOAT_EQ(values(f.mixer)[0], -2.0f);
    QTest::mousePress(&f.mixer, Qt::LeftButton, {}, centre + QPoint(3, 2));
    EXPECT_EQ(values(f.mixer), std::vector<float>(6, 0.5f));
    QTest::mouseRelease(&f.mixer, Qt::LeftButton, {}, centre + QPoint(3, 2));
    EXPECT_EQ(f.spy.count(), 2);

    // Other buttons do not start a drag.
    QTest::mousePress(&f.mixer, Qt::RightButton, {}, MixerFixture::at(30, 64));
    QTest::mouseRelease(&f.mixer, Qt::RightButton, {}, MixerFixture::at(30, 64));
    EXPECT_EQ(values(f.mixer), std::vector<float>(6, 0.5f));
    EXPECT_EQ(f.spy.count(), 2);
}

TEST(GreyMixerTest, ProgrammaticChangesEmitAtOnceOrAfterTheDrag)
{
    MixerFixture f;
    GrayMixer::Params p;
    f.mixer.setParams(p);
    EXPECT_EQ(f.spy.count(), 0) << "an equal record is silent";
    p.cyan = -1.0f;
    f.mixer.setParams(p);
    EXPECT_EQ(f.spy.count(), 1);
    EXPECT_FLOAT_EQ(values(f.mixer)[GrayMixer::Cyan], -1.0f);

    // A press that changes nothing, a programmatic change during the drag: one signal at the release.
    QTest::mousePress(&f.mixer, Qt::LeftButton, {}, MixerFixture::at(330, 40));
    GrayMixer::Params during;
    f.mixer.getParams(during);
    during.green = 1.0f;
    f.mixer.setParams(during);
    EXPECT_EQ(f.spy.count(), 1);
    QTest::mouseRelease(&f.mixer, Qt::LeftButton, {}, MixerFixture::at(330, 40));
    EXPECT_EQ(f.spy.count(), 2);
    EXPECT_FLOAT_EQ(values(f.mixer)[GrayMixer::Green], 1.0f);
}

TEST(GreyMixerTest, PetalEndsFollowTheValue)
{
    ASSERT_EQ(Nurvo::Style::StyleManager::StyleScale(), 1.0);
    // Along the middle of the red sector the petal's end lies at d * cos 30 degrees, d being
    // nearest((v + 2) / 5 * 49 + 15): 40 for 0.5, 54 for 2 and 25 for -1.
    struct Case
    {
        float value;
        int d;
    };
    for (const Case& c : {Case{0.5f, 40}, Case{2.0f, 54}, Case{-1.0f, 25}}) {
        GrayMixer mixer(nullptr);
        mixer.resize(141, 121);
        GrayMixer::Params p;
        p.red = c.value;
        mixer.setParams(p);
        const QImage grab = mixer.grab().toImage();
        Nurvo::Test::keepGrab(grab, QStringLiteral("greymixer-red-%1").arg(double(c.value)));
        auto probe = [&](double dist) {
            const double a = 30 * pi / 180;
            return grab.pixel(70 + int(std::lround(std::cos(a) * dist)), 60 - int(std::lround(std::sin(a) * dist)))
                & 0xffffff;
        };
        const double edge = c.d * 0.8660254;
        EXPECT_EQ(probe(edge - 3), 0xff0000u) << c.value << ": petal colour inside the end";
        EXPECT_EQ(probe(edge + 3), 0xc86464u) << c.value << ": outer colour beyond it";
        EXPECT_NE(probe(edge), 0xff0000u) << c.value << ": the end line";
        EXPECT_NE(probe(edge), 0xc86464u) << c.value << ": the end line";
    }
}

TEST(GreyMixerTest, InterfaceScaleSizesTheDrawingAndTheValues)
{
    const QStringList themes = Nurvo::Style::StyleManager::styleNames();
    ASSERT_FALSE(themes.isEmpty());
    // A desktop large enough that the scale is not limited by the test's screen.
    static const Nurvo::Style::ScreenMetrics large{QSize(3000, 2000), 96};
    Nurvo::Style::StyleManager::setScreenMetrics(&large);
    Nurvo::Style::StyleManager::applyStyle(Nurvo::Style::StyleManager::createStyle(themes.first()), 1.5);
    ASSERT_DOUBLE_EQ(Nurvo::Style::StyleManager::StyleScale(), 1.5);

    GrayMixer mixer(nullptr);
    EXPECT_EQ(mixer.sizeHint(), QSize(96, 83)); // 64 * 1.5, 64 * 1.5 * 0.866
    mixer.resize(201, 181);                     // centre (100, 90); outer radius 96
    GrayMixer::Params p;
    mixer.setParams(p);
    const QImage grab = mixer.grab().toImage();
    Nurvo::Test::keepGrab(grab, QStringLiteral("greymixer-scale-1.5"));
    // 0.5 puts the petal's end at nearest(39.5 * 1.5) = 59 from the centre, measured at the
    // vertex; along the sector's middle that is 59 * cos 30 degrees.
    const double a = 30 * pi / 180, edge = 59 * 0.8660254;
    auto probe = [&](double dist) {
        return grab.pixel(100 + int(std::lround(std::cos(a) * dist)), 90 - int(std::lround(std::sin(a) * dist)))
            & 0xffffff;
    };
    EXPECT_EQ(probe(edge - 3), 0xff0000u);
    EXPECT_EQ(probe(edge + 3), 0xc86464u);
    EXPECT_EQ(probe(96 * 0.8660254 - 3), 0xc86464u) << "the outer hexagon has radius 96";

    // A press on the outer hexagon's edge gives 3.0; one at 15 * 1.5 from the centre resets.
    QTest::mousePress(&mixer, Qt::LeftButton, {}, QPoint(100 + 96 * 3 / 4, 90 - int(96 * 0.8660254 / 2)));
    QTest::mouseRelease(&mixer, Qt::LeftButton, {}, QPoint(100, 90));
    EXPECT_FLOAT_EQ(values(mixer)[GrayMixer::Red], 3.0f);

    Nurvo::Style::StyleManager::applyStyle(Nurvo::Style::StyleManager::createStyle(themes.first()), 1.0);
    ASSERT_DOUBLE_EQ(Nurvo::Style::StyleManager::StyleScale(), 1.0);
    Nurvo::Style::StyleManager::setScreenMetrics(nullptr);
}

namespace {

struct Wheel : HueSaturationWidget
{
    Wheel() : HueSaturationWidget(nullptr) {}
    using HueSaturationWidget::wheelImage;
};

} // namespace

TEST(HueWheelTest, ClicksPickHueAndSaturation)
{
    Wheel wheel;
    wheel.resize(101, 101); // centre (50, 50), radius 50
    QSignalSpy spy(&wheel, &HueSaturationWidget::changed);
    struct Case
    {
        const char* what;
        QPoint pos;
        float hue, saturation;
    };
    const Case cases[] = {
        {"0.55 radius right", {50 + 27, 50}, 0.0f, (27.0f / 50 - 0.1f) / 0.9f},
        {"centre", {50, 50}, 0.0f, 0.0f},
        {"below", {50, 80}, 0.25f, (30.0f / 50 - 0.1f) / 0.9f},
        {"left, outside the wheel", {0, 50}, 0.5f, 1.0f},
        {"above, inside the grey", {50, 47}, 0.75f, 0.0f},
    };
    int emitted = 0;
    for (const Case& c : cases) {
        QTest::mouseClick(&wheel, Qt::LeftButton, {}, c.pos);
        HueSaturationWidget::Params p;
        wheel.getParams(p);
        EXPECT_NEAR(p.hue, c.hue, 1e-6) << c.what;
        EXPECT_NEAR(p.saturation, c.saturation, 1e-6) << c.what;
        EXPECT_EQ(spy.count(), ++emitted) << c.what;
    }
    // 0.55 of the radius exactly: saturation 0.5.
    wheel.resize(201, 201);
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, QPoint(100 + 55, 100));
    HueSaturationWidget::Params p;
    wheel.getParams(p);
    EXPECT_NEAR(p.saturation, 0.5f, 1e-6);
    EXPECT_EQ(p.hue, 0.0f);

    // A drag emits once, at its end; an unchanged click says nothing.
    spy.clear();
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(150, 100));
    dragTo(&wheel, QPoint(100, 150));
    dragTo(&wheel, QPoint(60, 100));
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(60, 100));
    EXPECT_EQ(spy.count(), 1);
    wheel.getParams(p);
    EXPECT_NEAR(p.hue, 0.5f, 1e-6);
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, QPoint(60, 100));
    EXPECT_EQ(spy.count(), 1);

    // setParams: equal is silent, new emits at once.
    wheel.setParams(p);
    EXPECT_EQ(spy.count(), 1);
    p.saturation = 0.25f;
    wheel.setParams(p);
    EXPECT_EQ(spy.count(), 2);
}

TEST(HueWheelTest, WheelMatchesAnHslReferenceAndIsCachedBySide)
{
    Wheel wheel;
    wheel.resize(120, 80);
    wheel.grab();
    ASSERT_EQ(wheel.wheelImage.size(), QSize(79, 79));

    const double rho = 79 / 2.0;
    int coloured = 0;
    for (int i = 0; i < 79; ++i) {
        for (int j = 0; j < 79; ++j) {
            const double dy = std::trunc(i - rho), dx = std::trunc(j - rho);
            const double dist = std::sqrt(dx * dx + dy * dy);
            const QRgb pixel = wheel.wheelImage.pixel(j, i);
            if (dist > rho + 1e-4) {
                ASSERT_EQ(qAlpha(pixel), 0) << j << "," << i;
                continue;
            }
            if (dist < rho - 1e-4) {
                ASSERT_EQ(qAlpha(pixel), 255) << j << "," << i;
            }
            const double t = dist / rho;
            const double s = t < 0.1 ? 0 : std::min(1.0, (t - 0.1) / 0.9);
            double hue = std::atan2(dy, dx) / (2 * pi);
            if (hue < 0)
                hue += 1;
            const QColor reference = QColor::fromHslF(std::min(hue, 0.999999), s, 0.5);
            if (qAlpha(pixel) == 0)
                continue;
            ++coloured;
            ASSERT_NEAR(qRed(pixel), reference.red(), 1) << j << "," << i;
            ASSERT_NEAR(qGreen(pixel), reference.green(), 1) << j << "," << i;
            ASSERT_NEAR(qBlue(pixel), reference.blue(), 1) << j << "," << i;
        }
    }
    EXPECT_GT(coloured, 4000);

    // Rebuilt only when the smaller side changes.
    const qint64 key = wheel.wheelImage.cacheKey();
    wheel.resize(150, 80);
    wheel.grab();
    EXPECT_EQ(wheel.wheelImage.cacheKey(), key);
    wheel.resize(80, 200);
    wheel.grab();
    EXPECT_EQ(wheel.wheelImage.cacheKey(), key);
    wheel.resize(120, 90);
    wheel.grab();
    EXPECT_NE(wheel.wheelImage.cacheKey(), key);
    EXPECT_EQ(wheel.wheelImage.size(), QSize(89, 89));

    const QImage grab = wheel.grab().toImage();
    Nurvo::Test::keepGrab(grab, QStringLiteral("hue-wheel"));
}
