// Directories read here against tiffdump (image directories) and exiftool (-v3 for types and
// counts, -j -D -n for values) on the same file: TIFF files made by tiffcp and enriched by
// exiftool, EXIF blocks of exiftool-made JPEG files, and built structures that no tool writes.
// Needs libtiff-tools, libimage-exiftool-perl, libjpeg-turbo-progs and imagemagick.

#include "fileformat/tags/TagsFileStruct.h"

#include "TagsTestSupport.h"
#include "TiffBuilder.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::ReadFile;
using Nurvo::Test::RunTool;
using Nurvo::Test::TiffBuilder;
using Nurvo::Test::WriteFile;

namespace {
namespace TagsReadToolsTestFile {

// A tool's view of one entry.
struct ToolEntry
{
    // 0 marks an exiftool format name that the table in ExiftoolVerbose does not hold, so the type
    // comparison in CompareEntries shows it up instead of dropping the entry.
    unsigned type = 0;
    quint64 count = 0;
    QString value; // tiffdump's values between the angle brackets
};
using ToolDirectories = std::map<QString, std::map<unsigned, ToolEntry>>;

// tiffdump's image directories, "0", "1", ...
ToolDirectories Tiffdump(const QString& path)
{
    ToolDirectories result;
    static const QRegularExpression directory(QStringLiteral("^Directory (\\d+):"));
    // Takes tag, type, count and values from a line such as "ImageWidth (256) SHORT (3) 1<8>",
    // which gives 256, 3, 1 and "8".
    static const QRegularExpression entry(QStringLiteral("^.* \\((\\d+)\\) \\w+ \\((\\d+)\\) (\\d+)<(.*)>$"));
    QString current;
    for (const QByteArray& line : RunTool("tiffdump", {path}).split('\n')) {
        const QString text = QString::fromLatin1(line);
        const QRegularExpressionMatch d = directory.match(text);
        if (d.hasMatch()) {
            current = d.captured(1);
            // Indexing the map creates the directory even if no entry line follows, so that
            // count() in CompareWithTools still finds it.
            result[current];
            continue;
        }
        const QRegularExpressionMatch e = entry.match(text);
        // An entry line before the first "Directory" heading belongs to no directory and is
        // dropped.
        if (e.hasMatch() && !current.isEmpty())
            result[current][e.captured(1).toUInt()] = {e.captured(2).toUInt(), e.captured(3).toULongLong(),
                                                       e.captured(4)};
    }
    return result;
}

// exiftool -v3's directories by its names ("IFD0", "ExifIFD", "GPS", ...) with each entry's
// stored format and count.
ToolDirectories ExiftoolVerbose(const QString& path)
{
    // exiftool prints format names where the file holds TIFF type numbers; this maps them back so
    // that they can be compared with the reader's Type attribute.
    static const std::map<QString, unsigned> formats = {
        {"int8u", 1},  {"string", 2}, {"int16u", 3}, {"int32u", 4},  {"rational64u", 5}, {"int8s", 6}, {"undef", 7},
        {"int16s", 8}, {"int32s", 9}, {"rational64s", 10}, {"float", 11}, {"double", 12}, {"ifd", 13},
    };
    // The bars at the start of a line show how deep it is nested; both patterns capture them as
    // group 1.
    static const QRegularExpression directory(QStringLiteral("^\\s*([| ]*)\\+ \\[(\\w+) directory"));
    // A line with "- Tag 0x0100 (2 bytes, int16u[1])" gives tag 256, type 3 and count 1. The tag
    // is in hexadecimal, hence the base 16 below.
    static const QRegularExpression entry(
        QStringLiteral("^\\s*([| ]*)- Tag 0x([0-9a-f]{4}) \\(\\d+ bytes, (\\w+)\\[(\\d+)\\]"));
    ToolDirectories result;
    // The names of the directories that are open at the current line, outermost first.
    std::vector<QString> stack;
    for (const QByteArray& line : RunTool("exiftool", {"-v3", path}).split('\n')) {
        const QString text = QString::fromLatin1(line);
        const QRegularExpressionMatch d = directory.match(text);
        if (d.hasMatch()) {
            // A heading has one bar fewer than its entries. Cutting the stack to the heading's bar
            // count closes its finished siblings and everything inside them: a heading with no
            // bars leaves an empty stack, becomes element 0, and its entries with one bar find it
            // at depth - 1 = 0.
            stack.resize(size_t(d.captured(1).count('|')));
            stack.push_back(d.captured(2));
            continue;
        }
        const QRegularExpressionMatch e = entry.match(text);
        const size_t depth = size_t(e.captured(1).count('|'));
        // Depth 0 has no enclosing directory, and a depth beyond the stack would index past its
        // end.
        if (!e.hasMatch() || depth == 0 || depth > stack.size())
            continue;
        const auto format = formats.find(e.captured(3));
        // Directories of the same name share one map, and a tag met again replaces the earlier
        // entry. The value stays empty, which makes CompareEntries check only type and count;
        // CompareValues covers the values.
        result[stack[depth - 1]][e.captured(2).toUInt(nullptr, 16)] = {
            format == formats.end() ? 0u : format->second, e.captured(4).toULongLong(), QString()};
    }
    return result;
}

// With -D each JSON member becomes an object with "id" (the decimal tag) and "val", and -G1 puts
// the group before the name, as in "IFD0:Make"; CompareValues relies on both. The output is an
// array with one object per file, hence at(0). Output that is not JSON yields an empty object,
// which CompareWithTools asserts against.
QJsonObject ExiftoolValues(const QString& path)
{
    const QByteArray out = RunTool("exiftool", {"-j", "-u", "-G1", "-D", "-n", path});
    return QJsonDocument::fromJson(out).array().at(0).toObject();
}

// Entries that lead elsewhere; the reader follows them and keeps no node.
const std::set<unsigned> kPointers = {330, 700, 33424, 33723, 34665, 34853, 37500, 40965, 51071, 65024};

unsigned StoredType(const PDataNode& node)
{
    const int type = node.GetAttribute("Type").toInt();
    return type == 14 ? 2u : unsigned(type); // converted dates were ASCII
}

// Every entry of a container against a tool's directory, both ways: same tags, types, counts.
void CompareEntries(const PContainerNode& container, const std::map<unsigned, ToolEntry>& tool, const char* what)
{
    SCOPED_TRACE(what);
    // Collects the tags the reader delivered, for the check in the opposite direction at the end.
    std::set<unsigned> ours;
    for (const PDataNode& node : container->dataNodes) {
        // This node holds the thumbnail's bytes and is not a directory entry, so the tools list no
        // tag for it. The tests compare it with exiftool's extracted thumbnail.
        if (node->name == "JPEGInterchangeFormatArray")
            continue;
        const unsigned tag = node.GetAttribute("Id").toUInt();
        ours.insert(tag);
        SCOPED_TRACE(node->name.toStdString());
        const auto found = tool.find(tag);
        // The fatal check leaves this function before the end iterator is dereferenced; the caller
        // carries on with its next comparison.
        ASSERT_NE(found, tool.end()) << tag;
        EXPECT_EQ(StoredType(node), found->second.type);
        // A converted date counts as one value; its stored count is gone.
        if (node.GetAttribute("Type").toInt() != 14) {
            EXPECT_EQ(node.GetAttribute("Length").toULongLong(), found->second.count);
        }
        // Whole numbers are shown by tiffdump as they are stored.
        if (!found->second.value.isEmpty() && (found->second.type == 3 || found->second.type == 4)
            && !found->second.value.contains("...")) {
            // tiffdump separates values with spaces, so three 16-bit values of 8 must read "8 8
            // 8". Lists it shortens with "..." are left out above, since only their start is
            // shown.
            QStringList values;
            for (const QVariant& v : node->values)
                values << QString::number(v.toUInt());
            EXPECT_EQ(values.join(' '), found->second.value);
        }
    }
    // The opposite direction finds entries the reader lost. Pointer tags are exempt because they
    // leave no node, so a newly followed pointer tag has to be added to kPointers.
    for (const auto& [tag, entry] : tool) {
        if (kPointers.count(tag) == 0) {
            EXPECT_EQ(ours.count(tag), 1u) << "the tool's tag " << tag << " is missing";
        }
    }
}

// Builds the text that CompareValues holds against JsonText; number formats here and there must
// stay the same.
QString NodeText(const PDataNode& node)
{
    QStringList parts;
    for (const QVariant& v : node->values) {
        switch (v.userType()) {
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // Stored ASCII normally ends in a NUL that exiftool does not print, so the text is cut
            // at the first one: "Canon\0" becomes "Canon". Without a NUL the whole array is used.
            parts << QString::fromLatin1(b.left(b.indexOf('\0') < 0 ? b.size() : b.indexOf('\0')));
            break;
        }
        case QMetaType::QString:
            parts << v.toString();
            break;
        case QMetaType::QDateTime:
            // Puts a converted date back into the form EXIF stores, such as "2019:11:03 08:09:10".
            parts << v.toDateTime().toString("yyyy:MM:dd HH:mm:ss");
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            parts << QString::number(v.toDouble(), 'g', 9);
            break;
        default:
            parts << v.toString();
            break;
        }
    }
    return parts.join(' ');
}

QString JsonText(const QJsonValue& value)
{
    // exiftool writes text that looks like a number without quotes, so the SubSecTime "12" arrives
    // as the number 12 and has to become "12" again. Nine digits suffice for the values used here;
    // 1234567890 would turn into an exponent form.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 9);
    return value.toVariant().toString();
}

// The values of text and number entries against exiftool's, found in its group by tag.
void CompareValues(const PContainerNode& container, const QJsonObject& tool, const QString& group, double shift)
{
    SCOPED_TRACE(group.toStdString());
    for (const PDataNode& node : container->dataNodes) {
        const unsigned type = StoredType(node);
        // Some entries are stored as bytes but delivered as text, such as GPSVersionID and
        // UserComment. The check on the value's own type keeps them in the comparison, while other
        // byte entries are skipped below.
        const bool text = type == 2 || node.GetValue(0).userType() == QMetaType::QString;
        if (!text && (type == 1 || type == 6 || type == 7 || type == 0))
            continue; // raw bytes: exiftool shows them in forms of its own
        // Names may differ between the reader and exiftool, so the match goes by tag number within
        // the group. The colon in the prefix keeps "SubIFD" from also matching the members of
        // "SubIFD1".
        const int id = node.GetAttribute("Id").toInt();
        QJsonValue found;
        for (auto it = tool.begin(); it != tool.end(); ++it)
            if (it.key().startsWith(group + ":") && it.value().toObject().value("id").toInt() == id)
                found = it.value().toObject().value("val");
        SCOPED_TRACE(node->name.toStdString());
        ASSERT_FALSE(found.isUndefined());
        QString ours = NodeText(node);
        if (group == "GPS" && id == 0)
            ours.replace('.', ' ');
        if (!text) {
            // The reader's numbers are first brought into exiftool's form. A latitude of 12.25 is
            // stored as 12 degrees, 15 minutes and 0 seconds, and 12 + 15/60 + 0/3600 gives 12.25
            // again. No sign is applied, because the N or S reference is an entry of its own.
            std::vector<double> numbers;
            for (const QVariant& v : node->values)
                numbers.push_back(v.toDouble());
            // exiftool counts the thumbnail offset from the start of its file.
            if (id == 513)
                numbers[0] += shift;
            // exiftool -n gives a GPS position in degrees and a GPS time as text.
            if (group == "GPS" && (id == 2 || id == 4 || id == 20 || id == 22) && numbers.size() == 3)
                numbers = {numbers[0] + numbers[1] / 60 + numbers[2] / 3600};
            std::vector<double> theirs;
            // A GPS time such as "10:20:30" is split at the colons and compared with the three
            // stored values one by one.
            if (group == "GPS" && id == 7) {
                for (const QString& part : JsonText(found).split(':'))
                    theirs.push_back(part.toDouble());
            } else if (found.isDouble()) {
                // A single value is a JSON number; several values come as one string separated by
                // spaces and are split below.
                theirs.push_back(found.toDouble());
            } else {
                for (const QString& part : JsonText(found).split(' ', Qt::SkipEmptyParts))
                    theirs.push_back(part.toDouble());
            }
            // The sizes must agree before the loop indexes both vectors.
            ASSERT_EQ(numbers.size(), theirs.size());
            // The tolerance is relative because exiftool prints rounded decimals: 1/60 as
            // 0.01666666667 is off by about 3e-12, well within 1.7e-10. The small absolute part
            // covers an expected value of zero.
            for (size_t i = 0; i < numbers.size(); ++i)
                EXPECT_NEAR(numbers[i], theirs[i], 1e-8 * std::abs(theirs[i]) + 1e-12) << i;
            continue;
        }
        EXPECT_EQ(ours, JsonText(found));
    }
}

// The bytes are taken by value because QBuffer needs a modifiable array that lives as long as the
// device. The root handle is also a copy, yet the tests read the result through their own handle,
// so both refer to the same tree.
bool ReadInto(QByteArray bytes, PContainerNode root)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, 0);
    return tags.ReadMetaData(root);
}

