// Themes from folders and zip archives in the Styles folder: where the folder lies, how the
// themes are listed and built, and the archive's file engine: names, dates, reading, hostile
// archives, and engines shared across threads and outliving their style.
#include "style/StyleTestSupport.h"
#include "style/ZipFixtures.h"

#include "services/app/Locations.h"
#include "style/skinned/NurvoStyle.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/LoadableStyle.h"
#include "style/themes/ZipStyle.h"
#include "style/zip/ZipArchive.h"
#include "style/zip/ZipEngine.h"
#include "style/zip/ZipEngineHandler.h"

#include <QSvgRenderer>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

using ZipStyleTest = StyleTest;

// QObject's meta object reports the innermost class that declares itself to Qt, with its
// namespaces. The tables can thus compare plain strings such as "Nurvo::Style::ZipStyle", and a
// subclass is not mistaken for its base as it would be with qobject_cast.
QString className(const QObject* object) { return QString::fromLatin1(object->metaObject()->className()); }

// 10 KiB that compress well but are not all alike.
QByteArray sampleData()
{
    QByteArray bytes;
    // 251 is prime, so the sequence runs through 0 to 250 once before it repeats: i = 35 gives
    // 245, i = 36 gives 252 % 251 = 1. The repeats every 251 bytes are what deflate can shorten,
    // while a misplaced block still shows up in a comparison.
    for (int i = 0; i < 10240; ++i)
        bytes.append(char((i * 7) % 251));
    return bytes;
}

// The entries of a small zipped theme: the dark theme's palettes, an SVG and a PNG skin, and a
// stored and a deflated data file.
QVector<ZipEntry> themeEntries()
{
    // The third value is the compression flag: false stores the bytes as they are.
    // Standard.palette must stay first, because the handler test encrypts it through index 0.
    // data.bin and stored.bin hold the same bytes, so either can be compared with sampleData().
    return {
        {"Standard.palette", readFile(":/Styles/DarkStyle/Standard.palette")},
        {"Extended.palette", readFile(":/Styles/DarkStyle/Extended.palette")},
        {"skin/checkbox-normal.svg", flatSvg(13, 11, "#ff0000")},
        {"skin/pic.png", flatPng(QSize(10, 16), qRgb(0, 0, 255)), false},
        {"skin/data.bin", sampleData()},
        {"skin/stored.bin", sampleData(), false},
    };
}

// One trailing slash or backslash is dropped from the setting before "/Styles" is added: "/tmp/a/"
// gives "/tmp/a" and "/tmp/a/Styles". An empty string and an invalid QVariant both fall back to
// the application's resource folder.
TEST_F(ZipStyleTest, StylesFolderLiesUnderTheResourcePathSetting)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    struct Case
    {
        QVariant setting;
        QString folder;
    };
    const Case cases[] = {
        {base + "/", base},
        {base + "\\", base},
        {base, base},
        {QString(), Nurvo::Locations::resourceFolder()},
        {QVariant(), Nurvo::Locations::resourceFolder()},
    };
    for (const Case& c : cases) {
        // The empty string and the invalid variant both print as nothing here, so a failure in
        // either of the last two cases carries the same blank trace.
        SCOPED_TRACE(c.setting.toString().toStdString());
        ScopedSetting setting(QStringLiteral("ResourcePath"), c.setting);
        EXPECT_EQ(LoadableStyle::ResourcePath(), c.folder);
        EXPECT_EQ(LoadableStyle::stylesFolder(), c.folder + "/Styles");
    }
}

