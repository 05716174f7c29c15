#include "datastorage/channel/OrderedTileWalk.h"

#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Nurvo::DataStorage {

namespace {

// A thread without work spins a little, then yields for a while and only then sleeps: waking a
// sleeper costs the waker a system call, which the lead cannot afford per item while the walk is
// busy; yielding leaves the core to anyone else who needs it (the machine may be shared).
constexpr int SpinsBeforeYield = 64;
constexpr std::chrono::microseconds YieldBeforeSleep(500);

void cpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

bool cancelled(const BaseProgressData* progress)
{
    return progress && progress->isCanceled();
}

// The shared state of one threaded walk. Opened item number k (counting only items that need
// computing) is queued at place k % queueLength_ with the slot it holds until closed: slot
// k % slots when items close in walk order, any free one when they close in any order. The queue
// is longer than the ring, so a place is reused only once its item is claimed (unclaimed items
// hold slots). Sleepers are woken under sleepLock_ after the state they wait for has changed;
// the counts they are woken by are sequentially consistent, so a waker either sees the sleeper
// or the sleeper sees the change.
class Ring
{
public:
    Ring(OrderedTileWalk::Items& items, int threads, BaseProgressData* progress)
        : items_(items), partners_(threads - 1), slotCount_(OrderedTileWalk::slotsFor(threads)),
          queueLength_(2 * slotCount_), anyOrder_(items.closesInAnyOrder()),
          computed_(new std::atomic<bool>[std::size_t(slotCount_)]),
          queue_(new std::atomic<int>[std::size_t(queueLength_)]), progress_(progress)
    {
        for (int i = 0; i < slotCount_; ++i)
            computed_[std::size_t(i)].store(false, std::memory_order_relaxed);
        for (int i = 0; i < queueLength_; ++i)
            queue_[std::size_t(i)].store(-1, std::memory_order_relaxed);
        if (anyOrder_) {
            free_.reserve(std::size_t(slotCount_));
            open_.reserve(std::size_t(slotCount_));
            for (int i = slotCount_ - 1; i >= 0; --i)
                free_.push_back(i);
        }
    }

    // The calling thread: opens every item, computes when more wait than there are partners,
    // closes in order (or as computes finish).
    void lead(long count)
    {
        // The partners stop however the walk ends.
        struct Stop
        {
            Ring& ring;
            ~Stop()
            {
                ring.quit_.store(true);
                const std::lock_guard<std::mutex> hold(ring.sleepLock_);
                ring.work_.notify_all();
            }
        } stop{*this};
        for (long item = 0; item < count && !cancelled(progress_) && !failed_.load(std::memory_order_relaxed);
             ++item) {
            while (opened_ - closed_ == slotCount_)
                closeNext();
            const int slot = anyOrder_ ? free_.back() : int(opened_ % slotCount_);
            if (!items_.open(item, slot)) {
                finished();
                continue;
            }
            if (anyOrder_) {
                free_.pop_back();
                open_.push_back(slot);
            }
            computed_[std::size_t(slot)].store(false, std::memory_order_relaxed);
            queue_[std::size_t(opened_ % queueLength_)].store(slot, std::memory_order_relaxed);
            published_.store(++opened_);
            wakeIfWanted();
            if (opened_ - claimed_.load(std::memory_order_relaxed) > partners_)
                claimAndCompute();
            closeComputed();
        }
        while (closed_ < opened_)
            closeNext();
    }

    void partner()
    {
        computeUntil([this] { return quit_.load(); }, work_, sleepingPartners_);
    }

