// The DNG file structure's frame: construction over the file's byte order, the codec chosen
// for each coding (checked by decoding kit segments through it), the lossless-JPEG version
// rule and the "STD" section.
#include "kit/DngWriter.h"

#include "fileformat/meta/ContainerNode.h"
#include "fileformat/meta/DataNode.h"
#include "fileformat/TestDevices.h"
#include "fileformat/codecs/DngCodecs.h"
#include "fileformat/codecs/DngJpegCodec.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/raw/dng/DngFileStruct.h"
#include "fileformat/raw/dng/DngLossyJpegCodec.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::errorOf;

namespace {

// Keeps the file's bytes and an open read-only buffer over them together, so that a DngFileStruct
// built on the buffer can read for as long as this object lives.
struct Opened
{
    explicit Opened(const QByteArray& bytes) : content(bytes), buffer(&content)
    {
        buffer.open(QIODevice::ReadOnly);
    }
    // Must stay declared before the buffer: members are initialised in declaration order, and the
    // buffer works on this array through its address.
    QByteArray content;
    QBuffer buffer;
};

// A tile is asked for in one ReadDecoded call, a strip in one call per row. A tile of 256 x 4
// samples makes one read of 1024, a strip of 12000 x 3 makes three reads of 12000. T is the sample
// width the codec writes; the result is widened to 16 bits so that both widths compare with the
// same expected list.
template <class T>
std::vector<unsigned short> decodedAs(DngFileStruct& dng, std::size_t perRow, int rows, bool tiled)
{
    std::vector<unsigned short> out;
    std::vector<T> buffer(tiled ? perRow * std::size_t(rows) : perRow);
    for (int y = 0; y < (tiled ? 1 : rows); ++y) {
        // The count is in samples, not bytes. A short read keeps what arrived and ends the loop,
        // so the caller sees a list of the wrong length instead of stale buffer contents; a
        // negative result adds nothing.
        const int got = dng.ReadDecoded(buffer.data(), unsigned(buffer.size()));
        out.insert(out.end(), buffer.begin(), buffer.begin() + std::max(got, 0));
        if (got != int(buffer.size()))
            break;
    }
    return out;
}

// The values the structure's current codec decodes from segment `i` of the kit raster, a
// whole tile or a strip row by row, in the sample width the reader asks for.
std::vector<unsigned short> decodedThroughCodec(DngFileStruct& dng, const QByteArray& file, const RawKit::DngRaster& r,
                                                std::size_t i)
{
    const RawKit::DngSegment s = RawKit::segmentsOf(r)[i];
    // The segment is located by searching the file for its encoded bytes, so the first match is
    // taken and its bytes must not occur earlier in the file.
    dng.Seek(quint64(file.indexOf(r.segments[i])));
    // One codec instance serves the segments in turn; what it kept from the previous one has to go
    // before the next is decoded.
    dng.GetCodec()->Reset();
    const std::size_t perRow = std::size_t(s.columns) * std::size_t(r.samplesPerPixel);
    return r.bits == 8 ? decodedAs<unsigned char>(dng, perRow, s.rows, r.tiled())
                       : decodedAs<unsigned short>(dng, perRow, s.rows, r.tiled());
}

// The source values of segment `i` as 16-bit numbers, also for 8-bit rasters, to match the widened
// output of decodedAs.
std::vector<unsigned short> expectedOf(const RawKit::DngRaster& r, std::size_t i)
{
    std::vector<unsigned short> out;
    for (double v : RawKit::segmentValues(r, RawKit::segmentsOf(r)[i]))
        out.push_back((unsigned short)(v));
    return out;
}

} // namespace

TEST(DngFileStruct, ConstructionTakesTheFilesByteOrder)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        unsigned short order; // 0: refused
    };
    // The lengths are given explicitly because the headers contain zero bytes, at which a plain C
    // string would end.
    const std::vector<Case> cases = {
        {"little-endian", QByteArray("II*\0\x08\0\0\0", 8), BaseReadWrite::OrderII},
        {"big-endian", QByteArray("MM\0*\0\0\0\x08", 8), BaseReadWrite::OrderMM},
        {"no byte-order mark", QByteArray("XX*\0\x08\0\0\0", 8), 0},
        {"one byte", QByteArray("I"), 0},
        {"empty", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        Opened in(c.bytes);
        // Starting at the end of the data makes the later check for position 0 meaningful: the
        // constructor has to go back to the start by itself.
        in.buffer.seek(c.bytes.size());
        std::unique_ptr<DngFileStruct> dng;
        const QString error = errorOf([&] { dng = std::make_unique<DngFileStruct>(&in.buffer); });
        if (c.order == 0) {
            EXPECT_EQ(error, QStringLiteral("Can not create DngFileStruct!")) << c.name;
            continue;
        }
        // An assertion, not an expectation, since the lines below dereference the pointer, which
        // stays null when the constructor throws.
        ASSERT_EQ(error, QStringLiteral("no error")) << c.name;
        EXPECT_EQ(dng->ByteOrder(), c.order) << c.name;
        EXPECT_EQ(in.buffer.pos(), 0) << c.name;
        EXPECT_EQ(dng->dngVersion, 0u);
        EXPECT_EQ(dng->hueSatMapDims, (std::array<uint32_t, 3>{0, 0, 1}));
    }
    // A missing device is refused with the same text as an unreadable header.
    EXPECT_EQ(errorOf([] { DngFileStruct dng(nullptr); }), QStringLiteral("Can not create DngFileStruct!"));
}

