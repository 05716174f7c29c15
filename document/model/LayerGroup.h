#pragma once

#include "document/model/DocumentEnums.h"
#include "document/model/Layer.h"

#include <vector>

namespace Nurvo::Document {

// A layer holding an ordered list of child layers, topmost first. The root of every snapshot is
// a group. A copy shares its children until a writer makes one of them exclusive.
class LayerGroup : public Layer
{
    Q_OBJECT

public:
    LayerGroup();
    LayerGroup(const LayerGroup& other);
    ~LayerGroup() override;

    Scriptable* Clone() const override;
    int LayerType() const override { return LayerTypeGroup; }
    KindFlagSet KindFlags() const override { return {}; }
    // Its own visible flag and blend channels, and at least one visible child.
    bool IsVisible() const override;
    // A group has no pixels of its own: empty, clean bounds.
    void DoOpacityBounds(const Detail::RectT<int>* changed) const override;
    // Depth-first, pre-order over the whole subtree.
    const shared_ptr<Layer>& GetChild(unsigned id) const override;
    // The same search; every group on the way to the layer is made exclusive, the layer itself
    // is left to the caller.
    shared_ptr<Layer>& rwGetChild(unsigned id) override;
    void Accept(LayerVisitor* visitor) const override;

    const std::vector<shared_ptr<Layer>>& Children() const { return m_children; }
    // Before (above) the direct child `referenceId`, after it with InsertAfterReference; at the
    // front when no direct child has that id.
    void AddChild(const shared_ptr<Layer>& layer, unsigned referenceId, eInsertMode mode);

private:
    std::vector<shared_ptr<Layer>> m_children;
};

} // namespace Nurvo::Document
