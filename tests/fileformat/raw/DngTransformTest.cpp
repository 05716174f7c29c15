// The DNG profile's tone table, the blend of its two hue/saturation maps by the as-shot
// temperature and the colour transform with the map stages, each against the test's own
// computation.
#include "DngFormatTestSupport.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawTemperature.h"
#include "fileformat/raw/RawToneFunction.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {
namespace DngTransformTestFile {

// A small Bayer file with a colour matrix, read up to the tags.
struct Read
{
    explicit Read(const std::vector<DngTag>& profile = {})
    {
        DngFile f;
        f.raw.width = 16;
        f.raw.height = 8;
        f.raw.bits = 12;
        f.raw.samples.assign(16 * 8, 1000);
        f.raw.tags = cfaTagsOf(Layout::BayerRGGB);
        f.tags = {sRationalsTag(50721, {1.2, -0.2, -0.1, -0.4, 1.3, 0.1, 0.0, -0.2, 1.0})};
        f.tags.insert(f.tags.end(), profile.begin(), profile.end());
        bytes = f.write();
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        dng = std::make_unique<DngFileStruct>(&buffer);
        ok = dng->ReadMetaData(PContainerNode());
    }
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<DngFileStruct> dng;
    bool ok = false;
};

// The chromaticity of the Planckian radiator at t kelvin (Kim et al.'s cubic fit).
std::pair<double, double> planckXY(double t)
{
    const double u = 1e3 / t;
    const double x = t <= 4000 ? -0.2661239 * u * u * u - 0.2343589 * u * u + 0.8776956 * u + 0.179910
                               : -3.0258469 * u * u * u + 2.1070379 * u * u + 0.2226347 * u + 0.240390;
    double y;
    if (t <= 2222)
        y = -1.1063814 * x * x * x - 1.34811020 * x * x + 2.18555832 * x - 0.20219683;
    else if (t <= 4000)
        y = -0.9549476 * x * x * x - 1.37418593 * x * x + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x * x * x - 5.87338670 * x * x + 3.75112997 * x - 0.37001483;
    return {x, y};
}

// Valid curves become the spline through their points; curves with a bad point are ignored as a
// whole and the tone function read from the file stays; the two-sample gain cancels the
// baseline exposure.
TEST(DngToneCurve, ProfileCurveOrTheToneFunction)
{
    using Points = std::vector<std::pair<double, double>>;
    struct Case
    {
        const char* name;
        Points curve;
        double baselineExposure;
        double exposureScale;
        bool used;
    };
    const Case cases[] = {
        {"three points", {{0, 0}, {0.25, 0.35}, {1, 1}}, 0, 1, true},
        {"five points", {{0, 0.02}, {0.1, 0.2}, {0.3, 0.45}, {0.7, 0.8}, {1, 0.97}}, 0, 1, true},
        {"gain cancels exposure", {{0, 0}, {0.5, 0.7}, {1, 1}}, 1.5, std::pow(2.0, 1.5), true},
        {"one point", {{0.5, 0.5}}, 0, 1, false},
        {"x not rising", {{0, 0}, {0.5, 0.6}, {0.5, 0.7}}, 0, 1, false},
        {"y above 1", {{0, 0}, {0.5, 1.2}, {1, 1}}, 0, 1, false},
        {"x below 0", {{-0.1, 0}, {0.5, 0.5}, {1, 1}}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r;
        ASSERT_TRUE(r.ok);
        for (const auto& [x, y] : c.curve)
            r.dng->profileToneCurve.push_back({float(x), float(y)});
        r.dng->baselineExposure = c.baselineExposure;
        r.dng->exposureScale = c.exposureScale;
        r.dng->BuildToneCurve();
        Points knots;
        for (const auto& [x, y] : r.dng->profileToneCurve)
            knots.push_back({double(x), double(y)});
        const raw_1d_table& table = r.dng->toneTable;
        const uint32_t n = table.Count();
        double worst = 0;
        for (uint32_t i = 0; i <= n; i += 7) {
            const double x = double(i) / n;
            const double expected =
                c.used ? naturalSpline(knots, x) : raw_tone_curve_acr3_default::Get().Evaluate(x);
            worst = std::max(worst, std::abs(double(table.Table()[i]) - expected));
        }
        EXPECT_LT(worst, 1e-6);
    }
}

// A negative exposure left over darkens through the exposure tone before the curve.
TEST(DngToneCurve, ExposureBeforeTheCurve)
{
    Read r;
    ASSERT_TRUE(r.ok);
    r.dng->baselineExposure = -1;
    r.dng->toneFunction = &raw_1d_identity::Get();
    r.dng->BuildToneCurve();
    const raw_function_exposure_tone tone(-1);
    const uint32_t n = r.dng->toneTable.Count();
    for (uint32_t i = 0; i <= n; i += 97)
        EXPECT_NEAR(r.dng->toneTable.Table()[i], tone.Evaluate(double(i) / n), 1e-6) << i;
}

// Illuminants A and D65 blended in inverse temperature at the as-shot white; a map for one
// illuminant only, an unknown illuminant or a short second map gives the first map as it is.
TEST(DngPreTransform, MapBlendByTemperature)
{
    struct Case
    {
        const char* name;
        double asShot;
        double t1, t2;
        std::size_t secondSize;
        double g; // weight of the first map; NaN: computed from the as-shot temperature
    };
    const double computed = std::nan("");
    const Case cases[] = {
        {"2000 K", 2000, 2850, 6500, 8, 1},
        {"4000 K", 4000, 2850, 6500, 8, computed},
        {"9000 K", 9000, 2850, 6500, 8, 0},
        {"one illuminant", 4000, 6500, 6500, 8, 1},
        {"unknown illuminant", 4000, 0, 6500, 8, 1},
        {"short second map", 4000, 2850, 6500, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r;
        ASSERT_TRUE(r.ok);
        DngFileStruct& d = *r.dng;
        d.hueSatMapDims = {2, 2, 2};
        for (int i = 0; i < 8; ++i) {
            d.hueSatMapData1.push_back({float(10 + i), 1.5f, 0.5f + 0.1f * float(i)});
            if (std::size_t(i) < c.secondSize)
                d.hueSatMapData2.push_back({float(-20 - 3 * i), 0.75f, 1.25f});
        }
        d.temperature1 = c.t1;
        d.temperature2 = c.t2;
        d.asShotNeutral.clear();
        d.asShotWhiteXY = planckXY(c.asShot);
        d.PreTransform();
        RawTemperature measured;
        measured.Set_xy_coord(d.asShotWhiteXY);
        double g = c.g;
        if (std::isnan(g)) {
            const double t = measured.temperature;
            g = (1 / t - 1 / c.t2) / (1 / c.t1 - 1 / c.t2);
            EXPECT_NEAR(g, 0.488, 0.005);
        }
        EXPECT_NEAR(d.colorTempAsShot, c.asShot, c.asShot * 0.01);
        ASSERT_EQ(d.hueSatMap.size(), 8u);
        for (std::size_t k = 0; k < 8; ++k) {
            const auto& a = d.hueSatMapData1[k];
            const DngFileStruct::HSBModify b = k < c.secondSize ? d.hueSatMapData2[k] : a;
            EXPECT_NEAR(d.hueSatMap[k].hueShift, g * a.hueShift + (1 - g) * b.hueShift, 1e-4) << k;
            EXPECT_NEAR(d.hueSatMap[k].satScale, g * a.satScale + (1 - g) * b.satScale, 1e-6) << k;
            EXPECT_NEAR(d.hueSatMap[k].valScale, g * a.valScale + (1 - g) * b.valScale, 1e-6) << k;
        }
    }
    Read none;
    none.dng->PreTransform();
    EXPECT_TRUE(none.dng->hueSatMap.empty());
}

PixelPlane floatPlane(const ChannelSet& set, const std::vector<float>& pixel, int w, int h)
{
    PixelPlane p(set, TypeF32, {w, h}, {});
    std::size_t k = 0;
    for (Channel id : set) {
        const float v = pixel[k++];
        p.channelWriteOnly(id)->fillRect(RectT<int>(p.size()), &v);
    }
    return p;
}

std::vector<float> pixelOf(const PixelPlane& p, int x, int y)
{
    std::vector<float> out(4);
    getData(p, {x, y, x + 1, y + 1}, out.data(), 16, PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32));
    return out;
}

// A map whose every entry shifts hue by 120 degrees turns ProPhoto red into green; the same
// table as a look table does it too, twice giving blue; a grey plane becomes RGB with its alpha,
// the colour map left out and the look table applied.
TEST(DngTransform, MapsAndGreyPlanes)
{
    const std::vector<DngFileStruct::HSBModify> turn(2 * 2 * 1, {120, 1, 1});
    struct Case
    {
        const char* name;
        bool map, look, grey;
        std::vector<float> in;
        std::vector<float> out;
    };
    const Case cases[] = {
        {"map", true, false, false, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}},
        {"look table", false, true, false, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}},
        {"map and look table", true, true, false, {0.5f, 0, 0, 1}, {0, 0, 0.5f, 1}},
        {"neither", false, false, false, {0.5f, 0.25f, 0.125f, 1}, {0.5f, 0.25f, 0.125f, 1}},
        {"grey with a map", true, false, true, {0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}},
        {"grey with alpha kept", false, false, true, {0.3f, 0.5f}, {0.3f, 0.3f, 0.3f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r;
        ASSERT_TRUE(r.ok);
        DngFileStruct& d = *r.dng;
        // Camera colour taken as ProPhoto RGB, so that the map stages see the plane's values.
        d.cameraToPcs = ColorSpace_ProPhoto::Get().MatrixToPCS();
        if (c.map) {
            d.hueSatMapDims = {2, 2, 1};
            d.hueSatMap = turn;
        }
        if (c.look) {
            d.lookTableDims = {2, 2, 1};
            d.lookTableData = turn;
        }
        PixelPlane plane = floatPlane(c.grey ? ChannelSet({Gray, Alpha}) : ChannelSet::standardChannels(ColorSpaceRGB, true),
                                      c.in, 3, 2);
        d.Transform(plane);
        ASSERT_EQ(plane.channelSet(FilterAll), ChannelSet::standardChannels(ColorSpaceRGB, true));
        EXPECT_EQ(plane.colorChannelType(), TypeF32);
        const std::vector<float> got = pixelOf(plane, 2, 1);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], c.out[k], 1e-5) << k;
    }
}

}  // namespace DngTransformTestFile
} // namespace
