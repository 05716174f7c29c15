/*
 * Checks tile codecs on runs of 4096 samples by comparing them with independent references. A tile
 * for the lossy codec goes through lossyCoefficients, which encodes it, inflates the result to
 * coefficient bytes and can also decode it again. checkAgainstModel compares those bytes with a
 * slow double-precision transform and the decoded samples with that transform's inverse. Both
 * directions of the model share basis, quant and coefficientOrder, so index i means the same
 * coefficient throughout. The Deflate codecs are tested by exact round trips, by inflating their
 * output separately, and by checking where the stream stands after a tile.
 */
#include "fileformat/codecs/NurvoLossyCodec.h"
#include "fileformat/codecs/NurvoZipCodec.h"
#include "fileformat/codecs/NurvoZipPredCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"
#include "fileformat/codecs/ZlibReference.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::bytes;
using Nurvo::Test::deflated;
using Nurvo::Test::inflated;
using Nurvo::Test::errorOf;
using Nurvo::Test::hex;
using Nurvo::Test::MemoryStream;
using Nurvo::Test::OutputStream;
using Nurvo::Test::runPython;

namespace {
namespace NurvoTileCodecsTestFile {

// Byte-order marks, the letters "II" and "MM" as 16-bit values; both have equal bytes, so they
// read the same on either kind of host.
constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;
// Samples in a tile: 64 x 64 row-major, which the lossy model splits into 4 x 4 blocks of 16 x 16.
constexpr int kTile = 4096;

// The samples' bytes in host order. Comparing these instead of the values makes a floating-point
// round trip bit-exact, so that 0.0 and -0.0 count as different.
template <class T>
QByteArray memoryOf(const std::vector<T>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * sizeof(T)));
}

// The bytes of `v` as an "MM" (big-endian) or "II" file holds them.
template <class T>
QByteArray laidOut(const std::vector<T>& v, bool mm)
{
    // Host memory is taken as the "II" layout, so this holds on a little-endian machine; "MM"
    // reverses the bytes within each sample and leaves the samples in order. For one-byte samples
    // the reversal changes nothing.
    QByteArray out = memoryOf(v);
    if (mm) {
        for (int i = 0; i < out.size(); i += int(sizeof(T)))
            std::reverse(out.begin() + i, out.begin() + i + int(sizeof(T)));
    }
    return out;
}

// ---- a double-precision model of the lossy coder -------------------------------------------

double basis(int frequency, int position)
{
    // The orthonormal 16-point DCT: the constant function has weight sqrt(1/16) = 0.25, the others
    // sqrt(2/16). Because of this scaling the same function serves the forward and inverse sums
    // with no further factor. A flat block of level L has the DC 256 x 0.25 x 0.25 x L = 16L.
    if (frequency == 0)
        return 0.25;
    return std::cos((2 * position + 1) * frequency * M_PI / 32.0) * std::sqrt(2.0 / 16.0);
}

// The divisor depends only on the diagonal s = u + v. It starts at 16, the two slopes meet at Q(6)
// = 40, and the cap of 100 is reached at s = 18: 40 + 5 x 12.
int quant(int s)
{
    return s <= 6 ? 16 + 4 * s : std::min(100, 40 + 5 * (s - 6));
}

// Block b's coefficient (v, u) in the tile's bytes: every block's diagonals 0 to 15 first, then
// every block's diagonals 16 to 30; along a diagonal v falls and u rises.
struct Place
{
    // v is the vertical frequency and u the horizontal one, both 0 to 15; block counts row by row
    // through the 4 x 4 grid.
    int block, v, u;
};
std::vector<Place> coefficientOrder()
{
    // Entry i describes byte i of the inflated tile. Diagonals 0 to 15 hold 136 coefficients per
    // block and diagonals 16 to 30 hold 120, so the second part starts at 16 x 136 = 2176 and the
    // total is 16 x 256 = 4096. The bounds on v keep u = s - v within 0 to 15: for s = 16, v runs
    // from 15 down to 1.
    std::vector<Place> order;
    for (int part = 0; part < 2; ++part)
        for (int b = 0; b < 16; ++b)
            for (int s = part == 0 ? 0 : 16; s <= (part == 0 ? 15 : 30); ++s)
                for (int v = std::min(s, 15); v >= std::max(0, s - 15); --v)
                    order.push_back({b, v, s - v});
    return order;
}

