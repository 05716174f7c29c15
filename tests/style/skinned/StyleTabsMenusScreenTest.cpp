// A real menu and a tab widget with triangular tabs in each built-in theme, shown on the test
// X server and grabbed: the pictures are kept for review by eye, probes check the theme's
// colours where the style fills whole areas.
#include "style/skinned/NurvoStyle.h"
#include "style/themes/DarkStyle.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/MidStyle.h"
#include "style/themes/Skin.h"

#include "style/Grabs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace Nurvo::Style;

namespace {

// Pairs a theme with the name that appears in failure traces and in the names of the kept
// pictures.
struct Theme
{
    const char* name;
    // A factory rather than a ready style, because QApplication::setStyle() takes ownership and
    // deletes the style it replaces; each test needs a fresh object for every theme.
    std::function<NurvoStyle*()> make;
};

const Theme kThemes[] = {
    {"NurvoStyle", [] { return new NurvoStyle; }},
    {"DarkStyle", [] { return new DarkStyle; }},
    {"MidStyle", [] { return new MidStyle; }},
};

// Installs the theme with its own palette, as the style manager does, at scale 1.
NurvoStyle* install(const Theme& theme)
{
    // The palette is read from the style before the style is handed over. The returned pointer
    // stays owned by the application, so it may be used only until the next setStyle() call.
    NurvoStyle* style = theme.make();
    QApplication::setPalette(style->standardPalette());
    QApplication::setStyle(style);
    // The pixmap cache is shared by the whole process; emptying it keeps pictures drawn under the
    // previous theme out of this one.
    QPixmapCache::clear();
    return style;
}

class StyleTabsMenusScreenTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Replacing the style deletes the last theme installed by the loop. The palette has to
        // follow, since it was set separately and would otherwise carry over into later tests.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
        QPixmapCache::clear();
    }
};

TEST_F(StyleTabsMenusScreenTest, MenuInEachTheme)
{
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        NurvoStyle* style = install(theme);
        QMenu menu;
        QAction* open = menu.addAction(QStringLiteral("Open"));
        open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        QPixmap picture(16, 16);
        picture.fill(Qt::darkCyan);
        QAction* grid = menu.addAction(QIcon(picture), QStringLiteral("Grid"));
        grid->setCheckable(true);
        grid->setChecked(true);
        QAction* rulers = menu.addAction(QStringLiteral("Rulers"));
        rulers->setCheckable(true);
        menu.addSection(QStringLiteral("Edit"));
        menu.addAction(QStringLiteral("Paste"))->setEnabled(false);
        menu.addSeparator();
        menu.addMenu(QStringLiteral("Recent files"))->addAction(QStringLiteral("one.jpg"));
        menu.setActiveAction(open);
        menu.popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        // Set again after the window is exposed, so that the grab shows an active item whatever
        // happened to it while the menu was opening.
        menu.setActiveAction(open);
        QTest::qWait(50);
        const QImage grab = menu.grab().toImage();
        Nurvo::Test::keepGrab(grab, QStringLiteral("menu-%1").arg(QLatin1String(theme.name)));

        const QPalette palette = menu.palette();
        // The second argument is the colour used when the theme doesn't name this one.
        const QColor highlight = style->extendedPalette()->getColor(Skin::MenuItemHighlight, palette.color(QPalette::Dark));
        const QColor plain = palette.color(QPalette::Window).lighter(103);
        // Probe near each item's right end, clear of text, marks and arrows.
        auto probe = [&](QAction* action) {
            const QRect item = menu.actionGeometry(action);
            // QRect::right() is the last column inside the item, so this reads the third pixel
            // from the right edge, halfway down.
            return grab.pixel(item.right() - 2, item.center().y());
        };
        EXPECT_EQ(probe(open), highlight.rgb()) << "the active item";
        // Rulers is enabled, unchecked and not active, so its background shows the plain item
        // colour.
        EXPECT_EQ(probe(rulers), plain.rgb()) << "a plain item";
        menu.hide();
    }
}

TEST_F(StyleTabsMenusScreenTest, TriangularTabsInEachTheme)
{
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        NurvoStyle* style = install(theme);
        QTabWidget tabs;
        tabs.setTabShape(QTabWidget::Triangular);
        for (const char* title : {"Shapes", "Layers", "Print filter"})
            tabs.addTab(new QLabel(QString::fromLatin1(title)), QString::fromLatin1(title));
        tabs.resize(360, 160);
        tabs.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
        QTest::qWait(50);
        const QImage grab = tabs.grab().toImage();
        Nurvo::Test::keepGrab(grab, QStringLiteral("tabs-%1").arg(QLatin1String(theme.name)));

        const QTabBar* bar = tabs.tabBar();
        const QPalette palette = bar->palette();
        const QColor fill = style->extendedPalette()->getColor(Skin::TabShadow, palette.color(QPalette::Mid));
        auto probe = [&](int index) {
            // tabRect() is in the tab bar's coordinates while the grab covers the whole tab
            // widget, so the rectangle is moved by the bar's offset first.
            const QRect tab = bar->tabRect(index).translated(bar->mapTo(&tabs, QPoint(0, 0)));
            // Two pixels in and three down lies past the edge lines but still in the tab's corner,
            // away from the centred title.
            return grab.pixel(tab.left() + 2, tab.top() + 3);
        };
        // QTabWidget makes the first page added the current one, so index 0 is selected without a
        // call to select it.
        EXPECT_EQ(probe(0), palette.color(QPalette::Window).rgb()) << "the selected tab";
        EXPECT_EQ(probe(1), fill.rgb()) << "an unselected tab";
        EXPECT_EQ(probe(2), fill.rgb()) << "an unselected tab";
    }
}

} // namespace
