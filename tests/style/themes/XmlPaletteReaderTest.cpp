/*
 * Checks the rules by which palette files are read, first in the reader alone and then through a
 * style. The reader tests build small documents in memory, read them over known defaults and
 * compare the outcome with those defaults plus the changes a case lists. The style tests write
 * files into a temporary folder and point a NurvoStyle at it through its ResourcePath property.
 * That property has to be set before the first palette is requested, since a style keeps what it
 * has loaded.
 */
#include "style/themes/XmlPaletteReader.h"

#include "style/skinned/NurvoStyle.h"
#include "style/themes/ExtendedPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <utility>
#include <vector>

using Nurvo::Style::ExtendedPalette;
using Nurvo::Style::NurvoStyle;
using Nurvo::Style::XmlPaletteReader;
namespace Skin = Nurvo::Style::Skin;

namespace {

// The ids run from 0 to 67 without gaps, so the comparison can cast a plain counter to an id.
constexpr int kColorIds = 68;

// The elements go in as they are, without escaping. The document type can be replaced, which is
// how the foreign documents below are made.
QByteArray document(const QByteArray& colors, const QByteArray& doctype = "<!DOCTYPE palette>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "\n<palette version=\"1.0\">\n" + colors
        + "</palette>\n";
}

// The bytes up to `marker`: a file that ends in the middle of an element after complete ones.
QByteArray cutBefore(const QByteArray& bytes, const char* marker) { return bytes.left(bytes.indexOf(marker)); }

// Both files of a theme as the reader sees them: an open device over the bytes.
template <class Read>
auto readBytes(QByteArray bytes, Read read)
{
    // The buffer works directly on the parameter, which is why the bytes are taken by value: they
    // live until the reader is done, and the palette is returned as a value of its own.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    XmlPaletteReader reader(&buffer);
    return read(reader);
}

ExtendedPalette readExtended(const QByteArray& bytes, const ExtendedPalette& defaults)
{
    return readBytes(bytes, [&](XmlPaletteReader& reader) { return reader.readExtPalette(defaults); });
}

QPalette readStandard(const QByteArray& bytes, const QPalette& defaults)
{
    return readBytes(bytes, [&](XmlPaletteReader& reader) { return reader.readStdPalette(defaults); });
}

// Every id compared, absent ones through a fallback no theme uses.
void expectSameColors(const ExtendedPalette& actual, const ExtendedPalette& expected)
{
    const QColor absent(1, 2, 3, 4);
    for (int id = 0; id < kColorIds; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(actual.getColor(Skin::ColorId(id), absent), expected.getColor(Skin::ColorId(id), absent));
    }
}

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
// Only these 19 roles are given defaults and compared; a change to another role of QPalette would
// go unnoticed here.
constexpr QPalette::ColorRole kRoles[] = {
    QPalette::WindowText, QPalette::Button,      QPalette::Light,           QPalette::Midlight, QPalette::Dark,
    QPalette::Mid,        QPalette::Text,        QPalette::BrightText,      QPalette::ButtonText, QPalette::Base,
    QPalette::Window,     QPalette::Shadow,      QPalette::Highlight,       QPalette::HighlightedText,
    QPalette::Link,       QPalette::LinkVisited, QPalette::AlternateBase,   QPalette::ToolTipBase,
    QPalette::ToolTipText,
};

void expectSameBrushes(const QPalette& actual, const QPalette& expected)
{
    for (QPalette::ColorGroup group : kGroups) {
        for (QPalette::ColorRole role : kRoles) {
            SCOPED_TRACE(testing::Message() << "group " << group << " role " << role);
            EXPECT_EQ(actual.brush(group, role), expected.brush(group, role));
        }
    }
}

// Defaults that no case's file writes, so every change made by a file shows.
ExtendedPalette extendedDefaults()
{
    ExtendedPalette defaults;
    defaults.setColor(Skin::Layers1, qRgba(11, 22, 33, 44));
    // The first two cases write this id, so they also show that an entry in the file replaces a
    // default.
    defaults.setColor(Skin::OverlayEdge, qRgba(9, 9, 9, 255));
    return defaults;
}

QPalette standardDefaults()
{
    QPalette defaults;
    int n = 0;
    // The counter runs from 0 to 56, one number for each pair of group and role, so no two
    // defaults are alike and a colour stored under the wrong pair shows. Inactive Button, for
    // instance, is number 20 and gets 20, 235, 10.
    for (QPalette::ColorGroup group : kGroups)
        for (QPalette::ColorRole role : kRoles)
            defaults.setColor(group, role, QColor(n, 255 - n, n / 2)), ++n;
    return defaults;
}

using ExtendedEntries = std::vector<std::pair<Skin::ColorId, QRgb>>;

ExtendedPalette withEntries(const ExtendedEntries& entries)
{
    // Starts from the same defaults the reader is given, so an empty list of entries means that
    // the file must change nothing.
    ExtendedPalette palette = extendedDefaults();
    for (const auto& entry : entries)
        palette.setColor(entry.first, entry.second);
    return palette;
}

// Two elements, so that a cut inside the second leaves a complete ChartGrid in front of it. The
// case expects that one to be dropped as well: a broken file counts as a whole.
const QByteArray kTwoColors = "  <color name=\"ChartGrid\" active=\"187;187;187;255\"/>\n"
                              "  <color name=\"SliderArrow\" active=\"224;225;227;255\"/>\n";

TEST(XmlPaletteReaderTest, ExtendedPaletteRules)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        ExtendedEntries expected; // over extendedDefaults()
    };
    // Two kinds of bad value are kept apart. A wrong number of parts, counted after empty ones are
    // dropped, skips the element: "1;;2;3" has three and is taken. A number out of range does not
    // skip it but stores opaque black, even if only the alpha is wrong.
    const Case cases[] = {
        {"three parts: opaque", document("<color name=\"OverlayEdge\" active=\"255;160;0\"/>"),
         {{Skin::OverlayEdge, qRgba(255, 160, 0, 255)}}},
        {"four parts: with alpha", document("<color name=\"OverlayEdge\" active=\"255;160;0;100\"/>"),
         {{Skin::OverlayEdge, qRgba(255, 160, 0, 100)}}},
        {"two parts: skipped", document("<color name=\"ChartPen\" active=\"255;160\"/>"), {}},
        {"five parts: skipped", document("<color name=\"ChartPen\" active=\"1;2;3;4;5\"/>"), {}},
        {"no active attribute: skipped", document("<color name=\"ChartPen\"/>"), {}},
        {"blanks around the key", document("<color name=\" ToolButtonHighlight \" active=\"1;2;3;4\"/>"),
         {{Skin::ToolButtonHighlight, qRgba(1, 2, 3, 4)}}},
        {"key in lower case: ignored", document("<color name=\"toolbuttonhighlight\" active=\"1;2;3;4\"/>"), {}},
        {"a scoped key is not a key", document("<color name=\"Skin::ChartPen\" active=\"1;2;3;4\"/>"), {}},
        {"the last element of a key wins",
         document("<color name=\"ChartPen\" active=\"1;1;1\"/><color name=\"ChartPen\" active=\"2;2;2;2\"/>"),
         {{Skin::ChartPen, qRgba(2, 2, 2, 2)}}},
        {"None stores nothing", document("<color name=\"None\" active=\"1;2;3\"/>"), {}},
        {"empty parts are skipped", document("<color name=\"ChartPen\" active=\"1;;2;3\"/>"),
         {{Skin::ChartPen, qRgba(1, 2, 3, 255)}}},
        {"a part that is no number counts as 0", document("<color name=\"ChartPen\" active=\"1;x;3\"/>"),
         {{Skin::ChartPen, qRgba(1, 0, 3, 255)}}},
        {"out of range: opaque black", document("<color name=\"ChartPen\" active=\"300;0;0\"/>"),
         {{Skin::ChartPen, qRgba(0, 0, 0, 255)}}},
        {"alpha out of range: opaque black", document("<color name=\"ChartPen\" active=\"1;2;3;-1\"/>"),
         {{Skin::ChartPen, qRgba(0, 0, 0, 255)}}},
        {"elements of other names and at any depth",
         document("<group><color name=\"ChartPen\" active=\"5;6;7\"/></group><colour name=\"Layers2\" active=\"1;1;1\"/>"),
         {{Skin::ChartPen, qRgba(5, 6, 7, 255)}}},
        {"a file without document type", "<palette><color name=\"ChartPen\" active=\"5;6;7\"/></palette>",
         {{Skin::ChartPen, qRgba(5, 6, 7, 255)}}},
        {"a file cut off mid-way keeps the defaults", cutBefore(document(kTwoColors), "SliderArrow"), {}},
        {"not XML at all", "palette", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameColors(readExtended(c.bytes, extendedDefaults()), withEntries(c.expected));
    }
}

