#include "datastorage/cmm/CMMBuffers.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

// glibc (and the sanitizers' allocator) report the usable size of a block: at least what was
// asked and less than one allocation granule more, for blocks below the 128 KiB at which glibc
// maps whole pages. Enough to tell "exactly n" from a rounded or doubled growth without a hook
// into the buffers.
::testing::AssertionResult holdsAbout(const char* p, std::size_t n)
{
    const std::size_t usable = malloc_usable_size(const_cast<char*>(p));
    if (usable >= n && usable < n + 64)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "block of " << usable << " usable bytes, expected about " << n;
}

bool allEqual(const char* p, std::size_t n, char value)
{
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != value)
            return false;
    return true;
}

// Runs f on a thread of its own, so that it starts without buffers.
template <class F>
void onFreshThread(F f)
{
    std::thread t(f);
    t.join();
}

// Lets a group of threads wait until all of them hold their buffers.
class Barrier
{
public:
    explicit Barrier(int n) : m_left(n) {}
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (--m_left == 0)
            m_cv.notify_all();
        else
            m_cv.wait(lock, [&] { return m_left == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_left;
};

} // namespace

TEST(CMMBuffersTest, GrowToExactSizeAndNeverShrink)
{
    onFreshThread([] {
        struct Step
        {
            unsigned long ask;
            std::size_t holds;
            bool same; // the array of the step before
        };
        const Step steps[] = {
            {100, 65536, false}, {65536, 65536, true}, {65537, 65537, false},
            {10, 65537, true},   {0, 65537, true},     {100000, 100000, false},
        };
        for (auto buffer : {&GetCMMInpBuf, &GetCMMOutBuf}) {
            char* previous = nullptr;
            for (const Step& s : steps) {
                SCOPED_TRACE(s.ask);
                char* p = buffer(s.ask, false);
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(holdsAbout(p, s.holds));
                if (s.same) {
                    EXPECT_EQ(p, previous);
                    // Kept contents: what the previous step wrote is still there.
                    EXPECT_TRUE(allEqual(p, 64, char(0x5A)));
                }
                std::memset(p, 0x5A, s.holds);
                previous = p;
            }
        }
    });
}

TEST(CMMBuffersTest, ZeroClearsExactlyTheAskedBytes)
{
    onFreshThread([] {
        for (auto buffer : {&GetCMMInpBuf, &GetCMMOutBuf}) {
            char* p = buffer(4096, false);
            std::memset(p, 0x77, 65536);
            // No growth: only the first 1000 bytes are cleared.
            char* q = buffer(1000, true);
            ASSERT_EQ(q, p);
            EXPECT_TRUE(allEqual(q, 1000, 0));
            EXPECT_TRUE(allEqual(q + 1000, 65536 - 1000, char(0x77)));
            // With growth the whole new size is cleared.
            char* r = buffer(70000, true);
            EXPECT_TRUE(allEqual(r, 70000, 0));
        }
    });
}

TEST(CMMBuffersTest, InputAndOutputAreSeparate)
{
    onFreshThread([] {
        char* in = GetCMMInpBuf(1, false);
        char* out = GetCMMOutBuf(1, false);
        // Disjoint 64 KiB blocks.
        EXPECT_TRUE(in + 65536 <= out || out + 65536 <= in);
        std::memset(out, 0x33, 65536);
        std::memset(in, 0x44, 65536);
        EXPECT_TRUE(allEqual(out, 65536, 0x33));
        // Growing or clearing one leaves the other alone.
        GetCMMInpBuf(100000, true);
        EXPECT_EQ(GetCMMOutBuf(65536, false), out);
        EXPECT_TRUE(allEqual(out, 65536, 0x33));
        std::memset(GetCMMInpBuf(100000, false), 0x44, 100000);
        GetCMMOutBuf(200000, true);
        EXPECT_TRUE(allEqual(GetCMMInpBuf(100000, false), 100000, 0x44));
    });
}

// Every thread has its own pair: several threads holding theirs at once see distinct, disjoint
// arrays, and their contents survive the others' writes.
TEST(CMMBuffersTest, BuffersArePerThread)
{
    constexpr int kThreads = 6;
    constexpr std::size_t kSize = 65536;
    std::vector<char*> inputs(kThreads), outputs(kThreads);
    std::vector<int> intact(kThreads, 0);
    Barrier filled(kThreads);
    Barrier checked(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            char* in = GetCMMInpBuf(kSize, false);
            char* out = GetCMMOutBuf(kSize, false);
            std::memset(in, 2 * t + 1, kSize);
            std::memset(out, 2 * t + 2, kSize);
            inputs[std::size_t(t)] = in;
            outputs[std::size_t(t)] = out;
            filled.arriveAndWait();
            // Same arrays on a second request, with this thread's own bytes in them.
            intact[std::size_t(t)] = GetCMMInpBuf(kSize, false) == in && GetCMMOutBuf(kSize, false) == out &&
                                     allEqual(in, kSize, char(2 * t + 1)) && allEqual(out, kSize, char(2 * t + 2));
            checked.arriveAndWait();
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::vector<char*> all = inputs;
    all.insert(all.end(), outputs.begin(), outputs.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_TRUE(all[i] + kSize <= all[j] || all[j] + kSize <= all[i]) << i << " and " << j << " overlap";
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(intact[std::size_t(t)], 1) << "thread " << t;
}

// A scope keeps its array: requests that fit share it, requests that would replace it are
// refused while the scope lives, and the other buffer stays free to grow.
TEST(CMMBuffersTest, ScopeSharesFittingRequests)
{
    onFreshThread([] {
        CMMBufferScope outer(CMMBufferScope::Input, 1000, false);
        std::memset(outer.data(), 0x21, 1000);
        {
            CMMBufferScope inner(CMMBufferScope::Input, 65536, false);
            EXPECT_EQ(inner.data(), outer.data());
        }
        EXPECT_EQ(GetCMMInpBuf(500, false), outer.data());
        EXPECT_TRUE(allEqual(outer.data(), 1000, 0x21));
        // The output buffer is not held: it grows.
        char* out = GetCMMOutBuf(90000, true);
        EXPECT_TRUE(holdsAbout(out, 90000));
    });
    onFreshThread([] {
        {
            CMMBufferScope held(CMMBufferScope::Output, 10, false);
        }
        // Once the scope has ended the buffer grows again.
        char* p = GetCMMOutBuf(100000, false);
        EXPECT_TRUE(holdsAbout(p, 100000));
        CMMBufferScope held(CMMBufferScope::Output, 100000, true);
        EXPECT_EQ(held.data(), p);
        EXPECT_TRUE(allEqual(held.data(), 100000, 0));
    });
}

#ifdef QT_NO_DEBUG

// Release builds: the refused request logs, throws std::bad_alloc, and the held array stays
// valid with its contents.
TEST(CMMBuffersTest, GrowingABufferInUseIsRefused)
{
    onFreshThread([] {
        for (CMMBufferScope::Buffer which : {CMMBufferScope::Input, CMMBufferScope::Output}) {
            auto request = which == CMMBufferScope::Input ? &GetCMMInpBuf : &GetCMMOutBuf;
            CMMBufferScope held(which, 2000, false);
            std::memset(held.data(), 0x3C, 65536);
            EXPECT_THROW(request(65537, false), std::bad_alloc);
            EXPECT_THROW(CMMBufferScope(which, 70000, true), std::bad_alloc);
            // Still the same array, untouched (not even cleared by the refused scope).
            EXPECT_EQ(request(65536, false), held.data());
            EXPECT_TRUE(allEqual(held.data(), 65536, 0x3C));
        }
    });
}

#else

// Debug builds: the refused request is a broken caller and stops the program.
TEST(CMMBuffersDeathTest, GrowingABufferInUseIsRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (CMMBufferScope::Buffer which : {CMMBufferScope::Input, CMMBufferScope::Output}) {
        auto request = which == CMMBufferScope::Input ? &GetCMMInpBuf : &GetCMMOutBuf;
        EXPECT_DEATH(
            {
                CMMBufferScope held(which, 2000, false);
                request(65537, false);
            },
            "still in use");
    }
}

#endif
