// The preferences command: runs the dialog and applies what the user accepted to the open window.
#include "app/window/OptionsUI.h"
#include "base/EventLoop.h"
#include "app/window/PluginUI.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleManager.h"

#include <QCoreApplication>
#include <QEventLoop>

using namespace Nurvo;

namespace {

struct WindowOptions
{
    bool lockPanel;
    QString hints;
    bool ants;
    double opacity;
    QString fill;
    QString style;
    double scale;
};

WindowOptions readWindowOptions()
{
    const auto get = [](const char* key, const QVariant& fallback) {
        NurvoApplication* app = nurvoApp();
        return app ? app->settings.value(QLatin1String(key), fallback) : fallback;
    };
    return {get("Topbar/LockPanel", true).toBool(),
            get("showHints", QStringLiteral("right")).toString(),
            get("InitAnts", true).toBool(),
            get("FillOpacity", 0.6).toDouble(),
            get("FillColor", QStringLiteral("#ff0000")).toString(),
            get("Style", QStringLiteral("Unknown")).toString(),
            get("UIScale", 0.0).toDouble()};
}

} // namespace

void PluginUI::showOption()
{
    const WindowOptions before = readWindowOptions();
    {
        OptionsUI dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    processEventsWithoutInput();
    const WindowOptions now = readWindowOptions();

    if (now.lockPanel != before.lockPanel)
        topRollup->setEnableRollup(!now.lockPanel);

    if (now.scale != before.scale || now.style != before.style) {
        OnStyleChanged();
        // The tool's panel keeps the size it was laid out for; its children still follow the
        // new scale.
        if (QWidget* panel = boxToolParams->contentWidget()) {
            Style::StyleManager::SetIgnoreScaling(panel, true, false);
            panel->setFixedHeight(panel->sizeHint().height());
        }
    }

    if (now.hints != before.hints)
        placeHints(now.hints);

    if (now.ants != before.ants || now.opacity != before.opacity || now.fill != before.fill)
        applySelectionDisplay();
}

void PluginUI::placeHints(const QString& hints)
{
    hintsPlace = hints == QLatin1String("right") ? 0 : hints == QLatin1String("left") ? 1 : 2;
    PLtextInfo->setVisible(hintsPlace == 0);
    PLtextInfo_2->setVisible(hintsPlace == 1);
    line_12->setVisible(hintsPlace == 1);
}

void PluginUI::applySelectionDisplay()
{
    const WindowOptions options = readWindowOptions();
    // A name the colour parser does not know would draw nothing: the fill falls back to red.
    QColor mask(options.fill);
    if (!mask.isValid())
        mask = Qt::red;
    mask.setAlphaF(qBound(0.0, options.opacity, 1.0));
    workSpace.SetDefAntsDrawMode(options.ants ? DataView::Ants : DataView::InvertedMask);
    mainView->SetSchemeMaskColor(mask);
}
