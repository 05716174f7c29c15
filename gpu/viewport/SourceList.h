#pragma once

#include "gpu/viewport/DrawItemWO.h"

#include <memory>
#include <vector>

namespace Nurvo::GPU {

// What the source list asks of its viewport: making items, following their objects' signals,
// freeing GL objects, and the consequences of a change (base image, repaint).
class SourceListHost
{
public:
    // A new item for `object`; the viewport picks the item class by the effect.
    virtual std::unique_ptr<DrawItemWO> MakeItem(const QObject* object, const PointT<double>& baseOffset,
                                                 DataView::DrawEffect effect, float opacity) = 0;
    virtual void FollowSource(const QObject* object) = 0;
    virtual void UnfollowSource(const QObject* object) = 0;
    // Frees the item's GL objects when it holds any and the context can be made current.
    virtual void CleanupItem(DrawItemWO& item) = 0;
    // The visible main plane changed: re-derive the base image.
    virtual void BaseImageChanged() = 0;
    virtual void SetFullRepaint() = 0;
    // Repaint(1).
    virtual void RepaintSoon() = 0;

protected:
    ~SourceListHost() = default;
};

// The viewport's image sources, owned and kept sorted by ordering group (painted first to
// last). At most one main plane is visible; hiding or removing it shows the next one.
class SourceList
{
public:
    explicit SourceList(SourceListHost& host);
    ~SourceList();

    // False when `object` is already listed (its item is left as it is). `anchor` may be null or
    // an unlisted object.
    bool Connect(const QObject* object, const PointT<double>& baseOffset, DataView::DrawEffect effect, float opacity,
                 eInsertMode mode, const QObject* anchor);
    void Disconnect(const QObject* object);
    // Takes every item out, unfollowed, for the viewport to free with its context current once.
    // `visibleMainRemoved` tells whether the base image must be re-derived.
    std::vector<std::unique_ptr<DrawItemWO>> TakeAll(bool& visibleMainRemoved);

    void SetVisible(const QObject* object, bool visible, bool repaint);
    void SetDrawEffect(const QObject* object, DataView::DrawEffect effect, bool repaint);
    void SetChannelsFilter(const QObject* object, const DataStorage::ChannelSet& channels, bool repaint);

    DrawItemWO* Find(const QObject* object) const;
    bool IsConnected(const QObject* object) const { return Find(object) != nullptr; }
    bool IsVisible(const QObject* object) const;
    // The visible main-plane item, or null.
    DrawItemWO* VisibleMain() const;
    const std::vector<std::unique_ptr<DrawItemWO>>& Items() const { return m_items; }

private:
    int IndexOf(const QObject* object) const;
    std::vector<int> Groups() const;
    // Shows the first main-plane item other than `except`.
    void ShowFirstMain(const DrawItemWO* except);

    SourceListHost& m_host;
    std::vector<std::unique_ptr<DrawItemWO>> m_items;
};

} // namespace Nurvo::GPU
