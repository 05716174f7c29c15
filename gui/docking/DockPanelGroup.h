#pragma once

#include "gui/docking/BaseDock.h"
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroupLayout.h"

#include <QPointer>
#include <QVariantAnimation>

namespace Nurvo {
namespace GUI {

// A group of panels shown as tabs; a dock for floating docks of panels.
class DockPanelGroup : public BaseDock
{
    Q_OBJECT

public:
    explicit DockPanelGroup(QWidget* parent);

    DockPanelGroupLayout* groupLayout() const;
    void addPanel(DockPanel* panel);
    bool isExclusive() const;
    void hideAllTabs();
    QColor blinkColor() const { return blink; }
    // Blinks the tab strip from `from` to `to` over `ms` milliseconds.
    void startBlink(const QColor& from, const QColor& to, int ms);

signals:
    void currentChanged(int index);
    void scrollGroup();
    void forcePushing();

public slots:
    void On_BlickColorFinished();

private slots:
    void On_BlickColorChanged(QColor value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor blink;
    QPointer<QVariantAnimation> blinkAnimation;
};

} // namespace GUI
} // namespace Nurvo
