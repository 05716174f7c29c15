/*
 * Decodes the JPEG-compressed strips or tiles of a TIFF image into rows of packed samples. Tables
 * come from a separate table stream, from offsets in the file or from the strip's own header, and
 * they stay in the codec from strip to strip. Reset must run before the rows of a strip are asked
 * for: it parses the header, then sizes the buffers from what the header said. DecodeRow then
 * hands out rows and calls DecodeStrip whenever a new MCU row is needed; that goes through entropy
 * decoding, dequantising and inverse DCT into component planes, then through upsampling and colour
 * conversion into the row buffer. One MCU row may be decoded ahead, because the interpolation
 * needs the row below, so the bit reader, the DC predictors and the restart count can be a whole
 * MCU row ahead of the rows delivered.
 */
#include "fileformat/tiff/TiffJpegCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffJpeg_p.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

using Detail::kNatural;
// Indexed as m[sample position][frequency]; DecodeDCT uses the same table for both directions.
const Detail::DctTable& kDct = Detail::dctTable();

// The error for data that cannot be decoded. DecodeStrip and DecodeRow catch it, so in row
// decoding it ends as a short byte count and not as an exception.
FileFormatError damaged()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// Markers are big-endian words whatever the file's order.
class BigEndianWords
{
public:
    // Does not own the stream, which has to outlive this object. The old order is put back on
    // every way out of the scope, including a read error that throws.
    explicit BigEndianWords(BaseReadWrite* stream) : stream_(stream), order_(stream->ByteOrder())
    {
        stream_->SetByteOrder(BaseReadWrite::OrderMM);
    }
    ~BigEndianWords() { stream_->SetByteOrder(order_); }

private:
    BaseReadWrite* stream_;
    unsigned short order_;
};

// Turns the s extra bits of a JPEG coefficient into a signed value: a leading 1 bit means
// positive, a leading 0 bit negative. With s = 3, v = 5 (101) stays 5, while v = 2 (010) gives 2 -
// 8 + 1 = -5. Zero bits mean the value 0, and testing that first avoids a shift by -1.
int extend(unsigned v, unsigned s)
{
    return s == 0 ? 0 : (v & (1u << (s - 1))) ? int(v) : int(v) - int(1u << s) + 1;
}


} // namespace

TiffJpegCodec::TiffJpegCodec(TiffFileStruct* file)
    : TiffCodec(file)
{
    init();
}

// Takes tables that several strips share, stored as a small JPEG stream of their own. The stream
// is read completely here, so the buffer may end with the constructor. Each table is stored only
// once it has been read in full, so those before a fault remain usable.
TiffJpegCodec::TiffJpegCodec(TiffFileStruct* file, QByteArray tables)
    : TiffCodec(file)
{
    init();
    QBuffer buffer(&tables);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, BaseReadWrite::OrderMM);
    try {
        ReadJpegHeader(&stream);
    } catch (const FileFormatError&) {
        // Damaged tables: the strips may still bring their own.
    }
}

// Takes tables given as file offsets, one list entry for each component. Entry i becomes table i
// and component i is set to use it, which lets strips without a header of their own be decoded.
TiffJpegCodec::TiffJpegCodec(TiffFileStruct* file, const std::vector<unsigned>& q, const std::vector<unsigned>& dc,
                             const std::vector<unsigned>& ac)
    : TiffCodec(file)
{
    init();
    // Four components at most: further offsets are ignored.
    try {
        for (int i = 0; i < int(std::min<std::size_t>(q.size(), 4)); ++i) {
            unsigned long long offset = q[std::size_t(i)];
            ReadDQTable(i, offset);
        }
        for (int i = 0; i < int(std::min<std::size_t>(dc.size(), 4)); ++i) {
            unsigned long long offset = dc[std::size_t(i)];
            ReadDCTable(i, offset);
        }
        for (int i = 0; i < int(std::min<std::size_t>(ac.size(), 4)); ++i) {
            unsigned long long offset = ac[std::size_t(i)];
            ReadACTable(i, offset);
        }
    } catch (const FileFormatError&) {
        // Unreadable tables: the strips may still bring their own.
    }
}

// Takes the starting values from the directory, before any frame header has been seen. Only the
// first component gets the directory's subsampling, and its factors are therefore also the maxima.
void TiffJpegCodec::init()
{
    photometric = int(File()->photometric);
    // A frame header overwrites width and rowBytes, so the directory's values are kept apart. Each
    // strip's frame is checked against the directory's width and not against that of the strip
    // before.
    directoryWidth_ = width;
    directoryRowBytes_ = rowBytes;
    compH[0] = static_cast<unsigned char>(Detail::samplingFactor(File()->yCbCrSubsampling[0]));
    compV[0] = static_cast<unsigned char>(Detail::samplingFactor(File()->yCbCrSubsampling[1]));
    maxH = compH[0];
    maxV = compV[0];
}

