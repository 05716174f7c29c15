/*
 * Shows a picture as one shape of a decoration. The SetImage forms decide what is held: a
 * reference to the caller's pyramid, a copy in m_own, or, with the Ants effect, just a traced
 * outline. UpdateTextures, reached through LayOut, maps the view back to source pixels, picks a
 * pyramid level and hands the tiles in sight to the texture grid. It also sets m_notReady, which
 * PaintGPU checks, so a layout for the current view has to come before painting. Whenever the
 * picture changes, the grid gets a fresh stamp from NextTransactionId.
 */
#include "gpu/decorations/DecorationImage.h"

#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "datastorage/pyramid/PyramidLevel.h"
#include "gpu/decorations/ScreenAlign.h"
#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ImagePass.h"

#include <atomic>
#include <cmath>

namespace Nurvo::GPU {

using DataStorage::DataPyramid;
using DataStorage::PixelPlane;

namespace {

// The channels copied and uploaded for display. The copies made for tracing an outline take
// FilterAll instead.
constexpr DataStorage::ChannelFilter kShown = DataStorage::FilterColor | DataStorage::FilterSpecial;

// A profile that is already set wins. Otherwise the default is looked up by the colour space of
// `set`; if that has no profile name, the null profile is handed back, so callers must accept
// null.
SmartPtr<CMM::cProfile> ProfileOrDefault(const SmartPtr<CMM::cProfile>& profile, const DataStorage::ChannelSet& set)
{
    if (profile)
        return profile;
    const QString name = DataStorage::ManagerCMM_Profile()->ProfileName(set.colorSpace());
    return name.isEmpty() ? profile : DataStorage::ManagerCMM_Profile()->Get(name);
}

// `rect` clipped to the source, its negative starts raised to 0.
RectT<int> Clipped(const RectT<int>& rect, const SizeT<int>& size)
{
    return rect & RectT<int>(size);
}

// A new pyramid holding the part `rect` of `source` (a plane or a pyramid).
template <class Source>
void CopyPart(DataPyramid& into, const Source& source, const DataStorage::PixelFormat& format,
              const DataPyramid::PalettePtr& palette, const SmartPtr<CMM::cProfile>& profile,
              const DataStorage::ChannelSet& set, const RectT<int>& part)
{
    // With a palette the pyramid is built from it and `format` is not used. The part's top left
    // corner lands at (0, 0) of the copy, so coordinates in the copy no longer include the offset
    // of `part`.
    DataPyramid copy = palette ? DataPyramid(palette, part.size(), profile) : DataPyramid(format, part.size(), profile);
    DataStorage::copy(copy, source, set, part, PointT<int>(0, 0));
    into = copy;
}

} // namespace

cShapeImage::~cShapeImage() = default;

int cShapeImage::NextTransactionId()
{
    // Atomic, so shapes on different threads cannot draw the same stamp. The counter is unsigned
    // because it may wrap: after 4294967295 comes 0, which the loop skips to return 1.
    static std::atomic<unsigned> counter{0};
    unsigned id = ++counter;
    while (id == 0 || int(id) == 0)
        id = ++counter;
    return int(id);
}

RectT<double> cShapeImage::LocalBounds() const
{
    if (!m_visible)
        return {};
    // Source x 100 to 200 with position.x 30 gives local x 70 to 170.
    return m_imageRect.translated(-m_position.x, -m_position.y);
}

// A picture has no separate outline test: both hit types ask whether the point lies in its
// rectangle. A hidden picture has empty bounds.
void cShapeImage::HitTest(const PointT<double>& local, Decoration::eHitTestType, std::vector<int>& ids) const
{
    if (LocalBounds().contains(local.x, local.y))
        ids.push_back(m_id);
}

// Empties the shape but keeps m_position. With m_ref null, Picture() falls back to the emptied
// m_own, and the empty m_imageRect makes UpdateTextures return before it reaches the grid.
void cShapeImage::Forget()
{
    m_ref = nullptr;
    m_imageRect = RectT<double>();
    m_own = DataPyramid();
    m_grid.MarkFullDirty(NextTransactionId());
    m_outline.MarkFullDirty();
}

void cShapeImage::TraceOutline(const DataPyramid& pyramid, const RectT<int>& rect)
{
    const DataStorage::PyramidLevel& base = pyramid.level(0);
    const RectT<int> part = Clipped(rect, base.size());
    m_outline.MarkFullDirty();
    // The whole source can be traced directly. A smaller part is cut out first, because Init is
    // given no rectangle; an empty part leaves the outline marked dirty with nothing traced.
    if (part == RectT<int>(base.size())) {
        m_outline.Init(&pyramid);
    } else if (!part.isEmpty()) {
        DataPyramid copy;
        CopyPart(copy, pyramid, base.pixelFormat(DataStorage::FilterAll), pyramid.palette(), pyramid.profile(),
                 base.channelSet(DataStorage::FilterAll), part);
        // `copy` ends with this block, so the outline must not refer to it after Init returns.
        m_outline.Init(&copy);
    }
    OutlineTraced(part);
}

void cShapeImage::TraceOutline(const PixelPlane& plane, const RectT<int>& rect)
{
    const RectT<int> part = Clipped(rect, plane.size());
    m_outline.MarkFullDirty();
    if (part == RectT<int>(plane.size())) {
        m_outline.Init(&plane);
    } else if (!part.isEmpty()) {
        PixelPlane copy(plane.pixelFormat(DataStorage::FilterAll), part.size(), plane.profile());
        DataStorage::copy(copy, plane, plane.channelSet(DataStorage::FilterAll), part, PointT<int>(0, 0));
        m_outline.Init(&copy);
    }
    OutlineTraced(part);
}

void cShapeImage::OutlineTraced(const RectT<int>& part)
{
    // The outline is all that is drawn: no picture is kept.
    m_ref = nullptr;
    m_own = DataPyramid();
    // The traced part starts at the origin whatever its place in the source: a part spanning x 10
    // to 30 and y 5 to 25 becomes 0 to 20 in both directions.
    m_imageRect = part.isEmpty() ? RectT<double>() : RectT<double>(0, 0, part.width(), part.height());
}

void cShapeImage::SetImage(const DataPyramid* pyramid, const RectT<int>& rect, const PointT<double>& position)
{
    m_position = position;
    m_ref = nullptr;
    if (!pyramid || pyramid->levelCount() == 0 || pyramid->level(0).size().isEmpty()) {
        Forget();
        return;
    }
    if (m_effect == DataView::Ants) {
        TraceOutline(*pyramid, rect);
        return;
    }
    m_own = DataPyramid();
    // Only the pointer is kept, and m_own is emptied above so that no old copy stays in memory
    // beside it.
    m_ref = pyramid;
    // Here the rectangle stays in source coordinates and is not clipped; UpdateTextures cuts it to
    // the level's size. The copying forms set a rectangle that starts at 0.
    m_imageRect = RectT<double>(rect.x0, rect.y0, rect.x1, rect.y1);
    m_grid.MarkFullDirty(NextTransactionId());
}

void cShapeImage::SetImage(const PixelPlane& plane, const RectT<int>& rect, const PointT<double>& position)
{
    m_position = position;
    m_ref = nullptr;
    if (plane.size().isEmpty()) {
        Forget();
        return;
    }
    if (m_effect == DataView::Ants) {
        TraceOutline(plane, rect);
        return;
    }
    const DataStorage::ChannelSet set = plane.channelSet(kShown);
    const SmartPtr<CMM::cProfile> profile = ProfileOrDefault(plane.profile(), set);
    const RectT<int> part = Clipped(rect, plane.size());
    if (part == RectT<int>(plane.size())) {
        m_own = plane;
        if (!m_own.profile())
            m_own.setProfile(profile);
    } else {
        CopyPart(m_own, plane, plane.pixelFormat(kShown), plane.palette(), profile, set, part);
    }
    // The size comes from the copy and so reflects the clipping: asking for x 90 to 120 of a plane
    // 100 wide gives 0 to 10.
    m_imageRect = RectT<double>(0, 0, m_own.levelCount() ? m_own.level(0).size().width : 0,
                                m_own.levelCount() ? m_own.level(0).size().height : 0);
    m_grid.MarkFullDirty(NextTransactionId());
}

// Works like the plane form, with format and channels taken from level 0. The default profile is
// filled in only where the source has none.
void cShapeImage::SetImage(const DataPyramid& pyramid, const RectT<int>& rect, const PointT<double>& position)
{
    m_position = position;
    m_ref = nullptr;
    if (pyramid.levelCount() == 0 || pyramid.level(0).size().isEmpty()) {
        Forget();
        return;
    }
    if (m_effect == DataView::Ants) {
        TraceOutline(pyramid, rect);
        return;
    }
    const DataStorage::PyramidLevel& base = pyramid.level(0);
    const DataStorage::ChannelSet set = base.channelSet(kShown);
    const SmartPtr<CMM::cProfile> profile = ProfileOrDefault(pyramid.profile(), set);
    const RectT<int> part = Clipped(rect, base.size());
    if (part == RectT<int>(base.size())) {
        m_own = pyramid;
        if (!m_own.profile())
            m_own.setProfile(profile);
    } else {
        CopyPart(m_own, pyramid, base.pixelFormat(kShown), pyramid.palette(), profile, set, part);
    }
    m_imageRect = RectT<double>(0, 0, m_own.level(0).size().width, m_own.level(0).size().height);
    m_grid.MarkFullDirty(NextTransactionId());
}

bool cShapeImage::LayOut(FastViewport* viewport, const RectT<int>& view)
{
    // The dirty region is dropped; the caller learns only whether textures are still pending.
    tRegion<int> scratch;
    return UpdateTextures(viewport, scratch, view);
}

bool cShapeImage::UpdateTextures(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& view)
{
    if (!m_visible)
        return false;
    // Cleared only at the two exits that complete the layout, so each early return below keeps
    // PaintGPU from drawing.
    m_notReady = true;
    // The decoration's transform preceded by the shift of the position.
    tAffineTransform<double> t = m_owner->Transform();
    // A source point is shifted by -position before the transform, which changes only the
    // translation: at scale 2 a position.x of 30 lowers m31 by 60.
    t.m31 -= m_position.x * t.m11 + m_position.y * t.m21;
    t.m32 -= m_position.x * t.m12 + m_position.y * t.m22;
    tAffineTransform<double> inverse;
    // A transform that cannot be inverted, such as one with scale 0, has no way back from view to
    // source, so nothing is shown.
    if (!Inverted(t, inverse))
        return false;
    RectT<double> visible =
        m_imageRect & MappedBounds(inverse, RectT<double>(view.x0, view.y0, view.x1, view.y1));
    if (visible.isEmpty())
        return false;
    if (m_effect == DataView::Ants) {
        // Rounded outwards so that source pixels only partly in view are included.
        const RectT<int> seen(int(std::floor(visible.x0)), int(std::floor(visible.y0)), int(std::ceil(visible.x1)),
                              int(std::ceil(visible.y1)));
        m_outline.Transform(seen, view, t);
        m_outline.AddDirtyBackground(dirty, view, true);
        m_notReady = false;
        return false;
    }

    const DataPyramid* pyramid = Picture();
    if (pyramid->levelCount() == 0)
        return false;
    if (!m_grid.InitCache(pyramid, pyramid->level(0).channelSet(kShown), viewport->MonitorProfile()))
        return false;

    // The lengths of one source pixel's sides on screen. The larger one picks the level, so an
    // unevenly scaled picture keeps enough detail along its more enlarged axis.
    const PointT<double> sx(t.m11, t.m12), sy(t.m21, t.m22);
    const double lx = std::hypot(sx.x, sx.y), ly = std::hypot(sy.x, sy.y);
    const double scale = std::max(lx, ly);
    double remaining = scale;
    const int level = pyramid->GetLevelForScale(remaining);
    if (level < 0 || level >= pyramid->levelCount())
        return false;
    // One pixel of this level spans f base pixels, so the rectangle is divided and the matrix
    // multiplied by f, and the screen position stays the same. At level 2, x 100 to 400 becomes 25
    // to 100 and scale 0.25 becomes 1. The translation needs no change.
    const double f = std::ldexp(1.0, level);
    if (level >= 1) {
        visible = RectT<double>(visible.x0 / f, visible.y0 / f, visible.x1 / f, visible.y1 / f);
        t.m11 *= f;
        t.m12 *= f;
        t.m21 *= f;
        t.m22 *= f;
    }
    const SizeT<int> levelSize = pyramid->level(level).size();
    const RectT<int> pixels = RectT<int>(int(std::floor(visible.x0)), int(std::floor(visible.y0)),
                                         int(std::ceil(visible.x1)), int(std::ceil(visible.y1)))
                              & RectT<int>(levelSize);
    if (pixels.isEmpty())
        return false;
    const int k = cTextureGrid::kTile;
    // Start rounded down, end rounded up; the clipping above keeps the values non-negative, which
    // the integer division relies on. Pixels k-1 to k+1 give tiles 0 to 2.
    RectT<int> tiles(pixels.x0 / k, pixels.y0 / k, (pixels.x1 + k - 1) / k, (pixels.y1 + k - 1) / k);
    tiles.x1 = std::max(tiles.x1, tiles.x0 + 1);
    tiles.y1 = std::max(tiles.y1, tiles.y0 + 1);

    const bool turns = std::abs(t.m12) > 0.000001 || std::abs(t.m21) > 0.000001;
    const auto& palette = pyramid->palette();
    const bool smooth = !palette || palette->flag() != 0;
    // Linear filtering needs a picture that is shrunk or turned, averaging switched on and a
    // palette, if there is one, whose flag is not 0. Enlarging ignores the palette and follows the
    // decoration's setting or bit 2 of averaging().
    const eTexFilter min = ((scale < 1 || turns) && pyramid->averaging() != 0 && smooth) ? FilterLinear : FilterNearest;
    const eTexFilter mag =
        (m_owner->MagnificationFiltering() || (pyramid->averaging() & 2)) ? FilterLinear : FilterNearest;
    const int pending = m_grid.UpdateTextures(tiles, level, PointT<double>(lx * f, ly * f), t, min, mag, false);
    // Ready even while tiles are pending, so what has been loaded can be painted in the meantime.
    m_notReady = false;
    return pending != 0;
}

void cShapeImage::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    if (!m_visible || m_notReady || m_effect == DataView::MainPlane)
        return;
    if (m_effect == DataView::Ants) {
        m_outline.PaintAnts(viewport, region);
        return;
    }
    if (!m_grid.IsValidCache() || m_grid.TileRange().isEmpty())
        return;
    // The pass supplies matching tile and end functions for the effect. The end function runs only
    // after a successful begin.
    const sImagePass pass = BeginImagePass(*viewport, m_effect, m_opacity, m_grid.TextureFmt());
    if (!pass.ok)
        return;
    PointT<float> origin;
    for (cTextureGrid::sNodeInfo* node : GridTilesToPaint(m_grid, region, origin))
        (viewport->*pass.tile)(node->corners, origin, node->dataSize, *node->texture);
    (viewport->*pass.end)();
}

bool cShapeImage::MarkFullDirty()
{
    // An outline has no textures to upload again, and a grid in DirectCopy mode is left as it is.
    // Otherwise a new stamp marks the unchanged picture as new content.
    if (m_effect == DataView::Ants || m_grid.DirectCopy())
        return false;
    m_grid.MarkFullDirty(NextTransactionId());
    return true;
}

} // namespace Nurvo::GPU
