// JPEG metadata: segments that exiftool writes survive a load and a save as exiftool reads them
// back, rationals with the terms they had; the EXIF block's offsets are even (exiftool's
// validation); the profile chunks, XMP limit, save options and resolutions behave as users rely
// on; segments that lie about their length are never read beyond.
#include "fileformat/jpeg/JpegTestSupport.h"
#include "fileformat/TestDevices.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/jpeg/FileFormatJPEG.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/options/FileSaveOptionsJpeg.h"
#include "fileformat/tags/IPTC.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>

namespace Nurvo::Test {
namespace {
namespace JpegMetaDataTestFile {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;
using namespace Jpeg;

// An absolute system path: the tests that embed this profile or compare against it need the colord
// profiles installed on the machine that runs them.
const QString kAdobeRGB = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");

// What one load gives back. LoadPlane returns the profile apart from the plane, so a test that
// wants to save the picture with the profile it came with must call plane.setProfile(profile)
// first.
struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    // Starts as an empty MetaData object, not as null, so the load is handed a container from the
    // start.
    shared_ptr<MetaData> meta{new MetaData};
    QString error;
};

// Takes the bytes by value because QBuffer needs a modifiable array to point to. The buffer is
// passed on unopened, unlike in the tests that construct JpegFileStruct themselves and open theirs
// first.
Loaded loadBytes(QByteArray data)
{
    Loaded l;
    FileFormatJpeg format;
    QBuffer buffer(&data);
    l.ok = format.LoadPlane(&buffer, l.plane, l.profile, l.meta, nullptr, nullptr);
    // Copied out because the format object, and its lastError with it, is gone once the function
    // returns.
    l.error = format.lastError;
    return l;
}

// Reads one entry of the "/STD" section. Without that section the result is an invalid QVariant,
// which converts to 0, so a comparison with an expected resolution fails instead of dereferencing
// null. The metadata pointer itself must not be null.
QVariant stdValue(const shared_ptr<MetaData>& meta, const char* name)
{
    const shared_ptr<MetaDataSection>& std = meta->GetSection("/STD");
    return std ? std->GetValue(name) : QVariant();
}

// The two switches of a save, usually given as a braced pair in this order: {false, true} saves
// without EXIF but with the profile, {true, false} the other way round.
struct SaveSetup
{
    bool usedExif = true;
    bool usedProfile = true;
};

// Saves the plane with its profile and metadata through the format; the file's bytes.
QByteArray save(const PixelPlane& plane, const shared_ptr<MetaData>& meta, SaveSetup setup = {},
                QString* error = nullptr)
{
    FileFormatJpeg format;
    const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
    // The record is created from the colour space, an 8-bit sample type and the size alone; the
    // pixels and the metadata are attached afterwards. The capabilities offer both profile and
    // EXIF, so the two Set calls below decide whether either is used.
    FileFormatBase::SaveOptionsPtr record =
        format.CreateNativeSaveOptions(space, TypeU8, plane.size(), BaseCapsFlags(CapSave) | CapProfile | CapExif, {});
    record->plane = plane;
    record->metaData = meta;
    record->SetUsedExif(setup.usedExif);
    record->SetUsedProfile(setup.usedProfile);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The record keeps a plain pointer to the local buffer, so the save has to run before this
    // function returns.
    record->device = &buffer;
    const bool ok = format.Save(record, nullptr);
    // A caller that passes an error string judges the outcome itself: an empty string means
    // success. Without one, a failed save fails the test in the check below.
    if (error)
        *error = ok ? QString() : format.lastError;
    EXPECT_TRUE(ok || error) << format.lastError.toStdString();
    return bytes;
}

// exiftool's reading of a file: "group:tag" -> value.
QJsonObject exiftoolJson(const QString& path)
{
    QProcess p;
    // -G1 puts the specific group before each name, so IFD0 and IFD1 stay apart; -a keeps tags
    // that occur more than once; -struct keeps XMP structures nested.
    p.start(QStringLiteral("exiftool"), {QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-a"),
                                         QStringLiteral("-struct"), path});
    p.waitForFinished(60000);
    // exiftool prints an array with one object per file, and one file was asked for. If there was
    // no output, the result is an empty object, and checks for an expected key fail.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
}

// Turns a value of whatever JSON type into text that gtest can compare and print. The value is
// wrapped in an array because a JSON document cannot hold a bare string or number: "Acme" becomes
// ["Acme"].
std::string jsonText(const QJsonValue& v)
{
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

// The profile as the colour engine serialises it, which lets two profile objects be compared by
// content. A null profile is recorded as a failure and gives empty bytes; the && keeps Save from
// being called on it.
QByteArray iccBytes(const FileFormatBase::ProfilePtr& profile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(profile && profile->Save(buffer));
    return bytes;
}

// A temporary directory that is deleted along with the object, so the paths it hands out are good
// only while it lives. Each test makes its own, and names such as "p.jpg" can repeat between tests
// without clashing.
class Dir
{
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const QByteArray& data)
    {
        writeAll(path(name), data);
        return path(name);
    }
    // Makes a JPEG file with the external cjpeg tool, so the starting picture does not depend on
    // the writer under test. The uncompressed source stays beside it: "in.jpg" is made from
    // "in.jpg.pnm".
    QString cjpeg(const QString& name, int width, int height, int channels)
    {
        const QString source = write(name + QStringLiteral(".pnm"), pnmBytes(photoLike(width, height, channels)));
        runTool(QStringLiteral("cjpeg"), {QStringLiteral("-outfile"), path(name), source});
        return path(name);
    }

private:
    QTemporaryDir dir_;
};

// The reference is exiftool on both sides: it tags a file made by cjpeg, the format loads and
// saves that file, and exiftool's readings of the original and the copy are compared. exiv2 then
// reads the copy as a second opinion.
TEST(JpegMetaDataTest, ExiftoolMetadataSurvivesLoadAndSave)
{
    Dir dir;
    const QString original = dir.cjpeg(QStringLiteral("in.jpg"), 64, 48, 3);
    // -overwrite_original keeps exiftool from leaving a backup copy. Giving Keywords twice makes a
    // list of two entries, and "<=" takes the profile's content from the file named after it.
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"),
                        {QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Acme"), QStringLiteral("-Model=Box 1"),
                         QStringLiteral("-Artist=A. Painter"), QStringLiteral("-Copyright=(c) A. Painter"),
                         QStringLiteral("-ExposureTime=1/125"), QStringLiteral("-FNumber=5.6"), QStringLiteral("-ISO=200"),
                         QStringLiteral("-DateTimeOriginal=2021:06:01 10:20:30"), QStringLiteral("-GPSLatitude=48.5"),
                         QStringLiteral("-GPSLatitudeRef=N"), QStringLiteral("-GPSLongitude=9.25"),
                         QStringLiteral("-GPSLongitudeRef=E"), QStringLiteral("-IPTC:Keywords=alpha"),
                         QStringLiteral("-IPTC:Keywords=beta"), QStringLiteral("-IPTC:City=Ulm"),
                         QStringLiteral("-XMP-dc:Title=A title"), QStringLiteral("-XMP-dc:Creator=A. Painter"),
                         QStringLiteral("-ICC_Profile<=") + kAdobeRGB, original}));
    Loaded l = loadBytes(readAll(original));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // Puts the loaded profile on the plane, since the save writes the plane's profile. Without
    // this step the ICC comparisons below would not be about the embedded Adobe RGB profile.
    l.plane.setProfile(l.profile);
    const QString saved = dir.write(QStringLiteral("out.jpg"), save(l.plane, l.meta));

