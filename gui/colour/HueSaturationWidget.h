#pragma once

#include <QImage>
#include <QWidget>

namespace Nurvo {
namespace GUI {

// The tint wheel of the Black and White panel: the angle of the marker picks the hue, its
// distance from the centre the saturation. Programmatic changes emit `changed()` at once, a drag
// once at its end.
class HueSaturationWidget : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        float hue = 0.0f;        // fraction of a full turn, clockwise on screen from the right
        float saturation = 0.0f; // 0 .. 1
    };

    explicit HueSaturationWidget(QWidget* parent);

    void getParams(Params& params) const;
    void setParams(const Params& params);

    void newValByPos(const QPoint& pos);

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    Params params;
    bool changePending = false;
    bool dragging = false;
    QImage wheelImage;

private:
    void store(const Params& params);
};

} // namespace GUI
} // namespace Nurvo
