/*
 * Checks a box that opens and closes its content below a clickable header. The header is 18 high
 * and an open box adds 6 pixels of margin and the content's height, which is where the expected
 * heights come from. Expanding and collapsing report through expandChanged whether the box is open
 * and whether the change is animated; a header click also sends expandClicked. Deleted content
 * goes away through a posted event, so the tests deliver it by hand before they look.
 */
#include "gui/docking/RollupBox.h"

#include "style/themes/Skin.h"
#include "style/themes/StyleManager.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using Nurvo::GUI::RollupBox;
using Nurvo::GUI::RollupHeaderWidget;

namespace {

// Has no parent, because setContent() puts it into a box. The minimum height makes an open box 18
// + 6 + 100 = 124 high.
QWidget* content100()
{
    auto* w = new QWidget;
    w->setMinimumHeight(100);
    return w;
}

QWidget* headerOf(RollupBox& box)
{
    return box.findChild<QWidget*>(QStringLiteral("__RollupHeader__"));
}

} // namespace

TEST(RollupBoxTest, HeightsAndAnimation)
{
    RollupBox box(nullptr);
    box.setContent(content100(), true);
    EXPECT_EQ(box.height(), 18);
    EXPECT_EQ(box.minimumHeight(), 18);
    QSignalSpy changed(&box, &RollupBox::expandChanged);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool expanded;
        bool animated;
        int height; // once settled
    };
    // Each step starts where the last one ended. The second asks for an animation, but the box is
    // already 124 high, so it reports none and still sends its signal. The calls without a second
    // argument show that animation is the default.
    const Step steps[] = {
        {"doExpand(true, false)", [&] { box.doExpand(true, false); }, true, false, 124},
        {"expanding again", [&] { box.doExpand(true, true); }, true, false, 124},
        {"doRollup(true)", [&] { box.doRollup(true); }, false, true, 18},
        {"doExpand(true)", [&] { box.doExpand(true); }, true, true, 124},
        {"doRollup(true, false)", [&] { box.doRollup(true, false); }, false, false, 18},
    };
    for (const Step& s : steps) {
        changed.clear();
        const int before = box.height();
        s.act();
        ASSERT_EQ(changed.count(), 1) << s.what;
        EXPECT_EQ(changed.at(0).at(0).toBool(), s.expanded) << s.what;
        EXPECT_EQ(changed.at(0).at(1).toBool(), s.animated) << s.what;
        EXPECT_EQ(box.isExpanded(), s.expanded) << s.what;
        if (s.animated) {
            // Right after the call the height must not have jumped; the final value is then waited
            // for.
            EXPECT_EQ(box.height(), before) << s.what << ": the animation starts where the box is";
            QTRY_COMPARE_WITH_TIMEOUT(box.height(), s.height, 2000);
        }
        EXPECT_EQ(box.height(), s.height) << s.what;
        // Minimum and maximum both equal the height, so a surrounding layout can neither stretch
        // nor squeeze the box once it has settled.
        EXPECT_EQ(box.minimumHeight(), s.height) << s.what;
        EXPECT_EQ(box.maximumHeight(), s.height) << s.what;
    }
}

TEST(RollupBoxTest, NavigatorBoxNeverAnimates)
{
    RollupBox box(nullptr);
    QWidget* content = content100();
    auto* navigator = new QWidget(content);
    // This named child sets the content apart from that of the other tests. The calls that animate
    // there go straight to 124 and 18 here, so the heights are checked without waiting.
    navigator->setObjectName(QStringLiteral("mainNavigator"));
    box.setContent(content, true);
    box.show();
    QSignalSpy changed(&box, &RollupBox::expandChanged);
    box.doExpand(true);
    EXPECT_EQ(box.height(), 124);
    EXPECT_TRUE(navigator->isVisible());
    box.doRollup(true);
    EXPECT_EQ(box.height(), 18);
    EXPECT_TRUE(navigator->isHidden());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.at(0).at(1).toBool());
    EXPECT_FALSE(changed.at(1).at(1).toBool());
}

TEST(RollupBoxTest, HeaderClicksAndChildren)
{
    RollupBox box(nullptr);
    box.setText(QStringLiteral("Layers"));
    box.resize(200, 18);
    // Given the box as parent, the label becomes its content without a setContent() call. It ends
    // up one level deeper, inside the content frame.
    auto* first = new QLabel(QStringLiteral("first"), &box);
    first->setMinimumHeight(40);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.text(), QStringLiteral("Layers"));

    QSignalSpy clicked(&box, &RollupBox::expandClicked);
    QSignalSpy changed(&box, &RollupBox::expandChanged);
    QTest::mouseClick(headerOf(box), Qt::LeftButton, {}, QPoint(100, 9));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked.at(0).at(0).toBool());
    EXPECT_TRUE(box.isExpanded());
    QTRY_COMPARE_WITH_TIMEOUT(box.height(), 18 + 6 + 40, 2000);
    EXPECT_EQ(first->parentWidget()->parentWidget(), &box) << "the first child went into the content frame";

    // A right click does nothing; a disabled header ignores clicks.
    QTest::mouseClick(headerOf(box), Qt::RightButton, {}, QPoint(100, 9));
    EXPECT_EQ(clicked.count(), 1);
    headerOf(box)->setEnabled(false);
    QTest::mouseClick(headerOf(box), Qt::LeftButton, {}, QPoint(100, 9));
    EXPECT_EQ(clicked.count(), 1);
    headerOf(box)->setEnabled(true);

    // A second widget child replaces the first, which is deleted later.
    QPointer<QLabel> old = first;
    auto* second = new QLabel(QStringLiteral("second"), &box);
    second->setMinimumHeight(60);
    EXPECT_FALSE(old.isNull()) << "deleted later, not at once";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(box.height(), 18 + 6 + 60);
    // Relative to the content frame: 5 pixels on each side leave 200 - 10 = 190 for the width, and
    // 3 above and 3 below make up the 6 in the box's height.
    EXPECT_EQ(second->geometry(), QRect(5, 3, 190, 60));

    // Detached without deletion: the caller owns it again.
    auto* third = new QWidget;
    third->setMinimumHeight(10);
    // The false concerns the content being replaced: second loses its parent but is not deleted,
    // so the test must delete it. Posted deletions are delivered first, so a wrongly scheduled one
    // would have taken effect before the check.
    box.setContent(third, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second->parent() == nullptr);
    delete second;
}

TEST(RollupBoxTest, HeaderTakesTheThemeColourAfterAStyleChange)
{
    // One header lives through the style changes, so it has to renew its palette itself.
    RollupHeaderWidget header(nullptr);
    int checked = 0;
    QColor previous;
    for (const QString& name : Nurvo::Style::StyleManager::styleNames()) {
        QStyle* style = Nurvo::Style::StyleManager::createStyle(name);
        if (!style)
            continue;
        Nurvo::Style::StyleManager::applyStyle(style);
        // The odd colour is the fallback. Getting it back means the theme sets no header colour,
        // and such a theme is skipped.
        const QColor themed = Nurvo::Style::Skin::getColor(Nurvo::Style::Skin::RollupHeaderColor, QColor(1, 2, 3));
        if (themed == QColor(1, 2, 3))
            continue;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(header.palette().color(group, QPalette::Window), themed) << name.toStdString();
        // Counts changes between neighbouring usable themes. If they shared one colour, a header
        // that never updated would pass the checks above.
        if (previous.isValid() && previous != themed)
            ++checked;
        previous = themed;
    }
    EXPECT_GE(checked, 1) << "two themes with different header colours are needed";
}
