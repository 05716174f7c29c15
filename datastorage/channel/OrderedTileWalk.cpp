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
// computing) sits in slot k % slots until closed. Sleepers are woken under sleepLock_ after the
// state they wait for has changed; the counts they are woken by are sequentially consistent, so
// a waker either sees the sleeper or the sleeper sees the change.
class Ring
{
public:
    Ring(OrderedTileWalk::Items& items, int threads, BaseProgressData* progress)
        : items_(items), partners_(threads - 1), slotCount_(OrderedTileWalk::slots(threads)),
          computed_(new std::atomic<bool>[std::size_t(slotCount_)]), progress_(progress)
    {
        for (int i = 0; i < slotCount_; ++i)
            computed_[std::size_t(i)].store(false, std::memory_order_relaxed);
    }

    // The calling thread: opens every item, computes when more wait than there are partners,
    // closes in order.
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
                closeHead();
            const int slot = int(opened_ % slotCount_);
            if (!items_.open(item, slot)) {
                finished();
                continue;
            }
            computed_[std::size_t(slot)].store(false, std::memory_order_relaxed);
            published_.store(++opened_);
            if (sleepingPartners_.load() > 0) {
                const std::lock_guard<std::mutex> hold(sleepLock_);
                work_.notify_one();
            }
            if (opened_ - claimed_.load(std::memory_order_relaxed) > partners_)
                claimAndCompute();
            while (closed_ < opened_ && computed_[std::size_t(closed_ % slotCount_)].load(std::memory_order_acquire))
                closeHead();
        }
        while (closed_ < opened_)
            closeHead();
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
            if (!claimed_.compare_exchange_weak(k, k + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
                continue;
            const int slot = int(k % slotCount_);
            try {
                items_.compute(slot);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(errorLock_);
                if (!error_)
                    error_ = std::current_exception();
                failed_.store(true, std::memory_order_relaxed);
            }
            computed_[std::size_t(slot)].store(true);
            if (sleepingLead_.load() > 0) {
                const std::lock_guard<std::mutex> hold(sleepLock_);
                computedOne_.notify_one();
            }
            return true;
        }
        return false;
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

    // Closes the oldest open item once computed, computing meanwhile what is left to take.
    void closeHead()
    {
        const int slot = int(closed_ % slotCount_);
        std::atomic<bool>& computed = computed_[std::size_t(slot)];
        computeUntil([&computed] { return computed.load(); }, computedOne_, sleepingLead_);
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
    std::unique_ptr<std::atomic<bool>[]> computed_;
    BaseProgressData* progress_;
    // The lead's own counts.
    long opened_ = 0;
    long closed_ = 0;
    std::atomic<long> published_{0};
    std::atomic<long> claimed_{0};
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

int OrderedTileWalk::slots(int threads)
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
