#pragma once

#include "base/RefCounted.h"

#include <QObject>

#include <type_traits>

namespace Nurvo::Document {

// Holders count the model's reference-counted QObjects (document objects, blend-if filters)
// through these, found by argument-dependent lookup. They delete through the type itself, at
// the object's own address; the generic hooks would go through the RefCounted part behind the
// QObject.
template <class T>
using IfCountedQObject =
    std::enable_if_t<std::is_base_of_v<QObject, T> && std::is_base_of_v<RefCounted<MultiThreadedLocks>, T>>;

template <class T, class = IfCountedQObject<T>>
void intrusiveAddRef(const T* object)
{
    object->addRef();
}

template <class T, class = IfCountedQObject<T>>
void intrusiveRelease(const T* object)
{
    if (object->release() == 0)
        delete object;
}

template <class T, class = IfCountedQObject<T>>
int intrusiveRefCount(const T* object)
{
    return object->refCount();
}

} // namespace Nurvo::Document