// Reads 64 one-byte entries at a file position and moves offset past them. The entries stay in
// zigzag order, as DecodeDCT expects of every quantisation table.
void TiffJpegCodec::ReadDQTable(int i, unsigned long long& offset)
{
    std::vector<short> table(64);
    for (short& v : table) {
        quint64 at = offset;
        v = stream_->GetChar(at);
        offset = at;
    }
    qTables[static_cast<unsigned char>(i)] = table;
    quantSel[i] = i;
}

// Reads a Huffman table without a segment header: 16 bytes with the number of codes of each length
// from 1 to 16, then one symbol byte for each code. The offset is moved past the table.
static HuffmanTree readHuffmanAt(BaseReadWrite* stream, unsigned long long& offset)
{
    unsigned char counts[16];
    quint64 at = offset;
    int total = 0;
    for (unsigned char& c : counts) {
        c = stream->GetChar(at);
        total += c;
    }
    // At least one element, so that data() points at real storage even when all counts are zero.
    std::vector<unsigned char> symbols(std::size_t(std::max(total, 1)), 0);
    for (int k = 0; k < total; ++k)
        symbols[std::size_t(k)] = stream->GetChar(at);
    offset = at;
    return HuffmanTree::BuildTree(counts, symbols.data());
}

// Also selects the table for component i; a scan header in the strip replaces that choice.
void TiffJpegCodec::ReadDCTable(int i, unsigned long long& offset)
{
    dcTrees[static_cast<unsigned char>(i)] = readHuffmanAt(stream_, offset);
    dcSel[i] = i;
}

void TiffJpegCodec::ReadACTable(int i, unsigned long long& offset)
{
    acTrees[static_cast<unsigned char>(i)] = readHuffmanAt(stream_, offset);
    acSel[i] = i;
}

// DHT and DQT segments; false when a DHT payload is too short to hold a table.
bool TiffJpegCodec::readTables(BaseReadWrite* stream, unsigned marker, int payload)
{
    // One DHT segment may hold several tables one after the other. Each takes 17 bytes (id and 16
    // counts) plus its symbols, so a table with 12 symbols uses 29 bytes of the payload.
    if (marker == 0xFFC4) {
        if (payload < 18)
            return false;
        while (payload >= 17) {
            const unsigned char id = stream->GetChar();
            unsigned char counts[16];
            int total = 0;
            for (unsigned char& c : counts) {
                c = stream->GetChar();
                total += c;
            }
            std::vector<unsigned char> symbols(std::size_t(std::max(total, 1)), 0);
            for (int k = 0; k < total; ++k)
                symbols[std::size_t(k)] = stream->GetChar();
            // Bit 4 of the id tells AC from DC tables and the low four bits give the slot. A table
            // sent again for the same slot replaces the earlier one.
            const HuffmanTree tree = HuffmanTree::BuildTree(counts, symbols.data());
            ((id & 0x10) ? acTrees : dcTrees)[id & 15] = tree;
            payload -= 17 + total;
        }
        if (payload > 0)
            stream->Skip(payload);
        return true;
    }
    // DQT
    while (payload >= 65) {
        // The high half of the id gives the entry size: 64 bytes or 64 words, thus 65 or 129 bytes
        // with the id itself.
        const unsigned char id = stream->GetChar();
        std::vector<short> table(64);
        const bool wide = (id & 0x10) != 0;
        for (short& v : table)
            v = wide ? short(stream->ReadWord()) : short(stream->GetChar());
        qTables[id & 15] = table;
        payload -= wide ? 129 : 65;
    }
    if (payload > 0)
        stream->Skip(payload);
    return true;
}

// Reads a stream that holds only tables. It succeeds only at an end-of-image marker; anything but
// DHT and DQT segments is stepped over. Without a start marker the two bytes are given back and
// nothing is loaded.
bool TiffJpegCodec::ReadJpegHeader(BaseReadWrite* stream)
{
    BigEndianWords words(stream);
    if (stream->ReadWord() != 0xFFD8) {
        stream->Skip(-2);
        return false;
    }
    qint64 remaining = stream->Size() - 2;
    while (remaining > 0) {
        const unsigned marker = stream->ReadWord();
        if (marker == 0xFFD9)
            return true;
        if ((marker & 0xFF00) != 0xFF00)
            return false;
        // The segment length counts its own two bytes, so a stored length below 2 is invalid.
        const int payload = int(stream->ReadWord()) - 2;
        if (payload < 0)
            return false;
        if (marker == 0xFFC4 || marker == 0xFFDB) {
            if (!readTables(stream, marker, payload))
                return false;
        } else {
            stream->Skip(payload);
        }
        // The 4 bytes are the marker and the length word, which payload leaves out.
        remaining -= payload + 4;
    }
    return false;
}