// Listing and building are checked against one folder that holds a directory and an archive of the
// same name, an archive with an upper-case extension, a plain file, and a directory whose name
// ends in ".zip".
TEST_F(ZipStyleTest, FoldersAndArchivesAreListedAndBuiltByExactName)
{
    StylesFolder folder;
    const QByteArray palette = readFile(":/Styles/DarkStyle/Standard.palette");
    ASSERT_TRUE(writeFile(folder.path("Wood/Standard.palette"), palette));
    ASSERT_TRUE(writeZip(folder.path("Wood.zip"), themeEntries()));
    ASSERT_TRUE(writeZip(folder.path("Stone.ZIP"), themeEntries()));
    ASSERT_TRUE(writeFile(folder.path("notes.txt"), "not a theme"));
    // A directory with an archive's extension counts as a folder theme. It is listed with its full
    // name "Folder.zip", and the bare name "Folder" therefore builds nothing of its own.
    ASSERT_TRUE(QDir().mkpath(folder.path("Folder.zip")));

    QStringList names = StyleManager::styleNames();
    // Stops the test before the three built-in names are cut off the front of a list that is too
    // short.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"NurvoStyle", "MidStyle", "DarkStyle"}));
    QStringList outside = names.mid(3);
    // The order in which a directory is read depends on the file system, so the names are sorted
    // before they are compared.
    outside.sort();
    // "Wood" appears twice, once for the folder and once for the archive: the list does not merge
    // equal names. notes.txt is left out.
    EXPECT_EQ(outside, (QStringList{"Folder.zip", "Stone", "Wood", "Wood"}));
    QStringList archives = ZipStyle::styleNames();
    archives.sort();
    EXPECT_EQ(archives, (QStringList{"Stone", "Wood"}));

    struct Case
    {
        const char* name;
        const char* expectedClass;
        QString resourcePath;
    };
    // An unknown name yields NurvoStyle instead of null. "stone" must not match "Stone", even
    // where the file system ignores case, and "../Styles/Wood" must not be followed as a path
    // although it would lead to an existing folder.
    const Case cases[] = {
        // The folder wins over the archive of the same name.
        {"Wood", "Nurvo::Style::LoadableStyle", folder.path("Wood/")},
        // Found under the name the directory has, whatever the extension's case.
        {"Stone", "Nurvo::Style::ZipStyle", "$/"},
        {"stone", "Nurvo::Style::NurvoStyle", ":/Styles/NurvoStyle/"},
        {"Folder.zip", "Nurvo::Style::LoadableStyle", folder.path("Folder.zip/")},
        {"Folder", "Nurvo::Style::NurvoStyle", ":/Styles/NurvoStyle/"},
        {"notes", "Nurvo::Style::NurvoStyle", ":/Styles/NurvoStyle/"},
        {"../Styles/Wood", "Nurvo::Style::NurvoStyle", ":/Styles/NurvoStyle/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QLatin1String(c.name)));
        EXPECT_EQ(className(style.get()), QLatin1String(c.expectedClass));
        EXPECT_EQ(style->property("ResourcePath").toString(), c.resourcePath);
    }
    // The folder style reads its palette from the folder.
    std::unique_ptr<QStyle> dark(StyleManager::createStyle(QStringLiteral("DarkStyle")));
    // The folder's palette file is a copy of the dark theme's, so the application's window colour
    // has to equal the one DarkStyle gives. A fallback to the base theme would show here if its
    // colour differs.
    install(QStringLiteral("Wood"), 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window),
              dark->standardPalette().color(QPalette::Active, QPalette::Window));
}

TEST_F(ZipStyleTest, ZippedThemeLoadsThroughOrdinaryFileCallsWhileInstalled)
{
    StylesFolder folder;
    ASSERT_TRUE(writeZip(folder.path("Stone.zip"), themeEntries()));
    // The expected palette is copied out and the dark style freed before the zipped theme is
    // installed, so the later comparison does not depend on a second living style.
    std::unique_ptr<QStyle> dark(StyleManager::createStyle(QStringLiteral("DarkStyle")));
    const QPalette darkPalette = dark->standardPalette();
    dark.reset();

    // The same name is asked before, during and after the installation. Missing at first, it shows
    // that the later hit comes from the installed archive and not from a file on disk.
    EXPECT_FALSE(QFile::exists(QStringLiteral("$/Standard.palette")));
    install(QStringLiteral("Stone"), 1.5);
    auto* style = qobject_cast<NurvoStyle*>(QApplication::style());
    ASSERT_TRUE(style);
    EXPECT_EQ(className(style), QStringLiteral("Nurvo::Style::ZipStyle"));
    EXPECT_EQ(style->objectName(), QStringLiteral("Stone"));
    EXPECT_EQ(style->property("ResourcePath").toString(), QStringLiteral("$/"));
    EXPECT_TRUE(QFile::exists(QStringLiteral("$/Standard.palette")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("$/skin/none.svg")));

    // Palettes, skins and plain Qt loaders all read the archive.
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window),
              darkPalette.color(QPalette::Active, QPalette::Window));
    EXPECT_FALSE(style->extendedPalette()->isEmpty());
    QPixmap svg, png;
    ASSERT_TRUE(style->getPixmap("skin/checkbox-normal.svg", svg));
    // Scaled sizes are cut down to whole pixels: 13 * 1.5 = 19.5 gives 19 and 11 * 1.5 = 16.5
    // gives 16. Rounding up would give 20 by 17.
    EXPECT_EQ(svg.size(), QSize(19, 16));
    // The pixel lies near the middle of the 19 by 16 picture, away from edges that smoothing could
    // blend with the background.
    EXPECT_EQ(svg.toImage().pixel(9, 8), qRgb(255, 0, 0));
    ASSERT_TRUE(style->getPixmap("skin/pic.png", png));
    EXPECT_EQ(png.size(), QSize(15, 24));
    EXPECT_EQ(png.toImage().pixel(7, 12), qRgb(0, 0, 255));
    // QImage reads the file directly and knows nothing of the style's scale, so the PNG keeps its
    // 10 by 16 pixels, where getPixmap made 15 by 24 of it.
    EXPECT_EQ(QImage(QStringLiteral("$/skin/pic.png")).size(), QSize(10, 16));
    EXPECT_TRUE(QSvgRenderer(QStringLiteral("$/skin/checkbox-normal.svg")).isValid());
    EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/pic.png")), QStringLiteral("$/skin/pic.png"));

    // Installing another style takes the archive's handler away, after which even plain Qt loaders
    // find nothing under "$/".
    install(QStringLiteral("NurvoStyle"), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("$/Standard.palette")));
    EXPECT_TRUE(QImage(QStringLiteral("$/skin/pic.png")).isNull());
}

