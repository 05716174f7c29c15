#pragma once

#include <QByteArray>
#include <QMap>
#include <QVariant>

#include <memory>
#include <vector>

namespace Nurvo::Document::FileFormat {

// The attribute holding how a file stored a node's values where a writer would otherwise
// approximate them: the numerator and denominator of each rational, in pairs. It travels into
// the metadata with the value (MetaDataSection::GetStoredForm) and back.
inline constexpr char kStoredFormAttribute[] = "StoredForm";

// One named value or list of values of the metadata node tree, with free-form annotations
// (a tag's type, id, description). Names compare byte for byte.
struct DataNode
{
    DataNode() = default;
    DataNode(const QByteArray& name_, const QVariant& value) : name(name_), values{value} {}

    QMap<QByteArray, QVariant> attributes;
    QByteArray name;
    std::vector<QVariant> values;
};

// The shared handle of a DataNode; copies share the node. It always holds a node: a default
// handle is a fresh empty node that belongs to no tree, which is what look-ups that find
// nothing return, so writing into it changes no tree.
class PDataNode
{
public:
    PDataNode() : node_(std::make_shared<DataNode>()) {}
    PDataNode(const QByteArray& name, const QVariant& value) : node_(std::make_shared<DataNode>(name, value)) {}

    DataNode* operator->() const { return node_.get(); }
    DataNode& operator*() const { return *node_; }
    DataNode* get() const { return node_.get(); }
    bool operator==(const PDataNode& other) const { return node_ == other.node_; }
    bool operator!=(const PDataNode& other) const { return node_ != other.node_; }

    // No attributes and no values.
    bool IsEmpty() const { return node_->attributes.isEmpty() && node_->values.empty(); }

    void SetAttribute(const QByteArray& key, const QVariant& value) const { node_->attributes.insert(key, value); }
    // Invalid when absent.
    QVariant GetAttribute(const QByteArray& key) const { return node_->attributes.value(key); }
    // Replaces all values by v.
    void SetValue(const QVariant& v);
    void AddValue(const QVariant& v) { node_->values.push_back(v); }
    // Invalid outside 0 .. count - 1.
    QVariant GetValue(int i) const;
    // Value 0 as bytes, its byte at pos; 0 outside the array.
    unsigned char GetUCharValue(int pos) const;
    signed char GetCharValue(int pos) const;

private:
    std::shared_ptr<DataNode> node_;
};

} // namespace Nurvo::Document::FileFormat
