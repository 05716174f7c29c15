// The print panel offscreen with the tests' PDF printers: the form, the printer and paper
// bookkeeping, the units, and the layout controls driven through their widgets.
#include "print/panel/PrintFilterCommon.h"

#include "common/WaitFor.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/params/GuiTestSupport.h"
#include "print/job/PrintJob.h"
#include "print/layout/PrintPlacementTool.h"
#include "print/PrintTestSupport.h"
#include "print/layout/PrinterPageAdapter.h"
#include "print/panel/Ui_PrintFilterCore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace Nurvo {
namespace {

namespace T = ::Nurvo::Test;
using Detail::RectT;

// A missing widget is reported by name, but EXPECT does not stop the test and null is returned to
// the caller.
template <class W>
W* child(QWidget* panel, const char* name)
{
    W* widget = panel->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Picks a combo box entry the way the keyboard does, so that activated() is sent.
void activate(QComboBox* combo, int index)
{
    // The loops end when the wanted entry is reached, so index must be one the list has. Entries
    // passed on the way are activated too: going from cm to inches passes through mm.
    combo->setFocus();
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

void setSpin(QAbstractSpinBox* box, const QString& text)
{
    // Selecting the text first makes the typed digits replace the old value instead of joining it,
    // and Enter commits the edit as a user would.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
}

// Tests set up m_source first and then call makeCore(), since a core picks its printer while it is
// built. A core lives inside the test body, so it is gone before the window and the printers are.
class PrintPanelTest : public testing::Test
{
protected:
    // The remembered printer is static and shared by the cores of the whole run, so it is cleared
    // for a test to start from the default printer.
    PrintPanelTest() : m_source(m_dir.path()) { PrintFilterCore::LastPrinterName().clear(); }

    // At 72 preview pixels per inch a preview pixel is one point, which makes a Letter sheet 612 x
    // 792.
    std::unique_ptr<PrintFilterCommon> makeCore()
    {
        auto core = std::make_unique<PrintFilterCommon>(nullptr);
        core->SetPreviewDpi({72, 72});
        return core;
    }

    // An image window showing nothing, with the rulers at the image's resolution, as the main
    // window prepares it.
    DataView::ImageWindow& window(double dpi)
    {
        // Built on first use and then kept, so a test that makes several cores binds them to the
        // same window one after another. EXPECT is used because ASSERT cannot leave a function
        // that returns a value.
        if (!m_window) {
            m_window = std::make_unique<DataView::ImageWindow>(nullptr);
            m_window->resize(800, 600);
            m_window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        }
        // Set on each call, not just the first, because a bound core puts the preview's resolution
        // on the rulers.
        m_window->GetAssistantRW()->SetRulersDPI({dpi, dpi});
        return *m_window;
    }

    // As the main window binds the panel.
    void bind(PrintFilterCommon& core, const DataStorage::DataPyramid& image)
    {
        // The image size comes from the rulers, so at 300 dpi a 300 pixel image is 1 in wide.
        // ParamsToUI follows once the image is known, to bring the widgets in line with it.
        core.OnConnect(image, &window(300), nullptr);
        core.ParamsToUI();
    }

    // The directory comes first because the printer source is built from its path, and goes last
    // because the files printed by the tests lie in it.
    QTemporaryDir m_dir;
    T::TestPrinterSource m_source;
    std::unique_ptr<DataView::ImageWindow> m_window;
};

TEST_F(PrintPanelTest, FormStartsOnThePageTab)
{
    QWidget form;
    Ui_PrintFilterCore ui;
    // The name is given before setupUi, which must leave it alone, as the host may look the form
    // up by it.
    form.setObjectName(QStringLiteral("mine"));
    ui.setupUi(&form);
    EXPECT_EQ(form.objectName(), QStringLiteral("mine"));
    EXPECT_EQ(ui.tabPrintMode->currentIndex(), 0);
    EXPECT_EQ(ui.tabPrintMode->count(), 2);
    EXPECT_DOUBLE_EQ(ui.spinFrame->value(), 0.5);
    EXPECT_EQ(ui.spinFrame->text(), QStringLiteral("0.50 cm"));
    // Zero copies, columns or rows make no grid, so the boxes raise 0 to their least value of 1.
    for (QSpinBox* box : {ui.spinCopies, ui.spinHor, ui.spinVert}) {
        box->setValue(0);
        EXPECT_EQ(box->value(), 1);
    }
    // Called twice on purpose: a translation that appended the units instead of setting them would
    // leave more than three entries.
    ui.retranslateUi(&form);
    ui.retranslateUi(&form);
    EXPECT_EQ(ui.comboSizeUnits->count(), 3);
    EXPECT_EQ(ui.btnPrintDlg->text(), QStringLiteral("Print..."));
    const QWidget* moves[] = {ui.btnMove_1, ui.btnMove_5, ui.btnMove_9};
    for (const QWidget* move : moves)
        EXPECT_TRUE(static_cast<const QToolButton*>(move)->autoExclusive());
}

TEST_F(PrintPanelTest, WithoutPrintersThePanelPrintsToAPdfFile)
{
    // Both the list and the default must be empty before the core is built, because the search for
    // a printer happens in its constructor.
    m_source.names.clear();
    m_source.defaultName.clear();
    auto core = makeCore();
    ASSERT_NE(core->Printer(), nullptr);
    EXPECT_TRUE(core->PrintsToFile());
    ASSERT_EQ(m_source.warnings.size(), 1);
    EXPECT_EQ(m_source.warnings.front(), QStringLiteral("Warning: No printer found"));
    QWidget* panel = core->MakePropertyUI(true, true);
    auto* printers = child<QComboBox>(panel, "cbPrinters");
    ASSERT_EQ(printers->count(), 1);
    EXPECT_EQ(printers->currentText(), QStringLiteral("Print to File (PDF)"));
    EXPECT_TRUE(child<QWidget>(panel, "paramsWidget")->isEnabled());
    core->SetDocumentName(QStringLiteral("quadrants.png"));
    bind(*core, T::quadrantPyramid(300, 300));
    // The preview shows the sheet of the file printer as it would one of a printer.
    EXPECT_EQ(core->Paper().level(0).size(),
              Detail::SizeT<int>(int(core->Params().paperRect.width() * 72.0 / core->Params().resolution),
                                 int(core->Params().paperRect.height() * 72.0 / core->Params().resolution)));
    EXPECT_EQ(m_window->Tool(), &core->PlacementTool());
    auto* print = child<QPushButton>(panel, "btnPrint");
    ASSERT_TRUE(print->isEnabled());

    // Print asks for the file, proposing the document's name; a cancelled question prints nothing.
    QSignalSpy ended(core.get(), &PrintFilterCore::EndPrinting);
    // The answer is still empty, which stands for a cancelled dialog: the question is counted, but
    // no job starts and EndPrinting does not come.
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(m_source.pdfProposals.size(), 1);
    // The proposal swaps the document's suffix for .pdf, while the title inside the written file,
    // checked below, keeps the full document name.
    EXPECT_EQ(QFileInfo(m_source.pdfProposals.front()).fileName(), QStringLiteral("quadrants.pdf"));
    EXPECT_FALSE(core->Job().IsRunning());
    const QString file = m_dir.filePath(QStringLiteral("chosen.pdf"));
    m_source.pdfAnswer = file;
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(T::waitFor([&] { return ended.count() == 1; }));
    const T::PdfInfo info = T::pdfInfo(file);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.title, QStringLiteral("quadrants.png"));
    // The panel names the file it wrote and proposes it next time.
    EXPECT_EQ(printers->currentText(), QStringLiteral("chosen.pdf"));
    EXPECT_EQ(core->PdfFile(), file);
    T::saveForReview(panel->grab().toImage(), QStringLiteral("PrintPanel_PdfFile"));
    // Cancelled again, this time just to read the proposal, which is now the whole path of the
    // file written before.
    m_source.pdfAnswer.clear();
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(m_source.pdfProposals.last(), file);

    // The image lies on the page where the preview put it: centred, 1 in wide at 300 dpi.
    const QImage page = T::rasterise(file, 1, 72);
    ASSERT_FALSE(page.isNull());
    const tPrintBlock block = GetPrintBlock(core->Params());
    const QPoint corner(qRound(block.offset.x * 72), qRound(block.offset.y * 72));
    // Allows 3 steps per channel, since the colours have gone through the PDF and back.
    const auto near = [&](const QPoint& at, QRgb expected) {
        const QRgb got = page.pixel(at);
        return std::abs(qRed(got) - qRed(expected)) <= 3 && std::abs(qGreen(got) - qGreen(expected)) <= 3
               && std::abs(qBlue(got) - qBlue(expected)) <= 3;
    };
    // The quadrants are 36 pixels wide: 9 falls in the first one and 62 in the last. The points 3
    // pixels before the corner and at 75 lie outside the image and must be paper.
    EXPECT_TRUE(near(corner + QPoint(9, 9), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(corner + QPoint(62, 62), qRgb(255, 255, 0)));
    EXPECT_TRUE(near(corner - QPoint(3, 3), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(corner + QPoint(75, 75), qRgb(255, 255, 255)));

    // "Print..." opens the system dialog on the file printer.
    QTest::mouseClick(child<QPushButton>(panel, "btnPrintDlg"), Qt::LeftButton);
    EXPECT_EQ(m_source.printDialogs, 1);
    // The second end of printing belongs to the dialog's job; the two cancelled questions added
    // none.
    ASSERT_TRUE(T::waitFor([&] { return ended.count() == 2; }));
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, ThePrinterListIsReadAgainWhenThePanelOpens)
{
    struct Step
    {
        const char* name;
        QStringList printers;
        QStringList listed;
        QString current;
        bool toFile;
    };
    const QString letter = QStringLiteral("PDF Letter"), a4 = QStringLiteral("PDF A4");
    const QString file = QStringLiteral("Print to File (PDF)");
    // The steps run in order on one core, and each starts from the printer the one before it left.
    // In the third, PDF A4 is first in the list, yet PDF Letter has to stay chosen.
    const Step steps[] = {
        {"no printer: a PDF file", {}, {file}, file, true},
        {"a printer added while running", {letter}, {letter}, letter, false},
        {"another one: the chosen one stays", {a4, letter}, {a4, letter}, letter, false},
        {"the chosen one removed", {a4}, {a4}, a4, false},
        {"all gone: a PDF file again", {}, {file}, file, true},
    };
    // The list alone is emptied and the default name is left as it was: a default that is not in
    // the list must not be used.
    m_source.names.clear();
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    auto* printers = child<QComboBox>(panel, "cbPrinters");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        m_source.names = s.printers;
        // Binding is what reads the printers again, so the new list has to be in place before it.
        bind(*core, T::quadrantPyramid(300, 300));
        QStringList listed;
        for (int i = 0; i < printers->count(); ++i)
            listed << printers->itemText(i);
        EXPECT_EQ(listed, s.listed);
        EXPECT_EQ(printers->currentText(), s.current);
        EXPECT_EQ(core->PrintsToFile(), s.toFile);
        // The name is compared for real printers alone; for the file printer the entry shown in
        // the combo box is checked above.
        if (!s.toFile) {
            EXPECT_EQ(core->CurrentPrinterName(), s.current);
        }
        EXPECT_TRUE(child<QWidget>(panel, "paramsWidget")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(panel, "btnPrint")->isEnabled());
        // The geometry is the new printer's.
        EXPECT_EQ(core->Params().paperRect, PrinterPage::PaperRect(*core->Printer()));
        core->OnDisconnect();
    }
    // The warning belongs to the first look only.
    EXPECT_EQ(m_source.warnings.size(), 1);
}

TEST_F(PrintPanelTest, PrintGoesWhereThePanelSaysAfterADialogPrintToAFile)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    core->SetDocumentName(QStringLiteral("photo.jpg"));
    bind(*core, T::quadrantPyramid(300, 300));
    QSignalSpy ended(core.get(), &PrintFilterCore::EndPrinting);
    // Print... to a file of the dialog's.
    const QString dialogFile = m_dir.filePath(QStringLiteral("dialog.pdf"));
    // The file chosen in the dialog applies to that one job. The checks below make sure that it
    // does not stay behind on the printer the panel goes on using.
    m_source.dialogFile = dialogFile;
    QTest::mouseClick(child<QPushButton>(panel, "btnPrintDlg"), Qt::LeftButton);
    ASSERT_TRUE(T::waitFor([&] { return ended.count() == 1; }));
    EXPECT_EQ(T::pdfInfo(dialogFile).pages, 1);
    EXPECT_EQ(T::pdfInfo(dialogFile).title, QStringLiteral("photo.jpg"));
    QFile written(dialogFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The content is kept so that it can be compared after the second print. The page count and
    // title would be the same for both jobs and could not show an overwritten file.
    const QByteArray dialogBytes = written.readAll();
    written.close();
    const QString queueFile = m_source.fileOf(QStringLiteral("PDF Letter"));
    // Printing through the dialog must not have reached the printer's own file, or its existence
    // after the next print would prove nothing.
    EXPECT_FALSE(QFile::exists(queueFile));

    // The panel still names the printer, and its Print goes there; the dialog's file stays as it was.
    EXPECT_EQ(child<QComboBox>(panel, "cbPrinters")->currentText(), QStringLiteral("PDF Letter"));
    QTest::mouseClick(child<QPushButton>(panel, "btnPrint"), Qt::LeftButton);
    ASSERT_TRUE(T::waitFor([&] { return ended.count() == 2; }));
    EXPECT_EQ(T::pdfInfo(queueFile).pages, 1);
    EXPECT_EQ(T::pdfInfo(queueFile).title, QStringLiteral("photo.jpg"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), dialogBytes);
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, TheResolutionShownIsTheOneThePrinterPrintsAt)
{
    struct Case
    {
        const char* name;
        QList<int> supported;
        int printerResolution;
        QStringList listed;
        QString current;
    };
    // Qt reports 72 dpi alone for its PDF and CUPS printers while they print at their own.
    const Case cases[] = {
        {"listed", {300, 600}, 300, {"300 dpi", "600 dpi"}, "300 dpi"},
        {"not listed", {72}, 300, {"72 dpi", "300 dpi"}, "300 dpi"},
        {"nothing listed", {}, 300, {"300 dpi"}, "300 dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list must be set before the core is built. A new core per case keeps the choice of
        // one from reaching the next.
        m_source.resolutions = c.supported;
        auto core = makeCore();
        ASSERT_EQ(core->Printer()->resolution(), c.printerResolution);
        QWidget* panel = core->MakePropertyUI(true, true);
        auto* resolutions = child<QComboBox>(panel, "cbResolutions");
        QStringList listed;
        for (int i = 0; i < resolutions->count(); ++i)
            listed << resolutions->itemText(i);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(resolutions->currentText(), c.current);
        // The printer's own 300 dpi was not in its list, so it could vanish from the box once 72
        // is chosen, and the user could not go back. Both entries must remain.
        if (c.supported == QList<int>{72}) {
            // Choosing 72 dpi keeps the printer's own on offer.
            activate(resolutions, 0);
            EXPECT_EQ(core->Printer()->resolution(), 72);
            EXPECT_EQ(resolutions->count(), 2);
            EXPECT_EQ(resolutions->currentText(), QStringLiteral("72 dpi"));
        }
    }
    // Qt's own file printer.
    m_source.names.clear();
    m_source.resolutions = {72};
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    // The resolution of Qt's file printer is not fixed by the test, so the box is compared with
    // the printer itself; the check below then makes sure that it is not the 72 dpi of the list.
    EXPECT_EQ(child<QComboBox>(panel, "cbResolutions")->currentText(),
              QStringLiteral("%1 dpi").arg(core->Printer()->resolution()));
    EXPECT_GT(core->Printer()->resolution(), 72);
}

TEST_F(PrintPanelTest, PrinterChoiceRemembersAndFallsBack)
{
    struct Case
    {
        const char* name;
        QString remembered;
        QString expected;
    };
    const Case cases[] = {
        {"first use takes the default", QString(), QStringLiteral("PDF Letter")},
        {"a remembered printer", QStringLiteral("PDF A4"), QStringLiteral("PDF A4")},
        {"a vanished printer falls back to the default", QStringLiteral("Gone"), QStringLiteral("PDF Letter")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the core is built, because the constructor is where the remembered name is
        // looked up.
        PrintFilterCore::LastPrinterName() = c.remembered;
        auto core = makeCore();
        EXPECT_EQ(core->CurrentPrinterName(), c.expected);
        QWidget* panel = core->MakePropertyUI(true, true);
        EXPECT_EQ(child<QComboBox>(panel, "cbPrinters")->currentText(), c.expected);
    }
    // Choosing the other printer replaces it and is remembered.
    PrintFilterCore::LastPrinterName().clear();
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    // Starts from the default at index 0. The change has to reach the printer in use, the name
    // kept for the next core and the page geometry.
    activate(child<QComboBox>(panel, "cbPrinters"), 1);
    EXPECT_EQ(core->CurrentPrinterName(), QStringLiteral("PDF A4"));
    EXPECT_EQ(PrintFilterCore::LastPrinterName(), QStringLiteral("PDF A4"));
    // A4 is 595 x 842 whole points, and 595 * 300 / 72 = 2479.2. The 210 mm taken directly would
    // give 2480.
    EXPECT_EQ(core->Params().paperRect, RectT<int>(0, 0, 2479, 3508)); // Qt passes the sheet through whole points
}

TEST_F(PrintPanelTest, MakePropertyUIBuildsOneWidget)
{
    {
        auto core = makeCore();
        QWidget* panel = core->MakePropertyUI(true, true);
        // A second call hands back the same widget instead of building another, so the panel can
        // be asked for more than once.
        EXPECT_EQ(core->MakePropertyUI(true, true), panel);
        // The panel has to be shown first, as isVisible() is false for the children of a hidden
        // widget.
        panel->show();
        EXPECT_TRUE(child<QWidget>(panel, "headerWidget")->isVisible());
        EXPECT_GE(panel->minimumWidth(), 270);
        QSignalSpy closed(core.get(), &PrintFilterCore::CloseClicked);
        QTest::mouseClick(child<QPushButton>(panel, "btnCancel"), Qt::LeftButton);
        EXPECT_EQ(closed.count(), 1);
        // The resolutions and units of the printer.
        auto* resolutions = child<QComboBox>(panel, "cbResolutions");
        ASSERT_EQ(resolutions->count(), 2);
        EXPECT_EQ(resolutions->itemText(0), QStringLiteral("300 dpi"));
        EXPECT_EQ(resolutions->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(panel, "comboSizeUnits")->currentText(), QStringLiteral("cm"));
        EXPECT_EQ(child<QSpinBox>(panel, "spinCopies")->maximum(), 400);
        EXPECT_EQ(child<QSpinBox>(panel, "spinBoxPosterPages")->maximum(), 100);
        // The button's number and its mode differ: btnMove_9 carries 10. The placement is read
        // from the property, not worked out from the name.
        EXPECT_EQ(child<QToolButton>(panel, "btnMove_9")->property("mode").toInt(), 10);
        T::saveForReview(panel->grab().toImage(), QStringLiteral("PrintPanel"));
        child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
        T::saveForReview(panel->grab().toImage(), QStringLiteral("PrintPanel_Poster"));
    }
    // A new core is needed to see the other flags, since the widget is built once per core.
    // Without header and cancel button the panel still offers printing.
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(false, false);
    panel->show();
    EXPECT_FALSE(child<QWidget>(panel, "headerWidget")->isVisible());
    EXPECT_FALSE(child<QPushButton>(panel, "btnCancel")->isVisible());
    EXPECT_TRUE(child<QPushButton>(panel, "btnPrint")->isVisible());
}

TEST_F(PrintPanelTest, TurningTheSheetTwiceRestoresTheMargins)
{
    // Four different margins, so that two sides swapped by mistake cannot cancel out.
    m_source.left = 60;
    m_source.top = 75;
    m_source.right = 90;
    m_source.bottom = 120;
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    // Reads the printer's geometry without an image being bound, which is enough for the page and
    // the orientation.
    core->GetPrinterParameters();
    const tPrintParams before = core->Params();
    EXPECT_EQ(before.pageRect, RectT<int>(60, 75, 2550 - 90, 3300 - 120));

    QTest::mouseClick(child<QRadioButton>(panel, "radioAlbum"), Qt::LeftButton);
    EXPECT_EQ(core->Params().orientation, 1);
    EXPECT_EQ(core->Params().paperRect, RectT<int>(0, 0, 3300, 2550));
    // The sheet turned clockwise: the old top margin is the new left one.
    EXPECT_EQ(core->Params().pageRect, RectT<int>(75, 90, 3300 - 120, 2550 - 60));
    EXPECT_TRUE(child<QToolButton>(panel, "labelOrient")->isChecked());

    // Going back has to undo the quarter turn. The same turn made again would leave the margins at
    // 90, 120, 60, 75 instead of the first ones.
    QTest::mouseClick(child<QRadioButton>(panel, "radioPortrait"), Qt::LeftButton);
    EXPECT_EQ(core->Params().orientation, 0);
    EXPECT_EQ(core->Params().pageRect, before.pageRect);
    EXPECT_EQ(core->Params().defaultPageRect, before.defaultPageRect);
    EXPECT_FALSE(child<QToolButton>(panel, "labelOrient")->isChecked());
}

TEST_F(PrintPanelTest, ResolutionChangeKeepsTheMarginsInInches)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    EXPECT_EQ(core->Params().defaultPageRect.x0 - core->Params().paperRect.x0, 75);
    // 75 pixels at 300 dpi are a quarter inch, which is 150 pixels at 600. Margins kept in pixels
    // would have shrunk to an eighth of an inch.
    activate(child<QComboBox>(panel, "cbResolutions"), 1);
    EXPECT_EQ(core->Printer()->resolution(), 600);
    EXPECT_EQ(core->Params().resolution, 600);
    EXPECT_EQ(core->Params().defaultPageRect, RectT<int>(150, 150, 5100 - 150, 6600 - 150));
    EXPECT_EQ(core->Params().pageRect, RectT<int>(150, 150, 5100 - 150, 6600 - 150));
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, CutLinesMoveThePageAnEighthInchIn)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
    child<QCheckBox>(panel, "checkCutLines")->click();
    EXPECT_TRUE(core->Params().cutLines);
    // An eighth of an inch at 300 dpi is 37.5 pixels, cut to 37, so the page runs from 112 to 2438
    // across. The default page keeps the printer's own margins, as it is what the margins button
    // goes back to.
    EXPECT_EQ(core->Params().pageRect, RectT<int>(75 + 37, 75 + 37, 2550 - 75 - 37, 3300 - 75 - 37));
    EXPECT_EQ(core->Params().defaultPageRect, RectT<int>(75, 75, 2550 - 75, 3300 - 75));
    // Page numbers too: the inset is not applied twice.
    child<QCheckBox>(panel, "checkPageNumbers")->click();
    // The inset is there once, whether one of the two marks is on or both; applied again it would
    // start the page at 149.
    EXPECT_EQ(core->Params().pageRect, RectT<int>(75 + 37, 75 + 37, 2550 - 75 - 37, 3300 - 75 - 37));
    // The button resets the page although both check boxes are still on.
    QTest::mouseClick(child<QPushButton>(panel, "btnMargins"), Qt::LeftButton);
    EXPECT_EQ(core->Params().pageRect, core->Params().defaultPageRect);
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, AnImageLargerThanThePageStartsFitted)
{
    // Letter at 600 dpi less quarter-inch margins: 8 in across (4800 pixels).
    m_source.left = m_source.right = m_source.top = m_source.bottom = 75;
    struct Case
    {
        int width;
        bool fitted;
    };
    // At 300 dpi the 3000 pixel image is 10 in wide and does not fit into 8 in, while 2000 pixels
    // are 6.67 in and do. The height of 100 pixels plays no part.
    for (const Case& c : {Case{3000, true}, Case{2000, false}}) {
        SCOPED_TRACE(c.width);
        auto core = makeCore();
        QWidget* panel = core->MakePropertyUI(true, true);
        // The resolution goes first because the margins after it are given in pixels at 600 dpi.
        // Both are set before binding, which takes the geometry over from the printer.
        core->Printer()->setResolution(600);
        PrinterPage::SetMargins(*core->Printer(), 150, 150, 150, 150);
        bind(*core, T::quadrantPyramid(c.width, 100));
        EXPECT_EQ(core->Params().pageRect.width(), 4800);
        EXPECT_EQ(core->Params().placement == tPrintParams::moveFit, c.fitted);
        EXPECT_EQ(child<QCheckBox>(panel, "checkFit")->isChecked(), c.fitted);
        // A fitted image gets its scale from the page, so typing one is switched off.
        EXPECT_EQ(child<QDoubleSpinBox>(panel, "spinBoxScale")->isEnabled(), !c.fitted);
        // The tool holds parameters of its own, so the fitting decided while binding has to be
        // passed on to it.
        EXPECT_EQ(core->PlacementTool().Params().placement, core->Params().placement);
        core->OnDisconnect();
    }
}

TEST_F(PrintPanelTest, BindingShowsTheSheetAtPreviewResolution)
{
    auto core = makeCore();
    core->MakePropertyUI(true, true);
    DataView::ImageWindow& w = window(300);
    // The tool in use before is remembered so that the test can see it put back; the window must
    // be left as the panel found it.
    DataView::AbstractTool* before = w.Tool();
    core->OnConnect(T::quadrantPyramid(300, 300), &w, nullptr);
    core->ParamsToUI();
    ASSERT_EQ(core->Paper().levelCount() > 0, true);
    EXPECT_EQ(core->Paper().level(0).size(), Detail::SizeT<int>(612, 792));
    EXPECT_EQ(w.Tool(), &core->PlacementTool());
    EXPECT_EQ(w.GetAssistant()->GetRulersDPI(), Detail::PointT<double>(72, 72));
    // 300 pixels at the rulers' 300 dpi are 1 in, although the rulers already show 72 here: the
    // image's resolution has to be read before it is replaced by the preview's.
    EXPECT_DOUBLE_EQ(core->Params().imageSize.width, 1.0);
    core->OnDisconnect();
    EXPECT_EQ(w.Tool(), before);
    EXPECT_EQ(w.GetAssistant()->GetRulersDPI(), Detail::PointT<double>(300, 300));
    // Letting go also empties the sheet picture, so level(0) must not be asked for afterwards.
    EXPECT_EQ(core->Paper().levelCount(), 0);
}

TEST_F(PrintPanelTest, UnitsRoundThroughTheSpinBoxes)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    auto* units = child<QComboBox>(panel, "comboSizeUnits");
    auto* frame = child<QDoubleSpinBox>(panel, "spinFrame");
    activate(units, 1); // mm
    EXPECT_EQ(core->Units(), PrintFilterCore::unitMm);
    EXPECT_EQ(frame->suffix(), QStringLiteral(" mm"));
    frame->setValue(5.0);
    // The parameters hold inches whatever unit is shown, so 5 mm is stored as 5 / 25.4 = 0.19685.
    EXPECT_DOUBLE_EQ(core->Params().frameSize, 5.0 / 25.4);
    activate(units, 2); // inches: 0.1969 shows as 0.20
    EXPECT_EQ(frame->text(), QStringLiteral("0.20 in"));
    // Changing the unit takes the rounded number on display as the new value: 0.19685 shows as
    // 0.20 and the parameter becomes 0.2, so that panel and print agree.
    EXPECT_DOUBLE_EQ(core->Params().frameSize, 0.2);
    activate(units, 1);
    EXPECT_DOUBLE_EQ(frame->value(), 5.1); // one decimal in millimetres
    // 0.2 in is 5.08 mm and shows as 5.1. The tolerance of 0.03 accepts the parameter at either of
    // the two.
    EXPECT_NEAR(core->Params().frameSize * 25.4, 5.08, 0.03);
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, ScaleAndSizeSpinBoxes)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 150));
    auto* scale = child<QDoubleSpinBox>(panel, "spinBoxScale");
    auto* width = child<QDoubleSpinBox>(panel, "spinBoxWidth");
    auto* height = child<QDoubleSpinBox>(panel, "spinBoxHeight");
    // The image is 1 x 0.5 in at 300 dpi. At 200 % it is 2 x 1 in, shown in the default unit as
    // 5.08 x 2.54 cm.
    setSpin(scale, QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(core->Params().scale, 2.0);
    EXPECT_DOUBLE_EQ(width->value(), 5.08);
    EXPECT_DOUBLE_EQ(height->value(), 2.54);
    // A value of 0 is ignored.
    for (QDoubleSpinBox* box : {scale, width, height}) {
        // A zero size would give a scale of zero, from which the width and height could not be
        // brought back, so the scale must stay at 2 for each of the three boxes.
        box->setValue(0);
        EXPECT_DOUBLE_EQ(core->Params().scale, 2.0);
    }
    // The size boxes work backwards: 2.54 cm is the image's natural width, so the scale returns to
    // 1 and its box to 100 %.
    width->setValue(2.54);
    EXPECT_DOUBLE_EQ(core->Params().scale, 1.0);
    EXPECT_DOUBLE_EQ(scale->value(), 100.0);
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, CopiesArrangeIntoAGrid)
{
    // A square printable area (Letter at 300 dpi with 450-pixel top and bottom margins) and a
    // square image.
    m_source.top = m_source.bottom = 450;
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    auto* copies = child<QSpinBox>(panel, "spinCopies");
    auto* hor = child<QSpinBox>(panel, "spinHor");
    auto* vert = child<QSpinBox>(panel, "spinVert");
    struct Step
    {
        const char* name;
        QSpinBox* box;
        int value;
        int copies, cols, rows;
    };
    // The steps build on each other. Five copies take 2 columns and so 3 rows. Setting columns or
    // rows fills the grid, 2 x 2 = 4 and 3 x 2 = 6, while a number of copies that fits leaves the
    // grid alone, even a single one in 3 x 2.
    const Step steps[] = {
        {"5 copies: sqrt(5) = 2.24 across", copies, 5, 5, 2, 3},
        {"2 down", vert, 2, 4, 2, 2},
        {"3 copies fit the 2 x 2 grid", copies, 3, 3, 2, 2},
        {"3 across with 2 down", hor, 3, 6, 3, 2},
        {"down to 1", copies, 1, 1, 3, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // One change has to update the other two boxes without their signals feeding back, or the
        // numbers set first would be overwritten.
        s.box->setValue(s.value);
        EXPECT_EQ(copies->value(), s.copies);
        EXPECT_EQ(hor->value(), s.cols);
        EXPECT_EQ(vert->value(), s.rows);
        EXPECT_EQ(core->Params().copies, s.copies);
        EXPECT_EQ(core->Params().copiesHor, s.cols);
        EXPECT_EQ(core->Params().copiesVert, s.rows);
        EXPECT_EQ(core->PlacementTool().Params().copies, s.copies);
    }
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, PosterColumnsAndRows)
{
    // Makes the printable area 2400 x 2400 as for the copies, so that a square image on four
    // sheets comes out as 2 x 2.
    m_source.top = m_source.bottom = 450;
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    auto* tabs = child<QTabWidget>(panel, "tabPrintMode");
    auto* allocate = child<QCheckBox>(panel, "checkAllocate");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(core->Params().mode, tPrintParams::printPoster);
    // The centred placement survives the change to the poster tab, so it is this click that turns
    // fitting on.
    allocate->click();
    ASSERT_EQ(core->Params().placement, tPrintParams::moveFit);
    child<QSpinBox>(panel, "spinBoxPosterPages")->setValue(4);
    EXPECT_EQ(core->Params().posterCols, 2);
    EXPECT_EQ(core->Params().posterRows, 2);
    EXPECT_EQ(core->Params().posterPages, 4);
    // The preview holds every sheet.
    EXPECT_EQ(core->Paper().level(0).size(), Detail::SizeT<int>(2 * 612, 2 * 792));

    // Fit off goes back to the last anchor, the centre by default.
    allocate->click();
    EXPECT_EQ(core->Params().placement, tPrintParams::moveCenter);
    EXPECT_TRUE(child<QToolButton>(panel, "btnMove_5")->isChecked());
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, EveryRowOfAPosterIsInViewWhenTheSheetsGrow)
{
    // One Letter sheet in view grows to a 2 x 2 poster: all four sheets are in view (the
    // bottom row was cut off). A4 is taller still: at the zoom kept for Letter its bottom row
    // would reach below the window.
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
    child<QCheckBox>(panel, "checkAllocate")->click();
    child<QSpinBox>(panel, "spinBoxPosterPages")->setValue(4);
    ASSERT_EQ(core->Params().posterRows, 2);
    T::saveForReview(m_window->grab().toImage(), QStringLiteral("PrintPreview_PosterOnLetter"));
    GPU::FastViewport* viewport = m_window->VisibleMasterViewport();
    ASSERT_NE(viewport, nullptr);
    // Reads the sheet size and the view anew at each call, so it can be used after every change.
    // One pixel of slack on each side allows for rounding.
    const auto wholeInView = [&] {
        const Detail::SizeT<int> sheets = core->Paper().level(0).size();
        const RectT<double> shown = viewport->Image2Viewport(RectT<double>(0, 0, sheets.width, sheets.height));
        return shown.x0 >= -1 && shown.y0 >= -1 && shown.x1 <= viewport->width() + 1
               && shown.y1 <= viewport->height() + 1;
    };
    // A fatal check, because the step to A4 says nothing unless the Letter poster was in view to
    // begin with.
    ASSERT_TRUE(wholeInView());
    const double letterZoom = m_window->ImageZoom();
    // Two A4 sheets are about 1684 preview pixels high against 1584 for Letter, so a zoom that
    // just held the Letter poster has to be lowered.
    activate(child<QComboBox>(panel, "cbPrinters"), 1); // PDF A4
    ASSERT_EQ(core->CurrentPrinterName(), QStringLiteral("PDF A4"));
    EXPECT_GT(core->Paper().level(0).size().height, 2 * 792);
    EXPECT_TRUE(wholeInView()) << "zoom " << m_window->ImageZoom() << " for Letter " << letterZoom;
    T::saveForReview(m_window->grab().toImage(), QStringLiteral("PrintPreview_PosterOnA4"));
    // A smaller sheet keeps the zoom the user had.
    activate(child<QComboBox>(panel, "cbPrinters"), 0);
    EXPECT_TRUE(wholeInView());
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, PosterColumnsWithoutFit)
{
    // 8 in printable across, a quarter-inch right margin and 1.25 in of glue: 7 in per sheet but
    // the last. A 10 in image at 200 % is 20 in wide: ceil((20 - 8) / 7) + 1 = 3 columns.
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(3000, 300));
    // At 300 dpi the image is 10 in wide, more than the 8 in page, so binding fitted it; the click
    // takes that back and the placement returns to the centre.
    child<QCheckBox>(panel, "checkFit")->click(); // the image started fitted
    ASSERT_EQ(core->Params().placement, tPrintParams::moveCenter);
    // Inches are chosen before the glue width is entered, as the 1.25 below is read in the unit
    // shown.
    activate(child<QComboBox>(panel, "comboSizeUnits"), 2);
    child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
    child<QCheckBox>(panel, "checkGlue")->click();
    child<QDoubleSpinBox>(panel, "spinBoxGlue")->setValue(1.25);
    child<QDoubleSpinBox>(panel, "spinBoxScale")->setValue(200);
    // The glue strip may use the unprinted margin, so it costs 1.25 - 0.25 = 1 in of the 8 in
    // printable width. The last sheet has no neighbour to be glued to and keeps its 8 in.
    EXPECT_DOUBLE_EQ(GetPosterPageSize(core->Params(), true).width, 7.0);
    EXPECT_EQ(core->Params().posterCols, 3);
    // The image is 1 in high, 2 in at 200 %, so a single row holds it.
    EXPECT_EQ(core->Params().posterRows, 1);
    EXPECT_EQ(core->Params().posterPages, 3);
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, PlacementFollowsTheToolAndTheTabs)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    QTest::mouseClick(child<QToolButton>(panel, "btnMove_1"), Qt::LeftButton);
    EXPECT_EQ(core->Params().placement, tPrintParams::moveTopLeft);
    // A drag in the preview places the image by hand.
    emit core->PlacementTool().UserMove({1.0, 2.0});
    EXPECT_EQ(core->Params().placement, tPrintParams::moveFree);
    EXPECT_EQ(core->Params().offset, Detail::PointT<double>(1.0, 2.0));
    // The poster tab fits it.
    child<QTabWidget>(panel, "tabPrintMode")->setCurrentIndex(1);
    // A placement by hand turns into fitting on the poster tab, whereas an anchor is kept there,
    // as PosterColumnsAndRows shows.
    EXPECT_EQ(core->Params().placement, tPrintParams::moveFit);
    EXPECT_TRUE(child<QCheckBox>(panel, "checkAllocate")->isChecked());
    // Fit off: the last anchor.
    child<QCheckBox>(panel, "checkAllocate")->click();
    // Back to the corner clicked at the start and not to the dragged offset: the last anchor is
    // remembered across both the drag and the fitting.
    EXPECT_EQ(core->Params().placement, tPrintParams::moveTopLeft);
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, PrintIsEnabledOnlyWhenSomethingWouldPrint)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    auto* print = child<QPushButton>(panel, "btnPrint");
    EXPECT_FALSE(print->isEnabled()); // no image yet
    bind(*core, T::quadrantPyramid(300, 300));
    EXPECT_TRUE(print->isEnabled());
    // 0.1 % of a 1 in image is a third of a device pixel at 300 dpi.
    child<QDoubleSpinBox>(panel, "spinBoxScale")->setValue(0.1);
    EXPECT_FALSE(print->isEnabled());
    // A disabled button swallows the click, so no job may be running after it.
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_FALSE(core->Job().IsRunning());
    child<QDoubleSpinBox>(panel, "spinBoxScale")->setValue(50);
    EXPECT_TRUE(print->isEnabled());
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, PrintButtonPrintsAndFailuresAreReported)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    QSignalSpy ended(core.get(), &PrintFilterCore::EndPrinting);
    QTest::mouseClick(child<QPushButton>(panel, "btnPrint"), Qt::LeftButton);
    ASSERT_TRUE(T::waitFor([&] { return ended.count() == 1; }));
    // The job's output goes to the file that the test source keeps for the default printer.
    EXPECT_EQ(T::pdfInfo(m_source.fileOf(QStringLiteral("PDF Letter"))).pages, 1);

    // The dialog's answer decides; a refused dialog prints nothing.
    m_source.acceptDialogs = false;
    QTest::mouseClick(child<QPushButton>(panel, "btnPrintDlg"), Qt::LeftButton);
    EXPECT_EQ(m_source.printDialogs, 1);
    EXPECT_FALSE(core->Job().IsRunning());

    // A printer that cannot begin: the panel says so.
    core->Printer()->setOutputFileName(m_dir.filePath(QStringLiteral("missing/x.pdf")));
    QTest::mouseClick(child<QPushButton>(panel, "btnPrint"), Qt::LeftButton);
    ASSERT_TRUE(T::waitFor([&] { return m_source.warnings.size() == 1; }));
    EXPECT_EQ(m_source.warnings.front(), QStringLiteral("Warning: The document could not be printed."));
    // A failed job is reported by the warning and not by EndPrinting, whose count stays at the one
    // successful print.
    EXPECT_EQ(ended.count(), 1);
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, APrinterChangeWaitsForTheRunningJob)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    // A large image, so that the job is still running when the printer is changed; with a small
    // one the ASSERT on the running job could fail.
    bind(*core, T::quadrantPyramid(3000, 2000));
    QSignalSpy ended(core.get(), &PrintFilterCore::EndPrinting);
    QTest::mouseClick(child<QPushButton>(panel, "btnPrint"), Qt::LeftButton);
    ASSERT_TRUE(core->Job().IsRunning());
    // Kept for comparing addresses alone. The printer may be gone after the change, so the pointer
    // must not be used to reach it.
    QPrinter* first = core->Printer();
    // The change has to wait inside this call: right after it the job is no longer running,
    // although nothing here has waited for it.
    activate(child<QComboBox>(panel, "cbPrinters"), 1);
    // The job printed on its printer to the end before that printer went.
    EXPECT_FALSE(core->Job().IsRunning());
    EXPECT_NE(core->Printer(), first);
    // The signal is still waited for, as it may arrive through the event loop after the job has
    // stopped.
    ASSERT_TRUE(T::waitFor([&] { return ended.count() == 1; }));
    EXPECT_EQ(T::pdfInfo(m_source.fileOf(QStringLiteral("PDF Letter"))).pages, 1);
    // Waiting for the job must not turn into a failed one, which would leave a warning.
    EXPECT_TRUE(m_source.warnings.isEmpty());
    core->OnDisconnect();
}

TEST_F(PrintPanelTest, PrintAnimationRunsTwiceThroughItsFramesAndStops)
{
    auto core = makeCore();
    QWidget* panel = core->MakePropertyUI(true, true);
    bind(*core, T::quadrantPyramid(300, 300));
    QTest::mouseClick(child<QPushButton>(panel, "btnPrint"), Qt::LeftButton);
    EXPECT_TRUE(core->Animation().IsVisible());
    // The animation hides itself when it is done, which is the sign waited for. The limit is set
    // well above the default because it plays in real time.
    ASSERT_TRUE(T::waitFor([&] { return !core->Animation().IsVisible(); }, 20000));
    EXPECT_EQ(core->AnimationStep(), 44);
    core->OnDisconnect();
}

} // namespace
} // namespace Nurvo
