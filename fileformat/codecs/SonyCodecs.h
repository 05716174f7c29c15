#pragma once

#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/PlainBits_p.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {
class HuffmanNode;
}

namespace Nurvo::Document::FileFormat::Codecs {

// The column-coded ARW layout: each request is one image column, even positions first and then,
// for an even count, the odd ones, all continuing one running sum over the whole image.
class SonyHuffmanCodec : public BaseCodec
{
public:
    explicit SonyHuffmanCodec(BaseReadWrite* stream);
    ~SonyHuffmanCodec() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    Detail::PlainBits bits_;
    qint32 sum_ = 0;
    std::shared_ptr<HuffmanNode> tree_;
};

// The block ARW layout: every 16 samples of one colour in 16 bytes (maximum, minimum, their
// positions and fourteen 7-bit offsets), read least significant bit first and looked up through
// a tone curve. Rows of 30 samples or fewer hold no block.
class Sony8Bit : public BaseCodec
{
public:
    // `curvePoints` 0, four maker-note values, 4095; fewer than six give the identity curve.
    Sony8Bit(BaseReadWrite* stream, std::vector<unsigned int>& curvePoints);
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    unsigned bits(unsigned n);
    unsigned short lookUp(unsigned index) const;

    unsigned char byte_ = 0;
    unsigned bitPosition_ = 8;
    std::vector<unsigned short> curve_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
