// Image resources read and written: resolution, guides, XMP, names and sizes of blocks, the
// handlers' bounds on short or long resources, and EXIF and IPTC against exiftool.
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/TestDevices.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdResourcesTestFile {

using namespace DataStorage;
using namespace Nurvo::Test;
using namespace Nurvo::Test::Psd;

// The image is 2 wide and 1 high, so the three rows are one row of two samples for each of three
// channels, not three lines.
File withResources(std::vector<Resource> resources)
{
    File f;
    f.width = 2;
    f.height = 1;
    f.resources = std::move(resources);
    f.rows = {row8({1, 2}), row8({3, 4}), row8({5, 6})};
    return f;
}

// A structure that has read the sections of `bytes` up to the image resources.
struct Reader
{
    // Members are initialised in the order of their declaration: the file bytes, the buffer over
    // them, then the structure. The comma expression opens the buffer before its address reaches
    // PsdFileStruct. Moving `psd` above `buffer` would hand it a device that does not exist yet.
    explicit Reader(const File& f)
        : bytes(fileBytes(f))
        , buffer(&bytes)
        , psd((buffer.open(QIODevice::ReadOnly), &buffer), 1)
    {
        psd.ReadFileHeader();
        // 26 is the length of the fixed PSD header (4 + 2 + 6 + 2 + 4 + 4 + 2 + 2), where the
        // colour mode section starts. The resources are then read from colorModeDataEnd, so the
        // three calls must stay in this order.
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.colorModeDataEnd, root);
    }
    QByteArray bytes;
    QBuffer buffer;
    PsdFileStruct psd;
    PContainerNode root;
};

// The first value of a node as text. A missing node gives "(none)", which keeps it apart from a
// node that holds an empty string.
QString text(const PContainerNode& root, const QByteArray& path, const QByteArray& name)
{
    const PDataNode node = root.FindContainer(path).GetDataNode(name);
    return node.IsEmpty() ? QStringLiteral("(none)") : node.GetValue(0).toString();
}

// Runs one writer on an empty version 1 structure and returns the bytes it left in the buffer. The
// writer's returned count must equal those bytes, so each use also checks the lengths that a
// caller would add up. A writer with nothing to write must return 0.
template <class F>
QByteArray written(F write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    const unsigned n = write(psd);
    EXPECT_EQ(n, unsigned(bytes.size()));
    return bytes;
}

