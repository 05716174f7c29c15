/*
 * Pins down the XML settings format in both directions: how keys and values become a file, how
 * texts become typed values again, and how bad input is reported. Some tests use SettingsXML as a
 * normal settings object and look at the file after it is destroyed; others call the static read,
 * write and conversion functions directly on buffers and strings. Settings objects in one process
 * share their contents, so tests that must see the file itself read its bytes or open a copy. The
 * reader's last error text is kept per thread, and a successful read clears it.
 */
#include "services/settings/SettingsXML.h"

#include "services/settings/AdobeTypes.h"

#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QRect>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <thread>

using Nurvo::AdobeEnumerated;
using Nurvo::AdobeUntF;
using Nurvo::SettingsXML;

namespace {

QString presetPath(const char* name) { return Nurvo::Test::TestEnvironment::root() + QLatin1Char('/') + QLatin1String(name); }

// Returns void because ASSERT_TRUE needs that. A failed open leaves just this helper, so the
// calling test records the failure but still runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file; comparing with
// non-empty expected bytes fails in both cases.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// hasLocalData() is asked first because localData() would create an entry for a thread that has
// none. A thread without an entry gives a null string, which the tests treat as no error.
QString lastXmlError()
{
    return Nurvo::_XML_LastTextError_.hasLocalData() ? Nurvo::_XML_LastTextError_.localData() : QString();
}

// The array reference of size 5 takes four characters plus the terminator, so a literal of another
// length does not compile. The first character lands in the highest byte: Ornt gives 0x4F726E74.
// Going through quint8 keeps characters above 0x7F from spreading their sign bit over the other
// bytes.
constexpr quint32 fourCC(const char (&s)[5])
{
    return (quint32(quint8(s[0])) << 24) | (quint32(quint8(s[1])) << 16) | (quint32(quint8(s[2])) << 8) | quint8(s[3]);
}

// A value serialised the way the format's "@Variant(" texts carry it (Qt 4.0 streams).
QString variantText(const QVariant& v)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // Set before the first write, because the stream version decides how a variant is laid out;
    // the default would follow the Qt version in use.
    s.setVersion(QDataStream::Qt_4_0);
    s << v;
    return QStringLiteral("@Variant(") + QString::fromLatin1(bytes.toBase64()) + QLatin1Char(')');
}

// Wraps bytes that are already in stream form, so tests can pass streams that no QVariant would
// produce, such as one whose count exceeds its data.
QString rawVariantText(const QByteArray& streamBytes)
{
    return QStringLiteral("@Variant(") + QString::fromLatin1(streamBytes.toBase64()) + QLatin1Char(')');
}

// Stricter than comparing variants directly: the types must match first, so an int 3 and a double
// 3.0 differ. For doubles, two NaNs count as equal although == says otherwise, and 0.0 differs
// from -0.0 although == says they match. The two Adobe types are unpacked and compared with their
// own operators.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.userType() != b.userType())
        return false;
    if (a.userType() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    if (a.userType() == qMetaTypeId<AdobeEnumerated>())
        return a.value<AdobeEnumerated>() == b.value<AdobeEnumerated>();
    if (a.userType() == qMetaTypeId<AdobeUntF>())
        return a.value<AdobeUntF>() == b.value<AdobeUntF>();
    return a == b;
}

} // namespace

TEST(SettingsXML, FileLayoutGroupsKeysByPath)
{
    const QString path = presetPath("layout.presets");
    {
        // The inner scope destroys the settings object, which writes pending changes, before the
        // file is read below.
        SettingsXML s(path);
        s.setValue(QStringLiteral("B/z"), true);
        s.setValue(QStringLiteral("A/y"), QStringLiteral("two"));
        s.setValue(QStringLiteral("A/x"), 1);
        s.setValue(QStringLiteral("top"), QStringLiteral("@home"));
    }
    // Output follows the sorted keys, not the order of the calls: B/z was set first but group A
    // comes first, with x before y. The part before the slash becomes a group, the last part an
    // attribute name. A leading @ marks a typed value, so the plain string @home is written as
    // @@home.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<Nurvo>\n"
                                "    <group name=\"A\">\n"
                                "        <item x=\"1\"/>\n"
                                "        <item y=\"two\"/>\n"
                                "    </group>\n"
                                "    <group name=\"B\">\n"
                                "        <item z=\"true\"/>\n"
                                "    </group>\n"
                                "    <item top=\"@@home\"/>\n"
                                "</Nurvo>\n";
    EXPECT_EQ(readFile(path), expected);
}

