#pragma once

#include <atomic>

namespace Nurvo {

// Lock policies of RefCounted: how the intrusive count changes.
struct MultiThreadedLocks
{
    using Counter = std::atomic<int>;
    static int increment(Counter& c) { return c.fetch_add(1, std::memory_order_relaxed) + 1; }
    // acq_rel: the thread that takes the count to zero must see every write of the others.
    static int decrement(Counter& c) { return c.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    static int load(const Counter& c) { return c.load(std::memory_order_acquire); }
};

struct SingleThreadedLocks
{
    using Counter = int;
    static int increment(Counter& c) { return ++c; }
    static int decrement(Counter& c) { return --c; }
    static int load(const Counter& c) { return c; }
};

// Base of every shared data object: an intrusive reference count that holders change. The
// object never deletes itself; the holder that takes the count to zero deletes it through the
// virtual destructor. A copy starts with count 0: the count belongs to the object, not its value.
template <class Locks>
class RefCounted
{
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) : refCount_(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    void addRef() const { Locks::increment(refCount_); }
    // Returns the count after the release; the caller deletes the object at zero.
    int release() const { return Locks::decrement(refCount_); }
    int refCount() const { return Locks::load(refCount_); }

private:
    mutable typename Locks::Counter refCount_{0};
};

// Hooks through which SmartPtr counts; a type with its own destruction rule (a tile that must
// also be unpinned) overloads them in its namespace.
template <class Locks>
inline void intrusiveAddRef(const RefCounted<Locks>* p)
{
    p->addRef();
}

template <class Locks>
inline void intrusiveRelease(const RefCounted<Locks>* p)
{
    if (p->release() == 0)
        delete p;
}

template <class Locks>
inline int intrusiveRefCount(const RefCounted<Locks>* p)
{
    return p->refCount();
}

} // namespace Nurvo
