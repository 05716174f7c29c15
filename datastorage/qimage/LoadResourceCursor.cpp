#include "datastorage/qimage/LoadResourceCursor.h"

#include <QPixmap>
#include <QString>

// The images are compiled into this static library; referencing the initialiser keeps the
// linker from dropping them, and registering here serves every program that links us.
static void InitCursorResources()
{
    Q_INIT_RESOURCE(datastorage_cursors);
}

namespace Nurvo::DataStorage {

QCursor LoadResourceCursor(const char* name, int hotX, int hotY)
{
    static const bool registered = (InitCursorResources(), true);
    Q_UNUSED(registered);

    if (name == nullptr)
        name = "";
    const QString file = QString::fromLocal8Bit(name);
    QPixmap pixmap(QStringLiteral(":/cursors/") + file);
    if (pixmap.isNull())
        pixmap.load(QStringLiteral(":/cursors/Resources/") + file);
    if (pixmap.isNull()) {
        qCritical("Resource %s not found (searched: :/cursors and :/cursors/Resources)\n", name);
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(pixmap, hotX, hotY);
}

} // namespace Nurvo::DataStorage
