#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

namespace Nurvo::GUI {

// The hue range strip of the Hue/Saturation panel: four handle positions in 0 .. 1 (fractions of
// the width, wrapping at 1) mark a range on the hue circle: the fall-off from 0 to 1, the fully
// affected part from 1 to 2, the fall-off from 2 to 3, and the unaffected rest from 3 back to 0. A
// dragged handle pushes the handles ahead of it so that neighbours stay 0.01 apart; a dragged range
// moves its handles together. `valueChanged` reports every move, `defferedValueChanged` at most
// once per 32 ms while dragging and once at release.
class HueSaturationSlider : public QWidget
{
    Q_OBJECT

public:
    explicit HueSaturationSlider(QWidget* parent = nullptr);

    // Repaints when any of the four differs; emits nothing.
    void setPositions(const std::array<float, 4>& positions);
    const std::array<float, 4>& positions() const { return m_positions; }
    // Off: only the background is painted and the mouse is ignored.
    void turnOn();
    void turnOff();
    bool isOn() const { return m_on; }

    // The repeat timer while a drag lasts, else -1; the size of the handle pixmaps.
    int repeatTimer() const { return m_timer; }
    QSize handleSize() const { return m_middle.size(); }

signals:
    void valueChanged();
    void defferedValueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The three handle pictures for a strip `height` pixels high: left end, middle, right end.
    void MakeHandles(int height);
    // Moves handle index by delta and pushes the next ones in that direction, at most 5 - depth
    // handles in all.
    void ShiftPoint(int index, float delta, int depth);
    float fractionAt(int x) const;

    std::array<float, 4> m_positions{{0.2f, 0.3f, 0.5f, 0.7f}};
    float m_last = 0;
    int m_handle = -1;
    int m_range = -1;
    QPixmap m_left;
    QPixmap m_middle;
    QPixmap m_right;
    bool m_on = true;
    int m_timer = -1;
    int m_pending = 0;
};

} // namespace Nurvo::GUI