    // Whole groups that pass through, and the single entries of the rebuilt directories that
    // come from the document. The profile goes through the colour engine, which rewrites its
    // identifier and text tags; its header and colorimetry stay.
    const QStringList groups = {QStringLiteral("GPS:"), QStringLiteral("IPTC:"), QStringLiteral("XMP-dc:"),
                                QStringLiteral("ICC-header:")};
    const QStringList entries = {
        QStringLiteral("IFD0:Make"), QStringLiteral("IFD0:Model"), QStringLiteral("IFD0:Artist"),
        QStringLiteral("IFD0:Copyright"), QStringLiteral("ExifIFD:ExposureTime"), QStringLiteral("ExifIFD:FNumber"),
        QStringLiteral("ExifIFD:ISO"), QStringLiteral("ExifIFD:DateTimeOriginal"),
        QStringLiteral("ICC_Profile:MediaWhitePoint"), QStringLiteral("ICC_Profile:RedMatrixColumn"),
        QStringLiteral("ICC_Profile:GreenMatrixColumn"), QStringLiteral("ICC_Profile:BlueMatrixColumn"),
    };
    const QJsonObject before = exiftoolJson(original);
    const QJsonObject after = exiftoolJson(saved);
    // Walks the original's tags, so one that the save dropped turns up as a difference: its value
    // in the copy is then undefined.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const bool inGroup = std::any_of(groups.begin(), groups.end(), [&](const QString& g) {
            return it.key().startsWith(g);
        });
        // Tags in neither list are left out of the comparison. ICC-header:ProfileID belongs to a
        // listed group but is skipped by name, because the colour engine writes a new identifier.
        if ((!inGroup && !entries.contains(it.key())) || it.key() == QLatin1String("ICC-header:ProfileID"))
            continue;
        EXPECT_EQ(jsonText(after.value(it.key())), jsonText(it.value())) << it.key().toStdString();
    }
    // The loop above passes over an entry that the original lacks without a word, so this makes
    // sure that every listed entry really was compared.
    for (const QString& e : entries)
        EXPECT_TRUE(before.contains(e)) << e.toStdString();
    // Orientation and thumbnail were not among the tags given to exiftool; the save adds them on
    // its own.
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Orientation")).toString(), QStringLiteral("Horizontal (normal)"));
    EXPECT_TRUE(after.contains(QStringLiteral("IFD1:ThumbnailImage")));

    // exiv2 reads the same values.
    QProcess exiv2;
    exiv2.start(QStringLiteral("exiv2"), {QStringLiteral("-pa"), saved});
    exiv2.waitForFinished(60000);
    const QString listing = QString::fromUtf8(exiv2.readAllStandardOutput());
    // The list mixes key names with values, so both the directory entries and their contents have
    // to be legible to exiv2.
    for (const char* needle : {"Exif.Image.Make", "Acme", "Exif.GPSInfo.GPSLatitude", "Iptc.Application2.City",
                               "Ulm", "Xmp.dc.title", "A title"})
        EXPECT_TRUE(listing.contains(QLatin1String(needle))) << needle;
}

// exiftool's complaints of a missing required tag about a file, one a line.
std::string missingRequiredTags(const QString& path)
{
    QProcess p;
    // -a reports every warning instead of just the first, and -s3 prints the bare text without tag
    // names, which gives one complaint per line to filter.
    p.start(QStringLiteral("exiftool"), {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"),
                                         QStringLiteral("-s3"), path});
    p.waitForFinished(60000);
    QStringList missing;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Missing required")))
            missing << line;
    // Empty when no required tag is missing, so callers compare with "" and a failure prints the
    // complaints themselves.
    return missing.join(QLatin1Char('\n')).toStdString();
}

