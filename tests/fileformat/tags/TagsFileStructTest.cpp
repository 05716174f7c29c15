/*
 * Tests how TagsFileStruct turns a TIFF block into a tree of containers and data nodes.
 * TiffBuilder lays out small directories at fixed offsets, often in both byte orders, and a
 * QBuffer feeds them to the reader. Some tests decode or name a single entry directly; others run
 * ReadMetaData over a whole block and compare container paths, entry names and values. The rest
 * check that damage, loops and deep nesting end a walk without losing what was read before, and
 * that the directory readers put the stream position back.
 */
#include "fileformat/tags/TagsFileStruct.h"

#include "TiffBuilder.h"

#include <QBuffer>
#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::TiffBuilder;
using Nurvo::Test::TiffEntry;

namespace {
namespace TagsFileStructTestFile {

// Reads the whole block into a fresh tree (or `root`) and says whether the reading succeeded.
bool ReadAll(QByteArray bytes, PContainerNode root, qint64* endPosition = nullptr)
{
    // The buffer works on the local copy of the bytes, which has to outlive both the device and
    // the reader.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // No byte order is chosen here; II and MM blocks both come through this call, so the reader
    // has to go by the block's own header.
    TagsFileStruct tags(&device, 0);
    const bool ok = tags.ReadMetaData(root);
    if (endPosition)
        *endPosition = tags.Position();
    return ok;
}

// Lists a container before its descendants and those before its next sibling, so expected lists
// must be in that order: "/TMP/IFD0/SubIFD0" comes before "/TMP/IFD1".
QStringList Paths(const PContainerNode& node, const QString& prefix = QString())
{
    QStringList result;
    for (const PContainerNode& child : node->containers) {
        const QString path = prefix + "/" + QString::fromLatin1(child->name);
        result << path << Paths(child, path);
    }
    return result;
}

// Keeps the stored order and does not descend into sub-containers, so comparing these lists also
// checks where a replaced entry ends up.
QStringList Names(const PContainerNode& node)
{
    QStringList result;
    for (const PDataNode& data : node->dataNodes)
        result << QString::fromLatin1(data->name);
    return result;
}

// One entry decoded in both byte orders: the values, their QVariant types and the attributes.
TEST(TagsFileStructTest, DecodesEveryFieldType)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        TiffEntry entry;
        std::vector<quint32> data32; // LONGs placed at offset 100 when non-empty
        QByteArray dataBytes;        // bytes placed at offset 100 when non-empty
        std::vector<QVariant> values;
        unsigned length;
        QVariant offset; // expected "Offset" attribute, invalid when none
    };
    // Inline fields are written with their first element in the low bits: 0x00040003 with count 2
    // must give 3, then 4, in both orders. A RATIONAL of 0/0 gives 0, while 1/0 and -1/0 give the
    // infinities. IPTC data typed as LONG with count 5 becomes 20 raw bytes, yet its Length stays
    // 5.
    const std::vector<Case> cases = {
        {"SHORT count 2 inline", {259, 3, 2, 0x00040003}, {}, {}, {3, 4}, 2, {}},
        {"SHORT count 1 inline", {259, 3, 1, 0x00000007}, {}, {}, {7}, 1, {}},
        {"SHORT count 3 at offset", {258, 3, 3, 100}, {0x00080008, 0x00100000}, {}, {8, 8, 16}, 3, {}},
        {"SSHORT inline", {34000, 8, 1, 0xfffe}, {}, {}, {-2}, 1, {}},
        {"LONG inline keeps its offset", {273, 4, 1, 1234}, {}, {}, {1234u}, 1, QVariant(1234u)},
        {"SLONG", {34001, 9, 1, 0xffffffff}, {}, {}, {-1}, 1, {}},
        {"count 0 reads as 1", {274, 3, 0, 6}, {}, {}, {6}, 1, {}},
        {"ASCII with its zero", {270, 2, 6, 100}, {}, QByteArray("abcde\0", 6), {QByteArray("abcde\0", 6)}, 6,
         QVariant::fromValue<qulonglong>(100)},
        {"BYTE inline", {1, 1, 3, 0x00636261}, {}, {}, {QByteArray("abc")}, 3, {}},
        {"RATIONAL 0/0 and 1/0 and 3/4", {282, 5, 3, 100}, {0, 0, 1, 0, 3, 4}, {}, {0.0, inf, 0.75}, 3, {}},
        {"SRATIONAL -1/0 and -1/4", {37380, 10, 2, 100}, {0xffffffff, 0, 0xffffffff, 4}, {}, {-inf, -0.25}, 2, {}},
        {"IPTC stored as LONG", {33723, 4, 5, 100}, {}, QByteArray(20, 'x'), {QByteArray(20, 'x')}, 5,
         QVariant::fromValue<qulonglong>(100)},
        {"MakerNote is an offset", {37500, 7, 300, 100}, {}, {}, {100u}, 300, QVariant(100u)},
        {"type 0 is the raw field", {34002, 0, 1, 0x01020304}, {}, {}, {0x01020304u}, 1, {}},
    };
    for (bool le : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (le ? " II" : " MM"));
            TiffBuilder b(le, 8);
            b.Directory(8, {c.entry}, 0);
            for (size_t i = 0; i < c.data32.size(); ++i)
                b.Put32(100 + int(4 * i), c.data32[i]);
            if (!c.dataBytes.isEmpty())
                b.PutBytes(100, c.dataBytes);
            // The LONGs written above have the right word order for MM alone: 0x00100000 stored in
            // II starts with a zero word, so the third SHORT would read as 0 instead of 16.
            if (c.entry.count == 3 && c.entry.type == 3) { // three SHORTs: write them as words
                b.Put16(100, 8);
                b.Put16(102, 8);
                b.Put16(104, 16);
            }
            b.Put32(200, 0);
            QByteArray bytes = b.Data();
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            // GetTiffTag is called without reading a header first, so the byte order has to be
            // handed to the constructor.
            TagsFileStruct tags(&device, le ? BaseReadWrite::OrderII : BaseReadWrite::OrderMM);
            // The directory starts at 8 with a two-byte entry count, which puts its first entry at
            // 10.
            tags.Seek(10);
            PDataNode node;
            tags.GetTiffTag(node, 0);
            // An entry takes 12 bytes, so the next one starts at 22. The position must be there
            // even when the value was fetched from offset 100, or a loop over the entries would
            // lose its place.
            EXPECT_EQ(tags.Position(), 22);
            EXPECT_EQ(node.GetAttribute("Id").toInt(), int(c.entry.tag));
            EXPECT_EQ(node.GetAttribute("Type").toInt(), int(c.entry.type));
            EXPECT_EQ(node.GetAttribute("Length").toUInt(), c.length);
            EXPECT_EQ(node.GetAttribute("Offset"), c.offset);
            // Stops on a size mismatch, since the loop below indexes both vectors with the same
            // counter.
            ASSERT_EQ(node->values.size(), c.values.size());
            for (size_t i = 0; i < c.values.size(); ++i) {
                // QVariant can find numbers of different types equal, so the stored type is
                // compared separately from the value.
                EXPECT_EQ(node->values[i].userType(), c.values[i].userType()) << i;
                if (c.values[i].userType() == QMetaType::Double)
                    EXPECT_EQ(node->values[i].toDouble(), c.values[i].toDouble()) << i;
                else
                    EXPECT_EQ(node->values[i], c.values[i]) << i;
            }
        }
    }
}

