// The save-options records: what they make of stored keys, what they derive, and that they
// write their keys back when they go, in the application's settings store under the test's
// temporary XDG_CONFIG_HOME; and what a save by stored keys alone writes, read by tiffinfo.
#include "services/AppInstance.h"

#include "fileformat/FormatTestSupport.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/options/FileSaveOptionsBMP.h"
#include "fileformat/options/FileSaveOptionsHDR.h"
#include "fileformat/options/FileSaveOptionsJpeg.h"
#include "fileformat/options/FileSaveOptionsNurvo.h"
#include "fileformat/options/FileSaveOptionsPNG.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/options/FileSaveOptionsTiff.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document::FileFormat;

const BaseCapsFlags kAlpha{QFlag(CapAlpha)};
const LostFeaturesFlags kNone;

// Clears the store, puts `key` = `stored` (when the key is not empty) and builds the record.
template <class Record>
SmartPtr<Record> withStored(NurvoApplication* app, const char* key, const QVariant& stored,
                            const std::function<Record*()>& make)
{
    // The record of the preceding case wrote its keys back when it went; left in place, they would
    // be read here as stored choices.
    app->settings.clear();
    if (*key)
        app->settings.setValue(QString::fromLatin1(key), stored);
    return SmartPtr<Record>(make());
}

