// The ORF format object through its entry points and the format manager: detection, metadata,
// image information, thumbnails, raw data, the developed load and hostile files.
#include "OrfTestSupport.h"
#include "kit/RawReference.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/core/FormatTypes.h"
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
namespace OrfLoadTestFile {

// The fill marks the picture's origin for the Thumbnails test: its green of 200 and red of 10 lie
// well inside the limits of 150 and 60 there, which leaves room for JPEG rounding.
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

// Keeps the bytes and the open buffer that reads them together, so a temporary array can be passed
// in. QBuffer cannot be copied, and so neither can this.
struct Device
{
    explicit Device(const QByteArray& bytes) : data(bytes), buffer(&data) { buffer.open(QIODevice::ReadOnly); }
    // Must stay declared before the buffer: members are built in this order and destroyed in
    // reverse, and the buffer holds a pointer to this array.
    QByteArray data;
    QBuffer buffer;
};

TEST(OrfLoadTest, Detection)
{
    const QByteArray kit = orfFile(randomKitFile(OrfCoding::Raw12Bit, 8, 4, 1));
    struct Case
    {
        QByteArray head;
        bool ok;
    };
    // The TIFF head is given its length because a plain C string would end at its zero byte and
    // leave only three. "MM" and the empty entry stand for files shorter than a signature.
    const Case cases[] = {
        {"IIRO", true}, {"MMOR", true}, {"IIRS", true}, {"MMSR", true},
        {QByteArray("II*\0", 4), false}, {"MM", false}, {"", false}, {"IIRX", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.constData());
        // A head of four bytes replaces the first four of a good kit file, so the signature is the
        // one thing that differs between those cases. A shorter head is the whole file.
        Device d(c.head.size() == 4 ? c.head + kit.mid(4) : c.head);
        // A new object for each case, since lastError stays in the object and text from an earlier
        // refusal would spoil the check for an empty one.
        const FileFormatOrf orf;
        EXPECT_EQ(orf.CanLoadFile(&d.buffer), c.ok);
        EXPECT_EQ(orf.lastError, c.ok ? QString() : QString("Bad File Format"));
    }
    const FileFormatOrf orf;
    QFile missing("/nonexistent/photo.orf");
    EXPECT_FALSE(orf.CanLoadFile(&missing));
    EXPECT_EQ(orf.lastError, "Can not open file");
    // A null device is refused without any text. The object above still holds its "Can not open
    // file", so this needs one of its own.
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
    // The raw data offer half the sensor size: 20 x 12 gives 10 x 6. Orientations 6 and 8 swap the
    // sides, giving 12 x 20 and 6 x 10, while the JPEG's 40 x 30 is listed as stored. An
    // unreadable JPEG drops out of the list.
    const Case cases[] = {
        {"upright with a JPEG", 1, jpeg, {QSize(10, 6), QSize(40, 30)}, 20, 12},
        {"orientation 6", 6, jpeg, {QSize(6, 10), QSize(40, 30)}, 12, 20},
        {"orientation 8, no JPEG", 8, {}, {QSize(6, 10)}, 12, 20},
        {"an unreadable JPEG", 1, "not a JPEG at all", {QSize(10, 6)}, 20, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 20, 12, 2);
        s.orientation = c.orientation;
        s.thumbnail = c.thumbnail;
        const FileFormatOrf orf;
        // One device serves the three calls that follow without being rewound, so each entry point
        // has to find its own place whatever position the last one left.
        Device d(orfFile(s));
        // Lists are compared in order, with the size from the raw data before that of the JPEG.
        EXPECT_EQ(orf.GetThumbnailSizes(&d.buffer), c.sizes);
        ImageInfoStruct info;
        EXPECT_TRUE(orf.GetImageInfo(&d.buffer, info));
        EXPECT_EQ(info.width, c.infoWidth);
        EXPECT_EQ(info.height, c.infoHeight);
        EXPECT_EQ(info.bitsPerSample, 12);
        // One channel, since the file holds one sample per site; the three colours come only with
        // development.
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.colorSpace, int(ColorSpaceRGB));
        // Holds for the unreadable JPEG as well: a bad thumbnail is not an error of the file.
        EXPECT_TRUE(orf.lastError.isEmpty());

        Holder<MetaData> meta(new MetaData);
        EXPECT_TRUE(orf.LoadMetaInfo(&d.buffer, meta));
        // The metadata must give the size after rotation, the same as the image information does.
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), c.infoWidth);
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toInt(), c.infoHeight);
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "ORF");
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Model").toString(), "E-KIT1");
    }
    // A zero width: the information is filled, the answer false.
    OrfKitFile s = randomKitFile(OrfCoding::Plain16, 0, 4, 3);
    Device d(orfFile(s));
    ImageInfoStruct info;
    // A value the reader would not produce, so that the 16 found afterwards proves the field was
    // written although the call answered false.
    info.bitsPerSample = -1;
    EXPECT_FALSE(FileFormatOrf().GetImageInfo(&d.buffer, info));
    EXPECT_EQ(info.bitsPerSample, 16);
    // No metadata holder: a good file refused without an error of its own.
    Holder<MetaData> none;
    Device good(orfFile(randomKitFile(OrfCoding::Raw12Bit, 8, 4, 3)));
    const FileFormatOrf orf;
    EXPECT_FALSE(orf.LoadMetaInfo(&good.buffer, none));
    EXPECT_TRUE(orf.lastError.isEmpty());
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
    // The JPEG's longer side is 64: enough for a request of 48 but not for 80, which then comes
    // from the raw data instead of enlarging the JPEG.
    const Case cases[] = {
        {"the JPEG reaches the size", jpeg, 48, QSize(48, 36), true},
        {"the JPEG is too small", jpeg, 80, QSize(80, 40), false},
        {"no JPEG", {}, 16, QSize(16, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 160, 80, 4);
        s.thumbnail = c.thumbnail;
        Device d(orfFile(s));
        QImage image;
        // Stops the test on failure, because the pixel read below needs an image.
        ASSERT_TRUE(FileFormatOrf().LoadThumbnail(&d.buffer, image, c.size, nullptr));
        EXPECT_EQ(std::max(image.width(), image.height()), int(c.size));
        // The JPEG is a flat green; the raw data are random samples.
        const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
        // One comparison checks both directions: the flat green must appear when the JPEG is due
        // and must not when the raw data are.
        EXPECT_EQ(qGreen(centre) > 150 && qRed(centre) < 60, c.fromJpeg) << std::hex << centre;
    }
}

