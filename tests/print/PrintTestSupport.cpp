/*
 * Gives the print tests their raw material and a way to look at the result. An image of four plain
 * colours goes into a pyramid, pdfPrinter makes a printer that writes to a file, and paramsFor
 * turns that printer's geometry into a layout. Once a job has written its PDF, pdfInfo and
 * rasterise run the command line tools pdfinfo and pdftoppm on it, so both must be on the path.
 * TestPrinterSource stands in for the real printers and dialogs as long as it lives, answers from
 * its public fields and records what it was asked.
 */
#include "print/PrintTestSupport.h"

#include "datastorage/qimage/QImageConversion.h"
#include "print/layout/PrinterPageAdapter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace Nurvo::Test {

// The right and bottom quadrants take the remainder of an odd size, so no pixel stays unpainted:
// width 5 gives 2 red and 3 green columns.
QImage quadrantImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const int hw = width / 2;
    const int hh = height / 2;
    painter.fillRect(0, 0, hw, hh, QColor(255, 0, 0));
    painter.fillRect(hw, 0, width - hw, hh, QColor(0, 255, 0));
    painter.fillRect(0, hh, hw, height - hh, QColor(0, 0, 255));
    painter.fillRect(hw, hh, width - hw, height - hh, QColor(255, 255, 0));
    return image;
}

DataStorage::DataPyramid quadrantPyramid(int width, int height)
{
    DataStorage::DataPyramid pyramid;
    DataStorage::QImage2DataStorage(pyramid, quadrantImage(width, height), false, false);
    return pyramid;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path, QPageSize::PageSizeId size, int orientation, int dpi,
                                     int margin)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(size));
    PrinterPage::SetOrientation(*printer, orientation);
    // Margins are device pixels, so the resolution has to be set before them: 75 at 300 dpi is a
    // quarter inch.
    printer->setResolution(dpi);
    PrinterPage::SetMargins(*printer, margin, margin, margin, margin);
    return printer;
}

tPrintParams paramsFor(const QPrinter& printer, int imageWidth, int imageHeight, double imageDpi)
{
    tPrintParams p;
    PrinterPage::ReadGeometry(printer, p);
    p.defaultPageRect = p.pageRect;
    // Inches: 200 x 100 pixels at 100 dpi make 2 x 1. imageDpi must not be zero.
    p.imageSize = {imageWidth / imageDpi, imageHeight / imageDpi};
    return p;
}

// Each field is filled only if its line is found, so without any output the result keeps its zeros
// and empty title.
PdfInfo pdfInfo(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    const QString text = QString::fromLocal8Bit(process.readAllStandardOutput());
    PdfInfo info;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    // Only blanks and tabs may follow the colon; \s would run past the line end of an empty title
    // and capture the next line.
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("^Title:[ \\t]*([^\\n]*)$"), QRegularExpression::MultilineOption).match(text);
    if (title.hasMatch())
        info.title = title.captured(1).trimmed();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

QImage rasterise(const QString& path, int page, int dpi)
{
    // The PNG lands beside the PDF and is named by page alone, so rasterising the same page number
    // of another PDF in that folder overwrites it.
    const QString prefix = QFileInfo(path).absolutePath() + QStringLiteral("/raster-%1").arg(page);
    QProcess process;
    // -f and -l with the same number select one page; -singlefile keeps pdftoppm from adding a
    // page number, so the name read back is exactly prefix plus ".png".
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                   QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   path, prefix});
    process.waitForFinished(120000);
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace Nurvo::Test

namespace Nurvo::Test {

TestPrinterSource::TestPrinterSource(const QString& folder) : m_folder(folder)
{
    PrinterSource::Install(this);
}

// Installs null, not the source that was there before, so two of these must not overlap in time.
TestPrinterSource::~TestPrinterSource()
{
    PrinterSource::Install(nullptr);
}

// "PDF A4" becomes "PDF-A4.pdf" in the folder.
QString TestPrinterSource::fileOf(const QString& name) const
{
    QString file = name;
    file.replace(QLatin1Char(' '), QLatin1Char('-'));
    return m_folder + QLatin1Char('/') + file + QStringLiteral(".pdf");
}

// The caller owns the printer returned; an unlisted name gives null. The paper follows from the
// end of the name, and anything but "A4" means Letter.
QPrinter* TestPrinterSource::CreatePrinter(const QString& name) const
{
    if (!names.contains(name))
        return nullptr;
    const QPageSize::PageSizeId size = name.endsWith(QStringLiteral("A4")) ? QPageSize::A4 : QPageSize::Letter;
    auto printer = pdfPrinter(fileOf(name), size, 0, 300, 0);
    // Qt's PDF printer has no name of its own; the panel tells printers apart by it.
    printer->setPrinterName(QString());
    // Replaces the zero margins from pdfPrinter by the four separate ones, read at the time of the
    // call.
    PrinterPage::SetMargins(*printer, left, top, right, bottom);
    printer->setDocName(name);
    return printer.release();
}

// Counts the call even when it is refused; the output file changes only on acceptance.
bool TestPrinterSource::ExecPrintDialog(QPrinter& printer) const
{
    ++printDialogs;
    if (acceptDialogs && !dialogFile.isEmpty())
        printer.setOutputFileName(dialogFile);
    return acceptDialogs;
}

QString TestPrinterSource::PdfFileName(const QString& proposed) const
{
    pdfProposals << proposed;
    return pdfAnswer;
}

bool TestPrinterSource::ExecPageSetupDialog(QPrinter&) const
{
    ++pageSetupDialogs;
    return acceptDialogs;
}

void TestPrinterSource::Warning(const QString& title, const QString& text) const
{
    warnings << title + QStringLiteral(": ") + text;
}

} // namespace Nurvo::Test
