// The selection-outline commands on the real window: a selection to a ".palvo" file and back,
// files made for other sizes, foreign and damaged files, and where the file dialogs start.
#include "EditorTestSupport.h"

#include "app/window/OutlineFile.h"
#include "datastorage/resample/ScaleData.h"
#include "document/model/DocumentData.h"
#include "document/model/Selection.h"
#include "document/workspace/WorkSpaceCommands.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <random>

namespace {

using namespace Nurvo::Test;
using Nurvo::DataStorage::DataChannel;

const char kStrokeFilePath[] = "strokeFilePath";

// A document of `width` x `height` in the window, named `name`.
void openDocument(PluginUI& w, int width, int height, const QString& name = QStringLiteral("photo.png"))
{
    Nurvo::Document::snapshots_t list;
    Nurvo::SharedPtr<PixelPlane> holder(new PixelPlane(planeOf(Rgb(width, height), srgbProfile())));
    Nurvo::Document::UserCommands::CreateDocument(list, Nurvo::Document::LayerTypeRaster, holder, QImage(), 72);
    w.workSpace.SetDocuments(list, name, true);
}

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Coverage with every value and irregular edges, so that a shift or a lost row shows.
std::vector<unsigned char> patternMask(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> mask(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                (x + y) % 97 < 40 ? (unsigned char)((x * 7 + y * 3) & 0xff) : (unsigned char)(rng() & 0xff);
    return mask;
}

std::vector<unsigned char> bytesOfChannel(const DataChannel& channel)
{
    std::vector<unsigned char> out(std::size_t(channel.width()) * std::size_t(channel.height()));
    Nurvo::DataStorage::getData(channel, RectT<int>(channel.size()), out.data(), unsigned(channel.width()));
    return out;
}

// The active selection's coverage over the whole document (empty without a selection).
std::vector<unsigned char> selectionBytes(const PluginUI& w)
{
    const auto& doc = w.workSpace.Document();
    const auto& sel = doc->GetSelection(w.workSpace.ActiveSelectionId(), true);
    if (!sel || !sel->Raster())
        return {};
    EXPECT_EQ(sel->Offset(), PointT<int>(0, 0));
    return bytesOfChannel(*sel->Raster());
}

// The file dialog's state as the window opened it, and the answer it got.
struct DialogSeen
{
    QString directory;
    QString proposed;
    QString caption;
    QStringList filters;
};

// Answers the next file dialog with `path` (empty: cancel) and records how it started.
void answerFileDialog(ModalAnswerer& modals, const QString& path, DialogSeen* seen, bool save)
{
    modals.onModal = [path, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (seen) {
            seen->directory = dialog->directory().absolutePath();
            seen->proposed = edit ? edit->text() : QString();
            seen->caption = dialog->windowTitle();
            seen->filters = dialog->nameFilters();
        }
        if (edit && !path.isEmpty())
            edit->setText(path);
    };
    if (!path.isEmpty())
        modals.answers.push_back(save ? QStringLiteral("Save") : QStringLiteral("Open"));
}

QString storedStrokePath(EditorSession& session)
{
    return session.app->settings.value(QLatin1String(kStrokeFilePath)).toString();
}

// Writes an 8-bit PNG through Qt: indexed with `table` or any other format.
bool writePng(const QString& path, const QImage& image)
{
    return image.save(path, "PNG");
}

QImage indexedImage(int width, int height, const QVector<QRgb>& table, const std::vector<unsigned char>& indices)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), indices.data() + std::size_t(y) * std::size_t(width), std::size_t(width));
    return image;
}

// The same PNG with the size its header states replaced (the header's CRC made right again),
// so that the image data no longer matches it.
QByteArray withStatedSize(QByteArray png, quint32 width, quint32 height)
{
    auto put = [&png](int at, quint32 v) {
        png[at] = char(v >> 24);
        png[at + 1] = char(v >> 16);
        png[at + 2] = char(v >> 8);
        png[at + 3] = char(v);
    };
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height; the CRC follows the
    // 13 data bytes and covers the type and the data.
    put(16, width);
    put(20, height);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    put(29, crc);
    return png;
}

