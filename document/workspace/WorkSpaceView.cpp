// The work space's side of its binding to the image window and the navigator.
#include "document/workspace/WorkSpace.h"

#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/LayerVisitor.h"
#include "document/model/MetaDataSection.h"
#include "document/workspace/FastViewportSG.h"
#include "document/workspace/GuideToolWS.h"
#include "document/workspace/WorkSpaceTool.h"
#include "gpu/viewport/DrawEffect.h"
#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ViewportSchemes.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::DataPyramid;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

namespace {

// Equals the initial value of m_extraDrawMode. It has no case of its own in extraDrawEffect and
// would fall to the default there.
constexpr int kDrawExtraNone = 4;

// The viewport effect for each of the scene graph's extra draw modes.
DataView::DrawEffect extraDrawEffect(int mode)
{
    // Modes 2 and 3 use the same effect as 0; their black or white comes from the schemes that
    // ConnectExtraDrawPyramid(int) sets.
    switch (mode) {
    case 0:
    case 2:
    case 3:
        return DataView::Mask;
    case 1:
        return DataView::InvertedMask;
    case 5:
        return DataView::Direct3Map;
    default:
        return DataView::Direct;
    }
}

void connectSource(GPU::FastViewport* viewport, const DataPyramid* pyramid, DataView::DrawEffect effect)
{
    // Each source is inserted above, so the order of calls matters: the image is connected before
    // the extra and selection pyramids that are drawn over it.
    viewport->Connect(pyramid, PointT<double>(), effect, 1.0f, GPU::InsertAbove);
}

// Bounds of what a user may snap to: visible layers and groups, children of hidden groups left
// out. Rectangles are in document pixels.
class LayersBounds : public LayerVisitor
{
public:
    LayersBounds(const LayerGroup* root, const ActiveLayers& excluded) : LayerVisitor(true, true), m_root(root)
    {
        for (unsigned id : excluded.ids)
            m_excluded.push_back(id);
    }

    // m_skipping holds the outermost hidden or excluded group, and everything is ignored until
    // that same group is left. With hidden A holding B, entering A sets it, entering B returns
    // early, leaving B does not match, and leaving A clears it. The root adds no rectangle and its
    // own visibility is not tested.
    void EnterLayerGroup(const LayerGroup* group) override
    {
        if (m_skipping || group == m_root)
            return;
        if (!group->IsVisible() || isExcluded(group)) {
            m_skipping = group;
            return;
        }
        // A visible group counts as a target in addition to its children, so a group holding one
        // layer can give two rectangles.
        add(group);
    }
    void ExitLayerGroup(const LayerGroup* group) override
    {
        if (m_skipping == group)
            m_skipping = nullptr;
    }
    void VisitArtisticLayer(const ArtisticLayer* layer) override { VisitAnyLayer(static_cast<const Layer*>(layer)); }
    void VisitAnyLayer(const Layer* layer) override
    {
        if (!m_skipping && layer->IsVisible() && !isExcluded(layer))
            add(layer);
    }

    std::vector<RectT<double>> rects;

private:
    bool isExcluded(const Layer* layer) const
    {
        return std::find(m_excluded.begin(), m_excluded.end(), layer->Id()) != m_excluded.end();
    }
    void add(const Layer* layer)
    {
        // Bounds are relative to the layer and are moved by its offset into document pixels; the
        // mask has an offset of its own. Bounds (0, 0, 100, 100) at offset (50, 20) become (50,
        // 20, 150, 120); a mask that ends up at (50, 20, 110, 80) cuts them down to that. A layer
        // left with nothing opaque adds no rectangle.
        RectT<int> r = layer->OpacityBounds().translated(layer->Offset());
        if (layer->Mask())
            r &= layer->MaskOpacityBounds().translated(layer->MaskOffset());
        if (!r.isEmpty())
            rects.emplace_back(r.x0, r.y0, r.x1, r.y1);
    }

    const LayerGroup* m_root;
    std::vector<unsigned> m_excluded;
    const LayerGroup* m_skipping = nullptr;
};

} // namespace

