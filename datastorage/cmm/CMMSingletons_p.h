#pragma once

#include <mutex>

class QObject;

// What the profile registry and the transform cache share.
namespace Nurvo::DataStorage::Detail {

// The one process-wide lock of the registry and the cache together. Recursive: Get calls
// itself and Cleanup, and Register emits ProfileChanged into the cache, whose slot takes the
// same lock. Never destroyed, so it outlives both singletons at exit.
std::recursive_mutex& cmmMutex();

// Moves a singleton first touched on a worker thread to the application's thread: a thread
// that ends would otherwise take the queued calls to the object with it.
void adoptApplicationThread(QObject* object);

} // namespace Nurvo::DataStorage::Detail
