#pragma once

// A lossless JPEG writer for the decoder tests (ITU-T T.81 lossless mode, Huffman coded), in the
// layouts the DNG and camera readers meet: predictors 0 to 7, point transform, restart intervals
// of whole rows, the 1.0 reading of category 16, and the two YCbCr layouts whose luma is sampled
// 2x1 or 2x2. Parts of the header can be left out or spoiled to make damaged streams.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Nurvo::Test {

struct HuffmanTable
{
    std::array<unsigned char, 16> counts{};
    std::vector<unsigned char> symbols;
};

// Categories 0 to 16 with codes of 2 to 9 bits, most frequent first; `reversed` lists them the
// other way round, so two tables give every category other codes.
inline HuffmanTable categoryTable(bool reversed)
{
    HuffmanTable t;
    t.counts = {0, 2, 2, 2, 2, 2, 2, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    for (int s = 0; s <= 16; ++s)
        t.symbols.push_back(static_cast<unsigned char>(reversed ? 16 - s : s));
    return t;
}

struct LosslessJpeg
{
    enum Layout { Plain, YCbCr2x1, YCbCr2x2 };

    int precision = 12;
    int width = 8;  // columns, each of `components` samples
    int height = 4; // rows
    int components = 1;
    int predictor = 1;
    int pointTransform = 0;
    int restartInterval = 0; // in MCUs; 0 writes no DRI
    bool version10 = false;  // category 16 followed by 16 bits
    Layout layout = Plain;
    std::vector<HuffmanTable> tables{categoryTable(false), categoryTable(true)};
    // Table of component c: c % tables.size() unless overridden.
    std::vector<int> tableOf;

    // Damage switches.
    bool writeSoi = true;
    bool writeSof = true;
    int sofPrecision = -1; // -1: `precision`
    int sosComponents = -1; // -1: `components`
    int sosComponentId = -1; // -1: the frame's ids
    int driLength = 4;
    int dhtTableNumber = -1; // -1: 0, 1, ...
    int wrongRestartAt = -1; // the restart marker with this index gets a wrong number

    // The samples decoded rows should give: row-major, `width` × `components` per row, the
    // components interleaved by column; in the YCbCr layouts the chroma repeats over its pair.
    std::vector<unsigned short> samples;

    QByteArray encode() const;

private:
    struct Bits
    {
        QByteArray out;
        std::uint32_t acc = 0;
        int count = 0;
        void put(std::uint32_t value, int n)
        {
            for (int i = n - 1; i >= 0; --i) {
                acc = (acc << 1) | ((value >> i) & 1);
                if (++count == 8)
                    byte();
            }
        }
        void byte()
        {
            out.append(static_cast<char>(acc & 0xFF));
            if ((acc & 0xFF) == 0xFF)
                out.append('\0');
            acc = 0;
            count = 0;
        }
        void pad()
        {
            while (count != 0)
                put(1, 1);
        }
    };

    struct Code
    {
        std::uint32_t bits = 0;
        int length = 0;
    };

    static std::array<Code, 256> codesOf(const HuffmanTable& t)
    {
        std::array<Code, 256> codes{};
        std::uint32_t code = 0;
        std::size_t k = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int i = 0; i < t.counts[std::size_t(length - 1)]; ++i)
                codes[t.symbols[k++]] = {code++, length};
            code <<= 1;
        }
        return codes;
    }

    void difference(Bits& bits, const std::array<Code, 256>& codes, int d, bool ycbcr) const
    {
        d = ((d + 32768) & 0xFFFF) - 32768;
        const int magnitude = std::abs(d);
        int ssss = 0;
        while ((1 << ssss) <= magnitude)
            ++ssss;
        bits.put(codes[std::size_t(ssss)].bits, codes[std::size_t(ssss)].length);
        if (ssss == 0)
            return;
        if (ssss == 16) {
            if (version10 && !ycbcr)
                bits.put(std::uint32_t(d + 65535), 16);
            return;
        }
        bits.put(std::uint32_t(d >= 0 ? d : d + (1 << ssss) - 1), ssss);
    }
};

inline void putWord(QByteArray& out, int w)
{
    out.append(static_cast<char>((w >> 8) & 0xFF));
    out.append(static_cast<char>(w & 0xFF));
}

