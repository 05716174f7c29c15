// The profile registry: built-in profiles, name fall-backs, file profiles and their cleanup,
// replacement signals, and the display profile from the settings.
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/cmm/DisplayProfileSource.h"

#include "cmm/profile/ICCSignatures.h"
#include "cmm/lut/cGammaTable.h"

#include "common/MessageCapture.h"
#include "common/TestEnvironment.h"
#include "datastorage/cmm/CMMTestProfiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;

namespace {

// The process's registry, made without an X display so "*SCREEN0" cannot come from one.
cManagerCMM_Profile& registry()
{
    // The comma expression unsets the variable once, on the first call, and before the singleton
    // is requested below. In the opposite order the registry could be created while a display is
    // still visible.
    static const bool noDisplay = (qunsetenv("DISPLAY"), true);
    Q_UNUSED(noDisplay);
    return *ManagerCMM_Profile();
}

// Returns the path, or a null string if the file cannot be opened or nothing is written. The file
// is flushed and closed by its destructor on return, so the caller can load it at once.
QString writeProfile(const cProfile& p, const QString& name)
{
    const QString path = QDir(Nurvo::Test::TestEnvironment::root()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Nurvo::Test::profileBytes(p)) <= 0)
        return QString();
    return path;
}

// A null path removes the key, whereas an empty but non-null string would be stored as a value.
void setDisplayProfileSetting(const QString& path)
{
    QSettings settings(QStringLiteral("NURVO"), QStringLiteral("Palvorine"));
    if (path.isNull())
        settings.remove(QLatin1String(DisplayProfileKey));
    else
        settings.setValue(QLatin1String(DisplayProfileKey), path);
    // Writes the change out now, so that it is there for whoever reads the settings through
    // another QSettings object.
    settings.sync();
}

} // namespace

TEST(cManagerCMM_ProfileTest, BuiltInProfilesAreRegisteredUnderTheirNames)
{
    struct Case
    {
        const char* name;
        CMM::icColorSpaceSignature space;
    };
    // *Lab and *LabD65 share a colour space signature, so this table cannot tell them apart; the
    // white point checks further down do.
    const Case cases[] = {{"*sRGB", CMM::Sig::RGB},   {"*XYZ", CMM::Sig::XYZ},     {"*CMYK", CMM::Sig::CMYK},
                          {"*Lab", CMM::Sig::Lab},    {"*LabD65", CMM::Sig::Lab},  {"*Gray22", CMM::Sig::GRAY},
                          {"*SCREEN0", CMM::Sig::RGB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cProfile::ptr_t p = registry().Get(QString::fromLatin1(c.name));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->colorSpace, c.space);
        // The registry hands out its own object every time.
        EXPECT_EQ(registry().Get(QString::fromLatin1(c.name)), p);
    }
    // Without settings or a display, the screen is sRGB.
    EXPECT_EQ(registry().Get(QStringLiteral("*SCREEN0")), registry().Get(QStringLiteral("*sRGB")));
    // D50 and the 6504 K daylight white (x 0.3127, y 0.3290 within the locus' precision).
    const cProfile::ptr_t lab = registry().Get(QStringLiteral("*Lab"));
    EXPECT_NEAR(lab->mediaWhitePoint.X, 0.9642, 1e-3);
    EXPECT_NEAR(lab->mediaWhitePoint.Z, 0.8249, 1e-3);
    const cProfile::ptr_t d65 = registry().Get(QStringLiteral("*LabD65"));
    const CMM::sCIEXYZ w = d65->mediaWhitePoint;
    // Turns XYZ into chromaticity, x = X / (X + Y + Z). A white of about (0.9504, 1, 1.0888) sums
    // to 3.0392 and gives x 0.3127 and y 0.3290.
    EXPECT_NEAR(w.X / (w.X + w.Y + w.Z), 0.3127, 2e-3);
    EXPECT_NEAR(w.Y / (w.X + w.Y + w.Z), 0.3290, 2e-3);
}

TEST(cManagerCMM_ProfileTest, Gray22HasAPlainGammaOfTwo)
{
    const cProfile::ptr_t gray = registry().Get(QStringLiteral("*Gray22"));
    ASSERT_TRUE(gray);
    const CMM::cGammaTable* curve = gray->FindTag<CMM::cGammaTable>(CMM::Sig::kTRC);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->Count(), 256);
    for (int i : {0, 64, 128, 200, 255}) {
        SCOPED_TRACE(i);
        // The exponent is 2.0 despite the 22 in the name: entry 128 is 65535 * (128 / 255)^2,
        // about 16512.5. The tolerance of 1 leaves room for rounding to a whole table value.
        EXPECT_NEAR(curve->table[size_t(i)], 65535.0 * std::pow(i / 255.0, 2.0), 1.0);
    }
}

