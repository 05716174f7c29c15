#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

// PackBits run-length coding, row by row (layered Photoshop documents, compression 1). A header
// byte h (signed) announces h+1 literal bytes (0..127) or one byte repeated 1-h times (-127..-1);
// -128 is skipped. Nothing is carried between rows. 16-bit and float rows are coded as their
// bytes in the stream's byte order. Data that ends inside a row throws the stream's "Read
// error!".
class PackBitsCodec : public BaseCodec
{
public:
    explicit PackBitsCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(float* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
    int EncodeRow(const unsigned short* row, int count) override;
    int EncodeRow(const float* row, int count) override;

private:
    template <class T>
    int decodeWide(T* row, int count);
    template <class T, class Scratch>
    int encodeWide(const T* row, int count, std::vector<Scratch>& scratch);

    std::vector<unsigned short> wordRow_;
    std::vector<quint32> longRow_;
    std::vector<unsigned char> encoded_; // one row's output, written in one call
};

} // namespace Nurvo::Document::FileFormat::Codecs
