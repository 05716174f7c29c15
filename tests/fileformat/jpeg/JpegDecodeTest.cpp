// JPEG decoding: files by cjpeg and ImageMagick decode as djpeg and ImageMagick decode them, at
// every DCT scale, upright by their orientation; previews and thumbnails pick their scale by
// the image's size; bad input gets a clear error.
#include "fileformat/jpeg/JpegTestSupport.h"
#include "fileformat/TestDevices.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/DecodedRows.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/jpeg/FileFormatJPEG.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <QBuffer>
#include <QImage>

namespace Nurvo::Test {
namespace {
namespace JpegDecodeTestFile {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;
using namespace Jpeg;

class CountingProgress : public ProgressData
{
public:
    void addDone() override
    {
        ++steps;
        ProgressData::addDone();
    }
    int steps = 0;
};

ColorSpace spaceOf(const PixelPlane& plane)
{
    return plane.channelSet(FilterColor).colorSpace();
}

// The plane's colour samples as a PNM of the same layout.
Pnm pnmOf(const PixelPlane& plane)
{
    const ChannelSet set = ChannelSet::standardChannels(spaceOf(plane), false);
    return Pnm{plane.width(), plane.height(), int(set.count()), bytesOf(plane, set)};
}

void expectSame(const Pnm& ours, const Pnm& reference, const std::string& what)
{
    EXPECT_EQ(ours.width, reference.width) << what;
    EXPECT_EQ(ours.height, reference.height) << what;
    EXPECT_EQ(ours.channels, reference.channels) << what;
    EXPECT_TRUE(ours.pixels == reference.pixels) << what;
}

// A file decoded by our reader at 1/scale, straight through the structure.
PixelPlane decodeScaled(const QString& path, unsigned scale, unsigned orientation = 1)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    JpegFileStruct jpeg(&file, true);
    EXPECT_EQ(jpeg.ReadHeader(true, true), JPEG_HEADER_OK);
    PixelPlane plane;
    jpeg.ReadScaledImage(plane, scale, false, orientation, nullptr);
    return plane;
}

struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta{new MetaData};
    QImage preview;
    QString error;
};

Loaded load(const QString& path, bool withPreview = false, ProgressData* progress = nullptr)
{
    Loaded l;
    FileFormatJpeg format;
    QFile file(path);
    l.ok = format.LoadPlane(&file, l.plane, l.profile, l.meta, withPreview ? &l.preview : nullptr, progress);
    l.error = format.lastError;
    return l;
}

class JpegFixtures
{
public:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A PNM of photo-like pixels.
    QString pnm(const QString& name, int width, int height, int channels)
    {
        const QString p = path(name);
        writeAll(p, pnmBytes(photoLike(width, height, channels)));
        return p;
    }
    QString cjpeg(const QString& name, const QString& source, const QStringList& options)
    {
        const QString p = path(name);
        runTool(QStringLiteral("cjpeg"), options + QStringList{QStringLiteral("-outfile"), p, source});
        return p;
    }
    QString convert(const QString& name, const QString& source, const QStringList& options)
    {
        const QString p = path(name);
        runTool(QStringLiteral("convert"), QStringList{source} + options + QStringList{p});
        return p;
    }
    QString exiftool(const QString& file, const QStringList& options)
    {
        runTool(QStringLiteral("exiftool"), options + QStringList{QStringLiteral("-overwrite_original"), file});
        return file;
    }

private:
    QTemporaryDir dir_;
};

TEST(JpegDecodeTest, FilesOfEveryKindDecodeAsDjpegAtEveryScale)
{
    JpegFixtures f;
    const QString rgb = f.pnm(QStringLiteral("a.ppm"), 67, 45, 3);
    const QString grey = f.pnm(QStringLiteral("a.pgm"), 67, 45, 1);
    struct Case
    {
        const char* what;
        QString file;
    };
    const Case cases[] = {
        {"cjpeg grey", f.cjpeg(QStringLiteral("grey.jpg"), grey, {})},
        {"cjpeg grey from colour", f.cjpeg(QStringLiteral("grey2.jpg"), rgb, {QStringLiteral("-grayscale")})},
        {"cjpeg 4:2:0", f.cjpeg(QStringLiteral("420.jpg"), rgb, {QStringLiteral("-sample"), QStringLiteral("2x2")})},
        {"cjpeg 4:4:4", f.cjpeg(QStringLiteral("444.jpg"), rgb, {QStringLiteral("-sample"), QStringLiteral("1x1")})},
        {"cjpeg progressive", f.cjpeg(QStringLiteral("prog.jpg"), rgb, {QStringLiteral("-progressive")})},
        {"cjpeg restart every row",
         f.cjpeg(QStringLiteral("rst.jpg"), rgb, {QStringLiteral("-restart"), QStringLiteral("1")})},
        {"cjpeg restart every 3 blocks, optimised",
         f.cjpeg(QStringLiteral("rstb.jpg"), rgb, {QStringLiteral("-restart"), QStringLiteral("3B"), QStringLiteral("-optimize")})},
        {"ImageMagick 4:2:2", f.convert(QStringLiteral("im422.jpg"), rgb, {QStringLiteral("-sampling-factor"), QStringLiteral("2x1")})},
        {"ImageMagick progressive grey",
         f.convert(QStringLiteral("improg.jpg"), grey, {QStringLiteral("-interlace"), QStringLiteral("JPEG")})},
    };
    for (const Case& c : cases) {
        for (int scale : {1, 2, 4, 8}) {
            const std::string what = std::string(c.what) + " at 1/" + std::to_string(scale);
            const Pnm reference = djpeg(c.file, scale);
            if (scale == 1) {
                // The full size goes through the format: one opaque alpha channel besides.
                Loaded l = load(c.file);
                ASSERT_TRUE(l.ok) << what << l.error.toStdString();
                expectSame(pnmOf(l.plane), reference, what);
                unsigned char alpha = 0;
                ASSERT_TRUE(l.plane.channelReadOnly(Alpha)) << what;
                EXPECT_TRUE(l.plane.channelReadOnly(Alpha)->isMonotone(&alpha) && alpha == 255) << what;
            } else {
                expectSame(pnmOf(decodeScaled(c.file, unsigned(scale))), reference, what);
            }
        }
    }
}

TEST(JpegDecodeTest, CmykWithAdobeSegmentIsInvertedBackAndWithoutItStaysAsStored)
{
    JpegFixtures f;
    const QString cmyk = f.convert(QStringLiteral("cmyk.jpg"), f.pnm(QStringLiteral("a.ppm"), 40, 24, 3),
                                   {QStringLiteral("-colorspace"), QStringLiteral("CMYK")});
    const QString plain = f.path(QStringLiteral("plain.jpg"));
    writeAll(plain, withoutSegments(readAll(cmyk), 0xEE));
    ASSERT_NE(readAll(plain).size(), readAll(cmyk).size());
    // ImageMagick takes every CMYK JPEG as stored inverted: its decode of the plain file is the
    // inverse of the samples as stored.
    for (const QString& file : {cmyk, plain}) {
        const QString raw = f.path(QStringLiteral("im.cmyk"));
        ASSERT_TRUE(runTool(QStringLiteral("convert"), {file, QStringLiteral("-depth"), QStringLiteral("8"),
                                                        QStringLiteral("cmyk:") + raw}));
        std::vector<unsigned char> expected;
        for (char b : readAll(raw))
            expected.push_back(file == plain ? static_cast<unsigned char>(255 - uchar(b)) : uchar(b));
        Loaded l = load(file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(spaceOf(l.plane), ColorSpaceCMYK);
        EXPECT_TRUE(pnmOf(l.plane).pixels == expected) << file.toStdString();
    }
}

TEST(JpegDecodeTest, ScaledSizesRoundUpAndPreviewsAndThumbnailsPickTheirScale)
{
    JpegFixtures f;
    // 4001 x 3001 at 1/8: libjpeg rounds the scaled size up.
    const QString odd = f.cjpeg(QStringLiteral("odd.jpg"), f.pnm(QStringLiteral("odd.pgm"), 4001, 3001, 1), {});
    const PixelPlane eighth = decodeScaled(odd, 8);
    EXPECT_EQ(eighth.size(), (SizeT<int>{501, 376}));

    // The preview is the thumbnail of djpeg's decode at the expected scale.
    struct PreviewCase
    {
        int width, height, scale;
    };
    for (const PreviewCase& c : {PreviewCase{6000, 4000, 8}, PreviewCase{1500, 1000, 2}, PreviewCase{1000, 1000, 1}}) {
        const QString name = QStringLiteral("p%1.jpg").arg(c.width);
        const QString file = f.cjpeg(name, f.pnm(name + QStringLiteral(".pgm"), c.width, c.height, 1), {});
        Loaded l = load(file, true);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const Pnm reference = djpeg(file, c.scale);
        PixelPlane plane = planeOf(ChannelSet::standardChannels(ColorSpaceGray, false), reference.width,
                                   reference.height, reference.pixels);
        plane.setProfile(l.profile);
        QImage expected;
        ASSERT_TRUE(ThumbnailToQImage(expected, plane, 256));
        EXPECT_EQ(l.preview, expected) << c.width << " x " << c.height;
    }

    // LoadThumbnail decodes at the scale the asked size allows, seen by the rows it reports.
    const QString photo = f.cjpeg(QStringLiteral("t.jpg"), f.pnm(QStringLiteral("t.pgm"), 4000, 3000, 1), {});
    const QString small = f.cjpeg(QStringLiteral("s.jpg"), f.pnm(QStringLiteral("s.pgm"), 160, 120, 1), {});
    const QString portrait = f.cjpeg(QStringLiteral("pt.jpg"), f.pnm(QStringLiteral("pt.pgm"), 120, 160, 1), {});
    const QString withThumb = f.path(QStringLiteral("wt.jpg"));
    const QString withPortrait = f.path(QStringLiteral("wp.jpg"));
    QFile::copy(photo, withThumb);
    QFile::copy(photo, withPortrait);
    f.exiftool(withThumb, {QStringLiteral("-ThumbnailImage<=") + small});
    f.exiftool(withPortrait, {QStringLiteral("-ThumbnailImage<=") + portrait});
    struct ThumbCase
    {
        QString file;
        unsigned size;
        int rows;
        const char* what;
    };
    const ThumbCase thumbs[] = {
        {photo, 160, 375, "no EXIF thumbnail, 160: 1/8"},
        {photo, 600, 750, "no EXIF thumbnail, 600: 1/4"},
        {withThumb, 160, 120, "160 x 120 EXIF thumbnail at 160"},
        {withThumb, 161, 375, "EXIF thumbnail too small"},
        {withPortrait, 160, 375, "portrait EXIF thumbnail in a landscape photo"},
    };
    for (const ThumbCase& t : thumbs) {
        FileFormatJpeg format;
        QFile file(t.file);
        QImage image;
        CountingProgress progress;
        ASSERT_TRUE(format.LoadThumbnail(&file, image, t.size, &progress)) << t.what;
        EXPECT_EQ(progress.steps, t.rows) << t.what;
        EXPECT_EQ(std::max(image.width(), image.height()), int(t.size)) << t.what;
    }

    // The 160 x 120 EXIF thumbnail is too small for the preview: the preview is the main image's.
    Loaded l = load(withThumb, true);
    ASSERT_TRUE(l.ok);
    const Pnm reference = djpeg(withThumb, 4);
    PixelPlane plane = planeOf(ChannelSet::standardChannels(ColorSpaceGray, false), reference.width,
                               reference.height, reference.pixels);
    plane.setProfile(l.profile);
    QImage expected;
    ThumbnailToQImage(expected, plane, 256);
    EXPECT_EQ(l.preview, expected);
}

TEST(JpegDecodeTest, OrientationsLoadUprightAsImageMagickTurnsThem)
{
    JpegFixtures f;
    const QString base = f.cjpeg(QStringLiteral("base.jpg"), f.pnm(QStringLiteral("a.ppm"), 24, 16, 3),
                                 {QStringLiteral("-sample"), QStringLiteral("1x1")});
    // 9 is no orientation: the image loads as stored, and is reported so.
    for (int o = 1; o <= 9; ++o) {
        const QString file = f.path(QStringLiteral("o%1.jpg").arg(o));
        QFile::copy(base, file);
        f.exiftool(file, {QStringLiteral("-n"), QStringLiteral("-Orientation=%1").arg(o)});
        const QString upright = f.path(QStringLiteral("o%1.ppm").arg(o));
        ASSERT_TRUE(runTool(QStringLiteral("convert"), {file, QStringLiteral("-auto-orient"), upright}));
        Loaded l = load(file);
        ASSERT_TRUE(l.ok) << o << l.error.toStdString();
        expectSame(pnmOf(l.plane), parsePnm(readAll(upright)), "orientation " + std::to_string(o));

        FileFormatJpeg format;
        QFile device(file);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&device, info));
        EXPECT_EQ(QSize(info.width, info.height), o > 4 && o <= 8 ? QSize(16, 24) : QSize(24, 16)) << o;
        EXPECT_EQ(info.channels, 3);
        EXPECT_EQ(info.bitsPerSample, 8);
        EXPECT_EQ(info.colorSpace, ColorSpaceRGB);
        const QList<QSize> sizes = format.GetThumbnailSizes(&device);
        ASSERT_FALSE(sizes.isEmpty());
        EXPECT_EQ(sizes.front(), QSize(24, 16)) << o;
    }

