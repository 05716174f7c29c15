#pragma once

#include "document/adjust/LayerEffect.h"
#include "document/model/BaseScriptablePtr.h"

#include <functional>

namespace Nurvo::Document {

class Layer;
class WorkSpace;

// The work-space side that every effect panel shares: the transaction "Layer Effect Options", the
// layer made writable once, and the edited effect.
//
// The scene graph's worker reads the effect object its node took at the last validation, so a
// change is never written into an object the worker may hold: every change installs a fresh copy of
// the effect in the layer, and the copy the worker reads stays as it was until the graph lets go of
// it.
class EffectEditSession
{
public:
    explicit EffectEditSession(const LayerEffect::DataPointers& target);
    ~EffectEditSession();

    // Opens the transaction with busy mode 18.
    void begin(WorkSpace* ws);
    // Slots write only while this holds: after finish, or before begin, they do nothing.
    bool active() const;
    WorkSpace* workSpace() const { return m_ws; }
    // The effect as it was at begin, and as it is now (the edited copy once there is one).
    const LayerEffect* starting() const;
    const LayerEffect* current() const;
    // A fresh copy of current() with `write` applied becomes the layer's effect, and only that
    // effect's stage is invalidated. `applyNow` hands pending scene-graph work over at once (the
    // change notification still waits for the commit). Nothing when inactive or the effect is gone.
    void change(const std::function<void(LayerEffect&)>& write, bool applyNow);
    // Commits when ok and the effect differs from the starting one; else rolls back. Either way the
    // session ends.
    void finish(bool ok);

private:
    LayerEffect::DataPointers m_target;
    WorkSpace* m_ws = nullptr;
    Layer* m_layerRW = nullptr;
};

} // namespace Nurvo::Document
