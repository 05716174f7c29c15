// Widget polishing, the busy progress-bar animation and the painter guard of the skinned style.
#include "style/themes/ExtendedPalette.h"
#include "style/skinned/NurvoStyle.h"
#include "style/skinned/PainterIsolation.h"
#include "style/themes/StyleIcons.h"
#include "style/StyleTestSupport.h"
#include "common/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace Nurvo {
namespace Style {

// The test's view of the animation: its clock, its timer and its list.
class AnimationClockSeam
{
public:
    static qint64 now;
    static qint64 read() { return now; }
    static void drive(bool on) { NurvoStyle::setAnimationClock(on ? &read : nullptr); }
    static int timerId(const NurvoStyle& style) { return style.animationTimerId_; }
    static int listed(const NurvoStyle& style, const QObject* bar)
    {
        return int(std::count(style.animatedBars_.begin(), style.animatedBars_.end(), bar));
    }
    static int size(const NurvoStyle& style) { return style.animatedBars_.size(); }
};
qint64 AnimationClockSeam::now = 0;

} // namespace Style
} // namespace Nurvo

using namespace Nurvo::Style;
using Seam = Nurvo::Style::AnimationClockSeam;

using Nurvo::Test::waitFor;

namespace {
namespace StylePolishTestFile {

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

std::unique_ptr<QProgressBar> busyBar(int maximum = 0)
{
    auto bar = std::make_unique<QProgressBar>();
    bar->setRange(0, maximum);
    bar->resize(120, 20);
    return bar;
}

class StylePolishTest : public Nurvo::Test::StyleTest
{
protected:
    void TearDown() override
    {
        Seam::drive(false);
        StyleTest::TearDown();
    }
    NurvoStyle* styleAt(double scale, const QString& theme = QStringLiteral("NurvoStyle"))
    {
        install(theme, scale);
        return qobject_cast<NurvoStyle*>(QApplication::style());
    }
};

TEST_F(StylePolishTest, ShownBusyBarsShareOneTimer)
{
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    auto first = busyBar();
    auto second = busyBar();
    auto ranged = busyBar(100);
    EXPECT_EQ(Seam::timerId(*style), 0);

    first->show();
    const int timer = Seam::timerId(*style);
    EXPECT_NE(timer, 0);
    second->show();
    ranged->show();
    EXPECT_EQ(Seam::timerId(*style), timer);
    EXPECT_EQ(Seam::size(*style), 3);

    // Busy bars are repainted on every tick, a bar with a range never.
    PaintCounter busyPaints(second.get());
    PaintCounter rangedPaints(ranged.get());
    ASSERT_TRUE(waitFor([&] { return busyPaints.paints >= 3; }));
    const int rangedBefore = rangedPaints.paints;
    ASSERT_TRUE(waitFor([&] { return busyPaints.paints >= 6; }));
    EXPECT_EQ(rangedPaints.paints, rangedBefore);

    first->hide();
    EXPECT_EQ(Seam::listed(*style, first.get()), 0);
    EXPECT_EQ(Seam::timerId(*style), timer);
    ranged->hide();
    EXPECT_EQ(Seam::timerId(*style), timer);
    second->hide();
    EXPECT_EQ(Seam::size(*style), 0);
    EXPECT_EQ(Seam::timerId(*style), 0);

    // A new first bar starts a timer again.
    second->show();
    EXPECT_NE(Seam::timerId(*style), 0);
    second->hide();
    EXPECT_EQ(Seam::timerId(*style), 0);
}

// The step counts whole 40 ms periods since the first bar was shown, read at each tick.
TEST_F(StylePolishTest, StepFollowsTheClock)
{
    struct Case
    {
        qint64 elapsed;
        int step;
    };
    const Case cases[] = {{39, 0}, {199, 4}, {200, 5}, {239, 5}, {240, 6}, {4000, 100}};
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    Seam::drive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Seam::now = 100000;
        auto bar = busyBar();
        bar->show();
        Seam::now += c.elapsed;
        // Ticks come from the real timer; the clock stands still meanwhile.
        EXPECT_TRUE(waitFor([&] { return style->animationStep() == c.step; }));
        // Later ticks read the same clock.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(style->animationStep(), c.step);
        bar->hide();
    }
}

// A bar deleted while it is shown leaves nothing behind that a later tick could touch: its
// destruction is seen by the filter, and through destroyed() also when the style no longer
// filters its events. The address sanitizer run of this case watches for use after free.
TEST_F(StylePolishTest, DeletedVisibleBarLeavesTheList)
{
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    for (const bool unpolished : {false, true}) {
        SCOPED_TRACE(unpolished ? "unpolished first" : "polished");
        auto keep = busyBar();
        keep->show();
        auto bar = busyBar();
        QWidget parent;
        auto* child = new QProgressBar(&parent);
        child->setRange(0, 0);
        parent.show();
        bar->show();
        ASSERT_EQ(Seam::size(*style), 3);
        if (unpolished) {
            style->unpolish(bar.get());
            style->unpolish(child);
        }
        const QObject* gone = bar.get();
        bar.reset();
        EXPECT_EQ(Seam::listed(*style, gone), 0);
        delete child;
        EXPECT_EQ(Seam::listed(*style, child), 0);
        EXPECT_EQ(Seam::size(*style), 1);
        // Several ticks with the remaining bar.
        PaintCounter paints(keep.get());
        EXPECT_TRUE(waitFor([&] { return paints.paints >= 3; }));
        keep.reset();
        EXPECT_EQ(Seam::timerId(*style), 0);
    }
}

// The dark top bar in each theme: the theme's top-bar colour and white text in every group,
// filled, frameless and without margins; unpolish leaves the look in place.
TEST_F(StylePolishTest, TopBarLook)
{
    for (const char* theme : {"NurvoStyle", "DarkStyle", "MidStyle"}) {
        SCOPED_TRACE(theme);
        NurvoStyle* style = styleAt(1, QString::fromLatin1(theme));
        ASSERT_NE(style, nullptr);
        const QColor topBar = style->extendedPalette()->getColor(Skin::TopBarBackground, QColor());
        ASSERT_TRUE(topBar.isValid());
        EXPECT_NE(topBar, QApplication::palette().color(QPalette::Window));

        QFrame frame;
        frame.setFrameStyle(QFrame::Box | QFrame::Raised);
        frame.setContentsMargins(4, 5, 6, 7);
        frame.setProperty(nurvoShapeProperty, QString::fromLatin1(nurvoShapeTopBar));
        QFrame plain;
        plain.setFrameStyle(QFrame::Box | QFrame::Raised);
        style->polish(&frame);
        style->polish(&plain);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "polished" : "unpolished");
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                SCOPED_TRACE(group);
                EXPECT_EQ(frame.palette().brush(group, QPalette::Window), QBrush(topBar));
                EXPECT_EQ(frame.palette().brush(group, QPalette::WindowText), QBrush(Qt::white));
            }
            EXPECT_TRUE(frame.autoFillBackground());
            EXPECT_EQ(frame.frameStyle(), QFrame::NoFrame | QFrame::Plain);
            EXPECT_EQ(frame.contentsMargins(), QMargins());
            style->unpolish(&frame);
        }
        // Without the shape nothing of it.
        EXPECT_EQ(plain.frameStyle(), QFrame::Box | QFrame::Raised);
        EXPECT_FALSE(plain.autoFillBackground());
        EXPECT_NE(plain.palette().color(QPalette::Window), topBar);
    }
}

