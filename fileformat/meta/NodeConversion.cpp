/*
 * Copies a node tree into metadata sections and back by recursion, subcontainers before values at
 * each level. Writing asks each shared pointer for exclusive data before changing what it holds;
 * reading builds new nodes and attaches them by name.
 */
#include "NodeConversion.h"

#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"

#include <QVariantList>

namespace Nurvo::Document::FileFormat {

void NodeContainerToMetaData(shared_ptr<MetaData>& meta, PContainerNode root)
{
    if (!meta)
        meta = shared_ptr<MetaData>(new MetaData);
    MetaData* exclusive = meta.ExclusiveData();
    // A reference, so that ExclusiveData acts on the pointer the metadata holds and not on a copy
    // of it.
    shared_ptr<MetaDataSection>& rootSection = exclusive->rwGetSection("/");
    if (MetaDataSection* section = rootSection.ExclusiveData())
        NodeContainerToMetaDataSection(*section, root);
}

void NodeContainerToMetaDataSection(MetaDataSection& section, PContainerNode node)
{
    if (node.IsEmpty())
        return;
    for (const PContainerNode& child : node->containers) {
        shared_ptr<MetaDataSection>& sub = section.rwGetSection(child->name.constData());
        if (MetaDataSection* target = sub.ExclusiveData())
            NodeContainerToMetaDataSection(*target, child);
    }
    for (const PDataNode& data : node->dataNodes) {
        QVariant value;
        // No values leave an invalid variant, one is written bare, several become a list.
        if (data->values.size() == 1) {
            value = data->values.front();
        } else if (data->values.size() > 1) {
            value = QVariantList(data->values.begin(), data->values.end());
        }
        section.SetValue(data->name.constData(), value);
        const QVariant stored = data.GetAttribute(kStoredFormAttribute);
        if (stored.isValid())
            section.SetStoredForm(data->name.constData(), stored);
    }
}

// The handle is passed by value but shares its container, so the caller sees the added children.
// AddNode replaces by name: of two subsections with equal names the later one stays.
void MetaDataSectionToNodeContainer(PContainerNode node, const shared_ptr<MetaDataSection>& section)
{
    if (!section)
        return;
    for (const shared_ptr<MetaDataSection>& sub : section->Subsections()) {
        if (!sub)
            continue;
        PContainerNode child(sub->Name());
        MetaDataSectionToNodeContainer(child, sub);
        node.AddNode(child);
    }
    for (const MetaDataSection::Entry& entry : section->Values()) {
        PDataNode data;
        data->name = entry.name;
        // qstrcmp accepts the null type name of an invalid value, which then becomes the node's
        // single value. An empty list gives a node without values.
        if (qstrcmp(entry.value.typeName(), "QVariantList") == 0) {
            for (const QVariant& v : entry.value.toList())
                data.AddValue(v);
        } else {
            data.AddValue(entry.value);
        }
        if (entry.stored.isValid())
            data.SetAttribute(kStoredFormAttribute, entry.stored);
        node.AddNode(data);
    }
}

} // namespace Nurvo::Document::FileFormat
