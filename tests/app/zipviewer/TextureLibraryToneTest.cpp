// The ends of the tone scale in a covering: photo-like scenes made by code (a dark glossy saucer
// shading into near black, a navy jacket, a shutter with a pink flower of luminance about 205, a
// sunlit deck, the inside of a cup, a bowl whose shadow is a smooth dark gradient), covered with
// library textures and with a plain colour at Deepness 50, 15 and 5, as 8-bit sRGB photos and as
// 16-bit and Adobe RGB ones.
//
// The shading's formula, Y' = Yc L^deepness T / S, itself sends part of a scene to black or white:
// what it does to each scene is worked out here from the scene's own pixels (and, for a texture,
// from the part of the texture the cover is cut from), and the covering must keep to it: its
// shares of pixels at 0..7 and at 248..255 and its correlation with the photo's luminance are
// those of the formula, and a plain colour gives every pixel the formula's value rounded once into
// the photo's own samples, so a smooth gradient keeps its levels.
#include "LibraryTexture.h"
#include "app/zipviewer/cArchive.h"

#include "app/engine/CoverPreparation.h"
#include "app/engine/PhotoScenes.h"
#include "cmm/transform/cXForm.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/qimage/QImageConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::Test;
using namespace Nurvo::Test::LibraryTexture;
using Nurvo::s_palvorineOpt;
using Nurvo::DataStorage::TypeF32;
using Nurvo::DataStorage::TypeU16;
using Nurvo::DataStorage::TypeU8;

namespace {



const PixelPlane& texture(const std::string& entry)
{
    static std::map<std::string, PixelPlane> planes;
    auto it = planes.find(entry);
    if (it == planes.end())
        it = planes.emplace(entry, libraryTexture(entry)).first;
    return it->second;
}

// ---------------------------------------------------------------------------------------------
// The scenes: R, G, B samples as floats on the 0..255 scale (written into the photo's own samples
// by photoPlane), and the selection.

constexpr int kW = 200, kH = 150;

struct Scene
{
    explicit Scene(const char* n)
        : name(n)
    {
    }
    const char* name;
    std::vector<double> rgb = std::vector<double>(std::size_t(kW) * kH * 3);
    std::vector<unsigned char> mask;
};

// A pixel of luminance Y and JFIF chroma (cb, cr).
void put(Scene& s, int x, int y, double Y, double cb, double cr)
{
    double* p = &s.rgb[(std::size_t(y) * kW + std::size_t(x)) * 3];
    p[0] = std::clamp(Y + 1.402 * cr, 0.0, 255.0);
    p[1] = std::clamp(Y - 0.34414 * cb - 0.71414 * cr, 0.0, 255.0);
    p[2] = std::clamp(Y + 1.772 * cb, 0.0, 255.0);
}

// A dark glossy saucer: a shallow dome lit from the upper left, its far rim shading smoothly into
// near black (about 1 % below 8), a highlight up to about 250, a dull warm black.
Scene saucer()
{
    Scene s{"saucer"};
    const double cx = (kW - 1) / 2.0, cy = (kH - 1) / 2.0, a = 0.44 * kW, b = 0.42 * kH;
    s.mask = std::vector<unsigned char>(std::size_t(kW) * kH, 0);
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0.0, 0.8);
    const double l[3] = {-0.45 / 1.0, -0.55 / 1.0, 0.7 / 1.0};
    const double ln = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double nx = (x - cx) / a, ny = (y - cy) / b, r = std::sqrt(nx * nx + ny * ny);
            const double s2 = std::min(r * r, 1.0);
            const double n[3] = {0.85 * nx, 0.85 * ny, std::sqrt(1.0 - 0.7225 * s2)};
            const double d = 0.5 + 0.5 * (n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) / ln;
            const double hx = x - (cx - 0.16 * kW), hy = y - (cy - 0.17 * kH);
            const double Y = 3.0 + 90.0 * std::pow(std::clamp(d, 0.0, 1.0), 3.5) +
                             150.0 * std::exp(-(hx * hx + hy * hy) / (2.0 * 7.0 * 7.0)) + noise(rng);
            put(s, x, y, r < 1.0 ? Y : 60.0, -0.03 * Y, 0.04 * Y);
            s.mask[std::size_t(y) * kW + std::size_t(x)] = r < 0.97 ? 255 : 0;
        }
    return s;
}

