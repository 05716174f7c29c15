// The writing side of TiffJpegCodec: baseline sequential JPEG with the example tables of the
// JPEG standard scaled by the quality, one abbreviated stream per strip or tile.

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffJpegCodec.h"
#include "fileformat/tiff/TiffJpeg_p.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

using Detail::kNatural;

// Example quantisation tables, natural order.
constexpr unsigned char kLuminanceQuant[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24, 40, 57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
};
constexpr unsigned char kChrominanceQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
};

// Example Huffman tables: code counts of lengths 1..16, then the symbols.
constexpr unsigned char kDcLuminanceCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
// Both DC tables list the same twelve symbols, 0 to 11, in the same order, so only the counts
// differ and kDcSymbols serves for both. The counts must add up to the number of symbols, here 3 +
// 9 = 12.
constexpr unsigned char kDcChrominanceCounts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr unsigned char kDcSymbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// In an AC symbol the high four bits are the number of zero coefficients skipped and the low four
// bits the size of the value that follows. Sixteen runs by ten sizes, plus 0x00 (end of block) and
// 0xF0 (sixteen zeros), make the 162 symbols that these counts add up to.
constexpr unsigned char kAcLuminanceCounts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr unsigned char kAcLuminanceSymbols[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22,
    0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33,
    0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34,
    0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76,
    0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5,
    0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4,
    0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};
constexpr unsigned char kAcChrominanceCounts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr unsigned char kAcChrominanceSymbols[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13,
    0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62,
    0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29,
    0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94,
    0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3,
    0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2,
    0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};

FileFormatError encodeError(const char* text)
{
    return FileFormatError(QString::fromLatin1(text));
}

// The frame header holds 16-bit sizes, and the row buffer is as wide as a row: a larger or empty
// strip is refused before anything is allocated or written.
void checkFrameSize(unsigned width, unsigned rows)
{
    // Zero rows pass: the constructor checks the width alone, before any strip height is known,
    // and WriteJpegHeader checks again with the real height.
    if (width == 0 || width > 0xFFFF || rows > 0xFFFF)
        throw encodeError("Bad JPEG frame size");
}

// JPEG stores marker codes and 16-bit fields high byte first, whatever the byte order of the
// machine or of the TIFF file.
void putWord(std::vector<unsigned char>& out, unsigned w)
{
    out.push_back(static_cast<unsigned char>(w >> 8));
    out.push_back(static_cast<unsigned char>(w & 0xFF));
}

void putWord(QByteArray& out, unsigned w)
{
    out.append(char(w >> 8));
    out.append(char(w & 0xFF));
}

// Appends one DHT segment. Its length field counts itself (2), the id byte (1) and the counts (16)
// besides the symbols, so a DC table with 12 symbols has length 31. The high four bits of id are 0
// for DC and 1 for AC, the low four the table number.
void putHuffmanTable(QByteArray& out, unsigned id, const unsigned char* counts, const unsigned char* symbols)
{
    int total = 0;
    for (int l = 0; l < 16; ++l)
        total += counts[l];
    putWord(out, 0xFFC4);
    putWord(out, unsigned(total + 19));
    out.append(char(id));
    out.append(reinterpret_cast<const char*>(counts), 16);
    out.append(reinterpret_cast<const char*>(symbols), total);
}

// Number of significant bits, which is JPEG's size category of a magnitude: 0 gives 0, 1 gives 1,
// 5 gives 3.
unsigned bitLength(unsigned v)
{
    unsigned n = 0;
    for (; v; v >>= 1)
        ++n;
    return n;
}

} // namespace

