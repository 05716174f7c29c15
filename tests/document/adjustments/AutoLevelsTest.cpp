// Auto colour correction: ToParams against a percentile computed here on synthetic histograms, the
// merges by colour space, the settings and the options dialog.
#include "document/adjustments/ACCOptionsDlg.h"
#include "document/adjustments/AutoLevelsParam.h"

#include "datastorage/pixel/ChannelSet.h"
#include "services/settings/TSettings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace Nurvo::Test {
namespace {

using namespace Nurvo::DataStorage;
using Document::ACCOptionsDlg;
using Document::AutoLevelsParam;
using Statistic = HistogramData::Statistic;

// Checks automatic levels by feeding made-up histograms to AutoLevelsParam::ToParams and comparing
// the clip points it writes into a LevelsMap. The random test sets them against percentiles(), a
// second calculation from cumulative sums, while the worked tests use bins simple enough to follow
// by hand. Histograms are wrapped by statOf() and parameters by paramsOf(). The last tests put the
// same parameters through a temporary settings file and through clicks in the options dialog. Clip
// points are compared with EXPECT_EQ, so the arithmetic here has to round exactly as ToParams
// does.
Statistic statOf(Channel c, std::vector<int> bins)
{
    Statistic st;
    st.id = c;
    st.bins = std::move(bins);
    return st;
}

// The clip points from cumulative sums: the first bin whose sum from the dark end reaches the limit
// (never past n - 1), and the last bin whose sum to the light end reaches it.
std::pair<float, float> percentiles(const std::vector<int>& bins, float low, float high)
{
    const int n = int(bins.size());
    const long long total = std::accumulate(bins.begin(), bins.end(), 0LL);
    // The limit is a pixel count cut down to a whole number: 0.1 % of 10000 pixels is 10, while
    // 0.1 % of 999 is 0.999 and becomes 0. Keep the order of the float products, since a different
    // rounding can move the limit by one pixel and the clip point with it.
    const long long lowLimit = (long long)(low * (float(total) * 0.01f));
    const long long highLimit = (long long)(high * (float(total) * 0.01f));
    std::vector<long long> up(bins.size()), down(bins.size());
    std::partial_sum(bins.begin(), bins.end(), up.begin());
    // Reverse iterators on both sides leave in down[k] the number of pixels from bin k to the last
    // bin.
    std::partial_sum(bins.rbegin(), bins.rend(), down.rbegin());
    // The counts are not negative, so the sums never fall and a binary search works. A limit of 0
    // is met at bin 0 even if that bin is empty.
    int dark = int(std::lower_bound(up.begin(), up.end(), lowLimit) - up.begin());
    dark = n < 2 ? 0 : std::min(dark, n - 1);
    int light = -1;
    // No early exit: down falls or stays level as k grows, so the last hit is the lightest bin
    // that still reaches the limit. A limit of 0 gives n - 1.
    for (int k = 0; k < n; ++k)
        if (down[std::size_t(k)] >= highLimit)
            light = k;
    // Divided by n and not by n - 1, so the last of 256 bins gives 255/256 rather than 1. The
    // caller must pass at least one bin.
    return {float(dark) / float(n), float(light) / float(n)};
}

const ChannelSet kRGB = ChannelSet::standardChannels(ColorSpaceRGB, false);
const ChannelSet kCMYK = ChannelSet::standardChannels(ColorSpaceCMYK, false);
const ChannelSet kLab = ChannelSet::standardChannels(ColorSpaceLab, false);

// Algorithm 1 merges the colour channels into a shared stretch, 2 stretches them separately. The
// clips are percentages, so 0.1f means one pixel in a thousand.
AutoLevelsParam paramsOf(int algorithm, float shadows, float highlights)
{
    AutoLevelsParam p;
    p.Algorithm = algorithm;
    p.ShadowsClip = shadows;
    p.HighlightsClip = highlights;
    return p;
}

TEST(AutoLevelsTest, PerChannelPointsAreThePercentiles)
{
    std::mt19937 rng(107);
    for (int round = 0; round < 200; ++round) {
        const int n = std::uniform_int_distribution<int>(1, 300)(rng);
        std::vector<int> bins(static_cast<std::size_t>(n));
        // In about one round in four, roughly three quarters of the bins are empty. The cumulative
        // sums then have flat runs, where taking the first or the last matching bin makes a
        // difference.
        const int spread = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int& b : bins)
            b = spread == 0 && std::uniform_int_distribution<int>(0, 3)(rng)
                    ? 0
                    : std::uniform_int_distribution<int>(0, 5000)(rng);
        const float low = std::uniform_real_distribution<float>(0.0f, 9.99f)(rng);
        const float high = std::uniform_real_distribution<float>(0.0f, 9.99f)(rng);
        // A histogram without pixels takes the defaults, with a light point of 1, whereas
        // percentiles() would return (n - 1)/n. One pixel keeps the round on the percentile path.
        if (std::accumulate(bins.begin(), bins.end(), 0) == 0)
            bins[0] = 1;
        SCOPED_TRACE("round " + std::to_string(round) + " n " + std::to_string(n));
        LevelsMap levels;
        paramsOf(2, low, high).ToParams(ChannelSet{Gray}, {statOf(Gray, bins)}, levels);
        const auto [dark, light] = percentiles(bins, low, high);
        EXPECT_EQ(levels[Gray].SrcDark, dark);
        EXPECT_EQ(levels[Gray].SrcLight, light);
        EXPECT_EQ(levels[Gray].Gamma, 1.0f);
    }
}

