#include "fileformat/codecs/DngJpegCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "HuffmanNode.h"

#include <algorithm>
#include <utility>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
constexpr unsigned short kSOI = 0xFFD8;
constexpr unsigned short kSOS = 0xFFDA;
constexpr unsigned short kYCbCrStart = 0x4000; // the first row's predictors in the YCbCr layouts

[[noreturn]] void readError() { throw FileFormatError::ReadError(); }
} // namespace

DngJpegCodec::DngJpegCodec(BaseReadWrite* stream, bool versionFlag)
    : BaseCodec(stream)
    , version_(versionFlag)
{
}

DngJpegCodec::~DngJpegCodec() = default;

void DngJpegCodec::Reset()
{
    ready_ = false;
    bitBuffer_ = 0;
    bitCount_ = 0;
    ReadJpegHeader();
    DecoderStructInit();
    rowsPerRestart_ = restartInterval_ / quint32(x_);
    rowsLeft_ = rowsPerRestart_;
    nextRestart_ = 0;
    ready_ = true;
}

void DngJpegCodec::ReadJpegHeader()
{
    // Markers are big-endian whatever the file's order.
    const unsigned short order = stream_->ByteOrder();
    stream_->SetByteOrder(Detail::kOrderMM);
    try {
        if (stream_->ReadWord() == kSOI) {
            restartInterval_ = 0;
            for (;;) {
                const unsigned short marker = stream_->ReadWord();
                if ((marker >> 8) != 0xFF)
                    break;
                const int length = static_cast<unsigned short>(stream_->ReadWord() - 2);
                switch (marker) {
                case 0xFFC0:
                case 0xFFC1:
                case 0xFFC3:
                    GetSof(length);
                    break;
                case 0xFFC4:
                    GetDht(length);
                    break;
                case kSOS:
                    GetSos(length);
                    break;
                case 0xFFDD:
                    GetDri(length);
                    break;
                default:
                    stream_->Skip(length);
                    break;
                }
                if (marker == kSOS)
                    break;
            }
        }
    } catch (...) {
        stream_->SetByteOrder(order);
        throw;
    }
    stream_->SetByteOrder(order);
}

void DngJpegCodec::GetSof(int length)
{
    precision_ = stream_->GetChar();
    y_ = stream_->ReadWord();
    x_ = stream_->ReadWord();
    nf_ = stream_->GetChar();
    if (y_ == 0 || x_ == 0 || nf_ == 0 || precision_ < 2 || precision_ > 16 || length != 6 + 3 * nf_) {
        x_ = 0; // no frame to decode from
        readError();
    }
    components_.assign(nf_, JpegComponentInfo());
    for (unsigned short i = 0; i < nf_; ++i) {
        JpegComponentInfo& c = components_[i];
        c.id = stream_->GetChar();
        const unsigned char sampling = stream_->GetChar();
        c.h = sampling >> 4;
        c.v = sampling & 0x0F;
        stream_->GetChar(); // quantisation table: lossless data has none
        c.index = i;
    }
}

void DngJpegCodec::GetDht(int length)
{
    while (length > 0) {
        const unsigned table = stream_->GetChar();
        if (table > 3)
            readError();
        unsigned char counts[16] = {};
        const qint64 countBytes = std::max<qint64>(0, stream_->ReadBuffer(counts, 16));
        int total = 0;
        for (unsigned char n : counts)
            total += n;
        if (total > 256)
            readError();
        unsigned char symbols[256] = {};
        const qint64 symbolBytes = std::max<qint64>(0, stream_->ReadBuffer(symbols, total));
        if (countBytes < 16 || symbolBytes < total)
            readError();
        trees_[table].reset(HuffmanNode::BuildTree(counts, symbols));
        length -= int(1 + countBytes + symbolBytes);
    }
}

