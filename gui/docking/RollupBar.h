#pragma once

#include <QBrush>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QBoxLayout;
class QToolButton;

namespace Nurvo {
namespace GUI {

// A bar at one edge of a window holding one contents widget. Expanded it shows the contents
// inline; collapsed it shrinks to its roll-up button, and hovering shows the contents as a
// popup beside the bar (or over it, when the owner supplies outer buttons).
class RollupBar : public QWidget
{
    Q_OBJECT

public:
    RollupBar(QWidget* parent, Qt::ToolBarArea area, QWidget* contents);
    ~RollupBar() override;

    void setArea(Qt::ToolBarArea area);
    void setContentsWidget(QWidget* contents);
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded; }
    void setBackgroundBrushes(const QBrush& expanded, const QBrush& collapsed);
    void setEnableRollup(bool enable);
    void setOuterControl(QToolButton* expandedButton, QToolButton* collapsedButton);

    QWidget* popupFrame() const { return popup; }

public slots:
    void showPopup();
    void hidePopup();

private slots:
    void my_rollupBtn_clicked();

signals:
    void expandChanged(bool expanded);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildIcon();
    void rebuildBack();
    void updateButtonVisibility();
    void leaving();
    bool twoOuterButtons() const;

    int area = 0;
    QWidget* contents = nullptr;
    QWidget* popup;
    QToolButton* rollupBtn;
    bool expanded = true;
    bool rollupEnabled = true;
    QBrush expandedBrush;
    QBrush collapsedBrush;
    bool hasOuterControls = false;
    QPointer<QToolButton> outerExpanded;
    QPointer<QToolButton> outerCollapsed;
    QTimer showTimer;
    QTimer hideTimer;
    QBoxLayout* barLayout;
    QBoxLayout* popupLayout;
};

} // namespace GUI
} // namespace Nurvo