// Reads the header of the current strip up to the start of its scan and leaves the stream on the
// first entropy-coded byte. True only when a scan header was reached. Without a start marker the
// position is restored, so that the data can be decoded with the tables and settings already held.
bool TiffJpegCodec::ReadJpegHeader()
{
    BigEndianWords words(stream_);
    if (stream_->ReadWord() != 0xFFD8) {
        stream_->Skip(-2);
        return false;
    }
    bool result = false;
    for (;;) {
        const unsigned marker = stream_->ReadWord();
        if ((marker & 0xFF00) != 0xFF00)
            break;
        const int payload = int(stream_->ReadWord()) - 2;
        if (payload < 0)
            break;
        // Baseline and extended sequential frames share this layout. The values replace those of
        // the directory for this strip.
        if (marker == 0xFFC0 || marker == 0xFFC1) {
            const unsigned precision = stream_->GetChar();
            const unsigned lines = stream_->ReadWord();
            const unsigned samplesPerLine = stream_->ReadWord();
            const unsigned components = stream_->GetChar();
            // Only what the strip's rows and our four-component arrays can hold.
            if ((precision != 8 && precision != 12) || components < 1 || components > 4 || samplesPerLine == 0
                || samplesPerLine > directoryWidth_) {
                // Marks the strip as undecodable: DecodeRow then returns 0 instead of using a
                // frame that was only partly taken over.
                frameBad = true;
                return false;
            }
            bitsPerSample = static_cast<unsigned char>(precision);
            rows = lines;
            width = samplesPerLine;
            samplesPerPixel = static_cast<unsigned char>(components);
            // Rounded up to whole bytes: 5 pixels of three 12-bit samples are 180 bits, thus 23
            // bytes.
            rowBytes = (bitsPerSample * width * components + 7) / 8;
            maxH = maxV = 1;
            char ids[4] = {};
            for (unsigned c = 0; c < components; ++c) {
                ids[c] = char(stream_->GetChar());
                // The horizontal factor is in the high half and the vertical one in the low half,
                // so 0x22 means 2 by 2 blocks in each MCU. Zero has to be refused because later
                // code divides by these factors.
                const unsigned sampling = stream_->GetChar();
                const unsigned h = sampling >> 4;
                const unsigned v = sampling & 15;
                if (h < 1 || h > 4 || v < 1 || v > 4) {
                    frameBad = true;
                    return false;
                }
                compH[c] = static_cast<unsigned char>(h);
                compV[c] = static_cast<unsigned char>(v);
                maxH = std::max(maxH, h);
                maxV = std::max(maxV, v);
                quantSel[c] = stream_->GetChar();
            }
            // A lone component's scan is coded one block a unit whatever its factors say.
            if (components == 1) {
                compH[0] = compV[0] = 1;
                maxH = maxV = 1;
            }
            // Component ids that spell the colour space out. convertGroup uses them to leave such
            // samples unconverted.
            rgbIds = components >= 3 && ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B';
            cmyk = components >= 4 && ids[0] == 'C' && ids[1] == 'M' && ids[2] == 'Y' && ids[3] == 'K';
            stream_->Skip(payload - 6 - 3 * int(components));
        } else if (marker == 0xFFC4 || marker == 0xFFDB) {
            if (!readTables(stream_, marker, payload))
                return false;
        } else if (marker == 0xFFDA) {
            const int count = stream_->GetChar();
            if (count > 4) {
                frameBad = true;
                return false;
            }
            // The component id is read but not used: the table selectors are assigned in the order
            // in which the scan lists its components.
            for (int i = 0; i < count; ++i) {
                stream_->GetChar();
                const int tables = stream_->GetChar();
                dcSel[i] = tables >> 4;
                acSel[i] = tables & 15;
            }
            // Steps over the three remaining scan parameters. With three components the payload is
            // 10 bytes, of which 7 have been read. Entropy-coded data follows directly, so the
            // loop must end here.
            stream_->Skip(payload - (2 * count + 1));
            result = true;
            break;
        } else if (marker == 0xFFDD) {
            restartInterval = stream_->ReadWord();
            stream_->Skip(payload - 2);
        } else if (marker == 0xFFE0 && payload >= 14) {
            const QByteArray app = stream_->Read(payload);
            jfif = app.startsWith("JFIF");
        } else if (marker == 0xFFEE && payload >= 12) {
            // Byte 11 of this segment is the colour transform code, hence the minimum payload of
            // 12.
            const QByteArray app = stream_->Read(payload);
            adobe = true;
            adobeTransform = static_cast<unsigned char>(app[11]);
        } else {
            stream_->Skip(payload);
        }
    }
    return maxH != 0 && maxV != 0 && result;
}

