// Saving flat images and documents as PSD and PSB: the bytes of each section as the test reads
// them back by the published layout, the records the layer visitor makes, and failing saves.
#include "common/MessageCapture.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/TestDevices.h"
#include "tests/fileformat/psd/PsdSavedFile.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdSaveTestFile {

using namespace DataStorage;
using namespace Nurvo::Test;
using namespace Nurvo::Test::Psd;

// A plane of `space` and `type` with varied samples; with alpha, pixel (0, 0) half transparent.
PixelPlane samplePlane(ColorSpace space, ChannelType type, bool alpha, int w = 5, int h = 3)
{
    const ChannelSet set = ChannelSet::standardChannels(space, alpha);
    const PixelFormat format(set, TypeU16);
    std::vector<unsigned short> samples;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (Channel id : set)
                samples.push_back(id == Alpha ? (x == 0 && y == 0 ? 0x8080 : 0xFFFF)
                                              : static_cast<unsigned short>((x * 40 + y * 70 + int(id) * 13) * 257 % 65536));
    PixelPlane plane(set, type, {w, h}, {});
    setData(plane, {0, 0, w, h}, samples.data(), unsigned(w * format.pixelSize), format);
    return plane;
}

struct FlatSave
{
    bool alpha = false;
    bool profile = false;
    bool exif = false;
    int version = 1;
};

struct Saved
{
    bool ok = false;
    QString error;
    QByteArray bytes;
};

// Through the save protocol's plane form, as the native save path takes it.
Saved saveFlat(const PixelPlane& plane, const FlatSave& spec, const shared_ptr<MetaData>& meta = {})
{
    FileFormatPSD psd;
    FileFormatPSB psb;
    const FileFormatPSD& format = spec.version == 2 ? psb : psd;
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(plane, plane.profile(), meta, caps, lost);
    FileFormatBase::SaveOptionsPtr record = format.CreateNativeSaveOptions(
        plane.channelSet(FilterColor).colorSpace(), plane.colorChannelType(), plane.size(), caps, lost);
    record->used = (spec.alpha ? CapAlpha : 0) | (spec.profile ? CapProfile : 0) | (spec.exif ? CapExif : 0);
    format.FinalizeSaveOptions(record, plane, plane.profile(), meta);
    Saved out;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::ReadWrite);
    record->device = &buffer;
    out.ok = format.Save(record, nullptr);
    out.error = format.lastError;
    return out;
}

// Sets the value at "/section/.../name", making the sections.
void setMeta(const shared_ptr<MetaData>& meta, const QByteArray& path, const QVariant& value)
{
    const int cut = path.lastIndexOf('/');
    meta->rwGetSection(path.left(cut).constData())->SetValue(path.mid(cut + 1).constData(), value);
}

QByteArray profileBytesOf(ColorSpace space)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(StandardProfile(space)->Save(buffer));
    return bytes;
}

// The merged image's planes as stored: PackBits rows after their counts, or raw.
std::vector<QByteArray> mergedPlanes(const SavedFile& f)
{
    const int bytesPerSample = f.depth / 8;
    const int rowBytes = f.width * bytesPerSample;
    std::vector<QByteArray> planes(std::size_t(f.channels));
    if (f.mergedCompression == 0) {
        for (int c = 0; c < f.channels; ++c)
            planes[std::size_t(c)] = f.merged.mid(c * rowBytes * f.height, rowBytes * f.height);
        return planes;
    }
    const int countBytes = f.version == 2 ? 4 : 2;
    Cursor counts(f.merged);
    int pos = f.channels * f.height * countBytes;
    for (int c = 0; c < f.channels; ++c)
        for (int y = 0; y < f.height; ++y) {
            const int n = int(counts.be(countBytes));
            planes[std::size_t(c)] += unpackBits(f.merged.mid(pos, n), rowBytes);
            pos += n;
        }
    EXPECT_EQ(pos, f.merged.size());
    return planes;
}

// One channel of a plane as big-endian stored bytes.
QByteArray storedBytes(const PixelPlane& plane, Channel id)
{
    const DataChannel* channel = plane.channelReadOnly(id);
    const int W = plane.width(), H = plane.height(), size = elementSize(channel->type());
    std::vector<unsigned char> raw(std::size_t(W) * std::size_t(H) * std::size_t(size));
    getData(*channel, {0, 0, W, H}, raw.data(), unsigned(W * size));
    QByteArray out;
    for (std::size_t i = 0; i < raw.size(); i += std::size_t(size))
        for (int b = size - 1; b >= 0; --b)
            out.append(char(raw[i + std::size_t(b)]));
    return out;
}

QByteArray inverted(QByteArray bytes)
{
    for (char& b : bytes)
        b = char(255 - quint8(b));
    return bytes;
}

