// The engine-data notation parsed from hand-written bytes and generated from trees.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdEngineData.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdEngineDataTestFile {

// The text string's opener with its byte-order mark, and closer.
const QByteArray kOpen("(\xFE\xFF", 3);

// Puts a zero high byte before each character, giving big-endian UTF-16: "hi" becomes 00 68 00 69.
// The caller adds `kOpen` in front and the closing parenthesis behind. The loop ends at the first
// NUL, so texts with zero bytes or escapes are written as raw arrays instead.
QByteArray text16(const char* ascii)
{
    QByteArray out;
    for (const char* c = ascii; *c; ++c) {
        out.append('\0');
        out.append(*c);
    }
    return out;
}

// Parses `data` (followed by `trailer`, which the parser must not touch) under "EngineData".
PContainerNode parse(const QByteArray& data, const QByteArray& trailer = {}, qint64* stoppedAt = nullptr)
{
    // QBuffer keeps a pointer to this array, so it must stay alive as long as the buffer. The
    // trailer lies in the stream, but the parser is told only the size of `data`.
    QByteArray bytes = data + trailer;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, BaseReadWrite::OrderMM);
    PContainerNode root;
    EPSParser parser(&stream, quint32(data.size()));
    parser.GetTree("EngineData", root);
    // Left unset when GetTree throws, so the caller gives its variable a start value.
    if (stoppedAt)
        *stoppedAt = parser.Consumed();
    return root.GetSubContainer("EngineData");
}

// Runs one generator call on an empty buffer and returns what it wrote. Each writing method
// reports its byte count, and the check here compares that count with the real size for every test
// that uses this helper.
template <class Write>
QByteArray generated(Write write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, BaseReadWrite::OrderMM);
    EPSGenerator generator(&stream);
    const unsigned n = write(generator);
    EXPECT_EQ(int(n), bytes.size());
    return bytes;
}

// Cases that expect no values call this for keys that hold only sub-containers or nothing, so
// GetDataNode has to give a node that can be dereferenced there too.
std::vector<QVariant> values(const PContainerNode& c, const QByteArray& name)
{
    return c.GetDataNode(name)->values;
}

TEST(PsdEngineData, ScalarsOfEveryKind)
{
    // The form of a token picks its type: digits alone give an int, a decimal point gives a float
    // even without a leading digit, true and false give a bool, and a marked text gives a QString.
    // Anything else stays a byte string.
    const PContainerNode d =
        parse("<< /A 1 /B 2.5 /C true /D " + kOpen + text16("A") + ") /E false /F word /G -.5 /H 1e5 >>");
    EXPECT_EQ(values(d, "A"), std::vector<QVariant>{QVariant(1)});
    // The type is checked on its own because QVariant comparison converts between numeric types,
    // so a double would pass as equal. 2.5 is exact in binary, which lets the value be compared
    // without a tolerance.
    const QVariant b = d.GetDataNode("B").GetValue(0);
    EXPECT_EQ(b.userType(), int(QMetaType::Float));
    EXPECT_EQ(b.toFloat(), 2.5f);
    EXPECT_EQ(values(d, "C"), std::vector<QVariant>{QVariant(true)});
    EXPECT_EQ(values(d, "D"), std::vector<QVariant>{QVariant(QString("A"))});
    EXPECT_EQ(values(d, "E"), std::vector<QVariant>{QVariant(false)});
    EXPECT_EQ(values(d, "F"), std::vector<QVariant>{QVariant(QByteArray("word"))});
    EXPECT_EQ(d.GetDataNode("G").GetValue(0).toFloat(), -0.5f);
    // An exponent is not part of the number syntax, so the token is kept as its bytes.
    EXPECT_EQ(values(d, "H"), std::vector<QVariant>{QVariant(QByteArray("1e5"))});
}

