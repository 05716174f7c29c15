// The window's menu commands on the real editor window: the menu bar, the enabling through a
// busy phase, the Run menu's item, quit, preferences and the help and web-page addresses. One
// application object per case, as the program builds it.
#include "app/window/EditorStart.h"
#include "app/window/PluginUI.h"
#include "EditorTestSupport.h"

#include "common/TestEnvironment.h"
#include "services/AppInstance.h"
#include "services/app/AppVars.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Nurvo::Test::TestEnvironment;

// Every address handed to the system, by scheme, instead of a browser opening.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Qt calls the handler by its method name, so `open` has to stay a slot or otherwise
    // invokable; after a rename the commands would run and record nothing.
    UrlRecorder()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        // The handlers are registered for the whole process, so they go with the recorder and
        // later cases get the system's own handling back.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Addresses in order of arrival. The tests compare the whole list, so a command that opens its
    // page twice fails as well.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// Counts the close requests that reach the window, and lets none of them close it.
class CloseCounter : public QObject
{
public:
    int closes = 0;
    // Returning true keeps the close event from the window's own handler, and ignore() marks the
    // request as refused, so the window stays open. Other events pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        ++closes;
        event->ignore();
        return true;
    }
};

// The editor over an empty settings store, with its menus at hand.
struct Editor : Nurvo::Test::EditorSession
{
    // The comma expression empties the store before the base class is built, so the session starts
    // on the empty store. `set` is read afterwards, when the base has made the window.
    Editor() : EditorSession((AppInstance::resetStore(), QStringList())), set(window->actionSet) {}

    QMenu* menu(const QString& title) const
    {
        // Compares the title as currently translated, ampersand included: "&Run" is found, "Run"
        // is not, and an English title fails once the language has been switched.
        for (QAction* action : window->menuBar()->actions())
            if (action->menu() && action->menu()->title() == title)
                return action->menu();
        return nullptr;
    }
    // What the user sees when opening the menu.
    static void open(QMenu* menu) { QMetaObject::invokeMethod(menu, "aboutToShow"); }

    TPalvorineActionSet* set = nullptr;
};

// Separators become "-", so a single list comparison checks the texts, their order and the
// grouping.
QStringList itemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Returns the first item whose text matches exactly, ampersand included, or null if there is none.
// Callers assert on the result before using it.
QAction* item(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(ActionSetTest, MenuBarHoldsTheCommandsWithoutIconsAndOnlyOpenIsEnabledAtStart)
{
    Editor e;
    ASSERT_NE(e.set, nullptr);
    const QString product = QStringLiteral("NURVO ") + Nurvo::AppVars::applicationName();
    struct MenuCase
    {
        QString title;
        QStringList items;
    };
    // The positions matter beyond this case: other tests take the web-site item as 1, Quit as 5
    // and Preferences as 6 of the Help menu. The separator counts too, being item 3.
    const MenuCase menus[] = {
        {"File", {"&Open...", "Recent Files", "-", "&Save...", "-", "&Print..."}},
        {"&Run", {"&Run"}},
        {"&Help",
         {product + " &Help...", "NURVO web-site", "Go To " + product + " Home Page", "-",
          "About NURVO " + Nurvo::AppVars::applicationName() + "...", "Quit " + product, "Preferences..."}},
    };
    QStringList titles;
    for (QAction* action : e.window->menuBar()->actions())
        titles << action->text();
    // The order is fixed here because the tests that switch languages find the Help menu as entry
    // 2 of the bar.
    EXPECT_EQ(titles, (QStringList{"File", "&Run", "&Help"}));
    for (const MenuCase& c : menus) {
        SCOPED_TRACE(c.title.toStdString());
        QMenu* menu = e.menu(c.title);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(itemTexts(menu), c.items);
        // An action may carry an icon for its tool button, as long as the menu is told not to show
        // it.
        for (QAction* action : menu->actions())
            EXPECT_TRUE(action->icon().isNull() || !action->isIconVisibleInMenu()) << action->text().toStdString();
    }
    // The top-bar icons went to the actions, and no menu shows them.
    EXPECT_FALSE(e.set->fileLoadAction()->icon().isNull());

    struct Enabling
    {
        const char* name;
        QAction* action;
        QToolButton* button;
        bool enabled;
    };
    // Open, options, help and about work without a document; save, print and run start disabled.
    const Enabling enabling[] = {
        {"open", e.set->fileLoadAction(), e.window->btnFileLoad, true},
        {"save", e.set->fileSaveAction(), e.window->btnFileSave, false},
        {"print", e.set->printAction(), e.window->btnPrint, false},
        {"run", e.set->runAction(), e.window->btnRun, false},
        {"options", e.set->showOptionsAction(), e.window->btnOption, true},
        {"help", e.set->showHelpAction(), e.window->btnHelp, true},
        {"about", e.set->showAboutAction(), e.window->btnInfo, true},
    };
    for (const Enabling& c : enabling) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.action->isEnabled(), c.enabled);
        EXPECT_EQ(c.button->isEnabled(), c.enabled);
        // The button must hold this very action, not a copy of its state: that link makes the
        // button follow when the action is locked or enabled.
        EXPECT_EQ(c.button->defaultAction(), c.action);
    }

    // The texts follow a language switch, and the English ones come back.
    const QStringList english{e.set->showHelpAction()->text(), e.set->productWebPageAction()->text(),
                              e.window->recentFilesMenu()->title()};
    e.app->switchLanguage(QStringLiteral("de"));
    // Taken as strings in the same order as `english`, so the loop can compare them by index.
    const QStringList german{e.set->showHelpAction()->text(), e.set->productWebPageAction()->text(),
                             e.window->recentFilesMenu()->title()};
    for (int i = 0; i < english.size(); ++i) {
        // A missing text would also differ from the English one, so emptiness is checked on its
        // own.
        EXPECT_FALSE(german.at(i).isEmpty());
        EXPECT_NE(german.at(i), english.at(i));
    }
    e.app->switchLanguage(QStringLiteral("en"));
    // Compared with spelled-out texts rather than with `english`, so a wrong text at the start
    // cannot confirm itself.
    EXPECT_EQ((QStringList{e.set->showHelpAction()->text(), e.set->productWebPageAction()->text(),
                           e.window->recentFilesMenu()->title()}),
              (QStringList{product + " &Help...", "Go To " + product + " Home Page", "Recent Files"}));
}

