#pragma once

#include "common/WaitFor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace Nurvo::Test {

// Writes `count` small files named prefix0000.txt, prefix0001.txt, ... into `folder`.
void writeFiles(const QString& folder, int count, const QString& prefix = QStringLiteral("f"));
void writeFile(const QString& path, qint64 size);

// ImageMagick: writes an image from `arguments` (for example "-size 64x48 xc:red PNG24:out.png").
bool magick(const QStringList& arguments);
// "width x height x bits per pixel" as ImageMagick's identify reports the file.
QString identifyProperties(const QString& path);

} // namespace Nurvo::Test
