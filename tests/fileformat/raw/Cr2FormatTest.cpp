#include "kit/Cr2Writer.h"
#include "kit/RawReference.h"

#include "cmm/profile/cProfile.h"
#include "common/MessageCapture.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/RecordingProgress.h"
#include "fileformat/raw/LabStruct.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"
#include "fileformat/raw/cr2/FileFormatCr2.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;

namespace {

struct CoreApp
{
    int argc = 1;
    char name[8] = "cr2";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// A camera whose rows are scaled so that grey of luminance 1 gives (0.5, 1, 2/3): the neutral
// of the colour-balance levels 2048, 1024, 1024, 1536 written below.
MatrixDynamic<double> camera()
{
    MatrixDynamic<double> m = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};
    const auto n = RawKit::cameraOf(m, RawKit::greyXYZ(1));
    const double target[3] = {0.5, 1, 2.0 / 3};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) *= target[r] / n[std::size_t(r)];
    return m;
}
const MatrixDynamic<double> kXyzToCamera = camera();

// A black level that the reader's neutralisation through Lab keeps as it is. Searched for when a
// case first asks, not at start-up: the folder's test executable starts once for each of its
// cases.
uint16_t steadyBlack()
{
    static const uint16_t black = [] {
        for (uint16_t b = 2048;; ++b) {
            RGBstruct<unsigned short> rgb{b, b, b};
            LabStruct<float> lab;
            CameraSensor::RGBtoLAB(lab, rgb);
            lab.a = lab.b = 0;
            CameraSensor::LABtoRGB(rgb, lab);
            if (rgb.r == b && rgb.g == b && rgb.b == b)
                return b;
        }
    }();
    return black;
}
uint32_t span() { return 16383u - steadyBlack(); }

// Greys whose three samples are whole numbers above the black, so the neutral is exact.
RawKit::Colour grey(int m) { return RawKit::greyXYZ(6.0 * m / span()); }

const std::vector<RawKit::Colour>& patches()
{
    static const std::vector<RawKit::Colour> all = {grey(200), grey(500), {0.2, 0.15, 0.1},
                                                    {0.08, 0.12, 0.25}, grey(90), {0.15, 0.2, 0.12}};
    return all;
}
const std::vector<bool> kGrey = {true, true, false, false, true, false};
constexpr int kSide = 12;
constexpr int kColumns = 3;

// A patch scene inside margins, a black the reader keeps and the span to the 14-bit white.
RawKit::Cr2File fullSizeFile(std::array<int, 4> margins = {8, 4, 2, 2})
{
    const RawKit::Quantisation q{{steadyBlack(), steadyBlack(), steadyBlack()}, span(), 14};
    RawKit::Cr2File f;
    f.modelId = 0x12345678; // no table row: margins as stored, the default matrix
    f.left = margins[0];
    f.top = margins[1];
    f.right = margins[2];
    f.bottom = margins[3];
    f.raw = RawKit::cr2RawOf(RawKit::mosaicOf(RawKit::patchScene(patches(), kColumns, kSide), kXyzToCamera,
                                              RawKit::Layout::BayerRGGB, q),
                             f.left, f.top, f.right, f.bottom, q.black, 14);
    f.raw.slices = RawKit::cr2Slices(f.raw.width, 2, 2);
    f.colourBalance = RawKit::cr2ColourBalance(582, {2048, 1024, 1024, 1536});
    return f;
}

// Reduced-size patches as luma and chroma offsets from the family's neutral chroma; the first
// is the darkest sample of the file, so the black levels are its grey.
struct SrawPatch
{
    int y, cb, cr;
};
const std::vector<SrawPatch> kSrawPatches = {{1500, 0, 0}, {4000, 0, 0}, {4800, 300, -200},
                                             {5200, -250, 350}, {6500, 0, 0}, {5000, 150, 120}};

bool olderFamily(quint32 modelId) { return modelId < 0x80000218; }

// The stored chroma at which the family's formulas give R = G = B.
int neutralChroma(quint32 modelId, int group) { return olderFamily(modelId) ? 16384 : 16384 - (group - 2); }

