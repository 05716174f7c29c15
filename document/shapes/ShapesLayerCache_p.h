#pragma once

#include "base/RefCounted.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/raster/GradientData.h"
#include "datastorage/raster/GradientOverlay.h"
#include "document/model/Scriptable.h"

namespace Nurvo::Document::Private {

// Scratch shared by every shapes layer drawn with one buffer manager: the gradient planes
// (0 aligned with the layer, 1 with the document) with what they were drawn from, and the plane
// of the stroke colour whose Alpha takes the stroke coverage over a gradient fill.
struct sShapesLayerCache : public RefCounted<MultiThreadedLocks>
{
    DataStorage::GradientData cachedGradient[2];
    DataStorage::GradientOverlayPolar cachedOverlay[2];
    DataStorage::PixelPlane gradientPlane[2];
    DataStorage::PixelPlane penPlane;
    DataStorage::ColorExchange penPlaneColor;
};

// Equal stops (colours exact), smoothness and placement (offsets within 1e-6): what a gradient
// plane drawn from one can serve for the other, and the gradient part of the fill comparison.
bool SameShapesGradient(const DataStorage::GradientData& ga, const DataStorage::GradientOverlayPolar& oa,
                        const DataStorage::GradientData& gb, const DataStorage::GradientOverlayPolar& ob);

// "ShapesLayerCache", made on first use.
sShapesLayerCache* _GetShapesLayerCache_(Scriptable::tBufferMgr<DataStorage::PixelPlane>& buffers);

} // namespace Nurvo::Document::Private
