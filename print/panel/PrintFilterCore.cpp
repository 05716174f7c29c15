/*
 * Keeps one set of print parameters in step with the widgets, the QPrinter, the white sheet shown
 * in the viewports and the placement tool. Changes of paper go to the printer first and are read
 * back from it; UpdatePage then remakes the sheet and UpdateFrame its outline or poster grid, and
 * the tool is handed the new parameters. Handlers that alter the printer first wait for a running
 * job or cancel it, because the job paints on that printer. Connecting a window sets its tool,
 * guidelines, pivot and zoom aside, and disconnecting puts them back.
 */
#include "PrintFilterCore.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/qimage/QImageConversion.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/colour/ColorWidget.h"
#include "gui/docking/RollupHeaderWidget.h"
#include "print/job/PrintJob.h"
#include "print/layout/PrintPlacementTool.h"
#include "print/layout/PrinterPageAdapter.h"
#include "print/job/PrinterSource.h"
#include "Ui_PrintFilterCore.h"
#include "services/app/AppVars.h"
#include "style/themes/StyleIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace Nurvo {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

// The constructor makes pictures 0 to 21 into items 1 to 22 of the animation, and
// OnNextAnimationFrame wraps its step by the same number.
constexpr int kAnimationFrames = 22;
constexpr int kOutlineStyle = 0x17777;

// Each entry carries its unitType as item data, which is what the handler reads, so the order and
// the translated texts are free to change. Clearing the combo loses the selection; the caller has
// to set it again.
void fillUnits(QComboBox* combo)
{
    combo->clear();
    combo->setIconSize(QSize(0, 0));
    combo->addItem(QCoreApplication::translate("PrintDlgClass", "cm"), int(PrintFilterCore::unitCm));
    combo->addItem(QCoreApplication::translate("PrintDlgClass", "mm"), int(PrintFilterCore::unitMm));
    combo->addItem(QCoreApplication::translate("PrintDlgClass", "inches"), int(PrintFilterCore::unitInch));
}

QString trFilter(const char* text)
{
    return QCoreApplication::translate("PrintFilter", text);
}

GPU::Decoration::ePriority priority(int p)
{
    return GPU::Decoration::ePriority(p);
}

// Item 1 takes the page's background colour and item 2 is the grey outline. SetFrameDecoration
// addresses them by these numbers, and it also sets the real corners; the ones given here are only
// starting values.
void buildFrameDecoration(GPU::Decoration& frame)
{
    frame.BeginConstruct(DataView::Overlay, 1.0f, true, priority(0));
    frame.DrawArea(0, 0, -1, -1, false, false, 1);
    frame.SetLineColor(Qt::gray);
    frame.SetLineStyle(kOutlineStyle);
    frame.DrawArea(0, 0, -1, -1, false, true, 2);
    frame.EndConstruct();
}

// Item 3 starts without points. SetFrameDecoration fills it with the seams between the sheets of a
// poster.
void buildGridDecoration(GPU::Decoration& grid)
{
    grid.BeginConstruct(DataView::Overlay, 1.0f, true, priority(4));
    grid.SetLineColor(Qt::gray);
    grid.SetLineStyle(kOutlineStyle);
    grid.DrawLines(nullptr, 0, true, 3);
    grid.EndConstruct();
}

// Does nothing for a null viewport or a decoration that is already connected, so the connect
// methods may call it without checking first.
void connectDecoration(GPU::FastViewport* viewport, const GPU::Decoration& decoration)
{
    if (viewport && !viewport->IsConnected(&decoration))
        viewport->Connect(&decoration, GPU::InsertAbove);
}

void disconnectDecoration(GPU::FastViewport* viewport, const GPU::Decoration& decoration)
{
    if (viewport && viewport->IsConnected(&decoration))
        viewport->Disconnect(&decoration);
}

} // namespace

// The name lives in a static local, so it is shared by all panels of the running program: a panel
// created later starts with the printer chosen last.
QString& PrintFilterCore::LastPrinterName()
{
    static QString name;
    return name;
}

PrintFilterCore::PrintFilterCore(QObject* parent)
    : QObject(parent), ui(std::make_unique<Ui_PrintFilterCore>()),
      placementTool(std::make_unique<DataView::PrintPlacementTool>()), job(std::make_unique<PrintJob>())
{
    // QCoreApplication itself has no languageChanged signal, so it is looked up by name and
    // connected through the string form. Without the lookup Qt would print a warning in a program
    // whose application object lacks it.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
            connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
    }

    const PrinterSource& source = PrinterSource::Current();
    listedPrinters = source.PrinterNames();
    printer = ChoosePrinter(listedPrinters, printerName);
    printerResolution = printer ? printer->resolution() : 0;
    // An empty name does not mean that there is no printer object: ChoosePrinter then falls back
    // on one that writes a PDF file.
    if (printerName.isEmpty())
        source.Warning(trFilter("Warning"), trFilter("No printer found"));

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        previewDpi = {screen->physicalDotsPerInchX(), screen->physicalDotsPerInchY()};

    buildFrameDecoration(frameDecoration);
    buildFrameDecoration(navFrameDecoration);
    buildGridDecoration(gridDecoration);
    buildGridDecoration(navGridDecoration);

    animation.BeginConstruct(DataView::Overlay, 1.0f, false, priority(2));
    for (int i = 0; i < kAnimationFrames; ++i) {
        // The number is padded to five digits, so i = 7 loads Print_00007.png. A picture that
        // cannot be loaded leaves the plane empty, but its item is still made, which keeps the
        // item numbers free of gaps.
        const QImage frame(QStringLiteral(":/Styles/NurvoStyle/components/Print/Print_%1.png")
                               .arg(i, 5, 10, QLatin1Char('0')));
        DataStorage::PixelPlane plane;
        if (!frame.isNull()) {
            animationSize = {frame.width(), frame.height()};
            DataStorage::QImage2DataStorage(plane, frame, false, true);
        }
        animation.DrawImage(plane, RectT<int>(plane.size()), PointT<double>(0, 0), false, i + 1);
    }
    animation.EndConstruct();
    animationTimer.setInterval(50);
    animationTimer.setSingleShot(false);
    connect(&animationTimer, &QTimer::timeout, this, &PrintFilterCore::OnNextAnimationFrame);

    connect(job.get(), &PrintJob::EndPrinting, this, &PrintFilterCore::EndPrinting);
    connect(job.get(), &PrintJob::PrintingFailed, this, &PrintFilterCore::OnPrintingFailed);
}

PrintFilterCore::~PrintFilterCore()
{
    // The job has to end before the printer is deleted, since it may still be painting on it. The
    // window and navigator are released next, while the placement tool and the overlays they refer
    // to still exist.
    job->CancelAndWait();
    // The window must not keep the placement tool, nor the viewports the overlays.
    OnDisconnectNavigator();
    OnDisconnectImageWindow();
    job.reset();
    delete printer;
    delete panel;
}