TEST(TagsFileStructTest, RefusesEntriesTheStreamCannotHold)
{
    struct Case
    {
        const char* what;
        TiffEntry entry;
    };
    // The one-entry directory ends at 26, so 40 bytes from 16 do not fit. The IPTC count is the
    // subtle one: 0x40000001 times 4 is 0x100000004, which cut to 32 bits is 4, and 4 bytes at 16
    // would seem to fit. The size therefore has to be computed in more than 32 bits.
    const Case cases[] = {
        {"type above 13", {256, 14, 1, 1}},
        {"LONG count beyond the stream", {273, 4, 0xffffffff, 16}},
        {"bytes past the end", {270, 2, 40, 16}},
        {"DOUBLE at an offset past the end", {34003, 12, 1, 0xfffffff0}},
        {"IPTC count whose byte size wraps", {33723, 4, 0x40000001, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBuilder b(true, 8);
        b.Directory(8, {c.entry}, 0);
        QByteArray bytes = b.Data();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&device, BaseReadWrite::OrderII);
        tags.Seek(10);
        PDataNode node;
        // A single entry reports its error by throwing. The directory readers tested further down
        // turn such an error into a false result.
        EXPECT_THROW(tags.GetTiffTag(node, 0), FileFormatError);
    }
}

// Naming and the conversions of text, dates and the user comment.
TEST(TagsFileStructTest, NamesAndConvertsEntries)
{
    // Builds an eight-byte character code, "Hi" as UTF-16 with the low byte first, a zero unit and
    // two stray bytes. The expected "Hi" shows that the text stops at the zero unit.
    QByteArray unicode("UNICODE\0", 8);
    for (QChar ch : QString("Hi")) {
        const ushort u = ch.unicode();
        unicode.append(char(u & 0xff)).append(char(u >> 8));
    }
    unicode.append(QByteArray(2, '\0')).append("zz");
    struct Case
    {
        unsigned tag;
        QVariant value;
        const char* name;
        QVariant expected;
        int type;    // expected "Type" after naming
        int length;  // expected "Length" after naming
    };
    // Text with a single closing zero stays a byte array, as "Canon" does, while text with a
    // second part is cut at the first zero and becomes a QString, as "A cat" does. A blank date
    // still turns into a date entry, holding an invalid QDateTime. A user comment whose code is
    // eight zero bytes keeps its bytes, code included.
    const Case cases[] = {
        {271, QByteArray("Canon\0", 6), "Make", QByteArray("Canon\0", 6), 2, 6},
        {270, QByteArray("A cat\0second\0", 13), "ImageDescription", QString("A cat"), 2, 13},
        {33432, QByteArray("Me\0Editor\0", 10), "Copyright", QString("Me"), 2, 10},
        {306, QByteArray("2012:05:17 10:20:30\0", 20), "DateTime",
         QDateTime(QDate(2012, 5, 17), QTime(10, 20, 30)), 14, 1},
        {36867, QByteArray("    :  :     :  :  \0", 20), "DateTimeOriginal", QDateTime(), 14, 1},
        {37510, QByteArray("ASCII\0\0\0hello", 13), "UserComment", QString("hello"), 7, 13},
        {37510, QByteArray(8, '\0') + "text", "UserComment", QByteArray(8, '\0') + "text", 7, 13},
        {37510, unicode, "UserComment", QString("Hi"), 7, 13},
        {33422, QByteArray("\0\1", 2), "CFAPattern", QByteArray("\0\1", 2), 7, 13},
        {41730, QByteArray("\0\1", 2), "CFAPattern", QByteArray("\0\1", 2), 7, 13},
        {51071, 100u, "NurvoPrivateDirectory", 100u, 7, 13},
        {34665, 100u, "Exif IFD Pointer", 100u, 7, 13},
        {65000, 5u, "Unknown (65000)", 5u, 7, 13},
    };
    // The buffer is left closed, because naming an entry works on the node and reads nothing from
    // the stream.
    QBuffer device;
    // The UNICODE comment above is little-endian, as such a block's own text is.
    TagsFileStruct tags(&device, BaseReadWrite::OrderII);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PDataNode node;
        node.SetAttribute("Id", int(c.tag));
        // Date entries start as type 2 with length 20, the form they have in a block, and
        // SetDescription must rewrite both attributes to 14 and 1. The other cases start with the
        // values they are expected to keep.
        node.SetAttribute("Type", c.type == 14 ? 2 : c.type);
        node.SetAttribute("Length", uint(c.type == 14 ? 20 : c.length));
        node.AddValue(c.value);
        tags.SetDescription(node);
        EXPECT_EQ(node->name, QByteArray(c.name));
        ASSERT_EQ(node->values.size(), 1u);
        EXPECT_EQ(node->values[0].userType(), c.expected.userType());
        if (c.expected.userType() == QMetaType::QDateTime)
            EXPECT_EQ(node->values[0].toDateTime(), c.expected.toDateTime());
        else
            EXPECT_EQ(node->values[0], c.expected);
        EXPECT_EQ(node.GetAttribute("Type").toInt(), c.type);
        EXPECT_EQ(node.GetAttribute("Length").toInt(), c.length);
    }
    // Maker note entries do not share the general names: Id 1 comes out as "Unknown (1)", although
    // the same number is InteroperabilityIndex in an Interoperability directory.
    PDataNode maker;
    maker.SetAttribute("Id", 1);
    tags.SetMakerNoteDescription(maker);
    EXPECT_EQ(maker->name, QByteArray("Unknown (1)"));
}