TEST(XmlPaletteReaderTest, StandardPaletteRules)
{
    struct Change
    {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor color; // invalid: the brush carries an invalid colour
    };
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::vector<Change> expected; // over standardDefaults()
    };
    const QColor invalid;
    // Takes the colours in the order active, inactive, disabled, the order in which the documents
    // below name the attributes.
    const auto allGroups = [](QPalette::ColorRole role, QColor a, QColor i, QColor d) {
        return std::vector<Change>{{QPalette::Active, role, a}, {QPalette::Inactive, role, i}, {QPalette::Disabled, role, d}};
    };
    // Stricter than the extended palette in one way: the three groups must all be there with at
    // least three parts, or the element is skipped. Looser in another: a fourth part is ignored. A
    // number out of range spoils only its own group, so for Link the inactive and disabled colours
    // are still set.
    const Case cases[] = {
        {"only Window named: only Window changes",
         document("<color name=\"Window\" active=\"1;2;3\" inactive=\"4;5;6\" disabled=\"7;8;9\"/>"),
         allGroups(QPalette::Window, QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9))},
        {"blanks around the key, a fourth part ignored",
         document("<color name=\" Text \" active=\"1;2;3;4\" inactive=\"1;2;3\" disabled=\"1;2;3\"/>"),
         allGroups(QPalette::Text, QColor(1, 2, 3), QColor(1, 2, 3), QColor(1, 2, 3))},
        {"key in lower case: ignored", document("<color name=\"window\" active=\"1;2;3\" inactive=\"1;2;3\" disabled=\"1;2;3\"/>"),
         {}},
        {"an alias of Qt's is not a key",
         document("<color name=\"Background\" active=\"1;2;3\" inactive=\"1;2;3\" disabled=\"1;2;3\"/>"), {}},
        {"the last element of a key wins",
         document("<color name=\"Dark\" active=\"1;1;1\" inactive=\"1;1;1\" disabled=\"1;1;1\"/>"
                  "<color name=\"Dark\" active=\"2;2;2\" inactive=\"2;2;2\" disabled=\"2;2;2\"/>"),
         allGroups(QPalette::Dark, QColor(2, 2, 2), QColor(2, 2, 2), QColor(2, 2, 2))},
        {"empty parts are skipped", document("<color name=\"Mid\" active=\"1;;2;3\" inactive=\"4;5;;6\" disabled=\";7;8;9;\"/>"),
         allGroups(QPalette::Mid, QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9))},
        {"out of range: an invalid brush colour",
         document("<color name=\"Link\" active=\"300;0;0\" inactive=\"1;2;3\" disabled=\"1;2;3\"/>"),
         allGroups(QPalette::Link, invalid, QColor(1, 2, 3), QColor(1, 2, 3))},
        {"a missing group attribute skips the element",
         document("<color name=\"Light\" active=\"1;2;3\" disabled=\"1;2;3\"/>"), {}},
        {"a group with fewer than three parts skips the element",
         document("<color name=\"Light\" active=\"1;2;3\" inactive=\"1;2;3\" disabled=\"1;2\"/>"), {}},
        {"a file without document type",
         "<palette><color name=\"Base\" active=\"5;6;7\" inactive=\"5;6;7\" disabled=\"5;6;7\"/></palette>",
         allGroups(QPalette::Base, QColor(5, 6, 7), QColor(5, 6, 7), QColor(5, 6, 7))},
        {"a file cut off mid-way keeps the defaults",
         cutBefore(document("<color name=\"Base\" active=\"5;6;7\" inactive=\"5;6;7\" disabled=\"5;6;7\"/>\n"
                            "<color name=\"Text\" active=\"5;6;7\" inactive=\"5;6;7\" disabled=\"5;6;7\"/>"),
                   "Text"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPalette expected = standardDefaults();
        // Goes through a brush because an invalid colour is expected to arrive in the palette as
        // the colour of a solid brush.
        for (const Change& change : c.expected)
            expected.setBrush(change.group, change.role, QBrush(change.color));
        expectSameBrushes(readStandard(c.bytes, standardDefaults()), expected);
    }
}