RawKit::Cr2File srawFile(int group = 4, quint32 modelId = 0x80000218)
{
    RawKit::Cr2File f;
    f.modelId = modelId;
    RawKit::Cr2Sraw& s = f.sraw;
    s.group = group;
    s.width = kColumns * kSide;
    s.height = 2 * kSide;
    s.slices = {12, 24};
    const int rowsPerGroup = group / 2 - 1;
    const int neutral = neutralChroma(modelId, group);
    const auto patch = [](int x, int y) { return kSrawPatches[std::size_t(y / kSide * kColumns + x / kSide)]; };
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.y.push_back(uint16_t(patch(x, y).y));
    for (int y = 0; y < s.height; y += rowsPerGroup)
        for (int x = 0; x < s.width; x += 2) {
            s.cb.push_back(uint16_t(neutral + patch(x, y).cb));
            s.cr.push_back(uint16_t(neutral + patch(x, y).cr));
        }
    f.cameraSettings[46] = 1;
    f.colourBalance = RawKit::cr2ColourBalance(582, {1900, 1000, 1000, 1400});
    return f;
}

FileFormatBase* cr2Format(const FileFormatManager& manager)
{
    for (FileFormatBase* format : manager.Formats())
        if (format->FormatId() == 10)
            return format;
    return nullptr;
}

std::vector<std::array<uint16_t, 4>> pixels16(const PixelPlane& plane)
{
    std::vector<std::array<uint16_t, 4>> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(plane, {0, 0, plane.width(), plane.height()}, out.data(), unsigned(plane.width() * 8),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16));
    return out;
}

std::vector<std::array<float, 4>> pixelsF(const PixelPlane& plane)
{
    std::vector<std::array<float, 4>> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    getData(plane, {0, 0, plane.width(), plane.height()}, out.data(), unsigned(plane.width() * 16),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32));
    return out;
}

