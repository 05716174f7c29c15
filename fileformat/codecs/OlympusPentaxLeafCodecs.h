#pragma once

#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/HuffmanBits_p.h"
#include "fileformat/codecs/PlainBits_p.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {
class HuffmanNode;
}

namespace Nurvo::Document::FileFormat::Codecs {

// Compressed ORF data, one image row of `width` samples per request: adaptive-length differences
// per column parity, predicted from the row two up and two columns to the left. Longer requests
// are cut at the width. A stream error returns the samples stored and keeps the row history.
class OlympusHuffmanCodec : public BaseCodec
{
public:
    OlympusHuffmanCodec(BaseReadWrite* stream, unsigned width);
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    Detail::PlainBits bits_;
    unsigned width_;
    std::vector<unsigned short> rows_[2]; // rows_[0] holds the row two up from the next one
};

// Compressed PEF data (Compression 65535): Huffman-coded differences with the file's table, one
// image row per request, predicted as the Nikon ones. A table that builds no tree gives nothing.
class PentaxHuffmanCodec : public BaseCodec
{
public:
    PentaxHuffmanCodec(BaseReadWrite* stream, std::vector<unsigned char>& counts, std::vector<unsigned char>& symbols);
    ~PentaxHuffmanCodec() override;
    void Reset() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    Detail::PlainBits bits_;
    quint32 rows_ = 0;
    Detail::ParityPredictors predictors_;
    std::shared_ptr<HuffmanNode> tree_;
};

// The lossless JPEG of compressed Leaf MOS data, one JPEG row per request, with the header read
// at construction. A header without a frame, with units of more than six samples or with tables
// missing for its positions decodes nothing: every request returns 0.
class LeafJpegCodec : public BaseCodec
{
public:
    explicit LeafJpegCodec(BaseReadWrite* stream);
    ~LeafJpegCodec() override;
    using BaseCodec::DecodeRow;
    int DecodeRow(unsigned short* row, int count) override;

private:
    void ReadJpegHeader();
    void ReadJpegRow();
    unsigned GetBits(unsigned n);

    Detail::HuffmanBits bits_;
    quint16 height_ = 0;
    quint16 width_ = 0;
    quint16 restartInterval_ = 1;
    unsigned char precision_ = 0; // P − Al
    unsigned char samples_ = 0;   // per unit: components plus extra luma
    unsigned char extraLuma_ = 0;
    unsigned char predictor_ = 0;
    bool usable_ = false;
    std::vector<std::shared_ptr<HuffmanNode>> trees_;
    std::vector<unsigned short> rowBuffer_;
    qint32 rowStart_[6] = {};
    quint32 rows_ = 0;
};

} // namespace Nurvo::Document::FileFormat::Codecs
