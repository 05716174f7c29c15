/*
 * Saves colours into a settings group, loads them again and checks both the keys in the file and
 * the colour that comes back. Most tests follow one path: build a colour, write it with
 * SaveColorExchange through the adapter of an IniStore, call reopen(), then read with
 * LoadColorExchange or the raw QSettings. The fallback passed to the load must come back whole
 * when a group can't be used, while a single missing or unreadable component gets a default. A
 * loaded colour carries no profile, so a colour in a non-default profile has to be saved in
 * another form.
 */
#include "datastorage/color/ColorExchangeSettings.h"

#include "datastorage/cmm/CMMTestProfiles.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "services/settings/TSettings.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/colour/sCIExyY.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <limits>
#include <memory>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

// Channels are added in list order, so the position in the list is also the position of the sample
// in the pixel that colourOf builds.
PixelFormat formatOf(std::initializer_list<Channel> channels)
{
    PixelFormat f;
    for (Channel c : channels)
        f.addChannel(c, TypeF32);
    return f;
}

// Samples pair with channels by position. The buffer has room for five floats, enough for CMYK
// with alpha, so a caller may pass at most five samples. The colour gets no profile.
ColorExchange colourOf(std::initializer_list<Channel> channels, std::initializer_list<float> samples)
{
    // Zero-filled, so a channel listed without a sample reads as 0 instead of stack garbage.
    float pixel[5] = {};
    int i = 0;
    for (float s : samples)
        pixel[i++] = s;
    return ColorExchange(formatOf(channels), CMM::cProfile::ptr_t(), pixel);
}

// Asks the registry first for its profile name for the space and then for the profile of that
// name, so the tests don't fix a profile name themselves.
CMM::cProfile::ptr_t defaultProfile(ColorSpace space)
{
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    return registry->Get(registry->ProfileName(space));
}

// A real INI store in a temporary folder, reopened from disk on demand so that what a load
// sees is what the file holds, not the writer's cache.
class IniStore
{
public:
    IniStore() : m_path(m_dir.filePath(QStringLiteral("colours.ini"))) { reopen(); }

    // Replaces both the settings object and its adapter, so a reference taken earlier from
    // settings() or raw() dangles afterwards and must be fetched again. QSettings objects open on
    // one file in one process share their data, which is why the old one is destroyed before the
    // new one is made.
    void reopen()
    {
        // The constructor also comes through here, when there is no settings object to flush yet.
        if (m_settings)
            m_settings->sync();
        m_settings.reset();
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        m_adapter = std::make_unique<TSettings<QSettings>>(m_settings.get());
    }

    ISettings& settings() { return *m_adapter; }
    QSettings& raw() { return *m_settings; }

    // childKeys() lists the keys directly in the group, not those in nested groups. The list is
    // sorted so that it can be compared with sorted() of the expected keys.
    QStringList keysOf(const QString& group)
    {
        m_settings->beginGroup(group);
        QStringList keys = m_settings->childKeys();
        m_settings->endGroup();
        keys.sort();
        return keys;
    }

private:
    // The order of these members matters. The path is built from the directory, and destruction
    // runs backwards: the adapter goes before the settings it points to, and the settings write
    // their last changes before the folder is removed.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<TSettings<QSettings>> m_adapter;
};

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

