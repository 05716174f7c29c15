#include "app/window/EditorStart.h"

#include "app/window/FileErrorBox.h"
#include "app/window/PluginUI.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "services/app/NurvoApplication.h"
#include "services/platform/CommandLineFiles.h"
#include "style/themes/StyleManager.h"

#include <QFileInfo>

namespace Nurvo {

std::unique_ptr<PluginUI> startEditor(NurvoApplication& app)
{
    // A different saved theme is applied by the window's constructor, over this one.
    Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QStringLiteral("MidStyle")));

    auto window = std::make_unique<PluginUI>(nullptr);
    window->setVisible(true);

    // The application object passes on only the named files that exist; a name that names no
    // file is said so, in the open dialog's words, before the others load.
    using Document::FileFormat::NurvoFileDialog;
    for (const QString& path : Platform::CommandLineFiles::paths(app.arguments()))
        if (!QFileInfo::exists(path))
            showFileErrorBox(window.get(), NurvoFileDialog::fileNotFoundText(QFileInfo(path).fileName()), path);

    QObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
    app.postEventsOpenFileFromParams(window.get());
    return window;
}

} // namespace Nurvo