// The caller owns the returned printer. name comes back empty when the printer is the one that
// writes to a file, and the rest of the class reads an empty printerName in that sense.
QPrinter* PrintFilterCore::ChoosePrinter(const QStringList& names, QString& name) const
{
    // The remembered printer, else the default one, else the first there is.
    const PrinterSource& source = PrinterSource::Current();
    QString chosen;
    if (!LastPrinterName().isEmpty() && names.contains(LastPrinterName()))
        chosen = LastPrinterName();
    if (chosen.isEmpty()) {
        const QString fallback = source.DefaultPrinterName();
        if (!fallback.isEmpty() && names.contains(fallback))
            chosen = fallback;
        else if (!names.isEmpty())
            chosen = names.front();
        if (!chosen.isEmpty())
            LastPrinterName() = chosen;
    }
    QPrinter* made = chosen.isEmpty() ? nullptr : source.CreatePrinter(chosen);
    name = made ? chosen : QString();
    // Without a printer a PDF file is still a destination.
    if (!made)
        made = source.CreateFilePrinter();
    return made;
}

void PrintFilterCore::RefreshPrinters()
{
    const QStringList names = PrinterSource::Current().PrinterNames();
    // A named printer stays as long as its name is listed. The file printer stays only while the
    // list is empty, so the panel moves to a real printer as soon as one appears.
    const bool stays = printer && (printerName.isEmpty() ? names.isEmpty() : names.contains(printerName));
    listedPrinters = names;
    if (!stays) {
        QString name;
        QPrinter* replacement = ChoosePrinter(names, name);
        ReplacePrinter(replacement);
        printerName = name;
        // A new printer comes with its own orientation, so the current one is carried over. The
        // other geometry is not read here; connecting the image window does that.
        if (printer)
            PrinterPage::SetOrientation(*printer, params.orientation);
    }
    if (!panel)
        return;
    FillPrinterList();
    if (!stays)
        UpdateResolutions();
    ui->paramsWidget->setEnabled(printer != nullptr);
}

