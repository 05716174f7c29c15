#pragma once

#include "DialogTestSupport.h"
#include "fileformat/dialog/FileUrlModel.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace Nurvo::Test {

// Place folders A to D, "small", and a file F; "invalid" names an invalid URL and
// names with a colon are taken as URLs.
class Places
{
public:
    Places()
    {
        for (const char* name : {"A", "B", "C", "D", "small"})
            QDir(dir.path()).mkdir(QLatin1String(name));
        Nurvo::Test::writeFile(path("F"), 10);
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    QList<QUrl> urls(const QStringList& names) const
    {
        QList<QUrl> list;
        for (const QString& name : names)
            list.append(name == QLatin1String("invalid") ? QUrl()
                        : name.contains(QLatin1Char(':'))  ? QUrl(name)
                                                           : url(name));
        return list;
    }
    // The names of the model's rows, by their URLs.
    QStringList names(const Nurvo::Document::FileFormat::FileUrlModel& model) const
    {
        QStringList list;
        for (const QUrl& url : model.urls())
            list.append(url.toLocalFile().startsWith(dir.path()) ? QFileInfo(url.toLocalFile()).fileName()
                                                                  : url.toString());
        return list;
    }

    QTemporaryDir dir;
};

} // namespace Nurvo::Test
