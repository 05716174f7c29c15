// The interface scale: the automatic value, the screen limit, the scale choices, changing the
// scale in place and rescaling widget trees from their remembered unscaled values.
#include "style/themes/StyleManager.h"

#include "services/app/NurvoApplication.h"
#include "style/skinned/NurvoStyle.h"
#include "style/themes/StyleManager_p.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QPixmapCache>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Nurvo {
namespace Style {

namespace {

// Process-wide, GUI thread only: the metrics a test put in place, and the automatic scale
// (negative until measured).
std::optional<ScreenMetrics> screenOverride;
double rememberedNativeScale = -1;

// Linux reports an ordinary desktop at 96 logical dots per inch (the design's 72), so 96
// gives the scale 1.
constexpr double kOrdinaryDpi = 96;

// Above 2 the steps are halves, up to 2 quarters; halves go away from zero.
double stepRound(double value)
{
    const double steps = value > 2 ? 2 : 4;
    return std::trunc(value * steps + 0.5) / steps;
}

bool ignoresScale(const QObject* object) { return object->property("IgnoreScale").toBool(); }

// `value` times `scale`, truncated toward zero as every rescaled quantity is.
int scaled(int value, double scale) { return int(value * scale); }

// One remembered quantity of a layout: the stored unscaled value when there is one, else the
// current value, stored first when the scale differs from 1 and `storeWhen` accepts it.
// Returns whether a value is to be set, in `*value`.
template <class Accept>
bool scaledQuantity(QObject* object, const char* property, int current, double scale, Accept storeWhen, int* value)
{
    const QVariant stored = object->property(property);
    if (stored.isValid()) {
        *value = scaled(stored.toInt(), scale);
        return true;
    }
    if (scale == 1.0 || !storeWhen(current))
        return false;
    object->setProperty(property, current);
    *value = scaled(current, scale);
    return true;
}

bool always(int) { return true; }
bool nonZero(int value) { return value != 0; }

// Row (or column) minimums of a grid, stored as "0,24,0". A grid whose count changed since
// they were stored keeps its minimums.
template <class Get, class Set>
void rescaleGridLines(QGridLayout* grid, const char* property, int count, double scale, Get get, Set set)
{
    const QVariant stored = grid->property(property);
    if (stored.isValid()) {
        const QStringList parts = stored.toString().split(QLatin1Char(','));
        if (parts.size() != count)
            return;
        for (int i = 0; i < count; ++i)
            set(i, scaled(parts.at(i).toInt(), scale));
        return;
    }
    if (scale == 1.0)
        return;
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        const int value = get(i);
        parts << QString::number(value);
        set(i, scaled(value, scale));
    }
    grid->setProperty(property, parts.join(QLatin1Char(',')));
}

QSize scaledSize(const QSize& size, double scale)
{
    return QSize(std::min(scaled(size.width(), scale), QWIDGETSIZE_MAX),
                 std::min(scaled(size.height(), scale), QWIDGETSIZE_MAX));
}

} // namespace

ScreenMetrics StyleManager::screenMetrics()
{
    if (screenOverride)
        return *screenOverride;
    ScreenMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.desktop = screen->virtualGeometry().size();
        metrics.logicalDpiX = screen->logicalDotsPerInchX();
    }
    return metrics;
}

void StyleManager::setScreenMetrics(const ScreenMetrics* metrics)
{
    screenOverride = metrics ? std::optional<ScreenMetrics>(*metrics) : std::nullopt;
    rememberedNativeScale = -1;
}

double StyleManager::ScreenLimit()
{
    const QSize desktop = screenMetrics().desktop;
    const double limit = std::min(desktop.width() / 900.0, desktop.height() / 500.0);
    return stepRound(std::clamp(limit, 1.0, 3.0));
}

double StyleManager::NativeScale()
{
    if (rememberedNativeScale < 0) {
        const double dpi = screenMetrics().logicalDpiX;
        rememberedNativeScale = dpi > 0 ? dpi / kOrdinaryDpi : 1.0;
    }
    const double limit = ScreenLimit();
    const double measured = rememberedNativeScale;
    // Remembered, so the automatic value never grows during a run.
    rememberedNativeScale = measured >= 1 ? std::min(limit, measured) : std::min(limit, 1.0);
    return stepRound(rememberedNativeScale);
}

