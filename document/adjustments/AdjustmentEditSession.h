#pragma once

#include "document/model/BaseScriptablePtr.h"

#include <functional>

namespace Nurvo::DataStorage {
class PixelPlane;
class PyramidLevel;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {

class AdjustLayer;
class Adjustment;
class WorkSpace;

// The work-space side that every adjustment panel shares: the transaction "Adjustment Property",
// the layer made writable once, and the edited adjustment.
//
// The scene graph's worker reads the adjustment object its node took at the last validation, so a
// change is never written into an object the worker may hold: every change installs a fresh
// exclusive copy in the layer, and the copy the worker reads stays as it was until the graph lets
// go of it.
class AdjustmentEditSession
{
public:
    explicit AdjustmentEditSession(const AdjustLayer* layer);
    ~AdjustmentEditSession();

    // Opens the transaction with busy mode 18 and keeps the layer's adjustment as it is now.
    void begin(WorkSpace* ws);
    bool active() const { return m_ws != nullptr; }
    WorkSpace* workSpace() const { return m_ws; }
    const AdjustLayer* layer() const { return m_layer; }
    // The edited adjustment, else the layer's; null before begin without a layer adjustment.
    const Adjustment* current() const;
    bool edited() const { return m_edited.get() != nullptr; }
    // A fresh copy of current() with write applied becomes the layer's adjustment; the layer's
    // colour channels are invalidated. Nothing when the layer is gone from the document.
    void change(const std::function<void(Adjustment&)>& write);
    // The image a panel's histogram and eyedropper read: the plane of the raster layer right below
    // the layer, else the composite's level for at most 2048 pixels; neither before begin or
    // without an image.
    struct Source
    {
        const DataStorage::PixelPlane* plane = nullptr;
        const DataStorage::PyramidLevel* level = nullptr;
    };
    Source statisticsSource() const;
    // Commits when ok and the edited adjustment differs from the one at begin; else rolls back.
    // Either way the session ends.
    void finish(bool ok);

private:
    const AdjustLayer* m_layer;
    WorkSpace* m_ws = nullptr;
    shared_ptr<Adjustment> m_before;
    AdjustLayer* m_layerRW = nullptr;
    shared_ptr<Adjustment> m_edited;
};

} // namespace Nurvo::Document
