/*
 * Decodes the lossless JPEG sensor data of a TIFF-based Canon raw file into a 16-bit plane.
 * ReadHeader collects the frame layout and Huffman tables from the marker segments, and SetCodec
 * builds the decoder from them, so it has to run second. The data comes as vertical slices, one
 * after the other; both image readers get the checked slice geometry before they replace the
 * plane. ReadImage places mosaic samples, ReadImage15 converts luma and chroma groups to RGB. Both
 * fill the shared histograms, from which missing black levels and the automatic neutral are then
 * derived.
 */
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/codecs/CanonCodecs.h"
#include "fileformat/raw/LabStruct.h"
#include "fileformat/raw/SensorColor.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

FileFormatError damaged() { return FileFormatError(QCoreApplication::translate("FileFormat", "Damaged file!")); }

// Opens a nested progress task for the decoders and closes it on every way out.
class Isolation
{
public:
    explicit Isolation(ProgressData* progress) : progress_(progress)
    {
        // A null progress is allowed and makes both ends do nothing.
        if (progress_)
            progress_->startIsolation();
    }
    ~Isolation()
    {
        if (progress_)
            progress_->endIsolation();
    }
    // A copy would end the same nested task twice.
    Isolation(const Isolation&) = delete;
    Isolation& operator=(const Isolation&) = delete;

private:
    ProgressData* progress_;
};

// The 16-bit RGBA plane of the image area, all samples 0.
void newPlane(PixelPlane& plane, unsigned width, unsigned height)
{
    PixelPlane fresh(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16, {int(width), int(height)}, {});
    // The caller's plane is replaced only after the new one has been built, so a failed allocation
    // leaves it as it was.
    plane.swap(fresh);
}

// The samples the slices' image rows hold together.
template <class Slices>
quint64 outputSamples(const Slices& slices, quint32 height)
{
    quint64 across = 0;
    for (const auto& s : slices)
        across += s.outWidth;
    return across * height;
}

unsigned short clip16(qint64 v) { return static_cast<unsigned short>(std::min<qint64>(std::max<qint64>(v, 0), 65535)); }

} // namespace

Cr2FileStruct::Cr2FileStruct(QIODevice* device) : TiffFileStruct(device)
{
    if (!Device())
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create Cr2FileStruct!"));
    const unsigned short order = ReadFormat();
    if (order != OrderII && order != OrderMM)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create Cr2FileStruct!"));
    Seek(0);
    CameraSensor::orientation = 1;
}

Cr2FileStruct::~Cr2FileStruct() = default;

// Walks the marker segments from the current position up to the start of scan and leaves the
// stream at the first entropy-coded byte. Returns false when the start marker is missing or a
// marker's high byte is not 0xFF; a segment that can't be read whole, or a scan header too short
// for its component count, throws.
bool Cr2FileStruct::ReadHeader()
{
    // Marker words and lengths are big-endian whatever the file's order.
    const unsigned short order = ByteOrder();
    SetByteOrder(OrderMM);
    // A destructor puts the order back, so the early returns and the throws are covered too.
    struct Restore
    {
        Cr2FileStruct* self;
        unsigned short order;
        ~Restore() { self->SetByteOrder(order); }
    } restore{this, order};

    if (ReadWord() != 0xFFD8)
        return false;
    for (;;) {
        const unsigned short marker = ReadWord();
        if ((marker >> 8) != 0xFF)
            return false;
        // The stored length counts its own two bytes, so n is what remains of the segment.
        const unsigned short n = static_cast<unsigned short>(ReadWord() - 2);
        if (marker == 0xFFDA) {
            std::vector<unsigned char> segment(n, 0);
            if (n > 0 && ReadBuffer(segment.data(), n) != n)
                throw FileFormatError(QCoreApplication::translate("FileFormat", "Read error!"));
            // The point transform sits behind the component list: a shorter segment has none.
            const unsigned ns = n > 0 ? segment[0] : 0;
            if (n < 2 * ns + 4)
                throw damaged();
            // Byte 0 holds the component count, two bytes per component follow, then two more
            // before the one whose low four bits are the point transform. With 2 components that
            // is byte 7, so n must be at least 8. The subtraction relies on the frame segment
            // having set the precision earlier.
            jpegPrecision -= segment[2 * ns + 3] & 0x0F;
            return true;
        }
        if (marker == 0xFFC4) {
            // The segment is kept raw for the codec; a later one replaces it.
            huffmanTables.assign(n, 0);
            if (n > 0 && ReadBuffer(huffmanTables.data(), n) != n)
                throw FileFormatError(QCoreApplication::translate("FileFormat", "Read error!"));
        } else if (marker == 0xFFC3) {
            // The reads in this branch consume eight bytes, which is why Skip takes n - 8. Only
            // the first component's sampling factors are looked at.
            jpegPrecision = GetChar();
            ReadWord(); // the line count: the sensor information gives the rows
            const unsigned columns = ReadWord();
            jpegWidth = jpegPrecision == 15 ? columns / 2 : columns;
            jpegComponents = GetChar();
            GetChar();
            const unsigned sampling = GetChar();
            // Gives the luma samples per group beyond the first. Sampling 0x21 gives (2 * 33 + 3)
            // % 4 = 1, 0x22 gives (2 * 34 + 3) % 4 = 3 and 0x11 gives (17 + 3) % 4 = 0, so three
            // components become 4, 6 or 3 samples per group.
            lumaExtra = ((sampling >> 4) * sampling + 3) % 4;
            jpegComponents += lumaExtra;
            Skip(qint64(n) - 8);
        } else {
            Skip(n);
        }
    }
}

