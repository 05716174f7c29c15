#include "style/themes/ZipStyle.h"

#include "style/themes/LoadableStyle.h"
#include "style/themes/StyleManager_p.h"
#include "style/zip/ZipEngineHandler.h"

#include <QDir>
#include <QVariant>

#include <stdexcept>

namespace Nurvo {
namespace Style {

namespace {

struct Archive
{
    QString name;     // the theme name: the file name without ".zip"
    QString fileName; // as the directory has it
};

QVector<Archive> archives()
{
    const QDir dir(LoadableStyle::stylesFolder());
    if (!dir.exists())
        return {};
    QVector<Archive> found;
    // Name filters match regardless of letter case unless told otherwise.
    const QStringList files =
        dir.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& file : files) {
        QString name = file;
        if (name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            name.chop(4);
        found.append({name, file});
    }
    return found;
}

} // namespace

ZipStyle::ZipStyle(const QString& name)
{
    setObjectName(name);
    QString fileName;
    for (const Archive& archive : archives()) {
        if (archive.name == name) {
            fileName = archive.fileName;
            break;
        }
    }
    if (fileName.isEmpty())
        throw std::runtime_error("Style entry not present!");
    // The file the listing found: "<name>.zip" would miss "Stone.ZIP" on a case-sensitive
    // file system.
    handler_ = std::make_unique<ZipEngineHandler>(LoadableStyle::stylesFolder() + QLatin1Char('/') + fileName);
    setProperty("ResourcePath", QStringLiteral("$/"));
}

ZipStyle::~ZipStyle() = default;

QStringList ZipStyle::styleNames()
{
    QStringList names;
    for (const Archive& archive : archives())
        names << archive.name;
    return names;
}

ZipStyle* ZipStyle::create(const QString& name) { return buildOrNull<ZipStyle>(name); }

} // namespace Style
} // namespace Nurvo
