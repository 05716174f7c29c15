/*
 * Codes a 64 x 64 tile by level-shifting its samples into a_, transforming it in 16 x 16 blocks,
 * rounding the scaled results to bytes and handing those to the inherited deflateBytes. Decoding
 * runs the same chain backwards, from inflateBytes through DecodeDCT to clamped samples. Both
 * directions share the constant tables and the members a_, b_ and coefficients_, so one codec
 * object can work on one tile at a time. Nothing else passes from one tile to the next.
 */
#include "fileformat/codecs/NurvoLossyCodec.h"

#include "fileformat/stream/BaseReadWrite.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

constexpr int kTile = 64;
constexpr int kBlock = 16;
constexpr int kLowBytes = 136;  // diagonals 0 to 15 of a block
constexpr int kHighBytes = 120; // diagonals 16 to 30
// 16 blocks of 136 bytes fill 0 to 2175, and 16 of 120 fill 2176 to 4095, which makes 4096 in
// total.
constexpr int kHighStart = 16 * kLowBytes;

struct LossyTables
{
    float dct[kBlock][kBlock];  // [x][u]: position x, frequency u
    float odct[kBlock][kBlock]; // [u][x]: the transpose
    float quant[kBlock][kBlock]; // [v][u]
    // Block-local coefficient k (0 to 255) in diagonal order: its (v, u), and its byte in the
    // tile for block 0 (add the block's index times 136 or 120).
    unsigned char orderV[kBlock * kBlock];
    unsigned char orderU[kBlock * kBlock];
};

// The step rises from 16 at s = 0 to 40 at s = 6, then by 5 per diagonal until it stays at 100
// from s = 18 on. The steps are not stored with a tile, so changing one would rescale tiles
// already written.
unsigned quantStep(int s)
{
    return s <= 6 ? unsigned(16 + 4 * s) : std::min(100u, unsigned(40 + 5 * (s - 6)));
}

LossyTables initLossyDctTables()
{
    LossyTables t{};
    for (int x = 0; x < kBlock; ++x) {
        // 0.25 is sqrt(1/16) and the factor for the other frequencies is sqrt(2/16). This scaling
        // makes the matrix orthonormal, which is why its transpose serves as the inverse in
        // DecodeDCT.
        t.dct[x][0] = 0.25f;
        t.odct[0][x] = 0.25f;
        for (int u = 1; u < kBlock; ++u) {
            const double c = std::cos(double((2 * x + 1) * u) * 3.141592653589793 / 32.0) * 0.3535533905932738;
            t.dct[x][u] = float(c);
            t.odct[u][x] = float(c);
        }
    }
    for (int v = 0; v < kBlock; ++v)
        for (int u = 0; u < kBlock; ++u)
            t.quant[v][u] = float(quantStep(u + v));
    int k = 0;
    for (int s = 0; s <= 30; ++s) {
        const int top = std::min(s, kBlock - 1);
        // Past diagonal 15 both ends are cut to stay inside the block: s = 20 runs v from 15 down
        // to 5, giving 11 coefficients.
        for (int v = top; v >= s - top; --v) {
            t.orderV[k] = static_cast<unsigned char>(v);
            t.orderU[k] = static_cast<unsigned char>(s - v);
            ++k;
        }
    }
    return t;
}

// Filled once, before the first codec uses them, and only read afterwards.
const LossyTables& tables()
{
    static const LossyTables t = initLossyDctTables();
    return t;
}

// The byte of block `block`'s coefficient number k in the tile.
int coefficientByte(int block, int k)
{
    // Block 2 has its k = 5 at 2 * 136 + 5 = 277 and its k = 140 at 2176 + 2 * 120 + 4 = 2420.
    return k < kLowBytes ? block * kLowBytes + k : kHighStart + block * kHighBytes + (k - kLowBytes);
}

// Half away from zero, saturated to a signed byte; NaN (from NaN or infinite samples) gives 0.
unsigned char quantised(float x)
{
    if (std::isnan(x))
        return 0;
    // The integer cast truncates toward zero, so the half is added away from zero first: -2.6
    // becomes -3.1 and then -3. The limits are tested before the cast because converting an
    // out-of-range float is undefined.
    const float r = x < 0 ? x - 0.5f : x + 0.5f;
    if (r >= 127.0f)
        return 127;
    if (r <= -128.0f)
        return static_cast<unsigned char>(-128);
    return static_cast<unsigned char>(static_cast<signed char>(static_cast<int>(r)));
}

