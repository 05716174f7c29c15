#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat::Detail {
class ZlibStream;
}

namespace Nurvo::Document::FileFormat::Codecs {

// One zlib stream per channel of a layered Photoshop document (compression 2), with 8-bit,
// 16-bit and float rows; the channel's structure calls FlushData after its last row. Once a row
// reaches the end of the deflate data, the bytes read beyond it are pushed back, so the stream
// stands on the first byte after the channel's data; FlushData before that point pushes back
// every byte zlib has not taken in.
//
// 16-bit rows carry each sample in the stream's byte order. Float rows are read as four byte
// planes (most significant byte first whatever the byte order) but written as whole samples in
// the stream's byte order.
class ZipCodec : public BaseCodec
{
public:
    explicit ZipCodec(BaseReadWrite* stream);
    // Finishes a deflate stream; a failure to write its end is left on the bound stream
    // (BaseReadWrite::SetDeferredError), since it cannot leave the destructor.
    ~ZipCodec() override;

    int FlushData() override;
    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(float* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
    int EncodeRow(const unsigned short* row, int count) override;
    int EncodeRow(const float* row, int count) override;

protected:
    // Scratch rows, grown to the row length and kept for the next row.
    std::vector<unsigned char> byteRow_;
    std::vector<unsigned short> wordRow_;
    std::vector<quint32> longRow_;

private:
    std::unique_ptr<Detail::ZlibStream> zlib_; // the zlib stream, its buffer and its state
};

// ZipCodec with horizontal differencing (compression 3): bytes and 16-bit samples are replaced by
// their difference from the previous sample; float rows are split into four byte planes (bits 31
// to 24 of every sample first) and differenced as one byte sequence. The stream's byte order
// plays no part in float rows.
class ZipPredCodec : public ZipCodec
{
public:
    explicit ZipPredCodec(BaseReadWrite* stream) : ZipCodec(stream) {}

    using ZipCodec::DecodeRow;
    using ZipCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(float* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
    int EncodeRow(const unsigned short* row, int count) override;
    int EncodeRow(const float* row, int count) override;
};

} // namespace Nurvo::Document::FileFormat::Codecs
