#include "fileformat/dialog/NurvoFileSystemModel.h"

#include "DialogTestSupport.h"
#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <memory>
#include <set>

namespace FF = Nurvo::Document::FileFormat;
using Model = FF::NurvoFileSystemModel;
using Nurvo::Test::waitFor;

namespace {

// A model showing `path`, after its listing, the delayed sort and every image answer.
bool showFolder(Model& model, const QString& path, int rows)
{
    model.setRootPath(path);
    const QModelIndex root = model.index(path);
    if (!waitFor([&] { return model.rowCount(model.index(path)) == rows; }))
        return false;
    // Every file job is queued once the rows are there; an empty queue under the worker's
    // mutex means the last job is running or done.
    if (!waitFor([&] { return model.gatherer().queuedFiles().isEmpty(); }))
        return false;
    model.gatherer().WaitEndProcessing();
    QCoreApplication::processEvents();
    return root.isValid() || path.isEmpty();
}

QStringList rowNames(const Model& model, const QString& path)
{
    QStringList names;
    const QModelIndex root = model.index(path);
    for (int row = 0; row < model.rowCount(root); ++row)
        names << model.index(row, 0, root).data().toString();
    return names;
}

class CaseSensitivity
{
public:
    explicit CaseSensitivity(std::optional<bool> sensitive) { FF::FileExtInfo::setCaseSensitivityOverride(sensitive); }
    ~CaseSensitivity() { FF::FileExtInfo::setCaseSensitivityOverride(std::nullopt); }
};

// Folders d_one and D_two, text files of several sizes and images of several depths.
class SortTree
{
public:
    SortTree()
    {
        QDir(dir.path()).mkdir(QStringLiteral("d_one"));
        QDir(dir.path()).mkdir(QStringLiteral("D_two"));
        Nurvo::Test::writeFile(path("b.txt"), 300);
        Nurvo::Test::writeFile(path("C.txt"), 10);
        Nurvo::Test::magick({"-size", "64x48", "xc:red", "PNG32:" + path("a_rgba.png")});
        Nurvo::Test::magick({"-size", "64x48", "xc:red", "PNG24:" + path("e_rgb.png")});
        Nurvo::Test::magick({"-size", "32x16", "xc:red", "BMP3:" + path("f_small.bmp")});
    }
    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    QTemporaryDir dir;
};

TEST(NurvoFileSystemModelTest, SortingByEachColumn)
{
    SortTree tree;
    Model model;
    ASSERT_TRUE(showFolder(model, tree.dir.path(), 7));
    struct Case
    {
        int column;
        Qt::SortOrder order;
        QStringList rows;
    };
    const Case cases[] = {
        // By name, folders and files interleave, ignoring case.
        {0, Qt::AscendingOrder, {"a_rgba.png", "b.txt", "C.txt", "d_one", "D_two", "e_rgb.png", "f_small.bmp"}},
        {0, Qt::DescendingOrder, {"f_small.bmp", "e_rgb.png", "D_two", "d_one", "C.txt", "b.txt", "a_rgba.png"}},
        // By image properties, folders first, then files without properties (zeros), then by
        // bits per pixel, pixel count and width.
        {4, Qt::AscendingOrder, {"d_one", "D_two", "b.txt", "C.txt", "f_small.bmp", "e_rgb.png", "a_rgba.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.order);
        model.sort(c.column, c.order);
        QStringList rows = rowNames(model, tree.dir.path());
        QStringList expected = c.rows;
        if (c.column == 4) {
            // Equal keys keep the listing's order: compare the folders and the zeros as sets.
            for (QStringList* list : {&rows, &expected}) {
                std::sort(list->begin(), list->begin() + 2);
                std::sort(list->begin() + 2, list->begin() + 4);
            }
        }
        EXPECT_EQ(rows, expected);
    }

    // By size: the folders first, then the files by their size on disk.
    model.sort(1, Qt::AscendingOrder);
    const QStringList rows = rowNames(model, tree.dir.path());
    EXPECT_EQ(QSet<QString>({rows[0], rows[1]}), QSet<QString>({"d_one", "D_two"}));
    for (int i = 3; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].toStdString());
        EXPECT_LE(QFileInfo(tree.path(qPrintable(rows[i - 1]))).size(), QFileInfo(tree.path(qPrintable(rows[i]))).size());
    }
}

// A change of order alone re-maps rows without sorting again: a name added since the last sort
// stays at the end in either order. Persistent indexes follow their entries.
TEST(NurvoFileSystemModelTest, OrderChangeRemapsWithoutSortingAndPersistentIndexesSurvive)
{
    SortTree tree;
    Model model;
    ASSERT_TRUE(showFolder(model, tree.dir.path(), 7));
    model.sort(0, Qt::AscendingOrder);
    const QModelIndex root = model.index(tree.dir.path());
    QPersistentModelIndex bText(model.index(tree.path("b.txt")));
    QPersistentModelIndex folder(model.index(tree.path("D_two"), 1));
    ASSERT_TRUE(bText.isValid());
    ASSERT_TRUE(folder.isValid());

    model.setReadOnly(false);
    const QModelIndex added = model.mkdir(root, QStringLiteral("0_new")); // sorts first by name
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(rowNames(model, tree.dir.path()).last(), QStringLiteral("0_new"));

    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(rowNames(model, tree.dir.path()),
              QStringList({"f_small.bmp", "e_rgb.png", "D_two", "d_one", "C.txt", "b.txt", "a_rgba.png", "0_new"}));
    EXPECT_EQ(bText.data(Model::FilePathRole).toString(), tree.path("b.txt"));
    EXPECT_EQ(bText.row(), 5);
    EXPECT_EQ(folder.column(), 1);
    EXPECT_EQ(folder.sibling(folder.row(), 0).data().toString(), QStringLiteral("D_two"));

    // Entries that leave the sorted part keep the appended name at the end, and every row valid.
    QFileInfoList listing = QDir(tree.dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QFileInfoList shorter;
    for (const QFileInfo& info : listing) {
        if (info.fileName() != QLatin1String("C.txt") && info.fileName() != QLatin1String("e_rgb.png"))
            shorter << info;
    }
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "_q_directoryChanged", Q_ARG(QString, tree.dir.path()),
                                          Q_ARG(QFileInfoList, shorter)));
    EXPECT_EQ(rowNames(model, tree.dir.path()),
              QStringList({"f_small.bmp", "D_two", "d_one", "b.txt", "a_rgba.png", "0_new"}));
    EXPECT_EQ(bText.row(), 3);
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "_q_directoryChanged", Q_ARG(QString, tree.dir.path()),
                                          Q_ARG(QFileInfoList, listing)));

    model.sort(1, Qt::AscendingOrder); // a new column sorts again, the new folder among the folders
    const QStringList bySize = rowNames(model, tree.dir.path());
    ASSERT_EQ(bySize.size(), 8);
    EXPECT_LT(bySize.indexOf("0_new"), 3);
    EXPECT_EQ(bText.data(Model::FilePathRole).toString(), tree.path("b.txt"));
    EXPECT_EQ(bySize.at(bText.row()), QStringLiteral("b.txt"));
}

