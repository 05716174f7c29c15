// Opening and saving documents in the editor's main window, on the test X server: one
// NurvoApplication per case. The files opened are written by Qt's own image writers, and what
// the window writes is read back by Qt's decoders, so neither side checks itself.
#include "EditorTestSupport.h"
#include "common/TestDisks.h"
#include "common/WaitFor.h"
#include "common/RealPointer.h"

#include "app/window/OutlineFile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "dataview/window/ImageWindow.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/workspace/EvalProgressBar.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "fileformat/requests/LoadFileDialog.h"
#include "fileformat/requests/SaveFileDialog.h"
#include "gpu/viewport/FastViewport.h"
#include "services/app/Locations.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QtEndian>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <fcntl.h>
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

using Nurvo::Test::waitFor;

namespace {

using Nurvo::Document::FileFormat::LoadFileDialog;
using Nurvo::Document::FileFormat::SaveFileDialog;
using Nurvo::Test::TestEnvironment;

const QString kBoxTitle = QStringLiteral("NURVO Palvorine v.6.0");

// The editor as the program starts it with an answerer of its modal windows; the dialog hooks
// a case sets go with it.
struct Editor
{
    Editor() { EXPECT_TRUE(QTest::qWaitForWindowExposed(session.window.get())); }
    ~Editor()
    {
        modals.stop();
        session.finish();
        LoadFileDialog::setTestHook(nullptr);
        SaveFileDialog::setTestHook(nullptr);
    }
    int runUntilQuit()
    {
        QTimer::singleShot(0, session.app.get(), SLOT(quit()));
        return session.app->exec();
    }
    PluginUI& w() { return *session.window; }
    QSettings& store() { return session.app->settings; }

    Nurvo::Test::EditorSession session;
    Nurvo::Test::ModalAnswerer modals;
};

void loadAndWait(PluginUI& w, const QString& path)
{
    w.loadImage(path);
    EXPECT_TRUE(waitFor([&w] { return !w.loadBusy; }));
}

QString pathOf(const QString& name) { return TestEnvironment::root() + QLatin1Char('/') + name; }

// A photo-like picture: gradients with a little noise, distinct in every channel.
QImage picture(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int n = int((seed >> 16) & 15);
            image.setPixel(x, y, qRgb((x * 3 + n) & 255, (y * 5 + n) & 255, (x * y + n) & 255));
        }
    return image;
}

QString writePicture(const QString& name, int width, int height, unsigned seed)
{
    const QString path = pathOf(name);
    EXPECT_TRUE(picture(width, height, seed).save(path)) << name.toStdString();
    return path;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

// The image's 8-bit R, G, B as the test's plain model holds them.
Nurvo::Test::Rgb rgbOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Nurvo::Test::Rgb out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, out.at(0, y));
    return out;
}

Nurvo::Test::Rgb sourceOf(const PluginUI& w) { return Nurvo::Test::rgbOf(w.dataProvider.sourceAsPlane()); }

int maxDifference(const Nurvo::Test::Rgb& a, const Nurvo::Test::Rgb& b)
{
    if (a.width != b.width || a.height != b.height)
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.bytes.size(); ++i)
        worst = std::max(worst, std::abs(int(a.bytes[i]) - int(b.bytes[i])));
    return worst;
}

QStringList menuTextsOf(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    return texts;
}

QString storedLoadPath(Editor& editor) { return editor.store().value(QStringLiteral("currentLoadPath")).toString(); }

// The tool the window gives the image window when no work is running.
Nurvo::DataView::AbstractTool* registryTool(const PluginUI& w)
{
    for (const sToolPanelEntry& entry : w.toolPanel)
        if (entry.active)
            return entry.tool;
    return nullptr;
}

// A named pipe: a load of it blocks in the open until the test writes, which holds a load
// running for as long as the case needs.
// An order between threads that only data outside memory carries (a pipe's bytes), made
// visible to ThreadSanitizer; nothing elsewhere.
void orderRelease([[maybe_unused]] void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(token);
#endif
}

void orderAcquire([[maybe_unused]] void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(token);
#endif
}

struct Pipe
{
    explicit Pipe(const QString& name) : path(pathOf(name))
    {
        QFile::remove(path);
        EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    ~Pipe() { QFile::remove(path); }
    // Ends the reader's wait with bytes that no format reads.
    void release() const
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        if (fd >= 0) {
            const char junk[] = "not an image at all";
            [[maybe_unused]] const ssize_t n = ::write(fd, junk, sizeof junk);
            ::close(fd);
        }
    }
    QString path;
};

class LoadSaveTest : public ::testing::Test
{
protected:
    void SetUp() override { AppInstance::resetStore({}); }
};

TEST_F(LoadSaveTest, ALoadedFileBecomesTheOnlyDocumentWithItsPixelsAndCommands)
{
    struct Case
    {
        const char* name;
        int tolerance; // JPEG decoders may round differently
    };
    const Case cases[] = {{"photo.png", 0}, {"photo.bmp", 0}, {"photo.jpg", 3}, {"second.png", 0}};
    Editor editor;
    PluginUI& w = editor.w();
    int seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writePicture(QLatin1String(c.name), 64 + seed, 48, unsigned(seed));
        ++seed;
        w.resultReady = true; // a previous result goes with its document
        w.resultSaved = true;
        loadAndWait(w, path);

        ASSERT_TRUE(w.workSpace.Document());
        EXPECT_EQ(w.fileName, QLatin1String(c.name));
        // One step; the document model calls it "Open" and gives the document the file's name.
        EXPECT_EQ(Nurvo::Test::stepNames(w).size(), 1);
        EXPECT_EQ(w.workSpace.DocumentName(), QLatin1String(c.name));
        EXPECT_LE(maxDifference(sourceOf(w), rgbOf(QImage(path))), c.tolerance);
        ASSERT_NE(w.dataProvider.result(), nullptr);
        EXPECT_LE(maxDifference(Nurvo::Test::rgbOf(*w.dataProvider.result()), rgbOf(QImage(path))), c.tolerance);
        EXPECT_EQ(w.dataProvider.labPlane.size(), w.dataProvider.result()->size());
        EXPECT_TRUE(w.imageMetaData);
        EXPECT_FALSE(w.resultReady);
        EXPECT_FALSE(w.resultSaved);
        EXPECT_EQ(storedLoadPath(editor), path);
        EXPECT_TRUE(w.windowTitle().contains(QLatin1String(c.name))) << w.windowTitle().toStdString();

        for (QAction* on : {w.actionSet->fileSaveAction(), w.actionSet->printAction(), w.actionSet->runAction()})
            EXPECT_TRUE(on->isEnabled()) << on->text().toStdString();
        for (QWidget* on : {static_cast<QWidget*>(w.btnShare), static_cast<QWidget*>(w.btnStrokeLoad),
                            static_cast<QWidget*>(w.btnStrokeSave)})
            EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
        EXPECT_FALSE(w.btnUndo->isEnabled());
        EXPECT_FALSE(w.btnRedo->isEnabled());
        EXPECT_TRUE(w.serviceTopPanel->isEnabled());
        EXPECT_EQ(w.mainView->Tool(), registryTool(w));
        EXPECT_EQ(w.mainView->SplitTabbedIndex(), Nurvo::DataView::SplitMaster);
        EXPECT_FALSE(w.loadThread->isRunning());
        EXPECT_TRUE(w.loadThread->snapshots.list.empty());
    }
    EXPECT_TRUE(editor.modals.seen.empty()) << editor.modals.seen.front().text.toStdString();
}

