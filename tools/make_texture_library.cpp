// Writes the texture library resources/TextureLibrary.zip from procedural textures:
//   make_texture_library <output file>
//
// The archive is written here byte by byte so that it holds only what the editor's reader
// reads: ASCII names, a folder entry (MS-DOS directory bit) before the files of that folder,
// methods 0 and 8 only, sizes and CRC in the local headers (no data descriptors), no
// encryption, fixed times, so that the output is the same on every run.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSide = 256;

// Smooth value noise on a periodic lattice of `cells`, so the textures tile.
struct Noise
{
    explicit Noise(unsigned seed) : seed(seed) {}
    double lattice(int x, int y, int cells) const
    {
        x = ((x % cells) + cells) % cells;
        y = ((y % cells) + cells) % cells;
        unsigned h = seed * 374761393u + unsigned(x) * 668265263u + unsigned(y) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return double(h ^ (h >> 16)) / 4294967295.0;
    }
    double value(double u, double v, int cells) const // u, v in [0, 1)
    {
        const double x = u * cells, y = v * cells;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        double fx = x - x0, fy = y - y0;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const double a = lattice(x0, y0, cells), b = lattice(x0 + 1, y0, cells);
        const double c = lattice(x0, y0 + 1, cells), d = lattice(x0 + 1, y0 + 1, cells);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }
    double fbm(double u, double v, int cells, int octaves) const
    {
        double sum = 0, amp = 0.5, norm = 0;
        for (int o = 0; o < octaves; ++o, cells *= 2, amp *= 0.5) {
            sum += amp * value(u, v, cells);
            norm += amp;
        }
        return sum / norm;
    }
    unsigned seed;
};

// Distance to the nearest of a periodic jittered grid of points, and to the second nearest.
void cellular(const Noise& n, double u, double v, int cells, double& f1, double& f2)
{
    f1 = f2 = 10;
    const double x = u * cells, y = v * cells;
    const int cx = int(x), cy = int(y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            const double px = gx + n.lattice(gx, gy, cells), py = gy + n.lattice(gx + 101, gy + 37, cells);
            const double d = std::hypot(px - x, py - y);
            if (d < f1) {
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
}

QRgb mix(QColor a, QColor b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return qRgb(int(a.red() + (b.red() - a.red()) * t + 0.5), int(a.green() + (b.green() - a.green()) * t + 0.5),
                int(a.blue() + (b.blue() - a.blue()) * t + 0.5));
}

using Shader = std::function<QRgb(double u, double v)>;

QImage render(const Shader& shader)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x)
            line[x] = shader((x + 0.5) / kSide, (y + 0.5) / kSide);
    }
    return image;
}

struct Texture
{
    const char* name; // file name inside its folder; the extension picks the encoding
    Shader shader;
};

struct Folder
{
    const char* path; // with the trailing slash
    std::vector<Texture> textures;
};

