// What the colour widgets paint on a screen with a wide-gamut profile: the colour engine's
// conversion of their sRGB colours, while every colour they report stays the sRGB one; on an
// sRGB screen nothing is converted.
#include "gui/ColorTestSupport.h"
#include "gui/colour/ColorPalette.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/GradientEdit.h"
#include "gui/colour/colorButton.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using Nurvo::DataStorage::ColorExchange;

namespace {

struct Probe
{
    QRgb painted;  // what the grab shows
    QRgb srgb;     // the colour the widget was given
    QRgb reported; // what the widget reports back
};

struct Widget
{
    const char* what;
    std::function<Probe()> probe;
};

const QColor orange(230, 120, 20);

const Widget widgets[] = {
    {"colour button",
     [] {
         colorButton b;
         b.resize(40, 24);
         QSignalSpy spy(&b, SIGNAL(valueChanged(int)));
         b.SetButtonColor(orange);
         const QRgb painted = Nurvo::Test::grabImage(b).pixel(15, 12);
         return Probe{painted, orange.rgba(), QRgb(spy.at(0).at(0).toInt())};
     }},
    {"colour swatch",
     [] {
         Nurvo::GUI::ColorWidget w;
         w.resize(30, 20);
         QSignalSpy spy(&w, SIGNAL(colorChanged(Nurvo::DataStorage::ColorExchange)));
         w.setColor(ColorExchange(orange));
         const QRgb painted = Nurvo::Test::grabImage(w).pixel(15, 10);
         return Probe{painted, orange.rgba(),
                      Nurvo::Test::srgbOf(spy.at(0).at(0).value<ColorExchange>()).rgba()};
     }},
    {"palette spectrum",
     [] {
         Nurvo::GUI::ColorPalette p;
         p.resize(104, 65); // colour area 100 x 61
         const QImage grabbed = Nurvo::Test::grabImage(p);
         QSignalSpy spy(&p, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)));
         QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(2 + 33, 2 + 30));
         const QColor reported = Nurvo::Test::srgbOf(spy.at(0).at(0).value<ColorExchange>());
         return Probe{grabbed.pixel(2 + 33, 2 + 30), QColor::fromHslF(33 / 99.0, 1, 0.5).rgba(), reported.rgba()};
     }},
    {"palette swatch grid",
     [] {
         const std::vector<Nurvo::GUI::sColorDef> list{{0, ColorExchange(orange), orange.rgba()}};
         Nurvo::GUI::ColorPalette p;
         p.resize(40, 20);
         p.setColorList(&list, QSize(0, 0));
         const QImage grabbed = Nurvo::Test::grabImage(p);
         QSignalSpy spy(&p, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)));
         QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(5, 5));
         return Probe{grabbed.pixel(5, 5), orange.rgba(),
                      Nurvo::Test::srgbOf(spy.at(0).at(0).value<ColorExchange>()).rgba()};
     }},
    {"gradient bar",
     [] {
         Nurvo::GUI::GradientEdit e;
         e.resize(214, 30);
         Nurvo::DataStorage::GradientData g;
         g.points.front().color = ColorExchange(orange);
         e.SetData(g);
         return Probe{Nurvo::Test::grabImage(e).pixel(7, 5), orange.rgba(),
                      Nurvo::Test::srgbOf(e.GetData().points.front().color).rgba()};
     }},
};

TEST(ColorScreenProfileTest, WidgetsPaintTheScreenConversionAndReportSrgb)
{
    for (const bool wide : {false, true}) {
        std::unique_ptr<Nurvo::Test::WideGamutScreen> screen;
        if (wide)
            screen = std::make_unique<Nurvo::Test::WideGamutScreen>();
        for (const Widget& w : widgets) {
            SCOPED_TRACE(testing::Message() << w.what << (wide ? " on a wide-gamut screen" : " on an sRGB screen"));
            const Probe p = w.probe();
            const QRgb expected = wide ? Nurvo::Test::engineToScreen(p.srgb) : (p.srgb | 0xff000000u);
            if (wide) { // the conversion does change the colour
                EXPECT_FALSE(Nurvo::Test::near(expected, p.srgb, 3)) << std::hex << expected;
            }
            EXPECT_TRUE(Nurvo::Test::near(p.painted, expected, 0)) << std::hex << p.painted << " " << expected;
            EXPECT_TRUE(Nurvo::Test::near(p.reported, p.srgb, 1)) << std::hex << p.reported << " " << p.srgb;
        }
    }
}

} // namespace
