/*
 * Reads two forms of raw sample data: one stored as two parts to be added, the other Huffman-style
 * coded in vertical blocks. For the coded form, the constructor reads the header and block sizes,
 * each Reset moves to the next block, and DecodeRow then hands out that block's rows from top to
 * bottom. Rows are produced six at a time: a strip is decoded into separate red, green and blue
 * working lines, interleaved into a Bayer buffer and served from there. The last two lines of each
 * colour and the adaptive gradient statistics carry over between strips, so rows cannot be skipped
 * or decoded out of order.
 */
#include "fileformat/codecs/FujiCodecs.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/raf/RafFileStruct.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

// The first parts of the whole row come before the second parts, so the row is filled first and
// then added to in place. Sums wrap at 16 bits. When the second parts run out, the result counts
// just the samples already summed.
int FujiCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return 0;
    const int got = int(std::max<qint64>(0, stream_->ReadBuffer(row, count)));
    if (got < count)
        return got;
    for (int i = 0; i < count; ++i) {
        try {
            row[i] = static_cast<unsigned short>(row[i] + stream_->ReadWord());
        } catch (const FileFormatError&) {
            return i;
        }
    }
    return count;
}

namespace {

// Working lines: R0–R4, G0–G7, B0–B4.
constexpr int R0 = 0, R1 = 1, R2 = 2, R3 = 3, R4 = 4;
constexpr int G0 = 5, G1 = 6, G2 = 7, G3 = 8, G4 = 9, G5 = 10, G6 = 11, G7 = 12;
constexpr int B0 = 13, B1 = 14, B2 = 15, B3 = 16, B4 = 17;
constexpr int kLines = 18;
constexpr quint32 kBufferSize = 0x10000;
constexpr int kMinValue = 64;

FileFormatError beyondFile()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Read beyond of file!"));
}

} // namespace

FujiHuffmanCodec::FujiHuffmanCodec(RafFileStruct* raf)
    : BaseCodec(raf)
{
    ReadHeader();
}

FujiHuffmanCodec::~FujiHuffmanCodec() = default;

// Fields are big-endian, so the stream's byte order is switched and put back on both the normal
// and the failing path.
void FujiHuffmanCodec::ReadHeader()
{
    const unsigned short order = stream_->ByteOrder();
    stream_->SetByteOrder(BaseReadWrite::OrderMM);
    try {
        stream_->ReadWord(); // signature
        stream_->GetChar();  // version
        stream_->GetChar();  // raw type
        rawBits_ = stream_->GetChar();
        stream_->ReadWord(); // raw height
        roundedWidth_ = stream_->ReadWord();
        rawWidth_ = stream_->ReadWord();
        blockSize_ = stream_->ReadWord();
        blocksInRow_ = stream_->GetChar();
        stream_->ReadWord(); // total lines
        init_fuji_compr();
        // A block lying wholly past the raw width holds no image column: such a header is
        // damaged, and decoding its blocks would only cost time.
        if (blocksInRow_ > 0 && qint64(blocksInRow_ - 1) * blockSize_ >= rawWidth_)
            throw FileFormatError::ReadError();
        sizes_.resize(std::size_t(blocksInRow_));
        for (quint32& size : sizes_)
            size = stream_->ReadLong();
    } catch (...) {
        stream_->SetByteOrder(order);
        throw;
    }
    stream_->SetByteOrder(order);

    // Block data start right after the size table and lie back to back, so each offset is the sum
    // of the sizes before it.
    quint32 offset = quint32(stream_->Position());
    for (quint32 size : sizes_) {
        offsets_.push_back(offset);
        offset += size;
    }
    widths_.assign(std::size_t(blocksInRow_), quint32(blockSize_));
    // The last block may be narrower: with blocks of 768, nine blocks and a raw width of 6384, it
    // gets 6384 % 768 = 240 columns. The check above keeps this remainder from being zero.
    if (!widths_.empty() && rawWidth_ < blockSize_ * blocksInRow_)
        widths_.back() = quint32(rawWidth_ % blockSize_);

    // Rows are laid out with the raw width as stride; a header whose rounded width is smaller
    // still gets room for six whole rows.
    output_.assign(std::size_t(std::max(roundedWidth_, rawWidth_)) * 6, 0);
    // Two extra samples per line give a border on each side, so neighbours at the edges can be
    // read without a test.
    lines_.assign(std::size_t(kLines) * std::size_t(lineWidth_ + 2), 0);
    buffer_.assign(kBufferSize, 0);
}

