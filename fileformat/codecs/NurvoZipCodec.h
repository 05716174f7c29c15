#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

// Tile codec 1 of the layered document: every call is one complete zlib stream (header, Deflate
// data, Adler-32) with nothing around it, so a tile decodes alone after seeking to it. Wider
// samples are coded as their bytes in the stream's byte order. Decoding gives the bytes read
// beyond the zlib stream back, so the stream stands right after it.
class NurvoZipCodec : public BaseCodec
{
public:
    explicit NurvoZipCodec(BaseReadWrite* stream);
    ~NurvoZipCodec() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(float* row, int count) override;
    int DecodeRow(double* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
    int EncodeRow(const unsigned short* row, int count) override;
    int EncodeRow(const float* row, int count) override;
    int EncodeRow(const double* row, int count) override;

protected:
    // One zlib stream of `count` bytes at the default level; zlib's total output. zlib failures
    // throw its message, a failed write the stream's "Write error!".
    int deflateBytes(const unsigned char* bytes, int count);
    // Inflates one zlib stream into up to `count` bytes; the bytes delivered (fewer when the data
    // ends). A failing read throws "Read error!", damaged data zlib's message.
    int inflateBytes(unsigned char* bytes, int count);
    // The samples' bytes in the stream's order (a reversed copy in `scratch` when they must be
    // reversed), then deflateBytes.
    template <class T, class Scratch>
    int encodeWide(const T* row, int count, std::vector<Scratch>& scratch);
    // inflateBytes, then whole samples put into host order; delivered bytes / sample size.
    template <class T>
    int decodeWide(T* row, int count);

private:
    std::vector<unsigned char> chunk_;
    std::vector<quint16> words_;
    std::vector<quint32> longs_;
    std::vector<quint64> longLongs_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