// The overloads bring each sample type to one scale, 0 to 255 shifted down by 128, so modelEncode
// needs no case per type. 65535 / 257 and 1.0 x 255 both give 255, hence 127. Values outside 0 to
// 1 are not clamped here.
double level(unsigned char s) { return s - 128.0; }
double level(unsigned short s) { return s / 257.0 - 128.0; }
double level(float s) { return double(s) * 255.0 - 128.0; }
double level(double s) { return s * 255.0 - 128.0; }

// Two parallel vectors with one entry per coefficient; the unrounded value lets a comparison leave
// out coefficients too near a rounding step.
struct Model
{
    std::vector<double> exact;          // the quantised coefficient before rounding, in tile order
    std::vector<signed char> rounded;   // the byte
};

// Evaluates the transform by its definition, 256 products for each coefficient. That is slow, but
// it shares no shortcut with a fast transform that could hide an error.
template <class T>
Model modelEncode(const std::vector<T>& tile)
{
    Model m;
    for (const Place& p : coefficientOrder()) {
        // Top left sample of the block: block 6 is in grid row 1, column 2, so it starts at row
        // 16, column 32.
        const int r0 = (p.block / 4) * 16, c0 = (p.block % 4) * 16;
        double f = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                f += basis(p.v, y) * basis(p.u, x) * level(tile[std::size_t((r0 + y) * 64 + c0 + x)]);
        f /= quant(p.u + p.v);
        // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. Adding 0.5 for both
        // signs would turn -2.5 into -2.
        const double r = std::trunc(f < 0 ? f - 0.5 : f + 0.5);
        m.exact.push_back(f);
        // The clamp must come before the cast, since converting an out-of-range double to a signed
        // char is undefined.
        m.rounded.push_back(static_cast<signed char>(std::max(-128.0, std::min(127.0, r))));
    }
    return m;
}

// The inverse from coefficient bytes: values on the level-shifted 8-bit scale, row-major.
std::vector<double> modelDecode(const QByteArray& coefficients)
{
    std::vector<double> coef(kTile, 0.0); // [block][v][u]
    const std::vector<Place> order = coefficientOrder();
    // Scatters the bytes from tile order into block, v, u order and undoes the quantisation with
    // the same divisor. The byte must be read as signed, or -78 would become 178.
    for (std::size_t i = 0; i < order.size(); ++i)
        coef[std::size_t(order[i].block * 256 + order[i].v * 16 + order[i].u)] =
            static_cast<signed char>(coefficients[int(i)]) * double(quant(order[i].u + order[i].v));
    std::vector<double> out(kTile, 0.0);
    for (int b = 0; b < 16; ++b) {
        const int r0 = (b / 4) * 16, c0 = (b % 4) * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Sums all 256 basis patterns at this sample. The result is neither shifted back
                // by 128 nor clamped; the caller does both.
                double t = 0;
                for (int v = 0; v < 16; ++v)
                    for (int u = 0; u < 16; ++u)
                        t += basis(v, y) * basis(u, x) * coef[std::size_t(b * 256 + v * 16 + u)];
                out[std::size_t((r0 + y) * 64 + c0 + x)] = t;
            }
    }
    return out;
}

