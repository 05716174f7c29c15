/*
 * Converts sRGB pixels in place to the values of the screen a widget is on, using a processing
 * built from that screen's profile.
 */
#include "gui/colour/ScreenColors.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include <vector>

namespace Nurvo::GUI {

bool toScreenColors(const QWidget* widget, QRgb* pixels, int count)
{
    using namespace Nurvo::DataStorage;
    if (count <= 0 || !pixels)
        return false;
    const PixelFormat format = PixelFormat::qrgbaFormat();
    const CMM::cProfile::ptr_t screen = ManagerCMM_Profile()->Get(ManagerCMM_Profile()->ProfileName(widget));
    const SmartPtr<CMM::cProcessing> processing =
        GetProcessingCMM(format, CMM::cProfile::ptr_t(), format, screen, CMM::icRenderingIntent(-1),
                         CMM::icRenderingIntent(-1), QFlags<CMM::eXForm_Flags>(CMM::eXF_NoDeviceLink));
    if (!processing)
        return false;
    // The processors read and write through separate buffers.
    const std::vector<QRgb> source(pixels, pixels + count);
    processing->Do(source.data(), pixels, count);
    return true;
}

// Works at 8 bits per channel through a one-pixel buffer. The result of the call can be ignored,
// because without a conversion the pixel, and so the colour, stays as it was.
QColor toScreenColor(const QWidget* widget, const QColor& color)
{
    QRgb pixel = color.rgba();
    toScreenColors(widget, &pixel, 1);
    return QColor::fromRgba(pixel);
}

} // namespace Nurvo::GUI