TEST(OrfLoadTest, RawDataAndRefusedSaves)
{
    OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 16, 8, 5);
    s.twoField = true;
    s.rowsPerStrip = 4;
    Device d(orfFile(s));
    const FileFormatOrf orf;
    PixelPlane plane;
    Nurvo::SmartPtr<Nurvo::CMM::cProfile> profile;
    Holder<MetaData> none;
    // Unlike LoadMetaInfo, this call accepts an empty metadata holder. The plane comes back as
    // floats and no profile is set.
    ASSERT_TRUE(orf.LoadRawData(&d.buffer, plane, profile, none, nullptr));
    ASSERT_EQ(plane.size(), SizeT<int>(16, 8));
    EXPECT_EQ(plane.colorChannelType(), TypeF32);
    EXPECT_FALSE(profile.get());
    Holder<MetaData> meta(new MetaData);
    // The second load reuses the device and the plane. With a holder it also records the format
    // hint and the raw filter section.
    ASSERT_TRUE(orf.LoadRawData(&d.buffer, plane, profile, meta, nullptr));
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "ORF");
    EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw"));

    // The format only reads: saving is refused and both option factories return nothing.
    EXPECT_FALSE(orf.Save({}, nullptr));
    EXPECT_FALSE(orf.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}).get());
    EXPECT_FALSE(orf.CreateSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}).get());
    EXPECT_FALSE(orf.BaseCaps() & 0x01);
    // Manager below finds the ORF object by this number, so the two must change together.
    EXPECT_EQ(orf.FormatId(), 13);
    EXPECT_STREQ(orf.DefaultExtension(), "orf");
    EXPECT_STREQ(orf.FilterText(), "Olympus raw format(*.orf)");
}

// A planes' channel as floats or 16-bit values, row by row.
template <class T>
std::vector<T> channelOf(const PixelPlane& plane, Channel id)
{
    // The result has no padding between rows, so site (x, y) is at y * width + x; the tests index
    // it that way.
    std::vector<T> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    // The last argument is the row stride in bytes, not in elements: a row of 64 floats takes 256.
    // The channel pointer is dereferenced directly, so the channel must exist.
    getData(*plane.channelReadOnly(id), {0, 0, plane.width(), plane.height()}, out.data(),
            unsigned(plane.width() * int(sizeof(T))));
    return out;
}

