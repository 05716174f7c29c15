#pragma once

#include <QCompleter>

namespace Nurvo::Document::FileFormat {

// Completes the whole typed text, as one piece, against the entries of the folder shown, and
// puts in their paths relative to that folder.
class NurvoCompleter : public QCompleter
{
    Q_OBJECT

public:
    NurvoCompleter(QAbstractItemModel* model, QObject* parent);

    QString pathFromIndex(const QModelIndex& index) const override;
    QStringList splitPath(const QString& path) const override;
};

QString qt_translate(const char* context, const char* sourceText, const char* disambiguation);
// The dialog's folder as given: no clean-up of "." or "..".
QString CleanPath(const QString& path);

} // namespace Nurvo::Document::FileFormat
