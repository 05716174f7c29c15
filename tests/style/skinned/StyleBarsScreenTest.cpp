// Real progress and scroll bars under the skinned style on the test X server: a busy bar's
// chunk travels between two grabs, and a press on a scroll bar's slider starts a drag although
// the page areas reach under the slider.
#include "style/skinned/NurvoStyle.h"
#include "style/themes/DarkStyle.h"
#include "style/themes/MidStyle.h"

#include "style/Grabs.h"
#include "style/SkinFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QSlider>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

using namespace Nurvo::Style;

namespace {

class StyleBarsScreenTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The test server has no session bus; without an address, libdbus tries to autolaunch
        // one over X11 when the first window is shown and keeps a buffer from it for good.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus");
    }
    void SetUp() override
    {
        style_ = new NurvoStyle;
        folder_.apply(*style_);
        QApplication::setStyle(style_); // the application owns it from here
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    Nurvo::Test::SkinFolder folder_;
    NurvoStyle* style_ = nullptr;
};

TEST_F(StyleBarsScreenTest, BusyProgressBarMovesBetweenGrabs)
{
    QProgressBar bar;
    bar.setRange(0, 0);
    bar.setTextVisible(false);
    bar.resize(300, 20);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    const QImage first = bar.grab().toImage();
    const int firstStep = style_->animationStep();
    // Several 40 ms ticks.
    QElapsedTimer clock;
    clock.start();
    while (style_->animationStep() < firstStep + 5 && clock.elapsed() < 5000)
        QTest::qWait(20);
    QTest::qWait(50); // let the repaint of the last tick land
    const QImage second = bar.grab().toImage();
    Nurvo::Test::keepGrab(first, QStringLiteral("busy-progress-bar-1"));
    Nurvo::Test::keepGrab(second, QStringLiteral("busy-progress-bar-2"));

    EXPECT_GE(style_->animationStep(), firstStep + 5);
    EXPECT_NE(first, second);
    // The chunk colour (gray) shows up inside the track in at least one of the grabs.
    const auto chunkColumns = [](const QImage& image) {
        int columns = 0;
        for (int x = 2; x < image.width() - 2; ++x)
            columns += image.pixel(x, image.height() / 2) == QColor(Qt::gray).rgba();
        return columns;
    };
    EXPECT_GT(chunkColumns(first) + chunkColumns(second), 0);
}

// The protected option of the real scroll bar.
class ScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }
};

TEST_F(StyleBarsScreenTest, PressOnScrollBarSliderStartsADrag)
{
    ScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.setValue(50);
    bar.resize(200, style_->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    const QStyleOptionSlider option = bar.option();
    const QRect slider = style_->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    const QRect subPage = style_->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage, &bar);
    ASSERT_TRUE(slider.isValid());
    // A point on the slider that the sub page reaches under as well.
    const QPoint press(slider.left() + 1, slider.center().y());
    ASSERT_TRUE(subPage.contains(press));

    QSignalSpy pressed(&bar, &QScrollBar::sliderPressed);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_TRUE(bar.isSliderDown());
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(bar.value(), 50); // no page step
    // Sent directly: a synthetic move carries the held button, which the server does not know.
    QMouseEvent move(QEvent::MouseMove, press + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    EXPECT_GT(bar.value(), 50);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, press + QPoint(30, 0));
    EXPECT_FALSE(bar.isSliderDown());
    Nurvo::Test::keepGrab(bar.grab().toImage(), QStringLiteral("scroll-bar-after-drag"));
}

// Spin box, combo box, sliders, scroll bars and progress bars in each built-in theme, grabbed
// for review by eye; the probes check that the theme's palette reached the drawing.
TEST_F(StyleBarsScreenTest, ControlsInEachThemeForReview)
{
    const QPalette original = QApplication::palette();
    for (const char* theme : {"NurvoStyle", "DarkStyle", "MidStyle"}) {
        SCOPED_TRACE(theme);
        NurvoStyle* style = QLatin1String(theme) == QLatin1String("DarkStyle") ? new DarkStyle
            : QLatin1String(theme) == QLatin1String("MidStyle")                 ? new MidStyle
                                                                                : new NurvoStyle;
        QApplication::setPalette(style->standardPalette());
        QApplication::setStyle(style);

        QWidget window;
        auto* layout = new QGridLayout(&window);
        auto* spin = new QSpinBox;
        spin->setValue(5);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("First"), QStringLiteral("Second")});
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setValue(60);
        auto* vertical = new QSlider(Qt::Vertical);
        vertical->setTickPosition(QSlider::TicksLeft);
        auto* bar = new QScrollBar(Qt::Horizontal);
        bar->setRange(0, 100);
        auto* progress = new QProgressBar;
        progress->setValue(30);
        layout->addWidget(spin, 0, 0);
        layout->addWidget(combo, 0, 1);
        layout->addWidget(slider, 1, 0, 1, 2);
        layout->addWidget(vertical, 0, 2, 4, 1);
        layout->addWidget(bar, 2, 0, 1, 2);
        layout->addWidget(progress, 3, 0, 1, 2);
        window.resize(320, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage();
        Nurvo::Test::keepGrab(image, QStringLiteral("complex-controls-%1").arg(QLatin1String(theme)));

        // The spin box's outline is the theme's Midlight, its buttons its Shadow colour.
        const QPoint spinAt = spin->mapTo(&window, QPoint(0, 0));
        EXPECT_EQ(QColor(image.pixel(spinAt + QPoint(0, spin->height() / 2))),
                  spin->palette().color(QPalette::Active, QPalette::Midlight));
        EXPECT_EQ(QColor(image.pixel(spinAt + QPoint(spin->width() - 3, 2))),
                  spin->palette().color(QPalette::Shadow));
    }
    QApplication::setPalette(original);
}

} // namespace
