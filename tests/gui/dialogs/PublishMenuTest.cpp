/*
 * Tests the publish menu in two ways: by opening it with a simulated click on its tool button, and
 * by reading the buttons inside it without opening it. Both ways find a service's button through
 * its "Service" property, so they depend neither on widget order nor on translated text. Each test
 * sets the language first, because the application object is shared by the tests of a process.
 */
#include "gui/dialogs/PublishMenu.h"

#include "gui/dialogs/ModalHelper.h"
#include "services/app/NurvoApplication.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <algorithm>

using Nurvo::GUI::PublishMenu;

namespace {

NurvoApplication* app()
{
    return qobject_cast<NurvoApplication*>(QCoreApplication::instance());
}

QToolButton* serviceButton(QWidget* menu, const QString& service)
{
    for (QToolButton* b : menu->findChildren<QToolButton*>())
        if (b->property("Service").toString() == service)
            return b;
    return nullptr;
}

} // namespace

TEST(PublishMenuTest, MenuShowsFourServicesAndReportsTheClickedOne)
{
    app()->switchLanguage(QStringLiteral("en"));
    QWidget window;
    auto* share = new QToolButton(&window);
    share->setGeometry(10, 10, 30, 30);
    PublishMenu publish(nullptr);
    publish.MakeMenu(share);
    QSignalSpy spy(&publish, &PublishMenu::ServiceClicked);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QStringList shown, hidden;
    QPoint menuPos;
    bool menuClosed = false;
    // The callback is set before the click that opens the menu and works on the popup while it is
    // open. It only stores what it finds; the checks come after the click.
    Nurvo::Test::onPopup([&](QWidget* popup) {
        menuPos = popup->pos();
        std::vector<QToolButton*> buttons;
        for (QToolButton* b : popup->findChildren<QToolButton*>())
            (b->isVisible() ? buttons.push_back(b) : hidden.push_back(b->property("Service").toString()));
        // findChildren() follows the object tree, not the screen, so the global y position decides
        // the order the services are compared in.
        std::sort(buttons.begin(), buttons.end(),
            [](QToolButton* a, QToolButton* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        for (QToolButton* b : buttons)
            shown << b->property("Service").toString();
        QTest::mouseClick(serviceButton(popup, QStringLiteral("Google+")), Qt::LeftButton);
        menuClosed = !popup->isVisible();
    });
    QTest::mouseClick(share, Qt::LeftButton);

    EXPECT_EQ(shown, (QStringList{"Twitter", "Flickr", "Tumblr", "Google+"}));
    hidden.sort();
    EXPECT_EQ(hidden, (QStringList{"Dropbox", "Facebook"}));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("Google+"));
    EXPECT_TRUE(menuClosed);
    // The button is 30 high, so its last pixel row is 29. The menu starts at 29 + 2 = 31 in button
    // coordinates, which leaves one free row.
    EXPECT_EQ(menuPos, share->mapToGlobal(QPoint(0, share->height() - 1)) + QPoint(0, 2));
}

TEST(PublishMenuTest, TooltipsFollowTheLanguage)
{
    app()->switchLanguage(QStringLiteral("en"));
    QToolButton share;
    PublishMenu publish(nullptr);
    publish.MakeMenu(&share);
    QMenu* menu = share.menu();
    ASSERT_NE(menu, nullptr);
    auto* action = qobject_cast<QWidgetAction*>(menu->actions().value(0));
    ASSERT_NE(action, nullptr);
    QWidget* panel = action->defaultWidget();
    struct Case
    {
        const char* language;
        const char* pattern;
    };
    // The menu exists before the language changes, so its tooltips must be renewed in place: "Auf
    // %1 teilen" gives "Auf Flickr teilen". English comes last and leaves the shared application
    // in the language the test began with.
    for (const Case& c : {Case{"de", "Auf %1 teilen"}, Case{"en", "Share on %1"}}) {
        app()->switchLanguage(QLatin1String(c.language));
        for (const char* service : {"Facebook", "Twitter", "Flickr", "Tumblr", "Google+", "Dropbox"}) {
            QToolButton* b = serviceButton(panel, QLatin1String(service));
            ASSERT_NE(b, nullptr) << service;
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.pattern).arg(QLatin1String(service))) << c.language;
        }
    }
}