// An engine for `name` made by the handlers Qt has, ours first.
std::unique_ptr<QAbstractFileEngine> engineFor(const QString& name)
{
    // When no handler takes a name, Qt falls back to its ordinary file system engine. A result
    // therefore does not prove a hit, and callers test the type with dynamic_cast<ZipEngine*>.
    return std::unique_ptr<QAbstractFileEngine>(QAbstractFileEngine::create(name));
}

TEST_F(ZipStyleTest, EngineNamesDatesAndFlagsFollowTheEntry)
{
    StylesFolder folder;
    QVector<ZipEntry> entries = themeEntries();
    entries.append(ZipEntry("skin/button.svg", flatSvg(4, 4, "#000000")));
    // This entry exists for the name "$HOME/x": without its first two characters it reads "OME/x",
    // which must then be found in the archive.
    entries.append(ZipEntry("OME/x", "home"));
    ASSERT_TRUE(writeZip(folder.path("Stone.zip"), entries));
    install(QStringLiteral("Stone"), 1);

    using E = QAbstractFileEngine;
    struct Case
    {
        const char* file;
        const char* base;
        const char* path;
    };
    const Case cases[] = {
        {"$/skin/button.svg", "button.svg", "$/skin"},
        {"$/Standard.palette", "Standard.palette", "$/"},
        // The first two characters are dropped whatever they are.
        {"$HOME/x", "x", "$/OME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto engine = engineFor(QLatin1String(c.file));
        ASSERT_TRUE(dynamic_cast<ZipEngine*>(engine.get()));
        // The expected names are built from the same two-character cut that the engine makes.
        // "$HOME/x" thus comes back as "$/OME/x", not as it was asked for.
        const QString entry = QLatin1String(c.file).mid(2);
        EXPECT_EQ(engine->fileName(E::DefaultName), "$/" + entry);
        EXPECT_EQ(engine->fileName(E::AbsoluteName), "$/" + entry);
        EXPECT_EQ(engine->fileName(E::BaseName), QLatin1String(c.base));
        // An entry at the top of the archive keeps the slash in its path, "$/", while a nested one
        // loses it, "$/skin".
        EXPECT_EQ(engine->fileName(E::PathName), QLatin1String(c.path));
        EXPECT_EQ(engine->fileName(E::AbsolutePathName), QLatin1String(c.path));
        // The canonical name is the bare entry name without the "$/" prefix, unlike the default
        // and absolute names.
        EXPECT_EQ(engine->fileName(E::CanonicalName), entry);
        // Zip archives keep DOS times in steps of two seconds and without a time zone. The even 30
        // seconds survive that unchanged, and the time is read as local.
        EXPECT_EQ(engine->fileTime(E::ModificationTime), QDateTime(QDate(2014, 3, 15), QTime(10, 20, 30)));
        EXPECT_EQ(engine->fileTime(E::AccessTime).timeSpec(), Qt::LocalTime);
        const E::FileFlags flags = engine->fileFlags();
        EXPECT_TRUE(flags & E::ExistsFlag);
        EXPECT_TRUE(flags & E::FileType);
        EXPECT_TRUE(flags & E::ReadOtherPerm);
        EXPECT_FALSE(flags & E::WriteOwnerPerm);
        EXPECT_FALSE(flags & E::DirectoryType);
        // With a mask, the engine answers with the requested flags alone, so the result equals the
        // mask exactly and carries no ExistsFlag or FileType.
        EXPECT_EQ(engine->fileFlags(E::ReadUserPerm), E::FileFlags(E::ReadUserPerm));
        // Qt uses -2, here as an unsigned number, for a file that has no owner.
        EXPECT_EQ(engine->ownerId(E::OwnerUser), uint(-2));
        EXPECT_TRUE(engine->entryList(QDir::AllEntries, {}).isEmpty());
        // A name counted as relative would have the current directory put before it when Qt makes
        // it absolute. The absoluteFilePath check below relies on this answer.
        EXPECT_FALSE(engine->isRelativePath());
        EXPECT_TRUE(engine->caseSensitive());
    }
    // Through Qt's own classes.
    const QFileInfo info(QStringLiteral("$/skin/button.svg"));
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.fileName(), QStringLiteral("button.svg"));
    EXPECT_EQ(info.path(), QStringLiteral("$/skin"));
    EXPECT_EQ(info.absoluteFilePath(), QStringLiteral("$/skin/button.svg"));
    EXPECT_EQ(info.lastModified(), QDateTime(QDate(2014, 3, 15), QTime(10, 20, 30)));
    // The size is that of the unpacked data, not of the compressed bytes in the archive.
    EXPECT_EQ(info.size(), flatSvg(4, 4, "#000000").size());

    // Re-targeting an engine looks the new name up.
    const auto engine = engineFor(QStringLiteral("$/skin/button.svg"));
    // The engine goes from a found entry to a missing one and back to another found one, so
    // neither a stale hit nor a stale miss may remain after setFileName.
    engine->setFileName(QStringLiteral("$/skin/none.svg"));
    EXPECT_FALSE(engine->fileFlags() & E::ExistsFlag);
    engine->setFileName(QStringLiteral("$/skin/data.bin"));
    EXPECT_TRUE(engine->fileFlags() & E::ExistsFlag);
    EXPECT_EQ(engine->size(), sampleData().size());
}

