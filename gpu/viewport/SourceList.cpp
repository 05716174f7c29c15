/*
 * Keeps a viewport's image sources in painting order and works out what each change means for the
 * base image and the next repaint. Objects are looked up by pointer with a linear search. Connect
 * and SetDrawEffect ask for an insertion index from the ordering groups while the item to be
 * placed is not in the list. Showing a main plane hides the visible one first; when the visible
 * one is hidden, disconnected or moved to another group, the first remaining one takes over.
 * Changes are reported through the host, with the repaint request last.
 */
#include "gpu/viewport/SourceList.h"

#include "datastorage/pixel/ChannelSet.h"

namespace Nurvo::GPU {

using DataView::DrawEffect;
using DataView::MainPlane;

namespace {

bool IsMain(const DrawItemWO& item)
{
    return item.DrawEffect() == MainPlane;
}

} // namespace

SourceList::SourceList(SourceListHost& host)
    : m_host(host)
{
}

SourceList::~SourceList() = default;

int SourceList::IndexOf(const QObject* object) const
{
    // Null never matches an item, so a null anchor in Connect yields -1 just like an unlisted one.
    if (object == nullptr)
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Object() == object)
            return int(i);
    return -1;
}

DrawItemWO* SourceList::Find(const QObject* object) const
{
    const int i = IndexOf(object);
    return i < 0 ? nullptr : m_items[size_t(i)].get();
}

bool SourceList::IsVisible(const QObject* object) const
{
    const DrawItemWO* item = Find(object);
    return item != nullptr && item->IsVisible();
}

DrawItemWO* SourceList::VisibleMain() const
{
    for (const auto& item : m_items)
        if (IsMain(*item) && item->IsVisible())
            return item.get();
    return nullptr;
}

// One entry per item in list order, so an index computed from the result fits m_items. It has to
// be taken again after an insertion or removal.
std::vector<int> SourceList::Groups() const
{
    std::vector<int> groups;
    groups.reserve(m_items.size());
    for (const auto& item : m_items)
        groups.push_back(OrderingGroup(item->DrawEffect()));
    return groups;
}

// Changes only the visibility flag; the callers report the new base image. `except` matters while
// the item being hidden is still listed, as it would otherwise be picked again. Without another
// main plane nothing is shown.
void SourceList::ShowFirstMain(const DrawItemWO* except)
{
    for (const auto& item : m_items)
        if (item.get() != except && IsMain(*item)) {
            item->SetVisible(true);
            return;
        }
}

bool SourceList::Connect(const QObject* object, const PointT<double>& baseOffset, DrawEffect effect, float opacity,
                         eInsertMode mode, const QObject* anchor)
{
    if (object == nullptr || IsConnected(object))
        return false;
    // Must be read before the insertion, when a visible main plane can only be another item. A
    // second main plane therefore starts hidden and leaves the first one showing.
    const bool hidden = effect == MainPlane && VisibleMain() != nullptr;
    const int at = InsertIndex(Groups(), OrderingGroup(effect), mode, IndexOf(anchor));
    std::unique_ptr<DrawItemWO> item = m_host.MakeItem(object, baseOffset, effect, opacity);
    if (hidden)
        item->SetVisible(false);
    DrawItemWO& added = **m_items.insert(m_items.begin() + at, std::move(item));
    m_host.FollowSource(object);
    // An item that starts hidden changes nothing on screen, so no repaint is requested for it.
    if (added.IsVisible()) {
        if (IsMain(added))
            m_host.BaseImageChanged();
        m_host.SetFullRepaint();
        m_host.RepaintSoon();
    }
    return true;
}

void SourceList::Disconnect(const QObject* object)
{
    DrawItemWO* found = Find(object);
    if (found == nullptr)
        return;
    // Remembered now because the SetVisible call below clears the flag.
    const bool wasVisible = found->IsVisible();
    // Hiding first lets the next main plane take over. Repaint is off here, which also holds back
    // BaseImageChanged until the item has left the list.
    if (wasVisible && IsMain(*found))
        SetVisible(object, false, false);
    m_host.UnfollowSource(object);
    const int at = IndexOf(object);
    // Moved into a local so that the item outlives its list entry: the cleanup and the main-plane
    // test below still need it.
    std::unique_ptr<DrawItemWO> item = std::move(m_items[size_t(at)]);
    m_items.erase(m_items.begin() + at);
    m_host.CleanupItem(*item);
    if (!wasVisible)
        return;
    if (IsMain(*item))
        m_host.BaseImageChanged();
    item.reset();
    m_host.SetFullRepaint();
    m_host.RepaintSoon();
}