// A UNICODE user comment is UTF-16 in the byte order of the block it is read from; a byte-order
// mark in front of the text says otherwise and is not part of it.
TEST(TagsFileStructTest, UnicodeCommentsFollowTheBlockByteOrder)
{
    // The literal is split before the "e" because a hex escape takes in as many hex digits as
    // follow; joined, \x9f and the e would form one escape too large for a char.
    const QString text = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    // Encodes the mark in the same order as the text after it. The euro sign U+20AC, for example,
    // becomes the bytes 20 AC when bigEndian is set and AC 20 otherwise.
    auto utf16 = [&](bool bigEndian, bool mark) {
        QByteArray bytes("UNICODE\0", 8);
        QString units = mark ? QString(QChar(0xFEFF)) + text : text;
        for (const QChar ch : units) {
            const char high = char(ch.unicode() >> 8), low = char(ch.unicode() & 0xff);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    struct Case
    {
        const char* what;
        bool littleEndianBlock;
        QByteArray value;
    };
    // The two cases with a mark use the order opposite to their block, so they pass just when the
    // mark overrides the block. In the last case the appended bytes are a zero unit and then a
    // big-endian "z", which must not reach the text.
    const Case cases[] = {
        {"big-endian block", false, utf16(true, false)},
        {"little-endian block", true, utf16(false, false)},
        {"big-endian mark in a little-endian block", true, utf16(true, true)},
        {"little-endian mark in a big-endian block", false, utf16(false, true)},
        {"ended by a zero unit", false, utf16(true, false) + QByteArray("\0\0\0z", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBuilder b(c.littleEndianBlock, 8);
        b.Directory(8, {{34665, 4, 1, 100}}, 0);
        b.Directory(100, {{37510, 7, quint32(c.value.size()), 200}}, 0);
        b.PutBytes(200, c.value);
        PContainerNode root;
        ASSERT_TRUE(ReadAll(b.Data(), root));
        // The expected text has no mark in front, so a mark left in the value would fail the
        // comparison.
        EXPECT_EQ(root.FindContainer("/EXIF").GetDataNode("UserComment").GetValue(0), QVariant(text));
    }
}

// Chains, sub-directories and the names their containers get.
TEST(TagsFileStructTest, BuildsTheDirectoryTree)
{
    struct Case
    {
        const char* what;
        bool withText; // "TMP" already holds a container before the reading
        QStringList paths;
    };
    // Sub-directory numbers run on through the whole walk instead of starting again under each
    // parent: IFD0 holds SubIFD0 and SubIFD1, so the one under IFD1 is SubIFD2. With TEXT already
    // in "TMP" they start at 1, while the main chain still starts at IFD0. The Kodak directory has
    // a fixed name and uses up no number.
    const Case cases[] = {
        {"plain", false,
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/SubIFD0", "/TMP/IFD0/SubIFD1", "/TMP/IFD0/KodakDCRPrivateIFD",
          "/TMP/IFD1", "/TMP/IFD1/SubIFD2"}},
        {"after TEXT", true,
         {"/TMP", "/TMP/TEXT", "/TMP/IFD0", "/TMP/IFD0/SubIFD1", "/TMP/IFD0/SubIFD2",
          "/TMP/IFD0/KodakDCRPrivateIFD", "/TMP/IFD1", "/TMP/IFD1/SubIFD3"}},
    };
    for (bool le : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (le ? " II" : " MM"));
            TiffBuilder b(le, 8);
            // IFD0: SubIFDs at 100 and 200 (listed at 400), a Kodak private directory at 250.
            b.Directory(8, {{256, 3, 1, 640}, {330, 4, 2, 400}, {33424, 4, 1, 250}}, 300);
            // Two LONG offsets need eight bytes and do not fit the four-byte field, so entry 330
            // points to this list at 400.
            b.Put32(400, 100);
            b.Put32(404, 200);
            b.Directory(100, {{256, 3, 1, 32}}, 150); // its chain merges into the same container
            b.Directory(150, {{257, 3, 1, 24}}, 0);
            b.Directory(200, {{256, 3, 1, 16}}, 0);
            b.Directory(250, {{1, 3, 1, 1}}, 0);
            // IFD1: one type-13 pointer, then a loop back to IFD0.
            b.Directory(300, {{34004, 13, 1, 350}, {257, 3, 1, 9}}, 8);
            b.Directory(350, {{256, 3, 1, 2}}, 0);
            PContainerNode root;
            if (c.withText) {
                PContainerNode tmp("TMP");
                tmp.AddNode(PContainerNode("TEXT"));
                tmp->containers.back().AddNode(PDataNode("Comment", QString("hi")));
                root.AddNode(tmp);
            }
            qint64 end = -1;
            ASSERT_TRUE(ReadAll(b.Data(), root, &end));
            // The chain from IFD1 leads back to offset 8, which was read already, so no IFD2 may
            // appear.
            EXPECT_EQ(Paths(root), c.paths);
            const QString first = c.withText ? "SubIFD1" : "SubIFD0";
            const PContainerNode sub = root.FindContainer("/TMP/IFD0/" + first.toLatin1());
            // ImageWidth comes from the directory at 100 and ImageLength from its successor at
            // 150. The container's "IFD" attribute keeps the first offset, 100.
            EXPECT_EQ(Names(sub), QStringList({"ImageWidth", "ImageLength"}));
            EXPECT_EQ(sub.GetAttribute("IFD").toUInt(), 100u);
            // Entries 330 and 33424 turned into containers, so they must not show up as data nodes
            // as well.
            EXPECT_EQ(Names(root.FindContainer("/TMP/IFD0")), QStringList({"ImageWidth"}));
            EXPECT_EQ(root.FindContainer("/TMP/IFD1").GetAttribute("IFD").toUInt(), 300u);
            EXPECT_EQ(Names(root.FindContainer("/TMP/IFD1")), QStringList({"ImageLength"}));
        }
    }
}

// Broken structures: each ends its own chain, keeps what was read and never fails the reading.
TEST(TagsFileStructTest, SurvivesDamagedStructures)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool ok;
        QStringList paths;
        QStringList ifd0Names;
    };
    // Runs a case's fill function on a fresh little-endian builder and returns the finished bytes,
    // so the table can hold ready blocks.
    auto build = [](auto&& fill) {
        TiffBuilder b(true, 8);
        fill(b);
        return b.Data();
    };
    const QByteArray thumb(64, 'J');
    // Damage inside the directories still counts as a successful reading. It fails just for the
    // blocks shorter than the eight-byte header, and "/TMP" exists by then if at least the first
    // four bytes could be read.
    const Case cases[] = {
        {"next offset back to IFD0",
         build([](TiffBuilder& b) {
             b.Directory(8, {{256, 3, 1, 1}}, 30);
             b.Directory(30, {{256, 3, 1, 2}}, 8);
         }),
         true, {"/TMP", "/TMP/IFD0", "/TMP/IFD1"}, {"ImageWidth"}},
        {"next offset below 8",
         build([](TiffBuilder& b) { b.Directory(8, {{256, 3, 1, 1}}, 4); }), true, {"/TMP", "/TMP/IFD0"},
         {"ImageWidth"}},
        {"zero-entry directory in the chain",
         build([](TiffBuilder& b) {
             // The empty directory gets no container and uses up no number, so its successor at 20
             // becomes IFD0.
             b.Directory(8, {}, 20);
             b.Directory(20, {{257, 3, 1, 2}}, 0);
         }),
         true, {"/TMP", "/TMP/IFD0"}, {"ImageLength"}},
        {"type 14 in the third entry",
         build([](TiffBuilder& b) {
             // The unreadable third entry also ends the chain: the valid directory at 60 is not
             // visited, while the two entries before it are kept.
             b.Directory(8, {{256, 3, 1, 1}, {257, 3, 1, 1}, {258, 14, 1, 1}}, 60);
             b.Directory(60, {{256, 3, 1, 2}}, 0);
         }),
         true, {"/TMP", "/TMP/IFD0"}, {"ImageWidth", "ImageLength"}},
        {"thumbnail inside the stream",
         build([&](TiffBuilder& b) {
             // The 64 bytes at 100 end exactly where the block ends, at 164, so the thumbnail fits
             // and is added as a data node of its own. The next case asks for 65 bytes, one too
             // many, and must leave that node out.
             b.Directory(8, {{513, 4, 1, 100}, {514, 4, 1, 64}}, 0);
             b.PutBytes(100, thumb);
         }),
         true, {"/TMP", "/TMP/IFD0"},
         {"JPEGInterchangeFormat", "JPEGInterchangeFormatLength", "JPEGInterchangeFormatArray"}},
        {"thumbnail running past the end",
         build([&](TiffBuilder& b) {
             b.Directory(8, {{513, 4, 1, 100}, {514, 4, 1, 65}}, 0);
             b.PutBytes(100, thumb);
         }),
         true, {"/TMP", "/TMP/IFD0"}, {"JPEGInterchangeFormat", "JPEGInterchangeFormatLength"}},
        {"thumbnail at offset 0",
         build([](TiffBuilder& b) { b.Directory(8, {{513, 4, 1, 0}, {514, 4, 1, 4}}, 0); }), true,
         {"/TMP", "/TMP/IFD0"}, {"JPEGInterchangeFormat", "JPEGInterchangeFormatLength"}},
        {"first offset 0", build([](TiffBuilder& b) { b.Put32(4, 0); }), true, {"/TMP"}, {}},
        {"first offset past the end", build([](TiffBuilder& b) { b.Put32(4, 4000); }), true, {"/TMP"}, {}},
        {"entry count larger than the directory",
         build([](TiffBuilder& b) {
             b.Directory(8, {{256, 3, 1, 1}}, 0);
             // Claims 60000 entries where one is present. With the block cut at 26, a second entry
             // would need the bytes from 22 to 34, so the reading stops after the first.
             b.Put16(8, 60000);
             b.Data().truncate(26);
         }),
         true, {"/TMP", "/TMP/IFD0"}, {"ImageWidth"}},
        {"7 bytes", QByteArray("II*\0\10\0\0", 7), false, {"/TMP"}, {}},
        {"4 bytes", QByteArray("II*\0", 4), false, {"/TMP"}, {}},
        {"3 bytes", QByteArray("II*", 3), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PContainerNode root;
        EXPECT_EQ(ReadAll(c.bytes, root), c.ok);
        EXPECT_EQ(Paths(root), c.paths);
        // Several cases have no IFD0 at all; the lookup must then give an empty container, which
        // yields the empty name list.
        EXPECT_EQ(Names(root.FindContainer("/TMP/IFD0")), c.ifd0Names);
        if (c.ifd0Names.contains("JPEGInterchangeFormatArray")) {
            const PDataNode array = root.FindContainer("/TMP/IFD0").GetDataNode("JPEGInterchangeFormatArray");
            EXPECT_EQ(array.GetValue(0).toByteArray(), thumb);
            EXPECT_EQ(array.GetAttribute("Type").toInt(), 0);
        }
    }
}

