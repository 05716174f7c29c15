#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/model/ActiveLayers.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/DocumentEnums.h"
#include "document/model/Scriptable.h"

#include <QMetaType>
#include <QString>

#include <vector>

class QImage;

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::Document {

class Layer;
class LayerGroup;
class MetaData;
class MetaDataSection;
class Selection;

// One complete state of an open document: pixel format, size, metadata, the layer tree, the
// active layers, the selections and the active selection. Shared by the work space, the undo
// history, the compositor and background threads; written only as an exclusive copy, whose
// children are made exclusive in turn on the way down. Ids of layers and of selections are two
// separate spaces, derived from the contents each time (a freed id is taken again).
class DocumentData : public Scriptable
{
    Q_OBJECT

public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;

    // RGB with alpha, 8-bit, 0 x 0, no profile, no metadata, an empty root group.
    DocumentData();
    // Shares the profile, metadata, root group and selections.
    DocumentData(const DocumentData& other);
    ~DocumentData() override;

    Scriptable* Clone() const override;

    const DataStorage::ChannelSet& GetChannelSet() const { return m_channels; }
    DataStorage::ChannelType GetChannelType() const { return m_channelType; }
    const ProfilePtr& GetProfile() const { return m_profile; }
    const Detail::SizeT<int>& GetSize() const { return m_size; }
    const shared_ptr<MetaData>& GetMetaData() const { return m_metaData; }
    const shared_ptr<LayerGroup>& RootGroup() const { return m_root; }
    const ActiveLayers& GetActiveLayers() const { return m_activeLayers; }
    const std::vector<shared_ptr<Selection>>& Selections() const { return m_selections; }
    unsigned int ActiveSelectionId() const { return m_activeSelection; }

    // Writers' access, on an exclusive snapshot: the holders to make exclusive on the way down.
    shared_ptr<LayerGroup>& rwRootGroup() { return m_root; }
    std::vector<shared_ptr<Selection>>& rwSelections() { return m_selections; }
    void SetActiveLayers(const ActiveLayers& layers) { m_activeLayers = layers; }

    // Keeps the colour channels and Alpha, Mask, Selection and Extra; user channels are dropped.
    void SetChannelSet(const DataStorage::ChannelSet& channels);
    // These store the value only: layers are neither resized nor converted.
    void SetChannelType(DataStorage::ChannelType type);
    void SetProfile(const ProfilePtr& profile);
    void SetSize(const Detail::SizeT<int>& size);
    void SetMetaData(const shared_ptr<MetaData>& metaData);

    // The selection of that id (with nonEmptyOnly, only when it has a raster with content);
    // otherwise, and for id 0, an empty holder.
    const shared_ptr<Selection>& GetSelection(unsigned int id, bool nonEmptyOnly) const;
    // Numbers an unnumbered selection and inserts it by the reference; returns its id.
    unsigned int AddSelection(shared_ptr<Selection>& selection, unsigned int referenceId, eInsertMode mode);
    unsigned int MakeSelectionId() const;
    // An id of the list, or 0 for none; any other id changes nothing.
    void SetActiveSelection(unsigned int id);

    const shared_ptr<MetaDataSection>& MetaData_GetSection(const char* path) const;
    // Makes the metadata exclusive first; an empty holder (to be tested, never stored into)
    // when the snapshot has no metadata.
    shared_ptr<MetaDataSection>& MetaData_rwGetSection(const char* path);
    // Pixels per inch from "/STD", 72 by 72 when absent or not positive.
    Detail::PointT<double> MetaData_GetDPI() const;

    const shared_ptr<Layer>& GetLayer(unsigned int id) const;
    // The groups above the layer of that id, root first (nearest first with nearestFirst);
    // empty when no layer has the id.
    void GetParentsToLayer(unsigned int id, std::vector<const LayerGroup*>& parents, bool nearestFirst) const;
    // Numbers an unnumbered layer and adds it to the group parentId (0: the root) by the
    // reference; the first layer of a document becomes the active one. Returns the id, or 0
    // (with a critical message, the document unchanged) when parentId names no group.
    unsigned int internalAddLayer(shared_ptr<Layer>& layer, unsigned int parentId, unsigned int referenceId,
                                  eInsertMode mode);
    unsigned int MakeLayerId() const;

    // Stores a thumbnail on the object of that type and id (a layer id 0: the root group), tagged
    // with `tag` or, when it is empty, with genThumbnailTag. Thumbnails are caches and may be
    // written on shared snapshots.
    void UpdateThumbnail(eThumbnailType type, unsigned int id, const QImage& image, const QString& tag) const;

private:
    DataStorage::ChannelSet m_channels;
    DataStorage::ChannelType m_channelType = DataStorage::TypeU8;
    ProfilePtr m_profile;
    Detail::SizeT<int> m_size;
    shared_ptr<MetaData> m_metaData;
    shared_ptr<LayerGroup> m_root;
    ActiveLayers m_activeLayers;
    std::vector<shared_ptr<Selection>> m_selections;
    unsigned int m_activeSelection = 0;
};

// "%p:%p:%x" of the snapshot, the object and its id: names exactly that object in exactly that
// snapshot.
QString genThumbnailTag(const DocumentData* document, const Layer* layer);
QString genThumbnailTag(const DocumentData* document, const Selection* selection);

} // namespace Nurvo::Document

Q_DECLARE_METATYPE(Nurvo::Document::shared_ptr<Nurvo::Document::DocumentData>)
