/*
 * Checks the directory writer from the exact bytes of a tiny block up to whole trees, and the
 * conversion of doubles to rationals beside it. Most tests build containers, write them behind a
 * header and decode the result with the raw helpers, so an error shared by writer and reader can't
 * hide; some then read the file back with the production reader as a second check. Several pass
 * recognisable numbers as in-out arguments to prove that the writer leaves them alone when it has
 * nothing to report. The tables hold literal expected bytes, which have to change together with
 * any deliberate change of the format written.
 */
#include "fileformat/tags/TagsFileStruct.h"
#include "fileformat/tags/TagsWriter.h"

#include "TagsWriterSupport.h"

#include <QBuffer>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Test;

namespace {
namespace TagsWriterTestFile {

// Nodes are added in the order given, which lets a test hand the writer an order that differs from
// the tag order.
PContainerNode Container(const QByteArray& name, std::vector<PDataNode> nodes)
{
    PContainerNode container(name);
    for (const PDataNode& node : nodes)
        container.AddNode(node);
    return container;
}

// The directory layout, byte for byte: an 8-byte header, then IFD0 with one value inside its
// entry and one in the data area.
TEST(TagsWriterTest, WritesTheDirectoryBlockByteForByte)
{
    struct Case
    {
        bool littleEndian;
        const char* block; // bytes 8 to 46
    };
    // Each block is the entry count, two 12-byte entries, the zero next offset and the data area.
    // Count, entries and next offset take 2 + 24 + 4 = 30 bytes from position 8, so the data area
    // starts at 38, which is the 0x26 in the second entry. There 72.0 stands as 72/1. In the MM
    // block Orientation shows the left alignment: 0001 first, then two zero bytes.
    const Case cases[] = {
        {true, "0200"
               "1201" "0300" "01000000" "01000000"
               "1a01" "0500" "01000000" "26000000"
               "00000000"
               "48000000" "01000000"},
        {false, "0002"
                "0112" "0003" "00000001" "00010000"
                "011a" "0005" "00000001" "00000026"
                "00000000"
                "00000048" "00000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.littleEndian ? "II" : "MM");
        // Node order is not tag order: the writer sorts.
        const PContainerNode ifd0 = Container("IFD0", {Values("XResolution", {72.0}), Values("Orientation", {1})});
        const WrittenBlock w = WriteAfterHeader(ifd0, c.littleEndian);
        EXPECT_EQ(w.entries, 2u);
        // 8 for the header, 2 for the count and 24 for the entries.
        EXPECT_EQ(w.nextField, 34u);
        // The second entry starts at 8 + 2 + 12 = 22 and its field 8 bytes later, at 30.
        // Orientation holds its value directly and so isn't reported.
        EXPECT_EQ(w.offsetFields, std::vector<unsigned>{30});
        EXPECT_EQ(w.bytes.mid(8).toHex(), QByteArray(c.block));
    }
}

// One data node per case, written into a directory of the given kind; the entry that comes
// out, with its value bytes (inside the entry or at its offset), little-endian.
TEST(TagsWriterTest, TurnsNodesIntoEntries)
{
    struct Case
    {
        // The container's name decides which tags are known: ExposureTime is written in EXIF but
        // dropped in IFD0, and Orientation the other way round.
        const char* container;
        PDataNode node;
        // Signed, unlike RawEntry's tag, because 0 is a real tag (GPSVersionID) and can't stand
        // for "nothing".
        int tag; // -1: nothing is written
        unsigned type;
        quint32 count;
        const char* value; // hex
        bool inside;
    };
    // Used as a date and, further down, as the equivalent text; both must give the same 20 bytes,
    // 19 characters and a closing zero.
    const QDateTime march(QDate(2013, 3, 1), QTime(14, 5, 9));
    // The rows cover the choices the writer makes per tag. Numbers are fitted to the type: 70000
    // is 0x11170 and becomes a LONG, while -3.0 in an unsigned RATIONAL becomes 0/1. Missing
    // values differ by tag: XResolution without a value is left out, but WhitePoint is filled up
    // to two times 0/1. UserComment gets an eight-byte character code before its text, ASCII for
    // "Hi" and UNICODE for U+00DC, unless the bytes already carry one. GPSVersionID "2.3" is
    // padded to the four bytes 2, 3, 0, 0.
    const Case cases[] = {
        {"IFD0", Values("Orientation", {6}), 274, 3, 1, "0600", true},
        {"IFD0", Values("BitsPerSample", {8, 8, 8}), 258, 3, 3, "080008000800", false},
        {"IFD0", Values("ImageDescription", {QByteArray("abcd")}), 270, 2, 4, "61626364", true},
        {"IFD0", Values("ImageDescription", {QString("abcde")}), 270, 2, 5, "6162636465", false},
        {"IFD0", Values("XResolution", {72.0}), 282, 5, 1, "4800000001000000", false},
        {"IFD0", Values("XResolution", {-3.0}), 282, 5, 1, "0000000001000000", false},
        {"IFD0", Values("XResolution", {4000000000.0}), 282, 5, 1, "00286bee01000000", false},
        {"IFD0", Values("XResolution", {}), -1, 0, 0, "", false},
        {"IFD0", Values("Artist", {QString()}), -1, 0, 0, "", false},
        {"IFD0", Values("WhitePoint", {}), 318, 5, 2, "00000000010000000000000001000000", false},
        {"IFD0", Values("ImageWidth", {70000}), 256, 4, 1, "70110100", true},
        {"IFD0", Values("DotRange", {0, 255}), 336, 3, 2, "0000ff00", true},
        {"IFD0", Values("XMLPacket", {QByteArray("<x/>")}), 700, 1, 4, "3c782f3e", true},
        {"IFD0", Values("DateTime", {march}), 306, 2, 20, "323031333a30333a30312031343a30353a303900", false},
        {"IFD0", Values("DateTime", {QString("2013:03:01 14:05:09")}), 306, 2, 20,
         "323031333a30333a30312031343a30353a303900", false},
        {"IFD0", Values("DateTime", {QDateTime()}), 306, 2, 20, "0000000000000000000000000000000000000000", false},
        {"IFD0", Values("Exif IFD Pointer", {1234}), 34665, 4, 1, "d2040000", true},
        {"IFD0", Values("ExposureTime", {0.01}), -1, 0, 0, "", false},
        {"IFD0", Values("", {1}), -1, 0, 0, "", false},
        {"IFD0", Values("JPEGInterchangeFormat", {100}), -1, 0, 0, "", false},
        {"EXIF", Values("ExposureTime", {0.01}), 33434, 5, 1, "0100000064000000", false},
        {"EXIF", Values("exposureTime", {0.01}), -1, 0, 0, "", false},
        {"EXIF", Values("GainControl", {2}), 41991, 3, 1, "0200", true},
        {"EXIF", Values("PixelXDimension", {640}), 40962, 4, 1, "80020000", true},
        {"EXIF", Values("ExposureBiasValue", {-0.25}), 37380, 10, 1, "ffffffff04000000", false},
        {"EXIF", Values("ExifVersion", {QByteArray("0230")}), 36864, 7, 4, "30323330", true},
        {"EXIF", Values("UserComment", {QString("Hi")}), 37510, 7, 10, "41534349490000004869", false},
        {"EXIF", Values("UserComment", {QString::fromUtf8("\xc3\x9c")}), 37510, 7, 10, "554e49434f444500dc00", false},
        {"EXIF", Values("UserComment", {QByteArray("ASCII\0\0\0Hi", 10)}), 37510, 7, 10, "41534349490000004869",
         false},
        {"EXIF", Values("MakerNote", {QByteArray("Nikon\0", 6)}), -1, 0, 0, "", false},
        {"EXIF", Values("Orientation", {1}), -1, 0, 0, "", false},
        {"GPS", Values("GPSVersionID", {QString("2.2.0.0")}), 0, 1, 4, "02020000", true},
        {"GPS", Values("GPSVersionID", {QString("2.3")}), 0, 1, 4, "02030000", true},
        {"GPS", Values("GPSAltitudeRef", {1}), 5, 1, 1, "01", true},
        {"GPS", Values("GPSLatitude", {48.0, 51.0, 29.5}), 2, 5, 3, "300000000100000033000000010000003b00000002000000",
         false},
        {"Interoperability", Values("InteroperabilityIndex", {QString("R98")}), 1, 2, 3, "523938", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.container) + " " + c.node->name.toStdString());
        // 777 is no position the writer could report for this small block, so finding it
        // afterwards proves that nextField wasn't assigned.
        const WrittenBlock w = WriteAfterHeader(Container(c.container, {c.node}), true, 777);
        if (c.tag < 0) {
            // A dropped node must leave no trace: no empty directory after the 8 header bytes and
            // no changed nextField.
            EXPECT_EQ(w.entries, 0u);
            EXPECT_EQ(w.bytes.size(), 8);
            EXPECT_EQ(w.nextField, 777u);
            continue;
        }
        // The fatal form is needed here and for the decoded list, since entries[0] is accessed
        // next.
        ASSERT_EQ(w.entries, 1u);
        const std::vector<RawEntry> entries = RawDirectory(w.bytes, 8);
        ASSERT_EQ(entries.size(), 1u);
        const RawEntry& e = entries[0];
        EXPECT_EQ(int(e.tag), c.tag);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.count, c.count);
        // Compares the stored bytes rather than a decoded number, so width and byte order are
        // checked along with the value.
        EXPECT_EQ(e.value.toHex(), QByteArray(c.value));
        EXPECT_EQ(e.inside, c.inside);
        if (c.inside) {
            // Left-aligned and zero-filled.
            EXPECT_EQ(w.bytes.mid(int(e.fieldPosition) + e.value.size(), 4 - e.value.size()),
                      QByteArray(4 - e.value.size(), '\0'));
            // A value inside its entry isn't an offset, and reporting it would make a caller that
            // moves the block alter the value.
            EXPECT_TRUE(w.offsetFields.empty());
        } else if (c.count != 0) {
            // The value follows the entries (2 + 12 + 4 bytes after the header) at once.
            EXPECT_EQ(e.field, 8u + 18u);
            EXPECT_EQ(w.offsetFields, std::vector<unsigned>{e.fieldPosition});
        }
        // Holds for both placements, because the next offset follows the single entry directly: 2
        // bytes of count and 12 of entry after the header.
        EXPECT_EQ(w.nextField, 8u + 14u);
    }
}

// A directory that produces no entry writes nothing and makes no pointer entry.
TEST(TagsWriterTest, LeavesOutDirectoriesWithoutEntries)
{
    struct Case
    {
        const char* what;
        PContainerNode ifd0;
        std::vector<unsigned> tags; // of IFD0; empty: nothing written
    };
    // Orientation is a tag that IFD0 accepts, so these two containers are left out because of what
    // they are, not because of their contents.
    PContainerNode makerNote = Container("MakerNote", {Values("Orientation", {1})});
    PContainerNode unnamed = Container("", {Values("Orientation", {1})});
    // EXIF itself is a known container, but neither node gives an entry, so the pointer to it must
    // disappear too.
    PContainerNode unknownExif = Container("EXIF", {Values("MakerNote", {QByteArray("x")}), Values("Foo", {1})});
    PContainerNode emptySub = Container("SubIFD0", {});
    // Adds sub-containers to a container in a single expression, so that the table below can hold
    // finished trees.
    const auto with = [](PContainerNode c, std::vector<PContainerNode> subs) {
        for (const PContainerNode& s : subs)
            c.AddNode(s);
        return c;
    };
    // The SubIFDs node in the second row shows that a stored pointer value isn't copied: that
    // entry comes from SubIFD containers, and there are none here.
    const Case cases[] = {
        {"empty", Container("IFD0", {}), {}},
        {"unknown names only", Container("IFD0", {Values("Foo", {1}), Values("SubIFDs", {8})}), {}},
        {"maker note and unnamed containers", with(Container("IFD0", {}), {makerNote, unnamed}), {}},
        {"EXIF without known tags", with(Container("IFD0", {Values("Orientation", {1})}), {unknownExif}), {274}},
        {"empty SubIFD", with(Container("IFD0", {Values("Orientation", {1})}), {emptySub}), {274}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WrittenBlock w = WriteAfterHeader(c.ifd0, true, 12345);
        EXPECT_EQ(w.entries, unsigned(c.tags.size()));
        if (c.tags.empty()) {
            EXPECT_EQ(w.bytes.size(), 8);
            // The caller's value must survive, because there is no next-offset field it could
            // refer to.
            EXPECT_EQ(w.nextField, 12345u);
            EXPECT_TRUE(w.offsetFields.empty());
            continue;
        }
        std::vector<unsigned> tags;
        for (const RawEntry& e : RawDirectory(w.bytes, 8))
            tags.push_back(e.tag);
        EXPECT_EQ(tags, c.tags);
        // One entry gives 8 + 2 + 12 + 4 = 26 bytes. Orientation fits into its entry, so
        // additional bytes would mean that a dropped container had left data behind.
        EXPECT_EQ(w.bytes.size(), 8 + 2 + 12 * int(c.tags.size()) + 4);
    }
}

// Entries stand in ascending tag order in every directory, pointers among them; all SubIFD
// containers share one SubIFDs entry; every offset is absolute and reported.
TEST(TagsWriterTest, WritesSortedDirectoriesWithAbsoluteOffsets)
{
    for (bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "II" : "MM");
        const PContainerNode ifd0 = SampleIfd0();
        // The descriptions "sub 0" to "sub 2" have five characters each, an odd length that
        // doesn't fit into an entry, so the padding is exercised inside the sub-directories as
        // well.
        for (int i = 0; i < 3; ++i)
            ifd0.AddNode(Container("SubIFD" + QByteArray::number(i),
                                   {Values("ImageWidth", {100 + i}), Values("ImageDescription", {QString("sub %1").arg(i)})}));
        // Odd-length texts before RATIONAL values and directories: all of them still start on
        // word boundaries.
        ifd0.AddNode(Values("DocumentName", {QString("odd 5")}));
        const WrittenBlock w = WriteAfterHeader(ifd0, littleEndian);
        ASSERT_GT(w.entries, 0u);

        const std::vector<unsigned> walked = CheckDirectoryTree(w.bytes, 8);
        // The walk and the writer may collect positions in different orders, so they are compared
        // without regard to order. A multiset still notices a position reported twice, which would
        // be harmful when offsets are shifted by adding to each reported field.
        EXPECT_EQ(std::multiset<unsigned>(walked.begin(), walked.end()),
                  std::multiset<unsigned>(w.offsetFields.begin(), w.offsetFields.end()));

        const std::vector<RawEntry> entries = RawDirectory(w.bytes, 8);
        // Counted over the whole directory, so three separate entries with tag 330 would fail, as
        // would a single one with the wrong count.
        int subIfds = 0;
        for (const RawEntry& e : entries) {
            if (e.tag == 330) {
                ++subIfds;
                EXPECT_EQ(e.type, 4u);
                EXPECT_EQ(e.count, 3u);
            }
        }
        EXPECT_EQ(subIfds, 1);

        // Our own reader gets the same tree back.
        const PContainerNode root = ReadBack(w.bytes);
        // The reader places IFD0 below TMP, but EXIF and GPS directly below the root, hence the
        // different paths in the checks that follow.
        const PContainerNode read0 = root.FindContainer("TMP/IFD0");
        EXPECT_EQ(read0.GetDataNode("Orientation").GetValue(0).toInt(), 6);
        EXPECT_EQ(read0.GetDataNode("Software").GetValue(0).toString(), QString(NurvoSoftware));
        EXPECT_EQ(read0.GetDataNode("DocumentName").GetValue(0).toString(), QString("odd 5"));
        EXPECT_EQ(read0.GetDataNode("XResolution").GetValue(0).toDouble(), 300.0);
        // The widths 100 to 102 differ, so this also proves that the order of the SubIFDs survives
        // writing and reading.
        for (int i = 0; i < 3; ++i) {
            const PContainerNode sub = read0.GetSubContainer("SubIFD" + QByteArray::number(i));
            EXPECT_EQ(sub.GetDataNode("ImageWidth").GetValue(0).toInt(), 100 + i);
            EXPECT_EQ(sub.GetDataNode("ImageDescription").GetValue(0).toString(), QString("sub %1").arg(i));
        }
        // The exact comparison holds only if the stored ratio divides to the same double as the
        // literal, as 14/5 does.
        EXPECT_EQ(root.FindContainer("EXIF").GetDataNode("FNumber").GetValue(0).toDouble(), 2.8);
        // The reader takes UNICODE comments in the machine's order (exiftool and exiv2 in the
        // file's, both orders in TagsWriterToolsTest), so only "II" comes back here.
        if (littleEndian) {
            EXPECT_EQ(root.FindContainer("EXIF").GetDataNode("UserComment").GetValue(0).toString(),
                      QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"));
        }
        EXPECT_EQ(root.FindContainer("EXIF").GetDataNode("DateTimeOriginal").GetValue(0).toDateTime(),
                  QDateTime(QDate(2021, 6, 5), QTime(7, 8, 9)));
        EXPECT_EQ(root.FindContainer("EXIF/Interoperability").GetDataNode("InteroperabilityIndex").GetValue(0).toByteArray(),
                  QByteArray("R98"));
        EXPECT_EQ(root.FindContainer("GPS").GetDataNode("GPSVersionID").GetValue(0).toString(), QString("2.3.0.0"));
        const PDataNode latitude = root.FindContainer("GPS").GetDataNode("GPSLatitude");
        // Stops the test before the third value is accessed if the reader found fewer.
        ASSERT_EQ(latitude->values.size(), 3u);
        // 29.5 is stored as 59/2, which divides without a rounding error.
        EXPECT_EQ(latitude.GetValue(2).toDouble(), 29.5);
    }
}

// Where the strip offsets and byte counts went, for the TIFF writer to fill in afterwards.
TEST(TagsWriterTest, ReportsWhereTheStripArraysLie)
{
    // One strip fits into its entry and several need the data area, so the reported position has
    // two possible meanings; tiles repeat both under different tags.
    struct Case
    {
        int strips;
        bool tiles;
    };
    // Without strip or tile nodes there is nothing to report: the caller's values stay.
    for (const Case c : {Case{1, false}, Case{3, false}, Case{1, true}, Case{4, true}, Case{0, false}}) {
        SCOPED_TRACE(std::to_string(c.strips) + (c.tiles ? " tiles" : " strips"));
        // The zeros reserve room for numbers known later. They would fit into a SHORT, but the
        // arrays must be written as LONG, because four bytes per strip are filled in below.
        std::vector<QVariant> zeros(size_t(c.strips), QVariant(0));
        const PContainerNode ifd0 = Container(
            "IFD0", {Values("ImageWidth", {16}), Values("Software", {QString(NurvoSoftware)}), Values("RowsPerStrip", {8})});
        if (c.strips > 0) {
            ifd0.AddNode(Values(c.tiles ? "TileOffsets" : "StripOffsets", zeros));
            ifd0.AddNode(Values(c.tiles ? "TileByteCounts" : "StripByteCounts", zeros));
        }
        // Written by hand instead of through WriteAfterHeader, because this test needs the two
        // additional results and a device that is still open for patching.
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        TagsFileStruct out(&device, BaseReadWrite::OrderMM);
        WriteHeader(out);
        std::vector<unsigned> offsetFields;
        unsigned next = 0;
        // 11 and 22 differ from each other, so values that were swapped or overwritten in the case
        // without strips would show.
        unsigned offsets = 11;
        unsigned counts = 22;
        // Width, software and rows per strip make three entries; the offsets and byte counts add
        // two.
        ASSERT_EQ(TagsFileStruct::SaveTiffIfd(ifd0, out, offsetFields, next, offsets, counts), c.strips > 0 ? 5u : 3u);
        if (c.strips == 0) {
            EXPECT_EQ(offsets, 11u);
            EXPECT_EQ(counts, 22u);
            continue;
        }

        const int offsetsTag = c.tiles ? 324 : 273;
        const int countsTag = c.tiles ? 325 : 279;
        // The expected position is where the first LONG lies: the entry's own field for one strip,
        // or the target of that field for more. With three strips each array takes 12 bytes in the
        // data area. In either case the caller can seek there and write without knowing which
        // applies.
        for (const RawEntry& e : RawDirectory(bytes, 8)) {
            if (int(e.tag) == offsetsTag) {
                EXPECT_EQ(offsets, e.inside ? e.fieldPosition : e.field);
            } else if (int(e.tag) == countsTag) {
                EXPECT_EQ(counts, e.inside ? e.fieldPosition : e.field);
            }
        }
        // Fill them in as the TIFF writer does and read the directory back.
        ASSERT_TRUE(out.Seek(offsets));
        for (int i = 0; i < c.strips; ++i)
            out.WriteLong(quint32(1000 + i));
        // Counts need a seek of their own, since nothing promises that they follow the offsets
        // directly.
        ASSERT_TRUE(out.Seek(counts));
        for (int i = 0; i < c.strips; ++i)
            out.WriteLong(quint32(50 + i));
        // Ends the patching before the finished bytes are copied into ReadBack.
        device.close();
        const PContainerNode read0 = ReadBack(bytes).FindContainer("TMP/IFD0");
        const PDataNode readOffsets = read0.GetDataNode(c.tiles ? "TileOffsets" : "StripOffsets");
        const PDataNode readCounts = read0.GetDataNode(c.tiles ? "TileByteCounts" : "StripByteCounts");
        // Checked before the loop, because the loop takes the number of values from the case, not
        // from the node.
        ASSERT_EQ(readOffsets->values.size(), size_t(c.strips));
        ASSERT_EQ(readCounts->values.size(), size_t(c.strips));
        for (int i = 0; i < c.strips; ++i) {
            EXPECT_EQ(readOffsets.GetValue(i).toUInt(), 1000u + unsigned(i));
            EXPECT_EQ(readCounts.GetValue(i).toUInt(), 50u + unsigned(i));
        }
        // The software text is stored in the same data area, so it would be damaged if the patched
        // arrays were smaller than the LONGs written into them.
        EXPECT_EQ(read0.GetDataNode("Software").GetValue(0).toString(), QString(NurvoSoftware));
    }
}

// A thumbnail node becomes the offset and length entries, its bytes in the directory's data.
TEST(TagsWriterTest, WritesTheThumbnailAsTwoEntries)
{
    const QByteArray thumbnail = SampleThumbnail();
    // The nodes are given with the thumbnail first, while its tags 513 and 514 come after
    // Compression, 259.
    const PContainerNode ifd1 =
        Container("IFD1", {Values("JPEGInterchangeFormatArray", {thumbnail}), Values("Compression", {6})});
    const WrittenBlock w = WriteAfterHeader(ifd1, false);
    // Two nodes, three entries: the thumbnail node yields both its offset and its length.
    ASSERT_EQ(w.entries, 3u);
    const std::vector<RawEntry> entries = RawDirectory(w.bytes, 8);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tag, 259u);
    EXPECT_EQ(entries[1].tag, 513u);
    EXPECT_EQ(entries[2].tag, 514u);
    // Reading the field as one number also proves that the length is a LONG: a big-endian SHORT
    // 5000 would be left-aligned and read as 5000 * 65536.
    EXPECT_EQ(entries[2].field, 5000u);
    EXPECT_EQ(w.bytes.mid(int(entries[1].field), 5000), thumbnail);
    // Just the thumbnail's offset is listed; its length and the compression are plain numbers that
    // must not move with the block.
    EXPECT_EQ(w.offsetFields, std::vector<unsigned>{entries[1].fieldPosition});
    // The container was called IFD1, but names aren't stored in the file: the reader names the
    // first directory it finds IFD0.
    EXPECT_EQ(ReadBack(w.bytes).FindContainer("TMP/IFD0").GetDataNode("JPEGInterchangeFormatArray").GetValue(0),
              QVariant(thumbnail));
}

// Wrong arguments end in an error or a bounded result, never in a huge buffer or a stack
// overflow.
TEST(TagsWriterTest, StaysBoundedOnBadInput)
{
    // Entries and data go to separate devices here, since WriteTag is called directly, without the
    // surrounding directory.
    QByteArray ifdBytes;
    QByteArray dataBytes;
    QBuffer ifdDevice(&ifdBytes);
    QBuffer dataDevice(&dataBytes);
    ifdDevice.open(QIODevice::ReadWrite);
    dataDevice.open(QIODevice::ReadWrite);
    BaseReadWrite ifd(&ifdDevice, BaseReadWrite::OrderII);
    BaseReadWrite data(&dataDevice, BaseReadWrite::OrderII);
    PDataNode absurd(QByteArrayLiteral("StripOffsets"), 0);
    absurd.SetAttribute("Id", 273);
    absurd.SetAttribute("Type", 4);
    // Claims a length of 4294967280, so the error has to come before any attempt to produce that
    // much data.
    absurd.SetAttribute("Length", 0xfffffff0u);
    EXPECT_THROW(TagsFileStruct::WriteTag(absurd, ifd, data), FileFormatError);
    // An exception alone wouldn't be enough: this shows that no long run of bytes was written
    // before it was thrown.
    EXPECT_LT(dataBytes.size(), 16);

    // A tree that holds itself: the nesting ends at a fixed depth.
    PContainerNode sub = Container("SubIFD0", {Values("ImageWidth", {1})});
    // Closes the ring: sub becomes its own sub-container, so following containers never reaches an
    // end by itself.
    sub.AddNode(sub);
    PContainerNode ifd0 = Container("IFD0", {Values("ImageWidth", {2})});
    ifd0.AddNode(sub);
    const WrittenBlock w = WriteAfterHeader(ifd0, true);
    // Opens the ring again once the writer is done with it, since a node that holds itself would
    // otherwise keep itself alive.
    sub->containers.clear();
    // ImageWidth and the single SubIFDs pointer; the repeated nesting lies below and adds nothing
    // to the count of the top directory.
    EXPECT_EQ(w.entries, 2u);
    // A nested level with two entries takes 2 + 24 + 4 = 30 bytes, so the limit leaves room for a
    // moderate depth but not for runaway nesting.
    EXPECT_LT(w.bytes.size(), 2000);
    int depth = 0;
    // Follows the first sub-container downwards and counts the steps. The file must hold at least
    // five levels below IFD0, so the limit doesn't cut off reasonable nesting.
    for (PContainerNode at = ReadBack(w.bytes).FindContainer("TMP/IFD0"); !at->containers.empty();
         at = at->containers.front())
        ++depth;
    EXPECT_GT(depth, 4);
}

// SRATIONAL values take signed terms, RATIONAL values unsigned ones.
TEST(TagsWriterTest, ApproximatesRationals)
{
    struct Case
    {
        double value;
        bool unsignedTerms;
        qint64 numerator; // with denominator 0: only the precision is checked
        qint64 denominator;
    };
    // Expected result for doubles beyond the signed range. The lower limit is written as -int32Max
    // - 1, since the negative side reaches one further.
    const qint64 int32Max = std::numeric_limits<qint32>::max();
    // Out-of-range values are clamped to the nearest limit over 1, and NaN becomes 0/1, so the
    // denominator stays usable. The sign belongs to the numerator: -0.25 is -1/4. The search ends
    // at a ratio that is close enough rather than at the decimal form: 3.14159 gives 17351/5523,
    // about 3.1415897, and not 314159/100000.
    const Case cases[] = {
        {0, false, 0, 1}, {7, false, 7, 1}, {-2000000000, false, -2000000000, 1}, {0.5, false, 1, 2},
        {0.3, false, 3, 10}, {2.5, false, 5, 2}, {29.97, false, 2997, 100}, {3.14159, false, 17351, 5523},
        {-0.25, false, -1, 4}, {-1.5, false, -3, 2}, {1.0 / 3.0, false, 1, 3},
        {0.000123456, false, 0, 0}, {-0.000123456, false, 0, 0}, {123456.789, false, 0, 0},
        // The refinement's next step leaves 32 bits before it is close enough.
        {0.0721540032, false, 0, 0}, {-0.0721540032, false, 0, 0}, {7.123456789e-5, true, 0, 0},
        {1e10, false, int32Max, 1}, {-1e10, false, -int32Max - 1, 1}, {std::nan(""), false, 0, 1},
        {4000000000.0, true, 4000000000, 1}, {72, true, 72, 1}, {29.97, true, 2997, 100}, {-3, true, 0, 1},
        {std::nan(""), true, 0, 1}, {1e12, true, std::numeric_limits<quint32>::max(), 1},
        {0.000123456, true, 0, 0}, {3e9 + 0.25, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.unsignedTerms ? " unsigned" : " signed"));
        // 64 bits hold the signed and the unsigned 32-bit terms alike, so both conversions share
        // the checks below.
        qint64 numerator = 0;
        qint64 denominator = 0;
        if (c.unsignedTerms) {
            const URational r = FloatToURational(c.value);
            numerator = r.numerator;
            denominator = r.denominator;
        } else {
            const Rational r = FloatToRational(c.value);
            numerator = r.numerator;
            denominator = r.denominator;
        }
        if (c.denominator != 0) {
            EXPECT_EQ(numerator, c.numerator);
            EXPECT_EQ(denominator, c.denominator);
        } else {
            // Must be fatal, as the next line divides by it.
            ASSERT_GT(denominator, 0);
            // The tolerance is one millionth of the value itself, so tiny inputs are tested as
            // strictly as large ones: for 0.000123456 the error may be about 1.2e-10.
            EXPECT_NEAR(double(numerator) / double(denominator), c.value, std::fabs(c.value) * 1e-6);
        }
    }
}

}  // namespace TagsWriterTestFile
} // namespace