// One tile through the lossy codec: the coefficient bytes (inflated) and the tile decoded back.
template <class T>
QByteArray lossyCoefficients(const std::vector<T>& tile, std::vector<T>* decoded = nullptr)
{
    OutputStream out;
    out.stream.SetCodec(std::make_shared<NurvoLossyCodec>(&out.stream));
    // The return value counts the bytes written, not the samples taken.
    const int written = out.stream.WriteEncoded(tile.data(), kTile);
    EXPECT_EQ(written, out.content.size());
    if (decoded) {
        MemoryStream in(out.content);
        // Decoding uses a new codec on its own stream, so nothing the encoder holds can help it.
        in.stream.SetCodec(std::make_shared<NurvoLossyCodec>(&in.stream));
        decoded->assign(kTile, T{});
        EXPECT_EQ(in.stream.ReadDecoded(decoded->data(), kTile), kTile);
        // The decoder has to consume the stream to its last byte, including zlib's trailer, or
        // whatever follows the tile would be read from the wrong place.
        EXPECT_EQ(in.stream.Position(), out.content.size());
    }
    // One byte per coefficient for every sample type, so a tile of doubles also inflates to 4096
    // bytes.
    const QByteArray coefficients = inflated(out.content);
    EXPECT_EQ(coefficients.size(), kTile);
    return coefficients;
}

// Random tiles: noise over the whole range, and smooth gradients with a little noise.
template <class T>
std::vector<T> randomTile(std::mt19937& rng, bool smooth)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Drawn for noise tiles too, so both kinds take the same number of setup values from the
    // generator.
    const double gx = unit(rng), gy = unit(rng), base = unit(rng) * 0.5;
    std::vector<T> tile(kTile);
    for (int i = 0; i < kTile; ++i) {
        double v = smooth ? base + 0.4 * (gx * (i % 64) + gy * (i / 64)) / 64.0 + 0.03 * unit(rng) : unit(rng);
        // A steep gradient can pass 1: 0.5 + 0.4 x 126 / 64 + 0.03 is about 1.32. Without the
        // clamp the integer conversions below would overflow.
        v = std::min(1.0, std::max(0.0, v));
        if constexpr (std::is_same_v<T, unsigned char>)
            tile[std::size_t(i)] = static_cast<T>(std::lround(v * 255));
        else if constexpr (std::is_same_v<T, unsigned short>)
            tile[std::size_t(i)] = static_cast<T>(std::lround(v * 65535));
        else
            tile[std::size_t(i)] = static_cast<T>(v);
    }
    return tile;
}

// Maps a decoded sample to 0 to 255 without the shift by 128 that level applies, so one tolerance
// suits all types.
template <class T>
double toEightBitScale(T v)
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return v;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return v / 257.0;
    else
        return double(v) * 255.0;
}

template <class T>
void checkAgainstModel(const char* name)
{
    SCOPED_TRACE(name);
    // The fixed seed, set anew for each sample type, makes a failing round repeatable on its own.
    std::mt19937 rng(1700);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const std::vector<T> tile = randomTile<T>(rng, round % 2 == 1);
        std::vector<T> decoded;
        const QByteArray coefficients = lossyCoefficients(tile, &decoded);
        const Model model = modelEncode(tile);
        int compared = 0;
        for (int i = 0; i < kTile; ++i) {
            // Values this close to a rounding step may round either way in single precision.
            const double f = std::fabs(model.exact[std::size_t(i)]);
            // The distance of the fraction from one half: 7.49995 gives 0.00005 and is skipped,
            // 7.3 gives 0.2 and is compared.
            if (std::fabs(f - std::floor(f) - 0.5) < 1e-4)
                continue;
            ++compared;
            ASSERT_EQ(static_cast<signed char>(coefficients[i]), model.rounded[std::size_t(i)])
                << "coefficient byte " << i << " model " << model.exact[std::size_t(i)];
        }
        // Keeps the skipping above from emptying the test: at most 19 of the 4096 coefficients may
        // be left out.
        EXPECT_GT(compared, kTile - 20);

        // Decoding: the model's inverse of our bytes, within one 8-bit step.
        const std::vector<double> back = modelDecode(coefficients);
        // Starting from the codec's own bytes, not the model's, keeps encoder rounding out of the
        // decoder check.
        for (int i = 0; i < kTile; ++i) {
            double expected = std::min(255.0, std::max(0.0, back[std::size_t(i)] + 128.0));
            // Integer samples are expected to be cut off, not rounded. For 16 bits the cut is made
            // at 1/257 of a step; the coarser multiples of 257 that the flat-tile test demands
            // still fit the tolerance of 1.
            if constexpr (std::is_integral_v<T>)
                expected = std::is_same_v<T, unsigned char> ? std::trunc(expected) : std::trunc(expected * 257.0) / 257.0;
            ASSERT_NEAR(toEightBitScale(decoded[std::size_t(i)]), expected, 1.0) << "sample " << i;
            // Floating-point samples could leave 0 to 1 slightly and still pass the tolerance, so
            // the range is checked separately.
            if constexpr (std::is_floating_point_v<T>) {
                ASSERT_GE(decoded[std::size_t(i)], T(0));
                ASSERT_LE(decoded[std::size_t(i)], T(1));
            }
        }
    }
}

