/*
 * Finds scratch memory by name, makes it on first request and enlarges it when a later request
 * needs more. Planes and raw blocks sit in separate sorted lists, so one name may serve both. The
 * lists hold smart pointers, so a plane object stays where it is when entries are inserted, but
 * the memory of a raw block may move when it grows.
 */
#include "document/model/tBufferMgr.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace Nurvo::Document {

using DataStorage::ChannelSet;
using DataStorage::ChannelType;
using DataStorage::PixelPlane;
using Detail::SizeT;

namespace {

QString planeKey(const QString& name, ChannelType type)
{
    switch (type) {
    case DataStorage::TypeU8:
        return name + QLatin1String("_8bit");
    case DataStorage::TypeU16:
        return name + QLatin1String("_16bit");
    case DataStorage::TypeF32:
        return name + QLatin1String("_Float");
    default:
        return name;
    }
}

// The entry of `name` in a list kept sorted by name, inserted empty when absent.
template <class Value>
Scriptable::tBufferEntry<Value>& entryFor(std::vector<Scriptable::tBufferEntry<Value>>& list, const QString& name)
{
    auto it = std::lower_bound(list.begin(), list.end(), name,
                               [](const Scriptable::tBufferEntry<Value>& e, const QString& n) { return e.name < n; });
    // lower_bound gives the place where the name belongs, so inserting there keeps the order the
    // next search relies on. The returned reference holds only until the next insertion into this
    // list.
    if (it == list.end() || it->name != name)
        it = list.insert(it, Scriptable::tBufferEntry<Value>{name, {}});
    return *it;
}

} // namespace

Scriptable::sBuffer::~sBuffer()
{
    std::free(data);
}

template <class Plane>
Scriptable::tBufferMgr<Plane>::tBufferMgr() = default;

template <class Plane>
Scriptable::tBufferMgr<Plane>::~tBufferMgr() = default;

template <class Plane>
Plane* Scriptable::tBufferMgr<Plane>::Get(const QString& name, ChannelType type, const SizeT<int>& size,
                                          const ChannelSet& channels, bool exactSize)
{
    tBufferEntry<Plane>& entry = entryFor(m_planes, planeKey(name, type));
    if (!entry.value)
        entry.value = new Plane(channels, type, size, {});
    Plane& plane = *entry.value;
    if (exactSize) {
        if (plane.size() != size)
            plane.resize(size, false);
    } else if (plane.width() < size.width || plane.height() < size.height) {
        // Each side grows on its own: a 100 x 50 plane asked for 80 x 60 becomes 100 x 60.
        plane.resize(SizeT<int>(std::max(plane.width(), size.width), std::max(plane.height(), size.height)), false);
    }
    for (DataStorage::Channel id : channels)
        if (!plane.hasChannel(id))
            plane.addChannel(id, type);
    return &plane;
}

template <class Plane>
void* Scriptable::tBufferMgr<Plane>::rawBlock(const QString& name, unsigned long count, std::size_t elementSize)
{
    tBufferEntry<sBuffer>& entry = entryFor(m_buffers, name);
    if (!entry.value)
        entry.value = new sBuffer();
    sBuffer& buffer = *entry.value;
    // Tested by division, because a product that wrapped round would pass for a small block.
    if (count > std::numeric_limits<std::size_t>::max() / elementSize)
        throw std::bad_alloc();
    const std::size_t bytes = std::size_t(count) * elementSize;
    // A first request for 0 elements allocates nothing and returns null, as the capacity already
    // suffices.
    if (buffer.capacity < bytes) {
        // realloc keeps the old contents; on failure the old block stays valid and is kept.
        void* grown = std::realloc(buffer.data, bytes);
        if (!grown)
            throw std::bad_alloc();
        buffer.data = grown;
        buffer.capacity = bytes;
    }
    return buffer.data;
}

template <class Plane>
void Scriptable::tBufferMgr<Plane>::Swap(tBufferMgr& other)
{
    // Pointers handed out earlier stay valid but now belong to the other manager.
    m_planes.swap(other.m_planes);
    m_buffers.swap(other.m_buffers);
    m_objects.swap(other.m_objects);
}

// The member definitions are in this source file, so another plane type needs its own line here to
// link.
template class Scriptable::tBufferMgr<PixelPlane>;

} // namespace Nurvo::Document