// The signature: a little-endian TIFF with "CR", 2, 0 at byte 8; anything else is passed on.
TEST(Cr2FormatTest, SignatureAndConstants)
{
    CoreApp app;
    FileFormatCr2 format;
    EXPECT_STREQ(format.DefaultExtension(), "cr2");
    EXPECT_STREQ(format.FilterText(), "Canon raw format(*.cr2)");
    EXPECT_EQ(int(format.BaseCaps()), 8);
    EXPECT_EQ(format.FormatId(), 10);
    EXPECT_FALSE(format.Save({}, nullptr));
    EXPECT_TRUE(format.lastError.isEmpty());
    EXPECT_FALSE(format.CreateSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}));
    struct Case
    {
        const char* name;
        std::function<void(RawKit::Cr2File&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"a kit file", [](RawKit::Cr2File&) {}, true},
        {"version 3", [](RawKit::Cr2File& f) { f.signature = QByteArray("CR\x03\x00", 4); }, false},
        {"no CR", [](RawKit::Cr2File& f) { f.signature = QByteArray("XR\x02\x00", 4); }, false},
        {"byte 11 set", [](RawKit::Cr2File& f) { f.signature = QByteArray("CR\x02\x01", 4); }, false},
        {"big-endian", [](RawKit::Cr2File& f) { f.littleEndian = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawKit::Cr2File f = fullSizeFile();
        c.change(f);
        QByteArray bytes = RawKit::cr2File(f);
        QBuffer buffer(&bytes);
        format.lastError.clear();
        EXPECT_EQ(format.CanLoadFile(&buffer), c.accepted);
        EXPECT_EQ(format.lastError, c.accepted ? QString() : QString("Bad File Format"));
    }
}

// Full loads through the manager: 16-bit RGBA with opaque alpha, neutral patches neutral, the
// kept linear plane as the reference development gives it, the turns, the profile and the
// thumbnail.
TEST(Cr2FormatTest, FullLoads)
{
    CoreApp app;
    const FileFormatManager manager;
    FileFormatBase* format = cr2Format(manager);
    ASSERT_TRUE(format);
    ASSERT_TRUE(dynamic_cast<FileFormatCr2*>(format));
    format->options = 1;
    struct Case
    {
        const char* name;
        int srawGroup;           // 0: full size
        int orientation;         // IFD0
        int cameraOrientation;   // -1: no camera information
        bool turned;
        // The model; full size: where the image lies in the sensor data, the borders as stored
        // (empty: from the margins) and the masked area (zeros: the default one).
        quint32 model = 0x12345678;
        std::array<int, 4> margins = {8, 4, 2, 2};
        std::vector<int> borders = {};
        std::array<int, 4> mask = {0, 0, 0, 0};
    };
    const Case cases[] = {
        {"full size", 0, 1, -1, false},
        // Left 100 - 152 clamps to 0, top less 12, right and bottom 0; black from the top rows.
        {"0x02460000 with a left border of 100", 0, 1, -1, false, 0x02460000, {0, 4, 0, 0}, {100, 16, 0, 0}, {2, 1, 20, 3}},
        // The top is 50 whatever is stored, left less 28.
        {"0x03640000 with its top of 50", 0, 1, -1, false, 0x03640000, {8, 50, 0, 0}, {36, 7, 0, 0}},
        {"full size, orientation 6", 0, 6, -1, true},
        {"full size, orientation 8", 0, 8, -1, true},
        {"full size, camera orientation 1", 0, 1, 1, true},
        {"sRAW 2 x 1, the newer formulas", 4, 1, -1, false, 0x80000218},
        {"sRAW 2 x 2, the newer formulas", 6, 1, -1, false, 0x80000218},
        {"sRAW 2 x 1, the older formulas", 4, 1, -1, false, 0x80000217},
        {"sRAW 2 x 2, the older formulas", 6, 1, -1, false, 0x80000217},
        {"sRAW, camera orientation 2", 4, 1, 2, true, 0x80000218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sraw = c.srawGroup != 0;
        RawKit::Cr2File f = sraw ? srawFile(c.srawGroup, c.model) : fullSizeFile(c.margins);
        f.orientation = c.orientation;
        if (!sraw) {
            f.modelId = c.model;
            f.blackMask = c.mask;
            if (!c.borders.empty())
                f.sensorBorders = {c.borders[0], c.borders[1], f.raw.width - 1, f.raw.height - 1};
        }
        if (c.cameraOrientation >= 0) {
            f.modelId = 0x80000218;
            f.cameraInfo = QByteArray(60, '\0');
            f.cameraInfo[49] = char(c.cameraOrientation);
            if (!sraw) { // the model's margins: left and top less 10 and 5, its pattern phase
                f.sensorBorders = {f.left + 10, f.top + 5, f.raw.width - f.right - 1, f.raw.height - f.bottom - 1};
                f.right = f.bottom = 0;
            }
        }
        QByteArray bytes = RawKit::cr2File(f);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        QImage thumbnail;
        ASSERT_TRUE(manager.LoadPlane(&buffer, "cr2", plane, meta, &thumbnail, nullptr))
            << manager.LastError().toStdString();
        const int w = sraw ? f.sraw.width : f.raw.width - f.left - f.right;
        const int h = sraw ? f.sraw.height : f.raw.height - f.top - f.bottom;
        if (c.cameraOrientation >= 0 && !sraw)
            continue; // the phase differs from the kit's layout: covered by the size cases below
        EXPECT_EQ(plane.width(), c.turned ? h : w);
        EXPECT_EQ(plane.height(), c.turned ? w : h);
        for (Channel id : {Red, Green, Blue, Alpha})
            EXPECT_EQ(plane.channelType(id), TypeU16) << int(id);
        const auto px = pixels16(plane);
        int transparent = 0;
        for (const auto& p : px)
            transparent += p[3] != 65535;
        EXPECT_EQ(transparent, 0);
        const auto std_ = meta->GetSection("/STD");
        ASSERT_TRUE(std_);
        EXPECT_EQ(std_->GetValue("Width").toInt(), plane.width());
        EXPECT_EQ(std_->GetValue("Height").toInt(), plane.height());
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "CR2");
        EXPECT_FALSE(thumbnail.isNull());
        EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 160);
        const PixelPlane kept = meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>();
        EXPECT_EQ(kept.size(), plane.size());

        // LoadMetaInfo reports the same size.
        shared_ptr<MetaData> info(new MetaData);
        ASSERT_TRUE(format->LoadMetaInfo(&buffer, info));
        EXPECT_EQ(info->GetSection("/STD")->GetValue("Width").toInt(), plane.width());
        EXPECT_EQ(info->GetSection("/STD")->GetValue("Height").toInt(), plane.height());

        if (c.turned)
            continue;
        // The patches' interiors: neutral ones equal in R, G and B, and the kept plane as the
        // reference gives it from the camera colour through the reader's calibration.
        QBuffer again(&bytes);
        again.open(QIODevice::ReadOnly);
        Cr2FileStruct s(&again);
        const PContainerNode root;
        ASSERT_TRUE(s.ReadMetaData(root));
        s.SetMatrix();
        s.PreTransform();
        const auto keptPixels = pixelsF(kept);
        const auto toProPhoto = ColourReference::inverse(RawKit::proPhotoToPcs());
        double worst = 0;
        int greyMismatch = 0;
        // sRAW: the darkest patch's grey is the black; the 15-bit samples' white is 16383, as for
        // 14 bits, and keeps the black in it.
        const int neutral = sraw ? neutralChroma(c.model, c.srawGroup) : 0;
        const auto srawSamples = [&](const SrawPatch& p) {
            return RawKit::cr2SrawPixel(olderFamily(c.model), p.y, neutral + p.cb, neutral + p.cr, c.srawGroup - 3);
        };
        const int srawBlack = sraw ? srawSamples(kSrawPatches[0])[0] : 0;
        for (std::size_t i = 0; i < patches().size(); ++i) {
            // The camera colour as the samples hold it.
            std::array<double, 3> camera{};
            if (sraw) {
                const auto v = srawSamples(kSrawPatches[i]);
                for (std::size_t k = 0; k < 3; ++k)
                    camera[k] = RawKit::linearOf(v[k], srawBlack, 16383);
            } else {
                const RawKit::Quantisation q{{steadyBlack(), steadyBlack(), steadyBlack()}, span(), 14};
                const auto colour = RawKit::cameraOf(kXyzToCamera, patches()[i]);
                for (int k = 0; k < 3; ++k)
                    camera[std::size_t(k)] = q.linear(q.sample(colour[std::size_t(k)], k), k);
            }
            std::array<long double, 3> pcs{};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    pcs[std::size_t(r)] += s.cameraToPcs(r, k) * camera[std::size_t(k)];
            const auto expected = ColourReference::transform(toProPhoto, pcs);
            const int x0 = int(i % kColumns) * kSide, y0 = int(i / kColumns) * kSide;
            const bool grey = kGrey[i];
            for (int y = y0 + 3; y < y0 + kSide - 3; ++y)
                for (int x = x0 + 3; x < x0 + kSide - 3; ++x) {
                    const auto& p = keptPixels[std::size_t(y * kept.width() + x)];
                    for (int k = 0; k < 3; ++k)
                        worst = std::max(worst, std::abs(double(p[std::size_t(k)]) - double(expected[std::size_t(k)])));
                    const auto& q = px[std::size_t(y * plane.width() + x)];
                    if (grey && (std::abs(q[0] - q[1]) > 1 || std::abs(q[2] - q[1]) > 1))
                        ++greyMismatch;
                }
        }
        EXPECT_LT(worst, 1e-4);
        EXPECT_EQ(greyMismatch, 0);
    }
    format->options = 0;
}