TEST(SettingsXML, ArraysAreWrittenAsGroupsWithASizeItem)
{
    const QString path = presetPath("array.presets");
    {
        SettingsXML s(path);
        s.beginGroup(QStringLiteral("LevelsPreset"));
        s.beginWriteArray(QStringLiteral("presets"), 2);
        for (int i = 0; i < 2; ++i) {
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("Name"), QStringLiteral("P%1").arg(i));
        }
        s.endArray();
        s.endGroup();
    }
    // Array elements are numbered from 1 in the file, so setArrayIndex(0) fills group 1 and
    // setArrayIndex(1) fills group 2. The size item comes last because its key sorts after the
    // digits.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<Nurvo>\n"
                                "    <group name=\"LevelsPreset\">\n"
                                "        <group name=\"presets\">\n"
                                "            <group name=\"1\">\n"
                                "                <item Name=\"P0\"/>\n"
                                "            </group>\n"
                                "            <group name=\"2\">\n"
                                "                <item Name=\"P1\"/>\n"
                                "            </group>\n"
                                "            <item size=\"2\"/>\n"
                                "        </group>\n"
                                "    </group>\n"
                                "</Nurvo>\n";
    EXPECT_EQ(readFile(path), expected);

    SettingsXML back(path);
    back.beginGroup(QStringLiteral("LevelsPreset"));
    // The count comes from the size item. ASSERT stops the test here if it is wrong, since the
    // element read below would then mean nothing.
    ASSERT_EQ(back.beginReadArray(QStringLiteral("presets")), 2);
    back.setArrayIndex(1);
    EXPECT_EQ(back.value(QStringLiteral("Name")).toString(), QStringLiteral("P1"));
}

