// The Curves presets store over files in the test's own HOME and resource folder: reading the
// factory and the user file with their outside points and samples, writing the user presets back
// after every change, the keys and names, the shared store and the shipped factory file.
#include "document/adjustments/CurvesPresets.h"

#include "datastorage/pixel/ChannelSet.h"
#include "services/settings/SettingsXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace CurvesPresetsTestFile {

using namespace Nurvo::DataStorage;
using Document::CurvesPresets;
using Preset = CurvesPresets::Preset;
using Pt = Nurvo::Detail::PointT<float>;

// Stands in the files for a coordinate or a sample that is not a number, at which reading has to
// stop.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One channel group of a presets file: mode (-1 leaves the key out), points and samples.
struct Group
{
    // The group name as it stands in the file; "(None)" is the composite, which reads back as
    // ChannelNone.
    const char* channel;
    int splineMode;
    std::vector<std::pair<double, double>> points;
    std::vector<double> samples;
};
// One preset of the array, with its channel groups in the order they are written.
struct Element
{
    QString name;
    int colorSpace; // -1 leaves the key out
    std::vector<Group> groups;
};

// Spells out the whole layout instead of calling Preset::Save, so that it can leave keys out or
// write values which a correct preset would not have. Indexes in the file start at 1: the first
// point of Red in the first preset is CurvesPreset/presets/1/Channels/Red/Points/1/X.
void writeFile(const QString& path, const std::vector<Element>& elements)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    SettingsXML s(path);
    s.beginGroup(QStringLiteral("CurvesPreset"));
    s.beginWriteArray(QStringLiteral("presets"), int(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        s.setArrayIndex(int(i));
        // An empty name is written as given; one of the reading cases needs it.
        s.setValue(QStringLiteral("Name"), elements[i].name);
        if (elements[i].colorSpace >= 0)
            s.setValue(QStringLiteral("ColorSpace"), elements[i].colorSpace);
        s.beginGroup(QStringLiteral("Channels"));
        for (const Group& g : elements[i].groups) {
            s.beginGroup(QLatin1String(g.channel));
            if (g.splineMode >= 0)
                s.setValue(QStringLiteral("SplineMode"), g.splineMode == 1);
            // The size is given even when there are no points, so an empty list is an array
            // without elements, not a missing one.
            s.beginWriteArray(QStringLiteral("Points"), int(g.points.size()));
            for (std::size_t k = 0; k < g.points.size(); ++k) {
                s.setArrayIndex(int(k));
                s.setValue(QStringLiteral("X"), g.points[k].first);
                s.setValue(QStringLiteral("Y"), g.points[k].second);
            }
            s.endArray();
            s.beginWriteArray(QStringLiteral("Curves"), int(g.samples.size()));
            for (std::size_t k = 0; k < g.samples.size(); ++k) {
                s.setArrayIndex(int(k));
                s.setValue(QStringLiteral("M"), g.samples[k]);
            }
            s.endArray();
            // Groups and arrays nest, so each end call has to close the one opened last: the
            // samples array, the channel, then Channels and the element's array.
            s.endGroup();
        }
        s.endGroup();
    }
    s.endArray();
    s.endGroup();
}

// Both files as given (an empty list removes the file).
void files(const std::vector<Element>& factory, const std::vector<Element>& user)
{
    // Both files go first, even if only one is written again, so a case never sees the file of the
    // case before it.
    QFile::remove(CurvesPresets::factoryFile());
    QFile::remove(CurvesPresets::userFile());
    if (!factory.empty())
        writeFile(CurvesPresets::factoryFile(), factory);
    if (!user.empty())
        writeFile(CurvesPresets::userFile(), user);
}

// Keeps the default mode and no samples, so that it can be compared with a spline channel read
// from a file.
CurvesParam spline(std::vector<Pt> points)
{
    CurvesParam p;
    p.points = std::move(points);
    return p;
}

// Takes the curves as they are, including identity channels, so a test can see what the store does
// with them when writing.
SmartPtr<Preset> presetOf(int cs, const CurvesMap& params)
{
    SmartPtr<Preset> p(new Preset);
    p->colorSpace = cs;
    p->params = params;
    return p;
}

