// Copies a source tree's forms and C++ sources for lupdate, the project's translate helpers
// spelled out as the calls they make: stage_catalogue_sources <root> <stage> <folder>...
#include "CatalogueSources.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: stage_catalogue_sources <root> <stage> <folder>...\n");
        return 2;
    }
    const QString stage = args[2];
    // A fresh copy each time: a folder's removed file must not linger for lupdate.
    QDir(stage).removeRecursively();
    QString error;
    if (!Nurvo::Catalogues::stageSources(args[1], args.mid(3), stage, error)) {
        std::fprintf(stderr, "stage_catalogue_sources: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
