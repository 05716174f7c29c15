// ORF files made hostile: cut short, absurd sizes, offsets beyond the file, a maker note that
// points back into itself, strips that end early. Each gives its clear error or the partial
// image, within bounded memory; the test also writes the fuzz target's seeds.
#include "OrfTestSupport.h"
#include "RawFormatTestSupport.h"
#include "kit/RawFuzzSeeds.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/raw/orf/FileFormatOrf.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace OrfTest;
using namespace RawKit;
using Nurvo::DataStorage::PixelPlane;
using Nurvo::Document::MetaData;
using Nurvo::Document::FileFormat::FileFormatOrf;
using Nurvo::Document::FileFormat::ImageInfoStruct;

namespace {

OrfKitFile hostileBase()
{
    OrfKitFile s = randomKitFile(OrfCoding::Raw12Bit, 32, 16, 21);
    s.thumbnail = QByteArray("\xFF\xD8 truncated JPEG", 17);
    return s;
}

// The little-endian IFD0 entry of `tag`: the position of its value field.
int fieldOf(const QByteArray& file, unsigned tag)
{
    const int count = uchar(file[8]) | uchar(file[9]) << 8;
    for (int i = 0; i < count; ++i) {
        const int at = 10 + 12 * i;
        if (unsigned(uchar(file[at]) | uchar(file[at + 1]) << 8) == tag)
            return at + 8;
    }
    return -1;
}

QByteArray patched(QByteArray file, int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char((value >> (8 * i)) & 0xFF);
    return file;
}

struct Hostile
{
    const char* what;
    QByteArray file;
    bool loads;        // a (partial) image results
    const char* error; // else: the text
};

std::vector<Hostile> hostileFiles()
{
    const OrfKitFile s = hostileBase();
    const QByteArray kit = orfFile(s);
    const int strips = fieldOf(kit, 273);
    const uint32_t data = uint32_t(uchar(kit[strips]) | uchar(kit[strips + 1]) << 8 | uchar(kit[strips + 2]) << 16);
    // The long note's pointer to the camera settings, re-aimed at the main directory.
    QByteArray looping = kit;
    const int pointer = looping.indexOf(QByteArray("\x20\x20\x0d\x00\x01\x00\x00\x00", 8));
    if (pointer < 0)
        ADD_FAILURE() << "the kit's note has no camera-settings pointer";
    else
        looping = patched(looping, pointer + 8, 12);
    return {
        {"cut in the header", kit.left(6), false, "Damaged file!"},
        {"cut in IFD0", kit.left(60), false, "Damaged file!"},
        // No row at all: a black plane would pass for a picture.
        {"cut before the sensor data", kit.left(int(data)), false, "Damaged file!"},
        {"cut mid-image", kit.left(int(data) + 200), true, nullptr},
        {"width of 2^31", patched(kit, fieldOf(kit, 256), 0x80000000u), false, "Image size is not supported!"},
        {"height of 2^31", patched(kit, fieldOf(kit, 257), 0x80000000u), false, "Image size is not supported!"},
        {"65536 x 65536", patched(patched(kit, fieldOf(kit, 256), 65536), fieldOf(kit, 257), 65536), false,
         "Image size is not supported!"},
        {"strip beyond the file", patched(kit, strips, 0x7FFFFFF0u), false, "Damaged file!"},
        {"EXIF beyond the file", patched(kit, fieldOf(kit, 34665), 0x7FFFFFF0u), false, "Damaged file!"},
        {"a maker note pointing back into itself", looping, true, nullptr},
        {"one strip entry for many rows", patched(kit, fieldOf(kit, 278), 2), true, nullptr},
        {"24-bit samples", patched(kit, fieldOf(kit, 258), 24), false, "Unsupported bit depth!"},
    };
}

// Every entry point on one file; the developed load's result.
bool loadAll(const QByteArray& bytes, QString& error, PixelPlane& plane)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    FileFormatOrf orf;
    orf.options = 1;
    ImageInfoStruct info;
    orf.GetImageInfo(&device, info);
    orf.GetThumbnailSizes(&device);
    Nurvo::Document::shared_ptr<MetaData> meta(new MetaData);
    orf.LoadMetaInfo(&device, meta);
    QImage thumbnail;
    orf.LoadThumbnail(&device, thumbnail, 64, nullptr);
    Nurvo::SmartPtr<Nurvo::CMM::cProfile> profile;
    PixelPlane raw;
    orf.LoadRawData(&device, raw, profile, meta, nullptr);
    orf.lastError.clear();
    const bool loaded = orf.LoadPlane(&device, plane, profile, meta, &thumbnail, nullptr);
    error = orf.lastError;
    return loaded;
}

