/*
 * Draws a gradient with its point markers and turns mouse input into changes of its own copy,
 * `data`. CheckMode() is the centre of it: it classifies a position and, on a marker, also records
 * `selectedIndex` and `markerX`, which dragging and the popup then work on. A drag runs from press
 * through move to release, where dataChanged() is emitted. The popup path copies the selected
 * point into the point editor, and OnContextChanged() copies the edits back. While the popup is
 * visible, presses, moves and double clicks are ignored, so the selection stays on the point being
 * edited.
 */
#include "gui/colour/GradientEdit.h"

#include "gui/colour/DrawGradient.h"
#include "gui/colour/GradientContextUI.h"
#include "gui/dialogs/PopupDialog.h"
#include "style/themes/StyleManager.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace Nurvo::GUI {

using DataStorage::GradientPoint;

GradientEdit::GradientEdit(QWidget* parent) : QWidget(parent), pointEditor(new GradientContextUI(nullptr))
{
    // Without tracking, moves would arrive only with a button held, and the cursor could not
    // change on hover.
    setMouseTracking(true);
    connect(pointEditor, SIGNAL(ParamsChanged()), this, SLOT(OnContextChanged()));
}

GradientEdit::~GradientEdit()
{
    // Once shown, the editor belongs to the popup, a child of this widget.
    if (pointEditor && !pointEditor->parent())
        delete pointEditor;
}

GradientContextUI* GradientEdit::contextUI() const
{
    return pointEditor;
}

int GradientEdit::markerRadius() const
{
    return int(std::lround(6 * Style::StyleManager::StyleScale()));
}

// The pixel span that positions 0 to 1 cover, starting at x = markerRadius(). With a width of 201
// and a radius of 6 it is 188, so the last marker's centre is hit at x = 194.
int GradientEdit::hitWidth() const
{
    return width() - 1 - 2 * markerRadius();
}

// Emits no signal, so an owner can load a gradient without hearing its own change back.
void GradientEdit::SetData(const DataStorage::GradientData& gradient)
{
    data = gradient;
    update();
}

// Not a pure query: a hit on a marker moves `selectedIndex` and `markerX` to it, while results 0
// and 1 leave both as they were. Where markers overlap, the one with the lowest index wins.
int GradientEdit::CheckMode(const QPoint& p)
{
    const int R = markerRadius();
    const int H = height();
    const int Wh = hitWidth();
    const int cy = H - R - 3;
    const int last = int(data.points.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const int cx = int(R + data.points[size_t(i)].position * Wh);
        const int dx = cx - p.x(), dy = cy - p.y();
        if (dx * dx + dy * dy < R * R) {
            selectedIndex = i;
            markerX = cx;
            return i == 0 ? 2 : (i == last ? 3 : 4);
        }
    }
    // The band is as high as a marker. With a height of 40 and a radius of 6 it covers y from 25
    // to 36.
    return (H - 3 - 2 * R <= p.y() && p.y() < H - 3) ? 1 : 0;
}

