// The TIFF format object: the content test, what it writes for each kind of plane, files saved
// and loaded back through the format manager, the orientation and thumbnail of a load, damaged
// files, and a cancelled save that keeps the file it would have replaced.

#include "fileformat/tiff/TiffFileModel.h"
#include "fileformat/FormatTestSupport.h"
#include "fileformat/TestDevices.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/options/FileSaveOptionsTiff.h"
#include "fileformat/tiff/FileFormatTiff.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace Nurvo::Test {
namespace {
namespace TiffFormatTestFile {

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;

// The length is given because the header contains zero bytes, which would end an ordinary C string
// early. It is a bare 8-byte header: byte order mark, 42, and a first directory offset of 8.
const QByteArray kII("II*\0\x08\0\0\0", 8);
const QByteArray kMM("MM\0*\0\0\0\x08", 8);

// A small sequential device: the content test must refuse it.
class PipeDevice : public QBuffer
{
public:
    bool isSequential() const override { return true; }
};

// The same seed gives the same samples, so a failure can be repeated. Random bytes also make a
// swapped channel, row or chunk show up, which a flat colour would hide.
PixelPlane randomPlane(ColorSpace space, bool alpha, int width, int height, unsigned seed = 3)
{
    const ChannelSet set = ChannelSet::standardChannels(space, alpha);
    std::vector<unsigned char> bytes(std::size_t(width) * height * set.count());
    std::mt19937 random(seed);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    PixelPlane plane(set, TypeU8, {width, height}, {});
    setData(plane, {0, 0, width, height}, bytes.data(), unsigned(width * set.count()), PixelFormat(set, TypeU8));
    return plane;
}

// Reads any plane into one packed 8-bit layout with the channels in the order of `set`. Two planes
// can then be compared by value, even if they store their channels differently.
std::vector<unsigned char> samplesOf(const PixelPlane& plane, const ChannelSet& set)
{
    std::vector<unsigned char> out(std::size_t(plane.width()) * plane.height() * set.count());
    getData(plane, {0, 0, plane.width(), plane.height()}, out.data(), unsigned(plane.width() * set.count()),
            PixelFormat(set, TypeU8));
    return out;
}

// The colour spaces, alpha and layouts (division, planar configuration) the round trips save.
struct RoundTripKind
{
    ColorSpace space;
    bool alpha;
};
const RoundTripKind kRoundTripKinds[] = {{ColorSpaceGray, false}, {ColorSpaceRGB, false}, {ColorSpaceRGB, true},
                                         {ColorSpaceCMYK, false}, {ColorSpaceLab, false}, {ColorSpaceGray, true}};
// Each pair is `division`, then `planar`. Division 0 appears only with planar 1, the others with
// both planar values.
const std::pair<int, unsigned short> kRoundTripLayouts[] = {{0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};

// The defaults give an uncompressed, chunky, little-endian file without alpha. 0x4949 is "II"; the
// big-endian mark "MM" is 0x4D4D.
struct SaveChoice
{
    unsigned short compression = 1;
    unsigned short planar = 1;
    int division = 0;
    unsigned short order = 0x4949;
    bool alpha = false;
};

// Saves through the manager as a user would: a record for the extension, then Save.
bool saveThroughManager(const FileFormatManager& manager, const QString& path, const PixelPlane& plane,
                        const shared_ptr<MetaData>& meta, const SaveChoice& choice, ProgressData* progress = nullptr)
{
    FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, QStringLiteral("tif"), plane, meta);
    EXPECT_TRUE(record);
    if (!record)
        return false;
    // The record arrives as its base type, and the TIFF settings exist only in the derived one.
    // The EXPECT below does not stop the function, so the explicit return keeps a null pointer
    // from being used.
    auto* tiff = dynamic_cast<FileSaveOptionsTiff*>(record.get());
    EXPECT_NE(tiff, nullptr);
    if (!tiff)
        return false;
    record->fileName = path;
    record->plane = plane;
    record->metaData = meta;
    // Alpha is written only when asked for. Profile and Exif are switched on in every save,
    // whether or not the plane and metadata carry them.
    record->used = (choice.alpha ? CapAlpha : 0) | CapProfile | CapExif;
    tiff->compression = choice.compression;
    tiff->planar = choice.planar;
    tiff->division = choice.division;
    // Small chunks make even small planes span several of them with an incomplete last one. A 37 x
    // 23 plane gives four strips, the last with 2 rows, or 3 x 2 tiles with padding on the right
    // and at the bottom.
    tiff->rowsPerStrip = 7;
    tiff->tileWidth = tiff->tileHeight = 16;
    tiff->byteOrder = choice.order;
    return manager.Save(record, progress);
}

// gtest builds a new fixture for each test, so every test has its own directory and manager. The
// directory and its files are removed when the fixture goes.
class TiffFormatTest : public testing::Test
{
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
    FileFormatManager manager_{nullptr};
};

// The content test: name endings for files, the header, and devices of every kind.
TEST_F(TiffFormatTest, CanLoadFileLooksAtNameAndHeader)
{
    struct Case
    {
        const char* name; // empty: a QBuffer
        QByteArray content;
        bool accepted;
        const char* error;
    };
    // For files both the name and the header must fit, while a buffer has no name and is judged by
    // its header. "picturextif" is accepted, so only the letters at the end of the name count, not
    // a dot before them. The four-byte case carries 43 where 42 is needed.
    const Case cases[] = {
        {"picture.TIFF", kMM, true, ""},
        {"picture.tif", kII, true, ""},
        {"picture.tif.bak", kII, false, "Bad File Format"},
        {"picture.gif", kII, false, "Bad File Format"},
        {"picturextif", kII, true, ""},
        {"picture.tif", QByteArray("GIF89a\0\0", 8), false, "Bad File Format"},
        {"picture.tif", QByteArray("II+\0", 4), false, "Bad File Format"},
        {"", kMM, true, ""},
        {"", QByteArray("\x89PNG\r\n\x1a\n", 8), false, "Bad File Format"},
    };
    FileFormatTiff format;
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.name ? c.name : "QBuffer");
        // One format object serves all cases, so the text of an earlier refusal must be cleared
        // before an accepted case can be expected to have none.
        format.lastError.clear();
        bool accepted = false;
        if (*c.name) {
            writeAll(path(c.name), c.content);
            QFile file(path(c.name));
            // The file is passed unopened, so the test of its content has to open it. After
            // acceptance the position must be back at 0, ready for a load from the start.
            accepted = format.CanLoadFile(&file);
            if (accepted) {
                EXPECT_EQ(file.pos(), 0);
            }
        } else {
            QByteArray bytes = c.content;
            QBuffer buffer(&bytes);
            accepted = format.CanLoadFile(&buffer);
        }
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(format.lastError, QString::fromLatin1(c.error));
    }
    PipeDevice pipe;
    pipe.setData(kII);
    pipe.open(QIODevice::ReadOnly);
    EXPECT_FALSE(format.CanLoadFile(&pipe));
    EXPECT_EQ(format.lastError, QStringLiteral("File is sequential!"));
    format.lastError.clear();
    // A null device is refused silently, unlike the sequential one, which gets a text of its own.
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_TRUE(format.lastError.isEmpty());
}

