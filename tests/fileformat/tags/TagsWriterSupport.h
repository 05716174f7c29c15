/*
 * Builds sample container trees, writes them through TagsFileStruct into memory, and decodes the
 * resulting bytes with arithmetic of its own. A test usually passes a tree to WriteAfterHeader,
 * then inspects the bytes with RawDirectory or CheckDirectoryTree, or hands them to ReadBack to
 * see what the production reader makes of them. The raw helpers share one convention: the byte
 * array is a whole file starting at its header, and positions count from its first byte. Get takes
 * the byte order from that header, so a block cut out of the file can't be passed to it.
 */
#pragma once

// Writing directories for the writer tests and taking them apart again without our reader: a
// header, the first form of the writer, and a plain walk over the written entries.

#include "fileformat/tags/TagsFileStruct.h"
#include "fileformat/tags/TagsWriter.h"

#include <QBuffer>
#include <QDateTime>

#include <gtest/gtest.h>

#include <vector>

namespace Nurvo::Test {

using Nurvo::Document::FileFormat::BaseReadWrite;
using Nurvo::Document::FileFormat::PContainerNode;
using Nurvo::Document::FileFormat::PDataNode;
using Nurvo::Document::FileFormat::TagsFileStruct;

// Byte order, 42 and the first directory at 8.
inline void WriteHeader(BaseReadWrite& out)
{
    // Both bytes of the order mark are equal, so the mark reads the same in either order; Get
    // relies on finding it at position 0.
    out.WriteWord(out.ByteOrder());
    out.WriteWord(42);
    out.WriteLong(8);
}

struct WrittenBlock
{
    // The whole file including the 8-byte header, so a position reported by the writer indexes
    // straight into it.
    QByteArray bytes;
    unsigned entries = 0;
    std::vector<unsigned> offsetFields;
    // Position of the field that would link to a following directory. It also carries the caller's
    // starting value in, which shows whether the writer touched it.
    unsigned nextField = 0;
};

// Writes one directory right behind the header, at position 8. The nextField argument seeds the
// result, so a test can pass an odd number such as 777 and see it come back when nothing was
// written.
inline WrittenBlock WriteAfterHeader(const PContainerNode& container, bool littleEndian, unsigned nextField = 0)
{
    WrittenBlock w;
    w.nextField = nextField;
    // The buffer writes directly into w.bytes, so it is closed before w is returned.
    QBuffer device(&w.bytes);
    device.open(QIODevice::ReadWrite);
    TagsFileStruct out(&device, littleEndian ? BaseReadWrite::OrderII : BaseReadWrite::OrderMM);
    WriteHeader(out);
    w.entries = TagsFileStruct::SaveTiffIfd(container, out, w.offsetFields, w.nextField);
    device.close();
    return w;
}

// Takes its own copy of the bytes because QBuffer wants a pointer to a modifiable array that lives
// as long as the device. A failed read is recorded as a test failure, yet the tree is still
// returned, so the caller's later checks run too.
inline PContainerNode ReadBack(QByteArray bytes)
{
    PContainerNode root;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct reader(&device, 0);
    EXPECT_TRUE(reader.ReadMetaData(root));
    return root;
}

// Reads a number of up to four bytes in the order the header announces, adding the lowest byte
// first. For the big-endian bytes 00 2a and size 2, the loop takes 2a from the last place, then 00
// from the first, which gives 42. Positions aren't checked here; the caller must keep at + size
// within the array.
inline quint32 Get(const QByteArray& b, unsigned at, int size)
{
    const bool le = b.startsWith("II");
    quint32 v = 0;
    for (int i = 0; i < size; ++i) {
        const quint32 byte = quint8(b.at(int(at) + (le ? i : size - 1 - i)));
        v |= byte << (8 * i);
    }
    return v;
}

// One 12-byte directory entry: tag and type of two bytes each, then count and field of four bytes
// each.
struct RawEntry
{
    unsigned tag;
    unsigned type;
    quint32 count;
    // For a short value in big-endian order this isn't the value itself: a two-byte 1 is
    // left-aligned and reads as 0x00010000.
    quint32 field;          // the 4-byte field as a number
    unsigned fieldPosition; // where the field stands in the file
    bool inside;
    QByteArray value; // the value's bytes as stored, wherever they are
};

// Size of one item of a TIFF field type, for instance 2 for SHORT (3) and 8 for RATIONAL (5). Type
// 0 and types from 14 on give 0, so such entries come out with an empty value.
inline unsigned ItemBytes(unsigned type)
{
    static const unsigned sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < 14 ? sizes[type] : 0;
}

// Decodes the entries in stored order without judging them. A directory that starts beyond the end
// gives an empty list, and one that is cut off gives the complete entries before the cut, so
// callers compare the size with what they expect.
inline std::vector<RawEntry> RawDirectory(const QByteArray& b, unsigned at)
{
    std::vector<RawEntry> entries;
    if (int(at) + 2 > b.size())
        return entries;
    const unsigned n = Get(b, at, 2);
    for (unsigned i = 0; i < n && int(at + 2 + 12 * i + 12) <= b.size(); ++i) {
        const unsigned p = at + 2 + 12 * i;
        RawEntry e{Get(b, p, 2), Get(b, p + 2, 2), Get(b, p + 4, 4), Get(b, p + 8, 4), p + 8, false, {}};
        // A value of up to four bytes sits in the field itself, a longer one at the offset the
        // field holds: two SHORTs are inside, three take 6 bytes and are not.
        const int size = int(e.count * ItemBytes(e.type));
        e.inside = size <= 4;
        // QByteArray::mid stops at the end of the array, so a value that reaches past the file
        // comes out short; CheckDirectoryTree detects that by its size.
        e.value = b.mid(e.inside ? int(e.fieldPosition) : int(e.field), size);
        entries.push_back(e);
    }
    return entries;
}

// Skips the two-byte count and the 12-byte entries: a directory at 8 with two entries has this
// field at 8 + 2 + 24 = 34.
inline unsigned NextOffsetPosition(const QByteArray& b, unsigned at)
{
    return at + 2 + 12 * Get(b, at, 2);
}

// Walks a written directory and the directories its pointers lead to, checking that tags
// ascend, each value and pointed-to directory lies inside the file on a word boundary, and
// sub-directories end their chain.
// Returns the position of every field that holds an offset.
inline std::vector<unsigned> CheckDirectoryTree(const QByteArray& b, unsigned at, int depth = 0)
{
    std::vector<unsigned> fields;
    // Ends the walk when pointers lead round in a circle. The sample tree needs depth 2 at most,
    // for IFD0, EXIF and Interoperability.
    if (depth > 4) {
        ADD_FAILURE() << "directories nest too deep";
        return fields;
    }
    unsigned previous = 0;
    // A separate flag is needed because 0 is a valid tag, used by GPSVersionID, and would fail a
    // comparison with the initial previous of 0.
    bool first = true;
    for (const RawEntry& e : RawDirectory(b, at)) {
        SCOPED_TRACE("directory at " + std::to_string(at) + ", tag " + std::to_string(e.tag));
        // Strictly greater, so a tag that appears twice fails as well as one out of order.
        EXPECT_TRUE(first || e.tag > previous);
        first = false;
        previous = e.tag;
        EXPECT_EQ(e.value.size(), int(e.count * ItemBytes(e.type)));
        if (!e.inside) {
            fields.push_back(e.fieldPosition);
            EXPECT_EQ(e.field % 2, 0u);
        }
        const bool pointer = e.tag == 330 || e.tag == 34665 || e.tag == 34853 || e.tag == 40965;
        // The thumbnail's offset is a single LONG inside its entry, so the test for values outside
        // doesn't collect it, although it has to be adjusted like other offsets.
        if (e.tag == 513) {
            fields.push_back(e.fieldPosition);
            EXPECT_EQ(e.field % 2, 0u);
            EXPECT_LT(e.field, unsigned(b.size()));
        }
        if (!pointer)
            continue;
        EXPECT_EQ(e.type, 4u);
        std::vector<unsigned> targets;
        if (e.inside) {
            fields.push_back(e.fieldPosition);
            targets.push_back(e.field);
        } else {
            // With several targets the field leads to an array whose items are offsets too. Three
            // SubIFDs therefore give four positions: the field, collected above, and three array
            // items.
            for (quint32 i = 0; i < e.count; ++i) {
                fields.push_back(e.field + 4 * i);
                targets.push_back(Get(b, e.field + 4 * i, 4));
            }
        }
        for (unsigned target : targets) {
            EXPECT_LT(target, unsigned(b.size()));
            EXPECT_EQ(target % 2, 0u);
            // A zero next offset marks the end of a chain; sub-directories are reached through
            // their pointer entry instead.
            EXPECT_EQ(Get(b, NextOffsetPosition(b, target), 4), 0u);
            const std::vector<unsigned> sub = CheckDirectoryTree(b, target, depth + 1);
            fields.insert(fields.end(), sub.begin(), sub.end());
        }
    }
    return fields;
}

inline PDataNode Values(const QByteArray& name, std::vector<QVariant> values)
{
    PDataNode node;
    node->name = name;
    node->values = std::move(values);
    return node;
}

// An IFD0 with its EXIF (holding an interoperability directory) and GPS sub-containers, its
// nodes in no particular tag order.
inline PContainerNode SampleIfd0()
{
    // Tests add further nodes to this tree, so a change here shifts offsets but shouldn't reuse
    // names they add, such as DocumentName or SubIFD0.
    PContainerNode ifd0(QByteArrayLiteral("IFD0"));
    for (const PDataNode& node : {
             Values("Software", {QString(Nurvo::Document::FileFormat::NurvoSoftware)}),
             Values("Orientation", {6}),
             Values("ImageWidth", {64}),
             Values("ImageLength", {48}),
             Values("Make", {QString("Nurvo")}),
             Values("Model", {QString("Test camera")}),
             Values("XResolution", {300.0}),
             Values("YResolution", {300.0}),
             Values("ResolutionUnit", {2}),
             Values("DateTime", {QDateTime(QDate(2021, 6, 5), QTime(10, 11, 12))}),
             Values("Artist", {QString("A. Photographer")}),
             Values("Copyright", {QString("(c) 2021")}),
         })
        ifd0.AddNode(node);

    PContainerNode exif(QByteArrayLiteral("EXIF"));
    // The UserComment text has characters outside ASCII, which makes the writer choose its UNICODE
    // form. Its literal is split before the "e" because a hex escape would otherwise swallow that
    // letter as a further digit.
    for (const PDataNode& node : {
             Values("DateTimeOriginal", {QDateTime(QDate(2021, 6, 5), QTime(7, 8, 9))}),
             Values("ExposureTime", {0.01}),
             Values("FNumber", {2.8}),
             Values("ISOSpeedRatings", {200}),
             Values("ExposureBiasValue", {-0.5}),
             Values("ExifVersion", {QByteArray("0230")}),
             Values("FocalLength", {50.0}),
             Values("ColorSpace", {1}),
             Values("PixelXDimension", {64}),
             Values("PixelYDimension", {48}),
             Values("UserComment", {QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e")}),
         })
        exif.AddNode(node);
    PContainerNode interoperability(QByteArrayLiteral("Interoperability"));
    interoperability.AddNode(Values("InteroperabilityIndex", {QString("R98")}));
    interoperability.AddNode(Values("InteroperabilityVersion", {QByteArray("0100")}));
    exif.AddNode(interoperability);

    PContainerNode gps(QByteArrayLiteral("GPS"));
    for (const PDataNode& node : {
             Values("GPSLatitudeRef", {QString("N")}),
             Values("GPSLatitude", {48.0, 51.0, 29.5}),
             Values("GPSLongitudeRef", {QString("E")}),
             Values("GPSLongitude", {2.0, 17.0, 40.25}),
             Values("GPSAltitudeRef", {QByteArray(1, '\0')}),
             Values("GPSAltitude", {35.5}),
             Values("GPSTimeStamp", {12.0, 30.0, 15.0}),
             Values("GPSDateStamp", {QString("2021:06:05")}),
             Values("GPSVersionID", {QString("2.3.0.0")}),
         })
        gps.AddNode(node);

    // GPS goes in before EXIF although its pointer tag, 34853, is higher than 34665, so the
    // pointer entries need sorting as well.
    ifd0.AddNode(gps);
    ifd0.AddNode(exif);
    return ifd0;
}

// 5000 bytes framed as a JPEG stream.
inline QByteArray SampleThumbnail()
{
    // The multiplier 7 is odd, so the pattern runs through 256 different bytes before it repeats,
    // and a shifted or damaged copy won't compare equal. The start and end markers then overwrite
    // two bytes at each end.
    QByteArray bytes(5000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7) & 0xff);
    bytes[0] = char(0xff);
    bytes[1] = char(0xd8);
    bytes[4998] = char(0xff);
    bytes[4999] = char(0xd9);
    return bytes;
}

} // namespace Nurvo::Test