TEST(NurvoFileSystemModelTest, Texts)
{
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        qint64 bytes;
        const char* size;
    };
    const Case cases[] = {
        {"s0", 0, "0 bytes"},
        {"s1023", 1023, "1023 bytes"},
        {"s1024", 1024, "1 KB"},
        {"s2047", 2047, "1 KB"},
        {"s1m", 1048576, "1.0 MB"},
        {"s1m5", 1572864, "1.5 MB"},
    };
    for (const Case& c : cases)
        Nurvo::Test::writeFile(dir.path() + QLatin1Char('/') + QLatin1String(c.name), c.bytes);
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    Model model;
    ASSERT_TRUE(showFolder(model, dir.path(), 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex i = model.index(dir.path() + QLatin1Char('/') + QLatin1String(c.name), 1);
        EXPECT_EQ(i.data().toString(), QString::fromUtf8(c.size));
        EXPECT_EQ(i.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        EXPECT_EQ(model.data(i.sibling(i.row(), 4)).toString(), QStringLiteral("0 x 0 x 0"));
    }
    const QModelIndex sub = model.index(dir.path() + QStringLiteral("/sub"));
    EXPECT_EQ(model.size(sub), QStringLiteral("--"));
    EXPECT_FALSE(model.data(sub.sibling(sub.row(), 4)).isValid());
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Image Properties"));
    EXPECT_EQ(sub.data(Model::RelativePathRole).toString(), QStringLiteral("sub"));
    EXPECT_EQ(sub.data(Model::FilePathRole).toString(), dir.path() + QStringLiteral("/sub"));
    QLocale::setDefault(QLocale::system());
}

// Image properties as ImageMagick reports them; files no format knows keep zeros.
TEST(NurvoFileSystemModelTest, ImagePropertiesMatchIdentify)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QStringList arguments; // the output path is appended
        const char* expected; // checked against identify as well
    };
    const Case cases[] = {
        {"rgb.png", {"-size", "64x48", "xc:red", "PNG24:"}, "64 x 48 x 24"},
        {"rgba.png", {"-size", "64x48", "xc:red", "-alpha", "on", "PNG32:"}, "64 x 48 x 32"},
        {"gray16.png", {"-size", "20x10", "gradient:", "-depth", "16", "-colorspace", "Gray", "PNG:"}, "20 x 10 x 16"},
        {"rgb.jpg", {"-size", "64x48", "gradient:red-blue", "-quality", "90", "JPG:"}, "64 x 48 x 24"},
        {"gray.jpg", {"-size", "30x20", "gradient:", "-colorspace", "Gray", "JPG:"}, "30 x 20 x 8"},
        {"rgb.bmp", {"-size", "64x48", "xc:red", "BMP3:"}, "64 x 48 x 24"},
        {"rgb.tif", {"-size", "64x48", "gradient:red-blue", "-depth", "8", "-compress", "LZW", "TIFF:"}, "64 x 48 x 24"},
        {"rgba.tif", {"-size", "40x30", "xc:red", "-alpha", "on", "-depth", "8", "TIFF:"}, "40 x 30 x 32"},
        {"gray.tif", {"-size", "30x20", "gradient:", "-colorspace", "Gray", "-depth", "8", "TIFF:"}, "30 x 20 x 8"},
    };
    for (const Case& c : cases) {
        QStringList arguments = c.arguments;
        arguments.last() += dir.path() + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(Nurvo::Test::magick(arguments)) << c.name;
    }
    Nurvo::Test::writeFile(dir.path() + QStringLiteral("/notes.txt"), 100);
    Nurvo::Test::writeFile(dir.path() + QStringLiteral("/fake.png"), 100);
    Model model;
    ASSERT_TRUE(showFolder(model, dir.path(), int(std::size(cases)) + 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.name);
        EXPECT_EQ(Nurvo::Test::identifyProperties(path), QString::fromUtf8(c.expected));
        EXPECT_EQ(model.imageSize(model.index(path)), QString::fromUtf8(c.expected));
    }
    for (const char* name : {"notes.txt", "fake.png"})
        EXPECT_EQ(model.imageSize(model.index(dir.path() + QLatin1Char('/') + QLatin1String(name))),
                  QStringLiteral("0 x 0 x 0"))
            << name;
}