TEST(TagsFileStructTest, DirectoryReadersRestoreThePosition)
{
    struct Case
    {
        const char* what;
        bool ok;
        std::vector<TiffEntry> entries;
    };
    // Type 15 is out of range, so the second case fails after one good entry. That entry must
    // still be in IFD0, which is why the name check below is the same for both cases.
    const Case cases[] = {
        {"whole chain", true, {{256, 3, 1, 1}}},
        {"error inside", false, {{256, 3, 1, 1}, {256, 15, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBuilder b(false, 8);
        b.Directory(8, c.entries, 0);
        QByteArray bytes = b.Data();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&device, BaseReadWrite::OrderMM);
        // Position 3 lies outside the directory at 8, so finding it again afterwards shows that
        // the reader restored it.
        tags.Seek(3);
        std::set<unsigned int> visited;
        PContainerNode root;
        EXPECT_EQ(tags.ReadIFD(root, root, 8, "IFD", visited, 0), c.ok);
        EXPECT_EQ(tags.Position(), 3);
        EXPECT_EQ(Names(root.GetSubContainer(QByteArray("IFD0"))), QStringList({"ImageWidth"}));
    }
}

// The walk nests once per pointer; a hostile chain of nested pointers ends at a bound, not at
// the end of the stack. XMP packets land in the root.
TEST(TagsFileStructTest, BoundsNestingAndKeepsXmp)
{
    TiffBuilder b(true, 8);
    // A directory with one entry takes 18 bytes, so a step of 20 keeps neighbours apart. Each of
    // the 2000 directories points to the next with a type-13 entry.
    const int levels = 2000;
    for (int i = 0; i < levels; ++i)
        b.Directory(8 + 20 * i, {{34004, 13, 1, quint32(8 + 20 * (i + 1))}}, 0);
    b.Directory(8 + 20 * levels, {{700, 1, 5, 0}}, 0);
    // The packet goes to the end of the block, whose size is known once the last directory is
    // written. Its offset is then patched into the entry's value field, 10 bytes in: two for the
    // count and eight for tag, type and count. This write must not change the size, or the next
    // line would put the packet elsewhere.
    b.Put32(8 + 20 * levels + 10, quint32(b.Data().size()));
    b.PutBytes(b.Data().size(), "<x/>!");
    PContainerNode root;
    EXPECT_TRUE(ReadAll(b.Data(), root));
    int depth = 0;
    // Follows the first child down to a container without children, counting the steps.
    for (PContainerNode node = root.FindContainer("/TMP/IFD0"); !node->containers.empty();
         node = node->containers.front())
        ++depth;
    // The lower limit keeps ordinary nesting working, and the upper one shows that the walk
    // stopped long before the 2000 levels offered.
    EXPECT_GT(depth, 4);
    EXPECT_LT(depth, 100);

    // Repeats the packet near the top of a big-endian block, with type 7 instead of 1. It must
    // land in "/XMP" and be absent from the names of IFD0.
    TiffBuilder x(false, 8);
    x.Directory(8, {{700, 7, 5, 100}, {256, 3, 1, 1}}, 0);
    x.PutBytes(100, "<x/>!");
    PContainerNode xmpRoot;
    EXPECT_TRUE(ReadAll(x.Data(), xmpRoot));
    EXPECT_EQ(xmpRoot.FindContainer("/XMP").GetDataNode("XMLPacket").GetValue(0).toByteArray(),
              QByteArray("<x/>!"));
    EXPECT_EQ(Names(xmpRoot.FindContainer("/TMP/IFD0")), QStringList({"ImageWidth"}));
}

// Opens the directory readers that the walk calls, to check them one at a time.
class DirectoryReaders : public TagsFileStruct
{
public:
    using TagsFileStruct::TagsFileStruct;
    using TagsFileStruct::ReadEXIF;
    using TagsFileStruct::ReadGPS;
};

// EXIF and GPS directories land in the root's "EXIF" and "GPS" containers, merged across
// pointers and chains; pointers inside EXIF open containers of their own.
TEST(TagsFileStructTest, ReadsExifAndGpsDirectories)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Each is
        // run twice, once for either byte order.
        void (*build)(TiffBuilder&);
        QStringList paths;
        QStringList exifNames;
        QStringList gpsNames;
        QStringList ifd0Names;
    };
    const Case cases[] = {
        {"EXIF with Interoperability and a MakerNote",
         [](TiffBuilder& b) {
             b.Directory(8, {{34665, 4, 1, 100}, {256, 3, 1, 5}}, 0);
             // The MakerNote and the Interoperability pointer are missing from the expected names,
             // so neither may be kept as a data node in "/EXIF".
             b.Directory(100, {{33434, 5, 1, 400}, {37500, 7, 8, 420}, {40965, 4, 1, 200}, {36864, 7, 4, 0x30333230}},
                         0);
             b.Put32(400, 1);
             b.Put32(404, 250);
             b.PutBytes(420, "NoteNote");
             b.Directory(200, {{1, 2, 4, 0x00383952}}, 0);
         },
         {"/TMP", "/TMP/IFD0", "/EXIF", "/EXIF/Interoperability"}, {"ExposureTime", "ExifVersion"}, {},
         {"ImageWidth"}},
        {"EXIF pointer to a directory already read",
         [](TiffBuilder& b) { b.Directory(8, {{34665, 4, 1, 8}, {256, 3, 1, 5}}, 0); }, {"/TMP", "/TMP/IFD0"}, {},
         {}, {"ImageWidth"}},
        {"EXIF directory without entries",
         [](TiffBuilder& b) {
             // An EXIF directory without entries must not leave an empty "/EXIF" container behind.
             b.Directory(8, {{34665, 4, 1, 100}, {256, 3, 1, 5}}, 0);
             b.Directory(100, {}, 0);
         },
         {"/TMP", "/TMP/IFD0"}, {}, {}, {"ImageWidth"}},
        {"EXIF pointers below 8 and past the end",
         [](TiffBuilder& b) { b.Directory(8, {{34665, 4, 1, 4}, {34853, 4, 1, 9000}, {256, 3, 1, 5}}, 0); },
         {"/TMP", "/TMP/IFD0"}, {}, {}, {"ImageWidth"}},
        {"two EXIF directories merge, the later tag wins",
         [](TiffBuilder& b) {
             // A repeated tag replaces the earlier node and moves to the end: ExifVersion was read
             // first, but the expected order is ExposureMode, then ExifVersion.
             b.Directory(8, {{34665, 4, 1, 100}}, 60);
             b.Directory(60, {{34665, 4, 1, 200}, {256, 3, 1, 5}}, 0);
             b.Directory(100, {{36864, 7, 4, 0x30323230}, {41986, 3, 1, 1}}, 0);
             b.Directory(200, {{36864, 7, 4, 0x30333230}}, 0);
         },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD1", "/EXIF"}, {"ExposureMode", "ExifVersion"}, {}, {}},
        {"SubIFDs then a type-13 pointer inside EXIF",
         [](TiffBuilder& b) {
             b.Directory(8, {{34665, 4, 1, 100}}, 0);
             // The three offsets listed at 500 become SubIFD0 to SubIFD2, and the type-13 pointer
             // continues the same numbering as SubIFD3.
             b.Directory(100, {{330, 4, 3, 500}, {34004, 13, 1, 350}, {41986, 3, 1, 1}}, 0);
             b.Put32(500, 200);
             b.Put32(504, 250);
             b.Put32(508, 300);
             for (int at : {200, 250, 300, 350})
                 b.Directory(at, {{256, 3, 1, quint32(at)}}, 0);
         },
         {"/TMP", "/TMP/IFD0", "/EXIF", "/EXIF/SubIFD0", "/EXIF/SubIFD1", "/EXIF/SubIFD2", "/EXIF/SubIFD3"},
         {"ExposureMode"}, {}, {}},
        {"a broken third EXIF entry keeps the first two and the rest of IFD0",
         [](TiffBuilder& b) {
             b.Directory(8, {{34665, 4, 1, 100}, {256, 3, 1, 5}}, 0);
             // The entry after the broken one, 37386, is valid but must not be read. The failure
             // stays inside EXIF, so IFD0 still goes on to its ImageWidth.
             b.Directory(100, {{36864, 7, 4, 0x30333230}, {41986, 3, 1, 1}, {33434, 14, 1, 0}, {37386, 5, 1, 400}},
                         0);
         },
         {"/TMP", "/TMP/IFD0", "/EXIF"}, {"ExifVersion", "ExposureMode"}, {}, {"ImageWidth"}},
        {"GPS chain of two merges; a type-13 entry is a value",
         [](TiffBuilder& b) {
             b.Directory(8, {{34853, 4, 1, 100}, {256, 3, 1, 5}}, 0);
             // Tag 5 has type 13 and the value 8, a valid directory offset. Inside GPS it must be
             // kept as a plain value and not followed.
             b.Directory(100, {{0, 1, 2, 0x0302}, {1, 2, 2, 'N'}, {5, 13, 1, 8}}, 200);
             b.Directory(200, {{32, 3, 1, 7}, {1, 2, 2, 'S'}}, 100); // and back: a loop
         },
         {"/TMP", "/TMP/IFD0", "/GPS"}, {}, {"GPSVersionID", "GPSAltitudeRef", "Unknown (32)", "GPSLatitudeRef"},
         {"ImageWidth"}},
    };
    for (bool le : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (le ? " II" : " MM"));
            TiffBuilder b(le, 8);
            c.build(b);
            PContainerNode root;
            ASSERT_TRUE(ReadAll(b.Data(), root));
            EXPECT_EQ(Paths(root), c.paths);
            EXPECT_EQ(Names(root.FindContainer("/EXIF")), c.exifNames);
            EXPECT_EQ(Names(root.FindContainer("/GPS")), c.gpsNames);
            EXPECT_EQ(Names(root.FindContainer("/TMP/IFD0")), c.ifd0Names);
            // Both containers can gather several directories and carry no "IFD" offset, unlike
            // "/EXIF/Interoperability", which has one.
            EXPECT_TRUE(root.FindContainer("/EXIF")->attributes.isEmpty());
            EXPECT_TRUE(root.FindContainer("/GPS")->attributes.isEmpty());
        }
    }
}

