#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidPP.h"
#include "document/model/ActiveLayers.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/DocumentEnums.h"
#include "document/model/tBufferMgr.h"
#include "document/workspace/WorkJobContext.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <vector>

namespace Nurvo::Document {

class DocumentData;
class ImageViewportSG;
class Layer;
class LayerGroup;
class Selection;

// What the scene graph shows.
enum eSGDrawMode : int {
    SGDrawComposite = 1, // the colour composite
    SGDrawLayerExtra = 2, // the active layer's mask or transparency
    SGDrawSelection = 3, // the selection channel
};

// The viewport effect that shows the extra pyramid.
enum eDrawExtraMode : int {
    DrawExtraMask = 0,
    DrawExtraSelection = 1,
    DrawExtraAlpha = 4,
};

// How BuildTree treats the new snapshot.
enum eSGBuldMode : int {
    SGBuildNodes = 1,      // build the node tree anew, matching it to the old one
    SGBuildCaches = 2,     // keep the nodes, set up the caches again
    SGBuildReinitPtrs = 4, // keep the nodes, they re-read their layers from the snapshot
    SGBuildForce = 8,      // forget the root group, so that nothing counts as unchanged
};

// Flags returned by BuildTree and the setters.
enum eSGChange : unsigned {
    SGChangedDrawMode = 4,  // draw mode or working channels changed
    SGChangedSelection = 8, // a selection appeared or disappeared
};

enum eSGValidationMode : int {
    SGValidateAsync = 0,
    SGValidateFull = 1, // synchronous, full resolution
    SGValidateZoom = 2, // synchronous, at the level of the current zoom
};

struct sThumbnailInfo
{
    eThumbnailType type = ThumbnailLayer;
    shared_ptr<DocumentData> document;
    unsigned id = 0;
};

namespace Detail {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;
using ::Nurvo::Detail::tRegion;

class cBaseNodeSG;

// Composes the layer tree of the current snapshot into the display pyramid, copies the active
// selection into the selection pyramid and, in the extra draw modes, one channel into the
// extra pyramid. Every node caches its result per pyramid level and records what became dirty,
// so a validation recomposes only that, one level at a time: on the worker (the visible part
// first when it is at most half the image) or synchronously.
//
// Threads: everything runs on the GUI thread except EvalJob and the node compositions it
// runs. While a job is prepared or running the GUI thread leaves the composite cache and the
// node caches alone: changes only count restarts and raise the stop flags, and every
// restructuring disables the worker (which waits for it) first. The job's results reach the
// GUI through a blocking signal, so the worker waits while they are copied.
class cSceneGraph : public QObject, public WorkJobContext
{
    Q_OBJECT

public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using BufferMgr = Scriptable::tBufferMgr<DataStorage::PixelPlane>;
    using NodeList = std::vector<SmartPtr<cBaseNodeSG>>;

    explicit cSceneGraph(QObject* parent = nullptr);
    ~cSceneGraph() override;

    unsigned BuildTree(const shared_ptr<DocumentData>& document, unsigned selectionId, const ActiveLayers& active,
                       int mode);
    void UpdateDocumentPtr(const shared_ptr<DocumentData>& document);
    unsigned SetActiveSelection(const Selection* selection);
    unsigned SetActiveLayer(const Layer* layer, int maskPart);
    bool SetWorkingChannels(const DataStorage::ChannelSet& channels);
    void SetImageViewport(ImageViewportSG* viewport) { m_imageViewport = viewport; }
    void SetNavigatorViewport(ImageViewportSG* viewport) { m_navigatorViewport = viewport; }
    int DrawExtraMode() const;

    void InvalidateSelection(unsigned id);
    void InvalidateSelection(unsigned id, const tRegion<int>& region);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const tRegion<int>& region);
    // Stage -1 redoes the layer's blending, any other its effects.
    void InvalidateLayerEffects(unsigned id, int stage, const DataStorage::ChannelSet& channels);

    void UpdateLayersPtr(unsigned id, const Layer* layer, bool parents, const shared_ptr<DocumentData>& document,
                         int thumbnailFlags);
    void UpdateSelectionPtr(unsigned id, const Selection* selection, bool changed,
                            const shared_ptr<DocumentData>& document, int thumbnailFlag);
    void UpdateInitLayerPtr();
    void GenLayersThumbnail(const DocumentData* document, unsigned id, int flags);
    void GenOthersThumbnail(eThumbnailType type, const DocumentData* document, unsigned id);

    cBaseNodeSG* LayerNode(unsigned id) const;
    void Clear();

    void SetEnableJobContext(bool enable) override;