// The reader alone: the limit applies to the size the header states, so a file one pixel over
// it is refused although it is otherwise sound, and a refusal leaves the caller's channel alone.
TEST(OutlineFileReaderTest, PixelLimitAppliesToTheStatedSize)
{
    const int width = 64, height = 48;
    QVector<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb(i, i, i);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(indexedImage(width, height, ramp, patternMask(width, height, 2)).save(&buffer, "PNG"));
    }
    struct Case
    {
        quint64 limit;
        Nurvo::OutlineFile::ReadResult result;
    };
    const Case cases[] = {
        {quint64(width) * height, Nurvo::OutlineFile::ReadResult::Ok},
        {quint64(width) * height - 1, Nurvo::OutlineFile::ReadResult::ReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        QBuffer device(&png);
        device.open(QIODevice::ReadOnly);
        DataChannel coverage(SizeT<int>(3, 3), Nurvo::DataStorage::TypeU8);
        EXPECT_EQ(Nurvo::OutlineFile::read(&device, coverage, c.limit), c.result);
        EXPECT_EQ(coverage.size(), c.result == Nurvo::OutlineFile::ReadResult::Ok ? SizeT<int>(width, height)
                                                                                     : SizeT<int>(3, 3));
    }
}

class OutlineFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { AppInstance::resetStore({}); }
    QTemporaryDir dir;
};

TEST_F(OutlineFilesTest, SavedSelectionLoadsBackAsOneUndoStepAndOtherSizesAreStretched)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    ASSERT_TRUE(dir.isValid());

    const int width = 3000, height = 2000;
    openDocument(w, width, height);
    const std::vector<unsigned char> mask = patternMask(width, height, 7);
    selectInWindow(w, mask);

    const QString file = dir.filePath(QStringLiteral("outline.palvo"));
    answerFileDialog(modals, file, nullptr, true);
    w.my_btnStrokeSave_clicked();
    EXPECT_TRUE(modals.texts().size() == 1u) << "only the file dialog";
    EXPECT_EQ(storedStrokePath(session), file);

    // The file on its own: a PNG of the document's size whose grey level is the coverage.
    {
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(width, height));
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        bool same = true;
        for (int y = 0; y < height && same; y += 37)
            same = std::memcmp(grey.constScanLine(y), mask.data() + std::size_t(y) * width, std::size_t(width)) == 0;
        EXPECT_TRUE(same);
    }

    // Another selection, then the file loaded: the same coverage as saved, in one step named
    // "Load Selection" that undo takes back.
    const std::vector<unsigned char> other = patternMask(width, height, 99);
    selectInWindow(w, other);
    const QStringList before = stepNames(w);
    answerFileDialog(modals, file, nullptr, false);
    w.my_btnStrokeLoad_clicked();
    EXPECT_TRUE(selectionBytes(w) == mask);
    QStringList after = before;
    after << QStringLiteral("Load Selection");
    EXPECT_EQ(stepNames(w), after);
    w.workSpace.Undo();
    EXPECT_TRUE(selectionBytes(w) == other);

    // A file made for half the size, into this document and into a square one: stretched
    // bilinearly, each axis by its own factor, as the pixel store scales a channel.
    const int smallW = 1500, smallH = 1000;
    const std::vector<unsigned char> small = patternMask(smallW, smallH, 11);
    DataChannel smallChannel(SizeT<int>(smallW, smallH), Nurvo::DataStorage::TypeU8);
    Nurvo::DataStorage::setData(smallChannel, RectT<int>(smallChannel.size()), small.data(), unsigned(smallW));
    const QString smallFile = dir.filePath(QStringLiteral("small.palvo"));
    ASSERT_TRUE(Nurvo::OutlineFile::write(smallChannel, smallFile));

    const SizeT<int> targets[] = {SizeT<int>(3000, 2000), SizeT<int>(1000, 1000)};
    for (const SizeT<int>& target : targets) {
        SCOPED_TRACE(target.width);
        if (target != SizeT<int>(width, height))
            openDocument(w, target.width, target.height);
        DataChannel expected(target, Nurvo::DataStorage::TypeU8);
        ASSERT_TRUE(Nurvo::DataStorage::scaleData<Nurvo::DataStorage::Bilinear>(
            &expected, &smallChannel, RectT<int>(target), RectT<int>(smallChannel.size())));
        answerFileDialog(modals, smallFile, nullptr, false);
        w.my_btnStrokeLoad_clicked();
        const std::vector<unsigned char> loaded = selectionBytes(w);
        ASSERT_EQ(loaded.size(), std::size_t(target.width) * std::size_t(target.height));
        EXPECT_TRUE(loaded == bytesOfChannel(expected));
    }
    modals.stop();
}

