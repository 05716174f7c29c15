#pragma once

// The block road of the bit reader in HuffmanBits_p.h: the same differences, taken from a
// window of the stream's bytes through HuffmanLookup rather than one byte through the stream
// and one tree node at a time. The window reads ahead of the bits in use; a reader hands
// back the state HuffmanBits would hold after the same bits, and how far its byte reads would
// have gone, so either road can take over from the other between two lines.

#include "fileformat/codecs/HuffmanBits_p.h"
#include "fileformat/codecs/HuffmanLookup_p.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nurvo::Document::FileFormat::Detail {

// The stream's bytes from a position on, read in blocks. The stream's own position is moved by
// the reads; the caller puts it back where the bytes in use end.
class ByteWindow
{
public:
    // True when `need` bytes from `position` on are in the window, reading them when they are
    // not; false when the data ends before.
    bool ensure(BaseReadWrite* stream, qint64 position, std::size_t need);
    // The byte at `position`, which the last successful ensure covers.
    const unsigned char* at(qint64 position) const { return bytes_.data() + (position - base_); }

private:
    std::vector<unsigned char> bytes_;
    qint64 base_ = 0; // stream position of bytes_[0]
    std::size_t size_ = 0;
    bool ended_ = false;
};

// HuffmanBits over bytes in memory, starting from a HuffmanBits state. The bytes must hold
// worstBytes(n) for n samples, so that no read passes their end.
class BlockBits
{
public:
    BlockBits(const unsigned char* data, const HuffmanBits& state)
        : data_(data)
        , acc_(state.count > 0 ? state.buffer & ((quint64(1) << state.count) - 1) : 0)
        , avail_(state.count)
        , entry_(state.count)
    {
    }

    // Bytes that `samples` symbols and differences may read: 16 code bits and 16 difference bits
    // each, every byte possibly stuffed, and the read-ahead of a refill.
    static std::size_t worstBytes(std::size_t samples) { return 8 * samples + 32; }

    // HuffmanBits::difference(symbol(tree)) for the tree behind `table`.
    int difference(const HuffmanLookup& table)
    {
        if (avail_ < 32)
            refill();
        return table.difference(acc_, avail_);
    }

    // Leaves in `state` what HuffmanBits holds after the same bits and returns the bytes its
    // reads would have taken from `data` (those read ahead are given back).
    std::size_t finish(HuffmanBits& state) const
    {
        // HuffmanBits reads a byte only when its bits run out.
        const qint64 used = qint64(entry_) + 8 * qint64(loaded_) - avail_;
        const unsigned needed = used > entry_ ? unsigned((used - entry_ + 7) / 8) : 0u;
        const unsigned ahead = loaded_ - needed;
        state.count = avail_ - qint32(8 * ahead);
        state.buffer = quint32(acc_ >> (8 * ahead));
        return ahead == 0 ? next_ : starts_[needed % kStarts];
    }

private:
    // After a 0xFF byte the next one is dropped, as HuffmanBits::nextByte does.
    void refill()
    {
        while (avail_ <= 56) {
            const unsigned char c = data_[next_];
            starts_[loaded_ % kStarts] = next_;
            next_ += c == 0xFF ? 2 : 1;
            ++loaded_;
            acc_ = (acc_ << 8) | c;
            avail_ += 8;
        }
    }

    // At most 8 bytes are ahead (the accumulator's 64 bits), so 16 starts are always enough.
    static constexpr unsigned kStarts = 16;
    const unsigned char* data_;
    quint64 acc_;
    int avail_;           // bits of acc_ not yet used, the low ones
    const int entry_;     // bits the state held on entry
    unsigned loaded_ = 0; // bytes taken into acc_ since
    std::size_t next_ = 0;
    std::size_t starts_[kStarts] = {};
};

} // namespace Nurvo::Document::FileFormat::Detail
