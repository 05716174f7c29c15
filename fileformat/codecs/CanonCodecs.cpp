/*
 * Turns three kinds of Canon sensor data into 16-bit samples, pulling bytes from a shared stream
 * on demand. The two Huffman decoders fill an internal buffer, one JPEG row or one block of 64
 * samples, and copy from it, so a request may have any length and need not match the buffer.
 * Predictors, leftover bits and the place in the buffer live on between requests, so data has to
 * be requested in stream order. The 10-bit decoder keeps only a small bit buffer. Stream errors
 * raised while decoding are caught in each DecodeRow and become a short count.
 */
#include "fileformat/codecs/CanonCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "HuffmanNode.h"
#include "fileformat/codecs/DecodeSamples_p.h"

#include <algorithm>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

// ---- CanonHuffmanCodec -------------------------------------------------------------------

CanonHuffmanCodec::CanonHuffmanCodec(BaseReadWrite* stream, const std::vector<unsigned char>& dht,
                                     int initialPredictor, unsigned columns, unsigned samplesPerMcu,
                                     unsigned extraLuma)
    : BaseCodec(stream)
    , extraLuma_(extraLuma)
    , position_(0)
    , samplesPerMcu_(samplesPerMcu)
{
    // Each table: a class/number byte, 16 counts, then as many symbols as they add up to. A table
    // cut short by the payload's end is not taken.
    for (std::size_t at = 0; at + 17 <= dht.size();) {
        // The class/number byte is stepped over, not read: a table's index in tables_ is its place
        // in the payload.
        const unsigned char* counts = dht.data() + at + 1;
        std::size_t symbols = 0;
        for (int i = 0; i < 16; ++i)
            symbols += counts[i];
        if (at + 17 + symbols > dht.size())
            break;
        tables_.emplace_back(HuffmanNode::BuildTree(counts, counts + 16));
        // Counts that add up to 12, for example, make a table of 29 bytes, and the next one starts
        // right behind it.
        at += 17 + symbols;
    }
    // With extraLuma 1, positions 0 and 1 use table 0 and positions 2 to 5 use table 1.
    for (unsigned i = 0; i < kMaxSamplesPerMcu; ++i)
        tableChoice_[i] = i <= extraLuma ? 0 : 1;

    // Returning early leaves ready_ false, which makes DecodeRow give 0 before it touches the
    // tables or the empty row buffer.
    if (samplesPerMcu == 0 || samplesPerMcu > kMaxSamplesPerMcu || columns == 0 || columns > kMaxColumns)
        return;
    for (unsigned i = 0; i < samplesPerMcu; ++i) {
        const std::size_t t = std::size_t(tableChoice_[i]);
        if (t >= tables_.size() || !tables_[t])
            return;
    }
    running_.assign(samplesPerMcu, 0);
    rowStart_.assign(samplesPerMcu, initialPredictor);
    rowBuffer_.assign(std::size_t(columns) * samplesPerMcu, 0);
    // A position at the buffer's end means "used up", so the first request decodes a row instead
    // of handing out these zeros.
    position_ = quint32(rowBuffer_.size());
    ready_ = true;
    // Only the tables the MCU positions choose: a payload may define many more.
    std::size_t used = 0;
    for (unsigned i = 0; i < samplesPerMcu; ++i)
        used = std::max(used, std::size_t(tableChoice_[i]) + 1);
    for (std::size_t t = 0; t < used; ++t) {
        lookups_.emplace_back(tables_[t].get(), true);
        // All or nothing: a single unusable look-up table clears the list, and the empty list
        // sends DecodeRow to the tree-walking ReadScanline for every row.
        if (!lookups_.back().usable()) {
            lookups_.clear();
            break;
        }
    }
}

CanonHuffmanCodec::~CanonHuffmanCodec() = default;

void CanonHuffmanCodec::Reset() { bits_.clear(); }

