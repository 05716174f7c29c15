#include "document/model/BaseScriptablePtr.h"

namespace Nurvo::Document {

Scriptable* BaseScriptablePtr::ExclusiveData()
{
    Scriptable* object = m_object.get();
    if (!object || object->refCount() < 2)
        return object;
    // The clone is taken before the old object is released, so the old one cannot vanish
    // under the copy even when another thread drops its last other reference meanwhile.
    m_object = object->Clone();
    return m_object.get();
}

} // namespace Nurvo::Document
