// The recent-colours strip: the order of pushed colours, presses on its swatches, and its
// history written to and read back from an INI store and an XML settings file.
#include "datastorage/color/ColorExchangeSettings.h"
#include "gui/ColorTestSupport.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/RecentColors.h"
#include "services/settings/SettingsXML.h"
#include "services/settings/TSettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Nurvo::DataStorage::ColorExchange;
using Nurvo::Test::rgb;
using Nurvo::GUI::ColorWidget;
using Nurvo::GUI::RecentColors;

namespace {

// Six distinct colours, one more than the strip's five swatches, so pushing them all forces the
// oldest one out.
const ColorExchange red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255), cyan = rgb(0, 255, 255),
                    grey = rgb(128, 128, 128), white = rgb(255, 255, 255);

// One swatch as the test sees it: empty, or its colour with alpha.
QString describe(const ColorWidget* w)
{
    // Emptiness is tested first, so an emptied swatch reads as "-" whatever colour it may still
    // hold.
    if (w->isEmptyColor())
        return QStringLiteral("-");
    ColorExchange v;
    w->GetColor(0, 0, v);
    // HexArgb keeps the alpha in the text; without it, two reds differing just in alpha would
    // compare equal.
    return Nurvo::Test::srgbOf(v).name(QColor::HexArgb);
}

// The strip as text, index 0 being the latest push, so one list comparison checks order, colours,
// alpha and gaps together.
QStringList strip(const RecentColors& r)
{
    QStringList out;
    for (const ColorWidget* w : r.swatchList())
        out << describe(w);
    return out;
}

// Must use the same conversion and format as describe(), since expected and actual swatches are
// compared as strings.
QString name(const ColorExchange& c)
{
    return Nurvo::Test::srgbOf(c).name(QColor::HexArgb);
}

// One step of a case: Push uses the colour and ignores the index, Empty does the reverse.
struct Op
{
    enum Kind { Push, Empty } kind;
    ColorExchange color;
    // Position in the strip when the step runs, not the order of pushing: after cyan, blue, green,
    // red, index 2 is blue.
    int index = 0;
};

