#pragma once

#include "base/SmartPtr.h"
#include "document/model/Scriptable.h"

#include <cstddef>
#include <type_traits>

namespace Nurvo::Document {

// The holder of one document object (or none). Copies add a reference, the last release
// deletes the object. A holder belongs to one thread at a time; the objects it points to may be
// shared by any number of threads, which is why nobody writes an object that another holder
// still sees.
class BaseScriptablePtr
{
public:
    BaseScriptablePtr() noexcept = default;
    explicit BaseScriptablePtr(Scriptable* object) : m_object(object) {}

    // Makes this holder the object's only holder: an object counted twice or more is replaced
    // by its Clone(). Returns the (possibly new) object; null for an empty holder. Reads the
    // count without a lock, which is safe because only this holder's thread can add to it.
    Scriptable* ExclusiveData();

    Scriptable* data() const noexcept { return m_object.get(); }
    bool isNull() const noexcept { return m_object.isNull(); }
    explicit operator bool() const noexcept { return !m_object.isNull(); }
    // The object's reference count, 0 for an empty holder.
    int useCount() const { return m_object.useCount(); }
    void reset() { m_object.reset(); }

    bool operator==(const BaseScriptablePtr& o) const noexcept { return m_object == o.m_object; }
    bool operator!=(const BaseScriptablePtr& o) const noexcept { return m_object != o.m_object; }

protected:
    SmartPtr<Scriptable> m_object;
};

// The typed holder of every document class; it holds nothing beyond the base pointer.
template <class T>
class shared_ptr : public BaseScriptablePtr
{
public:
    using element_type = T;

    shared_ptr() noexcept = default;
    shared_ptr(std::nullptr_t) noexcept {}
    shared_ptr(T* object) : BaseScriptablePtr(object) {}
    // From a holder of a derived class.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    shared_ptr(const shared_ptr<U>& other) : BaseScriptablePtr(other)
    {
    }

    T* get() const noexcept { return static_cast<T*>(data()); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }

    T* ExclusiveData() { return static_cast<T*>(BaseScriptablePtr::ExclusiveData()); }
};

// A process-wide empty holder for look-ups that find nothing.
template <class T>
const shared_ptr<T>& nullHolder()
{
    static const shared_ptr<T> s_null;
    return s_null;
}

// An empty holder returned by writable look-ups that find nothing. Callers only test it; each
// thread has its own, emptied on every call, so a caller that stores into it by mistake cannot
// leak an object into later look-ups.
template <class T>
shared_ptr<T>& scratchNullHolder()
{
    static thread_local shared_ptr<T> s_null;
    s_null.reset();
    return s_null;
}

} // namespace Nurvo::Document
