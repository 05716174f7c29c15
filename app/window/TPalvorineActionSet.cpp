/*
 * Builds the menu bar and the command objects behind it, and keeps both in step with the window's
 * idle and busy phases. The commands are TActionWrapper objects; three plain QAction items for
 * Run, Quit and Preferences sit in the menus and pass a click on to a wrapper or to the window.
 * setMenuState records the phase and locks or restores the wrappers, while the Run and File menus
 * refresh themselves when they open. Texts come from MacMenuStrings, at construction and again on
 * a language change.
 */
#include "app/window/TPalvorineActionSet.h"

#include "app/window/PluginUI.h"
#include "services/app/AppVars.h"
#include "services/app/Locations.h"
#include "services/app/MacMenuStrings.h"
#include "services/app/NurvoApplication.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

#ifndef NURVO_WEB_SITE
#define NURVO_WEB_SITE "https://www.nurvo.com"
#endif

using Nurvo::MacMenuStrings;

namespace {


// Falls back to "en" when the application object is of another class or has no language set, so
// the web address built from it gets no empty part.
QString languageCode()
{
    auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance());
    return app && !app->currentLanguage.isEmpty() ? app->currentLanguage : QStringLiteral("en");
}

// For example, an application name "Foo Bar" becomes "foo-bar".
QString webName() { return Nurvo::AppVars::applicationName().toLower().replace(QLatin1Char(' '), QLatin1Char('-')); }

} // namespace

// The order matters: menus and proxies use the actions, so the actions come first, and fileMenu
// and recentMenuPlace must exist before attachRecentFilesMenu runs. runAct, stopAct and
// optionsAction are put in no menu here; proxies stand in for them.
TPalvorineActionSet::TPalvorineActionSet(QWidget* mainWindow) : QObject(mainWindow), window(mainWindow)
{
    openAction = makeAction(MacMenuStrings::Open());
    openAction->setShortcut(QKeySequence::Open);
    saveAction = makeAction(MacMenuStrings::Save());
    saveAction->setShortcut(QKeySequence::Save);
    printAct = makeAction(MacMenuStrings::Print());
    printAct->setShortcut(QKeySequence::Print);
    stopAct = makeAction(MacMenuStrings::Cancel());
    helpAction = makeAction(MacMenuStrings::Help_item());
    helpAction->setShortcut(QKeySequence::HelpContents);
    siteAction = makeAction(MacMenuStrings::Site());
    aboutAction = makeAction(MacMenuStrings::About());
    aboutAction->setMenuRole(QAction::AboutRole);
    optionsAction = makeAction(MacMenuStrings::Preferences());
    runAct = makeAction(MacMenuStrings::Run());
    runAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    productAction = makeAction(MacMenuStrings::ProductWebPage());

    // These connections are matched by text at run time. Renaming a slot without changing its
    // string still compiles, but the command then does nothing apart from a warning in the log.
    connect(helpAction, SIGNAL(triggered()), this, SLOT(showHelp()));
    connect(siteAction, SIGNAL(triggered()), this, SLOT(visitSite()));
    connect(productAction, SIGNAL(triggered()), this, SLOT(openProductWebPage()));
    connect(aboutAction, SIGNAL(triggered()), this, SLOT(showAbout()));

    // One menu item serves both Run and Cancel. OnMenuAboutToShow picks its target when the menu
    // opens, and OnProxyRunTriggered passes the click on.
    runProxy = new QAction(MacMenuStrings::Run(), this);
    connect(runProxy, SIGNAL(triggered(bool)), this, SLOT(OnProxyRunTriggered(bool)));
    quitAction = new QAction(MacMenuStrings::Quit(), this);
    quitAction->setMenuRole(QAction::QuitRole);
    // The desktop's own quit key; the menu role gives it on systems whose application menu
    // takes the item.
    quitAction->setShortcut(QKeySequence::Quit);
    connect(quitAction, SIGNAL(triggered()), this, SLOT(OnQuitTriggered()));
    // Takes the Preferences menu role in place of optionsAction. setMenuState does not lock this
    // item; OnShowOptionsTriggered checks optionsAction instead.
    preferencesProxy = new QAction(optionsAction->text(), this);
    preferencesProxy->setMenuRole(QAction::PreferencesRole);
    preferencesProxy->setIconVisibleInMenu(false);
    connect(preferencesProxy, SIGNAL(triggered()), this, SLOT(OnShowOptionsTriggered()));

    bar = new QMenuBar(nullptr);
    fileMenu = bar->addMenu(MacMenuStrings::File());
    fileMenu->addAction(openAction);
    // Kept as an anchor: insertMenu puts the recent-files submenu in front of it, which is between
    // Open and Save.
    recentMenuPlace = fileMenu->addSeparator();
    fileMenu->addAction(saveAction);
    fileMenu->addSeparator();
    fileMenu->addAction(printAct);
    if (auto* editor = qobject_cast<PluginUI*>(mainWindow))
        attachRecentFilesMenu(editor->recentFilesMenu());

    runMenu = bar->addMenu(MacMenuStrings::Run());
    runMenu->addAction(runProxy);

    helpMenu = bar->addMenu(MacMenuStrings::Help_menu());
    helpMenu->addAction(helpAction);
    helpMenu->addAction(siteAction);
    helpMenu->addAction(productAction);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAction);
    helpMenu->addAction(quitAction);
    helpMenu->addAction(preferencesProxy);

    // Both menus share one slot, which tells them apart by sender().
    connect(fileMenu, SIGNAL(aboutToShow()), this, SLOT(OnMenuAboutToShow()));
    connect(runMenu, SIGNAL(aboutToShow()), this, SLOT(OnMenuAboutToShow()));
    // With another application class there is no such signal, and the texts stay as they were
    // built.
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(OnLanguageChanged(const QString&)));

    // On this platform the menu bar is the window's own; the window then parents it, and the
    // guarded pointer notices when it goes with the window first.
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow))
        main->setMenuBar(bar);
}

