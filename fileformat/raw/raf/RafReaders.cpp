/*
 * Turns raw sensor samples into a colour mosaic plane. SetCodec has to run after the metadata are
 * read and before a reader, because it chooses the decoder and may replace the segments and
 * stripes. Each reader then makes a Reading, which prepares the plane and buffers, and moves rows
 * through FetchRow, Put and WriteRow. FetchRow keeps its place in the segment fields of the
 * structure, so rows must be taken in file order, margins included. Finish weighs what was
 * written, and CompleteReading derives the black levels and the neutral from the histograms.
 */
#include "fileformat/raw/raf/RafFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/codecs/FujiCodecs.h"
#include "fileformat/codecs/RawPackings.h"

#include <algorithm>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr Channel kRGB[] = {Red, Green, Blue, ChannelListEnd};

// The colour filter layouts the readers index the pattern by; x is the output column (the
// column inside the stripe for the striped readers), y the output row.
enum class Cells { TwoByEight, SixBySix, Staggered, Pairs };

// For x = 5 and y = 9 the cell is 3 for TwoByEight, 23 for SixBySix, 5 for Staggered and 2 for
// Pairs. SixBySix reaches up to 35, the others up to 15.
unsigned cellOf(Cells cells, unsigned x, unsigned y)
{
    switch (cells) {
    case Cells::SixBySix: return (y % 6) * 6 + x % 6;
    case Cells::Staggered: return (y & 3) * 4 + (x & 3);
    // Columns 0 and 1 share a cell and columns 2 and 3 the next, so neighbouring samples of the
    // two frames have one colour.
    case Cells::Pairs: return (y & 7) * 2 + ((x >> 1) & 1);
    case Cells::TwoByEight: break;
    }
    return (y & 7) * 2 + (x & 1);
}

} // namespace