// ---- the lossy codec -------------------------------------------------------------------------

TEST(NurvoLossyCodecTest, AFlatTileIsItsDcAlone)
{
    // 200 - 128 = 72 is a whole quantised DC, so nothing is lost in rounding and the decoded tile
    // can be required to match exactly.
    const std::vector<unsigned char> tile(kTile, 200);
    std::vector<unsigned char> decoded;
    const QByteArray coefficients = lossyCoefficients(tile, &decoded);
    for (int i = 0; i < kTile; ++i) {
        SCOPED_TRACE(i);
        // 16 x 72 / Q(0) with Q(0) = 16: the DC of each block opens its 136 low bytes.
        EXPECT_EQ(static_cast<signed char>(coefficients[i]), i < 16 * 136 && i % 136 == 0 ? 72 : 0);
    }
    EXPECT_EQ(decoded, tile);
}

TEST(NurvoLossyCodecTest, CoefficientsStandWhereTheFormatPutsThem)
{
    // Block (0,0): flat 160 plus the pattern of coefficient (v, u) = (15, 1) with amplitude 630,
    // which Q(16) = 90 turns into 7; block (0,1): flat 50; the rest: flat 128.
    std::vector<unsigned char> tile(kTile, 128);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The pattern has unit norm, so its amplitude is its coefficient: 630 / 90 = 7. Its
            // swing is at most 630 x 2 / 16, about 79, which keeps the samples between 81 and 239
            // and the cast in range. Rounding to whole samples shifts the coefficient too little
            // to change the 7.
            tile[std::size_t(y * 64 + x)] = static_cast<unsigned char>(std::lround(160 + 630 * basis(15, y) * basis(1, x)));
            tile[std::size_t(y * 64 + 16 + x)] = 50;
        }
    const QByteArray coefficients = lossyCoefficients(tile);
    EXPECT_EQ(static_cast<signed char>(coefficients[0]), 32);    // block (0,0)'s DC: 160 - 128
    EXPECT_EQ(static_cast<signed char>(coefficients[136]), -78); // block (0,1)'s DC: 50 - 128
    // 2176 = 16 x 136 is the first byte of the second part, where diagonal 16 of the first block
    // begins with v = 15.
    EXPECT_EQ(static_cast<signed char>(coefficients[2176]), 7); // block (0,0)'s (15, 1)
    EXPECT_EQ(static_cast<signed char>(coefficients[272]), 0);   // block (0,2)'s DC: 128 - 128
}

TEST(NurvoLossyCodecTest, RandomTilesFollowTheDoublePrecisionModel)
{
    checkAgainstModel<unsigned char>("8-bit");
    checkAgainstModel<unsigned short>("16-bit");
    checkAgainstModel<float>("float");
    checkAgainstModel<double>("double");
}

// A flat tile keeps only its DC, a whole 8-bit step. 30000 / 257 - 128 is about -11.27, stored as
// -11, which stands for 117 x 257 = 30069, within one step of the input.
TEST(NurvoLossyCodecTest, SixteenBitFlatTilesKeepEightBitSteps)
{
    for (unsigned short value : {0, 257 * 3, 30000, 40000, 65535}) {
        SCOPED_TRACE(value);
        const std::vector<unsigned short> tile(kTile, value);
        std::vector<unsigned short> decoded;
        lossyCoefficients(tile, &decoded);
        for (unsigned short d : decoded) {
            ASSERT_EQ(d % 257, 0);
            ASSERT_LE(std::abs(int(d) - int(value)), 257);
        }
    }
}

