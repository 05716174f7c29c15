#pragma once

// SGI LogL (Compression 34676, Photometric 32844) and LogLuv (Compression 34676, 32-bit
// pixels): byte-plane run-length coded log luminance (and u'v' chromaticity), delivered as
// 16-bit samples holding the square root of the linear value (a gamma of 2), grey or RGB.
// Reading only, through the 16-bit rows; bytes of the file order play no part.

#include "fileformat/tiff/TiffCodec.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

class TiffSGILogCodec : public TiffCodec
{
public:
    explicit TiffSGILogCodec(TiffFileStruct* file) : TiffCodec(file) {}

    using TiffCodec::DecodeRow;
    // Whole rows of samplesPerPixel x width samples; the samples of the complete rows when the
    // data ends.
    int DecodeRow(unsigned short* out, int n) override;
    void ReadRow(unsigned short* out, int count);

private:
    std::vector<quint32> words_;
};

class TiffSGILog32Codec : public TiffCodec
{
public:
    explicit TiffSGILog32Codec(TiffFileStruct* file) : TiffCodec(file) {}

    void Reset() override;
    using TiffCodec::DecodeRow;
    int DecodeRow(unsigned short* out, int n) override;
    void ReadRow(unsigned short* out, int count);
    static void Luv32toRGB(unsigned luv, RGBstruct<unsigned short>& rgb);

private:
    std::vector<quint32> pixels;
};

} // namespace Nurvo::Document::FileFormat::Codecs
