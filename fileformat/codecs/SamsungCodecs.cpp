/*
 * Rebuilds rows of sensor samples by adding coded differences to predictions. The Huffman codec
 * stores samples as it goes and returns the number finished. The two block codecs instead build a
 * row in a local vector, 16 columns at a time, copy it out once it is complete, and pass it to
 * NextRow, because later rows predict from the two rows above. In SamsungCodec5, Reset reads the
 * strip header that steers the row decoding, so it has to run at the start of a strip.
 */
#include "fileformat/codecs/SamsungCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "HuffmanNode.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

// Pairs of (length, code left-aligned in 16 bits); the symbol is the position in the list.
const std::vector<unsigned short> kSamsungCodes = {
    6, 0xD000, 5, 0xD800, 4, 0xF000, 4, 0xC000, 3, 0x0000, 2, 0x8000, 2, 0x4000,
    3, 0x2000, 4, 0xE000, 7, 0xD400, 8, 0xD600, 9, 0xD700, 10, 0xD780, 10, 0xD7C0,
};

// A sample of `row` with positions outside it taken from the nearest column that exists; an
// absent row reads as `missing`.
unsigned short at(const std::vector<unsigned short>& row, int x, unsigned short missing)
{
    // Must precede the clamp, which needs at least one column. The rows above are empty until
    // NextRow has supplied them.
    if (row.empty())
        return missing;
    return row[std::size_t(std::clamp(x, 0, int(row.size()) - 1))];
}

} // namespace

SamsungHuffmanCodec::SamsungHuffmanCodec(BaseReadWrite* stream)
    : BaseCodec(stream)
    , tree_(HuffmanNode::BuildTree(kSamsungCodes))
{
}

SamsungHuffmanCodec::~SamsungHuffmanCodec() = default;

void SamsungHuffmanCodec::Reset()
{
    // predictors_ and row_ are left alone, so prediction runs on from one strip into the next.
    bits_.clear();
}

int SamsungHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return 0;
    int done = 0;
    try {
        for (int column = 0; column < count; ++column) {
            // The symbol is the bit length of the difference that follows it, so these two reads
            // depend on their order.
            const unsigned length = bits_.symbol(stream_, tree_.get());
            const int diff = bits_.difference(stream_, length);
            row[column] = static_cast<unsigned short>(predictors_.next(row_, column, diff));
            ++done;
        }
    } catch (const FileFormatError&) {
        return done;
    }
    // Counted only for a complete row: after a failure the next call decodes under the same row
    // number.
    ++row_;
    return count;
}

unsigned SamsungBlockBase::Bits(int n)
{
    if (n <= 0)
        return 0;
    // One refill is enough, since callers ask for at most 16 bits. With 3 bits left and n 5, the
    // count goes to 35 and then 30, and the result is the 3 old bits followed by the top 2 of the
    // new word. Spent bits stay above bitCount_ until the mask cuts them off.
    if (bitCount_ < n) {
        bitBuffer_ = (bitBuffer_ << 32) + stream_->ReadLong();
        bitCount_ += 32;
    }
    bitCount_ -= n;
    return unsigned(bitBuffer_ >> bitCount_) & ((1u << n) - 1);
}

int SamsungBlockBase::CheckedLength(int length)
{
    if (length < 0 || length > 16)
        throw FileFormatError::ReadError();
    return length;
}

int SamsungBlockBase::Signed(unsigned value, int length)
{
    if (length == 0)
        return 0;
    // For length 4, the value 9 has its top bit set and becomes 9 - 16 = -7, while 5 stays 5.
    // Length 0 is dealt with above because the shift by length - 1 would be negative.
    return (value >> (length - 1)) & 1 ? int(value) - (1 << length) : int(value);
}

void SamsungBlockBase::NextRow(std::vector<unsigned short>& current)
{
    // Rotates the buffers without copying samples; `current` comes back holding the oldest row, so
    // the caller must be done with it. Failed rows do not get here and leave the history as it
    // was.
    beforePrevious_.swap(previous_);
    previous_.swap(current);
    ++row_;
}

int SamsungCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return 0;
    // Each row starts on a new 32-bit word; bits left over from the row before are dropped.
    bitBuffer_ = 0;
    bitCount_ = 0;
    // A short last group is decoded whole; only the columns that exist are stored.
    const int width = (count + 15) / 16 * 16;
    std::vector<unsigned short> current(std::size_t(width), 0);
    try {
        int len[4];
        std::fill(len, len + 4, row_ < 2 ? 7 : 4);
        for (int t = 0; t < width; t += 16) {
            const unsigned dir = Bits(1);
            int op[4];
            for (int& o : op)
                o = int(Bits(2));
            // The lengths carry over from group to group within a row: 0 keeps one, 1 and 2 move
            // it by one, 3 replaces it with a 4-bit value. A step below 0 or above 16 fails the
            // whole row.
            for (int c = 0; c < 4; ++c) {
                if (op[c] == 3)
                    len[c] = int(Bits(4));
                else if (op[c] == 2)
                    len[c] = CheckedLength(len[c] - 1);
                else if (op[c] == 1)
                    len[c] = CheckedLength(len[c] + 1);
            }
            for (int c = 0; c < 16; ++c) {
                // The even columns of the group come first, then the odd ones, and each length
                // serves four samples. For c = 13 the column is t + 11 and the length len[3].
                const int odd = c >> 3;
                const int column = t + ((c & 7) << 1) + odd;
                const int length = len[odd * 2 + ((c & 7) >= 4 ? 1 : 0)];
                const int value = Signed(Bits(length), length);
                int predictor;
                // Vertical prediction takes even columns from the row above and odd ones from two
                // rows up. Otherwise all samples of one parity share the last column of that
                // parity in the preceding group, t - 2 or t - 1.
                if (dir)
                    predictor = at(odd ? beforePrevious_ : previous_, column, 128);
                else
                    predictor = t == 0 ? 128 : current[std::size_t(t - 2 + odd)];
                current[std::size_t(column)] = static_cast<unsigned short>(predictor + value);
            }
        }
    } catch (const FileFormatError&) {
        return 0;
    }
    std::copy(current.begin(), current.begin() + count, row);
    NextRow(current);
    return count;
}