    // A loaded JPEG is one layer named "Background".
    FileFormatJpeg format;
    QFile device(base);
    snapshots_t snapshots;
    ASSERT_TRUE(format.LoadData(&device, snapshots, nullptr));
    ASSERT_EQ(snapshots.list.size(), 1u);
    const DocumentData& document = *snapshots.list[0].document;
    ASSERT_EQ(document.RootGroup()->Children().size(), 1u);
    EXPECT_EQ(document.RootGroup()->Children()[0]->Name(), QStringLiteral("Background"));
}

TEST(JpegDecodeTest, BadInputGetsAClearError)
{
    JpegFixtures f;
    const QString png = f.convert(QStringLiteral("a.png"), f.pnm(QStringLiteral("a.ppm"), 8, 8, 3), {});
    const QByteArray good = readAll(f.cjpeg(QStringLiteral("g.jpg"), f.path(QStringLiteral("a.ppm")), {}));

    // A two-component JPEG: the frame of a grey file with a second component added.
    QByteArray twoComponents = readAll(f.cjpeg(QStringLiteral("grey.jpg"), f.pnm(QStringLiteral("g.pgm"), 8, 8, 1), {}));
    for (const auto& s : segmentsOf(twoComponents))
        if (s.first == 0xC0 || s.first == 0xC1) {
            QByteArray frame = s.second;
            frame[3] = char(frame[3] + 3);
            frame[9] = 2;
            frame.append(char(2)).append(char(0x11)).append(char(0));
            twoComponents.replace(twoComponents.indexOf(s.second), s.second.size(), frame);
            break;
        }
    // 60000 x 60000 claims more pixels than a plane may hold.
    QByteArray huge = good;
    for (const auto& s : segmentsOf(huge))
        if (s.first == 0xC0) {
            const int at = huge.indexOf(s.second);
            huge[at + 5] = huge[at + 7] = char(0xEA);
            huge[at + 6] = huge[at + 8] = char(0x60);
        }

    // A JPEG start with an EXIF block (an empty directory) and no frame: recognised, then found
    // to hold no picture, which no other format would take either.
    const QByteArray exif = segment(0xE1, QByteArray("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20));
    const QByteArray soi("\xFF\xD8", 2), eoi("\xFF\xD9", 2);
    QByteArray tables;
    for (const auto& s : segmentsOf(good))
        if (s.first == 0xDB || s.first == 0xC4)
            tables += s.second;
    const char* noImage = "JPEG datastream contains no image";

    struct Case
    {
        const char* what;
        QByteArray data;
        const char* error;
    };
    const Case cases[] = {
        {"a PNG", readAll(png), "Bad File Format"},
        {"an empty device", QByteArray(), "Bad File Format"},
        {"an EXIF block, then the end", soi + exif + eoi, noImage},
        {"an EXIF block, cut after it", soi + exif, noImage},
        {"an EXIF block and tables, no frame", soi + exif + tables + eoi, noImage},
        {"two components", twoComponents, "Unsupported color space!"},
        {"over the pixel limit", huge, "Image size is not supported!"},
    };
    for (const Case& c : cases) {
        FileFormatJpeg format;
        QByteArray data = c.data;
        QBuffer buffer(&data);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr)) << c.what;
        EXPECT_EQ(format.lastError.toStdString(), c.error) << c.what;
        EXPECT_EQ(plane.width() * plane.height(), 0) << c.what;
    }

    // A cancelled load stops with the user's reason.
    {
        QByteArray data = good;
        QBuffer device(&data);
        FileFormatJpeg format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ProgressData cancelled;
        cancelled.cancel();
        EXPECT_FALSE(format.LoadPlane(&device, plane, profile, meta, nullptr, &cancelled));
        EXPECT_EQ(format.lastError.toStdString(), "Canceled by user");
    }

    // A file cut inside its scan loads, completed by the library.
    const QByteArray larger = readAll(f.cjpeg(QStringLiteral("l.jpg"), f.pnm(QStringLiteral("l.ppm"), 64, 64, 3), {}));
    const int scan = larger.indexOf(segmentsOf(larger).back().second) + segmentsOf(larger).back().second.size();
    QByteArray cut = larger.left(scan + (larger.size() - scan) / 2);
    QBuffer buffer(&cut);
    FileFormatJpeg format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr)) << format.lastError.toStdString();
    EXPECT_EQ(plane.size(), (SizeT<int>{64, 64}));
}

