/*
 * Checks JsonItem's parser and writer against Qt's JSON classes and against hand-written texts.
 * Seeded random documents are parsed, compared node by node with the tree QJsonDocument gives,
 * written out with toString() and read back by Qt, so reader and writer are tested separately. The
 * fixed cases cover what random valid text cannot: broken input, the depth limit, the end
 * position, escaping and repeated names. Parsed strings keep their escapes as written, while
 * strings built in code are escaped on output, and several expectations rest on that difference.
 */
#include "publish/web/JsonItem.h"

#include "publish/JsonTreeCompare.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <random>

using Nurvo::Publish::JsonItem;
using Nurvo::Publish::Testing::CompareJsonTrees;

namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// The item comes back even when the outcome is wrong, so the caller's own checks still run and add
// detail.
JsonItem parsed(const QString& text, bool expectOk = true)
{
    JsonItem item;
    EXPECT_EQ(item.Parse(text), expectOk) << text.toStdString();
    return item;
}

// Random JSON texts with every white-space character, escapes, surrogate pairs and exponents.
class RandomJson
{
public:
    explicit RandomJson(unsigned seed) : rng(seed) {}

    // The root is an object or an array, the two forms a QJsonDocument can hold. C++ leaves the
    // order in which the operands of + are evaluated open, so one seed can give different texts
    // under different compilers.
    QString document() { return space() + (pick(2) ? object(0) : array(0)) + space(); }

private:
    // Both bounds are inclusive, so the result runs from 0 to n - 1 and can index a table of n
    // entries; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    QString space()
    {
        // Two of the seven entries are empty, so tokens also stand directly next to each other.
        // The 7 in pick() has to follow the table's length.
        static const char* const kinds[] = {"", "", " ", "\t", "\n", "\r", " \r\n\t"};
        return QString::fromLatin1(kinds[pick(7)]);
    }

    QString string()
    {
        // Each entry is a complete piece of a JSON string, so they can be joined in any order and
        // stay valid. An escaped surrogate pair is one entry for that reason, and the brackets,
        // comma and colon show that structure characters inside a string are not taken for
        // structure.
        static const char16_t* const parts[] = {u"a",      u"Zz",     u"é",      u"\\\"",          u"\\\\", u"\\/",
                                               u"\\b",    u"\\f",    u"\\n",    u"\\r",           u"\\t",  u"\\u00e9",
                                               u"\\u0001", u"\\uD83D\\uDE00", u"\U0001F600", u"x y", u"{[,]}:"};
        QString text = QStringLiteral("\"");
        for (int n = pick(5); n > 0; --n)
            text += QString::fromUtf16(parts[pick(17)]);
        return text + QLatin1Char('"');
    }

    QString value(int depth)
    {
        static const char* const literals[] = {"0",      "-1",    "42",   "3.25", "-12.5e+3", "1E-2",
                                               "6.02e23", "true",  "false", "null"};
        // Stops the recursion: above depth 3 the choice is a literal or a string. The root
        // container has depth 0 and value(3) may still open one at depth 4, so at most five
        // containers nest.
        const int choice = depth > 3 ? pick(2) : pick(4);
        if (choice == 0)
            return QString::fromLatin1(literals[pick(10)]);
        if (choice == 1)
            return string();
        return choice == 2 ? object(depth + 1) : array(depth + 1);
    }

    QString object(int depth)
    {
        QString text = QStringLiteral("{") + space();
        const int n = pick(5);
        // The index in the name keeps names within one object apart, which the comparison with Qt
        // needs. For i = 2 the name is n2, or in about one case of three n2 followed by an escaped
        // accented letter and an escaped quote.
        for (int i = 0; i < n; ++i) {
            if (i)
                text += QLatin1Char(',') + space();
            // Distinct names; some with escapes.
            text += QStringLiteral("\"n%1%2\"").arg(i).arg(pick(3) ? QString() : QStringLiteral("\\u00e9\\\""));
            text += space() + QLatin1Char(':') + space() + value(depth) + space();
        }
        return text + QLatin1Char('}');
    }

