/*
 * Drives the application object through start-up, language switching, file-open requests, mouse
 * release catching, style signals, dialogs and quitting. Start-up reads the settings store, so a
 * case that needs a saved language writes it to disk first and builds the object afterwards.
 * Helpers at the top stand in for the main window, a widget and a worker that warns, and record
 * what reaches them. Modal dialogs block the caller, so a timer started beforehand answers them
 * from within their own event loop.
 */
#include "services/app/NurvoApplication.h"

#include "services/app/AppVars.h"
#include "services/app/MacMenuStrings.h"
#include "services/app/NurvoLogger.h"
#include "services/platform/MouseReleaseCatch.h"

#include "services/AppInstance.h"
#include "common/TestCatalogues.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtCore/private/qobject_p.h>

#include <cmath>

using Nurvo::Test::TestEnvironment;

namespace {

// Records every languageChanged emission, also those made inside the constructor, where no
// connection can exist yet.
QStringList emittedLanguages;

// Qt's spy callbacks number signals alone, while methodCount() and method() also cover slots and
// other invokable methods. Counting only signals from the root class downwards gives the matching
// number; -1 means there is no such signature.
int signalIndexOf(const QMetaObject* mo, const char* signature)
{
    int index = 0;
    for (int m = 0; m < mo->methodCount(); ++m) {
        const QMetaMethod method = mo->method(m);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        if (method.methodSignature() == signature)
            return index;
        ++index;
    }
    return -1;
}

// While registered, this runs for every signal any object emits, so it has to filter. argv[0] is
// the place for a return value, and the arguments start at argv[1].
void signalBegin(QObject* caller, int signalIndex, void** argv)
{
    // The same index can mean a different signal in another class, so the class is compared as
    // well. The index itself is worked out once, on the first signal seen.
    static const int languageChanged = signalIndexOf(&NurvoApplication::staticMetaObject, "languageChanged(QString)");
    if (caller->metaObject() == &NurvoApplication::staticMetaObject && signalIndex == languageChanged)
        emittedLanguages.append(*reinterpret_cast<const QString*>(argv[1]));
}

class LanguageSpy
{
public:
    // The list is shared by the whole file, so it is emptied before recording starts.
    LanguageSpy()
    {
        emittedLanguages.clear();
        qt_register_signal_spy_callbacks(&set_);
    }
    ~LanguageSpy() { qt_register_signal_spy_callbacks(nullptr); }

private:
    // Qt holds on to the address given to it, so this set has to live until the destructor
    // unregisters it.
    QSignalSpyCallbackSet set_{&signalBegin, nullptr, nullptr, nullptr};
};

// An invalid value stands for "nothing saved", which is not the same as saving an empty string.
// The other settings are cleared too.
void setStoredLanguage(const QVariant& value)
{
    auto store = AppInstance::store();
    store->clear();
    if (value.isValid())
        store->setValue(QStringLiteral("LangNo"), value);
    // The application opens the store through an object of its own, so the value has to be on disk
    // before that.
    store->sync();
}

QString storedLanguage() { return AppInstance::store()->value(QStringLiteral("LangNo")).toString(); }

// Without a translator that knows the text, the source text itself comes back; the cases use that
// to recognise an untranslated state.
QString translated(const char* text) { return QCoreApplication::translate("Test", text); }

// The main window's side of file-open requests.
class OpenTarget : public QObject
{
public:
    QStringList files;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::FileOpen) {
            // The path is copied out because a posted event is deleted once it has been delivered.
            files.append(static_cast<QFileOpenEvent*>(e)->file());
            return true;
        }
        return QObject::event(e);
    }
};

class ReleaseRecorder : public QWidget
{
public:
    QList<Qt::MouseButton> releases;

protected:
    // The base class would ignore the press; leaving this empty keeps it accepted, so the widget
    // counts as the one pressed.
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* e) override { releases.append(e->button()); }
};

// The callback is a plain function with one context pointer, so its count lives outside any object
// and each case using it sets it to 0 first.
int caught = 0;
void* caughtContext = nullptr;
void onCaught(void* context)
{
    ++caught;
    caughtContext = context;
}

// A class with Q_OBJECT inside a source file needs the generated .moc file included at the end of
// that same file.
class Warner : public QObject
{
    Q_OBJECT
signals:
    void ShowWarning(const QString& title, const QString& text);
};

// The files stay empty, since the cases depend only on their existence and path. The path returned
// is absolute, for comparison with what the application queues.
QString makeFile(const QString& name)
{
    const QString path = TestEnvironment::root() + QStringLiteral("/files/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

class NurvoApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PutLibraryCataloguesBehindTests();
        setStoredLanguage(QVariant());
    }
    // The armed state does not belong to the application object, so a catch left armed would
    // swallow a release in a later case.
    void TearDown() override { Nurvo::Platform::MouseReleaseCatch::disarm(); }
};

