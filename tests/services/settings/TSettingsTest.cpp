/*
 * Checks the adapter that lets code written against ISettings work on a QSettings object.
 * Parameters are saved through the interface, then read back through the adapter, from the wrapped
 * store, or from the file on disk. The tests share one application store, which the fixture
 * empties before each of them, and the adapter borrows the store, so the store has to outlive it.
 */
#include "services/settings/TSettings.h"

#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <memory>

using Nurvo::ISettings;
using Nurvo::TSettings;
using Nurvo::Test::TestEnvironment;

namespace {

// The application's store: organisation "NURVO", application "Palvorine", native format.
std::unique_ptr<QSettings> applicationStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NURVO"),
                                       QStringLiteral("Palvorine"));
}

// Code that saves its parameters sees only the interface.
void saveParameters(ISettings& s)
{
    // The group and the array are both closed again before returning, so the caller is back at its
    // former level; the tests rely on this when they look up full paths such as Tools/Radius.
    s.beginGroup(QStringLiteral("Tools"));
    s.setValue(QStringLiteral("Radius"), 12);
    s.beginWriteArray(QStringLiteral("Recent"), 2);
    for (int i = 0; i < 2; ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("Name"), QStringLiteral("item%1").arg(i));
    }
    s.endArray();
    s.endGroup();
}

} // namespace

class TSettingsTest : public ::testing::Test
{
protected:
    // Clears through a temporary object. The store created later in the test has the same
    // organisation and application names, so it refers to the same settings and starts empty.
    void SetUp() override { applicationStore()->clear(); }
};

TEST_F(TSettingsTest, AdapterWritesIntoTheStoreItWraps)
{
    auto store = applicationStore();
    {
        TSettings<QSettings> adapter(store.get());
        saveParameters(adapter);
    }
    // The adapter is gone; the store is intact and holds what was written through it.
    EXPECT_EQ(store->value(QStringLiteral("Tools/Radius")).toInt(), 12);
    EXPECT_EQ(store->value(QStringLiteral("Tools/Recent/size")).toInt(), 2);
    // Array elements are stored from 1 upward: index 1 in saveParameters() wrote item1 under
    // number 2.
    EXPECT_EQ(store->value(QStringLiteral("Tools/Recent/2/Name")).toString(), QStringLiteral("item1"));
    // Writing once more after the adapter's scope shows that its destructor neither deleted nor
    // closed the store.
    store->setValue(QStringLiteral("After"), true);
    EXPECT_TRUE(store->contains(QStringLiteral("After")));
}

TEST_F(TSettingsTest, ReadsBackThroughTheInterface)
{
    auto store = applicationStore();
    TSettings<QSettings> adapter(store.get());
    saveParameters(adapter);
    ISettings& s = adapter;

    EXPECT_EQ(s.status(), QSettings::NoError);
    EXPECT_TRUE(s.isWritable());
    EXPECT_EQ(s.childGroups(), QStringList{QStringLiteral("Tools")});
    s.beginGroup(QStringLiteral("Tools"));
    EXPECT_EQ(s.group(), QStringLiteral("Tools"));
    EXPECT_EQ(s.childKeys(), QStringList{QStringLiteral("Radius")});
    EXPECT_TRUE(s.contains(QStringLiteral("Radius")));
    EXPECT_EQ(s.value(QStringLiteral("Missing"), 7).toInt(), 7);
    const int n = s.beginReadArray(QStringLiteral("Recent"));
    ASSERT_EQ(n, 2);
    s.setArrayIndex(1);
    EXPECT_EQ(s.value(QStringLiteral("Name")).toString(), QStringLiteral("item1"));
    s.endArray();
    // The key is relative to the open group, so this removes Tools/Radius. Of the four keys saved,
    // three remain for the count below.
    s.remove(QStringLiteral("Radius"));
    EXPECT_FALSE(s.contains(QStringLiteral("Radius")));
    s.endGroup();
    EXPECT_EQ(s.allKeys().size(), 3); // Tools/Recent/1/Name, 2/Name, size
    s.clear();
    EXPECT_TRUE(s.allKeys().isEmpty());
}

TEST_F(TSettingsTest, ApplicationStoreIsAnIniFileUnderTheConfigFolder)
{
    {
        auto store = applicationStore();
        TSettings<QSettings> adapter(store.get());
        adapter.setValue(QStringLiteral("Units/ScreenResolution"), 300);
        // Forces the value out to disk, so that the file can be examined independently of the
        // settings object.
        adapter.sync();
        EXPECT_EQ(store->fileName(), TestEnvironment::configHome() + QStringLiteral("/NURVO/Palvorine.conf"));
    }
    QFile file(TestEnvironment::configHome() + QStringLiteral("/NURVO/Palvorine.conf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // In the INI file the part before the slash becomes a section and the rest the key, so
    // Units/ScreenResolution appears as a line under [Units].
    EXPECT_TRUE(text.contains("[Units]"));
    EXPECT_TRUE(text.contains("ScreenResolution=300"));

    // A store reading that file gives strings: callers convert explicitly.
    QSettings reader(file.fileName(), QSettings::IniFormat);
    EXPECT_EQ(reader.value(QStringLiteral("Units/ScreenResolution")).toInt(), 300);
}