TEST(PsdSaveTest, FlatImagesWriteTheirSections)
{
    struct Case
    {
        const char* name;
        ColorSpace space;
        ChannelType type;
        bool alphaPlane;
        FlatSave spec;
        int channels;
        int mode;
        int colorModeBytes;
        std::vector<int> resources;
        quint64 layerSection;
        int compression;
    };
    const std::vector<int> plain = {1005, 1035, 1036, 1039};
    const std::vector<int> withAlpha = {1005, 1024, 1035, 1036, 1039, 1053, 1069};
    const Case cases[] = {
        {"rgb8", ColorSpaceRGB, TypeU8, false, {}, 3, 3, 0, plain, 8, 1},
        {"rgb8 psb", ColorSpaceRGB, TypeU8, false, {false, false, false, 2}, 3, 3, 0, plain, 12, 1},
        {"rgb32", ColorSpaceRGB, TypeF32, false, {}, 3, 3, 74, plain, 8, 0},
        {"gray16", ColorSpaceGray, TypeU16, false, {}, 1, 1, 0, plain, 8, 1},
        {"cmyk8", ColorSpaceCMYK, TypeU8, false, {}, 4, 4, 0, plain, 8, 1},
        {"lab8", ColorSpaceLab, TypeU8, false, {}, 3, 9, 0, plain, 8, 1},
        {"alpha kept off", ColorSpaceRGB, TypeU8, true, {}, 3, 3, 0, plain, 8, 1},
        {"rgba8", ColorSpaceRGB, TypeU8, true, {true}, 4, 3, 0, withAlpha, 0, 1},
        {"rgba8 psb", ColorSpaceRGB, TypeU8, true, {true, false, false, 2}, 4, 3, 0, withAlpha, 0, 1},
        {"cmyka16", ColorSpaceCMYK, TypeU16, true, {true}, 5, 4, 0, withAlpha, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const PixelPlane plane = samplePlane(k.space, k.type, k.alphaPlane);
        const Saved saved = saveFlat(plane, k.spec);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        const SavedFile f = parseSaved(saved.bytes);
        EXPECT_EQ(f.version, k.spec.version);
        EXPECT_EQ(f.channels, k.channels);
        EXPECT_EQ(f.mode, k.mode);
        EXPECT_EQ(f.depth, int(elementSize(k.type)) * 8);
        EXPECT_EQ(f.width, 5);
        EXPECT_EQ(f.height, 3);
        EXPECT_EQ(f.colorModeData.size(), k.colorModeBytes);
        EXPECT_EQ(f.resourceIds(), k.resources);
        EXPECT_EQ(f.resource(1039), profileBytesOf(k.space));
        if (k.layerSection) {
            EXPECT_EQ(f.layerSectionLength, k.layerSection);
        }
        EXPECT_EQ(f.mergedCompression, k.compression);

        // The merged planes in id order: inks inverted, alpha as it is.
        const std::vector<QByteArray> planes = mergedPlanes(f);
        int c = 0;
        for (Channel id : plane.channelSet(k.spec.alpha ? FilterColor | FilterSpecial : FilterColor)) {
            const QByteArray expected = storedBytes(plane, id);
            const bool ink = k.space == ColorSpaceCMYK && id != Alpha;
            EXPECT_EQ(planes.at(std::size_t(c++)), ink ? inverted(expected) : expected) << "channel " << id;
        }
        if (k.spec.alpha) {
            EXPECT_EQ(f.resource(1053), QByteArray(4, '\0'));
            EXPECT_EQ(f.resource(1069), QByteArray::fromHex("000100000001"));
            EXPECT_EQ(f.resource(1024), QByteArray(2, '\0'));
            const SavedRecords& records = f.records();
            EXPECT_EQ(records.count, -1);
            ASSERT_EQ(records.records.size(), 1u);
            const SavedRecord& r = records.records[0];
            EXPECT_EQ(r.itemLong("lyid"), 1u);
            EXPECT_EQ(r.item("lnsr"), QByteArray("layr"));
            EXPECT_EQ(r.channels.at(0).id, -1);
            EXPECT_EQ(r.channels.size(), std::size_t(k.channels));
            EXPECT_EQ(f.depth == 8, f.additional.empty());
        }
    }
}

TEST(PsdSaveTest, HdrToningBlockAndPsbLengths)
{
    const Saved hdr = saveFlat(samplePlane(ColorSpaceRGB, TypeF32, false), {});
    ASSERT_TRUE(hdr.ok);
    const SavedFile f = parseSaved(hdr.bytes);
    QByteArray toning = QByteArray::fromHex("68647274" "00000003" "3f000000" "00000002" "00000008");
    toning += utf16(QStringLiteral("Default")) + QByteArray(2, '\0');
    toning += QByteArray::fromHex("0002" "0002" "00000000" "00ff" "00ff" "0101" "00000000" "00000000" "41800000"
                                  "00000001" "00000000" "3f800000");
    EXPECT_EQ(toning.size(), 74);
    EXPECT_EQ(f.colorModeData, toning);
    // Raw floats: three planes of 5 x 3 four-byte samples.
    EXPECT_EQ(f.merged.size(), 3 * 15 * 4);

    const Saved psb = saveFlat(samplePlane(ColorSpaceRGB, TypeU8, false), {false, false, false, 2});
    ASSERT_TRUE(psb.ok);
    // Header 26, colour mode 4, resources length and data, then the 8-byte section length 12
    // holding an 8-byte layer info length 0 and the global mask length.
    const SavedFile g = parseSaved(psb.bytes);
    Cursor c(psb.bytes, 26 + 4);
    c.seek(c.pos() + 4 + int(c.u32()));
    EXPECT_EQ(c.be(8), 12u);
    EXPECT_EQ(c.be(8), 0u);
    EXPECT_EQ(c.u32(), 0u);
    EXPECT_EQ(g.version, 2);
}

TEST(PsdSaveTest, ResolutionAndThumbnailResources)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> std;
        QByteArray resolution;
    };
    // 72 per inch from the setting's default; 300 per centimetre from "/STD" when all three are there.
    const QByteArray screen = QByteArray::fromHex("00480000" "0001" "0003" "00480000" "0001" "0003");
    const Case cases[] = {
        {"none", {}, screen},
        {"std", {{"XResolution", 300.0}, {"YResolution", 150.5}, {"ResolutionUnit", 3u}},
         QByteArray::fromHex("012c0000" "0002" "0003" "00968000" "0002" "0003")},
        {"no unit", {{"XResolution", 300.0}, {"YResolution", 300.0}}, screen},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        shared_ptr<MetaData> meta(new MetaData);
        for (const auto& [name, value] : k.std)
            setMeta(meta, QByteArray("/STD/") + name, value);
        const Saved saved = saveFlat(samplePlane(ColorSpaceRGB, TypeU8, false, 400, 200), {}, meta);
        ASSERT_TRUE(saved.ok);
        const SavedFile f = parseSaved(saved.bytes);
        EXPECT_EQ(f.resource(1005), k.resolution);
        // The thumbnail: format 1, 160 x 80, row bytes, sizes, 24 bits, 1 plane and a JPEG.
        const QByteArray thumb = f.resource(1036);
        Cursor c(thumb);
        EXPECT_EQ(c.u32(), 1u);
        EXPECT_EQ(c.u32(), 160u);
        EXPECT_EQ(c.u32(), 80u);
        EXPECT_EQ(c.u32(), 480u);
        EXPECT_EQ(c.u32(), 480u * 80u);
        EXPECT_EQ(c.u32(), quint32(thumb.size() - 28));
        EXPECT_EQ(c.u16(), 24);
        EXPECT_EQ(c.u16(), 1);
        QImage image;
        ASSERT_TRUE(image.loadFromData(thumb.mid(28), "JPEG"));
        EXPECT_EQ(image.size(), QSize(160, 80));
    }
}

