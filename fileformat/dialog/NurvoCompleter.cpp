/*
 * Adapts QCompleter to match and insert relative paths, and adds two small helpers for translation
 * and paths.
 */
#include "fileformat/dialog/NurvoCompleter.h"

#include "fileformat/dialog/NurvoFileSystemModel.h"

#include <QCoreApplication>

namespace Nurvo::Document::FileFormat {

NurvoCompleter::NurvoCompleter(QAbstractItemModel* model, QObject* parent) : QCompleter(model, parent) {}

QString NurvoCompleter::pathFromIndex(const QModelIndex& index) const
{
    if (!index.model())
        return QString();
    return index.data(NurvoFileSystemModel::RelativePathRole).toString();
}

QStringList NurvoCompleter::splitPath(const QString& path) const
{
    // QCompleter looks up each further part one level deeper in the model, so a single part keeps
    // the matching on one level, even for text with slashes.
    return {path};
}

QString qt_translate(const char* context, const char* sourceText, const char* disambiguation)
{
    return QCoreApplication::translate(context, sourceText, disambiguation);
}

QString CleanPath(const QString& path)
{
    return path;
}

} // namespace Nurvo::Document::FileFormat
