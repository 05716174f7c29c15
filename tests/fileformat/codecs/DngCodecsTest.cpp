/*
 * Checks that the packed-bit, PackBits and Deflate codecs turn stored bytes back into the samples
 * they came from. The round-trip tests encode random samples with the helpers below, wrap the
 * bytes in a MemoryStream, attach a codec to its stream and read through ReadDecoded. For Deflate
 * data the encoding order matters: integer samples are differenced first, then split into bytes,
 * then compressed, while float rows are split into byte planes before differencing. The run length
 * used for differencing must describe the same row as the byte count given to the codec. Short
 * hand-written inputs cover truncated, damaged and unsupported data.
 */
#include "fileformat/codecs/DngCodecs.h"

#include "fileformat/codecs/ZlibReference.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::bytes;
using Nurvo::Test::deflated;
using Nurvo::Test::MemoryStream;

namespace {
namespace DngCodecsTestFile {

// Byte-order marks as TIFF files use them: II is least significant byte first, MM most significant
// first.
constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;

// The fixed seed makes a failing case repeat exactly. `bits` must stay below 32 for the shift to
// be valid, and above 16 the cast would drop the extra bits.
std::vector<unsigned short> randomSamples(std::size_t n, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned short> s(n);
    for (auto& v : s)
        v = static_cast<unsigned short>(rng() & ((1u << bits) - 1));
    return s;
}

// Packs samples most significant bit first, padding the last byte with zero bits.
QByteArray packMsbFirst(const std::vector<unsigned short>& samples, int bits)
{
    QByteArray out;
    quint64 acc = 0;
    int have = 0;
    for (unsigned short s : samples) {
        acc = (acc << bits) | s;
        have += bits;
        // Bits already written stay in `acc` above the `have` pending ones; the cast to char
        // discards them, so no masking is needed. With 10 bits, 0x3FF and 0x001 give FF, C0 and
        // four pending bits 0001, which the padding below turns into 0x10.
        while (have >= 8) {
            have -= 8;
            out.append(static_cast<char>(acc >> have));
        }
    }
    if (have > 0)
        out.append(static_cast<char>(acc << (8 - have)));
    return out;
}

// Forward differences over `stride` positions inside each run of `run` values, modulo the type.
template <class T>
std::vector<T> differenced(const std::vector<T>& values, std::size_t run, std::size_t stride)
{
    // Starting from a copy leaves the first `stride` values of each run as they are, which gives
    // the decoder its starting values. Differences read from `values`, not `out`, so the loop
    // direction does not affect them. A run of bytes 5, 7, 4, 4 with stride 1 becomes 5, 2, 253,
    // 0.
    std::vector<T> out(values);
    for (std::size_t start = 0; start < values.size(); start += run)
        for (std::size_t i = std::min(values.size(), start + run); i-- > start + stride;)
            out[i] = static_cast<T>(values[i] - values[i - stride]);
    return out;
}

template <class T>
QByteArray bytesOf(const std::vector<T>& values, unsigned short order)
{
    QByteArray out;
    for (T v : values)
        for (std::size_t b = 0; b < sizeof(T); ++b) {
            // 0x1234 becomes 34 12 for II and 12 34 for MM. For one-byte types the shift is 0
            // either way, so the order passed has no effect.
            const std::size_t shift = 8 * (order == II ? b : sizeof(T) - 1 - b);
            out.append(static_cast<char>(quint64(v) >> shift));
        }
    return out;
}

template <class T>
std::vector<T> decodeRows(BaseReadWrite& stream, std::size_t rows, std::size_t width)
{
    std::vector<T> out;
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<T> row(width);
        // One request per row, so state the codec keeps between requests is exercised too. A short
        // row is reported but does not stop the loop, and a negative result adds nothing.
        const int got = stream.ReadDecoded(row.data(), unsigned(width));
        EXPECT_EQ(got, int(width)) << "row " << r;
        out.insert(out.end(), row.begin(), row.begin() + std::max(got, 0));
    }
    return out;
}

TEST(DngCodecsTest, PackedSamplesCarryBitsAcrossRowsUntilReset)
{
    for (int bits : {10, 14}) {
        // At width 4 a row fills whole bytes (40 or 56 bits); at the other widths the next row
        // starts inside a byte.
        for (std::size_t width : {1u, 4u, 7u, 13u}) {
            SCOPED_TRACE(testing::Message() << bits << "-bit, width " << width);
            const std::size_t rows = 5;
            const auto first = randomSamples(rows * width, bits, unsigned(bits * 100 + width));
            // A different seed keeps the second strip from matching by decoding the first one
            // again.
            const auto second = randomSamples(rows * width, bits, unsigned(bits * 100 + width + 1));
            // Two strips, each packed from its own start: rows inside a strip share bytes.
            const QByteArray strip1 = packMsbFirst(first, bits);
            const QByteArray strip2 = packMsbFirst(second, bits);
            MemoryStream in(strip1 + strip2, II);
            // The return type is spelled out because the two branches return pointers to different
            // classes, which a lambda cannot deduce as one type.
            const auto make = [&]() -> std::shared_ptr<BaseCodec> {
                if (bits == 10)
                    return std::make_shared<Dng10Bit>(&in.stream);
                return std::make_shared<Dng14Bit>(&in.stream);
            };
            in.stream.SetCodec(make());
            EXPECT_EQ(decodeRows<unsigned short>(in.stream, rows, width), first);
            // Seeking alone is not enough: at 10 bits and width 1, the first strip's 50 bits fill
            // 7 bytes and leave 6 padding bits. Reset has to drop them so that the second strip
            // starts on its own first byte.
            in.stream.Seek(quint64(strip1.size()));
            in.stream.GetCodec()->Reset();
            EXPECT_EQ(decodeRows<unsigned short>(in.stream, rows, width), second);
        }
    }
}

TEST(DngCodecsTest, UncompressedDataEndingInsideARowGivesTheSamplesBeforeIt)
{
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<BaseCodec>(BaseReadWrite*)> codec;
        QByteArray data;
        int asked;
        std::vector<unsigned short> expected;
    } cases[] = {
        {"8-bit widened", [](BaseReadWrite* s) { return std::make_shared<Dng8Bit>(s); }, bytes({7, 200, 255}), 5,
         {7, 200, 255}},
        // 0x3FF, then 0x001 needs a third byte that is missing.
        {"10-bit", [](BaseReadWrite* s) { return std::make_shared<Dng10Bit>(s); }, bytes({0xFF, 0xC0, 0x10}), 3,
         {0x3FF, 0x001}},
        {"14-bit", [](BaseReadWrite* s) { return std::make_shared<Dng14Bit>(s); }, bytes({0xAB, 0xCD, 0xEF}), 2,
         {0x2AF3}},
        // -128 is skipped, a repeat of 3, a literal of 2.
        {"PackBits", [](BaseReadWrite* s) { return std::make_shared<DNGPackBitsCodec>(s); },
         bytes({0x80, 0xFE, 9, 0x01, 4, 5, 0x05, 6}), 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream in(c.data, II);
        in.stream.SetCodec(c.codec(&in.stream));
        // PackBits is read as bytes, so its case leaves `expected` empty and is checked here. The
        // last header, 0x05, announces six literals but one byte follows, so 3 + 2 + 1 = 6 of the
        // 8 requested bytes arrive.
        if (std::string(c.what) == "PackBits") {
            std::vector<unsigned char> row(std::size_t(c.asked), 0);
            EXPECT_EQ(in.stream.ReadDecoded(row.data(), unsigned(c.asked)), 6);
            EXPECT_EQ(std::vector<unsigned char>(row.begin(), row.begin() + 6),
                      (std::vector<unsigned char>{9, 9, 9, 4, 5, 6}));
            continue;
        }
        std::vector<unsigned short> row(std::size_t(c.asked), 0);
        const int got = in.stream.ReadDecoded(row.data(), unsigned(c.asked));
        // Trimming to the returned count lets one comparison check both count and values. In the
        // 14-bit case 24 bits hold one sample, 0x2AF3, and the 10 bits left over must not produce
        // another.
        row.resize(std::size_t(std::max(got, 0)));
        EXPECT_EQ(row, c.expected);
    }
}

TEST(DngCodecsTest, PackBitsCutsARunAtTheRequestAndSwapsMotorolaSamples)
{
    // A literal of 4 bytes cut after 3: the fourth is read as the next request's header (2 → a
    // literal of 3).
    {
        MemoryStream in(bytes({0x03, 1, 2, 3, 0x02, 7, 8, 9}), II);
        in.stream.SetCodec(std::make_shared<DNGPackBitsCodec>(&in.stream));
        std::vector<unsigned char> row(3);
        ASSERT_EQ(in.stream.ReadDecoded(row.data(), 3u), 3);
        EXPECT_EQ(row, (std::vector<unsigned char>{1, 2, 3}));
        // The header and three literals are consumed; the next byte, 0x02, is still unread.
        EXPECT_EQ(in.stream.Position(), 4);
        ASSERT_EQ(in.stream.ReadDecoded(row.data(), 3u), 3);
        EXPECT_EQ(row, (std::vector<unsigned char>{7, 8, 9}));
    }
    for (unsigned short order : {II, MM}) {
        SCOPED_TRACE(order == II ? "II" : "MM");
        const std::vector<unsigned short> samples{0x1234, 0xABCD, 0x00FF};
        // Header 0x05 announces six literal bytes, which is three 16-bit samples. Both orders must
        // give the same values, so a missing or extra swap shows up.
        QByteArray data = bytes({0x05});
        data += bytesOf(samples, order);
        MemoryStream in(data, order);
        in.stream.SetCodec(std::make_shared<DNGPackBitsCodec>(&in.stream));
        std::vector<unsigned short> row(3);
        ASSERT_EQ(in.stream.ReadDecoded(row.data(), 3u), 3);
        EXPECT_EQ(row, samples);
    }
}

// Distance in pixels between a value and the one subtracted from it. Callers multiply it by the
// samples per pixel: 34893 with 3 samples gives a stride of 12. Predictor 1 also gets 1 here, but
// callers skip differencing for it.
int sumsOf(quint32 predictor)
{
    return predictor == 34892 || predictor == 34894 ? 2 : predictor == 34893 || predictor == 34895 ? 4 : 1;
}

// The predictors difference whole pixels: with several samples a pixel, each sample against the
// same sample of the pixel one, two or four pixels back.
TEST(DngCodecsTest, DeflateBytesUndoEveryPredictorRowByRow)
{
    const std::size_t rows = 6;
    // In byte requests the predictors 3, 34894 and 34895 are expected to act as plain byte
    // differences at 1, 2 and 4 pixels, with no regrouping into planes.
    for (quint32 spp : {1u, 3u})
        for (quint32 predictor : {1u, 2u, 3u, 34892u, 34893u, 34894u, 34895u}) {
            SCOPED_TRACE(testing::Message() << "predictor " << predictor << ", " << spp << " samples a pixel");
            // Three-sample rows need a multiple of 3, here 12 pixels. The odd 37 makes rows end
            // partway through a stride of 2 or 4.
            const std::size_t width = spp == 1 ? 37 : 36;
            std::mt19937 rng(predictor);
            std::vector<unsigned char> image(width * rows);
            for (auto& b : image)
                b = static_cast<unsigned char>(rng());
            const auto stored =
                predictor == 1 ? image : differenced(image, width, std::size_t(sumsOf(predictor)) * spp);
            MemoryStream in(deflated(bytesOf(stored, II)), II);
            in.stream.SetCodec(std::make_shared<DNGZipCodec>(&in.stream, predictor, quint32(width), spp));
            in.stream.GetCodec()->Reset();
            EXPECT_EQ(decodeRows<unsigned char>(in.stream, rows, width), image);
        }
}

// Wider integer samples are differenced as whole samples in both byte orders.
template <class T>
void checkWideSamples(int bits)
{
    const std::size_t rows = 4;
    for (quint32 spp : {1u, 3u})
        for (unsigned short order : {II, MM}) {
            for (quint32 predictor : {1u, 2u, 34892u, 34893u}) {
                SCOPED_TRACE(testing::Message() << bits << "-bit, predictor " << predictor << (order == II ? " II" : " MM")
                                                << ", " << spp << " samples a pixel");
                // With 3 samples a pixel, predictor 34893 has a stride of 12, the whole row.
                // Nothing is differenced then, and the decoder must not reach back into the
                // previous row.
                const std::size_t width = spp == 1 ? 11 : 12;
                std::mt19937 rng(predictor + unsigned(bits));
                std::vector<T> image(width * rows);
                // Shifting 1u by 32 is undefined, hence the separate mask. 12-bit values are still
                // differenced modulo 65536: 5 - 9 is stored as 0xFFFC, so the decoder must add in
                // 16 bits, not 12.
                for (auto& v : image)
                    v = static_cast<T>(rng() & (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1));
                const auto stored =
                    predictor == 1 ? image : differenced(image, width, std::size_t(sumsOf(predictor)) * spp);
                MemoryStream in(deflated(bytesOf(stored, order)), order);
                // The codec takes its row size in bytes, while `differenced` counts samples: 11
                // samples of 16 bits are 22 bytes.
                in.stream.SetCodec(
                    std::make_shared<DNGZipCodec>(&in.stream, predictor, quint32(width * sizeof(T)), spp));
                in.stream.GetCodec()->Reset();
                EXPECT_EQ(decodeRows<T>(in.stream, rows, width), image);
            }
        }
}

TEST(DngCodecsTest, DeflateWideIntegersUndoPredictorsPerSample)
{
    checkWideSamples<unsigned short>(12);
    checkWideSamples<unsigned short>(16);
    checkWideSamples<quint32>(32);
}

TEST(DngCodecsTest, DeflateFloatRowsAreBytePlanesMostSignificantFirst)
{
    // The documented 16-bit example: rowBytes 8 holds four samples H0 H1 H2 H3 L0 L1 L2 L3.
    {
        // Sample k joins byte k of each half: 0x40 and 0x01 give 0x4001. The planes apply even
        // with predictor 1.
        MemoryStream in(deflated(bytes({0x3C, 0x40, 0xC0, 0x7B, 0x00, 0x01, 0x80, 0xFF})), MM);
        in.stream.SetCodec(std::make_shared<DNGZipCodec>(&in.stream, 1, 8));
        float16 row[4];
        ASSERT_EQ(in.stream.ReadDecoded(row, 4u), 4);
        EXPECT_EQ(row[0].bits, 0x3C00);
        EXPECT_EQ(row[1].bits, 0x4001);
        EXPECT_EQ(row[2].bits, 0xC080);
        EXPECT_EQ(row[3].bits, 0x7BFF);
    }
    // 32-bit floats under the floating-point predictors: the planes are differenced as bytes.
    const std::size_t width = 9, rows = 3;
    for (quint32 predictor : {1u, 3u, 34894u, 34895u}) {
        SCOPED_TRACE(predictor);
        std::mt19937 rng(predictor);
        std::uniform_real_distribution<float> value(-1000.f, 1000.f);
        std::vector<float> image(width * rows);
        std::vector<unsigned char> planes;
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t p = 0; p < 4; ++p)
                for (std::size_t k = 0; k < width; ++k) {
                    // Values are drawn on the first plane's pass only, so the other three passes
                    // split the same floats.
                    if (p == 0)
                        image[r * width + k] = value(rng);
                    quint32 bits;
                    // Copying the bytes reads the float's bit pattern without breaking aliasing
                    // rules. 1.0f is 0x3F800000, so it puts 3F, 80, 00, 00 into the planes, 9
                    // bytes apart.
                    std::memcpy(&bits, &image[r * width + k], 4);
                    planes.push_back(static_cast<unsigned char>(bits >> (24 - 8 * p)));
                }
        }
        // The run is the whole 36-byte row, so differences cross plane borders: at distance 1,
        // byte 9, the first of the second plane, is stored relative to byte 8.
        const auto stored = predictor == 1 ? planes : differenced(planes, width * 4, std::size_t(sumsOf(predictor)));
        // The same bytes are read under both stream orders, since the plane layout already fixes
        // which byte is most significant.
        for (unsigned short order : {II, MM}) {
            MemoryStream in(deflated(bytesOf(stored, II)), order);
            in.stream.SetCodec(std::make_shared<DNGZipCodec>(&in.stream, predictor, quint32(width * 4)));
            EXPECT_EQ(decodeRows<float>(in.stream, rows, width), image) << (order == II ? "II" : "MM");
        }
    }
}

