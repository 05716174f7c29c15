#pragma once

#include "app/window/TActionWrapper.h"

#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

class QUrl;

class QWidget;
class PluginUI;

// The program's menu commands, shared by the window's menu bar and its top-bar buttons. It
// keeps the menus in step with the window's busy phases and carries the commands that need no
// document: help, the maker's web pages, the About box, quit and preferences. A Qt child of the
// main window; it owns the menu bar, which it hands to the window. GUI thread only.
class TPalvorineActionSet : public QObject
{
    Q_OBJECT

public:
    enum EMenuState
    {
        MenuIdle = 0,
        MenuBusyCancel = 1,   // a covering, load or save runs and can be cancelled
        MenuBusyNoCancel = 2, // busy without the Cancel command
    };

    explicit TPalvorineActionSet(QWidget* mainWindow);
    ~TPalvorineActionSet() override;

    TActionWrapper* fileLoadAction() const { return openAction; }
    TActionWrapper* fileSaveAction() const { return saveAction; }
    TActionWrapper* printAction() const { return printAct; }
    TActionWrapper* showHelpAction() const { return helpAction; }
    TActionWrapper* showAboutAction() const { return aboutAction; }
    TActionWrapper* showOptionsAction() const { return optionsAction; }
    TActionWrapper* stopAction() const { return stopAct; }
    TActionWrapper* runAction() const { return runAct; }
    TActionWrapper* productWebPageAction() const { return productAction; }

    QMenuBar* menuBar() const { return bar; }
    EMenuState menuState() const { return state; }

    // Idle (0) or busy (1, 2). Entering a busy state puts the commands' states aside and locks
    // them; returning to idle gives back the states the window did not set meanwhile.
    void setMenuState(EMenuState newState);

private slots:
    void showHelp();
    void visitSite();
    void openProductWebPage();
    void showAbout();
    void OnLanguageChanged(const QString& language);
    void OnQuitTriggered();
    void OnShowOptionsTriggered();
    void OnMenuAboutToShow();
    void OnProxyRunTriggered(bool checked);

private:
    // Hands the address to the desktop; says so when no browser could be started.
    void openWithSystem(const QUrl& url);
    TActionWrapper* makeAction(const QString& text);
    void attachRecentFilesMenu(QMenu* menu);
    void setTexts();

    QPointer<QWidget> window;
    TActionWrapper* openAction;
    TActionWrapper* saveAction;
    TActionWrapper* printAct;
    TActionWrapper* stopAct;
    TActionWrapper* helpAction;
    TActionWrapper* siteAction;
    TActionWrapper* aboutAction;
    TActionWrapper* optionsAction;
    TActionWrapper* runAct;
    TActionWrapper* productAction;
    QAction* runProxy;
    QPointer<QAction> proxyTarget; // none until the Run menu opened once
    QAction* quitAction;
    QAction* preferencesProxy;
    QPointer<QMenuBar> bar; // the window deletes it first when it goes before the set
    QMenu* fileMenu;
    QMenu* runMenu;
    QMenu* helpMenu;
    QPointer<QMenu> recentMenu;
    QAction* recentMenuPlace; // the separator after the recent-files submenu
    EMenuState state = MenuIdle;
};
