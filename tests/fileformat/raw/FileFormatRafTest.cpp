/*
 * Builds small RAF files in memory from scenes of known colour and runs them through the reader,
 * checking pixels, sizes, metadata, thumbnails, progress and failures. sceneFile samples a scene
 * into a mosaic and lays the samples out as the chosen sensor layout stores them; Load opens the
 * resulting bytes and reads them once. Expected colours come from proPhotoOf, which takes the same
 * quantised samples back through the inverse matrices, so file and expectation both depend on
 * kDefaultXyzToCamera and kTwelveBit. Turned and rotated planes are compared by size, by a uniform
 * middle or by the centre of a bright spot.
 */
#include "fileformat/raw/raf/FileFormatRaf.h"

#include "ColourReference.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/RecordingProgress.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/raf/RafFileStruct.h"
#include "kit/RafWriter.h"
#include "kit/RawMosaic.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {

// The reader's matrix for a model it does not know.
const Nurvo::MatrixDynamic<double> kDefaultXyzToCamera = {
    {1.9627, -0.6108, -0.3414}, {-0.9788, 1.9161, 0.0335}, {0.0287, -0.1407, 1.3492}};
// The black levels per channel, the top sample value (2^12 - 1) and the bits. sceneFile writes the
// same blacks and bit count into the frame as literals, so a change here must be made there too.
const Quantisation kTwelveBit = {{128, 131, 125}, 4095, 12};

// A RAF of the scene in the layout: samples as the layout's reader wants them, black levels and
// the as-shot white (the camera's response to the PCS white) in the file.
RafSpec sceneFile(const Scene& scene, Layout layout)
{
    const Mosaic m = mosaicOf(scene, kDefaultXyzToCamera, layout, kTwelveBit);
    RafSpec spec;
    RafFrame f;
    f.bits = 12;
    f.blackLevels = {128, 131, 125};
    const std::vector<double> white = cameraOf(kDefaultXyzToCamera, greyXYZ(1.0));
    // Green comes first and is fixed at 1000; red and blue are the gains that lift them to green,
    // in thousandths. A camera white of 0.5, 1, 0.8 would give 1000, 2000, 1250.
    f.whiteBalance = {1000, unsigned(std::lround(1000 * white[1] / white[0])), unsigned(std::lround(1000 * white[1] / white[2]))};
    const auto site = [&m](int x, int y) { return m.samples[std::size_t(y) * std::size_t(m.width) + std::size_t(x)]; };
    if (layout == Layout::Staggered) {
        // Each mosaic row is split over two raw rows of half the width: the even raw row takes the
        // even columns, the odd one the odd columns. Raw sample (3, 5) is mosaic site (7, 2).
        f.rawWidth = uint32_t(m.width / 2);
        f.rawHeight = uint32_t(m.height * 2);
        for (uint32_t y = 0; y < f.rawHeight; ++y)
            for (uint32_t x = 0; x < f.rawWidth; ++x)
                f.samples.push_back(site(int(2 * x + y % 2), int(y / 2)));
        spec.records = {layoutRecord(QByteArray(1, '\x80'))};
    } else if (layout == Layout::ExrPairs) {
        f.rawWidth = uint32_t(m.width / 2);
        f.rawHeight = uint32_t(m.height);
        // Copied before any sample is pushed, so the second frame shares the size, bits, black
        // levels and white balance but starts with an empty sample list.
        RafFrame second = f;
        for (uint32_t y = 0; y < f.rawHeight; ++y)
            for (uint32_t x = 0; x < f.rawWidth; ++x) {
                // The first frame holds the odd mosaic columns and the second the even ones: at x
                // = 3 they take columns 7 and 6 of the same row.
                f.samples.push_back(site(int(2 * x + 1), int(y)));
                second.samples.push_back(site(int(2 * x), int(y)));
            }
        spec.secondFrame = second;
        spec.records = {layoutRecord(QByteArray(1, '\x08'))};
    } else {
        f.rawWidth = uint32_t(m.width);
        f.rawHeight = uint32_t(m.height);
        f.samples = m.samples;
        // Bayer files carry the same layout byte as the two-frame ones; what sets them apart in
        // the spec is the pattern record and the absence of a second frame.
        spec.records = {layoutRecord(QByteArray(1, layout == Layout::SixBySix ? '\x0C' : '\x08')), patternRecord(m.pattern)};
    }
    // The frame is stored by copy, so this has to follow the branches that fill its samples.
    spec.frame = f;
    return spec;
}