// Each case starts from an empty store, puts in at most one key and compares the field that a
// fresh record made of it. Numbers beyond a range go to its nearest end, 150 to 100 for quality
// and 12 to 9 for PNG compression, while a code the record does not take gives way to a default.
TEST(SaveOptionsRecordsTest, StoredValuesAreCheckedWhenRead)
{
    AppInstance app;
    auto jpeg = [] { return new FileSaveOptionsJpeg(nullptr, ColorSpaceRGB, TypeU8, {}, kNone, false); };
    auto png = [] { return new FileSaveOptionsPNG(nullptr, ColorSpaceRGB, TypeU8, {}, kNone, false); };
    auto tiff = [] { return new FileSaveOptionsTiff(nullptr, ColorSpaceRGB, TypeU8, {100, 100}, {}, kNone, false); };
    struct Case
    {
        // `key` and `stored` serve the trace text; the lambda in `field` repeats them for the call
        // that fills the store, so a changed row must be changed in both places.
        const char* key;
        QVariant stored;
        std::function<unsigned()> field;
        unsigned expected;
    };
    // The TIFF codes are handled in two ways: 32946 is turned into 8, while 3 is not accepted and
    // becomes 1, which is no compression. 32773 passes unchanged. Likewise byte order 0x4D4D
    // stays, but 42 ends as 0x4949, and planar 3 ends as 1.
    const Case cases[] = {
        {"FileOptions/Jpeg/Quality", 150, [&] { return withStored<FileSaveOptionsJpeg>(app.get(), "FileOptions/Jpeg/Quality", 150, jpeg)->quality; }, 100},
        {"FileOptions/Jpeg/Quality", 75, [&] { return withStored<FileSaveOptionsJpeg>(app.get(), "FileOptions/Jpeg/Quality", 75, jpeg)->quality; }, 75},
        {"(none)", {}, [&] { return withStored<FileSaveOptionsJpeg>(app.get(), "", {}, jpeg)->quality; }, 90},
        {"FileOptions/PNG/Compression", 12, [&] { return unsigned(withStored<FileSaveOptionsPNG>(app.get(), "FileOptions/PNG/Compression", 12, png)->compression); }, 9},
        {"FileOptions/PNG/Compression", 3, [&] { return unsigned(withStored<FileSaveOptionsPNG>(app.get(), "FileOptions/PNG/Compression", 3, png)->compression); }, 3},
        {"FileOptions/Tiff/Compression", 32946, [&] { return unsigned(withStored<FileSaveOptionsTiff>(app.get(), "FileOptions/Tiff/Compression", 32946, tiff)->compression); }, 8},
        {"FileOptions/Tiff/Compression", 3, [&] { return unsigned(withStored<FileSaveOptionsTiff>(app.get(), "FileOptions/Tiff/Compression", 3, tiff)->compression); }, 1},
        {"FileOptions/Tiff/Compression", 32773, [&] { return unsigned(withStored<FileSaveOptionsTiff>(app.get(), "FileOptions/Tiff/Compression", 32773, tiff)->compression); }, 32773},
        {"FileOptions/Tiff/Format", 0x4D4D, [&] { return unsigned(withStored<FileSaveOptionsTiff>(app.get(), "FileOptions/Tiff/Format", 0x4D4D, tiff)->byteOrder); }, 0x4D4D},
        {"FileOptions/Tiff/Format", 42, [&] { return unsigned(withStored<FileSaveOptionsTiff>(app.get(), "FileOptions/Tiff/Format", 42, tiff)->byteOrder); }, 0x4949},
        {"FileOptions/Tiff/Planar", 3, [&] { return unsigned(withStored<FileSaveOptionsTiff>(app.get(), "FileOptions/Tiff/Planar", 3, tiff)->planar); }, 1},
        {"FileOptions/Tiff/Quality", 101, [&] { return withStored<FileSaveOptionsTiff>(app.get(), "FileOptions/Tiff/Quality", 101, tiff)->quality; }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        EXPECT_EQ(c.field(), c.expected);
    }
}

// Checks the fields a record works out from the image's size, colour space, depth and alpha, with
// no stored keys to start from. Records that go within the test write their keys into the same
// store, so a case added here may read what an earlier one left.
TEST(SaveOptionsRecordsTest, DerivedFields)
{
    AppInstance app;
    app->settings.clear();
    struct TiffCase
    {
        int w, h;
        int division;
        int maxRows;
        bool small;
    };
    // Size decides: 1000 x 1000 counts as small and gets division 0, the other two get 1. The
    // strip limit is 320 rows until the rows grow wide; 30000 RGB pixels take 90000 bytes a row,
    // and the limit drops to 279 rows, about 25 million bytes.
    for (const TiffCase& c : {TiffCase{3000, 2000, 1, 320, false}, TiffCase{1000, 1000, 0, 320, true},
                              TiffCase{30000, 1000, 1, 279, false}}) {
        SCOPED_TRACE(c.w);
        FileSaveOptionsTiff tiff(nullptr, ColorSpaceRGB, TypeU8, {c.w, c.h}, {}, kNone, false);
        EXPECT_EQ(tiff.division, c.division);
        EXPECT_EQ(tiff.maxRowsPerStrip, c.maxRows);
        EXPECT_EQ(tiff.smallImage, c.small);
        // Five bits, one for each compression the image can take. The two checks below lose 0x10,
        // which is thus the bit for JPEG.
        EXPECT_EQ(tiff.compressionMask, 0x1F);
    }
    // Kept alpha leaves JPEG out of the TIFF compressions; 16-bit too.
    EXPECT_EQ(FileSaveOptionsTiff(nullptr, ColorSpaceRGB, TypeU8, {8, 8}, kAlpha, kNone, false).compressionMask, 0x0F);
    EXPECT_EQ(FileSaveOptionsTiff(nullptr, ColorSpaceRGB, TypeU16, {8, 8}, {}, kNone, false).compressionMask, 0x0F);

    struct BmpCase
    {
        ColorSpace space;
        BaseCapsFlags caps;
        int bits;
        bool palette;
    };
    for (const BmpCase& c : {BmpCase{ColorSpaceGray, kAlpha, 8, true}, BmpCase{ColorSpaceRGB, kAlpha, 32, false},
                             BmpCase{ColorSpaceRGB, {}, 24, false}, BmpCase{ColorSpaceCMYK, {}, 24, false},
                             BmpCase{ColorSpaceNone, {}, 0, false}}) {
        SCOPED_TRACE(int(c.space));
        FileSaveOptionsBMP bmp(nullptr, c.space, TypeU8, c.caps, kNone, false);
        EXPECT_EQ(bmp.bitsPerPixel, c.bits);
        EXPECT_EQ(bmp.palette, c.palette);
    }

    // PNG colour types add up from 1 for a palette, 2 for colour and 4 for alpha: RGB with alpha
    // is 2 + 4 = 6, grey with alpha 4, plain grey 0. A palette is 1 + 2 = 3 and stays 3 with
    // alpha, as PNG has no type 7.
    FileSaveOptionsPNG png(nullptr, ColorSpaceRGB, TypeU16, kAlpha, kNone, false);
    EXPECT_EQ(png.bitDepth, 16);
    EXPECT_EQ(png.colorType, 6);
    EXPECT_EQ(FileSaveOptionsPNG(nullptr, ColorSpaceGray, TypeU8, kAlpha, kNone, false).colorType, 4);
    EXPECT_EQ(FileSaveOptionsPNG(nullptr, ColorSpaceGray, TypeU8, {}, kNone, false).colorType, 0);
    EXPECT_EQ(FileSaveOptionsPNG(nullptr, ColorSpaceIndexed, TypeU8, kAlpha, kNone, false).colorType, 3);

    FileSaveOptionsJpeg jpeg(nullptr, ColorSpaceCMYK, TypeU8, kAlpha, kNone, false);
    EXPECT_EQ(jpeg.jpegColorSpace, 4);
    EXPECT_EQ(jpeg.used & CapAlpha, 0) << "JPEG keeps no transparency";
    FileSaveOptionsNurvo nurvo(nullptr, ColorSpaceRGB, TypeF32, {}, kNone, false);
    EXPECT_EQ(nurvo.bitsPerSample, 32);
    // `used` holds the choices, not what the image has: this image has no alpha, yet CapAlpha is
    // set, as it is for the PSD record below.
    EXPECT_EQ(nurvo.used, CapProfile | CapExif | CapLayers | CapNurvoSpecific | CapAlpha);
    // With the key set to true, a record that read it would show CapAlpha in `used`; `caps` still
    // tells that the image has alpha.
    app->settings.setValue(QStringLiteral("FileOptions/HDR/UsedAlpha"), true);
    const FileSaveOptionsHDR hdr(nullptr, ColorSpaceRGB, TypeF32, kAlpha, kNone, false);
    EXPECT_EQ(hdr.used, 0) << "the Radiance record reads no keys";
    EXPECT_EQ(hdr.caps, CapAlpha);
    FileSaveOptionsPSD psd(nullptr, ColorSpaceCMYK, TypeU16, {}, kNone, 2, false);
    EXPECT_EQ(psd.bitsPerSample, 16);
    EXPECT_EQ(psd.version, 2);
    EXPECT_TRUE(psd.layers.empty());
    EXPECT_EQ(psd.used, CapAlpha | CapProfile | CapExif | CapLayers);
}

// A remembered JPEG compression serves only 8-bit data without a kept alpha; elsewhere a save
// without the panel (the manager's stored-options road, as the upload encoder takes it) chooses
// none, as the panel does, and the file is written. tiffinfo reads the compression written.
TEST(SaveOptionsRecordsTest, ARememberedJpegCompressionGivesWayWhereTheImageCannotTakeIt)
{
    AppInstance app;
    QTemporaryDir dir;
    std::vector<unsigned char> rgba(32 * 16 * 4);
    // Every fourth byte is an alpha of 128, so the channel is truly translucent; the other bytes
    // vary with i * 7, cut to 8 bits.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<unsigned char>(i % 4 == 3 ? 128 : i * 7);
    const PixelPlane translucent = planeOf(ChannelSet::standardChannels(ColorSpaceRGB, true), 32, 16, rgba);
    // Has no alpha channel, so in its case the depth alone rules JPEG out, even with UsedAlpha
    // set.
    const PixelPlane deep(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16, {32, 16}, {});
    const PixelPlane plain = planeOf(ChannelSet::standardChannels(ColorSpaceRGB, false), 32, 16,
                                     std::vector<unsigned char>(32 * 16 * 3, 90));
    struct Case
    {
        const char* what;
        PixelPlane plane;
        bool usedAlpha;
        unsigned short compression;
        const char* scheme; // tiffinfo's "Compression Scheme"
    };
    const Case cases[] = {
        {"8-bit with alpha kept", translucent, true, 1, "None"},
        {"16-bit", deep, true, 1, "None"},
        {"8-bit with alpha left out", translucent, false, 7, "JPEG"},
        {"8-bit without alpha", plain, true, 7, "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->settings.clear();
        app->settings.setValue(QStringLiteral("FileOptions/Tiff/Compression"), 7);
        app->settings.setValue(QStringLiteral("FileOptions/Tiff/UsedAlpha"), c.usedAlpha);
        // Silent, as the upload encoder's: a failed save would otherwise wait on a message box.
        FileFormatManager manager;
        manager.SetSilentMode(true);
        // The buffer writes into `bytes` and the record gets a pointer to the buffer; declared in
        // this order, they go in the reverse one, record first.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        const FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(&buffer, "tif", c.plane, {});
        ASSERT_TRUE(record);
        record->remember = false;
        const auto* tiff = dynamic_cast<const FileSaveOptionsTiff*>(record.get());
        ASSERT_TRUE(tiff);
        // Checked on the record before the save and in the file after it, so a writer that chose
        // differently from its record would show as well.
        EXPECT_EQ(tiff->compression, c.compression);
        ASSERT_TRUE(manager.Save(record, nullptr)) << manager.LastError().toStdString();
        buffer.close();
        const QString path = dir.filePath(QStringLiteral("saved.tif"));
        writeAll(path, bytes);
        const QString info = QString::fromUtf8(toolOutput(QStringLiteral("tiffinfo"), {path}));
        EXPECT_TRUE(info.contains(QStringLiteral("Compression Scheme: ") + QLatin1String(c.scheme)))
            << info.toStdString();
    }
}

// Three records are built in an inner block and go at its end without a save. What the store holds
// afterwards must be the checked and derived values, so quality 150 becomes 100 and the impossible
// BMP compression becomes false.
TEST(SaveOptionsRecordsTest, KeysAreWrittenBackWhenTheRecordGoes)
{
    AppInstance app;
    QSettings& s = app->settings;
    s.clear();
    s.setValue(QStringLiteral("FileOptions/BMP/Compress"), true);
    s.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 150);
    {
        // A record made for a dialog that is then cancelled: nothing is saved, the keys still go
        // back, with what the record made of them.
        SmartPtr<FileSaveOptionsBase> bmp(new FileSaveOptionsBMP(nullptr, ColorSpaceRGB, TypeU8, {}, kNone, false));
        SmartPtr<FileSaveOptionsBase> jpeg(new FileSaveOptionsJpeg(nullptr, ColorSpaceRGB, TypeU8, {}, kNone, false));
        SmartPtr<FileSaveOptionsBase> tiff(
            new FileSaveOptionsTiff(nullptr, ColorSpaceRGB, TypeU8, {3000, 2000}, {}, kNone, false));
        // Changes a field after construction: the value written at the end must be the record's
        // last one, not the one it read.
        static_cast<FileSaveOptionsJpeg*>(jpeg.get())->SetUsedExif(false);
        // Takes away a key that the setter may have written at once; if it is there after the
        // block, the record wrote it when it went.
        s.remove(QStringLiteral("FileOptions/Jpeg/UsedExif"));
    }
    struct Case
    {
        const char* key;
        QVariant value;
    };
    const Case cases[] = {
        {"FileOptions/BMP/Compress", false}, // an RGB record cannot compress
        {"FileOptions/BMP/Flipped", false},
        {"FileOptions/BMP/UsedAlpha", true},
        {"FileOptions/Jpeg/Quality", 100},
        {"FileOptions/Jpeg/UsedExif", false},
        {"FileOptions/Jpeg/UsedProfile", true},
        {"FileOptions/Tiff/Division", 1},
        {"FileOptions/Tiff/RowsPerStrip", 20},
        {"FileOptions/Tiff/TileWidth", 64},
        {"FileOptions/Tiff/UsedLayers", false},
        {"FileOptions/Tiff/Format", 0x4949},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A missing key reads as false or 0, which would satisfy the rows that expect false; hence
        // its presence is required first.
        ASSERT_TRUE(s.contains(QString::fromLatin1(c.key)));
        // The INI store gives strings back; compare as the record would read them.
        const QVariant stored = s.value(QString::fromLatin1(c.key));
        if (c.value.type() == QVariant::Bool)
            EXPECT_EQ(stored.toBool(), c.value.toBool());
        else
            EXPECT_EQ(stored.toUInt(), c.value.toUInt());
    }
    // And they reach the file under the temporary configuration folder.
    s.sync();
    EXPECT_TRUE(AppInstance::store()->contains(QStringLiteral("FileOptions/Jpeg/Quality")));
}

// The first block leaves a PNG key in the file and ends the application. The records made after it
// have no settings to read or write, so they must show defaults and leave the file as it was.
TEST(SaveOptionsRecordsTest, WithoutAnApplicationTheDefaultsApplyAndNothingIsWritten)
{
    {
        AppInstance app;
        app->settings.clear();
        app->settings.setValue(QStringLiteral("FileOptions/PNG/Compression"), 2);
        app->settings.sync();
    }
    // The whole test rests on this: with an application still present the records would use its
    // settings.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    {
        FileSaveOptionsPNG png(nullptr, ColorSpaceRGB, TypeU8, kAlpha, kNone, false);
        EXPECT_EQ(png.compression, 6);
        // With an application and an empty store the same alpha is kept, which gives colour type 6
        // in the derived fields test; here no choice is set and the type falls to 2, plain colour.
        EXPECT_EQ(png.used, 0);
        EXPECT_EQ(png.colorType, 2) << "alpha is not kept without the stored choice";
        FileSaveOptionsJpeg jpeg(nullptr, ColorSpaceRGB, TypeU8, {}, kNone, false);
        EXPECT_EQ(jpeg.quality, 90u);
        // Gives the record a value other than its default before it goes at the end of the block;
        // the store must still lack the key.
        jpeg.quality = 50;
    }
    const auto store = AppInstance::store();
    EXPECT_EQ(store->value(QStringLiteral("FileOptions/PNG/Compression")).toInt(), 2);
    EXPECT_FALSE(store->contains(QStringLiteral("FileOptions/Jpeg/Quality")));
    EXPECT_FALSE(store->contains(QStringLiteral("FileOptions/PNG/Interlaced")));
}

} // namespace
} // namespace Nurvo::Test
