// Written directories as other programs read them: tiffdump (libtiff-tools), exiftool
// (libimage-exiftool-perl) and exiv2.

#include "fileformat/tags/TagsFileStruct.h"
#include "fileformat/tags/TagsWriter.h"

#include "TagsWriterSupport.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Test;

namespace {
namespace TagsWriterToolsTestFile {

// Writes a sample block with TagsFileStruct and checks it through the output of command-line
// tools. MakeSample builds the block in memory, SetUp saves it to a temporary file before each
// test, and RunTool returns what a tool prints about that file. Each test turns that text into a
// lookup by tag or by directory and name, then compares it with literal values. The suite runs
// once per byte order. A tool that cannot be started makes its test fail instead of being skipped.
struct SampleFile
{
    QByteArray bytes;
    unsigned ifd1 = 0;
};

// A TIFF-structured block as the JPEG writer makes one: IFD0 with its EXIF, interoperability
// and GPS directories (and two SubIFDs), linked to IFD1 with a 5000-byte thumbnail.
SampleFile MakeSample(bool littleEndian)
{
    SampleFile sample;
    QBuffer device(&sample.bytes);
    device.open(QIODevice::ReadWrite);
    TagsFileStruct out(&device, littleEndian ? BaseReadWrite::OrderII : BaseReadWrite::OrderMM);
    WriteHeader(out);
    PContainerNode ifd0 = SampleIfd0();
    // The widths come out as 32 and 16, so a reader that mixes up the two SubIFDs or their order
    // is noticed.
    for (int i = 0; i < 2; ++i) {
        PContainerNode sub("SubIFD" + QByteArray::number(i));
        sub.AddNode(Values("NewSubfileType", {1}));
        sub.AddNode(Values("ImageWidth", {32 >> i}));
        ifd0.AddNode(sub);
    }
    std::vector<unsigned> offsetFields;
    // Receives the position of IFD0's link to the next directory, which is patched once the place
    // of IFD1 is known.
    unsigned next = 0;
    EXPECT_GT(TagsFileStruct::SaveTiffIfd(ifd0, out, offsetFields, next), 0u);

    PContainerNode ifd1("IFD1");
    // This one node becomes two entries, the thumbnail's offset (513) and its length (514), so
    // five nodes give the 6 expected below.
    ifd1.AddNode(Values("JPEGInterchangeFormatArray", {SampleThumbnail()}));
    ifd1.AddNode(Values("Compression", {6}));
    ifd1.AddNode(Values("XResolution", {72.0}));
    ifd1.AddNode(Values("YResolution", {72.0}));
    ifd1.AddNode(Values("ResolutionUnit", {2}));
    // IFD1 goes to the current end of the data. Its offset is first written into IFD0's link, and
    // the second Seek then returns to the end; without it IFD1 would be written over the bytes
    // after the link.
    sample.ifd1 = unsigned(out.Size());
    out.Seek(next);
    out.WriteLong(sample.ifd1);
    out.Seek(sample.ifd1);
    offsetFields.clear();
    EXPECT_EQ(TagsFileStruct::SaveTiffIfd(ifd1, out, offsetFields, next), 6u);
    device.close();
    return sample;
}

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // A program that does not start, runs for more than 60 seconds or crashes gives an empty
    // string, which the callers check. The exit code is ignored, so a tool that reports an error
    // still has its text returned.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    // Standard error follows standard output, so warnings reach the tests too. In the JSON run any
    // message there would break the parse.
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

class TagsWriterToolsTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        sample_ = MakeSample(GetParam());
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("written.tif");
        // The file is local, so it is closed and flushed when SetUp returns, before a tool opens
        // it by its path.
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(sample_.bytes), sample_.bytes.size());
    }

    SampleFile sample_;
    QTemporaryDir dir_;
    QString path_;
};

