/*
 * Builds the main window and takes it apart again, both in a fixed order. The action set and the
 * style come before the form, then the top bar, the panels, the texture library and the language,
 * and the application-wide event filter comes last. Once a view is wanted, initMainView connects
 * the viewports to the source pyramid inside dataProvider. The destructor first stops the threads,
 * then saves the settings while the widgets and tools are still whole, and finally uses
 * downMainView to cut those connections, because the widgets outlive the data members.
 */
#include "app/window/PluginUI.h"

#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "dataview/window/SplitPanel.h"
#include "document/workspace/EvalProgressBar.h"
#include "document/workspace/WorkSpaceTool.h"
#include "fileformat/core/FileFormatManager.h"
#include "gpu/viewport/FastViewport.h"
#include "gui/dialogs/PublishMenu.h"
#include "gui/dialogs/WindowHelpers.h"
#include "services/app/AppVars.h"
#include "services/app/Locations.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>

using namespace Nurvo;

namespace {

// Every setting has a default, so a missing application object or store reads as empty.
QVariant setting(const QString& key, const QVariant& defaultValue)
{
    NurvoApplication* app = nurvoApp();
    return app ? app->settings.value(key, defaultValue) : defaultValue;
}

// Pairs a button of the form with its icon name. The button is a pointer to member, so the table
// can be constant and exist before any window does.
struct TopBarIcon
{
    QToolButton* Ui::PluginUIClass::*button;
    const char* prefix;
};

const TopBarIcon kTopBarIcons[] = {
    {&Ui::PluginUIClass::btnLink, ":/png/Resources/click_me"},
    {&Ui::PluginUIClass::btnFileLoad, "topbar/open"},
    {&Ui::PluginUIClass::btnFileSave, "topbar/save"},
    {&Ui::PluginUIClass::btnPrint, "topbar/print"},
    {&Ui::PluginUIClass::btnShare, "topbar/share"},
    {&Ui::PluginUIClass::btnStrokeLoad, "topbar/load_outlines"},
    {&Ui::PluginUIClass::btnStrokeSave, "topbar/save_outlines"},
    {&Ui::PluginUIClass::btnUndo, "topbar/undo"},
    {&Ui::PluginUIClass::btnRedo, "topbar/redo"},
    {&Ui::PluginUIClass::btnRun, "topbar/run"},
    {&Ui::PluginUIClass::btnOK, "topbar/ok"},
    {&Ui::PluginUIClass::btnHelp, "topbar/help"},
    {&Ui::PluginUIClass::btnInfo, "topbar/info"},
    {&Ui::PluginUIClass::btnOption, "topbar/settings"},
};

} // namespace

// The fields are built in the order the class declares them: workSpace, then dataProvider, which
// takes its address, then coveringJob, which takes dataProvider. Moving these declarations in the
// class would hand out objects that are not built yet, even with this list unchanged.
PluginUI::PluginUI(QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags()),
      dataProvider(&workSpace),
      coveringJob(dataProvider),
      coveringProgressBar(nullptr),
      splitPanel(nullptr),
      pickTarget(nullptr),
      toolBeforePick(nullptr),
      hintsPlace(0),
      eyeDropper(nullptr),
      printCore(nullptr),
      printPage(nullptr),
      printSavedSplitMode(0),
      printSavedSplitTab(0),
      printSavedTool(nullptr),
      loadThread(nullptr),
      saveThread(nullptr),
      fileProgress(nullptr),
      fileProgressBar(nullptr),
      formatManager(nullptr),
      resultReady(false),
      resultSaved(false),
      recentMenuValid(false),
      recentMenuCount(0),
      recentMenu(nullptr),
      actionSet(nullptr),
      runBusy(false),
      loadBusy(false),
      saveBusy(false),
      printBusy(false),
      closing(false),
      rectangleSelection(nullptr),
      ellipseSelection(nullptr),
      freelinesSelection(nullptr),
      polylinesSelection(nullptr),
      splitViewReady(false),
      shownBefore(false)
{
    // Before the form: the top-bar buttons take the set's actions as their default actions.
    actionSet = new TPalvorineActionSet(this);

    // A saved theme other than the one the entry point installed replaces it before the form
    // is built, so the widgets are polished once by the right style.
    const QString style = setting(QStringLiteral("Style"), QString()).toString();
    // An empty name means that no theme was saved, and the installed style stays. The comparison
    // avoids building the same style a second time.
    if (!style.isEmpty() && style != QApplication::style()->objectName())
        Style::StyleManager::applyStyle(Style::StyleManager::createStyle(style));

    // From here on the form's widget pointers are valid; each of the set-up steps below relies on
    // them.
    setupUi(this);
    setAcceptDrops(true);
    GUI::fixWindowIcon(this);
    GUI::fixWindowFlags(this);
    // The helper's customised frame has no close button; the main window must keep one, as a
    // user on Linux has no application menu to quit from.
    setWindowFlag(Qt::WindowCloseButtonHint, true);

    // The invalid default tells a first start from a saved geometry: without a stored value the
    // form keeps the size it was designed with.
    const QVariant geometry = setting(QStringLiteral("geometry"), QVariant());
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());

    placeHints(setting(QStringLiteral("showHints"), QStringLiteral("right")).toString());

    setUpTopBar();
    registerHotkeys();
    setUpPanels();
    openTextureLibrary();
    showLastTexture();
    followLanguageAndStyle();

    // A filter on the application sees the events of every object in the GUI thread, so it goes in
    // only when the widgets and tools are set up. The destructor removes it before anything else.
    qApp->installEventFilter(this);
}