TEST(SettingsXML, TypedValuesRoundTripThroughAFile)
{
    Nurvo::registerAdobeTypes();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QVariantMap nested;
    nested.insert(QStringLiteral("a"), 1);
    nested.insert(QStringLiteral("b"), QVariantList{QStringLiteral("x"), 2.5, true});
    struct Case
    {
        const char* name;
        QVariant written;
        QVariant read; // invalid = same as written
    };
    // Plain integers carry no type in the file, so they come back in a type chosen by their value:
    // 17u returns as int, while 4000000000u exceeds the int maximum of 2147483647 and returns as
    // qlonglong. The value 18000000000000000000 is too large for qlonglong and has to stay
    // qulonglong. A key sequence is stored as its text and returns as a string.
    const Case cases[] = {
        {"invalid", QVariant(), QVariant()},
        {"true", true, {}},
        {"false", false, {}},
        {"int", -123456, {}},
        {"uint", 4000000000u, QVariant(qlonglong(4000000000LL))},
        {"small uint", 17u, QVariant(17)},
        {"int64", qlonglong(-9000000000000000000LL), {}},
        {"uint64", qulonglong(18000000000000000000ULL), {}},
        {"string", QStringLiteral("Levels 1"), {}},
        {"empty string", QString(), QString()},
        {"at start", QStringLiteral("@home"), {}},
        {"at inside", QStringLiteral("a@b"), {}},
        {"tag lookalike", QStringLiteral("@Rect(1 2 3 4)"), {}},
        {"markup", QStringLiteral("<a href=\"x\">&amp;</a> 'q'"), {}},
        {"line breaks and tabs", QStringLiteral("one\ntwo\r\n\tthree"), {}},
        {"control characters", QStringLiteral("bell\x07 and \x01"), {}},
        {"non-latin", QStringLiteral("日本語 Русский"), {}},
        {"key sequence", QVariant::fromValue(QKeySequence(QStringLiteral("Ctrl+Z"))), QStringLiteral("Ctrl+Z")},
        {"half", 0.5, {}},
        {"one", 1.0, {}},
        {"three", 3.0, {}},
        {"two point two six", 2.26, {}},
        {"small", 0.04, {}},
        {"sum", 0.1 + 0.2, {}},
        {"pi", M_PI, {}},
        {"tiny", 1e-300, {}},
        {"huge", 1.7976931348623157e308, {}},
        {"denormal", 4.9e-324, {}},
        {"negative zero", -0.0, {}},
        {"nan", nan, {}},
        {"infinity", -inf, {}},
        {"float", 1.25f, {}},
        {"rect", QRect(1, 2, 30, 40), {}},
        {"size", QSize(640, 480), {}},
        {"point", QPoint(-5, 7), {}},
        {"enum", QVariant::fromValue(AdobeEnumerated(fourCC("Ornt"), fourCC("Hrzn"))), {}},
        {"short enum key", QVariant::fromValue(AdobeEnumerated(0x41420000u, fourCC("Blck"))), {}},
        {"unit float", QVariant::fromValue(AdobeUntF(fourCC("#Pxl"), 12.345)), {}},
        {"byte array", QByteArray("\0\1\2binary\xff", 10), {}},
        {"string list", QStringList{QStringLiteral("a"), QString(), QStringLiteral("c d")}, {}},
        {"list and map", nested, {}},
        {"colour", QColor(10, 20, 30, 40), {}},
    };

    const QString path = presetPath("typed.presets");
    {
        SettingsXML s(path);
        // Drops keys that an earlier run may have left in the same file, so the values found later
        // are those written here.
        s.clear();
        // The last key part becomes an XML attribute name, which cannot hold a space, so short
        // enum key is stored as Values/short_enum_key. The loop that reads back builds its keys
        // the same way.
        for (const Case& c : cases)
            s.setValue(QStringLiteral("Values/") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')),
                       c.written);
    }
    // Settings objects of one process share what they read and wrote; a copy of the file makes
    // the values come from the file itself.
    const QString copy = presetPath("typed-copy.presets");
    // QFile::copy() refuses to overwrite an existing file, so a copy from an earlier run has to go
    // first.
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    SettingsXML back(copy);
    ASSERT_EQ(back.status(), QSettings::NoError);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("Values/") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        ASSERT_TRUE(back.contains(key));
        // read is used when it is valid, or when the written value was itself invalid; otherwise
        // the written value is expected back. So 17u is compared with int 17, and a QRect, whose
        // read is left empty, with itself.
        const QVariant expected = c.read.isValid() || !c.written.isValid() ? c.read : c.written;
        const QVariant got = back.value(key);
        EXPECT_TRUE(sameValue(got, expected)) << "got " << got.typeName() << " "
                                               << got.toString().toStdString();
    }
    // The key sequence comes back as its text, which converts to the same sequence.
    EXPECT_EQ(back.value(QStringLiteral("Values/key_sequence")).value<QKeySequence>(), QKeySequence(Qt::CTRL + Qt::Key_Z));
}

TEST(SettingsXML, DoublesKeepFullPrecision)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Always with a ".", so the text reads back as a double and not as an integer.
    const Case cases[] = {{0.5, "0.5"}, {1.0, "1.0"}, {3, "3.0"}, {2.26, "2.26"}, {0.04, "0.04"}, {-1.5, "-1.5"}};
    // Both directions are checked on the exact text: 3 is stored as 3.0, because the text 3 alone
    // would read back as an int and the value would change its type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SettingsXML::VariantToString(c.value), QLatin1String(c.text));
        const QVariant back = SettingsXML::StringToVariant(QLatin1String(c.text));
        EXPECT_EQ(back.userType(), QMetaType::Double);
        EXPECT_EQ(back.toDouble(), c.value);
    }
    // The fixed seed produces the same 2000 bit patterns in each run, so a failure can be
    // repeated.
    std::mt19937_64 random(42);
    for (int i = 0; i < 2000; ++i) {
        double d;
        const quint64 bits = random();
        // Random bits are taken as a double, which spreads the samples over the whole exponent
        // range instead of clustering them in one interval. Patterns that mean infinity or NaN are
        // skipped, as NaN would fail the equality check; the typed round trip covers both.
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        const QVariant back = SettingsXML::StringToVariant(SettingsXML::VariantToString(d));
        ASSERT_EQ(back.userType(), QMetaType::Double);
        ASSERT_EQ(back.toDouble(), d) << SettingsXML::VariantToString(d).toStdString();
    }
}

