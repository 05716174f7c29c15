#include "fileformat/raw/PlaneTiles_p.h"

#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Tiles per batch and worker thread, and the fewest per batch: enough that handing a batch over
// costs little beside computing it, few enough that this thread's opening and closing runs beside.
constexpr int kTilesPerWorker = 16;
constexpr int kMinBatch = 32;

// One tile's cursors; a skipped tile (done when it was opened) holds none.
struct Slot
{
    std::vector<DataChannel::TileReadWrite> out;
    std::vector<DataChannel::TileReadOnly> in;
    TileBuffers buffers;
    bool skipped = false;
};

struct Batch
{
    int first = 0;
    int count = 0;
    std::vector<Slot> batchSlots;
    // The next tile to compute: every computing thread takes tiles until none is left, so that
    // one held up by the machine's other work holds up the others for one tile at most.
    std::atomic<int> taken{0};
};

// Decides on this thread, before a tile is opened, that it is done already (true).
using TileSkip = std::function<bool(int index, const SizeT<int>& valid)>;

class TileWalk
{
public:
    TileWalk(const std::vector<DataChannel*>& out, const std::vector<const DataChannel*>& in, const TileKernel& kernel,
             const TileSkip& skip, BaseProgressData* progress)
        : outs(out), ins(in), kernel(kernel), skip(skip), progress(progress)
    {
        assert(!outs.empty() && outs.size() <= 4 && ins.size() <= 4);
        const DataChannel& shape = *outs.front();
        width = shape.width();
        height = shape.height();
        across = shape.tilesAcross();
        tiles = shape.tileCount();
        // An in read in place uses its out's cursor; any other in must not be written here.
        for (std::size_t k = 0; k < ins.size(); ++k) {
            inPlace.push_back(-1);
            for (std::size_t j = 0; j < outs.size(); ++j)
                if (ins[k] == outs[j])
                    inPlace[k] = int(j);
        }
        threads = workerThreads();
        // Alone, this thread computes each tile between opening and closing it, while it is in
        // the cache.
        batch = threads > 1 ? std::max(kMinBatch, kTilesPerWorker * threads) : 1;
        for (Batch& b : batches) {
            b.batchSlots.resize(std::size_t(batch));
            for (Slot& s : b.batchSlots) {
                for (DataChannel* c : outs) {
                    const bool read = std::find(ins.begin(), ins.end(), c) != ins.end();
                    s.out.emplace_back(c, -1, DataChannel::QuickProbe, !read);
                }
                for (std::size_t k = 0; k < ins.size(); ++k)
                    s.in.emplace_back(inPlace[k] < 0 ? ins[k] : nullptr, -1);
            }
        }
    }

    void run()
    {
        if (tiles <= 0 || (progress && progress->isCanceled()))
            return;
        if (progress)
            progress->setEstimate(tiles);
        // The workers and this thread compute: together as many as the worker threads.
        Crew crew(*this, threads - 1);
        open(batches[0]);
        for (int k = 0;; ++k) {
            Batch& now = batches[k % 2];
            Batch& other = batches[1 - k % 2];
            if (now.count == 0) {
                close(other);
                break;
            }
            // This thread closes the previous batch and opens the next while the others compute,
            // then computes beside them.
            const bool shared = crew.start(now);
            close(other);
            open(other);
            compute(now);
            if (shared)
                crew.wait();
        }
    }

private:
    // The workers of one walk, started once: each round they take tiles of one batch.
    class Crew
    {
    public:
        Crew(TileWalk& walk, int count) : walk(walk)
        {
            for (int k = 0; k < count; ++k) {
                try {
                    threads.emplace_back([this] { work(); });
                } catch (const std::system_error&) {
                    break;
                }
            }
            workers = int(threads.size());
        }
        // Also when this thread's opening or closing throws: the workers end their round first.
        ~Crew()
        {
            {
                std::unique_lock<std::mutex> hold(lock);
                finished.wait(hold, [this] { return busy == 0; });
                quit = true;
            }
            started.notify_all();
            for (std::thread& t : threads)
                t.join();
        }

        // False without workers: the caller computes the batch alone.
        bool start(Batch& b)
        {
            if (workers == 0)
                return false;
            {
                const std::lock_guard<std::mutex> hold(lock);
                batch = &b;
                busy = workers;
                ++round;
            }
            started.notify_all();
            return true;
        }
        void wait()
        {
            std::unique_lock<std::mutex> hold(lock);
            finished.wait(hold, [this] { return busy == 0; });
            if (error)
                std::rethrow_exception(std::exchange(error, nullptr));
        }