double resolveScale(double requested)
{
    // A stored scale comes from a settings file: anything but a positive number is automatic.
    if (!(requested > 0) || !std::isfinite(requested))
        requested = StyleManager::NativeScale();
    return std::min(requested, StyleManager::ScreenLimit());
}

void StyleManager::applyScale(double scale)
{
    scale = resolveScale(scale);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    auto* style = qobject_cast<NurvoStyle*>(installedStyle());
    if (style) {
        QPixmapCache::clear();
        const QWidgetList widgets = QApplication::allWidgets();
        const auto polished = [](const QWidget* widget) {
            return widget->windowType() != Qt::Desktop && widget->testAttribute(Qt::WA_WState_Polished);
        };
        for (QWidget* widget : widgets)
            if (polished(widget) && widget->style() == style)
                style->unpolish(widget);
        style->unpolish(application);
        style->setUiScale(scale);
        style->polish(application);
        for (QWidget* widget : widgets) {
            if (!polished(widget))
                continue;
            if (widget->style() == style)
                style->polish(widget);
            else
                widget->setStyleSheet(widget->styleSheet());
        }
        for (QWidget* widget : widgets) {
            if (widget->windowType() == Qt::Desktop || widget->testAttribute(Qt::WA_SetStyle))
                continue;
            QEvent event(QEvent::StyleChange);
            QCoreApplication::sendEvent(widget, &event);
            widget->update();
        }
    }
    if (application) {
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (QWidget* widget : topLevels)
            RescaleWidget(widget, scale, true);
    }
    if (NurvoApplication* app = nurvoApplication())
        app->setStyleScale(scale);
}

void StyleManager::RescaleWidget(QWidget* widget, double scale, bool recursive)
{
    if (!widget)
        return;
    if (!ignoresScale(widget)) {
        const QLayout* layout = widget->layout();
        const QLayout::SizeConstraint constraint = layout ? layout->sizeConstraint() : QLayout::SetNoConstraint;
        // A layout that sets the minimum (or maximum) owns it.
        if (constraint != QLayout::SetMinimumSize && constraint != QLayout::SetMinAndMaxSize) {
            const QVariant stored = widget->property("MinSizeScaled");
            if (stored.isValid()) {
                widget->setMinimumSize(scaledSize(stored.toSize(), scale));
            } else if (scale != 1.0 && widget->minimumSize() != QSize(0, 0)) {
                widget->setProperty("MinSizeScaled", widget->minimumSize());
                widget->setMinimumSize(scaledSize(widget->minimumSize(), scale));
            }
        }
        if (constraint != QLayout::SetMaximumSize && constraint != QLayout::SetMinAndMaxSize) {
            const QVariant stored = widget->property("MaxSizeScaled");
            if (stored.isValid()) {
                widget->setMaximumSize(scaledSize(stored.toSize(), scale));
            } else if (scale != 1.0 && widget->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
                widget->setProperty("MaxSizeScaled", widget->maximumSize());
                widget->setMaximumSize(scaledSize(widget->maximumSize(), scale));
            }
        }
    }
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        if (child->isWidgetType()) {
            if (recursive)
                RescaleWidget(static_cast<QWidget*>(child), scale, true);
        } else if (auto* layout = qobject_cast<QLayout*>(child)) {
            RescaleLayout(layout, scale);
        }
    }
}

void StyleManager::RescaleWidget(QWidget* widget, bool recursive)
{
    if (qobject_cast<const NurvoStyle*>(installedStyle()))
        RescaleWidget(widget, StyleScale(), recursive);
}

