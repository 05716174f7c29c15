// The viewport's frame: full or partial repaint, the per-frame draw lists with their clippers,
// the GL hooks and the capability test.
#include "gpu/viewport/FastViewport.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/gl/OGLContext.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/viewport/ClipperItem.h"

#include <QCoreApplication>

namespace Nurvo::GPU {

// Confines a partial repaint to the frame's dirty region through the depth buffer. Only masks
// carry bit 10, so consecutive masks can share the depth contents.
class FastViewport::sPartialDrawMask : public GPU::ClipperItem
{
public:
    // IsPartialMask tests this same bit as a literal, so the two values must change together.
    enum : int { PartialMask = 1 << 10 };

    sPartialDrawMask() { m_flags = KeepInside | PartialMask; }

    // Takes its own copy of the region, then gives the clipper base the bounding box as inclusive
    // corners: a box from 10 to 20 is passed as 10 and 19. PartialMask is set again after
    // BeginConstruct so that the bit is certain to be there when paintDrawItems looks for it.
    void Init(const tRegion<int>& region)
    {
        m_region = region;
        const RectT<int>& box = region.BoundsBox();
        BeginConstruct(true);
        m_flags |= PartialMask;
        SetArea(box.x0, box.y0, box.x1 - 1, box.y1 - 1);
        CalcLocalBounds();
        m_flags &= ~Constructing;
    }
    // Left empty because OnPaintGPU attaches the mask after fillDrawItems has run and fills in
    // clipRect itself.
    void GetDirtyBackground(RectT<int>&, const RectT<int>&) override {}
    // Draws the stored region, rectangle by rectangle, and ignores the shape passed in, which is
    // only the bounding box of the dirty area.
    void PaintGPU(FastViewport* viewport, const tRegion<int>&) override { viewport->Draw_Clipper(m_region); }

private:
    tRegion<int> m_region;
};

namespace {

bool IsPartialMask(const ClipperItem* clipper)
{
    return clipper != nullptr && (clipper->Flags() & (1 << 10)) != 0;
}

} // namespace

cTexture2D& FastViewport::Pattern(ViewportSchemes::eScheme which)
{
    switch (which) {
    case ViewportSchemes::SchemeAnts: return m_patterns[0];
    case ViewportSchemes::SchemeProtect: return m_patterns[1];
    default: return m_patterns[2];
    }
}

// Rebuilds only the patterns whose valid flag is down, so an unchanged scheme costs one test per
// frame. It has to run before anything in the frame draws with them.
void FastViewport::PreparePatterns()
{
    for (ViewportSchemes::eScheme which :
         {ViewportSchemes::SchemeAnts, ViewportSchemes::SchemeProtect, ViewportSchemes::SchemeTransparent}) {
        if (m_schemes.PatternValid(which))
            continue;
        const DataView::SpecialScheme& s = m_schemes.Scheme(which);
        if (which == ViewportSchemes::SchemeAnts)
            GenerateDiagonal(Pattern(which), s.size, s.color1, s.color2);
        else
            GenerateChess(Pattern(which), s.size, s.color1, s.color2);
        m_schemes.SetPatternValid(which, true);
    }
}

// Dropping the valid flag along with the texture makes the next PreparePatterns generate it again.
void FastViewport::ReleasePatterns()
{
    for (ViewportSchemes::eScheme which :
         {ViewportSchemes::SchemeAnts, ViewportSchemes::SchemeProtect, ViewportSchemes::SchemeTransparent}) {
        Pattern(which).Release();
        m_schemes.SetPatternValid(which, false);
    }
}

// Decides how much to redraw, collects the dirty region from the items, clears, then paints
// sources and decorations through their clippers. Every way out calls TestAndRunAnimations, so an
// early return does not stall the animation.
void FastViewport::OnPaintGPU()
{
    // Must come before fillDrawItems, which hands the scheduler's tick flag to each item.
    SyncAnimationTicks();
    PreparePatterns();

    const int W = width();
    const int H = height();
    const RectT<int> view(0, 0, W, H);
    const SizeT<int> base = m_view.BaseImageSize();
    // After the cut to the view, an image scrolled wholly outside is empty and is handled below
    // like having no image.
    RectT<int> image = m_view.Image2Viewport(RectT<int>(0, 0, base.width, base.height));
    if (!image.isEmpty())
        image &= view;

    tRegion<int> dirty;
    m_sourceDraw.clear();
    m_decorationDraw.clear();
    if (view.isEmpty()) {
        m_fullRepaint = false;
        TestAndRunAnimations();
        return;
    }

    // The flags work as a pair: full with clear repaints the whole view, clear alone wipes only
    // the margins around the image, and full alone clears nothing and leaves the extent to the
    // items' dirty regions.
    bool full = false, clear = false, sources = false, margins = false;
    if (image.isEmpty() || base.width == 0 || base.height == 0) {
        full = clear = true;
    } else {
        sources = true;
        margins = image.width() < W || image.height() < H;
        if (objectName() == QLatin1String("NavigatorViewport")) {
            full = clear = true;
        } else if (!margins) {
            // The image covers the whole view, so there is no background to wipe unless a full
            // repaint was asked for.
            full = true;
            clear = m_fullRepaint;
        } else {
            clear = true;
            // Small images are cheaper to redraw whole than to clip.
            const long long area = (long long)image.width() * image.height();
            // The limit is one ninth of the view. In a 900 x 900 view, a 300 x 300 image gives
            // 810000 on both sides and is redrawn whole; at 301 x 300 it is redrawn whole only on
            // request. The products are 64-bit, so large views do not overflow.
            full = 9 * area > (long long)W * H ? m_fullRepaint : true;
        }
    }
    if (full && clear)
        dirty.Include(view);

    // Sources are bounded by the visible image, decorations by the whole view, since they may lie
    // over the margins.
    if (sources)
        for (const auto& item : m_sources.Items())
            fillDrawItems(m_sourceDraw, item.get(), dirty, image);
    for (Decoration* d : m_decorations)
        fillDrawItems(m_decorationDraw, d, dirty, view);

    if (dirty.isEmpty()) {
        if (Context())
            Context()->SwapBuffers();
        m_fullRepaint = false;
        TestAndRunAnimations();
        return;
    }
    // Lowered once the choice is made and before drawing, so a request raised while the items
    // paint survives for the next frame.
    m_fullRepaint = false;

    if (clear) {
        const QColor& bg = m_schemes.BgrColor();
        glClearColor(bg.red() / 255.0f, bg.green() / 255.0f, bg.blue() / 255.0f, bg.alpha() / 255.0f);
        if (full) {
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            // The view minus the image leaves at most four strips.
            RectT<int> parts[4];
            const int n = view.subtract(image, parts);
            glEnable(GL_SCISSOR_TEST);
            for (int i = 0; i < n; ++i) {
                const RectT<int>& r = parts[i];
                // glScissor counts from the bottom edge while the rectangles count from the top,
                // hence the flip: with H = 600, a strip from y 0 to 50 starts at 550.
                glScissor(r.x0, H - r.y1, r.width(), r.height());
                glClear(GL_COLOR_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        }
    }

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!BeginScene()) {
        TestAndRunAnimations();
        return;
    }

    // A dirty area that covers the whole view (as every pan makes it) masks nothing: the depth
    // clear and the mask's own pass would only cost fill rate.
    const bool masked = !(full && clear) && (dirty & view).area() != view.width() * view.height();
    // Both masks live on the stack and the draw lists hold pointers to them, so they must outlive
    // both paintDrawItems calls.
    sPartialDrawMask sourceMask, decorationMask;
    if (masked) {
        sourceMask.Init(dirty);
        // An entry that already has its own clipper keeps it; only the unclipped ones are confined
        // to the dirty region.
        for (sDrawItem& e : m_sourceDraw)
            if (e.clipper == nullptr) {
                e.clipper = &sourceMask;
                e.clipRect = dirty.BoundsBox();
            }
        decorationMask.Init(dirty);
        for (sDrawItem& e : m_decorationDraw)
            if (e.clipper == nullptr) {
                e.clipper = &decorationMask;
                e.clipRect = dirty.BoundsBox();
            }
    }

    // Carried from the source list into the decoration list, so the second call knows which
    // clipper is still in force.
    GPU::ClipperItem* current = nullptr;
    if (sources) {
        if (margins) {
            const float x0 = float(image.x0), y0 = float(image.y0), x1 = float(image.x1), y1 = float(image.y1);
            // The outline runs one pixel outside the image. As x1 and y1 are exclusive, an image
            // from 100 to 700 gets its lines at 99 and 700. It is drawn before the scissor is set,
            // which would cut it off.
            const PointT<float> frame[5] = {{x0 - 1, y0 - 1}, {x1, y0 - 1}, {x1, y1}, {x0 - 1, y1}, {x0 - 1, y0 - 1}};
            Draw_LineOverlay(frame, 5, true, QColor(Qt::black), DataView::kSolidLine, 1.0f);
            glEnable(GL_SCISSOR_TEST);
            glScissor(image.x0, H - image.y1, image.width(), image.height());
        }
        paintDrawItems(m_sourceDraw, dirty, current);
        if (margins)
            glDisable(GL_SCISSOR_TEST);
    }
    paintDrawItems(m_decorationDraw, dirty, current);
    // paintDrawItems leaves its last clipper active, so the depth test is switched off here.
    if (current != nullptr)
        glDisable(GL_DEPTH_TEST);

    EndScene();
    TestAndRunAnimations();
    // The entries point at this frame's masks.
    m_sourceDraw.clear();
    m_decorationDraw.clear();
}

// Asks one item what it needs redrawn, picks its clipper, and adds its region to the frame's dirty
// region. An item that returns early adds neither an entry nor a region.
void FastViewport::fillDrawItems(std::vector<sDrawItem>& list, DrawItemGPU* item, tRegion<int>& dirty,
                                 const RectT<int>& bounds)
{
    tRegion<int> region;
    // The item raises this count in place and the difference is passed on: from 2 to 4 means two
    // RequestAnimation calls. That happens before the takesPart test, so an item that sits out the
    // frame can still keep the animation going.
    int requests = m_scheduler.AnimationRequests();
    const bool takesPart = item->AddDirtyBackgroundGPU(this, region, bounds, m_scheduler.TickFlag(), requests);
    for (int i = m_scheduler.AnimationRequests(); i < requests; ++i)
        m_scheduler.RequestAnimation();
    if (!takesPart)
        return;

    sDrawItem entry;
    entry.item = item;
    GPU::ClipperItem* clipper = item->ClipperItem();
    if (clipper != nullptr && !clipper->LocalBounds().isEmpty()) {
        RectT<int> clipRect;
        clipper->GetDirtyBackground(clipRect, bounds);
        const RectT<int> box = region.isEmpty() ? RectT<int>() : region.BoundsBox();
        if (clipper->IsKeepInside()) {
            // Nothing of what changed lies inside the shape: the item has nothing to draw.
            if (clipRect.isEmpty() || !clipRect.overlaps(box))
                return;
            entry.clipper = clipper;
            entry.clipRect = clipRect;
        } else if (!clipRect.isEmpty()) {
            // A clipper that cuts a shape out matters only where it meets the changed box;
            // elsewhere the item goes unclipped and may get the partial mask later.
            const RectT<int> cut = clipRect & box;
            if (!cut.isEmpty()) {
                entry.clipper = clipper;
                entry.clipRect = cut;
            }
        }
    }
    if (dirty.isEmpty())
        dirty = region;
    else
        for (const RectT<int>& r : region)
            dirty.Include(r);
    // Without a clipper, an item whose own region is empty is still listed, because changes in
    // other items may uncover it; CanPaintGPU decides against the combined region.
    list.push_back(entry);
}

// Paints in list order and changes the clipper only when the next painted item needs a different
// one. Skipped items do not touch the clipper state.
void FastViewport::paintDrawItems(std::vector<sDrawItem>& list, const tRegion<int>& dirty,
                                  GPU::ClipperItem*& current)
{
    for (const sDrawItem& e : list) {
        if (!e.item->CanPaintGPU(dirty))
            continue;
        if (e.clipper != current) {
            if (e.clipper != nullptr) {
                // Both partial masks are built from the same dirty region, so going from the last
                // source to the first decoration needs no depth clear. Any other clipper in
                // between forces one.
                const bool shared = IsPartialMask(e.clipper) && IsPartialMask(current);
                Draw_Clipper_Beg(!shared, e.clipper->IsKeepInside() ? 1.0f : 0.0f);
                tRegion<int> shape;
                shape.Include(e.clipRect);
                e.clipper->PaintGPU(this, shape);
                Draw_Clipper_End();
            } else {
                Clipper_Stop();
            }
            current = e.clipper;
        }
        e.item->PaintGPU(this, dirty);
    }
}

void FastViewport::OnInitializeGPU(bool keep)
{
    GPUWidget::OnInitializeGPU(keep);
    m_fullRepaint = true;
    // With the alpha test enabled, fully transparent fragments are dropped.
    glAlphaFunc(GL_GREATER, 0.0f);
}

void FastViewport::OnResizeGPU(int width, int height)
{
    m_fullRepaint = true;
    GPUWidget::OnResizeGPU(width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Origin top-left, y down; z = 0 is depth 0 and z = -1 depth 1, as the clippers expect.
    glOrtho(0, width, height, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    AlignTitleDecoration();
    auto* registry = DataStorage::ManagerCMM_Profile();
    MonitorProfileChanged(registry->Get(registry->ProfileName(this)), m_monitor);
    if (m_view.BaseImageState() >= 1) {
        // The transform is refreshed before the signal, so listeners that query the view see the
        // new size applied.
        m_view.RefreshImageTransform();
        emit ViewportSized(SizeT<int>(width, height));
    }
}

// Items and patterns give up their GL resources before the base class does its own cleanup; with
// keep set they hold on to them.
void FastViewport::OnCleanupGPU(bool keep)
{
    if (!keep) {
        for (const auto& item : m_sources.Items())
            item->CleanupGPU(this);
        for (Decoration* d : m_decorations)
            d->CleanupGPU(this);
        ReleasePatterns();
    }
    GPUWidget::OnCleanupGPU(keep);
}

bool FastViewport::DoTestDrawCaps()
{
    GPUCaps* caps = getGPUCaps();
    // A non-zero state is an earlier verdict, positive for usable, and is returned without probing
    // again.
    if (caps->InitState() != 0)
        return caps->InitState() > 0;
    const bool initialised = caps->Init(ExtensionFlags(OGL::eExtensions(0x2018681u)));
    return TestDrawCaps(*caps, initialised);
}

// Goes through all the requirements instead of stopping at the first miss, so the message lists
// each one. The text is built twice: untranslated for the log and translated for the user.
bool FastViewport::TestDrawCaps(GPUCaps& caps, bool initialised)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("Nurvo::GPU::FastViewport", text); };
    QString description;
    if (!caps.Version().isEmpty())
        description = QStringLiteral(" %1 ( %2 : %3 ) ").arg(caps.Vendor(), caps.Renderer(), caps.Version());

    QString log, shown;
    // arg() fills every %1 of a line.
    auto add = [&](const char* text, const QString& arg = QString()) {
        QString l = QString::fromLatin1(text), s = tr(text);
        if (!arg.isNull()) {
            l = l.arg(arg);
            s = s.arg(arg);
        }
        log += l;
        shown += s;
    };
    if (initialised) {
        add("Videocard <%1> not supported required caps:\n", description);
        bool failed = false;
        // 128 is the smallest size accepted.
        if (caps.MaxTextureSize() <= 127) {
            add(" Too small texture size: %1x%1\n", QString::number(caps.MaxTextureSize()));
            failed = true;
        }
        if (caps.TextureUnits() <= 1) {
            add(" Not enough blend stages: %1\n", QString::number(caps.TextureUnits()));
            failed = true;
        }
        if (!caps.IsFormatSupported(TexBGRA8)) {
            add(" Not supported texture format: %1\n", QStringLiteral("32BGRA"));
            failed = true;
        }
        const ExtensionFlags ext = caps.Extensions();
        if (!ext.testFlag(OGL::ARB_multitexture)) {
            add(" ARB_multitexture\n");
            failed = true;
        }
        // Either the ARB or the EXT form of the extension is enough.
        if (!ext.testFlag(OGL::ARB_texture_env_combine) && !ext.testFlag(OGL::EXT_texture_env_combine)) {
            add(" XXX_texture_env_combine\n");
            failed = true;
        }
        if (!failed)
            return true;
    } else {
        add("Can't initialize hardware accelerator:\n");
        if (!description.isEmpty()) {
            log += description;
            shown += description;
        } else {
            add("No graphic 3d accelerator has been found.\n");
        }
    }
    shown += tr("Please send the log file \"NURVO.log\" to support@nurvo.com\n");
    caps.SetInitsErrorText(shown, -1);
    qCritical("%s", log.toUtf8().constData());
    return false;
}

} // namespace Nurvo::GPU
