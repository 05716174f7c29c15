/*
 * Holds the current document snapshot and controls how it is changed, shown and stepped through in
 * history. An edit opens a transaction, gets writable data through the rw functions, which detach
 * shared objects and pass new pointers to the scene graph, and ends with Commit or Rollback.
 * Changes are reported as flag sets through SendWorkSpaceChanges, which gathers them until a
 * delivery is asked for, then updates the scene graph, tool, filter and signal listeners in that
 * order. Work that needs a validated scene graph is noted in m_deferred and picked up by
 * SG_Validated. Thumbnails are made by a worker from requests queued in the scene graph.
 */
#include "document/workspace/WorkSpace.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/PyramidPP.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "document/adjust/AdjustLayer.h"
#include "document/model/DocumentData.h"
#include "document/workspace/FastViewportSG.h"
#include "document/workspace/GuideToolWS.h"
#include "document/model/LayerGroup.h"
#include "document/model/LayerVisitor.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/shapes/ShapesLayer.h"
#include "document/model/SnapshotInfo.h"
#include "document/workspace/ThumbnailThread.h"
#include "document/workspace/WorkSpaceTool.h"
#include "gpu/viewport/ViewportSchemes.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QThread>

#include <climits>
#include <cmath>

namespace Nurvo::Document {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using Nurvo::Detail::tRegion;

namespace {

const char* const kOutsideTransaction = "Attempt change document outside transaction\n";
// The scene graph's state once it has validated everything it shows.
constexpr int kSceneGraphValidated = 4;

// The static local runs its initialiser once per process, so any number of work spaces can call
// this. Registration under the written-out name lets Qt find the type when it is looked up by that
// string.
void registerMetaTypes()
{
    static const bool done = [] {
        qRegisterMetaType<shared_ptr<DocumentData>>("Nurvo::Document::DocumentData::ptr_t");
        return true;
    }();
    (void)done;
}

// Thumbnail requests as the scene graph reads them: bit 1 of the value the layer image, bit 2
// the mask, neither the document composite.
constexpr int kRequestImage = -2;
constexpr int kRequestMask = -4;
constexpr int kRequestComposite = -1;

// The single-precision constant of the resolution comparison, as a double.
constexpr double kDpiEpsilon = double(1e-6f);

// Either axis is enough to count as a change. 72.0 against 72.0000005 stays equal, since the gap
// of 5e-7 is below the limit, while 72.0 against 72.01 differs. Both pointers are dereferenced, so
// callers check them first.
bool dpiDiffers(const DocumentData* a, const DocumentData* b)
{
    const PointT<double> da = a->MetaData_GetDPI();
    const PointT<double> db = b->MetaData_GetDPI();
    return std::fabs(da.x - db.x) > kDpiEpsilon || std::fabs(da.y - db.y) > kDpiEpsilon;
}

// Takes the "/NURVO" section as a whole and does not pick out the guides in it, so another
// difference in that section also makes the guides go to the window again. Both snapshots must be
// non-null.
bool guidesDiffer(const DocumentData* a, const DocumentData* b)
{
    return a->MetaData_GetSection("/NURVO") != b->MetaData_GetSection("/NURVO");
}

// The running maximum of the numbers that end layer and selection names; a copy's name counts
// with its source's number.
struct sMaxNameProcessing
{
    // Starting at 0 makes the first generated number 1 when no name ends in a number. Negative
    // numbers never raise it.
    int maximum = 0;
    // The suffix is translated, so copies are recognised by the word of the current interface
    // language. The leading blank keeps a word that merely ends in those letters from matching.
    QString copySuffix = QLatin1Char(' ') + QCoreApplication::translate("Document", "copy");

    // Cuts the name at the last copy suffix, then reads the number after the last blank. "Layer 7
    // copy 3" becomes "Layer 7" and counts as 7, not 3. "Background" has no blank and "Layer x"
    // does not parse, so both leave the maximum alone.
    void CalcMaxNameId(const QString& name)
    {
        QString s = name;
        const int copy = s.lastIndexOf(copySuffix);
        if (copy >= 0)
            s.truncate(copy);
        const QString t = s.trimmed();
        const int blank = t.lastIndexOf(QLatin1Char(' '));
        if (blank < 0)
            return;
        bool ok = false;
        const int n = t.mid(blank + 1).toInt(&ok, 10);
        if (ok && n > maximum)
            maximum = n;
    }

    // The number after the maximum; INT_MAX has no successor, so the name takes it again
    // rather than wrapping to a negative number.
    int next() const { return maximum == INT_MAX ? INT_MAX : maximum + 1; }
};

// Groups and other layers are numbered apart: the kind decides which of the two visit methods
// feeds the maximum. All kinds that are not groups share one sequence, so an adjustment layer
// named "Layer 3" also pushes a new raster layer to 4.
class FindMaxLayerNameId : public LayerVisitor, public sMaxNameProcessing
{
public:
    explicit FindMaxLayerNameId(int kind) : LayerVisitor(true, true), m_kind(kind) {}
    void VisitLayerGroup(const LayerGroup* group) override
    {
        if (m_kind == LayerTypeGroup)
            CalcMaxNameId(group->Name());
    }
    void VisitAnyLayer(const Layer* layer) override
    {
        if (m_kind != LayerTypeGroup)
            CalcMaxNameId(layer->Name());
    }

private:
    int m_kind;
};

// Brings every layer and selection of a snapshot being set up into line with it, lists the
// unnamed layers, and asks for the thumbnails that are missing.
class InitValidations : public LayerVisitor
{
public:
    // A null graph is allowed: validation and the list of unnamed layers still work, and just the
    // thumbnail requests are left out.
    InitValidations(const DocumentData* doc, Detail::cSceneGraph* graph)
        : LayerVisitor(true, true), m_doc(doc), m_graph(graph)
    {
    }

    void VisitLayerGroup(const LayerGroup* group) override
    {
        // Id 0 is the root group, which stands for the whole document. Its visit asks for the
        // composite and handles the selections, which are not part of the layer tree. It returns
        // early, so the root is never listed as unnamed.
        if (group->Id() == 0) {
            QImage image;
            if (m_graph && !group->GetThumbnail(image, false, -1))
                m_graph->GenLayersThumbnail(m_doc, 0, kRequestComposite);
            for (const shared_ptr<Selection>& sel : m_doc->Selections()) {
                if (!sel)
                    continue;
                sel->InitValidation(m_doc, false);
                QImage selImage;
                if (m_graph && !sel->GetThumbnail(selImage, -1))
                    m_graph->GenOthersThumbnail(ThumbnailSelection, m_doc, sel->Id());
            }
            return;
        }
        visit(group, kRequestComposite);
    }
    void VisitAnyLayer(const Layer* layer) override { visit(layer, kRequestImage); }

