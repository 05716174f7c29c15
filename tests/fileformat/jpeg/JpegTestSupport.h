#pragma once

// Fixtures for the JPEG tests: photo-like PNM images, files made by cjpeg, ImageMagick and
// exiftool, djpeg's decodes, and segment surgery on JPEG bytes.

#include "fileformat/FormatTestSupport.h"

#include <QTemporaryDir>

#include <cmath>
#include <string>

namespace Nurvo::Test::Jpeg {

struct Pnm
{
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels;
};

// A smooth gradient with fine detail, so that scaled decodes and subsampling differ visibly.
inline Pnm photoLike(int width, int height, int channels)
{
    Pnm p{width, height, channels, std::vector<unsigned char>(std::size_t(width) * height * channels)};
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const double v = 128 + 60 * std::sin(x * 0.05 + c) + 40 * std::cos(y * 0.07 - c)
                                 + 20 * std::sin((x * y) * 0.001 + c * 2.0) + ((x * 7 + y * 13 + c * 5) % 17);
                p.pixels[i++] = static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
            }
    return p;
}

inline QByteArray pnmBytes(const Pnm& p)
{
    QByteArray out = QByteArray(p.channels == 1 ? "P5\n" : "P6\n") + QByteArray::number(p.width) + " "
                     + QByteArray::number(p.height) + "\n255\n";
    out.append(reinterpret_cast<const char*>(p.pixels.data()), int(p.pixels.size()));
    return out;
}

inline Pnm parsePnm(const QByteArray& data)
{
    Pnm p;
    int pos = 0;
    auto token = [&]() {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        const int start = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        return data.mid(start, pos - start);
    };
    const QByteArray magic = token();
    p.channels = magic == "P5" ? 1 : magic == "P6" ? 3 : 0;
    p.width = token().toInt();
    p.height = token().toInt();
    token();
    ++pos;
    p.pixels.assign(data.begin() + pos, data.end());
    return p;
}

// djpeg's decode at 1/scale.
inline Pnm djpeg(const QString& path, int scale)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pnm"));
    QStringList args{QStringLiteral("-pnm")};
    if (scale != 1)
        args << QStringLiteral("-scale") << QStringLiteral("1/%1").arg(scale);
    args << QStringLiteral("-outfile") << out << path;
    if (!runTool(QStringLiteral("djpeg"), args))
        return {};
    return parsePnm(readAll(out));
}

// The file's segments between SOI and SOS as (marker, whole segment bytes).
inline std::vector<std::pair<int, QByteArray>> segmentsOf(const QByteArray& jpeg)
{
    std::vector<std::pair<int, QByteArray>> out;
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const int marker = uchar(jpeg[pos + 1]);
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        out.emplace_back(marker, jpeg.mid(pos, length + 2));
        if (marker == 0xDA)
            break;
        pos += length + 2;
    }
    return out;
}

// The file without its segments of that marker.
inline QByteArray withoutSegments(const QByteArray& jpeg, int marker)
{
    QByteArray out = jpeg;
    for (const auto& s : segmentsOf(jpeg))
        if (s.first == marker)
            out.remove(out.indexOf(s.second), s.second.size());
    return out;
}

// A segment of that marker and payload, inserted right after SOI.
inline QByteArray segment(int marker, const QByteArray& payload)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(marker));
    s.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    return s + payload;
}

inline QByteArray withSegmentsAfterSoi(const QByteArray& jpeg, const QByteArray& segments)
{
    return jpeg.left(2) + segments + jpeg.mid(2);
}

} // namespace Nurvo::Test::Jpeg