TEST(DngFileStruct, LegacyJpegForVersionsUpTo110)
{
    const std::vector<std::pair<uint32_t, bool>> cases = {
        {0x01000000, true}, {0x01010000, true}, {0x01010001, false}, {0x01020000, false}, {0, false},
        {0x01040000, false}, {1, true}};
    Opened in(QByteArray("II*\0", 4));
    DngFileStruct dng(&in.buffer);
    for (const auto& [version, legacy] : cases) {
        dng.dngVersion = version;
        EXPECT_EQ(dng.LegacyJpeg(), legacy) << std::hex << version;
    }
}

// The codec of each coding, tiling and depth; the plain read of other depths keeps the codec
// the stream had.
TEST(DngFileStruct, CodecChoice)
{
    using namespace Codecs;
    using Check = std::function<bool(BaseCodec*)>;
    // The argument is a null pointer that only carries the wanted type into the lambda. The check
    // is a dynamic_cast, so a null codec fails it as well.
    auto is = [](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return Check([](BaseCodec* c) { return dynamic_cast<T*>(c) != nullptr; });
    };
    struct Case
    {
        unsigned compression;
        bool tiled;
        uint32_t bits;
        Check check; // empty: the codec is kept
    };
    // Tiling changes the codec for the two JPEG codings only; Deflate and PackBits give one type
    // either way. Uncompressed data goes by depth, and the unknown coding 99 falls through to that
    // same choice, giving Raw12Bit for 12 bits.
    const std::vector<Case> cases = {
        {7, true, 16, is((TileJpegCodec*)nullptr)},     {7, false, 16, is((StripJpegCodec*)nullptr)},
        {8, true, 16, is((DNGZipCodec*)nullptr)},       {8, false, 32, is((DNGZipCodec*)nullptr)},
        {32773, false, 16, is((DNGPackBitsCodec*)nullptr)}, {32773, true, 8, is((DNGPackBitsCodec*)nullptr)},
        {34892, true, 8, is((TileLossyJpegCodec*)nullptr)}, {34892, false, 8, is((StripLossyJpegCodec*)nullptr)},
        {1, false, 8, is((Dng8Bit*)nullptr)},           {1, true, 10, is((Dng10Bit*)nullptr)},
        {1, false, 12, is((Raw12Bit*)nullptr)},         {1, false, 14, is((Dng14Bit*)nullptr)},
        {1, false, 16, {}},                             {1, false, 9, {}},
        {1, true, 32, {}},                              {99, false, 12, is((Raw12Bit*)nullptr)},
    };
    for (const Case& c : cases) {
        Opened in(QByteArray("MM\0*", 4));
        DngFileStruct dng(&in.buffer);
        dng.compression = c.compression;
        // Non-zero tile sizes are what marks the image as tiled.
        dng.tileWidth = dng.tileLength = c.tiled ? 256 : 0;
        static_cast<CameraSensor&>(dng).bitsPerSample = c.bits;
        // Holding the old codec by shared pointer keeps it alive, so a newly made one cannot turn
        // up at the same address and pass for it.
        const std::shared_ptr<BaseCodec> before = dng.GetCodec();
        dng.SetCodec();
        if (c.check)
            EXPECT_TRUE(c.check(dng.GetCodec().get())) << c.compression << " " << c.bits;
        else
            EXPECT_EQ(dng.GetCodec(), before) << c.compression << " " << c.bits;
    }
}