std::vector<RectT<double>> LayersSnapRects(const DocumentData* document, const ActiveLayers& excluded)
{
    if (!document || !document->RootGroup())
        return {};
    const LayerGroup* root = document->RootGroup().get();
    LayersBounds visitor(root, excluded);
    root->Accept(&visitor);
    // Only a lone rectangle is tested. In an 800 x 600 image, a single layer at (0, 0, 800, 600)
    // empties the list, while two such rectangles are both kept. The casts lose nothing, since the
    // values came from integer rectangles.
    if (visitor.rects.size() == 1) {
        const RectT<double>& r = visitor.rects.front();
        const SizeT<int> size = document->GetSize();
        if (RectT<int>(int(r.x0), int(r.y0), int(r.x1), int(r.y1)) == RectT<int>(0, 0, size.width, size.height))
            visitor.rects.clear();
    }
    // The list is a member of a local object, so without the explicit move it would be copied.
    return std::move(visitor.rects);
}

// ---------------------------------------------------------------------------------------------
// Binding

DataView::ImageWindow* WorkSpace::GetImageWindow() const
{
    return m_imageWindow;
}

DataView::Navigator* WorkSpace::GetNavigator() const
{
    return m_navigator;
}

void WorkSpace::SetImageWindow(DataView::ImageWindow* window)
{
    if (window == m_imageWindow)
        return;
    // m_imageWindow is a QPointer and reads null once the old window is destroyed. Unbinding is
    // then skipped, and the destroyed handler below has cleared the scene graph for a viewport
    // that went with it.
    if (m_imageWindow)
        unbindImageWindow();
    m_imageWindow = window;
    if (!window)
        return;
    GPU::FastViewport* viewport = window->MasterViewport();
    if (viewport) {
        m_windowViewportGone = connect(viewport, &QObject::destroyed, this, [this] {
            // The scene graph lets go of the wrapper before the wrapper is deleted; the other
            // order would leave it with a dangling pointer for a moment.
            m_sceneGraph->SetImageViewport(nullptr);
            m_imageViewportSG.reset();
        });
        connect(viewport, &GPU::FastViewport::EffectSchemeChanged, this, &WorkSpace::ImageWindowEffectSchemeChanged);
        connect(viewport, &GPU::FastViewport::ImageZoomed, this, &WorkSpace::ImageWindowZoomed);
        connect(viewport, &GPU::FastViewport::ViewportMoved, this, &WorkSpace::ImageWindowMoved);
        connect(viewport, &GPU::FastViewport::ViewportSized, this, &WorkSpace::ImageWindowSized);
        // The user's own schemes are saved before an extra draw mode can put its grey in their
        // place; restoreViewportSchemes writes them back.
        m_maskColor = viewport->MaskColor();
        viewport->GetSchemeTransparent(*m_transparencyScheme);

        m_imageViewportSG.reset(new FastViewportSG(viewport));
        m_sceneGraph->SetImageViewport(m_imageViewportSG.get());
        // Validated before anything is connected, because NormalizeVisibleChannels below reads the
        // channels of the display pyramid's first level. The second validation follows the channel
        // set that call works out.
        m_sceneGraph->Validate(SGValidateFull);
        connectSource(viewport, &m_sceneGraph->DisplayPyramid(), DataView::MainPlane);
        if (m_document) {
            NormalizeVisibleChannels(true);
            m_sceneGraph->Validate(SGValidateFull);
            viewport->SetChannelsFilter(&m_sceneGraph->DisplayPyramid(), m_visibleChannels, true);
            if (m_sceneGraph->DrawMode() != SGDrawComposite)
                ConnectExtraDrawPyramid();
            ConnectSelectionPyramid();
        }
    }
    window->SetNavigator(m_navigator);
    // The filter has priority: while one is installed, the tool stays off the new window.
    if (m_filter)
        SetFilterToImageWindow(m_filter.get(), window);
    else if (m_tool)
        SetToolToImageWindow(m_tool.get(), window);
    if (DataView::Assistant* assistant = window->GetAssistantRW())
        assistant->SetGuideTool(m_guideTool.get());
    DPI_ToImageWindow();
    GuidesToImageWindow();
    m_snapLayersGiven = true; // a new window may hold targets of its own
    SnapLayersToImageWindow(ActiveLayers());
}