// The TIFF structure inside a JPEG file's APP1 "Exif" segment.
QByteArray ExifBlock(const QByteArray& jpeg)
{
    // Skips the two bytes of the start-of-image marker; from here on each step lands on a marker.
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
        const int marker = uchar(jpeg[at + 1]);
        // The length is big-endian in every JPEG file, whatever byte order the EXIF block inside
        // uses. It counts its own two bytes but not the marker.
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        // The block starts after marker (2), length (2) and identifier (6), so at + 10, and a
        // length of 108 leaves 100 bytes. The explicit size 6 keeps both NULs in the comparison.
        // Other APP1 segments, such as XMP, fail the test and are stepped over.
        if (marker == 0xe1 && jpeg.mid(at + 4, 6) == QByteArray("Exif\0\0", 6))
            return jpeg.mid(at + 10, length - 8);
        // After the start of scan comes compressed image data, which has no segment lengths to
        // walk by.
        if (marker == 0xda)
            break;
        at += 2 + length;
    }
    return {};
}

// Ties together the names that the reader and the tools use for one directory.
struct Mapping
{
    QByteArray container; // our path
    QString verbose;      // exiftool -v3 directory
    QString group;        // exiftool -G1 group
    QString dump;         // tiffdump directory number, empty for none
};

// The tiffdump numbers belong to the main chain of directories. Those reached through a pointer
// tag have none here and are checked against exiftool alone.
const std::vector<Mapping> kUsual = {
    {"/TMP/IFD0", "IFD0", "IFD0", "0"},
    {"/TMP/IFD1", "IFD1", "IFD1", "1"},
    {"/EXIF", "ExifIFD", "ExifIFD", ""},
    {"/EXIF/Interoperability", "InteropIFD", "InteropIFD", ""},
    {"/GPS", "GPS", "GPS", ""},
};