// Reads `width` bytes at `at` as a big-endian number: 04 08 gives 4 * 256 + 8 = 1032. The cast to
// quint8 stops a byte of 0x80 or more from being sign-extended over the bytes already shifted in.
// The caller sees to it that at + width lies within `b`, and a width above 8 would lose the first
// bytes.
quint64 beAt(const QByteArray& b, int at, int width)
{
    quint64 v = 0;
    for (int i = 0; i < width; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// Builds the metadata a writer takes as input, with one section filled from the pairs. The section
// is reached through ExclusiveData at both levels to get objects that can be changed, and the raw
// pointer is used only while `meta` holds the section.
shared_ptr<MetaData> metaWith(const char* section, std::vector<std::pair<const char*, QVariant>> values)
{
    shared_ptr<MetaData> meta(new MetaData);
    MetaDataSection* s = meta.ExclusiveData()->rwGetSection(section).ExclusiveData();
    for (const auto& [name, value] : values)
        s->SetValue(name, value);
    return meta;
}

TEST(PsdResourcesTest, GuidesReadAndWrittenBack)
{
    // Positions are stored in 1/32 pixel: 3200 / 32 = 100 and 1616 / 32 = 50.5. Direction 1 is a
    // horizontal guide and 0 a vertical one, and each number in the text is followed by a
    // semicolon.
    Reader r(withResources({{1032, guidesData({{3200, 1}, {1616, 0}}), {}}}));
    EXPECT_EQ(text(r.root, "NURVO", "GuidelinesHorz"), QStringLiteral("100;"));
    EXPECT_EQ(text(r.root, "NURVO", "GuidelinesVert"), QStringLiteral("50.5;"));

    const QByteArray out = written([&](PsdFileStruct& psd) {
        return psd.WriteGuideLines(metaWith(
            "/NURVO", {{"GuidelinesHorz", QStringLiteral("100;")}, {"GuidelinesVert", QStringLiteral("50.5;")}}));
    });
    // The data starts at byte 12 of a block with an empty name: signature 4, id 2, name 2, length
    // 4. The horizontal guides come first, which is the order of the expected data.
    EXPECT_EQ(out.mid(12), guidesData({{3200, 1}, {1616, 0}}));

    // One direction only, and a count of 0.
    Reader one(withResources({{1032, guidesData({{64, 0}, {96, 0}}), {}}}));
    // 64 / 32 = 2 and 96 / 32 = 3. With no horizontal guide the other node is absent, not empty.
    EXPECT_EQ(text(one.root, "NURVO", "GuidelinesVert"), QStringLiteral("2;3;"));
    EXPECT_EQ(text(one.root, "NURVO", "GuidelinesHorz"), QStringLiteral("(none)"));
    Reader none(withResources({{1032, guidesData({}), {}}}));
    // A count of 0 must not leave an empty NURVO container behind.
    EXPECT_TRUE(none.root.GetSubContainer("NURVO").IsEmpty());
}

TEST(PsdResourcesTest, GuideWriterCountsOnlyNumbers)
{
    // The data is 16 bytes of guide header and 5 for each guide. "12;abc;30" has two numbers, so
    // 16 + 2 * 5 = 26; "1;2" with "3.5" has three, so 31, and one pad byte makes the block even.
    // Texts without a number write no block at all, not one with a count of 0.
    const struct
    {
        const char* horizontal;
        const char* vertical;
        unsigned dataLength; // 0: nothing written
        int pad;
    } cases[] = {
        {";;;", "", 0, 0}, {"", "", 0, 0}, {"12;abc;30", nullptr, 26, 0}, {"1;2", "3.5", 31, 1}, {"abc", ";", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal);
        std::vector<std::pair<const char*, QVariant>> values{{"GuidelinesHorz", QString::fromLatin1(c.horizontal)}};
        // A null `vertical` leaves the value out of the section, while "" sets it to an empty
        // text; the writer has to cope with both.
        if (c.vertical)
            values.push_back({"GuidelinesVert", QString::fromLatin1(c.vertical)});
        const QByteArray out =
            written([&](PsdFileStruct& psd) { return psd.WriteGuideLines(metaWith("/NURVO", values)); });
        if (c.dataLength == 0) {
            EXPECT_TRUE(out.isEmpty());
            continue;
        }
        // The pad byte is in the block but not in the stored length: 12 + 31 + 1 = 44 bytes with a
        // length of 31.
        ASSERT_EQ(out.size(), int(12 + c.dataLength) + c.pad);
        EXPECT_EQ(beAt(out, 4, 2), 1032u);
        EXPECT_EQ(beAt(out, 8, 4), c.dataLength);
        // The guide count is at 12 + 12: block header, then version and the two grid spacings of 4
        // bytes each. For 26 bytes of data it is (26 - 16) / 5 = 2.
        EXPECT_EQ(beAt(out, 24, 4), (c.dataLength - 16) / 5);
    }
    const QByteArray twelve = written([&](PsdFileStruct& psd) {
        return psd.WriteGuideLines(metaWith("/NURVO", {{"GuidelinesHorz", QStringLiteral("12;abc;30")}}));
    });
    // Byte 28 is past both headers, 12 + 16. 12 * 32 = 384 is 0, 0, 1, 128 and 30 * 32 = 960 is 0,
    // 0, 3, 192, each followed by direction 1. The "abc" between them leaves no gap.
    EXPECT_EQ(twelve.mid(28), bytes({0, 0, 1, 128, 1, 0, 0, 3, 192, 1}));
    EXPECT_EQ(written([](PsdFileStruct& psd) { return psd.WriteGuideLines({}); }), QByteArray());
}

TEST(PsdResourcesTest, WritersOfTheOtherResources)
{
    // An odd length, so that the block needs its pad byte: the stored length stays 1001 and a zero
    // follows the packet.
    const QByteArray packet(1001, 'x');
    const QByteArray xmp = written([&](PsdFileStruct& psd) {
        return psd.WriteXMP(metaWith("/XMP", {{"XMLPacket", packet}}));
    });
    ASSERT_EQ(xmp.size(), 12 + 1001 + 1);
    EXPECT_EQ(beAt(xmp, 8, 4), 1001u);
    EXPECT_EQ(xmp.back(), '\0');

    const QByteArray inch = written([](PsdFileStruct& psd) {
        psd.resolutionX = psd.resolutionY = 300;
        return psd.WriteResolutionInfo();
    });
    ASSERT_EQ(inch.size(), 28);
    // Each half is a 16.16 fixed-point number, its unit and a display unit. 300 is 0x012C with a
    // fraction of 0, and unit 1 means per inch.
    EXPECT_EQ(inch.mid(12), bytes({0x01, 0x2C, 0, 0, 0, 1, 0, 3, 0x01, 0x2C, 0, 0, 0, 1, 0, 3}));
    const QByteArray cm = written([](PsdFileStruct& psd) {
        psd.resolutionX = psd.resolutionY = 118.5;
        psd.resolutionUnit = 3;
        return psd.WriteResolutionInfo();
    });
    // 118.5 is 118 with a fraction of 0x8000, one half. The structure's resolutionUnit 3 is stored
    // as 2, per centimetre.
    EXPECT_EQ(cm.mid(12), bytes({0, 118, 0x80, 0, 0, 2, 0, 3, 0, 118, 0x80, 0, 0, 2, 0, 3}));

    // A fresh structure has nothing for these four writers, so they must leave no block and return
    // 0, which `written` checks as well.
    for (auto write : {&PsdFileStruct::WriteThumbnail, &PsdFileStruct::WriteProfile,
                       &PsdFileStruct::WriteAlphaIdentifiers, &PsdFileStruct::WriteActiveLayers})
        EXPECT_EQ(written([&](PsdFileStruct& psd) { return (psd.*write)(); }), QByteArray());
    const QByteArray url = written([](PsdFileStruct& psd) { return psd.WriteURL(); });
    EXPECT_EQ(beAt(url, 4, 2), 1035u);
    EXPECT_EQ(url.mid(12, int(beAt(url, 8, 4))), QByteArray("http://www.nurvo.com"));

    const QByteArray sets = written([](PsdFileStruct& psd) {
        psd.alphaIdentifiers = {7, 0};
        psd.selectedLayerIds = {3};
        return psd.WriteAlphaIdentifiers() + psd.WriteActiveLayers();
    });
    // The identifiers come out in ascending order, 0 before 7, though they were given as 7, 0.
    EXPECT_EQ(sets.mid(12, 8), bytes({0, 0, 0, 0, 0, 0, 0, 7}));
    // The first block takes 12 + 8 = 20 bytes. Another 8 on is the length field of the second: 6
    // bytes of data, a count of 1 and the id 3.
    EXPECT_EQ(sets.mid(20 + 8, 10), bytes({0, 0, 0, 6, 0, 1, 0, 0, 0, 3}));
}

TEST(PsdResourcesTest, ResolutionUnits)
{
    // In the file unit 1 is per inch and 2 per centimetre; the structure calls them 2 and 3. When
    // the two axes differ, the horizontal unit wins and the vertical value is converted: 100 per
    // cm * 2.54 = 254 per inch, and 254 per inch / 2.54 = 100 per cm.
    const struct
    {
        int hUnit, vUnit;
        double h, v;
        unsigned unit;
        double x, y;
    } cases[] = {
        {1, 1, 300, 150, 2, 300, 150},
        {2, 2, 100, 50, 3, 100, 50},
        {1, 2, 254, 100, 2, 254, 254},
        {2, 1, 100, 254, 3, 100, 100},
    };
    for (const auto& c : cases) {
        Reader r(withResources({{1005, resolutionData(c.h, c.hUnit, c.v, c.vUnit), {}}}));
        EXPECT_EQ(r.psd.resolutionUnit, c.unit);
        EXPECT_NEAR(r.psd.resolutionX, c.x, 1e-3);
        EXPECT_NEAR(r.psd.resolutionY, c.y, 1e-3);
    }
}

TEST(PsdResourcesTest, BlockFramingAndHandlerBounds)
{
    // Nearly every odd resource is followed by a 1047 with a known index, which is found only if
    // the reader steps over the odd one by its stored size. A name is padded together with its
    // length byte: "abc" takes 4 bytes, "ab" takes 3 and a pad. Data beyond what a handler needs
    // is ignored, and 6 bytes of alpha ids give one id, not two. An index of -1 means that none
    // was read.
    const struct
    {
        const char* what;
        std::vector<Resource> resources;
        short transparencyIndex;
        std::set<quint32> alpha;
    } cases[] = {
        {"odd name", {{1047, word(4), "abc"}}, 4, {}},
        {"even name", {{1047, word(4), "ab"}}, 4, {}},
        {"size 0 calls no handler", {{1047, {}, {}}, {1053, longs({0}), {}}}, -1, {0}},
        {"a long resolution",
         {{1005, resolutionData(1, 1, 1, 1) + QByteArray(6, '\1'), {}}, {1047, word(2), {}}},
         2,
         {}},
        {"a long index", {{1047, word(9) + word(1), {}}, {1053, longs({0, 5}), {}}}, 9, {0, 5}},
        {"a short thumbnail", {{1036, QByteArray(20, '\0'), {}}, {1047, word(3), {}}}, 3, {}},
        {"alpha ids of 6 bytes", {{1053, longs({8}) + word(0), {}}, {1047, word(1), {}}}, 1, {8}},
        {"selection count beyond", {{1069, word(500) + longs({1}), {}}, {1047, word(7), {}}}, 7, {}},
        {"unknown ids", {{4000, QByteArray(3, '\x7f'), "x"}, {1047, word(6), {}}}, 6, {}},
        {"a guide resource of 15 bytes", {{1032, QByteArray(15, '\xff'), {}}, {1047, word(0), {}}}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reader r(withResources(c.resources));
        EXPECT_EQ(r.psd.transparencyIndex, c.transparencyIndex);
        EXPECT_EQ(r.psd.alphaIdentifiers, c.alpha);
        // Either sign is enough for alpha: an index of 0 or more, or identifier 0 in the set. The
        // "size 0" case has index -1 and gets its alpha from the identifier.
        EXPECT_EQ(r.psd.compositeHasAlpha, c.transparencyIndex >= 0 || c.alpha.count(0));
        // However much a handler consumed, the reader must stop exactly at the end of the section,
        // where the next section is read.
        EXPECT_EQ(quint64(r.psd.Position()), r.psd.imageResourcesEnd);
    }
    // Guides whose count is more than the resource holds read the guides it does hold.
    QByteArray guides = guidesData({{32, 1}});
    // Byte 15 is the low byte of the guide count, which now claims 100 guides where the data holds
    // one.
    guides[15] = 100;
    Reader g(withResources({{1032, guides, {}}, {1047, word(2), {}}}));
    EXPECT_EQ(text(g.root, "NURVO", "GuidelinesHorz"), QStringLiteral("1;"));
    EXPECT_EQ(g.psd.transparencyIndex, 2);

    // A resource whose size runs past the end of the file.
    QByteArray bad = fileBytes(withResources({{1039, QByteArray(8, 'p'), {}}}));
    // With an empty name the size field lies 8 bytes after the signature. Its top byte turns the
    // size 8 into 0x7F000008, far more than the file has.
    const int sizeAt = bad.indexOf("8BIM") + 8;
    bad[sizeAt] = '\x7f';
    QBuffer buffer(&bad);
    FileFormatPSD format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta;
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr));
    EXPECT_EQ(format.lastError, QStringLiteral("Read error!"));
}

TEST(PsdResourcesTest, EmptySectionFailsTheLoadButNotTheThumbnail)
{
    File f = withResources({});
    f.emptyResources = true;
    QByteArray bytes = fileBytes(f);
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr));
    EXPECT_EQ(format.lastError, QStringLiteral("Read error!"));
    EXPECT_FALSE(format.LoadMetaInfo(&buffer, meta));
    QImage image;
    // The buffer has been through two failed loads by now, and the thumbnail must still be
    // readable from it.
    EXPECT_TRUE(format.LoadThumbnail(&buffer, image, 2, nullptr)) << format.lastError.toStdString();
    EXPECT_EQ(image.width(), 2);
}