void FujiHuffmanCodec::init_fuji_compr()
{
    if (rawBits_ != 12 && rawBits_ != 14)
        throw FileFormatError::ReadError();
    // The odd samples of a pass start once the even position has passed 8: a line of 8 samples
    // or fewer would never end its pass.
    lineWidth_ = blockSize_ / 2;
    if (lineWidth_ <= 8)
        throw FileFormatError::ReadError();
    q4_ = (1 << rawBits_) - 1;
    quantTable_.resize(std::size_t(2 * q4_ + 2));
    for (int v = -q4_; v <= q4_; ++v) {
        signed char q;
        if (v <= -0x114)
            q = -4;
        else if (v <= -0x43)
            q = -3;
        else if (v <= -0x12)
            q = -2;
        else if (v < 0)
            q = -1;
        else if (v == 0)
            q = 0;
        else if (v < 0x12)
            q = 1;
        else if (v < 0x43)
            q = 2;
        else if (v < 0x114)
            q = 3;
        else
            q = 4;
        // Shifted by q4_ because differences run from -q4_ to q4_.
        quantTable_[std::size_t(v + q4_)] = q;
    }
    totalValues_ = q4_ + 1;
    maxBits_ = rawBits_ == 12 ? 48 : 56;
    // Starting value1 of each gradient; with value2 at 1 it gives 8 low bits for 14-bit data and 6
    // for 12-bit.
    maxDiff_ = rawBits_ == 12 ? 64 : 256;
}

void FujiHuffmanCodec::Reset()
{
    ++block_;
    delivered_ = 0;
    // Below delivered_, so the first DecodeRow decodes a strip.
    due_ = -1;
    blockReady_ = false;
    if (block_ < 0 || block_ >= int(offsets_.size()))
        return;
    try {
        init_fuji_block(offsets_[std::size_t(block_)], sizes_[std::size_t(block_)]);
        blockReady_ = true;
    } catch (const FileFormatError&) {
    }
}

void FujiHuffmanCodec::init_fuji_block(quint32 offset, quint32 size)
{
    std::fill(lines_.begin(), lines_.end(), 0);
    maxRead_ = size;
    // Bit refills as soon as it uses a byte's last bit, so a block ending exactly there needs one
    // zero byte to refill with. The refill after that throws.
    fillBytes_ = 1;
    bit_ = 0;
    position_ = 0;
    bufferOffset_ = offset;
    // Refill advances the offset by this count, so it must be zero for the first read to start at
    // the block.
    inBuffer_ = 0;
    for (int set = 0; set < 3; ++set) {
        evenGrads_[set].fill({maxDiff_, 1});
        oddGrads_[set].fill({maxDiff_, 1});
    }
    Refill();
}

void FujiHuffmanCodec::Refill()
{
    position_ = 0;
    bufferOffset_ += inBuffer_;
    qint64 got = 0;
    const quint32 want = std::min(maxRead_, kBufferSize);
    if (want > 0 && stream_->Seek(bufferOffset_))
        got = std::max<qint64>(0, stream_->ReadBuffer(buffer_.data(), want));
    if (got == 0) {
        if (fillBytes_ == 0)
            throw beyondFile();
        const quint32 zeros = std::max<quint32>(1, std::min(fillBytes_, kBufferSize));
        std::memset(buffer_.data(), 0, zeros);
        fillBytes_ -= std::min(fillBytes_, zeros);
        inBuffer_ = zeros;
        return;
    }
    inBuffer_ = quint32(got);
    maxRead_ -= quint32(got);
}

