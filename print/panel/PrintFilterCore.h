#pragma once

#include "base/Geometry.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "dataview/aids/Guideline.h"
#include "gpu/decorations/Decoration.h"
#include "print/layout/PrintLayout.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

class QPrinter;
class QWidget;
class Ui_PrintFilterCore;

namespace Nurvo {

namespace GPU {
class FastViewport;
}
namespace DataView {
class AbstractTool;
class ImageWindow;
class Navigator;
class PrintPlacementTool;
} // namespace DataView

class PrintJob;

// The print and poster panel: it owns the panel widget, the chosen printer and the layout
// (tPrintParams), shows a white paper preview in the image window in place of the document
// with the placement tool as the window's tool, and starts the print job. The printer and the
// layout are kept in step: a printer, resolution, orientation or page-setup change moves the
// paper and the margins. Without a system printer the destination is a PDF file whose name the
// user gives at every print.
//
// The system's print dialog works on a copy of the printer and prints on that copy: a file
// chosen there is for that print alone, and the panel's own Print keeps its destination.
//
// A running job keeps the printer it paints on: replacing the printer waits for its end.
class PrintFilterCore : public QObject
{
    Q_OBJECT

public:
    enum unitType : int { unitCm = 0, unitMm = 1, unitInch = 2 };
    using DPoint = Detail::PointT<double>;
    using IRect = Detail::RectT<int>;
    using ISize = Detail::SizeT<int>;

    explicit PrintFilterCore(QObject* parent);
    ~PrintFilterCore() override;

    virtual DataView::ImageWindow* GetImageWindow() const { return imageWindow; }
    virtual DataView::Navigator* GetNavigator() const { return navigator; }
    virtual GPU::FastViewport* ImageWindowViewport() const;
    virtual GPU::FastViewport* NavigatorViewport() const;
    // The panel, built on the first call; later calls only re-apply the printer-less state.
    virtual QWidget* MakePropertyUI(bool showClose, bool showHeader);
    virtual void ParamsToUI();
    virtual void OnConnectWorkSpace(const DataStorage::DataPyramid& pyramid);
    virtual void OnDisconnectWorkSpace();
    virtual void OnConnectImageWindow(DataView::ImageWindow* window);
    virtual void OnDisconnectImageWindow();
    virtual void OnConnectNavigator(DataView::Navigator* navigator);
    virtual void OnDisconnectNavigator();
    virtual void OnImageZoom(double zoom);
    virtual void OnViewportMove(DPoint pivot);
    virtual void OnViewportSize(ISize size);
    virtual void OnNavigatorSize(ISize size);

    void UpdateResolutions();
    void GetPrinterParameters();
    void SetUnits(unitType = unitCm);
    void UpdatePage(bool keepZoom);
    void UpdateFrame(bool imageWindow, bool navigator);
    void SetFrameDecoration(GPU::FastViewport* viewport, GPU::Decoration& frame, GPU::Decoration& grid);
    void UpdatePosterPages(bool fromPaper, bool keepZoom);
    void SetScale(double scale, bool setScale, bool setWidth, bool setHeight);

    const tPrintParams& Params() const { return params; }
    QPrinter* Printer() const { return printer; }
    QString CurrentPrinterName() const;
    // The destination is a PDF file (the system has no printer).
    bool PrintsToFile() const { return printer && printerName.isEmpty(); }
    // The PDF file last printed to; empty before the first print to a file.
    const QString& PdfFile() const { return pdfFile; }
    // Reads the system's printers again: a printer that went is replaced, one that came is
    // offered. Binding calls it, so the list is fresh whenever the panel opens.
    void RefreshPrinters();
    // The document's name: the title of the print job and of the PDF file proposed.
    void SetDocumentName(const QString& name) { documentName = name; }
    // A printer, an image, and a printed size of at least one device pixel.
    bool CanPrint() const;
    PrintJob& Job() const { return *job; }
    DataView::PrintPlacementTool& PlacementTool() const { return *placementTool; }
    const DataStorage::DataPyramid& Paper() const { return paper; }
    const DataStorage::DataPyramid& ImagePyramid() const { return imagePyramid; }
    unitType Units() const { return units; }
    // The screen's physical resolution, which virtual displays make up; tests set their own.
    DPoint PreviewDpi() const { return previewDpi; }
    void SetPreviewDpi(const DPoint& dpi);
    const GPU::Decoration& Animation() const { return animation; }
    int AnimationStep() const { return animationStep; }

