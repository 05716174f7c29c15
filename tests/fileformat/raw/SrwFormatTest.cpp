// The SRW format through the format manager: detection, full loads against the kit's reference
// development, the lighter entry points, the embedded previews and the load's failures.
#include "RawFormatTestSupport.h"
#include "RawLoadCheck.h"
#include "SrwTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/raw/srw/FileFormatSRW.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace RawKit;
using namespace Nurvo;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;

namespace {
namespace SrwFormatTestFile {

// Loads SRW files that the kit builds in memory, both through FileFormatManager and through a
// FileFormatSRW used directly. shotOf turns a patch scene into a mosaic, sets it inside a model's
// margins and returns an SrwFile, which writeSrw makes into bytes; the Shot keeps the scene and
// mosaic, so loaded pixels can be compared with what went in. cameraToPcsOf takes the same bytes
// through the reader's own steps for the matrix the reference development needs. Results come back
// in planes, metadata sections and error texts. A QBuffer points at its byte array, so the array
// has to outlive it.
const MatrixDynamic<double> kCamera = greyTrueCamera();
const Quantisation kQuant{{128, 128, 128}, 4095, 12}; // the reader divides by 2^bits - 1

struct Shot
{
    Scene scene;
    Mosaic mosaic;
    SrwFile file;
};

// The patch scene's mosaic inside the model's margins (the top one as the reader raises it),
// the margins at black. One patch is black, so that every colour's 1/256 point, the black
// level the reader estimates, is the kit's black.
Shot shotOf(const QByteArray& model, uint32_t top, uint32_t left, uint32_t right, uint32_t bottom,
            unsigned compression = 32769, bool rowTable = false)
{
    Shot s;
    // Twelve patches, the seventh of them black. If they share the area equally, black covers 1/12
    // of the samples, about 8 percent, well past the 1/256 point on which the estimate rests.
    s.scene = patchScene({greyXYZ(0.05), greyXYZ(0.2), greyXYZ(0.5), {0.3, 0.2, 0.1}, {0.1, 0.25, 0.3},
                          {0.25, 0.15, 0.3}, {0, 0, 0}, greyXYZ(0.35), {0.2, 0.3, 0.15}, greyXYZ(0.7), {0.15, 0.1, 0.3},
                          {0.35, 0.3, 0.2}},
                         4, 16);
    s.mosaic = mosaicOf(s.scene, kCamera, Layout::BayerGRBG, kQuant);
    s.file.compression = compression;
    s.file.rowTable = rowTable;
    s.file.width = uint32_t(s.scene.width) + left + right;
    s.file.height = uint32_t(s.scene.height) + top + bottom;
    s.file.samples.assign(std::size_t(s.file.width) * s.file.height, 128);
    // With top 4 and left 46, mosaic sample (0, 0) lands at index 4 * width + 46. The tops and
    // lefts passed in are even, so each sample keeps its place in the 2 x 2 pattern; an odd one
    // would shift the colours.
    for (int y = 0; y < s.mosaic.height; ++y)
        for (int x = 0; x < s.mosaic.width; ++x)
            s.file.samples[std::size_t(y + int(top)) * s.file.width + std::size_t(x) + left] =
                s.mosaic.samples[std::size_t(y) * std::size_t(s.mosaic.width) + std::size_t(x)];
    // The reader picks its margins by model, so the margins passed in have to be those the model
    // gives, or the crop no longer ends up on the scene.
    s.file.model = model;
    return s;
}

// cameraToPcs as the reader's calibration makes it for the file.
CameraSensor::Matrix cameraToPcsOf(const QByteArray& bytes)
{
    OpenedSrw o(bytes);
    PixelPlane plane;
    o.srw->SetCodec();
    // ReadMetaData puts RowTable in place of the directory's code when it takes the row table, so
    // the choice rests on the reader's field and not on the code the file was written with.
    if (o.srw->compression == SrwFileStruct::RowTable)
        o.srw->ReadImage2(plane, nullptr);
    else
        o.srw->ReadImage(plane, nullptr);
    o.srw->SetMatrix();
    o.srw->PreTransform();
    return o.srw->cameraToPcs;
}

// Gives the value as text whatever its stored type, so callers compare it with QString::number of
// a size. It uses the section as found: call it after a successful load.
QString stdValue(const shared_ptr<MetaData>& meta, const char* name)
{
    return meta->GetSection("/STD")->GetValue(name).toString();
}

// Tries CanLoadFile on altered or shortened kit files, then the calls that write, then the
// manager's route to the reader. The cases show that the make is matched by its start and by case:
// SAMSUNG TECHWIN passes, Samsung does not. The make alone is not enough; the EXIF and the maker
// note must be there too.
TEST(SrwFormatTest, Detection)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        std::function<void(SrwFile&)> change;
        int keep; // bytes kept; -1: all
        bool accepted;
    };
    const Case cases[] = {
        {"a kit file", [](SrwFile&) {}, -1, true},
        {"big-endian", [](SrwFile& f) { f.littleEndian = false; }, -1, true},
        {"a longer make", [](SrwFile& f) { f.make = "SAMSUNG TECHWIN"; }, -1, true},
        {"make SAMSUNG without maker note", [](SrwFile& f) { f.makerNote = false; }, -1, false},
        {"make SAMSUNG without EXIF", [](SrwFile& f) { f.exif = false; }, -1, false},
        {"a maker note with another make", [](SrwFile& f) { f.make = "PENTAX"; }, -1, false},
        {"make Samsung", [](SrwFile& f) { f.make = "Samsung"; }, -1, false},
        {"shorter than its IFD0 offset", [](SrwFile&) {}, 7, false},
        {"ends inside IFD0", [](SrwFile&) {}, 40, false},
    };
    const FileFormatSRW format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw();
        c.change(f);
        QByteArray bytes = writeSrw(f);
        if (c.keep >= 0)
            bytes.truncate(c.keep);
        QBuffer device(&bytes);
        // One format object serves all the cases, so the old text is cleared to tie the comparison
        // to this call. The object is const, which works because lastError can be written through
        // a const object.
        format.lastError.clear();
        EXPECT_EQ(format.CanLoadFile(&device), c.accepted);
        EXPECT_EQ(format.lastError, c.accepted ? QString() : QString("Bad File Format"));
    }
    QFile missing(QDir::temp().filePath("no-such-dir-for-srw/none.srw"));
    EXPECT_FALSE(format.CanLoadFile(&missing));
    EXPECT_EQ(format.lastError, "Can not open file");
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_FALSE(format.Save({}, nullptr));
    EXPECT_EQ(int(format.BaseCaps()), 0);
    EXPECT_EQ(format.FormatId(), 17);
    EXPECT_FALSE(format.CreateSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}));
    EXPECT_FALSE(format.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}));

    // The manager hands the file to the SRW reader.
    const FileFormatManager manager;
    QByteArray bytes = writeSrw(randomSrw());
    QBuffer device(&bytes);
    PixelPlane plane;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(&device, "srw", plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "SRW");
}

