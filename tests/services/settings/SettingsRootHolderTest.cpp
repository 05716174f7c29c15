/*
 * Checks that a SettingsRootHolder takes a settings object to its root while it lives and brings
 * it back to the former group when destroyed. The tests open an inner scope for the holder and
 * look at group() or the stored keys after that scope ends, since the return happens in the
 * destructor.
 */
#include "services/settings/SettingsRootHolder.h"

#include "services/settings/TSettings.h"

#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSettings>

using Nurvo::SettingsRootHolder;
using Nurvo::TSettings;

namespace {

struct Store
{
    // settings is declared before adapter, so the pointer handed to adapter refers to a finished
    // object and stays valid until adapter is gone.
    Store() : settings(Nurvo::Test::TestEnvironment::root() + QStringLiteral("/holder.ini"), QSettings::IniFormat), adapter(&settings) {}
    QSettings settings;
    TSettings<QSettings> adapter;
};

} // namespace

TEST(SettingsRootHolder, LeavesAndReentersEachLevel)
{
    struct Case
    {
        const char* name;
        QStringList levels; // beginGroup calls made before the holder
        QString afterOneEnd; // group() after one endGroup once the holder is gone
    };
    const Case cases[] = {
        {"two single levels", {"a", "b"}, "a"},
        {"a multi-part level", {"a", "b/c"}, "a"},
        {"three levels", {"x", "y", "z"}, "x/y"},
        {"one level", {"only"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store s;
        for (const QString& level : c.levels)
            s.adapter.beginGroup(level);
        const QString before = s.adapter.group();
        {
            SettingsRootHolder holder(s.adapter);
            EXPECT_TRUE(s.adapter.group().isEmpty());
        }
        EXPECT_EQ(s.adapter.group(), before);
        // Equal group() text is not enough: the levels must also come back as they were entered.
        // With a and b/c the group is a/b/c, and one endGroup() has to give a, not a/b.
        s.adapter.endGroup();
        EXPECT_EQ(s.adapter.group(), c.afterOneEnd);
    }
}

TEST(SettingsRootHolder, AtTheRootNothingChanges)
{
    Store s;
    {
        SettingsRootHolder holder(s.adapter);
        EXPECT_TRUE(s.adapter.group().isEmpty());
        s.adapter.setValue(QStringLiteral("k"), 1);
    }
    EXPECT_TRUE(s.adapter.group().isEmpty());
    EXPECT_EQ(s.settings.value(QStringLiteral("k")).toInt(), 1);
}

TEST(SettingsRootHolder, ValuesWrittenInsideLandAtTheRoot)
{
    Store s;
    s.adapter.beginGroup(QStringLiteral("Panel"));
    {
        SettingsRootHolder holder(s.adapter);
        // With Panel still in effect this key would become Panel/Gradient/RecentColors/count;
        // under the holder it lands without the prefix.
        s.adapter.setValue(QStringLiteral("Gradient/RecentColors/count"), 3);
    }
    s.adapter.setValue(QStringLiteral("inside"), 1);
    s.adapter.endGroup();
    EXPECT_EQ(s.settings.value(QStringLiteral("Gradient/RecentColors/count")).toInt(), 3);
    EXPECT_EQ(s.settings.value(QStringLiteral("Panel/inside")).toInt(), 1);
    EXPECT_FALSE(s.settings.contains(QStringLiteral("Panel/Gradient/RecentColors/count")));
}