// Reads the file's TIFF structure `bytes` and compares every mapped container that the tools
// show with them; `file` is what exiftool reads, `tiff` what tiffdump reads.
void CompareWithTools(const QByteArray& bytes, const QString& file, const QString& tiff,
                      const std::vector<Mapping>& mappings, PContainerNode root, int blockStart = 0)
{
    ASSERT_TRUE(ReadInto(bytes, root));
    const ToolDirectories dump = Tiffdump(tiff);
    const ToolDirectories verbose = ExiftoolVerbose(file);
    const QJsonObject values = ExiftoolValues(file);
    // Without these checks a tool that is not installed or printed nothing usable would give empty
    // results with nothing to compare against.
    ASSERT_FALSE(dump.empty());
    ASSERT_FALSE(verbose.empty());
    ASSERT_FALSE(values.isEmpty());
    for (const Mapping& m : mappings) {
        const PContainerNode container = root.FindContainer(m.container);
        const bool shown = verbose.count(m.verbose) != 0;
        // A directory must be filled on both sides or empty on both, so mappings may name
        // directories that a given file does not have.
        EXPECT_EQ(!container->dataNodes.empty(), shown) << m.container.constData();
        if (!shown)
            continue;
        CompareEntries(container, verbose.at(m.verbose), ("exiftool -v3 " + m.verbose).toLatin1().constData());
        CompareValues(container, values, m.group, blockStart);
        if (!m.dump.isEmpty()) {
            // Keeps at() below from throwing when tiffdump does not list the directory.
            ASSERT_EQ(dump.count(m.dump), 1u) << m.container.constData();
            CompareEntries(container, dump.at(m.dump), ("tiffdump " + m.dump).toLatin1().constData());
        }
    }
}