// What the framework converts a plane to before saving.
TEST_F(TiffFormatTest, TrueAnswersNameWhatIsWritten)
{
    FileFormatTiff format;
    EXPECT_STREQ(format.DefaultExtension(), "tif");
    EXPECT_EQ(int(format.BaseCaps()), 0x0F);
    EXPECT_EQ(format.FormatId(), 4);
    // Each pair is the type offered and the type written. Doubles are narrowed to floats, and type
    // number 3 is answered with 8 bits.
    const std::pair<ChannelType, ChannelType> types[] = {
        {TypeU8, TypeU8}, {TypeU16, TypeU16}, {TypeF32, TypeF32}, {TypeF64, TypeF32}, {3, TypeU8}};
    for (const auto& [in, out] : types)
        EXPECT_EQ(format.TrueChannelType(in), out) << in;
    const std::pair<ColorSpace, ColorSpace> spaces[] = {
        {ColorSpaceGray, ColorSpaceGray}, {ColorSpaceRGB, ColorSpaceRGB},       {ColorSpaceCMYK, ColorSpaceCMYK},
        {ColorSpaceLab, ColorSpaceLab},   {ColorSpaceIndexed, ColorSpaceRGB}, {ColorSpaceNone, ColorSpaceRGB}};
    for (const auto& [in, out] : spaces) {
        EXPECT_EQ(format.TrueColorSpace(in), out) << in;
        // The set passed in has no alpha, yet the answer includes it. The colour part follows
        // `TrueColorSpace`, so indexed and undefined spaces become RGB here too.
        EXPECT_EQ(format.TrueChannelSet(ChannelSet::standardChannels(in, false)), ChannelSet::standardChannels(out, true))
            << in;
    }
}