TEST(NurvoLossyCodecTest, SamplesOutsideTheRangeSaturate)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float value;
        int dc; // every block's DC byte
    };
    // 5.0 is level 1147 and -3.0 is level -893, far past a signed byte, so the DC must stop at 127
    // or -128 and not wrap round. NaN has no expected DC and is tried only in the mixed tile
    // below.
    const Case cases[] = {{"5.0", 5.0f, 127}, {"-3.0", -3.0f, -128}, {"+inf", inf, 127}, {"-inf", -inf, -128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> decoded;
        const QByteArray coefficients = lossyCoefficients(std::vector<float>(kTile, c.value), &decoded);
        for (int b = 0; b < 16; ++b)
            EXPECT_EQ(static_cast<signed char>(coefficients[b * 136]), c.dc);
        for (float d : decoded) {
            ASSERT_GE(d, 0.0f);
            ASSERT_LE(d, 1.0f);
        }
    }
    // Mixed wild values, NaN among them: every byte is defined and decoding stays in [0, 1].
    std::mt19937 rng(5);
    std::vector<double> wild(kTile);
    for (double& v : wild) {
        const unsigned k = rng() % 5;
        // 1e300 is finite as a double but beyond the range of a float. The last two of the five
        // cases give ordinary values from -10 to 10 in steps of 0.01.
        v = k == 0 ? 1e300 : k == 1 ? -1e300 : k == 2 ? double(nan) : (double(rng() % 2001) - 1000.0) / 100.0;
    }
    std::vector<double> decoded;
    lossyCoefficients(wild, &decoded);
    // A NaN in the output fails here too, because comparisons with NaN are false.
    for (double d : decoded) {
        ASSERT_GE(d, 0.0);
        ASSERT_LE(d, 1.0);
    }
}

TEST(NurvoLossyCodecTest, RefusesAnythingButOneTile)
{
    const std::vector<unsigned char> tile(kTile, 10);
    OutputStream out;
    out.stream.SetCodec(std::make_shared<NurvoLossyCodec>(&out.stream));
    // 4097 is one more than the buffer holds, so the codec has to refuse the count before it
    // touches the samples.
    for (unsigned count : {0u, 100u, 4095u, 4097u}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(errorOf([&] { out.stream.WriteEncoded(tile.data(), count); }), "Write error!");
        EXPECT_EQ(out.content.size(), 0);
    }
    // A reader asking for a part of a tile gets nothing, and nothing is read or written.
    out.stream.WriteEncoded(tile.data(), kTile);
    MemoryStream in(out.content);
    in.stream.SetCodec(std::make_shared<NurvoLossyCodec>(&in.stream));
    // One sample longer than the request: comparing the whole row shows a partial fill as well as
    // a write just past the 100 samples.
    std::vector<unsigned char> row(101, 0xEE);
    EXPECT_EQ(in.stream.ReadDecoded(row.data(), 100), 0);
    EXPECT_EQ(row, std::vector<unsigned char>(101, 0xEE));
    EXPECT_EQ(in.stream.Position(), 0);
    // Truncated coefficient data is a short count.
    MemoryStream cut(out.content.left(out.content.size() - 6));
    // Six bytes are more than zlib's four-byte checksum, so the compressed data itself loses its
    // end.
    cut.stream.SetCodec(std::make_shared<NurvoLossyCodec>(&cut.stream));
    std::vector<unsigned char> whole(kTile);
    EXPECT_LT(cut.stream.ReadDecoded(whole.data(), kTile), kTile);
}

// ---- the Deflate tile codecs -----------------------------------------------------------------

