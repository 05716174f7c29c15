#pragma once

#include "base/Geometry.h"

namespace Nurvo::Document {

// What the scene graph reads of the image viewport that shows its composite: the zoom, which
// picks the pyramid level to compose, and the visible part of the image, composed first.
// The viewport itself lives below the document layer; an adapter implements this for it.
class ImageViewportSG
{
public:
    virtual ~ImageViewportSG() = default;
    // Screen pixels per image pixel.
    virtual double ImageZoom() const = 0;
    // The visible part of the image in full-resolution image pixels.
    virtual Nurvo::Detail::RectT<int> ImageViewRect() const = 0;
};

} // namespace Nurvo::Document
