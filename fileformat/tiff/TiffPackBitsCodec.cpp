/*
 * Hands each row to the general PackBits coder bound to the same stream; a row of zero or negative
 * length returns 0 without touching the stream.
 */
#include "fileformat/tiff/TiffPackBitsCodec.h"

#include "fileformat/tiff/TiffFileStruct.h"

namespace Nurvo::Document::FileFormat::Codecs {

TiffPackBitsCodec::TiffPackBitsCodec(TiffFileStruct* file)
    : TiffCodec(file)
    , packBits_(file)
{
}

int TiffPackBitsCodec::DecodeRow(unsigned char* out, int n)
{
    return n <= 0 ? 0 : packBits_.DecodeRow(out, n);
}

int TiffPackBitsCodec::EncodeRow(const unsigned char* row, int n)
{
    return n <= 0 ? 0 : packBits_.EncodeRow(row, n);
}

} // namespace Nurvo::Document::FileFormat::Codecs
