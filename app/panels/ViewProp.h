#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// The user's 25 swatches (5 by 5), filled by dropping colours and cleared by a right click;
// loaded from the settings at construction and saved at destruction only.
class ViewProp : public QWidget
{
    Q_OBJECT

public:
    explicit ViewProp(QWidget* parent);
    ~ViewProp() override;

    const QList<QColor>& colors() const { return colorList; }

signals:
    void colorSelected(QColor selColor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int indexAt(const QPoint& pos) const;

    QList<QColor> colorList; // row by row; may hold more than columns * rows stored entries
    int columns = 5;
    int rows = 5;
};
