#include "app/engine/TextureSynthesis.h"

#include "app/engine/EngineThreads_p.h"
#include "app/engine/PatchSearch.h"
#include "datastorage/pixel/ProgressData.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>

namespace Nurvo {

namespace {

// Polls the cancel flag, then advances; false when cancelled.
bool step(DataStorage::ProgressData* progress, int steps)
{
    if (progress == nullptr)
        return true;
    if (progress->isCanceled())
        return false;
    progress->addDone(steps);
    return true;
}

// Deepest level the shifts below can take.
constexpr int kMaxLevels = 30;

using EngineDetail::runParallel;

// What one thread needs to lay a patch: everything it writes besides its cell's own pixels.
struct PatchWorker
{
    std::vector<unsigned char> patch;
    FloatPyramid region;
    PatchSearch::Workspace search;
    MaxFlow::Workspace cut;
};

} // namespace

PatchLayout patchLayoutForSide(int side)
{
    PatchLayout layout;
    layout.patch = std::max(std::min(side, 64), side / 3);
    // (patch + 1) / 2 equals the patch for a 1-pixel patch, which would leave a step of 0.
    layout.overlap = std::max(0, std::min((layout.patch + 1) / 2, layout.patch - 1));
    layout.step = layout.patch - layout.overlap;
    const int quotient = int((std::log(float(layout.patch)) - 3.0f) / std::log(2.0f));
    layout.levels = quotient > 1 ? quotient + 1 : 2;
    return layout;
}

TextureSynthesis::TextureSynthesis(const unsigned char* texture, int tw, int th, int pw, int ph, int ox, int oy,
                                   int levels)
    : texture_(texture)
    , tw_(tw)
    , th_(th)
    , pw_(pw)
    , ph_(ph)
    // An overlap as wide as the patch would leave no step between patches.
    , ox_(std::max(0, std::min(ox, pw - 1)))
    , oy_(std::max(0, std::min(oy, ph - 1)))
    , levels_(std::max(0, std::min(levels, kMaxLevels)))
    , threads_(EngineDetail::workerThreads())
{
    solver_.wrap = false;
}

bool TextureSynthesis::argumentsUsable(int ow, int oh, const unsigned char* output) const
{
    const bool usable = texture_ != nullptr && output != nullptr && tw_ > 0 && th_ > 0 && pw_ > 0 && ph_ > 0 &&
                        pw_ <= tw_ && ph_ <= th_ && ow >= 0 && oh >= 0;
    // A caller's bug; logged, and nothing is written.
    if (!usable)
        qCritical("synthesizeTexture() : unusable arguments: texture %dx%d, patch %dx%d, output %dx%d", tw_, th_, pw_,
                  ph_, ow, oh);
    return usable;
}

bool TextureSynthesis::run(DataStorage::ProgressData* progress, int ow, int oh, unsigned char* output)
{
    targets_.clear();
    offsets_.clear();
    if (!argumentsUsable(ow, oh, output))
        return false;

    PatchSearch search(texture_, tw_, th_, pw_, ph_, ox_, oy_, levels_);
    if (!step(progress, 1)) // the float conversion is part of the pyramid here
        return false;
    search.buildPyramid();
    if (!step(progress, 2))
        return false;
    search.buildIntegralImage();
    if (!step(progress, 1))
        return false;
    search.buildSpectra();
    if (!step(progress, 1))
        return false;
    if (ow == 0 || oh == 0)
        return true;

    const int stepX = pw_ - ox_;
    const int stepY = ph_ - oy_;
    // The last column and row reach the output's edges; an output narrower than the overlap
    // still gets its one patch.
    const int columns = std::max(0, (ow - 1 - ox_) / stepX) + 1;
    const int rows = std::max(0, (oh - 1 - oy_) / stepY) + 1;
    const std::size_t cells = std::size_t(columns) * std::size_t(rows);
    // Slots in raster order, so that the threads write each its own; the ones not laid go
    // when the run ends.
    targets_.assign(cells, {0, 0});
    offsets_.assign(cells, {0, 0});
    std::vector<unsigned char> laid(cells, 0);
    auto keepLaid = [&] {
        std::size_t kept = 0;
        for (std::size_t c = 0; c < cells; ++c) {
            if (laid[c]) {
                targets_[kept] = targets_[c];
                offsets_[kept] = offsets_[c];
                ++kept;
            }
        }
        targets_.resize(kept);
        offsets_.resize(kept);
    };

    // Cells (i, j) and (i', j') share output pixels only when |i - i'| <= reach (and their
    // rows are close enough). On the wavefront i + (reach + 1) j = t no two cells are that
    // close, and every cell that overlaps (i, j) and comes before it row by row lies on an
    // earlier wavefront.
    // 64-bit: a step of 1 under a wide patch makes many wavefronts.
    const long long reach = (pw_ - 1) / stepX;
    const long long waveSpan = reach + 1;
    const long long waves = (columns - 1) + waveSpan * (rows - 1) + 1;
    // Rows firstRow(t) .. lastRow(t) hold a cell on wavefront t (none when the first is larger).
    auto firstRow = [&](long long t) { return int(std::max(0LL, (t - columns + waveSpan) / waveSpan)); };
    auto lastRow = [&](long long t) { return int(std::min<long long>(rows - 1, t / waveSpan)); };
    int widestWave = 1;
    for (long long t = 0; t < waves && widestWave < threads_; ++t)
        widestWave = std::max(widestWave, lastRow(t) - firstRow(t) + 1);
    const int threads = std::min(threads_, widestWave);

    std::vector<PatchWorker> workers(static_cast<std::size_t>(threads));
    for (PatchWorker& worker : workers)
        worker.patch.resize(std::size_t(pw_) * std::size_t(ph_) * 4);
    solver_.setSource(workers[0].patch.data(), pw_, ph_, 4, 3);
    solver_.setResult(output, ow, oh, 4);

    const std::size_t rowBytes = std::size_t(pw_) * 4;
    // Lays cell (i, j) with the worker's buffers; false when the run is cancelled. A cell
    // reads and writes the output, the solver's maps and its slot only within its own block.
    auto lay = [&](PatchWorker& worker, int i, int j) {
        const int x = i * stepX;
        const int y = j * stepY;
        Detail::PointT<int> offset{0, 0};
        if (i > 0 || j > 0) {
            worker.region.build(output + (std::size_t(y) * std::size_t(ow) + std::size_t(x)) * 4, ow,
                                std::min(pw_, ow - x), std::min(ph_, oh - y), pw_, ph_, levels_);
            offset = search.find(worker.region, i > 0, j > 0, worker.search);
        }
        for (int r = 0; r < ph_; ++r) {
            const unsigned char* from =
                texture_ + ((std::size_t(offset.y) + std::size_t(r)) * std::size_t(tw_) + std::size_t(offset.x)) * 4;
            std::memcpy(worker.patch.data() + std::size_t(r) * rowBytes, from, rowBytes);
        }
        solver_.patch(worker.cut, worker.patch.data(), {0, 0}, {x, y}, pw_, ph_);
        const std::size_t slot = std::size_t(j) * std::size_t(columns) + std::size_t(i);
        targets_[slot] = {x, y};
        offsets_[slot] = offset;
        laid[slot] = 1;
        return step(progress, 2);
    };

    if (threads == 1) {
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                if (!lay(workers[0], i, j)) {
                    keepLaid();
                    return false;
                }
            }
        }
        return true;
    }

    // One set of threads lays every wave: starting threads for each wave would cost more than
    // waking them. Cells are handed out under the lock; the thread that finishes a wave's last
    // cell sets up the next wave and goes on with it while the others wake. A thread without a
    // cell waits for the next wave, so an idle thread never holds one up.
    std::mutex lock;
    std::condition_variable nextWaveReady;
    unsigned long long wave = 0; // counts the waves set up
    long long t = -1;
    int first = 0;
    int count = 0;
    int rotation = 0;
    int taken = 0;
    int finished = 0;
    bool failed = false;
    bool stop = false;
    bool cancelled = false;
    std::exception_ptr error;
    auto nextWave = [&] {
        ++wave;
        taken = finished = 0;
        if (failed) {
            cancelled = stop = true;
            return;
        }
        for (++t; t < waves; ++t) {
            first = firstRow(t);
            count = lastRow(t) - first + 1;
            if (count > 0)
                break;
        }
        if (t >= waves) {
            stop = true;
            return;
        }
        // A cancel that came with the last wavefront's final step starts no other.
        if (progress != nullptr && progress->isCanceled()) {
            cancelled = stop = true;
            return;
        }
        // A cell on the top row or the left column matches one overlap band and costs about a
        // third of the others: those two go last, so that they fill in behind the others when
        // a wave has more cells than threads. The column-0 cell already has the last row.
        rotation = first == 0 && count > 1 ? 1 : 0;
    };
    nextWave();
    if (!stop) {
        // A thread the system refuses runs after the others have finished: it finds the run over.
        runParallel(threads, [&](int id) {
            PatchWorker& worker = workers[std::size_t(id)];
            std::unique_lock<std::mutex> hold(lock);
            while (!stop) {
                if (failed || taken == count) {
                    const unsigned long long seen = wave;
                    nextWaveReady.wait(hold, [&] { return wave != seen; });
                    continue;
                }
                const int k = taken++;
                const int j = first + (k + rotation) % count;
                const int i = int(t - waveSpan * j);
                hold.unlock();
                bool laidIt = false;
                try {
                    laidIt = lay(worker, i, j);
                } catch (...) {
                    hold.lock();
                    if (!error)
                        error = std::current_exception();
                    hold.unlock();
                }
                hold.lock();
                failed = failed || !laidIt;
                if (++finished == taken && (failed || taken == count)) {
                    nextWave();
                    nextWaveReady.notify_all();
                }
            }
        });
    }
    if (error)
        std::rethrow_exception(error);
    if (cancelled) {
        keepLaid();
        return false;
    }
    return true;
}

bool synthesizeTexture(DataStorage::ProgressData* progress, int tw, int th, int ow, int oh, int pw, int ph, int ox,
                       int oy, const unsigned char* texture, unsigned char* output, int levels)
{
    TextureSynthesis synthesis(texture, tw, th, pw, ph, ox, oy, levels);
    return synthesis.run(progress, ow, oh, output);
}

} // namespace Nurvo
