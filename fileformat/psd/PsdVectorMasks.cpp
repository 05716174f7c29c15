#include "document/model/sDocXForm.h"
#include "document/model/tBufferMgr.h"
#include "fileformat/psd/PsdFileStruct.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nurvo::Document::FileFormat {

using Detail::PointT;

namespace {

constexpr quint32 kRecordBytes = 26;
constexpr double kFixedOne = 16777216.0; // 8.24 fixed point

Shape_Elements::eCreateMode modeOfOperation(unsigned operation)
{
    switch (operation) {
    case 2:
        return Shape_Elements::Subtract;
    case 3:
        return Shape_Elements::Intersect;
    default:
        return Shape_Elements::Unite;
    }
}

unsigned operationOfMode(Shape_Elements::eCreateMode mode)
{
    return mode >= Shape_Elements::Unite && mode <= Shape_Elements::Intersect ? unsigned(mode) + 1 : 1u;
}

// A fraction of the image as stored, saturated to the field: beyond it the path cannot be
// written where it lies, and wrapping would throw it to the other side of the image.
quint32 fixedOf(double fraction)
{
    const double v = std::round(fraction * kFixedOne);
    if (!(v > double(std::numeric_limits<qint32>::min())))
        return quint32(std::numeric_limits<qint32>::min());
    if (v >= double(std::numeric_limits<qint32>::max()))
        return quint32(std::numeric_limits<qint32>::max());
    return quint32(qint32(v));
}

} // namespace

void PsdFileStruct::ReadVectorMask(ShapesLayer::sDataHolder& holder, PSDLayerStruct& record, quint32 length)
{
    const auto start = quint64(Position());
    const auto toEnd = [&] {
        if (!Seek(start + length))
            throw FileFormatError::ReadError();
    };
    if (length < 8)
        return toEnd();
    ReadLong(); // version
    ReadLong(); // flags: inverted, not linked, disabled change nothing here
    std::vector<ShapeKnots> subpaths;
    quint32 remaining = length - 8;
    for (; remaining >= kRecordBytes; remaining -= kRecordBytes) {
        const unsigned selector = ReadWord();
        switch (selector) {
        case 0:
        case 3: {
            ShapeKnots subpath;
            subpath.closed = selector == 0;
            const unsigned count = ReadWord();
            subpath.combineMode = modeOfOperation(ReadWord());
            // The count only reserves room, and no more than the block's records can fill.
            subpath.knots.reserve(std::min<quint32>(count, remaining / kRecordBytes));
            Skip(20);
            subpaths.push_back(std::move(subpath));
            break;
        }
        case 1:
        case 2:
        case 4:
        case 5: {
            double v[6];
            for (double& c : v)
                c = double(qint32(ReadLong())) / kFixedOne;
            if (subpaths.empty())
                break;
            subpaths.back().knots.push_back({PointT<double>(v[1], v[0]), PointT<double>(v[3], v[2]),
                                             PointT<double>(v[5], v[4])});
            break;
        }
        default:
            // Fill rules, clipboard and unknown records carry nothing the paths use.
            Skip(24);
            break;
        }
    }
    toEnd();
    if (subpaths.empty())
        return;

    double minX = width;
    double minY = height;
    std::vector<Shapes::PathHolder> made;
    for (ShapeKnots& subpath : subpaths) {
        Shapes::PathHolder path = CreateShape(subpath);
        if (!path)
            continue;
        const Detail::RectT<double> box = path->BoundsBox();
        minX = std::min(minX, box.x0);
        minY = std::min(minY, box.y0);
        made.push_back(path);
    }
    if (made.empty())
        return;
    // Translating by the rounded corner keeps every path where the file has it.
    PointT<int> corner(int(std::round(minX)), int(std::round(minY)));
    Shapes& shapes = *holder.shapes.exclusiveData();
    if (!shapes.shapes.empty()) {
        // Paths of an earlier block lie in that block's layer coordinates.
        const PointT<int> before = record.origin;
        corner = PointT<int>(std::min(corner.x, before.x), std::min(corner.y, before.y));
        if (corner != before)
            shapes.ApplyTransform(translationMatrix(double(before.x) - corner.x, double(before.y) - corner.y));
    }
    const tAffineTransform<double> toLayer = translationMatrix(-double(corner.x), -double(corner.y));
    for (Shapes::PathHolder& path : made) {
        path.exclusiveData()->ApplyTransform(toLayer);
        shapes.shapes.push_back(path);
    }
    record.origin = corner;
}