// The kept linear ProPhoto plane against the kit's reference on the patch interiors, and the
// finished plane: 16-bit RGBA, opaque, greys grey.
TEST(SrwFormatTest, FullLoadsMatchTheReference)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        QByteArray model;
        uint32_t top, left, right, bottom; // the raised top
        unsigned compression;
        bool rowTable;
    };
    // The reader forces 32771 for the second model whatever the directory says, so its file has to
    // be coded that way or the samples would be decoded wrongly. The margins match each model's,
    // which leaves exactly the scene after the crop.
    const Case cases[] = {
        {"crop and matrix tables", modelWithKey(0x867964A6, "SAMSUNG"), 2, 0, 10, 18, 32769, false},
        {"crop table forcing 32771, default matrix", modelWithKey(0x199032BE, "SAMSUNG"), 4, 46, 58, 24, 32771, false},
        {"crop and matrix tables, row table", modelWithKey(0x0B259D50, "SAMSUNG"), 2, 0, 0, 18, 32770, true},
        {"unknown model, Huffman", "SAMSUNG KIT-1", 2, 0, 0, 0, 32772, false},
    };
    const FileFormatManager manager;
    FileFormatBase* srw = formatOf(manager, "srw");
    ASSERT_NE(srw, nullptr);
    // This bit makes a load keep its raw data in the metadata. It is set on the manager's own
    // format object, so it holds for each load in the loop.
    srw->options |= 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot s = shotOf(c.model, c.top, c.left, c.right, c.bottom, c.compression, c.rowTable);
        QByteArray bytes = writeSrw(s.file);
        // The reference uses the reader's own matrix, so this test judges the development; the
        // matrix values are checked in SrwMetadataTest.
        const CameraSensor::Matrix toPcs = cameraToPcsOf(bytes);
        shared_ptr<MetaData> meta;
        // A fatal failure inside the helper ends only the helper. The wrapper ends this test too,
        // before the lines below use a meta that may still be null.
        ASSERT_NO_FATAL_FAILURE(expectReferenceLoad(manager, bytes, "srw", s.scene, kCamera, kQuant, toPcs, 16, 5, meta));
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "SRW");
        EXPECT_EQ(meta->GetSection("/TMP/FILTER_Raw")->GetValue("Make").toString(), "SAMSUNG");
    }
    srw->options &= ~1;
}