// An IPTC dataset of record 2.
QByteArray dataset(int id, const QByteArray& value)
{
    // A dataset is the marker 0x1C, the record number, the id and a two-byte big-endian size, then
    // the value. dataset(25, "one") gives 1C 02 19 00 03 and the three letters.
    QByteArray out;
    out.append('\x1c');
    out.append('\x02');
    out.append(char(id));
    Psd::be(out, quint64(value.size()), 2);
    return out + value;
}

TEST(PsdResourcesTest, ExifAndIptcReadAsExiftoolReadsThem)
{
    const PContainerNode ifd0("IFD0");
    ifd0.AddNode(PDataNode("Make", QByteArray("Maker Inc.")));
    ifd0.AddNode(PDataNode("Model", QByteArray("Model 7")));
    ifd0.AddNode(PDataNode("Artist", QByteArray("   ")));
    ifd0.AddNode(PDataNode("Copyright", QByteArray(" (c) Someone ")));
    // The block header is cut off because withResources frames the data as a resource again.
    const QByteArray exifBlock = written([&](PsdFileStruct& psd) { return psd.WriteEXIF(ifd0); }).mid(12);
    ASSERT_FALSE(exifBlock.isEmpty());
    const QByteArray iptc = dataset(120, "A caption") + dataset(25, "one") + dataset(25, "two");

    QTemporaryDir dir;
    const QString path = dir.filePath("meta.psd");
    const QByteArray file = fileBytes(withResources({{1058, exifBlock, {}}, {1028, iptc, {}}}));
    writeAll(path, file);

    QProcess exiftool;
    // -G1 puts the group before each tag name, which gives the JSON keys such as "IFD0:Make" used
    // below. The tool must be installed: without it the wait fails, and so does the test.
    exiftool.start("exiftool", {"-j", "-G1", "-Make", "-Model", "-Copyright", "-IPTC:All", path});
    ASSERT_TRUE(exiftool.waitForFinished(60000));
    const QJsonObject tool = QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array().at(0).toObject();

    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, meta)) << format.lastError.toStdString();
    // The raw nodes are compared through a Reader, which exposes the container tree; `meta` is
    // used further down for the summary.
    Reader r(withResources({{1058, exifBlock, {}}, {1028, iptc, {}}}));
    auto ours = [&](const QByteArray& path, const QByteArray& name) {
        const PDataNode node = r.root.FindContainer(path).GetDataNode(name);
        QStringList values;
        // IsEmpty is asked before node-> on every turn, so a missing node gives an empty text.
        // Zero characters are removed, since a stored text may carry its terminator, and several
        // values are joined with commas.
        for (int i = 0; !node.IsEmpty() && std::size_t(i) < node->values.size(); ++i)
            values << node.GetValue(i).toString().remove(QChar(0));
        return values.join(QLatin1Char(','));
    };
    EXPECT_EQ(ours("TMP/IFD0", "Make"), tool.value("IFD0:Make").toString());
    EXPECT_EQ(ours("TMP/IFD0", "Model"), tool.value("IFD0:Model").toString());
    EXPECT_EQ(ours("TMP/IFD0", "Copyright").trimmed(), tool.value("IFD0:Copyright").toString().trimmed());
    EXPECT_EQ(ours("IPTC", "Caption"), tool.value("IPTC:Caption-Abstract").toString());
    QStringList keywords;
    // exiftool gives a tag as a JSON array when it occurs more than once. With a single keyword
    // toArray would be empty, so the two datasets are needed here.
    for (const QJsonValue& v : tool.value("IPTC:Keywords").toArray())
        keywords << v.toString();
    EXPECT_EQ(ours("IPTC", "Keywords"), keywords.join(QLatin1Char(',')));

    // The summary: texts trimmed, an Artist of spaces gives no Author.
    const shared_ptr<MetaDataSection>& std = meta->GetSection("STD");
    ASSERT_TRUE(std);
    EXPECT_EQ(std->GetValue("Make").toString(), QStringLiteral("Maker Inc."));
    EXPECT_EQ(std->GetValue("Copyright").toString(), QStringLiteral("(c) Someone"));
    EXPECT_FALSE(std->IsExistValue("Author"));
    EXPECT_EQ(std->GetValue("Width").toUInt(), 2u);
    EXPECT_EQ(std->GetValue("ResolutionUnit").toUInt(), 2u);
    EXPECT_EQ(meta->GetSection("TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("PSD"));
}

TEST(PsdResourcesTest, XmpAndProfileBytesLandWhereTheyBelong)
{
    const QByteArray packet("<x:xmpmeta>abc</x:xmpmeta>");
    const QByteArray icc(130, '\x21');
    // Four resources with different targets in one section: 1060 goes to the metadata tree, while
    // the profile, the target layer and the group ids go to fields of the structure. The packet
    // must come back byte for byte.
    Reader r(withResources({{1060, packet, {}}, {1039, icc, {}}, {1024, word(3), {}}, {1026, word(1) + word(2), {}}}));
    EXPECT_EQ(r.root.FindContainer("XMP").GetDataNode("XMLPacket").GetValue(0).toByteArray(), packet);
    EXPECT_EQ(r.psd.iccProfileData, icc);
    EXPECT_EQ(r.psd.targetLayerIndex, 3);
    EXPECT_EQ(r.psd.layerGroupIds, (std::vector<unsigned short>{1, 2}));
}

}  // namespace PsdResourcesTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
