#include "datastorage/pixel/WorkerThreads.h"

#include <atomic>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Nurvo::DataStorage {

namespace {

std::atomic<int> chosenThreads{0};

// The cores, or fewer when the process may run on fewer (a CPU set of a container or taskset):
// threads beyond them only take turns.
int machineThreads()
{
    int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0 && (cores <= 0 || count < cores))
            cores = count;
    }
#endif
    return std::max(cores, 1);
}

} // namespace

int workerThreads()
{
    const int chosen = chosenThreads.load(std::memory_order_relaxed);
    if (chosen > 0)
        return chosen;
    // Asked once: a system call per copy would cost more than the small copies it serves.
    static const int machine = machineThreads();
    return machine;
}

void setWorkerThreads(int threads)
{
    chosenThreads.store(std::max(threads, 0), std::memory_order_relaxed);
}

} // namespace Nurvo::DataStorage