TEST(NurvoFileSystemModelTest, NamesMatchAsTheVolumeComparesThem)
{
    struct Case
    {
        const char* name;
        std::optional<bool> sensitive;
        QStringList files;
        int rows;
    };
    const Case cases[] = {
        {"extensions differing in case are one entry", true, {"image.JPG", "image.jpg"}, 1},
        {"a leading dot keeps its case", true, {".profile", ".PROFILE"}, 2},
        {"base names differing in case are two", true, {"Image.jpg", "image.jpg"}, 2},
        {"names without a dot differing in case are two", true, {"readme", "README"}, 2},
        {"a volume without case", false, {".profile", ".PROFILE"}, 1},
        {"a volume without case, base names", false, {"Image.jpg", "image.JPG"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseSensitivity sensitivity(c.sensitive);
        QTemporaryDir dir;
        for (const QString& file : c.files)
            Nurvo::Test::writeFile(dir.path() + QLatin1Char('/') + file, 1);
        Model model;
        model.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
        model.setRootPath(dir.path());
        ASSERT_TRUE(waitFor([&] { return model.rowCount(model.index(dir.path())) > 0; }));
        model.gatherer().WaitEndProcessing();
        QCoreApplication::processEvents();
        EXPECT_EQ(model.rowCount(model.index(dir.path())), c.rows);
    }
}

TEST(NurvoFileSystemModelTest, RootPaths)
{
    QTemporaryDir dir;
    Nurvo::Test::writeFiles(dir.path(), 2);
    Model model;
    QSignalSpy changes(&model, &Model::rootPathChanged);
    ASSERT_TRUE(showFolder(model, dir.path(), 2));
    ASSERT_EQ(changes.size(), 1);

    const QModelIndex missing = model.setRootPath(dir.path() + QStringLiteral("/no/such"));
    EXPECT_EQ(missing, model.index(dir.path()));
    EXPECT_EQ(model.rootPath(), dir.path());
    EXPECT_EQ(changes.size(), 1);

    // The empty path shows the entries of "/".
    EXPECT_FALSE(model.setRootPath(QString()).isValid());
    EXPECT_EQ(model.rootPath(), QString());
    QStringList expected = QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == expected.size(); }));
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 0).data().toString();
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(model.data(QModelIndex()).toString(), QStringLiteral("/"));
}