// The cases share the group "Swatch", so each save also has to clear what the case before it left.
// Gray, for example, follows an RGB case and must end with L, T and colorSpace, without B, G or R.
TEST(ColorExchangeSettingsTest, ColoursRoundTripThroughAnIniFile)
{
    struct Case
    {
        const char* name;
        ColorExchange color;
        QStringList keys;
    };
    // T is expected where alpha is not 1, including the fully transparent case with alpha 0. The
    // single-value cases have Extra, which records their channel, and no T.
    const Case cases[] = {
        {"opaque rgb", colourOf({Red, Green, Blue}, {0.2f, 0.4f, 0.6f}), {"B", "G", "R", "colorSpace"}},
        {"translucent rgb", ColorExchange(QColor(255, 0, 0, 128)), {"B", "G", "R", "T", "colorSpace"}},
        {"transparent rgb", colourOf({Red, Green, Blue, Alpha}, {0.1f, 0.0f, 1.0f, 0.0f}),
         {"B", "G", "R", "T", "colorSpace"}},
        {"gray", colourOf({Gray, Alpha}, {0.3f, 0.25f}), {"L", "T", "colorSpace"}},
        {"cmyk", colourOf({Cyan, Magenta, Yellow, Black, Alpha}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}),
         {"C", "K", "M", "T", "Y", "colorSpace"}},
        {"lab", ColorExchange(CMM::sCIELab{54.29f, 80.81f, 69.89f}), {"L", "a", "b", "colorSpace"}},
        {"mask", colourOf({Mask}, {0.3f}), {"Extra", "L", "colorSpace"}},
        {"alpha", colourOf({Alpha}, {1.0f / 3.0f}), {"Extra", "L", "colorSpace"}},
        {"rgb held in the default profile", [] {
             ColorExchange c(QColor::fromRgbF(0.7, 0.1, 0.9, 0.6));
             // Naming the default RGB profile explicitly must not change how the colour is stored:
             // it stays R, G and B and isn't turned into Lab.
             c.profile = defaultProfile(ColorSpaceRGB);
             return c;
         }(),
         {"B", "G", "R", "T", "colorSpace"}},
    };
    IniStore store;
    // Differs from the case colours, so a load that wrongly gives up and returns it fails the
    // comparison.
    const ColorExchange fallback(QColor(1, 2, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SaveColorExchange(store.settings(), "Swatch", c.color));
        store.reopen();
        EXPECT_EQ(store.keysOf(QStringLiteral("Swatch")), sorted(c.keys));
        const ColorExchange loaded = LoadColorExchange(store.settings(), "Swatch", fallback);
        EXPECT_EQ(loaded.space, c.color.space);
        EXPECT_EQ(loaded.channel, c.color.channel);
        EXPECT_FALSE(loaded.profile);
        // Exact: components and alpha are the floats that were saved.
        EXPECT_TRUE(loaded.IsEqual(c.color, false))
            << loaded.values[0] << ' ' << loaded.values[1] << ' ' << loaded.values[2] << ' ' << loaded.values[3]
            << ' ' << loaded.values[4];
    }
}

// The numbers are written out here instead of taken from the enums, because they are what existing
// files contain. Renumbering a color space or channel makes this test fail.
TEST(ColorExchangeSettingsTest, SavedValuesAreTheDocumentedKeys)
{
    IniStore store;
    ASSERT_TRUE(SaveColorExchange(store.settings(), "K1", colourOf({Mask}, {0.3f})));
    ASSERT_TRUE(SaveColorExchange(store.settings(), "K2", colourOf({Cyan, Magenta, Yellow, Black, Alpha},
                                                                     {0.0f, 0.0f, 0.0f, 1.0f, 0.5f})));
    store.reopen();
    QSettings& raw = store.raw();
    EXPECT_EQ(raw.value("K1/colorSpace").toInt(), 0);
    EXPECT_EQ(raw.value("K1/Extra").toInt(), 14);
    // The float is widened to double on saving, so the stored number is about 0.3000000119.
    // Comparing with the double 0.3 would fail.
    EXPECT_DOUBLE_EQ(raw.value("K1/L").toDouble(), double(0.3f));
    EXPECT_EQ(raw.value("K2/colorSpace").toInt(), 3);
    EXPECT_DOUBLE_EQ(raw.value("K2/T").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(raw.value("K2/K").toDouble(), 1.0);
}

// The first save writes C, K, M, T, Y and colorSpace. If its T of 0.5 survived the second save,
// the opaque RGB colour would load half transparent.
TEST(ColorExchangeSettingsTest, OpaqueColourLeavesNoStaleKeys)
{
    IniStore store;
    ASSERT_TRUE(SaveColorExchange(store.settings(), "Swatch",
                                  colourOf({Cyan, Magenta, Yellow, Black, Alpha}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f})));
    ASSERT_TRUE(SaveColorExchange(store.settings(), "Swatch", ColorExchange(QColor(10, 20, 30))));
    store.reopen();
    EXPECT_EQ(store.keysOf(QStringLiteral("Swatch")), sorted({"B", "G", "R", "colorSpace"}));
    const ColorExchange loaded = LoadColorExchange(store.settings(), "Swatch", ColorExchange());
    EXPECT_EQ(loaded.values[3], 1.0f);
}

