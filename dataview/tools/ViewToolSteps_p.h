#pragma once

#include "base/Geometry.h"
#include "AbstractTool.h"

class QCursor;

namespace Nurvo {
namespace DataView {

class ImageWindow;

// Shared by the hand and zoom tools.

// One step of the zoom step list at a viewport point, keeping the image point under it in
// place. False, and nothing done, when the zoom is already at the limit in that direction.
bool StepZoomAt(ImageWindow& window, const Detail::PointT<int>& point, bool zoomIn, bool clickOperation);

// The zoom cursor to show for the window's zoom: `none` at the limit of that direction.
const QCursor& ZoomCursorFor(double zoom, bool zoomIn, const QCursor& in, const QCursor& out,
                             const QCursor& none);

// Where UpdateCursor(mode) puts the tool's own cursor: the active viewport, or null when nothing
// more is to be done (mode 0 while the tool's cursor is hidden, no active viewport, or mode 2,
// for which the arrow has been set here).
GPU::FastViewport* ToolCursorTarget(const AbstractTool& tool, eCursorUpdateMode mode);

// ImageViewRect(true) with each coordinate truncated toward zero; a pan that leaves it
// unchanged needs no deferred update.
Detail::RectT<int> TruncatedViewRect(const ImageWindow& window);

} // namespace DataView
} // namespace Nurvo
