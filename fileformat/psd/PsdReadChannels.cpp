// Decoders of PSD channel image data: the explicit instantiations of the Processing templates
// live here and nowhere else.
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/codecs/PackBitsCodec.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdSamples_p.h"

#include <QBuffer>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <type_traits>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Rows of one channel on their way into it: a band of one tile row enters with one setData,
// not one per row. The channel is zero when made, so an all-zero band is not written.
class ChannelBand
{
public:
    ChannelBand(DataChannel* channel, std::size_t rowBytes)
        : channel_(channel)
        , rowBytes_(rowBytes)
        , data_(channel ? rowBytes * std::size_t(std::clamp(channel->height(), 0, TileSide)) : 0, 0)
    {
    }
    ChannelBand(const ChannelBand&) = delete;
    ChannelBand& operator=(const ChannelBand&) = delete;
    ChannelBand(ChannelBand&&) = default;

    void add(int y, const void* row)
    {
        if (!channel_)
            return;
        if (band_ != y >> TileShift) {
            flush();
            band_ = y >> TileShift;
        }
        std::memcpy(data_.data() + std::size_t(y & (TileSide - 1)) * rowBytes_, row, rowBytes_);
        first_ = std::min(first_, y);
        last_ = std::max(last_, y);
    }

    void flush()
    {
        if (last_ < first_)
            return;
        const unsigned char* begin = data_.data() + std::size_t(first_ & (TileSide - 1)) * rowBytes_;
        const unsigned char* end = begin + std::size_t(last_ - first_ + 1) * rowBytes_;
        if (std::any_of(begin, end, [](unsigned char b) { return b != 0; }))
            setData(*channel_, RectT<int>(0, first_, channel_->width(), last_ + 1), begin, unsigned(rowBytes_));
        first_ = std::numeric_limits<int>::max();
        last_ = -1;
    }

private:
    DataChannel* channel_;
    std::size_t rowBytes_;
    std::vector<unsigned char> data_;
    int band_ = -1;
    int first_ = std::numeric_limits<int>::max();
    int last_ = -1;
};

int colourCount(ColorSpace space)
{
    switch (space) {
    case ColorSpaceGray:
        return 1;
    case ColorSpaceCMYK:
        return 4;
    default:
        return 3;
    }
}

// The full value of a sample type.
template <class T>
T fullValue()
{
    return std::numeric_limits<T>::is_integer ? std::numeric_limits<T>::max() : T(1);
}

template <class Tag>
constexpr bool isBits = std::is_same_v<Tag, LoadArray1pixelInv>;

// Sample x of a decoded row, converted; 1-bit rows are bits, most significant first.
template <class Tag>
typename PsdDetail::Load<Tag>::Sample sampleAt(const typename PsdDetail::Load<Tag>::Sample* row, std::size_t x,
                                               bool colour)
{
    if constexpr (isBits<Tag>) {
        return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 255;
    } else {
        return PsdDetail::Load<Tag>::Convert(row[x], colour);
    }
}

// The palette index at x: the bit of a 1-bit row, else the low byte of the sample.
template <class Tag>
unsigned indexAt(const typename PsdDetail::Load<Tag>::Sample* row, std::size_t x)
{
    if constexpr (isBits<Tag>)
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    else
        return unsigned(row[x]) & 0xFF;
}