// One complete load of a file held in memory, done by the constructor. The tests assert `ok`
// before they look at the plane or the metadata; on failure the reason is in format.lastError.
struct Load
{
    // The buffer keeps a pointer to `bytes`, which is why `bytes` is declared ahead of it. kept()
    // and value() dereference `meta`, so they need withMeta left true. The tests that call kept()
    // all load with options 1.
    explicit Load(const QByteArray& file, int options = 1, bool withMeta = true) : bytes(file), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        format.options = options;
        if (withMeta)
            meta = shared_ptr<MetaData>(new MetaData);
        ok = format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr);
    }
    QByteArray bytes;
    QBuffer buffer;
    FileFormatRaf format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta;
    bool ok = false;

    // The linear plane the reader leaves in the metadata, apart from the finished one in `plane`.
    // QVariant::value gives a default-constructed plane when the entry is absent or of another
    // type, so a size check on the result also catches a missing entry.
    PixelPlane kept() const
    {
        return meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>();
    }
    QVariant value(const char* section, const char* name) const { return meta->GetSection(section)->GetValue(name); }
};

std::vector<float> floatsOf(const PixelPlane& p, int x, int y)
{
    // The rectangle is half-open, so (x, y) to (x + 1, y + 1) is one pixel; the row stride is the
    // three floats written.
    std::vector<float> v(3);
    const Channel rgb[] = {Red, Green, Blue, ChannelListEnd};
    getData(p, RectT<int>(x, y, x + 1, y + 1), v.data(), 3 * sizeof(float), PixelFormat(rgb, TypeF32));
    return v;
}

// Linear ProPhoto RGB of a patch, from its quantised samples: the camera colour back to XYZ by
// the matrix the samples were made with, then to ProPhoto.
std::array<long double, 3> proPhotoOf(const Colour& xyz)
{
    // Passing through sample() and linear() gives the expectation the same rounding as the file.
    // One 12-bit step is about 1/4095, or 2.4e-4, which is wider than the 1e-4 the tests allow, so
    // the unrounded scene colour would not do as a reference.
    const std::vector<double> camera = cameraOf(kDefaultXyzToCamera, xyz);
    std::array<long double, 3> linear{};
    for (int k = 0; k < 3; ++k)
        linear[std::size_t(k)] = kTwelveBit.linear(kTwelveBit.sample(camera[std::size_t(k)], k), k);
    using namespace ColourReference;
    // The right-hand factor acts first: the inverse camera matrix gives XYZ, then the inverse of
    // proPhotoToPcs gives ProPhoto. The matrices do not commute, so the order of the product
    // matters.
    return transform(mul(inverse(ColourReference::proPhotoToPcs()), inverse(toL3(kDefaultXyzToCamera))), linear);
}