TiffJpegCodec::TiffJpegCodec(TiffFileStruct* file, unsigned quality)
    : TiffCodec(file)
{
    // Rows are taken one byte per sample; two samples, or more than four, have no colour
    // transform and are refused rather than written as garbage.
    if (samplesPerPixel != 1 && samplesPerPixel != 3 && samplesPerPixel != 4)
        throw encodeError("Bad JPEG sample count");
    checkFrameSize(width, 0);
    photometric = int(file->photometric);
    directoryWidth_ = width;
    directoryRowBytes_ = rowBytes;
    cmyk = file->writeColorSpace == DataStorage::ColorSpaceCMYK;

    const unsigned q = std::min(std::max(quality, 1u), 100u);
    // Percentage applied to the example tables: quality 25 gives 200, 50 gives 100, 75 gives 50
    // and 100 gives 0. The lower clamp on quality also keeps the division away from zero.
    const unsigned scale = q < 50 ? 5000 / q : 200 - 2 * q;
    for (unsigned t = 0; t < 2; ++t) {
        const unsigned char* base = t == 0 ? kLuminanceQuant : kChrominanceQuant;
        std::vector<short> table(64);
        for (int z = 0; z < 64; ++z) {
            // The base tables are in natural order and the result in zig-zag order, which both
            // Tables and EncodeDCT expect. At quality 75 a base of 16 becomes (16 * 50 + 50) / 100
            // = 8. The clamp to 1 prevents a zero divisor at quality 100, and the one to 255 keeps
            // each entry in a single byte.
            const unsigned v = (unsigned(base[kNatural[z]]) * scale + 50) / 100;
            table[std::size_t(z)] = short(std::min(std::max(v, 1u), 255u));
        }
        qTables[static_cast<unsigned char>(t)] = table;
    }

    // Only YCbCr from RGB is subsampled. A single grey component covers one block (the pixels of
    // larger units would be lost), and TIFF readers refuse CMYK frames with factors other than 1.
    const bool subsampled = samplesPerPixel == 3;
    maxH = subsampled ? Detail::samplingFactor(file->yCbCrSubsampling[0]) : 1;
    maxV = subsampled ? Detail::samplingFactor(file->yCbCrSubsampling[1]) : 1;
    // Only the first component carries the full factors; the others stay at 1x1. With 2x2
    // subsampling an MCU therefore holds four luma blocks, one Cb and one Cr.
    compH[0] = static_cast<unsigned char>(maxH);
    compV[0] = static_cast<unsigned char>(maxV);
    quantSel[0] = dcSel[0] = acSel[0] = 0;
    // CMYK is coded as it stands, every ink with the luminance tables: TIFF readers hand the
    // decoded components over without a colour transform, so YCCK would reach them as false
    // colours.
    for (int c = 1; c < samplesPerPixel; ++c) {
        compH[c] = compV[c] = 1;
        quantSel[c] = dcSel[c] = acSel[c] = samplesPerPixel == 4 ? 0 : 1;
    }

    dcTable0 = std::make_unique<c_derived_tbl>();
    acTable0 = std::make_unique<c_derived_tbl>();
    dcTable1 = std::make_unique<c_derived_tbl>();
    acTable1 = std::make_unique<c_derived_tbl>();
    // The largest symbol allowed is 15 for DC, whose symbols are plain sizes, and 255 for AC,
    // whose symbols pack run and size into a byte.
    jpeg_make_c_derived_tbl(dcTable0.get(), 15, kDcLuminanceCounts, kDcSymbols);
    jpeg_make_c_derived_tbl(acTable0.get(), 255, kAcLuminanceCounts, kAcLuminanceSymbols);
    jpeg_make_c_derived_tbl(dcTable1.get(), 15, kDcChrominanceCounts, kDcSymbols);
    jpeg_make_c_derived_tbl(acTable1.get(), 255, kAcChrominanceCounts, kAcChrominanceSymbols);

    // One byte per sample whatever the directory says: the frame is 8-bit.
    bitsPerSample = 8;
    rowBytes = width * samplesPerPixel;
    InitBuffer();
}

TiffJpegCodec::~TiffJpegCodec() = default;