TEST(cManagerCMM_ProfileTest, ProfileNamesOfColourSpaces)
{
    const cManagerCMM_Profile& r = registry();
    EXPECT_EQ(r.ProfileName(ColorSpaceGray), QStringLiteral("*Gray22"));
    EXPECT_EQ(r.ProfileName(ColorSpaceRGB), QStringLiteral("*sRGB"));
    EXPECT_EQ(r.ProfileName(ColorSpaceIndexed), QStringLiteral("*sRGB"));
    EXPECT_EQ(r.ProfileName(ColorSpaceCMYK), QStringLiteral("*CMYK"));
    EXPECT_EQ(r.ProfileName(ColorSpaceLab), QStringLiteral("*Lab"));
    EXPECT_EQ(r.ProfileName(ColorSpaceNone), QString());
    // A value outside the known colour spaces gives an empty name, not a default profile.
    EXPECT_EQ(r.ProfileName(ColorSpace(9)), QString());
    // No GUI application: the primary screen's name.
    EXPECT_EQ(r.ProfileName(static_cast<const QWidget*>(nullptr)), QStringLiteral("*SCREEN0"));
}

TEST(cManagerCMM_ProfileTest, ConstantNamesFallBackOrReportTheirAbsence)
{
    {
        Nurvo::Test::MessageCapture messages;
        // An unknown screen number quietly takes the profile of *SCREEN0; the capture must stay
        // empty for this and for the empty name.
        EXPECT_EQ(registry().Get(QStringLiteral("*SCREEN3")), registry().Get(QStringLiteral("*SCREEN0")));
        EXPECT_FALSE(registry().Get(QString()));
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
    {
        Nurvo::Test::MessageCapture messages;
        EXPECT_FALSE(registry().Get(QStringLiteral("*Foo")));
        EXPECT_TRUE(messages.Contains(QStringLiteral("Constant profile *Foo not found")));
    }
    // A registry without the screen entry: every screen name ends in the message for *SCREEN0.
    cManagerCMM_Profile empty;
    Nurvo::Test::MessageCapture messages;
    EXPECT_FALSE(empty.Get(QStringLiteral("*SCREEN0")));
    EXPECT_FALSE(empty.Get(QStringLiteral("*SCREEN3")));
    // One message for each failed request. The second request asked for *SCREEN3 yet its message
    // names *SCREEN0, which shows that the fall-back happens before the report. The assertion also
    // guards the index below.
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Messages()[1].contains(QStringLiteral("Constant profile *SCREEN0 not found")));
}

TEST(cManagerCMM_ProfileTest, RegisterAnnouncesOnlyARealReplacement)
{
    // A registry of its own, so the replacements here do not reach the shared one that other tests
    // use.
    cManagerCMM_Profile r;
    QSignalSpy spy(&r, SIGNAL(ProfileChanged(Nurvo::CMM::cProfile::ptr_t, Nurvo::CMM::cProfile::ptr_t)));
    // The string-based SIGNAL is matched only at run time; a misspelled signature would leave a
    // spy that records nothing, and the zero counts below would pass for the wrong reason.
    ASSERT_TRUE(spy.isValid());
    const cProfile::ptr_t first = Nurvo::Test::wideRGB();
    const cProfile::ptr_t second = Nurvo::Test::adobeRGB();
    // The first registration under a name has no predecessor, so it is not a replacement; neither
    // is registering the same object again.
    r.Register("*SCREEN0", first);
    EXPECT_EQ(spy.count(), 0);
    r.Register("*SCREEN0", first);
    EXPECT_EQ(spy.count(), 0);
    r.Register("*SCREEN0", second);
    ASSERT_EQ(spy.count(), 1);
    // Argument 0 is the new profile and argument 1 the one it replaces.
    EXPECT_EQ(spy.at(0).at(0).value<cProfile::ptr_t>(), second);
    EXPECT_EQ(spy.at(0).at(1).value<cProfile::ptr_t>(), first);
    EXPECT_EQ(r.Get(QStringLiteral("*SCREEN0")), second);
}