TEST(ActionSetTest, BusyPhaseLocksTheMenusAndGivesBackWhatTheWindowDidNotChange)
{
    Editor e;
    TPalvorineActionSet& set = *e.set;
    QMenu* runMenu = e.menu(QStringLiteral("&Run"));
    QMenu* helpMenu = e.menu(QStringLiteral("&Help"));
    ASSERT_TRUE(runMenu && helpMenu);
    // value() gives null for an index past the end, which the assertion below reports instead of a
    // crash.
    QAction* runItem = runMenu->actions().value(0);
    QAction* quit = helpMenu->actions().value(5);
    QAction* preferences = helpMenu->actions().value(6);
    ASSERT_TRUE(runItem && quit && preferences);
    QAction* site = item(helpMenu, QStringLiteral("NURVO web-site"));
    ASSERT_NE(site, nullptr);

    // A document is loaded: everything is available before the phase.
    for (TActionWrapper* action : {set.fileSaveAction(), set.printAction(), set.runAction()})
        action->setEnabled(true);

    // The spies watch the set's own actions, not the menu items, so they show whether a triggered
    // item really passes its command on.
    QSignalSpy options(set.showOptionsAction(), SIGNAL(triggered(bool)));
    QSignalSpy stops(set.stopAction(), SIGNAL(triggered(bool)));
    QSignalSpy runs(set.runAction(), SIGNAL(triggered(bool)));

    set.setMenuState(TPalvorineActionSet::MenuBusyCancel);
    // Open, for example, was put aside as enabled and is now off. Storing states a second time
    // would record "off", and the return to idle would leave it locked.
    set.setMenuState(TPalvorineActionSet::MenuBusyCancel); // must not overwrite what was put aside
    struct Busy
    {
        const char* name;
        QAction* action;
        bool enabled;
    };
    // Quit, Preferences and cancel stay enabled during the phase. Preferences does so although the
    // options action behind it is locked, which is why triggering it is tested separately below.
    const Busy busy[] = {
        {"open", set.fileLoadAction(), false},      {"save", set.fileSaveAction(), false},
        {"print", set.printAction(), false},        {"help", set.showHelpAction(), false},
        {"web site", site, false},                  {"product page", set.productWebPageAction(), false},
        {"about", set.showAboutAction(), false},    {"options", set.showOptionsAction(), false},
        {"quit", quit, true},                       {"preferences", preferences, true},
        {"cancel", set.stopAction(), true},
    };
    for (const Busy& c : busy)
        EXPECT_EQ(c.action->isEnabled(), c.enabled) << c.name;
    EXPECT_FALSE(e.window->btnFileLoad->isEnabled());

    // An empty recent-files list keeps its state; one with entries is locked with the open
    // command.
    QMenu* fileMenu = e.menu(QStringLiteral("File"));
    QMenu* recent = e.window->recentFilesMenu();
    ASSERT_TRUE(fileMenu && recent);
    // Recorded rather than assumed: the rule is that opening the File menu leaves this state
    // alone, whichever it is.
    const bool emptyState = recent->menuAction()->isEnabled();
    Editor::open(fileMenu);
    EXPECT_EQ(recent->menuAction()->isEnabled(), emptyState);
    const QString photo = TestEnvironment::resources() + QStringLiteral("/photo.jpg");
    {
        // The inner block closes the file before its path goes into the list.
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    e.window->addRecentFile(photo);
    // The File menu is opened again because the lock on the recent files is checked as the menu is
    // about to show.
    Editor::open(fileMenu);
    // Fetched again after the list has changed, so the checks do not rest on the pointer taken
    // before.
    recent = e.window->recentFilesMenu();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_FALSE(recent->menuAction()->isEnabled());

    Editor::open(runMenu);
    // The Run menu has a single item for both commands. Opening the menu changes its text and
    // state, so `runItem`, taken while it read "&Run", is now the "Cancel" item.
    EXPECT_EQ(itemTexts(runMenu), QStringList{"Cancel"});
    EXPECT_TRUE(runItem->isEnabled());
    // Preferences while the options are locked: nothing.
    preferences->trigger();
    // The enabled item was triggered, yet the locked options action must not fire.
    EXPECT_EQ(options.count(), 0);

    // The window decides during the phase that there is nothing to save.
    set.fileSaveAction()->setEnabled(false);

    // Going idle gives back the states put aside, but a state the window set during the phase
    // wins: save was on before, was switched off meanwhile, and stays off.
    set.setMenuState(TPalvorineActionSet::MenuIdle);
    // The Run menu stayed open: its stale "Cancel" does nothing now.
    runItem->trigger();
    // The item still reads "Cancel" because the menu was not reopened. It must neither stop a
    // phase that has ended nor start a run by surprise.
    EXPECT_EQ(stops.count(), 0);
    EXPECT_EQ(runs.count(), 0);

    // Everything was enabled before; only save, set explicitly meanwhile, stays off.
    for (const Busy& c : busy)
        EXPECT_EQ(c.action->isEnabled(), c.action != set.fileSaveAction()) << c.name;
    EXPECT_FALSE(set.fileSaveAction()->isEnabled());
    // The buttons follow their actions out of the phase as well: save stays off, open comes back.
    EXPECT_FALSE(e.window->btnFileSave->isEnabled());
    EXPECT_TRUE(e.window->btnFileLoad->isEnabled());
    {
        // The preferences dialog opens now; it is closed unchanged.
        Nurvo::Test::ModalAnswerer answerer;
        preferences->trigger();
        answerer.stop();
    }
    // The item that did nothing during the phase now reaches the options action, so the count goes
    // from 0 to 1.
    EXPECT_EQ(options.count(), 1);
    Editor::open(fileMenu);
    EXPECT_TRUE(recent->menuAction()->isEnabled());

    // Idle: the item is "&Run", enabled exactly when the run command is visible and enabled.
    struct RunCase
    {
        bool visible, enabled;
    };
    // The menu is reopened for each pair because the item takes its state at that moment.
    for (const RunCase& c : {RunCase{true, true}, RunCase{true, false}, RunCase{false, true}}) {
        SCOPED_TRACE(testing::Message() << "visible " << c.visible << " enabled " << c.enabled);
        set.runAction()->setVisible(c.visible);
        set.runAction()->setEnabled(c.enabled);
        Editor::open(runMenu);
        EXPECT_EQ(itemTexts(runMenu), QStringList{"&Run"});
        // Visible but disabled gives a disabled item, and so does enabled but hidden; the text
        // stays "&Run" in each case.
        EXPECT_EQ(runItem->isEnabled(), c.visible && c.enabled);
    }
    // The last pair left the command hidden, so it is restored before the item is expected to
    // start a run.
    set.runAction()->setVisible(true);
    set.runAction()->setEnabled(true);
    Editor::open(runMenu);
    runItem->trigger();
    EXPECT_EQ(runs.count(), 1);

    // A "&Run" item still shown when a phase begins does not start a run.
    set.setMenuState(TPalvorineActionSet::MenuBusyCancel);
    runItem->trigger();
    // The item was "&Run" when the phase began, so the trigger is dropped and the count stays at
    // the 1 from before.
    EXPECT_EQ(runs.count(), 1);
    Editor::open(runMenu);
    runItem->trigger();
    // Only after reopening does the item read "Cancel" and reach the stop action, for the first
    // time in this test.
    EXPECT_EQ(stops.count(), 1);
    set.setMenuState(TPalvorineActionSet::MenuIdle);
}

TEST(ActionSetTest, QuitAsksTheWindowToCloseAlsoWhileBusy)
{
    // Both states are tried because Quit stays enabled during a busy phase; each gets a fresh
    // editor and counter.
    for (TPalvorineActionSet::EMenuState state : {TPalvorineActionSet::MenuIdle, TPalvorineActionSet::MenuBusyCancel}) {
        SCOPED_TRACE(int(state));
        Editor e;
        CloseCounter counter;
        e.window->installEventFilter(&counter);
        e.set->setMenuState(state);
        QAction* quit = item(e.menu(QStringLiteral("&Help")),
                             QStringLiteral("Quit NURVO ") + Nurvo::AppVars::applicationName());
        ASSERT_NE(quit, nullptr);
        quit->trigger();
        // Posted, not sent: the window hears of it only when the loop runs.
        EXPECT_EQ(counter.closes, 0);
        // Runs the loop once so that the posted request arrives; the count of 1 also rules out a
        // second request.
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.closes, 1);
        e.window->removeEventFilter(&counter);
    }
}