// Both ways of reading bits share this prediction code and differ only in the callable, which has
// to consume exactly one difference per call, in MCU order. Example with extraLuma 1 and
// rowStart_[0] at 100: differences 3 and 2 in the first MCU give 103 and 105, the next MCU's first
// luma builds on 105, and the next row starts again from 103.
template <class Difference>
void CanonHuffmanCodec::decodeLine(Difference difference)
{
    const bool lumaChain = extraLuma_ >= 1;
    // samplesPerMcu_ cannot be 0 here, since DecodeRow comes this far only when ready_ is set.
    const std::size_t columns = rowBuffer_.size() / samplesPerMcu_;
    // Predictors are only ever seen as 16-bit samples; keeping them to 16 bits spares hostile
    // data a signed overflow.
    const auto wrap = [](qint32 v) { return qint32(quint16(v)); };
    qint32 lastLuma = 0;
    std::size_t index = 0;
    for (std::size_t m = 0; m < columns; ++m) {
        for (quint32 i = 0; i < samplesPerMcu_; ++i, ++index) {
            const int d = difference(i);
            // The very first luma of a row is left out of the chain, because lastLuma holds
            // nothing from this row yet; it takes the last branch.
            if (lumaChain && i <= extraLuma_ && (m > 0 || i > 0))
                running_[i] = wrap(lastLuma + d);
            else if (m > 0)
                running_[i] = wrap(running_[i] + d);
            else
                running_[i] = rowStart_[i] = wrap(rowStart_[i] + d);
            // Has to follow the update of running_, so that the next luma, in this MCU or the next
            // one, builds on the finished value.
            if (i <= extraLuma_)
                lastLuma = running_[i];
            rowBuffer_[index] = static_cast<unsigned short>(running_[i]);
        }
    }
}

void CanonHuffmanCodec::ReadScanline()
{
    const HuffmanNode* trees[kMaxSamplesPerMcu] = {};
    for (quint32 i = 0; i < samplesPerMcu_; ++i)
        trees[i] = tables_[std::size_t(tableChoice_[i])].get();
    // The decoded symbol is the bit length of the difference that follows it, so the symbol must
    // be read first.
    decodeLine([&](quint32 i) { return bits_.difference(stream_, bits_.symbol(stream_, trees[i])); });
}

bool CanonHuffmanCodec::readScanlineFromWindow(qint64& position)
{
    // Asks for the most bytes a row could take before anything is decoded. A refusal therefore
    // leaves predictors and bits_ untouched, and ReadScanline can decode the same row from its
    // start.
    if (!window_.ensure(stream_, position, Detail::BlockBits::worstBytes(rowBuffer_.size())))
        return false;
    const Detail::HuffmanLookup* tables[kMaxSamplesPerMcu] = {};
    for (quint32 i = 0; i < samplesPerMcu_; ++i)
        tables[i] = &lookups_[std::size_t(tableChoice_[i])];
    // Starts from the bits left over in bits_, and finish hands the remainder back below, so block
    // and byte reading can alternate from row to row.
    Detail::BlockBits bits(window_.at(position), bits_);
    decodeLine([&](quint32 i) { return bits.difference(*tables[i]); });
    position += qint64(bits.finish(bits_));
    return true;
}

int CanonHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return count;
    if (!ready_)
        return 0;
    // Requests may span any number of rows: each row is decoded when the last one is used up.
    const quint32 rowSize = quint32(rowBuffer_.size());
    // Without look-up tables or random access, position stays -1 and the loop below neither seeks
    // nor asks for the position.
    const bool blocks = blockReads_ && !lookups_.empty() && stream_->RandomAccess();
    // Where the byte road would stand; the window's reads move the stream elsewhere meanwhile.
    qint64 position = blocks ? stream_->Position() : -1;
    bool seekBack = false;
    int done = 0;
    try {
        while (done < count) {
            if (position_ >= rowSize) {
                if (position >= 0 && readScanlineFromWindow(position)) {
                    seekBack = true;
                } else {
                    // Earlier window reads may have left the stream elsewhere; byte reading must
                    // resume exactly where the last row ended.
                    if (position >= 0)
                        stream_->Seek(quint64(position));
                    seekBack = false;
                    ReadScanline();
                    // Picks up where byte reading stopped, so the next row can try the window
                    // again from the right place.
                    if (position >= 0)
                        position = stream_->Position();
                }
                // Reached only after a complete row, so samples of a half-decoded one are not
                // handed out.
                position_ = 0;
            }
            // With rows of 100 samples, 10 of them unread, a request for 250 copies 10, 100, 100
            // and 40, and leaves 60 for the next request.
            const int n = int(std::min<quint32>(quint32(count - done), rowSize - position_));
            std::memcpy(row + done, rowBuffer_.data() + position_, std::size_t(n) * sizeof(unsigned short));
            position_ += quint32(n);
            done += n;
        }
    } catch (const FileFormatError&) {
        position_ = rowSize; // the row in hand is incomplete
    }
    // Needed only if the last decoded row came from the window; after byte reading the stream
    // already stands in the right place.
    if (seekBack)
        stream_->Seek(quint64(position));
    return done;
}

// ---- CRWHuffmanCodec ---------------------------------------------------------------------

