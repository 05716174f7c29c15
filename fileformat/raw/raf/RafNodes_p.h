#pragma once

#include "fileformat/meta/ContainerNode.h"

namespace Nurvo::Document::FileFormat::Raf {

// The child container of that name, made and attached when missing.
inline PContainerNode childOf(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

} // namespace Nurvo::Document::FileFormat::Raf