// The format manager's ORF object, with the developed plane kept.
struct Manager
{
    Manager()
    {
        manager.Init(false, false, true, false, false);
        manager.SetSilentMode(true);
        // The option goes on the object the manager itself holds, because load() works through the
        // manager; setting it on a separate FileFormatOrf would not reach that one.
        for (auto* format : manager.Formats())
            if (format->FormatId() == 13)
                format->options = 1;
    }
    // The device lives only for this call, while the plane and the metadata outlive it. On failure
    // the reason is left in the manager's LastError().
    bool load(const QByteArray& bytes, PixelPlane& plane, Holder<MetaData>& meta, ProgressData* progress = nullptr)
    {
        Device d(bytes);
        return manager.LoadPlane(&d.buffer, "orf", plane, meta, nullptr, progress);
    }
    FileFormatManager manager;
};

// Square patches of `side` sites, four to a row: neutral greys (the camera's response to the
// as-shot white, scaled) and coloured ones. Samples of 12 bits over a black of 64, white 4095.
struct Patches
{
    static constexpr int side = 16;
    // Linear red, green and blue responses for each patch, as fractions of full scale. The four
    // greys must be added first, because neutral() goes by the index alone.
    std::vector<std::array<double, 3>> camera;
    int columns = 4;
    int rows = 2;
    bool neutral(std::size_t p) const { return p < 4; }
};

