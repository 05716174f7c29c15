#pragma once

#include "datastorage/raster/GradientData.h"

#include <QPointer>
#include <QWidget>

namespace Nurvo::GUI {

class GradientContextUI;
class PopupDialog;

// Edits a colour gradient: a bar over a checkerboard with a round marker per point. A press in
// the marker band adds a point; an inner point is dragged along, and out of the widget to take
// it out (back in restores it); a double or right click on a marker opens the point editor in
// a popup. The owner hears dataChanged() once per finished interaction, and EyedropperEnabled
// while the point editor is open. End points never move.
class GradientEdit : public QWidget
{
    Q_OBJECT

public:
    explicit GradientEdit(QWidget* parent = nullptr);
    ~GradientEdit() override;

    void SetData(const DataStorage::GradientData& gradient);
    const DataStorage::GradientData& GetData() const { return data; }
    // Hit test: 0 none, 1 the add band, 2 the first point, 3 the last, 4 an inner point.
    int CheckMode(const QPoint& point);
    void UpdateCursor();
    void ExecContextUI(int index, bool unused = false);

    GradientContextUI* contextUI() const;
    PopupDialog* popupDialog() const { return popup; }
    // The marker radius in pixels at the current interface scale.
    int markerRadius() const;

signals:
    void dataChanged();
    void EyedropperEnabled(bool on, int index);

public slots:
    void StopPopupForm(int result);
    void OnContextChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool popupVisible() const;
    int hitWidth() const;

    DataStorage::GradientData data;
    DataStorage::GradientPoint heldPoint;
    int mode = 0;
    bool dragging = false;
    int selectedIndex = -1;
    int markerX = 0;
    int dragOffset = 0;
    QPointer<GradientContextUI> pointEditor;
    PopupDialog* popup = nullptr;
};

} // namespace Nurvo::GUI
