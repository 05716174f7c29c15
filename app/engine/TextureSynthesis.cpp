#include "app/engine/TextureSynthesis.h"

#include "app/engine/EngineThreads_p.h"
#include "app/engine/PatchSearch.h"
#include "app/engine/SeamGraph.h"
#include "datastorage/pixel/ProgressData.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <queue>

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

// The seams' feather (MaxFlow::feather), in pixels.
constexpr int kFeatherRadius = 8;

// The most threads one cut solves its graph on: as many as the parts it is split into.
constexpr int kCutThreads = SeamGraph::kMaxParts;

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
    // Offset structures (the rings of two wood patches) bend over a few pixels across each
    // seam instead of stepping; a quarter of the overlap at most, so that the mix stays well
    // inside the overlap bands of small patches.
    solver_.feather = std::min(kFeatherRadius, std::max(ox_, oy_) / 4);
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

    // Cells (i, j) and (i', j') share output pixels inside their blocks' outer rings only
    // when |i - i'| <= reachX (and their rows are close enough); a cell also reads whether the
    // pixels just outside its block are filled, so the cells of a row meet their neighbours
    // even without an overlap. A cell is laid once its left neighbour (which waits for the
    // rest of the row) and the cell reachX columns to its right in the row above (which waits
    // for the rest of that row and for the rows above) are. Only cells further right in the
    // row above may then be under way, and their pixels next to the block were filled by
    // their left neighbours already, which keeps them out of the cut.
    //
    // Where the patch is one pixel wider than a whole number of steps (the odd patches, two
    // steps and a pixel), the next cell on in the row above shares a single column with the
    // block: its first, the block's last. Both find those pixels filled, with filled pixels
    // on either side, so both keep them as they are, unmixed, and record no seam between
    // them; what one writes there (the seam to the right of them, the seam below the lowest)
    // the other does not read. So the two may be laid at the same time, which shortens the
    // chain of cells by a row's worth of steps.
    //
    // So a cell sees its block and the pixels around it as the row order leaves them, and no
    // cell writes what another one reads.
    // 64-bit: the diagonals below multiply the reach by a row number.
    const long long reachX = std::max(1, (pw_ - 2) / stepX);
    // A row is a chain: at most one cell of each is under way.
    const int threads = std::min(threads_, rows);

    std::vector<PatchWorker> workers(static_cast<std::size_t>(threads));
    for (PatchWorker& worker : workers)
        worker.patch.resize(std::size_t(pw_) * std::size_t(ph_) * 4);
    solver_.setSource(workers[0].patch.data(), pw_, ph_, 4, 3);
    solver_.setResult(output, ow, oh, 4);

    const std::size_t rowBytes = std::size_t(pw_) * 4;
    // The threads asked for, shared by the cells under way and the steps of their cuts. The
    // chain of cells leaves threads idle (wholly at the start and the end of a run); each step
    // of a cut borrows up to as many as it has searches (kCutThreads at most) while they are
    // idle, and gives them back when it ends, so that a cut in its last, single search holds no
    // more than its own. Its seams do not depend on how many, so neither do the bytes.
    EngineDetail::ThreadBudget budget(threads_);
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
        solver_.patch(worker.cut, worker.patch.data(), {0, 0}, {x, y}, pw_, ph_, kCutThreads, &budget);
        const std::size_t slot = std::size_t(j) * std::size_t(columns) + std::size_t(i);
        targets_[slot] = {x, y};
        offsets_[slot] = offset;
        laid[slot] = 1;
        return step(progress, 2);
    };

    if (threads == 1) {
        budget.enter();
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

    // Everything below is guarded by `lock`. waiting[c] counts the cells cell c still waits
    // for; a cell whose count reaches 0 becomes ready.
    std::vector<unsigned char> waiting(cells);
    // The ready cell on the earliest diagonal i + (reachX + 1) j first: every cell after it
    // lies on a chain of that many cells to the last one, so the longest chain left shrinks.
    auto later = [&](std::size_t a, std::size_t b) {
        const long long ja = (long long)(a / std::size_t(columns)), jb = (long long)(b / std::size_t(columns));
        const long long da = (long long)(a % std::size_t(columns)) + (reachX + 1) * ja;
        const long long db = (long long)(b % std::size_t(columns)) + (reachX + 1) * jb;
        return da != db ? da > db : a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> ready(later);
    for (std::size_t c = 0; c < cells; ++c)
        waiting[c] = static_cast<unsigned char>((c % std::size_t(columns) > 0) + (c >= std::size_t(columns)));
    ready.push(0);
    // The cells that wait for cell (i, j): its right neighbour, and in the row below the
    // cells whose upper dependency it is (one, or at the right edge all those reaching it).
    auto release = [&](int i, int j) {
        auto done = [&](int ci, int cj) {
            const std::size_t c = std::size_t(cj) * std::size_t(columns) + std::size_t(ci);
            if (--waiting[c] == 0)
                ready.push(c);
        };
        if (i + 1 < columns)
            done(i + 1, j);
        if (j + 1 < rows) {
            if (i + 1 < columns) {
                if (i - reachX >= 0)
                    done(int(i - reachX), j + 1);
            } else {
                for (long long k = std::max(0LL, i - reachX); k <= i; ++k)
                    done(int(k), j + 1);
            }
        }
    };
    std::mutex lock;
    std::condition_variable readyOrOver;
    std::size_t finished = 0;
    bool stop = false;
    bool cancelled = false;
    std::exception_ptr error;
    // A cell starts only while the cancel flag is clear; one that finds it set (or whose
    // last poll saw it, or that threw) stops the run, and the threads then only let the cells
    // under way finish. A thread the system refuses runs after the others: it finds the run over.
    runParallel(threads, [&](int id) {
        PatchWorker& worker = workers[std::size_t(id)];
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            if (stop || finished == cells)
                return;
            if (ready.empty()) {
                readyOrOver.wait(hold);
                continue;
            }
            if (progress != nullptr && progress->isCanceled()) {
                cancelled = stop = true;
                readyOrOver.notify_all();
                return;
            }
            const std::size_t cell = ready.top();
            ready.pop();
            const int i = int(cell % std::size_t(columns));
            const int j = int(cell / std::size_t(columns));
            hold.unlock();
            budget.enter();
            bool laidIt = false;
            try {
                laidIt = lay(worker, i, j);
            } catch (...) {
                hold.lock();
                if (!error)
                    error = std::current_exception();
                hold.unlock();
            }
            budget.leave();
            hold.lock();
            ++finished;
            if (!laidIt) {
                cancelled = stop = true;
                readyOrOver.notify_all();
                return;
            }
            const std::size_t before = ready.size();
            release(i, j);
            // This thread takes one of the new cells; others wake for the rest, or to leave.
            if (finished == cells)
                readyOrOver.notify_all();
            for (std::size_t k = before + 1; k < ready.size(); ++k)
                readyOrOver.notify_one();
        }
    });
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
