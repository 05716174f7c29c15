#pragma once

#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/HuffmanLookup_p.h"

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {
class HuffmanNode;
}

// Lossless JPEG (ITU-T T.81, Huffman coded) as DNG stores it for compression 7: markers, DC
// tables 0 to 3, predictors 0 to 7, point transform, restart intervals of whole rows, and the two
// reduced YCbCr layouts (luma sampled 2x1 or 2x2 against two chroma components). Reset parses the
// header at the stream's position; format errors there throw "Read error!". Decoding errors end a
// request with the samples stored before them.
namespace Nurvo::Document::FileFormat::Codecs {

struct JpegComponentInfo
{
    unsigned short id = 0;
    unsigned short index = 0;
    unsigned short h = 0;
    unsigned short v = 0;
    unsigned short table = 0;
};

class DngJpegCodec : public BaseCodec
{
public:
    // `versionFlag`: a 1.0 file, whose difference category 16 carries 16 bits of its own.
    DngJpegCodec(BaseReadWrite* stream, bool versionFlag);
    ~DngJpegCodec() override;

    void Reset() override;

protected:
    void ReadJpegHeader();
    void GetSof(int length);
    void GetDht(int length);
    void GetSos(int length);
    void GetDri(int length);
    void DecoderStructInit();
    // The decoded row: X × Ns samples, components interleaved by column.
    const unsigned short* ReadJpegRow(int row);
    void DecodeFirstRow();
    void ProcessRestart();
    void DecodeCanon_sRaw2x1();
    void DecodeCanon_sRaw2x2();
    unsigned GetBits(unsigned n);

    int width() const { return x_; }
    int height() const { return y_; }
    int frameComponents() const { return nf_; }
    // Whether the last Reset left a frame and scan that rows can be decoded from.
    bool ready() const { return ready_; }

private:
    // The entropy-coded data are read ahead from the stream in pieces and taken from there; the
    // bits come out exactly as a reader taking one byte at a time would take them, and a row
    // that needed bytes beyond the end of the data fails as a whole (Read error!).
    bool readAhead();
    unsigned char nextPhysical();
    bool nextLogical(unsigned& byte);
    void refill();
    void clearBits();
    void checkRowEnd() const;
    void rewindUnusedBytes();
    int decodeDifference(int table);
    int tableOf(int scanComponent) const;
    int frameTable(int component) const;

    bool version_;
    // Bits waiting: the low bits_ of acc_, most significant first; the lowest pads_ of them are
    // zeros put in beyond the end of the data.
    quint64 acc_ = 0;
    int bits_ = 0;
    int pads_ = 0;
    std::vector<unsigned char> ahead_; // read from the stream; [next_, size) not taken yet
    std::size_t next_ = 0;
    quint64 aheadBase_ = 0;  // the offset of ahead_[0] from the start of the entropy-coded data
    bool drained_ = false;   // the stream gave no more bytes
    quint64 taken_ = 0;      // data bytes taken since the start or the last restart
    quint64 takenEnd_[16] = {}; // where each of the last data bytes ended, by taken_ modulo 16
    // Per table: the look-up decoder over its tree, and the DHT bytes both were built from.
    Detail::HuffmanLookup lookup_[4];
    std::vector<unsigned char> tableBytes_[4];
    quint32 restartInterval_ = 0;
    quint32 rowsPerRestart_ = 0;
    quint32 rowsLeft_ = 0;
    unsigned short nextRestart_ = 0;
    unsigned short scanOrder_[4] = {0, 1, 2, 3};
    qint32 predictor_ = 0;
    qint32 pointTransform_ = 0;
    std::vector<unsigned short> rows_[2];
    unsigned short* current_ = nullptr;
    unsigned short* previous_ = nullptr;
    std::vector<JpegComponentInfo> components_;
    int scanComponents_[4] = {0, 0, 0, 0}; // indices into components_
    std::shared_ptr<HuffmanNode> trees_[4];
    qint32 precision_ = 0;
    qint32 x_ = 0;
    qint32 y_ = 0;
    unsigned short nf_ = 0;
    unsigned short ns_ = 0;
    bool layout2x1_ = false;
    bool layout2x2_ = false;
    bool ready_ = false;
};

// A whole tile per request, rows in raster order. A frame of another size than the request
// gives a short count.
class TileJpegCodec : public DngJpegCodec
{
public:
    TileJpegCodec(BaseReadWrite* stream, bool versionFlag) : DngJpegCodec(stream, versionFlag) {}
    using DngJpegCodec::DecodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;

private:
    template <class T>
    int decodeTile(T* row, int count);
};

// Samples streamed across JPEG rows, so image rows and JPEG rows need not line up. The frame's
// last row ends the data.
class StripJpegCodec : public DngJpegCodec
{
public:
    StripJpegCodec(BaseReadWrite* stream, bool versionFlag) : DngJpegCodec(stream, versionFlag) {}
    void Reset() override;
    using DngJpegCodec::DecodeRow;
    int DecodeRow(unsigned char* row, int count) override;
    int DecodeRow(unsigned short* row, int count) override;

private:
    template <class T>
    int decodeStrip(T* row, int count);

    unsigned short nextRow_ = 0;
    quint32 position_ = 0;
    const unsigned short* row_ = nullptr;
};

} // namespace Nurvo::Document::FileFormat::Codecs
