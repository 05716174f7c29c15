/*
 * Hands out chains of equal-sized free elements cut from large blocks, and takes leftover chains
 * back. Blocks are linked through their first word, which lets the destructor find them, and free
 * elements are linked the same way. A returned chain joins the spare list, which the next refill
 * gives away whole before a new block is allocated.
 */
#include "datastorage/raster/LinearAllocator.h"

#include <algorithm>

namespace Nurvo {

namespace {
constexpr std::size_t kAlign = alignof(std::max_align_t);

std::size_t roundUp(std::size_t v, std::size_t to)
{
    // Integer division drops the remainder: 20 rounded to 8 is 27 / 8 * 8 = 24.
    return (v + to - 1) / to * to;
}
} // namespace

xf_LinearPool::xf_LinearPool(std::size_t elementSize, std::size_t blockCapacity)
    : m_record{blockCapacity, nullptr, nullptr, roundUp(std::max(elementSize, sizeof(void*)), alignof(void*))}
{
}

xf_LinearPool::~xf_LinearPool()
{
    void* block = m_record.blocks;
    while (block) {
        // The link lies inside the block, so it is read before the block is freed.
        void* previous = *static_cast<void**>(block);
        ::operator delete(block, std::align_val_t(kAlign));
        block = previous;
    }
    m_record.blocks = nullptr;
    m_record.freeList = nullptr;
}

void* xf_LinearPool::refill()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (void* spare = m_record.freeList) {
        m_record.freeList = nullptr;
        return spare;
    }
    const std::size_t head = roundUp(sizeof(void*), kAlign);
    const std::size_t size = std::size_t(m_record.elementSize);
    // Must be at least 1, since the chain's end is written at element count - 1.
    const std::size_t count = std::size_t(m_record.blockCapacity);
    auto* block = static_cast<unsigned char*>(::operator new(head + size * count, std::align_val_t(kAlign)));
    *reinterpret_cast<void**>(block) = m_record.blocks;
    m_record.blocks = block;
    unsigned char* first = block + head;
    for (std::size_t i = 0; i + 1 < count; ++i)
        *reinterpret_cast<void**>(first + i * size) = first + (i + 1) * size;
    *reinterpret_cast<void**>(first + (count - 1) * size) = nullptr;
    return first;
}

void xf_LinearPool::giveBack(void* chain)
{
    if (!chain)
        return;
    void* last = chain;
    // The chain still belongs to the caller, so its tail is found before the lock is taken.
    while (void* next = *static_cast<void**>(last))
        last = next;
    std::lock_guard<std::mutex> lock(m_mutex);
    *static_cast<void**>(last) = m_record.freeList;
    m_record.freeList = chain;
}

std::size_t xf_LinearPool::blockCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t n = 0;
    for (void* b = m_record.blocks; b; b = *static_cast<void**>(b))
        ++n;
    return n;
}

} // namespace Nurvo