// Builds a mosaic from known camera responses in every coding, loads it through the manager and
// compares the kept linear plane with a reference computed here from the same samples. The 16-bit
// result is checked for its type, opaque alpha and neutral greys.
TEST(OrfLoadTest, DevelopedThroughTheManager)
{
    // The as-shot white of levels 512 and 384 over 256: camera white (0.5, 1, 2/3). Grey levels
    // of 6k / 4095 give whole samples in every colour.
    Patches patches;
    // The factors 3 : 6 : 4 are the camera white 0.5 : 1 : 2/3, so each of these patches is a
    // grey. For k = 60 that is 180, 360 and 240 over 4095.
    for (int k : {60, 150, 240, 330})
        patches.camera.push_back({3.0 * k / 4095, 6.0 * k / 4095, 4.0 * k / 4095});
    patches.camera.push_back({0.30, 0.20, 0.10});
    patches.camera.push_back({0.05, 0.40, 0.20});
    patches.camera.push_back({0.20, 0.10, 0.45});
    patches.camera.push_back({0.33, 0.33, 0.05});
    const Quantisation q{{64, 64, 64}, 4095, 12};

    // The camera-to-PCS matrix the development derives from the default matrix and the white.
    CameraSensor calibration;
    calibration.colorCount = 3;
    calibration.colorMatrix1 = {{1.9627, -0.6108, -0.3414}, {-0.9788, 1.9161, 0.0335}, {0.0287, -0.1407, 1.3492}};
    // With the same matrix in both places, choosing or blending between the two gives the same
    // result.
    calibration.colorMatrix2 = calibration.colorMatrix1;
    // The neutral is the inverse of the white-balance gain: 256 / 512 = 0.5 for red and 256 / 384
    // for blue. It must match the levels the kit writes by default, as this test sets none.
    calibration.asShotNeutral = {0.5, 1.0, 256.0 / 384.0};
    // Runs once the fields above are filled, and before cameraToPcs is read for the reference.
    calibration.PreTransform();
    // The kept linear plane is in ProPhoto primaries, so the reference needs the way from the PCS
    // back to them.
    const auto toProPhoto = ColourReference::inverse(RawKit::proPhotoToPcs());

    struct Case
    {
        OrfCoding coding;
        bool twoField;
        int rowsPerStrip;
    };
    std::vector<Case> cases;
    // Strips of 8 rows divide the 32 rows evenly. With two fields, 5 divides neither 32 nor the 16
    // rows of a field, so a shorter last strip is read too. The packed coding gets 0 in both
    // cases.
    for (OrfCoding coding : kOrfCodings) {
        cases.push_back({coding, false, coding == OrfCoding::PackedRaw ? 0 : 8});
        cases.push_back({coding, true, coding == OrfCoding::PackedRaw ? 0 : 5});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.coding)) + (c.twoField ? ", two fields" : ""));
        // The packed strip loses 20 columns on the right, and its sample count is a multiple of
        // 5: its file is 26 wider.
        const int extra = c.coding == OrfCoding::PackedRaw ? 26 : 0;
        // For the packed coding the width is 64 + 26 = 90, a multiple of 5, and 70 columns remain
        // after loading, which still covers the 64 columns of patches.
        OrfKitFile s;
        s.coding = c.coding;
        s.width = patches.columns * Patches::side + extra;
        s.height = patches.rows * Patches::side;
        s.twoField = c.twoField;
        s.rowsPerStrip = c.rowsPerStrip;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                // Columns right of the patches repeat the last one: x = 80 would give column 5 and
                // is held at 3.
                const int px = std::min(x / Patches::side, patches.columns - 1);
                const std::size_t p = std::size_t((y / Patches::side) * patches.columns + px);
                // Numbers the sites of each 2 x 2 block 0 to 3: 0 is red, 3 is blue, and 1 and 2
                // are green. So x = 3, y = 1 gives 2 + 1 = 3, blue.
                const int colour = (y % 2) * 2 + x % 2 == 0 ? 0 : (y % 2) * 2 + x % 2 == 3 ? 2 : 1;
                s.samples.push_back(q.sample(patches.camera[p][std::size_t(colour)], colour));
            }
        // A new manager for each case, so no error text or other state carries over from the one
        // before.
        Manager m;
        PixelPlane plane;
        Holder<MetaData> meta(new MetaData);
        ASSERT_TRUE(m.load(orfFile(s), plane, meta)) << m.manager.LastError().toStdString();
        ASSERT_EQ(plane.size(), SizeT<int>(s.width - (extra ? 20 : 0), s.height));
        EXPECT_EQ(plane.colorChannelType(), TypeU16);
        ASSERT_TRUE(plane.hasChannel(Alpha));
        const PixelPlane kept = meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>();
        // Needed before the loops below, which use one index, worked out from the developed
        // plane's width, for both planes.
        ASSERT_EQ(kept.size(), plane.size());
        const std::vector<float> linear[3] = {channelOf<float>(kept, Red), channelOf<float>(kept, Green),
                                              channelOf<float>(kept, Blue)};
        const std::vector<uint16_t> out[3] = {channelOf<uint16_t>(plane, Red), channelOf<uint16_t>(plane, Green),
                                              channelOf<uint16_t>(plane, Blue)};
        const std::vector<uint16_t> alpha = channelOf<uint16_t>(plane, Alpha);
        EXPECT_TRUE(std::all_of(alpha.begin(), alpha.end(), [](uint16_t a) { return a == 65535; }));
        for (std::size_t p = 0; p < patches.camera.size(); ++p) {
            // The reference starts from the sample as stored, turned back to linear, and not from
            // the ideal response. Rounding to 12 bits is thus in both sides, and the tolerance
            // covers only the calculation.
            std::array<long double, 3> pcs{};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    pcs[std::size_t(r)] += calibration.cameraToPcs(r, k)
                                           * q.linear(q.sample(patches.camera[p][std::size_t(k)], k), k);
            const auto reference = ColourReference::transform(toProPhoto, pcs);
            // Patch 6, for example, is in column 2 of row 1, so it starts at x = 32, y = 16.
            const int x0 = int(p) % patches.columns * Patches::side, y0 = int(p) / patches.columns * Patches::side;
            // Leaves out 4 sites along each edge, where interpolating the missing colours draws on
            // the neighbouring patch. The 8 x 8 sites inside see one flat colour.
            for (int y = y0 + 4; y < y0 + Patches::side - 4; ++y)
                for (int x = x0 + 4; x < x0 + Patches::side - 4; ++x) {
                    const std::size_t i = std::size_t(y) * std::size_t(plane.width()) + std::size_t(x);
                    for (int k = 0; k < 3; ++k)
                        ASSERT_NEAR(linear[k][i], double(reference[std::size_t(k)]), 1e-4)
                            << "patch " << p << " at " << x << "," << y << " channel " << k;
                    // The 16-bit result has no reference values here, but a grey must stay grey:
                    // its channels may differ by one step of 65535 at most.
                    if (patches.neutral(p)) {
                        ASSERT_LE(std::abs(int(out[0][i]) - int(out[1][i])), 1) << "patch " << p;
                        ASSERT_LE(std::abs(int(out[2][i]) - int(out[1][i])), 1) << "patch " << p;
                    }
                }
        }
    }
}

TEST(OrfLoadTest, CancelEndsTheLoad)
{
    Manager m;
    PixelPlane plane;
    Holder<MetaData> meta(new MetaData);
    ProgressData progress;
    // Cancelled before the load begins, so the outcome does not depend on timing. The file itself
    // is a good one, which leaves the cancel as the reason for the failure.
    progress.cancel();
    EXPECT_FALSE(m.load(orfFile(randomKitFile(OrfCoding::Raw12Bit, 32, 16, 6)), plane, meta, &progress));
    EXPECT_EQ(m.manager.LastError(), "Canceled by user");
}

}  // namespace OrfLoadTestFile
} // namespace
