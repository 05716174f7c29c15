// The Levels presets store over files in the test's own HOME and resource folder: reading the
// factory and the user file, writing the user presets back after every change, the names.
#include "document/adjustments/LevelsPresets.h"

#include "datastorage/pixel/ChannelSet.h"
#include "services/settings/SettingsXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace LevelsPresetsTestFile {

using namespace Nurvo::DataStorage;
using Document::LevelsPresets;
using Preset = LevelsPresets::Preset;

// One element of a presets file: name, colour space, and channel groups of five values in the order
// SrcDark, SrcLight, DstDark, DstLight, Gamma (a negative Gamma leaves that key out).
struct Group
{
    // Group name in the file; "(None)" is read back as ChannelNone, the others as the channel of
    // that name.
    const char* channel;
    double v[5];
};
struct Element
{
    QString name;
    // The tests use 2 with the RGB channels and 4 with L; an element with 0 is dropped by the
    // reader.
    int colorSpace;
    std::vector<Group> groups;
};

// Writes through SettingsXML and not through the store, so a test can put in what reading has to
// reject: duplicate names, empty names, values out of range. The nesting is LevelsPreset, presets,
// the element, Channels, the channel, then the five keys.
void writeFile(const QString& path, const std::vector<Element>& elements)
{
    // Keys left from an earlier case would mix with the new ones. A file that does not exist is
    // fine here, as the result is ignored.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    SettingsXML s(path);
    s.beginGroup(QStringLiteral("LevelsPreset"));
    s.beginWriteArray(QStringLiteral("presets"), int(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        s.setArrayIndex(int(i));
        s.setValue(QStringLiteral("Name"), elements[i].name);
        s.setValue(QStringLiteral("ColorSpace"), elements[i].colorSpace);
        s.beginGroup(QStringLiteral("Channels"));
        for (const Group& g : elements[i].groups) {
            s.beginGroup(QLatin1String(g.channel));
            const char* keys[] = {"SrcDark", "SrcLight", "DstDark", "DstLight", "Gamma"};
            // The check is made on each value, so 0 is written and only a negative one is skipped:
            // {0, 1, 0, 1, -1} gives the four Src and Dst keys and no Gamma.
            for (int k = 0; k < 5; ++k)
                if (g.v[k] >= 0)
                    s.setValue(QLatin1String(keys[k]), g.v[k]);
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
    // Both files go before either is written, so a case that gives only one list does not read the
    // other file of the case before it. QFile::remove does not delete a folder standing at that
    // path.
    QFile::remove(LevelsPresets::factoryFile());
    QFile::remove(LevelsPresets::userFile());
    if (!factory.empty())
        writeFile(LevelsPresets::factoryFile(), factory);
    if (!user.empty())
        writeFile(LevelsPresets::userFile(), user);
}

// Gamma comes third here but last in Group: kWarmRed with {0.1, 0.9, 0.05, 1.0, 1.2} equals
// lp(0.1f, 0.9f, 1.2f, 0.05f, 1).
LevelsParam lp(float sd, float sl, float g, float dd, float dl)
{
    return LevelsParam{sd, sl, g, dd, dl};
}

SmartPtr<Preset> presetOf(int cs, const LevelsMap& params)
{
    SmartPtr<Preset> p(new Preset);
    p->colorSpace = cs;
    p->params = params;
    return p;
}

const Group kWarmRed{"Red", {0.1, 0.9, 0.05, 1.0, 1.2}};
// Only the output range differs from identity, which is enough for the group to be kept.
const Group kSoft{"(None)", {0.0, 1.0, 0.1, 0.9, 1.0}};

// Gives the keys in the order the store iterates them. The expected lists are therefore sorted:
// G10, G0 and Dark are written in that order and come back as Dark, G0, G10, and a leading dot
// sorts before letters.
QStringList keysOf(const LevelsPresets& store)
{
    QStringList keys;
    for (const auto& entry : store.presets())
        keys << entry.first;
    return keys;
}

// Each case writes its files, builds a new store from them, compares the keys and then looks at
// the values in check.
TEST(LevelsPresetsTest, ReadingTheFiles)
{
    struct Case
    {
        const char* name;
        std::vector<Element> factory, user;
        QStringList keys;
        std::function<void(const LevelsPresets&)> check;
    };
    // Factory presets get a dot before their name, user presets keep it as written. A group of {0,
    // 1, 0, 1, 1} changes nothing and is left out: Plain has no channel left and disappears, while
    // Half stays with Green alone.
    const Case cases[] = {
        {"factory Soft is keyed .Soft",
         {{QStringLiteral("Soft"), 2, {kSoft}}},
         {{QStringLiteral("Warm"), 2, {kWarmRed}}},
         {QStringLiteral(".Soft"), QStringLiteral("Warm")},
         [](const LevelsPresets& s) {
             // The numbers go from double to file to float, so they are compared with a tolerance.
             EXPECT_TRUE(
                 s.presets().at(QStringLiteral(".Soft"))->params.at(ChannelNone).nearlyEqual(lp(0, 1, 1, 0.1f, 0.9f)));
             EXPECT_TRUE(
                 s.presets().at(QStringLiteral("Warm"))->params.at(Red).nearlyEqual(lp(0.1f, 0.9f, 1.2f, 0.05f, 1)));
         }},
        {"RGB keeps (None) and Red, skips Cyan",
         {},
         {{QStringLiteral("Mixed"), 2, {kSoft, kWarmRed, {"Cyan", {0.2, 0.8, 0, 1, 1}}}}},
         {QStringLiteral("Mixed")},
         [](const LevelsPresets& s) {
             const LevelsMap& m = s.presets().at(QStringLiteral("Mixed"))->params;
             // ASSERT returns from the lambda only, so the loop goes on with the next case. It
             // needs a lambda returning void.
             ASSERT_EQ(m.size(), 2u);
             EXPECT_TRUE(m.count(ChannelNone) && m.count(Red));
         }},
        {"Gamma 10, a missing Gamma and SrcDark 1.5 end the channels",
         {},
         {{QStringLiteral("G10"), 2, {{"Blue", {0.2, 1, 0, 1, 1}}, {"Green", {0, 1, 0, 1, 10}}, kWarmRed}},
          {QStringLiteral("G0"), 2, {{"Blue", {0.2, 1, 0, 1, 1}}, {"Green", {0, 1, 0, 1, -1}}, kWarmRed}},
          {QStringLiteral("Dark"), 2, {{"Blue", {0.2, 1, 0, 1, 1}}, {"Green", {1.5, 1, 0, 1, 1}}, kWarmRed}},
          {QStringLiteral("First"), 2, {{"Blue", {0.5, 1, 0, 1, 20}}, kWarmRed}}},
         {QStringLiteral("Dark"), QStringLiteral("G0"), QStringLiteral("G10")},
         [](const LevelsPresets& s) {
             // A value out of range ends the reading of that preset's channels but keeps those
             // already read, here Blue. In First the bad group is Blue itself, with Gamma 20, so
             // nothing is kept and the key is absent from the list. Blue, Green, Red is both the
             // written and the alphabetical order, so the result is the same for a reader that
             // goes by either.
             for (const auto& entry : s.presets()) {
                 SCOPED_TRACE(entry.first.toStdString());
                 ASSERT_EQ(entry.second->params.size(), 1u) << "Blue only: Red comes after the bad group";
                 EXPECT_TRUE(entry.second->params.count(Blue));
             }
         }},
        {"identity groups make no entry and no preset",
         {},
         {{QStringLiteral("Plain"), 2, {{"Red", {0, 1, 0, 1, 1}}}},
          {QStringLiteral("Half"), 2, {{"Red", {0, 1, 0, 1, 1}}, {"Green", {0.3, 1, 0, 1, 1}}}}},
         {QStringLiteral("Half")},
         [](const LevelsPresets& s) { EXPECT_EQ(s.presets().at(QStringLiteral("Half"))->params.size(), 1u); }},
        {"two Warms keep the first; nameless and colour space 0 are dropped",
         {},
         {{QStringLiteral("Warm"), 2, {kWarmRed}},
          {QStringLiteral("Warm"), 2, {{"Red", {0.3, 0.7, 0, 1, 1}}}},
          {QString(), 2, {kWarmRed}},
          {QStringLiteral("None"), 0, {kWarmRed}}},
         {QStringLiteral("Warm")},
         [](const LevelsPresets& s) {
             // 0.1 comes from the first Warm; the second one would give 0.3.
             EXPECT_FLOAT_EQ(s.presets().at(QStringLiteral("Warm"))->params.at(Red).SrcDark, 0.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the store is made, because the store reads the files on construction.
        files(c.factory, c.user);
        LevelsPresets store;
        EXPECT_EQ(keysOf(store), c.keys);
        // Loading does not count as a change, even when elements were dropped on the way.
        EXPECT_FALSE(store.isChanged());
        c.check(store);
    }
    // A malformed file gives nothing from that file.
    files({{QStringLiteral("Soft"), 2, {kSoft}}}, {});
    // Opening for writing does not create folders; the user folder is there because the cases
    // above wrote their files into it.
    QFile bad(LevelsPresets::userFile());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<group name=\"LevelsPreset\"><array");
    // Closing flushes the text to disk before the store reads it.
    bad.close();
    EXPECT_EQ(keysOf(LevelsPresets()), QStringList{QStringLiteral(".Soft")});
}

// What the user file holds after saving.
struct Written
{
    bool hasGroup;
    // Stays -1 when the size key is absent, which is different from a written size of 0.
    int size;
    QStringList names;
};

// Reads the file with its own SettingsXML, so it shows what is on disk and not what a store holds
// in memory.
Written writtenFile()
{
    SettingsXML s(LevelsPresets::userFile());
    // Keys are listed relative to the open group, so this is asked before beginGroup to cover the
    // whole file.
    Written w{!s.allKeys().isEmpty(), -1, {}};
    s.beginGroup(QStringLiteral("LevelsPreset"));
    if (s.contains(QStringLiteral("presets/size")))
        w.size = s.value(QStringLiteral("presets/size")).toInt();
    const int n = s.beginReadArray(QStringLiteral("presets"));
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        w.names << s.value(QStringLiteral("Name")).toString();
    }
    s.endArray();
    s.endGroup();
    return w;
}

TEST(LevelsPresetsTest, EveryChangeIsWrittenAndFactoryPresetsNever)
{
    files({{QStringLiteral("Soft"), 2, {kSoft}}}, {{QStringLiteral("Warm"), 2, {kWarmRed}}});
    {
        LevelsPresets store;
        SmartPtr<Preset> cool = presetOf(2, {{Blue, lp(0, 0.8f, 1, 0, 1)}});
        EXPECT_TRUE(store.Add(QStringLiteral("Cool"), cool));
        // The flag is clear again because Add has already saved successfully.
        EXPECT_FALSE(store.isChanged());
        // Written at once, not when the store goes: a second reader sees it already.
        EXPECT_EQ(keysOf(LevelsPresets()),
                  (QStringList{QStringLiteral(".Soft"), QStringLiteral("Cool"), QStringLiteral("Warm")}));
        Written w = writtenFile();
        EXPECT_EQ(w.size, 2) << "the factory preset is not counted";
        EXPECT_EQ(w.names, (QStringList{QStringLiteral("Cool"), QStringLiteral("Warm")}));

        EXPECT_TRUE(store.Remove(QStringLiteral("Cool")));
        EXPECT_TRUE(store.Remove(QStringLiteral("Warm")));
        w = writtenFile();
        EXPECT_TRUE(w.hasGroup);
        EXPECT_EQ(w.size, 0) << "only factory presets: an array of size 0";
    }
    // No presets at all: no key.
    files({}, {{QStringLiteral("Warm"), 2, {kWarmRed}}});
    {
        // There is no factory file this time, so removing Warm leaves the store empty, whereas
        // .Soft remained in the block above.
        LevelsPresets store;
        EXPECT_TRUE(store.Remove(QStringLiteral("Warm")));
        EXPECT_FALSE(writtenFile().hasGroup);
    }
}

TEST(LevelsPresetsTest, WrittenAndReadBackHoldsTheSamePresets)
{
    files({}, {});
    const LevelsMap rgb{{ChannelNone, lp(0.1f, 0.9f, 0.8f, 0, 1)}, {Green, lp(0.25f, 0.75f, 2.5f, 0.1f, 0.9f)}};
    const LevelsMap lab{{L, lp(0.05f, 0.95f, 1.1f, 0.02f, 0.98f)}};
    {
        LevelsPresets store;
        SmartPtr<Preset> a = presetOf(2, rgb), b = presetOf(4, lab);
        // Added in reverse order on purpose of the key check below: Alpha is expected first after
        // reading.
        store.Add(QStringLiteral("Zed"), a);
        store.Add(QStringLiteral("Alpha"), b);
    }
    LevelsPresets back;
    ASSERT_EQ(keysOf(back), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zed")}));
    EXPECT_EQ(back.presets().at(QStringLiteral("Zed"))->colorSpace, 2);
    EXPECT_TRUE(nearlyEqual(back.presets().at(QStringLiteral("Zed"))->params, rgb));
    EXPECT_EQ(back.presets().at(QStringLiteral("Alpha"))->colorSpace, 4);
    EXPECT_TRUE(nearlyEqual(back.presets().at(QStringLiteral("Alpha"))->params, lab));
}

// A user file that cannot be written: reported by Add and Remove; the store keeps its changes.
TEST(LevelsPresetsTest, UnwritableUserFileIsReportedAndNothingIsLost)
{
    files({}, {});
    ASSERT_TRUE(QDir().mkpath(LevelsPresets::userFile())); // a folder where the file should be
    // The folder cannot be read as a presets file, so the store starts empty.
    LevelsPresets store;
    SmartPtr<Preset> warm = presetOf(2, {{Red, lp(0.1f, 0.9f, 1, 0, 1)}});
    EXPECT_FALSE(store.Add(QStringLiteral("Warm"), warm));
    // The flag stays set as long as the change has not reached the file.
    EXPECT_TRUE(store.isChanged());
    EXPECT_EQ(keysOf(store), QStringList{QStringLiteral("Warm")});
    // The result tells whether the file was written, not whether the preset was removed: Warm is
    // gone from the store although this is false.
    EXPECT_FALSE(store.Remove(QStringLiteral("Warm")));
    EXPECT_TRUE(store.presets().empty());
    // files() cannot remove a folder, so leaving it would keep the later tests from writing their
    // user file.
    QDir(LevelsPresets::userFile()).removeRecursively();
}

TEST(LevelsPresetsTest, NamesAndSignals)
{
    // The factory and the user Warm hold the same values, so the search by values below has two
    // matches and must give .Warm.
    files({{QStringLiteral("Warm"), 2, {kWarmRed}}}, {{QStringLiteral("Warm"), 2, {kWarmRed}},
                                                      {QStringLiteral("Custom1"), 2, {kSoft}},
                                                      {QStringLiteral("Custom2"), 2, {{"Green", {0.3, 1, 0, 1, 1}}}}});
    LevelsPresets store;
    EXPECT_EQ(store.GenPresetName(), QStringLiteral("Custom3"));
    EXPECT_EQ(store.nameCounter(), 4);
    // Each call moves the counter on, so Custom3 is not offered again although no preset was added
    // under it.
    EXPECT_EQ(store.GenPresetName(), QStringLiteral("Custom4"));

    struct Case
    {
        LevelsMap params;
        QString name;
    };
    // An empty map is Default and a map without a match is Custom. A difference of 5e-7 still
    // matches and 5e-6 does not. The maps must hold the same channels: an added Red entry with
    // default values turns Custom1 into Custom, and such an entry alone is not taken for Default.
    const Case cases[] = {
        {{}, QStringLiteral("Default")},
        {{{Red, lp(0.1f, 0.9f, 1.2f, 0.05f, 1)}}, QStringLiteral(".Warm")},
        {{{Red, lp(0.1f + 5e-7f, 0.9f, 1.2f, 0.05f, 1)}}, QStringLiteral(".Warm")},
        {{{Red, lp(0.1f + 5e-6f, 0.9f, 1.2f, 0.05f, 1)}}, QStringLiteral("Custom")},
        {{{Red, LevelsParam()}}, QStringLiteral("Custom")},
        {{{ChannelNone, lp(0, 1, 1, 0.1f, 0.9f)}}, QStringLiteral("Custom1")},
        {{{ChannelNone, lp(0, 1, 1, 0.1f, 0.9f)}, {Red, LevelsParam()}}, QStringLiteral("Custom")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.FindPresetName(c.params), c.name) << c.name.toStdString();

    QSignalSpy spy(&store, &LevelsPresets::changed);
    // Removing an unknown name succeeds without a signal and without a change.
    EXPECT_TRUE(store.Remove(QStringLiteral("Nothing")));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(store.isChanged());
    SmartPtr<Preset> p = presetOf(2, {{Blue, lp(0.2f, 1, 1, 0, 1)}});
    // The name is taken, so this replaces the preset: Green before, Blue afterwards.
    store.Add(QStringLiteral("Custom2"), p);
    store.Remove(QStringLiteral("Custom1"));
    // ASSERT, because the lines below index into the spy. The second signal argument is 0 for Add
    // and 1 for Remove.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("Custom2"));
    EXPECT_EQ(spy[0][1].toInt(), 0);
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("Custom1"));
    EXPECT_EQ(spy[1][1].toInt(), 1);
    EXPECT_TRUE(store.presets().at(QStringLiteral("Custom2"))->params.count(Blue));
}

TEST(LevelsPresetsTest, OneSharedStoreWhileAnyHolderExists)
{
    files({{QStringLiteral("Soft"), 2, {kSoft}}}, {});
    SmartPtr<LevelsPresets> a = LevelsPresets::acquire();
    SmartPtr<LevelsPresets> b = LevelsPresets::acquire();
    EXPECT_EQ(a.get(), b.get());
    // Clears the pointer passed in; the store lives on because b still holds it, so the next
    // acquire gives the same object.
    LevelsPresets::release(a);
    EXPECT_FALSE(a);
    SmartPtr<LevelsPresets> c = LevelsPresets::acquire();
    EXPECT_EQ(c.get(), b.get());
    LevelsPresets::release(b);
    LevelsPresets::release(c);
    // A new store reads the files again.
    files({{QStringLiteral("Hard"), 2, {kSoft}}}, {});
    // The last holder is gone, so this builds a store from the new file; the old one would still
    // list .Soft.
    SmartPtr<LevelsPresets> d = LevelsPresets::acquire();
    EXPECT_EQ(keysOf(*d), QStringList{QStringLiteral(".Hard")});
    LevelsPresets::release(d);
}

// The shipped factory file reads as factory presets, each compatible with its colour space.
TEST(LevelsPresetsTest, ShippedFactoryFile)
{
    files({}, {});
    // files() with empty lists creates no folder, and QFile::copy neither creates one nor
    // overwrites an existing file.
    QDir().mkpath(QFileInfo(LevelsPresets::factoryFile()).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(NURVO_SOURCE_DIR "/resources/Presets/levels.presets"),
                            LevelsPresets::factoryFile()));
    LevelsPresets store;
    EXPECT_GE(store.presets().size(), 10u);
    EXPECT_TRUE(store.presets().count(QStringLiteral(".Soft")));
    for (const auto& [key, preset] : store.presets()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(key.startsWith(QLatin1Char('.')));
        for (const auto& entry : preset->params) {
            EXPECT_FALSE(entry.second.isIdentity());
            // An entry for ChannelNone names no colour space by itself, so the preset must say RGB
            // or CMYK. For a named channel the colour space follows from the channel and has to
            // agree with the preset.
            if (entry.first == ChannelNone)
                EXPECT_TRUE(preset->colorSpace == ColorSpaceRGB || preset->colorSpace == ColorSpaceCMYK);
            else
                EXPECT_EQ(ChannelSet{entry.first}.incompleteColorSpace(), preset->colorSpace);
        }
    }
    // Never written to the user file.
    SmartPtr<Preset> p = presetOf(2, {{Red, lp(0.2f, 1, 1, 0, 1)}});
    // Add saves the whole store, which now holds the factory presets as well, yet Mine must be the
    // only name in the file.
    store.Add(QStringLiteral("Mine"), p);
    EXPECT_EQ(writtenFile().names, QStringList{QStringLiteral("Mine")});
    QFile::remove(LevelsPresets::factoryFile());
}

}  // namespace LevelsPresetsTestFile
} // namespace
} // namespace Nurvo::Test