// The values behind the names: the later EXIF tag, the converted version, the sub-directory
// offsets and a GPS entry that looks like a pointer.
TEST(TagsFileStructTest, ExifAndGpsValues)
{
    for (bool le : {true, false}) {
        SCOPED_TRACE(le ? "II" : "MM");
        TiffBuilder b(le, 8);
        b.Directory(8, {{34665, 4, 1, 100}, {34853, 4, 1, 300}}, 60);
        b.Directory(60, {{34665, 4, 1, 200}}, 0);
        b.Directory(100, {{36864, 7, 4, 0x30323230}, {33434, 5, 1, 400}, {40965, 4, 1, 250}}, 0);
        b.Directory(200, {{36864, 7, 4, 0x30333230}}, 0);
        b.Directory(250, {{1, 2, 4, 0x00383952}}, 0);
        b.Directory(300, {{0, 1, 2, 0x0302}, {5, 13, 1, 8}}, 0);
        b.Put32(400, 1);
        b.Put32(404, 250);
        PContainerNode root;
        ASSERT_TRUE(ReadAll(b.Data(), root));
        const PContainerNode exif = root.FindContainer("/EXIF");
        // The first directory holds "0220" and the second "0230": the field 0x30333230 is written
        // low byte first as 30 32 33 30. Getting "0230" shows that the later directory wins.
        EXPECT_EQ(exif.GetDataNode("ExifVersion").GetValue(0).toByteArray(), QByteArray("0230"));
        EXPECT_DOUBLE_EQ(exif.GetDataNode("ExposureTime").GetValue(0).toDouble(), 1.0 / 250);
        EXPECT_EQ(exif.GetDataNode("ExposureTime").GetAttribute("Type").toInt(), 5);
        const PContainerNode interop = root.FindContainer("/EXIF/Interoperability");
        EXPECT_EQ(interop.GetAttribute("IFD").toUInt(), 250u);
        EXPECT_EQ(interop.GetDataNode("InteroperabilityIndex").GetValue(0).toByteArray(), QByteArray("R98\0", 4));
        const PContainerNode gps = root.FindContainer("/GPS");
        const PDataNode version = gps.GetDataNode("GPSVersionID");
        EXPECT_EQ(version->values, std::vector<QVariant>({QVariant(QString("2.3.0.0"))}));
        // The version text is filled up to four parts, but Length still gives the two bytes that
        // were stored.
        EXPECT_EQ(version.GetAttribute("Length").toUInt(), 2u);
        // The type-13 entry keeps its raw field, 8, as its value.
        EXPECT_EQ(gps.GetDataNode("GPSAltitudeRef").GetValue(0).toUInt(), 8u);
    }
}

