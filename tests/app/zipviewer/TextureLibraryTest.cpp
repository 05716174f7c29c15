// The committed texture library as a user meets it: every texture, decoded by the browser's
// own reader, is a large tile that wraps without a seam, has structure everywhere (no flat
// patches, no bands or contour steps) and colour that varies; the names the editor relies on
// are there and its folders are translated; a fresh run of the generator gives the same bytes.
// Each measure is shown to catch its fault on a small tile made here, and a contact sheet of
// the library with the measures is written with the test results.
#include "LibraryTexture.h"
#include "app/zipviewer/cArchive.h"

#include "app/ZipFixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace Nurvo::Test;
using Nurvo::Test::LibraryTexture::kLibrary;
using Nurvo::ZipViewer::cArchive;

namespace {

struct Texture
{
    QString name;
    QImage image;
};

// Every texture of the library, in archive order, decoded at full size by our reader.
const std::vector<Texture>& library()
{
    static const std::vector<Texture> textures = [] {
        std::vector<Texture> all;
        cArchive archive;
        if (!archive.open(kLibrary) || !archive.readDir())
            return all;
        for (const auto& items : archive.folders)
            for (const auto& item : items) {
                Texture t;
                archive.list_model->loadFName(long(item.offset), t.name);
                archive.list_model->loadItem(long(item.offset), item.type, false, &t.image, nullptr);
                all.push_back(t);
            }
        return all;
    }();
    return textures;
}

// Luminance in 8-bit levels, row by row.
std::vector<double> luma(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<double> y(size_t(rgb.width()) * rgb.height());
    for (int r = 0; r < rgb.height(); ++r) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(r));
        for (int x = 0; x < rgb.width(); ++x)
            y[size_t(r) * rgb.width() + x] = 0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
    }
    return y;
}

// How much the picture changes across the line before column x (before row x when `columns`
// is false), with the tile wrapped: the mean over the line of the difference between the
// means of the `window` pixels on either side. Averaging lets grain cancel while a break in
// the structure stands out; a wide window also lets a weave's threads cancel, so that a step
// in brightness shows.
std::vector<double> lineSteps(const QImage& image, bool columns, int window)
{
    const std::vector<double> y = luma(image);
    const int w = image.width(), h = image.height();
    const int lines = columns ? w : h, along = columns ? h : w;
    std::vector<double> steps(size_t(lines), 0);
    // Running sums, at each position along the lines, across three turns of the wrapped tile.
    std::vector<double> sums(size_t(3 * lines + 1));
    for (int p = 0; p < along; ++p) {
        for (int l = 0; l < 3 * lines; ++l) {
            const int at = l % lines;
            sums[size_t(l) + 1] = sums[size_t(l)] + (columns ? y[size_t(p) * w + at] : y[size_t(at) * w + p]);
        }
        for (int l = 0; l < lines; ++l) {
            const int start = l + lines; // line l one turn on, so that both windows lie inside
            const double before = sums[size_t(start)] - sums[size_t(start - window)];
            const double after = sums[size_t(start + window)] - sums[size_t(start)];
            steps[size_t(l)] += std::abs(after - before) / window;
        }
    }
    for (double& s : steps)
        s /= along;
    return steps;
}

// The wrap-around line against the 99th percentile of the lines whose windows lie inside the
// tile. A quarter more is allowed: in a smooth JPEG texture the 8-pixel block edges, of which
// the wrap line is one, step a little more than other lines; a seam that shows steps by far
// more.
struct SeamMeasure
{
    double seam;
    double interior;
    bool holds() const { return seam <= 1.25 * interior; }
};

// The worse of a fine (4-pixel) and a coarse (16-pixel) look at the wrap line.
SeamMeasure seamOf(const QImage& image, bool columns)
{
    SeamMeasure worst{0, 1};
    for (int window : {4, 16}) {
        const std::vector<double> steps = lineSteps(image, columns, window);
        std::vector<double> inside(steps.begin() + window, steps.end() - window + 1);
        std::sort(inside.begin(), inside.end());
        const SeamMeasure m{steps[0], inside[size_t(0.99 * (inside.size() - 1))]};
        if (m.seam * worst.interior >= worst.seam * m.interior)
            worst = m;
    }
    return worst;
}

