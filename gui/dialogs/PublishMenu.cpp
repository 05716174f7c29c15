/*
 * Fills a popup menu with a column of share buttons and turns a click on one of them into a signal
 * carrying the service's name. MakeMenu has to run first: it builds the menu, hangs it on the
 * given tool button and sets the tooltips. Each share button keeps its service name in a dynamic
 * property, which both the tooltip code and the shared click slot read back. The slots find out
 * which button was pressed through sender(), so they work only when a signal calls them.
 */
#include "gui/dialogs/PublishMenu.h"

#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIcons.h"

#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace Nurvo {
namespace GUI {

namespace {

// Dynamic property key under which a button carries its service name; it is written in addButton
// and read in Retranslate and OnPublishClicked, so all three must use the same key.
constexpr const char* serviceProperty = "Service";

} // namespace

PublishMenu::PublishMenu(QObject* parent)
    : QObject(parent)
{
}

QToolButton* PublishMenu::addButton(QWidget* parent, QLayout* layout, const char* icon, const QString& service)
{
    auto* button = new QToolButton(parent);
    button->setProperty(serviceProperty, service);
    layout->addWidget(button);
    Style::setStyleIcon(button, icon, Style::nurvoShapeNone, QSize());
    connect(button, &QToolButton::clicked, this, &PublishMenu::OnPublishClicked);
    return button;
}

// The menu and its widget action are children of `button` and go away with it, while the action
// owns the panel. The Facebook and Dropbox buttons are built like the others but hidden, so they
// take no room in the layout.
void PublishMenu::MakeMenu(QToolButton* button)
{
    menu = new QMenu(button);
    Style::setNurvoShape(menu, Style::nurvoShapeTool);

    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    facebook = addButton(panel, layout, "topbar/facebook", QStringLiteral("Facebook"));
    facebook->hide();
    twitter = addButton(panel, layout, "topbar/twitter", QStringLiteral("Twitter"));
    flickr = addButton(panel, layout, "topbar/flickr", QStringLiteral("Flickr"));
    tumblr = addButton(panel, layout, "topbar/tumblr", QStringLiteral("Tumblr"));
    google = addButton(panel, layout, "topbar/google", QStringLiteral("Google+"));
    dropbox = addButton(panel, layout, "topbar/dropbox", QStringLiteral("Dropbox"));
    dropbox->hide();

    auto* action = new QWidgetAction(button);
    action->setDefaultWidget(panel);
    menu->addAction(action);
    button->setMenu(menu);

    connect(button, &QToolButton::clicked, this, &PublishMenu::publishMenuExec);
    Retranslate();
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        connect(app, &NurvoApplication::languageChanged, this, &PublishMenu::Retranslate);
}

// Rebuilds the tooltips from the stored service name, for example "Share on Flickr"; the name
// itself is not translated. The pointers are null until MakeMenu has filled them, hence the test.
void PublishMenu::Retranslate()
{
    for (QToolButton* button : {facebook, twitter, flickr, tumblr, google, dropbox}) {
        if (button) {
            button->setToolTip(QCoreApplication::translate("Nurvo::Publish", "Share on %1")
                                   .arg(button->property(serviceProperty).toString()));
        }
    }
}

void PublishMenu::OnPublishClicked()
{
    auto* button = qobject_cast<QWidget*>(sender());
    if (!button)
        return;
    const QString service = button->property(serviceProperty).toString();
    // A click on a widget inside a QWidgetAction does not close the menu by itself, so it is
    // hidden here, before receivers of the signal run.
    if (menu)
        menu->hide();
    emit ServiceClicked(service);
}

void PublishMenu::OnServiceClicked() {}

void PublishMenu::publishMenuExec()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button || !menu)
        return;
    // height() - 1 is the button's last pixel row. With a height of 24 that is row 23, and the
    // offset of 2 below opens the menu at row 25, which leaves one free row between them.
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height() - 1));
    menu->show();
    menu->exec(corner + QPoint(0, 2));
}

} // namespace GUI
} // namespace Nurvo
