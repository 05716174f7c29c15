#pragma once

#include "DataNode.h"

#include <QByteArray>
#include <QMap>
#include <QVariant>

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {

class PContainerNode;

// One named group of the metadata node tree: the light tree through which tag directories and
// file metadata travel between file structures and the document's metadata sections. Children
// keep their insertion order; names compare byte for byte. A tree belongs to one thread.
struct ContainerNode
{
    ContainerNode() = default;
    explicit ContainerNode(const QByteArray& name_) : name(name_) {}

    QMap<QByteArray, QVariant> attributes;
    QByteArray name;
    std::vector<PDataNode> dataNodes;
    std::vector<PContainerNode> containers;
};

// The shared handle of a ContainerNode; like PDataNode it always holds a node, and look-ups
// that find nothing return a fresh empty one attached nowhere. The usual way to reach a child
// that may be missing: look it up; when it is empty, name it and AddNode it; then fill it.
class PContainerNode
{
public:
    PContainerNode() : node_(std::make_shared<ContainerNode>()) {}
    explicit PContainerNode(const QByteArray& name) : node_(std::make_shared<ContainerNode>(name)) {}

    ContainerNode* operator->() const { return node_.get(); }
    ContainerNode& operator*() const { return *node_; }
    ContainerNode* get() const { return node_.get(); }
    bool operator==(const PContainerNode& other) const { return node_ == other.node_; }
    bool operator!=(const PContainerNode& other) const { return node_ != other.node_; }

    // No attributes, no data nodes and no containers.
    bool IsEmpty() const;

    void SetAttribute(const QByteArray& key, const QVariant& value) const { node_->attributes.insert(key, value); }
    QVariant GetAttribute(const QByteArray& key) const { return node_->attributes.value(key); }

    // Removes the first child of the same name, if any, then appends `node` (shared).
    void AddNode(const PContainerNode& node) const;
    void AddNode(const PDataNode& node) const;

    PContainerNode GetSubContainer(const QByteArray& name) const;
    PContainerNode GetSubContainer(int i) const;
    // A "/"-separated path of container names; leading "/" are ignored, so "/TMP/MakerNote"
    // and "TMP/MakerNote" find the same node. A missing step gives a fresh node.
    PContainerNode FindContainer(const QByteArray& path) const;
    PDataNode GetDataNode(const QByteArray& name) const;
    // The first data node whose attribute `key` equals v.
    PDataNode GetDataNode(const QByteArray& key, const QVariant& v) const;
    PDataNode GetDataNode(int i) const;

private:
    std::shared_ptr<ContainerNode> node_;
};

} // namespace Nurvo::Document::FileFormat