template <class T>
std::vector<T> samplesOf(int n, std::mt19937& rng)
{
    std::vector<T> v{};
    v.resize(std::size_t(n));
    // Integers take the low bits of a 32-bit draw and cover their whole range. Floating-point
    // values run from about -1 to 2, since these codecs must carry samples outside 0 to 1
    // unchanged.
    for (T& s : v) {
        if constexpr (std::is_integral_v<T>)
            s = static_cast<T>(rng());
        else
            s = static_cast<T>(std::ldexp(double(rng()), -32) * 3.0 - 1.0);
    }
    return v;
}

template <class T>
void checkRoundTrips(const char* name, std::mt19937& rng)
{
    SCOPED_TRACE(name);
    using Make = std::function<std::shared_ptr<BaseCodec>(BaseReadWrite*)>;
    // A codec is bound to the stream it is built with, so the table holds factories: the writer
    // and the reader each need their own instance.
    struct Codec
    {
        const char* name;
        Make make;
        bool header; // a tile carries the header byte
    };
    const Codec codecs[] = {
        {"NurvoZipCodec", [](BaseReadWrite* s) { return std::make_shared<NurvoZipCodec>(s); }, false},
        {"NurvoZipPredCodec", [](BaseReadWrite* s) { return std::make_shared<NurvoZipPredCodec>(s); }, true},
    };
    for (const Codec& codec : codecs) {
        for (unsigned short order : {II, MM}) {
            // 1000 and 1 are partial tiles, which these codecs accept, unlike the lossy one; for
            // them the predictor codec writes no header byte.
            for (int count : {kTile, 1000, 1}) {
                SCOPED_TRACE(std::string(codec.name) + (order == MM ? " MM " : " II ") + std::to_string(count));
                const std::vector<T> samples = samplesOf<T>(count, rng);
                OutputStream out(order);
                out.stream.SetCodec(codec.make(&out.stream));
                const int written = out.stream.WriteEncoded(samples.data(), unsigned(count));
                EXPECT_EQ(written, out.content.size());
                // The stream holds the samples' bytes in its order, behind a zero byte for a
                // whole tile of the predictor codec.
                const QByteArray expected =
                    (codec.header && count == kTile ? bytes({0}) : QByteArray()) + laidOut(samples, order == MM);
                // Inflating without the codec pins the stored layout; a round trip alone would
                // pass if writer and reader shared the same mistake.
                EXPECT_EQ(inflated(out.content), expected);

                // The extra byte stands directly behind the zlib stream. Reading it back at the
                // end shows that the decoder leaves the position there, even if it has read ahead.
                MemoryStream in(out.content + bytes({0x42}), order);
                in.stream.SetCodec(codec.make(&in.stream));
                std::vector<T> back(std::size_t(count) + 1);
                EXPECT_EQ(in.stream.ReadDecoded(back.data(), unsigned(count)), count);
                back.pop_back();
                EXPECT_EQ(memoryOf(back), memoryOf(samples));
                EXPECT_EQ(in.stream.GetChar(), 0x42);
            }
        }
    }
}

TEST(NurvoZipCodecTest, RoundTripsAreExactInBothByteOrders)
{
    std::mt19937 rng(77);
    checkRoundTrips<unsigned char>("8-bit", rng);
    checkRoundTrips<unsigned short>("16-bit", rng);
    checkRoundTrips<float>("float", rng);
    checkRoundTrips<double>("double", rng);
}

TEST(NurvoZipCodecTest, TheHeaderByteIsWrittenAsZeroAndReadWhateverItIs)
{
    std::mt19937 rng(8);
    const std::vector<unsigned short> tile = samplesOf<unsigned short>(kTile, rng);
    for (int header : {0, 1, 0x5A, 0xFF}) {
        SCOPED_TRACE(header);
        // The round trips show the writer producing zero, so other header values are put together
        // by hand: one byte and 8192 sample bytes in one zlib stream. The samples must come out
        // the same for each header.
        MemoryStream in(deflated(bytes({header}) + laidOut(tile, true)), MM);
        in.stream.SetCodec(std::make_shared<NurvoZipPredCodec>(&in.stream));
        std::vector<unsigned short> back(kTile);
        EXPECT_EQ(in.stream.ReadDecoded(back.data(), kTile), kTile);
        EXPECT_EQ(back, tile);
    }
}

