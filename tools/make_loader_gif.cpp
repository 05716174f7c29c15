// Draws the publish dialog's page-loading animation (resources/images/loader.gif): twelve dots on
// a ring whose darkness runs round it. Qt reads GIF but cannot write it, so the file is encoded
// here. Run as make_loader_gif resources/images/loader.gif.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr int kFrames = 12;
constexpr int kDelayCentiseconds = 8;
constexpr int kLevels = 16; // palette entries; 0 is the transparent background

void put16(QByteArray& out, int value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

// The darkness of each pixel of one frame, 0 (background) to kLevels - 1.
std::vector<unsigned char> drawFrame(int frame)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < kFrames; ++dot) {
        const int age = (frame - dot + kFrames) % kFrames; // 0: the leading dot
        const double angle = 2.0 * M_PI * dot / kFrames - M_PI / 2.0;
        const QPointF centre(kSize / 2.0 + 11.0 * std::cos(angle), kSize / 2.0 + 11.0 * std::sin(angle));
        painter.setBrush(QColor(0, 0, 0, 255 - age * 200 / kFrames));
        painter.drawEllipse(centre, 2.6, 2.6);
    }
    painter.end();
    std::vector<unsigned char> levels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            levels[y * kSize + x] = static_cast<unsigned char>((qAlpha(image.pixel(x, y)) * (kLevels - 1) + 127) / 255);
    return levels;
}

// LZW as GIF wants it, kept simple: a clear code every twelve codes keeps the decoder's table
// below 32 entries, so every code stays 5 bits wide and any decoder reads it.
QByteArray encodeLzw(const std::vector<unsigned char>& pixels)
{
    const int clear = kLevels, end = kLevels + 1, width = 5;
    QByteArray bytes;
    unsigned bitBuffer = 0;
    int bitCount = 0;
    auto putCode = [&](int code) {
        bitBuffer |= unsigned(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            bytes += char(bitBuffer & 0xff);
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = 0;
    putCode(clear);
    for (const unsigned char pixel : pixels) {
        if (sinceClear == 12) {
            putCode(clear);
            sinceClear = 0;
        }
        putCode(pixel);
        ++sinceClear;
    }
    putCode(end);
    if (bitCount > 0)
        bytes += char(bitBuffer & 0xff);
    QByteArray blocks;
    blocks += char(4); // minimum code size: 16 colours
    for (int i = 0; i < bytes.size(); i += 255) {
        const QByteArray chunk = bytes.mid(i, 255);
        blocks += char(chunk.size());
        blocks += chunk;
    }
    blocks += char(0);
    return blocks;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_loader_gif <output.gif>\n");
        return 2;
    }
    QByteArray gif("GIF89a");
    put16(gif, kSize);
    put16(gif, kSize);
    gif += char(0xb3); // global colour table of 16 entries, 4-bit colour resolution
    gif += char(0);
    gif += char(0);
    for (int level = 0; level < kLevels; ++level) {
        // Grey over white: GIF has one transparent entry only, so the shades are pre-blended.
        const int grey = 255 - level * (255 - 0x50) / (kLevels - 1);
        gif += char(grey);
        gif += char(grey);
        gif += char(grey);
    }
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (int frame = 0; frame < kFrames; ++frame) {
        gif += QByteArray("\x21\xf9\x04\x09", 4); // restore to background, entry 0 transparent
        put16(gif, kDelayCentiseconds);
        gif += char(0);
        gif += char(0);
        gif += char(0x2c);
        put16(gif, 0);
        put16(gif, 0);
        put16(gif, kSize);
        put16(gif, kSize);
        gif += char(0);
        gif += encodeLzw(drawFrame(frame));
    }
    gif += char(0x3b);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
        std::fprintf(stderr, "make_loader_gif: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
