// Descriptors read from hand-built bytes and written back, random trees through both, and the
// bounds a hostile descriptor meets.
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdDescriptorsTestFile {

using namespace Nurvo::Test::Psd;

// Packs four characters with the first in the highest byte, so code("TEXT") is 0x54455854. The
// quint8 casts keep a byte of 0x80 or more from sign-extending over its neighbours. Four bytes are
// read whatever the length, so the literal must have at least four characters.
quint32 code(const char* c)
{
    return quint32(quint8(c[0])) << 24 | quint32(quint8(c[1])) << 16 | quint32(quint8(c[2])) << 8 | quint8(c[3]);
}

// A structure over `bytes` (the stream at 0) that can read and write.
struct Stream
{
    // Members initialise in declaration order, and the order matters: the buffer points at bytes,
    // and the comma expression opens the buffer before psd receives it. Reordering the members
    // below would hand psd a closed or unbuilt device.
    explicit Stream(const QByteArray& content = {})
        : bytes(content)
        , buffer(&bytes)
        , psd((buffer.open(QIODevice::ReadWrite), &buffer), 1)
    {
        psd.Seek(0);
    }
    // ReadDescriptor adds what it reads as a child of the node it is given, so a throwaway root
    // collects the descriptor and its first child is handed back. A FileFormatError passes through
    // to the caller, which the damage test relies on.
    PContainerNode Read()
    {
        PContainerNode root;
        psd.ReadDescriptor(root);
        return root.GetSubContainer(0);
    }
    QByteArray bytes;
    QBuffer buffer;
    PsdFileStruct psd;
};

// Runs one write on an empty stream and returns the bytes it left. The count the writer returns
// must equal the bytes that arrived, so each form checked through here has its size result checked
// too. The check is non-fatal, and the bytes come back even when it fails.
QByteArray written(const std::function<unsigned(PsdFileStruct&)>& write)
{
    Stream s;
    const unsigned n = write(s.psd);
    EXPECT_EQ(int(n), s.bytes.size());
    return s.bytes;
}

// The "Type" attribute holds the packed code, not the text. WriteKey goes by it to choose the
// layout, so a node meant for writing needs it as well as its value.
PDataNode typed(const QByteArray& name, const QVariant& v, const char* type)
{
    PDataNode d(name, v);
    d.SetAttribute("Type", code(type));
    return d;
}

PContainerNode typed(const QByteArray& name, const char* type)
{
    PContainerNode c(name);
    c.SetAttribute("Type", code(type));
    return c;
}

TEST(PsdDescriptors, ItemsReadIntoTheTree)
{
    // The last item has a key spelled like a type code, "long", in front of a "doub" value: key
    // and type must be told apart by position, not by spelling.
    const QByteArray bytes = descriptor(
        "TxLr", {ident("Clr ") + "long" + longPayload(7),
                 ident("strokeStyle") + "Objc" + descriptor("strokeStyle", {item("Nm  ", "TEXT", textPayload("seven!!"))}),
                 item("List", "VlLs", listPayload({"doub" + doubleBytes(0.5), "doub" + doubleBytes(1), "doub" + doubleBytes(2)})),
                 item("on  ", "bool", QByteArray(1, '\1')),
                 item("Ornt", "enum", enumPayload("Ornt", "Hrzn")),
                 item("Sz  ", "UntF", unitPayload("#Pnt", 12.0)),
                 ident("long", true) + "doub" + doubleBytes(-3.25)});
    Stream s(bytes);
    const PContainerNode d = s.Read();
    // Stopping exactly at the end shows that each payload was consumed at its true size; a wrong
    // size could still leave some values looking right.
    EXPECT_EQ(s.psd.Position(), bytes.size());
    EXPECT_EQ(d->name, "TxLr");
    EXPECT_EQ(d.GetDataNode("Clr ").GetValue(0), QVariant(7u));
    // An "Objc" item becomes two levels: a container named by the item's key, and inside it the
    // descriptor named by its class id. Here both are "strokeStyle", hence the repeated lookup.
    const PContainerNode style = d.GetSubContainer("strokeStyle").GetSubContainer("strokeStyle");
    EXPECT_EQ(style.GetDataNode("Nm  ").GetValue(0).toString(), "seven!!");
    // List elements have no keys in the bytes, so the reader names them by position: "0", "1",
    // "2".
    const PContainerNode list = d.GetSubContainer("List");
    ASSERT_EQ(list->dataNodes.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->dataNodes[i]->name, QByteArray::number(i));
    EXPECT_EQ(list.GetDataNode("2").GetValue(0), QVariant(2.0));
    EXPECT_EQ(d.GetDataNode("on  ").GetValue(0), QVariant(1));
    // Enumerations and unit values become a container with one data node, whose name is the
    // enumeration type or the unit and whose value is the choice or the number.
    EXPECT_EQ(d.GetSubContainer("Ornt").GetDataNode("Ornt").GetValue(0), QVariant(QByteArray("Hrzn")));
    EXPECT_EQ(d.GetSubContainer("Sz  ").GetDataNode("#Pnt").GetValue(0), QVariant(12.0));
    EXPECT_EQ(d.GetDataNode("long").GetValue(0), QVariant(-3.25));
}

TEST(PsdDescriptors, RepeatedKeyKeepsTheSecondAtTheEnd)
{
    // Three items come in and two nodes must come out. The later "A   " is not stored in the first
    // one's place: the first is dropped and the new one appended, giving B = 2, A = 3.
    Stream s(descriptor("null", {item("A   ", "long", longPayload(1)), item("B   ", "long", longPayload(2)),
                                 item("A   ", "long", longPayload(3))}));
    const PContainerNode d = s.Read();
    ASSERT_EQ(d->dataNodes.size(), 2u);
    EXPECT_EQ(d->dataNodes[0]->name, "B   ");
    EXPECT_EQ(d->dataNodes[1]->name, "A   ");
    EXPECT_EQ(d->dataNodes[1].GetValue(0), QVariant(3u));
}

TEST(PsdDescriptors, IdentifiersAndItemsAreWrittenInTheirForms)
{
    struct Case
    {
        const char* what;
        std::function<unsigned(PsdFileStruct&)> write;
        QByteArray expected;
    };
    // WriteKey puts out the type code and payload without the item's own name, which is why "Txt "
    // and "Sz" are absent from the expected bytes. A zero length word marks a four-character
    // identifier, with "Nm" padded by spaces to fit. The long class id counts its closing zero
    // byte: 11 characters and 1 make 0x0C.
    const Case cases[] = {
        {"short key padded", [](PsdFileStruct& p) { return p.WriteKeyName("Nm"); }, QByteArray(4, '\0') + "Nm  "},
        {"long key", [](PsdFileStruct& p) { return p.WriteKeyName("strokeStyle"); }, ident("strokeStyle")},
        {"class id of four", [](PsdFileStruct& p) { return p.WriteClassId("TxLr"); }, QByteArray(4, '\0') + "TxLr"},
        {"long class id", [](PsdFileStruct& p) { return p.WriteClassId("strokeStyle"); },
         QByteArray("\0\0\0\x0C", 4) + "strokeStyle" + QByteArray(1, '\0')},
        {"text", [](PsdFileStruct& p) { return p.WriteKey(typed("Txt ", QString("seven!!"), "TEXT")); },
         "TEXT" + textPayload("seven!!")},
        {"bool from true", [](PsdFileStruct& p) { return p.WriteKey(typed("b", true, "bool")); },
         "bool" + QByteArray(1, '\1')},
        {"unit float", [](PsdFileStruct& p) {
             // The child's name supplies the unit and its value the number, so the unit code goes
             // out bare after the type, with no length word before it.
             PContainerNode c = typed("Sz", "UntF");
             c.AddNode(PDataNode("#Pnt", 12.0));
             return p.WriteKey(c);
         },
         "UntF#Pnt" + doubleBytes(12.0)},
        {"enum", [](PsdFileStruct& p) {
             PContainerNode c = typed("Ornt", "enum");
             c.AddNode(PDataNode("Ornt", QByteArray("Hrzn")));
             return p.WriteKey(c);
         },
         "enum" + enumPayload("Ornt", "Hrzn")},
        {"unknown type alone", [](PsdFileStruct& p) { return p.WriteKey(typed("x", 5, "obj ")); }, "obj "},
        {"descriptor", [](PsdFileStruct& p) {
             PContainerNode c("TxLr");
             c.AddNode(typed("Nm", QString("ab"), "TEXT"));
             return p.WriteDescriptor(c);
         },
         descriptor("TxLr", {item("Nm  ", "TEXT", textPayload("ab"))})},
    };
    // Hex keeps zero bytes visible in a failure message, and since the encoding is one to one the
    // comparison is as strict as on the raw bytes.
    for (const Case& c : cases)
        EXPECT_EQ(written(c.write).toHex(), c.expected.toHex()) << c.what;
}

// Trees of the handled types, shaped as a read gives them, with "Type" on every node.
class RandomTree
{
public:
    explicit RandomTree(unsigned seed) : rng_(seed) {}

    // The name is a class id and the items follow in random number, none included. The depth
    // limits how many further descriptors may nest inside this one.
    PContainerNode Descriptor(int depth)
    {
        PContainerNode d(key(true));
        const int items = pick(0, 5);
        for (int i = 0; i < items; ++i)
            addItem(d, key(false), depth);
        return d;
    }

private:
    // Both bounds are inclusive. The standard leaves the distribution's mapping to the library, so
    // a seed names the same tree on one toolchain but not necessarily on another.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Class ids come bare, so both the four-character and the long form occur. Item keys get a
    // digit, as in "Clr 2", which makes them at least five characters and so long-form; with 7
    // names and 4 digits there are 28 keys, and repeats can be drawn.
    QByteArray key(bool classId)
    {
        static const char* names[] = {"Clr ", "Nm  ", "strokeStyle", "TxLr", "Angl", "fillContents", "Type"};
        return QByteArray(names[pick(0, 6)]) + (classId ? "" : QByteArray::number(pick(0, 3)));
    }
    // Units run from 1 to 0xD7FF, which leaves out the null character and the surrogates, so each
    // unit is a whole character. Skipped units shorten the string. The filter looks at the high
    // byte alone, so a plain ")" (U+0029) can still turn up.
    QString text()
    {
        QString t;
        // A high byte of ")" ends a string of engine data: the notation cannot hold U+29xx.
        for (int i = pick(0, 12); i > 0; --i)
            if (const auto u = ushort(pick(1, 0xD7FF)); u >> 8 != 0x29)
                t.append(QChar(u));
        return t;
    }
    void addItem(const PContainerNode& parent, const QByteArray& name, int depth)
    {
        // At depth 0 the draw stops at 6, which shuts out the two cases that call Descriptor
        // again; this is what ends the recursion.
        switch (pick(0, depth > 0 ? 8 : 6)) {
        case 0:
            parent.AddNode(typed(name, text(), "TEXT"));
            break;
        case 1:
            // Stored as the integer 0 or 1, the shape a read gives for a boolean.
            parent.AddNode(typed(name, pick(0, 1), "bool"));
            break;
        case 2:
            parent.AddNode(typed(name, double(pick(-100000, 100000)) / 7, "doub"));
            break;
        case 3:
            // The largest value is 3 * 2^30 = 3221225472, above the signed 32-bit limit but within
            // the unsigned one, so numbers with the top bit set are covered.
            parent.AddNode(typed(name, uint(pick(0, 1 << 30)) * 3u, "long"));
            break;
        case 4: {
            PContainerNode c = typed(name, "enum");
            c.AddNode(PDataNode(key(false), key(false)));
            parent.AddNode(c);
            break;
        }
        case 5: {
            PContainerNode c = typed(name, "UntF");
            c.AddNode(PDataNode("#Ang", double(pick(-360, 360)) / 3));
            parent.AddNode(c);
            break;
        }
        // Engine data with up to three entries, added from the highest number down: k3 an integer,
        // k2 a text, k1 an integer. The texts therefore also pass through the engine data string
        // notation.
        case 6: {
            PContainerNode c = typed(name, "tdta");
            for (int i = pick(0, 3); i > 0; --i)
                c.AddNode(PDataNode("k" + QByteArray::number(i), i % 2 ? QVariant(pick(-99, 99)) : QVariant(text())));
            parent.AddNode(c);
            break;
        }
        case 7: {
            PContainerNode c = typed(name, "Objc");
            // The wrapper named by the key holds the descriptor as its one child, matching the two
            // levels a read produces.
            c.AddNode(Descriptor(depth - 1));
            parent.AddNode(c);
            break;
        }
        default: {
            // List elements written are containers: descriptors, units, enumerations.
            PContainerNode c = typed(name, "VlLs");
            for (int i = 0, n = pick(0, 3); i < n; ++i) {
                // The name must be the decimal position, because the reader names list elements
                // that way and sameTree compares names.
                PContainerNode e = typed(QByteArray::number(i), "Objc");
                e.AddNode(Descriptor(depth - 1));
                c.AddNode(e);
            }
            parent.AddNode(c);
            break;
        }
        }
    }
    std::mt19937 rng_;
};

// Equal names, values and order; attributes aside (a read sets none).
::testing::AssertionResult sameTree(const PContainerNode& a, const PContainerNode& b, const QByteArray& path = {})
{
    const QByteArray here = path + "/" + a->name;
    // Equal counts are established here, so the loops below can index both trees with one bound.
    if (a->name != b->name || a->dataNodes.size() != b->dataNodes.size() || a->containers.size() != b->containers.size())
        return ::testing::AssertionFailure() << "shape differs at " << here.constData();
    for (std::size_t i = 0; i < a->dataNodes.size(); ++i) {
        const PDataNode& x = a->dataNodes[i];
        const PDataNode& y = b->dataNodes[i];
        if (x->name != y->name || x->values != y->values)
            return ::testing::AssertionFailure() << "data " << x->name.constData() << " differs at " << here.constData();
    }
    // Recursion carries the path along and stops at the first difference, so the message names the
    // place in the tree. Data nodes and containers are compared as two separate sequences; how
    // they were interleaved is not seen.
    for (std::size_t i = 0; i < a->containers.size(); ++i)
        if (auto r = sameTree(a->containers[i], b->containers[i], here); !r)
            return r;
    return ::testing::AssertionSuccess();
}

TEST(PsdDescriptors, RandomTreesWrittenAndReadBackAreEqual)
{
    // The seed is the whole input of a round, so the number in a failure message is enough to
    // rebuild that tree on the same toolchain.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const PContainerNode tree = RandomTree(seed).Descriptor(3);
        Stream s;
        const unsigned n = s.psd.WriteDescriptor(tree);
        ASSERT_EQ(int(n), s.bytes.size());
        // Writing leaves the position behind the last byte, so the stream must go back to the
        // start before reading.
        s.psd.Seek(0);
        const PContainerNode back = s.Read();
        // Catches a reader that builds the right tree but leaves bytes behind or runs too far.
        EXPECT_EQ(s.psd.Position(), s.bytes.size()) << "seed " << seed;
        EXPECT_TRUE(sameTree(tree, back)) << "seed " << seed;
    }
}

