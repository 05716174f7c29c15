#pragma once

// Every pair of 8-bit alphas for the kernel tests that run all 2^32 inputs: every colour pair as
// four channels of kSweepRun elements under each alpha pair, the work split by top alpha over a
// few threads, each with buffers of its own. A build with assertions (the sanitizer builds) takes
// every seventh top alpha only.

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace KernelTest {

constexpr int kSweepRun = 16384;
#ifdef NDEBUG
constexpr int kSweepTopAlphaStep = 1;
#else
constexpr int kSweepTopAlphaStep = 7;
#endif

// x1 and x2 of 4 * kSweepRun elements: element i holds the colour pair (i >> 8, i & 255).
inline void fillColourPairs(std::vector<unsigned char>& x1, std::vector<unsigned char>& x2)
{
    for (int i = 0; i < 4 * kSweepRun; ++i) {
        x1[std::size_t(i)] = static_cast<unsigned char>(i >> 8);
        x2[std::size_t(i)] = static_cast<unsigned char>(i);
    }
}

struct AlphaPairMismatches
{
    long long count = 0;
    int firstBottom = -1; // the first failing pair a thread met, -1 when none failed
    int firstTop = -1;
};

// Calls check(ab, as) for every bottom alpha ab and every kSweepTopAlphaStep-th top alpha as; each
// of up to four threads makes its own check by makeCheck(). check returns whether the pair's
// outputs were right. A sweep run once per road of a kernel names its road as share `share` of
// `shares`: where only every kSweepTopAlphaStep-th top alpha is taken, the roads take turns over
// those, so that running more roads does not multiply the sanitizer builds' time; a full sweep
// gives every road every top alpha.
template <class MakeCheck>
AlphaPairMismatches sweepAlphaPairs(MakeCheck makeCheck, int share = 0, int shares = 1)
{
    const int topAlphaStep = kSweepTopAlphaStep == 1 ? 1 : kSweepTopAlphaStep * shares;
    std::atomic<int> nextTopAlpha{kSweepTopAlphaStep == 1 ? 0 : kSweepTopAlphaStep * share};
    std::atomic<long long> mismatches{0};
    std::atomic<int> firstBad{-1};
    auto work = [&] {
        auto check = makeCheck();
        for (int as = nextTopAlpha.fetch_add(topAlphaStep); as < 256; as = nextTopAlpha.fetch_add(topAlphaStep)) {
            for (int ab = 0; ab < 256; ++ab) {
                if (!check(ab, as)) {
                    ++mismatches;
                    int expected = -1;
                    firstBad.compare_exchange_strong(expected, ab * 256 + as);
                }
            }
        }
    };
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    AlphaPairMismatches r;
    r.count = mismatches.load();
    if (firstBad.load() >= 0) {
        r.firstBottom = firstBad.load() / 256;
        r.firstTop = firstBad.load() % 256;
    }
    return r;
}

} // namespace KernelTest
