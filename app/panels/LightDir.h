#pragma once

#include <QFrame>
#include <QPointF>

// The light-direction pad: a shaded sphere with a cross the user drags. The value is a point
// of the closed unit disc, x to the right and y downward; (0, 0) is light from the viewer.
class LightDir : public QFrame
{
    Q_OBJECT

public:
    explicit LightDir(QWidget* parent = nullptr);

    QPointF value() const { return val; }

public slots:
    void setValue(QPointF val);

signals:
    // The user released the mouse: the final value.
    void valueChanged(QPointF val);
    // The value changed while dragging or through setValue.
    void focusShifted(QPointF val);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Geometry
    {
        int half;
        int arm;
        double radius;
    };
    Geometry geometry() const;
    void track(const QPoint& pos);
    // Stores `v`, repaints and sends focusShifted when it differs from the current value.
    void store(QPointF v);

    QPointF val{0.0, 0.0};
};