    private:
        void work()
        {
            long seen = 0;
            for (;;) {
                Batch* b = nullptr;
                {
                    std::unique_lock<std::mutex> hold(lock);
                    started.wait(hold, [&] { return quit || round != seen; });
                    if (quit)
                        return;
                    seen = round;
                    b = batch;
                }
                std::exception_ptr failed;
                try {
                    walk.compute(*b);
                } catch (...) {
                    failed = std::current_exception();
                }
                const std::lock_guard<std::mutex> hold(lock);
                if (failed && !error)
                    error = failed;
                if (--busy == 0)
                    finished.notify_one();
            }
        }

        TileWalk& walk;
        std::vector<std::thread> threads;
        int workers = 0;
        std::mutex lock;
        std::condition_variable started;
        std::condition_variable finished;
        Batch* batch = nullptr;
        long round = 0;
        int busy = 0;
        bool quit = false;
        std::exception_ptr error;
    };

private:
    void open(Batch& b)
    {
        b.first = next;
        b.count = stopped ? 0 : std::min(batch, tiles - next);
        b.taken.store(0, std::memory_order_relaxed);
        next += b.count;
        for (int i = 0; i < b.count; ++i) {
            Slot& s = b.batchSlots[std::size_t(i)];
            const int index = b.first + i;
            const int x = (index % across) * TileSide;
            const int y = (index / across) * TileSide;
            s.buffers.size = SizeT<int>(std::min(TileSide, width - x), std::min(TileSide, height - y));
            s.buffers.index = index;
            s.skipped = skip && skip(index, s.buffers.size);
            if (s.skipped)
                continue;
            for (std::size_t j = 0; j < s.out.size(); ++j) {
                s.out[j].switchTo(index);
                s.buffers.out[j] = s.out[j].data();
            }
            for (std::size_t k = 0; k < s.in.size(); ++k) {
                if (inPlace[k] >= 0) {
                    s.buffers.in[k] = s.buffers.out[std::size_t(inPlace[k])];
                } else {
                    s.in[k].switchTo(index);
                    s.buffers.in[k] = s.in[k].data();
                }
            }
        }
    }

    void compute(Batch& b)
    {
        for (int i; (i = b.taken.fetch_add(1, std::memory_order_relaxed)) < b.count;) {
            const Slot& s = b.batchSlots[std::size_t(i)];
            if (!s.skipped)
                kernel(s.buffers);
        }
    }

    void close(Batch& b)
    {
        for (int i = 0; i < b.count; ++i) {
            Slot& s = b.batchSlots[std::size_t(i)];
            for (DataChannel::TileReadWrite& c : s.out)
                c.done();
            for (std::size_t k = 0; k < s.in.size(); ++k)
                if (inPlace[k] < 0)
                    s.in[k].switchTo(-1);
            if (progress) {
                progress->addDone();
                stopped = stopped || progress->isCanceled();
            }
        }
        b.count = 0;
    }

    const std::vector<DataChannel*>& outs;
    const std::vector<const DataChannel*>& ins;
    const TileKernel& kernel;
    const TileSkip& skip;
    BaseProgressData* progress;
    std::vector<int> inPlace;
    int width = 0;
    int height = 0;
    int across = 0;
    int tiles = 0;
    int threads = 1;
    int batch = kMinBatch;
    int next = 0;
    bool stopped = false;
    Batch batches[2];
};

} // namespace

void runOverTiles(const std::vector<DataChannel*>& out, const std::vector<const DataChannel*>& in,
                  const TileKernel& kernel, BaseProgressData* progress)
{
    TileWalk(out, in, kernel, TileSkip(), progress).run();
}

void processTiles(const BaseDataProcessing& op, DataChannel& result, const DataChannel& source,
                  BaseProgressData* progress)
{
    // A full tile over a uniform source becomes the shared tile of its one result, as the
    // engine makes it; an edge tile is computed, which gives its valid part the same samples.
    alignas(16) unsigned char scratch[256];
    DataChannel::TileReadOnly probe;
    const TileSkip skip = [&](int index, const SizeT<int>& valid) {
        if (valid.width != TileSide || valid.height != TileSide)
            return false;
        probe = DataChannel::TileReadOnly(&source, index);
        const bool uniform = probe.tile() && probe.tile()->monotoneState() != TileDescriptor::StateNotUniform
                             && op.checkMonotone1(probe.data()) == TileUniform;
        if (uniform) {
            const SizeT<int> one(1, 1);
            op.process1(scratch, probe.data(), &one, index);
        }
        probe.switchTo(-1);
        if (uniform)
            result.tileFill(index, scratch);
        return uniform;
    };
    const TileKernel kernel = [&op](const TileBuffers& t) { op.process1(t.out[0], t.in[0], &t.size, t.index); };
    TileWalk({&result}, {&source}, kernel, skip, progress).run();
}

} // namespace Nurvo::Document::FileFormat
