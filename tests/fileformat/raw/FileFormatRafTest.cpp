#include "fileformat/raw/raf/FileFormatRaf.h"

#include "ColourReference.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FormatTypes.h"
#include "fileformat/raw/raf/RafFileStruct.h"
#include "kit/RafWriter.h"
#include "kit/RawMosaic.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {

// The reader's matrix for a model it does not know.
const Nurvo::MatrixDynamic<double> kDefaultXyzToCamera = {
    {1.9627, -0.6108, -0.3414}, {-0.9788, 1.9161, 0.0335}, {0.0287, -0.1407, 1.3492}};
const Quantisation kTwelveBit = {{128, 131, 125}, 4095, 12};

// A RAF of the scene in the layout: samples as the layout's reader wants them, black levels and
// the as-shot white (the camera's response to the PCS white) in the file.
RafSpec sceneFile(const Scene& scene, Layout layout)
{
    const Mosaic m = mosaicOf(scene, kDefaultXyzToCamera, layout, kTwelveBit);
    RafSpec spec;
    RafFrame f;
    f.bits = 12;
    f.blackLevels = {128, 131, 125};
    const std::vector<double> white = cameraOf(kDefaultXyzToCamera, greyXYZ(1.0));
    f.whiteBalance = {1000, unsigned(std::lround(1000 * white[1] / white[0])), unsigned(std::lround(1000 * white[1] / white[2]))};
    const auto site = [&m](int x, int y) { return m.samples[std::size_t(y) * std::size_t(m.width) + std::size_t(x)]; };
    if (layout == Layout::Staggered) {
        f.rawWidth = uint32_t(m.width / 2);
        f.rawHeight = uint32_t(m.height * 2);
        for (uint32_t y = 0; y < f.rawHeight; ++y)
            for (uint32_t x = 0; x < f.rawWidth; ++x)
                f.samples.push_back(site(int(2 * x + y % 2), int(y / 2)));
        spec.records = {layoutRecord(QByteArray(1, '\x80'))};
    } else if (layout == Layout::ExrPairs) {
        f.rawWidth = uint32_t(m.width / 2);
        f.rawHeight = uint32_t(m.height);
        RafFrame second = f;
        for (uint32_t y = 0; y < f.rawHeight; ++y)
            for (uint32_t x = 0; x < f.rawWidth; ++x) {
                f.samples.push_back(site(int(2 * x + 1), int(y)));
                second.samples.push_back(site(int(2 * x), int(y)));
            }
        spec.secondFrame = second;
        spec.records = {layoutRecord(QByteArray(1, '\x08'))};
    } else {
        f.rawWidth = uint32_t(m.width);
        f.rawHeight = uint32_t(m.height);
        f.samples = m.samples;
        spec.records = {layoutRecord(QByteArray(1, layout == Layout::SixBySix ? '\x0C' : '\x08')), patternRecord(m.pattern)};
    }
    spec.frame = f;
    return spec;
}

struct Load
{
    explicit Load(const QByteArray& file, int options = 1, bool withMeta = true) : bytes(file), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        format.options = options;
        if (withMeta)
            meta = shared_ptr<MetaData>(new MetaData);
        ok = format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr);
    }
    QByteArray bytes;
    QBuffer buffer;
    FileFormatRaf format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta;
    bool ok = false;

    PixelPlane kept() const
    {
        return meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>();
    }
    QVariant value(const char* section, const char* name) const { return meta->GetSection(section)->GetValue(name); }
};

std::vector<float> floatsOf(const PixelPlane& p, int x, int y)
{
    std::vector<float> v(3);
    const Channel rgb[] = {Red, Green, Blue, ChannelListEnd};
    getData(p, RectT<int>(x, y, x + 1, y + 1), v.data(), 3 * sizeof(float), PixelFormat(rgb, TypeF32));
    return v;
}

// Linear ProPhoto RGB of a patch, from its quantised samples: the camera colour back to XYZ by
// the matrix the samples were made with, then to ProPhoto.
std::array<long double, 3> proPhotoOf(const Colour& xyz)
{
    const std::vector<double> camera = cameraOf(kDefaultXyzToCamera, xyz);
    std::array<long double, 3> linear{};
    for (int k = 0; k < 3; ++k)
        linear[std::size_t(k)] = kTwelveBit.linear(kTwelveBit.sample(camera[std::size_t(k)], k), k);
    using namespace ColourReference;
    return transform(mul(inverse(ColourReference::proPhotoToPcs()), inverse(toL3(kDefaultXyzToCamera))), linear);
}

TEST(FileFormatRafTest, MosaicFilesKeepTheReferenceLinearPlane)
{
    struct Case
    {
        const char* name;
        Layout layout;
        bool neutralOnly;
    };
    const Case cases[] = {
        {"Bayer", Layout::BayerRGGB, false},
        {"Bayer, green first", Layout::BayerGRBG, false},
        {"X-Trans", Layout::SixBySix, true},
    };
    const std::vector<Colour> colours = {greyXYZ(0.18), greyXYZ(0.5), {0.30, 0.25, 0.10}, {0.12, 0.20, 0.30},
                                         {0.20, 0.10, 0.05}, greyXYZ(0.05)};
    const int side = 24, columns = 3;
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const Scene scene = patchScene(colours, columns, side);
        Load l(rafFile(sceneFile(scene, tc.layout)));
        ASSERT_TRUE(l.ok) << l.format.lastError.toStdString();
        const PixelPlane kept = l.kept();
        ASSERT_EQ(kept.width(), scene.width);
        for (std::size_t p = 0; p < colours.size(); ++p) {
            const bool neutral = colours[p][0] / colours[p][1] == greyXYZ(1)[0] && colours[p][2] / colours[p][1] == greyXYZ(1)[2];
            if (tc.neutralOnly && !neutral)
                continue;
            const auto want = proPhotoOf(colours[p]);
            const int x0 = int(p % columns) * side, y0 = int(p / columns) * side;
            for (int y = y0 + 6; y < y0 + side - 6; y += 3)
                for (int x = x0 + 6; x < x0 + side - 6; x += 3) {
                    const auto got = floatsOf(kept, x, y);
                    for (int k = 0; k < 3; ++k)
                        ASSERT_NEAR(got[std::size_t(k)], double(want[std::size_t(k)]), 1e-4)
                            << "patch " << p << " at " << x << ", " << y << " channel " << k;
                }
        }
        // The finished plane: 16-bit RGB with an opaque alpha.
        EXPECT_EQ(l.plane.channelType(Red), TypeU16);
        ASSERT_TRUE(l.plane.hasChannel(Alpha));
        uint16_t alpha = 0;
        const Channel a[] = {Alpha, ChannelListEnd};
        getData(l.plane, RectT<int>(5, 5, 6, 6), &alpha, 2, PixelFormat(a, TypeU16));
        EXPECT_EQ(alpha, 65535);
        EXPECT_EQ(l.value("/TMP/FileHints", "FileFormat").toString(), "RAF");
        EXPECT_TRUE(l.profile);
    }
}

} // namespace
