// The process-wide switches of the skinned style, seen from the first style objects of a
// process. One test case only: nothing turns the switches off again, so the case needs a
// process of its own.
#include "style/skinned/NurvoStyle.h"
#include "style/themes/DarkStyle.h"
#include "style/themes/MidStyle.h"

#include <gtest/gtest.h>

#include <QPixmapCache>

#include <dlfcn.h>

namespace {
int registrations = 0;
}

// Counts every resource bundle registration of this process (rcc's generated code calls this
// QtCore function) and passes it on to QtCore.
bool qRegisterResourceData(int version, const unsigned char* tree, const unsigned char* name,
                           const unsigned char* data)
{
    using Register = bool (*)(int, const unsigned char*, const unsigned char*, const unsigned char*);
    static const auto qtCore = reinterpret_cast<Register>(dlsym(RTLD_NEXT, "_Z21qRegisterResourceDataiPKhS0_S0_"));
    ++registrations;
    return qtCore(version, tree, name, data);
}

namespace {

TEST(StyleFirstUseTest, FirstStylesRegisterTheBundleOnceAndReadTheCacheSwitch)
{
    // Set to an empty string: it exists, so the switch goes on, but only when a style is made.
    qputenv("QT_STYLE_NO_PIXMAPCACHE", QByteArray());
    ASSERT_TRUE(qEnvironmentVariableIsSet("QT_STYLE_NO_PIXMAPCACHE"));
    EXPECT_FALSE(Nurvo::Style::NurvoStyle::noPixmapCache());

    const int before = registrations;
    Nurvo::Style::DarkStyle first;
    Nurvo::Style::MidStyle second;
    EXPECT_EQ(registrations - before, 1);
    EXPECT_TRUE(Nurvo::Style::NurvoStyle::noPixmapCache());

    // Skin pictures are still cached.
    QPixmap pixmap, cached;
    ASSERT_TRUE(second.getPixmap("skin/checkbox-normal.svg", pixmap));
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral(":/Styles/MidStyle/skin/checkbox-normal.svg"), &cached));

    // Gone from the environment: the switch stays on.
    qunsetenv("QT_STYLE_NO_PIXMAPCACHE");
    Nurvo::Style::NurvoStyle third;
    EXPECT_TRUE(Nurvo::Style::NurvoStyle::noPixmapCache());
    EXPECT_EQ(registrations - before, 1);
}

} // namespace