// Takes apart what SetImageWindow set up. m_imageWindow is cleared last because
// restoreViewportSchemes finds the viewport through it.
void WorkSpace::unbindImageWindow()
{
    DataView::ImageWindow* window = m_imageWindow;
    if (m_filter)
        SetFilterToImageWindow(nullptr, window);
    else if (m_tool)
        SetToolToImageWindow(nullptr, window);
    m_guideTool->UnsetTool();
    if (DataView::Assistant* assistant = window->GetAssistantRW()) {
        // Only this work space's own guide tool is removed; one that someone else has put there
        // stays.
        if (assistant->GetGuideTool() == m_guideTool.get())
            assistant->SetGuideTool(nullptr);
    }
    GPU::FastViewport* viewport = window->MasterViewport();
    if (viewport) {
        // Signals are cut before the schemes are restored and the pyramids disconnected, so none
        // of these steps calls back into this work space.
        disconnect(viewport, nullptr, this, nullptr);
        m_extraDrawMode = kDrawExtraNone;
        restoreViewportSchemes();
        viewport->Disconnect(&m_sceneGraph->SelectionPyramid());
        viewport->Disconnect(&m_sceneGraph->ExtraPyramid());
        viewport->Disconnect(&m_sceneGraph->DisplayPyramid());
    }
    // Outside the viewport test on purpose of order: the graph drops the wrapper even if the
    // window has no viewport now, and does so before the wrapper is deleted.
    m_sceneGraph->SetImageViewport(nullptr);
    m_imageViewportSG.reset();
    window->SetNavigator(nullptr);
    disconnect(m_windowViewportGone);
    m_imageWindow = nullptr;
}

void WorkSpace::restoreViewportSchemes()
{
    GPU::FastViewport* viewport = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
    if (!viewport)
        return;
    // With signals blocked, these writes do not come back through ImageWindowEffectSchemeChanged.
    const QSignalBlocker blocker(viewport);
    viewport->SetSchemeMaskColor(m_maskColor);
    viewport->SetSchemeTransparent(*m_transparencyScheme);
}

void WorkSpace::SetNavigator(DataView::Navigator* navigator)
{
    if (navigator == m_navigator)
        return;
    if (m_navigator)
        unbindNavigator();
    m_navigator = navigator;
    if (!navigator)
        return;
    if (GPU::FastViewport* viewport = navigator->Viewport()) {
        m_navigatorViewportGone = connect(viewport, &QObject::destroyed, this, [this] {
            m_sceneGraph->SetNavigatorViewport(nullptr);
            m_navigatorViewportSG.reset();
        });
        m_navigatorViewportSG.reset(new FastViewportSG(viewport));
        m_sceneGraph->SetNavigatorViewport(m_navigatorViewportSG.get());
        m_sceneGraph->Validate(SGValidateFull);
        connectSource(viewport, &m_sceneGraph->DisplayPyramid(), DataView::MainPlane);
        // The overlay is connected only once it has levels, and after the display pyramid, so that
        // it lies over the image.
        if (m_navigatorOverlay->levelCount() > 0) {
            connectSource(viewport, m_navigatorOverlay.get(), DataView::MainPlane);
            viewport->SetVisible(m_navigatorOverlay.get(), true, true);
        }
    }
    // SetImageWindow passes the navigator on as well, so window and navigator can be bound in
    // either order.
    if (m_imageWindow)
        m_imageWindow->SetNavigator(navigator);
}

