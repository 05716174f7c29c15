#pragma once

#include <QColor>
#include <QWidget>

// The current colour of colour mode: persists across runs, can be dragged onto the swatches
// and accepts dropped colours. Neither a drop nor setCurColor signals anything.
class ViewColor : public QWidget
{
    Q_OBJECT

public:
    explicit ViewColor(QWidget* parent);
    ~ViewColor() override;

    QColor curColor() const { return color; }

public slots:
    void setCurColor(QColor newColor);
    void setText(QString);

signals:
    void clicked();
    void MouseDblClicked(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QColor color{192, 220, 192};
};