TEST_F(ZipStyleTest, DollarNamesWithoutAnEntryAreLeftToQt)
{
    StylesFolder folder;
    ASSERT_TRUE(writeZip(folder.path("Stone.zip"), themeEntries()));
    install(QStringLiteral("Stone"), 1);
    // "$" and "$/" leave an empty entry name after the cut, and "$/skin" is just the prefix of
    // entries, not an entry itself. None of them may be claimed, so that files which really begin
    // with "$" remain Qt's business.
    for (const char* name : {"$HOME/x", "$/skin/none.svg", "$", "$/", "$/skin"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dynamic_cast<ZipEngine*>(engineFor(QLatin1String(name)).get()));
        EXPECT_FALSE(QFile::exists(QLatin1String(name)));
    }
    // Names not beginning with "$" never reach the archive.
    EXPECT_FALSE(dynamic_cast<ZipEngine*>(engineFor(QStringLiteral("skin/data.bin")).get()));
}

TEST_F(ZipStyleTest, EntriesReadToTheEndAndNeverOpenForWriting)
{
    StylesFolder folder;
    ASSERT_TRUE(writeZip(folder.path("Stone.zip"), themeEntries()));
    install(QStringLiteral("Stone"), 1);
    const QByteArray expected = sampleData();
    // Both ways of storing the same bytes go through the same checks, so a difference points to
    // the unpacking.
    for (const char* name : {"$/skin/data.bin", "$/skin/stored.bin"}) {
        SCOPED_TRACE(name);
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), expected.size());
        // Loaders peek at the head before they read.
        EXPECT_EQ(file.peek(3), expected.left(3));
        // The buffer is 100 bytes larger than the entry, so one read asks beyond the end. It has
        // to return the 10240 bytes there are, and the next read has to return 0.
        QByteArray buffer(expected.size() + 100, '\0');
        EXPECT_EQ(file.read(buffer.data(), buffer.size()), expected.size());
        EXPECT_EQ(buffer.left(expected.size()), expected);
        EXPECT_EQ(file.read(buffer.data(), buffer.size()), 0);
        EXPECT_TRUE(file.atEnd());
        EXPECT_EQ(file.pos(), expected.size());
        file.close();

        // ReadWrite and Append include writing as well, so they are refused like WriteOnly, even
        // though the entry itself can be read.
        for (QIODevice::OpenMode mode : {QIODevice::WriteOnly, QIODevice::ReadWrite, QIODevice::Append}) {
            QFile writing(QString::fromLatin1(name));
            EXPECT_FALSE(writing.open(mode));
            EXPECT_EQ(writing.error(), QFile::OpenError);
            EXPECT_EQ(writing.errorString(), QStringLiteral("File not open!"));
        }
        EXPECT_FALSE(QFile::remove(QLatin1String(name)));
        EXPECT_FALSE(QFile::rename(QLatin1String(name), QStringLiteral("$/moved")));
        EXPECT_FALSE(QFile(QLatin1String(name)).resize(3));
    }
    // After the refused writes, removals and renames, the entry must still be there with its
    // contents unchanged.
    EXPECT_EQ(readFile(QStringLiteral("$/skin/data.bin")), expected);
}

