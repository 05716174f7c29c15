// Every texture of the committed library as a user covers with it: taken from the archive by
// the browser's reader and turned into the texture plane as the window takes it, then covering
// a shaded sphere, a shaded cylinder and a flat plane larger than one tile, at 100 %, through
// the window's covering steps. Each covering is kept as a picture in the test artefacts
// (covering/library/) and checked: the selection covered and nothing else touched, no flat
// block the shading's limits do not explain, the photo's light level and its relief carried
// over. The woods also cover a clapboard-sized wall at 0 and 90 degrees, where no line along
// the synthesised patches' grid may stand out.
#include "LibraryTexture.h"
#include "app/zipviewer/cArchive.h"

#include "app/engine/CoverPreparation.h"
#include "app/engine/PhotoScenes.h"
#include "app/engine/SeamMeasure.h"
#include "app/engine/TextureSynthesis.h"

#include "datastorage/qimage/QImageConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Nurvo::Test;
using namespace Nurvo::Test::LibraryTexture;
using Nurvo::s_palvorineOpt;
using Nurvo::ZipViewer::cArchive;

namespace {


// The library's entries, in archive order: each is a case of its own, so that a covering that
// goes wrong is named by its texture. The first test holds this list to the archive.
const char* const kEntries[] = {
    "Animals/1.jpg", "Animals/2.jpg", "Animals/3.jpg", "Animals/4.jpg", "Animals/5.jpg", "Animals/6.jpg",
    "Animals/7.jpg", "Fabric/1.jpg",  "Fabric/2.jpg",  "Fabric/3.png",  "Fabric/4.jpg",  "Fabric/5.jpg",
    "Fabric/6.jpg",  "Fabric/7.jpg",  "Wood/1.jpg",    "Wood/2.jpg",    "Wood/3.jpg",    "Wood/4.bmp",
    "Wood/5.jpg",    "Stone/1.jpg",   "Stone/2.jpg",   "Stone/3.jpg",   "Stone/Pebbles/1.jpg",
    "Stone/Pebbles/2.jpg", "Metal/1.jpg", "Metal/2.jpg", "Metal/3.jpg", "Paper/1.jpg", "Paper/2.tif",
    "Paper/3.jpg",
};

std::vector<std::string> archiveNames()
{
    std::vector<std::string> names;
    cArchive archive;
    if (!archive.open(kLibrary) || !archive.readDir())
        return names;
    for (const auto& items : archive.folders)
        for (const auto& item : items) {
            QString name;
            if (archive.list_model->loadFName(long(item.offset), name))
                names.push_back(name.toStdString());
        }
    return names;
}


std::string caseName(const std::string& entry)
{
    std::string name = entry;
    for (char& c : name)
        if (c == '/' || c == '.')
            c = '_';
    return name;
}

QString picturePath(const std::string& entry, const char* shape)
{
    QString name = QString::fromStdString(entry);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral(NURVO_ARTEFACT_DIR "/covering/library/%1_%2.png").arg(name, QLatin1String(shape));
}

double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(a.size());
    mb /= double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// What one covering did to its photo, over the fully selected pixels unless said otherwise.
struct CoverMeasures
{
    int changedOutside = 0;       // unselected pixels that differ from the photo
    double keptShare = 0;         // selected pixels still at the photo's bytes
    int keptBlocks = 0;           // 8 x 8 blocks all of whose pixels are at the photo's bytes
    int flatBlocks = 0;           // 16 x 16 windows of one luma that is not at a limit of 0..255
    double clippedShare = 0;      // channels at 0 or 255
    double sourceMean = 0;        // the photo's mean luma
    double resultMean = 0;        // the result's mean luma
    double relief = 0;            // correlation of the photo's luma with the result's
};

CoverMeasures measure(const Rgb& photo, const std::vector<unsigned char>& mask, const Rgb& result)
{
    CoverMeasures m;
    const int w = photo.width, h = photo.height;
    std::vector<double> source, covered;
    int kept = 0, clipped = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* a = photo.at(x, y);
            const unsigned char* b = result.at(x, y);
            const unsigned char k = mask[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            if (k == 0)
                m.changedOutside += std::memcmp(a, b, 3) != 0;
            if (k != 255)
                continue;
            kept += std::memcmp(a, b, 3) == 0;
            for (int c = 0; c < 3; ++c)
                clipped += b[c] == 0 || b[c] == 255;
            source.push_back(lumaOf(a));
            covered.push_back(lumaOf(b));
        }
    auto inside = [&](int x0, int y0, int side) {
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
                if (mask[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 255)
                    return false;
        return true;
    };
    for (int by = 0; by + 8 <= h; by += 8)
        for (int bx = 0; bx + 8 <= w; bx += 8) {
            if (!inside(bx, by, 8))
                continue;
            bool all = true;
            for (int y = by; y < by + 8 && all; ++y)
                all = std::memcmp(photo.at(bx, y), result.at(bx, y), 8 * 3) == 0;
            m.keptBlocks += all;
        }
    // The shading limits each pixel's luma to 0..255: a block held there is the texture's
    // contrast meeting the limit, any other block of one value a hole or a smear. Windows
    // every 4 pixels: any such area of 20 x 20 holds one.
    for (int by = 0; by + 16 <= h; by += 4)
        for (int bx = 0; bx + 16 <= w; bx += 4) {
            if (!inside(bx, by, 16))
                continue;
            double lo = 255, hi = 0;
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x) {
                    lo = std::min(lo, lumaOf(result.at(x, y)));
                    hi = std::max(hi, lumaOf(result.at(x, y)));
                }
            m.flatBlocks += hi - lo < 1.0 && lo > 1.0 && hi < 254.0;
        }
    const double n = double(source.size());
    m.keptShare = kept / n;
    m.clippedShare = clipped / (3 * n);
    for (std::size_t i = 0; i < source.size(); ++i) {
        m.sourceMean += source[i] / n;
        m.resultMean += covered[i] / n;
    }
    m.relief = correlation(source, covered);
    return m;
}

// The luma of the texture, relative: its mean and its standard deviation over the mean.
struct Spread
{
    double mean = 0;
    double relative = 0;
};

Spread lumaSpread(const Rgb& image)
{
    double s = 0, s2 = 0;
    const double n = double(image.width) * double(image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double v = lumaOf(image.at(x, y));
            s += v;
            s2 += v * v;
        }
    Spread spread;
    spread.mean = s / n;
    spread.relative = std::sqrt(std::max(0.0, s2 / n - spread.mean * spread.mean)) / spread.mean;
    return spread;
}

// The correlation between the photo's luma L and Yc * L^deepness that a cover of relative
// spread c, independent of L, allows: for a product A B of independent factors
// corr(B, A B) = mean(A) sd(B) / sd(A B). A texture of strong contrast of its own (a zebra's
// stripes) leaves little of the relief in the correlation however well it is shaded.
double reliefCeiling(const Rgb& photo, const std::vector<unsigned char>& mask, double c)
{
    double s = 0, s2 = 0, n = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != 255)
            continue;
        const double b = std::pow(lumaOf(photo.bytes.data() + i * 3), 1.5); // the default deepness
        s += b;
        s2 += b * b;
        ++n;
    }
    const double mean = s / n, variance = s2 / n - mean * mean;
    // With A of mean 1 and variance c^2: var(A B) = (1 + c^2) E[B^2] - E[B]^2.
    const double product = (1.0 + c * c) * (s2 / n) - mean * mean;
    return std::sqrt(variance / product);
}

