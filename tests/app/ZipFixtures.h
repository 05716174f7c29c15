#pragma once

// Archives for the zip reader's tests, written by independent tools: Python's zipfile (through
// /usr/bin/python3) and Info-ZIP's zip. Entries are given as (name, contents, method); a
// folder entry is a name ending in "/" and gets the MS-DOS directory bit.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace Nurvo::Test {

struct ZipEntry
{
    QString name;
    QByteArray data;
    int method = 8; // 0 stored, 8 deflated, 12 bzip2
};

inline QByteArray pngBytes(int w, int h, QRgb colour, const char* format = "PNG")
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Runs /usr/bin/python3 with `script`; returns its standard output, or a null array on failure.
inline QByteArray runPython(const QString& script, const QStringList& args = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("python failed: %s", p.readAllStandardError().constData());
        return QByteArray();
    }
    QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

// Writes `entries` in order with Python's zipfile; `comment` becomes the archive comment.
inline bool writeZip(const QString& path, const std::vector<ZipEntry>& entries, const QByteArray& comment = {})
{
    const QString folder = path + QStringLiteral(".parts");
    QDir().mkpath(folder);
    QStringList args{path, QString::fromLatin1(comment.toHex())};
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString part = folder + QStringLiteral("/%1").arg(i);
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly) || f.write(entries[i].data) != entries[i].data.size())
            return false;
        args << entries[i].name << part << QString::number(entries[i].method);
    }
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "out, comment, rest = sys.argv[1], bytes.fromhex(sys.argv[2]), sys.argv[3:]\n"
        "with zipfile.ZipFile(out, 'w') as z:\n"
        "    z.comment = comment\n"
        "    for i in range(0, len(rest), 3):\n"
        "        name, part, method = rest[i], rest[i+1], int(rest[i+2])\n"
        "        info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))\n"
        "        info.compress_type = method\n"
        "        info.external_attr = (0o40755 << 16) | 0x10 if name.endswith('/') else 0o100644 << 16\n"
        "        z.writestr(info, open(part, 'rb').read())\n");
    return !runPython(script, args).isNull();
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The position of the local header of `name`, found by its central-directory record.
inline qint64 localHeaderOf(const QByteArray& zip, const QByteArray& name)
{
    for (int at = zip.indexOf("PK\1\2"); at >= 0; at = zip.indexOf("PK\1\2", at + 4)) {
        const auto* p = reinterpret_cast<const uchar*>(zip.constData() + at);
        const int length = qFromLittleEndian<quint16>(p + 28);
        if (zip.mid(at + 46, length) == name)
            return qFromLittleEndian<quint32>(p + 42);
    }
    return -1;
}

} // namespace Nurvo::Test