// The byte layout of a zip archive, just enough to damage one on purpose.
quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
// Zip numbers are little-endian at offsets that need not be aligned, so the bytes go through Qt's
// converters instead of a pointer cast. The offset is not checked against the size; callers pass
// positions inside the archive.
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
// The non-const data() call detaches the array first, so patching one copy leaves others that
// shared its bytes untouched.
void put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }

// The end record lies at the tail of the archive, so the search runs backwards. That way, an
// earlier chance match inside the entries' data is not taken for it.
int endRecord(const QByteArray& zip) { return zip.lastIndexOf(QByteArray("PK\x05\x06", 4)); }
// Bytes 16 to 19 of the end record hold the offset at which the central directory starts.
int centralOffset(const QByteArray& zip) { return int(u32(zip, endRecord(zip) + 16)); }

// The central directory record of `name`.
int centralRecord(const QByteArray& zip, const QByteArray& name)
{
    // A record has 46 fixed bytes before its name. The walk stops where those no longer fit or
    // where the signature is missing, which also ends it at the end record.
    for (int at = centralOffset(zip); at >= 0 && at + 46 <= zip.size() && u32(zip, at) == 0x02014b50;) {
        const int nameLength = u16(zip, at + 28);
        if (zip.mid(at + 46, nameLength) == name)
            return at;
        // The next record follows the name, the extra field (length at 30) and the comment (length
        // at 32). For "skin/data.bin", with neither of the last two, the step is 46 + 13 = 59
        // bytes.
        at += 46 + nameLength + u16(zip, at + 30) + u16(zip, at + 32);
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so callers still
    // receive -1.
    ADD_FAILURE() << "no central record for " << name.constData();
    return -1;
}

// Bytes 42 to 45 of the central record hold the offset of the entry's local header.
int localHeader(const QByteArray& zip, const QByteArray& name) { return int(u32(zip, centralRecord(zip, name) + 42)); }
int entryData(const QByteArray& zip, const QByteArray& name)
{
    // The name and extra lengths are taken from the local header, since its extra field may differ
    // in length from the central one. With a 13-character name and no extra field, the data starts
    // 30 + 13 = 43 bytes in.
    const int local = localHeader(zip, name);
    return local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
}

// Sets the recorded uncompressed size in both headers.
void recordSize(QByteArray& zip, const QByteArray& name, quint32 size)
{
    // The size sits at 24 in the central record and at 22 in the local header. Both get the same
    // value, so the headers agree with each other and only the data contradicts them.
    put32(zip, centralRecord(zip, name) + 24, size);
    put32(zip, localHeader(zip, name) + 22, size);
}

// Each case damages a freshly written archive in one way. Either the style cannot be built and the
// base theme takes its place, or it loads and the damaged entry is missing or refuses to open.
TEST_F(ZipStyleTest, HostileArchivesGiveMissingEntriesOrTheBaseTheme)
{
    StylesFolder folder;
    using Mutate = std::function<void(QByteArray&)>;
    struct Case
    {
        const char* name;
        QVector<ZipEntry> extra; // written besides the theme entries
        // Runs on the bytes of the finished archive, after the extra entries were added.
        Mutate mutate;
        bool styleLoads;
        const char* entry; // checked when the style loads
        // Existence and readability are separate: the directory can list an entry whose data turns
        // out to be damaged. Such an entry exists but does not open, while one with too large a
        // recorded size or with encryption does not even exist.
        bool exists;
        bool reads;
    };
    // One byte above the limit, so the entry is the smallest that must be refused. The zeros
    // compress to very little, which keeps the archive itself small.
    const QByteArray huge(int(ZipArchive::kMaxEntrySize) + 1, '\0');
    const Case cases[] = {
        {"intact", {}, [](QByteArray&) {}, true, "$/skin/data.bin", true, true},
        {"truncated central directory",
         {},
         [](QByteArray& z) { z.truncate(centralOffset(z) + 30); },
         false, nullptr, false, false},
        {"directory claims more entries than it holds",
         {},
         [](QByteArray& z) {
             // The end record counts the entries twice, at 8 for this disk and at 10 in total.
             // Both are raised by 40, so they agree and a lookup runs past the last real record.
             const int end = endRecord(z);
             put16(z, end + 8, u16(z, end + 8) + 40);
             put16(z, end + 10, u16(z, end + 10) + 40);
         },
         true, "$/skin/none.bin", false, false},
        {"recorded size larger than the data",
         {},
         [](QByteArray& z) { recordSize(z, "skin/data.bin", 10240 + 100); },
         true, "$/skin/data.bin", true, false},
        {"recorded size smaller than the data",
         {},
         [](QByteArray& z) { recordSize(z, "skin/data.bin", 10240 - 100); },
         true, "$/skin/data.bin", true, false},
        {"recorded size of four gigabytes",
         {},
         [](QByteArray& z) { recordSize(z, "skin/data.bin", 0xfffffff0u); },
         true, "$/skin/data.bin", false, false},
        {"entry larger than any skin needs", {{"skin/huge.bin", huge}}, [](QByteArray&) {}, true, "$/skin/huge.bin",
         false, false},
        {"encrypted entry", {{"skin/secret.bin", "secret", true, "pw"}}, [](QByteArray&) {}, true,
         "$/skin/secret.bin", false, false},
        {"failing checksum",
         {},
         [](QByteArray& z) {
             // stored.bin is not compressed, so this byte is part of the content itself. XOR with
             // 0x55 changes any value, and the length stays right, which leaves the checksum as
             // the one thing to notice it.
             const int at = entryData(z, "skin/stored.bin") + 100;
             z[at] = char(z.at(at) ^ 0x55);
         },
         true, "$/skin/stored.bin", true, false},
        {"checksums differ between the headers",
         {},
         [](QByteArray& z) { put32(z, centralRecord(z, "skin/data.bin") + 16, 0x12345678); },
         true, "$/skin/data.bin", true, false},
        {"local header out of range",
         {},
         [](QByteArray& z) { put32(z, centralRecord(z, "skin/data.bin") + 42, 0x7ffffff0); },
         true, "$/skin/data.bin", true, false},
        {"damaged deflate stream",
         {},
         [](QByteArray& z) {
             // A first byte of 0xff sets the block type bits to 3, which deflate reserves, so
             // unpacking fails at the first block.
             const int data = entryData(z, "skin/data.bin");
             for (int i = 0; i < 16; ++i)
                 z[data + i] = char(0xff);
         },
         true, "$/skin/data.bin", true, false},
        {"no Standard.palette",
         {},
         [](QByteArray& z) {
             // The name starts at 46 in the central record. Changing its first letter there makes
             // the entry "Xtandard.palette", and the required palette can no longer be found.
             const int record = centralRecord(z, "Standard.palette");
             z[record + 46] = 'X';
         },
         false, nullptr, false, false},
        {"Standard.palette damaged",
         {},
         [](QByteArray& z) {
             const int data = entryData(z, "Standard.palette");
             for (int i = 0; i < 8; ++i)
                 z[data + i] = char(0xff);
         },
         false, nullptr, false, false},
        {"not an archive", {}, [](QByteArray& z) { z = QByteArray(4096, 'x'); }, false, nullptr, false, false},
        {"empty file", {}, [](QByteArray& z) { z.clear(); }, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.path("Hostile.zip");
        ASSERT_TRUE(writeZip(path, themeEntries() + c.extra));
        QByteArray bytes = readFile(path);
        c.mutate(bytes);
        ASSERT_TRUE(writeFile(path, bytes));

        std::unique_ptr<QStyle> style(StyleManager::createStyle(QStringLiteral("Hostile")));
        EXPECT_EQ(className(style.get()),
                  c.styleLoads ? QStringLiteral("Nurvo::Style::ZipStyle") : QStringLiteral("Nurvo::Style::NurvoStyle"));
        if (!c.styleLoads)
            continue;
        const QString entry = QLatin1String(c.entry);
        EXPECT_EQ(QFile::exists(entry), c.exists);
        QFile file(entry);
        // A damaged entry must fail in open() already, not in a later read, because loaders take a
        // successful open as a sign of a usable file.
        const bool opened = file.open(QIODevice::ReadOnly);
        EXPECT_EQ(opened, c.reads);
        if (opened) {
            EXPECT_EQ(file.readAll().size(), file.size());
        } else {
            // Loaders see a missing file.
            QPixmap pixmap;
            EXPECT_FALSE(StyleManager::LoadPixmap(pixmap, entry, RasterizerDefault));
        }
    }
}

// A PNG whose header claims `width` by `height` pixels; only the header is valid.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = flatPng(QSize(1, 1), qRgb(0, 0, 0));
    // Signature (8), IHDR length and type (8), then width and height; the CRC over the type
    // and the 13 data bytes follows them.
    const auto bigEndian = [](quint32 v) {
        QByteArray bytes(4, '\0');
        qToBigEndian(v, bytes.data());
        return bytes;
    };
    png.replace(16, 4, bigEndian(width));
    png.replace(20, 4, bigEndian(height));
    // The checksum starts at 12, after the signature and the length, and covers 4 + 13 = 17 bytes
    // up to its own place at 29. It is computed after both sizes are in; otherwise a reader could
    // refuse the header for its checksum and not for its size.
    png.replace(29, 4, bigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17))));
    return png;
}

