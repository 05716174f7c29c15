#pragma once

// PNG files put together chunk by chunk, loading and saving through the format object, and the
// chunks of a written file.

#include "fileformat/FormatTestSupport.h"
#include "fileformat/TestDevices.h"

#include "document/model/MetaData.h"
#include "fileformat/png/FileFormatPNG.h"

#include <QBuffer>
#include <QtEndian>

#include <zlib.h>

#include <map>
#include <vector>

namespace Nurvo::Test {

inline QByteArray be32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

inline QByteArray be16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    return QByteArray(b, 2);
}

inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(quint32(data.size())) + body
           + be32(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

inline QByteArray zlibCompress(const QByteArray& raw, bool rawDeflate = false)
{
    std::vector<Bytef> out(compressBound(uLong(raw.size())) + 64);
    uLongf n = uLongf(out.size());
    EXPECT_EQ(compress2(out.data(), &n, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9), Z_OK);
    QByteArray z(reinterpret_cast<const char*>(out.data()), int(n));
    return rawDeflate ? z.mid(2, z.size() - 6) : z;
}

inline QByteArray zlibInflate(const QByteArray& z)
{
    z_stream s{};
    inflateInit(&s);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.constData()));
    s.avail_in = uInt(z.size());
    QByteArray out;
    char block[4096];
    int r = Z_OK;
    while (r == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(block);
        s.avail_out = sizeof block;
        r = inflate(&s, Z_NO_FLUSH);
        out.append(block, int(sizeof block - s.avail_out));
    }
    inflateEnd(&s);
    EXPECT_EQ(r, Z_STREAM_END);
    return out;
}

// A PNG file: header fields, chunks before and after the image data, and the scan lines
// (filter byte and packed samples each) that become one IDAT chunk.
struct PngBuilder
{
    quint32 width = 1, height = 1;
    int depth = 8, colorType = 0, interlace = 0;
    QByteArray before; // chunks between IHDR and IDAT
    QByteArray lines;  // the decompressed image data
    QByteArray after;  // chunks between IDAT and IEND
    bool withIEND = true;

    QByteArray ihdr() const
    {
        QByteArray d = be32(width) + be32(height);
        d.append(char(depth));
        d.append(char(colorType));
        d.append('\0');
        d.append('\0');
        d.append(char(interlace));
        return pngChunk("IHDR", d);
    }
    QByteArray build() const
    {
        QByteArray f = QByteArray("\x89PNG\r\n\x1a\n", 8) + ihdr() + before + pngChunk("IDAT", zlibCompress(lines))
                       + after;
        if (withIEND)
            f += pngChunk("IEND", {});
        return f;
    }
};

struct PngChunk
{
    QByteArray type;
    QByteArray data;
};

// The chunks of a file in order (no CRC test).
inline std::vector<PngChunk> chunksOf(const QByteArray& file)
{
    std::vector<PngChunk> out;
    int at = 8;
    while (at + 12 <= file.size()) {
        const int n = int(qFromBigEndian<quint32>(file.constData() + at));
        out.push_back({file.mid(at + 4, 4), file.mid(at + 8, n)});
        at += 12 + n;
    }
    return out;
}

inline QByteArray imageDataOf(const QByteArray& file)
{
    QByteArray z;
    for (const PngChunk& c : chunksOf(file))
        if (c.type == "IDAT")
            z += c.data;
    return zlibInflate(z);
}

struct PngLoaded
{
    bool ok = false;
    QString error;
    PixelPlane plane;
    Document::FileFormat::FileFormatBase::ProfilePtr profile;
    Document::shared_ptr<Document::MetaData> meta;
};

inline PngLoaded loadPng(const QByteArray& file, QImage* thumbnail = nullptr)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Document::FileFormat::FileFormatPNG format;
    PngLoaded out;
    out.meta = Document::shared_ptr<Document::MetaData>(new Document::MetaData);
    out.ok = format.LoadPlane(&buffer, out.plane, out.profile, out.meta, thumbnail, nullptr);
    out.error = format.lastError;
    return out;
}

// The plane's colour channels and alpha as 16-bit samples, RGBA (grey repeated).
inline std::vector<unsigned short> rgba16Of(const PixelPlane& plane)
{
    const bool grey = plane.hasChannel(DataStorage::Gray);
    const ChannelSet set = grey ? ChannelSet{DataStorage::Gray, DataStorage::Alpha}
                                : ChannelSet{DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Alpha};
    const PixelFormat format(set, DataStorage::TypeU16);
    std::vector<unsigned short> raw(std::size_t(plane.width()) * plane.height() * set.count());
    DataStorage::getData(plane, {0, 0, plane.width(), plane.height()}, raw.data(),
                         unsigned(plane.width() * format.pixelSize), format);
    // A 16-bit read of an 8-bit plane widens each value v to v * 257.
    if (!grey)
        return raw;
    std::vector<unsigned short> out;
    for (std::size_t i = 0; i < raw.size(); i += 2)
        out.insert(out.end(), {raw[i], raw[i], raw[i], raw[i + 1]});
    return out;
}

} // namespace Nurvo::Test