// tiffdump lists both image directories at their absolute offsets, the entries ascending, and
// the thumbnail entry points at the thumbnail's bytes.
TEST_P(TagsWriterToolsTest, TiffdumpReadsBothDirectories)
{
    const QString dump = RunTool("tiffdump", {path_});
    ASSERT_FALSE(dump.isEmpty()) << "tiffdump did not run";
    const QRegularExpression directory(R"(Directory (\d+): offset (\d+) \(0x[0-9a-f]+\) next (\d+))");
    std::vector<std::vector<unsigned>> directories;
    std::map<unsigned, QString> ifd0;
    std::map<unsigned, QString> ifd1;
    // "ImageWidth (256) LONG (4) 1<64>", or "34665 (0x8769) LONG (4) 1<38>" for tags it does not name.
    const QRegularExpression entry(R"(^(\w+) \((\w+)\) (\w+) \(\d+\) (\d+)<(.*)>$)");
    for (const QString& line : dump.split('\n')) {
        const QRegularExpressionMatch d = directory.match(line);
        if (d.hasMatch()) {
            directories.push_back({d.captured(2).toUInt(), d.captured(3).toUInt()});
            continue;
        }
        const QRegularExpressionMatch e = entry.match(line.trimmed());
        if (!e.hasMatch() || directories.empty())
            continue;
        std::map<unsigned, QString>& target = directories.size() == 1 ? ifd0 : ifd1;
        // For a named tag the decimal number is in the brackets. For an unnamed one the brackets
        // hold it in hexadecimal and the decimal number stands in front, so 34665 comes from the
        // first capture.
        const unsigned tag = e.captured(2).startsWith("0x") ? e.captured(1).toUInt() : e.captured(2).toUInt();
        // The map's last key is the highest tag so far, so a repeated tag fails here as well as a
        // falling one.
        EXPECT_TRUE(target.empty() || target.rbegin()->first < tag) << line.toStdString();
        target[tag] = e.captured(3) + " " + e.captured(4) + " " + e.captured(5).trimmed();
    }
    ASSERT_EQ(directories.size(), 2u) << dump.toStdString();
    // IFD0 starts right after the 8-byte header and links to IFD1, whose own link of 0 ends the
    // chain.
    EXPECT_EQ(directories[0], (std::vector<unsigned>{8, sample_.ifd1}));
    EXPECT_EQ(directories[1], (std::vector<unsigned>{sample_.ifd1, 0}));

    EXPECT_EQ(ifd0[256], "LONG 1 64");
    EXPECT_EQ(ifd0[274], "SHORT 1 6");
    EXPECT_EQ(ifd0[282], "RATIONAL 1 300");
    // The count of 5 covers the letters alone, while the date below counts 19 characters and a
    // terminating zero.
    EXPECT_EQ(ifd0[271], "ASCII 5 Nurvo");
    EXPECT_EQ(ifd0[306], "ASCII 20 2021:06:05 10:11:12\\0");
    for (unsigned pointer : {34665u, 34853u}) {
        SCOPED_TRACE(pointer);
        const QStringList parts = ifd0[pointer].split(' ');
        // A missing pointer leaves an empty string, which splits into one part; stopping here
        // keeps the index below in range.
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[0] + " " + parts[1], "LONG 1");
        // The pointer is absolute: a directory with entries and a next offset of 0 stands there.
        const unsigned at = parts[2].toUInt();
        ASSERT_LT(at, unsigned(sample_.bytes.size()));
        EXPECT_GT(Get(sample_.bytes, at, 2), 0u);
        EXPECT_EQ(Get(sample_.bytes, NextOffsetPosition(sample_.bytes, at), 4), 0u);
    }
    EXPECT_TRUE(ifd0[330].startsWith("LONG 2 ")) << ifd0[330].toStdString();

    EXPECT_EQ(ifd1[259], "SHORT 1 6");
    EXPECT_EQ(ifd1[514], "LONG 1 5000");
    const QStringList thumbnail = ifd1[513].split(' ');
    ASSERT_EQ(thumbnail.size(), 3);
    EXPECT_EQ(sample_.bytes.mid(thumbnail[2].toInt(), 5000), SampleThumbnail());
}

