#pragma once

#include <QBrush>
#include <QColor>
#include <QSlider>
#include <QVector>

namespace Nurvo::GUI {

// The slider of the parameter controls: one position per pixel of travel (the range is kept
// at 0 .. working width - 1), a click puts the handle under the pointer, and the groove shows
// the owner's colours converted to the screen's profile. `finalizedValue` marks the end of a
// change: the release of a drag, or at once for a change made without the mouse.
class GeneralSlider : public QSlider
{
    Q_OBJECT
public:
    explicit GeneralSlider(QWidget* parent = nullptr);

    // The width less the handle length; measured on the width also when vertical.
    int WorkingWidth() const;
    void set2Colors(const QColor& a, const QColor& b);
    // None when count <= 0.
    void setColors(const QColor* list, int count);
    virtual void SetBackgroundBrush();
    // Converts the stored colours, in place, for the screen showing the slider.
    void ConvertColors();

    // The left button went down on the slider and has not been released.
    bool isPressed() const { return pressed; }

signals:
    void finalizedValue(int value);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void OnValueChanged(int value);

private:
    int styleHalfHandle() const;
    void setValueFromPosition(const QPoint& point);
    void colorsChanged();

    bool pressed = false;
    bool hover = false;
    QVector<QColor> colors;
    int halfHandle = 0;
    QBrush background;
};

} // namespace Nurvo::GUI
