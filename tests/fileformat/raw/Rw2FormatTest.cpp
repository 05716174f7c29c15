// The RW2 format through the format manager: detection, full loads against the kit's
// reference development, orientation in the metadata-only and linear-data loads, previews,
// cancelling and the constant answers.
#include "RawFormatTestSupport.h"
#include "RawLoadCheck.h"
#include "Rw2TestSupport.h"

#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/RecordingProgress.h"
#include "fileformat/jpeg/JpegTestSupport.h"
#include "fileformat/raw/rw2/FileFormatRw2.h"
#include "kit/RawMosaic.h"
#include "kit/RawReference.h"
#include "kit/RawScene.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace RawKit;
using namespace Nurvo;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;

namespace {
namespace Rw2FormatTestFile {

const MatrixDynamic<double> kCamera = greyTrueCamera();
const Quantisation kQuant{{128, 128, 128}, 4095, 12}; // the reader divides by 2^bits - 1

struct Shot
{
    Scene scene;
    Mosaic mosaic;
    Rw2File file;
};

// The patch scene's mosaic inside the crop, the margins at black; the border tags say
// (top, left) and the image size, and the model's table may crop otherwise (`crop`).
Shot shotOf(const QByteArray& model, std::array<uint32_t, 4> crop, std::array<uint32_t, 2> borders)
{
    const auto [top, left, right, bottom] = crop;
    Shot s;
    s.scene = patchScene({greyXYZ(0.05), greyXYZ(0.2), greyXYZ(0.5), {0.3, 0.2, 0.1}, {0.1, 0.25, 0.3},
                          {0.25, 0.15, 0.3}, greyXYZ(0.35), {0.2, 0.3, 0.15}},
                         4, 12);
    s.mosaic = mosaicOf(s.scene, kCamera, Layout::BayerRGGB, kQuant);
    Rw2File& f = s.file;
    f.width = uint32_t(s.scene.width) + left + right;
    f.height = uint32_t(s.scene.height) + top + bottom;
    f.samples.assign(std::size_t(f.width) * f.height, 128);
    for (int y = 0; y < s.mosaic.height; ++y)
        for (int x = 0; x < s.mosaic.width; ++x)
            f.samples[std::size_t(y + int(top)) * f.width + std::size_t(x) + left] =
                s.mosaic.samples[std::size_t(y) * std::size_t(s.mosaic.width) + std::size_t(x)];
    f.model = model;
    // Red at the crop's first pixel.
    f.filters = 1 + left % 2 + 2 * (top % 2);
    f.top = borders[0];
    f.left = borders[1];
    f.imageWidth = s.scene.width;
    f.imageHeight = s.scene.height;
    f.blackRed = f.blackGreen = f.blackBlue = 128 - 15;
    return s;
}

// cameraToPcs as the reader's calibration makes it for the file.
CameraSensor::Matrix cameraToPcsOf(const QByteArray& bytes)
{
    OpenedRw2 o(bytes);
    PixelPlane plane;
    o.rw2->SetCodec();
    o.rw2->ReadImage(plane, nullptr);
    o.rw2->SetMatrix();
    o.rw2->PreTransform();
    return o.rw2->cameraToPcs;
}

TEST(Rw2FormatTest, Detection)
{
    CoreApp app;
    const QByteArray kit = writeRw2(randomRw2());
    QByteArray bigEndian;
    {
        Rw2File f = randomRw2();
        f.littleEndian = false;
        bigEndian = writeRw2(f);
    }
    QByteArray tiff = kit;
    tiff[2] = '*';
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"IIU\\0", kit, true},
        {"MM\\0U", bigEndian, true},
        {"the four bytes alone", QByteArray("IIU\0", 4), true},
        {"a plain TIFF", tiff, false},
        {"three bytes", QByteArray("IIU", 3), false},
        {"MMU\\0", QByteArray("MMU\0", 4) + kit.mid(4), false},
    };
    const FileFormatRw2 format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        QBuffer device(&bytes);
        format.lastError.clear();
        EXPECT_EQ(format.CanLoadFile(&device), c.accepted);
        EXPECT_EQ(format.lastError, c.accepted ? QString() : QString("Bad File Format"));
    }
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_EQ(format.lastError, "Bad File Format");
    format.lastError.clear();
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_TRUE(format.lastError.isEmpty());
    QFile missing(QDir::temp().filePath("no-such-dir-for-rw2/none.rw2"));
    EXPECT_FALSE(format.CanLoadFile(&missing));
    EXPECT_EQ(format.lastError, "Can not open file");

    // Through the manager whatever the name: a plain TIFF name tries the TIFF reader first.
    const FileFormatManager manager;
    for (const char* name : {"rw2", "raw", "tif", "jpg"}) {
        SCOPED_TRACE(name);
        QByteArray bytes = kit;
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_TRUE(manager.LoadPlane(&device, name, plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RW2");
    }

    EXPECT_EQ(QByteArray(format.DefaultExtension()), "rw2");
    EXPECT_EQ(QByteArray(format.FilterText()), "Panasonic raw format(*.rw2 *.raw)");
    EXPECT_EQ(format.FormatId(), 16);
    EXPECT_EQ(int(format.BaseCaps()), 8);
    EXPECT_FALSE(format.Save({}, nullptr));
    EXPECT_FALSE(format.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, {1, 1}, {}, {}));
    EXPECT_FALSE(format.CreateSaveOptions(ColorSpaceRGB, TypeU8, {1, 1}, {}, {}));
}