void StyleManager::RescaleLayout(QLayout* layout, double scale)
{
    if (!layout)
        return;
    if (!ignoresScale(layout)) {
        const QVariant stored = layout->property("MarginsScaled");
        if (stored.isValid()) {
            const QRect m = stored.toRect();
            layout->setContentsMargins(scaled(m.x(), scale), scaled(m.y(), scale), scaled(m.width(), scale),
                                       scaled(m.height(), scale));
        } else if (scale != 1.0) {
            const QMargins m = layout->contentsMargins();
            if (!m.isNull()) {
                // Packed as x = left, y = top, width = right, height = bottom.
                layout->setProperty("MarginsScaled", QRect(m.left(), m.top(), m.right(), m.bottom()));
                layout->setContentsMargins(scaled(m.left(), scale), scaled(m.top(), scale), scaled(m.right(), scale),
                                           scaled(m.bottom(), scale));
            }
        }

        int value = 0;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            if (scaledQuantity(grid, "VSpacingScaled", grid->verticalSpacing(), scale, always, &value))
                grid->setVerticalSpacing(value);
            if (scaledQuantity(grid, "HSpacingScaled", grid->horizontalSpacing(), scale, always, &value))
                grid->setHorizontalSpacing(value);
            rescaleGridLines(
                grid, "MinRowScaled", grid->rowCount(), scale, [grid](int i) { return grid->rowMinimumHeight(i); },
                [grid](int i, int v) { grid->setRowMinimumHeight(i, v); });
            rescaleGridLines(
                grid, "MinColumnScaled", grid->columnCount(), scale,
                [grid](int i) { return grid->columnMinimumWidth(i); },
                [grid](int i, int v) { grid->setColumnMinimumWidth(i, v); });
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            if (scaledQuantity(form, "VSpacingScaled", form->verticalSpacing(), scale, always, &value))
                form->setVerticalSpacing(value);
            if (scaledQuantity(form, "HSpacingScaled", form->horizontalSpacing(), scale, always, &value))
                form->setHorizontalSpacing(value);
        } else if (scaledQuantity(layout, "SpacingScaled", layout->spacing(), scale, nonZero, &value)) {
            layout->setSpacing(value);
        }
    }
    const QObjectList children = layout->children();
    for (QObject* child : children)
        if (auto* sub = qobject_cast<QLayout*>(child))
            RescaleLayout(sub, scale);
}

void StyleManager::SetIgnoreScaling(QObject* object, bool ignore, bool recursive)
{
    if (!object)
        return;
    object->setProperty("IgnoreScale", ignore ? QVariant(true) : QVariant());
    if (!recursive)
        return;
    const QObjectList children = object->children();
    for (QObject* child : children)
        if (child->isWidgetType() || qobject_cast<QLayout*>(child))
            SetIgnoreScaling(child, ignore, true);
}

void StyleManager::RescaleApplicationFont(QApplication* application)
{
    if (!application)
        return;
    QVariant base = application->property("FontSizeScaled");
    if (!base.isValid()) {
        base = 12;
        application->setProperty("FontSizeScaled", base);
    }
    const int pixels = scaled(base.toInt(), StyleScale());
    // QFont refuses sizes below one pixel with a warning.
    if (pixels < 1)
        return;
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    QApplication::setFont(font);
}

void FillUIScaleCombo(QComboBox* box)
{
    if (!box)
        return;
    box->clear();
    box->setIconSize(QSize(0, 0));
    const double saved = applicationSetting(QStringLiteral("UIScale"), 0.0).toDouble();
    box->addItem(QIcon(), QApplication::tr("Auto"), 0.0);
    box->insertSeparator(1);

    const double limit = StyleManager::ScreenLimit();
    double v = 1;
    const auto offer = [&](int count, double step) {
        for (int i = 0; i < count && v <= limit; ++i, v += step)
            box->addItem(QIcon(), QString::number(int(v * 100)) + QLatin1Char('%'), v);
    };
    offer(4, 0.25);
    offer(3, 0.5);

    int index = box->findData(saved);
    // A saved scale above the screen's limit is in force as the limit: offering "Auto" there
    // would store and apply another scale when the preferences are accepted unchanged.
    if (index < 0 && saved > limit && std::isfinite(saved))
        index = box->findData(limit);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace Style
} // namespace Nurvo
