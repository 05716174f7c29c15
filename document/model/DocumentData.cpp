/*
 * Keeps one state of a document as reference-counted pieces and changes it by cloning the shared
 * pieces on the way to an edit. A copy starts out sharing the profile, metadata, root group and
 * selections of its source; writers then go through ExclusiveData(), which puts a clone into this
 * state while other holders keep the old object. Look-ups return references to holders, empty ones
 * when nothing matches. New ids are worked out from the present contents, with 0 standing for
 * none, and an item gets its id before it is inserted.
 */
#include "document/model/DocumentData.h"

#include "cmm/profile/cProfile.h"
#include "document/model/DocumentVisitors.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/Selection.h"

#include <QImage>
#include <QtGlobal>

#include <algorithm>

namespace Nurvo::Document {

using DataStorage::ChannelSet;
using Detail::PointT;
using Detail::SizeT;

namespace {

void registerMetaTypes()
{
    // The static makes the registration run once, however many documents are built; Qt needs it to
    // carry the holder through queued signals.
    static const int s_id = qRegisterMetaType<shared_ptr<DocumentData>>();
    Q_UNUSED(s_id);
}

} // namespace

DocumentData::DocumentData()
    : m_channels(ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true)), m_root(new LayerGroup())
{
    registerMetaTypes();
    setObjectName(QStringLiteral("DocumentData"));
}

// Copying the holders only raises reference counts, so the cost does not grow with the layer tree.
// The active layers and the list of selection holders are the copy's own; the objects behind the
// holders stay common until one side makes them exclusive.
DocumentData::DocumentData(const DocumentData& other)
    : Scriptable(other), m_channels(other.m_channels), m_channelType(other.m_channelType),
      m_profile(other.m_profile), m_size(other.m_size), m_metaData(other.m_metaData), m_root(other.m_root),
      m_activeLayers(other.m_activeLayers), m_selections(other.m_selections),
      m_activeSelection(other.m_activeSelection)
{
}

DocumentData::~DocumentData() = default;

Scriptable* DocumentData::Clone() const
{
    return new DocumentData(*this);
}

void DocumentData::SetChannelSet(const ChannelSet& channels)
{
    m_channels = channels.filter(DataStorage::FilterColor | DataStorage::FilterSpecial);
}

void DocumentData::SetChannelType(DataStorage::ChannelType type)
{
    m_channelType = type;
}

void DocumentData::SetProfile(const ProfilePtr& profile)
{
    m_profile = profile;
}

void DocumentData::SetSize(const SizeT<int>& size)
{
    m_size = size;
}

void DocumentData::SetMetaData(const shared_ptr<MetaData>& metaData)
{
    m_metaData = metaData;
}

const shared_ptr<Selection>& DocumentData::GetSelection(unsigned int id, bool nonEmptyOnly) const
{
    if (id == 0)
        return nullHolder<Selection>();
    for (const shared_ptr<Selection>& selection : m_selections) {
        if (!selection || selection->Id() != id)
            continue;
        if (nonEmptyOnly && (!selection->Raster() || selection->OpacityBounds().isEmpty()))
            return nullHolder<Selection>();
        // This refers to an element of m_selections, so inserting into the list can invalidate it;
        // callers that go on to change the list need a copy of the holder.
        return selection;
    }
    return nullHolder<Selection>();
}

unsigned int DocumentData::MakeSelectionId() const
{
    if (m_selections.empty())
        return 1;
    if (m_selections.size() == 1) {
        // Not the smallest free id: files and undo steps rely on this numbering.
        const unsigned int b = m_selections.front() ? m_selections.front()->Id() : 0;
        // Gives 2 for a lone id 1 and 4 for a lone id 5, where SmallestFreeId would give 1 for the
        // latter. The result is never 0 nor the id already in use.
        return b <= 1 ? b + 1 : b - 1;
    }
    std::vector<unsigned int> ids;
    for (const shared_ptr<Selection>& selection : m_selections)
        if (selection)
            ids.push_back(selection->Id());
    return SmallestFreeId(ids);
}

unsigned int DocumentData::AddSelection(shared_ptr<Selection>& selection, unsigned int referenceId, eInsertMode mode)
{
    if (!selection)
        return 0;
    if (selection->Id() == 0) {
        const unsigned int id = MakeSelectionId();
        // May replace the object in the caller's holder with a clone, so that other holders of the
        // selection do not see its id change. The caller's holder then refers to the numbered
        // object that goes into the list.
        selection.ExclusiveData()->SetId(id);
    }
    std::size_t position = 0;
    if (referenceId != 0)
        for (std::size_t i = 0; i < m_selections.size(); ++i)
            if (m_selections[i] && m_selections[i]->Id() == referenceId) {
                // With ids {7, 9} and reference 9, InsertAtReference gives position 1 and the
                // other mode gives 2, the end of the list.
                position = mode == InsertAtReference ? i : i + 1;
                break;
            }
    m_selections.insert(m_selections.begin() + std::ptrdiff_t(position), selection);
    return selection->Id();
}

void DocumentData::SetActiveSelection(unsigned int id)
{
    // 0 is "no selection": a Deselect step records it, so undo and redo come back to it.
    if (id == 0) {
        m_activeSelection = 0;
        return;
    }
    for (const shared_ptr<Selection>& selection : m_selections)
        if (selection && selection->Id() == id) {
            m_activeSelection = id;
            return;
        }
}

const shared_ptr<MetaDataSection>& DocumentData::MetaData_GetSection(const char* path) const
{
    if (!m_metaData)
        return nullHolder<MetaDataSection>();
    return m_metaData->GetSection(path);
}

