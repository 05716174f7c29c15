/*
 * Holds three independent row decoders that read differences from a bit stream and add them to
 * predicted samples. Predictions draw on earlier rows, so rows must be requested in order from the
 * first. A stream error ends a row early: the Olympus and Pentax decoders return the samples
 * finished so far, the Leaf decoder returns 0. In none of the three does a failed row advance the
 * row history or row count. The Leaf decoder also parses a JPEG header in its constructor, and its
 * rows depend on what was found there.
 */
#include "fileformat/codecs/OlympusPentaxLeafCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "HuffmanNode.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace Nurvo::Document::FileFormat::Codecs {

// ---------------------------------------------------------------- Olympus

OlympusHuffmanCodec::OlympusHuffmanCodec(BaseReadWrite* stream, unsigned width)
    : BaseCodec(stream)
    , width_(width)
{
    // The history starts as zeros, so the first two rows are predicted from 0 above.
    rows_[0].assign(width, 0);
    rows_[1].assign(width, 0);
}

int OlympusHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    // The row history holds `width` samples: a longer request stops there.
    const int n = std::min<qint64>(count, width_) > 0 ? int(std::min<qint64>(count, width_)) : 0;
    // After the swap at the end of a row, rows_[0] is the row two above the next one, which has
    // the same row parity.
    const unsigned short* up = rows_[0].data();
    // Separate state for even and odd columns, starting afresh in every row: the last magnitude, a
    // running bias, and the number of successive magnitudes of at most 16.
    int carry[2][3] = {{0, 0, 0}, {0, 0, 0}};
    int done = 0;
    try {
        for (; done < n; ++done) {
            int* c = carry[done & 1];
            // The width of the next magnitude adapts to the last one. With c[0] = 300 and c[2] =
            // 0, k is 2 and nbits grows from 4 to 7, where 300 >> 9 is 0. After three small
            // magnitudes in succession k is 0 and the minimum drops from 4 bits to 2.
            const int k = c[2] < 3 ? 2 : 0;
            int nbits = 2 + k;
            while (nbits < 16 && (unsigned(c[0]) & 0xFFFF) >> (nbits + k))
                ++nbits;
            const unsigned head = bits_.get(stream_, 3);
            const int low = int(head & 3);
            const int sign = (head & 4) ? -1 : 0;
            // Up to twelve 0 bits before a 1 give the high part; twelve of them escape to a field.
            int high = 0;
            while (high < 12 && bits_.get(stream_, 1) == 0)
                ++high;
            // With nbits = 7 the escape field has 9 bits, of which the last is dropped, so high
            // reaches 255 and the magnitude 32767.
            if (high == 12)
                high = int(bits_.get(stream_, unsigned(16 - nbits)) >> 1);
            c[0] = (high << nbits) | int(bits_.get(stream_, unsigned(nbits)));
            // XOR with -1 maps m to -m - 1, so zero has no second code. A magnitude of 20 with the
            // sign set and a bias of 2 gives diff = -21 + 2 = -19; the new bias is (-57 + 2) >> 5
            // = -2, and c[2] returns to 0.
            const int diff = (c[0] ^ sign) + c[1];
            c[1] = (3 * diff + c[1]) >> 5;
            c[2] = c[0] > 16 ? 0 : c[2] + 1;

            int predictor;
            const int north = up[done];
            if (done < 2) {
                predictor = north;
            } else {
                // Neighbours are taken two columns away to stay on the same column parity.
                const int west = row[done - 2];
                const int northWest = up[done - 2];
                // A northwest value strictly between the other two indicates a slope. Steps above
                // 32 extend it, so west 100, northwest 150 and north 200 predict 150; gentler
                // slopes use the mean.
                if ((west < northWest && northWest < north) || (north < northWest && northWest < west)) {
                    if (std::abs(west - northWest) > 32 || std::abs(north - northWest) > 32)
                        predictor = west + north - northWest;
                    else
                        predictor = (west + north) >> 1;
                } else {
                    // Off a slope, the neighbour on the side of the larger change wins: west 100,
                    // northwest 100 and north 180 predict 180.
                    predictor = std::abs(north - northWest) < std::abs(west - northWest) ? west : north;
                }
            }
            // The two low bits travel uncoded, so the difference counts in steps of 4. The sum
            // wraps to 16 bits.
            row[done] = static_cast<unsigned short>(predictor + diff * 4 + low);
        }
    } catch (const FileFormatError&) {
        return done;
    }
    // Reached by complete rows alone. The finished row replaces the older one, and the swap makes
    // it the newer of the two.
    std::copy(row, row + n, rows_[0].begin());
    std::swap(rows_[0], rows_[1]);
    return n;
}