TEST(NurvoZipCodecTest, EachTileIsItsOwnStream)
{
    // Tiles back to back with other data behind them: each decode leaves the stream right after
    // its zlib stream, so a tile can also be read alone after seeking to it.
    std::mt19937 rng(99);
    const std::vector<unsigned char> first = samplesOf<unsigned char>(kTile, rng);
    std::vector<unsigned char> second(kTile, 7);
    OutputStream out;
    out.stream.SetCodec(std::make_shared<NurvoZipPredCodec>(&out.stream));
    out.stream.WriteEncoded(first.data(), kTile);
    // Taken between the two writes, this marks the second tile only if the first call has already
    // written its complete stream.
    const qint64 secondAt = out.stream.Position();
    out.stream.WriteEncoded(second.data(), kTile);
    out.stream.SetCodec(nullptr);
    out.stream.WriteBuffer("end");

    MemoryStream in(out.content);
    in.stream.SetCodec(std::make_shared<NurvoZipPredCodec>(&in.stream));
    std::vector<unsigned char> row(kTile);
    ASSERT_EQ(in.stream.ReadDecoded(row.data(), kTile), kTile);
    EXPECT_EQ(row, first);
    EXPECT_EQ(in.stream.Position(), secondAt);
    ASSERT_EQ(in.stream.ReadDecoded(row.data(), kTile), kTile);
    EXPECT_EQ(row, second);
    // Four bytes, because the terminating null of "end" is stored with it.
    EXPECT_EQ(in.stream.Read(4), QByteArray("end", 4));

    // Going back to the second tile after both were read shows that its decoding depends on
    // nothing from the first.
    ASSERT_TRUE(in.stream.Seek(quint64(secondAt)));
    ASSERT_EQ(in.stream.ReadDecoded(row.data(), kTile), kTile);
    EXPECT_EQ(row, second);

    // Cut short: fewer samples; damaged: zlib's message.
    MemoryStream cut(out.content.left(int(secondAt) / 2));
    cut.stream.SetCodec(std::make_shared<NurvoZipPredCodec>(&cut.stream));
    EXPECT_LT(cut.stream.ReadDecoded(row.data(), kTile), kTile);
    QByteArray damaged = out.content;
    // zlib requires the first two bytes, taken as a big-endian number, to be divisible by 31.
    // Raising the usual 0x78 by one adds 256, which leaves a remainder of 8, so the error comes
    // before any data is inflated.
    damaged[0] = 0x79; // header check fails
    MemoryStream bad(damaged);
    bad.stream.SetCodec(std::make_shared<NurvoZipCodec>(&bad.stream));
    EXPECT_EQ(errorOf([&] { bad.stream.ReadDecoded(row.data(), kTile); }), "incorrect header check");
}

TEST(NurvoZipCodecTest, TileStreamsInflateInPython)
{
    std::mt19937 rng(31);
    QByteArray expected;
    OutputStream out(MM);
    out.stream.SetCodec(std::make_shared<NurvoZipCodec>(&out.stream));
    // One codec object writes all three tiles, so each call must finish its stream and begin the
    // next one afresh.
    for (int tile = 0; tile < 3; ++tile) {
        const std::vector<float> samples = samplesOf<float>(kTile, rng);
        out.stream.WriteEncoded(samples.data(), kTile);
        expected += laidOut(samples, true);
    }
    // Three complete zlib streams, one after the other.
    const char* script = "import sys,zlib\nd=sys.stdin.buffer.read()\nout=b''\n"
                         "while d:\n  o=zlib.decompressobj()\n  out+=o.decompress(d)\n"
                         "  assert o.eof\n  d=o.unused_data\nsys.stdout.buffer.write(out)";
    // The script feeds the unused data of one stream to a new decompressor, and its assertion
    // fails if a stream lacks its end. Equal output therefore means three finished streams with
    // big-endian samples and nothing between them.
    EXPECT_EQ(runPython(script, out.content), expected);
}

}  // namespace NurvoTileCodecsTestFile
} // namespace