// 8-bit planes of every colour space, with and without alpha, in every compression and layout,
// saved and loaded back through the manager sample for sample.
TEST_F(TiffFormatTest, SavedFilesLoadBackThroughTheManager)
{
    // Six kinds, four compressions and five layouts make 120 files. The counter switches the byte
    // order from file to file and then, already raised, seeds the plane, so no two files use the
    // same seed.
    int n = 0;
    for (const RoundTripKind& kind : kRoundTripKinds)
        for (unsigned short compression : {1, 5, 8, 32773})
            for (const auto& [division, planar] : kRoundTripLayouts) {
                SaveChoice choice;
                choice.compression = compression;
                choice.division = division;
                choice.planar = planar;
                choice.alpha = kind.alpha;
                choice.order = (n++ % 2) ? 0x4D4D : 0x4949;
                SCOPED_TRACE(testing::Message() << "space " << kind.space << (kind.alpha ? "+alpha" : "")
                                                << ", compression " << compression << ", division " << division
                                                << ", planar " << planar << ", order " << std::hex << choice.order);
                const PixelPlane plane = randomPlane(kind.space, kind.alpha, 37, 23, unsigned(n));
                // The same name is used each time, so from the second round on a save also
                // replaces an existing file.
                const QString file = path("round.tif");
                ASSERT_TRUE(saveThroughManager(manager_, file, plane, {}, choice)) << manager_.LastError().toStdString();
                PixelPlane loaded;
                shared_ptr<MetaData> meta;
                ASSERT_TRUE(manager_.LoadPlane(file, loaded, meta, nullptr, nullptr))
                    << manager_.LastError().toStdString();
                ASSERT_EQ(loaded.size(), plane.size());
                // Comparing in the channel set of the source includes alpha only for kinds that
                // saved it.
                const ChannelSet set = ChannelSet::standardChannels(kind.space, kind.alpha);
                EXPECT_EQ(samplesOf(loaded, set), samplesOf(plane, set));
            }
}

// 16-bit and float planes of every kind the writer takes come back with identical samples, with
// and without the thumbnail read beside them.
TEST_F(TiffFormatTest, DeepPlanesComeBackThroughTheManager)
{
    // This makes 240 files. Byte order repeats every 2 files, the thumbnail every 3 and the layout
    // every 5. As these share no factor, each layout is tried in both byte orders, with and
    // without a thumbnail.
    int n = 0;
    for (ChannelType type : {TypeU16, TypeF32})
        for (const RoundTripKind& kind : kRoundTripKinds)
            for (unsigned short compression : {1, 5, 8, 32773})
                for (const auto& [division, planar] : kRoundTripLayouts) {
                    SaveChoice choice;
                    choice.compression = compression;
                    choice.division = division;
                    choice.planar = planar;
                    choice.alpha = kind.alpha;
                    choice.order = (n++ % 2) ? 0x4D4D : 0x4949;
                    const bool withThumbnail = n % 3 == 0;
                    SCOPED_TRACE(testing::Message() << (type == TypeU16 ? "16-bit" : "float") << " space " << kind.space
                                                    << (kind.alpha ? "+alpha" : "") << ", compression " << compression
                                                    << ", division " << division << ", planar " << planar << ", order "
                                                    << std::hex << choice.order << (withThumbnail ? ", thumbnail" : ""));
                    const ChannelSet set = ChannelSet::standardChannels(kind.space, kind.alpha);
                    const int width = 37, height = 23;
                    const std::size_t count = std::size_t(width) * height * set.count();
                    std::mt19937 generator{unsigned(n)};
                    std::vector<unsigned short> words(count);
                    std::vector<float> reals(count);
                    for (std::size_t i = 0; i < count; ++i) {
                        words[i] = static_cast<unsigned short>(generator());
                        // Gives values from 0 to 1, both ends included, so the samples stay within
                        // the normal range of a float plane.
                        reals[i] = float(generator() % 1000001) / 1000000.f;
                    }
                    // Both arrays are filled, but only the one matching the type is saved. `size`
                    // must match it, since it sets the row stride.
                    const void* samples = type == TypeU16 ? static_cast<const void*>(words.data()) : reals.data();
                    const unsigned size = type == TypeU16 ? 2 : 4;
                    PixelPlane plane(set, type, {width, height}, {});
                    setData(plane, {0, 0, width, height}, samples, unsigned(width * set.count() * size), PixelFormat(set, type));
                    const QString file = path("deep.tif");
                    ASSERT_TRUE(saveThroughManager(manager_, file, plane, {}, choice)) << manager_.LastError().toStdString();
                    PixelPlane loaded;
                    shared_ptr<MetaData> meta;
                    QImage thumbnail;
                    ASSERT_TRUE(manager_.LoadPlane(file, loaded, meta, withThumbnail ? &thumbnail : nullptr, nullptr))
                        << manager_.LastError().toStdString();
                    ASSERT_EQ(loaded.size(), plane.size());
                    // The depth must survive as well: a loader that reduced everything to 8 bits
                    // would fail here before the samples are compared.
                    EXPECT_EQ(loaded.colorChannelType(), type);
                    EXPECT_EQ(withThumbnail, !thumbnail.isNull());
                    if (type == TypeU16) {
                        std::vector<unsigned short> back(count);
                        getData(loaded, {0, 0, width, height}, back.data(), unsigned(width * set.count() * size),
                                PixelFormat(set, type));
                        EXPECT_EQ(back, words);
                    } else {
                        std::vector<float> back(count);
                        getData(loaded, {0, 0, width, height}, back.data(), unsigned(width * set.count() * size),
                                PixelFormat(set, type));
                        // The floats are compared for equality without a tolerance, since none of
                        // these compressions may change a sample.
                        EXPECT_EQ(back, reals);
                    }
                }
}

