#pragma once

#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "document/adjustments/CurvesParam.h"

#include <map>
#include <vector>

namespace Nurvo::DataStorage {

// The table of one channel's curve for one sample type, with the curve it was made from so that a
// cache can tell whether it is still current. Shared by every channel that takes the composite
// curve alone.
class CurvesLUT_Base : public RefCounted<MultiThreadedLocks>
{
public:
    CurvesLUT_Base() = default;
    explicit CurvesLUT_Base(const CurvesParam& p) : params(p) {}
    ~CurvesLUT_Base() override;

    // An empty table leaves its channel as it is.
    virtual bool isEmpty() const = 0;

    CurvesParam params;
};

// A spline fills 256 entries for 8-bit samples (entry j at x = j / 255) and 4096 for 16-bit and
// float ones, a freehand curve one entry per sample. Integer entries hold the type's code values,
// float entries the curve's value. An identity curve, or one whose points are unusable from the
// first (fewer than two valid points), leaves the table empty: such a table is never run.
template <class T>
class CurvesLUT : public CurvesLUT_Base
{
public:
    explicit CurvesLUT(const CurvesParam& p);

    void calcLUT();
    bool isEmpty() const override { return table.empty(); }
    // The lookup of one sample, the same the operator does: 8-bit into 256 entries directly, other
    // sizes interpolated (rounded for integers); float below 0 or NaN takes entry 0, at or above 1
    // the last entry.
    T lookup(T v) const;

    std::vector<T> table;

private:
    void CreateSpline(std::size_t count);
};

using CurvesTables = std::map<Channel, SmartPtr<CurvesLUT_Base>>;

// Rebuilds tables from params: identity entries share the composite table (or get none), the
// composite curve is folded into every channel's own table.
template <class T>
void Create(CurvesTables& tables, const CurvesMap& params);

extern template class CurvesLUT<unsigned char>;
extern template class CurvesLUT<unsigned short>;
extern template class CurvesLUT<float>;
extern template void Create<unsigned char>(CurvesTables&, const CurvesMap&);
extern template void Create<unsigned short>(CurvesTables&, const CurvesMap&);
extern template void Create<float>(CurvesTables&, const CurvesMap&);

} // namespace Nurvo::DataStorage
