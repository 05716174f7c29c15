#pragma once

#include "document/model/LayerVisitor.h"

#include <vector>

namespace Nurvo::Document {

// Collects every non-zero id of a tree, groups included (groups first, forward).
class FnMakeLayerId : public LayerVisitor
{
public:
    FnMakeLayerId() : LayerVisitor(true, true) {}
    void VisitAnyLayer(const Layer* layer) override;

    std::vector<unsigned int> ids;
};

// The smallest id of at least 1 that `ids` does not hold (sorted in place).
unsigned int SmallestFreeId(std::vector<unsigned int>& ids);

namespace Helpers {

// Finds a layer and collects the groups above it, nearest first. Groups are visited after their
// children, so once the layer is found every group still being left is one of its ancestors.
class GetParentsToLayerVisitor : public LayerVisitor
{
public:
    explicit GetParentsToLayerVisitor(unsigned int id) : LayerVisitor(false, true), m_id(id) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void VisitAnyLayer(const Layer* layer) override;

    std::vector<const LayerGroup*> parents;

private:
    unsigned int m_id;
};

} // namespace Helpers
} // namespace Nurvo::Document
