/*
 * Computes in inches where a print goes, from pixel rectangles and a resolution, for a grid of
 * copies on one page or one image spread over poster sheets. GetPrintBlock runs the chain: the
 * scale gives the copy's size, that the grid's size, and that the offset. GetPosterData then cuts
 * the placed image into single sheets, while GetCutLines and ConstructPageNumberImage supply a
 * sheet's marks and label. The functions keep no state between calls.
 */
#include "PrintLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace Nurvo {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

// Inches per device pixel; 0 for a resolution no printer reports, so nothing divides by it.
double inchesPerPixel(const tPrintParams& params)
{
    return params.resolution > 0 ? 1.0 / params.resolution : 0.0;
}

SizeT<double> printableSize(const tPrintParams& params)
{
    // 2400 pixels at 300 per inch make 8 inches. A page with no width or no height gives the
    // default size for both.
    const double res = inchesPerPixel(params);
    const SizeT<double> size(params.pageRect.width() * res, params.pageRect.height() * res);
    if (size.width <= 0 || size.height <= 0)
        return {};
    return size;
}

// Copies across and down: the grid in page mode, one image in poster mode.
PointT<int> gridCells(const tPrintParams& params)
{
    if (params.mode == tPrintParams::printPage)
        return {params.copiesHor, params.copiesVert};
    return {1, 1};
}

RectT<double> intersectIfAny(const RectT<double>& r, const RectT<double>& with)
{
    return r.isEmpty() ? r : (r & with);
}

} // namespace

PointT<double> CalculateOffset(const tPrintParams& params, const RectT<double>& rect, const SizeT<double>& size)
{
    const double x0 = rect.x0;
    const double y0 = rect.y0;
    double x1 = rect.x1;
    double y1 = rect.y1;
    if (params.mode == tPrintParams::printPoster) {
        // A poster is placed on all its sheets together, so the far edges move out while the
        // origin stays.
        const SizeT<double> poster = CalculatePosterSize(params, false);
        x1 = x0 + poster.width;
        y1 = y0 + poster.height;
    }
    const double left = x0;
    const double right = x1 - size.width;
    const double centreX = (x1 - x0) * 0.5 + x0 - 0.5 * size.width;
    const double top = y0;
    const double bottom = y1 - size.height;
    const double centreY = (y1 - y0) * 0.5 + y0 - 0.5 * size.height;
    switch (params.placement) {
    case tPrintParams::moveFree: return params.offset;
    case tPrintParams::moveFit:
    case tPrintParams::moveCenter: return {centreX, centreY};
    case tPrintParams::moveTopLeft: return {left, top};
    case tPrintParams::moveTop: return {centreX, top};
    case tPrintParams::moveTopRight: return {right, top};
    case tPrintParams::moveLeft: return {left, centreY};
    case tPrintParams::moveRight: return {right, centreY};
    case tPrintParams::moveBottomLeft: return {left, bottom};
    case tPrintParams::moveBottom: return {centreX, bottom};
    case tPrintParams::moveBottomRight: return {right, bottom};
    }
    return {0, 0};
}

SizeT<double> CalculatePosterSize(const tPrintParams& params, bool wholeSheets)
{
    const SizeT<double> size = printableSize(params);
    const double res = inchesPerPixel(params);
    if (wholeSheets && params.mode == tPrintParams::printPoster)
        return {params.posterCols * params.paperRect.width() * res,
                params.posterRows * params.paperRect.height() * res};
    if (params.glue) {
        // The last sheet of a row or column has no neighbour after it, so it counts in full: 3
        // columns of 8 inches with a step of 7.5 give 8 + 2 * 7.5 = 23.
        const SizeT<double> step = GetPosterPageSize(params, true);
        return {size.width + (params.posterCols - 1) * step.width, size.height + (params.posterRows - 1) * step.height};
    }
    return {params.posterCols * size.width, params.posterRows * size.height};
}

SizeT<double> GetPosterPageSize(const tPrintParams& params, bool lessGlue)
{
    const SizeT<double> size = printableSize(params);
    if (size.isEmpty() || !lessGlue || !params.glue)
        return size;
    const double res = inchesPerPixel(params);
    // Only the part of the glue margin that the unprintable margin does not already cover.
    const double gx = std::max(0.0, params.glueSize - (params.paperRect.x1 - params.pageRect.x1) * res);
    // With a glue size of 0.5 and an unprintable margin of 0.25 beyond the page, the step shrinks
    // by 0.25; a margin of 0.5 or more takes nothing off.
    const double gy = std::max(0.0, params.glueSize - (params.paperRect.y1 - params.pageRect.y1) * res);
    // A glue margin as large as the page would leave no step forward, so the full size is kept.
    if (size.width - gx > 0 && size.height - gy > 0)
        return {size.width - gx, size.height - gy};
    return size;
}