void PluginUI::setUpTopBar()
{
    Style::setNurvoShape(serviceTopPanel, Style::nurvoShapeTopBar);
    // The form has already been built, so the style may have prepared this panel before it had its
    // shape. Unpolishing and polishing lets the style set it up again with the shape known.
    serviceTopPanel->style()->unpolish(serviceTopPanel);
    serviceTopPanel->style()->polish(serviceTopPanel);

    // A locked bar cannot be rolled up, whatever state was saved.
    const bool locked = setting(QStringLiteral("Topbar/LockPanel"), true).toBool();
    // A missing LockPanel entry counts as locked. With no LockPanel stored and isExpanded stored
    // as false, the bar still starts expanded.
    const bool expanded = locked || setting(QStringLiteral("Topbar/isExpanded"), true).toBool();
    topRollup->setArea(Qt::TopToolBarArea);
    topRollup->setOuterControl(btnTopbarMini, btnTopbarMaxi);
    topRollup->setContentsWidget(serviceTopPanel);
    topRollup->setEnableRollup(!locked);
    topRollup->setExpanded(expanded);

    mainNavigator->setVisibleCaption(false);
    // The navigator sits in the box's content frame; the frame's margins frame the picture.
    if (QWidget* contentArea = mainNavigator->parentWidget(); contentArea && contentArea != boxNavigator)
        contentArea->setContentsMargins(0, 6, 0, 3);
    boxNavigator->setText(tr("Navigator"));
    boxNavigator->setExpanded(setting(QStringLiteral("boxNavgExpanded"), true).toBool(), false);

    for (QFrame* line : {line_2, line_3, line_4, line_5, line_7, line_9, line_12})
        Style::setOnePixelStyle(line);
    Style::StyleManager::SetIgnoreScaling(topLine, true, false);
    // The scroll area and the text boxes are of different classes; the casts give the braced list
    // the single element type it needs. The same holds for the shape tools in setUpPanels.
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(scrollArea),
                                      static_cast<QAbstractScrollArea*>(PLtextInfo),
                                      static_cast<QAbstractScrollArea*>(PLtextInfo_2)})
        Style::setNurvoShape(area->verticalScrollBar(), Style::nurvoShapeScrollMidi);

    auto* publishMenu = new GUI::PublishMenu(btnShare);
    publishMenu->MakeMenu(btnShare);
    connect(publishMenu, SIGNAL(ServiceClicked(const QString&)), this, SLOT(OnPublishClicked(const QString&)));

    // The button pointer is looked up in this window at the moment of the call, so the loop must
    // run after setupUi has filled those pointers.
    for (const TopBarIcon& icon : kTopBarIcons)
        Style::setStyleIcon(this->*icon.button, icon.prefix, Style::nurvoShapeNone, QSize());

    connect(btnLink, SIGNAL(clicked()), actionSet->productWebPageAction(), SLOT(trigger()));
    actionSet->fileLoadAction()->connect(btnFileLoad, this, SLOT(my_btnFileLoad_clicked()));
    actionSet->fileSaveAction()->connect(btnFileSave, this, SLOT(my_btnFileSave_clicked()));
    actionSet->printAction()->connect(btnPrint, this, SLOT(my_btnPrint_clicked()));
    actionSet->runAction()->connect(btnRun, this, SLOT(run()));
    actionSet->showOptionsAction()->connect(btnOption, this, SLOT(showOption()));
    actionSet->showAboutAction()->becomeDefaultFor(btnInfo);
    actionSet->showHelpAction()->becomeDefaultFor(btnHelp);
    connect(btnStrokeLoad, SIGNAL(clicked()), this, SLOT(my_btnStrokeLoad_clicked()));
    connect(btnStrokeSave, SIGNAL(clicked()), this, SLOT(my_btnStrokeSave_clicked()));

    // Nothing is loaded yet: only opening an image has something to act on.
    btnShare->setEnabled(false);
    // Load, save, print and run are switched through their actions, while share, the outline
    // buttons, undo and redo are switched on the button itself. Code that changes these states
    // later has to address the same object.
    actionSet->fileLoadAction()->setEnabled(true);
    actionSet->fileSaveAction()->setEnabled(false);
    actionSet->printAction()->setEnabled(false);
    actionSet->runAction()->setEnabled(false);
    btnOK->hide();
    btnStrokeLoad->setEnabled(false);
    btnStrokeSave->setEnabled(false);
    btnUndo->setEnabled(false);
    btnRedo->setEnabled(false);

    // Undo and redo start disabled; checkUndoRedo is called when the data provider reports that
    // its history state has changed.
    connect(&dataProvider, SIGNAL(UndoRedoChanged()), this, SLOT(checkUndoRedo()));
    connect(btnUndo, SIGNAL(clicked(bool)), this, SLOT(undo()));
    connect(btnRedo, SIGNAL(clicked(bool)), this, SLOT(redo()));
}

