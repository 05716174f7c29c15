// Slots and event handlers of the main window whose behaviour is not written yet: each does
// nothing, or what the QMainWindow base does, until its own source file replaces it.
#include "app/PluginUI.h"

#include <QMenu>

// A body here has to be deleted when the real one is added elsewhere: the same member defined in
// two source files does not link.
void PluginUI::run() {}
void PluginUI::undo() {}
void PluginUI::redo() {}
void PluginUI::checkUndoRedo() {}
void PluginUI::OnWorkSpaceBusyChanged() {}
void PluginUI::OnWorkSpaceChanges(int) {}
void PluginUI::OnStopActionTriggered(bool) {}
void PluginUI::setLang(const QString&) {}
void PluginUI::OnStyleChanged() {}
void PluginUI::loadImage(const QString&) {}
void PluginUI::saveImage() {}
// False because no file is written here, so a caller can't take the image as saved.
bool PluginUI::saveImageAndWait() { return false; }
Nurvo::Detail::PointT<double> PluginUI::getImageDpi(const Nurvo::Document::shared_ptr<Nurvo::Document::MetaData>&)
{
    // The metadata is not read, so the answer is the same 72 by 72 for every image, a null pointer
    // included.
    return Nurvo::Detail::PointT<double>(72, 72);
}
void PluginUI::setEnableGui(bool, bool) {}
void PluginUI::checkAndWaitTransaction(bool) {}
// This and checkReadyAndQuest() answer true at once, without showing a question, so code that
// depends on them goes straight on.
bool PluginUI::closeQuest() { return true; }
bool PluginUI::checkReadyAndQuest() { return true; }
void PluginUI::addRecentFile(const QString&) {}
void PluginUI::makeWindowTitle() {}
void PluginUI::toScreenFrom(const Nurvo::s_palvorineOpt&, bool) {}
// The options passed in keep the values they came with.
void PluginUI::fromScreenTo(Nurvo::s_palvorineOpt&) const {}
void PluginUI::checkDefaults() {}
void PluginUI::loadLastFrame(const QString&, TexturePrew*, Nurvo::DataStorage::PixelPlane&) {}
void PluginUI::updateTexture(TexturePrew*, Nurvo::DataStorage::PixelPlane&) {}
void PluginUI::showOption() {}
void PluginUI::my_btnFileLoad_clicked() {}
void PluginUI::my_btnFileSave_clicked() {}
void PluginUI::loadFinishEvent() {}
void PluginUI::saveFinishEvent() {}
void PluginUI::my_btnStrokeLoad_clicked() {}
void PluginUI::my_btnStrokeSave_clicked() {}
void PluginUI::changeBeforeAfter(int) {}
void PluginUI::zoomIn() {}
void PluginUI::zoomOut() {}
void PluginUI::zoomFitToView() {}
void PluginUI::zoomScaleToOne() {}
void PluginUI::zoomInit() {}
void PluginUI::DeSelect() {}
void PluginUI::AllSelect() {}
void PluginUI::InverseSelect() {}
void PluginUI::my_toolSetDefaults() {}
void PluginUI::toolClicked(bool) {}
void PluginUI::toolTrigger(QAction*) {}
void PluginUI::hotBrushDec() {}
void PluginUI::hotBrushInc() {}
void PluginUI::selectMenuExec() {}
void PluginUI::RotateSelectTool() {}
void PluginUI::OnOpenRecentTriggered() {}
// An empty menu until the recent-files list is written, so the File menu already has its place.
QMenu* PluginUI::recentFilesMenu()
{
    // Made on the first call and handed out again afterwards, so entries added later show up
    // wherever the menu was placed. The window is its parent and deletes it; recentMenu must start
    // out null.
    if (!recentMenu)
        recentMenu = new QMenu(this);
    return recentMenu;
}
void PluginUI::my_btnPrint_clicked() {}
void PluginUI::my_PrintDlg_called() {}
void PluginUI::my_PrintDlg_closed() {}
void PluginUI::OnPublishClicked(const QString&) {}
void PluginUI::pickerClicked(QWidget*) {}
void PluginUI::pickerClicked() {}
void PluginUI::setEyeDropColor(QColor) {}
void PluginUI::valueParamChanged() {}
void PluginUI::selectMonoColor(QMouseEvent*) {}
void PluginUI::setMonoColorMode(int, bool) {}
void PluginUI::setMonoColorMode(int) {}
void PluginUI::on_btnAllReset_clicked() {}
void PluginUI::textureImage_Dbl_clicked() {}
void PluginUI::frameSelected(const QModelIndex&, int) {}

// The base has to see the events, since it passes them on to specific handlers such as
// keyPressEvent(); swallowing them here would also stop painting and layout.
bool PluginUI::event(QEvent* e) { return QMainWindow::event(e); }
// The base returns false, so watched objects still receive their events.
bool PluginUI::eventFilter(QObject* watched, QEvent* e) { return QMainWindow::eventFilter(watched, e); }
void PluginUI::keyPressEvent(QKeyEvent* e) { QMainWindow::keyPressEvent(e); }
// The base accepts the event, so the window closes.
void PluginUI::closeEvent(QCloseEvent* e) { QMainWindow::closeEvent(e); }
void PluginUI::contextMenuEvent(QContextMenuEvent* e) { QMainWindow::contextMenuEvent(e); }
// The base does not accept the drag, so no drop follows from it.
void PluginUI::dragEnterEvent(QDragEnterEvent* e) { QMainWindow::dragEnterEvent(e); }
void PluginUI::dragMoveEvent(QDragMoveEvent* e) { QMainWindow::dragMoveEvent(e); }
void PluginUI::dragLeaveEvent(QDragLeaveEvent* e) { QMainWindow::dragLeaveEvent(e); }
void PluginUI::dropEvent(QDropEvent* e) { QMainWindow::dropEvent(e); }
void PluginUI::showEvent(QShowEvent* e) { QMainWindow::showEvent(e); }