// Prepares the codec for a new strip. The markers of the previous strip are forgotten, but the
// tables are kept, since a strip may rely on those loaded earlier. The header must be parsed
// before the buffers are set up, because it can change the width, the precision and the sampling
// factors.
void TiffJpegCodec::Reset()
{
    restartInterval = 0;
    adobeTransform = 0;
    jfif = adobe = rgbIds = cmyk = false;
    frameBad = false;
    try {
        ReadJpegHeader();
    } catch (const FileFormatError&) {
        frameBad = true;
    }
    // For 8 bits this gives a maximum of 255 and an offset of 128.5, for 12 bits 4095 and 2048.5.
    // The offset undoes JPEG's level shift and adds the half that makes truncation round.
    const unsigned bits = std::min<unsigned>(bitsPerSample, 16);
    sampleMax = int((1u << bits) - 1);
    sampleOffset = float((double(1u << bits) + 1) * 0.5);
    // InitPlanes takes the number of components from the blocks that InitBuffer sizes, so this
    // order matters.
    InitBuffer();
    InitPlanes();
    bitCount = 0;
    bitBuffer = 0;
    dcPred.assign(samplesPerPixel, 0);
    mcuCount = 0;
    rowIndex = 0;
    lastRow = -1;
}

// Sizes the output buffer for one MCU row, with the width rounded up to whole MCUs since these are
// decoded in full. With width 100 and maxH 2 an MCU is 16 pixels wide and the rows hold 112
// pixels.
void TiffJpegCodec::InitBuffer()
{
    const std::size_t mcuWidth = 8 * std::size_t(maxH);
    const std::size_t rounded = (std::size_t(width) + mcuWidth - 1) / mcuWidth * mcuWidth;
    bufferRowBytes = (rounded * samplesPerPixel * bitsPerSample + 7) / 8;
    // One byte per sample at least, whatever the precision says.
    bufferRowBytes = std::max(bufferRowBytes, rounded * samplesPerPixel);
    const std::size_t lines = 8 * std::size_t(maxV);
    rowBuffer.assign(bufferRowBytes * lines, 0);
    rowPtrs.resize(lines);
    for (std::size_t y = 0; y < lines; ++y)
        rowPtrs[y] = rowBuffer.data() + y * bufferRowBytes;
    // The number of blocks is the component count that the rest of the decoder works with, at most
    // four.
    blocks.resize(std::min<unsigned>(samplesPerPixel, 4));
    for (std::size_t c = 0; c < blocks.size(); ++c)
        blocks[c].assign(64 * std::size_t(compH[c]) * compV[c], 0.f);
}

// Returns the next byte of entropy-coded data, after the file's bit order has been undone. A 0xFF
// in the data is followed by a stuffed byte, which is dropped. Restart markers are passed over
// here, and decodeMcuRow resets the decoder's state by counting MCUs. An end-of-image marker
// yields a zero byte.
unsigned TiffJpegCodec::nextByte()
{
    for (;;) {
        const unsigned b = fillOrderTable[stream_->GetChar()];
        if (b != 0xFF)
            return b;
        const unsigned second = fillOrderTable[stream_->GetChar()];
        if (second == 0xD9)
            return 0;
        if (second >= 0xD0 && second <= 0xD7)
            continue;
        return 0xFF;
    }
}

// Takes n bits, highest first. Bits already used stay above bitCount in the buffer, and the mask
// removes them.
unsigned TiffJpegCodec::GetBits(unsigned n)
{
    if (n == 0)
        return 0;
    while (bitCount < int(n)) {
        bitBuffer = (bitBuffer << 8) | nextByte();
        bitCount += 8;
    }
    bitCount -= int(n);
    return (bitBuffer >> bitCount) & ((1u << n) - 1);
}

// Decodes one symbol. The next 8 bits index a table that resolves short codes at once; e->bits is
// the code's real length, and the other bits stay in the buffer. Longer codes use up all 8 bits
// and go on bit by bit through the tree. A code that is not in the tree gives 0, which ReadBlock
// takes as a zero DC difference or the end of the block.
int TiffJpegCodec::GetHufValue(const HuffmanTree& tree)
{
    if (bitCount <= 7) {
        bitBuffer = (bitBuffer << 8) | nextByte();
        bitCount += 8;
    }
    const HuffmanEntry* e = tree.Node(int((bitBuffer >> (bitCount - 8)) & 0xFF));
    if (e->bits) {
        bitCount -= e->bits;
        return e->symbol;
    }
    bitCount -= 8;
    const HuffmanNode* node = e->node;
    if (!node)
        return 0;
    // A node without a first child is a leaf and carries the symbol.
    while (node->child[0]) {
        if (bitCount == 0) {
            bitBuffer = (bitBuffer << 8) | nextByte();
            bitCount = 8;
        }
        --bitCount;
        node = node->child[(bitBuffer >> bitCount) & 1];
        if (!node)
            return 0;
    }
    return node->value & 0xFF;
}

