/*
 * Samples a function into the table that the header's inline Interpolate reads, and keeps its
 * throw out of line.
 */
#include "fileformat/raw/RawToneTable.h"

#include "fileformat/raw/RawToneFunction.h"

#include <stdexcept>

namespace Nurvo::DataStorage {

// Widening to size_t first keeps n + 2 from wrapping.
raw_1d_table::raw_1d_table(uint32_t n) : table(size_t(n) + 2, 0.0f), count(n) {}

void raw_1d_table::Initialize(const raw_1d_function& f)
{
    const double step = 1.0 / double(count);
    for (uint32_t i = 0; i <= count; ++i)
        table[i] = float(f.Evaluate(double(i) * step));
    table[size_t(count) + 1] = table[count];
}

void raw_1d_table::throwOutOfRange()
{
    throw std::runtime_error("raw_1d_table::Interpolate parameter out of range");
}

} // namespace Nurvo::DataStorage