// A camera's EXIF and image-directory tags, loaded and saved again as JPEG and as TIFF through
// the manager as a user's save does, read back by exiftool with the values they had; neither
// file lacks a tag exiftool's validation requires.
TEST(JpegMetaDataTest, CameraTagsSurviveSavingAsJpegAndTiff)
{
    // Goes through FileFormatManager instead of FileFormatJpeg, so the choice of format by file
    // extension is covered too, and the same loaded metadata is written to two containers.
    Dir dir;
    const QString original = dir.cjpeg(QStringLiteral("camera.jpg"), 64, 48, 3);
    struct Tag
    {
        const char* assignment; // as exiftool is told to write it; "#" takes the number
        const char* key;        // exiftool's group and name
        // What a JPEG save says instead, where it states what its own encoder did.
        const char* asJpeg = nullptr;
    };
    const Tag tags[] = {
        {"-ExifIFD:SceneType#=1", "ExifIFD:SceneType"},
        {"-ExifIFD:SensingMethod#=2", "ExifIFD:SensingMethod"},
        {"-ExifIFD:FileSource#=3", "ExifIFD:FileSource"},
        {"-ExifIFD:CustomRendered#=1", "ExifIFD:CustomRendered"},
        {"-ExifIFD:CompressedBitsPerPixel=4", "ExifIFD:CompressedBitsPerPixel"},
        {"-ExifIFD:LensInfo=18 55 3.5 5.6", "ExifIFD:LensInfo"},
        {"-ExifIFD:LensMake=Acme Optics", "ExifIFD:LensMake"},
        {"-ExifIFD:LensModel=Zoom 18-55mm", "ExifIFD:LensModel"},
        {"-ExifIFD:ComponentsConfiguration#=1 2 3 0", "ExifIFD:ComponentsConfiguration"},
        {"-IFD0:DocumentName=Holiday", "IFD0:DocumentName"},
        {"-IFD0:ImageDescription=A beach at noon", "IFD0:ImageDescription"},
        {"-IFD0:Rating=4", "IFD0:Rating"},
        {"-IFD0:ProcessingSoftware=Firmware 1.02", "IFD0:ProcessingSoftware"},
        {"-IFD0:YCbCrPositioning#=2", "IFD0:YCbCrPositioning", "Centered"},
    };
    // The stated EXIF dimensions agree with the 64 x 48 picture that cjpeg made.
    QStringList arguments = {QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Acme"),
                             QStringLiteral("-Model=Box 1"), QStringLiteral("-ExifImageWidth=64"),
                             QStringLiteral("-ExifImageHeight=48")};
    for (const Tag& t : tags)
        arguments << QString::fromLatin1(t.assignment);
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"), arguments << original));
    const QJsonObject before = exiftoolJson(original);
    // Stops if exiftool did not accept an assignment: later a tag absent from both files would
    // compare as equal and prove nothing.
    for (const Tag& t : tags)
        ASSERT_TRUE(before.contains(QLatin1String(t.key))) << t.key;
    // The original must pass first, so that a required tag missing later is the save's doing.
    ASSERT_EQ(missingRequiredTags(original), "");

    FileFormatManager manager(nullptr);
    PixelPlane plane;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(original, plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
    // A picture that never had EXIF, only an author, gets a complete EXIF directory too.
    shared_ptr<MetaData> authorOnly(new MetaData);
    // rwGetSection gives a section to write into even though the metadata is still empty.
    // ExclusiveData is the way to write access at both levels, the metadata and the section.
    authorOnly.ExclusiveData()->rwGetSection("/STD").ExclusiveData()->SetValue("Author", QStringLiteral("A. Painter"));
    for (const char* ext : {"jpg", "tif"}) {
        SCOPED_TRACE(ext);
        // Saves under the given name with the current extension and returns the path, or an empty
        // string if the manager offers no options. Inside the lambda only EXPECT checks are
        // possible, because gtest's ASSERT macros return without a value; hence the explicit test
        // of the record.
        auto saveAs = [&](const QString& name, const shared_ptr<MetaData>& metadata) {
            const QString saved = dir.path(name + QLatin1Char('.') + QLatin1String(ext));
            FileFormatBase::SaveOptionsPtr record =
                manager.GetNativeSaveOptions(nullptr, QLatin1String(ext), plane, metadata);
            EXPECT_TRUE(record);
            if (!record)
                return QString();
            record->fileName = saved;
            record->plane = plane;
            record->metaData = metadata;
            // Sets the flags outright, so the outcome does not hang on the defaults of either
            // format.
            record->used = CapProfile | CapExif;
            EXPECT_TRUE(manager.Save(record, nullptr)) << manager.LastError().toStdString();
            return saved;
        };
        const QString saved = saveAs(QStringLiteral("saved"), meta);
        const QJsonObject after = exiftoolJson(saved);
        for (const Tag& t : tags) {
            // YCbCrPositioning is the one tag with its own JPEG answer: the original is given 2,
            // the JPEG copy must say "Centered" as its encoder did, and the TIFF copy must repeat
            // what the original said.
            const QJsonValue expected = t.asJpeg && QLatin1String(ext) == QLatin1String("jpg")
                                            ? QJsonValue(QLatin1String(t.asJpeg))
                                            : before.value(QLatin1String(t.key));
            EXPECT_EQ(jsonText(after.value(QLatin1String(t.key))), jsonText(expected)) << t.key;
        }
        EXPECT_EQ(missingRequiredTags(saved), "");
        const QString plain = saveAs(QStringLiteral("author"), authorOnly);
        // The general "Author" entry of "/STD" has to come out as the Artist tag of the first
        // directory.
        EXPECT_EQ(exiftoolJson(plain).value(QStringLiteral("IFD0:Artist")).toString(), QStringLiteral("A. Painter"));
        EXPECT_EQ(missingRequiredTags(plain), "");
    }
}

// exiftool's verbose listing of a file's rationals as stored: "FocalLength" -> "4103/1000",
// a list of values as "52/1 31/1 617/50"; the first directory's where several hold the tag.
std::map<QString, std::string> storedRationals(const QString& path)
{
    std::map<QString, std::string> out;
    const QString listing = QString::fromUtf8(toolOutput(QStringLiteral("exiftool"), {QStringLiteral("-v2"), path}));
    // "  | | 5)  FocalLength = 4.103 (4103/1000)"
    const QRegularExpression line(QStringLiteral("\\d+\\)\\s+(\\w+) = [^\\n(]*\\(([-\\d/ ]+)\\)\\s*$"),
                                  QRegularExpression::MultilineOption);
    // The first capture is the tag name, the second the stored terms. The pattern demands that the
    // first bracket on the line hold nothing but digits, signs, slashes and spaces up to the
    // line's end, so entries whose bracket holds words are passed over. The minus sign is included
    // so that -2/6 is found.
    for (auto it = line.globalMatch(listing); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // emplace leaves an existing key alone, which is what makes the first directory win when a
        // tag is listed again further down.
        out.emplace(m.captured(1), m.captured(2).toStdString());
    }
    return out;
}

// Rationals read from a file go back as the file stored them, unreduced and in both signs,
// when the picture is saved as JPEG or TIFF; a value set since is approximated anew. exiftool writes the originals and reads the terms back.
TEST(JpegMetaDataTest, RationalsReadFromAFileAreWrittenBackAsTheyWere)
{
    Dir dir;
    const QString original = dir.cjpeg(QStringLiteral("camera.jpg"), 64, 48, 3);
    // One rational to follow: how exiftool is told to write it, the name it is listed under, and
    // the terms expected in the file.
    struct Tag
    {
        const char* assignment;
        const char* name;
        const char* stored; // as exiftool reads the original
    };
    // 28/10 and -2/6 are the telling ones: a writer that went through a floating-point value would
    // give 14/5 and -1/3. Some terms are exiftool's own choice, such as 12.34 seconds stored as
    // 617/50 and 76.711 metres as 76711/1000.
    const Tag tags[] = {
        {"-ExifIFD:FocalLength#=4103/1000", "FocalLength", "4103/1000"},
        {"-ExifIFD:FNumber#=28/10", "FNumber", "28/10"},
        {"-ExifIFD:ExposureTime#=1/250", "ExposureTime", "1/250"},
        {"-ExifIFD:ExposureCompensation#=-2/6", "ExposureCompensation", "-2/6"},
        {"-GPS:GPSAltitude=76.711", "GPSAltitude", "76711/1000"},
        {"-GPS:GPSLatitude=52 31 12.34", "GPSLatitude", "52/1 31/1 617/50"},
        {"-ExifIFD:DigitalZoomRatio#=3/2", "DigitalZoomRatio", "3/2"},
    };
    QStringList arguments{QStringLiteral("-overwrite_original"), QStringLiteral("-GPS:GPSLatitudeRef=N")};
    for (const Tag& t : tags)
        arguments << QString::fromLatin1(t.assignment);
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"), arguments << original));
    // Looks a name up without adding it to the map. "(none)" lets a failure message tell a lost
    // tag from one with other terms.
    auto stored = [](const std::map<QString, std::string>& rationals, const char* name) {
        const auto it = rationals.find(QLatin1String(name));
        return it == rationals.end() ? std::string("(none)") : it->second;
    };
    const std::map<QString, std::string> before = storedRationals(original);
    // Confirms that the original holds these exact terms; otherwise the checks after the save
    // would rest on a wrong premise.
    for (const Tag& t : tags)
        ASSERT_EQ(stored(before, t.name), t.stored) << t.name;

    FileFormatManager manager(nullptr);
    PixelPlane plane;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(original, plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
    // A value changed after the load: 2.5 is written as the writer's own fraction.
    meta.ExclusiveData()->rwGetSection("/EXIF").ExclusiveData()->SetValue("DigitalZoomRatio", 2.5);
    for (const char* ext : {"jpg", "tif"}) {
        SCOPED_TRACE(ext);
        const QString saved = dir.path(QStringLiteral("saved.") + QLatin1String(ext));
        // Unlike in the camera test, the plane and the metadata are not assigned to the record
        // afterwards, so the ones passed here have to reach the save.
        FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, QLatin1String(ext), plane, meta);
        ASSERT_TRUE(record);
        record->fileName = saved;
        record->used = CapProfile | CapExif;
        ASSERT_TRUE(manager.Save(record, nullptr)) << manager.LastError().toStdString();
        const std::map<QString, std::string> after = storedRationals(saved);
        // DigitalZoomRatio was read as 3/2 and then set to 2.5, so the stored terms must give way
        // to 5/2; the remaining tags keep theirs. qstrcmp compares the text, not the pointers.
        for (const Tag& t : tags)
            EXPECT_EQ(stored(after, t.name), qstrcmp(t.name, "DigitalZoomRatio") == 0 ? "5/2" : t.stored) << t.name;
    }
}

// exiftool's validation of a file: "OK", or a count of warnings and the warnings, one a line.
QString exiftoolValidation(const QString& path)
{
    // The output ends with a line break, so a caller that compares with "OK" has to trim it first.
    return QString::fromUtf8(toolOutput(QStringLiteral("exiftool"), {QStringLiteral("-validate"), QStringLiteral("-warning"),
                                                                      QStringLiteral("-a"), QStringLiteral("-s3"), path}));
}

// TIFF wants every offset on a word boundary, in the EXIF block of a JPEG file too: IFD1 and
// the values it points to follow IFD0's block, whose last sub-directory may end on an odd byte.
TEST(JpegMetaDataTest, EveryOffsetOfTheExifBlockIsEven)
{
    Dir dir;
    const PixelPlane plane = planeOf(ChannelSet::standardChannels(ColorSpaceRGB, false), 40, 30,
                                     photoLike(40, 30, 3).pixels);
    // Builds metadata with a handful of texts in one section. The section is fetched for writing
    // on each round, and repeated calls add to it.
    auto with = [](const char* section, std::vector<std::pair<const char*, QString>> texts) {
        shared_ptr<MetaData> meta(new MetaData);
        for (const auto& [name, text] : texts)
            meta.ExclusiveData()->rwGetSection(section).ExclusiveData()->SetValue(name, text);
        return meta;
    };
    struct Case
    {
        const char* what;
        shared_ptr<MetaData> meta;
        SaveSetup setup;
    };
    // With the closing NUL that TIFF text carries, "Prime" takes 6 bytes and "Primes" 7, so the
    // pair covers a value of either parity. The last case drops the document's EXIF, yet IFD0 and
    // IFD1 are still written and their offsets still count.
    const Case cases[] = {
        {"no document metadata", shared_ptr<MetaData>(new MetaData), {}},
        {"an EXIF text of odd length", with("/EXIF", {{"LensModel", QStringLiteral("Prime")}}), {}},
        {"an EXIF text of even length", with("/EXIF", {{"LensModel", QStringLiteral("Primes")}}), {}},
        {"a GPS text of odd length",
         with("GPS", {{"GPSVersionID", QStringLiteral("2.3.0.0")}, {"GPSMapDatum", QStringLiteral("WGS84")}}), {}},
        {"without EXIF", with("/EXIF", {{"LensModel", QStringLiteral("Prime")}}), {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.write(QStringLiteral("e.jpg"), save(plane, c.meta, c.setup));
        // IFD1 has to be there, because a clean validation of a file without it would say nothing
        // about the offsets that follow IFD0's block.
        ASSERT_TRUE(exiftoolJson(file).contains(QStringLiteral("IFD1:XResolution")));
        // The whole output is compared: a single warning replaces "OK" with a count and the text
        // of the warning, which the failure then shows.
        EXPECT_EQ(exiftoolValidation(file).trimmed().toStdString(), "OK");
    }
}

// Two halves: WriteProfile's splitting is checked on raw segments and against exiftool, then the
// joining is checked with segments built by hand in several orders. The first half drives
// JpegFileStruct directly, since its 140000 bytes are a pattern and no real profile.
TEST(JpegMetaDataTest, ProfilesAreSplitIntoChunksAndJoinedInSequenceOrder)
{
    Dir dir;
    // 140000 bytes go out as chunks of 65519, 65519 and 8962 bytes that exiftool joins again.
    QByteArray big(140000, '\0');
    // The pattern repeats every 256 bytes, and 65519 is not a multiple of 256, so the two full
    // chunks differ from each other. Swapping them or losing a byte at a seam would therefore
    // show.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 31 + 7) & 0xFF);
    QByteArray written;
    {
        // The inner scope ends the writer and its buffer before the bytes are examined.
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        JpegFileStruct jpeg(&buffer);
        jpeg_compress_struct* c = jpeg.compressor.get();
        c->image_width = c->image_height = 8;
        // libjpeg derives its defaults from the input colour space, so this and the component
        // count must be set before SetDefaults.
        c->in_color_space = JCS_GRAYSCALE;
        c->input_components = 1;
        jpeg.SetDefaults();
        jpeg.StartCompress(true);
        // Extra markers belong between the start of compression and the first row, as libjpeg
        // requires, so the profile cannot be written earlier or later than here.
        jpeg.WriteProfile(reinterpret_cast<const unsigned char*>(big.constData()), unsigned(big.size()));
        std::vector<unsigned char> row(8, 100);
        unsigned char* rows[] = {row.data()};
        // All eight rows have to be supplied, because libjpeg refuses to finish an image that is
        // short of the declared height. The same grey row serves for each.
        for (int y = 0; y < 8; ++y)
            jpeg.WriteScanlines(rows, 1);
        jpeg.FinishCompress();
    }
    std::vector<int> chunkSizes;
    int sequence = 0;
    for (const auto& s : segmentsOf(written))
        if (s.first == 0xE2) {
            // A segment as listed here starts with two marker bytes and two length bytes, so the
            // identifier sits at 4, the chunk number at 16, the chunk count at 17 and the data
            // from 18 on.
            ASSERT_EQ(s.second.mid(4, 12), QByteArray("ICC_PROFILE\0", 12));
            EXPECT_EQ(int(uchar(s.second[16])), ++sequence);
            EXPECT_EQ(int(uchar(s.second[17])), 3);
            // The length field can state at most 65535 bytes and includes its own 2, the 12 of the
            // identifier and the 2 counters, which leaves 65519 for data. The third chunk takes
            // 140000 - 2 * 65519 = 8962.
            chunkSizes.push_back(s.second.size() - 18);
        }
    EXPECT_EQ(chunkSizes, (std::vector<int>{65519, 65519, 8962}));
    const QString file = dir.write(QStringLiteral("big.jpg"), written);
    QProcess p;
    p.start(QStringLiteral("exiftool"), {QStringLiteral("-b"), QStringLiteral("-ICC_Profile"), file});
    p.waitForFinished(60000);
    EXPECT_TRUE(p.readAllStandardOutput() == big);

    // A profile in three chunks stored 1 2 3, 2 3 1, and without chunk 2.
    const QByteArray profile = readAll(kAdobeRGB);
    ASSERT_GT(profile.size(), 30);
    // The last part takes the remainder of the division: 100 bytes would be cut into 33, 33 and
    // 34.
    const int third = profile.size() / 3;
    const QByteArray parts[] = {profile.left(third), profile.mid(third, third), profile.mid(2 * third)};
    // Builds chunk n, counted from 1, and declares three chunks in all. The number travels inside
    // the segment, so the order in which the caller joins the segments is independent of it.
    auto chunk = [&](int n) {
        return segment(0xE2, QByteArray("ICC_PROFILE\0", 12) + char(n) + char(3) + parts[n - 1]);
    };
    const QByteArray plain = readAll(dir.cjpeg(QStringLiteral("p.jpg"), 16, 16, 3));
    const Loaded inOrder = loadBytes(withSegmentsAfterSoi(plain, chunk(1) + chunk(2) + chunk(3)));
    const Loaded shuffled = loadBytes(withSegmentsAfterSoi(plain, chunk(2) + chunk(3) + chunk(1)));
    const Loaded missing = loadBytes(withSegmentsAfterSoi(plain, chunk(1) + chunk(3)));
    ASSERT_TRUE(inOrder.ok && shuffled.ok && missing.ok);
    const FileFormatBase::ProfilePtr standard = StandardProfile(ColorSpaceRGB);
    // Compared by pointer: a load without a usable embedded profile returns the shared standard
    // object. This shows that the embedded one was taken; without it, the equality on the next
    // line could come from two loads that both fell back.
    EXPECT_NE(inOrder.profile.get(), standard.get());
    EXPECT_EQ(iccBytes(shuffled.profile), iccBytes(inOrder.profile));
    // With chunk 2 absent the profile is given up as a whole, not pieced together from what is
    // there, and the load still succeeds.
    EXPECT_EQ(missing.profile.get(), standard.get());
}

TEST(JpegMetaDataTest, SaveOptionsDecideWhatIsWritten)
{
    Dir dir;
    const PixelPlane plane = planeOf(ChannelSet::standardChannels(ColorSpaceRGB, false), 40, 30,
                                     photoLike(40, 30, 3).pixels);
    // The packet is plain filler of an exact size, since here its length matters and not its
    // content. ExposureTime is there to give the save an EXIF entry that it must leave out when
    // EXIF is switched off.
    auto xmpMeta = [](int size) {
        shared_ptr<MetaData> meta(new MetaData);
        QByteArray packet(size, 'x');
        meta.ExclusiveData()->rwGetSection("XMP").ExclusiveData()->SetValue("XMLPacket", packet);
        meta.ExclusiveData()->rwGetSection("/EXIF").ExclusiveData()->SetValue("ExposureTime", 0.01);
        return meta;
    };
    // EXIF and XMP share the marker E1, so the identifier at the start of the payload decides. Its
    // length is given as 29 so that the closing NUL takes part in the comparison.
    auto hasXmp = [](const QByteArray& file) {
        for (const auto& s : segmentsOf(file))
            if (s.first == 0xE1 && s.second.mid(4, 29) == QByteArray(XmpIdentifier, 29))
                return true;
        return false;
    };
    // The limit from both sides: 65503 bytes, with 29 for the identifier and 2 for the length
    // field, make 65534 and are written. One byte more and the packet is left out, while the save
    // itself still has to succeed, because save() was given no error string.
    EXPECT_TRUE(hasXmp(save(plane, xmpMeta(65503))));
    EXPECT_FALSE(hasXmp(save(plane, xmpMeta(65504))));

    // UsedExif off: IFD0 with orientation and resolution and the IFD1 thumbnail only.
    const QString noExif = dir.write(QStringLiteral("noexif.jpg"), save(plane, xmpMeta(100), {false, true}));
    const QJsonObject json = exiftoolJson(noExif);
    // 100 bytes are far below the limit, so the switch alone accounts for the missing packet.
    EXPECT_FALSE(hasXmp(readAll(noExif)));
    EXPECT_TRUE(json.contains(QStringLiteral("IFD0:Orientation")));
    EXPECT_TRUE(json.contains(QStringLiteral("IFD1:ThumbnailImage")));
    for (auto it = json.begin(); it != json.end(); ++it)
        EXPECT_FALSE(it.key().startsWith(QLatin1String("ExifIFD:")) || it.key().startsWith(QLatin1String("GPS:"))
                     || it.key() == QLatin1String("IFD0:Software"))
            << it.key().toStdString();

    // UsedProfile off: the standard profile of the colour space, not the plane's.
    PixelPlane adobe = plane;
    const FileFormatBase::ProfilePtr adobeProfile(new CMM::cProfile);
    ASSERT_TRUE(adobeProfile->Load(kAdobeRGB));
    adobe.setProfile(adobeProfile);
    // Null metadata is a valid input to a save; just the profile switch differs between these two.
    const Loaded kept = loadBytes(save(adobe, nullptr, {true, true}));
    const Loaded standard = loadBytes(save(adobe, nullptr, {true, false}));
    EXPECT_EQ(iccBytes(kept.profile), iccBytes(adobeProfile));
    EXPECT_EQ(iccBytes(standard.profile), iccBytes(StandardProfile(ColorSpaceRGB)));

    // The EXIF thumbnail of a 4000 x 3000 plane is 256 x 192; a small plane keeps its size.
    for (const auto& [size, thumb] : {std::pair<QSize, QSize>{QSize(4000, 3000), QSize(256, 192)},
                                      std::pair<QSize, QSize>{QSize(200, 100), QSize(200, 100)}}) {
        // No pixels are supplied, since only the dimensions of the thumbnail are looked at.
        const PixelPlane big(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8,
                             SizeT<int>(size.width(), size.height()), {});
        const QString file = dir.write(QStringLiteral("t.jpg"), save(big, shared_ptr<MetaData>(new MetaData)));
        const QString extracted = dir.path(QStringLiteral("thumb.jpg"));
        QProcess p;
        // Must be set before the start; it sends the binary output straight to a file, which the
        // second round overwrites.
        p.setStandardOutputFile(extracted);
        p.start(QStringLiteral("exiftool"), {QStringLiteral("-b"), QStringLiteral("-ThumbnailImage"), file});
        p.waitForFinished(60000);
        // The extracted thumbnail is a complete JPEG stream of its own, so djpeg can decode it and
        // report its real size, not the one a tag claims.
        const Pnm decoded = djpeg(extracted, 1);
        EXPECT_EQ(QSize(decoded.width, decoded.height), thumb) << size.width();
    }
}

TEST(JpegMetaDataTest, ResolutionsFollowJfifExifAndTheDocument)
{
    Dir dir;
    const QString file = dir.cjpeg(QStringLiteral("r.jpg"), 16, 16, 3);
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"), {QStringLiteral("-overwrite_original"),
                                                     QStringLiteral("-JFIF:XResolution=300"),
                                                     QStringLiteral("-JFIF:YResolution=300"),
                                                     QStringLiteral("-JFIF:ResolutionUnit=inches"), file}));
    // LoadPlane takes the JFIF density; LoadMetaInfo, which does not look at it, the defaults.
    const Loaded l = loadBytes(readAll(file));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(stdValue(l.meta, "XResolution").toDouble(), 300.0);
    EXPECT_EQ(stdValue(l.meta, "ResolutionUnit").toUInt(), 2u);
    // The byte E9 is "é" in Latin-1 but no valid UTF-8 by itself, so it tells the two readings
    // apart: the expected text below is its UTF-8 form, C3 A9.
    QByteArray withComment = withSegmentsAfterSoi(readAll(file), segment(0xFE, QByteArray("A\xE9", 2)));
    QBuffer buffer(&withComment);
    FileFormatJpeg format;
    shared_ptr<MetaData> info(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, info));
    // The file still says 300; 72 is the default that a reader unaware of the JFIF density falls
    // back on.
    EXPECT_EQ(stdValue(info, "XResolution").toDouble(), 72.0);
    // Comments are Latin-1.
    const shared_ptr<MetaDataSection>& text = info->GetSection("/TMP/TEXT");
    ASSERT_TRUE(text);
    // Comments are filed under their number in the section, counted from "0".
    EXPECT_EQ(text->GetValue("0").toString(), QString::fromUtf8("A\xC3\xA9"));

    // The document's resolution becomes the JFIF density.
    struct Case
    {
        double resolution;
        unsigned unit;
        int density;
        const char* unitName;
    };
    // The document uses the TIFF unit codes, 2 for inches and 3 for centimetres, while JFIF uses 1
    // and 2, so the save has to translate and not copy the code. JFIF densities are whole numbers:
    // 118.11 per centimetre, which is 300 per inch, becomes 118.
    for (const Case& c : {Case{300, 2, 300, "inches"}, Case{118.11, 3, 118, "cm"}}) {
        shared_ptr<MetaData> meta(new MetaData);
        // A plain pointer into the section, good for as long as meta holds it and the section is
        // not replaced.
        MetaDataSection* std = meta.ExclusiveData()->rwGetSection("/STD").ExclusiveData();
        std->SetValue("XResolution", c.resolution);
        std->SetValue("YResolution", c.resolution);
        std->SetValue("ResolutionUnit", c.unit);
        // One grey channel of 8 x 8 needs 64 samples; the content plays no part here.
        const PixelPlane plane = planeOf(ChannelSet::standardChannels(ColorSpaceGray, false), 8, 8,
                                         std::vector<unsigned char>(64, 90));
        const QJsonObject json = exiftoolJson(dir.write(QStringLiteral("d.jpg"), save(plane, meta)));
        EXPECT_EQ(json.value(QStringLiteral("JFIF:XResolution")).toInt(), c.density);
        EXPECT_EQ(json.value(QStringLiteral("JFIF:YResolution")).toInt(), c.density);
        EXPECT_EQ(json.value(QStringLiteral("JFIF:ResolutionUnit")).toString(), QLatin1String(c.unitName));
    }
}