// The version text from the bytes as stored: a missing byte counts as 0 and bytes are signed.
TEST(TagsFileStructTest, NamesGpsEntries)
{
    struct Case
    {
        unsigned tag;
        std::vector<QVariant> values;
        QByteArray name;
        std::vector<QVariant> expected;
    };
    // The version may come as one byte array or as separate numbers. Bytes after the fourth are
    // dropped, so the 7 in the third case does not appear, and \377 reads as -1. Tag 31 is the
    // last one here with a name; 32 already falls back to "Unknown (32)".
    const std::vector<Case> cases = {
        {0, {QByteArray("\2\2\0\0", 4)}, "GPSVersionID", {QString("2.2.0.0")}},
        {0, {QByteArray("\2\3", 2)}, "GPSVersionID", {QString("2.3.0.0")}},
        {0, {QByteArray("\377\1\0\0\7", 5)}, "GPSVersionID", {QString("-1.1.0.0")}},
        {0, {QByteArray()}, "GPSVersionID", {QString("0.0.0.0")}},
        {0, {2, 3, 0, 0}, "GPSVersionID", {QString("2.3.0.0")}},
        {2, {51.5, 30.0, 0.0}, "GPSLatitude", {51.5, 30.0, 0.0}},
        {29, {QByteArray("2020:01:02\0", 11)}, "GPSDateStamp", {QByteArray("2020:01:02\0", 11)}},
        {31, {1.5}, "GPSHPositioningError", {1.5}},
        {32, {7}, "Unknown (32)", {7}},
        {65535, {7}, "Unknown (65535)", {7}},
    };
    QByteArray none;
    QBuffer device(&none);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        PDataNode node;
        node.SetAttribute("Id", c.tag);
        node->values = c.values;
        tags.SetGPSDescription(node);
        EXPECT_EQ(node->name, c.name);
        EXPECT_EQ(node->values, c.expected);
    }
}