// Six flat patches are loaded in each layout and the kept linear plane is compared with proPhotoOf
// at points inside every patch that the layout is held to.
TEST(FileFormatRafTest, MosaicFilesKeepTheReferenceLinearPlane)
{
    struct Case
    {
        const char* name;
        Layout layout;
        // When set, only the grey patches are compared and the coloured ones are passed over.
        bool neutralOnly;
    };
    const Case cases[] = {
        {"Bayer", Layout::BayerRGGB, false},
        {"Bayer, green first", Layout::BayerGRBG, false},
        {"X-Trans", Layout::SixBySix, true},
    };
    const std::vector<Colour> colours = {greyXYZ(0.18), greyXYZ(0.5), {0.30, 0.25, 0.10}, {0.12, 0.20, 0.30},
                                         {0.20, 0.10, 0.05}, greyXYZ(0.05)};
    // With six colours in three columns the scene is 72 x 48, and patch 4 starts at (24, 24).
    const int side = 24, columns = 3;
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const Scene scene = patchScene(colours, columns, side);
        Load l(rafFile(sceneFile(scene, tc.layout)));
        ASSERT_TRUE(l.ok) << l.format.lastError.toStdString();
        const PixelPlane kept = l.kept();
        ASSERT_EQ(kept.width(), scene.width);
        for (std::size_t p = 0; p < colours.size(); ++p) {
            // A patch is grey when its X/Y and Z/Y are exactly those of greyXYZ(1). The colour
            // {0.30, 0.25, 0.10} gives 1.2 and 0.4, so the X-Trans case skips it.
            const bool neutral = colours[p][0] / colours[p][1] == greyXYZ(1)[0] && colours[p][2] / colours[p][1] == greyXYZ(1)[2];
            if (tc.neutralOnly && !neutral)
                continue;
            const auto want = proPhotoOf(colours[p]);
            const int x0 = int(p % columns) * side, y0 = int(p / columns) * side;
            // Six pixels are left out on each side, because interpolation near an edge mixes in
            // the neighbouring patch. That leaves offsets 6, 9, 12 and 15, or 16 points a patch.
            for (int y = y0 + 6; y < y0 + side - 6; y += 3)
                for (int x = x0 + 6; x < x0 + side - 6; x += 3) {
                    const auto got = floatsOf(kept, x, y);
                    for (int k = 0; k < 3; ++k)
                        ASSERT_NEAR(got[std::size_t(k)], double(want[std::size_t(k)]), 1e-4)
                            << "patch " << p << " at " << x << ", " << y << " channel " << k;
                }
        }
        // The finished plane: 16-bit RGB with an opaque alpha.
        EXPECT_EQ(l.plane.channelType(Red), TypeU16);
        ASSERT_TRUE(l.plane.hasChannel(Alpha));
        // Starts at 0, so a read that wrote nothing would fail the check for 65535.
        uint16_t alpha = 0;
        const Channel a[] = {Alpha, ChannelListEnd};
        getData(l.plane, RectT<int>(5, 5, 6, 6), &alpha, 2, PixelFormat(a, TypeU16));
        EXPECT_EQ(alpha, 65535);
        EXPECT_EQ(l.value("/TMP/FileHints", "FileFormat").toString(), "RAF");
        EXPECT_TRUE(l.profile);
    }
}

// The same file is loaded under two extensions through the manager, and the FileFormat hint shows
// which reader took it.
TEST(FileFormatRafTest, LoadsThroughTheFormatManager)
{
    const FileFormatManager manager;
    FileFormatBase* raf = nullptr;
    for (FileFormatBase* f : manager.Formats())
        if (QByteArray(f->DefaultExtension()) == "raf")
            raf = f;
    ASSERT_TRUE(raf);
    EXPECT_TRUE(dynamic_cast<FileFormatRaf*>(raf));
    // The manager's LoadPlane has no options argument, so the option is set on the reader object
    // the manager hands out, before either load.
    raf->options = 1;
    const Scene scene = patchScene({greyXYZ(0.18), {0.30, 0.25, 0.10}}, 2, 16);
    QByteArray bytes = rafFile(sceneFile(scene, Layout::BayerRGGB));
    struct Case
    {
        const char* name;
        QString ext;
    };
    // By its extension, and by the fall-through of a name that says nothing.
    const Case cases[] = {{"by extension", "raf"}, {"by signature", "jpg"}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(&buffer, tc.ext, plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
        EXPECT_EQ(plane.width(), scene.width);
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RAF");
        EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").canConvert<PixelPlane>());
    }
}

// LoadMetaInfo and LoadRawData are called on the same Super CCD file and report different sizes:
// the first the turned one, the second the mosaic as shaped.
TEST(FileFormatRafTest, MetadataAndRawDataEntryPoints)
{
    Scene scene = blankScene(40, 48);
    for (Colour& c : scene.xyz)
        c = greyXYZ(0.3);
    QByteArray bytes = rafFile(sceneFile(scene, Layout::Staggered));
    // Every call gives a new device at position 0 over the same bytes. The temporary lives to the
    // end of the full expression, so the pointer from get() stays valid throughout the reader
    // call.
    const auto opened = [&bytes]() {
        auto d = std::make_unique<QBuffer>(&bytes);
        d->open(QIODevice::ReadOnly);
        return d;
    };
    FileFormatRaf format;
    // A null holder is refused here, whereas LoadRawData below accepts one.
    shared_ptr<MetaData> none;
    EXPECT_FALSE(format.LoadMetaInfo(opened().get(), none));

    // The summary carries the displayed size: the raw 20 x 48 Super CCD is 40 x 24, turned.
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(opened().get(), meta));
    // The turn divides the width by the square root of 2 and multiplies the height by it: 40
    // becomes 28.3 and 24 becomes 33.9, which round to 28 and 34.
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), 28);
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toInt(), 34);
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "RAF");
    EXPECT_TRUE(meta->IsExistSection("/TMP/FILTER_Raw"));

    // The raw data: the linearised mosaic as the reader shaped it, with or without a holder.
    for (bool holder : {false, true}) {
        SCOPED_TRACE(holder);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> m(holder ? new MetaData : nullptr);
        ASSERT_TRUE(format.LoadRawData(opened().get(), plane, profile, m, nullptr));
        EXPECT_EQ(QSize(plane.width(), plane.height()), QSize(40, 24));
        EXPECT_EQ(plane.channelType(Red), TypeF32);
        EXPECT_FALSE(profile);
        // A null holder must stay null: the reader may not create one for the caller.
        EXPECT_EQ(bool(m), holder);
        // The raw plane is not turned, so the width recorded beside it is 40, not the 28 of
        // LoadMetaInfo.
        if (holder) {
            EXPECT_EQ(m->GetSection("/STD")->GetValue("Width").toInt(), 40);
        }
    }
}