// A device over a file's bytes that does not tell its size: the reader cannot copy the file
// for the preview and decodes it after the image, from the device, one road after the other.
class SizeUnknownDevice : public FaultyDevice
{
public:
    using FaultyDevice::FaultyDevice;
    qint64 size() const override { return 0; }
};

// The preview decoded beside the image, from a copy of the file, is the one decoded after it
// from the device: the same image, preview, profile, warning and error.
TEST(JpegDecodeTest, APreviewDecodedBesideTheImageIsTheOneDecodedAfterIt)
{
    JpegFixtures f;
    const QString rgb = f.pnm(QStringLiteral("rgb.ppm"), 1100, 700, 3);
    const QString turned = f.cjpeg(QStringLiteral("turned.jpg"), rgb, {});
    f.exiftool(turned, {QStringLiteral("-n"), QStringLiteral("-Orientation=6")});
    const QString whole = f.cjpeg(QStringLiteral("w.jpg"), rgb, {QStringLiteral("-restart"), QStringLiteral("1")});
    const QString cut = f.path(QStringLiteral("cut.jpg"));
    writeAll(cut, readAll(whole).left(readAll(whole).size() * 2 / 3));
    const QString broken = f.path(QStringLiteral("broken.jpg"));
    QByteArray damaged = readAll(whole);
    damaged[damaged.size() / 2] = char(0xFF);
    damaged[damaged.size() / 2 + 1] = char(0xC8); // a marker no scan may hold
    writeAll(broken, damaged);

    struct Case
    {
        const char* what;
        QString file;
    };
    const Case cases[] = {
        {"4:2:0", f.cjpeg(QStringLiteral("420.jpg"), rgb, {})},
        {"progressive", f.cjpeg(QStringLiteral("prog.jpg"), rgb, {QStringLiteral("-progressive")})},
        {"grey", f.cjpeg(QStringLiteral("grey.jpg"), f.pnm(QStringLiteral("g.pgm"), 600, 1300, 1), {})},
        {"turned by its orientation", turned},
        {"cut inside the scan", cut},
        {"a marker inside the scan", broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded beside = load(c.file, true);
        Loaded after;
        FileFormatJpeg format;
        SizeUnknownDevice device(readAll(c.file));
        after.ok = format.LoadPlane(&device, after.plane, after.profile, after.meta, &after.preview, nullptr);
        after.error = format.lastError;
        // The warning of the road beside, which load() does not keep.
        FileFormatJpeg besideFormat;
        QFile file(c.file);
        Loaded again;
        besideFormat.LoadPlane(&file, again.plane, again.profile, again.meta, &again.preview, nullptr);

        ASSERT_EQ(beside.ok, after.ok);
        EXPECT_EQ(beside.error, after.error);
        EXPECT_EQ(besideFormat.lastWarning, format.lastWarning);
        if (!after.ok)
            continue;
        expectSame(pnmOf(beside.plane), pnmOf(after.plane), "image");
        EXPECT_FALSE(after.preview.isNull());
        EXPECT_EQ(beside.preview, after.preview);
        ASSERT_TRUE(beside.profile && after.profile);
        QBuffer besideProfile, afterProfile;
        besideProfile.open(QIODevice::WriteOnly);
        afterProfile.open(QIODevice::WriteOnly);
        ASSERT_TRUE(beside.profile->Save(besideProfile) && after.profile->Save(afterProfile));
        EXPECT_EQ(besideProfile.data(), afterProfile.data());
    }
}

// The offsets of the file's start-of-scan markers.
std::vector<int> scanStarts(const QByteArray& bytes)
{
    std::vector<int> starts;
    for (int at = bytes.indexOf("\xFF\xDA"); at >= 0; at = bytes.indexOf("\xFF\xDA", at + 2))
        starts.push_back(at);
    return starts;
}

// A device over a file's bytes that counts the bytes read from it.
class CountingDevice : public FaultyDevice
{
public:
    using FaultyDevice::FaultyDevice;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = FaultyDevice::readData(data, maxSize);
        bytesRead += std::max<qint64>(n, 0);
        return n;
    }
};

