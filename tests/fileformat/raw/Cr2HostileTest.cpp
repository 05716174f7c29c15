/*
 * Damages CR2 files built in memory and checks how the reader copes with them. An intact kit file
 * is cut short or overwritten at offsets that the writer reported or that a walk through its
 * little-endian directories finds. One table of such files goes through the entry points of a
 * single reader, where a failed load without a message counts as broken. The other tests hand
 * damaged copies of a full-size and a reduced-size file to a shared check, and write seeds for
 * fuzzing.
 */
#include "kit/Cr2Writer.h"
#include "kit/RawFuzzSeeds.h"
#include "RawFormatTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/raw/cr2/FileFormatCr2.h"

#include <QBuffer>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

const MatrixDynamic<double> kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};

// Two grey patches of 16 x 16 side by side make a 32 x 16 picture; margins of 8 + 2 columns and 4
// + 2 rows bring the sensor data to 42 x 22.
RawKit::Cr2File kitFile()
{
    const RawKit::Quantisation q{{2048, 2048, 2048}, 12000u, 14};
    const RawKit::Scene scene = RawKit::patchScene({RawKit::greyXYZ(0.2), RawKit::greyXYZ(0.6)}, 2, 16);
    RawKit::Cr2File f;
    f.modelId = 0x12345678;
    f.left = 8;
    f.top = 4;
    f.right = 2;
    f.bottom = 2;
    f.raw = RawKit::cr2RawOf(RawKit::mosaicOf(scene, kXyzToCamera, RawKit::Layout::BayerRGGB, q), f.left, f.top,
                             f.right, f.bottom, q.black, 14);
    f.raw.slices = RawKit::cr2Slices(f.raw.width, 2, 2);
    return f;
}

// The quint8 casts stop a signed char from spreading its sign bit: without them a low byte of 0x80
// would become -128 and fill the upper byte too.
quint16 le16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }
// Overwrites in place, lowest byte first, so 0x7FFFFF00 goes in as 00 FF FF 7F. The length does
// not change, which keeps the writer's offsets valid.
void put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The entry `tag` of the little-endian directory at `dir`; -1 when absent.
int entryOf(const QByteArray& b, int dir, unsigned tag)
{
    // A directory is a two-byte count followed by 12-byte entries: entry 2 of a directory at 100
    // starts at 100 + 2 + 24 = 126, and its value field, 8 bytes in, at 134.
    for (int i = 0; i < le16(b, dir); ++i)
        if (le16(b, dir + 2 + 12 * i) == tag)
            return dir + 2 + 12 * i;
    // The callers here add 8 straight to the result, so a tag they ask for has to be in the file.
    return -1;
}

struct Hostile
{
    std::string name;
    QByteArray bytes;
};

std::vector<Hostile> hostileFiles()
{
    RawKit::Cr2Offsets at;
    const QByteArray kit = RawKit::cr2File(kitFile(), &at);
    std::vector<Hostile> out;
    // Searching from the raw data's offset passes over scan markers in JPEG images stored ahead of
    // it.
    const int scan = kit.indexOf(QByteArray("\xFF\xDA", 2), int(at.raw));
    // Each number is how many bytes survive the cut. IFD0 + 20 falls inside the second entry: 2
    // for the count, 12 for the first entry, 6 more. The cut in IFD0's values passes the count,
    // the entries and the 4-byte link to the next directory, then keeps 6 bytes.
    const std::pair<const char*, int> cuts[] = {
        {"in the header", 6},
        {"after the header", 16},
        {"in IFD0", int(at.ifd0) + 20},
        {"in IFD0's values", int(at.ifd0) + 2 + 12 * le16(kit, int(at.ifd0)) + 10},
        {"in the maker note", int(at.makerNote) + 40},
        {"at the maker note's end", kit.size() - 8},
        {"in the scan header", scan + 5},
        {"at the scan's start", scan + 14},
        {"in the scan", int(at.raw + at.rawSize / 2)},
        {"at the scan's end", int(at.raw + at.rawSize) - 3},
    };
    for (const auto& c : cuts)
        out.push_back({std::string("cut ") + c.first, kit.left(c.second)});
    {
        // Sensor and frame claiming 65535 x 65535 samples in a small file: the later sensor
        // record wins.
        RawKit::Cr2File f = kitFile();
        f.raw = RawKit::Cr2Raw{16, 4, 14, 2, {}, std::vector<uint16_t>(64, 100)};
        std::vector<quint32> sensor(17, 0);
        // Words 1 and 2 are the sensor's width and height; 7 and 8 are its last column and row,
        // counted from 0, hence 65534.
        sensor[1] = sensor[2] = 65535;
        sensor[7] = sensor[8] = 65534;
        f.extraMakerNote = {RawKit::cr2Short(0x00E0, sensor)};
        RawKit::Cr2Offsets o;
        QByteArray b = RawKit::cr2File(f, &o);
        const int sof = b.indexOf(QByteArray("\xFF\xC3", 2), int(o.raw));
        // A two-byte marker, a two-byte length and the precision byte come first, so height and
        // width fill bytes 5 to 8.
        b[sof + 5] = b[sof + 6] = b[sof + 7] = b[sof + 8] = char(0xFF);
        out.push_back({"65535 x 65535 samples in a small file", b});
        f.sensorBorders = {0, 0, 65534, 65534};
    }
    {
        QByteArray b = kit;
        // The offset lies just below 2^31, so it stays positive even as a signed 32-bit number.
        put32(b, entryOf(b, int(at.ifd3), 0x0111) + 8, 0x7FFFFF00);
        out.push_back({"raw offset beyond the file", b});
        b = kit;
        put32(b, 4, 0x7FFFFF00);
        out.push_back({"IFD0 beyond the file", b});
        b = kit;
        put32(b, entryOf(b, int(at.exif), 0x927C) + 8, 0x7FFFFF00);
        out.push_back({"maker note beyond the file", b});
    }
    {
        // Records that point back into the maker note's own directory.
        QByteArray b = kit;
        // Type and count stay as written and only the offset changes, so the directory's own bytes
        // stand in for the record's values.
        for (unsigned tag : {0x0001u, 0x00E0u, 0x4001u})
            put32(b, entryOf(b, int(at.makerNote), tag) + 8, at.makerNote);
        out.push_back({"maker note records inside its directory", b});
        b = kit;
        put32(b, entryOf(b, int(at.exif), 0x927C) + 8, at.exif);
        out.push_back({"maker note at the EXIF directory", b});
    }
    {
        // Huffman counts beyond the payload, and more codes of a length than it has.
        const int dht = kit.indexOf(QByteArray("\xFF\xC4", 2), int(at.raw));
        QByteArray b = kit;
        // The 16 counts, one per code length, start at byte 5; 255 in each announces 4080 symbols.
        for (int i = 0; i < 16; ++i)
            b[dht + 5 + i] = char(0xFF);
        out.push_back({"over-full Huffman counts", b});
        b = kit;
        // One bit gives at most 2 codes and two bits at most 4, so counts of 7 and 9 cannot form a
        // prefix code.
        b[dht + 5] = 7;
        b[dht + 6] = 9;
        out.push_back({"more codes than their length holds", b});
    }
    return out;
}