// ---------------------------------------------------------------- Pentax

PentaxHuffmanCodec::PentaxHuffmanCodec(BaseReadWrite* stream, std::vector<unsigned char>& counts,
                                       std::vector<unsigned char>& symbols)
    : BaseCodec(stream)
{
    // The builder reads 16 counts and as many symbols as they add up to: short lists are padded.
    unsigned char lengths[16] = {};
    std::copy_n(counts.begin(), std::min<std::size_t>(counts.size(), 16), lengths);
    // Sized by the sum of the 16 counts, so surplus symbols are dropped and missing ones read as
    // 0.
    std::vector<unsigned char> values(std::accumulate(lengths, lengths + 16, std::size_t(0)), 0);
    std::copy_n(symbols.begin(), std::min(symbols.size(), values.size()), values.begin());
    tree_.reset(HuffmanNode::BuildTree(lengths, values.data()));
}

PentaxHuffmanCodec::~PentaxHuffmanCodec() = default;

// Clears the bit reader alone. predictors_ and rows_ keep their values, so decoding continues with
// the next row rather than starting the image again.
void PentaxHuffmanCodec::Reset()
{
    bits_.clear();
}

int PentaxHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    if (!tree_ || count <= 0)
        return 0;
    int done = 0;
    try {
        for (; done < count; ++done) {
            // The decoded symbol is the length from which difference() forms the signed step, so
            // the symbol has to be read first.
            const int diff = bits_.difference(stream_, bits_.symbol(stream_, tree_.get()));
            // The predictor state lives on between rows, and rows_ and the column tell it where
            // this sample lies.
            row[done] = static_cast<unsigned short>(predictors_.next(rows_, done, diff));
        }
    } catch (const FileFormatError&) {
        return done;
    }
    ++rows_;
    return done;
}

// ---------------------------------------------------------------- Leaf

namespace {

unsigned readBigWord(BaseReadWrite* stream)
{
    // The first read has its own statement because the operands of | have no fixed order of
    // evaluation.
    const unsigned high = stream->GetChar();
    return (high << 8) | stream->GetChar();
}

} // namespace

// Reads the header from the stream's current position and leaves the stream at the compressed data
// when all goes well. Whether rows can be decoded is recorded in usable_, not reported by an
// exception.
LeafJpegCodec::LeafJpegCodec(BaseReadWrite* stream)
    : BaseCodec(stream)
{
    try {
        ReadJpegHeader();
    } catch (const FileFormatError&) {
        // What was read stands; the checks below decide whether rows can be decoded.
    }
    if (trees_.empty())
        return;
    // Components without a table of their own share the last one read, so indices 0 to 5 exist
    // from here on.
    while (trees_.size() < 6)
        trees_.push_back(trees_.back());
    // Samples 0 to extraLuma_ use the first table and the rest the second. The loops must stay in
    // this order, since the second overwrites trees_[1]: with extraLuma_ = 1 the result is A, A,
    // B, B, B, B.
    if (extraLuma_ > 0) {
        for (std::size_t c = 2; c < 6; ++c)
            trees_[c] = trees_[1];
        for (std::size_t c = 1; c <= extraLuma_; ++c)
            trees_[c] = trees_[0];
    }
    // A unit of more than six samples has no tables or row-start predictors for its tail.
    usable_ = width_ > 0 && samples_ > 0 && samples_ <= 6;
    for (std::size_t c = 0; usable_ && c < samples_; ++c)
        usable_ = trees_[c] != nullptr;
    // Room for two rows, the current one and the one above, which swap places by the parity of
    // rows_.
    if (usable_)
        rowBuffer_.assign(std::size_t(2) * samples_ * width_, 0);
}

