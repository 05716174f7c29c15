#pragma once

#include "datastorage/color/ColorExchange.h"

#include <QColor>
#include <QPen>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

// The colour swatch of the panel forms: a tool button painted as a framed swatch of its colour
// that opens a colour dialog on click or double click, as its owner chooses, and marks itself
// as the selected one of a group with marching ants. It keeps and reports the sRGB colour;
// only the painted swatch is converted for the screen.
class colorButton : public QToolButton
{
    Q_OBJECT

public:
    // 0: a click opens the dialog; 1: a double click opens it, the click is the owner's; 2: no dialog.
    enum DialogMode { DialogOnClick = 0, DialogOnDoubleClick = 1, NoDialog = 2 };
    using ColorDialogFunc = void (*)(const Nurvo::DataStorage::ColorExchange& color, QWidget* parent,
                                     const QString& title);

    explicit colorButton(QWidget* parent = nullptr);

    void setDialogMode(DialogMode mode);
    DialogMode getDialogMode() const { return dialogMode; }
    void SetButtonColor(const QColor& c);
    QColor GetButtonColor() const { return color; }
    // The colour painted, in the screen's profile; a transparent colour leaves it as it was.
    QColor GetDisplayColor() const { return displayColor; }
    void setSelected(bool on);
    bool isSelected() const { return selected; }

    // The hook through which every button opens its colour dialog (tests put their own here).
    static ColorDialogFunc myColorDialogFunc;
    // The default hook: a modal DefaultColorDialog.
    static void QColorDialogFunc(const Nurvo::DataStorage::ColorExchange& color, QWidget* parent,
                                 const QString& title);

signals:
    void valueChanged(int rgba);
    void mouseDblClickEvent();

public slots:
    void showDialog();
    // The alpha byte of the argument is ignored: the colour becomes opaque.
    void setColor(int rgba);
    void updateAnimate();

private slots:
    void onColorSelected(Nurvo::DataStorage::ColorExchange c);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color;
    QColor displayColor;
    bool selected = false;
    DialogMode dialogMode = DialogOnClick;
    QPixmap checkerboard;
    int animationPhase = 0;
    QTimer animationTimer;
    QPen dashPen;
};
