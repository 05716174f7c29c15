#pragma once

#include "RefCounted.h"

#include <cstddef>
#include <utility>

namespace Nurvo {

// Intrusive holder of a reference-counted object. Counting goes through the free functions
// intrusiveAddRef / intrusiveRelease / intrusiveRefCount found by argument-dependent lookup,
// so RefCounted objects and tiles (which also wait for their pins) are held the same way.
template <class T>
class SmartPtr
{
public:
    using element_type = T;

    SmartPtr() noexcept = default;
    SmartPtr(std::nullptr_t) noexcept {}
    SmartPtr(T* p) : p_(p) { acquire(); }
    SmartPtr(const SmartPtr& other) : p_(other.p_) { acquire(); }
    SmartPtr(SmartPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    SmartPtr(const SmartPtr<U>& other) : p_(other.get()) { acquire(); }
    ~SmartPtr() { releaseHeld(); }

    // The new object is taken before the old one is released, so self-assignment and
    // assignment of an object held only through the old one are safe.
    SmartPtr& operator=(const SmartPtr& other)
    {
        SmartPtr(other).swap(*this);
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        SmartPtr(std::move(other)).swap(*this);
        return *this;
    }
    SmartPtr& operator=(T* p)
    {
        SmartPtr(p).swap(*this);
        return *this;
    }

    void reset() { SmartPtr().swap(*this); }
    void swap(SmartPtr& other) noexcept { std::swap(p_, other.p_); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool isNull() const noexcept { return p_ == nullptr; }

    // The object's current count, 0 for an empty holder.
    int useCount() const { return p_ ? intrusiveRefCount(p_) : 0; }

    template <class U>
    bool operator==(const SmartPtr<U>& o) const noexcept { return p_ == o.get(); }
    template <class U>
    bool operator!=(const SmartPtr<U>& o) const noexcept { return p_ != o.get(); }
    bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }
    bool operator!=(std::nullptr_t) const noexcept { return p_ != nullptr; }

private:
    void acquire()
    {
        if (p_)
            intrusiveAddRef(p_);
    }
    void releaseHeld()
    {
        if (T* p = std::exchange(p_, nullptr))
            intrusiveRelease(p);
    }

    T* p_ = nullptr;
};

} // namespace Nurvo