// The guarded pointer is null if the window has already deleted the bar, and deleting null does
// nothing.
TPalvorineActionSet::~TPalvorineActionSet() { delete bar.data(); }

// The set is the parent and so deletes the action. The icon is kept out of menus because an action
// can take over a button's icon in becomeDefaultFor.
TActionWrapper* TPalvorineActionSet::makeAction(const QString& text)
{
    auto* action = new TActionWrapper(text, this);
    action->setIconVisibleInMenu(false);
    return action;
}

// Runs at construction and again whenever the File menu opens, so a call with the menu already
// attached must change nothing. Null is accepted and leaves the File menu without the submenu.
void TPalvorineActionSet::attachRecentFilesMenu(QMenu* menu)
{
    if (menu == recentMenu)
        return;
    // A menu that was deleted meanwhile reads as null here and took its own action along, so there
    // is nothing to remove.
    if (recentMenu)
        fileMenu->removeAction(recentMenu->menuAction());
    recentMenu = menu;
    if (menu) {
        menu->setTitle(MacMenuStrings::OpenRecent());
        fileMenu->insertMenu(recentMenuPlace, menu);
    }
}

// Going busy first saves each command's state and then disables it; saving after the lock would
// record "disabled" for all of them. runAct is in neither list, so its own state is left alone.
void TPalvorineActionSet::setMenuState(EMenuState newState)
{
    if (newState == state)
        return;
    state = newState;
    TActionWrapper* const locked[] = {stopAct, helpAction, siteAction, aboutAction, optionsAction, productAction};
    if (newState != MenuIdle) {
        for (TActionWrapper* action : {openAction, saveAction, printAct})
            action->saveState();
        // The qualified call is needed: TActionWrapper::setEnabled would discard the state saved
        // just above, and the return to idle would have nothing to give back.
        for (TActionWrapper* action : {saveAction, printAct, openAction})
            action->QAction::setEnabled(false);
        for (TActionWrapper* action : locked)
            action->saveState();
        // Cancel is the one command that a busy phase can leave enabled, and only in
        // MenuBusyCancel.
        stopAct->QAction::setEnabled(newState == MenuBusyCancel);
        for (TActionWrapper* action : {helpAction, siteAction, aboutAction, optionsAction, productAction})
            action->QAction::setEnabled(false);
        return;
    }
    // Example: Save was disabled when idle, so SavedYes was stored and it comes back disabled. If
    // the window called setEnabled(true) during the phase, the stored value became SavedNothing
    // and Save stays enabled.
    for (TActionWrapper* action : {saveAction, openAction, printAct})
        action->restoreState();
    for (TActionWrapper* action : locked)
        action->restoreState();
}

// Prefers the help installed with the program and turns to the web page when that file is missing.
// A folder "/opt/x" gives "/opt/x/help/index.html"; the separator is added only if the folder does
// not already end in one.
void TPalvorineActionSet::showHelp()
{
    QString path = Nurvo::Locations::resourceFolder();
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    path += QLatin1String("help/index.html");
    if (QFileInfo(path).isFile()) {
        openWithSystem(QUrl::fromLocalFile(path));
        return;
    }
    openWithSystem(QUrl(QStringLiteral(NURVO_WEB_SITE "/%1/%2-tutorial/howwork/index.php").arg(languageCode(), webName())));
}

void TPalvorineActionSet::openWithSystem(const QUrl& url)
{
    if (QDesktopServices::openUrl(url))
        return;
    // Without a browser the command would otherwise do nothing at all.
    QMessageBox::warning(window.data(), Nurvo::AppVars::titleWithVersion(),
                         tr("No web browser could be started to show %1.").arg(url.toDisplayString()), QMessageBox::Ok);
}