void PluginUI::setUpPanels()
{
    coveringProgressBar = new Document::EvalProgressBar(&coveringJob.progress, mainView);
    // A child widget without a cursor of its own shows its parent's, so the progress bar would
    // otherwise take on whatever cursor the image window has at the time.
    coveringProgressBar->setCursor(Qt::ArrowCursor);
    // Direct: the flag is set at once, even while the GUI thread polls the running job.
    connect(coveringProgressBar, SIGNAL(Canceled()), &coveringJob, SLOT(setCancel()), Qt::DirectConnection);
    // Queued: the cancel is handled after the menu or key event that chose it has returned.
    connect(actionSet->stopAction(), SIGNAL(triggered(bool)), this, SLOT(OnStopActionTriggered(bool)),
            Qt::QueuedConnection);
    setUpFileThreads();

    formatManager = new Document::FileFormat::FileFormatManager(this);
    formatManager->SetSilentMode(true);

    btnCropTool->hide();

    restoreBrush.setDataProv(&dataProvider);
    quickSelection.setDataProv(&dataProvider);
    selectEraser.setDataProv(&dataProvider);
    for (ShapeSelectionTool* tool : {static_cast<ShapeSelectionTool*>(&rectangleSelection),
                                     static_cast<ShapeSelectionTool*>(&ellipseSelection),
                                     static_cast<ShapeSelectionTool*>(&freelinesSelection),
                                     static_cast<ShapeSelectionTool*>(&polylinesSelection)})
        tool->dataProvider = &dataProvider;
    connect(&restoreBrush, SIGNAL(DefaultsClicked()), this, SLOT(my_toolSetDefaults()));
    connect(&quickSelection, SIGNAL(DefaultsClicked()), this, SLOT(my_toolSetDefaults()));
    connect(&selectEraser, SIGNAL(DefaultsClicked()), this, SLOT(my_toolSetDefaults()));

    buildToolRegistry();

    eyeDropper.setData(&dataProvider);
    connect(&eyeDropper, SIGNAL(colorSelected(QColor)), this, SLOT(setEyeDropColor(QColor)));

    boxToolParams->hide();
    boxToolParams->setText(tr("Tool params"));
    boxToolParams->setExpanded(setting(QStringLiteral("boxToolExpanded"), true).toBool(), false);

    // Connected before the image window and the navigator are attached, so that a change signalled
    // during the attaching is not missed.
    connect(&workSpace, SIGNAL(WorkSpaceBusyChanged()), this, SLOT(OnWorkSpaceBusyChanged()));
    connect(&workSpace, SIGNAL(WorkSpaceChanges(int)), this, SLOT(OnWorkSpaceChanges(int)));
    coveringJob.initConstData();
    workSpace.SetImageWindow(mainView);
    workSpace.SetNavigator(mainNavigator);
    // A click leaves the keyboard in the navigator's zoom box, whose line edit takes the tool
    // keys as text: a picked zoom hands it back to the image window, after the navigator's own
    // queued zoom.
    if (auto* zoomBox = mainNavigator->findChild<QComboBox*>(QStringLiteral("ZoomEdit"))) {
        connect(zoomBox, SIGNAL(activated(int)), this, SLOT(giveKeysToImageWindow()), Qt::QueuedConnection);
        if (QLineEdit* typed = zoomBox->lineEdit())
            connect(typed, SIGNAL(returnPressed()), this, SLOT(giveKeysToImageWindow()), Qt::QueuedConnection);
    }

    splitPanel = new GUI::SplitPanel(toolsPanel);
    splitPanel->MakePanel(toolsPanel, mainView, QString());

    auto* tabs = new QButtonGroup(this);
    // The ids are the mode numbers that setMonoColorMode receives: 0 for the texture tab, 1 for
    // the colour tab. The group signals clicks only, so checking a button from code does not call
    // the slot.
    tabs->addButton(btnTextureSelect, 0);
    tabs->addButton(btnColorSelect, 1);
    connect(tabs, SIGNAL(buttonClicked(int)), this, SLOT(setMonoColorMode(int)));

    // The ranges are set before toScreenFrom fills the controls, so the first values already meet
    // their final limits.
    textureAngleParam->setRange(-180, 180, 0, 0);
    textureScaleParam->setRange(10, 200, 0.1, 2);
    textureCurve->setRange(0, 100, 0, 3);
    miscBright->setRange(10, 200, 0.1, 2);
    miscBalance->setRange(0, 100, 0, 10);
    // The window answers the click itself (colour picking); a double click opens the dialog.
    textureMColorButton->setDialogMode(colorButton::DialogOnDoubleClick);

    // Fills the panel from default-constructed options. The connections below are made only
    // afterwards, so the signals of this first fill do not run their slots as if the user had
    // edited something.
    toScreenFrom(s_palvorineOpt(), false);
    btnAllReset->setEnabled(false);

    connect(viewGrid, SIGNAL(colorSelected(QColor)), viewColor, SLOT(setCurColor(QColor)));
    connect(frendlyColor, SIGNAL(colorSelected(QColor)), viewColor, SLOT(setCurColor(QColor)));
    connect(textureMColorBox, SIGNAL(toggled(bool)), textureMColorButton, SLOT(setEnabled(bool)));
    connect(textureAngleParam, SIGNAL(sliderChanged(int)), textureImage, SLOT(setAngle(int)));
    connect(textureScaleParam, SIGNAL(sliderChanged(int)), textureImage, SLOT(setScale(int)));
    connectPanel();
    // The toggled signal was not yet connected while the panel was filled, so the colour button's
    // enabled state is matched to the box once by hand.
    textureMColorButton->setEnabled(textureMColorBox->isChecked());

    stackedWidget->setCurrentIndex(0);
    stackedWidget->setFixedWidth(290);
}