// The size Turn45 gives a plane of the mosaic's size.
QSize turnedSize(int width, int height)
{
    // The size comes from running Turn45 itself, so it follows any change in that function's
    // rounding. The sizes written out as numbers, such as 28 x 34 and 1414 x 2121, are what hold
    // the rounding in place.
    PixelPlane p(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32, SizeT<int>(width, height), {});
    Turn45(p, nullptr);
    return QSize(p.width(), p.height());
}

TEST(FileFormatRafTest, TurnedLayoutsComeOutUniformAtTheTurnedSize)
{
    struct Case
    {
        const char* name;
        Layout layout;
        // The size of the plane before the turn. For 48 x 40 the scene is 48 x 80; the Super CCD
        // file then has 24 x 80 raw samples and the other two frames of 24 x 40.
        int mosaicWidth, mosaicHeight;
    };
    const Case cases[] = {
        {"Super CCD, two raw rows a row", Layout::Staggered, 48, 40},
        {"two frames", Layout::ExrPairs, 48, 40},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Both layouts keep two sensor rows in a plane row.
        Scene scene = blankScene(tc.mosaicWidth, 2 * tc.mosaicHeight);
        for (Colour& c : scene.xyz)
            c = greyXYZ(0.3);
        Load l(rafFile(sceneFile(scene, tc.layout)));
        ASSERT_TRUE(l.ok) << l.format.lastError.toStdString();
        // The finished plane and the /STD entries must agree on the turned size. A uniform scene
        // says nothing about direction; the bright-spot test covers that.
        const QSize turned = turnedSize(tc.mosaicWidth, tc.mosaicHeight);
        EXPECT_EQ(QSize(l.plane.width(), l.plane.height()), turned);
        EXPECT_EQ(l.value("/STD", "Width").toInt(), turned.width());
        EXPECT_EQ(l.value("/STD", "Height").toInt(), turned.height());
        const PixelPlane kept = l.kept();
        const auto want = proPhotoOf(greyXYZ(0.3));
        // The turned plane's corners lie outside the sensor; its middle is all scene.
        for (int y = kept.height() / 3; y < 2 * kept.height() / 3; y += 2)
            for (int x = kept.width() / 3; x < 2 * kept.width() / 3; x += 2) {
                const auto got = floatsOf(kept, x, y);
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(got[std::size_t(k)], double(want[std::size_t(k)]), 1e-4) << x << ", " << y;
            }
    }
}

// The centre of the bright sites of a plane (green above half scale).
QPointF brightSpot(const PixelPlane& p)
{
    // Averages the coordinates of the bright pixels. With none it returns (-1, -1), which two
    // planes without a spot would share, so the caller also checks that the expected x is above 0.
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            uint16_t v[3];
            const Channel rgb[] = {Red, Green, Blue, ChannelListEnd};
            getData(p, RectT<int>(x, y, x + 1, y + 1), v, 6, PixelFormat(rgb, TypeU16));
            if (v[1] > 32768) {
                sx += x;
                sy += y;
                n += 1;
            }
        }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// The expected plane is the ordinary model's result turned by Rotate(6) and then by the file's
