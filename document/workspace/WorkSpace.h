#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/SharedPtr.h"
#include "base/SmartPtr.h"
#include "base/tRegion.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/artistic/ArtisticLayer.h"
#include "document/model/ActiveLayers.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/DocumentEnums.h"
#include "document/scenegraph/SceneGraph.h"
#include "document/workspace/UndoRedoTree.h"

#include <QColor>
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
class DataPyramid;
}

namespace Nurvo::DataView {
class ImageWindow;
class Navigator;
struct SpecialScheme;
}

namespace Nurvo::Document {

class DocumentData;
class FastViewportSG;
class GuideToolWS;
class WorkSpaceFilter;
class WorkSpaceTool;
class Layer;
class LayerEffect;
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
// Every selection bit: what a change of the selection list, its pixels or the active one sends.
constexpr unsigned WSC_SelectionChanges = WSC_SelectionList | WSC_SelectionPixels | WSC_ActiveSelection;

// 0 idle; 5 quick commands, 6 strokes, 10 long runs, 18 property panels. While bit
// BusyLocksControls is set the main window disables its controls. Bit BusyMergeRequest passed to
// BeginTransaction asks to merge the step.
using eBusyMode = int;
constexpr eBusyMode BusyLocksControls = 0x8;
constexpr eBusyMode BusyMergeRequest = 0x20;

// The owner of the open document. Every change is a named transaction that commits one undo
// step or rolls back; listeners hear of changes through WorkSpaceChanges(int).
//
// Threads: GUI thread only. The scene graph and thumbnail workers read snapshots the work
// space handed them; those are never written while shared, except the view-state fields that
// Commit writes into the committed snapshot (see Commit).
//
// The work space shows its document in one image window and one navigator (see "view
// binding" below): it connects the scene graph's pyramids to their viewports, follows the
// master viewport's zoom, pan and schemes, and keeps the rulers' resolution, the guides and the
// snapping rectangles of the window's assistant in step with the document.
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
    // For RasterLayer, AdjustLayer, ShapesLayer and ArtisticLayer: the holder when the layer is
    // of that kind.
    template <class T>
    shared_ptr<T>& rwGet(shared_ptr<DocumentData>& doc, unsigned id, int mode);
    DataStorage::PixelPlane* rwRasterLayerPlane(unsigned id, int mode);
    // The effect at `index` of the layer's list, the layer and the effect made exclusive to this
    // snapshot; null when the layer or the index does not exist.
    LayerEffect* rwLayerEffect(unsigned id, int index);
    // The artistic layer's data made exclusive to this snapshot; null when `id` is not one.
    ArtisticLayer::sDataHolder* rwArtisticLayerDataHolder(unsigned id, int mode);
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

    // --- view binding ----------------------------------------------------------------------
    // Binds, rebinds or (null) unbinds; the old window gets its viewport's schemes back and
    // loses the work space's pyramids, tool object and guide tool first.
    void SetImageWindow(DataView::ImageWindow* window);
    void SetNavigator(DataView::Navigator* navigator);
    DataView::ImageWindow* GetImageWindow() const;
    DataView::Navigator* GetNavigator() const;
    void SetTool(const SmartPtr<WorkSpaceTool>& tool);
    const SmartPtr<WorkSpaceTool>& Tool() const { return m_tool; }
    // Installs or (null) removes the view filter. While one is installed it, not the tool, is on
    // the image window and hears of the deliveries meant for filters; removing it puts the tool
    // back.
    void SetFilter(const SmartPtr<WorkSpaceFilter>& filter);
    const SmartPtr<WorkSpaceFilter>& Filter() const { return m_filter; }
    static void SetToolToImageWindow(const WorkSpaceTool* tool, DataView::ImageWindow* window);
    static void SetFilterToImageWindow(const WorkSpaceFilter* filter, DataView::ImageWindow* window);
    void SetDefAntsDrawMode(int drawEffect);
    int DefAntsDrawMode() const { return m_outlineEffect; }
    // The extra draw mode last applied to the viewport; 4 when none is.
    int ExtraDrawMode() const { return m_extraDrawMode; }
    GuideToolWS* GuideTool() const { return m_guideTool.get(); }
    DataStorage::DataPyramid& NavigatorOverlay() const { return *m_navigatorOverlay; }

