/*
 * Fits widgets to the skin when they take on the style, undoes part of that when they leave it,
 * and drives the animation of busy progress bars. polish installs the style as event filter on
 * progress bars; eventFilter then keeps the shown ones in animatedBars_. The first bar listed
 * starts a single timer and the last one removed stops it. timerEvent derives animationStep_ from
 * the clock and repaints the bars that need it.
 */
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace Nurvo {
namespace Style {

namespace {

// Both the timer's interval and the length of one step, so timer and animationStep_ keep the same
// pace.
constexpr int animationPeriodMs = 40; // 25 steps a second

qint64 monotonicMilliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// Widgets drawn with a hover look: Qt sets State_MouseOver and repaints them on enter and leave
// only while they have WA_Hover. Tool buttons keep it after unpolish (Qt's own styles rely on it
// for auto-raise), so they are checked apart.
bool takesHover(const QWidget* widget)
{
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QGroupBox*>(widget)
        || qobject_cast<const QSplitterHandle*>(widget) || qobject_cast<const QTabBar*>(widget)
        || qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QSlider*>(widget)
        || qobject_cast<const QSizeGrip*>(widget) || qobject_cast<const QCheckBox*>(widget)
        || qobject_cast<const QRadioButton*>(widget) || widget->inherits("QDockSeparator")
        || widget->inherits("QDockWidgetSeparator");
}

// Only direct children count, and a widget without a parent is fine because qobject_cast accepts
// null.
bool isToolBarOrItsChild(const QWidget* widget)
{
    return qobject_cast<const QToolBar*>(widget) || qobject_cast<const QToolBar*>(widget->parent());
}

} // namespace

NurvoStyle::AnimationClock NurvoStyle::animationClock_ = &monotonicMilliseconds;

// Null restores the built-in clock. The start time is read only when the first bar appears, so
// change the clock while no bar is animated, or the two readings come from different clocks.
void NurvoStyle::setAnimationClock(AnimationClock clock)
{
    animationClock_ = clock ? clock : &monotonicMilliseconds;
}

void NurvoStyle::polish(QApplication* application)
{
    StyleManager::RescaleApplicationFont(application);
    QCommonStyle::polish(application);
}

void NurvoStyle::polish(QWidget* widget)
{
    QCommonStyle::polish(widget);
    const QString shape = widgetShape(widget);

    if (shape == QLatin1String(nurvoShapeTopBar)) {
        widget->setContentsMargins(0, 0, 0, 0);
        if (auto* frame = qobject_cast<QFrame*>(widget))
            frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        QPalette palette = widget->palette();
        // The widget's own window colour is the fallback. Every colour group gets the same pair,
        // so the bar looks alike when inactive or disabled.
        const QColor background = extendedPalette()->getColor(Skin::TopBarBackground, palette.color(QPalette::Window));
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            const auto colorGroup = QPalette::ColorGroup(group);
            palette.setBrush(colorGroup, QPalette::Window, QBrush(background));
            palette.setBrush(colorGroup, QPalette::WindowText, QBrush(Qt::white));
        }
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }

    // Skinned buttons take the pictures (and, with a shape, the natural size) of the new theme
    // and scale.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const QString prefix = button->property(nurvoIconProperty).toString();
        if (!prefix.isEmpty()) {
            // The prefix is the one standardIcon stored on the button. If the theme has no such
            // icon, the old one stays.
            const QIcon icon = iconByPrefix(prefix, QSize(-1, -1));
            if (!icon.isNull()) {
                button->setIcon(icon);
                if (!shape.isEmpty())
                    button->setIconSize(icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
            }
        }
    }

    if (takesHover(widget) || qobject_cast<QToolButton*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    if (qobject_cast<QMenuBar*>(widget) || isToolBarOrItsChild(widget))
        widget->setBackgroundRole(QPalette::Window);
    // Installing the filter again on a later polish does not double it, so each event still
    // arrives once.
    if (qobject_cast<QProgressBar*>(widget))
        widget->installEventFilter(this);

    StyleManager::RescaleWidget(widget, false);
}

void NurvoStyle::unpolish(QWidget* widget)
{
    // Mirrors polish, except that background roles go to Button whatever they were before.
    if (takesHover(widget))
        widget->setAttribute(Qt::WA_Hover, false);
    if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QToolBox*>(widget) || isToolBarOrItsChild(widget))
        widget->setBackgroundRole(QPalette::Button);
    if (qobject_cast<QProgressBar*>(widget))
        widget->removeEventFilter(this);
    QCommonStyle::unpolish(widget);
}

bool NurvoStyle::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (qobject_cast<QProgressBar*>(watched)) {
            animatedBars_.append(watched);
            // A bar whose style stops watching it may still be deleted while listed.
            connect(watched, &QObject::destroyed, this, &NurvoStyle::forgetAnimatedBar, Qt::UniqueConnection);
            if (animatedBars_.size() == 1) {
                // The steps count from the first bar shown; later bars join at the current step.
                animationClockStart_ = animationClock_();
                animationTimerId_ = startTimer(animationPeriodMs);
            }
        }
        break;
    case QEvent::Hide:
    case QEvent::Destroy:
        forgetAnimatedBar(watched);
        break;
    default:
        break;
    }
    return false;
}

// Also the slot for destroyed(), so a bar may arrive here twice or unlisted, and then nothing
// happens.
void NurvoStyle::forgetAnimatedBar(QObject* bar)
{
    // Compared as objects only: a bar being destroyed is no longer a QProgressBar.
    if (animatedBars_.isEmpty())
        return;
    animatedBars_.removeAll(bar);
    if (animatedBars_.isEmpty() && animationTimerId_ != 0) {
        killTimer(animationTimerId_);
        animationTimerId_ = 0;
    }
}

void NurvoStyle::timerEvent(QTimerEvent* event)
{
    if (animationTimerId_ != 0 && event->timerId() == animationTimerId_) {
        // The step follows the clock, not the number of ticks, so it jumps after a pause.
        animationStep_ = int((animationClock_() - animationClockStart_) / animationPeriodMs);
        for (QObject* object : qAsConst(animatedBars_)) {
            // The cast holds because eventFilter lists only progress bars and destroyed ones are
            // removed.
            auto* bar = static_cast<QProgressBar*>(object);
            // A range of 0 to 0 marks a busy bar; others stay listed but are not repainted.
            if (bar->minimum() == 0 && bar->maximum() == 0)
                bar->update();
        }
    }
    event->ignore();
}

} // namespace Style
} // namespace Nurvo