LeafJpegCodec::~LeafJpegCodec() = default;

// Walks the marker segments up to the scan header, collecting the frame size, Huffman tables and
// restart interval. A word that is no marker, an unusable length or a failed skip also ends the
// walk.
void LeafJpegCodec::ReadJpegHeader()
{
    if (readBigWord(stream_) != 0xFFD8)
        return;
    bool frame = false;
    unsigned precision = 0;
    for (;;) {
        const unsigned marker = readBigWord(stream_);
        if ((marker >> 8) != 0xFF)
            break;
        const unsigned length = readBigWord(stream_);
        // A length below its own two bytes would step back over the segment forever.
        if (length < 2)
            break;
        if (marker == 0xFFC3) {
            precision = stream_->GetChar();
            height_ = quint16(readBigWord(stream_));
            width_ = quint16(readBigWord(stream_));
            const unsigned components = stream_->GetChar();
            stream_->GetChar(); // the first component's identifier
            const unsigned sampling = stream_->GetChar();
            // The first component's sampling factors give the luma samples per unit: 0x21 means 2
            // * 1 - 1 = 1 extra, so three components make four samples.
            extraLuma_ = static_cast<unsigned char>(((sampling >> 4) * (sampling & 15) - 1) & 3);
            samples_ = static_cast<unsigned char>(components + extraLuma_);
            precision_ = static_cast<unsigned char>(precision);
            frame = true;
            // Ten bytes are used up by now, counting the two of the length itself.
            if (length > 10 && !stream_->Skip(qint64(length) - 10))
                break;
        } else if (marker == 0xFFC4) {
            // 19 bytes go to the length, the table byte and the counts, which leaves 1 to 64
            // symbols.
            if (length < 20 || length > 83)
                break;
            stream_->GetChar(); // table class and number
            unsigned char counts[16];
            for (auto& count : counts)
                count = stream_->GetChar();
            // The counts may ask for more symbols than the segment holds: the rest stay 0.
            std::vector<unsigned char> symbols(std::accumulate(counts, counts + 16, std::size_t(0)) + 1, 0);
            for (unsigned i = 0; i < length - 19; ++i) {
                const unsigned char symbol = stream_->GetChar();
                // Symbols beyond the counts are still read, so that the stream ends on the segment
                // boundary.
                if (i < symbols.size())
                    symbols[i] = symbol;
            }
            trees_.emplace_back(HuffmanNode::BuildTree(counts, symbols.data()));
        } else if (marker == 0xFFDD) {
            restartInterval_ = quint16(readBigWord(stream_));
            if (length > 4 && !stream_->Skip(qint64(length) - 4))
                break;
        } else if (marker == 0xFFDA) {
            // The component count is followed by two bytes per component, then the predictor
            // number, one more byte and the point transform in the low four bits. With one
            // component these are at 3 and 5; bytes past the end read as 0.
            const QByteArray payload = stream_->Read(qint64(length) - 2);
            const auto at = [&payload](int i) { return i < payload.size() ? unsigned(quint8(payload[i])) : 0u; };
            const int components = int(at(0));
            predictor_ = static_cast<unsigned char>(at(2 * components + 1));
            // The point transform lowers the precision that sets the starting predictor: 14 bits
            // with a transform of 1 gives 13.
            if (frame)
                precision_ = static_cast<unsigned char>(precision - (at(2 * components + 3) & 15));
            break;
        } else if (!stream_->Skip(qint64(length) - 2)) {
            break;
        }
    }
    // Without a frame there are no dimensions, and the empty list makes the constructor stop
    // early.
    if (!frame)
        trees_.clear();
}

unsigned LeafJpegCodec::GetBits(unsigned n)
{
    return bits_.get(stream_, n);
}

