#pragma once

#include <QFlags>

namespace Nurvo {
namespace DataView {

// What a snap may capture. Bits 0x80..0x200 shape how a snap is made rather than what it finds,
// so a tool alone decides them; the others must be allowed by the window and the tool.
enum eSnapMode : int {
  SnapImage = 0x001,     // the image's bounds
  SnapGrid = 0x002,      // grid lines, when the grid is shown
  SnapSelection = 0x004, // the bounds of the selection outline
  SnapGuides = 0x008,    // guides, when guides are shown
  SnapLayers = 0x020,    // the snap-layer rectangles
  SnapPoints = 0x040,    // the snap points
  SnapCenters = 0x080,   // rectangles also offer their centre lines
  SnapNoX = 0x100,       // leave x alone
  SnapNoY = 0x200        // leave y alone
};
Q_DECLARE_FLAGS(SnapModes, eSnapMode)

} // namespace DataView
} // namespace Nurvo

Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::DataView::SnapModes)
