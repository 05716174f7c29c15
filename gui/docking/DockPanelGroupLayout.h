#pragma once

#include <QLayout>
#include <QList>

class QToolButton;

namespace Nurvo {
namespace GUI {

class DockPanel;
class DockPanelGroup;
class DockPanelItem;
class TabBar;

// Lays out a group: the tab bar on top (only with more than one tab), the current panel below.
class DockPanelGroupLayout : public QLayout
{
    Q_OBJECT

public:
    explicit DockPanelGroupLayout(DockPanelGroup* group);
    ~DockPanelGroupLayout() override;

    void addPanel(DockPanel* panel);
    void showTab(DockPanel* panel);
    void hideTab(DockPanel* panel);
    void hideAllTabs();

    int currentIndex() const { return current; }
    DockPanel* visiblePanel(int index) const;
    int visibleCount() const { return visible.size(); }
    TabBar* tabBar() const { return tabs; }
    QToolButton* menuButton() const { return menuBtn; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

signals:
    void currentChanged(int index);

private slots:
    void currentTabChanged(int visibleIndex);
    void tabMoved(int from, int to);
    void onCloseTab(int visibleIndex);
    void buttonCloseClick();
    void buttonMinimizeClick(bool checked);
    void buttonMenuClick();
    void buttonPinnedClick(bool checked);

private:
    DockPanelItem* itemOf(DockPanel* panel) const;
    void followTabCount();

    DockPanelGroup* group;
    QList<DockPanelItem*> items;   // every panel, in panel order
    QList<DockPanelItem*> visible; // those with tabs, same order
    TabBar* tabs;
    QToolButton* checkBtn;
    QToolButton* menuBtn;
    int current = -1;
};

} // namespace GUI
} // namespace Nurvo