TEST(PsdEngineData, ArraysAndTheirEdges)
{
    // In the second case the tokens are 1, 2], /B, 3 and ]. The second converts to 0, the name is
    // stored as a plain value without its slash, and only the free-standing bracket closes the
    // array. In the last case no bracket comes, so the values 1 and 2 are not stored at all.
    const struct
    {
        const char* what;
        QByteArray data;
        QByteArray key;
        std::vector<QVariant> expected; // of the data node `key`
        // Dictionaries in an array have no key of their own and are named by position, counted
        // from zero.
        std::vector<QByteArray> subs;   // the sub-containers under `key`
    } cases[] = {
        {"blanks around", "<< /A [ 1 2 ] >>", "A", {1, 2}, {}},
        // The bracket joins the last value, which then does not convert, and the array goes on.
        {"no blank before the bracket", "<< /A [ 1 2] /B 3 ] >>", "A", {1, 0, QByteArray("B"), 3}, {}},
        {"dictionaries", "<< /RunArray [ << /X 1 >> << /X 2 >> ] >>", "RunArray", {}, {"[0]", "[1]"}},
        {"empty", "<< /A [ ] >>", "A", {}, {}},
        {"text in an array", "<< /A [ " + kOpen + text16("hi") + ") ] >>", "A", {QString("hi")}, {}},
        {"unclosed at the end", "<< /A [ 1 2", "A", {}, {}},
    };
    for (const auto& c : cases) {
        const PContainerNode d = parse(c.data);
        EXPECT_EQ(values(d, c.key), c.expected) << c.what;
        const PContainerNode sub = d.GetSubContainer(c.key);
        std::vector<QByteArray> names;
        for (const PContainerNode& s : sub->containers)
            names.push_back(s->name);
        EXPECT_EQ(names, c.subs) << c.what;
    }
    // Both dictionaries use the key X. Reading 2 from the second shows that each has its own
    // container and does not overwrite its neighbour.
    const PContainerNode runs = parse("<< /RunArray [ << /X 1 >> << /X 2 >> ] >>").GetSubContainer("RunArray");
    EXPECT_EQ(runs.GetSubContainer("[1]").GetDataNode("X").GetValue(0), QVariant(2));
    // The table above cannot tell a node without values from a missing one. This shows that an
    // empty array leaves nothing in the tree.
    EXPECT_TRUE(parse("<< /A [ ] >>").IsEmpty());
}

TEST(PsdEngineData, KeysDelimitersAndTexts)
{
    // A repeated key keeps its last value, last; a value without a name takes the previous key.
    PContainerNode d = parse("<< /A 1 /B 2 /A 3 >>");
    // Stops the test on a wrong count, since the next lines index the list. The first A is gone,
    // so B moves to index 0 and the new A stands at 1.
    ASSERT_EQ(d->dataNodes.size(), 2u);
    EXPECT_EQ(d->dataNodes[1]->name, "A");
    EXPECT_EQ(d->dataNodes[1].GetValue(0), QVariant(3));
    d = parse("<< /A 1 2 >>");
    EXPECT_EQ(values(d, "A"), std::vector<QVariant>{QVariant(2)});
    // A name written against the opener eats its first "<".
    d = parse("<< /Sub<< /X 1 >> >>");
    EXPECT_TRUE(d.GetSubContainer("Sub").IsEmpty());
    // Escapes in the low byte; a high byte of ")" ends the string.
    d = parse("<< /T " + kOpen + QByteArray("\0\\(\0b", 5) + ") /U " + kOpen + QByteArray("\0a)\0", 4) + " >>");
    // T holds 00 5C 28 00 62: the backslash follows the high byte and is dropped, so 28 becomes
    // the low byte of "(". In U the byte 29 comes where a high byte is due and ends the text after
    // "a"; the zero behind it does no harm to the dictionary.
    EXPECT_EQ(d.GetDataNode("T").GetValue(0).toString(), "(b");
    EXPECT_EQ(d.GetDataNode("U").GetValue(0).toString(), "a");
    // Without a byte-order mark the string's bytes are read as tokens.
    d = parse("<< /T (ab) /N 4 >>");
    // The parser has to find its way back to the next key after the unmarked string, which itself
    // leaves no value under T.
    EXPECT_EQ(values(d, "N"), std::vector<QVariant>{QVariant(4)});
    EXPECT_TRUE(d.GetDataNode("T").IsEmpty());
}