void Cr2FileStruct::SetCodec()
{
    // Without a lossless frame there is no depth to start the predictors from.
    const quint32 bits = CameraSensor::bitsPerSample;
    if (bits == 0 || bits > 16)
        throw damaged();
    // Prediction starts at half the sample range: 14 bits give 1 << 13 = 8192. The range check
    // above also keeps this shift valid.
    BaseReadWrite::SetCodec(std::make_shared<Codecs::CanonHuffmanCodec>(this, huffmanTables, 1 << (bits - 1), jpegWidth,
                                                                        jpegComponents, lumaExtra));
}

// Lays the slices side by side, both in the raw row (start, width) and in the image row (outStart,
// outWidth). With rawWidth 100, widths 40 and 60, left margin 8 and right margin 2, the first
// slice skips 8 samples and fills columns 0 to 31, and the second starts at raw column 40 and
// fills columns 32 to 89. Throws when the geometry does not fit, so the readers can index their
// row buffers without further checks.
std::vector<Cr2FileStruct::Slice> Cr2FileStruct::CheckedSlices(bool reduced) const
{
    // A margin as large as the raw image would wrap the area's size.
    if (quint64(leftMargin) + rightMargin >= rawWidth || quint64(topMargin) + bottomMargin >= rawHeight)
        throw damaged();
    if (width == 0 || height == 0 || quint64(width) * height > MaxPlanePixels)
        throw damaged();
    // ReadImage15 gets c / 2 - 1 image rows from a group row. With 3 samples that would be 0 and
    // its row loop would not advance.
    if (reduced && (jpegComponents < 4 || jpegComponents > Codecs::CanonHuffmanCodec::kMaxSamplesPerMcu))
        throw damaged();
    const std::vector<quint32> widths = sliceWidths.empty() ? std::vector<quint32>{rawWidth} : sliceWidths;
    std::vector<Slice> slices;
    quint64 start = 0, outStart = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const quint32 w = widths[k];
        const bool first = k == 0, last = k + 1 == widths.size();
        Slice s{quint32(start), w, quint32(outStart), 0, first ? leftMargin : 0};
        // In reduced data a group of jpegComponents samples yields two pixels across: 60 samples
        // at 6 per group make 20 pixels. The type is signed so that a margin wider than its slice
        // shows as a negative width below.
        qint64 e = reduced ? qint64(w) * 2 / jpegComponents : qint64(w);
        if (first)
            e -= leftMargin;
        if (last && !reduced)
            e -= rightMargin;
        if (w == 0 || e < 0)
            throw damaged();
        s.outWidth = quint32(e);
        start += w;
        outStart += quint64(e);
        // The slices fill one raw row (full size) and the image row.
        if ((!reduced && start > rawWidth) || outStart > width)
            throw damaged();
        slices.push_back(s);
    }
    return slices;
}

void Cr2FileStruct::ResetHistograms()
{
    // With 65536 bins, a 16-bit sample can be used as an index unchecked.
    histograms.resize(3);
    for (auto& h : histograms)
        h.assign(65536, 0);
}