TEST_F(NurvoApplicationTest, StartUpSetsNamesStoreAndLog)
{
    AppInstance app;
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("NURVO"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Palvorine"));
    EXPECT_EQ(QCoreApplication::organizationDomain(), Nurvo::AppVars::organisationDomain());
    // Closing the last window must not end the program by itself; quitting goes through the
    // application's own quit(), which announces it first.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_EQ(app->languages, QStringLiteral("en de fr es ru it pt jp"));
    EXPECT_EQ(app->styleScale, 1.0);
    EXPECT_EQ(app->openTarget, nullptr);
    EXPECT_EQ(app->clipboard, nullptr);
    EXPECT_EQ(app->settings.fileName(), TestEnvironment::configHome() + QStringLiteral("/NURVO/Palvorine.conf"));
    EXPECT_TRUE(QDir(TestEnvironment::dataHome() + QStringLiteral("/NURVO/Logs")).exists());

    // Library code reaches the object through qApp.
    EXPECT_EQ(qobject_cast<NurvoApplication*>(qApp), app.get());
    // The themes' icon folders are registered at start.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Styles/MidStyle/tools/brush-normal.svg")));

    // The destructor syncs the store.
    app->settings.setValue(QStringLiteral("Units/ScreenResolution"), 300);
    app.reset();
    QFile file(TestEnvironment::configHome() + QStringLiteral("/NURVO/Palvorine.conf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("ScreenResolution=300"));
}

TEST_F(NurvoApplicationTest, SavedLanguageIsSwitchedToOnceAtStart)
{
    struct Case
    {
        QVariant stored;
        const char* language;
    };
    // A number is a position, counted from 0, in "en de fr es ru it pt jp": 3 gives es and 7 gives
    // jp, while 9 and 12 lie past the end and give en. Codes are accepted in upper or mixed case,
    // and SP stands for es.
    const Case cases[] = {
        {QVariant(), "en"},          {QStringLiteral("de"), "de"}, {QStringLiteral("3"), "es"},
        {3, "es"},                   {QStringLiteral("7"), "jp"},  {QStringLiteral("0"), "en"},
        {QStringLiteral("9"), "en"}, {QStringLiteral("12"), "en"}, {QStringLiteral("SP"), "es"},
        {QStringLiteral("Sp"), "es"}, {QStringLiteral("RU"), "ru"}, {QStringLiteral("e"), "e"},
        {QStringLiteral("xx"), "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        setStoredLanguage(c.stored);
        // The emission happens inside the application's constructor, so the spy has to be
        // registered before the object is built.
        LanguageSpy spy;
        AppInstance app;
        EXPECT_EQ(emittedLanguages, QStringList{QLatin1String(c.language)});
        EXPECT_EQ(app->currentLanguage, QLatin1String(c.language));
        // The store is brought up to date as well: a saved "3" is replaced by "es".
        EXPECT_EQ(storedLanguage(), QLatin1String(c.language));
    }
}

TEST_F(NurvoApplicationTest, SavedGermanLoadsAllThreeTranslatorsInPriorityOrder)
{
    setStoredLanguage(QStringLiteral("de"));
    AppInstance app;
    EXPECT_FALSE(app->productTranslator.isEmpty());
    EXPECT_FALSE(app->libraryTranslator.isEmpty());
    EXPECT_FALSE(app->qtTranslator.isEmpty());
    // The three texts tell the order apart: the product's translation wins over the others, the
    // library's wins over Qt's, and Qt's is used where it alone has the text. Qt asks the
    // translator installed last first, so a changed order of installation fails here.
    EXPECT_EQ(translated("Shared"), QStringLiteral("Produkt"));
    EXPECT_EQ(translated("LibraryAndQt"), QStringLiteral("Bibliothek"));
    EXPECT_EQ(translated("QtOnly"), QStringLiteral("Qt-Text"));
    // The test catalogue has the word alone, not the pattern of the product's catalogues.
    EXPECT_EQ(Nurvo::MacMenuStrings::Quit(), QStringLiteral("Beenden NURVO Palvorine"));
    EXPECT_TRUE(Nurvo::AppVars::productUrl().endsWith(QLatin1String("/de/palvorine/index.php?ref=btn")));
}

TEST_F(NurvoApplicationTest, AnEmptySavedLanguageSwitchesNothing)
{
    // A null QString still makes a valid QVariant, so an empty value is really written; with no
    // value at all the start-up would switch to en.
    setStoredLanguage(QString());
    LanguageSpy spy;
    AppInstance app;
    EXPECT_TRUE(emittedLanguages.isEmpty());
    EXPECT_TRUE(app->currentLanguage.isEmpty());
    EXPECT_TRUE(app->productTranslator.isEmpty());
}

TEST_F(NurvoApplicationTest, SwitchingLanguageRetranslatesAndEmitsOnce)
{
    AppInstance app;
    QStringList seenInSlot;
    // Translating inside the slot shows the state at the moment of the signal; if it were emitted
    // before the translators were in place, this would record "de:Shared".
    QObject::connect(app.get(), &NurvoApplication::languageChanged,
                     [&](const QString& code) { seenInSlot.append(code + QLatin1Char(':') + translated("Shared")); });
    // Widgets connect by signature strings, some written with blanks.
    QSignalSpy spy(app.get(), SIGNAL(languageChanged( const QString& )));
    // The blanks in the signature have to be normalised away, or the spy would not find the
    // signal.
    ASSERT_TRUE(spy.isValid());

    app->switchLanguage(QStringLiteral("de"));
    app->switchLanguage(QStringLiteral("de")); // already in force
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(storedLanguage(), QStringLiteral("de"));
    // Receivers find the new translations in place.
    EXPECT_EQ(seenInSlot, QStringList{QStringLiteral("de:Produkt")});

    app->switchLanguage(QStringLiteral("fr")); // no French test files: untranslated, no complaint
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(app->currentLanguage, QStringLiteral("fr"));
    EXPECT_EQ(translated("Shared"), QStringLiteral("Shared"));
    // The library's own French catalogue, built into every program, gives the menu's word.
    EXPECT_EQ(Nurvo::MacMenuStrings::Quit(), QStringLiteral("Quitter NURVO Palvorine"));
}

TEST_F(NurvoApplicationTest, LanguageListShowsTheOfferedLanguages)
{
    setStoredLanguage(QStringLiteral("pt"));
    AppInstance app;
    QComboBox box;
    // An old entry shows that filling replaces the content of the box and does not add to it.
    box.addItem(QStringLiteral("stale"));
    app->fillLangList(&box);
    // The box has its own order: ru comes last here, although it stands fifth in the application's
    // list.
    const QStringList codes = {"en", "de", "fr", "es", "it", "pt", "jp", "ru"};
    const QStringList names = {"English",  "Deutsch",   QStringLiteral("Français"), QStringLiteral("Español"),
                               "Italiano", QStringLiteral("Português"), QStringLiteral("日本語"), QStringLiteral("Русский")};
    ASSERT_EQ(box.count(), codes.size());
    for (int i = 0; i < box.count(); ++i) {
        EXPECT_EQ(box.itemData(i).toString(), codes.at(i));
        EXPECT_EQ(box.itemText(i), names.at(i));
    }
    EXPECT_EQ(box.currentData().toString(), QStringLiteral("pt"));
    EXPECT_EQ(box.iconSize(), QSize(0, 0));

    // The list is read anew on each call, so a program can narrow the choice and fill the box
    // again.
    app->languages = QStringLiteral("en ru");
    app->fillLangList(&box);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemData(1).toString(), QStringLiteral("ru"));
    EXPECT_EQ(box.currentIndex(), 0); // "pt" is no longer offered
}

TEST_F(NurvoApplicationTest, CommandLineFilesAreReplayedInOrderWhenTheWindowAsks)
{
    const QString first = makeFile(QStringLiteral("first.jpg"));
    const QString second = makeFile(QStringLiteral("second image.png"));
    const QString third = makeFile(QStringLiteral("-dash.tif"));
    const QString cwd = QDir::currentPath();
    // Relative names are resolved against the current folder while the constructor runs. The old
    // folder comes back right after it, so the paths kept must be absolute by then.
    QDir::setCurrent(TestEnvironment::root() + QStringLiteral("/files"));
    AppInstance app({first, QStringLiteral("--some-option"), QStringLiteral("missing.jpg"),
                     QStringLiteral("second image.png"), QStringLiteral("--"), QStringLiteral("-dash.tif")});
    QDir::setCurrent(cwd);
    // The option and the file that does not exist are dropped, and "--" ends the options, so
    // "-dash.tif" after it counts as a file although it starts with a dash.
    EXPECT_EQ(app->pendingOpenFiles, (QStringList{first, second, third}));

    OpenTarget window;
    // Processing events before the window has asked proves that nothing is delivered to it early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.files.isEmpty());
    app->postEventsOpenFileFromParams(&window);
    // The queue is emptied at once, but the files travel as posted events and arrive only when
    // events are processed.
    EXPECT_TRUE(app->pendingOpenFiles.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.files, (QStringList{first, second, third}));
}

TEST_F(NurvoApplicationTest, FileOpenRequestsGoToTheTargetWhileItLives)
{
    AppInstance app;
    const QString a = makeFile(QStringLiteral("a.jpg"));
    const QString b = makeFile(QStringLiteral("b.jpg"));
    const QString missing = TestEnvironment::root() + QStringLiteral("/files/none.jpg");

    QFileOpenEvent early(a), lost(missing);
    QCoreApplication::sendEvent(app.get(), &early);
    QCoreApplication::sendEvent(app.get(), &lost);
    // With no target yet, an existing file is queued and a missing one is dropped without notice.
    EXPECT_EQ(app->pendingOpenFiles, QStringList{a});

    auto window = std::make_unique<OpenTarget>();
    app->postEventsOpenFileFromParams(window.get());
    QFileOpenEvent later(b), lostLater(missing);
    // The request for a is still waiting in the event queue at this point. The window sees a
    // before b only if b is posted behind it and not handed over directly.
    QCoreApplication::sendEvent(app.get(), &later);
    QCoreApplication::sendEvent(app.get(), &lostLater);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->files, (QStringList{a, b}));
    EXPECT_TRUE(app->pendingOpenFiles.isEmpty());

    // Once the window is gone, requests are queued again.
    window.reset();
    QFileOpenEvent afterWindow(b);
    QCoreApplication::sendEvent(app.get(), &afterWindow);
    EXPECT_EQ(app->pendingOpenFiles, QStringList{b});
}

TEST_F(NurvoApplicationTest, ArmedCatchSwallowsExactlyOneLeftRelease)
{
    AppInstance app;
    install_mouse_grabber();
    ReleaseRecorder widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Events given to the QWindow take the way of real input through the window system interface,
    // so the catch is tried where such input enters.
    QWindow* window = widget.windowHandle();
    const QPoint at(50, 50);
    caught = 0;
    int context = 0;

    catch_mouse_release(&onCaught, &context);
    // A right-button release passes and the catch stays armed.
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(widget.releases, QList<Qt::MouseButton>{Qt::RightButton});
    EXPECT_EQ(caught, 0);

    // The next left release, coming from the window system, reaches no object at all.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(caughtContext, &context);
    // The list still holds the right release alone, so the swallowed one never reached the widget.
    EXPECT_EQ(widget.releases, QList<Qt::MouseButton>{Qt::RightButton});

    // Only one: the following release is delivered.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(widget.releases, (QList<Qt::MouseButton>{Qt::RightButton, Qt::LeftButton}));
}

TEST_F(NurvoApplicationTest, CatchAlsoWorksForEventsSentToAWidgetAndRearming)
{
    AppInstance app;
    ReleaseRecorder widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    caught = 0;
    int first = 0, second = 0;
    catch_mouse_release(&onCaught, &first);
    catch_mouse_release(&onCaught, &second); // replaces the callback's context
    // QTest marks its widget events as coming from the window system, so the catch applies even
    // though this one goes straight to the widget and not through its window.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(caughtContext, &second);
    EXPECT_TRUE(widget.releases.isEmpty());

    // An event the program sends itself is not the window system's and is not caught.
    catch_mouse_release(&onCaught, &first);
    QMouseEvent own(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &own);
    EXPECT_EQ(widget.releases, QList<Qt::MouseButton>{Qt::LeftButton});
    // The release that passed must not have used up the catch; TearDown disarms it.
    EXPECT_TRUE(Nurvo::Platform::MouseReleaseCatch::isArmed());
}

TEST_F(NurvoApplicationTest, StyleScaleEmitsOnlyOnChange)
{
    AppInstance app;
    QSignalSpy scales(app.get(), SIGNAL(styleScaleChanged(double)));
    QSignalSpy styles(app.get(), SIGNAL(styleChanged()));
    // 1.0 is the scale from start-up, so setting it is no change.
    app->setStyleScale(1.0);
    EXPECT_EQ(scales.count(), 0);
    app->setStyleScale(1.25);
    app->setStyleScale(1.25);
    // The second 1.25 equals the stored scale and adds no signal.
    ASSERT_EQ(scales.count(), 1);
    EXPECT_EQ(scales.at(0).at(0).toDouble(), 1.25);
    EXPECT_EQ(app->styleScale, 1.25);
    app->setStyleScale(std::nan(""));
    app->setStyleScale(std::nan(""));
    EXPECT_EQ(scales.count(), 3); // a NaN never equals the stored scale
    app->emitStyleChanged();
    EXPECT_EQ(styles.count(), 1);
}

TEST_F(NurvoApplicationTest, QuitAnnouncesItselfFirst)
{
    AppInstance app;
    // The entry point's connection picks the application's own quit().
    ASSERT_TRUE(QObject::connect(app.get(), SIGNAL(lastWindowClosed()), app.get(), SLOT(quit())));
    QSignalSpy quitting(app.get(), SIGNAL(quitting()));
    // The zero timer fires once exec() has started its loop; a quit requested before that would
    // have no effect, and exec() would not return.
    QTimer::singleShot(0, app.get(), [&app] { emit app->lastWindowClosed(); });
    EXPECT_EQ(app->exec(), 0);
    EXPECT_EQ(quitting.count(), 1);
}

TEST_F(NurvoApplicationTest, WindowIconTakesTheSizesThatExist)
{
    AppInstance app;
    const QString prefix = TestEnvironment::root() + QStringLiteral("/icons/Palvorine_");
    QDir().mkpath(TestEnvironment::root() + QStringLiteral("/icons"));
    for (int n : {16, 20, 48, 256, 512}) {
        QImage image(n, n, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(prefix + QStringLiteral("%1x%1.png").arg(n)));
    }
    const QIcon icon = NurvoApplication::multiResIcon(prefix);
    // Files of 20 and 512 pixels exist but are not among the sizes looked for, while sizes that
    // are looked for and have no file are passed over without an error.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48), QSize(256, 256)}));
    EXPECT_TRUE(NurvoApplication::multiResIcon(TestEnvironment::root() + QStringLiteral("/none_")).isNull());
}

TEST_F(NurvoApplicationTest, ShowDialogReportsTheButtonPressed)
{
    AppInstance app;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowFlags flags;
    QTimer closer;
    // show_dialog returns only after the box is closed, so the answer has to come from this timer
    // inside the box's own loop. It keeps firing every 10 ms, because the box may not be up at the
    // first tick.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            flags = box->windowFlags();
            // The first dialog offers No, and the second, called with the defaults, has only Ok to
            // press.
            QAbstractButton* button = box->button(QMessageBox::No);
            (button ? button : box->button(QMessageBox::Ok))->click();
        }
    });
    closer.start(10);

    // The starting value matches no button, so a result that was never written is noticed.
    int result = -1;
    app->show_dialog(QStringLiteral("NURVO Palvorine v.6.0"), QStringLiteral("Bad File Format"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, &result);
    EXPECT_EQ(result, int(QMessageBox::No));
    EXPECT_EQ(title, QStringLiteral("NURVO Palvorine v.6.0"));
    EXPECT_EQ(text, QStringLiteral("Bad File Format"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));

    // No place for the result is given here, so the dialog has to do without one. The icon still
    // holds Warning from the first dialog, so the check below proves that it was read again.
    app->show_dialog(QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST_F(NurvoApplicationTest, WarningsFromAWorkerThreadAreShownOnTheGuiThread)
{
    AppInstance app;
    QThread worker;
    Warner warner;
    // A lambda connected with a context object runs in the thread that object lives in, so the
    // warner has to move before the thread starts for the warning to come from the worker.
    warner.moveToThread(&worker);
    ASSERT_TRUE(QObject::connect(&warner, SIGNAL(ShowWarning( const QString&, const QString& )), app.get(),
                                 SLOT(show_dialog( const QString&, const QString& ))));
    // The warning is raised by the worker as it starts: a call posted to it from here would be
    // handed over under a lock inside Qt that the thread checker cannot see.
    QObject::connect(&worker, &QThread::started, &warner,
                     [&warner] { emit warner.ShowWarning(QStringLiteral("Title"), QStringLiteral("Cannot save")); });

    QString text;
    QThread* shownOn = nullptr;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            shownOn = QThread::currentThread();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);
    worker.start();
    // Waiting keeps this thread's event loop running, which the queued call to show_dialog and the
    // closing timer both need. The text is set on this same thread, so reading it takes no lock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 5000));
    EXPECT_EQ(text, QStringLiteral("Cannot save"));
    EXPECT_EQ(shownOn, app->thread());
    // The thread has its own event loop, which runs until told to stop. It must have finished
    // before the locals are destroyed, since destroying a running QThread aborts the program.
    worker.quit();
    worker.wait();
}

TEST_F(NurvoApplicationTest, MouseButtonsAreTheApplicationsView)
{
    AppInstance app;
    EXPECT_EQ(app->mouseButtons(), QGuiApplication::mouseButtons());
}

#include "NurvoApplicationTest.moc"