// exiftool finds every value in its directory and has nothing to warn about.
TEST_P(TagsWriterToolsTest, ExiftoolReadsTheValues)
{
    // -G1 puts the directory in front of each name. Without it the ImageWidth values of IFD0 and
    // the two SubIFDs would share one key.
    const QString json = RunTool("exiftool", {"-j", "-G1", "-n", "-a", path_});
    const QJsonObject tool = QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject();
    ASSERT_FALSE(tool.isEmpty()) << "exiftool did not run";
    struct Case
    {
        const char* key;
        QVariant value;
    };
    const Case cases[] = {
        {"IFD0:Orientation", 6},
        {"IFD0:ImageWidth", 64},
        {"IFD0:Make", "Nurvo"},
        {"IFD0:Model", "Test camera"},
        {"IFD0:Software", NurvoSoftware},
        {"IFD0:XResolution", 300},
        {"IFD0:ModifyDate", "2021:06:05 10:11:12"},
        {"IFD0:Artist", "A. Photographer"},
        {"ExifIFD:ExposureTime", 0.01},
        {"ExifIFD:FNumber", 2.8},
        {"ExifIFD:ISO", 200},
        {"ExifIFD:ExposureCompensation", -0.5},
        {"ExifIFD:ExifVersion", "0230"},
        {"ExifIFD:DateTimeOriginal", "2021:06:05 07:08:09"},
        {"ExifIFD:FocalLength", 50},
        {"ExifIFD:ExifImageWidth", 64},
        {"ExifIFD:UserComment", QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e")},
        {"InteropIFD:InteropIndex", "R98"},
        {"InteropIFD:InteropVersion", "0100"},
        {"GPS:GPSVersionID", "2 3 0 0"},
        {"GPS:GPSLatitudeRef", "N"},
        {"GPS:GPSLatitude", 48.0 + 51.0 / 60 + 29.5 / 3600},
        {"GPS:GPSLongitude", 2.0 + 17.0 / 60 + 40.25 / 3600},
        {"GPS:GPSAltitude", 35.5},
        {"GPS:GPSTimeStamp", "12:30:15"},
        {"GPS:GPSDateStamp", "2021:06:05"},
        {"SubIFD:ImageWidth", 32},
        {"SubIFD1:ImageWidth", 16},
        {"IFD1:Compression", 6},
        {"IFD1:ThumbnailLength", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QJsonValue found = tool.value(c.key);
        ASSERT_FALSE(found.isUndefined()) << json.toStdString();
        // The type of the expected value picks the comparison. toInt gives 0 for text or a
        // fraction, and no expected integer is 0, so such a value cannot pass by accident. Text
        // goes through QVariant so that a JSON number is turned into digits.
        if (c.value.userType() == QMetaType::Double)
            EXPECT_NEAR(found.toDouble(), c.value.toDouble(), 1e-6);
        else if (c.value.userType() == QMetaType::Int)
            EXPECT_EQ(found.toInt(), c.value.toInt());
        else
            EXPECT_EQ(found.toVariant().toString(), c.value.toString());
    }
    // Sorted entries and word-aligned offsets leave the validator nothing to say about the
    // structure. What it says about the content is the sample's: a block without pixels,
    // texts written without a terminating zero, EXIF tags in a TIFF file.
    const QString validation = RunTool("exiftool", {"-validate", "-warning", "-a", "-s", path_});
    // Without this check an empty report would pass, because the loop below would find no warning
    // in it.
    EXPECT_TRUE(validation.contains("Validate")) << validation.toStdString();
    const QRegularExpression content("Missing required|is not allowed in TIFF|Non-standard count \\(\\d+\\) for GPS");
    for (const QString& line : validation.split('\n')) {
        if (line.startsWith("Warning")) {
            EXPECT_TRUE(content.match(line).hasMatch()) << line.toStdString();
        }
    }
}

// exiv2 reads the same values from the same directories.
TEST_P(TagsWriterToolsTest, Exiv2ReadsTheValues)
{
    const QString listing = RunTool("exiv2", {"-PEkycv", path_});
    ASSERT_FALSE(listing.isEmpty()) << "exiv2 did not run";
    std::map<QString, QString> values;
    for (const QString& line : listing.split('\n')) {
        // simplified() squeezes the column padding to single spaces, which leaves key, type, count
        // and value in that order; a value of several words is joined again.
        const QStringList parts = line.simplified().split(' ');
        if (parts.size() >= 4)
            values[parts[0]] = parts[1] + " " + parts[2] + " " + parts.mid(3).join(' ');
    }
    struct Case
    {
        const char* key;
        const char* value; // type, count, value as exiv2 prints it
    };
    const Case cases[] = {
        {"Exif.Image.Orientation", "Short 1 6"},
        {"Exif.Image.Make", "Ascii 5 Nurvo"},
        {"Exif.Image.XResolution", "Rational 1 300/1"},
        {"Exif.Image.DateTime", "Ascii 20 2021:06:05 10:11:12"},
        {"Exif.Photo.ExposureTime", "Rational 1 1/100"},
        {"Exif.Photo.FNumber", "Rational 1 14/5"},
        {"Exif.Photo.ExposureBiasValue", "SRational 1 -1/2"},
        {"Exif.Photo.DateTimeOriginal", "Ascii 20 2021:06:05 07:08:09"},
        {"Exif.Photo.PixelXDimension", "Long 1 64"},
        {"Exif.Iop.InteroperabilityIndex", "Ascii 3 R98"},
        {"Exif.GPSInfo.GPSVersionID", "Byte 4 2 3 0 0"},
        {"Exif.GPSInfo.GPSLatitude", "Rational 3 48/1 51/1 59/2"},
        {"Exif.GPSInfo.GPSAltitude", "Rational 1 71/2"},
        {"Exif.SubImage1.ImageWidth", "Long 1 32"},
        {"Exif.SubImage2.ImageWidth", "Long 1 16"},
        {"Exif.Thumbnail.JPEGInterchangeFormatLength", "Long 1 5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A key that exiv2 did not print is created here as an empty string and fails the
        // comparison.
        EXPECT_EQ(values[c.key], c.value) << listing.toStdString();
    }
    EXPECT_FALSE(listing.contains("Warning")) << listing.toStdString();
    EXPECT_FALSE(listing.contains("Error")) << listing.toStdString();
}

// The parameter true means little-endian, and the suffix II or MM in the test name shows which
// byte order failed.
INSTANTIATE_TEST_SUITE_P(ByteOrders, TagsWriterToolsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "II" : "MM"; });

}  // namespace TagsWriterToolsTestFile
} // namespace