// A file in several scans keeps the coefficients of the whole image while it decodes. Its
// preview is made from the coefficients of the image's own decode, so the file is read once
// and no second set of them is held, when the file is whole and in YCbCr or grey; otherwise
// the preview decodes after the image. Either way the preview is the thumbnail of the file's
// decode at the preview scale, and the image is the one loaded without a preview.
TEST(JpegDecodeTest, APreviewOfAFileInSeveralScansIsMadeFromTheImagesOwnDecode)
{
    JpegFixtures f;
    const QString rgb = f.pnm(QStringLiteral("rgb.ppm"), 2053, 203, 3);
    const QString turned = f.cjpeg(QStringLiteral("turned.jpg"), rgb, {QStringLiteral("-progressive")});
    f.exiftool(turned, {QStringLiteral("-n"), QStringLiteral("-Orientation=6")});
    const QString script = f.path(QStringLiteral("components.txt"));
    writeAll(script, "0;\n1;\n2;\n");
    const QByteArray progressive =
        readAll(f.cjpeg(QStringLiteral("p.jpg"), rgb, {QStringLiteral("-progressive"), QStringLiteral("-sample"),
                                                       QStringLiteral("1x1")}));
    const std::vector<int> scans = scanStarts(progressive);
    const QString betweenScans = f.path(QStringLiteral("between.jpg"));
    writeAll(betweenScans, progressive.left(scans[scans.size() / 2]));
    const QString insideScan = f.path(QStringLiteral("inside.jpg"));
    writeAll(insideScan, progressive.left((scans[1] + scans[2]) / 2));

    struct Case
    {
        const char* what;
        QString file;
        unsigned scale;
        unsigned orientation;
        bool readOnce;
    };
    const Case cases[] = {
        {"progressive 4:2:0 at 1/8",
         f.cjpeg(QStringLiteral("420.jpg"), f.pnm(QStringLiteral("wide.ppm"), 4099, 131, 3), {QStringLiteral("-progressive")}),
         8, 1, true},
        {"progressive 4:4:4 at 1/4", f.path(QStringLiteral("p.jpg")), 4, 1, true},
        {"progressive 4:2:2 at 1/2",
         f.convert(QStringLiteral("422.jpg"), f.pnm(QStringLiteral("m.ppm"), 1100, 333, 3),
                   {QStringLiteral("-interlace"), QStringLiteral("JPEG"), QStringLiteral("-sampling-factor"), QStringLiteral("2x1")}),
         2, 1, true},
        {"progressive grey",
         f.cjpeg(QStringLiteral("grey.jpg"), f.pnm(QStringLiteral("g.pgm"), 1030, 77, 1), {QStringLiteral("-progressive")}),
         2, 1, true},
        {"progressive, turned by its orientation", turned, 4, 6, true},
        {"sequential, one scan per component",
         f.cjpeg(QStringLiteral("scans.jpg"), rgb, {QStringLiteral("-scans"), script}), 4, 1, true},
        {"progressive CMYK",
         f.convert(QStringLiteral("cmyk.jpg"), rgb, {QStringLiteral("-colorspace"), QStringLiteral("CMYK"),
                                                     QStringLiteral("-interlace"), QStringLiteral("JPEG")}),
         4, 1, false},
        {"progressive, cut between two scans", betweenScans, 4, 1, false},
        {"progressive, cut inside a scan", insideScan, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = readAll(c.file);
        FileFormatJpeg format;
        CountingDevice device(bytes);
        Loaded l;
        l.ok = format.LoadPlane(&device, l.plane, l.profile, l.meta, &l.preview, nullptr);
        ASSERT_TRUE(l.ok) << format.lastError.toStdString();
        const QString warning = format.lastWarning;
        const Loaded plain = load(c.file);
        ASSERT_TRUE(plain.ok);
        EXPECT_TRUE(bytesOf(l.plane, l.plane.channelSet(FilterAll)) == bytesOf(plain.plane, plain.plane.channelSet(FilterAll)));
        FileFormatJpeg plainFormat;
        QFile file(c.file);
        PixelPlane again;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(plainFormat.LoadPlane(&file, again, profile, meta, nullptr, nullptr));
        EXPECT_EQ(warning, plainFormat.lastWarning);

        PixelPlane reduced = decodeScaled(c.file, c.scale, c.orientation);
        reduced.setProfile(l.profile);
        QImage expected;
        ASSERT_TRUE(ThumbnailToQImage(expected, reduced, 256));
        EXPECT_FALSE(l.preview.isNull());
        EXPECT_EQ(l.preview, expected);
        if (c.readOnce) {
            EXPECT_LT(device.bytesRead, bytes.size() * 3 / 2) << device.bytesRead << " of " << bytes.size();
        }
    }
}

// Keeps what a reader hands over and whether it kept the rules: one begin, then rows in order.
class RecordedRows : public DecodedRows
{
public:
    void begin(const PixelFormat& f, const SizeT<int>& s, const PixelPlane::ProfilePtr& p) override
    {
        ++begins;
        format = f;
        size = s;
        profile = p;
        bytes.clear();
    }
    void rows(int first, int count, const unsigned char* data, std::size_t rowBytes) override
    {
        const std::size_t packed = std::size_t(size.width) * std::size_t(format.pixelSize);
        inOrder = inOrder && begins == 1 && first == delivered && count > 0 && rowBytes >= packed;
        for (int r = 0; r < count; ++r)
            bytes.insert(bytes.end(), data + std::size_t(r) * rowBytes, data + std::size_t(r) * rowBytes + packed);
        delivered = first + count;
    }

    int begins = 0;
    bool inOrder = true;
    int delivered = 0;
    PixelFormat format;
    SizeT<int> size;
    PixelPlane::ProfilePtr profile;
    std::vector<unsigned char> bytes;
};

// The rows handed over while the image decodes are the colour rows of the plane the load
// returns, named in the profile it returns with it, on the road with a preview beside it and without, for a cut file (its fill
// included) too; a file its orientation turns hands over nothing, and a failed load fails as
// it would without a listener.
TEST(JpegDecodeTest, RowsHandedOverWhileDecodingAreThePlanesRows)
{
    JpegFixtures f;
    const QString rgb = f.pnm(QStringLiteral("rgb.ppm"), 301, 517, 3);
    const QString whole = f.cjpeg(QStringLiteral("w.jpg"), rgb, {QStringLiteral("-restart"), QStringLiteral("1")});
    const QString turned = f.cjpeg(QStringLiteral("turned.jpg"), rgb, {});
    f.exiftool(turned, {QStringLiteral("-n"), QStringLiteral("-Orientation=6")});
    const QString cut = f.path(QStringLiteral("cut.jpg"));
    writeAll(cut, readAll(whole).left(readAll(whole).size() * 2 / 3));
    const QString broken = f.path(QStringLiteral("broken.jpg"));
    QByteArray damaged = readAll(whole);
    damaged[damaged.size() / 2] = char(0xFF);
    damaged[damaged.size() / 2 + 1] = char(0xC8);
    writeAll(broken, damaged);
    const QString cmyk = f.convert(QStringLiteral("cmyk.jpg"), f.pnm(QStringLiteral("a.ppm"), 41, 23, 3),
                                   {QStringLiteral("-colorspace"), QStringLiteral("CMYK")});

    struct Case
    {
        const char* what;
        QString file;
        bool handsOver;
    };
    const Case cases[] = {
        {"4:2:0 with restarts", whole, true},
        {"progressive", f.cjpeg(QStringLiteral("prog.jpg"), rgb, {QStringLiteral("-progressive")}), true},
        {"grey", f.cjpeg(QStringLiteral("grey.jpg"), f.pnm(QStringLiteral("g.pgm"), 67, 1030, 1), {}), true},
        {"CMYK inverted back", cmyk, true},
        {"cut inside the scan", cut, true},
        {"a marker inside the scan", broken, true},
        {"turned by its orientation", turned, false},
    };
    for (const Case& c : cases)
        for (bool preview : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (preview ? " with preview" : " without"));
            FileFormatManager manager;
            manager.SetSilentMode(true);
            PixelPlane plain;
            shared_ptr<MetaData> meta(new MetaData);
            QImage thumbnail;
            const bool plainOk = manager.LoadPlane(c.file, plain, meta, preview ? &thumbnail : nullptr, nullptr);
            const QString plainError = manager.LastError();
            const QString plainWarning = manager.LastWarning();

            RecordedRows recorded;
            PixelPlane plane;
            const bool ok = manager.LoadPlane(c.file, plane, meta, preview ? &thumbnail : nullptr, nullptr, &recorded);
            ASSERT_EQ(ok, plainOk);
            EXPECT_EQ(manager.LastError(), plainError);
            EXPECT_EQ(manager.LastWarning(), plainWarning);
            if (!ok)
                continue;
            EXPECT_EQ(bytesOf(plane, plane.channelSet(FilterAll)), bytesOf(plain, plain.channelSet(FilterAll)));
            if (!c.handsOver) {
                EXPECT_EQ(recorded.begins, 0);
                EXPECT_TRUE(recorded.bytes.empty());
                continue;
            }
            EXPECT_EQ(recorded.begins, 1);
            EXPECT_TRUE(recorded.inOrder);
            EXPECT_EQ(recorded.format, plane.pixelFormat(FilterColor));
            EXPECT_EQ(recorded.size, plane.size());
            // The profile named before the rows is the very object the plane comes with.
            EXPECT_TRUE(recorded.profile);
            EXPECT_EQ(recorded.profile.get(), plane.profile().get());
            EXPECT_EQ(recorded.delivered, plane.height());
            EXPECT_TRUE(recorded.bytes == bytesOf(plane, plane.channelSet(FilterColor)));
        }
}

