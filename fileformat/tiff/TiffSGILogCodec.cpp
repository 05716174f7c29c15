#include "fileformat/tiff/TiffSGILogCodec.h"

#include "fileformat/stream/BaseReadWrite.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

// Byte planes, most significant first: per plane, control c >= 128 repeats the next byte
// c - 126 times, c < 128 copies c bytes; nothing beyond the row's last word is taken.
void readPlanes(BaseReadWrite* stream, quint32* words, int count, int planes)
{
    std::fill(words, words + count, 0u);
    for (int plane = 0; plane < planes; ++plane) {
        int i = 0;
        while (i < count) {
            const int c = stream->GetChar();
            if (c >= 128) {
                const quint32 b = stream->GetChar();
                for (int k = c - 126; k > 0 && i < count; --k, ++i)
                    words[i] = (words[i] << 8) | b;
            } else {
                for (int k = c; k > 0 && i < count; --k, ++i)
                    words[i] = (words[i] << 8) | stream->GetChar();
            }
        }
    }
}

float logLuminance(unsigned le, double bitsPerStop, double lowestStop)
{
    return le == 0 ? 0.f : float(std::exp((le + 0.5) * M_LN2 / bitsPerStop - lowestStop * M_LN2));
}

// sqrt(v) scaled to 16 bits: a gamma of 2.
unsigned short gamma2(float v)
{
    if (!(v > 0.f))
        return 0;
    const double scaled = std::sqrt(double(v)) * 65535.0;
    return scaled >= 65535.0 ? 65535 : static_cast<unsigned short>(scaled < 1.0 ? 0 : scaled);
}

void uvYtoRGB(float u, float v, float Y, RGBstruct<unsigned short>& rgb)
{
    const float s = 1.f / (6.f * u - 16.f * v + 12.f);
    const float x = 9.f * u * s;
    const float y = 4.f * v * s;
    const float X = x / y * Y;
    const float Z = (1.f - x - y) / y * Y;
    rgb.r = gamma2(2.69f * X - 1.276f * Y - 0.414f * Z);
    rgb.g = gamma2(-1.022f * X + 1.978f * Y + 0.044f * Z);
    rgb.b = gamma2(0.061f * X - 0.224f * Y + 1.163f * Z);
}

// Delivers whole rows of `rowSamples` while they fit into n; a read error ends it.
template <class ReadRow>
int wholeRows(unsigned short* out, int n, int rowSamples, ReadRow readRow)
{
    if (rowSamples <= 0 || n <= 0)
        return 0;
    int done = 0;
    try {
        while (n - done >= rowSamples) {
            readRow(out + done);
            done += rowSamples;
        }
    } catch (const FileFormatError&) {
    }
    return done;
}

} // namespace

void TiffSGILogCodec::ReadRow(unsigned short* out, int count)
{
    const int n = int(width);
    words_.resize(std::size_t(n));
    readPlanes(stream_, words_.data(), n, 2);
    // Each pixel's value goes to all of its samples, so a row of several samples per pixel is
    // filled and never overrun.
    const int perPixel = std::max(1, int(samplesPerPixel));
    for (int i = 0; i < count; ++i) {
        const quint32 word = words_[std::size_t(std::min(i / perPixel, n - 1))];
        float Y = logLuminance(word & 0x7FFF, 256.0, 64.0);
        if (word & 0x8000)
            Y = -Y;
        out[i] = gamma2(Y);
    }
}

int TiffSGILogCodec::DecodeRow(unsigned short* out, int n)
{
    if (width == 0)
        return 0;
    const int rowSamples = int(std::max(1u, unsigned(samplesPerPixel)) * width);
    return wholeRows(out, n, rowSamples, [&](unsigned short* row) { ReadRow(row, rowSamples); });
}

void TiffSGILog32Codec::Reset()
{
    pixels.resize(width);
}

void TiffSGILog32Codec::Luv32toRGB(unsigned luv, RGBstruct<unsigned short>& rgb)
{
    float Y = logLuminance((luv >> 16) & 0x7FFF, 256.0, 64.0);
    if (luv & 0x80000000u)
        Y = -Y;
    if (!(Y > 0.f)) {
        rgb = {0, 0, 0};
        return;
    }
    const float u = (float((luv >> 8) & 0xFF) + 0.5f) / 410.f;
    const float v = (float(luv & 0xFF) + 0.5f) / 410.f;
    uvYtoRGB(u, v, Y, rgb);
}

void TiffSGILog32Codec::ReadRow(unsigned short* out, int count)
{
    pixels.resize(width);
    readPlanes(stream_, pixels.data(), int(width), 4);
    // Never more pixels than the row decoded, whatever the samples per pixel.
    const int n = std::min(count / 3, int(width));
    for (int i = 0; i < n; ++i) {
        RGBstruct<unsigned short> rgb;
        Luv32toRGB(pixels[std::size_t(i)], rgb);
        out[3 * i] = rgb.r;
        out[3 * i + 1] = rgb.g;
        out[3 * i + 2] = rgb.b;
    }
}

int TiffSGILog32Codec::DecodeRow(unsigned short* out, int n)
{
    if (width == 0)
        return 0;
    const int rowSamples = int(std::max(1u, unsigned(samplesPerPixel)) * width);
    return wholeRows(out, n, rowSamples, [&](unsigned short* row) { ReadRow(row, rowSamples); });
}

} // namespace Nurvo::Document::FileFormat::Codecs
