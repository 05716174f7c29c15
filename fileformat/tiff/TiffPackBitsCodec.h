#pragma once

// TIFF PackBits (Compression 32773): the general PackBits coding, one row at a time so that no
// run crosses a row. Raw bytes are not fill-order mapped.

#include "fileformat/codecs/PackBitsCodec.h"
#include "fileformat/tiff/TiffCodec.h"

namespace Nurvo::Document::FileFormat::Codecs {

class TiffPackBitsCodec : public TiffCodec
{
public:
    explicit TiffPackBitsCodec(TiffFileStruct* file);

    using TiffCodec::DecodeRow;
    using TiffCodec::EncodeRow;
    int DecodeRow(unsigned char* out, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;

private:
    PackBitsCodec packBits_; // the run coding itself, bound to the same stream
};

} // namespace Nurvo::Document::FileFormat::Codecs
