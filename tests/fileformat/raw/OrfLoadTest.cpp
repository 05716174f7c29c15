// The ORF format object through its entry points and the format manager: detection, metadata,
// image information, thumbnails, raw data, the developed load and hostile files.
#include "OrfTestSupport.h"
#include "kit/RawReference.h"

#include "cmm/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/CameraSensor.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FileSaveOptionsBase.h"
#include "fileformat/FormatTypes.h"
#include "fileformat/raw/orf/FileFormatOrf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace OrfTest;
using namespace RawKit;
using namespace Nurvo::DataStorage;
using Nurvo::Document::MetaData;
using Nurvo::Document::MetaDataSection;
using Nurvo::Document::FileFormat::CameraSensor;
using Nurvo::Document::FileFormat::FileFormatManager;
using Nurvo::Document::FileFormat::FileFormatOrf;
using Nurvo::Document::FileFormat::ImageInfoStruct;
template <class T>
using Holder = Nurvo::Document::shared_ptr<T>;

namespace {

QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return out;
}

struct Device
{
    explicit Device(const QByteArray& bytes) : data(bytes), buffer(&data) { buffer.open(QIODevice::ReadOnly); }
    QByteArray data;
    QBuffer buffer;
};

TEST(OrfLoadTest, Detection)
{
    const QByteArray kit = orfFile(randomSpec(OrfCoding::Raw12Bit, 8, 4, 1));
    struct Case
    {
        QByteArray head;
        bool ok;
    };
    const Case cases[] = {
        {"IIRO", true}, {"MMOR", true}, {"IIRS", true}, {"MMSR", true},
        {QByteArray("II*\0", 4), false}, {"MM", false}, {"", false}, {"IIRX", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.constData());
        Device d(c.head.size() == 4 ? c.head + kit.mid(4) : c.head);
        const FileFormatOrf orf;
        EXPECT_EQ(orf.CanLoadFile(&d.buffer), c.ok);
        EXPECT_EQ(orf.lastError, c.ok ? QString() : QString("Bad File Format"));
    }
    const FileFormatOrf orf;
    QFile missing("/nonexistent/photo.orf");
    EXPECT_FALSE(orf.CanLoadFile(&missing));
    EXPECT_EQ(orf.lastError, "Can not open file");
    const FileFormatOrf fresh;
    EXPECT_FALSE(fresh.CanLoadFile(nullptr));
    EXPECT_TRUE(fresh.lastError.isEmpty());
    // A closed buffer is opened for reading.
    QByteArray data = kit;
    QBuffer closed(&data);
    EXPECT_TRUE(fresh.CanLoadFile(&closed));
}

TEST(OrfLoadTest, InformationAndThumbnailSizes)
{
    struct Case
    {
        const char* what;
        uint16_t orientation;
        QByteArray thumbnail;
        QList<QSize> sizes;
        int infoWidth, infoHeight;
    };
    const QByteArray jpeg = jpegOf(40, 30);
    const Case cases[] = {
        {"upright with a JPEG", 1, jpeg, {QSize(10, 6), QSize(40, 30)}, 20, 12},
        {"orientation 6", 6, jpeg, {QSize(6, 10), QSize(40, 30)}, 12, 20},
        {"orientation 8, no JPEG", 8, {}, {QSize(6, 10)}, 12, 20},
        {"an unreadable JPEG", 1, "not a JPEG at all", {QSize(10, 6)}, 20, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfSpec s = randomSpec(OrfCoding::Raw12Bit, 20, 12, 2);
        s.orientation = c.orientation;
        s.thumbnail = c.thumbnail;
        const FileFormatOrf orf;
        Device d(orfFile(s));
        EXPECT_EQ(orf.GetThumbnailSizes(&d.buffer), c.sizes);
        ImageInfoStruct info;
        EXPECT_TRUE(orf.GetImageInfo(&d.buffer, info));
        EXPECT_EQ(info.width, c.infoWidth);
        EXPECT_EQ(info.height, c.infoHeight);
        EXPECT_EQ(info.bitsPerSample, 12);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.colorSpace, int(ColorSpaceRGB));
        EXPECT_TRUE(orf.lastError.isEmpty());

        Holder<MetaData> meta(new MetaData);
        EXPECT_TRUE(orf.LoadMetaInfo(&d.buffer, meta));
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), c.infoWidth);
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toInt(), c.infoHeight);
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "ORF");
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Model").toString(), "E-KIT1");
    }
    // A zero width: the information is filled, the answer false.
    OrfSpec s = randomSpec(OrfCoding::Plain16, 0, 4, 3);
    Device d(orfFile(s));
    ImageInfoStruct info;
    info.bitsPerSample = -1;
    EXPECT_FALSE(FileFormatOrf().GetImageInfo(&d.buffer, info));
    EXPECT_EQ(info.bitsPerSample, 16);
    // No metadata holder: refused before any structure is built.
    Holder<MetaData> none;
    Device broken(QByteArray("IIRO"));
    EXPECT_FALSE(FileFormatOrf().LoadMetaInfo(&broken.buffer, none));
}

TEST(OrfLoadTest, Thumbnails)
{
    struct Case
    {
        const char* what;
        QByteArray thumbnail;
        unsigned size;
        QSize image; // longer side `size`
        bool fromJpeg;
    };
    const QByteArray jpeg = jpegOf(64, 48);
    const Case cases[] = {
        {"the JPEG reaches the size", jpeg, 48, QSize(48, 36), true},
        {"the JPEG is too small", jpeg, 80, QSize(80, 40), false},
        {"no JPEG", {}, 16, QSize(16, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfSpec s = randomSpec(OrfCoding::Raw12Bit, 160, 80, 4);
        s.thumbnail = c.thumbnail;
        Device d(orfFile(s));
        QImage image;
        ASSERT_TRUE(FileFormatOrf().LoadThumbnail(&d.buffer, image, c.size, nullptr));
        EXPECT_EQ(std::max(image.width(), image.height()), int(c.size));
        // The JPEG is a flat green; the raw data are random samples.
        const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
        EXPECT_EQ(qGreen(centre) > 150 && qRed(centre) < 60, c.fromJpeg) << std::hex << centre;
    }
}

TEST(OrfLoadTest, RawDataAndRefusedSaves)
{
    OrfSpec s = randomSpec(OrfCoding::Raw12Bit, 16, 8, 5);
    s.twoField = true;
    s.rowsPerStrip = 4;
    Device d(orfFile(s));
    const FileFormatOrf orf;
    PixelPlane plane;
    Nurvo::SmartPtr<Nurvo::CMM::cProfile> profile;
    Holder<MetaData> none;
    ASSERT_TRUE(orf.LoadRawData(&d.buffer, plane, profile, none, nullptr));
    ASSERT_EQ(plane.size(), SizeT<int>(16, 8));
    EXPECT_EQ(plane.colorChannelType(), TypeF32);
    EXPECT_FALSE(profile.get());
    Holder<MetaData> meta(new MetaData);
    ASSERT_TRUE(orf.LoadRawData(&d.buffer, plane, profile, meta, nullptr));
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "ORF");
    EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw"));

    EXPECT_FALSE(orf.Save({}, nullptr));
    EXPECT_FALSE(orf.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}).get());
    EXPECT_FALSE(orf.CreateSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}).get());
    EXPECT_FALSE(orf.BaseCaps() & 0x01);
    EXPECT_EQ(orf.FormatId(), 13);
    EXPECT_STREQ(orf.DefaultExtension(), "orf");
    EXPECT_STREQ(orf.FilterText(), "Olympus raw format(*.orf)");
}

} // namespace