    QString array(int depth)
    {
        QString text = QStringLiteral("[") + space();
        // Up to 12 elements, so that two-digit indexes occur as well.
        const int n = pick(13);
        for (int i = 0; i < n; ++i) {
            if (i)
                text += QLatin1Char(',') + space();
            text += value(depth) + space();
        }
        return text + QLatin1Char(']');
    }

    // Shared by every choice, so adding or removing one pick() changes all the text that follows
    // it.
    std::mt19937 rng;
};

} // namespace

TEST(JsonItem, RandomDocumentsGiveQJsonDocumentsTree)
{
    // A fixed seed repeats the same documents from run to run with the same build, so a failure
    // can be reproduced.
    RandomJson random(20261228);
    for (int round = 0; round < 400; ++round) {
        const QString text = random.document();
        SCOPED_TRACE(text.toStdString());
        QJsonParseError error;
        const QJsonDocument reference = QJsonDocument::fromJson(text.toUtf8(), &error);
        // Guards the generator itself: if Qt rejects the text there is no reference tree, and the
        // comparisons below would mean nothing.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonValue root = reference.isObject() ? QJsonValue(reference.object()) : QJsonValue(reference.array());

        // The random text itself and Qt's compact and indented forms of it.
        for (const QString& form : {text, QString::fromUtf8(reference.toJson(QJsonDocument::Compact)),
                                    QString::fromUtf8(reference.toJson(QJsonDocument::Indented))}) {
            // Qt's two forms differ from the random text in more than spacing. Numbers and escapes
            // are rewritten too, for instance an escaped slash becomes a plain one, so the parser
            // meets several spellings of the same tree.
            const JsonItem item = parsed(form);
            // An empty result means that no difference was found; otherwise the text appears in
            // the failure message.
            EXPECT_EQ(CompareJsonTrees(item, root).toStdString(), "") << form.toStdString();
            // The writer's output reads back as the same tree.
            const QJsonDocument back = QJsonDocument::fromJson(item.toString().toUtf8(), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << item.toString().toStdString();
            EXPECT_EQ(back, reference);
        }
    }
}

TEST(JsonItem, ObjectsArraysAndLiterals)
{
    // The names are given in the order c, b, a so that the sorted output expected further down
    // cannot come from keeping the input order.
    const JsonItem item = parsed(QStringLiteral("{\"c\":{},\"b\":[true,\"x\"],\"a\":1}"));
    ASSERT_EQ(item.GetType(), JsonItem::Object);
    EXPECT_EQ(item.getMemberValue(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(item.getMember(QStringLiteral("a"))->GetType(), JsonItem::Literal);
    const JsonItem* b = item.getMember(QStringLiteral("b"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getItemsNumber(), 2);
    EXPECT_EQ(b->getItem(1)->GetType(), JsonItem::String);
    // An index equal to the count, or a negative one, gives a null pointer, so callers must test
    // the result before using it.
    EXPECT_EQ(b->getItem(2), nullptr);
    EXPECT_EQ(b->getItem(-1), nullptr);
    // An object member has no value of its own but is there as an object.
    EXPECT_EQ(item.getMemberValue(QStringLiteral("c")), QString());
    EXPECT_EQ(item.getMember(QStringLiteral("c"))->GetType(), JsonItem::Object);
    EXPECT_EQ(item.toString(), QStringLiteral("{\"a\": 1, \"b\": [true, \"x\"], \"c\": {}}"));

    // Twelve elements show that indexes are ordered as numbers; ordered as text, 10 would come
    // before 2.
    const JsonItem twelve = parsed(QStringLiteral("[0,1,2,3,4,5,6,7,8,9,10,11]"));
    EXPECT_EQ(twelve.getItemsNumber(), 12);
    EXPECT_EQ(twelve.getItem(10)->getValue(), QStringLiteral("10"));
    EXPECT_EQ(twelve.toString(), QStringLiteral("[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]"));

    EXPECT_EQ(parsed(QStringLiteral("42")).getValue(), QStringLiteral("42"));
    EXPECT_EQ(parsed(QStringLiteral("{\"a\":1,\"a\":2}")).getMemberValue(QStringLiteral("a")), QStringLiteral("2"));
}

TEST(JsonItem, ParseOutcomes)
{
    struct Case
    {
        QString text;
        bool ok;
        // Checked for failed parses too: the item keeps the kind of the container it had started,
        // so a kind other than None does not mean success.
        int kind;
        // A null string skips the check of the written text, while an empty but non-null one would
        // still be compared.
        QString written;
    };
    // Empty text fails, yet text of spaces alone succeeds with kind None. A member that fails is
    // not kept, so the broken objects write as empty ones. The last row opens two more arrays than
    // kMaxDepth and must be refused.
    const Case cases[] = {
        {QString(), false, JsonItem::None, QString()},
        {QStringLiteral("   "), true, JsonItem::None, QString()},
        {QStringLiteral("{\"a\"x:1}"), false, JsonItem::Object, QStringLiteral("{}")},
        // An unclosed object at the end keeps what was read.
        {QStringLiteral("{\"a\":1,\"b\":\"y\""), true, JsonItem::Object, QStringLiteral("{\"a\": 1, \"b\": \"y\"}")},
        // Every JSON white space separates, before values too.
        {QStringLiteral("{\"a\":\n\t1,\r\n\"b\":[\n2,\r3\t]}"), true, JsonItem::Object,
         QStringLiteral("{\"a\": 1, \"b\": [2, 3]}")},
        // A backslash before the closing quote may itself be escaped.
        {QStringLiteral("[\"x\\\\\",\"y\"]"), true, JsonItem::Array, QStringLiteral("[\"x\\\\\", \"y\"]")},
        // Stray delimiters fail instead of being read as empty values.
        {QStringLiteral("[}"), false, JsonItem::Array, QStringLiteral("[]")},
        {QStringLiteral("{\"a\":}"), false, JsonItem::Object, QStringLiteral("{}")},
        {QString(JsonItem::kMaxDepth + 2, QLatin1Char('[')), false, JsonItem::Array, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        JsonItem item;
        EXPECT_EQ(item.Parse(c.text), c.ok);
        EXPECT_EQ(item.GetType(), c.kind);
        if (!c.written.isNull()) {
            EXPECT_EQ(item.toString(), c.written);
        }
    }
}

TEST(JsonItem, PositionEndsOnTheItemsLastCharacter)
{
    const QString text = QStringLiteral("xx{\"a\":[1]} tail");
    int position = 2;
    JsonItem item;
    ASSERT_TRUE(item.Parse(text, position));
    // The opening brace is at index 2 and its partner at index 10, so the position rests on the
    // closing brace, not after it. A caller that goes on reading has to step forward by one.
    EXPECT_EQ(position, 10);
    // Starting at the end of the text leaves nothing to read, which fails just as empty text does.
    position = text.size();
    EXPECT_FALSE(JsonItem().Parse(text, position));
}

TEST(JsonItem, StringsFromRepliesKeepTheirEscapesAndPlainTextIsEscaped)
{
    // The values come back as raw JSON text: the first is four characters, with the backslash
    // still there, and the second is six. Since toString() writes them unchanged, nothing is
    // escaped twice.
    const JsonItem read = parsed(QStringLiteral("[\"a\\\"b\",\"\\u00e9\"]"));
    EXPECT_EQ(read.getItem(0)->getValue(), QStringLiteral("a\\\"b"));
    EXPECT_EQ(read.getItem(1)->getValue(), QStringLiteral("\\u00e9"));
    EXPECT_EQ(read.toString(), QStringLiteral("[\"a\\\"b\", \"\\u00e9\"]"));

    const JsonItem made{{QStringLiteral("path"), JsonItem(QStringLiteral("/a \"b\"\\c\n\x01\u00e9"))},
                        {QStringLiteral("n"), JsonItem(-7)},
                        {QStringLiteral("ok"), JsonItem(true)}};
    EXPECT_EQ(made.toString(), QStringLiteral("{\"n\": -7, \"ok\": true, \"path\": \"/a \\\"b\\\"\\\\c\\n\\u0001\u00e9\"}"));
    // For a header every character is ASCII.
    EXPECT_EQ(JsonItem(QStringLiteral("\u00e9\U0001F600")).toString(true), QStringLiteral("\"\\u00e9\\ud83d\\ude00\""));
    // Qt's decoder must recover the original path, control character included, which proves the
    // escaping correct independently of JsonItem's own parser.
    const QJsonDocument back = QJsonDocument::fromJson(made.toString().toUtf8());
    EXPECT_EQ(back.object().value(QStringLiteral("path")).toString(), QStringLiteral("/a \"b\"\\c\n\x01\u00e9"));
}

// A reply naming a member more than once reads as the last of them, however many there are
// (as browsers read it); the fuzz comparison with Qt skips such texts because Qt's pick varies.
TEST(JsonItem, RepeatedNamesReadAsTheLast)
{
    struct Case
    {
        const char* text;
        const char* name;
        JsonItem::Kind type;
        const char* value;
    };
    // Sixteen members with an empty name and an empty string value, then a seventeenth holding an
    // array. The differing kind reveals which one was kept.
    const QString seventeen = QStringLiteral("{") + QStringLiteral("\"\":\"\",").repeated(16) + QStringLiteral("\"\":[]}");
    // The kind changes along with the value in two of the rows, so a leftover from the earlier
    // member would show in the type or in the value.
    const Case cases[] = {
        {"{\"k\":\"a\",\"k\":\"b\"}", "k", JsonItem::String, "b"},
        {"{\"k\":1,\"j\":2,\"k\":{}}", "k", JsonItem::Object, ""},
        {"{\"k\":[1],\"k\":true}", "k", JsonItem::Literal, "true"},
    };
    for (const Case& c : cases) {
        const JsonItem item = parsed(QString::fromLatin1(c.text));
        const JsonItem* member = item.getMember(QString::fromLatin1(c.name));
        ASSERT_TRUE(member) << c.text;
        EXPECT_EQ(member->GetType(), c.type) << c.text;
        EXPECT_EQ(member->getValue(), QString::fromLatin1(c.value)) << c.text;
        // The helper must recognise these texts, because the comparison with Qt relies on it to
        // leave them out.
        EXPECT_TRUE(Nurvo::Publish::Testing::HasRepeatedNames(QString::fromLatin1(c.text))) << c.text;
    }
    const JsonItem many = parsed(seventeen);
    EXPECT_EQ(many.memberNames().size(), 1);
    // An empty string is a valid member name, so looking it up must find the array rather than
    // report a missing member.
    ASSERT_TRUE(many.getMember(QString()));
    EXPECT_EQ(many.getMember(QString())->GetType(), JsonItem::Array);
    EXPECT_TRUE(Nurvo::Publish::Testing::HasRepeatedNames(seventeen));

    // The same name in different objects, a name-like string value, and "a" against "\u0062"
    // are not repeats; "a" and "\u0061" are.
    for (const char* text : {"{\"a\":{\"a\":1},\"b\":[{\"a\":2},{\"a\":3}]}", "{\"a\":\"a\",\"b\":[\"a\",\"a\"]}",
                             "{\"a\":1,\"\\u0062\":2}", "[{\"x\\\"\":1},{\"x\\\"\":1}]"})
        EXPECT_FALSE(Nurvo::Publish::Testing::HasRepeatedNames(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(Nurvo::Publish::Testing::HasRepeatedNames(QStringLiteral("{\"a\":1,\"\\u0061\":2}")));
}