// Orientations 6 and 8 turn the plane; the load's "STD" takes the turned size from the plane
// and the metadata-only load writes the same; without the option bit no raw data are kept.
TEST(SrwFormatTest, OrientationAndTheSizesWritten)
{
    CoreApp app;
    const FileFormatManager manager;
    const FileFormatSRW format;
    for (unsigned orientation : {1u, 6u, 8u}) {
        SCOPED_TRACE(orientation);
        Shot s = shotOf("SAMSUNG KIT-1", 2, 0, 0, 0);
        s.file.orientation = orientation;
        QByteArray bytes = writeSrw(s.file);
        // Holds only for this list: 6 and 8 are quarter turns, which swap the sides, while a half
        // turn such as 3 would keep them.
        const bool turned = orientation != 1;
        const QString w = QString::number(turned ? s.scene.height : s.scene.width);
        const QString h = QString::number(turned ? s.scene.width : s.scene.height);
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(&device, "srw", plane, meta, nullptr, nullptr));
        EXPECT_EQ(QString::number(plane.size().width), w);
        EXPECT_EQ(QString::number(plane.size().height), h);
        EXPECT_EQ(stdValue(meta, "Width"), w);
        EXPECT_EQ(stdValue(meta, "Height"), h);
        EXPECT_FALSE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("rawData"));

        shared_ptr<MetaData> info(new MetaData);
        QBuffer again(&bytes);
        ASSERT_TRUE(format.LoadMetaInfo(&again, info));
        EXPECT_EQ(stdValue(info, "Width"), w);
        EXPECT_EQ(stdValue(info, "Height"), h);
        EXPECT_EQ(info->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "SRW");
    }
}

// The thumbnail comes from "IFD1/SubIFD2" when it is large enough, else from "SubIFD0"
// whatever its size; the size list names "SubIFD0" first.
TEST(SrwFormatTest, Previews)
{
    CoreApp app;
    const QByteArray large = jpegOf(1024, 768, Qt::blue), small = jpegOf(96, 64, Qt::red),
                     tiny = jpegOf(40, 30, Qt::green);
    struct Case
    {
        const char* name;
        QByteArray sub0, sub2;
        unsigned side;
        unsigned orientation;
        QSize plane;
        QList<QSize> sizes;
    };
    // The plane is the smallest of the full, 1/2, 1/4 and 1/8 sizes whose long side still reaches
    // `side`: for 160, 1024 / 8 = 128 is too small, so 1024 / 4 = 256 is taken; for 512 the half
    // size fits exactly. The turned case swaps the plane's sides, but the size list stays as
    // stored. A JPEG that cannot be read is left out of that list.
    const Case cases[] = {
        {"1024 x 768 at 1/4 for 160", small, large, 160, 1, {256, 192}, {{96, 64}, {1024, 768}}},
        {"1024 x 768 at 1/2 for 512", small, large, 512, 1, {512, 384}, {{96, 64}, {1024, 768}}},
        {"too small: SubIFD0 whatever its size", tiny, small, 160, 1, {40, 30}, {{40, 30}, {96, 64}}},
        {"damaged SubIFD2", small, QByteArray("\xFF\xD8\xFF\xE0 broken", 11), 160, 1, {96, 64}, {{96, 64}}},
        {"only SubIFD2", QByteArray(), large, 100, 1, {128, 96}, {{1024, 768}}},
        {"turned", small, large, 160, 6, {192, 256}, {{96, 64}, {1024, 768}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SrwFile f = randomSrw();
        f.jpeg0 = c.sub0;
        f.jpeg2 = c.sub2;
        f.orientation = c.orientation;
        OpenedSrw o(writeSrw(f));
        ASSERT_TRUE(o.read);
        PixelPlane plane;
        ASSERT_TRUE(o.srw->LoadThumbnail(o.root, plane, c.side, nullptr));
        EXPECT_EQ(QSize(plane.size().width, plane.size().height), c.plane);
        EXPECT_EQ(o.srw->GetSizesOfImages(o.root), c.sizes);

        const FileFormatSRW format;
        QBuffer device(&o.data);
        QImage thumbnail;
        EXPECT_TRUE(format.LoadThumbnail(&device, thumbnail, c.side, nullptr));
        // The picture is scaled down to `side` but not enlarged: a 256 x 192 plane gives 160 for
        // 160, a 40 x 30 plane stays at 40.
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), int(std::min<unsigned>(c.side, std::max(c.plane.width(), c.plane.height()))));
        EXPECT_EQ(format.GetThumbnailSizes(&device), c.sizes);
    }
    SrwFile none = randomSrw();
    QByteArray bytes = writeSrw(none);
    QBuffer device(&bytes);
    const FileFormatSRW format;
    QImage thumbnail;
    EXPECT_FALSE(format.LoadThumbnail(&device, thumbnail, 160, nullptr));
    EXPECT_TRUE(format.GetThumbnailSizes(&device).isEmpty());
}