unsigned FujiHuffmanCodec::Bit()
{
    const unsigned b = (buffer_[position_] >> (7 - bit_)) & 1;
    if (++bit_ == 8) {
        bit_ = 0;
        if (++position_ >= inBuffer_)
            Refill();
    }
    return b;
}

// The one bit that ends the run is consumed too.
int FujiHuffmanCodec::ZeroCount()
{
    int zeros = 0;
    while (Bit() == 0)
        ++zeros;
    return zeros;
}

unsigned FujiHuffmanCodec::Bits(int n)
{
    unsigned v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 1) | Bit();
    return v;
}

// One sample of `line` at `pos`; false for a code outside the value range.
bool FujiHuffmanCodec::DecodeSample(int line, int pos, GradientSet& grads, bool even)
{
    unsigned short* L = Line(line) + 1;
    const unsigned short* U = Line(line - 1) + 1;
    int grad, interp;
    const int Rb = U[pos], Rc = U[pos - 1], Rd = U[pos + 1];
    if (even) {
        // The border shifts positions by one, so this is the sample at pos two lines up.
        const int Rf = Line(line - 2)[pos + 1];
        grad = 9 * Quant(Rb - Rf) + Quant(Rc - Rb);
        const int dc = std::abs(Rc - Rb), df = std::abs(Rf - Rb), dd = std::abs(Rd - Rb);
        if (dc > df && dc > dd)
            interp = Rf + Rd + 2 * Rb;
        else if (dd > dc && dd > df)
            interp = Rf + Rc + 2 * Rb;
        else
            interp = Rd + Rc + 2 * Rb;
        interp >>= 2;
    } else {
        // Both neighbours are even positions of the same line, which must already be decoded.
        const int Ra = L[pos - 1], Rg = L[pos + 1];
        grad = 9 * Quant(Rb - Rc) + Quant(Rc - Ra);
        if ((Rb > Rc && Rb > Rd) || (Rb < Rc && Rb < Rd))
            interp = (Ra + 2 * Rb + Rg) >> 2;
        else
            interp = (Ra + Rg) >> 1;
    }
    Gradient& g = grads[std::size_t(std::abs(grad))];

    const int z = ZeroCount();
    qint64 code;
    if (z < maxBits_ - rawBits_ - 1) {
        int k = 0;
        // The smallest k with value2 << k >= value1. From 256 and 1, k is 8; two zeros and low
        // bits of 5 give 2 * 256 + 5 = 517.
        while (k < 31 && (qint64(g.value2) << k) < g.value1)
            ++k;
        code = (qint64(z) << k) + Bits(k);
    } else {
        code = 1 + qint64(Bits(rawBits_));
    }
    const bool ok = code >= 0 && code < totalValues_;
    // Unfolds the sign: 0, 1, 2, 3, 4 become 0, -1, 1, -2, 2, and 517 becomes -259.
    code = (code & 1) ? -1 - code / 2 : code / 2;

    g.value1 = qint32(std::min<qint64>(g.value1 + std::abs(code), 0x7FFFFFFF));
    // Halving both keeps their ratio while letting recent samples weigh more; value2 never exceeds
    // 64.
    if (g.value2 == kMinValue) {
        g.value1 >>= 1;
        g.value2 >>= 1;
    }
    ++g.value2;

    // The result wraps around the value range: in 14-bit data, -3 becomes 16381.
    qint64 value = grad < 0 ? interp - code : interp + code;
    if (value < 0)
        value += totalValues_;
    else if (value > q4_)
        value -= totalValues_;
    L[pos] = static_cast<unsigned short>(value < 0 ? 0 : std::min<qint64>(value, q4_));
    return ok;
}

// Borders copy the edge samples of the line above, so lines go from top to bottom.
void FujiHuffmanCodec::Extend(int first, int last)
{
    for (int line = first; line <= last; ++line) {
        unsigned short* L = Line(line);
        const unsigned short* above = Line(line - 1);
        L[0] = above[1];
        L[lineWidth_ + 1] = above[lineWidth_];
    }
}

