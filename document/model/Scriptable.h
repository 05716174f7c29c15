#pragma once

#include "base/RefCounted.h"
#include "document/model/DocumentRefCounting.h"

#include <QObject>

class QWidget;

namespace Nurvo::Document {

// Base of every document object: a QObject (for its object name, the type tag, and the
// meta-object) with an atomic reference count. Objects are immutable once a second holder
// exists; writers make their holder exclusive first (BaseScriptablePtr::ExclusiveData), which
// clones through Clone().
//
// A copy takes the source's object name and QObject parent and starts with count 0; children,
// dynamic properties and connections are not copied.
class Scriptable : public QObject, public RefCounted<MultiThreadedLocks>
{
    Q_OBJECT

public:
    // Scratch memory of one evaluation context, held by name (tBufferMgr.h).
    template <class Plane>
    class tBufferMgr;
    template <class Value>
    struct tBufferEntry;
    struct sBuffer;

    Scriptable();
    Scriptable(const Scriptable& other);
    Scriptable& operator=(const Scriptable&) = delete;
    ~Scriptable() override;

    // A new object of the same concrete class made by its copy constructor, count 0.
    virtual Scriptable* Clone() const = 0;
    // A new parentless property panel for the object, or null.
    virtual QWidget* MakePropertyUI(const void* context) const;
    // Hooks without use so far; kept in the interface so that every kind answers them.
    virtual void ReservedHook1();
    virtual void ReservedHook2();
};

} // namespace Nurvo::Document