Shapes::PathHolder PsdFileStruct::CreateShape(ShapeKnots& subpath) const
{
    if (subpath.knots.empty())
        return Shapes::PathHolder();
    const double w = width;
    const double h = height;
    for (BezierKnot& k : subpath.knots)
        for (PointT<double>* p : {&k.preceding, &k.anchor, &k.leaving})
            *p = PointT<double>(p->x * w, p->y * h);
    Shapes::PathHolder path(new Shape_Elements);
    Shape_Elements& e = *path.exclusiveData();
    e.SetCreateMode(subpath.combineMode);
    const std::vector<BezierKnot>& knots = subpath.knots;
    e.moveTo(knots[0].anchor.x, knots[0].anchor.y);
    for (std::size_t i = 1; i < knots.size(); ++i)
        e.cubicTo(knots[i - 1].leaving, knots[i].preceding, knots[i].anchor);
    if (subpath.closed)
        e.cubicTo(knots.back().leaving, knots[0].preceding, knots[0].anchor);
    return path;
}

unsigned PsdFileStruct::WriteVectorMask(const PSDLayerStruct& record)
{
    unsigned n = WriteLong(3);
    n += WriteLong(0);
    // A path fill rule record and an initial fill rule record of value 0.
    n += WriteWord(6);
    for (int i = 0; i < 6; ++i)
        n += WriteLong(0);
    n += WriteWord(8);
    for (int i = 0; i < 6; ++i)
        n += WriteLong(0);
    if (record.shapeData && record.shapeData->shapes) {
        const Shapes& shapes = *record.shapeData->shapes;
        Shape_Elements::Buffers buffers;
        // The layer places its paths with the stroke's margin around them: a turned layer
        // turns about the middle of that box, so the same margin places the paths where the
        // layer draws them.
        const tAffineTransform<double> toImage =
            shapes.GetXForm(buffers, record.origin, record.shapeData->ExtraBounds()).contentsToImage;
        // Copies: saving never moves the document's paths.
        for (const Shapes::PathHolder& source : shapes.shapes) {
            if (!source)
                continue;
            Shape_Elements path(*source);
            path.ApplyTransform(toImage);
            n += WriteElements(path);
        }
    }
    while (n % 4)
        n += PutChar(0);
    return n;
}

unsigned PsdFileStruct::WriteElements(const Shape_Elements& path)
{
    const double w = width ? double(width) : 1.0;
    const double h = height ? double(height) : 1.0;
    const quint32 operation = operationOfMode(path.createMode());
    unsigned n = 0;
    // Every move starts a subpath of its own; a line is a cubic with its control points on its
    // ends.
    const std::vector<Shape_Elements::Element>& elements = path.elements;
    std::size_t from = 0;
    while (from < elements.size()) {
        std::vector<PointT<double>> p;
        std::size_t i = from;
        for (; i < elements.size(); ++i) {
            const Shape_Elements::Element& e = elements[i];
            if (e.type == Shape_Elements::MoveTo && i != from)
                break;
            if (e.type == Shape_Elements::LineTo && !p.empty()) {
                const PointT<double> last = p.back();
                p.push_back(last);
                p.push_back(PointT<double>(e.x, e.y));
            }
            p.push_back(PointT<double>(e.x, e.y));
        }
        from = i;
        const std::size_t count = p.size();
        const bool closed = count > 1 && std::fabs(p.front().x - p.back().x) <= double(1e-6f) &&
                            std::fabs(p.front().y - p.back().y) <= double(1e-6f);
        std::vector<BezierKnot> knots;
        const PointT<double> next = count > 1 ? p[1] : p[0];
        knots.push_back({closed ? p[count - 2] : p[0], p[0], next});
        for (std::size_t k = 1; 3 * k + 1 < count; ++k)
            knots.push_back({p[3 * k - 1], p[3 * k], p[3 * k + 1]});
        if (!closed && count > 1)
            knots.push_back({p[count - 2], p[count - 1], p[count - 1]});

        n += WriteWord(closed ? 0 : 3);
        n += WriteWord(quint16(std::min<std::size_t>(knots.size(), 0xFFFF)));
        n += WriteWord(quint16(operation));
        for (int z = 0; z < 5; ++z)
            n += WriteLong(0);
        for (const BezierKnot& k : knots) {
            n += WriteWord(closed ? 2 : 5);
            for (const PointT<double>& q : {k.preceding, k.anchor, k.leaving}) {
                n += WriteLong(fixedOf(q.y / h));
                n += WriteLong(fixedOf(q.x / w));
            }
        }
    }
    return n;
}

} // namespace Nurvo::Document::FileFormat