TEST_F(LoadSaveTest, AFailedOrRefusedLoadLeavesThePreviousDocumentAlone)
{
    const QString photo = writePicture(QStringLiteral("kept.png"), 40, 30, 7);
    const QString other = writePicture(QStringLiteral("other.png"), 50, 20, 8);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture(64, 64, 3).save(&buffer, "JPG");
    }
    const QString truncated = pathOf(QStringLiteral("truncated.jpg"));
    writeBytes(truncated, jpeg.left(200));
    const QString garbage = pathOf(QStringLiteral("garbage.png"));
    writeBytes(garbage, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x42'));

    enum Way { Named, CancelledDialog, GoneFallsBackToDialog, CancelledFromPanel, CancelledOnceRead };
    struct Case
    {
        const char* name;
        Way way;
        QString file;
        bool box;
        QString boxText; // empty: any text
        QString boxDetail; // the box's details
    };
    Nurvo::Document::FileFormat::FileFormatManager manager;
    manager.SetSilentMode(true);
    const auto errorOf = [&manager](const QString& file) {
        Nurvo::DataStorage::PixelPlane plane;
        Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta(new Nurvo::Document::MetaData);
        EXPECT_FALSE(manager.LoadPlane(file, plane, meta, nullptr, nullptr));
        return manager.LastError();
    };
    const Case cases[] = {
        // The readers' own words stand under the box's details.
        {"truncated JPEG", Named, truncated, true, QStringLiteral("The file is damaged."), errorOf(truncated)},
        {"PNG signature then garbage", Named, garbage, true, QStringLiteral("The file is damaged."), errorOf(garbage)},
        {"cancelled open dialog", CancelledDialog, QString(), false, QString(), QString()},
        {"vanished file, dialog cancelled", GoneFallsBackToDialog, pathOf(QStringLiteral("gone.png")), false, QString(),
         QString()},
        {"cancelled from the progress panel", CancelledFromPanel, other, true, QString(), QString()},
        // The thread has made the new document and its Lab copy; the cancel comes before the
        // window takes them.
        {"cancelled once read", CancelledOnceRead, other, true, QStringLiteral("Error file loading"), QString()},
    };

    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, photo);
    ASSERT_TRUE(w.workSpace.Document());
    int dialogs = 0;
    QString dialogStart;
    LoadFileDialog::setTestHook([&](const LoadFileDialog& d) {
        ++dialogs;
        dialogStart = d.folder();
        return QStringList();
    });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = w.workSpace.Document();
        const QStringList history = Nurvo::Test::stepNames(w);
        const Nurvo::Test::Rgb pixels = sourceOf(w);
        const std::vector<unsigned char> lab = Nurvo::Test::bytesOf(w.dataProvider.labPlane);
        editor.store().setValue(QStringLiteral("currentLoadPath"), photo);
        editor.modals.seen.clear();
        dialogs = 0;

        w.loadImage(c.file);
        if (c.way == CancelledOnceRead) {
            // No events meanwhile, so the finish slot waits in the queue.
            ASSERT_TRUE(w.loadThread->wait(10000));
            w.loadThread->takeOver();
            ASSERT_TRUE(w.loadThread->result);
        }
        if (c.way == CancelledFromPanel || c.way == CancelledOnceRead) {
            // What the panel's cancel button and the stop command do.
            w.fileProgressBar->buttonClick();
        }
        ASSERT_TRUE(waitFor([&w] { return !w.loadBusy; }));
        QTest::qWait(50);

        EXPECT_EQ(dialogs, c.way == CancelledDialog || c.way == GoneFallsBackToDialog ? 1 : 0);
        if (dialogs) {
            EXPECT_EQ(dialogStart, photo);
        }
        EXPECT_EQ(w.workSpace.Document(), document);
        EXPECT_EQ(Nurvo::Test::stepNames(w), history);
        EXPECT_EQ(maxDifference(sourceOf(w), pixels), 0);
        // The quick selection reads the Lab copy: it must still be the kept photo's.
        EXPECT_EQ(Nurvo::Test::bytesOf(w.dataProvider.labPlane), lab);
        EXPECT_EQ(w.fileName, QStringLiteral("kept.png"));
        ASSERT_EQ(editor.modals.seen.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(editor.modals.seen[0].title, kBoxTitle);
            EXPECT_FALSE(editor.modals.seen[0].text.isEmpty());
            if (!c.boxText.isEmpty()) {
                EXPECT_EQ(editor.modals.seen[0].text, c.boxText);
                EXPECT_EQ(editor.modals.seen[0].detailedText, c.boxDetail);
            }
        }
        EXPECT_TRUE(w.serviceTopPanel->isEnabled());
        EXPECT_EQ(w.mainView->Tool(), registryTool(w));
        EXPECT_EQ(w.mainView->ProgressWidget(), nullptr);
    }

    // The window still opens the next file.
    loadAndWait(w, other);
    EXPECT_EQ(w.fileName, QStringLiteral("other.png"));
}

// A box about a file that failed says which file, and warns rather than informs.
TEST_F(LoadSaveTest, AFailedLoadOrSaveNamesItsFileInAWarningBox)
{
    const QString notAnImage = pathOf(QStringLiteral("notes.png"));
    writeBytes(notAnImage, "a few words, no picture");
    // A bitmap header of 20000 x 20000 pixels, more than a plane may hold.
    QByteArray bmp("BM", 2);
    const auto le = [&bmp](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(char((v >> (8 * i)) & 0xff));
    };
    le(54 + 64, 4), le(0, 4), le(54, 4);
    le(40, 4), le(20000, 4), le(20000, 4), le(1, 2), le(24, 2), le(0, 4), le(0, 4), le(2835, 4), le(2835, 4),
        le(0, 4), le(0, 4);
    bmp.append(QByteArray(64, '\0'));
    const QString huge = pathOf(QStringLiteral("huge.bmp"));
    writeBytes(huge, bmp);
    const QString notAFolder = pathOf(QStringLiteral("plain-file"));
    writeBytes(notAFolder, "a file where a folder is expected");

    struct Case
    {
        const char* name;
        bool save;
        QString file;
        QString text;
        bool detail; // the format manager's last error stands under the box's details
    };
    const Case cases[] = {
        {"not an image", false, notAnImage, QStringLiteral("The file is not a picture in a format this program can open."), true},
        {"too large to hold", false, huge, QStringLiteral("Image size is not supported!"), false},
        {"saved into a plain file", true, notAFolder + QStringLiteral("/saved.png"), QStringLiteral("The folder does not exist."), true},
    };
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, writePicture(QStringLiteral("photo.png"), 40, 30, 5));
    ASSERT_TRUE(w.workSpace.Document());
    QString target;
    SaveFileDialog::setTestHook([&target](const SaveFileDialog&) { return SaveFileDialog::Answer{target, nullptr}; });
    // The box over the window, as the user sees it.
    QImage shot;
    // Whether the path has the width to stand on one line (these paths are shorter than the
    // widest a box's text may be).
    bool pathOnOneLine = false;
    editor.modals.onModal = [&shot, &pathOnOneLine](QWidget* modal) {
        shot = Nurvo::Test::shotWithModal(modal);
        const auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        pathOnOneLine = label && label->width() >= QFontMetrics(label->font()).horizontalAdvance(label->text());
    };
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.modals.seen.clear();
        if (c.save) {
            target = c.file;
            w.resultReady = true;
            EXPECT_FALSE(w.saveImageAndWait());
        } else {
            loadAndWait(w, c.file);
        }
        ASSERT_EQ(editor.modals.seen.size(), 1u);
        const Nurvo::Test::ModalAnswerer::Seen& box = editor.modals.seen[0];
        EXPECT_EQ(box.className, QStringLiteral("QMessageBox"));
        EXPECT_EQ(box.title, kBoxTitle);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.detailedText, c.detail ? w.formatManager->LastError() : QString());
        EXPECT_FALSE(w.formatManager->LastError().isEmpty());
        EXPECT_EQ(box.informativeText.toStdString(), QDir::toNativeSeparators(c.file).toStdString());
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_TRUE(pathOnOneLine) << "a path that fits is not broken over lines";
        EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/FileErrorBox-%1.png")
                                  .arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')))));
    }
    EXPECT_EQ(w.fileName, QStringLiteral("photo.png"));
}

