#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/model/Scriptable.h"

#include <QString>

#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document {

// A raw block from the C heap that grows and never shrinks; freed with the record.
struct Scriptable::sBuffer : public RefCounted<MultiThreadedLocks>
{
    sBuffer() = default;
    sBuffer(const sBuffer&) = delete;
    sBuffer& operator=(const sBuffer&) = delete;
    ~sBuffer() override;

    std::uint64_t capacity = 0;
    void* data = nullptr;
};

template <class Value>
struct Scriptable::tBufferEntry
{
    QString name;
    SmartPtr<Value> value;
};

// Named working memory of one evaluation context (the scene graph, one adjustment node, a panel,
// one work-space operation): scratch planes, raw blocks and cache records, found again by name
// so that repeated evaluations allocate nothing once warm. Entries live as long as the manager.
// Not synchronised: only its owner's thread uses it. Instantiated for PixelPlane only.
template <class Plane>
class Scriptable::tBufferMgr
{
public:
    tBufferMgr();
    tBufferMgr(const tBufferMgr&) = delete;
    tBufferMgr& operator=(const tBufferMgr&) = delete;
    ~tBufferMgr();

    // The scratch plane of `name` for sample type `type` (names are kept apart per type: -1, -2
    // and -3 add "_8bit", "_16bit" and "_Float", other types use the bare name). It has at least
    // `channels` (more when an earlier user added others) and, with exactSize, exactly `size`;
    // without it, at least `size` (it never shrinks). Contents are whatever the last user left,
    // except after a resize, which clears them. Owned by the manager.
    Plane* Get(const QString& name, DataStorage::ChannelType type, const Detail::SizeT<int>& size,
               const DataStorage::ChannelSet& channels, bool exactSize);

    // A raw block of at least `count` elements of T (float, unsigned short or unsigned char),
    // shared by every element type under one name; old contents are kept when it grows.
    // std::bad_alloc when the memory cannot be had.
    template <class T>
    T* Get(const QString& name, unsigned long count)
    {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, unsigned short> ||
                          std::is_same_v<T, unsigned char>,
                      "raw scratch blocks hold float, unsigned short or unsigned char");
        return static_cast<T*>(rawBlock(name, count, sizeof(T)));
    }

    // The cache record of type R stored under `name`, default-made on first use. One name
    // serves one record type; a record of another type under the name gives a null holder.
    template <class R>
    SmartPtr<R> Get(const QString& name)
    {
        SmartPtr<RefCounted<MultiThreadedLocks>>& slot = m_objects[name];
        if (!slot)
            slot = new R();
        return SmartPtr<R>(dynamic_cast<R*>(slot.get()));
    }

    void Swap(tBufferMgr& other);

private:
    void* rawBlock(const QString& name, unsigned long count, std::size_t elementSize);

    std::vector<tBufferEntry<Plane>> m_planes;
    std::vector<tBufferEntry<sBuffer>> m_buffers;
    std::map<QString, SmartPtr<RefCounted<MultiThreadedLocks>>> m_objects;
};

extern template class Scriptable::tBufferMgr<DataStorage::PixelPlane>;

} // namespace Nurvo::Document