// Decodes the 64 coefficients of one block of component c, in zigzag order. Coefficient 0 is coded
// as a difference from the same component's previous block, so blocks must be read in stream order
// and none may be left out.
void TiffJpegCodec::ReadBlock(short* coeffs, int c)
{
    const auto dc = dcTrees.find(static_cast<unsigned char>(dcSel[c]));
    if (dc == dcTrees.end() || dcSel[c] > 15)
        throw damaged();
    const unsigned s = unsigned(GetHufValue(dc->second));
    // A DC difference has at most 15 bits (12-bit precision).
    if (s > 16)
        throw damaged();
    dcPred[std::size_t(c)] = short(dcPred[std::size_t(c)] + extend(GetBits(s), s));
    coeffs[0] = dcPred[std::size_t(c)];
    const auto ac = acTrees.find(static_cast<unsigned char>(acSel[c]));
    if (ac == acTrees.end() || acSel[c] > 15)
        throw damaged();
    for (int k = 1; k < 64;) {
        const int symbol = GetHufValue(ac->second);
        if (symbol == 0) {
            std::fill(coeffs + k, coeffs + 64, short(0));
            break;
        }
        int run = symbol >> 4;
        // The high half of the symbol is the number of zeros before the next coefficient. The run
        // stops at index 63, so the write after it stays inside the block: with k = 60 and a run
        // of 10, only 60 to 62 are cleared and the value goes to 63. The symbol 0xF0 writes 15
        // zeros and a value of size 0, which makes 16 zeros.
        if (k <= 62 && run != 0) {
            for (; run > 0 && k < 63; --run)
                coeffs[k++] = 0;
        }
        const unsigned size = unsigned(symbol & 15);
        coeffs[k] = short(extend(GetBits(size), size));
        ++k;
    }
}

// Dequantises a block and applies the inverse DCT as two one-dimensional passes, first along the
// rows and then down the columns. Both coeffs and q are in zigzag order, and kNatural moves each
// product to its place. The result is still centred on zero; ReadMCU adds the offset.
void TiffJpegCodec::DecodeDCT(float* out, const short* coeffs, const std::vector<short>& q)
{
    float f[64];
    for (int z = 0; z < 64; ++z)
        f[kNatural[z]] = float(coeffs[z]) * float(q[std::size_t(z)]);
    float t[8][8]; // t[x][u]
    for (int u = 0; u < 8; ++u)
        for (int x = 0; x < 8; ++x) {
            float sum = 0.f;
            for (int v = 0; v < 8; ++v)
                sum += f[u * 8 + v] * kDct.m[x][v];
            t[x][u] = sum;
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            float sum = 0.f;
            for (int u = 0; u < 8; ++u)
                sum += t[x][u] * kDct.m[y][u];
            out[y * 8 + x] = sum;
        }
}

// Allocates the component planes for the current and the next MCU row, and chooses how each
// component is brought to full resolution. A factor that does not divide the maximum becomes 0
// here and so ends up as Repeat: compH 2 with maxH 3, for example.
void TiffJpegCodec::InitPlanes()
{
    const std::size_t components = blocks.size();
    const std::size_t mcus = (std::size_t(width) + 8 * maxH - 1) / (8 * maxH);
    upsampling_.assign(components, Upsampling::None);
    needsRowBelow_ = false;
    for (std::vector<Plane>* set : {&current_, &next_}) {
        set->resize(components);
        for (std::size_t c = 0; c < components; ++c) {
            Plane& p = (*set)[c];
            p.stride = mcus * 8 * compH[c];
            p.rows = 8 * unsigned(compV[c]);
            p.samples.assign(p.stride * p.rows, 0);
        }
    }
    above_.resize(components);
    for (std::size_t c = 0; c < components; ++c) {
        above_[c].assign(current_[c].stride, 0);
        const unsigned h = maxH % compH[c] == 0 ? maxH / compH[c] : 0;
        const unsigned v = maxV % compV[c] == 0 ? maxV / compV[c] : 0;
        // libjpeg interpolates only factors of 2 and, like it, only components wider than two
        // samples; everything else repeats.
        const bool fancy = (std::size_t(width) * compH[c] + maxH - 1) / maxH > 2;
        Upsampling& u = upsampling_[c];
        if (h == 1 && v == 1)
            u = Upsampling::None;
        else if (fancy && h == 2 && v == 1)
            u = Upsampling::Horizontal;
        else if (fancy && h == 1 && v == 2)
            u = Upsampling::Vertical;
        else if (fancy && h == 2 && v == 2)
            u = Upsampling::Both;
        else
            u = Upsampling::Repeat;
        // Only filters that reach across rows need the next MCU row decoded ahead.
        needsRowBelow_ = needsRowBelow_ || u == Upsampling::Vertical || u == Upsampling::Both;
    }
    nextDecoded_ = nextFailed_ = false;
    mcuRow_ = 0;
}