// The merged image into `main` (the full plane, or the reduced one when `mainIsReduced`) and,
// when given, a reduced copy taken from every f-th row and pixel in the same pass.
template <class Tag>
void mergedCore(PsdFileStruct& psd, BaseProgressEngine& progress, PixelPlane& main, PixelPlane* reduced, unsigned f,
                bool mainIsReduced, bool alpha)
{
    using T = typename PsdDetail::Load<Tag>::Sample;
    const std::size_t W = psd.width, H = psd.height;
    const std::size_t reducedW = (W + f - 1) / f, reducedH = (H + f - 1) / f;
    const std::size_t outW = mainIsReduced ? reducedW : W;
    const std::size_t stored = isBits<Tag> ? (W + 7) / 8 : W;
    const bool indexed = psd.colorMode == 2;
    const bool invertsAll = isBits<Tag>;

    std::vector<T> in(stored + 1, T(0));
    std::vector<T> out(outW), small(reduced ? reducedW : 0);
    auto readRow = [&] {
        if (std::size_t(psd.ReadDecoded(in.data(), unsigned(stored))) < stored)
            throw FileFormatError::ReadError();
    };

    // Output channel ids in pixel position order.
    std::vector<Channel> ids;
    const int colours = indexed ? 3 : colourCount(psd.colorSpace);
    for (int c = 0; c < colours; ++c)
        ids.push_back(ChannelStruct::MapChannel(short(c), psd.colorSpace));
    const bool indexAlpha = indexed && psd.transparencyIndex >= 0;
    if ((!indexed && alpha) || indexAlpha)
        ids.push_back(Alpha);

    auto bandsOf = [&](PixelPlane* plane, std::size_t w) {
        std::vector<ChannelBand> bands;
        for (Channel id : ids)
            bands.emplace_back(plane ? plane->channelWriteOnly(id) : nullptr, w * sizeof(T));
        return bands;
    };
    std::vector<ChannelBand> mainBands = bandsOf(&main, outW);
    std::vector<ChannelBand> smallBands = bandsOf(reduced, reducedW);

    if (indexed) {
        const T max = fullValue<T>();
        const auto ti = unsigned(std::max<int>(psd.transparencyIndex, 0));
        const std::vector<unsigned char>* palette[3] = {&psd.paletteRed, &psd.paletteGreen, &psd.paletteBlue};
        std::vector<std::vector<T>> outs(ids.size(), std::vector<T>(outW));
        auto put = [&](std::size_t x, std::size_t at) {
            const unsigned i = indexAt<Tag>(in.data(), x);
            for (int c = 0; c < 3; ++c)
                outs[std::size_t(c)][at] = T((*palette[c])[i]);
            if (indexAlpha)
                outs[3][at] = i == ti ? T(0) : max;
        };
        const std::size_t rows = mainIsReduced ? reducedH : H;
        for (std::size_t r = 0; r < rows; ++r) {
            readRow();
            const std::size_t step = mainIsReduced ? f : 1;
            for (std::size_t x = 0; x < outW; ++x)
                put(x * step, x);
            for (std::size_t c = 0; c < ids.size(); ++c)
                mainBands[c].add(int(r), outs[c].data());
            if (reduced && r % f == 0)
                for (std::size_t c = 0; c < ids.size(); ++c) {
                    for (std::size_t x = 0; x < reducedW; ++x)
                        small[x] = outs[c][x * f];
                    smallBands[c].add(int(r / f), small.data());
                }
            if (mainIsReduced)
                for (std::size_t k = 1; k < f && r * f + k < H; ++k)
                    readRow();
            progress.Next();
        }
    } else {
        for (std::size_t c = 0; c < ids.size(); ++c) {
            const bool colour = invertsAll || c < 4;
            if (mainIsReduced) {
                for (std::size_t r = 0; r < reducedH; ++r) {
                    readRow();
                    for (std::size_t x = 0; x < outW; ++x)
                        out[x] = sampleAt<Tag>(in.data(), x * f, colour);
                    mainBands[c].add(int(r), out.data());
                    // Every channel consumes all its stored rows, so the next starts at its own.
                    for (std::size_t k = 1; k < f && r * f + k < H; ++k)
                        readRow();
                    progress.Next();
                }
            } else {
                for (std::size_t r = 0; r < H; ++r) {
                    readRow();
                    for (std::size_t x = 0; x < W; ++x)
                        out[x] = sampleAt<Tag>(in.data(), x, colour);
                    mainBands[c].add(int(r), out.data());
                    if (reduced && r % f == 0) {
                        for (std::size_t x = 0; x < reducedW; ++x)
                            small[x] = out[x * f];
                        smallBands[c].add(int(r / f), small.data());
                    }
                    progress.Next();
                }
            }
            mainBands[c].flush();
            smallBands[c].flush();
        }
    }
    for (ChannelBand& band : mainBands)
        band.flush();
    for (ChannelBand& band : smallBands)
        band.flush();

    if (ids.back() != Alpha) {
        const T max = fullValue<T>();
        for (PixelPlane* plane : {&main, reduced})
            if (plane)
                plane->channelWriteOnly(Alpha)->fillRect(RectT<int>(plane->size()), &max);
    }
}

// Channel bytes on their way from the thread that reads the file to those that decode them. The
// reader keeps at most a budget of bytes ahead (always two channels), so that the decoders
// never wait on it and the copies stay small beside the planes they become.
class ChannelPipe
{
public:
    struct Piece
    {
        std::size_t job = 0;
        std::vector<unsigned char> bytes;
    };

    explicit ChannelPipe(std::size_t budget) : budget_(budget) {}

