// The threaded walk's contract, with items that record who did what: the calling thread alone
// opens and closes, in order; every opened item is computed once, before its close, and its
// slot is not reused meanwhile; a cancel or a throwing compute ends the walk without leaving
// an opened item uncomputed or unclosed.
#include "datastorage/channel/OrderedTileWalk.h"

#include "datastorage/pixel/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

class Recorder : public OrderedTileWalk::Items
{
public:
    Recorder(long count, int threads) : slots_(std::size_t(OrderedTileWalk::slots(threads)), -1), computed_(count)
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
    }

    void close(int slot) override
    {
        EXPECT_EQ(std::this_thread::get_id(), caller_);
        const long item = slots_[std::size_t(slot)];
        if (item != throwAt) {
            EXPECT_EQ(computed_[std::size_t(item)].load(), 1) << item;
        }
        EXPECT_TRUE(closed.empty() || closed.back() < item);
        closed.push_back(item);
        slots_[std::size_t(slot)] = -1;
    }

    // Every opened item that needed computing was computed once and closed.
    void expectSettled() const
    {
        std::vector<long> needing;
        for (long item : opened)
            if (item % 3 != 2)
                needing.push_back(item);
        EXPECT_EQ(closed, needing);
        for (std::size_t item = 0; item < computed_.size(); ++item) {
            const bool wasOpened = long(item) < long(opened.size()) && item % 3 != 2;
            EXPECT_EQ(computed_[item].load(), wasOpened ? 1 : 0) << item;
        }
    }

    long throwAt = -1;
    long cancelAt = -1;
    ProgressData progress;
    std::vector<long> opened;
    std::vector<long> closed;

private:
    const std::thread::id caller_ = std::this_thread::get_id();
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
        EXPECT_LE(long(items.opened.size()), 101 + 2 * OrderedTileWalk::slots(threads));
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
        EXPECT_LE(long(items.opened.size()), 50 + 2 * OrderedTileWalk::slots(threads));
    }
}
