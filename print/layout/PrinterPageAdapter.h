#pragma once

#include "base/Geometry.h"

class QPrinter;

namespace Nurvo {

struct tPrintParams;

// The one place that turns the printer's QPageLayout into device pixels and back, so the
// layout can keep its rectangles in pixels at the printer resolution as Qt 4's calls did.
// Rectangles are half-open: a QRect's right and bottom edges plus one.
namespace PrinterPage {

Detail::RectT<int> PaperRect(const QPrinter& printer);
Detail::RectT<int> PageRect(const QPrinter& printer);
// 0 portrait, 1 landscape.
int Orientation(const QPrinter& printer);
void SetOrientation(QPrinter& printer, int orientation);
// Margins in device pixels at the printer's resolution.
void SetMargins(QPrinter& printer, int left, int top, int right, int bottom);
// The margins that make rect (device pixels, within the paper) the page rectangle.
void SetPageRect(QPrinter& printer, const Detail::RectT<int>& rect);
// The paper, orientation, margins and resolution of from, given to to.
void CopyLayout(const QPrinter& from, QPrinter& to);
// Orientation, paper size code, paper and page rectangles and resolution into params.
void ReadGeometry(const QPrinter& printer, tPrintParams& params);

} // namespace PrinterPage
} // namespace Nurvo
