/*
 * Exercises intrusive reference counting: how copy, assignment, move and reset change the count,
 * when the object is destroyed, and when a holder clones a shared object. The test types report
 * destruction through static counters that outlive a test, so a test that reads one sets it to
 * zero first. Destroying a Payload raises both its own counter and the one of Base.
 */
#include "base/SharedPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Atomic because the concurrent test may run the destructor on whichever thread lets go last.
std::atomic<int> g_destroyed{0};

struct Base : Nurvo::RefCounted<Nurvo::MultiThreadedLocks>
{
    ~Base() override { ++g_destroyed; }
};

struct Payload : Base
{
    explicit Payload(int v = 0) : value(v) {}
    Payload(const Payload&) = default;
    ~Payload() override { ++payloadDestroyed; }
    int value;
    static inline std::atomic<int> payloadDestroyed{0};
};

struct Local : Nurvo::RefCounted<Nurvo::SingleThreadedLocks>
{
    ~Local() override { ++destroyed; }
    static inline int destroyed = 0;
};

} // namespace

using Nurvo::SharedPtr;
using Nurvo::SmartPtr;

TEST(SmartPtr, LastHolderDestroysThroughMostDerivedDestructor)
{
    g_destroyed = 0;
    Payload::payloadDestroyed = 0;
    SmartPtr<Base> first(new Payload(5));
    {
        SmartPtr<Base> second = first;
        EXPECT_EQ(first.useCount(), 2);
        first.reset();
        EXPECT_EQ(g_destroyed, 0);
        EXPECT_EQ(second.useCount(), 1);
    }
    // The holders only know Base, so both counters at 1 show that the virtual destructor ran
    // Payload's part as well.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(Payload::payloadDestroyed, 1);
}

TEST(SmartPtr, AssignmentTakesBeforeReleasing)
{
    g_destroyed = 0;
    SmartPtr<Payload> p(new Payload(1));
    p = p; // self-assignment keeps the object
    EXPECT_EQ(p->value, 1);
    EXPECT_EQ(p.useCount(), 1);
    // An object reachable only through the holder being overwritten survives the assignment.
    SmartPtr<Payload> q(new Payload(2));
    // The raw pointer carries no count of its own. Releasing first would take the count from 1 to
    // 0 and delete the object before it was taken again.
    q = q.get();
    EXPECT_EQ(q->value, 2);
    EXPECT_EQ(g_destroyed, 0);
    SmartPtr<Payload> moved = std::move(q);
    EXPECT_TRUE(q.isNull());
    EXPECT_EQ(moved.useCount(), 1);
}

TEST(SmartPtr, CopyOfObjectStartsUncounted)
{
    SmartPtr<Payload> p(new Payload(3));
    SmartPtr<Payload> other = p;
    // No holder points to this stack copy, so its count has to be 0 although the source's is 2.
    Payload copy(*p);
    EXPECT_EQ(copy.refCount(), 0);
    EXPECT_EQ(p.useCount(), 2);
}

TEST(SmartPtr, SingleThreadedPolicyCountsPlainly)
{
    Local::destroyed = 0;
    {
        SmartPtr<Local> a(new Local);
        SmartPtr<Local> b = a;
        EXPECT_EQ(b.useCount(), 2);
    }
    EXPECT_EQ(Local::destroyed, 1);
}

TEST(SharedPtr, ExclusiveDataClonesOnlyWhenShared)
{
    SharedPtr<Payload> a(new Payload(7));
    Payload* original = a.get();
    EXPECT_EQ(a.exclusiveData(), original); // sole holder keeps its object

    SharedPtr<Payload> b = a;
    // With a count of 2, a moves to a clone and b keeps the original, which leaves each object
    // with a count of 1.
    Payload* mine = a.exclusiveData();
    ASSERT_NE(mine, original);
    EXPECT_EQ(mine->value, 7);
    mine->value = 8;
    EXPECT_EQ(b->value, 7); // the other holder still sees the old, unchanged object
    EXPECT_EQ(b.get(), original);
    EXPECT_EQ(a.useCount(), 1);
    EXPECT_EQ(b.useCount(), 1);

    SharedPtr<Payload> empty;
    EXPECT_EQ(empty.exclusiveData(), nullptr);
}

TEST(SmartPtr, ConcurrentCopiesDestroyExactlyOnce)
{
    g_destroyed = 0;
    const int rounds = 200;
    for (int r = 0; r < rounds; ++r) {
        SmartPtr<Payload> shared(new Payload(r));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The capture copies shared on the main thread, so each worker owns a reference before
            // shared is reset below. The lambda is mutable because it resets that captured holder.
            threads.emplace_back([holder = shared]() mutable {
                for (int i = 0; i < 200; ++i) {
                    SmartPtr<Payload> copy = holder;
                    // Counting up again from a raw pointer works here because copy and holder
                    // still keep the object alive.
                    SmartPtr<Payload> again(copy.get());
                    copy.reset();
                }
                holder.reset();
            });
        }
        shared.reset();
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ(g_destroyed, rounds);
}