TEST(SettingsXML, ValueTextsReadByShape)
{
    struct Case
    {
        const char* text;
        QVariant value;
    };
    // A tag is taken when its contents fit its shape; otherwise the whole text stays a string, as
    // with the three numbers in @Rect(1 2 30) or the doubled space in the next case. Parts that
    // are present but not numeric count as 0, so a b 3 4 gives QRect(0, 0, 3, 4). Enum keys are
    // padded with zero bytes or cut to four: A becomes 0x41000000 and Longer becomes Long. A
    // doubled @ loses one sign and is not looked at as a tag again.
    const Case cases[] = {
        {"@Invalid()", QVariant()},
        {"@Rect(1 2 30 40)", QRect(1, 2, 30, 40)},
        {"@Rect(1 2 30)", QStringLiteral("@Rect(1 2 30)")},
        {"@Rect(1  2 30 40)", QStringLiteral("@Rect(1  2 30 40)")},
        {"@Rect(a b 3 4)", QRect(0, 0, 3, 4)},
        {"@Size(3 4)", QSize(3, 4)},
        {"@Point(-1 2)", QPoint(-1, 2)},
        {"@Point(1 2 3)", QStringLiteral("@Point(1 2 3)")},
        {"@Enum(Ornt Hrzn)", QVariant::fromValue(AdobeEnumerated(fourCC("Ornt"), fourCC("Hrzn")))},
        {"@Enum(A Longer)", QVariant::fromValue(AdobeEnumerated(0x41000000u, fourCC("Long")))},
        {"@UntF(#Ang 45.5)", QVariant::fromValue(AdobeUntF(fourCC("#Ang"), 45.5))},
        {"@Variant(!!!)", QStringLiteral("@Variant(!!!)")},
        {"@Unknown(1)", QStringLiteral("@Unknown(1)")},
        {"@@x", QStringLiteral("@x")},
        {"@@Rect(1 2 3 4)", QStringLiteral("@Rect(1 2 3 4)")},
        {"true", true},
        {"false", false},
        {"True", QStringLiteral("True")},
        {"12", 12},
        {"-7", -7},
        {"12345678901", qlonglong(12345678901LL)},
        {"123456789012345678901234567890", QStringLiteral("123456789012345678901234567890")},
        {"1.5", 1.5},
        {"-0.25", -0.25},
        {"1.", QStringLiteral("1.")},
        {".5", QStringLiteral(".5")},
        {"1.2.3", QStringLiteral("1.2.3")},
        {"-", QStringLiteral("-")},
        {"12 3", QStringLiteral("12 3")},
        {"", QString()},
    };
    // Digits become an int when they fit, a 64-bit integer when they do not, as with 12345678901,
    // and stay text when that is too small as well, as with the 30-digit case. sameValue() also
    // compares types, so 12 read as a double would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QVariant got = SettingsXML::StringToVariant(QLatin1String(c.text));
        EXPECT_TRUE(sameValue(got, c.value)) << "got " << (got.isValid() ? got.typeName() : "invalid") << " "
                                             << got.toString().toStdString();
    }
}

TEST(SettingsXML, KeyTextIsTheFourBytesUpToAZero)
{
    // Bytes are read from the highest down and the first zero ends the text: 0x41420000 gives AB,
    // and 0x41004300 gives just A because the 0x43 lies behind a zero. Short keys are therefore
    // written without padding, as in @Enum(AB Blck).
    EXPECT_EQ(Nurvo::keyToStr(fourCC("Ornt")), QStringLiteral("Ornt"));
    EXPECT_EQ(Nurvo::keyToStr(0x41420000u), QStringLiteral("AB"));
    EXPECT_EQ(Nurvo::keyToStr(0x41004300u), QStringLiteral("A"));
    EXPECT_EQ(Nurvo::keyToStr(0), QString());
    EXPECT_EQ(SettingsXML::VariantToString(QVariant::fromValue(AdobeEnumerated(0x41420000u, fourCC("Blck")))),
              QStringLiteral("@Enum(AB Blck)"));
}

