// IPTC blocks exchanged with exiftool and exiv2 through the APP13 segment of a JPEG file made
// by cjpeg (Debian's libimage-exiftool-perl, exiv2 and libjpeg-turbo-progs).

#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/tags/TagsFileStruct.h"

#include "TagsTestSupport.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::ReadFile;
using Nurvo::Test::RunTool;
using Nurvo::Test::WriteFile;

namespace {

// A small JPEG file made by cjpeg; empty when it could not run.
QByteArray CjpegFile(const QTemporaryDir& dir)
{
    // Binary PPM header for 8 by 8 pixels with samples up to 255; the loop adds the 192 sample
    // bytes.
    QByteArray ppm("P6\n8 8\n255\n");
    // The cast keeps the low eight bits, so the pattern wraps: i = 52 gives 260, stored as 4.
    for (int i = 0; i < 8 * 8 * 3; ++i)
        ppm.append(char(i * 5));
    const QString in = dir.filePath("in.ppm");
    const QString out = dir.filePath("made.jpg");
    if (!WriteFile(in, ppm))
        return {};
    // Success is judged by the file that can be read back, not by what the tool returns.
    RunTool("cjpeg", {"-outfile", out, in});
    return ReadFile(out);
}

// Big-endian, as JPEG segments and Photoshop resources require. Only the low 16 bits of v are
// written, so wider numbers take two calls.
void Put16(QByteArray& out, quint32 v)
{
    out.append(char((v >> 8) & 0xff)).append(char(v & 0xff));
}

// The file with an APP13 "Photoshop 3.0" segment holding `block` as image resource 0x0404,
// placed behind the JFIF segment.
QByteArray WithApp13(const QByteArray& jpeg, const QByteArray& block)
{
    // Signature, resource id and an empty name, which is a zero length byte plus one byte of
    // padding. The explicit size 8 keeps the zero bytes that would otherwise end the literal.
    QByteArray resource("8BIM\x04\x04\0\0", 8);
    // The resource size has 32 bits, high half first: 40010 bytes are written as 0000 9c4a.
    Put16(resource, quint32(block.size()) >> 16);
    Put16(resource, quint32(block.size()) & 0xffff);
    resource += block;
    // Resource data is padded to an even length; the padding is not counted in the size written
    // above.
    if (block.size() % 2 != 0)
        resource.append('\0');
    // 13 characters and the terminating zero, which belongs to the signature.
    const QByteArray payload = QByteArray("Photoshop 3.0\0", 14) + resource;
    QByteArray segment("\xff\xed", 2);
    // The segment length counts its own two bytes but not the marker. Its 16 bits limit the
    // payload to 65533 bytes, which leaves room for the 40000-byte captions.
    Put16(segment, quint32(payload.size() + 2));
    segment += payload;
    // Directly behind the two bytes of the start-of-image marker.
    int at = 2;
    // An APP0 segment has to stay first. Its length counts from offset 4, so the usual length of
    // 16 puts the new segment at offset 20.
    if (uchar(jpeg[2]) == 0xff && uchar(jpeg[3]) == 0xe0)
        at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    return jpeg.left(at) + segment + jpeg.mid(at);
}

// The data of image resource 0x0404 in the file's first APP13 segment; empty when there is none.
QByteArray App13Block(const QByteArray& jpeg)
{
    int at = 2;
    // Four bytes are needed for the marker and the length; anything but 0xff at this place ends
    // the walk.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
        const int marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        // An APP13 segment without the resource does not end the search; the walk goes on with the
        // following segment.
        if (marker == 0xed) {
            const QByteArray payload = jpeg.mid(at + 4, length - 2);
            // Skips the 14 bytes of the "Photoshop 3.0" signature.
            int p = 14;
            // 12 bytes are the smallest resource header: signature 4, id 2, empty name 2, size 4.
            while (p + 12 <= payload.size() && payload.mid(p, 4) == "8BIM") {
                const int id = (uchar(payload[p + 4]) << 8) | uchar(payload[p + 5]);
                const int nameLength = uchar(payload[p + 6]);
                // The name takes its length byte and its characters, rounded up to an even number:
                // 0 characters take 2 bytes, 3 take 4 and 4 take 6.
                p += 6 + ((nameLength + 2) & ~1);
                const int size = int((quint32(uchar(payload[p])) << 24) | (uchar(payload[p + 1]) << 16)
                                     | (uchar(payload[p + 2]) << 8) | uchar(payload[p + 3]));
                if (id == 0x0404)
                    return payload.mid(p + 4, size);
                // Moves over the size field and the data with its padding, so 3 bytes of data take
                // 4.
                p += 4 + ((size + 1) & ~1);
            }
        }
        // Compressed image data follows the start-of-scan segment, and it is not divided into
        // segments with lengths.
        if (marker == 0xda)
            break;
        at += 2 + length;
    }
    return {};
}