TEST(AutoLevelsTest, WorkedHistograms)
{
    std::vector<int> oneBin(256, 0);
    oneBin[100] = 10000;
    std::vector<int> few(256, 0);
    few[100] = 999;
    std::vector<int> full(256, 7);
    struct Case
    {
        const char* name;
        std::vector<int> bins;
        float shadows, highlights, dark, light;
    };
    const Case cases[] = {
        {"10 000 pixels in bin 100", oneBin, 0.1f, 0.1f, 100 / 256.0f, 100 / 256.0f},
        {"fewer than 1000 pixels: both limits are 0", few, 0.1f, 0.1f, 0.0f, 255 / 256.0f},
        {"no clipping", full, 0.0f, 0.0f, 0.0f, 255 / 256.0f},
        {"no bins", {}, 0.1f, 0.1f, 0.0f, 1.0f},
        {"no pixels", std::vector<int>(256, 0), 0.1f, 0.1f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelsMap levels;
        // Starts from an entry with odd values in all five fields, so the nearlyEqual below shows
        // that gamma and the last two fields are reset too, not just the clip points.
        levels[Gray] = LevelsParam{0.3f, 0.4f, 2.0f, 0.1f, 0.9f};
        paramsOf(2, c.shadows, c.highlights).ToParams(ChannelSet{Gray}, {statOf(Gray, c.bins)}, levels);
        EXPECT_EQ(levels[Gray].SrcDark, c.dark);
        EXPECT_EQ(levels[Gray].SrcLight, c.light);
        EXPECT_TRUE((LevelsParam{c.dark, c.light, 1, 0, 1}.nearlyEqual(levels[Gray])));
    }
    // A channel without a statistic gets the defaults, not a guess.
    LevelsMap levels;
    // at() throws on a missing key, so this also requires ToParams to create the entry.
    paramsOf(2, 0.1f, 0.1f).ToParams(ChannelSet{Gray}, {}, levels);
    EXPECT_TRUE(levels.at(Gray).isIdentity());
}

// A histogram whose points are exactly lo and hi (1000 bins, half the pixels at each).
Statistic ranged(Channel c, int lo, int hi)
{
    // With 10000 pixels a 0.1 % clip is 10 pixels, and the 5000 in one bin pass it at once. Bins
    // 100 and 900 therefore give exactly 0.1f and 0.9f.
    std::vector<int> bins(1000, 0);
    bins[std::size_t(lo)] = 5000;
    bins[std::size_t(hi)] = 5000;
    return statOf(c, bins);
}

// The red product is formed in float, the other two in double, and the sum is rounded to float
// once at the end. The exact comparisons depend on this mixture of precisions.
float mix(float r, float g, float b)
{
    return float(double(0.3f * r) + 0.59 * double(g) + 0.11 * double(b));
}

TEST(AutoLevelsTest, MergesByColourSpace)
{
    const std::vector<Statistic> rgb = {ranged(Red, 100, 900), ranged(Green, 200, 800), ranged(Blue, 300, 700)};
    const LevelsParam composite{0.2f, 0.6f, 1.5f, 0, 1};

    LevelsMap mono{{ChannelNone, composite}};
    paramsOf(1, 0.1f, 0.1f).ToParams(kRGB, rgb, mono);
    for (Channel c : {Red, Green, Blue}) {
        EXPECT_EQ(mono[c].SrcDark, mix(0.1f, 0.2f, 0.3f)) << c;
        EXPECT_EQ(mono[c].SrcLight, mix(0.9f, 0.8f, 0.7f)) << c;
        // 0.3 * 0.1 + 0.59 * 0.2 + 0.11 * 0.3 = 0.181, and for the light end 0.27 + 0.472 + 0.077
        // = 0.819. The literal numbers guard against an error shared by mix() and ToParams.
        EXPECT_NEAR(mono[c].SrcDark, 0.181, 1e-6);
        EXPECT_NEAR(mono[c].SrcLight, 0.819, 1e-6);
    }
    EXPECT_TRUE(mono[ChannelNone].nearlyEqual(composite)) << "the composite entry is never touched";

    LevelsMap each{{ChannelNone, composite}};
    paramsOf(2, 0.1f, 0.1f).ToParams(kRGB, rgb, each);
    const float want[][2] = {{0.1f, 0.9f}, {0.2f, 0.8f}, {0.3f, 0.7f}};
    for (int i = 0; i < 3; ++i) {
        // Relies on Red, Green and Blue being consecutive enumerators.
        const Channel c = Channel(Red + i);
        EXPECT_EQ(each[c].SrcDark, want[i][0]) << c;
        EXPECT_EQ(each[c].SrcLight, want[i][1]) << c;
    }
    EXPECT_TRUE(each[ChannelNone].nearlyEqual(composite));

    // CMYK: Black keeps its entry; the clips swap, since ink counts from the light end.
    std::vector<int> skew(256, 0);
    skew[10] = 20; // 2 % of the pixels at the low-ink end
    skew[128] = 960;
    skew[250] = 20;
    const std::vector<Statistic> cmyk = {statOf(Cyan, skew), statOf(Magenta, skew), statOf(Yellow, skew),
                                         statOf(Black, skew)};
    const LevelsParam black{0.05f, 0.95f, 1.2f, 0, 1};
    LevelsMap ink{{Black, black}};
    // Of 1000 pixels, 1 % is 10 and 5 % is 50. From the low end, bin 10 holds 20, short of 50, so
    // the dark point is bin 128; from the high end, the 20 in bin 250 pass 10. Unswapped clips
    // would give bins 10 and 128 instead.
    paramsOf(2, 1.0f, 5.0f).ToParams(kCMYK, cmyk, ink);
    // Black has a statistic of its own in the input, so its entry is kept by rule and not for want
    // of data.
    EXPECT_TRUE(ink[Black].nearlyEqual(black));
    EXPECT_EQ(ink[Cyan].SrcDark, 128 / 256.0f) << "HighlightsClip clips the low-ink end";
    EXPECT_EQ(ink[Cyan].SrcLight, 250 / 256.0f) << "ShadowsClip clips the high-ink end";
    LevelsMap inkMono{{Black, black}};
    paramsOf(1, 1.0f, 5.0f).ToParams(kCMYK, cmyk, inkMono);
    // Ink is merged through its complement: 1 - 0.5 for each of the three inks, weighted as in
    // mix(), then inverted again. The dark point here is 128/256 = 0.5.
    const float d = float(1.0 - (double(0.3f * (1.0f - 0.5f)) + 0.59 * 0.5 + 0.11 * 0.5));
    for (Channel c : {Cyan, Magenta, Yellow})
        EXPECT_EQ(inkMono[c].SrcDark, d) << c;
    EXPECT_TRUE(inkMono[Black].nearlyEqual(black));

    // Lab under Algorithm 1: A and B get the full range, L its stretch.
    const std::vector<Statistic> lab = {ranged(L, 100, 900), ranged(A, 200, 800), ranged(B, 300, 700)};
    LevelsMap labMono;
    paramsOf(1, 0.1f, 0.1f).ToParams(kLab, lab, labMono);
    EXPECT_EQ(labMono[L].SrcDark, 0.1f);
    EXPECT_EQ(labMono[L].SrcLight, 0.9f);
    for (Channel c : {A, B})
        EXPECT_TRUE(labMono[c].isIdentity()) << c;
    LevelsMap labEach;
    paramsOf(2, 0.1f, 0.1f).ToParams(kLab, lab, labEach);
    EXPECT_EQ(labEach[B].SrcDark, 0.3f);
}

// A settings store in a temporary directory. The member order matters: the store needs the
// directory's path and the settings point to the store, and on destruction the store writes its
// file before the directory is removed.
class SettingsFile
{
public:
    SettingsFile() : store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat), settings(&store)
    {
        // The keys used by the tests, such as Auto/ShadowsClip, are relative to this group.
        store.beginGroup(QStringLiteral("Filters/Parameters/Levels"));
    }

    QTemporaryDir dir;
    QSettings store;
    TSettings<QSettings> settings;
};

