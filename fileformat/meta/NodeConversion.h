#pragma once

#include "document/model/BaseScriptablePtr.h"
#include "ContainerNode.h"

namespace Nurvo::Document {
class MetaData;
class MetaDataSection;
}

// The two conversions between the metadata node tree and the document's metadata sections:
// containers become sections, data nodes named values (several values a QVariantList).
// Attributes stay in the tree, but for a value's stored form (kStoredFormAttribute), which
// goes with the value. The round trip keeps names, order and values, except that a one-element
// list comes back as a plain value.
namespace Nurvo::Document::FileFormat {

// Makes meta exclusive (creating it when empty) and writes root's children into its root
// section; root's own name plays no part.
void NodeContainerToMetaData(shared_ptr<MetaData>& meta, PContainerNode root);
void NodeContainerToMetaDataSection(MetaDataSection& section, PContainerNode node);
// Appends the section's subsections and values to node; nothing for a null section.
void MetaDataSectionToNodeContainer(PContainerNode node, const shared_ptr<MetaDataSection>& section);

} // namespace Nurvo::Document::FileFormat