    // Ids and not pointers are kept, because naming happens after the walk and looks each layer up
    // again.
    std::vector<unsigned> unnamed;

private:
    void visit(const Layer* layer, int imageRequest)
    {
        layer->InitValidation(m_doc, false);
        if (layer->Name().isEmpty())
            unnamed.push_back(layer->Id());
        if (!m_graph)
            return;
        QImage image;
        if (!layer->GetThumbnail(image, false, -1))
            m_graph->GenLayersThumbnail(m_doc, layer->Id(), imageRequest);
        // The mask has its own thumbnail and its own request, so a layer can need one, both or
        // neither. A layer without a mask must not ask for one.
        if (layer->Mask() && !layer->GetThumbnail(image, true, -1))
            m_graph->GenLayersThumbnail(m_doc, layer->Id(), kRequestMask);
    }

    const DocumentData* m_doc;
    Detail::cSceneGraph* m_graph;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

WorkSpace::WorkSpace()
    : m_navigatorOverlay(new DataStorage::DataPyramid),
      m_transparencyScheme(new DataView::SpecialScheme),
      m_guideTool(new GuideToolWS(this)),
      m_sceneGraph(new Detail::cSceneGraph),
      m_thumbnails(new Detail::ThumbnailThread)
{
    registerMetaTypes();
    // The slot is given as a string that Qt resolves at run time. Renaming
    // SignalFromThumbnailThread or changing its parameters needs the same change here, as the
    // compiler will not notice a mismatch.
    m_thumbnails->InitJobContext(this, SLOT(SignalFromThumbnailThread(int, const void*)), false,
                                 QThread::LowPriority);
    connect(m_sceneGraph.get(), &Detail::cSceneGraph::Validated, this, &WorkSpace::SG_Validated);
}

// The order of the steps matters: views and tools first, then the workers, then the objects the
// workers used. The document and history members are destroyed after this body, when no worker
// runs any more.
WorkSpace::~WorkSpace()
{
    // The views keep pointers to the guide tool, the tool object and the scene graph's
    // pyramids: they let go of them before anything here goes.
    SetTool(SmartPtr<WorkSpaceTool>());
    SetFilter(SmartPtr<WorkSpaceFilter>());
    SetNavigator(nullptr);
    SetImageWindow(nullptr);
    // Workers first: they may still read snapshots this object releases below.
    m_thumbnails->StopJobContext();
    m_sceneGraph->StopJobContext();
    // (The clipboard's reference to its source work space is not kept in this build.)
    m_thumbnails.reset();
    m_sceneGraph.reset();
    disconnect();
}

// ---------------------------------------------------------------------------------------------
// Busy modes

void WorkSpace::pushBusy(eBusyMode mode)
{
    // Compares the resulting mode before and after, so pushing a mode that is already in force
    // adds an entry without a signal. Each push needs its own popBusy.
    const eBusyMode before = BusyMode();
    m_busy.push_back(mode);
    if (BusyMode() != before)
        emit WorkSpaceBusyChanged();
}

void WorkSpace::popBusy()
{
    // An empty stack is accepted because Commit and Rollback always pop, while BeginTransaction
    // pushes nothing when the mode holds no more than the merge request.
    if (m_busy.empty())
        return;
    const eBusyMode popped = m_busy.back();
    m_busy.pop_back();
    if (BusyMode() != popped)
        emit WorkSpaceBusyChanged();
}

// ---------------------------------------------------------------------------------------------
// Transactions

void WorkSpace::BeginTransaction(const QString& name, const QString& iconText, eBusyMode mode)
{
    if (InTransaction()) {
        // A second begin (a hotkey during a stroke) must not replace the recorded start of the
        // open transaction nor leave an extra busy entry behind: it is counted, and its own
        // Commit or Rollback ends only that count.
        ++m_overlapOpen;
        ++m_overlapTotal;
        qWarning("WorkSpace::BeginTransaction: \"%s\" while a transaction is open; ignored",
                 qUtf8Printable(name));
        return;
    }
    // The step holds a reference to the snapshot as it is before the edit. Later writes go through
    // ExclusiveData(), which detaches m_document from this shared state, so Rollback has something
    // to return to.
    UndoRedo::DataHolder step;
    step.snapshot = m_document;
    step.name = name;
    step.iconText = iconText;
    step.kind = UndoRedo::StepOrdinary;
    m_history.BeginTransaction(step, (mode & BusyMergeRequest) != 0);
    // The merge request is meant for the history and not for the busy display, so its bit is
    // removed before the mode is pushed.
    const eBusyMode rest = mode & ~BusyMergeRequest;
    if (rest != 0)
        pushBusy(rest);
}

void WorkSpace::Commit()
{
    // Ends an ignored inner BeginTransaction. With one overlapping begin, the first Commit lowers
    // the count from 1 to 0 and returns, and the second closes the real transaction.
    if (m_overlapOpen > 0) {
        --m_overlapOpen;
        return;
    }
    if (!InTransaction()) {
        qWarning("WorkSpace::Commit: no transaction is open");
        return;
    }
    // The view state below is written after this call and through get(), not ExclusiveData(). A
    // detach at that point would put the values into a new snapshot and not into the one just
    // committed.
    m_history.Commit(m_document);
    if (DocumentData* doc = m_document.get()) {
        // The view state travels with the step: written into the committed snapshot itself.
        if (doc->GetActiveLayers() != m_activeLayers)
            doc->SetActiveLayers(m_activeLayers);
        if (doc->ActiveSelectionId() != m_activeSelection)
            doc->SetActiveSelection(m_activeSelection);
    }
    // The history flag forces a delivery, so changes gathered during the transaction reach the
    // listeners here. The busy mode is still in force while they run and ends with popBusy below.
    SendWorkSpaceChanges(WSC_History);
    // The requests can be served at once if the scene graph is up to date. Otherwise the bit makes
    // SG_Validated serve them as soon as validation ends.
    if (m_sceneGraph->State() == kSceneGraphValidated)
        GenerateThumbnails(m_document.get());
    else
        m_deferred |= DeferredThumbnails;
    popBusy();
}

void WorkSpace::Rollback()
{
    if (m_overlapOpen > 0) {
        --m_overlapOpen;
        return;
    }
    if (!InTransaction()) {
        qWarning("WorkSpace::Rollback: no transaction is open");
        return;
    }
    // Keeps the edited snapshot alive past the history's rollback, which replaces m_document. It
    // is needed to tell whether anything was changed and whether the resolution or guides must be
    // sent again.
    const shared_ptr<DocumentData> before = m_document;
    m_history.Rollback(m_document);
    // When the transaction never detached the document, both pointers are equal and nothing is
    // announced. The busy entry is still popped.
    if (m_document != before) {
        eWorkSpaceChanges flags = WSC_TreeChanged | WSC_DocumentReplaced | WSC_History | WSC_RolledBack;
        if (m_imageWindow && before && m_document) {
            if (dpiDiffers(before.get(), m_document.get()))
                flags |= WSC_Dpi;
            if (guidesDiffer(before.get(), m_document.get()))
                flags |= WSC_Guides;
        }
        // Must come before the notification, since the tree is rebuilt with m_activeLayers and
        // m_activeSelection and these may still name items that the rollback removed.
        takeViewState(m_document.get());
        SendWorkSpaceChanges(flags);
    }
    popBusy();
}

void WorkSpace::takeViewState(const DocumentData* doc)
{
    if (doc) {
        m_activeLayers = doc->GetActiveLayers();
        m_activeSelection = doc->ActiveSelectionId();
    } else {
        m_activeLayers.Clear();
        m_activeSelection = 0;
    }
    // The remembered selection id belongs to the snapshot that was shown before, so it must not be
    // offered to CreateSelectionRaster for another one.
    m_lastActiveSelection = 0;
}

void WorkSpace::requireTransaction() const
{
    // qFatal ends the process by default. Continuing would alter a snapshot without a recorded
    // start, and the change could then not be undone.
    if (!InTransaction())
        qFatal("%s", kOutsideTransaction);
}

// ---------------------------------------------------------------------------------------------
// Writable access

shared_ptr<DocumentData>& WorkSpace::rwDocument()
{
    // The caller gets the holder itself and may replace or detach the snapshot, so the transaction
    // check has to happen before the reference leaves.
    requireTransaction();
    return m_document;
}

// Detaches the path from the top down: document, root group, then the layer inside that root.
// Starting lower would modify a group still shared with another snapshot. The address before and
// after tells the scene graph whether the layer was replaced by a copy. The result is a reference
// to the holder in the document, or to a null scratch holder that callers must test for.
shared_ptr<Layer>& WorkSpace::rwGetLayer(shared_ptr<DocumentData>& doc, unsigned id, int mode)
{
    // Existence is checked on the shared data first, so an unknown id costs no copy. Id 0, the
    // root group, is refused here.
    if (!doc || id == 0 || !doc->GetLayer(id))
        return scratchNullHolder<Layer>();
    DocumentData* exclusive = doc.ExclusiveData();
    LayerGroup* root = exclusive->rwRootGroup().ExclusiveData();
    shared_ptr<Layer>& holder = root->rwGetChild(id);
    const Layer* before = holder.get();
    const Layer* after = holder.ExclusiveData();
    m_sceneGraph->UpdateLayersPtr(id, after, after != before, doc, mode);
    return holder;
}

template <class T>
shared_ptr<T>& WorkSpace::rwGet(shared_ptr<DocumentData>& doc, unsigned id, int mode)
{
    static_assert(sizeof(shared_ptr<T>) == sizeof(shared_ptr<Layer>), "holders carry only the pointer");
    // qobject_cast returns null for a missing layer as well as for one of another kind, so both
    // end here before anything is detached.
    if (!doc || !qobject_cast<const T*>(doc->GetLayer(id).get()))
        return scratchNullHolder<T>();
    // Every typed holder is the base holder; the kind was checked above.
    return reinterpret_cast<shared_ptr<T>&>(rwGetLayer(doc, id, mode));
}

// The template bodies are in this source file, so other files can link just the kinds instantiated
// here. A new layer kind needs a line in this list and in the one for Get.
template shared_ptr<RasterLayer>& WorkSpace::rwGet<RasterLayer>(shared_ptr<DocumentData>&, unsigned, int);
template shared_ptr<AdjustLayer>& WorkSpace::rwGet<AdjustLayer>(shared_ptr<DocumentData>&, unsigned, int);
template shared_ptr<ShapesLayer>& WorkSpace::rwGet<ShapesLayer>(shared_ptr<DocumentData>&, unsigned, int);
template shared_ptr<ArtisticLayer>& WorkSpace::rwGet<ArtisticLayer>(shared_ptr<DocumentData>&, unsigned, int);

// Returns an effect that may be written to, or null. The index runs over the effects of all
// stages, from 0 to the count less one. Everything is checked on the shared layer first, so a bad
// index or an empty slot leaves the snapshot undetached.
LayerEffect* WorkSpace::rwLayerEffect(unsigned id, int index)
{
    requireTransaction();
    const shared_ptr<Layer>& current = m_document ? m_document->GetLayer(id) : nullHolder<Layer>();
    if (!current || index < 0 || index >= current->EffectsCount(LayerEffect::AllStages)
        || !current->Effects()[std::size_t(index)])
        return nullptr;
    shared_ptr<Layer>& layer = rwGetLayer(m_document, id, 0);
    if (!layer)
        return nullptr;
    // The layer is exclusive by now, but the effect has its own holder and can still be shared, so
    // it is detached separately.
    shared_ptr<LayerEffect>* holder = layer->rwEffect(index);
    return holder ? holder->ExclusiveData() : nullptr;
}

// Detaches on two levels, first the layer and then its pixel plane, because a copied layer can
// still share pixels with the snapshot it came from. Returns null when the id is unknown or is not
// a raster layer.
PixelPlane* WorkSpace::rwRasterLayerPlane(unsigned id, int mode)
{
    requireTransaction();
    shared_ptr<RasterLayer>& layer = rwGet<RasterLayer>(m_document, id, mode);
    if (!layer)
        return nullptr;
    // rwGet made the layer exclusive to this snapshot; the scene graph's own reference to it
    // must not make it look shared again.
    return layer->rwPlane().exclusiveData();
}

ArtisticLayer::sDataHolder* WorkSpace::rwArtisticLayerDataHolder(unsigned id, int mode)
{
    requireTransaction();
    shared_ptr<ArtisticLayer>& layer = rwGet<ArtisticLayer>(m_document, id, mode);
    if (!layer)
        return nullptr;
    // As with raster planes, the data holder is shared independently of the layer and needs its
    // own detach before it is written to.
    return layer->rwDataHolder().exclusiveData();
}

// Works like rwGetLayer but searches the document's flat list, skipping empty holders. The list is
// walked only after the document is exclusive, as the returned reference points into it. Unknown
// ids and id 0 give the null scratch holder without a copy.
shared_ptr<Selection>& WorkSpace::rwGetSelection(shared_ptr<DocumentData>& doc, unsigned id, int mode)
{
    if (!doc || id == 0 || !doc->GetSelection(id, false))
        return scratchNullHolder<Selection>();
    DocumentData* exclusive = doc.ExclusiveData();
    for (shared_ptr<Selection>& holder : exclusive->rwSelections()) {
        if (holder && holder->Id() == id) {
            const Selection* before = holder.get();
            const Selection* after = holder.ExclusiveData();
            m_sceneGraph->UpdateSelectionPtr(id, after, after != before, doc, mode);
            return holder;
        }
    }
    return scratchNullHolder<Selection>();
}

// Hands out writable pixels without marking the selection as changed. The display and the opacity
// bounds are refreshed through InvalidateSelection.
DataChannel* WorkSpace::rwSelectionRaster(unsigned id)
{
    requireTransaction();
    shared_ptr<Selection>& sel = rwGetSelection(m_document, id, 0);
    if (!sel)
        return nullptr;
    return sel->rwRaster().exclusiveData();
}

void WorkSpace::UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const shared_ptr<DocumentData>& doc,
                                int mode)
{
    m_sceneGraph->UpdateLayersPtr(id, layer, changed, doc, mode);
}

// ---------------------------------------------------------------------------------------------
// Read access

template <class T>
const shared_ptr<T>& WorkSpace::Get(unsigned id) const
{
    if (!m_document)
        return nullHolder<T>();
    const shared_ptr<Layer>& layer = m_document->GetLayer(id);
    if (!qobject_cast<const T*>(layer.get()))
        return nullHolder<T>();
    // Relies on the same equal layout of typed and base holders that rwGet asserts at compile
    // time. The qobject_cast above has already ruled out a null or differently typed layer.
    return reinterpret_cast<const shared_ptr<T>&>(layer);
}

template const shared_ptr<RasterLayer>& WorkSpace::Get<RasterLayer>(unsigned) const;
template const shared_ptr<AdjustLayer>& WorkSpace::Get<AdjustLayer>(unsigned) const;
template const shared_ptr<ShapesLayer>& WorkSpace::Get<ShapesLayer>(unsigned) const;
template const shared_ptr<ArtisticLayer>& WorkSpace::Get<ArtisticLayer>(unsigned) const;

const SharedPtr<PixelPlane>& WorkSpace::RasterLayerPlane(unsigned id) const
{
    // The function returns a reference, so the empty case needs an object that outlives the call.
    static const SharedPtr<PixelPlane> s_empty;
    const shared_ptr<RasterLayer>& layer = Get<RasterLayer>(id);
    return layer ? layer->Plane() : s_empty;
}

DataStorage::DataPyramid& WorkSpace::SG_DataPyramid(eSGValidationMode m) const
{
    // The asynchronous mode skips validation and returns the pyramid as it stands, which may lag
    // behind the document. The other modes validate before returning.
    if (m != SGValidateAsync)
        m_sceneGraph->Validate(m);
    return m_sceneGraph->DisplayPyramid();
}

DataStorage::DataPyramid& WorkSpace::SG_SelectionPyramid(eSGValidationMode m) const
{
    if (m != SGValidateAsync)
        m_sceneGraph->Validate(m);
    // Same rule as for the display pyramid: only the modes other than asynchronous bring it up to
    // date first.
    return m_sceneGraph->SelectionPyramid();
}

// ---------------------------------------------------------------------------------------------
// Notification

unsigned WorkSpace::buildTree(eWorkSpaceChanges flags, int extraMode)
{
    // A rebuild request outranks WSC_TreeMode4, and with neither just the nodes are built. The
    // return value is itself a set of change flags, which callers merge into their own so that
    // effects of the build are announced too.
    if (!m_document)
        return 0;
    int mode = SGBuildNodes;
    if (flags & WSC_TreeRebuild)
        mode = SGBuildCaches;
    else if (flags & WSC_TreeMode4)
        mode = SGBuildReinitPtrs;
    return m_sceneGraph->BuildTree(m_document, m_activeSelection, m_activeLayers, mode | extraMode);
}

void WorkSpace::applyDisplayChanges(eWorkSpaceChanges flags)
{
    // Visible channels are normalised at once, while work on the pyramids waits for a validated
    // scene graph. If both flags are set, the draw mode is handled and the selection pyramid is
    // not connected separately, the same precedence SG_Validated applies to the deferred bits.
    if (!(flags & (WSC_WorkingChannels | WSC_SelectionDisplay)))
        return;
    NormalizeVisibleChannels(true);
    if (m_sceneGraph->State() == kSceneGraphValidated) {
        if (flags & WSC_WorkingChannels)
            InitDrawModeFromWorkingChannels();
        else
            ConnectSelectionPyramid();
    } else {
        if (flags & WSC_WorkingChannels)
            m_deferred |= DeferredDrawMode;
        if (flags & WSC_SelectionDisplay)
            m_deferred |= DeferredSelectionPyramid;
    }
}

void WorkSpace::SendWorkSpaceChanges(eWorkSpaceChanges flags)
{
    // Resolution and guides go straight to the image window and are taken out of the flags. A call
    // with nothing else ends at the empty test below, without a signal and without touching the
    // pending set.
    if (flags & WSC_Dpi) {
        flags &= ~eWorkSpaceChanges(WSC_Dpi);
        DPI_ToImageWindow();
    }
    if (flags & WSC_Guides) {
        flags &= ~eWorkSpaceChanges(WSC_Guides);
        GuidesToImageWindow();
    }
    if (!flags)
        return;
    // A history change cannot wait: it turns the call into a delivery. The active group is
    // compared with the one last reported, and no group counts as id 0, so listeners hear about a
    // group change just once.
    if (flags & WSC_History) {
        if (flags & WSC_DocumentReplaced)
            flags |= eWorkSpaceChanges(0x7e0);
        flags |= WSC_Deliver;
        const UndoRedo* group = m_history.ActiveGroup();
        const int groupId = group ? group->id : 0;
        if (groupId != m_activeHistoryGroup) {
            m_activeHistoryGroup = groupId;
            flags |= WSC_HistoryGroup;
        }
    }
    // Compares addresses only, and m_lastDelivered is not an owner, so it must never be
    // dereferenced. Without a delivery the flag waits in m_pending with the rest.
    if (m_document.get() != m_lastDelivered) {
        m_lastDelivered = m_document.get();
        flags |= WSC_SnapshotChanged;
    }
    const eWorkSpaceChanges all = m_pending | flags;
    if (flags & WSC_Deliver) {
        flags = all;
        // Cleared before any listener runs. A listener that calls back into this function then
        // starts a new set and does not have the same flags delivered twice.
        m_pending = {};
        // The tree comes first because the steps after it work on its result, and the flags it
        // returns must be merged before the tool, the filter and the signal see them.
        if (flags & (WSC_TreeChanged | WSC_TreeRebuild))
            flags |= eWorkSpaceChanges(int(buildTree(flags, 0)));
        if (flags & WSC_History) {
            m_sceneGraph->UpdateInitLayerPtr();
            SnapLayersToImageWindow(ActiveLayers());
        }
        applyDisplayChanges(flags);
        // The tool is called only for the bits it cares about, and not at all if none remain.
        // Without an image window that is just 0x8000. A tool that ignores selection changes gets
        // the same mask less bits 0x120.
        if (m_tool) {
            const unsigned mask =
                !m_tool->ImageWindow() ? 0x8000u : (m_tool->IgnoresSelectionChanges() ? 0x4086d4u : 0x4087f4u);
            if (unsigned(flags) & mask)
                m_tool->WorkSpaceChanged(int(unsigned(flags) & mask));
        }
        if (m_filter) {
            const unsigned mask = m_filter->ImageWindow() ? 0x408010u : 0x8000u;
            if (unsigned(flags) & mask)
                m_filter->WorkSpaceChanged(int(unsigned(flags) & mask));
        }
        // Signal listeners get the full set, unlike the tool and the filter, and come last, when
        // the scene graph and both of them are up to date.
        emit WorkSpaceChanges(int(flags));
        return;
    }
    // Without a delivery request the flags just accumulate. WSC_ApplyOnly still brings the tree
    // and the display up to date at this point, but the tool, the filter and the listeners are
    // told nothing yet.
    m_pending = all;
    if (!(all & WSC_ApplyOnly))
        return;
    if (m_pending & (WSC_TreeChanged | WSC_TreeRebuild))
        m_pending |= eWorkSpaceChanges(int(buildTree(m_pending, SGBuildForce)));
    applyDisplayChanges(m_pending);
    // Clears bits 0x280003 after the work above. All other bits stay pending and go out with the
    // next delivery.
    m_pending &= eWorkSpaceChanges(int(0xffd7fffcu));
}

void WorkSpace::EmitRemove_NIG_Filter()
{
    // Emitted directly and not through SendWorkSpaceChanges, so it neither waits for a delivery
    // nor flushes the pending flags.
    if (m_filter)
        emit WorkSpaceChanges(int(WSC_FilterRemoved));
}

void WorkSpace::SG_Validated(const DocumentData* doc)
{
    // Does the work that was put off while the scene graph was not validated. A pending draw mode
    // covers a pending selection pyramid. Thumbnails are left alone while a transaction is open,
    // since the snapshot is still changing, and Commit takes care of them.
    if (m_deferred & DeferredDrawMode)
        InitDrawModeFromWorkingChannels();
    else if (m_deferred & DeferredSelectionPyramid)
        ConnectSelectionPyramid();
    if ((m_deferred & DeferredThumbnails) && !InTransaction())
        GenerateThumbnails(doc);
}

// The scene graph's requests in order: the composite of the shown snapshot comes from the
// smallest up-to-date level of the composite cache; layers, masks and selections from their own
// pixels (as they lie in their raster, not placed in the document). Requests that can wait for
// the cache are kept for the next call.
void WorkSpace::GenerateThumbnails(const DocumentData* doc)
{
    // A reference to the scene graph's own list. Requests worth keeping are collected apart and
    // swapped in at the end, so the list is not altered while it is being walked.
    std::vector<sThumbnailInfo>& requests = m_sceneGraph->ThumbnailRequests();
    std::vector<sThumbnailInfo> kept;
    bool currentSeen = false;
    bool handed = false;
    for (const sThumbnailInfo& request : requests) {
        const DocumentData* snapshot = request.document.get();
        if (!snapshot)
            continue;
        const bool current = snapshot == doc;
        currentSeen = currentSeen || current;
        // The composite cache shows one snapshot, so it can only serve requests for that one, and
        // not while the scene graph is in state 1.
        const bool cache = current && m_sceneGraph->State() != 1;
        const unsigned id = request.id;
        if (request.type == ThumbnailLayer && id == 0) {
            const LayerGroup* root = snapshot->RootGroup().get();
            if (!root)
                continue;
            // The old thumbnail is emptied before the job is queued, so an outdated picture is not
            // shown meanwhile. The empty tag is also what UseUndoPosition tests to see that a
            // composite is missing.
            root->UpdateThumbnail(QImage(), false, QString());
            const auto& levels = m_sceneGraph->CompositeCache().levels();
            if (cache && !levels.empty()) {
                // Searches from the last level towards the first for one without dirty channels.
                // With five levels of which only index 4 is dirty, index 3 is taken. If all are
                // dirty, level 0 is used.
                size_t level = 0;
                for (size_t i = levels.size(); i-- > 0;) {
                    if (levels[i].dirty().channels.isEmpty()) {
                        level = i;
                        break;
                    }
                }
                m_thumbnails->AddJob(ThumbnailLayer, snapshot, root, levels[level].plane());
                // A composite that cannot be made yet is kept once a request for the given
                // snapshot has been met, this one included. One that comes earlier in the list for
                // another snapshot is dropped.
                handed = true;
            } else if (currentSeen) {
                kept.push_back(request);
            }
        } else if (request.type == ThumbnailLayer || request.type == ThumbnailMask) {
            const Layer* layer = snapshot->GetLayer(id).get();
            if (!layer)
                continue;
            const bool mask = request.type == ThumbnailMask;
            const int kind = layer->LayerType();
            // Only these three kinds provide pixels of their own through RasterPlane(). Groups and
            // adjustment layers get no image here, but their masks do.
            if (!mask && kind != LayerTypeRaster && kind != LayerTypeShapes && kind != LayerTypeArtistic)
                continue;
            layer->UpdateThumbnail(QImage(), mask, QString());
            PixelPlane plane;
            if (mask && layer->Mask())
                plane = PixelPlane(*layer->Mask(), Channel::Mask);
            else if (!mask)
                plane = layer->RasterPlane();
            // With no pixels there is nothing for the worker to do. The emptied thumbnail is
            // already the result, so readiness is reported directly and listeners do not wait for
            // a job that never runs.
            if (plane.width() <= 0 || plane.height() <= 0) {
                emit ThumbnailReady(request.type, int(id));
                continue;
            }
            m_thumbnails->AddJob(eThumbnailType(request.type), snapshot, layer, plane);
            handed = true;
        } else if (request.type == ThumbnailSelection) {
            const Selection* sel = snapshot->GetSelection(id, false).get();
            if (!sel)
                continue;
            sel->UpdateThumbnail(QImage(), QString());
            if (!sel->Raster()) {
                emit ThumbnailReady(ThumbnailSelection, int(id));
                continue;
            }
            m_thumbnails->AddJob(ThumbnailSelection, snapshot, sel, PixelPlane(*sel->Raster(), Channel::Selection));
            handed = true;
        }
    }
    requests.swap(kept);
    if (requests.empty())
        m_deferred &= ~DeferredThumbnails;
    // The worker is enabled after all jobs are queued. This also turns it back on after
    // SetDocuments has switched it off.
    if (handed)
        m_thumbnails->SetEnableJobContext(true);
}

void WorkSpace::SignalFromThumbnailThread(int tag, const void* job)
{
    // The result is matched against the current document, which may have changed since the job was
    // queued. Listeners are told only if StoreResult accepts it and fills in the type and id.
    if (tag != 0)
        return;
    int type = 0;
    unsigned id = 0;
    if (Detail::ThumbnailThread::StoreResult(job, m_document.get(), type, id))
        emit ThumbnailReady(type, int(id));
}

// ---------------------------------------------------------------------------------------------
// Selections

void WorkSpace::SetActiveSelection(unsigned id)
{
    if (id == m_activeSelection)
        return;
    // Remembers what was active when the selection is cleared. With 4 active, setting 0 stores 4,
    // and setting 7 afterwards stores 0 again. CreateSelectionRaster falls back on this id.
    m_lastActiveSelection = id != 0 ? 0 : m_activeSelection;
    m_activeSelection = id;
    eWorkSpaceChanges flags;
    // Inside a transaction the id is written into the snapshot, and the scene graph must then get
    // the document pointer again, since ExclusiveData() may have replaced the object. Outside one
    // the snapshot stays untouched and only the member changes, until a later Commit writes it in.
    if (InTransaction()) {
        m_document.ExclusiveData()->SetActiveSelection(id);
        m_sceneGraph->UpdateDocumentPtr(m_document);
        flags = WSC_Deliver | WSC_ActiveSelection | WSC_SelectionPixels;
    } else {
        m_savedSnapshot = nullptr;
        flags = WSC_Deliver | WSC_ActiveSelection | WSC_SelectionPixels | WSC_SnapshotChanged;
    }
    const Selection* sel = m_document ? m_document->GetSelection(id, false).get() : nullptr;
    flags |= eWorkSpaceChanges(int(m_sceneGraph->SetActiveSelection(sel)));
    SendWorkSpaceChanges(flags);
}

// Adds the selection next to refId as the mode says and returns its id. The parameter is a
// reference because assigning an id can detach it, so the caller's holder may point to another
// object afterwards. Raw pointers taken before the call must not be used after it.
unsigned WorkSpace::AddSelection(shared_ptr<Selection>& sel, bool makeActive, unsigned refId, eInsertMode mode)
{
    requireTransaction();
    if (sel->Id() == 0)
        sel.ExclusiveData()->SetId(m_document->MakeSelectionId());
    sel->InitValidation(m_document.get(), false);
    const unsigned id = m_document.ExclusiveData()->AddSelection(sel, refId, mode);
    QImage image;
    if (!sel->GetThumbnail(image, -1))
        m_sceneGraph->GenOthersThumbnail(ThumbnailSelection, m_document.get(), id);
    eWorkSpaceChanges flags = WSC_SelectionList;
    // Sets the members directly and not through SetActiveSelection, so that adding and activating
    // go out as one notification.
    if (makeActive) {
        m_activeSelection = id;
        m_lastActiveSelection = 0;
        flags = eWorkSpaceChanges(int(m_sceneGraph->SetActiveSelection(sel.get()))) | eWorkSpaceChanges(0x700);
    }
    SendWorkSpaceChanges(flags);
    return id;
}

// Finds or makes an unlocked selection to draw into and returns its writable raster. The active
// selection is tried first, or the last active one if none is. A locked active one is cloned when
// reuseActive is set, otherwise the first unlocked one in the list is taken, and failing that a
// new one is made. For example, with 3 active and locked, 5 unlocked and reuseActive false, 5 is
// chosen.
DataChannel* WorkSpace::CreateSelectionRaster(Selection*& out, bool makeActive, bool reuseActive)
{
    requireTransaction();
    out = nullptr;
    const unsigned candidate = m_activeSelection != 0 ? m_activeSelection : m_lastActiveSelection;
    const shared_ptr<Selection>& found = m_document->GetSelection(candidate, false);
    unsigned chosen = 0;
    if (found && !found->IsLocked()) {
        chosen = candidate;
    } else if (found && reuseActive && m_activeSelection != 0) {
        // A locked active selection is copied: the copy takes the pixels and the edit.
        shared_ptr<Selection> copy(static_cast<Selection*>(found->Clone()));
        Selection* c = copy.get();
        // Id 0 makes AddSelection assign a new one. Keeping the cloned id would leave two
        // selections with the same id in the document.
        c->SetId(0);
        c->SetName(NextSelectionName());
        c->SetLocked(false);
        c->UpdateThumbnail(QImage(), QString());
        // The clone may still share its pixels with the locked original, so they are detached here
        // before the edit can reach them.
        c->rwRaster().exclusiveData();
        AddSelection(copy, makeActive, 0, InsertAtReference);
        // Read after AddSelection, which may have replaced the object in the holder.
        out = copy.get();
        out->SetDirtyOpacityBounds();
        return copy->rwRaster().exclusiveData();
    } else {
        for (const shared_ptr<Selection>& s : m_document->Selections()) {
            if (s && !s->IsLocked()) {
                chosen = s->Id();
                break;
            }
        }
    }

    const SizeT<int> size = m_document->GetSize();
    // No unlocked selection exists, so a new one is made with an 8-bit raster of the document's
    // size.
    if (chosen == 0) {
        shared_ptr<Selection> sel(new Selection);
        sel->SetRaster(SharedPtr<DataChannel>(new DataChannel(size, DataStorage::TypeU8)));
        sel->SetName(NextSelectionName());
        AddSelection(sel, makeActive, 0, InsertAtReference);
        out = sel.get();
        out->SetDirtyOpacityBounds();
        return sel->rwRaster().exclusiveData();
    }

    shared_ptr<Selection>& holder = rwGetSelection(m_document, chosen, 0);
    Selection* sel = holder.get();
    out = sel;
    DataChannel* raster = nullptr;
    // Only an active selection that is to be reused keeps its pixels. Every other choice below
    // gets a fresh raster of document size with its offset back at 0, 0.
    if (reuseActive && chosen == m_activeSelection) {
        raster = sel->rwRaster().exclusiveData();
        m_sceneGraph->InvalidateSelection(chosen);
        SendWorkSpaceChanges(eWorkSpaceChanges(0x600));
    } else {
        sel->SetRaster(SharedPtr<DataChannel>(new DataChannel(size, DataStorage::TypeU8)));
        sel->SetOffset(PointT<int>(0, 0));
        raster = sel->rwRaster().exclusiveData();
        eWorkSpaceChanges flags;
        // An already active selection just needs its display refreshed. Another one is switched to
        // if makeActive is set, and otherwise it changes without touching what is shown.
        if (chosen == m_activeSelection) {
            m_sceneGraph->InvalidateSelection(chosen);
            flags = eWorkSpaceChanges(0x600);
        } else if (makeActive) {
            m_activeSelection = chosen;
            m_lastActiveSelection = 0;
            flags = eWorkSpaceChanges(int(m_sceneGraph->SetActiveSelection(sel))) | eWorkSpaceChanges(0x600);
            m_sceneGraph->GenOthersThumbnail(ThumbnailSelection, m_document.get(), chosen);
        }
        SendWorkSpaceChanges(flags);
    }
    sel->SetDirtyOpacityBounds();
    return raster;
}

// Moves a selection, with the document size passed along for the new position. Only the active
// selection leads to an invalidation and a notification. Moving another one changes the snapshot
// silently.
void WorkSpace::TranslateSelection(unsigned id, const PointT<int>& delta)
{
    requireTransaction();
    shared_ptr<Selection>& holder = rwGetSelection(m_document, id, 0);
    if (!holder)
        return;
    Selection::Buffers buffers;
    holder->Translate(delta, m_document->GetSize(), buffers, XFormStrategy());
    if (id == m_activeSelection) {
        m_sceneGraph->InvalidateSelection(id);
        SendWorkSpaceChanges(eWorkSpaceChanges(0x600));
    }
}

// ---------------------------------------------------------------------------------------------
// Invalidation

void WorkSpace::InvalidateSelection(unsigned id, bool markBounds)
{
    // The mark is set through read-only access, so it needs no transaction and detaches nothing.
    if (markBounds && m_document) {
        if (const Selection* sel = m_document->GetSelection(id, false).get())
            sel->SetDirtyOpacityBounds();
    }
    m_sceneGraph->InvalidateSelection(id);
}

void WorkSpace::InvalidateSelection(unsigned id, const tRegion<int>& region, bool markBounds)
{
    // The region limits only what the scene graph refreshes. The opacity bounds are marked for the
    // selection as a whole, because a local change can still move them.
    if (markBounds && m_document) {
        if (const Selection* sel = m_document->GetSelection(id, false).get())
            sel->SetDirtyOpacityBounds();
    }
    m_sceneGraph->InvalidateSelection(id, region);
}

namespace {
// Mask and layer have separate opacity bounds, and only the channels that define them matter. A
// change to colour channels alone marks neither, as it cannot move the edge of the opaque area.
void markLayerBounds(const DocumentData* doc, unsigned id, const ChannelSet& channels)
{
    if (!doc)
        return;
    const Layer* layer = doc->GetLayer(id).get();
    if (!layer)
        return;
    if (channels.contains(Channel::Mask))
        layer->SetDirtyMaskOpacityBounds();
    if (channels.contains(Channel::Alpha))
        layer->SetDirtyOpacityBounds();
}
} // namespace

void WorkSpace::InvalidateLayer(unsigned id, bool markBounds)
{
    // Without an explicit set, the change is assumed to concern the channels currently being
    // worked on.
    InvalidateLayer(id, m_sceneGraph->WorkingChannels(), markBounds);
}

void WorkSpace::InvalidateLayer(unsigned id, const ChannelSet& channels, bool markBounds)
{
    if (markBounds)
        markLayerBounds(m_document.get(), id, channels);
    m_sceneGraph->InvalidateLayer(id, channels);
}

void WorkSpace::InvalidateLayer(unsigned id, const ChannelSet& channels, const tRegion<int>& region, bool markBounds)
{
    if (markBounds)
        markLayerBounds(m_document.get(), id, channels);
    m_sceneGraph->InvalidateLayer(id, channels, region);
}

void WorkSpace::InvalidateLayerEffects(unsigned id, int effect)
{
    // The affected channels come from the layer itself, so an unknown id ends here. The overload
    // that is given the channels needs no lookup.
    const Layer* layer = m_document ? m_document->GetLayer(id).get() : nullptr;
    if (!layer)
        return;
    m_sceneGraph->InvalidateLayerEffects(id, effect, layer->BlendChannels());
}

void WorkSpace::InvalidateLayerEffects(unsigned id, int effect, const ChannelSet& channels)
{
    m_sceneGraph->InvalidateLayerEffects(id, effect, channels);
}

// ---------------------------------------------------------------------------------------------
// Names

QString WorkSpace::NextLayerName(int kind) const
{
    // Walks the layer tree for the highest number in use. With "Layer 2" and "Layer 5 copy" the
    // result is "Layer 6", and an empty document gives "Layer 1". The name is not reserved: two
    // calls without naming a layer in between return the same text.
    FindMaxLayerNameId finder(kind);
    if (m_document && m_document->RootGroup())
        m_document->RootGroup()->Accept(&finder);
    const char* pattern = kind == LayerTypeGroup ? "Group %1" : "Layer %1";
    return QCoreApplication::translate("Document", pattern).arg(finder.next());
}

QString WorkSpace::NextSelectionName() const
{
    // Uses the same numbering rule as the layers, but over the document's selection list and as a
    // separate sequence.
    sMaxNameProcessing names;
    if (m_document) {
        for (const shared_ptr<Selection>& sel : m_document->Selections()) {
            if (sel)
                names.CalcMaxNameId(sel->Name());
        }
    }
    return QCoreApplication::translate("Document", "Selection %1").arg(names.next());
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

bool WorkSpace::CanUndo() const
{
    // The history reports the position through these two arguments. Only whether one was found is
    // of interest here.
    int g = 0, p = 0;
    return !InTransaction() && m_history.GetUndoPosition(g, p);
}

bool WorkSpace::CanRedo() const
{
    int g = 0, p = 0;
    return !InTransaction() && m_history.GetRedoPosition(g, p);
}

void WorkSpace::Undo()
{
    moveInHistory(false);
}

void WorkSpace::Redo()
{
    moveInHistory(true);
}

// Common path of Undo and Redo. The history looks up the target position and moves there, then
// UseUndoPosition makes its snapshot the current one.
void WorkSpace::moveInHistory(bool forward)
{
    if (InTransaction()) {
        // Moving now would drop the open transaction's start from under it.
        qWarning("WorkSpace::%s: ignored while a transaction is open", forward ? "Redo" : "Undo");
        return;
    }
    pushBusy(5);
    int group = 0, position = 0;
    const bool found = forward ? m_history.GetRedoPosition(group, position)
                               : m_history.GetUndoPosition(group, position);
    // If there is no step or the move is refused, the document stays as it is, but the tree and
    // history are still announced so that views show the true state.
    if (found && m_history.SetPosition(group, position, true))
        UseUndoPosition();
    else
        SendWorkSpaceChanges(WSC_TreeChanged | WSC_History);
    popBusy();
}

// Makes the history's current snapshot the shown one. Differences in resolution and guides are
// worked out before m_document is replaced, because both snapshots are needed for that.
void WorkSpace::UseUndoPosition()
{
    const shared_ptr<DocumentData> target = m_history.ActualDocument();
    eWorkSpaceChanges flags = WSC_History | WSC_DocumentReplaced;
    if (target != m_document) {
        if (m_document && target) {
            if (dpiDiffers(m_document.get(), target.get()))
                flags |= WSC_Dpi;
            if (guidesDiffer(m_document.get(), target.get()))
                flags |= WSC_Guides;
        }
        m_document = target;
        // With this mode pending, the active layers and selection are kept and not read from the
        // target snapshot.
        if (m_pending & WSC_TreeMode4) {
            flags |= WSC_TreeChanged;
        } else {
            // The active part decides which channels are edited. If it is the same in both
            // snapshots, a tree update is enough, otherwise the working channels have to be
            // switched as well.
            const int partBefore = m_activeLayers.activePart;
            takeViewState(m_document.get());
            if (m_activeLayers.activePart == partBefore) {
                flags |= WSC_TreeChanged;
            } else {
                // One active layer with a non-zero part works on the mask alone. Going back from
                // there, a single working channel is widened to all channels of the document. In
                // the remaining case the set is passed on empty.
                ChannelSet channels;
                if (m_activeLayers.activePart != 0 && m_activeLayers.ids.size() == 1)
                    channels.addChannel(Channel::Mask);
                else if (m_sceneGraph->WorkingChannels().count() == 1)
                    channels = m_document->GetChannelSet();
                if (m_activeLayers.ids.size() == 1 && m_activeLayers.ids[0] != 0)
                    m_sceneGraph->SetActiveLayer(m_document->GetLayer(m_activeLayers.ids[0]).get(),
                                                 m_activeLayers.activePart);
                m_sceneGraph->SetWorkingChannels(channels);
                // Read back from the scene graph, so that the visible channels match what it
                // actually uses.
                m_visibleChannels = m_sceneGraph->WorkingChannels();
                flags |= eWorkSpaceChanges(0xc5);
            }
        }
    }
    // An empty tag means that this snapshot has no finished composite thumbnail, for instance
    // because GenerateThumbnails emptied it and no result was stored. It is requested again and
    // served once the scene graph allows.
    if (m_document && m_document->RootGroup() && m_document->RootGroup()->GetThumbnailTag(false).isEmpty()) {
        m_sceneGraph->GenLayersThumbnail(m_document.get(), 0, kRequestComposite);
        m_deferred |= DeferredThumbnails;
    }
    SendWorkSpaceChanges(flags);
}

void WorkSpace::SetUndoMaxSize(int n)
{
    m_history.SetMaxSize(n);
    SendWorkSpaceChanges(WSC_History);
}

// ---------------------------------------------------------------------------------------------
// Loading

void WorkSpace::validateSnapshot(shared_ptr<DocumentData>& doc, bool requestThumbnails)
{
    // Fills in what a loaded snapshot may lack: a profile suited to its colour space, metadata,
    // and layer names. ExclusiveData() is called only for a missing part, so a complete snapshot
    // is not copied here.
    if (!doc)
        return;
    if (!doc->GetProfile()) {
        const DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
        const DataStorage::ColorSpace space = doc->GetChannelSet().colorSpace();
        doc.ExclusiveData()->SetProfile(registry->Get(registry->ProfileName(space)));
    }
    if (!doc->GetMetaData())
        doc.ExclusiveData()->SetMetaData(shared_ptr<MetaData>(new MetaData));
    // Every snapshot is validated, but only the one to be shown requests thumbnails.
    InitValidations visitor(doc.get(), requestThumbnails ? m_sceneGraph.get() : nullptr);
    if (doc->RootGroup())
        doc->RootGroup()->Accept(&visitor);
    if (!visitor.unnamed.empty()) {
        // Names continue after those of this snapshot, so it is the current one meanwhile.
        shared_ptr<DocumentData> keep = m_document;
        // NextLayerName reads m_document, hence the swap. Each name is set before the next is
        // made, so two unnamed layers in a snapshot whose highest is "Layer 4" become 5 and 6.
        m_document = doc;
        for (unsigned id : visitor.unnamed) {
            const Layer* layer = m_document->GetLayer(id).get();
            if (layer)
                const_cast<Layer*>(layer)->SetName(NextLayerName(layer->LayerType()));
        }
        m_document = keep;
    }
    if (requestThumbnails && !m_sceneGraph->ThumbnailRequests().empty() && doc->RootGroup()) {
        QImage image;
        // If the composite thumbnail is there after all, its request is superfluous. The loop has
        // to stop after erasing, because the iterator is no longer valid.
        if (doc->RootGroup()->GetThumbnail(image, false, -1)) {
            std::vector<sThumbnailInfo>& requests = m_sceneGraph->ThumbnailRequests();
            for (auto it = requests.begin(); it != requests.end(); ++it) {
                if (it->type == ThumbnailLayer && it->id == 0) {
                    requests.erase(it);
                    break;
                }
            }
        }
    }
    m_deferred |= DeferredThumbnails;
}

void WorkSpace::SetDocuments(const snapshots_t& snapshots, const QString& name, bool saved)
{
    // Replacing the history now would discard the start of the open transaction, and its later
    // Commit or Rollback would have nothing to refer to.
    if (InTransaction()) {
        qWarning("WorkSpace::SetDocuments: ignored while a transaction is open");
        return;
    }
    // Takes down the open document first. The thumbnail worker is halted and the scene graph
    // cleared before the snapshots are released, as both work with pointers into them.
    if (m_document) {
        // (No clipboard reference to this work space is kept in this build.)
        m_thumbnails->SetEnableJobContext(false);
        m_sceneGraph->Clear();
        m_sceneGraph->ThumbnailRequests().clear();
        m_document.reset();
        m_savedSnapshot = nullptr;
        m_lastDelivered = nullptr;
        takeViewState(nullptr);
        m_documentName.clear();
        // The history is replaced as a whole, and only its size limit carries over to the new one.
        UndoRedoTree fresh;
        fresh.SetMaxSize(m_history.MaxSize());
        m_history.swap(fresh);
        m_pending = {};
        m_deferred = 0;
        m_activeHistoryGroup = 0;
    }
    m_documentName = name;
    // An empty list is a valid call: it closes the open document and leaves just the given name.
    if (snapshots.list.empty())
        return;

    // The list is the caller's; validated copies of its holders take its place.
    snapshots_t list = snapshots;
    const int count = int(list.list.size());
    // An index outside the list falls back to the last snapshot. With three entries, both -1 and 7
    // give index 2.
    const int current = list.current < 0 || list.current >= count ? count - 1 : list.current;
    for (int i = 0; i < count; ++i)
        validateSnapshot(list.list[size_t(i)].document, i == current);

    // Unnamed snapshots (the last one excepted) are numbered after the highest number in use.
    int highest = 0;
    // Only names with a number after their last blank count, so "Snapshot 4" gives 4 and "Start"
    // is ignored.
    for (const SnapshotInfo& entry : list.list) {
        const int blank = entry.name.lastIndexOf(QLatin1Char(' '));
        if (entry.name.isEmpty() || blank < 0)
            continue;
        bool ok = false;
        const int n = entry.name.mid(blank + 1).toInt(&ok, 10);
        if (ok && n > highest)
            highest = n;
    }
    // With "Snapshot 4" followed by two empty names, the second becomes "Snapshot 5" and the last
    // stays empty. The INT_MAX test keeps the increment from overflowing.
    for (int i = 0; i + 1 < count; ++i) {
        SnapshotInfo& entry = list.list[size_t(i)];
        if (entry.name.isEmpty() && highest < INT_MAX)
            entry.name = QCoreApplication::translate("Document", "Snapshot %1").arg(++highest);
    }

    const SnapshotInfo* opened = m_history.Init(list);
    m_document = opened->document;
    // Set in advance so that the notification below does not also report a changed snapshot.
    // WSC_DocumentReplaced already says so.
    m_lastDelivered = m_document.get();
    // Remembers the snapshot that matches the saved state by its address. A document opened as
    // unsaved has none.
    m_savedSnapshot = saved ? m_document.get() : nullptr;
    takeViewState(m_document.get());
    // The rulers, guides and snapping rectangles of the window follow the opened document (the
    // delivery below brings the snapping rectangles).
    DPI_ToImageWindow();
    GuidesToImageWindow();
    SendWorkSpaceChanges(WSC_History | WSC_DocumentReplaced | WSC_WorkingChannels | WSC_TreeChanged);
}

} // namespace Nurvo::Document
