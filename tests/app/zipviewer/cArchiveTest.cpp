// The texture library's zip reader on archives written by Python's zipfile and Info-ZIP, and
// on the committed library itself.
#include "app/zipviewer/cArchive.h"

#include "app/ZipFixtures.h"
#include "common/MessageCapture.h"
#include "datastorage/plane/PixelPlane.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace Nurvo::Test;
using Nurvo::ZipViewer::cArchive;

namespace {

// Each test gets a fresh instance, so neither the temporary directory nor the archive state
// carries over from one test to the next.
class cArchiveTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Opens and reads `file`; the archive is left loaded.
    bool load(const QString& file)
    {
        // The directory is read only after a successful open. The two can fail separately: a
        // damaged central directory still opens and is refused by readDir().
        return archive.open(file) && archive.readDir();
    }

    // Full names of the textures listed for the folder at `folderPath`.
    QStringList namesIn(const QString& folderPath)
    {
        // An unknown folder and a folder without textures both give an empty list. The call also
        // switches the archive's shared list model to the folder it names.
        QStringList names;
        const QModelIndex folder = archive.getTreeIndexByPath(folderPath);
        if (!folder.isValid() || !archive.list_model->setList(folder, nullptr))
            return names;
        for (int row = 0; row < archive.list_model->rowCount(); ++row)
            names << archive.list_model->index(row, 0).data(Qt::UserRole).toString();
        return names;
    }

    // Declared before the archive, so the archive is destroyed first and the directory is removed
    // after it.
    QTemporaryDir dir;
    cArchive archive;
};

// The 8x8 size matters as much as the colour: tests recognise this image by a decoded width of 8.
const QByteArray red = pngBytes(8, 8, qRgb(255, 0, 0));

// Compares three views of the committed library: Python's central directory, zipinfo's names, and
// the local headers at the offsets our reader found. The first part checks the rules, the second
// that the reader lists and decodes what Python saw.
TEST_F(cArchiveTest, GeneratedLibraryKeepsTheRulesTheReaderRelies0n)
{
    const QString library = QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip");
    ASSERT_LT(QFile(library).size(), 20 * 1024 * 1024);

    // Name, method, flags, sizes and CRC of every entry as Python sees them in the central
    // directory; zipinfo lists the same names.
    const QByteArray listing = runPython(QStringLiteral(
        "import sys, zipfile\n"
        "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
        "    print(i.filename, i.compress_type, i.flag_bits, i.compress_size, i.file_size, i.CRC, i.external_attr & 0x10)\n"),
        {library});
    ASSERT_FALSE(listing.isEmpty());
    QProcess zipinfo;
    // Needs zipinfo on the PATH; with -1 it prints bare names, one per line, in directory order.
    zipinfo.start(QStringLiteral("zipinfo"), {QStringLiteral("-1"), library});
    ASSERT_TRUE(zipinfo.waitForFinished(30000));
    const QList<QByteArray> zipinfoNames = zipinfo.readAllStandardOutput().trimmed().split('\n');

    struct Record { int method, flags; qint64 packed, unpacked; quint32 crc; };
    std::map<QString, Record> python;
    QStringList folderSeen;
    const QList<QByteArray> lines = listing.trimmed().split('\n');
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), zipinfoNames.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(' ');
        // A space in a name would give more than seven fields and stop the test here.
        ASSERT_EQ(f.size(), 7);
        const QString name = QString::fromLatin1(f[0]);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(f[0], zipinfoNames[i]);
        // Latin-1 decoding turns each byte into one character, so any non-ASCII byte shows up as a
        // code of 128 or more.
        for (QChar c : name)
            EXPECT_LT(c.unicode(), 128);
        // ZIP method 0 is stored and 8 is deflate.
        const int method = f[1].toInt(), flags = f[2].toInt();
        EXPECT_TRUE(method == 0 || method == 8);
        EXPECT_EQ(flags & (0x1 | 0x8), 0) << "no encryption, no data descriptor";
        // Field 6 is the DOS directory attribute, 16 for a folder and 0 otherwise. For a file the
        // name is cut after its last slash, so "Animals/1.jpg" looks for "Animals/"; a name
        // without a slash gives an empty string, which is not among the folders, and fails.
        if (f[6].toInt()) {
            folderSeen << name;
        } else {
            // Its folder entry came before it.
            EXPECT_TRUE(folderSeen.contains(name.left(name.lastIndexOf(QLatin1Char('/')) + 1)));
        }
        // Folders are stored here too, which is why the final count subtracts them.
        python[name] = Record{method, flags, f[3].toLongLong(), f[4].toLongLong(), quint32(f[5].toULongLong())};
    }
    for (const char* folder : {"Animals/", "Fabric/", "Wood/", "Stone/"})
        EXPECT_TRUE(folderSeen.contains(QLatin1String(folder))) << folder;

    // Our reader's items, checked through the local headers at the offsets it found.
    ASSERT_TRUE(load(library));
    const QByteArray bytes = readAll(library);
    int textures = 0;
    // The outer list has one element per folder and the inner one holds that folder's textures; an
    // item keeps an offset and a type, and its name is read back through the offset.
    for (const auto& items : archive.folders)
        for (const auto& item : items) {
            QString name;
            ASSERT_TRUE(archive.list_model->loadFName(long(item.offset), name));
            SCOPED_TRACE(name.toStdString());
            // Checked before python[name] below, which would otherwise insert an empty record for
            // an unknown name.
            ASSERT_EQ(python.count(name), 1u);
            // The item's offset is an absolute file position of a local header. Its little-endian
            // fields are the method at 8, CRC at 14, packed size at 18 and unpacked size at 22.
            const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + item.offset);
            const Record& r = python[name];
            EXPECT_EQ(qFromLittleEndian<quint16>(p + 8), r.method);
            EXPECT_EQ(qFromLittleEndian<quint32>(p + 14), r.crc);
            EXPECT_EQ(qFromLittleEndian<quint32>(p + 18), quint64(r.packed));
            EXPECT_EQ(qFromLittleEndian<quint32>(p + 22), quint64(r.unpacked));
            QImage image;
            EXPECT_TRUE(archive.list_model->loadItem(long(item.offset), item.type, true, &image, nullptr));
            // A null image has size 0 and would pass this limit, so the successful load above is
            // what proves there is a thumbnail.
            EXPECT_LE(qMax(image.width(), image.height()), 100);
            ++textures;
        }
    // Fails if the reader dropped a texture, or if the library holds a file the reader does not
    // list. A repeated name fails too, since the map keeps one record for it.
    EXPECT_EQ(textures, int(python.size()) - folderSeen.size());

    Nurvo::DataStorage::PixelPlane plane;
    EXPECT_TRUE(archive.loadImage(QStringLiteral("Animals/1.jpg"), plane));
    EXPECT_GT(plane.width(), 50);
}

