/*
 * Lends an image window's tool slot to an eyedropper while one of the point buttons is checked.
 * toggle installs m_tool for the first button and moves the check mark when another one is
 * clicked; switchOff and the destructor hand the slot back through giveBack. m_active says whether
 * the eyedropper is on, and m_saved keeps the replaced tool for that time. levelsOf is independent
 * of this state and turns a picked colour into floats by channel id.
 */
#include "document/adjustments/AdjustmentEyeDropper.h"

#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "dataview/window/ImageWindow.h"
#include "document/workspace/WorkSpace.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

#include <cstring>
#include <vector>

namespace Nurvo::Document {

using namespace DataStorage;

namespace {
const char* const kIgnoreWidget = "IgnoreWidget";
}

AdjustmentEyeDropper::AdjustmentEyeDropper() = default;

AdjustmentEyeDropper::~AdjustmentEyeDropper()
{
    if (m_active)
        giveBack();
}

bool AdjustmentEyeDropper::toggle(QAbstractButton* clicked, WorkSpace* ws, QWidget* host)
{
    if (!clicked)
        return false;
    DataView::ImageWindow* window = ws ? ws->GetImageWindow() : nullptr;
    if (!window) {
        // A checkable button checks itself on the click: with nothing to pick from it stays off.
        if (clicked == m_active)
            switchOff(host);
        else
            clicked->setChecked(false);
        return false;
    }
    if (clicked == m_active) {
        switchOff(host);
        return true;
    }
    if (m_active) {
        m_active->setChecked(false);
    } else {
        // Saved just on the step from off to on. Saving again on a change of button could store
        // m_tool itself, and giveBack would then put the eyedropper back in place of the user's
        // tool.
        m_saved = window->Tool();
        if (host)
            host->setProperty(kIgnoreWidget, QVariant::fromValue<QWidget*>(window));
    }
    m_active = clicked;
    m_active->setChecked(true);
    window->SetTool(&m_tool);
    m_tool.UpdateCursor(DataView::CursorRefresh);
    return true;
}

void AdjustmentEyeDropper::switchOff(QWidget* host)
{
    if (!m_active)
        return;
    m_active->setChecked(false);
    // Cleared so that the destructor does not give the tool back a second time.
    m_active = nullptr;
    if (host)
        host->setProperty(kIgnoreWidget, QVariant());
    giveBack();
}

void AdjustmentEyeDropper::giveBack()
{
    // Only while the window still shows the eyedropper: a tool the user chose since then stays.
    DataView::ImageWindow* window = m_tool.GetImageWindow();
    if (window && window->Tool() == &m_tool)
        window->SetTool(m_saved);
    m_saved = nullptr;
}

void AdjustmentEyeDropper::activateHost(QWidget* host)
{
    if (host && host->metaObject()->indexOfSlot("Activate()") >= 0)
        QMetaObject::invokeMethod(host, "Activate", Qt::QueuedConnection);
}

AdjustmentEyeDropper::Levels AdjustmentEyeDropper::levelsOf(const ColorExchange& colour, const ChannelSet& channels)
{
    Levels v{};
    const PixelFormat format(channels, TypeF32);
    if (format.isEmpty())
        return v;
    std::vector<unsigned char> pixel(std::size_t(format.pixelSize), 0);
    colour.ConvertTo(format, SmartPtr<CMM::cProfile>(), pixel.data());
    for (int i = 0; i < format.count; ++i) {
        float value;
        // Copied bytewise because the buffer is made of bytes and promises no float alignment.
        std::memcpy(&value, pixel.data() + format.offsetAt(i), sizeof value);
        v[std::size_t(format.channelAt(i))] = value;
    }
    return v;
}

} // namespace Nurvo::Document
