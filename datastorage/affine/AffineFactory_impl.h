/*
 * Turns the affine transform and box reducer templates into compiled code for a chosen sample
 * type, in a channel form and a plane form for each of nearest, bilinear and bicubic. The template
 * bodies come in through the included _impl headers, so a source file that expands the macro
 * compiles all of them. The frame code they share needs a SampleTraits specialisation for the
 * type, with its accumulator, channel type and full value, so a new sample type needs that before
 * its own expansion.
 */
#pragma once

// Explicit instances of the affine transform family for one sample type; each
// AffineFactory_<type>.cpp expands NURVO_AFFINE_FACTORY once.

#include "datastorage/affine/BicubicTransform_impl.h"
#include "datastorage/affine/BilinearTransform_impl.h"
#include "datastorage/affine/BoxReducer_impl.h"
#include "datastorage/affine/NearestTransform_impl.h"
#include "datastorage/plane/PixelPlane.h"

// Expand it inside namespace Nurvo::DataStorage, because the names are unqualified and an explicit
// instantiation must stand in a namespace that encloses its template. Each signature has to match
// its template's declaration exactly, so a changed parameter there must be changed here too. The
// channel forms take one fill value, the plane forms a pointer: planeFrame reads one value per
// colour channel from it, or uses the full value when it is null. The last line carries its own
// semicolon, so the expansion needs none.
#define NURVO_AFFINE_FACTORY(T)                                                                                    \
    template bool nearestTransform<T>(const DataChannel&, DataChannel&, const RectT<int>&,                         \
                                      const tAffineTransform<double>&, ProgressData*, T);                          \
    template bool bilinearTransform<T>(const DataChannel&, DataChannel&, const RectT<int>&,                        \
                                       const tAffineTransform<double>&, ProgressData*, T);                         \
    template bool bicubicTransform<T>(const DataChannel&, DataChannel&, const RectT<int>&,                         \
                                      const tAffineTransform<double>&, ProgressData*, T, bool);                    \
    template bool nearestTransform<T, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, const RectT<int>&,   \
                                                              const tAffineTransform<double>&, ProgressData*,      \
                                                              const T*);                                           \
    template bool bilinearTransform<T, PixelPlane, PixelPlane, void>(const PixelPlane&, PixelPlane&,               \
                                                                     const RectT<int>&,                            \
                                                                     const tAffineTransform<double>&,              \
                                                                     ProgressData*, const T*);                     \
    template bool bicubicTransform<T, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, const RectT<int>&,   \
                                                              const tAffineTransform<double>&, ProgressData*,      \
                                                              const T*);                                           \
    template void ns_bilinearTransform::doBoxed<T, AffineDetail::SampleTraits<T>::Acc>(                            \
        int, int, int, int, T*, std::vector<AffineDetail::SampleTraits<T>::Acc>&);                                 \
    template void ns_bilinearTransform::doBoxed<T>(int, int, int, int, T*, std::vector<float>&, const T*,          \
                                                   std::vector<float>&);                                           \
    template void ns_bicubicTransform::doBoxed<T, AffineDetail::SampleTraits<T>::Acc>(                             \
        int, int, int, int, T*, std::vector<AffineDetail::SampleTraits<T>::Acc>&, int);                            \
    template void ns_bicubicTransform::doBoxed<T>(int, int, int, int, T*, std::vector<float>&, const T*,           \
                                                  std::vector<float>&, int);