// Expands the counts into one length per code, numbers the codes in rising order, then files code
// and length under each symbol. With the luminance DC counts, symbol 0 gets 00, symbols 1 to 5 get
// 010 to 110 and symbol 6 gets 1110. `symbols` must hold as many entries as the counts add up to.
void TiffJpegCodec::jpeg_make_c_derived_tbl(c_derived_tbl* table, int maxSymbol, const unsigned char* counts,
                                            const unsigned char* symbols)
{
    unsigned char lengths[257] = {};
    quint32 codes[257] = {};
    int n = 0;
    for (int l = 1; l <= 16; ++l)
        for (int i = 0; i < counts[l - 1]; ++i) {
            if (n >= 256)
                throw encodeError("Bad huff table");
            lengths[n++] = static_cast<unsigned char>(l);
        }
    quint32 code = 0;
    int k = 0;
    for (int length = lengths[0]; k < n; ++length) {
        while (k < n && lengths[k] == length)
            codes[k++] = code++;
        // All codes of this length must fit in it.
        if (code > (1u << length))
            throw encodeError("Bad huff table");
        // Going one length further appends a zero bit to the first unused code. This also happens
        // for lengths without codes, and it keeps any shorter code from being the beginning of a
        // longer one.
        code <<= 1;
    }
    // The sizes must start at zero: a non-zero size is how the loop below notices a symbol listed
    // twice, and emit_bits refuses a symbol whose size is still zero.
    std::memset(table->size, 0, sizeof table->size);
    std::memset(table->code, 0, sizeof table->code);
    for (int i = 0; i < n; ++i) {
        const int s = symbols[i];
        if (s > maxSymbol || table->size[s])
            throw encodeError("Bad huff table");
        table->code[s] = codes[i];
        table->size[s] = lengths[i];
    }
}

// Builds start-of-image, one DQT segment per quantisation table, the Huffman tables and
// end-of-image. Strips refer to these tables by number only, so the numbers written here must
// match quantSel, dcSel and acSel.
QByteArray TiffJpegCodec::Tables() const
{
    QByteArray out;
    putWord(out, 0xFFD8);
    for (const auto& [number, table] : qTables) {
        const bool wide = std::any_of(table.begin(), table.end(), [](short v) { return v > 255; });
        putWord(out, 0xFFDB);
        // The length covers itself, the precision and number byte, and 64 values of one or two
        // bytes: 2 + 1 + 64 = 67 or 2 + 1 + 128 = 131. The values are already in the zig-zag order
        // that the segment needs.
        putWord(out, wide ? 131 : 67);
        out.append(char((wide ? 16 : 0) + number));
        for (short v : table) {
            if (wide)
                putWord(out, unsigned(v));
            else
                out.append(char(v));
        }
    }
    putHuffmanTable(out, 0x00, kDcLuminanceCounts, kDcSymbols);
    putHuffmanTable(out, 0x10, kAcLuminanceCounts, kAcLuminanceSymbols);
    // The writing constructor fills quantisation tables 0 and 1, so the second Huffman pair is
    // written for grey and CMYK too, although their components select table 0.
    if (qTables.size() > 1) {
        putHuffmanTable(out, 0x01, kDcChrominanceCounts, kDcSymbols);
        putHuffmanTable(out, 0x11, kAcChrominanceCounts, kAcChrominanceSymbols);
    }
    putWord(out, 0xFFD9);
    return out;
}

// Writes the start of one strip: start-of-image, frame header and scan header. The size check
// comes first so that a refused strip leaves no bytes in the stream. The selectors, sampling
// factors, width and rows must be set before the call.
void TiffJpegCodec::WriteJpegHeader()
{
    checkFrameSize(width, rows);
    const unsigned nf = samplesPerPixel;
    std::vector<unsigned char> header;
    putWord(header, 0xFFD8);
    if (cmyk) {
        putWord(header, 0xFFEE);
        // The Adobe segment's length counts itself (2), the name (5), three words (6) and the
        // transform byte (1).
        putWord(header, 14);
        for (char ch : {'A', 'd', 'o', 'b', 'e'})
            header.push_back(static_cast<unsigned char>(ch));
        putWord(header, 100);
        putWord(header, 0);
        putWord(header, 0);
        header.push_back(0); // no colour transform
    }
    putWord(header, 0xFFC0);
    // Eight fixed bytes, including the length field, and three for each component: 17 for RGB.
    putWord(header, 3 * nf + 8);
    header.push_back(8);
    putWord(header, rows);
    putWord(header, width);
    header.push_back(static_cast<unsigned char>(nf));
    for (unsigned i = 0; i < nf; ++i) {
        header.push_back(static_cast<unsigned char>(i + 1));
        // Horizontal factor in the high four bits and vertical in the low four, so 2x2 is written
        // as 0x22.
        header.push_back(static_cast<unsigned char>((compH[i] << 4) | compV[i]));
        header.push_back(static_cast<unsigned char>(quantSel[i]));
    }
    putWord(header, 0xFFDA);
    putWord(header, 2 * nf + 6);
    header.push_back(static_cast<unsigned char>(nf));
    for (unsigned i = 0; i < nf; ++i) {
        header.push_back(static_cast<unsigned char>(i + 1));
        header.push_back(static_cast<unsigned char>((dcSel[i] << 4) | acSel[i]));
    }
    // Coefficients 0 to 63 in one scan without successive approximation, as baseline JPEG
    // requires.
    header.push_back(0);
    header.push_back(63);
    header.push_back(0);
    stream_->WriteBuffer(header.data(), qint64(header.size()));
}

