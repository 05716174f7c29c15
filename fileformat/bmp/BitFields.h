#pragma once

#include "fileformat/codecs/BaseCodec.h"

namespace Nurvo::Document::FileFormat::Codecs {

// BMP bit-field pixels: each 32-bit value is cut by the red, green, blue and alpha masks into
// the bytes blue, green, red, alpha (4 per pixel). A field narrower than 8 bits is repeated
// below itself to fill the byte; a wider one keeps its top 8 bits; a zero alpha mask gives 255.
// Reading past the end of the data throws the stream's "Read error!".
class BitFields32 : public BaseCodec
{
public:
    // Reads the four masks (red, green, blue, alpha) from the stream where it stands.
    explicit BitFields32(BaseReadWrite* stream);
    BitFields32(BaseReadWrite* stream, quint32 red, quint32 green, quint32 blue, quint32 alpha);

    // n / 4 pixels into n bytes; returns n.
    int DecodeRow(unsigned char* row, int n) override;

    // The highest bit of the mask goes to bit 7: right by a positive shift, left by a negative.
    static int MaskShift(quint32 mask);

protected:
    // Pixel value P into out[0..3] (blue, green, red, alpha).
    void Store(quint32 value, unsigned char* out) const;
    void ComputeShifts();

    quint32 redMask = 0;
    quint32 greenMask = 0;
    quint32 blueMask = 0;
    quint32 alphaMask = 0;
    int redShift = 0;
    int greenShift = 0;
    int blueShift = 0;
    int alphaShift = 0;
};

// The same over 16-bit pixels (one value of two bytes per pixel).
class BitFields16 : public BitFields32
{
public:
    explicit BitFields16(BaseReadWrite* stream) : BitFields32(stream) {}
    BitFields16(BaseReadWrite* stream, unsigned short red, unsigned short green, unsigned short blue,
                unsigned short alpha)
        : BitFields32(stream, red, green, blue, alpha)
    {
    }

    // n / 4 pixels from n / 2 bytes of data; returns n.
    int DecodeRow(unsigned char* row, int n) override;
};

} // namespace Nurvo::Document::FileFormat::Codecs