// Each case places a damaged segment in front of a sound comment. The comment must still be read
// whole and the picture must still decode, which shows that the reader stayed within the damaged
// segment and carried on right behind it.
TEST(JpegMetaDataTest, SegmentsThatLieAboutTheirLengthAreNotReadBeyond)
{
    Dir dir;
    const QByteArray plain = readAll(dir.cjpeg(QStringLiteral("p.jpg"), 16, 16, 3));
    // One IPTC dataset of 8 bytes: the tag byte 1C, record 2, dataset 5A (City), a two-byte length
    // of 3 and the text "Ulm".
    const QByteArray iptcDataset("\x1C\x02\x5A\x00\x03Ulm", 8);
    // A Photoshop segment with a single IPTC resource, whose name length and data size can be set
    // to anything. The outer segment length comes from segment() and the real data, so just the
    // inner fields are at odds with it.
    auto app13 = [&](quint32 claimedSize, const QByteArray& data, char nameLength = 0) {
        QByteArray p("Photoshop 3.0\0" "8BIM\x04\x04", 20);
        p.append(nameLength).append(char(0));
        p.append(char(claimedSize >> 24)).append(char(claimedSize >> 16)).append(char(claimedSize >> 8))
            .append(char(claimedSize));
        return segment(0xED, p + data);
    };
    const QByteArray comment = segment(0xFE, "after");
    struct Case
    {
        const char* what;
        QByteArray segments;
        int iptcBytes;
    };
    // A claimed size of 0x7FFFFFFF is cut to the 8 bytes present. A name length of 127 leads out
    // of the segment and gives no IPTC. A size of 101 is read with its pad byte as 102. The EXIF
    // case has a valid big-endian header whose first directory offset, 0x7FFFFFF0, lies far
    // outside its 8-byte block.
    const Case cases[] = {
        {"IPTC size beyond the segment", app13(0x7FFFFFFF, iptcDataset) + comment, 8},
        {"name beyond the segment", app13(8, iptcDataset, char(0x7F)) + comment, 0},
        {"odd size read with its pad", app13(101, QByteArray(102, '\x1C')) + comment, 102},
        {"a resolution resource first", segment(0xED, QByteArray("Photoshop 3.0\0" "8BIM\x03\xED\0\0\0\0\0\x10", 26)
                                                          + QByteArray(16, '\0')) + comment, 0},
        {"EXIF block pointing past its segment",
         segment(0xE1, QByteArray("Exif\0\0MM\0\x2A\x7F\xFF\xFF\xF0", 14)) + comment, 0},
    };
    for (const Case& c : cases) {
        QByteArray data = withSegmentsAfterSoi(plain, c.segments);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, true);
        ASSERT_EQ(jpeg.ReadHeader(true, true), JPEG_HEADER_OK) << c.what;
        EXPECT_EQ(jpeg.Source()->iptcData.size(), c.iptcBytes) << c.what;
        // The comment behind the segment is found where it is: nothing was taken from it.
        ASSERT_EQ(jpeg.Source()->comments.size(), 1u) << c.what;
        EXPECT_EQ(jpeg.Source()->comments[0], QStringLiteral("after")) << c.what;
        // The result is thrown away; what counts is that parsing the damaged blocks returns and
        // leaves the decoder fit to read the picture next.
        jpeg.ReadMetaData(PContainerNode());
        PixelPlane plane;
        jpeg.ReadScaledImage(plane, 1, true, jpeg.orientation, nullptr);
        EXPECT_EQ(plane.size(), (SizeT<int>{16, 16})) << c.what;
    }
}