TEST_F(StylePolishTest, HoverAndBackgroundRoles)
{
    NurvoStyle* style = styleAt(1);
    ASSERT_NE(style, nullptr);
    QToolBar toolBar;
    auto* inToolBar = new QLabel(&toolBar);
    struct Case
    {
        const char* what;
        std::function<QWidget*()> make;
        bool hoverPolished, hoverUnpolished;
        int rolePolished, roleUnpolished; // -1: not checked
    };
    const Case cases[] = {
        {"tool button", [] { return new QToolButton; }, true, true, -1, -1},
        {"push button", [] { return new QPushButton; }, true, false, -1, -1},
        {"check box", [] { return new QCheckBox; }, true, false, -1, -1},
        {"combo box", [] { return new QComboBox; }, true, false, -1, -1},
        {"slider", [] { return new QSlider; }, true, false, -1, -1},
        {"label", [] { return new QLabel; }, false, false, -1, -1},
        {"menu bar", [] { return new QMenuBar; }, false, false, QPalette::Window, QPalette::Button},
        {"tool bar", [] { return new QToolBar; }, false, false, QPalette::Window, QPalette::Button},
        {"tool box", [] { return new QToolBox; }, false, false, -1, QPalette::Button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> widget(c.make());
        widget->setAttribute(Qt::WA_Hover, false);
        widget->setBackgroundRole(QPalette::Base);
        style->polish(widget.get());
        EXPECT_EQ(widget->testAttribute(Qt::WA_Hover), c.hoverPolished);
        EXPECT_EQ(widget->backgroundRole(), c.rolePolished < 0 ? QPalette::Base : QPalette::ColorRole(c.rolePolished));
        style->unpolish(widget.get());
        EXPECT_EQ(widget->testAttribute(Qt::WA_Hover), c.hoverUnpolished);
        if (c.roleUnpolished >= 0) {
            EXPECT_EQ(widget->backgroundRole(), QPalette::ColorRole(c.roleUnpolished));
        }
    }
    // A tool bar's child takes the tool bar's roles.
    inToolBar->setBackgroundRole(QPalette::Base);
    style->polish(inToolBar);
    EXPECT_EQ(inToolBar->backgroundRole(), QPalette::Window);
    style->unpolish(inToolBar);
    EXPECT_EQ(inToolBar->backgroundRole(), QPalette::Button);
}

// Skinned buttons get their icon built anew; with a shape also its natural size at the new
// scale as icon size.
TEST_F(StylePolishTest, SkinnedButtonIconsFollowThemeAndScale)
{
    struct Case
    {
        const char* shape;
        double scale;
    };
    const Case cases[] = {{nurvoShapeToolBtn, 1}, {nurvoShapeToolBtn, 2}, {nullptr, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.shape ? c.shape : "no shape") << " at " << c.scale);
        NurvoStyle* style = styleAt(c.scale);
        ASSERT_NE(style, nullptr);
        QToolButton button;
        button.setProperty(nurvoIconProperty, QStringLiteral("tools/brush"));
        if (c.shape)
            button.setProperty(nurvoShapeProperty, QString::fromLatin1(c.shape));
        button.setIcon(QIcon());
        button.setIconSize(QSize(3, 3));
        style->polish(&button);
        ASSERT_FALSE(button.icon().isNull());
        const QSize natural = button.icon().actualSize(QSize(512, 512));
        // The brush picture is drawn at 29 design pixels or more; it grows with the scale.
        EXPECT_GE(natural.width(), int(16 * c.scale));
        EXPECT_EQ(button.iconSize(), c.shape ? natural : QSize(3, 3));
    }
    // A button without the property keeps its icon.
    NurvoStyle* style = styleAt(1);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    QPushButton plain;
    plain.setIcon(QIcon(red));
    const qint64 key = plain.icon().cacheKey();
    style->polish(&plain);
    EXPECT_EQ(plain.icon().cacheKey(), key);
}

