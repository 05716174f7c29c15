#include "DialogTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace Nurvo::Test {

void writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(int(size), 'x'));
}

void writeFiles(const QString& folder, int count, const QString& prefix)
{
    for (int i = 0; i < count; ++i)
        writeFile(QStringLiteral("%1/%2%3.txt").arg(folder, prefix).arg(i, 4, 10, QLatin1Char('0')), 1);
}

bool magick(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("convert"), arguments) == 0;
}

QString identifyProperties(const QString& path)
{
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %z %[channels]"), path});
    if (!identify.waitForFinished(30000))
        return QString();
    const QStringList fields = QString::fromUtf8(identify.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (fields.size() != 4)
        return QString();
    // The channel list names the colour model and an "a" for alpha: srgb, srgba, gray, graya.
    QString model = fields[3];
    if (model.startsWith(QLatin1Char('s')))
        model.remove(0, 1);
    int channels = 3;
    if (model.startsWith(QLatin1String("gray")))
        channels = 1;
    else if (model.startsWith(QLatin1String("cmyk")))
        channels = 4;
    if (model.endsWith(QLatin1Char('a')))
        ++channels;
    return QStringLiteral("%1 x %2 x %3").arg(fields[0], fields[1]).arg(channels * fields[2].toInt());
}

} // namespace Nurvo::Test
