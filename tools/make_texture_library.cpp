// Writes the texture library resources/TextureLibrary.zip from procedural textures:
//   make_texture_library <output file>
//
// Every texture is a 1024-pixel tile that wraps at its edges, rendered from our own noise,
// cellular and weave models (tools/textures/). The archive is written here byte by byte so
// that it holds only what the editor's reader reads: ASCII names, a folder entry (MS-DOS
// directory bit) before the files of that folder, methods 0 and 8 only, sizes and CRC in the
// local headers (no data descriptors), no encryption, fixed times, so that the output is the
// same on every run.
//
// The shaders take sines, powers and exponentials from the C library in double precision,
// whose last bit may differ between its roads for processors with and without FMA; the bytes
// have come out the same on both (and with libjpeg and Qt on their SSE2 roads), so
// TextureLibraryTest holds them to the committed archive. Should a processor ever give others,
// the fix is our own plain arithmetic for those functions, not a refresh from that machine.
#include "textures/Materials.h"
#include "textures/PeriodicNoise.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

using namespace Textures;

// Fine enough that grain and fibres survive, small enough for the archive to stay near 20 MB.
constexpr int kJpegQuality = 90;

struct Texture
{
    const char* name; // file name inside its folder; the extension picks the encoding
    Material material;
};

struct Folder
{
    const char* path; // with the trailing slash
    std::vector<Texture> textures;
};

// Thread colours: a cloth's dyed yarns differ a little from thread to thread.
Rgb indigo(int thread, unsigned seed)
{
    const PeriodicNoise n(seed);
    return mix(rgb8(38, 58, 104), rgb8(70, 96, 140), 0.6 * n.unit(thread, 40) * n.unit(thread, 41));
}
// `base` times a factor between `low` and `low + spread`, one value per thread.
Rgb spun(Rgb base, double low, double spread, int thread, unsigned seed, int salt)
{
    return base * (low + spread * PeriodicNoise(seed).unit(thread, salt));
}
Rgb denimWeft(int thread, unsigned seed) { return spun(rgb8(176, 174, 166), 0.94, 0.08, thread, seed, 49); }
Rgb flax(int thread, unsigned seed)
{
    const PeriodicNoise n(seed);
    return mix(rgb8(196, 180, 150), rgb8(170, 152, 122), n.unit(thread, 43));
}
Rgb jute(int thread, unsigned seed)
{
    const PeriodicNoise n(seed);
    return mix(rgb8(176, 136, 86), rgb8(146, 108, 64), n.unit(thread, 44));
}
Rgb chambrayBlue(int thread, unsigned seed) { return spun(rgb8(88, 118, 168), 0.95, 0.08, thread, seed, 45); }
Rgb white(int thread, unsigned seed) { return spun(rgb8(226, 226, 222), 0.97, 0.04, thread, seed, 46); }
Rgb khaki(int thread, unsigned seed) { return spun(rgb8(150, 134, 96), 0.95, 0.08, thread, seed, 47); }
// A tartan sett of 96 threads, the same in warp and weft.
Rgb sett(int thread, unsigned seed)
{
    static const struct { int threads; Rgb colour; } stripes[] = {
        {20, rgb8(150, 28, 34)}, {4, rgb8(24, 30, 52)}, {16, rgb8(150, 28, 34)}, {14, rgb8(28, 62, 44)},
        {2, rgb8(220, 196, 80)}, {14, rgb8(28, 62, 44)}, {10, rgb8(24, 30, 52)}, {2, rgb8(230, 228, 220)},
        {14, rgb8(24, 30, 52)}};
    int t = thread % 96;
    for (const auto& s : stripes) {
        if (t < s.threads)
            return spun(s.colour, 0.95, 0.08, thread, seed, 48);
        t -= s.threads;
    }
    return stripes[0].colour;
}

