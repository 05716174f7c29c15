/*
 * Decodes Nikon sensor rows, either as Huffman-coded differences or as packed 12-bit samples. In
 * the first road a symbol gives the size of a difference, the predictors turn it into a value, and
 * the curve maps that to the sample. Both roads carry state from one row to the next, so rows must
 * be decoded in stream order.
 */
#include "fileformat/codecs/NikonCodecs.h"

#include "HuffmanNode.h"
#include "fileformat/codecs/DecodeSamples_p.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

// Code-length counts and symbols of the six trees; a symbol's high nibble is a shift, its low
// nibble a length.
struct NikonTree
{
    unsigned char counts[16];
    unsigned char symbols[16];
};

constexpr NikonTree kTrees[6] = {
    {{0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
     {0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01, 0x00, 0x08, 0x09, 0x0b, 0x0a, 0x0c}},
    {{0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
     {0x39, 0x5a, 0x38, 0x27, 0x16, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0b, 0x0c, 0x0c}},
    {{0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0x05, 0x04, 0x06, 0x03, 0x07, 0x02, 0x08, 0x01, 0x09, 0x00, 0x0a, 0x0b, 0x0c}},
    {{0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
     {0x05, 0x06, 0x04, 0x07, 0x08, 0x03, 0x09, 0x02, 0x01, 0x00, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e}},
    {{0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0},
     {0x08, 0x5c, 0x4b, 0x3a, 0x29, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0d, 0x0e}},
    {{0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
     {0x07, 0x06, 0x08, 0x05, 0x09, 0x04, 0x0a, 0x03, 0x0b, 0x0c, 0x02, 0x00, 0x01, 0x0d, 0x0e}},
};

} // namespace

HuffmanNode* NikonHuffmanCodec::BuildNikonTree(unsigned tree)
{
    if (tree >= 6)
        return nullptr;
    return HuffmanNode::BuildTree(kTrees[tree].counts, kTrees[tree].symbols);
}

NikonHuffmanCodec::NikonHuffmanCodec(BaseReadWrite* stream, unsigned tree, unsigned splitRow,
                                     unsigned short* vpred, std::vector<unsigned short>& curve)
    : BaseCodec(stream)
    , treeNumber_(tree)
    , splitRow_(splitRow)
    , tree_(BuildNikonTree(tree))
{
    // Without a curve `vpred` is ignored: the 1000 steps run from 0 to 3996, and the predictors
    // start at index 500, which maps to 2000.
    if (curve.empty()) {
        curve_.resize(1000);
        for (std::size_t k = 0; k < curve_.size(); ++k)
            curve_[k] = static_cast<unsigned short>(4 * k);
        for (auto& pair : predictors_.vpred)
            pair[0] = pair[1] = 500;
    } else {
        curve_ = curve;
        for (int i = 0; i < 4; ++i)
            predictors_.vpred[i / 2][i % 2] = vpred ? static_cast<qint16>(vpred[i]) : qint16(0);
    }
    maxIndex_ = qint32(curve_.size()) - 1;
}

NikonHuffmanCodec::~NikonHuffmanCodec() = default;

int NikonHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    // The table has no tree after the last lossless one: tree 5 keeps its own tree at the split.
    if (splitRow_ != 0 && splitRow_ == rows_ && treeNumber_ + 1 < 6)
        tree_.reset(BuildNikonTree(++treeNumber_));
    if (!tree_ || count <= 0) {
        ++rows_;
        return 0;
    }
    int done = 0;
    try {
        for (; done < count; ++done) {
            const unsigned symbol = bits_.symbol(stream_, tree_.get());
            const unsigned shift = symbol >> 4;
            const unsigned length = symbol & 15;
            const unsigned width = length > shift ? length - shift : 0;
            const quint32 v = bits_.get(stream_, width);
            // The low `shift` bits are not stored, and the added 1 puts the result in the middle
            // of their range. Symbol 0x27 has length 7 and shift 2, so 5 bits are read: 22 gives
            // (45 << 2) >> 1 = 90, while 3 gives 14, whose bit 6 is clear, and so 14 - 128 = -114.
            quint32 diff = ((2 * v + 1) << shift) >> 1;
            if (length > 0 && !(diff & (1u << (length - 1))))
                diff -= (1u << length) - (shift == 0 ? 1u : 0u);
            else if (length == 0)
                diff = 0;
            const qint32 value = predictors_.next(rows_, done, qint16(diff));
            // Values outside the curve take its first or last entry.
            row[done] = value < 0 ? curve_[0] : curve_[std::size_t(std::min(value, maxIndex_))];
        }
    } catch (const FileFormatError&) {
    }
    // Failed and empty rows count too, because the split is found by the number of calls.
    ++rows_;
    return done;
}

unsigned char Nikon12Bit::takeByte()
{
    unsigned char c = stream_->GetChar();
    // The byte that brings the count to a multiple of 16 is dropped and the next one returned,
    // leaving 15 bytes, or ten samples, of each 16.
    if (++consumed_ % 16 == 0) {
        c = stream_->GetChar();
        ++consumed_;
    }
    return c;
}

unsigned short Nikon12Bit::Get12Bits()
{
    // Two samples share three bytes: AB CD EF gives 0xABC, then 0xDEF. The waiting low nibble
    // survives the end of a row.
    if (half_) {
        const unsigned char b2 = takeByte();
        half_ = false;
        return static_cast<unsigned short>((saved_ & 0x0F) * 256 + b2);
    }
    const unsigned char b0 = takeByte();
    const unsigned char b1 = takeByte();
    saved_ = b1;
    half_ = true;
    return static_cast<unsigned short>(b0 * 16 + (b1 >> 4));
}

int Nikon12Bit::DecodeRow(unsigned short* row, int count)
{
    return Detail::decodeSamples(row, count, [this] { return Get12Bits(); });
}

} // namespace Nurvo::Document::FileFormat::Codecs
