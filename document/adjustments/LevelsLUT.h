#pragma once

#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "document/adjustments/LevelsParam.h"

#include <array>
#include <map>

namespace Nurvo::DataStorage {

// The table of one channel's levels for one sample type; the parameters it was made from are kept
// so that a cache can tell whether it is still current. Shared by every channel that uses the
// composite table alone.
class LevelsLUT_Base : public RefCounted<MultiThreadedLocks>
{
public:
    LevelsLUT_Base() = default;
    explicit LevelsLUT_Base(const LevelsParam& p) : params(p) {}

    LevelsParam params;
};

template <class T>
struct LevelsTableSize
{
    static constexpr int value = 1024;
};
template <>
struct LevelsTableSize<unsigned char>
{
    static constexpr int value = 256;
};

// Entry i stands for the input i/(N - 1). 16-bit and float inputs are interpolated between entries;
// with `inverted` (CMYK) the table works on 1 - ink and stores ink.
template <class T>
class LevelsLUT : public LevelsLUT_Base
{
public:
    static constexpr int N = LevelsTableSize<T>::value;

    LevelsLUT(const LevelsParam& p, bool inv) : LevelsLUT_Base(p), inverted(inv) {}

    // Fills the table from params; an identity leaves it zeroed (such a table is never used).
    void calcLUT();
    // The lookup of one sample, the same the operator does; float below 0 and NaN take entry 0.
    T lookup(T v) const;

    std::array<T, N> table{};
    bool inverted = false;
};

using LevelsTables = std::map<Channel, SmartPtr<LevelsLUT_Base>>;

// Rebuilds tables from params: identity entries share the composite table (or get none), the
// composite curve is folded into every channel's own table.
template <class T>
void Create(LevelsTables& tables, const LevelsMap& params, bool inverted);

// Whether tables were not made from params (within the tolerance).
bool TablesOutdated(const LevelsTables& tables, const LevelsMap& params);

extern template class LevelsLUT<unsigned char>;
extern template class LevelsLUT<unsigned short>;
extern template class LevelsLUT<float>;
extern template void Create<unsigned char>(LevelsTables&, const LevelsMap&, bool);
extern template void Create<unsigned short>(LevelsTables&, const LevelsMap&, bool);
extern template void Create<float>(LevelsTables&, const LevelsMap&, bool);

} // namespace Nurvo::DataStorage