// The checks of one covering. `ceiling` is the relief the texture allows (reliefCeiling), or
// 0 where the relief is not judged.
struct CoverVerdict
{
    bool untouchedOutside;
    bool covered;
    bool noFlatBlock;
    bool lightKept;
    bool reliefKept;
};

CoverVerdict judge(const CoverMeasures& m, double ceiling)
{
    // The shading keeps the selection's mean luma at the photo's (brightness 1); only the
    // limit to 0..255 takes some away, at most what the clipped channels stand for. The relief
    // may lose a little more to that limit than the ceiling says: a zebra's whites, clipped on
    // the sphere's lit crown, keep 0.77 of it.
    return {m.changedOutside == 0, m.keptBlocks == 0 && m.keptShare < 0.01, m.flatBlocks == 0,
            std::abs(m.resultMean - m.sourceMean) <= 1.0 + 255.0 * m.clippedShare,
            ceiling <= 0.0 || m.relief > 0.7 * ceiling};
}

// The scenes, each at 100 %: a sphere and a cylinder within one tile of the library (the
// texture's centre window lies on them, bent by the relief), and a plane whose cover (1.2 times
// the selection) is larger than a tile across, grown by the synthesis. Sized to keep the thirty
// cases within some 60 s of two cores.
struct Scene
{
    const char* name;
    Rgb photo;
    std::vector<unsigned char> mask;
};