inline QByteArray LosslessJpeg::encode() const
{
    const int nf = layout == Plain ? components : 3;
    auto table = [&](int c) { return c < int(tableOf.size()) ? tableOf[std::size_t(c)] : c % int(tables.size()); };
    QByteArray out;
    if (writeSoi)
        putWord(out, 0xFFD8);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        putWord(out, 0xFFC4);
        putWord(out, int(2 + 1 + 16 + tables[t].symbols.size()));
        out.append(static_cast<char>(dhtTableNumber >= 0 ? dhtTableNumber : int(t)));
        for (unsigned char n : tables[t].counts)
            out.append(static_cast<char>(n));
        for (unsigned char s : tables[t].symbols)
            out.append(static_cast<char>(s));
    }
    if (restartInterval > 0) {
        putWord(out, 0xFFDD);
        putWord(out, driLength);
        putWord(out, restartInterval);
        for (int i = 4; i < driLength; ++i)
            out.append('\0');
    }
    if (writeSof) {
        putWord(out, 0xFFC3);
        putWord(out, 8 + 3 * nf);
        out.append(static_cast<char>(sofPrecision >= 0 ? sofPrecision : precision));
        putWord(out, height);
        putWord(out, width);
        out.append(static_cast<char>(nf));
        for (int c = 0; c < nf; ++c) {
            out.append(static_cast<char>(c + 1));
            const int sampling = c > 0 || layout == Plain ? 0x11 : layout == YCbCr2x1 ? 0x21 : 0x22;
            out.append(static_cast<char>(sampling));
            out.append('\0');
        }
    }
    const int ns = sosComponents >= 0 ? sosComponents : nf;
    putWord(out, 0xFFDA);
    putWord(out, 6 + 2 * ns);
    out.append(static_cast<char>(ns));
    for (int c = 0; c < ns; ++c) {
        out.append(static_cast<char>(sosComponentId >= 0 ? sosComponentId : c + 1));
        out.append(static_cast<char>(table(c) << 4));
    }
    out.append(static_cast<char>(predictor));
    out.append('\0');
    out.append(static_cast<char>(pointTransform));

    std::vector<std::array<Code, 256>> codes;
    for (int c = 0; c < nf; ++c)
        codes.push_back(codesOf(tables[std::size_t(table(c)) % tables.size()]));
    Bits bits;
    const std::size_t perRow = std::size_t(width) * std::size_t(nf);
    auto at = [&](int r, int x, int c) -> int { return samples[std::size_t(r) * perRow + std::size_t(x * nf + c)]; };

    if (layout != Plain) {
        int y = 0x4000, cb = 0x4000, cr = 0x4000;
        const int step = layout == YCbCr2x1 ? 1 : 2;
        for (int r = 0; r < height; r += step) {
            if (r > 0) {
                y = at(r - 1, 0, 0);
                cb = at(r - 1, 0, 1);
                cr = at(r - 1, 0, 2);
            }
            for (int x = 0; x < width; x += 2) {
                std::vector<int> lumas{at(r, x, 0), at(r, x + 1, 0)};
                if (layout == YCbCr2x2) {
                    lumas.push_back(at(r + 1, x, 0));
                    lumas.push_back(at(r + 1, x + 1, 0));
                }
                for (int l : lumas) {
                    difference(bits, codes[0], l - y, true);
                    y = l;
                }
                difference(bits, codes[1], at(r, x, 1) - cb, true);
                cb = at(r, x, 1);
                difference(bits, codes[2], at(r, x, 2) - cr, true);
                cr = at(r, x, 2);
            }
        }
    } else {
        const int rowsPerInterval = restartInterval / width;
        int restarts = 0;
        // A point transform as large as the precision is damage the reader refuses: any start serves.
        const int startShift = precision - pointTransform - 1;
        const int start = startShift >= 0 ? 1 << startShift : 0;
        for (int r = 0; r < height; ++r) {
            const bool first = r == 0 || (rowsPerInterval > 0 && r % rowsPerInterval == 0);
            if (r > 0 && first) {
                bits.pad();
                putWord(bits.out, 0xFFD0 + ((restarts + (restarts == wrongRestartAt ? 3 : 0)) % 8));
                ++restarts;
            }
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < nf; ++c) {
                    int predicted;
                    if (first) {
                        predicted = x == 0 ? start : at(r, x - 1, c);
                    } else if (x == 0) {
                        predicted = at(r - 1, 0, c);
                    } else {
                        const int ra = at(r, x - 1, c), rb = at(r - 1, x, c), rc = at(r - 1, x - 1, c);
                        switch (predictor) {
                        case 1: predicted = ra; break;
                        case 2: predicted = rb; break;
                        case 3: predicted = rc; break;
                        case 4: predicted = ra + rb - rc; break;
                        case 5: predicted = ra + ((rb - rc) >> 1); break;
                        case 6: predicted = rb + ((ra - rc) >> 1); break;
                        case 7: predicted = (ra + rb) >> 1; break;
                        default: predicted = 0; break;
                        }
                    }
                    difference(bits, codes[std::size_t(c)], at(r, x, c) - predicted, false);
                }
            }
        }
    }
    bits.pad();
    out += bits.out;
    putWord(out, 0xFFD9);
    return out;
}

} // namespace Nurvo::Test
