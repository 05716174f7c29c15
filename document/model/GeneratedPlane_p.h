#pragma once

// What the text and shapes layers share when they draw their own planes: the fuzzy tests of
// their transform records, the geometry of a target box, and the plane's clearing and growing.

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "base/tAffineTransform.h"
#include "base/tRegion.h"
#include "document/model/sDocXForm.h"

namespace Nurvo::CMM {
class cProcessing;
}

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::Generated {

// The fuzzy tolerance of the shape and transform code: the single-precision 1e-6.
constexpr double kTolerance = double(1e-6f);

// Angle, scales and shears all neutral within kTolerance.
bool IdentityLike(const sDocXForm& form);
// Finite, not beyond 1e6, and both scales away from zero: a record that can place pixels.
bool UsableTransform(const sDocXForm& form);
// Every edge finite and within `limit` of 0 (a box that can become integer pixels).
bool WithinLimits(const ::Nurvo::Detail::RectT<double>& box, double limit);
// Each edge rounded half away from zero; the caller checked WithinLimits.
::Nurvo::Detail::RectT<int> RoundedBox(const ::Nurvo::Detail::RectT<double>& box);
// The bounding box of the rectangle's four corners under m.
::Nurvo::Detail::RectT<double> MappedBox(const tAffineTransform<double>& m, const ::Nurvo::Detail::RectT<double>& r);
int RoundUp64(int v);
// `out` takes the angle, scales and shears of `source` followed by `form`: added and multiplied
// for a form without scale or shear, else decomposed from `combinedMatrix` (source's matrix, the
// move to form's contents, form's matrix); neutral when that matrix cannot be decomposed.
void CombineParameters(const sDocXForm& form, const sDocXForm& source, const tAffineTransform<double>& combinedMatrix,
                       sDocXForm& out);

bool HasArea(const DataStorage::PixelPlane& plane);
// Alpha 0 over the area (nothing for a plane without area).
void ClearAlpha(DataStorage::PixelPlane& plane, const ::Nurvo::Detail::tRegion<int>& area);
// Nothing to draw: Alpha 0 over the whole plane, which `changed` (may be null) then holds; an
// empty plane is left alone and reports nothing.
void ClearWhole(DataStorage::PixelPlane& plane, ::Nurvo::Detail::tRegion<int>* changed);
// The conversion of Qt ARGB32 pixels (no profile) into the plane's colour and alpha channels in
// its profile, with the cache's default intents and flags; empty when a format copy serves.
SmartPtr<CMM::cProcessing> FromQtPixels(const DataStorage::PixelPlane& plane);
// Replaces the plane by one of `size` with the same channels, sample type and profile, keeping
// the old pixels of the old extent outside `redrawn` and every rectangle of `cleared`.
void ResizeKeeping(DataStorage::PixelPlane& plane, const ::Nurvo::Detail::SizeT<int>& size,
                   const ::Nurvo::Detail::RectT<int>& redrawn, const ::Nurvo::Detail::tRegion<int>& cleared);
// `changed` becomes (or, when not empty, takes in) the drawn and the cleared rectangles; then
// what was drawn leaves `cleared`, and the Alpha of what is left is cleared.
void ReportAndClear(DataStorage::PixelPlane& plane, const ::Nurvo::Detail::tRegion<int>& drawn,
                    ::Nurvo::Detail::tRegion<int>& cleared, ::Nurvo::Detail::tRegion<int>* changed);

} // namespace Nurvo::Document::Generated