void DngJpegCodec::GetSos(int length)
{
    ns_ = stream_->GetChar();
    if (ns_ < 1 || ns_ > 4 || length != 2 * ns_ + 4) {
        ns_ = 0;
        readError();
    }
    for (int i = 0; i < ns_; ++i) {
        const unsigned char id = stream_->GetChar();
        const unsigned char tables = stream_->GetChar();
        const auto c = std::find_if(components_.begin(), components_.end(),
                                    [id](const JpegComponentInfo& info) { return info.id == id; });
        if (c == components_.end()) {
            ns_ = 0;
            readError();
        }
        c->table = tables >> 4;
        scanComponents_[i] = int(c - components_.begin());
    }
    predictor_ = stream_->GetChar();
    stream_->GetChar(); // Se: nothing to say in lossless mode
    pointTransform_ = stream_->GetChar() & 0x0F;
}

void DngJpegCodec::GetDri(int length)
{
    if (length != 2)
        readError();
    restartInterval_ = stream_->ReadWord();
}

void DngJpegCodec::DecoderStructInit()
{
    // Decoding needs a frame and a scan over all of its components, each with a table that
    // exists, and a first-row start value that the precision can hold.
    if (x_ == 0 || y_ == 0 || nf_ == 0 || ns_ == 0 || ns_ != nf_ || components_.size() != nf_
        || pointTransform_ >= precision_)
        readError();
    // Every frame component: the YCbCr layouts take their tables by frame component.
    for (const JpegComponentInfo& c : components_)
        if (c.table > 3 || !trees_[c.table])
            readError();
    const auto plain = [](const JpegComponentInfo& c) { return c.h == 1 && c.v == 1; };
    const bool ycbcr = nf_ == 3 && components_[0].h == 2 && plain(components_[1]) && plain(components_[2])
                       && precision_ == 15 && predictor_ == 1 && x_ % 2 == 0;
    layout2x1_ = ycbcr && components_[0].v == 1;
    layout2x2_ = ycbcr && components_[0].v == 2 && y_ % 2 == 0;
    if (!layout2x1_ && !layout2x2_ && !std::all_of(components_.begin(), components_.end(), plain))
        readError();
    for (unsigned short i = 0; i < 4; ++i)
        scanOrder_[i] = i;
    const std::size_t samples = std::size_t(x_) * ns_;
    rows_[0].resize(samples, 0);
    rows_[1].resize(samples, 0);
    current_ = rows_[0].data();
    previous_ = rows_[1].data();
}

unsigned DngJpegCodec::nextByte()
{
    const unsigned char c = stream_->GetChar();
    if (c == 0xFF)
        stream_->GetChar(); // the stuffed byte (or a marker's second byte)
    return c;
}

unsigned DngJpegCodec::GetBits(unsigned n)
{
    for (int refill = 0; refill < 2 && bitCount_ < qint32(n); ++refill) {
        bitBuffer_ = (bitBuffer_ << 8) + nextByte();
        bitCount_ += 8;
    }
    bitCount_ -= qint32(n);
    return (bitBuffer_ >> bitCount_) & ((1u << n) - 1);
}

const HuffmanNode* DngJpegCodec::treeOf(int scanComponent) const
{
    return frameTree(scanComponents_[scanComponent]);
}

const HuffmanNode* DngJpegCodec::frameTree(int component) const
{
    return trees_[components_[std::size_t(component)].table].get();
}

int DngJpegCodec::decodeDifference(const HuffmanNode* tree, bool ycbcr)
{
    const HuffmanNode* node = tree;
    while (node->child[0]) {
        if (bitCount_ == 0) {
            bitBuffer_ = (bitBuffer_ << 8) + nextByte();
            bitCount_ = 8;
        }
        --bitCount_;
        node = node->child[(bitBuffer_ >> bitCount_) & 1];
        if (!node)
            return 0; // an invalid code: the bits stay consumed
    }
    const unsigned ssss = node->value & 0xFF;
    if (ssss == 0)
        return 0;
    if (ssss == 16 && (ycbcr || !version_))
        return -32768;
    // No category above 16 exists; a table that names one gives nothing rather than bits that a
    // 32-bit reader cannot hold.
    if (ssss > 16)
        return 0;
    const int v = int(GetBits(ssss));
    return v < (1 << (ssss - 1)) ? v - ((1 << ssss) - 1) : v;
}