TEST_F(cArchiveTest, EndRecordSearchWindow)
{
    // An empty archive is its 22-byte end record alone; one comment byte makes 23.
    struct Case { const char* what; QByteArray comment; qint64 cut; bool opens; };
    // The limit is the reader's own: the format's 16-bit length field allows comments up to 65535
    // bytes. Here a 32767-byte comment, a file of 32789 bytes, opens and one byte more does not.
    const Case cases[] = {
        {"22 bytes", QByteArray(), 0, false},
        {"23 bytes", QByteArray("x"), 0, true},
        {"comment of 32767", QByteArray(32767, 'c'), 0, true},
        {"comment of 32768", QByteArray(32768, 'c'), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QString::fromLatin1(c.what));
        ASSERT_TRUE(writeZip(file, {}, c.comment));
        EXPECT_EQ(QFile(file).size(), 22 + c.comment.size());
        cArchive a;
        EXPECT_EQ(a.open(file), c.opens);
        // A directory with no entries is valid, so reading it succeeds.
        if (c.opens) {
            EXPECT_TRUE(a.readDir());
        }
    }
    // With entries too, the longest comment still reads.
    const QString file = path(QStringLiteral("long comment"));
    ASSERT_TRUE(writeZip(file, {{"A/", {}}, {"A/x.png", red}}, QByteArray(32767, 'c')));
    ASSERT_TRUE(load(file));
    EXPECT_EQ(namesIn(QStringLiteral("A")), QStringList{"A/x.png"});
}

