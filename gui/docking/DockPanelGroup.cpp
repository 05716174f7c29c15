/*
 * A tabbed dock that leaves the tabs to its layout and adds a blinking colour behind the tab
 * strip. Panels enter through addPanel, but get a tab only when they are made visible. The blink
 * runs as an animation whose values are stored in `blink` and painted by paintEvent; an invalid
 * colour means that nothing blinks.
 */
#include "gui/docking/DockPanelGroup.h"

#include "gui/docking/TabBar.h"

#include <QPainter>

namespace Nurvo {
namespace GUI {

DockPanelGroup::DockPanelGroup(QWidget* parent)
    : BaseDock(parent, DockTypePanel)
{
    // Constructing a layout with a widget as parent installs it on that widget. groupLayout()
    // relies on this with a static cast, so no other kind of layout may be set on the group.
    auto* layout = new DockPanelGroupLayout(this);
    connect(layout, &DockPanelGroupLayout::currentChanged, this, &DockPanelGroup::currentChanged);
}

DockPanelGroupLayout* DockPanelGroup::groupLayout() const
{
    return static_cast<DockPanelGroupLayout*>(layout());
}

void DockPanelGroup::addPanel(DockPanel* panel)
{
    panel->panelGroup = this;
    groupLayout()->addPanel(panel);
}

// Looks at all panels of the group, hidden ones included. The cast holds because the layout stores
// nothing but DockPanelItem objects.
bool DockPanelGroup::isExclusive() const
{
    for (int i = 0; i < groupLayout()->count(); ++i)
        if (static_cast<DockPanelItem*>(groupLayout()->itemAt(i))->panel->exclusive)
            return true;
    return false;
}

void DockPanelGroup::hideAllTabs()
{
    groupLayout()->hideAllTabs();
}

// A blink still running is ended first, so two animations never write `blink` in turn.
void DockPanelGroup::startBlink(const QColor& from, const QColor& to, int ms)
{
    On_BlickColorFinished();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { On_BlickColorChanged(v.value<QColor>()); });
    connect(animation, &QVariantAnimation::finished, this, &DockPanelGroup::On_BlickColorFinished);
    blinkAnimation = animation;
    animation->start();
}

void DockPanelGroup::On_BlickColorChanged(QColor value)
{
    if (!isVisible())
        return;
    blink = value;
    // The corners are inclusive: for a group 200 wide and a tab bar 24 high this is (1,1) to
    // (198,22), which leaves a one-pixel edge free on each side. It must match the rectangle in
    // paintEvent.
    if (auto* l = qobject_cast<DockPanelGroupLayout*>(layout()))
        update(QRect(QPoint(1, 1), QPoint(width() - 2, l->tabBar()->sizeHint().height() - 2)));
    else
        update();
}

// Serves both as the animation's finished slot and as a way to stop early; without a blink it
// returns at once.
void DockPanelGroup::On_BlickColorFinished()
{
    if (!blinkAnimation)
        return;
    // Has to be determined before blinkAnimation is cleared.
    const bool fromAnimation = sender() == blinkAnimation;
    // An animation stopped early still exists until the event loop deletes it. Cutting its
    // connections keeps it from setting `blink` again, and deleteLater is needed because this may
    // run inside its own finished signal.
    blinkAnimation->disconnect(this);
    blinkAnimation->deleteLater();
    blinkAnimation = nullptr;
    blink = QColor();
    if (!fromAnimation)
        update();
}

void DockPanelGroup::paintEvent(QPaintEvent*)
{
    if (!blink.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(1, 1), QPoint(width() - 2, groupLayout()->tabBar()->sizeHint().height() - 2)), blink);
}

} // namespace GUI
} // namespace Nurvo