TEST(NurvoFileSystemModelTest, Rename)
{
    QTemporaryDir dir;
    Nurvo::Test::writeFile(dir.path() + QStringLiteral("/old.txt"), 5);
    Model model;
    ASSERT_TRUE(showFolder(model, dir.path(), 1));
    QSignalSpy renamed(&model, &Model::fileRenamed);
    const QModelIndex file = model.index(dir.path() + QStringLiteral("/old.txt"));
    EXPECT_FALSE(model.setData(file, QStringLiteral("new.txt"))) << "read-only";
    model.setReadOnly(false);

    struct Case
    {
        const char* name;
        const char* newName;
        bool result;
        const char* onDisk;
    };
    const Case cases[] = {
        {"the same text", "old.txt", true, "old.txt"},
        {"a separator", "sub/new.txt", false, "old.txt"},
        {"empty", "", false, "old.txt"},
        {"a new name", "new.txt", true, "new.txt"},
    };
    Nurvo::Test::MessageCapture messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int signalsBefore = renamed.size();
        const QModelIndex current = model.index(model.rowCount(model.index(dir.path())) - 1, 0, model.index(dir.path()));
        EXPECT_EQ(model.setData(current, QString::fromUtf8(c.newName)), c.result);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf8(c.onDisk)});
        const bool renamedNow = QLatin1String(c.newName) == QLatin1String("new.txt");
        EXPECT_EQ(renamed.size(), signalsBefore + (renamedNow ? 1 : 0));
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed[0], QList<QVariant>({dir.path(), "old.txt", "new.txt"}));
    const QModelIndex now = model.index(dir.path() + QStringLiteral("/new.txt"));
    ASSERT_TRUE(now.isValid());
    EXPECT_EQ(now.data().toString(), QStringLiteral("new.txt"));
    EXPECT_FALSE(model.index(dir.path() + QStringLiteral("/old.txt")).isValid());
}

