/*
 * Encodes test pictures in memory and checks the outcome: first through the encoding thread alone,
 * then through the dialog that creates and restarts such threads. A thread gets its output buffer,
 * format, pyramid, side limit and byte limit up front, is started, and must have ended before a
 * test reads the buffer or the error text. A run that succeeds leaves a whole decodable file, and
 * one that fails or is cancelled leaves an empty buffer and a message. The last test turns to the
 * application's settings, which the uploads share with the user's own file options.
 */
#include "publish/UploadEncodingSupport.h"

#include "common/WaitFor.h"
#include "gui/params/GuiTestSupport.h"
#include "services/app/NurvoApplication.h"

#include <QImage>
#include <QPixmap>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Nurvo;
using namespace Nurvo::Test;

namespace {

QSettings& appSettings()
{
    // The cast gives null for any other application class, so these tests need a NurvoApplication
    // to be running.
    return qobject_cast<NurvoApplication*>(qApp)->settings;
}

std::map<QString, QVariant> fileOptions()
{
    std::map<QString, QVariant> values;
    QSettings& settings = appSettings();
    // allKeys() returns full paths with their groups, so the prefix test finds keys at any depth
    // below FileOptions.
    for (const QString& key : settings.allKeys())
        if (key.startsWith(QLatin1String("FileOptions/")))
            values[key] = settings.value(key);
    return values;
}

// The encoding's whole run, on its own thread.
void encode(Publish::SaveThread& thread)
{
    thread.start();
    // In a helper a failed ASSERT returns only from the helper, and the calling test goes on. The
    // wait has no time limit; once it returns, the caller can read the output without racing the
    // thread.
    ASSERT_TRUE(thread.wait());
}

} // namespace