// Straight colours with unassociated alpha come back as they were; the profile and metadata
// written come back too.
TEST_F(TiffFormatTest, AlphaProfileAndMetadataComeBack)
{
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, true);
    PixelPlane plane(set, TypeU8, {20, 10}, CMM::cProfile::Create_sRGB());
    // With alpha 128 the two ways of storing colour differ clearly. Multiplied by alpha, 200 and
    // 100 would be stored as about 100 and 50, so getting the original values back shows that the
    // colour stayed straight.
    const unsigned char pixel[4] = {200, 100, 0, 128};
    fill(plane, {0, 0, 20, 10}, pixel, PixelFormat(set, TypeU8));
    shared_ptr<MetaData> meta(new MetaData);
    MetaDataSection* std = meta.ExclusiveData()->rwGetSection("/STD").ExclusiveData();
    std->SetValue("Make", QStringLiteral("Maker"));
    std->SetValue("Author", QStringLiteral("An Author"));
    SaveChoice choice;
    choice.alpha = true;
    choice.compression = 8;
    const QString file = path("alpha.tif");
    ASSERT_TRUE(saveThroughManager(manager_, file, plane, meta, choice)) << manager_.LastError().toStdString();

    PixelPlane loaded;
    shared_ptr<MetaData> back(new MetaData);
    ASSERT_TRUE(manager_.LoadPlane(file, loaded, back, nullptr, nullptr)) << manager_.LastError().toStdString();
    EXPECT_EQ(samplesOf(loaded, set), samplesOf(plane, set));
    ASSERT_TRUE(loaded.profile());
    // The profile is recognised by its description text, which shows that it was read from the
    // file and parsed, not merely that some profile is present.
    const QString* description = loaded.profile()->FindTag<QString>(CMM::Sig::desc);
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->startsWith(QLatin1String("sRGB")));
    const shared_ptr<MetaDataSection>& loadedStd = back->GetSection("/STD");
    ASSERT_TRUE(loadedStd);
    EXPECT_EQ(loadedStd->GetValue("Make").toString(), QStringLiteral("Maker"));
    EXPECT_EQ(loadedStd->GetValue("Author").toString(), QStringLiteral("An Author"));
    // The test did not set a width, so this value has to come from the load itself.
    EXPECT_EQ(loadedStd->GetValue("Width").toUInt(), 20u);
    const TiffFileModel model(readAll(file));
    // Tag 338 describes the extra sample, and 2 means alpha that is not multiplied into the
    // colour.
    EXPECT_EQ(model.directory(model.firstOffset()).value(338), 2u);
}

// The file with the value of one SHORT entry of IFD0 replaced.
QByteArray withShortValue(const QByteArray& file, quint16 tag, quint16 value)
{
    // The value is overwritten in place, so the file keeps its length and all offsets stay valid.
    // If the tag is absent the file comes back unchanged.
    const TiffFileModel model(file);
    QByteArray out = file;
    const quint32 at = model.firstOffset();
    for (quint16 i = 0; i < model.u16(at); ++i) {
        const int e = int(at) + 2 + 12 * i;
        if (model.u16(quint64(e)) == tag) {
            // A single SHORT fills the first two of the four value bytes, in the file's own byte
            // order. The value 6 becomes 06 00 in a little-endian file and 00 06 in a big-endian
            // one.
            out[e + 8] = char(model.bigEndian() ? value >> 8 : value & 0xFF);
            out[e + 9] = char(model.bigEndian() ? value & 0xFF : value >> 8);
        }
    }
    return out;
}