// Offsets stored in a ZIP count from the start of the archive, so data put in front shifts them
// all by the same amount. The reader has to find that shift and add it.
TEST_F(cArchiveTest, StubBeforeTheArchiveIsAbsorbedByBaseOffset)
{
    // Info-ZIP writes the archive, a stub is put in front of it.
    const QString source = path(QStringLiteral("src"));
    QDir(source).mkpath(QStringLiteral("Animals"));
    ASSERT_TRUE(writeAll(source + QStringLiteral("/Animals/1.png"), red));
    QProcess zip;
    // Running inside the source directory makes the stored names start with "Animals/"; -r also
    // writes the folder entry the texture is filed under.
    zip.setWorkingDirectory(source);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("../plain.zip"),
                                      QStringLiteral("Animals")});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);
    const QByteArray stub(1234, '#');
    ASSERT_TRUE(writeAll(path(QStringLiteral("stub.zip")), stub + readAll(path(QStringLiteral("plain.zip")))));

    ASSERT_TRUE(load(path(QStringLiteral("stub.zip"))));
    // The shift equals the stub's length, 1234 bytes.
    EXPECT_EQ(archive.base_offset, stub.size());
    ASSERT_EQ(archive.folders.size(), 1);
    ASSERT_EQ(archive.folders[0].size(), 1);
    // Items hold positions in the whole file, stub included, so loading needs no further
    // correction.
    EXPECT_EQ(archive.folders[0][0].offset,
              stub.size() + localHeaderOf(readAll(path(QStringLiteral("plain.zip"))), "Animals/1.png"));
    Nurvo::DataStorage::PixelPlane plane;
    EXPECT_TRUE(archive.loadImage(QStringLiteral("Animals/1.png"), plane));
    EXPECT_EQ(plane.width(), 8);
}

// Filing happens in entry order: a texture goes to the deepest enclosing folder whose entry has
// already been read, and is not moved when a deeper one turns up later.
TEST_F(cArchiveTest, TexturesAreFiledUnderTheDeepestFolderFound)
{
    struct Case
    {
        const char* what;
        std::vector<ZipEntry> entries;
        std::map<QString, QStringList> lists; // folder path -> its textures
        int folders;
    };
    // In the second case "A/B/x.png" is read while only "A/" is known and stays there, whereas
    // "A/B/y.png" follows the "A/B/" entry and goes into it. In the last case "T/anim.gif" and
    // "T/nodot" hold valid PNG bytes and are still skipped, because the extension decides, not the
    // content.
    const Case cases[] = {
        {"missing middle folder", {{"A/", {}}, {"A/B/x.png", red}}, {{"A", {"A/B/x.png"}}}, 1},
        {"folder entry after its files",
         {{"A/", {}}, {"A/B/x.png", red}, {"A/B/", {}}, {"A/B/y.png", red}},
         {{"A", {"A/B/x.png"}}, {"A/B", {"A/B/y.png"}}},
         2},
        // Outside every folder a texture goes to the first folder; before any folder entry
        // there is none, and it is dropped.
        {"texture before any folder", {{"x.png", red}, {"A/", {}}, {"A/y.png", red}}, {{"A", {"A/y.png"}}}, 1},
        {"texture at the top after a folder", {{"A/", {}}, {"B/", {}}, {"x.png", red}}, {{"A", {"x.png"}}, {"B", {}}}, 2},
        {"extensions ignore case",
         {{"T/", {}}, {"T/sky.PNG", red}, {"T/wall.JpEg", pngBytes(8, 8, 0xff00ff00, "JPG")}, {"T/readme.txt", "hi"},
          {"T/anim.gif", red}, {"T/nodot", red}, {"T/b.bmp", pngBytes(8, 8, 0xff0000ff, "BMP")}},
         {{"T", {"T/sky.PNG", "T/wall.JpEg", "T/b.bmp"}}},
         1},
    };
    // The fixture's archive is loaded again for each case, so the folder counts also show that a
    // new load replaces the previous listing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QString::fromLatin1(c.what));
        ASSERT_TRUE(writeZip(file, c.entries));
        ASSERT_TRUE(load(file));
        EXPECT_EQ(archive.folders.size(), c.folders);
        for (const auto& [folder, names] : c.lists)
            EXPECT_EQ(namesIn(folder), names) << folder.toStdString();
    }
    // The items' types follow their extensions.
    ASSERT_EQ(archive.folders[0].size(), 3);
    // The archive still holds the last case of the table, so that case must stay last. In entry
    // order its types are 1 for PNG, 3 for JPEG and 2 for BMP.
    EXPECT_EQ(archive.folders[0][0].type, 1);
    EXPECT_EQ(archive.folders[0][1].type, 3);
    EXPECT_EQ(archive.folders[0][2].type, 2);
}