// Polishing gives each widget the sizes of the interface scale.
TEST_F(StylePolishTest, PolishedWidgetsFollowTheScale)
{
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        NurvoStyle* style = styleAt(scale);
        ASSERT_NE(style, nullptr);
        QWidget widget;
        widget.setMinimumSize(10, 7);
        style->polish(&widget);
        EXPECT_EQ(widget.minimumSize(), QSize(int(10 * scale), int(7 * scale)));
    }
}

TEST_F(StylePolishTest, ApplicationFontFollowsTheScale)
{
    for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        NurvoStyle* style = styleAt(scale);
        ASSERT_NE(style, nullptr);
        QFont small = QApplication::font();
        small.setPixelSize(5);
        QApplication::setFont(small);
        style->polish(qApp);
        const int base = qApp->property("FontSizeScaled").toInt();
        EXPECT_GT(base, 0);
        EXPECT_EQ(QApplication::font().pixelSize(), int(base * scale));
    }
}

// The light guard puts back pen, brush and clipping (or its absence); the full one the whole
// painter state.
TEST_F(StylePolishTest, PainterIsolationRestores)
{
    struct Case
    {
        bool full;
        bool clipped;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.full ? "full" : "light") << (c.clipped ? ", clipped" : ""));
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QPen pen(Qt::blue, 3);
        const QBrush brush(Qt::green, Qt::Dense4Pattern);
        painter.setPen(pen);
        painter.setBrush(brush);
        const QRegion clip(5, 5, 20, 20);
        if (c.clipped)
            painter.setClipRegion(clip);
        const QFont font = painter.font();
        {
            PainterIsolation guard(&painter, c.full);
            painter.setPen(Qt::red);
            painter.setBrush(Qt::black);
            painter.setClipRect(QRect(0, 0, 2, 2), c.clipped ? Qt::IntersectClip : Qt::ReplaceClip);
            painter.setOpacity(0.5);
            QFont big = font;
            big.setPixelSize(31);
            painter.setFont(big);
        }
        EXPECT_EQ(painter.pen(), pen);
        EXPECT_EQ(painter.brush(), brush);
        EXPECT_EQ(painter.hasClipping(), c.clipped);
        if (c.clipped) {
            EXPECT_EQ(painter.clipRegion(), clip);
        }
        // What only the full guard keeps.
        EXPECT_EQ(painter.opacity() == 1.0, c.full);
        EXPECT_EQ(painter.font() == font, c.full);
        // The painter still draws where the restored clip allows.
        painter.fillRect(image.rect(), Qt::black);
        painter.end();
        EXPECT_EQ(image.pixel(30, 30) == qRgb(255, 255, 255), c.clipped);
        EXPECT_NE(image.pixel(10, 10), qRgb(255, 255, 255));
    }
}

}  // namespace StylePolishTestFile
} // namespace
