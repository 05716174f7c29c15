// DNG previews through the format object: the sizes a preview can have, the embedded reduced
// image when it is large enough, otherwise the reduced raw read developed, which for uniform
// greys equals the full development.
#include "kit/DngWriter.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/TestDevices.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;
using Nurvo::Document::MetaData;
using Nurvo::Document::shared_ptr;

namespace {

struct CoreApp
{
    int argc = 1;
    char name[8] = "dng";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

FileFormatBase* dngOf(const FileFormatManager& manager)
{
    for (FileFormatBase* f : manager.Formats())
        if (QByteArray(f->DefaultExtension()) == "dng")
            return f;
    return nullptr;
}

const std::vector<double> kIdentity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// XYZ to camera taking the D50 white to 1, 1, 1: a camera neutral of 1, 1, 1 is grey.
const std::vector<double> kD50Neutral = {1 / 0.96422, 0, 0, 0, 1, 0, 0, 0, 1 / 0.82521};

// A uniform raster of `value` in every sample, with a camera profile whose neutral is 1, 1, 1.
DngFile uniformFile(int width, int height, double value, bool monochrome)
{
    DngFile f;
    f.raw.width = width;
    f.raw.height = height;
    f.raw.samples.assign(std::size_t(width * height), value);
    if (!monochrome) {
        f.raw.tags = cfaTagsOf(Layout::BayerRGGB);
        f.tags = {sRationalsTag(50721, kD50Neutral), rationalsTag(50728, {1, 1, 1})};
    }
    return f;
}

// The colour values of a 16-bit plane's pixel.
std::vector<int> pixelOf(const PixelPlane& plane, int x, int y)
{
    std::vector<int> out;
    for (Channel id : plane.channelSet(FilterColor)) {
        uint16_t v = 0;
        getData(*plane.channelReadOnly(id), {x, y, x + 1, y + 1}, &v, 2);
        out.push_back(v);
    }
    return out;
}

bool thumbnailOf(const QByteArray& bytes, PixelPlane& plane, unsigned size)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DngFileStruct dng(&buffer);
    const PContainerNode root;
    if (!dng.ReadMetaData(root))
        return false;
    return dng.LoadThumbnail(root, plane, size, nullptr);
}

} // namespace

// The reduced read's size first, turned by the orientation and a quarter of the scaled width
// for the staggered layout, then the embedded reduced images'.
TEST(DngPreviews, ThumbnailSizes)
{
    CoreApp app;
    const FileFormatManager manager;
    FileFormatBase* dng = dngOf(manager);
    ASSERT_NE(dng, nullptr);
    struct Case
    {
        const char* name;
        DngFile file;
        QList<QSize> sizes;
    };
    const auto claimed = [](DngFile f, unsigned w, unsigned h, int orientation) {
        f.raw.claimWidth = w;
        f.raw.claimHeight = h;
        f.tags.push_back(shortsTag(274, {double(orientation)}));
        return f;
    };
    DngFile bayer = uniformFile(16, 16, 1000, false);
    DngFile staggered = bayer;
    staggered.raw.tags = {shortsTag(33421, {4, 4}), bytesTag(33422, patternOf(Layout::Staggered)),
                          shortsTag(50711, {2})};
    DngFile withPreview = bayer;
    withPreview.previewFirst = true;
    const std::vector<Case> cases = {
        {"6000 x 4000 turned by orientation 6", claimed(bayer, 6000, 4000, 6), {QSize(2000, 3000)}},
        {"6000 x 4000 upright", claimed(bayer, 6000, 4000, 1), {QSize(3000, 2000)}},
        // DefaultScale 0.70710677 x 1.4142135: 4243 x 5657 shown.
        {"staggered 6000 x 4000", claimed(staggered, 6000, 4000, 1), {QSize(1060, 2828)}},
        {"an embedded preview after the reduced read", withPreview, {QSize(8, 8), QSize(16, 12)}},
        {"an embedded preview turned", claimed(withPreview, 16, 16, 8), {QSize(8, 8), QSize(12, 16)}},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.file.write();
        QBuffer device(&bytes);
        EXPECT_EQ(dng->GetThumbnailSizes(&device), c.sizes) << c.name;
    }
    QByteArray notDng("II*\0\x08\0\0\0\0\0", 10);
    QBuffer device(&notDng);
    EXPECT_TRUE(dng->GetThumbnailSizes(&device).isEmpty());
}

// The smallest embedded preview whose longer side reaches the size, decoded as it is stored;
// a larger size falls back to the reduced read, and no answer is longer than the size.
TEST(DngPreviews, EmbeddedOrReducedThumbnail)
{
    CoreApp app;
    const FileFormatManager manager;
    DngFile f = uniformFile(64, 48, 20000, false);
    f.previewFirst = true;
    QByteArray bytes = f.write();
    struct Case
    {
        unsigned size;
        QSize image;
        bool embedded;
    };
    const std::vector<Case> cases = {{16, QSize(16, 12), true},   {12, QSize(12, 9), true},
                                     {200, QSize(32, 24), false}, {20, QSize(20, 15), false}};
    for (const Case& c : cases) {
        QBuffer device(&bytes);
        QImage image;
        ASSERT_TRUE(manager.LoadThumbnail(&device, "dng", image, c.size, nullptr)) << c.size;
        EXPECT_EQ(image.size(), c.image) << c.size;
        EXPECT_LE(std::max(image.width(), image.height()), int(c.size)) << c.size;
        const QRgb first = image.pixel(1, 0);
        if (c.embedded && c.size == 16) {
            // The kit's preview: sample c of pixel i is (7 i + 40 c) mod 256.
            EXPECT_EQ(qRed(first), 7);
            EXPECT_EQ(qGreen(first), 47);
            EXPECT_EQ(qBlue(first), 87);
        } else if (!c.embedded) {
            EXPECT_EQ(qRed(first), qGreen(first)) << c.size;
            EXPECT_EQ(qBlue(first), qGreen(first)) << c.size;
        }
    }
}

