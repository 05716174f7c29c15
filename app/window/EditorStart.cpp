#include "app/window/EditorStart.h"

#include "app/window/PluginUI.h"
#include "services/NurvoApplication.h"
#include "style/themes/StyleManager.h"

namespace Nurvo {

std::unique_ptr<PluginUI> startEditor(NurvoApplication& app)
{
    // A different saved theme is applied by the window's constructor, over this one.
    Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QStringLiteral("MidStyle")));

    auto window = std::make_unique<PluginUI>(nullptr);
    window->setVisible(true);

    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    app.postEventsOpenFileFromParams(window.get());
    return window;
}

} // namespace Nurvo