std::vector<Folder> library()
{
    const Rgb warmPebbles[] = {rgb8(196, 184, 164), rgb8(150, 128, 104), rgb8(220, 212, 196), rgb8(120, 110, 100),
                               rgb8(176, 150, 120), rgb8(96, 84, 76)};
    const Rgb greyPebbles[] = {rgb8(150, 158, 166), rgb8(98, 104, 112), rgb8(190, 192, 190), rgb8(70, 74, 80),
                               rgb8(130, 124, 116)};
    return {
        {"Animals/",
         {{"1.jpg", zebra(11)},
          {"2.jpg", leopard(12)},
          {"3.jpg", giraffe(13)},
          {"4.jpg", snake(14)},
          {"5.jpg", tiger(15)},
          {"6.jpg", pebbledLeather(rgb8(84, 50, 30), rgb8(140, 92, 56), 16)},
          {"7.jpg", smoothLeather(rgb8(48, 36, 30), 17)}}},
        {"Fabric/",
         {{"1.jpg", weave({144, 144, 3, 1, indigo, denimWeft, 0.95, 0.25, 0.1, 0.3, 0.35, rgb8(30, 34, 50), 21})},
          {"2.jpg", weave({192, 192, 2, 2, sett, sett, 0.95, 0.15, 0.08, 0.25, 0.12, rgb8(20, 16, 16), 22})},
          {"3.png", weave({112, 112, 1, 1, flax, flax, 0.85, 0.45, 0.12, 0.2, 0.25, rgb8(60, 52, 42), 23})},
          {"4.jpg", weave({128, 128, 1, 1, chambrayBlue, white, 0.92, 0.2, 0.08, 0.15, 0.15, rgb8(40, 48, 64), 24})},
          {"5.jpg", weave({44, 40, 1, 1, jute, jute, 0.66, 0.55, 0.15, 0.8, 0.3, rgb8(34, 24, 16), 25})},
          {"6.jpg", knit(rgb8(92, 94, 100), rgb8(170, 172, 176), 26)},
          {"7.jpg", weave({192, 192, 2, 1, khaki, khaki, 0.95, 0.15, 0.06, 0.15, 0.12, rgb8(40, 34, 24), 27})}}},
        {"Wood/",
         {{"1.jpg", wood({rgb8(206, 168, 118), rgb8(150, 104, 62), 22, 0.55, 0, 0.8, 0.8, 0, 31})},
          {"2.jpg", wood({rgb8(120, 82, 56), rgb8(62, 40, 28), 16, 0.95, 0.3, 0.6, 1.0, 1, 32})},
          {"3.jpg", wood({rgb8(232, 208, 170), rgb8(206, 174, 130), 28, 0.35, 0, 0.0, 0.5, 0, 33})},
          {"4.bmp", wood({rgb8(168, 92, 58), rgb8(118, 58, 36), 20, 0.7, 0, 0.2, 0.6, 0, 34})},
          {"5.jpg", wood({rgb8(226, 188, 130), rgb8(176, 112, 58), 12, 1.05, 0.3, 0.0, 0.6, 3, 35})}}},
        {"Stone/", {{"1.jpg", granite(41)}, {"2.jpg", marble(42)}, {"3.jpg", slate(43)}}},
        {"Stone/Pebbles/", {{"1.jpg", pebbles(warmPebbles, 6, 9, 44)}, {"2.jpg", pebbles(greyPebbles, 5, 7, 45)}}},
        {"Metal/", {{"1.jpg", brushedSteel(51)}, {"2.jpg", rustedSteel(52)}, {"3.jpg", hammeredCopper(53)}}},
        {"Paper/",
         {{"1.jpg", paper(rgb8(236, 228, 208), 1.0, 1.0, 61)},
          {"2.tif", paper(rgb8(214, 222, 230), 0.7, 0.5, 62)},
          {"3.jpg", paper(rgb8(176, 134, 92), 3.0, 0.7, 63)}}},
    };
}