// Decodes the blocks of one MCU into the component planes, clamped to the sample range. A
// component has compH by compV blocks in each MCU, stored row by row.
void TiffJpegCodec::ReadMCU(unsigned mcu, std::vector<Plane>& planes)
{
    short coeffs[64];
    float block[64];
    const float o = sampleOffset;
    const float max = float(sampleMax);
    for (std::size_t c = 0; c < blocks.size(); ++c) {
        const auto q = qTables.find(static_cast<unsigned char>(quantSel[c]));
        if (q == qTables.end())
            throw damaged();
        Plane& plane = planes[c];
        const int count = compH[c] * compV[c];
        for (int b = 0; b < count; ++b) {
            std::fill(coeffs, coeffs + 64, short(0));
            ReadBlock(coeffs, int(c));
            DecodeDCT(block, coeffs, q->second);
            // For MCU 3 of a 2 by 2 component, block 3 starts at column (3 * 2 + 1) * 8 = 56 and
            // row 8.
            const std::size_t x0 = (std::size_t(mcu) * compH[c] + unsigned(b) % compH[c]) * 8;
            const std::size_t y0 = std::size_t(unsigned(b) / compH[c]) * 8;
            for (std::size_t i = 0; i < 8; ++i) {
                quint16* out = plane.samples.data() + (y0 + i) * plane.stride + x0;
                for (std::size_t j = 0; j < 8; ++j) {
                    // The offset holds half a level more than the centre, so truncating
                    // rounds to nearest; compared as floats first, since damaged tables make
                    // values no int holds.
                    const float t = block[i * 8 + j] + o;
                    out[j] = quint16(t <= 0.f ? 0 : t >= max ? sampleMax : int(t));
                }
            }
        }
    }
}

// Decodes one row of MCUs from the stream's current position. The restart count runs on from one
// MCU row to the next, since an interval need not end with a row.
void TiffJpegCodec::decodeMcuRow(std::vector<Plane>& planes)
{
    const unsigned mcuWidth = 8 * maxH;
    const unsigned mcus = (width + mcuWidth - 1) / mcuWidth;
    for (unsigned m = 0; m < mcus; ++m) {
        ReadMCU(m, planes);
        if (restartInterval > 0 && ++mcuCount == restartInterval) {
            std::fill(dcPred.begin(), dcPred.end(), short(0));
            mcuCount = 0;
            // The bits before a restart marker are only padding, but the Huffman lookahead may
            // already have fetched the first byte after it. More than 7 bits left means that byte
            // is in the buffer, so exactly its 8 bits are kept; clearing them would lose the start
            // of the next interval.
            bitCount = bitCount > 7 ? 8 : 0;
        }
    }
}

// Row r of component c in the current MCU row, r from -1 (the row above) to the plane's rows
// (the first row below). Past the frame's last real row, and above its first, the edge row
// repeats, as libjpeg pads its component planes before upsampling.
const quint16* TiffJpegCodec::contextRow(std::size_t c, int r) const
{
    const Plane& plane = current_[c];
    int lastReal = int(plane.rows) - 1;
    // With 20 rows, compV 1 and maxV 2 the component has 10 real rows. In the second MCU row 8 of
    // them are already past, so rows 0 and 1 are real and later requests return row 1.
    if (rows > 0) {
        const std::size_t realRows = (std::size_t(rows) * compV[c] + maxV - 1) / maxV;
        const std::size_t before = std::size_t(mcuRow_) * plane.rows;
        lastReal = realRows > before ? int(std::min<std::size_t>(realRows - before, plane.rows)) - 1 : 0;
    }
    if (r < 0)
        return above_[c].data();
    if (r == int(plane.rows) && lastReal == r - 1 && nextDecoded_)
        return next_[c].row(0);
    return plane.row(unsigned(std::min(r, lastReal)));
}