std::vector<Folder> library()
{
    const Noise n1(1), n2(2), n3(3), n4(4), n5(5), n6(6), n7(7), n8(8);
    auto stripes = [=](QColor a, QColor b, int count, double wobble, const Noise& n) {
        return [=](double u, double v) {
            const double s = std::sin((u + wobble * n.fbm(u, v, 4, 3)) * count * 2 * M_PI);
            return mix(a, b, s > 0.1 ? 1.0 : 0.0);
        };
    };
    auto spots = [=](QColor ground, QColor rim, QColor inner, int cells, const Noise& n) {
        return [=](double u, double v) {
            double f1, f2;
            cellular(n, u, v, cells, f1, f2);
            const double g = n.fbm(u, v, 8, 3) * 0.15;
            if (f1 < 0.22 + g)
                return mix(inner, rim, 0.2);
            if (f1 < 0.34 + g)
                return rim.rgb();
            return mix(ground, ground.darker(120), n.fbm(u, v, 16, 2));
        };
    };
    auto patches = [=](QColor patch, QColor line, int cells, const Noise& n) {
        return [=](double u, double v) {
            double f1, f2;
            cellular(n, u, v, cells, f1, f2);
            return (f2 - f1 < 0.12 + 0.05 * n.fbm(u, v, 8, 2)) ? line.rgb() : mix(patch, patch.darker(130), n.fbm(u, v, 8, 3));
        };
    };
    auto scales = [=](QColor a, QColor b, int cells, const Noise& n) {
        return [=](double u, double v) {
            double f1, f2;
            cellular(n, u, v, cells, f1, f2);
            return mix(a, b, f1 * 1.4);
        };
    };
    auto wood = [=](QColor light, QColor dark, double rings, const Noise& n) {
        return [=](double u, double v) {
            const double r = std::fmod((u + 0.35 * n.fbm(u, v * 0.25, 4, 4)) * rings, 1.0);
            return mix(light, dark, std::pow(r, 3.0) + 0.2 * n.fbm(u, v, 32, 2));
        };
    };
    auto stone = [=](QColor a, QColor b, int cells, const Noise& n) {
        return [=](double u, double v) { return mix(a, b, n.fbm(u, v, cells, 6) * 1.6 - 0.3); };
    };
    auto marble = [=](QColor a, QColor b, double veins, const Noise& n) {
        return [=](double u, double v) {
            const double s = std::abs(std::sin((u + v + 2.0 * n.fbm(u, v, 4, 5)) * veins * M_PI));
            return mix(b, a, std::pow(s, 0.3));
        };
    };
    auto weave = [=](QColor warp, QColor weft, int threads, const Noise& n) {
        return [=](double u, double v) {
            const int i = int(u * threads), j = int(v * threads);
            const bool over = ((i + j) & 1) != 0;
            const double along = over ? std::fmod(v * threads, 1.0) : std::fmod(u * threads, 1.0);
            const double shade = 0.75 + 0.25 * std::sin(along * M_PI) - 0.1 * n.fbm(u, v, 32, 2);
            const QColor c = over ? warp : weft;
            return qRgb(int(c.red() * shade), int(c.green() * shade), int(c.blue() * shade));
        };
    };
    auto plaid = [=](QColor base, QColor a, QColor b, int bands) {
        return [=](double u, double v) {
            auto band = [&](double t) { return std::fmod(t * bands, 1.0); };
            const double x = band(u), y = band(v);
            QColor c = base;
            if (x < 0.2 || y < 0.2)
                c = a;
            if ((x > 0.5 && x < 0.58) || (y > 0.5 && y < 0.58))
                c = b;
            const bool twill = (int(u * kSide) + int(v * kSide)) % 4 < 2;
            return twill ? c.rgb() : c.darker(115).rgb();
        };
    };

    return {
        {"Animals/",
         {{"1.jpg", stripes(QColor(245, 240, 230), QColor(25, 25, 25), 7, 0.12, n1)},
          {"2.jpg", spots(QColor(215, 170, 90), QColor(50, 35, 20), QColor(150, 100, 45), 6, n2)},
          {"3.jpg", patches(QColor(190, 120, 50), QColor(240, 230, 205), 5, n3)},
          {"4.jpg", scales(QColor(90, 120, 60), QColor(30, 45, 25), 12, n4)},
          {"5.jpg", stripes(QColor(225, 130, 40), QColor(30, 20, 15), 5, 0.2, n5)}}},
        {"Fabric/",
         {{"1.jpg", weave(QColor(40, 70, 130), QColor(200, 200, 210), 32, n1)},
          {"2.jpg", plaid(QColor(150, 30, 35), QColor(30, 60, 40), QColor(230, 210, 90), 4)},
          {"3.png", weave(QColor(170, 150, 120), QColor(140, 120, 95), 48, n2)},
          {"4.jpg", plaid(QColor(40, 50, 90), QColor(20, 20, 30), QColor(200, 200, 200), 6)}}},
        {"Wood/",
         {{"1.jpg", wood(QColor(205, 160, 110), QColor(120, 75, 40), 9, n3)},
          {"2.jpg", wood(QColor(170, 110, 60), QColor(80, 40, 20), 14, n4)},
          {"3.jpg", wood(QColor(225, 200, 160), QColor(160, 125, 85), 6, n5)},
          {"4.bmp", wood(QColor(120, 70, 45), QColor(55, 30, 20), 11, n6)}}},
        {"Stone/",
         {{"1.jpg", stone(QColor(60, 60, 62), QColor(190, 188, 182), 4, n6)},
          {"2.jpg", marble(QColor(235, 232, 225), QColor(90, 90, 95), 3, n7)},
          {"3.jpg", patches(QColor(150, 140, 125), QColor(70, 65, 60), 6, n8)}}},
        {"Stone/Pebbles/",
         {{"1.jpg", scales(QColor(190, 180, 165), QColor(70, 65, 60), 7, n1)},
          {"2.jpg", scales(QColor(150, 160, 170), QColor(40, 45, 50), 9, n2)}}},
        {"Metal/",
         {{"1.jpg", stone(QColor(110, 115, 120), QColor(200, 205, 210), 64, n3)},
          {"2.jpg", stone(QColor(120, 60, 30), QColor(190, 120, 60), 8, n4)}}},
        {"Paper/",
         {{"1.jpg", stone(QColor(225, 215, 190), QColor(245, 240, 225), 32, n5)},
          {"2.tif", stone(QColor(200, 210, 220), QColor(240, 245, 250), 16, n6)}}},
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
    image.save(&buffer, ext == "jpg" ? "JPG" : ext.toUpper().constData(), ext == "jpg" ? 88 : -1);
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

    for (const Folder& folder : library()) {
        add(QByteArray(folder.path), QByteArray(), true);
        for (const Texture& texture : folder.textures)
            add(QByteArray(folder.path) + texture.name, encode(render(texture.shader), texture.name), false);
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