QByteArray encode(const QImage& image, const char* name)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray ext = QByteArray(name).mid(QByteArray(name).lastIndexOf('.') + 1);
    if (ext == "tif") {
        // Qt's TIFF plugin is optional; a minimal uncompressed RGB baseline TIFF is written here.
        const quint32 w = quint32(image.width()), h = quint32(image.height());
        auto u16 = [&](quint16 v) { bytes.append(char(v & 0xff)).append(char(v >> 8)); };
        auto u32 = [&](quint32 v) { u16(quint16(v & 0xffff)); u16(quint16(v >> 16)); };
        const quint32 pixels = 8, size = w * h * 3, ifd = pixels + size, bps = ifd + 2 + 10 * 12 + 4;
        bytes.append("II*\0", 4);
        u32(ifd);
        for (quint32 y = 0; y < h; ++y)
            for (quint32 x = 0; x < w; ++x) {
                const QRgb p = image.pixel(int(x), int(y));
                bytes.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
            }
        u16(10);
        auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
            u16(tag); u16(type); u32(count);
            if (type == 3 && count == 1) { u16(quint16(value)); u16(0); } else u32(value);
        };
        entry(256, 4, 1, w);
        entry(257, 4, 1, h);
        entry(258, 3, 3, bps);
        entry(259, 3, 1, 1);
        entry(262, 3, 1, 2);
        entry(273, 4, 1, pixels);
        entry(277, 3, 1, 3);
        entry(278, 4, 1, h);
        entry(279, 4, 1, size);
        entry(284, 3, 1, 1);
        u32(0);
        u16(8); u16(8); u16(8);
        return bytes;
    }
    image.save(&buffer, ext == "jpg" ? "JPG" : ext.toUpper().constData(), ext == "jpg" ? kJpegQuality : -1);
    return bytes;
}

struct Entry
{
    QByteArray name;
    bool folder;
    quint16 method;
    quint32 crc, packed, unpacked, offset;
};

void le16(QByteArray& out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); }
void le32(QByteArray& out, quint32 v) { le16(out, quint16(v & 0xffff)); le16(out, quint16(v >> 16)); }

QByteArray deflateRaw(const QByteArray& data)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_texture_library <output.zip>\n");
        return 2;
    }
    const quint16 dosTime = 0, dosDate = quint16(((2020 - 1980) << 9) | (1 << 5) | 1);
    QByteArray zip;
    std::vector<Entry> entries;
    auto add = [&](const QByteArray& name, const QByteArray& data, bool folder) {
        Entry e{name, folder, 0, 0, 0, quint32(data.size()), quint32(zip.size())};
        QByteArray payload = data;
        e.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        if (!data.isEmpty()) {
            const QByteArray packed = deflateRaw(data);
            if (packed.size() < data.size()) {
                payload = packed;
                e.method = 8;
            }
        }
        e.packed = quint32(payload.size());
        le32(zip, 0x04034b50);
        le16(zip, folder ? 10 : 20);
        le16(zip, 0);
        le16(zip, e.method);
        le16(zip, dosTime);
        le16(zip, dosDate);
        le32(zip, e.crc);
        le32(zip, e.packed);
        le32(zip, e.unpacked);
        le16(zip, quint16(name.size()));
        le16(zip, 0);
        zip.append(name).append(payload);
        entries.push_back(e);
    };

    unsigned seed = 1;
    for (const Folder& folder : library()) {
        add(QByteArray(folder.path), QByteArray(), true);
        for (const Texture& texture : folder.textures) {
            const QImage image = render(texture.material.shader, texture.material.look, kTileSide, seed++);
            add(QByteArray(folder.path) + texture.name, encode(image, texture.name), false);
        }
    }

    const quint32 dirStart = quint32(zip.size());
    for (const Entry& e : entries) {
        le32(zip, 0x02014b50);
        le16(zip, quint16((3 << 8) | 20)); // made by Unix, so the mode bits below are read
        le16(zip, e.folder ? 10 : 20);
        le16(zip, 0);
        le16(zip, e.method);
        le16(zip, dosTime);
        le16(zip, dosDate);
        le32(zip, e.crc);
        le32(zip, e.packed);
        le32(zip, e.unpacked);
        le16(zip, quint16(e.name.size()));
        le16(zip, 0);
        le16(zip, 0);
        le16(zip, 0);
        le16(zip, 0);
        le32(zip, e.folder ? (0040755u << 16) | 0x10 : (0100644u << 16));
        le32(zip, e.offset);
        zip.append(e.name);
    }
    const quint32 dirSize = quint32(zip.size()) - dirStart;
    le32(zip, 0x06054b50);
    le16(zip, 0);
    le16(zip, 0);
    le16(zip, quint16(entries.size()));
    le16(zip, quint16(entries.size()));
    le32(zip, dirSize);
    le32(zip, dirStart);
    le16(zip, 0);

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(zip) != zip.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%d entries, %d bytes\n", int(entries.size()), int(zip.size()));
    return 0;
}
