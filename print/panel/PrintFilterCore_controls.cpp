// The print panel's layout controls: scale and printed size, placement, copies on a page,
// poster sheets and glue, frame, background, cut marks and sheet labels.
#include "PrintFilterCore.h"

#include "gui/colour/ColorWidget.h"
#include "print/layout/PrintPlacementTool.h"
#include "Ui_PrintFilterCore.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace Nurvo {

namespace {

// A partly checked box counts as off, since only Qt::Checked passes.
bool isOn(int state)
{
    return state == Qt::Checked;
}

// Sets a spin box without its valueChanged reaching the panel's slots. The blocker puts the former
// signal state back when it goes out of scope, so nested uses do no harm.
template <class Box, class Value>
void setQuietly(Box* box, Value value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

} // namespace

// Copies the layout from params into the controls. The copies, columns, rows and spacing slots all
// end by calling this method, which is why those four boxes are written quietly: with signals on,
// each write could start another round.
void PrintFilterCore::ParamsToUI()
{
    if (!panel)
        return;
    SetUnits();
    ShowOrientation();
    setQuietly(ui->spinCopies, params.copies);
    setQuietly(ui->spinHor, params.copiesHor);
    setQuietly(ui->spinVert, params.copiesVert);
    setQuietly(ui->spinSpace, params.space * unitFactor());
    // These keep their signals: a control whose value really changes calls its slot.
    ui->colBg->setColor(DataStorage::ColorExchange(params.bgColor));
    // The slot that answers this compares the new state with params.frame and returns when they
    // agree, so the echo stops there. The cut line, page number, glue and sheet count slots end
    // their echoes in the same way.
    ui->checkFrame->setChecked(params.frame);
    ui->printFrameParams->setEnabled(params.frame);
    ui->colFrame->setColor(DataStorage::ColorExchange(params.frameColor));
    // Lengths in params are in inches, and the factor turns them into the panel's unit; the slots
    // divide by the same factor on the way back.
    ui->spinFrame->setValue(params.frameSize * unitFactor());
    ui->checkPageNumbers->setChecked(params.pageNumbers);
    ui->checkCutLines->setChecked(params.cutLines);
    ui->spinBoxPosterPages->setValue(params.posterPages);
    ui->checkGlue->setChecked(params.glue);
    ui->spinBoxGlue->setValue(params.glueSize * unitFactor());
    // The tab index is the print mode itself, as OnTabChanged casts it back.
    ui->tabPrintMode->setCurrentIndex(int(params.mode));
    SetUiMode(params.placement);
    // Under fit the printed scale follows from the paper, so the boxes show the computed scale
    // while params.scale stays untouched.
    SetScale(params.placement == tPrintParams::moveFit ? GetActualScale(params) : params.scale, true, true, true);
    ui->btnPrint->setEnabled(CanPrint());
}

// Shows a placement in the controls without changing params. The two fit boxes, one beside the
// scale and one on the poster tab, are set quietly because their slot would call SetMode again.
void PrintFilterCore::SetUiMode(tPrintParams::moveMode mode)
{
    if (!panel)
        return;
    const bool fit = mode == tPrintParams::moveFit;
    for (QCheckBox* box : {ui->checkFit, ui->checkAllocate}) {
        const QSignalBlocker blocker(box);
        box->setChecked(fit);
    }
    // Under fit the number of sheets is the input and the size is the result; in the other modes
    // UpdatePosterPages works the number out from the size. Only the inputs stay enabled.
    ui->spinBoxScale->setEnabled(!fit);
    ui->spinBoxWidth->setEnabled(!fit);
    ui->spinBoxHeight->setEnabled(!fit);
    ui->spinBoxPosterPages->setEnabled(fit);
    if (mode >= tPrintParams::moveTopLeft && mode <= tPrintParams::moveBottomRight) {
        QToolButton* moves[] = {ui->btnMove_1, ui->btnMove_2, ui->btnMove_3, ui->btnMove_4, ui->btnMove_5,
                                ui->btnMove_6, ui->btnMove_7, ui->btnMove_8, ui->btnMove_9};
        // The nine anchor modes are consecutive and start at 2, so mode 2 checks btnMove_1 and
        // mode 10 checks btnMove_9. setChecked emits no clicked signal, so this does not run
        // on_btnMove_clicked.
        moves[int(mode) - 2]->setChecked(true);
    }
}

// Fills the scale, width and height boxes only; params.scale is the caller's business. The flags
// leave out the box being edited, so its text is not rewritten while the user types. All three are
// blocked, or a rounded width would come back through its slot as a new scale.
void PrintFilterCore::SetScale(double s, bool setScale, bool setWidth, bool setHeight)
{
    if (!panel)
        return;
    const QSignalBlocker scale(ui->spinBoxScale);
    const QSignalBlocker width(ui->spinBoxWidth);
    const QSignalBlocker height(ui->spinBoxHeight);
    if (setScale)
        ui->spinBoxScale->setValue(100 * s);
    if (setWidth)
        ui->spinBoxWidth->setValue(s * params.imageSize.width * unitFactor());
    if (setHeight)
        ui->spinBoxHeight->setValue(s * params.imageSize.height * unitFactor());
}

void PrintFilterCore::OnSpinBoxScaleChanged(double value)
{
    // Zero, which passes while a number is being typed, keeps the last scale. Other values are
    // percent: 150 gives a scale of 1.5.
    if (value == 0)
        return;
    params.scale = value / 100;
    SetScale(params.scale, false, true, true);
    UpdatePosterPages(false, true);
}

void PrintFilterCore::OnSpinBoxWidthChanged(double value)
{
    // The image's width at scale 1 in the panel's unit, so the unit cancels out: 5 typed for an
    // image 10 wide gives 0.5. An empty image returns before the division.
    const double width = params.imageSize.width * unitFactor();
    if (value == 0 || width <= 0)
        return;
    params.scale = value / width;
    SetScale(params.scale, true, false, true);
    UpdatePosterPages(false, true);
}

void PrintFilterCore::OnSpinBoxHeightChanged(double value)
{
    const double height = params.imageSize.height * unitFactor();
    if (value == 0 || height <= 0)
        return;
    params.scale = value / height;
    SetScale(params.scale, true, true, false);
    UpdatePosterPages(false, true);
}

void PrintFilterCore::OnScaleChanged(double scale)
{
    params.scale = scale;
    SetScale(scale, true, true, true);
}

// Order matters here: placement is stored before UpdatePosterPages, which chooses its calculation
// by it, and the tool learns the mode last, after the sheets are known.
void PrintFilterCore::SetMode(tPrintParams::moveMode mode)
{
    if (mode == params.placement)
        return;
    // The boxes showed the fitted scale, so they go back to the one saved when fit was entered.
    if (params.placement == tPrintParams::moveFit)
        SetScale(fitScale, true, true, true);
    params.placement = mode;
    if (mode == tPrintParams::moveFit)
        fitScale = params.scale;
    // Remembered so that clearing a fit box can return to this anchor; until one is chosen it is
    // the centre.
    if (mode > tPrintParams::moveFit)
        lastAnchor = mode;
    SetUiMode(mode);
    UpdatePosterPages(false, true);
    placementTool->SetMode(mode);
}

void PrintFilterCore::OnFitChecked(int state)
{
    SetMode(isOn(state) ? tPrintParams::moveFit : lastAnchor);
    UpdatePosterPages(false, true);
}

void PrintFilterCore::on_btnMove_clicked()
{
    // One slot serves the nine buttons, each carrying its placement in a "mode" property. Called
    // directly rather than by a signal, sender() is null and nothing happens.
    if (QObject* button = sender())
        SetMode(tPrintParams::moveMode(button->property("mode").toInt()));
}

// The first move switches the placement to free; later ones only store the offset and return
// early.
void PrintFilterCore::OnUserMove(DPoint offset)
{
    params.offset = offset;
    if (params.placement == tPrintParams::moveFree)
        return;
    if (params.placement == tPrintParams::moveFit)
        SetScale(fitScale, true, true, true);
    params.placement = tPrintParams::moveFree;
    SetUiMode(tPrintParams::moveFree);
    UpdatePosterPages(false, true);
    placementTool->SetMode(tPrintParams::moveFree);
}

void PrintFilterCore::OnTabChanged(int index)
{
    params.mode = tPrintParams::printMode(index);
    placementTool->SetPrintMode(params.mode);
    // The poster tab does not keep a free placement: it turns into fit, with the scale saved as
    // SetMode does it.
    if (params.placement == tPrintParams::moveFree && params.mode == tPrintParams::printPoster) {
        params.placement = tPrintParams::moveFit;
        fitScale = params.scale;
        SetUiMode(tPrintParams::moveFit);
        UpdatePosterPages(false, true);
        placementTool->SetMode(tPrintParams::moveFit);
    }
    UpdatePosterPages(false, false);
}

// Lets the grid grow when it has too few cells for n; a grid that already holds n copies stays as
// it is, with cells left empty.
void PrintFilterCore::OnSpinBoxCopiesChanged(int n)
{
    if (!panel)
        return;
    int h = ui->spinHor->value();
    int v = ui->spinVert->value();
    if (h * v < n) {
        const double aImage =
            params.imageSize.height > 0 ? params.imageSize.width / params.imageSize.height : 1.0;
        const double aPage =
            params.pageRect.height() > 0 ? double(params.pageRect.width()) / params.pageRect.height() : 1.0;
        // Columns that give cells about the image's shape. For 6 copies, an image ratio of 1.5 and
        // a page ratio of 0.75, x is the root of 3, about 1.73, so 2 columns and then 5 / 2 + 1 =
        // 3 rows.
        const double x = std::sqrt(n / (aImage / aPage));
        int cols = std::max(qRound(x), h);
        const int rows = (n - 1) / cols + 1;
        if (rows < v)
            cols = std::max(cols, (n - 1) / v + 1);
        // Quietly, because the slots of these boxes call SetGrid, which would replace n by the
        // full grid: 7 copies in 2 by 4 would become 8.
        setQuietly(ui->spinHor, cols);
        setQuietly(ui->spinVert, rows);
        v = rows;
        h = cols;
    }
    params.copiesVert = v;
    params.copiesHor = h;
    params.copies = n;
    placementTool->SetParams(params, true, true);
    ParamsToUI();
}

// A change of columns or rows fills the whole grid, so 3 by 2 gives 6 copies whatever the number
// was before.
void PrintFilterCore::SetGrid(int cols, int rows)
{
    setQuietly(ui->spinCopies, cols * rows);
    params.copiesHor = cols;
    params.copiesVert = rows;
    params.copies = cols * rows;
    placementTool->SetParams(params, true, true);
    ParamsToUI();
}

void PrintFilterCore::OnSpinBoxHorChanged(int n)
{
    if (panel)
        SetGrid(n, ui->spinVert->value());
}

void PrintFilterCore::OnSpinBoxVertChanged(int n)
{
    if (panel)
        SetGrid(ui->spinHor->value(), n);
}

void PrintFilterCore::OnSpinBoxSpaceChanged(double value)
{
    params.space = value / unitFactor();
    placementTool->SetParams(params, true, false);
    ParamsToUI();
}

// Works out the poster's columns and rows, then refreshes panel, page and frames. In page mode a
// call with fromPaper skips the calculation and the panel refresh.
void PrintFilterCore::UpdatePosterPages(bool fromPaper, bool keepZoom)
{
    const int oldCols = params.posterCols;
    const int oldRows = params.posterRows;
    if (!(params.mode == tPrintParams::printPage && fromPaper)) {
        const double f = params.frame ? 2 * params.frameSize : 0.0;
        const double W = params.scale * params.imageSize.width;
        const double H = params.scale * params.imageSize.height;
        // A row of n sheets covers n - 1 steps plus one last size; both branches below count that
        // way.
        const Detail::SizeT<double> last = GetPosterPageSize(params, false);
        const Detail::SizeT<double> step = GetPosterPageSize(params, true);
        if (W > 0 && H > 0 && step.width > 0 && step.height > 0) {
            if (params.placement == tPrintParams::moveFit) {
                // The split of the sheets into columns and rows that prints the image largest.
                params.posterCols = 1;
                double best = 0;
                // Tries each column count with the rows the sheets allow. With 6 sheets of 8 by 10
                // and a 10 by 10 image without a frame, 2 columns give a factor of 1.6, 3 give 2
                // and 4 give 1, so 3 by 2 wins. On a tie the fewer columns stay.
                for (int i = 1; i <= params.posterPages; ++i) {
                    int n = params.posterPages / i;
                    const double s = std::min(((i - 1) * step.width + last.width - f) / W,
                                              ((n - 1) * step.height + last.height - f) / H);
                    if (W * s > best) {
                        params.posterCols = i;
                        // Drops rows the image does not reach: in the same example one column
                        // allows 6 rows, but at a factor of 0.8 a single row is enough.
                        while (n >= 2 && ((n - 2) * step.height + last.height - f) / H > s)
                            --n;
                        params.posterRows = n;
                        best = W * s;
                    }
                }
            } else {
                // Otherwise the scale is fixed and the sheets follow. A framed width of 20 with a
                // last size of 8 and a step of 7.5 needs ceil(12 / 7.5) + 1 = 3 columns.
                params.posterCols =
                    last.width >= W + f ? 1 : int(std::ceil((W + f - last.width) / step.width)) + 1;
                params.posterRows =
                    last.height >= H + f ? 1 : int(std::ceil((H + f - last.height) / step.height)) + 1;
                params.posterPages = params.posterCols * params.posterRows;
            }
        }
        ParamsToUI();
        // The zoom is kept only while the grid stays the same, since another grid changes the area
        // to be shown.
        UpdatePage(keepZoom && oldCols == params.posterCols && oldRows == params.posterRows);
    } else {
        UpdatePage(keepZoom);
    }
    UpdateFrame(true, true);
}

void PrintFilterCore::OnPosterPagesChanged(int pages)
{
    // Also ends the echo when ParamsToUI writes the count that UpdatePosterPages has just stored.
    if (pages == params.posterPages)
        return;
    params.posterPages = pages;
    UpdatePosterPages(false, true);
}

void PrintFilterCore::OnGlueChecked(int state)
{
    if (isOn(state) == params.glue)
        return;
    params.glue = isOn(state);
    UpdatePosterPages(false, true);
}

void PrintFilterCore::OnPosterGlueChanged(double value)
{
    const double inches = value / unitFactor();
    if (inches == params.glueSize)
        return;
    params.glueSize = inches;
    UpdatePosterPages(false, true);
}

void PrintFilterCore::OnFrameChecked(int state)
{
    if (isOn(state) == params.frame)
        return;
    params.frame = isOn(state);
    placementTool->SetParams(params, true, false);
    ParamsToUI();
}

void PrintFilterCore::OnFrameColorChanged(DataStorage::ColorExchange color)
{
    params.frameColor = color.GetQColor(SmartPtr<CMM::cProfile>());
    placementTool->SetParams(params, true, false);
}

// The frame takes room on both sides of the image, so its width can change the number of sheets
// and the split is computed again.
void PrintFilterCore::OnFrameSizeChanged(double value)
{
    params.frameSize = value / unitFactor();
    UpdatePosterPages(false, true);
}

void PrintFilterCore::OnBgColorChanged(DataStorage::ColorExchange color)
{
    params.bgColor = color.GetQColor(SmartPtr<CMM::cProfile>());
    UpdateFrame(true, true);
    placementTool->SetParams(params, true, false);
}

void PrintFilterCore::OnCutLinesChecked(int state)
{
    if (isOn(state) == params.cutLines)
        return;
    params.cutLines = isOn(state);
    // Both branches lay the page out again, and only then does the tool get the params, so it sees
    // the final layout.
    if (params.cutLines)
        MarginInset();
    else
        UpdatePosterPages(false, true);
    placementTool->SetParams(params, true, false);
}

void PrintFilterCore::OnPageNumbersChecked(int state)
{
    if (isOn(state) == params.pageNumbers)
        return;
    params.pageNumbers = isOn(state);
    if (params.pageNumbers)
        MarginInset();
    else
        UpdatePosterPages(false, true);
    placementTool->SetParams(params, true, false);
}

} // namespace Nurvo