// Each strip is a JPEG stream of its own, so the DC predictors and the bit buffer start again from
// zero. rowIndex counts the rows of the strip, and lastRow is the strip index of the last row in
// the group being collected: 15 at first when maxV is 2.
void TiffJpegCodec::PreEncodeStrip(unsigned stripRows)
{
    rows = stripRows;
    WriteJpegHeader();
    dcPred.assign(samplesPerPixel, 0);
    rowIndex = 0;
    lastRow = int(8 * maxV) - 1;
    bitBuffer = 0;
    bitCount = 0;
    rowsPending = false;
    pending_.clear();
    stripOpen_ = true;
}

void TiffJpegCodec::PreEncodeTile(unsigned tileWidth, unsigned length)
{
    // Checked before the width changes, so a refused tile leaves the width and the buffer as they
    // were.
    checkFrameSize(tileWidth, length);
    if (tileWidth != width) {
        // The row buffer is as wide as the rows it holds.
        width = tileWidth;
        rowBytes = width * samplesPerPixel;
        InitBuffer();
    }
    PreEncodeStrip(length);
}

// Collects rows until 8 * maxV of them are there, then codes them as one MCU row. Without an open
// strip the data is dropped and still reported as taken. A piece shorter than rowBytes takes up a
// whole buffer row.
int TiffJpegCodec::EncodeRow(const unsigned char* row, int n)
{
    if (!stripOpen_ || n <= 0)
        return std::max(n, 0);
    const int group = int(8 * maxV);
    for (int done = 0; done < n;) {
        const int count = std::min(int(rowBytes), n - done);
        // Maps the strip row to its place in the group: with groups of 16, row 20 has lastRow 31
        // and goes to 20 + 16 - 31 - 1 = 4.
        std::memcpy(rowPtrs[std::size_t(rowIndex + group - lastRow - 1)], row + done, std::size_t(count));
        done += count;
        if (rowIndex++ == lastRow) {
            EncodeStrip();
            lastRow += group;
            rowsPending = false;
        } else {
            rowsPending = true;
        }
    }
    return n;
}

// Codes one group of rows, that is one MCU row and not the whole strip. workRows is a copy of the
// row pointers that moves right by one MCU at a time, so rowPtrs still points at the row starts
// for the next group. Bits that do not fill a byte stay in bitBuffer, as the coded data runs on
// from group to group.
void TiffJpegCodec::EncodeStrip()
{
    PadGroup();
    workRows = rowPtrs;
    const unsigned mcuWidth = 8 * maxH;
    // Rounded up so that a partly covered MCU is coded too: a width of 100 with 16-pixel MCUs
    // gives 7.
    const unsigned mcus = (width + mcuWidth - 1) / mcuWidth;
    const std::size_t advance = std::size_t(samplesPerPixel) * mcuWidth;
    for (unsigned m = 0; m < mcus; ++m) {
        WriteMCU();
        for (unsigned char*& p : workRows)
            p += advance;
    }
    writePending();
}

// The blocks beyond the image's right and bottom edges are coded like the rest; filled with
// the edge pixels they cost few bits and leave the chroma averages of the edge MCUs unspoilt,
// where stale buffer rows would bleed into the visible pixels.
void TiffJpegCodec::PadGroup()
{
    const int group = int(8 * maxV);
    // Rows present in this group. EncodeRow has already advanced rowIndex but not yet lastRow, so
    // a full first group of 16 gives 16 - (15 + 1 - 16) = 16; a flush after five rows gives 5.
    const int filled = rowIndex - (lastRow + 1 - group);
    if (filled <= 0 || width == 0)
        return;
    const std::size_t spp = samplesPerPixel;
    const std::size_t mcuWidth = 8 * std::size_t(maxH);
    const std::size_t rounded = (std::size_t(width) + mcuWidth - 1) / mcuWidth * mcuWidth;
    for (int y = 0; y < filled; ++y) {
        unsigned char* row = rowPtrs[std::size_t(y)];
        const unsigned char* last = row + (std::size_t(width) - 1) * spp;
        for (std::size_t x = width; x < rounded; ++x)
            std::memcpy(row + x * spp, last, spp);
    }
    // Copied after the rows were widened, so the bottom right corner is filled as well.
    for (int y = filled; y < group; ++y)
        std::memcpy(rowPtrs[std::size_t(y)], rowPtrs[std::size_t(filled) - 1], rounded * spp);
}