// Level-shifted 8-bit scale.
float toWorkspace(unsigned char s) { return float(s) - 128.0f; }
// 65535 / 257 is 255, so the full 16-bit range lands on -128 to 127, as bytes do.
float toWorkspace(unsigned short s) { return float(s) / 257.0f - 128.0f; }
float toWorkspace(float s) { return s * 255.0f - 128.0f; }
float toWorkspace(double s)
{
    // Kept inside float's range: the narrowing of a larger double is undefined; the coefficient
    // saturates all the same.
    const double v = s * 255.0 - 128.0;
    // A NaN bypasses the clamp. It then spreads to all 256 coefficients of its block, which
    // quantised() turns to 0, so that block decodes as mid-scale.
    return std::isnan(v) ? float(v) : float(std::clamp(v, double(-FLT_MAX), double(FLT_MAX)));
}

template <class T>
T fromWorkspace(float t);
template <>
unsigned char fromWorkspace<unsigned char>(float t)
{
    // Clamped before the conversion, which drops the fraction: 64.7 gives 192.
    return static_cast<unsigned char>(std::clamp(t + 128.0f, 0.0f, 255.0f));
}
template <>
unsigned short fromWorkspace<unsigned short>(float t)
{
    return static_cast<unsigned short>(std::clamp((t + 128.0f) * 257.0f, 0.0f, 65535.0f));
}
template <>
float fromWorkspace<float>(float t)
{
    return std::clamp((t + 128.0f) / 255.0f, 0.0f, 1.0f);
}
template <>
double fromWorkspace<double>(float t)
{
    return double(fromWorkspace<float>(t));
}

} // namespace

NurvoLossyCodec::NurvoLossyCodec(BaseReadWrite* stream)
    : NurvoZipCodec(stream)
{
    // Builds the tables at construction, unless an earlier codec has already done so.
    tables();
}

// Two one-dimensional passes cost 32 products per sample where a direct two-dimensional sum would
// need 256. The first pass leaves its result transposed in b_, so the inner loops of both run over
// adjacent floats.
void NurvoLossyCodec::EncodeDCT()
{
    const LossyTables& t = tables();
    for (int r0 = 0; r0 < kTile; r0 += kBlock) {
        for (int c0 = 0; c0 < kTile; c0 += kBlock) {
            // Rows: B(u, y) = sum_x ODCT[u][x] A[y][x], stored transposed.
            for (int y = 0; y < kBlock; ++y) {
                const float* a = a_ + (r0 + y) * kTile + c0;
                for (int u = 0; u < kBlock; ++u) {
                    float sum = 0;
                    for (int x = 0; x < kBlock; ++x)
                        sum += t.odct[u][x] * a[x];
                    b_[(r0 + u) * kTile + c0 + y] = sum;
                }
            }
            // Columns: F[v][u] = sum_y ODCT[v][y] B(u, y), then quantised.
            for (int v = 0; v < kBlock; ++v) {
                for (int u = 0; u < kBlock; ++u) {
                    const float* b = b_ + (r0 + u) * kTile + c0;
                    float sum = 0;
                    for (int y = 0; y < kBlock; ++y)
                        sum += t.odct[v][y] * b[y];
                    // Writing into a_ is possible here because the second pass reads this block
                    // from b_ alone.
                    a_[(r0 + v) * kTile + c0 + u] = sum / t.quant[v][u];
                }
            }
        }
    }
}

