#pragma once

// How the pixel store runs its parallel loops: how many threads they may use and one way of
// starting them. The covering engine's stages use the same (app/engine/EngineThreads_p.h).

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Nurvo::DataStorage {

// Threads a parallel loop of the pixel store may use: the machine's cores (at least 1; fewer
// when the process is bound to fewer), or the count set by setWorkerThreads.
int workerThreads();
// Makes workerThreads() answer `threads` (0 or less: the machine's cores again). For tests and
// benchmarks that compare one thread with many; process-wide.
void setWorkerThreads(int threads);

// Runs fn(0) .. fn(count - 1), fn(0) on the caller's thread and the others on threads of their
// own; those the system refuses a thread for run on the caller's after fn(0). Returns when all
// have finished. An exception from any of them (the first, when several throw) is rethrown on
// the caller's thread then, as it would be from a loop without threads.
template <class Fn>
void runParallel(int count, const Fn& fn)
{
    std::exception_ptr error;
    std::mutex errorLock;
    auto guarded = [&](int id) {
        try {
            fn(id);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(errorLock);
            if (!error)
                error = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(std::max(count - 1, 0)));
    int started = 1;
    for (; started < count; ++started) {
        try {
            pool.emplace_back(guarded, started);
        } catch (const std::system_error&) {
            break;
        }
    }
    guarded(0);
    for (int id = started; id < count; ++id)
        guarded(id);
    for (std::thread& thread : pool)
        thread.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace Nurvo::DataStorage