// Texts of the system and of decoding libraries ("CRC error!", zlib's "incorrect data check",
// libjpeg's "Bogus Huffman table definition", "Not a directory") are no answer a user can act
// on: the box says what happened to the file and keeps that text as its detail.
TEST_F(LoadSaveTest, LibraryAndSystemErrorsAreToldInTheProgramsOwnWords)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture(32, 32, 6).save(&buffer, "PNG");
    }
    const int idat = png.indexOf("IDAT") - 4;
    ASSERT_GT(idat, 0);
    const quint32 idatLength = qFromBigEndian<quint32>(png.constData() + idat);
    // A changed byte in the chunk's stored CRC.
    QByteArray badCrc = png;
    badCrc[idat + 8 + int(idatLength)] = char(badCrc[idat + 8 + int(idatLength)] ^ 0x55);
    // A changed byte of the zlib stream's own check (its last four bytes), with the chunk's CRC
    // made right again, so that only zlib notices.
    QByteArray badAdler = png;
    const int adler = idat + 8 + int(idatLength) - 1;
    badAdler[adler] = char(badAdler[adler] ^ 0x55);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(badAdler.constData() + idat + 4), idatLength + 4));
    qToBigEndian(crc, badAdler.data() + idat + 8 + int(idatLength));

    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture(32, 32, 6).save(&buffer, "JPG");
    }
    // The first Huffman table's sixteen code counts all at 255: more codes than a table holds.
    const int dht = jpeg.indexOf(QByteArray("\xFF\xC4", 2));
    ASSERT_GT(dht, 0);
    QByteArray badHuffman = jpeg;
    for (int i = 0; i < 16; ++i)
        badHuffman[dht + 5 + i] = char(0xFF);

    // A JPEG start and an EXIF block (an empty directory), without a frame.
    const QByteArray noFrame = QByteArray("\xFF\xD8\xFF\xE1\x00\x16" "Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0\xFF\xD9", 28);

    const QString plainFile = pathOf(QStringLiteral("a-plain-file"));
    writeBytes(plainFile, "not a folder");
    struct Case
    {
        const char* name;
        QString file;
        QByteArray bytes; // written to `file` first, unless a save
        bool save;
        QString text;
        QString detail;
    };
    const Case cases[] = {
        {"chunk CRC", pathOf(QStringLiteral("crc.png")), badCrc, false, QStringLiteral("The file is damaged."),
         QStringLiteral("CRC error!")},
        {"zlib check", pathOf(QStringLiteral("adler.png")), badAdler, false, QStringLiteral("The file is damaged."),
         QStringLiteral("incorrect data check")},
        {"Huffman table", pathOf(QStringLiteral("huffman.jpg")), badHuffman, false, QStringLiteral("The file is damaged."),
         QStringLiteral("Bogus Huffman table definition")},
        {"JPEG without its frame", pathOf(QStringLiteral("no-frame.jpg")), noFrame, false,
         QStringLiteral("The file is damaged."), QStringLiteral("JPEG datastream contains no image")},
        {"empty file", pathOf(QStringLiteral("empty.png")), QByteArray(), false, QStringLiteral("The file is empty."),
         QStringLiteral("Bad File Format")},
        {"text named .jpg", pathOf(QStringLiteral("words.jpg")), QByteArray("Some words, no picture."), false,
         QStringLiteral("The file is not a picture in a format this program can open."), QStringLiteral("Bad File Format")},
        {"folder that is a file", plainFile + QStringLiteral("/result.png"), QByteArray(), true,
         QStringLiteral("The folder does not exist."), qt_error_string(ENOTDIR)},
    };
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, writePicture(QStringLiteral("start.png"), 30, 20, 3));
    ASSERT_TRUE(w.workSpace.Document());
    QString target;
    SaveFileDialog::setTestHook([&target](const SaveFileDialog&) { return SaveFileDialog::Answer{target, nullptr}; });
    QImage shot;
    editor.modals.onModal = [&shot](QWidget* modal) { shot = Nurvo::Test::shotWithModal(modal); };
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.modals.seen.clear();
        if (c.save) {
            target = c.file;
            w.resultReady = true;
            EXPECT_FALSE(w.saveImageAndWait());
        } else {
            writeBytes(c.file, c.bytes);
            loadAndWait(w, c.file);
        }
        ASSERT_EQ(editor.modals.seen.size(), 1u);
        const Nurvo::Test::ModalAnswerer::Seen& box = editor.modals.seen[0];
        EXPECT_EQ(box.title, kBoxTitle);
        EXPECT_EQ(box.text, c.text);
        EXPECT_TRUE(box.detailedText.contains(c.detail)) << box.detailedText.toStdString();
        EXPECT_EQ(box.informativeText, QDir::toNativeSeparators(c.file));
        EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/FileErrorText-%1.png")
                                  .arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')))));
    }
    EXPECT_EQ(w.fileName, QStringLiteral("start.png"));
}

