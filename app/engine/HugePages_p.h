#pragma once

// The covering's large scratch buffers live for one covering and are mapped afresh each time:
// they take their storage advised for huge pages before its first touch.

#include "base/HugePages.h"

#include <cstddef>
#include <vector>

namespace Nurvo::EngineDetail {

using Nurvo::adviseHugePages;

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