TEST(SettingsXML, TypeOfStringClassifiesPlainTexts)
{
    struct Case
    {
        const char* text;
        QMetaType::Type type;
    };
    // Classification goes by the whole text: one leading minus is accepted but --1 is not, a dot
    // needs digits after it, and exponent notation such as 1e5 counts as a string. A true or false
    // must be complete, so tru is a string.
    const Case cases[] = {{"true", QMetaType::Bool},    {"false", QMetaType::Bool},    {"tru", QMetaType::QString},
                          {"42", QMetaType::Int},       {"-42", QMetaType::Int},       {"4.2", QMetaType::Double},
                          {"-4.2", QMetaType::Double},  {"4.", QMetaType::QString},    {"4/2", QMetaType::QString},
                          {"", QMetaType::QString},     {"--1", QMetaType::QString},   {"1e5", QMetaType::QString}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Nurvo::typeOfString(QLatin1String(c.text)), c.type);
    }
}

TEST(SettingsXML, ReaderAcceptsArraysAndForeignElements)
{
    // Covers what the reader tolerates. The root element may have any name, and wrapper adds
    // nothing to the path, so its item ends up as G/w. An item gives its first attribute and the
    // rest is dropped. In an aitem, idx supplies the path number and the other attribute the key,
    // hence G/arr/1/k. Of two items with the same key the later one wins.
    QByteArray xml = "<?xml version=\"1.0\"?>\n"
                     "<Anything>\n"
                     "  <group name=\"G\">\n"
                     "    <array name=\"arr\" size=\"2\">\n"
                     "      <aitem idx=\"1\" k=\"10\"/>\n"
                     "      <aitem idx=\"2\" k=\"true\"/>\n"
                     "    </array>\n"
                     "    <wrapper><item w=\"1.5\" ignored=\"x\"/></wrapper>\n"
                     "    text between elements\n"
                     "  </group>\n"
                     "  <item root=\"r\"/>\n"
                     "  <item root=\"replaced\"/>\n"
                     "</Anything>\n";
    // The buffer works on xml through a pointer, so xml has to outlive it.
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    ASSERT_TRUE(SettingsXML::ReadXmlFile(buffer, map)) << lastXmlError().toStdString();
    EXPECT_TRUE(lastXmlError().isEmpty());
    QSettings::SettingsMap expected;
    expected.insert(QStringLiteral("G/arr/1/k"), 10);
    expected.insert(QStringLiteral("G/arr/2/k"), true);
    expected.insert(QStringLiteral("G/w"), 1.5);
    expected.insert(QStringLiteral("root"), QStringLiteral("replaced"));
    EXPECT_EQ(map, expected);
}

TEST(SettingsXML, MalformedFilesFailWithTheirErrorText)
{
    struct Case
    {
        const char* name;
        const char* xml;
        const char* error; // regular expression for the last error text
        QStringList keysBeforeError;
    };
    // The number in brackets tells the kind of failure: 2 for elements that break the format's own
    // rules, 3 for XML that is not well formed, 4 for a document that ends too early. An array
    // announces how many items follow. With size 2 and one aitem, one is still owed, so starting
    // array b fails; with size 1, the second aitem is one too many. An aitem takes idx and one
    // value, so a third attribute is refused.
    const Case cases[] = {
        {"item without attributes", "<Nurvo>\n<item a=\"1\"/>\n<item/>\n</Nurvo>",
         R"(^Error\[2\]: Expectied Attributes \(L: 3, C: \d+\)$)", {"a"}},
        {"group without name", "<Nurvo>\n  <group other=\"x\">\n  </group>\n</Nurvo>",
         R"(^Error\[2\]: Expectied Group Name \(L: 2, C: \d+\)$)", {}},
        {"group with empty name", "<Nurvo><group name=\"\"/></Nurvo>",
         R"(^Error\[2\]: Expectied Group Name \(L: 1, C: \d+\)$)", {}},
        {"array without name", "<Nurvo><array size=\"2\"/></Nurvo>", R"(^Error\[2\]: Expectied Array Name )", {}},
        {"array of size 0", "<Nurvo><array name=\"a\" size=\"0\"/></Nurvo>", R"(^Error\[2\]: Invalid Array Size )", {}},
        {"second array while items are announced",
         "<Nurvo><array name=\"a\" size=\"2\"><aitem idx=\"1\" k=\"1\"/></array>"
         "<array name=\"b\" size=\"1\"/></Nurvo>",
         R"(^Error\[2\]: Invalid Array Size )", {"a/1/k"}},
        {"array item beyond the announced count",
         "<Nurvo><array name=\"a\" size=\"1\"><aitem idx=\"1\" k=\"1\"/><aitem idx=\"2\" k=\"2\"/></array></Nurvo>",
         R"(^Error\[2\]: Invalid Array item )", {"a/1/k"}},
        {"array item with three attributes",
         "<Nurvo><array name=\"a\" size=\"1\"><aitem idx=\"1\" k=\"1\" j=\"2\"/></array></Nurvo>",
         R"(^Error\[2\]: Invalid Array item )", {}},
        {"not well formed", "<Nurvo><group name=\"a\"></Nurvo>", R"(^Error\[3\]: .+ \(L: 1, C: \d+\)$)", {}},
        {"truncated", "<Nurvo><item a=\"1\"/>", R"(^Error\[4\]: )", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes(c.xml);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QSettings::SettingsMap map;
        EXPECT_FALSE(SettingsXML::ReadXmlFile(buffer, map));
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.error)).match(lastXmlError()).hasMatch())
            << lastXmlError().toStdString();
        // Entries read before the error stay in the map. Callers must go by the return value,
        // because a filled map does not mean that the file was read completely.
        EXPECT_EQ(map.keys(), c.keysBeforeError);
    }
}

