#pragma once

#include "fileformat/bmp/RleRow_p.h"
#include "fileformat/codecs/BaseCodec.h"

namespace Nurvo::Document::FileFormat::Codecs {

// The BMP 8-bit run-length codec. Rows are the file's row stride long; a delta's skip counts
// rows of that length and its zeros run on into the following rows. Decoding never throws:
// the end of the data or an end-of-bitmap escape ends the row early.
class RLE8 : public BaseCodec
{
public:
    explicit RLE8(BaseReadWrite* stream) : BaseCodec(stream) {}

    int DecodeRow(unsigned char* row, int n) override;
    // The row as runs and absolute runs, then an end of line; returns the bytes written.
    int EncodeRow(const unsigned char* row, int n) override;

private:
    RleDetail::RleState state_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
