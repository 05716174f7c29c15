#include "app/engine/SmoothingStream.h"

#include "app/engine/MegatileProcessing.h"
#include "app/engine/MegatileProcessing_p.h"
#include "app/engine/Transcate_PP.h"

#include "cmm/profile/cProfile.h"
#include "cmm/transform/cProcessing.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace Nurvo {

using namespace DataStorage;

namespace {

// Rows smoothed per band: small enough that the decode is seldom far ahead of the workers, large
// enough that the band's 12 extra rows of horizontal means stay a small share.
constexpr int BandRows = 256;

// The smoothing's piece kernel, called on bands cut here instead of the megatile walk's pieces.
// Any cut gives the same bytes, since every piece reads its window's rows around it.
class BandSmoothing : public Transcate_PP<unsigned char, 75>
{
public:
    BandSmoothing(const ChannelSet& channels, int threads) : Transcate_PP(nullptr, nullptr, channels, threads) {}

    bool smooth(const RectT<int>& margin, const unsigned char* input, const RectT<int>& band, unsigned char* output)
    {
        return processMegatile(margin, input, band, output, nullptr);
    }
};

// A pixel of In bytes as one number, for comparing pixels.
template <int In>
inline std::uint32_t pixelKey(const unsigned char* p)
{
    std::uint32_t key = 0;
    for (int i = 0; i < In; ++i)
        key |= std::uint32_t(p[i]) << (8 * i);
    return key;
}

// A row of `width` pixels of In bytes into Lab (3 bytes a pixel) through `processing`, once
// per run of equal pixels: the smoothing leaves long runs, and a pixel's conversion depends on
// that pixel alone. A row of few repeats is converted whole, and false says so. firsts and
// converted hold a row of pixels each, runOf a row of indices. No branch depends on the pixels
// but the one per row: runs end where they will.
template <int In>
bool convertRuns(const CMM::cProcessing& processing, const unsigned char* in, unsigned char* out, int width,
                 unsigned char* firsts, unsigned char* converted, int* runOf)
{
    constexpr int Out = 3;
    int runs = 0;
    // No pixel's key has all 32 bits of this one's complement.
    std::uint32_t previous = ~pixelKey<In>(in);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t key = pixelKey<In>(in + std::size_t(x) * In);
        runs += key != previous;
        previous = key;
        // Every pixel of a run writes the same bytes over its first.
        std::memcpy(firsts + std::size_t(runs - 1) * In, in + std::size_t(x) * In, In);
        runOf[x] = runs - 1;
    }
    if (runs > width - width / 4) {
        processing.Do(in, out, width);
        return false;
    }
    processing.Do(firsts, converted, runs);
    for (int x = 0; x < width; ++x)
        std::memcpy(out + std::size_t(x) * Out, converted + std::size_t(runOf[x]) * Out, Out);
    return true;
}

using ConvertRuns = bool (*)(const CMM::cProcessing&, const unsigned char*, unsigned char*, int, unsigned char*,
                             unsigned char*, int*);

// The run-wise conversion of pixels of `pixelSize` bytes, null for other sizes.
ConvertRuns convertRunsFor(int pixelSize)
{
    switch (pixelSize) {
    case 1: return &convertRuns<1>;
    case 3: return &convertRuns<3>;
    case 4: return &convertRuns<4>;
    default: return nullptr;
    }
}

} // namespace

struct SmoothingStream::Private
{
    int threads = 1;

    // Guards everything below but the row bytes, which the rows() call writes beyond
    // `delivered` and the workers read below it, and the workers' own buffers.
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool begun = false;
    bool spoiled = false;
    bool stop = false;
    bool failed = false;

    PixelFormat format;
    SizeT<int> size;
    // With a profile at begin: the conversion into the Lab copy, which the workers run on each
    // band as soon as it is smoothed; the smoothed bytes are then not kept.
    PixelPlane::ProfilePtr profile;
    SmartPtr<CMM::cProcessing> toLab;
    PixelFormat labFormat;
    ConvertRuns runs = nullptr; // null: pixel by pixel
    int bandRows = 0;
    int bands = 0;
    int delivered = 0;
    int nextBand = 0;
    int doneBands = 0;