// With -j the tool prints an array of one object per file, and -D turns each entry into an object
// with "id" and "val". -n asks for values without print conversion. Output that is no JSON ends as
// an empty object, which the callers assert against.
QJsonObject ExiftoolIPTC(const QString& path)
{
    const QByteArray out = RunTool("exiftool", {"-j", "-G1", "-D", "-n", "-IPTC:all", path});
    return QJsonDocument::fromJson(out).array().at(0).toObject();
}

// exiv2's IPTC entries as key and the values in order ("Iptc.Application2.Keywords" ->
// ["alpha", "beta"]).
std::map<QString, QStringList> Exiv2IPTC(const QString& path)
{
    std::map<QString, QStringList> result;
    const QList<QByteArray> lines = RunTool("exiv2", {"-pi", path}).split('\n');
    for (const QByteArray& line : lines) {
        // key, type, size, then the value after the blanks that align the columns
        const QString text = QString::fromUtf8(line);
        const QStringList words = text.split(' ', Qt::SkipEmptyParts);
        // Drops lines that are no entries, such as the empty piece behind the last line break.
        if (words.size() < 3)
            continue;
        // Finds the blank behind the size. The search for the size starts after the type, because
        // the key has digits of its own: a size of 2 would otherwise be found in "Application2".
        const int valueAt = text.indexOf(' ', text.indexOf(words[2], text.indexOf(words[1]) + words[1].size()));
        // Two blanks separate size and value, and further ones belong to the value. Repeated keys
        // append, which keeps the order of the keywords.
        result[words[0]] << (valueAt < 0 ? QString() : text.mid(valueAt + 2));
    }
    return result;
}

// Exiftool gives one keyword as a plain value and several as an array; both become one text,
// joined with the same separator as in NodeText.
QString JsonText(const QJsonValue& value)
{
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue& v : value.toArray())
            parts << JsonText(v);
        return parts.join('|');
    }
    // Text that looks like a number arrives as a JSON number, so Urgency comes back as 5.
    // QString::number keeps six significant digits, which is enough for short numbers only.
    return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
}

// Writes values the way exiftool prints them. A QTime carries no zone and gets +00:00, while times
// read with another zone are already text and pass unchanged.
QString NodeText(const PDataNode& node)
{
    QStringList parts;
    for (const QVariant& v : node->values) {
        if (v.userType() == QMetaType::QDate)
            parts << v.toDate().toString("yyyy:MM:dd");
        else if (v.userType() == QMetaType::QTime)
            parts << v.toTime().toString("HH:mm:ss") + "+00:00";
        else
            parts << v.toString();
    }
    return parts.join('|');
}

} // namespace

