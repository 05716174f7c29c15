/*
 * Puts nodes for the visited layers into whichever list is being filled, with the open group's id
 * as parent, or 0 outside a group. Entering and leaving a group swaps lists through the group's
 * node, so the two calls must come in pairs. The caller's list is whole again only once the
 * outermost group has been left.
 */
#include "document/scenegraph/BuildSceneGraph.h"

#include "document/adjust/AdjustLayer.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/artistic/ArtisticLayer.h"
#include "document/shapes/ShapesLayer.h"
#include "document/shapes/TextLayer.h"
#include "document/scenegraph/AdjustLayerSG.h"
#include "document/scenegraph/GroupLayerSG.h"
#include "document/scenegraph/RasterLayerSG.h"

namespace Nurvo::Document::Detail {

namespace {

// Layers are counted objects: a node may hold the one it was built from.
shared_ptr<Layer> holderOf(const Layer* layer)
{
    return shared_ptr<Layer>(const_cast<Layer*>(layer));
}

} // namespace

BuildSceneGraph::BuildSceneGraph(std::vector<SmartPtr<cBaseNodeSG>>* output) : LayerVisitor(true, false), m_output(output)
{
}

BuildSceneGraph::~BuildSceneGraph() = default;

void BuildSceneGraph::append(cBaseNodeSG* node, const Layer* layer)
{
    SmartPtr<cBaseNodeSG> held(node);
    node->initLayer = holderOf(layer);
    node->currentLayer = node->initLayer;
    m_output->push_back(held);
}

void BuildSceneGraph::EnterLayerGroup(const LayerGroup* group)
{
    // A group with id 0 gets no node: its children land in the list already being filled.
    if (!group || group->Id() == 0)
        return;
    m_stack.push_back(m_group);
    SmartPtr<cGroupLayerSG> node(new cGroupLayerSG(group->Id(), m_group ? m_group->layerId : 0));
    append(node.get(), group);
    m_group = node;
    // The node's empty list changes places with the output. With [A] collected, entering G leaves
    // [A, G] in G's children and an empty output; after B is visited, the exit swap restores [A,
    // G] and leaves [B] in G.
    m_output->swap(node->children);
}

void BuildSceneGraph::ExitLayerGroup(const LayerGroup* group)
{
    if (!group || group->Id() == 0 || !m_group || m_group->layerId != group->Id())
        return;
    SmartPtr<cGroupLayerSG> node = m_group;
    m_output->swap(node->children);
    // Entering pushed the former m_group, null at the outermost level, so the stack has an entry
    // whenever m_group is set.
    m_group = m_stack.back();
    m_stack.pop_back();
    if (node->children.empty() && !group->Mask() && !m_output->empty() && m_output->back().get() == node.get())
        m_output->pop_back();
}

void BuildSceneGraph::VisitAdjustLayer(const AdjustLayer* layer)
{
    if (layer)
        append(new cAdjustLayerSG(layer->Id(), m_group ? m_group->layerId : 0), layer);
}

void BuildSceneGraph::VisitRasterLayer(const RasterLayer* layer)
{
    if (layer)
        append(new cRasterLayerSG(layer->Id(), m_group ? m_group->layerId : 0), layer);
}

// Text, shapes and artistic layers compose from the planes they rendered themselves, like raster layers.
void BuildSceneGraph::VisitShapesLayer(const ShapesLayer* layer)
{
    if (layer)
        append(new cShapesLayerSG(layer->Id(), m_group ? m_group->layerId : 0), layer);
}

void BuildSceneGraph::VisitTextLayer(const TextLayer* layer)
{
    if (layer)
        append(new cTextLayerSG(layer->Id(), m_group ? m_group->layerId : 0), layer);
}

void BuildSceneGraph::VisitArtisticLayer(const ArtisticLayer* layer)
{
    if (layer)
        append(new cArtisticLayerSG(layer->Id(), m_group ? m_group->layerId : 0), layer);
}

} // namespace Nurvo::Document::Detail
