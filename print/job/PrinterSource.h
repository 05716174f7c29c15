#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

namespace Nurvo {

// Where the print panel finds its printers, the system's print and page-setup dialogs, the
// question for a PDF file's name and its warning box. The system's source asks Qt (CUPS here);
// tests install one that makes PDF printers and answers the dialogs, so that no modal window
// blocks them and no real printer is ever touched.
class PrinterSource
{
public:
    virtual ~PrinterSource();

    // Names of the available printers, in the system's order.
    virtual QStringList PrinterNames() const;
    // The default printer's name; empty when the system has none.
    virtual QString DefaultPrinterName() const;
    // A new printer in high-resolution mode for the named one, owned by the caller; null when
    // there is no such printer.
    virtual QPrinter* CreatePrinter(const QString& name) const;
    // A new high-resolution printer that writes PDF files, owned by the caller: the destination
    // there is when the system has no printer.
    virtual QPrinter* CreateFilePrinter() const;
    virtual QList<int> SupportedResolutions(const QPrinter& printer) const;
    virtual bool SupportsMultipleCopies(const QPrinter& printer) const;
    // The modal dialogs on printer; true when accepted.
    virtual bool ExecPrintDialog(QPrinter& printer) const;
    virtual bool ExecPageSetupDialog(QPrinter& printer) const;
    // Asks for the name of the PDF file to write, starting from proposed; empty when cancelled.
    virtual QString PdfFileName(const QString& proposed) const;
    virtual void Warning(const QString& title, const QString& text) const;

    // The source in use: the system's unless one was installed (not owned; null restores the
    // system's).
    static const PrinterSource& Current();
    static void Install(const PrinterSource* source);
};

} // namespace Nurvo