// The IPTC record of a Photoshop segment is found behind any other resources, each with its
// padded name and size; a resource that runs past its segment, or a block that is no resource,
// ends the walk without reading beyond it. exiftool reads the same record from the same files.
TEST(JpegMetaDataTest, IptcIsFoundBehindOtherResources)
{
    // Compares the raw record bytes found by ReadHeader, then the City entry that ReadMetaData
    // makes of them, and for the files where a record is expected also exiftool's reading of the
    // same bytes.
    Dir dir;
    const QByteArray plain = readAll(dir.cjpeg(QStringLiteral("p.jpg"), 16, 16, 3));
    const QByteArray iptc("\x1C\x02\x5A\x00\x03Ulm", 8);
    // One resource: "8BIM", id, name (length byte, text, padded to even), size, data (padded).
    auto resource = [](quint16 id, const QByteArray& name, const QByteArray& data, quint32 claimedSize) {
        QByteArray r("8BIM", 4);
        r.append(char(id >> 8)).append(char(id & 0xff));
        // The length byte counts towards the padding, so a name of even length needs the extra
        // byte: an empty name takes 2 bytes, "ab" takes 4.
        r.append(char(name.size())).append(name);
        if (name.size() % 2 == 0)
            r.append('\0');
        // The size is written as the caller claims it, high byte first, and need not match the
        // data, which is how the overrunning resource is made.
        r.append(char(claimedSize >> 24)).append(char(claimedSize >> 16)).append(char(claimedSize >> 8))
            .append(char(claimedSize));
        r.append(data);
        // The pad byte is not part of the stated size: "xyz" claims 3 and takes up 4, so a walk
        // that advanced by the bare size would miss the next resource by one.
        if (data.size() % 2 != 0)
            r.append('\0');
        return r;
    };
    auto app13 = [](const QByteArray& resources) {
        return segment(0xED, QByteArray("Photoshop 3.0\0", 14) + resources);
    };
    const QByteArray resolution = resource(0x03ED, QByteArray(), QByteArray(16, '\x01'), 16);
    // Needs padding in both places, after the name and after the data.
    const QByteArray named = resource(0x0425, QByteArray("ab"), QByteArray("xyz"), 3);
    const QByteArray record = resource(0x0404, QByteArray(), iptc, quint32(iptc.size()));
    struct Case
    {
        const char* what;
        QByteArray segments;
        bool found;
    };
    // In the last case the foreign block is well formed apart from its signature: 4 bytes of
    // signature, 2 of id, 2 of name and a size of 0 make 12. The wrong signature alone must end
    // the walk, although a proper record follows.
    const Case cases[] = {
        {"the record first", app13(record), true},
        {"behind a resolution resource", app13(resolution + record), true},
        {"behind a named resource of odd size", app13(named + resolution + record), true},
        {"behind a resource that claims more than its segment",
         app13(resource(0x03ED, QByteArray(), QByteArray(16, '\x01'), 0x7FFFFFFF) + record), false},
        {"behind a block that is no resource", app13(QByteArray("XXXX\x03\xED\0\0\0\0\0\0", 12) + record), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray data = withSegmentsAfterSoi(plain, c.segments + segment(0xFE, "after"));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, true);
        ASSERT_EQ(jpeg.ReadHeader(true, true), JPEG_HEADER_OK);
        EXPECT_EQ(jpeg.Source()->iptcData, c.found ? iptc : QByteArray());
        ASSERT_EQ(jpeg.Source()->comments.size(), 1u);
        EXPECT_EQ(jpeg.Source()->comments[0], QStringLiteral("after"));
        PContainerNode root;
        jpeg.ReadMetaData(root);
        // Where no record was found, the chained lookup must still work and yield an invalid
        // QVariant.
        EXPECT_EQ(root.FindContainer("IPTC").GetDataNode("City").GetValue(0),
                  c.found ? QVariant(QStringLiteral("Ulm")) : QVariant());
        if (c.found) {
            const QJsonObject tool = exiftoolJson(dir.write(QStringLiteral("r.jpg"), data));
            EXPECT_EQ(tool.value(QStringLiteral("IPTC:City")).toString(), QStringLiteral("Ulm"));
        }
    }
}