// Output row y of component c at full resolution, over the whole buffer width. The triangle
// filter weighs the nearer sample 3/4 and the farther 1/4 in each direction, with libjpeg's
// integer rounding; the last real column repeats past the frame's right edge.
void TiffJpegCodec::upsampleRow(std::size_t c, unsigned y, int* out) const
{
    const Plane& plane = current_[c];
    // The full buffer width in pixels, equal for all components, as each plane holds the same
    // number of MCUs.
    const std::size_t cols = plane.stride / compH[c] * maxH;
    const std::size_t realCols = (std::size_t(width) * compH[c] + maxH - 1) / maxH;
    const std::size_t lastCol = std::max<std::size_t>(std::min(realCols, plane.stride), 1) - 1;
    // Output pixels 2i and 2i + 1 both lie nearest to sample i. The farther neighbour is the left
    // one for even x and the right one for odd x: x = 2 uses samples 1 and 0, x = 3 samples 1 and
    // 2.
    const auto near = [lastCol](std::size_t x) { return std::min(x / 2, lastCol); };
    const auto far = [lastCol](std::size_t x) {
        const std::size_t n = std::min(x / 2, lastCol);
        return x % 2 ? std::min(n + 1, lastCol) : n == 0 ? 0 : n - 1;
    };
    switch (upsampling_[c]) {
    case Upsampling::None: {
        const quint16* src = plane.row(y);
        for (std::size_t x = 0; x < cols; ++x)
            out[x] = src[x];
        break;
    }
    case Upsampling::Repeat: {
        // Integer scaling also covers uneven ratios: with compV 2 and maxV 3, output rows 0, 1 and
        // 2 take plane rows 0, 0 and 1.
        const quint16* src = plane.row(y * compV[c] / maxV);
        for (std::size_t x = 0; x < cols; ++x)
            out[x] = src[x * compH[c] / maxH];
        break;
    }
    case Upsampling::Horizontal: {
        const quint16* src = contextRow(c, int(y));
        // Between samples 10 and 20 the two output pixels are (30 + 20 + 2) >> 2 = 13 and (60 + 10
        // + 1) >> 2 = 17. Alternating the rounding term keeps the result from drifting to one
        // side.
        for (std::size_t x = 0; x < cols; ++x)
            out[x] = (3 * src[near(x)] + src[far(x)] + (x % 2 ? 2 : 1)) >> 2;
        break;
    }
    case Upsampling::Vertical: {
        // Even output rows lean on the row above and odd ones on the row below. For y = 0 that is
        // row -1 of the context, and for the last y it is the first row of the next MCU row.
        const quint16* n = contextRow(c, int(y / 2));
        const quint16* f = contextRow(c, y % 2 ? int(y / 2) + 1 : int(y / 2) - 1);
        for (std::size_t x = 0; x < cols; ++x)
            out[x] = (3 * n[x] + f[x] + (y % 2 ? 2 : 1)) >> 2;
        break;
    }
    case Upsampling::Both: {
        const quint16* n = contextRow(c, int(y / 2));
        const quint16* f = contextRow(c, y % 2 ? int(y / 2) + 1 : int(y / 2) - 1);
        // The vertical weights are applied first and left undivided, so the final shift by 4
        // divides by 16 and rounds only once.
        const auto colSum = [n, f](std::size_t i) { return 3 * n[i] + f[i]; };
        for (std::size_t x = 0; x < cols; ++x)
            out[x] = (3 * colSum(near(x)) + colSum(far(x)) + (x % 2 ? 7 : 8)) >> 4;
        break;
    }
    }
}