// Averages the masked samples if all three colours have some; otherwise the levels come from the
// histograms, which therefore have to be filled before the call.
void Cr2FileStruct::SetBlackLevels(const quint32* sums, const quint32* counts, quint64 counted)
{
    RGBstruct<unsigned short> black;
    if (counts[0] != 0 && counts[1] != 0 && counts[2] != 0) {
        black.r = static_cast<unsigned short>(sums[0] / counts[0]);
        black.g = static_cast<unsigned short>(sums[1] / counts[1]);
        black.b = static_cast<unsigned short>(sums[2] / counts[2]);
    } else {
        // Green holds half of the samples of a Bayer mosaic.
        const unsigned n = unsigned(std::min<quint64>(counted, 0xFFFFFFFFu));
        // The shares follow the mosaic: 4000 counted samples give 1000 for red, 2000 for green and
        // 1000 for blue.
        black.r = static_cast<unsigned short>(GetMinimum(histograms[0], n >> 2));
        black.g = static_cast<unsigned short>(GetMinimum(histograms[1], n >> 1));
        black.b = static_cast<unsigned short>(GetMinimum(histograms[2], n >> 2));
    }
    LabStruct<float> lab;
    RGBtoLAB(lab, black);
    // Clearing a and b keeps only the lightness, so the three levels come back as a neutral black.
    lab.a = 0;
    lab.b = 0;
    LABtoRGB(black, lab);
    blackLevels = {black.r, black.g, black.b};
}

