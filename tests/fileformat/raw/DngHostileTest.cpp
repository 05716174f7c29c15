// Hostile DNG files through every entry point of the format, in a child process whose peak
// memory is measured: a clear error or a (partial) image, never a crash or a hang, and nothing
// allocated beyond what the file or the pixel limit justifies.
#include "DngFormatTestSupport.h"
#include "RawFormatTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/raw/dng/FileFormatDng.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {
namespace DngHostileTestFile {

DngFile kitFile(DngCoding coding = DngCoding::Plain, int tile = 0)
{
    Shot s;
    s.scene = patchScene({greyXYZ(0.2), greyXYZ(0.6), {0.3, 0.2, 0.1}, greyXYZ(0.4)}, 2, 16);
    s.bits = coding == DngCoding::Plain ? 12 : 16;
    DngFile f = dngOf(s);
    f.raw.coding = coding;
    f.raw.tileWidth = f.raw.tileLength = tile;
    f.tags.push_back(rationalsTag(50728, {1, 1, 1}));
    return f;
}

// The entry of `tag` in IFD0 of a little-endian kit file; -1 when absent.
int entryOf(const QByteArray& b, unsigned tag)
{
    const int dir = int(qFromLittleEndian<quint32>(b.constData() + 4));
    const int n = qFromLittleEndian<quint16>(b.constData() + dir);
    for (int i = 0; i < n; ++i)
        if (qFromLittleEndian<quint16>(b.constData() + dir + 2 + 12 * i) == tag)
            return dir + 2 + 12 * i;
    return -1;
}

// The single LONG value of IFD0's `tag` replaced.
QByteArray withLong(QByteArray b, unsigned tag, quint32 value)
{
    const int at = entryOf(b, tag);
    if (at < 0)
        throw std::invalid_argument("no such entry");
    qToLittleEndian<quint32>(value, b.data() + at + 8);
    return b;
}

struct Hostile
{
    std::string name;
    QByteArray bytes;
    bool mustFail;
};

std::vector<Hostile> hostileFiles()
{
    std::vector<Hostile> out;
    const QByteArray strips = kitFile().write();
    const QByteArray tiles = kitFile(DngCoding::LosslessJpeg, 16).write();
    const int dir = int(qFromLittleEndian<quint32>(strips.constData() + 4));
    const int entries = qFromLittleEndian<quint16>(strips.constData() + dir);
    const std::pair<const char*, int> cuts[] = {
        {"in the header", 6},
        {"in the raw data", dir / 2},
        {"at the directory", dir + 1},
        {"in the directory", dir + 2 + 12 * (entries / 2) + 5},
        {"after the directory", dir + 2 + 12 * entries + 2},
        {"in the directory's values", dir + 2 + 12 * entries + 4 + (strips.size() - dir - 12 * entries) / 2},
        {"before the last byte", int(strips.size()) - 1},
    };
    for (const auto& c : cuts)
        out.push_back({std::string("strips cut ") + c.first, strips.left(c.second), false});
    const int tileDir = int(qFromLittleEndian<quint32>(tiles.constData() + 4));
    for (int k = 1; k < 8; ++k)
        out.push_back({"lossless-JPEG tiles cut at " + std::to_string(k) + "/8", tiles.left(tileDir * k / 8), true});
    out.push_back({"lossless-JPEG tiles cut in the directory", tiles.left(tileDir + 40), true});

    {
        DngFile f = kitFile();
        f.raw.claimWidth = 1u << 31;
        out.push_back({"ImageWidth 2^31", f.write(), true});
        f.raw.claimHeight = 1u << 31;
        out.push_back({"2^31 x 2^31", f.write(), true});
    }
    {
        QByteArray b = kitFile(DngCoding::Plain, 32).write();
        b = withLong(withLong(b, 322, 65535), 323, 65535);
        out.push_back({"tiles of 65535 x 65535 on a small file", b, true});
    }
    // A strip image keeps the rows it could read, none here.
    out.push_back({"strip beyond the file", withLong(strips, 273, 0x7FFFFF00), false});
    out.push_back({"tile beyond the file", withLong(kitFile(DngCoding::Plain, 64).write(), 324, 0x7FFFFF00), true});
    {
        DngFile f = kitFile();
        BigEndian b;
        b.u32(1000000000u);
        f.raw.tags.push_back(bytesTag(0xC740, b.out, tUndefined));
        out.push_back({"an opcode list claiming 10^9 opcodes", f.write(), false});
        DngOpcode op = mapPolynomialOf({0, 0, 8, 8}, 0, 1, 1, 1, {0, 1});
        qToBigEndian<quint32>(1000000000u, op.parameters.data() + 32);
        f.raw.tags.back() = bytesTag(0xC741, opcodeListOf({op}), tUndefined);
        out.push_back({"a MapPolynomial of degree 10^9", f.write(), false});
    }
    {
        // The tile's data holds twice the columns its directory claims: the codec inflates
        // only the rows the tile has room for.
        DngFile f = kitFile(DngCoding::Deflate, 32);
        f.raw.claimWidth = 16;
        out.push_back({"Deflate tiles inflating beyond their tile", withLong(f.write(), 322, 16), true});
        DngFile j = kitFile(DngCoding::LosslessJpeg, 32);
        j.raw.claimWidth = 16;
        out.push_back({"a lossless-JPEG frame larger than its tile", withLong(j.write(), 322, 16), true});
    }
    return out;
}

// Every entry point on each file. Returns the number of broken expectations.
int runTable()
{
    int argc = 1;
    char name[8] = "hostile";
    char* argv[2] = {name, nullptr};
    QCoreApplication app(argc, argv);
    FileFormatDng format;
    int broken = 0;
    for (Hostile& h : hostileFiles()) {
        QBuffer device(&h.bytes);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        QImage image;
        format.lastError.clear();
        const bool loaded = format.LoadPlane(&device, plane, profile, meta, &image, nullptr);
        if (!loaded && format.lastError.isEmpty() && h.mustFail) {
            std::fprintf(stderr, "%s: a failed load without a message\n", h.name.c_str());
            ++broken;
        }
        if (loaded && h.mustFail) {
            std::fprintf(stderr, "%s: loaded\n", h.name.c_str());
            ++broken;
        }
        format.LoadRawData(&device, plane, profile, meta, nullptr);
        format.LoadMetaInfo(&device, meta);
        ImageInfoStruct info;
        format.GetImageInfo(&device, info);
        format.GetThumbnailSizes(&device);
        format.LoadThumbnail(&device, image, 64, nullptr);
    }
    return broken;
}

TEST(DngHostileTest, HostileFilesFailClearlyWithinMemory)
{
    RawKit::expectTableInChild(runTable);
}

// A tile whose data inflate to more than the tile holds was written for another layout: the
// file is damaged, not a picture to read in part.
TEST(DngHostileTest, DeflateTilesHoldingMoreThanTheirTileAreDamage)
{
    CoreApp app;
    DngFile f = kitFile(DngCoding::Deflate, 32);
    f.raw.claimWidth = 16;
    const Outcome o = loadAll<FileFormatDng>(withLong(f.write(), 322, 16), "dng");
    EXPECT_FALSE(o.loaded);
    EXPECT_EQ(o.error, "Damaged file!");
}

// Damaged copies of strip and tile kit files never open as a good picture: refused with a text,
// or the rows read with the damaged-file warning. The kit writes the raw data before the
// directory, so a cut loses both; strips and tiles placed beyond the end keep the directory.
TEST(DngHostileTest, DamagedCopiesAreRefusedOrWarned)
{
    CoreApp app;
    struct Layout
    {
        const char* name;
        DngCoding coding;
        int tile;
    };
    for (const Layout& k : {Layout{"plain strips", DngCoding::Plain, 0}, Layout{"Deflate tiles", DngCoding::Deflate, 16},
                            Layout{"lossless-JPEG tiles", DngCoding::LosslessJpeg, 16}}) {
        SCOPED_TRACE(k.name);
        DngFile f = kitFile(k.coding, k.tile);
        if (!k.tile)
            f.raw.rowsPerStrip = 4;
        const QByteArray whole = f.write();
        const int dir = int(qFromLittleEndian<quint32>(whole.constData() + 4));
        std::vector<DamagedCopy> copies = damagedCopies(whole, 8, dir);
        // The offsets list: the entry's count, then its values where the entry points.
        const unsigned tag = k.tile ? 324 : 273;
        const int entry = entryOf(whole, tag);
        const int list = int(qFromLittleEndian<quint32>(whole.constData() + entry + 8));
        ASSERT_GT(qFromLittleEndian<quint32>(whole.constData() + entry + 4), 2u);
        QByteArray later = whole;
        qToLittleEndian<quint32>(0x7FFFFF00u, later.data() + list + 4);
        copies.push_back({"the second strip or tile beyond the end", later});
        expectDamagedCopiesHonest<FileFormatDng>("dng", whole, copies);
    }
}

}  // namespace DngHostileTestFile
} // namespace
