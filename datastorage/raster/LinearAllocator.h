#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace Nurvo {

// A process-wide pool of equal-sized elements carved from blocks that are kept until the program
// ends. Each thread takes elements from and returns them to a free list of its own, so the hot
// path takes no lock; the pool's mutex guards only new blocks and the spare list that a thread
// leaves behind when it ends. Elements may be freed on another thread than the one that took
// them. A free element's first word links to the next free one.
class xf_LinearPool
{
public:
    // The pool record: elements per block, the newest block (each block starts with a link to
    // the previous one), the spare free list, and the element size.
    struct Record
    {
        std::uint64_t blockCapacity;
        void* blocks;
        void* freeList;
        std::uint64_t elementSize;
    };

    xf_LinearPool(std::size_t elementSize, std::size_t blockCapacity);
    ~xf_LinearPool();
    xf_LinearPool(const xf_LinearPool&) = delete;
    xf_LinearPool& operator=(const xf_LinearPool&) = delete;

    // A chain of free elements for a thread whose list ran dry: the spare list, else a new block.
    void* refill();
    // A thread's leftover chain (ended by a null link) becomes spare.
    void giveBack(void* chain);
    // Blocks allocated so far, for tests.
    std::size_t blockCount() const;

private:
    mutable std::mutex m_mutex;
    Record m_record;
};

// The standard-allocator face of one pool per element type. Single elements come from the
// pool; other counts go to the heap.
template <class T>
class xf_tLinearAllocator
{
public:
    using value_type = T;
    static constexpr std::size_t kBlockCapacity = 10240;

    xf_tLinearAllocator() noexcept = default;
    template <class U>
    xf_tLinearAllocator(const xf_tLinearAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        Cache& cache = t_cache;
        if (!cache.free)
            cache.free = m_MemMgr().refill();
        void* element = cache.free;
        cache.free = *static_cast<void**>(element);
        return static_cast<T*>(element);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        Cache& cache = t_cache;
        *reinterpret_cast<void**>(p) = cache.free;
        cache.free = p;
    }

    // Returns a chain of elements first .. last already linked through their first word.
    static void deallocateChain(T* first, T* last) noexcept
    {
        Cache& cache = t_cache;
        *reinterpret_cast<void**>(last) = cache.free;
        cache.free = first;
    }

    static xf_LinearPool& m_MemMgr()
    {
        // Built on first use and never destroyed: a worker thread that ends while the process
        // exits still hands its cache back here, which must not meet a pool being freed.
        static xf_LinearPool& pool = *new xf_LinearPool(sizeof(T), kBlockCapacity);
        return pool;
    }

    template <class U>
    bool operator==(const xf_tLinearAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const xf_tLinearAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    static_assert(sizeof(T) >= sizeof(void*), "a free element holds a link");
    static_assert(alignof(T) <= alignof(void*), "elements are aligned like pointers");

    struct Cache
    {
        void* free = nullptr;
        ~Cache()
        {
            if (free)
                m_MemMgr().giveBack(free);
        }
    };
    static thread_local Cache t_cache;
};

template <class T>
thread_local typename xf_tLinearAllocator<T>::Cache xf_tLinearAllocator<T>::t_cache;

} // namespace Nurvo
