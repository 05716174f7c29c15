#pragma once

// The writer of Olympus-Huffman rows for the codec tests and the ORF files of the RAW test kit.

#include "MakerRawWriter.h"

#include <QByteArray>

#include <cstdlib>
#include <vector>

namespace Nurvo::Test {

// A difference folded into the 16-bit range, as the decoder's additions wrap.
inline int wrap16(int d)
{
    return ((d + 32768) & 0xFFFF) - 32768;
}

// Mirrors the adaptive coding: carries per column parity, prediction from two rows up and two
// columns left. `escapes` counts the samples whose high part needed the twelve-zero escape;
// `representable` turns false when a residual is too large for the escape's field.
inline QByteArray olympusStream(const std::vector<unsigned short>& samples, int width, int rows, int* escapes,
                                bool* representable = nullptr)
{
    using Samples = std::vector<unsigned short>;
    MsbWriter w;
    Samples up[2] = {Samples(std::size_t(width)), Samples(std::size_t(width))};
    for (int r = 0; r < rows; ++r) {
        int carry[2][3] = {};
        const unsigned short* row = samples.data() + std::size_t(r) * std::size_t(width);
        const Samples& north = up[r % 2];
        for (int i = 0; i < width; ++i) {
            int* c = carry[i & 1];
            const int k = c[2] < 3 ? 2 : 0;
            int nbits = 2 + k;
            while ((unsigned(c[0]) & 0xFFFF) >> (nbits + k))
                ++nbits;
            int predictor = north[std::size_t(i)];
            if (i >= 2) {
                const int W = row[i - 2], N = north[std::size_t(i)], NW = north[std::size_t(i) - 2];
                if ((W < NW && NW < N) || (N < NW && NW < W))
                    predictor = (std::abs(W - NW) > 32 || std::abs(N - NW) > 32) ? W + N - NW : (W + N) >> 1;
                else
                    predictor = std::abs(N - NW) < std::abs(W - NW) ? W : N;
            }
            const int residual = wrap16(row[i] - predictor);
            const int low = residual & 3;
            const int diff = residual >> 2;
            const int t = diff - c[1];
            const int sign = t < 0 ? 1 : 0;
            const int c0 = t < 0 ? ~t : t;
            const int high = c0 >> nbits;
            w.put(quint32((sign << 2) | low), 3);
            if (high < 12) {
                w.put(1, high + 1);
            } else {
                ++*escapes;
                w.put(0, 12);
                if ((high << 1) >= (1 << (16 - nbits)) && representable)
                    *representable = false;
                w.put(quint32(high << 1), 16 - nbits);
            }
            w.put(quint32(c0 & ((1 << nbits) - 1)), nbits);
            c[0] = c0;
            c[1] = (3 * diff + c[1]) >> 5;
            c[2] = c0 > 16 ? 0 : c[2] + 1;
        }
        up[r % 2].assign(row, row + width);
    }
    w.pad(0);
    return w.out;
}

} // namespace Nurvo::Test
