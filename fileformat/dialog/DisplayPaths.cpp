/*
 * Turns paths into the texts the dialog shows and splits name filters into wildcards, with free
 * functions that keep no state.
 */
#include "fileformat/dialog/DisplayPaths.h"

#include <QFileInfo>
#include <QRegExp>

namespace Nurvo::Document::FileFormat {

const char* const qt_file_dialog_filter_reg_exp =
    "^([^()]*)\\(([a-zA-Z0-9_.*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$";

QString GetDisplayName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The file name of the root is empty; the views need something to show.
    if (name.isEmpty() && QFileInfo(path).isRoot())
        return QStringLiteral("/");
    return name;
}

QString GetDisplayName(const QFileInfo& info)
{
    return GetDisplayName(info.absoluteFilePath());
}

QString GetDisplayPath(const QString& path)
{
    return path;
}

QString GetRelativePath(const QString& base, const QString& path)
{
    if (!path.startsWith(base, Qt::CaseSensitive))
        return QString();
    // Counts the parts below the base, then takes that many from the end of the display path: base
    // /home/u and path /home/u/docs/a.txt give k = 2 and "docs/a.txt".
    const int k = path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
    const QStringList parts = GetDisplayPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (k == 0 || parts.size() < k)
        return QString();
    return parts.mid(parts.size() - k).join(QLatin1Char('/'));
}

QStringList qt_clean_filter_list(const QString& filter)
{
    QRegExp regexp(QString::fromLatin1(qt_file_dialog_filter_reg_exp), Qt::CaseSensitive, QRegExp::RegExp);
    QString f = filter;
    // Group 2 is the text within the parentheses: "Images (*.png *.jpg)" leaves "*.png *.jpg",
    // which splits into two entries.
    if (regexp.indexIn(f) >= 0)
        f = regexp.cap(2);
    return f.split(QLatin1Char(' '), Qt::SkipEmptyParts, Qt::CaseSensitive);
}

} // namespace Nurvo::Document::FileFormat
