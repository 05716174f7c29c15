// The PEF format through the format manager: detection, full loads against the kit's
// reference development, the metadata-only load and the embedded previews.
#include "PefTestSupport.h"
#include "RawFormatTestSupport.h"
#include "RawLoadCheck.h"

#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/jpeg/JpegTestSupport.h"
#include "fileformat/raw/pef/FileFormatPef.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace RawKit;
using namespace Nurvo;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;

namespace {
namespace PefFormatTestFile {

const MatrixDynamic<double> kCamera = greyTrueCamera();
// The black of 128 has to agree with the margin fill and the black levels that shotOf puts into
// the file, or the reference and the reader would linearise differently.
const Quantisation kQuant{{128, 128, 128}, 4095, 12}; // the reader divides by 2^bits - 1

// Keeps the file together with the scene and mosaic it was made from, so a test can compare a load
// with its source. The mosaic is without margins; the samples in the file include them.
struct Shot
{
    Scene scene;
    Mosaic mosaic;
    PefFile file;
};

// The patch scene's mosaic inside the margins of the model, the margins at black.
Shot shotOf(std::optional<uint32_t> modelId, uint32_t top, uint32_t left, uint32_t right, uint32_t bottom)
{
    // The reader is not told the margins: the file gets only the enlarged size and the model id,
    // so the caller has to pass margins that belong to that id. An id without a crop needs four
    // zeros.
    Shot s;
    // Four of the eight patches are grey at different levels and four are coloured, so errors in
    // neutral balance and in colour both have somewhere to show.
    s.scene = patchScene({greyXYZ(0.05), greyXYZ(0.2), greyXYZ(0.5), {0.3, 0.2, 0.1}, {0.1, 0.25, 0.3},
                          {0.25, 0.15, 0.3}, greyXYZ(0.35), {0.2, 0.3, 0.15}},
                         4, 12);
    s.mosaic = mosaicOf(s.scene, kCamera, Layout::BayerRGGB, kQuant);
    s.file.width = uint32_t(s.scene.width) + left + right;
    s.file.height = uint32_t(s.scene.height) + top + bottom;
    s.file.samples.assign(std::size_t(s.file.width) * s.file.height, 128);
    // Mosaic site (0, 0) lands at column left and row top, for example column 52 and row 28. Both
    // margins have to be even, since an odd one would shift the RGGB pattern against the file's
    // colour pattern.
    for (int y = 0; y < s.mosaic.height; ++y)
        for (int x = 0; x < s.mosaic.width; ++x)
            s.file.samples[std::size_t(y + int(top)) * s.file.width + std::size_t(x) + left] =
                s.mosaic.samples[std::size_t(y) * std::size_t(s.mosaic.width) + std::size_t(x)];
    s.file.modelId = modelId;
    s.file.black = {128, 128, 128};
    return s;
}

// cameraToPcs as the reader's calibration makes it for the file.
CameraSensor::Matrix cameraToPcsOf(const QByteArray& bytes)
{
    // The steps depend on each other: the codec is chosen before the image is read, and the colour
    // matrices are set before PreTransform, after which cameraToPcs is taken. The plane is only
    // needed to get there and is dropped.
    OpenedPef o(bytes);
    PixelPlane plane;
    o.pef->SetCodec();
    o.pef->ReadImage(plane, nullptr);
    o.pef->SetMatrix();
    o.pef->PreTransform();
    return o.pef->cameraToPcs;
}

TEST(PefFormatTest, Detection)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        // Applied to a fresh kit file before it is written, so each case differs from an accepted
        // file in what its name says.
        std::function<void(PefFile&)> change;
        int keep; // bytes kept; -1: all
        bool accepted;
    };
    // The refused cases with all bytes kept show that a sound directory is not enough: make,
    // model, EXIF directory and maker note count too. The cut at 40 bytes leaves the header, the
    // entry count and two and a half entries of 12 bytes, as 8 + 2 + 30 = 40.
    const Case cases[] = {
        {"a kit file", [](PefFile&) {}, -1, true},
        {"big-endian, form B", [](PefFile& f) { f.littleEndian = false; f.note = PentaxNote::Pentax; }, -1, true},
        {"directory in reverse order", [](PefFile& f) { f.reverseEntries = true; }, -1, true},
        {"make PENTAX, another model", [](PefFile& f) { f.make = "PENTAX"; f.model = "K-1 by Pentax"; }, -1, false},
        {"no EXIF directory", [](PefFile& f) { f.exif = false; }, -1, false},
        {"no maker note", [](PefFile& f) { f.note = PentaxNote::None; }, -1, false},
        {"ends inside IFD0", [](PefFile&) {}, 40, false},
    };
    const FileFormatPef format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PefFile f = randomPef();
        c.change(f);
        QByteArray bytes = writePef(f);
        // The cut is made on the finished bytes, so the offsets and counts in front of it still
        // describe the whole file.
        if (c.keep >= 0)
            bytes.truncate(c.keep);
        QBuffer device(&bytes);
        // One format object serves all cases, so the text of an earlier refusal has to go before
        // an accepted file can be seen to leave none.
        format.lastError.clear();
        EXPECT_EQ(format.CanLoadFile(&device), c.accepted);
        EXPECT_EQ(format.lastError, c.accepted ? QString() : QString("Bad File Format"));
    }
    // The directory in this path is not expected to exist, so opening the device fails. That has
    // to give its own text, not the one for a bad format.
    QFile missing(QDir::temp().filePath("no-such-dir-for-pef/none.pef"));
    EXPECT_FALSE(format.CanLoadFile(&missing));
    EXPECT_EQ(format.lastError, "Can not open file");
    // The format only reads: saving fails and it reports no base capabilities.
    EXPECT_FALSE(format.Save({}, nullptr));
    EXPECT_EQ(int(format.BaseCaps()), 0);
}

