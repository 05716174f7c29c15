// The print layout view of the real window on the test X server: printing to a PDF file on a
// machine without printers through Qt's own file and print dialogs, read back with poppler;
// the navigator after the view, which shows what the main view shows, and the covering panel's
// reset button after the view and a zoom; the panel's size fields in every language the editor
// offers.
#include "MainWindowFixture.h"

#include "common/RealPointer.h"

#include "app/panels/LightDir.h"
#include "app/window/TPalvorineActionSet.h"
#include "dataview/navigator/Navigator.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/window/ImageWindowLayout.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/NurvoSlider.h"
#include "gui/NurvoStyledPushBTab.h"
#include "print/job/PrintJob.h"
#include "print/layout/PrintPlacementTool.h"
#include "print/panel/PrintFilterCommon.h"
#include "print/PrintTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Nurvo::Test;

bool printPanelShown(const PluginUI& w)
{
    return w.printBusy && w.printPage && w.stackedParams->currentWidget() == w.printPage;
}

void saveShot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(NURVO_ARTEFACT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(NURVO_ARTEFACT_DIR "/%1.png").arg(name)));
}

// A viewport's frame once two grabs in a row agree.
QImage settled(QOpenGLWidget* viewport)
{
    QImage last;
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(20);
        QImage frame = viewport->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        if (frame == last)
            return frame;
        last = frame;
    }
    return last;
}

// The bounding box of the pixels that pass `keep`.
template <class Keep>
QRect boxOf(const QImage& image, Keep keep)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (keep(row[x]))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

bool white(QRgb c)
{
    return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250;
}

// The test photo's dark blue background and its sphere's warm tones; the greys around are neither.
bool photo(QRgb c)
{
    return (qBlue(c) > qRed(c) + 12 && qRed(c) + qGreen(c) + qBlue(c) < 200) || qRed(c) > qBlue(c) + 40;
}

// Where the photo lies on the sheet, in parts of the sheet's width and height.
QRectF placeOnSheet(const QImage& image, const QRect& sheet)
{
    const QRect p = boxOf(image, photo) & sheet;
    return QRectF(double(p.left() - sheet.left()) / sheet.width(), double(p.top() - sheet.top()) / sheet.height(),
                  double(p.width()) / sheet.width(), double(p.height()) / sheet.height());
}

class PrintViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInstance::resetStore({});
        ASSERT_TRUE(dir.isValid());
    }

    // Ctrl+P with a covered photo in the window, as after a covering run.
    static void openPrintView(PluginUI& w)
    {
        w.actionSet->printAction()->setEnabled(true);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return printPanelShown(w); }));
    }
    static QPushButton* button(PluginUI& w, const char* name)
    {
        auto* b = w.printPage->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    QTemporaryDir dir;
};

