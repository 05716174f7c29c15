/*
 * Holds child layers and passes searches, visibility tests and visitors down the tree by
 * recursion. Children are shared holders, so reading goes straight through them, while rwGetChild
 * makes the groups on its path exclusive first. Null children are tolerated throughout.
 */
#include "document/model/LayerGroup.h"

#include "document/model/LayerVisitor.h"

namespace Nurvo::Document {

using Detail::RectT;

LayerGroup::LayerGroup()
{
    setObjectName(QStringLiteral("LayerGroup"));
}

LayerGroup::LayerGroup(const LayerGroup& other) : Layer(other), m_children(other.m_children) {}

LayerGroup::~LayerGroup() = default;

Scriptable* LayerGroup::Clone() const
{
    return new LayerGroup(*this);
}

bool LayerGroup::IsVisible() const
{
    if (!Layer::IsVisible())
        return false;
    // The test recurses, so a group whose only children are hidden or empty groups is itself
    // invisible.
    for (const shared_ptr<Layer>& child : m_children)
        if (child && child->IsVisible())
            return true;
    return false;
}

void LayerGroup::DoOpacityBounds(const RectT<int>*) const
{
    // Storing the rectangle as clean stops OpacityBounds from asking again until something marks
    // the bounds stale.
    SetOpacityBounds(RectT<int>(0, 0, 0, 0), true);
}

const shared_ptr<Layer>& LayerGroup::GetChild(unsigned id) const
{
    for (const shared_ptr<Layer>& child : m_children) {
        if (!child)
            continue;
        if (child->Id() == id)
            return child;
        // The group never compares its own id, only those below it. If ids repeat, the first match
        // in pre-order wins.
        const shared_ptr<Layer>& found = child->GetChild(id);
        if (found)
            return found;
    }
    return nullHolder<Layer>();
}

shared_ptr<Layer>& LayerGroup::rwGetChild(unsigned id)
{
    for (shared_ptr<Layer>& child : m_children) {
        if (!child)
            continue;
        if (child->Id() == id)
            return child;
        // The read-only search comes first so that branches without the id are not made exclusive.
        // For layer 9 inside group 7 inside group 5, groups 5 and 7 are made exclusive and the
        // holder within 7 is returned.
        if (child->GetChild(id))
            return child.ExclusiveData()->rwGetChild(id);
    }
    return scratchNullHolder<Layer>();
}

void LayerGroup::Accept(LayerVisitor* visitor) const
{
    if (visitor->stop)
        return;
    visitor->EnterLayerGroup(this);
    const std::size_t count = m_children.size();
    // The direction is read once, after the enter call, so the visitor may still choose it there.
    // Backward over three children visits indexes 2, 1, 0.
    const bool forward = visitor->forward;
    for (std::size_t k = 0; k < count && !visitor->stop; ++k) {
        const shared_ptr<Layer>& child = m_children[forward ? k : count - 1 - k];
        if (child)
            child->Accept(visitor);
    }
    // Once a group was entered it is also left, even if the visitor stopped among the children.
    visitor->ExitLayerGroup(this);
}

void LayerGroup::AddChild(const shared_ptr<Layer>& layer, unsigned referenceId, eInsertMode mode)
{
    std::size_t position = 0;
    if (referenceId != 0)
        for (std::size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i] && m_children[i]->Id() == referenceId) {
                // With children 4, 7, 9 and reference 7, the position is 1, or 2 for
                // InsertAfterReference. An unknown reference or 0 keeps position 0.
                position = mode == InsertAfterReference ? i + 1 : i;
                break;
            }
    m_children.insert(m_children.begin() + std::ptrdiff_t(position), layer);
}

} // namespace Nurvo::Document