// Everything a reader holds for one read: the new plane, the cleared histograms, the raw byte
// order and the progress isolation, given back on every way out.
class RafFileStruct::Reading
{
public:
    // The byte order is remembered in the initialiser list, before the body switches the stream to
    // that of the samples. The size check comes ahead of the allocations that depend on it.
    Reading(RafFileStruct& raf, PixelPlane& plane, ProgressData* progress, Cells cells, int steps)
        : raf_(raf)
        , plane_(plane)
        , order_(raf.ByteOrder())
        , isolation_(progress)
        , helper_(progress)
        , cells_(cells)
    {
        CheckPlaneSize(raf.width, raf.height);
        PixelPlane fresh(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16,
                         SizeT<int>(int(raf.width), int(raf.height)), PixelPlane::ProfilePtr());
        plane.swap(fresh);
        pattern_ = raf.cfaPattern;
        // Cells are looked up without a range check, so a sixteen-cell pattern is padded to cover
        // the largest 6x6 index, 35.
        if (pattern_.size() < 36)
            pattern_.append(QByteArray(36 - pattern_.size(), '\0'));
        // One bin for each 16-bit value lets a sample serve directly as an index.
        raf.histograms.assign(3, std::vector<uint32_t>(65536, 0));
        raf.SetByteOrder(raf.rawByteOrder);
        if (progress)
            helper_.setEstimate(steps);
        raw.assign(raf.rawWidth, 0);
        row.assign(raf.width, RGBstruct<unsigned short>());
    }
    // Runs after CompleteReading on a full read, where the black levels exist already and
    // EnsureBlackLevels does nothing. After an early return it is what supplies them.
    ~Reading()
    {
        raf_.SetByteOrder(order_);
        raf_.EnsureBlackLevels();
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    // Output pixel j of the row takes the sample in the channel of its colour at (x, y).
    void Put(unsigned j, unsigned short sample, unsigned x, unsigned y)
    {
        // Pattern values above 2 count as blue, which keeps the histogram index in range.
        const unsigned c = std::min<unsigned>(static_cast<unsigned char>(pattern_[int(cellOf(cells_, x, y))]), 2);
        raf_.histograms[c][sample] += 1;
        RGBstruct<unsigned short>& p = row[j];
        // The buffer is reused from row to row, so the other two channels must be cleared or a
        // sample of the previous row would remain in them.
        p.r = p.g = p.b = 0;
        (c == 0 ? p.r : c == 1 ? p.g : p.b) = sample;
    }
    void WriteRow(unsigned first, unsigned count, unsigned y)
    {
        written_ += count;
        if (count)
            setData(plane_, RectT<int>(int(first), int(y), int(first + count), int(y + 1)), row.data(),
                    unsigned(count * sizeof(RGBstruct<unsigned short>)), PixelFormat(kRGB, TypeU16));
        helper_.NextStep();
    }
    // Needed where a pass fills only some columns: WriteRow stores the whole row, and without this
    // the other frame's samples would be overwritten by old buffer contents.
    void ReadBack(unsigned y)
    {
        getData(plane_, RectT<int>(0, int(y), int(raf_.width), int(y + 1)), row.data(),
                unsigned(raf_.width * sizeof(RGBstruct<unsigned short>)), PixelFormat(kRGB, TypeU16));
    }
    // One raw row of n samples into the row buffer at `at`.
    bool Fetch(uint32_t at, uint32_t n) { return raf_.FetchRow(raw.data() + at, n); }
    // Unwanted rows are decoded and dropped instead of being jumped over, because both the decoder
    // and the segment's row count advance a row at a time.
    bool Skip(uint32_t rows, uint32_t at, uint32_t n)
    {
        for (uint32_t i = 0; i < rows; ++i)
            if (!Fetch(at, n))
                return false;
        return true;
    }
    // The samples written against the `needed` ones of a whole read (NoteDataRead).
    void Finish(uint64_t needed) { raf_.NoteDataRead(written_, needed); }

    std::vector<unsigned short> raw;
    std::vector<RGBstruct<unsigned short>> row;

private:
    RafFileStruct& raf_;
    PixelPlane& plane_;
    unsigned short order_;
    ProgressDataIsolation isolation_;
    ProgressHelper helper_;
    Cells cells_;
    QByteArray pattern_;
    uint64_t written_ = 0;
};

void RafFileStruct::SetCodec()
{
    using namespace Codecs;
    // Compressed data also satisfy underTwoBytes, so this case has to be tested first. The stream
    // is placed at the first block before the codec is made, and the codec then supplies one list
    // of offsets and one of widths, which replace those of the metadata.
    if (compressed) {
        if (dataOffsets.empty() || !Seek(dataOffsets.front()))
            throw FileFormatError::ReadError();
        auto codec = std::make_shared<FujiHuffmanCodec>(this);
        TagsFileStruct::SetCodec(codec);
        dataOffsets = codec->blockOffsets();
        stripeWidths = codec->Segments();
    } else if (underTwoBytes && bitsPerSample == 14) {
        TagsFileStruct::SetCodec(std::make_shared<Packed14BitR>(this));
    } else if (underTwoBytes && bitsPerSample == 12) {
        if (packed)
            TagsFileStruct::SetCodec(std::make_shared<Packed12BitR>(this));
        else
            TagsFileStruct::SetCodec(std::make_shared<Packed12Bit>(this));
    } else if (fujiLayout && directoryOffset2 != 0) {
        TagsFileStruct::SetCodec(std::make_shared<FujiCodec>(this));
    }
    // Stripes wider together than a raw row would run past the row buffer.
    quint64 total = 0;
    // The sum is kept in 64 bits so that damaged 32-bit widths cannot wrap to a small total.
    for (uint32_t w : stripeWidths)
        total += w;
    if (total > rawWidth)
        throw FileFormatError(FormatText("Damaged file!"));
}

// Setting the row counter to the row count is the state FetchRow takes for a finished segment, so
// the seek happens there.
void RafFileStruct::StartSegment(uint32_t index)
{
    segmentIndex = index;
    segmentRow = segmentRows;
}

// With 100 rows a segment, the first call seeks to dataOffsets[0] and the 101st to dataOffsets[1].
// Callers must stop at the first false: a failed seek leaves the counter at 0, and another call
// would read on from wherever the stream stands.
bool RafFileStruct::FetchRow(unsigned short* at, uint32_t n)
{
    if (segmentRow == segmentRows) {
        segmentRow = 0;
        if (segmentIndex >= dataOffsets.size() || !Seek(dataOffsets[segmentIndex]))
            return false;
        ++segmentIndex;
        GetCodec()->Reset();
    }
    const int got = ReadDecoded(at, n);
    ++segmentRow;
    // The sign is tested first because a negative result would turn into a huge unsigned count and
    // pass for a full row.
    return got >= 0 && uint32_t(got) >= n;
}

// The arguments are the numbers of samples each colour has in a whole image. Levels from the
// metadata are kept, and the neutral comes last because it is computed from the black levels.
void RafFileStruct::CompleteReading(uint32_t red, uint32_t green, uint32_t blue)
{
    if (blackLevels.empty()) {
        // An image of fewer than four pixels has a total of 0: its black is the darkest bin.
        const uint32_t totals[3] = {red, green, blue};
        for (int c = 0; c < 3; ++c)
            blackLevels.push_back(uint16_t(GetMinimum(histograms[std::size_t(c)], std::max<uint32_t>(totals[c], 1))));
    }
    autoNeutral = GetAutoWhiteBalance(histograms, blackLevels);
}

void RafFileStruct::EnsureBlackLevels()
{
    // A read that stopped early leaves no estimate; the development needs one level a colour,
    // so the histograms of what was read give them.
    if (!blackLevels.empty() || histograms.size() < 3)
        return;
    for (int c = 0; c < 3; ++c) {
        const auto& h = histograms[std::size_t(c)];
        // The total is summed from the bins because a partial read has fewer samples than the
        // shares CompleteReading is given.
        uint32_t total = 0;
        for (uint32_t v : h)
            total += v;
        blackLevels.push_back(uint16_t(GetMinimum(h, std::max<uint32_t>(total, 1))));
    }
}

// Each stripe is stored over its full height before the next one begins, so the outer loop runs
// over stripes. `first` is the stripe's start in the raw row and `output` its start in the image;
// they differ by the left margin after the first stripe.
void RafFileStruct::ReadStriped(PixelPlane& plane, ProgressData* progress, bool sixBySix)
{
    Reading r(*this, plane, progress, sixBySix ? Cells::SixBySix : Cells::TwoByEight,
              int(stripeWidths.size() * height));
    uint32_t first = 0;  // s(k)
    uint32_t output = 0; // a(k)
    bool data = true;
    for (std::size_t k = 0; k < stripeWidths.size() && data; ++k) {
        const uint32_t w = stripeWidths[k];
        // With two stripes of 768, a left margin of 16 and a width of 1500, the first fills
        // columns 0 to 751 and the second 752 to 1499, clipped from 1520. A first stripe narrower
        // than the margin gets an end of 0, which stops the loop before anything is read.
        uint32_t end = k == 0 ? w - leftMargin : output + w;
        if (k == 0 && w < leftMargin)
            end = 0;
        end = std::min(end, width);
        if (end <= output)
            break;
        data = r.Skip(topMargin, first, w);
        const uint32_t shift = k == 0 ? leftMargin : 0;
        for (uint32_t i = 0; i < height && data; ++i) {
            if (!(data = r.Fetch(first, w)))
                break;
            for (uint32_t j = 0; j < end - output; ++j)
                r.Put(j, r.raw[first + j + shift], j, i);
            r.WriteRow(output, end - output, i);
        }
        // The bottom margin must be consumed too: only after all raw rows of this segment does
        // FetchRow move on to the next stripe's data.
        data = data && r.Skip(bottomMargin, first, w);
        first += w;
        output = end;
    }
    r.Finish(quint64(width) * height);
    // Without the whole image the expected shares would not fit the histograms, so the black
    // levels are left to the destructor of Reading.
    if (!data)
        return;
    const uint32_t n = width * height;
    if (sixBySix)
        CompleteReading(uint32_t(n / 4.5), uint32_t(n / 1.8), uint32_t(n / 4.5));
    else
        CompleteReading(n >> 2, n >> 1, n >> 2);
}

void RafFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadStriped(plane, progress, false);
}