TEST(PsdEngineData, ReadingStaysInsideTheItem)
{
    // Unterminated values, names and texts stop at the item's end, not in the bytes after it.
    const QByteArray trailer = "ZZZZ )>> more";
    // Each item breaks off in a different state: inside a number, a name, a text, and a dictionary
    // nested in an array. The trailer starts with letters that would lengthen a token and goes on
    // with closers that would end the open structures.
    for (const QByteArray& data : {QByteArray("<< /A 12"), QByteArray("<< /Abc"), "<< /T " + kOpen + text16("xy"),
                                   QByteArray("<< /A [ 1 << /B 2")}) {
        qint64 consumed = 0;
        parse(data, trailer, &consumed);
        EXPECT_EQ(consumed, data.size()) << data.toHex().constData();
    }
    // The item's end completes the token: the result is the number 12, not the word 12ZZZZ.
    EXPECT_EQ(values(parse("<< /A 12", trailer), "A"), std::vector<QVariant>{QVariant(12)});
    // Dictionaries beyond the depth limit fail as damage; just below it they read.
    const auto nested = [](unsigned n) { return QByteArray().fill('<', int(2 * n)) + QByteArray().fill('>', int(2 * n)); };
    // For n = 2 the helper gives <<<<>>>>, so dictionaries open without keys or blanks between
    // them and depth is the only thing tested.
    EXPECT_NO_THROW(parse(nested(EPSParser::kMaxDepth)));
    try {
        parse(nested(EPSParser::kMaxDepth + 1));
        // Reached only when the parser accepts one level too many. An exception of another type
        // passes the handler below and is reported by the test framework.
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Text(), FormatText("Damaged file!"));
    }
}

TEST(PsdEngineData, ManyKeysParseInLinearTime)
{
    // No time is measured. With 200000 distinct keys, a search through the list for each new key
    // would need about 20 billion comparisons, and the test would visibly drag.
    QByteArray data = "<<";
    for (int i = 0; i < 200000; ++i)
        data += " /k" + QByteArray::number(i) + " 1";
    // Repeats the oldest key, so the entry at the front of the list has to be found and moved to
    // the end. The count stays at 200000.
    data += " /k0 2 >>";
    const PContainerNode d = parse(data);
    ASSERT_EQ(d->dataNodes.size(), 200000u);
    EXPECT_EQ(d->dataNodes.back()->name, "k0");
    EXPECT_EQ(d->dataNodes.back().GetValue(0), QVariant(2));
}

TEST(PsdEngineData, NumbersInShortDecimalForm)
{
    // At most four decimals are kept, rounded, and trailing zeros are cut down to one digit after
    // the point: 0.123456 gives .1235 and 2.00004 gives 2.0. The leading zero is dropped only for
    // positive fractions, so -0.5 keeps it.
    const std::pair<double, const char*> cases[] = {{1.0, "1.0"},   {0.0, "0.0"},    {0.25, ".25"},
                                                    {12, "12.0"},   {1.5, "1.5"},    {-0.5, "-0.5"},
                                                    {0.123456, ".1235"}, {2.00004, "2.0"}, {-3.1, "-3.1"}};
    for (const auto& [v, s] : cases)
        EXPECT_EQ(EPSGenerator::ShortDecimal(v), QByteArray(s)) << v;
    EXPECT_EQ(generated([](EPSGenerator& g) { return g.WriteValue(QVariant::fromValue(0.25f)); }), ".25");
    EXPECT_EQ(generated([](EPSGenerator& g) { return g.WriteValue(7u); }), "7");
    EXPECT_EQ(generated([](EPSGenerator& g) { return g.WriteValue(true); }), "true");
}

