#pragma once

#include "fileformat/codecs/NurvoZipCodec.h"

#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

// Tile codec 2 of the layered document (its default when writing): a whole tile (4096 samples)
// goes out as one zlib stream of a header byte 0 followed by the samples in the stream's byte
// order; a reader skips the header byte whatever its value. No predictor is applied on either
// side. Any other count (embedded profiles, texts) is coded exactly as NurvoZipCodec codes it.
class NurvoZipPredCodec : public NurvoZipCodec
{
public:
    explicit NurvoZipPredCodec(BaseReadWrite* stream) : NurvoZipCodec(stream) {}

    using NurvoZipCodec::DecodeRow;
    using NurvoZipCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(float* row, int count) override;
    int DecodeRow(double* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
    int EncodeRow(const unsigned short* row, int count) override;
    int EncodeRow(const float* row, int count) override;
    int EncodeRow(const double* row, int count) override;

private:
    template <class T>
    int decodeTile(T* row);
    template <class T>
    int encodeTile(const T* row);

    std::vector<unsigned char> tile_; // header byte + one tile
};

} // namespace Nurvo::Document::FileFormat::Codecs
