#include "fileformat/codecs/DngJpegCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "HuffmanNode.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
constexpr unsigned short kSOI = 0xFFD8;
constexpr unsigned short kSOS = 0xFFDA;
constexpr unsigned short kYCbCrStart = 0x4000; // the first row's predictors in the YCbCr layouts
// Bytes taken from the stream at a time: a tile's data in a few reads, little read past its end.
constexpr std::size_t kAheadPiece = 16384;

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
    clearBits();
    ahead_.clear();
    next_ = 0;
    aheadBase_ = 0;
    drained_ = false;
    taken_ = 0;
    takenEnd_[0] = 0;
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
        // Tiles of one file mostly repeat their tables: the tree and its lookup are kept then.
        std::vector<unsigned char> bytes(counts, counts + 16);
        bytes.insert(bytes.end(), symbols, symbols + total);
        if (bytes != tableBytes_[table] || !trees_[table]) {
            trees_[table].reset(HuffmanNode::BuildTree(counts, symbols));
            tableBytes_[table] = std::move(bytes);
            lookup_[table] = trees_[table] ? Detail::HuffmanLookup(trees_[table].get(), true) : Detail::HuffmanLookup();
        }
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
    // Category 16 carries bits of its own only in 1.0 files, and never in the YCbCr layouts.
    for (Detail::HuffmanLookup& lookup : lookup_)
        lookup.setSixteenHasBits(version_ && !layout2x1_ && !layout2x2_);
    for (unsigned short i = 0; i < 4; ++i)
        scanOrder_[i] = i;
    const std::size_t samples = std::size_t(x_) * ns_;
    rows_[0].resize(samples, 0);
    rows_[1].resize(samples, 0);
    current_ = rows_[0].data();
    previous_ = rows_[1].data();
}

bool DngJpegCodec::readAhead()
{
    if (drained_)
        return false;
    // Bytes already taken go, but for the last few, which a restart may give back.
    const std::size_t keep = 32;
    if (next_ > keep) {
        const std::size_t drop = next_ - keep;
        ahead_.erase(ahead_.begin(), ahead_.begin() + std::ptrdiff_t(drop));
        next_ -= drop;
        aheadBase_ += drop;
    }
    const std::size_t had = ahead_.size();
    ahead_.resize(had + kAheadPiece);
    const qint64 got = stream_->ReadBuffer(ahead_.data() + had, qint64(kAheadPiece));
    ahead_.resize(had + std::size_t(std::max<qint64>(got, 0)));
    if (got <= 0)
        drained_ = true;
    return got > 0;
}

unsigned char DngJpegCodec::nextPhysical()
{
    if (next_ >= ahead_.size() && !readAhead())
        readError();
    return ahead_[next_++];
}

// After a 0xFF byte the next one (the stuffed zero, or a marker's second byte) is dropped; a
// 0xFF without a byte after it is beyond the data, as the bytes after the end are.
bool DngJpegCodec::nextLogical(unsigned& byte)
{
    if (next_ >= ahead_.size() && !readAhead())
        return false;
    const unsigned char c = ahead_[next_];
    if (c == 0xFF) {
        if (next_ + 1 >= ahead_.size() && !readAhead())
            return false;
        next_ += 2;
    } else {
        ++next_;
    }
    ++taken_;
    takenEnd_[taken_ % 16] = aheadBase_ + next_;
    byte = c;
    return true;
}

