#pragma once

#include <QString>
#include <QStringList>

class QFileInfo;

namespace Nurvo::Document::FileFormat {

// Names of files and paths as the dialog shows them. This desktop has no localised display
// names, so a name is the plain file name (the root folder shows as "/") and a display path is
// the path as given.
QString GetDisplayName(const QString& path);
QString GetDisplayName(const QFileInfo& info);
QString GetDisplayPath(const QString& path);
// The display form of the part of `path` below `base` (a plain text prefix test), or a null
// string when `path` does not lie below `base` or equals it.
QString GetRelativePath(const QString& base, const QString& path);

// A name filter: a description, then its wildcards in parentheses.
extern const char* const qt_file_dialog_filter_reg_exp;
// The wildcards of a name filter; a text that does not match the filter form is split at its
// blanks as it stands. Never has empty entries.
QStringList qt_clean_filter_list(const QString& filter);

} // namespace Nurvo::Document::FileFormat