TEST(SettingsXML, AMalformedFileGivesAFormatError)
{
    const QString path = presetPath("broken.presets");
    writeFile(path, "<Nurvo>\n<group other=\"x\">\n</group>\n</Nurvo>\n");
    SettingsXML s(path);
    // The file is read when the object is constructed, so the error shows in status() before a
    // value is requested.
    EXPECT_EQ(s.status(), QSettings::FormatError);
    EXPECT_EQ(lastXmlError(), QStringLiteral("Error[2]: Expectied Group Name (L: 2, C: 17)"));
}

TEST(SettingsXML, AMissingFileIsAnEmptyStore)
{
    // A file that does not exist counts as a store without keys, not as an error, so status()
    // cannot tell a first start from an emptied store.
    SettingsXML s(presetPath("missing/none.presets"));
    EXPECT_EQ(s.status(), QSettings::NoError);
    EXPECT_TRUE(s.allKeys().isEmpty());
}

TEST(SettingsXML, LastErrorTextIsKeptPerThread)
{
    QByteArray bad("<Nurvo><item/></Nurvo>");
    QBuffer buffer(&bad);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    ASSERT_FALSE(SettingsXML::ReadXmlFile(buffer, map));
    ASSERT_FALSE(lastXmlError().isEmpty());

    // Starts with a non-empty text, so an empty result later proves that the thread ran and found
    // no error of its own.
    QString seenByOtherThread = QStringLiteral("unset");
    std::thread other([&] {
        // Read before the thread parses anything: the main thread already holds an error text at
        // this point, and it must not be visible here.
        seenByOtherThread = lastXmlError();
        QByteArray good("<Nurvo><item a=\"1\"/></Nurvo>");
        QBuffer b(&good);
        b.open(QIODevice::ReadOnly);
        QSettings::SettingsMap m;
        SettingsXML::ReadXmlFile(b, m);
    });
    // The lambda writes seenByOtherThread by reference, so it may be read only after the join.
    other.join();
    EXPECT_TRUE(seenByOtherThread.isEmpty());
    EXPECT_FALSE(lastXmlError().isEmpty()); // the other thread's good read cleared only its own

    QByteArray good("<Nurvo/>");
    QBuffer goodBuffer(&good);
    goodBuffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(SettingsXML::ReadXmlFile(goodBuffer, map));
    EXPECT_TRUE(lastXmlError().isEmpty());
}

