#include "document/adjustments/AdjustmentEditSession.h"

#include "document/adjust/AdjustLayer.h"
#include "document/adjust/Adjustment.h"
#include "document/model/DocumentData.h"
#include "document/workspace/WorkSpace.h"

#include <QCoreApplication>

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

void AdjustmentEditSession::finish(bool ok)
{
    WorkSpace* ws = m_ws;
    if (!ws)
        return;
    // Later signals of the controls must not write into the snapshot left behind.
    m_ws = nullptr;
    if (!ws->InTransaction())
        return;
    const bool changed = m_edited && !(m_before && m_before->IsEqualParameters(m_edited.get()));
    if (ok && changed)
        ws->Commit();
    else
        ws->Rollback();
}

} // namespace Nurvo::Document