// A refresh of a folder above the root keeps the entry that leads down to the root folder,
// whatever the listing holds (a partial list may not have reached it yet).
TEST(NurvoFileSystemModelTest, ARefreshAboveTheRootKeepsTheWayDown)
{
    QTemporaryDir dir;
    const QString leaf = dir.path() + QStringLiteral("/leaf");
    QDir(dir.path()).mkdir(QStringLiteral("leaf"));
    Nurvo::Test::writeFiles(dir.path(), 3, QStringLiteral("sibling"));
    Nurvo::Test::writeFiles(leaf, 3);
    Model model;
    ASSERT_TRUE(showFolder(model, leaf, 3));
    QPersistentModelIndex row(model.index(0, 0, model.index(leaf)));
    // The folder above is listed too (its new entries stay hidden: only the root folder is
    // sorted into rows).
    bool listedAbove = false;
    QObject::connect(&model.gatherer(), &FF::NurvoFileInfoGatherer::newListOfFiles,
                     [&](const QString& path, const QFileInfoList& files) {
                         listedAbove = listedAbove || (path == dir.path() && files.size() == 4);
                     });
    model.fetchMore(model.index(dir.path()));
    ASSERT_TRUE(waitFor([&] { return listedAbove; }));

    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "_q_directoryChanged", Q_ARG(QString, dir.path()),
                                          Q_ARG(QFileInfoList, QFileInfoList())));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.index(leaf).isValid());
    EXPECT_EQ(model.rowCount(model.index(leaf)), 3);
    EXPECT_TRUE(row.isValid());

    // So does one of "/", which heads the way down without being a row: a partial or
    // interrupted list of it that has not reached the way down must not drop the branch with
    // the root folder in it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "_q_directoryChanged", Q_ARG(QString, QStringLiteral("/")),
                                          Q_ARG(QFileInfoList, QFileInfoList())));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.index(leaf).isValid());
    EXPECT_EQ(model.rowCount(model.index(leaf)), 3);
    EXPECT_TRUE(row.isValid());

    // The same refresh of the root folder itself empties it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "_q_directoryChanged", Q_ARG(QString, leaf),
                                          Q_ARG(QFileInfoList, QFileInfoList())));
    EXPECT_EQ(model.rowCount(model.index(leaf)), 0);
    EXPECT_FALSE(row.isValid());
}

TEST(NurvoFileSystemModelTest, ReadOnlyShowsNoWriteBitsAndOffersNoEditsOrDrops)
{
    // A read-only model is what a dialog that must not change the disk shows: nothing in it
    // may read as writable, whatever the file's mode, or the dialog would offer to rename,
    // delete or drop.
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/f.txt");
    const QString folder = dir.path() + QStringLiteral("/sub");
    Nurvo::Test::writeFile(file, 1);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    struct Case
    {
        const char* path; // "f" for the file, "d" for the folder
        mode_t mode;
        bool readOnly;
        Qt::ItemFlags offered; // of Editable and DropEnabled
    };
    const Qt::ItemFlags both = Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    const Case cases[] = {
        {"f", 0644, false, Qt::ItemIsEditable},
        {"f", 0644, true, {}},
        {"f", 0444, true, {}},
        {"f", 0666, true, {}},
        {"f", 0444, false, {}},
        {"d", 0755, false, both},
        {"d", 0755, true, {}},
        {"d", 0555, true, {}},
        {"d", 0777, true, {}},
    };
    for (const Case& c : cases) {
        const QString path = c.path[0] == 'f' ? file : folder;
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(path).arg(c.mode, 0, 8).arg(c.readOnly).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        // The record is made when the node is: a fresh model sees the new mode.
        Model fresh;
        fresh.setReadOnly(c.readOnly);
        // The tester is attached once the folder is shown: it fetches every folder on the way
        // down, and /tmp, which the other tests of a run keep changing, would be listed again
        // and again ahead of the folder this case waits for.
        ASSERT_TRUE(showFolder(fresh, dir.path(), 2));
        Nurvo::Test::MessageCapture findings(&Nurvo::Test::IsModelTesterFinding);
        QAbstractItemModelTester tester(&fresh, QAbstractItemModelTester::FailureReportingMode::Warning);
        const QModelIndex index = fresh.index(path);
        const QFile::Permissions stored = fresh.gatherer().translatePermissions(QFileInfo(path));
        const QFile::Permissions shown = fresh.permissions(index);
        EXPECT_EQ(shown & ~writeBits, stored & ~writeBits);
        EXPECT_EQ(shown & writeBits, c.readOnly ? QFile::Permissions() : stored & writeBits);
        EXPECT_EQ(index.data(Model::FilePermissionsRole).toInt(), int(shown));
        EXPECT_EQ(fresh.flags(index) & both, c.offered);
        EXPECT_TRUE(fresh.flags(index) & Qt::ItemIsDragEnabled);
        // What is not editable cannot be renamed through the model either.
        if (!(c.offered & Qt::ItemIsEditable)) {
            EXPECT_FALSE(fresh.setData(index, QStringLiteral("renamed"), Qt::EditRole));
        }
        EXPECT_EQ(findings.Messages(), QStringList());
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(folder));
}