TEST_F(ZipStyleTest, PicturesNoSkinNeedsAreRefusedBeforeTheirPixels)
{
    StylesFolder folder;
    QVector<ZipEntry> entries = themeEntries();
    entries.append(ZipEntry("skin/huge.svg", flatSvg(100000, 100000, "#ff0000")));
    // A picture of 20000 by 1 has few pixels, so its refusal shows that the length of a side is
    // limited as well as the area. long.png does the same for PNG.
    entries.append(ZipEntry("skin/long.svg", flatSvg(20000, 1, "#ff0000")));
    entries.append(ZipEntry("skin/big.svg", flatSvg(3000, 3000, "#ff0000")));
    entries.append(ZipEntry("skin/huge.png", pngClaiming(100000, 100000)));
    entries.append(ZipEntry("skin/long.png", pngClaiming(70000, 1)));
    ASSERT_TRUE(writeZip(folder.path("Stone.zip"), entries));
    struct Case
    {
        const char* name;
        double scale;
        // A default QSize is -1 by -1 and thus invalid, so {} in the table stands for a refusal.
        QSize size; // invalid: refused
    };
    const Case cases[] = {
        {"skin/huge.svg", 1, {}},
        {"skin/long.svg", 1, {}},
        // Within the limits at 1, beyond them at 1.5.
        {"skin/big.svg", 1, {3000, 3000}},
        {"skin/big.svg", 1.5, {}},
        {"skin/huge.png", 1, {}},
        {"skin/long.png", 1, {}},
        {"skin/pic.png", 3, {30, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.scale);
        // The scale belongs to the installed style, so the theme is installed anew for each case.
        // big.svg is 3000 pixels wide at 1 and would be 4500 at 1.5.
        install(QStringLiteral("Stone"), c.scale);
        const QString path = QStringLiteral("$/") + QLatin1String(c.name);
        QPixmap pixmap;
        EXPECT_EQ(StyleManager::LoadPixmap(pixmap, path, RasterizerDefault), c.size.isValid());
        EXPECT_EQ(pixmap.isNull(), !c.size.isValid());
        if (c.size.isValid()) {
            EXPECT_EQ(pixmap.size(), c.size);
        }
    }
}

TEST_F(ZipStyleTest, HandlerReportsWhyAnArchiveCannotBeATheme)
{
    StylesFolder folder;
    // The handler lives just inside the try block, so it is gone before the message is compared.
    // An empty string means it was built; exceptions of other types pass through and fail the
    // test.
    const auto failure = [](const QString& path) -> std::string {
        try {
            ZipEngineHandler handler(path);
            return "";
        } catch (const std::runtime_error& e) {
            return e.what();
        }
    };
    QVector<ZipEntry> encrypted = themeEntries();
    // Index 0 is Standard.palette, the entry the handler needs; the others stay unencrypted.
    encrypted[0].password = "pw";
    ASSERT_TRUE(writeZip(folder.path("Plain.zip"), themeEntries()));
    ASSERT_TRUE(writeZip(folder.path("Locked.zip"), encrypted));
    ASSERT_TRUE(writeZip(folder.path("Bare.zip"), {{"skin/pic.png", "x"}}));
    QByteArray damaged = readFile(folder.path("Plain.zip"));
    // entryData reads the headers alone, so it gives the same position on each pass although the
    // palette's data is being overwritten.
    for (int i = 0; i < 8; ++i)
        damaged[entryData(damaged, "Standard.palette") + i] = char(0xff);
    ASSERT_TRUE(writeFile(folder.path("Damaged.zip"), damaged));

    struct Case
    {
        QString path;
        const char* error; // empty: the handler is built
    };
    const Case cases[] = {
        {folder.path("Plain.zip"), ""},
        // A password after "|" is cut off the path.
        {folder.path("Plain.zip") + "|pw", ""},
        {folder.path("Missing.zip"), "Not open zip file!"},
        {folder.path("Bare.zip"), "Not open zip file!"},
        // Without the password the palette cannot be opened; Debian's minizip reads no
        // encrypted entries at all, so the password does not help either.
        {folder.path("Locked.zip"), "Not open zip file!"},
        {folder.path("Locked.zip") + "|pw", "Not open zip file!"},
        {folder.path("Damaged.zip"), "Wrong password!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(failure(c.path), c.error);
        // A handler that failed is gone: nothing answers "$" names.
        EXPECT_FALSE(QFile::exists(QStringLiteral("$/Standard.palette")));
    }
}

TEST_F(ZipStyleTest, EnginesOutliveTheirStyleAndServeManyThreads)
{
    StylesFolder folder;
    ASSERT_TRUE(writeZip(folder.path("Stone.zip"), themeEntries()));
    const QByteArray data = sampleData();
    const QByteArray palette = readFile(":/Styles/DarkStyle/Standard.palette");

    install(QStringLiteral("Stone"), 1);
    // An engine made while the style exists ...
    QFile kept(QStringLiteral("$/skin/data.bin"));
    // QFile creates its engine when it is first needed, and exists() is such a moment. Without
    // this call, unopened would look its name up after the style is gone and find nothing.
    ASSERT_TRUE(kept.exists());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    QFile unopened(QStringLiteral("$/skin/stored.bin"));
    ASSERT_TRUE(unopened.exists());

    // ... while threads read entries of the same archive in parallel with the GUI thread.
    std::atomic<int> wrong{0}, reads{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference and outlives the threads, which are joined before the test
        // returns.
        readers.emplace_back([&, t] {
            const QString name = t % 2 ? QStringLiteral("$/skin/data.bin") : QStringLiteral("$/Standard.palette");
            const QByteArray& expected = t % 2 ? data : palette;
            while (!stop) {
                // A new QFile on each pass repeats the handler lookup, which is what has to run
                // alongside the removal of the style.
                QFile file(name);
                // Once the style is gone the name is no longer the archive's.
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                if (file.readAll() != expected)
                    ++wrong;
                ++reads;
            }
        });
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(readFile(QStringLiteral("$/skin/stored.bin")), data);
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(60);
    // Waits until the threads have really read something before the style is replaced; the
    // deadline keeps a failure from hanging the test.
    while (reads < 200 && QDateTime::currentDateTime() < deadline)
        std::this_thread::yield();
    // EXPECT and not ASSERT while threads are running: an early return would destroy joinable
    // std::thread objects, which ends the whole program.
    EXPECT_GE(reads, 200);

    // Replacing the style deletes it and its handler while the threads keep looking names up.
    install(QStringLiteral("NurvoStyle"), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("$/skin/data.bin")));
    // Must come before the joins, since the readers loop until they see it. The count of wrong
    // reads is final once all have been joined.
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong, 0);

    // The engines made earlier still read their archive.
    EXPECT_EQ(kept.readAll(), data);
    // This engine was created with the style but is opened for the first time after the style's
    // deletion, so it must hold on to the archive by itself.
    ASSERT_TRUE(unopened.open(QIODevice::ReadOnly));
    EXPECT_EQ(unopened.readAll(), data);
}

} // namespace