TEST(SettingsXML, AnEmptyStoreWritesAnEmptyDocument)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SettingsXML::WriteXmlFile(buffer, QSettings::SettingsMap()));
    // A store without keys still produces a root element, which keeps the file well-formed XML
    // that can be read again.
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Nurvo/>\n"));

    // Removing every preset must reach the file: otherwise they come back on the next read.
    const QString path = presetPath("emptied.presets");
    {
        SettingsXML s(path);
        s.beginGroup(QStringLiteral("LevelsPreset"));
        s.setValue(QStringLiteral("presets/1/Name"), QStringLiteral("Mine"));
        s.setValue(QStringLiteral("presets/size"), 1);
        s.endGroup();
    }
    {
        SettingsXML s(path);
        ASSERT_EQ(s.allKeys().size(), 2);
        s.beginGroup(QStringLiteral("LevelsPreset"));
        // An empty key removes everything in the current group, here both keys below LevelsPreset,
        // which leaves the store with no keys at all.
        s.remove(QString());
        s.endGroup();
    }
    const QString copy = presetPath("emptied-copy.presets");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    SettingsXML back(copy);
    EXPECT_EQ(back.status(), QSettings::NoError);
    EXPECT_TRUE(back.allKeys().isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Nurvo/>\n"));
}

TEST(SettingsXML, KeysThatAreNotXmlNamesDoNotDestroyTheFile)
{
    const QString path = presetPath("names.presets");
    {
        SettingsXML s(path);
        s.setValue(QStringLiteral("Good/key"), 1);
    }
    const QByteArray before = readFile(path);
    // Each of these would have to become an attribute name and cannot: one contains a space, one
    // starts with a digit, xmlns is reserved for namespaces, a:b uses a prefix that is not
    // declared, and the last contains markup characters.
    const char* badNames[] = {"two words", "1st", "xmlns", "a:b", "<tag>"};
    for (const char* bad : badNames) {
        SCOPED_TRACE(bad);
        {
            SettingsXML s(path);
            s.setValue(QStringLiteral("Good/") + QLatin1String(bad), 2);
            // Writes while the object still exists, so that the failure can be read from status();
            // the destructor's write would leave nothing to ask.
            s.sync();
            EXPECT_NE(s.status(), QSettings::NoError);
        }
        // Compared byte for byte: a refused key must leave the earlier file as it was, not cut
        // short or partly rewritten.
        EXPECT_EQ(readFile(path), before);
    }
    // Parsed straight from the bytes instead of through another SettingsXML, which could show keys
    // held in memory rather than those in the file.
    QByteArray bytes = readFile(path);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    ASSERT_TRUE(SettingsXML::ReadXmlFile(buffer, map));
    EXPECT_EQ(map.keys(), QStringList{QStringLiteral("Good/key")});
}

TEST(SettingsXML, SerialisedValuesAcceptOnlyPlainTypes)
{
    // Texts that would construct other objects, or allocate far beyond their size, read as
    // the text itself.
    QByteArray hugeList;
    {
        QDataStream s(&hugeList, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_0);
        s << quint32(11) << quint32(0xFFFFFFF0u); // a string list announcing 4 billion strings
    }
    QByteArray deepList;
    {
        QDataStream s(&deepList, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_0);
        // Each level adds a type code and a count of one, 8 bytes, so 100 levels and the innermost
        // int take just 808 bytes. The stream is complete and its counts are true; what gets it
        // refused is the depth, since the shallow map and list of the round-trip test are
        // accepted.
        for (int i = 0; i < 100; ++i)
            s << quint32(9) << quint32(1); // a list holding a list holding ...
        s << quint32(2) << qint32(1);
    }
    // The third text hides a URL inside a list next to an ordinary int: one element that is not
    // allowed turns the whole text back, not just that element.
    const QString texts[] = {
        variantText(QUrl(QStringLiteral("https://example.org/"))),
        variantText(QImage(8, 8, QImage::Format_ARGB32)),
        variantText(QVariantList{1, QUrl(QStringLiteral("file:///etc/passwd"))}),
        variantText(QDateTime::currentDateTime()),
        rawVariantText(hugeList),
        rawVariantText(deepList),
        rawVariantText(QByteArray("\0\0\0\x0c\x7f\xff\xff\xff", 8)), // a byte array longer than the data
        rawVariantText(QByteArray("\0\0\0\x43\x09", 5)), // a colour with an unknown spec
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        const QVariant v = SettingsXML::StringToVariant(text);
        // A refused text comes back complete, including its @Variant( prefix, so the caller gets a
        // string and not an invalid value.
        EXPECT_EQ(v.userType(), QMetaType::QString);
        EXPECT_EQ(v.toString(), text);
    }
}
