// Zip archives of the Styles folder, opened as a zipped style and read through its file engine
// with Qt's own file classes, as the skin and palette loaders do.
//   build-fuzz/fuzz/style/themes/ZipStyleFuzz -max_total_time=600 fuzz/style/themes/corpus/zip
#include "services/app/NurvoApplication.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/ZipStyle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unzip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

namespace {

// At most this many entries are read per input: enough to reach every kind of damage.
constexpr int kEntries = 64;

// One application object and one private Styles folder for the whole run. Never destroyed:
// libFuzzer leaves through exit(), when Qt's own globals may already be gone; only the folder
// is removed then.
struct Environment
{
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/palvorine-fuzz-XXXXXX")};
    std::unique_ptr<NurvoApplication> app;
    int argc = 1;
    char name[16] = "ZipStyleFuzz";
    char* argv[2] = {name, nullptr};
    QString archive;
};

Environment* environment;

void setPath(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

// The entry names as the archive lists them; another reader than the engine's own look-up.
QStringList entryNames(const QString& archive)
{
    QStringList names;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return names;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK && names.size() < kEntries;
         status = unzGoToNextFile(zip)) {
        char name[300] = {};
        if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        names << QFile::decodeName(QByteArray(name));
    }
    unzClose(zip);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    environment = new Environment;
    environment->root.setAutoRemove(false);
    const QString root = environment->root.path();
    static const std::string folder = QFile::encodeName(root).toStdString();
    std::atexit([] { std::filesystem::remove_all(folder); });
    setPath("HOME", root + QStringLiteral("/home"));
    setPath("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    setPath("XDG_DATA_HOME", root + QStringLiteral("/data"));
    setPath("PALVORINE_RESOURCES", root + QStringLiteral("/resources"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    environment->app = std::make_unique<NurvoApplication>(environment->argc, environment->argv);
    environment->app->settings.setValue(QStringLiteral("ResourcePath"), root);
    QDir().mkpath(root + QStringLiteral("/Styles"));
    environment->archive = root + QStringLiteral("/Styles/Fuzz.zip");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    {
        QFile file(environment->archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    std::unique_ptr<Nurvo::Style::ZipStyle> style(Nurvo::Style::ZipStyle::create(QStringLiteral("Fuzz")));
    if (!style)
        return 0;
    for (const QString& entry : entryNames(environment->archive)) {
        const QString path = QStringLiteral("$/") + entry;
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        (void)info.fileName();
        (void)info.path();
        (void)info.lastModified();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // An engine that opens has its whole entry, never more than the recorded size.
        const QByteArray bytes = file.readAll();
        if (bytes.size() != info.size() || !file.atEnd())
            std::abort();
    }
    // The theme's palettes, read through the engine.
    style->standardPalette();
    style->extendedPalette();
    return 0;
}