namespace {

// In each pair the sixteen counts must add up to the length of the symbol array, 13 or 162,
// because the tree is built from the two together.
struct CrwTables
{
    unsigned char dcCounts[16];
    unsigned char dcSymbols[13];
    unsigned char acCounts[16];
    unsigned char acSymbols[162];
};

const CrwTables kCrwTables[3] = {
    {{0x00, 0x01, 0x04, 0x02, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     {0x04, 0x03, 0x05, 0x06, 0x02, 0x07, 0x01, 0x08, 0x09, 0x00, 0x0a, 0x0b, 0xff},
     {0x00, 0x02, 0x02, 0x02, 0x01, 0x04, 0x02, 0x01, 0x02, 0x05, 0x01, 0x01, 0x00, 0x00, 0x00, 0x8b},
     {0x03, 0x04, 0x02, 0x05, 0x01, 0x06, 0x07, 0x08, 0x12, 0x13, 0x11, 0x14, 0x09, 0x15, 0x22, 0x00, 0x21,
      0x16, 0x0a, 0xf0, 0x23, 0x17, 0x24, 0x31, 0x32, 0x18, 0x19, 0x33, 0x25, 0x41, 0x34, 0x42, 0x35, 0x51,
      0x36, 0x37, 0x38, 0x29, 0x79, 0x26, 0x1a, 0x39, 0x56, 0x57, 0x28, 0x27, 0x52, 0x55, 0x58, 0x43, 0x76,
      0x59, 0x77, 0x54, 0x61, 0xf9, 0x71, 0x78, 0x75, 0x96, 0x97, 0x49, 0xb7, 0x53, 0xd7, 0x74, 0xb6, 0x98,
      0x47, 0x48, 0x95, 0x69, 0x99, 0x91, 0xfa, 0xb8, 0x68, 0xb5, 0xb9, 0xd6, 0xf7, 0xd8, 0x67, 0x46, 0x45,
      0x94, 0x89, 0xf8, 0x81, 0xd5, 0xf6, 0xb4, 0x88, 0xb1, 0x2a, 0x44, 0x72, 0xd9, 0x87, 0x66, 0xd4, 0xf5,
      0x3a, 0xa7, 0x73, 0xa9, 0xa8, 0x86, 0x62, 0xc7, 0x65, 0xc8, 0xc9, 0xa1, 0xf4, 0xd1, 0xe9, 0x5a, 0x92,
      0x85, 0xa6, 0xe7, 0x93, 0xe8, 0xc1, 0xc6, 0x7a, 0x64, 0xe1, 0x4a, 0x6a, 0xe6, 0xb3, 0xf1, 0xd3, 0xa5,
      0x8a, 0xb2, 0x9a, 0xba, 0x84, 0xa4, 0x63, 0xe5, 0xc5, 0xf3, 0xd2, 0xc4, 0x82, 0xaa, 0xda, 0xe4, 0xf2,
      0xca, 0x83, 0xa3, 0xa2, 0xc3, 0xea, 0xc2, 0xe2, 0xe3}},
    {{0x00, 0x02, 0x02, 0x03, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     {0x03, 0x02, 0x04, 0x01, 0x05, 0x00, 0x06, 0x07, 0x09, 0x08, 0x0a, 0x0b, 0xff},
     {0x00, 0x02, 0x02, 0x01, 0x04, 0x01, 0x04, 0x01, 0x03, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x8c},
     {0x02, 0x03, 0x01, 0x04, 0x05, 0x12, 0x11, 0x06, 0x13, 0x07, 0x08, 0x14, 0x22, 0x09, 0x21, 0x00, 0x23,
      0x15, 0x31, 0x32, 0x0a, 0x16, 0xf0, 0x24, 0x33, 0x41, 0x42, 0x19, 0x17, 0x25, 0x18, 0x51, 0x34, 0x43,
      0x52, 0x29, 0x35, 0x61, 0x39, 0x71, 0x62, 0x36, 0x53, 0x26, 0x38, 0x1a, 0x37, 0x81, 0x27, 0x91, 0x79,
      0x55, 0x45, 0x28, 0x72, 0x59, 0xa1, 0xb1, 0x44, 0x69, 0x54, 0x58, 0xd1, 0xfa, 0x57, 0xe1, 0xf1, 0xb9,
      0x49, 0x47, 0x63, 0x6a, 0xf9, 0x56, 0x46, 0xa8, 0x2a, 0x4a, 0x78, 0x99, 0x3a, 0x75, 0x74, 0x86, 0x65,
      0xc1, 0x76, 0xb6, 0x96, 0xd6, 0x89, 0x85, 0xc9, 0xf5, 0x95, 0xb4, 0xc7, 0xf7, 0x8a, 0x97, 0xb8, 0x73,
      0xb7, 0xd8, 0xd9, 0x87, 0xa7, 0x7a, 0x48, 0x82, 0x84, 0xea, 0xf4, 0xa6, 0xc5, 0x5a, 0x94, 0xa4, 0xc6,
      0x92, 0xc3, 0x68, 0xb5, 0xc8, 0xe4, 0xe5, 0xe6, 0xe9, 0xa2, 0xa3, 0xe3, 0xc2, 0x66, 0x67, 0x93, 0xaa,
      0xd4, 0xd5, 0xe7, 0xf8, 0x88, 0x9a, 0xd7, 0x77, 0xc4, 0x64, 0xe2, 0x98, 0xa5, 0xca, 0xda, 0xe8, 0xf3,
      0xf6, 0xa9, 0xb2, 0xb3, 0xf2, 0xd2, 0x83, 0xba, 0xd3}},
    {{0x00, 0x00, 0x06, 0x03, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     {0x06, 0x05, 0x07, 0x04, 0x08, 0x03, 0x09, 0x02, 0x00, 0x0a, 0x01, 0x0b, 0xff},
     {0x00, 0x00, 0x06, 0x02, 0x01, 0x03, 0x03, 0x02, 0x05, 0x01, 0x02, 0x02, 0x08, 0x0a, 0x00, 0x75},
     {0x04, 0x05, 0x03, 0x06, 0x02, 0x07, 0x01, 0x08, 0x09, 0x12, 0x13, 0x14, 0x11, 0x15, 0x0a, 0x16, 0x17,
      0xf0, 0x00, 0x22, 0x21, 0x18, 0x23, 0x19, 0x24, 0x32, 0x31, 0x25, 0x33, 0x38, 0x37, 0x34, 0x35, 0x36,
      0x39, 0x79, 0x57, 0x58, 0x59, 0x28, 0x56, 0x78, 0x27, 0x41, 0x29, 0x77, 0x26, 0x42, 0x76, 0x99, 0x1a,
      0x55, 0x98, 0x97, 0xf9, 0x48, 0x54, 0x96, 0x89, 0x47, 0xb7, 0x49, 0xfa, 0x75, 0x68, 0xb6, 0x67, 0x69,
      0xb9, 0xb8, 0xd8, 0x52, 0xd7, 0x88, 0xb5, 0x74, 0x51, 0x46, 0xd9, 0xf8, 0x3a, 0xd6, 0x87, 0x45, 0x7a,
      0x95, 0xd5, 0xf6, 0x86, 0xb4, 0xa9, 0x94, 0x53, 0x2a, 0xa8, 0x43, 0xf5, 0xf7, 0xd4, 0x66, 0xa7, 0x5a,
      0x44, 0x8a, 0xc9, 0xe8, 0xc8, 0xe7, 0x9a, 0x6a, 0x73, 0x4a, 0x61, 0xc7, 0xf4, 0xc6, 0x65, 0xe9, 0x72,
      0xe6, 0x71, 0x91, 0x93, 0xa6, 0xda, 0x92, 0x85, 0x62, 0xf3, 0xc5, 0xb2, 0xa4, 0x84, 0xba, 0x64, 0xa5,
      0xb3, 0xd2, 0x81, 0xe5, 0xd3, 0xaa, 0xc4, 0xca, 0xf2, 0xb1, 0xe4, 0xd1, 0x83, 0x63, 0xea, 0xc3, 0xe2,
      0x82, 0xf1, 0xa3, 0xc2, 0xa1, 0xc1, 0xe3, 0xa2, 0xe1}},
};

} // namespace

CrwCodeTable CRWHuffmanCodec::CodeTable(unsigned table)
{
    // The pointers returned refer to constants that last as long as the program, so callers need
    // not copy or free them.
    const CrwTables& t = kCrwTables[std::min(table, 2u)];
    return {t.dcCounts, t.dcSymbols, t.acCounts, t.acSymbols};
}

CRWHuffmanCodec::CRWHuffmanCodec(BaseReadWrite* stream, unsigned width, unsigned table)
    : BaseCodec(stream)
    , width_(width)
{
    const CrwCodeTable t = CodeTable(table);
    dcTree_.reset(HuffmanNode::BuildTree(t.dcCounts, t.dcSymbols));
    acTree_.reset(HuffmanNode::BuildTree(t.acCounts, t.acSymbols));
}

CRWHuffmanCodec::CRWHuffmanCodec(BaseReadWrite* stream, unsigned width, unsigned height, unsigned table)
    : CRWHuffmanCodec(stream, width, table)
{
    // The low bits come first; the Huffman data follows them. A flag, not position 0, tells that
    // they exist, so an area at the very start of the stream is still read.
    lowBits_ = true;
    // Must be taken before the Seek below, which moves the stream on to the Huffman data. For 1000
    // by 800 samples that data starts 200000 bytes later.
    lowBitsPosition_ = stream_->Position();
    // Data that ends inside the low bits holds no Huffman data: decoding the low bits as such
    // would only give noise.
    if (!stream_->Seek(quint64(lowBitsPosition_) + quint32(width * height) / 4))
        width_ = 0;
}

CRWHuffmanCodec::~CRWHuffmanCodec() = default;

void CRWHuffmanCodec::GetBuffer()
{
    // Zeroed up front, so positions that a run, an 0xFF symbol or an early end of block skips mean
    // "no change".
    int coefficient[64] = {};
    for (int k = 0; k < 64; ++k) {
        const unsigned s = bits_.symbol(stream_, (k == 0 ? dcTree_ : acTree_).get());
        // A zero symbol ends the block only after the first coefficient; at k = 0 it just means a
        // DC difference of 0.
        if (k > 0 && s == 0)
            break; // end of block
        // Takes up one position, leaves it zero and reads no further bits.
        if (s == 0xFF)
            continue;
        // The high four bits count zeros to skip, the low four give the length of the difference.
        // Symbol 0x23 at k = 5 moves to 7, reads 3 bits and goes on at 8; 0xF0 skips 15 and the
        // loop adds one, so 16 positions stay zero.
        k += int(s >> 4); // zero run
        const unsigned length = s & 15;
        if (length > 0) {
            // Read even when the run has gone past 63: the bits belong to this symbol, and leaving
            // them would put the next block out of step.
            const int d = bits_.difference(stream_, length);
            if (k <= 63)
                coefficient[k] = d;
        }
    }
    // Differences of 5 and then -2 in two blocks give first coefficients of 5 and 3.
    dcCarry_ += quint32(coefficient[0]);
    coefficient[0] = int(dcCarry_);

    unsigned short samples[64];
    for (int i = 0; i < 64; ++i) {
        // Checked per sample because a row can start inside a block: with a width of 100, the
        // second block restarts the bases at its index 36.
        if (column_ == 0)
            base_[0] = base_[1] = 512;
        if (++column_ == width_)
            column_ = 0;
        // Each coefficient is a step from the sample two places earlier. As a block has an even
        // length, the alternation carries on unbroken into the next one.
        base_[i & 1] += quint32(coefficient[i]);
        samples[i] = static_cast<unsigned short>(base_[i & 1]);
    }

    if (lowBits_) {
        // Huffman data and low bits are read in turn from one stream, so its place in the Huffman
        // data is kept and restored on both ways out.
        const qint64 back = stream_->Position();
        try {
            if (!stream_->Seek(quint64(lowBitsPosition_)))
                throw FileFormatError::ReadError();
            for (unsigned short& s : samples) {
                // Each byte serves four samples, highest bits first. A block uses 16 whole bytes
                // and ends with no bits waiting, so the next one can start cleanly after its seek.
                if (lowBitsLeft_ < 2) {
                    lowBitsByte_ = stream_->GetChar();
                    lowBitsLeft_ = 8;
                }
                lowBitsLeft_ -= 2;
                // A sample of 300 with low bits 2 becomes 1202.
                s = static_cast<unsigned short>(s * 4 + ((lowBitsByte_ >> lowBitsLeft_) & 3));
            }
        } catch (const FileFormatError&) {
            stream_->Seek(quint64(back));
            throw;
        }
        lowBitsPosition_ += 16;
        stream_->Seek(quint64(back));
    }
    // Only a whole block is handed out: one cut short by an error leaves nothing behind.
    std::copy(samples, samples + 64, block_);
    blockPosition_ = 0;
}

int CRWHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return count;
    // Without a width there are no row starts for the bases to return to (and the width is
    // cleared when the Huffman data lies past the end).
    if (width_ == 0)
        return 0;
    int done = 0;
    try {
        while (done < count) {
            // If GetBuffer throws, blockPosition_ stays at 64, so the count covers only samples
            // from complete blocks and a later request does not copy the old block again.
            if (blockPosition_ >= 64)
                GetBuffer();
            // A request for 100 samples on a fresh codec takes 64 and then 36; the other 28 wait
            // in block_ for the next request.
            const int n = std::min(count - done, 64 - blockPosition_);
            std::copy(block_ + blockPosition_, block_ + blockPosition_ + n, row + done);
            blockPosition_ += n;
            done += n;
        }
    } catch (const FileFormatError&) {
    }
    return done;
}

// ---- Canon10Bit --------------------------------------------------------------------------

int Canon10Bit::DecodeRow(unsigned short* row, int count)
{
    return Detail::decodeSamples(row, count, [this]() -> unsigned short {
        // At most 9 bits are waiting here, so one 16-bit word is enough and the total of 25 fits
        // the 32-bit buffer. From empty, the count after each sample runs 6, 12, 2, 8, 14, 4, 10,
        // 0: eight samples from five words.
        if (bitCount_ < 10) {
            // If ReadWord throws, neither the buffer nor the count has changed yet, so the waiting
            // bits are kept.
            bitBuffer_ = (bitBuffer_ << 16) + stream_->ReadWord();
            bitCount_ += 16;
        }
        bitCount_ -= 10;
        // Bits already used stay above the wanted ten until later shifts push them out, which is
        // why the mask is needed.
        return static_cast<unsigned short>((bitBuffer_ >> bitCount_) & 0x3FF);
    });
}

} // namespace Nurvo::Document::FileFormat::Codecs