TEST(RecentColorsTest, PushedColoursComeFirstAndDuplicatesMoveUp)
{
    const QString none = QStringLiteral("-");
    struct Case
    {
        const char* what;
        std::vector<Op> ops;
        QStringList expected;
        // Length of the history, not the number of filled swatches: an emptied slot inside it
        // still counts. In the shift case [red, green, -, cyan] has length 4, and pushing grey
        // moves red and green into the gap, leaving cyan in place and the length at 4.
        int used;
    } const cases[] = {
        {"one", {{Op::Push, red}}, {name(red), none, none, none, none}, 1},
        {"two", {{Op::Push, red}, {Op::Push, green}}, {name(green), name(red), none, none, none}, 2},
        {"red again moves up", {{Op::Push, red}, {Op::Push, green}, {Op::Push, red}},
         {name(red), name(green), none, none, none}, 2},
        {"the first again changes nothing", {{Op::Push, red}, {Op::Push, red}}, {name(red), none, none, none, none}, 1},
        {"a full strip drops its oldest",
         {{Op::Push, red}, {Op::Push, green}, {Op::Push, blue}, {Op::Push, cyan}, {Op::Push, grey}, {Op::Push, white}},
         {name(white), name(grey), name(cyan), name(blue), name(green)}, 5},
        {"an emptied slot is filled by the shift",
         {{Op::Push, cyan}, {Op::Push, blue}, {Op::Push, green}, {Op::Push, red}, {Op::Empty, {}, 2}, {Op::Push, grey}},
         {name(grey), name(red), name(green), name(cyan), none}, 4},
        {"the colour of an emptied first swatch shows again",
         {{Op::Push, red}, {Op::Push, green}, {Op::Empty, {}, 0}, {Op::Push, green}},
         {name(green), name(red), none, none, none}, 2},
        // The first colour with another alpha: a new entry with its own alpha, the old one second.
        {"alpha alone differs", {{Op::Push, red}, {Op::Push, rgb(255, 0, 0, 128)}},
         {QStringLiteral("#80ff0000"), name(red), none, none, none}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecentColors recent;
        for (const Op& op : c.ops) {
            // New spies for each step, so their counts cover that step alone. They are held by
            // pointer because a QSignalSpy is a QObject and cannot be copied or moved into the
            // vector.
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (ColorWidget* w : recent.swatchList()) {
                spies.push_back(std::make_unique<QSignalSpy>(w, SIGNAL(colorChanged(Nurvo::DataStorage::ColorExchange))));
                spies.push_back(std::make_unique<QSignalSpy>(w, SIGNAL(changed(int))));
            }
            const QStringList before = strip(recent);
            if (op.kind == Op::Push)
                recent.PushColor(op.color);
            else
                recent.swatchList()[op.index]->setEmptyColor();
            if (strip(recent) == before) { // an unchanged strip says nothing
                // In this table the second push of red onto [red] is the step that gets here.
                for (const auto& s : spies)
                    EXPECT_EQ(s->count(), 0);
            }
        }
        EXPECT_EQ(strip(recent), c.expected);
        EXPECT_EQ(recent.usedSwatches(), c.used);
    }
}

TEST(RecentColorsTest, APressReportsTheSwatchColourButNotFromAnEmptySwatch)
{
    RecentColors recent;
    recent.resize(100, 15);
    recent.PushColor(blue);
    recent.PushColor(green);
    // The strip is now [green, -]. The empty swatch is clicked first, so the single signal counted
    // later can come from green alone.
    recent.swatchList()[1]->setEmptyColor();
    QSignalSpy spy(&recent, SIGNAL(ColorSelected(Nurvo::DataStorage::ColorExchange)));
    // The signature text is matched at run time, and a mismatch would leave a spy that counts
    // nothing, making the zero below meaningless.
    ASSERT_TRUE(spy.isValid());
    QTest::mouseClick(recent.swatchList()[1], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(recent.swatchList()[0], Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(name(spy.at(0).at(0).value<ColorExchange>()), name(green));
    // The click includes the release, so the bitmap cursor has to outlast the press.
    EXPECT_EQ(recent.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(recent.cursor().hotSpot(), QPoint(2, 15));
}

// An INI store and an XML settings file, each reopened for reading.
struct Store
{
    const char* kind;
    std::function<std::unique_ptr<Nurvo::ISettings>(const QString& path)> open;
};

// Runs each test body against both stores through ISettings; parameter 0 is the INI store, 1 the
// XML file.
class StoredTest : public ::testing::TestWithParam<int>
{
protected:
    // Each call makes a new settings object on the same path, so a later open() sees what an
    // earlier one stored. Release the previous result first: for INI, assigning a new QSettings
    // destroys the one the old wrapper was given.
    std::unique_ptr<Nurvo::ISettings> open()
    {
        const QString path = dir.filePath(QStringLiteral("store"));
        if (GetParam() == 0) {
            ini = std::make_unique<QSettings>(path + ".ini", QSettings::IniFormat);
            return std::make_unique<Nurvo::TSettings<QSettings>>(ini.get());
        }
        return std::make_unique<Nurvo::SettingsXML>(path + ".xml");
    }
    // Takes the pointer by reference so that the caller's copy is cleared too. Data is synced
    // first, then the wrapper goes before the QSettings it was built on.
    void close(std::unique_ptr<Nurvo::ISettings>& s)
    {
        s->sync();
        s.reset();
        ini.reset();
    }

    // Declared before ini, so it is destroyed after it and the directory outlives the open
    // QSettings. Each test gets its own fixture, hence an empty directory.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> ini;
};

TEST_P(StoredTest, SaveAndLoadRoundTripWithTheCallersGroupsRestored)
{
    RecentColors saved;
    for (const ColorExchange& c : {cyan, blue, rgb(10, 20, 30, 64), red})
        saved.PushColor(c);
    saved.swatchList()[2]->setEmptyColor(); // [red, a, -, cyan]
    {
        auto s = open();
        s->beginGroup(QStringLiteral("Outer"));
        // One call that opens two levels, so two endGroup() calls must undo a path of three. Save
        // has to restore this nesting, yet write from the root, where the next block looks.
        s->beginGroup(QStringLiteral("Inner/Deep"));
        saved.Save(*s);
        EXPECT_EQ(s->group(), QStringLiteral("Outer/Inner/Deep"));
        s->endGroup();
        s->endGroup();
        close(s);
    }
    {
        auto s = open();
        s->beginGroup(QStringLiteral("Gradient/RecentColors"));
        // The emptied third slot counts, the never used fifth does not.
        EXPECT_EQ(s->value(QStringLiteral("Count")).toInt(), 4);
        EXPECT_EQ(s->childGroups(), (QStringList{"Point_0", "Point_1", "Point_2", "Point_3"}));
        s->beginGroup(QStringLiteral("Point_2"));
        EXPECT_TRUE(s->value(QStringLiteral("Empty")).toBool());
        EXPECT_TRUE(s->childGroups().isEmpty()); // no "Color" for an emptied swatch
        s->endGroup();
        s->beginGroup(QStringLiteral("Point_1"));
        EXPECT_FALSE(s->value(QStringLiteral("Empty")).toBool());
        EXPECT_EQ(s->childGroups(), QStringList{"Color"});
        s->endGroup();
        s->endGroup();
        EXPECT_TRUE(s->childKeys().isEmpty()); // nothing leaked into the root
    }
    {
        RecentColors loaded;
        loaded.PushColor(white); // beyond the stored history nothing is touched...
        // Fills the strip to [3, 2, 1, 0, white], greys named by their level. Loading four entries
        // replaces the greys, empties index 2 and leaves white showing, while the used count falls
        // from 5 to 4.
        for (int i = 0; i < 4; ++i)
            loaded.PushColor(rgb(i, i, i));
        auto s = open();
        s->beginGroup(QStringLiteral("Caller"));
        loaded.Load(*s);
        EXPECT_EQ(s->group(), QStringLiteral("Caller"));
        // rgb(10, 20, 30, 64) in hex with the alpha first: 40, 0a, 14, 1e.
        EXPECT_EQ(strip(loaded), (QStringList{name(red), QStringLiteral("#400a141e"), QStringLiteral("-"), name(cyan),
                                              name(white)}));
        EXPECT_EQ(loaded.usedSwatches(), 4);
    }
}

TEST_P(StoredTest, StoredCountsAreLimitedToTheStrip)
{
    struct Case
    {
        int count;
        int used;
        int read; // swatches taken from the store
    } const cases[] = {{9, 5, 5}, {-3, 0, 0}, {2, 2, 2}};
    // A count of 9 is cut to the five swatches, -3 is taken as 0, and 2 leaves the last three
    // swatches empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        {
            auto s = open();
            // The cases share one fixture and therefore one file, so the previous case's entries
            // are wiped first.
            s->clear();
            s->beginGroup(QStringLiteral("Gradient/RecentColors"));
            s->setValue(QStringLiteral("Count"), c.count);
            // Nine points are written whatever the count says, so it is the count that limits the
            // reading. No "Empty" key is stored, and such a point loads as a filled swatch.
            for (int i = 0; i < 9; ++i) {
                s->beginGroup(QStringLiteral("Point_%1").arg(i));
                Nurvo::DataStorage::SaveColorExchange(*s, "Color", rgb(i * 20, 0, 0));
                s->endGroup();
            }
            s->endGroup();
            close(s);
        }
        RecentColors recent;
        auto s = open();
        recent.Load(*s);
        EXPECT_EQ(recent.usedSwatches(), c.used);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(describe(recent.swatchList()[i]), i < c.read ? name(rgb(i * 20, 0, 0)) : QStringLiteral("-")) << i;
        // Reached with -3: a negative length kept by Load would upset the position or count of
        // these pushes.
        if (c.used == 0) { // later pushes work as on an empty strip
            recent.PushColor(red);
            recent.PushColor(green);
            EXPECT_EQ(strip(recent).mid(0, 3), (QStringList{name(green), name(red), QStringLiteral("-")}));
            EXPECT_EQ(recent.usedSwatches(), 2);
        }
    }
}

// The values must match the test of GetParam() in open(); the lambda supplies the suffix shown in
// the test names.
INSTANTIATE_TEST_SUITE_P(Stores, StoredTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0 ? "Ini" : "Xml"; });

} // namespace