void FujiHuffmanCodec::fuji_bayer_decode_block()
{
    struct Pass
    {
        int a, b, set;
        bool red;
    };
    // Each pass decodes two colour lines with interleaved codes, and each gradient set serves two
    // passes. The order follows the bit stream and ensures that the lines above are finished.
    static constexpr Pass kPasses[6] = {{R2, G2, 0, true}, {G3, B2, 1, false}, {R3, G4, 2, true},
                                        {G5, B3, 0, false}, {R4, G6, 1, true}, {G7, B4, 2, false}};
    bool ok = true;
    for (const Pass& pass : kPasses) {
        int even = 0, odd = 1;
        while (even < lineWidth_ || odd < lineWidth_) {
            if (even < lineWidth_) {
                ok &= DecodeSample(pass.a, even, evenGrads_[pass.set], true);
                ok &= DecodeSample(pass.b, even, evenGrads_[pass.set], true);
                even += 2;
            }
            // Odd positions start after even position 8 is decoded and then trail behind, so their
            // right neighbour is ready.
            if (even > 8 && odd < lineWidth_) {
                ok &= DecodeSample(pass.a, odd, oddGrads_[pass.set], false);
                ok &= DecodeSample(pass.b, odd, oddGrads_[pass.set], false);
                odd += 2;
            }
        }
        // The next lines take their borders from the lines just decoded, so this runs after every
        // pass.
        if (pass.red)
            Extend(R2, R4);
        else
            Extend(B2, B4);
        Extend(G2, G7);
    }
    // A bad code is reported once the strip is through, before any of it reaches the output.
    if (!ok)
        throw FileFormatError::ReadError();
}

void FujiHuffmanCodec::DecodeStrip()
{
    fuji_bayer_decode_block();
    const std::size_t stride = std::size_t(lineWidth_ + 2);
    const auto copy = [&](int from, int to) { std::copy_n(Line(from), stride, Line(to)); };
    // Must come before the clearing below, which wipes the source lines.
    copy(R3, R0);
    copy(R4, R1);
    copy(G6, G0);
    copy(G7, G1);
    copy(B3, B0);
    copy(B4, B1);
    copy_line_to_bayer(int(widths_[std::size_t(block_)]));
    for (int line : {R2, R3, R4, G2, G3, G4, G5, G6, G7, B2, B3, B4})
        std::fill_n(Line(line), stride, 0);
    Extend(R2, R2);
    Extend(G2, G2);
    Extend(B2, B2);
}

void FujiHuffmanCodec::copy_line_to_bayer(int width)
{
    width = std::min(width, rawWidth_);
    for (int r = 0; r < 6; ++r) {
        unsigned short* out = output_.data() + std::size_t(r) * std::size_t(rawWidth_);
        for (int c = 0; c < width; ++c) {
            int line;
            // Red sits at even rows and columns, blue at odd ones, green elsewhere. Row 3, column
            // 5 comes from B3 and column 4 from G5, both at index 3.
            if (!(r & 1) && !(c & 1))
                line = R2 + r / 2;
            else if ((r & 1) && (c & 1))
                line = B2 + r / 2;
            else
                line = G2 + r;
            out[c] = Line(line)[c / 2 + 1];
        }
    }
}

int FujiHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0 || !blockReady_)
        return 0;
    // A row holds the block's width, and the raw width, at most; more would read past the
    // six-row buffer.
    count = std::min({count, int(widths_[std::size_t(block_)]), rawWidth_});
    if (count <= 0)
        return 0;
    try {
        // due_ is the last row of the decoded strip: row 0 decodes and sets it to 5, row 6 decodes
        // again and sets it to 11.
        if (due_ < delivered_) {
            DecodeStrip();
            due_ = delivered_ + 5;
        }
    } catch (const FileFormatError&) {
        return 0;
    }
    const int r = delivered_ - due_ + 5;
    std::copy_n(output_.data() + std::size_t(r) * std::size_t(rawWidth_), count, row);
    ++delivered_;
    return count;
}

} // namespace Nurvo::Document::FileFormat::Codecs
