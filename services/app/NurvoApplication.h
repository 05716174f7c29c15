#pragma once

#include <QApplication>
#include <QIcon>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTranslator>

class QComboBox;
class TMacPasteboard;

// The program's QApplication and the one object every part can reach without being handed
// anything (qobject_cast of qApp): it holds the user's settings store, the interface language
// with its three translators, the run's log, the file-open requests that arrive before the
// main window exists, the interface scale mirrored from the style manager, and the clipboard
// object. Message boxes of objects on other threads are shown through its show_dialog slot.
// GUI thread only.
class NurvoApplication : public QApplication
{
    Q_OBJECT
public:
    // Runs the whole start-up: log, message handler, translators, saved language, names,
    // window icon, and the files named on the command line as file-open requests.
    NurvoApplication(int& argc, char** argv);
    // Removes the translators and syncs the settings.
    ~NurvoApplication() override;

    // Replaces `languages` from the resource ":/translate/Translations/lang.txt" when present.
    void initEnabledLanguages();
    // Fills the preferences' language box (item data: the code) and selects the current one.
    void fillLangList(QComboBox* box);
    // An icon with one file per size among 16 to 256 pixels: prefix + "<n>x<n>.png".
    static QIcon multiResIcon(const QString& prefix);
    void emitStyleChanged();
    Qt::MouseButtons mouseButtons() const;
    // Makes `target` the receiver of file-open requests and replays the queued ones to it, in
    // arrival order. While `target` lives, later requests go straight to it.
    void postEventsOpenFileFromParams(QObject* target);

    // Eats the next left-button release while the mouse-release catch is armed.
    bool notify(QObject* receiver, QEvent* event) override;

    // Public, read-mostly state; other parts read the settings store, the language and the
    // icon directly.
    QString languages; // the offered codes, separated by blanks
    QTranslator productTranslator; // looked up first
    QTranslator libraryTranslator;
    QTranslator qtTranslator; // looked up last
    QSettings settings; // organisation "NURVO", application "Palvorine" (INI under $XDG_CONFIG_HOME)
    QString currentLanguage; // empty until the first switch
    QIcon appIcon;
    QList<QString> pendingOpenFiles; // requests that came before a target existed
    double styleScale; // as last set by the style manager
    QPointer<QObject> openTarget;
    TMacPasteboard* clipboard; // created by NurvoClipboard(), a child of this object

signals:
    void languageChanged(const QString& language);
    void styleScaleChanged(double scale);
    void styleChanged();
    void quitting();

public slots:
    // Loads the translations of a language (legacy digits and "sp" mapped, unknown codes
    // giving "en"), stores it under "LangNo" and emits languageChanged; nothing happens for
    // the language already in force. Missing translation files leave texts untranslated.
    void switchLanguage(const QString& lang);
    void setStyleScale(double scale);
    // Emits quitting(), then leaves the event loop.
    void quit();
    // A modal box without parent; the code of the button pressed is stored in *pRes.
    void show_dialog(const QString& title, const QString& msg,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                     QMessageBox::Icon ico = QMessageBox::NoIcon, int* pRes = nullptr);

protected:
    void init(int argc, char** argv);
    // Takes file-open requests: queued while no target exists, forwarded once one does;
    // requests for files that do not exist are dropped.
    bool event(QEvent* event) override;
};

// The running application object, or null (tools and tests that run without one).
NurvoApplication* nurvoApp();