// Each reader leaves the stream where it found it, after a whole directory and after an error.
TEST(TagsFileStructTest, ExifAndGpsReadersRestoreThePosition)
{
    struct Case
    {
        const char* what;
        bool gps;
        unsigned offset;
        bool ok;
    };
    // Offset 8 is already in the visited set, so "EXIF twice" succeeds without reading the
    // directory again. An offset past the end is a failure at this level, although ReadMetaData
    // still succeeds when a pointer leads there.
    const Case cases[] = {
        {"EXIF", false, 100, true},     {"EXIF broken", false, 200, false}, {"EXIF twice", false, 8, true},
        {"GPS chain", true, 100, true}, {"GPS broken", true, 200, false},   {"EXIF past the end", false, 5000, false},
        {"GPS past the end", true, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBuilder b(true, 8);
        b.Directory(8, {{256, 3, 1, 1}}, 0);
        // The same directories serve as EXIF and as GPS, since the cases check the result and the
        // position, not the names.
        b.Directory(100, {{1, 2, 2, 'N'}, {41986, 3, 1, 1}}, 150);
        b.Directory(150, {{4, 3, 1, 1}}, 0);
        b.Directory(200, {{1, 2, 2, 'N'}, {41986, 15, 1, 1}}, 0);
        QByteArray bytes = b.Data();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        DirectoryReaders tags(&device, BaseReadWrite::OrderII);
        tags.Seek(3);
        std::set<unsigned int> visited = {8};
        PContainerNode root;
        EXPECT_EQ(c.gps ? tags.ReadGPS(root, c.offset, visited) : tags.ReadEXIF(root, c.offset, visited), c.ok);
        EXPECT_EQ(tags.Position(), 3);
        // The offset must be in the set even after a failure, so a later pointer to the same
        // broken directory is not tried again.
        EXPECT_EQ(visited.count(c.offset), 1u);
    }
}

}  // namespace TagsFileStructTestFile
} // namespace
