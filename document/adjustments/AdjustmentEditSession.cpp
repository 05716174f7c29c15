/*
 * Runs one edit of an adjustment layer as a single work-space transaction. begin opens it and
 * keeps the starting adjustment, change installs an edited clone in the layer, and finish commits
 * or rolls back. current prefers the latest edited copy over the starting one, so successive
 * changes build on each other. m_ws is the switch of the session: while it is null, before begin
 * and after finish, change and finish do nothing and statisticsSource returns an empty source.
 */
#include "document/adjustments/AdjustmentEditSession.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjust/Adjustment.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "document/scenegraph/SceneGraph.h"
#include "document/workspace/WorkSpace.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nurvo::Document {

AdjustmentEditSession::AdjustmentEditSession(const AdjustLayer* layer) : m_layer(layer)
{}

AdjustmentEditSession::~AdjustmentEditSession() = default;

void AdjustmentEditSession::begin(WorkSpace* ws)
{
    m_ws = ws;
    if (m_layer)
        m_before = m_layer->GetAdjustment();
    if (ws)
        ws->BeginTransaction(QCoreApplication::translate("Adjustments", "Adjustment Property"), QString(), 18);
}

const Adjustment* AdjustmentEditSession::current() const
{
    if (m_edited)
        return m_edited.get();
    return m_before ? m_before.get() : (m_layer ? m_layer->GetAdjustment().get() : nullptr);
}

void AdjustmentEditSession::change(const std::function<void(Adjustment&)>& write)
{
    if (!m_ws || !m_layer || !current())
        return;
    if (!m_layerRW) {
        shared_ptr<AdjustLayer>& holder = m_ws->rwGet<AdjustLayer>(m_ws->rwDocument(), m_layer->Id(), 0);
        // rwGet made the layer this snapshot's own and told the scene graph; taking it exclusive
        // again would clone it away from the node that shows it.
        if (!holder)
            return;
        m_layerRW = holder.get();
    }
    shared_ptr<Adjustment> fresh(static_cast<Adjustment*>(current()->Clone()));
    write(*fresh);
    m_edited = fresh;
    m_layerRW->SetAdjustment(fresh);
    const DocumentData* doc = m_ws->Document().get();
    if (doc)
        m_ws->InvalidateLayer(m_layer->Id(), doc->GetChannelSet().filter(DataStorage::FilterColor), true);
}

AdjustmentEditSession::Source AdjustmentEditSession::statisticsSource() const
{
    Source source;
    if (!m_ws || !m_layer)
        return source;
    const unsigned id = m_layer->Id();
    // An id of 0 or 1 skips the lookup: id - 1 would wrap around in unsigned arithmetic or be 0.
    const shared_ptr<RasterLayer>& below = id > 1 ? m_ws->Get<RasterLayer>(id - 1) : shared_ptr<RasterLayer>();
    if (below) {
        source.plane = &below->RasterPlane();
    } else {
        const DataStorage::DataPyramid& pyramid = m_ws->SG_DataPyramid(SGValidateFull);
        if (pyramid.levelCount() > 0)
            source.level = &pyramid.level(std::max(pyramid.baseLevel(), pyramid.GetLevelForSize(2048)));
    }
    return source;
}

void AdjustmentEditSession::finish(bool ok)
{
    WorkSpace* ws = m_ws;
    if (!ws)
        return;
    // Later signals of the controls must not write into the snapshot left behind.
    m_ws = nullptr;
    if (!ws->InTransaction())
        return;
    // Without any change m_edited is null and the transaction rolls back even when ok is true, as
    // it does when the edits end up equal to the start. With no starting adjustment to compare
    // with, an edit counts as a change.
    const bool changed = m_edited && !(m_before && m_before->IsEqualParameters(m_edited.get()));
    if (ok && changed)
        ws->Commit();
    else
        ws->Rollback();
}

} // namespace Nurvo::Document