// Takes the samples of one MCU from workRows into a block list per component, then transforms and
// codes them component by component. Samples are shifted by 128 to lie around zero; Cb and Cr need
// no shift because their formulas already give values around zero.
void TiffJpegCodec::WriteMCU()
{
    const unsigned spp = samplesPerPixel;
    if (spp == 1) {
        float* block = blocks[0].data();
        for (unsigned y = 0; y < 8; ++y)
            for (unsigned x = 0; x < 8; ++x)
                block[y * 8 + x] = float(workRows[y][x]) - 128.f;
    } else if (spp == 4) {
        for (unsigned c = 0; c < 4; ++c)
            for (unsigned y = 0; y < 8; ++y)
                for (unsigned x = 0; x < 8; ++x)
                    blocks[c][y * 8 + x] = float(workRows[y][x * 4 + c]) - 128.f;
    } else {
        float* cb = blocks[1].data();
        float* cr = blocks[2].data();
        std::fill(cb, cb + 64, 0.f);
        std::fill(cr, cr + 64, 0.f);
        for (unsigned y = 0; y < 8 * maxV; ++y) {
            const unsigned char* row = workRows[y];
            for (unsigned x = 0; x < 8 * maxH; ++x) {
                const unsigned char* p = row + x * spp;
                const float r = p[0];
                const float g = p[1];
                const float b = p[2];
                // Luma blocks are numbered row by row inside the MCU. With 2x2 factors, the pixel
                // x = 9, y = 10 falls in block 3 at row 2, column 1, so luma is 192 + 16 + 1 =
                // 209; its chroma cell is 5 * 8 + 4 = 44.
                const unsigned luma = 64 * ((y / 8) * maxH + x / 8) + (y % 8) * 8 + x % 8;
                const unsigned chroma = (y / maxV) * 8 + x / maxH;
                blocks[0][luma] = 0.299f * r + 0.587f * g + 0.114f * b - 128.f;
                cb[chroma] += -0.16874f * r - 0.33126f * g + 0.5f * b;
                cr[chroma] += 0.5f * r - 0.41869f * g - 0.08131f * b;
            }
        }
        // Each chroma cell has summed maxH * maxV pixels, so dividing by that gives their average.
        const float units = float(maxH * maxV);
        for (int i = 0; i < 64; ++i) {
            cb[i] /= units;
            cr[i] /= units;
        }
    }
    short coeffs[64];
    for (unsigned c = 0; c < spp; ++c) {
        const std::vector<short>& q = qTables[static_cast<unsigned char>(quantSel[c])];
        const c_derived_tbl* dc = dcSel[c] == 0 ? dcTable0.get() : dcTable1.get();
        const c_derived_tbl* ac = acSel[c] == 0 ? acTable0.get() : acTable1.get();
        const unsigned count = unsigned(compH[c]) * compV[c];
        // The blocks of one component share a single DC predictor, which carries over from MCU to
        // MCU until the next strip starts.
        for (unsigned b = 0; b < count; ++b) {
            EncodeDCT(coeffs, blocks[c].data() + 64 * b, q);
            WriteBlock(coeffs, dcPred[c], dc, ac);
        }
    }
}

// Transforms the rows first and then the columns, which takes 1024 multiplications where the
// direct sum takes 4096. v is the horizontal and u the vertical frequency. A flat block of value
// 100 gives a DC term of 800, or 50 after division by a quantiser of 16. The result is in zig-zag
// order, as WriteBlock reads it.
void TiffJpegCodec::EncodeDCT(short* coeffs, const float* block, const std::vector<short>& q)
{
    const Detail::DctTable& dct = Detail::dctTable();
    float t[8][8]; // t[v][y]
    for (int y = 0; y < 8; ++y)
        for (int v = 0; v < 8; ++v) {
            float sum = 0.f;
            for (int x = 0; x < 8; ++x)
                sum += block[y * 8 + x] * dct.m[x][v];
            t[v][y] = sum;
        }
    float f[64];
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            float sum = 0.f;
            for (int y = 0; y < 8; ++y)
                sum += t[v][y] * dct.m[y][u];
            f[u * 8 + v] = sum;
        }
    // Rounded to nearest: truncation would pull every coefficient toward zero and cost several
    // dB at any quality.
    for (int z = 0; z < 64; ++z)
        coeffs[z] = short(std::lround(f[kNatural[z]] / float(q[std::size_t(z)])));
}

