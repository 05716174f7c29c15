#pragma once

// BMP files put together field by field, for the BMP tests and the tests over every format.

#include "fileformat/TestDevices.h"

#include <QByteArray>
#include <QtEndian>

namespace Nurvo::Test {

// A BMP file put together field by field (all little-endian).
struct BmpBuilder
{
    quint32 headerSize = 40;
    qint32 width = 1;
    qint32 height = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 xPpm = 2835, yPpm = 2835;
    quint32 colorsUsed = 0;
    quint32 masks[4] = {};
    quint32 csType = 0;
    quint32 intent = 0;
    quint32 profileData = 0, profileSize = 0;
    QByteArray palette;     // 4 bytes an entry
    QByteArray afterHeader; // masks of a 40-byte header, profile bytes, ...
    QByteArray pixels;
    qint64 dataOffset = -1; // -1: right after the palette and afterHeader

    QByteArray build() const
    {
        QByteArray info;
        auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); info.append(b, 4); };
        auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); info.append(b, 2); };
        u32(headerSize);
        u32(quint32(width));
        u32(quint32(height));
        u16(1);
        u16(bits);
        u32(compression);
        u32(0);
        u32(xPpm);
        u32(yPpm);
        u32(colorsUsed);
        u32(0);
        if (headerSize >= 108) {
            for (quint32 m : masks)
                u32(m);
            u32(csType);
            for (int i = 0; i < 12; ++i)
                u32(0);
        }
        if (headerSize >= 124) {
            u32(intent);
            u32(profileData);
            u32(profileSize);
            u32(0);
        }
        QByteArray body = info + palette + afterHeader;
        const qint64 offset = dataOffset >= 0 ? dataOffset : 14 + body.size();
        if (14 + body.size() < offset)
            body.append(QByteArray(int(offset - 14 - body.size()), '\0'));
        QByteArray file("BM");
        char b[4];
        qToLittleEndian(quint32(14 + body.size() + pixels.size()), b);
        file.append(b, 4);
        file.append(QByteArray(4, '\0'));
        qToLittleEndian(quint32(offset), b);
        file.append(b, 4);
        return file + body + pixels;
    }
};

inline QByteArray greyPalette(int entries)
{
    QByteArray p;
    for (int i = 0; i < entries; ++i)
        p.append(bytes({i, i, i, 0}));
    return p;
}

} // namespace Nurvo::Test