const std::vector<Scene>& scenes()
{
    static const std::vector<Scene> list = [] {
        std::vector<Scene> s;
        const int sw = 480, sh = 480;
        const double sr = 200.0;
        s.push_back({"sphere", spherePhoto(sw, sh, sr), discMask(sw, sh, (sw - 1) / 2.0, (sh - 1) / 2.0, sr, false)});
        const int cw = 600, ch = 400;
        const double cr = 170.0;
        const int top = int((ch - 1) / 2.0 - cr) + 3, bottom = int((ch - 1) / 2.0 + cr) - 3;
        s.push_back({"cylinder", cylinderPhoto(cw, ch, cr, 3), boxMask(cw, ch, RectT<int>(0, top, cw, bottom))});
        const int pw = 1200, ph = 640;
        s.push_back({"plane", planePhoto(pw, ph), boxMask(pw, ph, RectT<int>(20, 20, pw - 20, ph - 20))});
        return s;
    }();
    return list;
}

TEST(TextureLibraryCoveringTest, TheGalleryHasACaseForEveryEntryOfTheLibrary)
{
    const std::vector<std::string> names = archiveNames();
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kEntries), std::end(kEntries)))
        << "the library changed: update kEntries so that every texture is covered";
}

// Each check against the fault it is there for, on a small sphere whose result is shaded as
// the covering shades (Y' = Yc L^1.5 T / S per channel, blended by the mask) from value noise.
TEST(TextureLibraryCoveringTest, EachCheckCatchesItsFault)
{
    const int w = 160, h = 160;
    const double r = 60.0;
    const Rgb photo = spherePhoto(w, h, r);
    const std::vector<unsigned char> mask = discMask(w, h, (w - 1) / 2.0, (h - 1) / 2.0, r, false);
    const Rgb texture = noiseImage(w, h, 5);
    auto shade = [&](bool lit) {
        double S = 0, T = 0;
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (mask[i] != 0) {
                const double L = lumaOf(photo.bytes.data() + i * 3);
                S += lumaOf(texture.bytes.data() + i * 3) * (lit ? std::pow(L, 1.5) : 1.0);
                T += L;
            }
        Rgb out = photo;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const double L = lumaOf(photo.bytes.data() + i * 3), k = mask[i] / 255.0;
            for (int c = 0; c < 3; ++c) {
                const double v = texture.bytes[i * 3 + std::size_t(c)] * (lit ? std::pow(L, 1.5) : 1.0) * T / S;
                out.bytes[i * 3 + std::size_t(c)] = static_cast<unsigned char>(
                    std::lround(k * std::clamp(v, 0.0, 255.0) + (1.0 - k) * photo.bytes[i * 3 + std::size_t(c)]));
            }
        }
        return out;
    };
    auto fill = [](Rgb& image, int x0, int y0, int side, const std::function<void(unsigned char*, int, int)>& paint) {
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
                paint(image.at(x, y), x, y);
    };
    const Rgb good = shade(true);
    Rgb hole = good, flat = good, outside = good, dark = good;
    fill(hole, 72, 72, 16, [&](unsigned char* p, int x, int y) { std::copy(photo.at(x, y), photo.at(x, y) + 3, p); });
    fill(flat, 72, 72, 16, [](unsigned char* p, int, int) { p[0] = 150, p[1] = 140, p[2] = 130; });
    outside.at(2, 2)[1] ^= 1;
    for (unsigned char& b : dark.bytes)
        b = static_cast<unsigned char>(b * 0.9);
    const double ceiling = reliefCeiling(photo, mask, lumaSpread(texture).relative);
    ASSERT_GT(ceiling, 0.5);

    struct Case
    {
        const char* fault;
        Rgb result;
        CoverVerdict expected;
    };
    const Case cases[] = {
        {"none", good, {true, true, true, true, true}},
        {"a hole left at the photo", hole, {true, false, true, true, true}},
        {"a block of one colour", flat, {true, true, false, true, true}},
        {"a pixel outside changed", outside, {false, true, true, true, true}},
        {"darker than the photo", dark, {false, true, true, false, true}},
        {"the texture unshaded", shade(false), {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const CoverVerdict v = judge(measure(photo, mask, c.result), ceiling);
        EXPECT_EQ(v.untouchedOutside, c.expected.untouchedOutside);
        EXPECT_EQ(v.covered, c.expected.covered);
        EXPECT_EQ(v.noFlatBlock, c.expected.noFlatBlock);
        EXPECT_EQ(v.lightKept, c.expected.lightKept);
        EXPECT_EQ(v.reliefKept, c.expected.reliefKept);
    }
}

// The stretch measure on value noise with a straight seam across 96 columns, as a cut along a
// patch's top edge leaves one: a line is counted as next to a patch edge within one line of it.
TEST(TextureLibraryCoveringTest, TheStretchMeasureCountsASeamNextToAPatchEdge)
{
    const int w = 256, h = 256, seamLine = 100;
    const RectT<int> box(0, 0, w, h);
    const Rgb clean = noiseImage(w, h, 7);
    Rgb seamed = clean;
    for (int y = seamLine + 1; y < h; ++y)
        for (int x = 64; x < 160; ++x)
            for (int k = 0; k < 3; ++k)
                seamed.at(x, y)[k] = static_cast<unsigned char>(std::min(255, seamed.at(x, y)[k] + 60));

    struct Case
    {
        const char* what;
        bool seam;
        int edge; // the one row line with a patch edge
        int atEdges;
    };
    const Case cases[] = {
        {"seam on the edge", true, seamLine, 1},     {"seam a line below", true, seamLine - 1, 1},
        {"seam a line above", true, seamLine + 1, 1}, {"seam two lines off", true, seamLine + 2, 0},
        {"no seam", false, seamLine, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StretchLines s = stretchLines(c.seam ? seamed : clean, box, 64, 5.0, {}, {c.edge});
        EXPECT_EQ(std::count(s.rowLines.begin(), s.rowLines.end(), seamLine), c.seam ? 1 : 0);
        EXPECT_EQ(s.rowsAtEdges, c.atEdges);
        EXPECT_EQ(s.columnsAtEdges, 0);
    }
}

class TextureGalleryTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(TextureGalleryTest, CoversASphereACylinderAndAPlaneAsTheWindowDoes)
{
    const std::string entry = GetParam();
    const PixelPlane texture = libraryTexture(entry);
    ASSERT_GT(texture.width(), 0) << entry;
    const Spread spread = lumaSpread(rgbOf(texture));
    RecordProperty("texture_relative_spread", std::to_string(spread.relative));
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        const CoveredPhoto covered = coverPhoto(scene.photo, scene.mask, texture, s_palvorineOpt());
        ASSERT_TRUE(covered.committed) << covered.error;
        EXPECT_TRUE(savePicture(covered.layer, picturePath(entry, scene.name)));
        const CoverMeasures m = measure(scene.photo, scene.mask, covered.layer);
        const std::string key = scene.name;
        RecordProperty(key + "_relief", std::to_string(m.relief));
        RecordProperty(key + "_clipped", std::to_string(m.clippedShare));
        RecordProperty(key + "_means", std::to_string(m.sourceMean) + " " + std::to_string(m.resultMean));

        const double ceiling = key == "sphere" ? reliefCeiling(scene.photo, scene.mask, spread.relative) : 0.0;
        if (ceiling > 0)
            RecordProperty("sphere_relief_ceiling", std::to_string(ceiling));
        const CoverVerdict v = judge(m, ceiling);
        EXPECT_TRUE(v.untouchedOutside) << m.changedOutside << " pixels outside the selection changed";
        EXPECT_TRUE(v.covered) << m.keptBlocks << " blocks and a share of " << m.keptShare << " left uncovered";
        EXPECT_TRUE(v.noFlatBlock) << m.flatBlocks << " blocks of one value inside the cover";
        EXPECT_TRUE(v.lightKept) << "mean luma " << m.resultMean << " on a photo of " << m.sourceMean;
        EXPECT_TRUE(v.reliefKept) << "relief " << m.relief << " where the texture allows " << ceiling;
    }
}

INSTANTIATE_TEST_SUITE_P(Library, TextureGalleryTest, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<const char*>& info) { return caseName(info.param); });