std::vector<std::unique_ptr<DrawItemWO>> SourceList::TakeAll(bool& visibleMainRemoved)
{
    // Read while the items are still listed; no successor is shown, since all of them leave.
    visibleMainRemoved = VisibleMain() != nullptr;
    for (const auto& item : m_items)
        m_host.UnfollowSource(item->Object());
    // The explicit move is needed for a member and leaves the list empty.
    return std::move(m_items);
}

void SourceList::SetVisible(const QObject* object, bool visible, bool repaint)
{
    DrawItemWO* item = Find(object);
    bool changed = false;
    if (item != nullptr) {
        if (visible && !item->IsVisible()) {
            // The shown main plane is hidden before this one appears, which keeps at most one
            // visible.
            if (IsMain(*item))
                if (DrawItemWO* shown = VisibleMain())
                    shown->SetVisible(false);
            m_host.SetFullRepaint();
            item->SetVisible(true);
            changed = true;
        } else if (!visible && item->IsVisible()) {
            m_host.SetFullRepaint();
            item->SetVisible(false);
            if (IsMain(*item))
                ShowFirstMain(item);
            changed = true;
        } else if (!visible) {
            // Hiding a hidden item ends here, without a repaint request.
            return;
        }
    }
    // A caller that passes false must report a changed base image itself, as Disconnect does.
    if (!repaint)
        return;
    if (changed && IsMain(*item))
        m_host.BaseImageChanged();
    m_host.RepaintSoon();
}

void SourceList::SetDrawEffect(const QObject* object, DrawEffect effect, bool repaint)
{
    const int at = IndexOf(object);
    if (at < 0 || m_items[size_t(at)]->DrawEffect() == effect)
        return;
    DrawItemWO* result = m_items[size_t(at)].get();
    const DrawEffect old = result->DrawEffect();
    // Within one ordering group the item's position stays valid, so only the effect changes.
    if (OrderingGroup(old) == OrderingGroup(effect)) {
        result->SetDrawEffect(effect);
    } else {
        // Taken out first so that Groups and VisibleMain below see only the other items.
        std::unique_ptr<DrawItemWO> item = std::move(m_items[size_t(at)]);
        m_items.erase(m_items.begin() + at);
        const bool visibleMainRemoved = old == MainPlane && item->IsVisible();
        if (visibleMainRemoved)
            ShowFirstMain(nullptr);
        // Evaluated after a successor may have been shown. An item turning into a main plane is
        // hidden if another one is visible.
        const bool otherVisibleMain = VisibleMain() != nullptr;
        if (effect == MainPlane && otherVisibleMain)
            item->SetVisible(false);
        const int to = InsertIndex(Groups(), OrderingGroup(effect), InsertAbove, -1);
        if (old == DataView::Ants || effect == DataView::Ants) {
            // Another item class draws the outline; the new one keeps where and how strongly the
            // source was shown, and whether it was hidden.
            m_host.CleanupItem(*item);
            // Read after the main-plane rule above, so a replacement also inherits a hiding
            // decided there.
            const bool visible = item->IsVisible();
            std::unique_ptr<DrawItemWO> replaced =
                m_host.MakeItem(object, item->BaseOffset(), effect, item->Opacity());
            replaced->SetVisible(visible);
            item = std::move(replaced);
        } else {
            item->SetDrawEffect(effect);
        }
        result = m_items.insert(m_items.begin() + to, std::move(item))->get();
        // The base image changes when the visible main plane leaves its role, or when a new main
        // plane meets no visible rival.
        if (visibleMainRemoved || (effect == MainPlane && !otherVisibleMain))
            m_host.BaseImageChanged();
    }
    if (result->IsVisible()) {
        m_host.SetFullRepaint();
        if (repaint)
            m_host.RepaintSoon();
    }
}

void SourceList::SetChannelsFilter(const QObject* object, const DataStorage::ChannelSet& channels, bool repaint)
{
    DrawItemWO* item = Find(object);
    if (item == nullptr || item->ChannelsFilter() == channels)
        return;
    item->SetChannelsFilter(channels);
    // Done for hidden items too, so that content made with the old filter is not relied on when
    // they are shown later.
    item->MarkFullDirty(0);
    if (item->IsVisible()) {
        m_host.SetFullRepaint();
        if (repaint)
            m_host.RepaintSoon();
    }
}

} // namespace Nurvo::GPU
