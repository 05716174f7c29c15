#pragma once

// zlib itself, as the reference the Deflate codecs are checked against.

#include <QByteArray>

#include <gtest/gtest.h>

#include <zlib.h>

namespace Nurvo::Test {

// One zlib stream (raw Deflate data with `raw`) inflated whole; `consumed` is its length.
inline QByteArray inflated(const QByteArray& data, bool raw = false, int* consumed = nullptr)
{
    z_stream z{};
    EXPECT_EQ(raw ? inflateInit2(&z, -15) : inflateInit(&z), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[4096];
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, int(sizeof chunk - z.avail_out));
    }
    EXPECT_EQ(result, Z_STREAM_END);
    if (consumed)
        *consumed = int(z.total_in);
    inflateEnd(&z);
    return out;
}

inline QByteArray deflated(const QByteArray& data, int level = Z_DEFAULT_COMPRESSION)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), 0);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), level),
              Z_OK);
    out.resize(int(size));
    return out;
}

} // namespace Nurvo::Test
