#pragma once

// What exiftool reads in a kit file: its tags as JSON, grouped by where they stand, numbers as
// numbers and unknown tags included.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace RawKit {

// The tags of `bytes` saved as `fileName` (exiftool goes by the extension too); empty when the
// tool cannot be run.
inline QJsonObject exiftoolOf(const QByteArray& bytes, const QString& fileName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    QProcess tool;
    tool.start("exiftool", {"-j", "-G1", "-n", "-u", path});
    if (!tool.waitForStarted(30000) || !tool.waitForFinished(120000))
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

// A tag's value as text, numbers in their shortest form.
inline QString textOf(const QJsonValue& v)
{
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

} // namespace RawKit