// Every entry point on each file: a clear error or a (partial) image, never a crash. Returns
// the number of broken expectations.
int runTable()
{
    // QCoreApplication keeps references to argc and argv, so they are declared before it and
    // outlive it.
    int argc = 1;
    char name[8] = "hostile";
    char* argv[2] = {name, nullptr};
    QCoreApplication app(argc, argv);
    FileFormatCr2 format;
    int broken = 0;
    for (Hostile& h : hostileFiles()) {
        QBuffer device(&h.bytes);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        QImage image;
        // The reader is reused for the whole table; a message left from the previous file would
        // hide a silent failure.
        format.lastError.clear();
        if (!format.LoadPlane(&device, plane, profile, meta, &image, nullptr) && format.lastError.isEmpty()) {
            std::fprintf(stderr, "%s: a failed load without a message\n", h.name.c_str());
            ++broken;
        }
        // The results of these calls are ignored: they count as passed if they return at all.
        format.LoadMetaInfo(&device, meta);
        ImageInfoStruct info;
        format.GetImageInfo(&device, info);
        format.GetThumbnailSizes(&device);
        format.LoadThumbnail(&device, image, 64, nullptr);
    }
    return broken;
}

TEST(Cr2HostileTest, HostileFilesFailClearlyWithinMemory)
{
    RawKit::expectTableInChild(runTable);
}

// Damaged copies of a full-size and a reduced-size kit file never open as a good picture:
// refused with a text, or the part read with the damaged-file warning.
TEST(Cr2HostileTest, DamagedCopiesAreRefusedOrWarned)
{
    RawKit::CoreApp app;
    RawKit::Cr2File sraw;
    // 8 x 4 pixels need 32 luma samples; groups of 6 share one chroma pair among 2 x 2 pixels, so
    // each chroma list has 8.
    sraw.sraw = RawKit::Cr2Sraw{8, 4, 6, {4, 4}, 1, std::vector<uint16_t>(32, 3000), std::vector<uint16_t>(8, 16384),
                                std::vector<uint16_t>(8, 16400)};
    sraw.cameraSettings[46] = 2;
    for (const RawKit::Cr2File& f : {kitFile(), sraw}) {
        RawKit::Cr2Offsets at;
        const QByteArray whole = RawKit::cr2File(f, &at);
        SCOPED_TRACE(f.isSraw() ? "reduced" : "full");
        std::vector<RawKit::DamagedCopy> copies = RawKit::damagedCopies(whole, int(at.raw), int(at.raw + at.rawSize));
        QByteArray far = whole;
        put32(far, entryOf(far, int(at.ifd3), 0x0111) + 8, 0x7FFFFF00);
        copies.push_back({"the raw data beyond the end", far});
        RawKit::expectDamagedCopiesHonest<FileFormatCr2>("cr2", whole, copies);
    }
}

// The fuzz target's seeds: kit files of each kind, behind the entry byte.
TEST(Cr2HostileTest, WritesFuzzSeeds)
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    RawKit::Cr2File f = kitFile();
    const QByteArray full = RawKit::cr2File(f);
    RawKit::Cr2File sraw;
    sraw.sraw = RawKit::Cr2Sraw{8, 4, 6, {4, 4}, 1, std::vector<uint16_t>(32, 3000), std::vector<uint16_t>(8, 16384),
                                std::vector<uint16_t>(8, 16400)};
    sraw.cameraSettings[46] = 2;
    const QByteArray reduced = RawKit::cr2File(sraw);
    // Six entry values for two files give 12 seeds; "full-3" is a byte of 3 followed by the
    // full-size file.
    for (int entry = 0; entry < 6; ++entry) {
        seeds.push_back({QStringLiteral("full-%1").arg(entry), QByteArray(1, char(entry)) + full});
        seeds.push_back({QStringLiteral("sraw-%1").arg(entry), QByteArray(1, char(entry)) + reduced});
    }
    EXPECT_TRUE(RawKit::writeSeeds(QStringLiteral(CR2_CORPUS_DIR), seeds));
}

} // namespace