    // Read by the work space and the viewports.
    int State() const { return m_state; }
    int DrawMode() const { return m_drawMode; }
    const DataStorage::ChannelSet& WorkingChannels() const { return m_workingChannels; }
    const NodeList& Nodes() const { return m_nodes; }
    DataStorage::DataPyramid& DisplayPyramid() { return m_display; }
    DataStorage::DataPyramid& SelectionPyramid() { return m_selectionPyramid; }
    DataStorage::DataPyramid& ExtraPyramid() { return m_extraPyramid; }
    // The composite cache; the GUI thread reads it only while no job is prepared or running.
    const DataStorage::PyramidPP& CompositeCache() const { return m_cache; }
    std::vector<sThumbnailInfo>& ThumbnailRequests() { return m_thumbnails; }
    const DocumentData* ValidatedDocument() const { return m_validatedDocument; }
    int RestartCount() const { return m_restartCount.load(); }
    int StopFlags() const { return m_stopFlags.load(); }
    int PassCount() const { return m_passCount.load(); }
    int JobLevel() const { return m_runLevel; }
    int RequestedLevel() const { return m_requestedLevel; }

signals:
    void DeferredValidate();
    void Validated(const DocumentData* forDoc);

public slots:
    void Validate(int syncMode);
    void Validate() { Validate(SGValidateAsync); }
    void ViewportZoomed(double imageZoom);
    void ViewportPanned();
    virtual void SignalFromWorkThread(int pass, const void* userData);

protected:
    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    unsigned InitCaches(const DataStorage::PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile,
                        NodeList* old, bool current);
    unsigned InitSelection(const shared_ptr<Selection>& previous, unsigned previousId);
    void RestoreSelectionDirty(const Selection* previous);
    bool internalSetWorkingChannels(const DataStorage::ChannelSet& requested);
    void PrepareExtraPyramid();
    void schedule();
    bool jobPending() const { return m_passCount.load() != -1; }
    // Hands the worker a job for the current state and enables the context if it is not.
    void startJob();
    bool displayMatches() const;
    RectT<int> documentRect() const;
    void AddThumbnailInfo(eThumbnailType type, const DocumentData* document, unsigned id);
    void requestThumbnails(unsigned id, int flags, const DocumentData* document);
    void updateSelectionPyramid();
    void updateExtraPyramid();
    void report(int pass, const void* data);
    int levelForZoom() const;
    // The visible rectangle rounded outwards to 64 pixels, when it covers at most half the image.
    RectT<int> priorityRect() const;
    void publishJobDirty(int level);

    const LayerGroup* m_root = nullptr;
    NodeList m_nodes;
    unsigned m_activeLayerId = 0;
    shared_ptr<Layer> m_activeLayer;
    int m_activePart = 0;
    DataStorage::ChannelSet m_workingChannels;
    int m_drawMode = SGDrawComposite;
    shared_ptr<DocumentData> m_document;
    int m_state = 0;
    bool m_validationQueued = false;

    DataStorage::PyramidPP m_cache;
    std::vector<RectT<int>> m_contentBounds;
    // The composite cache's layout, kept on the GUI side so that it is read without touching
    // the cache while the worker composes.
    DataStorage::PixelFormat m_cacheFormat;
    SizeT<int> m_cacheSize;
    ProfilePtr m_cacheProfile;
    int m_cacheLevels = 0;

    DataStorage::DataPyramid m_display;
    ImageViewportSG* m_imageViewport = nullptr;
    ImageViewportSG* m_navigatorViewport = nullptr;

    unsigned m_selectionId = 0;
    shared_ptr<Selection> m_selection;
    tRegion<int> m_selectionDirty;
    RectT<int> m_selectionBounds;
    DataStorage::DataPyramid m_selectionPyramid;

    const DocumentData* m_validatedDocument = nullptr;
    const LayerGroup* m_validatedRoot = nullptr;

    tRegion<int> m_extraDirty;
    RectT<int> m_extraBounds;
    DataStorage::DataPyramid m_extraPyramid;

    bool m_async = false;
    // Written by the GUI thread, polled by the worker: bit 0 job disabled, bit 1 abort.
    std::atomic<int> m_stopFlags{0};
    std::atomic<int> m_restartCount{0};
    // -1 idle, else the passes of the prepared or running job.
    std::atomic<int> m_passCount{-1};
    std::atomic<bool> m_multiPass{false};
    // Counts the job data handed over, so that a job ending late leaves a newer job's count alone.
    std::atomic<unsigned> m_fillCount{0};

    // Job data as filled (GUI thread, under the worker's mutex).
    int m_jobLevel = 0;
    RectT<int> m_priorityRect;
    int m_requestedLevel = -1;
    shared_ptr<DocumentData> m_jobDocument;

    // The running job's copy, taken over under the worker's mutex.
    int m_runLevel = 0;
    RectT<int> m_runPriority;
    unsigned m_runFill = 0;
    bool m_runSync = false;
    // What the nodes poll: the worker mirrors the stop flags into it between nodes.
    volatile int m_nodeStop = 0;
    DataStorage::ChannelsDirty m_passRecord;
    BufferMgr m_buffers;

    // The job level and what is left dirty in it, for the GUI thread's pan test.
    mutable std::mutex m_publishedMutex;
    int m_publishedLevel = 0;
    tRegion<int> m_publishedDirty;

    std::vector<sThumbnailInfo> m_thumbnails;
};

} // namespace Detail
} // namespace Nurvo::Document
