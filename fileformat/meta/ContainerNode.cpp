/*
 * Edits and searches a tree of shared container handles. Adding a node replaces a child of the
 * same name in the list of its own kind, containers and data nodes being kept apart. Look-ups scan
 * in insertion order and return a handle sharing the node found, so writing through it changes the
 * tree.
 */
#include "ContainerNode.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// The new node goes to the end even when it replaces one: adding b to a, b, c gives a, c, b, so
// the index of c changes.
template <class Handle>
void replaceOrAppend(std::vector<Handle>& list, const Handle& node)
{
    const QByteArray& name = node->name;
    auto same = std::find_if(list.begin(), list.end(), [&](const Handle& h) { return h->name == name; });
    if (same != list.end())
        list.erase(same);
    list.push_back(node);
}

template <class Handle>
Handle byIndex(const std::vector<Handle>& list, int i)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)] : Handle();
}

} // namespace

bool PContainerNode::IsEmpty() const
{
    return node_->attributes.isEmpty() && node_->dataNodes.empty() && node_->containers.empty();
}

void PContainerNode::AddNode(const PContainerNode& node) const
{
    replaceOrAppend(node_->containers, node);
}

void PContainerNode::AddNode(const PDataNode& node) const
{
    replaceOrAppend(node_->dataNodes, node);
}

PContainerNode PContainerNode::GetSubContainer(const QByteArray& name) const
{
    for (const PContainerNode& child : node_->containers)
        if (child->name == name)
            return child;
    return {};
}

PContainerNode PContainerNode::GetSubContainer(int i) const
{
    return byIndex(node_->containers, i);
}

// Takes one step and recurses on the rest: "/TMP/MakerNote" finds TMP, then looks for "MakerNote"
// inside it. Each call skips leading slashes, so "A//B" equals "A/B", while a path ending in a
// slash gives a fresh node.
PContainerNode PContainerNode::FindContainer(const QByteArray& path) const
{
    int start = 0;
    while (start < path.size() && path[start] == '/')
        ++start;
    if (start == path.size())
        return {};
    const int slash = path.indexOf('/', start);
    const PContainerNode first = GetSubContainer(slash < 0 ? path.mid(start) : path.mid(start, slash - start));
    if (slash < 0)
        return first;
    // A fresh first step has no children, so the rest is fresh too.
    return first.FindContainer(path.mid(slash + 1));
}

PDataNode PContainerNode::GetDataNode(const QByteArray& name) const
{
    for (const PDataNode& child : node_->dataNodes)
        if (child->name == name)
            return child;
    return {};
}

PDataNode PContainerNode::GetDataNode(const QByteArray& key, const QVariant& v) const
{
    for (const PDataNode& child : node_->dataNodes) {
        const auto it = child->attributes.constFind(key);
        // A node lacking the key does not match, even when v is invalid.
        if (it != child->attributes.constEnd() && *it == v)
            return child;
    }
    return {};
}

PDataNode PContainerNode::GetDataNode(int i) const
{
    return byIndex(node_->dataNodes, i);
}

} // namespace Nurvo::Document::FileFormat