    // The decoded colour rows, interleaved and packed, one chunk per band; a chunk goes once
    // the bands whose windows reach into it are done, so only a few are held at a time.
    std::vector<std::vector<unsigned char>> chunks;
    // Dropped chunks, taken again for the bands to come: fresh memory for each band costs a
    // page fault every 4 KiB, on the decoding thread.
    std::vector<std::vector<unsigned char>> spareChunks;
    int liveChunks = 0;
    // The reader waits for the workers before it fills a chunk beyond this many: a decode
    // faster than the smoothing would otherwise hold a copy of the image. Three always leave
    // the workers a band they can finish.
    int mostChunks = 3;
    std::vector<char> bandDone;
    std::unique_ptr<BandSmoothing> filter;
    std::vector<std::vector<unsigned char>> inputs; // a band with its margin rows, per worker
    std::vector<std::vector<unsigned char>> outputs; // a band, per worker
    std::vector<std::vector<unsigned char>> labOutputs; // a band in Lab, per worker
    std::vector<std::vector<unsigned char>> runBuffers; // a row's first pixels of runs and their Lab, per worker
    std::vector<std::vector<int>> runOf; // a row's run of each pixel, per worker
    PixelPlane result; // colour channels only, or the Lab copy
    std::mutex resultMutex;
    std::vector<std::thread> workers;

    std::size_t rowBytes() const { return std::size_t(size.width) * std::size_t(format.pixelSize); }

    // Rows the band's window needs are in.
    bool ready(int band) const
    {
        const int end = std::min(size.height, (band + 1) * bandRows + MegatileMargin);
        return delivered >= end;
    }

    void work(int worker);
    void stopWorkers();
    // Waits for the bands left (one progress step each) and stops the workers; true when all
    // were smoothed.
    bool finish(ProgressData* progress);
    // Under the mutex, once `band` is done: drops the chunks no band needs any more.
    void release(int band);
};

void SmoothingStream::Private::release(int band)
{
    bandDone[std::size_t(band)] = 1;
    for (int chunk = std::max(0, band - 1); chunk <= std::min(bands - 1, band + 1); ++chunk) {
        bool needed = false;
        for (int b = std::max(0, chunk - 1); b <= std::min(bands - 1, chunk + 1); ++b)
            needed = needed || !bandDone[std::size_t(b)];
        if (!needed && !chunks[std::size_t(chunk)].empty()) {
            spareChunks.push_back(std::vector<unsigned char>());
            spareChunks.back().swap(chunks[std::size_t(chunk)]);
            --liveChunks;
        }
    }
}

void SmoothingStream::Private::work(int worker)
{
    Detail::setMegatileWorker(worker);
    for (;;) {
        int band;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return stop || failed || nextBand >= bands || ready(nextBand); });
            if (stop || failed || nextBand >= bands)
                break;
            band = nextBand++;
        }
        try {
            const int y0 = band * bandRows;
            const int y1 = std::min(size.height, y0 + bandRows);
            const RectT<int> rows(0, y0, size.width, y1);
            const RectT<int> margin(0, std::max(0, y0 - MegatileMargin), size.width,
                                    std::min(size.height, y1 + MegatileMargin));
            // The margin reaches at most 6 rows into the neighbouring chunks, which stay until
            // this band is done.
            unsigned char* input = inputs[std::size_t(worker)].data();
            for (int y = margin.y0; y < margin.y1; ++y) {
                const std::vector<unsigned char>& chunk = chunks[std::size_t(y / bandRows)];
                std::memcpy(input + std::size_t(y - margin.y0) * rowBytes(),
                            chunk.data() + std::size_t(y % bandRows) * rowBytes(), rowBytes());
            }
            unsigned char* output = outputs[std::size_t(worker)].data();
            filter->smooth(margin, input, rows, output);
            if (toLab) {
                unsigned char* lab = labOutputs[std::size_t(worker)].data();
                const std::size_t labRowBytes = std::size_t(size.width) * std::size_t(labFormat.pixelSize);
                unsigned char* firsts = runBuffers[std::size_t(worker)].data();
                unsigned char* converted = firsts + rowBytes();
                // Rows below one of few repeats are likely alike: they try runs again only now and then.
                constexpr int RowsBetweenTries = 8;
                int untilTry = 0;
                for (int y = 0; y < y1 - y0; ++y) {
                    const unsigned char* in = output + std::size_t(y) * rowBytes();
                    unsigned char* out = lab + std::size_t(y) * labRowBytes;
                    if (runs && untilTry == 0) {
                        if (!runs(*toLab, in, out, size.width, firsts, converted, runOf[std::size_t(worker)].data()))
                            untilTry = RowsBetweenTries - 1;
                    } else {
                        toLab->Do(in, out, size.width);
                        untilTry -= untilTry > 0 ? 1 : 0;
                    }
                }
                std::lock_guard<std::mutex> planeLock(resultMutex);
                setData(result, rows, lab, unsigned(labRowBytes), labFormat);
            } else {
                std::lock_guard<std::mutex> planeLock(resultMutex);
                setData(result, rows, output, unsigned(rowBytes()), format);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            failed = true;
            changed.notify_all();
            break;
        }
        std::lock_guard<std::mutex> lock(mutex);
        ++doneBands;
        release(band);
        changed.notify_all();
    }
    Detail::setMegatileWorker(0);
}