    // For the reader: room for `bytes` more (true, with a buffer to reuse), or, while there is
    // none and a piece is queued, that piece to decode first (false). Waits only while every
    // piece out is being decoded.
    bool takeRoom(std::size_t bytes, std::vector<unsigned char>& buffer, Piece& piece)
    {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            if (piecesOut_ < 2 || bytesOut_ + bytes <= budget_) {
                ++piecesOut_;
                bytesOut_ += bytes;
                if (!free_.empty()) {
                    buffer = std::move(free_.back());
                    free_.pop_back();
                }
                return true;
            }
            if (!queue_.empty()) {
                piece = std::move(queue_.front());
                queue_.pop_front();
                return false;
            }
            changed_.wait(hold);
        }
    }
    void put(Piece piece)
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(std::move(piece));
        }
        changed_.notify_all();
    }
    // No more pieces: the decoders end once the queue is empty.
    void close()
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            closed_ = true;
        }
        changed_.notify_all();
    }
    // For the decoders: the next piece; false once closed and empty.
    bool take(Piece& piece)
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return !queue_.empty() || closed_; });
        if (queue_.empty())
            return false;
        piece = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
    // A decoded piece's room; `reserved` is what takeRoom counted for it.
    void giveBack(std::vector<unsigned char> buffer, std::size_t reserved)
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            --piecesOut_;
            bytesOut_ -= reserved;
            // Kept for the next pieces: their memory is already the process's.
            free_.push_back(std::move(buffer));
        }
        changed_.notify_all();
    }

private:
    const std::size_t budget_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::vector<unsigned char>> free_;
    std::deque<Piece> queue_;
    std::size_t piecesOut_ = 0;
    std::size_t bytesOut_ = 0;
    bool closed_ = false;
};

// Bytes of channel data read ahead of their decoding at most.
constexpr std::size_t kPipeBytes = 24 << 20;

} // namespace

template <class Tag>
void PsdFileStruct::Processing(DataChannel& channel)
{
    using T = typename PsdDetail::Load<Tag>::Sample;
    const int W = channel.width(), H = channel.height();
    if (W <= 0 || H <= 0)
        return;
    std::vector<T> row(std::size_t(W) + 1, T(0));
    ChannelBand band(&channel, std::size_t(W) * sizeof(T));
    try {
        for (int y = 0; y < H; ++y) {
            const int n = std::max(ReadDecoded(row.data(), unsigned(W)), 0);
            for (int x = 0; x < n; ++x)
                row[std::size_t(x)] = PsdDetail::Load<Tag>::Convert(row[std::size_t(x)], true);
            // What the codec did not deliver is zero, not what the row before left there; the
            // channel ends with that row.
            std::fill(row.begin() + std::min(n, W), row.end(), T(0));
            band.add(y, row.data());
            if (n < W)
                throw FileFormatError::ReadError();
            progressEngine->Next();
        }
    } catch (...) {
        band.flush();
        throw;
    }
    band.flush();
}

template <class Tag>
void PsdFileStruct::Processing(PixelPlane& plane, unsigned factor, bool alpha)
{
    mergedCore<Tag>(*this, *progressEngine, plane, nullptr, std::max(factor, 1u), true, alpha);
}

template <class Tag>
void PsdFileStruct::Processing(PixelPlane& full, PixelPlane& reduced, unsigned factor, bool alpha)
{
    mergedCore<Tag>(*this, *progressEngine, full, &reduced, std::max(factor, 1u), false, alpha);
}

void PsdFileStruct::readPackBitsAhead(quint64 end)
{
    if (auto* codec = dynamic_cast<Codecs::PackBitsCodec*>(GetCodec().get()))
        codec->ReadAhead(std::min(end, quint64(std::max<qint64>(Size(), 0))));
}

unsigned PsdFileStruct::ReadChannel(DataChannel& channel, Channel id, quint64 end)
{
    channelComplete_ = false;
    try {
        const unsigned short compression = ReadWord();
        SetCodec(compression);
        if (compression == PSDPackBits) {
            if (!Skip(qint64(channel.height()) * RowCountWidth()))
                throw FileFormatError::ReadError();
            // Runs are mostly a few bytes: one device call each cost more than the decoding.
            readPackBitsAhead(end);
        }
        const bool inks = colorSpace == ColorSpaceCMYK && id != Alpha && id != Mask;
        switch (channelType) {
        case TypeF32:
            Processing<LoadArrayFloat>(channel);
            break;
        case TypeU16:
            inks ? Processing<LoadArray16Inv>(channel) : Processing<LoadArray16>(channel);
            break;
        case TypeU8:
            inks ? Processing<LoadArray8Inv>(channel) : Processing<LoadArray8>(channel);
            break;
        default:
            break;
        }
        channelComplete_ = true;
    } catch (...) {
        // Damage ends this channel only; a cancel ends the whole read.
        if (progressEngine->Canceled())
            throw;
    }
    try {
        return unsigned(GetCodec()->FlushData());
    } catch (const FileFormatError&) {
        return 0;
    }
}

