#pragma once

// Baseline JPEG strips and tiles of TIFF (Compression 7, and the old-style Compression 6), our
// own sequential-DCT Huffman decoder: tables come from the JPEGTables tag, from old-style table
// offsets or from each strip; every strip is one JPEG stream whose MCU rows are decoded on
// demand into a buffer of 8 x maxV rows and delivered as interleaved samples (YCbCr converted to
// RGB where the markers or the photometric say so). Subsampled components are interpolated as
// libjpeg's upsampler does, so the next MCU row is decoded before the last rows of the current
// one are made. Writing makes baseline 8-bit strips with
// fixed quality-scaled tables that are stored once as JPEGTables: grey, RGB as subsampled YCbCr
// and CMYK as it stands, each strip an abbreviated stream without tables.

#include "fileformat/codecs/HuffmanTree.h"
#include "fileformat/tiff/TiffCodec.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat::Codecs {

class TiffJpegCodec : public TiffCodec
{
public:
    explicit TiffJpegCodec(TiffFileStruct* file);
    TiffJpegCodec(TiffFileStruct* file, QByteArray tables);
    TiffJpegCodec(TiffFileStruct* file, const std::vector<unsigned>& q, const std::vector<unsigned>& dc,
                  const std::vector<unsigned>& ac);
    // Writing 8-bit rows of one, three (RGB) or four (CMYK) samples at `quality` (0..100, 0 taken
    // as 1); throws FileFormatError for other sample counts.
    TiffJpegCodec(TiffFileStruct* file, unsigned quality);
    ~TiffJpegCodec() override;

    // Reads the strip's markers and starts its entropy-coded data; the stream must stand on the
    // strip's first byte.
    void Reset() override;
    using TiffCodec::DecodeRow;
    // Rows of rowBytes; the bytes delivered before damaged or missing data.
    int DecodeRow(unsigned char* out, int n) override;

    // The table segments of a JPEGTables stream; true when it ends with end-of-image.
    bool ReadJpegHeader(BaseReadWrite* stream);
    // The markers at the start of the current strip; false when the strip has no start-of-image
    // marker (its data is then decoded with what is known) or its frame is unusable.
    bool ReadJpegHeader();

    // The table-specification stream stored as JPEGTables (writing).
    QByteArray Tables() const;
    void PreEncodeStrip(unsigned rows) override;
    void PreEncodeTile(unsigned width, unsigned length) override;
    using TiffCodec::EncodeRow;
    // Whole rows of rowBytes (a last short piece is a partial row); returns n.
    int EncodeRow(const unsigned char* row, int n) override;
    // Encodes what is left of the strip and ends its stream; returns 0.
    int FlushData() override;

    using float8X8 = float[64];
    // Huffman code and length of each symbol; length 0: the symbol has no code.
    struct c_derived_tbl
    {
        quint32 code[256];
        unsigned char size[256];
    };
    // Codes in the canonical order of the counts; throws "Bad huff table" for counts that
    // overflow their lengths, symbols above maxSymbol or listed twice.
    static void jpeg_make_c_derived_tbl(c_derived_tbl* table, int maxSymbol, const unsigned char* counts,
                                        const unsigned char* symbols);

private:
    void init();
    void ReadDQTable(int i, unsigned long long& offset);
    void ReadDCTable(int i, unsigned long long& offset);
    void ReadACTable(int i, unsigned long long& offset);
    bool readTables(BaseReadWrite* stream, unsigned marker, int payload);
    void InitBuffer();
    void DecodeStrip();
    // One component's samples over one MCU row, as the inverse transform leaves them (rounded
    // and clamped to the sample range): 8 x compV rows of all its blocks' columns.
    struct Plane
    {
        std::vector<quint16> samples;
        std::size_t stride = 0;
        unsigned rows = 0;
        const quint16* row(unsigned r) const { return samples.data() + r * stride; }
    };
    // How a component reaches the full resolution: as it is, by libjpeg's triangle filter in one
    // or both directions (a factor of 2), or by repeating its samples (other factors).
    enum class Upsampling { None, Repeat, Horizontal, Vertical, Both };
    void InitPlanes();
    void decodeMcuRow(std::vector<Plane>& planes);
    void ReadMCU(unsigned mcu, std::vector<Plane>& planes);
    const quint16* contextRow(std::size_t c, int r) const;
    void upsampleRow(std::size_t c, unsigned y, int* out) const;
    void convertGroup();
    void ReadBlock(short* coeffs, int component);
    static void DecodeDCT(float* out, const short* coeffs, const std::vector<short>& qtable);
    int GetHufValue(const HuffmanTree& tree);
    unsigned GetBits(unsigned n);
    unsigned nextByte();
    void WriteJpegHeader();
    void EncodeStrip();
    void PadGroup();
    void WriteMCU();
    static void EncodeDCT(short* coeffs, const float* block, const std::vector<short>& q);
    void WriteBlock(const short* coeffs, short& dcPred, const c_derived_tbl* dc, const c_derived_tbl* ac);
    void emit_bits(unsigned code, int size);
    void writePending();

    int mcuCount = 0;
    int restartInterval = 0;
    int adobeTransform = 0;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    unsigned maxV = 1;
    unsigned maxH = 1;
    int rowIndex = 0;
    int lastRow = -1;
    bool jfif = false;
    bool adobe = false;
    bool rgbIds = false;
    bool cmyk = false;
    bool frameBad = false; // the strip's frame is unusable: no rows
    unsigned char compH[4] = {1, 1, 1, 1};
    unsigned char compV[4] = {1, 1, 1, 1};
    int photometric = 2;
    std::vector<short> dcPred;
    int quantSel[4] = {0, 1, 1, 1};
    int dcSel[4] = {0, 1, 1, 1};
    int acSel[4] = {0, 1, 1, 1};
    std::vector<unsigned char> rowBuffer;
    std::size_t bufferRowBytes = 0;
    std::vector<unsigned char*> rowPtrs;
    std::vector<std::vector<float>> blocks;
    std::vector<unsigned char*> workRows;
    std::vector<Plane> current_;                   // the MCU row being delivered
    std::vector<Plane> next_;                      // the one below it, once decoded
    std::vector<std::vector<quint16>> above_;      // the last row above the current MCU row
    std::vector<Upsampling> upsampling_;
    bool nextDecoded_ = false;
    bool nextFailed_ = false;                      // the MCU row below could not be decoded
    bool needsRowBelow_ = false;
    unsigned mcuRow_ = 0;                          // index of current_ in the strip
    std::map<unsigned char, HuffmanTree> dcTrees;
    std::map<unsigned char, HuffmanTree> acTrees;
    std::map<unsigned char, std::vector<short>> qTables;
    unsigned directoryWidth_;
    unsigned directoryRowBytes_;
    bool rowsPending = false;
    bool stripOpen_ = false; // a strip or tile is being written
    std::unique_ptr<c_derived_tbl> dcTable0;
    std::unique_ptr<c_derived_tbl> dcTable1;
    std::unique_ptr<c_derived_tbl> acTable0;
    std::unique_ptr<c_derived_tbl> acTable1;
    std::vector<unsigned char> pending_; // coded bytes not yet written to the stream
};

} // namespace Nurvo::Document::FileFormat::Codecs