// Saves that the disk or the folder refuses, in the real window: the box leads with the
// program's sentence (the same for an old file and a new name on a read-only disk), the
// system's or the writer's own words stand under its details, Return answers its Ok button
// rather than opening the details, and the old file stays byte for byte. A writable file in a
// folder that takes no new file is saved over without a word.
TEST_F(LoadSaveTest, ARefusedSaveIsToldInTheProgramsWordsAndLeavesTheOldFileWhole)
{
    const auto sys = [](int code) { return qt_error_string(code); };
    const QString readOnlyDisk = QStringLiteral("The folder cannot be written to: the disk is read-only.");
    const QString fullDisk = QStringLiteral("There is no room left on the disk.");
    using Place = Nurvo::Test::RefusingFolder;
    struct Case
    {
        const char* name;
        Place::Kind place;
        const char* file;
        mode_t mode; // of the old file; 0: none
        QString text; // empty: saved
        QString detail; // empty: the format manager's last error
    };
    const Case cases[] = {
        {"over a file on a read-only disk", Place::ReadOnlyDisk, "coffee.png", 0644, readOnlyDisk, sys(EROFS)},
        {"new name on a read-only disk", Place::ReadOnlyDisk, "new.png", 0, readOnlyDisk, sys(EROFS)},
        {"read-only file", Place::Writable, "coffee.png", 0444, QStringLiteral("The file is read-only."), sys(EACCES)},
        {"JPEG on a full disk", Place::FullDisk, "coffee.jpg", 0644, fullDisk,
         QStringLiteral("Output file write error --- out of disk space?")},
        // The writer's words, whichever call of its met the full disk.
        {"PNG on a full disk", Place::FullDisk, "coffee.png", 0644, fullDisk, QString()},
        {"new name in a locked folder", Place::Locked, "new.png", 0,
         QStringLiteral("The folder cannot be written to."), sys(EACCES)},
        {"read-only file in a locked folder", Place::Locked, "coffee.png", 0444,
         QStringLiteral("The file is read-only."), sys(EACCES)},
        {"writable file in a locked folder", Place::Locked, "coffee.png", 0666, QString(), QString()},
    };
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, writePicture(QStringLiteral("cover.png"), 120, 90, 12));
    ASSERT_TRUE(w.workSpace.Document());
    const Nurvo::Test::Rgb document = Nurvo::Test::rgbOf(*w.dataProvider.result());
    QString target;
    SaveFileDialog::setTestHook([&target](const SaveFileDialog&) { return SaveFileDialog::Answer{target, nullptr}; });
    // Return as the user presses it, into the box's focus once the box is active. Without a
    // window manager the main window's own activation after the save dialog may land after the
    // box's and take the keys: the box is activated again then, as a window manager keeps a
    // modal box active.
    QImage shot;
    bool returnClosed = false;
    bool okAnswered = false;
    editor.modals.onModal = [&](QWidget* modal) {
        shot = Nurvo::Test::shotWithModal(modal);
        QWidget* focus = nullptr;
        for (int attempt = 0; attempt < 5 && !focus; ++attempt) {
            modal->activateWindow();
            if (waitFor([modal] { return QApplication::activeWindow() == modal; }, 10000))
                focus = QApplication::focusWidget();
            if (focus && focus->window() != modal)
                focus = nullptr;
        }
        if (!focus)
            return;
        QTest::keyClick(focus, Qt::Key_Return);
        returnClosed = waitFor([modal] { return !modal->isVisible(); });
        auto* box = qobject_cast<QMessageBox*>(modal);
        okAnswered = box && box->clickedButton() && box->clickedButton() == box->button(QMessageBox::Ok);
    };
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString plain = pathOf(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        ASSERT_TRUE(QDir().mkpath(plain));
        Place place(c.place, plain);
        if (place.path().isEmpty() || (c.mode && (c.mode & 0222) == 0 && !Nurvo::Test::TestDisks::permissionsHold())) {
            skipped << QString::fromLatin1(c.name) + QStringLiteral(" (") +
                           (place.whyNot().isEmpty() ? QStringLiteral("permissions do not bind") : place.whyNot()) +
                           QLatin1Char(')');
            continue;
        }
        const QString folder = place.path();
        target = folder + QLatin1Char('/') + QLatin1String(c.file);
        QByteArray oldBytes;
        if (c.mode) {
            ASSERT_TRUE(picture(60, 40, 13).save(target));
            oldBytes = readBytes(target);
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
        }
        ASSERT_TRUE(place.refuse());
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        editor.modals.seen.clear();
        shot = QImage();
        returnClosed = okAnswered = false;
        w.resultReady = true;

        EXPECT_EQ(w.saveImageAndWait(), c.text.isEmpty());
        if (c.text.isEmpty()) {
            EXPECT_TRUE(editor.modals.seen.empty()) << editor.modals.seen.front().text.toStdString();
            EXPECT_EQ(maxDifference(rgbOf(QImage(target)), document), 0);
            EXPECT_EQ(modeOf(target), c.mode) << "the file keeps its mode";
        } else {
            ASSERT_EQ(editor.modals.seen.size(), 1u);
            const Nurvo::Test::ModalAnswerer::Seen& box = editor.modals.seen[0];
            EXPECT_EQ(box.title, kBoxTitle);
            EXPECT_EQ(box.text.toStdString(), c.text.toStdString());
            EXPECT_EQ(box.detailedText.toStdString(),
                      (c.detail.isEmpty() ? w.formatManager->LastError() : c.detail).toStdString());
            EXPECT_FALSE(box.detailedText.isEmpty());
            EXPECT_EQ(box.informativeText, QDir::toNativeSeparators(target));
            EXPECT_TRUE(returnClosed) << "Return left the box open";
            EXPECT_TRUE(okAnswered) << "Return did not answer Ok";
            if (c.mode) {
                EXPECT_EQ(readBytes(target), oldBytes) << "the old file is whole";
            } else {
                EXPECT_FALSE(QFile::exists(target));
            }
            EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/RefusedSave-%1.png")
                                      .arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')))));
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), before);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run, this process cannot make the place: "
                     << skipped.join(QStringLiteral(", ")).toStdString();
}

TEST_F(LoadSaveTest, ACutJpegOpensWithTheRowsThatWereReadAndOneWarningSaysItIsIncomplete)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture(64, 64, 5).save(&buffer, "JPG");
    }
    // Cut a third of the way into the scan data, behind the scan header.
    const int sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(sos, 0);
    const int scan = sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
    const QString whole = pathOf(QStringLiteral("whole.jpg"));
    const QString cut = pathOf(QStringLiteral("cut.jpg"));
    writeBytes(whole, jpeg);
    writeBytes(cut, jpeg.left(scan + (jpeg.size() - scan) / 3));

    Editor editor;
    PluginUI& w = editor.w();
    QImage box;
    editor.modals.onModal = [&box](QWidget* modal) { box = modal->grab().toImage(); };
    loadAndWait(w, whole);
    EXPECT_TRUE(editor.modals.seen.empty());
    const Nurvo::Test::Rgb intact = sourceOf(w);

    loadAndWait(w, cut);
    ASSERT_TRUE(w.workSpace.Document());
    EXPECT_EQ(w.fileName, QStringLiteral("cut.jpg"));
    const Nurvo::Test::Rgb read = sourceOf(w);
    ASSERT_EQ(read.width, 64);
    ASSERT_EQ(read.height, 64);
    // The first rows as in the whole file; the last one is the decoder's grey.
    EXPECT_TRUE(std::equal(read.at(0, 0), read.at(0, 1), intact.at(0, 0)));
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(QColor(read.at(x, 63)[0], read.at(x, 63)[1], read.at(x, 63)[2]), QColor(128, 128, 128)) << x;

    ASSERT_EQ(editor.modals.seen.size(), 1u);
    EXPECT_EQ(editor.modals.seen[0].title, kBoxTitle);
    EXPECT_EQ(editor.modals.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(editor.modals.seen[0].text,
              QStringLiteral("The file is damaged: the image could be read only in part."));
    EXPECT_EQ(editor.modals.seen[0].informativeText, QDir::toNativeSeparators(cut));
    ASSERT_FALSE(box.isNull());
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(box.save(QStringLiteral(NURVO_ARTEFACT_DIR "/LoadCutJpegWarning.png")));

    // The next intact file opens without a word.
    editor.modals.seen.clear();
    loadAndWait(w, whole);
    EXPECT_TRUE(editor.modals.seen.empty());
}