// The kept linear ProPhoto plane against the kit's reference on the patch interiors, and the
// finished plane: 16-bit RGBA, opaque, greys grey.
TEST(PefFormatTest, FullLoadsMatchTheReference)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        std::optional<uint32_t> modelId;
        uint32_t top, left, right, bottom;
    };
    // The margins have to be those the reader crops for each id, otherwise the loaded plane would
    // be shifted or sized differently from the scene. Only the first id has a crop.
    const Case cases[] = {
        {"crop and matrix tables", 78380, 28, 52, 28, 0},
        {"matrix table only", 76180, 0, 0, 0, 0},
        {"unknown model", 12345, 0, 0, 0, 0},
    };
    const FileFormatManager manager;
    FileFormatBase* pef = formatOf(manager, "pef");
    ASSERT_NE(pef, nullptr);
    // The flag is set on the format object found for the manager, because the loads below go
    // through the manager. It is taken back after the loop.
    pef->options |= 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot s = shotOf(c.modelId, c.top, c.left, c.right, c.bottom);
        QByteArray bytes = writePef(s.file);
        // The matrix comes from a second reading of the same bytes, so the reference shares the
        // reader's calibration. This test therefore judges the development and not the matrix
        // values, which the metadata tests compare with fixed numbers.
        const CameraSensor::Matrix toPcs = cameraToPcsOf(bytes);
        shared_ptr<MetaData> meta;
        // An assertion inside the helper would only leave the helper; the wrapper ends the test as
        // well, so that meta is not used after a failed load.
        ASSERT_NO_FATAL_FAILURE(expectReferenceLoad(manager, bytes, "pef", s.scene, kCamera, kQuant, toPcs, 12, 4, meta));
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "PEF");
    }
    pef->options &= ~1;
}

// Orientation 6 turns the plane; the load's "STD" keeps the sensor's crop size while the
// metadata-only load writes the size as shown.
TEST(PefFormatTest, OrientationAndTheSizesWritten)
{
    CoreApp app;
    const FileFormatManager manager;
    // With no margins the crop equals the scene, so the sizes below can be compared with the
    // scene's directly.
    Shot s = shotOf(12345, 0, 0, 0, 0);
    s.file.orientation = 6;
    QByteArray bytes = writePef(s.file);
    QBuffer device(&bytes);
    PixelPlane plane;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(&device, "pef", plane, meta, nullptr, nullptr));
    // The loaded plane has width and height exchanged, while the recorded width further down is
    // still the scene's own.
    EXPECT_EQ(plane.size().width, s.scene.height);
    EXPECT_EQ(plane.size().height, s.scene.width);
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), s.scene.width);
    EXPECT_FALSE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("rawData"));

    FileFormatPef format;
    shared_ptr<MetaData> info(new MetaData);
    // A new buffer starts closed and at position 0, whatever state the load left the first one in.
    QBuffer again(&bytes);
    ASSERT_TRUE(format.LoadMetaInfo(&again, info));
    EXPECT_EQ(info->GetSection("/STD")->GetValue("Width").toInt(), s.scene.height);
    EXPECT_EQ(info->GetSection("/STD")->GetValue("Height").toInt(), s.scene.width);
}

