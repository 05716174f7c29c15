#pragma once

// Helpers of the tests of the work space shown in a window: layers that cover what they claim,
// and the history as names.

#include "document/workspace/UndoRedoTree.h"
#include "document/workspace/WorkSpace.h"

#include "document/SceneGraphTestSupport.h"

#include <QString>

#include <vector>

namespace Nurvo::Test {

// A raster layer covering `rect` of the document with patterned colours and alpha 255 all over.
inline shared_ptr<Layer> opaqueLayer(unsigned id, const RectT<int>& rect, float opacity = 1.0f)
{
    shared_ptr<RasterLayer> layer = rasterLayer(id, rect.origin(), rect.size(), DataStorage::TypeU8, opacity);
    SharedPtr<PixelPlane> plane = patternPlane(rgba(), DataStorage::TypeU8, rect.size(), RectT<int>(rect.size()));
    const unsigned char full = 255;
    plane->channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(rect.size()), &full);
    layer->SetPlane(plane);
    return layer;
}

// The names of the steps of the work space's active history group, oldest first.
inline std::vector<QString> stepNames(const Document::WorkSpace& ws)
{
    std::vector<QString> out;
    for (const Document::UndoRedo::DataHolder& s : ws.History().ActiveGroup()->steps)
        out.push_back(s.name);
    return out;
}

} // namespace Nurvo::Test