// The kept linear ProPhoto plane against the kit's reference on the patch interiors, and the
// finished plane: 16-bit RGBA, opaque, greys grey.
TEST(Rw2FormatTest, FullLoadsMatchTheReference)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        QByteArray model;
        std::array<uint32_t, 4> crop;    // top, left, right, bottom the reader must apply
        std::array<uint32_t, 2> borders; // the file's top and left border tags
        std::optional<unsigned> param;
        unsigned rowsPerStrip;
    };
    const Case cases[] = {
        {"0x0608CA2D: margins and matrices", modelWithKey(0x0608CA2D), {0, 3, 15, 3}, {7, 7}, {}, 16},
        {"0x31A97B11: margins and shared matrices", modelWithKey(0x31A97B11), {0, 0, 208, 0}, {1, 1}, 2, 0},
        {"0xB23968EB: matrix key, own margins", modelWithKey(0xB23968EB), {2, 5, 3, 1}, {2, 5}, {}, 0},
        {"an unlisted model", "KIT-G1", {1, 4, 2, 3}, {1, 4}, 2, 10},
    };
    const FileFormatManager manager;
    FileFormatBase* rw2 = formatOf(manager, "rw2");
    ASSERT_NE(rw2, nullptr);
    rw2->options |= 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot s = shotOf(c.model, c.crop, c.borders);
        s.file.compressionParam = c.param;
        s.file.rowsPerStrip = c.rowsPerStrip;
        QByteArray bytes = writeRw2(s.file);
        const CameraSensor::Matrix toPcs = cameraToPcsOf(bytes);
        shared_ptr<MetaData> meta;
        ASSERT_NO_FATAL_FAILURE(expectReferenceLoad(manager, bytes, "rw2", s.scene, kCamera, kQuant, toPcs, 12, 4, meta));
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RW2");
        EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));
    }
    rw2->options &= ~1;
}

