/*
 * Combines the paths of a list into one Qt path and derives bounds and placement from it.
 * RefreshCache compares the stored stamps with those of the paths, refreshes the path caches and
 * folds them together in list order; GetQPath and, for lists that subtract or intersect, BoundsBox
 * rely on that result. Changing an outline goes through exclusiveData, so other lists sharing the
 * path keep theirs, while CombineXForm alters the parameters alone.
 */
#include "document/shapes/Shapes.h"

#include "base/tRegion.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/GeneratedPlane_p.h"
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapeCaches_p.h"

#include <cmath>

namespace Nurvo::Document {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {


// Rounds away from the box on every side, so no partly covered pixel is lost: (-0.5, 0.2, 3.1, 4)
// becomes (-1, 0, 4, 4), where a plain cast would give 0 and 3 for x.
RectT<int> outward(const RectT<double>& r)
{
    return RectT<int>(int(std::floor(r.x0)), int(std::floor(r.y0)), int(std::ceil(r.x1)), int(std::ceil(r.y1)));
}

bool usable(const Shapes::PathHolder& path)
{
    return path && path->IsUsable();
}

} // namespace

Shapes::Shapes(const char* name_) : name(QString::fromLatin1(name_)) {}

Shapes::Shapes(const Shapes& other)
    : RefCounted<MultiThreadedLocks>(other), name(other.name), shapes(other.shapes), angle(other.angle),
      scaleX(other.scaleX), scaleY(other.scaleY), shearX(other.shearX), shearY(other.shearY)
{
}

Shapes::~Shapes() = default;

void Shapes::RefreshCache(Buffers& buffers) const
{
    Private::sShapesCache* cache = Private::_GetShapesCache_(buffers, this);
    if (!cache)
        return;
    // The count and the order of the stamps matter, not just their values: removing or swapping
    // paths changes the combination. A null holder counts as stamp 0.
    bool current = cache->stamps.size() == shapes.size();
    for (std::size_t i = 0; current && i < shapes.size(); ++i)
        current = cache->stamps[i] == unsigned(shapes[i] ? shapes[i]->changeStamp() : 0);
    if (current)
        return;
    cache->stamps.resize(shapes.size());
    QPainterPath combined;
    combined.setFillRule(Qt::OddEvenFill);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const PathHolder& path = shapes[i];
        cache->stamps[i] = unsigned(path ? path->changeStamp() : 0);
        if (!path)
            continue;
        // Must come before the path is read below, since the entry may still hold an older
        // outline.
        path->RefreshCache(buffers);
        const QPainterPath& own = Private::_GetShapeCache_(buffers, path.get())->path;
        // An empty path is passed over whatever its mode, so intersecting with one leaves the
        // result as it was.
        if (own.isEmpty())
            continue;
        // isEmpty, not elementCount: setting the fill rule already gave the path a MoveTo(0, 0).
        if (combined.isEmpty()) {
            // The first outline with content is taken as it is, even when its mode is Subtract or
            // Intersect, because there is nothing yet to combine it with.
            combined.addPath(own);
            continue;
        }
        switch (path->createMode()) {
        case Shape_Elements::Subtract:
            combined = combined.subtracted(own);
            break;
        case Shape_Elements::Intersect:
            combined = combined.intersected(own);
            break;
        default:
            combined = combined.united(own);
            break;
        }
        // The boolean operations return a new path, so the fill rule is set again for the next
        // step and for the callers.
        combined.setFillRule(Qt::OddEvenFill);
    }
    cache->path = combined;
}

const QPainterPath& Shapes::GetQPath(Buffers& buffers) const
{
    RefreshCache(buffers);
    return Private::_GetShapesCache_(buffers, this)->path;
}

RectT<int> Shapes::BoundsBox(Buffers& buffers) const
{
    Detail::tRegion<int> region;
    bool first = true;
    for (const PathHolder& path : shapes) {
        // The mode of the first entry is ignored. For a later one the union would be too large:
        // (0, 0, 10, 10) minus (5, 0, 10, 10) covers (0, 0, 5, 10). What the region has gathered
        // so far is then dropped.
        if (!first && path && (path->createMode() == Shape_Elements::Subtract ||
                               path->createMode() == Shape_Elements::Intersect)) {
            const QRectF box = GetQPath(buffers).boundingRect();
            return RectT<int>(int(std::floor(box.x())), int(std::floor(box.y())),
                              int(std::ceil(box.x() + box.width())), int(std::ceil(box.y() + box.height())));
        }
        first = false;
        if (usable(path))
            region.Include(outward(path->BoundsBox()));
    }
    return region.BoundsBox();
}

sDocXForm Shapes::GetXForm(Buffers& buffers, const PointT<int>& origin, int margin) const
{
    const RectT<int> bounds = BoundsBox(buffers);
    sDocXForm form = TransformParameters();
    // The margin is added on both sides: bounds 20 wide with a margin of 3 give contents 26 wide.
    form.ContentsResize(origin, SizeT<int>(bounds.width() + 2 * margin, bounds.height() + 2 * margin));
    return form;
}

void Shapes::ApplyTransform(const tAffineTransform<double>& m)
{
    for (PathHolder& path : shapes)
        if (path)
            path.exclusiveData()->ApplyTransform(m);
}

sDocXForm Shapes::TransformParameters() const
{
    sDocXForm form;
    form.angle = angle;
    form.scaleX = scaleX;
    form.scaleY = scaleY;
    form.shearX = shearX;
    form.shearY = shearY;
    return form;
}

bool Shapes::HasUsableTransform() const
{
    return Generated::UsableTransform(TransformParameters());
}

void Shapes::CombineXForm(const sDocXForm& form, const Shapes& source, Buffers& buffers)
{
    sDocXForm x = source.TransformParameters();
    // Neither the margin nor the offset matters here, since just the angle, scales and shears are
    // kept; the caller places the layer itself.
    x.ContentsResize(PointT<int>(0, 0), source.BoundsBox(buffers).size());
    // Applied from left to right: source contents to image, then into the contents of `form`, then
    // through `form`. With form.contents.x0 = 10, image x 10 becomes 0 before the last step.
    const tAffineTransform<double> c =
        combined(combined(x.contentsToImage, translationMatrix(-form.contents.x0, -form.contents.y0)),
                 form.contentsToImage);
    sDocXForm out;
    Generated::CombineParameters(form, x, c, out);
    // Written after everything has been read from `source`, which may therefore be this same list.
    angle = out.angle;
    scaleX = out.scaleX;
    scaleY = out.scaleY;
    shearX = out.shearX;
    shearY = out.shearY;
}

namespace Private {

sShapesCache* _GetShapesCache_(Scriptable::tBufferMgr<DataStorage::PixelPlane>& buffers, const Shapes* shapes)
{
    // Keyed by name, so lists of the same name in one manager share an entry. The stamps tell
    // whose content it holds, and alternating between such lists rebuilds it each time their
    // stamps differ.
    return buffers.Get<sShapesCache>(QStringLiteral("QPath_%1").arg(shapes->name)).get();
}

} // namespace Private

} // namespace Nurvo::Document
