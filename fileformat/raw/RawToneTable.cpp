#include "fileformat/raw/RawToneTable.h"

#include "fileformat/raw/RawToneFunction.h"

#include <stdexcept>

namespace Nurvo::DataStorage {

raw_1d_table::raw_1d_table(uint32_t n) : table(size_t(n) + 2, 0.0f), count(n) {}

void raw_1d_table::Initialize(const raw_1d_function& f)
{
    const double step = 1.0 / double(count);
    for (uint32_t i = 0; i <= count; ++i)
        table[i] = float(f.Evaluate(double(i) * step));
    table[size_t(count) + 1] = table[count];
}

float raw_1d_table::Interpolate(float x) const
{
    const float y = float(count) * x;
    // Truncation toward zero lands in 0 ... count exactly when -1 < y < count + 1; testing the
    // float first keeps NaN and huge values away from the integer conversion.
    if (!(y > -1.0f && y < float(count) + 1.0f))
        throw std::runtime_error("raw_1d_table::Interpolate parameter out of range");
    const int i = int(y);
    const float f = y - float(i);
    return (1.0f - f) * table[size_t(i)] + f * table[size_t(i) + 1];
}

} // namespace Nurvo::DataStorage
