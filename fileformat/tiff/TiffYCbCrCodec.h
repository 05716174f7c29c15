#pragma once

// Uncompressed (TiffYCbCrCodec) and LZW (TiffLZWYCbCrCodec) YCbCr strips, read as interleaved
// 8-bit RGB rows; YCbCrSubSampling gives the data units. Reading only.

#include "fileformat/tiff/TiffLZWCodec.h"

#include <memory>

namespace Nurvo::Document::FileFormat::Detail {
class YCbCrUnits;
}

namespace Nurvo::Document::FileFormat::Codecs {

class TiffYCbCrCodec : public TiffCodec
{
public:
    explicit TiffYCbCrCodec(TiffFileStruct* file);
    ~TiffYCbCrCodec() override;

    void Reset() override;
    using TiffCodec::DecodeRow;
    // Whole rows of rowBytes; a short count when the data ends or is damaged.
    int DecodeRow(unsigned char* out, int n) override;

private:
    std::unique_ptr<Detail::YCbCrUnits> units_;
};

class TiffLZWYCbCrCodec : public TiffLZWCodec
{
public:
    explicit TiffLZWYCbCrCodec(TiffFileStruct* file);
    ~TiffLZWYCbCrCodec() override;

    void Reset() override;
    using TiffLZWCodec::DecodeRow;
    int DecodeRow(unsigned char* out, int n) override;

private:
    std::unique_ptr<Detail::YCbCrUnits> units_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