double GetActualScale(const tPrintParams& params)
{
    if (params.placement != tPrintParams::moveFit)
        return double(float(params.scale));
    // Nothing to fit (no image, or no page at a resolution of 0) gives 0, never a division by 0.
    if (params.imageSize.width <= 0 || params.imageSize.height <= 0)
        return 0;
    // Frames and gaps keep their size, so they come off the area before the copies share it: 8
    // inches with 2 copies, a gap of 0.5, a frame of 0.25 and an image 2 wide give (8 - 0.5 - 1) /
    // 4 = 1.625.
    const PointT<int> cells = gridCells(params);
    const double f = params.frame ? params.frameSize : 0.0;
    const SizeT<double> area =
        params.mode == tPrintParams::printPoster ? CalculatePosterSize(params, false) : printableSize(params);
    const double sx =
        (area.width - (cells.x - 1) * params.space - 2 * f * cells.x) / (cells.x * params.imageSize.width);
    const double sy =
        (area.height - (cells.y - 1) * params.space - 2 * f * cells.y) / (cells.y * params.imageSize.height);
    // The smaller factor makes both directions fit. Frames and gaps larger than the area give a
    // negative one, which becomes 0, as does a NaN, the one value unequal to itself.
    const double s = std::min(sx, sy);
    return s < 0 || !(s == s) ? 0.0 : double(float(s));
}

// Each copy brings its whole frame, and gaps lie only between copies. The fitted example in
// GetActualScale gives back the page: 2 * (3.25 + 0.5) + 0.5 = 8.
SizeT<double> GetTotalPrintGridSize(const tPrintParams& params, const SizeT<double>& size)
{
    const PointT<int> cells = gridCells(params);
    const double f2 = params.frame ? 2 * params.frameSize : 0.0;
    return {cells.x * (size.width + f2) + (cells.x - 1) * params.space,
            cells.y * (size.height + f2) + (cells.y - 1) * params.space};
}

// Fills lines with point pairs, two segments for each corner of rect that has room. A corner needs
// at least gap in both directions, or its marks would run back over rect. With rect.x0 at 100,
// bounds.x0 at 40 and a gap of 12, the horizontal mark runs from 88 to 40.
void GetCutLines(std::vector<PointT<double>>& lines, const RectT<double>& rect, const RectT<double>& bounds,
                 const PointT<double>& gap)
{
    std::vector<PointT<double>>().swap(lines);
    const bool left = rect.x0 - bounds.x0 >= gap.x;
    const bool right = bounds.x1 - rect.x1 >= gap.x;
    const auto corner = [&](double x, double y, double xSign, double ySign, double boundX, double boundY) {
        lines.push_back({x, y + ySign * gap.y});
        lines.push_back({x, boundY});
        lines.push_back({x + xSign * gap.x, y});
        lines.push_back({boundX, y});
    };
    if (rect.y0 - bounds.y0 >= gap.y) {
        if (left)
            corner(rect.x0, rect.y0, -1, -1, bounds.x0, bounds.y0);
        if (right)
            corner(rect.x1, rect.y0, 1, -1, bounds.x1, bounds.y0);
    }
    if (bounds.y1 - rect.y1 >= gap.y) {
        if (left)
            corner(rect.x0, rect.y1, -1, 1, bounds.x0, bounds.y1);
        if (right)
            corner(rect.x1, rect.y1, 1, 1, bounds.x1, bounds.y1);
    }
}