    // The first exception a compute threw, after every thread has stopped.
    void rethrow() const
    {
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    // Any thread: computes the next published item nobody has taken. False when there is none.
    bool claimAndCompute()
    {
        long k = claimed_.load(std::memory_order_relaxed);
        while (k < published_.load(std::memory_order_acquire)) {
            // Read before claiming: once item k is claimed, its place may go to a later item.
            const int slot = queue_[std::size_t(k % queueLength_)].load(std::memory_order_relaxed);
            if (!claimed_.compare_exchange_weak(k, k + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
                continue;
            // Partners wake each other while work piles up, which spares the lead most of the
            // system calls.
            wakeIfWanted();
            try {
                items_.compute(slot);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(errorLock_);
                if (!error_)
                    error_ = std::current_exception();
                failed_.store(true, std::memory_order_relaxed);
            }
            computed_[std::size_t(slot)].store(true);
            computedCount_.fetch_add(1);
            if (sleepingLead_.load() > 0) {
                const std::lock_guard<std::mutex> hold(sleepLock_);
                computedOne_.notify_one();
            }
            return true;
        }
        return false;
    }

    // Wakes a sleeping partner when more published items wait unclaimed than partners are up.
    void wakeIfWanted()
    {
        const int sleeping = sleepingPartners_.load();
        if (sleeping > 0 && published_.load() - claimed_.load() > partners_ - sleeping) {
            const std::lock_guard<std::mutex> hold(sleepLock_);
            work_.notify_one();
        }
    }

    // Computes what is left to take until done() holds. Without work it spins, yields, then
    // sleeps on wake, counted in sleepers, until done() holds or work waits.
    template <class Done>
    void computeUntil(const Done& done, std::condition_variable& wake, std::atomic<int>& sleepers)
    {
        std::chrono::steady_clock::time_point idleSince;
        for (int spins = 0; !done();) {
            if (claimAndCompute()) {
                spins = 0;
            } else if (++spins < SpinsBeforeYield) {
                cpuPause();
            } else if (spins == SpinsBeforeYield) {
                idleSince = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - idleSince < YieldBeforeSleep) {
                std::this_thread::yield();
            } else {
                std::unique_lock<std::mutex> hold(sleepLock_);
                sleepers.fetch_add(1);
                wake.wait(hold, [&] { return done() || claimed_.load() < published_.load(); });
                sleepers.fetch_sub(1);
                spins = 0;
            }
        }
    }

    // Closes the oldest open item once computed (in any order: every computed item, once there
    // is one), computing meanwhile what is left to take.
    void closeNext()
    {
        if (anyOrder_) {
            computeUntil([this] { return computedCount_.load() > closed_; }, computedOne_, sleepingLead_);
            closeComputed();
            return;
        }
        const int slot = int(closed_ % slotCount_);
        std::atomic<bool>& computed = computed_[std::size_t(slot)];
        computeUntil([&computed] { return computed.load(); }, computedOne_, sleepingLead_);
        closeSlot(slot);
    }

    // Closes what is computed and may close now, without waiting.
    void closeComputed()
    {
        if (!anyOrder_) {
            while (closed_ < opened_ && computed_[std::size_t(closed_ % slotCount_)].load(std::memory_order_acquire))
                closeSlot(int(closed_ % slotCount_));
            return;
        }
        for (std::size_t i = 0; i < open_.size();) {
            const int slot = open_[i];
            if (!computed_[std::size_t(slot)].load(std::memory_order_acquire)) {
                ++i;
                continue;
            }
            open_[i] = open_.back();
            open_.pop_back();
            closeSlot(slot);
            free_.push_back(slot);
        }
    }

    void closeSlot(int slot)
    {
        items_.close(slot);
        ++closed_;
        finished();
    }

    void finished()
    {
        if (progress_)
            progress_->addDone();
    }

    OrderedTileWalk::Items& items_;
    const long partners_;
    const int slotCount_;
    const int queueLength_;
    const bool anyOrder_;
    std::unique_ptr<std::atomic<bool>[]> computed_;
    std::unique_ptr<std::atomic<int>[]> queue_;
    BaseProgressData* progress_;
    // The lead's own: its counts and, closing in any order, the free and the open slots.
    long opened_ = 0;
    long closed_ = 0;
    std::vector<int> free_;
    std::vector<int> open_;
    std::atomic<long> published_{0};
    std::atomic<long> claimed_{0};
    std::atomic<long> computedCount_{0};
    std::atomic<bool> quit_{false};
    std::mutex sleepLock_;
    std::condition_variable work_;
    std::condition_variable computedOne_;
    std::atomic<int> sleepingPartners_{0};
    std::atomic<int> sleepingLead_{0};
    // A compute threw: the lead opens nothing more.
    std::atomic<bool> failed_{false};
    std::mutex errorLock_;
    std::exception_ptr error_;
};

} // namespace

int OrderedTileWalk::slotsFor(int threads)
{
    // Enough open items that a partner finds work while the lead opens and closes.
    return threads <= 1 ? 1 : std::max(8, 4 * threads);
}

bool OrderedTileWalk::run(Items& items, long count, int threads, BaseProgressData* progress)
{
    if (cancelled(progress))
        return false;
    if (progress)
        progress->setEstimate(int(std::min<long>(count, INT_MAX)));
    if (threads <= 1 || count <= 1) {
        for (long item = 0; item < count && !cancelled(progress); ++item) {
            if (items.open(item, 0)) {
                items.compute(0);
                items.close(0);
            }
            if (progress)
                progress->addDone();
        }
        return !cancelled(progress);
    }
    Ring ring(items, threads, progress);
    runParallel(threads, [&ring, count](int id) {
        if (id == 0)
            ring.lead(count);
        else
            ring.partner();
    });
    ring.rethrow();
    return !cancelled(progress);
}

} // namespace Nurvo::DataStorage