// The profile itself isn't stored, so bare R, G and B would later be read as a different colour.
// Lab needs no profile to keep its meaning.
TEST(ColorExchangeSettingsTest, ColourInAnotherProfileIsStoredAsItsLab)
{
    ColorExchange wide(QColor::fromRgbF(0.6, 0.5, 0.45, 0.5));
    wide.profile = Nurvo::Test::wideRGB();

    IniStore store;
    ASSERT_TRUE(SaveColorExchange(store.settings(), "Swatch", wide));
    store.reopen();
    EXPECT_EQ(store.keysOf(QStringLiteral("Swatch")), sorted({"L", "T", "a", "b", "colorSpace"}));
    EXPECT_EQ(store.raw().value("Swatch/colorSpace").toInt(), 4);

    const ColorExchange loaded = LoadColorExchange(store.settings(), "Swatch", ColorExchange());
    EXPECT_EQ(loaded.space, ColorSpaceLab);
    EXPECT_FALSE(loaded.profile);
    // Alpha may move by up to one 16-bit step in the conversion: 0.5 * 65535 is 32767.5, which no
    // 16-bit value holds exactly.
    EXPECT_NEAR(loaded.values[3], 0.5f, 1.0f / 65535.0f);

    // The loaded Lab is the same colour: on an sRGB display both draw alike.
    const CMM::cProfile::ptr_t display = defaultProfile(ColorSpaceRGB);
    const QColor before = wide.GetQColor(display);
    const QColor after = loaded.GetQColor(display);
    ASSERT_TRUE(before.isValid());
    ASSERT_TRUE(after.isValid());
    EXPECT_NEAR(after.redF(), before.redF(), 2.0 / 255.0);
    EXPECT_NEAR(after.greenF(), before.greenF(), 2.0 / 255.0);
    EXPECT_NEAR(after.blueF(), before.blueF(), 2.0 / 255.0);
}

// A false result doesn't mean that nothing was written. The group still holds the raw components,
// and the caller learns that their profile was lost.
TEST(ColorExchangeSettingsTest, UnconvertibleProfileSavesTheComponentsNotBlack)
{
    // An RGB colour tagged with a gray profile cannot reach Lab.
    CMM::sCIExyY white;
    white.Set(CMM::kD50XYZ);
    CMM::cGammaTable curve;
    const float gamma = 1.0f;
    curve.Build(256, 1, &gamma);
    ColorExchange odd(QColor(200, 100, 50));
    odd.profile = CMM::cProfile::CreateGray(&white, &curve);

    IniStore store;
    EXPECT_FALSE(SaveColorExchange(store.settings(), "Swatch", odd));
    store.reopen();
    const ColorExchange loaded = LoadColorExchange(store.settings(), "Swatch", ColorExchange());
    // Loading yields a colour without a profile, so the expected value drops it too. The
    // default-constructed fallback is black and can't pass for this colour.
    ColorExchange expected = odd;
    expected.profile.reset();
    EXPECT_TRUE(loaded.IsEqual(expected, false));
}

TEST(ColorExchangeSettingsTest, UnusableGroupsGiveTheFallback)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> keys;
    };
    // The groups fail for different reasons: no usable Extra for space 0, a channel number that
    // isn't one of the non-colour channels, or a color space that can't be loaded. Extra 14, which
    // the mask test saves, is the kind of number that would be accepted.
    const Case cases[] = {
        {"empty group", {}},
        {"none without channel", {{"colorSpace", 0}, {"L", 0.5}}},
        {"none with a colour channel", {{"colorSpace", 0}, {"Extra", 2}, {"L", 0.5}}},
        {"none with a user channel", {{"colorSpace", 0}, {"Extra", 17}, {"L", 0.5}}},
        {"indexed", {{"colorSpace", 5}, {"Extra", 0}, {"L", 0.5}}},
        {"negative space", {{"colorSpace", -1}, {"R", 0.5}}},
        {"space not a number", {{"colorSpace", "RGB"}, {"R", 0.5}}},
    };
    ColorExchange fallback(QColor(9, 8, 7));
    // A colour read from the file has no profile, so finding this one on the result proves that
    // the fallback itself was returned.
    fallback.profile = Nurvo::Test::wideRGB();
    IniStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys of the previous case. Otherwise its Extra or L would mix with the next
        // case, and the test would no longer check the group it lists.
        store.raw().remove(QStringLiteral("G"));
        for (const auto& kv : c.keys)
            store.raw().setValue(QStringLiteral("G/") + QString::fromLatin1(kv.first), kv.second);
        store.reopen();
        const ColorExchange loaded = LoadColorExchange(store.settings(), "G", fallback);
        EXPECT_TRUE(loaded.IsEqual(fallback, false));
        EXPECT_EQ(loaded.profile, fallback.profile);
    }
}

