#pragma once

// TIFF Deflate (Compression 8 and 32946): each strip or tile is one zlib stream with its header.
// Once the data of a strip ends, the bytes read beyond it are given back, so the stream stands
// exactly after the strip's compressed data; later rows of that strip read as nothing.

#include "fileformat/tiff/TiffCodec.h"

#include <memory>

namespace Nurvo::Document::FileFormat::Detail {
class ZlibStream;
}

namespace Nurvo::Document::FileFormat::Codecs {

class TiffZipCodec : public TiffCodec
{
public:
    explicit TiffZipCodec(TiffFileStruct* file);
    // An open zlib stream is ended without writing anything.
    ~TiffZipCodec() override;

    // Ends an open zlib stream without writing anything; the next row starts a new one.
    void Reset() override;
    // Finishes a compressed strip (bytes written) or gives unread input back (0).
    int FlushData() override;
    using TiffCodec::DecodeRow;
    using TiffCodec::EncodeRow;
    // Bytes produced; 0 once the strip's data has ended, or when it is cut short.
    int DecodeRow(unsigned char* out, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;

private:
    std::unique_ptr<Detail::ZlibStream> zlib_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