void TPalvorineActionSet::visitSite() { openWithSystem(QUrl(QStringLiteral(NURVO_WEB_SITE "?ref=8bf"))); }

void TPalvorineActionSet::openProductWebPage() { openWithSystem(QUrl(Nurvo::AppVars::productUrl())); }

// The box runs its own event loop, so the window can be destroyed while it is open. That is why
// the guarded pointer is tested again before the filter is put back, rather than the copy in
// parent.
void TPalvorineActionSet::showAbout()
{
    // The window's application-wide filter would see the box's events; it steps aside meanwhile.
    QWidget* parent = window.data();
    if (parent)
        qApp->removeEventFilter(parent);
    const QString name = Nurvo::AppVars::companyName() + QLatin1Char(' ') + Nurvo::AppVars::applicationName();
    // The title is the menu text without its trailing dots: "About..." becomes "About".
    QMessageBox::about(parent, MacMenuStrings::About().remove(QLatin1String("...")),
                       QStringLiteral("<b>%1</b><br>%2 %3<br><br>%4")
                           .arg(name, tr("Version"), Nurvo::AppVars::applicationBuildRev(),
                                QStringLiteral(NURVO_WEB_SITE).toHtmlEscaped()));
    if (window)
        qApp->installEventFilter(window.data());
}

// Fetches each text anew, so a command added to the constructor needs a line here too. Proxies
// hold their own copy of the text and are set separately. runProxy gets the Run text even during a
// cancellable phase; the next opening of the menu corrects it.
void TPalvorineActionSet::OnLanguageChanged(const QString&)
{
    helpMenu->setTitle(MacMenuStrings::Help_menu());
    fileMenu->setTitle(MacMenuStrings::File());
    if (recentMenu)
        recentMenu->setTitle(MacMenuStrings::OpenRecent());
    openAction->setText(MacMenuStrings::Open());
    saveAction->setText(MacMenuStrings::Save());
    printAct->setText(MacMenuStrings::Print());
    runMenu->setTitle(MacMenuStrings::Run());
    stopAct->setText(MacMenuStrings::Cancel());
    runAct->setText(MacMenuStrings::Run());
    runProxy->setText(MacMenuStrings::Run());
    helpAction->setText(MacMenuStrings::Help_item());
    siteAction->setText(MacMenuStrings::Site());
    aboutAction->setText(MacMenuStrings::About());
    optionsAction->setText(MacMenuStrings::Preferences());
    quitAction->setText(MacMenuStrings::Quit());
    preferencesProxy->setText(MacMenuStrings::Preferences());
    productAction->setText(MacMenuStrings::ProductWebPage());
}

// The event must come from new, because postEvent hands it to Qt's queue, which deletes it after
// delivery.
void TPalvorineActionSet::OnQuitTriggered()
{
    // The window's close handling decides, later, whether the program ends.
    if (window)
        QCoreApplication::postEvent(window.data(), new QCloseEvent);
}

// Refuses the command while optionsAction is disabled, as it is during a busy phase; the menu item
// itself may still look enabled.
void TPalvorineActionSet::OnShowOptionsTriggered()
{
    if (optionsAction->isEnabled())
        optionsAction->activate(QAction::Trigger);
}

void TPalvorineActionSet::OnMenuAboutToShow()
{
    // Valid only while a signal is being delivered; in a direct call it is null and neither branch
    // runs.
    QObject* menu = sender();
    if (menu == runMenu) {
        if (state == MenuBusyCancel) {
            proxyTarget = stopAct;
            runProxy->setEnabled(true);
        } else {
            proxyTarget = runAct;
            // The proxy has to mirror visibility as well, since a hidden runAct can still count as
            // a command the menu would otherwise offer.
            runProxy->setEnabled(runAct->isVisible() && runAct->isEnabled());
        }
        runProxy->setText(proxyTarget->text());
    } else if (menu == fileMenu) {
        // Asks the editor again on each opening, in case it now has a different menu.
        if (auto* editor = qobject_cast<PluginUI*>(window.data()))
            attachRecentFilesMenu(editor->recentFilesMenu());
        if (recentMenu && !recentMenu->actions().isEmpty())
            recentMenu->setEnabled(openAction->isEnabled());
    }
}

// Example: the menu opens in MenuBusyCancel, so the target is stopAct. The work ends and the state
// becomes MenuIdle before the click, so stop is true but the state no longer matches, and nothing
// is triggered.
void TPalvorineActionSet::OnProxyRunTriggered(bool)
{
    if (!proxyTarget)
        return;
    // The state may have changed while the menu stayed open: a stale item does nothing.
    const bool stop = proxyTarget == stopAct;
    if ((stop && state == MenuBusyCancel) || (!stop && state != MenuBusyCancel))
        proxyTarget->activate(QAction::Trigger);
}
