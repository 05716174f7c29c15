#pragma once

#include "app/window/FileThreads.h"
#include "app/window/ToolPanelEntry.h"
#include "app/window/TPalvorineActionSet.h"
#include "app/engine/DataUtils.h"
#include "app/engine/doProcess.h"
#include "app/tools/BrushTool.h"
#include "app/tools/EyeDropperTool.h"
#include "app/tools/ShapeSelectionTool.h"
#include "app/tools/SmartTool.h"
#include "dataview/tools/MoveTool.h"
// ZoomTool.h reads its viewport pointer inline and declares the viewport class only.
#include "gpu/viewport/FastViewport.h"
#include "dataview/tools/ZoomTool.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/workspace/WorkSpace.h"

#include "ui_PluginUI.h"

#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QString>

class QMenu;
class QMimeData;
class TexturePrew;

namespace Nurvo {
class PrintFilterCommon;
namespace Document {
class EvalProgressBar;
class MetaData;
namespace FileFormat {
class FileFormatManager;
}
} // namespace Document
namespace DataView {
class AbstractTool;
}
namespace GUI {
class SplitPanel;
}
} // namespace Nurvo

// The editor's one main window. It owns the open document's work space, the covering engine's
// data provider and covering job and every tool (by value, in the order below: construction
// follows it and destruction reverses it), builds the form and wires its panels, restores the
// window's state from the application's settings store and writes it back when it goes.
// Widgets, threads, progress relays and the format manager are Qt children of the window or of
// its form and go with the QMainWindow base after the members.
//
// The data members are public: the window's companions (load and save threads, panels, the
// action set) work on them by name. GUI thread only.
class PluginUI : public QMainWindow, public Ui::PluginUIClass
{
    Q_OBJECT

public:
    explicit PluginUI(QWidget* parent = nullptr);
    ~PluginUI() override;

    // Shows the source image in the image window's second viewport and in the navigator and
    // applies the selection display settings. Once per process, by the first zoomInit().
    void initMainView();
    // Detaches every image source and tool from the image window, its viewports and the
    // navigator.
    void downMainView();
    // The recent-files menu the File menu shows; the same menu until its contents must change.
    QMenu* recentFilesMenu();

    // Loading and saving the document.
    void loadImage(const QString& fileName);
    void saveImage();
    bool saveImageAndWait();
    static Nurvo::Detail::PointT<double>
    getImageDpi(const Nurvo::Document::shared_ptr<Nurvo::Document::MetaData>& metaData);
    // The covering run, the busy state and closing.
    void setEnableGui(bool enable, bool panels);
    void checkAndWaitTransaction(bool cancel);
    bool closeQuest();
    bool checkReadyAndQuest();
    // Fits the image again when the image window's view changes size while the image was
    // fitted to its old size.
    void refitWhenFitted(const QSize& oldSize);
    // Whether the document at the history's position holds a covering made since it was opened.
    bool historyHoldsCovering() const;
    // The recent-files list.
    void addRecentFile(const QString& path);
    // Removes the path from the recent-files list, when it is there.
    void dropRecentFile(const QString& path);
    // Files dropped onto the window: exactly one local file of a loadable extension.
    bool shouldAcceptDrop(const QMimeData* data) const;
    void processURLS(const QMimeData* data);
    // The window title from the program's name and the open document.
    void makeWindowTitle();
    // The covering parameters panel.
    void toScreenFrom(const Nurvo::s_palvorineOpt& opt, bool checkDefs);
    void fromScreenTo(Nurvo::s_palvorineOpt& opt) const;
    void checkDefaults();
    // The texture choice.
    void loadLastFrame(const QString& libraryRoot, TexturePrew* preview, Nurvo::DataStorage::PixelPlane& texture);
    void updateTexture(TexturePrew* preview, Nurvo::DataStorage::PixelPlane& plane);

    Nurvo::Document::WorkSpace workSpace;
    Nurvo::DataUtils dataProvider;
    Nurvo::doProcess coveringJob;
    Nurvo::Document::EvalProgressBar* coveringProgressBar;
    Nurvo::GUI::SplitPanel* splitPanel;
    QWidget* pickTarget;
    Nurvo::DataView::AbstractTool* toolBeforePick;
    int hintsPlace; // 0 right, 1 left, 2 nowhere
    Nurvo::EyeDropperTool eyeDropper;
    Nurvo::PrintFilterCommon* printCore;
    QWidget* printPage;
    // The image window's split mode, shown tab and tool before the print layout view took it.
    int printSavedSplitMode;
    int printSavedSplitTab;
    Nurvo::DataView::AbstractTool* printSavedTool;
    FileLoadThread* loadThread;
    FileSaveThread* saveThread;
    progressObject* fileProgress;
    Nurvo::Document::EvalProgressBar* fileProgressBar;
    Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> imageMetaData;
    Nurvo::Document::FileFormat::FileFormatManager* formatManager;
    QString fileName;
    bool resultReady;
    bool resultSaved;
    bool recentMenuValid;
    int recentMenuCount;
    QMenu* recentMenu;
    TPalvorineActionSet* actionSet;
    bool runBusy;
    bool loadBusy;
    bool saveBusy;
    bool printBusy;
    bool closing;
    // A close the user confirmed while the covering ran: it is taken up once the run has ended.
    bool closeAfterRun = false;
    QList<sToolPanelEntry> toolPanel;
    Nurvo::BrushTool restoreBrush;
    Nurvo::SmartTool quickSelection;
    Nurvo::SmartTool selectEraser;
    Nurvo::RectangleSelectionTool rectangleSelection;
    Nurvo::EllipseSelectionTool ellipseSelection;
    Nurvo::FreelinesSelectionTool freelinesSelection;
    Nurvo::PolylinesSelectionTool polylinesSelection;
    Nurvo::DataView::MoveTool handTool;
    Nurvo::DataView::ZoomTool zoomTool;
    // The split view is set up by the first zoomInit(); the first show queues that call.
    bool splitViewReady;
    bool shownBefore;

public slots:
    void run();
    void undo();
    void redo();
    void checkUndoRedo();
    void OnWorkSpaceBusyChanged();
    void OnWorkSpaceChanges(int changes);
    void OnStopActionTriggered(bool checked);

