// The scale code on a real screen, without the test seam: the X server the test command starts
// has one screen of 1600 by 1200 pixels at 96 dots per inch.
#include "style/StyleTestSupport.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

using namespace Nurvo::Style;

namespace {

TEST(StyleScreenTest, StandardTestScreenAllowsUpTo175Percent)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under the test X server";
    const ScreenMetrics metrics = StyleManager::screenMetrics();
    EXPECT_EQ(metrics.desktop, QSize(1600, 1200));
    // Xvfb derives its millimetres from -dpi 96 and rounds them.
    EXPECT_NEAR(metrics.logicalDpiX, 96, 0.5);
    EXPECT_EQ(StyleManager::ScreenLimit(), 1.75);
    EXPECT_EQ(StyleManager::NativeScale(), 1);

    QComboBox box;
    FillUIScaleCombo(&box);
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    EXPECT_EQ(texts, (QStringList{"Auto", "", "100%", "125%", "150%", "175%"}));

    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("MidStyle")), 0);
    EXPECT_EQ(StyleManager::StyleScale(), 1);
    StyleManager::applyScale(3);
    EXPECT_EQ(StyleManager::StyleScale(), 1.75);
}

} // namespace
