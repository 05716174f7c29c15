/*
 * Copies, clamps and compares a colour table stored inside the object, with count_ sizing the
 * counted copy and the comparison.
 */
#include "datastorage/pixel/DataPalette.h"

#include <algorithm>
#include <cstring>

namespace Nurvo::DataStorage {

DataPalette::DataPalette() = default;

DataPalette::DataPalette(const std::uint32_t* colors, std::uint64_t count, std::uint8_t flag) : flag_(flag)
{
    // Clamped before the copy, which count_ sizes: a count of 300 reads 256 colours.
    setCount(count);
    if (colors)
        std::memcpy(colors_, colors, std::size_t(count_) * sizeof(std::uint32_t));
}

DataPalette::DataPalette(const DataPalette& other)
    : RefCounted(other), count_(other.count_), flag_(other.flag_)
{
    std::memcpy(colors_, other.colors_, sizeof colors_);
}

// Leaves the RefCounted base unassigned. Copying the whole array keeps entries beyond the count
// too, and memmove allows self-assignment.
DataPalette& DataPalette::operator=(const DataPalette& other)
{
    count_ = other.count_;
    flag_ = other.flag_;
    std::memmove(colors_, other.colors_, sizeof colors_);
    return *this;
}

DataPalette::~DataPalette() = default;

void DataPalette::setCount(std::uint64_t count)
{
    count_ = std::min<std::uint64_t>(count, MaxEntries);
}

bool DataPalette::operator==(const DataPalette& other) const
{
    return count_ == other.count_ && flag_ == other.flag_
           && std::memcmp(colors_, other.colors_, std::size_t(count_) * sizeof(std::uint32_t)) == 0;
}

} // namespace Nurvo::DataStorage
