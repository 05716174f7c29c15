#pragma once

#include "datastorage/base/Geometry.h"
#include "datastorage/base/RefCounted.h"
#include "datastorage/base/SharedPtr.h"
#include "datastorage/base/tRegion.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/ActiveLayers.h"
#include "document/BaseScriptablePtr.h"
#include "document/DocumentEnums.h"
#include "document/UndoRedoTree.h"
#include "document/scenegraph/SceneGraph.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
class DataPyramid;
}

namespace Nurvo::Document {

class DocumentData;
class Layer;
class RasterLayer;
class Selection;
struct snapshots_t;

namespace Detail {
class ThumbnailThread;
}

enum eWorkSpaceChange : unsigned {
    WSC_TreeChanged = 0x1,
    WSC_TreeRebuild = 0x2,
    WSC_WorkingChannels = 0x4,
    WSC_SelectionDisplay = 0x8,
    WSC_DocumentReplaced = 0x10,
    WSC_Part20 = 0x20,
    WSC_LayerContent = 0x40,
    WSC_LayerProperties = 0x80,
    WSC_SelectionList = 0x100,
    WSC_SelectionPixels = 0x200,
    WSC_ActiveSelection = 0x400,
    WSC_History = 0x4000,
    WSC_HistoryGroup = 0x8000,
    WSC_RolledBack = 0x10000,
    WSC_SnapshotChanged = 0x20000,
    WSC_FilterRemoved = 0x40000,
    WSC_TreeMode4 = 0x80000,
    WSC_Deliver = 0x100000,
    WSC_ApplyOnly = 0x200000,
    WSC_Dpi = 0x800000,
    WSC_Guides = 0x1000000,
};
Q_DECLARE_FLAGS(eWorkSpaceChanges, eWorkSpaceChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(eWorkSpaceChanges)

// 0 idle; 5 quick commands, 6 strokes, 10 long runs (bit 0x8: the main window disables its
// controls), 18 property panels. Bit 0x20 passed to BeginTransaction asks to merge the step.
using eBusyMode = int;
constexpr eBusyMode BusyMergeRequest = 0x20;

// The owner of the open document. Every change is a named transaction that commits one undo
// step or rolls back; listeners hear of changes through WorkSpaceChanges(int).
//
// Threads: GUI thread only. The scene graph and thumbnail workers read snapshots the work
// space handed them; those are never written while shared, except the view-state fields that
// Commit writes into the committed snapshot (see Commit).
//
// The image window and navigator binding is not present in this build: every branch that
// needs a bound image window stays idle.
class WorkSpace : public QObject, public RefCounted<MultiThreadedLocks>
{
    Q_OBJECT

public:
    WorkSpace();
    ~WorkSpace() override;

    // --- documents and history -------------------------------------------------------------
    const shared_ptr<DocumentData>& Document() const { return m_document; }
    const DocumentData* SavedSnapshot() const { return m_savedSnapshot; }
    const QString& DocumentName() const { return m_documentName; }
    void SetDocuments(const snapshots_t& snapshots, const QString& name, bool saved);
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void SetUndoMaxSize(int n);
    const UndoRedoTree& History() const { return m_history; }

    eBusyMode BusyMode() const { return m_busy.empty() ? 0 : m_busy.back(); }

    // --- transactions ----------------------------------------------------------------------
    void BeginTransaction(const QString& name, const QString& iconText, eBusyMode mode);
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_history.InTransaction(); }
    // Begins refused because a transaction was already open, over the work space's life.
    int OverlappingTransactions() const { return m_overlapTotal; }

    // --- writable access (inside a transaction) --------------------------------------------
    shared_ptr<DocumentData>& rwDocument();
    shared_ptr<Layer>& rwGetLayer(shared_ptr<DocumentData>& doc, unsigned id, int mode);
    // For RasterLayer, AdjustLayer and ShapesLayer: the holder when the layer is of that kind.
    template <class T>
    shared_ptr<T>& rwGet(shared_ptr<DocumentData>& doc, unsigned id, int mode);
    DataStorage::PixelPlane* rwRasterLayerPlane(unsigned id, int mode);
    shared_ptr<Selection>& rwGetSelection(shared_ptr<DocumentData>& doc, unsigned id, int mode);
    DataStorage::DataChannel* rwSelectionRaster(unsigned id);
    void UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const shared_ptr<DocumentData>& doc,
                         int mode);

