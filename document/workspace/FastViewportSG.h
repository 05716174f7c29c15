#pragma once

#include "document/scenegraph/ImageViewportSG.h"

namespace Nurvo::GPU {
class FastViewport;
}

namespace Nurvo::Document {

// The scene graph's view of a GPU viewport: its zoom and the part of the image it shows.
// Keeps gpu/ free of document types; the work space owns one per bound viewport.
class FastViewportSG : public ImageViewportSG
{
public:
    explicit FastViewportSG(const GPU::FastViewport* viewport) : m_viewport(viewport) {}

    double ImageZoom() const override;
    Nurvo::Detail::RectT<int> ImageViewRect() const override;
    const GPU::FastViewport* Viewport() const { return m_viewport; }

private:
    const GPU::FastViewport* m_viewport;
};

} // namespace Nurvo::Document