// The load's own failures: a coding without a codec fails only the pixel loads; a cancel ends
// with its text and a balanced bar; a profile given is kept and a thumbnail made on the way.
TEST(SrwFormatTest, LoadOutcomes)
{
    CoreApp app;
    const FileFormatManager manager;
    const FileFormatSRW format;
    {
        SrwFile f = randomSrw(34892);
        QByteArray bytes = writeSrw(f);
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_FALSE(manager.LoadPlane(&device, "srw", plane, meta, nullptr, nullptr));
        EXPECT_EQ(manager.LastError(), "Unsupported compression: 34892");
        PixelPlane raw;
        FileFormatBase::ProfilePtr profile;
        EXPECT_FALSE(format.LoadRawData(&device, raw, profile, meta, nullptr));
        EXPECT_EQ(format.lastError, "Unsupported compression: 34892");
        // Tags and sizes need no decoding, so this call and GetImageInfo succeed on the device
        // that the failed loads have just used.
        EXPECT_TRUE(format.LoadMetaInfo(&device, meta));
        ImageInfoStruct info;
        EXPECT_TRUE(format.GetImageInfo(&device, info));
    }
    Shot s = shotOf("SAMSUNG KIT-1", 2, 0, 0, 0);
    s.file.jpeg0 = jpegOf(320, 240, Qt::red);
    QByteArray bytes = writeSrw(s.file);
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ProgressData progress;
        // Cancelled before the load starts, so the outcome does not depend on timing.
        progress.cancel();
        EXPECT_FALSE(manager.LoadPlane(&device, "srw", plane, meta, nullptr, &progress));
        EXPECT_EQ(manager.LastError(), "Canceled by user");
        // A depth of 0 means each isolation the load entered was left again, on the early exit
        // too.
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        const SmartPtr<CMM::cProfile> given = CMM::cProfile::Create_sRGB();
        FileFormatBase::ProfilePtr profile = given;
        shared_ptr<MetaData> meta(new MetaData);
        QImage thumbnail;
        ProgressData progress;
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, &thumbnail, &progress));
        // Compares addresses: the profile handed in has to be the same object afterwards, not an
        // equal one.
        EXPECT_EQ(profile.get(), given.get());
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), int(RawThumbnailSize));
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
    // The linear data: the mosaic, linearised, with the development record.
    QBuffer device(&bytes);
    PixelPlane raw;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(format.LoadRawData(&device, raw, profile, meta, nullptr));
    EXPECT_FALSE(profile);
    ASSERT_EQ(raw.size().width, s.scene.width);
    const std::vector<float> linear = rgbFloat(raw);
    // Site (0, 0) of the GRBG mosaic is green only, at its linear value.
    EXPECT_NEAR(linear[1], kQuant.linear(s.mosaic.samples[0], 1), 1e-6);
    // Exactly zero: the two colours this site does not sample are left empty, not interpolated.
    EXPECT_EQ(linear[0], 0.0f);
    EXPECT_EQ(linear[2], 0.0f);
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "SRW");
    EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));
}

}  // namespace SrwFormatTestFile
} // namespace