TEST(cManagerCMM_ProfileTest, FileProfilesAreLoadedOnceAndCleanedWhenUnused)
{
    cManagerCMM_Profile r;
    r.Register("*sRGB", cProfile::Create_sRGB());
    const QString first = writeProfile(*Nurvo::Test::wideRGB(), QStringLiteral("first.icc"));
    const QString kept = writeProfile(*Nurvo::Test::adobeRGB(), QStringLiteral("kept.icc"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(kept.isEmpty());
    {
        // The pointer lives only in this block. Afterwards the test holds no reference to this
        // profile, which makes it eligible for the cleanup.
        const cProfile::ptr_t a = r.Get(first);
        ASSERT_TRUE(a);
        EXPECT_EQ(r.Get(first), a);
        EXPECT_EQ(Nurvo::Test::descriptionOf(a), QStringLiteral("Wide RGB test profile"));
    }
    // Held to the end of the test, so this entry must survive the cleanup.
    const cProfile::ptr_t held = r.Get(kept);
    ASSERT_TRUE(held);
    // A file that does not read is not entered; the next request tries again.
    QFile broken(QDir(Nurvo::Test::TestEnvironment::root()).filePath(QStringLiteral("broken.icc")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a profile");
    broken.close();
    {
        Nurvo::Test::MessageCapture quiet;
        EXPECT_FALSE(r.Get(broken.fileName()));
    }
    EXPECT_FALSE(r.Names().contains(broken.fileName()));

    // Fill past 100 entries with unused file profiles: the next load drops the unused ones.
    const QByteArray bytes = Nurvo::Test::profileBytes(*Nurvo::Test::wideRGB());
    int n = 0;
    // Starts at three names (*sRGB, first and kept) and adds one per pass, so 98 fillers bring it
    // to 101. Each returned pointer is dropped at once, leaving the fillers unused.
    while (r.Names().size() <= 100) {
        const QString path = QDir(Nurvo::Test::TestEnvironment::root()).filePath(QStringLiteral("filler%1.icc").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(r.Get(path));
    }
    // Reaching 101 entries removes nothing by itself; the cleanup comes with the next load.
    EXPECT_TRUE(r.Names().contains(first));
    const QString last = QDir(Nurvo::Test::TestEnvironment::root()).filePath(QStringLiteral("last.icc"));
    // QFile::copy does not overwrite, so last.icc must not exist yet.
    ASSERT_TRUE(QFile::copy(first, last));
    ASSERT_TRUE(r.Get(last));
    const QStringList names = r.Names();
    EXPECT_FALSE(names.contains(first));
    EXPECT_TRUE(names.contains(kept));
    EXPECT_TRUE(names.contains(last));
    EXPECT_TRUE(names.contains(QStringLiteral("*sRGB")));
    // What remains is *sRGB, kept and last. The constant name stays although the test holds no
    // pointer to it, and the profile just loaded is not dropped by its own request.
    EXPECT_EQ(names.size(), 3);
}

TEST(cManagerCMM_ProfileTest, DisplayProfileComesFromTheSettingsElseSRGB)
{
    cManagerCMM_Profile& r = registry();
    const cProfile::ptr_t srgb = r.Get(QStringLiteral("*sRGB"));
    // The test relies on starting without a display setting; the signal counts below assume sRGB
    // as the first screen profile.
    ASSERT_EQ(r.Get(QStringLiteral("*SCREEN0")), srgb);
    QSignalSpy spy(&r, SIGNAL(ProfileChanged(Nurvo::CMM::cProfile::ptr_t, Nurvo::CMM::cProfile::ptr_t)));

    const QString path = writeProfile(*Nurvo::Test::wideRGB("Display from settings"), QStringLiteral("display.icc"));
    setDisplayProfileSetting(path);
    // The registry is told to look again after the setting has been written; the other way round
    // it would still find the old value.
    r.NotifyDisplayChanged();
    const cProfile::ptr_t screen = r.Get(QStringLiteral("*SCREEN0"));
    EXPECT_EQ(Nurvo::Test::descriptionOf(screen), QStringLiteral("Display from settings"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<cProfile::ptr_t>(), screen);
    EXPECT_EQ(spy.at(0).at(1).value<cProfile::ptr_t>(), srgb);

    // A path that does not read falls back to sRGB.
    setDisplayProfileSetting(QDir(Nurvo::Test::TestEnvironment::root()).filePath(QStringLiteral("missing.icc")));
    {
        Nurvo::Test::MessageCapture quiet;
        r.NotifyDisplayChanged();
    }
    EXPECT_EQ(r.Get(QStringLiteral("*SCREEN0")), srgb);
    // The second signal is the change from the settings' profile back to sRGB.
    EXPECT_EQ(spy.count(), 2);

    // Unchanged: nothing announced.
    setDisplayProfileSetting(QString());
    // The key is gone now, but the screen was already sRGB after the failed path, so the same
    // object is found again and the count stays at 2. Removing the key also leaves no setting
    // behind for later tests.
    r.NotifyDisplayChanged();
    EXPECT_EQ(r.Get(QStringLiteral("*SCREEN0")), srgb);
    EXPECT_EQ(spy.count(), 2);
}