TEST(DngCodecsTest, DeflateEndsCleanlyAndRefusesWhatItCannotRead)
{
    const QByteArray raw = bytes({1, 2, 3, 4, 5, 6, 7, 8});
    // The bytes after the Deflate data are there for the next reader.
    {
        MemoryStream in(deflated(raw) + bytes({0xAA, 0xBB}), II);
        in.stream.SetCodec(std::make_shared<DNGZipCodec>(&in.stream, 1, 8));
        std::vector<unsigned char> row(20);
        EXPECT_EQ(in.stream.ReadDecoded(row.data(), 20u), 8);
        EXPECT_EQ(in.stream.ReadDecoded(row.data(), 4u), 0); // after the end
        // However much input the codec took in to finish decoding, the stream must stand directly
        // after the compressed data.
        EXPECT_EQ(in.stream.GetChar(), 0xAA);
        EXPECT_EQ(in.stream.GetChar(), 0xBB);
    }
    // Unsupported parameters and input that runs out give a count of 0, while bytes that are not
    // valid Deflate data raise FileFormatError.
    struct Case
    {
        const char* what;
        QByteArray data;
        quint32 predictor;
        quint32 rowBytes;
        int expected; // -1: throws
    } cases[] = {
        {"unknown predictor", deflated(raw), 7, 8, 0},
        {"row size 0 with a predictor", deflated(raw), 2, 0, 0},
        {"no data", QByteArray(), 1, 8, 0},
        {"cut inside the Deflate data", deflated(raw).left(4), 1, 8, 0},
        {"not Deflate data", bytes({0x12, 0x34, 0x56, 0x78}), 1, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream in(c.data, II);
        in.stream.SetCodec(std::make_shared<DNGZipCodec>(&in.stream, c.predictor, c.rowBytes));
        std::vector<unsigned char> row(8);
        if (c.expected < 0)
            EXPECT_THROW(in.stream.ReadDecoded(row.data(), 8u), FileFormatError);
        else
            EXPECT_EQ(in.stream.ReadDecoded(row.data(), 8u), c.expected);
    }
    // A 16-bit request under a whole-sample predictor with a row shorter than a sample.
    MemoryStream in(deflated(raw), II);
    // A 1-byte row cannot hold a 2-byte sample, so no whole sample exists to undo and the request
    // must return 0.
    in.stream.SetCodec(std::make_shared<DNGZipCodec>(&in.stream, 2, 1));
    unsigned short wide[4];
    EXPECT_EQ(in.stream.ReadDecoded(wide, 4u), 0);
}

}  // namespace DngCodecsTestFile
} // namespace