void RafFileStruct::ReadFujiImage6x6(PixelPlane& plane, ProgressData* progress)
{
    ReadStriped(plane, progress, true);
}

// Two raw rows make one image row, the first giving the even columns and the second the odd ones.
// The row is written only when both have arrived.
void RafFileStruct::ReadFujiImage(PixelPlane& plane, ProgressData* progress)
{
    Reading r(*this, plane, progress, Cells::Staggered, int(height));
    bool complete = r.Skip(topMargin, 0, rawWidth);
    for (uint32_t i = 0; i < height && complete; ++i) {
        for (int half = 0; half < 2 && complete; ++half) {
            if (!r.Fetch(0, rawWidth)) {
                complete = false;
                break;
            }
            // Raw sample k behind the left margin lands in column 2k for the first half and 2k + 1
            // for the second.
            for (uint32_t j = uint32_t(half); j < width; j += 2)
                r.Put(j, r.raw[leftMargin + j / 2], j, i);
        }
        if (complete)
            r.WriteRow(0, width, i);
    }
    r.Finish(quint64(width) * height);
    const uint32_t n = width * height;
    CompleteReading(n >> 2, n >> 1, n >> 2);
}

// One raw row makes one image row here. The bottom margin can stay unread because no further
// segment follows.
void RafFileStruct::ReadFujiImage2(PixelPlane& plane, ProgressData* progress)
{
    Reading r(*this, plane, progress, Cells::Staggered, int(height));
    const bool top = r.Skip(topMargin, 0, rawWidth);
    for (uint32_t i = 0; i < height && top; ++i) {
        if (!r.Fetch(0, rawWidth))
            break;
        for (uint32_t j = 0; j < width; ++j)
            r.Put(j, r.raw[leftMargin + j], j, i);
        r.WriteRow(0, width, i);
    }
    r.Finish(quint64(width) * height);
    const uint32_t n = width * height;
    CompleteReading(n >> 2, n >> 1, n >> 2);
}

