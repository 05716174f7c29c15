#pragma once

#include "fileformat/ContainerNode.h"

namespace Nurvo::Document::FileFormat::Srw {

// The container `name` under `parent`, added when it is missing.
inline PContainerNode subContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

} // namespace Nurvo::Document::FileFormat::Srw
