// The threaded walk's contract, with items that record who did what: the calling thread alone
// opens and closes, in order (or, for items that allow it, as computes finish, so that one slow
// compute holds up nothing else); every opened item is computed once, before its close, and its
// slot is not reused meanwhile; a cancel or a throwing compute ends the walk without leaving
// an opened item uncomputed or unclosed.
#include "datastorage/channel/OrderedTileWalk.h"

#include "datastorage/pixel/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

class Recorder : public OrderedTileWalk::Items
{
public:
    Recorder(long count, int threads, bool anyOrder = false)
        : anyOrder_(anyOrder), slots_(std::size_t(OrderedTileWalk::slotsFor(threads)), -1), computed_(count)
    {
        for (std::atomic<int>& c : computed_)
            c.store(0);
    }

    bool open(long item, int slot) override
    {
        EXPECT_EQ(std::this_thread::get_id(), caller_);
        EXPECT_EQ(item, long(opened.size()));
        // The slot is free: its last item was closed, or finished when opened.
        EXPECT_EQ(slots_[std::size_t(slot)], -1) << item;
        opened.push_back(item);
        // The slow item was published last, so the caller takes it only while waiting for a
        // free slot: the walk goes on once a thread has it.
        if (waitAt >= 0 && item == waitAt + 1) {
            std::unique_lock<std::mutex> hold(waitLock_);
            slowStarted_.wait(hold, [this] { return slowTaken_; });
        }
        if (item % 3 == 2)
            return false; // finished while opening
        slots_[std::size_t(slot)] = item;
        return true;
    }

    void compute(int slot) override
    {
        const long item = slots_[std::size_t(slot)];
        if (item == throwAt)
            throw std::runtime_error("compute failed");
        computed_[std::size_t(item)].fetch_add(1);
        if (item == cancelAt)
            progress.cancel();
        // On another thread than the caller's (which must go on opening and closing), the item
        // waits until a later one is closed.
        if (item == waitAt) {
            std::unique_lock<std::mutex> hold(waitLock_);
            slowTaken_ = true;
            slowStarted_.notify_all();
            if (std::this_thread::get_id() != caller_) {
                laterClosed_.wait(hold, [this] { return closedLater_; });
                waited.store(true);
            }
        }
    }

    bool closesInAnyOrder() const override { return anyOrder_; }

    void close(int slot) override
    {
        EXPECT_EQ(std::this_thread::get_id(), caller_);
        const long item = slots_[std::size_t(slot)];
        if (item != throwAt) {
            EXPECT_EQ(computed_[std::size_t(item)].load(), 1) << item;
        }
        if (!anyOrder_) {
            EXPECT_TRUE(closed.empty() || closed.back() < item);
        }
        closed.push_back(item);
        slots_[std::size_t(slot)] = -1;
        if (waitAt >= 0 && item > waitAt) {
            const std::lock_guard<std::mutex> hold(waitLock_);
            closedLater_ = true;
            laterClosed_.notify_all();
        }
    }

    // Every opened item that needed computing was computed once and closed.
    void expectSettled() const
    {
        std::vector<long> needing;
        for (long item : opened)
            if (item % 3 != 2)
                needing.push_back(item);
        std::vector<long> closedItems = closed;
        if (anyOrder_)
            std::sort(closedItems.begin(), closedItems.end());
        EXPECT_EQ(closedItems, needing);
        for (std::size_t item = 0; item < computed_.size(); ++item) {
            const bool wasOpened = long(item) < long(opened.size()) && item % 3 != 2;
            EXPECT_EQ(computed_[item].load(), wasOpened ? 1 : 0) << item;
        }
    }

    long throwAt = -1;
    long cancelAt = -1;
    long waitAt = -1;
    std::atomic<bool> waited{false};
    ProgressData progress;
    std::vector<long> opened;
    std::vector<long> closed;

private:
    const bool anyOrder_;
    const std::thread::id caller_ = std::this_thread::get_id();
    std::mutex waitLock_;
    std::condition_variable slowStarted_;
    std::condition_variable laterClosed_;
    bool slowTaken_ = false;
    bool closedLater_ = false;
    std::vector<long> slots_;
    std::vector<std::atomic<int>> computed_;
};

} // namespace

TEST(OrderedTileWalkTest, CallerOpensAndClosesInOrderAndEveryItemIsComputedOnce)
{
    constexpr long Count = 600;
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        Recorder items(Count, threads);
        EXPECT_TRUE(OrderedTileWalk::run(items, Count, threads, &items.progress));
        EXPECT_EQ(long(items.opened.size()), Count);
        items.expectSettled();
        EXPECT_EQ(items.progress.estimate(), Count);
        EXPECT_EQ(items.progress.done(), Count);
    }
}

// An item whose compute, on another thread than the caller's, waits for a later item's close:
// closing in walk order could never get there, closing as computes finish does, and every item
// is still computed and closed once. The caller takes the item itself only when it must wait for
// a free slot just then; the walk is then run again.
TEST(OrderedTileWalkTest, ItemsThatCloseInAnyOrderDoNotWaitForASlowCompute)
{
    constexpr long Count = 600;
    constexpr long Slow = 301; // needs computing
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        bool waited = false;
        for (int attempt = 0; attempt < 20 && !waited; ++attempt) {
            Recorder items(Count, threads, true);
            items.waitAt = Slow;
            EXPECT_TRUE(OrderedTileWalk::run(items, Count, threads, &items.progress));
            EXPECT_EQ(long(items.opened.size()), Count);
            items.expectSettled();
            EXPECT_EQ(items.progress.done(), Count);
            waited = items.waited.load();
            if (waited) {
                const auto at = std::find(items.closed.begin(), items.closed.end(), Slow);
                EXPECT_TRUE(std::any_of(items.closed.begin(), at, [](long item) { return item > Slow; }));
            }
        }
        EXPECT_TRUE(waited);
    }
}

TEST(OrderedTileWalkTest, CancelStopsOpeningAndSettlesWhatIsOpen)
{
    constexpr long Count = 600;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        Recorder items(Count, threads);
        items.cancelAt = 100;
        EXPECT_FALSE(OrderedTileWalk::run(items, Count, threads, &items.progress));
        // Opening stops once the cancel is seen: at most a ring's worth of items later (items
        // finished while opening take no slot).
        EXPECT_GT(long(items.opened.size()), 100);
        EXPECT_LE(long(items.opened.size()), 101 + 2 * OrderedTileWalk::slotsFor(threads));
        items.expectSettled();
        EXPECT_EQ(items.progress.done(), long(items.opened.size()));
    }
}

TEST(OrderedTileWalkTest, AThrowingComputeEndsTheWalkAndIsRethrown)
{
    constexpr long Count = 600;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        Recorder items(Count, threads);
        items.throwAt = 49; // an item that needs computing
        EXPECT_THROW(OrderedTileWalk::run(items, Count, threads, nullptr), std::runtime_error);
        EXPECT_LE(long(items.opened.size()), 50 + 2 * OrderedTileWalk::slotsFor(threads));
    }
}