// Turns the current component planes into the finished pixel rows of one MCU row: it upsamples,
// converts the colours where the strip calls for it, and packs the samples.
void TiffJpegCodec::convertGroup()
{
    const int components = int(blocks.size());
    const float o = sampleOffset;
    const float max = float(sampleMax);
    const float half = float(sampleMax / 2 + 1);
    const auto clamp = [max](float t) { return t <= 0.f ? 0 : t >= max ? int(max) : int(t); };
    bool convert = false;
    // Decides whether three components are YCbCr. A JFIF marker settles it, then the Adobe
    // transform code; without either, the samples stay as they are if the component ids read RGB
    // or the directory's photometric value is 2 (RGB).
    if (components == 3) {
        if (jfif)
            convert = true;
        else if (adobe)
            convert = adobeTransform == 1 || (adobeTransform != 0 && photometric != 2);
        else
            convert = !(rgbIds || photometric == 2);
    }
    // Four components with transform code 2 hold YCCK: the first three are converted to RGB and
    // inverted to give CMY, while K passes through unchanged.
    const bool ycck = components == 4 && adobe && adobeTransform == 2 && !cmyk;
    const bool packed = bitsPerSample == 12 && components >= 3;
    const std::size_t cols = current_[0].stride / compH[0] * maxH;
    std::vector<int> lines(cols * std::size_t(components));
    int samples[4];
    for (unsigned y = 0; y < 8 * maxV; ++y) {
        for (int c = 0; c < components; ++c)
            upsampleRow(std::size_t(c), y, lines.data() + std::size_t(c) * cols);
        unsigned char* row = rowPtrs[y];
        for (std::size_t x = 0; x < cols; ++x) {
            for (int c = 0; c < components; ++c)
                samples[c] = lines[std::size_t(c) * cols + x];
            // For 8 bits half is 128, so Y = 100, Cb = 128 and Cr = 228 give red -28 + 140.2 +
            // 128.5 = 240.7, cut to 240, with green 29 and blue 100.
            if (components >= 3 && (convert || ycck)) {
                const float Y = float(samples[0]) - half;
                const float cb = float(samples[1]) - half;
                const float cr = float(samples[2]) - half;
                samples[0] = clamp(Y + 1.402f * cr + o);
                samples[1] = clamp(Y - 0.34414f * cb - 0.71414f * cr + o);
                samples[2] = clamp(Y + 1.772f * cb + o);
                if (ycck)
                    for (int c = 0; c < 3; ++c)
                        samples[c] = sampleMax - samples[c];
            }
            if (packed) {
                for (int c = 0; c < components; ++c) {
                    const std::size_t i = x * unsigned(components) + unsigned(c);
                    // Two 12-bit samples share three bytes: 0xABC and 0xDEF become AB CD EF. The
                    // middle byte belongs to both, so each write keeps the other half.
                    unsigned char* p = row + (i / 2) * 3;
                    const unsigned s = unsigned(samples[c]) & 0xFFF;
                    if (i % 2 == 0) {
                        p[0] = static_cast<unsigned char>(s >> 4);
                        p[1] = static_cast<unsigned char>((p[1] & 0x0F) | ((s & 15) << 4));
                    } else {
                        p[1] = static_cast<unsigned char>((p[1] & 0xF0) | (s >> 8));
                        p[2] = static_cast<unsigned char>(s & 255);
                    }
                }
            } else {
                for (int c = 0; c < components; ++c)
                    row[x * unsigned(components) + unsigned(c)] = static_cast<unsigned char>(samples[c]);
            }
        }
    }
}

// Produces the next MCU row in the row buffer. If the call before has already decoded it into
// next_, the planes are swapped, because the stream is past that data and it cannot be read again.
// If that earlier attempt failed, the error is raised now, after the good rows have been
// delivered.
void TiffJpegCodec::DecodeStrip()
{
    if (nextDecoded_) {
        std::swap(current_, next_);
        nextDecoded_ = false;
    } else if (nextFailed_) {
        throw damaged();
    } else {
        decodeMcuRow(current_);
    }
    // The first MCU row has nothing above it, so its own top row stands in.
    if (mcuRow_ == 0)
        for (std::size_t c = 0; c < current_.size(); ++c)
            std::copy_n(current_[c].row(0), current_[c].stride, above_[c].data());
    // The rows below the current MCU row take part in its interpolation; damaged data there
    // still leaves the current rows, whose lowest row then repeats.
    const bool last = rows > 0 && std::size_t(mcuRow_ + 1) * 8 * maxV >= rows;
    // With 40 rows and maxV 2 the third MCU row covers rows 32 to 47 and is the last; reading on
    // would run past the strip's data.
    if (needsRowBelow_ && !last) {
        try {
            decodeMcuRow(next_);
            nextDecoded_ = true;
        } catch (const FileFormatError&) {
            nextFailed_ = true;
        }
    }
    convertGroup();
    // Saved for the next call, since the swap and the decoding after it overwrite these planes. It
    // must follow convertGroup, which still needs the old row above.
    for (std::size_t c = 0; c < current_.size(); ++c)
        std::copy_n(current_[c].row(current_[c].rows - 1), current_[c].stride, above_[c].data());
    ++mcuRow_;
}

// Copies decoded rows into out until n bytes are filled, one rowBytes at a time, which drops the
// padding to whole MCUs. Returns n, or the number of bytes written before damaged data stopped the
// decoding; 0 for a refused frame.
int TiffJpegCodec::DecodeRow(unsigned char* out, int n)
{
    if (rowBytes == 0 || frameBad || n <= 0)
        return 0;
    const int group = int(8 * maxV);
    int done = 0;
    while (done < n) {
        if (lastRow < rowIndex) {
            try {
                DecodeStrip();
            } catch (const FileFormatError&) {
                return done;
            }
            lastRow += group;
        }
        const int count = std::min(int(rowBytes), n - done);
        std::memcpy(out + done, rowPtrs[std::size_t(rowIndex + group - lastRow - 1)], std::size_t(count));
        done += count;
        ++rowIndex;
    }
    return n;
}

} // namespace Nurvo::Document::FileFormat::Codecs