// A PNG cut inside its image data or before its end chunk opens on none of the window's roads
// without a word: the open command shows the reader's text in the box, the file dialog's sizes and
// thumbnail and a load from a device refuse it with a text, and as a selection-outline file Qt's
// reader refuses it. Cut only inside the end chunk's checksum, the image is whole and opens.
TEST_F(LoadSaveTest, ACutPngIsRefusedWithATextOnEveryRoad)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Noise enough for several image data chunks.
        ASSERT_TRUE(picture(300, 200, 9).save(&buffer, "PNG"));
    }
    const int iend = png.lastIndexOf(QByteArray("IEND", 4)) - 4;
    ASSERT_GT(iend, 0);
    const int idat = png.indexOf(QByteArray("IDAT", 4)) + 4;
    ASSERT_GT(idat, 0);
    struct Case
    {
        const char* name;
        int keep; // bytes kept
    } const cases[] = {
        {"a third into the image data", idat + (iend - idat) / 3},
        {"two thirds into the image data", idat + 2 * (iend - idat) / 3},
        {"before the end chunk", iend},
        {"inside the end chunk's header", iend + 6},
    };
    Editor editor;
    PluginUI& w = editor.w();
    const QString whole = pathOf(QStringLiteral("whole.png"));
    writeBytes(whole, png);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = pathOf(QStringLiteral("cut.png"));
        writeBytes(cut, png.left(c.keep));

        editor.modals.seen.clear();
        loadAndWait(w, cut);
        ASSERT_EQ(editor.modals.seen.size(), 1u);
        // The reader's own text is the detail under the program's sentence.
        EXPECT_EQ(editor.modals.seen[0].text, QStringLiteral("The file is damaged."));
        EXPECT_EQ(editor.modals.seen[0].detailedText, QStringLiteral("Missing 'IEND' chunk!"));
        EXPECT_EQ(editor.modals.seen[0].informativeText, QDir::toNativeSeparators(cut));

        Nurvo::Document::FileFormat::FileFormatManager manager;
        manager.SetSilentMode(true);
        EXPECT_TRUE(manager.GetThumbnailSizes(cut).isEmpty());
        QImage thumbnail;
        EXPECT_FALSE(manager.LoadThumbnail(cut, thumbnail, 128, nullptr));
        EXPECT_FALSE(manager.LastError().isEmpty());
        QByteArray bytes = png.left(c.keep);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        Nurvo::DataStorage::PixelPlane plane;
        Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta;
        EXPECT_FALSE(manager.LoadPlane(&device, QStringLiteral("png"), plane, meta, nullptr, nullptr));
        EXPECT_EQ(manager.LastError(), QStringLiteral("Missing 'IEND' chunk!"));

        Nurvo::DataStorage::DataChannel outline;
        EXPECT_EQ(Nurvo::OutlineFile::read(cut, outline), Nurvo::OutlineFile::ReadResult::ReadError);
    }

    // The last four bytes are only the end chunk's checksum: every pixel is there.
    editor.modals.seen.clear();
    loadAndWait(w, whole);
    const Nurvo::Test::Rgb intact = sourceOf(w);
    const QString checksumCut = pathOf(QStringLiteral("checksum-cut.png"));
    writeBytes(checksumCut, png.left(png.size() - 4));
    loadAndWait(w, checksumCut);
    EXPECT_TRUE(editor.modals.seen.empty());
    EXPECT_EQ(w.fileName, QStringLiteral("checksum-cut.png"));
    EXPECT_EQ(maxDifference(sourceOf(w), intact), 0);
}

TEST_F(LoadSaveTest, TheOpenRequestAndADoubleClickOnTheEmptyImageAreaReachTheLoad)
{
    const QString photo = writePicture(QStringLiteral("requested.png"), 60, 40, 11);
    Editor editor;
    PluginUI& w = editor.w();
    int dialogs = 0;
    LoadFileDialog::setTestHook([&](const LoadFileDialog&) {
        ++dialogs;
        return QStringList();
    });

    // Nothing loaded: a double click on the image area asks for a file.
    QWidget* area = w.mainView->MasterViewport();
    ASSERT_NE(area, nullptr);
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, area->rect().center());
    ASSERT_TRUE(waitFor([&] { return dialogs == 1 && !w.loadBusy; }));
    EXPECT_FALSE(w.workSpace.Document());

    // The system's file-open request.
    QCoreApplication::postEvent(&w, new QFileOpenEvent(photo));
    ASSERT_TRUE(waitFor([&] { return w.fileName == QLatin1String("requested.png") && !w.loadBusy; }));
    EXPECT_TRUE(w.workSpace.Document());

    // With an image the double click belongs to the image.
    QTest::qWait(100);
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, area->rect().center());
    QTest::qWait(200);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(LoadSaveTest, OpeningWhileALoadRunsDoesNothing)
{
    const QString photo = writePicture(QStringLiteral("waiting.png"), 30, 30, 4);
    Pipe pipe(QStringLiteral("slow.png"));
    Editor editor;
    PluginUI& w = editor.w();
    int dialogs = 0;
    LoadFileDialog::setTestHook([&](const LoadFileDialog&) {
        ++dialogs;
        return QStringList{photo};
    });

    w.loadImage(pipe.path);
    ASSERT_TRUE(w.loadThread->isRunning());
    w.loadImage(photo);
    w.my_btnFileLoad_clicked();
    QCoreApplication::postEvent(&w, new QFileOpenEvent(photo));
    QTest::qWait(100);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(w.loadThread->fileName, pipe.path);
    EXPECT_TRUE(w.loadBusy);

    pipe.release();
    ASSERT_TRUE(waitFor([&w] { return !w.loadBusy; }));
    EXPECT_FALSE(w.workSpace.Document());
    ASSERT_EQ(editor.modals.seen.size(), 1u);
    EXPECT_EQ(editor.modals.seen[0].title, kBoxTitle);
    EXPECT_EQ(dialogs, 0);
}