// Codes the DC value as its difference from the previous block of the component, then the other
// coefficients as pairs of zero run and value.
void TiffJpegCodec::WriteBlock(const short* coeffs, short& pred, const c_derived_tbl* dc, const c_derived_tbl* ac)
{
    const int diff = coeffs[0] - pred;
    pred = coeffs[0];
    const unsigned dcBits = bitLength(unsigned(std::abs(diff)));
    // The DC tables have codes for sizes up to 11 only.
    if (dcBits > 11)
        throw encodeError("Bad DCT coefficient");
    emit_bits(dc->code[dcBits], dc->size[dcBits]);
    // A negative value is sent as the low bits of value - 1: 3 becomes 11 and -3 becomes 00.
    // emit_bits masks off the higher bits.
    if (dcBits)
        emit_bits(unsigned(diff < 0 ? diff - 1 : diff), int(dcBits));
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int v = coeffs[k];
        if (v == 0) {
            ++run;
            continue;
        }
        // A symbol holds a run of at most 15, so longer ones first send 0xF0 for each sixteen
        // zeros: a run of 35 sends two and leaves 3. This waits for a non-zero coefficient, since
        // zeros at the end are covered by the end-of-block code.
        for (; run > 15; run -= 16)
            emit_bits(ac->code[0xF0], ac->size[0xF0]);
        const unsigned bits = bitLength(unsigned(std::abs(v)));
        if (bits > 10)
            throw encodeError("Bad DCT coefficient");
        // Two zeros followed by the value 5, which has three bits, give the symbol 0x23 and then
        // the bits 101.
        const unsigned symbol = (unsigned(run) << 4) + bits;
        emit_bits(ac->code[symbol], ac->size[symbol]);
        emit_bits(unsigned(v < 0 ? v - 1 : v), int(bits));
        run = 0;
    }
    // When coefficient 63 is not zero the block is complete, run is 0 and no end-of-block code is
    // sent.
    if (run > 0)
        emit_bits(ac->code[0], ac->size[0]);
}

void TiffJpegCodec::emit_bits(unsigned code, int size)
{
    if (size == 0)
        throw encodeError("Invalid Huffman table entry");
    // Fewer than 8 bits wait between calls and a code adds at most 16, so the bits still needed
    // fit in the 32-bit buffer; those already written drop off the top.
    bitBuffer = (bitBuffer << size) | (code & ((1u << size) - 1));
    bitCount += size;
    while (bitCount >= 8) {
        const unsigned char byte = static_cast<unsigned char>(bitBuffer >> (bitCount - 8));
        pending_.push_back(byte);
        // A zero byte must follow each 0xFF in coded data, or a reader would take it for the start
        // of a marker.
        if (byte == 0xFF)
            pending_.push_back(0);
        bitCount -= 8;
    }
}

void TiffJpegCodec::writePending()
{
    if (pending_.empty())
        return;
    stream_->WriteBuffer(pending_.data(), qint64(pending_.size()));
    pending_.clear();
}

int TiffJpegCodec::FlushData()
{
    if (!stripOpen_)
        return 0;
    // Cleared first, so a second call writes nothing.
    stripOpen_ = false;
    if (rowsPending)
        EncodeStrip();
    rowsPending = false;
    // Fills the last byte with ones. With 3 bits waiting, five ones complete the byte and the
    // other two are dropped; with none waiting nothing comes out.
    emit_bits(0x7F, 7);
    bitCount = 0;
    // The end marker goes straight into pending_, because emit_bits would put a zero byte after
    // its 0xFF.
    pending_.push_back(0xFF);
    pending_.push_back(0xD9);
    writePending();
    return 0;
}

} // namespace Nurvo::Document::FileFormat::Codecs
