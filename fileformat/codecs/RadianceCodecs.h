#pragma once

#include "fileformat/codecs/BaseCodec.h"

namespace Nurvo::Document::FileFormat::Codecs {

// The adaptive run-length scan lines of Radiance RGBE pictures. One call moves one scan line of
// `count` bytes (count / 4 pixels of R, G, B, E): the marker word 0x0202 and the width word,
// then each of the four components as packets (code 1..128: that many literal bytes; 129..255:
// one byte repeated code - 128 times).
//
// Decoding never throws: damaged or short data (a code 0, a packet crossing the end of its
// component, the end of the device) gives a count below `count`. Encoding returns the packet
// bytes written after the four header bytes, 0 when the stream failed.
class NewRleCodec : public BaseCodec
{
public:
    using BaseCodec::BaseCodec;
    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;

    int DecodeRow(unsigned char* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
};

// The codec of pixel data that is neither flat nor adaptive: read and written as plain 4-byte
// pixels (the older repeat-pixel encoding is not expanded).
class OldRleCodec : public BaseCodec
{
public:
    using BaseCodec::BaseCodec;
};

} // namespace Nurvo::Document::FileFormat::Codecs