// A navy jacket: folds of luminance 6 to 68, darker towards the bottom.
Scene navyJacket()
{
    Scene s{"navy jacket"};
    s.mask = boxMask(kW, kH, RectT<int>(4, 4, kW - 4, kH - 4));
    std::mt19937 rng(6);
    std::normal_distribution<double> noise(0.0, 0.8);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double fold = 0.5 + 0.5 * std::sin(x / 12.0 + 0.8 * std::sin(y / 18.0));
            const double Y = 6.0 + 62.0 * std::pow(fold, 1.4) * (1.0 - 0.45 * y / kH) + noise(rng);
            put(s, x, y, Y, 0.59 * Y, -0.225 * Y);
        }
    return s;
}

// A green shutter of slats (luminance 100 to 160, dark gaps) with a pink flower of luminance about
// 205 on it.
Scene shutter()
{
    Scene s{"shutter with a flower"};
    s.mask = boxMask(kW, kH, RectT<int>(4, 4, kW - 4, kH - 4));
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.8);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double t = (y % 18) / 18.0;
            double Y = t > 0.88 ? 50.0 : 100.0 + 60.0 * t, cb = -8.0, cr = -10.0;
            const double dx = x - 0.62 * kW, dy = y - 0.45 * kH, r = std::hypot(dx, dy);
            if (r < 18.0) {
                Y = 205.0 + 7.0 * std::cos(5.0 * std::atan2(dy, dx)) * r / 18.0 - 6.0 * (r / 18.0) * (r / 18.0);
                cb = 2.0, cr = 28.0;
            }
            put(s, x, y, Y + noise(rng), cb, cr);
        }
    return s;
}

// Sunlit deck planks: luminance about 185 to 230, nothing at white, dark gaps.
Scene sunlitDeck()
{
    Scene s{"sunlit deck"};
    s.mask = boxMask(kW, kH, RectT<int>(4, 4, kW - 4, kH - 4));
    std::mt19937 rng(8);
    std::normal_distribution<double> noise(0.0, 1.2);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int plank = y / 30;
            const double Y = (y % 30) >= 28 ? 70.0
                                            : 198.0 + 14.0 * std::sin(x / 37.0 + plank * 1.7) +
                                                  5.0 * std::sin(x / 5.0 + y / 3.0) + 10.0 * x / kW;
            put(s, x, y, Y + noise(rng), -20.0, 15.0);
        }
    return s;
}

// The inside of a white cup: its shadowed wall at luminance 70, its lit wall up to 230.
Scene cupInside()
{
    Scene s{"cup inside"};
    s.mask = discMask(kW, kH, (kW - 1) / 2.0, (kH - 1) / 2.0, 0.47 * kH, true);
    std::mt19937 rng(9);
    std::normal_distribution<double> noise(0.0, 0.8);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double lit = 0.5 + 0.5 * std::tanh((x - 0.42 * kW) / 30.0);
            put(s, x, y, 70.0 + 160.0 * lit - 10.0 * std::abs(y - kH / 2.0) / kH + noise(rng), 0.0, 0.0);
        }
    return s;
}