// Orientation 6 turns the loaded plane and the size "STD" records for it; the metadata-only
// read keeps the directory's own size.
TEST_F(TiffFormatTest, OrientationTurnsTheLoadOnly)
{
    const PixelPlane plane = randomPlane(ColorSpaceGray, false, 30, 20);
    const QString file = path("turn.tif");
    ASSERT_TRUE(saveThroughManager(manager_, file, plane, {}, {}));
    // The saved file must already have an orientation entry, because the helper can only change
    // one and not add it.
    writeAll(file, withShortValue(readAll(file), 274, 6));

    PixelPlane loaded;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager_.LoadPlane(file, loaded, meta, nullptr, nullptr)) << manager_.LastError().toStdString();
    // Orientation 6 is a quarter turn, so the stored 30 x 20 must load as 20 x 30. The metadata
    // has to describe the turned plane and not the stored one.
    EXPECT_EQ(loaded.width(), 20);
    EXPECT_EQ(loaded.height(), 30);
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toUInt(), 20u);
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toUInt(), 30u);

    FileFormatTiff format;
    QFile device(file);
    shared_ptr<MetaData> info(new MetaData);
    // No plane is made here, so nothing is turned and the stored 30 x 20 is reported.
    ASSERT_TRUE(format.LoadMetaInfo(&device, info));
    EXPECT_EQ(info->GetSection("/STD")->GetValue("Width").toUInt(), 30u);
    EXPECT_EQ(info->GetSection("/STD")->GetValue("Height").toUInt(), 20u);
    shared_ptr<MetaData> none;
    format.lastError.clear();
    // Without an object to fill, the call returns false and sets no text.
    EXPECT_FALSE(format.LoadMetaInfo(&device, none));
    EXPECT_TRUE(format.lastError.isEmpty());
}

// A load with a thumbnail gives the full plane and a preview of at most 256 pixels.
TEST_F(TiffFormatTest, LoadWithThumbnail)
{
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, false);
    PixelPlane plane(set, TypeU8, {4000, 3000}, {});
    const unsigned char pixel[3] = {10, 200, 30};
    fill(plane, {0, 0, 4000, 3000}, pixel, PixelFormat(set, TypeU8));
    SaveChoice choice;
    choice.compression = 8;
    choice.division = 1;
    const QString file = path("large.tif");
    ASSERT_TRUE(saveThroughManager(manager_, file, plane, {}, choice)) << manager_.LastError().toStdString();
    PixelPlane loaded;
    shared_ptr<MetaData> meta;
    QImage thumbnail;
    ASSERT_TRUE(manager_.LoadPlane(file, loaded, meta, &thumbnail, nullptr)) << manager_.LastError().toStdString();
    EXPECT_EQ(loaded.size(), plane.size());
    // The longer side is brought to 256 and the other follows: 3000 * 256 / 4000 = 192.
    EXPECT_EQ(thumbnail.size(), QSize(256, 192));
    const QRgb centre = thumbnail.pixel(128, 96);
    // The plane has one colour, so scaling cannot change it by much. The tolerance of 2 leaves
    // room for rounding.
    EXPECT_NEAR(qRed(centre), 10, 2);
    EXPECT_NEAR(qGreen(centre), 200, 2);
    EXPECT_NEAR(qBlue(centre), 30, 2);
}