// Once the color space is valid, the load repairs single components instead of giving up: an
// absent or unreadable ink or primary becomes 0, and such an alpha becomes 1. A broken T therefore
// gives an opaque colour, not an invisible one.
TEST(ColorExchangeSettingsTest, MissingAndUnreadableKeysReadAsDefaults)
{
    IniStore store;
    store.raw().setValue("Only/colorSpace", 3);
    store.raw().setValue("Only/C", 0.25);
    store.raw().setValue("Bad/colorSpace", 2);
    store.raw().setValue("Bad/R", "not a number");
    store.raw().setValue("Bad/G", 0.5);
    store.raw().setValue("Bad/T", "x");
    store.reopen();

    const ColorExchange cyan = LoadColorExchange(store.settings(), "Only", ColorExchange());
    EXPECT_TRUE(cyan.IsEqual(colourOf({Cyan, Magenta, Yellow, Black, Alpha}, {0.25f, 0.0f, 0.0f, 0.0f, 1.0f}),
                             false));
    const ColorExchange bad = LoadColorExchange(store.settings(), "Bad", ColorExchange());
    EXPECT_TRUE(bad.IsEqual(colourOf({Red, Green, Blue, Alpha}, {0.0f, 0.5f, 0.0f, 1.0f}), false));
}

// A null group name is treated like an empty one: the save returns false and the load returns its
// fallback. The group opened here stands for the caller's position, which must be the same
// afterwards.
TEST(ColorExchangeSettingsTest, EmptyGroupNameTouchesNothing)
{
    // An empty group would make the save clear the caller's whole current group.
    IniStore store;
    store.raw().setValue("Gradient/RecentColors/Keep", 42);
    store.raw().setValue("Gradient/RecentColors/Point_1/Color/colorSpace", 1);
    store.raw().beginGroup(QStringLiteral("Gradient/RecentColors"));
    EXPECT_FALSE(SaveColorExchange(store.settings(), "", ColorExchange(QColor(1, 2, 3))));
    EXPECT_FALSE(SaveColorExchange(store.settings(), nullptr, ColorExchange(QColor(1, 2, 3))));
    const ColorExchange fallback(QColor(4, 5, 6));
    EXPECT_TRUE(LoadColorExchange(store.settings(), "", fallback).IsEqual(fallback, false));
    EXPECT_EQ(store.raw().group(), QStringLiteral("Gradient/RecentColors"));
    store.raw().endGroup();
    store.reopen();
    EXPECT_EQ(store.raw().value("Gradient/RecentColors/Keep").toInt(), 42);
    EXPECT_EQ(store.raw().value("Gradient/RecentColors/Point_1/Color/colorSpace").toInt(), 1);
    // Catches a save that wrote its keys straight into the caller's group.
    EXPECT_FALSE(store.raw().contains("Gradient/RecentColors/colorSpace"));
}

TEST(ColorExchangeSettingsTest, NestedGroupIsRestoredAndSiblingsKept)
{
    IniStore store;
    // This reference belongs to the current adapter and must not be used after reopen() below.
    ISettings& s = store.settings();
    s.beginGroup(QStringLiteral("Gradient/RecentColors/Point_1"));
    s.setValue(QStringLiteral("Position"), 0.5);
    const ColorExchange c = colourOf({Gray, Alpha}, {0.75f, 0.5f});
    ASSERT_TRUE(SaveColorExchange(s, "Color", c));
    // Group names are relative to the open group, so the save has to leave as many groups as it
    // enters. One left open would shift the path of the caller's later keys.
    EXPECT_EQ(s.group(), QStringLiteral("Gradient/RecentColors/Point_1"));
    const ColorExchange loaded = LoadColorExchange(s, "Color", ColorExchange());
    EXPECT_EQ(s.group(), QStringLiteral("Gradient/RecentColors/Point_1"));
    s.endGroup();
    EXPECT_TRUE(loaded.IsEqual(c, false));
    store.reopen();
    EXPECT_DOUBLE_EQ(store.raw().value("Gradient/RecentColors/Point_1/Position").toDouble(), 0.5);
    EXPECT_EQ(store.raw().value("Gradient/RecentColors/Point_1/Color/colorSpace").toInt(), 1);
}

// NaN is unequal to 1, but also not less than 1. A save that tested for alpha below 1 would drop
// the key, and the colour would come back opaque.
TEST(ColorExchangeSettingsTest, NanAlphaIsWrittenNotTakenForOpaque)
{
    ColorExchange c(QColor(10, 20, 30));
    c.values[3] = std::numeric_limits<float>::quiet_NaN();
    IniStore store;
    ASSERT_TRUE(SaveColorExchange(store.settings(), "Swatch", c));
    store.reopen();
    EXPECT_TRUE(store.raw().contains("Swatch/T"));
}
