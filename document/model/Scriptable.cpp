/*
 * Supplies the base's copy steps and its do-nothing defaults; QObject cannot be copied, so a copy
 * builds its own and takes the name separately.
 */
#include "document/model/Scriptable.h"

namespace Nurvo::Document {

Scriptable::Scriptable() = default;

Scriptable::Scriptable(const Scriptable& other)
    : QObject(other.parent()), RefCounted<MultiThreadedLocks>(other)
{
    setObjectName(other.objectName());
}

Scriptable::~Scriptable() = default;

QWidget* Scriptable::MakePropertyUI(const void*) const
{
    return nullptr;
}

void Scriptable::ReservedHook1() {}

void Scriptable::ReservedHook2() {}

} // namespace Nurvo::Document