// orientation. With orientation 8 the quarter turns cancel and the upright plane returns; with 6
// they add up to a half turn.
TEST(FileFormatRafTest, TheSwappedModelIsTurnedBeforeTheExifOrientation)
{
    Scene scene = blankScene(48, 80);
    for (Colour& c : scene.xyz)
        c = greyXYZ(0.05);
    // A bright spot off every axis of symmetry.
    for (int y = 20; y < 26; ++y)
        for (int x = 10; x < 14; ++x)
            scene.at(x, y) = greyXYZ(0.9);
    RafSpec plain = sceneFile(scene, Layout::Staggered);
    Load upright(rafFile(plain), 0);
    ASSERT_TRUE(upright.ok);
    for (unsigned orientation : {1u, 3u, 6u, 8u}) {
        SCOPED_TRACE(orientation);
        RafSpec swapped = plain;
        // This key also has matrices of its own in ModelMatrices, so the comparison is of size and
        // spot position, not of sample values.
        swapped.preview.model = modelWithKey(0x7398358a);
        swapped.preview.orientation = orientation;
        Load l(rafFile(swapped), 0);
        ASSERT_TRUE(l.ok);
        // Rotate works in place, so each orientation starts from a fresh copy of the upright
        // plane.
        PixelPlane expected = upright.plane;
        CameraSensor::Rotate(expected, 6);
        CameraSensor::Rotate(expected, uint16_t(orientation));
        EXPECT_EQ(QSize(l.plane.width(), l.plane.height()), QSize(expected.width(), expected.height()));
        const QPointF got = brightSpot(l.plane), want = brightSpot(expected);
        EXPECT_NEAR(got.x(), want.x(), 0.5);
        EXPECT_NEAR(got.y(), want.y(), 0.5);
        EXPECT_GT(want.x(), 0);
    }
}

TEST(FileFormatRafTest, InformationAndThumbnails)
{
    struct Case
    {
        const char* name;
        std::vector<RafRecord> records;
        QByteArray model;
        unsigned orientation;
        QSize shown;
    };
    // Turned sizes are 2000 / 1.4142 = 1414 and 1500 x 1.4142 = 2121. The swapped model's quarter
    // turn exchanges them and orientation 6 exchanges them back. The Bayer file has no 45-degree
    // turn, so orientation 6 only makes 2000 x 1500 into 1500 x 2000.
    const Case cases[] = {
        {"Super CCD 2000 x 1500", {fullSizeRecord(1500, 2000), layoutRecord(QByteArray(1, '\0'))}, "KIT", 1, QSize(1414, 2121)},
        {"the swapped model, orientation 1", {fullSizeRecord(1500, 2000), layoutRecord(QByteArray(1, '\0'))},
         modelWithKey(0x7398358a), 1, QSize(2121, 1414)},
        {"the swapped model, orientation 6", {fullSizeRecord(1500, 2000), layoutRecord(QByteArray(1, '\0'))},
         modelWithKey(0x7398358a), 6, QSize(1414, 2121)},
        {"Bayer, orientation 6", {fullSizeRecord(1500, 2000), layoutRecord(QByteArray(1, '\x08'))}, "KIT", 6,
         QSize(1500, 2000)},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafSpec spec;
        spec.frame.tiff = false;
        spec.frame.rawWidth = 2000;
        spec.frame.rawHeight = 1500;
        // Enough bytes for the raw size at a bit a sample; the samples themselves are not read.
        spec.frame.samples.assign(190000, 0);
        spec.records = tc.records;
        spec.preview.model = tc.model;
        spec.preview.orientation = tc.orientation;
        QByteArray bytes = rafFile(spec);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatRaf format;
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        EXPECT_EQ(QSize(info.width, info.height), tc.shown);
        EXPECT_EQ(info.bitsPerSample, 14);
        EXPECT_EQ(info.colorSpace, 2);
    }

    struct Thumb
    {
        const char* name;
        int previewWidth, previewHeight, thumbWidth, thumbHeight;
        // The requested length of the longer side; `got` is the size delivered, which may be
        // larger.
        unsigned size;
        QSize got;
    };
    // The preview is reduced as far as its longer side still reaches the request. For 300, 1600 /
    // 8 = 200 is too small, so 1600 / 4 = 400 serves; for 100, 320 / 4 = 80 is too small, so half
    // size gives 160 x 120.
    const Thumb thumbs[] = {
        {"the EXIF thumbnail serves its size", 1600, 1200, 160, 120, 160, QSize(160, 120)},
        {"a larger request falls back to the preview at 1/8", 1600, 1200, 160, 120, 200, QSize(200, 150)},
        {"at 1/4", 1600, 1200, 160, 120, 300, QSize(400, 300)},
        {"without a thumbnail the preview serves", 320, 240, 0, 0, 100, QSize(160, 120)},
    };
    for (const Thumb& tc : thumbs) {
        SCOPED_TRACE(tc.name);
        RafSpec spec;
        spec.frame.tiff = false;
        spec.frame.rawWidth = 8;
        spec.frame.rawHeight = 8;
        spec.frame.samples.assign(64, 0);
        spec.records = {fullSizeRecord(8, 8)};
        spec.preview.width = tc.previewWidth;
        spec.preview.height = tc.previewHeight;
        spec.preview.thumbWidth = tc.thumbWidth;
        spec.preview.thumbHeight = tc.thumbHeight;
        QByteArray bytes = rafFile(spec);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The struct is driven directly, in the order it needs: the header, then the metadata that
        // fills `root`, then the thumbnail looked up through `root`.
        RafFileStruct raf(&buffer);
        PContainerNode root;
        ASSERT_TRUE(raf.ReadHeader());
        ASSERT_TRUE(raf.ReadMetaData(root));
        PixelPlane plane;
        ASSERT_TRUE(raf.LoadThumbnail(root, plane, tc.size, nullptr));
        EXPECT_EQ(QSize(plane.width(), plane.height()), tc.got);
        // The comparison of lists depends on order: the preview comes first, then the EXIF
        // thumbnail if there is one.
        QList<QSize> sizes{QSize(tc.previewWidth, tc.previewHeight)};
        if (tc.thumbWidth)
            sizes.append(QSize(tc.thumbWidth, tc.thumbHeight));
        // The reads above moved the buffer's position, so it goes back to the start for the next
        // reader.
        buffer.seek(0);
        EXPECT_EQ(FileFormatRaf().GetThumbnailSizes(&buffer), sizes);
    }
}