// A bowl: the lit half at 160, the shadow half a smooth gradient from 4 to 40 across, with no
// noise, where contour lines would show.
Scene bowlShadow()
{
    Scene s{"bowl shadow"};
    s.mask = boxMask(kW, kH, RectT<int>(0, 0, kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            put(s, x, y, x < kW / 2 ? 160.0 : 4.0 + 36.0 * (x - kW / 2) / (kW / 2 - 1.0), -4.0, 5.0);
    return s;
}

const Scene& scene(int index)
{
    static const std::vector<Scene> scenes = {saucer(),     navyJacket(), shutter(),
                                              sunlitDeck(), cupInside(),  bowlShadow()};
    return scenes[std::size_t(index)];
}
enum SceneId { Saucer, Navy, Shutter, Deck, Cup, Bowl };

// ---------------------------------------------------------------------------------------------
// Photos of a scene: the scene's samples as the photo's own, 8 or 16 bits, in sRGB or in Adobe RGB
// (whose tone curve has no linear toe: its darkest levels are far darker in sRGB). The Adobe RGB
// profile is colord's file, whose curve is a plain gamma.

enum Format { Srgb8, Srgb16, Adobe8 };
const char* formatName(Format f)
{
    return f == Srgb8 ? "8-bit sRGB" : f == Srgb16 ? "16-bit sRGB" : "8-bit Adobe RGB";
}

PixelPlane::ProfilePtr adobeProfile()
{
    static const PixelPlane::ProfilePtr profile = [] {
        PixelPlane::ProfilePtr p(new Nurvo::CMM::cProfile);
        return p->Load(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")) ? p : PixelPlane::ProfilePtr();
    }();
    return profile;
}

PixelPlane photoPlane(const Scene& s, Format f)
{
    const auto type = f == Srgb16 ? TypeU16 : TypeU8;
    PixelPlane plane(rgbFormat(type), SizeT<int>(kW, kH), f == Adobe8 ? adobeProfile() : srgbProfile());
    if (type == TypeU16) {
        std::vector<std::uint16_t> samples(s.rgb.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::uint16_t(std::lround(s.rgb[i] * 257.0));
        setData(plane, RectT<int>(0, 0, kW, kH), samples.data(), unsigned(kW) * 6u, rgbFormat(TypeU16));
    } else {
        std::vector<unsigned char> samples(s.rgb.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<unsigned char>(std::lround(s.rgb[i]));
        setData(plane, RectT<int>(0, 0, kW, kH), samples.data(), unsigned(kW) * 3u, rgbFormat());
    }
    return plane;
}

// The conversions between a photo's samples and float R, G, B of the working space (sRGB); null
// where plain sample conversion does.
Nurvo::SmartPtr<Nurvo::CMM::cProcessing> toWorking(const PixelPlane& plane)
{
    return Nurvo::DataStorage::GetProcessingCMM(plane.pixelFormat(Nurvo::DataStorage::FilterColor), plane.profile(),
                                                rgbFormat(TypeF32), Nurvo::SmartPtr<Nurvo::CMM::cProfile>(), -1, -1,
                                                QFlags<Nurvo::CMM::eXForm_Flags>(Nurvo::CMM::eXF_NoDeviceLink));
}

// R, G, B of the working space on the 0..255 scale.
std::vector<float> workingValues(const PixelPlane& plane)
{
    std::vector<float> v(std::size_t(kW) * kH * 3);
    const RectT<int> all(0, 0, kW, kH);
    const Nurvo::SmartPtr<Nurvo::CMM::cProcessing> to = toWorking(plane);
    if (to)
        getData(plane, all, v.data(), unsigned(kW) * 12u, to.get());
    else
        getData(plane, all, v.data(), unsigned(kW) * 12u, rgbFormat(TypeF32));
    for (float& x : v)
        x *= 255.0f;
    return v;
}

// The photo's own R, G, B samples (0..255 or 0..65535).
std::vector<int> ownSamples(const PixelPlane& plane)
{
    std::vector<std::uint16_t> v(std::size_t(kW) * kH * 3);
    const bool deep = plane.channelType(Nurvo::DataStorage::ChannelNone) == TypeU16;
    getData(plane, RectT<int>(0, 0, kW, kH), v.data(), unsigned(kW) * 6u, rgbFormat(TypeU16));
    std::vector<int> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = deep ? v[i] : v[i] / 257;
    return out;
}

// A photo like `like` holding the own samples `own`.
PixelPlane withSamples(const PixelPlane& like, const std::vector<int>& own)
{
    PixelPlane plane(like.pixelFormat(Nurvo::DataStorage::FilterColor), SizeT<int>(kW, kH), like.profile());
    const bool deep = like.channelType(Nurvo::DataStorage::ChannelNone) == TypeU16;
    std::vector<std::uint16_t> v(own.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t(deep ? own[i] : own[i] * 257);
    setData(plane, RectT<int>(0, 0, kW, kH), v.data(), unsigned(kW) * 6u, rgbFormat(TypeU16));
    return plane;
}

// Float working-space R, G, B (0..255) written into a photo's own samples, rounded once.
std::vector<int> intoOwnSamples(const std::vector<double>& rgb, const PixelPlane& like)
{
    PixelPlane plane(like.pixelFormat(Nurvo::DataStorage::FilterColor), SizeT<int>(kW, kH), like.profile());
    std::vector<float> v(rgb.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = float(rgb[i] / 255.0);
    const Nurvo::SmartPtr<Nurvo::CMM::cProcessing> from = Nurvo::DataStorage::GetProcessingCMM(
        rgbFormat(TypeF32), Nurvo::SmartPtr<Nurvo::CMM::cProfile>(), like.pixelFormat(Nurvo::DataStorage::FilterColor),
        like.profile(), -1, -1, QFlags<Nurvo::CMM::eXForm_Flags>(Nurvo::CMM::eXF_NoDeviceLink));
    if (from)
        setData(plane, RectT<int>(0, 0, kW, kH), v.data(), unsigned(kW) * 12u, from.get());
    else
        setData(plane, RectT<int>(0, 0, kW, kH), v.data(), unsigned(kW) * 12u, rgbFormat(TypeF32));
    return ownSamples(plane);
}

double luma(const float* rgb)
{
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}
double luma(const unsigned char* rgb)
{
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        ma += a[i], mb += b[i];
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

// Over the fully selected pixels, luminance of the working space.
struct Tones
{
    double dark = 0;   // share at 0..7
    double bright = 0; // share at 248..255
    double white = 0;  // share at pure white
    double relief = 0; // correlation with the photo's luminance
};

Tones tones(const std::vector<double>& source, const std::vector<double>& Y, const std::vector<bool>& white)
{
    Tones t;
    for (std::size_t i = 0; i < Y.size(); ++i) {
        t.dark += Y[i] < 7.5;
        t.bright += Y[i] >= 247.5;
        t.white += white[i];
    }
    const double n = double(Y.size());
    t.dark /= n, t.bright /= n, t.white /= n;
    t.relief = correlation(source, Y);
    return t;
}

// The shading's colour of luminance Y with the chroma shrunk into the RGB cube, R, G, B.
void shaded(double Y, double cb, double cr, double rgb[3])
{
    Y = std::clamp(Y, 0.0, 255.0);
    const double offset[3] = {1.402 * cr, -0.34414 * cb - 0.71414 * cr, 1.772 * cb};
    double t = 1.0;
    for (const double o : offset) {
        if (Y + o > 255.0)
            t = std::min(t, (255.0 - Y) / o);
        else if (Y + o < 0.0)
            t = std::min(t, Y / -o);
    }
    for (int c = 0; c < 3; ++c)
        rgb[c] = std::clamp(Y + t * offset[c], 0.0, 255.0);
}

// ---------------------------------------------------------------------------------------------

struct Case
{
    SceneId scene;
    Format format;
    const char* texture; // a library entry, or null for colour mode
    int position;        // the Deepness control: the exponent is a tenth of it
};

std::string caseName(const Case& c)
{
    return std::string(scene(c.scene).name) + ", " + formatName(c.format) + ", " + (c.texture ? c.texture : "colour") +
           ", Deepness " + std::to_string(c.position);
}

void PrintTo(const Case& c, std::ostream* out) { *out << caseName(c); }

const QColor kColour(150, 190, 225);

// What the formula makes of the photo: every fully selected pixel's Y' (and, for a plain colour,
// its R, G, B) in the working space. The sums run over every selected pixel, as the shading's do.
// A texture's cover is taken as the covering cuts it from the texture's centre and lays it flat;
// the relief bends it, so its figures are the formula's up to where the bent cover samples the
// texture.
struct Expected
{
    std::vector<double> Y;
    std::vector<double> rgb; // colour mode: R, G, B of every pixel (0 where not fully selected)
};

Expected expected(const Case& c, const std::vector<float>& source)
{
    const Scene& s = scene(c.scene);
    const double d = c.position / 10.0;
    int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (s.mask[std::size_t(y) * kW + std::size_t(x)])
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    const Nurvo::Detail::SizeT<int> cover = Nurvo::coverBoxSize(x1 - x0, y1 - y0, 0);
    const double colourLuma = 0.299 * kColour.red() + 0.587 * kColour.green() + 0.114 * kColour.blue();
    std::vector<double> Yc(std::size_t(kW) * kH, colourLuma);
    if (c.texture) {
        const Rgb t = rgbOf(texture(c.texture));
        const int ox = (t.width - cover.width) / 2 + (cover.width - (x1 - x0)) / 2;
        const int oy = (t.height - cover.height) / 2 + (cover.height - (y1 - y0)) / 2;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Yc[std::size_t(y) * kW + std::size_t(x)] = luma(t.at(ox + x - x0, oy + y - y0));
    }
    double S = 0, T = 0;
    for (std::size_t i = 0; i < s.mask.size(); ++i)
        if (s.mask[i]) {
            const double L = luma(&source[i * 3]);
            S += Yc[i] * std::pow(L, d);
            T += L;
        }
    Expected e;
    e.rgb.assign(source.size(), 0.0);
    const double Cb = -0.16874 * kColour.red() - 0.33126 * kColour.green() + 0.5 * kColour.blue();
    const double Cr = 0.5 * kColour.red() - 0.41869 * kColour.green() - 0.08131 * kColour.blue();
    for (std::size_t i = 0; i < s.mask.size(); ++i) {
        if (s.mask[i] != 255)
            continue;
        const double Y = std::clamp(Yc[i] * std::pow(luma(&source[i * 3]), d) * T / S, 0.0, 255.0);
        e.Y.push_back(Y);
        if (!c.texture)
            shaded(Y, Cb, Cr, &e.rgb[i * 3]);
    }
    return e;
}

// The mean hue (degrees) of pixels' chroma.
double hueOf(double cb, double cr)
{
    return std::atan2(cr, cb) * 180.0 / 3.14159265358979323846;
}

class TextureLibraryToneTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(TextureLibraryToneTest, KeepsTheShadingsTonesOfThePhoto)
{
    const Case c = GetParam();
    const Scene& s = scene(c.scene);
    ASSERT_TRUE(c.format != Adobe8 || adobeProfile()) << "colord's Adobe RGB profile is missing";
    const PixelPlane photo = photoPlane(s, c.format);
    s_palvorineOpt options;
    options.deepness = c.position / 10.0f;
    options.colorMode = c.texture == nullptr;
    options.coverColor = kColour;
    const CoveredPlane covered = coverPlane(photo, s.mask, c.texture ? texture(c.texture) : PixelPlane(), options);
    ASSERT_TRUE(covered.committed) << covered.error;
    const std::vector<float> source = workingValues(photo);
    const std::vector<float> result = workingValues(covered.plane);
    const Expected e = expected(c, source);

    std::vector<double> L, Y;
    std::vector<bool> white, none;
    const std::vector<int> own = ownSamples(covered.plane);
    const int top = c.format == Srgb16 ? 65535 : 255;
    double darkCb = 0, darkCr = 0;
    int darkCount = 0;
    for (std::size_t i = 0; i < s.mask.size(); ++i) {
        if (s.mask[i] != 255)
            continue;
        L.push_back(luma(&source[i * 3]));
        Y.push_back(luma(&result[i * 3]));
        white.push_back(own[i * 3] == top && own[i * 3 + 1] == top && own[i * 3 + 2] == top);
        none.push_back(false);
        if (Y.back() >= 1.0 && Y.back() < 25.0) {
            const float* p = &result[i * 3];
            darkCb += -0.16874 * p[0] - 0.33126 * p[1] + 0.5 * p[2];
            darkCr += 0.5 * p[0] - 0.41869 * p[1] - 0.08131 * p[2];
            ++darkCount;
        }
    }
    const Tones photoTones = tones(L, L, none);
    const Tones got = tones(L, Y, white);
    // A plain colour's formula as it lands in the photo's samples: rounded once, read back.
    std::vector<int> ideal;
    std::vector<double> formulaY = e.Y;
    if (!c.texture) {
        ideal = intoOwnSamples(e.rgb, photo);
        const std::vector<float> back = workingValues(withSamples(photo, ideal));
        formulaY.clear();
        for (std::size_t i = 0; i < s.mask.size(); ++i)
            if (s.mask[i] == 255)
                formulaY.push_back(luma(&back[i * 3]));
    }
    const Tones formula = tones(L, formulaY, none);
    RecordProperty("photo", std::to_string(photoTones.dark) + " " + std::to_string(photoTones.bright));
    RecordProperty("formula", std::to_string(formula.dark) + " " + std::to_string(formula.bright) + " " +
                                  std::to_string(formula.relief));
    RecordProperty("covered", std::to_string(got.dark) + " " + std::to_string(got.bright) + " " +
                                  std::to_string(got.white) + " " + std::to_string(got.relief));
    std::printf("%-62s photo %5.1f %5.1f | formula %5.1f %5.1f r %.2f | covered "
                "%5.1f %5.1f white %5.1f r %.2f\n",
                caseName(c).c_str(), 100 * photoTones.dark, 100 * photoTones.bright, 100 * formula.dark,
                100 * formula.bright, formula.relief, 100 * got.dark, 100 * got.bright, 100 * got.white, got.relief);

    // The shares at both ends and the relief are the formula's: exactly so for a plain colour, up to
    // the bent cover's sampling of the texture for a texture.
    const double slack = c.texture ? 0.015 + 0.15 * std::max(formula.dark, formula.bright) : 0.002;
    EXPECT_NEAR(got.dark, formula.dark, slack) << "shadows";
    EXPECT_NEAR(got.bright, formula.bright, slack) << "lights";
    EXPECT_LE(got.white, formula.bright + slack);
    EXPECT_GE(got.relief, formula.relief - (c.texture ? 0.12 : 0.005));

    if (c.texture && c.scene == Navy) {
        // The dark pixels keep the texture's hue, not the olive-brown of its lighter threads.
        const Rgb t = rgbOf(texture(c.texture));
        double cb = 0, cr = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const unsigned char* p = t.at(x, y);
                cb += -0.16874 * p[0] - 0.33126 * p[1] + 0.5 * p[2];
                cr += 0.5 * p[0] - 0.41869 * p[1] - 0.08131 * p[2];
            }
        ASSERT_GT(darkCount, 100);
        RecordProperty("dark_hue", std::to_string(hueOf(darkCb, darkCr)) + " " + std::to_string(hueOf(cb, cr)));
        std::printf("    dark pixels' hue %.0f, the texture's %.0f\n", hueOf(darkCb, darkCr), hueOf(cb, cr));
        EXPECT_NEAR(hueOf(darkCb, darkCr), hueOf(cb, cr), 12.0);
    }

    if (!c.texture) {
        // A plain colour: every fully selected pixel is the formula's colour rounded once into the
        // photo's own samples (a level of slack for the float steps).
        const int level = c.format == Srgb16 ? 2 : 1;
        int worst = 0;
        for (std::size_t i = 0; i < s.mask.size(); ++i)
            if (s.mask[i] == 255)
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(own[i * 3 + std::size_t(k)] - ideal[i * 3 + std::size_t(k)]));
        RecordProperty("worst_difference", worst);
        EXPECT_LE(worst, level) << "from the formula rounded once";

        if (c.scene == Bowl) {
            // Along the shadow's gradient: as many levels as the formula gives, none skipped.
            std::vector<int> got, want;
            for (int x = kW / 2; x < kW; ++x) {
                const std::size_t i = (std::size_t(kH / 2) * kW + std::size_t(x)) * 3 + 1;
                got.push_back(own[i]);
                want.push_back(ideal[i]);
            }
            auto levels = [](std::vector<int> v) {
                std::sort(v.begin(), v.end());
                return int(std::unique(v.begin(), v.end()) - v.begin());
            };
            int step = 0, wantStep = 0;
            for (std::size_t k = 1; k < got.size(); ++k) {
                step = std::max(step, std::abs(got[k] - got[k - 1]));
                wantStep = std::max(wantStep, std::abs(want[k] - want[k - 1]));
            }
            std::printf("    shadow gradient: %d levels, largest step %d; the "
                        "formula %d, %d\n",
                        levels(got), step, levels(want), wantStep);
            EXPECT_GE(levels(got), levels(want) - 1);
            EXPECT_LE(step, wantStep + level);
        }
    }
}

std::vector<Case> cases()
{
    std::vector<Case> list;
    const char* textures[] = {"Stone/1.jpg", "Wood/1.jpg", "Fabric/1.jpg"};
    for (SceneId id : {Saucer, Navy, Shutter, Deck, Bowl})
        for (const char* t : textures)
            for (int position : {50, 15, 5})
                list.push_back({id, Srgb8, t, position});
    for (SceneId id : {Saucer, Shutter, Deck, Cup, Bowl})
        for (Format f : {Srgb8, Srgb16, Adobe8})
            for (int position : {50, 15, 5})
                list.push_back({id, f, nullptr, position});
    for (SceneId id : {Saucer, Bowl})
        for (Format f : {Srgb16, Adobe8})
            list.push_back({id, f, "Stone/1.jpg", 15});
    return list;
}

INSTANTIATE_TEST_SUITE_P(Tones, TextureLibraryToneTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (char ch : caseName(info.param))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

} // namespace