TEST(OrfHostileTest, ClearErrorsOrPartialImages)
{
    for (const Hostile& h : hostileFiles()) {
        SCOPED_TRACE(h.what);
        QString error;
        PixelPlane plane;
        const bool loaded = loadAll(h.file, error, plane);
        EXPECT_EQ(loaded, h.loads) << error.toStdString();
        if (h.loads)
            EXPECT_EQ(plane.size(), Nurvo::DataStorage::SizeT<int>(32, 16));
        else
            EXPECT_EQ(error, QString(h.error));
    }
}

// Each file in a measured child, every entry point and the developed load with the linear plane
// kept: its outcome again and its peak resident memory.
TEST(OrfHostileTest, BoundedMemory)
{
    const CoreApp app;
    for (const Hostile& h : hostileFiles()) {
        SCOPED_TRACE(h.what);
        EXPECT_EQ(inChild<FileFormatOrf>(h.file, "orf", h.loads, QString(h.error), 1), 0);
    }
}

// Damaged copies of kit files of every coding, in rows or two fields, never open as a good
// picture: refused with a text, or the rows read with the damaged-file warning.
TEST(OrfHostileTest, DamagedCopiesAreRefusedOrWarned)
{
    const CoreApp app;
    for (OrfCoding coding : kOrfCodings)
        for (bool twoFields : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(coding)) + (twoFields ? " in two fields" : ""));
            OrfKitFile s = randomKitFile(coding, 32, 16, 5);
            s.twoField = twoFields;
            const QByteArray whole = orfFile(s);
            const auto le32 = [&whole](int at) {
                return int(uchar(whole[at]) | uchar(whole[at + 1]) << 8 | uchar(whole[at + 2]) << 16 | uchar(whole[at + 3]) << 24);
            };
            // One offset sits in the entry, a field's two in a list it points to.
            const int field = fieldOf(whole, 273);
            const int first = le32(field - 4) == 1 ? field : le32(field);
            std::vector<DamagedCopy> copies = damagedCopies(whole, le32(first), whole.size()); // the data come last
            copies.push_back({"the first strip beyond the end", patched(whole, first, 0x7FFFFFF0u)});
            expectDamagedCopiesHonest<FileFormatOrf>("orf", whole, copies);
        }
}

// Kit files of every coding and layout, for the fuzz target.
TEST(OrfHostileTest, FuzzSeeds)
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    for (OrfCoding coding : kOrfCodings)
        for (int layout = 0; layout < 4; ++layout) {
            OrfKitFile s = randomKitFile(coding, 40, 12, unsigned(layout));
            s.twoField = layout & 1;
            s.rowsPerStrip = coding == OrfCoding::PackedRaw ? 0 : 4;
            s.bigEndian = layout & 2;
            s.shortNote = layout == 3;
            s.levelsIn = OrfLevelsIn(layout);
            if (layout == 0)
                s.thumbnail = QByteArray("\xFF\xD8\xFF\xD9", 4);
            seeds.emplace_back(QString("%1-%2").arg(nameOf(coding)).arg(layout), orfFile(s));
        }
    EXPECT_TRUE(RawKit::writeSeeds(QStringLiteral(ORF_CORPUS_DIR), seeds));
}

} // namespace