// Uniform greys: the developed reduced read is grey and equals the full development within
// 2 / 65535 in every colour.
TEST(DngPreviews, ReducedDevelopmentEqualsTheFullOneForGreys)
{
    CoreApp app;
    const FileFormatManager manager;
    struct Case
    {
        const char* name;
        DngFile file;
    };
    std::vector<Case> cases;
    for (double v : {600.0, 9000.0, 20000.0, 30000.0})
        cases.push_back({"Bayer", uniformFile(48, 32, v, false)});
    cases.push_back({"monochrome", uniformFile(48, 32, 15000, true)});
    {
        DngFile tiled = uniformFile(48, 32, 25000, false);
        tiled.raw.tileWidth = tiled.raw.tileLength = 16;
        cases.push_back({"Bayer in tiles", tiled});
    }
    for (const Case& c : cases) {
        QByteArray bytes = c.file.write();
        PixelPlane full;
        {
            QBuffer device(&bytes);
            shared_ptr<MetaData> meta(new MetaData);
            ASSERT_TRUE(manager.LoadPlane(&device, "dng", full, meta, nullptr, nullptr)) << c.name;
        }
        PixelPlane reduced;
        ASSERT_TRUE(thumbnailOf(bytes, reduced, 400)) << c.name;
        ASSERT_EQ(reduced.width(), 24) << c.name;
        ASSERT_EQ(reduced.height(), 16) << c.name;
        ASSERT_EQ(reduced.colorChannelType(), TypeU16) << c.name;
        const std::vector<int> reference = pixelOf(full, 24, 16);
        ASSERT_EQ(reference.size(), 3u) << c.name;
        for (int y = 0; y < reduced.height(); ++y)
            for (int x = 0; x < reduced.width(); ++x) {
                const std::vector<int> p = pixelOf(reduced, x, y);
                ASSERT_EQ(p.size(), 3u) << c.name;
                for (std::size_t k = 0; k < 3; ++k) {
                    ASSERT_NEAR(p[k], reference[k], 2) << c.name << " (" << x << ", " << y << ") colour " << k;
                    ASSERT_NEAR(p[k], p[0], 2) << c.name << " grey";
                }
            }
    }
}

namespace {

// The reduced raw read of a kit file, every step-th pixel across and down.
PixelPlane reducedOf(const QByteArray& bytes, unsigned step)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DngFileStruct dng(&buffer);
    PixelPlane plane;
    EXPECT_TRUE(dng.ReadMetaData(PContainerNode()));
    dng.SetCodec();
    dng.ReadReducedImage(plane, nullptr, step);
    return plane;
}

} // namespace

// A step keeps every step-th pixel of the reduced read across and down, the last ones included
// when they do not divide evenly, in strips and in tiles; a thumbnail of a file without an
// embedded preview develops only the pixels the size asked for needs, never the half-size frame.
TEST(DngPreviews, ThumbnailsWithoutAPreviewDevelopOnlyThePixelsTheSizeNeeds)
{
    CoreApp app;
    DngFile strips = uniformFile(70, 46, 0, false);
    for (std::size_t i = 0; i < strips.raw.samples.size(); ++i)
        strips.raw.samples[i] = double((i * 7919u) % 60000u);
    DngFile tiles = strips;
    tiles.raw.tileWidth = tiles.raw.tileLength = 16;
    for (const auto& [name, file] : {std::pair<const char*, DngFile>{"strips", strips}, {"tiles", tiles}}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = file.write();
        const PixelPlane whole = reducedOf(bytes, 1);
        ASSERT_GT(whole.width(), 0);
        for (const unsigned step : {2u, 3u}) {
            SCOPED_TRACE(step);
            const PixelPlane kept = reducedOf(bytes, step);
            const int S = int(step);
            ASSERT_EQ(kept.width(), (whole.width() + S - 1) / S);
            ASSERT_EQ(kept.height(), (whole.height() + S - 1) / S);
            for (int y = 0; y < kept.height(); ++y)
                for (int x = 0; x < kept.width(); ++x)
                    ASSERT_EQ(pixelOf(kept, x, y), pixelOf(whole, x * S, y * S)) << "(" << x << ", " << y << ")";
        }
        // Half size is 35 x 23: a side of 8 keeps every fourth pixel, 16 every second, 30 all.
        struct Case
        {
            unsigned size;
            int width;
            int height;
        } const cases[] = {{8, 9, 6}, {16, 18, 12}, {30, 35, 23}};
        for (const Case& c : cases) {
            PixelPlane plane;
            ASSERT_TRUE(thumbnailOf(bytes, plane, c.size)) << c.size;
            EXPECT_EQ(plane.width(), c.width) << c.size;
            EXPECT_EQ(plane.height(), c.height) << c.size;
        }
    }
}
