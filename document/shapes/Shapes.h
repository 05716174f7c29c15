#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "document/model/sDocXForm.h"
#include "document/shapes/Shape_Elements.h"

#include <QString>

#include <vector>

class QPainterPath;

namespace Nurvo::Document {

// The ordered paths of a shapes layer and the transform (angle, scales, shears, as in
// sDocXForm) under which they are drawn. Each path unites with, is subtracted from or
// intersects what the paths before it combine to; the combined Qt path is cached by the list's
// name in the caller's buffer manager and rebuilt only when a path's stamp changed. The paths
// are shared between copies of the list.
class Shapes : public RefCounted<MultiThreadedLocks>
{
public:
    using Buffers = Shape_Elements::Buffers;
    using PathHolder = SharedPtr<Shape_Elements, CloneViaCopyConstructor<Shape_Elements>>;

    explicit Shapes(const char* name);
    // Shares the paths.
    Shapes(const Shapes& other);
    Shapes& operator=(const Shapes&) = delete;
    ~Shapes() override;

    void RefreshCache(Buffers& buffers) const;
    // The combined path (odd-even fill); valid while `buffers` keeps it and nothing changes.
    const QPainterPath& GetQPath(Buffers& buffers) const;
    // Whole-pixel bounds of the combination: the union of the paths' boxes unless a later path
    // subtracts or intersects, then the combined path's box. Unusable paths count as empty.
    ::Nurvo::Detail::RectT<int> BoundsBox(Buffers& buffers) const;
    // The record that places the contents box (bounds grown by `margin`) at `origin`.
    sDocXForm GetXForm(Buffers& buffers, const ::Nurvo::Detail::PointT<int>& origin, int margin) const;
    // Maps every path (each made exclusive first).
    void ApplyTransform(const tAffineTransform<double>& m);
    // This list's angle, scales and shears become those of `source` followed by `form`.
    void CombineXForm(const sDocXForm& form, const Shapes& source, Buffers& buffers);
    // False when the transform parameters cannot place anything: not finite, or a scale of
    // (almost) zero.
    bool HasUsableTransform() const;
    // A record carrying only the angle, scales and shears (no contents, no matrices).
    sDocXForm TransformParameters() const;

    QString name;
    std::vector<PathHolder> shapes;
    float angle = 0; // degrees
    double scaleX = 1;
    double scaleY = 1;
    double shearX = 0;
    double shearY = 0;
};

} // namespace Nurvo::Document
