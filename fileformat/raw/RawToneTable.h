#pragma once

#include <cstddef>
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
    // Inline: the development calls it once per sample.
    float Interpolate(float x) const
    {
        const float y = float(count) * x;
        // Truncation toward zero lands in 0 ... count exactly when -1 < y < count + 1; testing
        // the float first keeps NaN and huge values away from the integer conversion.
        if (!(y > -1.0f && y < float(count) + 1.0f))
            throwOutOfRange();
        const int i = int(y);
        const float f = y - float(i);
        return (1.0f - f) * table[size_t(i)] + f * table[size_t(i) + 1];
    }
    uint32_t Count() const { return count; }
    const float* Table() const { return table.data(); }

private:
    [[noreturn]] static void throwOutOfRange();

    std::vector<float> table;
    uint32_t count;
};

} // namespace Nurvo::DataStorage
