/*
 * Reads and replaces the values of a shared data node; an index out of range yields an invalid
 * variant or a zero byte.
 */
#include "DataNode.h"

namespace Nurvo::Document::FileFormat {

void PDataNode::SetValue(const QVariant& v)
{
    node_->values.clear();
    node_->values.push_back(v);
}

QVariant PDataNode::GetValue(int i) const
{
    if (i < 0 || std::size_t(i) >= node_->values.size())
        return {};
    return node_->values[std::size_t(i)];
}

unsigned char PDataNode::GetUCharValue(int pos) const
{
    // A node without values gives an empty array here, hence 0.
    const QByteArray bytes = GetValue(0).toByteArray();
    return pos >= 0 && pos < bytes.size() ? static_cast<unsigned char>(bytes[pos]) : 0;
}

signed char PDataNode::GetCharValue(int pos) const
{
    return static_cast<signed char>(GetUCharValue(pos));
}

} // namespace Nurvo::Document::FileFormat
