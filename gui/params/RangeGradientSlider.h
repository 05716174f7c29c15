#pragma once

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QVector>
#include <QWidget>

#include <vector>

namespace Nurvo::GUI {

// A bar filled with a two-colour gradient and any number of triangular handles under it, each
// at a position 0..1. Without overlap handles keep ascending order; with overlap they move
// freely; in glue mode handles 2i and 2i+1 form a pair drawn as one handle until the user
// splits it with Control held, and a split pair joins when one half is pushed onto the other.
class RangeGradientSlider : public QWidget
{
    Q_OBJECT
public:
    explicit RangeGradientSlider(QWidget* parent = nullptr);

    // Positions are taken unchecked; colours reset to white fill and black outline.
    void setPointList(const std::vector<float>& positions);
    void setColors(int index, const QColor& fill, const QColor& outline);
    void setGlueMode(bool on);
    // Switching overlap off sorts the positions.
    void setCanOverlap(bool on);
    void setUsedDefferedValueChanged(bool on);
    float getPos(int index) const;
    int Points() const;
    // Moves handle `index` under the rules; `separate` lets it leave its glued partner.
    void updSlider(int index, float position, bool separate);
    void setBrushColors(const QColor& start, const QColor& end);

signals:
    void valueChanged(int slider, float pos);
    void defferedValueChanged();
    void valueCommit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Metrics
    {
        double scale;
        int q; // half handle width and bar inset
        int handleHeight;
        int barLength;
    };
    Metrics metrics() const;
    int partnerOf(int k) const;
    bool joinedPair(int k) const;
    int pixelOf(int k, int barLength) const;
    void dropImages(int k);
    void dragTo(int pointerX, bool separate);
    QPixmap renderHandle(int k, const Metrics& m, bool left, bool right, bool mark) const;

    bool glueMode = false;
    std::vector<float> positions;
    QVector<int> order;
    QVector<QColor> fillColors;
    QVector<QColor> outlineColors;
    QVector<QPixmap> images;
    int active = -1;
    int second = -1;
    float activeStart = 0.0f;
    float secondStart = 0.0f;
    int grabOffset = 0;
    bool firstMovePending = false;
    bool canOverlap = false;
    QBrush barBrush;
    QColor barStart;
    QColor barEnd;
    int cachedBarWidth = -1;
    bool deferredMode = false;
    int timerId = 0;
    int ticks = 0;
};

} // namespace Nurvo::GUI