// Returns false and leaves image untouched when there is nothing to draw. Empty bounds switch off
// the test whether the label would be visible at pos.
bool ConstructPageNumberImage(QImage& image, int pixelSize, const QString& text, const RectT<double>& bounds,
                              const PointT<double>& pos)
{
    if (pixelSize <= 0)
        return false;
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    QSize measured = QFontMetrics(font).size(0, text);
    if (!bounds.isEmpty()) {
        const RectT<double> box(pos.x, pos.y, pos.x + measured.width(), pos.y + measured.height());
        if (box.isEmpty() || (box & bounds).isEmpty())
            return false;
    }
    // A font's line height often exceeds its pixel size, so the size goes down until the line fits
    // the height asked for. If none fits, the last one tried, 2, is used.
    if (measured.height() > pixelSize && pixelSize > 1) {
        for (int size = pixelSize; size >= 2; --size) {
            font.setPixelSize(size);
            measured = QFontMetrics(font).size(0, text);
            if (measured.height() <= pixelSize)
                break;
        }
    }
    if (measured.width() <= 0 || measured.height() <= 0)
        return false;
    QImage label(measured, QImage::Format_ARGB32);
    if (label.isNull())
        return false;
    label.fill(Qt::white);
    QPainter painter(&label);
    // Qt 5 folded high-quality antialiasing into Antialiasing.
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(QColor(Qt::darkGray));
    painter.setBrush(Qt::NoBrush);
    // drawText takes the baseline, so the ascent puts the top of the line at the image's upper
    // edge.
    painter.drawText(0, QFontMetrics(font).ascent(), text);
    painter.end();
    image = label;
    return true;
}

// The offset uses the same origin as pageRect and marks the outer edge of the first frame; the
// image itself starts one frame width further in.
tPrintBlock GetPrintBlock(const tPrintParams& params)
{
    tPrintBlock block;
    block.scale = GetActualScale(params);
    block.copy = {block.scale * params.imageSize.width, block.scale * params.imageSize.height};
    block.grid = GetTotalPrintGridSize(params, block.copy);
    const double res = inchesPerPixel(params);
    const RectT<int>& page = params.pageRect;
    block.offset = CalculateOffset(params, {page.x0 * res, page.y0 * res, page.x1 * res, page.y1 * res}, block.grid);
    return block;
}

// Coordinates are those of the sheet itself when local is set, as PrintPoster asks; otherwise the
// sheets lie side by side, each moved by whole paper sizes.
tPosterData GetPosterData(const tPrintParams& params, int col, int row, const SizeT<double>& lastSize,
                          const SizeT<double>& stepSize, const SizeT<double>& imageSize, const PointT<double>& offset,
                          bool local)
{
    const double res = inchesPerPixel(params);
    const double f = params.frame ? params.frameSize : 0.0;
    const double w = col == params.posterCols - 1 ? lastSize.width : stepSize.width;
    const double h = row == params.posterRows - 1 ? lastSize.height : stepSize.height;
    const double ox = local ? 0.0 : col * params.paperRect.width() * res;
    const double oy = local ? 0.0 : row * params.paperRect.height() * res;

    tPosterData d;
    const PointT<double> pageOrigin(params.pageRect.x0 * res + ox, params.pageRect.y0 * res + oy);
    d.page = RectT<double>(pageOrigin, SizeT<double>(w, h));

    // Each column moves the image back by one step. In column 1, a step of 7.5, an offset of 0.5
    // and a frame of 0.25 put the image at -6.75 and its frame at -7, and the intersection keeps
    // the part on the page.
    const PointT<double> imageOrigin(offset.x + ox - (col * stepSize.width - f),
                                     offset.y + oy - (row * stepSize.height - f));
    d.image = intersectIfAny(RectT<double>(imageOrigin, imageSize), d.page);

    const PointT<double> frameOrigin(offset.x + ox - col * stepSize.width, offset.y + oy - row * stepSize.height);
    d.frame =
        intersectIfAny(RectT<double>(frameOrigin, SizeT<double>(imageSize.width + 2 * f, imageSize.height + 2 * f)),
                       d.page);

    const RectT<int>& def = params.defaultPageRect;
    RectT<double> cut(def.x0 * res + ox, def.y0 * res + oy, def.x1 * res + ox, def.y1 * res + oy);
    // Widened by a hair so that a default page with no extent is not taken for empty.
    if (cut.x0 == cut.x1)
        cut.x1 += 0.00001;
    if (cut.y0 == cut.y1)
        cut.y1 += 0.00001;
    // Trims the cut area to half an inch around the frame, so marks and labels stay near the
    // picture: a frame from 2 to 6 on a wider page gives 1.5 to 6.5.
    if (!cut.isEmpty())
        cut &= RectT<double>(d.frame.x0 - 0.5, d.frame.y0 - 0.5, d.frame.x1 + 0.5, d.frame.y1 + 0.5);
    d.cutArea = cut;
    return d;
}

} // namespace Nurvo