// While a load runs the tool box is locked and the image window has no tool: no tool key may
// change that, the selection-shape key included.
TEST_F(LoadSaveTest, ToolKeysChangeNoToolWhileALoadRuns)
{
    const QString photo = writePicture(QStringLiteral("first.png"), 30, 30, 4);
    Pipe pipe(QStringLiteral("slow.png"));
    Editor editor;
    PluginUI& w = editor.w();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    loadAndWait(w, photo);
    QTest::keyClick(&w, Qt::Key_V);
    const Nurvo::DataView::AbstractTool* rectangle = &w.rectangleSelection;
    ASSERT_EQ(registryTool(w), rectangle);

    w.loadImage(pipe.path);
    ASSERT_TRUE(w.loadThread->isRunning());
    for (const Qt::Key key : {Qt::Key_V, Qt::Key_Q, Qt::Key_E, Qt::Key_R, Qt::Key_H, Qt::Key_Z}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QTest::keyClick(&w, key);
        EXPECT_EQ(registryTool(w), rectangle);
        EXPECT_EQ(w.mainView->Tool(), nullptr);
    }
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(w.grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/LoadSave-tool-keys-during-load.png")));

    pipe.release();
    ASSERT_TRUE(waitFor([&w] { return !w.loadBusy; }));
    EXPECT_EQ(w.mainView->Tool(), rectangle);
}

TEST_F(LoadSaveTest, QuittingDuringALoadCancelsItAndWaitsBeforeTheStateIsWritten)
{
    Pipe pipe(QStringLiteral("endless.png"));
    Editor editor;
    PluginUI& w = editor.w();
    w.loadImage(pipe.path);
    ASSERT_TRUE(w.loadThread->isRunning());

    // The load ends only when this thread lets it, some time after the cancel: a window that
    // did not wait would write its state meanwhile.
    std::atomic<bool> sawCancel{false}, stateWrittenDuringLoad{false};
    NurvoApplication* app = editor.session.app.get();
    progressObject* progress = w.fileProgress;
    // The window deletes the progress object once the load has ended, which is after the
    // holder's last look at it; that order passes through the pipe's bytes and Qt's own
    // waits, which ThreadSanitizer cannot see, so it is told.
    QObject::connect(progress, &QObject::destroyed, [&pipe] { orderAcquire(&pipe); });
    std::thread holder([&] {
        for (int i = 0; i < 2000 && !progress->isCanceled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sawCancel = progress->isCanceled();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stateWrittenDuringLoad = app->settings.contains(QStringLiteral("geometry"));
        orderRelease(&pipe);
        pipe.release();
    });

    EXPECT_EQ(editor.runUntilQuit(), 0);
    editor.session.window.reset();
    holder.join();
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(stateWrittenDuringLoad);
    EXPECT_TRUE(app->settings.contains(QStringLiteral("geometry")));
}

TEST_F(LoadSaveTest, TheSaveDialogProposesTheLastPathWithASuffixThatSaves)
{
    struct Case
    {
        const char* last;
        const char* proposed;
    };
    const Case cases[] = {
        {"/photos/x.cr2", "/photos/x.tif"}, {"/photos/x.CR2", "/photos/x.tif"},
        {"/photos/x.jpg", "/photos/x.jpg"}, {"/photos/x.png", "/photos/x.png"},
        {"/photos/x.bmp", "/photos/x.bmp"}, {"/photos/x.tif", "/photos/x.tif"},
        {"/photos/x.y.nef", "/photos/x.y.tif"}, {"/photos/noSuffix", "/photos/noSuffix.tif"},
    };
    const QString photo = writePicture(QStringLiteral("proposal.png"), 20, 20, 5);
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, photo);
    w.resultReady = true;
    QString proposed;
    SaveFileDialog::setTestHook([&](const SaveFileDialog& d) {
        proposed = d.folder() + QLatin1Char('/') + d.fileName();
        return SaveFileDialog::Answer();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        editor.store().setValue(QStringLiteral("currentLoadPath"), QLatin1String(c.last));
        proposed.clear();
        // A cancelled dialog saves nothing and says so.
        EXPECT_FALSE(w.saveImageAndWait());
        EXPECT_EQ(proposed, QLatin1String(c.proposed));
        EXPECT_FALSE(w.saveBusy);
        EXPECT_FALSE(w.resultSaved);
        EXPECT_EQ(storedLoadPath(editor), QLatin1String(c.last));
    }
    EXPECT_TRUE(editor.modals.seen.empty());
}

// A file that did not open is neither a recent file nor the name the save dialog proposes: both
// stay with the document that is open.
TEST_F(LoadSaveTest, OnlyAFileThatOpenedBecomesARecentFileAndTheSaveProposal)
{
    const QString photo = writePicture(QStringLiteral("opened.png"), 30, 20, 4);
    const QString text = pathOf(QStringLiteral("letter.jpg"));
    writeBytes(text, "Dear reader, this is no picture.");
    const QString empty = pathOf(QStringLiteral("empty.tif"));
    writeBytes(empty, QByteArray());
    const QString garbage = pathOf(QStringLiteral("garbled.png"));
    writeBytes(garbage, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x42'));
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, photo);
    ASSERT_EQ(w.fileName, QStringLiteral("opened.png"));
    QString proposed;
    SaveFileDialog::setTestHook([&](const SaveFileDialog& d) {
        proposed = d.folder() + QLatin1Char('/') + d.fileName();
        return SaveFileDialog::Answer();
    });
    for (const QString& refused : {text, empty, garbage}) {
        SCOPED_TRACE(refused.toStdString());
        editor.modals.seen.clear();
        loadAndWait(w, refused);
        ASSERT_EQ(editor.modals.seen.size(), 1u) << "the refusal is told";
        EXPECT_EQ(editor.modals.seen[0].informativeText, QDir::toNativeSeparators(refused));
        EXPECT_EQ(w.fileName, QStringLiteral("opened.png"));
        EXPECT_EQ(editor.store().value(QStringLiteral("recentFiles")).toStringList(), QStringList{photo});
        EXPECT_EQ(storedLoadPath(editor), photo);
        proposed.clear();
        // As after a covering: the save goes straight to the dialog.
        w.resultReady = true;
        EXPECT_FALSE(w.saveImageAndWait());
        w.resultReady = false;
        EXPECT_EQ(proposed, photo);
    }
}

// A recent file that has gone since: a click on its entry says so, naming it, drops it from the
// list and then offers the open dialog; the other entries stay.
TEST_F(LoadSaveTest, ARecentFileThatIsGoneIsSaidSoAndLeavesTheList)
{
    const QString kept = writePicture(QStringLiteral("kept-recent.png"), 30, 20, 2);
    const QString gone = writePicture(QStringLiteral("gone-recent.png"), 30, 20, 3);
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, kept);
    loadAndWait(w, gone);
    ASSERT_EQ(editor.store().value(QStringLiteral("recentFiles")).toStringList(), (QStringList{kept, gone}));
    ASSERT_TRUE(QFile::remove(gone));
    int dialogs = 0;
    LoadFileDialog::setTestHook([&](const LoadFileDialog&) {
        ++dialogs;
        return QStringList();
    });
    QImage shot;
    editor.modals.onModal = [&shot](QWidget* modal) {
        if (qobject_cast<QMessageBox*>(modal))
            shot = Nurvo::Test::shotWithModal(modal);
    };
    editor.modals.seen.clear();

    // The entry clicked in the shown menu, newest first.
    QMenu* menu = w.recentFilesMenu();
    menu->popup(w.mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* entry = menu->actions().value(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->text(), gone);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    ASSERT_TRUE(waitFor([&] { return dialogs == 1 && !w.loadBusy; }));

    ASSERT_EQ(editor.modals.seen.size(), 1u);
    EXPECT_EQ(editor.modals.seen[0].title, kBoxTitle);
    EXPECT_EQ(editor.modals.seen[0].text, QStringLiteral("The file no longer exists."));
    EXPECT_EQ(editor.modals.seen[0].informativeText, QDir::toNativeSeparators(gone));
    EXPECT_EQ(editor.store().value(QStringLiteral("recentFiles")).toStringList(), QStringList{kept});
    EXPECT_EQ(menuTextsOf(w.recentFilesMenu()), QStringList{kept});
    EXPECT_EQ(w.fileName, QStringLiteral("gone-recent.png")) << "the open document stays";
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(NURVO_ARTEFACT_DIR "/RecentFileGone.png")));
}