// Damaged and cut files fail with a clear error.
TEST_F(TiffFormatTest, DamagedFilesFail)
{
    const PixelPlane plane = randomPlane(ColorSpaceRGB, false, 16, 16);
    const QString file = path("good.tif");
    ASSERT_TRUE(saveThroughManager(manager_, file, plane, {}, {}));
    const QByteArray good = readAll(file);
    // No strip offsets: the tag renamed to one nobody reads.
    QByteArray noStrips = good;
    {
        const TiffFileModel model(good);
        const quint32 at = model.firstOffset();
        for (quint16 i = 0; i < model.u16(at); ++i) {
            const int e = int(at) + 2 + 12 * i;
            if (model.u16(quint64(e)) == 273) {
                // Written low byte first, because files saved with the default choice are
                // little-endian. Tag 273 becomes 0xFFF0, while its type, count and value stay as
                // they were, so nothing else in the file moves.
                noStrips[e] = char(0xF0);
                noStrips[e + 1] = char(0xFF);
            }
        }
    }
    struct Case
    {
        const char* name;
        QByteArray content;
        const char* error;
    };
    // The plane has 16 * 16 * 3 = 768 bytes of uncompressed samples, so 400 bytes cannot hold
    // them. The two cases must fail with different texts: one for a directory that cannot be used,
    // one for data that run out.
    const Case cases[] = {
        {"no strip or tile offsets", noStrips, "Damaged file!"},
        {"cut in the image data", good.left(400), "Read error!"},
    };
    FileFormatTiff format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.content;
        QBuffer buffer(&bytes);
        PixelPlane loaded;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta;
        EXPECT_FALSE(format.LoadPlane(&buffer, loaded, profile, meta, nullptr, nullptr));
        // The format object is shared and its text is not cleared between the cases. As the
        // expected texts differ, one left over from the first case would show in the second.
        EXPECT_EQ(format.lastError, QString::fromLatin1(c.error));
    }
}

// The file offset of entry `tag` of the first directory, and of its values.
struct EntryAt
{
    // Both stay at -1 when the tag is not found, and callers must check this before using them as
    // indexes.
    int entry = -1;
    int values = -1;
};

// Gives positions instead of values, so a test can overwrite a number where it stands without
// rebuilding the file.
EntryAt findEntry(const QByteArray& file, quint16 tag)
{
    const TiffFileModel model(file);
    const quint32 at = model.firstOffset();
    for (quint16 i = 0; i < model.u16(at); ++i) {
        const int e = int(at) + 2 + 12 * i;
        if (model.u16(quint64(e)) != tag)
            continue;
        const quint32 count = model.u32(quint64(e) + 4);
        // Knows two sizes only: 2 bytes for SHORT and 4 for anything else, so it suits tags stored
        // as SHORT or LONG.
        const unsigned size = model.u16(quint64(e) + 2) == 3 ? 2 : 4;
        // Four LONGs take 16 bytes, so the entry holds the offset where they lie. A single LONG
        // fits, and its position is the value field itself, 8 bytes into the entry.
        return {e, count * size > 4 ? int(model.u32(quint64(e) + 8)) : e + 8};
    }
    return {};
}

// Assumes a little-endian file, which the default save choice gives. The casts to unsigned keep
// bytes from 0x80 up from being extended with their sign.
quint32 readLong(const QByteArray& file, int at)
{
    return quint32(uchar(file[at])) | (quint32(uchar(file[at + 1])) << 8) | (quint32(uchar(file[at + 2])) << 16)
           | (quint32(uchar(file[at + 3])) << 24);
}