// Orientations 6 and 8 turn the plane; the metadata-only load writes the size as shown, the
// linear-data load the sensor's, unturned.
TEST(Rw2FormatTest, OrientationAndTheSizesWritten)
{
    CoreApp app;
    const FileFormatManager manager;
    for (unsigned orientation : {6u, 8u}) {
        SCOPED_TRACE(orientation);
        Shot s = shotOf("KIT-G1", {0, 0, 0, 0}, {0, 0});
        s.file.orientation = orientation;
        QByteArray bytes = writeRw2(s.file);
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(&device, "rw2", plane, meta, nullptr, nullptr));
        EXPECT_EQ(plane.size().width, s.scene.height);
        EXPECT_EQ(plane.size().height, s.scene.width);
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), s.scene.width);
        EXPECT_FALSE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("rawData"));

        FileFormatRw2 format;
        shared_ptr<MetaData> info(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&device, info));
        EXPECT_EQ(info->GetSection("/STD")->GetValue("Width").toInt(), s.scene.height);
        EXPECT_EQ(info->GetSection("/STD")->GetValue("Height").toInt(), s.scene.width);
        EXPECT_EQ(info->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RW2");
        EXPECT_FALSE(info->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));

        PixelPlane raw;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> rawMeta(new MetaData);
        ASSERT_TRUE(format.LoadRawData(&device, raw, profile, rawMeta, nullptr));
        EXPECT_FALSE(profile);
        EXPECT_EQ(raw.size().width, s.scene.width);
        EXPECT_EQ(rawMeta->GetSection("/STD")->GetValue("Width").toInt(), s.scene.width);
        EXPECT_EQ(rawMeta->GetSection("/STD")->GetValue("Height").toInt(), s.scene.height);
        EXPECT_TRUE(rawMeta->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));
        // Site (1, 0) of the RGGB mosaic is green only, at its linear value.
        const std::vector<float> linear = rgbFloat(raw);
        EXPECT_NEAR(linear[3 + 1], kQuant.linear(s.mosaic.samples[1], 1), 1e-6);
        EXPECT_EQ(linear[3 + 0], 0.0f);
        EXPECT_EQ(linear[3 + 2], 0.0f);
    }
}

TEST(Rw2FormatTest, Previews)
{
    CoreApp app;
    QTemporaryDir dir;
    const QString pnm = dir.filePath("p.pnm"), jpg = dir.filePath("p.jpg");
    Nurvo::Test::writeAll(pnm, Nurvo::Test::Jpeg::pnmBytes(Nurvo::Test::Jpeg::photoLike(1920, 1080, 3)));
    ASSERT_TRUE(Nurvo::Test::runTool("cjpeg", {"-quality", "80", "-outfile", jpg, pnm}));
    const QByteArray jpeg = Nurvo::Test::readAll(jpg);
    struct Case
    {
        const char* name;
        QByteArray embedded;
        unsigned side;
        unsigned orientation;
        QSize plane;
        QList<QSize> sizes;
    };
    const Case cases[] = {
        {"side 160 at 1/8", jpeg, 160, 1, {240, 135}, {{1920, 1080}}},
        {"side 512 at 1/2", jpeg, 512, 1, {960, 540}, {{1920, 1080}}},
        {"side 2000 at 1/1", jpeg, 2000, 1, {1920, 1080}, {{1920, 1080}}},
        {"orientation 6", jpeg, 160, 6, {135, 240}, {{1920, 1080}}},
        {"not a JPEG", QByteArray("\xFF\xD8\xFF\xE0 broken", 11), 160, 1, {160, 120}, {{160, 120}}},
        {"no JPEG", QByteArray(), 160, 1, {160, 120}, {{160, 120}}},
        {"no JPEG, orientation 8", QByteArray(), 160, 8, {120, 160}, {{160, 120}}},
        // Without a usable JPEG the raw preview is developed at the size asked for, not at half
        // the frame: every fourth or second cell.
        {"not a JPEG, side 40", QByteArray("\xFF\xD8\xFF\xE0 broken", 11), 40, 1, {40, 30}, {{160, 120}}},
        {"no JPEG, side 50, orientation 6", QByteArray(), 50, 6, {60, 80}, {{160, 120}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2File f = randomRw2(320, 240);
        f.jpeg = c.embedded;
        f.orientation = c.orientation;
        OpenedRw2 o(writeRw2(f));
        ASSERT_TRUE(o.read);
        PixelPlane plane;
        ASSERT_TRUE(o.rw2->LoadThumbnail(o.root, plane, c.side, nullptr));
        EXPECT_EQ(QSize(plane.size().width, plane.size().height), c.plane);
        EXPECT_EQ(o.rw2->GetSizesOfImages(o.root), c.sizes);

        FileFormatRw2 format;
        QBuffer device(&o.data);
        QImage thumbnail;
        EXPECT_TRUE(format.LoadThumbnail(&device, thumbnail, c.side, nullptr));
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), std::min(int(c.side), std::max(c.plane.width(), c.plane.height())));
        EXPECT_EQ(format.GetThumbnailSizes(&device), c.sizes);
    }

    // The full load's preview of a file without a JPEG: 160 pixels from the half-size read.
    Rw2File f = randomRw2(640, 480);
    QByteArray bytes = writeRw2(f);
    QBuffer device(&bytes);
    const FileFormatManager manager;
    PixelPlane plane;
    shared_ptr<MetaData> meta(new MetaData);
    QImage thumbnail;
    ASSERT_TRUE(manager.LoadPlane(&device, "rw2", plane, meta, &thumbnail, nullptr));
    EXPECT_EQ(thumbnail.size(), QSize(160, 120));
}

