#pragma once

// Helpers of the tag-directory tests: the container paths and data node names of a tree, and
// the files and outside tools the comparisons go through.

#include "fileformat/meta/ContainerNode.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Nurvo::Test {

// Every container below `node`, depth first, as "/TMP/IFD0" and the like.
inline QStringList ContainerPaths(const Document::FileFormat::PContainerNode& node, const QString& prefix = QString())
{
    QStringList result;
    for (const Document::FileFormat::PContainerNode& child : node->containers) {
        const QString path = prefix + "/" + QString::fromLatin1(child->name);
        result << path << ContainerPaths(child, path);
    }
    return result;
}

inline QStringList DataNodeNames(const Document::FileFormat::PContainerNode& node)
{
    QStringList result;
    for (const Document::FileFormat::PDataNode& data : node->dataNodes)
        result << QString::fromLatin1(data->name);
    return result;
}

// The tool's standard output; empty when it could not run or crashed.
inline QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return tool.readAllStandardOutput();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace Nurvo::Test
