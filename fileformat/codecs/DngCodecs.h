#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat::Detail {
class ZlibStream;
}

// The row codecs of DNG data other than JPEG: uncompressed 8-, 10- and 14-bit samples, PackBits
// and Deflate with the DNG predictors. The reader seeks to each strip or tile and calls Reset
// before its first row. The packed and PackBits codecs end a request at the end of the data and
// return the samples stored before it; the Deflate codec passes its errors on.
namespace Nurvo::Document::FileFormat::Codecs {

// One byte per sample; 16-bit rows get the bytes widened.
class Dng8Bit : public BaseCodec
{
public:
    explicit Dng8Bit(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
};

// Samples of `Bits` bits packed most significant bit first without padding. Bits left over at
// the end of a row belong to the next one; only Reset drops them.
template <int Bits>
class DngPackedBits : public BaseCodec
{
public:
    explicit DngPackedBits(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    void Reset() override;
    int DecodeRow(unsigned short* row, int count) override;

private:
    quint32 bitBuffer_ = 0;
    quint32 bitCount_ = 0;
};

using Dng10Bit = DngPackedBits<10>;
using Dng14Bit = DngPackedBits<14>;
extern template class DngPackedBits<10>;
extern template class DngPackedBits<14>;

// PackBits (compression 32773); 16-bit samples are stored in the file's byte order.
class DNGPackBitsCodec : public BaseCodec
{
public:
    explicit DNGPackBitsCodec(BaseReadWrite* stream) : BaseCodec(stream) {}
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
};

// Deflate (compression 8) with the predictor of the directory: 1 none; 2 and 3 one running sum,
// 34892 and 34894 two, 34893 and 34895 four, restarted every `rowBytes` bytes from a request's
// start, so a request must begin at a row start. Integer samples wider than a byte under 2,
// 34892 and 34893 are summed as whole samples, as those predictors are defined; the floating-point
// forms read each row as byte planes, most significant plane first. A request after the end of
// the Deflate data, or one that finds no data, gives 0; damaged data throws zlib's message.
class DNGZipCodec : public BaseCodec
{
public:
    // The predictors difference over whole pixels: samplesPerPixel samples (or bytes) at a time.
    DNGZipCodec(BaseReadWrite* stream, quint32 predictor, quint32 rowBytes, quint32 samplesPerPixel = 1);
    ~DNGZipCodec() override;

    void Reset() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(uint24* row, int count) override;
    int DecodeRow(quint32* row, int count) override;
    int DecodeRow(float16* row, int count) override;
    int DecodeRow(float24* row, int count) override;
    int DecodeRow(float* row, int count) override;

    // Inflates up to n bytes; the bytes delivered.
    int Decode(unsigned char* dst, int n);

private:
    template <class T>
    int decodeInteger(T* row, int count);
    template <class T>
    int decodeFloat(T* row, int count);

    std::unique_ptr<Detail::ZlibStream> zlib_;
    std::vector<unsigned char> work_;
    quint32 predictor_;
    quint32 rowBytes_;
    quint32 samplesPerPixel_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