    void InitDrawModeFromWorkingChannels();
    void ConnectSelectionPyramid();
    void ConnectExtraDrawPyramid();
    // Shows the extra pyramid as extra draw mode `mode` would (see eDrawExtraMode; 2 and 3 show
    // a channel in black or white).
    void ConnectExtraDrawPyramid(int mode);
    void NormalizeVisibleChannels(bool keep);
    void DPI_ToImageWindow();
    void GuidesToImageWindow();
    void SnapLayersToImageWindow(const ActiveLayers& excluded);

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
    void ImageWindowEffectSchemeChanged(int effect);
    void ImageWindowZoomed(double imageZoom);
    void ImageWindowMoved(const Nurvo::Detail::PointT<double>& imagePivot);
    void ImageWindowSized(const Nurvo::Detail::SizeT<int>& viewportSize);
    void SG_Validated(const DocumentData* doc);
    void SignalFromThumbnailThread(int tag, const void* job);

private:
    // Display set-up and thumbnails left for SG_Validated.
    enum eDeferred : int {
        DeferredDrawMode = 0x1,
        DeferredSelectionPyramid = 0x2,
        DeferredThumbnails = 0x10,
    };

    void pushBusy(eBusyMode mode);
    void popBusy();
    void requireTransaction() const;
    void takeViewState(const DocumentData* doc);
    void UseUndoPosition();
    void moveInHistory(bool forward);
    unsigned buildTree(eWorkSpaceChanges flags, int extraMode);
    void applyDisplayChanges(eWorkSpaceChanges flags);
    void unbindImageWindow();
    void unbindNavigator();
    // Writes the stored mask colour and transparency scheme into the master viewport.
    void restoreViewportSchemes();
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

    // View binding.
    QPointer<DataView::ImageWindow> m_imageWindow;
    QPointer<DataView::Navigator> m_navigator;
    std::unique_ptr<FastViewportSG> m_imageViewportSG;
    std::unique_ptr<FastViewportSG> m_navigatorViewportSG;
    std::unique_ptr<DataStorage::DataPyramid> m_navigatorOverlay;
    int m_outlineEffect = 8; // DataView::Ants
    int m_extraDrawMode = 4;
    std::unique_ptr<DataView::SpecialScheme> m_transparencyScheme;
    QColor m_maskColor;
    SmartPtr<WorkSpaceTool> m_tool;
    SmartPtr<WorkSpaceFilter> m_filter;
    std::unique_ptr<GuideToolWS> m_guideTool;
    // Drop the scene graph's view of a viewport destroyed while bound.
    QMetaObject::Connection m_windowViewportGone;
    QMetaObject::Connection m_navigatorViewportGone;
    // Whether the assistant was last given a non-empty list of snapping rectangles.
    bool m_snapLayersGiven = false;

    // Begins issued while a transaction was open and not yet ended by their own Commit or
    // Rollback: they neither restart the transaction nor push a busy mode.
    int m_overlapOpen = 0;
    int m_overlapTotal = 0;

    std::unique_ptr<Detail::cSceneGraph> m_sceneGraph;
    std::unique_ptr<Detail::ThumbnailThread> m_thumbnails;
};

// The snapping rectangles of a snapshot's layers: the bounds of every visible layer and group
// not in `excluded`, children of hidden or excluded groups left out; a single rectangle that is
// the whole image is no target and gives an empty list.
std::vector<Nurvo::Detail::RectT<double>> LayersSnapRects(const DocumentData* document, const ActiveLayers& excluded);

} // namespace Nurvo::Document
