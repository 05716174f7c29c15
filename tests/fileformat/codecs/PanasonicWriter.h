#pragma once

// The Panasonic block-packed sensor layout written the way PanasonicCodec reads it, for the
// codec tests and the RAW test kit's RW2 files.
#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Nurvo::Test {

// Writes fields where the decoder takes them: 0x4000-byte buffers whose bits are consumed from
// the top down, each 16-byte block from its last byte to its first. A bit written twice means the
// layout of the test stream is wrong, not the codec.
class PanasonicWriter
{
public:
    void put(unsigned n, unsigned value)
    {
        if (position_ == 0) {
            buffers_.emplace_back(0x4000, 0);
            used_.emplace_back(0x4000, 0);
        }
        position_ = (position_ - int(n)) & 0x1FFFF;
        const unsigned byte = (unsigned(position_) >> 3) ^ 0x3FF0;
        for (unsigned i = 0; i < n; ++i) {
            const unsigned index = (position_ & 7) + i;
            const unsigned at = byte + index / 8;
            ASSERT_LT(at, 0x4000u);
            const unsigned char mask = static_cast<unsigned char>(1u << (index % 8));
            ASSERT_FALSE(used_.back()[at] & mask) << "bit written twice at byte " << at;
            used_.back()[at] |= mask;
            if ((value >> i) & 1)
                buffers_.back()[at] |= mask;
        }
    }

    // The file stores each buffer from byte `split` on, then its first `split` bytes.
    QByteArray file(unsigned split) const
    {
        QByteArray out;
        for (const auto& b : buffers_) {
            out.append(reinterpret_cast<const char*>(b.data()) + split, int(0x4000 - split));
            out.append(reinterpret_cast<const char*>(b.data()), int(split));
        }
        return out;
    }

private:
    int position_ = 0;
    std::vector<std::vector<unsigned char>> buffers_;
    std::vector<std::vector<unsigned char>> used_;
};

// Encodes `targets` row by row. Each group of 14 loads its two predictors from the first samples
// (limited to 16..4095) and codes the rest as steps of 2^shift; with `shiftCodes` = {0} a
// step of up to 127 is exact. Returns what the stream holds (the targets wherever they were
// representable).
inline std::vector<std::vector<unsigned short>> encodePanasonic(PanasonicWriter& w, const std::vector<std::vector<unsigned short>>& targets,
                                 const std::vector<unsigned>& shiftCodes, std::mt19937& rng)
{
    std::vector<std::vector<unsigned short>> held;
    for (const std::vector<unsigned short>& target : targets) {
        std::vector<unsigned short> out(target.size());
        unsigned pred[2] = {0, 0};
        bool loaded[2] = {false, false};
        int shift = 0;
        for (std::size_t i = 0; i < target.size(); ++i) {
            const int k = int(i % 14);
            if (k == 0)
                loaded[0] = loaded[1] = false;
            if (k % 3 == 2) {
                const unsigned code = shiftCodes[rng() % shiftCodes.size()];
                w.put(2, code);
                shift = 4 >> (3 - code);
            }
            const int p = int(i & 1);
            const int t = target[i];
            if (!loaded[p]) {
                // A loaded predictor has 12 bits and a non-zero high byte.
                const unsigned v = unsigned(std::clamp(t, 16, 4095));
                w.put(8, v >> 4);
                w.put(4, v & 15);
                pred[p] = v;
                loaded[p] = true;
            } else if (t == int(pred[p])) {
                w.put(8, 0);
            } else {
                const unsigned mask = ~(~0u << shift);
                unsigned j;
                if (shift == 4 || int(pred[p]) - (0x80 << shift) < 0) {
                    const int base = int(pred[p] & mask);
                    j = unsigned(std::clamp((t - base) >> shift, 1, 255));
                    pred[p] = unsigned(base) + (j << shift);
                } else {
                    j = unsigned(std::clamp(((t - int(pred[p])) >> shift) + 128, 1, 255));
                    pred[p] = pred[p] - (0x80u << shift) + (j << shift);
                }
                w.put(8, j);
            }
            out[i] = static_cast<unsigned short>(pred[p]);
        }
        held.push_back(out);
    }
    return held;
}

} // namespace Nurvo::Test