// The quit item names the program where each language puts the object of its verb.
TEST(ActionSetTest, TheQuitItemReadsNaturallyInEveryLanguage)
{
    struct Case
    {
        const char* language;
        const char* text;
    };
    // The program name is spelled out here instead of being taken from AppVars, so these rows have
    // to change together with it.
    const Case cases[] = {
        {"en", "Quit NURVO Palvorine"},      {"de", "NURVO Palvorine beenden"}, {"fr", "Quitter NURVO Palvorine"},
        {"es", "Salir de NURVO Palvorine"},  {"it", "Esci da NURVO Palvorine"}, {"pt", "Sair de NURVO Palvorine"},
        {"ru", "Завершить NURVO Palvorine"}, {"jp", "NURVO Palvorine を終了"},
    };
    Editor e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // One editor serves all rows, which also shows that the open window's menus are
        // retranslated in place.
        e.app->switchLanguage(QLatin1String(c.language));
        // Found by position, as the title itself changes with the language.
        QAction* helpTitle = e.window->menuBar()->actions().value(2);
        ASSERT_NE(helpTitle, nullptr);
        ASSERT_NE(helpTitle->menu(), nullptr);
        QStringList texts;
        for (const QAction* action : helpTitle->menu()->actions())
            texts << action->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.text))) << texts.join(QLatin1String(" | ")).toStdString();
    }
}

