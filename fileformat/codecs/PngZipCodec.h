#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <memory>

namespace Nurvo::Document::FileFormat::Detail {
class ZlibStream;
}

namespace Nurvo::Document::FileFormat::Codecs {

// One zlib stream (or raw Deflate data) carrying rows of bytes: PNG image data, inflated and
// deflated; the PNG structure filters the rows itself. The stream ends when the data ends while
// decoding, and with FlushData (or the codec's destruction) while encoding; the next row then
// starts a new one. Compressed output reaches the stream in writes of 4096 bytes whenever the
// buffer fills, plus one write of the remainder per row.
class PngZipCodec : public BaseCodec
{
public:
    // `raw`: decode Deflate data without zlib header and check value (files with a "CgBI"
    // chunk). `level`: the deflate level when encoding, -1 for zlib's default.
    PngZipCodec(BaseReadWrite* stream, bool raw, int level);
    // Finishes a deflate stream; a failure to write its end is left on the bound stream
    // (BaseReadWrite::SetDeferredError), since it cannot leave the destructor.
    ~PngZipCodec() override;

    int FlushData() override;
    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    // The row's bytes; 0 when the compressed data ends before the row is complete.
    int DecodeRow(unsigned char* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;

private:
    int level_;
    std::unique_ptr<Detail::ZlibStream> zlib_; // the zlib stream, its buffer and its state
    bool raw_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
