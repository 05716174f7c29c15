#pragma once

#include <cstdint>
#include <vector>

namespace Nurvo::DataStorage {

class raw_1d_function;

// A function sampled at count + 1 points of [0, 1] for per-pixel use; the extra last entry
// repeats the sample at 1 so that Interpolate needs no branch there. Not copyable; read-only
// after Initialize.
class raw_1d_table
{
public:
    explicit raw_1d_table(uint32_t count);
    virtual ~raw_1d_table() = default;
    raw_1d_table(const raw_1d_table&) = delete;
    raw_1d_table& operator=(const raw_1d_table&) = delete;

    void Initialize(const raw_1d_function& f);
    // Throws std::runtime_error when count * x truncates outside 0 ... count (NaN included).
    float Interpolate(float x) const;
    uint32_t Count() const { return count; }
    const float* Table() const { return table.data(); }

private:
    std::vector<float> table;
    uint32_t count;
};

} // namespace Nurvo::DataStorage