// The smallest standard deviation of luminance over the image's 32 x 32 blocks.
double flattestBlock(const QImage& image)
{
    const std::vector<double> y = luma(image);
    const int w = image.width(), side = 32;
    double least = 1e9;
    for (int by = 0; by + side <= image.height(); by += side)
        for (int bx = 0; bx + side <= w; bx += side) {
            double s = 0, s2 = 0;
            for (int r = by; r < by + side; ++r)
                for (int x = bx; x < bx + side; ++x) {
                    const double v = y[size_t(r) * w + x];
                    s += v;
                    s2 += v * v;
                }
            const double n = side * side, mean = s / n;
            least = std::min(least, std::sqrt(std::max(0.0, s2 / n - mean * mean)));
        }
    return least;
}

// Faults of a channel's histogram between its 0.5 % and 99.5 % points: an empty level
// (posterised or stretched data, hard steps) or a level far fuller than its neighbours
// (flat areas, hard two-colour edges). Levels 0 and 255 are left out: clipping is no step.
struct HistogramMeasure
{
    int gaps = 0;
    double spike = 0; // the worst ratio of a level's count to the median of its neighbourhood
    bool holds() const { return gaps == 0 && spike <= 3; }
};

HistogramMeasure histogramOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    HistogramMeasure worst;
    for (int channel = 0; channel < 3; ++channel) {
        std::vector<double> count(256, 0);
        for (int r = 0; r < rgb.height(); ++r) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(r));
            for (int x = 0; x < rgb.width(); ++x)
                ++count[size_t(channel == 0 ? qRed(line[x]) : channel == 1 ? qGreen(line[x]) : qBlue(line[x]))];
        }
        const double total = double(rgb.width()) * rgb.height();
        int low = 0, high = 255;
        for (double seen = 0; low < 255 && (seen += count[size_t(low)]) < 0.005 * total;)
            ++low;
        for (double seen = 0; high > 0 && (seen += count[size_t(high)]) < 0.005 * total;)
            --high;
        low = std::max(low, 1);
        high = std::min(high, 254);
        for (int level = low; level <= high; ++level) {
            if (count[size_t(level)] == 0)
                ++worst.gaps;
            std::vector<double> around;
            for (int k = std::max(low, level - 6); k <= std::min(high, level + 6); ++k)
                if (k != level)
                    around.push_back(count[size_t(k)]);
            if (around.size() < 4)
                continue;
            std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
            const double median = std::max(1.0, around[around.size() / 2]);
            worst.spike = std::max(worst.spike, count[size_t(level)] / median);
        }
    }
    return worst;
}

// Spread of colour, apart from brightness: the standard deviation of red minus green and of
// blue minus green over the means of 16 x 16 blocks (grain averages out), the larger one.
double colourSpread(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int side = 16;
    std::vector<double> rg, bg;
    for (int by = 0; by + side <= rgb.height(); by += side)
        for (int bx = 0; bx + side <= rgb.width(); bx += side) {
            double r = 0, g = 0, b = 0;
            for (int y = by; y < by + side; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                for (int x = bx; x < bx + side; ++x) {
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                }
            }
            rg.push_back((r - g) / (side * side));
            bg.push_back((b - g) / (side * side));
        }
    auto deviation = [](const std::vector<double>& v) {
        double s = 0, s2 = 0;
        for (double x : v) {
            s += x;
            s2 += x * x;
        }
        const double mean = s / v.size();
        return std::sqrt(std::max(0.0, s2 / v.size() - mean * mean));
    };
    return std::max(deviation(rg), deviation(bg));
}

// Floors that photographs of materials clear and drawn or posterised pictures do not.
constexpr double kFlatFloor = 1.5;
constexpr double kColourFloor = 1.0;

struct Verdict
{
    bool size, tiles, flat, histogram, colour;
    bool all() const { return size && tiles && flat && histogram && colour; }
};

Verdict judge(const QImage& image)
{
    const SeamMeasure across = seamOf(image, true), down = seamOf(image, false);
    return {image.width() >= 1024 && image.height() >= 1024, across.holds() && down.holds(),
            flattestBlock(image) >= kFlatFloor, histogramOf(image).holds(), colourSpread(image) >= kColourFloor};
}

class TextureLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_FALSE(library().empty()) << kLibrary.toStdString(); }
};

TEST_F(TextureLibraryTest, EveryTextureIsALargeSeamlessDetailedColouredTile)
{
    for (const Texture& t : library()) {
        SCOPED_TRACE(t.name.toStdString());
        ASSERT_FALSE(t.image.isNull());
        EXPECT_GE(t.image.width(), 1024);
        EXPECT_GE(t.image.height(), 1024);
        for (bool columns : {true, false}) {
            const SeamMeasure m = seamOf(t.image, columns);
            EXPECT_TRUE(m.holds()) << (columns ? "left/right" : "top/bottom") << " seam " << m.seam
                                   << " above the interior's " << m.interior;
        }
        EXPECT_GE(flattestBlock(t.image), kFlatFloor);
        const HistogramMeasure h = histogramOf(t.image);
        EXPECT_EQ(h.gaps, 0);
        EXPECT_LE(h.spike, 3);
        EXPECT_GE(colourSpread(t.image), kColourFloor);
    }
}

// A tile made of waves and grain: `period` false gives wave counts that are not whole over
// the tile, so opposite edges do not meet.
QImage waves(bool period, int side = 1024)
{
    QImage image(side, side, QImage::Format_RGB32);
    const double a = period ? 3 : 3.37, b = period ? 2 : 2.41;
    unsigned state = 12345;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side, v = double(y) / side;
            state = state * 1664525u + 1013904223u;
            const double grain = ((state >> 8) % 1000) / 1000.0 * 8 - 4;
            const double l = 120 + 45 * std::sin(2 * M_PI * (a * u + 0.3 * std::sin(2 * M_PI * b * v)))
                             + 15 * std::sin(2 * M_PI * (17 * u + 11 * v)) + grain;
            const double tint = 12 * std::sin(2 * M_PI * b * v);
            auto level = [](double c) { return std::clamp(int(c), 0, 255); };
            line[x] = qRgb(level(l + tint), level(l), level(l - tint));
        }
    }
    return image;
}

// The measures on fixtures with one fault each, as the old library had them: each fault is
// caught by its measure, and the sound fixture passes them all.
TEST_F(TextureLibraryTest, EachMeasureCatchesItsFault)
{
    struct Case
    {
        const char* what;
        std::function<QImage()> make;
        bool Verdict::*caught; // null for the sound tile
    };
    const Case cases[] = {
        {"sound tile", [] { return waves(true); }, nullptr},
        {"waves that do not fit the tile", [] { return waves(false); }, &Verdict::tiles},
        {"a flat patch painted in",
         [] {
             QImage out = waves(true);
             QPainter(&out).fillRect(200, 200, 160, 160, QColor(out.pixel(280, 280)));
             return out;
         },
         &Verdict::flat},
        {"posterised into 20 levels per channel",
         [] {
             QImage out = waves(true);
             for (int y = 0; y < out.height(); ++y) {
                 auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
                 auto step = [](int v) { return std::min(255, (v / 13) * 13 + 6); };
                 for (int x = 0; x < out.width(); ++x)
                     line[x] = qRgb(step(qRed(line[x])), step(qGreen(line[x])), step(qBlue(line[x])));
             }
             return out;
         },
         &Verdict::histogram},
        {"hard-edged two-colour bands",
         [] {
             QImage out = waves(true);
             for (int y = 0; y < out.height(); ++y) {
                 auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
                 for (int x = 0; x < out.width(); ++x)
                     line[x] = qGreen(line[x]) > 125 ? qRgb(205, 160, 110) : qRgb(120, 75, 40);
             }
             return out;
         },
         &Verdict::histogram},
        {"grey", [] { return waves(true).convertToFormat(QImage::Format_Grayscale8); }, &Verdict::colour},
        {"512 pixels", [] { return waves(true, 512); }, &Verdict::size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Verdict v = judge(c.make());
        if (!c.caught) {
            EXPECT_TRUE(v.all());
            continue;
        }
        EXPECT_FALSE(v.*c.caught);
    }
}

// The default texture and the ones the window's tests pick; every folder's own name has a
// translation in each catalogue, since the browser shows folders translated.
TEST_F(TextureLibraryTest, NamesTheEditorReliesOnAreThereAndFoldersAreTranslated)
{
    std::set<QString> names, folders;
    for (const Texture& t : library()) {
        names.insert(t.name);
        const QStringList parts = t.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < parts.size(); ++i)
            folders.insert(parts[i]);
    }
    for (const char* name : {"Animals/1.jpg", "Fabric/2.jpg", "Wood/1.jpg"})
        EXPECT_EQ(names.count(QLatin1String(name)), 1u) << name;
    for (const char* folder : {"Animals", "Fabric", "Wood", "Stone", "Pebbles", "Metal", "Paper"})
        EXPECT_EQ(folders.count(QLatin1String(folder)), 1u) << folder;

    const QDir catalogues(QStringLiteral(NURVO_SOURCE_DIR "/resources/Translations"));
    const QStringList files = catalogues.entryList({QStringLiteral("palvorine_*.ts")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(catalogues.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        std::map<QString, QString> translated;
        QString context, source;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation") && context == QLatin1String("ZipLibrary"))
                translated[source] = xml.readElementText();
        }
        ASSERT_FALSE(xml.hasError());
        for (const QString& folder : folders)
            EXPECT_FALSE(translated[folder].isEmpty()) << folder.toStdString();
    }
}

TEST_F(TextureLibraryTest, AFreshRunOfTheGeneratorGivesTheCommittedBytes)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString fresh = out.filePath(QStringLiteral("TextureLibrary.zip"));
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(NURVO_MAKE_TEXTURE_LIBRARY), {fresh});
    ASSERT_TRUE(run.waitForFinished(-1));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(readAll(fresh) == readAll(kLibrary)) << "run make_texture_library resources/TextureLibrary.zip";
}

