#pragma once

// Shared helpers of the colour widget tests: a wide-gamut display profile put in place of the
// screen's, the colour engine's own conversion to compare against, and a hook that stands in
// for the modal colour dialog.
#include "cmm/profile/RGBTestProfiles.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/color/ColorExchange.h"
#include "style/Grabs.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>

#include <vector>

namespace Nurvo::Test {

// While alive, the screens show through an Adobe RGB profile.
class WideGamutScreen
{
public:
    WideGamutScreen() : previous_(DataStorage::ManagerCMM_Profile()->Get(QStringLiteral("*SCREEN0")))
    {
        DataStorage::ManagerCMM_Profile()->Register("*SCREEN0", adobeRGB());
    }
    ~WideGamutScreen() { DataStorage::ManagerCMM_Profile()->Register("*SCREEN0", previous_); }

private:
    CMM::cProfile::ptr_t previous_;
};

// The colour engine's conversion of opaque sRGB pixels to the current screen profile.
inline std::vector<QRgb> engineToScreen(std::vector<QRgb> pixels)
{
    using namespace Nurvo::DataStorage;
    const PixelFormat f = PixelFormat::qrgbaFormat();
    const auto screen = ManagerCMM_Profile()->Get(QStringLiteral("*SCREEN0"));
    const auto processing = GetProcessingCMM(f, CMM::cProfile::ptr_t(), f, screen, CMM::icRenderingIntent(-1),
                                             CMM::icRenderingIntent(-1),
                                             QFlags<CMM::eXForm_Flags>(CMM::eXF_NoDeviceLink));
    if (!processing)
        return pixels;
    std::vector<QRgb> out(pixels.size());
    processing->Do(pixels.data(), out.data(), int(pixels.size()));
    return out;
}

inline QRgb engineToScreen(QRgb pixel)
{
    return engineToScreen(std::vector<QRgb>{pixel | 0xff000000u})[0];
}

inline DataStorage::ColorExchange rgb(int r, int g, int b, int a = 255)
{
    return DataStorage::ColorExchange(QColor(r, g, b, a));
}

inline QColor srgbOf(const DataStorage::ColorExchange& c)
{
    return c.GetQColor(SmartPtr<CMM::cProfile>());
}

inline bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// HSL to RGB by the textbook formula (CSS Color 3), independent of QColor.
inline QRgb hslReference(double h, double s, double l)
{
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    auto channel = [&](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        double v;
        if (t < 1.0 / 6)
            v = p + (q - p) * 6 * t;
        else if (t < 0.5)
            v = q;
        else if (t < 2.0 / 3)
            v = p + (q - p) * (2.0 / 3 - t) * 6;
        else
            v = p;
        return int(v * 255 + 0.5);
    };
    return qRgb(channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3));
}

// A grab of the widget; with a name it is also kept beside the test binary for review by eye.
inline QImage grabImage(QWidget& w, const QString& name = QString())
{
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!name.isEmpty())
        keepGrab(image, name);
    return image;
}

// A real double click as the window system delivers it: press, release, double-click press,
// release (QTest's own sends the double-click event alone to widgets).
inline void doubleClick(QWidget* w, QPoint p)
{
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

// Records each colour dialog the widgets would open.
struct DialogCalls
{
    static inline int count = 0;
    static inline QString title;
    static inline QWidget* parent = nullptr;
    static void hook(const DataStorage::ColorExchange&, QWidget* p, const QString& t)
    {
        ++count;
        parent = p;
        title = t;
    }
    static void reset()
    {
        count = 0;
        title.clear();
        parent = nullptr;
    }
};

} // namespace Nurvo::Test
