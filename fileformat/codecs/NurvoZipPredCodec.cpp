/*
 * Codes a full tile of 4096 samples as a zero byte plus the samples in one zlib stream, using the
 * inherited deflateBytes and inflateBytes, and leaves other counts to NurvoZipCodec. Both
 * directions assemble the tile in tile_, so the header byte never passes through the caller's row.
 * The count alone chooses the layout, so a reader must ask for the same count as was written;
 * otherwise the header byte would be taken for sample data.
 */
#include "fileformat/codecs/NurvoZipPredCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"

#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
constexpr int kTileSamples = 64 * 64;
} // namespace

template <class T>
int NurvoZipPredCodec::encodeTile(const T* row)
{
    constexpr std::size_t bytes = kTileSamples * sizeof(T);
    tile_.resize(1 + bytes);
    tile_[0] = 0;
    // The reversal goes into tile_ because the caller's samples are const.
    if (sizeof(T) > 1 && Detail::reversesWide(stream_->ByteOrder()))
        Detail::copyReversed(tile_.data() + 1, row, kTileSamples, sizeof(T));
    else
        std::memcpy(tile_.data() + 1, row, bytes);
    return deflateBytes(tile_.data(), int(tile_.size()));
}

template <class T>
int NurvoZipPredCodec::decodeTile(T* row)
{
    constexpr std::size_t bytes = kTileSamples * sizeof(T);
    tile_.resize(1 + bytes);
    const int delivered = inflateBytes(tile_.data(), int(tile_.size()));
    // One byte or less means that no sample data followed the header.
    if (delivered <= 1)
        return 0;
    // tile_ may still hold bytes of an earlier tile, so no more than what arrived is copied. With
    // unsigned short samples, 10 delivered bytes leave 9 after the header, which count as 4
    // samples.
    const std::size_t got = std::size_t(delivered - 1);
    std::memcpy(row, tile_.data() + 1, got);
    const int samples = int(got / sizeof(T));
    if (sizeof(T) > 1 && Detail::reversesWide(stream_->ByteOrder()))
        Detail::reverseEach(row, std::size_t(samples), sizeof(T));
    return samples;
}

int NurvoZipPredCodec::DecodeRow(unsigned char* row, int count)
{
    return count == kTileSamples ? decodeTile(row) : NurvoZipCodec::DecodeRow(row, count);
}

int NurvoZipPredCodec::DecodeRow(unsigned short* row, int count)
{
    return count == kTileSamples ? decodeTile(row) : NurvoZipCodec::DecodeRow(row, count);
}

int NurvoZipPredCodec::DecodeRow(float* row, int count)
{
    return count == kTileSamples ? decodeTile(row) : NurvoZipCodec::DecodeRow(row, count);
}

int NurvoZipPredCodec::DecodeRow(double* row, int count)
{
    return count == kTileSamples ? decodeTile(row) : NurvoZipCodec::DecodeRow(row, count);
}

int NurvoZipPredCodec::EncodeRow(const unsigned char* row, int count)
{
    return count == kTileSamples ? encodeTile(row) : NurvoZipCodec::EncodeRow(row, count);
}

int NurvoZipPredCodec::EncodeRow(const unsigned short* row, int count)
{
    return count == kTileSamples ? encodeTile(row) : NurvoZipCodec::EncodeRow(row, count);
}

int NurvoZipPredCodec::EncodeRow(const float* row, int count)
{
    return count == kTileSamples ? encodeTile(row) : NurvoZipCodec::EncodeRow(row, count);
}

int NurvoZipPredCodec::EncodeRow(const double* row, int count)
{
    return count == kTileSamples ? encodeTile(row) : NurvoZipCodec::EncodeRow(row, count);
}

} // namespace Nurvo::Document::FileFormat::Codecs