// A clapboard wall: a flat plane of 2600 x 1400 selected pixels, about three tiles by two at
// 0 degrees (the synthesis grows a cover of 3120 x 1680), covered with a wood at 0 and 90. A
// wall is some 20 s of two cores: the wood whose lines came closest to the limits stands for
// the five (all five met them when measured).
struct WoodCase
{
    const char* entry;
    int angle;
};

// Lines with a seam-like stretch beyond the texture's own share of them.
constexpr double kStretchAllowance = 0.01;

// The lines of the wall's box along which synthesised patches have their edges: before each
// patch's first line and after its last, across the cover's columns and down its rows, taken
// to the box as the covering lays a flat cover (centred on it, turned by 0 or 90 degrees).
struct PatchEdges
{
    std::vector<int> columns; // box column lines (the step after box column l)
    std::vector<int> rows;
};

PatchEdges patchEdges(int W, int H, int angle, const Nurvo::PatchLayout& layout)
{
    const Nurvo::Detail::SizeT<int> cover = Nurvo::coverBoxSize(W, H, angle);
    // The cover's lines along one side with patch edges: patch k spans k step .. k step + patch - 1.
    auto coverLines = [&](int size) {
        std::vector<int> lines;
        for (int start = 0; start + layout.overlap < size; start += layout.step) {
            if (start > 0)
                lines.push_back(start - 1);
            if (start + layout.patch < size)
                lines.push_back(start + layout.patch - 1);
        }
        return lines;
    };
    const int offsetX = (cover.width - W) / 2, offsetY = (cover.height - H) / 2;
    PatchEdges edges;
    for (int l : coverLines(cover.width)) {
        if (angle == 0)
            edges.columns.push_back(l - offsetX);
        else // cover x = box y + W / 2 - H / 2 + offsetX
            edges.rows.push_back(l - (W / 2 - H / 2 + offsetX));
    }
    for (int l : coverLines(cover.height)) {
        if (angle == 0)
            edges.rows.push_back(l - offsetY);
        else // cover y = W / 2 + H / 2 + offsetY - box x: the step after cover line l is box line x - 1
            edges.columns.push_back(W / 2 + H / 2 + offsetY - l - 1);
    }
    return edges;
}