TEST(FileFormatRafTest, AnUnreadablePreviewFailsEveryReadingEntryPoint)
{
    RafSpec spec;
    spec.frame.tiff = false;
    spec.frame.rawWidth = 8;
    spec.frame.rawHeight = 8;
    spec.frame.samples.assign(64, 0);
    spec.records = {fullSizeRecord(8, 8)};
    QByteArray bytes = rafFile(spec);
    // Four bytes replace four, so the length and every later offset stay the same and only the
    // start of the preview is spoilt.
    bytes.replace(int(spec.previewOffset), 4, "junk");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatRaf format;
    // The signature at the head of the file is untouched, so detection still accepts what the six
    // calls below must refuse.
    EXPECT_TRUE(format.CanLoadFile(&buffer));
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    ImageInfoStruct info;
    QImage image;
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr));
    EXPECT_FALSE(format.LoadMetaInfo(&buffer, meta));
    EXPECT_FALSE(format.GetImageInfo(&buffer, info));
    EXPECT_TRUE(format.GetThumbnailSizes(&buffer).isEmpty());
    EXPECT_FALSE(format.LoadThumbnail(&buffer, image, 160, nullptr));
    EXPECT_FALSE(format.LoadRawData(&buffer, plane, profile, meta, nullptr));
}

// Detection needs the full eight bytes FUJIFILM; what follows them does not matter, and shorter
// input is refused.
TEST(FileFormatRafTest, DetectsTheSignature)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"FUJIFILM and anything after", QByteArray("FUJIFILM") + QByteArray(3, '\xFF'), true},
        {"FUJIFILM alone", "FUJIFILM", true},
        {"FUJIFIL and another byte", "FUJIFILX and more", false},
        {"fewer than 8 bytes", "FUJIFI", false},
        {"empty", "", false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // QBuffer takes a pointer to a non-const array, so the constant case is copied first.
        QByteArray bytes = tc.bytes;
        QBuffer buffer(&bytes);
        FileFormatRaf format;
        // A device not yet open is opened and stays so.
        EXPECT_EQ(format.CanLoadFile(&buffer), tc.accepted);
        EXPECT_TRUE(buffer.isOpen());
        EXPECT_EQ(format.lastError, tc.accepted ? QString() : QString("Bad File Format"));
    }
}

