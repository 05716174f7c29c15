#include "fileformat/tiff/TiffZipCodec.h"

#include "fileformat/codecs/ZlibStream_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

namespace Nurvo::Document::FileFormat::Codecs {

using Detail::InflateStop;
using Detail::ZlibStream;

TiffZipCodec::TiffZipCodec(TiffFileStruct* file)
    : TiffCodec(file)
    , zlib_(std::make_unique<ZlibStream>())
{
}

TiffZipCodec::~TiffZipCodec() = default;

void TiffZipCodec::Reset()
{
    // A fresh stream record: the old one frees zlib's state without finishing anything.
    zlib_ = std::make_unique<ZlibStream>();
    zlib_->limitInput(ChunkBytesLeft());
}

int TiffZipCodec::FlushData()
{
    return zlib_->end(stream_, true);
}

int TiffZipCodec::DecodeRow(unsigned char* out, int n)
{
    if (n <= 0 || zlib_->state() == ZlibStream::InflateEnded)
        return 0;
    switch (zlib_->inflateRow(stream_, false, out, n)) {
    case InflateStop::RowFull:
        return n;
    case InflateStop::StreamEnd:
        zlib_->pushBackInput(stream_);
        zlib_->setState(ZlibStream::InflateEnded);
        return zlib_->produced(n);
    case InflateStop::Fatal:
        throw Detail::zlibError(zlib_->z());
    case InflateStop::Starved:
    case InflateStop::NoInput:
        // The strip's bytes ended before its rows: the rest stays empty. Data cut by the end
        // of the file, with no byte count to tell, is a short row.
        if (ChunkBytesLeft() == 0) {
            const int made = zlib_->produced(n);
            FillMissing(out + made, n - made);
            return n;
        }
        break;
    }
    return 0;
}

int TiffZipCodec::EncodeRow(const unsigned char* row, int n)
{
    return zlib_->deflateRow(stream_, Z_DEFAULT_COMPRESSION, row, n, true, true);
}

} // namespace Nurvo::Document::FileFormat::Codecs