    void setLang(const QString& language);
    void OnStyleChanged();
    void showOption();

    void my_btnFileLoad_clicked();
    void my_btnFileSave_clicked();
    void loadFinishEvent();
    void saveFinishEvent();

    void my_btnStrokeLoad_clicked();
    void my_btnStrokeSave_clicked();

    void changeBeforeAfter(int tabIndex);
    void zoomIn();
    void zoomOut();
    void zoomFitToView();
    void zoomScaleToOne();
    void zoomInit();
    void DeSelect();
    void AllSelect();
    void InverseSelect();
    void my_toolSetDefaults();
    void toolClicked(bool checked);
    void toolTrigger(QAction* action);
    void hotBrushDec();
    void hotBrushInc();
    void selectMenuExec();
    void RotateSelectTool();

    void OnOpenRecentTriggered();
    void my_btnPrint_clicked();
    void my_PrintDlg_called();
    void my_PrintDlg_closed();
    void OnPublishClicked(const QString& service);

    void pickerClicked(QWidget* target);
    void pickerClicked();
    void setEyeDropColor(QColor colour);
    void valueParamChanged();
    void selectMonoColor(QMouseEvent* event);
    void setMonoColorMode(int mode, bool fromUser);
    void setMonoColorMode(int mode);
    void on_btnAllReset_clicked();

    void textureImage_Dbl_clicked();
    void frameSelected(const QModelIndex& index, int type);

    // Kept for the host-plugin interface; they do nothing.
    void hostLoadFinishEvent();
    void saveChanges();

private slots:
    // The tool keys Q, E, R, H and Z: the key's button's tool becomes current, as a click on
    // the button makes it, and stays current when it already is.
    void selectToolOfKey();
    // Gives the keyboard to the image window's shown viewport.
    void giveKeysToImageWindow();
    // Widens the right column while the print panel shows, so its fields fit their text in the
    // language shown; back to its own width without the panel.
    void fitColumnToPrintPanel();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpTopBar();
    void setUpPanels();
    void openTextureLibrary();
    // The covering parameters panel's connections to the window (PluginUI_panel.cpp).
    void connectPanel();
    // The texture choice (PluginUI_texture.cpp): the last texture at start, a texture taken
    // from the library or a file, and a file the preview opened by its own double click.
    void showLastTexture();
    void takeNewTexture(const QImage& image);
    void takeTextureFile();
    void writeWindowState();
    void cancelAndWaitForWorkers();
    // Loading and saving (PluginUI_loadSave.cpp): the threads and their progress panel, the
    // teardown's wait for them, and the locked state around a running load or save.
    void setUpFileThreads();
    void cancelAndWaitForFileThreads();
    void startFileWork();
    void endFileWork();
    // The covering run and the busy state (PluginUI_run.cpp): the tool of the first active
    // registry entry (null when none is), and the last lock states applied.
    Nurvo::DataView::AbstractTool* activeTool() const;
    bool controlsEnabled = true;
    bool workSpaceLocked = false;
    // Unbinds the print panel when the window goes while it is shown (PluginUI_recent.cpp).
    void disconnectPrintPanel();
    // Runs the covering when the result shown is not current; true when there is a result now.
    bool makeResultCurrent();
    // The hint panes' place from a "showHints" value: "right", "left" or hidden.
    void placeHints(const QString& hints);
    // A status tip into both hint panes, its heading white (PluginUI_tools.cpp).
    void showHint(const QString& tip);
    // The image window's hint by the selection: the request to select an object while nothing
    // is selected, else what to do with the selection; the panes follow it while they show it
    // (PluginUI_lang.cpp).
    void updateImageHint();
    QString shownHint;
    // The selection display from the stored "InitAnts", "FillColor" and "FillOpacity".
    void applySelectionDisplay();
    // The tool registry and the hotkeys (PluginUI_toolRegistry.cpp).
    void registerHotkeys();
    void releaseHotkeys();
    void buildToolRegistry();
    void saveToolParameters();
    // Tool switching and the brush-size keys (PluginUI_tools.cpp); `type` is a registry id.
    void setToolMode(int type, bool on);
    void updateBrushSize(int step);
    // Ends an armed colour pick and gives the image window its earlier tool back.
    void endColorPick();
    // Whether an Escape for `watched` is the stop command: the window's own covering, load or
    // save shows its progress panel and the key is for this window while it is active.
    bool stopsWithEscape(QObject* watched) const;
    // Follows the application's language from now on, then dresses the window in the current
    // language and theme (PluginUI_lang.cpp).
    void followLanguageAndStyle();
};