// TIFF files made by tiffcp in both byte orders, enriched by exiftool with EXIF (and its
// Interoperability directory), GPS, IPTC and XMP.
TEST(TagsReadToolsTest, EnrichedTiffcpFiles)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.tif");
    RunTool("convert", {"-size", "8x8", "gradient:", "-depth", "8", source});
    // Stops here if the source image was not produced, since each later step builds on it.
    ASSERT_FALSE(ReadFile(source).isEmpty());
    for (const char* order : {"-L", "-B"}) {
        SCOPED_TRACE(order);
        const QString path = dir.filePath(QString("made%1.tif").arg(order));
        // Naming the source twice writes two directories, which gives both IFD0 and IFD1 something
        // to compare. -L and -B select little-endian and big-endian output.
        RunTool("tiffcp", {order, "-c", "none", source, source, path});
        RunTool("exiftool",
                {"-m", "-q", "-overwrite_original", "-Make=Canon", "-Model=Model 1", "-Software=Tester",
                 "-Artist=Someone", "-Copyright=Us", "-DateTime=2012:05:17 10:20:30", "-ExposureTime=1/250",
                 "-FNumber=2.8", "-ISO=100", "-ExposureCompensation=-0.7", "-DateTimeOriginal=2019:11:03 08:09:10",
                 "-UserComment=hello", "-InteropIndex=R98", "-GPSVersionID=2.3.0.0", "-GPSLatitude=59.5",
                 "-GPSLatitudeRef=N", "-GPSAltitude=12.5", "-GPSMapDatum=WGS-84", "-IPTC:Keywords=first",
                 "-IPTC:Keywords=second", "-XMP:Title=Title", path});
        const QByteArray bytes = ReadFile(path);
        ASSERT_FALSE(bytes.isEmpty());
        PContainerNode root;
        // The whole file is one TIFF structure, so both tools read the same path and offsets need
        // no shift.
        CompareWithTools(bytes, path, path, kUsual, root);
        // The repeated IPTC keyword must end up as one node with two values, in file order.
        EXPECT_EQ(root.FindContainer("/IPTC").GetDataNode("Keywords")->values,
                  std::vector<QVariant>({QString("first"), QString("second")}));
        // The XMP packet has to come through byte for byte.
        EXPECT_EQ(root.FindContainer("/XMP").GetDataNode("XMLPacket").GetValue(0).toByteArray(),
                  RunTool("exiftool", {"-b", "-XMP", path}));
        EXPECT_EQ(root.FindContainer("/GPS").GetDataNode("GPSVersionID").GetValue(0), QVariant("2.3.0.0"));
    }
}

