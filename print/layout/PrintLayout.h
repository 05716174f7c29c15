#pragma once

#include "base/Geometry.h"

#include <QColor>

#include <vector>

class QImage;
class QString;

namespace Nurvo {

// Every setting of the print and poster panel. Lengths are inches; the three rectangles are
// printer device pixels (half-open) at `resolution` pixels per inch.
struct tPrintParams
{
    enum printMode : int { printPage = 0, printPoster = 1 };
    enum moveMode : int {
        moveFree = 0,
        moveFit = 1,
        moveTopLeft = 2,
        moveTop = 3,
        moveTopRight = 4,
        moveLeft = 5,
        moveCenter = 6,
        moveRight = 7,
        moveBottomLeft = 8,
        moveBottom = 9,
        moveBottomRight = 10,
    };

    printMode mode = printPage;
    moveMode placement = moveCenter;
    Detail::RectT<int> pageRect{0, 0, 2100, 2700};
    Detail::RectT<int> paperRect{0, 0, 2100, 2700};
    Detail::RectT<int> defaultPageRect{0, 0, 2100, 2700};
    int resolution = 100;
    int paperSize = 0;
    int orientation = 0;
    double scale = 1.0;
    Detail::PointT<double> offset;
    bool frame = false;
    QColor frameColor{Qt::black};
    double frameSize = 0.1968503937007874; // 5 mm
    QColor bgColor{Qt::white};
    int copies = 1;
    int copiesHor = 1;
    int copiesVert = 1;
    double space = 0;
    Detail::SizeT<double> imageSize;
    bool glue = false;
    double glueSize = 0.7874015748031497; // 20 mm
    int posterPages = 1;
    int posterCols = 1;
    int posterRows = 1;
    bool cutLines = false;
    bool pageNumbers = false;
};

// The rectangles of one poster sheet, inches.
struct tPosterData
{
    Detail::RectT<double> page;    // image-carrying part of the printable area
    Detail::RectT<double> image;   // the image proper on this sheet
    Detail::RectT<double> frame;   // the image with its frame
    Detail::RectT<double> cutArea; // where cut marks and the sheet label may go
};

// Where the image lands, as the job and the preview both need it: the scale in effect, one
// copy's printed size, the whole block of copies (or the framed poster image) and its corner
// on the sheet, all in inches.
struct tPrintBlock
{
    double scale = 0;
    Detail::SizeT<double> copy;
    Detail::SizeT<double> grid;
    Detail::PointT<double> offset;
};
tPrintBlock GetPrintBlock(const tPrintParams& params);

// Top-left corner of a block of `size` placed in `rect` (the printable area) by `placement`.
Detail::PointT<double> CalculateOffset(const tPrintParams& params, const Detail::RectT<double>& rect,
                                       const Detail::SizeT<double>& size);
// The poster's size; wholeSheets (poster mode): all sheets side by side, the preview's extent.
Detail::SizeT<double> CalculatePosterSize(const tPrintParams& params, bool wholeSheets);
// Printable size of one sheet, optionally less the part of the glue margin the margin leaves.
Detail::SizeT<double> GetPosterPageSize(const tPrintParams& params, bool lessGlue);
// The scale in effect, rounded to single precision; 0 when fit has nothing to fit.
double GetActualScale(const tPrintParams& params);
// The grid of copies of an image of the given (scaled) size; spacing only between copies.
Detail::SizeT<double> GetTotalPrintGridSize(const tPrintParams& params, const Detail::SizeT<double>& size);
// Replaces lines (pairs of end points) with the corner cut marks of rect inside bounds.
void GetCutLines(std::vector<Detail::PointT<double>>& lines, const Detail::RectT<double>& rect,
                 const Detail::RectT<double>& bounds, const Detail::PointT<double>& gap);
// Renders text at pixelSize (shrunk until it fits) into image; false, image untouched, when
// nothing would show: no size, or a box at pos outside a non-empty bounds.
bool ConstructPageNumberImage(QImage& image, int pixelSize, const QString& text, const Detail::RectT<double>& bounds,
                              const Detail::PointT<double>& pos);
// Rectangles of sheet (col, row); local: on the sheet itself, else where it lies in the preview.
tPosterData GetPosterData(const tPrintParams& params, int col, int row, const Detail::SizeT<double>& lastSize,
                          const Detail::SizeT<double>& stepSize, const Detail::SizeT<double>& imageSize,
                          const Detail::PointT<double>& offset, bool local);

} // namespace Nurvo
