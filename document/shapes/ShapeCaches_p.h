#pragma once

#include "base/RefCounted.h"
#include "document/model/Scriptable.h"

#include <QPainterPath>

#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document {
class Shape_Elements;
class Shapes;
}

// The Qt paths built from vector shapes, kept by name in a buffer manager so that repeated
// renders with that manager reuse them. Stamps say which content they were built from.
namespace Nurvo::Document::Private {

struct sShapeCache : public RefCounted<MultiThreadedLocks>
{
    int changeStamp = 0;
    QPainterPath path;
};

struct sShapesCache : public RefCounted<MultiThreadedLocks>
{
    std::vector<unsigned> stamps;
    QPainterPath path;
};

// "ShapeCache_<address in hex>" and "QPath_<list name>".
sShapeCache* _GetShapeCache_(Scriptable::tBufferMgr<DataStorage::PixelPlane>& buffers, const Shape_Elements* path);
sShapesCache* _GetShapesCache_(Scriptable::tBufferMgr<DataStorage::PixelPlane>& buffers, const Shapes* shapes);

} // namespace Nurvo::Document::Private