void SmoothingStream::Private::stopWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    changed.notify_all();
    for (std::thread& t : workers)
        t.join();
    workers.clear();
}

SmoothingStream::SmoothingStream(int threads) : d(new Private)
{
    d->threads = std::max(1, threads);
}

SmoothingStream::~SmoothingStream()
{
    d->stopWorkers();
}

void SmoothingStream::begin(const PixelFormat& format, const SizeT<int>& size, const PixelPlane::ProfilePtr& profile)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    const bool fits = format.count > 0 && format == PixelFormat(format.channels(), TypeU8) && size.width > 0 &&
                      size.height > 0;
    // A band with its margins must fit the smoothing's buffers.
    const int bandRows =
        fits ? std::min(BandRows, MegatileBufferEdge * MegatileBufferEdge / size.width - 2 * MegatileMargin) : 0;
    if (d->begun || !fits || bandRows < 1) {
        d->spoiled = true;
        d->changed.notify_all();
        return;
    }
    d->begun = true;
    d->format = format;
    d->size = size;
    d->bandRows = bandRows;
    d->bands = (size.height + bandRows - 1) / bandRows;
    const int workers = std::min(d->threads, d->bands);
    try {
        const PixelPlane::ProfilePtr defaultLab;
        d->labFormat = PixelFormat(ChannelSet::standardChannels(ColorSpaceLab, false), TypeU8);
        // The conversion the Lab copy's plain road asks for: intents and flags by default.
        if (profile)
            d->toLab = GetProcessingCMM(format, profile, d->labFormat, defaultLab, -1, -1,
                                        QFlags<CMM::eXForm_Flags>(QFlag(-1)));
        if (d->toLab) {
            d->profile = profile;
            d->runs = d->labFormat.pixelSize == 3 ? convertRunsFor(format.pixelSize) : nullptr;
        }
        d->chunks.resize(std::size_t(d->bands));
        // Room for every chunk, so that a worker dropping one never allocates.
        d->spareChunks.reserve(std::size_t(d->bands));
        // Each worker's band with the one below it being filled.
        d->mostChunks = workers + 3;
        d->bandDone.assign(std::size_t(d->bands), 0);
        d->filter = std::make_unique<BandSmoothing>(format.channels(), workers);
        d->inputs.assign(std::size_t(workers),
                         std::vector<unsigned char>(d->rowBytes() * std::size_t(bandRows + 2 * MegatileMargin)));
        d->outputs.assign(std::size_t(workers), std::vector<unsigned char>(d->rowBytes() * std::size_t(bandRows)));
        if (d->toLab) {
            d->labOutputs.assign(std::size_t(workers),
                                 std::vector<unsigned char>(std::size_t(size.width) * std::size_t(d->labFormat.pixelSize) *
                                                            std::size_t(bandRows)));
            d->runBuffers.assign(std::size_t(workers),
                                 std::vector<unsigned char>(d->rowBytes() +
                                                            std::size_t(size.width) * std::size_t(d->labFormat.pixelSize)));
            d->runOf.assign(std::size_t(workers), std::vector<int>(std::size_t(size.width)));
            d->result = PixelPlane(d->labFormat.channels(), TypeU8, size, defaultLab);
        } else {
            d->result = PixelPlane(format.channels(), TypeU8, size, PixelPlane::ProfilePtr());
        }
        for (int w = 0; w < workers; ++w)
            d->workers.emplace_back([this, w] { d->work(w); });
    } catch (const std::bad_alloc&) {
        d->spoiled = true;
    } catch (const std::system_error&) {
        d->spoiled = true;
    }
    if (d->spoiled) {
        lock.unlock();
        d->stopWorkers();
        std::lock_guard<std::mutex> relock(d->mutex);
        d->chunks.clear();
        d->inputs.clear();
        d->outputs.clear();
        d->labOutputs.clear();
        d->runBuffers.clear();
        d->runOf.clear();
        d->runs = nullptr;
        d->toLab.reset();
        d->profile.reset();
        d->result = PixelPlane();
    }
}