TEST(PsdDescriptors, UnknownItemTypeEndsEveryEnclosingDescriptor)
{
    // An unknown type gives the reader no size to skip by, so it cannot find where "b   " starts.
    // Reading ends without an error: what came before stays, and neither the rest of this
    // descriptor nor "y   " in the outer one is read.
    const QByteArray inner = descriptor("in  ", {item("a   ", "long", longPayload(1)), item("odd ", "obj ", "????"),
                                                 item("b   ", "long", longPayload(2))});
    Stream s(descriptor("out ", {item("x   ", "Objc", inner), item("y   ", "long", longPayload(3))}) + "tail");
    const PContainerNode d = s.Read();
    EXPECT_EQ(d.GetSubContainer("x   ").GetSubContainer("in  ").GetDataNode("a   ").GetValue(0), QVariant(1u));
    EXPECT_TRUE(d.GetSubContainer("x   ").GetSubContainer("in  ").GetDataNode("b   ").IsEmpty());
    EXPECT_TRUE(d.GetDataNode("y   ").IsEmpty());
    // A later descriptor reads in full again.
    Stream t(descriptor("null", {item("z   ", "long", longPayload(4))}));
    EXPECT_EQ(t.Read().GetDataNode("z   ").GetValue(0), QVariant(4u));
}