// The profile: a null one becomes "*sRGB", a caller's stays; the thumbnail entry points.
TEST(Cr2FormatTest, ProfileAndThumbnails)
{
    CoreApp app;
    FileFormatCr2 format;
    QByteArray bytes = RawKit::cr2File(fullSizeFile());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    {
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr));
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile.get(), StandardProfile(ColorSpaceRGB).get());
        FileFormatBase::ProfilePtr own = StandardProfile(ColorSpaceLab);
        ASSERT_TRUE(own);
        FileFormatBase::ProfilePtr given = own;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, given, meta, nullptr, nullptr));
        EXPECT_EQ(given.get(), own.get());
    }
    // IFD1's 48 x 32 JPEG and IFD0's 96 x 64 preview; IFD2's small image is left out.
    const QList<QSize> sizes = format.GetThumbnailSizes(&buffer);
    EXPECT_TRUE(sizes.contains(QSize(48, 32)));
    EXPECT_TRUE(sizes.contains(QSize(96, 64)));
    EXPECT_FALSE(sizes.contains(QSize(24, 16)));
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 40, nullptr));
    EXPECT_EQ(std::max(image.width(), image.height()), 40);
    {
        // Larger than every embedded image: success, the plane untouched.
        Cr2FileStruct s(&buffer);
        const PContainerNode root;
        ASSERT_TRUE(s.ReadMetaData(root));
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, {7, 5}, {});
        EXPECT_TRUE(s.LoadThumbnail(root, plane, 1000, nullptr));
        EXPECT_EQ(plane.width(), 7);
        EXPECT_EQ(plane.height(), 5);
    }

    // Without a reduced image the load succeeds and leaves the QImage alone.
    RawKit::Cr2File f = fullSizeFile();
    f.thumbnailSize = QSize();
    f.previewSize = QSize();
    QByteArray plain = RawKit::cr2File(f);
    QBuffer plainBuffer(&plain);
    plainBuffer.open(QIODevice::ReadOnly);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    QImage kept(3, 3, QImage::Format_RGB32);
    kept.fill(Qt::green);
    ASSERT_TRUE(format.LoadPlane(&plainBuffer, plane, profile, meta, &kept, nullptr)) << format.lastError.toStdString();
    EXPECT_EQ(kept.size(), QSize(3, 3));
    EXPECT_EQ(kept.pixel(1, 1), QColor(Qt::green).rgb());
}

