#pragma once

// The covering's large scratch buffers live for one covering and are mapped afresh each time;
// mapped in 4 KiB pages, their first touch faults every page on its own, which costs more
// than the work that fills them. Advised before that touch, the kernel backs them with 2 MiB
// pages where it has them. The advice changes no byte.

#include <cstddef>
#include <vector>

namespace Nurvo::EngineDetail {

// Asks for huge pages over the whole 2 MiB pages inside [data, data + bytes); does nothing
// for a range too small to hold one or where the system has no such advice.
void adviseHugePages(void* data, std::size_t bytes);

// Room for n elements in v; when v must grow, its contents are dropped and the new storage,
// which nothing has touched yet, is advised.
template <class T>
void reserveAdvised(std::vector<T>& v, std::size_t n)
{
    if (v.capacity() < n) {
        std::vector<T>().swap(v);
        v.reserve(n);
        adviseHugePages(v.data(), n * sizeof(T));
    }
}

// v.assign(n, value) into storage advised before its first touch.
template <class T>
void assignAdvised(std::vector<T>& v, std::size_t n, const T& value)
{
    reserveAdvised(v, n);
    v.assign(n, value);
}

// n copies of value in storage advised before its first touch.
template <class T>
std::vector<T> advisedVector(std::size_t n, const T& value = T())
{
    std::vector<T> v;
    assignAdvised(v, n, value);
    return v;
}

} // namespace Nurvo::EngineDetail
