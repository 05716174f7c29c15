/*
 * Carries a panel's edits into the document inside one transaction. begin opens it, change makes
 * the layer writable on the first edit and puts an altered copy of the effect in place on each,
 * and finish compares the result with the starting effect to choose between commit and rollback.
 * The target names the layer as it was and the effect's index; m_layerRW holds the writable layer
 * once there is one.
 */
#include "document/effects/EffectEditSession.h"

#include "document/model/Layer.h"
#include "document/workspace/WorkSpace.h"

#include <QCoreApplication>

namespace Nurvo::Document {

namespace {

const LayerEffect* effectOf(const Layer* layer, int index)
{
    // A missing layer, or an index that no longer fits its list, gives null instead of a read past
    // the end.
    if (!layer || index < 0 || index >= int(layer->Effects().size()))
        return nullptr;
    return layer->Effects()[std::size_t(index)].get();
}

} // namespace

EffectEditSession::EffectEditSession(const LayerEffect::DataPointers& target) : m_target(target)
{}

EffectEditSession::~EffectEditSession() = default;

void EffectEditSession::begin(WorkSpace* ws)
{
    m_ws = ws;
    if (ws)
        ws->BeginTransaction(QCoreApplication::translate("LayerEffects", "Layer Effect Options"), QString(), 18);
}

bool EffectEditSession::active() const
{
    return m_ws && m_ws->InTransaction();
}

const LayerEffect* EffectEditSession::starting() const
{
    return effectOf(m_target.layer, m_target.index);
}

const LayerEffect* EffectEditSession::current() const
{
    return m_layerRW ? effectOf(m_layerRW, m_target.index) : starting();
}

void EffectEditSession::change(const std::function<void(LayerEffect&)>& write, bool applyNow)
{
    // Checked before the layer is made writable, so a call with nothing to edit leaves the
    // document alone.
    if (!active() || !m_target.layer || !current())
        return;
    const unsigned id = m_target.layer->Id();
    if (!m_layerRW) {
        // rwGetLayer made the layer this snapshot's own and told the scene graph; taking it
        // exclusive again would clone it away from the node that shows it.
        shared_ptr<Layer>& holder = m_ws->rwGetLayer(m_ws->rwDocument(), id, 0);
        if (!holder)
            return;
        m_layerRW = holder.get();
    }
    shared_ptr<LayerEffect>* slot = m_layerRW->rwEffect(m_target.index);
    if (!slot || !*slot)
        return;
    shared_ptr<LayerEffect> fresh(static_cast<LayerEffect*>((*slot)->Clone()));
    // The copy is altered before it goes into the slot, so the layer never holds a half-written
    // effect.
    write(*fresh);
    *slot = fresh;
    m_ws->InvalidateLayerEffects(id, m_target.index);
    if (applyNow)
        m_ws->SendWorkSpaceChanges(WSC_ApplyOnly);
}

void EffectEditSession::finish(bool ok)
{
    WorkSpace* ws = m_ws;
    if (!ws)
        return;
    // Later signals of the controls must not write into the snapshot left behind.
    m_ws = nullptr;
    if (!ws->InTransaction())
        return;
    const LayerEffect* before = starting();
    const LayerEffect* now = m_layerRW ? effectOf(m_layerRW, m_target.index) : nullptr;
    // With no edit `now` is null and the transaction is rolled back. An edit taken back to its
    // starting value also compares equal and leaves no commit.
    const bool changed = now && !(before && before->IsEqualParameters(now));
    if (ok && changed)
        ws->Commit();
    else
        ws->Rollback();
}

} // namespace Nurvo::Document
