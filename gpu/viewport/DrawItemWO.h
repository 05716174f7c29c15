#pragma once

#include "gpu/viewport/DrawEffect.h"
#include "gpu/viewport/DrawItemGPU.h"

class QObject;

namespace Nurvo::DataStorage {
class ChannelSet;
}

namespace Nurvo::GPU {

// An image source as the viewport shows it: a connected object (for the viewport's own items the
// DataPyramid) with where and how it is drawn. The viewport creates, owns and deletes these
// items and finds them by their object; the setters do not repaint, the viewport does after them.
class DrawItemWO : public DrawItemGPU
{
public:
    virtual const QObject* Object() const = 0;
    // Where the source's origin lies, in base-image pixels.
    virtual PointT<double> BaseOffset() const = 0;
    virtual void SetBaseOffset(const PointT<double>& offset) = 0;
    virtual DataView::DrawEffect DrawEffect() const = 0;
    virtual void SetDrawEffect(DataView::DrawEffect effect) = 0;
    // 0 to 1.
    virtual float Opacity() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual DataStorage::ChannelSet ChannelsFilter() const = 0;
    virtual void SetChannelsFilter(const DataStorage::ChannelSet& channels) = 0;
    // True when the textures are uploaded without colour conversion, so a new monitor profile
    // leaves them as they are.
    virtual bool DirectCopy() const = 0;
    // `transaction` is the number the pyramid's change signals carry; it reaches the texture grid.
    virtual void MarkFullDirty(int transaction) = 0;
    virtual void MarkPartialDirty(int transaction) = 0;
};

} // namespace Nurvo::GPU