TEST(JpegDecodeTest, ACutFileOpensWithWhatWasReadAndTheUserIsToldOnce)
{
    JpegFixtures f;
    const QString whole = f.cjpeg(QStringLiteral("w.jpg"), f.pnm(QStringLiteral("w.ppm"), 64, 64, 3), {});
    const QByteArray bytes = readAll(whole);
    const auto sos = segmentsOf(bytes).back();
    ASSERT_EQ(sos.first, 0xDA);
    const int scan = bytes.indexOf(sos.second) + sos.second.size();
    const QString cut = f.path(QStringLiteral("cut.jpg"));
    writeAll(cut, bytes.left(scan + (bytes.size() - scan) / 3));
    // Only the end-of-image marker missing: every row is there.
    const QString noEnd = f.path(QStringLiteral("noend.jpg"));
    writeAll(noEnd, bytes.left(bytes.size() - 2));
    const Pnm reference = pnmOf(decodeScaled(whole, 1));
    const QString damaged = QStringLiteral("The file is damaged: the image could be read only in part.");

    struct Case
    {
        const char* what;
        QString path;
        bool damaged;
    };
    const Case cases[] = {{"whole", whole, false}, {"cut", cut, true}, {"without its end marker", noEnd, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The format itself.
        const Loaded loaded = load(c.path, true);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        const Pnm ours = pnmOf(loaded.plane);
        ASSERT_EQ(ours.width, 64);
        ASSERT_EQ(ours.height, 64);
        const std::size_t row = 64 * 3;
        // The first rows come from the file as they are.
        EXPECT_TRUE(std::equal(ours.pixels.begin(), ours.pixels.begin() + row, reference.pixels.begin()));
        // libjpeg fills what is missing with mid grey.
        const std::vector<unsigned char> lastRow(ours.pixels.end() - row, ours.pixels.end());
        if (c.damaged)
            EXPECT_TRUE(std::all_of(lastRow.begin(), lastRow.end(), [](unsigned char v) { return v == 128; }));
        else
            EXPECT_TRUE(ours.pixels == reference.pixels);

        // Through a manager that may show messages: one warning, after the document loaded.
        FileFormatManager manager;
        QStringList shown;
        QObject::connect(&manager, &FileFormatManager::ShowWarning,
                         [&](const QString& title, const QString& text) { shown << title + QLatin1Char('|') + text; });
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        QImage preview;
        ASSERT_TRUE(manager.LoadPlane(&file, QStringLiteral("jpg"), plane, meta, &preview, nullptr));
        EXPECT_EQ(plane.size(), (SizeT<int>{64, 64}));
        EXPECT_EQ(shown, c.damaged ? QStringList{QStringLiteral("Warning|") + damaged} : QStringList());
        EXPECT_EQ(manager.LastWarning(), c.damaged ? damaged : QString());

        // A silent manager (the main window's) leaves the text to its caller; the next load
        // of an intact file clears it.
        manager.SetSilentMode(true);
        shown.clear();
        ASSERT_TRUE(manager.LoadPlane(c.path, plane, meta, nullptr, nullptr));
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(manager.LastWarning(), c.damaged ? damaged : QString());
        ASSERT_TRUE(manager.LoadPlane(whole, plane, meta, nullptr, nullptr));
        EXPECT_TRUE(manager.LastWarning().isEmpty());
    }
}

// djpeg's decode of a file that may be damaged (it then exits 2, having warned): the pixels and
// what libjpeg said about the data.
Pnm djpegOfDamaged(const QString& path, QString* warnings)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pnm"));
    QProcess process;
    process.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), QStringLiteral("-outfile"), out, path});
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_TRUE(process.exitCode() == 0 || process.exitCode() == 2) << process.exitCode();
    *warnings = QString::fromLocal8Bit(process.readAllStandardError());
    return parsePnm(readAll(out));
}

