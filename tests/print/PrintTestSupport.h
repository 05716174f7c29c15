#pragma once

#include "datastorage/pyramid/DataPyramid.h"
#include "print/PrintLayout.h"

#include <QImage>
#include <QPageSize>
#include <QString>

#include <memory>

class QPrinter;

namespace Nurvo::Test {

// Four quadrants: red top left, green top right, blue bottom left, yellow bottom right.
QImage quadrantImage(int width, int height);
DataStorage::DataPyramid quadrantPyramid(int width, int height);

// A high-resolution PDF printer writing to path, with the given margins in device pixels.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path, QPageSize::PageSizeId size, int orientation, int dpi,
                                     int margin);
// The layout the panel would start from on that printer, for an image of the given pixel size
// at imageDpi: the printer's geometry, its margins as the default ones.
tPrintParams paramsFor(const QPrinter& printer, int imageWidth, int imageHeight, double imageDpi);

struct PdfInfo
{
    int pages = 0;
    double width = 0; // points
    double height = 0;
};
PdfInfo pdfInfo(const QString& path);
// One page (from 1) rasterised by pdftoppm at dpi; null on failure.
QImage rasterise(const QString& path, int page, int dpi);

} // namespace Nurvo::Test
