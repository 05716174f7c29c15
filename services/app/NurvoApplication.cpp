#include "NurvoApplication.h"

#include "AppVars.h"
#include "NurvoLogger.h"
#include "services/platform/CommandLineFiles.h"
#include "services/platform/MouseReleaseCatch.h"
#include "services/platform/TitleFit.h"

#include <QComboBox>
#include <QFile>
#include <QFileOpenEvent>

using Nurvo::AppVars;

// The themes' icon folders with the application icon, and the library's catalogues, are
// compiled into libraries of their own (services/CMakeLists.txt); calling the bundles'
// initialisers keeps the linker from dropping them. Q_INIT_RESOURCE has to be used outside
// any namespace.
static void RegisterProgramResources()
{
    Q_INIT_RESOURCE(NurvoThemeIcons);
    Q_INIT_RESOURCE(NurvoTranslations);
}

namespace {

const QLatin1String kTranslations(":/translate/Translations/");

struct LanguageRow
{
    const char* code;
    const char* name; // UTF-8
};

// The language chooser's rows, in the order shown.
constexpr LanguageRow kLanguageTable[] = {
    {"en", "English"},  {"de", "Deutsch"},   {"fr", "Français"}, {"es", "Español"},
    {"it", "Italiano"}, {"pt", "Português"}, {"jp", "日本語"},   {"ru", "Русский"},
};

// Older settings stored a number under "LangNo".
constexpr const char* kLegacyLanguage[10] = {"en", "de", "fr", "es", "ru", "it", "pt", "jp", "en", "en"};

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};

} // namespace

NurvoApplication::NurvoApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      languages(QStringLiteral("en de fr es ru it pt jp")),
      // Native format: INI files under $XDG_CONFIG_HOME, the same store that any
      // QSettings("NURVO", "Palvorine") of the library opens.
      settings(QSettings::NativeFormat, QSettings::UserScope, AppVars::companyName(), AppVars::applicationName()),
      styleScale(1.0),
      clipboard(nullptr)
{
    init(argc, argv);
}

NurvoApplication::~NurvoApplication()
{
    removeTranslator(&productTranslator);
    removeTranslator(&libraryTranslator);
    removeTranslator(&qtTranslator);
    settings.sync();
}

void NurvoApplication::init(int, char**)
{
    NurvoLogger::SetUpLogFile(NurvoLogger::logFolder());
    qInstallMessageHandler(&NurvoLogger::nurvoMessageOutput);
    RegisterProgramResources();

    // Installed empty; switchLanguage fills them. The last installed is looked up first.
    installTranslator(&qtTranslator);
    installTranslator(&libraryTranslator);
    installTranslator(&productTranslator);
    initEnabledLanguages();
    switchLanguage(settings.value(QStringLiteral("LangNo"), QStringLiteral("en")).toString().toLower());

    setOrganizationName(AppVars::companyName());
    setOrganizationDomain(AppVars::organisationDomain());
    setApplicationName(AppVars::applicationName());
    // The entry point connects lastWindowClosed() to quit(), so that quitting() comes first.
    setQuitOnLastWindowClosed(false);

    appIcon = multiResIcon(QLatin1String(":/appicon/Resources/") + AppVars::applicationName() + QLatin1Char('_'));
    setWindowIcon(appIcon);

    Nurvo::Platform::CommandLineFiles::post(this, arguments());
}

void NurvoApplication::initEnabledLanguages()
{
    QFile file(kTranslations + QLatin1String("lang.txt"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QByteArray text = file.readAll();
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    if (!text.isEmpty())
        languages = QString::fromLatin1(text);
}

void NurvoApplication::switchLanguage(const QString& lang)
{
    if (lang == currentLanguage)
        return;
    QString l = lang.toLower();
    if (l.size() == 1 && l.at(0) >= QLatin1Char('0') && l.at(0) <= QLatin1Char('9'))
        l = QLatin1String(kLegacyLanguage[l.at(0).unicode() - '0']);
    if (l == QLatin1String("sp"))
        l = QStringLiteral("es");
    if (!languages.contains(l))
        l = QStringLiteral("en");

    const QString product = AppVars::applicationName().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
    // A failed load leaves the translator empty: the texts stay untranslated.
    qtTranslator.load(kTranslations + QLatin1String("qt_") + l + QLatin1String(".qm"));
    libraryTranslator.load(kTranslations + QLatin1String("nurvolib_") + l + QLatin1String(".qm"));
    productTranslator.load(kTranslations + product + QLatin1Char('_') + l + QLatin1String(".qm"));

    settings.setValue(QStringLiteral("LangNo"), l);
    currentLanguage = l;
    emit languageChanged(currentLanguage);
}

void NurvoApplication::fillLangList(QComboBox* box)
{
    box->clear();
    box->setIconSize(QSize(0, 0));
    for (const LanguageRow& row : kLanguageTable) {
        if (languages.contains(QLatin1String(row.code)))
            box->addItem(QIcon(), QString::fromUtf8(row.name), QString::fromLatin1(row.code));
    }
    const int index = box->findData(currentLanguage, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

QIcon NurvoApplication::multiResIcon(const QString& prefix)
{
    QIcon icon;
    for (int n : kIconSizes) {
        const QString file = prefix + QStringLiteral("%1x%1.png").arg(n);
        if (QFile::exists(file))
            icon.addFile(file, QSize(n, n), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

void NurvoApplication::setStyleScale(double scale)
{
    // Anything but "equal" is a change, so a NaN is always taken.
    if (scale == styleScale)
        return;
    styleScale = scale;
    emit styleScaleChanged(scale);
}

void NurvoApplication::emitStyleChanged() { emit styleChanged(); }

Qt::MouseButtons NurvoApplication::mouseButtons() const { return QApplication::mouseButtons(); }

void NurvoApplication::quit()
{
    emit quitting();
    QCoreApplication::quit();
}

void NurvoApplication::show_dialog(const QString& title, const QString& msg, QMessageBox::StandardButtons buttons,
                                   QMessageBox::Icon ico, int* pRes)
{
    QMessageBox box(ico, title, msg, buttons, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const int result = box.exec();
    if (pRes)
        *pRes = result;
}

bool NurvoApplication::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent*>(e)->file();
        const bool exists = QFile::exists(file);
        if (openTarget) {
            if (exists) {
                QCoreApplication::postEvent(openTarget, new QFileOpenEvent(file));
                return true;
            }
        } else if (exists) {
            pendingOpenFiles.append(file);
        }
    }
    return QApplication::event(e);
}

void NurvoApplication::postEventsOpenFileFromParams(QObject* target)
{
    openTarget = target;
    for (const QString& file : qAsConst(pendingOpenFiles))
        QCoreApplication::postEvent(target, new QFileOpenEvent(file));
    pendingOpenFiles.clear();
}

bool NurvoApplication::notify(QObject* receiver, QEvent* e)
{
    if (Nurvo::Platform::MouseReleaseCatch::filter(e))
        return true;
    // Before the box's own show handler, which sizes it from its layout.
    if (e->type() == QEvent::Show && receiver->isWidgetType())
        Nurvo::Platform::TitleFit::widenMessageBox(static_cast<QWidget*>(receiver));
    return QApplication::notify(receiver, e);
}

NurvoApplication* nurvoApp()
{
    return qobject_cast<NurvoApplication*>(QCoreApplication::instance());
}