// EXIF blocks of JPEG files made by cjpeg and given EXIF, GPS and a thumbnail by exiftool, in
// both byte orders.
TEST(TagsReadToolsTest, ExifBlocksOfExiftoolJpegFiles)
{
    QTemporaryDir dir;
    const QString thumbnail = dir.filePath("thumb.jpg");
    RunTool("convert", {"-size", "16x12", "gradient:", thumbnail});
    const QString ppm = dir.filePath("in.ppm");
    RunTool("convert", {"-size", "32x24", "gradient:", ppm});
    for (const char* order : {"II", "MM"}) {
        SCOPED_TRACE(order);
        const QString path = dir.filePath(QString("made%1.jpg").arg(order));
        RunTool("cjpeg", {"-outfile", path, ppm});
        // -ExifByteOrder sets the order of the newly created block, "#" after a tag name passes
        // the raw number instead of its description, and "<=" loads the value from a file.
        RunTool("exiftool",
                {"-m", "-q", "-overwrite_original", QString("-ExifByteOrder=") + order, "-Make=Canon",
                 "-Orientation#=6", "-XResolution=300", "-DateTime=2012:05:17 10:20:30", "-ExposureTime=1/60",
                 "-FNumber=4", "-FocalLength=35", "-Flash#=16", "-UserComment=comment", "-SubSecTime=12",
                 "-InteropIndex=R98", "-GPSVersionID=2.2.0.0", "-GPSLatitude=12.25", "-GPSLatitudeRef=S",
                 "-GPSTimeStamp=10:20:30", "-GPSDateStamp=2020:01:02", "-ThumbnailImage<=" + thumbnail, path});
        const QByteArray jpeg = ReadFile(path);
        const QByteArray block = ExifBlock(jpeg);
        ASSERT_FALSE(block.isEmpty());
        // tiffdump cannot read a JPEG file, so the block gets a file of its own, while exiftool
        // reads the JPEG.
        const QString tiff = dir.filePath(QString("block%1.tif").arg(order));
        ASSERT_TRUE(WriteFile(tiff, block));
        PContainerNode root;
        // The block's position in the JPEG is the shift for the thumbnail offset: the reader
        // counts from the start of the block, exiftool from the start of the file.
        CompareWithTools(block, path, tiff, kUsual, root, jpeg.indexOf(block));
        EXPECT_EQ(root.FindContainer("/TMP/IFD1").GetDataNode("JPEGInterchangeFormatArray").GetValue(0).toByteArray(),
                  RunTool("exiftool", {"-b", "-ThumbnailImage", path}));
        // EXIF puts an eight-byte character code before the comment text; the reader must deliver
        // only the text.
        EXPECT_EQ(root.FindContainer("/EXIF").GetDataNode("UserComment").GetValue(0), QVariant("comment"));
    }
}