TEST(JpegMetaDataTest, WriteFailuresFailTheSave)
{
    const PixelPlane plane = planeOf(ChannelSet::standardChannels(ColorSpaceRGB, false), 64, 64,
                                     photoLike(64, 64, 3).pixels);
    // A device that refuses writes.
    FileFormatJpeg format;
    // The record is used twice below, first with a refusing device and then with a working one
    // under a cancelled progress.
    FileFormatBase::SaveOptionsPtr record =
        format.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, plane.size(), BaseCapsFlags(CapSave), {});
    record->plane = plane;
    FaultyDevice refusing({}, -1, 100);
    record->device = &refusing;
    EXPECT_FALSE(format.Save(record, nullptr));
    // Just the start of the message is fixed; what follows it is left open.
    EXPECT_TRUE(format.lastError.startsWith(QLatin1String("Output file write error"))) << format.lastError.toStdString();

    // A cancelled save.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The device now accepts writes, so the cancellation is the one thing left to make the save
    // fail.
    record->device = &buffer;
    ProgressData cancelled;
    // Cancelled before the save begins, so the request has to be noticed by a save that is only
    // starting.
    cancelled.cancel();
    EXPECT_FALSE(format.Save(record, &cancelled));
    EXPECT_EQ(format.lastError.toStdString(), "Canceled by user");

    // An IPTC block larger than one segment.
    shared_ptr<MetaData> meta(new MetaData);
    // The dataset number packs the record into the upper 16 bits: record 2, dataset 120. Its 70000
    // characters exceed the 65533 bytes that one segment can carry after its length field.
    meta.ExclusiveData()->rwGetSection("IPTC").ExclusiveData()->SetValue(IPTCDatasetName((2 << 16) | 120).constData(), QString(70000, QLatin1Char('x')));
    QString error;
    // Passing the error string keeps save() from failing the test itself, since here the failure
    // is the expected outcome.
    save(plane, meta, {}, &error);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace JpegMetaDataTestFile
} // namespace
} // namespace Nurvo::Test
