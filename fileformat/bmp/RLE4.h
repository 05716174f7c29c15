#pragma once

#include "fileformat/bmp/RleRow_p.h"
#include "fileformat/codecs/BaseCodec.h"

namespace Nurvo::Document::FileFormat::Codecs {

// The BMP 4-bit run-length decoder: the RLE8 scheme over the 2n nibbles of a row of n bytes
// (nibble q is the high half of byte q/2 for even q). Never throws.
class RLE4 : public BaseCodec
{
public:
    explicit RLE4(BaseReadWrite* stream) : BaseCodec(stream) {}

    // Whole bytes produced: n, or fewer when the row ends early.
    int DecodeRow(unsigned char* row, int n) override;

private:
    RleDetail::RleState state_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
