/*
 * Runs a tool button that paints its own colour swatch and opens a colour dialog through a
 * replaceable hook. Colour changes meet in SetButtonColor, which stores the colour, refreshes the
 * screen version used for painting and emits valueChanged. The selection state drives a timer
 * whose ticks move a dashed outline. The clicked connection has to stay in step with dialogMode.
 */
#include "gui/colour/colorButton.h"

#include "gui/colour/DefaultColorDialog.h"
#include "gui/colour/ScreenColors.h"
#include "style/themes/Skin.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

using Nurvo::DataStorage::ColorExchange;

colorButton::ColorDialogFunc colorButton::myColorDialogFunc = &colorButton::QColorDialogFunc;

namespace {

// 3 x 3 squares, white at the top left.
QPixmap makeCheckerboard()
{
    QImage image(6, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, (((x / 3) % 2) ^ ((y / 3) % 2)) ? 0xffccccccu : 0xffffffffu);
    return QPixmap::fromImage(image);
}

} // namespace

colorButton::colorButton(QWidget* parent)
    : QToolButton(parent),
      color(Nurvo::Style::Skin::getColor(Nurvo::Style::Skin::ColorButton1, QColor(192, 220, 192, 255))),
      checkerboard(makeCheckerboard()), animationTimer(this)
{
    displayColor = Nurvo::GUI::toScreenColor(this, QColor(color.rgb()));
    // Matches the initial dialogMode, DialogOnClick; setDialogMode relies on this connection being
    // there.
    connect(this, SIGNAL(clicked(bool)), this, SLOT(showDialog()));
    animationTimer.setInterval(100);
    animationTimer.setSingleShot(false);
    connect(&animationTimer, SIGNAL(timeout()), this, SLOT(updateAnimate()));
    dashPen.setDashPattern({3, 3});
}

void colorButton::setDialogMode(DialogMode mode)
{
    // Without this return, setting DialogOnClick twice would connect twice and one click would
    // open two dialogs.
    if (mode == dialogMode)
        return;
    if (mode == DialogOnClick)
        connect(this, SIGNAL(clicked(bool)), this, SLOT(showDialog()));
    else if (dialogMode == DialogOnClick)
        disconnect(this, SIGNAL(clicked(bool)), this, SLOT(showDialog()));
    dialogMode = mode;
}

// Setting the current colour again neither repaints nor emits. The new colour is stored before
// valueChanged goes out, so a slot that asks the button for its colour gets the new one. A partly
// transparent colour is painted opaque, since the display colour drops the alpha.
void colorButton::SetButtonColor(const QColor& c)
{
    if (c == color)
        return;
    color = c;
    // A transparent colour paints the checkerboard, so the old display colour may stay.
    if (c.alpha() != 0)
        displayColor = Nurvo::GUI::toScreenColor(this, QColor(c.rgb()));
    update();
    if (!signalsBlocked())
        emit valueChanged(int(color.rgba()));
}

void colorButton::setColor(int rgba)
{
    // The value is read as 0xAARRGGBB: 0x8010A0FF gives red 16, green 160, blue 255 and alpha 255.
    const unsigned v = unsigned(rgba);
    SetButtonColor(QColor(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), 255));
}

void colorButton::setSelected(bool on)
{
    if (on == selected)
        return;
    selected = on;
    if (on)
        animationTimer.start();
    else
        animationTimer.stop();
    update();
}

void colorButton::updateAnimate()
{
    // Six is the length of the dash pattern, 3 on and 3 off, so the wrap is seamless; at 100 ms a
    // step one cycle takes 0.6 s.
    animationPhase = (animationPhase + 1) % 6;
    update();
}

void colorButton::showDialog()
{
    if (!isEnabled())
        return;
    myColorDialogFunc(ColorExchange(color), this, QCoreApplication::translate("ColorDialog", "Select Color"));
}

// Fully transparent black counts as no choice and leaves the button alone. The comparison includes
// alpha, so opaque black still gets through.
void colorButton::onColorSelected(Nurvo::DataStorage::ColorExchange c)
{
    static const ColorExchange transparent{QColor(Qt::transparent)};
    if (c.IsEqual(transparent, false))
        return;
    SetButtonColor(c.GetQColor(Nurvo::SmartPtr<Nurvo::CMM::cProfile>()));
}

void colorButton::QColorDialogFunc(const ColorExchange& color, QWidget* parent, const QString& title)
{
    // The dialog lives on the stack and exec() blocks until it closes; its result code is not
    // used.
    Nurvo::GUI::DefaultColorDialog dialog(color.GetQColor(Nurvo::SmartPtr<Nurvo::CMM::cProfile>()), parent, title);
    dialog.exec();
}

void colorButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
}

void colorButton::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click does not press the button.
    if (!signalsBlocked())
        emit mouseDblClickEvent();
    // The signal goes out first, so the owner hears of the double click before a modal dialog
    // blocks.
    if (dialogMode == DialogOnDoubleClick)
        showDialog();
}

void colorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = contentsRect();
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();

    QBrush brush;
    if (!isEnabled())
        brush = palette().brush(QPalette::Window);
    else if (color.alpha() != 0)
        brush = QBrush(displayColor);
    else
        brush = QBrush(checkerboard);

    // The outlines nest because each stroke ends one pixel beyond its rectangle. For contents from
    // column 0 to 19, this one lies on columns 1 and 18, the outer one on 0 and 19, and the dashed
    // one on 2 and 17.
    const QRect swatch(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2));
    painter.setBrush(brush);
    painter.setPen(palette().color(QPalette::Active, QPalette::Mid));
    painter.drawRects(&swatch, 1);

    const QRect outer(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette().color(QPalette::Active, QPalette::Midlight));
    painter.drawRects(&outer, 1);

    if (animationTimer.isActive()) {
        const QRect ants(QPoint(x1 + 2, y1 + 3), QPoint(x2 - 3, y2 - 4));
        dashPen.setDashOffset(animationPhase);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // A solid white outline goes under the dashes, so the gaps show white and the marking can
        // be seen on dark colours too.
        painter.setPen(Qt::white);
        painter.drawRects(&ants, 1);
        painter.setPen(dashPen);
        painter.drawRects(&ants, 1);
    }
}