void PluginUI::openTextureLibrary()
{
    // The folder may come with or without a closing separator, and either kind of slash is
    // accepted: "res" and "res/" both give "res/TextureLibrary.zip".
    QString path = Locations::resourceFolder();
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    path += QLatin1String("TextureLibrary.zip");

    zipviewComponent->showTreeView(true);
    const bool opened = zipviewComponent->openArchive(path);
    // A library that fails to open is not fatal: the user is told, the preview learns that there
    // is no library, and construction goes on.
    if (!opened) {
        QMessageBox::critical(this, AppVars::titleWithVersion(), tr("Error opening texture library"),
                              QMessageBox::Ok);
    }
    textureImage->setLibraryAvailable(opened);
    // Connected after the archive has been opened, so a selection made while the tree fills does
    // not count as the user's choice of a texture.
    connect(zipviewComponent, SIGNAL(frameSelected(const QModelIndex&, int)), this,
            SLOT(frameSelected(const QModelIndex&, int)));
}

PluginUI::~PluginUI()
{
    // The calls below can still process events, and eventFilter must not handle them in a window
    // that is half gone.
    qApp->removeEventFilter(this);
    // The workers have to be finished before the steps below detach the views and before the
    // members they use are destroyed.
    cancelAndWaitForWorkers();
    disconnectPrintPanel();
    // Without an application object there is no settings store, so nothing is saved, but the
    // teardown continues. Saving comes before downMainView, which takes the tools away from the
    // work space and the image window.
    if (nurvoApp()) {
        writeWindowState();
        saveToolParameters();
        splitPanel->saveSettings();
    }
    zipviewComponent->zlib_.close();
    downMainView();
    releaseHotkeys();
    // Queued calls (the first zoom, the tool buttons' double clicks) must not run once the
    // members go: the work space's teardown still processes events.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void PluginUI::cancelAndWaitForWorkers()
{
    // The flag first, so that the wait ends after the job's next cancel check.
    if (coveringJob.isRunning()) {
        coveringJob.setCancel();
        coveringJob.wait();
    }
    // Called whether or not the job was still running, so a run that had already ended by itself
    // goes through the same step before the members go.
    coveringJob.takeOver();
    cancelAndWaitForFileThreads();
}

void PluginUI::writeWindowState()
{
    // The caller must have checked that nurvoApp() is not null. The keys have to stay the same as
    // those read during construction, or the state is silently lost.
    QSettings& store = nurvoApp()->settings;
    store.setValue(QStringLiteral("geometry"), saveGeometry());
    store.setValue(QStringLiteral("Topbar/isExpanded"), topRollup->isExpanded());
    store.setValue(QStringLiteral("boxNavgExpanded"), boxNavigator->isExpanded());
    store.setValue(QStringLiteral("boxToolExpanded"), boxToolParams->isExpanded());
}

void PluginUI::initMainView()
{
    using DataView::DrawEffect;
    // The pyramid's address also identifies it within a viewport: SetVisible is given the same
    // pointer that Connect received.
    const DataStorage::DataPyramid* source = &dataProvider.sourcePyramid;
    const Detail::PointT<double> origin(0, 0);
    if (GPU::FastViewport* slave = mainView->SlaveViewport()) {
        slave->Connect(source, origin, DataView::MainPlane, 1.0f, GPU::InsertAbove, nullptr);
        slave->SetVisible(source, true, true);
    }

    applySelectionDisplay();

    GPU::FastViewport* navigatorView = mainNavigator->Viewport();
    navigatorView->Connect(source, origin, DataView::MainPlane, 1.0f, GPU::InsertAbove, nullptr);
    // The navigator starts with the source visible only if the image window is in tab mode with
    // the second tab in front. In any other mode the source is connected but hidden.
    navigatorView->SetVisible(source,
                              mainView->SplitMode() == DataView::SplitTabs &&
                                  mainView->SplitTabbedIndex() == DataView::SplitSlave,
                              true);
    // A second call of this method would add a second connection, and changeBeforeAfter would then
    // run twice for each tab change.
    connect(mainView, SIGNAL(SplitTabbedIndexChanged(int)), this, SLOT(changeBeforeAfter(int)));
}

// Must run before the members are destroyed. The image window and the navigator belong to the form
// and go later, with the base class, so without this their viewports would keep pointers to a
// pyramid that no longer exists.
void PluginUI::downMainView()
{
    workSpace.SetTool(SmartPtr<Document::WorkSpaceTool>());
    workSpace.SetNavigator(nullptr);
    workSpace.SetImageWindow(nullptr);
    // The image window is cleared of its tool separately, since the work space no longer knows the
    // window after the call above.
    mainView->SetTool(nullptr);
    if (GPU::FastViewport* slave = mainView->SlaveViewport())
        slave->DisconnectAll();
    if (GPU::FastViewport* master = mainView->MasterViewport())
        master->DisconnectAll();
    mainNavigator->Viewport()->DisconnectAll();
}

void PluginUI::hostLoadFinishEvent() {}

void PluginUI::saveChanges() {}
