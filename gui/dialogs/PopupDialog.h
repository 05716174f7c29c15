#pragma once

#include <QDialog>
#include <QRect>

namespace Nurvo::GUI {

// A frameless tool window that behaves like a menu: it closes itself with accept() when its
// window loses activation to anything but its own child windows, when the user clicks or
// scrolls outside it, or on Return. Nested popups close together, the outer one first.
// Owners may set the dynamic properties "IgnoreAll" (never close on deactivation) and
// "IgnoreWidget" (a QWidget* whose window or visible area does not count as outside).
class PopupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PopupDialog(QWidget* parent = nullptr);

    void ShowInPosition(const QPoint& globalTopLeft);
    void done(int result) override;

public slots:
    void Activate();
    void SetIgnoreKeyboard();
    void SetEnabledKeyboard();
    // Closes the popup unless the newly active window belongs to it or is to be ignored.
    void Deactivate();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isDone = false;
    bool ignoreKeyboard = false;
    bool activatingOutside = false;
    bool activated = false; // the current showing has been the active window
    int showing = 0;        // counts the showings, so that a check knows whose it is
};

// Where `popup` fits when opened at the global point: its size hint within its minimum and
// maximum size, kept 2 pixels inside the available area of the screen containing the point;
// where it cannot be, its right and bottom edges win. The empty rectangle without a popup.
QRect GetPopupRectHint(const QPoint& point, QWidget* popup);
// The same within a given available area.
QRect GetPopupRectHint(const QPoint& point, QWidget* popup, const QRect& available);

} // namespace Nurvo::GUI