void DngJpegCodec::DecodeFirstRow()
{
    const HuffmanNode* trees[4] = {};
    for (int c = 0; c < ns_; ++c)
        trees[c] = treeOf(c);
    const int start = 1 << (precision_ - pointTransform_ - 1);
    unsigned short* row = current_;
    for (int c = 0; c < ns_; ++c)
        row[c] = static_cast<unsigned short>(start + decodeDifference(trees[c], false));
    for (int x = 1; x < x_; ++x)
        for (int c = 0; c < ns_; ++c) {
            const std::size_t at = std::size_t(x) * ns_ + std::size_t(c);
            row[at] = static_cast<unsigned short>(row[at - ns_] + decodeDifference(trees[c], false));
        }
    if (rowsPerRestart_ != 0 && rowsLeft_ > 0)
        --rowsLeft_;
}

void DngJpegCodec::ProcessRestart()
{
    bitBuffer_ = 0;
    bitCount_ = 0;
    for (;;) {
        while (stream_->GetChar() != 0xFF) {
        }
        unsigned char c;
        do
            c = stream_->GetChar();
        while (c == 0xFF);
        if (c == 0x00)
            continue;
        if (c != 0xD0 + nextRestart_)
            readError();
        break;
    }
    rowsLeft_ = rowsPerRestart_;
    nextRestart_ = static_cast<unsigned short>((nextRestart_ + 1) % 8);
}

// The YCbCr layouts keep three running predictors, started from the previous row's first
// column, and know no other prediction.
void DngJpegCodec::DecodeCanon_sRaw2x1()
{
    const HuffmanNode* trees[3] = {frameTree(0), frameTree(1), frameTree(2)};
    unsigned short y = previous_[0], cb = previous_[1], cr = previous_[2];
    for (int x = 0; x < x_; x += 2) {
        unsigned short* p = current_ + std::size_t(x) * 3;
        p[0] = y = static_cast<unsigned short>(y + decodeDifference(trees[0], true));
        p[3] = y = static_cast<unsigned short>(y + decodeDifference(trees[0], true));
        p[1] = p[4] = cb = static_cast<unsigned short>(cb + decodeDifference(trees[1], true));
        p[2] = p[5] = cr = static_cast<unsigned short>(cr + decodeDifference(trees[2], true));
    }
}

// A pair of rows: the first into the current buffer, the second into the other one, which the
// next (odd) row returns.
void DngJpegCodec::DecodeCanon_sRaw2x2()
{
    const HuffmanNode* trees[3] = {frameTree(0), frameTree(1), frameTree(2)};
    unsigned short y = previous_[0], cb = previous_[1], cr = previous_[2];
    for (int x = 0; x < x_; x += 2) {
        unsigned short* first = current_ + std::size_t(x) * 3;
        unsigned short* second = previous_ + std::size_t(x) * 3;
        first[0] = y = static_cast<unsigned short>(y + decodeDifference(trees[0], true));
        first[3] = y = static_cast<unsigned short>(y + decodeDifference(trees[0], true));
        second[0] = y = static_cast<unsigned short>(y + decodeDifference(trees[0], true));
        second[3] = y = static_cast<unsigned short>(y + decodeDifference(trees[0], true));
        cb = static_cast<unsigned short>(cb + decodeDifference(trees[1], true));
        cr = static_cast<unsigned short>(cr + decodeDifference(trees[2], true));
        first[1] = first[4] = second[1] = second[4] = cb;
        first[2] = first[5] = second[2] = second[5] = cr;
    }
}

