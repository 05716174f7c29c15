#pragma once

// The base of every TIFF row codec, and itself the codec of uncompressed strips and tiles. It
// takes the sample layout from the current directory of the TiffFileStruct it is built from
// (which is also the stream it reads and writes, and which outlives it), applies the FillOrder
// bit reversal to raw bytes and puts wide samples into the stream's byte order. Predictors are
// not undone here: a codec returns the bytes after decompression.

#include "fileformat/codecs/BaseCodec.h"

#include <vector>

namespace Nurvo::Document::FileFormat {
class TiffFileStruct;
}

namespace Nurvo::Document::FileFormat::Codecs {

class TiffCodec : public BaseCodec
{
public:
    explicit TiffCodec(TiffFileStruct* file);

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int DecodeRow(unsigned char* out, int n) override;
    int DecodeRow(unsigned short* out, int n) override;
    int DecodeRow(uint24* out, int n) override;
    int DecodeRow(quint32* out, int n) override;
    int DecodeRow(quint64* out, int n) override;
    int DecodeRow(float* out, int n) override;
    int DecodeRow(double* out, int n) override;

    int EncodeRow(const unsigned char* row, int n) override;
    int EncodeRow(const unsigned short* row, int n) override;
    int EncodeRow(const quint32* row, int n) override;
    int EncodeRow(const quint64* row, int n) override;
    int EncodeRow(const float* row, int n) override;
    int EncodeRow(const double* row, int n) override;

    // Called before the rows of each strip (tile) are written.
    virtual void PreEncodeStrip(unsigned rows);
    virtual void PreEncodeTile(unsigned width, unsigned length);

protected:
    TiffFileStruct* File() const { return file_; }
    // The bytes of the strip or tile just opened (TiffFileStruct::chunkIndex is its index plus
    // one) from the stream's position to the end of its byte count; the largest value when the
    // count is not known. Codecs that read ahead stop there instead of reading the next chunk.
    quint64 ChunkBytesLeft() const;
    // Zeros for the `n` bytes of a row that the chunk's data did not reach; the file counts as
    // read in part (TiffFileStruct::chunksComplete).
    void FillMissing(unsigned char* out, int n) const;
    // Maps raw compressed bytes through the fill-order table.
    void applyFillOrder(unsigned char* bytes, int n) const;

    const unsigned char* fillOrderTable;
    std::vector<unsigned short> swap16;
    std::vector<quint32> swap32;
    std::vector<quint64> swap64;
    int sampleMax = 0;
    float sampleOffset = 0.f;
    unsigned int rows;
    unsigned char samplesPerPixel;
    unsigned char bitsPerSample;
    unsigned int width;
    unsigned int rowBytes;
    bool reversedFillOrder;

private:
    template <class T>
    int decodeWide(T* out, int n);
    template <class T, class Word>
    int encodeWide(const T* row, int n, std::vector<Word>& scratch);

    TiffFileStruct* file_;
};

} // namespace Nurvo::Document::FileFormat::Codecs
