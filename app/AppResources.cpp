/*
 * Registers the compiled-in pictures and hands out the cursor, drag picture and settings object
 * that widgets ask for. Paths beginning with ":/" resolve only after registration, so both picture
 * functions call ensureResources() first.
 */
#include "app/AppResources.h"

#include "services/app/AppVars.h"

#include <QSettings>
#include <QString>

// Q_INIT_RESOURCE doesn't work inside a namespace, hence this global function.
static void initAppResources() { Q_INIT_RESOURCE(app_resources); }

namespace Nurvo::App {

void ensureResources()
{
    static const bool done = (initAppResources(), true);
    Q_UNUSED(done);
}

QCursor eyeDropCursor()
{
    ensureResources();
    return QCursor(QPixmap(QStringLiteral(":/cursors/Resources/EyeDrop_32x32.png")), 16, 16);
}

const QPixmap& draggingPixmap()
{
    ensureResources();
    static const QPixmap pixmap(QStringLiteral(":/png/Resources/Dragging_32x32.png"));
    return pixmap;
}

std::unique_ptr<QSettings> editorSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, AppVars::companyName(),
                                       AppVars::applicationName());
}

} // namespace Nurvo::App
