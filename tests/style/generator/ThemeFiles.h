#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

// The committed resources folder and the built-in themes, as the generator's tests see them.
namespace Nurvo::Test::ThemeFiles {

inline const QString kResources = QStringLiteral(NURVO_RESOURCES_DIR);
inline const QStringList kThemes{"NurvoStyle", "DarkStyle", "MidStyle"};

inline QString themeDir(const QString& theme) { return kResources + "/Styles/" + theme + "/"; }

// Every file below `dir`, relative to it, sorted.
inline QStringList filesBelow(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Fails with the names one list has and the other lacks (a few of each), rather than with
// the whole lists.
inline void expectSameNames(const QStringList& actual, const QStringList& expected, const char* what)
{
    QStringList missing, extra;
    for (const QString& name : expected)
        if (!actual.contains(name))
            missing << name;
    for (const QString& name : actual)
        if (!expected.contains(name))
            extra << name;
    EXPECT_TRUE(missing.isEmpty()) << what << " lacks " << missing.size() << ": "
                                   << qPrintable(missing.mid(0, 10).join(", "));
    EXPECT_TRUE(extra.isEmpty()) << what << " has " << extra.size() << " more: "
                                 << qPrintable(extra.mid(0, 10).join(", "));
    EXPECT_EQ(actual.size(), expected.size()) << what;
}

} // namespace Nurvo::Test::ThemeFiles
