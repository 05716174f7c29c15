#include "fileformat/raw/dng/DngLossyJpegCodec.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/jpeg/JpegFileStruct.h"

namespace Nurvo::Document::FileFormat::Codecs {

LossyJpegCodec::LossyJpegCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

LossyJpegCodec::~LossyJpegCodec() = default;

void LossyJpegCodec::Reset()
{
    // The old decoder goes first: it shares the stream with the new one.
    decoder_.reset();
    linesRead_ = 0;
    auto decoder = std::make_unique<JpegFileStruct>(stream_, unsigned(stream_->Position()));
    // A tile's frame needs a few lines of buffer; a progressive frame claiming a huge size
    // would make libjpeg hold all of it, so its whole-image buffers are capped.
    decoder->decompressor->mem->max_memory_to_use = 64L << 20;
    decoder->ReadHeader(true, false);
    decoder->StartDecompress();
    decoder_ = std::move(decoder);
}

int LossyJpegCodec::lineBytes() const
{
    if (!decoder_)
        return 0;
    const jpeg_decompress_struct* d = decoder_->decompressor.get();
    return int(d->output_width) * d->output_components;
}

int LossyJpegCodec::frameHeight() const
{
    return decoder_ ? int(decoder_->decompressor->output_height) : 0;
}

bool LossyJpegCodec::readLine(unsigned char* row)
{
    if (!decoder_ || linesRead_ >= decoder_->decompressor->output_height)
        return false;
    unsigned char* rows[] = {row};
    decoder_->ReadScanlines(rows, 1);
    ++linesRead_;
    return true;
}

void LossyJpegCodec::finish()
{
    if (decoder_)
        decoder_->FinishDecompress();
}

int TileLossyJpegCodec::DecodeRow(unsigned char* buffer, int length)
{
    int done = 0;
    try {
        const qint64 line = lineBytes();
        if (length > 0) {
            if (line <= 0 || length % line != 0 || line * frameHeight() > length)
                return 0;
            while (done < length && readLine(buffer + done))
                done += int(line);
        }
        finish();
    } catch (const FileFormatError&) {
    }
    return done;
}

int StripLossyJpegCodec::DecodeRow(unsigned char* buffer, int length)
{
    try {
        if (length <= 0 || lineBytes() != length || !readLine(buffer))
            return 0;
    } catch (const FileFormatError&) {
        return 0;
    }
    return length;
}

} // namespace Nurvo::Document::FileFormat::Codecs