// The counterpart of `readLong`, low byte first. It replaces four bytes and leaves the length of
// the file alone.
void writeLong(QByteArray& file, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A strip whose data end before its rows do (its byte count cut short, the next strip's data
// behind it) opens with the rows that were read, the rest of that strip empty, every other strip
// whole, and the damaged-file warning; a file cut inside its data, or a byte count beyond the end
// of the file, is refused with a text. No compression reads the next strip's bytes as its own.
TEST_F(TiffFormatTest, ACutStripOpensInPartWithTheWarningOrIsRefused)
{
    constexpr int kSide = 28; // four strips of 7 rows
    const PixelPlane plane = randomPlane(ColorSpaceRGB, false, kSide, kSide, 11);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    const std::vector<unsigned char> source = samplesOf(plane, rgb);
    const std::size_t rowBytes = std::size_t(kSide) * 3;
    // Copies one packed row out of the samples, so that rows can be compared singly and a failure
    // names its row.
    const auto row = [rowBytes](const std::vector<unsigned char>& samples, int y) {
        return std::vector<unsigned char>(samples.begin() + std::ptrdiff_t(rowBytes * std::size_t(y)),
                                          samples.begin() + std::ptrdiff_t(rowBytes * std::size_t(y + 1)));
    };
    // Rows without data are expected to be zero in all three channels.
    const std::vector<unsigned char> black(rowBytes, 0);

    for (const unsigned short compression : {1, 5, 8, 32773}) {
        SCOPED_TRACE(compression);
        const QString file = path("strips.tif");
        SaveChoice choice;
        choice.compression = compression;
        choice.division = 1;
        ASSERT_TRUE(saveThroughManager(manager_, file, plane, {}, choice));
        const QByteArray good = readAll(file);
        const EntryAt offsets = findEntry(good, 273), counts = findEntry(good, 279);
        ASSERT_GE(offsets.values, 0);
        ASSERT_GE(counts.values, 0);
        // The helpers step through the counts four bytes at a time, so the test must not go on if
        // the writer stored them as SHORTs.
        ASSERT_EQ(TiffFileModel(good).u16(quint64(counts.entry) + 2), 4) << "byte counts as LONGs";
        // The counts follow each other, so strip i is at 4 * i: 4 is the second strip and 12 the
        // fourth and last.
        const quint32 secondCount = readLong(good, counts.values + 4);
        const quint32 lastStart = readLong(good, offsets.values + 12), lastCount = readLong(good, counts.values + 12);

        struct Case
        {
            const char* name;
            QByteArray bytes;
            bool opens; // else refused with "Read error!"
        };
        std::vector<Case> cases;
        for (const int percent : {25, 75}) {
            QByteArray cut = good;
            // Only the count is changed; the strip's bytes stay in the file. Uncompressed, a strip
            // has 7 * 28 * 3 = 588 bytes and a row has 84. A quarter is 147 bytes, which is one
            // full row and part of the next; three quarters is 441, which is five full rows and
            // part of the sixth.
            writeLong(cut, counts.values + 4, quint32(secondCount * percent / 100));
            cases.push_back({percent == 25 ? "second strip's count cut to a quarter" : "second strip's count cut to three quarters",
                             cut, true});
        }
        cases.push_back({"file cut inside the last strip", good.left(int(lastStart + lastCount / 2)), false});
        QByteArray beyond = good;
        // The strip starts behind the header, so a count as large as the whole file must run past
        // its end.
        writeLong(beyond, counts.values + 12, quint32(good.size()));
        cases.push_back({"last strip's count beyond the end of the file", beyond, false});

        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QByteArray bytes = c.bytes;
            QBuffer buffer(&bytes);
            FileFormatTiff format;
            PixelPlane loaded;
            FileFormatBase::ProfilePtr profile;
            shared_ptr<MetaData> meta;
            const bool opened = format.LoadPlane(&buffer, loaded, profile, meta, nullptr, nullptr);
            if (!c.opens) {
                EXPECT_FALSE(opened);
                EXPECT_EQ(format.lastError, QStringLiteral("Read error!"));
                continue;
            }
            ASSERT_TRUE(opened) << format.lastError.toStdString();
            // The load succeeds here, so the warning is the only sign for the user that part of
            // the picture is missing.
            EXPECT_EQ(format.lastWarning, PartlyReadWarning());
            const std::vector<unsigned char> got = samplesOf(loaded, rgb);
            for (int y = 0; y < kSide; ++y) {
                // Strip 1 covers rows 7 to 13. It is left out of this loop because how many of its
                // rows survive depends on the compression; only its first and last rows are
                // certain enough to check below.
                if (y / 7 == 1)
                    continue;
                EXPECT_EQ(row(got, y), row(source, y)) << "row " << y << " of an intact strip";
            }
            EXPECT_EQ(row(got, 7), row(source, 7)) << "the damaged strip's first row was read";
            EXPECT_EQ(row(got, 13), black) << "the damaged strip's last row has no data";
        }

        // The intact file still opens without a word.
        QByteArray whole = good;
        QBuffer buffer(&whole);
        FileFormatTiff format;
        PixelPlane loaded;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta;
        ASSERT_TRUE(format.LoadPlane(&buffer, loaded, profile, meta, nullptr, nullptr));
        // Without this check, a loader that warned about every file would pass the damaged cases.
        EXPECT_TRUE(format.lastWarning.isEmpty());
        EXPECT_EQ(samplesOf(loaded, rgb), source);
    }
}

// Turns a number of progress steps into a cancel at a repeatable point, with no timing or second
// thread. The base class counts the step first, so the progress is up to date when the cancel
// comes.
class CancelAfter : public ProgressData
{
public:
    explicit CancelAfter(int steps) : left_(steps) {}
    void addDone() override
    {
        ProgressData::addDone();
        // The counter meets zero once and then goes negative, so `cancel` is called a single time.
        if (--left_ == 0)
            cancel();
    }

private:
    int left_;
};

// A save cancelled while the pixels are written fails with "Canceled by user" and leaves the
// file it would have replaced as it was.
TEST_F(TiffFormatTest, CancelledSaveKeepsTheOldFile)
{
    const QString file = path("kept.tif");
    writeAll(file, QByteArray("old contents"));
    for (int division : {1, 2}) {
        SCOPED_TRACE(division);
        SaveChoice choice;
        choice.division = division;
        choice.compression = 5;
        // The third step cancels. A 64 x 64 plane makes 10 strips of 7 rows or 16 tiles of 16 x
        // 16, so the save is still under way by then.
        CancelAfter progress(3);
        EXPECT_FALSE(saveThroughManager(manager_, file, randomPlane(ColorSpaceRGB, false, 64, 64), {}, choice,
                                        &progress));
        EXPECT_EQ(manager_.LastError(), QStringLiteral("Canceled by user"));
        EXPECT_EQ(readAll(file), QByteArray("old contents"));
        // A single file in the directory means that the unfinished output was not left beside the
        // old one.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);
    }
}

// A device that stops taking data fails the save with "Write error!", wherever it stops.
TEST_F(TiffFormatTest, FailingDeviceFailsTheSave)
{
    const PixelPlane plane = randomPlane(ColorSpaceRGB, false, 40, 30);
    // The codec is called directly, because a save through the manager goes to a file name while
    // this test has to supply its own device.
    FileFormatBase* format = manager_.GetCodec(QStringLiteral("tif"), FileFormatManager::ActionSave, 40, true);
    ASSERT_NE(format, nullptr);
    // The number of bytes the device takes before it fails. 4 stops inside the 8-byte header and 8
    // right behind it, and the larger limits fall later in the file. The samples alone are 3600
    // bytes uncompressed. The text must be the same at every point.
    for (qint64 writable : {4, 8, 100, 3000, 3700}) {
        SCOPED_TRACE(writable);
        FaultyDevice device({}, -1, writable);
        FileFormatBase::SaveOptionsPtr record =
            manager_.GetNativeSaveOptions(&device, QStringLiteral("tif"), plane, {});
        ASSERT_TRUE(record);
        record->plane = plane;
        EXPECT_FALSE(format->Save(record, nullptr));
        EXPECT_EQ(format->lastError, QStringLiteral("Write error!"));
    }
}

// JPEG files of our writer load back through the manager close to the plane.
TEST_F(TiffFormatTest, JpegFilesLoadBack)
{
    for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK})
        for (int division : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "space " << space << ", division " << division);
            const ChannelSet set = ChannelSet::standardChannels(space, false);
            // Neither side is a multiple of 8, so the last JPEG blocks of each row and column are
            // incomplete and their padding has to be cut off.
            const int W = 70, H = 45;
            const unsigned n = set.count();
            std::vector<unsigned char> bytes(std::size_t(W) * H * n);
            // A smooth wave suits JPEG, while random samples would lose too much to be compared.
            // Values run from 28 to 228, so nothing clips, and each channel has its own phase and
            // slope, so mixed-up channels would show.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    for (unsigned c = 0; c < n; ++c)
                        bytes[(std::size_t(y) * W + x) * n + c] =
                            static_cast<unsigned char>(128 + 100 * std::sin(0.05 * x + 0.04 * y * (c + 1) + c));
            PixelPlane plane(set, TypeU8, {W, H}, {});
            setData(plane, {0, 0, W, H}, bytes.data(), unsigned(W * set.count()), PixelFormat(set, TypeU8));
            SaveChoice choice;
            choice.compression = 7;
            choice.division = division;
            const QString file = path("jpeg.tif");
            ASSERT_TRUE(saveThroughManager(manager_, file, plane, {}, choice)) << manager_.LastError().toStdString();
            PixelPlane loaded;
            shared_ptr<MetaData> meta;
            ASSERT_TRUE(manager_.LoadPlane(file, loaded, meta, nullptr, nullptr)) << manager_.LastError().toStdString();
            const std::vector<unsigned char> back = samplesOf(loaded, set);
            ASSERT_EQ(back.size(), bytes.size());
            double sum = 0;
            for (std::size_t i = 0; i < bytes.size(); ++i)
                sum += (double(back[i]) - bytes[i]) * (double(back[i]) - bytes[i]);
            // This is the peak signal-to-noise ratio in decibels. More than 30 means a mean
            // squared error below about 65, or roughly 8 levels. The floor of 1 avoids a division
            // by zero when the samples are identical.
            EXPECT_GT(10 * std::log10(255.0 * 255.0 * double(bytes.size()) / std::max(sum, 1.0)), 30.0);
        }
}

}  // namespace TiffFormatTestFile
} // namespace
} // namespace Nurvo::Test