// The image information reads the directories alone: the ten models listed take each border's
// plain rule there, while a full load uses their own; the size is shown after the orientation.
TEST(Cr2FormatTest, ImageInformation)
{
    CoreApp app;
    FileFormatCr2 format;
    struct Case
    {
        quint32 model;
        int orientation;
    };
    std::vector<Case> cases;
    for (quint32 id : {0x03940000u, 0x03980000u, 0x04070000u, 0x04100000u, 0x04180000u, 0x80000349u, 0x80000405u,
                       0x80000406u, 0x80000408u, 0x80000417u})
        cases.push_back({id, 1});
    cases.push_back({0x80000408u, 6});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        RawKit::Cr2File f = fullSizeFile({20, 14, 0, 0});
        f.modelId = c.model;
        f.orientation = c.orientation;
        QByteArray bytes = RawKit::cr2File(f);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        const int w = f.raw.width - 20, h = f.raw.height - 14;
        EXPECT_EQ(info.width, c.orientation == 6 ? h : w);
        EXPECT_EQ(info.height, c.orientation == 6 ? w : h);
        EXPECT_EQ(info.bitsPerSample, 14);
        EXPECT_EQ(info.colorSpace, int(ColorSpaceRGB));
        // Their own rules lower the stored left border, so a full load's area is wider.
        Cr2FileStruct s(&buffer);
        const PContainerNode root;
        ASSERT_TRUE(s.ReadMetaData(root));
        EXPECT_GT(s.width, unsigned(w));
    }
}

using Nurvo::Test::RecordingProgress;

// The shares of a load: the decoder's rows fill its share, the development the rest of 1.00
// for full-size data and of 0.96 for sRAW, which skips the mosaic steps; the whole load maps
// into the caller's current step.
TEST(Cr2FormatTest, ProgressShares)
{
    CoreApp app;
    FileFormatCr2 format;
    struct Case
    {
        const char* name;
        int srawGroup; // 0: full size
        double callerShare;
        double decoding;
        double total;
    };
    const Case cases[] = {
        {"full size", 0, 1.0, 0.44, 1.00},
        {"full size in half of the caller's range", 0, 0.5, 0.44, 1.00},
        {"sRAW 2 x 1", 4, 1.0, 0.91, 0.96},
        {"sRAW 2 x 2 in half of the caller's range", 6, 0.5, 0.91, 0.96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = RawKit::cr2File(c.srawGroup ? srawFile(c.srawGroup) : fullSizeFile());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        RecordingProgress progress;
        progress.setComplexity(c.callerShare);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, &progress)) << format.lastError.toStdString();
        const auto& steps = progress.steps;
        ASSERT_FALSE(steps.empty());
        // The decoder reports its rows first, in a task of its own inside the load's.
        std::size_t decoded = 0;
        while (decoded < steps.size() && steps[decoded].depth == 2 && steps[decoded].span == 1.0)
            ++decoded;
        ASSERT_GT(decoded, 0u);
        EXPECT_NEAR(steps[decoded - 1].value, c.callerShare * c.decoding, 1e-9);
        int backwards = 0;
        for (std::size_t i = 1; i < steps.size(); ++i)
            backwards += steps[i].value < steps[i - 1].value;
        EXPECT_EQ(backwards, 0);
        EXPECT_NEAR(steps.back().value, c.callerShare * c.total, 1e-9);
        EXPECT_NEAR(progress.value(), c.callerShare * c.total, 1e-9);
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
}

TEST(Cr2FormatTest, CancelDuringDecoding)
{
    CoreApp app;
    FileFormatCr2 format;
    QByteArray bytes = RawKit::cr2File(fullSizeFile());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ProgressData progress;
    progress.cancel();
    Nurvo::Test::MessageCapture messages;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, &progress));
    EXPECT_EQ(format.lastError, "Canceled by user");
    EXPECT_TRUE(messages.Contains("FileFormatCr2::LoadPlane() : exception caught Canceled by user\n"));
}

} // namespace

