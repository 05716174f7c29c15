/*
 * Binds image sources, decorations, view, schemes and repaint scheduling into one widget. Signals
 * from sources, decorations and the profile registry arrive in slots that mark the affected item
 * dirty and then ask for a repaint; m_fullRepaint is set before that request when more than the
 * item's own dirty area must be redrawn. Sources and decorations are borrowed: they must be
 * disconnected before they are destroyed, or the process ends in qFatal. GL objects are freed
 * between MakeCurrentGPU and DoneCurrentGPU, and that pair is entered only when an item reports
 * resources or the viewport itself goes.
 */
#include "gpu/viewport/FastViewport.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/decorations/SelectionDI.h"
#include "gpu/viewport/ClipperItem.h"
#include "gpu/viewport/VirtualImage.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace Nurvo::GPU {

using DataStorage::DataPyramid;

// The comma expression starts the clock before the scheduler's constructor runs; a start in the
// body would come after it.
FastViewport::FastViewport(QWidget* parent)
    : GPUWidget(parent)
    , m_scheduler((m_clock.start(), static_cast<RepaintHost&>(*this)))
    , m_sources(*this)
    , m_view(*this)
    , m_cursor(*this)
{
    setObjectName(QStringLiteral("FastViewport"));
    // Depth bits carry the clippers; the swap interval is ignored while the back buffer follows
    // the widget.
    sDisplayMode& mode = DisplayMode();
    mode.doubleBuffer = true;
    mode.followWidgetSize = true;
    mode.verticalSync = true;
    mode.depthBits = 24;
    auto* registry = DataStorage::ManagerCMM_Profile();
    // MonitorProfileChanged compares this pointer with the old profile to tell whether a change
    // concerns this viewport.
    m_monitor = registry->Get(registry->ProfileName(this));
    connect(registry, &DataStorage::cManagerCMM_Profile::ProfileChanged, this, &FastViewport::MonitorProfileChanged);
    // The title: hidden until a text is set; its picture is item 1.
    m_titleScheme = DataView::DefaultTitleScheme();
    // The viewport owns the title, while m_decorations merely borrows its pointers, the title's
    // included.
    m_titleDecoration = std::make_unique<Decoration>();
    m_titleDecoration->BeginConstruct(DataView::Overlay, 1.0f, false, Decoration::ePriority(1));
    m_titleDecoration->DrawImage(DataStorage::PixelPlane(), RectT<int>(0, 0, 0, 0), PointT<double>(0, 0), true, 1);
    m_titleDecoration->EndConstruct();
    // Input anywhere in the application wakes an idle animation cadence.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

FastViewport::~FastViewport()
{
    m_scheduler.Stop();
    // The title goes with the viewport: unlisted here, its textures freed below.
    const auto title = std::find(m_decorations.begin(), m_decorations.end(), m_titleDecoration.get());
    if (title != m_decorations.end()) {
        m_decorations.erase(title);
        // The title is a member and dies after this body, while the QObject base still holds its
        // connections. Without this its destroyed signal could still call DecorationDestroyed on a
        // half-destroyed viewport.
        disconnect(m_titleDecoration.get(), nullptr, this, nullptr);
        m_titleDecoration->SetConnected(false);
    }
    // If the context cannot be made current, the GL cleanup is skipped and the rest of the
    // teardown still runs.
    if (MakeCurrentGPU()) {
        if (m_titleDecoration->IsResourcesGPU())
            m_titleDecoration->CleanupGPU(this);
        OnCleanupGPU(false);
        DoneCurrentGPU();
    }
    bool mainRemoved = false;
    // The items are already out of the list when they die, and mainRemoved goes unused because a
    // dying viewport announces no base image.
    for (auto& item : m_sources.TakeAll(mainRemoved))
        item.reset();
}

std::unique_ptr<DrawItemWO> FastViewport::MakeItem(const QObject* object, const PointT<double>& baseOffset,
                                                   DataView::DrawEffect effect, float opacity)
{
    // The cast is unchecked, so the object must be a DataPyramid; the public calls take nothing
    // but pyramids.
    const auto* pyramid = static_cast<const DataPyramid*>(object);
    // An Ants source is a selection: it is drawn as its traced outline, always at full opacity.
    if (effect == DataView::Ants)
        return std::make_unique<SelectionDI>(this, pyramid, baseOffset);
    return std::make_unique<VirtualImage>(this, pyramid, baseOffset, effect, opacity);
}

void FastViewport::Connect(const Pyramid* pyramid, const PointT<double>& baseOffset, DataView::DrawEffect effect,
                           float opacity, eInsertMode mode, const Pyramid* anchor)
{
    m_sources.Connect(pyramid, baseOffset, effect, opacity, mode, anchor);
}

void FastViewport::Disconnect(const Pyramid* pyramid) { m_sources.Disconnect(pyramid); }
bool FastViewport::IsConnected(const Pyramid* pyramid) const { return m_sources.IsConnected(pyramid); }
bool FastViewport::IsVisible(const Pyramid* pyramid) const { return m_sources.IsVisible(pyramid); }

void FastViewport::SetVisible(const Pyramid* pyramid, bool visible, bool repaint)
{
    m_sources.SetVisible(pyramid, visible, repaint);
}

void FastViewport::SetDrawEffect(const Pyramid* pyramid, DataView::DrawEffect effect, bool repaint)
{
    m_sources.SetDrawEffect(pyramid, effect, repaint);
}

void FastViewport::SetChannelsFilter(const Pyramid* pyramid, const DataStorage::ChannelSet& channels, bool repaint)
{
    if (pyramid == nullptr || pyramid->levelCount() == 0)
        return;
    m_sources.SetChannelsFilter(pyramid, channels, repaint);
}

void FastViewport::DisconnectAll()
{
    bool mainRemoved = false;
    auto items = m_sources.TakeAll(mainRemoved);
    // Asking first avoids a context switch when nothing holds GL objects; otherwise one switch
    // serves all the items.
    bool anyResources = false;
    for (const auto& item : items)
        anyResources = anyResources || item->IsResourcesGPU();
    const bool current = anyResources && MakeCurrentGPU();
    for (const auto& item : items)
        if (current && item->IsResourcesGPU())
            item->CleanupGPU(this);
    if (current)
        DoneCurrentGPU();
    items.clear();
    // Everything but the viewport's own title leaves.
    std::vector<Decoration*> decorations;
    // std::exchange empties m_decorations before the loop starts, so the title can be pushed back
    // while the old list is walked.
    for (Decoration* d : std::exchange(m_decorations, {}))
        (d == m_titleDecoration.get() ? m_decorations : decorations).push_back(d);
    bool decorationResources = false;
    for (Decoration* d : decorations)
        decorationResources = decorationResources || d->IsResourcesGPU();
    const bool decorationCurrent = decorationResources && MakeCurrentGPU();
    for (Decoration* d : decorations) {
        disconnect(d, nullptr, this, nullptr);
        if (decorationCurrent && d->IsResourcesGPU())
            d->CleanupGPU(this);
        d->SetConnected(false);
    }
    if (decorationCurrent)
        DoneCurrentGPU();
    m_fullRepaint = true;
    Repaint(1);
    // The base image is announced last, when both lists are in their final state for whoever
    // listens.
    if (mainRemoved)
        m_view.EmitBaseImage();
}

void FastViewport::FollowSource(const QObject* object)
{
    auto* p = static_cast<const DataPyramid*>(object);
    connect(p, &DataPyramid::Updated, this, &FastViewport::SourceUpdated);
    connect(p, &DataPyramid::Recreated, this, &FastViewport::SourceRecreated);
    connect(p, &DataPyramid::PaletteChanged, this, &FastViewport::SourceFullRepaint);
    connect(p, &DataPyramid::ProfileChanged, this, &FastViewport::SourceFullRepaint);
    connect(p, &QObject::destroyed, this, &FastViewport::SourceDestroyed);
}

void FastViewport::UnfollowSource(const QObject* object)
{
    // A null signal and slot drop in one call everything FollowSource connected.
    disconnect(object, nullptr, this, nullptr);
}

void FastViewport::CleanupItem(DrawItemWO& item)
{
    if (item.IsResourcesGPU() && MakeCurrentGPU()) {
        item.CleanupGPU(this);
        DoneCurrentGPU();
    }
}

SizeT<int> FastViewport::BaseSize() const
{
    // A hidden or absent main plane, like a pyramid without levels, makes the base 0 x 0.
    const DrawItemWO* main = m_sources.VisibleMain();
    if (main == nullptr)
        return {0, 0};
    auto* p = static_cast<const DataPyramid*>(main->Object());
    return p->levelCount() > 0 ? p->level(0).size() : SizeT<int>{0, 0};
}

RectT<double> FastViewport::ImageViewRect(const Pyramid* pyramid, bool clipToImage) const
{
    SizeT<int> size = m_view.BaseImageSize();
    // A null pyramid stands for the base image, with its size and a zero offset.
    if (pyramid != nullptr)
        size = pyramid->levelCount() > 0 ? pyramid->level(0).size() : SizeT<int>(0, 0);
    return m_view.ImageViewRect(OffsetOf(pyramid), size, clipToImage);
}

RectT<double> FastViewport::AntsBounds() const
{
    RectT<double> bounds;
    for (const auto& item : m_sources.Items()) {
        if (!item->IsVisible() || item->DrawEffect() != DataView::Ants)
            continue;
        const auto* outline = dynamic_cast<const SelectionDI*>(item.get());
        const RectT<double> local = outline ? outline->LocalBounds() : RectT<double>();
        // Outlines are in their source's own pixels: one spanning 10..20 at offset 100 adds
        // 110..120 in base-image pixels.
        if (!local.isEmpty())
            bounds |= local.translated(item->BaseOffset());
    }
    return ViewTransform::ClipToImage(bounds, m_view.BaseImageSize());
}

PointT<double> FastViewport::OffsetOf(const Pyramid* pyramid) const
{
    const DrawItemWO* item = pyramid ? m_sources.Find(pyramid) : nullptr;
    // The main plane defines the base-image coordinates, so its offset is zero whatever the item
    // stores.
    if (item == nullptr || item->DrawEffect() == DataView::MainPlane)
        return {};
    return item->BaseOffset();
}

void FastViewport::Connect(const Decoration* decoration, eInsertMode mode, const Decoration* anchor)
{
    if (decoration == nullptr || IsConnected(decoration))
        return;
    auto* d = const_cast<Decoration*>(decoration);
    std::vector<int> keys;
    int anchorIndex = -1;
    for (size_t i = 0; i < m_decorations.size(); ++i) {
        keys.push_back(int(m_decorations[i]->Priority()));
        if (m_decorations[i] == anchor)
            anchorIndex = int(i);
    }
    // A decoration marked connected but missing here (listed by another viewport) is added too.
    const auto listed = std::find(m_decorations.begin(), m_decorations.end(), d);
    if (listed != m_decorations.end())
        return;
    // The keys run parallel to m_decorations, which stays sorted by priority. For keys 0, 1, 1, 2
    // and a new 1 without an anchor, InsertAbove gives index 3 and InsertBelow gives 1.
    const int at = InsertIndex(keys, int(d->Priority()), mode, anchorIndex);
    m_decorations.insert(m_decorations.begin() + at, d);
    connect(d, &QObject::destroyed, this, &FastViewport::DecorationDestroyed);
    connect(d, &Decoration::Repaint, this, &FastViewport::DecorationUpdated);
    d->SetConnected(true);
    if (d->IsDrawn()) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::Disconnect(const Decoration* decoration)
{
    const auto it = std::find(m_decorations.begin(), m_decorations.end(), decoration);
    if (it == m_decorations.end())
        return;
    // The pointer is copied out because erasing invalidates the iterator, and the decoration is
    // unlisted before its GL objects go.
    Decoration* d = *it;
    m_decorations.erase(it);
    disconnect(d, nullptr, this, nullptr);
    if (d->IsResourcesGPU() && MakeCurrentGPU()) {
        d->CleanupGPU(this);
        DoneCurrentGPU();
    }
    d->SetConnected(false);
    if (d->IsDrawn()) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

bool FastViewport::IsConnected(const Decoration* decoration) const
{
    // The flag alone is not enough, since a decoration listed by another viewport carries it too.
    return decoration != nullptr && decoration->IsConnected()
           && std::find(m_decorations.begin(), m_decorations.end(), decoration) != m_decorations.end();
}

void FastViewport::DecorationDestroyed(QObject* object)
{
    // The signal comes from the QObject destructor, when the Decoration part is already gone, so
    // only addresses are compared.
    for (const Decoration* d : m_decorations)
        if (static_cast<const QObject*>(d) == object)
            qFatal("Decoration destroyed before disconnect from viewport\n");
}

void FastViewport::DecorationUpdated(bool fullRepaint)
{
    // The flag is only ever raised here, so a partial update cannot cancel a full repaint that is
    // still pending.
    if (fullRepaint)
        m_fullRepaint = true;
    Repaint(1);
}

void FastViewport::CheckScreens()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return;
    const QRect global(mapToGlobal(QPoint(0, 0)), size());
    // An unmoved top-left corner ends the check before the screens are counted.
    if (global.left() == m_screenLeft && global.top() == m_screenTop)
        return;
    m_screenLeft = global.left();
    m_screenTop = global.top();
    int count = 0;
    for (const QScreen* s : screens)
        count += s->geometry().intersects(global) ? 1 : 0;
    // Moving within one screen keeps the count at 1 and repaints nothing extra. Straddling two
    // forces a full repaint at each move, and so does the step from 2 back to 1, because the count
    // differs.
    if (count >= 2 || count != m_screenCount) {
        m_screenCount = count;
        m_fullRepaint = true;
    }
}

DrawItemWO* FastViewport::SenderItem() const
{
    // sender() is valid only while a slot runs for a signal, so this must be called from the
    // source slots themselves. Null means that the sender is not a connected pyramid.
    auto* p = qobject_cast<const DataPyramid*>(sender());
    return p == nullptr ? nullptr : m_sources.Find(p);
}

void FastViewport::SourceUpdated(int transaction)
{
    DrawItemWO* item = SenderItem();
    if (item == nullptr)
        return;
    // Hidden items are marked as well, so they bring their textures up to date once shown again.
    item->MarkPartialDirty(transaction);
    // The constructor names the widget FastViewport, so the longer value applies only after its
    // owner has renamed it.
    if (item->IsVisible())
        Repaint(objectName() == QLatin1String("NavigatorViewport") ? 500 : 1);
}

void FastViewport::SourceRecreated(int transaction)
{
    DrawItemWO* item = SenderItem();
    if (item == nullptr)
        return;
    item->MarkFullDirty(transaction);
    if (!item->IsVisible())
        return;
    m_fullRepaint = true;
    // Recreation can change the size of the base image, so the view announces it before the
    // repaint is requested.
    if (item->DrawEffect() == DataView::MainPlane)
        m_view.EmitBaseImage();
    Repaint(1);
}

void FastViewport::SourceFullRepaint(int transaction)
{
    DrawItemWO* item = SenderItem();
    if (item == nullptr)
        return;
    item->MarkFullDirty(transaction);
    if (item->IsVisible()) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::SourceDestroyed(QObject* object)
{
    if (m_sources.IsConnected(object))
        qFatal("Data source destroyed before disconnect from viewport\n");
}

void FastViewport::MonitorProfileChanged(CMM::cProfile::ptr_t rNewProfile, CMM::cProfile::ptr_t rOldProfile)
{
    // The registry's signal reaches each viewport, and one that uses a different profile must
    // ignore it.
    if (m_monitor != rOldProfile || rNewProfile == rOldProfile)
        return;
    m_monitor = rNewProfile;
    // The converted tiles come from a source cache shared by every grid of the pyramid; only a
    // stamp the cache has not seen makes it build its conversion again for the new profile.
    // Negative stamps never come from a pyramid.
    static int s_monitorStamp = 0;
    // The counter is shared by all viewports and only falls: -1, then -2, so two of them never
    // hand out the same stamp.
    const int stamp = --s_monitorStamp;
    bool affected = false;
    for (const auto& item : m_sources.Items())
        if (!item->DirectCopy()) {
            item->MarkFullDirty(stamp);
            affected = affected || item->IsVisible();
        }
    for (Decoration* d : m_decorations)
        if (d->MarkFullDirty() && d->IsDrawn())
            affected = true;
    if (affected) {
        m_fullRepaint = true;
        Repaint(1);
    }
}

void FastViewport::SetBgrColor(const QColor& c)
{
    if (m_schemes.SetBgrColor(c))
        SchemeChanged(ViewportSchemes::SchemeBackground);
}

void FastViewport::SetSchemeMaskColor(const QColor& c)
{
    if (m_schemes.SetMaskColor(c))
        SchemeChanged(ViewportSchemes::SchemeMask);
}

void FastViewport::SetScheme(ViewportSchemes::eScheme which, const DataView::SpecialScheme& s)
{
    if (m_schemes.SetScheme(which, s))
        SchemeChanged(which);
}

void FastViewport::SchemeChanged(int which)
{
    // A hidden viewport needs no request because its Show event forces a full repaint; the signal
    // goes out either way.
    if (isVisible()) {
        m_fullRepaint = true;
        Repaint(1);
    }
    emit EffectSchemeChanged(which);
}

bool FastViewport::AppWindowActive() const
{
    // Any active window of the application counts, dialogs included, not just the one holding this
    // widget.
    return QApplication::activeWindow() != nullptr;
}

bool FastViewport::PointerInside() const
{
    // The global cursor position is polled, so the answer does not depend on mouse events reaching
    // the widget.
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void FastViewport::Throttle()
{
    // This blocks the calling thread, so no events are handled during the wait.
    QThread::msleep(16);
}

bool FastViewport::event(QEvent* e)
{
    // The check must precede the base class's handling, so that a full repaint it asks for applies
    // to this very paint; CheckScreens makes no request of its own.
    if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest)
        CheckScreens();
    const bool handled = GPUWidget::event(e);
    if (e->type() == QEvent::Hide) {
        m_scheduler.Stop();
    } else if (e->type() == QEvent::Show) {
        // Changes made while hidden may have requested no repaint, so the first frame redraws
        // everything.
        m_fullRepaint = true;
        m_view.OnShow();
        Repaint(1);
    }
    return handled;
}

bool FastViewport::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchUpdate:
        // The filter sits on the application and sees events for every object, so one input may be
        // noted several times as it travels up the parents. It is only observed: the base class
        // decides whether it goes on.
        m_scheduler.NoteActivity();
        break;
    default:
        break;
    }
    return GPUWidget::eventFilter(watched, e);
}

void FastViewport::SetAnimationClock(AnimationClock clock)
{
    m_animationClock = std::move(clock);
    // The restart follows the swap because times taken from the old clock cannot be compared with
    // the new one's.
    m_scheduler.RestartClock();
}

void FastViewport::timerEvent(QTimerEvent* e)
{
    // Timers the scheduler does not claim go on to the base class, which may have its own.
    if (!m_scheduler.OnTimer(e->timerId()))
        GPUWidget::timerEvent(e);
}

} // namespace Nurvo::GPU