void GradientEdit::UpdateCursor()
{
    setCursor(mode == 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool GradientEdit::popupVisible() const
{
    return popup && popup->isVisible();
}

// OnContextChanged() writes to `selectedIndex`, so `index` should be the point that CheckMode()
// has just selected.
void GradientEdit::ExecContextUI(int index, bool)
{
    if (index < 0 || index >= int(data.points.size()))
        return;
    const int last = int(data.points.size()) - 1;
    // Both fields must be set before PointToUI(), which takes the position range and the enabled
    // controls from them.
    pointEditor->endPoint = index == 0 || index == last;
    pointEditor->point = data.points[size_t(index)];
    pointEditor->PointToUI();
    // The popup is built on first use and then kept. Adding the editor to its layout makes the
    // popup the editor's parent, which is what the destructor checks.
    if (!popup) {
        popup = new PopupDialog(this);
        auto* box = new QVBoxLayout(popup);
        box->setContentsMargins(2, 2, 2, 2);
        box->setSpacing(2);
        box->addWidget(pointEditor);
        connect(popup, SIGNAL(finished(int)), this, SLOT(StopPopupForm(int)));
    }
    const QRect placed = GetPopupRectHint(QCursor::pos() - QPoint(2, 2), popup);
    popup->ShowInPosition(placed.topLeft());
    emit EyedropperEnabled(true, selectedIndex);
}

void GradientEdit::StopPopupForm(int)
{
    if (popup)
        emit EyedropperEnabled(false, 0);
}

void GradientEdit::OnContextChanged()
{
    // The selection is -1 while a point is dragged out, and a newly set gradient may have fewer
    // points than before.
    if (selectedIndex < 0 || selectedIndex >= int(data.points.size()))
        return;
    GradientPoint& target = data.points[size_t(selectedIndex)];
    target.position = pointEditor->point.position;
    target.colorEnabled = pointEditor->point.colorEnabled;
    target.opacityEnabled = pointEditor->point.opacityEnabled;
    target.opacity = pointEditor->point.opacity;
    target.color = pointEditor->point.color;
    // A changed position can alter the point's place in the list, so the index that comes back
    // replaces the old one. `target` must not be used after this call.
    selectedIndex = data.UpdatePoint(selectedIndex);
    update();
    emit dataChanged();
}

void GradientEdit::paintEvent(QPaintEvent*)
{
    const int R = markerRadius();
    const int W = width(), H = height();
    QPainter painter(this);
    // The corners are inclusive, which leaves one pixel on each side for the frame that
    // DrawGradient() puts outside the rectangle.
    DrawGradient(painter, this, data, QRect(QPoint(R + 1, 1), QPoint(W - R - 2, H - 2)), isEnabled());

    painter.setRenderHint(QPainter::Antialiasing, true);
    const double Wp = W - 2 * R - 2;
    const double my = H - R - 3;
    for (const GradientPoint& p : data.points) {
        const QPointF centre(R + 1 + p.position * Wp, my);
        // The brush stays as it was: the inner disc covers it.
        painter.setPen(Qt::white);
        painter.drawEllipse(centre, R + 1, R + 1);
        QColor fill = p.color.GetQColor(SmartPtr<CMM::cProfile>());
        if (!isEnabled())
            fill = QColor::fromRgba(disabledGradientColor(fill.rgba()));
        painter.setPen(isEnabled() ? Qt::black : Qt::darkGray);
        painter.setBrush(fill);
        painter.drawEllipse(centre, R, R);
    }
}

void GradientEdit::mousePressEvent(QMouseEvent* event)
{
    if (popupVisible())
        return;
    const QPoint p = event->pos();
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        mode = CheckMode(p);
        if (mode == 1) {
            const int R = markerRadius();
            const float f = float(p.x() - R) / float(hitWidth());
            // Keeps new points off the ends. With a width of 201 and a radius of 6, a press at x =
            // 100 gives 94 / 188 = 0.5.
            if (0.01f < f && f < 0.99f) {
                const int added = data.AddPoint(f);
                // On a negative result the mode stays 1, so the following moves change nothing and
                // the release emits nothing.
                if (added >= 0) {
                    selectedIndex = added;
                    markerX = p.x();
                    mode = 4;
                    update();
                }
            }
        }
        // Keeps the marker from jumping to the pointer: grabbed at x = 97 with its centre at 100,
        // the offset is 3, and a move to 110 puts the centre at 113.
        dragOffset = markerX - p.x();
        return;
    }
    if (event->button() == Qt::RightButton && !dragging) {
        mode = CheckMode(p);
        if (mode >= 2 && mode <= 4)
            ExecContextUI(selectedIndex);
    }
    QWidget::mousePressEvent(event);
}

void GradientEdit::mouseMoveEvent(QMouseEvent* event)
{
    // CheckMode() below would otherwise select whatever marker the pointer passes, and the popup's
    // edits would land on that point.
    if (popupVisible())
        return;
    const QPoint p = event->pos();
    if (!dragging) {
        mode = CheckMode(p);
        UpdateCursor();
    } else if (mode == 4) {
        const int R = markerRadius();
        const float d = float(p.x() + dragOffset - R) / float(hitWidth());
        const bool outside = d < 0.01f || d > 0.99f || p.y() < 0 || p.y() >= height();
        // -1 during a drag means the point has been taken out and waits in `heldPoint`. It goes
        // back in with its colour and opacity once the pointer returns.
        if (selectedIndex == -1) {
            if (!outside) {
                heldPoint.position = d;
                selectedIndex = data.AddPoint(heldPoint);
            }
        } else if (!outside) {
            if (data.points[size_t(selectedIndex)].position != d) {
                data.points[size_t(selectedIndex)].position = d;
                selectedIndex = data.UpdatePoint(selectedIndex);
            }
        } else {
            // The copy has to be made before the removal. Released out here, the point stays
            // deleted.
            heldPoint = data.points[size_t(selectedIndex)];
            data.RemovePoint(selectedIndex);
            selectedIndex = -1;
        }
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void GradientEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // Has no popup check, unlike the other mouse handlers, so `dragging` is cleared even if a
    // popup has opened since the press.
    if (event->button() == Qt::LeftButton) {
        dragging = false;
        if (mode == 4)
            emit dataChanged();
    }
    QWidget::mouseReleaseEvent(event);
}

void GradientEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (popupVisible())
        return;
    if (!dragging) {
        mode = CheckMode(event->pos());
        if (mode >= 2 && mode <= 4) {
            ExecContextUI(selectedIndex);
            return;
        }
    }
    // Qt's default handler passes a double click on as a press, so one in the band can still add a
    // point. The return above keeps a marker's double click from also starting a drag.
    QWidget::mouseDoubleClickEvent(event);
}

void GradientEdit::enterEvent(QEvent* event)
{
    UpdateCursor();
    QWidget::enterEvent(event);
}

void GradientEdit::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}

} // namespace Nurvo::GUI
