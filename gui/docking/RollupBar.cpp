/*
 * Switches one contents widget between two homes: the bar's own layout when expanded, and a popup
 * window when collapsed. Clicks on the bar's button or on outer buttons reach setExpanded, which
 * moves the contents back inline, switches the buttons, refreshes icon and background and emits
 * expandChanged. While collapsed, pointer entry starts a timer that leads to showPopup, and
 * leaving both bar and popup starts another that leads to hidePopup. The area decides the layout
 * direction, the icons and the side on which the popup opens.
 */
#include "gui/docking/RollupBar.h"

#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QToolButton>

namespace Nurvo {
namespace GUI {

namespace {

// Shared by all bars: a bar that collapses itself skips the popup on the next pointer entry,
// which is the pointer still resting on the button that collapsed it.
int enterSkipCount = 0;

// What depends on the window edge. The button is the first item in the bar layout, so the
// direction keeps it at the outer edge with the contents on the inner side. The suffixes pick the
// icon for each state.
struct AreaLook
{
    QBoxLayout::Direction direction;
    QSizePolicy::Policy horizontal, vertical;
    const char* expandedSuffix;
    const char* collapsedSuffix;
};

AreaLook lookOf(int area)
{
    switch (area) {
    case Qt::RightToolBarArea:
        return {QBoxLayout::RightToLeft, QSizePolicy::Fixed, QSizePolicy::Expanding, "right", "left"};
    case Qt::TopToolBarArea:
        return {QBoxLayout::TopToBottom, QSizePolicy::Expanding, QSizePolicy::Fixed, "top", "bottom"};
    case Qt::BottomToolBarArea:
        return {QBoxLayout::BottomToTop, QSizePolicy::Expanding, QSizePolicy::Fixed, "bottom", "top"};
    case Qt::LeftToolBarArea:
    default:
        // Any other area is laid out as the left edge.
        return {QBoxLayout::LeftToRight, QSizePolicy::Fixed, QSizePolicy::Expanding, "left", "right"};
    }
}

// The icon points the way the next click moves the contents: a left bar uses png/expand_to_left
// while expanded and png/expand_to_right while collapsed.
void setExpandIcon(QToolButton* button, int area, bool expandedState)
{
    const AreaLook look = lookOf(area);
    const QByteArray prefix =
        QByteArray("png/expand_to_") + (expandedState ? look.expandedSuffix : look.collapsedSuffix);
    Style::setStyleIcon(button, prefix.constData(), Style::nurvoShapeNone, QSize(16, 16));
}

} // namespace

RollupBar::RollupBar(QWidget* parent, Qt::ToolBarArea initialArea, QWidget* initialContents)
    : QWidget(parent)
    , popup(new QWidget(this, Qt::Popup | Qt::FramelessWindowHint))
    , rollupBtn(new QToolButton(this))
{
    rollupBtn->setObjectName(QStringLiteral("rollupBtn"));
    rollupBtn->setCheckable(false);
    rollupBtn->setAutoRaise(true);
    rollupBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    rollupBtn->setIconSize(QSize(16, 16));
    rollupBtn->setProperty(Style::nurvoShapeProperty, QByteArray(Style::nurvoShapeNone));
    expandedBrush = collapsedBrush = rollupBtn->palette().brush(QPalette::Window);
    connect(rollupBtn, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);

    Style::StyleManager::SetIgnoreScaling(this, true, false);

    barLayout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    // Ties the bar's minimum and maximum size to its layout, so hiding the contents shrinks it to
    // the button.
    barLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    barLayout->addWidget(rollupBtn);
    popupLayout = new QBoxLayout(QBoxLayout::LeftToRight, popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popup->installEventFilter(this);

    if (initialArea != 0)
        setArea(initialArea);
    setContentsWidget(initialContents);

    showTimer.setSingleShot(true);
    showTimer.setInterval(250);
    connect(&showTimer, &QTimer::timeout, this, &RollupBar::showPopup);
    hideTimer.setSingleShot(true);
    hideTimer.setInterval(350);
    connect(&hideTimer, &QTimer::timeout, this, &RollupBar::hidePopup);
    updateButtonVisibility();
}

// The popup and the button are children, destroyed by the QWidget destructor after this class's
// members are gone, so the filter and connections are cut first. Outer buttons may die earlier, in
// which case their QPointers are null.
RollupBar::~RollupBar()
{
    showTimer.stop();
    hideTimer.stop();
    showTimer.disconnect();
    hideTimer.disconnect();
    rollupBtn->disconnect(this);
    if (outerExpanded)
        outerExpanded->disconnect(this);
    if (outerCollapsed)
        outerCollapsed->disconnect(this);
    popup->removeEventFilter(this);
}

void RollupBar::setArea(Qt::ToolBarArea newArea)
{
    if (newArea == area)
        return;
    area = newArea;
    const AreaLook look = lookOf(area);
    barLayout->setDirection(look.direction);
    setSizePolicy(look.horizontal, look.vertical);
    rollupBtn->setSizePolicy(look.horizontal, look.vertical);
    rebuildIcon();
}

// Takes over w and schedules the previous contents for deletion; null leaves the bar without
// contents. The old widget is removed from both layouts because it may sit inline or in the popup.
void RollupBar::setContentsWidget(QWidget* w)
{
    if (w == contents)
        return;
    if (contents) {
        if (expanded)
            contents->hide();
        barLayout->removeWidget(contents);
        popupLayout->removeWidget(contents);
        contents->deleteLater();
    }
    contents = w;
    if (contents) {
        contents->setParent(this);
        barLayout->addWidget(contents);
        contents->setVisible(expanded);
    }
}

// True when the two states have different buttons. If one of the two is destroyed its pointer
// becomes null and this still holds, so callers check each pointer before use.
bool RollupBar::twoOuterButtons() const
{
    return hasOuterControls && outerExpanded != outerCollapsed;
}

// Does not return early when the state is unchanged, so expandChanged is emitted on each call.
// Without contents only the flag, icon and background change. With outer controls, the bar's own
// button is hidden while expanded, and a pair of outer buttons is swapped.
void RollupBar::setExpanded(bool e)
{
    if (contents) {
        if (e) {
            // The contents stay in the popup after it was shown, even once it is hidden, so they
            // must be fetched back before being shown inline.
            if (contents->parentWidget() == popup) {
                popupLayout->removeWidget(contents);
                contents->setParent(this);
                barLayout->addWidget(contents);
            }
            if (rollupEnabled && hasOuterControls) {
                rollupBtn->hide();
                if (twoOuterButtons()) {
                    if (outerExpanded)
                        outerExpanded->show();
                    if (outerCollapsed)
                        outerCollapsed->hide();
                }
            }
            contents->show();
        } else {
            contents->hide();
            if (rollupEnabled && hasOuterControls) {
                rollupBtn->show();
                if (twoOuterButtons()) {
                    if (outerExpanded)
                        outerExpanded->hide();
                    if (outerCollapsed)
                        outerCollapsed->show();
                }
            } else if (!hasOuterControls) {
                enterSkipCount = 1;
            }
        }
        if (popup->isVisible())
            popup->hide();
    }
    expanded = e;
    rebuildIcon();
    rebuildBack();
    emit expandChanged(e);
}

// Shared by the bar's own button and the outer ones; each toggles from the stored state, whichever
// was clicked.
void RollupBar::my_rollupBtn_clicked()
{
    setExpanded(!expanded);
}

void RollupBar::setBackgroundBrushes(const QBrush& e, const QBrush& c)
{
    expandedBrush = e;
    collapsedBrush = c;
    rebuildBack();
}

void RollupBar::updateButtonVisibility()
{
    rollupBtn->setVisible(rollupEnabled && (!hasOuterControls || !expanded));
}

// Disabling hides the buttons, so a collapsed bar is expanded at the end; otherwise the user would
// have no button to open it with. That setExpanded call leaves the buttons alone because
// rollupEnabled is already false.
void RollupBar::setEnableRollup(bool enable)
{
    rollupEnabled = enable;
    if (hasOuterControls) {
        rollupBtn->setVisible(!expanded && enable);
        if (twoOuterButtons()) {
            if (outerExpanded)
                outerExpanded->setVisible(expanded && enable);
            if (outerCollapsed)
                outerCollapsed->setVisible(!expanded && enable);
        } else if (outerExpanded) {
            outerExpanded->setVisible(enable);
        }
    } else {
        rollupBtn->setVisible(enable);
    }
    if (!enable && !expanded)
        setExpanded(true);
}

void RollupBar::setOuterControl(QToolButton* a, QToolButton* b)
{
    if (outerExpanded)
        outerExpanded->disconnect(this);
    if (outerCollapsed)
        outerCollapsed->disconnect(this);
    // A single button, in either position, fills both pointers and serves both states; two nulls
    // return control to the bar's own button.
    outerExpanded = a ? a : b;
    outerCollapsed = b ? b : outerExpanded.data();
    hasOuterControls = a || b;
    for (QToolButton* button : {outerExpanded.data(), outerCollapsed.data()}) {
        if (!button)
            continue;
        // With a single button the loop meets it twice. Without this disconnect it would be
        // connected twice, and one click would expand and collapse again.
        button->disconnect(this);
        connect(button, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
        Style::setNurvoShape(button, Style::nurvoShapeNone);
    }
    rebuildIcon();
}

void RollupBar::rebuildIcon()
{
    setExpandIcon(rollupBtn, area, expanded);
    if (!hasOuterControls)
        return;
    // Each button of a pair keeps the icon of its own state; a single shared button follows the
    // current state.
    if (twoOuterButtons()) {
        if (outerExpanded)
            setExpandIcon(outerExpanded, area, true);
        if (outerCollapsed)
            setExpandIcon(outerCollapsed, area, false);
    } else if (outerExpanded) {
        setExpandIcon(outerExpanded, area, expanded);
    }
}

void RollupBar::rebuildBack()
{
    QPalette p = rollupBtn->palette();
    p.setBrush(QPalette::All, QPalette::Window, expanded ? expandedBrush : collapsedBrush);
    rollupBtn->setPalette(p);
    rollupBtn->setAutoFillBackground(true);
}

// Entering a collapsed bar cancels a pending hide, and starts the show delay only in the active
// window.
void RollupBar::enterEvent(QEvent* event)
{
    if (!expanded) {
        hideTimer.stop();
        if (!popup->isVisible() && window()->isActiveWindow()) {
            if (enterSkipCount > 0)
                --enterSkipCount;
            else
                showTimer.start();
        }
    }
    QWidget::enterEvent(event);
}

// Starts the hide delay only when the pointer is outside both bar and popup, so crossing from one
// to the other keeps the popup open. If a menu opened from the contents is the active popup,
// nothing is hidden either.
void RollupBar::leaving()
{
    const QPoint cursor = QCursor::pos();
    const bool overBar = rect().contains(mapFromGlobal(cursor));
    const bool overPopup = popup->rect().contains(popup->mapFromGlobal(cursor));
    if (popup->isVisible() && QApplication::activePopupWidget() == popup && !overBar && !overPopup)
        hideTimer.start();
}

void RollupBar::leaveEvent(QEvent* event)
{
    if (!expanded) {
        showTimer.stop();
        leaving();
    }
    QWidget::leaveEvent(event);
}

bool RollupBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == popup) {
        switch (event->type()) {
        case QEvent::Enter:
            hideTimer.stop();
            break;
        case QEvent::Leave:
            if (!expanded)
                leaving();
            break;
        case QEvent::ContextMenu:
        // These go to the bar's parent, and the popup itself does not handle them, even if there
        // is no parent.
        case QEvent::StatusTip:
            if (parentWidget())
                QApplication::sendEvent(parentWidget(), event);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the contents into the popup before reading its size hint, which depends on them. The
// rectangle is in bar coordinates. For a left bar 16 wide and 400 high with a hint width of 200,
// the popup is 200x400 at x 16, beside the bar, or at x 0, over it, with outer controls. On the
// right the same sizes give x -200 or -184.
void RollupBar::showPopup()
{
    if (expanded || popup->isVisible() || !contents)
        return;
    barLayout->removeWidget(contents);
    contents->setParent(popup);
    popupLayout->addWidget(contents);
    contents->show();
    Style::ForceUpdateWidget(popup);
    const QSize hint = popup->sizeHint();
    const int w = width(), h = height(), hw = hint.width(), hh = hint.height();
    QRect r;
    switch (area) {
    case Qt::RightToolBarArea:
        r = hasOuterControls ? QRect(w - hw, 0, hw, h) : QRect(-hw, 0, hw, h);
        break;
    case Qt::TopToolBarArea:
        r = hasOuterControls ? QRect(0, 0, w, hh) : QRect(0, h, w, hh);
        break;
    case Qt::BottomToolBarArea:
        r = hasOuterControls ? QRect(0, h - hh, w, hh) : QRect(0, -hh, w, hh);
        break;
    case Qt::LeftToolBarArea:
    default:
        r = hasOuterControls ? QRect(0, 0, hw, h) : QRect(w, 0, hw, h);
        break;
    }
    popup->setFixedSize(r.size());
    popup->move(mapToGlobal(r.topLeft()));
    popup->show();
}

// Leaves the contents parented to the popup; setExpanded(true) moves them back.
void RollupBar::hidePopup()
{
    popup->hide();
}

} // namespace GUI
} // namespace Nurvo