TEST_F(cArchiveTest, LookupsCompareNamesWithCase)
{
    const QString file = path(QStringLiteral("lookups.zip"));
    // The two entries named "Animals/2.png" differ in size, 8x8 and 9x9, so the decoded width
    // tells which one was found.
    ASSERT_TRUE(writeZip(file, {{"Animals/", {}},
                                {"Animals/1.JPG", pngBytes(8, 8, 0xff102030, "JPG")},
                                {"Animals/2.png", red},
                                {"Animals/2.png", pngBytes(9, 9, 0xff0000ff)},
                                {"Stone/", {}}}));
    ASSERT_TRUE(load(file));
    Nurvo::DataStorage::PixelPlane plane;
    EXPECT_TRUE(archive.loadImage(QStringLiteral("Animals/1.JPG"), plane));
    EXPECT_FALSE(archive.loadImage(QStringLiteral("Animals/1.jpg"), plane));
    EXPECT_FALSE(archive.loadImage(QString(), plane));

    // The first of two equal names wins.
    const QModelIndex animals = archive.getTreeIndexByName(QStringLiteral("Animals/2.png"));
    ASSERT_TRUE(animals.isValid());
    // Row 0 is "Animals/1.JPG", so the first of the equal names sits in row 1 and the second in
    // row 2.
    EXPECT_EQ(archive.getListIndexByName(animals, QStringLiteral("Animals/2.png")).row(), 1);
    ASSERT_TRUE(archive.loadImage(QStringLiteral("Animals/2.png"), plane));
    EXPECT_EQ(plane.width(), 8);

    EXPECT_FALSE(archive.getTreeIndexByName(QStringLiteral("1.jpg")).isValid());
    EXPECT_FALSE(archive.getTreeIndexByPath(QString()).isValid());
    EXPECT_FALSE(archive.getListIndexByName(animals, QStringLiteral("Animals/3.png")).isValid());
    // Folder paths are looked up without the trailing slash, while the status tip returns the
    // stored name with it.
    EXPECT_EQ(archive.getTreeIndexByPath(QStringLiteral("Stone")).data(Qt::StatusTipRole).toString(), "Stone/");

    // The list model: the same folder twice is no change; no captions.
    bool changed = false;
    const QModelIndex stone = archive.getTreeIndexByPath(QStringLiteral("Stone"));
    EXPECT_TRUE(archive.list_model->setList(stone, &changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(archive.list_model->setList(stone, &changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(archive.list_model->setList(QModelIndex(), &changed));
    ASSERT_TRUE(archive.list_model->setList(animals, &changed));
    EXPECT_FALSE(archive.list_model->index(0, 0).data(Qt::DisplayRole).isValid());
}

// Patches the local header of `name` in the archive `bytes`.
void patchLocal(QByteArray& bytes, const QByteArray& name, int at, const QByteArray& with)
{
    // Offsets passed to this helper count from the local header's signature. The central directory
    // is left as it was.
    const qint64 header = localHeaderOf(bytes, name);
    ASSERT_GE(header, 0);
    // As many bytes are replaced as inserted, so the file's length and the offsets of the other
    // entries stay the same.
    bytes.replace(int(header + at), with.size(), with);
}

// Lowest byte first, as ZIP stores numbers: 0x12345678 becomes 78 56 34 12.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, reinterpret_cast<uchar*>(b.data()));
    return b;
}

// Damage is done to local headers alone, so the directory still reads and all nine textures are
// listed; the failures appear when an item is decoded.
TEST_F(cArchiveTest, DamagedEntriesFailToDecode)
{
    const QString file = path(QStringLiteral("damaged.zip"));
    const QByteArray big = pngBytes(64, 64, 0xff336699);
    // The optional third value is the compression method: 12 is bzip2, which the reader refuses,
    // and 0 is stored.
    ASSERT_TRUE(writeZip(file, {{"D/", {}},
                                {"D/good.png", big},
                                {"D/crc.png", big},
                                {"D/bzip2.png", big, 12},
                                {"D/encrypted.png", big},
                                {"D/descriptor.png", big},
                                {"D/header.png", big},
                                {"D/stored.png", big, 0},
                                {"D/huge.png", big},
                                {"D/past.png", big}}));
    QByteArray bytes = readAll(file);
    patchLocal(bytes, "D/crc.png", 14, le32(0x12345678));
    // The explicit length keeps the zero byte, where a plain C string would end.
    patchLocal(bytes, "D/encrypted.png", 6, QByteArray("\x01\x00", 2));
    // Data descriptor: flag bit 3 with zero sizes and CRC in the local header.
    patchLocal(bytes, "D/descriptor.png", 6, QByteArray("\x08\x00", 2));
    // Twelve bytes from offset 14 cover the CRC and both sizes.
    patchLocal(bytes, "D/descriptor.png", 14, QByteArray(12, '\0'));
    patchLocal(bytes, "D/header.png", 0, QByteArray("XXXX"));
    // Sizes no file or stream can back: checked before any allocation.
    patchLocal(bytes, "D/huge.png", 22, le32(0xfffffff0));
    patchLocal(bytes, "D/past.png", 18, le32(0x7ffffff0));
    ASSERT_TRUE(writeAll(file, bytes));

    ASSERT_TRUE(load(file));
    ASSERT_TRUE(archive.list_model->setList(archive.getTreeIndexByPath(QStringLiteral("D")), nullptr));
    // Rows follow entry order, without the folder entry. The name comes from the local header too,
    // so the entry with the broken signature shows "Not available" instead of its own name.
    struct Case { int row; bool decodes; const char* name; };
    const Case cases[] = {
        {0, true, "D/good.png"},       {1, false, "D/crc.png"},        {2, false, "D/bzip2.png"},
        {3, false, "D/encrypted.png"}, {4, false, "D/descriptor.png"}, {5, false, "Not available"},
        {6, true, "D/stored.png"},     {7, false, "D/huge.png"},       {8, false, "D/past.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex index = archive.list_model->index(c.row, 0);
        EXPECT_EQ(index.data(Qt::UserRole).toString(), QString::fromLatin1(c.name));
        MessageCapture log;
        const QVariant thumb = index.data(Qt::DecorationRole);
        EXPECT_EQ(thumb.isValid(), c.decodes);
        EXPECT_EQ(log.Contains(QStringLiteral("ZipViewer::cListModel::loadThumb() failed")), !c.decodes);
        // Cleared so that a thumbnail's message cannot be taken for one from the full-size load.
        log.Clear();
        // After a failed load the variant converts to a null image, whose size is 0x0.
        const QImage full = index.data(Qt::UserRole + 1).value<QImage>();
        EXPECT_EQ(full.size(), c.decodes ? QSize(64, 64) : QSize(0, 0));
        EXPECT_EQ(log.Contains(QStringLiteral("ZipViewer::cListModel::loadImage() failed")), !c.decodes);
    }
}

// open() judges the end record and readDir() the central directory, so four of the five cases open
// and then fail to read.
TEST_F(cArchiveTest, BrokenDirectoriesAreRefused)
{
    const QString file = path(QStringLiteral("dir.zip"));
    ASSERT_TRUE(writeZip(file, {{"A/", {}}, {"A/x.png", red}}));
    const QByteArray good = readAll(file);
    const int end = good.lastIndexOf("PK\5\6");
    const int central = good.indexOf("PK\1\2");
    struct Case { const char* what; int at; QByteArray with; bool opens; };
    // In the end record the total entry count is at offset 10 and the directory size at 12; in a
    // central header the name length is at 28. The count is raised from 2 to 9, the name length to
    // 32767.
    const Case cases[] = {
        {"directory larger than the file", end + 12, le32(0x7fffffff), true},
        {"entry count beyond the directory", end + 10, QByteArray("\x09\x00", 2), true},
        {"central signature broken", central, QByteArray("PK\1\3"), true},
        {"name running past the directory", central + 28, QByteArray("\xff\x7f", 2), true},
        {"end signature missing", end, QByteArray("PK\5\7"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again from the intact bytes keeps each case to a single fault.
        QByteArray bytes = good;
        bytes.replace(c.at, c.with.size(), c.with);
        ASSERT_TRUE(writeAll(file, bytes));
        cArchive a;
        EXPECT_EQ(a.open(file), c.opens);
        if (c.opens) {
            EXPECT_FALSE(a.readDir());
        }
    }
}

} // namespace
