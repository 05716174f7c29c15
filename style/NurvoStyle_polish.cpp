#include "style/NurvoStyle.h"

#include "style/PainterIsolation.h"
#include "style/StyleDrawing_p.h"
#include "style/StyleManager.h"

namespace Nurvo {
namespace Style {

void NurvoStyle::polish(QApplication* application)
{
    StyleManager::RescaleApplicationFont(application);
    QCommonStyle::polish(application);
}

void NurvoStyle::polish(QWidget* widget)
{
    QCommonStyle::polish(widget);
    StyleManager::RescaleWidget(widget, false);
}

void NurvoStyle::unpolish(QWidget* widget) { QCommonStyle::unpolish(widget); }

bool NurvoStyle::eventFilter(QObject*, QEvent*) { return false; }

void NurvoStyle::timerEvent(QTimerEvent* event) { QCommonStyle::timerEvent(event); }

} // namespace Style
} // namespace Nurvo
