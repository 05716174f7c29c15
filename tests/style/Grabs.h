#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>

namespace Nurvo::Test {

// Keeps a grabbed widget picture beside the test binary ("grabs/<name>.png") so that each
// state a test checks can be looked at after the run.
inline void keepGrab(const QImage& image, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/grabs");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace Nurvo::Test
