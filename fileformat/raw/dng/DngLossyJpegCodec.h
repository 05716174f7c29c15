#pragma once

#include "fileformat/codecs/BaseCodec.h"

#include <memory>

namespace Nurvo::Document::FileFormat {
class JpegFileStruct;
}

// Lossy JPEG as DNG stores it for compression 34892: every tile or strip a complete baseline
// JPEG stream at the stream's position when Reset is called. Samples come out 8 bits each,
// components interleaved, as libjpeg delivers them. A frame whose scan lines do not fit the
// request is refused before a line is decoded, so a hostile frame never writes past the
// caller's buffer.
namespace Nurvo::Document::FileFormat::Codecs {

class LossyJpegCodec : public BaseCodec
{
public:
    explicit LossyJpegCodec(BaseReadWrite* stream);
    ~LossyJpegCodec() override;

    // Opens the JPEG stream at the stream's position; a broken header throws the decoder's
    // message.
    void Reset() override;

protected:
    // The bytes of one decoded scan line; 0 without a decoder.
    int lineBytes() const;
    int frameHeight() const;
    // Decodes the next scan line into `row`; false once the frame's lines are used up.
    bool readLine(unsigned char* row);
    void finish();

    std::unique_ptr<JpegFileStruct> decoder_;

private:
    unsigned linesRead_ = 0;
};

// A whole tile per request: scan lines one after another until the request is full. The
// bytes delivered; fewer when the decoder fails part-way, 0 when the frame is larger than the
// tile or its lines do not divide the tile.
class TileLossyJpegCodec : public LossyJpegCodec
{
public:
    using LossyJpegCodec::LossyJpegCodec;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned char* buffer, int length) override;
};

// One scan line per request; 0 when the line is not as long as the request, past the frame's
// last line, or when the decoder fails.
class StripLossyJpegCodec : public LossyJpegCodec
{
public:
    using LossyJpegCodec::LossyJpegCodec;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned char* buffer, int length) override;
};

} // namespace Nurvo::Document::FileFormat::Codecs