TEST(AutoLevelsTest, SettingsReadBackAndOutsideValuesAreHeld)
{
    {
        SettingsFile f;
        AutoLevelsParam p;
        ACCOptionsDlg::RestoreParameters(f.settings, p);
        EXPECT_EQ(p.Algorithm, 2) << "an empty store reads per-channel contrast";
        EXPECT_EQ(p.ShadowsClip, 0.1f);
        EXPECT_EQ(p.HighlightsClip, 0.1f);

        // 0.5 and 2.25 are exact in binary, so they survive the trip between float and double and
        // can be compared with EXPECT_EQ.
        ACCOptionsDlg::SaveParameters(f.settings, paramsOf(1, 0.5f, 2.25f));
        EXPECT_EQ(f.store.value(QStringLiteral("Auto/ShadowsClip")).toDouble(), 0.5);
        AutoLevelsParam back;
        ACCOptionsDlg::RestoreParameters(f.settings, back);
        EXPECT_EQ(back.Algorithm, 1);
        EXPECT_EQ(back.ShadowsClip, 0.5f);
        EXPECT_EQ(back.HighlightsClip, 2.25f);
    }
    struct Case
    {
        QVariant stored;
        float read;
    };
    // Numbers out of range are held at the nearest bound, 0 or 9.99; text that is no number and
    // NaN fall back to the default 0.1; numeric text is converted.
    const Case cases[] = {{-5.0, 0.0f},
                          {1e30, 9.99f},
                          {QStringLiteral("lots"), 0.1f},
                          {std::nan(""), 0.1f},
                          {QStringLiteral("3.5"), 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        SettingsFile f;
        f.store.setValue(QStringLiteral("Auto/ShadowsClip"), c.stored);
        f.store.setValue(QStringLiteral("Auto/HighlightsClip"), c.stored);
        AutoLevelsParam p;
        ACCOptionsDlg::RestoreParameters(f.settings, p);
        EXPECT_EQ(p.ShadowsClip, c.read);
        EXPECT_EQ(p.HighlightsClip, c.read);
    }
}

TEST(AutoLevelsTest, DialogEmitsOncePerChangeAndRestoresDefaults)
{
    ACCOptionsDlg dlg(paramsOf(2, 0.5f, 0.7f), nullptr, true);
    QSignalSpy changed(&dlg, &ACCOptionsDlg::parametersChanged);
    auto* mono = dlg.findChild<QRadioButton*>(QStringLiteral("rbMonochromatic"));
    auto* each = dlg.findChild<QRadioButton*>(QStringLiteral("rbPerChannel"));
    auto* shadows = dlg.findChild<QDoubleSpinBox*>(QStringLiteral("dsbShadows"));
    auto* save = dlg.findChild<QCheckBox*>(QStringLiteral("cbSaveAsDefaults"));
    auto* restore = dlg.findChild<QPushButton*>(QStringLiteral("btnRestoreDefaults"));
    ASSERT_TRUE(mono && each && shadows && save && restore);
    EXPECT_TRUE(each->isChecked());
    EXPECT_EQ(shadows->value(), 0.5);
    EXPECT_EQ(shadows->maximum(), 9.99);

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The signal may already have arrived while the window was being exposed, and wait() would
    // then sit out its timeout for a second one, so the count is tested first.
    ASSERT_TRUE(changed.count() == 1 || changed.wait()) << "every showing emits once";
    changed.clear();

    // The click changes two buttons, one going off and one going on, yet a single signal is
    // expected.
    QTest::mouseClick(mono, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1) << "a switch between the buttons acts once";
    EXPECT_EQ(dlg.parameters().Algorithm, 1);
    QTest::mouseClick(each, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(dlg.parameters().Algorithm, 2);

    // On the box itself: a wide check box takes clicks only on its box and text.
    QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(6, save->height() / 2));
    EXPECT_TRUE(dlg.saveAsDefaults());
    // Drops whatever the check box may have emitted, so that the count below belongs to the
    // restore click.
    changed.clear();
    QTest::mouseClick(restore, Qt::LeftButton);
    // The button's default differs from that of an empty settings store, which reads Algorithm 2.
    EXPECT_EQ(dlg.parameters().Algorithm, 1) << "Restore Defaults selects monochromatic contrast";
    EXPECT_EQ(dlg.parameters().ShadowsClip, 0.1f);
    EXPECT_EQ(dlg.parameters().HighlightsClip, 0.1f);
    EXPECT_FALSE(dlg.saveAsDefaults());
    EXPECT_TRUE(mono->isChecked());
    // Algorithm and both clips change here, and the test leaves open whether they are reported
    // together or one by one.
    EXPECT_GE(changed.count(), 1);
    changed.clear();
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0) << "defaults again change nothing";
}

} // namespace
} // namespace Nurvo::Test