TEST_F(PrintViewTest, WithoutAPrinterTheViewPrintsToAPdfFileWhereThePreviewShows)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    EditorWindow editor;
    PluginUI& w = *editor;
    ModalAnswerer modals;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString viaDialog = dir.filePath(QStringLiteral("dialog.pdf"));
    QStringList proposed;
    QString nextFile = first;
    QImage dialogShot;
    modals.onModal = [&](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            proposed << files->selectedFiles().value(0);
            files->selectFile(nextFile);
        } else if (qobject_cast<QPrintDialog*>(modal)) {
            auto* name = modal->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(name, nullptr);
            name->setText(viaDialog);
            dialogShot = shotWithModal(modal);
        }
    };
    // The warning, the file question, Qt's print dialog.
    modals.answers = {QStringLiteral("OK"), QStringLiteral("Save"), QStringLiteral("Print")};
    openSceneInWindow(w, true);
    w.resultReady = true;
    openPrintView(w);
    ASSERT_FALSE(modals.seen.empty());
    EXPECT_EQ(modals.seen.front().text, QStringLiteral("No printer found"));

    Nurvo::PrintFilterCommon* core = w.printCore;
    auto* printers = w.printPage->findChild<QComboBox*>(QStringLiteral("cbPrinters"));
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->currentText(), QStringLiteral("Print to File (PDF)"));
    EXPECT_TRUE(w.printPage->findChild<QWidget*>(QStringLiteral("paramsWidget"))->isEnabled());
    EXPECT_EQ(w.mainView->Tool(), &core->PlacementTool());
    QPushButton* print = button(w, "btnPrint");
    ASSERT_TRUE(print->isEnabled());

    // The preview: the photo on the white sheet.
    const QImage preview = settled(w.mainView->VisibleMasterViewport());
    saveShot(w.grab().toImage(), QStringLiteral("print-view-pdf-file"));
    const QRect sheet = boxOf(preview, white);
    ASSERT_GT(sheet.width(), 100);
    const QRectF shown = placeOnSheet(preview, sheet);
    ASSERT_GT(shown.width(), 0.1);

    // Print: the file is asked for and written, titled after the document.
    QSignalSpy ended(core, &Nurvo::PrintFilterCore::EndPrinting);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }, 30000));
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(QFileInfo(proposed.front()).fileName(), QStringLiteral("photo.pdf"));
    const PdfInfo info = pdfInfo(first);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.title, QStringLiteral("photo.png"));
    EXPECT_EQ(printers->currentText(), QStringLiteral("first.pdf"));
    // The photo lies on the page where the preview showed it.
    const QImage page = rasterise(first, 1, 50);
    ASSERT_FALSE(page.isNull());
    const QRectF printed = placeOnSheet(page, page.rect());
    for (const auto& pair : {std::make_pair(shown.left(), printed.left()), std::make_pair(shown.top(), printed.top()),
                             std::make_pair(shown.width(), printed.width()),
                             std::make_pair(shown.height(), printed.height())})
        EXPECT_NEAR(pair.first, pair.second, 0.01);
    QFile firstFile(first);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    firstFile.close();

    // "Print..." opens Qt's dialog; its file is for that print alone.
    QTest::mouseClick(button(w, "btnPrintDlg"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ended.count() == 2; }, 30000));
    ASSERT_FALSE(dialogShot.isNull());
    saveShot(dialogShot, QStringLiteral("print-view-pdf-dialog"));
    EXPECT_EQ(pdfInfo(viaDialog).pages, 1);
    EXPECT_EQ(pdfInfo(viaDialog).title, QStringLiteral("photo.png"));
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(firstFile.readAll(), firstBytes);
    firstFile.close();
    // The panel's Print proposes its own file again, not the dialog's; cancelled, nothing prints.
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return proposed.size() == 2; }));
    EXPECT_EQ(proposed.last(), first);
    EXPECT_FALSE(core->Job().IsRunning());
    EXPECT_EQ(ended.count(), 2);

    QTest::mouseClick(button(w, "btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !w.printBusy; }));
    modals.stop();
}

TEST_F(PrintViewTest, APrinterAddedWhileTheEditorRunsIsOfferedWhenTheViewOpensAgain)
{
    TestPrinterSource printers(dir.path());
    printers.names.clear();
    EditorWindow editor;
    PluginUI& w = *editor;
    ModalAnswerer modals;
    openSceneInWindow(w, true);
    w.resultReady = true;
    openPrintView(w);
    auto* list = w.printPage->findChild<QComboBox*>(QStringLiteral("cbPrinters"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(w.printCore->PrintsToFile());
    QTest::mouseClick(button(w, "btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.printBusy; }));

    printers.names = QStringList{QStringLiteral("PDF Letter")};
    openPrintView(w);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("PDF Letter"));
    // Print goes to the printer now.
    QSignalSpy ended(w.printCore, &Nurvo::PrintFilterCore::EndPrinting);
    QTest::mouseClick(button(w, "btnPrint"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }, 30000));
    EXPECT_EQ(pdfInfo(printers.fileOf(QStringLiteral("PDF Letter"))).pages, 1);
    EXPECT_TRUE(printers.pdfProposals.isEmpty());
    QTest::mouseClick(button(w, "btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.printBusy; }));
    modals.stop();
}

TEST_F(PrintViewTest, TheNavigatorShowsTheWholeImageAfterThePrintViewAndAfterAZoom)
{
    const TestPrinterSource printers(dir.path());
    EditorWindow editor;
    PluginUI& w = *editor;
    ModalAnswerer modals;
    openSceneInWindow(w, true);
    w.resultReady = true;
    Nurvo::GPU::FastViewport* nav = w.mainNavigator->Viewport();
    const auto fitted = [&] {
        const Nurvo::Detail::SizeT<int> base = nav->BaseImageSize();
        const double fit = std::min(double(nav->width()) / base.width, double(nav->height()) / base.height);
        return base.width > 0 && std::fabs(nav->ImageScale().x - fit) < 1e-3;
    };
    // The photo, fitted: its width across the navigator in pixels.
    ASSERT_TRUE(waitFor(fitted));
    const int photoWidth = boxOf(settled(nav), photo).width();
    ASSERT_GT(photoWidth, 100);

    // Ctrl+P, the Poster tab, Cancel.
    openPrintView(w);
    auto* tabs = w.printPage->findChild<QTabWidget*>(QStringLiteral("tabPrintMode"));
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
    QTest::mouseClick(button(w, "btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !w.printBusy; }));
    EXPECT_TRUE(waitFor(fitted));
    const QImage after = settled(nav);
    saveShot(after, QStringLiteral("navigator-after-print-view"));
    EXPECT_NEAR(boxOf(after, photo).width(), photoWidth, 2);

    // A thumbnail left at another scale is fitted again when the window zooms.
    nav->SetImagePivotScale({80, 60}, {0.1, 0.1}, false);
    ASSERT_FALSE(fitted());
    QTest::mouseClick(w.mainNavigator->findChild<QToolButton*>(QStringLiteral("ZoomButtonIn")), Qt::LeftButton);
    EXPECT_TRUE(waitFor(fitted));
    EXPECT_NEAR(boxOf(settled(nav), photo).width(), photoWidth, 2);
    modals.stop();
}

// The panel's reset button after the print view's Cancel and a zoom from the navigator, all with
// the real pointer: the view's closing gives the keyboard back to the picture, a click into the
// panel's first spin box leaves it there for the zoom click to take away, and only a real move of
// a panel value lights the button.
TEST_F(PrintViewTest, TheResetButtonStaysGreyAfterThePrintViewAndAZoomUntilAPanelValueMoves)
{
    if (!xdotoolInstalled())
        GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
    const TestPrinterSource printers(dir.path());
    struct Case
    {
        const char* name; // also of the screenshot
        const char* zoomButton;
        bool visitAngleBox; // a click into the angle's spin box before the zoom, wherever Cancel left the keyboard
        bool moveDeepness;  // a click on the deepness slider after the zoom
    };
    const Case cases[] = {
        {"zoom-in", "ZoomButtonIn", false, false},
        {"zoom-out", "ZoomButtonOut", false, false},
        {"angle-box-visited-then-zoom-out", "ZoomButtonOut", true, false},
        {"zoom-in-then-deepness-moved", "ZoomButtonIn", false, true},
    };
    // What the real pointer hits at the widget's centre.
    const auto underPointerAtCentre = [](QWidget* widget) {
        return widget->isVisible() && QApplication::widgetAt(widget->mapToGlobal(widget->rect().center())) == widget;
    };
    const auto atDefaults = [](const PluginUI& w) {
        return w.textureAngleParam->intValue() == 0 && w.textureScaleParam->intValue() == 100
               && w.miscBright->intValue() == 100 && w.miscBalance->intValue() == 15
               && w.textureCurve->intValue() == 33 && w.lightShade->value() == QPointF(0, 0)
               && !w.textureMColorBox->isChecked();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWindow editor;
        PluginUI& w = *editor;
        ModalAnswerer modals;
        // Tall enough for the whole print panel, whose Cancel lies at its foot.
        w.setGeometry(0, 0, 1280, 1100);
        w.raise();
        openSceneInWindow(w, true);
        w.resultReady = true;
        ASSERT_TRUE(atDefaults(w));
        ASSERT_FALSE(w.btnAllReset->isEnabled());

        openPrintView(w);
        QPushButton* cancel = button(w, "btnCancel");
        ASSERT_TRUE(waitFor([&] { return underPointerAtCentre(cancel); }));
        clickOn(cancel);
        ASSERT_TRUE(waitFor([&] { return !w.printBusy; }));
        EXPECT_TRUE(waitFor([&] { return w.mainView->ActiveViewport()->hasFocus(); }))
            << "the keyboard back in the picture, not in "
            << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
        auto* zoom = w.mainNavigator->findChild<QToolButton*>(QLatin1String(c.zoomButton));
        ASSERT_NE(zoom, nullptr);
        // The navigator's buttons are shown again once the panel has gone.
        ASSERT_TRUE(waitFor([&] { return underPointerAtCentre(zoom); }));
        if (c.visitAngleBox) {
            QSpinBox* box = w.textureAngleParam->spinBox();
            clickOn(box, QPoint(box->width() / 3, box->height() / 2));
            ASSERT_TRUE(waitFor([&] { return box->hasFocus(); })) << "the angle box's click";
        }
        const double before = w.mainView->ImageZoom();
        clickOn(zoom);
        ASSERT_TRUE(waitFor([&] { return w.mainView->ImageZoom() != before; })) << "the zoom button's click";

        if (c.moveDeepness) {
            NurvoSlider* slider = w.miscBalance->sliderBox();
            w.scrollArea->ensureWidgetVisible(w.miscBalance);
            QSignalSpy committed(w.miscBalance, SIGNAL(valueChanged(int)));
            clickOn(slider, QPoint(slider->width() * 4 / 5, slider->height() / 2));
            ASSERT_TRUE(waitFor([&] { return committed.count() > 0; })) << "the slider's click";
        }
        // The grey rows need no wait of their own: a spin box that loses the keyboard commits at
        // the press, before the zoom at the release.
        saveShot(w.grab().toImage(), QStringLiteral("reset-button-after-print-view-%1").arg(QLatin1String(c.name)));
        EXPECT_EQ(atDefaults(w), !c.moveDeepness);
        EXPECT_EQ(w.btnAllReset->isEnabled(), c.moveDeepness);
        // A click that missed its widget can open a box instead (the colour row's button does).
        EXPECT_TRUE(modals.seen.empty()) << modals.seen.front().text.toStdString();
        modals.stop();
    }
}

// The mean colour of the pixels of `image` that `r` covers, weighted by how much of each it covers.
struct Mean
{
    double c[3] = {0, 0, 0};
};

Mean meanOver(const QImage& image, const QRectF& r)
{
    Mean m;
    double weight = 0;
    for (int y = std::max(0, int(std::floor(r.top()))); y < std::min(image.height(), int(std::ceil(r.bottom()))); ++y)
        for (int x = std::max(0, int(std::floor(r.left()))); x < std::min(image.width(), int(std::ceil(r.right())));
             ++x) {
            const double w = (std::min(r.right(), x + 1.0) - std::max(r.left(), double(x)))
                             * (std::min(r.bottom(), y + 1.0) - std::max(r.top(), double(y)));
            const QRgb c = image.pixel(x, y);
            m.c[0] += w * qRed(c);
            m.c[1] += w * qGreen(c);
            m.c[2] += w * qBlue(c);
            weight += w;
        }
    for (double& v : m.c)
        v = weight > 0 ? v / weight : 0;
    return m;
}

double meanDistance(const Mean& a, const Mean& b)
{
    return (std::fabs(a.c[0] - b.c[0]) + std::fabs(a.c[1] - b.c[1]) + std::fabs(a.c[2] - b.c[2])) / 3;
}

// How far the navigator's picture `shown` lies from `document` and from `other`, block by block
// of 6 x 6 navigator pixels inside `inside` (navigator pixels) whose image parts lie in the
// image and where the document and `other` differ clearly: the mean difference per channel.
// Blocks, because the navigator draws the document resampled.
struct NavigatorDistance
{
    double toDocument = 0;
    double toOther = 0;
    int blocks = 0;
};

NavigatorDistance navigatorDistance(Nurvo::GPU::FastViewport* nav, const QImage& shown, const QImage& document,
                                    const QImage& other, const QRect& inside)
{
    using Nurvo::Detail::PointT;
    const int side = 6;
    NavigatorDistance d;
    for (int y = inside.top(); y + side <= inside.bottom() + 1; y += side)
        for (int x = inside.left(); x + side <= inside.right() + 1; x += side) {
            const PointT<double> a = nav->Viewport2Image(PointT<double>(x, y));
            const PointT<double> b = nav->Viewport2Image(PointT<double>(x + side, y + side));
            const QRectF part(QPointF(a.x, a.y), QPointF(b.x, b.y));
            if (!QRectF(document.rect()).contains(part))
                continue;
            const Mean doc = meanOver(document, part), oth = meanOver(other, part);
            if (meanDistance(doc, oth) < 15)
                continue;
            const Mean seen = meanOver(shown, QRectF(x, y, side, side));
            d.toDocument += meanDistance(seen, doc);
            d.toOther += meanDistance(seen, oth);
            ++d.blocks;
        }
    if (d.blocks) {
        d.toDocument /= d.blocks;
        d.toOther /= d.blocks;
    }
    return d;
}

// The part of the navigator inside its frame, the part of the image the main view shows.
QRect insideFrame(PluginUI& w)
{
    const Nurvo::Detail::RectT<double> shown =
        w.mainNavigator->Viewport()->Image2Viewport(w.mainView->ImageViewRect(true));
    return QRect(QPoint(int(std::ceil(shown.x0)), int(std::ceil(shown.y0))),
                 QPoint(int(std::floor(shown.x1)) - 1, int(std::floor(shown.y1)) - 1))
        .adjusted(3, 3, -3, -3);
}

TEST_F(PrintViewTest, AfterThePrintViewTheNavigatorShowsWhatTheMainViewShows)
{
    const TestPrinterSource printers(dir.path());
    struct Case
    {
        const char* name; // also of the screenshots
        int printMode;    // the panel's tab: 0 page, 1 poster
        bool original;    // the Original tab shown in the main view before Ctrl+P
    };
    const Case cases[] = {
        {"page-covered-by-ctrl-p", 0, false},
        {"poster-covered-by-ctrl-p", 1, false},
        {"poster-original-tab", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWindow editor;
        PluginUI& w = *editor;
        ModalAnswerer modals;
        openSceneInWindow(w, true);
        const QImage photo = imageOf(planeOf(spherePhoto(160, 120, 50.0), srgbProfile()));
        Nurvo::GPU::FastViewport* nav = w.mainNavigator->Viewport();
        if (c.original) {
            // Covered first (Ctrl+R, on as after a load), then the photo shown in the main view.
            w.actionSet->runAction()->setEnabled(true);
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
            ASSERT_TRUE(waitFor([&] { return w.resultReady; }, 30000));
            QTest::mouseClick(w.mainView->Layout()->Tab(Nurvo::DataView::SplitSlave), Qt::LeftButton);
            ASSERT_EQ(w.mainView->SplitTabbedIndex(), Nurvo::DataView::SplitSlave);
        }

        // Ctrl+P covers the selection when it is not yet covered; the print mode, Cancel.
        openPrintView(w);
        ASSERT_TRUE(w.resultReady);
        auto* tabs = w.printPage->findChild<QTabWidget*>(QStringLiteral("tabPrintMode"));
        ASSERT_NE(tabs, nullptr);
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.printMode).center());
        ASSERT_EQ(tabs->currentIndex(), c.printMode);
        QTest::mouseClick(button(w, "btnCancel"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !w.printBusy; }));
        ASSERT_EQ(w.mainView->SplitTabbedIndex(), c.original ? Nurvo::DataView::SplitSlave : Nurvo::DataView::SplitMaster);

        // The main view shows the cover, or the photo on the Original tab; the navigator the same,
        // also after its zoom button.
        const QImage covered = imageOf(*w.dataProvider.result());
        const QImage& expected = c.original ? photo : covered;
        const QImage& other = c.original ? covered : photo;
        for (const char* step : {"cancelled", "zoomed-in"}) {
            SCOPED_TRACE(step);
            if (step[0] == 'z') {
                const double zoom = w.mainView->ImageZoom();
                QTest::mouseClick(w.mainNavigator->findChild<QToolButton*>(QStringLiteral("ZoomButtonIn")),
                                  Qt::LeftButton);
                ASSERT_GT(w.mainView->ImageZoom(), zoom);
            }
            // The navigator repaints on its own time: its picture as it comes, until it is right.
            NavigatorDistance d;
            const bool right = waitFor([&] {
                d = navigatorDistance(nav, settled(nav), expected, other, insideFrame(w));
                return d.toDocument < 6.0;
            });
            saveShot(w.grab().toImage(), QStringLiteral("navigator-after-print-%1-%2")
                                             .arg(QLatin1String(c.name), QLatin1String(step)));
            // The photo and its cover differ clearly over enough of the picture to tell them apart.
            ASSERT_GT(d.blocks, 20);
            EXPECT_TRUE(right) << "the navigator lies " << d.toDocument << " from what the main view shows and "
                               << d.toOther << " from the other picture";
        }
        modals.stop();
    }
}

TEST_F(PrintViewTest, ThePanelsSizeFieldsShowTheirWholeTextInEveryLanguage)
{
    const TestPrinterSource printers(dir.path());
    EditorWindow editor;
    PluginUI& w = *editor;
    ModalAnswerer modals;
    openSceneInWindow(w, true);
    w.resultReady = true;
    for (const char* language : {"en", "de", "fr", "es", "ru", "it", "pt", "jp"}) {
        SCOPED_TRACE(language);
        editor.app->switchLanguage(QString::fromLatin1(language));
        openPrintView(w);
        // The column widens on the next turn of events.
        waitFor([&] { return w.printPage->width() >= w.printPage->minimumSizeHint().width(); });
        const QRect panel = w.printPage->rect();
        for (QDoubleSpinBox* box : w.printPage->findChildren<QDoubleSpinBox*>()) {
            if (!box->isVisibleTo(w.printPage))
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            // The style's size for the longest value with its unit is what the box needs.
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
            EXPECT_TRUE(panel.contains(QRect(box->mapTo(w.printPage, QPoint()), box->size())));
        }
        // Nothing in the row of the sizes lies over them.
        const auto rectOf = [&](const char* name) {
            QWidget* widget = w.printPage->findChild<QWidget*>(QLatin1String(name));
            return QRect(widget->mapTo(w.printPage, QPoint()), widget->size());
        };
        for (const char* field : {"spinBoxScale", "spinBoxWidth", "spinBoxHeight"})
            for (const char* other : {"lbScale", "lbWidth", "lbHeight", "comboSizeUnits", "btnMove_1", "btnMove_4"})
                EXPECT_FALSE(rectOf(field).intersects(rectOf(other))) << field << " " << other;
        EXPECT_TRUE(panel.contains(rectOf("btnMove_3")));
        saveShot(w.printPage->grab().toImage(), QStringLiteral("print-panel-%1").arg(QLatin1String(language)));
        QTest::mouseClick(button(w, "btnCancel"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !w.printBusy; }));
    }
    modals.stop();
}

} // namespace
