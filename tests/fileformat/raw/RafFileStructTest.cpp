/*
 * Checks the RAF reader stage by stage: the header fields, the record directory, the sensor
 * settings derived from both, and the standard container built at the end. The early stages run on
 * bytes assembled by hand, so that a field can be cut or misplaced exactly. The later ones edit a
 * RafSpec, let the kit turn it into a file and run ReadHeader before ReadMetaData, because the
 * metadata are found through the header's offsets. Results are read from the reader's public
 * fields and from the container tree under root, which the stages fill in turn.
 */
#include "fileformat/raw/raf/RafFileStruct.h"

#include "fileformat/core/FileFormatError.h"
#include "kit/RafWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {
namespace RafFileStructTestFile {

// A structure over its own copy of the bytes.
struct Opened
{
    // The members depend on each other in declaration order: the buffer points at bytes and the
    // reader at the buffer. The comma expression opens the buffer before the reader's constructor
    // receives it, so the reader never sees a closed device.
    explicit Opened(const QByteArray& data) : bytes(data), buffer(&bytes), raf((buffer.open(QIODevice::ReadOnly), &buffer))
    {
    }
    QByteArray bytes;
    QBuffer buffer;
    RafFileStruct raf;
    PContainerNode root;
};

QByteArray withBe32(QByteArray data, int at, uint32_t v)
{
    // Zeros fill the gap up to the field's end, so that the four bytes overwritten below exist. A
    // 10-byte array with a field at 20 grows to 24 first.
    if (data.size() < at + 4)
        data = data.leftJustified(at + 4, '\0');
    data.replace(at, 4, be32(v));
    return data;
}

// A header whose preview offset is `jpeg`, with distinct values in every other field.
QByteArray headerBytes(uint32_t jpeg)
{
    // The first six fields lie at 84, 88 and so on to 104, the second frame's four at 120 to 132.
    // Every value differs, so a field read from a neighbour's place shows up at once: 12 belongs
    // to 92, 23 to 128.
    QByteArray h = QByteArray("FUJIFILM").leftJustified(200, '\0');
    const uint32_t values[] = {jpeg, 11, 12, 13, 14, 15};
    for (int i = 0; i < 6; ++i)
        h = withBe32(h, 84 + 4 * i, values[i]);
    for (int i = 0; i < 4; ++i)
        h = withBe32(h, 120 + 4 * i, 21 + uint32_t(i));
    return h;
}

// The second frame's fields begin at 120, so they exist only if the preview starts later; 121
// already suffices. The byte order is 0x4949 unless "MM" occurs as adjacent bytes within the
// preview's first 32, at any alignment: offset 30 still counts, 32 does not.
TEST(RafFileStructTest, ReadsTheHeaderFields)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool ok;
        uint32_t directory2, cfa2, cfaLength2;
        unsigned short order;
    };
    const auto previewAt = [](uint32_t jpeg, int at, const QByteArray& text) {
        QByteArray h = headerBytes(jpeg);
        h.replace(int(jpeg) + at, text.size(), text);
        return h;
    };
    const Case cases[] = {
        {"preview at 120: the second frame's fields stay 0", headerBytes(120), true, 0, 0, 0, 0x4949},
        {"preview at 121: they are read", headerBytes(121), true, 21, 23, 24, 0x4949},
        {"\"MM\" straddling two fields of the preview", previewAt(150, 3, "MM"), true, 21, 23, 24, 0x4D4D},
        {"\"MM\" in the last two of 32 bytes", previewAt(150, 30, "MM"), true, 21, 23, 24, 0x4D4D},
        {"\"MM\" just past them", previewAt(150, 32, "MM"), true, 21, 23, 24, 0x4949},
        {"\"M\" and \"M\" apart", previewAt(150, 3, "MxM"), true, 21, 23, 24, 0x4949},
        {"cut inside the first fields", headerBytes(150).left(100), false, 0, 0, 0, 0x4949},
        {"cut inside the second frame's fields", headerBytes(150).left(130), false, 21, 0, 0, 0x4949},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Opened o(tc.bytes);
        // An odd starting position shows that the header is read from absolute offsets and that
        // the caller's position is restored, also when the read fails.
        o.raf.Seek(5);
        EXPECT_EQ(o.raf.ReadHeader(), tc.ok);
        EXPECT_EQ(o.raf.Position(), 5);
        if (tc.ok) {
            EXPECT_EQ(o.raf.jpegLength, 11u);
            EXPECT_EQ(o.raf.directoryOffset, 12u);
            EXPECT_EQ(o.raf.cfaOffset, 14u);
            EXPECT_EQ(o.raf.cfaLength, 15u);
        }
        // Checked for failed reads too, because fields read before the cut keep their values: with
        // 130 bytes, the one at 120 gives 21, while those at 128 and 132 stay 0.
        EXPECT_EQ(o.raf.directoryOffset2, tc.directory2);
        EXPECT_EQ(o.raf.cfaOffset2, tc.cfa2);
        EXPECT_EQ(o.raf.cfaLength2, tc.cfaLength2);
        EXPECT_EQ(o.raf.rawByteOrder, tc.order);
    }
}

