#include "gui/docking/RollupBar.h"

#include "style/themes/StyleIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using Nurvo::GUI::RollupBar;

namespace {

class Contents : public QWidget
{
public:
    QSize sizeHint() const override { return QSize(120, 50); }
};

// A window with a bar on its left edge and room beside it.
struct BarWindow
{
    // Each test case runs in a process of its own, side by side with others on one X server:
    // the windows stay apart and away from the screen's middle.
    explicit BarWindow(QPoint origin, Qt::ToolBarArea area = Qt::LeftToolBarArea)
    {
        window.setGeometry(QRect(origin, QSize(400, 300)));
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        contents = new Contents;
        bar = new RollupBar(&window, area, contents);
        layout->addWidget(bar);
        layout->addStretch();
        window.show();
        activate();
    }
    // The popup opens only over an active window; another process may have taken activation.
    void activate()
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QToolButton* button() const { return bar->findChild<QToolButton*>(QStringLiteral("rollupBtn")); }
    // Moves the real pointer (the X server sends the crossing events).
    static void pointTo(QWidget* w, QPoint pos)
    {
        QCursor::setPos(w->mapToGlobal(pos));
        QTest::qWait(30);
    }
    void away() { pointTo(&window, QPoint(350, 250)); }

    QWidget window;
    RollupBar* bar;
    Contents* contents;
};

QString iconPrefix(QToolButton* b)
{
    return b->property(Nurvo::Style::nurvoIconProperty).toString();
}

} // namespace

TEST(RollupBarTest, CollapsedBarOpensItsPopupOnTheSecondEntry)
{
    BarWindow w(QPoint(1150, 80));
    QSignalSpy changed(w.bar, &RollupBar::expandChanged);
    EXPECT_TRUE(w.contents->isVisible());
    w.away();
    QTest::mouseClick(w.button(), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(w.contents->isVisible());
    QWidget* popup = w.bar->popupFrame();

    // The pointer that clicked leaves and comes back: the first entry is skipped.
    w.away();
    w.activate();
    BarWindow::pointTo(w.bar, QPoint(5, 100));
    QTest::qWait(400);
    EXPECT_FALSE(popup->isVisible()) << "the first entry after collapsing is skipped";

    w.away();
    w.activate();
    BarWindow::pointTo(w.bar, QPoint(5, 100));
    QTest::qWait(100);
    EXPECT_FALSE(popup->isVisible()) << "the popup waits 250 ms";
    QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 2000);
    EXPECT_EQ(w.contents->parentWidget(), popup);
    EXPECT_TRUE(w.contents->isVisible());
    // Beside the bar, as tall as it and as wide as the contents want.
    EXPECT_EQ(popup->geometry(),
        QRect(w.bar->mapToGlobal(QPoint(w.bar->width(), 0)), QSize(120, w.bar->height())));

    // Into the popup and out again: it stays open while the pointer is over either, and closes
    // 350 ms after it left both unless the pointer returns.
    BarWindow::pointTo(popup, QPoint(60, 25));
    QTest::qWait(450);
    EXPECT_TRUE(popup->isVisible());
    BarWindow::pointTo(popup, QPoint(300, 25));
    EXPECT_TRUE(popup->isVisible());
    BarWindow::pointTo(popup, QPoint(60, 25));
    QTest::qWait(450);
    EXPECT_TRUE(popup->isVisible()) << "the pointer came back in time";
    BarWindow::pointTo(popup, QPoint(300, 25));
    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 2000);

    // Expanding brings the contents home.
    w.bar->setExpanded(true);
    EXPECT_EQ(w.contents->parentWidget(), w.bar);
    EXPECT_TRUE(w.contents->isVisible());
}

TEST(RollupBarTest, OuterControlsPutThePopupOverTheBar)
{
    BarWindow w(QPoint(1150, 820));
    QToolButton outer(&w.window);
    w.bar->setOuterControl(&outer, nullptr);
    w.bar->setExpanded(false);
    EXPECT_TRUE(w.button()->isVisible());
    w.bar->showPopup();
    QWidget* popup = w.bar->popupFrame();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->geometry(), QRect(w.bar->mapToGlobal(QPoint(0, 0)), QSize(120, w.bar->height())));
    w.bar->hidePopup();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(w.contents->parentWidget(), popup) << "the contents stay in the popup until the bar expands";

    // The outer button toggles the bar; expanded with outer controls, the bar's own button hides.
    QTest::mouseClick(&outer, Qt::LeftButton);
    EXPECT_TRUE(w.bar->isExpanded());
    EXPECT_FALSE(w.button()->isVisible());
    EXPECT_EQ(w.contents->parentWidget(), w.bar);
}

TEST(RollupBarTest, ForbiddingRollupExpandsAndIconsFollowAreaAndState)
{
    BarWindow w(QPoint(40, 820));
    w.bar->setExpanded(false);
    w.bar->setEnableRollup(false);
    EXPECT_TRUE(w.bar->isExpanded());
    EXPECT_FALSE(w.button()->isVisible());
    w.bar->setEnableRollup(true);
    EXPECT_TRUE(w.button()->isVisible());

    struct Case
    {
        Qt::ToolBarArea area;
        const char* expandedIcon;
        const char* collapsedIcon;
        QBoxLayout::Direction direction;
    };
    const Case cases[] = {
        {Qt::LeftToolBarArea, "png/expand_to_left", "png/expand_to_right", QBoxLayout::LeftToRight},
        {Qt::RightToolBarArea, "png/expand_to_right", "png/expand_to_left", QBoxLayout::RightToLeft},
        {Qt::TopToolBarArea, "png/expand_to_top", "png/expand_to_bottom", QBoxLayout::TopToBottom},
        {Qt::BottomToolBarArea, "png/expand_to_bottom", "png/expand_to_top", QBoxLayout::BottomToTop},
    };
    for (const Case& c : cases) {
        w.bar->setArea(c.area);
        w.bar->setExpanded(true);
        EXPECT_EQ(iconPrefix(w.button()), QLatin1String(c.expandedIcon)) << c.area;
        EXPECT_EQ(static_cast<QBoxLayout*>(w.bar->layout())->direction(), c.direction) << c.area;
        w.bar->setExpanded(false);
        EXPECT_EQ(iconPrefix(w.button()), QLatin1String(c.collapsedIcon)) << c.area;
    }

    // Two outer buttons carry the icons of the two states.
    QToolButton open(&w.window), close(&w.window);
    w.bar->setArea(Qt::LeftToolBarArea);
    w.bar->setOuterControl(&open, &close);
    EXPECT_EQ(iconPrefix(&open), QStringLiteral("png/expand_to_left"));
    EXPECT_EQ(iconPrefix(&close), QStringLiteral("png/expand_to_right"));
}
