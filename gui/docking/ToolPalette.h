#pragma once

#include "gui/docking/BaseDock.h"

#include <QLayout>
#include <QWidgetItem>

class QAction;
class QToolButton;

namespace Nurvo {
namespace GUI {

// A layout item holding one action and the tool button that shows it.
class ToolPaletteItem : public QWidgetItem
{
public:
    ToolPaletteItem(QAction* action, QWidget* button) : QWidgetItem(button), action(action) {}
    QAction* const action;
};

// Lays the palette's buttons out in rows; keeps the palette's icon size.
class ToolPaletteLayout : public QLayout
{
    Q_OBJECT

public:
    explicit ToolPaletteLayout(QWidget* parent);
    ~ToolPaletteLayout() override;

    QSize iconSize() const { return icons; }
    void setIconSize(const QSize& size) { icons = size; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> items;
    QSize icons{24, 24};
};

// A toolbar-like palette of tool buttons for its actions.
class ToolPalette : public QWidget
{
    Q_OBJECT

public:
    explicit ToolPalette(QWidget* parent);

    QWidget* widgetForAction(QAction* action) const;
    QSize iconSize() const;
    Qt::ToolButtonStyle toolButtonStyle() const { return buttonStyle; }

signals:
    void actionTriggered(QAction* action);
    void orientationChanged(Qt::Orientation orientation);
    void allowedAreasChanged(fDockArea areas);
    void iconSizeChanged(QSize size);
    void movableChanged(bool movable);
    void toolButtonStyleChanged(Qt::ToolButtonStyle style);

public slots:
    void setVisible(bool visible) override;
    void setIconSize(QSize size);
    void setToolButtonStyle(Qt::ToolButtonStyle style);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    ToolPaletteLayout* paletteLayout;
    Qt::ToolButtonStyle buttonStyle = Qt::ToolButtonIconOnly;
};

} // namespace GUI
} // namespace Nurvo