// The desktop's quit key, pressed on the shown window, reaches the window as the Quit item does.
TEST(ActionSetTest, TheStandardQuitKeyAsksTheWindowToClose)
{
    Editor e;
    e.window->show();
    e.window->activateWindow();
    // A window shortcut is matched only while its window is active, so a key pressed earlier could
    // get lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.window.get()));
    const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    ASSERT_FALSE(keys.isEmpty());
    // The test presses Ctrl+Q itself, so it first makes sure that this is the platform's leading
    // quit key.
    EXPECT_EQ(keys.front(), QKeySequence(Qt::CTRL | Qt::Key_Q)) << "the desktop's quit key on this platform";
    CloseCounter counter;
    e.window->installEventFilter(&counter);
    QTest::keyClick(e.window.get(), Qt::Key_Q, Qt::ControlModifier);
    // The request may arrive after the key click has returned, hence the wait instead of a direct
    // comparison.
    EXPECT_TRUE(Nurvo::Test::waitFor([&] { return counter.closes == 1; }));
    e.window->removeEventFilter(&counter);
}

// With no browser on the machine each web command says so, naming the address, instead of
// doing nothing.
TEST(ActionSetTest, WebCommandsSayWhenNoBrowserCouldBeStarted)
{
    const QString helpFile = TestEnvironment::resources() + QStringLiteral("/help/index.html");
    // With the local help file present, the help command would open that file and not a web
    // address.
    QFile::remove(helpFile);
    // No program that could show a page can be found.
    const QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER"), defaultBrowser = qgetenv("DEFAULT_BROWSER");
    // The directory exists but is empty, so looking up a program by name finds nothing.
    const QString empty = TestEnvironment::root() + QStringLiteral("/no-programs");
    ASSERT_TRUE(QDir().mkpath(empty));
    qputenv("PATH", QFile::encodeName(empty));
    // These variables can name a browser directly, so changing PATH alone would not be enough.
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    {
        Editor e;
        Nurvo::Test::ModalAnswerer modals;
        QImage shot;
        // Each box overwrites `shot`, so the picture saved after the loop shows the last one, from
        // the product page.
        modals.onModal = [&shot](QWidget* modal) { shot = Nurvo::Test::shotWithModal(modal); };
        struct Case
        {
            const char* name;
            QAction* action;
        };
        const Case cases[] = {
            {"help", e.set->showHelpAction()},
            {"product page", e.set->productWebPageAction()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Cleared for each command, so the size check below counts the boxes of this command
            // alone.
            modals.seen.clear();
            c.action->trigger();
            // Has to stop the test on failure, because the lines below read the first entry.
            ASSERT_EQ(modals.seen.size(), 1u);
            EXPECT_EQ(modals.seen[0].title, Nurvo::AppVars::titleWithVersion());
            EXPECT_TRUE(modals.seen[0].text.startsWith(QStringLiteral("No web browser could be started to show ")))
                << modals.seen[0].text.toStdString();
            EXPECT_TRUE(modals.seen[0].text.contains(QStringLiteral("http"))) << modals.seen[0].text.toStdString();
            EXPECT_EQ(modals.seen[0].icon, QMessageBox::Warning);
        }
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/NoBrowserBox.png")));
        modals.stop();
    }
    // Put back after the block has ended, when the editor is already gone, so that later tests
    // find programs again.
    qputenv("PATH", path);
    qputenv("BROWSER", browser);
    qputenv("DEFAULT_BROWSER", defaultBrowser);
    // qgetenv returns an empty value both for an unset variable and for an empty one; an empty
    // result is put back as unset.
    if (browser.isEmpty())
        qunsetenv("BROWSER");
    if (defaultBrowser.isEmpty())
        qunsetenv("DEFAULT_BROWSER");
}

TEST(ActionSetTest, HelpAndWebCommandsOpenTheirAddresses)
{
    const QString site = QStringLiteral(NURVO_WEB_SITE);
    const QString helpFile = TestEnvironment::resources() + QStringLiteral("/help/index.html");
    struct Case
    {
        const char* name;
        const char* language;
        bool helpInstalled;
        const char* command; // the item's English text
        QUrl expected;
    };
    const QString app = Nurvo::AppVars::applicationName();
    const QString lower = app.toLower();
    // Help prefers the installed file and otherwise goes to the page in the current language, /de/
    // or /en/. The web-site address carries no language even with the editor in German.
    const Case cases[] = {
        {"local help", "de", true, "help", QUrl::fromLocalFile(helpFile)},
        {"online help", "de", false, "help", QUrl(site + "/de/" + lower + "-tutorial/howwork/index.php")},
        {"online help en", "en", false, "help", QUrl(site + "/en/" + lower + "-tutorial/howwork/index.php")},
        {"web site", "de", false, "site", QUrl(site + "?ref=8bf")},
        {"product page", "de", false, "product", QUrl(site + "/de/" + lower + "/index.php?ref=btn")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row creates this file; without the removal the "online help" row after it
        // would open the local page.
        QFile::remove(helpFile);
        if (c.helpInstalled) {
            ASSERT_TRUE(QDir().mkpath(TestEnvironment::resources() + QStringLiteral("/help")));
            QFile f(helpFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Built after the help file is in place or removed, so the editor meets the row's
        // situation from its start.
        Editor e;
        e.app->switchLanguage(QLatin1String(c.language));
        UrlRecorder recorder;
        // By place: the titles are translated.
        QAction* helpTitle = e.window->menuBar()->actions().value(2);
        QMenu* help = helpTitle ? helpTitle->menu() : nullptr;
        ASSERT_NE(help, nullptr);
        const QString command = QLatin1String(c.command);
        // The web-site item is taken by its place in the menu, 1, since its text may be
        // translated.
        QAction* action = command == "help" ? e.set->showHelpAction()
                        : command == "site" ? help->actions().value(1)
                                            : e.set->productWebPageAction();
        action->trigger();
        EXPECT_EQ(recorder.opened, QList<QUrl>{c.expected});
        if (command == "product") {
            // The link button of the top bar opens the same page.
            recorder.opened.clear();
            // The list was emptied first, so the comparison sees just what the button opened.
            e.window->btnLink->click();
            EXPECT_EQ(recorder.opened, QList<QUrl>{c.expected});
        }
    }
    // Leaves no help file behind that would change what the help command opens in later tests.
    QFile::remove(helpFile);
}

} // namespace

#include "ActionSetTest.moc"