    // --- read access -----------------------------------------------------------------------
    template <class T>
    const shared_ptr<T>& Get(unsigned id) const;
    const SharedPtr<DataStorage::PixelPlane>& RasterLayerPlane(unsigned id) const;
    const DataStorage::ChannelSet& WorkingChannels() const { return m_sceneGraph->WorkingChannels(); }
    const DataStorage::ChannelSet& VisibleChannels() const { return m_visibleChannels; }
    DataStorage::DataPyramid& SG_DataPyramid(eSGValidationMode m) const;
    DataStorage::DataPyramid& SG_SelectionPyramid(eSGValidationMode m) const;
    Detail::cSceneGraph& SceneGraph() const { return *m_sceneGraph; }

    // --- view state ------------------------------------------------------------------------
    const ActiveLayers& GetActiveLayers() const { return m_activeLayers; }
    unsigned ActiveSelectionId() const { return m_activeSelection; }
    unsigned LastActiveSelectionId() const { return m_lastActiveSelection; }

    // --- selections ------------------------------------------------------------------------
    void SetActiveSelection(unsigned id);
    unsigned AddSelection(shared_ptr<Selection>& sel, bool makeActive, unsigned refId, eInsertMode mode);
    DataStorage::DataChannel* CreateSelectionRaster(Selection*& out, bool makeActive, bool reuseActive);
    void TranslateSelection(unsigned id, const Nurvo::Detail::PointT<int>& delta);

    // --- invalidation (no notification; the caller sends the flags) -------------------------
    void InvalidateSelection(unsigned id, bool markBounds);
    void InvalidateSelection(unsigned id, const Nurvo::Detail::tRegion<int>& region, bool markBounds);
    void InvalidateLayer(unsigned id, bool markBounds);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, bool markBounds);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels,
                         const Nurvo::Detail::tRegion<int>& region, bool markBounds);
    void InvalidateLayerEffects(unsigned id, int effect);
    void InvalidateLayerEffects(unsigned id, int effect, const DataStorage::ChannelSet& channels);

    // --- names -----------------------------------------------------------------------------
    QString NextLayerName(int kind) const; // eLayerType; 0 a group
    QString NextSelectionName() const;

    // --- notification ----------------------------------------------------------------------
    void SendWorkSpaceChanges(eWorkSpaceChanges flags);
    int DeferredFlags() const { return m_deferred; }
    eWorkSpaceChanges PendingFlags() const { return m_pending; }

signals:
    void WorkSpaceChanges(int changes);
    void WorkSpaceBusyChanged();
    void ThumbnailReady(int type, int id);

public slots:
    void EmitRemove_NIG_Filter();
    void SG_Validated(const DocumentData* doc);
    void SignalFromThumbnailThread(int tag, const void* job);

private:
    void pushBusy(eBusyMode mode);
    void popBusy();
    void requireTransaction() const;
    void takeViewState(const DocumentData* doc);
    void UseUndoPosition();
    void moveInHistory(bool forward);
    unsigned buildTree(eWorkSpaceChanges flags, int extraMode);
    void applyDisplayChanges(eWorkSpaceChanges flags);
    void NormalizeVisibleChannels(bool keep);
    void InitDrawModeFromWorkingChannels();
    void ConnectSelectionPyramid();
    // Hands the scene graph's thumbnail requests for `doc` to the thumbnail job.
    void GenerateThumbnails(const DocumentData* doc);
    void validateSnapshot(shared_ptr<DocumentData>& doc, bool requestThumbnails);

    shared_ptr<DocumentData> m_document;
    const DocumentData* m_savedSnapshot = nullptr;
    const DocumentData* m_lastDelivered = nullptr;
    QString m_documentName;
    ActiveLayers m_activeLayers;
    unsigned m_activeSelection = 0;
    unsigned m_lastActiveSelection = 0;
    UndoRedoTree m_history;
    int m_activeHistoryGroup = 0;
    std::vector<eBusyMode> m_busy;
    eWorkSpaceChanges m_pending;
    int m_deferred = 0;
    DataStorage::ChannelSet m_visibleChannels;
    // Begins issued while a transaction was open and not yet ended by their own Commit or
    // Rollback: they neither restart the transaction nor push a busy mode.
    int m_overlapOpen = 0;
    int m_overlapTotal = 0;

    std::unique_ptr<Detail::cSceneGraph> m_sceneGraph;
    std::unique_ptr<Detail::ThumbnailThread> m_thumbnails;
};

} // namespace Nurvo::Document