void WorkSpace::unbindNavigator()
{
    if (GPU::FastViewport* viewport = m_navigator->Viewport()) {
        // Must be read before the disconnects below, after which the answer would be false.
        const bool shown = viewport->IsConnected(&m_sceneGraph->DisplayPyramid());
        viewport->Disconnect(m_navigatorOverlay.get());
        viewport->Disconnect(&m_sceneGraph->DisplayPyramid());
        if (shown)
            disconnect(viewport, nullptr, this, nullptr);
    }
    m_sceneGraph->SetNavigatorViewport(nullptr);
    m_navigatorViewportSG.reset();
    if (m_imageWindow)
        m_imageWindow->SetNavigator(nullptr);
    disconnect(m_navigatorViewportGone);
    m_navigator = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tool and filter

void WorkSpace::SetToolToImageWindow(const WorkSpaceTool* tool, DataView::ImageWindow* window)
{
    // Uses no work space state, so install can apply it to a window bound to another work space. A
    // null tool takes the current one off.
    if (window)
        window->SetTool(tool ? tool->Object() : nullptr);
}

void WorkSpace::SetFilterToImageWindow(const WorkSpaceFilter* filter, DataView::ImageWindow* window)
{
    if (window)
        window->SetFilter(filter ? filter->Object() : nullptr);
}

namespace {

// Installs `object` (a WorkSpaceTool or WorkSpaceFilter) in `slot` of `self`: the old object is
// taken off its window and detached; a new one belonging to another work space is released there
// first (`releaseFrom`) and taken off that work space's window. Putting it on this work space's
// window is the caller's part.
template <class T, class Release>
void install(SmartPtr<T>& slot, const SmartPtr<T>& object, WorkSpace* self,
             void (*put)(const T*, DataView::ImageWindow*), Release releaseFrom)
{
    if (slot && slot->Owner()) {
        if (DataView::ImageWindow* window = slot->ImageWindow())
            put(nullptr, window);
        slot->SetOwner(nullptr);
    }
    // From here on only the slot is read. The argument may refer to the other work space's own
    // member, as in b.SetTool(a.Tool()), and releaseFrom empties that; the slot's reference keeps
    // the object alive meanwhile.
    slot = object;
    if (!slot)
        return;
    if (WorkSpace* other = slot->Owner(); other && other != self) {
        releaseFrom(*other);
        // Normally the release has already cleared the owner: moving a tool from A to B runs
        // A.SetTool with null, which takes it off A's window and detaches it. This branch is for
        // an object that still names another owner because that work space did not hold it in its
        // slot.
        if (slot->Owner() && slot->Owner() != self) {
            if (DataView::ImageWindow* window = slot->ImageWindow())
                put(nullptr, window);
        }
    }
    slot->SetOwner(self);
}

} // namespace

void WorkSpace::SetTool(const SmartPtr<WorkSpaceTool>& tool)
{
    if (tool == m_tool)
        return;
    install(m_tool, tool, this, &SetToolToImageWindow, [](WorkSpace& other) { other.SetTool({}); });
    if (m_tool && m_imageWindow)
        SetToolToImageWindow(m_tool.get(), m_imageWindow);
}

void WorkSpace::SetFilter(const SmartPtr<WorkSpaceFilter>& filter)
{
    if (filter == m_filter)
        return;
    install(m_filter, filter, this, &SetFilterToImageWindow, [](WorkSpace& other) { other.SetFilter({}); });
    // The window takes the filter or else the tool: putting a filter on it takes its tool off.
    if (!m_imageWindow)
        return;
    if (m_filter)
        SetFilterToImageWindow(m_filter.get(), m_imageWindow);
    else if (m_tool)
        SetToolToImageWindow(m_tool.get(), m_imageWindow);
}

// ---------------------------------------------------------------------------------------------
// Display set-up

void WorkSpace::NormalizeVisibleChannels(bool keep)
{
    (void)keep;
    if (!m_document || m_sceneGraph->State() == 1)
        return;
    // The result is the working colour channels plus the other working channels plus alpha.
    // Working on red alone shows red and alpha. Working on the selection channel alone leaves
    // colour empty, and the two fallbacks below fill it.
    ChannelSet colour;
    ChannelSet other;
    for (Channel c : m_sceneGraph->WorkingChannels()) {
        if (DataStorage::isColorChannel(c))
            colour.addChannel(c);
        else
            other.addChannel(c);
    }
    if (colour.isEmpty()) {
        // Working on no colour channel, the view keeps the colour channels it showed while they
        // belong to the space of the image shown; those of another image's space are dropped.
        const DataPyramid& composite = m_sceneGraph->DisplayPyramid();
        const ChannelSet base =
            composite.levelCount() > 0 ? composite.level(0).channelSet(DataStorage::FilterAll) : ChannelSet();
        if (base.colorSpace() == m_visibleChannels.incompleteColorSpace())
            colour = m_visibleChannels.filter(DataStorage::FilterColor);
    }
    // Last resort: nothing usable was shown before, so all colour channels of the document are
    // taken.
    if (colour.isEmpty()) {
        for (Channel c : m_document->GetChannelSet()) {
            if (DataStorage::isColorChannel(c))
                colour.addChannel(c);
        }
    }
    other.addChannel(Channel::Alpha);
    m_visibleChannels = colour;
    m_visibleChannels |= other;
}

void WorkSpace::InitDrawModeFromWorkingChannels()
{
    // Both bits are cleared at the start because this call does both jobs itself. Without a
    // viewport there is nothing to set up, and SetImageWindow does it when one is bound.
    m_deferred &= ~(DeferredDrawMode | DeferredSelectionPyramid);
    DataPyramid* composite = &m_sceneGraph->DisplayPyramid();
    if (m_sceneGraph->DrawMode() == SGDrawComposite) {
        // The navigator's image is switched on only while the overlay has no levels; otherwise the
        // overlay is what the navigator shows.
        if (m_navigator && m_navigatorOverlay->levelCount() == 0) {
            GPU::FastViewport* nav = m_navigator->Viewport();
            if (nav && nav->IsConnected(composite))
                nav->SetVisible(composite, true, true);
        }
        GPU::FastViewport* viewport = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
        if (!viewport)
            return;
        // Back in the composite, the user's own schemes replace any grey left by extra modes 2 and
        // 3.
        if (viewport->IsConnected(composite)) {
            m_extraDrawMode = kDrawExtraNone;
            restoreViewportSchemes();
            viewport->SetVisible(composite, true, true);
        }
        viewport->SetChannelsFilter(composite, m_visibleChannels, true);
        // Hidden, not disconnected, so ConnectExtraDrawPyramid can reuse the connection and only
        // change its effect.
        if (viewport->IsConnected(&m_sceneGraph->ExtraPyramid()))
            viewport->SetVisible(&m_sceneGraph->ExtraPyramid(), false, true);
        ConnectSelectionPyramid();
        return;
    }
    if (!m_imageWindow)
        return;
    ConnectExtraDrawPyramid();
    ConnectSelectionPyramid();
}

void WorkSpace::ConnectExtraDrawPyramid()
{
    ConnectExtraDrawPyramid(m_sceneGraph->DrawExtraMode());
}

void WorkSpace::ConnectExtraDrawPyramid(int mode)
{
    GPU::FastViewport* viewport = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
    if (!viewport)
        return;
    const DataView::DrawEffect effect = extraDrawEffect(mode);
    DataPyramid* extra = &m_sceneGraph->ExtraPyramid();
    if (viewport->IsConnected(extra))
        viewport->SetDrawEffect(extra, effect, true);
    else
        connectSource(viewport, extra, effect);
    m_extraDrawMode = mode;
    bool visible = true;
    {
        // Unblocked, the grey set below could return through ImageWindowEffectSchemeChanged and be
        // stored as the user's own mask colour or transparency scheme.
        const QSignalBlocker blocker(viewport);
        if (mode == 2 || mode == 3) {
            const int g = mode == 2 ? 0 : 255;
            const QColor grey(g, g, g, 255);
            // With the selection channel among the working channels, the grey colours the mask
            // itself: 0 for mode 2, 255 for mode 3. Otherwise both colours of the transparency
            // pattern get the same grey, which makes it a plain surface behind the image, and the
            // extra pyramid is hidden.
            if (m_sceneGraph->WorkingChannels().contains(Channel::Selection)) {
                viewport->SetSchemeMaskColor(grey);
            } else {
                DataView::SpecialScheme scheme;
                scheme.color1 = grey;
                scheme.color2 = grey;
                scheme.size = 64;
                viewport->SetSchemeTransparent(scheme);
                visible = false;
            }
        } else {
            viewport->SetSchemeMaskColor(m_maskColor);
            viewport->SetSchemeTransparent(*m_transparencyScheme);
        }
    }
    viewport->SetVisible(extra, visible, true);
}

void WorkSpace::ConnectSelectionPyramid()
{
    m_deferred &= ~DeferredSelectionPyramid;
    GPU::FastViewport* viewport = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
    if (!viewport)
        return;
    DataPyramid* selection = &m_sceneGraph->SelectionPyramid();
    // The id alone is not enough: the document must also still hold a selection under it.
    const bool present = m_document && m_activeSelection != 0 && m_document->GetSelection(m_activeSelection, false);
    // The outline is hidden while the scene graph draws the selection itself. The pyramid is
    // connected on first need and afterwards only shown or hidden.
    if (present && m_sceneGraph->DrawMode() != SGDrawSelection) {
        if (!viewport->IsConnected(selection))
            connectSource(viewport, selection, DataView::DrawEffect(m_outlineEffect));
        viewport->SetVisible(selection, true, true);
    } else if (viewport->IsConnected(selection)) {
        viewport->SetVisible(selection, false, true);
    }
}

void WorkSpace::SetDefAntsDrawMode(int drawEffect)
{
    if (drawEffect == m_outlineEffect)
        return;
    // Stored even when nothing is connected yet, since ConnectSelectionPyramid uses it for a later
    // connection.
    m_outlineEffect = drawEffect;
    GPU::FastViewport* viewport = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
    if (viewport && viewport->IsConnected(&m_sceneGraph->SelectionPyramid()) &&
        m_sceneGraph->DrawMode() != SGDrawSelection)
        viewport->SetDrawEffect(&m_sceneGraph->SelectionPyramid(), DataView::DrawEffect(drawEffect), true);
}

// ---------------------------------------------------------------------------------------------
// Following the viewport

void WorkSpace::ImageWindowEffectSchemeChanged(int effect)
{
    GPU::FastViewport* viewport = m_imageWindow ? m_imageWindow->MasterViewport() : nullptr;
    if (!viewport)
        return;
    // The user's choice is stored first, even if the grey then covers it. In mode 3 a newly picked
    // red mask goes into m_maskColor, the viewport may get white back, and the red returns when
    // the mode ends.
    if (effect == GPU::ViewportSchemes::SchemeTransparent)
        viewport->GetSchemeTransparent(*m_transparencyScheme);
    else if (effect == GPU::ViewportSchemes::SchemeMask)
        m_maskColor = viewport->MaskColor();
    if (m_extraDrawMode != 2 && m_extraDrawMode != 3)
        return;
    // The extra modes keep their grey however the user changes the schemes.
    const int g = m_extraDrawMode == 2 ? 0 : 255;
    const QColor grey(g, g, g, 255);
    // Keeps the writes below from calling this slot again and storing the grey over the user's
    // choice.
    const QSignalBlocker blocker(viewport);
    const ChannelSet& working = m_sceneGraph->WorkingChannels();
    if (working.contains(Channel::Selection)) {
        if (effect == GPU::ViewportSchemes::SchemeMask)
            viewport->SetSchemeMaskColor(grey);
    } else if (effect == GPU::ViewportSchemes::SchemeTransparent) {
        int colours = 0;
        for (Channel c : working)
            colours += DataStorage::isColorChannel(c) ? 1 : 0;
        // Exactly one colour channel is required: with red alone the grey is put back, with red,
        // green and blue the new scheme stays on the viewport.
        if (colours == 1) {
            DataView::SpecialScheme scheme;
            scheme.color1 = grey;
            scheme.color2 = grey;
            scheme.size = 64;
            viewport->SetSchemeTransparent(scheme);
        }
    }
}

void WorkSpace::ImageWindowZoomed(double imageZoom)
{
    m_sceneGraph->ViewportZoomed(imageZoom);
}

void WorkSpace::ImageWindowMoved(const PointT<double>&)
{
    m_sceneGraph->ViewportPanned();
}

void WorkSpace::ImageWindowSized(const SizeT<int>&)
{
    // A new size changes which part of the image is visible, not the zoom, so it is reported just
    // like a pan.
    m_sceneGraph->ViewportPanned();
}

// ---------------------------------------------------------------------------------------------
// Assistant

void WorkSpace::DPI_ToImageWindow()
{
    DataView::Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistantRW() : nullptr;
    if (!assistant || !m_document)
        return;
    const PointT<double> dpi = m_document->MetaData_GetDPI();
    const PointT<double> now = assistant->GetRulersDPI();
    // The resolutions are doubles, so tiny differences count as equal: 72 against 72.0000001 sends
    // nothing, 72 against 96 does.
    const double eps = 1e-6;
    if (std::fabs(now.x - dpi.x) > eps || std::fabs(now.y - dpi.y) > eps)
        assistant->SetRulersDPI(dpi);
}

void WorkSpace::GuidesToImageWindow()
{
    DataView::Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistantRW() : nullptr;
    if (!assistant)
        return;
    std::vector<DataView::Guideline> guides;
    const MetaDataSection* section = m_document ? m_document->MetaData_GetSection("/NURVO").get() : nullptr;
    if (section) {
        _InvokeGuides(Qt::Horizontal, section->GetValue("GuidelinesHorz"), guides);
        _InvokeGuides(Qt::Vertical, section->GetValue("GuidelinesVert"), guides);
    }
    // Without a document or section the list is empty. It is still sent if the assistant has
    // guides, which clears those of the previous document; empty against empty is skipped.
    if (!guides.empty() || !assistant->GetGuidelines().empty())
        assistant->SetGuidelines(guides);
}

void WorkSpace::SnapLayersToImageWindow(const ActiveLayers& excluded)
{
    DataView::Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistantRW() : nullptr;
    if (!assistant)
        return;
    std::vector<RectT<double>> rects = LayersSnapRects(m_document.get(), excluded);
    // An empty list is sent once, to clear earlier targets, and then skipped until a non-empty one
    // has been given. Non-empty lists go out on each call, without comparison to the last.
    if (rects.empty() && !m_snapLayersGiven)
        return;
    m_snapLayersGiven = !rects.empty();
    assistant->SetSnapLayers(rects);
}

} // namespace Nurvo::Document