    // The printer name last chosen, across panels.
    static QString& LastPrinterName();

signals:
    void CloseClicked();
    void EndPrinting();

public slots:
    void Retranslate();
    void OnPrintClicked();
    void OnPrintDialogClicked();
    void OnPageSetupClicked();
    void OnMarginsResetClicked();
    void OnBgColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnUserMove(Nurvo::Detail::PointT<double> offset);
    void OnScaleChanged(double scale);
    void OnPageChanged(Nurvo::Detail::RectT<int> pageRect);
    void OnComboPrinterActivated(int index);
    void OnComboResolutionActivated(int index);
    void OnAlbumRadioToggled(bool);
    void OnPortraitRadioToggled(bool);
    void OnComboSizeUnitsActivated(int index);
    void OnSpinBoxScaleChanged(double value);
    void OnSpinBoxWidthChanged(double value);
    void OnSpinBoxHeightChanged(double value);
    void OnFitChecked(int state);
    void OnTabChanged(int index);
    void OnPosterPagesChanged(int pages);
    void OnGlueChecked(int state);
    void OnPosterGlueChanged(double value);
    void OnPageNumbersChecked(int state);
    void OnCutLinesChecked(int state);
    void OnFrameChecked(int state);
    void OnFrameColorChanged(Nurvo::DataStorage::ColorExchange color);
    void OnFrameSizeChanged(double value);
    void OnSpinBoxCopiesChanged(int copies);
    void OnSpinBoxHorChanged(int count);
    void OnSpinBoxVertChanged(int count);
    void OnSpinBoxSpaceChanged(double value);
    void OnSpinPageCopiesChanged(int copies);
    void OnNextAnimationFrame();
    void StopPrintAnimation();
    void on_btnMove_clicked();
    void SetMode(Nurvo::tPrintParams::moveMode mode);
    void SetUiMode(Nurvo::tPrintParams::moveMode mode);

private slots:
    void OnPrintingFailed();

protected:
    DataView::ImageWindow* imageWindow = nullptr;
    DataView::Navigator* navigator = nullptr;

private:
    double unitFactor() const;
    void StartJob(QPrinter* target);
    QPrinter* ChoosePrinter(const QStringList& names, QString& name) const;
    void FillPrinterList();
    bool AskPdfFile();
    QString ProposedPdfFile() const;
    QPrinter* CopyPrinter() const;
    void AdoptDialogPrinter(const QPrinter& chosen);
    void MarginInset();
    void AdoptPaperGeometry(const IRect& oldPaper, int oldOrientation);
    void TurnDefaultPage(const IRect& oldPaper, int toOrientation);
    void TurnSheet(int orientation);
    void SetGrid(int cols, int rows);
    void ShowOrientation();
    void ReplacePrinter(QPrinter* replacement);
    void ConnectPaper(GPU::FastViewport* viewport);
    void HidePaper(GPU::FastViewport* viewport);

    // Tell a window that went while bound from one still there.
    QPointer<QObject> imageWindowAlive;
    QPointer<QObject> navigatorAlive;
    bool hasImage = false;
    std::unique_ptr<Ui_PrintFilterCore> ui;
    QPointer<QWidget> panel;
    double fitScale = 1.0;
    DataStorage::DataPyramid imagePyramid;
    DataStorage::DataPyramid paper;
    GPU::Decoration frameDecoration;
    GPU::Decoration navFrameDecoration;
    GPU::Decoration gridDecoration;
    GPU::Decoration navGridDecoration;
    unitType units = unitCm;
    tPrintParams params;
    QPrinter* printer = nullptr;
    // The source's name of the printer: a file printer's QPrinter has none of its own. Empty
    // when the destination is a PDF file.
    QString printerName;
    // The printer names the panel lists, as last read.
    QStringList listedPrinters;
    // The resolution the printer came with; offered even when its list of resolutions lacks it.
    int printerResolution = 0;
    QString pdfFile;
    QString documentName;
    // The copy the print dialog last printed on; it lives until its job has ended.
    std::unique_ptr<QPrinter> dialogPrinter;
    DPoint previewDpi{72, 72};
    DPoint imageDpi{72, 72};
    std::vector<DataView::Guideline> savedGuidelines;
    DPoint savedPivot;
    double savedZoom = 1.0;
    tPrintParams::moveMode lastAnchor = tPrintParams::moveCenter;
    DataView::AbstractTool* savedTool = nullptr;
    std::unique_ptr<DataView::PrintPlacementTool> placementTool;

    int pageCopies = 1;
    GPU::Decoration animation;
    int animationStep = 0;
    QTimer animationTimer;
    ISize animationSize;
    std::unique_ptr<PrintJob> job;
};

} // namespace Nurvo
