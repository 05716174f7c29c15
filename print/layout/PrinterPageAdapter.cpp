#include "PrinterPageAdapter.h"

#include "PrintLayout.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>

namespace Nurvo::PrinterPage {

namespace {

Detail::RectT<int> halfOpen(const QRect& r)
{
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

} // namespace

Detail::RectT<int> PaperRect(const QPrinter& printer)
{
    return halfOpen(printer.pageLayout().fullRectPixels(printer.resolution()));
}

Detail::RectT<int> PageRect(const QPrinter& printer)
{
    // Qt's own paint rectangle in pixels passes through whole points, which at 300 dpi moves a
    // margin by up to two pixels; the margins are kept exactly, so they are converted here.
    const QPageLayout layout = printer.pageLayout();
    const Detail::RectT<int> paper = halfOpen(layout.fullRectPixels(printer.resolution()));
    if (layout.mode() == QPageLayout::FullPageMode)
        return paper;
    const QMarginsF m = layout.margins(QPageLayout::Point);
    const double k = printer.resolution() / 72.0;
    return {paper.x0 + qRound(m.left() * k), paper.y0 + qRound(m.top() * k), paper.x1 - qRound(m.right() * k),
            paper.y1 - qRound(m.bottom() * k)};
}

int Orientation(const QPrinter& printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

void SetOrientation(QPrinter& printer, int orientation)
{
    printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void SetMargins(QPrinter& printer, int left, int top, int right, int bottom)
{
    const int resolution = printer.resolution();
    if (resolution <= 0)
        return;
    // Points keep the pixels exact enough: paintRectPixels rounds them back at the same resolution.
    const double toPoints = 72.0 / resolution;
    printer.setPageMargins(QMarginsF(left * toPoints, top * toPoints, right * toPoints, bottom * toPoints),
                           QPageLayout::Point);
}

void SetPageRect(QPrinter& printer, const Detail::RectT<int>& rect)
{
    const Detail::RectT<int> paper = PaperRect(printer);
    SetMargins(printer, rect.x0 - paper.x0, rect.y0 - paper.y0, paper.x1 - rect.x1, paper.y1 - rect.y1);
}

void CopyLayout(const QPrinter& from, QPrinter& to)
{
    to.setResolution(from.resolution());
    to.setPageLayout(from.pageLayout());
}

void ReadGeometry(const QPrinter& printer, tPrintParams& params)
{
    params.orientation = Orientation(printer);
    params.paperSize = int(printer.pageLayout().pageSize().id());
    params.paperRect = PaperRect(printer);
    params.pageRect = PageRect(printer);
    params.resolution = printer.resolution();
}

} // namespace Nurvo::PrinterPage