TEST(PsdEngineData, TextsAreEscaped)
{
    // The backslash goes between the two bytes of a unit, directly before the low byte: "(" is
    // written 00 5C 28. That is the place where the parser looks for it. Explicit lengths are
    // needed because the expected bytes contain zeros.
    EXPECT_EQ(generated([](EPSGenerator& g) { return g.WriteWideText("a(b"); }).toHex(),
              QByteArray("\x28\xFE\xFF\x00\x61\x00\x5C\x28\x00\x62\x29", 11).toHex());
    EXPECT_EQ(generated([](EPSGenerator& g) { return g.WriteWideText(")\\"); }).toHex(),
              QByteArray("\x28\xFE\xFF\x00\x5C\x29\x00\x5C\x5C\x29", 10).toHex());
    // Any unit whose low byte is a backslash is escaped, so that it reads back.
    const QString wide = QString(QChar(0x8A5C)) + QChar(0x015C) + QChar(0x2829);
    // 8A5C becomes 8A 5C 5C and 015C becomes 01 5C 5C. The low byte 29 of 2829 stays bare, because
    // a parenthesis ends the text only in the place of a high byte; the last 29 is the closer.
    const QByteArray bytes = generated([&](EPSGenerator& g) { return g.WriteWideText(wide); });
    EXPECT_EQ(bytes.toHex(), QByteArray("\x28\xFE\xFF\x8A\x5C\x5C\x01\x5C\x5C\x28\x29\x29", 12).toHex());
    EXPECT_EQ(parse("<< /T " + bytes + " >>").GetDataNode("T").GetValue(0).toString(), wide);
}

TEST(PsdEngineData, TreesAreWrittenAsDictionariesAndArrays)
{
    PContainerNode root("EngineData");
    // Has three values but no Type attribute, so only the first is written: /Three 1.
    PDataNode three("Three", 1);
    three.AddValue(2);
    three.AddValue(3);
    root.AddNode(three);
    PContainerNode editor("Editor");
    PContainerNode style("Style");
    PDataNode runs("RunLengthArray", 12);
    runs.AddValue(5);
    // This attribute, not the number of values, makes the generator write brackets and all the
    // values.
    runs.SetAttribute("Type", "Array");
    style.AddNode(runs);
    editor.AddNode(style);
    PContainerNode list("RunArray");
    list.SetAttribute("Type", "Array");
    // An array container writes only its sub-containers, so this data node does not show up in the
    // output.
    list.AddNode(PDataNode("ignored", 1));
    PContainerNode first("[0]");
    first.AddNode(PDataNode("S", QString("x")));
    list.AddNode(first);
    editor.AddNode(list);
    root.AddNode(editor);
    // The root's own name is not written, and neither is the name [0] inside the array. A
    // dictionary opens on a line of its own below its key, at the same depth, while an array
    // bracket stays on the key's line.
    const QByteArray expected = "<<\n"
                                "\t/Three 1\n"
                                "\t/Editor\n"
                                "\t<<\n"
                                "\t\t/Style\n"
                                "\t\t<<\n"
                                "\t\t\t/RunLengthArray [ 12 5 ]\n"
                                "\t\t>>\n"
                                "\t\t/RunArray [\n"
                                "\t\t<<\n"
                                "\t\t\t/S " +
                                kOpen + text16("x") +
                                ")\n"
                                "\t\t>>\n"
                                "\t\t]\n"
                                "\t>>\n"
                                ">>\n";
    EXPECT_EQ(generated([&](EPSGenerator& g) { return g.WriteRootContainer(root); }), expected);
}

TEST(PsdEngineData, ReadThenWrittenLosesScalarArrays)
{
    // The tree that was read is written without brackets, as nodes lacking the Type attribute are.
    // A keeps only its first value, and R becomes a dictionary with the key [0]. T moves ahead of
    // R because data nodes are written before sub-containers.
    const PContainerNode read = parse("<< /A [ 1 2 3 ] /R [ << /X 1 >> ] /T " + kOpen + text16("q") + ") >>");
    const QByteArray expected = "<<\n"
                                "\t/A 1\n"
                                "\t/T " +
                                kOpen + text16("q") +
                                ")\n"
                                "\t/R\n"
                                "\t<<\n"
                                "\t\t/[0]\n"
                                "\t\t<<\n"
                                "\t\t\t/X 1\n"
                                "\t\t>>\n"
                                "\t>>\n"
                                ">>\n";
    EXPECT_EQ(generated([&](EPSGenerator& g) { return g.WriteRootContainer(read); }), expected);
}

}  // namespace PsdEngineDataTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