TEST(XmlPaletteReaderTest, ForeignDocumentTypeThrowsFromBothReaders)
{
    // The colour element is well formed, so the document type alone causes the exception. A file
    // with no document type is accepted, and one that is cut off gives the defaults without
    // throwing.
    const QByteArray bytes = document("<color name=\"ChartPen\" active=\"1;2;3\"/>", "<!DOCTYPE settings>");
    // Generic because the two calls pass closures of different types. An exception of another type
    // is not caught here and fails the test through the test framework.
    const auto expectThrow = [](auto read) {
        try {
            read();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Type of document is not a palette");
        }
    };
    expectThrow([&] { readExtended(bytes, ExtendedPalette()); });
    expectThrow([&] { readStandard(bytes, QPalette()); });
}

// The style's side of a broken theme: application palette, no named colours, and the files
// read once per style object.
class StylePaletteFiles : public testing::Test
{
protected:
    void writeTheme(const QByteArray& standard, const QByteArray& extended)
    {
        for (const auto& file : {std::make_pair("Standard.palette", standard), std::make_pair("Extended.palette", extended)}) {
            // Opening for writing empties an existing file, so a second call replaces the theme.
            // The file is closed at the end of each round, so its bytes are on disk before a style
            // reads them.
            QFile out(folder.filePath(QLatin1String(file.first)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.second);
        }
    }

    // The framework builds a new fixture for each test, so each starts with an empty folder, which
    // is removed with its files afterwards.
    QTemporaryDir folder;
};

TEST_F(StylePaletteFiles, BrokenOrMissingFilesLeaveTheApplicationPalette)
{
    // Distinct colours for each group and role, so falling back to the application's palette
    // cannot be mistaken for Qt's default palette.
    QPalette application = standardDefaults();
    QApplication::setPalette(application);
    // Holds a standard and an extended key at once, so the same bytes can serve as both files.
    const QByteArray foreign = document("<color name=\"Window\" active=\"1;2;3\" inactive=\"1;2;3\" disabled=\"1;2;3\"/>"
                                        "<color name=\"ChartPen\" active=\"1;2;3\"/>",
                                        "<!DOCTYPE settings>");
    struct Case
    {
        const char* what;
        bool write;
        QByteArray bytes;
    };
    // The cut case first corrects the document type in a copy, so that only the missing end is
    // wrong. The Window element before the cut is complete and must still have no effect.
    const Case cases[] = {
        {"foreign document type", true, foreign},
        {"cut off", true, cutBefore(QByteArray(foreign).replace("settings", "palette"), "ChartPen")},
        {"missing", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The files of the case before are still there, and the "missing" case would read them.
        QFile::remove(folder.filePath("Standard.palette"));
        QFile::remove(folder.filePath("Extended.palette"));
        if (c.write)
            writeTheme(c.bytes, c.bytes);
        // A new style for each case, because a style that has loaded its palettes would not look
        // at the files again.
        NurvoStyle style;
        style.setProperty("ResourcePath", folder.path() + QLatin1Char('/'));
        // The reader throws on the foreign document type, but here the caller gets the
        // application's palette and no exception.
        expectSameBrushes(style.standardPalette(), application);
        // Files that cannot be used give an empty palette, not a null pointer. Stopping here
        // protects the next line, which dereferences it.
        ASSERT_NE(style.extendedPalette(), nullptr);
        EXPECT_TRUE(style.extendedPalette()->isEmpty());
    }
    // The palette is shared by the whole process, so it is reset for the tests that follow.
    QApplication::setPalette(QPalette());
}

TEST_F(StylePaletteFiles, EachStyleObjectReadsItsFilesOnce)
{
    writeTheme(document("<color name=\"Window\" active=\"1;2;3\" inactive=\"1;2;3\" disabled=\"1;2;3\"/>"),
               document("<color name=\"ChartPen\" active=\"1;2;3\"/>"));
    NurvoStyle style;
    style.setProperty("ResourcePath", folder.path() + QLatin1Char('/'));
    // These first requests make the style load its files. If they failed, the checks for unchanged
    // colours below would prove nothing, so the test stops here.
    ASSERT_EQ(style.standardPalette().color(QPalette::Active, QPalette::Window), QColor(1, 2, 3));
    ASSERT_EQ(style.extendedPalette()->getColor(Skin::ChartPen, Qt::red), QColor(1, 2, 3));

    // Changed files, and the folder pointed elsewhere: the caches keep what they loaded.
    writeTheme(document("<color name=\"Window\" active=\"9;9;9\" inactive=\"9;9;9\" disabled=\"9;9;9\"/>"),
               document("<color name=\"ChartPen\" active=\"9;9;9\"/>"));
    EXPECT_EQ(style.standardPalette().color(QPalette::Active, QPalette::Window), QColor(1, 2, 3));
    // The extended palette is already loaded, so a folder that does not exist makes no difference:
    // the lookup returns neither the red fallback nor the new 9;9;9.
    style.setProperty("ResourcePath", QStringLiteral("/nonexistent/"));
    EXPECT_EQ(style.extendedPalette()->getColor(Skin::ChartPen, Qt::red), QColor(1, 2, 3));

    // A new style object reads the files anew.
    NurvoStyle fresh;
    fresh.setProperty("ResourcePath", folder.path() + QLatin1Char('/'));
    EXPECT_EQ(fresh.standardPalette().color(QPalette::Active, QPalette::Window), QColor(9, 9, 9));
}

} // namespace