void RafFileStruct::ReadFujiImageEXR(PixelPlane& plane, ProgressData* progress)
{
    Reading r(*this, plane, progress, Cells::Pairs, int(2 * height));
    bool whole = true;
    for (uint32_t f = 0; f < 2; ++f) {
        // When packed is set, the first frame fills the odd columns and the second the even ones;
        // otherwise it is the other way round.
        const uint32_t j0 = packed ? 1 - f : f;
        // Each frame has a data segment of its own: one cut short leaves the other readable.
        StartSegment(f);
        bool data = r.Skip(topMargin, 0, rawWidth);
        for (uint32_t i = 0; i < height && data; ++i) {
            if (!(data = r.Fetch(0, rawWidth)))
                break;
            r.ReadBack(i);
            uint32_t column = leftMargin;
            for (uint32_t j = j0; j < width; j += 2)
                r.Put(j, r.raw[column++], j, i);
            r.WriteRow(0, width, i);
        }
        data = data && r.Skip(bottomMargin, 0, rawWidth);
        whole = whole && data;
    }
    // WriteRow counts the full width in both passes although each adds only half the columns, so a
    // whole read comes to twice the image.
    r.Finish(2 * quint64(width) * height);
    if (!whole)
        return;
    const uint32_t n2 = 2 * width * height;
    CompleteReading(n2 >> 2, n2 >> 1, n2 >> 2);
}

} // namespace Nurvo::Document::FileFormat
