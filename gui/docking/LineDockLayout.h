#pragma once

#include "gui/docking/BaseDock.h"

#include <QLayout>
#include <QList>

class QScrollBar;

namespace Nurvo {
namespace GUI {

// The layout of a dock line: its items stacked along the line (top to bottom for a vertical
// area set, else left to right), scrolled by a vertical scroll bar.
class LineDockLayout : public QLayout
{
    Q_OBJECT

public:
    explicit LineDockLayout(QWidget* parent);
    ~LineDockLayout() override;

    void setAreas(fDockArea areas) { dockAreas = areas; }
    fDockArea areas() const { return dockAreas; }
    QScrollBar* scrollBar() const { return bar; }
    int scrollOffset() const { return offset; }
    bool scrollToFlag(int index) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;

signals:
    void FloatingDockAdjustSize();
    void scrollToWidget(const QWidget* widget);

public slots:
    void onValueChanged(int value);
    void onChildGroupTabChanged(int);
    void onScrollToWidget(const QWidget* widget);
    void onShowScrollBar();
    void onScrollGroup();
    void onForcePushing();

private:
    struct Item
    {
        QLayoutItem* item;
        bool scrollTo = false;
    };
    QSize total(QSize (QLayoutItem::*size)() const) const;

    QList<Item> items;
    fDockArea dockAreas = DockAreaNone;
    QScrollBar* bar;
    int offset = 0;
};

} // namespace GUI
} // namespace Nurvo
