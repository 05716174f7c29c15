// The lossy-JPEG tile and strip codecs against djpeg's decoding of the same bytes, and their
// refusal of frames that do not fit the tile or row they would fill.
#include "kit/DngWriter.h"

#include "fileformat/TestDevices.h"
#include "fileformat/jpeg/JpegTestSupport.h"
#include "fileformat/raw/dng/DngLossyJpegCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::MemoryStream;

namespace {

std::vector<double> picture(int width, int height, int components)
{
    std::vector<double> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                out.push_back(double((x * 5 + y * 3 + c * 40 + (x * y) % 7) % 256));
    return out;
}

// The JPEG of a width x height picture and djpeg's decode of those bytes.
struct Frame
{
    QByteArray jpeg;
    std::vector<unsigned char> djpeg;
};

Frame frameOf(int width, int height, int components)
{
    Frame f;
    f.jpeg = RawKit::lossyJpegOf(picture(width, height, components), width, height, components, 90);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tile.jpg"));
    Nurvo::Test::writeAll(path, f.jpeg);
    const auto pnm = Nurvo::Test::Jpeg::djpeg(path, 1);
    EXPECT_EQ(pnm.width, width);
    EXPECT_EQ(pnm.channels, components);
    f.djpeg = pnm.pixels;
    return f;
}

// The frame with its SOF0 size replaced.
QByteArray resized(QByteArray jpeg, int width, int height)
{
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// A tile request of `length` bytes into a buffer with guard bytes after it: the count (-1 when
// Reset refused the header) and whether the guard survived.
std::pair<int, bool> decodeTile(const QByteArray& jpeg, int length, std::vector<unsigned char>* out = nullptr)
{
    MemoryStream in(QByteArray(7, 'x') + jpeg);
    auto codec = std::make_shared<TileLossyJpegCodec>(&in.stream);
    in.stream.Seek(7);
    std::vector<unsigned char> buffer(std::size_t(std::max(length, 0)) + 64, 0xA5);
    if (Nurvo::Test::errorOf([&] { codec->Reset(); }) != QStringLiteral("no error"))
        return {-1, true};
    const int got = codec->DecodeRow(buffer.data(), length);
    const bool guard = std::all_of(buffer.end() - 64, buffer.end(), [](unsigned char b) { return b == 0xA5; });
    if (out)
        out->assign(buffer.begin(), buffer.end() - 64);
    return {got, guard};
}

} // namespace

TEST(DngLossyJpegCodec, TilesAndStripsEqualDjpeg)
{
    struct Case
    {
        int width, height, components;
    };
    for (const Case& c : {Case{32, 16, 3}, Case{16, 16, 1}, Case{48, 32, 3}, Case{24, 8, 1}}) {
        const Frame f = frameOf(c.width, c.height, c.components);
        const int length = c.width * c.height * c.components;
        std::vector<unsigned char> tile;
        const auto [got, guard] = decodeTile(f.jpeg, length, &tile);
        EXPECT_EQ(got, length) << c.width << "x" << c.height;
        EXPECT_TRUE(guard);
        EXPECT_EQ(tile, f.djpeg) << c.width << "x" << c.height;

        // The strip codec hands out one scan line per request, then nothing.
        MemoryStream in(f.jpeg);
        auto strip = std::make_shared<StripLossyJpegCodec>(&in.stream);
        strip->Reset();
        const int line = c.width * c.components;
        std::vector<unsigned char> rows;
        std::vector<unsigned char> row(static_cast<std::size_t>(line), 0);
        for (int y = 0; y < c.height; ++y) {
            ASSERT_EQ(strip->DecodeRow(row.data(), line), line) << "row " << y;
            rows.insert(rows.end(), row.begin(), row.end());
        }
        EXPECT_EQ(rows, f.djpeg);
        EXPECT_EQ(strip->DecodeRow(row.data(), line), 0);
    }
}

// Frames larger than their tile, lines that do not divide it and frames claiming 65535 x 65535
// are refused before a line is written (libjpeg refuses the largest sizes in the header); a
// zero-length request reads nothing.
TEST(DngLossyJpegCodec, FramesThatDoNotFitAreRefused)
{
    const Frame f = frameOf(32, 16, 3);
    struct Case
    {
        const char* name;
        QByteArray jpeg;
        int length;
        int expected;
    };
    const std::vector<Case> cases = {
        {"fits", f.jpeg, 32 * 16 * 3, 32 * 16 * 3},
        {"frame taller than the tile", f.jpeg, 32 * 8 * 3, 0},
        {"line wider than the tile's", f.jpeg, 16 * 16 * 3, 0},
        {"lines do not divide the tile", f.jpeg, 32 * 16 * 3 - 5, 0},
        {"frame claiming 65535 x 65535", resized(f.jpeg, 65535, 65535), 32 * 16 * 3, -1},
        {"frame claiming 60000 x 60000", resized(f.jpeg, 60000, 60000), 32 * 16 * 3, 0},
        {"zero length", f.jpeg, 0, 0},
    };
    for (const Case& c : cases) {
        const auto [got, guard] = decodeTile(c.jpeg, c.length);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_TRUE(guard) << c.name;
    }

    MemoryStream in(f.jpeg);
    auto strip = std::make_shared<StripLossyJpegCodec>(&in.stream);
    strip->Reset();
    std::vector<unsigned char> row(200, 0xA5);
    EXPECT_EQ(strip->DecodeRow(row.data(), 16 * 3), 0) << "row shorter than the line";
    EXPECT_EQ(strip->DecodeRow(row.data(), 64 * 3), 0) << "row longer than the line";
    EXPECT_EQ(strip->DecodeRow(row.data(), 32 * 3), 32 * 3) << "the first line is still there";
}

// A header that is not JPEG leaves Reset as the decoder's error; a cut stream still decodes.
TEST(DngLossyJpegCodec, BrokenHeadersThrow)
{
    const Frame f = frameOf(16, 16, 1);
    for (const QByteArray& bad : {QByteArray("not a jpeg at all"), f.jpeg.left(20), QByteArray()}) {
        MemoryStream in(bad);
        TileLossyJpegCodec codec(&in.stream);
        EXPECT_NE(Nurvo::Test::errorOf([&] { codec.Reset(); }), QStringLiteral("no error")) << bad.toHex().toStdString();
    }
    const Frame big = frameOf(48, 32, 3);
    const auto [got, guard] = decodeTile(big.jpeg.left(big.jpeg.size() * 3 / 4), 48 * 32 * 3);
    EXPECT_EQ(got, 48 * 32 * 3);
    EXPECT_TRUE(guard);
}
