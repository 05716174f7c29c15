#pragma once

#include "datastorage/raster/LinearAllocator.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace Nurvo::fast_alloc {

// A doubly linked list whose nodes come from the process-wide pool of its node type, so that
// growing and clearing lists costs no heap traffic once the pool has blocks. A node's first
// word is its link to the next node, so a cleared list goes back to the pool as one chain.
// A list belongs to one thread at a time; different lists may be used on different threads.
template <class T>
class list
{
    struct NodeBase
    {
        NodeBase* next;
        NodeBase* prev;
    };
    struct Node : NodeBase
    {
        T value;
    };
    using Allocator = xf_tLinearAllocator<Node>;

public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        explicit const_iterator(const NodeBase* node) : m_node(node) {}
        const T& operator*() const { return static_cast<const Node*>(m_node)->value; }
        const T* operator->() const { return &static_cast<const Node*>(m_node)->value; }
        const_iterator& operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const const_iterator& o) const { return m_node != o.m_node; }

    private:
        const NodeBase* m_node;
    };

    list() { m_sentinel.next = m_sentinel.prev = &m_sentinel; }
    ~list() { clear(); }
    list(const list&) = delete;
    list& operator=(const list&) = delete;
    list(list&& other) noexcept : list() { swap(other); }
    list& operator=(list&& other) noexcept
    {
        clear();
        swap(other);
        return *this;
    }

    // The pool every list of T draws its nodes from.
    static xf_LinearPool& nodePool() { return Allocator::m_MemMgr(); }

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    const_iterator begin() const { return const_iterator(m_sentinel.next); }
    const_iterator end() const { return const_iterator(&m_sentinel); }

    void push_back(const T& value)
    {
        Node* node = Allocator().allocate(1);
        new (&node->value) T(value);
        node->next = &m_sentinel;
        node->prev = m_sentinel.prev;
        m_sentinel.prev->next = node;
        m_sentinel.prev = node;
        ++m_size;
    }

    void clear() noexcept
    {
        if (m_size == 0)
            return;
        for (NodeBase* n = m_sentinel.next; n != &m_sentinel; n = n->next)
            static_cast<Node*>(n)->value.~T();
        Node* first = static_cast<Node*>(m_sentinel.next);
        Node* last = static_cast<Node*>(m_sentinel.prev);
        Allocator::deallocateChain(first, last);
        m_sentinel.next = m_sentinel.prev = &m_sentinel;
        m_size = 0;
    }

    void swap(list& other) noexcept
    {
        std::swap(m_sentinel, other.m_sentinel);
        std::swap(m_size, other.m_size);
        fixEnds();
        other.fixEnds();
    }

private:
    // After the sentinels were exchanged, the end nodes still point at the other sentinel.
    void fixEnds()
    {
        if (m_size == 0) {
            m_sentinel.next = m_sentinel.prev = &m_sentinel;
            return;
        }
        m_sentinel.next->prev = &m_sentinel;
        m_sentinel.prev->next = &m_sentinel;
    }

    NodeBase m_sentinel;
    std::size_t m_size = 0;
};

} // namespace Nurvo::fast_alloc