TEST(PsdSaveTest, MakerDataIsWhatNoResourceHolds)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> values;
        bool maker;
    };
    const Case cases[] = {
        {"guides only", {{"/EXIF/ExposureTime", 0.5}, {"/STD/Author", "A"}, {"/NURVO/GuidelinesHorz", "10;20"}}, false},
        {"both guides", {{"/NURVO/GuidelinesHorz", "10"}, {"/NURVO/GuidelinesVert", "3"}}, false},
        {"other nurvo value", {{"/NURVO/GuidelinesHorz", "10"}, {"/NURVO/Grid", 4}}, true},
        {"nurvo subsection", {{"/NURVO/Grid/Size", 4}}, true},
        {"foreign section", {{"/EXIF/ExposureTime", 0.5}, {"/Other/Thing", 1}}, true},
    };
    const FileFormatPSD format;
    const PixelPlane plane = samplePlane(ColorSpaceRGB, TypeU8, false);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        shared_ptr<MetaData> meta(new MetaData);
        for (const auto& [path, value] : k.values)
            setMeta(meta, path, value);
        BaseCapsFlags caps;
        LostFeaturesFlags lost;
        format.CollectFeatures(plane, {}, meta, caps, lost);
        EXPECT_EQ(bool(caps & CapNurvoSpecific), k.maker);
        EXPECT_EQ(bool(lost & LostNurvoSpecific), k.maker);
    }
}


