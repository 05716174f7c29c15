#include "fileformat/codecs/SonyCodecs.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "HuffmanNode.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {

constexpr unsigned char kCounts[16] = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0};
constexpr unsigned char kSymbols[18] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

} // namespace

SonyHuffmanCodec::SonyHuffmanCodec(BaseReadWrite* stream)
    : BaseCodec(stream)
    , tree_(HuffmanNode::BuildTree(kCounts, kSymbols))
{
}

SonyHuffmanCodec::~SonyHuffmanCodec() = default;

int SonyHuffmanCodec::DecodeRow(unsigned short* row, int count)
{
    if (count <= 0)
        return 0;
    int done = 0;
    try {
        int position = 0;
        while (position < count) {
            // Symbol 17 asks for 17 bits; they are read like the others, wider than any sample.
            // Wrapping: only the low 16 bits are stored, and a whole image may run past 32 bits.
            sum_ = qint32(quint32(sum_) + quint32(bits_.difference(stream_, bits_.symbol(stream_, tree_.get(), true))));
            row[position] = static_cast<unsigned short>(sum_);
            ++done;
            position += 2;
            if (position == count)
                position = 1;
        }
    } catch (const FileFormatError&) {
        return done;
    }
    return count;
}

Sony8Bit::Sony8Bit(BaseReadWrite* stream, std::vector<unsigned int>& curvePoints)
    : BaseCodec(stream)
{
    if (curvePoints.size() < 6) {
        curve_.resize(4096);
        for (std::size_t k = 0; k < curve_.size(); ++k)
            curve_[k] = static_cast<unsigned short>(k);
        return;
    }
    // Look-ups reach index 4095 at most: entries past it would never be used.
    curve_.push_back(0);
    for (unsigned i = 0; i < 5; ++i)
        for (quint64 j = quint64(curvePoints[i]) + 1; j <= curvePoints[i + 1] && curve_.size() < 4096; ++j)
            curve_.push_back(static_cast<unsigned short>(curve_.back() + (1u << i)));
}

unsigned Sony8Bit::bits(unsigned n)
{
    unsigned value = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (bitPosition_ == 8) {
            byte_ = stream_->GetChar();
            bitPosition_ = 0;
        }
        value |= unsigned((byte_ >> bitPosition_++) & 1) << i;
    }
    return value;
}

// Points that do not rise give a curve shorter than the indices the blocks reach: those take its
// last entry.
unsigned short Sony8Bit::lookUp(unsigned index) const
{
    return curve_[std::min<std::size_t>(index, curve_.size() - 1)];
}

int Sony8Bit::DecodeRow(unsigned short* row, int count)
{
    if (count <= 30)
        return count;
    int blocks = 0;
    try {
        for (int start = 0; start < count - 30; start += (start & 1) ? 31 : 1) {
            const unsigned max = bits(11);
            const unsigned min = bits(11);
            const unsigned imax = bits(4);
            const unsigned imin = bits(4);
            // Signed: a maximum below the minimum is no wide range.
            const int range = int(max) - int(min);
            const unsigned shift = range < 128 ? 0 : range < 256 ? 1 : range < 512 ? 2 : range < 1024 ? 3 : 4;
            unsigned short block[16];
            for (unsigned m = 0; m < 16; ++m) {
                unsigned index;
                if (m == imax)
                    index = 2 * max;
                else if (m == imin)
                    index = 2 * min;
                else
                    index = std::min(2 * ((bits(7) << shift) + min), 4095u);
                block[m] = static_cast<unsigned short>(lookUp(index) >> 1);
            }
            for (int m = 0; m < 16; ++m)
                row[start + 2 * m] = block[m];
            ++blocks;
        }
    } catch (const FileFormatError&) {
        return 16 * blocks;
    }
    return count;
}

} // namespace Nurvo::Document::FileFormat::Codecs