// The shares of a load: the rows fill the first 0.44, the development the rest of 1.00, all
// inside the caller's current step.
TEST(Rw2FormatTest, ProgressShares)
{
    CoreApp app;
    const FileFormatRw2 format;
    QByteArray bytes = writeRw2(randomRw2(64, 48));
    for (double callerShare : {1.0, 0.5}) {
        SCOPED_TRACE(callerShare);
        QBuffer device(&bytes);
        Nurvo::Test::RecordingProgress progress;
        progress.setComplexity(callerShare);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, nullptr, &progress));
        const auto& steps = progress.steps;
        // The rows come first, in a task of their own inside the load's, one step a row.
        std::size_t rows = 0;
        while (rows < steps.size() && steps[rows].depth == 2 && steps[rows].span == 1.0)
            ++rows;
        ASSERT_EQ(rows, 48u);
        EXPECT_NEAR(steps[rows - 1].value, callerShare * 0.44, 1e-9);
        int backwards = 0;
        for (std::size_t i = 1; i < steps.size(); ++i)
            backwards += steps[i].value < steps[i - 1].value;
        EXPECT_EQ(backwards, 0);
        EXPECT_NEAR(progress.value(), callerShare, 1e-9);
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
}

// A caller's profile survives the load and an empty one becomes the registry's RGB profile; a
// cancelled load fails with the cancel's text and leaves the caller's bar balanced.
TEST(Rw2FormatTest, ProfileAndCancel)
{
    CoreApp app;
    const FileFormatRw2 format;
    QByteArray bytes = writeRw2(randomRw2());
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, nullptr, nullptr));
        EXPECT_TRUE(profile);
        EXPECT_EQ(profile.get(), StandardProfile(ColorSpaceRGB).get());
    }
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        FileFormatBase::ProfilePtr mine = StandardProfile(ColorSpaceGray);
        FileFormatBase::ProfilePtr profile = mine;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, nullptr, nullptr));
        EXPECT_EQ(profile.get(), mine.get());
    }
    QBuffer device(&bytes);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    ProgressData progress;
    progress.cancel();
    EXPECT_FALSE(format.LoadPlane(&device, plane, profile, meta, nullptr, &progress));
    EXPECT_EQ(format.lastError, "Canceled by user");
    EXPECT_EQ(progress.isolationDepth(), 0);
}

// A file without BitsPerSample has a white level of 0: refused as damaged, not divided by.
TEST(Rw2FormatTest, NoBitsPerSampleIsRefused)
{
    CoreApp app;
    Rw2File f = randomRw2();
    f.bitsPerSample.reset();
    QByteArray bytes = writeRw2(f);
    const FileFormatManager manager;
    QBuffer device(&bytes);
    PixelPlane plane;
    shared_ptr<MetaData> meta(new MetaData);
    EXPECT_FALSE(manager.LoadPlane(&device, "rw2", plane, meta, nullptr, nullptr));
    EXPECT_EQ(manager.LastError(), "Damaged file!");
    const FileFormatRw2 format;
    PixelPlane raw;
    FileFormatBase::ProfilePtr profile;
    EXPECT_FALSE(format.LoadRawData(&device, raw, profile, meta, nullptr));
    EXPECT_EQ(format.lastError, "Damaged file!");
}

}  // namespace Rw2FormatTestFile
} // namespace