void NurvoLossyCodec::DecodeDCT()
{
    const LossyTables& t = tables();
    for (int r0 = 0; r0 < kTile; r0 += kBlock) {
        for (int c0 = 0; c0 < kTile; c0 += kBlock) {
            // Undoes the division at the end of EncodeDCT and has to come before the first pass,
            // which mixes the frequencies of a row.
            for (int v = 0; v < kBlock; ++v)
                for (int u = 0; u < kBlock; ++u)
                    a_[(r0 + v) * kTile + c0 + u] *= t.quant[v][u];
            // B(x, v) = sum_u DCT[x][u] A[v][u], stored transposed.
            for (int v = 0; v < kBlock; ++v) {
                const float* a = a_ + (r0 + v) * kTile + c0;
                for (int x = 0; x < kBlock; ++x) {
                    float sum = 0;
                    for (int u = 0; u < kBlock; ++u)
                        sum += t.dct[x][u] * a[u];
                    b_[(r0 + x) * kTile + c0 + v] = sum;
                }
            }
            // A[y][x] = sum_v DCT[y][v] B(x, v).
            for (int y = 0; y < kBlock; ++y) {
                for (int x = 0; x < kBlock; ++x) {
                    const float* b = b_ + (r0 + x) * kTile + c0;
                    float sum = 0;
                    for (int v = 0; v < kBlock; ++v)
                        sum += t.dct[y][v] * b[v];
                    a_[(r0 + y) * kTile + c0 + x] = sum;
                }
            }
        }
    }
}

// Returns the compressed size, not a number of samples. The size check comes before anything is
// written to the stream.
template <class T>
int NurvoLossyCodec::encodeTile(const T* row, int count)
{
    if (count != TileSamples)
        throw FileFormatError::WriteError();
    for (int i = 0; i < TileSamples; ++i)
        a_[i] = toWorkspace(row[i]);
    EncodeDCT();
    const LossyTables& t = tables();
    coefficients_.resize(TileSamples);
    for (int block = 0; block < 16; ++block) {
        // Blocks are numbered in raster order, four to a row: block 6 starts at row 16, column 32,
        // which is index 1056.
        const float* a = a_ + (block / 4) * kBlock * kTile + (block % 4) * kBlock;
        for (int k = 0; k < kBlock * kBlock; ++k)
            coefficients_[std::size_t(coefficientByte(block, k))] = quantised(a[t.orderV[k] * kTile + t.orderU[k]]);
    }
    return deflateBytes(coefficients_.data(), TileSamples);
}

// `row` must have room for 4096 samples, since all of them are written even when the data is
// short. If inflateBytes throws, `row` is still untouched.
template <class T>
int NurvoLossyCodec::decodeTile(T* row, int count)
{
    if (count != TileSamples)
        return 0;
    // Coefficients the data does not deliver read as zero; the short count reports the damage.
    coefficients_.assign(TileSamples, 0);
    const int delivered = inflateBytes(coefficients_.data(), TileSamples);
    const LossyTables& t = tables();
    for (int block = 0; block < 16; ++block) {
        float* a = a_ + (block / 4) * kBlock * kTile + (block % 4) * kBlock;
        for (int k = 0; k < kBlock * kBlock; ++k) {
            // The byte has to be read as signed: 0xFF stands for -1, not 255.
            const auto c = static_cast<signed char>(coefficients_[std::size_t(coefficientByte(block, k))]);
            a[t.orderV[k] * kTile + t.orderU[k]] = float(c);
        }
    }
    DecodeDCT();
    for (int i = 0; i < TileSamples; ++i)
        row[i] = fromWorkspace<T>(a_[i]);
    // The short count is in coefficient bytes, not in finished samples. Because the low diagonals
    // of all blocks come first, data cut at byte 2176 loses just the high frequencies of the tile.
    return delivered < TileSamples ? std::max(delivered, 0) : TileSamples;
}

int NurvoLossyCodec::DecodeRow(unsigned char* row, int count) { return decodeTile(row, count); }
int NurvoLossyCodec::DecodeRow(unsigned short* row, int count) { return decodeTile(row, count); }
int NurvoLossyCodec::DecodeRow(float* row, int count) { return decodeTile(row, count); }
int NurvoLossyCodec::DecodeRow(double* row, int count) { return decodeTile(row, count); }
int NurvoLossyCodec::EncodeRow(const unsigned char* row, int count) { return encodeTile(row, count); }
int NurvoLossyCodec::EncodeRow(const unsigned short* row, int count) { return encodeTile(row, count); }
int NurvoLossyCodec::EncodeRow(const float* row, int count) { return encodeTile(row, count); }
int NurvoLossyCodec::EncodeRow(const double* row, int count) { return encodeTile(row, count); }

} // namespace Nurvo::Document::FileFormat::Codecs