// Reads mosaic data, one colour per pixel. Rows are decoded in stream order into batches, and each
// batch is stored one pass later, so decoding and storing can overlap. Black levels come first at
// the end because the white level and the neutral are computed from them.
void Cr2FileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    const std::vector<Slice> slices = CheckedSlices(false);
    newPlane(plane, width, height);
    ResetHistograms();
    quint32 sums[3] = {0, 0, 0};
    quint32 counts[3] = {0, 0, 0};
    std::vector<RGBstruct<unsigned short>> out(width);
    // Rows in `out` have three samples per pixel while the plane has four channels, so setData is
    // told their format.
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16);
    const SensorColor colour(cfaPattern);

    Isolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(std::min<quint64>(quint64(slices.size()) * height, 0x7FFFFFFF)));

    // The raw rows in the data's order: each slice's top margin, image rows and bottom margin.
    enum Kind { Top, Image, Bottom };
    struct Row
    {
        const Slice* slice;
        Kind kind;
        quint32 index;
    };
    const quint64 perSlice = quint64(topMargin) + height + bottomMargin;
    const quint64 rows = perSlice * slices.size();
    // Maps a running row number to its slice and part. With top margin 2, height 10 and bottom
    // margin 1 a slice has 13 rows, so row 15 is r = 2 of the second slice, its image row 0.
    const auto rowAt = [&](quint64 n) {
        const Slice* slice = &slices[std::size_t(n / perSlice)];
        const quint32 r = quint32(n % perSlice);
        if (r < topMargin)
            return Row{slice, Top, r};
        if (r - topMargin < height)
            return Row{slice, Image, r - topMargin};
        return Row{slice, Bottom, r - topMargin - height};
    };

    // Decodes rows [first, first + n) into `batch`, one raw row each (a slice's samples at its
    // place); the rows decoded whole. A short decode ends the whole decoding.
    quint64 counted = 0;
    bool complete = true;
    const auto decode = [&](std::vector<unsigned short>& batch, quint64 first, std::size_t n) {
        for (std::size_t b = 0; b < n; ++b) {
            const Row r = rowAt(first + b);
            const Slice& s = *r.slice;
            if (ReadDecoded(batch.data() + b * rawWidth + s.start, s.width) != int(s.width)) {
                complete = false;
                // The partial row is left out of the returned count, so store does not see it.
                return b;
            }
            if (r.kind == Image) {
                counted += s.outWidth;
                helper.NextStep();
            }
        }
        return n;
    };
    // The black sums, histograms and plane rows of decoded rows.
    const auto store = [&](const std::vector<unsigned short>& batch, quint64 first, std::size_t n) {
        for (std::size_t b = 0; b < n; ++b) {
            const Row r = rowAt(first + b);
            const Slice& s = *r.slice;
            const quint32 end = s.start + s.width;
            const unsigned short* row = batch.data() + b * rawWidth;
            if (r.kind == Top) {
                // The mask's columns are clipped to this slice, since the rest of the batch row is
                // not filled by it.
                if (blackMaskTop < topMargin)
                    for (quint32 x = std::max(s.start, blackMaskLeft); x < std::min(blackMaskRight, end); ++x) {
                        // The row is the image row index - topMargin, which is negative here;
                        // adding 80, a multiple of the pattern's 8 rows, keeps its phase. The
                        // pattern has two columns, so adding the left margin gives the same parity
                        // as subtracting it. The % 3 keeps larger pattern bytes inside the
                        // three-element arrays.
                        const unsigned c = colour((leftMargin % 4) + x, 80 + r.index - topMargin, 0) % 3;
                        sums[c] += row[x];
                        ++counts[c];
                    }
                continue;
            }
            if (r.kind == Bottom)
                continue;
            const quint32 i = r.index;
            // The side mask is used only if it begins in the left margin and lies strictly within
            // this slice, so the samples read are ones this slice decoded.
            if (blackMaskLeft < leftMargin && s.start < blackMaskLeft && blackMaskRight < end && blackMaskLeft < blackMaskRight)
                for (quint32 x = blackMaskLeft; x < blackMaskRight; ++x) {
                    const unsigned c = colour((leftMargin % 4) + x, i, 0) % 3;
                    sums[c] += row[x];
                    ++counts[c];
                }
            for (quint32 j = 0; j < s.outWidth; ++j) {
                const unsigned short v = row[s.start + s.skip + j];
                const unsigned c = colour(s.outStart + j, i, 0) % 3;
                ++histograms[c][v];
                // The buffer is reused for each row, so the two colours this site lacks have to be
                // cleared.
                out[j] = {};
                (c == 0 ? out[j].r : c == 1 ? out[j].g : out[j].b) = v;
            }
            setData(plane, {int(s.outStart), int(i), int(s.outStart + s.outWidth), int(i + 1)}, out.data(),
                    unsigned(s.outWidth * sizeof(RGBstruct<unsigned short>)), format);
        }
    };

    // The entropy-coded data is one chain: the rows are decoded on this thread, while a second
    // stores the batch decoded before. Nothing of one is touched by the other.
    constexpr std::size_t kBatch = 64;
    const bool two = DataStorage::workerThreads() > 1;
    std::vector<unsigned short> batches[2] = {std::vector<unsigned short>(kBatch * rawWidth, 0),
                                              std::vector<unsigned short>(kBatch * rawWidth, 0)};
    quint64 next = 0, storedFirst = 0;
    std::size_t toStore = 0;
    // The two batches swap roles on each pass. With 100 rows, the first pass decodes rows 0 to 63,
    // the second decodes 64 to 99 while 0 to 63 are stored, the third only stores 64 to 99, and
    // the fourth finds nothing to do and ends. After a short decode the rows already decoded are
    // still stored.
    for (int now = 0;; now = 1 - now) {
        const quint64 first = next;
        const std::size_t want = complete ? std::size_t(std::min<quint64>(kBatch, rows - next)) : 0;
        if (want == 0 && toStore == 0)
            break;
        std::size_t got = 0;
        const auto step = [&](int id) {
            if (id == 0)
                got = want > 0 ? decode(batches[now], first, want) : 0;
            else if (toStore > 0)
                store(batches[1 - now], storedFirst, toStore);
        };
        // With only one of the two jobs to do, a second thread would gain nothing.
        if (two && want > 0 && toStore > 0) {
            DataStorage::runParallel(2, step);
        } else {
            step(0);
            step(1);
        }
        next += got;
        // Updated only after both steps are done, because store reads these while decode runs.
        storedFirst = first;
        toStore = got;
    }
    NoteDataRead(counted, outputSamples(slices, height));
    // A short decode keeps what was decoded and takes its levels from it: the development
    // needs black levels to read the plane at all.
    if (blackLevels.empty())
        SetBlackLevels(sums, counts, complete ? quint64(width) * height : counted);
    const unsigned short lowest = std::min({blackLevels[0], blackLevels[1], blackLevels[2]});
    // The white level becomes relative to the lowest black, with 0 as its floor: 15000 with blacks
    // 2047, 2048 and 2049 gives 12953.
    whiteLevel = whiteLevel > lowest ? whiteLevel - lowest : 0;
    autoNeutral = GetAutoWhiteBalance(histograms, blackLevels);
}

