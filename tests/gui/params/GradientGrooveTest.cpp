// Colours on the screen: the conversion of sRGB colours for the screen showing a widget, and
// the groove of real parameter controls under the skinned style, on an sRGB screen and under
// a wide-gamut display profile. Grabs of each kind are written to "grabs/" for review by eye.
#include "gui/colour/ScreenColors.h"
#include "gui/params/GeneralSlider.h"
#include "gui/params/Param.h"

#include "GuiTestSupport.h"
#include "common/TestEnvironment.h"
#include "datastorage/cmm/CMMTestProfiles.h"
#include "gui/ColorTestSupport.h"

#include "datastorage/cmm/DisplayProfileSource.h"
#include "style/skinned/NurvoStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nurvo;
using namespace Nurvo::GUI;

namespace {
namespace GradientGrooveTestFile {

// Points the display profile setting at the given file, or removes the setting when the path is
// empty, and then tells the profile manager that the display changed.
void setDisplayProfile(const QString& path)
{
    QSettings settings(QStringLiteral("NURVO"), QStringLiteral("Palvorine"));
    if (path.isEmpty())
        settings.remove(QLatin1String(DataStorage::DisplayProfileKey));
    else
        settings.setValue(QLatin1String(DataStorage::DisplayProfileKey), path);
    // The setting is written out before the notification, so a manager that reads it again in
    // response finds the new path and not the previous one.
    settings.sync();
    DataStorage::ManagerCMM_Profile()->NotifyDisplayChanged();
}

// While alive, the display profile setting names a wide-gamut profile written by the test.
class WideDisplayProfile
{
public:
    WideDisplayProfile()
    {
        const QString path = QDir(Test::TestEnvironment::root()).filePath(QStringLiteral("wide-display.icc"));
        QFile file(path);
        const QByteArray bytes = Test::profileBytes(*Test::wideRGB());
        // The setting changes only if every byte was written. The file is closed first, which
        // flushes it, so nothing is told of a profile that is still partly in the buffer.
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
            file.close();
            setDisplayProfile(path);
        }
    }
    // Removes the setting and does not put an earlier value back, so two of these objects must not
    // overlap in time.
    ~WideDisplayProfile() { setDisplayProfile(QString()); }
};

void installSkinnedStyle()
{
    // The cast yields null for any other style. Once a NurvoStyle is in place, later calls leave
    // it alone, and QApplication owns the style it is given.
    if (!qobject_cast<Style::NurvoStyle*>(QApplication::style()))
        QApplication::setStyle(new Style::NurvoStyle);
}

// A parameter control laid out with a 200-position slider, its value at the minimum so that
// the handle sits at the left end of the groove.
struct Control
{
    // The widget is shown and its events processed before the value is set, because probes() reads
    // real geometry and needs a finished layout. The second round delivers whatever the range and
    // value changes posted.
    Control()
    {
        param.setText(QString());
        param.resize(400, 60);
        param.show();
        QCoreApplication::processEvents();
        param.setRange(0, 100);
        param.setValue(0);
        QCoreApplication::processEvents();
    }
    // The groove's inner pixels along its middle row, right of the handle.
    struct Probe
    {
        int x;
        double t; // place on the gradient, 0..1
    };
    // Spreads count sample points evenly over the groove and records for pixel() where the groove
    // lies. The count must be at least 2, because the spacing divides by count - 1; the first
    // sample falls on first and the last one on last.
    std::vector<Probe> probes(int count) const
    {
        const GeneralSlider* slider = param.slider();
        QStyleOptionSlider option;
        // initFrom fills in only the general widget state, so the slider's own fields have to be
        // set by hand before the style can place the groove and the handle.
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = slider->value();
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const int h = slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider) / 2;
        const int first = std::max(handle.right() + 3, groove.left() + 2);
        const int last = groove.right() - 3;
        const double start = h;
        const double end = slider->width() - 1 - 2 * h;
        std::vector<Probe> result;
        for (int i = 0; i < count; ++i) {
            const int x = first + (last - first) * i / (count - 1);
            // The place on the gradient is clamped to 0..1. With h = 10 and a slider width of 221,
            // start is 10 and end is 200, so x = 105 gives 95 / 190 = 0.5.
            result.push_back({x, std::min(1.0, std::max(0.0, (x - start) / (end - start)))});
        }
        // The row and offset are in the coordinates of the whole control, since the grabbed
        // picture shows the control and not the slider alone.
        grooveRow = slider->mapTo(&param, groove.center()).y();
        offset = slider->mapTo(&param, QPoint(0, 0)).x();
        return result;
    }
    // Valid only after probes() has run on this control, which sets the row and offset used here.
    // The x is in slider coordinates.
    QRgb pixel(const QImage& image, int x) const { return image.pixel(offset + x, grooveRow); }

    Param param;
    mutable int grooveRow = 0;
    mutable int offset = 0;
};

// The colour of a gradient of evenly spaced stops at t.
QRgb stopsAt(const std::vector<QRgb>& stops, double t)
{
    // A single stop has no neighbour to mix with, and size() - 2 below would wrap around. The list
    // must not be empty; the groove test handles that case before it gets here.
    if (stops.size() == 1)
        return stops[0];
    const double f = t * double(stops.size() - 1);
    // The cap keeps i + 1 inside the list at t = 1, where u becomes 1 and gives the last stop.
    // With five stops, t = 0.6 gives f = 2.4, so i = 2 and u = 0.4: between green and cyan, blue
    // is 102.
    const size_t i = std::min(size_t(f), stops.size() - 2);
    const double u = f - double(i);
    auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * u)); };
    const QRgb a = stops[i];
    const QRgb b = stops[i + 1];
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// Alpha is dropped here and every colour becomes opaque; the groove test blends a translucent
// colour with the background itself.
std::vector<QRgb> rgbOf(const std::vector<QColor>& colours)
{
    std::vector<QRgb> result;
    for (const QColor& c : colours)
        result.push_back(c.rgb() | 0xff000000u);
    return result;
}