TEST(PsdDescriptors, HostileLengthsAndNestingFailAsDamage)
{
    QByteArray deep = descriptor("null", {});
    // One wrap more than the limit, around a descriptor that is already there, gives
    // kMaxDescriptorDepth + 2 levels. The failure must come from the depth check, before the
    // recursion uses up the stack.
    for (unsigned i = 0; i < PsdFileStruct::kMaxDescriptorDepth + 1; ++i)
        deep = descriptor("null", {item("o   ", "Objc", deep)});
    QByteArray nestedLists = listPayload({});
    for (unsigned i = 0; i < PsdFileStruct::kMaxDescriptorDepth + 1; ++i)
        nestedLists = listPayload({"VlLs" + nestedLists});
    // The block ends follow from the layout. A descriptor called "null" starts with 6 bytes of
    // name, 8 of class id and 4 of item count, so the count occupies 14 to 18 and an end of 16
    // cuts it. A short key takes 18 to 26 and the type 26 to 30, cut by 28. The payload starts at
    // 30: an end of 34 halves a double, 32 halves a long or a list count, and 30 leaves nothing
    // for a bool or a text.
    const struct
    {
        const char* what;
        QByteArray bytes;
        quint64 end; // descriptorEnd, 0 for the file's end
    } cases[] = {
        {"item count", descriptor("null", {}).left(14) + longPayload(0x7FFFFFFF), 0},
        {"name length", longPayload(0x40000000) + QByteArray(16, '\0'), 0},
        {"identifier length", longPayload(1) + QByteArray(2, '\0') + longPayload(0xFFFFFFF0) + "abcd", 0},
        {"text length", descriptor("null", {item("t   ", "TEXT", longPayload(0x20000000) + "ab")}), 0},
        {"list count", descriptor("null", {item("l   ", "VlLs", longPayload(0x10000000) + "doub")}), 0},
        {"engine data length", descriptor("null", {item("e   ", "tdta", longPayload(0x01000000) + "<<>>")}), 0},
        {"text beyond its block", descriptor("null", {item("t   ", "TEXT", textPayload("abcdef"))}), 30},
        // The block ends inside a fixed-size read while the file goes on after it.
        {"item count beyond its block", descriptor("null", {}) + "tailtail", 16},
        {"item type beyond its block", descriptor("null", {item("d   ", "doub", doubleBytes(1.5))}) + "tail", 28},
        {"double beyond its block", descriptor("null", {item("d   ", "doub", doubleBytes(1.5))}) + "tail", 34},
        {"long beyond its block", descriptor("null", {item("n   ", "long", longPayload(7))}) + "tail", 32},
        {"bool beyond its block", descriptor("null", {item("b   ", "bool", QByteArray(1, '\1'))}) + "tail", 30},
        {"list count beyond its block", descriptor("null", {item("l   ", "VlLs", listPayload({}))}) + "tail", 32},
        {"descriptors too deep", deep, 0},
        {"lists too deep", descriptor("null", {item("l   ", "VlLs", nestedLists)}), 0},
    };
    for (const auto& c : cases) {
        Stream s(c.bytes);
        // Has to be set before Read, since it is the limit the reads are checked against.
        s.psd.descriptorEnd = c.end;
        try {
            s.Read();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FileFormatError& e) {
            // The text is compared as well as the type, so a FileFormatError raised for another
            // reason does not pass. An exception of another type, such as a failed allocation from
            // a huge count, is not caught here and fails the test.
            EXPECT_EQ(e.Text(), FormatText("Damaged file!")) << c.what;
        }
    }
}