// Structures that no tool writes, built here: SubIFD chains, type-13 pointers, a Kodak private
// directory, a private layer directory, an IFD1 thumbnail and loops.
TEST(TagsReadToolsTest, BuiltStructures)
{
    QTemporaryDir dir;
    const QString thumbnail = dir.filePath("thumb.jpg");
    RunTool("convert", {"-size", "16x12", "gradient:", thumbnail});
    const QByteArray thumb = ReadFile(thumbnail);
    ASSERT_FALSE(thumb.isEmpty());
    struct Case
    {
        const char* what;
        std::function<void(TiffBuilder&)> fill;
        std::vector<Mapping> mappings;
        QStringList paths; // our containers besides the usual
    };
    const std::vector<Case> cases = {
        {"SubIFD chain, Kodak private directory and a thumbnail",
         [&](TiffBuilder& b) {
             // Each entry is tag, type, count, then the value itself or, when it exceeds four
             // bytes, its offset; the last argument is the offset of the next directory. Tag 271
             // with six characters therefore points to 600, and the next directory, IFD1, lies at
             // 200.
             b.Directory(8, {{254, 4, 1, 0}, {256, 3, 1, 8}, {271, 2, 6, 600}, {330, 4, 2, 500}, {33424, 4, 1, 300}},
                         200);
             // Two SubIFD offsets take eight bytes and do not fit into the entry, so they are
             // stored at 500 and lead to the directories at 100 and 150.
             b.Put32(500, 100);
             b.Put32(504, 150);
             // A directory takes 2 + 12 * entries + 4 bytes, so this one ends at 142, short of the
             // next at 150. Adding entries means checking the offsets that follow.
             b.Directory(100, {{254, 4, 1, 1}, {256, 3, 1, 4}, {257, 3, 1, 4}}, 0);
             b.Directory(150, {{254, 4, 1, 1}, {256, 4, 1, 2}, {258, 3, 3, 610}}, 0);
             b.Directory(200, {{254, 4, 1, 1}, {513, 4, 1, 700}, {514, 4, 1, quint32(thumb.size())}}, 0);
             b.Directory(300, {{0xfa00, 3, 1, 5}, {0xfa01, 4, 1, 6}}, 0);
             b.PutBytes(600, QByteArray("Kodak\0", 6));
             // The three 16-bit values of tag 258 above, six bytes from 610 on.
             b.Put16(610, 8);
             b.Put16(612, 8);
             b.Put16(614, 8);
             // The thumbnail comes last because its length depends on the tool that made it;
             // nothing behind it can be overwritten.
             b.PutBytes(700, thumb);
         },
         {{"/TMP/IFD0", "IFD0", "IFD0", "0"},
          {"/TMP/IFD1", "IFD1", "IFD1", "1"},
          {"/TMP/IFD0/SubIFD0", "SubIFD", "SubIFD", ""},
          {"/TMP/IFD0/SubIFD1", "SubIFD1", "SubIFD1", ""},
          {"/TMP/IFD0/KodakDCRPrivateIFD", "KodakIFD", "KodakIFD", ""}},
         {}},
        {"type-13 pointer, private layer directory and a loop",
         [&](TiffBuilder& b) {
             b.Directory(8, {{256, 3, 1, 8}, {257, 3, 1, 8}, {34665, 4, 1, 100}, {51071, 4, 1, 300}}, 200);
             // Tag 330 here has type 13 (IFD) instead of 4 and must be followed just the same,
             // which gives /EXIF/SubIFD0.
             b.Directory(100, {{33434, 5, 1, 500}, {37386, 5, 1, 508}, {330, 13, 1, 150}}, 0);
             b.Directory(150, {{254, 4, 1, 1}, {256, 3, 1, 2}}, 0);
             // The next offset 8 leads back to IFD0, so the main chain is a loop that reading has
             // to end.
             b.Directory(200, {{256, 3, 1, 1}, {259, 3, 1, 1}}, 8);
             b.Directory(300, {{0xf002, 2, 4, 0x00003141}, {0xf00a, 3, 1, 200}}, 350);
             // 350 points back to 300, a second loop, this time within the private chain.
             b.Directory(350, {{0xf003, 4, 1, 9}}, 300);
             // Numerator and denominator of the two rationals: 1/125 at 500 for tag 33434 and 50/1
             // at 508 for tag 37386.
             b.Put32(500, 1);
             b.Put32(504, 125);
             b.Put32(508, 50);
             b.Put32(512, 1);
         },
         {{"/TMP/IFD0", "IFD0", "IFD0", "0"}, {"/TMP/IFD1", "IFD1", "IFD1", "1"}, {"/EXIF", "ExifIFD", "ExifIFD", ""}},
         {"/TMP/IFD0/NURVO/SubIFD0", "/TMP/IFD0/NURVO/SubIFD1", "/EXIF/SubIFD0"}},
    };
    for (bool le : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (le ? " II" : " MM"));
            // 8 is also where both cases place their first directory; the two have to stay in
            // step.
            TiffBuilder b(le, 8);
            c.fill(b);
            // The same file is rewritten in each round, so the tools must be done with it before
            // the next case is built.
            const QString path = dir.filePath("built.tif");
            ASSERT_TRUE(WriteFile(path, b.Data()));
            PContainerNode root;
            CompareWithTools(b.Data(), path, path, c.mappings, root);
            // These containers are only checked for having entries; their contents are not
            // compared with a tool.
            for (const QString& p : c.paths)
                EXPECT_FALSE(root.FindContainer(p.toLatin1())->dataNodes.empty()) << p.toStdString();
            // Five mappings identify the first case, the one with a thumbnail. A change in the
            // number of mappings has to be matched here.
            if (c.mappings.size() == 5) {
                // The thumbnail is checked twice, against the bytes that were put in and against
                // what exiftool extracts from the built file.
                EXPECT_EQ(root.FindContainer("/TMP/IFD1").GetDataNode("JPEGInterchangeFormatArray").GetValue(0),
                          QVariant(thumb));
                EXPECT_EQ(root.FindContainer("/TMP/IFD1").GetDataNode("JPEGInterchangeFormatArray").GetValue(0).toByteArray(),
                          RunTool("exiftool", {"-b", "-ThumbnailImage", path}));
            }
        }
    }
}

}  // namespace TagsReadToolsTestFile
} // namespace
