#pragma once

#include "datastorage/color/ColorExchange.h"
#include "gui/colour/IColorExchanger.h"
#include "gui/colour/SwatchFrame.h"

#include <QWidget>

namespace Nurvo::GUI {

// A framed swatch holding one colour value, painted in the profile of the screen that shows
// it. Depending on `clickMode` a click opens the colour dialog or a press reports the colour;
// a right click empties a clearable swatch (the value survives, only the shown alpha becomes
// 0); colours dragged in the application can be dropped on it.
class ColorWidget : public QWidget, public IColorExchanger
{
    Q_OBJECT
    Q_INTERFACES(Nurvo::GUI::IColorExchanger)

public:
    struct sBorderDef
    {
        QColor color;
        int width;
        int radius;
        bool sunken;
        bool innerFrame;
    };
    using ColorDialogFunc = void (*)(const DataStorage::ColorExchange& color, QWidget* parent, const QString& title);

    explicit ColorWidget(QWidget* parent = nullptr);

    void setEmptyColor();
    void setStyleOption(const sBorderDef& def);
    // Copies the value for any point, also of an empty swatch.
    bool GetColor(int x, int y, DataStorage::ColorExchange& color) const override;
    // The painted colour, in the screen's profile; alpha 0 while the swatch is empty.
    QColor shownColorValue() const { return shownColor; }
    bool isEmptyColor() const { return shownColor.alpha() == 0; }
    const SwatchFrameStyle& frameStyle() const { return frame; }

    // 0: a left click opens the dialog; 1: a left press reports the colour, a double click
    // opens the dialog; any other value: a press reports the colour, no dialog.
    int clickMode = 1;
    // Sent with changed(int); below 0 the signal is not sent.
    int changeId = -1;
    bool clearable = true;

    // The hook through which every swatch opens its colour dialog (tests put their own here).
    static ColorDialogFunc myColorDialogFunc;
    static void QColorDialogFunc(const DataStorage::ColorExchange& color, QWidget* parent, const QString& title);

signals:
    void colorSelected(Nurvo::DataStorage::ColorExchange color);
    void colorChanged(Nurvo::DataStorage::ColorExchange color);
    void colorHoverEnter(Nurvo::DataStorage::ColorExchange color);
    void colorHoverLeave();
    void changed(int id);

public slots:
    void setColor(Nurvo::DataStorage::ColorExchange color);

private slots:
    void callColorDlg();
    void onColorSelected(Nurvo::DataStorage::ColorExchange color);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void emitChanged();
    void showValue();

    QColor shownColor{0, 0, 0, 0};
    DataStorage::ColorExchange value;
    SwatchFrameStyle frame;
};

} // namespace Nurvo::GUI