TEST(NurvoFileSystemModelTest, MimeDataListsTheFilesOfColumnZero)
{
    QTemporaryDir dir;
    Nurvo::Test::writeFiles(dir.path(), 3);
    Model model;
    ASSERT_TRUE(showFolder(model, dir.path(), 3));
    const QModelIndex root = model.index(dir.path());
    const QModelIndexList chosen = {model.index(2, 0, root), model.index(0, 0, root), model.index(1, 3, root)};
    std::unique_ptr<QMimeData> data(model.mimeData(chosen));
    EXPECT_EQ(model.mimeTypes(), QStringList{"text/uri-list"});
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile(dir.path() + "/f0002.txt"),
                                         QUrl::fromLocalFile(dir.path() + "/f0000.txt")}));
}

// OnGetIndex (a painted row) moves that file to the front of the image-properties queue, and
// each answer names the file's own image-properties cell.
TEST(NurvoFileSystemModelTest, APaintedFileIsReadFirstAndEachAnswerNamesItsCell)
{
    QTemporaryDir dir;
    QFileInfoList files;
    for (int i = 0; i < 5; ++i) {
        const QString path = dir.path() + QStringLiteral("/i%1.bmp").arg(i);
        ASSERT_TRUE(Nurvo::Test::magick({"-size", "8x8", "xc:green", "BMP3:" + path}));
        files << QFileInfo(path);
    }
    Model model;
    QSignalSpy updates(&model, &Model::UpdateIndex);
    model.gatherer().SetEnableJobContext(false); // hold the queue
    model.setRootPath(dir.path());
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "_q_directoryChanged", Q_ARG(QString, dir.path()),
                                          Q_ARG(QFileInfoList, files)));
    ASSERT_TRUE(waitFor([&] { return model.rowCount(model.index(dir.path())) == 5; }));
    const QString last = files.last().absoluteFilePath();
    model.OnGetIndex(model.index(last)); // enables the worker again
    ASSERT_TRUE(waitFor([&] { return updates.size() == 5; }));
    EXPECT_EQ(updates[0].at(0).value<QModelIndex>(), model.index(last, 4));
    QStringList named;
    for (const QList<QVariant>& update : updates) {
        const QModelIndex cell = update.at(0).value<QModelIndex>();
        EXPECT_EQ(cell.column(), 4);
        EXPECT_EQ(cell.data().toString(), QStringLiteral("8 x 8 x 24"));
        named << cell.data(Model::FilePathRole).toString();
    }
    named.sort();
    QStringList all;
    for (const QFileInfo& file : files)
        all << file.absoluteFilePath();
    EXPECT_EQ(named, all);
}

