#pragma once

#include "fileformat/meta/ContainerNode.h"
#include "fileformat/psd/PSDLayerStruct.h"

#include <QHash>

#include <vector>

namespace Nurvo::Document::FileFormat {

// Descriptor items as the descriptor writer takes them: every node carries its item type.
inline PDataNode PsdItem(const QByteArray& key, const QVariant& value, quint32 type)
{
    PDataNode node(key, value);
    node.SetAttribute("Type", type);
    return node;
}

inline PContainerNode PsdEnumItem(const QByteArray& key, const QByteArray& type, const QByteArray& value)
{
    PContainerNode node(key);
    node.SetAttribute("Type", PsdKey("enum"));
    node.AddNode(PDataNode(type, value));
    return node;
}

inline PContainerNode PsdUnitItem(const QByteArray& key, const QByteArray& unit, double value)
{
    PContainerNode node(key);
    node.SetAttribute("Type", PsdKey("UntF"));
    node.AddNode(PDataNode(unit, value));
    return node;
}

// An "Objc" item holding `object`, whose name is its class id.
inline PContainerNode PsdObjectItem(const QByteArray& key, const PContainerNode& object)
{
    PContainerNode node(key);
    node.SetAttribute("Type", PsdKey("Objc"));
    node.AddNode(object);
    return node;
}

// Gathers the children of one container read from a file with the tree's rule that a repeated
// name replaces the earlier node and moves to the end, in linear time: AddNode searches the
// list, which a hostile file with many keys would turn quadratic.
class PsdNodeCollector
{
public:
    explicit PsdNodeCollector(PContainerNode target) : target_(std::move(target)) {}

    void Add(const PDataNode& node) { add(data_, dataAt_, node); }
    void Add(const PContainerNode& node) { add(subs_, subAt_, node); }
    // Moves every node of `from` in (its data nodes, then its containers).
    void AddAll(const PContainerNode& from)
    {
        for (const PDataNode& d : from->dataNodes)
            Add(d);
        for (const PContainerNode& c : from->containers)
            Add(c);
    }

    // Hands the survivors to the target in order; through AddNode when it already held nodes.
    void Finish()
    {
        finish(data_);
        finish(subs_);
    }

private:
    template <class Handle>
    struct Slot
    {
        Handle node;
        bool alive;
    };

    template <class Handle>
    static void add(std::vector<Slot<Handle>>& list, QHash<QByteArray, std::size_t>& at, const Handle& node)
    {
        const auto found = at.find(node->name);
        if (found != at.end())
            list[found.value()].alive = false;
        at.insert(node->name, list.size());
        list.push_back({node, true});
    }

    template <class Handle>
    void finish(std::vector<Slot<Handle>>& list)
    {
        for (const Slot<Handle>& s : list) {
            if (!s.alive)
                continue;
            if (filled_)
                target_.AddNode(s.node);
            else
                ownList(s.node).push_back(s.node);
        }
        list.clear();
    }
    std::vector<PDataNode>& ownList(const PDataNode&) { return target_->dataNodes; }
    std::vector<PContainerNode>& ownList(const PContainerNode&) { return target_->containers; }

    PContainerNode target_;
    bool filled_ = !target_->dataNodes.empty() || !target_->containers.empty();
    std::vector<Slot<PDataNode>> data_;
    std::vector<Slot<PContainerNode>> subs_;
    QHash<QByteArray, std::size_t> dataAt_;
    QHash<QByteArray, std::size_t> subAt_;
};

} // namespace Nurvo::Document::FileFormat