// Reads reduced data, where a group holds its luma samples first and then one chroma pair. Four
// samples cover two pixels of one row, six cover two pixels in each of two rows. The pixels of a
// group share its chroma without interpolation. Everything runs on the calling thread.
void Cr2FileStruct::ReadImage15(PixelPlane& plane, ProgressData* progress)
{
    const std::vector<Slice> slices = CheckedSlices(true);
    newPlane(plane, width, height);
    ResetHistograms();
    std::vector<RGBstruct<unsigned short>> out(width);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16);
    const quint32 c = jpegComponents;
    const quint32 luma = c - 2;
    const quint32 subRows = c / 2 - 1;
    const bool first = modelId <= 0x80000217u;
    const int m = int(4 * lumaExtra + 4);

    Isolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(std::min<quint64>(quint64(slices.size()) * height, 0x7FFFFFFF)));
    // Chroma 16384 stands for zero. In the first branch a luma of 1512 with zero chroma gives 1512
    // - 512 = 1000 in all three channels. In the second, m shifts the chroma before weighting:
    // with lumaExtra 1 it is 8, and luma 1000 with zero chroma gives 1011, 992 and 1014.
    const auto pixel = [&](int y, int cb, int cr) {
        RGBstruct<unsigned short> p;
        if (first) {
            const int cb1 = qint16(cb - 16384), cr1 = qint16(cr - 16384);
            const auto shifted = [](qint64 v) { return v < 512 ? static_cast<unsigned short>(0) : clip16(v - 512); };
            p.r = shifted(qint64(y) + cr1);
            p.g = shifted(qint64(y) - (778 * cb1 + 2048 * cr1) / 4096);
            p.b = shifted(qint64(y) + cb1);
        } else {
            const int cb2 = qint16(4 * (cb - 16384) + m), cr2 = qint16(4 * (cr - 16384) + m);
            p.r = clip16(qint64(y) + (200 * cb2 + 22929 * cr2) / 16384);
            p.g = clip16(qint64(y) + (-5640 * cb2 - 11751 * cr2) / 16384);
            p.b = clip16(qint64(y) + (29040 * cb2 - 101 * cr2) / 16384);
        }
        ++histograms[0][p.r];
        ++histograms[1][p.g];
        ++histograms[2][p.b];
        return p;
    };
    quint64 counted = 0;
    bool complete = true;
    for (std::size_t k = 0; k < slices.size() && complete; ++k) {
        const Slice& s = slices[k];
        std::vector<unsigned short> buffer(s.width, 0);
        const auto decode = [&] { return ReadDecoded(buffer.data(), s.width) == int(s.width); };
        for (quint32 r = 0; r < topMargin && complete; ++r)
            complete = decode();
        for (quint32 y = 0; y < height && complete;) {
            if (!decode())
                break;
            // An odd height leaves the last group row's lower half outside the plane.
            for (quint32 sub = 0; sub < subRows && y < height; ++sub, ++y) {
                quint32 f = s.skip;
                // Each pass takes one group and makes two pixels; a group that would run past the
                // slice's samples is not read.
                for (quint32 x = 0; x < s.outWidth && f + c <= s.width; x += 2, f += c) {
                    const int ya = qint16(buffer[f + 2 * sub]), yb = qint16(buffer[f + 2 * sub + 1]);
                    const int cb = buffer[f + luma], cr = buffer[f + luma + 1];
                    out[x] = pixel(ya, cb, cr);
                    // An odd output width has no place for the last group's second pixel.
                    if (x + 1 < s.outWidth)
                        out[x + 1] = pixel(yb, cb, cr);
                }
                counted += s.outWidth;
                setData(plane, {int(s.outStart), int(y), int(s.outStart + s.outWidth), int(y + 1)}, out.data(),
                        unsigned(s.outWidth * sizeof(RGBstruct<unsigned short>)), format);
                helper.NextStep();
            }
        }
        // A short image row ends this slice only; a short margin row the whole decoding.
        for (quint32 r = 0; r < bottomMargin && complete; ++r)
            complete = decode();
    }
    NoteDataRead(counted, outputSamples(slices, height));
    if (blackLevels.empty()) {
        // Here each pixel adds an entry to all three histograms, so the full pixel count applies
        // to each, unlike the shares used for a mosaic.
        const unsigned n = unsigned(std::min<quint64>(complete ? quint64(width) * height : counted, 0xFFFFFFFFu));
        const unsigned short black = static_cast<unsigned short>(
            std::max({GetMinimum(histograms[0], n), GetMinimum(histograms[1], n), GetMinimum(histograms[2], n)}));
        // The highest of the three results serves for all channels.
        blackLevels = {black, black, black};
    }
    autoNeutral = GetAutoWhiteBalance(histograms, blackLevels);
}

} // namespace Nurvo::Document::FileFormat