void PrintFilterCore::FillPrinterList()
{
    if (!panel)
        return;
    const QSignalBlocker blocker(ui->cbPrinters);
    ui->cbPrinters->clear();
    for (const QString& name : listedPrinters)
        ui->cbPrinters->addItem(name, name);
    if (PrintsToFile()) {
        // The file entry carries no printer name; it shows the file last written.
        const QString text = pdfFile.isEmpty() ? QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")
                                               : QFileInfo(pdfFile).fileName();
        ui->cbPrinters->addItem(text, QString());
        const int index = ui->cbPrinters->count() - 1;
        ui->cbPrinters->setItemData(index, QDir::toNativeSeparators(pdfFile), Qt::ToolTipRole);
        ui->cbPrinters->setCurrentIndex(index);
    } else if (printer) {
        // If the name is not in the list, findText gives -1 and the combo shows no selection
        // rather than a wrong printer.
        ui->cbPrinters->setCurrentIndex(
            ui->cbPrinters->findText(CurrentPrinterName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    ui->cbPrinters->setToolTip(PrintsToFile() ? QDir::toNativeSeparators(pdfFile) : QString());
}

// The name the QPrinter reports comes first; the one it was created by stands in when it reports
// none. The result is compared with combo entries to tell whether the user picked another printer.
QString PrintFilterCore::CurrentPrinterName() const
{
    if (!printer)
        return QString();
    return printer->printerName().isEmpty() ? printerName : printer->printerName();
}

bool PrintFilterCore::CanPrint() const
{
    if (!printer || imagePyramid.levelCount() == 0 || params.resolution <= 0)
        return false;
    // An image of no size or a scale of 0 prints nothing; it never divides by 0 either.
    const tPrintBlock block = GetPrintBlock(params);
    // The copy's size is in inches, and both sides must come to at least one whole device pixel. A
    // copy 0.002 inches wide at 300 dpi is 0.6 pixels, which is cut to 0, so it is refused.
    return int(block.copy.width * params.resolution) >= 1 && int(block.copy.height * params.resolution) >= 1;
}

GPU::FastViewport* PrintFilterCore::ImageWindowViewport() const
{
    return imageWindow ? imageWindow->VisibleMasterViewport() : nullptr;
}

GPU::FastViewport* PrintFilterCore::NavigatorViewport() const
{
    return navigator ? navigator->Viewport() : nullptr;
}

// Values of zero or less are ignored, because the sheet's size in pixels is derived from this
// resolution. With a window connected the sheet is remade at once if its size changes; otherwise
// the value takes effect when a window is connected.
void PrintFilterCore::SetPreviewDpi(const DPoint& dpi)
{
    if (dpi.x <= 0 || dpi.y <= 0)
        return;
    previewDpi = dpi;
    placementTool->SetPreviewDpi(dpi);
    if (imageWindow)
        UpdatePage(false);
}

// The widgets are built and connected on the first call only. Later calls ignore both arguments,
// show the current parameters and return the same panel, which the destructor deletes.
QWidget* PrintFilterCore::MakePropertyUI(bool showClose, bool showHeader)
{
    if (!panel) {
        panel = new QWidget;
        ui->setupUi(panel);
        Style::setStyleIcon(ui->labelOrient, "components/Print/print_portrait", Style::nurvoShapeNone, QSize());
        ui->labelOrient->setEnabled(false);
        ui->headerWidget->setVisible(showHeader);
        if (showHeader)
            panel->setMinimumSize(270, 0);
        QFont bold = ui->lbPrintLabel->font();
        bold.setWeight(75);
        ui->lbPrintLabel->setFont(bold);

        ui->cbPrinters->setInsertPolicy(QComboBox::InsertAtBottom);
        ui->cbPrinters->setIconSize(QSize(0, 0));
        FillPrinterList();
        UpdateResolutions();

        fillUnits(ui->comboSizeUnits);
        ui->comboSizeUnits->setCurrentIndex(ui->comboSizeUnits->findData(int(unitCm)));

        ui->spinCopies->setRange(1, 400);
        ui->spinHor->setRange(1, 20);
        ui->spinVert->setRange(1, 20);
        ui->spinPageCopies->setRange(1, 50);
        ui->spinBoxPosterPages->setRange(1, 100);

        if (showClose) {
            connect(ui->btnCancel, &QPushButton::clicked, this, &PrintFilterCore::CloseClicked);
            // The buttons move to the right.
            ui->horizontalLayout_4->removeItem(ui->horizontalSpacer_4);
            delete ui->horizontalSpacer_4;
            ui->horizontalSpacer_4 = nullptr;
        } else {
            ui->btnCancel->hide();
        }

        // activated is emitted for the user's picks only, unlike currentIndexChanged, so the class
        // can set a combo's index itself without switching the printer, resolution or unit. The
        // spin boxes have no such signal: valueChanged also follows setValue, and code that must
        // stay silent has to block it.
        const auto activated = QOverload<int>::of(&QComboBox::activated);
        const auto doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
        const auto intChanged = QOverload<int>::of(&QSpinBox::valueChanged);
        connect(ui->cbPrinters, activated, this, &PrintFilterCore::OnComboPrinterActivated);
        connect(ui->cbResolutions, activated, this, &PrintFilterCore::OnComboResolutionActivated);
        connect(ui->radioAlbum, &QRadioButton::clicked, this, &PrintFilterCore::OnAlbumRadioToggled);
        connect(ui->radioPortrait, &QRadioButton::clicked, this, &PrintFilterCore::OnPortraitRadioToggled);
        connect(ui->btnSetup, &QPushButton::clicked, this, &PrintFilterCore::OnPageSetupClicked);
        connect(ui->btnMargins, &QPushButton::clicked, this, &PrintFilterCore::OnMarginsResetClicked);
        connect(ui->spinBoxScale, doubleChanged, this, &PrintFilterCore::OnSpinBoxScaleChanged);
        connect(ui->spinBoxWidth, doubleChanged, this, &PrintFilterCore::OnSpinBoxWidthChanged);
        connect(ui->spinBoxHeight, doubleChanged, this, &PrintFilterCore::OnSpinBoxHeightChanged);
        connect(ui->spinCopies, intChanged, this, &PrintFilterCore::OnSpinBoxCopiesChanged);
        connect(ui->spinHor, intChanged, this, &PrintFilterCore::OnSpinBoxHorChanged);
        connect(ui->spinVert, intChanged, this, &PrintFilterCore::OnSpinBoxVertChanged);
        connect(ui->spinSpace, doubleChanged, this, &PrintFilterCore::OnSpinBoxSpaceChanged);
        connect(ui->comboSizeUnits, activated, this, &PrintFilterCore::OnComboSizeUnitsActivated);
        connect(ui->checkFit, &QCheckBox::stateChanged, this, &PrintFilterCore::OnFitChecked);
        connect(ui->tabPrintMode, &QTabWidget::currentChanged, this, &PrintFilterCore::OnTabChanged);
        connect(ui->spinBoxPosterPages, intChanged, this, &PrintFilterCore::OnPosterPagesChanged);
        connect(ui->checkAllocate, &QCheckBox::stateChanged, this, &PrintFilterCore::OnFitChecked);
        connect(ui->spinBoxGlue, doubleChanged, this, &PrintFilterCore::OnPosterGlueChanged);
        connect(ui->checkGlue, &QCheckBox::stateChanged, this, &PrintFilterCore::OnGlueChecked);
        connect(ui->checkFrame, &QCheckBox::stateChanged, this, &PrintFilterCore::OnFrameChecked);
        connect(ui->checkPageNumbers, &QCheckBox::stateChanged, this, &PrintFilterCore::OnPageNumbersChecked);
        connect(ui->checkCutLines, &QCheckBox::stateChanged, this, &PrintFilterCore::OnCutLinesChecked);
        connect(ui->checkFrame, &QCheckBox::toggled, ui->printFrameParams, &QWidget::setEnabled);
        connect(ui->colFrame, &GUI::ColorWidget::colorChanged, this, &PrintFilterCore::OnFrameColorChanged);
        connect(ui->spinFrame, doubleChanged, this, &PrintFilterCore::OnFrameSizeChanged);
        connect(ui->spinPageCopies, intChanged, this, &PrintFilterCore::OnSpinPageCopiesChanged);
        QToolButton* moves[] = {ui->btnMove_1, ui->btnMove_2, ui->btnMove_3, ui->btnMove_4, ui->btnMove_5,
                                ui->btnMove_6, ui->btnMove_7, ui->btnMove_8, ui->btnMove_9};
        for (int k = 0; k < 9; ++k) {
            connect(moves[k], &QToolButton::clicked, this, &PrintFilterCore::on_btnMove_clicked);
            // The property is one more than the button's own number: btnMove_1 carries 2 and
            // btnMove_9 carries 10. The icon names below use the button's number instead.
            moves[k]->setProperty("mode", k + 2);
            if (AppVars::usingNurvoStyle) {
                const QByteArray prefix = "png/arrow_" + QByteArray::number(k + 1);
                Style::setStyleIcon(moves[k], prefix.constData(), Style::nurvoShapeNone, QSize());
            }
        }
        // The tool's signals are connected inside the one-time branch, so asking for the panel
        // again does not connect them twice and apply each drag twice.
        connect(placementTool.get(), &DataView::PrintPlacementTool::UserMove, this, &PrintFilterCore::OnUserMove);
        connect(placementTool.get(), &DataView::PrintPlacementTool::ScaleChanged, this,
                &PrintFilterCore::OnScaleChanged);
        connect(placementTool.get(), &DataView::PrintPlacementTool::PageChanged, this,
                &PrintFilterCore::OnPageChanged);
        connect(ui->colBg, &GUI::ColorWidget::colorChanged, this, &PrintFilterCore::OnBgColorChanged);
        connect(ui->btnPrint, &QPushButton::clicked, this, &PrintFilterCore::OnPrintClicked);
        connect(ui->btnPrintDlg, &QPushButton::clicked, this, &PrintFilterCore::OnPrintDialogClicked);
    }
    if (!printer) {
        ui->paramsWidget->setEnabled(false);
        ui->btnPrint->setEnabled(false);
    }
    ParamsToUI();
    return panel;
}

void PrintFilterCore::UpdateResolutions()
{
    if (!printer || !panel)
        return;
    const PrinterSource& source = PrinterSource::Current();
    ui->cbResolutions->clear();
    ui->cbResolutions->setIconSize(QSize(0, 0));
    ui->cbResolutions->setInsertPolicy(QComboBox::InsertAtBottom);
    // Qt lists 72 dpi alone for every printer here while it prints at the printer's own
    // resolution: that one, and the one in effect, are always offered.
    QList<int> resolutions = source.SupportedResolutions(*printer);
    for (int r : {printerResolution, printer->resolution()}) {
        // lower_bound puts each missing value in its sorted place, which relies on the source
        // listing its resolutions in ascending order. With 72 listed, 600 as the printer's own and
        // 300 in effect, the list becomes 72, 300, 600. The contains test keeps duplicates out
        // when the two are equal.
        if (r > 0 && !resolutions.contains(r))
            resolutions.insert(std::lower_bound(resolutions.begin(), resolutions.end(), r), r);
    }
    for (int r : resolutions)
        ui->cbResolutions->addItem(QStringLiteral("%1 dpi").arg(r), r);
    const int current = ui->cbResolutions->findData(printer->resolution());
    ui->cbResolutions->setCurrentIndex(current >= 0 ? current : 0);
    const bool any = ui->cbResolutions->count() > 0;
    ui->lbResolution->setEnabled(any);
    ui->cbResolutions->setEnabled(any);
    const bool copies = source.SupportsMultipleCopies(*printer);
    ui->spinPageCopies->setEnabled(copies);
    ui->lbPageCopies->setEnabled(copies);
}

void PrintFilterCore::GetPrinterParameters()
{
    if (printer)
        PrinterPage::ReadGeometry(*printer, params);
}

void PrintFilterCore::OnConnectWorkSpace(const DataStorage::DataPyramid& pyramid)
{
    hasImage = true;
    imagePyramid = DataStorage::DataPyramid();
    if (pyramid.levelCount() > 0) {
        const DataStorage::PyramidLevel& base = pyramid.level(0);
        // A colour space of none means that the image has no colour or special channels to print
        // as they are.
        if (base.channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial).colorSpace()
            != DataStorage::ColorSpaceNone) {
            imagePyramid = pyramid;
        } else {
            // Only masks or alpha: their first one prints as grey.
            for (DataStorage::Channel c : {DataStorage::Alpha, DataStorage::Mask, DataStorage::Selection,
                                           DataStorage::Extra}) {
                // The channels are tried in the order of the list above and the first one present
                // is copied into a single grey 8-bit channel of the same size. If none is present,
                // imagePyramid stays empty and CanPrint returns false.
                if (const DataStorage::DataChannel* channel = pyramid.channelReadOnly(c)) {
                    const DataStorage::DataPyramid::ProfilePtr profile = DataStorage::ManagerCMM_Profile()->Get(
                        DataStorage::ManagerCMM_Profile()->ProfileName(DataStorage::ColorSpaceGray));
                    DataStorage::DataPyramid grey(DataStorage::ChannelSet({DataStorage::Gray}), DataStorage::TypeU8,
                                                  base.size(), profile);
                    DataStorage::copy(grey, *channel, DataStorage::Gray, RectT<int>(base.size()),
                                      PointT<int>(0, 0));
                    imagePyramid = grey;
                    break;
                }
            }
        }
    }
}

void PrintFilterCore::OnDisconnectWorkSpace()
{
    // The job was given this image when it started, so it ends before the image is released.
    job->CancelAndWait();
    imagePyramid = DataStorage::DataPyramid();
    paper = DataStorage::DataPyramid();
    hasImage = false;
}

void PrintFilterCore::HidePaper(GPU::FastViewport* viewport)
{
    if (!viewport || !viewport->IsConnected(&paper))
        return;
    // Hidden with a repaint, so the viewport takes the image it shows next as its base image:
    // a quiet hide left the navigator at the sheet's scale after the print view closed.
    viewport->SetVisible(&paper, false, true);
    viewport->Disconnect(&paper);
}

void PrintFilterCore::ConnectPaper(GPU::FastViewport* viewport)
{
    // There is no sheet until UpdatePage has made one, and an empty pyramid is not put into a
    // viewport.
    if (!viewport || paper.levelCount() == 0)
        return;
    if (!viewport->IsConnected(&paper))
        viewport->Connect(&paper, PointT<double>(0, 0), DataView::MainPlane, 1.0f, GPU::InsertAbove);
    viewport->SetVisible(&paper, true, true);
}

void PrintFilterCore::OnConnectImageWindow(DataView::ImageWindow* window)
{
    imageWindow = window;
    // Kept beside the raw pointer so that OnDisconnectImageWindow can tell whether the window
    // still exists before it calls anything on it.
    imageWindowAlive = window ? static_cast<QObject*>(static_cast<QWidget*>(window)) : nullptr;
    if (!window)
        return;
    savedTool = window->Tool();
    DataView::Assistant* assistant = window->GetAssistantRW();
    if (assistant)
        imageDpi = assistant->GetRulersDPI();
    // Each connection starts from default settings, with only the image's size and the printer's
    // geometry filled in. The size is in inches: 3000 pixels at 300 dpi give 10. An image
    // resolution of 0 leaves the default size instead of dividing by it.
    params = tPrintParams();
    const SizeT<int> size = imagePyramid.levelCount() > 0 ? imagePyramid.level(0).size() : SizeT<int>();
    if (imageDpi.x > 0 && imageDpi.y > 0)
        params.imageSize = {size.width / imageDpi.x, size.height / imageDpi.y};
    GetPrinterParameters();
    // Remembers the printable area before the user moves its edges. The margins button returns to
    // it, MarginInset measures from it, and SetUnits takes the largest lengths from it.
    params.defaultPageRect = params.pageRect;
    if (GPU::FastViewport* viewport = ImageWindowViewport()) {
        if (assistant) {
            savedGuidelines.swap(assistant->GetGuidelinesRW());
            assistant->RefreshGuidelines();
        }
        // Pivot and zoom are read before UpdatePage, which puts the sheet into the view and
        // changes its zoom.
        savedPivot = window->ImagePivot();
        savedZoom = window->ImageZoom();
        // An empty sheet makes UpdatePage build a new one. If a sheet of the same size were left
        // over, UpdatePage would return early and never connect it to this viewport.
        paper = DataStorage::DataPyramid();
        connectDecoration(viewport, frameDecoration);
        connectDecoration(viewport, gridDecoration);
        connectDecoration(viewport, animation);
        UpdatePage(false);
        UpdateFrame(true, navigator != nullptr);
    }
    // From here on the rulers measure the sheet preview. The image's own resolution was read from
    // them above, so this must not move ahead of that; disconnecting sets it back.
    if (assistant)
        assistant->SetRulersDPI(previewDpi);
    placementTool->SetImageDpi(imageDpi);
    placementTool->SetPreviewDpi(previewDpi);
    placementTool->SetParams(params, true, false);
    if (imagePyramid.levelCount() > 0)
        placementTool->SetData(imagePyramid);
    // An image larger than the page at its own resolution starts fitted.
    const double res = params.resolution;
    // Both sides are multiplied out, which compares inches without dividing. A page 2400 device
    // pixels wide at 300 dpi and an image 3000 pixels wide at 300 dpi give 720000 < 900000, that
    // is 8 inches against 10, so the image is fitted.
    if ((params.pageRect.width() * imageDpi.x < size.width * res
         || params.pageRect.height() * imageDpi.y < size.height * res)
        && params.placement != tPrintParams::moveFit) {
        params.placement = tPrintParams::moveFit;
        fitScale = params.scale;
        SetUiMode(tPrintParams::moveFit);
        UpdatePosterPages(false, true);
        placementTool->SetMode(tPrintParams::moveFit);
    }
    // The tool goes into the window last, when it already has both resolutions, the parameters and
    // the image.
    window->SetTool(printer ? placementTool.get() : nullptr);
}

void PrintFilterCore::OnDisconnectImageWindow()
{
    DataView::ImageWindow* window = imageWindow;
    if (!window)
        return;
    // The window has been destroyed in the meantime, so there is nothing to restore and only the
    // pointers are dropped.
    if (!imageWindowAlive) {
        imageWindow = nullptr;
        savedTool = nullptr;
        return;
    }
    StopPrintAnimation();
    DataView::Assistant* assistant = window->GetAssistantRW();
    if (GPU::FastViewport* viewport = ImageWindowViewport()) {
        // The placement tool leaves the window before the sheet and overlays it works over are
        // taken out.
        window->SetTool(nullptr);
        HidePaper(viewport);
        disconnectDecoration(viewport, frameDecoration);
        disconnectDecoration(viewport, gridDecoration);
        disconnectDecoration(viewport, animation);
        if (assistant) {
            savedGuidelines.swap(assistant->GetGuidelinesRW());
            savedGuidelines.clear();
            assistant->RefreshGuidelines();
        }
    }
    if (assistant)
        assistant->SetRulersDPI(imageDpi);
    window->SetTool(savedTool);
    // This waits until the sheet is hidden and the old tool is back: the saved pivot and zoom
    // belong to the image, whose size in pixels differs from the sheet's.
    window->SetImagePivotZoom(savedPivot, savedZoom, true);
    savedTool = nullptr;
    imageWindow = nullptr;
}

void PrintFilterCore::OnConnectNavigator(DataView::Navigator* nav)
{
    navigator = nav;
    navigatorAlive = nav ? static_cast<QObject*>(static_cast<QWidget*>(nav)) : nullptr;
    GPU::FastViewport* viewport = NavigatorViewport();
    if (!viewport)
        return;
    // UpdatePage has made the sheet by now if the window was connected first; here it only joins
    // the navigator. Should a later UpdatePage replace the sheet, it connects the new one to the
    // navigator itself.
    ConnectPaper(viewport);
    connectDecoration(viewport, navFrameDecoration);
    connectDecoration(viewport, navGridDecoration);
    SetFrameDecoration(viewport, navFrameDecoration, navGridDecoration);
    SetUnits();
    OnNextAnimationFrame();
    placementTool->OnNavigatorSize(SizeT<int>(0, 0));
}

void PrintFilterCore::OnDisconnectNavigator()
{
    // A navigator that has been destroyed is forgotten here, so NavigatorViewport returns null and
    // no call reaches it.
    if (!navigatorAlive)
        navigator = nullptr;
    if (GPU::FastViewport* viewport = NavigatorViewport()) {
        HidePaper(viewport);
        disconnectDecoration(viewport, navFrameDecoration);
        disconnectDecoration(viewport, navGridDecoration);
    }
    navigator = nullptr;
}

// The outline and grid are stored in viewport pixels, not image pixels, so they have to be
// computed again after a zoom, and likewise after a move or a change of size.
void PrintFilterCore::OnImageZoom(double)
{
    UpdateFrame(true, false);
}

void PrintFilterCore::OnViewportMove(DPoint)
{
    UpdateFrame(true, false);
}

void PrintFilterCore::OnViewportSize(ISize)
{
    UpdateFrame(true, false);
}

void PrintFilterCore::OnNavigatorSize(ISize)
{
    UpdateFrame(false, true);
}

// Remakes the white sheet when its size in preview pixels has changed, and hands the parameters to
// the placement tool in either case. With keepZoom false the view is set afresh for the new sheet.
// An empty size leaves the old sheet in place.
void PrintFilterCore::UpdatePage(bool keepZoom)
{
    const double p = previewDpi.x;
    const double res = params.resolution > 0 ? params.resolution : 1;
    SizeT<int> size;
    if (params.mode == tPrintParams::printPage) {
        // Device pixels become preview pixels, with the x resolution used for both sides so that
        // the sheet keeps its proportions. Paper of 2480 by 3508 at 300 dpi with a preview of 96
        // gives 793.6 by 1122.56, cut to 793 by 1122.
        size = {int(params.paperRect.width() * p / res), int(params.paperRect.height() * p / res)};
    } else if (params.mode == tPrintParams::printPoster) {
        const SizeT<double> poster = CalculatePosterSize(params, true);
        size = {int(poster.width * p), int(poster.height * p)};
    }
    const bool same = paper.levelCount() > 0 && paper.level(0).size() == size;
    if (same || size.isEmpty()) {
        placementTool->SetParams(params, true, true);
        return;
    }
    GPU::FastViewport* main = ImageWindowViewport();
    GPU::FastViewport* nav = NavigatorViewport();
    double zoom = 1.0;
    bool wasWhole = false;
    if (main && main->IsConnected(&paper)) {
        zoom = imageWindow->ImageZoom();
        const SizeT<int> old = paper.level(0).size();
        // One pixel of slack absorbs rounding: a sheet 793 wide at zoom 0.5 takes 396.5 pixels and
        // still counts as wholly in view in a viewport 396 wide.
        wasWhole = old.width * zoom <= main->width() + 1 && old.height * zoom <= main->height() + 1;
        // Hidden without a repaint, unlike in HidePaper, because the new sheet takes its place a
        // few lines on.
        main->SetVisible(&paper, false, false);
        main->Disconnect(&paper);
    }
    if (nav && nav->IsConnected(&paper)) {
        nav->SetVisible(&paper, false, false);
        nav->Disconnect(&paper);
    }
    DataStorage::DataPyramid sheet(
        DataStorage::ChannelSet({DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Alpha}),
        DataStorage::TypeU8, size, DataStorage::DataPyramid::ProfilePtr());
    const unsigned char white[4] = {255, 255, 255, 255};
    DataStorage::fill(sheet, RectT<int>(size), white, sheet.level(0).pixelFormat(DataStorage::FilterAll));
    // The viewports know the sheet by the address of paper, which does not change. That is why it
    // is disconnected above before its content is exchanged, and connected again only afterwards.
    paper.swap(sheet);
    ConnectPaper(nav);
    ConnectPaper(main);
    if (main && imageWindow) {
        // A zoom kept for a smaller sheet would cut the last row or column of a larger one off:
        // sheets that were wholly in view stay so.
        if (keepZoom && wasWhole
            && (size.width * zoom > main->width() + 1 || size.height * zoom > main->height() + 1))
            keepZoom = false;
        if (keepZoom) {
            imageWindow->SetImageZoom(zoom, true);
        } else if (size.width < main->width() && size.height < main->height()) {
            imageWindow->Reset();
        } else {
            imageWindow->Fit2Viewport(false);
        }
    }
    placementTool->SetParams(params, true, true);
}

void PrintFilterCore::SetFrameDecoration(GPU::FastViewport* viewport, GPU::Decoration& frame, GPU::Decoration& grid)
{
    if (!viewport || params.resolution <= 0)
        return;
    // Converts device pixels into preview pixels, the sheet's image coordinates. At 96 against 300
    // dpi the factor is 0.32, so a margin of 75 device pixels lies at 24. Image2Viewport then adds
    // the current zoom and position.
    const double k = previewDpi.x / params.resolution;
    const RectT<int>& page = params.pageRect;
    const RectT<double> v = viewport->Image2Viewport(RectT<double>(page.x0 * k, page.y0 * k, page.x1 * k, page.y1 * k));
    const bool poster = params.mode == tPrintParams::printPoster;
    if (poster) {
        const double w = params.paperRect.width() * k;
        const double h = params.paperRect.height() * k;
        std::vector<PointT<double>> lines;
        // Two points make one line, and only the inner seams are drawn. A poster of 3 columns and
        // 2 rows gets lines at w, 2w and h, so six points; a single sheet gets none.
        for (int i = 1; i < params.posterCols; ++i) {
            lines.push_back(viewport->Image2Viewport(PointT<double>(i * w, 0)));
            lines.push_back(viewport->Image2Viewport(PointT<double>(i * w, params.posterRows * h)));
        }
        for (int j = 1; j < params.posterRows; ++j) {
            lines.push_back(viewport->Image2Viewport(PointT<double>(0, j * h)));
            lines.push_back(viewport->Image2Viewport(PointT<double>(params.posterCols * w, j * h)));
        }
        grid.BeginUpdate();
        grid.UpdateLines(3, lines.data(), lines.size());
        grid.EndUpdate();
    } else {
        // The sheet is white already, so the background area is shown only for another colour. The
        // outline is drawn in both cases.
        const bool coloured = params.bgColor.rgba() != qRgba(255, 255, 255, 255);
        frame.BeginUpdate();
        frame.UpdateVisible(1, coloured);
        frame.UpdateLineColor(1, params.bgColor);
        // The right and bottom edges are exclusive, so the last pixel that belongs to the area is
        // one less.
        frame.UpdateArea(1, v.x0, v.y0, v.x1 - 1, v.y1 - 1, true);
        frame.UpdateArea(2, v.x0, v.y0, v.x1 - 1, v.y1 - 1, false);
        frame.EndUpdate();
    }
    // Both decorations stay connected in both modes, and visibility alone decides which is seen.
    // Changing the mode therefore needs no reconnecting.
    grid.SetVisible(poster);
    frame.SetVisible(!poster);
}

void PrintFilterCore::UpdateFrame(bool image, bool nav)
{
    if (image && ImageWindowViewport())
        SetFrameDecoration(ImageWindowViewport(), frameDecoration, gridDecoration);
    if (nav && NavigatorViewport())
        SetFrameDecoration(NavigatorViewport(), navFrameDecoration, navGridDecoration);
    SetUnits();
    // Called directly and not by the timer, this does not advance the animation; it puts the
    // picture back into the corner of a viewport that may have changed size.
    OnNextAnimationFrame();
}

// Units per inch, since the parameters hold lengths in inches whatever the panel shows: 5 inches
// appear as 12.7 cm or 127 mm.
double PrintFilterCore::unitFactor() const
{
    switch (units) {
    case unitCm: return 2.54;
    case unitMm: return 25.4;
    default: return 1.0;
    }
}

void PrintFilterCore::SetUnits(unitType)
{
    if (!panel)
        return;
    QDoubleSpinBox* boxes[] = {ui->spinBoxScale, ui->spinBoxWidth, ui->spinBoxHeight,
                               ui->spinFrame,    ui->spinSpace,    ui->spinBoxGlue};
    // A narrower range or fewer decimals can change a box's value. The signals are blocked so that
    // such a change is not taken for the user's and written into the parameters.
    bool blocked[6];
    for (int i = 0; i < 6; ++i)
        blocked[i] = boxes[i]->blockSignals(true);
    const double res = params.resolution > 0 ? params.resolution : 1;
    const RectT<int>& def = params.defaultPageRect;
    // The page's sides in whole inches, each edge rounded by itself. Edges at 75 and 2405 device
    // pixels at 300 dpi are 0.25 and 8.02 inches, which round to 0 and 8, so W is 8.
    const double W = qRound(def.x1 / res) - qRound(def.x0 / res);
    const double H = qRound(def.y1 / res) - qRound(def.y0 / res);
    const SizeT<int> size = imagePyramid.levelCount() > 0 ? imagePyramid.level(0).size() : SizeT<int>();
    const double iw = imageDpi.x > 0 ? size.width / imageDpi.x : 0;
    const double ih = imageDpi.y > 0 ? size.height / imageDpi.y : 0;
    // No image: the scale's range stays open rather than dividing by 0.
    const double scaleMax = iw > 0 && ih > 0 ? std::ceil(std::min(999.0, 100 * std::min(10 * W / iw, 10 * H / ih)))
                                             : 999.0;
    // The image may grow to ten times the page's width or height, whichever is reached first, but
    // not beyond 999 percent. An image 10 inches wide on a page 8 inches wide may go to 800
    // percent, provided the height allows as much.
    ui->spinBoxScale->setRange(0, scaleMax);
    ui->spinBoxScale->setDecimals(1);
    ui->spinBoxScale->setSingleStep(1);

    QString suffix;
    int decimals = 1;
    double step = 1;
    switch (units) {
    case unitCm:
        suffix = QStringLiteral(" ") + QCoreApplication::translate("PrintFiler", "cm");
        decimals = 2;
        step = 0.1;
        break;
    case unitMm:
        suffix = QStringLiteral(" ") + QCoreApplication::translate("PrintFiler", "mm");
        break;
    case unitInch:
        suffix = QStringLiteral(" ") + QCoreApplication::translate("PrintFiler", "in");
        decimals = 2;
        step = 0.1;
        break;
    }
    const double f = unitFactor();
    const auto setUp = [&](QDoubleSpinBox* box, double max) {
        box->setDecimals(decimals);
        box->setRange(0, max);
        box->setSingleStep(step);
        box->setSuffix(suffix);
    };
    // The same tenfold limit in the chosen unit, rounded up: 8 inches give 203.2 cm, so the box
    // ends at 204.
    setUp(ui->spinBoxWidth, std::ceil(10 * W * f));
    setUp(ui->spinBoxHeight, std::ceil(10 * H * f));
    // Frame, spacing and glue strip may take up to 95 percent of the page's shorter side. For 8 by
    // 11 inches that is 19.304 cm, rounded up to 20.
    const double lengthMax = std::ceil(0.95 * std::min(W, H) * f);
    setUp(ui->spinFrame, lengthMax);
    setUp(ui->spinSpace, lengthMax);
    setUp(ui->spinBoxGlue, lengthMax);
    // Each box as wide as its longest value with the unit of the language shown: the layout
    // would otherwise squeeze it to Qt's four-digit minimum and cut the unit off.
    for (QDoubleSpinBox* box : boxes)
        box->setMinimumWidth(box->sizeHint().width());
    // Each box gets back the state it had before, not simply unblocked signals, so a caller that
    // had blocked them keeps its block.
    ui->spinBoxGlue->blockSignals(blocked[5]);
    for (int i = 0; i < 5; ++i)
        boxes[i]->blockSignals(blocked[i]);
}

void PrintFilterCore::OnComboSizeUnitsActivated(int index)
{
    if (!panel)
        return;
    const unitType unit = unitType(ui->comboSizeUnits->itemData(index).toInt());
    if (unit == units)
        return;
    units = unit;
    SetUnits();
    SetScale(params.scale, false, true, true);
    // Through the spin boxes, so the lengths round to what they show.
    const double f = unitFactor();
    // A space of 0.1 inches becomes 0.254 and is shown as 0.25 cm.
    ui->spinFrame->setValue(params.frameSize * f);
    ui->spinSpace->setValue(params.space * f);
    ui->spinBoxGlue->setValue(params.glueSize * f);
}

// Keeps an eighth of an inch free inside each edge of the default page, for the cut marks and
// sheet labels. At 300 dpi the integer division gives 37 pixels: with the default left edge at 75,
// a page edge at 90 moves to 112, while one at 150 is already further in and stays.
void PrintFilterCore::MarginInset()
{
    const int r = params.resolution / 8;
    const RectT<int>& def = params.defaultPageRect;
    const RectT<int>& page = params.pageRect;
    OnPageChanged({std::max(def.x0 + r, page.x0), std::max(def.y0 + r, page.y0), std::min(def.x1 - r, page.x1),
                   std::min(def.y1 - r, page.y1)});
}

void PrintFilterCore::OnPageChanged(IRect rect)
{
    // An unchanged rectangle ends here, without waiting for a job or redrawing, so MarginInset can
    // be called again at no cost.
    if (!printer || rect == params.pageRect)
        return;
    job->WaitForEnd();
    PrinterPage::SetPageRect(*printer, rect);
    // The rectangle is read back instead of being taken from rect: it went to the printer as
    // margins in points, which may be rounded or refused, and the preview must show what will be
    // printed.
    params.pageRect = PrinterPage::PageRect(*printer);
    UpdatePosterPages(false, true);
    UpdateFrame(true, true);
}

void PrintFilterCore::OnMarginsResetClicked()
{
    OnPageChanged(params.defaultPageRect);
}

void PrintFilterCore::ReplacePrinter(QPrinter* replacement)
{
    // The painter of a running job paints on the old printer.
    job->WaitForEnd();
    // Takes ownership of replacement, which may be null. params still describes the old printer
    // afterwards, so the caller has to read the geometry again.
    delete printer;
    printer = replacement;
    // Remembers the resolution the printer came with. Choosing another one later leaves this value
    // alone, so UpdateResolutions can go on offering it.
    printerResolution = printer ? printer->resolution() : 0;
}

void PrintFilterCore::OnComboPrinterActivated(int index)
{
    if (!panel || !printer)
        return;
    // The file entry names no printer.
    const QString name = ui->cbPrinters->itemData(index).toString();
    if (name.isEmpty() || name == CurrentPrinterName())
        return;
    // The new printer is created before the old one is given up, so a failure leaves the current
    // printer and its parameters in use.
    QPrinter* replacement = PrinterSource::Current().CreatePrinter(name);
    if (!replacement)
        return;
    LastPrinterName() = name;
    ReplacePrinter(replacement);
    printerName = name;
    // The orientation is set before the geometry is read, because the paper and page rectangles
    // depend on it.
    PrinterPage::SetOrientation(*printer, params.orientation);
    GetPrinterParameters();
    params.defaultPageRect = params.pageRect;
    UpdateResolutions();
    UpdatePage(true);
    UpdateFrame(true, true);
    // The default page has just been taken from the new printer, without room for marks; the inset
    // is measured from it and so must follow.
    if (params.cutLines || params.pageNumbers)
        MarginInset();
    placementTool->SetParams(params, true, false);
}

void PrintFilterCore::OnComboResolutionActivated(int index)
{
    if (!panel || !printer || params.resolution <= 0)
        return;
    const double res = params.resolution;
    const RectT<int>& paper0 = params.paperRect;
    const RectT<int>& def = params.defaultPageRect;
    // def and paper0 refer into params, which GetPrinterParameters overwrites below, so the
    // default margins are first put into inches. A left margin of 75 pixels at 300 dpi is 0.25
    // inches and becomes 150 pixels at 600 dpi.
    const double left = (def.x0 - paper0.x0) / res, top = (def.y0 - paper0.y0) / res;
    const double right = (paper0.x1 - def.x1) / res, bottom = (paper0.y1 - def.y1) / res;
    job->WaitForEnd();
    printer->setResolution(ui->cbResolutions->itemData(index).toInt());
    GetPrinterParameters();
    const double r = params.resolution;
    const RectT<int>& paper = params.paperRect;
    params.defaultPageRect = {int(paper.x0 + left * r), int(paper.y0 + top * r), int(paper.x1 - right * r),
                              int(paper.y1 - bottom * r)};
    UpdatePage(true);
    UpdateFrame(true, true);
    placementTool->SetParams(params, true, false);
}

// Turns the default page with the sheet. paper is the sheet before the turn, and the result counts
// from the turned sheet's corner at 0, 0. An orientation other than 0 or 1 gives an empty
// rectangle.
void PrintFilterCore::TurnDefaultPage(const IRect& paper, int toOrientation)
{
    const RectT<int> def = params.defaultPageRect;
    // The old top margin becomes the left one and the old right margin the top one. On paper of
    // 2480 by 3508 the page {60, 90, 2400, 3400} becomes {90, 80, 3400, 2420}; the portrait
    // branch, given that result and the 3508 by 2480 sheet, leads back to the first rectangle.
    if (toOrientation == 1)
        params.defaultPageRect = {def.y0 - paper.y0, paper.x1 - def.x1, def.y1 - paper.y0, paper.x1 - def.x0};
    else if (toOrientation == 0)
        params.defaultPageRect = {paper.y1 - def.y1, def.x0 - paper.x0, paper.y1 - def.y0, def.x1 - paper.x0};
    else
        params.defaultPageRect = {};
}

void PrintFilterCore::TurnSheet(int orientation)
{
    // A radio button emits clicked even when it is already checked, so a click on the current
    // orientation ends here without waiting for a job.
    if (!printer || PrinterPage::Orientation(*printer) == orientation)
        return;
    job->WaitForEnd();
    const RectT<int> paper = params.paperRect;
    const RectT<int> page = params.pageRect;
    TurnDefaultPage(paper, orientation);
    // The margins are measured on the old sheet, before the printer is turned, and follow the same
    // exchange of sides as TurnDefaultPage, so the page and its default stay aligned.
    const int left = page.x0 - paper.x0, top = page.y0 - paper.y0;
    const int right = paper.x1 - page.x1, bottom = paper.y1 - page.y1;
    PrinterPage::SetOrientation(*printer, orientation);
    // The margins turn with the sheet: clockwise to landscape, back to portrait.
    if (orientation == 1)
        PrinterPage::SetMargins(*printer, top, right, bottom, left);
    else
        PrinterPage::SetMargins(*printer, bottom, left, top, right);
    if (panel)
        ui->labelOrient->setChecked(orientation == 1);
    GetPrinterParameters();
    UpdatePosterPages(true, false);
    placementTool->SetParams(params, true, false);
}

void PrintFilterCore::OnAlbumRadioToggled(bool)
{
    TurnSheet(1);
}

void PrintFilterCore::OnPortraitRadioToggled(bool)
{
    TurnSheet(0);
}

// Decides what becomes of the default page after a dialog, once params holds the new geometry.
// Unchanged paper keeps it, the same sheet turned turns it, and other paper takes the printer's
// current margins as the new default.
void PrintFilterCore::AdoptPaperGeometry(const IRect& oldPaper, int oldOrientation)
{
    if (params.paperRect == oldPaper)
        return;
    // The same sheet turned shows by its sides changing places, as when 2480 by 3508 becomes 3508
    // by 2480. A new orientation together with another paper size does not pass and is treated as
    // new paper.
    if (params.orientation != oldOrientation && oldPaper.width() == params.paperRect.height()
        && oldPaper.height() == params.paperRect.width()) {
        TurnDefaultPage(oldPaper, params.orientation);
    } else {
        params.defaultPageRect = params.pageRect;
        if (params.cutLines || params.pageNumbers)
            MarginInset();
    }
}

// setChecked does not emit clicked, so showing the orientation here does not call TurnSheet.
void PrintFilterCore::ShowOrientation()
{
    if (!panel)
        return;
    (params.orientation == 0 ? ui->radioPortrait : ui->radioAlbum)->setChecked(true);
    ui->labelOrient->setChecked(params.orientation == 1);
}

void PrintFilterCore::OnPageSetupClicked()
{
    if (!printer)
        return;
    job->WaitForEnd();
    // Paper and orientation are copied before the dialog opens, as AdoptPaperGeometry needs the
    // state from before it.
    const RectT<int> oldPaper = params.paperRect;
    const int oldOrientation = params.orientation;
    if (!PrinterSource::Current().ExecPageSetupDialog(*printer))
        return;
    UpdateResolutions();
    // The dialog may have changed the resolution. The panel's is put back before the geometry is
    // read, so that old and new paper are compared in the same pixels.
    printer->setResolution(params.resolution);
    GetPrinterParameters();
    AdoptPaperGeometry(oldPaper, oldOrientation);
    UpdatePosterPages(true, false);
    ShowOrientation();
}

// target is not taken over and has to outlive the job. It is either the panel's printer or
// dialogPrinter, and both are kept by this class.
void PrintFilterCore::StartJob(QPrinter* target)
{
    // A running job ends before its printer is touched; the title is the document's.
    job->CancelAndWait();
    if (!documentName.isEmpty())
        target->setDocName(documentName);
    if (!job->Start(params, imagePyramid, imageDpi, pageCopies, target))
        return;
    StopPrintAnimation();
    // Printing again while the animation still runs starts it over: everything was just hidden,
    // and step 0 shows the first picture.
    animationStep = 0;
    animation.SetVisible(true);
    animationTimer.start();
    OnNextAnimationFrame();
}

QString PrintFilterCore::ProposedPdfFile() const
{
    if (!pdfFile.isEmpty())
        return pdfFile;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString base = QFileInfo(documentName).completeBaseName();
    return base.isEmpty() ? folder : QDir(folder).filePath(base + QStringLiteral(".pdf"));
}

bool PrintFilterCore::AskPdfFile()
{
    const QString chosen = PrinterSource::Current().PdfFileName(ProposedPdfFile());
    if (chosen.isEmpty())
        return false;
    // An earlier job may still be writing through this printer, so it ends before the output file
    // changes. A dialog the user closes without a name returns above and leaves job and file
    // alone.
    job->CancelAndWait();
    pdfFile = chosen;
    printer->setOutputFileName(pdfFile);
    FillPrinterList();
    return true;
}

void PrintFilterCore::OnPrintClicked()
{
    if (!CanPrint())
        return;
    // A file is named afresh for every print, so no earlier file is overwritten unasked.
    if (PrintsToFile() && !AskPdfFile())
        return;
    StartJob(printer);
}

// Gives the dialog a printer of its own to work on, owned by the caller, so that the panel's
// printer changes only through AdoptDialogPrinter.
QPrinter* PrintFilterCore::CopyPrinter() const
{
    const PrinterSource& source = PrinterSource::Current();
    QPrinter* copy = printerName.isEmpty() ? nullptr : source.CreatePrinter(printerName);
    // Reached when the panel prints to a file or the named printer cannot be created.
    if (!copy) {
        copy = source.CreateFilePrinter();
        copy->setOutputFileName(ProposedPdfFile());
    }
    PrinterPage::CopyLayout(*printer, *copy);
    if (!documentName.isEmpty())
        copy->setDocName(documentName);
    return copy;
}

void PrintFilterCore::AdoptDialogPrinter(const QPrinter& chosen)
{
    // Another printer picked in the dialog becomes the panel's; a file picked there does not.
    const QString name = chosen.outputFormat() == QPrinter::NativeFormat ? chosen.printerName() : QString();
    // Only a printer in the panel's list is adopted, since the combo has to be able to show it.
    if (!name.isEmpty() && name != CurrentPrinterName() && listedPrinters.contains(name)) {
        if (QPrinter* replacement = PrinterSource::Current().CreatePrinter(name)) {
            ReplacePrinter(replacement);
            printerName = name;
            LastPrinterName() = name;
            FillPrinterList();
        }
    }
    // The layout is taken over in each case, even when the output goes to a file or the printer
    // stays the same.
    PrinterPage::CopyLayout(chosen, *printer);
}

void PrintFilterCore::OnPrintDialogClicked()
{
    if (imagePyramid.levelCount() == 0 || !printer)
        return;
    job->WaitForEnd();
    const RectT<int> oldPaper = params.paperRect;
    const int oldOrientation = params.orientation;
    std::unique_ptr<QPrinter> copy(CopyPrinter());
    const bool accepted = PrinterSource::Current().ExecPrintDialog(*copy);
    // What the dialog left in the copy is adopted whether it was accepted or not; accepted decides
    // only about printing.
    AdoptDialogPrinter(*copy);
    UpdateResolutions();
    GetPrinterParameters();
    AdoptPaperGeometry(oldPaper, oldOrientation);
    UpdatePosterPages(true, false);
    ShowOrientation();
    UpdatePage(true);
    UpdateFrame(true, true);
    // AdoptPaperGeometry insets the page only for new paper. Margins changed in the dialog on the
    // same paper are covered here, and an area that is already far enough in is left as it is.
    if (params.cutLines || params.pageNumbers)
        MarginInset();
    placementTool->SetParams(params, true, false);
    if (accepted && CanPrint()) {
        // Assigning dialogPrinter below lets go of the printer of an earlier dialog print, on
        // which a job may still be painting.
        job->CancelAndWait();
        // The job lays the page out on the panel's margins, which the cut-line inset may have moved.
        PrinterPage::CopyLayout(*printer, *copy);
        dialogPrinter = std::move(copy);
        StartJob(dialogPrinter.get());
    }
}

void PrintFilterCore::OnPrintingFailed()
{
    PrinterSource::Current().Warning(trFilter("Warning"), trFilter("The document could not be printed."));
}

void PrintFilterCore::OnSpinPageCopiesChanged(int copies)
{
    pageCopies = copies;
}

void PrintFilterCore::OnNextAnimationFrame()
{
    GPU::FastViewport* viewport = ImageWindowViewport();
    if (!viewport || !animation.IsVisible())
        return;
    if (sender() == &animationTimer) {
        // Only ticks of the timer advance the step. The test sees the value before the increment,
        // so steps 0 to 43 are shown, two full rounds of 22 pictures, and the 44th tick stops the
        // animation after about 2.2 seconds.
        if (animationStep++ > 42) {
            StopPrintAnimation();
            return;
        }
    }
    animation.BeginUpdate();
    // Hides the picture of the previous step, which also works across the wrap: at step 22 item 22
    // is hidden and item 1 shown.
    if (animationStep > 0)
        animation.UpdateVisible((animationStep - 1) % kAnimationFrames + 1, false);
    animation.UpdateVisible(animationStep % kAnimationFrames + 1, true);
    animation.EndUpdate();
    // Places the picture in the bottom right corner. In a viewport 1000 wide, a picture 200 wide
    // starts at 800.
    animation.SetTransform(tAffineTransform<double>(1, 0, 0, 1, viewport->width() - animationSize.width,
                                                    viewport->height() - animationSize.height));
}

void PrintFilterCore::StopPrintAnimation()
{
    animation.SetVisible(false);
    animation.BeginUpdate();
    // Each picture is hidden singly as well, because the next start shows item 1 without hiding
    // the one that was visible last.
    for (int i = 1; i <= kAnimationFrames; ++i)
        animation.UpdateVisible(i, false);
    animation.EndUpdate();
    animationTimer.stop();
}

void PrintFilterCore::Retranslate()
{
    if (!panel)
        return;
    // Refilling the unit combo clears its selection, so the index is read first and set again
    // afterwards. The unit itself does not change, only its texts.
    const int index = ui->comboSizeUnits->currentIndex();
    ui->retranslateUi(panel);
    {
        const QSignalBlocker blocker(ui->comboSizeUnits);
        fillUnits(ui->comboSizeUnits);
        ui->comboSizeUnits->setCurrentIndex(index);
    }
    // retranslateUi covers only the texts of the form. The file entry of the printer list and the
    // unit suffixes of the spin boxes are set in code and have to be renewed separately.
    FillPrinterList();
    SetUnits();
}

} // namespace Nurvo