TEST(PefFormatTest, Previews)
{
    CoreApp app;
    QTemporaryDir dir;
    // Encodes a test picture with the external cjpeg. The width is part of the file names, so the
    // two sizes do not overwrite each other. The check is an EXPECT because an ASSERT returns
    // without a value, which a lambda returning bytes does not allow.
    const auto jpegOf = [&](int w, int h) {
        const QString pnm = dir.filePath(QStringLiteral("p%1.pnm").arg(w)), jpg = dir.filePath(QStringLiteral("p%1.jpg").arg(w));
        Nurvo::Test::writeAll(pnm, Nurvo::Test::Jpeg::pnmBytes(Nurvo::Test::Jpeg::photoLike(w, h, 3)));
        EXPECT_TRUE(Nurvo::Test::runTool("cjpeg", {"-quality", "80", "-outfile", jpg, pnm}));
        return Nurvo::Test::readAll(jpg);
    };
    const QByteArray small = jpegOf(160, 120), large = jpegOf(3008, 2000);
    struct Case
    {
        const char* name;
        QByteArray ifd1;
        // side is the size asked for, plane the size the reader decodes to, and sizes the list of
        // previews the file offers.
        unsigned side;
        unsigned orientation;
        QSize plane;
        QList<QSize> sizes;
    };
    // The decoder takes the strongest reduction that still reaches the side asked for. For 512,
    // 3008 / 8 = 376 is too small and 3008 / 4 = 752 will do; for 160, with IFD1 damaged, 376 is
    // enough. A damaged preview also drops out of the list. Orientation 6 turns the plane, but the
    // list keeps the stored sizes.
    const Case cases[] = {
        {"side 160 from IFD1", small, 160, 1, {160, 120}, {{3008, 2000}, {160, 120}}},
        {"side 512 from IFD2 at 1/4", small, 512, 1, {752, 500}, {{3008, 2000}, {160, 120}}},
        {"damaged IFD1", QByteArray("\xFF\xD8\xFF\xE0 broken", 11), 160, 1, {376, 250}, {{3008, 2000}}},
        {"orientation 6", small, 160, 6, {120, 160}, {{3008, 2000}, {160, 120}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PefFile f = randomPef();
        f.jpeg1 = c.ifd1;
        f.jpeg2 = large;
        f.orientation = c.orientation;
        OpenedPef o(writePef(f));
        ASSERT_TRUE(o.read);
        PixelPlane plane;
        // This is the reader's own step, which returns the preview as decoded, so the longer side
        // may exceed c.side.
        ASSERT_TRUE(o.pef->LoadThumbnail(o.root, plane, c.side, nullptr));
        EXPECT_EQ(QSize(plane.size().width, plane.size().height), c.plane);
        EXPECT_EQ(o.pef->GetSizesOfImages(o.root), c.sizes);

        FileFormatPef format;
        QBuffer device(&o.data);
        QImage thumbnail;
        EXPECT_TRUE(format.LoadThumbnail(&device, thumbnail, c.side, nullptr));
        // The format's step brings the picture to the exact side: a 752-wide plane ends at 512 and
        // a 376-wide one at 160.
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), int(c.side));
        EXPECT_EQ(format.GetThumbnailSizes(&device), c.sizes);
    }
}

// A cancelled load fails with the cancel's text and leaves the caller's bar balanced; the
// linear-data read gives the mosaic, linearised, with the development record.
TEST(PefFormatTest, CancelAndLinearData)
{
    CoreApp app;
    const FileFormatManager manager;
    Shot s = shotOf(12345, 0, 0, 0, 0);
    QByteArray bytes = writePef(s.file);
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ProgressData progress;
        // Cancelled before the load starts, so the result does not depend on how fast the load
        // runs.
        progress.cancel();
        EXPECT_FALSE(manager.LoadPlane(&device, "pef", plane, meta, nullptr, &progress));
        EXPECT_EQ(manager.LastError(), "Canceled by user");
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
    FileFormatPef format;
    QBuffer device(&bytes);
    PixelPlane raw;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(format.LoadRawData(&device, raw, profile, meta, nullptr));
    // A fatal check, because the index below counts on pixel 1 lying in the first row of a plane
    // of the scene's width.
    ASSERT_EQ(raw.size().width, s.scene.width);
    const std::vector<float> linear = rgbFloat(raw);
    // Site (1, 0) of the RGGB mosaic is green only, at its linear value.
    const uint16_t sample = s.mosaic.samples[1];
    // The vector holds three floats a pixel, so pixel 1 starts at index 3 and its green is at 3 +
    // 1.
    EXPECT_NEAR(linear[3 + 1], kQuant.linear(sample, 1), 1e-6);
    // Exactly zero and not merely near it: the linear read leaves the colours a site did not
    // sample empty, with no value interpolated from its neighbours.
    EXPECT_EQ(linear[3 + 0], 0.0f);
    EXPECT_EQ(linear[3 + 2], 0.0f);
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "PEF");
    EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));
}

}  // namespace PefFormatTestFile
} // namespace