TEST_F(LoadSaveTest, ASaveWritesTheResultAndOnlyAWrittenFileCountsAsSaved)
{
    const QString photo = writePicture(QStringLiteral("tosave.png"), 48, 36, 9);
    const QString notAFolder = pathOf(QStringLiteral("plain-file"));
    writeBytes(notAFolder, "a file where a folder is expected");

    struct Case
    {
        const char* name;
        QString target;
        bool written;
    };
    const Case cases[] = {
        {"PNG", pathOf(QStringLiteral("saved.png")), true},
        {"BMP", pathOf(QStringLiteral("saved.bmp")), true},
        {"folder is a regular file", notAFolder + QStringLiteral("/saved.png"), false},
    };
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, photo);
    const Nurvo::Test::Rgb document = Nurvo::Test::rgbOf(*w.dataProvider.result());
    QString target;
    // One format manager serves both threads: an open request during a save is not taken.
    const QString other = writePicture(QStringLiteral("meanwhile.png"), 20, 20, 10);
    bool loadDuringSave = false;
    SaveFileDialog::setTestHook([&](const SaveFileDialog&) {
        w.loadImage(other);
        loadDuringSave = loadDuringSave || w.loadBusy || w.loadThread->isRunning();
        return SaveFileDialog::Answer{target, nullptr};
    });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(c.target);
        target = c.target;
        w.resultReady = true;
        w.resultSaved = false;
        editor.modals.seen.clear();
        editor.store().setValue(QStringLiteral("currentLoadPath"), photo);

        EXPECT_EQ(w.saveImageAndWait(), c.written);
        EXPECT_FALSE(loadDuringSave);
        EXPECT_EQ(w.fileName, QStringLiteral("tosave.png"));
        EXPECT_EQ(w.resultSaved, c.written);
        EXPECT_FALSE(w.saveBusy);
        EXPECT_TRUE(w.serviceTopPanel->isEnabled());
        EXPECT_EQ(w.mainView->Tool(), registryTool(w));
        EXPECT_FALSE(w.saveThread->saveOptions);
        if (c.written) {
            EXPECT_TRUE(editor.modals.seen.empty());
            EXPECT_EQ(storedLoadPath(editor), c.target);
            EXPECT_EQ(maxDifference(rgbOf(QImage(c.target)), document), 0);
        } else {
            ASSERT_EQ(editor.modals.seen.size(), 1u);
            EXPECT_EQ(editor.modals.seen[0].title, kBoxTitle);
            EXPECT_EQ(editor.modals.seen[0].text, QStringLiteral("The folder does not exist."));
            EXPECT_EQ(editor.modals.seen[0].detailedText, w.formatManager->LastError());
            EXPECT_FALSE(w.formatManager->LastError().isEmpty());
            EXPECT_EQ(storedLoadPath(editor), photo);
            EXPECT_FALSE(QFile::exists(c.target));
        }
    }
}

TEST_F(LoadSaveTest, SavingWithoutAResultCoversFirstAndSavesNothingWhenThatFails)
{
    const int width = 160, height = 120;
    const QString photo = pathOf(QStringLiteral("sphere.png"));
    {
        const Nurvo::Test::Rgb sphere = Nurvo::Test::spherePhoto(width, height, 50.0);
        QImage image(sphere.bytes.data(), width, height, width * 3, QImage::Format_RGB888);
        ASSERT_TRUE(image.save(photo));
    }
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, photo);
    w.dataProvider.texturePlane =
        Nurvo::Test::planeOf(Nurvo::Test::noiseImage(40, 40, 5), Nurvo::Test::srgbProfile());
    w.dataProvider.recoloredTexture = w.dataProvider.texturePlane;
    int dialogs = 0;
    const QString target = pathOf(QStringLiteral("covered.png"));
    // A run repeated in one process finds the file of the round before.
    QFile::remove(target);
    SaveFileDialog::setTestHook([&](const SaveFileDialog&) {
        ++dialogs;
        return SaveFileDialog::Answer{target, nullptr};
    });

    // No selection: the covering refuses, and nothing is asked or written.
    EXPECT_FALSE(w.saveImageAndWait());
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(w.saveBusy);
    ASSERT_EQ(editor.modals.seen.size(), 1u);
    EXPECT_EQ(editor.modals.seen[0].text, QStringLiteral("Select mask is not presented..."));
    EXPECT_EQ(Nurvo::Test::stepNames(w).size(), 1);

    // A rectangle in the middle: the covering runs first, then the dialog.
    const QRect inside(50, 30, 60, 60);
    std::vector<unsigned char> mask(std::size_t(width) * height, 0);
    for (int y = inside.y(); y < inside.y() + inside.height(); ++y)
        std::fill_n(mask.begin() + y * width + inside.x(), inside.width(), 255);
    Nurvo::Test::selectInWindow(w, mask);
    editor.modals.seen.clear();
    EXPECT_TRUE(w.saveImageAndWait());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(w.resultReady);
    EXPECT_TRUE(w.resultSaved);
    EXPECT_EQ(Nurvo::Test::stepNames(w).back(), QStringLiteral("Process Filter"));
    EXPECT_TRUE(editor.modals.seen.empty());

    // Outside the rectangle (less a 2-pixel rim) the file holds the photo, inside (less the
    // rim) the covering.
    const Nurvo::Test::Rgb saved = rgbOf(QImage(target));
    const Nurvo::Test::Rgb source = rgbOf(QImage(photo));
    ASSERT_EQ(saved.width, width);
    ASSERT_EQ(saved.height, height);
    long insideSum = 0, insideCount = 0;
    int outsideWorst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool farOut = x < inside.x() - 2 || x >= inside.x() + inside.width() + 2 || y < inside.y() - 2 ||
                                y >= inside.y() + inside.height() + 2;
            const bool deepIn = x >= inside.x() + 2 && x < inside.x() + inside.width() - 2 && y >= inside.y() + 2 &&
                                y < inside.y() + inside.height() - 2;
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(int(saved.at(x, y)[k]) - int(source.at(x, y)[k]));
                if (farOut)
                    outsideWorst = std::max(outsideWorst, d);
                if (deepIn) {
                    insideSum += d;
                    ++insideCount;
                }
            }
        }
    EXPECT_EQ(outsideWorst, 0);
    EXPECT_GT(double(insideSum) / double(insideCount), 10.0);
}