// Damage libjpeg decodes through, completing the image with its fill, takes the same warning as
// a cut baseline file: scan data thrown out of step by flipped bytes (libjpeg then skips what
// it did not use, "extraneous bytes"), and progressive files cut inside a scan or between two
// scans, where the later scans are simply missing and libjpeg says nothing. Junk between header
// segments and a missing end marker cost no pixel and give no warning. The pixels are djpeg's.
TEST(JpegDecodeTest, DamageInsideTheImageDataGivesTheDamagedFileWarning)
{
    JpegFixtures f;
    // Noise, whose scans hold few long runs: flipped bytes there throw the decoder out of step
    // for good, and a scan cut short leaves blocks that need bits.
    Pnm noise{64, 64, 3, std::vector<unsigned char>(64 * 64 * 3)};
    for (std::size_t i = 0; i < noise.pixels.size(); ++i)
        noise.pixels[i] = static_cast<unsigned char>((std::uint32_t(i) * 2654435761u) >> 13);
    const QString noisy = f.path(QStringLiteral("n.ppm"));
    writeAll(noisy, pnmBytes(noise));
    const QByteArray baseline = readAll(f.cjpeg(QStringLiteral("b.jpg"), noisy, {}));
    const QByteArray progressive = readAll(f.cjpeg(QStringLiteral("p.jpg"), noisy, {QStringLiteral("-progressive")}));
    const std::vector<int> scans = scanStarts(progressive);
    ASSERT_GE(scans.size(), 3u);

    QByteArray flipped = baseline;
    const int data = scanStarts(baseline).back() + 14; // behind a 3-component SOS segment
    for (int i = data + (flipped.size() - data) * 3 / 10, end = i + 3; i < end; ++i)
        flipped[i] = char(uchar(flipped[i]) == 0xA5 ? 0x5A : uchar(flipped[i]) ^ 0x5A);
    // Three bytes of junk before the quantisation tables.
    const int tables = baseline.indexOf("\xFF\xDB");
    const QByteArray junkInHeader = baseline.left(tables) + QByteArray("\x01\x02\x03", 3) + baseline.mid(tables);

    const QString damaged = QStringLiteral("The file is damaged: the image could be read only in part.");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool damaged;
        const char* libjpegSays; // djpeg's first warning, empty when it says nothing
    };
    const Case cases[] = {
        {"baseline, bytes flipped in the scan", flipped, true, "130 extraneous bytes before marker 0xd9"},
        {"progressive, cut between the last two scans", progressive.left(scans.back()), true, "Premature end"},
        {"progressive, cut between the first scans", progressive.left(scans[2]), true, "Premature end"},
        {"progressive, cut inside a scan", progressive.left((scans[1] + scans[2]) / 2), true, "Premature end"},
        {"progressive, whole", progressive, false, ""},
        {"progressive, without its end marker", progressive.left(progressive.size() - 2), false, "Premature end"},
        {"baseline, junk between header segments", junkInHeader, false, "extraneous bytes before marker 0xdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = f.path(QStringLiteral("case.jpg"));
        writeAll(path, c.bytes);
        QString said;
        const Pnm reference = djpegOfDamaged(path, &said);
        if (*c.libjpegSays)
            ASSERT_TRUE(said.contains(QLatin1String(c.libjpegSays))) << said.toStdString();
        else
            ASSERT_TRUE(said.isEmpty()) << said.toStdString();

        FileFormatManager manager;
        QStringList shown;
        QObject::connect(&manager, &FileFormatManager::ShowWarning,
                         [&](const QString& title, const QString& text) { shown << title + QLatin1Char('|') + text; });
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        QImage preview;
        ASSERT_TRUE(manager.LoadPlane(&file, QStringLiteral("jpg"), plane, meta, &preview, nullptr))
            << manager.LastError().toStdString();
        expectSame(pnmOf(plane), reference, "image");
        EXPECT_EQ(shown, c.damaged ? QStringList{QStringLiteral("Warning|") + damaged} : QStringList());
        EXPECT_EQ(manager.LastWarning(), c.damaged ? damaged : QString());
    }
}

}  // namespace JpegDecodeTestFile
} // namespace
} // namespace Nurvo::Test
