#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidgetItem>

class QAction;
class QMenu;

namespace Nurvo {
namespace GUI {

class DockPanel;
class DockPanelGroup;

// The layout item of a panel: its widget is the panel's content.
class DockPanelItem : public QWidgetItem
{
public:
    DockPanelItem(DockPanel* panel, QWidget* content) : QWidgetItem(content), panel(panel) {}
    DockPanel* const panel;
};

// One panel of a group, shown as a tab; its toggle action's text is the tab text.
class DockPanel : public QObject
{
    Q_OBJECT

public:
    DockPanel(const QString& title, QWidget* content, QObject* parent = nullptr);

    QWidget* content() const { return contentWidget; }
    DockPanelGroup* group() const { return panelGroup; }
    QAction* toggleAction() const { return action; }
    QMenu* menu() const { return panelMenu; }
    void setMenu(QMenu* menu) { panelMenu = menu; }
    QIcon icon() const { return panelIcon; }
    void setIcon(const QIcon& icon) { panelIcon = icon; }

    bool isShown() const { return shown; }
    bool pinned = false;
    bool closable = false; // its tab has a close button
    bool stays = false;    // survives hideAllTabs
    bool exclusive = false;

public slots:
    void setVisible(bool visible);

private:
    friend class DockPanelGroup;
    friend class DockPanelGroupLayout;
    QPointer<QWidget> contentWidget;
    QMenu* panelMenu = nullptr;
    QIcon panelIcon;
    DockPanelGroup* panelGroup = nullptr;
    QAction* action;
    bool shown = false;
};

} // namespace GUI
} // namespace Nurvo