TEST_F(LoadSaveTest, AFullPathTypedIntoTheOwnSaveDialogIsWhereTheResultGoes)
{
    const QString photo = writePicture(QStringLiteral("typed.png"), 32, 24, 13);
    QDir().mkpath(pathOf(QStringLiteral("elsewhere")));
    const QString target = pathOf(QStringLiteral("elsewhere/typed-result.png"));
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, photo);
    w.resultReady = true;
    editor.modals.onModal = [&target](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit)
            return;
        // Typed as a user types it: into the focused name field, over the proposed name.
        QApplication::setActiveWindow(modal);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, target);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    EXPECT_TRUE(w.saveImageAndWait());
    EXPECT_TRUE(w.resultSaved);
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(maxDifference(rgbOf(QImage(target)), rgbOf(QImage(photo))), 0);
    EXPECT_EQ(storedLoadPath(editor), target);
}

TEST_F(LoadSaveTest, TheDocumentResolutionComesFromItsMetadataOrTheScreen)
{
    AppInstance app;
    QWidget probe;
    const Nurvo::Detail::PointT<double> screen(probe.physicalDpiX(), probe.physicalDpiY());
    struct Case
    {
        const char* name;
        QVariant unit, x, y; // invalid: absent
        double expectedX, expectedY; // 0: the screen's
    };
    const Case cases[] = {
        {"inches", 2, 72, 72, 72, 72},
        {"inches, one side too low", 2, 71, 300, 0, 0},
        {"inches, as reals", 2, 300.0, 240.0, 300, 240},
        {"centimetres", 3, 28, 28, 71.12, 71.12},
        {"centimetres, one side too low", 3, 27, 100, 0, 0},
        {"no unit", 2, 0, 0, 0, 0},
        {"unit missing", QVariant(), 300, 300, 0, 0},
        {"unknown unit", 1, 300, 300, 0, 0},
        {"no metadata", QVariant(), QVariant(), QVariant(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta;
        if (c.x.isValid()) {
            meta = new Nurvo::Document::MetaData;
            auto& std = meta->rwGetSection("/STD");
            ASSERT_TRUE(std);
            if (c.unit.isValid())
                std->SetValue("ResolutionUnit", c.unit);
            std->SetValue("XResolution", c.x);
            std->SetValue("YResolution", c.y);
        }
        const Nurvo::Detail::PointT<double> dpi = PluginUI::getImageDpi(meta);
        EXPECT_DOUBLE_EQ(dpi.x, c.expectedX ? c.expectedX : screen.x);
        EXPECT_DOUBLE_EQ(dpi.y, c.expectedY ? c.expectedY : screen.y);
    }
}

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// The first Open with a fresh home folder: nothing was opened before and no dialog state is
// stored, so the dialog is asked for the documents folder, which such a home lacks. The look-in
// box names the folder the list shows.
TEST_F(LoadSaveTest, TheFirstOpenNamesTheFolderItShowsInTheLookInBox)
{
    if (!Nurvo::Test::xdotoolInstalled())
        GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
    ASSERT_FALSE(QFileInfo::exists(Nurvo::Locations::userDocumentsFolder()));
    Editor editor;
    PluginUI& w = editor.w();
    QString box, listed;
    editor.modals.onModal = [&box, &listed](QWidget* modal) {
        auto* combo = modal->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
        auto* list = modal->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (!combo || !list || !QTest::qWaitForWindowExposed(modal))
            return;
        box = combo->currentText();
        listed = list->rootIndex().data(Nurvo::Document::FileFormat::NurvoFileSystemModel::FilePathRole).toString();
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        EXPECT_TRUE(modal->grab().save(QStringLiteral(NURVO_ARTEFACT_DIR "/FirstOpenLookIn.png")));
    };
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(Nurvo::Test::inputTo(
        w, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+o")}));
    ASSERT_TRUE(waitFor([&] { return !editor.modals.seen.empty() && !w.loadBusy; }));
    ASSERT_EQ(editor.modals.seen.size(), 1u);
    EXPECT_EQ(editor.modals.seen.front().title, QStringLiteral("Select File to Open"));
    EXPECT_FALSE(listed.isEmpty());
    EXPECT_EQ(box, listed);
}

// Folders typed into the name field of Save As with the user's keys: "." and a folder's path are
// no names too long for the disk. Return on a folder's path enters the folder and empties the
// field; the name typed next is where the result goes.
TEST_F(LoadSaveTest, AFolderTypedIntoSaveAsIsEnteredAndNeverCalledTooLong)
{
    if (!Nurvo::Test::xdotoolInstalled())
        GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
    const QString photo = writePicture(QStringLiteral("folders.png"), 32, 24, 17);
    QDir().mkpath(pathOf(QStringLiteral("sub")));
    const QString start = canonical(TestEnvironment::root());
    const QString sub = canonical(pathOf(QStringLiteral("sub")));
    const QString target = sub + QStringLiteral("/saved-there.png");
    Editor editor;
    PluginUI& w = editor.w();
    loadAndWait(w, photo);
    w.resultReady = true;

    struct Step
    {
        const char* name;  // also of the screenshot
        const char* keys;  // an xdotool key sequence, before the text
        QString text;      // typed
        QString folder;    // shown after
        QString field;     // the name field after
        bool saveEnabled;
    };
    const Step steps[] = {
        {"dot", "ctrl+a", QStringLiteral("."), start, QStringLiteral("."), false},
        {"dot-return", "Return", {}, start, {}, false},
        {"folder-path", nullptr, sub, start, sub, true},
        {"folder-path-return", "Return", {}, sub, {}, false},
        {"name", nullptr, QStringLiteral("saved-there.png"), sub, QStringLiteral("saved-there.png"), true},
    };
    bool walked = false;
    editor.modals.onModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<Nurvo::Document::FileFormat::NurvoFileDialog*>(modal);
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return;
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* notice = dialog->findChild<QLabel*>(QStringLiteral("labelAttention"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(edit && notice && buttons && buttons->button(QDialogButtonBox::Save));
        QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.keys) {
                ASSERT_TRUE(Nurvo::Test::inputTo(
                    *dialog, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QLatin1String(step.keys)}));
            }
            if (!step.text.isEmpty()) {
                ASSERT_TRUE(Nurvo::Test::inputTo(
                    *dialog, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), step.text}));
            }
            ASSERT_TRUE(waitFor([&] {
                return edit->text() == step.field && canonical(dialog->directory().absolutePath()) == step.folder;
            })) << qPrintable(edit->text()) << " in " << qPrintable(dialog->directory().path());
            // The button judges a folder entered once the views show it.
            QApplication::processEvents();
            EXPECT_FALSE(notice->isVisible()) << qPrintable(notice->text());
            EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->isEnabled(), step.saveEnabled);
            EXPECT_TRUE(dialog->grab().save(
                QStringLiteral(NURVO_ARTEFACT_DIR "/SaveAsFolderName-%1.png").arg(QLatin1String(step.name))));
        }
        walked = true;
        ASSERT_TRUE(Nurvo::Test::inputTo(*dialog, {QStringLiteral("key"), QStringLiteral("Return")}));
    };
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(Nurvo::Test::inputTo(
        w, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+s")}));
    ASSERT_TRUE(waitFor([&] { return !editor.modals.seen.empty() && !w.saveBusy; }));
    EXPECT_TRUE(walked);
    EXPECT_TRUE(w.resultSaved);
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(maxDifference(rgbOf(QImage(target)), rgbOf(QImage(photo))), 0);
}

} // namespace
