#pragma once

#include "base/RefCounted.h"

#include <cstdint>

namespace Nurvo::DataStorage {

// The colour table of an Indexed image: an entry count, a flag byte (its meaning belongs to the
// holders; the table only compares it) and 256 colours as 0xAARRGGBB, the form of a QImage
// colour table. Shared by planes and pyramids through SharedPtr and changed only by a holder
// that made it exclusive. The count never exceeds the 256 entries the table has, so every
// comparison and lookup stays inside it.
class DataPalette : public RefCounted<MultiThreadedLocks>
{
public:
    static constexpr int MaxEntries = 256;

    // No entries, flag 0, every colour 0.
    DataPalette();
    // The first min(count, 256) colours of `colors` (null: none); the rest are 0.
    DataPalette(const std::uint32_t* colors, std::uint64_t count, std::uint8_t flag = 0);
    DataPalette(const DataPalette& other);
    DataPalette& operator=(const DataPalette& other);
    ~DataPalette() override;

    std::uint64_t count() const { return count_; }
    // Counts above 256 are taken as 256.
    void setCount(std::uint64_t count);
    std::uint8_t flag() const { return flag_; }
    void setFlag(std::uint8_t flag) { flag_ = flag; }

    // Any 8-bit index is valid: entries at or beyond the count hold whatever was stored there.
    std::uint32_t color(std::uint8_t index) const { return colors_[index]; }
    void setColor(std::uint8_t index, std::uint32_t color) { colors_[index] = color; }
    // All 256 entries.
    const std::uint32_t* colors() const { return colors_; }

    // Equal counts and flags, and the first count entries equal; entries beyond the count do
    // not matter.
    bool operator==(const DataPalette& other) const;
    bool operator!=(const DataPalette& other) const { return !(*this == other); }

private:
    std::uint64_t count_ = 0;
    std::uint8_t flag_ = 0;
    std::uint32_t colors_[MaxEntries] = {};
};

} // namespace Nurvo::DataStorage