// Blocks written here, put into a cjpeg-made file, read back by exiftool and exiv2 with the
// same keywords, caption, dates and times, in the local encoding and in UTF-8, and with a
// caption long enough for the extended length form.
TEST(IPTCToolsTest, WrittenBlocksReadBackInExiftoolAndExiv2)
{
    QTemporaryDir dir;
    const QByteArray jpeg = CjpegFile(dir);
    ASSERT_FALSE(jpeg.isEmpty());
    const QString longCaption(40000, 'c');
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, QVariant>> entries;
        QStringList keywords;
        QString caption;
        QDate dateCreated;
        // Text rather than QTime, since the zone is part of what both tools must report.
        QString timeCreated;
    };
    // The first case sets no character set and keeps to ASCII, so its result does not hang on the
    // local encoding. Its QTime is expected back with +00:00, the zone the writer adds.
    const std::vector<Case> cases = {
        {"local",
         {{"Keywords", QVariantList{"alpha", "beta"}},
          {"Caption", "A caption"},
          {"DateCreated", QDate(2021, 12, 31)},
          {"TimeCreated", QTime(14, 30, 5)}},
         {"alpha", "beta"},
         "A caption",
         QDate(2021, 12, 31),
         "14:30:05+00:00"},
        {"UTF-8 and a zone",
         {{"CodeCharacterSet", QByteArray("\x1b%G")},
          {"Keywords", QVariantList{QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"), "zwei"}},
          {"Caption", QString::fromUtf8("\xc3\x89t\xc3\xa9")},
          {"DateCreated", QDate(2021, 12, 31)},
          {"TimeCreated", "14:30:05+02:00"}},
         {QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"), "zwei"},
         QString::fromUtf8("\xc3\x89t\xc3\xa9"),
         QDate(2021, 12, 31),
         "14:30:05+02:00"},
        {"extended length",
         {{"Keywords", "one"}, {"Caption", longCaption}, {"DateCreated", QDate(1999, 1, 2)},
          {"TimeCreated", "23:59:59-05:30"}},
         {"one"},
         longCaption,
         QDate(1999, 1, 2),
         "23:59:59-05:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared_ptr<MetaData> meta(new MetaData);
        MetaDataSection* section = meta->rwGetSection("IPTC").ExclusiveData();
        for (const auto& [name, value] : c.entries)
            section->SetValue(name, value);
        const QByteArray block = TagsFileStruct::WriteIPTC(meta);
        const QString path = dir.filePath("written.jpg");
        ASSERT_TRUE(WriteFile(path, WithApp13(jpeg, block)));

        const QJsonObject tool = ExiftoolIPTC(path);
        ASSERT_FALSE(tool.isEmpty());
        EXPECT_EQ(JsonText(tool["IPTC:Keywords"].toObject()["val"]), c.keywords.join('|'));
        EXPECT_EQ(JsonText(tool["IPTC:Caption-Abstract"].toObject()["val"]), c.caption);
        // The tools print dates differently: exiftool with colons, exiv2 with hyphens.
        EXPECT_EQ(JsonText(tool["IPTC:DateCreated"].toObject()["val"]),
                  c.dateCreated.toString("yyyy:MM:dd"));
        EXPECT_EQ(JsonText(tool["IPTC:TimeCreated"].toObject()["val"]), c.timeCreated);

        const std::map<QString, QStringList> exiv2 = Exiv2IPTC(path);
        ASSERT_FALSE(exiv2.empty());
        // std::map::at throws for a missing key, so count is asked first and an absent dataset
        // shows up as a failed comparison with an empty list.
        EXPECT_EQ(exiv2.count("Iptc.Application2.Keywords") ? exiv2.at("Iptc.Application2.Keywords") : QStringList(),
                  c.keywords);
        // Comparing with a list of one also checks that the dataset was written only once.
        EXPECT_EQ(exiv2.count("Iptc.Application2.Caption") ? exiv2.at("Iptc.Application2.Caption") : QStringList(),
                  QStringList{c.caption});
        EXPECT_EQ(exiv2.count("Iptc.Application2.DateCreated") ? exiv2.at("Iptc.Application2.DateCreated")
                                                               : QStringList(),
                  QStringList{c.dateCreated.toString("yyyy-MM-dd")});
        EXPECT_EQ(exiv2.count("Iptc.Application2.TimeCreated") ? exiv2.at("Iptc.Application2.TimeCreated")
                                                               : QStringList(),
                  QStringList{c.timeCreated});
    }
}

// Blocks that exiftool writes, taken from its JPEG file, read into nodes that hold exiftool's
// values of the same datasets: the repeated keywords, UTF-8 text, the zone of a time and a
// caption in the extended length form.
TEST(IPTCToolsTest, ExiftoolBlocksReadLikeExiftool)
{
    QTemporaryDir dir;
    const QByteArray jpeg = CjpegFile(dir);
    ASSERT_FALSE(jpeg.isEmpty());
    // The long caption reaches exiftool through a file, by its "<=" syntax, instead of the command
    // line.
    ASSERT_TRUE(WriteFile(dir.filePath("caption.txt"), QByteArray(40000, 'w')));
    const std::vector<QStringList> cases = {
        {"-IPTC:Keywords=first", "-IPTC:Keywords=second", "-IPTC:Caption-Abstract=Short",
         "-IPTC:DateCreated=2021:12:31", "-IPTC:TimeCreated=14:30:00+02:00", "-IPTC:By-line=Someone",
         "-IPTC:City=Oslo", "-IPTC:Province-State=Viken", "-IPTC:Headline=News"},
        {"-IPTC:CodedCharacterSet=UTF8", QString::fromUtf8("-IPTC:Keywords=Gr\xc3\xbc\xc3\x9f" "e"),
         "-IPTC:Caption-Abstract<=" + dir.filePath("caption.txt"), "-IPTC:DigitalCreationDate=2000:02:29",
         "-IPTC:DigitalCreationTime=01:02:03-04:00", "-IPTC:Urgency=5", "-IPTC:CopyrightNotice=(c) us"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').left(200).toStdString());
        const QString path = dir.filePath("tool.jpg");
        // Each case starts from the bare JPEG, so no datasets of the previous case are left in the
        // file.
        QFile::remove(path);
        ASSERT_TRUE(WriteFile(path, jpeg));
        // -m lets exiftool write a caption beyond the length it normally allows, and
        // -overwrite_original stops it from leaving a backup copy.
        RunTool("exiftool", QStringList{"-m", "-q", "-overwrite_original"} + arguments + QStringList{path});
        const QByteArray block = App13Block(ReadFile(path));
        ASSERT_FALSE(block.isEmpty());

        PContainerNode root;
        ASSERT_TRUE(TagsFileStruct::ParseIPTC(root, block));
        const PContainerNode iptc = root.FindContainer("IPTC");
        const QJsonObject tool = ExiftoolIPTC(path);
        ASSERT_FALSE(tool.isEmpty());
        // exiftool's entries of the file, each found among the nodes by record and dataset.
        int compared = 0;
        for (auto it = tool.begin(); it != tool.end(); ++it) {
            // The object also has entries that are no datasets, such as SourceFile.
            if (!it.key().startsWith("IPTC:"))
                continue;
            const QJsonObject entry = it.value().toObject();
            // Exiftool's id is the dataset number alone, so the record has to come from the name:
            // these two belong to record 1, the others are taken as record 2. Keywords with id 25
            // gives 0x20019, which is 131097.
            const bool envelope = it.key() == "IPTC:EnvelopeRecordVersion" || it.key() == "IPTC:CodedCharacterSet";
            const unsigned id = (envelope ? 0x10000u : 0x20000u) | unsigned(entry["id"].toInt());
            SCOPED_TRACE(it.key().toStdString());
            const PDataNode node = iptc.GetDataNode("Id", QVariant(id));
            ASSERT_FALSE(node.IsEmpty());
            // 1:90 is kept as raw bytes, so it is compared as bytes and not counted below.
            if (id == 0x1005a) {
                EXPECT_EQ(node.GetValue(0).toByteArray(), entry["val"].toString().toLatin1());
                continue;
            }
            QString expected = JsonText(entry["val"]);
            // exiftool shows a time without a zone as UTC; the zone-less form read here is a QTime.
            if (node.GetValue(0).userType() == QMetaType::QTime && !expected.contains('+'))
                expected += "+00:00";
            EXPECT_EQ(NodeText(node), expected);
            ++compared;
        }
        // Keeps the loop from passing without comparing anything. The second case sets the bound:
        // seven tags, less the character set, leave six.
        EXPECT_GE(compared, 6);
    }
}