// Decodes one whole row into the half of rowBuffer_ chosen by rows_. DecodeRow advances rows_
// after copying the result out.
void LeafJpegCodec::ReadJpegRow()
{
    const unsigned n = samples_;
    const unsigned e = extraLuma_;
    // An interval of 0 names no restarts: the predictors start once, at the first row.
    const bool restart = restartInterval_ ? (quint64(rows_) * width_) % restartInterval_ == 0 : rows_ == 0;
    // The interval counts units of the image and is tested at row starts: with a width of 1000 and
    // an interval of 2000, rows 0, 2, 4 and so on restart.
    if (restart) {
        // Half the sample range, for example 8192 at 14 bits.
        const qint32 start = precision_ >= 1 && precision_ <= 16 ? qint32(1) << (precision_ - 1) : 0;
        std::fill(std::begin(rowStart_), std::end(rowStart_), start);
        if (rows_ > 0) {
            // The search for the marker starts two bytes back, in case the bit reader has already
            // run into it.
            stream_->Skip(-2);
            unsigned last = stream_->GetChar();
            for (;;) {
                const unsigned c = stream_->GetChar();
                if (last == 0xFF && c >= 0xD0 && c <= 0xDF)
                    break;
                last = c;
            }
        }
        // Codes after a marker begin on a byte boundary, so leftover bits must not be used.
        bits_.clear();
    }
    const std::size_t rowLength = std::size_t(n) * width_;
    unsigned short* current = rowBuffer_.data() + (rows_ & 1) * rowLength;
    const unsigned short* previous = rowBuffer_.data() + ((rows_ + 1) & 1) * rowLength;
    int lastLuma = 0;
    for (unsigned x = 0; x < width_; ++x) {
        for (unsigned c = 0; c < n; ++c) {
            const std::size_t index = std::size_t(x) * n + c;
            const unsigned length = bits_.symbol(stream_, trees_[c].get());
            // Length 16 has no further bits to read. Modulo 65536, -32768 and 32768 are the same
            // difference.
            const int diff = length == 16 ? -32768 : bits_.difference(stream_, length);
            int predictor;
            // Luma samples follow one another across the unit and into the next, so sample 0
            // continues from the last luma of the unit to its left.
            if (e > 0 && c <= e && !(x == 0 && c == 0)) {
                predictor = lastLuma;
            } else if (x > 0) {
                predictor = current[index - n];
            } else {
                // The first column continues from the first sample of the row above, which
                // rowStart_ carries per component.
                predictor = rowStart_[c];
                // Only its low 16 bits reach a sample; wrapping keeps a long interval defined.
                rowStart_[c] = qint32(quint16(rowStart_[c] + diff));
            }
            // The first row and the first column keep the predictor chosen above. Elsewhere, with
            // 94 so far, rb = 100 and rc = 90, case 4 gives 104, case 5 gives 99, case 6 gives 102
            // and case 7 gives 97.
            if (x > 0 && rows_ > 0) {
                const int rb = previous[index];
                const int rc = previous[index - n];
                switch (predictor_) {
                case 1: break;
                case 2: predictor = rb; break;
                case 3: predictor = rc; break;
                case 4: predictor = predictor + rb - rc; break;
                case 5: predictor = predictor + ((rb - rc) >> 1); break;
                case 6: predictor = rb + ((predictor - rc) >> 1); break;
                case 7: predictor = (predictor + rb) >> 1; break;
                default: predictor = 0; break;
                }
            }
            current[index] = static_cast<unsigned short>(predictor + diff);
            if (c <= e)
                lastLuma = current[index];
        }
    }
}

// A full row is read from the stream whatever the count: a shorter request loses the tail, and a
// longer one gets just the row's samples.
int LeafJpegCodec::DecodeRow(unsigned short* row, int count)
{
    if (!usable_ || count <= 0)
        return 0;
    try {
        ReadJpegRow();
    } catch (const FileFormatError&) {
        return 0;
    }
    const std::size_t rowLength = std::size_t(samples_) * width_;
    const int copied = int(std::min<std::size_t>(std::size_t(count), rowLength));
    const unsigned short* current = rowBuffer_.data() + (rows_ & 1) * rowLength;
    std::copy(current, current + copied, row);
    ++rows_;
    return copied;
}

} // namespace Nurvo::Document::FileFormat::Codecs