TEST(PsdDescriptors, EngineDataItemsParseAndDamageStaysInside)
{
    const QByteArray good = "\n\n<< /A 1 /B [ 1 2 ] >>";
    // 200 of each bracket make 100 dictionaries nested in one another, well formed but refused by
    // the parser.
    const QByteArray deep = QByteArray(200, '<') + QByteArray(200, '>');
    Stream s(descriptor("TxLr", {item("EngineData", "tdta", rawDataPayload(good)), item("Bad ", "tdta", rawDataPayload(deep)),
                                 item("n   ", "long", longPayload(9))}));
    const PContainerNode d = s.Read();
    EXPECT_EQ(d.GetSubContainer("EngineData").GetDataNode("A").GetValue(0), QVariant(1));
    // Damage in engine data costs that item's content and no more. The item states its length, so
    // the reader still knows where "n   " begins.
    EXPECT_TRUE(d.GetSubContainer("Bad ").IsEmpty());
    EXPECT_EQ(d.GetDataNode("n   ").GetValue(0), QVariant(9u));
}

TEST(PsdDescriptors, RawDataIsFramedByItsLength)
{
    PContainerNode c = typed("EngineData", "tdta");
    c.AddNode(PDataNode("A", 1));
    const QByteArray bytes = written([&](PsdFileStruct& p) { return p.WriteKey(c); });
    // The length covers the whole text with its leading and closing line breaks: 14 bytes here,
    // counted from the first "\n" to the last.
    const QByteArray body = "\n\n<<\n\t/A 1\n>>\n";
    EXPECT_EQ(bytes, "tdta" + longPayload(quint32(body.size())) + body);
}

}  // namespace PsdDescriptorsTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