// How many of the lines 0..lines - 1 lie within one of an edge.
int linesNearEdges(int lines, const std::vector<int>& edges)
{
    int count = 0;
    for (int l = 0; l < lines; ++l)
        count += nextToEdge(l, edges);
    return count;
}

class WoodSeamTest : public ::testing::TestWithParam<WoodCase>
{
};

TEST_P(WoodSeamTest, NoStraightLineAlongThePatchGridOnAWall)
{
    const WoodCase c = GetParam();
    const PixelPlane texture = libraryTexture(c.entry);
    ASSERT_GT(texture.width(), 0) << c.entry;
    const int w = 2640, h = 1440;
    const RectT<int> box(20, 20, w - 20, h - 20);
    const Rgb photo = planePhoto(w, h);
    s_palvorineOpt options;
    options.angle = c.angle;
    const CoveredPhoto covered = coverPhoto(photo, boxMask(w, h, box), texture, options);
    ASSERT_TRUE(covered.committed) << covered.error;
    EXPECT_TRUE(savePicture(covered.layer, picturePath(c.entry, c.angle == 0 ? "wall_0" : "wall_90")));

    const Rgb tile = rgbOf(texture);
    const Nurvo::PatchLayout layout = Nurvo::patchLayoutForSide(std::min(tile.width, tile.height));
    const int period = layout.step;
    const LineSteps own = lineSteps(tile, RectT<int>(0, 0, tile.width, tile.height), period);
    const LineSteps steps = lineSteps(covered.layer, box, period);
    RecordProperty("columns", std::to_string(steps.worstColumn) + " at " + std::to_string(steps.worstColumnAt));
    RecordProperty("rows", std::to_string(steps.worstRow) + " at " + std::to_string(steps.worstRowAt));
    RecordProperty("column_folds", std::to_string(steps.worstColumnFold));
    RecordProperty("row_folds", std::to_string(steps.worstRowFold));
    // The limits of the seam measure on textures made by code; the texture's own lines,
    // turned with it, are the floor.
    const double columnFloor = c.angle == 0 ? own.worstColumn : own.worstRow;
    const double rowFloor = c.angle == 0 ? own.worstRow : own.worstColumn;
    EXPECT_LE(steps.worstColumn, std::max(2.0, columnFloor)) << "texture's own " << columnFloor;
    EXPECT_LE(steps.worstRow, std::max(2.0, rowFloor)) << "texture's own " << rowFloor;
    EXPECT_LE(steps.worstColumnFold, 1.2);
    EXPECT_LE(steps.worstRowFold, 1.2);

    // Short seams across the grain, which the whole-line means average away.
    const StretchLines ownStretches = stretchLines(tile, RectT<int>(0, 0, tile.width, tile.height));
    const PatchEdges edges = patchEdges(box.width(), box.height(), c.angle, layout);
    const StretchLines stretches = stretchLines(covered.layer, box, 64, 5.0, edges.columns, edges.rows);
    RecordProperty("stretch_columns", std::to_string(stretches.columns));
    RecordProperty("stretch_rows", std::to_string(stretches.rows));
    // The texture's own share of such lines, turned with it, plus a line in a hundred.
    const double ownColumns = c.angle == 0 ? ownStretches.columns : ownStretches.rows;
    const double ownRows = c.angle == 0 ? ownStretches.rows : ownStretches.columns;
    RecordProperty("own_stretch_columns", std::to_string(ownColumns));
    RecordProperty("own_stretch_rows", std::to_string(ownRows));
    EXPECT_LE(stretches.columns, ownColumns + kStretchAllowance) << "texture's own " << ownColumns;
    EXPECT_LE(stretches.rows, ownRows + kStretchAllowance) << "texture's own " << ownRows;

    // A cut that takes a patch's whole band, or none of it, runs straight along the patch's
    // edge. The texture's own outstanding lines fall next to an edge only as often as the
    // lines there make up of the box's lines: one more than that is allowed.
    RecordProperty("stretch_columns_at_patch_edges", std::to_string(stretches.columnsAtEdges));
    RecordProperty("stretch_rows_at_patch_edges", std::to_string(stretches.rowsAtEdges));
    const double columnsByChance =
        double(stretches.columnLines.size()) * linesNearEdges(box.width() - 1, edges.columns) / (box.width() - 1);
    const double rowsByChance =
        double(stretches.rowLines.size()) * linesNearEdges(box.height() - 1, edges.rows) / (box.height() - 1);
    EXPECT_LE(stretches.columnsAtEdges, columnsByChance + 1.0) << "of " << stretches.columnLines.size();
    EXPECT_LE(stretches.rowsAtEdges, rowsByChance + 1.0) << "of " << stretches.rowLines.size();
}

INSTANTIATE_TEST_SUITE_P(Woods, WoodSeamTest,
                         ::testing::Values(WoodCase{"Wood/3.jpg", 0}, WoodCase{"Wood/3.jpg", 90}),
                         [](const ::testing::TestParamInfo<WoodCase>& info) {
                             return caseName(info.param.entry) + "_" + std::to_string(info.param.angle);
                         });

} // namespace
