// The own dialog's thumbnails under the editor's application object, whose settings switch
// them off ("DisableThumbnails") and turn on the extended log ("SaveExtendedLog"): the model's
// icons, the wiring from the thumbnail view's paints to the provider and back, and browsing
// folders of JPEGs while the folder changes quickly (run under ThreadSanitizer too).
#include "DialogTestSupport.h"
#include "FileDialogTestSupport.h"
#include "fileformat/dialog/FileIconProvider.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "fileformat/dialog/WorkThread.h"
#include "services/app/NurvoApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Nurvo::Document::FileFormat::FileIconProvider;
using Nurvo::Document::FileFormat::NurvoFileDialog;
using Nurvo::Document::FileFormat::NurvoFileSystemModel;
using Nurvo::Test::FolderTree;
using Nurvo::Test::waitFor;

namespace {

QSettings& settings()
{
    return qobject_cast<NurvoApplication*>(QCoreApplication::instance())->settings;
}

// `count` copies of one red JPEG of width x height in `folder`, named img000.jpg, ...
QStringList writeJpegs(const QString& folder, int count, int width = 300, int height = 200)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString first = QDir(folder).filePath(QStringLiteral("img000.jpg"));
    QStringList paths{first};
    if (!image.save(first, "JPG"))
        return {};
    for (int i = 1; i < count; ++i) {
        paths << QDir(folder).filePath(QStringLiteral("img%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QFile::copy(first, paths.last());
    }
    return paths;
}

// What the model's icon of `path` draws in a 120 x 120 thumbnail cell, at the cell's centre.
QRgb iconCentre(NurvoFileDialog& dialog, const QString& path)
{
    const NurvoFileSystemModel* model = dialog.fileSystemModel();
    const QIcon icon = qvariant_cast<QIcon>(model->data(model->index(path), Qt::DecorationRole));
    QImage cell(120, 120, QImage::Format_RGB32);
    cell.fill(Qt::black);
    QPainter painter(&cell);
    icon.paint(&painter, cell.rect());
    painter.end();
    return cell.pixel(60, 60);
}

bool reddish(QRgb colour)
{
    return qRed(colour) > 200 && qGreen(colour) < 60 && qBlue(colour) < 60;
}

struct Settings
{
    Settings(bool disableThumbnails, bool extendedLog)
    {
        settings().setValue(QStringLiteral("DisableThumbnails"), disableThumbnails);
        settings().setValue(QStringLiteral("SaveExtendedLog"), extendedLog);
    }
    ~Settings()
    {
        settings().remove(QStringLiteral("DisableThumbnails"));
        settings().remove(QStringLiteral("SaveExtendedLog"));
    }
};

} // namespace

TEST(FileDialogThumbnailsTest, ThumbnailsReachTheModelsIconsUnlessDisabled)
{
    const struct Case
    {
        bool disabled;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disabled ? "DisableThumbnails" : "thumbnails");
        const Settings set(c.disabled, false);
        FolderTree tree;
        const QStringList files = writeJpegs(tree.folder("pictures"), 3);
        ASSERT_EQ(files.size(), 3);
        NurvoFileDialog dialog(nullptr);
        FileIconProvider& provider = dialog.fileIconProvider();
        QSignalSpy stored(&provider, SIGNAL(UpdateThumbnail(QString)));
        QSignalSpy repaints(dialog.fileSystemModel(), SIGNAL(UpdateThumbIndex(QModelIndex)));
        EXPECT_EQ(dialog.fileSystemModel()->iconProvider() == &provider, !c.disabled);

        dialog.show();
        ASSERT_TRUE(Nurvo::Test::showFolder(dialog, tree.path("pictures"), 3));
        if (c.disabled) {
            // The thumbnail view still reports its paints; the provider has nothing to make.
            QTest::qWait(300);
            EXPECT_EQ(stored.count(), 0);
            EXPECT_TRUE(provider.queuedFiles().isEmpty());
            EXPECT_FALSE(reddish(iconCentre(dialog, files[0])));
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return stored.count() >= 3; }));
        for (const QString& file : files) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_TRUE(reddish(iconCentre(dialog, file)));
        }
        // Each stored thumbnail repaints its row in the thumbnail view.
        QStringList repainted;
        for (const QVariantList& update : repaints)
            repainted << update.value(0).toModelIndex().data(NurvoFileSystemModel::FilePathRole).toString();
        for (const QString& file : files)
            EXPECT_TRUE(repainted.contains(file)) << file.toStdString();
    }
}

TEST(FileDialogThumbnailsTest, ExtendedLogHasOneLinePerThumbnailJobWhenSet)
{
    const QString logPath = QDir::homePath() + QStringLiteral("/FILEDIALOG.log");
    const struct Case
    {
        bool log;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log ? "SaveExtendedLog" : "no log");
        QFile::remove(logPath);
        const Settings set(false, c.log);
        FolderTree tree;
        // One thumbnail size each, so one job each.
        QStringList files = writeJpegs(tree.folder("pictures"), 2);
        ASSERT_EQ(files.size(), 2);
        {
            NurvoFileDialog dialog(nullptr);
            QSignalSpy stored(&dialog.fileIconProvider(), SIGNAL(UpdateThumbnail(QString)));
            dialog.show();
            ASSERT_TRUE(Nurvo::Test::showFolder(dialog, tree.path("pictures"), 2));
            ASSERT_TRUE(waitFor([&] { return stored.count() >= 2; }));
        }
        QFile log(logPath);
        if (!c.log) {
            EXPECT_FALSE(log.exists());
            continue;
        }
        ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList ours;
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(tree.root))
                ours << line;
        ours.sort();
        EXPECT_EQ(ours, files);
    }
}

TEST(FileDialogThumbnailsTest, BrowsingJpegFoldersWhileSwitchingQuickly)
{
    const Settings set(false, false);
    FolderTree tree;
    ASSERT_EQ(writeJpegs(tree.folder("many"), 200, 320, 240).size(), 200);
    ASSERT_EQ(writeJpegs(tree.folder("few"), 5, 200, 300).size(), 5);
    tree.folder("many/sub");

    NurvoFileDialog dialog(nullptr);
    QSignalSpy stored(&dialog.fileIconProvider(), SIGNAL(UpdateThumbnail(QString)));
    dialog.show();
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, tree.path("many"), 201));
    QElapsedTimer clock;
    clock.start();
    for (int turn = 0; clock.elapsed() < 3000; ++turn) {
        dialog.setDirectory(tree.path(turn % 3 == 2 ? "many/sub" : turn % 2 ? "few" : "many"));
        QTest::qWait(15 + turn % 4 * 10);
    }
    ASSERT_TRUE(Nurvo::Test::showFolder(dialog, tree.path("few"), 5));
    EXPECT_TRUE(waitFor([&] { return stored.count() >= 5; }));
    // The dialog goes while jobs are still queued.
}
