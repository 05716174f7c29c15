#include "fileformat/raw/PlaneTiles_p.h"

#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/WorkerThreads.h"

#include <algorithm>
#include <cassert>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Tiles opened at a time per batch: enough to share among the workers, few enough that this
// thread's opening and closing runs beside their computing.
constexpr int kBatch = 64;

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
    std::vector<Slot> slots;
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
        for (Batch& b : batches) {
            b.slots.resize(std::size_t(kBatch));
            for (Slot& s : b.slots) {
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
        const int threads = workerThreads();
        open(batches[0]);
        for (int k = 0;; ++k) {
            Batch& now = batches[k % 2];
            Batch& other = batches[1 - k % 2];
            // This thread closes the previous batch and opens the next while the others compute.
            const auto exchange = [&] {
                close(other);
                open(other);
            };
            if (now.count == 0) {
                close(other);
                break;
            }
            if (threads > 1) {
                runParallel(threads + 1, [&](int id) {
                    if (id == 0)
                        exchange();
                    else
                        compute(now, now.count * (id - 1) / threads, now.count * id / threads);
                });
            } else {
                exchange();
                compute(now, 0, now.count);
            }
        }
    }

private:
    void open(Batch& b)
    {
        b.first = next;
        b.count = stopped ? 0 : std::min(kBatch, tiles - next);
        next += b.count;
        for (int i = 0; i < b.count; ++i) {
            Slot& s = b.slots[std::size_t(i)];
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

    void compute(Batch& b, int from, int to)
    {
        for (int i = from; i < to; ++i) {
            const Slot& s = b.slots[std::size_t(i)];
            if (!s.skipped)
                kernel(s.buffers);
        }
    }

    void close(Batch& b)
    {
        for (int i = 0; i < b.count; ++i) {
            Slot& s = b.slots[std::size_t(i)];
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