shared_ptr<MetaDataSection>& DocumentData::MetaData_rwGetSection(const char* path)
{
    if (!m_metaData)
        return scratchNullHolder<MetaDataSection>();
    // A shared metadata object is cloned before the section is looked up, so an edit through the
    // returned holder starts from this snapshot's own metadata.
    return m_metaData.ExclusiveData()->rwGetSection(path);
}

PointT<double> DocumentData::MetaData_GetDPI() const
{
    const PointT<double> fallback(72, 72);
    const shared_ptr<MetaDataSection>& section = MetaData_GetSection("/STD");
    if (!section || !section->IsExistValue("XResolution") || !section->IsExistValue("YResolution") ||
        !section->IsExistValue("ResolutionUnit"))
        return fallback;
    const double x = section->GetValue("XResolution").toDouble();
    const double y = section->GetValue("YResolution").toDouble();
    // Written as a negated comparison so that NaN is refused too; a value that does not convert
    // arrives as 0 and also ends in the fallback.
    if (!(x > 0) || !(y > 0))
        return fallback;
    // Unit 3: per centimetre.
    if (section->GetValue("ResolutionUnit").toInt() == 3)
        return PointT<double>(x * 2.54, y * 2.54);
    // Any unit other than 3 is taken as per inch and passed on unscaled, while 100 per centimetre
    // comes out above as 254.
    return PointT<double>(x, y);
}

const shared_ptr<Layer>& DocumentData::GetLayer(unsigned int id) const
{
    return m_root->GetChild(id);
}

void DocumentData::GetParentsToLayer(unsigned int id, std::vector<const LayerGroup*>& parents, bool nearestFirst) const
{
    parents.clear();
    if (id == 0)
        return;
    Helpers::GetParentsToLayerVisitor visitor(id);
    m_root->Accept(&visitor);
    // The visitor sets stop only on a match, which tells a missing layer apart from one whose
    // ancestors were gathered.
    if (!visitor.stop)
        return;
    parents = visitor.parents;
    if (!nearestFirst)
        std::reverse(parents.begin(), parents.end());
}

unsigned int DocumentData::MakeLayerId() const
{
    FnMakeLayerId visitor;
    m_root->Accept(&visitor);
    return SmallestFreeId(visitor.ids);
}

unsigned int DocumentData::internalAddLayer(shared_ptr<Layer>& layer, unsigned int parentId, unsigned int referenceId,
                                            eInsertMode mode)
{
    if (!layer)
        return 0;
    // The parent is checked first, so that a refused layer leaves no trace in the document
    // (an active id of a layer that is not in the tree).
    if (parentId != 0) {
        // A read-only look-up: nothing has been cloned or numbered yet if the parent turns out to
        // be unusable.
        const shared_ptr<Layer>& parent = m_root->GetChild(parentId);
        if (!parent || parent->LayerType() != LayerTypeGroup) {
            qCritical("ParentId(%d) isn't LayerGroup\n", int(parentId));
            return 0;
        }
    }
    if (layer->Id() == 0) {
        const unsigned int id = MakeLayerId();
        layer.ExclusiveData()->SetId(id);
    }
    // Has to follow the numbering, or an unnumbered layer would be recorded as active under id 0.
    if (m_activeLayers.ids.empty())
        m_activeLayers.ids.push_back(layer->Id());
    // Exclusive access runs from the root downwards. Taking the group from the old root instead
    // would put the new layer into a tree that other snapshots may still share.
    LayerGroup* root = m_root.ExclusiveData();
    LayerGroup* target = root;
    // The cast relies on the LayerTypeGroup check above. The group is looked up again because the
    // root may have been replaced by a clone since then.
    if (parentId != 0)
        target = static_cast<LayerGroup*>(root->rwGetChild(parentId).ExclusiveData());
    target->AddChild(layer, referenceId, mode);
    return layer->Id();
}

void DocumentData::UpdateThumbnail(eThumbnailType type, unsigned int id, const QImage& image, const QString& tag) const
{
    switch (type) {
    case ThumbnailSelection:
        if (const shared_ptr<Selection>& selection = GetSelection(id, false))
            selection->UpdateThumbnail(image, tag.isEmpty() ? genThumbnailTag(this, selection.get()) : tag);
        break;
    case ThumbnailLayer:
    case ThumbnailMask: {
        // The cast to Layer gives both branches of the conditional one type; an unknown id yields
        // null and nothing is stored.
        const Layer* layer = id == 0 ? static_cast<const Layer*>(m_root.get()) : m_root->GetChild(id).get();
        if (layer)
            layer->UpdateThumbnail(image, type == ThumbnailMask, tag.isEmpty() ? genThumbnailTag(this, layer) : tag);
        break;
    }
    default:
        break;
    }
}

QString genThumbnailTag(const DocumentData* document, const Layer* layer)
{
    // Because the addresses are part of the tag, a cloned document gives a different tag even for
    // a layer it still shares with its source. The id is printed in hexadecimal, so layer 26 ends
    // in ":1a"; a null layer ends in ":0".
    return QString::asprintf("%p:%p:%x", static_cast<const void*>(document), static_cast<const void*>(layer),
                             layer ? layer->Id() : 0u);
}

QString genThumbnailTag(const DocumentData* document, const Selection* selection)
{
    return QString::asprintf("%p:%p:%x", static_cast<const void*>(document), static_cast<const void*>(selection),
                             selection ? selection->Id() : 0u);
}

} // namespace Nurvo::Document
