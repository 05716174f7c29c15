#pragma once

#include "datastorage/color/ColorExchange.h"
#include "dataview/tools/EyeDropperTool.h"

#include <array>

class QAbstractButton;
class QWidget;

namespace Nurvo::DataStorage {
class ChannelSet;
}

namespace Nurvo::Document {

class WorkSpace;

// The point buttons of the Levels and Curves panels and the image window's tool: while one
// button is on, the window's tool is this object's eyedropper and the tool it replaced is kept to
// be given back. The host (the panel's parent, a popup as a rule) learns through its dynamic
// property "IgnoreWidget" that clicks into the image window are not clicks outside it.
class AdjustmentEyeDropper
{
public:
    AdjustmentEyeDropper();
    // Gives the window its tool back when the eyedropper is still installed.
    ~AdjustmentEyeDropper();

    AdjustmentEyeDropper(const AdjustmentEyeDropper&) = delete;
    AdjustmentEyeDropper& operator=(const AdjustmentEyeDropper&) = delete;

    DataView::EyeDropperTool& tool() { return m_tool; }
    QAbstractButton* activeButton() const { return m_active; }

    // A click on a point button: the active one switches the eyedropper off, another one becomes
    // the active one (the tool saved first stays saved). Nothing without the work space's image
    // window; false then.
    bool toggle(QAbstractButton* clicked, WorkSpace* ws, QWidget* host);
    // Switches off whatever button is on and gives the window its tool back.
    void switchOff(QWidget* host);

    // Queues the host's Activate() slot (a popup takes the focus back after a click into the
    // image); hosts without that slot are left alone.
    static void activateHost(QWidget* host);

    // The picked colour as one float pixel of `channels` (no destination profile), by channel id;
    // channels outside the set read 0.
    using Levels = std::array<float, DataStorage::ChannelIdCount>;
    static Levels levelsOf(const DataStorage::ColorExchange& colour, const DataStorage::ChannelSet& channels);

private:
    void giveBack();

    DataView::EyeDropperTool m_tool;
    QAbstractButton* m_active = nullptr;
    DataView::AbstractTool* m_saved = nullptr;
};

} // namespace Nurvo::Document
