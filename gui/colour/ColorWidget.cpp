/*
 * Keeps a colour value together with its converted form for the screen, and reports changes by
 * signals. New values come from setColor, from a drop that ends in setColor, or from the dialog
 * through onColorSelected; each stores the value, lets showValue refresh the painted colour, then
 * emits. Emptiness is not a separate flag but alpha 0 in shownColor, so clearing leaves the value
 * in place. Mouse handlers open the dialog through a zero timer and the static function pointer.
 */
#include "gui/colour/ColorWidget.h"

#include "datastorage/color/DragAndDropColorExchange.h"
#include "gui/colour/DefaultColorDialog.h"
#include "gui/colour/ScreenColors.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace Nurvo::GUI {

using DataStorage::ColorExchange;

ColorWidget::ColorDialogFunc ColorWidget::myColorDialogFunc = &ColorWidget::QColorDialogFunc;

namespace {

QColor asSrgb(const ColorExchange& color)
{
    return color.GetQColor(SmartPtr<CMM::cProfile>());
}

} // namespace

ColorWidget::ColorWidget(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAcceptDrops(true);
}

void ColorWidget::showValue()
{
    // Passing through rgb() drops the alpha and makes the colour opaque. Alpha 0 means empty here,
    // so a value's own transparency must not reach shownColor.
    shownColor = toScreenColor(this, QColor(asSrgb(value).rgb()));
    update();
}

void ColorWidget::emitChanged()
{
    if (changeId >= 0)
        emit changed(changeId);
}

void ColorWidget::setColor(Nurvo::DataStorage::ColorExchange color)
{
    // An equal colour ends here without signals, which also stops two connected swatches from
    // updating each other endlessly. An empty swatch goes on even for its old value, because it
    // has to be shown again.
    if (!isEmptyColor() && value.IsEqual(color, true))
        return;
    value = color;
    showValue();
    emit colorChanged(value);
    emitChanged();
}

// Only changed(int) tells of the clearing; colorChanged is not sent, as the value stays the same.
void ColorWidget::setEmptyColor()
{
    if (isEmptyColor())
        return;
    shownColor.setAlpha(0);
    update();
    emitChanged();
}

void ColorWidget::setStyleOption(const sBorderDef& def)
{
    frame.borderColor = def.color;
    frame.sunken = def.sunken;
    frame.innerFrame = def.innerFrame;
    // A fully transparent border colour means no border: the width becomes 0 whatever def.width
    // says.
    frame.borderWidth = def.color.alpha() == 0 ? 0 : def.width;
    frame.cornerRadius = def.radius;
    update();
}

bool ColorWidget::GetColor(int, int, ColorExchange& color) const
{
    color = value;
    return true;
}

void ColorWidget::callColorDlg()
{
    // The hook gets a reference to the member that onColorSelected overwrites while the dialog is
    // still open, so it must take what it needs from it beforehand.
    myColorDialogFunc(value, this, QCoreApplication::translate("ColorDialog", "Select Color"));
}

void ColorWidget::onColorSelected(Nurvo::DataStorage::ColorExchange color)
{
    // The dialog sends this marker when it has no valid colour; it leaves the swatch as it was.
    static const ColorExchange transparent{QColor(Qt::transparent)};
    if (color.IsEqual(transparent, false))
        return;
    // An accepted dialog reports its colour even when nothing changed.
    value = color;
    showValue();
    emit colorSelected(value);
    emit colorChanged(value);
    emitChanged();
}

void ColorWidget::QColorDialogFunc(const ColorExchange& color, QWidget* parent, const QString& title)
{
    DefaultColorDialog dialog(asSrgb(color), parent, title);
    // The return value is not needed, since an accepted colour has already arrived through the
    // dialog's signal.
    dialog.exec();
}

bool ColorWidget::event(QEvent* event)
{
    // On a clearable swatch the right button means clearing, so the context menu request is
    // consumed and does not travel on to a parent.
    if (event->type() == QEvent::ContextMenu && clearable) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ColorWidget::paintEvent(QPaintEvent*)
{
    // The grey keeps the alpha, so an empty swatch stays empty when disabled.
    QColor fill = shownColor;
    if (!isEnabled()) {
        const int g = swatchGrey(fill.red(), fill.green(), fill.blue());
        fill = QColor(g, g, g, fill.alpha());
    }
    QPainter painter(this);
    drawSwatchFrame(painter, this, frame, fill, nullptr);
}

void ColorWidget::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton && clickMode != 0 && !isEmptyColor())
        emit colorSelected(value);
    QWidget::mousePressEvent(event);
}

void ColorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (isEnabled()) {
        if (event->button() == Qt::RightButton) {
            // Moving off the swatch before releasing the right button cancels the clearing.
            if (clearable && rect().contains(event->pos())) {
                shownColor.setAlpha(0);
                update();
                emitChanged();
            }
        } else if (event->button() == Qt::LeftButton && clickMode == 0) {
            // After the mouse handling has returned: the dialog runs its own loop.
            QTimer::singleShot(0, this, SLOT(callColorDlg()));
        }
    }
    QWidget::mouseReleaseEvent(event);
}

// In mode 1 the first press has already sent colorSelected. The base class is not called, as its
// default handler would run mousePressEvent and send it again.
void ColorWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton && clickMode == 1)
        QTimer::singleShot(0, this, SLOT(callColorDlg()));
}

void ColorWidget::enterEvent(QEvent* event)
{
    if (isEnabled())
        emit colorHoverEnter(value);
    QWidget::enterEvent(event);
}

void ColorWidget::leaveEvent(QEvent* event)
{
    if (isEnabled())
        emit colorHoverLeave();
    QWidget::leaveEvent(event);
}

void ColorWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (isEnabled() && event->mimeData()->hasFormat(QString::fromLatin1(DataStorage::DragAndDropColorExchange::MimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorWidget::dropEvent(QDropEvent* event)
{
    // dragEnterEvent checks only the format, so the data itself can still turn out unusable here
    // and is then refused.
    const ColorExchange* carried = isEnabled() ? DataStorage::cast_to_ColorExchange(event->mimeData()) : nullptr;
    if (!carried) {
        event->ignore();
        return;
    }
    setColor(*carried);
    event->acceptProposedAction();
}

} // namespace Nurvo::GUI
