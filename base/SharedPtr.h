#pragma once

#include "SmartPtr.h"

namespace Nurvo {

// Clone policy of SharedPtr: a new object copy-constructed from the shared one.
template <class T>
struct CloneViaCopyConstructor
{
    static T* clone(const T& object) { return new T(object); }
};

// Copy-on-write holder: SmartPtr plus exclusiveData(), which makes this holder the object's
// only holder before a change. Not atomic as a whole: a holder instance belongs to one thread
// at a time, so the "count below 2" decision cannot race with a copy of this same holder.
template <class T, class Clone = CloneViaCopyConstructor<T>>
class SharedPtr : public SmartPtr<T>
{
public:
    using SmartPtr<T>::SmartPtr;
    SharedPtr() noexcept = default;
    SharedPtr(const SmartPtr<T>& other) : SmartPtr<T>(other) {}

    // Returns the object, cloned first when another holder shares it.
    T* exclusiveData()
    {
        T* p = this->get();
        if (p && intrusiveRefCount(p) >= 2)
            SmartPtr<T>::operator=(Clone::clone(*p));
        return this->get();
    }
};

} // namespace Nurvo