void PsdFileStruct::decodeChannelBytes(ChannelJob& job, const std::vector<unsigned char>& bytes) const
{
    job.complete = false;
    try {
        // A structure of its own over the bytes: no progress there (the reading thread steps
        // it), nothing shared but the channel's tile store.
        QByteArray view = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        QBuffer device(&view);
        device.open(QIODevice::ReadOnly);
        PsdFileStruct part(&device, version);
        part.colorSpace = colorSpace;
        part.channelType = channelType;
        part.ReadChannel(**job.data, job.id, bytes.size());
        job.complete = part.channelComplete_;
    } catch (...) {
        // Read again from the file, where the same failure is the channel's own.
    }
}

void PsdFileStruct::decodeChannels(std::vector<ChannelJob>& jobs)
{
    if (jobs.empty())
        return;
    ChannelPipe pipe(kPipeBytes);
    auto decode = [&](ChannelPipe::Piece& piece) {
        ChannelJob& job = jobs[piece.job];
        decodeChannelBytes(job, piece.bytes);
        pipe.giveBack(std::move(piece.bytes), std::size_t(job.length));
    };
    auto decodeQueued = [&] {
        ChannelPipe::Piece piece;
        while (pipe.take(piece))
            decode(piece);
    };
    runParallel(std::min(workerThreads(), int(jobs.size())), [&](int thread) {
        if (thread != 0) {
            decodeQueued();
            return;
        }
        try {
            for (std::size_t j = 0; j < jobs.size(); ++j) {
                const ChannelJob& job = jobs[j];
                std::vector<unsigned char> buffer;
                ChannelPipe::Piece early;
                // No room and a piece queued: this thread decodes it, so that reading never
                // waits on threads the system did not give.
                while (!pipe.takeRoom(std::size_t(job.length), buffer, early))
                    decode(early);
                qint64 got = 0;
                try {
                    buffer.resize(std::size_t(job.length));
                    got = Seek(job.at) ? ReadBuffer(buffer.data(), qint64(job.length)) : 0;
                } catch (const std::bad_alloc&) {
                }
                buffer.resize(std::size_t(std::max<qint64>(got, 0)));
                pipe.put({j, std::move(buffer)});
                progressEngine->Next();
            }
        } catch (...) {
            pipe.close();
            throw;
        }
        pipe.close();
        decodeQueued();
    });
    for (ChannelJob& job : jobs) {
        if (job.complete)
            continue;
        const DataChannel& partial = **job.data;
        *job.data = SharedPtr<DataChannel>(new DataChannel(partial.size(), partial.type()));
        if (Seek(job.at))
            ReadChannel(**job.data, job.id, job.at + job.length);
    }
}

quint64 PsdFileStruct::LeastImageBytes(unsigned compression, quint64 rowBytes, quint64 rows) const
{
    // Raw rows must all be there, a PackBits row takes at least 2 bytes per 128, deflate
    // expands at most 1032 times.
    if (compression == PSDPackBits)
        return rows * 2 * ((rowBytes + 127) / 128);
    if (compression == PSDZip || compression == PSDZipPrediction)
        return rows * rowBytes / 1032;
    return rows * rowBytes;
}