const unsigned short* DngJpegCodec::ReadJpegRow(int row)
{
    std::swap(current_, previous_);
    if (layout2x1_) {
        if (row == 0)
            std::fill(previous_, previous_ + 3, kYCbCrStart);
        DecodeCanon_sRaw2x1();
        return current_;
    }
    if (layout2x2_) {
        if (row == 0)
            std::fill(previous_, previous_ + 3, kYCbCrStart);
        if (row % 2 == 0)
            DecodeCanon_sRaw2x2();
        return current_;
    }
    if (row == 0) {
        DecodeFirstRow();
        return current_;
    }
    if (rowsPerRestart_ != 0) {
        if (rowsLeft_ == 0) {
            ProcessRestart();
            DecodeFirstRow();
            return current_;
        }
        --rowsLeft_;
    }
    const HuffmanNode* trees[4] = {};
    for (int c = 0; c < ns_; ++c)
        trees[c] = treeOf(c);
    const std::size_t n = ns_;
    unsigned short* cur = current_;
    const unsigned short* prev = previous_;
    for (std::size_t c = 0; c < n; ++c)
        cur[c] = static_cast<unsigned short>(prev[c] + decodeDifference(trees[c], false));
    for (std::size_t x = 1; x < std::size_t(x_); ++x) {
        for (std::size_t c = 0; c < n; ++c) {
            const int difference = decodeDifference(trees[scanOrder_[c]], false);
            if (predictor_ > 7)
                readError();
            const std::size_t at = x * n + c;
            const int ra = cur[at - n], rb = prev[at], rc = prev[at - n];
            int predicted = 0;
            switch (predictor_) {
            case 1: predicted = ra; break;
            case 2: predicted = rb; break;
            case 3: predicted = rc; break;
            case 4: predicted = ra + rb - rc; break;
            case 5: predicted = ra + ((rb - rc) >> 1); break;
            case 6: predicted = rb + ((ra - rc) >> 1); break;
            case 7: predicted = (ra + rb) >> 1; break;
            default: break;
            }
            cur[at] = static_cast<unsigned short>(predicted + difference);
        }
    }
    return current_;
}

// ---- delivery ------------------------------------------------------------------------------

template <class T>
int TileJpegCodec::decodeTile(T* row, int count)
{
    if (!ready() || count <= 0)
        return 0;
    const std::size_t perRow = std::size_t(width()) * frameComponents();
    // A frame larger than the request has no place to go.
    if (perRow * std::size_t(height()) > std::size_t(count))
        return 0;
    std::size_t stored = 0;
    try {
        for (int r = 0; r < height(); ++r) {
            const unsigned short* decoded = ReadJpegRow(r);
            std::transform(decoded, decoded + perRow, row + stored, [](unsigned short s) { return T(s); });
            stored += perRow;
        }
    } catch (const FileFormatError&) {
    }
    return int(stored);
}

int TileJpegCodec::DecodeRow(unsigned char* row, int count) { return decodeTile(row, count); }
int TileJpegCodec::DecodeRow(unsigned short* row, int count) { return decodeTile(row, count); }

void StripJpegCodec::Reset()
{
    DngJpegCodec::Reset();
    position_ = quint32(width()) * frameComponents();
    nextRow_ = 0;
    row_ = nullptr;
}

template <class T>
int StripJpegCodec::decodeStrip(T* row, int count)
{
    if (!ready() || count <= 0)
        return 0;
    const quint32 perRow = quint32(width()) * frameComponents();
    int i = 0;
    try {
        for (; i < count; ++i) {
            if (position_ >= perRow) {
                if (nextRow_ >= height())
                    break;
                row_ = ReadJpegRow(nextRow_++);
                position_ = 0;
            }
            row[i] = T(row_[position_++]);
        }
    } catch (const FileFormatError&) {
    }
    return i;
}

int StripJpegCodec::DecodeRow(unsigned char* row, int count) { return decodeStrip(row, count); }
int StripJpegCodec::DecodeRow(unsigned short* row, int count) { return decodeStrip(row, count); }

} // namespace Nurvo::Document::FileFormat::Codecs
