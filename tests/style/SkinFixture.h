#pragma once

// Theme folders written by a test: every skin picture one flat, distinct colour, so that a
// pixel probe tells which picture the style drew.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QPixmapCache>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace Nurvo::Test {

// An SVG of one flat colour, `width` by `height` at its default size.
inline QByteArray flatSvg(int width, int height, const char* colour)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\"><rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(QLatin1String(colour))
        .toUtf8();
}

// A PNG of one flat colour.
inline QByteArray flatPng(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A theme folder of the test's own. Pictures are written by their name relative to the theme
// (for example "skin/checkbox-checked.png"); `apply` points a style's "ResourcePath" at the
// folder and empties the pixmap cache, which is keyed by folder and name.
class SkinFolder
{
public:
    QString path() const { return dir_.path() + QLatin1Char('/'); }

    // A flat picture; names ending in ".svg" get an SVG of that size, others a PNG.
    bool add(const QString& name, QSize size, QRgb colour) const
    {
        const QString file = path() + name;
        if (!QDir().mkpath(QFileInfo(file).path()))
            return false;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bytes = name.endsWith(QLatin1String(".svg"))
            ? flatSvg(size.width(), size.height(), qPrintable(QColor(colour).name()))
            : flatPng(size, colour);
        return out.write(bytes) == bytes.size();
    }

    void apply(QObject& style) const
    {
        style.setProperty("ResourcePath", path());
        QPixmapCache::clear();
    }

private:
    QTemporaryDir dir_;
};

} // namespace Nurvo::Test
