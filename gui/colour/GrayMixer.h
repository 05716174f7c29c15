#pragma once

#include <QWidget>

namespace Nurvo {
namespace GUI {

// The grey mixer of the Black and White panel: a hexagon with six coloured petals whose lengths
// set how much reds, greens, blues, cyans, magentas and yellows contribute to the grey result.
// A press on the inner hexagon resets all six; dragging changes the petal under the pointer
// while it stays in its sector. Programmatic changes emit `changed()` at once, a drag once at
// its end.
class GrayMixer : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        float red = 0.5f;
        float green = 0.5f;
        float blue = 0.5f;
        float cyan = 0.5f;
        float magenta = 0.5f;
        float yellow = 0.5f;
    };
    enum Component { Red, Green, Blue, Cyan, Magenta, Yellow };

    static constexpr float MinValue = -2.0f;
    static constexpr float MaxValue = 3.0f;

    explicit GrayMixer(QWidget* parent);

    void getParams(Params& params) const;
    void setParams(const Params& params);

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    Params params;
    int activeComponent = -1;
    bool changePending = false;
    bool dragging = false;

private:
    float& value(int component);
    // The component whose sector holds `pos` and the value that position means for it.
    void valueAt(const QPoint& pos, int& component, float& value) const;
    QPoint centre() const;
};

} // namespace GUI
} // namespace Nurvo