// A directory entry: big-endian tag, big-endian length, then the data. A size of 0 or more
// replaces the true length, which lets a record claim bytes it does not have.
QByteArray record(unsigned tag, const QByteArray& data, int size = -1)
{
    return be16(tag) + be16(unsigned(size < 0 ? data.size() : size)) + data;
}

std::vector<QVariant> valuesOf(const PContainerNode& notes, const char* name)
{
    return notes.GetDataNode(name)->values;
}

// Each directory sits behind eight filler bytes and is checked through the container it yields.
// Where a second record follows the one under test, its correct values prove that the reader
// advanced by the record's length and not by the bytes it interpreted.
TEST(RafFileStructTest, ReadsTheRecordDirectory)
{
    using Check = std::function<void(const PContainerNode& notes, RafFileStruct& raf)>;
    struct Case
    {
        const char* name;
        QByteArray directory; // read at offset 8
        Check check;
        // Just past the filler; one case overrides it with an offset beyond the data.
        uint32_t offset = 8;
    };
    const auto dir = [](uint32_t count, const QByteArray& records) { return QByteArray(8, 'x') + be32(count) + records; };
    QByteArray many;
    // 256 records are really present, so count 256 is refused for the count itself and not because
    // the data run out; 255 is the highest count read.
    for (unsigned i = 0; i < 256; ++i)
        many += record(0x5000 + i, "ab");
    // The probe record: 30 rows and 40 + 8 = 48 columns, both stored as big-endian 16-bit values.
    const QByteArray size = record(0x0121, be16(30) + be16(48));
    const std::vector<QVariant> sizeValues = {30, 48};
    const Case cases[] = {
        {"count 255 is read in full", dir(255, many),
         [](const PContainerNode& n, RafFileStruct&) { EXPECT_EQ(n->dataNodes.size(), 255u); }},
        {"count 256 is not read", dir(256, many), [](const PContainerNode& n, RafFileStruct&) { EXPECT_TRUE(n.IsEmpty()); }},
        {"count 0 is not read", dir(0, many), [](const PContainerNode& n, RafFileStruct&) { EXPECT_TRUE(n.IsEmpty()); }},
        {"full size 0B 40 0F 10", dir(1, record(0x0100, byteList({0x0B, 0x40, 0x0F, 0x10}))),
         [](const PContainerNode& n, RafFileStruct&) {
             // Big-endian pairs: 0x0B40 is 2880 and 0x0F10 is 3856. The Id attribute is the tag in
             // decimal, 0x0100 = 256.
             const PDataNode node = n.GetDataNode("RawImageFullSize");
             EXPECT_EQ(node->values, (std::vector<QVariant>{2880, 3856}));
             EXPECT_EQ(node.GetAttribute("Id").toInt(), 256);
             EXPECT_EQ(node.GetAttribute("Length").toInt(), 4);
         }},
        {"a colour temperature of 6 bytes consumes them all",
         dir(2, record(0x1005, byteList({0x13, 0x88, 1, 2, 3, 4})) + size),
         [&](const PContainerNode& n, RafFileStruct&) {
             // Only the first two bytes are the value, 0x1388 = 5000; the other four must still be
             // passed over.
             EXPECT_EQ(valuesOf(n, "ColorTemperature"), std::vector<QVariant>{5000});
             EXPECT_EQ(valuesOf(n, "RawImageSize"), sizeValues);
         }},
        {"levels of 4 bytes read four values and the next record still follows",
         dir(2, record(0x2FF0, be16(302) + be16(405)) + size),
         [&](const PContainerNode& n, RafFileStruct&) {
             // Four values need 8 bytes but the record has 4, so the last two come from the next
             // record's tag and length, 0x0121 and 4. The next record is nevertheless read from
             // its proper start.
             EXPECT_EQ(valuesOf(n, "WB_GRGBLevels"), (std::vector<QVariant>{302, 405, 0x0121, 4}));
             EXPECT_EQ(valuesOf(n, "RawImageSize"), sizeValues);
         }},
        {"the long size is little-endian, the stream big-endian again",
         dir(2, record(0xC000, le32(10001) + le32(4000) + le32(3000) + le32(0)) + size),
         [&](const PContainerNode& n, RafFileStruct& raf) {
             EXPECT_EQ(valuesOf(n, "RawImageSize2"), (std::vector<QVariant>{10001u, 4000u, 3000u, 0u}));
             EXPECT_EQ(valuesOf(n, "RawImageSize"), sizeValues);
             // The switch to little-endian must end with the record; left on, it would garble the
             // tag and length of whatever follows.
             EXPECT_EQ(raf.ByteOrder(), BaseReadWrite::OrderMM);
         }},
        {"unnamed tags", dir(2, record(0x0112, be16(7) + be16(8)) + record(0x4321, "xyz")),
         [](const PContainerNode& n, RafFileStruct&) {
             // The name carries the tag in decimal: 0x0112 is 274 and 0x4321 is 17185. Four bytes
             // give two 16-bit values here, while the three-byte record keeps its length but gets
             // no values.
             EXPECT_EQ(valuesOf(n, "Unknown (274)"), (std::vector<QVariant>{7, 8}));
             const PDataNode other = n.GetDataNode("Unknown (17185)");
             EXPECT_TRUE(other->values.empty());
             EXPECT_EQ(other.GetAttribute("Length").toInt(), 3);
         }},
        {"a layout record of size 0", dir(1, record(0x0130, {})),
         [](const PContainerNode& n, RafFileStruct&) {
             // A record without data still makes a node, holding one empty byte array rather than
             // no value.
             EXPECT_EQ(valuesOf(n, "FujiLayout"), std::vector<QVariant>{QByteArray()});
         }},
        {"a directory beyond the file", dir(1, size),
         [](const PContainerNode& n, RafFileStruct&) { EXPECT_TRUE(n.IsEmpty()); }, 4000},
        {"duplicates: the later wins", dir(2, size + record(0x0121, be16(1) + be16(2))),
         [](const PContainerNode& n, RafFileStruct&) {
             // The second record replaces the first node's values instead of adding a second node
             // of that name.
             EXPECT_EQ(n->dataNodes.size(), 1u);
             EXPECT_EQ(valuesOf(n, "RawImageSize"), (std::vector<QVariant>{1, 2}));
         }},
        {"a record claiming more bytes than the directory holds", dir(3, size + record(0x0131, "abc", 60000) + size),
         [&](const PContainerNode& n, RafFileStruct&) {
             // The record claiming 60000 bytes adds no node, and what was read before it is kept.
             EXPECT_EQ(n->dataNodes.size(), 1u);
             EXPECT_EQ(valuesOf(n, "RawImageSize"), sizeValues);
         }},
        {"a count beyond the records", dir(9, size),
         [&](const PContainerNode& n, RafFileStruct&) { EXPECT_EQ(valuesOf(n, "RawImageSize"), sizeValues); }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Opened o(tc.directory);
        // ReadMakerNote must put the stream back here, even for an offset beyond the file.
        o.raf.Seek(3);
        o.raf.ReadMakerNote(o.root, tc.offset, 0, nullptr);
        EXPECT_EQ(o.raf.Position(), 3);
        tc.check(o.root.FindContainer("TMP/MakerNote"), o.raf);
    }
}

// A frame of constant samples, so tests can concentrate on its geometry. At two bytes a sample, 40
// x 30 occupies 2400 bytes, the data length several cases expect.
RafFrame plainFrame(uint32_t w, uint32_t h, bool tiff = true)
{
    RafFrame f;
    f.rawWidth = w;
    f.rawHeight = h;
    f.tiff = tiff;
    f.samples.assign(std::size_t(w) * h, 512);
    return f;
}

// The starting point that cases edit. Sizes in records are given height first, so 30, 40 matches a
// frame 40 wide and 30 high. Assigning spec.records drops both records; push_back keeps them.
RafSpec baseSpec()
{
    RafSpec spec;
    spec.frame = plainFrame(40, 30);
    spec.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\x08'))};
    return spec;
}

// A kit file read up to its sensor settings.
struct Read
{
    // The constructor runs both stages in their required order. It uses EXPECT because gtest's
    // fatal assertions cannot be used in a constructor; the metadata result is kept in ok for the
    // test to assert.
    explicit Read(const RafSpec& spec) : o(rafFile(spec))
    {
        EXPECT_TRUE(o.raf.ReadHeader());
        ok = o.raf.ReadMetaData(o.root);
    }
    Opened o;
    bool ok = false;
};

// Each case changes a fresh base spec and checks what the reader made of it. They cover which
// source wins when several give a value, how record codes choose the mosaic, and how margins
// follow from active sizes.
TEST(RafFileStructTest, DerivesTheSensorSettings)
{
    using Edit = std::function<void(RafSpec&)>;
    using Check = std::function<void(const RafFileStruct&, const PContainerNode&)>;
    struct Case
    {
        const char* name;
        Edit edit;
        Check check;
    };
    // The default pattern as 16 cells: the 2 x 2 block 0, 1, 1, 2 four times over.
    const QByteArray bayer = byteList({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2});
    QByteArray sixBySix;
    for (int i = 0; i < 36; ++i)
        sixBySix.append(char(i % 3));
    const Case cases[] = {
        {"a TIFF raw block: its directory gives size, depth, offset, length, black and balance",
         [](RafSpec& s) {
             s.frame.blackLevels = {256, 257, 258};
             s.frame.whiteBalance = {300, 450, 600};
             s.frame.bits = 12;
             // Dropping the full-size record leaves the raw block's directory as the source of the
             // size.
             s.records = {layoutRecord(QByteArray(1, '\x08'))};
         },
         [](const RafFileStruct& r, const PContainerNode& root) {
             EXPECT_EQ(r.rawWidth, 40u);
             EXPECT_EQ(r.rawHeight, 30u);
             EXPECT_EQ(r.bitsPerSample, 12u);
             // The highest 12-bit value, 2^12 - 1. The length below is still 40 * 30 * 2 = 2400,
             // since samples take two bytes whatever their depth.
             EXPECT_EQ(r.whiteLevel, 4095u);
             EXPECT_EQ(r.cfaLength, 2400u);
             EXPECT_EQ(r.blackLevels, (std::vector<uint16_t>{256, 257, 258}));
             // Green comes first in the directory's balance: 450 / 300 = 1.5 for red and 600 / 300
             // = 2 for blue. The neutral is the reciprocal, so blue gives 0.5.
             EXPECT_FLOAT_EQ(r.whiteBalance[0], 1.5f);
             EXPECT_FLOAT_EQ(r.whiteBalance[2], 2.0f);
             EXPECT_DOUBLE_EQ(r.asShotNeutral[2], 0.5);
             EXPECT_EQ(r.rawByteOrder, 0x4949);
             EXPECT_EQ(r.dataOffsets.size(), 1u);
             const PContainerNode sub = root.FindContainer("TMP/IFD0/SubIFD0");
             // The container must name the same absolute position the reader will take the samples
             // from.
             EXPECT_EQ(sub.GetDataNode("ImageOffset").GetAttribute("Offset").toUInt(), r.cfaOffset);
             EXPECT_FALSE(sub.GetDataNode("BlackLevel").IsEmpty());
             EXPECT_FALSE(r.compressed);
             EXPECT_FALSE(r.underTwoBytes);
         }},
        {"no TIFF raw block: the full-size record gives the size, the header the offset",
         [](RafSpec& s) { s.frame.tiff = false; },
         [](const RafFileStruct& r, const PContainerNode& root) {
             EXPECT_TRUE(root.FindContainer("TMP/IFD0/SubIFD0").IsEmpty());
             EXPECT_EQ(r.rawWidth, 40u);
             EXPECT_EQ(r.rawHeight, 30u);
             EXPECT_EQ(r.bitsPerSample, 14u);
             // Without a directory the depth is 14 bits, so white is 2^14 - 1.
             EXPECT_EQ(r.whiteLevel, 16383u);
             EXPECT_EQ(r.cfaLength, 2400u);
             EXPECT_EQ(r.dataOffsets, std::vector<uint32_t>{r.cfaOffset});
             EXPECT_TRUE(r.blackLevels.empty());
         }},
        {"record levels win over the directory's",
         [](RafSpec& s) {
             s.frame.whiteBalance = {300, 450, 600};
             s.records.push_back(levelsRecord(100, 300, 100, 200));
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             // The record's order is green, red, green, blue: 300 / 100 = 3 replaces the
             // directory's 1.5.
             EXPECT_FLOAT_EQ(r.whiteBalance[0], 3.0f);
             EXPECT_FLOAT_EQ(r.whiteBalance[2], 2.0f);
         }},
        {"a zero green leaves the directory's factors",
         [](RafSpec& s) {
             s.frame.whiteBalance = {300, 450, 600};
             s.records.push_back(levelsRecord(0, 300, 100, 200));
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             // The leading green is 0 and cannot serve as divisor, so the record is passed over
             // and 450 / 300 from the directory stands.
             EXPECT_FLOAT_EQ(r.whiteBalance[0], 1.5f);
             EXPECT_FLOAT_EQ(r.whiteBalance[2], 2.0f);
         }},
        {"a zero green in the directory leaves 1",
         [](RafSpec& s) { s.frame.whiteBalance = {0, 450, 600}; },
         [](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_FLOAT_EQ(r.whiteBalance[0], 1.0f);
             EXPECT_FLOAT_EQ(r.whiteBalance[2], 1.0f);
         }},
        {"a zero red level keeps its factor finite",
         [](RafSpec& s) {
             s.frame.whiteBalance = {300, 450, 600};
             s.records.push_back(levelsRecord(100, 0, 100, 200));
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             // Red level 0 would give factor 0 and an infinite neutral. Red therefore keeps the
             // directory's 1.5, while blue still takes 200 / 100 from the record.
             EXPECT_FLOAT_EQ(r.whiteBalance[0], 1.5f);
             EXPECT_FLOAT_EQ(r.whiteBalance[2], 2.0f);
             EXPECT_DOUBLE_EQ(r.asShotNeutral[0], 1.0 / 1.5);
         }},
        {"aperture and maximum aperture: the aperture wins",
         [](RafSpec& s) {
             s.preview.apertureTenths = 50;
             s.preview.maxApertureTenths = 40;
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_FLOAT_EQ(r.apertureValue, 5.0f);
             // The f-number is a value of its own: computed from aperture 5.0 it would be 2^2.5,
             // about 5.66, and this comparison would fail.
             EXPECT_FLOAT_EQ(r.fNumber, 5.6f);
             EXPECT_FLOAT_EQ(r.exposureTime, 0.008f);
             EXPECT_FLOAT_EQ(r.focalLength, 35.0f);
             EXPECT_EQ(r.iso, 200u);
         }},
        {"the maximum aperture alone", [](RafSpec& s) { s.preview.maxApertureTenths = 40; },
         [](const RafFileStruct& r, const PContainerNode&) { EXPECT_FLOAT_EQ(r.apertureValue, 4.0f); }},
        {"layout 0x0C: X-Trans with the default word",
         [](RafSpec& s) { s.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\x0C'))}; },
         [&](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_TRUE(r.cfa6x6);
             EXPECT_FALSE(r.superCcd);
             EXPECT_EQ(r.mosaicType, 4u);
             EXPECT_EQ(r.cfaRows, 6u);
         }},
        {"layout 0x80: Super CCD two rows a row",
         [](RafSpec& s) { s.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\x80'))}; },
         [](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_TRUE(r.superCcd);
             EXPECT_TRUE(r.fujiLayout);
             EXPECT_EQ(r.cfaLayout, 1u);
             EXPECT_EQ(r.mosaicType, 2u);
             // Two raw rows of 40 join into one of 80, so 30 rows become 15 and the 1200 samples
             // are all kept. The horizontal scale is 1 / sqrt(2).
             EXPECT_EQ(r.width, 80u);
             EXPECT_EQ(r.height, 15u);
             EXPECT_FLOAT_EQ(r.defaultScaleH, 0.70710677f);
             EXPECT_EQ(r.cfaPattern, byteList({0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1}));
         }},
        {"layout 0x00: Super CCD one row a row",
         [](RafSpec& s) { s.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\0'))}; },
         [](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_TRUE(r.superCcd);
             EXPECT_FALSE(r.fujiLayout);
             EXPECT_EQ(r.cfaLayout, 2u);
             // In this layout a raw row stays a row, so the size remains 40 x 30.
             EXPECT_EQ(r.width, 40u);
             EXPECT_EQ(r.height, 30u);
         }},
        {"an empty layout: Super CCD",
         [](RafSpec& s) { s.records = {fullSizeRecord(30, 40), layoutRecord({})}; },
         [](const RafFileStruct& r, const PContainerNode&) { EXPECT_TRUE(r.superCcd); }},
        {"no layout record: Bayer with the default word", [](RafSpec& s) { s.records = {fullSizeRecord(30, 40)}; },
         [&](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_FALSE(r.superCcd);
             EXPECT_EQ(r.mosaicType, 5u);
             EXPECT_EQ(r.cfaPattern, bayer);
         }},
        {"a 36-byte pattern fills 36 cells",
         [&](RafSpec& s) {
             s.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\x0C')), patternRecord(sixBySix)};
         },
         [&](const RafFileStruct& r, const PContainerNode&) { EXPECT_EQ(r.cfaPattern, sixBySix); }},
        {"a 4-byte pattern repeats four times",
         [](RafSpec& s) { s.records.push_back(patternRecord(byteList({2, 1, 3, 0}))); },
         [](const RafFileStruct& r, const PContainerNode&) {
             // Code 3, the second green, is stored as 1, and the four cells repeat to fill all 16.
             EXPECT_EQ(r.cfaPattern, byteList({2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0}));
         }},
        {"a 6-byte pattern writes 12 cells, the rest red",
         [](RafSpec& s) { s.records.push_back(patternRecord(byteList({1, 2, 1, 2, 1, 2}))); },
         [](const RafFileStruct& r, const PContainerNode&) {
             // Two whole copies of six cells fit into 16; the last four are not written and stay
             // 0.
             EXPECT_EQ(r.cfaPattern, byteList({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 0, 0, 0, 0}));
         }},
        {"a pattern of length 0 leaves the word",
         [](RafSpec& s) { s.records.push_back(patternRecord({})); },
         [&](const RafFileStruct& r, const PContainerNode&) { EXPECT_EQ(r.cfaPattern, bayer); }},
        {"the long size skips values above 10000",
         [](RafSpec& s) {
             // Above 10000 a value in the long size is skipped, so width and height come from the
             // second and third. The raw size must exceed 4000 x 3000 for margins to appear.
             s.frame = plainFrame(4100, 3100, false);
             s.frame.claimedLength = 4100 * 3100 * 2;
             // The file must hold the raw size at a bit a sample.
             s.frame.samples.resize(800000);
             s.frame.rawHeight = 3100;
             s.records = {fullSizeRecord(3100, 4100), activeSize2Record(10001, 4000, 3000, 0)};
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             // The rows are centred, (3100 - 3000) / 2 = 50 on both sides, but after a skipped
             // value the spare 4100 - 4000 = 100 columns all go to the right.
             EXPECT_EQ(r.topMargin, 50u);
             EXPECT_EQ(r.bottomMargin, 50u);
             EXPECT_EQ(r.rightMargin, 100u);
             EXPECT_EQ(r.leftMargin, 0u);
             EXPECT_EQ(r.width, 4000u);
             EXPECT_EQ(r.height, 3000u);
         }},
        {"the long size without skipping centres the columns",
         [](RafSpec& s) { s.records.push_back(activeSize2Record(36, 26, 0, 0)); },
         [](const RafFileStruct& r, const PContainerNode&) {
             // With nothing skipped the columns are centred as well: (40 - 36) / 2 = 2, and (30 -
             // 26) / 2 = 2 for the rows.
             EXPECT_EQ(r.leftMargin, 2u);
             EXPECT_EQ(r.rightMargin, 2u);
             EXPECT_EQ(r.topMargin, 2u);
         }},
        {"the short size in the Fuji layout",
         [](RafSpec& s) {
             s.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\x80')), activeSizeRecord(13, 72)};
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             // Margins count raw rows and columns, the active size output ones. Height 13 is 26
             // raw rows, leaving (30 - 26) / 2 = 2; width 72 is 36 raw columns, leaving (40 - 36)
             // / 2 = 2.
             EXPECT_EQ(r.topMargin, 2u);
             EXPECT_EQ(r.leftMargin, 2u);
             EXPECT_EQ(r.width, 72u);
             EXPECT_EQ(r.height, 13u);
         }},
        {"an active size larger than the raw size leaves no margin",
         [](RafSpec& s) { s.records.push_back(activeSizeRecord(50, 60)); },
         [](const RafFileStruct& r, const PContainerNode&) {
             // 30 - 50 and 40 - 60 would wrap in unsigned arithmetic; the margins must be 0
             // instead.
             EXPECT_EQ(r.topMargin, 0u);
             EXPECT_EQ(r.leftMargin, 0u);
         }},
        {"the model 0x6214470a: white 8191 whatever the depth, its own vertical crop",
         [](RafSpec& s) {
             s.preview.model = modelWithKey(0x6214470a);
             s.records.push_back(activeSizeRecord(20, 40));
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_EQ(r.modelId, 0x6214470au);
             EXPECT_EQ(r.whiteLevel, 8191u);
             // Centring 20 active rows would give margins of 5. This model's own crop takes
             // precedence: none above, 2 below, so 30 - 2 = 28 rows.
             EXPECT_EQ(r.topMargin, 0u);
             EXPECT_EQ(r.bottomMargin, 2u);
             EXPECT_EQ(r.height, 28u);
         }},
        {"the model 0x7398358a: swapped size, 12 bits, scaled balance",
         [](RafSpec& s) {
             s.preview.model = modelWithKey(0x7398358a);
             s.frame.whiteBalance = {100, 200, 300};
             s.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\x80')), activeSizeRecord(18, 52)};
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_TRUE(r.swappedRawSize);
             EXPECT_EQ(r.bitsPerSample, 12u);
             EXPECT_EQ(r.topMargin, 2u);  // active height 52 / 2
             EXPECT_EQ(r.leftMargin, 2u); // active width 18 * 2
             // The directory gives 200 / 100 = 2 and 300 / 100 = 3; the model's factors then scale
             // them to about 1.80 and 2.65.
             EXPECT_FLOAT_EQ(r.whiteBalance[0], 2.0f * 0.9009f);
             EXPECT_FLOAT_EQ(r.whiteBalance[2], 3.0f * 0.884955f);
         }},
        {"blanks around the model do not change the key",
         [](RafSpec& s) { s.preview.model = "  " + modelWithKey(0x0dc5d41d) + "   "; },
         [](const RafFileStruct& r, const PContainerNode&) { EXPECT_EQ(r.modelId, 0x0dc5d41du); }},
        {"a second frame without Super CCD: two offsets",
         [](RafSpec& s) { s.secondFrame = plainFrame(40, 30); },
         [](const RafFileStruct& r, const PContainerNode& root) {
             EXPECT_TRUE(r.exrLayout);
             EXPECT_EQ(r.mosaicType, 3u);
             // Both frames are to be read, so each contributes an offset, the first frame's in
             // front.
             EXPECT_EQ(r.dataOffsets.size(), 2u);
             EXPECT_EQ(r.dataOffsets[1], r.cfaOffset2);
             EXPECT_EQ(root.FindContainer("TMP/IFD0/SubIFD1").GetDataNode("ImageOffset").GetAttribute("Offset").toUInt(),
                       r.cfaOffset2);
             EXPECT_EQ(r.width, 80u);
             EXPECT_FLOAT_EQ(r.defaultScaleV, 1.4142135f);
         }},
        {"a second frame with Super CCD: one offset, the scales still set",
         [](RafSpec& s) {
             s.secondFrame = plainFrame(40, 30);
             s.records = {fullSizeRecord(30, 40), layoutRecord(QByteArray(1, '\0'))};
         },
         [](const RafFileStruct& r, const PContainerNode&) {
             EXPECT_FALSE(r.exrLayout);
             // Super CCD takes precedence over the two-frame layout: the second frame is present
             // in the file but not listed for reading.
             EXPECT_EQ(r.dataOffsets.size(), 1u);
             EXPECT_FLOAT_EQ(r.defaultScaleH, 0.70710677f);
         }},
        {"only the second block TIFF-structured: its directory is the first frame's",
         [](RafSpec& s) {
             s.frame.tiff = false;
             s.secondFrame = plainFrame(40, 30);
         },
         [](const RafFileStruct& r, const PContainerNode& root) {
             const PContainerNode sub = root.FindContainer("TMP/IFD0/SubIFD0");
             EXPECT_FALSE(sub.IsEmpty());
             EXPECT_EQ(sub.GetDataNode("ImageOffset").GetAttribute("Offset").toUInt(), r.cfaOffset);
             // The reader exchanges the frames: the block with the directory becomes the first
             // although it lies later in the file, and the other block's offset moves to
             // cfaOffset2.
             EXPECT_GT(r.cfaOffset, r.cfaOffset2);
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Built anew for each case, so one case's edits cannot leak into the next.
        RafSpec spec = baseSpec();
        tc.edit(spec);
        Read read(spec);
        ASSERT_TRUE(read.ok);
        tc.check(read.o.raf, read.o.root);
    }
}

// Margins and sizes are unsigned, so a crop larger than the raw width would wrap to a huge number
// instead of going negative. ReadMetaData must throw before such a size is used.
TEST(RafFileStructTest, RefusesCropsThatWrapAndSizesPastTheLimit)
{
    struct Case
    {
        const char* name;
        std::vector<RafRecord> records;
        QByteArray model;
    };
    const Case cases[] = {
        {"a model crop wider than the raw width", {fullSizeRecord(30, 40)}, modelWithKey(0x9b58ac89)},
        {"a model margin past the raw width", {fullSizeRecord(30, 40)}, modelWithKey(0x5bbec64d)},
        {"a raw size past the pixel limit", {fullSizeRecord(65535, 65535)}, "KIT"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafSpec spec = baseSpec();
        // Without a directory the size comes from the records. 65535 x 65535 is 4294836225, which
        // still fits 32 bits, so a limit has to catch it rather than an overflow.
        spec.frame.tiff = false;
        spec.records = tc.records;
        spec.preview.model = tc.model;
        Opened o(rafFile(spec));
        ASSERT_TRUE(o.raf.ReadHeader());
        try {
            o.raf.ReadMetaData(o.root);
            ADD_FAILURE() << "read";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), "Damaged file!");
        }
    }
}

// Compares the node names as a list, which fixes their order as well as their presence. Make and
// Model are left out altogether when their texts are empty, instead of being written as empty
// nodes.
TEST(RafFileStructTest, WritesTheStandardContainer)
{
    struct Case
    {
        const char* name;
        QByteArray make, model;
        std::vector<QByteArray> expected;
    };
    const Case cases[] = {
        {"texts present", "FUJIFILM", "KIT-A", {"XResolution", "YResolution", "ResolutionUnit", "Width", "Height", "Make", "Model"}},
        {"empty texts", "", "", {"XResolution", "YResolution", "ResolutionUnit", "Width", "Height"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafSpec spec = baseSpec();
        spec.preview.make = tc.make;
        spec.preview.model = tc.model;
        Read read(spec);
        ASSERT_TRUE(read.ok);
        // Comes after ReadMetaData, which supplies the resolution of 300 and the size checked
        // below.
        read.o.raf.AddStdContainer(read.o.root);
        const PContainerNode std = read.o.root.GetSubContainer("STD");
        std::vector<QByteArray> names;
        for (const PDataNode& n : std->dataNodes)
            names.push_back(n->name);
        EXPECT_EQ(names, tc.expected);
        EXPECT_EQ(std.GetDataNode("XResolution").GetValue(0).toDouble(), 300.0);
        EXPECT_EQ(std.GetDataNode("Width").GetValue(0).toUInt(), 40u);
    }
    // Without resolution tags the constructor's values stand.
    Opened o(QByteArray("FUJIFILM"));
    // Neither header nor metadata were read here, so resolution 72, unit 2 and height 64 are what
    // a freshly constructed reader holds.
    o.raf.AddStdContainer(o.root);
    const PContainerNode std = o.root.GetSubContainer("STD");
    EXPECT_EQ(std.GetDataNode("XResolution").GetValue(0).toDouble(), 72.0);
    EXPECT_EQ(std.GetDataNode("ResolutionUnit").GetValue(0).toUInt(), 2u);
    EXPECT_EQ(std.GetDataNode("Height").GetValue(0).toUInt(), 64u);
}

TEST(RafFileStructTest, AnUnreadablePreviewFailsTheMetadata)
{
    RafSpec spec = baseSpec();
    QByteArray file = rafFile(spec);
    // Overwrites the preview's first four bytes with as many others, so the offsets behind them
    // stay valid and ReadHeader still succeeds.
    file.replace(int(spec.previewOffset), 4, "junk");
    Opened o(file);
    ASSERT_TRUE(o.raf.ReadHeader());
    // Starts as true, so the test passes only if the read returns false or throws a
    // FileFormatError; either counts as a refusal.
    bool ok = true;
    try {
        ok = o.raf.ReadMetaData(o.root);
    } catch (const FileFormatError&) {
        ok = false;
    }
    EXPECT_FALSE(ok);
}

}  // namespace RafFileStructTestFile
} // namespace
