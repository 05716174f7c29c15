/*
 * Fills the header strip through its palette: the skin's header colour goes into the Window role,
 * which the auto-fill paints, and is fetched again when the style changes.
 */
#include "gui/docking/RollupHeaderWidget.h"

#include "style/themes/Skin.h"

#include <QEvent>

namespace Nurvo {
namespace GUI {

RollupHeaderWidget::RollupHeaderWidget(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(18);
    setAutoFillBackground(true);
    UpdatePalette();
}

void RollupHeaderWidget::UpdatePalette()
{
    QPalette p = palette();
    const QColor color = Style::Skin::getColor(Style::Skin::RollupHeaderColor, p.color(QPalette::Window));
    p.setBrush(QPalette::All, QPalette::Window, QBrush(color));
    setPalette(p);
}

bool RollupHeaderWidget::event(QEvent* event)
{
    // setPalette raises PaletteChange, not StyleChange, so this does not recurse.
    if (event->type() == QEvent::StyleChange)
        UpdatePalette();
    return QWidget::event(event);
}

} // namespace GUI
} // namespace Nurvo
