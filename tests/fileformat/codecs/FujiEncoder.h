/*
 * Builds compressed files by following the decoder's prediction and writing the code that leads to
 * each wanted sample. encodeFujiImage cuts the image into vertical blocks, gives each a new
 * FujiBlockEncoder, and joins the results after the header and the size table. The block encoder
 * asks for samples through a callback, so only encodeFujiImage knows where a working line lies in
 * the image. Steps must run from the top down, since each predicts from the lines and statistics
 * the last one left; take comes after them.
 */
#pragma once

// A coder of the compressed Fuji sensor data: it writes what the decoder of FujiCodecs.h reads,
// for the codec tests and for RAF files built by the RAW test kit.

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace Nurvo::Test::Fuji {

using Row = std::vector<unsigned short>;

class BitWriter
{
public:
    void put(int n, unsigned value)
    {
        for (int i = n; i-- > 0;)
            push((value >> i) & 1);
    }
    void zeros(int n)
    {
        for (int i = 0; i < n; ++i)
            push(0);
    }
    // The first bit written is the highest of its byte, so a part-filled byte is moved up and
    // padded with zeros: the bits 101 end as 0xA0.
    QByteArray take()
    {
        QByteArray out = bytes_;
        if (count_)
            out.append(char(current_ << (8 - count_)));
        bytes_.clear();
        current_ = 0;
        count_ = 0;
        return out;
    }

private:
    void push(unsigned b)
    {
        current_ = (current_ << 1) | b;
        if (++count_ == 8) {
            bytes_.append(char(current_));
            current_ = 0;
            count_ = 0;
        }
    }
    QByteArray bytes_;
    unsigned current_ = 0;
    int count_ = 0;
};

// The encoder of one block: it keeps the decoder's working lines and statistics so that every
// code it writes makes the decoder store the wanted sample.
class FujiBlockEncoder
{
public:
    FujiBlockEncoder(int bits, int lineWidth, bool rawCodes)
        : bits_(bits)
        , q4_((1 << bits) - 1)
        , lineWidth_(lineWidth)
        , rawCodes_(rawCodes)
        , lines_(18, std::vector<int>(std::size_t(lineWidth + 2), 0))
    {
        // A set starts with sum 64 or 256 and count 1, so its first code has k = 6 for 12 bits and
        // k = 8 otherwise.
        const int maxDiff = bits == 12 ? 64 : 256;
        for (auto& parity : stats_)
            for (auto& set : parity)
                set.fill({maxDiff, 1});
    }

    // Codes six rows of the block; `want(line, sample)` gives each working line's samples.
    template <class Want>
    void step(const Want& want)
    {
        const int passes[6][3] = {{2, 7, 0}, {8, 15, 1}, {3, 9, 2}, {10, 16, 0}, {4, 11, 1}, {12, 17, 2}};
        for (int p = 0; p < 6; ++p) {
            int even = 0, odd = 1;
            while (even < lineWidth_ || odd < lineWidth_) {
                if (even < lineWidth_) {
                    for (int l : {passes[p][0], passes[p][1]})
                        sample(l, even, stats_[0][passes[p][2]], true, want(l, even));
                    even += 2;
                }
                // An odd sample is predicted from both even neighbours in its own line, so the
                // even ones run ahead: 0 to 8 come before 1. Lines need at least 9 samples, since
                // with 8 `even` stops at 8 and the odd ones never start.
                if (even > 8 && odd < lineWidth_) {
                    for (int l : {passes[p][0], passes[p][1]})
                        sample(l, odd, stats_[1][passes[p][2]], false, want(l, odd));
                    odd += 2;
                }
            }
            // A line's borders copy the ends of the line above, so they are set again once a pass
            // has coded that line.
            extend(p % 2 == 0 ? 2 : 15, p % 2 == 0 ? 4 : 17);
            extend(7, 12);
        }
        // The last two lines of each group become the context for the next six rows. They must be
        // copied before the clearing, which also wipes the borders that the final calls restore.
        const int moves[6][2] = {{3, 0}, {4, 1}, {11, 5}, {12, 6}, {16, 13}, {17, 14}};
        for (const auto& m : moves)
            lines_[std::size_t(m[1])] = lines_[std::size_t(m[0])];
        for (int l : {2, 3, 4, 7, 8, 9, 10, 11, 12, 15, 16, 17})
            std::fill(lines_[std::size_t(l)].begin(), lines_[std::size_t(l)].end(), 0);
        extend(2, 2);
        extend(7, 7);
        extend(15, 15);
    }

    QByteArray take() { return out_.take(); }

private:
    struct Pair
    {
        int value1, value2;
    };

    // The levels mirror each other around zero: 17 gives 1, 18 gives 2 and -18 gives -2. This lets
    // a gradient and its negative share one statistic.
    static int quant(int v)
    {
        if (v <= -276) return -4;
        if (v <= -67) return -3;
        if (v <= -18) return -2;
        if (v < 0) return -1;
        if (v == 0) return 0;
        if (v < 18) return 1;
        if (v < 67) return 2;
        if (v < 276) return 3;
        return 4;
    }

    int at(int line, int pos) const { return lines_[std::size_t(line)][std::size_t(pos + 1)]; }

    void extend(int first, int last)
    {
        for (int l = first; l <= last; ++l) {
            lines_[std::size_t(l)][0] = at(l - 1, 0);
            lines_[std::size_t(l)][std::size_t(lineWidth_ + 1)] = at(l - 1, lineWidth_ - 1);
        }
    }

    void sample(int line, int pos, std::array<Pair, 41>& set, bool even, int target)
    {
        const int Rb = at(line - 1, pos), Rc = at(line - 1, pos - 1), Rd = at(line - 1, pos + 1);
        int grad, interp;
        // Of Rc, Rd and Rf, the one that differs most from Rb is dropped and the other two are
        // averaged with Rb counted twice; on a tie for the largest difference Rf is dropped.
        if (even) {
            const int Rf = at(line - 2, pos);
            grad = 9 * quant(Rb - Rf) + quant(Rc - Rb);
            const int dc = std::abs(Rc - Rb), df = std::abs(Rf - Rb), dd = std::abs(Rd - Rb);
            if (dc > df && dc > dd)
                interp = (Rf + Rd + 2 * Rb) >> 2;
            else if (dd > dc && dd > df)
                interp = (Rf + Rc + 2 * Rb) >> 2;
            else
                interp = (Rd + Rc + 2 * Rb) >> 2;
        } else {
            const int Ra = at(line, pos - 1), Rg = at(line, pos + 1);
            grad = 9 * quant(Rb - Rc) + quant(Rc - Ra);
            interp = ((Rb > Rc && Rb > Rd) || (Rb < Rc && Rb < Rd)) ? (Ra + 2 * Rb + Rg) >> 2 : (Ra + Rg) >> 1;
        }
        // The gradient runs from -40 to 40, so 41 entries cover its absolute values; a negative
        // one flips the sign of the coded difference.
        Pair& g = set[std::size_t(std::abs(grad))];
        const int total = q4_ + 1;
        const int base = grad < 0 ? interp - target : target - interp;
        int best = -1, code = 0;
        // Differences a whole range apart stand for the same sample, so the one with the smallest
        // mapped value wins. In 12 bits, with prediction 4090, target 5 and a gradient of 0 or
        // more, -4085 maps to 8169, but -4085 + 4096 = 11 maps to 22.
        for (int c : {base, base - total, base + total}) {
            const int m = c >= 0 ? 2 * c : -2 * c - 1;
            if (best < 0 || m < best)
                best = m, code = c;
        }
        int k = 0;
        while ((g.value2 << k) < g.value1)
            ++k;
        // The long code is 35 zeros, a 1 and 12 bits for 12-bit data, or 41 zeros, a 1 and 14 bits
        // for 14-bit data. It stores best - 1, so a value of 0 must take the short form.
        const int limit = (bits_ == 12 ? 48 : 56) - bits_ - 1;
        if ((best >> k) >= limit || (rawCodes_ && best > 0)) {
            out_.zeros(limit);
            out_.put(1, 1);
            out_.put(bits_, unsigned(best - 1));
        } else {
            out_.zeros(best >> k);
            out_.put(1, 1);
            out_.put(k, unsigned(best) & ((1u << k) - 1));
        }
        // At a count of 64 the sum and the count are halved before the count rises, so it goes
        // from 64 to 33 and older differences weigh less.
        g.value1 += std::abs(code);
        if (g.value2 == 64) {
            g.value1 >>= 1;
            g.value2 >>= 1;
        }
        ++g.value2;
        lines_[std::size_t(line)][std::size_t(pos + 1)] = target;
    }

    int bits_, q4_, lineWidth_;
    bool rawCodes_;
    std::vector<std::vector<int>> lines_;
    std::array<Pair, 41> stats_[2][3];
    BitWriter out_;
};

// Gives 16 bytes, with the high byte of each word first. The block count has one byte and each
// dimension two, so they must stay within 255 and 65535.
inline QByteArray header(int bits, int height, int roundedWidth, int rawWidth, int blockSize, int blocks)
{
    QByteArray h;
    const auto word = [&](int v) {
        h.append(char(v >> 8));
        h.append(char(v));
    };
    word(0x4953);
    h.append(char(1));
    h.append(char(0));
    h.append(char(bits));
    word(height);
    word(roundedWidth);
    word(rawWidth);
    word(blockSize);
    h.append(char(blocks));
    word(height);
    return h;
}

struct FujiImage
{
    QByteArray file;       // junk, header, size table, blocks
    int headerAt;
    std::vector<Row> image; // rows × raw width
    std::vector<quint32> offsets, widths;
};

// Codes the image (rows of equal width, a multiple of six of them) in vertical blocks of
// `blockSize` columns, the last one narrower when the width is not a multiple of it; the file
// starts with `lead` junk bytes, so that offsets are seen to count from the file's start.
inline FujiImage encodeFujiImage(int bits, const std::vector<Row>& image, int blockSize, bool rawCodes,
                                 int lead = 37)
{
    const int height = int(image.size());
    const int rawWidth = height ? int(image[0].size()) : 0;
    const int blocks = (rawWidth + blockSize - 1) / blockSize;
    const int lineWidth = blockSize / 2;
    FujiImage f;
    f.image = image;
    std::vector<QByteArray> data;
    for (int b = 0; b < blocks; ++b) {
        const int first = b * blockSize;
        const int width = std::min(blockSize, rawWidth - first);
        f.widths.push_back(quint32(width));
        // A new encoder for each block keeps it independent of its neighbours' lines and
        // statistics.
        FujiBlockEncoder enc(bits, lineWidth, rawCodes);
        for (int top = 0; top < height; top += 6) {
            // Columns past the block's width are coded too; their values are never returned.
            const auto pixel = [&](int r, int c) {
                return c < width ? int(f.image[std::size_t(top + r)][std::size_t(first + c)])
                                 : int((c * 37 + r * 11) & ((1 << bits) - 1));
            };
            enc.step([&](int line, int s) {
                if (line <= 4)
                    return pixel(2 * (line - 2), 2 * s);
                if (line <= 12) {
                    const int r = line - 7;
                    return pixel(r, 2 * s + ((r & 1) ? 0 : 1));
                }
                return pixel(2 * (line - 15) + 1, 2 * s + 1);
            });
        }
        data.push_back(enc.take());
    }
    f.file = QByteArray(lead, '\x5A');
    f.headerAt = f.file.size();
    f.file += header(bits, height, rawWidth + 4, rawWidth, blockSize, blocks);
    for (const auto& d : data)
        for (int i = 3; i >= 0; --i)
            f.file.append(char(quint32(d.size()) >> (8 * i)));
    for (const auto& d : data) {
        f.offsets.push_back(quint32(f.file.size()));
        f.file += d;
    }
    return f;
}

} // namespace Nurvo::Test::Fuji
