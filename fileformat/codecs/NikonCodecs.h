#pragma once

#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/PlainBits_p.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {
class HuffmanNode;
}

namespace Nurvo::Document::FileFormat::Codecs {

// Compressed NEF data: one image row per request, Huffman-coded differences from the same column
// parity, looked up through a decoding curve. Columns 0 and 1 continue from two rows up (the
// predictor pair of the row's parity); a non-zero split row switches to the next tree, the lossy
// one for the image's lower part. A stream error ends the row early; the row still counts.
class NikonHuffmanCodec : public BaseCodec
{
public:
    // `tree` 0 to 5; `vpred` the four initial predictors; an empty `curve` gives the identity
    // curve of 1000 entries scaled by 4, with all predictors 500.
    NikonHuffmanCodec(BaseReadWrite* stream, unsigned tree, unsigned splitRow, unsigned short* vpred,
                      std::vector<unsigned short>& curve);
    ~NikonHuffmanCodec() override;

    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

    // The tree of number 0 to 5; null for any other number.
    static HuffmanNode* BuildNikonTree(unsigned tree);

private:
    Detail::PlainBits bits_;
    unsigned treeNumber_;
    unsigned splitRow_;
    Detail::ParityPredictors predictors_;
    quint32 rows_ = 0;
    qint32 maxIndex_;
    std::vector<unsigned short> curve_;
    std::shared_ptr<HuffmanNode> tree_;
};

// Uncompressed 12-bit NEF samples, high nibble first in three-byte groups, with every sixteenth
// byte (numbers 15, 31, ... from the codec's first) read and dropped. A half pair carries over
// between requests.
class Nikon12Bit : public BaseCodec
{
public:
    explicit Nikon12Bit(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;
    unsigned short Get12Bits();

private:
    unsigned char takeByte();
    bool half_ = false;
    unsigned char saved_ = 0;
    quint32 consumed_ = 0;
};

} // namespace Nurvo::Document::FileFormat::Codecs