TEST(SaveThread, EncodesWithinTheSizeLimit)
{
    struct Case
    {
        const char* name;
        QSize base;
        bool alpha;
        // The picture has to fit both sides and keeps its proportions. A side of 0 or less lifts
        // the whole limit: {-1, 100} still gives 1200 x 800, not a height of 100.
        Detail::SizeT<int> limit;
        QSize encoded;
        DataStorage::ChannelType type = DataStorage::TypeU8;
    };
    // The longer side decides the scale: 900 x 1600 within 800 x 800 is halved to 450 x 800. In
    // the first row 4000 stays below 2 * 2048 = 4096, while in the second it exceeds 2 * 1000, so
    // the 2000 x 1500 level can serve as the source.
    const Case cases[] = {
        {"4000 is not more than twice 2048", {4000, 3000}, false, {2048, 2048}, {2048, 1536}},
        {"from the half-size level", {4000, 3000}, true, {1000, 1000}, {1000, 750}},
        {"portrait", {900, 1600}, false, {800, 800}, {450, 800}},
        {"16-bit", {900, 600}, true, {300, 300}, {300, 200}, DataStorage::TypeU16},
        {"float", {900, 600}, false, {300, 300}, {300, 200}, DataStorage::TypeF32},
        {"smaller than the limit", {1200, 800}, true, {2048, 2048}, {1200, 800}},
        {"no limit", {1200, 800}, false, {0, 0}, {1200, 800}},
        {"one side unlimited", {1200, 800}, false, {-1, 100}, {1200, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataStorage::DataPyramid pyramid(
            testPlane(c.base.width(), c.base.height(), c.alpha, 255, c.alpha ? 3 : 0, false, c.type));
        const QString format = Publish::UploadImageFormat(pyramid);
        QByteArray output;
        // The thread fills the caller's buffer, so output is declared first and outlives it.
        Publish::SaveThread thread(output, format, pyramid, {}, c.limit, 0);
        encode(thread);
        EXPECT_TRUE(thread.Succeeded()) << thread.ErrorText().toStdString();
        const QImage decoded = QImage::fromData(output);
        EXPECT_EQ(decoded.size(), c.encoded);
        // The leading bytes are the file signatures, which prove the format independently of its
        // name: pictures with alpha must become PNG and opaque ones JPEG.
        EXPECT_TRUE(output.startsWith(c.alpha ? QByteArray("\x89PNG") : QByteArray("\xff\xd8\xff")));
        EXPECT_EQ(decoded.hasAlphaChannel(), c.alpha);
        // The ramps' colour at the centre: the samples were rescaled, not left out.
        const QColor centre = decoded.pixelColor(decoded.width() / 2, decoded.height() / 2);
        // Half of a ramp of 170 starting at 40 gives 125, and green gives 30 + 90 = 120. The
        // margin of 4 leaves room for JPEG loss and for a centre pixel just beside the exact
        // middle.
        EXPECT_NEAR(centre.red(), 40 + 170 / 2, 4);
        EXPECT_NEAR(centre.green(), 30 + 180 / 2, 4);
    }
}

TEST(SaveThread, ShrinksUntilTheByteLimitHolds)
{
    const DataStorage::DataPyramid pyramid(testPlane(800, 600, false, 255, 0, true));
    QByteArray whole;
    {
        Publish::SaveThread thread(whole, QStringLiteral("jpeg"), pyramid, {}, {0, 0}, 0);
        encode(thread);
    }
    // The limit is taken from the unlimited file's real length, so full size can't meet it,
    // whatever the encoder's efficiency.
    const int byteLimit = whole.size() / 3;
    QByteArray output;
    Publish::SaveThread thread(output, QStringLiteral("jpeg"), pyramid, {}, {0, 0}, byteLimit);
    encode(thread);
    ASSERT_TRUE(thread.Succeeded()) << thread.ErrorText().toStdString();
    EXPECT_LE(output.size(), byteLimit);
    const QImage decoded = QImage::fromData(output);
    EXPECT_LT(decoded.width(), 800);
    // A third of the bytes needs very roughly a third of the pixels, a width near 800 / 1.73 =
    // 462. The lower bound catches a search that shrinks much further than needed.
    EXPECT_GT(decoded.width(), 300);
    EXPECT_NEAR(decoded.height(), decoded.width() * 3 / 4, 1);
}

TEST(SaveThread, FailuresLeaveNoFile)
{
    const DataStorage::DataPyramid pyramid(testPlane(64, 48, false));
    const DataStorage::DataPyramid empty;
    struct Case
    {
        const char* name;
        // A reference, so both pyramids must outlive the table.
        const DataStorage::DataPyramid& pyramid;
        QString format;
        int byteLimit;
        bool cancelled;
        QString error;
    };
    const Case cases[] = {
        {"cancelled", pyramid, QStringLiteral("jpeg"), 0, true, QStringLiteral("Canceled by user")},
        {"no encoder", pyramid, QStringLiteral("xyz"), 0, false, QStringLiteral("No encoder writes xyz at 64 x 48")},
        {"no image", empty, QStringLiteral("jpeg"), 0, false, QStringLiteral("There is no image to upload")},
        // No JPEG file is this small: the sides would shrink to nothing.
        {"byte limit out of reach", pyramid, QStringLiteral("jpeg"), 20, false,
         QStringLiteral("The image cannot be made smaller than 20 bytes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts filled, so finding it empty afterwards proves that the failing run
        // cleared it.
        QByteArray output("left over");
        Publish::SaveThread thread(output, c.format, c.pyramid, {}, {0, 0}, c.byteLimit);
        // Cancelling before the start makes the result certain, unlike a cancel during the run.
        if (c.cancelled)
            thread.progress.cancel();
        encode(thread);
        EXPECT_FALSE(thread.Succeeded());
        EXPECT_EQ(thread.ErrorText(), c.error);
        EXPECT_TRUE(output.isEmpty());
    }
}

// Whenever the cancel comes, the output is either nothing or a whole file.
TEST(SaveThread, CancelWhileEncodingGivesNothingOrAWholeFile)
{
    const DataStorage::DataPyramid pyramid(testPlane(2400, 1600, true, 255, 5, true));
    QByteArray output;
    Publish::SaveThread thread(output, QStringLiteral("png"), pyramid, {}, {0, 0}, 0);
    thread.start();
    // The second condition ends the wait if the thread finishes before any progress was seen here.
    ASSERT_TRUE(waitFor([&] { return thread.progress.progressBarDone() > 0 || thread.isFinished(); }));
    thread.progress.cancel();
    ASSERT_TRUE(thread.wait());
    // The cancel may come after the last point where the thread heeds it, so success is valid too,
    // but then the picture must be complete.
    if (thread.Succeeded()) {
        EXPECT_EQ(QImage::fromData(output).size(), QSize(2400, 1600));
    } else {
        EXPECT_EQ(thread.ErrorText(), QStringLiteral("Canceled by user"));
        EXPECT_TRUE(output.isEmpty());
    }
}

TEST(SaveThread, DialogShowsThePreviewAndWaitsForTheFile)
{
    const DataStorage::DataPyramid pyramid(testPlane(4000, 3000, false));
    EncodingDialog dialog;
    EXPECT_FALSE(dialog.WaitSaving()) << "nothing was encoded";
    dialog.SetDataSource(metaWithValue("/TMP/FileHints", "OriginalFilename", "holiday.jpg"), pyramid);
    dialog.sizeLimit = {1000, 1000};
    dialog.StartSaving();
    EXPECT_EQ(dialog.progressBar->minimum(), 0);
    EXPECT_EQ(dialog.progressBar->maximum(), 10000);
    const QPixmap preview = dialog.pixmapLabel->pixmap(Qt::ReturnByValue);
    // The preview is already there while the file may still be encoding; 4000 x 3000 divided by 20
    // gives 200 x 150.
    EXPECT_EQ(preview.size(), QSize(200, 150));
    // The preview's centre has the ramps' colour there.
    const QColor centre = preview.toImage().pixelColor(100, 75);
    EXPECT_NEAR(centre.red(), 40 + 170 / 2, 4);
    EXPECT_NEAR(centre.green(), 30 + 180 / 2, 4);
    // The dialog is never shown, so the label gets the pixmap's size by hand and the grab holds
    // just the preview.
    dialog.pixmapLabel->resize(preview.size());
    saveForReview(dialog.pixmapLabel->grab().toImage(), QStringLiteral("PublishDialog_preview"));

    ASSERT_TRUE(dialog.WaitSaving()) << dialog.saveThread->ErrorText().toStdString();
    EXPECT_EQ(dialog.progressBar->value(), 10000);
    EXPECT_EQ(QImage::fromData(dialog.imageData).size(), QSize(1000, 750));
    EXPECT_EQ(dialog.baseName, QStringLiteral("holiday"));

    // A second start replaces the file; a failing one leaves none.
    dialog.sizeLimit = {400, 400};
    dialog.StartSaving();
    ASSERT_TRUE(dialog.WaitSaving());
    EXPECT_EQ(QImage::fromData(dialog.imageData).size(), QSize(400, 300));
    // The side limit of 400 still applies. imageData holds the previous file at this point, so the
    // failing run has to empty it.
    dialog.byteLimit = 20;
    dialog.StartSaving();
    EXPECT_FALSE(dialog.WaitSaving());
    EXPECT_TRUE(dialog.imageData.isEmpty());
}

TEST(SaveThread, RestartAndDestructionWhileEncodingStopTheThread)
{
    const DataStorage::DataPyramid pyramid(testPlane(2400, 1600, true, 255, 5, true));
    auto dialog = std::make_unique<EncodingDialog>();
    dialog->SetDataSource({}, pyramid);
    ASSERT_EQ(dialog->imageFormat, QStringLiteral("png"));
    dialog->StartSaving();
    ASSERT_TRUE(waitFor([&] { return dialog->saveThread->progress.progressBarDone() > 0 || dialog->saveThread->isFinished(); }));
    // Only the second run can give 240 x 160, so the size below shows that the first run's result
    // did not end up in imageData.
    dialog->sizeLimit = {240, 240};
    dialog->StartSaving();
    ASSERT_TRUE(dialog->WaitSaving());
    EXPECT_EQ(QImage::fromData(dialog->imageData).size(), QSize(240, 160));

    // Back to full size, so that the thread has enough work to be still encoding when the dialog
    // goes.
    dialog->sizeLimit = {0, 0};
    dialog->StartSaving();
    ASSERT_TRUE(waitFor([&] { return dialog->saveThread->progress.progressBarDone() > 0 || dialog->saveThread->isFinished(); }));
    // Joins the thread before the file and the metadata it writes and reads go.
    dialog.reset();
}

TEST(SaveThread, UploadsLeaveTheUsersFileOptionsAlone)
{
    QSettings& settings = appSettings();
    settings.remove(QStringLiteral("FileOptions"));
    // A known user entry, which an upload that stored its own quality would overwrite.
    settings.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 75);
    const std::map<QString, QVariant> before = fileOptions();
    const DataStorage::DataPyramid opaque(testPlane(320, 240, false));
    const DataStorage::DataPyramid transparent(testPlane(320, 240, true, 255, 4));
    // Pointers keep the list from copying the pyramids. One picture goes through the JPEG path and
    // the other through the PNG path.
    for (const DataStorage::DataPyramid* pyramid : {&opaque, &transparent}) {
        auto dialog = std::make_unique<EncodingDialog>();
        dialog->SetDataSource({}, *pyramid);
        dialog->StartSaving();
        ASSERT_TRUE(dialog->WaitSaving());
        // Whole maps are compared, so an added or a removed key fails as well as a changed value.
        EXPECT_EQ(fileOptions(), before) << "while the dialog lives";
        dialog.reset();
        EXPECT_EQ(fileOptions(), before) << "after the dialog";
    }
    settings.remove(QStringLiteral("FileOptions"));
}