// The Deflate codec restarts its predictor at each row of a tile or strip: a tile 256 samples
// wide of 16 bits (512 bytes), a strip of 12000 8-bit samples (12000 bytes). The
// lossless-JPEG codec reads category 16 by the file's version. Both are shown by decoding kit
// segments through the installed codec.
TEST(DngFileStruct, InstalledCodecsDecodeKitSegments)
{
    struct Case
    {
        const char* name;
        RawKit::DngFile file;
    };
    std::vector<Case> cases;
    {
        RawKit::DngFile f;
        f.raw.width = 300; // two tiles across, the second past the image
        f.raw.height = 4;
        f.raw.tileWidth = 256;
        f.raw.tileLength = 4;
        f.raw.coding = RawKit::DngCoding::Deflate;
        f.raw.predictor = 2;
        // The unsigned product wraps without harm, and its low 16 bits advance by 31153 each time:
        // 0, 31153, 62306, 27923. Neighbours differ widely, so a predictor that is not restarted
        // at a row shows.
        for (int i = 0; i < 300 * 4; ++i)
            f.raw.samples.push_back(double((i * 2654435761u) % 65536));
        cases.push_back({"tiled Deflate, 512-byte rows", f});
        f.littleEndian = false;
        f.raw.predictor = 34892;
        cases.push_back({"tiled Deflate, two-pixel differences", f});
    }
    {
        RawKit::DngFile f;
        f.raw.width = 12000;
        f.raw.height = 3;
        f.raw.bits = 8;
        f.raw.coding = RawKit::DngCoding::Deflate;
        f.raw.predictor = 2;
        // The low byte advances by 55: 0, 55, 110, 165, 220, 19.
        for (int i = 0; i < 12000 * 3; ++i)
            f.raw.samples.push_back(double((i * 40503u) % 256));
        cases.push_back({"stripped Deflate, 12000-byte rows", f});
    }
    for (bool legacy : {false, true}) {
        RawKit::DngFile f;
        f.version = legacy ? std::array<int, 4>{1, 1, 0, 0} : std::array<int, 4>{1, 4, 0, 0};
        f.raw.width = 32;
        f.raw.height = 8;
        f.raw.tileWidth = 32;
        f.raw.tileLength = 8;
        f.raw.coding = RawKit::DngCoding::LosslessJpeg;
        f.raw.jpegCategory16Legacy = legacy;
        for (int i = 0; i < 32 * 8; ++i)
            f.raw.samples.push_back(i % 2 ? 65535.0 : double(i)); // differences of category 16
        cases.push_back({legacy ? "lossless JPEG 1.1.0.0" : "lossless JPEG 1.4.0.0", f});
    }
    for (const Case& c : cases) {
        const QByteArray bytes = c.file.write();
        Opened in(bytes);
        DngFileStruct dng(&in.buffer);
        const RawKit::DngRaster& r = c.file.raw;
        // These fields are filled by hand because no metadata is read here. SetCodec has to come
        // after them, as it picks and sets up the codec from their values.
        dng.dngVersion = c.file.packedVersion();
        dng.compression = RawKit::compressionOf(r.coding);
        dng.predictor = r.predictor;
        dng.samplesPerPixel = unsigned(r.samplesPerPixel);
        dng.tileWidth = unsigned(r.tileWidth);
        dng.tileLength = unsigned(r.tileLength);
        dng.rawWidth = uint32_t(r.width);
        static_cast<CameraSensor&>(dng).bitsPerSample = uint32_t(r.bits);
        dng.SetCodec();
        for (std::size_t i = 0; i < r.segments.size(); ++i)
            EXPECT_EQ(decodedThroughCodec(dng, bytes, r, i), expectedOf(r, i)) << c.name << " segment " << i;
    }
}

TEST(DngFileStruct, StdContainerLeavesOutEmptyTexts)
{
    Opened in(QByteArray("II*\0", 4));
    DngFileStruct dng(&in.buffer);
    // Numbers and texts are treated differently: a height or resolution of 0 is still written,
    // whereas the texts left unset, Model and Author, give empty nodes. The untouched vertical
    // resolution shows the default of 72 with unit 2.
    dng.width = 3000;
    dng.height = 0;
    dng.xResolution = 0;
    dng.make = QStringLiteral("Kit");
    dng.copyright = QStringLiteral("(c) Kit");
    const PContainerNode root;
    dng.AddStdContainer(root);
    const PContainerNode std = root.GetSubContainer("STD");
    EXPECT_EQ(std.GetDataNode("Width").GetValue(0).toUInt(), 3000u);
    EXPECT_TRUE(std.GetDataNode("Height").GetValue(0).isValid());
    EXPECT_TRUE(std.GetDataNode("XResolution").GetValue(0).isValid());
    EXPECT_EQ(std.GetDataNode("YResolution").GetValue(0).toDouble(), 72.0);
    EXPECT_EQ(std.GetDataNode("ResolutionUnit").GetValue(0).toInt(), 2);
    EXPECT_EQ(std.GetDataNode("Make").GetValue(0).toString(), QStringLiteral("Kit"));
    EXPECT_EQ(std.GetDataNode("Copyright").GetValue(0).toString(), QStringLiteral("(c) Kit"));
    EXPECT_TRUE(std.GetDataNode("Model").IsEmpty());
    EXPECT_TRUE(std.GetDataNode("Author").IsEmpty());
}