void SamsungCodec5::Reset()
{
    bitBuffer_ = 0;
    bitCount_ = 0;
    try {
        // The 9 skipped bytes, the option byte and three words add up to the 16 header bytes; the
        // first and third words are read only to move past them.
        if (!stream_->Skip(9))
            throw FileFormatError::ReadError();
        option_ = stream_->GetChar();
        stream_->ReadWord();
        initial_ = stream_->ReadWord();
        stream_->ReadWord();
        headerRead_ = true;
    } catch (const FileFormatError&) {
        headerRead_ = false;
    }
}

int SamsungCodec5::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0 || !headerRead_)
        return 0;
    bitBuffer_ = 0;
    bitCount_ = 0;
    // The row's length is padded to a multiple of 16 bytes counted from here: after 20 bytes read,
    // the final Skip passes over 12.
    const qint64 rowStart = stream_->Position();
    const int r = row_;
    const int parity = r & 1;
    std::vector<unsigned short> current(std::size_t(count), 0);
    try {
        int lent[3][2];
        for (auto& pair : lent)
            pair[0] = pair[1] = r < 2 ? 7 : 4;
        int len[4] = {lent[0][0], lent[0][0], lent[0][0], lent[0][0]};
        int mag = 0;
        int pmode = 7;
        for (int t = 0; t + 15 < count; t += 16) {
            if (!(option_ & 4) && t % 64 == 0) {
                // Codes 0, 1 and 2 change mag by 0, -2 and +2; code 3 replaces it with a 12-bit
                // value. In between, it holds for 64 columns.
                const unsigned i = Bits(2);
                mag = i < 3 ? mag + ("204"[i] - 50) : int(Bits(12));
            }
            // With option bit 2, one bit picks mode 7 or 3 for each group. Without it, a 1 keeps
            // the mode of the preceding group and a 0 announces a new 3-bit one.
            if (option_ & 2)
                pmode = 7 - 4 * int(Bits(1));
            else if (!Bits(1))
                pmode = int(Bits(3));
            if ((option_ & 1) || !Bits(1)) {
                unsigned code[4];
                for (unsigned& c : code)
                    c = Bits(2);
                for (int c = 0; c < 4; ++c) {
                    // Even rows use histories 0 and 1 in turn, odd rows 2 and 0. Codes 0, 1 and 2
                    // add 0, +1 and -1 to the older of the two lengths in the history, not the
                    // latest. From {4, 4}, code 1 gives 5 and leaves {4, 5}, so the next length
                    // with this history starts from 4 again.
                    const int h = (parity * 2 + (c & 1)) % 3;
                    len[c] = code[c] < 3 ? lent[h][0] + ("120"[code[c]] - 49) : int(Bits(4));
                    len[c] = CheckedLength(len[c]);
                    lent[h][0] = lent[h][1];
                    lent[h][1] = len[c];
                }
            }
            for (int c = 0; c < 16; ++c) {
                // Columns of the row's own parity come first: on an odd row, c = 0 to 7 gives
                // columns 1, 3 to 15 of the group, and c = 8 to 15 gives 0, 2 to 14.
                const int column = t + ((((c & 7) << 1) ^ (c >> 3) ^ parity));
                int predictor;
                if (pmode == 7 || r < 2) {
                    predictor = t == 0 ? initial_ : current[std::size_t(t - 2 + (column & 1))];
                } else {
                    // Positions past either end of the rows above read their nearest column.
                    const bool shifted = (column & 1) == parity;
                    const auto P = [&](int x) {
                        if (!shifted)
                            return at(beforePrevious_, x, 0);
                        return at(previous_, parity ? x - 1 : x + 1, 0);
                    };
                    // The two digits, less 4, are column offsets whose samples are averaged,
                    // rounding up. Mode 3 reads offset 0 twice, mode 2 averages -2 and 0, and mode
                    // 6 reads +4 twice.
                    const int a = "0224468"[pmode] - '0';
                    const int b = "0244668"[pmode] - '0';
                    predictor = (P(column - 4 + a) + P(column - 4 + b) + 1) >> 1;
                }
                const int length = len[c >> 2];
                int diff = int(Bits(length));
                if (length > 0 && ((diff >> (length - 1)) & 1))
                    diff -= 1 << length;
                // With mag 2, the differences -1, 0 and 1 become -3, 2 and 7; with mag 0 they stay
                // as they are.
                diff = diff * (2 * mag + 1) + mag;
                current[std::size_t(column)] = static_cast<unsigned short>(predictor + diff);
            }
        }
        // The last row may end the file short of its boundary: nothing is lost then.
        stream_->Skip(((rowStart - stream_->Position()) % 16 + 16) % 16);
    } catch (const FileFormatError&) {
        return 0;
    }
    // Columns past the last whole group carry no data; they are stored as 0.
    std::copy(current.begin(), current.end(), row);
    NextRow(current);
    return count;
}

} // namespace Nurvo::Document::FileFormat::Codecs