void SmoothingStream::rows(int first, int count, const unsigned char* data, std::size_t rowBytes)
{
    std::size_t packed;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->begun || d->spoiled || d->stop)
            return;
        packed = d->rowBytes();
        if (first != d->delivered || count < 0 || count > d->size.height - first || rowBytes < packed) {
            d->spoiled = true;
            d->stop = true;
            d->changed.notify_all();
            return;
        }
    }
    // Rows from `delivered` on, and their chunks, are this thread's until it moves the mark.
    try {
        for (int r = 0; r < count; ++r) {
            const int y = first + r;
            std::vector<unsigned char>& chunk = d->chunks[std::size_t(y / d->bandRows)];
            if (chunk.empty()) {
                {
                    // The rows above are the workers' from here: the bands they finish while
                    // this thread waits may need them.
                    std::unique_lock<std::mutex> lock(d->mutex);
                    d->delivered = y;
                    d->changed.notify_all();
                    d->changed.wait(lock, [this] { return d->liveChunks < d->mostChunks || d->stop || d->failed; });
                    if (d->stop || d->failed)
                        return;
                    if (!d->spareChunks.empty()) {
                        chunk.swap(d->spareChunks.back());
                        d->spareChunks.pop_back();
                    }
                    ++d->liveChunks;
                }
                // A band's rows start at its top, so a spare of a full band is large enough.
                chunk.resize(packed * std::size_t(std::min(d->bandRows, d->size.height - y)));
            }
            std::memcpy(chunk.data() + std::size_t(y % d->bandRows) * packed, data + std::size_t(r) * rowBytes,
                        packed);
        }
    } catch (const std::bad_alloc&) {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->spoiled = true;
        d->stop = true;
        d->changed.notify_all();
        return;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    d->delivered = first + count;
    d->changed.notify_all();
}

bool SmoothingStream::takes(const PixelFormat& format, const SizeT<int>& size) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->begun && !d->spoiled && !d->stop && d->format == format && d->size.width == size.width &&
           d->size.height == size.height && d->delivered == size.height;
}

bool SmoothingStream::convertsFrom(const PixelPlane::ProfilePtr& profile) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->toLab && d->profile.get() == profile.get();
}

bool SmoothingStream::Private::finish(ProgressData* progress)
{
    ProgressDataIsolation isolation(progress);
    bool complete;
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Rows that never came would keep the workers waiting.
        if (!begun || delivered < size.height)
            stop = true;
        if (progress)
            progress->setEstimate(std::max(1, bands - doneBands));
        int credited = doneBands;
        for (;;) {
            if (progress && doneBands > credited) {
                progress->addDone(doneBands - credited);
                credited = doneBands;
            }
            if (failed || stop || doneBands >= bands || (progress && progress->isCanceled()))
                break;
            // Every finished band wakes this wait, so a cancel is seen within one band.
            changed.wait(lock);
        }
        complete = !failed && !stop && doneBands >= bands;
    }
    stopWorkers();
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::vector<unsigned char>>().swap(spareChunks);
    return complete && !(progress && progress->isCanceled());
}

bool SmoothingStream::finish(PixelPlane& smoothed, ProgressData* progress)
{
    if (!d->finish(progress) || d->toLab)
        return false;
    for (int position = 0; position < d->format.count; ++position) {
        const Channel id = d->format.channelAt(position);
        *smoothed.channelWriteOnly(id) = *d->result.channelReadOnly(id);
    }
    return true;
}

bool SmoothingStream::finishLab(PixelPlane& lab, ProgressData* progress)
{
    if (!d->finish(progress) || !d->toLab)
        return false;
    lab = d->result;
    return true;
}

} // namespace Nurvo
