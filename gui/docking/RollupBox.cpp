/*
 * Shows a titled header above one content widget and folds the box by changing its fixed height.
 * Header clicks and the expand button both lead to setExpanded, which sets the height directly or
 * lets the animation do so step by step. Resizing the box resizes contentFrame, and the event
 * filter then fits the content into it. In the other direction, a resize of the content makes the
 * filter set the box height again.
 */
#include "gui/docking/RollupBox.h"

#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Nurvo {
namespace GUI {

cAnimationHelper::cAnimationHelper(QObject* parent)
    : QVariantAnimation(parent)
{
}

// Receives each interpolated height and pins the parent box to it. With a parent that is not a
// RollupBox only the base class handling remains.
void cAnimationHelper::updateCurrentValue(const QVariant& value)
{
    if (auto* box = qobject_cast<RollupBox*>(parent()))
        box->setFixedHeight(value.toInt());
    QVariantAnimation::updateCurrentValue(value);
}

RollupBox::RollupBox(QWidget* parent)
    : QWidget(parent)
    , animation(new cAnimationHelper(this))
    , title(new QLabel(this))
    , expandButton(new QToolButton(this))
    , menuButton(new QToolButton(this))
    , header(new RollupHeaderWidget(this))
    , contentFrame(new QWidget(this))
{
    animation->setEasingCurve(QEasingCurve::InQuint);
    Style::StyleManager::SetIgnoreScaling(this, true, false);
    QFont font = title->font();
    font.setWeight(75);
    title->setFont(font);

    menuButton->setFocusPolicy(Qt::NoFocus);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->hide();
    Style::setStyleIcon(menuButton, "Docking/menu_c", Style::nurvoShapeNone, QSize());
    expandButton->setFocusPolicy(Qt::NoFocus);
    expandButton->setCheckable(true);
    expandButton->setChecked(expanded);
    Style::setStyleIcon(expandButton, "Docking/expander", Style::nurvoShapeNone, QSize());

    contentFrame->setContentsMargins(5, 3, 5, 3);
    contentFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    contentFrame->setFocusPolicy(Qt::NoFocus);

    header->setObjectName(QStringLiteral("__RollupHeader__"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(10, 0, 10, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(title);
    headerLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred));
    headerLayout->addWidget(menuButton);
    headerLayout->addWidget(expandButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(contentFrame);
    setFixedHeight(ruleHeight());

    connect(expandButton, &QToolButton::toggled, this, &RollupBox::OnExpandToggled);
    header->installEventFilter(this);
    contentFrame->installEventFilter(this);
    // Filtering the application too puts this filter ahead of any other of the watched objects.
    qApp->installEventFilter(this);
    // Cleared only once the box's own children exist; from here on childEvent treats a widget
    // added to the box as new content.
    updating = false;
}

QString RollupBox::text() const
{
    return title->text();
}

void RollupBox::setText(const QString& text)
{
    title->setText(text);
}

int RollupBox::collapsedHeight() const
{
    return header->minimumHeight();
}

// Adds the header's minimum height, the frame's top and bottom margins and the content's minimum
// height: 20 + 3 + 3 + 100 gives 126. Without content it equals the collapsed height.
int RollupBox::expandedHeight() const
{
    int height = collapsedHeight();
    if (content) {
        const QMargins m = contentFrame->contentsMargins();
        height += m.top() + m.bottom() + content->minimumHeight();
    }
    return height;
}

// Calling it with the current state applies the settled height again without animation and still
// emits expandChanged. The signal carries the animate value actually used, which may differ from
// the argument.
void RollupBox::setExpanded(bool expand, bool animate)
{
    if (expand == expanded)
        animate = false;
    expanded = expand;
    {
        // Keeps the button from emitting toggled for a change made in code.
        QSignalBlocker block(expandButton);
        expandButton->setChecked(expand);
    }
    // The navigator redraws its whole image on every resize: never animate around it.
    QWidget* navigator = findChild<QWidget*>(QStringLiteral("mainNavigator"));
    // The search includes nested children. The navigator is hidden before the box shrinks and
    // shown again only after it has grown, so it does not follow the size change while visible.
    if (navigator) {
        animate = false;
        if (!expand)
            navigator->hide();
    }
    // A running animation would go on overwriting a height set directly below.
    animation->stop();
    const int start = expand ? collapsedHeight() : expandedHeight();
    const int end = expand ? expandedHeight() : collapsedHeight();
    if (animate) {
        animation->setStartValue(start);
        animation->setEndValue(end);
        animation->start();
    } else {
        setFixedHeight(end);
    }
    if (navigator && expand)
        navigator->show();
    emit expandChanged(expand, animate);
}

// Replaces the content; null empties the box. With deleteOld false the old widget is left hidden
// and without a parent, for the caller to manage. Its filter is removed first, so its later
// resizes no longer affect the box.
void RollupBox::setContent(QWidget* widget, bool deleteOld)
{
    updating = true;
    if (content) {
        QWidget* old = content;
        old->removeEventFilter(this);
        old->hide();
        old->setParent(nullptr);
        if (deleteOld)
            old->deleteLater();
    }
    content = widget;
    if (widget) {
        widget->setParent(contentFrame);
        widget->show();
        widget->installEventFilter(this);
    }
    if (expanded) {
        // If the new content needs the same height as the old, setting it again causes no resize,
        // so the filter would never place the widget; it is placed here instead. Otherwise the
        // resize does it.
        if (minimumHeight() == expandedHeight() && maximumHeight() == expandedHeight()) {
            if (content)
                content->setGeometry(contentFrame->contentsRect());
        } else {
            setFixedHeight(expandedHeight());
        }
    }
    updating = false;
}

// expandClicked comes before the change, so its listeners still see the old state. It marks a
// user's action, unlike expandChanged.
void RollupBox::OnExpandToggled(bool value)
{
    if (value == expanded)
        return;
    emit expandClicked(value);
    setExpanded(value, animateOnClick);
}

bool RollupBox::event(QEvent* event)
{
    // A new style can change the measurements behind the height, so it is set again.
    if (event->type() == QEvent::StyleChange) {
        Style::ForceUpdateWidget(contentFrame);
        setFixedHeight(ruleHeight());
        if (content)
            content->update();
    }
    return QWidget::event(event);
}

// Placing the content during an animation step resizes it, which brings its own Resize event here;
// setting the height then would disturb the animation, hence the check of its state.
bool RollupBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && header->isEnabled()) {
            const bool next = !expanded;
            emit expandClicked(next);
            setExpanded(next, animateOnClick);
            // Ends delivery of the press. The filter sits on both the application and the header,
            // so without this one click would reach it twice and toggle back.
            return true;
        }
    } else if (watched == contentFrame && event->type() == QEvent::Resize) {
        // contentFrame has no layout of its own, so the content is fitted inside its margins by
        // hand.
        if (content)
            content->setGeometry(contentFrame->contentsRect());
        return true;
    } else if (content && watched == content && event->type() == QEvent::Resize) {
        // While the animation runs it owns the height.
        if (animation->state() != QAbstractAnimation::Running)
            setFixedHeight(ruleHeight());
    }
    return QWidget::eventFilter(watched, event);
}

// A widget created with the box as its parent becomes the content, and the previous content is
// deleted. The updating flag keeps this from running while the content is being replaced.
void RollupBox::childEvent(QChildEvent* event)
{
    if (event->added() && !updating && event->child()->isWidgetType()) {
        setContent(static_cast<QWidget*>(event->child()), true);
        event->accept();
        return;
    }
    QWidget::childEvent(event);
}

} // namespace GUI
} // namespace Nurvo