// The overall value at every step of a recording record.
std::vector<double> valuesOf(const Nurvo::Test::RecordingProgress& progress)
{
    std::vector<double> values;
    for (const Nurvo::Test::RecordingProgress::Step& step : progress.steps)
        values.push_back(step.value);
    return values;
}

// Each layout is loaded with a recording progress and then once more with one cancelled
// beforehand.
TEST(FileFormatRafTest, TheProgressOfEveryLayoutFillsTheBarOnce)
{
    struct Case
    {
        const char* name;
        Layout layout;
    };
    const Case cases[] = {{"Bayer", Layout::BayerRGGB}, {"X-Trans", Layout::SixBySix},
                          {"Super CCD", Layout::Staggered}, {"two frames", Layout::ExrPairs}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Scene scene = blankScene(48, 48);
        for (Colour& c : scene.xyz)
            c = greyXYZ(0.3);
        QByteArray bytes = rafFile(sceneFile(scene, tc.layout));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatRaf format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        // Left null: LoadPlane must also succeed without a metadata holder.
        shared_ptr<MetaData> meta;
        Nurvo::Test::RecordingProgress progress;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, &progress));
        const std::vector<double> values = valuesOf(progress);
        ASSERT_FALSE(values.empty());
        // Equal neighbours pass, a step backwards does not. The 1e-9 allows for rounding when
        // fractions are summed, and the final value must still reach 1, so a stage that reports
        // too little fails as well.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_LE(values.back(), 1.0 + 1e-9);
        EXPECT_NEAR(progress.value(), 1.0, 1e-6);
        EXPECT_EQ(progress.isolationDepth(), 0);

        // A cancelled load fails with the cancel's text.
        buffer.seek(0);
        // Cancelled before the load starts, on the same reader that has just succeeded, so the
        // text in lastError has to come from this second call.
        Nurvo::Test::RecordingProgress cancelled;
        cancelled.cancel();
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, &cancelled));
        EXPECT_EQ(format.lastError, "Canceled by user");
    }
}

TEST(FileFormatRafTest, ModelMatrices)
{
    struct Case
    {
        const char* name;
        uint32_t key;
        std::vector<double> first, second;
    };
    // The same nine numbers as kDefaultXyzToCamera, row by row; the two must change together.
    const std::vector<double> byDefault = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};
    const Case cases[] = {
        {"0x7398358a", 0x7398358a,
         {1.4035, -0.6692, -0.0010, -0.5688, 1.3590, 0.2296, -0.0741, 0.1387, 0.7818},
         {1.2492, -0.4690, -0.1402, -0.7033, 1.5423, 0.1647, -0.1507, 0.2111, 0.7697}},
        {"0x0968e432", 0x0968e432,
         {1.3390, -0.7310, 0.0216, -0.3983, 1.1994, 0.2238, -0.0435, 0.1035, 0.6328},
         {1.1434, -0.4948, -0.1210, -0.3746, 1.2042, 0.1903, -0.0666, 0.1479, 0.5235}},
        {"a model outside the table: the default twice", 0x12345678, byDefault, byDefault},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Never opened or filled: SetMatrix is given only the colour count and the model key, both
        // set by hand below.
        QBuffer buffer;
        RafFileStruct raf(&buffer);
        raf.colorCount = 3;
        raf.modelId = tc.key;
        raf.SetMatrix();
        ASSERT_EQ(raf.colorMatrix1.Height(), 3);
        ASSERT_EQ(raf.colorMatrix1.Width(), 3);
        ASSERT_EQ(raf.colorMatrix2.Height(), 3);
        for (int i = 0; i < 9; ++i) {
            // The lists run row by row: i = 5 is row 1, column 2, which in the default matrix is
            // 0.0335.
            EXPECT_DOUBLE_EQ(raf.colorMatrix1(i / 3, i % 3), tc.first[std::size_t(i)]);
            EXPECT_DOUBLE_EQ(raf.colorMatrix2(i / 3, i % 3), tc.second[std::size_t(i)]);
        }
    }
}

} // namespace