// Every texture as a thumbnail beside the wrap-around corner at 100 % (four copies meeting
// in the middle), each with its measures, for review by eye.
TEST_F(TextureLibraryTest, ContactSheetWithTheMeasures)
{
    const int thumb = 256, columns = 4, label = 40;
    const int count = int(library().size()), rows = (count + columns - 1) / columns;
    QImage sheet(columns * 2 * thumb, rows * (thumb + label), QImage::Format_RGB32);
    sheet.fill(QColor(48, 48, 48));
    QPainter p(&sheet);
    p.setPen(Qt::white);
    for (int k = 0; k < count; ++k) {
        const Texture& t = library()[size_t(k)];
        const int x = (k % columns) * 2 * thumb, y = (k / columns) * (thumb + label);
        p.drawImage(QRect(x, y + label, thumb, thumb),
                    t.image.scaled(thumb, thumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const int w = t.image.width(), h = t.image.height();
        for (int dx : {0, 1})
            for (int dy : {0, 1})
                p.drawImage(QPoint(x + thumb + dx * thumb / 2, y + label + dy * thumb / 2),
                            t.image.copy(dx ? 0 : w - thumb / 2, dy ? 0 : h - thumb / 2, thumb / 2, thumb / 2));
        const SeamMeasure a = seamOf(t.image, true), d = seamOf(t.image, false);
        const HistogramMeasure hist = histogramOf(t.image);
        const Verdict v = judge(t.image);
        p.drawText(QRect(x + 4, y, 2 * thumb - 8, label), Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("%1 %2x%3 %4\nseam %5/%6 %7/%8 flat %9 spike %10 colour %11")
                       .arg(t.name).arg(w).arg(h).arg(v.all() ? QStringLiteral("ok") : QStringLiteral("FAILS"))
                       .arg(a.seam, 0, 'f', 1).arg(a.interior, 0, 'f', 1)
                       .arg(d.seam, 0, 'f', 1).arg(d.interior, 0, 'f', 1)
                       .arg(flattestBlock(t.image), 0, 'f', 1).arg(hist.spike, 0, 'f', 1)
                       .arg(colourSpread(t.image), 0, 'f', 1));
    }
    p.end();
    const QString folder = QStringLiteral(NURVO_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/TextureLibrary-contact-sheet.png")));
}

} // namespace