class GradientGrooveTest : public testing::Test
{
protected:
    void SetUp() override { installSkinnedStyle(); }
};

// Checks first that conversion leaves pixels untouched without a wide profile, then that the same
// pixels change once one is set. The profile object is created midway for that reason and lasts to
// the end of the test.
TEST_F(GradientGrooveTest, ScreenColorsFollowTheDisplayProfile)
{
    QWidget widget;
    const QRgb colours[] = {qRgba(255, 0, 0, 128), qRgb(0, 200, 40), qRgb(128, 128, 128), qRgb(20, 40, 250)};
    std::vector<QRgb> pixels(std::begin(colours), std::end(colours));

    // On an sRGB screen nothing changes, alpha included.
    EXPECT_FALSE(toScreenColors(&widget, pixels.data(), int(pixels.size())));
    EXPECT_EQ(pixels, std::vector<QRgb>(std::begin(colours), std::end(colours)));
    EXPECT_EQ(toScreenColor(&widget, QColor::fromRgba(colours[0])).rgba(), colours[0]);
    // A null array or a count of zero must be answered with false, even when the other argument is
    // usable.
    EXPECT_FALSE(toScreenColors(&widget, nullptr, 4));
    EXPECT_FALSE(toScreenColors(&widget, pixels.data(), 0));

    const WideDisplayProfile wide;
    for (QRgb& p : pixels)
        p |= 0xff000000u;
    // The expected values are taken before the call below, because toScreenColors converts the
    // array in place.
    const std::vector<QRgb> expected = Nurvo::Test::engineToScreen(pixels);
    ASSERT_TRUE(toScreenColors(&widget, pixels.data(), int(pixels.size())));
    EXPECT_EQ(pixels, expected);
    // A wide gamut holds sRGB's primaries well inside its own: saturated colours lose saturation.
    EXPECT_LT(qRed(pixels[0]), 255);
    EXPECT_GT(qGreen(pixels[0]) + qBlue(pixels[0]), 0);
    EXPECT_EQ(toScreenColor(&widget, QColor(qRgb(0, 200, 40))).rgb(), expected[1]);
}

// Each case paints a real control, samples nine points of its groove from a grab and compares them
// with a gradient worked out here.
TEST_F(GradientGrooveTest, GrooveShowsTheColoursOnTheScreen)
{
    const std::vector<QColor> five = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue};
    const struct Case
    {
        const char* name;
        std::vector<QColor> colours;
        bool wide;
    } cases[] = {
        {"none", {}, false},
        {"one", {QColor(30, 160, 90)}, false},
        {"two", {Qt::black, Qt::white}, false},
        {"five", five, false},
        {"translucent", {QColor(255, 0, 0, 128)}, false},
        {"one-wide", {QColor(30, 160, 90)}, true},
        {"two-wide", {QColor(255, 0, 0), QColor(0, 0, 255)}, true},
        {"five-wide", five, true},
        {"translucent-wide", {QColor(255, 0, 0, 128)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the control, so the profile is in force from its first painting, and
        // destroyed after it.
        std::unique_ptr<WideDisplayProfile> wide(c.wide ? new WideDisplayProfile : nullptr);
        Control control;
        control.param.setColors(c.colours.data(), int(c.colours.size()));
        const std::vector<Control::Probe> probes = control.probes(9);
        const QImage image = Nurvo::Test::grabImage(control.param);
        Nurvo::Test::saveForReview(image, QStringLiteral("GradientGroove-") + QLatin1String(c.name));

        if (c.colours.empty()) {
            // The style's ordinary groove.
            const QRgb button = control.param.slider()->palette().color(QPalette::Button).rgb();
            for (const auto& p : probes)
                EXPECT_TRUE(Nurvo::Test::near(control.pixel(image, p.x), button, 1)) << "x " << p.x;
            continue;
        }
        std::vector<QRgb> stops = rgbOf(c.colours);
        // The stops are converted first and mixed afterwards, so the gradient is expected to be
        // even between screen colours, not between sRGB ones.
        if (c.wide)
            stops = Nurvo::Test::engineToScreen(stops);
        // Only the sRGB case expects the background to show through; under the wide profile the
        // converted colour is expected opaque. The first colour's alpha stands for the whole list.
        const bool translucent = c.colours.front().alpha() < 255 && !c.wide;
        const QRgb window = control.param.palette().color(QPalette::Window).rgb();
        for (const auto& p : probes) {
            SCOPED_TRACE(testing::Message() << "x " << p.x << " t " << p.t);
            QRgb expected = stopsAt(stops, p.t);
            if (translucent) {
                // The colour keeps its alpha and lets the background through.
                const double a = c.colours.front().alphaF();
                // Ordinary source-over blending. Red at alpha 128 has a = 128 / 255, so over a
                // background channel of 100 a source of 255 gives 178 and a source of 0 gives 50.
                auto over = [&](int s, int d) { return int(std::lround(s * a + d * (1 - a))); };
                expected = qRgb(over(qRed(expected), qRed(window)), over(qGreen(expected), qGreen(window)),
                                over(qBlue(expected), qBlue(window)));
            }
            EXPECT_TRUE(Nurvo::Test::near(control.pixel(image, p.x), expected, 4))
                << std::hex << control.pixel(image, p.x) << " vs " << expected;
        }
    }
}

}  // namespace GradientGrooveTestFile
} // namespace
