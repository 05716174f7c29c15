#pragma once

// ThunderScan (Compression 32809): 4-bit grey rows coded as runs, 2- and 3-bit deltas and raw
// pixels, two pixels per byte with the first in the high nibble. Reading only.

#include "fileformat/tiff/TiffCodec.h"

namespace Nurvo::Document::FileFormat::Codecs {

class TiffThunderScanCodec : public TiffCodec
{
public:
    explicit TiffThunderScanCodec(TiffFileStruct* file) : TiffCodec(file) {}

    using TiffCodec::DecodeRow;
    // Whole rows of rowBytes; the bytes of the rows completed when the data ends.
    int DecodeRow(unsigned char* out, int n) override;
    void ReadRow(unsigned char* row, int pixels);
};

} // namespace Nurvo::Document::FileFormat::Codecs
