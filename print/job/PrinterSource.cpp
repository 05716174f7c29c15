/*
 * Answers questions about printers and shows the dialogs through Qt's own classes, as default
 * behaviour that a derived source may override. Callers reach it through Current, which hands out
 * the installed source or else a single system one.
 */
#include "PrinterSource.h"

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Nurvo {

namespace {

// Whoever installs a source must keep it alive until another one or null replaces it.
const PrinterSource* s_installed = nullptr;

} // namespace

PrinterSource::~PrinterSource() = default;

QStringList PrinterSource::PrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterSource::DefaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

QPrinter* PrinterSource::CreatePrinter(const QString& name) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // A name that matches no printer gives a null info.
    if (info.isNull())
        return nullptr;
    return new QPrinter(info, QPrinter::HighResolution);
}

QList<int> PrinterSource::SupportedResolutions(const QPrinter& printer) const
{
    return printer.supportedResolutions();
}

bool PrinterSource::SupportsMultipleCopies(const QPrinter& printer) const
{
    return printer.supportsMultipleCopies();
}

QPrinter* PrinterSource::CreateFilePrinter() const
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

bool PrinterSource::ExecPrintDialog(QPrinter& printer) const
{
    QPrintDialog dialog(&printer, nullptr);
    // setOptions replaces the dialog's whole option set, so printing to a file is on and the other
    // options are off.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterSource::ExecPageSetupDialog(QPrinter& printer) const
{
    QPageSetupDialog dialog(&printer, nullptr);
    return dialog.exec() == QDialog::Accepted;
}

QString PrinterSource::PdfFileName(const QString& proposed) const
{
    // Qt's own print dialog asks with these words, so its catalogue translates them.
    return QFileDialog::getSaveFileName(nullptr, QCoreApplication::translate("QPrintDialog", "Write PDF file"),
                                        proposed, QStringLiteral("PDF (*.pdf)"));
}

void PrinterSource::Warning(const QString& title, const QString& text) const
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}

const PrinterSource& PrinterSource::Current()
{
    // Created on the first call and kept until the program ends, so the reference stays valid.
    // Install takes effect with the next call, not for references already held.
    static const PrinterSource system;
    return s_installed ? *s_installed : system;
}

void PrinterSource::Install(const PrinterSource* source)
{
    s_installed = source;
}

} // namespace Nurvo