bool PsdFileStruct::prepareMergedImage(PixelPlane& main, PixelPlane* reduced, unsigned factor, bool mainIsReduced)
{
    if (layerAndMaskInfoEnd == 0)
        throw FileFormatError::ReadError();
    seekTo(layerAndMaskInfoEnd);
    const unsigned short compression = ReadWord();
    SetCodec(compression);

    const bool indexed = colorMode == 2;
    const int colours = indexed ? 1 : colourCount(colorSpace);
    if (channelCount < colours)
        throw FileFormatError(FormatText("Damaged file!"));
    // The transparency follows the colour channels only when the file has one more channel.
    const bool alpha = MergedHasAlpha() && (indexed || channelCount > colours);

    if (compression == PSDPackBits) {
        const quint64 table = quint64(channelCount) * height * RowCountWidth();
        if (quint64(Position()) + table > quint64(Size()))
            throw FileFormatError::ReadError();
        Skip(qint64(table));
        readPackBitsAhead(quint64(Size()));
    }
    // Refuse data the file cannot hold before any plane is made.
    const quint64 rowBytes = (quint64(width) * depth + 7) / 8;
    const quint64 rows = quint64(indexed ? 1 : colours + (alpha ? 1 : 0)) * height;
    const quint64 left = quint64(Size()) - std::min<quint64>(quint64(Position()), quint64(Size()));
    if (left < LeastImageBytes(compression, rowBytes, rows))
        throw FileFormatError::ReadError();

    const unsigned f = std::max(factor, 1u);
    const SizeT<int> fullSize{int(width), int(height)};
    const SizeT<int> reducedSize{int((width + f - 1) / f), int((height + f - 1) / f)};
    const SizeT<int>& mainSize = mainIsReduced ? reducedSize : fullSize;
    CheckPlaneSize(mainSize.width, mainSize.height);
    const ChannelSet set = ChannelSet::standardChannels(colorSpace, true);
    PixelPlane first(set, channelType, mainSize, PixelPlane::ProfilePtr());
    main.swap(first);
    if (reduced) {
        PixelPlane second(set, channelType, reducedSize, PixelPlane::ProfilePtr());
        reduced->swap(second);
    }
    return alpha;
}

void PsdFileStruct::decodeMerged(PixelPlane& main, PixelPlane* reduced, unsigned factor, bool mainIsReduced, bool alpha)
{
    const bool cmyk = colorSpace == ColorSpaceCMYK;
    switch (depth) {
    case 1:
        mainIsReduced ? Processing<LoadArray1pixelInv>(main, factor, alpha)
                      : Processing<LoadArray1pixelInv>(main, *reduced, factor, alpha);
        break;
    case 8:
        if (cmyk)
            mainIsReduced ? Processing<LoadArray8Inv>(main, factor, alpha)
                          : Processing<LoadArray8Inv>(main, *reduced, factor, alpha);
        else
            mainIsReduced ? Processing<LoadArray8>(main, factor, alpha)
                          : Processing<LoadArray8>(main, *reduced, factor, alpha);
        break;
    case 16:
        if (cmyk)
            mainIsReduced ? Processing<LoadArray16Inv>(main, factor, alpha)
                          : Processing<LoadArray16Inv>(main, *reduced, factor, alpha);
        else
            mainIsReduced ? Processing<LoadArray16>(main, factor, alpha)
                          : Processing<LoadArray16>(main, *reduced, factor, alpha);
        break;
    case 32:
        mainIsReduced ? Processing<LoadArrayFloat>(main, factor, alpha)
                      : Processing<LoadArrayFloat>(main, *reduced, factor, alpha);
        break;
    default:
        break;
    }
}

void PsdFileStruct::ReadImage(PixelPlane& plane, PixelPlane& preview, unsigned target)
{
    const unsigned f = ReductionFactor(target);
    const bool alpha = prepareMergedImage(plane, &preview, f, false);
    decodeMerged(plane, &preview, f, false, alpha);
}

void PsdFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor)
{
    const unsigned f = std::max(factor, 1u);
    const bool alpha = prepareMergedImage(plane, nullptr, f, true);
    decodeMerged(plane, nullptr, f, true, alpha);
}

#define NURVO_PSD_PROCESSING(Tag)                                                                                      \
    template void PsdFileStruct::Processing<Tag>(PixelPlane&, unsigned, bool);                                         \
    template void PsdFileStruct::Processing<Tag>(PixelPlane&, PixelPlane&, unsigned, bool);
NURVO_PSD_PROCESSING(LoadArray8)
NURVO_PSD_PROCESSING(LoadArray8Inv)
NURVO_PSD_PROCESSING(LoadArray16)
NURVO_PSD_PROCESSING(LoadArray16Inv)
NURVO_PSD_PROCESSING(LoadArrayFloat)
NURVO_PSD_PROCESSING(LoadArray1pixelInv)
#undef NURVO_PSD_PROCESSING
template void PsdFileStruct::Processing<LoadArray8>(DataChannel&);
template void PsdFileStruct::Processing<LoadArray8Inv>(DataChannel&);
template void PsdFileStruct::Processing<LoadArray16>(DataChannel&);
template void PsdFileStruct::Processing<LoadArray16Inv>(DataChannel&);
template void PsdFileStruct::Processing<LoadArrayFloat>(DataChannel&);

} // namespace Nurvo::Document::FileFormat