// The middle of the composite is raised from 0.5 to 0.6. KeysNamesAndSignals repeats these points
// as floats to find the preset by its curves.
const Group kLift{"(None)", 1, {{0, 0}, {0.5, 0.6}, {1, 1}}, {}};
// An S curve in Red alone: 0.25 goes down to 0.2 and 0.75 up to 0.8.
const Group kRedS{"Red", 1, {{0, 0}, {0.25, 0.2}, {0.75, 0.8}, {1, 1}}, {}};

// The keys come in the order of the map. A dot sorts before letters, so factory presets and dotted
// names stand first, and the expected lists rely on that.
QStringList keysOf(const CurvesPresets& store)
{
    QStringList keys;
    for (const auto& entry : store.presets())
        keys << entry.first;
    return keys;
}

// Throws if the key is missing, which fails the test. The reference points into the preset, so the
// store has to outlive it.
const CurvesMap& curvesOf(const CurvesPresets& s, const char* key)
{
    return s.presets().at(QLatin1String(key))->params;
}

// Each case writes both files, reads them with a new store and compares the keys, then looks at
// the curves where a check is given.
TEST(CurvesPresetsTest, ReadingTheFiles)
{
    struct Case
    {
        const char* name;
        std::vector<Element> factory, user;
        QStringList keys;
        // Null where the list of keys already says everything.
        std::function<void(const CurvesPresets&)> check;
    };
    const Case cases[] = {
        {"a factory and a user preset of one name",
         {{QStringLiteral("Lift"), 2, {kLift}}},
         {{QStringLiteral("Lift"), 2, {kRedS}}, {QStringLiteral(".Dotted"), 2, {kRedS}}},
         {QStringLiteral(".Dotted"), QStringLiteral(".Lift"), QStringLiteral("Lift")},
         [](const CurvesPresets& s) {
             // The factory preset gets a dot before its name as its key, so presets of one name
             // from the two files stand side by side; the channel tells which is which.
             EXPECT_TRUE(curvesOf(s, ".Lift").count(ChannelNone));
             EXPECT_TRUE(curvesOf(s, "Lift").count(Red));
         }},
        {"colour space 0 or missing, and no name, drop the preset",
         {},
         {{QStringLiteral("Zero"), 0, {kLift}}, {QStringLiteral("Missing"), -1, {kLift}}, {QString(), 2, {kLift}}},
         {},
         nullptr},
        {"Red in CMYK is ignored, (None) fits anywhere",
         {},
         {{QStringLiteral("Ink"), 3, {kRedS, kLift, {"Cyan", 1, {{0.1, 0}, {1, 1}}, {}}}},
          {QStringLiteral("Gray"), 1, {kLift}}},
         {QStringLiteral("Gray"), QStringLiteral("Ink")},
         [](const CurvesPresets& s) {
             // Of the three groups in the file two remain: Red isn't a channel of colour space 3,
             // while the composite and Cyan are kept.
             const CurvesMap& ink = curvesOf(s, "Ink");
             ASSERT_EQ(ink.size(), 2u);
             EXPECT_TRUE(ink.count(ChannelNone) && ink.count(Cyan));
             EXPECT_TRUE(curvesOf(s, "Gray").count(ChannelNone));
         }},
        {"points and samples are cut at the first bad one",
         {},
         {{QStringLiteral("Cut"),
           2,
           {{"Red", 1, {{0, 0}, {0.5, 0.7}, {0.4, 0.9}, {1, 1}}, {}},
            {"Green", 1, {{0, 0}, {0.3, 0.2}, {0.6, kNaN}, {1, 1}}, {}},
            {"Blue", 0, {{0, 0}, {1.5, 1}}, {0.0, 0.5, 1.0, 1.2, 0.3}},
            {"(None)", -1, {{0.1, 0}, {0.9, 1}}, {0.2, kNaN, 0.4}}}}},
         {QStringLiteral("Cut")},
         [](const CurvesPresets& s) {
             const CurvesMap& m = curvesOf(s, "Cut");
             ASSERT_EQ(m.size(), 4u);
             // The third point goes back from x = 0.5 to 0.4, so reading stops there. The last
             // point, good in itself, is dropped too.
             EXPECT_TRUE(m.at(Red).nearlyEqual(spline({{0, 0}, {0.5f, 0.7f}})));
             EXPECT_TRUE(m.at(Green).nearlyEqual(spline({{0, 0}, {0.3f, 0.2f}})));
             EXPECT_FALSE(m.at(Blue).splineMode);
             // The second point has x = 1.5, above the range, so only the first is kept.
             EXPECT_EQ(m.at(Blue).points.size(), 1u);
             // The fourth sample is 1.2, above the range. The 0.3 after it is in range but is lost
             // with it.
             EXPECT_EQ(m.at(Blue).curve, (std::vector<float>{0.0f, 0.5f, 1.0f}));
             EXPECT_TRUE(m.at(ChannelNone).splineMode) << "SplineMode defaults to true";
             EXPECT_EQ(m.at(ChannelNone).curve, std::vector<float>{0.2f});
         }},
        {"identity channels make no entry, the channels after them do",
         {},
         {{QStringLiteral("Plain"), 2, {{"Blue", 1, {{0, 0}, {1, 1}}, {}}, {"Red", 1, {{0.5, 0.5}}, {}}}},
          {QStringLiteral("Half"), 2, {{"Blue", 1, {{0, 0}, {1, 1}}, {}}, kRedS, {"Green", 0, {}, {}}}},
          {QStringLiteral("Bad"), 2, {{"Red", 1, {{0.5, 0.5}, {0.2, 1}}, {}}}}},
         {QStringLiteral("Half")},
         [](const CurvesPresets& s) {
             // Blue is the diagonal and Green has neither points nor samples, so only Red makes an
             // entry. Plain has identity channels alone and vanishes. So does Bad: its second
             // point goes back from 0.5 to 0.2, and the single point left at (0.5, 0.5) is an
             // identity.
             ASSERT_EQ(curvesOf(s, "Half").size(), 1u);
             EXPECT_TRUE(curvesOf(s, "Half").count(Red));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files(c.factory, c.user);
        CurvesPresets store;
        EXPECT_EQ(keysOf(store), c.keys);
        // Dropping bad data while reading doesn't count as a change, so opening a store alone
        // gives no reason to rewrite the user's file.
        EXPECT_FALSE(store.isChanged());
        if (c.check)
            c.check(store);
    }
    // A malformed file gives nothing from that file.
    files({{QStringLiteral("Lift"), 2, {kLift}}}, {});
    QFile bad(CurvesPresets::userFile());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The XML breaks off inside a tag. The user file then adds no presets, while the factory file
    // is still read.
    bad.write("<group name=\"CurvesPreset\"><array");
    bad.close();
    EXPECT_EQ(keysOf(CurvesPresets()), QStringList{QStringLiteral(".Lift")});
}

// Array sizes come from the file: a huge one costs only the elements that are there.
TEST(CurvesPresetsTest, ArraySizesFromTheFileAreNotTrusted)
{
    files({}, {{QStringLiteral("Big"), 2, {{"Red", 0, {}, {0.1, 0.2, 0.3}}, {"Green", 1, {{0, 0.2}, {1, 1}}, {}}}}});
    {
        // The block closes the settings object before the store opens the same file, so the
        // changed sizes are in it by then.
        SettingsXML s(CurvesPresets::userFile());
        // Fits a 32-bit int, whose limit is 2,147,483,647, so the number itself is read without
        // overflow. Space reserved for that many 4-byte samples would be 8 GB.
        s.setValue(QStringLiteral("CurvesPreset/presets/size"), 2000000000);
        s.setValue(QStringLiteral("CurvesPreset/presets/1/Channels/Red/Curves/size"), 2000000000);
        s.setValue(QStringLiteral("CurvesPreset/presets/1/Channels/Green/Points/size"), 2000000000);
    }
    CurvesPresets store;
    ASSERT_EQ(keysOf(store), QStringList{QStringLiteral("Big")});
    // Three samples and two points exist, and reading must end with them whatever size is stated.
    EXPECT_EQ(curvesOf(store, "Big").at(Red).curve, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(curvesOf(store, "Big").at(Green).points.size(), 2u);
}

// What the user file holds after saving.
struct Written
{
    bool hasGroup;
    // Stays -1 when the file has no size key, which keeps a missing array apart from a stored one
    // of size 0.
    int size;
    QStringList names;
    QStringList channels; // of the first element
};

Written writtenFile()
{
    SettingsXML s(CurvesPresets::userFile());
    // The keys are asked for before a group is opened, so hasGroup covers the whole file: it is
    // true if there is at least one key.
    Written w{!s.allKeys().isEmpty(), -1, {}, {}};
    s.beginGroup(QStringLiteral("CurvesPreset"));
    if (s.contains(QStringLiteral("presets/size")))
        w.size = s.value(QStringLiteral("presets/size")).toInt();
    const int n = s.beginReadArray(QStringLiteral("presets"));
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        w.names << s.value(QStringLiteral("Name")).toString();
        // The channels are taken from the first element only, which is the first by key and not
        // the one added last.
        if (i == 0) {
            s.beginGroup(QStringLiteral("Channels"));
            w.channels = s.childGroups();
            s.endGroup();
        }
    }
    s.endArray();
    s.endGroup();
    return w;
}

// Add and Remove write the user file at once, while a change made directly to a preset waits until
// the store goes.
TEST(CurvesPresetsTest, EveryChangeIsWrittenAndFactoryPresetsNever)
{
    files({{QStringLiteral("Lift"), 2, {kLift}}},
          {{QStringLiteral("Mine"), 2, {kRedS}}, {QStringLiteral(".Sneaky"), 2, {kRedS}}});
    {
        CurvesPresets store;
        EXPECT_EQ(keysOf(store),
                  (QStringList{QStringLiteral(".Lift"), QStringLiteral(".Sneaky"), QStringLiteral("Mine")}));
        // An identity channel is left out; the channel after it is written.
        SmartPtr<Preset> cool = presetOf(2, {{Red, spline({{0, 0}, {1, 1}})}, {Blue, spline({{0, 0.1f}, {1, 0.9f}})}});
        EXPECT_TRUE(store.Add(QStringLiteral("Cool"), cool));
        // The write is already done when Add returns, so nothing is left for the destructor.
        EXPECT_FALSE(store.isChanged());
        Written w = writtenFile();
        // The store holds four presets by now: .Lift, .Sneaky, Cool and Mine. The two with a dot
        // are left out, which leaves 2, in the order of their keys.
        EXPECT_EQ(w.size, 2) << "the factory presets, and the dotted user one, are not written";
        EXPECT_EQ(w.names, (QStringList{QStringLiteral("Cool"), QStringLiteral("Mine")}));
        EXPECT_EQ(w.channels, QStringList{QStringLiteral("Blue")});
        // A second reader sees it at once.
        CurvesPresets second;
        ASSERT_TRUE(second.presets().count(QStringLiteral("Cool")));
        EXPECT_EQ(curvesOf(second, "Cool").size(), 1u);
        EXPECT_TRUE(curvesOf(second, "Cool").at(Blue).nearlyEqual(spline({{0, 0.1f}, {1, 0.9f}})));

        EXPECT_TRUE(store.Remove(QStringLiteral("Cool")));
        EXPECT_TRUE(store.Remove(QStringLiteral("Mine")));
        w = writtenFile();
        EXPECT_TRUE(w.hasGroup);
        // The dotted presets are still in the store, so the array is written with size 0. Without
        // any preset, as in the next block, the file holds no key.
        EXPECT_EQ(w.size, 0) << "only factory presets: an array of size 0";
    }
    // No presets at all: an empty group.
    files({}, {{QStringLiteral("Mine"), 2, {kRedS}}});
    {
        CurvesPresets store;
        EXPECT_TRUE(store.Remove(QStringLiteral("Mine")));
        EXPECT_FALSE(writtenFile().hasGroup);
    }
    // The in-place change of a user preset is written when the store goes.
    files({}, {{QStringLiteral("Mine"), 2, {kRedS}}});
    {
        CurvesPresets store;
        store.presets().at(QStringLiteral("Mine"))->params = {{Green, spline({{0.2f, 0}, {1, 1}})}};
        // The store can't notice a change made through the preset's pointer. Without this call the
        // destructor would have no reason to write.
        store.setChanged();
    }
    CurvesPresets back;
    EXPECT_TRUE(curvesOf(back, "Mine").count(Green));
}

TEST(CurvesPresetsTest, WrittenAndReadBackHoldsTheSameCurves)
{
    files({}, {});
    CurvesParam hand;
    // A drawn curve carries both points and samples, and both must come back. The samples may
    // fall, as from 0.25 to 0.125, because only the x values of points have to rise.
    hand.splineMode = false;
    hand.points = {{0, 0}, {0.4f, 0.6f}, {1, 1}};
    hand.curve = {0.0f, 0.25f, 0.125f, 1.0f};
    const CurvesMap rgb{{ChannelNone, spline({{0, 0}, {0.3f, 0.45f}, {1, 1}})}, {Red, CurvesParam()}, {Green, hand}};
    const CurvesMap lab{{L, spline({{0.05f, 0}, {0.95f, 1}})}};
    {
        // The block destroys the store before the file is read again, so the comparison rests on
        // the file alone.
        CurvesPresets store;
        SmartPtr<Preset> a = presetOf(2, rgb), b = presetOf(4, lab);
        store.Add(QStringLiteral("Zed"), a);
        store.Add(QStringLiteral("Alpha"), b);
    }
    CurvesPresets back;
    ASSERT_EQ(keysOf(back), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zed")}));
    EXPECT_EQ(back.presets().at(QStringLiteral("Zed"))->colorSpace, 2);
    // Red has default curves, which are an identity and aren't written, so it is taken out of the
    // expected map.
    CurvesMap withoutIdentity = rgb;
    withoutIdentity.erase(Red);
    EXPECT_TRUE(nearlyEqual(curvesOf(back, "Zed"), withoutIdentity));
    EXPECT_EQ(back.presets().at(QStringLiteral("Alpha"))->colorSpace, 4);
    EXPECT_TRUE(nearlyEqual(curvesOf(back, "Alpha"), lab));
}

// A user file that cannot be written: reported by Add and Remove; the store keeps its changes.
TEST(CurvesPresetsTest, UnwritableUserFileIsReportedAndNothingIsLost)
{
    files({}, {});
    ASSERT_TRUE(QDir().mkpath(CurvesPresets::userFile())); // a folder where the file should be
    CurvesPresets store;
    SmartPtr<Preset> p = presetOf(2, {{Red, spline({{0.1f, 0}, {1, 1}})}});
    EXPECT_FALSE(store.Add(QStringLiteral("Warm"), p));
    // The change stays marked as unsaved after the failed write, unlike after a successful Add.
    EXPECT_TRUE(store.isChanged());
    EXPECT_EQ(keysOf(store), QStringList{QStringLiteral("Warm")});
    EXPECT_FALSE(store.Remove(QStringLiteral("Warm")));
    EXPECT_TRUE(store.presets().empty());
    // A folder left here would stop the tests that follow from writing the user file, as files()
    // can remove only a file.
    QDir(CurvesPresets::userFile()).removeRecursively();
}

// Covers the generated names, the search for a preset by its curves, and the arguments of the
// changed signal.
TEST(CurvesPresetsTest, KeysNamesAndSignals)
{
    files({{QStringLiteral("Lift"), 2, {kLift}}, {QStringLiteral("Empty"), 2, {}}},
          {{QStringLiteral("Custom1"), 2, {kRedS}}});
    CurvesPresets store;
    // Custom1 is taken by the user file, so counting goes on at 2. The second call gives Custom3
    // although Custom2 was never stored, so a name is not handed out twice.
    EXPECT_EQ(store.GenPresetName(), QStringLiteral("Custom2"));
    EXPECT_EQ(store.GenPresetName(), QStringLiteral("Custom3"));

    const CurvesMap lift{{ChannelNone, spline({{0, 0}, {0.5f, 0.6f}, {1, 1}})}};
    struct Case
    {
        CurvesMap curves;
        QString key;
    };
    // Empty curves are Default, not the factory preset Empty, which has no channels. A difference
    // of 5e-7 still counts as equal and one of 5e-6 doesn't. An added identity channel also makes
    // the curves differ, since the search compares the maps as given, without normalizing them.
    const Case cases[] = {
        {{}, QStringLiteral("Default")},
        {lift, QStringLiteral(".Lift")},
        {{{ChannelNone, spline({{0, 0}, {0.5f, 0.6f + 5e-7f}, {1, 1}})}}, QStringLiteral(".Lift")},
        {{{ChannelNone, spline({{0, 0}, {0.5f, 0.6f + 5e-6f}, {1, 1}})}}, QStringLiteral("Custom")},
        {{{ChannelNone, lift.at(ChannelNone)}, {Red, CurvesParam()}}, QStringLiteral("Custom")},
        {{{Red, spline({{0, 0}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 1}})}}, QStringLiteral("Custom1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.FindPresetKey(c.curves), c.key) << c.key.toStdString();

    QSignalSpy spy(&store, &CurvesPresets::changed);
    // Removing a key that isn't there succeeds, but it sends no signal and marks no change.
    EXPECT_TRUE(store.Remove(QStringLiteral("Nothing")));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(store.isChanged());
    SmartPtr<Preset> p = presetOf(2, {{Blue, spline({{0.2f, 0}, {1, 1}})}});
    store.Add(QStringLiteral("Custom2"), p);
    store.Remove(QStringLiteral("Custom1"));
    ASSERT_EQ(spy.count(), 2);
    // The signal carries the key and then the kind of change: 0 after Add and 1 after Remove.
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("Custom2"));
    EXPECT_EQ(spy[0][1].toInt(), 0);
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("Custom1"));
    EXPECT_EQ(spy[1][1].toInt(), 1);
}

// Holders that overlap get the same object, and once the last one has let go the next acquire
// builds a new store from the files.
TEST(CurvesPresetsTest, OneSharedStoreWhileAnyHolderExists)
{
    files({{QStringLiteral("Lift"), 2, {kLift}}}, {});
    SmartPtr<CurvesPresets> a = CurvesPresets::acquire();
    SmartPtr<CurvesPresets> b = CurvesPresets::acquire();
    EXPECT_EQ(a.get(), b.get());
    // Takes the holder's pointer by reference and clears it, so the caller can't go on using the
    // store by mistake.
    CurvesPresets::release(a);
    EXPECT_FALSE(a);
    // The last holder. The files are replaced only after this, so finding .Drop below proves that
    // the old store wasn't kept.
    CurvesPresets::release(b);
    // A new store reads the files again.
    files({{QStringLiteral("Drop"), 2, {kLift}}}, {});
    SmartPtr<CurvesPresets> c = CurvesPresets::acquire();
    EXPECT_EQ(keysOf(*c), QStringList{QStringLiteral(".Drop")});
    // A store still held at the end would be handed to a later acquire with the presets of this
    // test.
    CurvesPresets::release(c);
}

// The shipped factory file reads as factory presets, each compatible with its colour space.
TEST(CurvesPresetsTest, ShippedFactoryFile)
{
    // Also needed for the copy below, since QFile::copy doesn't overwrite an existing file. It
    // doesn't create folders either, hence the mkpath.
    files({}, {});
    QDir().mkpath(QFileInfo(CurvesPresets::factoryFile()).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(NURVO_SOURCE_DIR "/resources/Presets/curves.presets"),
                            CurvesPresets::factoryFile()));
    CurvesPresets store;
    EXPECT_GE(store.presets().size(), 10u);
    EXPECT_TRUE(store.presets().count(QStringLiteral(".Increase Contrast")));
    for (const auto& [key, preset] : store.presets()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(key.startsWith(QLatin1Char('.')));
        for (const auto& entry : preset->params) {
            EXPECT_FALSE(entry.second.isIdentity());
            // validPointCount gives the number of points before the first bad one, so equality
            // means that reading has cut nothing off.
            EXPECT_EQ(CurvesParam::validPointCount(entry.second.points), entry.second.points.size());
            // A composite makes sense only where the preset's colour space is RGB or CMYK. For a
            // single channel the colour space it belongs to must be the one stated in the preset.
            if (entry.first == ChannelNone)
                EXPECT_TRUE(preset->colorSpace == ColorSpaceRGB || preset->colorSpace == ColorSpaceCMYK);
            else
                EXPECT_EQ(ChannelSet{entry.first}.incompleteColorSpace(), preset->colorSpace);
        }
    }
    // Clears the copy so that a later test doesn't find the shipped presets among its own.
    QFile::remove(CurvesPresets::factoryFile());
}

}  // namespace CurvesPresetsTestFile
} // namespace
} // namespace Nurvo::Test