void DngJpegCodec::refill()
{
    // Eight bytes at once when none of them is 0xFF: all the bytes that fit go in together.
    if (next_ + 8 <= ahead_.size()) {
        quint64 word;
        std::memcpy(&word, ahead_.data() + next_, 8);
        const quint64 inverted = ~word;
        const bool marked = ((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0;
        if (!marked) {
            word = qFromBigEndian(word);
            const int n = (64 - bits_) / 8;
            acc_ = n == 8 ? word : acc_ << (8 * n) | word >> (64 - 8 * n);
            bits_ += 8 * n;
            if (rowsPerRestart_ != 0)
                for (int i = 1; i <= n; ++i)
                    takenEnd_[(taken_ + quint64(i)) % 16] = aheadBase_ + next_ + std::size_t(i);
            next_ += std::size_t(n);
            taken_ += quint64(n);
            return;
        }
    }
    while (bits_ <= 56) {
        unsigned byte = 0;
        if (next_ + 1 < ahead_.size()) {
            // The byte and the one a 0xFF drops are both here.
            byte = ahead_[next_];
            next_ += byte == 0xFF ? 2 : 1;
            ++taken_;
            takenEnd_[taken_ % 16] = aheadBase_ + next_;
        } else if (!nextLogical(byte)) {
            pads_ += 8;
        }
        acc_ = acc_ << 8 | byte;
        bits_ += 8;
    }
}

void DngJpegCodec::clearBits()
{
    acc_ = 0;
    bits_ = 0;
    pads_ = 0;
}

// A row that used bits of the padding needed bytes the data do not have.
void DngJpegCodec::checkRowEnd() const
{
    if (bits_ < pads_)
        readError();
}

// Gives back the whole bytes read into the bit buffer but not used, so that the stream stands
// after the last byte a reader taking one byte at a time would have taken.
void DngJpegCodec::rewindUnusedBytes()
{
    const quint64 unused = quint64((bits_ - pads_) / 8);
    if (unused > 0 && unused <= taken_) {
        taken_ -= unused;
        next_ = std::size_t(takenEnd_[taken_ % 16] - aheadBase_);
    }
}

unsigned DngJpegCodec::GetBits(unsigned n)
{
    if (bits_ < int(n))
        refill();
    bits_ -= int(n);
    return unsigned(acc_ >> bits_) & ((1u << n) - 1);
}

int DngJpegCodec::tableOf(int scanComponent) const
{
    return frameTable(scanComponents_[scanComponent]);
}

int DngJpegCodec::frameTable(int component) const
{
    return components_[std::size_t(component)].table;
}

// Inline in the row loops: it runs once a sample.
inline int DngJpegCodec::decodeDifference(int table)
{
    if (bits_ < 32)
        refill();
    return lookup_[table].difference(acc_, bits_);
}

void DngJpegCodec::DecodeFirstRow()
{
    int tables[4] = {};
    for (int c = 0; c < ns_; ++c)
        tables[c] = tableOf(c);
    const int start = 1 << (precision_ - pointTransform_ - 1);
    unsigned short* row = current_;
    for (int c = 0; c < ns_; ++c)
        row[c] = static_cast<unsigned short>(start + decodeDifference(tables[c]));
    for (int x = 1; x < x_; ++x)
        for (int c = 0; c < ns_; ++c) {
            const std::size_t at = std::size_t(x) * ns_ + std::size_t(c);
            row[at] = static_cast<unsigned short>(row[at - ns_] + decodeDifference(tables[c]));
        }
    if (rowsPerRestart_ != 0 && rowsLeft_ > 0)
        --rowsLeft_;
}

void DngJpegCodec::ProcessRestart()
{
    rewindUnusedBytes();
    clearBits();
    for (;;) {
        while (nextPhysical() != 0xFF) {
        }
        unsigned char c;
        do
            c = nextPhysical();
        while (c == 0xFF);
        if (c == 0x00)
            continue;
        if (c != 0xD0 + nextRestart_)
            readError();
        break;
    }
    rowsLeft_ = rowsPerRestart_;
    nextRestart_ = static_cast<unsigned short>((nextRestart_ + 1) % 8);
    taken_ = 0;
    takenEnd_[0] = aheadBase_ + next_;
}

// The YCbCr layouts keep three running predictors, started from the previous row's first
// column, and know no other prediction.
void DngJpegCodec::DecodeCanon_sRaw2x1()
{
    const int tables[3] = {frameTable(0), frameTable(1), frameTable(2)};
    unsigned short y = previous_[0], cb = previous_[1], cr = previous_[2];
    for (int x = 0; x < x_; x += 2) {
        unsigned short* p = current_ + std::size_t(x) * 3;
        p[0] = y = static_cast<unsigned short>(y + decodeDifference(tables[0]));
        p[3] = y = static_cast<unsigned short>(y + decodeDifference(tables[0]));
        p[1] = p[4] = cb = static_cast<unsigned short>(cb + decodeDifference(tables[1]));
        p[2] = p[5] = cr = static_cast<unsigned short>(cr + decodeDifference(tables[2]));
    }
}

// A pair of rows: the first into the current buffer, the second into the other one, which the
// next (odd) row returns.
void DngJpegCodec::DecodeCanon_sRaw2x2()
{
    const int tables[3] = {frameTable(0), frameTable(1), frameTable(2)};
    unsigned short y = previous_[0], cb = previous_[1], cr = previous_[2];
    for (int x = 0; x < x_; x += 2) {
        unsigned short* first = current_ + std::size_t(x) * 3;
        unsigned short* second = previous_ + std::size_t(x) * 3;
        first[0] = y = static_cast<unsigned short>(y + decodeDifference(tables[0]));
        first[3] = y = static_cast<unsigned short>(y + decodeDifference(tables[0]));
        second[0] = y = static_cast<unsigned short>(y + decodeDifference(tables[0]));
        second[3] = y = static_cast<unsigned short>(y + decodeDifference(tables[0]));
        cb = static_cast<unsigned short>(cb + decodeDifference(tables[1]));
        cr = static_cast<unsigned short>(cr + decodeDifference(tables[2]));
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
        checkRowEnd();
        return current_;
    }
    if (layout2x2_) {
        if (row == 0)
            std::fill(previous_, previous_ + 3, kYCbCrStart);
        if (row % 2 == 0) {
            DecodeCanon_sRaw2x2();
            checkRowEnd();
        }
        return current_;
    }
    if (row == 0) {
        DecodeFirstRow();
        checkRowEnd();
        return current_;
    }
    if (rowsPerRestart_ != 0) {
        if (rowsLeft_ == 0) {
            ProcessRestart();
            DecodeFirstRow();
            checkRowEnd();
            return current_;
        }
        --rowsLeft_;
    }
    int tables[4] = {};
    for (int c = 0; c < ns_; ++c)
        tables[c] = tableOf(c);
    const std::size_t n = ns_;
    unsigned short* cur = current_;
    const unsigned short* prev = previous_;
    for (std::size_t c = 0; c < n; ++c)
        cur[c] = static_cast<unsigned short>(prev[c] + decodeDifference(tables[c]));
    if (x_ > 1 && predictor_ > 7)
        readError();
    const std::size_t end = std::size_t(x_) * n;
    if (predictor_ == 1) {
        // The left neighbour, as nearly every camera writes it.
        for (std::size_t at = n; at < end; at += n)
            for (std::size_t c = 0; c < n; ++c)
                cur[at + c] = static_cast<unsigned short>(cur[at + c - n] + decodeDifference(tables[c]));
        checkRowEnd();
        return current_;
    }
    for (std::size_t at = n; at < end; at += n) {
        for (std::size_t c = 0; c < n; ++c) {
            const int difference = decodeDifference(tables[scanOrder_[c]]);
            const int ra = cur[at + c - n], rb = prev[at + c], rc = prev[at + c - n];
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
            cur[at + c] = static_cast<unsigned short>(predicted + difference);
        }
    }
    checkRowEnd();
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