TEST(NurvoFileSystemModelTest, FileOperationsReportWhatHappened)
{
    QTemporaryDir dir;
    const QString tree = dir.path() + QStringLiteral("/tree");
    QDir(dir.path()).mkpath(QStringLiteral("tree/inner/deep"));
    Nurvo::Test::writeFile(tree + QStringLiteral("/a.txt"), 1);
    Nurvo::Test::writeFile(tree + QStringLiteral("/.hidden"), 1);
    Nurvo::Test::writeFile(tree + QStringLiteral("/inner/b.txt"), 1);
    Nurvo::Test::writeFile(tree + QStringLiteral("/inner/deep/c.txt"), 1);
    QDir(dir.path()).mkdir(QStringLiteral("empty"));
    QDir(dir.path()).mkdir(QStringLiteral("full"));
    Nurvo::Test::writeFile(dir.path() + QStringLiteral("/full/x.txt"), 1);
    Model model;
    model.setReadOnly(false);
    ASSERT_TRUE(showFolder(model, dir.path(), 3));
    const QModelIndex root = model.index(dir.path());

    // mkdir: an index on success, an invalid one on failure.
    const QModelIndex made = model.mkdir(root, QStringLiteral("made"));
    EXPECT_TRUE(made.isValid());
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/made")).isDir());
    EXPECT_FALSE(model.mkdir(root, QStringLiteral("made")).isValid());
    EXPECT_FALSE(model.mkdir(QModelIndex(), QStringLiteral("x")).isValid());

    // rmdir passes on its result.
    EXPECT_FALSE(model.rmdir(model.index(dir.path() + QStringLiteral("/full"))));
    EXPECT_TRUE(model.rmdir(model.index(dir.path() + QStringLiteral("/empty"))));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/empty")));

    // remove: one item that cannot go makes the whole call false and stays.
    const QString stuck = tree + QStringLiteral("/inner/b.txt");
    Model::setRemoveFailureHook([&](const QString& path) { return path == stuck; });
    EXPECT_FALSE(model.remove(model.index(tree)));
    Model::setRemoveFailureHook(nullptr);
    EXPECT_TRUE(QFileInfo::exists(stuck));
    EXPECT_FALSE(QFileInfo::exists(tree + QStringLiteral("/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(tree + QStringLiteral("/inner/deep")));

    // Without the hook the rest goes, hidden files too.
    EXPECT_TRUE(model.remove(model.index(tree)));
    EXPECT_FALSE(QFileInfo::exists(tree));
    // The invalid index stands for "/": never removed.
    EXPECT_FALSE(model.remove(QModelIndex()));
    EXPECT_FALSE(model.rmdir(QModelIndex()));
}

// Destroying the model while a large folder is being listed stops the gatherer first.
TEST(NurvoFileSystemModelTest, DestroyingTheModelDuringAListing)
{
    QTemporaryDir dir;
    Nurvo::Test::writeFiles(dir.path(), 10000);
    auto model = std::make_unique<Model>();
    bool partial = false;
    QObject::connect(&model->gatherer(), &FF::NurvoFileInfoGatherer::newListOfFiles,
                     [&](const QString&, const QFileInfoList& files) { partial = partial || files.size() < 10000; });
    model->setRootPath(dir.path());
    ASSERT_TRUE(waitFor([&] { return partial; }));
    model.reset();
    QCoreApplication::processEvents();
}

} // namespace

// An entry of the root folder's listing is a folder the model knows but has not sorted into
// rows yet; made the root at once, it still gets a valid index: the views would otherwise
// fall back to the entries of "/".
TEST(NurvoFileSystemModelTest, AFolderListedButNotYetSortedBecomesAValidRoot)
{
    QTemporaryDir dir;
    const QString top = dir.path(), start = top + QStringLiteral("/start"), next = top + QStringLiteral("/next");
    QDir(top).mkdir(QStringLiteral("start"));
    QDir(top).mkdir(QStringLiteral("next"));
    Nurvo::Test::writeFiles(next, 2);
    Model model;
    ASSERT_TRUE(showFolder(model, start, 0));

    // The root changes the moment the listing lands, before the delayed sort.
    QModelIndex returned;
    bool changed = false;
    QObject::connect(&model.gatherer(), &FF::NurvoFileInfoGatherer::newListOfFiles, &model,
                     [&](const QString& path, const QFileInfoList& files) {
                         if (changed || path != top || files.size() != 2)
                             return;
                         changed = true;
                         returned = model.setRootPath(next);
                     });
    model.setRootPath(top);
    ASSERT_TRUE(waitFor([&] { return changed; }));
    EXPECT_TRUE(returned.isValid());
    EXPECT_EQ(returned.data(Model::FilePathRole).toString(), next);
    EXPECT_EQ(returned, model.index(next));
    const QPersistentModelIndex root(returned);
    ASSERT_TRUE(waitFor([&] { return model.rowCount(root) == 2; }));
    EXPECT_EQ(QModelIndex(root), model.index(next));
}
