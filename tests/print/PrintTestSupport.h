#pragma once

#include "datastorage/pyramid/DataPyramid.h"
#include "print/layout/PrintLayout.h"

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
    QString title;
};
PdfInfo pdfInfo(const QString& path);
// One page (from 1) rasterised by pdftoppm at dpi; null on failure.
QImage rasterise(const QString& path, int page, int dpi);

} // namespace Nurvo::Test

#include "print/job/PrinterSource.h"

#include <QMarginsF>
#include <QStringList>

namespace Nurvo::Test {

// Printers for tests: PDF printers named after their paper ("PDF Letter", "PDF A4"), writing
// into folder, with the margins (device pixels at 300 dpi) given here; the dialogs answer at
// once and the warnings are only counted. Without names the panel's PDF file destination is
// Qt's own PDF printer, as on a system without printers.
class TestPrinterSource : public PrinterSource
{
public:
    explicit TestPrinterSource(const QString& folder);
    ~TestPrinterSource() override;

    QStringList names = {QStringLiteral("PDF Letter"), QStringLiteral("PDF A4")};
    QString defaultName = QStringLiteral("PDF Letter");
    int left = 75, top = 75, right = 75, bottom = 75;
    QList<int> resolutions = {300, 600};
    bool acceptDialogs = true;
    // The print dialog's user picks this file, as Qt's dialog sets it on the printer (empty:
    // the printer as it came).
    QString dialogFile;
    // The answer to the question for a PDF file's name (empty: cancelled), and what was proposed.
    QString pdfAnswer;
    mutable QStringList pdfProposals;
    mutable int printDialogs = 0;
    mutable int pageSetupDialogs = 0;
    mutable QStringList warnings;

    QStringList PrinterNames() const override { return names; }
    QString DefaultPrinterName() const override { return defaultName; }
    QPrinter* CreatePrinter(const QString& name) const override;
    QList<int> SupportedResolutions(const QPrinter&) const override { return resolutions; }
    bool SupportsMultipleCopies(const QPrinter&) const override { return true; }
    bool ExecPrintDialog(QPrinter& printer) const override;
    QString PdfFileName(const QString& proposed) const override;
    bool ExecPageSetupDialog(QPrinter&) const override;
    void Warning(const QString& title, const QString& text) const override;

    QString fileOf(const QString& name) const;

private:
    QString m_folder;
};

} // namespace Nurvo::Test