// A selection moved partly off the document keeps its content in a raster that reaches past
// the document, placed at an offset: the file holds what lies on the document where it is shown
// now, and loading the file gives that back.
TEST_F(OutlineFilesTest, AMovedSelectionIsSavedWhereItIsShown)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    const int width = 200, height = 150;
    openDocument(w, width, height);
    const std::vector<unsigned char> mask = patternMask(width, height, 21);
    struct Case
    {
        const char* what;
        PointT<int> move;
    };
    const Case cases[] = {
        {"up and left: the raster starts before the document", {-10, -7}},
        {"down and right: the raster reaches past its end", {13, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectInWindow(w, mask);
        w.workSpace.BeginTransaction(QStringLiteral("Move Selection"), QString(), 5);
        w.workSpace.TranslateSelection(w.workSpace.ActiveSelectionId(), c.move);
        w.workSpace.Commit();
        const auto& moved = w.workSpace.Document()->GetSelection(w.workSpace.ActiveSelectionId(), true);
        ASSERT_TRUE(moved);
        EXPECT_NE(moved->Raster()->size(), SizeT<int>(width, height));
        std::vector<unsigned char> shown(mask.size(), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int sx = x - c.move.x, sy = y - c.move.y;
                if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                    shown[std::size_t(y) * width + x] = mask[std::size_t(sy) * width + sx];
            }

        const QString file = dir.filePath(QStringLiteral("moved.palvo"));
        QFile::remove(file);
        modals.seen.clear();
        answerFileDialog(modals, file, nullptr, true);
        w.my_btnStrokeSave_clicked();
        ASSERT_EQ(modals.seen.size(), 1u) << "only the file dialog";
        EXPECT_EQ(modals.seen[0].className, QStringLiteral("QFileDialog"));
        DataChannel saved;
        ASSERT_EQ(Nurvo::OutlineFile::read(file, saved), Nurvo::OutlineFile::ReadResult::Ok);
        EXPECT_EQ(saved.size(), SizeT<int>(width, height));
        EXPECT_TRUE(bytesOfChannel(saved) == shown);

        selectInWindow(w, patternMask(width, height, 22));
        answerFileDialog(modals, file, nullptr, false);
        w.my_btnStrokeLoad_clicked();
        EXPECT_TRUE(selectionBytes(w) == shown);
    }
    modals.stop();
}

TEST_F(OutlineFilesTest, ForeignAndDamagedFilesAreReportedAndChangeNothing)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    const int width = 64, height = 48;
    openDocument(w, width, height);
    const std::vector<unsigned char> original = patternMask(width, height, 3);
    selectInWindow(w, original);

    // Palette indices 0..255 in a palette that is anything but a grey ramp.
    QVector<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb((i * 53) & 0xff, 255 - i, (i * 11) & 0xff);
    const std::vector<unsigned char> indices = patternMask(width, height, 5);
    const QString palette = dir.filePath(QStringLiteral("palette.palvo"));
    ASSERT_TRUE(writePng(palette, indexedImage(width, height, colours, indices)));

    // Grey PNG files (how Qt reads grey ramps back) carry coverage too.
    QImage greyImage(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        std::memcpy(greyImage.scanLine(y), original.data() + std::size_t(y) * width, std::size_t(width));
    const QString grey = dir.filePath(QStringLiteral("grey.palvo"));
    ASSERT_TRUE(writePng(grey, greyImage));

    QImage rgbImage(width, height, QImage::Format_RGB32);
    rgbImage.fill(Qt::white);
    const QString rgb = dir.filePath(QStringLiteral("rgb.palvo"));
    ASSERT_TRUE(writePng(rgb, rgbImage));

    const QString empty = dir.filePath(QStringLiteral("empty.palvo"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString text = dir.filePath(QStringLiteral("text.palvo"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image at all\n");
    }
    // A small valid file whose header claims 100000 x 100000 pixels: refused by its stated
    // size, before the decoder would allocate ten gigabytes.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(indexedImage(width, height, colours, indices).save(&buffer, "PNG"));
    }
    const QString huge = dir.filePath(QStringLiteral("huge.palvo"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(withStatedSize(png, 100000, 100000));
    }

    const QString readError = QStringLiteral("Read error of file:\n %1");
    const QString notGray = QStringLiteral("The file is not a gray image:\n %1");
    struct Case
    {
        const char* name;
        QString file;
        QString error; // empty: loaded
        std::vector<unsigned char> coverage;
    };
    const Case cases[] = {
        {"palette indices", palette, QString(), indices},
        {"grey levels", grey, QString(), original},
        {"RGB", rgb, notGray, {}},
        {"empty file", empty, readError, {}},
        {"not an image", text, readError, {}},
        {"stated size beyond the pixel limit", huge, readError, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectInWindow(w, original);
        const QStringList steps = stepNames(w);
        modals.seen.clear();
        answerFileDialog(modals, c.file, nullptr, false);
        w.my_btnStrokeLoad_clicked();
        EXPECT_EQ(storedStrokePath(session), c.file);
        if (c.error.isEmpty()) {
            EXPECT_EQ(modals.seen.size(), 1u);
            EXPECT_TRUE(selectionBytes(w) == c.coverage);
            EXPECT_EQ(stepNames(w).size(), steps.size() + 1);
        } else {
            ASSERT_EQ(modals.seen.size(), 2u);
            EXPECT_EQ(modals.seen[1].text, c.error.arg(c.file));
            EXPECT_EQ(modals.seen[1].icon, QMessageBox::Critical);
            EXPECT_EQ(modals.seen[1].title, QStringLiteral("NURVO Palvorine"));
            EXPECT_TRUE(selectionBytes(w) == original);
            EXPECT_EQ(stepNames(w), steps);
            EXPECT_FALSE(w.workSpace.InTransaction());
        }
    }
    modals.stop();
}

TEST_F(OutlineFilesTest, DialogsStartInTheLastFolderOrTheDataFolderAndSaveErrorsAreReported)
{
    EditorSession session;
    PluginUI& w = *session.window;
    ModalAnswerer modals;
    const int width = 40, height = 30;

    // Without a document both commands do nothing.
    w.my_btnStrokeSave_clicked();
    w.my_btnStrokeLoad_clicked();
    QTest::qWait(100);
    EXPECT_TRUE(modals.seen.empty());

    openDocument(w, width, height, QStringLiteral("a.b.jpg"));

    // No selection: a box and no dialog.
    w.my_btnStrokeSave_clicked();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen[0].text, QStringLiteral("No selection for save."));
    EXPECT_EQ(modals.seen[0].icon, QMessageBox::Information);
    selectInWindow(w, patternMask(width, height, 1));

    // An empty "strokeFilePath": the data folder's NURVO/Palvorine, made on the spot.
    const QString dataFolder = TestEnvironment::dataHome() + QStringLiteral("/NURVO/Palvorine");
    QDir(dataFolder).removeRecursively();
    DialogSeen seen;
    modals.seen.clear();
    answerFileDialog(modals, QString(), &seen, true);
    w.my_btnStrokeSave_clicked();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen[0].className, QStringLiteral("QFileDialog"));
    EXPECT_EQ(canonical(seen.directory), canonical(dataFolder));
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
    EXPECT_EQ(seen.proposed, QStringLiteral("a.b.palvo"));
    EXPECT_EQ(seen.caption, w.btnStrokeSave->toolTip());
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Selection (*.palvo)")});
    EXPECT_TRUE(storedStrokePath(session).isEmpty()) << "a cancelled dialog stores nothing";

    // A chosen file that has gone since: its former folder, for both dialogs.
    const QString gone = dir.filePath(QStringLiteral("kept/gone.palvo"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    session.app->settings.setValue(QLatin1String(kStrokeFilePath), gone);
    for (bool save : {true, false}) {
        SCOPED_TRACE(save);
        seen = DialogSeen();
        answerFileDialog(modals, QString(), &seen, save);
        save ? w.my_btnStrokeSave_clicked() : w.my_btnStrokeLoad_clicked();
        EXPECT_EQ(canonical(seen.directory), canonical(dir.filePath(QStringLiteral("kept"))));
        EXPECT_EQ(seen.proposed, QStringLiteral("a.b.palvo"));
    }

    // A target that cannot be written: the box names it, and the path is still kept.
    const QString unwritable = dir.filePath(QStringLiteral("missing/x.palvo"));
    modals.seen.clear();
    answerFileDialog(modals, unwritable, nullptr, true);
    w.my_btnStrokeSave_clicked();
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_EQ(modals.seen[1].text, QStringLiteral("Write error of file:\n %1").arg(unwritable));
    EXPECT_EQ(modals.seen[1].icon, QMessageBox::Critical);
    EXPECT_EQ(storedStrokePath(session), unwritable);
    modals.stop();
}

} // namespace