// A record as the save protocol leaves it, for the failing saves.
struct Record
{
    FileFormatPSD format;
    FileFormatBase::SaveOptionsPtr record;
    FileSaveOptionsPSD* psd = nullptr;

    Record(const PixelPlane& plane, ChannelType type, ColorSpace space)
    {
        record = format.CreateNativeSaveOptions(space, type, plane.size(), CapAlpha, {});
        record->used = CapAlpha;
        format.FinalizeSaveOptions(record, plane, {}, {});
        psd = static_cast<FileSaveOptionsPSD*>(record.get());
    }
};

TEST(PsdSaveTest, RefusalsWriteNothing)
{
    struct Case
    {
        const char* name;
        PixelPlane plane;
        ChannelType factoryType;
        std::size_t records;
        bool reported;
        const char* error;
    };
    const PixelPlane rgba = samplePlane(ColorSpaceRGB, TypeU8, true);
    const Case cases[] = {
        // A depth of 64 used to write a file without image data and report success.
        {"64-bit", samplePlane(ColorSpaceRGB, TypeF64, false), TypeF64, 0, true, "Unsupported bit depth!"},
        {"plane deeper than its record", samplePlane(ColorSpaceRGB, TypeU16, false), TypeU8, 0, true,
         "Unsupported bit depth!"},
        // The count is 16 bits: 32768 would be written as -32768, the merged-alpha mark.
        {"32768 records", rgba, TypeU8, 32768, true, "Too many layers!"},
        {"indexed", PixelPlane(ChannelSet{Indexed}, TypeU8, {2, 2}, {}), TypeU8, 0, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Record r(k.plane, k.factoryType, k.plane.channelSet(FilterColor).colorSpace());
        if (k.records) {
            r.psd->layers.resize(k.records, r.psd->layers.at(0));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        r.record->device = &buffer;
        r.format.lastError = "before";
        MessageCapture messages;
        EXPECT_FALSE(r.format.Save(r.record, nullptr));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_EQ(r.format.lastError, k.reported ? FormatText(k.error) : QStringLiteral("before"));
    }
    // 32767 records still go.
    Record r(rgba, TypeU8, ColorSpaceRGB);
    r.psd->layers.resize(32767, r.psd->layers.at(0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    r.record->device = &buffer;
    ASSERT_TRUE(r.format.Save(r.record, nullptr)) << r.format.lastError.toStdString();
    EXPECT_EQ(parseSaved(bytes).layerInfo.count, -32767);
}

TEST(PsdSaveTest, AFailingDeviceGivesWriteError)
{
    const PixelPlane plane = samplePlane(ColorSpaceRGB, TypeU8, true, 40, 30);
    const Saved whole = saveFlat(plane, {true});
    ASSERT_TRUE(whole.ok);
    // Cut in the header, the resources, the records, the channel data and the merged image.
    const SavedFile f = parseSaved(whole.bytes);
    for (qint64 cut : {qint64(10), qint64(40), qint64(whole.bytes.size() / 2), qint64(whole.bytes.size() - 5)}) {
        SCOPED_TRACE(cut);
        Record r(plane, TypeU8, ColorSpaceRGB);
        FaultyDevice device({}, -1, cut);
        r.record->device = &device;
        MessageCapture messages;
        EXPECT_FALSE(r.format.Save(r.record, nullptr));
        EXPECT_EQ(r.format.lastError, FormatText("Write error!"));
    }
    EXPECT_EQ(f.width, 40);
}

TEST(PsdSaveTest, AFailedSaveThroughTheManagerKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("picture.psd");
    const QByteArray old("the old file");
    writeAll(target, old);
    FileFormatManager manager;
    manager.SetSilentMode(true);
    manager.Init(false, true, false, false, false);
    const PixelPlane plane = samplePlane(ColorSpaceRGB, TypeU8, false, 300, 200);

    // Files may not grow beyond 4 KiB for a while: the writer meets a real failing write.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FileFormatBase::SaveOptionsPtr record = manager.GetNativeSaveOptions(nullptr, "psd", plane, {});
    ASSERT_TRUE(record);
    record->fileName = target;
    const bool ok = manager.Save(record, nullptr);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_EQ(manager.LastError(), FormatText("Write error!"));
    EXPECT_EQ(readAll(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.psd"});

    // And without the limit the same save replaces it with a file that loads.
    record = manager.GetNativeSaveOptions(nullptr, "psd", plane, {});
    record->fileName = target;
    ASSERT_TRUE(manager.Save(record, nullptr)) << manager.LastError().toStdString();
    EXPECT_EQ(parseSaved(readAll(target)).width, 300);
}

}  // namespace PsdSaveTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
