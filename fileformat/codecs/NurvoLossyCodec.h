#pragma once

#include "fileformat/codecs/NurvoZipCodec.h"

#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

// Tile codec 3 of the layered document: a fixed-quality transform coder. A 64 x 64 tile is taken
// on the 8-bit scale (every sample type keeps 8-bit precision), cut into sixteen 16 x 16 blocks,
// each transformed by an orthonormal 16-point DCT-II in both directions, divided by a fixed
// quantisation table that depends only on u + v, rounded to signed bytes and deflated as one
// zlib stream (NurvoZipCodec). The bytes of a tile are every block's diagonals 0 to 15 (136
// bytes, blocks in raster order), then every block's diagonals 16 to 30 (120 bytes); along a
// diagonal v falls and u rises.
//
// Exactly one tile per call: a count other than 4096 is refused (decoding returns 0 and reads
// nothing, encoding throws "Write error!" and writes nothing). Coefficients that do not fit a
// byte (samples outside the nominal range) saturate.
class NurvoLossyCodec : public NurvoZipCodec
{
public:
    static constexpr int TileSamples = 64 * 64;

    explicit NurvoLossyCodec(BaseReadWrite* stream);

    using NurvoZipCodec::DecodeRow;
    using NurvoZipCodec::EncodeRow;
    // 4096 for a complete tile; fewer when the coefficient data ends early.
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;
    int DecodeRow(float* row, int count) override;
    int DecodeRow(double* row, int count) override;
    int EncodeRow(const unsigned char* row, int count) override;
    int EncodeRow(const unsigned short* row, int count) override;
    int EncodeRow(const float* row, int count) override;
    int EncodeRow(const double* row, int count) override;

    // Workspace A from level-shifted samples to quantised coefficients (not yet rounded), each
    // block's coefficient (v, u) at the block's row v, column u.
    void EncodeDCT();
    // The inverse: dequantises the coefficients in workspace A and transforms them back.
    void DecodeDCT();

private:
    template <class T>
    int encodeTile(const T* row, int count);
    template <class T>
    int decodeTile(T* row, int count);

    std::vector<unsigned char> coefficients_;
    float a_[TileSamples]; // the tile, row-major; overwritten whole by every call before use
    float b_[TileSamples]; // the intermediate of the separable transform
};

} // namespace Nurvo::Document::FileFormat::Codecs
