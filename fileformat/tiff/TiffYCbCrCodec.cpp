/*
 * Puts a YCbCrUnits object between the caller and a base strip decoder, plain or LZW, so that raw
 * data units come out as RGB rows. DecodeRow passes it a callback that names the base class's
 * DecodeRow explicitly; an unqualified virtual call would come back to the override.
 */
#include "fileformat/tiff/TiffYCbCrCodec.h"

#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffYCbCr_p.h"

namespace Nurvo::Document::FileFormat::Codecs {

TiffYCbCrCodec::TiffYCbCrCodec(TiffFileStruct* file)
    : TiffCodec(file)
    , units_(std::make_unique<Detail::YCbCrUnits>(*file, width, samplesPerPixel, bitsPerSample, rowBytes))
{
}

TiffYCbCrCodec::~TiffYCbCrCodec() = default;

void TiffYCbCrCodec::Reset()
{
    units_->Reset();
    // Read after the units' Reset, which derives both from the bit depth: 8 bits give 255 and
    // 128.5.
    sampleMax = units_->SampleMax();
    sampleOffset = units_->SampleOffset();
}

int TiffYCbCrCodec::DecodeRow(unsigned char* out, int n)
{
    return units_->DecodeRow(out, n, [this](unsigned char* raw, int count) {
        // The exception ends YCbCrUnits::DecodeRow, which then returns the bytes of the rows it
        // had already delivered.
        if (TiffCodec::DecodeRow(raw, count) != count)
            throw FileFormatError::ReadError();
    });
}

TiffLZWYCbCrCodec::TiffLZWYCbCrCodec(TiffFileStruct* file)
    : TiffLZWCodec(file)
    , units_(std::make_unique<Detail::YCbCrUnits>(*file, width, samplesPerPixel, bitsPerSample, rowBytes))
{
}

TiffLZWYCbCrCodec::~TiffLZWYCbCrCodec() = default;

void TiffLZWYCbCrCodec::Reset()
{
    TiffLZWCodec::Reset();
    units_->Reset();
    sampleMax = units_->SampleMax();
    sampleOffset = units_->SampleOffset();
}

int TiffLZWYCbCrCodec::DecodeRow(unsigned char* out, int n)
{
    return units_->DecodeRow(out, n, [this](unsigned char* raw, int count) { TiffLZWCodec::DecodeRow(raw, count); });
}

} // namespace Nurvo::Document::FileFormat::Codecs
